/*
 * Drives a shown input grid through TGridHost, by key, mouse and direct call, and checks the
 * cursor, the open editor and what reached the host's records. A typical test adds columns, sets
 * options, calls Start, acts on cells and then reads Rows and Sets. A cell's edit is committed
 * when the cell is left, so many tests have a second column for Tab to go to. Later tests replace
 * host handlers to cover row items, sorting, painting and vetoes.
 */
#include "GridTestSupport.h"

#include "foundation/containers/ObjPool.h"
#include "platform/rtl/SysUtils.h"

#include <QComboBox>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(InputGrid, TabSkipsFixedColumnsAndStopsAtTheLastColumn)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.AddColumn(gctFixText);
    h.AddColumn(gctEditText);
    h.AddColumn(gctFixValue);
    // Gives Tab to the grid's cursor, so that it moves between cells.
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    EXPECT_EQ(h.Grid->Col(), 0);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Grid->Col(), 2);
    // Column 3 is fixed as well, so there is no target left in this row and the cursor stays.
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Grid->Col(), 2) << "no column to the right can take the cursor";
    EXPECT_EQ(h.Grid->Row(), 0);
    h.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(h.Grid->Col(), 0);

    h.Grid->ApplyOptions(h.Grid->Options() | igoAppendOnTab);
    // From column 0 the first Tab goes to column 2, the second to column 0 of the next row.
    h.Key(Qt::Key_Tab);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Grid->Row(), 1) << "with igoAppendOnTab Tab goes on in the next row";
    EXPECT_EQ(h.Grid->Col(), 0);

    h.ClickCell(1, 2);
    EXPECT_EQ(h.Grid->Col(), 1) << "a fixed column can be clicked";
    EXPECT_EQ(h.Grid->Row(), 2);
    EXPECT_FALSE(h.Grid->EditorVisible());
}

TEST(InputGrid, ArrowKeysWrapOnlyWithWrap)
{
    TGridHost h(2);
    h.AddColumn(gctFixText);
    h.AddColumn(gctEditValue);
    h.Start();
    h.Grid->ApplyCol(1);
    // Two presses on two rows: the first reaches the last row, the second must do nothing.
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(h.Grid->Row(), 1);
    h.Grid->Wrap = true;
    h.Key(Qt::Key_Down);
    EXPECT_EQ(h.Grid->Row(), 0);
    h.Grid->ApplyOptions(h.Grid->Options() | igoAutoAppend);
    h.Grid->Wrap = false;
    // The host needs a record for the new row before the grid asks for its values, since the
    // handlers do not check the index.
    h.Rows.resize(3);
    // Row 0 is current after the wrap, so the first press goes to row 1 and the second appends row
    // 2.
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(h.Grid->RowCount(), 3) << "Down on the last row appends with igoAutoAppend";
}

TEST(InputGrid, TextEditCommitsExactlyOnce)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.AddColumn(gctEditText);
    h.Rows[0].Text = "alt";
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    h.Type("n");
    ASSERT_TRUE(h.Grid->EditorVisible()) << "typing opens the editor";
    EXPECT_EQ(h.Grid->GridEditText()->Text(), "n") << "the letter replaces the selected text";
    h.Type("eu");
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Rows[0].Text, "neu");
    EXPECT_EQ(h.Sets["Text"], 1);
    // Going back and forth passes through column 0 without typing there.
    h.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Sets["Text"], 1) << "leaving without a change commits nothing";

    h.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    h.Type("x");
    h.Key(Qt::Key_Escape);
    EXPECT_FALSE(h.Grid->EditorVisible());
    EXPECT_EQ(h.Rows[0].Text, "neu") << "Escape keeps the cell's value";
    EXPECT_EQ(h.Sets["Text"], 1);
}

TEST(InputGrid, CaretDecidesWhetherArrowsLeaveTheTextEditor)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.AddColumn(gctEditText);
    h.Rows[0].Text = "abc";
    h.Start();
    // Opened by call and not by a letter, which would have replaced "abc".
    h.Grid->ApplyEditorActive(true);
    QLineEdit* edit = h.Grid->GridEditText();
    edit->setCursorPosition(1);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(h.Grid->Col(), 0) << "inside the text Right moves the caret";
    EXPECT_EQ(edit->cursorPosition(), 2);
    // Position 3 is behind the last letter of "abc", so the editor has no use for the key.
    edit->setCursorPosition(3);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(h.Grid->Col(), 1) << "at the end Right goes to the grid";
    h.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(h.Grid->Col(), 0);
}

