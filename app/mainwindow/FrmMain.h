// The program's main window: its menus and tool bars, the layout window in the middle, the docks of
// the property panel and the object overview, and the document commands new, open, save and save as
// with the save prompt before the open document is dropped.
#pragma once

#include "app/layoutfile/LayoutDatei.h"
#include "platform/vcl/ActnList.h"

#include <QMainWindow>

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QMenu;
class QToolButton;
class TFrmFeldInspektor;
class TLayoutSeite;
class TMailMergeBar;
class TLayoutMouse;
class TMainActions;
class TMainCommands;
class TLayoutWindow;
class TTGAFelder;
class TTGAPainter;
class TTGALayout;
struct TUndoBefehlHooks;

class TFrmMain : public QMainWindow {
public:
    explicit TFrmMain(QWidget* Parent = nullptr);
    ~TFrmMain() override;

    // Opens the layout the command line names; true when it was read.
    bool OpenStartFile(const QString& Name);
    // Where the save dialog starts: the proposed file when its folder exists, else the layout folder,
    // never the working folder.
    QString SaveDialogStart(const QString& Vorschlag) const;

    // True when the caller may discard the open document.
    bool CheckSave();
    void AcDateiNeuExecute();
    void AcDateiOeffnenExecute();
    void AcDateiSpeichernExecute();
    void AcDateiSpeichernUnterExecute();
    void ShowWindowCaption();
    // The program's name as the window caption and a print job of an unsaved layout show it.
    static QString ProgramNameText();
    // The message of an options file put aside at start (SetAsideFile of the options), or one that could
    // not even be moved.
    static QStringList OptionsSetAsideLines(const QString& Datei, bool Verschoben);

    // ---- document helpers and the mail-merge bar (FrmMainDokument.cpp)
    // Enables the document commands for a layout on a real sheet.
    void UpdateDocumentActions();
    // Locks the window while a text path or text rectangle is edited.
    void LockForTextEdit(bool Lock);
    void UpdateMailMergeActions();
    void RefreshMailMergeRecord();
    void UpdateRecordNavigation();
    // Attaches the data source of a layout just read again: its records come from its file.
    void ReconnectDataSource();
    // The print run over the data source's filtered records.
    void PrintMailMergeRecords();
    void AddToHistory(const QString& FileName);
    void RefreshHistoryMenu();
    void HistoryItemClick(QAction* Item);
    TMailMergeBar* MailMergeBar() const { return FMailMergeBar; }
    QMenu* HistoryMenu() const { return FHistoryMenu; }
    // The open command's tool-bar button, which offers the recent files as its drop-down.
    QToolButton* OpenButton() const;
    bool TextEditLocked() const { return FTextEditLocked; }

    // ---- start-up and own window messages (FrmMainStart.cpp)
    // Queues the three one-shot start-up steps; Args are the command-line arguments.
    void StartIdleSteps(const QStringList& Args);
    void FirstIdleStart();
    void SecondIdleStart();
    // The start on the first favourite label sheet, for designing shapes.
    void StartOnFavoriteSheet();
    void ThirdIdleStart();
    // The main window's own messages (0x87D1 to 0x87D8): posted ones run when the event loop next
    // turns, sent ones at once. Page is the WParam of 0x87D4 and 0x87D5.
    void PostOwnMessage(uint32_t Msg, TLayoutSeite* Page = nullptr);
    void SendOwnMessage(uint32_t Msg, TLayoutSeite* Page = nullptr);
    // Called when the splash window is to go (second idle step).
    std::function<void()> OnHideSplash;
    bool PrinterFound() const { return FPrinterFound; }
    bool WasVisible() const { return FWasVisible; }

    TLayoutDatei* LayoutDatei() { return &FDatei; }
    TTGALayout* Layout() const { return FLayout.get(); }
    TTGAFelder* Felder() const { return FFelder.get(); }
    TLayoutWindow* LayoutWindow() const { return FLayoutWindow; }
    QDockWidget* EigenschaftenDock() const { return FEigenschaften; }
    QDockWidget* ObjekteDock() const { return FObjekte; }
    // The object overview, made in the first idle step (MakeObjectOverview); nil before.
    TFrmFeldInspektor* Inspektor() const { return FInspektor; }
    void MakeObjectOverview();
    // The menu command with the caption, or null.
    QAction* FindAction(const QString& Caption) const;
    TMainActions* Actions() const { return FActions.get(); }
    TMainCommands* Commands() const { return FCommands; }
    TLayoutMouse* Mouse() const { return FMouse.get(); }
    // Makes label kind 1 the edited region and fits the layout window to it.
    void SelectLabelRegion();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateMenus();
    void ArrangeToolBars();
    void CreateWorkspace();
    // What the undo and redo commands ask of the window.
    TUndoBefehlHooks UndoBefehlHooks();
    void ClearDocument();
    // What holds a field of the document lets go of it: its fields are about to be freed together.
    void ForgetLayoutFields();

    // The layout window comes first: the layout draws into its preview.
    TLayoutWindow* FLayoutWindow;
    std::unique_ptr<TTGALayout> FLayout;
    std::unique_ptr<TTGAFelder> FFelder;
    TLayoutDatei FDatei;
    std::unique_ptr<TTGAPainter> FPainter;
    std::unique_ptr<TLayoutMouse> FMouse;
    QDockWidget* FEigenschaften = nullptr;
    QDockWidget* FObjekte = nullptr;
    TFrmFeldInspektor* FInspektor = nullptr;
    // Undo and redo as the undo manager knows them; their links carry state and caption to the menu.
    TAction FAcUndo;
    TAction FAcRedo;
    std::vector<std::unique_ptr<TActionLink>> FLinks;
    TMailMergeBar* FMailMergeBar = nullptr;
    QMenu* FHistoryMenu = nullptr;
    QStringList FStartArgs;
    bool FPrinterFound = false;
    bool FWasVisible = false;
    bool FTextEditLocked = false;
    bool FOptionsRead = false;
    std::unique_ptr<TMainActions> FActions;
    TMainCommands* FCommands = nullptr;
};
