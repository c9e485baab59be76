// A layout of a few megabytes saved again and again by a child process through the program's own save,
// killed (SIGKILL) at random moments inside a save: the layout file, and its backup, is always the old or
// the new version whole, and what a killed save left beside it goes with the next save. TAGORA_SAVE_KILLS
// sets the number of kills (6 by default; 100 for a run by hand).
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

namespace {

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
    int saves = 0;
    // Kills that came inside a save, and temporary files they left beside the layout.
    int imSpeichern = 0, zurueckgelassen = 0;
    const auto uebrig = [&] {
        return QDir(Dir.path()).entryList({QStringLiteral("Gross.tgl.~*"), QStringLiteral("Gross-*.~tgbak")},
                                          QDir::Files | QDir::Hidden | QDir::System);
    };
    for (int kill = 0; kill < kills; ++kill) {
        QFile::remove(ziel + QStringLiteral(".ref0"));
        QFile::remove(ziel + QStringLiteral(".ref1"));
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
        // A moment inside one of the first few saves: once a save has shown how long one takes, a random
        // moment within the next save's first nine tenths.
        qint64 dauer = -1;
        int anfaenge = 0;
        const int welcher = QRandomGenerator::global()->bounded(2, 5);
        while (kind.state() == QProcess::Running) {
            const qsizetype zeile = ausgabe.indexOf('\n');
            if (zeile < 0) {
                ASSERT_TRUE(kind.waitForReadyRead(60000)) << "the child stopped saving";
                ausgabe += kind.readAllStandardOutput();
                continue;
            }
            const QByteArray text = ausgabe.left(zeile);
            ausgabe.remove(0, zeile + 1);
            if (text.startsWith("fertig ")) {
                dauer = text.mid(7).toLongLong();
                ++saves;
            } else if (text == "anfang" && ++anfaenge >= welcher && dauer >= 0) {
                break;
            }
        }
        QElapsedTimer warten;
        warten.start();
        const qint64 bis = QRandomGenerator::global()->bounded(qint64(0), std::max<qint64>(1, dauer * 9 / 10));
        while (warten.elapsed() < bis)
            QThread::usleep(500);
        ::kill(pid_t(kind.processId()), SIGKILL);
        kind.waitForFinished();
        ausgabe += kind.readAllStandardOutput();
        // The save that began was not done when the kill came.
        if (!ausgabe.contains("fertig"))
            ++imSpeichern;
        saves += int(ausgabe.count("fertig"));
        const QStringList reste = uebrig();
        // At most this kill's own: the temporary file and a second name of the backup being made.
        EXPECT_LE(reste.size(), 2) << "the temporary files of earlier kills are still there: "
                                   << reste.join(u' ').toStdString();
        zurueckgelassen += int(reste.size());

        const QByteArray ref0 = FileBytes(ziel + QStringLiteral(".ref0"));
        const QByteArray ref1 = FileBytes(ziel + QStringLiteral(".ref1"));
        ASSERT_GT(ref0.size(), 1000000);
        ASSERT_NE(ref0, ref1);
        const QByteArray layout = FileBytes(ziel + QStringLiteral(".tgl"));
        EXPECT_TRUE(layout == ref0 || layout == ref1)
            << "the layout after kill " << kill << " is not whole (" << layout.size() << " bytes)";
        const QByteArray backup = FileBytes(ziel + QStringLiteral(".tgbak"));
        EXPECT_TRUE(backup == ref0 || backup == ref1)
            << "the backup after kill " << kill << " is not whole (" << backup.size() << " bytes)";
    }
    std::printf("%d kills, %d of them inside a save, %d leaving a temporary file, during %d saves of a layout of "
                "%lld bytes\n",
                kills, imSpeichern, zurueckgelassen, saves, qlonglong(FileBytes(ziel + QStringLiteral(".ref0")).size()));
    // A test of kills during saves that saw none proves nothing.
    EXPECT_GT(imSpeichern, 0) << "no kill came inside a save";
    // The next save takes away what the killed ones left, and leaves nothing of its own.
    Datei->OnSaveDialog = [&](const QString&) { return ziel + QStringLiteral(".tgl"); };
    ASSERT_TRUE(Datei->SaveLayout(false)) << Meldungen.join(u'\n').toStdString();
    EXPECT_TRUE(uebrig().isEmpty()) << uebrig().join(u' ').toStdString();
}
