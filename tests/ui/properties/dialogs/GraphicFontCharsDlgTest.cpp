// "Grafiken zuordnen:": which files are listed, previews made later in view order, files given to slots by
// typing and dropping, slots moved and emptied, the file list's marks and the slots' border colours.
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"

#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString WritePng(const QString& Folder, const QString& Name, QRgb Colour = 0xff336699)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Colour);
    const QString path = Folder + u'/' + Name;
    image.save(path, "PNG");
    return path;
}

// Answers the next message box with the button of that caption.
void Answer(const QString& Button, bool* Asked)
{
    // The message box blocks its caller, so this has to be queued before the call that opens it;
    // the timer then fires inside the box's own event loop. With no modal window open at that
    // moment, Asked stays as it was.
    QTimer::singleShot(0, [Button, Asked] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        *Asked = true;
        // Captions may carry an accelerator mark, so the ampersand is removed before comparing.
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Button) {
                b->click();
                return;
            }
    });
}

struct GraphicFontCharsDlgTest : ::testing::Test {
    QTemporaryDir pictures;
    QTemporaryDir fonts;
    QTemporaryDir elsewhere;
    TGraphicFont font;
    // Declared after font and therefore destroyed before it: ShowFont hands the dialog a pointer
    // to that font.
    std::unique_ptr<TDlgGraphicsFontChars> dlg;
    void SetUp() override
    {
        SetGraphicFontFolder(fonts.path());
        dlg = std::make_unique<TDlgGraphicsFontChars>();
    }
    // Gives -1 for a name that is not listed; Select then leaves the list without a current row.
    int32_t Row(const QString& Name) const
    {
        const auto found = dlg->SCGraphicFiles->findItems(Name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : dlg->SCGraphicFiles->row(found.front());
    }
    void Select(const QString& Name) { dlg->SCGraphicFiles->setCurrentRow(Row(Name)); }
    // The key code says nothing here, so the dialog has to go by the event's text. That lets a
    // test type é as easily as a.
    void Type(const QString& Ch) { SendKey(dlg->SCGraphicFiles, Qt::Key_unknown, Qt::NoModifier, Ch); }
    TFraGraphicFontChar* Slot(QChar Ch) const { return dlg->CharFrame(GFCharSlot(Ch)); }
};

TEST_F(GraphicFontCharsDlgTest, ListsTheFontsPictureKindsOnlyByWholeExtension)
{
    // The files are created empty, so listing can go by the name alone. JPG and BMP in capitals
    // count, while pngx, mf and a wmf followed by txt do not.
    for (const char* n : {"x.JPG", "y.gif", "z.tif", "a.png", "c.mf", "d.pngx", "e.jpeg", "f.wmf.txt", "g.BMP"})
        QFile(pictures.path() + u'/' + QString::fromLatin1(n)).open(QIODevice::WriteOnly);
    QStringList names;
    for (const QString& f : GraphicFontPictureFiles(pictures.path()))
        names << QFileInfo(f).fileName();
    EXPECT_EQ(names, (QStringList{"a.png", "e.jpeg", "g.BMP", "x.JPG", "y.gif"}));

    // An empty folder leaves no files listed.
    dlg->ShowFont(&font);
    dlg->FillFileList(pictures.path());
    EXPECT_EQ(dlg->SCGraphicFiles->count(), 5);
    dlg->FillFileList(elsewhere.path());
    EXPECT_EQ(dlg->SCGraphicFiles->count(), 0);
}

TEST_F(GraphicFontCharsDlgTest, PreviewsAreMadeInViewFirstAndTheRestLater)
{
    // Numbers are padded to three digits, so name order is number order and row 299 is
    // bild299.png.
    for (int i = 0; i < 300; ++i)
        WritePng(pictures.path(), QStringLiteral("bild%1.png").arg(i, 3, 10, QLatin1Char('0')));
    // Size and visibility decide which rows are in view; 300 files are far more than fit, so the
    // last row starts outside.
    dlg->resize(945, 653);
    dlg->show();
    dlg->ShowFont(&font);
    dlg->ChooseFolder(pictures.path());
    ASSERT_EQ(dlg->SCGraphicFiles->count(), 300);
    EXPECT_TRUE(dlg->ImageLoaded(0)) << "the first file is in view";
    EXPECT_FALSE(dlg->ImageLoaded(299)) << "the last waits for the timer";
    EXPECT_TRUE(dlg->Timer1->isActive());
    EXPECT_EQ(dlg->Timer1->interval(), 200);

    QElapsedTimer waited;
    waited.start();
    // The previews arrive through timer events, which run only while events are processed here.
    // The loop gives up after 20 seconds, and the checks below then name the rows still without a
    // picture.
    while (!dlg->ImageLoaded(299) && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int row : {1, 150, 299})
        EXPECT_TRUE(dlg->ImageLoaded(row)) << row;

    // A new folder stops the loading of the old one.
    dlg->FillFileList(elsewhere.path());
    EXPECT_FALSE(dlg->Timer1->isActive());
}

TEST_F(GraphicFontCharsDlgTest, TypingACharacterGivesTheSelectedFileToItsSlot)
{
    // The slot of the capital A gets a picture first, so that typing a small a can be seen to hit
    // its own slot and leave the other alone.
    auto big = std::make_unique<TGFCharInfo>();
    big->SetFilename(WritePng(elsewhere.path(), QStringLiteral("gross.png")));
    font.SetCharInfo(GFCharSlot(u'A'), std::move(big));
    WritePng(pictures.path(), QStringLiteral("klein.png"));
    dlg->ShowFont(&font);
    dlg->FillFileList(pictures.path());
    Select(QStringLiteral("klein.png"));

    Type(QStringLiteral("é"));
    EXPECT_FALSE(dlg->Changed()) << "not a character of the font";
    Type(QStringLiteral("a"));
    EXPECT_TRUE(dlg->Changed());
    EXPECT_TRUE(dlg->BtnOK->isEnabled());
    // The file already stands for its character in the dialog, before the font has been given
    // anything.
    EXPECT_EQ(dlg->FileChar(pictures.path() + QStringLiteral("/klein.png")), u'a');
    EXPECT_FALSE(Slot(u'a')->BtnDelete->isHidden()) << "a slot showing a picture can be emptied";
    // Assignments are held in the dialog until this call writes them into the font; the font is
    // checked only after it.
    dlg->TakeNewInfos();
    ASSERT_TRUE(font.CharInfo(GFCharSlot(u'a')));
    EXPECT_TRUE(font.CharInfo(GFCharSlot(u'a'))->Filename().endsWith(QStringLiteral("klein.png")));
    EXPECT_TRUE(font.CharInfo(GFCharSlot(u'a'))->Changed());
    EXPECT_TRUE(font.CharInfo(GFCharSlot(u'A'))->Filename().endsWith(QStringLiteral("gross.png"))) << "A untouched";
}

TEST_F(GraphicFontCharsDlgTest, DroppingAsksBeforeReplacingMovingEmptiesTheSourceDeleteEmptiesTheSlot)
{
    // A and B start out filled from the listed folder, while neu.png, in another colour, belongs
    // to no slot yet.
    for (char c : {'A', 'B'}) {
        auto info = std::make_unique<TGFCharInfo>();
        info->SetFilename(WritePng(pictures.path(), QStringLiteral("%1.png").arg(QChar(c))));
        font.SetCharInfo(GFCharSlot(QChar(c)), std::move(info));
    }
    WritePng(pictures.path(), QStringLiteral("neu.png"), 0xffcc0000);
    dlg->ShowFont(&font);
    dlg->FillFileList(pictures.path());
    // The files the slots use show their characters; slots from this folder are green, others blue.
    EXPECT_EQ(dlg->FileChar(pictures.path() + QStringLiteral("/A.png")), u'A');
    // A's file lies in the listed folder, hence green; C has no picture and stays grey.
    EXPECT_EQ(Slot(u'A')->BorderColor(), QColor(0, 128, 0));
    EXPECT_EQ(Slot(u'C')->BorderColor(), QColor(128, 128, 128));
    // The colour depends on the folder listed, not just on the slot: A turns blue although its own
    // file is unchanged.
    dlg->FillFileList(elsewhere.path());
    EXPECT_EQ(Slot(u'A')->BorderColor(), QColor(Qt::blue));
    dlg->FillFileList(pictures.path());

    // A slot with a picture asks; "Nein" keeps it.
    Select(QStringLiteral("neu.png"));
    bool asked = false;
    // Queued first, because DropOnChar does not return until the question is answered.
    Answer(QStringLiteral("Nein"), &asked);
    dlg->DropOnChar(Slot(u'A'), dlg->SCGraphicFiles);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Slot(u'A')->CurrentFilename().endsWith(QStringLiteral("A.png")));
    EXPECT_FALSE(dlg->Changed());
    // An empty slot takes the file without a question.
    asked = false;
    dlg->DropOnChar(Slot(u'C'), dlg->SCGraphicFiles);
    EXPECT_FALSE(asked);
    EXPECT_EQ(dlg->FileChar(pictures.path() + QStringLiteral("/neu.png")), u'C');