namespace {
// One editor kind driven one way (keyboard or mouse) and how the host's record shows the edit.
struct EditorCase {
    const char* name;
    TGridColumnType kind;
    // Each driver edits cell (0, 0) of a started grid and ends with the value committed. An empty
    // function means that this way is not tested for the kind.
    std::function<void(TGridHost&)> keyboard;
    std::function<void(TGridHost&)> mouse;
    std::function<bool(const TGridRecord&)> edited;
};
} // namespace

// Runs each editor kind by keyboard and, where a mouse driver exists, by mouse, each time on a new
// host. Success is judged by the record alone, so the whole path from input through commit to the
// set event has to work.
TEST(InputGrid, EveryEditorEditsItsCellByKeyboardAndMouse)
{
    const auto typeOver = [](const QString& text) {
        // The text is captured by copy, because the returned function runs long after typeOver has
        // ended.
        return [text](TGridHost& h) {
            h.Type(text);
            h.Key(Qt::Key_Tab);
        };
    };
    const EditorCase cases[] = {
        {"text", gctEditText, typeOver("neu"), nullptr, [](const TGridRecord& r) { return r.Text == "neu"; }},
        {"integer", gctEditValue, typeOver("42"), nullptr, [](const TGridRecord& r) { return r.Value == 42; }},
        {"float", gctEditFloat, typeOver("2,5"), nullptr, [](const TGridRecord& r) { return r.Float == 2.5; }},
        {"date", gctEditDate,
         [](TGridHost& h) {
             h.Grid->ApplyEditorActive(true);
             h.Grid->EditControl()->Widget()->setFocus();
             // Home puts the caret at the start, so that the eight digits fill day, month and year
             // in turn.
             h.Key(Qt::Key_Home);
             h.Type("24122026");
             h.Key(Qt::Key_Tab);
         },
         nullptr, [](const TGridRecord& r) { return r.Date == EncodeDate(2026, 12, 24); }},
        {"time", gctEditTime,
         [](TGridHost& h) {
             h.Grid->ApplyEditorActive(true);
             h.Grid->EditControl()->Widget()->setFocus();
             h.Key(Qt::Key_Home);
             // 12:30:00 is 12.5 / 24 = 0.52083 of a day. The check allows a small difference, as
             // that fraction has no exact binary form.
             h.Type("123000");
             h.Key(Qt::Key_Tab);
         },
         nullptr, [](const TGridRecord& r) { return std::abs(r.Date - 0.5208333333) < 1e-6; }},
        {"list up-down", gctUpDownList,
         [](TGridHost& h) {
             h.Grid->ApplyEditorActive(true);
             h.Key(Qt::Key_Down); // Down stays in the spinner: the next entry
             h.Key(Qt::Key_Tab);
         },
         [](TGridHost& h) {
             auto* list = static_cast<TGridListUpDown*>(h.Grid->EditControl()->Widget());
             TMyUpDown* spin = list->UpDown();
             // A point three pixels above the spinner's lower edge finds the child widget that
             // steps down.
             QWidget* down = spin->childAt(spin->width() / 2, spin->height() - 3);
             // A failed assertion leaves only this lambda; the test itself goes on and then fails
             // at the check of the record.
             ASSERT_NE(down, nullptr);
             MouseClick(down, QPoint(down->width() / 2, down->height() / 2));
             h.Key(Qt::Key_Tab);
         },
         [](const TGridRecord& r) { return r.Value == 1; }},
        {"drop-down list", gctDropDownList,
         [](TGridHost& h) {
             h.Grid->ApplyEditorActive(true);
             // The cell starts at value 0, the first entry, so one step down gives 1.
             h.Key(Qt::Key_Down);
             h.Key(Qt::Key_Tab);
         },
         nullptr, [](const TGridRecord& r) { return r.Value == 1; }},
        {"up-down value", gctUpDownValue, typeOver("7"), nullptr, [](const TGridRecord& r) { return r.Value == 7; }},
        {"check box", gctCheckBox,
         [](TGridHost& h) {
             h.Grid->ApplyEditorActive(true);
             h.Key(Qt::Key_Space);
             h.Key(Qt::Key_Tab);
         },
         [](TGridHost& h) { h.ClickCell(0, 0); }, [](const TGridRecord& r) { return r.Check; }},
    };
    for (const EditorCase& c : cases) {
        for (int way = 0; way < 2; ++way) {
            const auto& drive = way == 0 ? c.keyboard : c.mouse;
            if (!drive)
                continue;
            SCOPED_TRACE(std::string(c.name) + (way == 0 ? " by keyboard" : " by mouse"));
            TGridHost h;
            TGridColumn* col = h.AddColumn(c.kind, 120);
            // The strings matter to the list kinds, but are given to each kind to keep the setup
            // the same.
            col->Strings()->Add("eins");
            col->Strings()->Add("zwei");
            col->Strings()->Add("drei");
            // Leaves room for the typed 42 and 7.
            col->MaxValue = 100;
            h.AddColumn(gctEditText);
            h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
            h.Start();
            // Cell (0, 0) is already current after Start; clicking away and back makes the mouse
            // open its editor. A check box is left out because the click itself toggles it, and
            // one more would undo the edit under test.
            if (way == 1 && c.kind != gctCheckBox) {
                h.ClickCell(1, 0);
                h.ClickCell(0, 0);
            }
            drive(h);
            EXPECT_TRUE(c.edited(h.Rows[0]));
            EXPECT_TRUE(h.Errors.isEmpty()) << h.Errors.join("; ").toStdString();
        }
    }
}

