#include "pictures/ImageCache.h"

#include "foundation/stream/ValueStream.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>

#include <algorithm>
#include <tuple>

namespace {

bool KeyLess(const TMemoryImage& A, const TMemoryImage& B)
{
    return std::tuple(A.Width(), A.Height(), A.HashCode()) < std::tuple(B.Width(), B.Height(), B.HashCode());
}

} // namespace

QString ImageHashCode(const QByteArray& Data)
{
    return QString::fromLatin1(QCryptographicHash::hash(Data.left(1024), QCryptographicHash::Md5).toHex());
}

TMemoryImage::TMemoryImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight)
    : FSize(Data.size()), FHashCode(ImageHashCode(Data)), FWidth(BmpWidth), FHeight(BmpHeight), FRefCount(1),
      FOrgImage(Data)
{}

TMemoryImage::TMemoryImage(TReader* Reader, int32_t SubVersion)
{
    FSize = Reader->ReadInt64();
    if (SubVersion > 35)
        FHashCode = Reader->ReadString();
    else
        FOldHash = Reader->ReadInt64();
    FOrgImage = Reader->ReadBytes(Reader->ReadInt64());
    if (SubVersion < 36) {
        FHashCode = ImageHashCode(FOrgImage);
        QBuffer buffer(&FOrgImage);
        const QSize size = QImageReader(&buffer).size();
        FWidth = std::max(0, size.width());
        FHeight = std::max(0, size.height());
    } else {
        FWidth = Reader->ReadInteger();
        FHeight = Reader->ReadInteger();
    }
}

void TMemoryImage::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteInteger(FSize);
    Writer->WriteString(FHashCode);
    Writer->WriteInteger(int64_t(FOrgImage.size()));
    Writer->Write(FOrgImage.constData(), FOrgImage.size());
    Writer->WriteInteger(FWidth);
    Writer->WriteInteger(FHeight);
}

TMemoryImage* TImageCache::AddImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight)
{
    auto neu = std::make_unique<TMemoryImage>(Data, BmpWidth, BmpHeight);
    for (const auto& image : FImages)
        if (!KeyLess(*image, *neu) && !KeyLess(*neu, *image)) {
            image->AddRef();
            return image.get();
        }
    TMemoryImage* result = neu.get();
    Insert(std::move(neu));
    return result;
}

void TImageCache::RemoveImage(TMemoryImage* Image)
{
    if (!Image || Image->Release() > 0)
        return;
    std::erase_if(FImages, [Image](const auto& p) { return p.get() == Image; });
}

void TImageCache::Clear() { FImages.clear(); }

void TImageCache::Insert(std::unique_ptr<TMemoryImage> Image)
{
    auto it = std::upper_bound(FImages.begin(), FImages.end(), Image,
                               [](const auto& a, const auto& b) { return KeyLess(*a, *b); });
    FImages.insert(it, std::move(Image));
}

void TImageCache::Read(TReader* Reader, int32_t SubVersion)
{
    Clear();
    while (Reader->ReadBoolean())
        Insert(std::make_unique<TMemoryImage>(Reader, SubVersion));
}

void TImageCache::Write(TWriter* Writer) const
{
    for (const auto& image : FImages)
        if (image->RefCount() > 0)
            image->Write(Writer);
    Writer->WriteBoolean(false);
}

TImageCache& ImageCache()
{
    static TImageCache cache;
    return cache;
}
