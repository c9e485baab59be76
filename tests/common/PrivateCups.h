// A CUPS scheduler of the test's own: a private configuration, spool and socket (no network port), and
// queues whose backend keeps each job as it arrives, with its options, in a folder. The program finds the
// queues through the print system like any installed printer once CUPS_SERVER names the socket
// (UsePrivateCups). Stopped by its process id when the object goes.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace privatecups {

// Lists itself when asked for devices; otherwise writes the job and its options into the folder of its
// device URI.
inline const char* const CaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out=${DEVICE_URI#capture:}
printf '%s' "$5" > "$out/job-$1.options"
if [ -n "$6" ]; then cat "$6" > "$out/job-$1.tmp"; else cat > "$out/job-$1.tmp"; fi
chmod 644 "$out/job-$1.tmp" "$out/job-$1.options"
mv "$out/job-$1.tmp" "$out/job-$1.pdf"
)";

// The print system keeps the server it first talked to; this makes it read CUPS_SERVER again.
inline void ReconnectPrintSystem()
{
    using TSetServer = void (*)(const char*);
    if (auto setServer = reinterpret_cast<TSetServer>(dlsym(RTLD_DEFAULT, "cupsSetServer")))
        setServer(nullptr);
}

inline bool WriteText(const QString& File, const QString& Text, QFile::Permissions Permissions = {})
{
    QFile f(File);
    if (!f.open(QIODevice::WriteOnly) || f.write(Text.toUtf8()) < 0)
        return false;
    f.close();
    return Permissions == QFile::Permissions() || f.setPermissions(Permissions);
}

class TPrivateCups {
public:
    TPrivateCups()
    {
        const QFile::Permissions open755 = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // The scheduler refuses backends in folders others may write to; the backend writes as user lp.
        QFile::setPermissions(FDir.path(), open755);
        QDir d(FDir.path());
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "bin/backend", "out"})
            d.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(d.filePath("out"), open755 | QFile::WriteGroup | QFile::WriteOther);
        QFile::link("/usr/lib/cups/filter", d.filePath("bin/filter"));
        QFile::link("/usr/lib/cups/daemon", d.filePath("bin/daemon"));
        WriteText(d.filePath("bin/backend/capture"), QString::fromUtf8(CaptureBackend), open755);
        Socket = d.filePath("cups.sock");
        Out = d.filePath("out");
        WriteText(d.filePath("conf/cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                      .arg(Socket));
        QString files = QStringLiteral("RequestRoot %1/spool\nTempDir %1/tmp\nServerBin %1/bin\nCacheDir %1/cache\n"
                                       "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                       "PageLog %1/log/page_log\n")
                            .arg(FDir.path());
        // A scheduler run by root hands jobs to an unprivileged user.
        if (geteuid() == 0)
            files += QStringLiteral("User lp\nGroup lp\nSystemGroup root\n");
        WriteText(d.filePath("conf/cups-files.conf"), files);
        Start();
    }
    ~TPrivateCups()
    {
        Stop();
        if (FUsed) {
            qunsetenv("CUPS_SERVER");
            ReconnectPrintSystem();
        }
    }
    TPrivateCups(const TPrivateCups&) = delete;
    TPrivateCups& operator=(const TPrivateCups&) = delete;

    void Start()
    {
        QDir d(FDir.path());
        FScheduler.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        FScheduler.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d.filePath("conf/cupsd.conf"),
                                 QStringLiteral("-s"), d.filePath("conf/cups-files.conf")});
        FScheduler.setProcessChannelMode(QProcess::ForwardedChannels);
        FScheduler.start();
        if (!FScheduler.waitForStarted(10000))
            return;
        for (int i = 0; i < 300 && !Answers(); ++i)
            QThread::msleep(100);
    }
    // Ends the scheduler (the print service down).
    void Stop()
    {
        if (FScheduler.state() != QProcess::NotRunning) {
            ::kill(pid_t(FScheduler.processId()), SIGTERM);
            if (!FScheduler.waitForFinished(10000))
                FScheduler.kill();
        }
    }
    bool Running() const { return FScheduler.state() == QProcess::Running && QFileInfo::exists(Socket); }
    // The program's print system talks to this scheduler from now on, until the object goes.
    void Use()
    {
        qputenv("CUPS_SERVER", Socket.toLocal8Bit());
        ReconnectPrintSystem();
        FUsed = true;
    }
    QString Log() const
    {
        QFile f(FDir.filePath("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Runs a command of the print system against this scheduler; its error output when it failed.
    QString Run(const QString& Program, const QStringList& Args, QString* Output = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket);
        p.setProcessEnvironment(env);
        p.start(Program, Args);
        p.waitForFinished(30000);
        if (Output)
            *Output = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode() == 0 && p.exitStatus() == QProcess::NormalExit ? QString()
                                                                           : QString::fromUtf8(p.readAllStandardError());
    }
    // A queue that keeps its jobs in Out; with a PPD of the fixtures, else raw.
    QString AddQueue(const QString& Name, const QString& Ppd = QString()) const
    {
        QStringList args{QStringLiteral("-p"), Name, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("capture:") + Out};
        if (!Ppd.isEmpty())
            args << QStringLiteral("-P") << Ppd;
        return Run(QStringLiteral("lpadmin"), args);
    }
    // The jobs the backend received so far, in the order of their numbers.
    QStringList Jobs() const
    {
        QStringList jobs = QDir(Out).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
        for (QString& j : jobs)
            j = QDir(Out).filePath(j);
        return jobs;
    }
    // The jobs the scheduler knows of, held, waiting or done.
    QString AllJobs() const
    {
        QString out;
        Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, &out);
        return out.trimmed();
    }
    // Waits up to Seconds for the backend's Count-th job; its file, or empty.
    QString WaitForJob(int Count, int Seconds = 30) const
    {
        for (int i = 0; i < Seconds * 10; ++i) {
            const QStringList jobs = Jobs();
            if (jobs.size() >= Count)
                return jobs[Count - 1];
            QThread::msleep(100);
        }
        return {};
    }
    QString Options(const QString& Job) const
    {
        QFile f(Job.left(Job.size() - 4) + QStringLiteral(".options"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString Socket;
    QString Out;

private:
    bool Answers() const
    {
        if (!QFileInfo::exists(Socket))
            return false;
        QString out;
        return Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out).isEmpty() &&
            out.contains(QStringLiteral("is running"));
    }
    QTemporaryDir FDir;
    QProcess FScheduler;
    bool FUsed = false;
};

} // namespace privatecups
