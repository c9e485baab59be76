/*
 * Builds the tabbed frame for a text's effects, outline, fill, background and dancing characters,
 * and edits the host's TSchriftInfo in place. The constructor first creates the pages and then
 * wires the controls, handing setters of TSchriftInfo to a few shared Wire helpers. SetInfos binds
 * an object and fills the controls from it while FChanging is set, so that the handlers wired here
 * do not take this filling for input. After that, a user's change runs through a handler into
 * FInfo, then where needed through an Apply method that switches the dependent panels, and at last
 * to the host through OnChange. Text still being typed is reported separately through
 * OnChangeInput.
 */
#include "ui/properties/frames/FraSchriftEffekte.h"

#include "fills/Fuellungen.h"
#include "fills/ui/FuellungDlg.h"
#include "platform/vcl/SwitchedOff.h"
#include "text/effects/SchriftInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/frames/EffektFarbListe.h"
#include "ui/properties/frames/FraSchatten.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

// The preview of the text fill; a double click opens the fill dialog.
class TEffektFuellVorschau : public QWidget {
public:
    // The preview keeps no fill of its own, only a pointer back to the frame, which it does not
    // own. As a child widget inside that frame it does not outlive it.
    TEffektFuellVorschau(QWidget* Parent, TFraSchriftEffekte* Frame) : QWidget(Parent), FFrame(Frame)
    {
        // Room for what it says when there is no fill.
        setMinimumSize(std::max(60, fontMetrics().horizontalAdvance(QStringLiteral("Keine Füllung")) + 8), 40);
        setAccessibleName(QStringLiteral("Vorschau der Füllung"));
        DimWhenSwitchedOff(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The fill is fetched anew at each paint, so after a change or a new SetInfos a plain
        // update() is enough. Before the first SetInfos, Info() gives null and a null fill is
        // passed on.
        TFillInfo::FillPaintBox(FFrame->Info() ? FFrame->Info()->Fuellung() : nullptr, p, rect());
    }
    // Takes the same way as the button. BtnFuellungClick checks for itself whether a fill may be
    // edited now, so no test is needed here.
    void mouseDoubleClickEvent(QMouseEvent*) override { FFrame->BtnFuellungClick(); }

private:
    TFraSchriftEffekte* FFrame;
};

namespace {

// Qt groups exclusive radio buttons by their parent widget. The choices of a page are therefore
// created directly on its tab sheet, even where they stand beside a panel; a radio placed inside a
// panel would drop out of its group.
TMyRadioButton* EffektRadio(QWidget* Parent, const QString& Caption)
{
    auto* r = new TMyRadioButton(Parent);
    r->setText(Caption);
    return r;
}

// One such panel holds the inputs that belong to a choice, so the Apply methods can switch them
// together. The bevel is taken off because the panel only groups and should not show as a box.
TKalPanel* EffektPanel(QWidget* Parent)
{
    auto* p = new TKalPanel(Parent);
    p->SetBevelOuter(bvNone);
    return p;
}

// The name is passed in because the colour boxes mostly stand in a row without a caption of their
// own; a screen reader would otherwise have nothing to tell them apart.
TKalColorBox* EffektFarbe(QWidget* Parent, const QString& Name)
{
    auto* box = new TKalColorBox(Parent);
    box->setMinimumSize(90, 30);
    box->setAccessibleName(Name);
    return box;
}

// A millimetre input 0.1 to 6.0 with one decimal.
TFloatInput* MmInput(QWidget* Parent, const QString& Name)
{
    // The limits are in millimetres as shown, not as stored: WireWidth multiplies by 10, so 0.1 to
    // 6.0 here becomes 1 to 60 in TSchriftInfo. Whoever changes the limits or the precision has to
    // keep that factor in mind.
    auto* fi = new TFloatInput(Parent);
    fi->SetMin(0.1);
    fi->SetMax(6.0);
    fi->SetIncrement(0.1);
    fi->SetPrecision(1);
    fi->setAccessibleName(Name);
    return fi;
}

// The upper limit is always 100, which is stored as 1.0. The lower one depends on the setting: 0
// where the setting may vanish, such as an overhang, 1 for sizes, and 5 for the bulge.
TIntInput* PercentInput(QWidget* Parent, int32_t Min, const QString& Name)
{
    auto* in = new TIntInput(Parent);
    in->SetMin(Min);
    in->SetMax(100);
    in->SetIncrement(1);
    in->setAccessibleName(Name);
    return in;
}

// "Stärke:" [input] "mm" [colour] in one row of Grid.
void StaerkeZeile(QGridLayout* Grid, int32_t Row, QWidget* Parent, const QString& Label, QWidget* Input,
                  const QString& Unit, QWidget* Farbe = nullptr)
{
    auto* lb = new QLabel(Label, Parent);
    // The buddy ties the caption to its input, for assistive tools and for a mnemonic if a caption
    // ever gets one.
    lb->setBuddy(Input);
    Grid->addWidget(lb, Row, 0);
    Grid->addWidget(Input, Row, 1);
    Grid->addWidget(new QLabel(Unit, Parent), Row, 2);
    if (Farbe)
        Grid->addWidget(Farbe, Row, 3);
}

// Rounds instead of cutting off, because most hundredths have no exact float. 0.29f times 100 is
// about 28.9999992; a plain cast would show 28 for an entered 29, and the value would shrink by
// one when it is stored again.
int32_t Percent(float Value) { return int32_t(std::lround(double(Value) * 100)); }

// A list of descriptions: the box is as wide as its longest entry, so each shows whole where it is
// chosen, and so is its drop-down.
void LangeListe(TDataComboBox* List)
{
    // Has to be called after the entries are added: sizeHintForColumn measures the rows that exist
    // at that moment, so on an empty list the drop-down would get no useful width.
    List->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    List->view()->setMinimumWidth(List->view()->sizeHintForColumn(0) + 8);
}

} // namespace

// Returns a reference to one function shared by all frames, so assigning to it replaces the fill
// dialog for the whole program. The default is created at the first call. An empty function is
// allowed: the button is then disabled and BtnFuellungClick returns at once.
std::function<bool(TFillInfo* Fill)>& TFraSchriftEffekte::FuellungDialog()
{
    // The text's fill belongs to no region of its own.
    static std::function<bool(TFillInfo*)> dialog = [](TFillInfo* Fill) { return TDlgFuellung::Execute(Fill, nullptr); };
    return dialog;
}

TFraSchriftEffekte::TFraSchriftEffekte(QWidget* Owner) : TCustomControlBase(Owner)
{
    // Holds until the page control reports a page change; from then on the number of the chosen
    // page replaces it.
    setProperty("HelpContext", 98);
    // The default colour question. The colour goes through a local copy and is written back only
    // after OK, so a cancelled dialog leaves the caller's colour as it was. The result ends up in
    // the changed flag of the colour box, see WireColor.
    AskColor = [](uint32_t& color, uint8_t& alpha) {
        TColor c = color;
        if (!TDlgColors::Execute(c, alpha))
            return false;
        color = c;
        return true;
    };
    // Must exist before the Wire calls further down, because WireWidth and WirePercent hand its
    // pointer to their range error handlers. All number inputs wired there share this one message.
    FMsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PCSchriftEffekte = new TMyPageControl(this);
    haupt->addWidget(PCSchriftEffekte);
    // Each sheet carries its help number as a property. The OnChange handler of the page control
    // reads it from there, so a new page made with this helper needs no further code for its help.
    const auto seite = [this](const QString& caption, int32_t help) {
        auto* s = new TMyTabSheet(PCSchriftEffekte);
        s->SetCaption(caption);
        s->setProperty("HelpContext", help);
        return s;
    };
    TSEffekte = seite(QStringLiteral("Effekte"), 45);
    TSUmriss = seite(QStringLiteral("Umrisslinien"), 56);
    TSFuellung = seite(QStringLiteral("Füllung"), 46);
    TSHintergrund = seite(QStringLiteral("Texthintergrund"), 55);
    TSTanzende = seite(QStringLiteral("Tanzende Zeichen"), 49);

    // ---- "Effekte"
    {
        auto* g = new QGridLayout(TSEffekte);
        RBOhneEffekt = EffektRadio(TSEffekte, QStringLiteral("Ohne"));
        RBSchatten = EffektRadio(TSEffekte, QStringLiteral("Schattiert:"));
        RBRelief = EffektRadio(TSEffekte, QStringLiteral("Relief:"));
        RBGravur = EffektRadio(TSEffekte, QStringLiteral("Gravur:"));
        RBExtruiert = EffektRadio(TSEffekte, QStringLiteral("Extrudiert:"));
        RBGluehen = EffektRadio(TSEffekte, QStringLiteral("Glühen:"));
        g->addWidget(RBOhneEffekt, 0, 0);
        g->addWidget(RBSchatten, 1, 0);
        PnSchatten = EffektPanel(TSEffekte);
        {
            auto* pg = new QGridLayout(PnSchatten);
            pg->setContentsMargins(0, 0, 0, 0);
            FISchatten = MmInput(PnSchatten, QStringLiteral("Stärke des Schattens"));
            CBSchatten = EffektFarbe(PnSchatten, QStringLiteral("Farbe des Schattens"));
            StaerkeZeile(pg, 0, PnSchatten, QStringLiteral("Stärke:"), FISchatten, QStringLiteral("mm"), CBSchatten);
        }
        g->addWidget(PnSchatten, 1, 1);
        g->addWidget(RBRelief, 2, 0);
        g->addWidget(RBGravur, 3, 0);
        PnRelief = EffektPanel(TSEffekte);
        {
            auto* pg = new QGridLayout(PnRelief);
            pg->setContentsMargins(0, 0, 0, 0);
            FIRelief = MmInput(PnRelief, QStringLiteral("Stärke des Reliefs"));
            StaerkeZeile(pg, 0, PnRelief, QStringLiteral("Stärke:"), FIRelief, QStringLiteral("mm"));
            CBReliefHell = EffektFarbe(PnRelief, QStringLiteral("\"Helle\" Farbe"));
            CBReliefDunkel = EffektFarbe(PnRelief, QStringLiteral("\"Dunkle\" Farbe"));
            pg->addWidget(new QLabel(QStringLiteral("\"Helle\" Farbe"), PnRelief), 1, 0);
            pg->addWidget(CBReliefHell, 1, 1, 1, 2);
            pg->addWidget(new QLabel(QStringLiteral("\"Dunkle\" Farbe"), PnRelief), 2, 0);
            pg->addWidget(CBReliefDunkel, 2, 1, 1, 2);
        }
        // Spans the rows of both "Relief" and "Gravur", since the two effects share one width and
        // one pair of colours. ApplyEffektEnabling switches the panel on for either of them.
        g->addWidget(PnRelief, 2, 1, 2, 1);
        g->addWidget(RBExtruiert, 4, 0);
        PnExtruiert = EffektPanel(TSEffekte);
        {
            auto* pg = new QGridLayout(PnExtruiert);
            pg->setContentsMargins(0, 0, 0, 0);
            FIExtruiert = MmInput(PnExtruiert, QStringLiteral("Stärke der Extrusion"));
            CBExtruiert = EffektFarbe(PnExtruiert, QStringLiteral("Farbe der Extrusion"));
            StaerkeZeile(pg, 0, PnExtruiert, QStringLiteral("Stärke:"), FIExtruiert, QStringLiteral("mm"), CBExtruiert);
        }
        g->addWidget(PnExtruiert, 4, 1);
        g->addWidget(RBGluehen, 5, 0);
        PnGluehen = EffektPanel(TSEffekte);
        {
            auto* pg = new QGridLayout(PnGluehen);
            pg->setContentsMargins(0, 0, 0, 0);
            FIGluehen = MmInput(PnGluehen, QStringLiteral("Stärke des Glühens"));
            CBGluehen = EffektFarbe(PnGluehen, QStringLiteral("Farbe des Glühens"));
            StaerkeZeile(pg, 0, PnGluehen, QStringLiteral("Stärke:"), FIGluehen, QStringLiteral("mm"), CBGluehen);
        }
        g->addWidget(PnGluehen, 5, 1);
        // The four panels' inputs in one column: their captions as wide as the relief's widest.
        int caption = 0;
        // The search finds the unit label "mm" as well, which does no harm because only the
        // largest width counts. The labels must already be in the panel, so this has to follow the
        // building of PnRelief.
        for (const QLabel* lb : PnRelief->findChildren<QLabel*>())
            caption = std::max(caption, lb->sizeHint().width());
        // The cast relies on each of these four panels having been given a QGridLayout above. A
        // panel with another kind of layout must not be added to this list.
        for (QWidget* pn : {PnSchatten, PnRelief, PnExtruiert, PnGluehen})
            static_cast<QGridLayout*>(pn->layout())->setColumnMinimumWidth(0, caption);
        GBEffekte = new TKalGroupBox(TSEffekte);
        GBEffekte->SetCaption(QStringLiteral("Weitere Angaben:"));
        {
            auto* eg = new QHBoxLayout(GBEffekte);
            eg->addWidget(new QLabel(QStringLiteral("Effekt-Richtung:"), GBEffekte));
            // The number handed to the callback is stored directly as a TGPShadowDirection, and
            // SetInfos uses the stored direction as an index into BtnRichtung. The order of the
            // buttons and the values of the enumeration therefore have to agree.
            BtnRichtung = ShadowDirectionButtons(GBEffekte, eg, [this](int32_t richtung) {
                if (FChanging || !FInfo)
                    return;
                FInfo->SetEffektRichtung(static_cast<TGPShadowDirection>(richtung));
                Changed();
            });
            CBHarterRand = new TMyCheckBox(GBEffekte);
            CBHarterRand->SetCaption(QStringLiteral("Harter Rand"));
            eg->addWidget(CBHarterRand);
            eg->addStretch(1);
        }
        g->addWidget(GBEffekte, 6, 0, 1, 2);
        g->setRowStretch(7, 1);
        g->setColumnStretch(1, 1);
    }

    // ---- "Umrisslinien"
    {
        auto* g = new QGridLayout(TSUmriss);
        RBOhneUmriss = EffektRadio(TSUmriss, QStringLiteral("Ohne"));
        RBEinfLinie = EffektRadio(TSUmriss, QStringLiteral("Einfarbige Linie"));
        RBDoppelLinie = EffektRadio(TSUmriss, QStringLiteral("Doppelte Linie"));
        RBGluehLinie = EffektRadio(TSUmriss, QStringLiteral("Glühende Linie"));
        RBMehrfLinie = EffektRadio(TSUmriss, QStringLiteral("Einfache Linie,  unterschiedliche Farben:"));
        auto* radios = new QVBoxLayout;
        for (TMyRadioButton* r : {RBOhneUmriss, RBEinfLinie, RBDoppelLinie, RBGluehLinie, RBMehrfLinie})
            radios->addWidget(r);
        CBAbgerundet = new TMyCheckBox(TSUmriss);
        CBAbgerundet->SetCaption(QStringLiteral("Linien werden abgerundet"));
        radios->addWidget(CBAbgerundet);
        radios->addStretch(1);
        // The radios span the four panel rows as one block because choices and panels do not pair
        // up: the panel of the outer line serves three choices, and "Ohne" has none.
        g->addLayout(radios, 0, 0, 4, 1);
        PnLinie1 = EffektPanel(TSUmriss);
        {
            auto* pg = new QGridLayout(PnLinie1);
            pg->setContentsMargins(0, 0, 0, 0);
            pg->addWidget(new QLabel(QStringLiteral("Äußere Linie:"), PnLinie1), 0, 0, 1, 4);
            FIBreiteUL1 = MmInput(PnLinie1, QStringLiteral("Stärke der äußeren Linie"));
            CBFarbeUl1 = EffektFarbe(PnLinie1, QStringLiteral("Farbe der äußeren Linie"));
            StaerkeZeile(pg, 1, PnLinie1, QStringLiteral("Stärke:"), FIBreiteUL1, QStringLiteral("mm"), CBFarbeUl1);
        }
        g->addWidget(PnLinie1, 0, 1);
        PnLinie2 = EffektPanel(TSUmriss);
        {
            auto* pg = new QGridLayout(PnLinie2);
            pg->setContentsMargins(0, 0, 0, 0);
            pg->addWidget(new QLabel(QStringLiteral("Innere Linie:"), PnLinie2), 0, 0, 1, 4);
            FIBreiteUL2 = MmInput(PnLinie2, QStringLiteral("Stärke der inneren Linie"));
            CBFarbeUL2 = EffektFarbe(PnLinie2, QStringLiteral("Farbe der inneren Linie"));
            StaerkeZeile(pg, 1, PnLinie2, QStringLiteral("Stärke:"), FIBreiteUL2, QStringLiteral("mm"), CBFarbeUL2);
        }
        g->addWidget(PnLinie2, 1, 1);
        PnGluehLinie = EffektPanel(TSUmriss);
        {
            auto* pg = new QGridLayout(PnGluehLinie);
            pg->setContentsMargins(0, 0, 0, 0);
            FIBreiteGL1 = MmInput(PnGluehLinie, QStringLiteral("Stärke der Linie"));
            CBFarbeGL1 = EffektFarbe(PnGluehLinie, QStringLiteral("Farbe der Linie"));
            FIBreiteGL2 = MmInput(PnGluehLinie, QStringLiteral("Stärke des Glüheffekts"));
            CBFarbeGL2 = EffektFarbe(PnGluehLinie, QStringLiteral("Farbe des Glüheffekts"));
            pg->addWidget(new QLabel(QStringLiteral("Linie:"), PnGluehLinie), 0, 0, 1, 4);
            StaerkeZeile(pg, 1, PnGluehLinie, QStringLiteral("Stärke:"), FIBreiteGL1, QStringLiteral("mm"), CBFarbeGL1);
            pg->addWidget(new QLabel(QStringLiteral("Glüheffekt:"), PnGluehLinie), 2, 0, 1, 4);
            StaerkeZeile(pg, 3, PnGluehLinie, QStringLiteral("Stärke:"), FIBreiteGL2, QStringLiteral("mm"), CBFarbeGL2);
        }
        g->addWidget(PnGluehLinie, 2, 1);
        PnMehrfLinie = EffektPanel(TSUmriss);
        {
            auto* pl = new QVBoxLayout(PnMehrfLinie);
            pl->setContentsMargins(0, 0, 0, 0);
            // The list receives the frame and not a TSchriftInfo, which does not exist yet at this
            // point. It is filled later, when SetInfos calls ShowList.
            MULColors = new TEffektFarbListe(this, PnMehrfLinie, true);
            pl->addWidget(MULColors);
        }
        g->addWidget(PnMehrfLinie, 3, 1);
        g->setColumnStretch(1, 1);
    }

    // ---- "Füllung"
    {
        auto* g = new QGridLayout(TSFuellung);
        RBMaske = EffektRadio(TSFuellung, QStringLiteral("Objekthintergrund"));
        RBHintergrund = EffektRadio(TSFuellung, QStringLiteral("Objektfüllung"));
        RBOhneFuellung = EffektRadio(TSFuellung, QStringLiteral("Ohne"));
        RBSchriftfarbe = EffektRadio(TSFuellung, QStringLiteral("Schriftfarbe"));
        RBFuellung = EffektRadio(TSFuellung, QStringLiteral("Füllung:"));
        RBMehrfarbig = EffektRadio(TSFuellung, QStringLiteral("Mehrfarbig:"));
        auto* radios = new QVBoxLayout;
        // These four choices have no settings of their own and so stand together at the top; the
        // other two follow, each beside its panel. All six still share the sheet as parent and
        // form one group.
        for (TMyRadioButton* r : {RBMaske, RBHintergrund, RBOhneFuellung, RBSchriftfarbe})
            radios->addWidget(r);
        g->addLayout(radios, 0, 0, 1, 2);
        g->addWidget(RBFuellung, 1, 0, Qt::AlignTop);
        PnTextFuelllung = EffektPanel(TSFuellung);
        {
            auto* pg = new QGridLayout(PnTextFuelllung);
            pg->setContentsMargins(0, 0, 0, 0);
            PBPreview = new TEffektFuellVorschau(PnTextFuelllung, this);
            pg->addWidget(PBPreview, 0, 0);
            BtnFuellung = new TImgButton(PnTextFuelllung);
            BtnFuellung->SetCaption(QStringLiteral("Füllung ..."));
            BtnFuellung->setAccessibleName(QStringLiteral("Füllung ..."));
            pg->addWidget(BtnFuellung, 0, 1);
            CBRotFuellung = new TDataComboBox(PnTextFuelllung);
            CBRotFuellung->SetStyle(csDropDownList);
            // Each entry carries its enumeration value as data, and both reading and selecting go
            // through that value. Entries can thus be reordered or reworded without touching the
            // stored setting, unlike the radio buttons, where the position counts.
            CBRotFuellung->AddData(QStringLiteral("Füllung nicht drehen"), trfKeine);
            CBRotFuellung->AddData(QStringLiteral("Füllung wie das Objekt drehen"), trfFeld);
            CBRotFuellung->AddData(QStringLiteral("Füllung wie den Text drehen"), trfText);
            CBRotFuellung->AddData(QStringLiteral("Jedes Zeichen einzeln füllen und drehen"), trfZeichen);
            CBRotFuellung->setAccessibleName(QStringLiteral("Drehung der Füllung"));
            LangeListe(CBRotFuellung);
            pg->addWidget(CBRotFuellung, 1, 0, 1, 2);
        }
        g->addWidget(PnTextFuelllung, 1, 1);
        g->addWidget(RBMehrfarbig, 2, 0, Qt::AlignTop);
        PnMehrfFuellung = EffektPanel(TSFuellung);
        {
            auto* pl = new QVBoxLayout(PnMehrfFuellung);
            pl->setContentsMargins(0, 0, 0, 0);
            MFFColors = new TEffektFarbListe(this, PnMehrfFuellung, false);
            pl->addWidget(MFFColors);
        }
        g->addWidget(PnMehrfFuellung, 2, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(3, 1);
    }

    // ---- "Texthintergrund"
    {
        auto* g = new QGridLayout(TSHintergrund);
        RBHGOhne = EffektRadio(TSHintergrund, QStringLiteral("Ohne"));
        RBHGGluehen = EffektRadio(TSHintergrund, QStringLiteral("Glühen:"));
        RBHGOversized = EffektRadio(TSHintergrund, QStringLiteral("Übergröße:"));
        RBHGPolygon = EffektRadio(TSHintergrund, QStringLiteral("Fläche:"));
        g->addWidget(new QLabel(QStringLiteral("(Alle Angaben relativ zur aktuellen Schriftgröße)"), TSHintergrund), 0,
                     0, 1, 2);
        g->addWidget(RBHGOhne, 1, 0);
        g->addWidget(RBHGGluehen, 2, 0);
        PnHGGluehen = EffektPanel(TSHintergrund);
        {
            auto* pg = new QGridLayout(PnHGGluehen);
            pg->setContentsMargins(0, 0, 0, 0);
            FIHGGluehen = PercentInput(PnHGGluehen, 1, QStringLiteral("Relative Stärke des Glühens"));
            CBHGGluehen = EffektFarbe(PnHGGluehen, QStringLiteral("Farbe des Glühens"));
            StaerkeZeile(pg, 0, PnHGGluehen, QStringLiteral("Rel. Stärke:"), FIHGGluehen, QStringLiteral("%"), CBHGGluehen);
        }
        g->addWidget(PnHGGluehen, 2, 1);
        g->addWidget(RBHGOversized, 3, 0);
        PnHGOversized = EffektPanel(TSHintergrund);
        {
            auto* pg = new QGridLayout(PnHGOversized);
            pg->setContentsMargins(0, 0, 0, 0);
            FIHGOversized = PercentInput(PnHGOversized, 1, QStringLiteral("Relative Stärke der Übergröße"));
            CBHGOversized = EffektFarbe(PnHGOversized, QStringLiteral("Farbe der Übergröße"));
            StaerkeZeile(pg, 0, PnHGOversized, QStringLiteral("Rel. Stärke:"), FIHGOversized, QStringLiteral("%"),
                         CBHGOversized);
        }
        g->addWidget(PnHGOversized, 3, 1);
        g->addWidget(RBHGPolygon, 4, 0, Qt::AlignTop);
        PnHGPolygon = EffektPanel(TSHintergrund);
        {
            auto* pg = new QGridLayout(PnHGPolygon);
            pg->setContentsMargins(0, 0, 0, 0);
            pg->addWidget(new QLabel(QStringLiteral("Form:"), PnHGPolygon), 0, 0);
            CBHGPolygonForm = new TDataComboBox(PnHGPolygon);
            CBHGPolygonForm->SetStyle(csDropDownList);
            CBHGPolygonForm->AddData(QStringLiteral("Normales Rechteck"), sfRectangle);
            CBHGPolygonForm->AddData(QStringLiteral("Abgerundetes Rechteck"), sfRoundRect);
            CBHGPolygonForm->AddData(QStringLiteral("Rechteck mit abgeflachten Ecken"), sfLeveled);
            CBHGPolygonForm->AddData(QStringLiteral("Sechseck mit spitzen Seiten"), sfHexagon);
            CBHGPolygonForm->AddData(QStringLiteral("Oval mit halbrunden Seiten"), sfRoundLabel);
            CBHGPolygonForm->AddData(QStringLiteral("Rechteck mit gewölbten Seiten"), sfRoundedSides);
            CBHGPolygonForm->setAccessibleName(QStringLiteral("Form"));
            LangeListe(CBHGPolygonForm);
            pg->addWidget(CBHGPolygonForm, 0, 1, 1, 2);
            CBHGPolygon = EffektFarbe(PnHGPolygon, QStringLiteral("Farbe der Fläche"));
            pg->addWidget(CBHGPolygon, 0, 3);
            // Overhangs and gradient may be 0, meaning none, while the glow and the oversize above
            // start at 1 because those choices would show nothing at 0.
            FIHGPolySizeX = PercentInput(PnHGPolygon, 0, QStringLiteral("Horizontaler Überstand"));
            FIHGPolySizeY = PercentInput(PnHGPolygon, 0, QStringLiteral("Vertikaler Überstand"));
            FIHGPolyVerlauf = PercentInput(PnHGPolygon, 0, QStringLiteral("Verlaufsbreite"));
            StaerkeZeile(pg, 1, PnHGPolygon, QStringLiteral("Horizontaler Überstand:"), FIHGPolySizeX, QStringLiteral("%"));
            StaerkeZeile(pg, 2, PnHGPolygon, QStringLiteral("Vertikaler Überstand:"), FIHGPolySizeY, QStringLiteral("%"));
            StaerkeZeile(pg, 3, PnHGPolygon, QStringLiteral("Verlaufsbreite:"), FIHGPolyVerlauf, QStringLiteral("%"));
            // The size that can be set depends on the form, so each form with a size gets its own
            // page and ShowFormSize picks one. A stacked widget takes the room of its largest
            // page, which keeps the rows below in place when the form changes.
            PCFormSize = new QStackedWidget(PnHGPolygon);
            // Builds one page of the stack and sets the member passed as input, which is a
            // reference to the pointer. It has to run before the WirePercent calls, which would
            // otherwise receive unset pointers. The caption also serves as the accessible name.
            const auto groesse = [this](const QString& label, TIntInput*& input, int32_t min, const QString& unit) {
                auto* s = new QWidget(PCFormSize);
                auto* l = new QHBoxLayout(s);
                l->setContentsMargins(0, 0, 0, 0);
                auto* lb = new QLabel(label, s);
                l->addWidget(lb);
                input = PercentInput(s, min, label);
                lb->setBuddy(input);
                l->addWidget(input);
                l->addWidget(new QLabel(unit, s));
                l->addStretch(1);
                PCFormSize->addWidget(s);
                return s;
            };
            // An empty page for forms without a size. As the first page added it is also the
            // current one until ShowFormSize runs.
            TSNoSize = new QWidget(PCFormSize);
            PCFormSize->addWidget(TSNoSize);
            TSRoundSize = groesse(QStringLiteral("Größe der Rundung:"), FIHGRoundSize, 1,
                                  QStringLiteral("% der kleinsten Flächenseite"));
            TSLevelSize = groesse(QStringLiteral("Größe der Abflachung:"), FIHGLevelSize, 1,
                                  QStringLiteral("% der kleinsten Seitenlänge"));
            TSHexaSize = groesse(QStringLiteral("Größe der Ausbuchtung:"), FIHGHexaSize, 1,
                                 QStringLiteral("% der halben Formhöhe"));
            // Has the same caption as the hexagon's page but its own input, setting and reference
            // size: here the percentage refers to the height of the area and starts at 5, stored
            // as 0.05.
            TSBulgeSize = groesse(QStringLiteral("Größe der Ausbuchtung:"), FIHGBulgeSize, 5,
                                  QStringLiteral("% zur Flächenhöhe"));
            pg->addWidget(PCFormSize, 4, 0, 1, 4);
            CBHGPolyKomplett = new TMyCheckBox(PnHGPolygon);
            CBHGPolyKomplett->SetCaption(QStringLiteral("Fläche umfasst den kompletten (mehrzeiligen) Text"));
            pg->addWidget(CBHGPolyKomplett, 5, 0, 1, 4);
        }
        g->addWidget(PnHGPolygon, 4, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(5, 1);
    }

    // ---- "Tanzende Zeichen"
    {
        auto* l = new QVBoxLayout(TSTanzende);
        FraTanzendeZeichen = new TFraTanzendeZeichen(TSTanzende);
        l->addWidget(FraTanzendeZeichen);
        FraTanzendeZeichen->OnChangeZeichen = [this](TObject*) { Changed(); };
        FraTanzendeZeichen->OnChangeInput = [this](TObject*) { ChangedInput(); };
        // The inner frame asks this one for the number of characters, and CharCount passes the
        // question on to the host or falls back to its default.
        FraTanzendeZeichen->OnGetCharCount = [this](TObject*) { return CharCount(); };
    }

    // ---- handlers
    // Each page's radio buttons stand for the values of its setting, in the setting's order.
    WireChoices({RBOhneEffekt, RBSchatten, RBRelief, RBGravur, RBExtruiert, RBGluehen}, &TSchriftInfo::SetTextEffekt,
                &TFraSchriftEffekte::ApplyEffektEnabling);
    WireChoices({RBOhneUmriss, RBEinfLinie, RBDoppelLinie, RBGluehLinie, RBMehrfLinie}, &TSchriftInfo::SetTextOutline,
                &TFraSchriftEffekte::ApplyUmrissEnabling);
    // The list follows the values of the setting from 0 up: RBMaske stores 0, RBSchriftfarbe 3,
    // RBMehrfarbig 5. The array in SetInfos repeats this order, so a new choice has to go into
    // both at the same place.
    WireChoices({RBMaske, RBHintergrund, RBOhneFuellung, RBSchriftfarbe, RBFuellung, RBMehrfarbig},
                &TSchriftInfo::SetTextFuellung, &TFraSchriftEffekte::ApplyFuellungEnabling);
    WireChoices({RBHGOhne, RBHGGluehen, RBHGOversized, RBHGPolygon}, &TSchriftInfo::SetTextHG,
                &TFraSchriftEffekte::ApplyHintergrundEnabling);

    WireWidth(FISchatten, &TSchriftInfo::SetBreiteSchatten);
    WireWidth(FIRelief, &TSchriftInfo::SetBreiteRelief);
    WireWidth(FIExtruiert, &TSchriftInfo::SetBreiteExtrude);
    WireWidth(FIGluehen, &TSchriftInfo::SetBreiteGluehen);
    WireWidth(FIBreiteUL1, &TSchriftInfo::SetBreiteUL1);
    WireWidth(FIBreiteUL2, &TSchriftInfo::SetBreiteUL2);
    WireWidth(FIBreiteGL1, &TSchriftInfo::SetBreiteGL1);
    WireWidth(FIBreiteGL2, &TSchriftInfo::SetBreiteGL2);
    WirePercent(FIHGGluehen, &TSchriftInfo::SetRelSizeHGGluehen);
    WirePercent(FIHGOversized, &TSchriftInfo::SetRelSizeHGOversized);
    WirePercent(FIHGPolySizeX, &TSchriftInfo::SetRelSizeHGPolygonX);
    WirePercent(FIHGPolySizeY, &TSchriftInfo::SetRelSizeHGPolygonY);
    WirePercent(FIHGPolyVerlauf, &TSchriftInfo::SetSmoothHGPolygon);
    WirePercent(FIHGRoundSize, &TSchriftInfo::SetHGPolyRoundSize);
    WirePercent(FIHGLevelSize, &TSchriftInfo::SetHGPolyLevelSize);
    WirePercent(FIHGHexaSize, &TSchriftInfo::SetHGPolyHexaSize);
    WirePercent(FIHGBulgeSize, &TSchriftInfo::SetHGPolyBulgeSize);
    WireColor(CBSchatten, &TSchriftInfo::SetFarbeSchatten);
    WireColor(CBReliefHell, &TSchriftInfo::SetFarbeHell);
    WireColor(CBReliefDunkel, &TSchriftInfo::SetFarbeDunkel);
    WireColor(CBGluehen, &TSchriftInfo::SetFarbeGluehen);
    WireColor(CBExtruiert, &TSchriftInfo::SetFarbeExtrude);
    WireColor(CBFarbeUl1, &TSchriftInfo::SetFarbeUL1);
    WireColor(CBFarbeUL2, &TSchriftInfo::SetFarbeUL2);
    WireColor(CBFarbeGL1, &TSchriftInfo::SetFarbeGL1);
    WireColor(CBFarbeGL2, &TSchriftInfo::SetFarbeGL2);
    WireColor(CBHGGluehen, &TSchriftInfo::SetFarbeHGGluehen);
    WireColor(CBHGOversized, &TSchriftInfo::SetFarbeHGOversized);
    WireColor(CBHGPolygon, &TSchriftInfo::SetFarbeHGPolygon);

    // The box asks for the hard edge while the object stores the soft one, hence the negation:
    // checked stores false. SetInfos negates again when it shows the value; the two places must
    // stay in step.
    CBHarterRand->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetWeicherEffekt(!CBHarterRand->Checked());
            Changed();
        }
    };
    CBAbgerundet->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetULRounded(CBAbgerundet->Checked());
            Changed();
        }
    };
    CBHGPolyKomplett->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetTextHGKomplett(CBHGPolyKomplett->Checked());
            Changed();
        }
    };
    CBRotFuellung->OnSelect = [this](TObject*) {
        // With nothing selected the index is -1 and there is no data to turn into a setting, so
        // such an event is ignored.
        if (!FChanging && FInfo && CBRotFuellung->ItemIndex() >= 0) {
            FInfo->SetTextRotFuellung(TTextRotFuellung(CBRotFuellung->Data()));
            Changed();
        }
    };
    CBHGPolygonForm->OnSelect = [this](TObject*) {
        if (!FChanging && FInfo && CBHGPolygonForm->ItemIndex() >= 0) {
            FInfo->SetTextHGForm(TGPBkgrShapeForm(CBHGPolygonForm->Data()));
            // Has to come after the setter, because ShowFormSize reads the form from FInfo and not
            // from the box.
            ShowFormSize();
            Changed();
        }
    };
    BtnFuellung->OnClick = [this](TObject*) { BtnFuellungClick(); };
    // Copies the help number of the new page to the frame and to its direct parent, so that either
    // of them, when asked for its HelpContext, gives the page now showing. A frame without a
    // parent only updates itself.
    PCSchriftEffekte->OnChange = [this](TObject*) {
        const QVariant help = PCSchriftEffekte->currentWidget()->property("HelpContext");
        setProperty("HelpContext", help);
        if (parentWidget())
            parentWidget()->setProperty("HelpContext", help);
    };
    PCSchriftEffekte->SetActivePage(TSEffekte);
}

