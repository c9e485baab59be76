/*
 * Drives a list view through its item, column and status functions and through simulated mouse and
 * key input, then checks the outcome in captions, sort indexes, widths, fired events and exact
 * bytes. Helpers read the items by position, so visible order and numbering are compared
 * separately and a move that fails to renumber shows up. Tests about item order switch to the
 * index sort first, because the move functions refuse to work without it. Tests about columns,
 * status and editing mostly share a fixture that is built anew for each test, with two named
 * columns and three unsorted items.
 */
#include "ui/controls/listview/MyListView.h"

#include "../MouseSupport.h"
#include "common/KeySupport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/system/IniFiles.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QStringList Captions(const TMyCustomListView& lv)
{
    QStringList out;
    for (int i = 0; i < lv.Items()->Count(); ++i)
        out << lv.Items()->Item(i)->Caption();
    return out;
}
// Returns the sort indexes in display order, so a correctly numbered list reads as a rising
// sequence whatever its captions are.
std::vector<int32_t> SortIndexes(const TMyCustomListView& lv)
{
    std::vector<int32_t> out;
    for (int i = 0; i < lv.Items()->Count(); ++i)
        out.push_back(lv.Items()->Item(i)->SortIndex());
    return out;
}
// Appends to what the list already holds and does not clear it; with the index sort on, the items
// keep the order of the given captions.
void Fill(TMyCustomListView& lv, const QStringList& captions)
{
    lv.Items()->BeginUpdate();
    for (const QString& c : captions)
        lv.Items()->Add()->SetCaption(c);
    lv.Items()->EndUpdate();
}
// Finds the in-place editor by searching the child widgets. Hidden line edits are skipped, and
// since a child of an unshown window is not visible, the list must be shown first. Returns null
// when no editor is open.
QLineEdit* ShownEditor(const QWidget& w)
{
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}
} // namespace

TEST(MyListView, IndexSortedListIsOrderedByTheMoveOperations)
{
    TMyListView lv;
    lv.SetSortType(stIndex);
    Fill(lv, {"A", "B", "C"});
    // Numbers run in steps of ten from 10, so position i holds (i + 1) * 10.
    EXPECT_EQ(SortIndexes(lv), (std::vector<int32_t>{10, 20, 30}));

    // C swaps with B, but the numbers stay 10, 20, 30 by position: C now carries 20 and B 30.
    EXPECT_TRUE(lv.Items()->Item(2)->MoveUp());
    EXPECT_EQ(Captions(lv), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(SortIndexes(lv), (std::vector<int32_t>{10, 20, 30}));

    // At either end a move still returns true although nothing changes; false is kept for a list
    // that cannot be moved at all, as the end of this test shows.
    EXPECT_TRUE(lv.Items()->Item(0)->MoveUp()) << "the first item stays first";
    EXPECT_TRUE(lv.Items()->Item(2)->MoveDown()) << "the last item stays last";
    EXPECT_EQ(Captions(lv), (QStringList{"A", "C", "B"}));

    lv.Items()->Add()->SetCaption("D");
    lv.Items()->Add()->SetCaption("E");
    EXPECT_EQ(SortIndexes(lv), (std::vector<int32_t>{10, 20, 30, 40, 50})) << "an insertion renumbers";
    // E goes from position 4 to 0 and the others slide down by one; MoveLast then undoes exactly
    // that, so the order before the two moves returns.
    EXPECT_TRUE(lv.Items()->Item(4)->MoveFirst());
    EXPECT_EQ(Captions(lv), (QStringList{"E", "A", "C", "B", "D"}));
    EXPECT_TRUE(lv.Items()->Item(0)->MoveLast());
    EXPECT_EQ(Captions(lv), (QStringList{"A", "C", "B", "D", "E"}));
    EXPECT_EQ(SortIndexes(lv), (std::vector<int32_t>{10, 20, 30, 40, 50}));

    lv.SetSortType(stNone);
    EXPECT_FALSE(lv.Items()->Item(1)->MoveUp()) << "a list that is not index-sorted is not moved";
    EXPECT_EQ(Captions(lv), (QStringList{"A", "C", "B", "D", "E"}));
}

TEST(MyListView, NewItemsAndAssignKeepTheirOwnSortIndex)
{
    TMyListView lv;
    lv.SetSortType(stIndex);
    Fill(lv, {"a", "b", "c", "d", "e", "f"});
    const TMyListItem* fresh = lv.Items()->Item(0);
    EXPECT_EQ(fresh->GroupID(), 0);
    EXPECT_EQ(fresh->OverlayIndex(), -1);
    EXPECT_EQ(fresh->StateIndex(), -1);

    // The new item lands between b and c, which shifts the later ones: e moves from position 4 to
    // 5, and that is why Item(5) is the source here.
    TMyListItem* inserted = lv.Items()->Insert(2);
    inserted->Assign(lv.Items()->Item(5));
    EXPECT_EQ(inserted->Caption(), "e");
    // Assign must copy the caption but not the sort index. Had the new item taken over e's number,
    // this sort would carry it away from position 2 towards e.
    lv.IndexSort();
    EXPECT_EQ(lv.Items()->IndexOf(inserted), 2);
}

TEST(MyListView, SortsRenumberAndReportOnce)
{
    TMyListView lv;
    lv.SetSortType(stIndex);
    Fill(lv, {"c", "a", "b"});
    int after = 0;
    lv.OnAfterSort = [&](TMyCustomListView*) { ++after; };
    EXPECT_TRUE(lv.AlphaSort());
    EXPECT_EQ(Captions(lv), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(SortIndexes(lv), (std::vector<int32_t>{10, 20, 30}));
    // MoveUp works only under the index sort, so its success also shows that AlphaSort left the
    // sort type alone.
    lv.Items()->Item(2)->MoveUp();
    EXPECT_EQ(Captions(lv), (QStringList{"a", "c", "b"}));

    std::vector<intptr_t> data;
    // The handler returns its result through c. A data value of 1 swaps the operands and so gives
    // descending order; recording d shows what the sort passed along.
    lv.OnCompare = [&](TObject*, TMyListItem* a, TMyListItem* b, intptr_t d, int& c) {
        data.push_back(d);
        c = d == 1 ? QString::compare(b->Caption(), a->Caption()) : QString::compare(a->Caption(), b->Caption());
    };
    after = 0;
    // The 1 must reach each comparison unchanged; with a, c, b as the start, the descending order
    // c, b, a proves that the handler decided.
    lv.CustomSort(nullptr, 1);
    EXPECT_EQ(Captions(lv), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(after, 1);
    // all_of is true for an empty range, so without this check the next line would pass even if
    // the handler had never been called.
    ASSERT_FALSE(data.empty());
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](intptr_t d) { return d == 1; }));

    // The captions are in descending order at this point, so a sort by caption during the switch
    // would be visible.
    lv.SetSortType(stNone);
    lv.SetSortType(stIndex);
    EXPECT_EQ(Captions(lv), (QStringList{"c", "b", "a"})) << "switching to the index sort does not sort";
}

