/*
 * Edits one frame pattern: its type, length, the sections A to I, the four flank forms and the two
 * heights. The dialog works on FMuster, its own record: Begin fills it from the caller's, the
 * controls write each change straight into it, and Finish copies it back only for result 6.
 * ShowMuster goes the other way, from FMuster to the controls, with FSetting raised so that their
 * handlers do not write back meanwhile. The schematic, the list glyphs and the flank lists share
 * FlankWay and FlankPath or their order of bumps, while the preview lets the record draw itself.
 */
#include "ui/properties/dialogs/RahmenMusterDlg.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldRahmen.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/BorderDlgParts.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The schematic in design pixels: white area, line area, guide lines, section borders.
constexpr QRect SchemaMusterRect{QPoint(8, 30), QPoint(450, 90)};
constexpr QRect SchemaLineRect{QPoint(10, 8), QPoint(456, 123)};
// The middle line is the base line of the motif. A bump upwards fills the band from 37 to 60, one
// downwards the band from 60 to 83, so both are 23 high.
constexpr int32_t SchemaHLine1 = 37;
constexpr int32_t SchemaHLine2 = 60;
constexpr int32_t SchemaHLine3 = 83;
// Nine columns of equal width stand for the sections A to I: they begin at 12, 60, 108 and so on,
// and the last ends at 12 + 9 * 48 = 444. The real section lengths do not change them.
constexpr int32_t SchemaLeft = 12;
constexpr int32_t SchemaColumn = 48;
constexpr QSize SchemaSize{464, 131};

// The preview shows a sheet of 60 by 10 mm (in tenths of a millimetre).
constexpr float MusterPreviewWidth = 600;
// The preview box of 456 by 76 design pixels has the same 6 to 1 shape, so the sheet fills it
// without a margin at a scale of 0.76.
constexpr float MusterPreviewHeight = 100;

// Used for two different things: the first eight name the sections in the inputs, and all eleven
// name the flank forms, indexed by the rstType value.
const char* const FlankLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};

// A flank as a chain of cubic pieces: start point, then three points per piece.
using TFlankChain = std::vector<QPointF>;

// Gives the form as it looks when leaving the base line upwards, from the bottom left to the top
// right corner of the cell. FlankPath derives the other three ways by mirroring, so a new form
// needs only this one drawing. It must start and end in these corners, or the motif gets a step.
TFlankChain BaseFlank(int32_t Form, const QRectF& C)
{
    const double l = C.left(), t = C.top(), r = C.right(), b = C.bottom();
    const double cx = (l + r) / 2, cy = (t + b) / 2, w = r - l, h = b - t;
    TFlankChain c{{l, b}};
    // A straight piece is written as a cubic with its control points on its own ends. That keeps
    // every chain at 3n + 1 points, which FlankPath relies on when it reverses the chain and reads
    // three points at a time.
    const auto line = [&c](QPointF P) {
        const QPointF from = c.back();
        c.insert(c.end(), {from, P, P});
    };
    const auto bez = [&c](QPointF C1, QPointF C2, QPointF P) { c.insert(c.end(), {C1, C2, P}); };
    switch (Form) {
    case rstTypeB: line({l, cy}), line({cx, t}), line({r, t}); break;
    case rstTypeC: line({l, cy}), line({cx, cy}), line({cx, t}), line({r, t}); break;
    case rstTypeD: bez({l, cy}, {cx, t}, {r, t}); break;
    case rstTypeE: bez({cx, b}, {r, cy}, {r, t}); break;
    case rstTypeF: bez({l, t}, {l, t}, {r, t}); break;
    case rstTypeG: bez({r, b}, {r, b}, {r, t}); break;
    case rstTypeH: bez({l, t}, {r, b}, {r, t}); break;
    case rstTypeI: bez({r, b}, {l, t}, {r, t}); break;
    // J and K put their control points a full cell outside, yet the curve stays within the cell
    // and doubles back on itself, J in height and K in width. A quarter of the way along, J is
    // already about 72 per cent up, at three quarters it has dropped to about 28, and then it
    // rises to the corner.
    case rstTypeJ: bez({l, t - h}, {r, b + h}, {r, t}); break;
    case rstTypeK: bez({r + w, b}, {l - w, t}, {r, t}); break;
    // Form A, and also any value outside the known forms, becomes the plain diagonal.
    default: line({r, t}); break;
    }
    return c;
}

