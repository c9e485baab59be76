#include "platform/gdiplus/PixelMemory.h"

#include <QColorSpace>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <sys/mman.h>

namespace GdipPixels {

namespace {

constexpr size_t HugePage = size_t(2) << 20;

void FreePixels(void* Memory) { std::free(Memory); }

} // namespace

QImage NewImage(int Width, int Height, QImage::Format Format)
{
    if (Width <= 0 || Height <= 0 || Format == QImage::Format_Invalid)
        return QImage();
    const int depth = QImage::toPixelFormat(Format).bitsPerPixel();
    // Rows padded to 32 bits, as Qt lays out its own images.
    const int64_t stride = (int64_t(Width) * depth + 31) / 32 * 4;
    const int64_t bytes = stride * Height;
    if (stride > std::numeric_limits<int>::max() || bytes / Height != stride)
        return QImage();
    if (bytes < LargeImageBytes)
        return QImage(Width, Height, Format);
    const size_t rounded = (size_t(bytes) + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (!memory)
        return QImage();
    // Only advice: a kernel without huge pages serves the memory in small pages.
    (void)madvise(memory, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(memory), Width, Height, qsizetype(stride), Format, FreePixels, memory);
    if (image.isNull())
        std::free(memory);
    return image;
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
    const size_t row = size_t(std::min(Source.bytesPerLine(), copy.bytesPerLine()));
    for (int y = 0; y < Source.height(); ++y)
        std::memcpy(copy.scanLine(y), Source.constScanLine(y), row);
    copy.setColorTable(Source.colorTable());
    copy.setDotsPerMeterX(Source.dotsPerMeterX());
    copy.setDotsPerMeterY(Source.dotsPerMeterY());
    copy.setOffset(Source.offset());
    copy.setDevicePixelRatio(Source.devicePixelRatio());
    copy.setColorSpace(Source.colorSpace());
    for (const QString& key : Source.textKeys())
        copy.setText(key, Source.text(key));
    return copy;
}

} // namespace GdipPixels
