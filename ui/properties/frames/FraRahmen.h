// The outline frames: TFraRahmen3 edits one frame line (thickness, dash style and caps, where the
// line lies on the outline, the fill of the dashes and of the gaps, and overlaid coloured strokes)
// with one TFraMultiLine row per stroke; TFraRahmenFuellung binds an area field: its outline, its
// inner fill and whether both turn with the field. The frames edit the bound objects in place and
// report every change; they never record undo.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/controls/edits/NumInput.h"

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class TCheckPageControl;
class TCheckTabSheet;
class TColorBlend;
class TDataComboBox;
class TFeldFlaeche;
class TFillLine;
class TFraFuellung3;
class TFloatInput;
class TGPMusterBox;
class TImgButton;
class TImgSpeedBtn;
class TIntInput;
class TKalCheckPanel;
class TKalColorBox;
class TKalPanel;
class TLineInfo;
class TMultiLineInfo;
class TMultiLineInfos;
class TMyCheckBox;

// The hatch styles in a list, each item drawn as a sample of its pattern; the data of an item is
// its HatchStyle value.
TDataComboBox* NewHatchStyleBox(QWidget* Parent);

// One overlaid stroke: its colour, where its band starts and how wide it is, both in percent of
// the line width, and the buttons that move it up or down the list or delete it.
class TFraMultiLine : public TCustomControlBase {
public:
    using TRowClick = std::function<void(TObject* Sender, int32_t Index)>;

    explicit TFraMultiLine(QWidget* Owner = nullptr);

    void SetLineInfo(TMultiLineInfo* LineInfo, int32_t Index, int32_t Lines);
    int32_t Index() const { return FIndex; }
    // The row with its panel on or off; the buttons follow their rules only while it is on.
    void SetRowEnabled(bool Value);

    TKalPanel* PnMultiLine;
    TKalColorBox* CBLineColor;
    TIntInput* IILinePos;
    TIntInput* IILineWidth;
    TImgSpeedBtn *BtnMoveUp, *BtnMoveDown, *BtnDelete;

    TNotifyEvent OnChange;
    TRowClick OnDeleteClick, OnDownClick, OnUpClick;

private:
    void UpdateButtons();
    void DoChange();

    int32_t FIndex = 0;
    int32_t FLines = 0;
    TMultiLineInfo* FLine = nullptr;
    bool FChanging = false;
};

// The controls of one fill of a line (the dashes' or the gaps'): a gradient, a texture or a hatch,
// each behind its radio button, on a page whose tab carries the fill's on/off box.
struct TLineFillPage {
    TCheckTabSheet* Page = nullptr;
    QRadioButton* RBVerlauf = nullptr;
    TColorBlend* CBVerlauf = nullptr;
    QRadioButton* RBMuster = nullptr;
    TGPMusterBox* MBMuster = nullptr;
    QRadioButton* RBSchraffur = nullptr;
    TKalPanel* PnSchraffur = nullptr;
    TKalColorBox* CBVGFarbe = nullptr;
    TDataComboBox* CBSchraffur = nullptr;
    TKalColorBox* CBHGFarbe = nullptr;
    // The texture name the fill holds but the library lacks; empty when it was found.
    QString MissingTexture;
};

class TFraRahmen3 : public TCustomControlBase {
public:
    explicit TFraRahmen3(QWidget* Owner = nullptr);
    ~TFraRahmen3() override;

    // Binds a line (edited in place) with the outline's on/off state, and shows both.
    void SetLineInfo(bool DoFill, TLineInfo* LineInfo);
    bool DoFill() const { return FDoFill; }
    TLineInfo* LineInfo() const { return FLineInfo; }
    const std::vector<TFraMultiLine*>& LineFrames() const { return FLineFrames; }

    TKalCheckPanel* CPRahmen;
    TFloatInput* FIDicke;
    TDataComboBox* CBDashStyle;
    TImgSpeedBtn *BtnLinePosCenter, *BtnLinePosInner, *BtnLinePosOuter;
    TKalPanel* PnDashCaps;
    TImgSpeedBtn *BtnDashCapNormal, *BtnDashCapTriangle, *BtnDashCapRound;
    TCheckPageControl* CPCRahmen;
    // The dash fill ("Linienfüllung") and the gap fill ("Inverse Füllung").
    TLineFillPage Fuellung, Inverse;
    TCheckTabSheet* TSMultiLines;
    QScrollArea* SBMultiLines;
    TImgButton* ImgButton1;

    TNotifyEvent OnChange;
    TInputRangeError OnRangeError;

private:
    void BuildFillPage(TLineFillPage& P, const QString& Caption, const QString& Name);
    void ShowFill(TLineFillPage& P, TFillLine* Fill);
    void FillPageClick(TLineFillPage& P, TFillLine* Fill);
    void EnableFillControls(TLineFillPage& P);
    void ShowInverseTab();
    void BuildLineFrames();
    void CreateLineFrame(int32_t Index);
    void UpdateLineFrames();
    void DeleteLine(int32_t Index);
    void DoChange();
    TFillLine* DashFill() const;
    TFillLine* GapFill() const;

    bool FDoFill = false;
    TLineInfo* FLineInfo = nullptr;
    std::vector<TFraMultiLine*> FLineFrames;
    QWidget* FRows = nullptr;
    QVBoxLayout* FRowLayout = nullptr;
    bool FChanging = false;
};

class TFraRahmenFuellung : public TCustomControlBase {
public:
    explicit TFraRahmenFuellung(QWidget* Owner = nullptr);

    void SetFeld(TFeldFlaeche* Feld);
    TFeldFlaeche* Feld() const { return FFeld; }

    TFraRahmen3* FraRahmen;
    // The inner fill: its on/off panel "Füllung:", a preview and the button to the fill dialog.
    TFraFuellung3* FraFuellung;
    TMyCheckBox* CBMitDrehen;

    TNotifyEvent OnChangeRahmen, OnChangeFuellung, OnChangeDrehen;

private:
    TFeldFlaeche* FFeld = nullptr;
    bool FUpdating = false;
};
