#include "fills/PatternBasic.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "fills/PatternFills.h"
#include "fills/PremultipliedLayer.h"
#include "fills/PrintedPattern.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Streams.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace {
TPatternBasic NoPatternInstance(ptNone, false);
}

TPatternBasic* TPatternBasic::NoPattern = &NoPatternInstance;

void FreePattern(TPatternBasic* Pattern)
{
    if (Pattern != TPatternBasic::NoPattern)
        delete Pattern;
}

void TPatternBasic::ReadSettings(TReader* Reader) { FCanPatternFill = Reader->ReadBoolean(); }

void TPatternBasic::Write(TWriter* Writer) const
{
    Writer->WriteInteger(static_cast<int32_t>(FPatternType));
    if (FPatternType != ptNone)
        Writer->WriteBoolean(FCanPatternFill);
}

namespace {
// Qt's raster engine hands every fill of more than about a hundred spans to the global thread pool,
// in pieces, unless the painting thread is one of the pool's own. Where the process has a single core
// that hand-off is pure cost (a quarter of a pattern of many elements), so there Paint runs in a pool
// thread, whose fills stay in it, while the caller waits. With more cores, from a pool thread, and
// when no pool thread is free, Paint runs where it is called.
void PaintWithoutFillHandOff(const std::function<void()>& Paint)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (QThread::idealThreadCount() > 1 || !pool || pool->contains(QThread::currentThread())) {
        Paint();
        return;
    }
    std::exception_ptr failure;
    QSemaphore done;
    const auto task = [&] {
        try {
            Paint();
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    };
    // The pool thread of the paint before may still be on its way out of that task (its waiter went on
    // at the release): on one core it gets there once this thread gives way.
    bool started = pool->tryStart(task);
    for (int attempt = 0; !started && attempt < 3; ++attempt) {
        QThread::yieldCurrentThread();
        started = pool->tryStart(task);
    }
    if (!started) {
        Paint();
        return;
    }
    done.acquire();
    if (failure)
        std::rethrow_exception(failure);
}
} // namespace

namespace {
// The kinds a printer takes as one picture (at most 300 dpi), shared by the labels that show them alike
// (PrintedPattern.h): many elements with fills of their own, each a figure, shading or picture of its own
// in the file, whose drawing follows from their record and the area alone. A sheet of 24 labels of the
// fill dialog's circles printed in 9.4 s as figures and 0.15 s as one picture; stars and rays print as
// fast as figures, in a smaller file, and stay figures.
bool PrintsAsPicture(TPatternType Type)
{
    switch (Type) {
    case ptFlower:
    case ptCircles:
    case ptStripes:
    case ptKonfetti:
    case ptShapes:
    case ptRauten: return true;
    default: return false;
    }
}

// The records of Pattern and ElementFill: what fixes a printed picture besides its area.
QByteArray PictureSettings(const TPatternBasic* Pattern, const TFillBasic* ElementFill)
{
    TMemoryStream stream;
    {
        TWriter writer(&stream, 256);
        Pattern->Write(&writer);
        writer.WriteBoolean(ElementFill != nullptr);
        if (ElementFill)
            ElementFill->Write(&writer);
    }
    return stream.ToBytes();
}
} // namespace

void TPatternBasic::Paint(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill)
{
    if (this == NoPattern)
        return;
    std::lock_guard lock(FPaintLock);
    TakePaintState();
    const auto paint = [&](TMyGraphics* Target) {
        if (ElementFill || PaintsInOnePass()) {
            // One fill through all outlines, or one picture, blends each pixel about once: a layer would
            // only add a pass.
            PaintWithoutFillHandOff([&] {
                if (ElementFill)
                    Draw(Target, OutRect, ElementFill);
                else
                    Draw(Target, OutRect);
            });
            return;
        }
        const TPremultipliedLayer layer(Target, OutRect);
        PaintWithoutFillHandOff([&] { Draw(layer.Graphics(), OutRect); });
    };
    if (PrintsAsPicture(FPatternType) &&
        PrintPatternPicture(Graphics, OutRect, PictureSettings(this, ElementFill), paint))
        return;
    paint(Graphics);
}

// ---------------------------------------------------------------- repeated elements

