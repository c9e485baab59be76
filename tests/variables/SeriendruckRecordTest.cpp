/*
 * Pins the stored form of the mail merge settings byte by byte. Written serialises the settings,
 * Stream builds the expected or older bytes item by item, and ReadBack feeds bytes into the same
 * settings object. The order of the writer calls therefore is the record format: an item moved,
 * added or dropped in one of them stands for a different file. Round trips, a hand-written current
 * record, an older sub-version and a damaged record are covered.
 */
#include "VariablesTestSupport.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <QTemporaryDir>

namespace {

QByteArray Written(TSeriendruckInfo& Sd)
{
    TMemoryStream ms;
    {
        // The writer buffers up to 1024 bytes, so it lives in an inner block and is destroyed
        // before the stream's bytes are taken.
        TWriter w(&ms, 1024);
        Sd.Write(&w);
    }
    return ms.ToBytes();
}

// Without a sub-version the bytes are read as the current layout; older records have to name
// theirs, since the bytes do not carry it.
void ReadBack(TSeriendruckInfo& Sd, const QByteArray& Bytes, int32_t SubVersion = SDLayoutSubVersion)
{
    TBytesStream in(Bytes);
    TReader r(&in, 1024);
    Sd.Read(&r, SubVersion);
}

QByteArray Stream(const std::function<void(TWriter&)>& Write)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        Write(w);
    }
    return ms.ToBytes();
}

// Writes the tail of a record: recipient and sender, a font block for each of them, and three
// closing values.
void WriteEnvelope(TWriter& W)
{
    W.WriteString("Empf");
    W.WriteString("Abs");
    for (int i = 0; i < 2; ++i) {
        W.WriteString("Arial");
        W.WriteInteger(12);
        W.WriteInteger(0);
        W.WriteBoolean(false);
        W.WriteBoolean(false);
    }
    W.WriteInteger(1);
    W.WriteInteger(-1);
    W.WriteBoolean(true);
}

} // namespace

using SeriendruckRecordTest = VariablesTest;

TEST_F(SeriendruckRecordTest, NoSourceIsOneInteger)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    EXPECT_EQ(Written(sd), Stream([](TWriter& w) { w.WriteInteger(0); }));
    // A field is created first, so that reading the lone 0 has something to clear.
    sd.CreateNewFields({"A"});
    ReadBack(sd, Stream([](TWriter& w) { w.WriteInteger(0); }));
    EXPECT_EQ(sd.FileType(), sdft_None);
    EXPECT_EQ(sd.FieldCount(), 0);
}

TEST_F(SeriendruckRecordTest, SettingsRoundTripByteExact)
{
    QTemporaryDir dir;
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"Name", "Ort", "PLZ", "Zahl"});
    sd.SetFileType(sdft_Text);
    sd.SetFileName(dir.filePath("x.csv"));
    sd.SetSeparator(QLatin1Char('\t'));
    sd.SetDelimiter(QChar());
    sd.GetFieldInfo(1)->SetTextteil("{A}");
    sd.GetFieldInfo(2)->SetPraefix("D-");
    sd.SetSortFldIdx1(1);
    sd.SetSortType1(sdst_Desc);
    sd.SetSortFldIdx2(0);
    sd.Condition(0) = {0, "{<2}", sdct_SW, false, "a", sdco_AND};
    sd.Condition(1) = {1, "", sdct_EQ, true, "{&JJJJ}", sdco_OR};
    sd.Condition(2) = {3, "", sdct_GT, true, "5", sdco_AND};
    sd.Condition(3) = {2, "", sdct_NN, true, "", sdco_OR};
    // The first line is taken as the names line, which leaves Abel as record 0 and Zorn as record
    // 1.
    sd.ImportTextBuffer({"h", "Abel\tBonn\t1\t2", "Zorn\tKiel\t2\t9"});
    sd.SetSelected(1, false);
    sd.SetUseFilter(true);
    sd.SetEmpfaenger("Herr X");
    const QByteArray first = Written(sd);

    ReadBack(sd, first);
    EXPECT_EQ(sd.FieldCount(), 4);
    EXPECT_EQ(sd.GetFieldInfo(1)->Textteil(), "{A}");
    EXPECT_EQ(sd.Condition(3).FldIdx, 2);
    // The record ends its conditions after the fourth, and the fifth comes back as unset with
    // field index -1.
    EXPECT_EQ(sd.Condition(4).FldIdx, -1);
    EXPECT_EQ(sd.Condition(1).Opp, sdco_OR);
    EXPECT_EQ(sd.SortType1(), sdst_Desc);
    EXPECT_TRUE(sd.UseFilter());
    EXPECT_EQ(sd.Empfaenger(), "Herr X");
    // the records come back with the file; the left-out record is found again by its hash
    sd.ImportTextBuffer({"h", "Abel\tBonn\t1\t2", "Zorn\tKiel\t2\t9"});
    EXPECT_TRUE(sd.IsSelected(0));
    EXPECT_FALSE(sd.IsSelected(1));
    // Writing again after the import must give the same bytes, which also covers the list of
    // left-out records.
    EXPECT_EQ(Written(sd), first);
}

