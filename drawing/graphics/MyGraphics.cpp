#include "drawing/graphics/MyGraphics.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/RowBandCount.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

constexpr double RadToDeg = 57.29577951308232;

// 25.4 / resolution in double precision, kept as Single; a resolution of 0 counts as 96.
float FaktorFor(int32_t Dpi) { return float(25.4 / double(Dpi > 0 ? Dpi : 96)); }

// A pixel count for a size in double precision, rounded up; sizes that no bitmap can have are
// left to the bitmap to refuse (negative stays negative, huge stays huge) without overflowing.
int32_t CeilPixels(double V)
{
    if (!std::isfinite(V))
        return 0;
    V = std::ceil(V);
    return int32_t(std::clamp(V, -2147483647.0, 2147483647.0));
}

// A context over the painter of the printer's canvas whose device units are the canvas's logical
// units, so the canvas's mapping (a tenth of a millimetre, say) applies to the GDI+ drawing too.
std::unique_ptr<TDeviceContext> PrinterView(TPrinter* Printer)
{
    if (!Printer)
        throw EPrinter(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    HDC Canvas = Printer->EnsureCanvas()->Handle();
    Printer->HandleDC();
    std::unique_ptr<TDeviceContext> View;
    if (QPainter* P = Canvas->Painter()) {
        P->setTransform(Canvas->PainterTransform());
        View = std::make_unique<TDeviceContext>(P);
    } else {
        View = std::make_unique<TDeviceContext>();
    }
    TDeviceCaps Caps = Canvas->Caps();
    const QRectF Logical =
        Canvas->DeviceToLogical().mapRect(QRectF(0, 0, Canvas->Caps().HorzRes, Canvas->Caps().VertRes));
    Caps.HorzRes = int(std::ceil(Logical.width()));
    Caps.VertRes = int(std::ceil(Logical.height()));
    View->SetCaps(Caps);
    return View;
}

} // namespace

// ---------------------------------------------------------------- construction

int32_t TMyGraphics::ScreenPixelsPerInch()
{
    if (qGuiApp)
        if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
            const long Dpi = std::lround(Screen->logicalDotsPerInchX());
            if (Dpi > 0)
                return int32_t(Dpi);
        }
    return 96;
}

void TMyGraphics::SetupCanvas(bool DoClear, bool InPixel)
{
    FFaktor = FaktorFor(ScreenPixelsPerInch());
    if (InPixel) {
        SetPageUnit(UnitPixel);
    } else {
        SetPageUnit(UnitMillimeter);
        SetPageScale(FFaktor);
    }
    SetTextRenderingHint(TextRenderingHintAntiAlias);
    SetSmoothingMode(SmoothingModeAntiAlias);
    if (DoClear)
        Clear(0xFFFFFFFF);
}

TMyGraphics::TMyGraphics(QPaintDevice* Canvas, bool DoClear, bool InPixel) : TGPGraphics(Canvas)
{
    SetupCanvas(DoClear, InPixel);
}

TMyGraphics::TMyGraphics(QPainter* Canvas, bool DoClear, bool InPixel) : TGPGraphics(Canvas)
{
    SetupCanvas(DoClear, InPixel);
}

TMyGraphics::TMyGraphics(HDC Canvas, bool DoClear, bool InPixel) : TGPGraphics(Canvas)
{
    SetupCanvas(DoClear, InPixel);
}

TMyGraphics::TMyGraphics(TPrinter* Printer, bool DoClear) : TMyGraphics(PrinterView(Printer), Printer, DoClear) {}

TMyGraphics::TMyGraphics(std::unique_ptr<TDeviceContext> View, TPrinter* Printer, bool DoClear)
    : TGPGraphics(View.get()), FPrinterView(std::move(View))
{
    FFaktor = FaktorFor(Printer->FLogPixelsX);
    SetPageUnit(UnitMillimeter);
    SetPageScale(FFaktor);
    SetTextRenderingHint(TextRenderingHintAntiAlias);
    SetSmoothingMode(SmoothingModeAntiAlias);
    if (DoClear)
        Clear(0xFFFFFFFF);
}

TMyGraphics::TMyGraphics(TGPImage* Image) : TGPGraphics(Image)
{
    FFaktor = FaktorFor(ScreenPixelsPerInch());
    SetPageUnit(UnitPixel);
}

TMyGraphics::~TMyGraphics() = default;

