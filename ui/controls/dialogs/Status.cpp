/*
 * Gives long-running work a small centred window with a message and a bar. The bar is not driven
 * directly: showing the window points the shared ProgressLineBar at its own bar, and the steps and
 * values then go to the shared progress line. One of the ShowStatus calls therefore has to come
 * before OneStep or SetValue. Hiding the window resets the bar and gives the registration up
 * again.
 */
#include "ui/controls/dialogs/Status.h"

#include "foundation/settings/Basics.h"
#include "ui/controls/ProgressLine.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/dialogs/Progress.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <memory>

TFrmStatus::TFrmStatus(QWidget* AOwner) : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Status ..."));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(441, 92);
    PnStatus = new TKalPanel(this);
    // Leaves 4 pixels free on each side (4 + 433 + 4 = 441, 4 + 84 + 4 = 92), where the border
    // drawn by paintEvent shows.
    PnStatus->setGeometry(4, 4, 433, 84);
    PnStatus->SetBevelInner(bvLowered);
    TxtMsg = new TInfoLabel(PnStatus);
    TxtMsg->setGeometry(8, 16, 417, 15);
    TxtMsg->SetAlignment(taCenter);
    TxtMsg->SetTransparent(true);
    MyProgressBar = new TExtProgressBar(PnStatus);
    MyProgressBar->setGeometry(72, 48, 289, 17);
    MyProgressBar->SetAnimateMarquee(true);
}

void TFrmStatus::ShowStatus(const QString& Msg)
{
    TxtMsg->SetCaption(Msg);
    QCoreApplication::processEvents();
    show();
    // The bar is registered before InitLine, so that the line is set up with this window's bar in
    // place.
    ProgressLineBar = MyProgressBar;
    GlobalProgressLine()->InitLine(false, true);
}

void TFrmStatus::ShowStatus(const QString& Msg, int32_t MaxValue)
{
    TxtMsg->SetCaption(Msg);
    QCoreApplication::processEvents();
    ProgressLineBar = MyProgressBar;
    InitProgress(MaxValue);
    show();
}

// Sets a new maximum only; it neither shows the window nor registers the bar.
void TFrmStatus::InitProgress(int32_t MaxValue) { GlobalProgressLine()->InitLine(MaxValue, false, true); }

void TFrmStatus::ChangeText(const QString& Msg)
{
    TxtMsg->SetCaption(Msg);
    // The caller's work keeps the event loop from running, so the new text is painted here. Other
    // waiting events, input included, are delivered too, so callers must cope with being
    // re-entered.
    QCoreApplication::processEvents();
}

void TFrmStatus::OneStep() { GlobalProgressLine()->OneStep(); }

void TFrmStatus::SetValue(int32_t Value) { GlobalProgressLine()->PaintLine(std::max(Value, 0)); }

void TFrmStatus::Hide(bool NoAnimation)
{
    MyProgressBar->SetText(QString());
    if (NoAnimation)
        FAnimate = false;
    hide();
}

void TFrmStatus::FormHide()
{
    MyProgressBar->SetMarquee(false);
    MyProgressBar->SetAnimateMarquee(false);
    MyProgressBar->SetPosition(0);
    // Another bar may have been registered meanwhile; that one is left in place.
    if (ProgressLineBar == MyProgressBar)
        ProgressLineBar = nullptr;
}

void TFrmStatus::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    PositionForm(this, poScreenCenter);
    // Read again at each show, so Hide(true) has no effect beyond the next one.
    FAnimate = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    if (FAnimate) {
        auto* roll = new QPropertyAnimation(this, "windowOpacity", this);
        roll->setDuration(200);
        roll->setStartValue(0.0);
        roll->setEndValue(1.0);
        roll->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void TFrmStatus::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FormHide();
}

void TFrmStatus::paintEvent(QPaintEvent*)
{
    // The thin border of the pop-up window.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen draws one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TFrmStatus* FrmStatus()
{
    static QPointer<TFrmStatus> status;
    // The QPointer turns null if the window is destroyed, and the next call then makes a new one.
    if (!status)
        status = new TFrmStatus;
    return status;
}
