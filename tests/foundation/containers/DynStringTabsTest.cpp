/*
 * Checks a text hash and a string table whose rows hash their cells with it. Expected row hashes
 * are computed from literals through TextHash, so a change in cell text, separators or encoding
 * shows up as a different number. The table and each row keep a column count of their own, so the
 * tests change columns through the table and read the result back from single rows. Error cases
 * run through ListErrorOf, which turns a raised list error into its message.
 */
#include "foundation/containers/DynStringTabs.h"
#include "foundation/containers/HashLittle.h"

#include "foundation/containers/ContainerTestTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace {

// A row's text is each cell followed by \r\n, the last cell included. The cast matches the signed
// HashID and keeps the bit pattern.
int32_t TextHash(const char16_t* Text) { return static_cast<int32_t>(HashLittleText(QString::fromUtf16(Text))); }

} // namespace

TEST(HashLittle, PublishedReferenceValues)
{
    // strlen leaves the terminating zero out of the hashed bytes.
    const char* text = "Four score and seven years ago";
    EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(HashLittle(text, std::strlen(text), 0), 0x17770551u);
    EXPECT_EQ(HashLittle(text, std::strlen(text), 1), 0xcd628161u);
}

TEST(HashLittle, TextIsHashedAsUtf16LittleEndianBytes)
{
    // Each UTF-16 unit is stored low byte first, so U+20AC becomes AC 20. Three characters give
    // six bytes, and the length passed on is in bytes.
    const unsigned char bytes[] = {'A', 0, 0xC4, 0, 0xAC, 0x20}; // "AÄ€"
    EXPECT_EQ(HashLittleText(QString::fromUtf16(u"AÄ€")), HashLittle(bytes, sizeof bytes, 0));
    EXPECT_EQ(HashLittleText(QString()), 0xdeadbeefu);
}

TEST(DynStringTabs, RowHashFollowsTheCells)
{
    TDynStringTabs tabs;
    tabs.SetColCount(3);
    TDynStringRow* row = tabs.RowAppend();
    EXPECT_TRUE(row->Selected());
    EXPECT_EQ(row->ColCount(), 3);
    // Empty cells still add their line break, so the hash depends on the column count.
    EXPECT_EQ(row->HashID(), TextHash(u"\r\n\r\n\r\n"));

    // Shrinking the table cuts the third cell of the existing row, which leaves two line breaks in
    // the hashed text.
    tabs.SetColCount(2);
    tabs.SetValue(0, 0, QStringLiteral("A"));
    tabs.SetValue(1, 0, QStringLiteral("B"));
    EXPECT_EQ(row->HashID(), TextHash(u"A\r\nB\r\n"));
    EXPECT_EQ(tabs.Value(1, 0), "B");

    // A column outside the row is ignored on writing and reads as an empty string, while a bad row
    // index raises an error.
    const int32_t before = row->HashID();
    tabs.SetValue(7, 0, QStringLiteral("X"));
    tabs.SetValue(-1, 0, QStringLiteral("X"));
    EXPECT_EQ(tabs.GetValue(7, 0), QString());
    EXPECT_EQ(row->HashID(), before);

    row->InsertCol(1);
    EXPECT_EQ(row->HashID(), TextHash(u"A\r\n\r\nB\r\n"));
    // Later cells move down after each deletion, so index 0 is valid three times.
    row->DeleteCol(0);
    row->DeleteCol(0);
    row->DeleteCol(0);
    EXPECT_EQ(row->HashID(), static_cast<int32_t>(0xdeadbeefu)); // all cells gone: the empty text

    // A row that never had a cell reports 0, not the hash of the empty text that an emptied row
    // gives.
    TDynStringRow fresh(0);
    EXPECT_EQ(fresh.HashID(), 0);
    fresh.AppendCol();
    EXPECT_EQ(fresh.HashID(), TextHash(u"\r\n"));
}