namespace {

// The threads that paint bands of a picture beside the one that asks, made as they are first needed
// and kept for the next paint (their fonts and caches with them), never given other work that might
// wait on that one. At most MaxThreads for the whole program, however many paint at once: what finds
// no thread free is run by the thread that asked.
class TBandPainters {
public:
    static constexpr size_t MaxThreads = 16;

    static TBandPainters& Instance()
    {
        // Never destroyed: the threads wait for work until the program ends.
        static auto* painters = new TBandPainters;
        return *painters;
    }
    // Whether this thread is running a job of a batch (whose own bands would wait on themselves).
    static bool InJob() { return Running; }

    // Runs every job of Jobs, each once, on the pool's threads and this one, and returns when all have
    // run. The jobs must not throw. Jobs live in the caller's frame: none stays queued past the return,
    // and none is queued at all where queueing fails.
    void Run(const std::vector<std::function<void()>>& Jobs)
    {
        if (Jobs.empty())
            return;
        TBatch batch;
        {
            std::lock_guard<std::mutex> lock(FLock);
            // Threads first: one that cannot be made leaves its share to this thread.
            const size_t wanted = std::min(MaxThreads, FBusy + FQueue.size() + Jobs.size() - 1);
            try {
                while (FThreads < wanted) {
                    std::thread([this] { Work(); }).detach();
                    ++FThreads;
                }
            } catch (const std::system_error&) {
                // The threads there are and this one paint.
            }
            const size_t before = FQueue.size();
            try {
                for (size_t k = 1; k < Jobs.size(); ++k)
                    FQueue.push_back({&Jobs[k], &batch});
            } catch (...) {
                // Nobody has seen them: the lock is still held.
                FQueue.resize(before);
                throw;
            }
            batch.Left = Jobs.size() - 1;
        }
        FWork.notify_all();
        Finish(Jobs[0], batch);
    }

private:
    struct TBatch {
        size_t Left = 0;
    };
    struct TJob {
        const std::function<void()>* Job;
        TBatch* Batch;
    };
    static void RunJob(const std::function<void()>& Job) noexcept
    {
        Running = true;
        Job();
        Running = false;
    }
    // Runs the first job, then those of the batch no thread has taken, then waits for the rest. Nothing
    // here throws: the batch and its jobs stay until the last has run.
    void Finish(const std::function<void()>& First, TBatch& Batch) noexcept
    {
        RunJob(First);
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            const auto own =
                std::find_if(FQueue.begin(), FQueue.end(), [&](const TJob& J) { return J.Batch == &Batch; });
            if (own == FQueue.end())
                break;
            const TJob job = *own;
            FQueue.erase(own);
            lock.unlock();
            RunJob(*job.Job);
            lock.lock();
            --Batch.Left;
        }
        FDone.wait(lock, [&Batch] { return Batch.Left == 0; });
    }
    void Work() noexcept
    {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FWork.wait(lock, [this] { return !FQueue.empty(); });
            const TJob job = FQueue.front();
            FQueue.pop_front();
            ++FBusy;
            lock.unlock();
            RunJob(*job.Job);
            lock.lock();
            --FBusy;
            if (--job.Batch->Left == 0)
                FDone.notify_all();
        }
    }
    static thread_local bool Running;
    std::mutex FLock;
    std::condition_variable FWork, FDone;
    std::deque<TJob> FQueue;
    size_t FThreads = 0, FBusy = 0;
};

thread_local bool TBandPainters::Running = false;

std::atomic<int> RowBandThreads{0};
std::atomic<uint64_t> RowBandCalls{0}, RowBandsPainted{0}, RowBandPainters{0};

} // namespace

void TMyGraphics::SetRowBandThreads(int Count)
{
    RowBandThreads.store(std::max(Count, NoRowBands), std::memory_order_relaxed);
}

TRowBandCount RowBandCount()
{
    return {RowBandCalls.load(), RowBandsPainted.load(), RowBandPainters.load()};
}

