/*
 * Fetches a picture gallery from a server: an index of themes and their pictures, a preview for
 * each picture, and the encrypted full pictures. TBilderInfos downloads and inflates the index,
 * then themes and pictures build themselves in turn from the same reader. Previews and full
 * pictures are loaded on first request and kept in their TBildInfo. Downloads take their function,
 * paths and names from the shared GalleryServer object, so it must be filled in before an index is
 * loaded. Failed downloads and damaged data are reported as result codes or an empty image.
 */
#include "pictures/gallery/BilderGalerie.h"

#include "foundation/settings/CryptStuff.h"
#include "foundation/stream/ValueStream.h"
#include "pictures/ui/PictureView.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ScreenCursor.h"

#include <QApplication>
#include <QBuffer>

#include <zlib.h>

#include <algorithm>

TGalleryServer& GalleryServer()
{
    static TGalleryServer server;
    return server;
}

namespace {

// Succeeds only if the server function reports success and delivers more than 10 bytes; an answer
// of exactly 10 bytes is a failure. Data is meaningful only after True.
bool Download(const QString& File, QByteArray& Data)
{
    const auto& server = GalleryServer();
    Data.clear();
    if (!server.DownloadFile)
        return false;
    try {
        return server.DownloadFile(File, Data) && Data.size() > 10;
    } catch (...) {
        // A broken connection or answer is a failed download.
        Data.clear();
        return false;
    }
}

} // namespace

// Unpacks a zlib stream in pieces of 64 KB and gives up once the output passes Limit, so a small
// input cannot grow without bound in memory. Output of exactly Limit bytes is accepted. True means
// the end of the stream was reached.
bool InflateBounded(const QByteArray& Packed, int64_t Limit, QByteArray& Out)
{
    Out.clear();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Packed.constData()));
    zs.avail_in = uInt(Packed.size());
    char chunk[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Input used up while the chunk still has room means the data stops before the end of the
        // stream, which is an error. With a full chunk, zlib may still hold output, so the loop
        // goes on.
        if ((rc != Z_OK && rc != Z_STREAM_END) || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
            inflateEnd(&zs);
            return false;
        }
        // avail_out is the unused rest of the chunk: 65036 left means 500 new bytes.
        Out.append(chunk, qsizetype(sizeof(chunk) - zs.avail_out));
        if (Out.size() > Limit) {
            inflateEnd(&zs);
            Out.clear();
            return false;
        }
    }
    inflateEnd(&zs);
    return true;
}

// Returns a reference to the pointer itself, so callers can set the index as well as read it. The
// object it points to is deleted by FreeGalleryIndex.
TBilderInfos*& GalleryIndex()
{
    static TBilderInfos* index = nullptr;
    return index;
}

void FreeGalleryIndex()
{
    // Themes and pictures go with the index, so pointers to them end here. Setting the pointer to
    // null makes a second call harmless.
    delete GalleryIndex();
    GalleryIndex() = nullptr;
}

// ================================================================ TBildInfo

TBildInfo::TBildInfo(TBilderThema* Thema, TReader* Reader) : FThema(Thema)
{
    if (!Reader)
        return;
    // The order of these reads is the record's layout in the index. An error raised here passes
    // through the theme's constructor and is caught in ReadIndex.
    FBildNr = Reader->ReadInteger();
    FFotograf = Reader->ReadString();
    FDateigroesse = Reader->ReadInteger();
    FBildgroesse = Reader->ReadString();
}

TBildInfo::~TBildInfo() = default;

// Pads the number to six digits: 42 gives VZR000042. The server's file names are built from this,
// and FindBild relies on the prefix being three characters long.
QString TBildInfo::Name() const { return QStringLiteral("VZR%1").arg(FBildNr, 6, 10, QChar(u'0')); }

