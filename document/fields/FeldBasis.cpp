/*
 * Places, turns, sizes, stores and paints a layout field, as the common base of the field kinds.
 * The position is kept relative to an anchor in the field's region; RecalcRects derives from it
 * the upright rectangle, the turned corners and their bounds, which alignment and painting use. A
 * drag runs through StartMoving or StartSizing, then ChangePos or ChangeSize for the steps, and
 * EndChanging, which applies the limits and sets the position anew. The rendering is cached as a
 * bitmap, and FBildStand takes a new number whenever that bitmap is replaced or dropped.
 */
#include "document/fields/FeldBasis.h"

#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/Regions.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ProgressLine.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

// The calls made through it here test the hook first, so a program that leaves one unset simply
// goes without that service.
TFeldHooks FeldHooks;

namespace {

// Indexed by the type's value, so the rows must stand in the order of TFeldType. A row holds the
// index of the small image, that of the large one and the name shown.
constexpr std::array<TFeldTypInfo, FeldTypeCount> FeldTypInfos{{
    {-1, -1, "???"},
    {23, 82, "Gruppe"},
    {19, 20, "Text"},
    {14, 15, "Sammelfeld"},
    {1, 2, "Bild"},
    {3, 4, "Fläche"},
    {4, 5, "Form"},
    {9, 10, "Linie"},
    {5, 6, "Grafik"},
    {12, 13, "Objekt (OLE)"},
    {13, 14, "Rahmen"},
    {8, 9, "Kalenderfeld"},
    {7, 8, "Kalenderbilder"},
    {20, 21, "Türchenfeld"},
    {18, 19, "Tabelle"},
    {16, 17, "Strichcodefeld"},
    {22, 23, "Wochenfeld"},
    {11, 12, "Notizfeld"},
    {10, 11, "Mengentext"},
    {15, 16, "Shape"},
    {6, 7, "Grafiktext"},
    {2, 3, "CLP-GHS-Feld"},
    {17, 18, "2D-Codefeld"},
    {36, 295, "Variabler Text"},
    {52, 388, "NW-Tabelle"},
    {53, 389, "NW-Tönnchen"},
    {54, 420, "Passepartout"},
}};

constexpr double RadToDeg = 180.0 / std::numbers::pi;

float RectRight(const TGPRectF& R) { return R.X + R.Width; }
float RectBottom(const TGPRectF& R) { return R.Y + R.Height; }

// Turns a rectangle drawn backwards into one with positive sides over the same area: X 100 with
// width -30 becomes X 70 with width 30.
TGPRectF Normalized(float X, float Y, float W, float H)
{
    if (W < 0) {
        X += W;
        W = -W;
    }
    if (H < 0) {
        Y += H;
        H = -H;
    }
    return TGPRectF{X, Y, W, H};
}

TGPPointF RectCenter(const TGPRectF& R) { return TGPPointF{R.X + R.Width / 2, R.Y + R.Height / 2}; }

TGPRectF CornerBounds(const TRotRect& Corners)
{
    int32_t minX = Corners[0].X, maxX = minX, minY = Corners[0].Y, maxY = minY;
    for (const TPoint& p : Corners) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    return TGPRectF{float(minX), float(minY), float(maxX - minX), float(maxY - minY)};
}

// A step of a move that would leave the model's extent, or is no number at all, is shortened to the
// extent's edge: the layout reader refuses positions beyond it, so such a field could not be saved.
float StepWithinModel(float From, float Step)
{
    if (std::isnan(Step))
        return 0;
    const double to = std::clamp(double(From) + double(Step), -MaxModelExtent, MaxModelExtent);
    return static_cast<float>(to - double(From));
}

// What the writer stores of a length or position: never beyond what the reader takes back.
float WithinModel(float Value)
{
    return std::isnan(Value) ? 0.0f : float(std::clamp(double(Value), -MaxModelExtent, MaxModelExtent));
}

} // namespace

// A value beyond the table gets the row of ftKeins instead of reading past the end.
const TFeldTypInfo& FeldTypInfo(TFeldType Type) { return FeldTypInfos[Type < FeldTypeCount ? Type : ftKeins]; }

// ---------------------------------------------------------------- construction

TFeldBasis::TFeldBasis() : FSchatten(CreateFeldSchatten()) { FMarks.fill(TRect(-1, -1, -1, -1)); }

TFeldBasis::TFeldBasis(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY) : TFeldBasis()
{
    FIstNeu = true;
    SetFeldType(ftKeins);
    FBereich = Bereich;
    FPreview = Preview;
    FLayer = AktLayer();
    FPosX = PosX;
    FPosY = PosY;
    if (Bereich) {
        // The given position is absolute, while the field stores its distance from the paint
        // rectangle: 120 in a region painted from 50 is kept as 70.
        FPosX -= Bereich->PaintRect().X;
        FPosY -= Bereich->PaintRect().Y;
        if (FeldHooks.KorrigierePos)
            FeldHooks.KorrigierePos(FPosX, FPosY);
    }
    RecalcRects();
    FMovePosX = FPosX;
    FMovePosY = FPosY;
    FRotFilling = true;
    FChanging = true;
    // Together with FIstNeu this sends the first EndChanging through its sizing branch, where a
    // new field that was hardly drawn out gets its default size.
    FSizeChanged = true;
    SetSinCos();
}

TFeldBasis::TFeldBasis(const TFeldBasis* Source) : TFeldBasis()
{
    BaseCopy(Source);
    SetFeldType(Source->FFeldType);
    RecalcRects();
    SetSinCos();
}

