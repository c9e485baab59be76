#include "document/layout/LayoutSeite.h"

#include "document/fields/FeldBasis.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/WorkerState.h"
#include "document/fields/Felder.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/vcl/Timer.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <optional>

TSeitenHilfen SeitenHilfen;
TLayoutSeite* AktSeite = nullptr;
std::function<void(TPreview*)> ZoomRepaintHook;
std::function<std::shared_ptr<const TWorkerState>()> TakeWorkerStateHook;

// ---------------------------------------------------------------- page

TLayoutSeite::TLayoutSeite(TPreview* Preview, TLayoutBasis* Layout, TLayoutBlatt* Blatt, int32_t Index,
                           const QString& Name)
    : TLayoutBasisSeite(Layout, Blatt, Index, Name), FPreview(Preview)
{
    SeitenPool().AddSeite(this);
    FImPool = true;
    FLayers = std::make_unique<TLayers>(this, SeitenID(), Preview);
    FLayers->ActivateLayer(FLayers->Empty());
    if (SeitenHilfen.CreateGitter)
        FGitter.reset(SeitenHilfen.CreateGitter(GitterSichtbar()));
    if (SeitenHilfen.CreateFLinien)
        FFLinien.reset(SeitenHilfen.CreateFLinien());
}

TLayoutSeite::TLayoutSeite(const TLayoutSeite* Source, TSnapshot)
    : TLayoutBasisSeite(Source->Layout(), Source->Blatt(), Source->Index(), Source->Name())
{}

TLayoutSeite::~TLayoutSeite()
{
    if (FImPool)
        SeitenPool().DelSeite(this);
    if (AktSeite == this)
        AktSeite = nullptr;
}

TLayoutBasisSeite* TLayoutSeite::Clone() const
{
    auto* kopie = new TLayoutSeite(this, TSnapshot{});
    kopie->Assign(this);
    return kopie;
}

void TLayoutSeite::Clear()
{
    EmptyLayer();
    if (SeitenHilfen.Clear)
        SeitenHilfen.Clear(FGitter.get(), FFLinien.get());
}

void TLayoutSeite::_Read(TReader* Reader)
{
    if (Reader->SubVersion() >= 28 && SeitenHilfen.Read)
        SeitenHilfen.Read(FGitter.get(), FFLinien.get(), Reader);
    TLayoutBasisSeite::_Read(Reader);
}

void TLayoutSeite::_Write(TWriter* Writer)
{
    if (SeitenHilfen.Write)
        SeitenHilfen.Write(FGitter.get(), FFLinien.get(), Writer);
    TLayoutBasisSeite::_Write(Writer);
}

void TLayoutSeite::DelFelder()
{
    if (FLayers)
        FLayers->DelFelder();
}

void TLayoutSeite::EmptyLayer()
{
    if (FLayers)
        FLayers->ActivateLayer(FLayers->Empty());
}

void TLayoutSeite::MoveFelderTo(TLayer* Layer)
{
    if (FLayers)
        FLayers->MoveFelderTo(Layer);
}

void TLayoutSeite::ReadLayer(TReader* Reader)
{
    FLayers->Read(Reader);
    FLayers->ReadAktLayer(Reader);
}

void TLayoutSeite::WriteLayer(TWriter* Writer)
{
    FLayers->Write(Writer);
    FLayers->WriteAktLayer(Writer);
}

// ---------------------------------------------------------------- page pool

TSeitenPool& SeitenPool()
{
    static TSeitenPool pool;
    return pool;
}

void TSeitenPool::AddSeite(TLayoutSeite* Seite)
{
    Seite->SetSeitenID(NextSeitenID());
    FSeiten.push_back(Seite);
}

int32_t TSeitenPool::NextSeitenID() const { return FSeiten.empty() ? 1 : FSeiten.back()->SeitenID() + 1; }

void TSeitenPool::DelSeite(TLayoutSeite* Seite) { std::erase(FSeiten, Seite); }

TLayoutSeite* TSeitenPool::FindSeite(int32_t SeitenID) const
{
    auto it = std::ranges::lower_bound(FSeiten, SeitenID, {}, [](const TLayoutSeite* s) { return s->SeitenID(); });
    return it != FSeiten.end() && (*it)->SeitenID() == SeitenID ? *it : nullptr;
}

