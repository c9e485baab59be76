/*
 * Paints a frame line in up to three layers, the gaps between dashes, the dashes and then coloured
 * bands, and copies and streams what describes them. TLineInfo::DrawPath sets up one temporary pen
 * with the line's width, dash style, cap and join. Solid fills stroke with that pen directly,
 * while other fills paint the outline the pen would cover. Each band keeps a pen of its own
 * between paints and takes width and dash style from the temporary pen. Reading and writing go
 * through the same fields in the same order, so a change to one needs the other.
 */
#include "foundation/styles/LineInfo.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>

// ---------------------------------------------------------------- TMultiLineInfo

TMultiLineInfo::TMultiLineInfo(uint32_t Color, float RelPos, float RelWidth)
    : FColor(Color), FRelPos(RelPos), FRelWidth(RelWidth)
{
    // The pen is built from the three fields, so they must be set first.
    MakePen();
}

TMultiLineInfo::TMultiLineInfo(TReader* Reader)
{
    // From subversion 13 the colour is stored as ARGB in 64 bits, because opaque values such as
    // 0xFF0000FF exceed a signed 32-bit integer. Older records hold a TColor, which is converted.
    FColor = Reader->SubVersion() >= 13 ? static_cast<uint32_t>(Reader->ReadInt64())
                                        : ColorToARGB(static_cast<TColor>(Reader->ReadInteger()));
    FRelPos = static_cast<float>(Reader->ReadFloat());
    FRelWidth = static_cast<float>(Reader->ReadFloat());
    MakePen();
}

// Delegating to the value constructor gives the copy its own pen, so changing one band leaves the
// other alone.
TMultiLineInfo::TMultiLineInfo(const TMultiLineInfo* Source)
    : TMultiLineInfo(Source->FColor, Source->FRelPos, Source->FRelWidth)
{}

TMultiLineInfo::~TMultiLineInfo() = default;

void TMultiLineInfo::MakePen()
{
    // The width 1 is provisional: DrawPath sets the real one before each stroke.
    FPen = std::make_unique<TGPExtPen>(FColor, 1.0f);
    UpdateCompound();
}

void TMultiLineInfo::UpdateCompound()
{
    // A compound array must rise within 0..1; values from a file are kept there.
    const float from = std::clamp(FRelPos, 0.0f, 1.0f);
    // The end depends on both fields: 0.4 and 0.2 give 0.4 to 0.6, while 0.9 and 0.3 stop at 1. A
    // negative width gives an empty band, since the end cannot fall below the start. The fields
    // keep their unclamped values, and Write stores those.
    const float to = std::clamp(FRelPos + FRelWidth, from, 1.0f);
    const float values[2] = {from, to};
    FPen->SetCompoundArray(values, 2);
}

void TMultiLineInfo::SetColor(uint32_t Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // The colour has no part in the compound array, so the pen needs no further update.
    FPen->SetColor(Value);
}

void TMultiLineInfo::SetRelPos(float Value)
{
    if (Value == FRelPos)
        return;
    FRelPos = Value;
    // Moving the band shifts its end as well, so both limits are computed again.
    UpdateCompound();
}

void TMultiLineInfo::SetRelWidth(float Value)
{
    if (Value == FRelWidth)
        return;
    FRelWidth = Value;
    UpdateCompound();
}

void TMultiLineInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen* Pen)
{
    FPen->SetWidth(Pen->GetWidth());
    FPen->SetExtDashStyle(Pen->GetExtDashStyle());
    Graphics->DrawPath(FPen.get(), Path);
}

void TMultiLineInfo::Write(TWriter* Writer) const
{
    // Widened to 64 bits to match the ReadInt64 in the reading constructor.
    Writer->WriteInteger(static_cast<int64_t>(FColor));
    Writer->WriteFloat(FRelPos);
    Writer->WriteFloat(FRelWidth);
}

// ---------------------------------------------------------------- TMultiLineInfos

TMultiLineInfos::TMultiLineInfos() : FLines(std::make_unique<TObjPool>(true))
{
    Add(new TMultiLineInfo(0xFF0000FF, 0.4f, 0.2f));
}