TFraSchriftEffekte::~TFraSchriftEffekte() = default;

// Ties a row of radio buttons to one enumeration setting. The type E follows from the setter, and
// the position in the list is the value: in the effects' list RBOhneEffekt gets 0, RBSchatten 1
// and RBGluehen 5. Leaving out or swapping a button would shift the values of those after it.
template <class E>
void TFraSchriftEffekte::WireChoices(std::initializer_list<TMyRadioButton*> Buttons, void (TSchriftInfo::*Setter)(E),
                                     void (TFraSchriftEffekte::*Enabling)())
{
    int32_t value = 0;
    // The value is counted up while wiring and captured as a copy, so each handler keeps its own
    // number after the loop has ended.
    for (TMyRadioButton* rb : Buttons)
        rb->OnClick = [this, rb, value = E(value++), Setter, Enabling](TObject*) {
            // Events from filling the controls, from a frame without an object and from a button
            // that is not the chosen one are dropped. Otherwise the order matters: the setter
            // first, since the enabling method reads FInfo, and the report last, so that the host
            // finds the new value and the panels already switched.
            if (FChanging || !FInfo || !rb->isChecked())
                return;
            (FInfo->*Setter)(value);
            (this->*Enabling)();
            Changed();
        };
}

// Ties a millimetre input to a width stored in tenths: 2.5 in the input is stored as 25, and
// SetInfos divides by 10 to show 2.5 again. Only OnChangeValue writes to the object.
void TFraSchriftEffekte::WireWidth(TFloatInput* Input, void (TSchriftInfo::*Setter)(float))
{
    Input->OnChangeValue = [this, Input, Setter](TObject*) {
        if (!FChanging && FInfo) {
            (FInfo->*Setter)(float(Input->Value() * 10));
            Changed();
        }
    };
    // A change of the text alone stores nothing; the host just learns that an entry is under way.
    Input->OnChangeText = [this](TObject*) { ChangedInput(); };
    Input->OnRangeError = RangeErrorHandler(FMsgRangeError.get());
}

