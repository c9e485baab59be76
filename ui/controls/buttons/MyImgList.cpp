/*
 * Adds, replaces and draws the pictures of an image list whose cells share one size. The stream
 * overloads decode a bitmap and pass it to their bitmap counterparts, which either demand the
 * exact cell size or scale to it through ScaledCell. Drawing fits the cell into the target
 * rectangle first, then uses the base class when no scaling is needed and a TGPGraphics otherwise.
 */
#include "ui/controls/buttons/MyImgList.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/settings/Basics.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <QPainter>

namespace {
// The caller owns the result; the stream overloads hold it as a temporary, which lives until the
// call they pass it to has returned.
std::unique_ptr<TGPBitmap> FromStream(TStream* Stream)
{
    return std::unique_ptr<TGPBitmap>(BitmapFromStream(Stream, soReference));
}

// Covers both a null pointer and a bitmap object without pixels.
bool HasPicture(const TGPBitmap* Image) { return Image && !Image->QtImage().isNull(); }
} // namespace

// Only shrinks the list: a Value at or above Count() changes nothing. Deleting from the end keeps
// the indexes of the remaining pictures.
void TMyImageList::SetCount(int32_t Value)
{
    while (Value < Count())
        Delete(Count() - 1);
}

int32_t TMyImageList::AddPngImage(const TGPBitmap* Image)
{
    // A picture of another size is not scaled but refused with -1; AddScaled is the way in for
    // those.
    if (HasPicture(Image) && Image->QtImage().width() == Width() && Image->QtImage().height() == Height())
        return Add(Image->QtImage());
    Change();
    return -1;
}

int32_t TMyImageList::AddPngImage(TStream* Stream) { return AddPngImage(FromStream(Stream).get()); }

// Stretches the picture over the whole cell without keeping its proportions: a 32x16 source in a
// 16x16 cell is halved in width only.
QImage TMyImageList::ScaledCell(const TGPBitmap* Bitmap) const
{
    const QImage& source = Bitmap->QtImage();
    if (source.width() == Width() && source.height() == Height())
        return source;
    QImage cell(Width(), Height(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and drawing blends over them, so the cell must first be
    // made fully transparent.
    cell.fill(QColor(255, 255, 255, 0));
    QPainter p(&cell);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRect(0, 0, Width(), Height()), source);
    return cell;
}

int32_t TMyImageList::AddScaled(const TGPBitmap* Bitmap)
{
    if (!HasPicture(Bitmap)) {
        Change();
        return -1;
    }
    return Add(ScaledCell(Bitmap));
}

int32_t TMyImageList::AddScaled(TStream* Stream) { return AddScaled(FromStream(Stream).get()); }

void TMyImageList::InsertPngImage(int32_t Index, const TGPBitmap* Image)
{
    if (HasPicture(Image))
        Insert(Index, Image->QtImage());
}

void TMyImageList::InsertPngImage(int32_t Index, TStream* Stream) { InsertPngImage(Index, FromStream(Stream).get()); }

void TMyImageList::ReplacePngImage(int32_t Index, const TGPBitmap* Image)
{
    // On a wrong size or index the stored picture stays and only Change() is called; ReplaceScaled
    // ignores a bad index or empty bitmap without that call.
    if (HasPicture(Image) && Image->QtImage().width() == Width() && Image->QtImage().height() == Height() &&
        Index >= 0 && Index < Count())
        Replace(Index, Image->QtImage());
    else
        Change();
}

void TMyImageList::ReplacePngImage(int32_t Index, TStream* Stream) { ReplacePngImage(Index, FromStream(Stream).get()); }

void TMyImageList::ReplaceScaled(int32_t Index, const TGPBitmap* Bitmap)
{
    if (HasPicture(Bitmap) && Index >= 0 && Index < Count())
        Replace(Index, ScaledCell(Bitmap));
}

void TMyImageList::ReplaceScaled(int32_t Index, TStream* Stream) { ReplaceScaled(Index, FromStream(Stream).get()); }

std::unique_ptr<TGPBitmap> TMyImageList::CreateImage(int32_t Index) const
{
    // The bitmap is a new object that belongs to the caller.
    return std::make_unique<TGPBitmap>(Image(Index));
}

TRect TMyImageList::FittedRect(const TRect& OutRect) const
{
    return FitRectAspect(TRect(0, 0, Width(), Height()), OutRect);
}

void TMyImageList::Draw(QPainter& Canvas, const TRect& OutRect, int32_t Index, bool Enabled)
{
    if (Index < 0 || Index >= Count())
        return;
    const TRect r = FittedRect(OutRect);
    // At the cell's own size nothing has to be scaled, so the base class draws it directly.
    if (r.Width() == Width() && r.Height() == Height()) {
        TCustomImageList::Draw(Canvas, r.Left, r.Top, Index, Enabled);
        return;
    }
    TGPGraphics graphics(&Canvas);
    // Passes OutRect rather than r, because the other overload does the fitting itself.
    Draw(&graphics, OutRect, Index, Enabled);
}

void TMyImageList::Draw(TGPGraphics* Graphics, const TRect& OutRect, int32_t Index, bool Enabled)
{
    if (Index < 0 || Index >= Count())
        return;
    const TRect r = FittedRect(OutRect);
    TGPBitmap picture(Enabled ? Image(Index) : DesaturatedImage(Image(Index)));
    Graphics->SetInterpolationMode(InterpolationModeHighQualityBicubic);
    Graphics->DrawImage(&picture, TGPRectF(float(r.Left), float(r.Top), float(r.Width()), float(r.Height())));
}

// Turns the picture about the centre of its fitted rectangle by moving the origin there. For a
// rectangle from (10, 20) to (42, 52) the centre is (26, 36), and the picture is drawn from (-16,
// -16) with its size of 32 unchanged.
void TMyImageList::DrawRotate(TGPGraphics* Graphics, const TRect& OutRect, int32_t Index, int32_t Direction)
{
    if (Index < 0 || Index >= Count())
        return;
    const TRect r = FittedRect(OutRect);
    const float cx = (r.Left + r.Right) / 2.0f, cy = (r.Top + r.Bottom) / 2.0f;
    const GraphicsState state = Graphics->Save();
    // Gives the caller its own transform back on every way out.
    const auto restore = qScopeGuard([&] { Graphics->Restore(state); });
    Graphics->TranslateTransform(cx, cy);
    // Directions 1, 2 and 3 turn by 90, 180 and -90 degrees; any other value draws the picture
    // upright.
    const float angle = Direction == 1 ? 90.0f : Direction == 2 ? 180.0f : Direction == 3 ? -90.0f : 0.0f;
    Graphics->RotateTransform(angle);
    TGPBitmap picture(Image(Index));
    Graphics->DrawImage(&picture, TGPRectF(r.Left - cx, r.Top - cy, float(r.Width()), float(r.Height())));
}
