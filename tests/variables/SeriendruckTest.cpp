/*
 * Exercises the mail merge source from file bytes to merged text. Attach writes a file, sets
 * fields and format and calls LoadValues; the tests then read stored values, filter, sort and
 * select records, and replace references in texts and pictures. SeriendruckInfo() hands out one
 * shared object, so a second Attach changes the source behind references obtained earlier. Limits
 * and hooks are static or global and must be put back after a test changes them. Filtered places
 * and record numbers are different counts, and GetFiltered maps the first to the second.
 */
#include "VariablesTestSupport.h"

#include "common/Fixtures.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Streams.h"
#include "variables/SDRecordFile.h"
#include "variables/TextFormat.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

QByteArray Fixture(const QString& Name)
{
    // The open is checked with EXPECT because an ASSERT can't be used in a function that returns a
    // value; after a failure the caller gets an empty array.
    QFile f(FixturePath(QStringLiteral("csv/") + Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(Name);
    return f.readAll();
}

class SeriendruckTest : public VariablesTest {
protected:
    void TearDown() override
    {
        // The limit is static and would outlast the test that lowers it. Restoring it here also
        // covers a test that leaves early through a failed ASSERT.
        TSDRecordFile::MaxRecordBytes = 4 * 1024 * 1024;
        VariablesTest::TearDown();
    }

    // Writing to a name again replaces the earlier content. The file is closed when f goes out of
    // scope, before a caller can load it.
    QString WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }

    // A delimited text file with the given fields, attached and loaded.
    TSeriendruckInfo& Attach(const QByteArray& Bytes, const QStringList& Fields, QChar Separator = QLatin1Char(';'),
                             QChar Quote = QLatin1Char('"'), bool NamesFirst = true)
    {
        TSeriendruckInfo& sd = SeriendruckInfo();
        // Fields, format and names line are set before LoadValues, because they decide how the
        // bytes are split.
        sd.CreateNewFields(Fields);
        sd.SetFileType(sdft_Text);
        sd.SetFileKind(sdfk_Var);
        sd.SetSeparator(Separator);
        sd.SetDelimiter(Quote);
        sd.SetNamesFirst(NamesFirst);
        sd.SetFileName(WriteFile("data.csv", Bytes));
        EXPECT_TRUE(sd.LoadValues()) << qPrintable(sd.LastErrorText());
        return sd;
    }

    // Gives one string for each record with its values joined by "|". It uses the stored values,
    // so a field's prefix or suffix does not show; with Filtered set, places are first mapped to
    // record numbers.
    QStringList Records(TSeriendruckInfo& Sd, bool Filtered = false)
    {
        QStringList out;
        const int32_t n = Filtered ? Sd.FilteredCount() : Sd.RecordCount();
        for (int32_t r = 0; r < n; ++r) {
            QStringList values;
            for (int32_t f = 0; f < Sd.FieldCount(); ++f)
                values << Sd.StoredValue(Filtered ? Sd.GetFiltered(r) : r, f);
            out << values.join('|');
        }
        return out;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SeriendruckTest, ReadsQuotedCsvWithSeparatorsAndLineBreaks)
{
    TSeriendruckInfo& sd = Attach("Erste;Zweite;Dritte\r\n"
                                  "\"a;b\";plain\r\n"
                                  "\"Zeile 1\r\nZeile 2\";\"Er sagte \"\"Hallo\"\"\";x;surplus\n"
                                  "\n"
                                  "only",
                                  {"Name", "Wert", "Mehr"});
    // Missing values are filled up as empty, the surplus fourth value is dropped, an empty line is
    // a record of its own, and the last line counts without a line break.
    EXPECT_EQ(Records(sd), QStringList({"a;b|plain|", "Zeile 1\r\nZeile 2|Er sagte \"Hallo\"|x", "||", "only||"}));
    EXPECT_EQ(sd.RecordNo(), 0);
    EXPECT_EQ(sd.FilteredCount(), 4);
}

TEST_F(SeriendruckTest, DecodesUtf8AndKeepsAnsi)
{
    TSeriendruckInfo& sd = Attach("N\nM\xC3\xA4rz\n", {"N"});
    EXPECT_EQ(sd.StoredValue(0, 0), QString::fromUtf8("März"));
    // A lone E4 byte is not valid UTF-8, so this file falls back to the ANSI code page, where it
    // is ä.
    Attach("N\nM\xE4rz\n", {"N"});
    EXPECT_EQ(sd.StoredValue(0, 0), QString::fromUtf8("März"));
    Attach("\xEF\xBB\xBFN\nM\xC3\xA4rz\n", {"N"});
    EXPECT_EQ(sd.StoredValue(0, 0), QString::fromUtf8("März"));
    // The UTF-16 bytes are put together by hand, low byte first, to match the FF FE mark.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : QString::fromUtf8("N\r\nMärz\r\n"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    Attach(utf16, {"N"});
    EXPECT_EQ(Records(sd), QStringList({QString::fromUtf8("März")}));
}

// A quote character opens a quoted value only at the start of a value: inch and minute marks inside a value stay,
// and a separator between two of them still splits.
TEST_F(SeriendruckTest, QuotesInsideUnquotedValuesAreOrdinaryCharacters)
{
    TSeriendruckInfo& sd = Attach(Fixture("inch_marks.csv"), {"Ort", "Koordinaten", "Artikel"});
    EXPECT_EQ(Records(sd), QStringList({"Modesto|37°36'37.8\"N 121°2'17.9\"W|12\" Pizza", "Kiel|54°19'N|Brett 2\" x 4\""}));
    Attach(Fixture("quote_mid_value.csv"), {"Artikel", "Maß", "Preis"});
    EXPECT_EQ(Records(sd), QStringList({"Rohr 1\" lang|Muffe 2\" weit|3,50"}));
    // lines handed over by a dialog split alike
    sd.ImportTextBuffer({"Artikel;Maß;Preis", "Rohr 1\" lang;Muffe 2\" weit;3,50"});
    EXPECT_EQ(Records(sd), QStringList({"Rohr 1\" lang|Muffe 2\" weit|3,50"}));
}

// One ill-formed byte in a UTF-8 file becomes U+FFFD; the rest of its record and the file stay UTF-8.
TEST_F(SeriendruckTest, ADamagedByteKeepsAUtf8FileUtf8)
{
    const QStringList expected = {"Jürgen|München", "M\uFFFDrz|Köln", "Zoe|Säckingen"};
    const QByteArray bytes = Fixture("utf8_damaged.csv");
    TSeriendruckInfo& sd = Attach(bytes, {"Name", "Ort"});
    EXPECT_EQ(Records(sd), expected);
    // the same lines read in the code page and handed over as a buffer
    sd.ImportTextBuffer(AnsiToString(bytes).split('\n', Qt::SkipEmptyParts));
    EXPECT_EQ(Records(sd), expected);
}

// A UTF-16 file with an odd number of bytes after its byte-order mark: the last byte is a damaged last character,
// and reading ends.
TEST_F(SeriendruckTest, AnOddLastByteOfAUtf16FileIsADamagedCharacter)
{
    const struct {
        const char* Name;
        // The lengths are given explicitly because the data contains zero bytes. In the
        // little-endian case the literal is split before A, which would otherwise be read as a
        // further hex digit of \xFE.
        QByteArray Bytes;
        QStringList Records;
    } cases[] = {
        {"FE FF 20", Fixture("utf16_odd_byte.txt"), {"\uFFFD"}},
        {"little-endian, after a record", QByteArray("\xFF\xFE" "A\0\n\0B", 7), {"A", "\uFFFD"}},
        {"big-endian, after a line break", QByteArray("\xFE\xFF\0A\0\n\0", 7), {"A", "\uFFFD"}},
    };
    for (const auto& c : cases) {
        TSeriendruckInfo& sd = Attach(c.Bytes, {"A"}, QLatin1Char(';'), QChar(), false);
        EXPECT_EQ(Records(sd), c.Records) << c.Name;
    }
}

// Files of a public CSV test corpus, each with LF, CR LF and CR line ends and with and without a UTF-8 byte-order
// mark, read into the records a standard CSV reader gives (line breaks inside quotes kept as they stand); the
// wizard's guess finds the comma and, where values are enclosed, the double quote.
TEST_F(SeriendruckTest, ReadsTheCsvCorpusLikeAStandardReader)
{
    const struct {
        const char* File;
        QStringList Records;
        bool Quoted;
    } cases[] = {
        {"comma_in_quotes", {"first|last|address|city|zip", "John|Doe|120 any st.|Anytown, WW|08123"}, true},
        {"empty", {"a|b|c", "1||", "2|3|4"}, true},
        {"escaped_quotes", {"a|b", "1|ha \"ha\" ha", "3|4"}, true},
        {"json", {"key|val", "1|{\"type\": \"Point\", \"coordinates\": [102.0, 0.5]}"}, true},
        {"location_coordinates",
         {"Contact Phone Number|Location Coordinates|Cities|Counties",
          "2095257564|37\uFFFD36'37.8\"N 121\uFFFD2'17.9\"W|Modesto|Stanislaus"},
         false},
        {"newlines", {"a|b|c", "1|2|3", "Once upon \na time|5|6", "7|8|9"}, true},
        {"quotes_and_newlines", {"a|b", "1|ha \n\"ha\" \nha", "3|4"}, true},
        {"simple", {"a|b|c", "1|2|3"}, false},
        {"utf8", {"a|b|c", "1|2|3", "4|5|ʤ"}, false},
    };
    for (const auto& c : cases) {
        const QByteArray lf = Fixture(QStringLiteral("spectrum/%1.csv").arg(QLatin1String(c.File)));
        ASSERT_FALSE(lf.isEmpty()) << c.File;
        QStringList fields;
        // The number of fields is taken from the first expected record: four "|" mean five fields.
        // This works as long as no value in that record contains the character.
        for (int i = 0; i < c.Records[0].count('|') + 1; ++i)
            fields << QString::number(i);
        for (const char* end : {"\n", "\r\n", "\r"})
            for (const bool bom : {false, true}) {
                QByteArray bytes = lf;
                // Line breaks inside quotes are replaced as well, so the expected records get the
                // same replacement below.
                bytes.replace("\n", end);
                if (bom)
                    bytes.prepend("\xEF\xBB\xBF");
                QStringList expected = c.Records;
                expected.replaceInStrings(QStringLiteral("\n"), QString::fromLatin1(end));
                // In "\r\n" end[1] is the line feed, while in the one-character strings it is the
                // closing zero.
                const std::string name = std::string(c.File) + (bom ? " with BOM, " : ", ") +
                    (end[1] ? "CR LF" : end[0] == '\n' ? "LF" : "CR");
                TSeriendruckInfo& sd = Attach(bytes, fields, QLatin1Char(','), QLatin1Char('"'), false);
                EXPECT_EQ(Records(sd), expected) << name;
                const TTextFormatGuess guess = GuessTextFormat({bytes, true});
                EXPECT_EQ(guess.Layout.Kind, TTextLayoutGuess::gkDelimited) << name;
                EXPECT_EQ(guess.Layout.Separator, QLatin1Char(',')) << name;
                EXPECT_EQ(guess.Layout.Quote, c.Quoted ? QChar(u'"') : QChar()) << name;
            }
    }
}

TEST_F(SeriendruckTest, SplitsFixedWidthLines)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"A", "B"});
    sd.SetFileType(sdft_Text);
    sd.SetFileKind(sdfk_Fix);
    sd.SetNamesFirst(false);
    sd.GetFieldInfo(0)->SetFieldLen(4);
    sd.GetFieldInfo(1)->SetFieldPos(4);
    // 255 is longer than the line, so the second field takes the rest of it. Padding blanks are
    // cut off, and a line too short for a field leaves it empty.
    sd.GetFieldInfo(1)->SetFieldLen(255);
    sd.SetFileName(WriteFile("fix.txt", "AB  CD\nX\n"));
    ASSERT_TRUE(sd.LoadValues());
    EXPECT_EQ(Records(sd), QStringList({"AB|CD", "X|"}));
}

