/*
 * Shows a frameless, centred window that paints one picture, with two labels lying over it. The
 * picture and both texts are fetched once, in the constructor, which also hooks the window into
 * the application's event stream, so the application object must exist by then. Showing and hiding
 * are animated only where the desktop animates tool tips, and a modal window that appears
 * meanwhile takes the direct way out, without a fade.
 */
#include "app/Willkommen.h"

#include "foundation/settings/Zentral.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

QString ProgCopyright()
{
    return QStringLiteral("© 2026 KaltoSoft");
}

namespace {

// The program's picture: a resource when the build has one, else drawn.
QImage SplashPicture()
{
    // A missing resource gives a null image, which leads on to the drawing. That one has the
    // window's size, 600 by 420, and so is painted unscaled.
    QImage image(QStringLiteral(":/splash.png"));
    if (!image.isNull())
        return image;
    image = QImage(600, 420, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 420);
    g.setColorAt(0, QColor(0xF4, 0xF7, 0xFB));
    g.setColorAt(1, QColor(0xC9, 0xD8, 0xEA));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of labels.
    p.setPen(QPen(QColor(0x4A, 0x6A, 0x9A), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(40, 60, 220, 300), 6, 6);
    // Five rows of two labels leave 15 pixels free on each side of the sheet: the last label ends
    // at x 245 and y 345, the sheet at 260 and 360.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            p.drawRoundedRect(QRectF(55 + c * 100, 75 + r * 56, 90, 46), 8, 8);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(QRect(280, 110, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tagora Pro"));
    return image;
}

} // namespace

TFrmWillkommen::TFrmWillkommen(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint), FGraphic(SplashPicture())
{
    setObjectName(QStringLiteral("FrmWillkommen"));
    resize(600, 420);
    LbVersion = new QLabel(this);
    LbVersion->setGeometry(513, 175, 79, 54);
    QFont version(QStringLiteral("Arial"));
    version.setPixelSize(33);
    version.setBold(true);
    LbVersion->setFont(version);
    LbVersion->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    LbVersion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Read only here: a version text set after construction does not reach the label.
    LbVersion->setText(ProgVersionText.isEmpty() ? QStringLiteral("5.09") : ProgVersionText);
    LbCopyright = new QLabel(this);
    LbCopyright->setGeometry(8, 397, 346, 16);
    QFont copyright(QStringLiteral("Tahoma"));
    copyright.setPixelSize(13);
    copyright.setBold(true);
    LbCopyright->setFont(copyright);
    LbCopyright->setStyleSheet(QStringLiteral("color: maroon; background: transparent;"));
    LbCopyright->setTextFormat(Qt::PlainText);
    LbCopyright->setText(ProgCopyright());
    // Needs the size set above. On a free area of 1920 by 1080 at the origin, the centre (959,
    // 539) less (299, 209) puts the corner at (660, 330).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A message or question of the start-up must not open behind the splash, which stays on top.
    QCoreApplication::instance()->installEventFilter(this);
}

bool TFrmWillkommen::eventFilter(QObject* Watched, QEvent* Event)
{
    // The filter sees the events of all objects in the user-interface thread, so the widget test
    // must come before the cast. The event itself is passed on, and the modal window still opens.
    if (Event->type() == QEvent::Show && Watched != this && Watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(Watched);
        if (w->isWindow() && w->isModal() && isVisible())
            hide();
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFrmWillkommen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (FGraphic.isNull())
        return;
    // Fitted with its aspect ratio kept, centred.
    const QSize size = FGraphic.size().scaled(this->size(), Qt::KeepAspectRatio);
    // A picture of 1200 by 600 shrinks to 600 by 300 and starts at y 60; the white fill stays
    // visible above and below it.
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, FGraphic);
}

void TFrmWillkommen::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (!QApplication::isEffectEnabled(Qt::UI_AnimateTooltip))
        return;
    // Grows from the centre.
    const QRect full = geometry();
    // The present geometry is the end value, so the window must have its final place before it is
    // shown.
    auto* grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(200);
    grow->setStartValue(QRect(full.center(), QSize(1, 1)));
    grow->setEndValue(full);
    FAnimating = true;
    connect(grow, &QPropertyAnimation::finished, this, [this] { FAnimating = false; });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFrmWillkommen::HideAnimated()
{
    if (!isVisible())
        return;
    if (!QApplication::isEffectEnabled(Qt::UI_AnimateTooltip)) {
        hide();
        return;
    }
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(200);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    FAnimating = true;
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        hide();
        // Opacity returns to full only after hiding; the other way round the window would flash
        // up, and without it a later show would stay invisible.
        setWindowOpacity(1.0);
        FAnimating = false;
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
