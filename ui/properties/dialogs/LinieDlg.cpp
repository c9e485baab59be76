/*
 * Edits a line field in place: the frame keeps a pointer to the field, and each finished change of
 * a control is written straight into it and then reported through an event. The dialog hosts that
 * frame beside the position and snap-point frames and passes the reports on to its base class. In
 * the other direction ShowFeld hands the field to all three frames, and SetInfos loads the
 * controls while FUpdating mutes their handlers. Until SetInfos has bound a field, the handlers
 * that write to it do nothing.
 */
#include "ui/properties/dialogs/LinieDlg.h"

#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldLinie.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace {

// One state for the whole class, made on the first call and kept until the program ends; State()
// hands out this same object each time.
TFeldDialogState& LinieDlgState()
{
    static TFeldDialogState state;
    return state;
}

// Both colour boxes of a gradient picker ask the colour dialog for a colour with its opacity.
void AskColours(TColorBlend* Blend)
{
    // The picker passes its colour as a uint32_t and the dialog takes a TColor, so the colour
    // travels through a local copy that is written back only when Execute reports a change. The
    // opacity is passed to the dialog directly.
    const auto ask = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    Blend->OnColorBox1Click = ask;
    Blend->OnColorBox2Click = ask;
}

} // namespace

// ---------------------------------------------------------------- the frame

