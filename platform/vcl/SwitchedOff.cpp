/*
 * Greys disabled controls by sending their pictures through the style's disabled-icon rendering.
 * DimWhenSwitchedOff sets a watch on a widget; on each enabled change the watch calls
 * ShowSwitchedOff, which puts on or takes off an effect that draws the widget's picture dimmed.
 * PaintSwitchedOff does the same for a single paint callback, on an off-screen image. Both routes
 * end in SwitchedOffPicture, so they look alike under the same palette.
 */
#include "platform/vcl/SwitchedOff.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

QImage SwitchedOffPicture(const QImage& Image, const QPalette& Palette)
{
    QStyleOption option;
    option.palette = Palette;
    QStyle* style = QApplication::style();
    QImage out = style->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(Image), &option).toImage();
    // Restores the ratio so that the result covers the same logical size as Image when drawn.
    out.setDevicePixelRatio(Image.devicePixelRatio());
    return out;
}

void PaintSwitchedOff(QPainter& Canvas, const QRect& Rect, bool Off, const QPalette& Palette,
                      const std::function<void(QPainter&)>& Paint)
{
    if (!Off || Rect.isEmpty()) {
        Paint(Canvas);
        return;
    }
    const qreal ratio = Canvas.device() ? Canvas.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels: a 100x16 Rect at ratio 2 gives a 200x32 picture. What Paint draws
    // outside Rect is lost here.
    QImage picture(Rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHints(Canvas.renderHints());
        painter.setPen(Canvas.pen());
        painter.setBrush(Canvas.brush());
        painter.setFont(Canvas.font());
        // Paint keeps using Canvas's coordinates; Rect's top left lands on the picture's origin.
        painter.translate(-Rect.topLeft());
        Paint(painter);
    }
    Canvas.drawImage(Rect.topLeft(), SwitchedOffPicture(picture, Palette));
}

namespace {
// Draws its widget's picture switched off.
class TSwitchedOffEffect : public QGraphicsEffect {
public:
    explicit TSwitchedOffEffect(QWidget* W) : QGraphicsEffect(W), FWidget(W) {}

protected:
    void draw(QPainter* Painter) override
    {
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (picture.isNull())
            return;
        QImage dimmed = SwitchedOffPicture(picture.toImage(), FWidget->palette());
        const QTransform kept = Painter->worldTransform();
        // The offset is in device coordinates, so the painter's own transform must not move it
        // again.
        Painter->setWorldTransform(QTransform());
        Painter->drawImage(offset, dimmed);
        Painter->setWorldTransform(kept);
    }

private:
    QWidget* FWidget;
};

// Puts the effect on its widget while the widget is disabled and takes it off when it is enabled.
class TSwitchedOffWatch : public QObject {
public:
    explicit TSwitchedOffWatch(QWidget* W) : QObject(W), FWidget(W)
    {
        W->installEventFilter(this);
        // Covers a widget that is already disabled, for which no change event would come.
        Follow();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FWidget && Event->type() == QEvent::EnabledChange)
            Follow();
        return false;
    }

private:
    void Follow()
    {
        ShowSwitchedOff(FWidget, !FWidget->isEnabled());
    }

    QWidget* FWidget;
};
} // namespace

void ShowSwitchedOff(QWidget* W, bool Off)
{
    // A widget has one effect at a time, so one of another kind is neither replaced nor removed.
    const bool dimmed = dynamic_cast<TSwitchedOffEffect*>(W->graphicsEffect()) != nullptr;
    if (Off && !W->graphicsEffect())
        W->setGraphicsEffect(new TSwitchedOffEffect(W));
    else if (!Off && dimmed)
        W->setGraphicsEffect(nullptr);
}

void DimWhenSwitchedOff(QWidget* W)
{
    static constexpr const char* watched = "tagoraDimsWhenSwitchedOff";
    if (!W || W->property(watched).toBool())
        return;
    W->setProperty(watched, true);
    // Owned by W as its child and deleted with it.
    new TSwitchedOffWatch(W);
}
