#include "app/opendialog/OpenFileLists.h"

#include "foundation/settings/Zentral.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

QString ExtensionsOf(TBFIFileType Kind)
{
    switch (Kind) {
    case bfftImage:
    case bfftTexture: return QStringLiteral(".png.jpg.jpeg.tif.tiff.bmp");
    case bfftGraphic: return QStringLiteral(".emf.wmf");
    default: return QString();
    }
}

bool FileExistsVisible(const QFileInfo& Info) { return Info.exists() && Info.isFile() && !Info.isHidden(); }

std::array<std::unique_ptr<TLoadedFiles>, 5> Caches;

// A preview the worker is making right now is of the file as it is; otherwise a changed date drops it.
void Refresh(TImageFileInfo* Info, const QFileInfo& Entry)
{
    CreateBitmap()->WithEntry(Info, [&] { Info->Update(Entry); });
}
std::unique_ptr<TVisibleFiles> Shown;
bool QueueOutOfSight = false;
std::unique_ptr<TCreateBitmap> Worker;

} // namespace

// ---------------------------------------------------------------- caches

TLoadedFiles::TLoadedFiles() : THashFileInfos(QString(), nullptr) {}

TImageFileInfo* TLoadedFiles::AddNew(const THashFileInfo* Info)
{
    const QFileInfo entry(Info->FullFileName());
    if (!FileExistsVisible(entry))
        return nullptr;
    if (auto* found = static_cast<TImageFileInfo*>(FindFile(Info->HashValue()))) {
        Refresh(found, entry);
        return found;
    }
    auto* item = new TImageFileInfo(this, Info->FullFileName(), entry);
    AddItem(item);
    return item;
}

TImageFileInfo* TLoadedFiles::LoadFile(const QString& Folder, const QFileInfo& Entry)
{
    const QString name = Folder + Entry.fileName();
    if (auto* found = static_cast<TImageFileInfo*>(FindFile(name))) {
        Refresh(found, Entry);
        return found;
    }
    auto* item = new TImageFileInfo(this, name, Entry);
    AddItem(item);
    return static_cast<TImageFileInfo*>(FindFile(item->HashValue()));
}

TLoadedFiles* LoadedFiles(TBFIFileType Kind)
{
    auto& cache = Caches[size_t(Kind) < Caches.size() ? size_t(Kind) : 0];
    if (!cache)
        cache = std::make_unique<TLoadedFiles>();
    return cache.get();
}

