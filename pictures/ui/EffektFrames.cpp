/*
 * Builds the settings frame for one image effect and keeps its controls and the effect object in
 * step. The constructor lays out a three-column grid and lets BuildFrame add the rows that suit
 * the effect type; each row helper creates a control, installs a handler that writes to FFilter
 * and queues a loader that reads from it. SetValues attaches an effect, runs the loaders with
 * FUpdate set so that filling the controls does not write back, then applies the rules that enable
 * or disable dependent panels. A user's change goes the other way: the handler calls the setter,
 * then DoChanged reapplies the rules and raises OnChanged. The effect handed to SetValues must be
 * of the class that BuildFrame assumed for the frame's type, because the accessors cast without a
 * check.
 */
#include "pictures/ui/EffektFrames.h"

#include "drawing/filters/GPConvolutionFilters.h"
#include "drawing/gdiplus/Makers.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

// Looks the caption up in the texts of the effects' popup menu, so a caption is worded in one
// place only. A code that the menu does not contain gives an empty string.
QString EffektCaption(int32_t Code)
{
    // Built once, on the first call. That call has to come after the QApplication exists, because
    // a QMenu is a widget.
    static const std::map<int32_t, QString> captions = [] {
        std::map<int32_t, QString> m;
        QMenu menu;
        // The menu is filled only to read its entries and is destroyed with this lambda, so the
        // map keeps copies of the texts and no QAction pointers.
        TBildFilterBasis::CreatePopupMenu(&menu, nullptr);
        // Only the top level of the menu is visited. An action without integer data would land
        // under key 0, and of two actions with the same code the later one wins.
        for (QAction* a : menu.actions())
            m[a->data().toInt()] = a->text();
        return m;
    }();
    const auto it = captions.find(Code);
    return it == captions.end() ? QString() : it->second;
}

namespace {

// Typed access to the effect a frame shows.
template <class E>
E* Fx(TBildFilterBasis* F)
{
    // The cast is unchecked: E must be the real class of the effect. BuildFrame guarantees this
    // only as long as the effect given to SetValues matches the frame's type.
    return static_cast<E*>(F);
}

// Matrix sizes 3, 5, 7 to 17 as eight list items whose value is the size itself. The result is
// shared between frames, so a case that needs other sizes copies it first.
const std::vector<std::pair<QString, int32_t>>& OddSizes()
{
    static const std::vector<std::pair<QString, int32_t>> sizes = [] {
        std::vector<std::pair<QString, int32_t>> v;
        for (int32_t s = 3; s <= 17; s += 2)
            v.emplace_back(QString::number(s), s);
        return v;
    }();
    return sizes;
}

// The integers are TColorShiftType values that the setters cast back, so entries can be re-ordered
// or reworded without touching stored settings. The colour swap frame shows two of the same texts
// but uses another enumeration, so the two lists cannot be exchanged.
const std::vector<std::pair<QString, int32_t>> ShiftTypes = {
    {QStringLiteral("Keine Farbverschiebung"), cstNone},
    {QStringLiteral("Verschiebe Rot, Grün, Blau zu Grün, Blau, Rot"), cstShiftRight},
    {QStringLiteral("Verschiebe Rot, Grün, Blau zu Blau, Rot, Grün"), cstShiftLeft},
};

// The kernels of one class as list items, after "Standardfilter" when WithNone.
std::vector<std::pair<QString, int32_t>> KernelItems(TConvolutionFilterClass Class, bool WithNone)
{
    // The catalogue delivers each kernel's number in the Objects slot, as an integer in pointer
    // form. It is converted back through intptr_t and must never be dereferenced or freed as an
    // object.
    TStringList list;
    ConvolutionFilterCatalogue->FillStrings(&list, Class, WithNone ? QStringLiteral("Standardfilter") : QString());
    std::vector<std::pair<QString, int32_t>> items;
    for (int i = 0; i < list.Count(); ++i)
        items.emplace_back(list.Strings(i), int32_t(reinterpret_cast<intptr_t>(list.Objects(i))));
    return items;
}

// A slider of a strength in percent, written unchanged.
template <class E>
void StaerkeSlider(TFraBFEffekt* F)
{
    // The percentage is the stored value, so nothing is lost between loading and writing. E needs
    // only Staerke and SetStaerke; the accessors capture nothing because the effect is passed in
    // at each call.
    F->AddSlider(QStringLiteral("TBStaerke"), QStringLiteral("Effektstärke:"), 0, 100,
                 [](TBildFilterBasis* f) { return Fx<E>(f)->Staerke(); },
                 [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetStaerke(p); });
}

template <class E>
void KernelList(TFraBFEffekt* F, TConvolutionFilterClass Class, bool WithNone)
{
    // The item value is a TConvolutionFilterType number and not the row, so the order in which the
    // catalogue lists its kernels does not matter to the effect.
    F->AddList(QStringLiteral("CBFilter"), QStringLiteral("Filter:"), KernelItems(Class, WithNone),
               [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->FilterType()); },
               [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->ChangeFilterType(TConvolutionFilterType(v)); });
}

template <class E>
void ChannelChecks(TFraBFEffekt* F)
{
    // Check boxes exchange their state as an integer like the lists do, hence the conversion of
    // bool to 0 or 1 on reading and the test against zero on writing. E must offer all three
    // channel flags.
    F->AddCheck(QStringLiteral("CBRed"), QStringLiteral("Rot"), [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->ApplyRed()); },
                [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetApplyRed(v != 0); });
    F->AddCheck(QStringLiteral("CBGreen"), QStringLiteral("Grün"),
                [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->ApplyGreen()); },
                [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetApplyGreen(v != 0); });
    F->AddCheck(QStringLiteral("CBBlue"), QStringLiteral("Blau"),
                [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->ApplyBlue()); },
                [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetApplyBlue(v != 0); });
}

// The share of a colour channel: -100 .. 100 shown, value x 256 div 100 stored.
template <int32_t (TBF_Farben::*Get)() const, void (TBF_Farben::*Set)(int32_t)>
TZoomTrackBar* AnteilSlider(TFraBFEffekt* F, QWidget* Parent, const QString& Name)
{
    // The accessors are template arguments, which lets the lambdas use them without a capture.
    // Both divisions truncate toward zero: 50 is stored as 128 and reads back as 50, while 33 is
    // stored as 84 and reads back as 32. The label stays empty because AddEndLabels names both
    // ends of the slider afterwards.
    return F->AddSlider(Name, QString(), -100, 100, [](TBildFilterBasis* f) { return (Fx<TBF_Farben>(f)->*Get)() * 100 / 256; },
                 [](TBildFilterBasis* f, int32_t p) { (Fx<TBF_Farben>(f)->*Set)(p * 256 / 100); }, {10, 10, 50},
                 Parent);
}

