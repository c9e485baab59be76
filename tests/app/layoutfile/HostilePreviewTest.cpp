// Layouts whose stored preview was made hostile, as a file manager meets them without anyone opening
// them: through the desktop's thumbnailer as its entry calls it, and through Qt's picture loading (the
// plugin "tgl") by file name and from a device without positions. Each shows its picture or is refused
// with the reader's message; none brings its reader down, and the thumbnailer writes nothing but its output.
#include "../HostilePreviewCases.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using HostilePreviewCases::TCase;
using HostilePreviewCases::Cases;

// The command line of the thumbnailer's desktop entry in the build tree, %s, %i and %o filled in.
QStringList ThumbnailerCall(const QString& Input, const QString& Output)
{
    QFile entry(QCoreApplication::applicationDirPath() + QStringLiteral("/share/thumbnailers/tagora.thumbnailer"));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
        if (!line.startsWith(QStringLiteral("Exec=")))
            continue;
        QStringList call = line.mid(5).split(u' ', Qt::SkipEmptyParts);
        for (QString& part : call)
            part = part == QStringLiteral("%s") ? QStringLiteral("256")
                : part == QStringLiteral("%i")  ? Input
                : part == QStringLiteral("%o")  ? Output
                                                : part;
        return call;
    }
    return {};
}

QStringList FilesUnder(const QString& Folder)
{
    QStringList files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(Folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

TEST(HostilePreview, ThumbnailerShowsThePictureOrRefusesAndWritesNothingElse)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name.toStdString());
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("home"));
        const QString input = dir.filePath(c.Name);
        const QString output = dir.filePath(QStringLiteral("thumb.png"));
        ASSERT_TRUE(HostilePreviewCases::WriteLayout(c, input));
        const QStringList call = ThumbnailerCall(input, output);
        ASSERT_EQ(call.size(), 5);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        for (const char* key : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TMPDIR"})
            env.insert(QLatin1String(key), dir.filePath(QStringLiteral("home")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.filePath(QStringLiteral("home")));
        p.start(call[0], call.mid(1));
        // Only a guard against a hang.
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "no abort";
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
        QStringList expected{c.Name};
        if (c.Shown) {
            EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
            EXPECT_EQ(QImage(output, "PNG").convertToFormat(QImage::Format_ARGB32), c.Picture);
            expected << QStringLiteral("thumb.png");
        } else {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_TRUE(errors.contains(input)) << errors.toStdString();
            EXPECT_TRUE(errors.contains(QStringLiteral("Fehler beim Lesen des Images"))) << errors.toStdString();
        }
        expected.sort();
        EXPECT_EQ(FilesUnder(dir.path()), expected);
    }
}

TEST(HostilePreview, PluginShowsThePictureOrRefusesByNameAndFromASequentialDevice)
{
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QTemporaryDir dir;
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name.toStdString());
        const QString file = dir.filePath(c.Name);
        ASSERT_TRUE(HostilePreviewCases::WriteLayout(c, file));
        QImageReader byName(file);
        const std::unique_ptr<QIODevice> device = HostilePreviewCases::Sequential(c);
        QImageReader sequential(device.get());
        for (QImageReader* reader : {&byName, &sequential}) {
            EXPECT_EQ(reader->format(), "tgl");
            const QImage image = reader->read();
            if (c.Shown) {
                EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), c.Picture) << reader->errorString().toStdString();
            } else {
                EXPECT_TRUE(image.isNull());
                EXPECT_EQ(reader->errorString(), QStringLiteral("Fehler beim Lesen des Images"));
            }
        }
    }
}