THashFileInfos* FavoritesOf(TBFIFileType Kind)
{
    if (!GlobalOptionen)
        return nullptr;
    switch (Kind) {
    case bfftLayout: return GlobalOptionen->FavLayouts();
    case bfftImage: return GlobalOptionen->FavImages();
    case bfftGraphic: return GlobalOptionen->FavGraphics();
    case bfftTexture: return GlobalOptionen->FavTextures();
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- shown files

void TVisibleFiles::Reset()
{
    CreateBitmap()->Clear();
    FFiles.clear();
}

void TVisibleFiles::Append(TImageFileInfo* Info)
{
    FFiles.append(Info);
    CreateBitmap()->Add({Info}, QueueOutOfSight); // the worker skips entries whose preview was tried already
}

namespace {

QString FolderWithSlash(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

} // namespace

QString ShownExtensions(TBFIFileType Kind) { return Kind == bfftLayout ? QString() : ExtensionsOf(Kind); }

QString ShownLayoutExtension() { return LayoutFileExt.isEmpty() ? QStringLiteral(".tgl") : LayoutFileExt; }

QFileInfoList ListFolderFiles(TBFIFileType Kind, const QString& Folder)
{
    return ListFolderFiles(Kind, Folder, ShownExtensions(Kind), ShownLayoutExtension());
}

QFileInfoList ListFolderFiles(TBFIFileType Kind, const QString& Folder, const QString& Extensions,
                              const QString& LayoutExt)
{
    const QDir dir(FolderWithSlash(Folder));
    const QString& layoutExt = LayoutExt;
    QFileInfoList shown;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        bool passes;
        if (Kind == bfftLayout && Extensions.isEmpty())
            passes = entry.fileName().endsWith(layoutExt);
        else {
            const QString suffix = entry.suffix().toLower();
            passes = !suffix.isEmpty() && Extensions.contains(QLatin1Char('.') + suffix);
        }
        if (passes)
            shown << entry;
    }
    return shown;
}

void TVisibleFiles::AddDirectory(TBFIFileType Kind, const QString& Folder)
{
    AddListing(Kind, Folder, ListFolderFiles(Kind, Folder));
}

void TVisibleFiles::AddDirectory(TBFIFileType Kind, const QString& Folder, const QString& Extensions)
{
    AddListing(Kind, Folder, ListFolderFiles(Kind, Folder, Extensions, ShownLayoutExtension()));
}

void TVisibleFiles::AddListing(TBFIFileType Kind, const QString& Folder, const QFileInfoList& Entries)
{
    Reset();
    const QString folder = FolderWithSlash(Folder);
    THashFileInfos* favorites = FavoritesOf(Kind);
    QVector<TImageFileInfo*> queued;
    queued.reserve(Entries.size());
    for (const QFileInfo& entry : Entries) {
        TImageFileInfo* info = LoadedFiles(Kind)->LoadFile(folder, entry);
        info->SetIstFavorit(favorites && favorites->HasFile(info->FullFileName()));
        FFiles.append(info);
        queued.append(info);
    }
    CreateBitmap()->Add(queued, QueueOutOfSight); // the worker skips entries whose preview was tried already
}

void TVisibleFiles::AddFavoriten(TBFIFileType Kind)
{
    Reset();
    THashFileInfos* favorites = FavoritesOf(Kind);
    if (!favorites)
        return;
    for (int32_t i = 0; i < favorites->Count();) {
        TImageFileInfo* info = LoadedFiles(bfftLayout)->AddNew(favorites->GetItem(i));
        if (!info) {
            favorites->DeleteFile(favorites->GetItem(i)->HashValue()); // gone for good
            continue;
        }
        info->SetIstFavorit(true);
        Append(info);
        ++i;
    }
}

void TVisibleFiles::AddHistrory(bool Alle)
{
    Reset();
    if (!GlobalOptionen)
        return;
    THistoryInfos* history = GlobalOptionen->History();
    THashFileInfos* favorites = FavoritesOf(bfftLayout);
    for (int32_t i = Alle ? 0 : 1; i < history->Count(); ++i) {
        TImageFileInfo* info = LoadedFiles(bfftLayout)->AddNew(history->GetInfo(i));
        if (!info)
            continue; // stays in the history
        info->SetIstFavorit(favorites && favorites->HasFile(info->HashValue()));
        Append(info);
    }
}

void SetQueueOutOfSight(bool Value) { QueueOutOfSight = Value; }

void TVisibleFiles::RemoveFileInfo(TImageFileInfo* Info) { FFiles.removeAll(Info); }

TVisibleFiles* VisibleFiles()
{
    if (!Shown)
        Shown = std::make_unique<TVisibleFiles>();
    return Shown.get();
}

// ---------------------------------------------------------------- worker

TCreateBitmap::TCreateBitmap() : FReceiver(std::make_unique<QObject>()) { start(QThread::LowPriority); }

TCreateBitmap::~TCreateBitmap() { Stop(); }

void TCreateBitmap::Stop()
{
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
    }
    FWake.notify_all();
    wait();
}

void TCreateBitmap::Add(TImageFileInfo* Info)
{
    {
        std::lock_guard lock(FLock);
        FFiles.append(Info);
    }
    FWake.notify_all();
}

void TCreateBitmap::Add(const QVector<TImageFileInfo*>& Infos, bool OutOfSight)
{
    {
        std::lock_guard lock(FLock);
        FFiles += Infos;
        if (OutOfSight)
            FHidden.insert(Infos.begin(), Infos.end());
    }
    FWake.notify_all();
}

void TCreateBitmap::Clear()
{
    std::lock_guard lock(FLock);
    FFiles.clear();
    FIndex = 0;
}

void TCreateBitmap::Remove(TImageFileInfo* Info)
{
    std::lock_guard lock(FLock);
    FFiles.removeAll(Info);
    FIndex = 0;
}

void TCreateBitmap::Scrolled()
{
    {
        std::lock_guard lock(FLock);
        FIndex = 0;
    }
    FWake.notify_all();
}

void TCreateBitmap::SetHidden(std::unordered_set<const TImageFileInfo*> Hidden)
{
    {
        std::lock_guard lock(FLock);
        FHidden = std::move(Hidden);
        FIndex = 0;
    }
    FWake.notify_all(); // tiles that came into sight may wait for their previews
}

int32_t TCreateBitmap::QueueCount()
{
    std::lock_guard lock(FLock);
    return int32_t(FFiles.size()) + (FFile ? 1 : 0);
}

bool TCreateBitmap::WithEntry(const TImageFileInfo* Info, const std::function<void()>& Paint)
{
    std::lock_guard lock(FLock);
    if (FFile == Info)
        return false;
    Paint();
    return true;
}

TImageFileInfo* TCreateBitmap::NextFile() // under FLock
{
    // Previews are made for tiles in sight only: a folder of ten thousand layouts made ten thousand
    // previews (a gigabyte) of which a few dozen were ever seen. A hidden entry stays queued until it
    // comes into sight; FIndex remembers how far the queue is known to hold hidden entries only.
    for (; FIndex < FFiles.size(); ++FIndex) {
        TImageFileInfo* info = FFiles[FIndex];
        if (!FHidden.count(info)) {
            FFiles.remove(FIndex);
            return info;
        }
    }
    return nullptr;
}

void TCreateBitmap::run()
{
    std::unique_lock lock(FLock);
    while (!FTerminated) {
        while (TImageFileInfo* info = NextFile()) {
            // The state is read and written only here and under the lock on the other side.
            if (info->ImageState() != bfisUnknown)
                continue;
            FFile = info;
            lock.unlock();
            info->CreateImage();
            lock.lock();
            FFile = nullptr;
            if (info->ImageState() == bfisCreated) {
                QMetaObject::invokeMethod(
                    FReceiver.get(),
                    [this, info] {
                        try {
                            if (QWidget* frame = info->Frame())
                                frame->update();
                            if (OnCreated)
                                OnCreated(info);
                        } catch (...) {
                            // A hand-over that fails leaves the tile as it was.
                        }
                    },
                    Qt::QueuedConnection);
            }
            if (FTerminated)
                return;
        }
        FWake.wait(lock, [this] { return FTerminated || FIndex < FFiles.size(); });
    }
}

TCreateBitmap* CreateBitmap()
{
    if (!Worker) {
        Worker = std::make_unique<TCreateBitmap>();
        // Stopped with the application at the latest, while Qt still stands.
        qAddPostRoutine(DoneOpenFileLists);
    }
    return Worker.get();
}

void DoneOpenFileLists()
{
    Worker.reset(); // first: the worker writes into cached entries
    Shown.reset();
    for (auto& cache : Caches)
        cache.reset();
}