void TPatternRepeat::CopySettings(const TPatternBasic* Source)
{
    TPatternBasic::CopySettings(Source);
    if (const auto* source = dynamic_cast<const TPatternRepeat*>(Source)) {
        FOffsetX = source->FOffsetX;
        FOffsetY = source->FOffsetY;
        FDeltaX = source->FDeltaX;
        FDeltaY = source->FDeltaY;
        FStagger = source->FStagger;
    }
}

void TPatternRepeat::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    FOffsetX = float(Reader->ReadFloat());
    FOffsetY = float(Reader->ReadFloat());
    FDeltaX = float(Reader->ReadFloat());
    FDeltaY = float(Reader->ReadFloat());
    FStagger = Reader->ReadBoolean();
}

void TPatternRepeat::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteFloat(FOffsetX);
    Writer->WriteFloat(FOffsetY);
    Writer->WriteFloat(FDeltaX);
    Writer->WriteFloat(FDeltaY);
    Writer->WriteBoolean(FStagger);
}

namespace {
// Device pixels of OutRect on Graphics; NaN when they cannot be told.
double PatternPixels(const TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    return std::abs(Graphics->WorldToDevice().determinant()) * double(OutRect.Width) * double(OutRect.Height);
}
} // namespace

double TPatternRepeat::ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool /*Plain*/, double Count)
{
    // Only the pixels: a grid of elements too small to see is bounded by their parts (CountLimit).
    const double parts = std::clamp(ElementParts(), 1, MaxElementParts);
    return PlainPixelCost * DevicePartSize(Graphics, ElementBounds(), PaintPixels).Pixels * parts * Count;
}

int32_t TPatternRepeat::CountLimit(const TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    const double parts = std::clamp(ElementParts(), 1, MaxElementParts);
    const double whole = std::max(1.0, std::floor(double(MaxPatternElements) / parts));
    if (!Graphics)
        return int32_t(whole);
    const double pixels = PatternPixels(Graphics, OutRect);
    if (!std::isfinite(pixels))
        return int32_t(whole);
    // Up to 64 elements however small the area, as long as they have few parts.
    const double least = std::clamp(std::floor(LeastParts / parts), 1.0, 64.0);
    // The parts, not the centres, count against the pixels: a star of a thousand rhombs costs as much
    // as a thousand elements.
    return int32_t(std::min(whole, ElementsPerPixel * std::abs(pixels) / parts + least));
}

int32_t TPatternRepeat::PaintLimit(const TMyGraphics* Graphics, const TGPRectF& OutRect, bool OwnFills)
{
    const int32_t limit = CountLimit(Graphics, OutRect);
    return OwnFills ? std::min(limit, PlanPaint(Graphics, OutRect).Elements) : limit;
}

TPatternRepeat::TPaintPlan TPatternRepeat::PlanPaint(const TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TPaintPlan plan;
    plan.Elements = CountLimit(Graphics, OutRect);
    const double pixels = Graphics ? PatternPixels(Graphics, OutRect) : NAN;
    if (!std::isfinite(pixels))
        return plan;
    const double budget = PaintBudget(Graphics, pixels);
    const int32_t count = std::max(1, WalkGrid(OutRect, [](const TGPPointF&) {}, plan.Elements));
    if (ElementCost(Graphics, pixels, false, count) <= budget)
        return plan;
    plan.Plain = true;
    const double plain = ElementCost(Graphics, pixels, true, 1);
    // Leaving elements out changes the pattern itself. For elements of no more parts than the dialogs
    // make, only where the estimate is well above the budget: for a grid of many small elements it runs
    // high, and a page of the dialog's small stars must keep its last rows.
    const double cutAt = (ElementParts() > DialogParts ? 1.0 : CutSlack) * budget;
    if (!(plain > 0) || ElementCost(Graphics, pixels, true, count) <= cutAt)
        return plan;
    if (plain <= cutAt) {
        // The most elements the budget holds.
        int32_t low = 1, high = count;
        while (high - low > 1) {
            const int32_t mid = low + (high - low) / 2;
            (ElementCost(Graphics, pixels, true, mid) <= cutAt ? low : high) = mid;
        }
        plan.Elements = std::min(plan.Elements, low);
        return plan;
    }
    // One element alone costs more than the paint may spend, even plainly: a flower of a thousand
    // petals as large as the page.
    const int32_t parts = std::clamp(ElementParts(), 1, MaxElementParts);
    plan.Elements = 1;
    plan.Parts = std::clamp(int32_t(std::floor(parts * budget / plain)), 1, parts);
    return plan;
}