// Runs from the constructor, after the frame's grid is installed, and adds the rows from top to
// bottom in the order of the calls. Each case binds E to the effect class of its type, and every
// accessor in the case depends on that pairing. A row that depends on another control is put into
// a panel of its own, and a rule switches the whole panel.
void BuildFrame(TFraBFEffekt* F, TBildFilterTyp Typ)
{
    switch (Typ) {
    case bft_Helligkeit: {
        using E = TBF_Helligkeit;
        // Shown as -100 to 100 and stored as -256 to 256, so 25 becomes 64 and 100 becomes 256.
        // Zero is zero on both sides, which is why the reset button can simply move the slider to
        // 0.
        auto* h = F->AddSlider(QStringLiteral("TBHelligkeit"), QStringLiteral("Helligkeit:"), -100, 100,
                               [](TBildFilterBasis* f) { return Fx<E>(f)->Helligkeit() * 100 / 256; },
                               [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetHelligkeit(p * 256 / 100); },
                               {10, 10, 50});
        auto* k = F->AddSlider(QStringLiteral("TBKontrast"), QStringLiteral("Kontrast:"), -100, 100,
                               [](TBildFilterBasis* f) { return Fx<E>(f)->Kontrast() * 100 / 256; },
                               [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetKontrast(p * 256 / 100); },
                               {10, 10, 50});
        // The button does not write to the effect itself. It moves the sliders, and their scroll
        // handler from AddSlider stores the new positions, just as it does after typing.
        F->AddButton(QStringLiteral("BtnOrgValues"), QStringLiteral("Originalwerte"), [F, h, k] {
            F->SetSliderPosition(h, 0);
            F->SetSliderPosition(k, 0);
        });
        break;
    }
    case bft_Farben: {
        using E = TBF_Farben;
        // Kept in a variable because both the rule and the reset button below need the box.
        auto* grey = F->AddCheck(QStringLiteral("CBGraustufen"), QStringLiteral("Bild in Graustufen"),
                                 [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Graustufen()); },
                                 [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetGraustufen(v != 0); });
        // Holds everything that has no meaning for a greyscale picture, so that one setEnabled
        // call reaches the channel group and the saturation slider together.
        QWidget* pn = F->AddPanel(QStringLiteral("PnFarben"));
        QWidget* anteile = F->AddGroup(QStringLiteral("GBAnteile"), QStringLiteral("Farbanteile:"), pn);
        F->AddEndLabels(AnteilSlider<&E::AnteilRot, &E::SetAnteilRot>(F, anteile, QStringLiteral("TBRot")),
                        QStringLiteral("Cyan"), QStringLiteral("Rot:"));
        F->AddEndLabels(AnteilSlider<&E::AnteilGruen, &E::SetAnteilGruen>(F, anteile, QStringLiteral("TBGruen")),
                        QStringLiteral("Magenta"), QStringLiteral("Grün:"));
        F->AddEndLabels(AnteilSlider<&E::AnteilBlau, &E::SetAnteilBlau>(F, anteile, QStringLiteral("TBBlau")),
                        QStringLiteral("Gelb"), QStringLiteral("Blau:"));
        // The stored factor runs from 0 to 512 with 256 as neutral, whereas the slider is centred
        // on 0; hence the shift by 100 in both directions. Position -100 stores 0, position 0
        // stores 256, and position 50 stores 150 * 256 / 100 = 384, which reads back as 150 - 100
        // = 50.
        F->AddSlider(QStringLiteral("TBSaettigung"), QStringLiteral("Sättigung:"), -100, 100,
                     [](TBildFilterBasis* f) { return Fx<E>(f)->Saettigung() * 100 / 256 - 100; },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetSaettigung((p + 100) * 256 / 100); },
                     {10, 10, 50}, pn);
        // Reads the check box and not the effect, so it gives the right answer only after the
        // loaders have run; SetValues keeps that order.
        F->AddRule([grey, pn] { pn->setEnabled(!grey->Checked()); });
        F->AddButton(QStringLiteral("BtnOrgValues"), QStringLiteral("Originalwerte"), [F, grey, pn] {
            grey->SetChecked(false);
            // The sliders are found by object name anywhere below the panel, which still works
            // after AddEndLabels has moved three of them into boxes. A name that no longer matches
            // gives nullptr, which SetSliderPosition ignores, so renaming a slider means changing
            // this list too.
            for (const char* n : {"TBRot", "TBGruen", "TBBlau", "TBSaettigung"})
                F->SetSliderPosition(pn->findChild<TZoomTrackBar*>(QString::fromLatin1(n)), 0);
        });
        break;
    }
    case bft_Transparenz: {
        using E = TBF_Transparenz;
        // The two radio buttons are placed in the grid by hand, as there is no row helper for
        // them. They therefore have no loader either; the rule at the end of this case sets them
        // from the effect.
        auto* autoBtn = new TMyRadioButton(F);
        autoBtn->setObjectName(QStringLiteral("RBTransAuto"));
        autoBtn->SetCaption(QStringLiteral("Automatisch: (Farbe des Pixels rechts unten)"));
        auto* fixBtn = new TMyRadioButton(F);
        fixBtn->setObjectName(QStringLiteral("RBTransFarbe"));
        fixBtn->SetCaption(QStringLiteral("festgelegte Farbe:"));
        auto* grid = static_cast<QGridLayout*>(F->layout());
        // The row count is read again for each button, because the first addWidget has already
        // made the grid one row longer.
        grid->addWidget(autoBtn, grid->rowCount(), 0, 1, 3);
        grid->addWidget(fixBtn, grid->rowCount(), 0, 1, 3);
        // The colour box and its pick button sit in a panel because they apply only to the fixed
        // colour. The threshold slider below stays outside it and remains usable in both modes.
        QWidget* pn = F->AddPanel(QStringLiteral("PnTransFarbe"));
        F->AddColor(QStringLiteral("CBTransFarbe"), QStringLiteral("BtnTransFarbe"), QString(),
                    QStringLiteral("Farbe eines Bildpunktes als\r\ntransparente Farbe festlegen"),
                    [](TBildFilterBasis* f) { return Fx<E>(f)->TransColor(); },
                    [](TBildFilterBasis* f, ARGB c) { Fx<E>(f)->SetTransColor(c); }, pn);
        F->AddSlider(QStringLiteral("TBSchwelle"), QStringLiteral("Schwelle:"), 0, 255,
                     [](TBildFilterBasis* f) { return Fx<E>(f)->TransSchwelle(); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetTransSchwelle(p); });
        // The radio buttons write even while the frame is loading.
        autoBtn->OnClick = [F, pn](TObject*) {
            // The pick button is raised before the flag is written. Its OnBtnUp handler stores the
            // colour still pending in the box, and SetTransAuto(true) then has the last word.
            if (auto* picker = pn->findChild<TImgSpeedBtn*>(QStringLiteral("BtnTransFarbe")); picker && picker->Down())
                F->ReleasePicker(picker);
            if (F->Filter())
                Fx<E>(F->Filter())->SetTransAuto(true);
            pn->setEnabled(false);
            // During a load the effect may be written, since the value is the one just read, but
            // the host must not be told of a change.
            if (!F->Updating())
                F->DoChanged();
        };
        fixBtn->OnClick = [F, pn](TObject*) {
            // Clicking works without an effect too: the panel is switched and only the write is
            // left out.
            if (F->Filter())
                Fx<E>(F->Filter())->SetTransAuto(false);
            pn->setEnabled(true);
            if (!F->Updating())
                F->DoChanged();
        };
        // Unlike the other rules this one reads the effect, because the radio buttons have no
        // loader. It needs its own test for a missing effect: SetValues skips the rules in that
        // case, but DoChanged can run them with none attached.
        F->AddRule([F, autoBtn, fixBtn, pn] {
            if (!F->Filter())
                return;
            const bool isAuto = Fx<E>(F->Filter())->TransAuto();
            (isAuto ? autoBtn : fixBtn)->setChecked(true);
            pn->setEnabled(!isAuto);
        });
        break;
    }
    case bft_Deckungsgrad:
        // Percent is stored as 0 to 255. Writing truncates and reading rounds, which brings every
        // percentage back: 50 is stored as 127, which is 49.8 percent and is shown as 50.
        // Truncating on reading as well would show 49.
        F->AddSlider(QStringLiteral("TBDeckungsgrad"), QStringLiteral("Deckungsgrad des gesamten Bildes:"), 0, 100,
                     [](TBildFilterBasis* f) { return int32_t(Round(Fx<TBF_Deckungsgrad>(f)->Deckungsgrad() / 255.0 * 100)); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<TBF_Deckungsgrad>(f)->SetDeckungsgrad(p * 255 / 100); });
        break;
    // From here to bft_Solarise the frames differ only in the effect class. The template argument
    // has to name the class of its case label, since a wrong one would compile as long as it has
    // the same two accessors.
    case bft_SepiaMono:
        StaerkeSlider<TBF_SepiaMono>(F);
        break;
    case bft_SepiaColor:
        StaerkeSlider<TBF_SepiaColor>(F);
        break;
    case bft_SplitBlur:
        StaerkeSlider<TBF_SplitBlur>(F);
        break;
    case bft_NoiseMono:
        StaerkeSlider<TBF_NoiseMono>(F);
        break;
    case bft_NoiseColor:
        StaerkeSlider<TBF_NoiseColor>(F);
        break;
    case bft_Mosaik:
        StaerkeSlider<TBF_Mosaik>(F);
        break;
    case bft_Triangle:
        StaerkeSlider<TBF_Triangle>(F);
        break;
    case bft_RippleTri:
        StaerkeSlider<TBF_RippleTri>(F);
        break;
    case bft_RippleTooth:
        StaerkeSlider<TBF_RippleTooth>(F);
        break;
    case bft_RippleRandom:
        StaerkeSlider<TBF_RippleRandom>(F);
        break;
    case bft_Posterize:
        StaerkeSlider<TBF_Posterize>(F);
        break;
    case bft_Solarise:
        StaerkeSlider<TBF_Solarise>(F);
        break;
    case bft_Emboss:
        // True puts the entry for the standard filter before the kernels; the edge, blur, motion
        // and sharpen frames offer kernels only.
        KernelList<TBF_Emboss>(F, cfcEmboss, true);
        break;
    case bft_GaussianBlur: {
        using E = TBF_GaussianBlur;
        // The same row as KernelList makes, but written out, because the rule below needs the list
        // and KernelList returns nothing.
        auto* list = F->AddList(QStringLiteral("CBFilter"), QStringLiteral("Filter:"), KernelItems(cfcGaussian, true),
                                [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->FilterType()); },
                                [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->ChangeFilterType(TConvolutionFilterType(v)); });
        QWidget* pn = F->AddPanel(QStringLiteral("PnStaerke"));
        F->AddSlider(QStringLiteral("TBStaerke"), QStringLiteral("Effektstärke:"), 0, 100,
                     [](TBildFilterBasis* f) { return Fx<E>(f)->Staerke(); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetStaerke(p); }, {}, pn);
        // The strength slider is enabled only while cftNone is selected; choosing a specific
        // kernel disables it without changing its value.
        F->AddRule([list, pn] { pn->setEnabled(list->SelectedValue() == cftNone); });
        break;
    }
    case bft_Solarise3: {
        using E = TBF_Solarise3;
        // Each channel is stored as a byte and shown in percent, with truncation both ways: 100 is
        // stored as 255 and reads back as 100, 50 is stored as 127 and reads back as 49. The
        // largest product, 100 * 255 / 100, is 255, so the narrowing cast loses nothing.
        F->AddSlider(QStringLiteral("TBRed"), QStringLiteral("Rot:"), 0, 100,
                     [](TBildFilterBasis* f) { return Fx<E>(f)->Red() * 100 / 255; },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetRed(uint8_t(p * 255 / 100)); });
        F->AddSlider(QStringLiteral("TBGreen"), QStringLiteral("Grün:"), 0, 100,
                     [](TBildFilterBasis* f) { return Fx<E>(f)->Green() * 100 / 255; },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetGreen(uint8_t(p * 255 / 100)); });
        F->AddSlider(QStringLiteral("TBBlue"), QStringLiteral("Blau:"), 0, 100,
                     [](TBildFilterBasis* f) { return Fx<E>(f)->Blue() * 100 / 255; },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetBlue(uint8_t(p * 255 / 100)); });
        break;
    }
    case bft_EdgeDetection:
        KernelList<TBF_EdgeDetection>(F, cfcEdge, false);
        break;
    case bft_Cartoon: {
        using E = TBF_Cartoon;
        // The upper limit of 255 is also the largest value the cast to uint8_t can carry; raising
        // it would make larger settings wrap around.
        F->AddSlider(QStringLiteral("TBSchwellwert"), QStringLiteral("Schwellwert:"), 0, 255,
                     [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Schwellwert()); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetSchwellwert(uint8_t(p)); }, {1, 16, 0});
        // Each text is paired with its enumeration value, and only that value reaches the effect,
        // so the order of the rows is purely a matter of display.
        F->AddList(QStringLiteral("CBSmoothFilter"), QStringLiteral("Weichzeichner:"),
                   {{QStringLiteral("Keine"), sftNone},
                    {QStringLiteral("Durchschnitt (3 × 3)"), sftMean3x3},
                    {QStringLiteral("Durchschnitt (5 × 5)"), sftMean5x5},
                    {QStringLiteral("Gaußscher (3 × 3)"), sftGaussian3x3},
                    {QStringLiteral("Gaußscher (5 × 5)"), sftGaussian5x5},
                    {QStringLiteral("Gaußscher (7 × 7)"), sftGaussian7x7},
                    {QStringLiteral("Mittelwert (3 × 3)"), sftMedian3x3},
                    {QStringLiteral("Mittelwert (5 × 5)"), sftMedian5x5},
                    {QStringLiteral("Mittelwert (7 × 7)"), sftMedian7x7},
                    {QStringLiteral("Mittelwert (9 × 9)"), sftMedian9x9},
                    {QStringLiteral("Schärfe (3 × 3)"), sftSharpen3x3},
                    {QStringLiteral("Tiefpass (3 × 3)"), sftLowPass3x3},
                    {QStringLiteral("Tiefpass (5 × 5)"), sftLowPass5x5}},
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->SmoothFilter()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetSmoothFilter(TSmoothingFilterType(v)); });
        break;
    }
    case bft_OilPainting: {
        using E = TBF_OilPainting;
        // Copies the shared sizes without the last one, so this list ends at 15.
        std::vector<std::pair<QString, int32_t>> sizes(OddSizes().begin(), OddSizes().end() - 1);
        F->AddList(QStringLiteral("CBFilterSize"), QStringLiteral("Filtergröße:"), sizes,
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->FilterSize()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetFilterSize(uint8_t(v)); });
        // The range ends at 150 and so fits the byte that the setter takes.
        F->AddInt(QStringLiteral("IIIntensitaet"), QStringLiteral("Intensität:"), 5, 150,
                  [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Intensitaet()); },
                  [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetIntensitaet(uint8_t(v)); });
        // Besides storing its own flag, the box decides whether the threshold panel below is
        // enabled.
        auto* cp = F->AddCheck(QStringLiteral("CPCartoon"), QStringLiteral("Cartoon-artig:"),
                               [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Cartoon()); },
                               [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetCartoon(v != 0); });
        QWidget* pn = F->AddPanel(QStringLiteral("PnCartoon"));
        F->AddSlider(QStringLiteral("TBSchwellwert"), QStringLiteral("Schwellwert:"), 0, 200,
                     [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Schwellwert()); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetSchwellwert(uint8_t(p)); }, {1, 16, 0}, pn);
        F->AddRule([cp, pn] { pn->setEnabled(cp->Checked()); });
        break;
    }
    case bft_ColorAverage: {
        using E = TBF_ColorAverage;
        // The matrix size itself is the item value: choosing "5" passes 5 to the setter, not the
        // row number 1.
        F->AddList(QStringLiteral("CBFilterSize"), QStringLiteral("Filtergröße:"), OddSizes(),
                   [](TBildFilterBasis* f) { return Fx<E>(f)->MatrixSize(); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetMatrixSize(v); });
        F->AddList(QStringLiteral("CBShiftType"), QString(), ShiftTypes,
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->ShiftType()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetShiftType(TColorShiftType(v)); });
        ChannelChecks<E>(F);
        break;
    }
    case bft_ColorSubstitution: {
        using E = TBF_ColorSubstitution;
        const QString hint = QStringLiteral("Farbe eines Bildpunktes verwenden");
        // This frame has two pick buttons. They share a group, so only one of them can be down at
        // a time, and each writes to the colour of its own box.
        F->AddColor(QStringLiteral("CBSourceColor"), QStringLiteral("BtnSourceColor"),
                    QStringLiteral("Zu ersetzende Farbe:"), hint,
                    [](TBildFilterBasis* f) { return Fx<E>(f)->SourceColor(); },
                    [](TBildFilterBasis* f, ARGB c) { Fx<E>(f)->SetSourceColor(c); });
        F->AddColor(QStringLiteral("CBNewColor"), QStringLiteral("BtnNewColor"), QStringLiteral("Wird ersetzt durch:"),
                    hint, [](TBildFilterBasis* f) { return Fx<E>(f)->NewColor(); },
                    [](TBildFilterBasis* f, ARGB c) { Fx<E>(f)->SetNewColor(c); });
        F->AddSlider(QStringLiteral("TBSchwelle"), QStringLiteral("Schwelle:"), 0, 255,
                     [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Schwellwert()); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetSchwellwert(uint8_t(p)); });
        break;
    }
    case bft_SwapColors: {
        using E = TBF_SwapColors;
        // These values belong to TColorSwapType. The first two rows read like those of ShiftTypes,
        // but that list carries TColorShiftType numbers and cannot be reused here.
        F->AddList(QStringLiteral("CBColorSwap"), QString(),
                   {{QStringLiteral("Verschiebe Rot, Grün, Blau zu Grün, Blau, Rot"), cwtShiftRight},
                    {QStringLiteral("Verschiebe Rot, Grün, Blau zu Blau, Rot, Grün"), cwtShiftLeft},
                    {QStringLiteral("Tausche Blau und Rot"), cwtSwapBlueAndRed},
                    {QStringLiteral("Tausche Grün und Blau"), cwtSwapBlueAndGreen},
                    {QStringLiteral("Tausche Rot und Grün"), cwtSwapRedAndGreen}},
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->ColorSwap()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetColorSwap(TColorSwapType(v)); });
        F->AddCheck(QStringLiteral("CBInvert"), QStringLiteral("Invertieren"),
                    [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->InvertColors()); },
                    [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetInvertColors(v != 0); });
        F->AddCheck(QStringLiteral("CBHalfColor"), QStringLiteral("Intensität um 50% reduzieren"),
                    [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->HalfColor()); },
                    [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetHalfColor(v != 0); });
        break;
    }
    case bft_Bitonal: {
        using E = TBF_Bitonal;
        F->AddColor(QStringLiteral("CBDarkColor"), QStringLiteral("BtnDarkColor"), QStringLiteral("Dunkle Farbe:"),
                    QStringLiteral("Farbe eines Bildpunktes \r\nals dunkle Farbe verwenden"),
                    [](TBildFilterBasis* f) { return Fx<E>(f)->DarkColor(); },
                    [](TBildFilterBasis* f, ARGB c) { Fx<E>(f)->SetDarkColor(c); });
        F->AddColor(QStringLiteral("CBLightColor"), QStringLiteral("BtnLightColor"), QStringLiteral("Helle Farbe:"),
                    QStringLiteral("Farbe eines Bildpunktes \r\nals helle Farbe verwenden"),
                    [](TBildFilterBasis* f) { return Fx<E>(f)->LightColor(); },
                    [](TBildFilterBasis* f, ARGB c) { Fx<E>(f)->SetLightColor(c); });
        // The position is stored as a byte without scaling; the slider's limits of 0 and 255 are
        // exactly the limits of that byte.
        F->AddSlider(QStringLiteral("TBSchwelle"), QStringLiteral("Schwelle:"), 0, 255,
                     [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Schwellwert()); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetSchwellwert(uint8_t(p)); });
        F->AddCheck(QStringLiteral("CBGrayscale"), QStringLiteral("Grauwert des Pixels verwenden"),
                    [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Grayscale()); },
                    [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetGrayscale(v != 0); });
        break;
    }
    case bft_Distortion:
        // The factor is passed on unscaled, and the range starts at 1, so this frame cannot set it
        // to 0.
        F->AddSlider(QStringLiteral("TBFaktor"), QStringLiteral("Effektstärke:"), 1, 50,
                     [](TBildFilterBasis* f) { return Fx<TBF_Distortion>(f)->Faktor(); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<TBF_Distortion>(f)->SetFaktor(p); });
        break;
    case bft_Blur:
        KernelList<TBF_Blur>(F, cfcBlur, false);
        break;
    case bft_Motion:
        KernelList<TBF_Motion>(F, cfcMotion, false);
        break;
    case bft_Sharpen:
        KernelList<TBF_Sharpen>(F, cfcSharpen, false);
        break;
    case bft_DilateAndErode: {
        using E = TBF_DilateAndErode;
        F->AddList(QStringLiteral("CBFilterSize"), QStringLiteral("Filtergröße:"), OddSizes(),
                   [](TBildFilterBasis* f) { return Fx<E>(f)->MatrixSize(); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetMatrixSize(v); });
        // The enumeration is nested in the effect class, so its constants are reached through E
        // and the selected number is cast back to E::TMorphology.
        F->AddList(QStringLiteral("CBMorphology"), QString(),
                   {{QStringLiteral("Dilatation (Ausdehnung)"), E::Dilatation},
                    {QStringLiteral("Erosion (Abtragung)"), E::Erosion},
                    {QStringLiteral("Offen (Erosion + Dilatation)"), E::Open},
                    {QStringLiteral("Geschlossen (Dilatation + Erosion)"), E::Closed}},
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Morphology()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetMorphology(E::TMorphology(v)); });
        ChannelChecks<E>(F);
        break;
    }
    case bft_StainedGlass: {
        using E = TBF_StainedGlass;
        // The group is passed as Parent to the next three rows, which places them in the group's
        // own grid and not in the frame's.
        QWidget* stuecke = F->AddGroup(QStringLiteral("GBMosaik"), QStringLiteral("Mosaikstücke:"));
        F->AddInt(QStringLiteral("IIBlockSize"), QStringLiteral("Größe:"), 10, 100,
                  [](TBildFilterBasis* f) { return Fx<E>(f)->BlockSize(); },
                  [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetBlockSize(v); }, stuecke);
        // A step of 0.1 is shown with one decimal, so each step is visible in the text.
        F->AddFloat(QStringLiteral("FIFaktor"), QStringLiteral("Faktor:"), 1.0, 4.0, 0.1, 1,
                    [](TBildFilterBasis* f) { return Fx<E>(f)->BlockFactor(); },
                    [](TBildFilterBasis* f, double v) { Fx<E>(f)->SetBlockFactor(v); }, stuecke);
        F->AddList(QStringLiteral("CBDistanceType"), QStringLiteral("Distanzberechnung:"),
                   {{QStringLiteral("Euklidischer Abstand"), dftEuclidean},
                    {QStringLiteral("Manhattan-Metrik"), dftManhattan},
                    {QStringLiteral("Tschebyschow-Distanz"), dftChebyshev}},
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->DistanceType()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetDistanceType(TDistanceFormulaType(v)); },
                   stuecke);
        auto* cp = F->AddCheck(QStringLiteral("CPEdges"), QStringLiteral("Mosaikstücke hervorheben:"),
                               [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->HighlightEdges()); },
                               [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetHighlightEdges(v != 0); });
        QWidget* pn = F->AddPanel(QStringLiteral("PnEdges"));
        F->AddSlider(QStringLiteral("TBSchwellwert"), QStringLiteral("Schwellwert:"), 0, 200,
                     [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->EdgeThreshold()); },
                     [](TBildFilterBasis* f, int32_t p) { Fx<E>(f)->SetEdgeThreshold(uint8_t(p)); }, {1, 16, 0}, pn);
        // The empty picker name makes AddColor leave out the pick button, so this colour is chosen
        // through the box alone.
        F->AddColor(QStringLiteral("CBEdgeColor"), QString(), QStringLiteral("Farbe:"), QString(),
                    [](TBildFilterBasis* f) { return Fx<E>(f)->EdgeColor(); },
                    [](TBildFilterBasis* f, ARGB c) { Fx<E>(f)->SetEdgeColor(c); }, pn);
        F->AddRule([cp, pn] { pn->setEnabled(cp->Checked()); });
        break;
    }
    case bft_FuzzyBlur: {
        using E = TBF_FuzzyBlur;
        // Copies the shared sizes without 17 and appends 19, so the list offers 3 to 15 and then
        // 19.
        std::vector<std::pair<QString, int32_t>> sizes(OddSizes().begin(), OddSizes().end() - 1);
        sizes.emplace_back(QStringLiteral("19"), 19);
        F->AddList(QStringLiteral("CBFilterSize"), QStringLiteral("Filtergröße:"), sizes,
                   [](TBildFilterBasis* f) { return Fx<E>(f)->FilterSize(); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetFilterSize(v); });
        // Three decimals are needed to show steps of an eighth exactly: 0.125, 0.250, 0.375.
        F->AddFloat(QStringLiteral("FIEdgeFactor1"), QStringLiteral("Kante 1:"), 0.125, 3.0, 0.125, 3,
                    [](TBildFilterBasis* f) { return Fx<E>(f)->EdgeFactor1(); },
                    [](TBildFilterBasis* f, double v) { Fx<E>(f)->SetEdgeFactor1(v); });
        F->AddFloat(QStringLiteral("FIEdgeFactor2"), QStringLiteral("Kante 2:"), 0.125, 3.0, 0.125, 3,
                    [](TBildFilterBasis* f) { return Fx<E>(f)->EdgeFactor2(); },
                    [](TBildFilterBasis* f, double v) { Fx<E>(f)->SetEdgeFactor2(v); });
        break;
    }
    case bft_AbstractColors: {
        using E = TBF_AbstractColors;
        F->AddList(QStringLiteral("CBFilterSize"), QStringLiteral("Filtergröße:"), OddSizes(),
                   [](TBildFilterBasis* f) { return Fx<E>(f)->FilterSize(); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetFilterSize(v); });
        F->AddList(QStringLiteral("CBShiftType"), QString(), ShiftTypes,
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->ShiftType()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetShiftType(TColorShiftType(v)); });
        ChannelChecks<E>(F);
        F->AddList(QStringLiteral("CBEdgeType"), QStringLiteral("Kantenfindung:"),
                   {{QStringLiteral("Schwarz"), ettBlack},
                    {QStringLiteral("Weiß"), ettWhite},
                    {QStringLiteral("Halbe Intensität"), ettHalfIntensity},
                    {QStringLiteral("Doppelte Intensität"), ettDoubleIntensity},
                    {QStringLiteral("Farbumkehrung"), ettColorInversion}},
                   [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->EdgeType()); },
                   [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetEdgeType(TEdgeTracingType(v)); });
        // A plain number input where other frames have a slider. It writes through WireValueInput,
        // which passes on only values from 0 to 255, so the cast to uint8_t does not cut anything
        // off.
        F->AddInt(QStringLiteral("IISchwellwert"), QStringLiteral("Schwellwert:"), 0, 255,
                  [](TBildFilterBasis* f) { return int32_t(Fx<E>(f)->Schwellwert()); },
                  [](TBildFilterBasis* f, int32_t v) { Fx<E>(f)->SetSchwellwert(uint8_t(v)); });
        break;
    }
    default: {
        // Effect types without a case get only this note. No loader and no rule is queued, so
        // SetValues merely stores the effect.
        auto* label = new QLabel(QStringLiteral("Keine weiteren Einstellungen notwendig."), F);
        label->setObjectName(QStringLiteral("LbKeine"));
        static_cast<QGridLayout*>(F->layout())->addWidget(label, 0, 0, 1, 3);
        break;
    }
    }
}

} // namespace