// Ties a percent input to a setting stored as a fraction: 35 becomes 0.35. The way back goes
// through Percent, whose rounding makes sure that 35 is shown again.
void TFraSchriftEffekte::WirePercent(TIntInput* Input, void (TSchriftInfo::*Setter)(float))
{
    Input->OnChangeValue = [this, Input, Setter](TObject*) {
        if (!FChanging && FInfo) {
            (FInfo->*Setter)(float(Input->Value()) / 100.0f);
            Changed();
        }
    };
    Input->OnChangeText = [this](TObject*) { ChangedInput(); };
    Input->OnRangeError = RangeErrorHandler(FMsgRangeError.get());
}

// Works in two steps. A click on the box asks for a colour and reports through changed whether
// there is a new one; OnChanged then reads the colour, with its alpha, from the box and stores it.
// If AskColor is empty, the click leaves changed as the box passed it.
void TFraSchriftEffekte::WireColor(TKalColorBox* Box, void (TSchriftInfo::*Setter)(ARGB))
{
    Box->OnBtnClick = [this](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        if (!FChanging && AskColor)
            changed = AskColor(color, alpha);
    };
    Box->OnChanged = [this, Box, Setter](TObject*) {
        if (!FChanging && FInfo) {
            (FInfo->*Setter)(Box->GetGPColor());
            Changed();
        }
    };
}