TEST_F(SeriendruckTest, HostileFilesGiveAnErrorOrABoundedResult)
{
    // one line of 3 MB against a limit of 1 MB
    TSDRecordFile::MaxRecordBytes = 1 << 20;
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"A"});
    sd.SetFileType(sdft_Text);
    sd.SetNamesFirst(false);
    sd.SetFileName(WriteFile("long.txt", "kurz\n" + QByteArray(3 << 20, 'x')));
    EXPECT_FALSE(sd.LoadValues());
    EXPECT_EQ(sd.LastError(), sdeBadFile);
    EXPECT_TRUE(sd.LastErrorText().contains("Zeile 2")) << qPrintable(sd.LastErrorText());
    // the limit is counted in bytes, and the message says so
    EXPECT_TRUE(sd.LastErrorText().contains("1.048.576 Bytes")) << qPrintable(sd.LastErrorText());
    EXPECT_EQ(sd.FieldCount(), 1);

    // binary bytes, invalid UTF-8 and a million columns stay bounded
    QByteArray binary("a\0b\xFF\xFE\xC3(", 8);
    // The line is 1,000,002 bytes long and so stays just under the limit of 1,048,576. With one
    // field defined, everything behind the first separator is dropped.
    QByteArray columns = "x" + QByteArray(1000000, ';') + "\n";
    sd.SetDelimiter(QChar());
    sd.SetSeparator(QLatin1Char(';'));
    sd.SetFileName(WriteFile("bin.txt", binary + "\n" + columns));
    ASSERT_TRUE(sd.LoadValues());
    ASSERT_EQ(sd.RecordCount(), 2);
    EXPECT_EQ(sd.StoredValue(0, 0).size(), 8);
    EXPECT_EQ(sd.StoredValue(1, 0), "x");

    // an unclosed quote runs to the limit instead of reading the whole file into one value
    sd.SetDelimiter(QLatin1Char('"'));
    sd.SetFileName(WriteFile("quote.txt", "\"open\n" + QByteArray(2 << 20, 'y')));
    EXPECT_FALSE(sd.LoadValues());
    EXPECT_EQ(sd.LastError(), sdeBadFile);
}