TEST(InputGrid, ButtonAndColourCellsAskTheirHost)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.AddColumn(gctButton)->Strings()->Add("...");
    h.AddColumn(gctColorBox);
    h.AddColumn(gctEditButton);
    int clicks = 0;
    h.Grid->OnBtnClick = [&](TObject*, int32_t, int32_t, void*, QString& Text) {
        ++clicks;
        Text = "gewählt";
    };
    // A TColor keeps red in its lowest byte, while the record keeps it above green and blue. Red
    // with alpha 255 therefore arrives as 0xFFFF0000.
    h.Grid->OnColorBtnClick = [](TObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        Color = 0x0000FF; // red
        Alpha = 255;
        Changed = true;
    };
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    h.Key(Qt::Key_Right);
    EXPECT_EQ(clicks, 1) << "moving onto a button cell clicks it";
    // Column 0 is clicked first so that the button cell in row 1 is entered by the mouse and not
    // by a key.
    h.ClickCell(0, 1);
    h.ClickCell(1, 1);
    EXPECT_EQ(clicks, 2) << "a click into a button cell clicks it";

    h.ClickCell(2, 0);
    // The cast holds because the open editor belongs to the colour column. The pointer is used
    // again for row 1, so the test counts on the same widget serving both rows.
    auto* box = static_cast<TGridColorBox*>(h.Grid->EditControl()->Widget());
    MouseClick(box->Button(), QPoint(3, 3));
    EXPECT_EQ(h.Rows[0].Colour, 0xFFFF0000u);
    // Cleared so that the red found afterwards must come from the double click.
    h.Rows[1].Colour = 0;
    h.ClickCell(2, 1);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &dbl);
    EXPECT_EQ(h.Rows[1].Colour, 0xFFFF0000u) << "a double click opens the same choice";

    h.ClickCell(3, 0);
    ASSERT_TRUE(h.Grid->EditorVisible());
    // Starts afresh, so the check counts only what Ctrl+Return does.
    clicks = 0;
    h.Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(h.Grid->EditControl()->LineEdit()->text(), "gewählt") << "no line break, the host's text";
}