// Does not look at FChanging: the handlers wired in this frame test it before they store anything.
// A new handler has to do the same and call this only after the value is in FInfo.
void TFraSchriftEffekte::Changed()
{
    if (OnChange)
        OnChange(this);
}

// The test stands here and not in the callers, because the text handlers have no check of their
// own. Text that changes while SetInfos fills the inputs is thus not reported as typing.
void TFraSchriftEffekte::ChangedInput()
{
    if (!FChanging && OnChangeInput)
        OnChangeInput(this);
}

// Without a host to ask, 4 characters are assumed, so the inner frame still gets a usable number.
int32_t TFraSchriftEffekte::CharCount() { return OnGetCharCount ? OnGetCharCount(this) : 4; }

// Switches only the frame and its page control. The panels keep the state the Apply methods gave
// them, so after switching on again just the inputs of the current choices are usable.
void TFraSchriftEffekte::ChangeEnabled(bool Value)
{
    if (Value == isEnabled())
        return;
    setEnabled(Value);
    PCSchriftEffekte->setEnabled(Value);
}

// Derives the state of the effects page from the stored effect and not from the radio buttons, so
// it works both after a click and while SetInfos fills the page. Without an object it counts as
// "Ohne" and switches all the panels off.
void TFraSchriftEffekte::ApplyEffektEnabling()
{
    const TTextEffekt e = FInfo ? FInfo->TextEffekt() : teOhne;
    PnSchatten->SetEnabled(e == teSchatten);
    PnRelief->SetEnabled(e == teRelief || e == teGravur);
    PnExtruiert->SetEnabled(e == teExtruiert);
    PnGluehen->SetEnabled(e == teGluehen);
    // Direction and hard edge apply to shadow, relief, engraving and extrusion; a glow spreads to
    // all sides and needs neither.
    GBEffekte->SetEnabled(e != teOhne && e != teGluehen);
}

