/*
 * Drives the picture source dialog as a user would, through menu entries, panel drags, mouse
 * actions on the preview and its buttons. Begin takes the caller's picture, the edits go to
 * WorkingCopy, and Finish either writes them back for mrYes or drops them for mrNo. The tests call
 * Finish themselves, since a button click merely sets the dialog's result. The fixture replaces
 * the file chooser by a hook that names a generated PNG, and clears the shared hooks, merge
 * pictures and picture cache so that tests stay independent.
 */
#include "pictures/ui/BildQuelleDlg.h"

#include "../CacheReset.h"
#include "app/mainwindow/ModalAnswerer.h"
#include "pictures/BildStufen.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"
#include "pictures/ui/BildQuelleFrames.h"
#include "pictures/ui/DragablePanelGroups.h"
#include "pictures/ui/EffektFrames.h"
#include "platform/gdiplus/Image.h"
#include "PanelDrag.h"
#include "ui/controls/MouseSupport.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A 40 x 30 picture: red on the left half, blue on the right.
QImage TwoColours()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, x < 20 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    return image;
}

// Empties the picture cache when the fixture is gone: declared first, it outlives the picture below, which
// gives its own reference back when it goes.
struct CacheEmptiedLast {
    ~CacheEmptiedLast() { ResetImageCache(); }
};

class DlgFixture : public ::testing::Test {
protected:
    CacheEmptiedLast EmptiedLast;
    QTemporaryDir Dir;
    QString Png;
    // Begin receives the address of this picture, so it is declared before Dlg and outlives it.
    TImageInfos Picture;
    std::unique_ptr<TDlgBildQuelle> Dlg;

    void SetUp() override
    {
        // Starts from an empty cache, so a picture held over from an earlier test cannot stand in
        // for the file written next.
        ResetImageCache();
        Png = Dir.filePath(QStringLiteral("zwei.png"));
        ASSERT_TRUE(TwoColours().save(Png));
        // The lambda captures the fixture, so TearDown has to remove the hook before the fixture
        // is gone.
        PictureDialogHooks().ChoosePictureFile = [this](QString&, const QString&, const QString&, QString& Name) {
            Name = Png;
            return true;
        };
        Dlg = std::make_unique<TDlgBildQuelle>();
        Dlg->show();
    }
    void TearDown() override
    {
        // The dialog goes first, while its hooks and the merge pictures still exist. Should SetUp
        // stop at its assertion, Dlg is null and the reset does nothing.
        Dlg.reset();
        PictureDialogHooks() = {};
        SerDruckImages().Clear();
    }
    // Triggers the action whose data equals Code. A code that no action carries does nothing, so
    // callers check the panels afterwards. An action without data reads as 0.
    void Menu(int Code)
    {
        for (QAction* a : Dlg->PMAddEffekt->actions())
            if (a->data().toInt() == Code)
                a->trigger();
    }
    // Effects start at index 1 and follow the order of the chain, so effect i sits in panel i + 1.
    // Two further panels belong to no effect, which makes the count the number of effects plus 2.
    TDragablePanel* Panel(int Index) { return Dlg->DPGEffekte->GetPanel(Index); }
    // The cast is unchecked, so Index must name an effect's panel, not the first or the last one.
    TFraBFEffekt* Frame(int Index) { return static_cast<TFraBFEffekt*>(Panel(Index)->Client()); }
    // Starts a run on Picture with the PNG taken through the source frame.
    void BeginWithPng()
    {
        Dlg->Begin(&Picture, false);
        Dlg->FraBFOriginal()->BtnBQDatei->click();
    }
    // A point of the preview over picture pixel (X, Y).
    QPoint PreviewPoint(int X, int Y)
    {
        // Scales from the 40 x 30 picture to the rectangle it is drawn in. Drawn 400 wide from
        // Left 10, pixel 30 lands at 10 + 30 * 400 / 40 = 310. Integer division rounds down, so a
        // point mapped back can be off by one pixel.
        const TRect r = Dlg->PicRect();
        return QPoint(r.Left + X * (r.Right - r.Left) / 40, r.Top + Y * (r.Bottom - r.Top) / 30);
    }
};

} // namespace

