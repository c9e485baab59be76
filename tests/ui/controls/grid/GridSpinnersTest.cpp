/*
 * Checks the two spinner editors, one for numbers and one for a list of texts. TEditForm supplies
 * the shown form with the editor and a second control, Next, to move the focus to. The number
 * tests follow a typed value as the focus leaves, with and without AutoRange; the list test steps
 * by key, index and text.
 */
#include "ui/controls/grid/GridSpinners.h"

#include "../edits/EditTestSupport.h"

#include <gtest/gtest.h>

TEST(GridSpinners, NumUpDownChecksItsRangeOnLeaving)
{
    TEditForm<TNumUpDown> form;
    TNumUpDown* ud = form.Edit;
    ud->ApplyMin(1);
    ud->ApplyMax(100);
    ud->SetValue(5);
    ud->Edit()->setFocus(Qt::OtherFocusReason);
    ud->Edit()->selectAll();
    TypeText(ud->Edit(), "150");
    form.Next->setFocus(Qt::TabFocusReason);
    // Lets pending focus changes happen before the checks; the same goes for the second attempt
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(ud->Value(), 150);
    EXPECT_TRUE(ud->Edit()->hasFocus()) << "without AutoRange the focus stays";

    // The 150 is still in the field, so leaving again clamps it to 100.
    ud->SetAutoRange(true);
    form.Next->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(ud->Value(), 100);
    EXPECT_TRUE(form.Next->hasFocus());

    ud->SetValue(7);
    ud->Edit()->setFocus(Qt::OtherFocusReason);
    ud->Edit()->selectAll();
    TypeText(ud->Edit(), "42");
    SendKey(ud->Edit(), Qt::Key_Escape);
    EXPECT_EQ(ud->Value(), 7) << "Escape goes back to the last value set";

    ud->ApplyText(" 12 ");
    EXPECT_EQ(ud->Value(), 12);
    ud->ApplyText("zwölf");
    EXPECT_TRUE(ud->Text().isEmpty());
}

TEST(GridSpinners, ListUpDownStepsThroughItsEntries)
{
    TEditForm<TListUpDown> form;
    TListUpDown* lu = form.Edit;
    TStringList items;
    items.Add("eins");
    items.Add("zwei");
    items.Add("drei");
    lu->ApplyItems(&items);
    EXPECT_EQ(lu->ItemIndex(), 0);
    // With three entries, index 0 sits at position 2.
    EXPECT_EQ(lu->UpDown()->Position(), 2) << "vertical: the position runs opposite to the index";
    lu->setFocus(Qt::OtherFocusReason);
    SendKey(lu, Qt::Key_Up);
    EXPECT_EQ(lu->ItemIndex(), 0) << "without Wrap the first entry stays";
    SendKey(lu, Qt::Key_PageDown);
    EXPECT_EQ(lu->ItemIndex(), 2);
    SendKey(lu, Qt::Key_Up);
    EXPECT_EQ(lu->QueryText(), "zwei");

    // Indexes out of range go to the nearest end: 7 becomes 2, -3 becomes 0.
    lu->ApplyItemIndex(7);
    EXPECT_EQ(lu->ItemIndex(), 2);
    lu->ApplyItemIndex(-3);
    EXPECT_EQ(lu->ItemIndex(), 0);
    lu->ApplyText("nichts");
    EXPECT_EQ(lu->ItemIndex(), 0) << "an unmatched text leaves the selection";

    // A null list counts as an empty one: no index, no text, value 0.
    lu->ApplyItems(nullptr);
    EXPECT_EQ(lu->ItemIndex(), -1);
    EXPECT_TRUE(lu->QueryText().isEmpty());
    EXPECT_EQ(lu->QueryValue(), 0);
}
