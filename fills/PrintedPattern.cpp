#include "fills/PrintedPattern.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PremultipliedLayer.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/styles/RandomColorCount.h"
#include "platform/gdiplus/Matrix.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <utility>

namespace {

// Pictures kept for the next labels: up to this many bytes, the most recent first. A sheet shows a
// few patterns at most; a picture too large to keep is still printed as one.
constexpr int64_t KeptPictureBytes = 64 * 1024 * 1024;

struct TKeptPicture {
    const QPaintEngine* Engine;
    QByteArray Key;
    QImage Picture;
};

// The picture this thread is painting.
thread_local const QPaintDevice* Painting = nullptr;

std::mutex KeptLock;
std::list<TKeptPicture> Kept;

template <class T> void Append(QByteArray& Key, const T& Value)
{
    Key.append(reinterpret_cast<const char*>(&Value), sizeof(Value));
}

// The picture kept for Key on Engine, or a null picture; forgets the pictures of other engines (their
// print jobs are over).
QImage KeptPicture(const QPaintEngine* Engine, const QByteArray& Key)
{
    const std::lock_guard lock(KeptLock);
    for (auto it = Kept.begin(); it != Kept.end();) {
        if (it->Engine != Engine) {
            it = Kept.erase(it);
        } else if (it->Key == Key) {
            Kept.splice(Kept.begin(), Kept, it);
            return Kept.front().Picture;
        } else {
            ++it;
        }
    }
    return {};
}

void KeepPicture(const QPaintEngine* Engine, const QByteArray& Key, const QImage& Picture)
{
    const std::lock_guard lock(KeptLock);
    Kept.remove_if([&](const TKeptPicture& P) { return P.Key == Key; });
    if (Picture.sizeInBytes() > KeptPictureBytes)
        return;
    Kept.push_front({Engine, Key, Picture});
    int64_t bytes = 0;
    for (auto it = Kept.begin(); it != Kept.end();) {
        bytes += it->Picture.sizeInBytes();
        it = bytes > KeptPictureBytes ? Kept.erase(it) : std::next(it);
    }
}

void Forget(const QByteArray& Key)
{
    const std::lock_guard lock(KeptLock);
    Kept.remove_if([&](const TKeptPicture& P) { return P.Key == Key; });
}

} // namespace

bool PaintsPrintedPicture(const QPaintDevice* Device) { return Device && Device == Painting; }

bool PrintPatternPicture(TMyGraphics* Target, const TGPRectF& Area, const QByteArray& Settings,
                         const std::function<void(TMyGraphics* Picture)>& Paint)
{
    QPainter* painter = Target ? Target->Painter() : nullptr;
    if (!painter || !painter->device() || painter->device()->devType() != QInternal::Printer ||
        painter->opacity() < 1.0 || Target->GetCompositingMode() != CompositingModeSourceOver)
        return false;
    // The painter's own pixels are the printer's; the picture's are as fine up to PrintedPatternDpi.
    const QPaintDevice* device = painter->device();
    const int deviceDpi = std::max(device->logicalDpiX(), device->logicalDpiY());
    const double scale = deviceDpi > PrintedPatternDpi ? double(PrintedPatternDpi) / deviceDpi : 1.0;
    const QTransform toPainter = Target->DeviceToPainter();
    const QTransform toPixels = Target->WorldToDevice() * toPainter * QTransform::fromScale(scale, scale);
    const QRectF reach = toPixels.mapRect(QRectF(Area.X, Area.Y, Area.Width, Area.Height));
    if (!std::isfinite(reach.x()) || !std::isfinite(reach.y()) || !std::isfinite(reach.width()) ||
        !std::isfinite(reach.height()) || reach.isEmpty())
        return false;
    // Two pixels round the area for smoothed edges; the size does not depend on where the area lies
    // between pixels, so that every label's picture has the same.
    const double width = std::ceil(reach.width()) + 4;
    const double height = std::ceil(reach.height()) + 4;
    if (width * height > double(MaxPrintedPatternPixels))
        return false;
    const QPoint origin(int(std::floor(reach.x())) - 2, int(std::floor(reach.y())) - 2);

    QByteArray key = Settings;
    for (const float v : {Area.X, Area.Y, Area.Width, Area.Height})
        Append(key, v);
    for (const double v : {toPixels.m11(), toPixels.m12(), toPixels.m21(), toPixels.m22()})
        Append(key, v);
    Append(key, int32_t(Target->GetSmoothingMode()));
    Append(key, Target->Faktor());

    const QPaintEngine* engine = painter->paintEngine();
    QImage picture = KeptPicture(engine, key);
    if (picture.isNull()) {
        picture = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return false;
        picture.setDotsPerMeterX(int(std::lround(device->logicalDpiX() * scale / 0.0254)));
        picture.setDotsPerMeterY(int(std::lround(device->logicalDpiY() * scale / 0.0254)));
        picture.fill(Qt::transparent);
        {
            const std::unique_ptr<TMyGraphics> graphics = MakeGraphicsLike(Target, &picture);
            if (!graphics)
                return false;
            // The world of the target, moved so that the picture's corner is the painter's pixel
            // origin; the picture holds the whole area, the target's clip applies where it is laid.
            const QTransform world = QTransform(toPixels.m11(), toPixels.m12(), toPixels.m21(), toPixels.m22(),
                                                toPixels.dx() - origin.x(), toPixels.dy() - origin.y()) *
                graphics->DeviceToPainter().inverted() * graphics->PageToDevice().inverted();
            const TGPMatrix matrix(world);
            graphics->SetTransform(&matrix);
            const uint32_t seed = RandSeed;
            const uint64_t colors = RandomColorsDrawn();
            const QPaintDevice* outer = std::exchange(Painting, &picture);
            const TPaintEnd painted([outer] { Painting = outer; });
            Paint(graphics.get());
            // A pattern that draws random numbers looks different at every paint, as on screen.
            if (seed == RandSeed && colors == RandomColorsDrawn())
                KeepPicture(engine, key, picture);
            else
                Forget(key);
        }
    }
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Kept as it is (Flate): the elements' sharp edges get no compression artefacts.
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    if (scale == 1.0)
        painter->drawImage(origin, picture);
    else
        painter->drawImage(QRectF(origin.x() / scale, origin.y() / scale, picture.width() / scale,
                                  picture.height() / scale),
                           picture);
    painter->restore();
    return true;
}
