/*
 * Keeps picture tiles in two pools, one ordered by identity (hash, then size) and one by name,
 * which are filled and emptied together. A tile comes from a file or a stream record, keeps its
 * raw bytes and gets a texture brush from them at once. Lookups by hash and size answer NoStruktur
 * when nothing fits. To store a layout's tiles, ResetUsed clears the marks, the tiles in use are
 * marked, and Write stores just those for Read to merge back.
 */
#include "foundation/styles/Strukturen.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/ImageBrushFill.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// ---------------------------------------------------------------- TStruktur

TStruktur::TStruktur() : FImgStream(std::make_unique<TMemoryStream>()) {}

// The hash is taken from the record, not summed again from the bytes, and a length of zero or less
// leaves the stream empty.
TStruktur::TStruktur(TReader* Reader) : TStruktur()
{
    FHash = static_cast<uint32_t>(Reader->ReadInt64());
    const int32_t n = Reader->ReadInteger();
    if (n > 0) {
        const QByteArray bytes = Reader->ReadBytes(n);
        FImgStream->WriteBuffer(bytes.constData(), bytes.size());
    }
    MakeBrush();
}

TStruktur::TStruktur(const QString& Filename) : TStruktur()
{
    FName = QFileInfo(Filename).fileName();
    const QByteArray bytes = LoadRegularFile(Filename, MaxStrukturFileBytes);
    FImgStream->WriteBuffer(bytes.constData(), bytes.size());
    FHash = static_cast<uint32_t>(StreamWordSum(FImgStream.get()));
    MakeBrush();
}

TStruktur::~TStruktur() = default;

int32_t TStruktur::Size() const { return FKeySize >= 0 ? FKeySize : static_cast<int32_t>(FImgStream->Size()); }

void TStruktur::MakeBrush()
{
    FBrush.reset();
    FImgStream->SetPosition(0);
    std::unique_ptr<TGPImage> image(ImageFromStream(FImgStream.get(), soReference));
    FBrush = std::make_unique<TGPTextureBrush>(image.get(), WrapModeTile);
}

void TStruktur::Draw(TMyGraphics* Graphics, const TGPRectF& FillRect)
{
    const std::lock_guard lock(FStreamLock);
    DrawImageStream(Graphics, FImgStream.get(), FillRect);
}

// NoStruktur does have a brush, so it needs its own test here to paint nothing.
template <class F>
void TStruktur::WithTurnedBrush(bool Kippen, F Paint)
{
    if (this == NoStruktur || !FBrush)
        return;
    PaintWithTurnedBrush(FBrush.get(), Kippen, Paint);
}

void TStruktur::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Kippen)
{
    WithTurnedBrush(Kippen, [&](const TGPBrush* B) { Graphics->FillRectangle(B, FillRect); });
}

void TStruktur::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* FillPath, bool Kippen)
{
    WithTurnedBrush(Kippen, [&](const TGPBrush* B) { Graphics->FillPath(B, FillPath); });
}

// An unused structure leaves no trace, not even a marker; the true ahead of each record is what
// keeps the loop in TStrukturen::Read going.
void TStruktur::Write(TWriter* Writer) const
{
    if (!FUsed)
        return;
    Writer->WriteBoolean(true);
    // Widened first, so a hash of 0xFFFFFFFF is stored as 4294967295 rather than -1; the reader
    // narrows it back to 32 bits.
    Writer->WriteInteger(static_cast<int64_t>(FHash));
    const int64_t n = FImgStream->Size();
    Writer->WriteInteger(n);
    if (n > 0)
        Writer->Write(FImgStream->Memory(), n);
}

// Stores only the pair that GetItem(TReader*) reads back. The blank structure gives 0 and 0, which
// that lookup turns into NoStruktur again.
void TStruktur::WriteIdent(TWriter* Writer) const
{
    Writer->WriteInteger(static_cast<int64_t>(FHash));
    Writer->WriteInteger(static_cast<int64_t>(FImgStream ? FImgStream->Size() : 0));
}

int32_t TStruktur::CompareIdent(const TStruktur* A, const TStruktur* B)
{
    // Compares instead of subtracting: for the hashes 1 and 0xFFFFFFFF a 32-bit difference would
    // wrap to 2 and reverse the order, while this gives -1.
    if (A->FHash != B->FHash)
        return A->FHash < B->FHash ? -1 : 1;
    const int32_t sa = A->Size(), sb = B->Size();
    return sa < sb ? -1 : sa > sb ? 1 : 0;
}

// ---------------------------------------------------------------- TStrukturen

namespace {
auto StrukturName = [](TObject* Obj) { return static_cast<TStruktur*>(Obj)->Name(); };
}

TStrukturen::TStrukturen()
    : FHashList(std::make_unique<TObjPool>(
          [](TObject* A, TObject* B) {
              return TStruktur::CompareIdent(static_cast<TStruktur*>(A), static_cast<TStruktur*>(B));
          },
          StrukturName, true)),
      FNameList(std::make_unique<TObjPool>(
          [](TObject* A, TObject* B) {
              return AnsiCompareText(static_cast<TStruktur*>(A)->Name(), static_cast<TStruktur*>(B)->Name());
          },
          StrukturName, false)),
      FKey(new TStruktur())
{}

