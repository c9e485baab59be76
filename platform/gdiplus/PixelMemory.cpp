/*
 * Creates, converts and copies QImages so that pictures of LargeImageBytes or more lie in memory
 * aligned and advised for huge pages, while smaller ones take Qt's ordinary path. NewImage does
 * the allocation. ConvertedImage and CopyImage test the size first, then fill a target from
 * NewImage row by row and finish with CopyMetadata, because a fresh image carries no metadata.
 * MetadataView allocates no pixels and wraps the source's own.
 */
#include "platform/gdiplus/PixelMemory.h"

#include <QColorSpace>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <sys/mman.h>

namespace GdipPixels {

namespace {

constexpr size_t HugePage = size_t(2) << 20;

// Runs when the last QImage sharing the pixels goes; free is the counterpart of the aligned_alloc
// in NewImage.
void FreePixels(void* Memory) { std::free(Memory); }

} // namespace

QImage NewImage(int Width, int Height, QImage::Format Format)
{
    if (Width <= 0 || Height <= 0 || Format == QImage::Format_Invalid)
        return QImage();
    // For example, 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 = 4 words and a stride of
    // 16 bytes.
    const int depth = QImage::toPixelFormat(Format).bitsPerPixel();
    // Rows padded to 32 bits, as Qt lays out its own images.
    const int64_t stride = (int64_t(Width) * depth + 31) / 32 * 4;
    const int64_t bytes = stride * Height;
    if (stride > std::numeric_limits<int>::max() || bytes / Height != stride)
        return QImage();
    if (bytes < LargeImageBytes)
        return QImage(Width, Height, Format);
    // aligned_alloc wants a size that is a multiple of the alignment: 5 MB becomes 6 MB.
    const size_t rounded = (size_t(bytes) + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (!memory)
        return QImage();
    // Only advice: a kernel without huge pages serves the memory in small pages.
    (void)madvise(memory, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(memory), Width, Height, qsizetype(stride), Format, FreePixels, memory);
    // A null image has not taken the memory over, so its cleanup will not run and the block is
    // released here.
    if (image.isNull())
        std::free(memory);
    return image;
}

namespace {

// Resolution, offset, colour space and texts of Source on Target, as Qt's conversions and copies keep them.
void CopyMetadata(const QImage& Source, QImage& Target)
{
    Target.setDotsPerMeterX(Source.dotsPerMeterX());
    Target.setDotsPerMeterY(Source.dotsPerMeterY());
    Target.setOffset(Source.offset());
    Target.setDevicePixelRatio(Source.devicePixelRatio());
    Target.setColorSpace(Source.colorSpace());
    for (const QString& key : Source.textKeys())
        Target.setText(key, Source.text(key));
}

} // namespace

QImage ConvertedImage(const QImage& Source, QImage::Format Format)
{
    const bool toPixels = Format == QImage::Format_ARGB32 || Format == QImage::Format_RGB32 ||
        Format == QImage::Format_ARGB32_Premultiplied;
    // The size that counts is the result's, at 4 bytes a pixel: 1024 x 1024 indices take 1 MB but
    // reach the 4 MB limit once converted.
    if (Source.format() != QImage::Format_Indexed8 || !toPixels ||
        int64_t(Source.width()) * Source.height() * 4 < LargeImageBytes)
        return Source.convertToFormat(Format);
    QImage result = NewImage(Source.width(), Source.height(), Format);
    if (result.isNull())
        return result;
    // The table as Qt reads it: without one the indices are grey levels, entries beyond it clear black
    // (opaque in 32-bit RGB).
    QRgb table[256];
    const QList<QRgb> colours = Source.colorTable();
    // All 256 entries are filled, so any index byte finds one and the pixel loop needs no range
    // check.
    for (int i = 0; i < 256; ++i) {
        QRgb c = colours.isEmpty() ? qRgb(i, i, i) : i < colours.size() ? colours[i] : 0u;
        if (Format == QImage::Format_RGB32)
            c |= 0xFF000000u;
        else if (Format == QImage::Format_ARGB32_Premultiplied)
            c = qPremultiply(c);
        table[i] = c;
    }
    const int width = Source.width();
    for (int y = 0; y < Source.height(); ++y) {
        const uchar* from = Source.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = table[from[x]];
    }
    CopyMetadata(Source, result);
    return result;
}

QImage MetadataView(const QImage& Source)
{
    if (Source.isNull())
        return {};
    // The source's stride goes along because its rows may be padded differently. Given a const
    // pointer, Qt treats the pixels as read-only and copies them before a write.
    QImage view(Source.constBits(), Source.width(), Source.height(), Source.bytesPerLine(), Source.format());
    view.setColorTable(Source.colorTable());
    CopyMetadata(Source, view);
    return view;
}

QImage CopyImage(const QImage& Source)
{
    if (Source.isNull())
        return QImage();
    if (Source.sizeInBytes() < LargeImageBytes)
        return Source.copy();
    QImage copy = NewImage(Source.width(), Source.height(), Source.format());
    if (copy.isNull())
        return copy;
    // The two strides may differ in padding; the shorter one still covers every pixel and stays
    // inside both rows.
    const size_t row = size_t(std::min(Source.bytesPerLine(), copy.bytesPerLine()));
    for (int y = 0; y < Source.height(); ++y)
        std::memcpy(copy.scanLine(y), Source.constScanLine(y), row);
    // Neither NewImage nor CopyMetadata sets the colour table, and indexed pixels need it.
    copy.setColorTable(Source.colorTable());
    CopyMetadata(Source, copy);
    return copy;
}

} // namespace GdipPixels
