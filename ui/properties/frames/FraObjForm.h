// The frame "Art der Form" of a form field: the form kind from the list of forms and, on a page that
// follows the kind, what shapes that kind: roundings or flattenings and equal sides of the simple
// forms, the polygon and star settings, the cross's inset, the base side and turn of parallelograms
// and trapezia, the border, its colours and ruled lines of the boards, the height and corner of the
// diagonal stripe, and the bulges of cushions and cylinders. It writes into the field at once and
// reports every edit; binding reports nothing.
#pragma once

#include "fields/graphic/frames/RahmenForm.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/edits/NumInput.h"

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QRadioButton;
class QStackedWidget;
class TDataComboBox;
class TExtDialog;
class TFeldForm;
class TFraBuchtung;
class TFraLageGroesse;
class TFraPolygonInfos;
class TFraRundungen;
class TFraTextInfos;
class TKalCheckPanel;
class TKalColorBox;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;

class TFraObjForm : public TCustomControlBase {
public:
    using THelpContextEvent = std::function<void(TObject* Sender, int32_t Context)>;

    explicit TFraObjForm(QWidget* Owner = nullptr);
    ~TFraObjForm() override;

    // Binds a field with the host's text layout frame (whose text directions follow the kind) and its
    // position frame (whose height row is off while the sides are equal); either may be nil.
    void SetInfos(TFeldForm* Feld, TFraTextInfos* FraTextInfos, TFraLageGroesse* FraLageGroesse);
    TFeldForm* Feld() const { return FFeld; }
    // The help context of the kind shown.
    int32_t FormHelpContext() const { return FHelpContext; }
    // What the colour buttons of the boards ask; replaceable for tests. True when the user confirmed.
    static std::function<bool(TColor& Color)>& AskColor();
    static std::function<bool(ARGB& Color)>& AskAlphaColor();

    TDataComboBox* CBFormType;
    QStackedWidget* PCFormArt;
    QWidget *TSSimply, *TSPolygon, *TSKreuz, *TSParalell, *TSRahmen, *TSStreifen, *TSKissen;
    // The simple forms.
    TFraRundungen* FraRundungen;
    TMyCheckBox* CBGleichseitig;
    TMyCheckBox* CBAlteForm;
    // Polygons and stars.
    TFraPolygonInfos* FraPolygonInfos;
    // Crosses.
    QRadioButton *RBKrRelativ, *RBKrFest;
    TKalPanel *PnKrRelativ, *PnKrFest;
    TIntInput* IIKrRelativ;
    TFloatInput* FIKrFest;
    // Parallelograms and trapezia.
    QLabel *LbBasisseite, *LbBasisLaenge;
    TIntInput* IIRelBasis;
    QRadioButton *RBDeg0, *RBDeg90, *RBDeg180, *RBDeg270;
    // Raised and sunken boards.
    TFloatInput* FIRahmenBreite;
    QRadioButton *RBRaAuto, *RBRaAngabe;
    TKalPanel* PnRaAngabe;
    TKalColorBox *CBRahmenHell, *CBRahmenDunkel;
    TKalCheckPanel* CPTafelLinien;
    TFloatInput* FITLDicke;
    TKalColorBox* CBTLFarbe;
    TDataComboBox* CBTLStil;
    // The diagonal stripe.
    TIntInput* IIDStrHoehe;
    QRadioButton *RBDStrObenLinks, *RBDStrObenRechts, *RBDStrUntenLinks, *RBDStrUntenRechts;
    // Cushions and cylinders.
    TFraBuchtung* FraBuchtung;
    std::unique_ptr<TExtDialog> MsgRangeError;

    TNotifyEvent OnFormChanged;
    THelpContextEvent OnHelpContext;

private:
    void ShowFormArt();
    void FitPages();
    void ShowDrehung();
    void Report(bool TextLayout = true);
    // Runs Write and reports, unless the frame is filling its controls.
    void Edit(const std::function<void()>& Write, bool TextLayout = true);
    void SetHoeheEnabled(bool Value);

    TFeldForm* FFeld = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    TFraLageGroesse* FFraLageGroesse = nullptr;
    int32_t FHelpContext = 0;
    bool FUpdating = false;
};