TFeldBasis::TFeldBasis(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldBasis(Source)
{
    // A shifted copy counts as a field of its own and gives up the source's ID, which the plain
    // copy keeps.
    FID = 0;
    FPosX += OffsetX;
    FPosY += OffsetY;
}

TFeldBasis::~TFeldBasis()
{
    // The overview's node never outlives its field.
    if (FInspektorNode && FeldHooks.RemoveInspektorNode)
        FeldHooks.RemoveInspektorNode(this);
}

// Takes over the placement, rotation and shadow but neither the selection nor the rendered bitmap,
// so a copy starts unselected and without a rendering.
void TFeldBasis::BaseCopy(const TFeldBasis* Source)
{
    FFeldType = Source->FFeldType;
    FID = Source->FID;
    FTypImg16Idx = Source->FTypImg16Idx;
    FTypImg22Idx = Source->FTypImg22Idx;
    FIstNeu = Source->FIstNeu;
    FLayer = Source->FLayer;
    FBereich = Source->FBereich;
    FPosX = Source->FPosX;
    FPosY = Source->FPosY;
    FWidth = Source->FWidth;
    FHeight = Source->FHeight;
    FFixiert = Source->FFixiert;
    FSnapHPos = Source->FSnapHPos;
    FSnapVPos = Source->FSnapVPos;
    FSnapMove = Source->FSnapMove;
    FAutoWidth = Source->FAutoWidth;
    FAutoHeight = Source->FAutoHeight;
    FRelXPos = Source->FRelXPos;
    FRelYPos = Source->FRelYPos;
    FOrgRect = Source->FOrgRect;
    FWinRect = Source->FWinRect;
    FPreview = Source->FPreview;
    FRotFilling = Source->FRotFilling;
    FCanRotate = Source->FCanRotate;
    // The rotation is taken as stored: through the angle in degrees (a float, folded into one half
    // turn either way) a clone would write other bytes than its source.
    FOldAngle = Source->CalcFldAngle();
    PutRotate(Source->FRotate);
    // The values go into this field's own shadow object; the two fields never share one.
    AssignFeldSchatten(FSchatten.get(), Source->FSchatten.get());
    RecalcRects();
}

void TFeldBasis::CopyValues(const TFeldBasis* Source)
{
    if (!Source || Source == this)
        return;
    BaseCopy(Source);
    // The cached picture still shows the old values and has to be made anew.
    FreeShowBitmap();
}

void TFeldBasis::SetFeldType(TFeldType Type)
{
    FFeldType = Type;
    const TFeldTypInfo& info = FeldTypInfo(Type);
    FTypImg16Idx = info.Img16;
    FTypImg22Idx = info.Img22;
}

QString TFeldBasis::CalcFeldName() const { return QString::fromUtf8(FeldTypInfo(FFeldType).Name); }

bool TFeldBasis::CanBeFilled() const
{
    switch (FFeldType) {
    case ftText:
    case ftSammel:
    case ftFlaeche:
    case ftForm:
    case ftGrafik:
    case ftObjekt:
    case ftDynRahmen:
    case ftKalender:
    case ftKalBilder:
    case ftTabelle:
    case ftStrichCode:
    case ftWochenKal:
    case ftNotizen:
    case ftMengenText: return true;
    default: return false;
    }
}

TLayoutBasisSeite* TFeldBasis::CalcSeite() const { return FBereich ? FBereich->Seite() : nullptr; }

void TFeldBasis::PutBereich(TLayoutBereich* Value)
{
    if (Value == FBereich)
        return;
    // FPosX and FPosY keep their numbers and from now on count from the new region's anchor. The
    // rectangles follow at the next RecalcRects.
    FBereich = Value;
    UpdateInspektorNode();
}

void TFeldBasis::PutSelected(bool Value)
{
    if (Value == FSelected)
        return;
    FSelected = Value;
    if (Value)
        FShowRotMarks = false;
}

// The name is the first line of the field's text, with an ellipsis if more lines follow. A field
// without text is named by its absolute position divided by ten, so 205 is shown as 20.5 with two
// decimals.
QString TFeldBasis::GetFeldName() const
{
    QString text = GetText(0, false);
    const qsizetype cr = text.indexOf(QChar('\r'));
    if (cr >= 0)
        text = text.left(cr) + QStringLiteral("…");
    if (!text.isEmpty())
        return text;
    const QString name = FFeldType == ftForm ? FeldName() : QStringLiteral("Position");
    return name + Format(QStringLiteral(": %.2f / %.2f"), {double(CalcAbsPosX()) / 10, double(CalcAbsPosY()) / 10});
}

void TFeldBasis::UpdateInspektorNode()
{
    if (FInspektorNode && FeldHooks.UpdateInspektorNode)
        FeldHooks.UpdateInspektorNode(this);
}

void TFeldBasis::InsetContentRect(TGPRectF& Rect) const
{
    Rect.X += FAbstand;
    Rect.Y += FAbstand;
    Rect.Width -= 2 * FAbstand;
    Rect.Height -= 2 * FAbstand;
}

void TFeldBasis::FreeMoveBitmap() { FMoveBitmap.reset(); }

void TFeldBasis::FreeShowBitmap()
{
    FShowBitmap.reset();
    FBildStand = NeuerBildStand();
}

// One counter serves all fields, so no two renderings share a number. It starts by returning 1,
// which leaves 0 for a field that never had one.
uint64_t TFeldBasis::NeuerBildStand()
{
    // Clones take theirs on the zoom worker too.
    static std::atomic<uint64_t> zaehler{0};
    return ++zaehler;
}

void TFeldBasis::Modified() { LayoutModified = true; }

// ---------------------------------------------------------------- the base record

void TFeldBasis::_Read(TReader* Reader)
{
    // The sub-version decides the form of the record: up to 12 the old one with whole numbers,
    // after that the one _Write produces. The ID was added with 28; a field from an older file
    // keeps the one it was constructed with.
    if (Reader->SubVersion() <= 12) {
        ReadRecordA(Reader);
    } else {
        FIstNeu = false;
        FChanging = false;
        if (Reader->SubVersion() >= 28)
            FID = Reader->ReadInteger();
        ReadRecordB(Reader);
    }
    ReadFinished(Reader);
}

// Reads the record in the order _Write stores it. Entries that came with a later sub-version are
// read only from there on, and for older files the constructed values stay. A new entry needs such
// a test and the same place in both methods, or everything behind it is misread.
void TFeldBasis::ReadRecordB(TReader* Reader)
{
    const int32_t sub = Reader->SubVersion();
    const int32_t first = Reader->ReadInteger();
    FBereich = nullptr;
    // -1 stands for a field without a region. From 28 on the numbers are sheet kind, page and
    // region; before that the kind is missing, so 2 followed by 1 means page 2, region 1 of kind
    // 0. They are read even when there is no layout to look them up in, which keeps the reader in
    // step.
    if (first != -1) {
        int32_t blattArt = 0, seite = 0, bereich = 0;
        if (sub >= 28) {
            blattArt = first;
            seite = Reader->ReadInteger();
            bereich = Reader->ReadInteger();
        } else {
            seite = first;
            bereich = Reader->ReadInteger();
        }
        if (TLayoutBasis* layout = DocumentLayout())
            FBereich = layout->GetBereich(blattArt, seite, bereich);
    }
    FPosX = static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent));
    FPosY = static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent));
    FWidth = static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent));
    FHeight = static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent));
    FAutoWidth = Reader->ReadBoolean();
    FAutoHeight = Reader->ReadBoolean();
    // The mask keeps the value within 0 to 3, the four anchors; a stored 4 would be read as 0.
    FRelXPos = static_cast<TRelXPos>(Reader->ReadInteger() & 0x03);
    FRelYPos = static_cast<TRelYpos>(Reader->ReadInteger() & 0x03);
    PutRotate(Reader->ReadFloat());
    FRotFilling = Reader->ReadBoolean();
    if (sub >= 17)
        ReadFeldSchatten(FSchatten.get(), Reader);
    if (sub >= 18)
        FFixiert = Reader->ReadBoolean();
    if (sub >= 28) {
        // Three values exist here, so a number out of range goes to the nearer end, for instance 7
        // to 2.
        FSnapHPos = static_cast<TSnapHPos>(std::clamp(Reader->ReadInteger(), 0, 2));
        FSnapVPos = static_cast<TSnapVPos>(std::clamp(Reader->ReadInteger(), 0, 2));
    }
    if (sub >= 32)
        FSnapMove = Reader->ReadBoolean();
}