// A value of a damaged record that is not a number shows as 0.
double MusterShownValue(double V) { return std::isfinite(V) ? V : 0; }

} // namespace

// Tells which way a flank runs for a pattern type. Idx 0 and 1 are the leaving and returning flank
// of the first bump (sections B and D), 2 and 3 those of the second (F and H).
TFlankWay FlankWay(int32_t Typ, int32_t Idx)
{
    using enum TFlankWay;
    // One row per type: up then down, down then up, twice up, twice down. Each leaving way is
    // followed by the return from the same side, and PaintSchematic depends on this because it
    // uses one band for both flanks of a bump. PaintTypeItem repeats the same order by hand, so
    // change both together.
    static constexpr TFlankWay Ways[4][4] = {{LeavingUp, ReturningDown, LeavingDown, ReturningUp},
                                             {LeavingDown, ReturningUp, LeavingUp, ReturningDown},
                                             {LeavingUp, ReturningDown, LeavingUp, ReturningDown},
                                             {LeavingDown, ReturningUp, LeavingDown, ReturningUp}};
    // An unknown type falls back to the first row, and the mask keeps Idx within 0 to 3, so a
    // damaged record cannot index past the table.
    return Ways[Typ >= rmType1 && Typ <= rmType4 ? Typ : rmType1][Idx & 3];
}

// Builds the path of one flank inside Cell, running from left to right whatever the way, so that a
// caller can append it to a line drawn in that direction.
QPainterPath FlankPath(int32_t Form, const QRectF& Cell, TFlankWay Way)
{
    TFlankChain c = BaseFlank(Form, Cell);
    // Mirroring at the middle of the cell is the sum of both edges minus the coordinate: in a cell
    // from 37 to 60 the sum is 97, so 37 becomes 60 and 60 becomes 37.
    const double lr = Cell.left() + Cell.right(), tb = Cell.top() + Cell.bottom();
    for (QPointF& p : c) {
        if (Way == TFlankWay::LeavingDown || Way == TFlankWay::ReturningUp)
            p.setY(tb - p.y());
        // ReturningUp is mirrored in both directions. Its chain then runs from top right to bottom
        // left, and the reversal below makes it rise from bottom left to top right.
        if (Way == TFlankWay::ReturningDown || Way == TFlankWay::ReturningUp)
            p.setX(lr - p.x());
    }
    // Mirrored left to right the chain runs from right to left: run it backwards.
    if (Way == TFlankWay::ReturningDown || Way == TFlankWay::ReturningUp)
        std::reverse(c.begin(), c.end());
    QPainterPath path(c.front());
    // Point 0 is the start, then each step takes two control points and an end point. The plain
    // diagonal has 4 points and gives one piece, form C has 13 and gives four.
    for (size_t i = 1; i + 2 < c.size(); i += 3)
        path.cubicTo(c[i], c[i + 1], c[i + 2]);
    return path;
}