// The panels overlap between choices. For toMultiColor, for example, the outer line's panel is on
// for the width, its colour box is off and the colour list is on; for toDblOutline both line
// panels are on. The colour box has to be set after its panel, since it reads the panel's state.
void TFraSchriftEffekte::ApplyUmrissEnabling()
{
    const TTextOutline o = FInfo ? FInfo->TextOutline() : toNormal;
    CBAbgerundet->setEnabled(o != toNormal);
    PnLinie1->SetEnabled(o == toOutline || o == toDblOutline || o == toMultiColor);
    // The multicoloured line takes its colours from the list: the outer line keeps only its width.
    CBFarbeUl1->SetEnabled(PnLinie1->Enabled() && o != toMultiColor);
    PnLinie2->SetEnabled(o == toDblOutline);
    PnGluehLinie->SetEnabled(o == toGlowing);
    PnMehrfLinie->SetEnabled(o == toMultiColor);
    MULColors->ApplyDeleteRule();
}

void TFraSchriftEffekte::ApplyFuellungEnabling()
{
    const TTextFuellung f = FInfo ? FInfo->TextFuellung() : tfSchriftFarbe;
    PnTextFuelllung->SetEnabled(f == tfFuellung);
    // Besides the right choice the button needs a dialog to open. BtnFuellungClick tests the same
    // two conditions, as a double click on the preview does not pass through the button.
    BtnFuellung->setEnabled(f == tfFuellung && bool(FuellungDialog()));
    PnMehrfFuellung->SetEnabled(f == tfMehrfarbig);
    MFFColors->ApplyDeleteRule();
}

