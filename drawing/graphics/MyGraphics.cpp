#include "drawing/graphics/MyGraphics.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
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
// wait on that one.
class TBandPainters {
public:
    static TBandPainters& Instance()
    {
        // Never destroyed: the threads wait for work until the program ends.
        static auto* painters = new TBandPainters;
        return *painters;
    }
    // Runs each of Jobs on a thread of its own and Here on this one, and returns when all have run.
    void Run(const std::vector<std::function<void()>>& Jobs, const std::function<void()>& Here)
    {
        TBatch batch;
        batch.Left = Jobs.size();
        {
            std::lock_guard<std::mutex> lock(FLock);
            for (const std::function<void()>& job : Jobs)
                FQueue.push_back({&job, &batch});
            while (FThreads < FQueue.size() + FBusy) {
                std::thread([this] { Work(); }).detach();
                ++FThreads;
            }
        }
        FWork.notify_all();
        Here();
        std::unique_lock<std::mutex> lock(FLock);
        FDone.wait(lock, [&batch] { return batch.Left == 0; });
    }

private:
    struct TBatch {
        size_t Left = 0;
    };
    struct TJob {
        const std::function<void()>* Job;
        TBatch* Batch;
    };
    void Work()
    {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FWork.wait(lock, [this] { return !FQueue.empty(); });
            const TJob job = FQueue.front();
            FQueue.pop_front();
            ++FBusy;
            lock.unlock();
            (*job.Job)();
            lock.lock();
            --FBusy;
            if (--job.Batch->Left == 0)
                FDone.notify_all();
        }
    }
    std::mutex FLock;
    std::condition_variable FWork, FDone;
    std::deque<TJob> FQueue;
    size_t FThreads = 0, FBusy = 0;
};

std::atomic<int> RowBandThreads{0};

} // namespace

void TMyGraphics::SetRowBandThreads(int Count) { RowBandThreads.store(std::max(Count, 0), std::memory_order_relaxed); }

bool TMyGraphics::PaintRowBands(int MinRows, const std::function<void(TMyGraphics*)>& Paint)
{
    const int chosen = RowBandThreads.load(std::memory_order_relaxed);
    const int processors = chosen > 0 ? chosen : std::min(QThread::idealThreadCount(), 16);
    const std::vector<QRectF> bands = processors > 1 ? RowBands(processors, MinRows) : std::vector<QRectF>();
    QImage* image = SharedRasterImage();
    if (bands.size() < 2 || !image)
        return false;
    // The pixels as the painter paints them: the other bands' painters work on views of the same
    // memory, each made here with this graphics' state before any band is painted.
    uchar* bits = image->bits();
    const QPainter* own = PaintTarget();
    struct TBand {
        QImage View;
        QPainter Painter;
        std::unique_ptr<TMyGraphics> Graphics;
    };
    std::vector<std::unique_ptr<TBand>> others;
    for (size_t k = 1; k < bands.size(); ++k) {
        auto band = std::make_unique<TBand>();
        band->View = QImage(bits, image->width(), image->height(), image->bytesPerLine(), image->format());
        band->View.setDotsPerMeterX(image->dotsPerMeterX());
        band->View.setDotsPerMeterY(image->dotsPerMeterY());
        if (!band->Painter.begin(&band->View))
            return false;
        band->Painter.setOpacity(own->opacity());
        band->Painter.setCompositionMode(own->compositionMode());
        band->Graphics = std::make_unique<TMyGraphics>(&band->Painter, false, false);
        band->Graphics->TakeState(*this);
        band->Graphics->FFaktor = FFaktor;
        band->Graphics->IntersectDeviceClip(bands[k]);
        others.push_back(std::move(band));
    }
    std::vector<std::exception_ptr> errors(bands.size());
    std::vector<std::function<void()>> jobs;
    for (size_t k = 1; k < bands.size(); ++k)
        jobs.emplace_back([&, k] {
            try {
                Paint(others[k - 1]->Graphics.get());
            } catch (...) {
                errors[k] = std::current_exception();
            }
        });
    // This thread paints the first band while the others paint theirs.
    TBandPainters::Instance().Run(jobs, [&] {
        try {
            TGraphicsStateGuard guard(this);
            IntersectDeviceClip(bands[0]);
            Paint(this);
        } catch (...) {
            errors[0] = std::current_exception();
        }
    });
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
