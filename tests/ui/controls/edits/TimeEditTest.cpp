// The time edit: blanks for no time, partly typed times, invalid times and the seconds switch.
#include "ui/controls/edits/TimeEdit.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {

using TimeForm = TEditForm<TCustomTimeEdit>;

} // namespace

TEST(TimeEdit, NoTimeShowsBlanks)
{
    TimeForm F;
    EXPECT_EQ(F.Edit->size(), QSize(65, 21));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("  :  "));
    EXPECT_EQ(F.Edit->Value(), -1.0);
    F.Enter();
    EXPECT_EQ(F.Edit->EditMask(), QStringLiteral("!00:00; ;_"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("__:__"));
    F.Leave();
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("  :  "));
    EXPECT_EQ(F.Edit->Value(), -1.0);
    F.Edit->SetNoTime(ntClear);
    EXPECT_EQ(F.Edit->EditText(), QString());
}

TEST(TimeEdit, PartlyTypedTimeReadsBlanksAsZeros)
{
    TimeForm F;
    F.Enter();
    TypeText(F.Edit, QStringLiteral("1:3"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("1_:3_"));
    F.Leave();
    EXPECT_TRUE(F.Errors.isEmpty());
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("10:30"));
    EXPECT_DOUBLE_EQ(F.Edit->Value(), EncodeTime(10, 30, 0, 0));
    // Enter inside the edit takes the value but keeps the mask for what is typed next.
    F.Enter();
    TypeText(F.Edit, QStringLiteral("2"));
    SendKey(F.Edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(F.Edit->IsMasked());
    EXPECT_DOUBLE_EQ(F.Edit->Value(), EncodeTime(20, 30, 0, 0));
    TypeText(F.Edit, QStringLiteral("abc"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("20:30"));
    F.Leave();
    EXPECT_TRUE(F.Errors.isEmpty());
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("20:30"));
}

TEST(TimeEdit, InvalidAndClearedTimes)
{
    TimeForm F;
    F.Enter();
    TypeText(F.Edit, QStringLiteral("2561"));
    F.Leave();
    EXPECT_EQ(F.Errors.size(), 1);
    EXPECT_TRUE(F.Edit->hasFocus());
    // Clearing every position gives no time.
    F.Edit->SelectAll();
    SendKey(F.Edit, Qt::Key_Delete);
    F.Leave();
    EXPECT_EQ(F.Errors.size(), 1);
    EXPECT_TRUE(F.Next->hasFocus());
    EXPECT_EQ(F.Edit->Value(), -1.0);
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("  :  "));
}

TEST(TimeEdit, SecondsAndDefault)
{
    TimeForm F;
    F.Edit->SetShowSeconds(true);
    F.Edit->SetDefaultTime(EncodeTime(8, 0, 0, 0));
    F.Enter();
    EXPECT_EQ(F.Edit->EditMask(), QStringLiteral("!00:00:00; ;_"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("08:00:00"));
    // The default shown on entry becomes the value only when typed over.
    TypeText(F.Edit, QStringLiteral("0915"));
    F.Leave();
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("09:15:00"));
    F.Edit->SetValue(EncodeTime(23, 59, 58, 0));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("23:59:58"));
}