// Records are found from the nearest indexed start: every record reads the same in any order, across the index's
// steps, with quoted line breaks, all three line ends, empty lines and in UTF-16; a filter over them keeps its
// places.
TEST_F(SeriendruckTest, RecordsReadTheSameInAnyOrderAcrossTheIndex)
{
    const int32_t stride = TSDRecordFile::IndexStride;
    // Three full index steps and a rest, so reads can start before, at and after each indexed
    // record.
    const int32_t count = 3 * stride + 7;
    QStringList lines;
    for (int32_t k = 0; k < count; ++k) {
        const QString mark = k % 3 == 0 ? QStringLiteral("ja") : QStringLiteral("nein");
        // 49, 99 and so on are empty lines. They are not divisible by 5, so they do not take away
        // any of the records with quoted line breaks.
        if (k % 50 == 49)
            lines << QString();
        else if (k % 5 == 0)
            lines << QStringLiteral("%1;\"Zeile %1\r\nweiter \"\"q\"\"\n;%1\";%2").arg(k).arg(mark);
        else
            lines << QStringLiteral("%1;Wert %1;%2").arg(k).arg(mark);
    }
    QString text = QStringLiteral("Nr;Text;Marke\r\n");
    // The line end changes from record to record, so one file mixes CR LF, LF and CR.
    for (int32_t k = 0; k < count; ++k)
        text += lines[k] + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");

    // boundaries of the index forwards and backwards, then a shuffled order
    std::vector<int32_t> order = {stride - 1, stride, stride - 2, stride + 1, 2 * stride, 2 * stride - 1, 0,
                                  count - 1,  count - 2, 3 * stride};
    // Walks backwards from 2 * stride + 5 to stride - 4, across two index boundaries; a reader
    // that can merely go forward from its last place would fail here.
    for (int32_t k = 2 * stride + 5; k > stride - 5; --k)
        order.push_back(k);
    std::vector<int32_t> shuffled(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        shuffled[size_t(k)] = k;
    // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    order.insert(order.end(), shuffled.begin(), shuffled.end());

    QByteArray utf16("\xFF\xFE");
    for (QChar c : text)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    const struct {
        const char* Name;
        QByteArray Bytes;
    } encodings[] = {{"UTF-8", text.toUtf8()}, {"UTF-16", utf16}};
    for (const auto& e : encodings) {
        TSDRecordFile file;
        QString error;
        bool notFound = false;
        ASSERT_TRUE(file.Open(WriteFile("index.csv", e.Bytes), QLatin1Char(';'), QLatin1Char('"'), true, error,
                              notFound))
            << e.Name;
        // Record returns the raw text of a record with its quotes and inner line breaks but
        // without its line end, hence the direct comparison with lines.
        ASSERT_EQ(file.Count(), count) << e.Name;
        for (int32_t k : order)
            ASSERT_EQ(file.Record(k), lines[k]) << e.Name << ", record " << k;
    }

    TSeriendruckInfo& sd = Attach(text.toUtf8(), {"Nr", "Text", "Marke"});
    ASSERT_EQ(sd.RecordCount(), count);
    // 385 is 3 * stride + 1 and divisible by 5, so this is one of the quoted records; its doubled
    // quotes are single ones in the stored value.
    EXPECT_EQ(sd.StoredValue(3 * stride + 1, 1), "Zeile 385\r\nweiter \"q\"\n;385");
    sd.Condition(0) = {2, "", sdct_EQ, false, "ja", sdco_AND};
    sd.SetUseFilter(true);
    // every third record but the empty lines among them (99, 249)
    std::vector<int32_t> expected;
    for (int32_t k = 0; k < count; k += 3)
        if (k % 50 != 49)
            expected.push_back(k);
    ASSERT_EQ(sd.FilteredCount(), int32_t(expected.size()));
    for (int32_t i : {0, 42, 43, 44, int32_t(expected.size()) - 1, 1, 84, 85})
        EXPECT_EQ(sd.GetFiltered(i), expected[size_t(i)]) << i;
    // The place just past the end of a filtered list gives -2, not a record number.
    EXPECT_EQ(sd.GetFiltered(int32_t(expected.size())), -2);
    // Record 128 leaves a remainder of 2 when divided by 3 and so carries "nein"; MoveTo refuses a
    // record the filter leaves out.
    EXPECT_FALSE(sd.MoveTo(stride));
    EXPECT_FALSE(sd.MoveTo(249));
    ASSERT_TRUE(sd.MoveTo(2 * stride + 2));
    EXPECT_EQ(sd.GetFiltered(sd.FilteredNo()), 2 * stride + 2);
    EXPECT_EQ(sd.StoredValue(sd.GetFiltered(sd.FilteredNo()), 1), "Wert 258");
    // Record 390 is divisible by 3, so the last record of the table is the last of the filter too.
    ASSERT_TRUE(sd.MoveTo(count - 1));
    EXPECT_TRUE(sd.IsLastFiltered());

    // the selection leaves one more out; the places after it move up
    sd.SetSelected(3, false);
    sd.SetUseSelected(true);
    ASSERT_EQ(sd.FilteredCount(), int32_t(expected.size()) - 1);
    // Record 3 held place 1; with it gone, the next match, record 6, moves there.
    EXPECT_EQ(sd.GetFiltered(1), 6);
    EXPECT_EQ(sd.GetFiltered(sd.FilteredCount() - 1), count - 1);
    // selection alone, everything selected again: every record in the table's order
    sd.SetSelected(3, true);
    sd.SetUseFilter(false);
    ASSERT_EQ(sd.FilteredCount(), count);
    ASSERT_TRUE(sd.MoveTo(stride));
    EXPECT_EQ(sd.FilteredNo(), stride);
}

TEST_F(SeriendruckTest, MissingFileKeepsTheSettings)
{
    TSeriendruckInfo& sd = Attach("N;M\n1;2\n", {"N", "M"});
    sd.SetSortFldIdx1(1);
    sd.SetFileName(dir.filePath("gone.csv"));
    EXPECT_FALSE(sd.LoadValues());
    // The failure is told by the error code and the file's name in the text. The records are gone,
    // while fields, type and sort key stay for another try.
    EXPECT_EQ(sd.LastError(), sdeNoFile);
    EXPECT_TRUE(sd.LastErrorText().contains("gone.csv"));
    EXPECT_EQ(sd.FileType(), sdft_Text);
    EXPECT_EQ(sd.FieldCount(), 2);
    EXPECT_EQ(sd.SortFldIdx1(), 1);
    EXPECT_EQ(sd.RecordCount(), 0);
}

// Indexing a file reports its progress through the program's hook, megabyte by megabyte up to the file's size;
// ended there, the reading fails as cancelled, names the file and keeps the source's fields and settings.
TEST_F(SeriendruckTest, IndexingReportsItsProgressAndEndsWhenCancelled)
{
    QByteArray bytes = "N;M\n";
    while (bytes.size() < 3 * 1024 * 1024 + 100)
        bytes += "Eintrag;1234567890\n";
    TSeriendruckInfo& sd = Attach(bytes, {"N", "M"});
    const int32_t alle = sd.RecordCount();
    // The threshold is lowered to 0 so that this file goes through the hook; the old value is kept
    // and put back at the end.
    const int64_t ab = std::exchange(SDIndexHookBytes, 0);
    for (const bool abbrechen : {false, true}) {
        SCOPED_TRACE(abbrechen);
        std::vector<std::pair<int64_t, int64_t>> gemeldet;
        // The hook receives the file name and a function that does the indexing. It has to call
        // that function, and the callback it passes in says after each report whether to go on.
        SDIndexHook = [&](const QString& Datei, const std::function<void(const TSDIndexProgress&)>& Index) {
            EXPECT_EQ(Datei, sd.FileName());
            Index([&](int64_t Done, int64_t Total) {
                gemeldet.emplace_back(Done, Total);
                // When cancelling, the report at 1 MB is still answered with true and the one at 2
                // MB with false, which is why exactly two reports are expected.
                return !abbrechen || Done < 2 * 1024 * 1024;
            });
        };
        const bool geladen = sd.LoadValues();
        // The lambda holds references to variables of this loop pass, so it must be removed before
        // they go out of scope.
        SDIndexHook = nullptr;
        ASSERT_FALSE(gemeldet.empty());
        EXPECT_EQ(gemeldet.front().second, int64_t(bytes.size()));
        EXPECT_TRUE(std::ranges::is_sorted(gemeldet));
        if (!abbrechen) {
            EXPECT_TRUE(geladen);
            EXPECT_EQ(gemeldet.back().first, int64_t(bytes.size()));
            EXPECT_EQ(sd.RecordCount(), alle);
            continue;
        }
        EXPECT_FALSE(geladen);
        EXPECT_EQ(gemeldet.size(), 2u) << "the reading ends at the first megabyte after the answer";
        EXPECT_EQ(sd.LastError(), sdeCancelled);
        EXPECT_TRUE(sd.LastErrorText().contains("data.csv")) << qPrintable(sd.LastErrorText());
        EXPECT_TRUE(sd.LastErrorText().contains("abgebrochen")) << qPrintable(sd.LastErrorText());
        EXPECT_EQ(sd.RecordCount(), 0);
        EXPECT_EQ(sd.FieldCount(), 2);
        EXPECT_EQ(sd.FileType(), sdft_Text);
    }
    SDIndexHookBytes = ab;
}

TEST_F(SeriendruckTest, PositionsAndValues)
{
    TSeriendruckInfo& sd = Attach("N;T\n1;a\n2;b\n3;c\n", {"N", "T"});
    sd.GetFieldInfo(1)->SetPraefix("Tel. ");
    sd.GetFieldInfo(0)->SetTextteil("{<1}");
    // GetFieldValue puts the field's prefix in front, unlike StoredValue.
    EXPECT_EQ(sd.GetFieldValue(0, 1), "Tel. a");
    // A record number outside the table gives a text naming record and field instead of failing.
    EXPECT_EQ(sd.GetFieldValue(7, 1), "??? R=7, F=1 ???");
    sd.SetFieldValue(1, 1, "  ");
    // A value of blanks counts as empty, and the prefix still appears.
    EXPECT_EQ(sd.GetFieldValue(1, 1), "Tel. ");
    EXPECT_EQ(sd.GetFiltered(-1), -2);
    // Without a filter, a place past the end gives -1, while a negative place gives -2.
    EXPECT_EQ(sd.GetFiltered(5), -1);
    sd.SetRecordNo(5);
    // A number too high is brought back to the last record, here 2 of 0 to 2.
    EXPECT_EQ(sd.RecordNo(), 2);
    EXPECT_EQ(sd.GetFilteredHintStr(0), "N : 1\rT : a");
    sd.InsertRecord(1);
    sd.SetFieldValue(1, 0, "neu");
    sd.DeleteRecord(0);
    // The new record went in between 1 and 2, then the first was deleted, so "neu" leads.
    EXPECT_EQ(Records(sd), QStringList({"neu|", "2|", "3|c"}));
    sd.Trennen();
    EXPECT_EQ(sd.GetFiltered(-1), -2);
    sd.SetRecordNo(5);
    // After Trennen there is no last record to fall back on, and the position becomes -1.
    EXPECT_EQ(sd.RecordNo(), -1);
}

TEST_F(SeriendruckTest, FiltersWithAndBeforeOrAndSortsByTwoKeys)
{
    TSeriendruckInfo& sd = Attach("Name;Ort;Zahl\n"
                                  "Meyer;Berlin;10\n"
                                  "abc;Bonn;abc\n"
                                  "Zander;Berlin;9\n"
                                  "Abel;Bremen;\n"
                                  "Otto;Berlin;1,4\n"
                                  "Bert;Bonn;1,2\n",
                                  {"Name", "Ort", "Zahl"});
    // (Ort = berlin AND Zahl > 5) OR (Name starts with a AND Ort ends with n) OR Zahl is empty
    const TSDCondition conditions[] = {
        {1, "", sdct_EQ, true, "berlin", sdco_AND}, {2, "", sdct_GT, false, "5", sdco_AND},
        {0, "", sdct_SW, true, "a", sdco_OR},       {1, "", sdct_EW, false, "n", sdco_AND},
        {2, "", sdct_NU, false, "", sdco_OR},
    };
    for (int i = 0; i < 5; ++i)
        sd.Condition(i) = conditions[i];
    sd.SetUseFilter(true);
    // Meyer and Zander pass by Berlin with 10 and 9 above 5, "abc" by its first letter and Bonn,
    // Abel likewise with Bremen. Compared as text, "10" would not be greater than "5".
    EXPECT_EQ(Records(sd, true), QStringList({"Meyer|Berlin|10", "abc|Bonn|abc", "Zander|Berlin|9", "Abel|Bremen|"}));

    // Ort descending, then Zahl ascending; numbers before texts
    sd.SetUseFilter(false);
    sd.SetSortFldIdx1(1);
    sd.SetSortType1(sdst_Desc);
    sd.SetSortFldIdx2(2);
    sd.SetSortType2(sdst_Asc);
    // Rebuilds the list of places with the sort settings just made.
    sd.GetFilteredRecords();
    EXPECT_EQ(Records(sd, true),
              QStringList({"Abel|Bremen|", "Bert|Bonn|1,2", "abc|Bonn|abc", "Otto|Berlin|1,4", "Zander|Berlin|9",
                           "Meyer|Berlin|10"}));
    EXPECT_LT(sd.SDCompareRows(5, 4, 2), 0); // 1,2 before 1,4: no rounding
    EXPECT_LT(sd.SDCompareRows(2, 1, 2), 0); // 9 before abc

    // the selection leaves records out
    sd.SetSelected(0, false);
    sd.SetUseSelected(true);
    EXPECT_EQ(sd.FilteredCount(), 5);
    // With every record deselected the result must be empty; an empty selection does not mean
    // "take them all".
    for (int r = 0; r < 6; ++r)
        sd.SetSelected(r, false);
    sd.GetFilteredRecords();
    EXPECT_EQ(sd.FilteredCount(), 0);
}

TEST_F(SeriendruckTest, SingleConditions)
{
    struct Case {
        const char* Value;
        const char* Part;
        SD_CompType Type;
        bool CaseIg;
        const char* Comp;
        bool Passes;
    };
    // The part is applied to the value before the comparison: {#} finds no digit in three blanks,
    // so that value counts as empty. A text or an empty value is not greater than a number.
    const Case cases[] = {
        {"10", "", sdct_GT, false, "5", true},
        {"abc", "", sdct_GT, false, "5", false},
        {"", "", sdct_GT, false, "5", false},
        {"ABC", "", sdct_EQ, true, "abc", true},
        {"ABC", "", sdct_EQ, false, "abc", false},
        {"   ", "{#}", sdct_NU, false, "", true},
        {"Tel. 0711", "{#}", sdct_EQ, false, "711", true},
        {"Müller", "", sdct_HP, true, "LL", true},
        {"Müller", "", sdct_EW, false, "ER", false},
        {"b", "", sdct_LT, false, "c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSeriendruckInfo::SDTestCondition(QString::fromUtf8(c.Value), c.Part, c.Type, c.CaseIg, c.Comp),
                  c.Passes)
            << c.Value << " " << c.Comp;
}

TEST_F(SeriendruckTest, ReplacesReferencesFromTheCurrentRecord)
{
    TSeriendruckInfo& sd = Attach("a;b\nEva;Berlin\n", {"Vorname", "Ort Name"});
    const QString text = QString::fromUtf8("»Vorname« in »ort name«, »Fehlt«, »offen");
    // The source starts in edit mode, where GetText leaves references as they stand, while
    // GetOutText fills them in regardless.
    EXPECT_EQ(sd.GetText(text), text);
    // Field names match without regard to case, an unknown name gives a visible notice, and a mark
    // without its close stays as text.
    EXPECT_EQ(sd.GetOutText(text), QString::fromUtf8("Eva in Berlin, ?Unbek. Feldname?, »offen"));
    EXPECT_EQ(sd.GetValue("Vorname"), QString::fromUtf8("«Vorname»"));
    sd.SetEditMode(false);
    EXPECT_EQ(sd.GetText(QString::fromUtf8("»Vorname«»Vorname«")), "EvaEva");
    EXPECT_EQ(sd.GetValue("Vorname"), "Eva");
    sd.GetFieldInfo(0)->SetSuffix(QString::fromUtf8("»Ort Name«"));
    // A reference that comes in through a suffix is inserted as plain text and not resolved.
    EXPECT_EQ(sd.GetText(QString::fromUtf8("»Vorname«")), QString::fromUtf8("Eva»Ort Name«"));
    QString value;
    EXPECT_EQ(sd.GetFieldValue(QString("Fehlt"), value), sdveFieldError);
    sd.Condition(0) = {0, "", sdct_EQ, true, "niemand", sdco_AND};
    // No record matches "niemand", so a known field now reports a missing record instead of a
    // missing field.
    sd.SetUseFilter(true);
    EXPECT_EQ(sd.GetFieldValue(QString("Vorname"), value), sdveNoRecord);
}

// Values are inserted in one walk and never read for references again; marks without a close are copied however
// many there are; values that would add more than the bound to a text are refused with a message, up to it they
// are inserted.
TEST_F(SeriendruckTest, ReferencesAreReplacedOnceAndTheGrowthIsBounded)
{
    TSeriendruckInfo& sd = Attach(QString::fromUtf8("a;b\n»B«;xyz\n").toUtf8(), {"A", "B"});
    sd.SetEditMode(false);
    // The value of A itself looks like a reference to B. It must appear literally, or values could
    // set off further replacements.
    EXPECT_EQ(sd.GetText(QString::fromUtf8("»A«-»B«")), QString::fromUtf8("»B«-xyz"));
    const QString marks(100000, QChar(0x00BB));
    EXPECT_EQ(sd.GetText(QString::fromUtf8("»B«") + marks), "xyz" + marks);
    TSeriendruckInfo::MaxMergedChars = 9;
    // Three times "xyz" adds exactly 9 characters and is still allowed; the marks belong to the
    // text itself and do not count.
    EXPECT_EQ(sd.GetText(QString::fromUtf8("»B«»B«»B«") + marks), "xyzxyzxyz" + marks);
    try {
        // The value of A adds three more characters, 12 in all, and goes over the bound.
        sd.GetText(QString::fromUtf8("»B«»B«»B«»A«"));
        ADD_FAILURE() << "no bound";
    } catch (const EMergeTooLong& e) {
        EXPECT_EQ(e.Message(),
                  QString::fromUtf8("Die Werte des Datensatzes würden dem Text mehr als 9 Zeichen hinzufügen. "
                                    "Kürzen Sie die Werte in der Datenquelle oder die Verweise im Text."));
    }
    // The bound is static and would stay at 9 for the tests that follow.
    TSeriendruckInfo::MaxMergedChars = 8 * 1024 * 1024;
}

// A merged text is kept for the record shown while its values hold: a changed value, a field's suffix and another
// record each give the text anew.
TEST_F(SeriendruckTest, AMergedTextFollowsItsValuesRecordAndFieldSettings)
{
    TSeriendruckInfo& sd = Attach("a;b\nEva;Berlin\nOtto;Bonn\n", {"Vorname", "Ort"});
    sd.SetEditMode(false);
    const QString text = QString::fromUtf8("An »Vorname« in »Ort«");
    EXPECT_EQ(sd.GetValues(text, 0), "An Eva in Berlin");
    // The repeated call may be answered from the kept text; the changes after it check that this
    // text is dropped in time.
    EXPECT_EQ(sd.GetValues(text, 0), "An Eva in Berlin");
    sd.SetFieldValue(0, 1, "Hamburg");
    EXPECT_EQ(sd.GetValues(text, 0), "An Eva in Hamburg");
    sd.GetFieldInfo(0)->SetSuffix("!");
    EXPECT_EQ(sd.GetValues(text, 0), "An Eva! in Hamburg");
    EXPECT_EQ(sd.GetValues(text, 1), "An Otto! in Bonn");
    EXPECT_EQ(sd.GetValues(QString::fromUtf8("»Ort«, »Vorname«"), 1), "Bonn, Otto!");
    EXPECT_EQ(sd.GetValues(text, 0), "An Eva! in Hamburg");
}

TEST_F(SeriendruckTest, FieldMenuInsertsByColumn)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"Name", "", "Ort"});
    QMenu menu;
    // An entry from before has to disappear, as the menu is built anew.
    menu.addAction("alt");
    int32_t chosen = -1;
    sd.CreateFieldMenu(&menu, [&](int32_t Field) { chosen = Field; });
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), "Ort");
    menu.actions()[1]->trigger();
    // The field without a name gets no entry, so the second entry must report column 2 and not its
    // own place in the menu.
    EXPECT_EQ(chosen, 2);
}

