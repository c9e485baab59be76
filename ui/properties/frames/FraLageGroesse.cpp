/*
 * Shows and edits where one bound TFeldBasis sits, how large it is and how it is turned. SetFeld
 * stores the field and ends in Update, which loads every control from it; from then on the
 * handlers for anchor, position, size choice and region keep the controls in step with one another
 * and report the result. FUpdating is the flag they share: while it is set, changes made by code
 * are not taken for edits and nothing is reported. FBRect and FIRect hold the region's outer and
 * inner rectangle, on which the ranges, the automatic size and the anchor arithmetic rest, so they
 * have to be renewed before any of these is used.
 */
#include "ui/properties/frames/FraLageGroesse.h"

#include "document/layout/LayoutBasis.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Fallback for the distance row. Both SetFeld overloads can put it back, so a caption given for
// one field does not linger for the next.
const QString StandardAbstand = QStringLiteral("Abstand des Textes zum Rand:");
// Between the parts of a row of the size group.
constexpr int RowSpacing = 6;

// Min and Max are in the unit shown, millimetres or degrees, not in tenths. For the position
// inputs they are only starting values, as Update replaces them with limits taken from the region.
TFloatInput* Eingabe(QWidget* Parent, double Min, double Max, int32_t Precision)
{
    auto* in = new TFloatInput(Parent);
    in->SetMin(Min);
    in->SetMax(Max);
    in->SetPrecision(Precision);
    in->SetIncrement(1);
    return in;
}

} // namespace

// From the right (bottom) anchor Pos counts inwards, hence its minus sign: with an inner end of
// 900, a size of 200 and a Pos of 50 the near edge lies at 900 - 200 - 50 = 650. From the middle,
// inner limits 100 and 900 with Pos 0 give (100 + 900 - 200) / 2 = 400. Any other Rel is taken as
// absolute and counts from the outer start, not from the inner one.
float LageToAbs(float Pos, float Size, int32_t Rel, float OuterStart, float InnerStart, float InnerEnd)
{
    switch (Rel) {
    case rxpRahmenLinks: return InnerStart + Pos;
    case rxpRahmenMitte: return (InnerStart + InnerEnd - Size) / 2 + Pos;
    case rxpRahmenRechts: return InnerEnd - Size - Pos;
    default: return OuterStart + Pos;
    }
}

// Undoes LageToAbs as long as Size, Rel and the rectangles are the same. An edge at 400 with size
// 200 between 100 and 900 is 300 from the left anchor, 400 - (100 + 600 / 2) = 0 from the middle
// and 900 - 600 = 300 from the right.
float AbsToLage(float Abs, float Size, int32_t Rel, float OuterStart, float InnerStart, float InnerEnd)
{
    switch (Rel) {
    case rxpRahmenLinks: return Abs - InnerStart;
    case rxpRahmenMitte: return Abs - (InnerStart + (InnerEnd - InnerStart - Size) / 2);
    case rxpRahmenRechts: return InnerEnd - (Abs + Size);
    default: return Abs - OuterStart;
    }
}

