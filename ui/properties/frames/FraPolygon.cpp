/*
 * Builds the input frames for an outline's shape and keeps each in step with a parameter object
 * handed to it. SetInfos stores the pointer and copies the object's values into the inputs while
 * FUpdating is set; after that an edit runs through the input's handler, which writes to the
 * object at once and then calls OnChange. The handlers return early while FUpdating is set or no
 * object has arrived, so loading values writes nothing back. The frames do not delete these
 * objects and keep using the pointer, so it must stay valid until the next SetInfos. The free
 * functions only build controls and connect no handlers.
 */
#include "ui/properties/frames/FraPolygon.h"

#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "foundation/styles/StyleTypes.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <utility>

namespace {

// A label with its input (and a unit) in one row.
QWidget* LabelledRow(QWidget* Parent, const QString& Caption, QWidget* Input, const QString& Unit)
{
    auto* row = new QWidget(Parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    // An empty caption makes no label, so the row starts with the input; TFraBuchtung relies on
    // this for the right side, where the arrow follows the input as its unit.
    if (!Caption.isEmpty()) {
        auto* lb = new QLabel(Caption, row);
        lb->setBuddy(Input);
        l->addWidget(lb);
    }
    // The row takes the input over, so hiding the row hides it too and the caller may pass an
    // input made without a parent.
    Input->setParent(row);
    l->addWidget(Input);
    if (!Unit.isEmpty())
        l->addWidget(new QLabel(Unit, row));
    // The stretch takes the spare width and keeps caption, input and unit together at the left.
    l->addStretch(1);
    return row;
}

} // namespace

// With a null Parent the caller must set a parent afterwards, as LabelledRow and the TFraRundungen
// constructor do; until then the input has no owner to free it.
TFloatInput* NewShapeInput(QWidget* Parent, double Min, double Max, const QString& Name)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetPrecision(1);
    fi->SetAutoRange(false);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(1);
    fi->setAccessibleName(Name);
    return fi;
}

