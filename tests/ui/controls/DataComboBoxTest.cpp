/*
 * Checks how combo and list boxes, whose items pair a text with an integer or an object's address,
 * settle their selection when asked by data, by text, by handler or by mouse. Each test builds its
 * own boxes, so none depends on another having run. Within a test the steps do build on each
 * other: a lookup that fails is judged against the selection and the NoData value left by the
 * steps before it. The mouse and drawing tests show the list first and work on its viewport, the
 * area in which item rectangles are measured.
 */
#include "ui/controls/DataComboBox.h"

#include "MouseSupport.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Basics.h"
#include "platform/rtl/Exceptions.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(DataComboBox, SelectsByDataWithTheNoDataFallback)
{
    TDataComboBox box;
    box.AddData("keine", -1);
    box.AddData("a", 10);
    box.AddData("b", 20);
    box.SetData(20);
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(box.Value(), 20);

    // Unknown data clears the selection of 20 instead of keeping it, unlike SetValue with a
    // handler, which leaves the selection alone when nothing matches.
    box.SetData(99);
    EXPECT_EQ(box.ItemIndex(), -1) << "without NoData nothing is selected";
    EXPECT_EQ(box.Data(), 0);
    EXPECT_EQ(box.Value(), 0);
    // NoData is also a lookup key: 99 is not found, so the box looks for -1 and lands on "keine"
    // at index 0.
    box.SetNoData(-1);
    box.SetData(99);
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(box.Data(), -1) << "-1 is data like any other";
    EXPECT_EQ(box.Value(), -1);
    box.SetItemIndex(-1);
    EXPECT_EQ(box.Data(), -1) << "no selection reads NoData";

    // Index 3 is the first one past the three items. The three accessors answer it differently:
    // Objects throws, GetValues returns NoData and Get returns an empty text.
    EXPECT_THROW(box.Items()->Objects(3), EStringListError);
    EXPECT_EQ(box.GetValues(3), -1);
    EXPECT_EQ(box.Items()->Get(7), QString());
    box.SetValues(7, 5); // ignored
    box.SetValues(1, 11);
    EXPECT_EQ(box.GetValues(1), 11);
}

TEST(DataComboBox, SelectsByValueThroughTheHandlers)
{
    TDataComboBox box;
    box.AddData("leer", 0);
    box.AddData("a", 10);
    box.AddData("b", 20);
    int asked = 0;
    box.OnGetValue = [&](TObject*, intptr_t Data) {
        ++asked;
        return int32_t(Data + 1);
    };
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(asked, 0) << "no selection and no NoData: the handler is not asked";

    std::vector<intptr_t> seen;
    box.OnSetValue = [&](TObject*, intptr_t Data, int32_t Value) {
        seen.push_back(Data);
        return Data * 2 == Value;
    };
    // The handler is the matching rule here: 10 * 2 is not 40, 20 * 2 is, so the search ends at
    // index 2.
    box.SetValue(40);
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(seen, std::vector<intptr_t>({10, 20})) << "items without data are skipped";
    box.SetValue(7);
    EXPECT_EQ(box.ItemIndex(), 2) << "no match keeps the selection";
    // Item "b" is still selected, so the read handler turns its data 20 into 21.
    EXPECT_EQ(box.Value(), 21);

    // The argument is the item's data, not its index; with three items an index of 20 could not
    // remove anything.
    box.DeleteItem(20);
    EXPECT_EQ(box.count(), 2);
    box.DeleteItem(99);
    EXPECT_EQ(box.count(), 2);
}

TEST(DataComboBox, TextAndItems)
{
    TMyComboBox edit;
    edit.Items()->Add("Eins");
    edit.Items()->Add("Zwei");
    // Matching ignores case, so "zwei" selects the item "Zwei".
    edit.SetText("zwei");
    EXPECT_EQ(edit.ItemIndex(), 1);
    edit.SetText("Drei");
    EXPECT_EQ(edit.ItemIndex(), -1);
    EXPECT_EQ(edit.Text(), "Drei") << "the editable box shows a text no item has";

    TDataComboBox fixed;
    fixed.Items()->Add("Eins");
    fixed.Items()->Add("Zwei");
    fixed.SetItemIndex(1);
    fixed.Items()->Put(1, "Zwo");
    EXPECT_EQ(fixed.ItemIndex(), 1) << "a new text keeps the selection";
    fixed.SetText("Drei");
    EXPECT_EQ(fixed.ItemIndex(), -1);
    EXPECT_TRUE(fixed.Text().isEmpty());

    fixed.SetItemHeight(18);
    // The setter takes an unscaled height and the getter returns the scaled one, so writing back a
    // value just read would scale it twice wherever the factor is not 1.
    EXPECT_EQ(fixed.ItemHeight(), ScaleToDpi(18));
}

TEST(MyListBox, MatchIndexPrefersPrefixes)
{
    TMyListBox list;
    list.AddData("Xab", 1);
    list.AddData("Abc", 2);
    // "ab" occurs inside "Xab" at index 0, but "Abc" at index 1 starts with it and wins despite
    // coming later. The next list has no such prefix, so there the inner match counts.
    EXPECT_EQ(list.MatchIndex("ab"), 1);
    EXPECT_EQ(list.MatchIndex(""), 0);
    TMyListBox two;
    two.AddData("Xab", 1);
    two.AddData("Y", 2);
    EXPECT_EQ(two.MatchIndex("ab"), 0);
    TMyListBox one;
    one.AddData("Y", 2);
    EXPECT_EQ(one.MatchIndex("ab"), -1);
}