TFraObjLinie::TFraObjLinie(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 25);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto* art = new TKalGroupBox(this);
    art->SetCaption(QStringLiteral(" Linie / Hintergrund: "));
    art->setProperty("HelpContext", 148);
    auto* a = new QGridLayout(art);
    RBHLinie = new QRadioButton(QStringLiteral("Horizontal"), art);
    RBVLinie = new QRadioButton(QStringLiteral("Vertikal"), art);
    RBRahmen = new QRadioButton(QStringLiteral("Rahmen"), art);
    a->addWidget(RBHLinie, 0, 0);
    a->addWidget(RBVLinie, 0, 1);
    a->addWidget(RBRahmen, 0, 2);
    auto* lbDicke = new QLabel(QStringLiteral("Dicke: "), art);
    a->addWidget(lbDicke, 1, 0);
    FIDicke = new TFloatInput(art);
    FIDicke->SetPrecision(2);
    // A line takes hundredths of a millimetre, but its thickness reads like every other length: 0,5 and 5,0.
    FIDicke->FloatEdit()->SetOptionalDecimals(1);
    FIDicke->SetMin(0);
    FIDicke->SetMax(50);
    FIDicke->SetIncrement(1);
    FIDicke->setAccessibleName(QStringLiteral("Dicke"));
    lbDicke->setBuddy(FIDicke);
    auto* dicke = new QHBoxLayout;
    dicke->addWidget(FIDicke);
    dicke->addWidget(new QLabel(QStringLiteral("mm"), art));
    dicke->addStretch(1);
    a->addLayout(dicke, 1, 1, 1, 2);
    CBFarbe = new TColorBlend(art);
    CBFarbe->setMinimumHeight(30);
    CBFarbe->setAccessibleName(QStringLiteral("Farbe der Linie"));
    a->addWidget(CBFarbe, 2, 0, 1, 3);
    haupt->addWidget(art);

    CBMuster = new TMyCheckBox(this);
    CBMuster->setText(QStringLiteral("Muster:"));
    haupt->addWidget(CBMuster);
    PnMuster = new TKalPanel(this);
    PnMuster->setProperty("HelpContext", 147);
    auto* m = new QGridLayout(PnMuster);
    CBMusterType = new TDataComboBox(PnMuster);
    CBMusterType->SetStyle(csOwnerDrawFixed);
    CBMusterType->SetItemHeight(22);
    CBMusterType->setAccessibleName(QStringLiteral("Musterart"));
    // The position in this table is also the data value of the entry, and it is cast to
    // TMusterType when an entry is drawn or selected. The names must therefore stay in the order
    // of that enum, with "Kein Muster" at 0.
    static constexpr const char* Arten[7] = {"Kein Muster", "Rechtecke", "Ovale", "Rauten", "Sechsecke",
                                             "Schräg nach rechts", "Schräg nach links"};
    for (int32_t i = 0; i < 7; ++i)
        CBMusterType->AddData(QString::fromUtf8(Arten[i]), i);
    CBMusterType->OnDrawItem = [this](TObject*, int32_t Index, const TRect& R, TOwnerDrawState State, QPainter* Canvas) {
        if (Index < 0)
            return;
        Canvas->setBrush(Qt::NoBrush);
        // The item is filled white whether selected or not, so the selection shows only as a black
        // outline; a white one disappears against the ground.
        Canvas->setPen(State.testFlag(odSelected) ? Qt::black : Qt::white);
        Canvas->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::white);
        // A one-pixel pen makes drawRect cover one pixel more than the given width and height,
        // hence the minus one to stay inside the item.
        Canvas->drawRect(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
        if (!FFeld)
            return;
        // A sample of the field's own line with this pattern.
        const TGPRectF r{float(R.Left + 2), float(R.Top + 3), float(R.Width() - 4), float(R.Height() - 6)};
        // The sample is a horizontal line even when the field is a vertical line or a frame. In an
        // item at 0,0 of 100 by 22 pixels it covers 96 by 16, starting at 2,3, which leaves the
        // outline free.
        TMyGraphics g(Canvas, false, true);
        FFeld->PaintHorzLine(&g, r, r, TMusterType(Index), false, false);
    };
    m->addWidget(CBMusterType, 0, 0, 1, 2);
    CBMusterFarbe = new TColorBlend(PnMuster);
    CBMusterFarbe->setMinimumHeight(30);
    CBMusterFarbe->setAccessibleName(QStringLiteral("Farbe des Musters"));
    m->addWidget(CBMusterFarbe, 1, 0, 1, 2);
    CBOhneHintergrund = new TMyCheckBox(PnMuster);
    CBOhneHintergrund->setText(QStringLiteral("Ohne Hintergrund"));
    m->addWidget(CBOhneHintergrund, 2, 0, 1, 2);
    // Adds a row with a caption and a whole-number input and returns the input. The caption must
    // end in a colon, because its last character is cut off for the accessible name.
    const auto prozent = [](QWidget* Parent, QGridLayout* L, int Row, const QString& Caption, int32_t Min,
                            int32_t Max) {
        auto* lb = new QLabel(Caption, Parent);
        L->addWidget(lb, Row, 0);
        auto* ii = new TIntInput(Parent);
        ii->SetMin(Min);
        ii->SetMax(Max);
        ii->setAccessibleName(Caption.chopped(1));
        lb->setBuddy(ii);
        L->addWidget(ii, Row, 1);
        return ii;
    };
    IIMusterDicke = prozent(PnMuster, m, 3, QStringLiteral("Dicke in % der Liniendicke:"), 10, 100);
    // Length and gap sit on a panel of their own, so that EnableMuster can switch them off while
    // the rest of the pattern controls stay usable.
    PnMuster2 = new TKalPanel(PnMuster);
    auto* m2 = new QGridLayout(PnMuster2);
    m2->setContentsMargins(0, 0, 0, 0);
    IIMusterLaenge = prozent(PnMuster2, m2, 0, QStringLiteral("Länge in % der Musterdicke:"), 10, 400);
    IIMusterAbstand = prozent(PnMuster2, m2, 1, QStringLiteral("Abstand in % der Musterdicke:"), 10, 400);
    m->addWidget(PnMuster2, 4, 0, 1, 2);
    haupt->addWidget(PnMuster);
    haupt->addStretch(1);

    AskColours(CBFarbe);
    AskColours(CBMusterFarbe);
    // clicked comes from the user and not from setChecked, so showing a field does not get here.
    // The type is captured by value because the helper's arguments are gone when the click
    // arrives.
    const auto art_ = [this](QRadioButton* rb, TLinienType typ) {
        connect(rb, &QRadioButton::clicked, this, [this, typ] {
            if (FUpdating || !FFeld)
                return;
            FFeld->SetLinienType(typ);
            Linie();
        });
    };
    art_(RBHLinie, ltHLinie);
    art_(RBVLinie, ltVLinie);
    art_(RBRahmen, ltRahmen);
    FIDicke->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // The input shows millimetres and the field holds tenths: 0.25 mm is stored as 2.5, which
        // is why the value stays a float. SetInfos divides by 10 for the way back.
        FFeld->SetDicke(float(FIDicke->Value() * 10.0));
        Linie();
    };
    CBFarbe->OnChange = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        CBFarbe->GetColorInfo(FFeld->HFuellung());
        // The samples are painted from the field itself, so they are redrawn once the new colour
        // is in it.
        if (FFeld->Muster())
            CBMusterType->update();
        Linie();
    };
    CBMuster->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // The field is written first, because EnableMuster reads the pattern flag back from it and
        // not from the check box.
        FFeld->SetMuster(CBMuster->Checked());
        EnableMuster();
        MusterGeaendert();
    };
    CBMusterType->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetMusterType(TMusterType(CBMusterType->Data()));
        EnableMuster();
        MusterGeaendert();
    };
    CBMusterFarbe->OnChange = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        CBMusterFarbe->GetColorInfo(FFeld->MFuellung());
        MusterGeaendert();
    };
    CBOhneHintergrund->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // The check box says "without" and the field stores "with", so the value is inverted here
        // and again in SetInfos.
        FFeld->SetHintergrund(!CBOhneHintergrund->Checked());
        MusterGeaendert();
    };
    // Wires one percentage input to the setter given as a member pointer. The setter is called on
    // the field bound at the time of the change, so rebinding the frame needs no new wiring.
    const auto wert = [this](TIntInput* ii, void (TFeldLinie::*Set)(int32_t)) {
        ii->OnChangeValue = [this, ii, Set](TObject*) {
            if (FUpdating || !FFeld)
                return;
            (FFeld->*Set)(ii->Value());
            MusterGeaendert();
        };
    };
    wert(IIMusterDicke, &TFeldLinie::SetMusterDicke);
    wert(IIMusterLaenge, &TFeldLinie::SetMusterLaenge);
    wert(IIMusterAbstand, &TFeldLinie::SetMusterAbstand);
    // Typing only enables the host's buttons; a value out of range is named in the range message.
    FMsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    TExtDialog* meldung = FMsgRangeError.get();
    for (TCustomInput* ein : std::initializer_list<TCustomInput*>{FIDicke, IIMusterDicke, IIMusterLaenge,
                                                                  IIMusterAbstand}) {
        // Needs no check for a bound field, since it only reports the typing; the value reaches
        // the field later through OnChangeValue.
        ein->OnChangeText = [this](TObject*) {
            if (!FUpdating && OnChangeInput)
                OnChangeInput(this);
        };
    }
    FIDicke->OnRangeError = RangeErrorHandler(meldung);
    for (TIntInput* ii : {IIMusterDicke, IIMusterLaenge, IIMusterAbstand})
        ii->OnRangeError = RangeErrorHandler(meldung);
}