// ================================================================ TFraBFEffekt

TFraBFEffekt::TFraBFEffekt(TBildFilterTyp Typ, QWidget* AOwner) : TWinControlBase<QWidget>(AOwner), FTyp(Typ)
{
    // The type number makes the name differ between frames of different types.
    setObjectName(QStringLiteral("TFraBFEffekt%1").arg(int(Typ)));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setVerticalSpacing(4);
    // The grid has to be installed by now, because the row helpers fetch it through layout() and
    // use it without a test for null.
    BuildFrame(this, Typ);
    grid->setColumnStretch(1, 1);
    // The height comes from the size hint and is therefore taken last, when all rows exist.
    resize(320, sizeHint().height());
}

TFraBFEffekt::~TFraBFEffekt() = default;

// Gives the grid for new rows: the frame's own for nullptr, otherwise the parent's. The cast is
// unchecked, so Parent must come from AddPanel or AddGroup or be another widget that already has a
// QGridLayout.
QGridLayout* TFraBFEffekt::LayoutOf(QWidget* Parent)
{
    QWidget* owner = Parent ? Parent : this;
    return static_cast<QGridLayout*>(owner->layout());
}

// Appends one row: label in column 0, control in column 1, extra widget in column 2. The control
// also takes over the columns that are not used. Without a label it starts in column 0 and spans
// two columns beside an extra widget or three alone; with a label and no extra widget it spans
// columns 1 and 2.
void TFraBFEffekt::AddRow(QWidget* Parent, const QString& Label, QWidget* Control, QWidget* Extra)
{
    QGridLayout* grid = LayoutOf(Parent);
    // Read once before anything is added: adding the label raises the row count, and the control
    // would otherwise land one row lower. An empty QGridLayout already counts one row, so the
    // first row added is row 1.
    const int row = grid->rowCount();
    if (!Label.isEmpty()) {
        auto* label = new QLabel(Label, Parent ? Parent : this);
        label->setBuddy(Control);
        grid->addWidget(label, row, 0);
        // Screen readers get the label's text without its colon, for example "Kontrast" for
        // "Kontrast:".
        Control->setAccessibleName(QString(Label).remove(u':'));
    }
    if (Extra) {
        grid->addWidget(Control, row, Label.isEmpty() ? 0 : 1, 1, Label.isEmpty() ? 2 : 1);
        grid->addWidget(Extra, row, 2);
    } else
        grid->addWidget(Control, row, Label.isEmpty() ? 0 : 1, 1, Label.isEmpty() ? 3 : 2);
}

