#include "ui/controls/buttons/SchemeIcons.h"

#include "platform/vcl/ImgList.h"
#include "ui/controls/buttons/CommandImages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program's own picture names, from the embedded folder.
QStringList OwnNames()
{
    QStringList names;
    for (QDirIterator it(QStringLiteral(":/icons/tagora/scalable"), {QStringLiteral("*.svg")}); it.hasNext();)
        names << QFileInfo(it.next()).completeBaseName();
    names.sort();
    return names;
}

// The picture drawn over Window.
QImage OnWindow(const QIcon& Icon, int Size, const QColor& Window, qreal Scale = 1.0)
{
    QImage image(int(Size * Scale), int(Size * Scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(Scale);
    image.fill(Window);
    QPainter p(&image);
    Icon.paint(&p, QRect(0, 0, Size, Size));
    return image;
}

// How much of a picture stands out: of the pixels that differ visibly from the window (1.5 : 1), the share that
// reaches the least contrast of ink.
struct TInk {
    int Inked = 0;
    int Clear = 0;
};
TInk InkOf(const QImage& Image, const QColor& Window)
{
    TInk ink;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const double c = ContrastRatio(Image.pixelColor(x, y), Window);
            ink.Inked += c >= 1.5;
            ink.Clear += c >= MinPictureContrast;
        }
    return ink;
}

// Puts the application palette back after a test changed it.
class PaletteGuard {
public:
    PaletteGuard() : FPalette(QGuiApplication::palette()) {}
    ~PaletteGuard() { QGuiApplication::setPalette(FPalette); }

private:
    QPalette FPalette;
};

QPalette SchemePalette(const QColor& Window, const QColor& Text)
{
    QPalette palette(Text, Window, Window.lighter(120), Window.darker(150), Window.darker(120), Text, Text, Window,
                     Window);
    palette.setColor(QPalette::ButtonText, Text);
    return palette;
}

} // namespace