// At most one panel is on, the one of the chosen background; with thOhne or without an object none
// is.
void TFraSchriftEffekte::ApplyHintergrundEnabling()
{
    const TTextHintergrund h = FInfo ? FInfo->TextHG() : thOhne;
    PnHGGluehen->SetEnabled(h == thGluehen);
    PnHGOversized->SetEnabled(h == thOversized);
    PnHGPolygon->SetEnabled(h == thPolygon);
}

// Brings the page with the size of the current form to the front. The plain rectangle and the
// round label have no size to set, so they keep the empty page, as does any value without a case
// here. A new form with a size needs its own page and a case.
void TFraSchriftEffekte::ShowFormSize()
{
    QWidget* seite = TSNoSize;
    switch (FInfo ? FInfo->TextHGForm() : sfRectangle) {
    case sfRoundRect: seite = TSRoundSize; break;
    case sfLeveled: seite = TSLevelSize; break;
    case sfHexagon: seite = TSHexaSize; break;
    case sfRoundedSides: seite = TSBulgeSize; break;
    case sfRectangle:
    case sfRoundLabel: break;
    }
    PCFormSize->setCurrentWidget(seite);
}

void TFraSchriftEffekte::BtnFuellungClick()
{
    // Reached from the button and from the double click on the preview, so all conditions are
    // tested here again. A fill is edited only while it is the chosen kind.
    if (FChanging || !FInfo || !FuellungDialog() || FInfo->TextFuellung() != tfFuellung)
        return;
    // The dialog receives the object's own fill and edits it directly, so nothing is copied back.
    // If it returns false, neither the preview nor the host is told of a change.
    if (!FuellungDialog()(FInfo->Fuellung()))
        return;
    PBPreview->update();
    Changed();
}