TEST(InputGrid, FloatEditorKeepsTheCellWhenOnlyPassedThrough)
{
    TGridHost h;
    h.AddColumn(gctEditFloat);
    h.AddColumn(gctEditText);
    h.Rows[0].Float = 1.2345;
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    h.Grid->ApplyEditorActive(true);
    // The editor shows two decimals of 1.2345. Writing that text back on leaving would turn the
    // cell into 1.23, so an untouched text must not be committed.
    EXPECT_EQ(h.Grid->EditControl()->LineEdit()->text(), "1,23");
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Rows[0].Float, 1.2345);
    EXPECT_EQ(h.Sets["Float"], 0);

    h.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    h.Grid->ApplyEditorActive(true);
    QLineEdit* edit = h.Grid->EditControl()->LineEdit();
    edit->selectAll();
    // The minus is dropped and the point becomes a comma, which leaves "3,5".
    h.Type("-3.5");
    EXPECT_EQ(edit->text(), "3,5") << "no sign can be typed; a full stop types the decimal comma";
    edit->selectAll();
    // The paste is refused as a whole: the selected text stays, and the leading number is not
    // picked out.
    PasteText(edit, "1.234,5 kg");
    EXPECT_EQ(edit->text(), "3,5") << "a text that is no number is refused";
    edit->selectAll();
    // Beside a decimal comma the point is read as a thousands separator and left out.
    PasteText(edit, "1.234,5");
    EXPECT_EQ(edit->text(), "1234,5");
}

TEST(InputGrid, PasteOnACellOpensItsEditorWithThePastedText)
{
    // Shift+Insert and Ctrl+V must act alike on a cell whose editor is still closed.
    for (const bool byInsert : {false, true}) {
        TGridHost h;
        h.AddColumn(gctEditText);
        h.AddColumn(gctEditFloat);
        h.Rows[0].Text = "alt";
        h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
        h.Start();
        QGuiApplication::clipboard()->setText(QStringLiteral("Heidestraße 17"));
        byInsert ? h.Key(Qt::Key_Insert, Qt::ShiftModifier) : h.Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(h.Grid->EditorVisible()) << byInsert;
        EXPECT_EQ(h.Grid->EditControl()->LineEdit()->text(), "Heidestraße 17") << "the paste replaces the cell";
        // Commits the text and moves on to the float column, where the second paste goes.
        h.Key(Qt::Key_Tab);
        EXPECT_EQ(h.Rows[0].Text, "Heidestraße 17");
        QGuiApplication::clipboard()->setText(QStringLiteral("2.5"));
        // With no comma in the text, the point is the decimal sign and is shown as a comma.
        h.Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(h.Grid->EditorVisible());
        EXPECT_EQ(h.Grid->EditControl()->LineEdit()->text(), "2,5");
    }
}

TEST(InputGrid, CheckBoxToggleByClickStoresOnceAndEscapeTakesASpaceBack)
{
    TGridHost h;
    h.AddColumn(gctCheckBox);
    h.AddColumn(gctEditText);
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    // Moves the cursor off the check box, so that the next click both enters the cell and toggles
    // it.
    h.ClickCell(1, 0);
    h.ClickCell(0, 0);
    EXPECT_TRUE(h.Rows[0].Check);
    // The click stores at once, before the cell is left.
    EXPECT_EQ(h.Sets["Check"], 1);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Sets["Check"], 1) << "leaving does not store the toggle again";

    h.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    // Unlike the click, Space toggles inside the editor only: after Escape the count is still 1.
    h.Key(Qt::Key_Space);
    h.Key(Qt::Key_Escape);
    EXPECT_TRUE(h.Rows[0].Check) << "Escape cancels the toggle";
    EXPECT_EQ(h.Sets["Check"], 1);
}

TEST(InputGrid, UnmatchedListValueIsNotCommittedByPassingThrough)
{
    TGridHost h;
    TGridColumn* c = h.AddColumn(gctUpDownList);
    // The cell is matched by the data stored beside each string, here 10 and 20, not by its index.
    c->ApplyListValue(gclvAsData);
    c->Strings()->AddObject("a", reinterpret_cast<TObject*>(intptr_t(10)));
    c->Strings()->AddObject("b", reinterpret_cast<TObject*>(intptr_t(20)));
    h.AddColumn(gctEditText);
    // 99 matches neither entry. The spinner has to show something and stands at index 0, but
    // passing through must not replace the 99 with that entry's 10.
    h.Rows[0].Data = reinterpret_cast<void*>(intptr_t(99));
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    h.Grid->ApplyEditorActive(true);
    EXPECT_EQ(static_cast<TGridListUpDown*>(h.Grid->EditControl()->Widget())->ItemIndex(), 0);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Sets["Data"], 0);
    EXPECT_EQ(h.Rows[0].Data, reinterpret_cast<void*>(intptr_t(99)));
}

