// The picture commands of the main window: the picture dialog behind "Bild-Eigenschaften" as one undo
// step, and new picture fields from the clipboard.
#include "app/mainwindow/PictureCommands.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "ModalAnswerer.h"
#include "common/UnusualFiles.h"

#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "foundation/settings/Zentral.h"
#include "pictures/BildStufen.h"
#include "../../pictures/CacheReset.h"
#include "pictures/effects/BildFilterBasis.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "platform/gdiplus/Image.h"
#include "workspace/Hilfslinien.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace {

// Runs the picture commands against a real main window on a label sheet in a temporary folder.
// SetUp builds the program-wide state first, then the window, and keeps the window's
// TPictureCommands in Commands. Tests drive it through that pointer or through menu items,
// replacing the picture dialog's run with Commands->RunDialog and answering message boxes with a
// TModalAnswerer. Results are read from globals such as AktLayer(), AktFeld and GlobalUndoRedo, so
// TearDown has to reset them for the next test.
class PictureCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterFeldBild(); }
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterSeitenHilfen();
        CreateGlobalUndoRedo();
        // Lengths are tenths of a millimetre: the label is 180 mm × 120 mm, and the margins set
        // below are 4 mm on the left and 3 mm at the top.
        Blatt.Etikett1()->SetBreite(1800);
        Blatt.Etikett1()->SetHoehe(1200);
        Form = std::make_unique<TFrmMain>();
        Form->Layout()->SetEtikettenBlatt(&Blatt);
        Form->SelectLabelRegion();
        ASSERT_NE(AktBereich, nullptr);
        AktBereich->SetRandLinks(40);
        AktBereich->SetRandOben(30);
        // Snapping would move the pasted field off the margin corner.
        if (TGitter* g = AktGitter())
            g->Einfangen = g->Einrasten = false;
        Form->Commands()->UpdateDocumentActions();
        Form->Commands()->CheckItems();
        // The picture commands are held as a child object of the main commands, so they are looked
        // up by type. The pointer is valid only as long as Form lives.
        for (QObject* child : Form->Commands()->children())
            if (auto* c = dynamic_cast<TPictureCommands*>(child))
                Commands = c;
        ASSERT_NE(Commands, nullptr);
        Png = Dir.filePath(QStringLiteral("rot.png"));
        QImage red(20, 10, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        ASSERT_TRUE(red.save(Png));
    }
    // Takes SetUp apart in roughly the reverse order: the window goes before the undo list and the
    // label module it was built on. It also runs when an assertion in SetUp failed.
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        // A program-wide flag that a taken-over picture sets; it would otherwise stay set for the
        // next test.
        LayoutModified = false;
        Form.reset();
        DonePictureDialog();
        FreeGlobalUndoRedo();
        SeitenHilfen = {};
        DoneEtikettenModul();
        ResetImageCache();
    }
    // Puts a 30 mm × 20 mm field showing the red picture straight into the current layer, selected
    // and current as if the user had clicked it. No command is involved, so the undo list stays
    // empty and a test can count its own steps.
    TFeldBild* PictureField()
    {
        auto* feld = new TFeldBild(Png, AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
        feld->SetWidth(300);
        feld->SetHeight(200);
        feld->SetIstNeu(false);
        AktLayer()->AddFeld(feld);
        GlobalTGAEditHelper()->AddSelBuffer(feld, true);
        AktFeld = feld;
        return feld;
    }
    // Null when the field at Index is not a picture field. Callers assert the number of fields
    // first.
    TFeldBild* Field(size_t Index) { return dynamic_cast<TFeldBild*>(AktLayer()->Felder().at(Index)); }
    QAction* Item(const char* Name) { return Form->Actions()->Item(QString::fromLatin1(Name)); }
    // Goes through the window's own action, found by its object name, so the wiring of the undo
    // command is exercised too.
    void Undo() { Form->findChild<QAction*>(QStringLiteral("AcEditUndo"))->trigger(); }

    QTemporaryDir Dir;
    TEtikettenBlatt Blatt;
    std::unique_ptr<TFrmMain> Form;
    TPictureCommands* Commands = nullptr;
    QString Png;
};