// FMuster begins as a default record, so that the handlers and paint routines have one to work on
// before Begin replaces it. The closing ShowMuster needs every control, hence its place at the
// end.
TDlgRahmenMuster::TDlgRahmenMuster(QWidget* Parent) : QDialog(Parent), FMuster(std::make_unique<TRMusterInfo>())
{
    setObjectName(QStringLiteral("DlgRahmenMuster"));
    setWindowTitle(QStringLiteral("Rahmenmuster bearbeiten ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FMusterRect = SchemaMusterRect;
    FLineRect = SchemaLineRect;
    FHLine1 = SchemaHLine1;
    FHLine2 = SchemaHLine2;
    FHLine3 = SchemaHLine3;

    auto* box = new QVBoxLayout(this);
    auto* oben = new QGridLayout;
    auto* lbType = new QLabel(QStringLiteral("Mustertyp:"), this);
    DBType = new TDataComboBox(this);
    DBType->SetStyle(csOwnerDrawFixed);
    DBType->SetItemHeight(20);
    // The position in the list equals the type number. ShowMuster and OnSelect use the item index
    // directly as the type, so the entries must keep this order.
    for (int32_t i = 0; i < 4; ++i)
        DBType->AddData(QStringLiteral("Typ %1").arg(i + 1), i);
    DBType->setMinimumWidth(ScaleToDpi(140));
    lbType->setBuddy(DBType);
    oben->addWidget(lbType, 0, 0);
    oben->addWidget(DBType, 1, 0);
    auto* lbLaenge = new QLabel(QStringLiteral("Musterlänge (in mm):"), this);
    FILaenge = new TFloatInput(this);
    FILaenge->SetMin(1);
    FILaenge->SetMax(50);
    FILaenge->SetIncrement(1);
    FILaenge->SetPrecision(1);
    lbLaenge->setBuddy(FILaenge);
    oben->addWidget(lbLaenge, 0, 1);
    oben->addWidget(FILaenge, 1, 1, Qt::AlignLeft);
    CBDynamisch = new TMultilineCheckBox(this);
    CBDynamisch->setText(QStringLiteral("Musterlänge dynamisch ausgleichen"));
    oben->addWidget(CBDynamisch, 1, 2);
    oben->setColumnStretch(2, 1);
    box->addLayout(oben);

    // The schematic with the section inputs and flank lists under it.
    PnMTypeA = new TPaintBox(this);
    PnMTypeA->setAccessibleName(QStringLiteral("Schema des Musters"));
    PnMTypeA->setFixedSize(ScaleToDpi(SchemaSize.width()), ScaleToDpi(SchemaSize.height()));
    PnMTypeA->OnPaint = [this](QPainter& Canvas, const QRect&) { PaintSchematic(Canvas); };
    box->addWidget(PnMTypeA, 0, Qt::AlignLeft);
    auto* abschnitte = new QGridLayout;
    abschnitte->setHorizontalSpacing(2);
    auto* lbProzent = new QLabel(QStringLiteral("in % der Musterlänge"), this);
    abschnitte->addWidget(lbProzent, 0, 0, 1, 9);
    for (int32_t i = 0; i < 8; ++i) {
        auto* ii = new TIntInput(this);
        const bool flank = i % 2 == 1;
        // Odd indices are the flanks B, D, F and H, and 2, 4 and 6 the sections C, E and G between
        // them. Both groups may go below zero; only section A at index 0 starts at 0.
        const bool level = i == 2 || i == 4 || i == 6;
        ii->SetMin(flank ? -90 : level ? -50 : 0);
        ii->SetMax(flank ? 150 : level ? 70 : 50);
        ii->SetShowScrollbar(true);
        ii->setAccessibleName(QStringLiteral("Abschnitt %1 in % der Musterlänge").arg(QString::fromLatin1(FlankLetters[i])));
        IntInputs[size_t(i)] = ii;
        abschnitte->addWidget(ii, 1, i);
        ii->OnChangeValue = [this, i](TObject*) { SectionChange(i); };
        // A step keeps the sections A to H above 5 and at most 100 per cent.
        ii->OnBeforeChanging = [this, i](TObject*, bool& Allow, int32_t& NewValue) {
            // The new value stands in for this input's old one, and the other seven count as they
            // are shown. If those add up to 60, then 40 is allowed and 41 is refused, which would
            // leave less than nothing for section I.
            int32_t sum = NewValue;
            for (int32_t k = 0; k < 8; ++k)
                if (k != i)
                    sum += IntInputs[size_t(k)]->Value();
            Allow = sum > 5 && sum <= 100;
        };
    }
    Txt1I = new QLabel(this);
    Txt1I->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Txt1I->setMinimumWidth(ScaleToDpi(30));
    Txt1I->setAccessibleName(QStringLiteral("Abschnitt I in % der Musterlänge"));
    abschnitte->addWidget(Txt1I, 1, 8);
    // List f belongs to flank f and sits in column 2 * f + 1, below the input of its section: 0 to
    // 3 stand under B, D, F and H.
    for (int32_t f = 0; f < 4; ++f) {
        auto* cb = new TDataComboBox(this);
        cb->SetStyle(csOwnerDrawFixed);
        cb->SetItemHeight(22);
        for (int32_t k = rstTypeA; k <= rstTypeK; ++k)
            cb->AddData(QString::fromLatin1(FlankLetters[k]), k);
        cb->setAccessibleName(QStringLiteral("Steigung %1").arg(QString::fromLatin1(FlankLetters[2 * f + 1])));
        cb->setMinimumWidth(ScaleToDpi(52));
        cb->OnDrawItem = [this, f](TObject*, int32_t Index, const TRect& R, TOwnerDrawState State, QPainter* Canvas) {
            Canvas->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()),
                             State.testFlag(odSelected) ? palette().highlight() : palette().base());
            Canvas->setPen(QPen(State.testFlag(odSelected) ? palette().highlightedText().color() : palette().text().color(), 2));
            PaintFlankItem(Canvas, f, Index, QRect(R.Left, R.Top, R.Width(), R.Height()));
        };
        // FSetting is tested so that filling the lists from the record does not write into that
        // same record. The schematic and the preview both show the form, so both are repainted.
        cb->OnSelect = [this, f, cb](TObject*) {
            if (FSetting)
                return;
            FMuster->SetSteigung(f, int32_t(cb->Data(cb->ItemIndex())));
            RepaintAll();
        };
        CBSteig[size_t(f)] = cb;
        abschnitte->addWidget(cb, 2, 2 * f + 1);
    }
    box->addLayout(abschnitte);

    auto* hoehen = new QHBoxLayout;
    const auto hoehe = [this, hoehen](const QString& Caption) {
        auto* lb = new QLabel(Caption, this);
        auto* fi = new TFloatInput(this);
        fi->SetMin(0);
        fi->SetMax(10);
        fi->SetIncrement(0.1);
        fi->SetPrecision(1);
        lb->setBuddy(fi);
        hoehen->addWidget(lb);
        hoehen->addWidget(fi);
        hoehen->addWidget(new QLabel(QStringLiteral("mm"), this));
        hoehen->addSpacing(ScaleToDpi(12));
        return fi;
    };
    FIHoeheO = hoehe(QStringLiteral("Höhe oben:"));
    FIHoeheU = hoehe(QStringLiteral("Höhe unten:"));
    hoehen->addStretch(1);
    box->addLayout(hoehen);

    Preview1 = new TPaintBox(this);
    Preview1->setAccessibleName(QStringLiteral("Vorschau des Musters"));
    Preview1->setFixedSize(ScaleToDpi(456), ScaleToDpi(76));
    Preview1->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintPreview(Canvas, Rect); };
    box->addWidget(Preview1, 0, Qt::AlignLeft);

    AddTakeOverButtons(this, box, 174, BtnUebernehmen, BtnVerwerfen, BtnHilfe);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The handler is given the raw pointer of this message, so the message has to exist before the
    // inputs are connected to it.
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    const TInputRangeError rangeError = RangeErrorHandler(MsgRangeError.get());
    for (TIntInput* ii : IntInputs)
        ii->OnRangeError = rangeError;
    for (TFloatInput* fi : {FILaenge, FIHoeheO, FIHoeheU})
        fi->OnRangeError = rangeError;

    DBType->OnDrawItem = [this](TObject*, int32_t Index, const TRect& R, TOwnerDrawState State, QPainter* Canvas) {
        Canvas->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()),
                         State.testFlag(odSelected) ? palette().highlight() : palette().base());
        Canvas->setPen(QPen(State.testFlag(odSelected) ? palette().highlightedText().color() : palette().text().color(), 2));
        PaintTypeItem(Canvas, Index, QRect(R.Left, R.Top, R.Width(), R.Height()));
    };
    // The type also turns the flank glyphs, so it repaints even while the controls are filled.
    DBType->OnSelect = [this](TObject*) {
        // With nothing selected the item index is -1, which is taken as type 0.
        FMuster->SetTyp(int32_t(std::max(0, DBType->ItemIndex())));
        RepaintAll();
        for (TDataComboBox* cb : CBSteig)
            cb->update();
    };
    CBDynamisch->OnClick = [this](TObject*) {
        if (FSetting)
            return;
        FMuster->SetDynamisch(CBDynamisch->Checked());
        Preview1->update();
    };
    // Length and heights: tenths of a millimetre.
    const auto laenge = [this](TFloatInput* Input, void (TRMusterInfo::*Set)(float)) {
        // One handler serves all three inputs, with the setter passed in as a member pointer. The
        // rounding gives whole tenths: 12.3 mm is stored as 123, free of the small error of the
        // multiplication.
        Input->OnChangeValue = [this, Input, Set](TObject*) {
            if (FSetting)
                return;
            (FMuster.get()->*Set)(float(std::lround(Input->Value() * 10)));
            Preview1->update();
        };
    };
    laenge(FILaenge, &TRMusterInfo::SetLaenge);
    laenge(FIHoeheO, &TRMusterInfo::SetHoeheO);
    laenge(FIHoeheU, &TRMusterInfo::SetHoeheU);
    ShowMuster();
}

