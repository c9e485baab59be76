/*
 * Exercises the tile view's layout, hit testing, selection, sorting, painting and drag and drop
 * through simulated input. The geometry repeats throughout: tiles of 126 pixels with gaps of 8, so
 * a new column or row starts every 134 pixels. The items are bare pointers, and comparing, drawing
 * and reordering are left to callbacks that the tests install in the role of the host. ViewFixture
 * gives a view of three columns and seven items; DragFixture adds a host that accepts drags from
 * the view itself and moves the item on a drop.
 */
#include "pictures/ui/PictureView.h"
#include "ui/controls/MouseSupport.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {

// A view whose tile area is exactly Width pixels wide (the scroll bar sits right of it).
struct ViewFixture {
    TPictureView View;
    // The addresses of these ints are the items and their values are unused; Count must not exceed
    // 10.
    int Items[10] = {};

    // 3 * 134 + 8 = 410 pixels hold three tiles, the gap before each and one more at the right.
    // The scroll bar's width comes on top because it takes its space from the view.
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
    // 144 dpi is 1.5 times 96: tile size 126 becomes 189, gap 8 becomes 12, and their sum 134
    // becomes 201.
    EXPECT_EQ(view.PictureSize(), 189);
    EXPECT_EQ(view.PictureHeight(), 150);
    EXPECT_EQ(view.PictureWidth(), 225);
    EXPECT_EQ(view.PictureSpace(), 12);
    EXPECT_EQ(view.PictureDelta(), 201);
    view.ApplyMonitorDpi(96);
    // A second call with 96 leaves the scaled size in place.
    EXPECT_EQ(view.PictureSize(), 189);
}

TEST(PictureView, LaysOutRowsAndHitsOnlyTiles)
{
    ViewFixture f;
    EXPECT_EQ(f.View.Cols(), 3);
    EXPECT_EQ(f.View.Rows(), 3);
    // Column 0 covers x from 8 up to 134, and the next starts at 142, so 136 falls into the gap.
    // The point (150, 150) is column 1 of row 1, hence 1 * 3 + 1 = 4. At (150, 290) the place
    // would be index 7, one past the last item.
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
    // Unlike the hit test, the drag index has no miss: it is held to the item count, a valid place
    // to insert.
    EXPECT_EQ(f.View.GetDragIndex(400, 290), 7) << "a drop beyond the last item goes to the end";
}

TEST(PictureView, NarrowClientHasNoColumns)
{
    ViewFixture f(100, 3);
    // One tile with its gap needs 134 pixels, more than the 100 given, so the column count is zero
    // and a hit test has to cope with that.
    EXPECT_EQ(f.View.Cols(), 0);
    EXPECT_EQ(f.View.GetItemIndexAtPos(20, 20), -1);
}

TEST(PictureView, SingleSelectionReportsEveryClick)
{
    ViewFixture f;
    std::vector<int> reported;
    f.View.OnSelectItem = [&](TObject*, int32_t Index, void*) { reported.push_back(Index); };
    // Starts at -2 because -1 is a real answer, the one for a click into a gap.
    int clicked = -2;
    f.View.OnItemClick = [&](TObject*, int32_t Index, void* Item) {
        clicked = Index;
        // Runs for gap clicks as well, so GetItem must also accept -1.
        EXPECT_EQ(Item, f.View.GetItem(Index));
    };
    MouseClick(&f.View, f.TileCentre(2));
    EXPECT_EQ(f.View.SelectedItem(), &f.Items[2]);
    EXPECT_EQ(f.View.SelCount(), 1);
    MouseClick(&f.View, f.TileCentre(2));
    // Two clicks bring three reports, all with index 2, so a host must expect repeats for an
    // unchanged selection.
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
    // Without extended selection a plain click flips its tile and leaves the others as they are.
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
    // Inverting an empty selection selects all seven.
    f.View.SelectInvert();
    EXPECT_EQ(f.View.SelCount(), 7);
}

TEST(PictureView, SortsThroughTheHost)
{
    ViewFixture f(408, 0);
    int values[] = {5, 1, 4, 2};
    for (int& v : values)
        f.View.AddItem(&v);
    // The result goes back through the last parameter: negative when a belongs before b.
    // Subtraction is enough for these small values.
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
    // The third row starts at y = 276 in a view 300 high, so the seventh item is only partly
    // visible and must still be painted.
    EXPECT_EQ(painted.size(), 7u);

    f.View.Clear();
    f.View.SetEmptyText(QStringLiteral("Keine Bilder"));
    painted.clear();
    // Black beforehand, so a white pixel afterwards proves that the empty view painted its
    // background.
    image.fill(Qt::black);
    f.View.render(&image);
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
}