    // B moved to D: B is empty afterwards, and its file now stands for D.
    dlg->DropOnChar(Slot(u'D'), Slot(u'B'));
    EXPECT_FALSE(Slot(u'B')->HasPicture());
    EXPECT_EQ(dlg->FileChar(pictures.path() + QStringLiteral("/B.png")), u'D');
    // The delete button empties A, and its file no longer stands for it.
    Slot(u'A')->BtnDelete->click();
    // A null character means that the file stands for no slot.
    EXPECT_EQ(dlg->FileChar(pictures.path() + QStringLiteral("/A.png")), QChar());
    EXPECT_TRUE(dlg->Changed());

    // Emptied slots must reach the font as missing infos, not as infos without a picture, so A and
    // B are compared with nullptr.
    dlg->TakeNewInfos();
    EXPECT_EQ(font.CharInfo(GFCharSlot(u'A')), nullptr);
    EXPECT_EQ(font.CharInfo(GFCharSlot(u'B')), nullptr);
    ASSERT_TRUE(font.CharInfo(GFCharSlot(u'D')));
    EXPECT_TRUE(font.CharInfo(GFCharSlot(u'D'))->Filename().endsWith(QStringLiteral("B.png")));
    EXPECT_TRUE(font.CharInfo(GFCharSlot(u'C'))->Filename().endsWith(QStringLiteral("neu.png")));
}

TEST_F(GraphicFontCharsDlgTest, DiscardingLeavesTheFontAsItWas)
{
    WritePng(pictures.path(), QStringLiteral("x.png"));
    dlg->ShowFont(&font);
    dlg->FillFileList(pictures.path());
    Select(QStringLiteral("x.png"));
    Type(QStringLiteral("x"));
    bool asked = false;
    // The typed character has changed the dialog, so cancelling asks first and needs an answer
    // waiting.
    Answer(QStringLiteral("Nein"), &asked);
    dlg->BtnCancel->click();
    EXPECT_TRUE(asked) << "changes are confirmed before they are dropped";
    dlg->DiscardNewInfos();
    EXPECT_EQ(font.CharInfo(GFCharSlot(u'x')), nullptr);
    // Counting all filled slots also rules out that the picture landed in a slot other than x.
    EXPECT_EQ(font.FilledCount(), 0);
}

} // namespace
