// The records of a mail-merge text file, read in a streaming way: opening builds a sparse index of record start
// offsets (the start of every 128th record) and keeps no record text; a record is read back from the file when it
// is asked for, through a small read window, from the nearest indexed start forward (the record after the last one
// read is found at once, so that reading in order reads every record once). A file of millions of records costs a
// few kilobytes of index. Record length is bounded, so a hostile file (one endless line, binary bytes) ends with a
// German error instead of unbounded memory.
//
// The text encoding is decided once per file: a byte-order mark selects UTF-8 or UTF-16; without one the file is
// UTF-8 when its bytes read mostly as well-formed UTF-8 (see TUtf8Tally), else Windows-1252. Damaged bytes of a
// UTF-8 or UTF-16 file become U+FFFD; they never switch the encoding of the record they stand in.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Counts how UTF-8-like a byte stream is, fed in pieces of any size (a sequence may straddle two pieces).
class TUtf8Tally {
public:
    void Feed(const char* Bytes, int64_t Length);
    // Well-formed sequences of two to four bytes seen so far.
    int64_t Valid() const { return FValid; }
    // Bytes above 127 that belong to no well-formed sequence; a sequence cut off by the end of the input counts
    // only when Finished says the input is complete.
    int64_t Invalid(bool Finished = true) const { return FInvalid + (Finished ? FPendingLength : 0); }
    // The bytes read as UTF-8: at least one well-formed sequence, and at least as many of them as damaged bytes.
    // A file without any byte above 127 is plain ASCII and not UTF-8 by this rule.
    bool IsUtf8(bool Finished = true) const { return FValid > 0 && Invalid(Finished) <= FValid; }

private:
    void Step(uint8_t C);
    int64_t FValid = 0;
    int64_t FInvalid = 0;
    // The sequence being read: its lead byte's expected length, the bytes seen and the code point so far.
    int FNeed = 0;
    int FPendingLength = 0;
    uint32_t FCode = 0;
};

// Splits delimited text into records, one unit (byte or UTF-16 unit) at a time: a quote character opens a
// quoted value only at the start of a value, a line break outside a quoted value ends a record, and the LF of a
// CR LF pair belongs to the CR before it. The state is the same at every record start, so that reading may begin
// at any record.
template <class Unit>
struct TSDRecordSplit {
    enum TStep { Data, Ended, PairedLF };

    Unit Separator = 0;
    Unit Quote = 0; // 0: none
    bool InQuote = false, AtFieldStart = true, JustClosed = false, PendingCR = false;

    TStep Step(Unit U)
    {
        if (PendingCR) {
            PendingCR = false;
            if (U == Unit('\n'))
                return PairedLF;
        }
        PendingCR = U == Unit('\r');
        if (Quote != 0) {
            if (U == Quote) {
                // A quote opens a quoted value only at the start of a value; a second one right after the
                // closing quote is a doubled quote and reopens it. Elsewhere it is an ordinary character.
                if (InQuote) {
                    InQuote = false;
                    JustClosed = true;
                } else if (AtFieldStart || JustClosed) {
                    InQuote = true;
                    JustClosed = false;
                }
                AtFieldStart = false;
                return Data;
            }
            JustClosed = false;
            if (!InQuote)
                AtFieldStart = U == Separator;
        }
        if (!InQuote && (U == Unit('\n') || U == Unit('\r'))) {
            AtFieldStart = true;
            JustClosed = false;
            return Ended;
        }
        return Data;
    }
};

class TSDRecordFile {
public:
    enum TEncoding { encAnsi, encUtf8, encUtf16LE, encUtf16BE };

    // Limits; tests lower them to show the errors with small files.
    static int64_t MaxRecordBytes;
    static int64_t MaxRecords;

    // Indexes the file. Separator and Quote are the characters of a delimited file (Quote null: none); a quote
    // character opens a quoted value only at the start of a value, and line breaks inside quotes belong to the
    // value. SkipFirst leaves the names line out. On failure the index is empty, Error holds the German message and
    // NotFound tells a missing or unreadable file from a bad one.
    bool Open(const QString& FileName, QChar Separator, QChar Quote, bool SkipFirst, QString& Error, bool& NotFound);
    void Close();
    static bool HasUtf8Bom(const QString& FileName);
    // The encoding a byte-order mark at the start of Bytes selects, and the mark's length (0 when none, and then
    // encAnsi).
    static TEncoding BomEncoding(QByteArrayView Bytes, int& BomLength);
    // Bytes decoded in Encoding; damaged UTF-8 or UTF-16 becomes U+FFFD, an odd last byte of UTF-16 included.
    static QString Decode(QByteArrayView Bytes, TEncoding Encoding);

    // Asked after each megabyte while Open indexes the file, with the bytes read and the file's size; false ends
    // the indexing, which then fails with a message that names the file and says that its reading was cancelled.
    std::function<bool(int64_t Done, int64_t Total)> Progress;
    bool Cancelled() const { return FCancelled; }

    int32_t Count() const { return FCount; }
    TEncoding Encoding() const { return FEncoding; }
    // The decoded text of a record without its line break; an empty text when the file cannot be read any more.
    QString Record(int32_t Index);

    // Records between two indexed starts.
    static constexpr int32_t IndexStride = 128;

private:
    template <class Unit>
    bool Scan(QChar Separator, QChar Quote, bool SkipFirst, QString& Error);
    // The start of the record after the one that starts at From (the end of the data after the last one).
    template <class Unit>
    int64_t NextStart(int64_t From);
    int64_t NextStart(int64_t From);
    // A view into the read window, valid until the next call.
    QByteArrayView Bytes(int64_t From, int64_t Length);

    QFile FFile;
    QString FFileName; // the name Open was given (a file opened by its descriptor keeps none)
    TEncoding FEncoding = encAnsi;
    int64_t FDataStart = 0;
    // The separator and quote as units of the file (quote 0: none).
    char16_t FSeparatorUnit = 0;
    char16_t FQuoteUnit = 0;
    int32_t FCount = 0;
    bool FCancelled = false;
    // The start of records 0, IndexStride, 2 × IndexStride …; each record's bytes run to the next record's start
    // (the end of the data for the last) and include its line break.
    std::vector<int64_t> FIndex;
    int64_t FEnd = 0;
    // The last record read: its number, its start and the next record's start.
    int32_t FCursor = -1;
    int64_t FCursorStart = 0;
    int64_t FCursorEnd = 0;
    QByteArray FWindow;
    int64_t FWindowPos = -1;
};