TEST(MyListView, DroppingAnItemByMouseRenumbersAfterTheHandler)
{
    TMyListView lv;
    lv.SetSortType(stIndex);
    lv.SetDragAutomatic(true);
    lv.resize(250, 200);
    lv.Columns()->Add()->SetWidth(200);
    Fill(lv, {"A", "B", "C"});
    // As the dialogs do: a copy goes where the item is dropped, the dragged item goes away.
    lv.OnDragDrop = [&](TObject*, TObject* Source, int32_t X, int32_t Y) {
        auto* dragged = static_cast<TMyListItem*>(Source);
        const int target = lv.Items()->IndexOf(lv.GetItemAt(X, Y));
        TMyListItem* copy = lv.Items()->Insert(target + 1);
        copy->Assign(dragged);
        dragged->Delete();
    };
    // Three pixels below the top edge lies just inside a row, and x = 20 falls within the 200
    // pixel column.
    const QPoint from(20, lv.ItemRect(0).Top + 3);
    const QPoint to(20, lv.ItemRect(2).Top + 3);
    MousePress(&lv, from);
    MouseMove(&lv, to);
    MouseRelease(&lv, to);
    EXPECT_EQ(Captions(lv), (QStringList{"B", "C", "A"}));
    // The handler inserts and deletes without touching any numbers, so the even steps show that
    // the list renumbers once the drop is handled.
    EXPECT_EQ(SortIndexes(lv), (std::vector<int32_t>{10, 20, 30}));
}

