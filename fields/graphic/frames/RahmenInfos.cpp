/*
 * Holds the lines of a frame, listed from the outside in, and uses them to measure, draw and clip
 * the frame. Each line keeps its colour, thickness, gap, corner kind and a ready pen. The frame
 * adds a form that decides the outline, and the path cache it inherits. Plain rectangles are drawn
 * line by line from shrinking rects, while other forms draw one form path repeatedly with growing
 * insets. Cached paths are not compared with the rect passed in, so a new rect takes effect only
 * with Clear or once the paths have been dropped.
 */
#include "fields/graphic/frames/RahmenInfos.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Exceptions.h"

#include <QString>

namespace {

// Moves all four edges inward by W, or outward when W is negative: 100 x 50 at 0,0 with W = 4
// becomes 92 x 42 at 4,4. Nothing is clamped, so a W above half the width gives a negative width.
TGPRectF ShrinkBy(const TGPRectF& R, float W) { return {R.X + W, R.Y + W, R.Width - 2 * W, R.Height - 2 * W}; }

// The range test runs on the 64-bit value, before the cast can narrow it.
TRLEckenTyp EckenTypOf(int64_t Value)
{
    // A kind this program does not know is kept out of range: it draws nothing.
    return Value >= 0 && Value < RLEckenTypCount ? TRLEckenTyp(Value) : TRLEckenTyp(255);
}

} // namespace

// ---------------------------------------------------------------- one line

TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, ARGB Farbe, float Dicke, float Abstand)
    : FParent(Parent), FFarbe(Farbe), FDicke(Dicke), FAbstand(Abstand), FPen(std::make_unique<TGPPen>(Farbe, Dicke))
{}

// Sets the two extra fields directly. The setters would drop the parent's paths, although the line
// is not in its list yet.
TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, TRLEckenTyp Typ, ARGB Farbe, float Dicke, float Abstand, float Delta)
    : TRLinienInfo(Parent, Farbe, Dicke, Abstand)
{
    FTyp = Typ;
    FDelta = Delta;
}

TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, const TRLinienInfo& Source)
    : FParent(Parent)
{
    Copy(Source);
    // The pen comes last because it takes its colour and width from the fields just copied.
    FPen = std::make_unique<TGPPen>(FFarbe, FDicke);
}

TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, TReader* Reader)
    : FParent(Parent)
{
    ReadValues(Reader);
    FPen = std::make_unique<TGPPen>(FFarbe, FDicke);
}

TRLinienInfo::~TRLinienInfo() = default;

// Reads two layouts. From sub-version 33 on, the order matches Write; older data holds whole
// numbers, with the colour split into RGB at the front and alpha at the end.
void TRLinienInfo::ReadValues(TReader* Reader)
{
    if (Reader->SubVersion() >= 33) {
        FFarbe = ARGB(uint64_t(Reader->ReadInt64()));
        FDicke = float(Reader->ReadFloat());
        FAbstand = float(Reader->ReadFloat());
        FTyp = EckenTypOf(Reader->ReadInteger());
        FDelta = float(Reader->ReadFloat());
        return;
    }
    const uint32_t Rgb = uint32_t(Reader->ReadInteger());
    FDicke = float(Reader->ReadInteger());
    FAbstand = float(Reader->ReadInteger());
    FTyp = EckenTypOf(Reader->ReadInteger());
    FDelta = float(Reader->ReadInteger());
    // Alpha was stored only from sub-version 10 on; older lines count as opaque. It follows the
    // other values, so the colour can be put together only now.
    const int32_t Alpha = Reader->SubVersion() >= 10 ? Reader->ReadInteger() : 255;
    FFarbe = RGBToARGB(uint8_t(Alpha), Rgb);
}

void TRLinienInfo::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int64_t(FFarbe));
    Writer->WriteFloat(FDicke);
    Writer->WriteFloat(FAbstand);
    Writer->WriteInteger(int32_t(FTyp));
    Writer->WriteFloat(FDelta);
}

