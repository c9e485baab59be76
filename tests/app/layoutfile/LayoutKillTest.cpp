// A layout of a few megabytes saved again and again by a child process through the program's own save,
// killed (SIGKILL) at random moments while the save writes its file: the layout file, and its backup, is
// always the old or the new version whole, and what a killed save left beside it goes with the next save.
// TAGORA_SAVE_KILLS sets the number of kills that come inside a save (6 by default; 100 for a run by hand).
#include "common/OpenDocument.h"

#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "fields/text/FeldNotizen.h"
#include "foundation/settings/ProgOptionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How the files of a folder whose names begin with Prefix are written, as the system reports it: a write
// into a file, and its close after writing (reported under the name the file has then: a file renamed while
// open is closed under its new name). Whatever way a save writes (beside the file or over it), the moments
// it writes are between its first write and the close.
class TWriteWatch {
public:
    enum TEvent { None, Written, Closed };

    TWriteWatch(const QString& Folder, const QString& Prefix) : FPrefix(Prefix)
    {
        FHandle = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FHandle >= 0)
            ::inotify_add_watch(FHandle, QFile::encodeName(Folder).constData(), IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~TWriteWatch()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TWriteWatch(const TWriteWatch&) = delete;
    TWriteWatch& operator=(const TWriteWatch&) = delete;

    bool Valid() const { return FHandle >= 0; }
    // The next event of a file of the prefix, waiting up to Ms for it; None when none came.
    TEvent Next(int Ms, QString* Name)
    {
        QElapsedTimer uhr;
        uhr.start();
        for (;;) {
            while (FAt < FSize) {
                const auto* e = reinterpret_cast<const inotify_event*>(FBuffer + FAt);
                FAt += sizeof(inotify_event) + e->len;
                const QString name = e->len ? QFile::decodeName(e->name) : QString();
                if (!name.startsWith(FPrefix))
                    continue;
                *Name = name;
                return e->mask & IN_MODIFY ? Written : Closed;
            }
            const qint64 rest = Ms - uhr.elapsed();
            pollfd p{FHandle, POLLIN, 0};
            if (rest < 0 || ::poll(&p, 1, int(rest)) <= 0)
                return None;
            const ssize_t n = ::read(FHandle, FBuffer, sizeof FBuffer);
            FAt = 0;
            FSize = n > 0 ? n : 0;
        }
    }
    // Forgets what was reported so far.
    void Drain()
    {
        QString name;
        while (Next(0, &name) != None) {
        }
    }

private:
    QString FPrefix;
    int FHandle = -1;
    alignas(inotify_event) char FBuffer[64 * 1024];
    ssize_t FAt = 0, FSize = 0;
};

int SaveKills()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TAGORA_SAVE_KILLS", &ok);
    return ok && n > 0 ? n : 6;
}

} // namespace

// The child: saves the two versions once and keeps them as references (a layout written by another
// process differs in what each process makes anew), then saves them in turn until it is killed, with a
// line for each save done.
TEST_F(OpenDocumentTest, SaveLoopOfTheKillTest)
{
    const QString ziel = qEnvironmentVariable("TAGORA_KILL_CHILD");
    if (ziel.isEmpty())
        GTEST_SKIP() << "runs only as the child of KillsDuringSavesOfALargeLayoutLeaveOldOrNewWhole";
    TProgOptionen optionen;
    optionen.FBackupFile = true;
    GlobalOptionen = &optionen;
    // Some megabytes: a notes field of a long text.
    auto* notiz = new TFeldNotizen(Layout->LayoutEtikett1(), nullptr, 10, 10);
    notiz->SetWidth(300);
    notiz->SetHeight(100);
    QString text(1500000, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(u'a' + i % 26));
    notiz->SetZeigeUeberschrift(false);
    notiz->SetText(text);
    static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(notiz);
    Datei->OnSaveDialog = [&](const QString&) { return ziel + QStringLiteral(".tgl"); };
    for (int i = 0; i < 2; ++i) {
        const QString ref = ziel + QStringLiteral(".ref%1").arg(i);
        Layout->SetAnzKopien(i + 1);
        ASSERT_TRUE(Datei->SaveLayout(false));
        ASSERT_TRUE(QFile::copy(ziel + QStringLiteral(".tgl"), ref + QStringLiteral(".part")));
        ASSERT_TRUE(QFile::rename(ref + QStringLiteral(".part"), ref));
    }
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    // A line as each save begins and one with its milliseconds as it ends: the parent kills inside one.
    for (int i = 0;; ++i) {
        Layout->SetAnzKopien(i % 2 + 1);
        QElapsedTimer dauer;
        dauer.start();
        std::fputs("anfang\n", stdout);
        std::fflush(stdout);
        Datei->SaveLayout(false);
        std::printf("fertig %lld\n", qlonglong(dauer.elapsed()));
        std::fflush(stdout);
    }
}