TFraLageGroesse::TFraLageGroesse(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 2);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    MsgRangeError = std::make_unique<TExtDialog>(this);
    MsgRangeError->Title = QStringLiteral("Fehlerhafter Wert!");
    MsgRangeError->DialogType = mtInformation;
    // The placeholders stand for the lower and the upper limit, in the order in which the range
    // handler below passes them.
    MsgRangeError->Info = {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")};

    GBLage = new TKalGroupBox(this);
    GBLage->SetCaption(QStringLiteral(" Lage des Objektes: "));
    auto* lage = new QGridLayout(GBLage);
    auto* lbBereich = new QLabel(QStringLiteral("Übergeordneter Bereich:"), GBLage);
    lage->addWidget(lbBereich, 0, 0);
    CBBereich = new TDataComboBox(GBLage);
    SetCaptionBuddy(lbBereich, CBBereich);
    lage->addWidget(CBBereich, 0, 1, 1, 3);
    auto* lbPosX = new QLabel(QStringLiteral("Horiz. Position: "), GBLage);
    lage->addWidget(lbPosX, 1, 0);
    CBRelHPos = new TDataComboBox(GBLage);
    CBRelHPos->setAccessibleName(QStringLiteral("Horiz. Position bezogen auf"));
    // Each entry carries its anchor as data. Selecting and reading go by that value, so the order
    // of the entries in the list is free.
    CBRelHPos->AddData(QStringLiteral("von der linken Rand-Markierung"), rxpRahmenLinks);
    CBRelHPos->AddData(QStringLiteral("von der Mitte der Rand-Markierung"), rxpRahmenMitte);
    CBRelHPos->AddData(QStringLiteral("von der rechten Rand-Markierung"), rxpRahmenRechts);
    CBRelHPos->AddData(QStringLiteral("Absolute Position im Bereich"), rxpAbsolut);
    lage->addWidget(CBRelHPos, 1, 1);
    FIPosX = Eingabe(GBLage, -1000, 1000, 2);
    lage->addWidget(FIPosX, 1, 2);
    // A screen reader reads each input with its caption.
    SetCaptionBuddy(lbPosX, FIPosX);
    lage->addWidget(new QLabel(QStringLiteral("mm"), GBLage), 1, 3);
    auto* lbPosY = new QLabel(QStringLiteral("Vert. Position: "), GBLage);
    lage->addWidget(lbPosY, 2, 0);
    CBRelVPos = new TDataComboBox(GBLage);
    CBRelVPos->setAccessibleName(QStringLiteral("Vert. Position bezogen auf"));
    CBRelVPos->AddData(QStringLiteral("von der oberen Rand-Markierung"), rypRahmenOben);
    CBRelVPos->AddData(QStringLiteral("von der Mitte der Rand-Markierung"), rypRahmenMitte);
    CBRelVPos->AddData(QStringLiteral("von der unteren Rand-Markierung"), rypRahmenUnten);
    CBRelVPos->AddData(QStringLiteral("Absolute Position im Bereich"), rypAbsolut);
    lage->addWidget(CBRelVPos, 2, 1);
    FIPosY = Eingabe(GBLage, -1000, 1000, 2);
    lage->addWidget(FIPosY, 2, 2);
    SetCaptionBuddy(lbPosY, FIPosY);
    lage->addWidget(new QLabel(QStringLiteral("mm"), GBLage), 2, 3);
    PnDrehung = new TKalPanel(GBLage);
    PnDrehung->SetBevelOuter(bvNone);
    auto* drehung = new QHBoxLayout(PnDrehung);
    drehung->setContentsMargins(0, 0, 0, 0);
    auto* lbDrehung = new QLabel(QStringLiteral("Drehung: "), PnDrehung);
    drehung->addWidget(lbDrehung);
    FIDrehung = Eingabe(PnDrehung, -180, 180, 1);
    SetCaptionBuddy(lbDrehung, FIDrehung);
    drehung->addWidget(FIDrehung);
    drehung->addWidget(new QLabel(QStringLiteral("°"), PnDrehung));
    // A button enters its angle and reports it in one go. The angle is copied into the click
    // handler, because the parameter is gone once this helper returns.
    const auto grad = [&](const QString& caption, float wert) {
        auto* b = new TImgButton(PnDrehung);
        b->SetCaption(caption);
        b->OnClick = [this, wert](TObject*) {
            FIDrehung->SetValue(wert);
            if (!FUpdating && OnDrehungChanged)
                OnDrehungChanged(this, wert);
        };
        drehung->addWidget(b);
        return b;
    };
    BtnGrad000 = grad(QStringLiteral("0°"), 0);
    BtnGrad045 = grad(QStringLiteral("45°"), 45);
    BtnGrad090 = grad(QStringLiteral("90°"), 90);
    BtnGrad180 = grad(QStringLiteral("180°"), 180);
    // The input runs from -180 to 180, so these two buttons enter 270 - 360 = -90 and 315 - 360 =
    // -45.
    BtnGrad270 = grad(QStringLiteral("−90°"), -90);
    BtnGrad315 = grad(QStringLiteral("−45°"), -45);
    lage->addWidget(PnDrehung, 3, 0, 1, 4);
    haupt->addWidget(GBLage);

    GBGroesse = new TKalGroupBox(this);
    GBGroesse->SetCaption(QStringLiteral(" Größe des Objektes: "));
    auto* groesse = new QVBoxLayout(GBGroesse);
    // Builds one size row and hands its controls back through the reference parameters, which are
    // members of the frame. Each row is a panel of its own, which also keeps the two pairs of
    // choices apart, as Qt makes radio buttons exclusive among those with the same parent.
    const auto reihe = [&](const QString& caption, TKalPanel*& row, TMyRadioButton*& autoRB, TMyRadioButton*& fest,
                           TKalPanel*& pn, TFloatInput*& in) {
        row = new TKalPanel(GBGroesse);
        row->SetBevelOuter(bvNone);
        auto* z = new QHBoxLayout(row);
        z->setContentsMargins(0, 0, 0, 0);
        z->setSpacing(RowSpacing);
        auto* lb = new QLabel(caption, row);
        FRowCaptions.push_back(lb);
        z->addWidget(lb);
        autoRB = new TMyRadioButton(row);
        autoRB->setText(QStringLiteral("Automatisch"));
        z->addWidget(autoRB);
        fest = new TMyRadioButton(row);
        fest->setText(QStringLiteral("Fest:"));
        z->addWidget(fest);
        // The input and its unit get an inner panel, so that they can be disabled while the two
        // choices beside them stay usable.
        pn = new TKalPanel(row);
        pn->SetBevelOuter(bvNone);
        auto* p = new QHBoxLayout(pn);
        p->setContentsMargins(0, 0, 0, 0);
        in = Eingabe(pn, 1, 1000, 2);
        SetCaptionBuddy(lb, in);
        p->addWidget(in);
        p->addWidget(new QLabel(QStringLiteral("mm"), pn));
        z->addWidget(pn);
        z->addStretch(1);
        groesse->addWidget(row);
    };
    reihe(QStringLiteral("Breite: "), PnBreite, RBAutoBreite, RBFesteBreite, PnWidth, FIWidth);
    reihe(QStringLiteral("Höhe:"), PnHoehe, RBAutoHoehe, RBFesteHoehe, PnHeight, FIHeight);
    PnAbstand = new TKalPanel(GBGroesse);
    PnAbstand->SetBevelOuter(bvNone);
    auto* abstand = new QHBoxLayout(PnAbstand);
    abstand->setContentsMargins(0, 0, 0, 0);
    abstand->setSpacing(RowSpacing);
    LbAbstand = new QLabel(StandardAbstand, PnAbstand);
    abstand->addWidget(LbAbstand);
    FIAbstand = Eingabe(PnAbstand, 0, 20, 2);
    SetCaptionBuddy(LbAbstand, FIAbstand);
    abstand->addWidget(FIAbstand);
    abstand->addWidget(new QLabel(QStringLiteral("mm"), PnAbstand));
    abstand->addStretch(1);
    groesse->addWidget(PnAbstand);
    CBFixiert = new TMyCheckBox(GBGroesse);
    CBFixiert->setText(QStringLiteral("Fixiert (kann nicht mehr mit der Maus verschoben werden)"));
    groesse->addWidget(CBFixiert);
    haupt->addWidget(GBGroesse);
    haupt->addStretch(1);

    // The inputs of each group one width, so that their spin buttons and units line up.
    const auto eineBreite = [](std::initializer_list<TFloatInput*> Inputs) {
        int breite = 0;
        for (TFloatInput* in : Inputs)
            breite = std::max(breite, in->sizeHint().width());
        for (TFloatInput* in : Inputs)
            in->setFixedWidth(breite);
    };
    eineBreite({FIPosX, FIPosY});
    eineBreite({FIWidth, FIHeight, FIAbstand});
    AlignSizeRows();

    for (TFloatInput* in : {FIPosX, FIPosY, FIDrehung, FIWidth, FIHeight, FIAbstand}) {
        in->OnRangeError = [this](TObject*, const QString& mn, const QString& mx, const QString&) {
            MsgRangeError->ExecuteParams({mn, mx});
        };
        // Typing is reported through the general OnChangeInput; the value handlers below raise the
        // event that fits their input.
        in->OnChangeText = [this](TObject*) {
            if (!FUpdating)
                Raise(OnChangeInput);
        };
    }
    // The flag handed on is true for the horizontal axis and false for the vertical one, so that
    // one handler serves both.
    CBRelHPos->OnSelect = [this](TObject*) { AnchorChanged(true); };
    CBRelVPos->OnSelect = [this](TObject*) { AnchorChanged(false); };
    FIPosX->OnChangeValue = [this](TObject*) { PosChanged(true); };
    FIPosY->OnChangeValue = [this](TObject*) { PosChanged(false); };
    RBAutoBreite->OnClick = [this](TObject*) { AutoClick(true); };
    RBAutoHoehe->OnClick = [this](TObject*) { AutoClick(false); };
    RBFesteBreite->OnClick = [this](TObject*) { FestClick(true); };
    RBFesteHoehe->OnClick = [this](TObject*) { FestClick(false); };
    FIWidth->OnChangeValue = [this](TObject*) { Raise(OnGroesseChanged); };
    FIHeight->OnChangeValue = [this](TObject*) { Raise(OnGroesseChanged); };
    FIDrehung->OnChangeValue = [this](TObject*) {
        if (!FUpdating && OnDrehungChanged)
            OnDrehungChanged(this, float(FIDrehung->Value()));
    };
    // The distance is reported in tenths of a millimetre, 1.5 mm as 15, whereas the rotation above
    // goes out in degrees as shown.
    FIAbstand->OnChangeValue = [this](TObject*) {
        if (!FUpdating && OnAbstandChanged)
            OnAbstandChanged(this, float(FIAbstand->Value() * 10));
    };
    CBBereich->OnSelect = [this](TObject*) { BereichChanged(); };
    // Update sets this box too; the check keeps that from being written back, and without a field
    // there is nothing to write to.
    CBFixiert->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetFixiert(CBFixiert->Checked());
        Raise(OnChangeInput);
    };
}

