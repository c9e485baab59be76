/*
 * Holds an INI file in memory as a list of sections, each with its entries in file order, and an
 * index from case-folded section names to the list. Loading, SetStrings and SetText all go through
 * LoadLines, which replaces the whole content. The typed readers and writers convert to and from
 * text on top of ReadString and WriteString. Changes stay in memory until UpdateFile writes
 * everything back; comments and blank lines of the source are not kept.
 */
#include "platform/system/IniFiles.h"

#include <QFile>

namespace {
// Section names and keys compare without case: the hashes hold them case-folded.
QString Folded(const QString& S) { return S.toCaseFolded(); }
} // namespace

TMemIniFile::TMemIniFile(const QString& FileName) : FFileName(FileName)
{
    if (!FileName.isEmpty() && QFile::exists(FileName)) {
        TStringList list;
        list.LoadFromFile(FileName);
        // Encoding and byte order mark are remembered so that UpdateFile writes the file the way
        // it was found.
        FEncoding = list.Encoding();
        FWriteBOM = list.WriteBOM();
        LoadLines(list.ToStringList());
    }
}

// Starts empty even if the file exists; UpdateFile then replaces its content instead of adding to
// it.
TMemIniFile::TMemIniFile(const QString& FileName, NoLoad) : FFileName(FileName) {}

// ---------------------------------------------------------------- sections and their key hashes

const TMemIniFile::TEntry* TMemIniFile::TSection::Find(const QString& Ident) const
{
    // A small section is scanned: a hash of its own for each of many small sections costs more than it saves.
    if (Keys.isEmpty()) {
        for (const TEntry& e : Entries)
            if (e.Key.compare(Ident, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }
    const auto it = Keys.constFind(Folded(Ident));
    // The hash stores positions in Entries, so whoever removes or moves entries must call Reindex
    // afterwards.
    return it == Keys.constEnd() ? nullptr : &Entries[size_t(*it)];
}

void TMemIniFile::TSection::Add(const QString& Ident, const QString& Value)
{
    Entries.push_back({Ident, Value});
    if (Keys.isEmpty()) {
        // The entry that takes the section past HashedFrom triggers a hash over all entries,
        // itself included. From then on Add maintains the hash one key at a time.
        if (Entries.size() > HashedFrom)
            Reindex();
        return;
    }
    // A key that stands twice is found at its first line, as a scan in file order would find it.
    const QString key = Folded(Ident);
    if (!Keys.contains(key))
        Keys.insert(key, qsizetype(Entries.size() - 1));
}

void TMemIniFile::TSection::Reindex()
{
    // An empty hash is the sign for Find and Add that the section is scanned, so a section that
    // has shrunk enough goes back to scanning.
    Keys.clear();
    if (Entries.size() <= HashedFrom)
        return;
    Keys.reserve(qsizetype(Entries.size()));
    // Runs backwards because insert replaces: for a key at positions 0 and 3, the 3 is stored
    // first and then overwritten by 0, so the first line wins.
    for (size_t i = Entries.size(); i-- > 0;)
        Keys.insert(Folded(Entries[i].Key), qsizetype(i));
}

void TMemIniFile::LoadLines(const QStringList& Lines)
{
    FSections.clear();
    FSectionIndex.clear();
    TSection* current = nullptr;
    for (const QString& raw : Lines) {
        const QString s = raw.trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1Char(';')))
            continue;
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) {
            const QString name = s.mid(1, s.size() - 2);
            // A section name that appears again, in whatever case, continues the earlier section,
            // so the two are merged on the next save.
            current = FindSection(name);
            if (!current)
                current = AddSection(name);
            continue;
        }
        if (!current)
            continue; // lines before the first section belong to none
        // Only the first "=" divides: "a=b=c" is key "a" with value "b=c". Blanks next to it stay
        // part of key and value.
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        // A line without "=" is kept as a key with an empty value, and is written back with a "="
        // after it.
        if (eq < 0)
            current->Add(s, QString());
        else
            current->Add(s.left(eq), s.mid(eq + 1));
    }
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& Section) const
{
    const auto it = FSectionIndex.constFind(Folded(Section));
    return it == FSectionIndex.constEnd() ? nullptr : &**it;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& Section)
{
    return const_cast<TSection*>(static_cast<const TMemIniFile*>(this)->FindSection(Section));
}

