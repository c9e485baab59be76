#include "app/online/ServerWait.h"

#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/dialogs/Progress.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>

TDlgServerWait::TDlgServerWait(QWidget* AOwner, const QString& Msg) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Verbindung zum Server ..."));
    auto* layout = new QVBoxLayout(this);
    LbText = new QLabel(this);
    LbText->setWordWrap(true);
    LbText->setMinimumWidth(400);
    layout->addWidget(LbText);
    Bar = new TExtProgressBar(this);
    Bar->setAccessibleName(QStringLiteral("Fortschritt"));
    layout->addWidget(Bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnAbbrechen = new TImgButton(this);
    BtnAbbrechen->SetCaption(QStringLiteral("Abbrechen"));
    BtnAbbrechen->SetModalResult(2);
    BtnAbbrechen->SetCancel(true);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    BtnAbbrechen->setMinimumHeight(BtnAbbrechen->sizeHint().height());
    SetText(Msg);
    SetProgress(0, 0);
}

void TDlgServerWait::SetText(const QString& Msg)
{
    LbText->setText(Msg);
    // A longer text makes the window taller rather than squeezing its lines.
    layout()->activate();
    adjustSize();
}

void TDlgServerWait::SetProgress(int64_t Count, int64_t Max)
{
    if (Max <= 0) {
        Bar->SetMarquee(true);
        Bar->SetAnimateMarquee(true);
        return;
    }
    Bar->SetMarquee(false);
    Bar->SetPosition(int32_t(std::lround(double(std::min(Count, Max)) * 100.0 / double(Max))));
}

namespace {

// The worker's progress, handed to the window: the newest values are kept, and one update at a time
// is on its way to the user-interface thread.
class TPostedProgress : public TServerWaitProgress {
public:
    explicit TPostedProgress(TDlgServerWait* Window) : FWindow(Window) {}
    void Progress(int64_t Count, int64_t Max) override
    {
        FCount = Count;
        FMax = Max;
        if (FPending.exchange(true))
            return;
        QMetaObject::invokeMethod(
            FWindow,
            [this] {
                FPending = false;
                FWindow->SetProgress(FCount, FMax);
            },
            Qt::QueuedConnection);
    }

private:
    TDlgServerWait* FWindow;
    std::atomic<int64_t> FCount{0};
    std::atomic<int64_t> FMax{0};
    std::atomic<bool> FPending{false};
};

} // namespace

bool RunServerTask(QWidget* Owner, const QString& Msg, const std::function<void(TServerWaitProgress&)>& Task,
                   const QString& Title)
{
    TDlgServerWait window(Owner, Msg);
    if (!Title.isEmpty())
        window.setWindowTitle(Title);
    TPostedProgress progress(&window);
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            Task(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    }));
    // Queued to this thread: the window closes itself once the task is through.
    QObject::connect(worker.get(), &QThread::finished, &window, [&window] { window.done(1); }, Qt::QueuedConnection);
    worker->start();

    // A quick answer never shows the window.
    {
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(ServerWaitShowMs, &loop, &QEventLoop::quit);
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const bool ended = !finished && window.exec() != 1;
    if (ended) {
        // "Abbrechen", Escape, a closed window or the end of the program: the request gives up, and
        // what the task leaves is not taken.
        worker->requestInterruption();
    }
    worker->wait();
    if (ended)
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