QString TBildInfo::GetInfos() const
{
    // The size is in KB. Above 896, seven eighths of a megabyte, it is shown in MB: 900 gives 0.88
    // MB, while 896 is still shown in KB.
    if (FDateigroesse > 896)
        return FBildgroesse + Format(QStringLiteral("  (ca. %01.02f MB)"), {FDateigroesse / 1024.0});
    return FBildgroesse + Format(QStringLiteral("  (ca. %d KB)"), {FDateigroesse});
}

const QImage& TBildInfo::CurrentJpgImage()
{
    if (!FJpgLoaded) {
        const TScreenCursor busy;
        // Set before the download, so a preview that fails is not requested again at each call;
        // the image then stays empty.
        FJpgLoaded = true;
        const auto& server = GalleryServer();
        QByteArray data;
        if (Download(server.BasePath + FThema->Dir() + Name() + server.PreviewSuffix, data))
            FJpgImage = TGPBitmap(data).QtImage(); // the program's own decoder and its limits
    }
    return FJpgImage;
}

// The first call may start the download, as it goes through CurrentJpgImage. Without a preview the
// rectangle is 0 by 0.
QRect TBildInfo::CurrentJpgImageRect()
{
    const QImage& image = CurrentJpgImage();
    return QRect(0, 0, image.width(), image.height());
}

TDqzErrorCode TBildInfo::LoadBitmap(QByteArray& Data)
{
    const auto& server = GalleryServer();
    QByteArray container;
    // Full pictures lie directly under BasePath, whereas previews lie in the directory of their
    // theme.
    if (!Download(server.BasePath + Name() + server.PictureSuffix, container))
        return dqeLoadError;
    return DecodeGalleryPicture(container, Data);
}

// Hands out a pointer to the buffer kept in this object, valid as long as the object lives, or
// null on failure. Unlike the preview, a failed load is not remembered, so the next call tries
// again.
TDqzErrorCode TBildInfo::GetDqzStream(const QByteArray*& Data)
{
    if (!FDqzLoaded) {
        QByteArray data;
        const TDqzErrorCode result = LoadBitmap(data);
        if (result != dqeOK) {
            Data = nullptr;
            return result;
        }
        FDqzStream = data;
        FDqzLoaded = true;
    }
    Data = &FDqzStream;
    return dqeOK;
}

// ================================================================ TBilderThema

TBilderThema::TBilderThema(TReader* Reader)
{
    if (!Reader)
        return;
    FName = Reader->ReadString();
    // The slash is added here because CurrentJpgImage joins the directory and the file name
    // without one.
    FDir = Reader->ReadString() + u'/';
    // Pictures read before an error stay with the theme, sorted.
    const auto sort = qScopeGuard([this] {
        // FindBild searches by halving and needs this order by number.
        std::stable_sort(FBilder.begin(), FBilder.end(),
                         [](const auto& a, const auto& b) { return a->BildNr() < b->BildNr(); });
    });
    // A True precedes each picture and a False ends the list. The pictures keep a pointer to this
    // theme and use it for the preview path.
    while (Reader->ReadBoolean())
        FBilder.push_back(std::make_unique<TBildInfo>(this, Reader));
}

TBilderThema::~TBilderThema() = default;

void TBilderThema::FillView(TPictureView* View) const
{
    std::vector<void*> items;
    // The view gets plain pointers; the theme still owns the pictures and must outlive their use
    // there.
    for (const auto& b : FBilder)
        items.push_back(b.get());
    View->FillItems(items);
}

TBildInfo* TBilderThema::FindBild(const QString& Bildname) const
{
    bool ok = false;
    // Drops the three-character prefix without comparing it, so VZR000042 gives 42. A rest that is
    // not a number finds nothing.
    const int32_t nr = Bildname.mid(3).toInt(&ok);
    if (!ok)
        return nullptr;
    const auto it = std::lower_bound(FBilder.begin(), FBilder.end(), nr,
                                     [](const auto& b, int32_t n) { return b->BildNr() < n; });
    // lower_bound gives the first number not below nr, so equality has to be checked: with
    // pictures 5 and 9, a search for 7 lands on 9 and returns null.
    return it != FBilder.end() && (*it)->BildNr() == nr ? it->get() : nullptr;
}