void TFeldBasis::ReadRecordA(TReader* Reader)
{
    int32_t nr = Reader->ReadInteger();
    // Files before version 3 number the regions one lower, so a stored -1 becomes 0 and is looked
    // up like the others. A number still negative after this means the first region.
    if (Reader->FileVersion() < 3)
        ++nr;
    FBereich = nullptr;
    if (TLayoutBasis* layout = DocumentLayout())
        FBereich = nr < 0 ? layout->GetBereich(0, 0, 0) : layout->GetBereichAlt(nr);
    FPosX = static_cast<float>(Reader->ReadInteger());
    FPosY = static_cast<float>(Reader->ReadInteger());
    FWidth = static_cast<float>(Reader->ReadInteger());
    FHeight = static_cast<float>(Reader->ReadInteger());
    FAutoWidth = Reader->ReadBoolean();
    FAutoHeight = Reader->ReadBoolean();
    FRelXPos = static_cast<TRelXPos>(Reader->ReadInteger() & 0x03);
    FRelYPos = static_cast<TRelYpos>(Reader->ReadInteger() & 0x03);
    // Rotation came with sub-version 8 and the filling flag with 9; a field from before stays as
    // it was constructed, unturned.
    if (Reader->SubVersion() >= 8)
        PutRotate(Reader->ReadFloat());
    if (Reader->SubVersion() >= 9)
        FRotFilling = Reader->ReadBoolean();
    FIstNeu = false;
    FChanging = false;
}

void TFeldBasis::ReadFinished(TReader* Reader)
{
    FAngle = CalcFldAngle();
    // PutFldAngle compares with FOldAngle, so setting the angle just read changes nothing.
    FOldAngle = FAngle;
    if (TProgressLine* line = GlobalProgressLine(); line && line->Control())
        line->PaintLine(static_cast<int32_t>(Reader->Position()));
}

// The order of the entries is the file format: it has to match _Read and ReadRecordB as they read
// the newest sub-version.
void TFeldBasis::_Write(TWriter* Writer)
{
    if (!FCanEdit)
        return;
    Writer->WriteInteger(FID);
    if (FBereich) {
        TLayoutBasisSeite* seite = FBereich->Seite();
        Writer->WriteInteger(seite ? int32_t(seite->BlattArt()) : 0);
        Writer->WriteInteger(seite ? seite->Index() : 0);
        Writer->WriteInteger(int32_t(FBereich->BereichTyp()));
    } else {
        Writer->WriteInteger(-1);
    }
    Writer->WriteFloat(WithinModel(FPosX));
    Writer->WriteFloat(WithinModel(FPosY));
    Writer->WriteFloat(WithinModel(FWidth));
    Writer->WriteFloat(WithinModel(FHeight));
    Writer->WriteBoolean(FAutoWidth);
    Writer->WriteBoolean(FAutoHeight);
    Writer->WriteInteger(int32_t(FRelXPos));
    Writer->WriteInteger(int32_t(FRelYPos));
    // The rotation is stored in radians as it stands, not through the angle in degrees, so writing
    // and reading do not shift it by rounding.
    Writer->WriteFloat(FRotate);
    Writer->WriteBoolean(FRotFilling);
    WriteFeldSchatten(FSchatten.get(), Writer);
    Writer->WriteBoolean(FFixiert);
    Writer->WriteInteger(int32_t(FSnapHPos));
    Writer->WriteInteger(int32_t(FSnapVPos));
    Writer->WriteBoolean(FSnapMove);
}

void TFeldBasis::_WritePrint(TWriter* Writer)
{
    _Write(Writer);
    if (TProgressLine* line = GlobalProgressLine(); line && line->Control())
        line->OneStep();
}

void TFeldBasis::WriteFeldKopf(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteInteger(FeldTypeCode(FFeldType));
}

// ---------------------------------------------------------------- anchors

float TFeldBasis::EffectiveWidth() const { return FAutoWidth && FBereich ? FBereich->InnerRect().Width : FWidth; }

// With FAutoHeight the field is as high as the region's inner rectangle. Without a region there is
// nothing to fill, and the stored height counts.
float TFeldBasis::EffectiveHeight() const { return FAutoHeight && FBereich ? FBereich->InnerRect().Height : FHeight; }

// Turns a stored position into the left edge. An absolute position counts from the paint rectangle
// or, with Paint false, from the region's own rectangle; the other anchors count from the inner
// rectangle and ignore Paint.
float TFeldBasis::LeftFromPos(float Pos, float W, bool Paint) const
{
    if (!FBereich)
        return Pos;
    if (FRelXPos == rxpAbsolut)
        return (Paint ? FBereich->PaintRect().X : FBereich->BereichRect().X) + Pos;
    const TGPRectF inner = FBereich->InnerRect();
    const float right = inner.X + inner.Width;
    switch (FRelXPos) {
    case rxpRahmenLinks: return inner.X + Pos;
    // With an inner rectangle from 10 to 210, a field 50 wide and Pos 5, the centred left edge is
    // (10 + 210 - 50) / 2 + 5 = 90.
    case rxpRahmenMitte: return (inner.X + right - W) / 2 + Pos;
    // The distance runs inwards from the right edge: in the same rectangle 210 - 50 - 5 = 155, so
    // a larger Pos moves the field to the left.
    default: return right - W - Pos;
    }
}

float TFeldBasis::TopFromPos(float Pos, float H, bool Paint) const
{
    if (!FBereich)
        return Pos;
    if (FRelYPos == rypAbsolut)
        return (Paint ? FBereich->PaintRect().Y : FBereich->BereichRect().Y) + Pos;
    const TGPRectF inner = FBereich->InnerRect();
    const float bottom = inner.Y + inner.Height;
    switch (FRelYPos) {
    case rypRahmenOben: return inner.Y + Pos;
    case rypRahmenMitte: return (inner.Y + bottom - H) / 2 + Pos;
    default: return bottom - H - Pos;
    }
}

// The inverse of LeftFromPos with Paint true; the two must change together. A left edge of 155
// with width 50 and an inner right edge of 210 gives back 210 - 205 = 5.
float TFeldBasis::PosFromLeft(float X, float W) const
{
    if (!FBereich)
        return X;
    if (FRelXPos == rxpAbsolut)
        return X - FBereich->PaintRect().X;
    const TGPRectF inner = FBereich->InnerRect();
    switch (FRelXPos) {
    case rxpRahmenLinks: return X - inner.X;
    case rxpRahmenMitte: return X - (inner.X + (inner.Width - W) / 2);
    default: return inner.X + inner.Width - (X + W);
    }
}

float TFeldBasis::PosFromTop(float Y, float H) const
{
    if (!FBereich)
        return Y;
    if (FRelYPos == rypAbsolut)
        return Y - FBereich->PaintRect().Y;
    const TGPRectF inner = FBereich->InnerRect();
    switch (FRelYPos) {
    case rypRahmenOben: return Y - inner.Y;
    case rypRahmenMitte: return Y - (inner.Y + (inner.Height - H) / 2);
    default: return inner.Y + inner.Height - (Y + H);
    }
}

float TFeldBasis::CalcAbsPosX() const { return LeftFromPos(FPosX, FWidth, false); }

