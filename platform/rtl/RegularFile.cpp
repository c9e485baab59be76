#include "platform/rtl/RegularFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

QString SystemReason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// Whole megabytes, rounded up ("10.240 MB").
QString Megabytes(int64_t Bytes)
{
    const int64_t mb = (Bytes + (int64_t(1) << 20) - 1) >> 20;
    // German thousands ("10.240"), without the formatting library: the thumbnail readers link this file alone.
    QString digits = QString::number(mb);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits + QStringLiteral(" MB");
}

} // namespace

namespace {

// Opens FileName without blocking and checks kind and size on the opened file. Returns the descriptor
// (the caller closes it) when the file is a regular file of at most MaxBytes, else -1 with Result's
// status set.
int OpenChecked(const QString& FileName, int64_t MaxBytes, TRegularFile& Result)
{
    const QByteArray path = EncodeFileName(FileName);
    if (path.isEmpty())
        return -1;
    // O_NONBLOCK: opening a FIFO without a writer, or a device that would wait, returns at once.
    int fd;
    do
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        Result.Status = error == ENOENT || error == ENOTDIR || error == ELOOP ? TRegularFileStatus::Missing
                        : error == EISDIR                                    ? TRegularFileStatus::NotRegular
                                                                             : TRegularFileStatus::Unreadable;
        Result.Reason = SystemReason(error);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Result.Status = TRegularFileStatus::Unreadable;
        Result.Reason = SystemReason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        Result.Status = TRegularFileStatus::NotRegular;
        ::close(fd);
        return -1;
    }
    Result.Size = int64_t(st.st_size);
    if (Result.Size > MaxBytes) {
        Result.Status = TRegularFileStatus::TooLarge;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TRegularFile ProbeRegularFile(const QString& FileName, int64_t MaxBytes)
{
    TRegularFile result;
    const TFd file(OpenChecked(FileName, std::max<int64_t>(MaxBytes, 0), result));
    if (file.Get() >= 0)
        result.Status = TRegularFileStatus::Ok;
    return result;
}

TRegularFile ReadRegularFile(const QString& FileName, int64_t MaxBytes)
{
    TRegularFile result;
    MaxBytes = std::max<int64_t>(MaxBytes, 0);
    const TFd file(OpenChecked(FileName, MaxBytes, result));
    const int fd = file.Get();
    if (fd < 0)
        return result;
    // A regular file never waits; it may still grow between fstat and the read, so at most one byte
    // beyond the limit is read to notice that.
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<int64_t>(result.Size, MaxBytes) + 1));
    int64_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > MaxBytes)
                break;
            bytes.resize(qsizetype(std::min<int64_t>(have * 2 + 4096, MaxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            result.Status = TRegularFileStatus::Unreadable;
            result.Reason = SystemReason(errno);
            return result;
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > MaxBytes) {
        result.Status = TRegularFileStatus::TooLarge;
        result.Size = std::max(result.Size, have);
        return result;
    }
    bytes.resize(qsizetype(have));
    result.Status = TRegularFileStatus::Ok;
    result.Size = have;
    result.Bytes = std::move(bytes);
    return result;
}

bool OpenRegularFile(QFile& File, const QString& FileName, int64_t MaxBytes, TRegularFile& Result)
{
    Result = TRegularFile();
    File.close();
    const int fd = OpenChecked(FileName, std::max<int64_t>(MaxBytes, 0), Result);
    if (fd < 0)
        return false;
    // A regular file never waits; blocking again, a read returns what the disk gives, never EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!File.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // QFile owns the descriptor from the call on, also where it refuses it.
        Result.Status = TRegularFileStatus::Unreadable;
        Result.Reason = File.errorString();
        return false;
    }
    Result.Status = TRegularFileStatus::Ok;
    return true;
}

QString RegularFileProblem(const QString& FileName, const TRegularFile& File, int64_t MaxBytes)
{
    const QString name = DisplayFileName(FileName);
    switch (File.Status) {
    case TRegularFileStatus::Ok: return QString();
    case TRegularFileStatus::Missing:
        return QStringLiteral("Die Datei \"%1\" gibt es nicht. Bitte prüfen Sie den Namen und den Ordner.").arg(name);
    case TRegularFileStatus::NotRegular:
        return QStringLiteral(
                   "\"%1\" ist keine gewöhnliche Datei (sondern ein Ordner, eine Warteschlange oder ein Gerät) und "
                   "wird nicht gelesen. Bitte wählen Sie eine Datei.")
            .arg(name);
    case TRegularFileStatus::TooLarge:
        return QStringLiteral("Die Datei \"%1\" ist mit %2 größer als die hier erlaubten %3 und wird nicht gelesen. "
                              "Bitte verwenden Sie eine kleinere Datei.")
            .arg(name, Megabytes(File.Size), Megabytes(MaxBytes));
    case TRegularFileStatus::Unreadable:
        return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2. Bitte prüfen Sie, ob Sie sie lesen "
                              "dürfen.")
            .arg(name, File.Reason);
    }
    return QString();
}

QByteArray LoadRegularFile(const QString& FileName, int64_t MaxBytes)
{
    TRegularFile file = ReadRegularFile(FileName, MaxBytes);
    if (!file.Ok())
        throw EFOpenError(RegularFileProblem(FileName, file, MaxBytes));
    return std::move(file.Bytes);
}