// Defined here because the header only declares TExtDialog, and the unique_ptr needs the complete
// type to delete it.
TFraLageGroesse::~TFraLageGroesse() = default;

// Has to run again whenever the distance caption changes. With row captions of at most 40, choices
// of 150 including their spaces and a distance caption of 220, the row captions grow to max(40,
// 220 - 150) = 70 and both kinds of row reach 220. With a distance caption of 120 the difference
// is negative, 40 stays, and the distance caption is widened to 190 instead.
void TFraLageGroesse::AlignSizeRows()
{
    // The width and height rows put a caption and two choices before their input, the distance row
    // its caption alone: whichever is shorter is widened so that the three inputs stand one below
    // the other.
    int caption = 0;
    for (QLabel* lb : FRowCaptions) {
        // The minimum left by an earlier run is cleared first, so that it cannot feed into the new
        // measurement.
        lb->setMinimumWidth(0);
        caption = std::max(caption, lb->sizeHint().width());
    }
    // Caption, choices and input are spaced alike in both kinds of rows: the distance caption spans
    // the caption, the two choices and the two spaces between them.
    const int choices = std::max(RBAutoBreite->sizeHint().width(), RBAutoHoehe->sizeHint().width()) +
                        std::max(RBFesteBreite->sizeHint().width(), RBFesteHoehe->sizeHint().width()) + 2 * RowSpacing;
    LbAbstand->setMinimumWidth(0);
    const int abstand = LbAbstand->sizeHint().width();
    caption = std::max(caption, abstand - choices);
    for (QLabel* lb : FRowCaptions)
        lb->setMinimumWidth(caption);
    for (TMyRadioButton* rb : {RBAutoBreite, RBAutoHoehe})
        rb->setMinimumWidth(std::max(RBAutoBreite->sizeHint().width(), RBAutoHoehe->sizeHint().width()));
    for (TMyRadioButton* rb : {RBFesteBreite, RBFesteHoehe})
        rb->setMinimumWidth(std::max(RBFesteBreite->sizeHint().width(), RBFesteHoehe->sizeHint().width()));
    LbAbstand->setMinimumWidth(caption + choices);
}