// An invisible container with rows of its own, used to enable or disable several controls at once.
// The margins are set to zero so that its rows are not indented against those of the frame.
QWidget* TFraBFEffekt::AddPanel(const QString& Name, QWidget* Parent)
{
    auto* panel = new QWidget(Parent ? Parent : this);
    panel->setObjectName(Name);
    AddRowsWidget(panel, Parent)->layout()->setContentsMargins(0, 0, 0, 0);
    return panel;
}

QWidget* TFraBFEffekt::AddGroup(const QString& Name, const QString& Caption, QWidget* Parent)
{
    auto* group = new QGroupBox(Caption, Parent ? Parent : this);
    group->setObjectName(Name);
    return AddRowsWidget(group, Parent);
}

// Gives Widget a grid with the same stretching middle column as the frame's and places it across
// all three columns of the parent. LayoutOf finds this grid later when Widget is passed as Parent,
// so rows can be added only after this call.
QWidget* TFraBFEffekt::AddRowsWidget(QWidget* Widget, QWidget* Parent)
{
    auto* grid = new QGridLayout(Widget);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    LayoutOf(Parent)->addWidget(Widget, LayoutOf(Parent)->rowCount(), 0, 1, 3);
    return Widget;
}

// Puts a text at each end of a slider that AddSlider has already placed: a box takes over the
// slider's cell, and the slider moves into the box between two labels.
void TFraBFEffekt::AddEndLabels(TZoomTrackBar* Slider, const QString& Left, const QString& Right)
{
    // Fetched before the slider moves. Afterwards its parent is the box, while its number input is
    // still a child of this widget.
    QWidget* owner = Slider->parentWidget();
    auto* box = new QWidget(owner);
    delete owner->layout()->replaceWidget(Slider, box); // the old layout item is ours to free
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Left, box));
    row->addWidget(Slider, 1);
    row->addWidget(new QLabel(Right, box));
    // Both texts form the accessible name, such as "Cyan – Rot", since these sliders were created
    // without a label to take one from.
    const QString name = Left + QStringLiteral(" – ") + QString(Right).remove(u':');
    Slider->setAccessibleName(name);
    // Finds the number input through the naming rule of AddSlider, where "TBRot" belongs to
    // "IIRot". If there is no such input, only the slider is named.
    if (auto* input = owner->findChild<TIntInput*>(Slider->objectName().replace(0, 2, QStringLiteral("II"))))
        input->setAccessibleName(name);
}