TEST(SchemeIcons, EveryOwnPictureStandsOutOnLightAndDarkWindows)
{
    const QStringList names = OwnNames();
    ASSERT_GT(names.size(), 140);
    PaletteGuard guard;
    // The default light window, a white one, and the dark greys of common dark schemes (their window and their
    // buttons), each with its text colour.
    const std::pair<QColor, QColor> schemes[] = {
        {QColor(0xef, 0xef, 0xef), Qt::black}, {Qt::white, Qt::black},          {QColor(0x42, 0x42, 0x45), Qt::white},
        {QColor(0x22, 0x20, 0x20), Qt::white}, {QColor(0x2c, 0x2c, 0x2c), QColor(0xee, 0xee, 0xee)},
    };
    for (const auto& [window, text] : schemes) {
        QGuiApplication::setPalette(SchemePalette(window, text));
        QStringList faint;
        for (const QString& name : names) {
            const QIcon icon = ThemeIcon(name);
            ASSERT_FALSE(icon.isNull()) << name.toStdString();
            const TInk ink = InkOf(OnWindow(icon, 24, window), window);
            if (ink.Clear < 6 || ink.Clear * 5 < ink.Inked)
                faint << QStringLiteral("%1 (%2 of %3)").arg(name).arg(ink.Clear).arg(ink.Inked);
        }
        EXPECT_TRUE(faint.isEmpty()) << window.name().toStdString() << ": "
                                     << faint.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(SchemeIcons, SchemeColourKeepsInkAtTheLeastContrast)
{
    const QColor light(0xef, 0xef, 0xef), dark(0x42, 0x42, 0x45), dusk(0x22, 0x20, 0x20);
    // The symbolic ink takes the text colour; on the light window the pictures keep their colours where they
    // already stand out.
    EXPECT_EQ(SchemeColour(QColor(0x2e, 0x34, 0x36), dark, Qt::white), QColor(Qt::white));
    EXPECT_EQ(SchemeColour(QColor(0x34, 0x65, 0xa4), light, Qt::black), QColor(0x34, 0x65, 0xa4));
    EXPECT_EQ(SchemeColour(Qt::white, light, Qt::black), QColor(Qt::white));
    for (const QColor& window : {dark, dusk}) {
        // Ink and outlines stand out on a dark window; a white fill turns dark.
        for (const char* ink : {"#3465a4", "#cc0000", "#4e9a06", "#888a85", "#204a87", "#555753", "#ce5c00"})
            EXPECT_GE(ContrastRatio(SchemeColour(QColor(ink), window, Qt::white), window), MinPictureContrast)
                << ink << " on " << window.name().toStdString();
        EXPECT_LT(RelativeLuminance(SchemeColour(Qt::white, window, Qt::white)), RelativeLuminance(window));
        // The hue stays.
        EXPECT_NEAR(SchemeColour(QColor("#cc0000"), window, Qt::white).hslHue(), 0, 2);
    }
    // A light window of another tone pushes weak ink away from it.
    const QColor grey(0xb0, 0xb0, 0xb0);
    EXPECT_GE(ContrastRatio(SchemeColour(QColor("#888a85"), grey, Qt::black), grey), MinPictureContrast);
}

TEST(SchemeIcons, OwnPicturesAreNotTheProgramIconOfAThemeFolder)
{
    // A theme folder with the program's icon in hicolor, as make run's build tree and an installed copy put it
    // first in the XDG data folders: the desktop's lookup shortens "tagora-field-text" at its dashes and finds it.
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString apps = share.filePath(QStringLiteral("icons/hicolor/scalable/apps"));
    ASSERT_TRUE(QDir().mkpath(apps));
    {
        QFile index(share.filePath(QStringLiteral("icons/hicolor/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n[scalable/apps]\nSize=48\nMinSize=1\n"
                    "MaxSize=512\nType=Scalable\n");
        QFile icon(apps + QStringLiteral("/tagora.svg"));
        ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
        icon.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\"><rect width=\"48\" "
                   "height=\"48\" fill=\"#ff00ff\"/></svg>");
    }
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths(QStringList{share.filePath(QStringLiteral("icons"))} + paths);
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QImage plainLookup = QIcon::fromTheme(QStringLiteral("tagora-field-text")).pixmap(24, 24).toImage();
    EXPECT_EQ(plainLookup.pixelColor(12, 12), QColor(0xff, 0x00, 0xff)) << "the fixture shows the hazard";
    for (const char* command : {"AcFelderText", "AcSDQuelleNeu", "BtnLayerNew", "AcAnzeigeLineal"}) {
        const QImage own = CommandIcon(QString::fromLatin1(command)).pixmap(24, 24).toImage();
        ASSERT_FALSE(own.isNull()) << command;
        int magenta = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                magenta += own.pixelColor(x, y) == QColor(0xff, 0x00, 0xff);
        EXPECT_EQ(magenta, 0) << command;
    }
    EXPECT_EQ(ThemeIcon(QStringLiteral("tagora-field-text")).name(), "tagora-field-text");
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    EnsureIconTheme();
}

TEST(SchemeIcons, ImageListCellsAreDrawnSharpAtThePixelRatioOfTheirPlace)
{
    TCustomImageList list(22, 22);
    const int32_t eye = list.AddIcon(ThemeIcon(QStringLiteral("tagora-layer-visible")));
    const QColor window(0xef, 0xef, 0xef);
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        QImage canvas(int(40 * scale), int(40 * scale), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(scale);
        canvas.fill(window);
        {
            QPainter p(&canvas);
            list.Draw(p, 4, 4, eye);
        }
        // The inked box in device pixels grows with the ratio: the picture fills its 22-unit cell.
        QRect box;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (ContrastRatio(canvas.pixelColor(x, y), window) >= 1.5)
                    box |= QRect(x, y, 1, 1);
        const QRect atOne(4, 4, 22, 22);
        EXPECT_GE(box.width(), 0.8 * 22 * scale) << scale;
        EXPECT_TRUE(QRectF(atOne.topLeft() * scale, atOne.size() * scale).toAlignedRect().adjusted(-1, -1, 1, 1).contains(box))
            << scale;
        // Sharp: as much clear ink as the picture drawn at that size directly.
        const TInk drawn = InkOf(canvas, window);
        const TInk direct = InkOf(OnWindow(ThemeIcon(QStringLiteral("tagora-layer-visible")), 22, window, scale), window);
        EXPECT_GE(drawn.Clear, direct.Clear * 9 / 10) << scale;
    }
}

TEST(SchemeIcons, APaletteChangedAtRunTimeRecoloursThePictures)
{
    PaletteGuard guard;
    const QIcon icon = ThemeIcon(QStringLiteral("tagora-field-text"));
    const QColor light(0xef, 0xef, 0xef), dark(0x42, 0x42, 0x45);
    QGuiApplication::setPalette(SchemePalette(light, Qt::black));
    const TInk onLight = InkOf(OnWindow(icon, 24, light), light);
    QGuiApplication::setPalette(SchemePalette(dark, Qt::white));
    const TInk onDark = InkOf(OnWindow(icon, 24, dark), dark);
    EXPECT_GT(onLight.Clear, 20);
    EXPECT_GT(onDark.Clear, 20) << "the same icon object draws in the new palette";
    // An image list cell follows as well.
    TCustomImageList list(24, 24);
    list.AddIcon(icon);
    QImage canvas(24, 24, QImage::Format_RGB32);
    canvas.fill(dark);
    {
        QPainter p(&canvas);
        list.Draw(p, 0, 0, 0);
    }
    EXPECT_GT(InkOf(canvas, dark).Clear, 20);
}
