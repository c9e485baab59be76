// The picture pool: every picture once, as the bytes of its picture file, found again by its size and
// an identity value, shared by reference count. Pictures above the swap threshold, and every picture
// while nobody uses it, keep their bytes in a swap file (PictureBytes.h, the same files and threshold
// as the layout's picture cache).
//
// Equal size and identity narrow the search; the bytes decide, so two different pictures never become
// one. The identity is the 8 bytes at offset 128 read little-endian, zero-padded for shorter pictures.
// The image pool beside it keeps display variants of pooled pictures (cut-out, transparency, colours,
// one effect) with their output bitmaps. The pools and the pool stream are on their own: no layout
// record refers to them.
#pragma once

#include "pictures/PictureBytes.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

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

    // Frees the pictures without users and computes the threshold anew.
    void Clear();
    int32_t Count() const { return int32_t(FBilder.size()); }
    TMemBild* Bild(int32_t Index) const { return FBilder.at(size_t(Index)).get(); }
    // The pool stream: pictures while a Boolean True precedes them (after dropping what Clear drops);
    // Boolean False at the end.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    void DropUnused();
    TMemBild* Insert(std::unique_ptr<TMemBild> Bild);
    TMemBild* FindKey(int64_t Size, int64_t HashCode, const QByteArray* Data) const;

    std::vector<std::unique_ptr<TMemBild>> FBilder; // by size, then identity, low 32 bits each
};

TMemBilder& MemBilder();

// ---------------------------------------------------------------- display variants

// The one effect of a display variant (the old single-effect codes 0 to 14).
enum TMemBildEffekt : uint8_t {
    beKein, beSepiaMono, beSepiaColor, beEmboss, beSplitBlur, beGaussianBlur, beNoiseMono, beNoiseColor,
    beMosaik, beTriangle, beRippleTri, beRippleTooth, beRippleRandom, bePosterize, beSolarise
};

// Display settings of a pooled picture; the picture is not owned.
class TImageInfo : public TObject {
public:
    TMemBild* MemBild = nullptr;
    bool Transparent = false;
    bool TransAuto = true;
    ARGB TransColor = 0xFFFFFFFF;
    int32_t TransSchwelle = 4;
    bool Graustufen = false;
    int32_t AnteilRot = 0, AnteilGruen = 0, AnteilBlau = 0;
    int32_t Kontrast = 0;
    int32_t Helligkeit = 0;
    int32_t Saettigung = 256;
    int32_t Deckungsgrad = 255;
    TMemBildEffekt BildEffekt = beKein;
    int32_t EffektStaerke = 50;
    bool PicFull = true;
    TRect PicPart;

    // The output bitmap; a variant of the image pool makes it on first use.
    virtual TGPBitmap* OutBitmap() { return FOutBitmap.get(); }
    void CopySettings(const TImageInfo& Source);
    // Order of the variant key: picture, whole, effect, transparency (its details only when both are
    // transparent), grey, shares, contrast, brightness, saturation, opacity, strength, cut-out.
    static int32_t CompareKey(const TImageInfo& A, const TImageInfo& B);

protected:
    std::unique_ptr<TGPBitmap> FOutBitmap;
};

class TMemImages;

// A display variant in the image pool, shared by reference count.
class TMemImage : public TImageInfo {
public:
    explicit TMemImage(TMemImages* Owner) : FOwner(Owner) {}
    int32_t RefCount() const { return FRefCount; }
    int32_t AddRef() { return ++FRefCount; }
    // The last user's release removes the variant from its pool and frees it.
    int32_t Release();
    void ClearBitmap() { FOutBitmap.reset(); }
    // Makes the output bitmap anew from the picture and the settings; nothing without a picture.
    void CreateBitmap();
    TGPBitmap* OutBitmap() override;

private:
    TMemImages* FOwner;
    int32_t FRefCount = 0;
};

class TMemImages : public TObject {
public:
    // The variant with Image's key gets one more user; else a new one with a copy of its settings.
    TMemImage* GetImage(const TImageInfo& Image);
    int32_t Count() const { return int32_t(FImages.size()); }
    void Remove(TMemImage* Image);

private:
    std::vector<std::unique_ptr<TMemImage>> FImages; // by the variant key
};

TMemImages& MemImages();
