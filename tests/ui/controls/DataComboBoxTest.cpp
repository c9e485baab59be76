#include "ui/controls/DataComboBox.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(DataComboBox, SelectsByDatumWithTheNoDataFallback)
{
    TDataComboBox box;
    box.AddData("keine", -1);
    box.AddData("a", 10);
    box.AddData("b", 20);
    box.SelectByData(20);
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(box.SelectedValue(), 20);

    // Without a matching entry the selection goes, unless a no-data entry is there to take it.
    box.SelectByData(99);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.SelectedValue(), -1);
    box.SetNoData(-1);
    box.SelectByData(99);
    EXPECT_EQ(box.ItemIndex(), 0);

    box.OnSetValue = [](TObject*, intptr_t Data, int32_t Value) { return Data * 2 == Value; };
    box.SelectByValue(20);
    EXPECT_EQ(box.ItemIndex(), 1);
    box.SelectByValue(7);
    EXPECT_EQ(box.ItemIndex(), 1);
    box.OnGetValue = [](TObject*, intptr_t Data) { return int32_t(Data + 1); };
    EXPECT_EQ(box.SelectedValue(), 11);

    EXPECT_THROW(box.Items()->Objects(3), EStringListError);
}
