/*
 * Loads picture files, turns bitmaps into PNG bytes, and holds picture data that can move between
 * memory and a temporary file. StoredPictureFileBytes raises an error for a bitmap file it cannot
 * decode, while NamedPictureAsPng returns empty bytes. TPictureBytes tracks two separate facts,
 * whether its file holds the current bytes and whether memory has been given up, so swapping out
 * again after a swap in needs no second write. The swap files share one folder, made at first use.
 */
#include "pictures/PictureBytes.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>

// 8000 MB give 8192000 / 250 = 32768, times 1014 = 33226752. Up to 250 MB the lower bound of 1024
// applies and the result is 1038336; a negative input counts as 0.
uint32_t PictureMemoryLimit(int64_t AvailableMB)
{
    const uint32_t mb = uint32_t(std::clamp<int64_t>(AvailableMB, 0, INT32_MAX));
    return std::max<uint32_t>((mb * 1024u) / 250u, 1024u) * 1014u;
}

uint32_t CurrentPictureMemoryLimit() { return PictureMemoryLimit(AvailPhysMemoryMB()); }

QString PictureSwapFolder()
{
    // Created once per process and deleted with its contents when the static is destroyed at exit.
    // A failed creation is kept too, so every later call raises the same error instead of trying
    // again.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tagora-pictures-XXXXXX"));
        return dir;
    }();
    if (!folder->isValid())
        throw EFCreateError(QStringLiteral("Der temporäre Ordner für Bilder kann nicht angelegt werden (%1). "
                                           "Bitte prüfen Sie den freien Platz im temporären Verzeichnis.")
                                .arg(folder->errorString()));
    return folder->path();
}

QString MakePictureSwapName()
{
    // The time stamp alone repeats within a millisecond: the running number keeps names apart.
    static std::atomic<uint32_t> counter{0};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmsszzz"));
    return PictureSwapFolder() + u'/' + u'~' + ProgAbbrev + u'-' + stamp + u'-' + QString::number(++counter) +
           QStringLiteral(".tmp");
}

QByteArray PngBytes(TGPBitmap* Bitmap)
{
    TMemoryStream stream;
    if (!Bitmap || !Bitmap->IsValid() || SaveBitmapAsPng(Bitmap, &stream) != Ok)
        throw EConvertError(QStringLiteral("Das Bild kann nicht als PNG gespeichert werden."));
    return stream.ToBytes();
}

// Widened to 64 bits before the shift from megabytes to bytes, as 2048 MB would already overflow a
// signed 32-bit value.
int64_t MaxPictureFileBytes() { return int64_t(GdipCodecs::MaxPictureMegabytes) << 20; }

QByteArray StoredPictureFileBytes(const QString& FileName, int32_t& Width, int32_t& Height)
{
    // -1 tells the caller that the size was not determined. It stays so for files not named .bmp,
    // which are returned as loaded, without decoding.
    Width = Height = -1;
    QByteArray data = LoadRegularFile(FileName, MaxPictureFileBytes());
    if (!FileName.toLower().endsWith(QStringLiteral(".bmp")))
        return data;
    TGPBitmap bitmap(data);
    if (!bitmap.IsValid())
        throw EConvertError(QStringLiteral("Die Datei \"%1\" enthält kein lesbares Bild.").arg(FileName));
    Width = int32_t(bitmap.GetWidth());
    Height = int32_t(bitmap.GetHeight());
    return PngBytes(&bitmap);
}

QByteArray NamedFileBytes(const QString& FileName)
{
    return ReadRegularFile(FileName, MaxPictureFileBytes()).Bytes;
}

QByteArray NamedPictureAsPng(const QString& FileName, int32_t& Width, int32_t& Height)
{
    Width = Height = 0;
    const QByteArray data = NamedFileBytes(FileName);
    if (data.isEmpty())
        return {};
    TGPBitmap bitmap(data);
    if (!bitmap.IsValid() || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0)
        return {};
    try {
        QByteArray png = PngBytes(&bitmap);
        // Set only once the PNG exists, so a failure leaves both at 0 together with the empty
        // result.
        Width = int32_t(bitmap.GetWidth());
        Height = int32_t(bitmap.GetHeight());
        return png;
    } catch (const EConvertError&) {
        return {};
    }
}

QByteArray ReadPictureData(TReader* Reader, int64_t Count)
{
    // Checked before reading, so a damaged length cannot ask for more than the stream holds. A
    // count equal to the bytes left is accepted.
    if (Count < 0 || Count > Reader->BytesLeft())
        throw EReadError(QStringLiteral("Die Bilddaten sind länger als die Datei (%1 Bytes angekündigt). Die Datei "
                                        "ist beschädigt.")
                             .arg(Count));
    return Reader->ReadBytes(Count);
}

TPictureBytes::TPictureBytes() = default;

TPictureBytes::~TPictureBytes()
{
    if (FFileWritten)
        QFile::remove(FFileName);
}

void TPictureBytes::Set(const QByteArray& Data)
{
    // The file holds the old bytes and must not be taken for the new ones. Its name is kept, and
    // the next SwapOut writes to it again.
    if (FFileWritten)
        QFile::remove(FFileName);
    FFileWritten = false;
    FSwapped = false;
    FData = Data;
    FSize = Data.size();
}

// Reads swapped data from the file without bringing it back into memory for good; the object stays
// swapped.
QByteArray TPictureBytes::Bytes() const
{
    if (!FSwapped)
        return FData;
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Die temporäre Bilddatei \"%1\" kann nicht gelesen werden: %2")
                              .arg(FFileName, file.errorString()));
    QByteArray data = file.readAll();
    // readAll also returns what it got before an error, so a short read shows only in the size.
    if (data.size() != FSize)
        throw EFOpenError(QStringLiteral("Die temporäre Bilddatei \"%1\" ist unvollständig.").arg(FFileName));
    return data;
}

void TPictureBytes::SwapOut()
{
    if (FSwapped)
        return;
    if (FFileName.isEmpty())
        FFileName = MakePictureSwapName();
    // The file survives SwapIn, and only Set changes the bytes, so a file already written is still
    // current.
    if (!FFileWritten) {
        try {
            WriteWholeFile(FFileName, FData);
        } catch (const EFileWriteError& e) {
            throw EFCreateError(QStringLiteral("Die temporäre Bilddatei \"%1\" kann nicht geschrieben werden.\n%2")
                                    .arg(FFileName, e.Cause()));
        }
        FFileWritten = true;
    }
    // Dropped only after the write succeeded; if it throws, the data stays in memory and the
    // object counts as not swapped.
    FData.clear();
    FData.squeeze();
    FSwapped = true;
}

void TPictureBytes::SwapIn()
{
    if (!FSwapped)
        return;
    // Bytes still needs FSwapped set to read from the file, so the flag changes afterwards. If
    // reading throws, the object stays swapped.
    FData = Bytes();
    FSwapped = false;
}

void TPictureBytes::CopyFrom(const TPictureBytes& Source)
{
    // The source is read completely before Set touches this object, so a failed read leaves it
    // unchanged. A swapped source gives a swapped copy with a file of its own, so either can be
    // destroyed without harming the other.
    Set(Source.Bytes());
    if (Source.FSwapped)
        SwapOut();
}