bool TMyGraphics::PaintRowBands(int Rows, const std::function<void(TMyGraphics*)>& Paint)
{
    // Rows stay rows only under a transform that neither turns nor slants. The pixels are written
    // through views of the picture's memory, which must be its own: a picture that shares its pixels
    // with a copy would give the painter new ones at the first write.
    QImage* image = SharedRasterImage();
    const int chosen = RowBandThreads.load(std::memory_order_relaxed);
    if (chosen == NoRowBands || !image || !image->isDetached() || WorldToDevice().type() > QTransform::TxScale ||
        TBandPainters::InJob())
        return false;
    const std::vector<QRectF> bands = RowBands(Rows);
    if (bands.empty())
        return false;
    const size_t threads = std::clamp<size_t>(
        size_t(chosen > 0 ? chosen : std::min(QThread::idealThreadCount(), int(TBandPainters::MaxThreads))), 1,
        bands.size());
    uchar* bits = image->bits();
    const QPainter* own = PaintTarget();
    const qreal opacity = own->opacity();
    const QPainter::CompositionMode mode = own->compositionMode();
    // Each thread takes the next band not yet taken and paints it on a painter of its own over the same
    // pixels, with this graphics' state and the band as its clip.
    std::vector<std::exception_ptr> errors(threads);
    // The thread each job ran on, where it painted a band.
    std::vector<std::thread::id> painters(threads);
    std::vector<std::function<void()>> jobs;
    const auto paintBand = [&](size_t B, size_t K) {
        QImage view(bits, image->width(), image->height(), image->bytesPerLine(), image->format());
        view.setDotsPerMeterX(image->dotsPerMeterX());
        view.setDotsPerMeterY(image->dotsPerMeterY());
        QPainter painter;
        if (!painter.begin(&view))
            throw std::runtime_error("Ein Streifen der Tabelle kann nicht gezeichnet werden.");
        painter.setOpacity(opacity);
        painter.setCompositionMode(mode);
        TMyGraphics band(&painter, false, false);
        band.TakeState(*this);
        band.FFaktor = FFaktor;
        band.IntersectDeviceClip(bands[B]);
        Paint(&band);
        painters[K] = std::this_thread::get_id();
    };
    // The first band is painted on this thread before any other starts: what a paint meets first (a face's
    // raw fonts and glyphs, made once and shared) is made by one thread, not by several at once, which now
    // and then drew wrong pixels into a face's first glyphs.
    paintBand(0, 0);
    std::atomic<size_t> next{1};
    jobs.reserve(threads);
    for (size_t k = 0; k < threads; ++k)
        jobs.emplace_back([&, k]() noexcept {
            try {
                for (size_t b = next++; b < bands.size(); b = next++)
                    paintBand(b, k);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        });
    TBandPainters::Instance().Run(jobs);
    std::sort(painters.begin(), painters.end());
    const auto last = std::unique(painters.begin(), painters.end());
    RowBandCalls.fetch_add(1);
    RowBandsPainted.fetch_add(bands.size());
    RowBandPainters.fetch_add(
        uint64_t(last - painters.begin()) - uint64_t(std::binary_search(painters.begin(), last, std::thread::id())));
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
    return true;
}

// ---------------------------------------------------------------- bitmaps and transforms

TGPBitmap* TMyGraphics::CreateBitmap(float Width, float Height)
{
    int32_t W, H;
    if (GetPageUnit() == UnitPixel) {
        W = CeilPixels(Width);
        H = CeilPixels(Height);
    } else {
        W = CeilPixels(double(Width) / 254.0 * double(GetDpiX()));
        H = CeilPixels(double(Height) / 254.0 * double(GetDpiY()));
    }
    return new TGPBitmap(W, H, PixelFormat32bppARGB);
}

void TMyGraphics::RotateDeg(const TGPPointF& Center, float Angle)
{
    if (Angle == 0)
        return;
    TranslateTransform(Center.X, Center.Y, MatrixOrderPrepend);
    RotateTransform(Angle, MatrixOrderPrepend);
    TranslateTransform(-Center.X, -Center.Y, MatrixOrderPrepend);
}

void TMyGraphics::RotateRad(const TGPPointF& Center, double Angle)
{
    if (Angle != 0)
        RotateDeg(Center, float(Angle * RadToDeg));
}

void TMyGraphics::NoRotation()
{
    TGPMatrix M;
    GetTransform(&M);
    float E[6] = {1, 0, 0, 1, 0, 0};
    M.GetElements(E);
    // Rounding can put the cosine a hair outside [-1, 1]; the angle must not become NaN.
    const double A = std::acos(std::clamp(double(E[0]), -1.0, 1.0)) * RadToDeg;
    if (A != 0)
        RotateTransform(float(E[1] < 0 ? A : -A), MatrixOrderPrepend);
}

void TMyGraphics::MultiplyMatrix(const TGPMatrix* Matrix, MatrixOrder Order)
{
    TGPMatrix M;
    GetTransform(&M);
    M.Multiply(Matrix, Order);
    SetTransform(&M);
}

TRect TMyGraphics::GetRegionRect(const TGPRegion* Region)
{
    TGPRect R;
    if (Region)
        Region->GetBounds(&R, this);
    return GPRectToRect(R);
}
