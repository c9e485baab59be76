/*
 * Holds the four values of a simple stroke, turns them into pens and streams them in a fixed
 * order. Draw builds a pen for a single call, while SetPen loads the values into a pen the caller
 * already has.
 */
#include "foundation/styles/LineStyle.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"

#include <memory>

TLineStyle::TLineStyle(uint32_t Color, float Width, TExtDashStyle Style, bool Used)
    : FUsed(Used), FColor(Color), FWidth(Width), FStyle(Style)
{}

TLineStyle::TLineStyle(TReader* Reader) { Read(Reader); }

TLineStyle::TLineStyle(const TLineStyle* Source) { Assign(Source); }

void TLineStyle::Assign(const TLineStyle* Source)
{
    FUsed = Source->FUsed;
    FColor = Source->FColor;
    FWidth = Source->FWidth;
    FStyle = Source->FStyle;
}

TGPExtPen* TLineStyle::CreatePen() const
{
    auto* pen = new TGPExtPen(FColor, FWidth);
    pen->SetExtDashStyle(FStyle);
    return pen;
}

// Other pen properties, such as caps and joins, stay as they were.
void TLineStyle::SetPen(TGPExtPen* Pen) const
{
    Pen->SetColor(FColor);
    Pen->SetWidth(FWidth);
    Pen->SetExtDashStyle(FStyle);
}

// Strokes even when FUsed is false; callers test Used() themselves.
void TLineStyle::Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const
{
    const std::unique_ptr<TGPExtPen> pen(CreatePen());
    Graphics->DrawPath(pen.get(), Path);
}

void TLineStyle::Read(TReader* Reader)
{
    FUsed = Reader->ReadBoolean();
    // Read as 64 bits because opaque colours such as 0xFF000000 exceed a signed 32-bit integer.
    FColor = static_cast<uint32_t>(Reader->ReadInt64());
    FWidth = static_cast<float>(Reader->ReadFloat());
    const int32_t style = Reader->ReadInteger();
    // An ordinal beyond the known styles would index past the dash tables: solid instead.
    FStyle = style >= 0 && style < ExtDashStyleCount ? static_cast<TExtDashStyle>(style) : edsSolid;
}

void TLineStyle::Write(TWriter* Writer) const
{
    // The order must match Read.
    Writer->WriteBoolean(FUsed);
    Writer->WriteInteger(static_cast<int64_t>(FColor));
    Writer->WriteFloat(FWidth);
    Writer->WriteInteger(static_cast<int32_t>(FStyle));
}
