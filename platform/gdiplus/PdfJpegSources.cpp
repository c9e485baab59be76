// The JPEG files behind pictures drawn into a PDF, keyed by the bytes Qt's PDF engine writes for them.
#include "platform/gdiplus/PdfJpegSources.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QSet>

#include <mutex>

namespace {

struct TPdfJpegStore {
    std::mutex Lock;
    QSet<qint64> Seen;                      // images already encoded in this job
    QHash<QByteArray, QByteArray> BySource; // Qt's JPEG -> the file
};

TPdfJpegStore& Store()
{
    static TPdfJpegStore store;
    return store;
}

// What Qt's PDF engine writes for a picture without alpha: a JPEG of quality 94, of its grey levels when
// the job prints in grey.
QByteArray QtJpegOf(const QImage& Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(94);
    return writer.write(Image) ? bytes : QByteArray();
}

} // namespace

std::optional<TJpegFrame> ReadJpegFrame(const QByteArray& Jpeg)
{
    const auto byte = [&Jpeg](qsizetype I) { return uint8_t(Jpeg[I]); };
    if (Jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    qsizetype i = 2;
    while (i + 4 <= Jpeg.size()) {
        if (byte(i) != 0xFF)
            return std::nullopt;
        const uint8_t marker = byte(i + 1);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const qsizetype length = (qsizetype(byte(i + 2)) << 8) | byte(i + 3);
        if (length < 2)
            return std::nullopt;
        // Start of frame: baseline, extended, progressive (not the differential or arithmetic kinds).
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (i + 10 > Jpeg.size())
                return std::nullopt;
            TJpegFrame frame;
            frame.Height = (int32_t(byte(i + 5)) << 8) | byte(i + 6);
            frame.Width = (int32_t(byte(i + 7)) << 8) | byte(i + 8);
            frame.Components = byte(i + 9);
            return frame;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        i += 2 + length;
    }
    return std::nullopt;
}

void RememberPdfJpegSource(const QImage& Drawn, const QByteArray& Jpeg)
{
    if (Drawn.isNull() || Drawn.hasAlphaChannel())
        return;
    TPdfJpegStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.Lock);
        if (store.Seen.contains(Drawn.cacheKey()))
            return;
        store.Seen.insert(Drawn.cacheKey());
    }
    const std::optional<TJpegFrame> frame = ReadJpegFrame(Jpeg);
    if (!frame || frame->Width != Drawn.width() || frame->Height != Drawn.height() ||
        (frame->Components != 1 && frame->Components != 3))
        return;
    const QByteArray colour = QtJpegOf(Drawn);
    const QByteArray grey = QtJpegOf(Drawn.convertToFormat(QImage::Format_Grayscale8));
    std::lock_guard<std::mutex> guard(store.Lock);
    for (const QByteArray& qt : {colour, grey})
        if (!qt.isEmpty())
            store.BySource.insert(qt, Jpeg);
}

std::optional<QByteArray> PdfJpegSourceOf(const QByteArray& QtJpeg)
{
    TPdfJpegStore& store = Store();
    std::lock_guard<std::mutex> guard(store.Lock);
    const auto found = store.BySource.constFind(QtJpeg);
    if (found == store.BySource.cend())
        return std::nullopt;
    return *found;
}

void ForgetPdfJpegSources()
{
    TPdfJpegStore& store = Store();
    std::lock_guard<std::mutex> guard(store.Lock);
    store.Seen.clear();
    store.BySource.clear();
}
