// The real program, started the way a person on a fresh machine starts it: as an ordinary user (when
// the tests run as root, the user "nobody"), with an empty home folder of its own.
#include "common/FilesBelow.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries of a folder that everybody may write to, owned by Uid and changed since Since.
QStringList NewEntriesOf(const QString& Folder, uint Uid, const QDateTime& Since)
{
    QStringList found;
    for (const QFileInfo& info :
         QDir(Folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (info.ownerId() == Uid && info.lastModified() >= Since)
            found << info.absoluteFilePath();
    return found;
}

// A copy of the program with what it loads from beside itself (its libraries, the metafile converter) in
// Folder, open to everyone: the build tree may lie where an ordinary user cannot enter (a clone under /root
// or in a home folder of mode 700). The copy finds its library beside itself. Empty when a file cannot be
// copied.
QString StageProgram(const QString& Program, const QString& Folder)
{
    const QDir beside = QFileInfo(Program).absoluteDir();
    QStringList files{QFileInfo(Program).fileName(), QStringLiteral("tagora-metafile")};
    files << beside.entryList({QStringLiteral("lib*.so"), QStringLiteral("lib*.so.*")}, QDir::Files);
    if (!QDir().mkpath(Folder))
        return {};
    for (const QString& f : files) {
        if (!beside.exists(f))
            continue;
        const QString to = QDir(Folder).filePath(f);
        if (!QFile::copy(beside.filePath(f), to))
            return {};
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    ::chmod(Folder.toLocal8Bit().constData(), 0755);
    return QDir(Folder).filePath(QFileInfo(Program).fileName());
}

void GiveTo(const QString& Path, const passwd* User)
{
    if (User) {
        ASSERT_EQ(::chown(Path.toLocal8Bit().constData(), User->pw_uid, User->pw_gid), 0) << Path.toStdString();
    }
}

} // namespace

TEST(FirstStart, RealProgramAsAnOrdinaryUserWritesOnlyIntoItsHome)
{
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/tagora");
    if (!QFileInfo(built).isExecutable())
        GTEST_SKIP() << "no program beside the tests";
    const bool asRoot = ::geteuid() == 0;
    const passwd* nobody = asRoot ? ::getpwnam("nobody") : nullptr;
    if (asRoot && !nobody)
        GTEST_SKIP() << "no user to start the program as";
    const uint uid = nobody ? nobody->pw_uid : ::geteuid();

    // Named like the real-session tests' folders, whose check for files written elsewhere passes over these.
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/tagora-desktop-first-start-XXXXXX"));
    ASSERT_TRUE(base.isValid());
    ::chmod(base.path().toLocal8Bit().constData(), 0755);
    const QString program = StageProgram(built, base.filePath(QStringLiteral("program")));
    ASSERT_FALSE(program.isEmpty()) << "the program could not be copied";
    const QString home = base.filePath(QStringLiteral("home"));
    const QString start = base.filePath(QStringLiteral("start")); // the folder the program is started in
    const QString options = home + QStringLiteral("/.local/share/KaltoSoft");
    ASSERT_TRUE(QDir().mkpath(options));
    ASSERT_TRUE(QDir().mkpath(start));
    // No question about updates, no printer warning, and a server on this machine where nothing listens:
    // the start runs through without a window that waits for an answer, and nothing leaves the machine.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    QFile opt(options + QStringLiteral("/TGA.opt"));
    ASSERT_TRUE(opt.open(QIODevice::WriteOnly));
    opt.write("[Status]\r\nWarnKeinDrucker=0\r\n[Update]\r\nIntervall=4\r\n[Internet]\r\nServer=http://127.0.0.1:" +
              QByteArray::number(closedPort) + "\r\n");
    opt.close();
    const QString runtime = base.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(runtime.toLocal8Bit().constData(), 0700);
    for (const QString& path : {home, home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share"), options,
                                opt.fileName(), start, runtime})
        GiveTo(path, nobody);

    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(start);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    if (asRoot)
        process.start(QStringLiteral("setpriv"),
                      {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
    else
        process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));

    // The first start writes the label-sheet files in its first steps; then it waits for the user.
    const auto sheetFiles = [&] {
        QStringList names;
        for (const QString& f : FilesBelow(home))
            if (f.endsWith(QStringLiteral("Etiketten.tgb")))
                names << QFileInfo(f).fileName();
        return names;
    };
    QElapsedTimer clock;
    clock.start();
    while (!sheetFiles().contains(QStringLiteral("AnwEtiketten.tgb")) && clock.elapsed() < 60000 &&
           process.state() == QProcess::Running)
        QThread::msleep(100);
    QThread::msleep(500);
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(10000);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());

    EXPECT_TRUE(stillRunning) << "the program ended: " << errors.toStdString();
    for (const char* name : {"StdEtiketten.tgb", "AnwEtiketten.tgb"})
        EXPECT_TRUE(sheetFiles().contains(QString::fromLatin1(name)))
            << name << " not in the home folder; files: " << FilesBelow(home).join(u' ').toStdString() << "\n"
            << errors.toStdString();
    EXPECT_TRUE(FilesBelow(start).isEmpty()) << FilesBelow(start).join(u' ').toStdString();
    // Outside its home an ordinary user can write only where everybody may.
    QStringList outside;
    if (asRoot) {
        for (const char* folder : {"/tmp", "/var/tmp", "/dev/shm"})
            outside << NewEntriesOf(QString::fromLatin1(folder), uid, since);
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u' ').toStdString();
}
