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

#include <QObject>
#include <QThread>
#include <QVector>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

class QFileInfo;

// The cache of one kind of file.
class TLoadedFiles : public THashFileInfos {
public:
    TLoadedFiles();
    // The entry of a remembered file, refreshed; null when the file is gone (hidden files count as gone).
    TImageFileInfo* AddNew(const THashFileInfo* Info);
    // The entry of a file of a folder listing, refreshed or new.
    TImageFileInfo* LoadFile(const QString& Folder, const QFileInfo& Entry);
};

class TVisibleFiles : public TObject {
public:
    void AddDirectory(TBFIFileType Kind, const QString& Folder);
    // Extensions: a list text such as ".png.jpg"; a file passes when its lower-case extension is in it.
    void AddDirectory(TBFIFileType Kind, const QString& Folder, const QString& Extensions);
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
    // Queues several entries at once, waking the worker once.
    void Add(const QVector<TImageFileInfo*>& Infos);
    void Clear();
    void Remove(TImageFileInfo* Info);
    void Scrolled();
    // The entries whose tiles lie outside the visible area now; every other entry counts as visible.
    void SetHidden(std::unordered_set<const TImageFileInfo*> Hidden);
    // Runs Paint while the worker is not writing Info's preview; false (and Paint not run) while it is.
    bool WithEntry(const TImageFileInfo* Info, const std::function<void()>& Paint);
    // Called on the user-interface thread for each finished preview (after the tile's repaint).
    std::function<void(TImageFileInfo*)> OnCreated;
    // Stops the worker and waits for it.
    void Stop();
    // Entries waiting or in work.
    int32_t QueueCount();

protected:
    void run() override;

private:
    TImageFileInfo* NextFile();
    std::mutex FLock;
    std::condition_variable FWake;
    QVector<TImageFileInfo*> FFiles;
    std::unordered_set<const TImageFileInfo*> FHidden;
    TImageFileInfo* FFile = nullptr;
    int32_t FIndex = 0;
    bool FOnlyVisible = true;
    bool FTerminated = false;
    std::unique_ptr<QObject> FReceiver; // lives in the user-interface thread; hand-overs go to it
};

// The program-wide caches, shown list and worker (made on first use, freed by DoneOpenFileLists).
TLoadedFiles* LoadedFiles(TBFIFileType Kind);
TVisibleFiles* VisibleFiles();
TCreateBitmap* CreateBitmap();
void DoneOpenFileLists();
// The favourites list of a kind in the options; null without options.
THashFileInfos* FavoritesOf(TBFIFileType Kind);
