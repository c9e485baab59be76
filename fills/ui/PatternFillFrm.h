// The element fill of a pattern, edited from a one-line expand box: the box shows the fill's info
// box drawn by its host and opens the program-wide popup below itself; the popup's frame edits the
// bound TPatternFill in place (none, gradient, texture, hatch, colours taken in turn, random colours)
// and reports every change to the host's callback. The popup closes with Esc, on a click elsewhere
// and with the window of its box.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class TColorBlend;
class TDataComboBox;
class TGPHatchStyleBox;
class TGPMusterBox;
class TImgSpeedBtn;
class TKalColorBox;
class TKalGroupBox;
class TMyCheckBox;
class TMyRadioButton;
class TPatternFill;

class TExpandBox : public TCustomKalPanel {
public:
    using TExpandBoxDraw = std::function<void(TObject* Sender, QPainter& DrawCanvas, const QRect& DrawRect)>;
    using TExpandBoxOpen = std::function<void(TObject* Sender)>;

    explicit TExpandBox(QWidget* AOwner = nullptr);

    bool Opened() const { return FOpened; }
    // Opens or closes as a click does.
    void Toggle();
    // Back to closed, unless the mouse is over the box: the click that took the popup's focus then
    // closes the box itself.
    void Close();
    TImgSpeedBtn* Button() const { return FButton; }

    TExpandBoxDraw OnDraw;
    TExpandBoxOpen OnOpen;

protected:
    void Paint(QPainter& Canvas) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    bool CascadeSkips(const QWidget* Child) const override;

private:
    void PlaceButton();
    TImgSpeedBtn* FButton;
    bool FOpened = false;
};

// The colour list of a multi-colour element fill: a numbered header row over one cell per colour.
class TPatternFillColorGrid : public QWidget {
public:
    explicit TPatternFillColorGrid(QWidget* Parent);
    void SetFill(TPatternFill* Fill);
    int32_t Col() const { return FCol; }
    void SetCol(int32_t Value);
    std::function<void(int32_t Col)> OnSelectCell;
    std::function<void()> OnDblClick;
    static constexpr int32_t ColWidth = 36;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    QSize sizeHint() const override;

private:
    TPatternFill* FFill = nullptr;
    int32_t FCol = 0;
};

class TFraPatternFill : public TCustomControlBase {
public:
    explicit TFraPatternFill(QWidget* AOwner = nullptr);

    void SetInfos(TPatternFill* PatternFill);
    void SetEnabled(bool Enabled);
    TPatternFill* PatternFill() const { return FPatternFill; }
    bool FChanging = false;
    TNotifyEvent OnChange;

    TKalGroupBox* GBFuellung;
    TMyRadioButton *RBKeine, *RBFarbe, *RBMuster, *RBSchraffur, *RBMehrfarbig, *RBZufaellig;
    TColorBlend* CBFarbe;
    TGPMusterBox* MBMuster;
    TKalPanel* PnSchraffur;
    TKalColorBox *CBVGFarbe, *CBHGFarbe;
    TGPHatchStyleBox* CBSchraffur;
    TKalPanel* PnMehrfarbig;
    TImgSpeedBtn *BtnColorAppend, *BtnColorInsert, *BtnColorDelete;
    TKalColorBox* CBCurrentColor;
    TPatternFillColorGrid* DGColors;
    TMyCheckBox *CBRandom, *CBExtInfo1, *CBExtInfo2;
    TKalPanel* PnExtColor;
    QLabel* LbExtColor;
    TKalColorBox* CBExtColor;
    TKalPanel* PnZufaellig;
    TDataComboBox* CBColorRange;
    TMyCheckBox* CBGrayAllowed;

    void BtnColorAppendClick();
    void BtnColorInsertClick();
    void BtnColorDeleteClick();
    void UpdateDeleteButton();

private:
    void KindClick(int32_t Kind);
    void ApplyEnabling(bool Enabled);
    void DoChange();
    TPatternFill* FPatternFill = nullptr;
};

class TFrmPatternFill : public QWidget {
public:
    TFrmPatternFill();

    // Shows the popup below Control (right-aligned with it when it would pass the screen's right
    // edge), bound to PatternFill; OnChangeProc hears every change.
    void ShowAt(TExpandBox* Control, TPatternFill* PatternFill, TNotifyEvent OnChangeProc, bool MultiColor,
                bool RandomColors, const QString& ExtColorText);
    bool Changing() const { return FraPatternFill1->FChanging; }
    void SetChanging(bool Value) { FraPatternFill1->FChanging = Value; }
    TMyCheckBox* CheckBox1() const;
    TMyCheckBox* CheckBox2() const;
    TExpandBox* Control() const { return FControl; }
    // Hides the popup and closes its box.
    void FormDeactivate();

    TFraPatternFill* FraPatternFill1;

    // The screen's width the right-edge rule uses (the box's screen unless a test sets it).
    std::function<int32_t(const QWidget* Control)> ScreenRight;

protected:
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<TExpandBox> FControl;
    QPointer<QWidget> FHostWindow;
};

// The one popup of the program, made on first use.
TFrmPatternFill* FrmPatternFill();