TEST_F(SeriendruckTest, MarksReferencesInARichEdit)
{
    QTextEdit edit;
    edit.setPlainText(QString::fromUtf8("Hallo »Name«\nin »Ort« und »offen"));
    TSeriendruckInfo::ProtectMergeFieldRefs(&edit);
    auto formatAt = [&](int Pos) {
        QTextCursor c(edit.document());
        // charFormat describes the character before the cursor, so the cursor goes one place
        // behind the one asked for.
        c.setPosition(Pos + 1);
        return c.charFormat();
    };
    const QString text = edit.toPlainText();
    const int ort = text.indexOf(QString::fromUtf8("»Ort«"));
    // These are the opening and closing marks of both references: "»Name«" runs from 6 to 11 and
    // "»Ort«" over five characters from ort.
    for (int pos : {6, 11, ort, ort + 4})
        EXPECT_TRUE(formatAt(pos).property(TSeriendruckInfo::MergeFieldProtectedProperty).toBool()) << pos;
    EXPECT_TRUE(formatAt(ort + 1).fontUnderline());
    // Plain text next to the references stays free, and so does "»offen", which has no closing
    // mark.
    for (int pos : {2, ort - 1, ort + 6, int(text.size()) - 2})
        EXPECT_FALSE(formatAt(pos).property(TSeriendruckInfo::MergeFieldProtectedProperty).toBool()) << pos;
}