TDlgRahmenMuster::~TDlgRahmenMuster() = default;

bool TDlgRahmenMuster::Execute(TRMusterInfo* MusterInfo)
{
    return RunTakeOverDialog<TDlgRahmenMuster>(MusterInfo);
}

// From here on the dialog changes only its own record. The caller's one stays as it was until
// Finish, so discarding needs no undo.
void TDlgRahmenMuster::Begin(const TRMusterInfo* MusterInfo)
{
    FMuster = std::make_unique<TRMusterInfo>(MusterInfo);
    ShowMuster();
}

// Any result other than 6, or a null target, leaves the caller's record untouched and returns
// false.
bool TDlgRahmenMuster::Finish(int32_t ModalResult, TRMusterInfo* MusterInfo)
{
    if (ModalResult != 6 || !MusterInfo)
        return false;
    MusterInfo->Copy(FMuster.get());
    return true;
}

// For result 6 an input that fails the range check ends the call before QDialog::done, so the
// dialog stays open with its values. Other results close it unchecked, since nothing is taken over
// then.
void TDlgRahmenMuster::done(int Result)
{
    if (Result == 6) {
        if (!InputsInRange({FILaenge, FIHoeheO, FIHoeheU, IntInputs[0], IntInputs[1], IntInputs[2], IntInputs[3],
                            IntInputs[4], IntInputs[5], IntInputs[6], IntInputs[7]}))
            return;
        // A typed value not yet taken over counts as well.
        for (int32_t i = 0; i < 8; ++i)
            FMuster->SetAbschnitt(i, float(IntInputs[size_t(i)]->Value()) / 100.0f);
        FMuster->SetLaenge(float(std::lround(FILaenge->Value() * 10)));
        FMuster->SetHoeheO(float(std::lround(FIHoeheO->Value() * 10)));
        FMuster->SetHoeheU(float(std::lround(FIHoeheU->Value() * 10)));
    }
    QDialog::done(Result);
}

