// The layout's picture cache: the data of every distinct picture once, written into the layout file
// before the fields and referred to by the picture records through a key.
//
// Only what the layout file needs so far: the cached pictures with their keys and the cache record.
// Reference counting is by AddRef and RemoveImage; the temporary files for large data are not made.
#pragma once

#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TReader;
class TWriter;

// The MD5 digest of the first 1024 bytes, as 32 lower-case hexadecimal digits.
QString ImageHashCode(const QByteArray& Data);

class TMemoryImage : public TObject {
public:
    TMemoryImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight);
    // One cache entry after its Boolean; the reference count stays 0.
    TMemoryImage(TReader* Reader, int32_t SubVersion);

    int64_t Size() const { return FSize; }
    int64_t OldHash() const { return FOldHash; }
    const QString& HashCode() const { return FHashCode; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t RefCount() const { return FRefCount; }
    const QByteArray& OrgImage() const { return FOrgImage; }
    int32_t AddRef() { return ++FRefCount; }
    int32_t Release() { return --FRefCount; }
    void Write(TWriter* Writer) const;

private:
    int64_t FSize = 0;
    int64_t FOldHash = 0;
    QString FHashCode;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FRefCount = 0;
    QByteArray FOrgImage;
};

class TImageCache : public TObject {
public:
    // The cached picture of equal key with one more reference, or a new one.
    TMemoryImage* AddImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight);
    // Gives a reference back; the picture goes when none is left.
    void RemoveImage(TMemoryImage* Image);
    void Clear();
    int32_t Count() const { return int32_t(FImages.size()); }
    TMemoryImage* Image(int32_t Index) const { return FImages.at(size_t(Index)).get(); }
    // The cache record: pictures no record refers to are not written.
    void Read(TReader* Reader, int32_t SubVersion);
    void Write(TWriter* Writer) const;

private:
    void Insert(std::unique_ptr<TMemoryImage> Image);
    std::vector<std::unique_ptr<TMemoryImage>> FImages; // by width, height, hash key
};

TImageCache& ImageCache();