TEST(MyListView, ColumnsKeepTheirInitialPlaceAndClampWidths)
{
    TMyListView lv;
    for (int i = 0; i < 3; ++i)
        lv.Columns()->Add();
    TMyListColumn* c = lv.Columns()->Add();
    // Three columns exist already, so the fourth gets 3 as both its tag and its initial position,
    // counted from zero.
    EXPECT_EQ(c->OrderTag(), 3);
    EXPECT_EQ(c->OrgIndex(), 3);
    EXPECT_EQ(c->Width(), 50);
    c->SetMinWidth(20);
    c->SetMaxWidth(300);
    // With limits of 20 and 300, a width of 10 is raised to 20 and 900 is cut to 300. Negative
    // widths such as -1 must bypass the lower limit, or they would turn into 20.
    c->SetWidth(10);
    EXPECT_EQ(c->Width(), 20);
    c->SetWidth(900);
    EXPECT_EQ(c->Width(), 300);
    c->SetWidth(-1);
    EXPECT_EQ(c->Width(), -1) << "a width type is kept as it is";

    lv.Columns()->Items(0)->SetCaption("Name");
    EXPECT_EQ(lv.IndexOfCaption("Name"), 0);
    // The caption search is case-sensitive and answers -1 when nothing matches.
    EXPECT_EQ(lv.IndexOfCaption("name"), -1);
    // Four columns have the indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(lv.Columns()->Items(4), EListError);
}

namespace {
// Gives each test its own list with columns of 100 and 370 pixels, which fit side by side into the
// 600 pixel width. The items start as b, a, c so that a sort by caption has something to change.
struct TwoColumns : ::testing::Test {
    TMyListView lv;
    void SetUp() override
    {
        // The object name serves as both section and key in the ini file, so a list that is to
        // read this status back must carry the same name.
        lv.setObjectName("LVTest");
        lv.resize(600, 200);
        lv.Columns()->Add()->SetWidth(100);
        lv.Columns()->Add()->SetWidth(370);
        lv.Columns()->Items(0)->SetCaption("Variable");
        lv.Columns()->Items(1)->SetCaption("Abfragetext");
        Fill(lv, {"b", "a", "c"});
    }
    // Takes the displayed position, not the initial one, and returns the middle of that header
    // cell. The middle keeps clear of the dividers, where a press would start a resize instead of
    // a click or drag.
    QPoint HeaderPoint(int pos) const
    {
        const TRect r = lv.HeaderItemRect(pos);
        return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }
};
} // namespace

TEST_F(TwoColumns, StatusStreamHasItsExactBytesAndReadsBack)
{
    // Stored settings depend on this layout, so the bytes are spelled out; a round trip alone
    // would not notice if writing and reading changed together.
    const QByteArray expected = QByteArray::fromHex("020202000201026402000372010200020008");
    EXPECT_EQ(lv.StatusBytes(), expected);

    QTemporaryDir dir;
    TMemIniFile ini(dir.filePath("lv.ini"));
    lv.WriteStatus(&ini);
    EXPECT_EQ(ini.ReadString("LVTest", "LVTest", ""), "020202000201026402000372010200020008");

    TMyListView other;
    other.setObjectName("LVTest");
    // Reading applies widths to columns that exist, so the second list gets its two columns
    // beforehand.
    other.Columns()->Add();
    other.Columns()->Add();
    // A leftover old width of 7 must be overwritten by the stored 0, which proves that the field
    // is really read.
    other.Columns()->Items(0)->SetOldWidth(7);
    other.ReadStatus(&ini);
    EXPECT_EQ(other.Columns()->Items(0)->Width(), 100);
    EXPECT_EQ(other.Columns()->Items(1)->Width(), 370);
    EXPECT_EQ(other.Columns()->Items(0)->OldWidth(), 0);
    EXPECT_EQ(other.SortColumn(), 0);
    EXPECT_FALSE(other.SortInverse());
    EXPECT_EQ(other.StatusBytes(), expected);

    TMemIniFile empty(dir.filePath("none.ini"));
    other.Columns()->Items(0)->SetWidth(55);
    other.ReadStatus(&empty);
    EXPECT_EQ(other.Columns()->Items(0)->Width(), 55) << "a missing key changes nothing";
}

TEST_F(TwoColumns, StatusStreamWithBadCountsOrOrderIsNotTrusted)
{
    // The arrangement differs from the initial one, so a stream that is partly applied or resets
    // the order would be noticed.
    lv.Columns()->Items(0)->SetIndex(1); // shown as Abfragetext, Variable
    struct Case {
        const char* name;
        QByteArray bytes;
        bool throws;
    };
    // Broken counts or missing data raise EReadError, while a complete stream with an unusable
    // order is accepted without an exception and only its order is dropped.
    const Case cases[] = {
        {"count far beyond the data", QByteArray::fromHex("047F00000002000201"), true},
        {"negative count", QByteArray::fromHex("02FF"), true},
        {"cut short after the widths", QByteArray::fromHex("0202020002010264020003720102000200"), true},
        {"order naming one column twice", QByteArray::fromHex("020202000200026402000372010200020008"), false},
        {"order out of range", QByteArray::fromHex("020202000205026402000372010200020008"), false},
    };
    // The cases run one after another on the same list, so each one also relies on the case before
    // it having left the arrangement intact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throws)
            EXPECT_THROW(lv.ApplyStatusBytes(c.bytes), EReadError);
        else
            EXPECT_NO_THROW(lv.ApplyStatusBytes(c.bytes));
        EXPECT_EQ(lv.Columns()->Items(0)->Caption(), "Abfragetext") << "the arrangement stays";
        EXPECT_EQ(lv.Columns()->Items(1)->Caption(), "Variable");
        EXPECT_TRUE(lv.SavedOrder().empty());
    }
}

