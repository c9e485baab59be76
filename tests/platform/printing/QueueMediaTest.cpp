// The media of the label printers' real drivers (printer-driver-dymo, printer-driver-ptouch) and of a sheet
// printer: which size takes a page, turned or not, and which strips of it the printer cannot print; and the
// description read back from a scheduler that holds it.
#include <gtest/gtest.h>

#include "platform/printing/QueueMedia.h"

#include "common/Fixtures.h"
#include "common/PrivateCups.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The description a driver of the system makes for one of its printers ("driver cat uri").
QByteArray DriverPpd(const QString& Driver, const QString& Uri)
{
    QProcess p;
    p.start(QStringLiteral("/usr/lib/cups/driver/") + Driver, {QStringLiteral("cat"), Uri});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

const QString DymoUri = QStringLiteral("dymo:0/cups/model/lw450.ppd");
const QString BrotherUri = QStringLiteral("ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd");

QByteArray FixtureText(const QString& Name)
{
    QFile f(FixturePath(Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(QueueMedia, LabelAndSheetPrintersTakeAPageAsItStandsTurnedOrNotAtAll)
{
    const QByteArray dymo = DriverPpd(QStringLiteral("dymo"), DymoUri);
    const QByteArray brother = DriverPpd(QStringLiteral("ptouch"), BrotherUri);
    ASSERT_FALSE(dymo.isEmpty()) << "scripts/install-deps brings printer-driver-dymo";
    ASSERT_FALSE(brother.isEmpty()) << "scripts/install-deps brings printer-driver-ptouch";
    const TQueueMedia dymoMedia = ParseQueueMedia(dymo);
    const TQueueMedia brotherMedia = ParseQueueMedia(brother);
    const TQueueMedia sheetMedia = ParseQueueMedia(FixtureText(QStringLiteral("capture.ppd")));
    EXPECT_TRUE(dymoMedia.Known && dymoMedia.CustomSizes);
    EXPECT_NEAR(dymoMedia.MaxWidth, 56.9, 0.05) << "the DYMO's head";

    struct TCase {
        const char* Name;
        const TQueueMedia* Media;
        double Width, Height;
        TMediaFit Fit;
        bool Turned;
        double MediaWidth, MediaLength;
        TMediaStrips Strips;
    };
    const TCase cases[] = {
        // 30252 address labels, listed upright as 27.86 × 88.9 mm; its first 5.8 mm cannot be printed.
        {"DYMO 89 x 28 mm", &dymoMedia, 89, 28, mfListed, true, 27.86, 88.9, {5.84, 1.02, 1.52, 1.52}},
        {"DYMO 28 x 89 mm", &dymoMedia, 28, 89, mfListed, false, 27.86, 88.9, {1.52, 5.84, 1.02, 1.52}},
        // No size of the list; wider than the head, so only turned within the custom range.
        {"DYMO 89 x 30 mm", &dymoMedia, 89, 30, mfCustom, true, 30, 89, {}},
        {"DYMO 50 x 25 mm", &dymoMedia, 50, 25, mfCustom, false, 50, 25, {}},
        {"DYMO 60 x 60 mm", &dymoMedia, 60, 60, mfNone, false, 60, 60, {}},
        // The Brother: "29x90mm" listed, 62 mm continuous tape in any length.
        {"Brother 90 x 29 mm", &brotherMedia, 90, 29, mfListed, true, 28.93, 89.96, {2.96, 1.52, 2.96, 1.52}},
        {"Brother 62 x 40 mm", &brotherMedia, 62, 40, mfCustom, false, 62, 40, {1.52, 2.96, 1.52, 2.96}},
        {"A4 sheet printer", &sheetMedia, 210, 297, mfListed, false, 209.9, 297.04, {5.0, 4.94, 4.94, 5.0}},
        {"A4 across on the sheet printer",
         &sheetMedia,
         297,
         210,
         mfListed,
         true,
         209.9,
         297.04,
         {4.94, 4.94, 5.0, 5.0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPageOnMedia place = PlacePage(*c.Media, c.Width, c.Height);
        EXPECT_EQ(place.Fit, c.Fit);
        EXPECT_EQ(place.Turned, c.Turned);
        EXPECT_NEAR(place.MediaWidth, c.MediaWidth, 0.05);
        EXPECT_NEAR(place.MediaLength, c.MediaLength, 0.05);
        EXPECT_NEAR(place.Strips.Left, c.Strips.Left, 0.05);
        EXPECT_NEAR(place.Strips.Top, c.Strips.Top, 0.05);
        EXPECT_NEAR(place.Strips.Right, c.Strips.Right, 0.05);
        EXPECT_NEAR(place.Strips.Bottom, c.Strips.Bottom, 0.05);
    }
    const TPageOnMedia tooWide = PlacePage(dymoMedia, 60, 60);
    EXPECT_NEAR(tooWide.LostWidth, 3.1, 0.05) << "beyond the head";
    EXPECT_NEAR(tooWide.LostHeight, 0, 0.05);
    EXPECT_FALSE(ParseQueueMedia(QByteArray("*PPD-Adobe: \"4.3\"\n")).Known) << "a description without sizes";
}

TEST(QueueMedia, TheSchedulersDescriptionOfAQueueIsRead)
{
    ASSERT_TRUE(QFileInfo::exists("/usr/sbin/cupsd")) << "scripts/install-deps brings the package cups";
    const QByteArray dymo = DriverPpd(QStringLiteral("dymo"), DymoUri);
    ASSERT_FALSE(dymo.isEmpty()) << "scripts/install-deps brings printer-driver-dymo";
    QTemporaryDir dir;
    const QString ppd = dir.filePath(QStringLiteral("lw450.ppd"));
    ASSERT_TRUE(privatecups::WriteText(ppd, QString::fromLatin1(dymo)));
    privatecups::TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    ASSERT_EQ(cups.AddQueue(QStringLiteral("DYMO"), ppd), QString()) << cups.Log().toStdString();
    cups.Use();
    const TQueueMedia media = ReadQueueMedia(QStringLiteral("DYMO/Instanz"));
    EXPECT_TRUE(media.Known);
    EXPECT_EQ(PlacePage(media, 89, 30).Fit, mfCustom);
    EXPECT_FALSE(ReadQueueMedia(QStringLiteral("Gibt-es-nicht")).Known);
}
