// What stands behind the open dialog's tiles: the caches of file entries (one per kind, kept with
// their previews for the whole run), the list of files shown now (from a folder, the favourites or
// the recently used layouts), and the worker that makes the previews one at a time, visible tiles
// first, handing each finished one to the user-interface thread.
//
// The worker never touches a widget: the dialog gives it the set of entries whose tiles lie outside
// the visible area (SetHidden) whenever it scrolls or lays out, and the hand-over that repaints a
// tile runs on the user-interface thread.
#pragma once

#include "foundation/settings/ProgOptionen.h"

#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <QVector>
#include <condition_variable>
#include <cstdint>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

// One file of a folder listing: its name as DecodeFileName reads the system's bytes (so that a name that
// is no UTF-8 still reaches its file), its size and date.
struct TFolderEntry {
    QString Name;
    TFileStamp Stamp;
};
using TFolderEntries = QVector<TFolderEntry>;

// The cache of one kind of file.
class TLoadedFiles : public THashFileInfos {
public:
    TLoadedFiles();
    ~TLoadedFiles() override;
    // The entry of a remembered file, refreshed; null when the file is gone (hidden files count as gone) or
    // its file system does not answer within ProbeWaitMs (NoAnswer, where given, then says so).
    TImageFileInfo* AddNew(const THashFileInfo* Info, bool* NoAnswer = nullptr);
    // The entry of a file of a folder listing, refreshed or new.
    TImageFileInfo* LoadFile(const QString& Folder, const TFolderEntry& Entry);
    TImageFileInfo* LoadFile(const QString& Folder, const QFileInfo& Entry);
};

class TVisibleFiles : public TObject {
public:
    void AddDirectory(TBFIFileType Kind, const QString& Folder);
    // Extensions: a list text such as ".png.jpg"; a file passes when its lower-case extension is in it.
    void AddDirectory(TBFIFileType Kind, const QString& Folder, const QString& Extensions);
    // The entries of a listing made by ListFolderFiles (on any thread), on the user-interface thread.
    void AddListing(TBFIFileType Kind, const QString& Folder, const TFolderEntries& Entries);
    void AddFavoriten(TBFIFileType Kind);
    void AddHistrory(bool Alle);
    int32_t Count() const { return int32_t(FFiles.size()); }
    TImageFileInfo* GetItem(int32_t Index) const { return FFiles.at(Index); }
    void RemoveFileInfo(TImageFileInfo* Info);

private:
    void Reset();
    void Append(TImageFileInfo* Info);
    QVector<TImageFileInfo*> FFiles;
};

// The preview worker.
class TCreateBitmap : public QThread {
public:
    TCreateBitmap();
    ~TCreateBitmap() override;

    void Add(TImageFileInfo* Info);
    // Queues several entries at once, waking the worker once; OutOfSight: as hidden, until SetHidden.
    void Add(const QVector<TImageFileInfo*>& Infos, bool OutOfSight = false);
    void Clear();
    void Remove(TImageFileInfo* Info);
    void Scrolled();
    // The entries whose tiles lie outside the visible area now; every other entry counts as visible.
    // Only visible entries get previews, in the order they were queued; a hidden one waits in the queue
    // until a later SetHidden shows it.
    void SetHidden(std::unordered_set<const TImageFileInfo*> Hidden);
    // Runs Paint while the worker is not writing Info's preview; false (and Paint not run) while it is.
    bool WithEntry(const TImageFileInfo* Info, const std::function<void()>& Paint);
    // Called on the user-interface thread for each finished preview (after the tile's repaint).
    std::function<void(TImageFileInfo*)> OnCreated;
    // Stops the worker and waits for it.
    void Stop();
    // Entries waiting (hidden ones too) or in work.
    int32_t QueueCount();
    // The tiles in sight now: their previews are the last to go when the kept previews exceed their bound.
    void Seen(const QVector<TImageFileInfo*>& InSight);
    // Forgets the kept previews of the entries of Cache, which goes.
    void ForgetEntriesOf(const THashFileInfos* Cache);
    // The bytes of the previews kept. Beyond MaxKeptBytes the previews seen longest ago are dropped (those of
    // the list shown now queued again, to be drawn anew when they come back into sight): a folder of ten
    // thousand layouts scrolled through kept ten thousand previews, a gigabyte, for the rest of the run.
    int64_t KeptBytes();
    int32_t KeptCount();
    std::atomic<int64_t> MaxKeptBytes{int64_t(128) << 20};
    // Waits for the worker at most WaitMs; false when it is still busy (a file on a share that hangs).
    bool StopWithin(int WaitMs);

protected:
    void run() override;

private:
    TImageFileInfo* NextFile();
    void Keep(TImageFileInfo* Info); // under FLock
    void TrimKept();                 // under FLock
    struct TKept {
        std::list<TImageFileInfo*>::iterator At;
        int64_t Bytes;
    };
    std::list<TImageFileInfo*> FKeptOrder; // most recently seen first
    std::unordered_map<const TImageFileInfo*, TKept> FKept;
    int64_t FKeptBytes = 0;
    std::mutex FLock;
    std::condition_variable FWake;
    QVector<TImageFileInfo*> FFiles;
    std::unordered_set<const TImageFileInfo*> FHidden;
    TImageFileInfo* FFile = nullptr;
    int32_t FIndex = 0;
    bool FTerminated = false;
    std::unique_ptr<QObject> FReceiver; // lives in the user-interface thread; hand-overs go to it
};

// The files of Folder that a view of Kind shows (Extensions as for AddDirectory; by default the kind's
// own), read from the file system only: safe on any thread, so that a folder of thousands of files or on
// a slow share is listed beside the user-interface thread. Every name is listed, UTF-8 or not, in the
// order a person reads them, as the desktop's file dialogs show them: case-blind, digits by their value
// ("Layout2" before "Layout10"), umlauts beside their letters, a name that is no UTF-8 as DisplayFileName
// shows it, equal names in the order of their bytes. Hidden files (".name") are left out.
// The four-argument form reads no program globals: Extensions and LayoutExt come from ShownExtensions
// and ShownLayoutExtension, read on the user-interface thread.
TFolderEntries ListFolderFiles(TBFIFileType Kind, const QString& Folder);
TFolderEntries ListFolderFiles(TBFIFileType Kind, const QString& Folder, const QString& Extensions,
                               const QString& LayoutExt);
QString ShownExtensions(TBFIFileType Kind);
QString ShownLayoutExtension();

// Set while a view shows the shown list as tiles: new entries are queued as out of sight until the view
// tells the worker which tiles are seen (TCreateBitmap::SetHidden), so that none of a long list gets a
// preview it is not shown with. A plain flag, safe to set while the program ends.
void SetQueueOutOfSight(bool Value);

// The program-wide caches, shown list and worker (made on first use, freed by DoneOpenFileLists).
TLoadedFiles* LoadedFiles(TBFIFileType Kind);
TVisibleFiles* VisibleFiles();
TCreateBitmap* CreateBitmap();
void DoneOpenFileLists();
// The favourites list of a kind in the options; null without options.
THashFileInfos* FavoritesOf(TBFIFileType Kind);