TEST_F(OpenDocumentTest, KillsDuringSavesOfALargeLayoutLeaveOldOrNewWhole)
{
    const QString ziel = Dir.filePath(QStringLiteral("Gross"));
    const int kills = SaveKills();
    int saves = 0, versuche = 0;
    // Kills that came inside a save, and those that left the save's temporary file beside the layout.
    int imSpeichern = 0, imSchreiben = 0;
    const auto uebrig = [&] {
        return QDir(Dir.path()).entryList({QStringLiteral("Gross.tgl.~*"), QStringLiteral("Gross-*.~tgbak")},
                                          QDir::Files | QDir::Hidden | QDir::System);
    };
    // A kill that came after the save it was meant for is tried again, up to twice the number asked for more:
    // on a loaded machine the child may be faster than this test now and then, never every time.
    for (; imSpeichern < kills && versuche < 3 * kills; ++versuche) {
        QFile::remove(ziel + QStringLiteral(".ref0"));
        QFile::remove(ziel + QStringLiteral(".ref1"));
        TWriteWatch schreiben(Dir.path(), QStringLiteral("Gross.tgl"));
        ASSERT_TRUE(schreiben.Valid()) << "no inotify here";
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAGORA_KILL_CHILD"), ziel);
        // The killed child cannot remove its own temporary folders: they go with this test's.
        env.insert(QStringLiteral("TMPDIR"), Dir.path());
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=OpenDocumentTest.SaveLoopOfTheKillTest")});
        ASSERT_TRUE(kind.waitForStarted());
        QByteArray ausgabe;
        while (!ausgabe.contains("bereit")) {
            ASSERT_TRUE(kind.waitForReadyRead(60000)) << "the child never got ready: " << ausgabe.toStdString();
            ausgabe += kind.readAllStandardOutput();
        }
        // The time a save writes its file, from its first write to the close, measured on the saves the
        // child does now; then a random moment within the first nine tenths of that time in one of the next
        // few saves. Measured here and now, the kill comes inside the write however loaded the machine is.
        schreiben.Drain();
        const int welcher = QRandomGenerator::global()->bounded(2, 5);
        int gemessen = 0;
        qint64 fenster = -1, beginn = 0;
        QString offen, name;
        QElapsedTimer uhr;
        uhr.start();
        for (;;) {
            const TWriteWatch::TEvent e = schreiben.Next(60000, &name);
            ASSERT_NE(e, TWriteWatch::None) << "the child stopped saving";
            if (e == TWriteWatch::Written && offen.isEmpty()) {
                if (gemessen >= welcher)
                    break;
                offen = name;
                beginn = uhr.nsecsElapsed();
            } else if (e == TWriteWatch::Closed && !offen.isEmpty()) {
                fenster = (uhr.nsecsElapsed() - beginn) / 1000;
                ++gemessen;
                offen.clear();
            }
        }
        QThread::usleep(
            quint64(QRandomGenerator::global()->bounded(qint64(0), std::max<qint64>(1, fenster * 9 / 10))));
        ::kill(pid_t(kind.processId()), SIGKILL);
        kind.waitForFinished();
        ausgabe += kind.readAllStandardOutput();
        // The save that began was not done when the kill came.
        const bool drinnen = ausgabe.lastIndexOf("anfang") > ausgabe.lastIndexOf("fertig");
        imSpeichern += drinnen;
        saves += int(ausgabe.count("fertig"));
        const QStringList reste = uebrig();
        // At most this kill's own: the temporary file and a second name of the backup being made.
        EXPECT_LE(reste.size(), 2) << "the temporary files of earlier kills are still there: "
                                   << reste.join(u' ').toStdString();
        imSchreiben += int(!reste.filter(QStringLiteral("Gross.tgl.~")).isEmpty());

        const QByteArray ref0 = FileBytes(ziel + QStringLiteral(".ref0"));
        const QByteArray ref1 = FileBytes(ziel + QStringLiteral(".ref1"));
        ASSERT_GT(ref0.size(), 1000000);
        ASSERT_NE(ref0, ref1);
        const QByteArray layout = FileBytes(ziel + QStringLiteral(".tgl"));
        EXPECT_TRUE(layout == ref0 || layout == ref1)
            << "the layout after kill " << versuche << " is not whole (" << layout.size() << " bytes)";
        const QByteArray backup = FileBytes(ziel + QStringLiteral(".tgbak"));
        EXPECT_TRUE(backup == ref0 || backup == ref1)
            << "the backup after kill " << versuche << " is not whole (" << backup.size() << " bytes)";
    }
    std::printf("%d kills, %d of them inside a save, %d leaving a temporary file, during %d saves of a layout of "
                "%lld bytes\n",
                versuche, imSpeichern, imSchreiben, saves,
                qlonglong(FileBytes(ziel + QStringLiteral(".ref0")).size()));
    // A test of kills during saves that saw none proves nothing.
    EXPECT_EQ(imSpeichern, kills) << "of " << versuche << " kills, too few came inside a save";
    // The next save takes away what the killed ones left, and leaves nothing of its own.
    Datei->OnSaveDialog = [&](const QString&) { return ziel + QStringLiteral(".tgl"); };
    ASSERT_TRUE(Datei->SaveLayout(false)) << Meldungen.join(u'\n').toStdString();
    EXPECT_TRUE(uebrig().isEmpty()) << uebrig().join(u' ').toStdString();
}

