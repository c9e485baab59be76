/*
 * Edits the shadow and effect settings of a field in place. SetInfos binds a settings object and
 * copies its values into the controls; from then on each control's handler writes its one value
 * straight back and calls Report, which passes the change to the host through OnChange. FChanging
 * and FInfo guard every writing handler, so filling the controls or having nothing bound neither
 * alters settings nor reports. EnableGroups derives from the current kind which groups can be
 * used, and so has to run after the kind or the bound object changes.
 */
#include "ui/properties/frames/FraSchatten.h"

#include "fields/graphic/FeldSchatten.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The colour boxes of the frame ask the colour dialog for a colour with its opacity.
void AskShadowColour(TKalColorBox* Box)
{
    // The dialog works on the copy c, and color is overwritten only when Execute returns true.
    // alpha is handed over directly, so the dialog can change the opacity along with the colour.
    Box->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
}

} // namespace

// The index of a button is also the direction it reports, so the order of Hints and Pfeile has to
// stay that of the enum: index 1 is the arrow down-left and arrives in OnClick as 1. The caller
// keeps the returned array to press the button of a stored direction later.
std::array<TImgSpeedBtn*, 4> ShadowDirectionButtons(QWidget* Parent, QBoxLayout* Layout,
                                                    const std::function<void(int32_t Richtung)>& OnClick)
{
    static constexpr const char* Hints[4] = {"Schatten unten-rechts", "Schatten unten-links", "Schatten oben-links",
                                             "Schatten oben-rechts"};
    static constexpr const char* Pfeile[4] = {"↘", "↙", "↖", "↗"};
    std::array<TImgSpeedBtn*, 4> knoepfe{};
    for (int32_t i = 0; i < 4; ++i) {
        auto* b = new TImgSpeedBtn(Parent);
        b->SetCaption(QString::fromUtf8(Pfeile[i]));
        // The shared group number makes the four buttons exclusive, so pressing one releases the
        // one pressed before.
        b->SetGroupIndex(1);
        b->setToolTip(QString::fromUtf8(Hints[i]));
        b->setAccessibleName(QString::fromUtf8(Hints[i]));
        b->setFixedSize(26, 26);
        // OnClick is captured by value, because the parameter is a reference that may be gone long
        // before the first click.
        b->OnClick = [OnClick, i](TObject*) { OnClick(i); };
        Layout->addWidget(b);
        knoepfe[size_t(i)] = b;
    }
    return knoepfe;
}

