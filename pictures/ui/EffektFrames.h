// The parameter frames of the 37 picture effects. A frame shows the parameters of one effect object
// of a picture's chain (which it does not own), writes every change straight into it and reports the
// change through OnChanged; the picture dialog then drops the picture's output and repaints.
//
// Each frame is built from a short description of its controls: slider pairs (a track bar with an
// integer input beside it, reporting to the effect only at the end of a drag), check boxes, lists
// whose items carry the parameter value, value inputs and colour boxes, some with a picker button
// that asks the dialog to take a colour from its preview (OnColorPicker). The controls carry the
// names of the design (TBSchwelle, IISchwelle, CBGrayscale ...), so hosts and tests find them.
#pragma once

#include "pictures/effects/BildFilterBasis.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/vcl/Controls.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QGridLayout;
class TDataComboBox;
class TFloatInput;
class TImgSpeedBtn;
class TIntInput;
class TKalColorBox;
class TMyCheckBox;
class TZoomTrackBar;

// A picker button went down (all arguments set) or up (Button, ColorBox and Effekt nil).
using TOnColorPicker =
    std::function<void(QWidget* Sender, TImgSpeedBtn* Button, TKalColorBox* ColorBox, TBildFilterBasis* Effekt)>;

// The caption of an effect's panel and menu entry; empty for a code outside 2 to 38.
QString EffektCaption(int32_t Code);

// How a slider moves and marks: steps per arrow key and per page, tick marks (0 none).
struct TSliderLook {
    int32_t LineSize = 1;
    int32_t PageSize = 5;
    int32_t Frequency = 0;
};

class TFraBFEffekt : public TWinControlBase<QWidget> {
public:
    // The frame of the effect kind Typ (2 to 38), at 96 dpi, its height fitted to its controls.
    TFraBFEffekt(TBildFilterTyp Typ, QWidget* AOwner = nullptr);
    ~TFraBFEffekt() override;

    TBildFilterTyp FilterTyp() const { return FTyp; }
    // False for the three effects without parameters ("Keine weiteren Einstellungen notwendig.").
    bool HasParameters() const { return !FLoaders.empty(); }
    bool HasColorPicker() const { return FHasPicker; }
    // Shows Filter (of the frame's kind) and keeps it; the control handlers are quiet meanwhile.
    void SetValues(TBildFilterBasis* Filter);
    TBildFilterBasis* Filter() const { return FFilter; }

    TNotifyEvent OnChanged;
    TOnColorPicker OnColorPicker;

    // ---- building blocks; Get reads the value to show, Set writes the value the control holds
    using TIntGet = std::function<int32_t(TBildFilterBasis*)>;
    using TIntSet = std::function<void(TBildFilterBasis*, int32_t)>;
    using TFloatGet = std::function<double(TBildFilterBasis*)>;
    using TFloatSet = std::function<void(TBildFilterBasis*, double)>;
    using TColorGet = std::function<ARGB(TBildFilterBasis*)>;
    using TColorSet = std::function<void(TBildFilterBasis*, ARGB)>;
    TZoomTrackBar* AddSlider(const QString& Name, const QString& Label, int32_t Min, int32_t Max, TIntGet Get,
                             TIntSet Set, TSliderLook Look = TSliderLook(), QWidget* Parent = nullptr);
    TMyCheckBox* AddCheck(const QString& Name, const QString& Caption, TIntGet Get, TIntSet Set,
                          QWidget* Parent = nullptr);
    TDataComboBox* AddList(const QString& Name, const QString& Label,
                           const std::vector<std::pair<QString, int32_t>>& Items, TIntGet Get, TIntSet Set,
                           QWidget* Parent = nullptr);
    TIntInput* AddInt(const QString& Name, const QString& Label, int32_t Min, int32_t Max, TIntGet Get, TIntSet Set,
                      QWidget* Parent = nullptr);
    TFloatInput* AddFloat(const QString& Name, const QString& Label, double Min, double Max, double Step,
                          int32_t Decimals, TFloatGet Get, TFloatSet Set, QWidget* Parent = nullptr);
    // A colour box, with a picker button named Picker unless that is empty.
    TKalColorBox* AddColor(const QString& Name, const QString& Picker, const QString& Label,
                           const QString& PickerHint, TColorGet Get, TColorSet Set, QWidget* Parent = nullptr);
    // A sub-panel of its own rows (enabled and disabled as a whole).
    QWidget* AddPanel(const QString& Name, QWidget* Parent = nullptr);
    // A captioned group of its own rows.
    QWidget* AddGroup(const QString& Name, const QString& Caption, QWidget* Parent = nullptr);
    // Texts at the two ends of a slider, saying what each direction means.
    void AddEndLabels(TZoomTrackBar* Slider, const QString& Left, const QString& Right);
    QWidget* AddButton(const QString& Name, const QString& Caption, std::function<void()> Click);
    // Runs after SetValues and after every change: enabling that follows the values.
    void AddRule(std::function<void()> Rule) { FRules.push_back(std::move(Rule)); }
    // Writes the slider's position through its handler (as a position set by the program).
    void SetSliderPosition(TZoomTrackBar* Slider, int32_t Position);

    // Releases a picker button that is down (its button-up rule runs), as the colour dialog and the
    // automatic transparency do.
    void ReleasePicker(TImgSpeedBtn* Button);
    void DoChanged();
    bool Updating() const { return FUpdate; }

private:
    QGridLayout* LayoutOf(QWidget* Parent);
    void AddRow(QWidget* Parent, const QString& Label, QWidget* Control, QWidget* Extra = nullptr);
    QWidget* AddRowsWidget(QWidget* Widget, QWidget* Parent);
    void ApplyRules();
    // Writes the input's value into the effect when it lies in the range; SetValues shows it.
    template <class TInput, class T>
    void WireValueInput(TInput* Input, std::function<T(TBildFilterBasis*)> Get,
                        std::function<void(TBildFilterBasis*, T)> Set);

    TBildFilterTyp FTyp;
    TBildFilterBasis* FFilter = nullptr;
    bool FUpdate = false;
    bool FHasPicker = false;
    std::vector<std::function<void()>> FLoaders;
    std::vector<std::function<void()>> FRules;
};