float TFeldBasis::CalcAbsPosY() const { return TopFromPos(FPosY, FHeight, false); }

void TFeldBasis::PutAbsPosX(float Value)
{
    if (Value == CalcAbsPosX())
        return;
    FPosX = PosFromLeft(Value, FWidth);
    RecalcRects();
    UpdateInspektorNode();
}

void TFeldBasis::PutAbsPosY(float Value)
{
    if (Value == CalcAbsPosY())
        return;
    FPosY = PosFromTop(Value, FHeight);
    RecalcRects();
    UpdateInspektorNode();
}

void TFeldBasis::PutRelXPos(TRelXPos Value)
{
    if (Value == FRelXPos)
        return;
    // Only the meaning of FPosX changes, not its number, so the field lands elsewhere once the
    // rectangles are derived again. AnchorX sets both together.
    FRelXPos = Value;
    UpdateInspektorNode();
}

void TFeldBasis::PutRelYPos(TRelYpos Value)
{
    if (Value == FRelYPos)
        return;
    FRelYPos = Value;
    UpdateInspektorNode();
}

void TFeldBasis::PutPosX(float Value)
{
    if (Value == FPosX)
        return;
    FPosX = Value;
    RecalcRects();
    UpdateInspektorNode();
}

void TFeldBasis::PutPosY(float Value)
{
    if (Value == FPosY)
        return;
    FPosY = Value;
    RecalcRects();
    UpdateInspektorNode();
}

void TFeldBasis::PutWidth(float Value)
{
    if (Value == FWidth)
        return;
    FWidth = Value;
    // An equal-sided field takes the new value for both sides, whichever of them is set.
    if (FGleichseitig)
        FHeight = Value;
    // As long as FAutoWidth is set, this replaces the width just stored by that of the region,
    // which is why SizePageWidth clears the flag first.
    RecalcRects();
    UpdateInspektorNode();
    ResetPaths();
}

void TFeldBasis::PutHeight(float Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    if (FGleichseitig)
        FWidth = Value;
    RecalcRects();
    UpdateInspektorNode();
    ResetPaths();
}

// ---------------------------------------------------------------- rotation

void TFeldBasis::SetSinCos()
{
    FSin = std::sin(FRotate);
    FCos = std::cos(FRotate);
    FRotated = FRotate != 0;
    // The angle shown runs against FRotate. It is folded by one turn at the lower end only: 3.5
    // radians give about -200.5 degrees and become 159.5.
    FAngle = static_cast<float>(-FRotate * RadToDeg);
    if (FAngle < -180)
        FAngle += 360;
}

float TFeldBasis::CalcFldAngle() const
{
    auto angle = static_cast<float>(-FRotate * RadToDeg);
    if (angle > 180)
        angle -= 360;
    else if (angle < -180)
        angle += 360;
    return angle;
}

void TFeldBasis::PutRotate(double Value)
{
    if (Value == FRotate)
        return;
    FRotate = Value;
    // The corners are turned with FSin and FCos, so these come first. Paths, laid-out text and the
    // rendering were made for the old angle and are dropped after that.
    SetSinCos();
    UpdateRotCorners();
    ResetPaths();
    ResetTextChars();
    FreeShowBitmap();
}

void TFeldBasis::PutFldAngle(float Value)
{
    // Compared with the angle last set instead of the one computed from FRotate, where the way
    // through radians could differ in the last digits and look like a change.
    if (Value == FOldAngle)
        return;
    FOldAngle = Value;
    PutRotate(-Value / RadToDeg);
}

// ---------------------------------------------------------------- geometry

void TFeldBasis::CornersFromRect(const TGPRectF& R)
{
    const auto l = static_cast<int32_t>(Round(R.X)), t = static_cast<int32_t>(Round(R.Y));
    const auto r = static_cast<int32_t>(Round(RectRight(R))), b = static_cast<int32_t>(Round(RectBottom(R)));
    FRotRect = {TPoint{l, t}, TPoint{r, t}, TPoint{r, b}, TPoint{l, b}};
}

// Turns the corners where they stand, so a second call turns further; callers that want a given
// angle start from CornersFromRect. With Sin 1 and Cos 0 about (100, 100), the corner (110, 100)
// goes to (100, 110), clockwise since Y runs down.
void TFeldBasis::TurnCorners(const TGPPointF& C, double Sin, double Cos)
{
    for (TPoint& p : FRotRect) {
        const auto dx = static_cast<float>(p.X - C.X), dy = static_cast<float>(p.Y - C.Y);
        p = TPoint{static_cast<int32_t>(Round(dx * Cos - dy * Sin + C.X)),
                   static_cast<int32_t>(Round(dx * Sin + dy * Cos + C.Y))};
    }
}

void TFeldBasis::RotBoundsFromCorners()
{
    // A field that is not turned keeps the exact upright rectangle; only a turned one takes the
    // bounds of its corners, which are whole numbers.
    if (!(FCanRotate && FRotated)) {
        FRotBounds = FWinRect;
        return;
    }
    FRotBounds = CornerBounds(FRotRect);
}

void TFeldBasis::UpdateRotCorners()
{
    if (!FRotated)
        return;
    CornersFromRect(FWinRect);
    FCenter = RectCenter(FWinRect);
    TurnCorners(FCenter, FSin, FCos);
}

// Derives every rectangle anew from position, size and anchor, so what was written into them
// directly is lost here. Without a region there is no anchor to count from and they stay as they
// are.
void TFeldBasis::RecalcRects()
{
    if (!FBereich)
        return;
    FRotRegion.reset();
    // The effective size comes before the position, because centred and right-hand anchors need
    // the width to find the left edge. An automatic size is also stored in FWidth and FHeight this
    // way.
    FWidth = EffectiveWidth();
    FHeight = EffectiveHeight();
    const float left = LeftFromPos(FPosX, FWidth, true);
    const float top = TopFromPos(FPosY, FHeight, true);
    FWinRect = Normalized(left, top, FWidth, FHeight);
    FOrgRect = FWinRect;
    FCenter = RectCenter(FWinRect);
    if (FCanRotate) {
        CornersFromRect(FWinRect);
        if (FRotated) {
            TurnCorners(FCenter, FSin, FCos);
            // Only a turned field gets a region of its four corners; for the others FRotRegion
            // stays null.
            FRotRegion = std::make_unique<TRegion>(FRotRect.data(), 4, WINDING);
        }
    }
    RotBoundsFromCorners();
}

void TFeldBasis::UpdateRelRect()
{
    // A field in a group keeps the rectangles it has; deriving them from its own position would
    // overwrite them.
    if (!FGruppe)
        RecalcRects();
    // Measured from the centre, where painting puts its origin: a field of 100 by 40 runs from
    // -50, -20.
    FRelRect = TGPRectF{FWinRect.X - FCenter.X, FWinRect.Y - FCenter.Y, FWinRect.Width, FWinRect.Height};
}

TRect TFeldBasis::GetWinRect() const
{
    const auto l = static_cast<int32_t>(Round(FWinRect.X)), t = static_cast<int32_t>(Round(FWinRect.Y));
    return TRect(l, t, l + static_cast<int32_t>(Round(FWinRect.Width)),
                 t + static_cast<int32_t>(Round(FWinRect.Height)));
}

