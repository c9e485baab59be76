/*
 * Shows a modal about dialog whose background is one scaled picture with labels and a button on
 * top. Execute builds the dialog on the stack, places it and blocks until it is closed. The
 * constructor fetches the picture once and keeps it; the paint box draws it from there, asking
 * PictureRect for the target at each paint. The overlay positions are worked out from the fixed
 * window size, so that size has to be set before them.
 */
#include "ui/controls/dialogs/TGA_Infobox.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/dialogs/DialogRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

QImage InfoboxPicture()
{
    QImage picture(QStringLiteral(":/infobox/Infobox.png"));
    // A null image means the resource is missing or could not be read; only then is the picture
    // drawn below.
    if (!picture.isNull())
        return picture;
    // A new QImage has undefined pixels; the gradient fill below covers them all before anything
    // else is drawn.
    picture = QImage(1000, 700, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 700);
    sky.setColorAt(0, QColor(0xF4, 0xF8, 0xFC));
    sky.setColorAt(1, QColor(0xC8, 0xDA, 0xEE));
    painter.fillRect(picture.rect(), sky);
    // A few labels on a sheet, the program's subject.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x90, 0xA8, 0xC0), 3));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            // Labels are 180 x 110 with gaps of 20. The last one (row 2, col 1) starts at 280, 380
            // and ends at 460, 490, which leaves the area from x = 520 on free for the name.
            const QRectF label(80 + col * 200, 120 + row * 130, 180, 110);
            // Set for each label again, because the text bars of the one before switched the pen
            // off.
            painter.setPen(QPen(QColor(0x90, 0xA8, 0xC0), 3));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(label, 12, 12);
            // An address on every label: a bold first line, two thinner ones.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x40, 0x58, 0x78));
            painter.drawRoundedRect(QRectF(label.left() + 20, label.top() + 24, 110, 14), 4, 4);
            painter.setBrush(QColor(0x90, 0xA0, 0xB4));
            painter.drawRoundedRect(QRectF(label.left() + 20, label.top() + 50, 130, 10), 3, 3);
            painter.drawRoundedRect(QRectF(label.left() + 20, label.top() + 70, 90, 10), 3, 3);
        }
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x80));
    const QString name = ProgDisplayName.isEmpty() ? QStringLiteral("Tagora") : ProgDisplayName;
    painter.drawText(QRect(520, 150, 460, 120), Qt::AlignLeft | Qt::AlignVCenter, name);
    return picture;
}

TFrmInfobox::TFrmInfobox(QWidget* AOwner) : QDialog(AOwner)
{
    // CustomizeWindowHint turns the default title bar hints off, so that just the title and the
    // close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A dialog border: the window keeps its size (a sizeable window would be stretched over the
    // whole screen when it is centred there).
    setFixedSize(600, 420);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    FGraphic = InfoboxPicture();
    PaintBox1 = new TPaintBox(this);
    // The target is computed at each paint, so the drawing follows the paint box's current size.
    PaintBox1->OnPaint = [this](QPainter& canvas, const QRect&) {
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(PictureRect(), FGraphic);
    };
    // The texts lie over the picture, each as wide as it needs from its place on.
    LbVersion = new QLabel(QStringLiteral("Version ") + ProgVersionText, this);
    QFont versionFont(QStringLiteral("Tahoma"));
    versionFont.setPixelSize(16);
    versionFont.setBold(true);
    LbVersion->setFont(versionFont);
    LbVersion->setStyleSheet(QStringLiteral("color: #008000; background: transparent;"));
    LbVersion->move(491, 158);
    LbVersion->adjustSize();
    // Long version texts are shifted left to stay 8 pixels inside the window. A label 120 wide
    // would reach 610 from x = 491, past the limit of 592, and moves to 600 - 8 - 120 = 472.
    if (LbVersion->geometry().right() > width() - 8)
        LbVersion->move(width() - 8 - LbVersion->width(), 158);
    MarkOverlay(LbVersion);
    LbCopyright = new QLabel(ProgInfoLine, this);
    // Plain text keeps characters such as "<" or "&" in the notice from being read as markup.
    LbCopyright->setTextFormat(Qt::PlainText);
    QFont noticeFont(QStringLiteral("Tahoma"));
    noticeFont.setPixelSize(13);
    noticeFont.setBold(true);
    LbCopyright->setFont(noticeFont);
    LbCopyright->setStyleSheet(QStringLiteral("color: #800000; background: transparent;"));
    MarkOverlay(LbCopyright);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    // At least 75 x 25, larger where the style or font asks for it; the position below is derived
    // from the final size.
    BtnOK->resize(BtnOK->sizeHint().expandedTo(QSize(75, 25)));
    BtnOK->move(width() - 8 - BtnOK->width(), height() - 8 - BtnOK->height());
    MarkOverlay(BtnOK);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The notice runs from the left edge up to the button.
    LbCopyright->setGeometry(8, BtnOK->geometry().center().y() - 8, BtnOK->x() - 16, 16);
    LbCopyright->setMinimumHeight(LbCopyright->sizeHint().height());
    // A font that needs more than 16 pixels makes the label grow downwards; its top edge and width
    // stay.
    LbCopyright->resize(LbCopyright->width(), qMax(16, LbCopyright->sizeHint().height()));
    PaintBox1->setGeometry(rect());
    PaintBox1->lower();
}

// Qt holds resize events back while a widget is hidden, so PaintBox1 exists by the first call
// although the constructor fixes the size before creating it.
void TFrmInfobox::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    PaintBox1->setGeometry(rect()); // the picture fills the whole window
}

QRect TFrmInfobox::PictureRect() const
{
    // The 1000 x 700 picture scales by 0.6 in both directions and fills 600 x 420 exactly; a
    // picture of another shape leaves strips uncovered at two sides.
    const TRect fitted = FitRectAspect(TRect(0, 0, FGraphic.width(), FGraphic.height()),
                                       TRect(0, 0, PaintBox1->width(), PaintBox1->height()));
    return fitted.ToQRect();
}

void TFrmInfobox::Execute()
{
    // Taken before the dialog exists, so it names the window the user was working in, which
    // becomes the owner. It is null when no window of the program is active.
    QWidget* active = QApplication::activeWindow();
    TFrmInfobox box(active);
    if (active)
        CenterOnMainForm(&box);
    else
        PositionForm(&box, poScreenCenter);
    box.setWindowTitle(ProgTitle.isEmpty() ? QCoreApplication::applicationName() : ProgTitle);
    box.exec();
}