// Page must not have a layout yet, because this installs one. Both radio buttons have Page as
// their parent, which is what makes Qt treat them as exclusive. Neither is checked here and no
// handler is set, so the caller has to load the values and connect the returned controls.
TKreuzInputs BuildKreuzInputs(QWidget* Page, bool FestFirst)
{
    TKreuzInputs k;
    auto* l = new QVBoxLayout(Page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Einbuchtung:"), Page));
    auto* g = new QGridLayout;
    l->addLayout(g);
    // The two rows swap by 1 - festZeile: with FestFirst the fixed amount is on row 0 and the
    // relative one on row 1, otherwise the other way round. The creation order stays the same in
    // both cases.
    const int festZeile = FestFirst ? 0 : 1;
    k.RBKrRelativ = new QRadioButton(QStringLiteral("Relativ:"), Page);
    g->addWidget(k.RBKrRelativ, 1 - festZeile, 0);
    // Input and unit sit on one panel, so a caller can enable or disable them together.
    k.PnKrRelativ = new TKalPanel(Page);
    auto* r = new QHBoxLayout(k.PnKrRelativ);
    r->setContentsMargins(0, 0, 0, 0);
    k.IIKrRelativ = new TIntInput(k.PnKrRelativ);
    k.IIKrRelativ->SetAutoRange(false);
    k.IIKrRelativ->SetMin(0);
    k.IIKrRelativ->SetMax(45);
    k.IIKrRelativ->setAccessibleName(QStringLiteral("Einbuchtung relativ"));
    r->addWidget(k.IIKrRelativ);
    r->addWidget(new QLabel(QStringLiteral("% der kürzeren Seite"), k.PnKrRelativ));
    r->addStretch(1);
    g->addWidget(k.PnKrRelativ, 1 - festZeile, 1);
    k.RBKrFest = new QRadioButton(QStringLiteral("Fest:"), Page);
    g->addWidget(k.RBKrFest, festZeile, 0);
    k.PnKrFest = new TKalPanel(Page);
    auto* f = new QHBoxLayout(k.PnKrFest);
    f->setContentsMargins(0, 0, 0, 0);
    k.FIKrFest = NewShapeInput(k.PnKrFest, 0, 30, QStringLiteral("Einbuchtung fest"));
    f->addWidget(k.FIKrFest);
    f->addWidget(new QLabel(QStringLiteral("mm"), k.PnKrFest));
    f->addStretch(1);
    g->addWidget(k.PnKrFest, festZeile, 1);
    g->setColumnStretch(1, 1);
    l->addStretch(1);
    return k;
}

// ---------------------------------------------------------------- polygons and stars

TFraPolygonInfos::TFraPolygonInfos(QWidget* Owner) : TCustomControlBase(Owner)
{
    // Grid columns are caption, input and unit, and column 3 stays empty. SetLimits finds the
    // sharpness and rounding cells by their row numbers 2 and 3, so moving those rows means
    // changing it there as well.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    LbEckenAnz = new QLabel(QStringLiteral("Anzahl der Ecken:"), this);
    g->addWidget(LbEckenAnz, 0, 0);
    IIEcken = new TIntInput(this);
    IIEcken->SetAutoRange(false);
    IIEcken->SetMin(3);
    IIEcken->SetMax(50);
    IIEcken->setAccessibleName(QStringLiteral("Anzahl"));
    LbEckenAnz->setBuddy(IIEcken);
    g->addWidget(IIEcken, 0, 1);
    auto* lbDrehung = new QLabel(QStringLiteral("Drehung:"), this);
    g->addWidget(lbDrehung, 1, 0);
    // The range accepts a rotation in either notation: -90 and 270 name the same direction, and
    // the value is stored as typed, without normalising.
    FIDrehung = NewShapeInput(this, -180, 360, QStringLiteral("Drehung"));
    lbDrehung->setBuddy(FIDrehung);
    g->addWidget(FIDrehung, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("°"), this), 1, 2);
    // Every input in the one column of the grid; a row's caption stands for the row (SetLimits).
    const auto zeile = [this, g](int Row, const QString& Caption, TFloatInput* Input) {
        auto* caption = new QLabel(Caption, this);
        caption->setBuddy(Input);
        g->addWidget(caption, Row, 0);
        g->addWidget(Input, Row, 1);
        g->addWidget(new QLabel(QStringLiteral("%"), this), Row, 2);
        return caption;
    };
    FISchaerfe = NewShapeInput(this, 0, 99, QStringLiteral("Schärfe"));
    PnSchaerfe = zeile(2, QStringLiteral("Schärfe:"), FISchaerfe);
    FIAbrundung = NewShapeInput(this, 0, 99, QStringLiteral("Abrundung"));
    PnAbrundung = zeile(3, QStringLiteral("Abrundung:"), FIAbrundung);
    // One width for the column's inputs, so that their units stand one below the other too.
    for (TFloatInput* fi : {FISchaerfe, FIAbrundung})
        fi->setMinimumWidth(FIDrehung->sizeHint().width());
    // The empty fourth column takes the spare width, so the units stay next to their inputs.
    g->setColumnStretch(3, 1);

    // OnChange is tested when an edit happens, not when the frame is built, so the owner can
    // assign it after construction.
    const auto report = [this] {
        if (OnChange)
            OnChange(this);
    };
    // All four handlers follow the same order: leave while values are being loaded or no object is
    // set, write to the object, then report. A listener therefore reads the new value from the
    // object.
    IIEcken->OnChangeValue = [this, report](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetEcken(IIEcken->Value());
        report();
    };
    FIDrehung->OnChangeValue = [this, report](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetDrehung(float(FIDrehung->Value()));
        report();
    };
    FISchaerfe->OnChangeValue = [this, report](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetSchaerfe(float(FISchaerfe->Value()));
        report();
    };
    FIAbrundung->OnChangeValue = [this, report](TObject*) {
        if (FUpdating || !FInfos)
            return;
        // The rounding is stored as a fraction and shown in percent: 25 in the input is stored as
        // 0.25, and SetInfos multiplies by 100 to show 25 again. The sharpness above is stored in
        // percent unchanged.
        FInfos->SetAbrundung(float(FIAbrundung->Value() / 100.0));
        report();
    };
}

