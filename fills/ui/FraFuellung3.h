// The compact fill button: a check panel "Füllung:" that switches a fill description on and off,
// a preview of the fill and a button (or a double click on the preview) that opens the fill dialog.
// Field dialogs bind their field's own description; the region dialog binds a copy of the region's
// description and hands it to the region or frees it when it closes.
#pragma once

#include "platform/vcl/Controls.h"

class QWidget;
class TFillInfo;
class TImgSpeedBtn;
class TKalCheckPanel;
class TLayoutBasisSeite;
class TLayoutBereich;

class TFraFuellung3 : public TCustomControlBase {
public:
    explicit TFraFuellung3(QWidget* AOwner = nullptr);

    // Binds FillInfo (nil: nothing to edit); checks the panel by its DoFill without reporting it.
    void SetFillInfo(TFillInfo* FillInfo, bool BildErlaubt, TLayoutBereich* Bereich);
    // Hands the bound description to the region, which takes it over.
    void GetFillInfo(TLayoutBereich* LayoutBereich);
    // Stores the bound description as the page's fill, which takes it over.
    void GetFillInfo(TLayoutBasisSeite* LayoutSeite);
    // Frees the bound description.
    void FreeFillInfo();
    TFillInfo* FillInfo() const { return FFillInfo; }
    bool UseImage() const { return FUseImage; }
    void SetEnabled(bool Value);

    // Runs the fill dialog on the bound description; replaceable for tests.
    static std::function<bool(TFillInfo* FillInfo, TLayoutBereich* Bereich)>& FillDialog();

    TNotifyEvent OnChange;

    TKalCheckPanel* CPFuellung;
    QWidget* PBPreview;
    TImgSpeedBtn* BtnFuellung;

    void CPFuellungChecked();
    void BtnFuellungClick();

private:
    void DoChange();
    TFillInfo* FFillInfo = nullptr;
    bool FUseImage = true;
    TLayoutBereich* FBereich = nullptr;
    bool FUpdating = false;
};