// ---------------------------------------------------------------- zoom thread

// The worker renders with a copy of the program's state its paints read, taken as it starts, so it reads
// nothing the main thread changes; the clones it rendered go back to the main thread to be freed, since a
// field's destructor may reach lists of the program (the merge pictures). What else the worker may touch is
// listed in LAYERS.md. A clone whose paint fails leaves its field's image as it was. Both are kept under the
// thread's lock, beside its queue.
namespace {

std::shared_ptr<const TWorkerState> ZoomState;
// Clones the worker is done with, each before the region copy it painted with (the pair frees its second
// first).
std::vector<std::pair<std::shared_ptr<TLayoutBereich>, std::unique_ptr<TFeldBasis>>> ZoomDone;

// Frees the clones the worker is done with; on the main thread.
void FreeZoomDone(std::mutex& Lock)
{
    std::vector<std::pair<std::shared_ptr<TLayoutBereich>, std::unique_ptr<TFeldBasis>>> done;
    {
        std::lock_guard lock(Lock);
        done.swap(ZoomDone);
    }
}

} // namespace

TZoomThread& ZoomThread()
{
    static TZoomThread thread;
    return thread;
}

TZoomThread::TZoomThread() : FTimer(std::make_unique<TTimer>())
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1000);
    FTimer->SetOnTimer([this](TObject*) { TimerTick(); });
    FThread = std::thread([this] { Execute(); });
}

TZoomThread::~TZoomThread()
{
    Terminate();
    if (FThread.joinable())
        FThread.join();
    FreeZoomDone(FLock);
}

void TZoomThread::Queue(const std::vector<TFeldBasis*>& Felder, std::vector<int32_t>& Seen, TBereichKopien& Bereiche)
{
    TFelder* list = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    for (TFeldBasis* feld : Felder) {
        if (!feld->ShowBitmap() || std::ranges::find(Seen, feld->ID()) != Seen.end())
            continue;
        if (feld->FeldType() == ftGruppe) {
            // A group's clone has no members to render; its image is made again from them when needed.
            feld->TakeShowBitmap().reset();
            continue;
        }
        std::unique_ptr<TFeldBasis> kopie(list ? list->CloneFeld(feld) : nullptr);
        if (!kopie)
            continue;
        // The clone paints with copies of its region and of what else it reads that the main thread
        // changes in place, made now, on the main thread.
        std::shared_ptr<TLayoutBereich> bereich;
        if (const TLayoutBereich* original = feld->Bereich()) {
            auto it = std::ranges::find(Bereiche, original, &TBereichKopien::value_type::first);
            if (it == Bereiche.end())
                it = Bereiche.insert(Bereiche.end(), {original, std::shared_ptr<TLayoutBereich>(original->WorkerCopy())});
            bereich = it->second;
            kopie->SetBereich(bereich.get());
        }
        kopie->TakeWorkerCopies();
        Seen.push_back(feld->ID());
        FObjects.push_back({feld->ID(), feld->BildStand(), std::move(bereich), std::move(kopie)});
    }
}

void TZoomThread::ZoomChanged(float ScaleX, float ScaleY)
{
    FTimer->SetEnabled(false);
    FreeZoomDone(FLock);
    std::lock_guard lock(FLock);
    FObjects.clear();
    FErgebnisse.clear();
    ++FGeneration;
    FScaleX = ScaleX;
    FScaleY = ScaleY;
    FAnsicht = AnsichtFlags;
    std::vector<int32_t> seen;
    TBereichKopien bereiche;
    const auto queueSeite = [&](const TLayoutSeite* seite) {
        if (const TLayers* layers = seite->Layers())
            for (int32_t i = 0; i < layers->Count(); ++i)
                Queue(layers->GetLayer(i)->Felder(), seen, bereiche);
    };
    if (AktSeite)
        queueSeite(AktSeite);
    for (int32_t i = 0; i < SeitenPool().Count(); ++i)
        if (SeitenPool().GetSeite(i) != AktSeite)
            queueSeite(SeitenPool().GetSeite(i));
    FTimer->SetEnabled(true);
}

