#include "ui/properties/segmentframe/Frame_SR_Ecke.h"
#include "ui/properties/segmentframe/Frame_SR_Seite.h"
#include "ui/properties/segmentframe/SegmentRahmenDlg.h"

#include "pictures/ImageInfos.h"
#include "pictures/PictureBytes.h"
#include "document/fields/FieldKinds.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/dialogs/ExtendedForms.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QPalette>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void SetPicture(TSegmentRahmen& Rahmen, int W, int H)
{
    TGPBitmap b(W, H);
    TImageInfos picture;
    picture.SetMemImage(PngBytes(&b));
    Rahmen.SetImageInfos(&picture);
}

void Mouse(QWidget* W, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons)
{
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, QPointF(At), QPointF(W->mapToGlobal(At)), button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

// Drags from one point of the widget to another as a person does: hover, press, move, release.
void Drag(QWidget* W, QPoint From, QPoint To)
{
    Mouse(W, QEvent::MouseMove, From, Qt::NoButton);
    Mouse(W, QEvent::MouseButtonPress, From, Qt::LeftButton);
    Mouse(W, QEvent::MouseMove, (From + To) / 2, Qt::LeftButton);
    Mouse(W, QEvent::MouseMove, To, Qt::LeftButton);
    Mouse(W, QEvent::MouseButtonRelease, To, Qt::NoButton);
}

// A window of the segment frame as the dialog catalogue builds it: a picture cut into five sections
// each way and five segments a side.
TBuiltDialog CatalogueWindow(const QString& Name)
{
    TFieldKind kind;
    RegisterSegmentRahmen(kind);
    for (const TFieldKindDialog& entry : kind.CatalogueDialogs)
        if (entry.Name == Name)
            return entry.Build(nullptr, nullptr);
    ADD_FAILURE() << Name.toStdString();
    return {};
}

// The bounding box of the pixels in Area that are not the ground.
QRect Ink(const QImage& Picture, QRgb Ground, const QRect& Area)
{
    QRect box;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (Picture.pixel(x, y) != Ground)
                box |= QRect(x, y, 1, 1);
    return box;
}

void Pick(TDataComboBox* Box, intptr_t Data)
{
    Box->SelectByData(Data);
    emit Box->activated(Box->currentIndex());
}

} // namespace

TEST(SegmentEditors, VerwerfenRestoresTheSegmentAndItsOppositeButNotTheRepeats)
{
    TSegmentRahmen rahmen;
    SetPicture(rahmen, 100, 100);
    TSRSegmentSide* top = rahmen.TopSegments()[1].get();
    TSRSegmentSide* bottom = rahmen.BottomSegments()[1].get();
    const TGPRectF section = top->ClipRect();
    TFraSR_Seite frame;
    int changes = 0;
    frame.OnChanged = [&](TObject*) { ++changes; };
    frame.SetInfos(&rahmen, top, bottom);
    // With three segments the list offers the middle cells of both edges, named after the counts.
    ASSERT_EQ(frame.CBBmpSource->count(), 3);
    EXPECT_EQ(frame.CBBmpSource->itemText(1), QStringLiteral("Sektion B1"));
    EXPECT_EQ(frame.CBBmpSource->itemText(2), QStringLiteral("Sektion B3"));
    EXPECT_TRUE(frame.RBRepeat->Checked());

    Pick(frame.CBBmpSource, srssFar3);
    frame.RBRot90->click();
    frame.CBFlipHorz->click();
    frame.RBStretch->click();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(top->Section(), srssFar3);
    EXPECT_NE(top->ClipRect(), section); // the frame re-sliced
    EXPECT_EQ(top->RotateFlip(), Rotate90FlipX);
    EXPECT_TRUE(bottom->Stretch());
    top->SetRepeats(5);

    frame.Cancel();
    EXPECT_FALSE(frame.Editing());
    EXPECT_EQ(top->Section(), srssNear3);
    EXPECT_EQ(top->ClipRect(), section);
    EXPECT_EQ(top->Rotation(), 0.0f);
    EXPECT_FALSE(top->FlipHorz());
    EXPECT_EQ(top->RotateFlip(), RotateNoneFlipNone);
    EXPECT_FALSE(top->Stretch());
    EXPECT_FALSE(bottom->Stretch());
    EXPECT_EQ(top->Repeats(), 5);

    // "Übernehmen" keeps what was changed.
    frame.SetInfos(&rahmen, top, bottom);
    frame.RBRot180->click();
    frame.Apply();
    EXPECT_EQ(top->Rotation(), 180.0f);
}