// Takes the values alone: the parent and the pen are not touched, which is why the copy
// constructor makes its pen afterwards.
void TRLinienInfo::Copy(const TRLinienInfo& Source)
{
    FFarbe = Source.FFarbe;
    FDicke = Source.FDicke;
    FAbstand = Source.FAbstand;
    FTyp = Source.FTyp;
    FDelta = Source.FDelta;
}

void TRLinienInfo::VoidOwner()
{
    if (FParent)
        FParent->VoidPaths();
}

// Changing the colour leaves the cached paths valid, so unlike the setters below this one does not
// drop them.
void TRLinienInfo::SetLinienFarbe(ARGB Value)
{
    FFarbe = Value;
    FPen->SetColor(Value);
}

void TRLinienInfo::SetLinienDicke(float Value)
{
    // An unchanged value returns early, which spares the owner a rebuild of its paths.
    if (Value == FDicke)
        return;
    FDicke = Value;
    // The pen has to follow the field, since DrawPath strokes with the pen and not with FDicke.
    FPen->SetWidth(Value);
    VoidOwner();
}

void TRLinienInfo::SetLinienTyp(TRLEckenTyp Value)
{
    if (Value == FTyp)
        return;
    FTyp = Value;
    VoidOwner();
}

void TRLinienInfo::SetLinienDelta(float Value)
{
    if (Value == FDelta)
        return;
    FDelta = Value;
    VoidOwner();
}

TGPRectF TRLinienInfo::DeflateRect(const TGPRectF& Rect) const { return ShrinkBy(Rect, FDicke / 2); }

void TRLinienInfo::InflateRect(TGPRectF& Rect) const { Rect = ShrinkBy(Rect, -FDicke / 2); }

void TRLinienInfo::CreateFramePath(TGPGraphicsPath* Path, const TGPRectF& OutRect, float Delta) const
{
    ::CreateFramePath(Path, OutRect, FTyp, Delta);
}

void TRLinienInfo::CreateClippingPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const
{
    ::CreateClippingPath(Path, OutRect, FTyp, FDicke, FDelta);
}

void TRLinienInfo::FillEcken(TMyGraphics* Graphics, const TGPRectF& Rect) const
{
    ::FillEcken(Graphics, Rect, FTyp, FFarbe, FDelta);
}

void TRLinienInfo::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    TGPGraphicsPath Path;
    CreateFramePath(&Path, OutRect, FDelta);
    if (Path.GetPointCount() == 0)
        return;
    // Works on a copy of the pen, so that the inset alignment does not stick to FPen, which
    // DrawPath uses for paths already moved to the line's centre.
    TGPPen Pen(*FPen);
    Pen.SetAlignment(PenAlignmentInset);
    Graphics->DrawPath(&Pen, &Path);
}

void TRLinienInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const
{
    Graphics->DrawPath(FPen.get(), Path);
}

// Draws the line Offset inside Path, then moves Offset on by this line's Breite, ready for the
// next one. Lines with a Breite of 5 and 3 are drawn at 0 and 5 and leave Offset at 8.
void TRLinienInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float& Offset) const
{
    TGPGraphicsPath Copy(*Path);
    InflatePath(&Copy, -Offset);
    Graphics->DrawPath(FPen.get(), &Copy);
    Offset += Breite();
}

// ---------------------------------------------------------------- the frame

TRahmenInfos::TRahmenInfos(TFormTyp Form)
    : FForm(std::make_unique<TRahmenForm>(this, Form))
{}

TRahmenInfos::TRahmenInfos(TFormTyp Form, ARGB Farbe, float Dicke)
    : TRahmenInfos(Form)
{
    Add(Farbe, Dicke, 0);
}

TRahmenInfos::TRahmenInfos(ARGB Farbe, float Dicke, float Abstand)
    : TRahmenInfos(ftRechteck)
{
    Add(Farbe, Dicke, Abstand);
}

TRahmenInfos::TRahmenInfos(TFormTyp Form, ARGB Farbe, float Dicke, float Abstand, float Oben, float Rechts,
                           float Unten, float Links)
    : TRahmenInfos(Form)
{
    Add(Farbe, Dicke, Abstand);
    TBuchtungenInfos& B = FForm->Buchtungen();
    B.SetBuchtungO(Oben);
    B.SetBuchtungR(Rechts);
    B.SetBuchtungU(Unten);
    B.SetBuchtungL(Links);
}

