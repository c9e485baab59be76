#include "pictures/ui/PictureView.h"
#include "ui/controls/MouseSupport.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// A view whose tile area is exactly Width pixels wide (the scroll bar sits right of it).
struct ViewFixture {
    TPictureView View;
    int Items[10] = {};

    explicit ViewFixture(int Width = 3 * 134 + 8, int Count = 7)
    {
        View.resize(Width + View.ScrollBar()->sizeHint().width(), 300);
        View.show();
        for (int i = 0; i < Count; ++i)
            View.AddItem(&Items[i]);
    }
    QPoint TileCentre(int Index) const
    {
        const TRect r = View.ItemRect(Index);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

} // namespace

TEST(PictureView, ScalesEverySizeByTheMonitorDpi)
{
    TPictureView view;
    view.ApplyMonitorDpi(144);
    EXPECT_EQ(view.PictureSize(), 189);
    EXPECT_EQ(view.PictureHeight(), 150);
    EXPECT_EQ(view.PictureWidth(), 225);
    EXPECT_EQ(view.PictureSpace(), 12);
    EXPECT_EQ(view.PictureDelta(), 201);
    view.ApplyMonitorDpi(96);
    EXPECT_EQ(view.PictureSize(), 189);
}

TEST(PictureView, LaysOutRowsAndHitsOnlyTiles)
{
    ViewFixture f;
    EXPECT_EQ(f.View.Cols(), 3);
    EXPECT_EQ(f.View.Rows(), 3);
    struct Case {
        const char* Name;
        int X, Y, Index;
    } cases[] = {
        {"first tile", 10, 10, 0},       {"gap left of the first column", 4, 20, -1},
        {"gap between columns", 136, 20, -1}, {"second row, second column", 150, 150, 4},
        {"right of the last column", 405, 20, -1}, {"beyond the last item", 150, 290, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.View.GetItemIndexAtPos(c.X, c.Y), c.Index) << c.Name;
    EXPECT_EQ(f.View.GetDragIndex(400, 290), 7) << "a drop beyond the last item goes to the end";
}

TEST(PictureView, NarrowClientHasNoColumns)
{
    ViewFixture f(100, 3);
    EXPECT_EQ(f.View.Cols(), 0);
    EXPECT_EQ(f.View.GetItemIndexAtPos(20, 20), -1);
}

TEST(PictureView, SingleSelectionReportsEveryClick)
{
    ViewFixture f;
    std::vector<int> reported;
    f.View.OnSelectItem = [&](TObject*, int32_t Index, void*) { reported.push_back(Index); };
    int clicked = -2;
    f.View.OnItemClick = [&](TObject*, int32_t Index, void* Item) {
        clicked = Index;
        EXPECT_EQ(Item, f.View.GetItem(Index));
    };
    MouseClick(&f.View, f.TileCentre(2));
    EXPECT_EQ(f.View.SelectedItem(), &f.Items[2]);
    EXPECT_EQ(f.View.SelCount(), 1);
    MouseClick(&f.View, f.TileCentre(2));
    EXPECT_EQ(reported, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(clicked, 2);

    MouseClick(&f.View, QPoint(136, 20)); // the gap
    EXPECT_EQ(clicked, -1);
    EXPECT_EQ(f.View.SelectedItem(), &f.Items[2]) << "a click into a gap changes no selection";
}

TEST(PictureView, TogglingMultiSelectionFlipsEachClick)
{
    ViewFixture f;
    f.View.SetMultiSelect(true);
    f.View.ExtendedSelect = false;
    MouseClick(&f.View, f.TileCentre(1));
    MouseClick(&f.View, f.TileCentre(3));
    EXPECT_TRUE(f.View.GetSelected(1));
    EXPECT_TRUE(f.View.GetSelected(3));
    MouseClick(&f.View, f.TileCentre(1));
    EXPECT_FALSE(f.View.GetSelected(1));
    MousePress(&f.View, f.TileCentre(3), Qt::RightButton);
    EXPECT_TRUE(f.View.GetSelected(3)) << "a right click keeps a selected item";
    f.View.SelectNone();
    f.View.SelectInvert();
    EXPECT_EQ(f.View.SelCount(), 7);
}

TEST(PictureView, SortsThroughTheHost)
{
    ViewFixture f(408, 0);
    int values[] = {5, 1, 4, 2};
    for (int& v : values)
        f.View.AddItem(&v);
    f.View.OnCompare = [](TObject*, void* a, void* b, int32_t& c) { c = *static_cast<int*>(a) - *static_cast<int*>(b); };
    f.View.Sort();
    std::vector<int> sorted;
    for (void* item : f.View.Items())
        sorted.push_back(*static_cast<int*>(item));
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 4, 5}));
}

TEST(PictureView, PaintsVisibleTilesOrTheEmptyText)
{
    ViewFixture f;
    std::vector<void*> painted;
    f.View.OnPaintItem = [&](TObject*, QPainter&, const TRect&, void* Item, bool) { painted.push_back(Item); };
    QImage image(f.View.size(), QImage::Format_ARGB32);
    f.View.render(&image);
    EXPECT_EQ(painted.size(), 7u);

    f.View.Clear();
    f.View.SetEmptyText(QStringLiteral("Keine Bilder"));
    painted.clear();
    image.fill(Qt::black);
    f.View.render(&image);
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
}
