// The general settings of a table: the row height (automatic between a minimum and a maximum, or
// fixed), whether the field area follows the table's width and height, the table's distance from
// the field edge and its placement inside the field area.
#pragma once

#include "fields/table/ui/TabFrame.h"

class TDataComboBox;
class TKalPanel;

class TFraObjTabelle : public TTabFrame {
public:
    explicit TFraObjTabelle(QWidget* Owner = nullptr);

    TMyRadioButton *RBInhHoeheAuto, *RBInhHoeheFest;
    TKalPanel *PnInhHoeheAuto, *PnInhHoeheFest;
    TFloatInput *FIInhHoeheMin, *FIInhHoeheMax, *FIInhHoeheFix;
    TMyCheckBox *CBDynBreite, *CBDynHoehe;
    TFloatInput *FIHorzFeldAbst, *FIVertFeldAbst;
    TDataComboBox *CBHorzAusr, *CBVertAusr;

protected:
    void ShowInfos() override;

private:
    void UpdatePanels();
};