void TFraPolygonInfos::SetOnRangeError(const TInputRangeError& Handler)
{
    // Each input holds its own copy of the handler, so a later call has to replace it in all four.
    IIEcken->OnRangeError = Handler;
    for (TFloatInput* fi : {FIDrehung, FISchaerfe, FIAbrundung})
        fi->OnRangeError = Handler;
}

void TFraPolygonInfos::SetInfos(TPolygonInfos* Infos, TFormTyp Form)
{
    {
        FUpdating = true;
        // The guard clears the flag however the block is left; if it stayed set, every later edit
        // would be ignored.
        auto fertig = qScopeGuard([this] { FUpdating = false; });
        // The object is read right away without a null test, so Infos must point to one.
        FInfos = Infos;
        IIEcken->SetValue(Infos->Ecken());
        FIDrehung->SetValue(Infos->Drehung());
        FISchaerfe->SetValue(Infos->Schaerfe());
        FIAbrundung->SetValue(double(Infos->Abrundung()) * 100.0);
    }
    ChangeTyp(Form);
}

// Applies one form's settings in full: caption, both limits of the count, and whether the
// sharpness and rounding rows appear. Since all of it is set on each call, nothing of the previous
// form remains.
void TFraPolygonInfos::SetLimits(const QString& Label, int32_t Min, int32_t Max, bool Schaerfe, bool Abrundung)
{
    LbEckenAnz->setText(Label);
    IIEcken->SetMin(Min);
    IIEcken->SetMax(Max);
    auto* g = static_cast<QGridLayout*>(layout());
    // A grid row cannot be hidden as such, so its three cells are switched one by one. Each cell
    // must hold a widget, because the result of itemAtPosition is used untested. For ftStern both
    // flags are false and six widgets disappear.
    for (const auto& [row, shown] : {std::pair{2, Schaerfe}, std::pair{3, Abrundung}})
        for (int column = 0; column < 3; ++column)
            g->itemAtPosition(row, column)->widget()->setVisible(shown);
}

void TFraPolygonInfos::ChangeTyp(TFormTyp Form)
{
    const QString spitzen = QStringLiteral("Anzahl der Spitzen:");
    // Only ftSternAbger shows the rounding row. The smallest count is 5 for ftStern and 3 for the
    // other listed forms, and ftStern3D stops at 8 where the others go to 99.
    switch (Form) {
    case ftPolygon: SetLimits(QStringLiteral("Anzahl der Ecken:"), 3, 99, false, false); break;
    case ftStern: SetLimits(spitzen, 5, 99, false, false); break;
    case ftSternPoly:
    case ftSternKonkav:
    case ftSternWeihn: SetLimits(spitzen, 3, 99, true, false); break;
    case ftSternAbger: SetLimits(spitzen, 3, 99, true, true); break;
    case ftStern3D: SetLimits(spitzen, 3, 8, true, false); break;
    default: break;
    }
}

// The enum type of the second argument selects the overload. Loading the values is left to the
// TFormTyp version, and only the choice of limits differs.
void TFraPolygonInfos::SetInfos(TPolygonInfos* Infos, TPassepartoutTyp Form)
{
    // The rectangle changes none of the limits.
    SetInfos(Infos, ftRechteck);
    ChangeTyp(Form);
}

void TFraPolygonInfos::ChangeTyp(TPassepartoutTyp Form)
{
    // No form here uses the rounding row, so each listed case hides it; an unlisted form keeps the
    // settings of the one before.
    switch (Form) {
    case pptPolygon: SetLimits(QStringLiteral("Anzahl der Ecken:"), 3, 99, false, false); break;
    case pptSternPoly:
    case pptSternKonkav:
    case pptSternWeihn: SetLimits(QStringLiteral("Anzahl der Spitzen:"), 3, 99, true, false); break;
    default: break;
    }
}

