// The one way the program writes a file. The new content goes to a temporary file beside the target,
// under a name no other writer uses; every write is checked, the file is flushed to the disk and closed,
// and only then is it renamed over the target in one step. Whatever fails before that leaves the old file
// byte for byte and no temporary file behind, and raises EFileWriteError, which names the file and the
// cause in German ("Der Datenträger ist voll.").
//
// The new file keeps the permissions of the old one (a new file gets those the umask leaves); a target
// that is a symbolic link is written through to the file it points to, and the link stays a link. A file
// the user may not write is refused, never replaced.
//
// It writes unbuffered: a write that returns has reached the system, so no failure can hide in a buffer
// that is emptied later. It does not lock the target: of two processes writing one file at once, the later
// rename wins, and the file is always one of them whole. (Its temporary file it locks: see
// RemoveStaleTempFiles.)
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file that could not be written. The old file, if there was one, is unchanged. The message has one
// line each for the file, the cause and, where there was one, that the old file is unchanged.
class EFileWriteError : public EWriteError {
public:
    // ErrorCode: the system's error number (errno) of the failure.
    EFileWriteError(const QString& FileName, int ErrorCode, bool OldFileKept);
    const QString& FileName() const { return FFileName; }
    int ErrorCode() const { return FErrorCode; }
    // The cause alone, one German sentence.
    QString Cause() const;
    // No room left: a full disk, a full quota or the largest file the process may write.
    bool DiskFull() const;

private:
    QString FFileName;
    int FErrorCode;
};

// Whom a refusal of the system (EACCES, EPERM) concerns, where the caller knows it.
enum class TWriteRefusal { Unknown, File, Folder };

// The program's one table of what a failed write means: the German sentence for a system error number
// ("Der Datenträger ist voll."), and what the user can do about it.
QString FileErrorCause(int ErrorCode, TWriteRefusal Refusal = TWriteRefusal::Unknown);
QString FileErrorAdvice(int ErrorCode);

// Why a file in a folder that is missing cannot be written: EACCES or EROFS when the nearest folder that
// is there may not be written (the missing ones could not have been made), ENOTDIR when a part of the
// path is a file, ENOENT otherwise.
int WriteRefusalOfMissingFolder(const QString& Path);

class TFileWriter : public QIODevice, public TStream {
public:
    // Makes the temporary file beside FileName (beside the file it points to, for a link). Raises
    // EFileWriteError when the file may not be written or the temporary file cannot be made.
    explicit TFileWriter(const QString& FileName);
    // Without a Commit the temporary file is removed and the target stays as it was.
    ~TFileWriter() override;
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Writes all Count bytes or raises EFileWriteError (and every later call raises it again).
    [[nodiscard]] int64_t Write(const void* Buffer, int64_t Count) override;
    // A writer reads nothing.
    [[nodiscard]] int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override;

    // Flushes the file to the disk, closes it and renames it over the target. Raises EFileWriteError
    // (a write through the QIODevice side that failed raises here), after which the target is unchanged.
    void Commit();
    // Gives up: removes the temporary file; the target stays as it was.
    void Cancel();
    // Raises EFileWriteError when a write has failed (one through the QIODevice side, which cannot raise);
    // nothing otherwise.
    void RaiseWriteError() const;

    // The name given.
    const QString& FileName() const { return FFileName; }
    // The file that is replaced: FileName with its symbolic links followed.
    const QString& TargetFileName() const { return FTarget; }
    // The temporary file, for a library that writes a file only by its name (the PDF printer). What it
    // writes there is committed like the writer's own writes.
    const QString& TempFileName() const { return FTemp; }
    bool OldFileExists() const { return FOldExists; }
    // Raises the error of a file that another writer of TempFileName left short: the file-size limit of
    // the process or a full disk where either applies, else an input/output error. Removes the temporary file.
    [[noreturn]] void FailShortWrite();

    // QIODevice: a write that fails returns -1 and Commit raises its error.
    bool seek(qint64 Pos) override;

protected:
    qint64 readData(char* Data, qint64 MaxSize) override;
    qint64 writeData(const char* Data, qint64 Size) override;

private:
    bool WriteAll(const char* Data, int64_t Size);
    [[noreturn]] void Fail(int ErrorCode);
    // RaiseWriteError, and after a Commit or Cancel an error too.
    void RaiseIfFailed() const;
    void Discard();

    QString FFileName;
    QString FTarget;
    QString FTemp;
    int FHandle = -1;
    int FError = 0;
    bool FOldExists = false;
    bool FDone = false;
};

// Writes Bytes as the whole new content of FileName through a TFileWriter.
void WriteWholeFile(const QString& FileName, const QByteArray& Bytes);

// A writer holds a lock on its temporary file ("Name.~" and six letters or digits, Name cut short where the
// whole would be longer than 255 bytes) from its making until it is renamed or removed. A writer that was
// killed leaves its file behind unlocked: these remove such
// files, regular files of this user whose lock can be taken, and nothing a running writer (of any process)
// holds. RemoveStaleTempFiles takes those of FileName's writers (beside the file it points to, for a link);
// RemoveStaleTempFilesIn those of every name in Folder, for the program's own folders. The count removed.
int RemoveStaleTempFiles(const QString& FileName);
int RemoveStaleTempFilesIn(const QString& Folder);
