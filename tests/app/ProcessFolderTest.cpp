// The temporary folder of a fuzz target or a bench's child goes when its process ends, also when the process is
// killed and runs no clean-up of its own.
#include "common/ProcessFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

// The child: makes its folder, says where, and is killed.
TEST(ProcessFolder, ChildThatIsKilled)
{
    if (qEnvironmentVariableIsEmpty("TAGORA_PROCESS_FOLDER_CHILD"))
        GTEST_SKIP() << "runs only as the child of AKilledProcessLeavesNoFolder";
    static TProcessFolder folder(QStringLiteral("process_folder_test"));
    std::printf("folder=%s\n", qPrintable(folder.Path()));
    std::fflush(stdout);
    std::raise(SIGKILL);
}

TEST(ProcessFolder, AKilledProcessLeavesNoFolderAndAnEndedOneNoWatcher)
{
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_PROCESS_FOLDER_CHILD"), QStringLiteral("1"));
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProcessFolder.ChildThatIsKilled")});
    ASSERT_TRUE(kind.waitForFinished(60000));
    EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);
    const QString out = QString::fromLocal8Bit(kind.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("folder="));
    ASSERT_GE(at, 0) << out.toStdString();
    const QString path = out.mid(at + 7).section(u'\n', 0, 0).trimmed();
    ASSERT_FALSE(path.isEmpty());
    QElapsedTimer waited;
    waited.start();
    while (QDir(path).exists() && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_FALSE(QDir(path).exists()) << path.toStdString();

    // In this process: the folder is there while the object lives and goes with it.
    QString here;
    {
        TProcessFolder folder(QStringLiteral("process_folder_test"));
        here = folder.Path();
        ASSERT_FALSE(here.isEmpty());
        EXPECT_TRUE(QDir(here).exists());
    }
    EXPECT_FALSE(QDir(here).exists());
}
