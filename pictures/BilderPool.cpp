/*
 * Shares picture bytes between users by reference count and, on top of that, the bitmaps drawn
 * from them with particular display settings. AddBild and GetBild search a list sorted by PoolKey
 * and count a reference for the caller. Bytes above MemBilderThreshold are swapped out, as are
 * those whose last user leaves. GetImage finds or creates the variant for a TImageInfo, whose
 * bitmap is drawn at the first OutBitmap call. A pool picture stays listed at count 0 until
 * DropUnused, whereas an owned variant is destroyed when its count reaches 0.
 */
#include "pictures/BilderPool.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/filters/GPColorMatrix.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "pictures/effects/EffektServices.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

uint32_t MemBilderThreshold = PictureMemoryLimit(1024);
bool MemBilderClearing = false;

namespace {

// Sorted on the low 32 bits of size and identity, as the stored order has always been.
auto PoolKey(int64_t Size, int64_t HashCode) { return std::pair(int32_t(uint32_t(Size)), int32_t(uint32_t(HashCode))); }

auto PoolKey(const TMemBild& Bild) { return PoolKey(Bild.Size(), Bild.HashCode()); }

} // namespace

// Takes up to eight bytes from offset 128 as a little-endian number. Data of 130 bytes ending in
// 01 02 gives 0x0201, or 513; 128 bytes or fewer give 0. Different pictures can share a value,
// which is why FindBild compares the bytes too.
int64_t MemBildIdentity(const QByteArray& Data)
{
    uint8_t bytes[8] = {};
    if (Data.size() > 128)
        std::memcpy(bytes, Data.constData() + 128, size_t(std::min<qsizetype>(8, Data.size() - 128)));
    return qFromLittleEndian<int64_t>(bytes);
}

// ---------------------------------------------------------------- TMemBild

TMemBild::TMemBild() = default;

TMemBild::TMemBild(const QByteArray& Data) : FRefCount(1) { TakeBytes(Data); }

TMemBild::TMemBild(TGPBitmap* Bitmap) : TMemBild(PngBytes(Bitmap)) {}

TMemBild::TMemBild(const TMemBild* Source) : FSize(Source->FSize), FHashCode(Source->FHashCode)
{
    FBytes.CopyFrom(Source->FBytes);
}

TMemBild::TMemBild(TReader* Reader) { Read(Reader); }

std::unique_ptr<TMemBild> TMemBild::FromFile(const QString& FileName)
{
    int32_t width = 0, height = 0;
    return std::make_unique<TMemBild>(StoredPictureFileBytes(FileName, width, height));
}

void TMemBild::TakeBytes(const QByteArray& Data)
{
    FSize = Data.size();
    FHashCode = MemBildIdentity(Data);
    FBytes.Set(Data);
    if (FSize > int64_t(MemBilderThreshold))
        FBytes.SwapOut();
}

int32_t TMemBild::AddRef()
{
    FBytes.TakeBackForUse(FRefCount, MemBilderThreshold);
    return ++FRefCount;
}

int32_t TMemBild::Release()
{
    // The last user's bytes are swapped out before the count falls, so that a failure leaves the
    // reference intact; -1 then means that nothing was released. While MemBilderClearing is set
    // the swap is skipped.
    if (FRefCount == 1 && !Swapped() && !MemBilderClearing) {
        try {
            FBytes.SwapOut();
        } catch (const Exception&) {
            return -1; // the bytes stay in memory, the user keeps its reference
        }
    }
    return --FRefCount;
}

std::unique_ptr<TGPBitmap> TMemBild::CreateBitmap() const { return std::make_unique<TGPBitmap>(Data()); }

// GetBild reads this back: a flag, then size and identity, or the flag alone for a null picture.
// The bytes themselves are in the record that WriteRecord makes.
void TMemBild::WriteID(const TMemBild* Bild, TWriter* Writer)
{
    Writer->WriteBoolean(Bild != nullptr);
    if (!Bild)
        return;
    Writer->WriteInteger(Bild->FSize);
    Writer->WriteInteger(Bild->FHashCode);
}