// The way out for notifications without a value: silent during an update or when the host has
// attached nothing. The sender is the frame unless one is given; BereichChanged passes the chosen
// region. The events that carry a value make the same check themselves.
void TFraLageGroesse::Raise(const TNotifyEvent& Event, TObject* Sender)
{
    if (!FUpdating && Event)
        Event(Sender ? Sender : this);
}

// The caption has to be in place before AlignSizeRows, as its width decides that of the other
// rows. Whether the distance row is visible is left as it was.
void TFraLageGroesse::SetFeld(TFeldBasis* Feld, const QString& AbstandText, bool OnlyAbsolute)
{
    FFeld = Feld;
    LbAbstand->setText(AbstandText.isEmpty() ? StandardAbstand : AbstandText);
    SetCaptionBuddy(LbAbstand, FIAbstand);
    AlignSizeRows();
    Update();
    for (TMyRadioButton* rb : {RBAutoBreite, RBFesteBreite, RBAutoHoehe, RBFesteHoehe})
        rb->setEnabled(!OnlyAbsolute);
}

// Also takes back what the other overload may have left behind: the default caption returns and
// the four size choices can be used again.
void TFraLageGroesse::SetFeld(TFeldBasis* Feld, bool ShowAbstand)
{
    FFeld = Feld;
    PnAbstand->setVisible(ShowAbstand);
    LbAbstand->setText(StandardAbstand);
    SetCaptionBuddy(LbAbstand, FIAbstand);
    AlignSizeRows();
    Update();
    for (TMyRadioButton* rb : {RBAutoBreite, RBFesteBreite, RBAutoHoehe, RBFesteHoehe})
        rb->setEnabled(true);
}