TGPPointF TFeldBasis::ToFieldCoords(const TGPPointF& P) const
{
    TGPPointF p = P;
    if (FAngle != 0) {
        // FAngle has the opposite sign of FRotate, so this turns the point back into the upright
        // field. What is returned counts from the field's centre, not from its top-left corner.
        const double theta = FAngle / RadToDeg;
        const double dx = P.X - FCenter.X, dy = P.Y - FCenter.Y;
        p = TGPPointF{static_cast<float>(dx * std::cos(theta) - dy * std::sin(theta) + FCenter.X),
                      static_cast<float>(dx * std::sin(theta) + dy * std::cos(theta) + FCenter.Y)};
    }
    const TGPPointF c = RectCenter(FOrgRect);
    return TGPPointF{p.X - c.X, p.Y - c.Y};
}

// Sets the rectangle without touching position, size or anchor. The next RecalcRects would derive
// the old one again, which UpdateRelRect avoids for fields in a group.
void TFeldBasis::ChangeWinRect(float NewX, float NewY, float NewW, float NewH)
{
    FWinRect = TGPRectF{NewX, NewY, NewW, NewH};
    FOrgRect = FWinRect;
    RotBoundsFromCorners();
    ResetTextChars();
    ResetPaths();
}

// ---------------------------------------------------------------- alignment

float TFeldBasis::CalcAlignLeft() const { return FRotBounds.X; }
float TFeldBasis::CalcAlignTop() const { return FRotBounds.Y; }
float TFeldBasis::CalcAlignRight() const { return RectRight(FRotBounds); }
float TFeldBasis::CalcAlignBottom() const { return RectBottom(FRotBounds); }
float TFeldBasis::CalcAlignWidth() const { return FRotBounds.Width; }
float TFeldBasis::CalcAlignHeight() const { return FRotBounds.Height; }
// A field turns about its centre, so the centre needs no correction for the rotation, unlike the
// edges.
float TFeldBasis::CalcAlignCenterH() const { return CalcAbsPosX() + FWidth / 2; }
float TFeldBasis::CalcAlignCenterV() const { return CalcAbsPosY() + FHeight / 2; }

// Value is meant for the turned bounds, while the position belongs to the upright rectangle, so
// their distance is taken off. With the rectangle at 100 and the bounds at 80, a wanted left of 50
// puts the rectangle at 70.
void TFeldBasis::PutAlignLeft(float Value) { PutAbsPosX(FRotated ? Value - (FRotBounds.X - FWinRect.X) : Value); }

void TFeldBasis::PutAlignTop(float Value) { PutAbsPosY(FRotated ? Value - (FRotBounds.Y - FWinRect.Y) : Value); }

void TFeldBasis::PutAlignRight(float Value)
{
    if (FRotated)
        Value -= RectRight(FRotBounds) - RectRight(FWinRect);
    PutAbsPosX(Value - FWidth);
}

void TFeldBasis::PutAlignBottom(float Value)
{
    if (FRotated)
        Value -= RectBottom(FRotBounds) - RectBottom(FWinRect);
    PutAbsPosY(Value - FHeight);
}

void TFeldBasis::PutAlignCenterH(float Value) { PutAbsPosX(Value - FWidth / 2); }

void TFeldBasis::PutAlignCenterV(float Value) { PutAbsPosY(Value - FHeight / 2); }

namespace {
// The sides a rotated field is sized from when its corner Index (top-left, top-right, bottom-right,
// bottom-left) is grabbed.
constexpr std::array<TSizeTypeSet::Int, 4> CornerSides{stLeft | stTop, stTop | stRight, stRight | stBottom,
                                                       stLeft | stBottom};
} // namespace

void TFeldBasis::PutAlignWidth(float Value)
{
    if (!FRotated) {
        PutWidth(Value);
        return;
    }
    // The corner lying furthest right is treated as the one grabbed, and CornerSides names the two
    // sides it pulls. Of two equally far right the lower index is taken.
    size_t corner = 0;
    for (size_t i = 1; i < FRotRect.size(); ++i)
        if (FRotRect[i].X > FRotRect[corner].X)
            corner = i;
    ChangeSize(Value - CalcAlignWidth(), 0, TSizeTypeSet(CornerSides[corner]), false);
    EndChanging();
}

void TFeldBasis::PutAlignHeight(float Value)
{
    if (!FRotated) {
        PutHeight(Value);
        return;
    }
    size_t corner = 0;
    for (size_t i = 1; i < FRotRect.size(); ++i)
        if (FRotRect[i].Y > FRotRect[corner].Y)
            corner = i;
    ChangeSize(0, Value - CalcAlignHeight(), TSizeTypeSet(CornerSides[corner]), false);
    EndChanging();
}

// ---------------------------------------------------------------- moving and sizing

float TFeldBasis::GetSnapPosX() const
{
    switch (FSnapHPos) {
    case shpCenter: return FRotBounds.X + FRotBounds.Width / 2;
    case shpRight: return RectRight(FRotBounds);
    default: return FRotBounds.X;
    }
}

float TFeldBasis::GetSnapPosY() const
{
    switch (FSnapVPos) {
    case svpCenter: return FRotBounds.Y + FRotBounds.Height / 2;
    case svpBottom: return RectBottom(FRotBounds);
    default: return FRotBounds.Y;
    }
}

void TFeldBasis::StartMoving()
{
    // The point followed during a move is the one the field snaps with, taken from the turned
    // bounds: an edge or the middle, as FSnapHPos and FSnapVPos say.
    FMovePosX = GetSnapPosX();
    FMovePosY = GetSnapPosY();
}

// When sizing, the point followed is the grabbed handle on the turned bounds, whatever the snap
// settings are. A hit area that is no such handle leaves the point as it was.
void TFeldBasis::StartSizing(THitArea HitArea)
{
    const TGPRectF& b = FRotBounds;
    const float cx = b.X + b.Width / 2, cy = b.Y + b.Height / 2;
    switch (HitArea) {
    case haTLeft:
        FMovePosX = b.X;
        FMovePosY = b.Y;
        break;
    case haTop:
        FMovePosX = cx;
        FMovePosY = b.Y;
        break;
    case haTRight:
        FMovePosX = RectRight(b);
        FMovePosY = b.Y;
        break;
    case haLeft:
        FMovePosX = b.X;
        FMovePosY = cy;
        break;
    case haRight:
        FMovePosX = RectRight(b);
        FMovePosY = cy;
        break;
    case haBLeft:
        FMovePosX = b.X;
        FMovePosY = RectBottom(b);
        break;
    case haBottom:
        FMovePosX = cx;
        FMovePosY = RectBottom(b);
        break;
    case haBRight:
        FMovePosX = RectRight(b);
        FMovePosY = RectBottom(b);
        break;
    default: break;
    }
}

