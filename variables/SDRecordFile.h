// The records of a mail-merge text file, read in a streaming way: opening builds an index of record start offsets
// (8 bytes per record) and keeps no record text; a record is read back from the file when it is asked for, through
// a small read window, so that a file of millions of records costs little memory. Record length is bounded, so a
// hostile file (one endless line, binary bytes) ends with a German error instead of unbounded memory.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

class TSDRecordFile {
public:
    enum TEncoding { encAnsi, encUtf8, encUtf16LE, encUtf16BE };
    // How quote characters are recognised when the record ends are found: anywhere in a value (foreign text files)
    // or only at the start of a value (own data files written with quoting).
    enum TQuoteMode { qmNone, qmAnywhere, qmFieldStart };

    // Limits; tests lower them to show the errors with small files.
    static int64_t MaxRecordBytes;
    static int64_t MaxRecords;

    // Indexes the file. Separator and Quote are the characters of a delimited file; line breaks inside quotes then
    // belong to the value. SkipFirst leaves the names line out. On failure the index is empty, Error holds the
    // German message and NotFound tells a missing or unreadable file from a bad one.
    bool Open(const QString& FileName, QChar Separator, QChar Quote, TQuoteMode Mode, bool SkipFirst, QString& Error,
              bool& NotFound);
    void Close();
    static bool HasUtf8Bom(const QString& FileName);

    int32_t Count() const { return FStarts.empty() ? 0 : int32_t(FStarts.size() - 1); }
    TEncoding Encoding() const { return FEncoding; }
    // The decoded text of a record without its line break; an empty text when the file cannot be read any more.
    QString Record(int32_t Index);

private:
    template <class Unit>
    bool Scan(QChar Separator, QChar Quote, TQuoteMode Mode, bool SkipFirst, QString& Error);
    // A view into the read window, valid until the next call.
    QByteArrayView Bytes(int64_t From, int64_t Length);
    QString Decode(QByteArrayView Bytes) const;

    QFile FFile;
    TEncoding FEncoding = encAnsi;
    int64_t FDataStart = 0;
    // Start of every record and, last, the end of the data; each record's bytes include its line break.
    std::vector<int64_t> FStarts;
    QByteArray FWindow;
    int64_t FWindowPos = -1;
};

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const char* Bytes, int64_t Length);
