// The print service (CUPS) asked directly: whether a queue is there and takes jobs, and the job handed to
// it. Qt's print engine neither tells whether the service took a job nor can it give one up: the printer
// lets the engine write the job into a spool file and hands that file over itself. Internal to the printer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using TJobOptions = QList<QPair<QByteArray, QByteArray>>;

// What the service says of a queue before a job.
struct TQueueState {
    bool ServiceReached = false;
    bool Exists = false;
    bool Accepting = false;
    // Stopped ("cupsdisable"): it takes jobs and holds them.
    bool Stopped = false;
    // The queue's own word on its state, when it gives one.
    QString Message;
};

// Name: a queue, or a queue and its instance ("queue/instance").
TQueueState QueryQueue(const QString& Name);
// Raises EPrinter, naming the printer and the cause, when the queue cannot take a job now.
void CheckQueueTakesJobs(const QString& Name);
// Hands the spool file to the queue as one job with Options (after the instance's own options) and returns
// what the user is to be told though the job was taken (a stopped queue holds it), else an empty text.
// Raises EPrinter, naming the printer and the cause, when the service does not take the job.
QString SubmitJob(const QString& Name, const QString& SpoolFile, const QString& Title, const TJobOptions& Options);