TEST(DynStringTabs, ColumnOperationsChangeEveryRow)
{
    TDynStringTabs tabs;
    tabs.SetColCount(3);
    for (int r = 0; r < 2; ++r) {
        tabs.RowAppend();
        for (int c = 0; c < 3; ++c)
            tabs.SetValue(c, r, QStringLiteral("%1%2").arg(QChar('a' + c)).arg(r));
    }
    tabs.ResizeColumns(1);
    EXPECT_EQ(tabs.Rows(1)->ColCount(), 1);
    EXPECT_EQ(tabs.Value(0, 1), "a1");
    // Growing again does not bring the cut cells back; b and c return empty.
    tabs.ResizeColumns(3);
    EXPECT_EQ(tabs.Value(1, 1), QString());
    EXPECT_EQ(tabs.Rows(0)->HashID(), TextHash(u"a0\r\n\r\n\r\n"));

    // The inserted column pushes a0 from index 0 to 1, so ColDelete(1) then removes the a column.
    tabs.ColInsert(0);
    tabs.ColAppend();
    EXPECT_EQ(tabs.ColCount(), 5);
    EXPECT_EQ(tabs.Value(1, 0), "a0");
    tabs.ColDelete(1);
    EXPECT_EQ(tabs.ColCount(), 4);
    EXPECT_EQ(tabs.Rows(1)->ColCount(), 4);
    EXPECT_EQ(tabs.Value(0, 1), QString());

    tabs.RowInsert(0);
    EXPECT_EQ(tabs.RowCount(), 3);
    EXPECT_EQ(tabs.Rows(0)->ColCount(), 4);
    // Clear drops the rows but keeps the four columns, which the next row takes over.
    tabs.Clear();
    EXPECT_EQ(tabs.RowCount(), 0);
    EXPECT_EQ(tabs.RowAppend()->ColCount(), 4);
}

// Without rows there was no row to check the index against, and the column count went to -1.
TEST(DynStringTabs, ColumnIndicesOnATableWithoutRowsAreCheckedAgainstTheColumnCount)
{
    TDynStringTabs tabs;
    for (const auto& [name, action, index] : std::vector<std::tuple<const char*, std::function<void()>, int>>{
             {"ColDelete", [&] { tabs.ColDelete(0); }, 0},
             {"ColDelete", [&] { tabs.ColDelete(-1); }, -1},
             {"ColInsert", [&] { tabs.ColInsert(1); }, 1},
             {"ColInsert", [&] { tabs.ColInsert(-1); }, -1},
         }) {
        EXPECT_EQ(ListErrorOf(action), QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index))
            << name << " " << index;
        EXPECT_EQ(tabs.ColCount(), 0) << name << " " << index;
    }
    // An insert index equal to the count appends, so 0 and then 1 are valid here.
    tabs.ColInsert(0);
    tabs.ColInsert(1);
    EXPECT_EQ(tabs.ColCount(), 2);
    EXPECT_EQ(ListErrorOf([&] { tabs.ColDelete(2); }),
              QStringLiteral("Listenindex außerhalb des gültigen Bereichs (2)"));
    tabs.ColDelete(1);
    EXPECT_EQ(tabs.ColCount(), 1);
    tabs.RowAppend();
    EXPECT_EQ(tabs.Rows(0)->ColCount(), 1);
}

TEST(DynStringTabs, BadIndicesChangeNothing)
{
    TDynStringTabs tabs;
    tabs.SetColCount(2);
    tabs.RowAppend();
    tabs.RowAppend();
    tabs.SetValue(1, 1, QStringLiteral("x"));
    tabs.Rows(1)->SetColCount(1); // a row cut by hand: a column index fits the first row only
    struct Case {
        const char* Name;
        std::function<void()> Action;
        QString Message;
    };
    // ColDelete(1) and ColInsert(2) fit the table and row 0 but not row 1, which has one cell. The
    // rows must be checked before the first one is changed, or row 0 would end up with a different
    // width.
    const std::vector<Case> cases = {
        {"RowInsert", [&] { tabs.RowInsert(5); }, "Der Index 5 liegt außerhalb der Grenzen"},
        {"RowDelete", [&] { tabs.RowDelete(2); }, "Der Index 2 liegt außerhalb der Grenzen"},
        {"GetRow", [&] { tabs.GetRow(2); }, "Listenindex außerhalb des gültigen Bereichs (2)"},
        {"GetValue", [&] { tabs.GetValue(0, -1); }, "Listenindex außerhalb des gültigen Bereichs (-1)"},
        {"SetValue", [&] { tabs.SetValue(0, 3, QString()); }, "Listenindex außerhalb des gültigen Bereichs (3)"},
        {"ColDelete", [&] { tabs.ColDelete(1); }, "Listenindex außerhalb des gültigen Bereichs (1)"},
        {"ColInsert", [&] { tabs.ColInsert(2); }, "Listenindex außerhalb des gültigen Bereichs (2)"},
        {"negative ColCount", [&] { tabs.ResizeColumns(-1); }, "Listenindex außerhalb des gültigen Bereichs (-1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListErrorOf(c.Action), c.Message) << c.Name;
        EXPECT_EQ(tabs.RowCount(), 2) << c.Name;
        EXPECT_EQ(tabs.ColCount(), 2) << c.Name;
        EXPECT_EQ(tabs.Rows(0)->ColCount(), 2) << c.Name;
        EXPECT_EQ(tabs.Rows(1)->ColCount(), 1) << c.Name;
    }
    EXPECT_THROW(tabs.Rows(0)->DeleteCol(2), EStringListError);
}