TEST_F(SeriendruckTest, PicturesFromFieldsAreBoundedAndRelative)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("bild.png")));
    // The three records hold a relative name, an absolute path and a name without a file.
    TSeriendruckInfo& sd = Attach("B\nbild.png\n" + dir.filePath("bild.png").toUtf8() + "\nfehlt.png\n", {"Bild"});
    sd.SetEditMode(false);
    EXPECT_NE(sd.GetBitmap("Bild", dir.path() + "/"), nullptr);
    sd.SetFilteredNo(1);
    // The folder does not exist, which does no harm because the record's path is absolute.
    EXPECT_NE(sd.GetBitmap("Bild", "/nirgends/"), nullptr);
    sd.SetFilteredNo(2);
    EXPECT_EQ(sd.GetBitmap("Bild", dir.path() + "/"), nullptr);
    sd.SetFilteredNo(0);
    // 10 bytes are less than any PNG file needs, so the picture that loaded before is now refused.
    TSeriendruckInfo::MaxPictureBytes = 10;
    EXPECT_EQ(sd.GetBitmap("Bild", dir.path() + "/"), nullptr);
    TSeriendruckInfo::MaxPictureBytes = 256 * 1024 * 1024;
}

// A merge picture of 105 bytes (a fuzz input: the first byte picks the file's extension) is read as the
// bytes it holds; reading it used to allocate and clear the whole 256 MB limit first.
TEST_F(SeriendruckTest, MergePictureIsReadAsTheBytesItHolds)
{
    QFile fixture(FixturePath(QStringLiteral("fuzz/picturepaths-merge-picture-7x5.bin")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QFile bild(dir.filePath("bild"));
    ASSERT_TRUE(bild.open(QIODevice::WriteOnly));
    // The leading byte belongs to the fuzz input and not to the picture, so it is cut off.
    bild.write(fixture.readAll().mid(1));
    // Closing writes out what QFile still buffers; GetBitmap reads the file through its path.
    bild.close();
    TSeriendruckInfo& sd = Attach("B\nbild\n", {"B"});
    sd.SetEditMode(false);
    const std::unique_ptr<TGPBitmap> picture = sd.GetBitmap("B", dir.path() + "/");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 7u);
    EXPECT_EQ(picture->GetHeight(), 5u);
}

TEST_F(SeriendruckTest, OwnDataFileIsWrittenAsQuotedUtf8AndReadsBack)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetDefault();
    sd.SetFileName(dir.filePath("eigene.txt"));
    sd.CreateNewFields({"Name", "Notiz"});
    sd.Append();
    sd.SetFieldValue(0, 0, QString::fromUtf8("Müller ✓"));
    sd.SetFieldValue(0, 1, "Zeile 1\r\nZeile 2\tmit Tab");
    sd.Append();
    sd.SetFieldValue(1, 0, "\"Zitat\"");
    // Appending records and setting values does not raise the flag; saving without it returns
    // false.
    EXPECT_FALSE(sd.SaveValues()); // nothing to save
    sd.SetMustSave(true);
    ASSERT_TRUE(sd.SaveValues()) << qPrintable(sd.LastErrorText());
    EXPECT_FALSE(sd.MustSave());
    QFile f(dir.filePath("eigene.txt"));
    // The file starts with a byte-order mark and the names line. Just the values holding a tab, a
    // line break or a quote are enclosed, with inner quotes doubled.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("\xEF\xBB\xBFName\tNotiz\r\nM\xC3\xBCller \xE2\x9C\x93\t\"Zeile 1\r\nZeile 2\tmit "
                         "Tab\"\r\n\"\"\"Zitat\"\"\"\t\r\n"));
    ASSERT_TRUE(sd.LoadValues());
    EXPECT_EQ(Records(sd), QStringList({QString::fromUtf8("Müller ✓|Zeile 1\r\nZeile 2\tmit Tab"), "\"Zitat\"|"}));

    // a source read without a names line is written without one
    sd.SetNamesFirst(false);
    sd.SetMustSave(true);
    ASSERT_TRUE(sd.SaveValues());
    // f is still open from the first check; it is reopened so that the newly saved content is
    // read.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBFM\xC3\xBCller"));
    EXPECT_EQ(sd.RecordCount(), 2);

    // a failed write is reported and keeps the old file and the flag
    sd.SetFileName(dir.filePath("kein/ordner/datei.txt"));
    sd.SetMustSave(true);
    EXPECT_FALSE(sd.SaveValues());
    EXPECT_TRUE(sd.MustSave());
    EXPECT_TRUE(sd.LastErrorText().startsWith("Die Datei")) << qPrintable(sd.LastErrorText());
}

TEST_F(SeriendruckTest, BuffersDecideTheFileType)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"A"});
    sd.SetSeparator(QLatin1Char('\t'));
    sd.SetDelimiter(QChar());
    sd.ImportTextBuffer({"A", "1"});
    // Tab without a quote character marks the program's own data format; the same lines with a
    // quote character count as a text file.
    EXPECT_EQ(sd.FileType(), sdft_Data);
    sd.SetDelimiter(QLatin1Char('"'));
    sd.ImportTextBuffer({"A", "1"});
    EXPECT_EQ(sd.FileType(), sdft_Text);
    sd.SetMustSave(true);
    // SaveValues refuses here although the flag is set: the source is now of type Text, and this
    // test has given it no file name.
    EXPECT_FALSE(sd.SaveValues());
}