// Reads FOldRelXPos, which must therefore be set before the call. Dividing by 10 turns tenths into
// millimetres; from the middle only half the region lies to either side, hence 20. A region 1000
// wide allows 100 mm either way, or 50 mm from the middle.
void TFraLageGroesse::SetXRange()
{
    const float m = FBRect.Width / (FOldRelXPos == rxpRahmenMitte ? 20 : 10);
    FIPosX->SetMin(-m);
    FIPosX->SetMax(m);
}

// Needs FOldRelYPos and FBRect to be current: a height of 600 allows 60 mm either way, or 30 mm
// from the middle.
void TFraLageGroesse::SetYRange()
{
    const float m = FBRect.Height / (FOldRelYPos == rypRahmenMitte ? 20 : 10);
    FIPosY->SetMin(-m);
    FIPosY->SetMax(m);
}

// The automatic size fills the inner rectangle. With the height row disabled the sides must be
// equal, so the shorter one counts for both: 800 by 500 becomes 500 by 500.
void TFraLageGroesse::CalcAutoSize()
{
    FAutoWidth = FIRect.Width;
    FAutoHeight = FIRect.Height;
    if (!PnHoehe->Enabled())
        FAutoWidth = FAutoHeight = std::min(FAutoWidth, FAutoHeight);
}