TEST(InputGrid, RefusedOrFailingSetKeepsTheEditorOpen)
{
    // A refusal and an exception must end alike for the user: cursor in place, editor open, text
    // kept. They differ in Errors, which only the exception reaches.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "handler throws" : "handler refuses");
        TGridHost h;
        h.AddColumn(gctEditText);
        h.AddColumn(gctEditText);
        h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
        h.Start();
        (fail ? h.Throw : h.Refuse) = true;
        h.Type("x");
        h.Key(Qt::Key_Tab);
        EXPECT_EQ(h.Grid->Col(), 0) << "the cursor stays";
        EXPECT_TRUE(h.Grid->EditorVisible());
        EXPECT_EQ(h.Grid->GridEditText()->Text(), "x") << "the typed value is not lost";
        EXPECT_EQ(h.Errors.size(), fail ? 1 : 0);
        // With the obstacle gone, a second Tab commits the same text without retyping.
        h.Throw = h.Refuse = false;
        h.Key(Qt::Key_Tab);
        EXPECT_EQ(h.Rows[0].Text, "x");
        EXPECT_EQ(h.Grid->Col(), 1);
    }
}

TEST(InputGrid, CurrentCellIndexMustNameAColumn)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.AddColumn(gctEditText);
    h.Start();
    // Columns are 0 and 1, rows 0 to 2, so 2 is the first bad column index and 4 a row well past
    // the end. Both calls throw instead of clamping.
    EXPECT_THROW(h.Grid->MoveCurrent(2, 0, true, false), EInvalidGridOperation);
    EXPECT_THROW(h.Grid->MoveCurrent(0, 4, true, false), EInvalidGridOperation);
    EXPECT_THROW(h.Grid->SetColWidths(2, 10), EInvalidGridOperation);
    EXPECT_NO_THROW(h.Grid->MoveCurrent(1, 2, true, false));
    EXPECT_EQ(h.Grid->Col(), 1);
}

TEST(InputGrid, RowsComeAndGoThroughTheHost)
{
    // Counts its living instances through a shared counter, so both a leak and a double delete
    // would show in alive.
    struct TRecord {
        int* Alive;
        explicit TRecord(int* A) : Alive(A) { ++*Alive; }
        ~TRecord() { --*Alive; }
    };
    int alive = 0;
    TGridHost h(0);
    h.AddColumn(gctFixText);
    h.AddColumn(gctEditText);
    std::vector<int> created, freed;
    // Row items belong to the host: it makes them here and deletes them in OnFreeItem. Both
    // handlers are set before any row exists, so no item escapes the count.
    h.Grid->OnCreateItem = [&](TObject*, int32_t Row, void*& Item) {
        created.push_back(Row);
        Item = new TRecord(&alive);
    };
    h.Grid->OnFreeItem = [&](TObject*, int32_t Row, void* Item, bool& CanFree) {
        freed.push_back(Row);
        delete static_cast<TRecord*>(Item);
        CanFree = true;
    };
    h.Start();
    // Makes room for the rows added below, as the text handlers index Rows by row number.
    h.Rows.resize(5);
    EXPECT_TRUE(h.Grid->Add(nullptr));
    EXPECT_EQ(h.Grid->Row(), 0);
    EXPECT_EQ(h.Grid->Col(), 1) << "the cursor goes to the first column that can take it";
    // Row 0 already has its item from Add, so growing to 4 creates items for rows 1 to 3 only.
    h.Grid->ApplyRowCount(4);
    EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3}));
    // Shrinking frees the rows past the new end, in ascending order.
    h.Grid->ApplyRowCount(2);
    EXPECT_EQ(freed, (std::vector<int>{2, 3}));
    EXPECT_EQ(alive, 2);

    h.Grid->ApplyRow(1);
    int entered = -1;
    h.Grid->OnRowEnter = [&](TObject*, int32_t Row, void*) { entered = Row; };
    // Ctrl+Delete removes the current row. It was the last one, so the cursor moves up to row 0
    // and OnRowEnter reports that row.
    h.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(h.Grid->RowCount(), 1);
    EXPECT_EQ(h.Grid->Row(), 0);
    EXPECT_EQ(entered, 0);

    bool allowed = false;
    h.Grid->OnInsert = [&](TObject*, int32_t&, void*&, bool& Allowed) { Allowed = allowed; };
    // OnInsert denies the row before it comes into being: Add returns false and the count stays at
    // 1.
    EXPECT_FALSE(h.Grid->Add(nullptr));
    EXPECT_EQ(h.Grid->RowCount(), 1);
    h.Grid->OnDelete = [](TObject*, int32_t, void*, bool&) {};
    EXPECT_FALSE(h.Grid->Delete(0)) << "an OnDelete that leaves Done unset keeps the row";
    // Taken off again so that the veto is not in force during Clear, which has to give back the
    // last record.
    h.Grid->OnDelete = nullptr;
    h.Grid->Clear();
    EXPECT_EQ(alive, 0) << "every record went back to the host once";
}