TEST_F(DlgFixture, EffectsFromTheMenuAreReorderedByDraggingAndTakenOver)
{
    BeginWithPng();
    EXPECT_EQ(Dlg->WorkingCopy()->OriginalBild()->EditBitmap()->GetWidth(), 40u);
    EXPECT_TRUE(Dlg->Changed()) << "a new source picture is a change";
    Menu(bft_Helligkeit);
    Menu(bft_Inverse);
    ASSERT_EQ(Dlg->DPGEffekte->Count(), 4);
    EXPECT_EQ(Panel(1)->Caption(), "Helligkeit / Kontrast");
    EXPECT_EQ(Panel(2)->Caption(), "Negativ (invertieren)");
    // The effect added last becomes the active one, and the preview switches to it.
    EXPECT_EQ(Dlg->ShowImage(), TDlgBildQuelle::siEffekt);
    EXPECT_EQ(Dlg->AktEffekt()->FilterTyp(), bft_Inverse);

    // The dragged panel lands in front of its target, so the negative now runs before the
    // brightness effect.
    DragPanel(Panel(2), Panel(1));
    ASSERT_EQ(Dlg->WorkingCopy()->Count(), 2);
    EXPECT_EQ(Dlg->WorkingCopy()->GetEffekt(0)->FilterTyp(), bft_Inverse);
    EXPECT_EQ(Dlg->WorkingCopy()->GetEffekt(1)->FilterTyp(), bft_Helligkeit);
    // Pixel (5, 5) lies in the red half: 0xFFFF0000 inverted is 0xFF00FFFF. The brightness effect
    // as added leaves that unchanged, so the pixel would look the same in either order; the order
    // itself is proved by the two FilterTyp checks above.
    TGPBitmap* out = Dlg->WorkingCopy()->GetOutBitmap();
    ASSERT_TRUE(out);
    ARGB pixel = 0;
    ASSERT_EQ(out->GetPixel(5, 5, pixel), Ok);
    EXPECT_EQ(pixel, 0xFF00FFFFu) << std::hex << pixel;
    // The preview follows the chain: red through the negative is cyan.
    Dlg->SetShowImage(TDlgBildQuelle::siOriginal);
    // Paints the source view first, so that PicRect describes a drawn picture when it is read.
    Dlg->PBBild->grab();
    const TRect drawn = Dlg->PicRect();
    Dlg->SetShowImage(TDlgBildQuelle::siAusgabe);
    const QImage shown = Dlg->PBBild->grab().toImage();
    // A quarter of the way across is picture column 10, the middle of the red half, well away from
    // the colour change at column 20.
    const QColor middleLeft = shown.pixelColor(drawn.Left + (drawn.Right - drawn.Left) / 4, (drawn.Top + drawn.Bottom) / 2);
    EXPECT_EQ(middleLeft.red(), 0) << drawn.Left << "," << drawn.Top << " " << drawn.Right << "," << drawn.Bottom << " in "
                                   << shown.width() << "x" << shown.height();
    EXPECT_EQ(middleLeft.green(), 255);

    EXPECT_EQ(Dlg->BtnUebernehmen->text(), "Übernehmen");
    EXPECT_EQ(Dlg->BtnVerwerfen->text(), "Verwerfen");
    Dlg->BtnUebernehmen->click();
    EXPECT_EQ(Dlg->result(), mrYes);
    // Picture receives the effects and the source here, not at the click. Its file name is kept
    // without the directory.
    EXPECT_TRUE(Dlg->Finish(Dlg->result()));
    ASSERT_EQ(Picture.Count(), 2);
    EXPECT_EQ(Picture.GetEffekt(0)->FilterTyp(), bft_Inverse);
    EXPECT_EQ(Picture.Datei(), "zwei.png");
    EXPECT_EQ(Picture.OutWidth(), 40);
}

