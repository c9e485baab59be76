/*
 * Builds and runs four property frames for one TFeldNWKTonne: the barrels themselves, their
 * contents, the additional texts and the outer frame. Each constructor creates the controls with
 * handlers that write straight into FFeld, and SetInfos then stores the field and loads its values
 * into the controls inside Showing. SetInfos must get a valid field, because the loading code and
 * the Update and Show methods dereference FFeld without a test. Lengths are stored in tenths of
 * the unit shown, so loading divides by 10 and the edit handlers multiply by 10, while font sizes
 * pass unscaled. Three of the frames override DoChanged to reset the field's paths before the base
 * class handles the change; the contents frame does not.
 */
#include "ui/properties/nutrition/NWKTonFrames.h"

#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/frames/RahmenForm.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "fields/nutrition/NWKInfos.h"
#include "platform/gdiplus/FontFamilies.h"
#include "ui/properties/frames/FraRahmenLinien.h"
#include "fills/Fuellungen.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/FontNameBox.h"
#include "text/controls/FormatLabel.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraPolygon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Adds one row with a caption, a value label and a bold red warning. The value label is the return
// value and the warning comes back through Label, so the caller has to keep both for ZeigeXHoehe.
// Format holds a placeholder for the minimum, which the Show methods fill in later through Values.
// Parent owns the widgets.
QLabel* Warnung(QWidget* Parent, TFormatLabel*& Label, const QString& Format, QBoxLayout* Into)
{
    auto* row = new QHBoxLayout;
    Into->addLayout(row);
    row->addWidget(new QLabel(QStringLiteral("x-Höhe:"), Parent));
    auto* txt = new QLabel(Parent);
    txt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt->setAccessibleName(QStringLiteral("x-Höhe"));
    row->addWidget(txt);
    Label = new TFormatLabel(Parent);
    Label->SetFormat(Format);
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    Label->setPalette(p);
    QFont f = Label->font();
    f.setBold(true);
    Label->setFont(f);
    row->addWidget(Label, 1);
    return txt;
}

// The x-height of Font over the field's base font, shown with its warning below the minimum.
void ZeigeXHoehe(const TFontInfo* Font, const TFontInfo* Basis, QLabel* Text, TFormatLabel* Warnung)
{
    // The temporary font combines the part's own settings with the base font. Measuring Font alone
    // would miss what it takes over from the field, so a change to either of the two can alter the
    // result.
    const TFontInfo wirksam(Font, Basis);
    const float x = wirksam.xHeight();
    Text->setText(NWKXHoeheText(x));
    // The small tolerance keeps rounding in the float measurement from raising the warning at the
    // limit. With a minimum of 1.2, a measured 1.19995 counts as 1.20005 and stays quiet, while
    // 1.1998 counts as 1.1999 and shows the warning.
    Warnung->setVisible(NWKInfos().MinXHoehe() > x + 1e-4f);
}

} // namespace

// ================================================================ barrels

