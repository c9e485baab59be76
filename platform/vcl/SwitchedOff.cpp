#include "platform/vcl/SwitchedOff.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

QImage SwitchedOffImage(const QImage& Image, const QColor& Face)
{
    QImage out = Image.convertToFormat(QImage::Format_ARGB32);
    const int faceR = Face.red(), faceG = Face.green(), faceB = Face.blue();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba((2 * grey + 3 * faceR) / 5, (2 * grey + 3 * faceG) / 5, (2 * grey + 3 * faceB) / 5,
                            qAlpha(line[x]));
        }
    }
    return out;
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
        QImage dimmed = SwitchedOffImage(picture.toImage(), FWidget->palette().color(QPalette::Disabled, QPalette::Window));
        dimmed.setDevicePixelRatio(picture.devicePixelRatio());
        const QTransform kept = Painter->worldTransform();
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
    new TSwitchedOffWatch(W);
}