TRahmenInfos::TRahmenInfos(TRLEckenTyp Typ, ARGB Farbe, float Dicke, float Abstand, float Delta)
    : TRahmenInfos(ftRechteck)
{
    Add(Typ, Farbe, Dicke, Abstand, Delta);
}

TRahmenInfos::TRahmenInfos(TReader* Reader)
    : TRahmenInfos(ftRechteck)
{
    Read(Reader);
}

// The base is default-constructed because its copy constructor is deleted, so cached paths are not
// taken over. FForm is still null here, and Copy creates it.
TRahmenInfos::TRahmenInfos(const TRahmenInfos& Source)
    : TFormBasis()
{
    Copy(Source);
}

TRahmenInfos::~TRahmenInfos()
{
    // Lines and form point back to this frame, so they are released while the base with its paths
    // still exists.
    FLinien.clear();
    FForm.reset();
}

void TRahmenInfos::Read(TReader* Reader)
{
    FLinien.clear();
    if (Reader->SubVersion() >= 33) {
        FForm->Read(Reader);
        FLinienAnz = Reader->ReadBoolean();
    } else {
        // Older data has neither a form nor the on/off flag: the lines count as shown and the
        // older hexagon setting is switched on.
        FForm->SetAlt6Eck(true);
        FLinienAnz = true;
    }
    const int32_t N = Reader->ReadInteger();
    // Grows line by line: a damaged count runs into the end of the data, not into memory.
    for (int32_t I = 0; I < N; ++I)
        FLinien.push_back(std::make_unique<TRLinienInfo>(this, Reader));
}

// The order of form, flag, count and lines must stay in step with Read.
void TRahmenInfos::Write(TWriter* Writer) const
{
    FForm->Write(Writer);
    Writer->WriteBoolean(FLinienAnz);
    Writer->WriteInteger(int32_t(FLinien.size()));
    for (const auto& L : FLinien)
        L->Write(Writer);
}

void TRahmenInfos::Copy(const TRahmenInfos& Source)
{
    // Without this test, copying a frame onto itself would clear the very lines it is about to
    // copy.
    if (&Source == this)
        return;
    if (FForm)
        FForm->Copy(*Source.FForm);
    else
        FForm = std::make_unique<TRahmenForm>(this, *Source.FForm);
    FLinienAnz = Source.FLinienAnz;
    FLinien.clear();
    // Each line is created anew with this frame as parent, so that its setters drop the paths of
    // this frame and not those of Source.
    for (const auto& L : Source.FLinien)
        FLinien.push_back(std::make_unique<TRLinienInfo>(this, *L));
}

// ---------------------------------------------------------------- line list

void TRahmenInfos::CheckIndex(int32_t Idx, int32_t Limit) const
{
    // Limit is exclusive: 0 to Limit - 1 pass.
    if (Idx < 0 || Idx >= Limit)
        throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Idx)}));
}

// Takes ownership but leaves the line's parent as it is, so the line should have been created for
// this frame. Returns the index of the new line.
int32_t TRahmenInfos::Add(std::unique_ptr<TRLinienInfo> Linie)
{
    FLinien.push_back(std::move(Linie));
    return Count() - 1;
}

int32_t TRahmenInfos::Add(ARGB Farbe, float Dicke, float Abstand)
{
    return Add(std::make_unique<TRLinienInfo>(this, Farbe, Dicke, Abstand));
}

int32_t TRahmenInfos::Add(TRLEckenTyp Typ, ARGB Farbe, float Dicke, float Abstand, float Delta)
{
    return Add(std::make_unique<TRLinienInfo>(this, Typ, Farbe, Dicke, Abstand, Delta));
}

void TRahmenInfos::Insert(int32_t Idx, std::unique_ptr<TRLinienInfo> Linie)
{
    // One more than Count is allowed, so that Idx equal to Count appends.
    CheckIndex(Idx, Count() + 1);
    FLinien.insert(FLinien.begin() + Idx, std::move(Linie));
}