TFraNWKTonnen::TFraNWKTonnen(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    CBDarstArt = List(this, l, QStringLiteral("Anzeige:"),
                      {{QStringLiteral("Nur Energie pro 100 g"), tdaEnergie100},
                       {QStringLiteral("Nur Energie pro Portion"), tdaEnergiePort},
                       {QStringLiteral("Nur Energie pro 100 g + Portion übereinander"), tdaEnergieVert},
                       {QStringLiteral("Nur Energie pro 100 g + %-Wert nebeneinander"), tdaEnergieHorz},
                       {QStringLiteral("Nur Energie in 2 Tönnchen: 100 g + Portion"), tdaEnergie2},
                       {QStringLiteral("5 Tönnchen (Big 5)"), tdaGruppe5},
                       {QStringLiteral("1 + 5 Tönnchen (Energie/100 g + Big 5/Portion)"), tdaGruppe6}},
                      [this](intptr_t V) {
                          // The item data are the enum values themselves, so the order of the list
                          // entries is free. The field must be written before UpdateDarstArt,
                          // which reads the mode from there and not from the list.
                          FFeld->TonDarstArt = TTonDarstArt(V);
                          UpdateDarstArt();
                      });
    auto* sep = new QLabel(QStringLiteral("Tönnchen:"), this);
    QFont bold = sep->font();
    bold.setBold(true);
    sep->setFont(bold);
    l->addWidget(sep);
    QVBoxLayout* al = nullptr;
    PnAbstand = Panel(this, l, al);
    // The control shows a tenth of the stored number: an entry of 2.5 is stored as 25, and
    // SetInfos divides by 10 to show 2.5 again. The other length fields in these frames follow the
    // same rule.
    FITonAbstand = Mm(PnAbstand, al, QStringLiteral("Abstand:"), 0.0, 100.0, 1,
                      [this](double V) { FFeld->TonAbstand = float(V * 10); });
    PCAbstand = new QStackedWidget(PnAbstand);
    al->addWidget(PCAbstand);
    // An empty page for the modes that have no extra spacing option, so that the stack has a
    // neutral page to switch to.
    TSLeer = new QWidget(PCAbstand);
    TSGruppe5 = new QWidget(PCAbstand);
    TSGruppe6 = new QWidget(PCAbstand);
    for (QWidget* w : {TSLeer, TSGruppe5, TSGruppe6})
        PCAbstand->addWidget(w);
    auto* g5 = new QVBoxLayout(TSGruppe5);
    g5->setContentsMargins(0, 0, 0, 0);
    // The tick means per 100 g; the field stores whether the values are per portion.
    CBPortAngaben = Check(TSGruppe5, g5, QStringLiteral("Angaben beziehen sich auf 100 g"),
                          [this](bool On) { FFeld->PortAngaben = !On; });
    auto* g6 = new QVBoxLayout(TSGruppe6);
    g6->setContentsMargins(0, 0, 0, 0);
    FIZusAbstand = Mm(TSGruppe6, g6, QStringLiteral("Zusätzlicher Abstand:"), 0.0, 100.0, 1,
                      [this](double V) { FFeld->ZusAbstand = float(V * 10); });

    // The handler uses Form.PCRahmenform, which is created only further down, so it must not run
    // before the constructor has got past that point. A plain rectangle has no settings of its
    // own, and its page is therefore hidden together with the whole stack.
    auto* liste = List(this, l, QStringLiteral("Tönnchenform:"), NWKFormListe(NWKKissenOben()), [this](intptr_t Typ) {
        FFeld->TonForm->Form()->SetFormTyp(TFormTyp(Typ));
        Form.ShowFormPage(int32_t(Typ));
        Form.PCRahmenform->setVisible(Typ != ftRechteck);
    });
    Form.CBFormType = liste;
    Form.PCRahmenform = new QStackedWidget(this);
    l->addWidget(Form.PCRahmenform);
    Form.TSRechteck = new QWidget(Form.PCRahmenform);
    Form.TSRundungen = new QWidget(Form.PCRahmenform);
    Form.TSBuchtungen = new QWidget(Form.PCRahmenform);
    for (QWidget* w : {Form.TSRechteck, Form.TSRundungen, Form.TSBuchtungen})
        Form.PCRahmenform->addWidget(w);
    (new QVBoxLayout(Form.TSRundungen))->addWidget(Form.FraRundungen = new TFraRundungen(Form.TSRundungen));
    (new QVBoxLayout(Form.TSBuchtungen))->addWidget(Form.FraBuchtung = new TFraBuchtung(Form.TSBuchtungen));
    // SetInfos gives these two sub-frames pointers to the form's own rounding and indentation
    // data. Nothing has to be copied back here; the change only needs to be passed on.
    Form.FraRundungen->OnChange = [this](TObject*) { DoChanged(); };
    Form.FraBuchtung->OnChange = [this](TObject*) { DoChanged(); };

    CBRahmenlinie = Check(this, l, QStringLiteral("Rahmenlinie:"), [this](bool On) {
        FFeld->TonRahLinie = On;
        PnRahmenlinie->setEnabled(On);
    });
    QVBoxLayout* pl = nullptr;
    PnRahmenlinie = Panel(this, l, pl);
    FIRahmenLDicke = Mm(PnRahmenlinie, pl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                        [this](double V) { FFeld->TonForm->GetLinie(0)->SetLinienDicke(float(V * 10)); });
    CBRahmenLFarbe = Colour(PnRahmenlinie, pl, QStringLiteral("Farbe:"),
                            [this](ARGB C) { FFeld->TonForm->GetLinie(0)->SetLinienFarbe(C); });
    // The empty handler is only a placeholder, since OnClick is assigned below with a sequence
    // that can also take the tick back.
    CBHintergrund = Check(this, l, QStringLiteral("Füllung:"), [](bool) {});
    // The row receives a getter instead of a pointer, because no field is set while the
    // constructor runs and SetInfos may later switch to another one. It yields null as long as
    // there is no field.
    Fuellung = FillRow(this, l, [this] { return FFeld ? FFeld->TonFuellung.get() : nullptr; });
    CBHintergrund->OnClick = [this](TObject*) {
        // This handler is assigned directly to OnClick, so it tests for loading and for a missing
        // field itself and calls DoChanged itself at the end.
        if (FUpdating || !FFeld)
            return;
        const bool on = CBHintergrund->Checked();
        FFeld->TonFuellung->SetDoFill(on);
        Fuellung->Button->setEnabled(on);
        // Switching on a fill that has nothing to draw opens the fill selection at once through
        // Click. If that returns false, the fill flag, the button and the tick are all put back,
        // the tick inside Showing as in SetInfos. The short-circuit order matters: Click must run
        // only when the fill is switched on and still empty.
        if (on && FFeld->TonFuellung->NoFilling() && !Fuellung->Click()) {
            FFeld->TonFuellung->SetDoFill(false);
            Fuellung->Button->setEnabled(false);
            Showing([this] { CBHintergrund->SetChecked(false); });
        }
        Fuellung->Preview->update();
        DoChanged();
    };

    CBSchattenArt = List(this, l, QString(),
                         {{QStringLiteral("Kein Schatten oder sonstiger Effekt"), saKeine},
                          {QStringLiteral("Schatten"), saSchatten},
                          {QStringLiteral("Glüh-Effekt"), saGluehen},
                          {QStringLiteral("Farbverlauf zu Transparent "), saVerlauf}},
                         [this](intptr_t V) {
                             FFeld->TonSchatten->SetArt(TSchattenArt(V));
                             UpdateSchatten();
                         });
    // The list was created with an empty caption, so it needs an explicit name for screen readers.
    CBSchattenArt->setAccessibleName(QStringLiteral("Schatten der Tönnchen"));
    FIBreite = Mm(this, l, QStringLiteral("Breite:"), 0.2, 50.0, 0.1,
                  [this](double V) { FFeld->TonSchatten->SetBreite(float(V * 10)); });
    auto* gs = Gruppe(this, l, QStringLiteral("Schatten:"));
    GBSchatten = gs;
    auto* sl = new QHBoxLayout(gs);
    sl->setContentsMargins(8, 22, 8, 6);
    // The index of each entry is cast to TGPShadowDirection when its button is chosen, and
    // SetInfos uses the stored direction as an index into the buttons. Both arrays must therefore
    // stay in the order of that enum: 0 is bottom right, 1 bottom left, 2 top left and 3 top
    // right.
    const char* hints[] = {"Schatten unten-rechts", "Schatten unten-links", "Schatten oben-links", "Schatten oben-rechts"};
    const char* texte[] = {"↘", "↙", "↖", "↗"};
    for (int i = 0; i < 4; ++i) {
        BtnSchatten[i] = new QRadioButton(QString::fromUtf8(texte[i]), gs);
        BtnSchatten[i]->setToolTip(QString::fromUtf8(hints[i]));
        BtnSchatten[i]->setAccessibleName(QString::fromUtf8(hints[i]));
        sl->addWidget(BtnSchatten[i]);
        // Buttons with the same parent exclude each other in Qt, so one click emits toggled twice,
        // once for the button going off and once for the one going on. Only the second carries the
        // new direction. Changing from button 0 to button 2 thus stores 2 and reports a single
        // change.
        QObject::connect(BtnSchatten[i], &QRadioButton::toggled, this, [this, i](bool On) {
            if (!On || FUpdating || !FFeld)
                return;
            FFeld->TonSchatten->SetRichtung(TGPShadowDirection(i));
            DoChanged();
        });
    }
    auto* sv = new QVBoxLayout;
    sl->addLayout(sv);
    CBSchattenFarbe = Colour(gs, sv, QStringLiteral("Farbe:"), [this](ARGB C) { FFeld->TonSchatten->SetSchattenFarbe(C); });
    CBHarterSchatten = Check(gs, sv, QStringLiteral("Harter\nSchatten"), [this](bool On) { FFeld->TonSchatten->SetHarterSchatten(On); });
    auto* gg = Gruppe(this, l, QStringLiteral("Glüheffekt:"));
    GBGlueh = gg;
    CBGluehFarbe = Colour(gg, Inner(gg), QStringLiteral("Farbe:"), [this](ARGB C) { FFeld->TonSchatten->SetGluehFarbe(C); });
    auto* gv = Gruppe(this, l, QStringLiteral("Farbverlauf zu Transparent:"));
    GBVerlauf = gv;
    CBVerlaufFarbe = Colour(gv, Inner(gv), QStringLiteral("Farbe:"), [this](ARGB C) { FFeld->TonSchatten->SetVerlaufFarbe(C); });
    FITonBreite = Mm(this, l, QStringLiteral("Tönnchenbreite:"), 10.0, 100.0, 1,
                     [this](double V) { FFeld->TonBreite = float(V * 10); });
    FITonHoehe = Mm(this, l, QStringLiteral("Tönnchenhöhe:"), 10.0, 100.0, 1,
                    [this](double V) { FFeld->TonHoehe = float(V * 10); });
    CBSchattenFarbe->ApplyNewStyle(true);
    l->addStretch(1);
}