#if defined(__x86_64__)

namespace {

// The moments a kill must be able to come in without harm, each found by the system call the save makes
// there: the child is traced (ptrace), stopped at that call and killed, so the kill comes exactly there
// however fast or loaded the machine is.
enum class TKillAt {
    MidWrite,          // half the new layout written into the temporary file, the other half not yet
    BeforeRename,      // the temporary file written, flushed and closed, the rename not yet made
    AfterRename,       // the new file in place, the folder not yet flushed
    AfterBackupLink,   // the backup's second name made, not yet renamed to the backup
    BeforeBackupRename // the same, at the rename's call
};

const char* KillAtName(TKillAt At)
{
    switch (At) {
    case TKillAt::MidWrite: return "in the middle of the write";
    case TKillAt::BeforeRename: return "just before the rename";
    case TKillAt::AfterRename: return "just after the rename";
    case TKillAt::AfterBackupLink: return "just after the backup's link";
    case TKillAt::BeforeBackupRename: return "at the backup's rename";
    }
    return "";
}

// A string of the traced process, read from its memory.
QByteArray TracedString(pid_t Pid, unsigned long long Address)
{
    QFile mem(QStringLiteral("/proc/%1/mem").arg(Pid));
    if (Address == 0 || !mem.open(QIODevice::ReadOnly) || !mem.seek(qint64(Address)))
        return {};
    const QByteArray bytes = mem.read(4096);
    return bytes.left(bytes.indexOf('\0'));
}

QByteArray FdPath(pid_t Pid, unsigned long long Fd)
{
    return QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(Pid).arg(Fd)));
}

// The child process of SaveLoopOfTheKillTest, started with its output on a pipe.
struct TSaveChild {
    pid_t Pid = -1;
    int Out = -1;
};

TSaveChild StartSaveChild(const QString& Ziel, const QString& TempFolder)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray ziel = QFile::encodeName(Ziel), temp = QFile::encodeName(TempFolder);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("TAGORA_KILL_CHILD", ziel.constData(), 1);
        ::setenv("TMPDIR", temp.constData(), 1);
        ::execl(program.constData(), program.constData(), "--gtest_filter=OpenDocumentTest.SaveLoopOfTheKillTest",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Waits for "bereit" on the child's output; false after a minute without it.
bool WaitReady(const TSaveChild& Child)
{
    QByteArray got;
    QElapsedTimer uhr;
    uhr.start();
    while (!got.contains("bereit") && uhr.elapsed() < 60000) {
        pollfd p{Child.Out, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(Child.Out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, n);
    }
    return got.contains("bereit");
}

// Traces the child's main thread from its next system call on and kills it at At. False when the child
// ended or the moment did not come within a minute of saves.
bool KillAt(pid_t Pid, TKillAt At, const QByteArray& Layout)
{
    if (::ptrace(PTRACE_SEIZE, Pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD)) != 0 ||
        ::ptrace(PTRACE_INTERRUPT, Pid, nullptr, nullptr) != 0)
        return false;
    const QByteArray folder = Layout.left(Layout.lastIndexOf('/') + 1);
    bool entering = true, halved = false;
    int halvedFd = -1;
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        int status = 0;
        if (::waitpid(Pid, &status, __WALL) != Pid || WIFEXITED(status) || WIFSIGNALED(status))
            return false;
        const bool syscallStop = WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80);
        if (syscallStop) {
            user_regs_struct regs{};
            ::ptrace(PTRACE_GETREGS, Pid, nullptr, &regs);
            const auto call = regs.orig_rax;
            bool kill = false;
            if (call == SYS_write) {
                const QByteArray path = FdPath(Pid, regs.rdi);
                const bool temporary = path.startsWith(folder) && path != Layout &&
                                       path.mid(folder.size()).startsWith(Layout.mid(folder.size())) &&
                                       !path.contains(".ref") && !path.contains("tgbak");
                if (At == TKillAt::MidWrite && entering && temporary) {
                    if (!halved && regs.rdx > 1) {
                        // Only half this time: the writer writes the rest with a second call, and the kill
                        // comes at that one.
                        regs.rdx /= 2;
                        ::ptrace(PTRACE_SETREGS, Pid, nullptr, &regs);
                        halved = true;
                        halvedFd = int(regs.rdi);
                    } else if (halved && int(regs.rdi) == halvedFd) {
                        kill = true;
                    }
                }
            } else if (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2 || call == SYS_link ||
                       call == SYS_linkat) {
                const bool at = call != SYS_rename && call != SYS_link;
                const QByteArray from = TracedString(Pid, at ? regs.rsi : regs.rdi);
                const QByteArray to = TracedString(Pid, at ? regs.r10 : regs.rsi);
                const bool isLink = call == SYS_link || call == SYS_linkat;
                const bool toLayout = to == Layout || to.endsWith('/' + Layout.mid(folder.size()));
                const bool toBackup = to.endsWith(".tgbak") && !to.endsWith(".~tgbak");
                switch (At) {
                case TKillAt::MidWrite: break;
                case TKillAt::BeforeRename: kill = entering && !isLink && toLayout; break;
                case TKillAt::AfterRename: kill = !entering && !isLink && toLayout; break;
                case TKillAt::AfterBackupLink: kill = !entering && isLink && to.endsWith(".~tgbak"); break;
                case TKillAt::BeforeBackupRename: kill = entering && !isLink && toBackup && from.endsWith(".~tgbak"); break;
                }
            }
            if (kill) {
                ::kill(Pid, SIGKILL);
                ::waitpid(Pid, &status, __WALL);
                return true;
            }
            entering = !entering;
        }
        if (uhr.elapsed() > 60000) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, &status, __WALL);
            return false;
        }
        // A stop of another kind (the interrupt, a signal) passes its signal on, if it carries one.
        const int pass = WIFSTOPPED(status) && !syscallStop && (status >> 16) == 0 && WSTOPSIG(status) != SIGTRAP
                             ? WSTOPSIG(status)
                             : 0;
        if (WIFSTOPPED(status) && (status >> 16) == PTRACE_EVENT_STOP)
            entering = true;
        ::ptrace(PTRACE_SYSCALL, Pid, nullptr, reinterpret_cast<void*>(intptr_t(pass)));
    }
}

} // namespace

