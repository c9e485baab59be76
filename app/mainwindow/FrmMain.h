// The program's main window: its menus and tool bars, the layout window in the middle, the docks of
// the property panel and the object overview, and the document commands new, open, save and save as
// with the save prompt before the open document is dropped.
#pragma once

#include "app/layoutfile/LayoutDatei.h"
#include "platform/vcl/ActnList.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QDockWidget;
class TLayoutMouse;
class TMainActions;
class TMainCommands;
class TLayoutWindow;
class TTGAFelder;
class TTGAPainter;
class TTGALayout;

class TFrmMain : public QMainWindow {
public:
    explicit TFrmMain(QWidget* Parent = nullptr);
    ~TFrmMain() override;

    // Opens the layout the command line names; true when it was read.
    bool OpenStartFile(const QString& Name);

    // True when the caller may discard the open document.
    bool CheckSave();
    void AcDateiNeuExecute();
    void AcDateiOeffnenExecute();
    void AcDateiSpeichernExecute();
    void AcDateiSpeichernUnterExecute();
    void ShowWindowCaption();

    TLayoutDatei* LayoutDatei() { return &FDatei; }
    TTGALayout* Layout() const { return FLayout.get(); }
    TTGAFelder* Felder() const { return FFelder.get(); }
    TLayoutWindow* LayoutWindow() const { return FLayoutWindow; }
    QDockWidget* EigenschaftenDock() const { return FEigenschaften; }
    QDockWidget* ObjekteDock() const { return FObjekte; }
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
    void CreateWorkspace();
    void ClearDocument();

    // The layout window comes first: the layout draws into its preview.
    TLayoutWindow* FLayoutWindow;
    std::unique_ptr<TTGALayout> FLayout;
    std::unique_ptr<TTGAFelder> FFelder;
    TLayoutDatei FDatei;
    std::unique_ptr<TTGAPainter> FPainter;
    std::unique_ptr<TLayoutMouse> FMouse;
    QDockWidget* FEigenschaften = nullptr;
    QDockWidget* FObjekte = nullptr;
    // Undo and redo as the undo manager knows them; their links carry state and caption to the menu.
    TAction FAcUndo;
    TAction FAcRedo;
    std::vector<std::unique_ptr<TActionLink>> FLinks;
    std::unique_ptr<TMainActions> FActions;
    TMainCommands* FCommands = nullptr;
};
