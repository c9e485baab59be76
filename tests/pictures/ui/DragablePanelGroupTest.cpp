/*
 * Drives a live panel group with simulated mouse input and checks panel order, expansion, header
 * geometry and painting. Each test builds its own GroupFixture: a fixed first and last panel with
 * A, B and C between them, whose captions double as a readable order string. Clicks and drags aim
 * at rectangles the panels report themselves, and the outcome is read back through indices,
 * heights, callbacks or pixels of a grabbed image. Many expected numbers rest on a 28-pixel header
 * and on C, added last, being the expanded panel.
 */
#include "pictures/ui/DragablePanelGroups.h"
#include "platform/rtl/Exceptions.h"
#include "PanelDrag.h"
#include "ui/controls/MouseSupport.h"
#include "ui/controls/buttons/MyImgList.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

namespace {

// Height is what an expanded panel shows below its header: a frame of 80 gives a panel of 28 + 80
// = 108 pixels.
QWidget* Frame(int Height)
{
    auto* w = new QWidget;
    w->resize(300, Height);
    return w;
}

// A group with the fixed panels and three middle panels A, B, C.
struct GroupFixture {
    TDragablePanelGroup Group;
    TDragablePanel *A, *B, *C;
    // Filled by OnPanelDraged, one entry per ended drag, so a plain click must leave it empty.
    std::vector<TDragablePanel*> Dragged;

    GroupFixture()
    {
        Group.resize(320, 600);
        Group.Init(Frame(120), QStringLiteral("Originalbild"), Frame(185), QStringLiteral("Ausgabebild"));
        // New panels go in before the fixed last one: A, B and C get indices 1 to 3 and the last
        // panel moves on to 4.
        A = Named(Group.AddPanel(Frame(80)), "A");
        B = Named(Group.AddPanel(Frame(80)), "B");
        C = Named(Group.AddPanel(Frame(80)), "C");
        Group.OnPanelDraged = [this](TObject*, TDragablePanel* p) { Dragged.push_back(p); };
        Group.show();
    }
    static TDragablePanel* Named(TDragablePanel* p, const char* Caption)
    {
        p->SetCaption(QString::fromLatin1(Caption));
        return p;
    }
    // Joins the captions of the middle panels only; index 0 and Count() - 1 hold the fixed panels
    // and are left out.
    QString Order() const
    {
        QString s;
        for (int i = 1; i < Group.Count() - 1; ++i)
            s += Group.GetPanel(i)->Caption();
        return s;
    }
};

} // namespace

TEST(DragablePanelGroup, InitAndAddKeepOneExpandedPanel)
{
    GroupFixture f;
    EXPECT_EQ(f.Group.Count(), 5);
    EXPECT_EQ(f.Order(), "ABC");
    EXPECT_EQ(f.Group.LastPanel()->PanelIndex(), 4);
    int expanded = 0;
    for (int i = 0; i < f.Group.Count(); ++i)
        expanded += f.Group.GetPanel(i)->Collapsed() ? 0 : 1;
    EXPECT_EQ(expanded, 1);
    EXPECT_FALSE(f.C->Collapsed()) << "the panel added last is the expanded one";
    // Collapsed, a panel keeps its header and 6 pixels more, 34 in all.
    EXPECT_EQ(f.A->height(), 28 + 6);
    EXPECT_EQ(f.C->height(), 28 + 80);
    // Five panels use indices 0 to 4, so 5 is the first one out of range and must throw.
    EXPECT_THROW(f.Group.GetPanel(5), EListError);
}