TEST_F(SeriendruckRecordTest, ConditionChainStopsAtTheFirstUnset)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"A", "B", "C"});
    sd.SetFileType(sdft_Data);
    sd.SetFileName("/x");
    sd.SetSeparator(QLatin1Char('\t'));
    sd.SetDelimiter(QChar());
    for (int i = 0; i < 3; ++i)
        sd.Condition(i) = {i, "", sdct_EQ, true, "v", sdco_AND};
    sd.SetEmpfaenger("");
    sd.SetAbsender("");
    const QByteArray expected = Stream([](TWriter& w) {
        w.WriteInteger(1);
        w.WriteString("/x");
        w.WriteBoolean(true);
        w.WriteInteger(3);
        for (int i = 0; i < 3; ++i) {
            w.WriteString(QString(QChar('A' + i)));
            w.WriteInteger(i);
            w.WriteInteger(0);
            w.WriteInteger(0);
            w.WriteString("");
            w.WriteString("");
            w.WriteString("");
        }
        w.WriteInteger(1);
        w.WriteString(QString(QChar('\t')));
        // A missing quote character is written as a string holding one U+0000, not as an empty
        // string, because a Char item must have exactly one character.
        w.WriteString(QString(QChar(0)));
        w.WriteInteger(-1); // no sort
        for (int i = 0; i < 3; ++i) {
            w.WriteInteger(i);
            w.WriteString("");
            w.WriteInteger(0);
            w.WriteBoolean(true);
            w.WriteString("v");
            // The link to the previous condition is written from the second condition on; the
            // first has nothing before it to be joined to.
            if (i > 0)
                w.WriteInteger(0);
        }
        // A single -1 ends the chain in place of the next condition's field index, and nothing is
        // written for the unset ones.
        w.WriteInteger(-1);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteBoolean(false); // no records, no unselected list
        w.WriteString("");
        w.WriteString("");
        for (int size : {12, 10}) {
            w.WriteString("Arial");
            w.WriteInteger(size);
            w.WriteInteger(0);
            w.WriteBoolean(false);
            w.WriteBoolean(false);
        }
        w.WriteInteger(1);
        w.WriteInteger(-1);
        w.WriteBoolean(true);
    });
    EXPECT_EQ(Written(sd), expected);
}

TEST_F(SeriendruckRecordTest, ReadsOlderSubVersions)
{
    // sub-version 33: names only, no part, no ignore-case, no switches
    const QByteArray v33 = Stream([](TWriter& w) {
        w.WriteInteger(2);
        w.WriteString("f.txt");
        w.WriteBoolean(false);
        w.WriteInteger(2);
        w.WriteString("A");
        w.WriteString("B");
        w.WriteInteger(0); // fixed width
        // Position and length follow as pairs: 0 and 4 for field A, 4 and 10 for field B.
        w.WriteInteger(0);
        w.WriteInteger(4);
        w.WriteInteger(4);
        w.WriteInteger(10);
        w.WriteInteger(-1);
        w.WriteInteger(1); // condition 1 on field B
        w.WriteString(""); // part
        w.WriteInteger(3); // GT
        w.WriteString("5");
        w.WriteInteger(-1);
        WriteEnvelope(w);
    });
    TSeriendruckInfo& sd = SeriendruckInfo();
    ReadBack(sd, v33, 33);
    ASSERT_EQ(sd.FieldCount(), 2);
    EXPECT_EQ(sd.FileKind(), sdfk_Fix);
    EXPECT_EQ(sd.GetFieldInfo(1)->FieldPos(), 4);
    EXPECT_EQ(sd.GetFieldInfo(1)->FieldLen(), 10);
    EXPECT_EQ(sd.Condition(0).FldIdx, 1);
    // The old layout does not hold this setting, so reading has to fill in "ignore case".
    EXPECT_TRUE(sd.Condition(0).CaseIg);
    EXPECT_EQ(sd.Condition(0).Part, "");
    // The filter counts as on although the record has no switch for it; the selection stays off.
    EXPECT_TRUE(sd.UseFilter());
    EXPECT_FALSE(sd.UseSelected());
    EXPECT_EQ(sd.Absender(), "Abs");

    // a Char item of two characters is a damaged record
    const QByteArray bad = Stream([](TWriter& w) {
        w.WriteInteger(2);
        w.WriteString("f.txt");
        w.WriteBoolean(false);
        w.WriteInteger(0);
        w.WriteInteger(1);
        // The reader expects the one-character separator here and must throw instead of taking the
        // first of the two.
        w.WriteString(";;");
    });
    EXPECT_THROW(ReadBack(sd, bad), EReadError);
}
