/*
 * Checks a grid that lays a flat list of items over a fixed number of columns, row by row. Each
 * test fills it from Items, acts on it by setter, key or mouse event, and reads back the item
 * index or the data value. Selection from code is silent while the keys report through
 * OnSelectCell, and the last test reads the cells through Qt's accessibility interface.
 */
#include "ui/controls/grid/BitmapGrid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Each value is its index plus 100, so 113 can only be item 13, and no value can be mistaken for
// an index or for the -1 of an empty cell.
std::vector<intptr_t> Items(int32_t N)
{
    std::vector<intptr_t> v(size_t(N), 0);
    std::iota(v.begin(), v.end(), 100);
    return v;
}

// The event goes straight to the grid, so the tests need neither a shown window nor the focus.
void Key(TBitmapGrid& Grid, int Key)
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(&Grid, &press);
}

TEST(BitmapGrid, RowsFollowTheItemsOverTheColumns)
{
    TBitmapGrid grid;
    grid.SetColCount(6);
    // The row count is the item count divided by six, rounded up: 14 gives 3, 12 gives exactly 2.
    for (const auto& [n, rows] : {std::pair{14, 3}, std::pair{12, 2}, std::pair{1, 1}}) {
        grid.Fill(Items(n));
        EXPECT_EQ(grid.RowCount(), rows) << n << " items";
    }
    grid.Fill(Items(14));
    // The column comes first, then the row: 2 * 6 + 1 is index 13, the last of the 14 items.
    EXPECT_EQ(grid.GetData(1, 2), 113);
    EXPECT_EQ(grid.GetData(2, 2), -1) << "past the last item";
    EXPECT_EQ(grid.GetData(6, 0), -1) << "outside the grid";
    grid.Clear();
    // An empty grid still counts one row.
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST(BitmapGrid, SelectionByProgramRaisesNothingAndTheKeysWrap)
{
    TBitmapGrid grid;
    grid.SetColCount(6);
    grid.Fill(Items(14));
    std::vector<intptr_t> reported;
    grid.OnSelectCell = [&](TBitmapGrid*, int32_t, int32_t, intptr_t Data) { reported.push_back(Data); };
    EXPECT_EQ(grid.Value(), -1) << "NoValue with nothing selected";
    grid.SetValue(107);
    EXPECT_EQ(grid.ItemIndex(), 7);
    EXPECT_EQ(grid.Value(), 107);
    grid.SetValue(999);
    EXPECT_EQ(grid.ItemIndex(), -1) << "an item the grid lacks";
    EXPECT_TRUE(reported.empty());

    grid.SetItemIndex(0);
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid.ItemIndex(), 13) << "Left on the first item selects the last";
    Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid.ItemIndex(), 0);
    // SetItemIndex(0) added nothing; the two entries come from the keys, in the order pressed.
    EXPECT_EQ(reported, (std::vector<intptr_t>{113, 100}));
}

TEST(BitmapGrid, AClickPastTheLastItemChangesNothing)
{
    TBitmapGrid grid;
    grid.SetColCount(6);
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(40);
    grid.Fill(Items(14));
    grid.resize(300, 200);
    grid.SetItemIndex(3);
    // Mouse events of a scroll area are handled at its viewport, so the click goes there, in
    // viewport coordinates.
    const auto click = [&grid](int x, int y) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), grid.viewport()->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &e);
    };
    // Column 3 of row 2 would be index 15, past the last item 13, so the earlier selection stays.
    click(3 * 40 + 5, 2 * 40 + 5);
    EXPECT_EQ(grid.ItemIndex(), 3);
    click(1 * 40 + 5, 2 * 40 + 5);
    EXPECT_EQ(grid.ItemIndex(), 13);
}

} // namespace

TEST(BitmapGrid, AssistiveToolsReadItsCellsAsNamedListItems)
{
    TBitmapGrid grid;
    grid.SetColCount(4);
    grid.SetDefaultColWidth(30);
    grid.SetDefaultRowHeight(30);
    // The view is two rows of 30 high, while ten items over four columns need three rows; item 9
    // therefore lies out of sight.
    grid.resize(4 * 30 + 30, 2 * 30);
    grid.Fill(Items(10));
    grid.CellName = [](intptr_t Data, int32_t) { return QStringLiteral("Form %1").arg(Data); };
    grid.show();
    grid.SetItemIndex(2);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Children with other roles are passed over, so the count covers the item cells alone.
    std::vector<QAccessibleInterface*> cells;
    for (int i = 0; i < list->childCount(); ++i)
        if (QAccessibleInterface* c = list->child(i); c && c->role() == QAccessible::ListItem)
            cells.push_back(c);
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0]->text(QAccessible::Name), "Form 100");
    EXPECT_EQ(cells[9]->text(QAccessible::Name), "Form 109");
    EXPECT_TRUE(cells[2]->state().selected);
    EXPECT_FALSE(cells[3]->state().selected);
    // The first row shows, the third lies below the view.
    EXPECT_FALSE(cells[1]->rect().isEmpty());
    EXPECT_TRUE(cells[9]->state().offscreen);
}