TEST(MyListBox, AutoSelectTakesALeadingRun)
{
    TMyListBox list;
    list.resize(120, 200);
    list.SetItemHeight(18);
    for (int i = 0; i < 6; ++i)
        list.AddData(QString("Feld %1").arg(i), i + 1);
    list.ApplyAutoSelect(true);
    EXPECT_TRUE(list.MultiSelect());
    int autoSelects = 0;
    list.OnAutoSelect = [&](TObject*) { ++autoSelects; };
    list.show();
    const QRect fourth = list.visualItemRect(list.item(3));
    MouseMove(list.viewport(), fourth.center(), Qt::NoButton);
    // A second move within the same row must not notify again, hence the single count for two
    // moves.
    MouseMove(list.viewport(), fourth.center() + QPoint(3, 1), Qt::NoButton);
    EXPECT_EQ(autoSelects, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.Selected(i), i <= 3) << i;
    // Four rows are selected, yet ItemIndex reports none, so code using auto-select has to ask
    // Selected row by row.
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(MyListBox, RightClickSelectsAloneAndNotifiesBeforeMouseDown)
{
    TMyListBox list;
    list.resize(120, 200);
    for (int i = 0; i < 4; ++i)
        list.AddData(QString("Feld %1").arg(i), i + 1);
    list.SetMultiSelect(true);
    list.SetSelected(0, true);
    list.SetSelected(1, true);
    list.SetRightClickSelect(true);
    QStringList log;
    list.OnSelected = [&](TObject*) { log << "selected"; };
    list.OnClick = [&](TObject*) { log << "click"; };
    list.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log << "down"; };
    list.show();
    // The press on row 2 drops the earlier selection of rows 0 and 1, and the log shows that a
    // mouse-down handler already finds the new selection in place.
    MousePress(list.viewport(), list.visualItemRect(list.item(2)).center(), Qt::RightButton);
    EXPECT_EQ(log, QStringList({"selected", "click", "down"}));
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));

    // Data is the row number plus one, so the fallback value 4 belongs to row 3.
    list.SetNoData(4);
    list.SelectByData(77);
    EXPECT_EQ(list.ItemIndex(), 3);
    list.ApplyText("feld 1");
    EXPECT_EQ(list.QueryText(), "Feld 1");
    list.ApplyText("");
    EXPECT_EQ(list.ItemIndex(), -1);
}

namespace {
struct TNamed : TObject {
    explicit TNamed(QString AName) : Name(std::move(AName)) {}
    QString Name;
};
} // namespace

TEST(DataComboBox, RefillKeepsTheSelectionByIdentity)
{
    // The callback casts without checking, so only TNamed objects may be added to this pool.
    TObjPool pool([](TObject* Obj) { return static_cast<TNamed*>(Obj)->Name; }, true);
    auto* a = new TNamed("Erster");
    auto* b = new TNamed("Zweiter");
    TNamed none("(keiner)");
    pool.Add(a);
    pool.Add(b);
    TDataComboBox box;
    box.SetNoData(reinterpret_cast<intptr_t>(&none));
    // The extra entry comes first and shifts the pool by one: "(keiner)" is 0, a is 1 and b is 2.
    box.FillStrings(pool, b, &none);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "(keiner)");
    EXPECT_EQ(box.ItemIndex(), 2);

    box.FillStrings(pool, nullptr, &none);
    EXPECT_EQ(box.ItemIndex(), 2) << "nil keeps the current item";
    // Remove counts pool positions, so 1 is b, which the box lists at 2. Until the refill the box
    // still holds the deleted object's address, which may be compared but not followed.
    delete pool.Remove(1);
    box.FillStrings(pool, nullptr, &none);
    EXPECT_EQ(box.ItemIndex(), 0) << "a vanished selection falls back to the NoData item";
}

TEST(DataComboBox, KeyPressedHoldsWhileATypedCharacterIsHandled)
{
    TMyComboBox box;
    box.Items()->Add("Alpha");
    box.Items()->Add("Beta");
    std::vector<bool> seen;
    // The flag is sampled inside the handler because it is already down again once sendEvent
    // returns.
    box.OnKeyPress = [&](TObject*, QChar&) { seen.push_back(box.KeyPressed()); };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(&box, &key);
    EXPECT_EQ(seen, std::vector<bool>({true}));
    EXPECT_FALSE(box.KeyPressed());
}

TEST(MyListBox, DividerIsADoubleGreyLineBetweenTwoItems)
{
    auto grey = [](const QImage& Image, int Y) { return Image.pixelColor(40, Y) == QColor(128, 128, 128); };
    // With five items, 2 has a neighbour below it while 4 is the last index.
    for (const int divider : {2, 4}) {
        TMyListBox list;
        list.resize(120, 150);
        list.SetItemHeight(18);
        for (int i = 0; i < 5; ++i)
            list.AddData(QString("Feld %1").arg(i), i + 1);
        list.ApplyDividerIndex(divider);
        list.show();
        QImage image(list.viewport()->size(), QImage::Format_ARGB32);
        // A white ground ensures that any grey found was painted by the list.
        image.fill(Qt::white);
        list.viewport()->render(&image);
        const QRect item = list.visualItemRect(list.item(divider));
        if (divider == 2) {
            EXPECT_TRUE(grey(image, item.bottom())) << "last row of the divider item";
            // QRect::bottom() is the item's own last row. If item 2 covered rows 36 to 53, grey
            // would be at 53 and 55, with 54 left clear between them.
            EXPECT_TRUE(grey(image, item.bottom() + 2)) << "second row of the next item";
            EXPECT_FALSE(grey(image, item.bottom() + 1));
        } else {
            EXPECT_FALSE(grey(image, item.bottom())) << "no line after the last item";
        }
    }
}