// Only an axis whose automatic choice is on gets the new number; a fixed one keeps its own. The
// flag goes back to its earlier value rather than to false, so a caller that is itself updating
// stays silent.
void TFraLageGroesse::ShowAutoSize()
{
    CalcAutoSize();
    const bool updating = FUpdating;
    FUpdating = true;
    if (RBAutoBreite->isChecked())
        FIWidth->SetValue(FAutoWidth / 10);
    if (RBAutoHoehe->isChecked())
        FIHeight->SetValue(FAutoHeight / 10);
    FUpdating = updating;
}

// Loads the controls in an order that matters: rectangles and remembered anchors, then the ranges,
// then the values, which are thus entered under this field's limits. Without a field the controls
// stay as they are.
void TFraLageGroesse::Update()
{
    if (!FFeld)
        return;
    FUpdating = true;
    // Ends with the flag off even if it was on at entry, so this must not be called in the middle
    // of another update of this frame.
    const auto ende = qScopeGuard([this] { FUpdating = false; });
    TLayoutBereich* bereich = FFeld->Bereich();
    FBRect = bereich ? bereich->BereichRect() : TGPRectF{};
    FIRect = bereich ? bereich->GetOrgInnerRect() : TGPRectF{};
    if (bereich) {
        // The sheet, not the region, limits the size: a sheet 2100 wide allows 210 mm. The lower
        // bound of 1 matches the inputs' minimum, so that the maximum cannot drop below it.
        FIWidth->SetMax(std::max(1.0, double(bereich->BlattBreite()) / 10));
        FIHeight->SetMax(std::max(1.0, double(bereich->BlattHoehe()) / 10));
    }
    FOldRelXPos = FFeld->RelXPos();
    FOldRelYPos = FFeld->RelYPos();
    SetXRange();
    SetYRange();
    RBAutoBreite->setChecked(FFeld->AutoWidth());
    RBFesteBreite->setChecked(!FFeld->AutoWidth());
    RBAutoHoehe->setChecked(FFeld->AutoHeight());
    RBFesteHoehe->setChecked(!FFeld->AutoHeight());
    PnWidth->SetEnabled(!FFeld->AutoWidth());
    // The height input needs both its fixed choice and an enabled row; the latter is set by the
    // host and only read here.
    PnHeight->SetEnabled(!FFeld->AutoHeight() && PnHoehe->Enabled());
    CBBereich->clear();
    if (TLayoutBasisSeite* seite = FFeld->Seite()) {
        TBereichListe liste;
        seite->FillBereiche(liste);
        for (qsizetype i = 0; i < liste.Names.size(); ++i)
            CBBereich->AddData(liste.Names[i], reinterpret_cast<intptr_t>(liste.Objects[size_t(i)]));
    }
    CBBereich->setEnabled(CBBereich->count() > 1);
    // The entries hold TObject pointers as numbers, so the region is cast to TObject first. With
    // several base classes its address could otherwise differ and the entry would not be found.
    CBBereich->SelectByData(reinterpret_cast<intptr_t>(static_cast<TObject*>(bereich)));
    FIPosX->SetValue(FFeld->PosX() / 10);
    FIPosY->SetValue(FFeld->PosY() / 10);
    FIWidth->SetValue(FFeld->Width() / 10);
    FIHeight->SetValue(FFeld->Height() / 10);
    CBRelHPos->SelectByData(FFeld->RelXPos());
    CBRelVPos->SelectByData(FFeld->RelYPos());
    FIAbstand->SetValue(FFeld->Abstand() / 10);
    FIDrehung->SetValue(FFeld->FldAngle());
    PnDrehung->SetEnabled(FFeld->CanRotateType());
    CBFixiert->SetChecked(FFeld->Fixiert());
    // AnchorChanged needs these figures even if nothing was clicked before. They are only
    // computed, so the inputs go on showing the size stored in the field.
    CalcAutoSize();
}

