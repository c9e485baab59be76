/*
 * Holds the program's textures: each TGPTexture keeps the bytes of its picture file and makes a
 * brush from them on first use. Hash and size together identify a texture, in streams as in the
 * library. TGPTextures keeps the same objects in two pools, one ordered by that identity and one
 * by name, while FOwned keeps them alive. Load and AddFiles fill the library on a background
 * thread, and TLock makes callers on other threads wait for it. For saving, ResetUsed comes first,
 * then the textures in use are marked, then Write puts out the marked ones.
 */
#include "foundation/styles/GPTextures.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/ImageBrushFill.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFileInfo>

// ---------------------------------------------------------------- TGPTexture

TGPTexture::TGPTexture() : FImgStream(std::make_unique<TMemoryStream>()) {}

TGPTexture::TGPTexture(const QString& Filename) : TGPTexture()
{
    FFileName = QFileInfo(Filename).fileName();
    FName = ExtractFileBaseName(Filename);
    const QByteArray bytes = LoadRegularFile(Filename, MaxLibraryTextureBytes);
    FImgStream->WriteBuffer(bytes.constData(), bytes.size());
    FSize = static_cast<int32_t>(FImgStream->Size());
    // Computed in the same way as in GetItem(TMemoryStream*), so equal file contents are found
    // again under the same identity.
    FHash = static_cast<uint32_t>(StreamWordSum(FImgStream.get()));
}

// Begins after the leading boolean, which TGPTextures::Read has consumed. The hash is taken as
// stored, the size from the bytes actually read.
TGPTexture::TGPTexture(TReader* Reader) : TGPTexture()
{
    FHash = static_cast<uint32_t>(Reader->ReadInt64());
    FName = Reader->ReadString();
    FFileName = Reader->ReadString();
    const int32_t n = Reader->ReadInteger();
    if (n > 0) {
        // ReadBytes checks n against the bytes left before allocating.
        const QByteArray bytes = Reader->ReadBytes(n);
        FImgStream->WriteBuffer(bytes.constData(), bytes.size());
        FImgStream->SetPosition(0);
    }
    FSize = static_cast<int32_t>(FImgStream->Size());
}

TGPTexture::~TGPTexture() = default;

void TGPTexture::SetIdent(uint32_t Hash, int32_t Size)
{
    FHash = Hash;
    FSize = Size;
}

const TGPBrush* TGPTexture::Brush()
{
    const std::lock_guard lock(FBrushLock);
    // NoTexture arrives with its brush already set and so does not decode its empty stream. The
    // position is reset because Draw uses the same stream.
    if (!FBrush) {
        FImgStream->SetPosition(0);
        std::unique_ptr<TGPImage> image(ImageFromStream(FImgStream.get(), soReference));
        FBrush = std::make_unique<TGPTextureBrush>(image.get(), WrapModeTile);
    }
    return FBrush.get();
}

TGPImage* TGPTexture::Image()
{
    // NoTexture has a solid brush, so it gives null here.
    const auto* brush = dynamic_cast<const TGPTextureBrush*>(Brush());
    return brush ? brush->GetImage() : nullptr;
}

void TGPTexture::Draw(TMyGraphics* Graphics, const TGPRectF& FillRect)
{
    // Shares the lock with Brush(), as both read from the one FImgStream and its single position.
    const std::lock_guard lock(FBrushLock);
    DrawImageStream(Graphics, FImgStream.get(), FillRect);
}

template <class F>
void TGPTexture::WithTurnedBrush(bool Kippen, F Paint)
{
    // Brush() has released FBrushLock again when Paint runs.
    PaintWithTurnedBrush(Brush(), Kippen, Paint);
}

void TGPTexture::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Kippen)
{
    WithTurnedBrush(Kippen, [&](const TGPBrush* B) { Graphics->FillRectangle(B, FillRect); });
}