// ---------------------------------------------------------------- rounded corners

TFraRundungen::TFraRundungen(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    GBRundungen = new TKalGroupBox(this);
    GBRundungen->setAlignment(Qt::AlignHCenter);
    haupt->addWidget(GBRundungen);
    // The grid has four rows and three columns. The corner boxes take its outer cells, so each
    // sits where its corner is, and the two kinds of rounding share rows 1 and 2 between them.
    auto* g = new QGridLayout(GBRundungen);
    const auto ecke = [this](const QString& Name) {
        auto* cb = new TMyCheckBox(GBRundungen);
        // The boxes have no text of their own; the accessible name and the tool tip tell which
        // corner each one stands for.
        cb->setAccessibleName(Name);
        cb->setToolTip(Name);
        return cb;
    };
    CBEckeOL = ecke(QStringLiteral("Ecke oben links"));
    CBEckeOR = ecke(QStringLiteral("Ecke oben rechts"));
    CBEckeUL = ecke(QStringLiteral("Ecke unten links"));
    CBEckeUR = ecke(QStringLiteral("Ecke unten rechts"));
    g->addWidget(CBEckeOL, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(CBEckeOR, 0, 2, Qt::AlignRight | Qt::AlignTop);
    g->addWidget(CBEckeUL, 3, 0, Qt::AlignLeft | Qt::AlignBottom);
    g->addWidget(CBEckeUR, 3, 2, Qt::AlignRight | Qt::AlignBottom);
    RBRundungG = new QRadioButton(QStringLiteral("Gleichmäßig:"), GBRundungen);
    g->addWidget(RBRundungG, 1, 1);
    // Made without a parent because its panel is created only afterwards; setParent below puts it
    // there.
    FIRundungA = NewShapeInput(nullptr, 0, 30, QStringLiteral("Rundung"));
    PnRundungG = new TKalPanel(GBRundungen);
    {
        auto* l = new QHBoxLayout(PnRundungG);
        l->setContentsMargins(2, 2, 2, 2);
        FIRundungA->setParent(PnRundungG);
        l->addWidget(FIRundungA);
        l->addWidget(new QLabel(QStringLiteral("mm"), PnRundungG));
    }
    g->addWidget(PnRundungG, 1, 2);
    RBRundungU = new QRadioButton(QStringLiteral("Unterschiedlich:"), GBRundungen);
    g->addWidget(RBRundungU, 2, 1);
    FIRundungH = NewShapeInput(nullptr, 0, 30, QStringLiteral("Rundung horizontal"));
    FIRundungV = NewShapeInput(nullptr, 0, 30, QStringLiteral("Rundung vertikal"));
    PnRundungU = new TKalPanel(GBRundungen);
    {
        auto* l = new QHBoxLayout(PnRundungU);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(new QLabel(QStringLiteral("horiz.:"), PnRundungU));
        FIRundungH->setParent(PnRundungU);
        l->addWidget(FIRundungH);
        l->addWidget(new QLabel(QStringLiteral("vert.:"), PnRundungU));
        FIRundungV->setParent(PnRundungU);
        l->addWidget(FIRundungV);
        l->addWidget(new QLabel(QStringLiteral("mm"), PnRundungU));
    }
    g->addWidget(PnRundungU, 2, 2);

    // One handler body serves all four corners, with the setter passed as a member pointer. cb and
    // Set are captured by value because these parameters are gone by the time the box is clicked.
    const auto eckeKlick = [this](TMyCheckBox* cb, void (TRundungenInfos::*Set)(bool)) {
        cb->OnClick = [this, cb, Set](TObject*) {
            if (FUpdating || !FInfos)
                return;
            (FInfos->*Set)(cb->Checked());
            Report();
        };
    };
    eckeKlick(CBEckeOL, &TRundungenInfos::SetEckeOL);
    eckeKlick(CBEckeOR, &TRundungenInfos::SetEckeOR);
    eckeKlick(CBEckeUL, &TRundungenInfos::SetEckeUL);
    eckeKlick(CBEckeUR, &TRundungenInfos::SetEckeUR);
    // Qt emits clicked for a click but not for setChecked, so loading values in SetInfos does not
    // come through here.
    connect(RBRundungG, &QRadioButton::clicked, this, [this] {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetRundungG(true);
        Report();
        // Only the panel of the chosen kind accepts input. The other one is disabled but keeps its
        // values, so switching back shows them again.
        PnRundungG->SetEnabled(true);
        PnRundungU->SetEnabled(false);
    });
    connect(RBRundungU, &QRadioButton::clicked, this, [this] {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetRundungG(false);
        Report();
        PnRundungU->SetEnabled(true);
        PnRundungG->SetEnabled(false);
    });
    // The object holds ten times the millimetres shown: 2.5 in the input is stored as 25, and
    // SetInfos divides by 10. The input range of 0 to 30 thus becomes 0 to 300.
    const auto wert = [this](TFloatInput* fi, void (TRundungenInfos::*Set)(float)) {
        fi->OnChangeValue = [this, fi, Set](TObject*) {
            if (FUpdating || !FInfos)
                return;
            (FInfos->*Set)(float(fi->Value() * 10.0));
            Report();
        };
    };
    wert(FIRundungA, &TRundungenInfos::SetRundungA);
    wert(FIRundungH, &TRundungenInfos::SetRundungH);
    wert(FIRundungV, &TRundungenInfos::SetRundungV);
    ChangeTyp(true);
}

void TFraRundungen::Report()
{
    if (OnChange)
        OnChange(this);
}

void TFraRundungen::SetOnRangeError(const TInputRangeError& Handler)
{
    for (TFloatInput* fi : {FIRundungA, FIRundungH, FIRundungV})
        fi->OnRangeError = Handler;
}

void TFraRundungen::SetInfos(TRundungenInfos* Infos, bool Rundungen)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FInfos = Infos;
    (Infos->RundungG() ? RBRundungG : RBRundungU)->setChecked(true);
    FIRundungA->SetValue(Infos->RundungA() / 10.0);
    FIRundungH->SetValue(Infos->RundungH() / 10.0);
    FIRundungV->SetValue(Infos->RundungV() / 10.0);
    CBEckeOL->SetChecked(Infos->EckeOL());
    CBEckeOR->SetChecked(Infos->EckeOR());
    CBEckeUL->SetChecked(Infos->EckeUL());
    CBEckeUR->SetChecked(Infos->EckeUR());
    // The panels are set here as well, because setChecked above does not run the click handlers
    // that otherwise switch them.
    PnRundungG->SetEnabled(Infos->RundungG());
    PnRundungU->SetEnabled(!Infos->RundungG());
    ChangeTyp(Rundungen);
}

