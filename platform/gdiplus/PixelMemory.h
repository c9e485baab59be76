// Pixel memory for large bitmaps (decoded photos, their copies and the bitmaps effects write).
//
// A 12-megapixel photo takes 48 MB; taken from the system in 4 KB pages that is some twelve thousand
// page faults for every new bitmap, which costs more than any pass over the pixels. Images from a few
// megabytes up are therefore placed in memory the kernel may back with huge pages. Smaller images are
// Qt's own. Nothing here knows pixel formats beyond their depth.
#pragma once

#include <QImage>

namespace GdipPixels {

// Images of at least this many bytes get memory advised for huge pages.
constexpr qsizetype LargeImageBytes = qsizetype(4) << 20;

// A new image of Width x Height in Format with pixels not yet set (a null image for sizes that are
// not positive or when memory is short). Indexed formats get no colour table.
QImage NewImage(int Width, int Height, QImage::Format Format);
// Source converted to Format as QImage::convertToFormat converts it. Large pictures of 8-bit indices made
// into 32-bit pixels (how an indexed picture is drawn) get their memory from NewImage.
QImage ConvertedImage(const QImage& Source, QImage::Format Format);
// A deep copy of Source in the same format with its resolution and colour table; a null image when
// Source is null or memory is short.
QImage CopyImage(const QImage& Source);
// Source's pixels, read-only and not copied, with its colour table and metadata. Metadata set on the view
// (a resolution to write) stays the view's, where set on a shared image it would copy every pixel. The
// view must not outlive Source's pixels.
QImage MetadataView(const QImage& Source);

} // namespace GdipPixels
