// The picture pool: every picture once, as the bytes of its picture file, found again by its size and
// an identity value, shared by reference count. Pictures above the swap threshold, and every picture
// while nobody uses it, keep their bytes in a swap file (PictureBytes.h, the same files and threshold
// as the layout's picture cache).
//
// Equal size and identity narrow the search; the bytes decide, so two different pictures never become
// one. The identity is the 8 bytes at offset 128 read little-endian, zero-padded for shorter pictures.
// The pool and its stream are on their own: no layout record refers to them.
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

// Above this many bytes a pooled picture lives in its swap file; computed when the pool is created
// and at each Clear.
extern uint32_t MemBilderThreshold;
// Set while the document is being cleared: releases then do not write swap files.
extern bool MemBilderClearing;

// The identity value of picture bytes.
int64_t MemBildIdentity(const QByteArray& Data);

class TMemBild : public TObject {
public:
    TMemBild();
    // Picture bytes with one user.
    explicit TMemBild(const QByteArray& Data);
    // The bitmap as PNG, with one user.
    explicit TMemBild(TGPBitmap* Bitmap);
    // A copy of Source's bytes (also of its swap file) without users.
    explicit TMemBild(const TMemBild* Source);
    // A picture record without users; EReadError when it announces more bytes than the stream holds.
    explicit TMemBild(TReader* Reader);
    // The file's bytes as they are (a ".bmp" file as PNG), with one user.
    static std::unique_ptr<TMemBild> FromFile(const QString& FileName);

    int64_t Size() const { return FSize; }
    int64_t HashCode() const { return FHashCode; }
    int32_t RefCount() const { return FRefCount; }
    const QByteArray& OrgImage() const { return FBytes.Memory(); }
    QByteArray Data() const { return FBytes.Bytes(); }
    bool Swapped() const { return !FBytes.InMemory(); }
    const QString& FileName() const { return FBytes.FileName(); }

    int32_t AddRef();
    // The last user's release moves the bytes to the swap file (unless the document is being
    // cleared); when that fails, −1 and the count stays.
    int32_t Release();
    std::unique_ptr<TGPBitmap> CreateBitmap() const;

    // Identity record: False for nil, else True, size, identity value.
    static void WriteID(const TMemBild* Bild, TWriter* Writer);
    // The picture record: size, identity, byte count, the raw bytes.
    void Read(TReader* Reader);
    void WriteRecord(TWriter* Writer) const;
    // Boolean True and the record, only when the picture has users.
    void Write(TWriter* Writer) const;

private:
    void TakeBytes(const QByteArray& Data);

    int64_t FSize = 0;
    int64_t FHashCode = 0;
    int32_t FRefCount = 0;
    TPictureBytes FBytes;
};

class TMemBilder : public TObject {
public:
    TMemBilder();

    // The pooled picture with the same bytes gets one more user, else a new one is added.
    TMemBild* AddBild(const QByteArray& Data);
    TMemBild* GetBild(const QByteArray& Data) { return AddBild(Data); }
    TMemBild* AddBildFromFile(const QString& FileName);
    TMemBild* AddBild(TGPBitmap* Bitmap);
    // Boolean (not used), picture record; an equal pooled picture is used instead of the read one.
    TMemBild* AddBild(TReader* Reader);
    // An identity record: the pooled picture with that size and identity with one more user, or nil.
    TMemBild* GetBild(TReader* Reader);
    TMemBild* FindBild(const QByteArray& Data) const;

    void Clear();
    int32_t Count() const { return int32_t(FBilder.size()); }
    TMemBild* Bild(int32_t Index) const { return FBilder.at(size_t(Index)).get(); }
    // The pool stream: pictures while a Boolean True precedes them; Boolean False at the end.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    TMemBild* Insert(std::unique_ptr<TMemBild> Bild);
    TMemBild* FindKey(int64_t Size, int64_t HashCode, const QByteArray* Data) const;

    std::vector<std::unique_ptr<TMemBild>> FBilder; // by size, then identity, low 32 bits each
};

TMemBilder& MemBilder();