QWidget* TFraBFEffekt::AddButton(const QString& Name, const QString& Caption, std::function<void()> Click)
{
    auto* button = new QPushButton(Caption, this);
    button->setObjectName(Name);
    // The button is also the context object of the connection, so the connection ends with it. An
    // empty Click is accepted and does nothing.
    QObject::connect(button, &QPushButton::clicked, button, [Click] {
        if (Click)
            Guarded(Click);
    });
    LayoutOf(nullptr)->addWidget(button, LayoutOf(nullptr)->rowCount(), 0, 1, 1);
    return button;
}

// Accepts nullptr, so callers can pass the result of findChild directly.
void TFraBFEffekt::SetSliderPosition(TZoomTrackBar* Slider, int32_t Position)
{
    if (Slider)
        Slider->SetPosition(Position);
}

// Creates a slider and a number input that stand for the same value. The slider has the authority:
// typing moves it, and only its handler writes to the effect, so both ways of input share one path
// and one range check. Get and Set work in the units shown; any conversion belongs in them.
TZoomTrackBar* TFraBFEffekt::AddSlider(const QString& Name, const QString& Label, int32_t Min, int32_t Max,
                                       TIntGet Get, TIntSet Set, TSliderLook Look, QWidget* Parent)
{
    QWidget* owner = Parent ? Parent : this;
    auto* slider = new TZoomTrackBar(owner);
    slider->setObjectName(Name);
    slider->SetMin(Min);
    slider->SetMax(Max);
    slider->SetLineSize(Look.LineSize);
    slider->SetPageSize(Look.PageSize);
    slider->SetFrequency(Look.Frequency);
    slider->SetLabelsVisible(false);
    auto* input = new TIntInput(owner);
    // The first two characters of the name are replaced, so "TBKontrast" gets the input
    // "IIKontrast". Names therefore need a two-character prefix, and AddEndLabels relies on the
    // same rule.
    input->setObjectName(QString(Name).replace(0, 2, QStringLiteral("II")));
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetAutoRange(false);
    AddRow(Parent, Label, slider, input);
    // AddRow names only the slider, its main control; the input beside it needs the same name set
    // here.
    if (!Label.isEmpty())
        input->setAccessibleName(QString(Label).remove(u':'));

    // Typing only moves the slider; the slider's end of scroll writes the effect.
    const auto typed = [slider, input](TObject*) {
        bool number = false;
        // The text is parsed here and not taken from Value(), so an empty field or a lone minus
        // sign is recognised as not yet a number and leaves the slider where it is.
        const int32_t value = input->Text().trimmed().toInt(&number);
        if (number)
            slider->SetPosition(value);
    };
    input->OnChangeValue = typed;
    input->OnChangeText = typed;
    // Typing 250 into a 0 to 100 row leaves the slider at 100, so the input is corrected to 100
    // and 100 is stored. Typing the 1 of 15 moves the slider to 1; the input already agrees and is
    // left alone, so the 5 can follow.
    slider->OnScroll = [this, input, Set](TObject*, TScrollCode Code, int32_t& Pos) {
        // Three cases write nothing: the frame is being filled, the slider is still moving, or no
        // effect is attached. Waiting for the end of the scroll saves the host a change report for
        // every step of a drag.
        if (FUpdate || Code != scEndScroll || !FFilter)
            return;
        // The input is corrected only where the slider's range cut the value off: rewriting it
        // while the user types would lose the keys still to come.
        if (input->Value() != Pos)
            input->SetValue(Pos);
        Set(FFilter, Pos);
        DoChanged();
    };
    // The input is filled from the slider and not from Get, so both show the same number even if
    // the effect holds a value outside the slider's range.
    FLoaders.push_back([this, slider, input, Get] {
        slider->SetPosition(Get(FFilter));
        input->SetValue(slider->Position());
    });
    return slider;
}

