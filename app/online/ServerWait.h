// A wait for the maker's server that a person can end at any moment: the request runs on a worker
// thread while a small window names what is fetched, moves its bar as data arrives and offers
// "Abbrechen", which makes the request give up at once. The user-interface thread keeps taking events
// all the while; only the short moment before the window shows (a quick answer never flashes it)
// holds back the input, which then comes.
//
// The task runs on the worker: it may touch the network and files of its own, never the options, a
// widget or the shared server client. Whatever it needs from the options (addresses, folders) the
// caller reads before.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class TExtProgressBar;
class TImgButton;

// What a task may tell its window, from the worker: the bytes so far of an announced total.
class TServerWaitProgress {
public:
    virtual ~TServerWaitProgress() = default;
    // Thread-safe; Max 0 leaves the bar running.
    virtual void Progress(int64_t Count, int64_t Max) = 0;
};

class TDlgServerWait : public QDialog, public TObject {
public:
    TDlgServerWait(QWidget* AOwner, const QString& Msg);

    // What the window says; it grows to hold the text.
    void SetText(const QString& Msg);
    // Moves the bar to Count of Max (a running bar while Max is 0). User-interface thread.
    void SetProgress(int64_t Count, int64_t Max);

    QLabel* LbText;
    TExtProgressBar* Bar;
    TImgButton* BtnAbbrechen;
};

// How long a task may run before its window shows.
inline constexpr int32_t ServerWaitShowMs = 300;

// Runs Task on a worker thread with the wait window over Owner (saying Msg). True when the task ran
// to its end; false when the person ended the wait ("Abbrechen", Escape, closing the window) or the
// application is quitting: the worker was then asked to end and has ended. An exception of the task
// reaches the caller on this thread, unless the wait was ended.
// Title, when given, is the window's title in place of the server's.
bool RunServerTask(QWidget* Owner, const QString& Msg, const std::function<void(TServerWaitProgress&)>& Task,
                   const QString& Title = QString());