// Writes into the field passed in, which need not be the bound one. Lengths go back times ten,
// 12.5 mm as 125, while the angle is taken as shown. The region is left out, as BereichChanged has
// already stored it.
void TFraLageGroesse::GetInfos(TFeldBasis* Feld) const
{
    Feld->PutRelXPos(TRelXPos(CBRelHPos->Data()));
    Feld->PutRelYPos(TRelYpos(CBRelVPos->Data()));
    Feld->SetPosX(float(FIPosX->Value() * 10));
    Feld->SetPosY(float(FIPosY->Value() * 10));
    Feld->SetWidth(float(FIWidth->Value() * 10));
    Feld->SetHeight(float(FIHeight->Value() * 10));
    Feld->SetAutoWidth(RBAutoBreite->isChecked());
    Feld->SetAutoHeight(RBAutoHoehe->isChecked());
    Feld->SetAbstand(float(FIAbstand->Value() * 10));
    Feld->PutFldAngle(float(FIDrehung->Value()));
    Feld->SetFixiert(CBFixiert->Checked());
}

// Anchors and offsets belong together: an offset means nothing without the anchor it counts from.
void TFraLageGroesse::GetLage(TFeldBasis* Feld) const
{
    Feld->PutRelXPos(TRelXPos(CBRelHPos->Data()));
    Feld->PutRelYPos(TRelYpos(CBRelVPos->Data()));
    Feld->SetPosX(float(FIPosX->Value() * 10));
    Feld->SetPosY(float(FIPosY->Value() * 10));
}

// Anchor and position are not included. AutoClick changes these too but raises only
// OnGroesseChanged, so a host that wants the centring as well also needs GetLage or GetInfos.
void TFraLageGroesse::GetGroesse(TFeldBasis* Feld) const
{
    Feld->SetWidth(float(FIWidth->Value() * 10));
    Feld->SetHeight(float(FIHeight->Value() * 10));
    Feld->SetAutoWidth(RBAutoBreite->isChecked());
    Feld->SetAutoHeight(RBAutoHoehe->isChecked());
}

// Enabling the row opens its input only if the fixed choice is on. The automatic size is not
// worked out anew here; CalcAutoSize reads the row's state the next time it runs.
void TFraLageGroesse::SetHoeheEnabled(bool Value)
{
    PnHoehe->SetEnabled(Value);
    PnHeight->SetEnabled(Value && RBFesteHoehe->isChecked());
}

// Leaves the field where it is and expresses that place by the new anchor. With an inner area from
// 100 to 900, a size of 200 and 20 mm from the left, the edge is 100 + 200 = 300; from the right
// that is 900 - 500 = 400, shown as 40 mm.
void TFraLageGroesse::AnchorChanged(bool Horizontal)
{
    if (FUpdating || !FFeld)
        return;
    TFloatInput* pos = Horizontal ? FIPosX : FIPosY;
    const bool automatisch = Horizontal ? RBAutoBreite->isChecked() : RBAutoHoehe->isChecked();
    // The automatic extent comes from the inner rectangle, because after Update the input may show
    // another size stored in the field.
    const float s = automatisch ? (Horizontal ? FAutoWidth : FAutoHeight)
                                : float((Horizontal ? FIWidth : FIHeight)->Value() * 10);
    const float p = float(pos->Value() * 10);
    const float outer = Horizontal ? FBRect.X : FBRect.Y;
    const float iStart = Horizontal ? FIRect.X : FIRect.Y;
    const float iEnd = Horizontal ? FIRect.GetRight() : FIRect.GetBottom();
    // The list already holds the new anchor here, so the one the shown number belongs to has to be
    // remembered separately.
    const int32_t alt = Horizontal ? int32_t(FOldRelXPos) : int32_t(FOldRelYPos);
    const float a = LageToAbs(p, s, alt, outer, iStart, iEnd);
    const int32_t neu = int32_t((Horizontal ? CBRelHPos : CBRelVPos)->Data());
    // The range follows the new anchor before the converted value is entered, since the middle
    // allows only half as much.
    if (Horizontal) {
        FOldRelXPos = TRelXPos(neu);
        SetXRange();
    } else {
        FOldRelYPos = TRelYpos(neu);
        SetYRange();
    }
    FUpdating = true;
    pos->SetValue(AbsToLage(a, s, neu, outer, iStart, iEnd) / 10);
    FUpdating = false;
    // The field keeps its place on the sheet: its size becomes fixed.
    TMyRadioButton* fest = Horizontal ? RBFesteBreite : RBFesteHoehe;
    // FestClick reports the size change, so the host hears of the size first and of the position
    // after it.
    if (!fest->isChecked()) {
        fest->setChecked(true);
        FestClick(Horizontal);
    }
    Raise(OnLageChanged);
}

