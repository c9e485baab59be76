// The layout's picture cache: the data of every distinct picture once, shared by reference count
// between the pictures that show it, written into the layout file before the fields and referred to
// by the picture records through a key (MD5 of the first 1024 bytes, width and height).
//
// Two pictures are one entry only when their data is equal: the key narrows the search, the size and
// then the bytes decide. Data above ImageMemoryLimit lives in a swap file (PictureBytes.h) instead of
// memory. Used on the user-interface thread; CreateBitmap may also run on the zoom thread, since it only
// reads.
#pragma once

#include "pictures/PictureBytes.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TGPBitmap;
class TReader;
class TWriter;

// Data above this many bytes is kept in a swap file. Computed when the cache starts and at each Clear.
extern uint32_t ImageMemoryLimit;

// The MD5 digest of the first 1024 bytes (all of them when shorter), as 32 lower-case hexadecimal digits.
QString ImageHashCode(const QByteArray& Data);

// Width and height of encoded picture data; 0 × 0 when it is no picture.
void PictureDataSize(const QByteArray& Data, int32_t& Width, int32_t& Height);

class TMemoryImage : public TObject {
public:
    TMemoryImage();
    // Data of a picture with one reference.
    TMemoryImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight);
    // One cache entry after its Boolean; the reference count stays 0. Lengths are checked against
    // the stream (EReadError).
    TMemoryImage(TReader* Reader, int32_t FileVers);

    int64_t Size() const { return FSize; }
    int64_t OldHash() const { return FOldHash; }
    const QString& HashCode() const { return FHashCode; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t RefCount() const { return FRefCount; }
    // The bytes in memory; empty while they are kept in the swap file.
    const QByteArray& OrgImage() const { return FData.Memory(); }
    // The bytes wherever they are.
    QByteArray Data() const { return FData.Bytes(); }
    bool Swapped() const { return !FData.InMemory(); }
    const QString& FileName() const { return FData.FileName(); }

    // The new count; the first reference of an unused entry brings swapped data back into memory
    // when it is below the limit.
    int32_t AddRef();
    // The new count; the entry is not freed here.
    int32_t Release();
    // A shared reference: AddRef and the same object.
    TMemoryImage* Clone();
    // A new bitmap decoded from the data (the caller owns it); one without picture for bad data.
    std::unique_ptr<TGPBitmap> CreateBitmap() const;

    // The reference of a picture record: False for nil, else True, size, key, width, height.
    static void WriteID(const TMemoryImage* Image, TWriter* Writer);
    void Write(TWriter* Writer);
    void Read(TReader* Reader, int32_t FileVers);

private:
    friend class TImageCache;
    void KeepWithinLimit();

    int64_t FSize = 0;
    int64_t FOldHash = 0;
    QString FHashCode;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FRefCount = 0;
    TPictureBytes FData;
};

class TImageCache : public TObject {
public:
    TImageCache();

    // The cached picture with equal data, with one more reference, or a new entry with one.
    TMemoryImage* AddImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight);
    TMemoryImage* GetBild(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight)
    {
        return AddImage(Data, BmpWidth, BmpHeight);
    }
    // The cached picture with equal data, or nil.
    TMemoryImage* FindImage(const QByteArray& Data, int32_t BmpWidth, int32_t BmpHeight) const;
    // Reads a picture reference (current or old form) and returns its entry with one more reference,
    // or nil when there is none or no such entry.
    TMemoryImage* GetBild(TReader* Reader, int32_t FileVers);
    // Gives a reference back; the entry and its swap file go when none is left.
    void RemoveImage(TMemoryImage* Image);
    // Frees every entry no picture refers to any more, empties the old-key list and computes the
    // memory limit again.
    void Clear();
    int32_t Count() const { return int32_t(FImages.size()); }
    TMemoryImage* Image(int32_t Index) const { return FImages.at(size_t(Index)).get(); }
    // The cache record: entries no record refers to are not written. Reading first drops what Clear
    // drops.
    void Read(TReader* Reader, int32_t FileVers);
    void Write(TWriter* Writer) const;

private:
    void DropUnused();
    void Insert(std::unique_ptr<TMemoryImage> Image);
    TMemoryImage* Find(int32_t Width, int32_t Height, const QString& Hash, int64_t Size) const;

    std::vector<std::unique_ptr<TMemoryImage>> FImages; // by width, height, key, size
    std::vector<TMemoryImage*> FOldHashes;               // entries of an old file, by size and old key
};

TImageCache& ImageCache();
