// The gaps between a table's columns and rows (shown in millimetres, held in tenths) and whether
// the header row takes part in them.
#pragma once

#include "fields/table/ui/TabFrame.h"

class TFraTabZwischenraeume : public TTabFrame {
public:
    explicit TFraTabZwischenraeume(QWidget* Owner = nullptr);

    TFloatInput *FIHorzAbstand, *FIVertAbstand;
    TMyCheckBox* CBZwrSpKoepfe;

protected:
    void ShowInfos() override;
};
