// What the text import wizard needs from a foreign text file before the data source reads it: the start of the
// file, read without reading the rest; its text; its records; and a guess of how it is laid out. No widgets here,
// so every rule is tested without a screen.
#pragma once

#include "variables/SDRecordFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The start of a file: at most MaxLines lines and MaxBytes bytes. Complete is true when it is the whole file.
struct TTextHead {
    QByteArray Bytes;
    bool Complete = false;
};

// Reads the start of the file in small pieces and stops at MaxLines line breaks or MaxBytes bytes, whichever comes
// first. The file is opened through the one reader; an unreadable file and one that is no regular file (a FIFO, a
// device) raise EFOpenError with the German message, at once. Only the head is read, whatever the file's size.
TTextHead ReadTextHead(const QString& FileName, int MaxLines, int64_t MaxBytes);

// The encoding of a file that starts with Head: a byte-order mark, else UTF-8 when the bytes read as UTF-8
// (TUtf8Tally; a sequence cut off at the end of an incomplete head does not count), else the ANSI code page.
TSDRecordFile::TEncoding DetectTextEncoding(const TTextHead& Head);

// The text of the head in Encoding, without the byte-order mark. An incomplete head ends at its last line break, so
// that no line and no character is shown cut off (a head without any line break is kept whole, as far as its last
// whole character).
QString DecodeTextHead(const TTextHead& Head, TSDRecordFile::TEncoding Encoding);

// The physical lines of Text: they end at CR LF, CR or LF; a last empty line is not a line.
QStringList TextLines(const QString& Text);

// The records of Text as the data source reads them: with a quote character, a quote at the start of a value opens
// a quoted value in which line breaks and separators are part of the value; every other line break ends a record.
// The records keep their quotes (split them with TSeriendruckInfo::SplitDelimited). At most MaxRecords (all when
// negative).
QStringList TextRecords(const QString& Text, QChar Separator, QChar Quote, int MaxRecords = -1);

// A guess of how a text file is laid out.
struct TTextLayoutGuess {
    enum TKind { gkNone, gkDelimited, gkFixed };
    TKind Kind = gkNone;
    // For gkDelimited; TAB and none otherwise.
    QChar Separator = QLatin1Char('\t');
    QChar Quote;
};

// Guesses the layout from the text of the file's first lines:
// 1. Delimited by TAB, ";", "," or "|" when the first record splits into at least two values and the second into
//    as many. Each separator is tried without quote character and with '"' and "'"; a quote character is chosen
//    only when values are enclosed in it. Of several that fit, the one whose value count holds for the most
//    records wins, then one with enclosed values; remaining ties go in the order above.
// 2. Fixed width when there are more than two lines, every line from the second on is as long as the second, and
//    blank columns separate at least two fields there.
// 3. Delimited by blanks by the rule of 1.
// 4. Else nothing.
TTextLayoutGuess GuessTextLayout(const QString& Text);

// Encoding and layout of a file that starts with Head.
struct TTextFormatGuess {
    TSDRecordFile::TEncoding Encoding = TSDRecordFile::encAnsi;
    TTextLayoutGuess Layout;
};
TTextFormatGuess GuessTextFormat(const TTextHead& Head);

// Column breaks of fixed-width lines, from line From on: a break b stands where a column that is not blank in
// every line follows one or more columns that are (the first column does not count).
std::vector<int32_t> TextColumnBreaks(const QStringList& Lines, int From);
// The length of the longest of those lines.
int32_t TextProfileLength(const QStringList& Lines, int From);