// A plain blue picture as image tools write it (a palette of one bit), as PNG file bytes.
QByteArray BluePng(int Width, int Height)
{
    QImage mono(Width, Height, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 255), qRgb(255, 255, 255)});
    // Every pixel gets palette index 0, which is blue; the white entry only fills the second place
    // of the palette.
    mono.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An empty array reports a failed write; callers assert that it is not empty before they use
    // it.
    return mono.save(&buffer, "PNG") ? png : QByteArray();
}

} // namespace

TEST_F(PictureCommandsTest, TakenOverPictureIsOneUndoStepAndDiscardLeavesItAlone)
{
    TFeldBild* feld = PictureField();
    const int32_t before = GlobalUndoRedo->UndoCount();
    // Discarded: the negative added in the dialog never reaches the field.
    Commands->RunDialog = [](TDlgBildQuelle* Dialog) {
        Dialog->EffektMenuClick(bft_Inverse);
        return int32_t(mrNo);
    };
    // RunDialog stands in for showing the dialog, and its return value is the dialog's result:
    // mrNo discards the working copy, mrYes below takes it over.
    EXPECT_FALSE(Commands->EditPictureSource());
    EXPECT_EQ(feld->BildInfos()->Count(), 0);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), before);

    Commands->RunDialog = [](TDlgBildQuelle* Dialog) {
        Dialog->EffektMenuClick(bft_Inverse);
        return int32_t(mrYes);
    };
    // This time through the menu item, so that its connection to the command is covered as well.
    Item("MIBildEigenschaften")->trigger();
    ASSERT_EQ(feld->BildInfos()->Count(), 1);
    EXPECT_EQ(feld->BildInfos()->GetEffekt(0)->FilterTyp(), bft_Inverse);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), before + 1);
    EXPECT_TRUE(LayoutModified);

    Undo();
    // The field is fetched from the layer again, because after an undo it need not be the object
    // feld points to.
    ASSERT_EQ(AktLayer()->Felder().size(), 1u);
    EXPECT_EQ(Field(0)->BildInfos()->Count(), 0) << "undo brings the picture back without the effect";
    EXPECT_EQ(Field(0)->BildInfos()->GetName(), "rot.png");
}