// Starts from an empty list, so the default band is not added to those read.
TMultiLineInfos::TMultiLineInfos(TReader* Reader) : FLines(std::make_unique<TObjPool>(true)) { ReadList(Reader); }

TMultiLineInfos::TMultiLineInfos(const TMultiLineInfos* Source) : FLines(std::make_unique<TObjPool>(true))
{
    Copy(Source);
}

TMultiLineInfos::~TMultiLineInfos() = default;

void TMultiLineInfos::ReadList(TReader* Reader)
{
    // The count is checked before any band is created: with 240 bytes left, at most 10 bands are
    // accepted.
    const int32_t count = Reader->ReadInteger();
    // Each band takes at least 24 bytes; a count beyond what is left is a broken record.
    if (count < 0 || count > Reader->BytesLeft() / 24)
        TReader::ReadError();
    for (int32_t i = 0; i < count; ++i)
        Add(new TMultiLineInfo(Reader));
}

void TMultiLineInfos::Copy(const TMultiLineInfos* Source)
{
    // Without this test, copying a list onto itself would clear it before its bands were read.
    if (Source == this)
        return;
    FLines->Clear();
    for (int32_t i = 0; i < Source->Count(); ++i)
        Add(new TMultiLineInfo(Source->GetLine(i)));
}

void TMultiLineInfos::Add(TMultiLineInfo* Info) { FLines->Add(Info); }

void TMultiLineInfos::Delete(int32_t Index) { FLines->Delete(Index); }

void TMultiLineInfos::Exchange(int32_t Index1, int32_t Index2) { FLines->Exchange(Index1, Index2); }

int32_t TMultiLineInfos::Count() const { return FLines->Count(); }

TMultiLineInfo* TMultiLineInfos::GetLine(int32_t Index) const { return FLines->ItemAs<TMultiLineInfo>(Index); }

void TMultiLineInfos::SetLine(int32_t Index, TMultiLineInfo* Value) { FLines->SetItems(Index, Value); }

void TMultiLineInfos::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen* Pen)
{
    // Bands are painted in list order, so a later one covers an earlier one where they overlap.
    // Exchange thereby changes which lies on top.
    for (int32_t i = 0; i < Count(); ++i)
        GetLine(i)->DrawPath(Graphics, Path, Pen);
}

void TMultiLineInfos::Write(TWriter* Writer) const
{
    Writer->WriteInteger(Count());
    for (int32_t i = 0; i < Count(); ++i)
        GetLine(i)->Write(Writer);
}

// ---------------------------------------------------------------- TLineInfo

TLineInfo::TLineInfo() : TLineInfo(bfColor1, 0xFFFF0000, 0xFFFFFF00, 3) {}

TLineInfo::TLineInfo(TBlendFillType FillType, uint32_t Color1, uint32_t Color2, float LineWidth)
    : FLineWidth(LineWidth), FFillLine(std::make_unique<TFillLine>(FillType, Color1, Color2, true)),
      FFillSpaces(std::make_unique<TFillLine>(bfVert, 0xFFFF0000, 0xFFFFFF00, false)),
      FMultiLines(std::make_unique<TMultiLineInfos>())
{}

// The default constructor runs first, so fills and bands exist before Read replaces them.
TLineInfo::TLineInfo(TReader* Reader) : TLineInfo() { Read(Reader); }

// Fills and bands are copied into new objects; the two lines share nothing that a later change
// could reach.
TLineInfo::TLineInfo(const TLineInfo* Source)
    : FLineWidth(Source->FLineWidth), FDashStyle(Source->FDashStyle), FDashCap(Source->FDashCap),
      FLineAlignment(Source->FLineAlignment), FFillLine(std::make_unique<TFillLine>(Source->FFillLine.get())),
      FFillSpaces(std::make_unique<TFillLine>(Source->FFillSpaces.get())), FDoMultiLines(Source->FDoMultiLines),
      FMultiLines(std::make_unique<TMultiLineInfos>(Source->FMultiLines.get()))
{}

TLineInfo::~TLineInfo() = default;

