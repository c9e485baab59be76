/*
 * Checks the columns of the input grid, on their own and inside a grid, and the free painting
 * helpers for cell text and check marks. Columns settle their width and number format themselves;
 * once in a grid they also affect its row height and share out its width. Rules with several cases
 * run from tables, with SCOPED_TRACE naming the case that failed.
 */
#include "ui/controls/grid/InputStuff.h"

#include "foundation/stream/ValueStream.h"
#include "platform/gdi/WinTypes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(GridColumns, WidthIsKeptWithinItsLimits)
{
    struct Case {
        const char* name;
        int32_t min, max, value, expected;
    };
    // A limit of 0 means no limit. A width of -1 passes through untouched, even with a minimum of
    // 20.
    const Case cases[] = {
        {"below MinWidth", 20, 0, 10, 20},
        {"above MaxWidth", 0, 300, 900, 300},
        {"negative width type", 20, 300, -1, -1},
        {"no upper limit", 0, 0, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGridColumn column;
        // The limits are in place before the width arrives, so it is ApplyWidth that has to hold
        // it to them.
        column.ApplyMinWidth(c.min);
        column.ApplyMaxWidth(c.max);
        column.ApplyWidth(c.value);
        EXPECT_EQ(column.Width(), c.expected);
    }
}

TEST(GridColumns, PrecisionGivesTheFloatFormat)
{
    TGridColumn column;
    // Two decimals are the default. Precision 0 drops the zeros but keeps the point.
    EXPECT_EQ(column.Format(), "#0.00");
    column.ApplyPrecision(0);
    EXPECT_EQ(column.Format(), "#0.");
    column.ApplyPrecision(7);
    EXPECT_EQ(column.Format(), "#0.0000000");
}

TEST(GridColumns, SettingsOfOtherKindsAreStoredWithoutARepaint)
{
    TInputGrid grid;
    TGridColumn* c = grid.Columns()->Add();
    const int32_t before = grid.RowHeight();
    c->ApplyTimeZero(ntClear);
    EXPECT_EQ(c->TimeZero(), ntClear);
    c->ApplyGridColType(gctColorBox);
    EXPECT_EQ(grid.RowHeight(), std::max(before, 30)) << "a colour column makes the rows at least 30 high";
    // The grid has one column, so index 1 is the first one past the end.
    EXPECT_THROW(grid.Columns()->Items(1), Exception);
    try {
        grid.Columns()->Items(4);
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "EXCEPTION TGridColumns.GetItem: Index = 4");
    }
}

TEST(GridColumns, AutoSizingColumnsShareTheGap)
{
    struct Case {
        const char* name;
        int32_t maxWidth0;
        std::vector<int32_t> expected;
    };
    // The widths add up to 301. Three equal shares of 100 leave one pixel, which the last column
    // takes; with the first held to 50, the last takes all that is left: 301 - 50 - 100 = 151.
    const Case cases[] = {
        {"no limits", 0, {100, 100, 101}},
        {"first limited to 50", 50, {50, 100, 151}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInputGrid grid;
        // Without scroll bars the columns have the full 301 pixels to share.
        grid.ApplyScrollBars(TScrollStyle::ssNone);
        grid.resize(301, 100);
        for (int i = 0; i < 3; ++i)
            grid.Columns()->Add()->ApplyAutoSizing(true);
        grid.Columns()->Items(0)->ApplyMaxWidth(c.maxWidth0);
        grid.ApplyAutoColSizing(true);
        grid.UpdateColWidths(3);
        std::vector<int32_t> widths;
        for (int i = 0; i < 3; ++i)
            widths.push_back(grid.GetColWidths(i));
        EXPECT_EQ(widths, c.expected);
    }
}

TEST(GridColumns, CellTextAndCheckMarkPainters)
{
    // A carriage return makes the text multi-line, except with tlTop, where the same text counts
    // as a single line.
    EXPECT_TRUE(CellTextIsMultiLine("zwei\rWorte", tlCenter));
    EXPECT_FALSE(CellTextIsMultiLine("zwei\rWorte", tlTop));
    EXPECT_FALSE(CellTextIsMultiLine("ein Wort", tlCenter));

    // Each mark is drawn on a fresh white image, so comparing two images compares the marks alone.
    const auto draw = [](int32_t State, bool Flat) {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawCheckMark(p, TRect(0, 0, 20, 20), State, Flat, true);
        return image;
    };
    EXPECT_EQ(draw(2, true), draw(0, true)) << "a flat greyed box is the empty box";
    EXPECT_NE(draw(1, true), draw(0, true));
    EXPECT_NE(draw(2, false), draw(0, false));
}