// ================================================================ TBilderInfos

TBilderInfos::TBilderInfos()
{
    const auto& server = GalleryServer();
    QByteArray packed, index;
    if (!Download(server.BasePath + server.IndexName, packed)) {
        FLastResult = vzrLoadError;
        return;
    }
    if (!InflateBounded(packed, MaxGalleryBytes, index)) {
        FLastResult = vzrReadError;
        return;
    }
    FLastResult = ReadIndex(index);
}

TBilderInfos::TBilderInfos(const QByteArray& Index) { FLastResult = ReadIndex(Index); }

TBilderInfos::~TBilderInfos() = default;

// Checks the type string and version 1, then reads themes for as long as a True precedes them.
// Themes completed before an error stay in the list although the result is vzrReadError.
TVZRReadError TBilderInfos::ReadIndex(const QByteArray& Index)
{
    TVZRReadError result = vzrOK;
    {
        TBytesStream stream(Index);
        TReader reader(&stream, 2048);
        try {
            if (reader.ReadString().toLatin1() != GalleryServer().IndexType)
                result = vzrWrongID;
            else if (reader.ReadInteger() != 1)
                result = vzrWrongVers;
            else
                while (reader.ReadBoolean())
                    FThemen.push_back(std::make_unique<TBilderThema>(&reader));
        } catch (...) {
            result = vzrReadError;
        }
    }
    // Runs after an error too, so the themes that were read are in order. Lower-casing and the
    // locale's comparison sort names as a user expects, regardless of case.
    std::stable_sort(FThemen.begin(), FThemen.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->Name().toLower(), b->Name().toLower()) < 0;
    });
    return result;
}

QStringList TBilderInfos::FillStrings() const
{
    QStringList list;
    // The strings follow the order of FThemen and carry the picture count. FindThema needs the
    // bare name without that count.
    for (const auto& t : FThemen)
        list << QStringLiteral("%1 (%2)").arg(t->Name()).arg(t->Count());
    return list;
}

TBilderThema* TBilderInfos::FindThema(const QString& Name) const
{
    for (const auto& t : FThemen)
        if (t->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

// ================================================================ containers

TDqzErrorCode DecodeGalleryPicture(QByteArray Container, QByteArray& Data)
{
    // Data holds bytes only when the result is dqeOK; each failure leaves it empty. Container is
    // passed by value because the decrypted bytes replace it below.
    Data.clear();
    try {
        TCryptClass crypt(GalleryServer().PictureKey);
        TMemoryStream stream;
        // Decryption works on a stream in place, so the container is first copied into one of the
        // same size.
        stream.SetSize(Container.size());
        std::copy(Container.begin(), Container.end(), stream.Memory());
        crypt.DecryptMemoryStream(&stream);
        Container = stream.ToBytes();
    } catch (...) {
        return dqeDecryptError;
    }
    QByteArray plain;
    if (!InflateBounded(Container, MaxGalleryBytes, plain))
        return dqeDecomprError;
    try {
        TBytesStream stream(plain);
        TReader reader(&stream, 1024);
        if (reader.ReadString().toLatin1() != GalleryServer().PictureType)
            return dqeWrongType;
        // Accepts version 1 and anything lower, while the index must have exactly version 1.
        if (reader.ReadInteger() > 1)
            return dqeWrongVers;
        const int64_t n = reader.ReadInt64();
        // The length comes from the data itself, so it is checked before ReadBytes is asked for
        // that many bytes.
        if (n < 0 || n > MaxGalleryBytes)
            return dqeDecomprError;
        Data = reader.ReadBytes(n);
        if (Data.size() != n) {
            Data.clear();
            return dqeDecomprError;
        }
    } catch (...) {
        Data.clear();
        return dqeDecomprError;
    }
    return dqeOK;
}