// A kill at each step of a save where it could do harm: in the middle of writing the temporary file,
// before and after its rename over the layout, after the backup's second name was made and at its rename.
// The layout and its backup are each the old or the new version whole, and the next save leaves nothing
// behind.
TEST_F(OpenDocumentTest, KillsAtEachStepOfASaveLeaveOldOrNewWhole)
{
    const QString ziel = Dir.filePath(QStringLiteral("Gross"));
    const QByteArray layout = QFile::encodeName(ziel + QStringLiteral(".tgl"));
    for (const TKillAt at : {TKillAt::MidWrite, TKillAt::BeforeRename, TKillAt::AfterRename,
                             TKillAt::AfterBackupLink, TKillAt::BeforeBackupRename}) {
        SCOPED_TRACE(KillAtName(at));
        QFile::remove(ziel + QStringLiteral(".ref0"));
        QFile::remove(ziel + QStringLiteral(".ref1"));
        const TSaveChild child = StartSaveChild(ziel, Dir.path());
        ASSERT_GT(child.Pid, 0);
        const bool ready = WaitReady(child);
        const bool killed = ready && KillAt(child.Pid, at, layout);
        if (!killed) {
            ::kill(child.Pid, SIGKILL);
            ::waitpid(child.Pid, nullptr, 0);
        }
        ::close(child.Out);
        ASSERT_TRUE(ready) << "the child never got ready";
        ASSERT_TRUE(killed) << "the save never came to that step";
        const QByteArray ref0 = FileBytes(ziel + QStringLiteral(".ref0"));
        const QByteArray ref1 = FileBytes(ziel + QStringLiteral(".ref1"));
        ASSERT_GT(ref0.size(), 1000000);
        ASSERT_NE(ref0, ref1);
        const QByteArray datei = FileBytes(ziel + QStringLiteral(".tgl"));
        EXPECT_TRUE(datei == ref0 || datei == ref1) << "the layout is not whole (" << datei.size() << " bytes)";
        const QByteArray backup = FileBytes(ziel + QStringLiteral(".tgbak"));
        EXPECT_TRUE(backup == ref0 || backup == ref1) << "the backup is not whole (" << backup.size() << " bytes)";
    }
    // The next save takes away what the killed ones left, and leaves nothing of its own.
    Datei->OnSaveDialog = [&](const QString&) { return ziel + QStringLiteral(".tgl"); };
    ASSERT_TRUE(Datei->SaveLayout(false)) << Meldungen.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(Dir.path())
                    .entryList({QStringLiteral("Gross.tgl.~*"), QStringLiteral("Gross*.~tgbak")},
                               QDir::Files | QDir::Hidden | QDir::System)
                    .isEmpty());
}

#endif