TEST_F(DlgFixture, DiscardAndDeleteAskFirst)
{
    BeginWithPng();
    Menu(bft_Bitonal);
    QString title;
    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("Nein"), &title); });
        Dlg->BtnVerwerfen->click();
    }
    EXPECT_EQ(title, "Eingaben verwerfen?");
    // A result of 0 means the dialog has not been closed; after "Ja" it becomes mrNo.
    EXPECT_EQ(Dlg->result(), 0) << "No keeps the dialog open";
    EXPECT_EQ(Dlg->WorkingCopy()->Count(), 1);

    QString text;
    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("Nein"), &title, &text); });
        Dlg->DPGEffekte->RequestDelete(Panel(1));
    }
    EXPECT_EQ(title, "Filter / Effekt entfernen?");
    EXPECT_TRUE(text.contains("\"Zweifarbig\"")) << text.toStdString();
    EXPECT_EQ(Dlg->WorkingCopy()->Count(), 1);
    // One effect plus the two fixed panels, so the refused deletion removed neither the panel nor
    // the effect.
    EXPECT_EQ(Dlg->DPGEffekte->Count(), 3);
    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("Ja")); });
        Dlg->DPGEffekte->RequestDelete(Panel(1));
    }
    EXPECT_EQ(Dlg->WorkingCopy()->Count(), 0);

    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("Ja")); });
        Dlg->BtnVerwerfen->click();
    }
    EXPECT_EQ(Dlg->result(), mrNo);
    EXPECT_FALSE(Dlg->Finish(Dlg->result()));
    EXPECT_TRUE(Picture.Empty()) << "the caller's picture stays as it was";
    EXPECT_EQ(Picture.Count(), 0);
}

TEST_F(DlgFixture, ReorderingCountsAsAChange)
{
    // The effects are added before Begin and so belong to the starting state, which is why Changed
    // is false at first.
    Picture.AddEffekt(bft_Helligkeit);
    Picture.AddEffekt(bft_Inverse);
    Dlg->Begin(&Picture, false);
    EXPECT_FALSE(Dlg->Changed());
    // A drop puts the panel in front of its target. Panel 1 already stands in front of panel 2, so
    // nothing moves and no change may be reported.
    DragPanel(Panel(1), Panel(2)); // onto the panel below: the order stays
    EXPECT_FALSE(Dlg->Changed());
    DragPanel(Panel(2), Panel(1));
    EXPECT_TRUE(Dlg->Changed());
    EXPECT_EQ(Dlg->WorkingCopy()->GetEffekt(0)->FilterTyp(), bft_Inverse);
    Dlg->Finish(mrNo);
    EXPECT_EQ(Picture.GetEffekt(0)->FilterTyp(), bft_Helligkeit);
}

TEST_F(DlgFixture, PastedBitmapIsStoredUnderTheClipboardName)
{
    // The clipboard is filled before Begin, so the paste button is already expected to be enabled
    // when the dialog starts.
    QApplication::clipboard()->setImage(TwoColours());
    Dlg->Begin(&Picture, false);
    EXPECT_TRUE(Dlg->FraBFOriginal()->BtnBQZwAblage->isEnabled());
    Dlg->FraBFOriginal()->BtnBQZwAblage->click();
    EXPECT_TRUE(Dlg->Finish(mrYes));
    EXPECT_EQ(Picture.Datei(), ClipboardPictureName);
    // A pasted picture has no file behind it, so its path is empty, and its cut-out covers the
    // whole 40 x 30 picture.
    EXPECT_EQ(Picture.OriginalBild()->Pfad(), QString());
    EXPECT_EQ(Picture.OutWidth(), 40);
    EXPECT_EQ(Picture.OriginalBild()->Ausschnitt(), TRect(0, 0, 40, 30));
}

TEST_F(DlgFixture, OutputFrameStoresMillimetresAndMode)
{
    Dlg->Begin(&Picture, false);
    EXPECT_EQ(Dlg->FraBFAusgabe()->height(), 185);
    TFraBFAusgabe* out = Dlg->FraBFAusgabe();
    out->RGBildFormat->SetItemIndex(iosFullSize);
    out->CPRahmen->SetChecked(true);
    // Entered in millimetres but stored in tenths, so 2.5 becomes 25.
    out->FIRahmenDicke->SetValue(2.5);
    EXPECT_TRUE(Dlg->Finish(mrYes));
    EXPECT_EQ(Picture.ImgOutSize(), iosFullSize);
    EXPECT_TRUE(Picture.AusgabeBild()->Rahmen());
    EXPECT_FLOAT_EQ(Picture.AusgabeBild()->RahmenDicke(), 25.0f);
    // The second argument of Begin offers merge pictures and makes the output frame taller, 251
    // instead of 185. The same dialog is used again, so Begin has to set the height each time.
    Dlg->Begin(&Picture, true);
    EXPECT_EQ(Dlg->FraBFAusgabe()->height(), 251);
    Dlg->Finish(mrNo);
}

TEST_F(DlgFixture, MergeSourceTabShowsWhereMergePicturesAreOffered)
{
    Dlg->Begin(&Picture, false);
    EXPECT_FALSE(Dlg->FraBFOriginal()->TSSerDruck->TabVisible());
    Dlg->Finish(mrNo);
    Dlg->Begin(&Picture, true);
    EXPECT_TRUE(Dlg->FraBFOriginal()->TSSerDruck->TabVisible());
    Dlg->Finish(mrNo);
}