TFraObjLinie::~TFraObjLinie() = default;

// Without a field, or with the pattern off, the pattern panel and its colour are disabled and
// PnMuster2 keeps its own state. With the pattern on, length and gap depend on the kind: index 0
// disables them, index 1 ("Rechtecke") and above enables them.
void TFraObjLinie::EnableMuster()
{
    const bool muster = FFeld && FFeld->Muster();
    PnMuster->SetEnabled(muster);
    CBMusterFarbe->SetEnabled(muster);
    if (muster)
        PnMuster2->SetEnabled(CBMusterType->ItemIndex() > 0);
}

void TFraObjLinie::Linie()
{
    if (OnLinieChanged)
        OnLinieChanged(this);
}

void TFraObjLinie::MusterGeaendert()
{
    CBMusterType->update();
    if (OnMusterChanged)
        OnMusterChanged(this);
}

// Feld must not be null, as it is read at once. It is not owned and has to live as long as it is
// bound here. FUpdating goes up before the first control is set, otherwise half-loaded controls
// would write back into the field; the guard lowers it on every way out.
void TFraObjLinie::SetInfos(TFeldLinie* Feld)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    switch (Feld->LinienType()) {
    case ltRahmen: RBRahmen->setChecked(true); break;
    case ltHLinie: RBHLinie->setChecked(true); break;
    case ltVLinie: RBVLinie->setChecked(true); break;
    }
    FIDicke->SetValue(Feld->Dicke() / 10.0);
    CBFarbe->SetColorInfo(Feld->HFuellung());
    CBMuster->SetChecked(Feld->Muster());
    CBMusterType->SetData(Feld->MusterType());
    CBOhneHintergrund->SetChecked(!Feld->Hintergrund());
    IIMusterDicke->SetValue(Feld->MusterDicke());
    IIMusterLaenge->SetValue(Feld->MusterLaenge());
    IIMusterAbstand->SetValue(Feld->MusterAbstand());
    CBMusterFarbe->SetColorInfo(Feld->MFuellung());
    EnableMuster();
    // EnableMuster leaves this panel alone when the pattern is off, so it is set here for both
    // cases and keeps nothing from the field shown before.
    PnMuster2->SetEnabled(Feld->Muster() && CBMusterType->ItemIndex() > 0);
}