TGPRectF TPatternRepeat::ElementClip(const TMyGraphics* Graphics, const TGPPointF& Center)
{
    // Two device pixels beyond the bounds.
    const double scale = std::sqrt(std::abs(Graphics->WorldToDevice().determinant()));
    const float margin = scale > 1e-9 && std::isfinite(scale) ? float(2 / scale) : 0;
    const TGPRectF b = ElementBounds();
    const float w = std::abs(b.Width) / 2 + margin;
    const float h = std::abs(b.Height) / 2 + margin;
    return TGPRectF{Center.X - w, Center.Y - h, 2 * w, 2 * h};
}

int32_t TPatternRepeat::WalkGrid(const TGPRectF& OutRect, const std::function<void(const TGPPointF&)>& Visit,
                                 int32_t Limit)
{
    const TGPRectF b = ElementBounds();
    const float stepX = FDeltaX + b.Width;
    const float stepY = FDeltaY + b.Height;
    // Also refuses NaN and infinite steps, offsets and areas.
    const bool usable = stepX > 0 && stepY > 0 && std::isfinite(stepX) && std::isfinite(stepY) &&
        std::isfinite(FOffsetX) && std::isfinite(FOffsetY) && std::isfinite(OutRect.X) && std::isfinite(OutRect.Y) &&
        std::isfinite(OutRect.Width) && std::isfinite(OutRect.Height);
    if (!usable)
        return 0;
    const float x0 = OutRect.X + b.Width / 2;
    const float y0 = OutRect.Y + b.Height / 2;
    const float xEnd = OutRect.X + OutRect.Width + stepX;
    const float yEnd = OutRect.Y + OutRect.Height + stepY;
    const float rowStep = FStagger ? 2 * stepX : stepX;
    const int32_t limit = std::min(Limit, MaxPatternElements / std::clamp(ElementParts(), 1, MaxElementParts));
    int32_t count = 0;
    bool shifted = false;
    for (float y = y0 + FOffsetY; y < yEnd; y += stepY) {
        const float xStart = (shifted ? x0 - stepX : x0) + FOffsetX;
        if (FStagger)
            shifted = !shifted;
        for (float x = xStart; x < xEnd; x += rowStep) {
            if (count >= limit)
                return count;
            Visit(TGPPointF{x, y});
            ++count;
            // A step too small to move a coordinate this large would never end the row.
            if (x + rowStep == x)
                break;
        }
        if (y + stepY == y || count >= limit)
            break;
    }
    return count;
}

void TPatternRepeat::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TGPGraphicsPath path(FillModeAlternate);
    FPlan = PlanPaint(Graphics, OutRect);
    const TPaintEnd done([this] { FPlan = TPaintPlan{}; });
    const int32_t drawn =
        WalkGrid(OutRect, [&](const TGPPointF& Center) { DrawElement(Graphics, &path, Center); }, FPlan.Elements);
    // What the elements drawn cost comes off the field's budget.
    const double pixels = Graphics ? PatternPixels(Graphics, OutRect) : NAN;
    if (drawn > 0 && std::isfinite(pixels)) {
        const double parts = std::clamp(ElementParts(), 1, MaxElementParts);
        SpendPaintBudget(ElementCost(Graphics, pixels, FPlan.Plain, drawn) * std::min(1.0, FPlan.Parts / parts));
    }
}

void TPatternRepeat::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill)
{
    TGPGraphicsPath path(FillModeAlternate);
    if (WalkGrid(
            OutRect, [&](const TGPPointF& Center) { AddElementPath(Center, &path); }, CountLimit(Graphics, OutRect)) ==
        0)
        return;
    ElementFill->FillOutlines(Graphics, OutRect, &path);
}

// ---------------------------------------------------------------- star outlines

