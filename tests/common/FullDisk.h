// A disk that is full, for the tests of what the program writes: a limit on the size of the files this
// process may write (RLIMIT_FSIZE, with SIGXFSZ ignored so a write past it fails with EFBIG instead of
// ending the process), which needs no privilege and runs everywhere; and a real small tmpfs, mounted in
// a user and mount namespace of a child process (`unshare -Urm`) where the system allows one.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// While it lives, no file of this process grows beyond Bytes.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// Fills the file system of Folder up to Free bytes or less: the filler file "fill" is written until the
// disk is full and then cut back by Free bytes.
inline bool FillDiskBut(const QString& Folder, off_t Free)
{
    const QByteArray name = QFile::encodeName(Folder + QStringLiteral("/fill"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    static const QByteArray block(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n <= 0)
            break;
        size += n;
    }
    const bool cut = ::ftruncate(fd, size > Free ? size - Free : 0) == 0;
    ::close(fd);
    return cut;
}

// Runs the test Filter of this test program again in a child with a tmpfs of SizeKb kilobytes mounted on
// Folder (an empty folder), the folder's name in TAGORA_TMPFS. The result: the child's exit code, or -1
// when no namespace or tmpfs can be had here (no unshare, unprivileged namespaces switched off).
inline int RunOnTmpfs(const QString& Filter, const QString& Folder, int SizeKb, QString* Output = nullptr)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return -1;
    QProcess probe;
    probe.start(unshare, {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("mount -t tmpfs -o size=%1k none \"$0\"").arg(SizeKb), Folder});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_TMPFS"), Folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(unshare, {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("mount -t tmpfs -o size=%1k none \"$0\" && exec \"$1\" \"$2\"").arg(SizeKb),
                          Folder, QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + Filter});
    if (!child.waitForFinished(300000))
        return -2;
    if (Output)
        *Output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -3;
}

// The parent's side of a tmpfs test: runs Filter (one test) on a tmpfs of SizeKb kilobytes and expects it
// to pass; skips with a message where no tmpfs can be had.
inline void ExpectPassedOnTmpfs(const QString& Filter, int SizeKb)
{
    QTemporaryDir dir;
    QString output;
    const int code = RunOnTmpfs(Filter, dir.path(), SizeKb, &output);
    if (code == -1)
        GTEST_SKIP() << "no tmpfs to be had here (no user namespaces): the file-size limit stands in";
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
