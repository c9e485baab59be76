// The picture-font editor and its helpers: lines dragged on a slot become percentages, untouched
// lines keep theirs, several files fill consecutive slots and names are asked in the font folder only.
#include "ui/properties/dialogs/GraphicFontsDlg.h"

#include "common/Fixtures.h"
#include "common/UnusualFiles.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageTestUtil.h"
#include "platform/rtl/Exceptions.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"
#include "ui/properties/dialogs/GraphicFontsVerwDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WritePng(const QString& Folder, const QString& Name, int32_t Width, int32_t Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(0xff336699);
    const QString path = Folder + u'/' + Name;
    image.save(path, "PNG");
    return path;
}

struct GraphicFontsDlgTest : ::testing::Test {
    QTemporaryDir pictures;
    QTemporaryDir fonts;
    void SetUp() override { SetGraphicFontFolder(fonts.path()); }
};

TEST_F(GraphicFontsDlgTest, PicturesOnlyQtsOwnReadersTakeShowNothing)
{
    // Qt's readers would take both by their content whatever the name says; the program's decoder, which
    // draws the characters, refuses them. The slot and the file list show what would be drawn.
    const struct {
        const char* Name;
        QByteArray Bytes;
    } faelle[] = {
        {"ppm.png", QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x7f')},
        {"xpm.bmp", QByteArray("/* XPM */\nstatic char *x[] = {\n\"2 2 1 1\",\n\"a c #FF0000\",\n\"aa\",\n\"aa\"};\n")},
    };
    TGraphicFont font;
    TDlgGraphicFonts dlg;
    dlg.ShowFont(&font);
    TFraGraphicsFonts* frame = dlg.Frame(0);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const QString path = pictures.filePath(QString::fromLatin1(fall.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fall.Bytes);
        file.close();
        ASSERT_FALSE(QImage(path).isNull()) << "Qt reads it";
        EXPECT_TRUE(GraphicFontFilePreview(path).isNull());
        frame->LoadImage(path);
        EXPECT_TRUE(frame->Picture().isNull());
        EXPECT_FALSE(frame->Problem().isEmpty());
    }
    // A PNG shows in both.
    const QString png = WritePng(pictures.path(), QStringLiteral("gut.png"), 20, 10);
    EXPECT_FALSE(GraphicFontFilePreview(png).isNull());
    frame->LoadImage(png);
    EXPECT_EQ(frame->Picture().size(), QSize(20, 10));
}

// A slot reads its picture through the one reader: a FIFO nobody writes to and a folder named as a picture
// are refused at once with a German sentence naming the file, and the slot keeps the picture it had.
TEST_F(GraphicFontsDlgTest, SlotRefusesWhatIsNoRegularFileAndKeepsItsPicture)
{
    TGraphicFont font;
    TDlgGraphicFonts dlg;
    dlg.ShowFont(&font);
    TFraGraphicsFonts* frame = dlg.Frame(0);
    frame->LoadImage(WritePng(pictures.path(), QStringLiteral("gut.png"), 20, 10));
    const QString pipe = pictures.filePath(QStringLiteral("pipe.png"));
    MakeFifo(pipe);
    const QString ordner = pictures.filePath(QStringLiteral("ordner.png"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    for (const QString& path : {pipe, ordner}) {
        SCOPED_TRACE(path.toStdString());
        try {
            frame->LoadImage(path);
            ADD_FAILURE() << "no refusal";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("keine gewöhnliche Datei"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QFileInfo(path).fileName())) << e.Message().toStdString();
        }
        EXPECT_EQ(frame->Picture().size(), QSize(20, 10));
    }
}

TEST_F(GraphicFontsDlgTest, MetafileOfHugeFrameShowsAtTheSlotsSize)
{
    // 20,000 x 10,000 pixels declared in a few hundred bytes: the slot draws it at twice its own size,
    // with the frame's aspect, not at the largest raster a metafile may have.
    TGraphicFont font;
    TDlgGraphicFonts dlg;
    dlg.ShowFont(&font);
    TFraGraphicsFonts* frame = dlg.Frame(0);
    const QString path = pictures.filePath(QStringLiteral("gross.emf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ImageTestUtil::MakeEmf(nullptr, 508000, 254000));
    file.close();
    frame->LoadImage(path);
    EXPECT_EQ(frame->Picture().size(), QSize(284, 142));
    EXPECT_EQ(frame->ImgRect().width(), 2 * frame->ImgRect().height());
}

// As found by the fuzz target of the editor: GIFs of 66 and 48 bytes, one of a screen of 65,312 x 251
// pixels, one of a frame of 550 x 52,543 on an empty screen (its canvas 52,547 high), pictures as large
// as a picture may be and far beyond a character's pixels. The font draws nothing of them and decodes none:
// the slot shows no picture but the reason, with the size from the picture's header, and the file list still
// shows a preview (3 to 6 s under the sanitizers when each step converted the whole picture again).
TEST_F(GraphicFontsDlgTest, LargePictureShowsWhyTheFontDrawsNothingOfIt)
{
    const struct {
        const char* Fixture;
        QSize Size;
    } faelle[] = {
        {"graphicfontdialogs-slow-gif-screen-65312x251-5c0b6d99", QSize(65312, 251)},
        {"graphicfontdialogs-slow-gif-frame-550x52543-1241fe9b", QSize(550, 52547)},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Fixture);
        QFile found(FixturePath(QStringLiteral("fuzz/") + QLatin1String(fall.Fixture)));
        ASSERT_TRUE(found.open(QIODevice::ReadOnly));
        const QByteArray bytes = found.readAll().mid(1); // the first byte picked the file's extension
        const QString path = pictures.filePath(QStringLiteral("zeichen.gif"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        TGraphicFont font;
        TDlgGraphicFonts dlg;
        dlg.ShowFont(&font);
        TFraGraphicsFonts* frame = dlg.Frame(0);
        frame->LoadImage(path);
        EXPECT_TRUE(frame->HasPicture());
        EXPECT_TRUE(frame->Picture().isNull());
        EXPECT_TRUE(frame->Problem().contains(
            QStringLiteral("%1 × %2 Bildpunkten zu groß").arg(fall.Size.width()).arg(fall.Size.height())))
            << frame->Problem().toStdString();
        const TGFCharInfo drawn(bytes);
        EXPECT_EQ(drawn.CharImage(), nullptr);

        EXPECT_FALSE(GraphicFontFilePreview(path).isNull());
    }
}

TEST_F(GraphicFontsDlgTest, DraggedBaselineAndCutsBecomePercentages)
{
    TGraphicFont font;
    TDlgGraphicFonts dlg;
    dlg.ShowFont(&font);
    TFraGraphicsFonts* frame = dlg.Frame(0);
    // 96 x 96 fits the 114 x 95 area as 95 x 95.
    frame->LoadImage(WritePng(pictures.path(), QStringLiteral("a.png"), 96, 96));
    const QRect r = frame->ImgRect();
    ASSERT_EQ(r.height(), 95);
    const int32_t bottom = r.top() + r.height();
    EXPECT_EQ(frame->BLine(), bottom);

    // A quarter of 95 rounds to 24 pixels; then past the middle, which stops at the middle.
    frame->DragLine(fgfsBaseL, QPoint(r.left() - 5, bottom), QPoint(r.left() - 5, bottom - 24));
    const std::unique_ptr<TGFCharInfo> info = frame->GetCharInfo();
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->BaseLine(), 24 * 100.0 / 95, 1e-4);
    EXPECT_FLOAT_EQ(info->LOffset(), 0);
    EXPECT_FLOAT_EQ(info->ROffset(), 0);

    frame->DragLine(fgfsBaseL, QPoint(r.left() - 5, frame->BLine()), QPoint(r.left() - 5, r.top()));
    EXPECT_EQ(frame->BLine(), (r.top() + bottom) / 2);
    frame->DragLine(fgfsLeft, QPoint(frame->LLine(), bottom + 5), QPoint(r.right() + 20, bottom + 5));
    EXPECT_EQ(frame->LLine(), (r.left() + r.left() + r.width()) / 2);
}

TEST_F(GraphicFontsDlgTest, UntouchedLinesKeepTheirStoredPercentagesAndNewFontsSaveInTheFolder)
{
    TGraphicFont font;
    auto info = std::make_unique<TGFCharInfo>();
    info->SetFilename(WritePng(pictures.path(), QStringLiteral("b.png"), 200, 260));
    info->SetBaseLine(12.3f);
    info->SetLOffset(4.56f);
    font.SetCharInfo(1, std::move(info));

    TDlgGraphicFonts dlg;
    dlg.ShowFont(&font);
    int32_t asked = 0;
    const QString outside = pictures.path() + QStringLiteral("/Falsch.tgr");
    const QString inside = fonts.path() + QStringLiteral("/Kreide.tgr");
    TDlgGraphicFonts::ChooseFileHook = [&](QWidget*, const QString& folder) {
        EXPECT_EQ(QDir::cleanPath(folder), QDir::cleanPath(fonts.path()));
        return ++asked == 1 ? QString() : inside;
    };
    EXPECT_FALSE(dlg.Uebernehmen()) << "cancelled: the editor stays";
    EXPECT_TRUE(dlg.Uebernehmen());
    EXPECT_EQ(font.Filename(), QStringLiteral("Kreide"));
    EXPECT_FLOAT_EQ(font.CharInfo(1)->BaseLine(), 12.3f);
    EXPECT_FLOAT_EQ(font.CharInfo(1)->LOffset(), 4.56f);
    EXPECT_TRUE(QFile::exists(inside));
    (void)outside;

    TGraphicFont again;
    ASSERT_TRUE(again.LoadFromFile(QStringLiteral("Kreide")));
    EXPECT_FLOAT_EQ(again.CharInfo(1)->BaseLine(), 12.3f);
    TDlgGraphicFonts::ChooseFileHook = nullptr;
}

TEST_F(GraphicFontsDlgTest, SeveralFilesFillSlotsInNameOrderAndStopAtTheLast)
{
    TGraphicFont font;
    TDlgGraphicFonts dlg;
    dlg.ShowFont(&font);
    QStringList files;
    for (const char* n : {"e.png", "a.png", "d.png", "b.png", "c.png"})
        files << WritePng(pictures.path(), QString::fromLatin1(n), 10 + n[0] - 'a', 10);
    dlg.SetMultiChars(files, 10);
    dlg.SetMultiChars(files, 87);
    dlg.ApplyToFont();
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(font.CharInfo(10 + i)->Filename().endsWith(QString(QChar(u'a' + i)) + QStringLiteral(".png")));
    EXPECT_EQ(font.CharInfo(15), nullptr);
    EXPECT_TRUE(font.CharInfo(89)->Filename().endsWith(QStringLiteral("c.png")));
    EXPECT_EQ(font.FilledCount(), 8);
}

TEST_F(GraphicFontsDlgTest, MissingFontDialogPreselectsTheFirstInstalledFont)
{
    const int32_t before = GraphicFontsPool().Count();
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(QStringLiteral("AAA-Ersatz"));
    TGraphicFont* listed = GraphicFontsPool().AddNewFont(std::move(font));
    TDlgGraphicFont dlg(nullptr, QStringLiteral("Fehlt"), QStringLiteral("Text"));
    EXPECT_EQ(dlg.Chosen(), GraphicFontsPool().First());
    EXPECT_EQ(GraphicFontsPool().Count(), before + 1);
    EXPECT_TRUE(listed);
}

} // namespace