// Fills all controls from FMuster. It must run whenever the record is replaced, otherwise the next
// change would mix old inputs with the new record.
void TDlgRahmenMuster::ShowMuster()
{
    FSetting = true;
    // The guard lowers the flag however the function is left. If it stayed raised, the handlers
    // that test it would ignore the user's input.
    const auto fertig = qScopeGuard([this] { FSetting = false; });
    DBType->SetItemIndex(FMuster->Typ());
    CBDynamisch->SetChecked(FMuster->Dynamisch());
    FILaenge->ApplyValue(MusterShownValue(FMuster->Laenge() / 10.0));
    // Sections are stored as fractions and shown as whole per cent: 0.125 becomes 12.5 and shows
    // as 13. A value that is not finite is turned into 0 first, because clamping does not remove a
    // NaN, and the clamp keeps the rounded number within int32_t.
    for (int32_t i = 0; i < 8; ++i)
        IntInputs[size_t(i)]->ApplyValue(
            int32_t(std::lround(std::clamp(MusterShownValue(double(FMuster->Abschnitt(i)) * 100), -1e6, 1e6))));
    FIHoeheO->ApplyValue(MusterShownValue(FMuster->HoeheO() / 10.0));
    FIHoeheU->ApplyValue(MusterShownValue(FMuster->HoeheU() / 10.0));
    UpdateTxt1I();
    for (int32_t f = 0; f < 4; ++f)
        CBSteig[size_t(f)]->SetItemIndex(FMuster->Steigung(f));
    RepaintAll();
}

