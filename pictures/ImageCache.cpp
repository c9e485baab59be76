/*
 * Keeps one shared entry per distinct picture and carries the entries to and from the layout
 * stream. Loading has a fixed order: Read fills the cache with entries that have no references
 * yet, then GetBild looks up the key in a picture record and adds a reference. New pictures go
 * through AddImage, which compares bytes; RemoveImage gives a reference back and frees the entry
 * at zero. The searches are binary, so FImages must stay sorted by CacheKey and FOldHashes by
 * OldKey.
 */
#include "pictures/ImageCache.h"

#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"

#include <QCryptographicHash>

#include <algorithm>
#include <tuple>

// Start value only: the TImageCache constructor replaces it on the first call of ImageCache().
uint32_t ImageMemoryLimit = PictureMemoryLimit(1024);

namespace {

// Holds the hash by reference to spare a string copy per comparison, so the key must not outlive
// the image.
auto CacheKey(const TMemoryImage& Image)
{
    return std::tuple(Image.Width(), Image.Height(), std::cref(Image.HashCode()), Image.Size());
}

auto OldKey(const TMemoryImage* Image) { return std::pair(Image->Size(), Image->OldHash()); }

} // namespace

QString ImageHashCode(const QByteArray& Data)
{
    return QString::fromLatin1(QCryptographicHash::hash(Data.left(1024), QCryptographicHash::Md5).toHex());
}

void PictureDataSize(const QByteArray& Data, int32_t& Width, int32_t& Height)
{
    // Set first, so that empty or undecodable data leaves 0 × 0 on the early returns.
    Width = Height = 0;
    if (Data.isEmpty())
        return;
    // The size a bitmap of the picture has, without drawing a metafile for it; a photo's is in its
    // header, without decoding millions of pixels only to count them.
    const QSize size = GdipCodecs::SniffKind(Data) == GdipCodecs::TImageKind::Jpeg ? GdipCodecs::JpegDecodedSize(Data)
                                                                                   : TGPImage(Data).RasterSize();
    if (size.isEmpty())
        return;
    Width = int32_t(size.width());
    Height = int32_t(size.height());
}

// ---------------------------------------------------------------- TMemoryImage

TMemoryImage::TMemoryImage() = default;

// The count starts at 1 for the caller, which is why AddImage calls AddRef only for an entry it
// found.
TMemoryImage::TMemoryImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight)
    : FSize(Data.size()), FHashCode(ImageHashCode(Data)), FWidth(BmpWidth), FHeight(BmpHeight), FRefCount(1)
{
    FData.Set(Data);
    KeepWithinLimit();
}

TMemoryImage::TMemoryImage(TReader* Reader, int32_t FileVers) { Read(Reader, FileVers); }

// Strictly above the limit: with a limit of 1000 bytes, 1000 stay in memory and 1001 are swapped
// out.
void TMemoryImage::KeepWithinLimit()
{
    if (FSize > int64_t(ImageMemoryLimit))
        FData.SwapOut();
}

int32_t TMemoryImage::AddRef()
{
    // Needs the count from before the increment, since zero marks the first use of an idle entry.
    FData.TakeBackForUse(FRefCount, ImageMemoryLimit);
    return ++FRefCount;
}

// Reaching zero frees nothing; the entry stays in the cache until RemoveImage or DropUnused erases
// it.
int32_t TMemoryImage::Release() { return --FRefCount; }

TMemoryImage* TMemoryImage::Clone()
{
    AddRef();
    return this;
}

std::unique_ptr<TGPBitmap> TMemoryImage::CreateBitmap() const { return std::make_unique<TGPBitmap>(Data()); }

void TMemoryImage::WriteID(const TMemoryImage* Image, TWriter* Writer)
{
    Writer->WriteBoolean(Image != nullptr);
    if (!Image)
        return;
    Writer->WriteInteger(Image->FSize);
    Writer->WriteString(Image->FHashCode);
    Writer->WriteInteger(Image->FWidth);
    Writer->WriteInteger(Image->FHeight);
}

void TMemoryImage::Write(TWriter* Writer)
{
    const QByteArray data = Data();
    // This True is consumed by the loop in TImageCache::Read, not by TMemoryImage::Read, which
    // starts at the size.
    Writer->WriteBoolean(true);
    Writer->WriteInteger(FSize);
    Writer->WriteString(FHashCode);
    Writer->WriteInteger(int64_t(data.size()));
    Writer->Write(data.constData(), data.size());
    Writer->WriteInteger(FWidth);
    Writer->WriteInteger(FHeight);
}

void TMemoryImage::Read(TReader* Reader, int32_t FileVers)
{
    FSize = Reader->ReadInt64();
    // Version 36 and later store the MD5 text; 35 and earlier store a 64-bit hash, so key and
    // dimensions are derived from the bytes below.
    if (FileVers > 35)
        FHashCode = Reader->ReadString();
    else
        FOldHash = Reader->ReadInt64();
    FData.Set(ReadPictureData(Reader, Reader->ReadInt64()));
    if (FileVers < 36)
        FHashCode = ImageHashCode(FData.Memory());
    if (FileVers < 36)
        PictureDataSize(FData.Memory(), FWidth, FHeight);
    else {
        FWidth = Reader->ReadInteger();
        FHeight = Reader->ReadInteger();
    }
    // Must come last: after a swap-out Memory() is empty, and the hash and dimensions above would
    // be taken from nothing.
    KeepWithinLimit();
}