void TZoomThread::TimerTick()
{
    FTimer->SetEnabled(false);
    // What the clones' paints read of the program's state, as it is now.
    std::shared_ptr<const TWorkerState> state = TakeWorkerStateHook ? TakeWorkerStateHook() : nullptr;
    std::lock_guard lock(FLock);
    ZoomState.swap(state);
    if (!FObjects.empty()) {
        FResumed = true;
        FBusy = true;
        FWake.notify_one();
    }
}

bool TZoomThread::TimerRunning() const { return FTimer->Enabled(); }

void TZoomThread::Clear()
{
    FTimer->SetEnabled(false);
    FreeZoomDone(FLock);
    std::lock_guard lock(FLock);
    FObjects.clear();
    FErgebnisse.clear();
    ++FGeneration;
}

void TZoomThread::Terminate()
{
    FTimer->SetEnabled(false);
    std::lock_guard lock(FLock);
    FTerminated = true;
    FObjects.clear();
    FWake.notify_one();
}

int32_t TZoomThread::QueueCount()
{
    std::lock_guard lock(FLock);
    return static_cast<int32_t>(FObjects.size());
}

void TZoomThread::WaitIdle()
{
    std::unique_lock lock(FLock);
    FIdle.wait(lock, [this] { return !FBusy || FTerminated; });
}

void TZoomThread::Execute()
{
    std::unique_lock lock(FLock);
    for (;;) {
        FWake.wait(lock, [this] { return FResumed || FTerminated; });
        if (FTerminated)
            break;
        bool etwas = false;
        while (!FObjects.empty() && !FTerminated) {
            TAuftrag auftrag = std::move(FObjects.front());
            FObjects.pop_front();
            const uint64_t generation = FGeneration;
            const float sx = FScaleX, sy = FScaleY;
            const std::shared_ptr<const TWorkerState> state = ZoomState;
            // The view flags are the thread's own: this thread's are the round's.
            AnsichtFlags = FAnsicht;
            lock.unlock();
            // The clone is the worker's own, and what its paint reads of the program is the copy: nothing
            // the main thread touches is read or written.
            std::optional<TErgebnis> ergebnis;
            if (state)
                state->Enter();
            try {
                auftrag.Kopie->CreateBitmap(sx, sy);
                ergebnis = TErgebnis{auftrag.ID, auftrag.Stand, auftrag.Kopie->TakeShowBitmap(),
                                     auftrag.Kopie->BmpRect(), auftrag.Kopie->Preview()};
            } catch (...) {
                // The field keeps the image it has; the main thread's own paint shows why.
            }
            if (state)
                state->Leave();
            lock.lock();
            ZoomDone.emplace_back(std::move(auftrag.Bereich), std::move(auftrag.Kopie));
            if (ergebnis && generation == FGeneration) {
                FErgebnisse.push_back(std::move(*ergebnis));
                etwas = true;
            }
        }
        FResumed = false;
        FBusy = false;
        FIdle.notify_all();
        if (etwas && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { InstallResults(); }, Qt::QueuedConnection);
    }
    FBusy = false;
    FIdle.notify_all();
}

void TZoomThread::InstallResults()
{
    FreeZoomDone(FLock);
    std::vector<TErgebnis> ergebnisse;
    {
        std::lock_guard lock(FLock);
        ergebnisse.swap(FErgebnisse);
    }
    TFelder* list = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    TPreview* zuletzt = nullptr;
    bool installiert = false;
    for (TErgebnis& e : ergebnisse) {
        TFeldBasis* feld = list ? list->Find(e.ID) : nullptr;
        // The image shows the field as it was queued: one changed, repainted or freed since, or another field
        // under a deleted one's ID, keeps what it has.
        if (!feld || feld->BildStand() != e.Stand)
            continue;
        feld->InstallShowBitmap(std::move(e.Bitmap), e.BmpRect);
        zuletzt = e.Preview;
        installiert = true;
    }
    if (installiert && ZoomRepaintHook)
        ZoomRepaintHook(zuletzt);
}