TEST(InputGrid, BoundPoolIsSortedByItselfAndCountsTheRows)
{
    // The items are small numbers in pointer form, so subtracting them gives a valid order that
    // fits 32 bits; nothing may dereference them. The pool stands before the host so that it
    // outlives the grid bound to it.
    TObjPool pool(
        [](TObject* A, TObject* B) { return int32_t(reinterpret_cast<intptr_t>(A) - reinterpret_cast<intptr_t>(B)); },
        nullptr, false);
    for (intptr_t v : {30, 10, 20})
        pool.Add(reinterpret_cast<TObject*>(v));
    TGridHost h(3);
    h.AddColumn(gctEditText);
    h.Start();
    h.Grid->ApplyExternData(&pool);
    EXPECT_EQ(h.Grid->RowCount(), 3);
    h.Grid->ApplyRow(0);
    void* first = h.Grid->QueryCurrentItem();
    // Sorting goes by the pool's own compare function, as no OnSort is set here; 10 comes to the
    // top.
    h.Grid->Sort();
    EXPECT_EQ(h.Grid->GetItem(0), reinterpret_cast<void*>(intptr_t(10)));
    EXPECT_EQ(h.Grid->QueryCurrentItem(), first) << "the cursor follows its item";
    // Tags are independent of the row count: row 5 can carry one although the grid has three rows.
    // A negative row reads as -1.
    h.Grid->SetRowTag(5, 7);
    EXPECT_EQ(h.Grid->GetRowTag(5), 7);
    EXPECT_EQ(h.Grid->GetRowTag(-1), -1);
    EXPECT_EQ(h.Grid->GetItem(0), reinterpret_cast<void*>(intptr_t(10))) << "tags leave the items alone";
}

TEST(InputGrid, ColumnBorderIsDraggedInTheCaptionRow)
{
    TGridHost h;
    h.AddColumn(gctEditText, 80);
    h.AddColumn(gctEditText, 80);
    h.Grid->ApplyOptions(h.Grid->Options() | igoColSizing);
    h.Start();
    // Row -1 is the caption row; half its height gives a point inside it, where borders can be
    // grabbed.
    const int y = h.Grid->GetRowHeights(-1) / 2;
    const int border = h.Grid->CellRect(0, 0).Right;
    MousePress(h.Grid, QPoint(border, y));
    EXPECT_EQ(h.Grid->GridState(), igsColSizing);
    MouseMove(h.Grid, QPoint(border + 40, y));
    MouseRelease(h.Grid, QPoint(border + 40, y));
    // The drag moved 40 pixels to the right, so the width goes from 80 to 120.
    EXPECT_EQ(h.Grid->Columns()->Items(0)->Width(), 120);
    EXPECT_EQ(h.Grid->GridState(), igsNormal);

    // The border is looked up again, because the first drag has moved it.
    MousePress(h.Grid, QPoint(h.Grid->CellRect(0, 0).Right, y));
    MouseMove(h.Grid, QPoint(1, y));
    MouseRelease(h.Grid, QPoint(1, y));
    EXPECT_EQ(h.Grid->Columns()->Items(0)->Width(), 120) << "a width below 2 pixels is not taken";
}

