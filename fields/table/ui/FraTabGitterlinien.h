// The grid lines of a table: the horizontal and vertical outer and separating lines, each with its
// own switch, width (shown in millimetres, held in tenths), colour and dash style, and whether the
// header row is included.
#pragma once

#include "fields/table/ui/TabFrame.h"

#include <array>

class TDataComboBox;
class TKalColorBox;
class TKalPanel;
struct TTabLinienInfo;

class TFraTabGitterlinien : public TTabFrame {
public:
    explicit TFraTabGitterlinien(QWidget* Owner = nullptr);

    // One line record's controls, in the order horizontal outer, horizontal separating, vertical
    // outer, vertical separating.
    struct TLinie {
        TMyCheckBox* CBZeige;
        TKalPanel* Panel;
        TFloatInput* FIDicke;
        TKalColorBox* CBFarbe;
        TDataComboBox* CBStil;
    };
    std::array<TLinie, 4> Linien{};
    TMyCheckBox* CBAuchSpKoepfe;

protected:
    void ShowInfos() override;

private:
    TTabLinienInfo* Record(size_t Index) const;
};