// Does not look for an existing section; callers must do so first, since a second one would take
// over the index entry and hide the older one.
TMemIniFile::TSection* TMemIniFile::AddSection(const QString& Section)
{
    FSections.push_back({Section, {}, {}});
    // The index holds iterators into FSections, so these must stay valid while other sections are
    // added or erased.
    FSectionIndex.insert(Folded(Section), std::prev(FSections.end()));
    return &FSections.back();
}

const TMemIniFile::TEntry* TMemIniFile::FindEntry(const QString& Section, const QString& Ident) const
{
    const TSection* sec = FindSection(Section);
    return sec ? sec->Find(Ident) : nullptr;
}

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const TEntry* e = FindEntry(Section, Ident);
    return e ? e->Value : Default;
}

bool TMemIniFile::IsWritable(const QString& Section, const QString& Ident, const QString& Value)
{
    // A line break in any part would split the entry when the file is read again, and the
    // remainder could pass for another key or section.
    const auto hasBreak = [](const QString& S) {
        return S.contains(QLatin1Char('\n')) || S.contains(QLatin1Char('\r')) || S.contains(QChar(0x2028)) ||
            S.contains(QChar(0x2029)) || S.contains(QChar(0x85)) || S.contains(QLatin1Char('\f')) ||
            S.contains(QLatin1Char('\v'));
    };
    if (hasBreak(Section) || hasBreak(Ident) || hasBreak(Value))
        return false;
    // Lines are read trimmed: a key that then begins with "[" could make its line a section.
    return !Ident.contains(QLatin1Char('=')) && !Ident.trimmed().startsWith(QLatin1Char('['));
}

bool TMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // Checked before the section is looked up, so a refused write does not leave a new empty
    // section behind.
    if (!IsWritable(Section, Ident, Value))
        return false;
    TSection* sec = FindSection(Section);
    if (!sec)
        sec = AddSection(Section);
    if (const TEntry* e = sec->Find(Ident)) {
        // Find is const, but the entry belongs to a section that may be changed here. Where a key
        // stands twice, only its first line gets the new value.
        const_cast<TEntry*>(e)->Value = Value;
        return true;
    }
    sec->Add(Ident, Value);
    return true;
}

bool TMemIniFile::AppendString(const QString& Section, const QString& Ident, const QString& Value)
{
    if (!IsWritable(Section, Ident, Value))
        return false;
    TSection* sec = FindSection(Section);
    if (!sec)
        sec = AddSection(Section);
    // Adds without searching, so the same key can stand several times. ReadString then still
    // returns the first one; the others show up in ReadSectionValues.
    sec->Add(Ident, Value);
    return true;
}

void TMemIniFile::TrimSection(const QString& Section, qsizetype Count,
                              const std::function<bool(const QString& Ident)>& Keep)
{
    // Example: with entries A, B, C, D, a Count of 2 and a Keep that spares A, the first pass
    // marks A, the second marks D, and the section becomes A, D. Count also binds the spared
    // entries: if there are more of them, the oldest go.
    TSection* sec = FindSection(Section);
    if (!sec || qsizetype(sec->Entries.size()) <= Count)
        return;
    // From the newest back: the spared ones first, then the newest others, up to Count in all.
    std::vector<bool> bleibt(sec->Entries.size(), false);
    qsizetype behalten = 0;
    if (Keep)
        for (size_t i = sec->Entries.size(); i-- > 0 && behalten < Count;)
            if (Keep(sec->Entries[i].Key)) {
                bleibt[i] = true;
                ++behalten;
            }
    for (size_t i = sec->Entries.size(); i-- > 0 && behalten < Count;)
        if (!bleibt[i]) {
            bleibt[i] = true;
            ++behalten;
        }
    std::vector<TEntry> rest;
    rest.reserve(size_t(behalten));
    // Copying in ascending order keeps the file order, although the entries were chosen from the
    // back.
    for (size_t i = 0; i < sec->Entries.size(); ++i)
        if (bleibt[i])
            rest.push_back(std::move(sec->Entries[i]));
    sec->Entries = std::move(rest);
    sec->Reindex();
}

