// The in-memory ini file: a whole ini-format text held as sections of key/value lines, read at
// construction and written back by UpdateFile. Section names and keys compare without case.
// Sections and the keys of a section are found through hashes, so that a file of a hundred thousand
// sections loads, and a section of a hundred thousand keys takes a new key, without a scan.
#pragma once
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/SysUtils.h"
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

class TMemIniFile : public TObject {
public:
    // Reads FileName when it exists; otherwise starts empty. The name is kept for UpdateFile.
    explicit TMemIniFile(const QString& FileName);
    ~TMemIniFile() override = default;
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    QString FileName() const { return FFileName; }
    TTextEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TTextEncoding Value) { FEncoding = Value; }
    // Whether UpdateFile starts the file with a byte-order mark.
    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool Value) { FWriteBOM = Value; }

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // Writing leaves out (and gives false for) an entry that would change the file's structure: a
    // line break anywhere, a key holding "=" or beginning with "[". The entry keeps what it had.
    // Options are written at exit and from destructors, where an exception would end the program,
    // so this refuses without raising.
    static bool IsWritable(const QString& Section, const QString& Ident, const QString& Value);
    bool WriteString(const QString& Section, const QString& Ident, const QString& Value);
    // Adds a line at the end of the section even when the key is there already.
    bool AppendString(const QString& Section, const QString& Ident, const QString& Value);
    // Keeps the last Count entries of a section (the newest, since new keys are appended) and drops
    // the others; Keep may spare entries from dropping, which then count towards Count.
    void TrimSection(const QString& Section, qsizetype Count,
                     const std::function<bool(const QString& Ident)>& Keep = nullptr);
    // "0x"/"0X" marks hexadecimal; a value that is no integer gives Default.
    int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default) const;
    // A value text read as ReadInteger reads it.
    static int32_t IntegerOf(const QString& Value, int32_t Default);
    void WriteInteger(const QString& Section, const QString& Ident, int32_t Value);
    // Numbers and dates in the program's regional format settings.
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
    void WriteFloat(const QString& Section, const QString& Ident, double Value);
    TDateTime ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const;
    void WriteDate(const QString& Section, const QString& Ident, TDateTime Value);
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const;
    void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value);

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    // The keys of a section, in file order.
    void ReadSection(const QString& Section, TStrings* Strings) const;
    // Every entry line of a section as key=value.
    void ReadSectionValues(const QString& Section, TStrings* Strings) const;
    void ReadSections(TStrings* Strings) const;
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);
    void Clear();

    // The whole content as ini text, and replacing the content by ini text.
    void GetStrings(TStrings* List) const;
    void SetStrings(const TStrings* List);
    void SetText(const QString& Text);

    // Writes every section to FileName atomically; EFCreateError when it cannot be written.
    void UpdateFile();

protected:
    // Starts empty without reading, for constructors that fill the content themselves.
    struct NoLoad {};
    TMemIniFile(const QString& FileName, NoLoad);

private:
    struct TEntry {
        QString Key;
        QString Value;
    };
    // A section's entries in file order, and, once it has more than HashedFrom of them, the position of
    // the first entry of each key (folded case).
    struct TSection {
        static constexpr size_t HashedFrom = 32;
        QString Name;
        std::vector<TEntry> Entries;
        QHash<QString, qsizetype> Keys;
        const TEntry* Find(const QString& Ident) const;
        void Add(const QString& Ident, const QString& Value);
        void Reindex();
    };
    const TSection* FindSection(const QString& Section) const;
    TSection* FindSection(const QString& Section);
    TSection* AddSection(const QString& Section);
    const TEntry* FindEntry(const QString& Section, const QString& Ident) const;
    void LoadLines(const QStringList& Lines);

    QString FFileName;
    // In file order; a list, so that erasing one of many sections moves none of the others.
    std::list<TSection> FSections;
    QHash<QString, std::list<TSection>::iterator> FSectionIndex; // by folded name
    TTextEncoding FEncoding = TTextEncoding::Ansi;
    bool FWriteBOM = false;
};
