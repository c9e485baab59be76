// What the main window does with its actions, the mouse, the keys, the wheel and dropped files: the
// execute handlers of the command catalogue, the action states by selection, the information panel,
// field creation and the field dialogs (each kind's from its description), the cursor-key steps, the
// zoom between 100 and 400 per cent, and pictures dropped onto the work area.
#pragma once

#include "document/fields/FeldBasis.h"
#include "document/fields/FieldKinds.h"
#include "platform/vcl/VclTypes.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <map>

class QLabel;
class QMenu;
class QListWidget;
class QStackedWidget;
class TFrmMain;
class TLayoutBereich;
class TLayoutMouse;
class TMainActions;
class TPreview;
class TMainPopups;
class TPrintCommands;
class TTextPathMode;
class TTextRectMode;
class TViewTabs;
class TZoomTrackBar;

// Where the next of several new 50 mm fields goes: right of the last one with a 1 mm gap, at the end
// of a row back to the left margin one field height and 1 mm lower, below the bottom back to the top.
QPoint NextFieldPosition(QPoint Pos, float FieldWidth, float FieldHeight, const TLayoutBereich* Bereich);

class TMainCommands : public QObject {
public:
    TMainCommands(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse);
    ~TMainCommands() override;

    void CheckItems();
    void UpdateGuideLineActions();
    void UpdateGridActions();
    void ShowFeldInfos();
    void UpdateLabelMoveActions();
    // Refills the view tabs, then the document states.
    void UpdateDocumentActions();
    void ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit);
    void DoEigenschaften(int32_t PageIndex);
    void OpenFieldDialog(int32_t PageIndex);
    void ArmFieldCreation(TFeldType Type);
    void SelectionMode();
    void SelectNextField(bool Previous);

    // Zoom through the track bar, clamped to 100 … 400.
    TZoomTrackBar* ZoomBar() const { return FZoomBar; }
    void SetZoom(int32_t Percent);
    TViewTabs* ViewTabs() const { return FViewTabs; }
    TTextPathMode* TextPathMode() const { return FTextPath; }
    TTextRectMode* TextRectMode() const { return FTextRect; }
    TPrintCommands* PrintCommands() const { return FPrint; }
    TMainPopups* Popups() const { return FPopups; }
    // The current field becomes the field the conversion makes of it, in its place.
    void ConvertField(const TFieldConversion& Conversion);
    // Scrolls the view so that the current field lies in its middle.
    void ScrollToCurrentField();
    void WheelZoom(bool Up, TShiftState Shift);

    void DropFiles(const QStringList& Files, const QPoint& DropPos);

    // The information panel and the mouse position display.
    QStackedWidget* InfoPanel() const { return FInfo; }
    QString PositionText() const;
    QString InfoText(const char* Name) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void WireActions();
    void WireViewActions();
    void WireStatusWidgets();
    bool KeyDown(int Key, TShiftState Shift);
    bool KeyUp(int Key, TShiftState Shift);
    void Repaint();
    // Runs the command of that name a kind handles (a tool bar button's), then repaints; nothing when no kind has it.
    void RunKindCommand(const QString& Name);
    bool MayEditFields() const;
    void UpdateDocumentStates();

    TFrmMain* FForm;
    TMainActions* FActions;
    TLayoutMouse* FMouse;
    TZoomTrackBar* FZoomBar = nullptr;
    QLabel* FTxtZoom = nullptr;
    QLabel* FTxtPosX = nullptr;
    QLabel* FTxtPosY = nullptr;
    QStackedWidget* FInfo = nullptr;
    std::map<QString, QLabel*> FInfoLabels;
    QListWidget* FAuswahl = nullptr;
    TViewTabs* FViewTabs = nullptr;
    TTextPathMode* FTextPath = nullptr;
    TTextRectMode* FTextRect = nullptr;
    TPrintCommands* FPrint = nullptr;
    TMainPopups* FPopups = nullptr;
    bool FCtrlDown = false;
    bool FShiftDown = false;
    bool FKeyPosChange = false;
    bool FKeySizeChange = false;
};