void TFeldBasis::ChangePos(float DeltaX, float DeltaY, bool CanFlip)
{
    if (DeltaX == 0 && DeltaY == 0)
        return;
    FChanging = true;
    // A mirrored region turns the directions round.
    const bool flip = CanFlip && FBereich && FBereich->FlipShow();
    // The sign between a step on the sheet and one of FPosX. A position counted from the right
    // grows to the left, so sx is -1 there, and a mirrored region reverses this for all anchors.
    const float sx = (FRelXPos == rxpRahmenRechts) == flip ? 1.0f : -1.0f;
    const float sy = (FRelYPos == rypRahmenUnten) == flip ? 1.0f : -1.0f;
    // The limit applies to the stored position, so the step is turned into its direction,
    // shortened and turned back. With a right anchor at 30, a step of 5 makes the position 25 and
    // moves the rectangle by 5.
    DeltaX = sx * StepWithinModel(FPosX, sx * DeltaX);
    DeltaY = sy * StepWithinModel(FPosY, sy * DeltaY);
    // Nothing may be left of the step if the field already stands at the edge of the extent.
    if (DeltaX == 0 && DeltaY == 0)
        return;
    FPosX += sx * DeltaX;
    FPosY += sy * DeltaY;
    FOrgRect.X += DeltaX;
    FOrgRect.Y += DeltaY;
    FWinRect.X += DeltaX;
    FWinRect.Y += DeltaY;
    FCenter = RectCenter(FWinRect);
    UpdateRotCorners();
    RotBoundsFromCorners();
    // Only the axis that moved takes a new snap point; the other keeps the one it had.
    if (DeltaX != 0)
        FMovePosX = GetSnapPosX();
    if (DeltaY != 0)
        FMovePosY = GetSnapPosY();
    UpdateInspektorNode();
}

void TFeldBasis::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool)
{
    if (dx == 0 && dy == 0)
        return;
    FChanging = true;
    if (FRotated) {
        // The drag is given along the sheet's axes and is turned back into the field's own. For a
        // field turned a quarter clockwise, 10 to the right becomes 0 in width direction and -10
        // in height direction.
        const double s = std::sin(-FRotate), c = std::cos(-FRotate);
        const auto rdx = static_cast<float>(dx * c - dy * s);
        const auto rdy = static_cast<float>(dx * s + dy * c);
        dx = rdx;
        dy = rdy;
    }
    // Both edges are worked out from the old size, before it changes below; with centred or
    // right-hand anchors the new size would give other edges.
    float ax = LeftFromPos(FPosX, FWidth, true);
    float ay = TopFromPos(FPosY, FHeight, true);
    if (dx != 0) {
        // Pulling the left side moves the edge and leaves the right one in place: from 100 with
        // width 80, a step of 10 leads to 110 with width 70, and both end at 180.
        if (SizeTypeSet & stLeft) {
            FWidth -= dx;
            ax += dx;
            FPosX = PosFromLeft(ax, FWidth);
            // Otherwise the next RecalcRects would set the width back to that of the region.
            FAutoWidth = false;
        } else if (SizeTypeSet & stRight) {
            FWidth += dx;
            // The left edge stays, yet a centred or right-hand position depends on the width and
            // has to be worked out again.
            FPosX = PosFromLeft(ax, FWidth);
            FAutoWidth = false;
        }
    }
    if (dy != 0) {
        if (SizeTypeSet & stTop) {
            FHeight -= dy;
            ay += dy;
            FPosY = PosFromTop(ay, FHeight);
            FAutoHeight = false;
        } else if (SizeTypeSet & stBottom) {
            FHeight += dy;
            FPosY = PosFromTop(ay, FHeight);
            FAutoHeight = false;
        }
    }
    if (FRotated) {
        CornersFromRect(FWinRect);
        TurnCorners(FCenter, FSin, FCos);
    }
    FWinRect = Normalized(ax, ay, FWidth, FHeight);
    FOrgRect = FWinRect;
    RotBoundsFromCorners();
    ResetTextChars();
    ResetPaths();
    UpdateInspektorNode();
    FSizeChanged = true;
    // The sides of a field in a group changed, so its cached rendering is dropped at once.
    if (FGruppe)
        FreeShowBitmap();
}

// Closes a drag. After a change of size it applies the smallest and largest size and then places
// the field; after a mere move only the place is corrected. Without a change since the last call
// it does nothing.
void TFeldBasis::EndChanging(bool)
{
    if (!FChanging)
        return;
    FChanging = false;
    if (FSizeChanged) {
        if (FRotated) {
            // Turning the corners back about the middle of their bounds gives the upright
            // rectangle, which corners 0 and 2, top-left and bottom-right, describe completely.
            FCenter = RectCenter(CornerBounds(FRotRect));
            TurnCorners(FCenter, std::sin(-FRotate), std::cos(-FRotate));
            FWinRect = TGPRectF{float(FRotRect[0].X), float(FRotRect[0].Y), float(FRotRect[2].X - FRotRect[0].X),
                                float(FRotRect[2].Y - FRotRect[0].Y)};
        }
        // A side pulled past the opposite one leaves a negative size, which is turned round before
        // the limits below compare it.
        FWinRect = Normalized(FWinRect.X, FWinRect.Y, FWinRect.Width, FWinRect.Height);
        // Sides up to 20 are replaced: in a new field by 500, so that a mere click gives a usable
        // one, otherwise by 10. A side of 20.5 stays as it is.
        auto minimum = [this](float V) { return V <= 20 ? (FIstNeu ? 500.0f : 10.0f) : V; };
        FWidth = minimum(FWinRect.Width);
        FHeight = minimum(FWinRect.Height);
        // The longer side decides, so 80 by 120 becomes 120 by 120.
        if (FGleichseitig)
            FWidth = FHeight = std::max(FWidth, FHeight);
        if (FBereich) {
            // Equal sides are capped together, so the field stays square and inside.
            const TGPRectF inner = FBereich->InnerRect();
            if (FGleichseitig) {
                FWidth = FHeight = std::min({FWidth, inner.Width, inner.Height});
            } else {
                FWidth = std::min(FWidth, inner.Width);
                FHeight = std::min(FHeight, inner.Height);
            }
        }
        // The place is corrected on this rectangle, so it must carry the limited size first.
        FWinRect.Width = FWidth;
        FWinRect.Height = FHeight;
        if (FBereich) {
            FBereich->CorrectFieldPos(FWinRect);
            const TGPRectF paint = FBereich->PaintRect();
            // A field reaching beyond the paint rectangle is pushed back by the excess: a right
            // edge of 720 against 700 moves it 20 to the left.
            if (RectRight(FWinRect) > RectRight(paint))
                FWinRect.X -= RectRight(FWinRect) - RectRight(paint);
            if (RectBottom(FWinRect) > RectBottom(paint))
                FWinRect.Y -= RectBottom(FWinRect) - RectBottom(paint);
        }
        // From here on the stored position agrees with the corrected rectangle; RecalcRects below
        // starts from it and would undo the correction otherwise.
        FPosX = PosFromLeft(FWinRect.X, FWidth);
        FPosY = PosFromTop(FWinRect.Y, FHeight);
        ResetPaths();
        ResetTextChars();
    } else if (FBereich) {
        FBereich->CorrectFieldPos(FWinRect);
        FPosX = PosFromLeft(FWinRect.X, FWidth);
        FPosY = PosFromTop(FWinRect.Y, FHeight);
    }
    RecalcRects();
    UpdateInspektorNode();
    FSizeChanged = false;
}