void TMemBild::Read(TReader* Reader)
{
    const int64_t size = Reader->ReadInt64();
    const int64_t hash = Reader->ReadInt64();
    TakeBytes(ReadPictureData(Reader, Reader->ReadInt64()));
    // The stored values are kept so that the record is written back as it was read.
    FSize = size;
    FHashCode = hash;
}

void TMemBild::WriteRecord(TWriter* Writer) const
{
    const QByteArray data = Data();
    Writer->WriteInteger(FSize);
    Writer->WriteInteger(FHashCode);
    // The byte count is written separately because FSize may hold a value taken from a record,
    // which need not equal it.
    Writer->WriteInteger(int64_t(data.size()));
    Writer->Write(data.constData(), data.size());
}

void TMemBild::Write(TWriter* Writer) const
{
    // Pictures nobody uses are not saved. The true written below tells the pool's Read that
    // another record follows.
    if (FRefCount <= 0)
        return;
    Writer->WriteBoolean(true);
    WriteRecord(Writer);
}

// ---------------------------------------------------------------- TMemBilder

TMemBilder::TMemBilder() { MemBilderThreshold = CurrentPictureMemoryLimit(); }

TMemBild* TMemBilder::FindKey(int64_t Size, int64_t HashCode, const QByteArray* Data) const
{
    const auto key = PoolKey(Size, HashCode);
    auto it = std::lower_bound(FBilder.begin(), FBilder.end(), key,
                               [](const auto& bild, const auto& k) { return PoolKey(*bild) < k; });
    // Keys can collide, since they hold 32 bits of each value: sizes 5 and 4294967301 both give 5.
    // So the run of equal keys is walked and the full values are compared, and the bytes as well
    // when Data is given.
    for (; it != FBilder.end() && PoolKey(**it) == key; ++it)
        if ((*it)->Size() == Size && (*it)->HashCode() == HashCode && (!Data || (*it)->Data() == *Data))
            return it->get();
    return nullptr;
}

TMemBild* TMemBilder::FindBild(const QByteArray& Data) const
{
    return FindKey(Data.size(), MemBildIdentity(Data), &Data);
}

TMemBild* TMemBilder::Insert(std::unique_ptr<TMemBild> Bild)
{
    // Placing the new entry behind its equals keeps entries with the same key in order of arrival,
    // and the list sorted as FindKey's binary search requires.
    auto at = std::upper_bound(FBilder.begin(), FBilder.end(), Bild,
                               [](const auto& a, const auto& b) { return PoolKey(*a) < PoolKey(*b); });
    return FBilder.insert(at, std::move(Bild))->get();
}

TMemBild* TMemBilder::AddBild(const QByteArray& Data)
{
    // A TMemBild made from bytes starts with a count of 1, so only a found one needs AddRef;
    // either way the caller holds one reference.
    if (TMemBild* found = FindBild(Data)) {
        found->AddRef();
        return found;
    }
    return Insert(std::make_unique<TMemBild>(Data));
}

TMemBild* TMemBilder::AddBildFromFile(const QString& FileName)
{
    int32_t width = 0, height = 0;
    return AddBild(StoredPictureFileBytes(FileName, width, height));
}

TMemBild* TMemBilder::AddBild(TGPBitmap* Bitmap) { return AddBild(PngBytes(Bitmap)); }

TMemBild* TMemBilder::AddBild(TReader* Reader)
{
    Reader->ReadBoolean();
    auto read = std::make_unique<TMemBild>(Reader);
    const QByteArray data = read->Data();
    // The lookup uses the stored size and identity together with the bytes. On a match the freshly
    // read copy is thrown away; otherwise it joins the pool.
    TMemBild* bild = FindKey(read->Size(), read->HashCode(), &data);
    if (!bild)
        bild = Insert(std::move(read));
    bild->AddRef();
    return bild;
}

TMemBild* TMemBilder::GetBild(TReader* Reader)
{
    if (!Reader->ReadBoolean())
        return nullptr;
    // Both numbers are read before the lookup, so the reader stands behind the reference even when
    // no picture matches and null is returned.
    const int64_t size = Reader->ReadInt64();
    const int64_t hash = Reader->ReadInt64();
    TMemBild* bild = FindKey(size, hash, nullptr);
    if (bild)
        bild->AddRef();
    return bild;
}