namespace {

// A view whose host re-orders its own items by dragging, as a gallery that sorts by hand would.
struct DragFixture : ViewFixture {
    void* Dragged = nullptr;
    // Starts as a marker that is never dereferenced, which keeps "no drag ended yet" apart from a
    // drag that ended with a null target.
    TObject* EndTarget = reinterpret_cast<TObject*>(1);
    int Ends = 0;

    explicit DragFixture(int Width = 3 * 134 + 8, int Count = 7) : ViewFixture(Width, Count)
    {
        View.CanDrag = true;
        View.OnDragOver = [this](TObject*, TObject* Source, int32_t, int32_t, bool& Accept) { Accept = Source == &View; };
        // The view only reports the drop; the order changes because this handler moves the pressed
        // item to the place under the pointer.
        View.OnDragDrop = [this](TObject*, TObject*, int32_t X, int32_t Y) {
            View.MoveItem(View.ClickedItemIndex(), View.GetDragIndex(X, Y));
        };
        View.OnEndDrag = [this](TObject*, TObject* Target, int32_t, int32_t) {
            EndTarget = Target;
            ++Ends;
        };
    }
    // Gives the item count when the item is not in the view.
    int IndexOf(int Item) const
    {
        const auto& items = View.Items();
        return int(std::find(items.begin(), items.end(), &Items[Item]) - items.begin());
    }
    // Presses on tile From, moves past the drag distance, then to Over; releases when Release is set.
    void DragTo(int From, QPoint Over, bool Release = true)
    {
        const QPoint start = TileCentre(From);
        MousePress(&View, start);
        MouseMove(&View, start + QPoint(12, 0));
        MouseMove(&View, Over);
        if (Release)
            MouseRelease(&View, Over);
    }
};

} // namespace

TEST(PictureView, DraggingATileShowsTheDropBarAndReordersThroughTheHost)
{
    DragFixture f;
    // Over the left part of the third tile: the bar stands in the gap before it.
    f.DragTo(0, QPoint(2 * 134 + 20, 40), false);
    EXPECT_TRUE(f.View.DragActive());
    EXPECT_TRUE(f.View.DropLineVisible());
    EXPECT_EQ(f.View.DragCol(), 2);
    EXPECT_EQ(f.View.DragRow(), 0);
    // Below the last item the bar goes just after it.
    MouseMove(&f.View, QPoint(300, 290 - 20));
    // Seven items fill indices 0 to 6, so the end place 7 is column 1 of row 2.
    EXPECT_EQ(f.View.DragCol(), 7 % 3);
    EXPECT_EQ(f.View.DragRow(), 7 / 3);
    MouseMove(&f.View, QPoint(2 * 134 + 20, 40));
    MouseRelease(&f.View, QPoint(2 * 134 + 20, 40));
    EXPECT_FALSE(f.View.DropLineVisible());
    EXPECT_FALSE(f.View.DragActive());
    // Item 0 ends at index 2 of the new order, and item 1 moves up to 0.
    EXPECT_EQ(f.IndexOf(0), 2) << "the first item moved to the drop place";
    EXPECT_EQ(f.IndexOf(1), 0);
    EXPECT_EQ(f.Ends, 1);
    EXPECT_EQ(f.EndTarget, &f.View);
}

TEST(PictureView, RefusedDragDropsNothing)
{
    DragFixture f;
    f.View.OnDragOver = [](TObject*, TObject*, int32_t, int32_t, bool& Accept) { Accept = false; };
    f.DragTo(0, QPoint(2 * 134 + 20, 40));
    EXPECT_FALSE(f.View.DropLineVisible());
    EXPECT_EQ(f.IndexOf(0), 0);
    // A null target tells the host that the drag ended without a drop.
    EXPECT_EQ(f.EndTarget, nullptr);

    // A press that never moves far enough is no drag, yet the drag still ends for the host.
    f.View.OnDragOver = nullptr;
    MouseClick(&f.View, f.TileCentre(4));
    EXPECT_EQ(f.Ends, 2);
    EXPECT_EQ(f.IndexOf(4), 4);
}

