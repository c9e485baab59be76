// Reading a file that someone else named: a file of the program's folders, a file dropped onto the
// window or named by the clipboard. Only a regular file (links resolved) of at most a given size is
// read, and nothing waits for it: the file is opened without blocking, so a FIFO, a socket or a
// device returns at once, and the kind and size are checked on the opened file itself, so a file
// swapped between a check and the open cannot slip through. A file that grows while it is read is
// read to the limit and refused.
//
// Nothing here writes; the file is closed again before the call returns.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

#include <cstdint>

enum class TRegularFileStatus : uint8_t {
    Ok,
    Missing,    // no such file (or a link that leads nowhere)
    NotRegular, // a folder, FIFO, socket or device
    TooLarge,   // more than the limit
    Unreadable, // no permission, or the system failed while reading
};

struct TRegularFile {
    TRegularFileStatus Status = TRegularFileStatus::Missing;
    QByteArray Bytes; // the whole file when Status is Ok, else empty
    int64_t Size = 0; // the size the system reported (0 when not known)
    QString Reason;   // the system's reason for Unreadable

    bool Ok() const { return Status == TRegularFileStatus::Ok; }
};

// The whole file when it is a regular file of at most MaxBytes; otherwise its status, no bytes.
[[nodiscard]] TRegularFile ReadRegularFile(const QString& FileName, int64_t MaxBytes);

// The same checks without reading: Ok when the file is a regular file of at most MaxBytes now.
[[nodiscard]] TRegularFile ProbeRegularFile(const QString& FileName, int64_t MaxBytes);

// For a reader that takes the file in pieces (a stream, an index of records): the same checks as
// ReadRegularFile, and File is opened read-only on the checked descriptor (it owns and closes it).
// Reads of a regular file wait for the disk alone; File keeps no name (QFile forgets it). False, with
// File closed, when Status is not Ok.
[[nodiscard]] bool OpenRegularFile(QFile& File, const QString& FileName, int64_t MaxBytes, TRegularFile& Result);

// A German sentence naming FileName and why it was not read ("… ist keine gewöhnliche Datei …"),
// with what the user can do; empty for Ok. MaxBytes is the limit the read used.
QString RegularFileProblem(const QString& FileName, const TRegularFile& File, int64_t MaxBytes);

// ReadRegularFile, raising EFOpenError with RegularFileProblem's text when the file is not read.
QByteArray LoadRegularFile(const QString& FileName, int64_t MaxBytes);