// ---------------------------------------------------------------- the dialog

TDlgFeldLinie::TDlgFeldLinie(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften der Linie"));
    setProperty("HelpContext", 25);
    TSLinienInfos = AddPage(QStringLiteral("Eigenschaften der Linie"), 10, 25);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);
    {
        auto* l = new QVBoxLayout(TSLinienInfos);
        FraObjLinie = new TFraObjLinie(TSLinienInfos);
        l->addWidget(FraObjLinie);
    }
    FraObjLinie->OnLinieChanged = [this](TObject*) { Changed(); };
    FraObjLinie->OnMusterChanged = [this](TObject*) { Changed(); };
    FraObjLinie->OnChangeInput = [this](TObject*) { ChangedInput(); };
    {
        auto* l = new QVBoxLayout(TSLageGroesse);
        FraLageGroesse = new TFraLageGroesse(TSLageGroesse);
        l->addWidget(FraLageGroesse);
    }
    WirePosition(FraLageGroesse, false);
    {
        auto* l = new QVBoxLayout(TSEinrastpunkt);
        FraEinrastpunkt = new TFraEinrastpunkt(TSEinrastpunkt);
        l->addWidget(FraEinrastpunkt);
        l->addStretch(1);
    }
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    resize(560, 480);
}

TDlgFeldLinie::~TDlgFeldLinie() = default;

TDlgFeldLinie* TDlgFeldLinie::Instance()
{
    // A QPointer turns null when the dialog is deleted, for instance together with its parent, so
    // no dangling pointer stays behind in the static.
    static QPointer<TDlgFeldLinie> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldLinie(MainForm()); });
}

bool TDlgFeldLinie::Execute(TFeldLinie* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

// Goes through Instance, so asking for the menu can already create the dialog without showing it.
void TDlgFeldLinie::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldLinie::State() { return LinieDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldLinie::CreateOldFeld()
{
    return std::make_unique<TFeldLinie>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast is unchecked and relies on Execute accepting only a TFeldLinie. All three frames are
// rebound together, so that none goes on editing the previous field.
void TDlgFeldLinie::ShowFeld()
{
    auto* feld = static_cast<TFeldLinie*>(FOrgFeld);
    FraObjLinie->SetInfos(feld);
    FraEinrastpunkt->SetFeld(feld);
    FraLageGroesse->SetFeld(feld, false);
}

void TDlgFeldLinie::PlaceFirst() { PositionForm(this, poAppCenter); }
