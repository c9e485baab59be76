// Prints a label sheet through a real CUPS scheduler: the test starts its own scheduler with a private
// configuration, spool and socket, and one queue whose backend writes each job into a folder; the program
// finds the queue through the print system like any installed printer.
#include <gtest/gtest.h>

#include "common/Fixtures.h"
#include "document/sheets/LabelCheck.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace {

const char* const QueueName = "Etiketten";

const char* const CaptureBackend = R"(#!/bin/sh
# Lists itself when asked for devices; otherwise writes the job into the folder of its device URI.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out=${DEVICE_URI#capture:}
if [ -n "$6" ]; then cat "$6" > "$out/job-$1.tmp"; else cat > "$out/job-$1.tmp"; fi
chmod 644 "$out/job-$1.tmp"
mv "$out/job-$1.tmp" "$out/job-$1.pdf"
)";

// The print system keeps the server it first talked to; this makes it read CUPS_SERVER again.
void ReconnectPrintSystem()
{
    using TSetServer = void (*)(const char*);
    if (auto setServer = reinterpret_cast<TSetServer>(dlsym(RTLD_DEFAULT, "cupsSetServer")))
        setServer(nullptr);
}

bool WriteText(const QString& File, const QString& Text, QFile::Permissions Permissions = {})
{
    QFile f(File);
    if (!f.open(QIODevice::WriteOnly) || f.write(Text.toUtf8()) < 0)
        return false;
    f.close();
    return Permissions == QFile::Permissions() || f.setPermissions(Permissions);
}

// A scheduler of the test's own, stopped by its process id when the object goes.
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
            d.mkpath(sub);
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

        FScheduler.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        FScheduler.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d.filePath("conf/cupsd.conf"),
                                 QStringLiteral("-s"), d.filePath("conf/cups-files.conf")});
        FScheduler.setProcessChannelMode(QProcess::ForwardedChannels);
        FScheduler.start();
        if (!FScheduler.waitForStarted(10000))
            return;
        for (int i = 0; i < 100 && !QFileInfo::exists(Socket); ++i)
            QThread::msleep(100);
    }
    ~TPrivateCups()
    {
        if (FScheduler.state() != QProcess::NotRunning) {
            ::kill(pid_t(FScheduler.processId()), SIGTERM);
            if (!FScheduler.waitForFinished(10000))
                FScheduler.kill();
        }
    }
    bool Running() const { return FScheduler.state() == QProcess::Running && QFileInfo::exists(Socket); }
    QString Log() const
    {
        QFile f(FDir.filePath("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Runs a command of the print system against this scheduler.
    QString Run(const QString& Program, const QStringList& Args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket);
        p.setProcessEnvironment(env);
        p.start(Program, Args);
        p.waitForFinished(30000);
        return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
    }

    QString Socket;
    QString Out;

private:
    QTemporaryDir FDir;
    QProcess FScheduler;
};

} // namespace

TEST(CupsPrinting, SheetPrintedToACupsQueueArrivesWithTheLabelsWhereThePdfPrinterPutsThem)
{
    ASSERT_TRUE(QFileInfo::exists("/usr/sbin/cupsd")) << "scripts/install-deps brings the package cups";
    TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    ASSERT_EQ(cups.Run("lpadmin",
                       {"-p", QueueName, "-E", "-v", "capture:" + cups.Out, "-P",
                        FixturePath(QStringLiteral("capture.ppd"))}),
              QString())
        << cups.Log().toStdString();

    qputenv("CUPS_SERVER", cups.Socket.toLocal8Bit());
    ReconnectPrintSystem();
    struct TRestore {
        ~TRestore()
        {
            qunsetenv("CUPS_SERVER");
            ReconnectPrintSystem();
        }
    } restore;

    // Rounded address labels, clear of the queue's unprintable 5 mm strips.
    TEtikettenBlatt blatt;
    blatt.SetEtikettenTyp(etAbgerundet1);
    TEtikettenInfo* e = blatt.Etikett1();
    e->SetBreite(635);
    e->SetHoehe(381);
    e->SetRandLinks(72.5f);
    e->SetRandOben(151.5f);
    e->SetSpalten(3);
    e->SetReihen(7);
    e->SetHorzAbst(25);

    TPrinter printer;
    ASSERT_TRUE(printer.PrinterFound(QueueName)) << printer.Printers()->Text().toStdString();
    printer.SetPrinterName(QueueName);
    ASSERT_EQ(printer.PrinterName(), QueueName);
    ASSERT_TRUE(printer.HasDevMode());
    printer.SetScaling(cscMM10);
    blatt.SetPageSize(&printer);
    EXPECT_EQ(printer.PaperSize(), DMPAPER_A4) << "the queue's A4";
    EXPECT_TRUE(printer.FindPaperSize(DMPAPER_A5)) << "the papers of the queue";
    EXPECT_NEAR(printer.LogOffsetLeft(), 50, 1) << "its unprintable strips";
    EXPECT_NEAR(printer.LogOffsetBottom(), 50, 1);
    EXPECT_EQ(printer.SheetWidth(), 2100);

    printer.BeginDoc(QStringLiteral("Etikettenblatt"), false);
    {
        TMyGraphics g(&printer, true);
        labelcheck::PaintLabels(&g, blatt);
    }
    printer.EndDoc();

    QString job;
    for (int i = 0; i < 300 && job.isEmpty(); ++i) {
        const QStringList jobs = QDir(cups.Out).entryList({"job-*.pdf"});
        if (!jobs.isEmpty())
            job = QDir(cups.Out).filePath(jobs.first());
        else
            QThread::msleep(100);
    }
    ASSERT_FALSE(job.isEmpty()) << "no job arrived\n" << cups.Log().toStdString();
    QTemporaryDir dir;
    const QImage page = labelcheck::RenderPdf(job, dir.filePath("job"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 2100, 2);
    EXPECT_NEAR(page.height(), 2970, 2);
    EXPECT_EQ(labelcheck::CheckLabels(page, blatt, 1, 2), QStringList());
}