void TFraNWKTonnen::DoChanged()
{
    // There is no field before the first SetInfos. The paths are reset before the base class is
    // called, so whatever it sets off does not start from paths built with the old values.
    if (FFeld)
        FFeld->ResetPaths();
    TFraNWKBasis::DoChanged();
}

// Matches the spacing controls to the display mode stored in the field. The modes with a single
// barrel hide the whole panel, tdaEnergie2 shows only the common distance, and the two group modes
// add their own page. For tdaGruppe6, for example, the distance and the additional distance are
// visible, but not the tick for the portion values.
void TFraNWKTonnen::UpdateDarstArt()
{
    const TTonDarstArt a = FFeld->TonDarstArt;
    PnAbstand->setVisible(a == tdaEnergie2 || a == tdaGruppe5 || a == tdaGruppe6);
    PCAbstand->setVisible(a == tdaGruppe5 || a == tdaGruppe6);
    PCAbstand->setCurrentWidget(a == tdaGruppe5 ? TSGruppe5 : a == tdaGruppe6 ? TSGruppe6 : TSLeer);
}

// Shows only the group that belongs to the current effect. The width is shared by the three
// effects, so it stays visible and is merely disabled when there is none.
void TFraNWKTonnen::UpdateSchatten()
{
    const TSchattenArt a = FFeld->TonSchatten->Art();
    GBSchatten->setVisible(a == saSchatten);
    GBGlueh->setVisible(a == saGluehen);
    GBVerlauf->setVisible(a == saVerlauf);
    FIBreite->setEnabled(a != saKeine);
}