void TFraRundungen::ChangeTyp(bool Rundungen)
{
    // Only the caption tells the two apart; corners and amounts are edited through the same inputs
    // and setters.
    GBRundungen->SetCaption(Rundungen ? QStringLiteral(" Rundungen: ") : QStringLiteral(" Abflachungen: "));
}

// ---------------------------------------------------------------- bulges

TFraBuchtung::TFraBuchtung(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    GBBuchtung = new TKalGroupBox(this);
    GBBuchtung->setAlignment(Qt::AlignHCenter);
    haupt->addWidget(GBBuchtung);
    // The four inputs form a cross in a grid of three by three, each on the side it changes, and
    // the one unit in the middle cell serves them all.
    auto* g = new QGridLayout(GBBuchtung);
    FIBuchtungO = NewShapeInput(GBBuchtung, -30, 30, QStringLiteral("Ausbuchtung oben"));
    // The right and left inputs get their parent from LabelledRow below, while the top and bottom
    // ones stand directly on the group box.
    FIBuchtungR = NewShapeInput(nullptr, -30, 30, QStringLiteral("Ausbuchtung rechts"));
    FIBuchtungU = NewShapeInput(GBBuchtung, -30, 30, QStringLiteral("Ausbuchtung unten"));
    FIBuchtungL = NewShapeInput(nullptr, -30, 30, QStringLiteral("Ausbuchtung links"));
    for (TFloatInput* fi : {FIBuchtungO, FIBuchtungR, FIBuchtungU, FIBuchtungL}) {
        fi->SetAcceptReturn(true);
        fi->SetAutoSelect(true);
    }
    auto* oben = new QVBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("↑"), GBBuchtung), 0, Qt::AlignHCenter);
    oben->addWidget(FIBuchtungO, 0, Qt::AlignHCenter);
    g->addLayout(oben, 0, 1);
    PnBuchtungL = LabelledRow(GBBuchtung, QStringLiteral("←"), FIBuchtungL, QString());
    g->addWidget(PnBuchtungL, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("mm"), GBBuchtung), 1, 1, Qt::AlignCenter);
    PnBuchtungR = LabelledRow(GBBuchtung, QString(), FIBuchtungR, QStringLiteral("→"));
    g->addWidget(PnBuchtungR, 1, 2);
    auto* unten = new QVBoxLayout;
    unten->addWidget(FIBuchtungU, 0, Qt::AlignHCenter);
    unten->addWidget(new QLabel(QStringLiteral("↓"), GBBuchtung), 0, Qt::AlignHCenter);
    g->addLayout(unten, 2, 1);

    // Values are stored as ten times the millimetres shown, with the sign giving the direction:
    // -1.5 becomes -15 and points inwards, 1.5 becomes 15 and points outwards.
    const auto wert = [this](TFloatInput* fi, void (TBuchtungenInfos::*Set)(float)) {
        fi->OnChangeValue = [this, fi, Set](TObject*) {
            if (FUpdating || !FInfos)
                return;
            (FInfos->*Set)(float(fi->Value() * 10.0));
            if (OnChange)
                OnChange(this);
        };
    };
    wert(FIBuchtungO, &TBuchtungenInfos::SetBuchtungO);
    wert(FIBuchtungR, &TBuchtungenInfos::SetBuchtungR);
    wert(FIBuchtungU, &TBuchtungenInfos::SetBuchtungU);
    wert(FIBuchtungL, &TBuchtungenInfos::SetBuchtungL);
    GBBuchtung->SetCaption(QStringLiteral(" Aus- und Einbuchtungen: "));
}

