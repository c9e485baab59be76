// The small frames of an outline's shape: TFraPolygonInfos (corners or points, rotation, sharpness
// and rounding of polygons and stars), TFraRundungen (which corners of a rectangle are rounded or
// flattened, and by how much) and TFraBuchtung (bulges of the four sides). Each edits its parameter
// object in place, reports every edit through OnChange and hands its inputs' range reports on.
#pragma once

#include "fields/graphic/frames/RahmenForm.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/edits/NumInput.h"

class QLabel;
class QRadioButton;
class QWidget;
class TBuchtungenInfos;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TPolygonInfos;
class TRundungenInfos;
enum TPassepartoutTyp : uint8_t;

class TFraPolygonInfos : public TCustomControlBase {
public:
    explicit TFraPolygonInfos(QWidget* Owner = nullptr);

    void SetInfos(TPolygonInfos* Infos, TFormTyp Form);
    // Label, limits of the corner count and the sharpness and rounding inputs for a form kind; a
    // kind that is no polygon or star leaves them as they are.
    void ChangeTyp(TFormTyp Form);
    // The same for the forms of a passe-partout.
    void SetInfos(TPolygonInfos* Infos, TPassepartoutTyp Form);
    void ChangeTyp(TPassepartoutTyp Form);
    void SetOnRangeError(const TInputRangeError& Handler);

    QLabel* LbEckenAnz;
    TIntInput* IIEcken;
    TFloatInput* FIDrehung;
    QWidget* PnSchaerfe; // the caption of the row, shown and hidden with it
    TFloatInput* FISchaerfe;
    QWidget* PnAbrundung;
    TFloatInput* FIAbrundung;

    TNotifyEvent OnChange;

private:
    void SetLimits(const QString& Label, int32_t Min, int32_t Max, bool Schaerfe, bool Abrundung);

    TPolygonInfos* FInfos = nullptr;
    bool FUpdating = false;
};

class TFraRundungen : public TCustomControlBase {
public:
    explicit TFraRundungen(QWidget* Owner = nullptr);

    // Rundungen: rounded corners (true) or flattened ones.
    void SetInfos(TRundungenInfos* Infos, bool Rundungen);
    void ChangeTyp(bool Rundungen);
    void SetOnRangeError(const TInputRangeError& Handler);

    TKalGroupBox* GBRundungen;
    TMyCheckBox *CBEckeOL, *CBEckeOR, *CBEckeUL, *CBEckeUR;
    QRadioButton* RBRundungG;
    TKalPanel* PnRundungG;
    TFloatInput* FIRundungA;
    QRadioButton* RBRundungU;
    TKalPanel* PnRundungU;
    TFloatInput *FIRundungH, *FIRundungV;

    TNotifyEvent OnChange;

private:
    void Report();

    TRundungenInfos* FInfos = nullptr;
    bool FUpdating = false;
};

class TFraBuchtung : public TCustomControlBase {
public:
    explicit TFraBuchtung(QWidget* Owner = nullptr);

    // NurAusbuchtung allows only outward bulges; NurObenUndUnten offers only the top and bottom.
    void SetInfos(TBuchtungenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten);
    void SetOnRangeError(const TInputRangeError& Handler);

    TKalGroupBox* GBBuchtung;
    TFloatInput *FIBuchtungO, *FIBuchtungR, *FIBuchtungU, *FIBuchtungL;
    QWidget *PnBuchtungR, *PnBuchtungL;

    TNotifyEvent OnChange;

private:
    TBuchtungenInfos* FInfos = nullptr;
    bool FUpdating = false;
};

// A value input of the outline frames: one decimal, steps of 1, a typed value outside the range
// refused and reported rather than clamped.
TFloatInput* NewShapeInput(QWidget* Parent, double Min, double Max, const QString& Name);

// The indentation of a cross on its page: "Einbuchtung:", then a fixed amount in millimetres (0 to
// 30) and a relative one in percent of the shorter side (0 to 45), each behind its radio button.
struct TKreuzInputs {
    QRadioButton* RBKrRelativ = nullptr;
    QRadioButton* RBKrFest = nullptr;
    TKalPanel* PnKrRelativ = nullptr;
    TKalPanel* PnKrFest = nullptr;
    TIntInput* IIKrRelativ = nullptr;
    TFloatInput* FIKrFest = nullptr;
};
// FestFirst puts the fixed amount on the first row.
TKreuzInputs BuildKreuzInputs(QWidget* Page, bool FestFirst);