TEST_F(PictureCommandsTest, FailedRunEndsTheDialogRunAndRecordsNothing)
{
    TFeldBild* feld = PictureField();
    Commands->RunDialog = [](TDlgBildQuelle* Dialog) -> int32_t {
        Dialog->EffektMenuClick(bft_Inverse);
        throw std::runtime_error("run failed");
    };
    // The exception has to reach the caller, yet the dialog must have let go of its working copy
    // by then. The effect was added to that copy, so the field itself still has none.
    EXPECT_THROW(Commands->EditPictureSource(), std::runtime_error);
    EXPECT_EQ(feld->BildInfos()->Count(), 0);
    EXPECT_EQ(PictureDialog()->WorkingCopy(), nullptr) << "the next run starts afresh";
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

TEST_F(PictureCommandsTest, ClipboardBitmapBecomesA50mmFieldAtTheMarginCorner)
{
    QApplication::clipboard()->clear();
    // Pending events are handled after each change of the clipboard, before the menu item's state
    // is read.
    QApplication::processEvents();
    EXPECT_FALSE(Item("AcEditPasteBild")->isEnabled()) << "nothing to paste";

    // A plain picture as image tools write it (a palette of one bit), read as the desktop clipboard
    // hands it over: from its PNG bytes.
    const QByteArray png = BluePng(30, 20);
    ASSERT_FALSE(png.isEmpty());
    const QImage image = QImage::fromData(png, "PNG");
    QApplication::clipboard()->setImage(image);
    QApplication::processEvents();
    ASSERT_TRUE(Item("AcEditPasteBild")->isEnabled());
    Item("AcEditPasteBild")->trigger();

    ASSERT_EQ(AktLayer()->Felder().size(), 1u);
    TFeldBild* feld = Field(0);
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(AktFeld, feld);
    // 500 is 50 mm. The new field is square although the picture is 30 × 20 pixels, so its size
    // does not follow the picture's proportions.
    EXPECT_FLOAT_EQ(feld->Width(), 500);
    EXPECT_FLOAT_EQ(feld->Height(), 500);
    EXPECT_NEAR(feld->PosX(), 40, 1) << "at the left margin of the label";
    EXPECT_NEAR(feld->PosY(), 30, 1);
    // A pasted bitmap has no file behind it: it carries a fixed name and an empty path, and its
    // pixels must come from the picture object itself.
    EXPECT_EQ(feld->BildInfos()->OriginalBild()->Datei(), ClipboardPictureName);
    EXPECT_TRUE(feld->BildInfos()->OriginalBild()->Pfad().isEmpty());
    const std::unique_ptr<TGPBitmap> bitmap = feld->BildInfos()->OriginalBild()->GetOrgBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 30u);
    ARGB pixel = 0;
    ASSERT_EQ(bitmap->GetPixel(7, 5, pixel), Ok);
    EXPECT_EQ(pixel, 0xFF0000FFu) << std::hex << pixel;
    // The effects take it as they take any picture: blue through the negative is yellow.
    feld->BildInfos()->AddEffekt(bft_Inverse);
    TGPBitmap* out = feld->BildInfos()->GetOutBitmap();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetPixel(7, 5, pixel), Ok);
    // The negative turns each colour channel round and keeps alpha: 0xFF0000FF has red 00, green
    // 00 and blue FF, which become FF, FF and 00.
    EXPECT_EQ(pixel, 0xFFFFFF00u) << std::hex << pixel;
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 1);
    // Pasting is the single step; the effect added directly to the field above records none.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().contains(QStringLiteral("neu (aus Zwischenablage)")))
        << GlobalUndoRedo->GetUndoText().toStdString();

    Undo();
    EXPECT_TRUE(AktLayer()->Felder().empty());
}

TEST_F(PictureCommandsTest, SeveralClipboardFilesAskFirstAndGoInRows)
{
    const QString zweite = Dir.filePath(QStringLiteral("zwei.png"));
    ASSERT_TRUE(QFile::copy(Png, zweite));
    auto* mime = new QMimeData;
    // The text file is named but never created. It must not count as a picture, so the question
    // below speaks of 2 for three addresses.
    mime->setUrls({QUrl::fromLocalFile(Png), QUrl::fromLocalFile(Dir.filePath(QStringLiteral("text.txt"))),
                   QUrl::fromLocalFile(zweite)});
    QApplication::clipboard()->setMimeData(mime);
    QApplication::processEvents();
    ASSERT_TRUE(Item("AcEditPasteBild")->isEnabled());

    QString text;
    {
        // PasteBild returns only after its question is answered, so the answerer has to exist
        // before the call. The block ends its polling before the next answerer, with a different
        // reply, starts.
        TModalAnswerer answer([&](QWidget* W) { AnswerMessage(W, QStringLiteral("Abbrechen"), nullptr, &text); });
        Commands->PasteBild(false);
    }
    EXPECT_TRUE(text.contains(QStringLiteral("In der Zwischenablage befinden sich 2 Bilder."))) << text.toStdString();
    EXPECT_TRUE(AktLayer()->Felder().empty()) << "Abort makes nothing";

    {
        TModalAnswerer answer([&](QWidget* W) { AnswerMessage(W, QStringLiteral("Ja")); });
        Commands->PasteBild(false);
    }
    ASSERT_EQ(AktLayer()->Felder().size(), 2u);
    // In the clipboard's order, in which the file clicked in the file manager (listed first) comes last.
    EXPECT_EQ(Field(0)->BildInfos()->GetName(), "zwei.png");
    EXPECT_EQ(Field(1)->BildInfos()->GetName(), "rot.png");
    // One field width of 500 plus a gap of 10, or 1 mm. Starting at the margin of 40, the fields
    // cover 40 to 540 and 550 to 1050, so both fit in one row of the 1800 wide label.
    EXPECT_FLOAT_EQ(Field(1)->PosX() - Field(0)->PosX(), 510);
    EXPECT_EQ(AktFeld, Field(1));
    // Each pasted field is a step of its own, and the paste that was cancelled before added none.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 2);
}