TMyCheckBox* TFraBFEffekt::AddCheck(const QString& Name, const QString& Caption, TIntGet Get, TIntSet Set,
                                    QWidget* Parent)
{
    auto* box = new TMyCheckBox(Parent ? Parent : this);
    box->setObjectName(Name);
    box->SetCaption(Caption);
    AddRow(Parent, QString(), box);
    // Setting the box from the loader must not count as a click by the user, which is what the
    // FUpdate test ensures.
    box->OnClick = [this, box, Set](TObject*) {
        if (FUpdate || !FFilter)
            return;
        Set(FFilter, box->Checked() ? 1 : 0);
        DoChanged();
    };
    // Loaders call Get with FFilter unchecked; SetValues runs them only when an effect is
    // attached.
    FLoaders.push_back([this, box, Get] { box->SetChecked(Get(FFilter) != 0); });
    return box;
}

// Each item carries its value, and both directions use that value: the handler stores
// SelectedValue and the loader selects by value. The row index plays no part, so items can be
// re-ordered freely.
TDataComboBox* TFraBFEffekt::AddList(const QString& Name, const QString& Label,
                                     const std::vector<std::pair<QString, int32_t>>& Items, TIntGet Get, TIntSet Set,
                                     QWidget* Parent)
{
    auto* list = new TDataComboBox(Parent ? Parent : this);
    list->setObjectName(Name);
    for (const auto& [text, value] : Items)
        list->AddData(text, value);
    AddRow(Parent, Label, list);
    list->OnSelect = [this, list, Set](TObject*) {
        if (FUpdate || !FFilter)
            return;
        Set(FFilter, list->SelectedValue());
        DoChanged();
    };
    FLoaders.push_back([this, list, Get] { list->SelectByValue(Get(FFilter)); });
    return list;
}

