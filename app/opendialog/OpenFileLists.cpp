#include "app/opendialog/OpenFileLists.h"

#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Image.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/PathProbe.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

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

std::array<std::unique_ptr<TLoadedFiles>, 5> Caches;

// A preview the worker is making right now is of the file as it is; otherwise a changed date drops it.
void Refresh(TImageFileInfo* Info, const TFileStamp& Entry)
{
    CreateBitmap()->WithEntry(Info, [&] { Info->Update(Entry); });
}
std::unique_ptr<TVisibleFiles> Shown;
bool QueueOutOfSight = false;
std::unique_ptr<TCreateBitmap> Worker;

} // namespace

// ---------------------------------------------------------------- caches

TLoadedFiles::TLoadedFiles() : THashFileInfos(QString(), nullptr) {}

TLoadedFiles::~TLoadedFiles()
{
    if (Worker)
        Worker->ForgetEntriesOf(this);
}

TImageFileInfo* TLoadedFiles::AddNew(const THashFileInfo* Info, bool* NoAnswer)
{
    // A remembered file may lie on a share that no longer answers: it is looked at with a bound, and one
    // that does not answer is left out of the view now (it stays remembered).
    const QString name = Info->FullFileName();
    TPathFacts facts;
    const TPathAnswer answer = Info->Filename().startsWith(u'.') ? TPathAnswer::Other
                                                                  : ProbePath(name, ProbeWaitMs, &facts);
    if (NoAnswer)
        *NoAnswer = answer == TPathAnswer::NoAnswer;
    if (answer != TPathAnswer::Regular)
        return nullptr;
    const TFileStamp stamp{true, facts.Size, QDateTime::fromMSecsSinceEpoch(facts.ModifiedMs)};
    if (auto* found = static_cast<TImageFileInfo*>(FindFile(Info->HashValue()))) {
        Refresh(found, stamp);
        return found;
    }
    auto* item = new TImageFileInfo(this, name, stamp);
    AddItem(item);
    return item;
}

TImageFileInfo* TLoadedFiles::LoadFile(const QString& Folder, const TFolderEntry& Entry)
{
    const QString name = Folder + Entry.Name;
    if (auto* found = static_cast<TImageFileInfo*>(FindFile(name))) {
        Refresh(found, Entry.Stamp);
        return found;
    }
    auto* item = new TImageFileInfo(this, name, Entry.Stamp);
    AddItem(item);
    return static_cast<TImageFileInfo*>(FindFile(item->HashValue()));
}

TImageFileInfo* TLoadedFiles::LoadFile(const QString& Folder, const QFileInfo& Entry)
{
    return LoadFile(Folder, TFolderEntry{Entry.fileName(), FileStampOf(Entry)});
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

TFolderEntries ListFolderFiles(TBFIFileType Kind, const QString& Folder)
{
    return ListFolderFiles(Kind, Folder, ShownExtensions(Kind), ShownLayoutExtension());
}

namespace {

// The suffix as QFileInfo::suffix has it: after the last dot, empty without one.
QString SuffixOf(const QString& Name)
{
    const qsizetype dot = Name.lastIndexOf(u'.');
    return dot < 0 ? QString() : Name.mid(dot + 1);
}

void SortByName(TFolderEntries& Entries)
{
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(Entries.size()));
    for (qsizetype i = 0; i < Entries.size(); ++i)
        keys.emplace_back(collator.sortKey(DisplayFileName(Entries[i].Name)), i);
    std::sort(keys.begin(), keys.end(), [&Entries](const auto& A, const auto& B) {
        const int c = A.first.compare(B.first);
        if (c != 0)
            return c < 0;
        return Entries[A.second].Name < Entries[B.second].Name; // the same for the eye: a fixed order
    });
    TFolderEntries sorted;
    sorted.reserve(Entries.size());
    for (const auto& k : keys)
        sorted.append(std::move(Entries[k.second]));
    Entries = std::move(sorted);
}

} // namespace

TFolderEntries ListFolderFiles(TBFIFileType Kind, const QString& Folder, const QString& Extensions,
                               const QString& LayoutExt)
{
    // Read with the system's own calls: Qt's listing leaves out every name that is no UTF-8.
    TFolderEntries shown;
    DIR* dir = ::opendir(EncodeFileName(FolderWithSlash(Folder)).constData());
    if (!dir)
        return shown;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // ".", ".." and hidden files
        const QString name = DecodeFileName(QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name))));
        bool passes;
        if (Kind == bfftLayout && Extensions.isEmpty())
            passes = name.endsWith(LayoutExt);
        else {
            const QString suffix = SuffixOf(name).toLower();
            passes = !suffix.isEmpty() && Extensions.contains(QLatin1Char('.') + suffix);
        }
        if (!passes)
            continue;
        // Regular files, and links to anything but a folder: a link to a FIFO or a device is a name a
        // person may choose (and is refused when chosen); a FIFO or device itself, a folder and a link
        // that leads nowhere are left out.
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            if (::fstatat(fd, entry->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode))
                continue;
        } else if (!S_ISREG(st.st_mode)) {
            continue;
        }
        const int64_t ms = int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        shown.append({name, {true, int64_t(st.st_size), QDateTime::fromMSecsSinceEpoch(ms)}});
    }
    ::closedir(dir);
    SortByName(shown);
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