// ---------------------------------------------------------------- anchoring commands

void TFeldBasis::AnchorX(float Pos, TRelXPos Rel)
{
    FPosX = Pos;
    FRelXPos = Rel;
    RecalcRects();
    Modified();
    UpdateInspektorNode();
}

void TFeldBasis::AnchorY(float Pos, TRelYpos Rel)
{
    FPosY = Pos;
    FRelYPos = Rel;
    RecalcRects();
    Modified();
    UpdateInspektorNode();
}

// A rotated field puts the edge of its rotated bounds on the inner rectangle's edge.
void TFeldBasis::MoveLeft(bool) { AnchorX(FRotated ? FRotBounds.Width / 2 - FWidth / 2 : 0, rxpRahmenLinks); }
// Turned bounds stick out equally on both sides of the upright rectangle. With bounds of 120 and a
// width of 100 the distance is 10, which brings the bounds to the inner edge.
void TFeldBasis::MoveRight(bool) { AnchorX(FRotated ? FRotBounds.Width / 2 - FWidth / 2 : 0, rxpRahmenRechts); }
// The centre stays the same in a turned field, so no correction is needed.
void TFeldBasis::MoveHCenter(bool) { AnchorX(0, rxpRahmenMitte); }
void TFeldBasis::MoveTop(bool) { AnchorY(FRotated ? FRotBounds.Height / 2 - FHeight / 2 : 0, rypRahmenOben); }
void TFeldBasis::MoveBottom(bool) { AnchorY(FRotated ? FRotBounds.Height / 2 - FHeight / 2 : 0, rypRahmenUnten); }
void TFeldBasis::MoveVCenter(bool) { AnchorY(0, rypRahmenMitte); }

void TFeldBasis::SizeHAuto()
{
    FAutoWidth = true;
    // An automatic width fills the inner rectangle, so the field has to start at its left edge.
    AnchorX(0, rxpRahmenLinks);
    FreeShowBitmap();
}

void TFeldBasis::SizeVAuto()
{
    FAutoHeight = true;
    AnchorY(0, rypRahmenOben);
    FreeShowBitmap();
}

void TFeldBasis::SizePageWidth(float Width)
{
    // Cleared before AnchorX and PutWidth, since both run RecalcRects, which would put the
    // region's width in place of the given one.
    FAutoWidth = false;
    AnchorX(0, rxpRahmenMitte);
    PutWidth(Width);
    // Neither AnchorX nor PutWidth drops the cached rendering, so it is done here.
    FreeShowBitmap();
}

void TFeldBasis::SizePageHeight(float Height)
{
    FAutoHeight = false;
    AnchorY(0, rypRahmenMitte);
    PutHeight(Height);
    FreeShowBitmap();
}

// ---------------------------------------------------------------- painting

namespace {
bool DesignPainting() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

void StepProgress()
{
    if (TProgressLine* line = GlobalProgressLine(); line && line->Control())
        line->OneStep();
}
} // namespace

// Moves the origin to the field's centre and sets FRelRect to match; the rotation is not applied
// here. The caller gets the saved state and has to restore it after painting.
GraphicsState TFeldBasis::BeginPaintTransform(TMyGraphics* Graphics)
{
    RecalcRects();
    const GraphicsState state = Graphics->Save();
    Graphics->TranslateTransform(FCenter.X, FCenter.Y);
    FRelRect = TGPRectF{FWinRect.X - FCenter.X, FWinRect.Y - FCenter.Y, FWinRect.Width, FWinRect.Height};
    return state;
}

void TFeldBasis::PaintPrologue(TMyGraphics* Graphics)
{
    // -1 on all sides means that no marks are laid out; those of an earlier painting do not
    // survive.
    FMarks.fill(TRect(-1, -1, -1, -1));
    // In design view a silver area takes the place of the shadow. The progress line below moves on
    // only when painting is not for print.
    if (DesignPainting()) {
        TGPSolidBrush silver(0xFFC0C0C0);
        Graphics->FillRectangle(&silver, FRelRect);
    } else {
        PaintSchatten(Graphics);
    }
    if (!AnsichtFlags.Printing)
        StepProgress();
}

void TFeldBasis::PaintDesignName(TMyGraphics* Graphics)
{
    // 12 points converted to millimetres, 12 / 72 * 25.4 = 4.23.
    Graphics->DrawString(FeldName(), SharedArialFamily(), 12.0f / 72 * 25.4f, 0, 0xFF0000FF, FRelRect,
                         StringAlignmentCenter, StringAlignmentCenter);
}

std::unique_ptr<TGPBitmap> TFeldBasis::TakeShowBitmap()
{
    FBildStand = NeuerBildStand();
    // The caller becomes the owner and the field is left without a rendering; the next painting
    // makes a new one.
    return std::move(FShowBitmap);
}

void TFeldBasis::InstallShowBitmap(std::unique_ptr<TGPBitmap> Bitmap, const TGPRectF& BmpRect)
{
    FShowBitmap = std::move(Bitmap);
    FBmpRect = BmpRect;
    FBildStand = NeuerBildStand();
}

void TFeldBasis::PutShowBitmap(TGPBitmap* Value)
{
    // The field takes ownership of the bitmap. Passing the one it already holds has to stop here,
    // because reset() would delete it and keep the pointer.
    if (Value == FShowBitmap.get())
        return;
    FShowBitmap.reset(Value);
    FBildStand = NeuerBildStand();
}

void TFeldBasis::CreateBitmap(float ScaleX, float ScaleY)
{
    // Two units on each side leave room for smooth edges beyond the bounds. A picture 700 wide at
    // scale 1.5 therefore needs 704 * 1.5 = 1056 pixels.
    FBmpRect = TGPRectF{FRotBounds.X - 2, FRotBounds.Y - 2, FRotBounds.Width + 4, FRotBounds.Height + 4};
    // Fields without a picture are rendered at one pixel per unit, whatever the target is;
    // FinerThanShowBitmap relies on that.
    if (!HasImage())
        ScaleX = ScaleY = 1;
    const auto w = std::max<int32_t>(1, static_cast<int32_t>(Round(FBmpRect.Width * ScaleX)));
    const auto h = std::max<int32_t>(1, static_cast<int32_t>(Round(FBmpRect.Height * ScaleY)));
    auto bitmap = std::make_unique<TGPBitmap>(w, h, PixelFormat32bppPARGB);
    {
        TMyGraphics g(bitmap.get());
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(g.Faktor() * ScaleX);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // A new bitmap starts transparent.
        g.TranslateTransform(FBmpRect.Width / 2, FBmpRect.Height / 2);
        UpdateRelRect();
        PaintOnBitmap(&g);
    }
    // The rectangle is changed from sheet coordinates to ones about the centre. With a field from
    // -50 to 50 and a bitmap 104 wide it starts at -50 + (100 - 104) / 2 = -52.
    FBmpRect.X = FRelRect.X + (FRelRect.Width - FBmpRect.Width) / 2;
    FBmpRect.Y = FRelRect.Y + (FRelRect.Height - FBmpRect.Height) / 2;
    FShowBitmap = std::move(bitmap);
    FBildStand = NeuerBildStand();
}