TEST_F(DlgFixture, CutOutFrameFromThePreview)
{
    BeginWithPng();
    Dlg->FraBFOriginal()->RBBildAusschnitt->click();
    Dlg->SetShowImage(TDlgBildQuelle::siOriginal);
    Dlg->PBBild->grab();
    // Drags from the lower right to the upper left, so the corners arrive in reverse and the
    // dialog has to swap them to keep Left <= Right and Top <= Bottom.
    const QPoint from = PreviewPoint(30, 25), to = PreviewPoint(10, 5);
    MousePress(Dlg->PBBild, from, Qt::RightButton);
    MouseMove(Dlg->PBBild, to, Qt::RightButton);
    MouseRelease(Dlg->PBBild, to, Qt::RightButton);
    const TRect cut = Dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    EXPECT_LE(cut.Left, cut.Right);
    EXPECT_LE(cut.Top, cut.Bottom);
    // One pixel of tolerance covers the rounding from picture to preview and back.
    EXPECT_NEAR(cut.Left, 10, 1);
    EXPECT_NEAR(cut.Bottom, 25, 1);

    // Sizing the right edge far beyond the picture stops at its width.
    const TRect f = Dlg->BmpRect();
    const TRect shown = Dlg->PicRect();
    // BmpRect is in picture pixels, so its right edge, near 30, has to be scaled to the preview.
    // Vertically the middle, about (5 + 25) / 2 = 15, keeps the pointer away from the corners.
    const int edgeX = shown.Left + f.Right * (shown.Right - shown.Left) / 40;
    const int midY = shown.Top + (f.Top + f.Bottom) / 2 * (shown.Bottom - shown.Top) / 30;
    MouseMove(Dlg->PBBild, QPoint(edgeX, midY), Qt::NoButton);
    MousePress(Dlg->PBBild, QPoint(edgeX, midY));
    MouseMove(Dlg->PBBild, QPoint(shown.Right + 200, midY));
    MouseRelease(Dlg->PBBild, QPoint(shown.Right + 200, midY));
    EXPECT_EQ(Dlg->WorkingCopy()->OriginalBild()->Ausschnitt().Right, 40);

    // One left click stores the frame as it is.
    Dlg->WorkingCopy()->OriginalBild()->SetAusschnitt(TRect(0, 0, 1, 1));
    MouseClick(Dlg->PBBild, PreviewPoint(2, 2));
    EXPECT_EQ(Dlg->WorkingCopy()->OriginalBild()->Ausschnitt(), Dlg->BmpRect());
    Dlg->Finish(mrNo);
}

TEST_F(DlgFixture, PickedColourGoesToTheEffectOnRelease)
{
    BeginWithPng();
    Menu(bft_Bitonal);
    TFraBFEffekt* frame = Frame(1);
    // Found by object name, so renaming the button in the form makes the assertion below fail.
    auto* picker = frame->findChild<TImgSpeedBtn*>(QStringLiteral("BtnDarkColor"));
    ASSERT_TRUE(picker);
    MouseClick(picker, picker->rect().center());
    ASSERT_TRUE(picker->Down());
    EXPECT_EQ(Dlg->PickEffekt(), frame->Filter());
    // While a colour is being picked the output view is locked; it is released again once the pick
    // is over.
    EXPECT_FALSE(Dlg->RBAusgabe->isEnabled());
    Dlg->PBBild->grab();
    // The picture entering the effect is the source itself: red on the left.
    const QPoint red(Dlg->PBBild->width() / 2 - 10, Dlg->PBBild->height() / 2);
    // No press comes before the release, so the release alone takes the colour under the pointer
    // and ends the pick. The point is 10 widget pixels left of the centre, where the drawn picture
    // is still red.
    MouseMove(Dlg->PBBild, red, Qt::NoButton);
    MouseRelease(Dlg->PBBild, red);
    EXPECT_FALSE(picker->Down());
    // The mask drops the alpha byte, leaving red in the upper of the three colour bytes.
    EXPECT_EQ(static_cast<TBF_Bitonal*>(frame->Filter())->DarkColor() & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(Dlg->RBAusgabe->isEnabled());
    Dlg->Finish(mrNo);
}