// Works from the fractions in FMuster and not from the rounded inputs. A sum of 0.9 shows 10, a
// sum of 1.05 shows -5, and a sum that is not finite leaves the label empty.
void TDlgRahmenMuster::UpdateTxt1I()
{
    double sum = 0;
    for (int32_t i = 0; i < 8; ++i)
        sum += double(FMuster->Abschnitt(i));
    const double rest = (1 - sum) * 100;
    Txt1I->setText(std::isfinite(rest) ? QString::number(std::lround(rest)) : QString());
}

// Turns the whole per cent into a fraction, 12 into 0.12, and then updates section I, which
// depends on it. The schematic has fixed columns and needs no repaint.
void TDlgRahmenMuster::SectionChange(int32_t Idx)
{
    if (FSetting)
        return;
    FMuster->SetAbschnitt(Idx, float(IntInputs[size_t(Idx)]->Value()) / 100.0f);
    UpdateTxt1I();
    Preview1->update();
}

// For changes of type or flank form, which appear in both pictures. Lengths, heights and the
// dynamic option touch only the preview.
void TDlgRahmenMuster::RepaintAll()
{
    PnMTypeA->update();
    Preview1->update();
}

// Draws the pattern's structure in design pixels, with guide lines in blue, section borders in red
// and the motif on top in black. It depends only on the type and the four flank forms.
void TDlgRahmenMuster::PaintSchematic(QPainter& Canvas)
{
    Canvas.setRenderHint(QPainter::Antialiasing);
    // Scaling a large number and dividing again recovers the factor with its fraction: if 1000
    // becomes 1250, s is 1.25.
    const double s = ScaleToDpi(1000) / 1000.0;
    Canvas.scale(s, s);
    Canvas.fillRect(FMusterRect, Qt::white);
    Canvas.setPen(QPen(Qt::blue, 1));
    for (const int32_t y : {FHLine1, FHLine2, FHLine3})
        Canvas.drawLine(FLineRect.left(), y, FLineRect.right(), y);
    Canvas.setPen(QPen(Qt::red, 1));
    for (int32_t i = 0; i <= 8; ++i) {
        const int32_t x = SchemaLeft + SchemaColumn * i;
        Canvas.drawLine(x, FLineRect.top(), x, FLineRect.bottom());
    }
    // The ninth column ends at 444. This border is drawn apart from the loop because it starts
    // lower than the others, at 29.
    const int32_t xEnd = SchemaLeft + SchemaColumn * 9;
    Canvas.drawLine(xEnd, 29, xEnd, FLineRect.bottom());

    // One motif: A, B, C, D on the first bump, E, F, G, H on the second, I back on the base line.
    QPainterPath motiv(QPointF(SchemaLeft, FHLine2));
    const auto column = [](int32_t Idx) { return double(SchemaLeft + SchemaColumn * Idx); };
    for (int32_t bump = 0; bump < 2; ++bump) {
        const int32_t a = bump * 4; // section A or E
        motiv.lineTo(column(a + 1), FHLine2);
        const TFlankWay leaving = FlankWay(FMuster->Typ(), bump * 2);
        const bool up = leaving == TFlankWay::LeavingUp;
        // The cell of a flank is the band between the base line and the level the bump reaches: 37
        // to 60 upwards, 60 to 83 downwards. The level is the side of the band away from the base
        // line.
        const double top = up ? FHLine1 : FHLine2;
        const double bottom = up ? FHLine2 : FHLine3;
        const double level = up ? FHLine1 : FHLine3;
        // connectPath joins with a line from the current point. The flank starts exactly where the
        // section before it ended, so no extra stroke appears. For the second bump a is 4, and
        // this flank spans x from 252 to 300.
        motiv.connectPath(FlankPath(FMuster->Steigung(bump * 2), QRectF(QPointF(column(a + 1), top), QPointF(column(a + 2), bottom)), leaving));
        motiv.lineTo(column(a + 3), level);
        motiv.connectPath(FlankPath(FMuster->Steigung(bump * 2 + 1),
                                    QRectF(QPointF(column(a + 3), top), QPointF(column(a + 4), bottom)),
                                    FlankWay(FMuster->Typ(), bump * 2 + 1)));
    }
    motiv.lineTo(xEnd, FHLine2);
    Canvas.setPen(QPen(Qt::black, 2));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawPath(motiv);
}