void TRahmenInfos::Delete(int32_t& Idx)
{
    CheckIndex(Idx, Count());
    FLinien.erase(FLinien.begin() + Idx);
    // Idx is handed back pointing at a line that still exists: deleting the last of three turns 2
    // into 1, and deleting the only line gives -1.
    if (Idx >= Count())
        Idx = Count() - 1;
}

// ToIdx is the position in the finished list. Moving 0 to 2 in A B C D first leaves B C D, then
// gives B C A D.
void TRahmenInfos::MoveLinie(int32_t FromIdx, int32_t ToIdx)
{
    CheckIndex(FromIdx, Count());
    CheckIndex(ToIdx, Count());
    auto L = std::move(FLinien[size_t(FromIdx)]);
    FLinien.erase(FLinien.begin() + FromIdx);
    FLinien.insert(FLinien.begin() + ToIdx, std::move(L));
}

TRLinienInfo* TRahmenInfos::GetLinie(int32_t Idx) const
{
    CheckIndex(Idx, Count());
    return FLinien[size_t(Idx)].get();
}

// ---------------------------------------------------------------- sizes

float TRahmenInfos::Breite() const
{
    // Lines that are switched off take up no room.
    if (!FLinienAnz)
        return 0;
    float W = 0;
    for (const auto& L : FLinien)
        W += L->Breite();
    return W;
}

// Only a positive bulge of a cushion or cylinder counts: 12 gives 12, while -5 gives 0. The three
// methods below do the same for the other sides.
float TRahmenInfos::AusbuchtungO() const
{
    return FForm->HasBulges() ? std::max(0.0f, FForm->Buchtungen().BuchtungO()) : 0;
}

float TRahmenInfos::AusbuchtungR() const
{
    return FForm->HasBulges() ? std::max(0.0f, FForm->Buchtungen().BuchtungR()) : 0;
}

float TRahmenInfos::AusbuchtungU() const
{
    return FForm->HasBulges() ? std::max(0.0f, FForm->Buchtungen().BuchtungU()) : 0;
}

float TRahmenInfos::AusbuchtungL() const
{
    return FForm->HasBulges() ? std::max(0.0f, FForm->Buchtungen().BuchtungL()) : 0;
}

void TRahmenInfos::AdjustWidth(TGPRectF& InnerRect) const
{
    if (FForm->Form() != ftRoundRect && FForm->Form() != ftAchteck)
        return;
    const TRundungenInfos& Ru = FForm->Rundungen();
    // A quarter of the rounding is taken off per rounded corner. With a rounding of 20 and both
    // corners set, a rect from 0 to 100 becomes 5 to 95.
    const float R = (Ru.RundungG() ? Ru.RundungA() : Ru.RundungH()) / 4;
    if (Ru.EckeUL()) {
        InnerRect.X += R;
        InnerRect.Width -= R;
    }
    if (Ru.EckeUR())
        InnerRect.Width -= R;
}

TGPRectF TRahmenInfos::GetOuterRect(const TGPRectF& OutRect) const
{
    return FLinienAnz && First() ? First()->DeflateRect(OutRect) : OutRect;
}

TGPRectF TRahmenInfos::GetInnerRect(const TGPRectF& OutRect, bool WithLines) const
{
    return GetInnerRect(OutRect, nullptr, WithLines);
}

TGPRectF TRahmenInfos::GetInnerRect(const TGPRectF& OutRect, const TRahmenInfos* InnerFrame, bool WithLines) const
{
    float W = 0;
    if (FLinienAnz && WithLines && Last())
        W = Breite() - (Last()->Abstand() - Last()->Dicke() / 2);
    const TGPRectF R = ShrinkBy(OutRect, W);
    return FForm->Form() == ftRechteck ? R : FForm->DeflateRect(R, InnerFrame);
}

// ---------------------------------------------------------------- paths

