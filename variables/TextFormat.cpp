// Reading the start of a foreign text file and guessing its layout.
#include "variables/TextFormat.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegularFile.h"
#include "variables/Seriendruck.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

// Takes a text file from its first bytes to a guess of its encoding and layout. The head is read
// in pieces, its encoding is detected, the bytes are decoded with it, and the text is then tried
// as delimited values and as fixed-width columns. The functions share no state: each gets the
// result of the step before as a parameter. Whether the head is the whole file travels with the
// bytes, because detection and decoding must treat a cut-off end differently from a real one.
TTextHead ReadTextHead(const QString& FileName, int MaxLines, int64_t MaxBytes)
{
    // Through the one reader: a FIFO or a device is refused at once. Only the head is read, so the size
    // is not bounded here.
    QFile file;
    TRegularFile checked;
    if (!OpenRegularFile(file, FileName, std::numeric_limits<int64_t>::max(), checked))
        throw EFOpenError(checked.Status == TRegularFileStatus::NotRegular
                              ? RegularFileProblem(FileName, checked, std::numeric_limits<int64_t>::max())
                              : QStringLiteral("Datei %1 kann nicht geöffnet werden. %2")
                                    .arg(FileName, checked.Reason.isEmpty() ? QStringLiteral("Die Datei gibt es nicht.")
                                                                            : checked.Reason));
    constexpr int64_t kPiece = 64 * 1024;
    TTextHead head;
    int lines = 0;
    while (head.Bytes.size() < MaxBytes) {
        const qsizetype old = head.Bytes.size();
        // The last piece is cut to what MaxBytes leaves: with a limit of 100000, full reads ask
        // for 65536 and then 34464 bytes.
        const int64_t want = std::min<int64_t>(kPiece, MaxBytes - old);
        head.Bytes.resize(old + qsizetype(want));
        const qint64 got = file.read(head.Bytes.data() + old, want);
        if (got < 0)
            throw EFOpenError(QStringLiteral("Datei %1 kann nicht gelesen werden. %2").arg(FileName, file.errorString()));
        // A read may return less than was asked for; without this trim the unread rest of the
        // buffer would be counted and decoded as text.
        head.Bytes.resize(old + qsizetype(got));
        if (got == 0) {
            head.Complete = true;
            return head;
        }
        // A UTF-16 line break has a zero byte beside it; counting the byte alone is close enough to stop reading.
        lines += int(std::count(head.Bytes.constBegin() + old, head.Bytes.constEnd(), '\n'));
        // Tested after a whole piece, so the head may hold more than MaxLines line breaks. A file
        // that breaks its lines with CR alone adds nothing to the count and is read up to
        // MaxBytes.
        if (lines >= MaxLines)
            break;
    }
    // A limit can fall exactly on the end of the file; atEnd tells that case from a head that was
    // cut.
    head.Complete = file.atEnd();
    return head;
}

// UTF-16 can only come from the byte-order mark: without one, the answer is UTF-8 or the ANSI code
// page.
TSDRecordFile::TEncoding DetectTextEncoding(const TTextHead& Head)
{
    int bom = 0;
    const TSDRecordFile::TEncoding encoding = TSDRecordFile::BomEncoding(Head.Bytes, bom);
    if (bom > 0)
        return encoding;
    TUtf8Tally tally;
    tally.Feed(Head.Bytes.constData(), Head.Bytes.size());
    return tally.IsUtf8(Head.Complete) ? TSDRecordFile::encUtf8 : TSDRecordFile::encAnsi;
}