void TFraNWKTonnen::SetInfos(TFeldNWKTonne* Feld)
{
    FFeld = Feld;
    Showing([this] {
        CBDarstArt->SelectByData(FFeld->TonDarstArt);
        FITonAbstand->SetValue(FFeld->TonAbstand / 10);
        // The tick has the opposite sense to the stored flag, so it is inverted here just as in
        // the click handler; the two places must be changed together.
        CBPortAngaben->SetChecked(!FFeld->PortAngaben);
        FIZusAbstand->SetValue(FFeld->ZusAbstand / 10);
        TRahmenForm* form = FFeld->TonForm->Form();
        // The sub-frames get the addresses of data inside the field's form and keep working on
        // them, so SetInfos has to run again whenever another field is shown.
        Form.FraRundungen->SetInfos(&form->Rundungen(), true);
        Form.FraBuchtung->SetInfos(&form->Buchtungen(), true, true);
        Form.CBFormType->SelectByData(form->Form());
        Form.ShowFormPage(form->Form());
        Form.PCRahmenform->setVisible(form->Form() != ftRechteck);
        CBRahmenlinie->SetChecked(FFeld->TonRahLinie);
        PnRahmenlinie->setEnabled(FFeld->TonRahLinie);
        if (FFeld->TonForm->Count() > 0) {
            FIRahmenLDicke->SetValue(FFeld->TonForm->GetLinie(0)->Dicke() / 10);
            CBRahmenLFarbe->SetGPColor(FFeld->TonForm->GetLinie(0)->Farbe());
        }
        CBHintergrund->SetChecked(FFeld->TonFuellung->DoFill());
        Fuellung->Button->setEnabled(FFeld->TonFuellung->DoFill());
        Fuellung->Preview->update();
        const TFeldSchatten* s = FFeld->TonSchatten.get();
        CBSchattenArt->SelectByData(s->Art());
        FIBreite->SetValue(s->Breite() / 10);
        // Stored directions above 3 are limited to the last button, so that they do not index past
        // the array of four: a value of 7 selects button 3.
        BtnSchatten[std::min<int>(s->Richtung(), 3)]->setChecked(true);
        CBSchattenFarbe->SetGPColor(s->SchattenFarbe());
        CBHarterSchatten->SetChecked(s->HarterSchatten());
        CBGluehFarbe->SetGPColor(s->GluehFarbe());
        CBVerlaufFarbe->SetGPColor(s->VerlaufFarbe());
        FITonBreite->SetValue(FFeld->TonBreite / 10);
        FITonHoehe->SetValue(FFeld->TonHoehe / 10);
        // Visibility and enabling are derived from the field explicitly at the end, since the
        // handlers that normally do this are meant for edits by the user and not for loading.
        UpdateDarstArt();
        UpdateSchatten();
    });
}

// ================================================================ contents