// An 8,000 × 8,000 picture offered by another program stopped the window for seconds and took 837 MB:
// it is refused from its PNG header, before a pixel is decoded, with its size in the message.
TEST_F(PictureCommandsTest, AClipboardPictureOfSixtyFourMillionPixelsIsRefusedUndecoded)
{
    // At one bit per pixel the source image takes 1,000 bytes a row, 8 MB in all, where 32 bits
    // per pixel would take 256 MB.
    const QByteArray png = BluePng(8000, 8000);
    ASSERT_FALSE(png.isEmpty());
    // As the desktop's clipboard offers another program's picture: as a picture and as its PNG file.
    auto* mime = new QMimeData;
    mime->setImageData(QImage::fromData(png, "PNG"));
    mime->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(mime);
    QApplication::processEvents();
    ASSERT_TRUE(Item("AcEditPasteBild")->isEnabled());
    QString title, text;
    {
        TModalAnswerer answer([&](QWidget* W) { AnswerMessage(W, QStringLiteral("OK"), &title, &text); });
        Commands->PasteBild(false);
    }
    EXPECT_EQ(title, QStringLiteral("Bild zu groß"));
    // The size is written with German thousands separators.
    EXPECT_TRUE(text.contains(QStringLiteral("8.000 × 8.000 Pixel"))) << text.toStdString();
    EXPECT_TRUE(AktLayer()->Felder().empty());
}

// Files the clipboard names go through the same checks as dropped ones: a FIFO and a link to /dev/zero
// are left out at once and named, the picture beside them is pasted.
TEST_F(PictureCommandsTest, ClipboardFilesThatAreNoPlainFilesAreLeftOutAndNamed)
{
    // Opening a FIFO that has no writer blocks, and reading /dev/zero never comes to an end, so a
    // paste that tried either as a picture would hang here.
    MakeFifo(Dir.filePath(QStringLiteral("pipe.png")));
    MakeLink(Dir.filePath(QStringLiteral("null.png")), QStringLiteral("/dev/zero"));
    auto* mime = new QMimeData;
    // The usable picture stands between the two others, so the paste must go on after leaving one
    // out.
    mime->setUrls({QUrl::fromLocalFile(Dir.filePath(QStringLiteral("pipe.png"))), QUrl::fromLocalFile(Png),
                   QUrl::fromLocalFile(Dir.filePath(QStringLiteral("null.png")))});
    QApplication::clipboard()->setMimeData(mime);
    QApplication::processEvents();
    QString title, text;
    {
        TModalAnswerer answer([&](QWidget* W) { AnswerMessage(W, QStringLiteral("OK"), &title, &text); });
        Commands->PasteBild(false);
    }
    ASSERT_EQ(AktLayer()->Felder().size(), 1u);
    EXPECT_EQ(Field(0)->BildInfos()->GetName(), "rot.png");
    EXPECT_EQ(title, QStringLiteral("Nicht eingefügte Dateien"));
    // Every answered message overwrites text, so finding both names in it shows that one message
    // lists them together.
    EXPECT_TRUE(text.contains(QStringLiteral("pipe.png")) && text.contains(QStringLiteral("null.png")))
        << text.toStdString();
}