void TMemBilder::DropUnused()
{
    // Pictures with users stay, as in the picture cache: their users would point at freed bytes.
    std::erase_if(FBilder, [](const auto& p) { return p->RefCount() <= 0; });
}

void TMemBilder::Clear()
{
    // Only unused pictures go. The new limit moves no bytes by itself; it counts from the next
    // TakeBytes or AddRef.
    DropUnused();
    MemBilderThreshold = CurrentPictureMemoryLimit();
}

void TMemBilder::Read(TReader* Reader)
{
    DropUnused();
    while (Reader->ReadBoolean())
        Insert(std::make_unique<TMemBild>(Reader));
}

void TMemBilder::Write(TWriter* Writer) const
{
    for (const auto& bild : FBilder)
        bild->Write(Writer);
    Writer->WriteBoolean(false);
}

TMemBilder& MemBilder()
{
    static TMemBilder pool;
    return pool;
}

// ---------------------------------------------------------------- display variants

void TImageInfo::CopySettings(const TImageInfo& Source)
{
    MemBild = Source.MemBild;
    Transparent = Source.Transparent;
    TransAuto = Source.TransAuto;
    TransColor = Source.TransColor;
    TransSchwelle = Source.TransSchwelle;
    Graustufen = Source.Graustufen;
    AnteilRot = Source.AnteilRot;
    AnteilGruen = Source.AnteilGruen;
    AnteilBlau = Source.AnteilBlau;
    Kontrast = Source.Kontrast;
    Helligkeit = Source.Helligkeit;
    Saettigung = Source.Saettigung;
    Deckungsgrad = Source.Deckungsgrad;
    BildEffekt = Source.BildEffekt;
    EffektStaerke = Source.EffektStaerke;
    PicFull = Source.PicFull;
    PicPart = Source.PicPart;
}

// Orders the variants for the sorted list; the first difference decides. Settings without effect
// are left out: two entries that are not Transparent and differ only in TransColor compare as
// equal and share a bitmap. A new setting that changes the bitmap must be added both here and in
// CopySettings.
int32_t TImageInfo::CompareKey(const TImageInfo& A, const TImageInfo& B)
{
    auto cmp = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    int32_t r = cmp(reinterpret_cast<uintptr_t>(A.MemBild), reinterpret_cast<uintptr_t>(B.MemBild));
    if (!r)
        r = cmp(A.PicFull, B.PicFull);
    if (!r)
        r = cmp(A.BildEffekt, B.BildEffekt);
    if (!r)
        r = cmp(A.Transparent, B.Transparent);
    if (!r && A.Transparent && B.Transparent) {
        r = cmp(A.TransAuto, B.TransAuto);
        if (!r)
            r = cmp(A.TransColor, B.TransColor);
        if (!r)
            r = cmp(A.TransSchwelle, B.TransSchwelle);
    }
    for (auto [a, b] : {std::pair(int32_t(A.Graustufen), int32_t(B.Graustufen)), std::pair(A.AnteilRot, B.AnteilRot),
                        std::pair(A.AnteilGruen, B.AnteilGruen), std::pair(A.AnteilBlau, B.AnteilBlau),
                        std::pair(A.Kontrast, B.Kontrast), std::pair(A.Helligkeit, B.Helligkeit),
                        std::pair(A.Saettigung, B.Saettigung), std::pair(A.Deckungsgrad, B.Deckungsgrad),
                        std::pair(A.EffektStaerke, B.EffektStaerke)})
        if (!r)
            r = cmp(a, b);
    // r is still 0 only if both agree on PicFull, so testing A is enough.
    if (!r && !A.PicFull)
        for (auto [a, b] : {std::pair(A.PicPart.Left, B.PicPart.Left), std::pair(A.PicPart.Top, B.PicPart.Top),
                            std::pair(A.PicPart.Right, B.PicPart.Right), std::pair(A.PicPart.Bottom, B.PicPart.Bottom)})
            if (!r)
                r = cmp(a, b);
    return r;
}