TEST_F(TwoColumns, HeaderClickSortsWithTheArrowByMouse)
{
    // Column 0 is the sort column from the start, so clicking it flips the direction; a click on
    // another column makes that one current and starts ascending.
    MouseClick(&lv, HeaderPoint(0));
    EXPECT_EQ(lv.SortColumn(), 0);
    EXPECT_TRUE(lv.SortInverse()) << "the first click on the first column sorts descending";
    EXPECT_EQ(lv.Columns()->Items(0)->ImageIndex(), 1);
    // The default comparison ignores SortInverse: b, a, c becomes a, b, c even though the flag is
    // set.
    EXPECT_EQ(Captions(lv), (QStringList{"a", "b", "c"})) << "the default comparison is by caption";

    MouseClick(&lv, HeaderPoint(1));
    EXPECT_EQ(lv.SortColumn(), 1);
    EXPECT_FALSE(lv.SortInverse());
    EXPECT_EQ(lv.Columns()->Items(1)->ImageIndex(), 0);
    // Image 1 marks the inverse direction and 0 the normal one; a column that stops being the sort
    // column goes back to -2.
    EXPECT_EQ(lv.Columns()->Items(0)->ImageIndex(), -2);
}

TEST_F(TwoColumns, DraggingAColumnInTheHeaderReordersTheColumns)
{
    std::vector<int> begun, ended;
    int dragged = 0;
    lv.OnBeginColumnDrag = [&](TMyCustomListView*, int32_t i) { begun.push_back(i); };
    lv.OnEndColumnDrag = [&](TMyCustomListView*, int32_t i) { ended.push_back(i); };
    lv.OnColumnDragged = [&](TObject*) { ++dragged; };
    MousePress(&lv, HeaderPoint(0));
    MouseMove(&lv, HeaderPoint(1));
    MouseRelease(&lv, HeaderPoint(1));
    // Both events report index 0, the position where the drag began, although the column ends up
    // at 1.
    EXPECT_EQ(begun, std::vector<int>{0});
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(dragged, 1);
    EXPECT_EQ(lv.Columns()->Items(0)->Caption(), "Abfragetext");
    EXPECT_EQ(lv.Columns()->Items(1)->Caption(), "Variable");
    // Initial position 0 is Variable, now displayed at 1; the lookup translates from the initial
    // place to the current one.
    EXPECT_EQ(lv.IndexFromOrgIndex(0), 1);
    EXPECT_EQ(lv.IndexFromOrgIndex(1), 0);
    EXPECT_EQ(lv.SortInverse(), false) << "a drag is no click";

    // The status records the arrangement by initial position and brings it back.
    const QByteArray status = lv.StatusBytes();
    EXPECT_EQ(lv.Columns()->Items(0)->Caption(), "Abfragetext");
    // Going back to the initial order first makes sure that the status, and not the earlier drag,
    // restores the arrangement. The width of 370 must travel with its column.
    lv.ResetColumnOrder();
    EXPECT_EQ(lv.Columns()->Items(0)->Caption(), "Variable");
    lv.ApplyStatusBytes(status);
    EXPECT_EQ(lv.Columns()->Items(0)->Caption(), "Abfragetext");
    EXPECT_EQ(lv.Columns()->Items(0)->Width(), 370);
}

TEST_F(TwoColumns, DraggingADividerResizesWithinTheLimits)
{
    std::vector<std::pair<int, int>> events;
    lv.OnBeginColumnResize = [&](TMyCustomListView*, int32_t i, int32_t w) { events.push_back({i, w}); };
    lv.OnEndColumnResize = [&](TMyCustomListView*, int32_t i, int32_t w) { events.push_back({i, w}); };
    lv.Columns()->Items(0)->SetMinWidth(50);
    const int y = lv.HeaderHeight() / 2;
    // Column 0 is 100 pixels wide, so its divider is at x = 100. Moving it by 40 gives 140, which
    // is where the second drag has to take hold.
    MousePress(&lv, QPoint(100, y));
    MouseMove(&lv, QPoint(140, y));
    MouseRelease(&lv, QPoint(140, y));
    EXPECT_EQ(lv.Columns()->Items(0)->Width(), 140);
    MousePress(&lv, QPoint(140, y));
    MouseMove(&lv, QPoint(10, y));
    MouseRelease(&lv, QPoint(10, y));
    EXPECT_EQ(lv.Columns()->Items(0)->Width(), 50);
    // Each drag reports the width before and after. The second one ends at x = 10 but reports 50,
    // the width after the minimum was applied.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 100}, {0, 140}, {0, 140}, {0, 50}}));
}

