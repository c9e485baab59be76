#include "platform/rtl/FileWriter.h"

#include "platform/rtl/FileNames.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace {

QString FolderOf(const QString& Path)
{
    const qsizetype slash = Path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : Path.left(slash);
}

// Six letters and digits, so that writers of one file in two processes never meet.
QString RandomSuffix()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    return suffix;
}

// Makes the written folder entry last too; where a file system cannot, the rename still stands.
void SyncFolder(const QString& Folder)
{
    const int fd = ::open(EncodeFileName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Removes and closes the temporary file of a writer (removed while its lock is still held).
void RemoveTemp(int& Handle, QString& Temp)
{
    if (!Temp.isEmpty())
        ::unlink(EncodeFileName(Temp).constData());
    Temp.clear();
    if (Handle >= 0) {
        ::close(Handle);
        Handle = -1;
    }
}

// Takes the writer's lock on its new temporary file; false when the file is no longer under its name
// (a sweep took it the instant before) or the lock is another's.
bool HoldTempLock(int Handle)
{
    int result;
    do
        result = ::flock(Handle, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    struct stat st {};
    return result == 0 && ::fstat(Handle, &st) == 0 && st.st_nlink > 0;
}

// What the name of a temporary file of the writer for Target begins with: the target's name, shortened
// where the eight bytes of ".~" and the suffix would make it longer than a file system takes, so that a
// name the system takes can be saved in place.
QString TempBase(const QString& Target)
{
    const QString fitted = FitLastPart(Target, 8);
    return fitted.mid(fitted.lastIndexOf(u'/') + 1);
}

// "Name.~" followed by six letters or digits: a temporary file of the writer for Name.
bool IsTempName(const QByteArray& Entry, const QByteArray& Base)
{
    if (Entry.size() != Base.size() + 8 || !Entry.startsWith(Base) || Entry[Base.size()] != '.' ||
        Entry[Base.size() + 1] != '~')
        return false;
    for (qsizetype i = Base.size() + 2; i < Entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(Entry[i])))
            return false;
    return true;
}

// Removes Folder/Entry when it is a regular file of this user that no writer holds: its lock can be taken,
// and the name still stands for the file locked.
bool RemoveIfStale(int FolderFd, const char* Entry)
{
    const int fd = ::openat(FolderFd, Entry, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(FolderFd, Entry, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        removed = ::unlinkat(FolderFd, Entry, 0) == 0;
    ::close(fd);
    return removed;
}

// Every entry of Folder whose name Match accepts and that no writer holds goes; the count removed.
template <class TMatch>
int SweepFolder(const QString& Folder, TMatch Match)
{
    DIR* dir = ::opendir(EncodeFileName(Folder).constData());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (Match(name) && RemoveIfStale(::dirfd(dir), entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace

// ---------------------------------------------------------------- the error

EFileWriteError::EFileWriteError(const QString& FileName, int ErrorCode, bool OldFileKept)
    : EWriteError(QString()), FFileName(FileName), FErrorCode(ErrorCode)
{
    QString text =
        QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.\n%2").arg(DisplayFileName(FileName), Cause());
    if (OldFileKept)
        text += QStringLiteral("\nDie bisherige Datei ist unverändert.");
    SetMessage(text);
}

QString EFileWriteError::Cause() const { return FileErrorCause(FErrorCode); }

bool EFileWriteError::DiskFull() const { return FErrorCode == ENOSPC || FErrorCode == EFBIG || FErrorCode == EDQUOT; }

QString FileErrorCause(int ErrorCode, TWriteRefusal Refusal)
{
    switch (ErrorCode) {
    case ENOSPC: return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT: return QStringLiteral("Der Speicherplatz, der Ihnen auf dem Datenträger zusteht, ist erschöpft.");
    case EFBIG: return QStringLiteral("Die Datei wäre größer, als hier erlaubt ist.");
    case EACCES:
    case EPERM:
        switch (Refusal) {
        case TWriteRefusal::File: return QStringLiteral("Sie haben keine Schreibrechte für diese Datei.");
        case TWriteRefusal::Folder: return QStringLiteral("Sie haben keine Schreibrechte in diesem Ordner.");
        case TWriteRefusal::Unknown: break;
        }
        return QStringLiteral("Es fehlt die Berechtigung, die Datei oder den Ordner zu schreiben.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT: return QStringLiteral("Der Ordner existiert nicht.");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR: return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    case EEXIST: return QStringLiteral("Unter diesem Namen gibt es bereits eine Datei.");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang.");
    case ELOOP: return QStringLiteral("Der Pfad enthält zu viele symbolische Verknüpfungen.");
    case EIO: return QStringLiteral("Beim Schreiben auf den Datenträger trat ein Ein-/Ausgabefehler auf.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Die Datei wird gerade benutzt.");
    case ENOMEM: return QStringLiteral("Es ist nicht genug Arbeitsspeicher frei.");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT: return QStringLiteral("Der Netzwerk-Datenträger ist nicht erreichbar.");
    case EXDEV: return QStringLiteral("Die Datei kann nicht auf einen anderen Datenträger verschoben werden.");
    case EINVAL: return QStringLiteral("Der Datenträger nimmt diesen Dateinamen nicht an.");
    case EBADF: return QStringLiteral("Die Datei ist bereits geschlossen.");
    default:
        return QStringLiteral("Systemfehler %1 (%2).").arg(ErrorCode).arg(QString::fromLocal8Bit(std::strerror(ErrorCode)));
    }
}

QString FileErrorAdvice(int ErrorCode)
{
    switch (ErrorCode) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Schaffen Sie Platz auf dem Datenträger oder wählen Sie einen anderen Ort, und versuchen "
                              "Sie es erneut.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Wählen Sie einen Ort, an dem Sie schreiben dürfen, oder lassen Sie sich die Schreibrechte "
                              "geben, und versuchen Sie es erneut.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Wählen Sie einen vorhandenen Ordner und versuchen Sie es erneut.");
    default: return QStringLiteral("Wählen Sie einen anderen Ort oder versuchen Sie es später erneut.");
    }
}

int WriteRefusalOfMissingFolder(const QString& Path)
{
    // Goes up to the first folder that is there: the one in which the missing ones would be made.
    QString folder = FolderOf(Path);
    for (int depth = 0; depth < 256; ++depth) {
        struct stat st {};
        const QByteArray name = EncodeFileName(folder);
        if (::stat(name.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            if (::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) != 0)
                return errno == EROFS ? EROFS : EACCES;
            return ENOENT;
        }
        if (errno != ENOENT)
            return errno;
        const QString up = FolderOf(folder);
        if (up == folder)
            break;
        folder = up;
    }
    return ENOENT;
}

// ---------------------------------------------------------------- the writer

TFileWriter::TFileWriter(const QString& FileName) : FFileName(FileName)
{
    if (FileName.isEmpty())
        Fail(ENOENT);
    int error = 0;
    FTarget = FollowLinks(FileName, &error);
    if (error != 0)
        Fail(error);
    struct stat old {};
    FOldExists = ::stat(EncodeFileName(FTarget).constData(), &old) == 0;
    if (FOldExists) {
        if (S_ISDIR(old.st_mode))
            Fail(EISDIR);
        // A file the user may not write is not his to replace, though the folder would allow it; one
        // marked read-only for everyone is not replaced by the administrator either.
        if (::faccessat(AT_FDCWD, EncodeFileName(FTarget).constData(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
        if ((old.st_mode & 0222) == 0)
            Fail(EACCES);
    }
    const QString folder = FolderOf(FTarget);
    const QString base = TempBase(FTarget);
    // Beside the target, so that the rename stays on one file system; the suffix keeps the name out of
    // the masks the program lists files by.
    for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
        FTemp = folder + u'/' + base + QStringLiteral(".~") + RandomSuffix();
        FHandle = ::open(EncodeFileName(FTemp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         FOldExists ? 0600 : 0666);
        if (FHandle < 0 && errno != EEXIST)
            break;
        // The lock says "being written" until the file is renamed or removed; a file of this pattern whose
        // lock can be taken was left by a writer that died (RemoveStaleTempFiles). Another's sweep may have
        // taken the file in the instant before the lock: then a new name.
        if (FHandle >= 0 && !HoldTempLock(FHandle)) {
            ::close(FHandle);
            FHandle = -1;
            errno = EEXIST;
        }
    }
    if (FHandle < 0) {
        // A folder that is missing because it could not be made says why it could not.
        const int cause = errno == ENOENT ? WriteRefusalOfMissingFolder(FTarget) : errno;
        FTemp.clear();
        Fail(cause);
    }
    if (FOldExists) {
        if (::fchmod(FHandle, old.st_mode & 07777) != 0)
            Fail(errno);
        // Another owner or group is kept where the system lets this user keep it.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(FHandle, old.st_uid, old.st_gid);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TFileWriter::~TFileWriter()
{
    if (!FDone)
        Discard();
}

void TFileWriter::Discard()
{
    RemoveTemp(FHandle, FTemp);
    FDone = true;
    if (isOpen())
        QIODevice::close();
}

void TFileWriter::Fail(int ErrorCode)
{
    FError = ErrorCode;
    Discard();
    throw EFileWriteError(FFileName, ErrorCode, FOldExists);
}

void TFileWriter::RaiseWriteError() const
{
    if (FError != 0)
        throw EFileWriteError(FFileName, FError, FOldExists);
}

void TFileWriter::RaiseIfFailed() const
{
    RaiseWriteError();
    if (FDone)
        throw EFileWriteError(FFileName, EBADF, FOldExists);
}

bool TFileWriter::WriteAll(const char* Data, int64_t Size)
{
    while (Size > 0) {
        const ssize_t n = ::write(FHandle, Data, size_t(std::min<int64_t>(Size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FError = errno;
            return false;
        }
        if (n == 0) {
            FError = EIO;
            return false;
        }
        Data += n;
        Size -= n;
    }
    return true;
}

int64_t TFileWriter::Write(const void* Buffer, int64_t Count)
{
    RaiseIfFailed();
    if (Count <= 0)
        return 0;
    // Through QIODevice, so that its position follows.
    if (QIODevice::write(static_cast<const char*>(Buffer), Count) != Count)
        Fail(FError != 0 ? FError : EIO);
    return Count;
}

int64_t TFileWriter::Read(void*, int64_t) { return 0; }

int64_t TFileWriter::Seek(int64_t Offset, TSeekOrigin Origin)
{
    RaiseIfFailed();
    int64_t to = Offset;
    if (Origin == soCurrent)
        to += pos();
    else if (Origin == soEnd)
        to += Size();
    if (to != pos() && !seek(to))
        Fail(FError != 0 ? FError : EINVAL);
    return pos();
}

int64_t TFileWriter::Size()
{
    struct stat st {};
    return FHandle >= 0 && ::fstat(FHandle, &st) == 0 ? int64_t(st.st_size) : 0;
}

qint64 TFileWriter::readData(char*, qint64) { return -1; }

qint64 TFileWriter::writeData(const char* Data, qint64 Size)
{
    if (FError != 0 || FHandle < 0)
        return -1;
    if (WriteAll(Data, Size))
        return Size;
    // Nothing more can come of this file: it goes at once, and Commit raises the error.
    RemoveTemp(FHandle, FTemp);
    return -1;
}

bool TFileWriter::seek(qint64 Pos)
{
    if (FHandle < 0 || FError != 0 || ::lseek(FHandle, off_t(Pos), SEEK_SET) < 0) {
        if (FError == 0)
            FError = errno != 0 ? errno : EBADF;
        return false;
    }
    return QIODevice::seek(Pos);
}

void TFileWriter::Commit()
{
    if (FError != 0)
        Fail(FError);
    RaiseIfFailed();
    if (::fsync(FHandle) != 0)
        Fail(errno);
    const int handle = std::exchange(FHandle, -1);
    // A second descriptor keeps the lock over the close and the rename, so that no sweep takes the file
    // in between.
    const int lockHolder = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    FHandle = lockHolder;
    // Some file systems report a failed write only at the close.
    if (::close(handle) != 0 && errno != EINTR)
        Fail(errno);
    if (::rename(EncodeFileName(FTemp).constData(), EncodeFileName(FTarget).constData()) != 0)
        Fail(errno);
    if (lockHolder >= 0)
        ::close(lockHolder);
    FHandle = -1;
    FTemp.clear();
    FDone = true;
    QIODevice::close();
    SyncFolder(FolderOf(FTarget));
}

void TFileWriter::Cancel() { Discard(); }

void TFileWriter::FailShortWrite()
{
    struct stat st {};
    int cause = EIO;
    if (FHandle >= 0 && ::fstat(FHandle, &st) == 0) {
        struct rlimit limit {};
        struct statvfs disk {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            uint64_t(st.st_size) >= uint64_t(limit.rlim_cur))
            cause = EFBIG;
        else if (::fstatvfs(FHandle, &disk) == 0 && uint64_t(disk.f_bavail) * disk.f_frsize < (1u << 20))
            cause = ENOSPC;
    }
    Fail(cause);
}

void WriteWholeFile(const QString& FileName, const QByteArray& Bytes)
{
    TFileWriter writer(FileName);
    writer.WriteBytes(Bytes);
    writer.Commit();
}

int RemoveStaleTempFiles(const QString& FileName)
{
    const QString target = FollowLinks(FileName);
    const QByteArray base = EncodeFileName(TempBase(target));
    if (base.isEmpty())
        return 0;
    return SweepFolder(FolderOf(target), [&](const QByteArray& Entry) { return IsTempName(Entry, base); });
}

int RemoveStaleTempFilesIn(const QString& Folder)
{
    return SweepFolder(Folder, [](const QByteArray& Entry) {
        const qsizetype mark = Entry.size() - 8;
        return mark > 0 && IsTempName(Entry, Entry.left(mark));
    });
}