void TRahmenInfos::BuildFormPath(const TGPRectF& OutRect)
{
    // The path exists from here on, even if it stays empty, so callers can use it without a null
    // test. They call only while FFormPath is null, because CreateFormPath appends.
    TGPGraphicsPath* Path = GetFormPath();
    const TRLinienInfo* F = First();
    if (!F)
        return; // a frame without lines has no outline
    const TGPRectF FormRect = ShrinkBy(OutRect, F->Dicke() / 2);
    if (FForm->Form() == ftRechteck)
        F->CreateFramePath(Path, FormRect, F->Delta());
    else
        FForm->CreateFormPath(Path, OutRect, FormRect);
    // The outer path is replaced by a copy of the form path, and GetOuterPath then returns that
    // copy until it is cleared.
    FOuterPath = std::make_unique<TGPGraphicsPath>(*Path);
}

TGPGraphicsPath* TRahmenInfos::GetOuterPath(const TGPRectF& OutRect, bool Clear)
{
    if (Clear)
        FOuterPath.reset();
    // Builds only when nothing is cached. A rectangle uses the first line's clipping path, other
    // forms the outline on that line's centre; without lines the path stays empty.
    if (!FOuterPath) {
        TGPGraphicsPath* Path = TFormBasis::GetOuterPath();
        if (const TRLinienInfo* F = First()) {
            if (FForm->Form() == ftRechteck)
                F->CreateClippingPath(Path, OutRect);
            else
                FForm->CreateFormPath(Path, OutRect, F->DeflateRect(OutRect));
        }
    }
    return FOuterPath.get();
}

TGPGraphicsPath* TRahmenInfos::GetOuterPath(const TGPRectF& OutRect, TGPRectF& OuterRect, bool Clear)
{
    TGPGraphicsPath* Path = GetOuterPath(OutRect, Clear);
    // OuterRect receives what is left inside all the lines, not the outer edge.
    OuterRect = FLinienAnz ? ShrinkBy(OutRect, Breite()) : OutRect;
    return Path;
}

TGPRectF TRahmenInfos::BuildInnerPath(const TGPRectF& OutRect, bool Clear)
{
    TGPRectF R = OutRect;
    // With one line or none, or with the lines off, the inner path is a copy of the outer one and
    // the rect comes back unchanged.
    if (!FLinienAnz || Count() <= 1) {
        FInnerPath = std::make_unique<TGPGraphicsPath>(*GetOuterPath(R, Clear));
        return R;
    }
    const TRLinienInfo* L = Last();
    // R becomes the outer edge of the last line. With a Breite of 5 and 3, a rect 100 wide shrinks
    // to 90 here, and 84 is returned.
    R = ShrinkBy(R, Breite() - L->Breite());
    TGPGraphicsPath* Path = TFormBasis::GetInnerPath();
    if (FForm->Form() == ftRechteck)
        L->CreateClippingPath(Path, R);
    else
        FForm->CreateFormPath(Path, R, L->DeflateRect(R));
    return ShrinkBy(R, L->Breite());
}

TGPGraphicsPath* TRahmenInfos::GetInnerPath(const TGPRectF& OutRect, bool Clear)
{
    TGPRectF Unused;
    return GetInnerPath(OutRect, Unused, Clear);
}

TGPGraphicsPath* TRahmenInfos::GetInnerPath(const TGPRectF& OutRect, TGPRectF& InnerRect, bool Clear)
{
    if (Clear)
        FInnerPath.reset();
    // InnerRect is written only when the path is built here; with a cached path it keeps the
    // caller's value.
    if (!FInnerPath)
        InnerRect = BuildInnerPath(OutRect, Clear);
    return FInnerPath.get();
}

// ---------------------------------------------------------------- drawing

