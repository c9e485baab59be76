// The rows of the fill dialog's pattern pages: value inputs, check boxes, check panels and line-style
// boxes bound to a property of a working object through a getter and a setter. A bound control
// writes its value into the object at once (through the row's scale) and repaints the preview; Load
// writes every bound property into its control.
#pragma once

#include "fills/PatternBasic.h"
#include "platform/gdiplus/GdiPlusEnums.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QGridLayout;
class QWidget;
class TDlgFuellung;
class TFloatInput;
class TIntInput;
class TDataComboBox;
class TKalCheckPanel;
class TKalGroupBox;
class TLineStyle;
class TLineStyleBox;
class TMyCheckBox;

class TPageRows {
public:
    explicit TPageRows(TDlgFuellung* Dlg) : FDlg(Dlg) {}

    // Shows model / Scale with one decimal (Scale 10: tenths of a millimetre as millimetres; 5: a
    // radius in tenths as a diameter in millimetres).
    TFloatInput* Float(QWidget* Parent, const QString& Name, double Min, double Max, double Scale,
                       std::function<float()> Get, std::function<void(float)> Set);
    TIntInput* Int(QWidget* Parent, const QString& Name, int32_t Min, int32_t Max, std::function<int32_t()> Get,
                   std::function<void(int32_t)> Set);
    TMyCheckBox* Check(QWidget* Parent, const QString& Caption, std::function<bool()> Get,
                       std::function<void(bool)> Set);
    TKalCheckPanel* CheckPanel(QWidget* Parent, const QString& Caption, std::function<bool()> Get,
                               std::function<void(bool)> Set);
    TLineStyleBox* Line(QWidget* Parent, const QString& Name, std::function<TLineStyle*()> Get);
    // Runs Then after the user changed Control (and after it was stored).
    void After(QWidget* Control, std::function<void()> Then);
    // Label, control and unit in row Row of Grid; the control spans Span columns, the unit follows it.
    void Row(QGridLayout* Grid, int32_t Row, const QString& Label, QWidget* Control, const QString& Unit = {},
             int32_t Span = 1);

    void Load();
    // Runs after every change of a control of these rows (a pattern that keeps a picture rebuilds it).
    std::function<void()> AfterEach;

private:
    void Changed(QWidget* Control);
    TDlgFuellung* FDlg;
    std::vector<std::function<void()>> FLoads;
    std::vector<std::pair<QWidget*, std::function<void()>>> FAfter;
};

// The hints of a stripe row's buttons (stripes, Vichy and tartan stripes alike).
QString StripeHintUp();
QString StripeHintDown();
QString StripeHintDelete();

// "Musterung:" in row Row of Grid: a solid ground or one of five hatchings, six buttons of one group.
// A press stores its style through Set and repaints the preview; the returned loader presses the button
// of the style Get gives.
std::function<void()> AddWeaveButtons(TDlgFuellung* Dlg, QWidget* Parent, QGridLayout* Grid, int32_t Row,
                                      std::function<::HatchStyle()> Get, std::function<void(::HatchStyle)> Set);

// The "Verteilung:" group of a repeat pattern's page: offset and distance, horizontal and vertical, and
// the staggered rows, bound to the dialog's working pattern of Type.
TKalGroupBox* RepeatGroup(TDlgFuellung* Dlg, TPageRows& Rows, QWidget* Parent, TPatternType Type,
                          const QString& Abstand);
// A list of the distributions of scattered elements, drawn as small white-to-black gradients; an even
// distribution is a grey box.
TDataComboBox* GradientCombo(QWidget* Parent, const QString& Name);