// Three segments a side under a division into four strips: the one middle segment can show either
// middle strip, never the middle cell the division leaves empty.
TEST(SegmentEditors, SideEditorOffersOnlySectionsTheDivisionCuts)
{
    TSegmentRahmen rahmen;
    QImage red(100, 100, QImage::Format_ARGB32);
    red.fill(Qt::red);
    TGPBitmap bitmap(red);
    TImageInfos picture;
    picture.SetMemImage(PngBytes(&bitmap));
    rahmen.SetImageInfos(&picture);
    rahmen.SetHorzAufteilung(srqaABCD);
    TSRSegmentSide* top = rahmen.TopSegments()[1].get();
    TFraSR_Seite frame;
    frame.resize(frame.sizeHint());
    frame.SetInfos(&rahmen, top, rahmen.BottomSegments()[1].get());
    // The segment's own cell is empty: the frame draws the nearest the division cuts, and the list
    // shows that one; the segment keeps its own.
    EXPECT_EQ(frame.CBBmpSource->currentText(), QStringLiteral("Sektion B1"));
    EXPECT_EQ(top->Section(), srssNear3);
    EXPECT_EQ(top->DrawnSection(), srssNear2);
    QStringList offered;
    for (int i = 1; i < frame.CBBmpSource->count(); ++i)
        offered << frame.CBBmpSource->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Sektion B1"), QStringLiteral("Sektion B3"),
                                    QStringLiteral("Sektion C1"), QStringLiteral("Sektion C3")}));
    for (int i = 1; i < frame.CBBmpSource->count(); ++i) {
        Pick(frame.CBBmpSource, frame.CBBmpSource->Data(i));
        EXPECT_NE(top->GetTile(), nullptr) << offered[i - 1].toStdString();
        const QImage preview = frame.BPBitmap->grab().toImage();
        EXPECT_EQ(QColor(preview.pixel(preview.rect().center())), QColor(Qt::red)) << offered[i - 1].toStdString();
    }
    frame.Cancel();
}

TEST(SegmentEditors, CornerEditorShowsTheSegmentAsItIs)
{
    TSegmentRahmen rahmen;
    rahmen.SetSegmentCols(5);
    rahmen.SetSegmentRows(4);
    rahmen.SetHorzAufteilung(srqaABCDE);
    rahmen.SetVertAufteilung(srqaABCD);
    rahmen.CornerBR()->SetRotation(45); // none of the editor's turns
    rahmen.CornerBR()->SetFlipVert(true);
    TFraSR_Ecke frame;
    frame.SetInfos(&rahmen, rahmen.CornerBR());
    EXPECT_TRUE(frame.RBRot0->Checked());
    EXPECT_TRUE(frame.CBFlipVert->Checked());
    EXPECT_EQ(frame.CBBmpSource->currentText(), QStringLiteral("Sektion E4"));
    Pick(frame.CBBmpSource, srcsNone);
    EXPECT_EQ(rahmen.CornerBR()->CornerSection(), srcsNone);
    frame.Cancel();
    EXPECT_EQ(rahmen.CornerBR()->CornerSection(), srcsSectionBR);
    EXPECT_EQ(rahmen.CornerBR()->Rotation(), 45.0f);
}

TEST(SegmentRahmenDlg, OpensOnACopyAndNeverChangesTheCallersFrame)
{
    TSegmentRahmen rahmen;
    TDlgSegmentRahmen dlg;
    dlg.Begin(&rahmen);
    EXPECT_EQ(dlg.IIHorzSegmente->Value(), 3);
    EXPECT_EQ(dlg.IIVertSegmente->Value(), 3);
    EXPECT_DOUBLE_EQ(dlg.FICornerSize->Value(), 15.0);
    EXPECT_DOUBLE_EQ(dlg.FIVMiddelSize->Value(), 20.0);
    EXPECT_DOUBLE_EQ(dlg.FIHMiddelSize->Value(), 20.0);
    EXPECT_EQ(dlg.CBHorzAufteilung->SelectedData(), srqaABC);
    EXPECT_EQ(dlg.CBVertAufteilung->SelectedData(), srqaABC);
    EXPECT_FALSE(dlg.PnVMiddelSize->isEnabled());
    EXPECT_FALSE(dlg.PnHMiddelSize->isEnabled());
    EXPECT_FALSE(dlg.BtnDelBitmap->isEnabled());
    ASSERT_NE(dlg.WorkingCopy(), &rahmen);
    EXPECT_TRUE(dlg.WorkingCopy()->EditMode());

    // Five horizontal segments open the "oben/unten:" size.
    dlg.IIHorzSegmente->ApplyValue(5);
    if (dlg.IIHorzSegmente->OnChangeValue)
        dlg.IIHorzSegmente->OnChangeValue(dlg.IIHorzSegmente);
    EXPECT_TRUE(dlg.PnVMiddelSize->isEnabled());
    EXPECT_EQ(dlg.WorkingCopy()->SegmentCols(), 5);

    dlg.WorkingCopy()->SetColA(0.3f);
    EXPECT_FALSE(dlg.Finish(mrCancel)); // the close box
    EXPECT_EQ(dlg.WorkingCopy(), nullptr);
    EXPECT_FLOAT_EQ(rahmen.ColA(), 0.15f);
    EXPECT_EQ(rahmen.SegmentCols(), 3);
    EXPECT_FALSE(rahmen.EditMode());
}