void TFeldBasis::CreateBitmap(TMyGraphics* Graphics)
{
    // Pictures render at the target's device resolution.
    float sx = 1, sy = 1;
    if (HasImage()) {
        // Without a mapping to the device the picture keeps its own resolution.
        TGPPointF p[3] = {{0, 0}, {1, 0}, {0, 1}};
        if (Graphics->TransformPoints(CoordinateSpaceDevice, CoordinateSpacePage, p, 3) == Ok) {
            sx = std::hypot(p[1].X - p[0].X, p[1].Y - p[0].Y);
            sy = std::hypot(p[2].X - p[0].X, p[2].Y - p[0].Y);
        }
    }
    CreateBitmap(sx, sy);
}

void TFeldBasis::CreateBitmap(const QTransform& ToPixels)
{
    // Whole pixels can be matched only if the mapping shifts and enlarges without turning or
    // mirroring. Other cases pass on just the lengths of a unit step in both directions.
    if (!HasImage() || ToPixels.type() > QTransform::TxScale || ToPixels.m11() <= 0 || ToPixels.m22() <= 0) {
        CreateBitmap(float(std::hypot(ToPixels.m11(), ToPixels.m12())),
                     float(std::hypot(ToPixels.m21(), ToPixels.m22())));
        return;
    }
    UpdateRelRect();
    // The rectangle the rendering covers (the field's turned bounds and two units round them, centred on
    // the field), widened to whole pixels.
    const float w = FRotBounds.Width + 4, h = FRotBounds.Height + 4;
    const QRectF around(FRelRect.X + (FRelRect.Width - w) / 2, FRelRect.Y + (FRelRect.Height - h) / 2, w, h);
    const QRectF on = ToPixels.mapRect(around);
    // (Rounded off first: a transform's float error must not add a pixel.)
    const auto down = [](double V) { return int(std::floor(std::round(V * 1024) / 1024)); };
    const auto up = [](double V) { return int(std::ceil(std::round(V * 1024) / 1024)); };
    // QRect takes its last pixel as included, hence the 1 taken off on the right and at the
    // bottom.
    const QRect pixels(QPoint(down(on.left()), down(on.top())), QPoint(up(on.right()) - 1, up(on.bottom()) - 1));
    if (pixels.isEmpty()) {
        CreateBitmap(float(ToPixels.m11()), float(ToPixels.m22()));
        return;
    }
    auto bitmap = std::make_unique<TGPBitmap>(pixels.width(), pixels.height(), PixelFormat32bppPARGB);
    {
        TMyGraphics g(bitmap.get());
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(g.Faktor() * float(ToPixels.m11()));
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // The field's coordinates land on the bitmap's pixels where they land on the target's.
        const QTransform rest = g.PageToDevice() * g.DeviceToPainter();
        const TGPMatrix world(ToPixels * QTransform::fromTranslate(-pixels.left(), -pixels.top()) * rest.inverted());
        (void)g.SetTransform(&world);
        PaintOnBitmap(&g);
    }
    // The whole pixels mapped back into field coordinates: drawn through the same transform, this
    // rectangle falls on them again.
    const QRectF covered = ToPixels.inverted().mapRect(QRectF(pixels));
    FBmpRect = TGPRectF{float(covered.x()), float(covered.y()), float(covered.width()), float(covered.height())};
    FShowBitmap = std::move(bitmap);
    FBildStand = NeuerBildStand();
}

// Tells whether the target shows more than one pixel per unit, say 1.18, where a rendering at one
// pixel per unit would look coarse. Pictures are rendered for their target and are left out.
bool TFeldBasis::FinerThanShowBitmap(TMyGraphics* Graphics) const
{
    if (HasImage())
        return false;
    const QTransform t = Graphics->WorldToDevice();
    // The longer of the device's steps for a unit across and a unit down.
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    return scale > 1 + 1e-6;
}

void TFeldBasis::PaintShowBitmap(TMyGraphics* Graphics)
{
    if (HasImage()) {
        // A picture's rendering lies on the target's pixels and is put there as it stands: sampled again at
        // a fraction of a pixel, fine detail (a scanned letter's strokes) would blur. One made for another
        // place at the same scale (a zoom worker's, a moved field's) is made anew for this one.
        const QTransform t = Graphics->WorldToPainter();
        const auto onPixels = [&](bool& SameScale) {
            SameScale = false;
            if (!FShowBitmap || t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
                return false;
            const QRectF on = t.mapRect(QRectF(FBmpRect.X, FBmpRect.Y, FBmpRect.Width, FBmpRect.Height));
            const auto near = [](double A, double B) { return std::abs(A - B) < 1.0 / 64; };
            // Less strict than the answer returned: a size within one pixel counts as the same
            // scale, while lying on the pixels allows a deviation of 1/64 only.
            SameScale = std::abs(on.width() - FShowBitmap->GetWidth()) < 1 &&
                std::abs(on.height() - FShowBitmap->GetHeight()) < 1;
            return near(on.width(), FShowBitmap->GetWidth()) && near(on.height(), FShowBitmap->GetHeight()) &&
                near(on.left(), std::round(on.left())) && near(on.top(), std::round(on.top()));
        };
        bool sameScale = false;
        // A rendering of another scale is kept and drawn stretched below. A new one is made only
        // if there is none or if the scale fits and just the place does not.
        if (!onPixels(sameScale) && (!FShowBitmap || sameScale))
            CreateBitmap(t);
        QPainter* painter = Graphics->Painter();
        // Asked again, because the rendering may be new and a turned or mirrored target never
        // passes.
        if (painter && onPixels(sameScale)) {
            const QPointF at = t.map(QPointF(FBmpRect.X, FBmpRect.Y));
            painter->save();
            // The corner is already in the painter's own pixels, so its transform must not be
            // applied a second time.
            painter->resetTransform();
            painter->drawImage(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))), FShowBitmap->QtImageRef());
            painter->restore();
            return;
        }
    }
    // Reached by fields without a picture and by pictures that do not lie on the pixels.
    // CreateShowBitmap may leave nothing behind, hence the second test.
    if (!FShowBitmap)
        CreateShowBitmap(Graphics);
    if (FShowBitmap)
        Graphics->DrawImage(FShowBitmap.get(), FBmpRect);
}

QString TFeldBasis::StatusText() const
{
    TLayer* on = AktLayer();
    const QString layer = on ? on->Name() : QString();
    const QString hint = FCanRotate
        ? QStringLiteral(" Klicken Sie auf das ausgewählte Objekt um zwischen Skalieren und Rotieren umzuschalten.")
        : QString();
    // The tildes enclose the field's name and the layer's name; without a current layer the second
    // pair stays empty.
    return QStringLiteral("~") + FeldName() + QStringLiteral("~ auf Ebene ~") + layer +
        QStringLiteral("~ ausgewählt. ") + hint;
}
