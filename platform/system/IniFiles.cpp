#include "platform/system/IniFiles.h"

#include <QFile>

namespace {
bool SameKey(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }
} // namespace

TMemIniFile::TMemIniFile(const QString& FileName) : FFileName(FileName)
{
    if (!FileName.isEmpty() && QFile::exists(FileName)) {
        TStringList list;
        list.LoadFromFile(FileName);
        FEncoding = list.Encoding();
        FWriteBOM = list.WriteBOM();
        LoadLines(list.ToStringList());
    }
}

TMemIniFile::TMemIniFile(const QString& FileName, NoLoad) : FFileName(FileName) {}

void TMemIniFile::LoadLines(const QStringList& Lines)
{
    FSections.clear();
    TSection* current = nullptr;
    for (const QString& raw : Lines) {
        const QString s = raw.trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1Char(';')))
            continue;
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) {
            const QString name = s.mid(1, s.size() - 2);
            current = FindSection(name);
            if (!current) {
                FSections.push_back({name, {}});
                current = &FSections.back();
            }
            continue;
        }
        if (!current)
            continue; // lines before the first section belong to none
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->Entries.push_back({s, QString()});
        else
            current->Entries.push_back({s.left(eq), s.mid(eq + 1)});
    }
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& Section) const
{
    for (const TSection& sec : FSections)
        if (SameKey(sec.Name, Section))
            return &sec;
    return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& Section)
{
    return const_cast<TSection*>(static_cast<const TMemIniFile*>(this)->FindSection(Section));
}

const TMemIniFile::TEntry* TMemIniFile::FindEntry(const QString& Section, const QString& Ident) const
{
    const TSection* sec = FindSection(Section);
    if (!sec)
        return nullptr;
    for (const TEntry& e : sec->Entries)
        if (SameKey(e.Key, Ident))
            return &e;
    return nullptr;
}

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const TEntry* e = FindEntry(Section, Ident);
    return e ? e->Value : Default;
}

bool TMemIniFile::IsWritable(const QString& Section, const QString& Ident, const QString& Value)
{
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
    if (!IsWritable(Section, Ident, Value))
        return false;
    TSection* sec = FindSection(Section);
    if (!sec) {
        FSections.push_back({Section, {}});
        sec = &FSections.back();
    }
    for (TEntry& e : sec->Entries)
        if (SameKey(e.Key, Ident)) {
            e.Value = Value;
            return true;
        }
    sec->Entries.push_back({Ident, Value});
    return true;
}

bool TMemIniFile::AppendString(const QString& Section, const QString& Ident, const QString& Value)
{
    if (!IsWritable(Section, Ident, Value))
        return false;
    TSection* sec = FindSection(Section);
    if (!sec) {
        FSections.push_back({Section, {}});
        sec = &FSections.back();
    }
    sec->Entries.push_back({Ident, Value});
    return true;
}

int32_t TMemIniFile::IntegerOf(const QString& Value, int32_t Default)
{
    QString s = Value.trimmed();
    if (s.size() > 2 && s[0] == QLatin1Char('0') && (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X')))
        s = QLatin1Char('$') + s.mid(2);
    return StrToIntDef(s, Default);
}

int32_t TMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int32_t Default) const
{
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
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if (SameKey(it->Name, Section)) {
            FSections.erase(it);
            return;
        }
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    if (TSection* sec = FindSection(Section))
        for (auto it = sec->Entries.begin(); it != sec->Entries.end(); ++it)
            if (SameKey(it->Key, Ident)) {
                sec->Entries.erase(it);
                return;
            }
}

void TMemIniFile::Clear() { FSections.clear(); }

void TMemIniFile::GetStrings(TStrings* List) const
{
    List->Clear();
    for (const TSection& sec : FSections) {
        List->Add(QLatin1Char('[') + sec.Name + QLatin1Char(']'));
        for (const TEntry& e : sec.Entries)
            List->Add(e.Key + QLatin1Char('=') + e.Value);
        List->Add(QString());
    }
}

void TMemIniFile::SetStrings(const TStrings* List) { LoadLines(List->ToStringList()); }

void TMemIniFile::SetText(const QString& Text)
{
    TStringList list;
    list.SetText(Text);
    LoadLines(list.ToStringList());
}

void TMemIniFile::UpdateFile()
{
    TStringList list;
    GetStrings(&list);
    list.SetWriteBOM(FWriteBOM);
    list.SaveToFile(FFileName, FEncoding);
}