TEST(DragablePanelGroup, DropsPlaceThePanelBeforeTheTarget)
{
    // The expected order follows from taking the source out and putting it back just before the
    // target: A onto C leaves BC, then gives BAC. A onto B therefore changes nothing, and a drop
    // on the fixed last panel means the end of the middle ones.
    struct Case {
        const char* Name;
        char Source, Target;
        const char* Order;
    } cases[] = {
        {"onto the panel below", 'A', 'B', "ABC"},
        {"two below", 'A', 'C', "BAC"},
        {"onto the last panel", 'A', 'L', "BCA"},
        {"upwards", 'C', 'A', "CAB"},
        {"onto the first panel is refused", 'B', 'F', "ABC"},
    };
    for (const Case& c : cases) {
        // A fresh group for each case, since a drop changes the order the next row starts from and
        // Dragged must hold a single entry.
        GroupFixture f;
        // A letter other than F, L, A or B ends up as C, so new rows must keep to these five.
        auto panel = [&](char n) {
            return n == 'F' ? f.Group.FirstPanel() : n == 'L' ? f.Group.LastPanel() : n == 'A' ? f.A : n == 'B' ? f.B : f.C;
        };
        DragPanel(panel(c.Source), panel(c.Target));
        EXPECT_EQ(f.Order(), QString::fromLatin1(c.Order)) << c.Name;
        ASSERT_EQ(f.Dragged.size(), 1u) << c.Name << ": every ended drag is reported";
        // Stored indices must follow the move, or later calls that work by PanelIndex() would
        // address the wrong panel.
        for (int i = 0; i < f.Group.Count(); ++i)
            EXPECT_EQ(f.Group.GetPanel(i)->PanelIndex(), i) << c.Name;
    }
}

TEST(DragablePanelGroup, CaptionClickNeverTogglesButTheChevronDoes)
{
    GroupFixture f;
    ASSERT_TRUE(f.A->Collapsed());
    MouseClick(f.A, f.A->TextRect().center());
    EXPECT_TRUE(f.A->Collapsed());
    EXPECT_TRUE(f.Dragged.empty()) << "a click is no drag";
    TDragablePanel* selected = nullptr;
    f.Group.OnPanelSelected = [&](TObject*, TDragablePanel* p) { selected = p; };
    // Opening A through its chevron closes C, because the group keeps one panel expanded, and the
    // callback names the panel that opened.
    MouseClick(f.A, f.A->GlyphRect().center());
    EXPECT_FALSE(f.A->Collapsed());
    EXPECT_TRUE(f.C->Collapsed());
    EXPECT_EQ(selected, f.A);
    MouseClick(f.A, f.A->GlyphRect().center());
    EXPECT_TRUE(f.A->Collapsed());
    EXPECT_FALSE(f.Group.LastPanel()->Collapsed()) << "collapsing a panel opens the last one";
}