void TFraNWKTonInhalte::BaueSchrift(TSchriftTeil& Teil, QWidget* Parent, QBoxLayout* Into, const QString& Name,
                                    std::function<TFontInfo*()> Font)
{
    // Builds the style, size and colour controls for one font, each with a tick that decides
    // whether the part uses its own value. Font is a function and not a pointer, because it is
    // called anew on each edit and so finds the font of the field shown at that moment.
    auto* g = new QGridLayout;
    Into->addLayout(g);
    // SetInfos goes through this list to load the parts. It holds the address of Teil, and the
    // handlers below capture Teil by reference, so the part must live as long as the frame.
    FSchriften.push_back({&Teil, Font});
    // Shared by the style and size handlers, since both can change the x-height. The colour
    // handlers leave it out because colour has no influence on it.
    auto xHoehe = [this, &Teil, Font] { ShowXHoehe(Teil, Font()); };
    Teil.CBStyle = Check(Parent, nullptr, QStringLiteral("Schnitt:"), [&Teil, Font, xHoehe](bool On) {
        Font()->SetUseStyle(On);
        Teil.CoBStyle->setEnabled(On);
        xHoehe();
    });
    Teil.CoBStyle = List(Parent, nullptr, QStringLiteral("Schnitt ") + Name, {}, [&Teil, Font, xHoehe](intptr_t) {
        Font()->SetStyle(GewaehlterStyle(Teil.CoBStyle));
        xHoehe();
    });
    Teil.CBGroesse = Check(Parent, nullptr, QStringLiteral("Größe:"), [&Teil, Font, xHoehe](bool On) {
        Font()->SetUseSize(On);
        Teil.FIGroesse->setEnabled(On);
        xHoehe();
    });
    // The number field is created into a box layout, so it gets a small one of its own that can
    // then be placed in the grid cell beside its tick.
    auto* gl = new QVBoxLayout;
    Teil.FIGroesse = Mm(Parent, gl, QString(), 4.0, 72.0, 1,
                        [Font, xHoehe](double V) {
                            // Sizes are points and are stored as entered, without the factor of 10
                            // used for lengths.
                            Font()->SetSize(float(V));
                            xHoehe();
                        },
                        QStringLiteral("pt"));
    Teil.FIGroesse->setAccessibleName(QStringLiteral("Größe ") + Name);
    Teil.CBFarbe = Check(Parent, nullptr, QStringLiteral("Farbe:"), [&Teil, Font](bool On) {
        Font()->SetUseColor(On);
        Teil.CoBFarbe->SetEnabled(On);
    });
    Teil.CoBFarbe = Colour(Parent, nullptr, QStringLiteral("Farbe ") + Name, [Font](ARGB C) { Font()->SetColor(C); });
    g->addWidget(Teil.CBStyle, 0, 0);
    g->addWidget(Teil.CoBStyle, 0, 1);
    g->addWidget(Teil.CBGroesse, 1, 0);
    g->addLayout(gl, 1, 1);
    g->addWidget(Teil.CBFarbe, 2, 0);
    g->addWidget(Teil.CoBFarbe, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    Teil.TxtXHoehe = Warnung(Parent, Teil.FLbXHoehe, QStringLiteral("(mind. %.1f mm!)"), Into);
}

TFraNWKTonInhalte::TFraNWKTonInhalte(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    auto* bez = Gruppe(this, l, QStringLiteral("Bezeichnungen:"));
    BaueSchrift(Bez, bez, Inner(bez), QStringLiteral("der Bezeichnungen"), [this] { return FFeld->BezFont.get(); });
    auto* wert = Gruppe(this, l, QStringLiteral("Mengenangaben:"));
    auto* wl = Inner(wert);
    BaueSchrift(Wert, wert, wl, QStringLiteral("der Mengenangaben"), [this] { return FFeld->WertFont.get(); });
    CBWertInProzBer = Check(wert, wl, QStringLiteral("Im gleichen Bereich wie die Prozentangaben"),
                            [this](bool On) { FFeld->WertInProzBer = On; });
    auto* proz = Gruppe(this, l, QStringLiteral("Bereich mit Prozentangaben:"));
    auto* pl = Inner(proz);
    BaueSchrift(Proz, proz, pl, QStringLiteral("der Prozentangaben"), [this] { return FFeld->ProzFont.get(); });
    IIProzSterne = Int(proz, pl, QStringLiteral("Prozentangabe mit Sternchen:"), 0, 4,
                       [this](int32_t V) { FFeld->ProzSterne = V; });
    CBProzForm = List(proz, pl, QStringLiteral("Bereichsform:"),
                      {{QStringLiteral("Der Bereich wird nicht weiter hervorgehoben"), tpfKeine},
                       {QStringLiteral("Angepasst (Form wird durch die Tönnchenform bestimmt)"), tpfAngepasst},
                       {QStringLiteral("Rechteck"), tpfRechteck},
                       {QStringLiteral("Abgerundetes Rechteck"), tpfAbgerundet},
                       {QStringLiteral("Abgeflachtes Rechteck (Achteck)"), tpfAchteck},
                       {QStringLiteral("Kreis"), tpfKreis},
                       {QStringLiteral("Ellipse"), tpfEllipse},
                       {QStringLiteral("Oval"), tpfOval},
                       {QStringLiteral("Tonnenform / Zylinder (2D)"), tpfTonne},
                       {QStringLiteral("Linsenform"), tpfLinse},
                       {QStringLiteral("Unteres Drittel des Tönnchens"), tpfBereich}},
                      [this](intptr_t V) {
                          // UpdateProzForm reads the shape back from the field, so it has to be
                          // stored first.
                          FFeld->ProzForm = TTonProzForm(V);
                          UpdateProzForm();
                      });
    QVBoxLayout* gl = nullptr;
    PnFormGroesse = Panel(proz, pl, gl);
    FIProzFormBreite = Mm(PnFormGroesse, gl, QStringLiteral("Formbreite:"), 10.0, 50.0, 1,
                          [this](double V) { FFeld->ProzFormBreite = float(V * 10); });
    // Fetches the caption label of the width field just created, so that UpdateProzForm can rename
    // it. This relies on that row being the last item of gl, on it being a QHBoxLayout and on the
    // label being its first item. Anything added to gl between the two statements would make the
    // unchecked cast hit the wrong item.
    LbFormBreite = qobject_cast<QLabel*>(
        static_cast<QHBoxLayout*>(gl->itemAt(gl->count() - 1)->layout())->itemAt(0)->widget());
    QVBoxLayout* hl = nullptr;
    // The height has a panel of its own inside the size panel, so that it can disappear for a
    // circle while the width remains.
    PnFormHoehe = Panel(PnFormGroesse, gl, hl);
    FIProzFormHoehe = Mm(PnFormHoehe, hl, QStringLiteral("Formhöhe:"), 10.0, 50.0, 1,
                         [this](double V) { FFeld->ProzFormHoehe = float(V * 10); });
    QVBoxLayout* ll = nullptr;
    PnFormLage = Panel(proz, pl, ll);
    FIProzFormLage = Mm(PnFormLage, ll, QStringLiteral("Relative Lage: "), -10.0, 10.0, 1,
                        [this](double V) { FFeld->ProzFormLage = float(V * 10); });
    ll->addWidget(new QLabel(QStringLiteral("bezogen auf den unteren Rand\ndes Tönnchens"), PnFormLage));
    QVBoxLayout* stl = nullptr;
    PnFormSteg = Panel(proz, pl, stl);
    FIProzFormSteg = Mm(PnFormSteg, stl, QStringLiteral("Stegbreite:"), 0.0, 5.0, 1,
                        [this](double V) { FFeld->ProzFormSteg = float(V * 10); });
    QVBoxLayout* lf = nullptr;
    PnLinieFuellung = Panel(proz, pl, lf);
    CBLinie = Check(PnLinieFuellung, lf, QStringLiteral("Formlinie:"), [this](bool On) { FFeld->ProzLinie = On; });
    FILiDicke = Mm(PnLinieFuellung, lf, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                   [this](double V) { FFeld->ProzLDicke = float(V * 10); });
    CBLiFarbe = Colour(PnLinieFuellung, lf, QStringLiteral("Farbe:"), [this](ARGB C) { FFeld->ProzLFarbe = C; });
    // Fuellung is assigned only after this call. The handler reads the member when it is clicked,
    // not when it is created, so the order does no harm as long as the constructor has finished.
    CBFuellung = Check(PnLinieFuellung, lf, QStringLiteral("Füllung:"), [this](bool On) {
        FFeld->ProzFuellung->SetDoFill(On);
        Fuellung->Button->setEnabled(On);
        Fuellung->Preview->setEnabled(On);
    });
    Fuellung = FillRow(PnLinieFuellung, lf, [this] { return FFeld ? FFeld->ProzFuellung.get() : nullptr; });
    l->addStretch(1);
}

// Enables the panels that matter for the chosen shape. The greater-than tests depend on the
// declared order of TTonProzForm: size and bar width need a value after tpfBereich, the position a
// value after tpfAngepasst. A value inserted in the enum or moved there changes the result,
// whereas the order in the list box has no effect.
void TFraNWKTonInhalte::UpdateProzForm()
{
    const TTonProzForm f = FFeld->ProzForm;
    PnFormGroesse->setEnabled(f > tpfBereich);
    PnFormLage->setEnabled(f > tpfAngepasst);
    PnFormSteg->setEnabled(f > tpfBereich);
    PnLinieFuellung->setEnabled(f != tpfKeine);
    // A circle has one dimension, so the width field doubles as its diameter setting under another
    // caption and the height is hidden. The accessible name follows the caption so that screen
    // readers announce the same meaning.
    LbFormBreite->setText(f == tpfKreis ? QStringLiteral("Kreisgröße:") : QStringLiteral("Formbreite:"));
    FIProzFormBreite->setAccessibleName(f == tpfKreis ? QStringLiteral("Kreisgröße") : QStringLiteral("Formbreite"));
    PnFormHoehe->setVisible(f != tpfKreis);
    CBLinie->setText(f == tpfBereich ? QStringLiteral("Trennlinie:") : QStringLiteral("Formlinie:"));
}

void TFraNWKTonInhalte::ShowXHoehe(TSchriftTeil& Teil, TFontInfo* Font)
{
    ZeigeXHoehe(Font, FFeld->FontInfo(), Teil.TxtXHoehe, Teil.FLbXHoehe);
}

// Loads one font part into its controls. The enabled states are set from the same flags as the
// ticks, so a value that is not used remains visible but cannot be edited.
void TFraNWKTonInhalte::ShowSchrift(TSchriftTeil& Teil, TFontInfo* Font)
{
    Teil.FLbXHoehe->Values({double(NWKInfos().MinXHoehe())});
    // The part has no family choice of its own, so the styles come from the family of the field's
    // base font. The list must be filled before SetStyles can select an entry in it.
    FillFontStyleList(FFeld->FontInfo()->Name(), Teil.CoBStyle->Items());
    TFontInfo::SetStyles(Teil.CoBStyle, Font->Style());
    Teil.FIGroesse->SetValue(Font->Size());
    Teil.CoBFarbe->SetGPColor(Font->Color());
    Teil.CBStyle->SetChecked(Font->UseStyle());
    Teil.CBGroesse->SetChecked(Font->UseSize());
    Teil.CBFarbe->SetChecked(Font->UseColor());
    Teil.CoBStyle->setEnabled(Font->UseStyle());
    Teil.FIGroesse->setEnabled(Font->UseSize());
    Teil.CoBFarbe->SetEnabled(Font->UseColor());
}

void TFraNWKTonInhalte::SetInfos(TFeldNWKTonne* Feld)
{
    FFeld = Feld;
    Showing([this] {
        for (auto& [teil, font] : FSchriften)
            ShowSchrift(*teil, font());
        CBWertInProzBer->SetChecked(FFeld->WertInProzBer);
        CBWertInProzBer->setEnabled(FFeld->ProzForm > tpfBereich);
        IIProzSterne->SetValue(FFeld->ProzSterne);
        CBProzForm->SelectByData(FFeld->ProzForm);
        FIProzFormBreite->SetValue(FFeld->ProzFormBreite / 10);
        FIProzFormHoehe->SetValue(FFeld->ProzFormHoehe / 10);
        FIProzFormLage->SetValue(FFeld->ProzFormLage / 10);
        FIProzFormSteg->SetValue(FFeld->ProzFormSteg / 10);
        CBLinie->SetChecked(FFeld->ProzLinie);
        FILiDicke->SetValue(FFeld->ProzLDicke / 10);
        CBLiFarbe->SetGPColor(FFeld->ProzLFarbe);
        CBFuellung->SetChecked(FFeld->ProzFuellung->DoFill());
        Fuellung->Button->setEnabled(FFeld->ProzFuellung->DoFill());
        Fuellung->Preview->update();
        UpdateProzForm();
        for (auto& [teil, font] : FSchriften)
            ShowXHoehe(*teil, font());
    });
}

// ================================================================ additional texts

void TFraNWKZusTexte::BaueText(TTextTeil& Teil, QWidget* Parent, QVBoxLayout* Into, const QString& Name,
                               std::function<QString&()> Text, bool MitSternen)
{
    Teil.PEText = new TPromptEdit(Parent);
    Teil.PEText->SetPrompt(QStringLiteral("Wenn leer, dann wird ein Standardtext angezeigt."));
    Teil.PEText->setAccessibleName(Name);
    Into->addWidget(Teil.PEText);
    // Text returns a reference into the current field, so the assignment changes the field
    // directly. The options in PnText can be used only while the entry is empty, that is, while
    // the standard text is shown; typing the first character disables them and deleting the last
    // one enables them again.
    QObject::connect(Teil.PEText, &QLineEdit::textChanged, this, [this, &Teil, Text](const QString& S) {
        if (FUpdating || !FFeld)
            return;
        Text() = S;
        if (Teil.PnText)
            Teil.PnText->setEnabled(S.isEmpty());
        DoChanged();
    });
    auto* gb = new TKalGroupBox(Parent);
    gb->SetCaption(QStringLiteral("Schrift:"));
    Into->addWidget(gb);
    auto* gl = Inner(gb);
    auto* g = new QGridLayout;
    gl->addLayout(g);
    // The handlers keep a copy of this function, so Teil.Font must be assigned before BaueText is
    // called. Setting it afterwards would leave them with an empty function that throws when
    // called.
    auto font = Teil.Font;
    Teil.CBSArt = Check(gb, nullptr, QStringLiteral("Art:"), [this, &Teil, font](bool On) {
        font()->SetUseName(On);
        Teil.CoBSArt->setEnabled(On);
        ShowXHoehe(Teil);
    });
    Teil.CoBSArt = List(gb, nullptr, QStringLiteral("Schriftart ") + Name, {}, [this, &Teil, font](intptr_t) {
        // The style box is passed along because the available styles depend on the family. The
        // x-height is measured afterwards, as it differs between families too.
        font()->ChangeFont(Teil.CoBSArt->Text(), Teil.CoBSStyle);
        ShowXHoehe(Teil);
    });
    Teil.CoBSArt->Items()->Assign(TrueTypeFontList());
    Teil.CoBSArt->setEnabled(false);
    Teil.CBSStyle = Check(gb, nullptr, QStringLiteral("Schnitt:"), [this, &Teil, font](bool On) {
        font()->SetUseStyle(On);
        Teil.CoBSStyle->setEnabled(On);
        ShowXHoehe(Teil);
    });
    Teil.CoBSStyle = List(gb, nullptr, QStringLiteral("Schnitt ") + Name, {}, [this, &Teil, font](intptr_t) {
        font()->GetStyles(Teil.CoBSStyle);
        ShowXHoehe(Teil);
    });
    Teil.CBSFarbe = Check(gb, nullptr, QStringLiteral("Farbe:"), [&Teil, font](bool On) {
        font()->SetUseColor(On);
        Teil.CoBSFarbe->SetEnabled(On);
    });
    Teil.CoBSFarbe = Colour(gb, nullptr, QStringLiteral("Farbe ") + Name, [font](ARGB C) { font()->SetColor(C); });
    Teil.CBSGroesse = Check(gb, nullptr, QStringLiteral("Größe:"), [this, &Teil, font](bool On) {
        font()->SetUseSize(On);
        Teil.FISGroesse->setEnabled(On);
        ShowXHoehe(Teil);
    });
    auto* sl = new QVBoxLayout;
    Teil.FISGroesse = Mm(gb, sl, QString(), 4.0, 72.0, 1,
                         [this, &Teil, font](double V) {
                             font()->SetSize(float(V));
                             ShowXHoehe(Teil);
                         },
                         QStringLiteral("pt"));
    Teil.FISGroesse->setAccessibleName(QStringLiteral("Größe ") + Name);
    g->addWidget(Teil.CBSArt, 0, 0);
    g->addWidget(Teil.CoBSArt, 0, 1);
    g->addWidget(Teil.CBSStyle, 1, 0);
    g->addWidget(Teil.CoBSStyle, 1, 1);
    g->addWidget(Teil.CBSFarbe, 2, 0);
    g->addWidget(Teil.CoBSFarbe, 2, 1, Qt::AlignLeft);
    g->addWidget(Teil.CBSGroesse, 3, 0);
    g->addLayout(sl, 3, 1);
    g->setColumnStretch(1, 1);
    Teil.TxtXHoehe = Warnung(gb, Teil.FLbXHoehe, QStringLiteral("... muss mind. %.1f mm betragen!"), gl);
    // Only texts with asterisks get this panel. For the others PnText stays null, which is why the
    // places that use it test it first.
    if (MitSternen) {
        QVBoxLayout* pl = nullptr;
        Teil.PnText = Panel(Parent, Into, pl);
        // The handlers stay empty here because the target members differ from text to text; the
        // constructor assigns them after BaueText has created the controls.
        Teil.IISterne = Int(Teil.PnText, pl, QStringLiteral("Sternchen:"), 0, 4, {});
        Teil.CBEinzeilig = Check(Teil.PnText, pl, QStringLiteral("Immer einzeilig"), {});
        Teil.CBGebogen = Check(Teil.PnText, pl, QStringLiteral("Gebogen"), {});
        Teil.CBGebogen->setVisible(false);
    }
}

TFraNWKZusTexte::TFraNWKZusTexte(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    // These getters must be set before the BaueText calls, which copy them. They are evaluated
    // only later, when FFeld is set.
    Port.Font = [this] { return FFeld->PortFont.get(); };
    RM.Font = [this] { return FFeld->RMFont.get(); };
    P100.Font = [this] { return FFeld->P100Font.get(); };
    auto* gp = Gruppe(this, l, QStringLiteral("\"Portions\"-Text:"));
    BaueText(Port, gp, Inner(gp), QStringLiteral("Portions-Text"), [this]() -> QString& { return FFeld->PortText; }, true);
    // Edit wraps the assignment and returns a callable, hence the extra pair of parentheses that
    // runs it at once.
    Port.IISterne->OnChangeValue = [this](TObject*) { Edit([this] { FFeld->PortSterne = Port.IISterne->Value(); })(); };
    Port.CBEinzeilig->OnClick = [this](TObject*) { Edit([this] { FFeld->PortEinzeilig = Port.CBEinzeilig->Checked(); })(); };
    Port.CBGebogen->OnClick = [this](TObject*) { Edit([this] { FFeld->PortGebogen = Port.CBGebogen->Checked(); })(); };
    CPRMText = CheckPanel(this, l, QStringLiteral("\"Referenzmenge\"-Text:"), [this](bool On) {
        FFeld->RMAnzeigen = On;
        // Switching the panel on must not open controls whose own tick is off, so their states are
        // taken from the font's flags again. If the font does not use its own size, for example,
        // the size field stays disabled.
        if (On)
            EnableFont(RM);
    });
    BaueText(RM, CPRMText, Inner(CPRMText), QStringLiteral("Referenzmengen-Text"),
             [this]() -> QString& { return FFeld->RMText; }, false);
    auto* ge = Gruppe(this, l, QStringLiteral("\"Energie\"-Text:"));
    auto* el = Inner(ge);
    CBP100Lage = List(ge, el, QStringLiteral("Position:"),
                      {{QStringLiteral("Nur unter der \"Energie\"-Tonne"), pglUnterET},
                       {QStringLiteral("Unter allen Tönnchen"), pglUnterAT},
                       {QStringLiteral("Über den Tönnchen"), pglOben}},
                      [this](intptr_t V) { FFeld->P100Lage = TP100Lage(V); });
    BaueText(P100, ge, el, QStringLiteral("Energie-Text"), [this]() -> QString& { return FFeld->P100Text; }, true);
    P100.IISterne->OnChangeValue = [this](TObject*) { Edit([this] { FFeld->P100Sterne = P100.IISterne->Value(); })(); };
    P100.CBEinzeilig->OnClick = [this](TObject*) {
        Edit([this] { FFeld->P100Einzeilig = P100.CBEinzeilig->Checked(); })();
    };
    P100.CBGebogen->OnClick = [this](TObject*) { Edit([this] { FFeld->P100Gebogen = P100.CBGebogen->Checked(); })(); };
    l->addStretch(1);
}

void TFraNWKZusTexte::DoChanged()
{
    if (FFeld)
        FFeld->ResetPaths();
    TFraNWKBasis::DoChanged();
}

// Reads the flags from the font and not from the tick boxes, so it gives the right result even if
// the boxes have not been loaded yet.
void TFraNWKZusTexte::EnableFont(TTextTeil& Teil)
{
    const TFontInfo* f = Teil.Font();
    Teil.CoBSArt->setEnabled(f->UseName());
    Teil.CoBSStyle->setEnabled(f->UseStyle());
    Teil.CoBSFarbe->SetEnabled(f->UseColor());
    Teil.FISGroesse->setEnabled(f->UseSize());
}

void TFraNWKZusTexte::ShowXHoehe(TTextTeil& Teil)
{
    ZeigeXHoehe(Teil.Font(), FFeld->FontInfo(), Teil.TxtXHoehe, Teil.FLbXHoehe);
}

// Loads one text and its font. The order matters: the family comes before its style list, the list
// before the selected style, and EnableFont after the values and ticks are in place.
void TFraNWKZusTexte::ShowText(TTextTeil& Teil, const QString& Text)
{
    const TFontInfo* f = Teil.Font();
    Teil.FLbXHoehe->Values({double(NWKInfos().MinXHoehe())});
    Teil.PEText->setText(Text);
    ShowFontName(Teil.CoBSArt, f->Name());
    // A font not installed offers the styles of the family drawn in its place.
    FillFontStyleNames(DrawnFamilyName(f->Name()), Teil.CoBSStyle->Items());
    TFontInfo::SetStyles(Teil.CoBSStyle, f->Style());
    Teil.CoBSFarbe->SetGPColor(f->Color());
    Teil.FISGroesse->SetValue(f->Size());
    Teil.CBSArt->SetChecked(f->UseName());
    Teil.CBSStyle->SetChecked(f->UseStyle());
    Teil.CBSFarbe->SetChecked(f->UseColor());
    Teil.CBSGroesse->SetChecked(f->UseSize());
    EnableFont(Teil);
    // The textChanged handler returns early during loading, so the option panel has to be set here
    // as well, by the same rule that only an empty text leaves it enabled.
    if (Teil.PnText)
        Teil.PnText->setEnabled(Text.isEmpty());
}

void TFraNWKZusTexte::SetInfos(TFeldNWKTonne* Feld)
{
    FFeld = Feld;
    Showing([this] {
        ShowText(Port, FFeld->PortText);
        Port.CBEinzeilig->SetChecked(FFeld->PortEinzeilig);
        Port.IISterne->SetValue(FFeld->PortSterne);
        Port.CBGebogen->SetChecked(FFeld->PortGebogen);
        // The panel is ticked before ShowText loads its content, so the states that EnableFont
        // gives the font controls there are the last to be applied.
        CPRMText->SetChecked(FFeld->RMAnzeigen);
        ShowText(RM, FFeld->RMText);
        CBP100Lage->SelectByData(FFeld->P100Lage);
        ShowText(P100, FFeld->P100Text);
        P100.CBEinzeilig->SetChecked(FFeld->P100Einzeilig);
        P100.IISterne->SetValue(FFeld->P100Sterne);
        P100.CBGebogen->SetChecked(FFeld->P100Gebogen);
        for (TTextTeil* t : {&Port, &RM, &P100})
            ShowXHoehe(*t);
    });
}

// ================================================================ outer frame

TFraNWKTonAussen::TFraNWKTonAussen(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    CPTonRahmenZeigen = CheckPanel(this, l, QStringLiteral("Äußerer Rahmen der Tönnchen:"),
                                   [this](bool On) { FFeld->TonRahmenZeigen = On; });
    FraRahmenLinien = RahmenLinien(CPTonRahmenZeigen, Inner(CPTonRahmenZeigen));
}

void TFraNWKTonAussen::DoChanged()
{
    // Tested because a change can be reported before a field has been set; the reset comes before
    // the base call, as in the barrels frame.
    if (FFeld)
        FFeld->ResetPaths();
    TFraNWKBasis::DoChanged();
}

void TFraNWKTonAussen::SetInfos(TFeldNWKTonne* Feld)
{
    FFeld = Feld;
    Showing([this] {
        CPTonRahmenZeigen->SetChecked(FFeld->TonRahmenZeigen);
        // The handler is passed on before the values are loaded, so that it is already in place if
        // loading them reports a range error.
        FraRahmenLinien->AssignRangeErrorHandler(OnRangeError());
        // The line frame receives a plain pointer to the frame owned by the field and edits it in
        // place, so the field must outlive its display here.
        FraRahmenLinien->SetInfos(FFeld->TonRahmen.get());
    });
}
