// The concrete label page with its layers, grid and guide lines; the page pool that gives every
// page its ID; and the zoom thread that renders the fields' cached images anew after a zoom change.
#pragma once

#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TGPBitmap;
class TTimer;

// Grid and guide lines belong to the workspace, which sets these at start-up; the page keeps them as
// plain objects and lets the workspace make, read and write them.
struct TSeitenHilfen {
    std::function<TObject*(bool Sichtbar)> CreateGitter;
    std::function<TObject*()> CreateFLinien;
    std::function<void(TObject* Gitter, TObject* FLinien, TReader* Reader)> Read;
    std::function<void(TObject* Gitter, TObject* FLinien, TWriter* Writer)> Write;
    std::function<void(TObject* Gitter, TObject* FLinien)> Clear;
    // Fits the guide lines to a region's rectangle (0, 0, width, height).
    std::function<void(TObject* FLinien, const TGPRectF& OutRect)> FitFLinien;
};
extern TSeitenHilfen SeitenHilfen;

class TLayoutSeite : public TLayoutBasisSeite {
public:
    TLayoutSeite(TPreview* Preview, TLayoutBasis* Layout, TLayoutBlatt* Blatt, int32_t Index, const QString& Name);
    ~TLayoutSeite() override;

    TPreview* Preview() const { return FPreview; }
    TLayers* Layers() const { return FLayers.get(); }
    TObject* Gitter() const { return FGitter.get(); }
    TObject* FLinien() const { return FFLinien.get(); }
    void Clear();

    // ---- virtual operations
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    int32_t AnzLayer() const override { return FLayers ? FLayers->Count() : 0; }
    TLayoutBasisSeite* Clone() const override;
    void DelFelder() override;
    void EmptyLayer() override;
    void MoveFelderTo(TLayer* Layer) override;
    void ReadLayer(TReader* Reader) override;
    void WriteLayer(TWriter* Writer) override;
    virtual bool GitterSichtbar() const { return true; }

private:
    struct TSnapshot {};
    // A snapshot: the page base only, no layers, grid, guide lines or page ID.
    TLayoutSeite(const TLayoutSeite* Source, TSnapshot);

    TPreview* FPreview = nullptr;
    std::unique_ptr<TLayers> FLayers;
    std::unique_ptr<TObject> FGitter;
    std::unique_ptr<TObject> FFLinien;
    bool FImPool = false;
};

class TSeitenPool {
public:
    void AddSeite(TLayoutSeite* Seite);
    int32_t NextSeitenID() const;
    int32_t Count() const { return static_cast<int32_t>(FSeiten.size()); }
    TLayoutSeite* GetSeite(int32_t Index) const { return FSeiten.at(static_cast<size_t>(Index)); }
    void DelSeite(TLayoutSeite* Seite);
    TLayoutSeite* FindSeite(int32_t SeitenID) const;

private:
    std::vector<TLayoutSeite*> FSeiten; // in ID order
};
TSeitenPool& SeitenPool();

// The label page shown in the workspace; nil when none.
extern TLayoutSeite* AktSeite;

// Renders the cached images of fields at a new zoom in the background. The worker never touches a
// field of the document: the main thread queues clones, the worker renders them, and the main thread
// installs the finished images into the fields that still exist.
class TZoomThread {
public:
    TZoomThread();
    ~TZoomThread();
    TZoomThread(const TZoomThread&) = delete;
    TZoomThread& operator=(const TZoomThread&) = delete;

    // Queues every field with a cached image, the shown page's first, and starts the one-second wait.
    void ZoomChanged(float ScaleX, float ScaleY);
    // The end of the wait: the worker starts on the queue.
    void TimerTick();
    // Forgets the queue and the finished images (before the document's fields are freed).
    void Clear();
    void Terminate();
    // Installs the finished images into their fields and repaints; runs on the main thread.
    void InstallResults();
    // Waits until the worker has emptied the queue (tests, shutdown).
    void WaitIdle();
    int32_t QueueCount();
    bool TimerRunning() const;

private:
    // A clone and the copy of its region it paints with; the clone goes first (declared last). Stand is the
    // field's rendering state the clone was taken in: the image goes only into the field that still has it.
    struct TAuftrag {
        int32_t ID;
        uint64_t Stand;
        std::shared_ptr<TLayoutBereich> Bereich;
        std::unique_ptr<TFeldBasis> Kopie;
    };
    // The region copies of the round being queued, one per region.
    using TBereichKopien = std::vector<std::pair<const TLayoutBereich*, std::shared_ptr<TLayoutBereich>>>;
    struct TErgebnis {
        int32_t ID;
        uint64_t Stand;
        std::unique_ptr<TGPBitmap> Bitmap;
        TGPRectF BmpRect;
        TPreview* Preview;
    };
    void Queue(const std::vector<TFeldBasis*>& Felder, std::vector<int32_t>& Seen, TBereichKopien& Bereiche);
    void Execute();

    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::deque<TAuftrag> FObjects;
    std::vector<TErgebnis> FErgebnisse;
    bool FResumed = false;
    bool FBusy = false;
    bool FTerminated = false;
    uint64_t FGeneration = 0;
    float FScaleX = 1;
    float FScaleY = 1;
    // The view flags as the round was queued, which the worker paints with.
    TAnsichtFlags FAnsicht;
    std::unique_ptr<TTimer> FTimer;
    std::thread FThread;
};
TZoomThread& ZoomThread();
// Repaints a preview after the zoom thread's images were installed.
extern std::function<void(TPreview*)> ZoomRepaintHook;