// Copies into the existing fill and band objects, so pointers obtained from FillLine(),
// FillSpaces() or MultiLines() stay valid. Read, in contrast, replaces those objects.
void TLineInfo::Copy(const TLineInfo* Source)
{
    FLineWidth = Source->FLineWidth;
    FDashStyle = Source->FDashStyle;
    FDashCap = Source->FDashCap;
    FLineAlignment = Source->FLineAlignment;
    FFillLine->Copy(Source->FFillLine.get());
    FFillSpaces->Copy(Source->FFillSpaces.get());
    FDoMultiLines = Source->FDoMultiLines;
    FMultiLines->Copy(Source->FMultiLines.get());
}

namespace {

// Meant for fills whose SolidFill() holds: bfColor1 gives the first colour and every other kind
// the second.
ARGB SolidColor(const TFillLine* Fill)
{
    const TBlendInfo& info = Fill->FillBlending()->BlendInfo();
    return info.Fill() == bfColor1 ? info.Color1() : info.Color2();
}

DashCap DashCapOf(int32_t Value)
{
    // Unknown cap values paint as flat, while FDashCap keeps the number and Write stores it
    // unchanged.
    return Value == DashCapRound ? DashCapRound : Value == DashCapTriangle ? DashCapTriangle : DashCapFlat;
}

// Fills the outline the pen would stroke along Path with Fill.
void FillWidened(TMyGraphics* Graphics, const TGPGraphicsPath* Path, TGPExtPen* Pen, TFillLine* Fill,
                 TGPGraphicsPath* Work)
{
    Work->AddPath(Path, false);
    Work->CloseFigure();
    Work->Widen(Pen, nullptr, 0.1f);
    TGPRectF bounds{};
    Work->GetBounds(&bounds);
    Fill->TFillBasic::Fill(Graphics, bounds, Work);
    // Reset also puts the fill mode back to alternate. Winding is set again because the same path
    // may serve the dashes after the gaps, and alternate would leave holes where the outline
    // overlaps itself.
    Work->Reset();
    Work->SetFillMode(FillModeWinding);
}

} // namespace

void TLineInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path)
{
    TGPExtPen pen(0xFF000000, FLineWidth);
    pen.SetExtDashStyle(FDashStyle);
    pen.SetDashCap(DashCapOf(FDashCap));
    pen.SetLineJoin(LineJoinBevel);
    // Stays null when both fills are solid or off; just FillWidened uses it.
    std::unique_ptr<TGPGraphicsPath> work;
    if ((FFillLine->DoFill() && !FFillLine->SolidFill()) || (FFillSpaces->DoFill() && !FFillSpaces->SolidFill()))
        work = std::make_unique<TGPGraphicsPath>(FillModeWinding);

    // A solid line has no gaps to fill.
    if (FFillSpaces->DoFill() && FDashStyle != edsSolid) {
        pen.SetInverseDash(true);
        try {
            if (FFillSpaces->SolidFill()) {
                pen.SetColor(SolidColor(FFillSpaces.get()));
                Graphics->DrawPath(&pen, Path);
            } else {
                FillWidened(Graphics, Path, &pen, FFillSpaces.get(), work.get());
            }
        } catch (...) {
            pen.SetInverseDash(false);
            throw;
        }
        // The same pen strokes the dashes next, so it must be back to normal dashing.
        pen.SetInverseDash(false);
    }
    // Painted after the gaps, so the dashes win where the two overlap.
    if (FFillLine->DoFill()) {
        if (FFillLine->SolidFill()) {
            pen.SetColor(SolidColor(FFillLine.get()));
            Graphics->DrawPath(&pen, Path);
        } else {
            FillWidened(Graphics, Path, &pen, FFillLine.get(), work.get());
        }
    }
    if (FDoMultiLines)
        FMultiLines->DrawPath(Graphics, Path, &pen);
}

TGPRectF TLineInfo::GetLineRect(const TGPRectF& OuterRect) const
{
    // Moves in by half the line width, so that a stroke centred on the result ends at OuterRect.
    // With width 3, a 100 by 50 rectangle at 0,0 becomes 97 by 47 at 1.5,1.5.
    const float h = FLineWidth / 2;
    return TGPRectF{OuterRect.X + h, OuterRect.Y + h, OuterRect.Width - FLineWidth, OuterRect.Height - FLineWidth};
}