TEST(SegmentRahmenDlg, DraggedGuideLinesWriteTheDivision)
{
    TSegmentRahmen rahmen;
    SetPicture(rahmen, 300, 100);
    TDlgSegmentRahmen dlg;
    dlg.Begin(&rahmen);
    dlg.show();
    QApplication::processEvents();
    dlg.PBBitmap->repaint();
    const TRect bmp = dlg.BmpRect();
    ASSERT_GT(bmp.Width(), 100);
    ASSERT_EQ(dlg.VertLines().size(), 2u);
    EXPECT_EQ(dlg.VertCenter(), 0);
    const int midY = (bmp.Top + bmp.Bottom) / 2;

    // The left line of A-B-C dragged to 60 % of the width: A is at most 40 %, and the pair mirrors it.
    const int left = dlg.VertLines()[0];
    Drag(dlg.PBBitmap, QPoint(left, midY), QPoint(bmp.Left + int(0.6 * bmp.Width()), midY));
    EXPECT_FLOAT_EQ(dlg.WorkingCopy()->ColA(), 0.4f);
    EXPECT_NEAR(dlg.WorkingCopy()->ColC(), 0.2f, 1e-6f);
    dlg.PBBitmap->repaint();
    EXPECT_NEAR(dlg.VertLines()[1] - bmp.Left, 0.6 * bmp.Width(), 1.5);

    // The first horizontal line dropped at 30 % of the view's height, whatever the picture's width.
    const int top = dlg.HorzLines()[0];
    const int x = bmp.Left + bmp.Width() / 2 + 3;
    Drag(dlg.PBBitmap, QPoint(x, top), QPoint(x, bmp.Top + int(std::lround(0.3 * bmp.Height()))));
    EXPECT_NEAR(dlg.WorkingCopy()->RowA(), 0.3f, 0.01f);

    // The far line of the second gap of A_B_C_D_E writes that gap from the far edge.
    Pick(dlg.CBHorzAufteilung, srqaA_B_C_D_E);
    dlg.PBBitmap->repaint();
    ASSERT_EQ(dlg.VertLines().size(), 8u);
    const float colA = dlg.WorkingCopy()->ColA();
    const int gapLine = dlg.VertLines()[4];
    Drag(dlg.PBBitmap, QPoint(gapLine, midY), QPoint(gapLine + 4, midY));
    EXPECT_FLOAT_EQ(dlg.WorkingCopy()->ColA(), colA);
    const TSegmentRahmen* w = dlg.WorkingCopy();
    EXPECT_NEAR(2 * (w->ColA() + w->HGap1() + w->ColB() + w->HGap2()) + w->ColC(), 1.0f, 1e-5f);
    dlg.hide();
    dlg.Finish(mrCancel);
}