void TFraBuchtung::SetOnRangeError(const TInputRangeError& Handler)
{
    for (TFloatInput* fi : {FIBuchtungO, FIBuchtungR, FIBuchtungU, FIBuchtungL})
        fi->OnRangeError = Handler;
}

void TFraBuchtung::SetInfos(TBuchtungenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FInfos = Infos;
    // The side inputs are only hidden; their values are still loaded below, and the object's left
    // and right bulges stay untouched.
    PnBuchtungL->setVisible(!NurObenUndUnten);
    PnBuchtungR->setVisible(!NurObenUndUnten);
    GBBuchtung->SetCaption(NurAusbuchtung ? QStringLiteral(" Ausbuchtungen: ")
                                          : QStringLiteral(" Aus- und Einbuchtungen: "));
    // The lower limit is set before the values, so they meet the range that applies to them.
    // FUpdating is already set, so a value changed by the new limit would not be written to the
    // object.
    for (TFloatInput* fi : {FIBuchtungO, FIBuchtungR, FIBuchtungU, FIBuchtungL})
        fi->SetMin(NurAusbuchtung ? 0 : -30);
    FIBuchtungO->SetValue(Infos->BuchtungO() / 10.0);
    FIBuchtungR->SetValue(Infos->BuchtungR() / 10.0);
    FIBuchtungU->SetValue(Infos->BuchtungU() / 10.0);
    FIBuchtungL->SetValue(Infos->BuchtungL() / 10.0);
}
