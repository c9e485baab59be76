/*
 * Checks how the start of a text file is read, decoded, guessed at and split into records. The
 * guess cases run on bytes held in memory, while the reading test writes a real file and passes
 * the head it gets back on to encoding detection and decoding. The Complete flag travels with the
 * bytes, so that a cut-off end can be told from the true end of the file. The tests share no state
 * and can run in any order.
 */
#include "variables/TextFormat.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using Enc = TSDRecordFile::TEncoding;

// Writes the byte order mark, then two bytes for each UTF-16 code unit. "ö" (U+00F6) becomes F6 00
// in little-endian and 00 F6 in big-endian.
QByteArray Utf16(const QString& Text, bool BigEndian)
{
    QByteArray out = BigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : Text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        // Appending single chars keeps the zero high byte of ASCII characters; appended as a C
        // string it would be lost.
        out += BigEndian ? hi : lo;
        out += BigEndian ? lo : hi;
    }
    return out;
}

} // namespace

// The guess from the first lines of a file: encoding, kind, separator and quote character.
TEST(TextFormatTest, GuessesEncodingSeparatorAndQuoteFromTheFirstLines)
{
    // A null QChar stands for "no quote character".
    const QChar none;
    const QChar dq(u'"');
    // Rows without a delimiter (gkNone, gkFixed) still expect TAB and no quote. Pure ASCII expects
    // encAnsi, although it is valid UTF-8 too. In the fixed width row each second column starts at
    // position 10; in the blanks row the starts differ (5, 5, 6). "S\xE4" is a literal of its own
    // because the hex escape would otherwise take in the following "c".
    const struct {
        const char* Name;
        QByteArray Bytes;
        Enc Encoding;
        TTextLayoutGuess::TKind Kind;
        QChar Separator, Quote;
    } cases[] = {
        {"semicolon, UTF-8 without BOM", "Name;Ort\nJ\xC3\xBCrgen;M\xC3\xBCnchen\nAnna;Bonn\n", Enc::encUtf8,
         TTextLayoutGuess::gkDelimited, u';', none},
        {"comma, UTF-8 with BOM, CR LF", "\xEF\xBB\xBFName,Ort\r\nAnna,Bonn\r\nBernd,K\xC3\xB6ln\r\n", Enc::encUtf8,
         TTextLayoutGuess::gkDelimited, u',', none},
        {"tab, plain ASCII", "Name\tOrt\nAnna\tBonn\n", Enc::encAnsi, TTextLayoutGuess::gkDelimited, u'\t', none},
        {"pipe", "Name|Ort|PLZ\nAnna|Bonn|53111\nBernd|Kiel|24103\n", Enc::encAnsi, TTextLayoutGuess::gkDelimited,
         u'|', none},
        {"Windows-1252", "Name;Ort\nJ\xF6rg;K\xF6ln\nM\xE4rz;S\xE4" "ckingen\n", Enc::encAnsi,
         TTextLayoutGuess::gkDelimited, u';', none},
        {"comma, values enclosed in double quotes holding commas",
         "Vorname,Name,Strasse\nBernd,Schmidt,Ringweg 2\nAnna,M\xC3\xBCller,\"Hauptstr. 5, Hinterhaus\"\n",
         Enc::encUtf8, TTextLayoutGuess::gkDelimited, u',', dq},
        {"semicolon, every value quoted", "\"Name\";\"Ort\"\n\"Anna\";\"Bonn\"\n", Enc::encAnsi,
         TTextLayoutGuess::gkDelimited, u';', dq},
        {"single quotes", "'Name';'Ort'\n'Anna; Berta';'Bonn'\n", Enc::encAnsi, TTextLayoutGuess::gkDelimited, u';',
         u'\''},
        {"inch marks only, no quoting", "Artikel;Preis\n12\" Pizza;8,50\nRohr 1\" lang;3\n", Enc::encAnsi,
         TTextLayoutGuess::gkDelimited, u';', none},
        {"decimal commas in a semicolon file", "Name;Betrag\nA;1,5\nB;22,75\n", Enc::encAnsi,
         TTextLayoutGuess::gkDelimited, u';', none},
        {"data lines of equal length are still delimited", "Name;Ort\nName 001;Ort 001\nName 002;Ort 002\n",
         Enc::encAnsi, TTextLayoutGuess::gkDelimited, u';', none},
        {"UTF-16 little-endian", Utf16(QStringLiteral("Name\tOrt\r\nAnna\tK\u00F6ln\r\n"), false), Enc::encUtf16LE,
         TTextLayoutGuess::gkDelimited, u'\t', none},
        {"UTF-16 big-endian", Utf16(QStringLiteral("Name;Ort\nAnna;Bonn\n"), true), Enc::encUtf16BE,
         TTextLayoutGuess::gkDelimited, u';', none},
        {"fixed width", "Name      Ort\nAnna      Bonn\nBernd     Kiel\n", Enc::encAnsi, TTextLayoutGuess::gkFixed,
         u'\t', none},
        {"blanks", "Name Ort\nAnna Bonn\nBernd Kiel-Nord\n", Enc::encAnsi, TTextLayoutGuess::gkDelimited, u' ', none},
        {"one line", "a;b;c\n", Enc::encAnsi, TTextLayoutGuess::gkNone, u'\t', none},
        {"no separator", "Anna\nBernd\n", Enc::encAnsi, TTextLayoutGuess::gkNone, u'\t', none},
        {"empty", "", Enc::encAnsi, TTextLayoutGuess::gkNone, u'\t', none},
    };
    for (const auto& c : cases) {
        // Passing true marks the bytes as the whole file, so the last line is not taken for a
        // cut-off one.
        const TTextFormatGuess guess = GuessTextFormat({c.Bytes, true});
        EXPECT_EQ(guess.Encoding, c.Encoding) << c.Name;
        EXPECT_EQ(guess.Layout.Kind, c.Kind) << c.Name;
        EXPECT_EQ(guess.Layout.Separator, c.Separator) << c.Name;
        EXPECT_EQ(guess.Layout.Quote, c.Quote) << c.Name;
    }
}

