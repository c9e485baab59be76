// The header row of a table: whether it is shown, its height (automatic or fixed, shown in
// millimetres and held in tenths) and whether its fill covers the whole row or each cell.
#pragma once

#include "fields/table/ui/TabFrame.h"

class TKalPanel;

class TFraTabSpaltenKoepfe : public TTabFrame {
public:
    explicit TFraTabSpaltenKoepfe(QWidget* Owner = nullptr);

    TMyCheckBox* CBSpKAnzeigen;
    TKalPanel* PnSpKoepfe;
    TMyRadioButton *RBSpKHoeheAuto, *RBSpKHoeheFix;
    TKalPanel* PnSpKHoeheFix;
    TFloatInput* FISpKHoeheFix;
    TKalPanel* PnSpKFuelleung;
    TMyRadioButton *RBSpKFueKomplett, *RBSpKFueEinzeln;

protected:
    void ShowInfos() override;

private:
    // The fixed height is open only while the header row is shown and the fixed height chosen; the
    // fill choice only while the header fill is on.
    void UpdatePanels();
};