// The preview holds the whole frame with ground round it: every side painted from corner to corner, the
// four corners drawn alike, none of them cut at the box's right or bottom edge, and the frame standing in
// the box's middle.
TEST(SegmentRahmenDlg, PreviewShowsTheWholeFrameWithItsFourCornersAlike)
{
    TBuiltDialog built = CatalogueWindow(QStringLiteral("DlgSegmentRahmen"));
    auto* dlg = static_cast<TDlgSegmentRahmen*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    QApplication::processEvents();
    TSegmentRahmen* rahmen = dlg->WorkingCopy();
    ASSERT_EQ(rahmen->SegmentCols(), 5);
    ASSERT_EQ(rahmen->SegmentRows(), 5);
    const QRgb ground = dlg->PBRahmen->palette().color(QPalette::Window).rgb();

    // The whole frame: ground at every edge of the box, as much left as right, above as below.
    const QImage whole = dlg->PBRahmen->grab().toImage();
    const QRect frame = Ink(whole, ground, whole.rect());
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_GE(frame.left(), 2);
    EXPECT_GE(frame.top(), 2);
    EXPECT_GE(whole.width() - 1 - frame.right(), 2);
    EXPECT_GE(whole.height() - 1 - frame.bottom(), 2);
    EXPECT_LE(std::abs(frame.left() - (whole.width() - 1 - frame.right())), 1);
    EXPECT_LE(std::abs(frame.top() - (whole.height() - 1 - frame.bottom())), 1);
    // Each side whole from corner to corner: a line just inside its outer edge runs through painted
    // pixels only (the cells beside the middle one are filled with tiles, not left with a gap).
    struct Side {
        const char* Name;
        QPoint From, Step;
        int Length;
    };
    const Side sides[] = {
        {"top", QPoint(frame.left(), frame.top() + 4), QPoint(1, 0), frame.width()},
        {"bottom", QPoint(frame.left(), frame.bottom() - 4), QPoint(1, 0), frame.width()},
        {"left", QPoint(frame.left() + 4, frame.top()), QPoint(0, 1), frame.height()},
        {"right", QPoint(frame.right() - 4, frame.top()), QPoint(0, 1), frame.height()},
    };
    for (const Side& side : sides) {
        int gaps = 0;
        for (int i = 0; i < side.Length; ++i)
            gaps += whole.pixel(side.From + side.Step * i) == ground;
        EXPECT_EQ(gaps, 0) << side.Name << ": " << gaps << " px of the side unpainted";
    }

    // The corners alone (the sides show nothing): four pieces of one size in the frame's corners.
    for (const TSRSegmentSides* side :
         {&rahmen->TopSegments(), &rahmen->BottomSegments(), &rahmen->LeftSegments(), &rahmen->RightSegments()})
        for (const auto& segment : *side)
            segment->SetSection(srssNone);
    dlg->PBRahmen->repaint();
    const QImage corners = dlg->PBRahmen->grab().toImage();
    const QPoint mid = frame.center();
    const QRect tl = Ink(corners, ground, QRect(QPoint(0, 0), mid));
    const QRect tr = Ink(corners, ground, QRect(QPoint(mid.x() + 1, 0), QPoint(corners.width() - 1, mid.y())));
    const QRect bl = Ink(corners, ground, QRect(QPoint(0, mid.y() + 1), QPoint(mid.x(), corners.height() - 1)));
    const QRect br = Ink(corners, ground,
                         QRect(QPoint(mid.x() + 1, mid.y() + 1), QPoint(corners.width() - 1, corners.height() - 1)));
    ASSERT_GT(tl.width(), 20);
    ASSERT_GT(tl.height(), 20);
    for (const QRect& c : {tr, bl, br}) {
        EXPECT_LE(std::abs(c.width() - tl.width()), 1) << c.width() << " " << tl.width();
        EXPECT_LE(std::abs(c.height() - tl.height()), 1) << c.height() << " " << tl.height();
    }
    EXPECT_EQ(tl.topLeft(), frame.topLeft());
    EXPECT_EQ(br.bottomRight(), frame.bottomRight());
    EXPECT_EQ(QPoint(tr.right(), tr.top()), QPoint(frame.right(), frame.top()));
    EXPECT_EQ(QPoint(bl.left(), bl.bottom()), QPoint(frame.left(), frame.bottom()));
}

// Five segments a side under the division into three strips: every cell of the left side draws the
// section A2, and the editor of each names it and shows it.
TEST(SegmentRahmenDlg, SideEditorShowsTheSectionItsCellDraws)
{
    TSegmentRahmen rahmen;
    TDlgSegmentRahmen dlg;
    dlg.Begin(&rahmen);
    QImage bild(200, 150, QImage::Format_ARGB32);
    bild.fill(QColor(0, 192, 0));
    TGPBitmap bitmap(bild);
    TImageInfos picture;
    picture.SetMemImage(PngBytes(&bitmap));
    dlg.WorkingCopy()->SetImageInfos(&picture);
    dlg.IIVertSegmente->ApplyValue(5);
    dlg.IIVertSegmente->OnChangeValue(dlg.IIVertSegmente);
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.CBVertAufteilung->SelectedData(), srqaABC);

    // The left side of the preview is green from the top corner to the bottom one, without a gap.
    const QImage preview = dlg.PBRahmen->grab().toImage();
    const QRgb ground = dlg.PBRahmen->palette().color(QPalette::Window).rgb();
    const QRect frame = Ink(preview, ground, preview.rect());
    ASSERT_FALSE(frame.isEmpty());
    int gaps = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        gaps += preview.pixel(frame.left() + 4, y) == ground;
    EXPECT_EQ(gaps, 0);

    QStringList shown;
    int green = 0;
    dlg.BalloonDialog1->OnBalloonShown = [&](TBalloonForm* Balloon) {
        shown << dlg.FFraSR_Seite->CBBmpSource->currentText();
        const QImage section = dlg.FFraSR_Seite->BPBitmap->grab().toImage();
        green += QColor(section.pixel(section.rect().center())) == QColor(0, 192, 0);
        Balloon->reject();
    };
    for (int row = 1; row <= 3; ++row)
        dlg.OpenSegmentEditor(0, row);
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Sektion A2"), QStringLiteral("Sektion A2"), QStringLiteral("Sektion A2")}));
    EXPECT_EQ(green, 3);
}