TEST(PictureView, DragNearTheEdgesScrollsByARow)
{
    // Ten items make four rows, far more than 200 pixels can show, so there is room to scroll.
    DragFixture f(3 * 134 + 8, 10);
    f.View.resize(f.View.width(), 200);
    f.DragTo(0, QPoint(150, 200 - 3), false);
    EXPECT_EQ(f.View.DragScrollDelta(), 1);
    // Called directly so that the test need not wait for a timer; one tick scrolls by one row, 134
    // pixels.
    f.View.DragScrollTimer();
    EXPECT_EQ(f.View.VertOffset(), 134);
    EXPECT_FALSE(f.View.DropLineVisible()) << "the bar goes while the view scrolls";
    MouseMove(&f.View, QPoint(150, 100));
    EXPECT_EQ(f.View.DragScrollDelta(), 0);
    // Two pixels from the top asks for scrolling up, the middle of the view for none, and the
    // release must stop it.
    MouseMove(&f.View, QPoint(150, 2));
    EXPECT_EQ(f.View.DragScrollDelta(), -1);
    MouseRelease(&f.View, QPoint(150, 2));
    EXPECT_EQ(f.View.DragScrollDelta(), 0);
}

TEST(PictureView, PressOnASelectedItemSettlesTheSelectionWhenNoDragFollows)
{
    DragFixture f;
    f.View.SetMultiSelect(true);
    f.View.SelectAll();
    std::vector<int> reported;
    f.View.OnSelectItem = [&](TObject*, int32_t Index, void*) { reported.push_back(Index); };
    // The pressed tile is one of seven selected, which a drag might carry along. Only when the
    // click ends without a drag does the selection shrink to this tile, and that is reported once.
    MouseClick(&f.View, f.TileCentre(3));
    EXPECT_EQ(f.View.SelCount(), 1);
    EXPECT_TRUE(f.View.GetSelected(3));
    EXPECT_EQ(f.View.SelectedItem(), &f.Items[3]);
    EXPECT_EQ(reported, (std::vector<int>{3}));
}

TEST(PictureView, ContextMenuOnlyOverTiles)
{
    ViewFixture f;
    QMenu menu;
    menu.addAction(QStringLiteral("Öffnen"));
    f.View.PopupMenu = &menu;
    int reported = -1;
    f.View.OnSelectItem = [&](TObject*, int32_t Index, void*) { reported = Index; };
    // The event is sent directly, as a simulated right click does not bring one about by itself.
    auto context = [&](QPoint P) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, P, f.View.mapToGlobal(P));
        QApplication::sendEvent(&f.View, &e);
    };
    context(QPoint(136, 20)); // the gap
    EXPECT_FALSE(menu.isVisible());
    MouseClick(&f.View, f.TileCentre(1), Qt::RightButton);
    // Reset after the right click, so the index checked below can only come from the menu event.
    reported = -1;
    context(f.TileCentre(1));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(reported, 1) << "the item under the menu is reported first";
    menu.hide();
    f.View.SetViewEnabled(false);
    context(f.TileCentre(1));
    EXPECT_FALSE(menu.isVisible());
}

TEST(PictureView, DesignViewShowsEmptyFramesOfTheFirstRow)
{
    ViewFixture f;
    int painted = 0;
    f.View.OnPaintItem = [&](TObject*, QPainter&, const TRect&, void*, bool) { ++painted; };
    // In design mode the view draws the frames itself and must not call the host's paint handler.
    f.View.SetDesigning(true);
    QImage image(f.View.size(), QImage::Format_ARGB32);
    f.View.render(&image);
    EXPECT_EQ(painted, 0);
    // A dotted frame along each tile's edges, no fill, and nothing in the second row.
    auto dots = [&](int Y) {
        int n = 0;
        for (int x = 8; x < 8 + 126; ++x)
            n += image.pixelColor(x, Y) == QColor(0, 0, 0) ? 1 : 0;
        return n;
    };
    EXPECT_GT(dots(8), 20);
    EXPECT_LT(dots(8), 100) << "dotted, not solid";
    EXPECT_EQ(dots(8 + 60), 0);
    // y = 142 is the top edge of the second row, where no frame may appear.
    EXPECT_EQ(dots(8 + 134), 0);
}
