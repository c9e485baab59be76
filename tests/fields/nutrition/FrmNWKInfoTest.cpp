/*
 * Checks that the nutrition form's two amount columns keep different headings when a portion
 * weighs 100 g, where the data's own heading texts for both would be the same.
 */
#include "fields/nutrition/NWKInfos.h"
#include "fields/nutrition/ui/FrmNWKInfo.h"

#include <QTableWidget>

#include <gtest/gtest.h>

TEST(FrmNWKInfo, TheAmountColumnsStayApartWhenAPortionWeighsAHundredGrams)
{
    ASSERT_EQ(NWKInfos().GetHeaderPortion().trimmed(), NWKInfos().GetHeader100()) << "a new document's portion";
    TFrmNWKInfo frm;
    frm.LoadInfos();
    const QString je100 = frm.SGAngaben->horizontalHeaderItem(1)->text();
    const QString portion = frm.SGAngaben->horizontalHeaderItem(2)->text();
    EXPECT_EQ(je100, QStringLiteral("pro 100 g"));
    EXPECT_EQ(portion, QStringLiteral("Portion (100 g)"));
}