void TGPTexture::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* FillPath, bool Kippen)
{
    WithTurnedBrush(Kippen, [&](const TGPBrush* B) { Graphics->FillPath(B, FillPath); });
}

void TGPTexture::Write(TWriter* Writer) const
{
    if (!FUsed)
        return;
    // Tells TGPTextures::Read that a texture follows; the false at the end of TGPTextures::Write
    // closes the list.
    Writer->WriteBoolean(true);
    Writer->WriteInteger(static_cast<int64_t>(FHash));
    Writer->WriteString(FName);
    Writer->WriteString(FFileName);
    const int64_t n = FImgStream->Size();
    Writer->WriteInteger(n);
    if (n > 0)
        Writer->Write(FImgStream->Memory(), n);
}

void TGPTexture::WriteIdent(TWriter* Writer) const
{
    Writer->WriteInteger(static_cast<int64_t>(FHash));
    Writer->WriteInteger(static_cast<int64_t>(FSize));
}

int32_t TGPTexture::CompareIdent(const TGPTexture* A, const TGPTexture* B)
{
    // Compared, not subtracted: as unsigned values 1 - 2 would wrap to 4294967295. Equal hashes
    // are told apart by size, so (5, 100) comes before (5, 200).
    if (A->FHash != B->FHash)
        return A->FHash < B->FHash ? -1 : 1;
    return A->FSize < B->FSize ? -1 : A->FSize > B->FSize ? 1 : 0;
}

int32_t TGPTexture::CompareName(const TGPTexture* A, const TGPTexture* B)
{
    return AnsiCompareText(A->FName, B->FName);
}

// ---------------------------------------------------------------- TGPTextures