// Builds the controls first and assigns the handlers afterwards. EnableGroups comes last, since it
// reaches into all four group boxes and they must exist by then.
TFraSchatten::TFraSchatten(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 255);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto* art = new QHBoxLayout;
    LbArt = new QLabel(QStringLiteral("Art:"), this);
    art->addWidget(LbArt);
    CBSchattenArt = new TDataComboBox(this);
    CBSchattenArt->SetStyle(csDropDownList);
    // Each text gets the entry count before its own insertion as its data, which gives 0, 1, 2 and
    // 3. OnSelect casts that number to TSchattenArt, so a new or moved text has to keep step with
    // the enum.
    for (const char* text : {"Kein Schatten oder sonstiger Effekt", "Schatten", "Glüh-Effekt",
                             "Farbverlauf zu Transparent "})
        CBSchattenArt->AddData(QString::fromUtf8(text), CBSchattenArt->count());
    LbArt->setBuddy(CBSchattenArt);
    art->addWidget(CBSchattenArt, 1);
    haupt->addLayout(art);

    GBSchattenArt = new TKalGroupBox(this);
    auto* innen = new QVBoxLayout(GBSchattenArt);
    auto* breite = new QHBoxLayout;
    auto* lbBreite = new QLabel(QStringLiteral("Breite:"), GBSchattenArt);
    breite->addWidget(lbBreite);
    FIBreite = new TFloatInput(GBSchattenArt);
    // Limits and step are in millimetres, while the settings hold tenths: the range 0.2 to 50 is
    // stored as 2 to 500.
    FIBreite->SetMin(0.2);
    FIBreite->SetMax(50);
    FIBreite->SetPrecision(1);
    FIBreite->SetIncrement(0.1);
    lbBreite->setBuddy(FIBreite);
    breite->addWidget(FIBreite);
    breite->addWidget(new QLabel(QStringLiteral("mm"), GBSchattenArt));
    breite->addStretch(1);
    innen->addLayout(breite);

    GBSchatten = new TKalGroupBox(GBSchattenArt);
    GBSchatten->SetCaption(QStringLiteral("Schatten:"));
    auto* sg = new QGridLayout(GBSchatten);
    sg->addWidget(new QLabel(QStringLiteral("Richtung:"), GBSchatten), 0, 0);
    auto* richtungen = new QHBoxLayout;
    // The lambda takes the button index as the direction, which works because
    // ShadowDirectionButtons numbers its buttons in enum order.
    BtnRichtung = ShadowDirectionButtons(GBSchatten, richtungen, [this](int32_t richtung) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetRichtung(static_cast<TGPShadowDirection>(richtung));
        Report();
    });
    BtnSchattenUR = BtnRichtung[0];
    BtnSchattenUL = BtnRichtung[1];
    BtnSchattenOL = BtnRichtung[2];
    BtnSchattenOR = BtnRichtung[3];
    richtungen->addStretch(1);
    sg->addLayout(richtungen, 0, 1);
    auto* lbFarbe = new QLabel(QStringLiteral("Farbe:"), GBSchatten);
    sg->addWidget(lbFarbe, 1, 0);
    CBSchattenFarbe = new TKalColorBox(GBSchatten);
    CBSchattenFarbe->setMinimumSize(90, 30);
    CBSchattenFarbe->setAccessibleName(QStringLiteral("Schattenfarbe"));
    sg->addWidget(CBSchattenFarbe, 1, 1);
    CBHarterSchatten = new TMyCheckBox(GBSchatten);
    CBHarterSchatten->setText(QStringLiteral("Harter\nSchatten"));
    CBHarterSchatten->setAccessibleName(QStringLiteral("Harter Schatten"));
    sg->addWidget(CBHarterSchatten, 1, 2);
    innen->addWidget(GBSchatten);

    // Glow and fade have the same layout, a group with a single colour box. gb and box are
    // references to the members, so the call itself fills in GBGluehen, CBGluehFarbe and their
    // counterparts.
    const auto farbGruppe = [&](const QString& titel, TKalGroupBox*& gb, TKalColorBox*& box, const QString& name) {
        gb = new TKalGroupBox(GBSchattenArt);
        gb->SetCaption(titel);
        auto* l = new QHBoxLayout(gb);
        l->addWidget(new QLabel(QStringLiteral("Farbe:"), gb));
        box = new TKalColorBox(gb);
        box->setMinimumSize(90, 30);
        box->setAccessibleName(name);
        l->addWidget(box);
        l->addStretch(1);
        innen->addWidget(gb);
    };
    farbGruppe(QStringLiteral("Glüheffekt:"), GBGluehen, CBGluehFarbe, QStringLiteral("Farbe des Glüheffekts"));
    farbGruppe(QStringLiteral("Farbverlauf zu Transparent:"), GBVerlauf, CBVerlaufFarbe,
               QStringLiteral("Farbe des Farbverlaufs"));
    haupt->addWidget(GBSchattenArt);
    haupt->addStretch(1);

    for (TKalColorBox* box : {CBSchattenFarbe, CBGluehFarbe, CBVerlaufFarbe})
        AskShadowColour(box);
    CBSchattenArt->OnSelect = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetArt(static_cast<TSchattenArt>(CBSchattenArt->Data()));
        // The new kind must already be stored here, because EnableGroups reads it from FInfo and
        // not from the list.
        EnableGroups();
        Report();
    };
    FIBreite->OnChangeValue = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        // Converts millimetres to tenths: an input of 2.5 is stored as 25. SetInfos divides by 10
        // on the way back.
        FInfo->SetBreite(float(FIBreite->Value() * 10));
        Report();
    };
    FIBreite->OnRangeError = [this](TObject*, const QString& mn, const QString& mx, const QString&) {
        TExtDialog msg(this);
        msg.Title = QStringLiteral("Fehlerhafter Wert!");
        msg.DialogType = mtInformation;
        msg.Info = {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")};
        // The two parameters replace the two %s in order, lower limit first.
        msg.ExecuteParams({mn, mx});
    };
    CBSchattenFarbe->OnChanged = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetSchattenFarbe(CBSchattenFarbe->GetGPColor());
            Report();
        }
    };
    CBGluehFarbe->OnChanged = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetGluehFarbe(CBGluehFarbe->GetGPColor());
            Report();
        }
    };
    CBVerlaufFarbe->OnChanged = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetVerlaufFarbe(CBVerlaufFarbe->GetGPColor());
            Report();
        }
    };
    CBHarterSchatten->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetHarterSchatten(CBHarterSchatten->Checked());
            Report();
        }
    };
    // Nothing is bound yet, so this counts as no effect and switches the outer group off.
    EnableGroups();
}

// FInfo is a plain pointer and is not freed here; the settings belong to the caller and have to
// stay alive while they are bound.
TFraSchatten::~TFraSchatten() = default;

// Without bound settings the kind counts as saKeine. With saSchatten, for example, the outer group
// and GBSchatten are on, while GBGluehen and GBVerlauf are off.
void TFraSchatten::EnableGroups()
{
    const TSchattenArt art = FInfo ? FInfo->Art() : saKeine;
    GBSchattenArt->SetEnabled(art != saKeine);
    // The inner groups follow the kind; while the outer group is off its cascade holds them off.
    if (art != saKeine) {
        GBSchatten->SetEnabled(art == saSchatten);
        GBGluehen->SetEnabled(art == saGluehen);
        GBVerlauf->SetEnabled(art == saVerlauf);
    }
}

void TFraSchatten::Report()
{
    if (OnChange)
        OnChange(this);
}

// Passing null unbinds: the controls keep their last values, but the handlers do nothing until
// another object is bound.
void TFraSchatten::SetInfos(TFeldSchatten* Info)
{
    FChanging = true;
    // The guard clears the flag on every way out, including the early return for null. Without it
    // a leftover flag would mute all later edits.
    const auto ende = qScopeGuard([this] { FChanging = false; });
    FInfo = Info;
    if (!Info)
        return;
    CBSchattenArt->SetData(Info->Art());
    // Needs FInfo from above, and is called explicitly because the OnSelect handler returns early
    // while FChanging is set.
    EnableGroups();
    FIBreite->SetValue(double(Info->Breite()) / 10);
    CBSchattenFarbe->SetGPColor(Info->SchattenFarbe());
    // A stored direction above 3 would index past the four buttons, so it is shown as 0,
    // bottom-right. The setting itself stays as it is until a button is clicked.
    const int32_t richtung = Info->Richtung() <= 3 ? int32_t(Info->Richtung()) : 0;
    BtnRichtung[size_t(richtung)]->SetDown(true);
    CBHarterSchatten->SetChecked(Info->HarterSchatten());
    CBGluehFarbe->SetGPColor(Info->GluehFarbe());
    CBVerlaufFarbe->SetGPColor(Info->VerlaufFarbe());
}