// Only the start of a file is read, and what is shown of it ends at a line break, never inside a character.
TEST(TextFormatTest, ReadsOnlyTheStartOfAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes = "Name;Ort\n";
    // Each line has 14 bytes, so the file has 9 + 5000 * 14 = 70009 bytes in 5001 lines.
    for (int i = 0; i < 5000; ++i)
        bytes += "M\xC3\xBCller;K\xC3\xB6ln\n";
    f.write(bytes);
    // Closing flushes the buffered bytes, which the reads by path below depend on.
    f.close();

    // The line limit has to stop this read: the byte limit of 1048576 is far above the file size.
    const TTextHead byLines = ReadTextHead(path, 100, 1 << 20);
    EXPECT_FALSE(byLines.Complete);
    EXPECT_LT(byLines.Bytes.size(), bytes.size());
    EXPECT_GE(TextLines(DecodeTextHead(byLines, Enc::encUtf8)).size(), 100);

    // 19 bytes end inside the "ö" of the second line: the text ends after the names line, and the cut-off
    // sequence does not make the file look damaged
    const TTextHead byBytes = ReadTextHead(path, 1000, 19);
    EXPECT_FALSE(byBytes.Complete);
    // 9 bytes for the names line, 7 for "Müller", then ";", "K" and the first byte of "ö" make 19.
    // The whole "ü" before the cut is what shows UTF-8.
    EXPECT_EQ(byBytes.Bytes.size(), 19);
    EXPECT_EQ(DetectTextEncoding(byBytes), Enc::encUtf8);
    EXPECT_EQ(DecodeTextHead(byBytes, Enc::encUtf8), QStringLiteral("Name;Ort\n"));
    // without a line break the text keeps its whole characters
    EXPECT_EQ(DecodeTextHead({"M\xC3\xBCller;K\xC3", false}, Enc::encUtf8), QStringLiteral("Müller;K"));

    // Both limits lie above the file's 5001 lines and 70009 bytes.
    const TTextHead all = ReadTextHead(path, 100000, 1 << 20);
    EXPECT_TRUE(all.Complete);
    EXPECT_EQ(all.Bytes, bytes);

    EXPECT_THROW(ReadTextHead(dir.filePath(QStringLiteral("fehlt.csv")), 10, 100), EFOpenError);
}

// Records as the data source reads them: line breaks inside a value that opens with a quote belong to it.
TEST(TextFormatTest, SplitsTextIntoRecords)
{
    // The quote in 12" stands inside a value and opens nothing, the two CRs enclose an empty
    // record, and the doubled quote does not close its value, so the LF after it stays inside.
    const QString text = QStringLiteral("\"Name\nund\nVorname\";Ort\r\nBerg;12\" Pizza\r\rx;\"a\"\"\nb\"");
    EXPECT_EQ(TextRecords(text, u';', u'"'),
              QStringList({"\"Name\nund\nVorname\";Ort", "Berg;12\" Pizza", "", "x;\"a\"\"\nb\""}));
    // Without a quote character every line break ends a record, and the limit of 2 stops after
    // "und".
    EXPECT_EQ(TextRecords(text, u';', QChar(), 2), QStringList({"\"Name", "und"}));
    EXPECT_EQ(TextLines(QStringLiteral("a\r\nb\rc\n\nd")), QStringList({"a", "b", "c", "", "d"}));
}