// Every operation of the library holds this lock; a caller on another thread than the running scan
// first waits for the scan to end.
class TGPTextures::TLock {
public:
    explicit TLock(TGPTextures* Owner) : FOwner(Owner)
    {
        // The scan adds its textures through this lock too, so it is joined outside FLoaderLock.
        std::thread scan;
        {
            std::lock_guard guard(Owner->FLoaderLock);
            // The loader thread itself must not join, or it would wait for its own end. Moving the
            // thread out leaves FLoader not joinable, so a second caller does not join it again.
            if (Owner->FLoader.joinable() && Owner->FLoader.get_id() != std::this_thread::get_id())
                scan = std::move(Owner->FLoader);
        }
        if (scan.joinable())
            scan.join();
        // Locked only after the join, because the loader holds FLock for its whole run. The same
        // thread must be able to lock it again, as Read does through AddItem.
        Owner->FLock.lock();
    }
    ~TLock() { FOwner->FLock.unlock(); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

private:
    TGPTextures* FOwner;
};

namespace {
auto TextureName = [](TObject* Obj) { return static_cast<TGPTexture*>(Obj)->Name(); };
}

TGPTextures::TGPTextures()
    : FHashList(std::make_unique<TObjPool>(
          [](TObject* A, TObject* B) {
              return TGPTexture::CompareIdent(static_cast<TGPTexture*>(A), static_cast<TGPTexture*>(B));
          },
          TextureName, false)),
      FNameList(std::make_unique<TObjPool>(
          [](TObject* A, TObject* B) {
              return TGPTexture::CompareName(static_cast<TGPTexture*>(A), static_cast<TGPTexture*>(B));
          },
          TextureName, false)),
      FKey(std::make_unique<TGPTexture>())
{}

TGPTextures::~TGPTextures()
{
    // Set before TLock joins the loader, so that Scan ends at the next entry instead of going
    // through the remaining folders.
    FStopping = true;
    FKey.reset();
    TLock lock(this);
    // The pools point to textures that FOwned keeps, so they go first.
    FNameList.reset();
    FHashList.reset();
    FOwned.clear();
}

void TGPTextures::AddItem(TGPTexture* Item)
{
    TLock lock(this);
    FOwned.emplace_back(Item);
    FHashList->Add(Item);
    FNameList->Add(Item);
}

TGPTexture* TGPTextures::AddItem(const QString& Filename)
{
    auto item = std::make_unique<TGPTexture>(Filename);
    AddItem(item.get());
    return item.release();
}

// The texture leaves both pools but stays in FOwned, so pointers still held elsewhere, as in a
// list filled by FillItems, remain valid.
void TGPTextures::Delete(TGPTexture* Item)
{
    TLock lock(this);
    const int32_t index = FHashList->IndexOf(Item);
    if (index < 0)
        return;
    FNameList->RemoveItem(Item);
    FHashList->Delete(index);
}

void TGPTextures::FillItems(TStrings* Items)
{
    TLock lock(this);
    Items->Clear();
    for (int32_t i = 0; i < FNameList->Count(); ++i) {
        auto* texture = FNameList->ItemAs<TGPTexture>(i);
        Items->AddObject(texture->Name(), texture);
    }
}

TGPTexture* TGPTextures::FindTexture(const QString& Mustername)
{
    TLock lock(this);
    for (int32_t i = 0; i < FNameList->Count(); ++i) {
        auto* texture = FNameList->ItemAs<TGPTexture>(i);
        if (texture->Name().compare(Mustername, Qt::CaseInsensitive) == 0)
            return texture;
    }
    return NoTexture;
}

TGPTexture* TGPTextures::GetItem(uint32_t Hash, uint32_t Size)
{
    TLock lock(this);
    // FKey is one shared object, so it may only be set while the lock is held.
    FKey->SetIdent(Hash, static_cast<int32_t>(Size));
    const int32_t index = FHashList->IndexOfKey(FKey.get());
    return index >= 0 ? FHashList->ItemAs<TGPTexture>(index) : NoTexture;
}

TGPTexture* TGPTextures::GetItem(TReader* Reader)
{
    // Read into separate variables to fix the order, hash before size, as WriteIdent wrote them;
    // as arguments of one call they could be read in either order.
    const auto hash = static_cast<uint32_t>(Reader->ReadInt64());
    const auto size = static_cast<uint32_t>(Reader->ReadInt64());
    return GetItem(hash, size);
}

TGPTexture* TGPTextures::GetItem(const TGPTexture* Texture)
{
    return GetItem(Texture->Hash(), static_cast<uint32_t>(Texture->Size()));
}

TGPTexture* TGPTextures::GetItem(TMemoryStream* Stream)
{
    return GetItem(static_cast<uint32_t>(StreamWordSum(Stream)), static_cast<uint32_t>(Stream->Size()));
}

void TGPTextures::Clear()
{
    // FOwned is left alone, so textures handed out earlier outlive a reload.
    FNameList->Clear();
    FHashList->Clear();
    FProblems.clear();
}

QStringList TGPTextures::Problems()
{
    TLock lock(this);
    // TLock has waited for a running scan, so the problems it met are in the list.
    return FProblems;
}

void TGPTextures::Load(const QString& Path, const QStringList& Suffixe)
{
    TLock lock(this);
    Clear();
    std::lock_guard guard(FLoaderLock);
    // Assigning to a std::thread that is still joinable would end the program, so an earlier
    // loader has to be joined first, which TLock does. The new thread waits at scanLock until Load
    // releases the lock.
    FLoader = std::thread([this, Path, Suffixe] {
        std::lock_guard scanLock(FLock);
        try {
            Scan(Path, Suffixe);
        } catch (...) {
            // A failure of the scan itself ends it; what was added so far stays.
        }
    });
}

void TGPTextures::AddFiles(const QStringList& Filenames)
{
    // The lock waits for the scan or the files before; the new files take the loader's place.
    TLock lock(this);
    std::lock_guard guard(FLoaderLock);
    FLoader = std::thread([this, Filenames] {
        std::lock_guard addLock(FLock);
        for (const QString& file : Filenames) {
            try {
                AddItem(file);
            } catch (...) {
                // A picture that cannot be read is no texture; the others are added.
            }
        }
    });
}

void TGPTextures::Scan(const QString& Path, const QStringList& Suffixe)
{
    // Extensions compare case-sensitively and as whole extensions: muster.JPG is not taken, and
    // neither is a file whose extension is only a part of an accepted one.
    QStringList accepted;
    for (const QString& s : Suffixe)
        accepted << QLatin1Char('.') + s;
    QList<QString> folders{Path};
    // Folders are taken from the front and subfolders added at the back, so the upper levels are
    // read first.
    while (!folders.isEmpty() && !FStopping) {
        const QDir dir(folders.takeFirst());
        // Pipes, sockets and devices are not listed; one swapped in meanwhile is refused by the reader.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::DirsLast);
        for (const QFileInfo& entry : entries) {
            if (FStopping)
                return;
            if (entry.isDir()) {
                // Symbolic links to folders could lead back up the tree.
                if (!entry.isSymLink())
                    folders << entry.filePath();
                continue;
            }
            const QString name = entry.fileName();
            // With jpg in Suffixe, .jpg is accepted: wand.alt.jpg counts by its last dot and is
            // taken, wand.jpeg is not.
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot < 0 || !accepted.contains(name.mid(dot)))
                continue;
            // A file that cannot be read is left out and named; the others are still taken.
            try {
                AddItem(entry.filePath());
            } catch (const Exception& e) {
                // Only Exception is recorded; anything else leaves Scan and ends in the catch of
                // Load.
                FProblems << e.Message();
            }
        }
    }
}