TEST(DragablePanelGroup, DeleteAsksAndExpandsTheFirstPanel)
{
    GroupFixture f;
    bool answer = false;
    std::vector<TDragablePanel*> deleted;
    // Allowed has to be set for the deletion to go ahead; the first click leaves it untouched, the
    // second sets it.
    f.Group.OnPanelCanDeleted = [&](TObject*, TDragablePanel*, bool& Allowed) {
        if (answer)
            Allowed = true;
    };
    f.Group.OnPanelDelete = [&](TObject*, TDragablePanel* p) { deleted.push_back(p); };
    MouseClick(f.C, f.C->ButtonRect().center());
    EXPECT_EQ(f.Order(), "ABC") << "a handler that leaves Allowed alone keeps the panel";
    answer = true;
    MouseClick(f.C, f.C->ButtonRect().center());
    EXPECT_EQ(f.Order(), "AB");
    // Only the pointer value is compared, so it does not matter that the panel has already left
    // the group.
    EXPECT_EQ(deleted, std::vector<TDragablePanel*>{f.C});
    EXPECT_FALSE(f.Group.FirstPanel()->Collapsed()) << "deleting the expanded panel expands the first";
    f.Group.DeletePanel(f.A);
    EXPECT_FALSE(f.Group.FirstPanel()->Collapsed());
    // With C and A gone, the first panel, B and the last panel remain, at indices 0 to 2.
    EXPECT_EQ(f.Group.LastPanel()->PanelIndex(), 2);
    // Objects released with deleteLater() wait for an event loop, which this test does not run;
    // the flush carries out pending deletions while the fixture still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DragablePanelGroup, HeaderHeightAndClear)
{
    GroupFixture f;
    std::vector<int> before;
    for (int i = 0; i < f.Group.Count(); ++i)
        before.push_back(f.Group.GetPanel(i)->height());
    f.Group.SetHeaderHeight(32);
    // Going from 28 to 32 adds 4 pixels to each panel, collapsed or expanded, and leaves the part
    // below the header alone.
    for (int i = 0; i < f.Group.Count(); ++i)
        EXPECT_EQ(f.Group.GetPanel(i)->height(), before[size_t(i)] + 4) << i;

    f.Group.Clear();
    EXPECT_EQ(f.Group.Count(), 2);
    EXPECT_FALSE(f.Group.FirstPanel()->Collapsed());
    EXPECT_TRUE(f.Group.LastPanel()->Collapsed());
    // Clearing a group that holds just the two fixed panels must change nothing.
    f.Group.Clear();
    EXPECT_EQ(f.Group.Count(), 2);
}

TEST(DragablePanelGroup, HeaderStylesPaintTheirBackground)
{
    GroupFixture f;
    TDragablePanel* p = f.C; // the one expanded
    // Row 3 lies inside the header, and grab() renders anew at each call, so a style change shows
    // without waiting for a paint event.
    auto headerPixel = [&](int X) {
        const QImage shot = p->grab().toImage();
        return shot.pixelColor(X, 3);
    };
    // The gradient runs top-down by default; across the header when horizontal.
    f.Group.GradientBaseColor = QColor(255, 0, 0);
    f.Group.GradientColor = QColor(0, 0, 255);
    f.Group.RefreshHeaders();
    // Two points of one row match only while the colour changes from top to bottom and not across.
    EXPECT_EQ(headerPixel(p->width() / 2), headerPixel(p->width() - 40));
    f.Group.SetGradientDirection(TDragablePanelGroup::gdHorizontal);
    EXPECT_GT(headerPixel(1).red(), 240);
    EXPECT_GT(headerPixel(p->width() - 2).blue(), 240);

    // At 10 by 4 pixels the picture is far smaller than the header, so green at its middle shows
    // that it was stretched.
    QImage green(10, 4, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    f.Group.SetHeaderImage(green);
    f.Group.SetHeaderStyle(TDragablePanelGroup::hsImage);
    EXPECT_EQ(headerPixel(p->width() / 2), QColor(0, 255, 0)) << "the picture stretched over the header";

    // The desktop's look paints over the whole header; the geometry stays that of the others.
    const QRect text = p->TextRect();
    f.Group.SetHeaderStyle(TDragablePanelGroup::hsThemed);
    EXPECT_NE(headerPixel(p->width() / 2), QColor(0, 255, 0));
    EXPECT_EQ(p->TextRect(), text);
    const int expandedTop = p->GlyphRect().top();
    p->Collapse();
    // Renders the collapsed state before the glyph's place is read.
    p->grab();
    EXPECT_EQ(p->GlyphRect().top(), expandedTop + 1) << "a collapsed themed glyph sits one pixel lower";
}

TEST(DragablePanelGroup, StateImagesAndAlignments)
{
    GroupFixture f;
    TMyImageList images(24, 20);
    // The cells get indices 0 red, 1 green and 2 blue, so a pixel's colour tells which image was
    // drawn.
    for (QColor c : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}) {
        QImage cell(24, 20, QImage::Format_ARGB32);
        cell.fill(c);
        images.Add(cell);
    }
    TDragablePanel* p = f.C; // the one expanded
    p->SetExpandedImageIndex(0);
    p->SetExpandedHotImageIndex(1);
    EXPECT_FALSE(p->UsesImages()) << "no image list yet";
    f.Group.SetImages(&images);
    ASSERT_TRUE(p->UsesImages());
    p->grab();
    EXPECT_EQ(p->GlyphRect().size(), QSize(24, 20));
    EXPECT_EQ(p->TextRect().left(), 24 + 8);
    EXPECT_EQ(p->GlyphImageIndex(), 0);
    // A move with no button held is a hover, which switches the header to its hot state and the
    // glyph from image 0 to image 1.
    MouseMove(p, QPoint(p->GlyphRect().center()), Qt::NoButton);
    EXPECT_EQ(p->HeaderState(), TDragablePanel::hsHot);
    EXPECT_EQ(p->GlyphImageIndex(), 1);
    EXPECT_EQ(p->grab().toImage().pixelColor(p->GlyphRect().center()), QColor(0, 255, 0));
    p->Collapse();
    EXPECT_FALSE(p->UsesImages()) << "no collapsed image: the chevron";

    f.Group.SetChevronAlignment(taRightJustify);
    // B has no image indices of its own, so it draws the chevron although the group has an image
    // list: 16 pixels wide, 4 from the right edge.
    f.B->grab();
    EXPECT_EQ(f.B->GlyphRect().left(), f.B->width() - 16 - 4);
    f.Group.SetHeaderAlignment(taCenter);
    EXPECT_EQ(f.A->Alignment(), taCenter);
    EXPECT_EQ(f.Group.FirstPanel()->Alignment(), taCenter);
}