void TDlgRahmenMuster::PaintPreview(QPainter& Canvas, const QRect& Rect)
{
    // A light pattern would vanish on white, so from a grey value of 224 upwards the background is
    // a medium grey.
    const bool hell = GrayValue(FMuster->Farbe()) >= 224;
    Canvas.fillRect(Rect, hell ? QColor(0xA9, 0xA9, 0xA9) : QColor(Qt::white));
    if (Rect.width() <= 0 || Rect.height() <= 0)
        return;
    // The sheet of 60 by 10 mm fitted into the box.
    const float scale = std::min(float(Rect.width()) / MusterPreviewWidth, float(Rect.height()) / MusterPreviewHeight);
    TMyGraphics g(&Canvas, false, true);
    // The offsets are in pixels of the box, so the shift has to be set before the scaling. In the
    // direction that limits the scale the offset is zero; in the other it centres the sheet.
    g.TranslateTransform((float(Rect.width()) - MusterPreviewWidth * scale) / 2,
                         (float(Rect.height()) - MusterPreviewHeight * scale) / 2);
    g.ScaleTransform(scale, scale);
    FMuster->DrawMuster(&g, TGPRectF{0, 0, MusterPreviewWidth, MusterPreviewHeight});
}

void TDlgRahmenMuster::PaintTypeItem(QPainter* Canvas, int32_t Index, const QRect& Rect)
{
    if (Index < 0)
        return;
    const QRect r = Rect.adjusted(3, 3, -3, -3);
    const int x0 = r.left(), m = r.center().y(), t = r.top(), b = r.bottom();
    // The first bump goes up for types 1 and 3, the second for types 2 and 3, which matches the
    // table in FlankWay.
    const int y1 = Index == rmType1 || Index == rmType3 ? t : b;
    const int y2 = Index == rmType2 || Index == rmType3 ? t : b;
    const QPoint punkte[10] = {{x0, m},      {x0 + 10, m}, {x0 + 20, y1}, {x0 + 30, y1}, {x0 + 40, m},
                               {x0 + 50, m}, {x0 + 60, y2}, {x0 + 70, y2}, {x0 + 80, m}, {r.right(), m}};
    Canvas->setRenderHint(QPainter::Antialiasing);
    Canvas->drawPolyline(punkte, 10);
}

// Draws a form the way it will run at this flank, so the same entry looks mirrored in another list
// or after a change of type. The list index serves as the form, which holds because the lists are
// filled in order from rstTypeA.
void TDlgRahmenMuster::PaintFlankItem(QPainter* Canvas, int32_t Flank, int32_t Index, const QRect& Rect)
{
    if (Index < 0)
        return;
    // An item of 52 by 22 shrinks to 48 by 18, and its square of 18 then starts (48 - 18) / 2 = 15
    // further right.
    QRect r = Rect.adjusted(2, 2, -2, -2);
    // Square, centred horizontally.
    r = QRect(r.left() + (r.width() - r.height()) / 2, r.top(), r.height(), r.height());
    Canvas->setRenderHint(QPainter::Antialiasing);
    Canvas->setBrush(Qt::NoBrush);
    Canvas->drawPath(FlankPath(Index, QRectF(r), FlankWay(FMuster->Typ(), Flank)));
}