// Shows another object and remembers it for editing. The pointer is kept without ownership, so the
// object must stay valid as long as the frame can write to it or paint its fill. With null the
// controls keep their last contents, but the handlers do nothing because they test FInfo.
void TFraSchriftEffekte::SetInfos(TSchriftInfo* Info)
{
    FChanging = true;
    // Resets the flag on every way out, including the early return for null. If it stayed set, all
    // later input would be ignored.
    const auto ende = qScopeGuard([this] { FChanging = false; });
    FInfo = Info;
    if (!Info)
        return;

    // Effects
    const std::array<TMyRadioButton*, 6> effekte{RBOhneEffekt, RBSchatten, RBRelief, RBGravur, RBExtruiert, RBGluehen};
    // The stored value is the index, so this array must have the order of the matching WireChoices
    // call. The limit keeps an unknown value inside the array: a 7 would select the last entry,
    // index 5. Only the display is limited; the object keeps its value.
    effekte[std::min<size_t>(Info->TextEffekt(), 5)]->SetChecked(true);
    FISchatten->SetValue(double(Info->BreiteSchatten()) / 10);
    FIRelief->SetValue(double(Info->BreiteRelief()) / 10);
    FIGluehen->SetValue(double(Info->BreiteGluehen()) / 10);
    FIExtruiert->SetValue(double(Info->BreiteExtrude()) / 10);
    CBSchatten->SetGPColor(Info->FarbeSchatten());
    CBReliefHell->SetGPColor(Info->FarbeHell());
    CBReliefDunkel->SetGPColor(Info->FarbeDunkel());
    CBGluehen->SetGPColor(Info->FarbeGluehen());
    CBExtruiert->SetGPColor(Info->FarbeExtrude());
    BtnRichtung[std::min<size_t>(Info->EffektRichtung(), 3)]->SetDown(true);
    CBHarterRand->SetChecked(!Info->WeicherEffekt());
    // Has to be called explicitly: the radio handlers, which otherwise do this after a click,
    // return early while FChanging is set. The same holds for the Apply calls of the other pages.
    ApplyEffektEnabling();

    // Outlines
    const std::array<TMyRadioButton*, 5> umrisse{RBOhneUmriss, RBEinfLinie, RBDoppelLinie, RBGluehLinie, RBMehrfLinie};
    umrisse[std::min<size_t>(Info->TextOutline(), 4)]->SetChecked(true);
    CBAbgerundet->SetChecked(Info->ULRounded());
    FIBreiteUL1->SetValue(double(Info->BreiteUL1()) / 10);
    FIBreiteUL2->SetValue(double(Info->BreiteUL2()) / 10);
    FIBreiteGL1->SetValue(double(Info->BreiteGL1()) / 10);
    FIBreiteGL2->SetValue(double(Info->BreiteGL2()) / 10);
    CBFarbeUl1->SetGPColor(Info->FarbeUL1());
    CBFarbeUL2->SetGPColor(Info->FarbeUL2());
    CBFarbeGL1->SetGPColor(Info->FarbeGL1());
    CBFarbeGL2->SetGPColor(Info->FarbeGL2());
    // ShowList gets no object passed, and the list knows only the frame, so FInfo has to be set
    // before this call.
    MULColors->ShowList();
    ApplyUmrissEnabling();

    // Fill
    const std::array<TMyRadioButton*, 6> fuellungen{RBMaske,         RBHintergrund, RBOhneFuellung,
                                                    RBSchriftfarbe,  RBFuellung,    RBMehrfarbig};
    fuellungen[std::min<size_t>(Info->TextFuellung(), 5)]->SetChecked(true);
    CBRotFuellung->SelectByData(Info->TextRotFuellung());
    MFFColors->ShowList();
    ApplyFuellungEnabling();
    // The preview does not notice a new object by itself; without this it would go on showing the
    // fill of the previous one.
    PBPreview->update();

    // Background
    const std::array<TMyRadioButton*, 4> hintergruende{RBHGOhne, RBHGGluehen, RBHGOversized, RBHGPolygon};
    hintergruende[std::min<size_t>(Info->TextHG(), 3)]->SetChecked(true);
    // Fractions are shown as whole percent: 0.35 appears as 35. A finer stored value such as 0.354
    // is also shown as 35, but stays as it is in the object until the user changes the input.
    FIHGGluehen->SetValue(Percent(Info->RelSizeHGGluehen()));
    FIHGOversized->SetValue(Percent(Info->RelSizeHGOversized()));
    FIHGPolySizeX->SetValue(Percent(Info->RelSizeHGPolygonX()));
    FIHGPolySizeY->SetValue(Percent(Info->RelSizeHGPolygonY()));
    FIHGPolyVerlauf->SetValue(Percent(Info->SmoothHGPolygon()));
    FIHGRoundSize->SetValue(Percent(Info->HGPolyRoundSize()));
    FIHGLevelSize->SetValue(Percent(Info->HGPolyLevelSize()));
    FIHGHexaSize->SetValue(Percent(Info->HGPolyHexaSize()));
    FIHGBulgeSize->SetValue(Percent(Info->HGPolyBulgeSize()));
    CBHGPolygonForm->SelectByData(Info->TextHGForm());
    CBHGPolyKomplett->SetChecked(Info->TextHGKomplett());
    CBHGGluehen->SetGPColor(Info->FarbeHGGluehen());
    CBHGOversized->SetGPColor(Info->FarbeHGOversized());
    CBHGPolygon->SetGPColor(Info->FarbeHGPolygon());
    ApplyHintergrundEnabling();
    // Needed because the form box's own handler, which normally changes the size page, does
    // nothing during the filling.
    ShowFormSize();

    // The inner frame works on the same object. The call lies within the FChanging section, so
    // what it reports through OnChangeInput while being filled is held back by ChangedInput.
    FraTanzendeZeichen->SetInfos(Info);
}
