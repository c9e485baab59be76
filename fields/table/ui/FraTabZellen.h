// The cells of a table: the distance of the contents from the cell edge, a shadow behind the cells
// (strength in percent, offset in millimetres) and the cell border or effect with its line width,
// colour and dash style. Distances and widths are shown in millimetres and held in tenths.
#pragma once

#include "fields/table/ui/TabFrame.h"

#include <array>

class TDataComboBox;
class TKalColorBox;
class TKalPanel;

class TFraTabZellen : public TTabFrame {
public:
    explicit TFraTabZellen(QWidget* Owner = nullptr);

    TFloatInput *FIHorzTextAbst, *FIVertTextAbst;
    TMyCheckBox* CBInhSchatten;
    TKalPanel* PnInhSchatten;
    TFloatInput *FIInhStaerke, *FIInhVersatz;
    // One button per cell effect, in the order of the effect values (none, coloured border, raised
    // border, sunken border, raised area, sunken area).
    std::array<TMyRadioButton*, 6> RBEffekt{};
    TKalPanel *PnRahmenDicke, *PnRahmenFarbe;
    TFloatInput* FIRahmenDicke;
    TKalColorBox* CBRahmenFarbe;
    TDataComboBox* CBRahmenStil;
    TMyCheckBox* CBInhRahmenSpk;

protected:
    void ShowInfos() override;

private:
    void UpdatePanels();
};