void TGPTextures::ResetUsed()
{
    TLock lock(this);
    for (int32_t i = 0; i < FHashList->Count(); ++i)
        FHashList->ItemAs<TGPTexture>(i)->SetUsed(false);
}

void TGPTextures::Read(TReader* Reader)
{
    TLock lock(this);
    while (Reader->ReadBoolean()) {
        auto texture = std::make_unique<TGPTexture>(Reader);
        // A texture already known by hash and size is dropped, but it had to be read in full to
        // reach the next record.
        if (FHashList->IndexOfKey(texture.get()) < 0)
            AddItem(texture.release());
    }
}

void TGPTextures::Write(TWriter* Writer)
{
    TLock lock(this);
    for (int32_t i = 0; i < FHashList->Count(); ++i)
        FHashList->ItemAs<TGPTexture>(i)->Write(Writer);
    // Needed also when no texture was used: Read stops at this false.
    Writer->WriteBoolean(false);
}

int32_t TGPTextures::Count()
{
    TLock lock(this);
    return FHashList->Count();
}

TGPTexture* TGPTextures::ByName(int32_t Index)
{
    TLock lock(this);
    return FNameList->ItemAs<TGPTexture>(Index);
}

// ---------------------------------------------------------------- program-wide objects

struct TNoTextureInit {
    static TGPTexture* Make()
    {
        auto* texture = new TGPTexture();
        texture->FName = QStringLiteral("(Keine Textur)");
        texture->FBrush = std::make_unique<TGPSolidBrush>(0xFF808080);
        return texture;
    }
};

namespace {
std::unique_ptr<TGPTextures> GlobalTexturesHolder = std::make_unique<TGPTextures>();
std::unique_ptr<TGPTexture> NoTextureHolder(TNoTextureInit::Make());
} // namespace

// Defined after the holders, since these objects are initialised in the order of their definition.
TGPTextures* GlobalTextures = GlobalTexturesHolder.get();
TGPTexture* NoTexture = NoTextureHolder.get();

void LoadTextureLibrary(const QString& Path, const QStringList& Suffixe) { GlobalTextures->Load(Path, Suffixe); }

TGPImage* TextureImageByName(const QString& Mustername)
{
    TGPTexture* texture = GlobalTextures->FindTexture(Mustername);
    // NoTexture is turned into null, so callers can tell an unknown name.
    return texture == NoTexture ? nullptr : texture->Image();
}