TGPRectF TLineInfo::GetInnerRect(const TGPRectF& OuterRect) const
{
    TGPRectF r = OuterRect;
    UpdateInnerRect(r);
    return r;
}

void TLineInfo::UpdateInnerRect(TGPRectF& InnerRect) const
{
    // Takes the full line width off each side: 100 by 50 with width 3 becomes 94 by 44. The size
    // is not held at zero, so a rectangle 4 wide ends up at -2.
    InnerRect = TGPRectF{InnerRect.X + FLineWidth, InnerRect.Y + FLineWidth, InnerRect.Width - 2 * FLineWidth,
                         InnerRect.Height - 2 * FLineWidth};
}

TGPRectF TLineInfo::GetFillRect(const TGPRectF& OuterRect) const
{
    TGPRectF r = OuterRect;
    UpdateFillRect(r);
    return r;
}

void TLineInfo::UpdateFillRect(TGPRectF& InnerRect) const
{
    const float d = FLineAlignment == laCenter ? FLineWidth / 2 : FLineAlignment == laOuter ? FLineWidth : 0;
    InnerRect = TGPRectF{InnerRect.X + d, InnerRect.Y + d, InnerRect.Width - 2 * d, InnerRect.Height - 2 * d};
}

void TLineInfo::Read(TReader* Reader)
{
    FLineWidth = static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent));
    const int32_t dash = Reader->ReadInteger();
    // Ordinals outside the known styles become solid.
    FDashStyle = dash >= 0 && dash < ExtDashStyleCount ? static_cast<TExtDashStyle>(dash) : edsSolid;
    FDashCap = Reader->ReadInteger();
    const int32_t align = Reader->ReadInteger();
    FLineAlignment = align >= laCenter && align <= laOuter ? static_cast<TLineAlignment>(align) : laCenter;
    FDoMultiLines = Reader->ReadBoolean();
    // Read everything first, so a broken record leaves the line as it was.
    auto fillLine = std::make_unique<TFillLine>(Reader);
    auto fillSpaces = std::make_unique<TFillLine>(Reader);
    auto multiLines = std::make_unique<TMultiLineInfos>(Reader);
    // The old fills and bands are destroyed here, so pointers to them must be fetched again after
    // Read.
    FFillLine = std::move(fillLine);
    FFillSpaces = std::move(fillSpaces);
    FMultiLines = std::move(multiLines);
}

void TLineInfo::ReadV2(TReader* Reader)
{
    // These records supply just the gradient; width, dashes and bands keep their present values.
    FFillLine->SetFillType(ftBlending);
    FFillLine->FillBlending()->ReadV2(Reader);
}

void TLineInfo::ReadV12(TReader* Reader)
{
    FFillLine->SetFillType(OldFillCodeToFillType(Reader->ReadInteger()));
    // The width is a whole number in this format, unlike the float that Read expects.
    FLineWidth = static_cast<float>(Reader->ReadInteger());
    FFillLine->FillBlending()->ReadV12(Reader);
    FFillLine->FillTexture()->SetMusterName(Reader->ReadString());
    // Older records have no hatch data; reading it anyway would consume the values that follow.
    if (Reader->SubVersion() >= 10)
        FFillLine->FillHatch()->HatchInfo().ReadV10(Reader);
    // Whether the line is painted follows from the fill type here: ftNone switches it off.
    FFillLine->SetDoFill(FFillLine->FillType() != ftNone);
}

void TLineInfo::Write(TWriter* Writer) const
{
    // The values carry no tags, so their order must match Read exactly.
    Writer->WriteFloat(FLineWidth);
    Writer->WriteInteger(static_cast<int32_t>(FDashStyle));
    Writer->WriteInteger(FDashCap);
    Writer->WriteInteger(static_cast<int32_t>(FLineAlignment));
    Writer->WriteBoolean(FDoMultiLines);
    FFillLine->Write(Writer);
    FFillSpaces->Write(Writer);
    FMultiLines->Write(Writer);
}
