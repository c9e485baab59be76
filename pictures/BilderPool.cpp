#include "pictures/BilderPool.h"

#include "foundation/stream/ValueStream.h"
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
    if (FRefCount == 0 && Swapped() && FSize <= int64_t(MemBilderThreshold))
        FBytes.SwapIn();
    return ++FRefCount;
}

int32_t TMemBild::Release()
{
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
    const int64_t count = Reader->ReadInt64();
    if (count < 0 || count > Reader->BytesLeft())
        throw EReadError(QStringLiteral("Die Bilddaten sind länger als die Datei (%1 Bytes angekündigt).").arg(count));
    TakeBytes(Reader->ReadBytes(count));
    // The stored values are kept so that the record is written back as it was read.
    FSize = size;
    FHashCode = hash;
}

void TMemBild::WriteRecord(TWriter* Writer) const
{
    const QByteArray data = Data();
    Writer->WriteInteger(FSize);
    Writer->WriteInteger(FHashCode);
    Writer->WriteInteger(int64_t(data.size()));
    Writer->Write(data.constData(), data.size());
}

void TMemBild::Write(TWriter* Writer) const
{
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
    auto at = std::upper_bound(FBilder.begin(), FBilder.end(), Bild,
                               [](const auto& a, const auto& b) { return PoolKey(*a) < PoolKey(*b); });
    return FBilder.insert(at, std::move(Bild))->get();
}

TMemBild* TMemBilder::AddBild(const QByteArray& Data)
{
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
    const int64_t size = Reader->ReadInt64();
    const int64_t hash = Reader->ReadInt64();
    TMemBild* bild = FindKey(size, hash, nullptr);
    if (bild)
        bild->AddRef();
    return bild;
}

void TMemBilder::Clear()
{
    FBilder.clear();
    MemBilderThreshold = CurrentPictureMemoryLimit();
}

void TMemBilder::Read(TReader* Reader)
{
    FBilder.clear();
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