void TVisibleFiles::AddListing(TBFIFileType Kind, const QString& Folder, const TFolderEntries& Entries)
{
    Reset();
    const QString folder = FolderWithSlash(Folder);
    THashFileInfos* favorites = FavoritesOf(Kind);
    QVector<TImageFileInfo*> queued;
    queued.reserve(Entries.size());
    for (const TFolderEntry& entry : Entries) {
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
        bool noAnswer = false;
        TImageFileInfo* info = LoadedFiles(bfftLayout)->AddNew(favorites->GetItem(i), &noAnswer);
        if (!info && noAnswer) {
            ++i; // on a share that does not answer now: kept, not shown
            continue;
        }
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

void TCreateBitmap::Stop() { StopWithin(-1); }

bool TCreateBitmap::StopWithin(int WaitMs)
{
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
    }
    FWake.notify_all();
    return WaitMs < 0 ? wait() : wait(QDeadlineTimer(WaitMs));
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

void TCreateBitmap::Keep(TImageFileInfo* Info)
{
    const TGPBitmap* image = Info->Image();
    const int64_t bytes = image ? int64_t(image->GetWidth()) * image->GetHeight() * 4 : 0;
    if (auto found = FKept.find(Info); found != FKept.end()) {
        FKeptBytes -= found->second.Bytes;
        FKeptOrder.erase(found->second.At);
        FKept.erase(found);
    }
    FKeptOrder.push_front(Info);
    FKept[Info] = {FKeptOrder.begin(), bytes};
    FKeptBytes += bytes;
    TrimKept();
}

void TCreateBitmap::TrimKept()
{
    while (FKeptBytes > MaxKeptBytes && FKeptOrder.size() > 1) {
        TImageFileInfo* oldest = FKeptOrder.back();
        if (oldest == FFile) { // being made anew right now: it goes last
            FKeptOrder.splice(FKeptOrder.begin(), FKeptOrder, std::prev(FKeptOrder.end()));
            continue;
        }
        FKeptOrder.pop_back();
        FKeptBytes -= FKept[oldest].Bytes;
        FKept.erase(oldest);
        oldest->ForgetImage();
        if (FHidden.count(oldest))
            FFiles.append(oldest); // of the list shown now: drawn again once it comes into sight
    }
}

void TCreateBitmap::Seen(const QVector<TImageFileInfo*>& InSight)
{
    bool queued = false;
    {
        std::lock_guard lock(FLock);
        // Back to front, so that the first tile in sight ends first.
        for (auto it = InSight.rbegin(); it != InSight.rend(); ++it)
            if (auto found = FKept.find(*it); found != FKept.end())
                FKeptOrder.splice(FKeptOrder.begin(), FKeptOrder, found->second.At);
        // A tile in sight whose preview went is queued again, whichever way it went.
        for (TImageFileInfo* info : InSight)
            if (info != FFile && info->ImageState() == bfisUnknown && !FFiles.contains(info)) {
                FFiles.append(info);
                queued = true;
            }
    }
    if (queued)
        FWake.notify_all();
}

void TCreateBitmap::ForgetEntriesOf(const THashFileInfos* Cache)
{
    std::lock_guard lock(FLock);
    for (auto it = FKeptOrder.begin(); it != FKeptOrder.end();) {
        if ((*it)->Parent() == Cache) {
            FKeptBytes -= FKept[*it].Bytes;
            FKept.erase(*it);
            it = FKeptOrder.erase(it);
        } else
            ++it;
    }
    FFiles.removeIf([Cache](const TImageFileInfo* Info) { return Info->Parent() == Cache; });
    FIndex = 0;
}

int64_t TCreateBitmap::KeptBytes()
{
    std::lock_guard lock(FLock);
    return FKeptBytes;
}

int32_t TCreateBitmap::KeptCount()
{
    std::lock_guard lock(FLock);
    return int32_t(FKept.size());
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
                Keep(info);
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
    // First: the worker writes into cached entries. One that waits on a file of a share that does not
    // answer is left to itself with the entries it may still write, and the program ends all the same.
    if (Worker && !Worker->StopWithin(2000)) {
        (void)Worker.release();
        (void)Shown.release();
        for (auto& cache : Caches)
            (void)cache.release();
        return;
    }
    Worker.reset();
    Shown.reset();
    for (auto& cache : Caches)
        cache.reset();
}