namespace {
constexpr double DegToRad = std::numbers::pi / 180.0;

// The point at Angle degrees (counter-clockwise on the page, 90 straight up) and distance Radius.
TGPPointF StarPoint(const TGPPointF& Center, double Angle, double Radius)
{
    return TGPPointF{float(Center.X + Radius * std::cos(Angle * DegToRad)),
                     float(Center.Y - Radius * std::sin(Angle * DegToRad))};
}

// Star points refused: none, or more than a path of reasonable size holds.
bool UsableStar(int32_t Spitzen, float Groesse)
{
    return Spitzen >= 1 && Spitzen <= MaxStarPoints && std::isfinite(Groesse);
}

// Spitzen Béziers from tip to tip with both control points on the inner circle.
void AddConcaveFigure(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, double R, double Inner,
                      double Start)
{
    const double h = 360.0 / Spitzen / 2;
    double a = Start;
    TGPPointF p = StarPoint(Center, a, R);
    Path->StartFigure();
    for (int32_t i = 0; i < Spitzen; ++i) {
        a += h;
        const TGPPointF c = StarPoint(Center, a, Inner);
        a += h;
        const TGPPointF q = StarPoint(Center, a, R);
        Path->AddBezier(p, c, c, q);
        p = q;
    }
    Path->CloseFigure();
}
} // namespace

void AddConcaveStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, float Groesse, float Drehung,
                        float Schaerfe)
{
    if (!UsableStar(Spitzen, Groesse))
        return;
    const double r = Groesse / 2.0;
    AddConcaveFigure(Center, Path, Spitzen, r, r * (100.0 - Schaerfe) / 100.0, Drehung + 90.0);
}

void AddRoundedStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, float Groesse, float Drehung,
                        float Schaerfe, float Abrundung)
{
    if (!UsableStar(Spitzen, Groesse))
        return;
    const double r = Groesse / 2.0;
    const double inner = r * (100.0 - Schaerfe) / 100.0;
    const double h = 360.0 / Spitzen / 2;
    const double l = r * Abrundung;
    auto handle = [l](const TGPPointF& T, double Direction) {
        return TGPPointF{float(T.X + l * std::cos(Direction * DegToRad)),
                         float(T.Y + l * std::sin(Direction * DegToRad))};
    };
    double a = Drehung + 90.0;
    TGPPointF p = StarPoint(Center, a, r);
    Path->StartFigure();
    for (int32_t i = 0; i < Spitzen; ++i) {
        const TGPPointF h1 = handle(p, 270.0 - a);
        a += h;
        const TGPPointF v = StarPoint(Center, a, inner);
        Path->AddBezier(p, h1, handle(v, 90.0 - a), v);
        const TGPPointF h3 = handle(v, 270.0 - a);
        a += h;
        p = StarPoint(Center, a, r);
        Path->AddBezier(v, h3, handle(p, 90.0 - a), p);
    }
    Path->CloseFigure();
}

void AddXmasStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int32_t Spitzen, float Groesse, float Drehung,
                     float Schaerfe)
{
    if (!UsableStar(Spitzen, Groesse))
        return;
    const double r = Groesse / 2.0;
    const double r1 = r * (100.0 - Schaerfe) / 100.0;
    const double r2 = (r - r1) * 0.5 + r1;
    const double h = 360.0 / Spitzen / 2;
    TGPGraphicsPath first(FillModeAlternate);
    TGPGraphicsPath second(FillModeAlternate);
    AddConcaveFigure(Center, &first, Spitzen, r, r1, Drehung + 90.0);
    AddConcaveFigure(Center, &second, Spitzen, r2, r2 * (100.0 - Schaerfe) / 100.0, Drehung + h + 90.0);
    second.AddPath(&first, false);
    second.Outline(nullptr, 0.25f);
    Path->AddPath(&second, false);
}

// ---------------------------------------------------------------- thread pixels

void PlotThreadPixel(int32_t X, int32_t Y, const TThreadPixelData* Data)
{
    if (!Data || !Data->Bitmap)
        return;
    const int32_t width = int32_t(Data->Bitmap->GetWidth());
    const int32_t height = int32_t(Data->Bitmap->GetHeight());
    auto wrap = [](int32_t V, int32_t Size) { return V < 0 ? V + Size : V >= Size ? V - Size : V; };
    X = wrap(X, width);
    Y = wrap(Y, height);
    if (X < 0 || X >= width || Y < 0 || Y >= height)
        return;
    const ARGB alpha = ARGB((Data->Random ? Data->Random->Next(127) : PatternRandom(127)) + 128);
    Data->Bitmap->SetPixel(X, Y, (alpha << 24) | (Data->Color & 0x00FFFFFF));
}