int32_t TMemImage::Release()
{
    if (FRefCount <= 0)
        return -1;
    const int32_t count = --FRefCount;
    // Remove destroys this object, so the result comes from the local count and no member is
    // touched afterwards.
    if (count == 0 && FOwner)
        FOwner->Remove(this); // frees this variant
    return count;
}

TGPBitmap* TMemImage::OutBitmap()
{
    if (!FOutBitmap)
        CreateBitmap();
    return FOutBitmap.get();
}

void TMemImage::CreateBitmap()
{
    FOutBitmap.reset();
    if (!MemBild)
        return;
    const bool alpha = Transparent || Deckungsgrad < 255;
    std::unique_ptr<TGPBitmap> bitmap = MemBild->CreateBitmap();
    if (!bitmap->IsValid())
        return;
    // This step also cuts out PicPart and provides the alpha channel that the later steps need, so
    // it runs for a part or a lower Deckungsgrad even without a colour change. Shares are scaled
    // by 255: AnteilRot 51 becomes 0.2.
    if (!PicFull || Graustufen || Transparent || AnteilRot || AnteilGruen || AnteilBlau || Helligkeit ||
        Saettigung != 256 || Deckungsgrad < 255) {
        TGPColorMatrix matrix;
        matrix.GrayScale(Graustufen);
        if (!Graustufen)
            matrix.SetColors(AnteilRot / 255.0f, AnteilGruen / 255.0f, AnteilBlau / 255.0f);
        matrix.Brightness(Helligkeit / 255.0f);
        matrix.Saturation(Saettigung / 255.0f);
        const ::PixelFormat format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
        const TGPRect part{PicPart.Left, PicPart.Top, PicPart.Width(), PicPart.Height()};
        bitmap.reset(PicFull ? matrix.CreateBitmap(bitmap.get(), format)
                             : matrix.CreateBitmap(bitmap.get(), part, format));
        if (!bitmap || !bitmap->IsValid())
            return;
    }
    if (Kontrast != 0)
        BmpContrast(bitmap.get(), Kontrast);
    if (BildEffekt != beKein)
        ApplyStrengthFilter(uint8_t(BildEffekt), bitmap.get(), EffektStaerke);
    // The condition rules out values above 254 and std::max the negative ones, so the cast cannot
    // wrap: -5 gives 0.
    if (Deckungsgrad < 255)
        BmpLimitAlpha(bitmap.get(), uint8_t(std::max(Deckungsgrad, 0)));
    if (Transparent) {
        ARGB key = TransColor;
        // The automatic key colour is the bottom left pixel, read after colours, contrast and
        // effect were applied, because the range is matched against the changed bitmap.
        if (TransAuto)
            (void)bitmap->GetPixel(0, int32_t(bitmap->GetHeight()) - 1, key);
        ARGB low = key, high = key;
        ColorToleranceRange(key, TransSchwelle, low, high);
        (void)MakeColorRangeTransparent(bitmap.get(), low, high);
    }
    FOutBitmap = std::move(bitmap);
}

TMemImage* TMemImages::GetImage(const TImageInfo& Image)
{
    // The search gives both the match and the place to insert. A variant's settings must be filled
    // in before it joins the list and stay unchanged there, or later searches would miss it. The
    // caller owes one Release for the returned variant.
    auto it = std::lower_bound(FImages.begin(), FImages.end(), &Image, [](const auto& variant, const TImageInfo* key) {
        return TImageInfo::CompareKey(*variant, *key) < 0;
    });
    if (it != FImages.end() && TImageInfo::CompareKey(**it, Image) == 0) {
        (*it)->AddRef();
        return it->get();
    }
    auto variant = std::make_unique<TMemImage>(this);
    variant->CopySettings(Image);
    variant->AddRef();
    return FImages.insert(it, std::move(variant))->get();
}

void TMemImages::Remove(TMemImage* Image)
{
    std::erase_if(FImages, [Image](const auto& p) { return p.get() == Image; });
}

TMemImages& MemImages()
{
    static TMemImages images;
    return images;
}