TEST(InputGrid, ScrollsToTheCurrentRowAndByTheBar)
{
    TGridHost h(100);
    h.AddColumn(gctEditText);
    h.Start();
    h.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(h.Grid->Row(), 99);
    EXPECT_GT(h.Grid->TopRow(), 80);
    EXPECT_TRUE(h.Grid->VertScrollBar()->isVisible());
    h.Grid->ModifyScrollBar(SB_VERT, SB_TOP, 0, true);
    EXPECT_EQ(h.Grid->TopRow(), 0);
    // 127 is more than the 100 rows, yet the top row stops where the last full page begins.
    h.Grid->ModifyScrollBar(SB_VERT, SB_THUMBPOSITION, 127, true);
    EXPECT_EQ(h.Grid->TopRow(), h.Grid->RowCount() - h.Grid->QueryVisibleRowCount());
    // Asked while the grid is scrolled to its end, when an offset by the top row would show up as
    // a wrong row.
    const TGridCoord hit = h.Grid->MouseCoord(20, h.Grid->GetRowHeights(-1) / 2);
    EXPECT_EQ(hit.Y, -1) << "the caption row is never a data row";
}

TEST(InputGrid, PaintsDataLinesAndCellsByKind)
{
    TGridHost h(3);
    h.AddColumn(gctFixText);
    h.AddColumn(gctColorBox);
    h.Rows[0].Colour = 0xFFFF0000;
    // An alpha of 0x80 makes this colour half transparent, the case that brings out the
    // checkerboard.
    h.Rows[1].Colour = 0x80FF0000;
    h.Rows[2].Colour = 0xFFFF0000;
    // Row 2 is held back from painting although its record is opaque red, so any red there would
    // betray it.
    h.Grid->OnShowRow = [](TObject*, int32_t Row, void*, bool& CanShow) { CanShow = Row != 2; };
    h.Start();
    const auto paint = [&] {
        QImage image(h.Grid->size(), QImage::Format_ARGB32);
        h.Grid->render(&image);
        return image;
    };
    const TRect first = h.Grid->CellRect(0, 0);
    // Right is the first pixel past the cell, which is where the grid line runs.
    const QPoint line(first.Right, (first.Top + first.Bottom) / 2);
    EXPECT_EQ(paint().pixel(line) & 0xFFFFFF, 0xC0C0C0u);
    // The grid now has the colour its lines had, so they must change to stay visible.
    h.Grid->SetColor(0xC0C0C0);
    EXPECT_EQ(paint().pixel(line) & 0xFFFFFF, 0x808080u) << "on a silver grid the lines are grey";

    const QImage image = paint();
    const TRect opaque = h.Grid->CellRect(1, 0), half = h.Grid->CellRect(1, 1);
    EXPECT_EQ(image.pixel(opaque.Left + 5, opaque.Top + 5) & 0xFFFFFF, 0xFF0000u);
    // Both points lie on one pixel row, four apart, and fall on squares of different shade.
    const QRgb a = image.pixel(half.Left + 2, half.Top + 2), b = image.pixel(half.Left + 6, half.Top + 2);
    EXPECT_NE(a, b) << "a colour that is not opaque shows a checkerboard";
    const TRect hidden = h.Grid->CellRect(1, 2);
    // The expected value is the grid colour set above, not the record's red.
    EXPECT_EQ(image.pixel(hidden.Left + 5, hidden.Top + 5) & 0xFFFFFF, 0xC0C0C0u) << "a row not shown stays empty";
}

TEST(InputGrid, NoAutoEditOpensTheEditorOnlyWithF2)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.Grid->ApplyOptions(h.Grid->Options() | igoNoAutoEdit);
    int states = 0;
    // Wired before Start, so the final count of 2 also shows that neither starting nor the typed
    // letter changed the state: one for opening, one for closing.
    h.Grid->OnStateChanged = [&](TObject*) { ++states; };
    h.Start();
    h.Type("a");
    EXPECT_FALSE(h.Grid->EditorVisible()) << "typing opens nothing";
    h.Key(Qt::Key_F2);
    EXPECT_TRUE(h.Grid->EditorVisible());
    h.Key(Qt::Key_F2);
    EXPECT_FALSE(h.Grid->EditorVisible());
    EXPECT_EQ(states, 2);
}