TGPRectF TRahmenInfos::DrawRechteckLinien(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    TGPRectF R = OutRect;
    for (const auto& L : FLinien) {
        if (L->Typ() == rletKonvexKreis1) {
            const float D = L->Delta();
            // The four sides run at the height of the circle centres and stop at the circles. For
            // a 100 x 60 rect at 0,0 with D = 10, the top side goes from 10,5 to 90,5 and the
            // first circle fills 0,0 to 10,10.
            const TGPRectF R2 = ShrinkBy(R, D / 2), R1 = ShrinkBy(R, D);
            TGPPen Pen(L->Farbe(), L->Dicke());
            const float R1R = R1.X + R1.Width, R1B = R1.Y + R1.Height, R2R = R2.X + R2.Width, R2B = R2.Y + R2.Height;
            Graphics->DrawLine(&Pen, R1.X, R2.Y, R1R, R2.Y);
            Graphics->DrawLine(&Pen, R2R, R1.Y, R2R, R1B);
            Graphics->DrawLine(&Pen, R1R, R2B, R1.X, R2B);
            Graphics->DrawLine(&Pen, R2.X, R1B, R2.X, R1.Y);
            const float RR = R.X + R.Width, RB = R.Y + R.Height;
            Graphics->DrawEllipse(&Pen, R.X, R.Y, D, D);
            Graphics->DrawEllipse(&Pen, RR - D, R.Y, D, D);
            Graphics->DrawEllipse(&Pen, R.X, RB - D, D, D);
            Graphics->DrawEllipse(&Pen, RR - D, RB - D, D, D);
        } else {
            L->Draw(Graphics, R);
        }
        if (L->Typ() == rletKonkavEcke3 || L->Typ() == rletKonkavRund4)
            L->FillEcken(Graphics, R);
        // The next line starts where this one, with its gap, ends; after the last line, R is the
        // free area that is returned.
        R = ShrinkBy(R, L->Breite());
    }
    return R;
}

void TRahmenInfos::DrawLinien(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear)
{
    if (Clear)
        FFormPath.reset();
    FOuterRect = OutRect;
    // Built before the early return below, so the form path is also there for a frame whose lines
    // are off.
    if (!FFormPath)
        BuildFormPath(OutRect);
    if (!FLinienAnz || FLinien.empty()) {
        FInnerRect = OutRect;
        return;
    }
    if (FForm->Form() != ftRechteck) {
        float O = 0;
        // Every line is stroked from the same form path, which lies on the centre of the first
        // line; O adds up the inset.
        for (const auto& L : FLinien)
            L->DrawPath(Graphics, FFormPath.get(), O);
        if (GetFillRect)
            O -= Last()->Abstand() - Last()->Dicke() / 2;
        FInnerRect = ShrinkBy(OutRect, O);
        return;
    }
    FInnerRect = DrawRechteckLinien(Graphics, OutRect);
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear)
{
    DrawLinien(Graphics, OutRect, GetFillRect, Clear);
    // DrawLinien has allowed only for the lines; forms other than the rectangle also give up the
    // room their shape needs.
    if (FForm->Form() != ftRechteck)
        FInnerRect = FForm->DeflateRect(FInnerRect);
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPRectF& InnerRect, bool GetFillRect,
                        bool Clear)
{
    Draw(Graphics, OutRect, GetFillRect, Clear);
    InnerRect = FInnerRect;
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRahmenInfos* InnerFrame,
                        TGPRectF& InnerRect, bool GetFillRect, bool Clear)
{
    DrawLinien(Graphics, OutRect, GetFillRect, Clear);
    // The deflated rect goes only to the caller; FInnerRect keeps the value without the shape's
    // deduction, unlike in the overloads above.
    InnerRect = FForm->Form() != ftRechteck ? FForm->DeflateRect(FInnerRect, InnerFrame) : FInnerRect;
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const
{
    if (!Path || !First())
        return;
    // Strokes a path supplied by the caller with the first line's colour and thickness; neither
    // the on/off flag nor the frame's own form plays a part.
    SetSharedPen(First()->Farbe(), First()->Dicke(), DashStyleSolid);
    Graphics->DrawPath(SharedPen(), Path);
}

void TRahmenInfos::Clip(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!FFormPath)
        BuildFormPath(OutRect);
    // Intersecting keeps a clip that is already set in force. OutRect matters only if the form
    // path was not cached.
    Graphics->SetClip(FFormPath.get(), CombineModeIntersect);
}