int32_t TMemIniFile::IntegerOf(const QString& Value, int32_t Default)
{
    // Trimming matters at the end of the text too, as the integer parser accepts leading blanks
    // but no trailing ones.
    QString s = Value.trimmed();
    // "0x1F" becomes "$1F" and reads as 31. A bare "0x" is left alone, fails to parse and gives
    // Default.
    if (s.size() > 2 && s[0] == QLatin1Char('0') && (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X')))
        s = QLatin1Char('$') + s.mid(2);
    return StrToIntDef(s, Default);
}

int32_t TMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int32_t Default) const
{
    // A missing key arrives as empty text, which is no number, so it gives Default just like an
    // unreadable value.
    return IntegerOf(ReadString(Section, Ident, QString()), Default);
}

void TMemIniFile::WriteInteger(const QString& Section, const QString& Ident, int32_t Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

double TMemIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    const QString s = ReadString(Section, Ident, QString());
    double v = 0;
    // Default covers a missing key, an empty value and unreadable text alike. The decimal
    // separator comes from the current format settings, so a file written under other settings may
    // not be readable as numbers.
    return !s.isEmpty() && TryStrToFloat(s, v, FormatSettings()) ? v : Default;
}

void TMemIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TMemIniFile::ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const
{
    const QString s = ReadString(Section, Ident, QString());
    TDateTime v = 0;
    return !s.isEmpty() && TryStrToDate(s, v) ? v : Default;
}

void TMemIniFile::WriteDate(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateToStr(Value));
}

TDateTime TMemIniFile::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    const QString s = ReadString(Section, Ident, QString());
    TDateTime v = 0;
    return !s.isEmpty() && TryStrToDateTime(s, v) ? v : Default;
}

void TMemIniFile::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateTimeToStr(Value));
}

bool TMemIniFile::SectionExists(const QString& Section) const { return FindSection(Section) != nullptr; }

bool TMemIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return FindEntry(Section, Ident) != nullptr;
}

void TMemIniFile::ReadSection(const QString& Section, TStrings* Strings) const
{
    // Cleared before the lookup, so an unknown section gives an empty list and not the caller's
    // old lines.
    Strings->Clear();
    if (const TSection* sec = FindSection(Section))
        for (const TEntry& e : sec->Entries)
            Strings->Add(e.Key);
}

void TMemIniFile::ReadSectionValues(const QString& Section, TStrings* Strings) const
{
    Strings->Clear();
    if (const TSection* sec = FindSection(Section))
        for (const TEntry& e : sec->Entries)
            Strings->Add(e.Key + QLatin1Char('=') + e.Value);
}

void TMemIniFile::ReadSections(TStrings* Strings) const
{
    Strings->Clear();
    for (const TSection& sec : FSections)
        Strings->Add(sec.Name);
}

void TMemIniFile::EraseSection(const QString& Section)
{
    const auto it = FSectionIndex.find(Folded(Section));
    if (it == FSectionIndex.end())
        return;
    // The list entry goes first, because its iterator is stored in the index entry that the next
    // line removes.
    FSections.erase(*it);
    FSectionIndex.erase(it);
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    TSection* sec = FindSection(Section);
    const TEntry* e = sec ? sec->Find(Ident) : nullptr;
    if (!e)
        return;
    // The distance from the start of the array turns the found pointer into a position. Only the
    // first line of a repeated key is removed, and the next one then becomes the one that is
    // found.
    sec->Entries.erase(sec->Entries.begin() + (e - sec->Entries.data()));
    sec->Reindex();
}

void TMemIniFile::Clear()
{
    // List and index are emptied together, as the index would otherwise point to sections that are
    // gone.
    FSections.clear();
    FSectionIndex.clear();
}

void TMemIniFile::GetStrings(TStrings* List) const
{
    List->Clear();
    for (const TSection& sec : FSections) {
        List->Add(QLatin1Char('[') + sec.Name + QLatin1Char(']'));
        for (const TEntry& e : sec.Entries)
            List->Add(e.Key + QLatin1Char('=') + e.Value);
        // The blank line only separates the sections for the reader; LoadLines skips it.
        List->Add(QString());
    }
}

void TMemIniFile::SetStrings(const TStrings* List) { LoadLines(List->ToStringList()); }

void TMemIniFile::SetText(const QString& Text)
{
    // The string list serves just to split the text into lines. Encoding and byte order mark for
    // saving stay as they were.
    TStringList list;
    list.SetText(Text);
    LoadLines(list.ToStringList());
}

void TMemIniFile::UpdateFile()
{
    // The file is rebuilt from memory as a whole, so lines that LoadLines skipped are no longer in
    // it after saving.
    TStringList list;
    GetStrings(&list);
    list.SetWriteBOM(FWriteBOM);
    list.SaveToFile(FFileName, FEncoding);
}