TEST_F(TwoColumns, InPlaceEditOfANewItemReportsItsEndEvenWhenCancelled)
{
    lv.show();
    std::vector<QString> edited;
    lv.OnEdited = [&](TObject*, TMyListItem*, QString& S) { edited.push_back(S); };
    TMyListItem* fresh = lv.Items()->Add();
    fresh->EditCaption();
    // Stops the test here if no editor opened, since the key event needs an existing widget.
    ASSERT_TRUE(lv.IsEditing());
    KeyClick(ShownEditor(lv), Qt::Key_Escape);
    // The new item has no caption yet, so Escape still reports one end of edit, with an empty
    // string.
    EXPECT_EQ(edited, std::vector<QString>{QString()});

    edited.clear();
    TMyListItem* named = lv.Items()->Item(0);
    named->EditCaption();
    KeyClick(ShownEditor(lv), Qt::Key_Escape);
    EXPECT_TRUE(edited.empty()) << "a cancelled edit of a named item is not reported";

    // F2 goes to the list itself, so the item has to be selected first for the list to know which
    // caption to edit.
    lv.SetSelected(named);
    lv.setFocus();
    KeyClick(&lv, Qt::Key_F2);
    QLineEdit* editor = ShownEditor(lv);
    ASSERT_NE(editor, nullptr);
    editor->setText("neu");
    KeyClick(editor, Qt::Key_Return);
    EXPECT_EQ(edited, std::vector<QString>{"neu"});
    EXPECT_EQ(named->Caption(), "neu");
}

TEST(MyListView, ItemStreamRoundTripsWithShortAnsiCaptions)
{
    TMyListView lv;
    // Three captions probe the limits of the stored text: one longer than 255 characters, one with
    // characters that fit into a single byte each, and one that the ANSI code page cannot
    // represent.
    Fill(lv, {QString(300, 'x'), QString::fromUtf8("Grüße €"), QString::fromUtf8("中")});
    lv.Items()->Item(1)->SubItems()->Add("sub");
    // The cast is needed because image indexes of subitems are reached through TSubItems.
    static_cast<TSubItems*>(lv.Items()->Item(1)->SubItems())->SetImageIndex(0, 4);
    lv.Items()->Item(1)->SetImageIndex(3);
    const QByteArray data = lv.Items()->WriteData();
    // Eight bytes of header, then 25 per item plus text: 300 characters are cut to 255, the second
    // caption takes 7 bytes and its subitem 3 + 3, and the unrepresentable character shrinks to
    // one byte, read back as a question mark.
    EXPECT_EQ(data.size(), 8 + (25 + 255) + (25 + 7 + 3 + 3) + (25 + 1));

    TMyListView other;
    other.Items()->ReadData(data);
    ASSERT_EQ(other.Items()->Count(), 3);
    EXPECT_EQ(other.Items()->Item(0)->Caption(), QString(255, 'x'));
    EXPECT_EQ(other.Items()->Item(1)->Caption(), QString::fromUtf8("Grüße €"));
    EXPECT_EQ(other.Items()->Item(2)->Caption(), "?");
    EXPECT_EQ(other.Items()->Item(1)->SubItems()->Get(0), "sub");
    EXPECT_EQ(static_cast<TSubItems*>(other.Items()->Item(1)->SubItems())->GetImageIndex(0), 4);
    EXPECT_EQ(other.Items()->Item(1)->ImageIndex(), 3);

    EXPECT_THROW(other.Items()->ReadData(data.left(data.size() - 1)), EReadError);
    QByteArray huge = data;
    // Changes the lowest and highest byte of the header's second four-byte field. 7F leaves the
    // sign bit clear, so read as a little-endian number it is huge but positive and a check for
    // negative values alone would not catch it.
    huge[4] = char(0xFF);
    huge[7] = char(0x7F);
    EXPECT_THROW(other.Items()->ReadData(huge), EReadError);
    EXPECT_EQ(other.Items()->Count(), 3) << "a bad stream leaves the items";
}