namespace {

// The length of Bytes without a UTF-8 sequence cut off at its end.
qsizetype WholeUtf8(QByteArrayView Bytes)
{
    const qsizetype n = Bytes.size();
    // Goes back over at most four bytes, the longest UTF-8 sequence, to the last one that is not a
    // continuation byte (binary 10xxxxxx).
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto c = uint8_t(Bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        // The lead byte tells how long its sequence should be. With E2 82 at the end, length is 3
        // but back only 2, so both bytes go; with E2 82 AC, both are 3 and nothing is cut.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    // Bytes is empty or has no lead byte near its end, so there is no cut sequence to remove.
    return n;
}

} // namespace

QString DecodeTextHead(const TTextHead& Head, TSDRecordFile::TEncoding Encoding)
{
    int bom = 0;
    // Only the length of the mark is wanted here; the encoding to decode with is the caller's
    // choice.
    TSDRecordFile::BomEncoding(Head.Bytes, bom);
    QByteArrayView bytes = QByteArrayView(Head.Bytes).sliced(bom);
    const bool wide = Encoding == TSDRecordFile::encUtf16LE || Encoding == TSDRecordFile::encUtf16BE;
    if (!Head.Complete) {
        qsizetype cut = -1;
        if (wide) {
            // Offset of the low byte within a code unit. The other byte must be zero, or a
            // character such as U+010A would pass for a line break.
            const int low = Encoding == TSDRecordFile::encUtf16LE ? 0 : 1;
            // Starts at the last complete code unit and goes back by whole units: 7 bytes are
            // rounded down to 6, and i begins at 4.
            for (qsizetype i = (bytes.size() & ~qsizetype(1)) - 2; i >= 0 && cut < 0; i -= 2)
                if ((bytes[i + low] == '\n' || bytes[i + low] == '\r') && bytes[i + 1 - low] == 0)
                    cut = i + 2;
        } else {
            // Looking at single bytes is enough for UTF-8 too, since the bytes of a multi-byte
            // sequence are all 0x80 or higher.
            for (qsizetype i = bytes.size() - 1; i >= 0 && cut < 0; --i)
                if (bytes[i] == '\n' || bytes[i] == '\r')
                    cut = i + 1;
        }
        if (cut >= 0) {
            bytes.truncate(cut);
        } else if (wide) {
            // There is no line break to cut at. An odd last byte is half a code unit and is
            // dropped before decoding.
            bytes.truncate(bytes.size() & ~qsizetype(1));
            const QString text = TSDRecordFile::Decode(bytes, Encoding);
            // A replacement character at the end is taken for a surrogate pair cut in half and
            // removed; one that really stands there in the file goes as well.
            return text.endsWith(QChar::ReplacementCharacter) ? text.chopped(1) : text;
        } else if (Encoding == TSDRecordFile::encUtf8) {
            bytes.truncate(WholeUtf8(bytes));
        }
    }
    return TSDRecordFile::Decode(bytes, Encoding);
}

QStringList TextLines(const QString& Text)
{
    QStringList lines;
    const qsizetype n = Text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << Text.mid(start, i - start);
        // CR LF is one break; without this step the LF would add an empty line after every line.
        if (c == QLatin1Char('\r') && i + 1 < n && Text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text behind the last break is a line of its own. "a" followed by one LF gives one line, by
    // two LFs "a" and an empty line.
    if (start < n)
        lines << Text.mid(start);
    return lines;
}

QStringList TextRecords(const QString& Text, QChar Separator, QChar Quote, int MaxRecords)
{
    QStringList records;
    const qsizetype n = Text.size();
    qsizetype start = 0;
    TSDRecordSplit<char16_t> split;
    split.Separator = Separator.unicode();
    split.Quote = Quote.unicode();
    for (qsizetype i = 0; i < n && (MaxRecords < 0 || records.size() < MaxRecords); ++i) {
        // The splitter remembers what came before, such as an open quote, so every character has
        // to pass through it once and in order.
        const auto step = split.Step(Text[i].unicode());
        // The CR before has already ended the record. Its LF is skipped here, or it would become
        // the first character of the next record.
        if (step == TSDRecordSplit<char16_t>::PairedLF && start == i) {
            start = i + 1;
        } else if (step == TSDRecordSplit<char16_t>::Ended) {
            records << Text.mid(start, i - start);
            start = i + 1;
        }
    }
    // When the loop stopped at MaxRecords, the remaining text must not be added as one more
    // record.
    if (start < n && (MaxRecords < 0 || records.size() < MaxRecords))
        records << Text.mid(start);
    return records;
}

namespace {

// The records a guess looks at.
constexpr int kSampleRecords = 100;

// Values enclosed in Quote: a quote at the start of a value whose closing quote ends the value.
int EnclosedValues(const QString& Record, QChar Separator, QChar Quote)
{
    int enclosed = 0;
    const qsizetype n = Record.size();
    qsizetype i = 0;
    while (i <= n) {
        if (i < n && Record[i] == Quote) {
            qsizetype j = i + 1;
            while (j < n) {
                if (Record[j] == Quote) {
                    // A doubled quote stands for a quote inside the value and does not close it.
                    if (j + 1 < n && Record[j + 1] == Quote) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With ";" and the double quote, the record "x;y";z;"q"r counts one: the first value
            // ends with its quote, the last goes on with r. An unclosed quote leaves j at n and
            // does not count.
            if (j < n && (j + 1 == n || Record[j + 1] == Separator))
                ++enclosed;
            i = j + 1;
        }
        while (i < n && Record[i] != Separator)
            ++i;
        ++i;
    }
    return enclosed;
}

// How well one pair of separator and quote fits the sample. Agreeing leaves out the first record,
// which sets the number of values; Enclosed stays 0 without a quote character.
struct TCandidate {
    bool Valid = false;
    int Agreeing = 0;
    int Enclosed = 0;
};

TCandidate Judge(const QString& Text, QChar Separator, QChar Quote)
{
    TCandidate result;
    QStringList records = TextRecords(Text, Separator, Quote, kSampleRecords);
    // Empty lines would split into a different number of values and could spoil the comparison of
    // the first two records.
    records.removeAll(QString());
    if (records.size() < 2)
        return result;
    const auto first = TSeriendruckInfo::SplitDelimited(records[0], Separator, Quote, -1).size();
    if (first < 2 || TSeriendruckInfo::SplitDelimited(records[1], Separator, Quote, -1).size() != first)
        return result;
    result.Valid = true;
    // Later records may differ without ruling the pair out; they only lower its rank. Value counts
    // of 3, 3, 2 and 3 give Agreeing 2.
    for (qsizetype i = 1; i < records.size(); ++i)
        if (TSeriendruckInfo::SplitDelimited(records[i], Separator, Quote, -1).size() == first)
            ++result.Agreeing;
    if (!Quote.isNull())
        for (const QString& record : records)
            result.Enclosed += EnclosedValues(record, Separator, Quote);
    return result;
}

// The best delimited reading with one of Separators; Kind gkNone when none fits.
TTextLayoutGuess BestDelimited(const QString& Text, std::initializer_list<QChar> Separators)
{
    TTextLayoutGuess best;
    int bestAgreeing = -1;
    bool bestQuoted = false;
    for (QChar separator : Separators)
        for (QChar quote : {QChar(), QChar(u'"'), QChar(u'\'')}) {
            const TCandidate c = Judge(Text, separator, quote);
            // A quote character has to earn its place: only enclosed values count for it.
            if (!c.Valid || (!quote.isNull() && c.Enclosed == 0))
                continue;
            const bool quoted = c.Enclosed > 0;
            // Agreeing is compared first, enclosed values only on a tie. The comparison is strict,
            // so of equal candidates the one tried first stays.
            if (std::tie(c.Agreeing, quoted) > std::tie(bestAgreeing, bestQuoted)) {
                best.Kind = TTextLayoutGuess::gkDelimited;
                best.Separator = separator;
                best.Quote = quote;
                bestAgreeing = c.Agreeing;
                bestQuoted = quoted;
            }
        }
    return best;
}

} // namespace

// Lays the lines over each other: a column is marked as soon as one line has something other than
// a blank there. "ab  cd" and "x   yz" mark columns 0, 1, 4 and 5, which gives one break at 4.
// Blank columns at the end give none.
std::vector<int32_t> TextColumnBreaks(const QStringList& Lines, int From)
{
    std::vector<int32_t> breaks;
    std::vector<bool> marked;
    for (int i = std::max(From, 0); i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        if (size_t(line.size()) > marked.size())
            marked.resize(size_t(line.size()), false);
        for (int p = 0; p < line.size(); ++p)
            if (line[p] != QLatin1Char(' '))
                marked[size_t(p)] = true;
    }
    bool blank = false;
    for (size_t p = 1; p < marked.size(); ++p) {
        if (!marked[p])
            blank = true;
        else if (blank) {
            breaks.push_back(int32_t(p));
            blank = false;
        }
    }
    return breaks;
}

int32_t TextProfileLength(const QStringList& Lines, int From)
{
    qsizetype length = 0;
    for (int i = std::max(From, 0); i < Lines.size(); ++i)
        length = std::max(length, Lines[i].size());
    return int32_t(length);
}

TTextLayoutGuess GuessTextLayout(const QString& Text)
{
    TTextLayoutGuess guess = BestDelimited(Text, {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u'|')});
    if (guess.Kind != TTextLayoutGuess::gkNone)
        return guess;
    // The lines are sampled separately, because the fixed-width test needs physical lines and no
    // quoting.
    const QStringList lines = TextLines(Text).mid(0, kSampleRecords);
    if (lines.size() > 2) {
        // The first line may differ, as a heading would, so length and columns are measured from
        // the second line on.
        const qsizetype length = lines[1].size();
        bool same = length > 0;
        for (int i = 2; i < lines.size() && same; ++i)
            same = lines[i].size() == length;
        if (same && !TextColumnBreaks(lines, 1).empty()) {
            guess.Kind = TTextLayoutGuess::gkFixed;
            return guess;
        }
    }
    // The blank is tried last: columns padded with blanks could also split evenly at them and
    // would then never be recognised as fixed width.
    return BestDelimited(Text, {QChar(u' ')});
}

TTextFormatGuess GuessTextFormat(const TTextHead& Head)
{
    TTextFormatGuess guess;
    guess.Encoding = DetectTextEncoding(Head);
    guess.Layout = GuessTextLayout(DecodeTextHead(Head, guess.Encoding));
    return guess;
}