// The common wiring of AddInt and AddFloat. T is named by the callers because it cannot be derived
// from Input, and it keeps whole numbers and fractions in their own types all the way to the
// setter.
template <class TInput, class T>
void TFraBFEffekt::WireValueInput(TInput* Input, std::function<T(TBildFilterBasis*)> Get,
                                  std::function<void(TBildFilterBasis*, T)> Set)
{
    // A value outside the range is left to the input's own range handling.
    Input->OnChangeValue = [this, Input, Set](TObject*) {
        // The limits are read at each change, not when the handler is installed. If the 10 to 100
        // size input reports 5 on the way to 50, the effect keeps its old value until 50 arrives,
        // and the host is not told either.
        if (FUpdate || !FFilter || Input->Value() < Input->Min() || Input->Value() > Input->Max())
            return;
        Set(FFilter, Input->Value());
        DoChanged();
    };
    FLoaders.push_back([this, Input, Get] { Input->SetValue(Get(FFilter)); });
}

// A number row without a slider. Its handler therefore writes to the effect directly, while the
// input made by AddSlider only moves the slider.
TIntInput* TFraBFEffekt::AddInt(const QString& Name, const QString& Label, int32_t Min, int32_t Max, TIntGet Get,
                                TIntSet Set, QWidget* Parent)
{
    auto* input = new TIntInput(Parent ? Parent : this);
    input->setObjectName(Name);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetAutoRange(false);
    AddRow(Parent, Label, input);
    WireValueInput<TIntInput, int32_t>(input, Get, Set);
    return input;
}