// An automatic size goes with an offset of 0, so any other offset switches this axis to fixed. An
// entry of 0 leaves the choice as it is.
void TFraLageGroesse::PosChanged(bool Horizontal)
{
    if (FUpdating || !FFeld)
        return;
    TMyRadioButton* fest = Horizontal ? RBFesteBreite : RBFesteHoehe;
    if ((Horizontal ? FIPosX : FIPosY)->Value() != 0 && !fest->isChecked()) {
        fest->setChecked(true);
        FestClick(Horizontal);
    }
    Raise(OnLageChanged);
}

// Automatic means filling the inner area, so the field is also anchored to the middle with offset
// 0 and the input is locked. The anchor must be remembered here, as the list is set by code and
// AnchorChanged does not do it.
void TFraLageGroesse::AutoClick(bool Horizontal)
{
    if (FUpdating || !FFeld)
        return;
    FUpdating = true;
    if (Horizontal) {
        CBRelHPos->SelectByData(rxpRahmenMitte);
        FOldRelXPos = rxpRahmenMitte;
        SetXRange();
        FIPosX->SetValue(0);
    } else {
        CBRelVPos->SelectByData(rypRahmenMitte);
        FOldRelYPos = rypRahmenMitte;
        SetYRange();
        FIPosY->SetValue(0);
    }
    FUpdating = false;
    ShowAutoSize();
    (Horizontal ? PnWidth : PnHeight)->SetEnabled(false);
    // With equal sides the height follows the width. The inner call is for the vertical axis and
    // so goes no deeper; it reports once itself before the report below.
    if (Horizontal && !PnHoehe->Enabled() && !RBAutoHoehe->isChecked()) {
        RBAutoHoehe->setChecked(true);
        AutoClick(false);
    }
    Raise(OnGroesseChanged);
}

void TFraLageGroesse::FestClick(bool Horizontal)
{
    if (FUpdating || !FFeld)
        return;
    if (Horizontal) {
        PnWidth->SetEnabled(true);
        // With equal sides the height becomes fixed along with the width, but its input stays
        // locked, because its row is.
        if (!PnHoehe->Enabled() && !RBFesteHoehe->isChecked())
            RBFesteHoehe->setChecked(true);
    } else {
        PnHeight->SetEnabled(PnHoehe->Enabled());
    }
    Raise(OnGroesseChanged);
}

void TFraLageGroesse::BereichChanged()
{
    if (FUpdating || !FFeld || CBBereich->ItemIndex() < 0)
        return;
    // The entry's number is turned back into the TObject pointer it was made from; the
    // dynamic_cast then turns away anything that is not a region.
    auto* bereich = dynamic_cast<TLayoutBereich*>(reinterpret_cast<TObject*>(CBBereich->Data()));
    if (!bereich)
        return;
    FFeld->SetBereich(bereich);
    FBRect = bereich->BereichRect();
    FIRect = bereich->GetOrgInnerRect();
    // Automatic sizes depend on the region, so the numbers shown are renewed before the host is
    // told.
    if (RBAutoBreite->isChecked() || RBAutoHoehe->isChecked())
        ShowAutoSize();
    Raise(OnBereichChanged, bereich);
}