TEST(InputGrid, RowExitRefusalKeepsTheCursorAndRowHeaderClickSelectsColumnZero)
{
    TGridHost h;
    h.AddColumn(gctEditText);
    h.AddColumn(gctEditText);
    h.Grid->ApplyOptions(h.Grid->Options() | igoRowHeader | igoRowNumbers);
    h.Start();
    bool canExit = false;
    // Reads canExit by reference, so the test can lift the veto later without a new handler.
    h.Grid->OnRowExit = [&](TObject*, int32_t, void*, bool& CanExit) { CanExit = canExit; };
    h.Key(Qt::Key_Down);
    EXPECT_EQ(h.Grid->Row(), 0);
    // The veto has to hold for the mouse as well as for the arrow key.
    h.ClickCell(1, 2);
    EXPECT_EQ(h.Grid->Row(), 0);
    canExit = true;
    h.ClickCell(1, 2);
    EXPECT_EQ(h.Grid->Row(), 2);
    // Column -1 is the row header. The click there takes the cursor from column 1 to column 0 and
    // opens no editor.
    const TRect header = h.Grid->CellRect(-1, 1);
    MouseClick(h.Grid, QPoint((header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2));
    EXPECT_EQ(h.Grid->Row(), 1);
    EXPECT_EQ(h.Grid->Col(), 0);
    EXPECT_FALSE(h.Grid->EditorVisible());
}

TEST(InputGrid, InvalidDateKeepsTheEditorUntilEscape)
{
    TGridHost h;
    h.AddColumn(gctEditDate, 120);
    h.AddColumn(gctEditText);
    h.Rows[0].Date = EncodeDate(2026, 1, 15);
    int reported = 0;
    h.Grid->OnDateTimeEditError = [&](TObject*, int32_t, int32_t, void*, const QString&, bool&) { ++reported; };
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    h.Grid->ApplyEditorActive(true);
    h.Grid->EditControl()->Widget()->setFocus();
    h.Key(Qt::Key_Home);
    // Complete, but no real day, so the error shows only when the cell is left.
    h.Type("31022026");
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Grid->Col(), 0) << "the 31st of February cannot be left";
    EXPECT_EQ(reported, 1);
    // Escape throws the typed text away; after that Tab can leave, and the old date stands without
    // a set event.
    h.Key(Qt::Key_Escape);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Grid->Col(), 1);
    EXPECT_EQ(h.Rows[0].Date, EncodeDate(2026, 1, 15));
    EXPECT_EQ(h.Sets["Date"], 0);
}

TEST(InputGrid, AutoSortResortsAfterACommitAndTheCursorFollows)
{
    TGridHost h;
    h.AddColumn(gctEditValue);
    h.AddColumn(gctEditText);
    for (int i = 0; i < 3; ++i)
        h.Rows[size_t(i)].Value = (i + 1) * 10;
    // The rows' items are their record numbers (index + 1); sorting orders them by value.
    const auto rec = [&](void* Item) -> TGridRecord& { return h.Rows[size_t(reinterpret_cast<intptr_t>(Item) - 1)]; };
    // The item and not the row number now leads to the record. The host's own handlers look up by
    // row, which would go wrong as soon as sorting moves the items, so they are replaced before
    // Start.
    h.Grid->OnCreateItem = [](TObject*, int32_t Row, void*& Item) {
        Item = reinterpret_cast<void*>(intptr_t(Row + 1));
    };
    h.Grid->OnGetValue = [&](TObject*, int32_t, int32_t, void* Item, int32_t& V, bool& OK) {
        V = rec(Item).Value;
        OK = true;
    };
    // Writes straight to the record and skips Store, so these commits do not show in Sets.
    h.Grid->OnSetValue = [&](TObject*, int32_t, int32_t, void* Item, const int32_t& V, bool&) { rec(Item).Value = V; };
    // Orders the items by the value of their records; Done reports that the handler has sorted
    // them itself.
    h.Grid->OnSort = [&](TObject*, TList* Data, int32_t&, bool& Done) {
        Data->Sort([&](void* A, void* B) { return rec(A).Value - rec(B).Value; });
        Done = true;
    };
    h.Grid->AutoSort = true;
    h.Grid->ApplyOptions(h.Grid->Options() | igoTabs);
    h.Start();
    // Row 0 goes from 10 to 25. Sorted again the values are 20, 25, 30, so item 1 ends up in row
    // 1.
    h.Type("25");
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.Grid->Row(), 1) << "the edited item moved between 20 and 30, and the cursor with it";
    EXPECT_EQ(h.Grid->QueryCurrentItem(), reinterpret_cast<void*>(intptr_t(1)));
    EXPECT_EQ(h.Grid->GetCellText(0, 2), "30");
}