TStrukturen::~TStrukturen()
{
    FNameList.reset();
    FHashList.reset();
}

void TStrukturen::AddItem(TStruktur* Item)
{
    FHashList->Add(Item);
    FNameList->Add(Item);
}

TStruktur* TStrukturen::AddItem(const QString& Filename)
{
    auto item = std::make_unique<TStruktur>(Filename);
    AddItem(item.get());
    return item.release();
}

void TStrukturen::Delete(TStruktur* Item)
{
    const int32_t index = FHashList->IndexOf(Item);
    if (index < 0)
        return;
    FNameList->RemoveItem(Item);
    FHashList->Delete(index);
}

TStruktur* TStrukturen::GetItem(uint32_t Hash, uint32_t Size)
{
    if (Hash == 0 || Size == 0)
        return NoStruktur;
    // The one key object is refilled for each lookup, so lookups must not overlap between threads.
    FKey->FHash = Hash;
    FKey->FKeySize = static_cast<int32_t>(Size);
    const int32_t index = FHashList->IndexOfKey(FKey.get());
    return index >= 0 ? FHashList->ItemAs<TStruktur>(index) : NoStruktur;
}

TStruktur* TStrukturen::GetItem(TReader* Reader)
{
    // Read in two statements because the order in which a call's arguments are evaluated is not
    // fixed, and the hash comes first in the stream.
    const auto hash = static_cast<uint32_t>(Reader->ReadInt64());
    const auto size = static_cast<uint32_t>(Reader->ReadInteger());
    return GetItem(hash, size);
}

TStruktur* TStrukturen::GetItem(const TStruktur* Struktur)
{
    return GetItem(Struktur->Hash(), static_cast<uint32_t>(Struktur->Size()));
}

TStruktur* TStrukturen::GetItem(TMemoryStream* Stream)
{
    return GetItem(static_cast<uint32_t>(StreamWordSum(Stream)), static_cast<uint32_t>(Stream->Size()));
}

void TStrukturen::Load(const QString& Path, const QStringList& Suffixe)
{
    FNameList->Clear();
    FHashList->Clear();
    FProblems.clear();
    const QDir dir(Path);
    for (const QString& suffix : Suffixe) {
        // Pipes, sockets and devices are not listed; one swapped in meanwhile is refused by the reader.
        const QFileInfoList files =
            dir.entryInfoList(QStringList{QStringLiteral("*.") + suffix}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& file : files) {
            // Caught per file, so one unreadable picture costs only its own entry and the loop
            // goes on.
            try {
                AddItem(file.filePath());
            } catch (const Exception& e) {
                FProblems << e.Message();
            }
        }
    }
}

void TStrukturen::ResetUsed()
{
    for (int32_t i = 0; i < FHashList->Count(); ++i)
        FHashList->ItemAs<TStruktur>(i)->SetUsed(false);
}

void TStrukturen::Read(TReader* Reader)
{
    while (Reader->ReadBoolean()) {
        auto item = std::make_unique<TStruktur>(Reader);
        // The record has been read in full by now, so dropping a known one leaves the reader at
        // the next marker. The entry already present stays, along with its name.
        if (FHashList->IndexOfKey(item.get()) < 0)
            AddItem(item.release());
    }
}

void TStrukturen::Write(TWriter* Writer) const
{
    for (int32_t i = 0; i < FHashList->Count(); ++i)
        FHashList->ItemAs<TStruktur>(i)->Write(Writer);
    // Ends the loop in Read; with nothing marked as used, this single false is the whole list.
    Writer->WriteBoolean(false);
}

int32_t TStrukturen::Count() const { return FHashList->Count(); }

TStruktur* TStrukturen::ByName(int32_t Index) const { return FNameList->ItemAs<TStruktur>(Index); }

// ---------------------------------------------------------------- program-wide objects

struct TNoStrukturInit {
    static TStruktur* Make()
    {
        auto* item = new TStruktur();
        // Fully transparent white in the ARGB order of GDI+, so Brush() is not null here and still
        // adds no colour.
        item->FBrush = std::make_unique<TGPSolidBrush>(0x00FFFFFF);
        return item;
    }
};

namespace {
std::unique_ptr<TStrukturen> GlobalStrukturenHolder = std::make_unique<TStrukturen>();
std::unique_ptr<TStruktur> NoStrukturHolder(TNoStrukturInit::Make());
} // namespace

// Objects in one file are initialised from top to bottom, so the holders must stand above the
// pointers taken from them.
TStrukturen* GlobalStrukturen = GlobalStrukturenHolder.get();
TStruktur* NoStruktur = NoStrukturHolder.get();

TStruktur* AddChosenStructure(const QString& FileName, const QString& Folder)
{
    const QString folder = QDir(Folder).absolutePath();
    if (QFileInfo(FileName).absolutePath() == folder)
        return GlobalStrukturen->AddItem(FileName);
    QDir().mkpath(folder);
    QString name;
    CopyFileUnique(FileName, folder, name, MaxStrukturFileBytes);
    const QString copy = QDir(folder).filePath(name);
    try {
        return GlobalStrukturen->AddItem(copy);
    } catch (...) {
        // The copy made above must not stay behind, or the next Load of the folder would try it
        // again; the same exception then goes on to the caller.
        QFile::remove(copy);
        throw;
    }
}