// ---------------------------------------------------------------- TImageCache

TImageCache::TImageCache() { ImageMemoryLimit = CurrentPictureMemoryLimit(); }

TMemoryImage* TImageCache::Find(int32_t Width, int32_t Height, const QString& Hash, int64_t Size) const
{
    const auto key = std::tuple(Width, Height, std::cref(Hash), Size);
    auto it = std::lower_bound(FImages.begin(), FImages.end(), key,
                               [](const auto& image, const auto& k) { return CacheKey(*image) < k; });
    // lower_bound gives the first entry not below the key, which may be a neighbour, hence the
    // equality test.
    return it != FImages.end() && CacheKey(**it) == key ? it->get() : nullptr;
}

TMemoryImage* TImageCache::FindImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight) const
{
    // Equal keys may still hold different data (two photos of one camera): the bytes decide.
    const QString hash = ImageHashCode(Data);
    const auto key = std::tuple(BmpWidth, BmpHeight, std::cref(hash), int64_t(Data.size()));
    auto it = std::lower_bound(FImages.begin(), FImages.end(), key,
                               [](const auto& image, const auto& k) { return CacheKey(*image) < k; });
    for (; it != FImages.end() && CacheKey(**it) == key; ++it)
        if ((*it)->Data() == Data)
            return it->get();
    return nullptr;
}

TMemoryImage* TImageCache::AddImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight)
{
    if (TMemoryImage* found = FindImage(Data, BmpWidth, BmpHeight)) {
        found->AddRef();
        return found;
    }
    auto image = std::make_unique<TMemoryImage>(Data, BmpWidth, BmpHeight);
    TMemoryImage* result = image.get();
    Insert(std::move(image));
    return result;
}

// Reads the whole record even when no entry matches, so the stream stands at the next field.
// Version 35 has size and old hash; version 36 has size, MD5 text, width and height.
TMemoryImage* TImageCache::GetBild(TReader* Reader, int32_t FileVers)
{
    if (!Reader->ReadBoolean())
        return nullptr;
    const int64_t size = Reader->ReadInt64();
    TMemoryImage* found = nullptr;
    if (FileVers > 35) {
        const QString hash = Reader->ReadString();
        const int32_t width = Reader->ReadInteger();
        const int32_t height = Reader->ReadInteger();
        found = Find(width, height, hash, size);
    } else {
        const auto key = std::pair(size, Reader->ReadInt64());
        auto it = std::lower_bound(FOldHashes.begin(), FOldHashes.end(), key,
                                   [](const TMemoryImage* image, const auto& k) { return OldKey(image) < k; });
        if (it != FOldHashes.end() && OldKey(*it) == key)
            found = *it;
    }
    if (found)
        found->AddRef();
    return found;
}

void TImageCache::RemoveImage(TMemoryImage* Image)
{
    if (!Image || Image->Release() > 0)
        return;
    // The old-key list holds plain pointers, so the entry leaves it before FImages, the owner,
    // frees it.
    std::erase(FOldHashes, Image);
    std::erase_if(FImages, [Image](const auto& p) { return p.get() == Image; });
}

// Entries just loaded by Read have a count of zero, so calling this before GetBild has claimed
// them would free them.
void TImageCache::DropUnused()
{
    // A picture that still holds a reference keeps its entry: freeing it would leave the picture
    // pointing at freed data. It goes with the picture's last reference.
    FOldHashes.clear();
    std::erase_if(FImages, [](const auto& p) { return p->RefCount() <= 0; });
}

void TImageCache::Clear()
{
    DropUnused();
    ImageMemoryLimit = CurrentPictureMemoryLimit();
}

// Goes behind entries with an equal key, which may coexist when their bytes differ. Growing the
// vector moves only the owning pointers, so TMemoryImage addresses held elsewhere stay valid.
void TImageCache::Insert(std::unique_ptr<TMemoryImage> Image)
{
    auto it = std::upper_bound(FImages.begin(), FImages.end(), Image,
                               [](const auto& a, const auto& b) { return CacheKey(*a) < CacheKey(*b); });
    FImages.insert(it, std::move(Image));
}

void TImageCache::Read(TReader* Reader, int32_t FileVers)
{
    DropUnused();
    while (Reader->ReadBoolean()) {
        auto image = std::make_unique<TMemoryImage>(Reader, FileVers);
        if (FileVers <= 35) {
            // Sorted by size, then old hash, as the binary search in GetBild expects.
            auto at = std::upper_bound(FOldHashes.begin(), FOldHashes.end(), image.get(),
                                       [](const TMemoryImage* a, const TMemoryImage* b) { return OldKey(a) < OldKey(b); });
            FOldHashes.insert(at, image.get());
        }
        Insert(std::move(image));
    }
}

void TImageCache::Write(TWriter* Writer) const
{
    for (const auto& image : FImages)
        if (image->RefCount() > 0) {
            image->Write(Writer);
            // Clear may have changed the limit since the entry was stored, so it is applied again
            // here.
            image->KeepWithinLimit();
        }
    // Ends the loop in Read; an empty cache writes just this False.
    Writer->WriteBoolean(false);
}

TImageCache& ImageCache()
{
    static TImageCache cache;
    return cache;
}