TFloatInput* TFraBFEffekt::AddFloat(const QString& Name, const QString& Label, double Min, double Max, double Step,
                                    int32_t Decimals, TFloatGet Get, TFloatSet Set, QWidget* Parent)
{
    auto* input = new TFloatInput(Parent ? Parent : this);
    input->setObjectName(Name);
    input->SetPrecision(Decimals);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetIncrement(Step);
    input->SetAutoRange(false);
    AddRow(Parent, Label, input);
    WireValueInput<TFloatInput, double>(input, Get, Set);
    return input;
}

// Adds a colour box that opens the colour dialog and, when Picker is not empty, a button for
// taking the colour from the picture. The frame does not pick itself: it hands button, box and
// effect to the host through OnColorPicker. The picked colour is read from the box and stored when
// the button goes up again.
TKalColorBox* TFraBFEffekt::AddColor(const QString& Name, const QString& Picker, const QString& Label,
                                     const QString& PickerHint, TColorGet Get, TColorSet Set, QWidget* Parent)
{
    QWidget* owner = Parent ? Parent : this;
    auto* box = new TKalColorBox(owner);
    box->setObjectName(Name);
    TImgSpeedBtn* button = nullptr;
    if (!Picker.isEmpty()) {
        // Set only here, so frames whose colours all lack a pick button do not report one.
        FHasPicker = true;
        box->SetHint(QStringLiteral("Legt eine transparente Farbe fest"));
        button = new TImgSpeedBtn(owner);
        button->setObjectName(Picker);
        // The common group index makes the buttons of a frame with two colours exclude each other,
        // and AllowAllUp lets a second click raise a button that is down.
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->SetFlat(true);
        // The pipette of the icon theme: a caption glyph may be missing from the desktop's font.
        const int32_t pipette = ThemeImageIndex(QStringLiteral("color-select-symbolic"), 16);
        button->SetEnabledImages(ThemeImages(16));
        button->SetEnabledIndex(pipette);
        button->SetDisabledIndex(pipette);
        button->SetHint(PickerHint);
        button->setAccessibleName(QStringLiteral("Farbe aus dem Bild nehmen"));
        button->setFixedSize(26, 26);
        button->OnClick = [this, button, box](TObject*) {
            if (!OnColorPicker)
                return;
            // Down() is the state after the click. A pressed button starts picking with this box
            // and effect; a raised one passes three null pointers, which tells the host that
            // picking is over.
            if (button->Down())
                OnColorPicker(this, button, box, FFilter);
            else
                OnColorPicker(this, nullptr, nullptr, nullptr);
            DoChanged();
        };
        // Whenever the button goes up the box's colour becomes the effect's, or the box shows the
        // effect's colour again when it shows none.
        button->OnBtnUp = [this, box, Get, Set](TCustomSpeedBtn*, bool) {
            if (!FFilter)
                return;
            // clNone means the box shows no colour, so there is nothing to store and it is
            // refilled from the effect. Storing it would replace the effect's colour with a value
            // that is not one.
            if (box->InnerColor() == clNone)
                box->SetGPColor(Get(FFilter));
            else
                Set(FFilter, box->GetGPColor());
        };
    }
    AddRow(Parent, Label, box, button);
    box->OnBtnClick = [this, button, Set](TObject*, uint32_t& Color, uint8_t&, bool& Changed) {
        // Picking ends before the dialog opens. Raising the button stores a pending colour first,
        // so the colour chosen in the dialog is written after it and stays.
        if (button)
            ReleasePicker(button);
        // clNone is a marker and not a colour, so the dialog starts from 0, which is black.
        if (Color == clNone)
            Color = 0;
        // The dialog works on a copy, and Color receives the result only after the user has
        // accepted it.
        TColor color = Color;
        Changed = TDlgColors::Execute(color, false);
        if (Changed && FFilter) {
            Color = color;
            Set(FFilter, ColorToARGB(color));
            DoChanged();
        }
    };
    FLoaders.push_back([this, box, Get] { box->SetGPColor(Get(FFilter)); });
    return box;
}

// Does nothing for nullptr or for a button that is already up. Otherwise raising it runs the
// OnBtnUp handler from AddColor, which may write the box's colour to the effect.
void TFraBFEffekt::ReleasePicker(TImgSpeedBtn* Button)
{
    if (Button && Button->Down())
        Button->SetDown(false);
}

// Attaches an effect and shows its values, or detaches the current one with nullptr. After
// detaching, the controls keep their last contents, but their handlers find no FFilter and write
// nothing. The frame stores only the pointer and does not free the effect, so it has to be
// detached or replaced before the effect is destroyed.
void TFraBFEffekt::SetValues(TBildFilterBasis* Filter)
{
    FUpdate = true;
    // Clears the flag on every way out, including the early return and an exception from a loader.
    // If it stayed set, the controls would go on ignoring the user's input.
    const auto done = qScopeGuard([this] { FUpdate = false; });
    FFilter = Filter;
    if (!FFilter)
        return;
    for (const auto& load : FLoaders)
        load();
    // Comes after all loaders, because most rules read a control and would otherwise judge the
    // previous effect's state.
    ApplyRules();
}

void TFraBFEffekt::ApplyRules()
{
    for (const auto& rule : FRules)
        rule();
}

// The rules run first, so the host finds dependent panels already enabled or disabled to match the
// change. FUpdate is not tested here; handlers that can fire during a load have to test it before
// calling.
void TFraBFEffekt::DoChanged()
{
    ApplyRules();
    if (OnChanged)
        OnChanged(this);
}
