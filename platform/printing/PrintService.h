// The print service (CUPS) asked directly: whether a queue is there and takes jobs, the list of its queues,
// and the job handed to it. Qt's print engine neither tells whether the service took a job nor can it give
// one up: the printer lets the engine write the job into a spool file and hands that file over itself.
// Internal to the printer.
//
// Every question goes over a connection of its own with bounds: PrintServiceConnectMs to connect, and
// PrintServiceSilenceMs for the service to say something (a header line, a piece of the answer, room to
// write), so a service that hangs costs a few seconds, never the program. Where the user interface waits,
// the question runs on a worker through PrintServiceWait, which keeps the window answering and lets the
// person give up.
#pragma once

#include "platform/printing/Printer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <functional>

using TJobOptions = QList<QPair<QByteArray, QByteArray>>;

inline constexpr int32_t PrintServiceConnectMs = 5000;
inline constexpr int32_t PrintServiceSilenceMs = 5000;
// A queue's own word on its state is shown up to this many characters.
inline constexpr int32_t QueueMessageShown = 300;

// How the user interface waits for a question to the print service: runs Task on a worker while the window
// keeps answering and offers to give up; false when the person gave up (the task has then ended). Unset
// (tests, tools), the task runs on the calling thread.
using TPrintServiceWait = std::function<bool(const QString& Msg, const std::function<void()>& Task)>;
extern TPrintServiceWait PrintServiceWait;

// What the service says of a queue before a job.
struct TQueueState {
    bool ServiceReached = false;
    // Reached, but it said nothing within its bounds.
    bool ServiceSilent = false;
    bool Exists = false;
    bool Accepting = false;
    // Stopped ("cupsdisable"): it takes jobs and holds them.
    bool Stopped = false;
    // The queue's own word on its state ("cupsdisable -r", "cupsreject -r"), when it gives one, shortened to
    // QueueMessageShown characters.
    QString Message;
};

// Name: a queue, or a queue and its instance ("queue/instance"). On the calling thread.
TQueueState QueryQueue(const QString& Name);
// Raises EPrinter, naming the printer and the cause, when the queue cannot take a job now.
void CheckQueueTakesJobs(const QString& Name);
// Hands the spool file to the queue as one job with Options (after the instance's own options) and returns
// what the user is to be told though the job was taken (a stopped queue holds it), else an empty text.
// Raises EPrinter, naming the printer and the cause, when the service does not take the job.
QString SubmitJob(const QString& Name, const QString& SpoolFile, const QString& Title, const TJobOptions& Options);
// The description (PPD) the service holds for the queue, within the bounds; empty when the queue has none or
// the service cannot be reached or says nothing. On the calling thread.
QByteArray ReadQueueDescription(const QString& Name);
// The service's queues and its default, within the bounds; none when it cannot be reached or says nothing
// (Answered false then). On the calling thread.
TSystemPrinters ReadServicePrinters(bool* Answered = nullptr);
// Runs Task, which asks the service, where the user interface waits for it (PrintServiceWait); false when the
// person gave up.
bool AwaitPrintService(const QString& Msg, const std::function<void()>& Task);
// What the wait for a question about a queue says.
QString PrintServiceAskingFor(const QString& Name);
// A queue's word on its state as the user reads it: on one line, at most QueueMessageShown characters; the
// scheduler's own words for a queue stopped or refusing without a reason say nothing and are left out.
QString ShownQueueMessage(const QString& Message);

// While it lives, the calling thread's print system reaches no print service, so Qt's print support finds no
// queue at once instead of asking the service (for the PDF printer, which needs none, or while the service
// does not answer). Other threads are not touched.
class TWithoutPrintService {
public:
    TWithoutPrintService();
    ~TWithoutPrintService();
    TWithoutPrintService(const TWithoutPrintService&) = delete;
    TWithoutPrintService& operator=(const TWithoutPrintService&) = delete;
};
