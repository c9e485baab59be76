/*
 * Holds two lists: TList, a vector of untyped pointers that reports items coming and going through
 * Notify, and the text list TStrings with its vector-backed form TStringList. TStrings builds
 * searching, name=value access, delimited text and file access on a few primitives such as Get,
 * Insert and Delete, which TStringList supplies together with sorting, duplicate handling, object
 * ownership and change events. Loading runs from the stream through DecodeText and SetText to Add,
 * and the encoding found is kept for the next save. Compound changes are bracketed by
 * TUpdateGuard, so that listeners hear of them once.
 */
#include "platform/rtl/Lists.h"

#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <exception>

namespace {
// The largest list the runtime allows; also keeps a count read from a file from reserving gigabytes.
constexpr int MaxListSize = 0x7FFFFFFF / 16;
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// TList

TList::~TList() { Clear(); }

// Throws in every case, so the range checks that call it need no return after it.
void TList::Error(const char* Msg, int Data) { throw EListError(RtlFmt(Msg, {QString::number(Data)})); }

void* TList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        Error(RtlMsg::SListIndexError, Index);
    return FList[static_cast<size_t>(Index)];
}

// The new item is in place before Notify hears of the old one and then of the new one. Null slots
// are not reported, and putting back the same pointer reports nothing.
void TList::Put(int Index, void* Item)
{
    if (Index < 0 || Index >= Count())
        Error(RtlMsg::SListIndexError, Index);
    void* old = FList[static_cast<size_t>(Index)];
    if (old == Item)
        return;
    FList[static_cast<size_t>(Index)] = Item;
    if (old)
        Notify(old, lnDeleted);
    if (Item)
        Notify(Item, lnAdded);
}

int TList::Add(void* Item)
{
    if (Count() >= MaxListSize)
        Error(RtlMsg::SListCountError, Count() + 1);
    FList.push_back(Item);
    if (Item)
        Notify(Item, lnAdded);
    return Count() - 1;
}

// Goes through SetCount so that the non-null items are reported as deleted; emptying the vector
// directly would skip Notify.
void TList::Clear()
{
    SetCount(0);
    FList.shrink_to_fit();
}

void TList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        Error(RtlMsg::SListIndexError, Index);
    // The pointer is saved before the erase, so that Notify runs when the list no longer holds the
    // item.
    void* item = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (item)
        Notify(item, lnDeleted);
}

void TList::Exchange(int Index1, int Index2)
{
    if (Index1 < 0 || Index1 >= Count())
        Error(RtlMsg::SListIndexError, Index1);
    if (Index2 < 0 || Index2 >= Count())
        Error(RtlMsg::SListIndexError, Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

// Reserves only when the next Add would have to reallocate: 16 slots from a capacity below 8,
// otherwise double the present capacity.
TList* TList::Expand()
{
    if (FList.size() == FList.capacity())
        FList.reserve(FList.capacity() < 8 ? 16 : FList.capacity() * 2);
    return this;
}

// Takes the first match out without reporting lnDeleted; lnExtracted lets Notify tell an item
// handed back to the caller from one that is dropped. Returns null when the item is not in the
// list.
void* TList::Extract(void* Item)
{
    const int i = IndexOf(Item);
    if (i < 0)
        return nullptr;
    FList.erase(FList.begin() + i);
    Notify(Item, lnExtracted);
    return Item;
}

// On an empty list both raise the index error: First asks Get for 0, Last for -1.
void* TList::First() const { return Get(0); }
void* TList::Last() const { return Get(Count() - 1); }

int TList::IndexOf(void* Item) const
{
    const auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TList::Insert(int Index, void* Item)
{
    // Index may equal Count here, which appends; the other index checks of this class stop at
    // Count - 1.
    if (Index < 0 || Index > Count())
        Error(RtlMsg::SListIndexError, Index);
    if (Count() >= MaxListSize)
        Error(RtlMsg::SListCountError, Count() + 1);
    FList.insert(FList.begin() + Index, Item);
    if (Item)
        Notify(Item, lnAdded);
}

// NewIndex is the item's place in the finished list: moving 0 to 2 in a, b, c, d erases a, leaving
// b, c, d, and inserts it at 2, giving b, c, a, d. Notify is not called, since the item never
// leaves for good.
void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    if (NewIndex < 0 || NewIndex >= Count())
        Error(RtlMsg::SListIndexError, NewIndex);
    // Get also checks CurIndex, so both indexes are known to be valid before the erase changes
    // anything.
    void* item = Get(CurIndex);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

int TList::Remove(void* Item)
{
    const int i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

// Closes the gaps left by null slots and keeps the order of the rest. Nothing is reported, as null
// items are not reported elsewhere either.
void TList::Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }

// An empty Compare leaves the list as it is. The pivot is held as a pointer, so swaps cannot
// change it. Each round recurses into the left part and loops on the right one. L + R cannot
// overflow, because MaxListSize is 134217727.
void TList::Sort(const TListSortCompare& Compare)
{
    if (Count() < 2 || !Compare)
        return;
    // Delphi's quicksort, so that equal items end up in the order Delphi gives them; the scans are bounded so
    // that an inconsistent comparison cannot run off the ends.
    std::function<void(int, int)> quick = [&](int L, int R) {
        int i;
        do {
            i = L;
            int j = R;
            void* p = FList[static_cast<size_t>((L + R) >> 1)];
            do {
                while (i < R && Compare(FList[static_cast<size_t>(i)], p) < 0)
                    ++i;
                while (j > L && Compare(FList[static_cast<size_t>(j)], p) > 0)
                    --j;
                if (i <= j) {
                    if (i != j)
                        std::swap(FList[static_cast<size_t>(i)], FList[static_cast<size_t>(j)]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (L < j)
                quick(L, j);
            L = i;
        } while (i < R);
    };
    quick(0, Count() - 1);
}

// Copies the pointers, not what they point to, so both lists then refer to the same items. The old
// items are reported as deleted and the new non-null ones as added.
void TList::Assign(const TList* Source)
{
    if (!Source || Source == this)
        return;
    Clear();
    FList.reserve(static_cast<size_t>(Source->Count()));
    for (void* p : Source->FList)
        Add(p);
}

// Growing fills up with null slots and reports nothing. Shrinking deletes from the end, so that
// each removed non-null item is reported and no remaining item has to be shifted.
void TList::SetCount(int NewCount)
{
    if (NewCount < 0 || NewCount > MaxListSize)
        Error(RtlMsg::SListCountError, NewCount);
    if (NewCount > Count()) {
        FList.resize(static_cast<size_t>(NewCount), nullptr);
        return;
    }
    for (int i = Count() - 1; i >= NewCount; --i)
        Delete(i);
}

// Storage only grows: a value between Count and the present capacity is accepted and has no
// effect.
void TList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count() || NewCapacity > MaxListSize)
        Error(RtlMsg::SListCapacityError, NewCapacity);
    if (static_cast<size_t>(NewCapacity) > FList.capacity())
        FList.reserve(static_cast<size_t>(NewCapacity));
}

void TList::Notify(void*, TListNotification) {}

// ---------------------------------------------------------------------------------------------------------------
// TStrings

TStrings::~TStrings() = default;

void TStrings::Error(const char* Msg, int Data) { throw EStringListError(RtlFmt(Msg, {QString::number(Data)})); }

// The general way to replace a line, for lists that have only Delete and Insert. The object is
// read first, since Delete drops it together with the line.
void TStrings::Put(int Index, const QString& S)
{
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

// Defaults for lists that store no objects: reading gives null and writing is ignored, so
// AddObject and InsertObject still work there and keep the text alone.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int Index, const QString& S, TObject* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

int TStrings::Add(const QString& S)
{
    const int i = Count();
    Insert(i, S);
    return i;
}

int TStrings::AddObject(const QString& S, TObject* AObject)
{
    const int i = Add(S);
    PutObject(i, AObject);
    return i;
}

// Remembers how many exceptions are in flight, so that the destructor can tell whether a new one
// is unwinding its scope, even when the guard itself was made during an unwinding. If BeginUpdate
// throws, the count has not been raised yet and the destructor does not run, so the two stay in
// step.
TUpdateGuard::TUpdateGuard(TStrings& Strings) : FStrings(Strings), FUncaught(std::uncaught_exceptions())
{
    Strings.BeginUpdate();
}

// Must be allowed to throw: EndUpdate can run a change handler, and on the normal path its
// exception should reach the caller.
TUpdateGuard::~TUpdateGuard() noexcept(false)
{
    if (std::uncaught_exceptions() == FUncaught) {
        FStrings.EndUpdate();
        return;
    }
    // Unwinding already: a second exception would end the program, and the first one says what went wrong.
    try {
        FStrings.EndUpdate();
    } catch (...) {}
}

void TStrings::Exchange(int Index1, int Index2)
{
    const TUpdateGuard update(*this);
    const QString s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    const TUpdateGuard update(*this);
    const QString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    // Detach the object first, so that a list owning its objects does not free it on Delete.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    // NewIndex counts in the list without the moved line: moving 0 to 2 in a, b, c gives b, c, a.
    InsertObject(NewIndex, s, o);
}

// Equality is that of CompareStrings, so whether case matters depends on the list. The first match
// wins.
int TStrings::IndexOf(const QString& S) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

// The name ends at the first separator. Lines without one are passed over, while "=x" has the
// empty name.
int TStrings::IndexOfName(const QString& Name) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const QString s = Get(i);
        const qsizetype p = s.indexOf(FNameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), Name) == 0)
            return i;
    }
    return -1;
}

// Compares pointers; a null AObject finds the first line that has no object.
int TStrings::IndexOfObject(TObject* AObject) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TStrings::AddStrings(const TStrings* Strings)
{
    if (!Strings)
        return;
    // Copy first: Strings may be this list.
    const int n = Strings->Count();
    std::vector<std::pair<QString, TObject*>> items;
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        items.emplace_back(Strings->Get(i), Strings->GetObject(i));
    // The guard keeps a list with change events from raising them for each line.
    const TUpdateGuard update(*this);
    for (const auto& [s, o] : items)
        AddObject(s, o);
}

void TStrings::AddStrings(const QStringList& Strings)
{
    const TUpdateGuard update(*this);
    for (const QString& s : Strings)
        Add(s);
}

// Takes over the separators and the line break as well as the lines, but not FEncoding or
// FWriteBOM. The objects are shared, not copied, so at most one of the two lists may own them.
void TStrings::Assign(const TStrings* Source)
{
    if (!Source || Source == this)
        return;
    const TUpdateGuard update(*this);
    Clear();
    FDelimiter = Source->FDelimiter;
    FQuoteChar = Source->FQuoteChar;
    FNameValueSeparator = Source->FNameValueSeparator;
    FStrictDelimiter = Source->FStrictDelimiter;
    FLineBreak = Source->FLineBreak;
    AddStrings(Source);
}

// Compares the text exactly, case included, whatever CompareStrings does; objects play no part.
bool TStrings::Equals(const TStrings* Other) const
{
    if (!Other || Other->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Other->Get(i))
            return false;
    return true;
}

void TStrings::BeginUpdate()
{
    // SetUpdateState runs before the count goes up, because TStringList raises its events only
    // while the count is 0. EndUpdate mirrors this by lowering the count first. Nested pairs raise
    // nothing.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot become negative.
    if (FUpdateCount <= 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const QString& S1, const QString& S2) const { return AnsiCompareText(S1, S2); }

QString TStrings::Names(int Index) const
{
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& Name) const
{
    const int i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

// An empty Value removes the line of that name, or does nothing if there is none; otherwise the
// first line of that name is replaced or a new one is added.
void TStrings::SetValues(const QString& Name, const QString& Value)
{
    int i = IndexOfName(Name);
    if (!Value.isEmpty()) {
        if (i < 0)
            i = Add(QString());
        Put(i, Name + FNameValueSeparator + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStrings::ValueFromIndex(int Index) const
{
    if (Index < 0)
        return QString();
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    // A line without separator has no value (rather than losing its first character).
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(int Index, const QString& Value)
{
    if (!Value.isEmpty()) {
        if (Index < 0)
            Index = Add(QString());
        // A line without separator becomes the name, rather than being replaced by "=Value".
        const QString line = Get(Index);
        const qsizetype p = line.indexOf(FNameValueSeparator);
        Put(Index, (p >= 0 ? line.left(p) : line) + FNameValueSeparator + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

// The last line gets a line break too. That keeps a list with one empty line (a single break)
// apart from an empty list (no text).
QString TStrings::Text() const
{
    QString out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        out += Get(i);
        out += FLineBreak;
    }
    return out;
}

// CR LF, a lone CR and a lone LF each end one line, and a break at the very end adds no empty
// line: "a\r\n\r\nb\n" gives a, an empty line and b.
void TStrings::SetText(const QString& Value)
{
    const TUpdateGuard update(*this);
    Clear();
    const qsizetype n = Value.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && Value[i] != QLatin1Char('\r') && Value[i] != QLatin1Char('\n'))
            ++i;
        Add(Value.mid(start, i - start));
        if (i < n && Value[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && Value[i] == QLatin1Char('\n'))
            ++i;
        start = i;
    }
}

// Quotes only the lines that ParseDelimitedText could not read back bare. Without Strict, the
// lines "a b" and "c" become "a b",c with the quotes around the first; with Strict the blank needs
// none.
QString TStrings::BuildDelimitedText(QChar Delim, QChar Quote, bool Strict) const
{
    const int n = Count();
    // A single empty line is written as a pair of quotes, since an empty result would read back as
    // an empty list.
    if (n == 1 && Get(0).isEmpty())
        return QString(2, Quote);
    QString out;
    for (int i = 0; i < n; ++i) {
        QString s = Get(i);
        bool needsQuote = false;
        for (const QChar c : s)
            if (c.isNull() || c == Quote || c == Delim || (!Strict && c.unicode() <= ' ')) {
                needsQuote = true;
                break;
            }
        if (needsQuote)
            s = AnsiQuotedStr(s, Quote);
        if (i > 0)
            out += Delim;
        out += s;
    }
    return out;
}

// Without Strict, blanks around items are skipped and a blank also separates: a b gives two items.
// Delim itself never counts as a blank, so with a tab as delimiter two tabs in a row still enclose
// an empty item. For example a, "b ""c""", gives a, then b "c", then an empty item.
void TStrings::ParseDelimitedText(const QString& Value, QChar Delim, QChar Quote, bool Strict)
{
    const qsizetype n = Value.size();
    // NUL counts as a blank here, so that it cannot stop the scan.
    auto blank = [&](qsizetype i) { return !Strict && i < n && Value[i].unicode() <= ' ' && Value[i] != Delim; };
    const TUpdateGuard update(*this);
    Clear();
    qsizetype p = 0;
    while (blank(p))
        ++p;
    while (p < n) {
        QString s;
        if (Value[p] == Quote) {
            ++p;
            // A doubled quote stands for one quote character, a single one closes the item. If the
            // closing quote is missing, the item runs to the end of the text.
            while (p < n) {
                if (Value[p] == Quote) {
                    if (p + 1 < n && Value[p + 1] == Quote) {
                        s += Quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += Value[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && Value[p] != Delim && (Strict || Value[p].unicode() > ' '))
                ++p;
            s = Value.mid(start, p - start);
        }
        Add(s);
        while (blank(p))
            ++p;
        if (p < n && Value[p] == Delim) {
            // A delimiter at the very end is followed by one more, empty item; the loop would stop
            // without adding it.
            if (p + 1 == n)
                Add(QString());
            ++p;
            while (blank(p))
                ++p;
        }
    }
}

QString TStrings::CommaText() const { return BuildDelimitedText(QLatin1Char(','), QLatin1Char('"'), false); }

void TStrings::SetCommaText(const QString& Value)
{
    ParseDelimitedText(Value, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStrings::DelimitedText() const { return BuildDelimitedText(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(const QString& Value)
{
    ParseDelimitedText(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

// A byte order mark decides first and is cut off the text. Without one, bytes that are all below
// 0x80 are reported as Ansi, other bytes as UTF-8 if they decode without error, and the rest as
// Ansi. Found and HadBOM may be null.
QString TStrings::DecodeText(const QByteArray& Bytes, TTextEncoding* Found, bool* HadBOM)
{
    auto report = [&](TTextEncoding E, bool Bom) {
        if (Found)
            *Found = E;
        if (HadBOM)
            *HadBOM = Bom;
    };
    // Stateless makes an incomplete sequence at the end an error at once, instead of holding it
    // back for a further call.
    auto decode = [](QStringConverter::Encoding E, QByteArrayView B) {
        QStringDecoder d(E, QStringConverter::Flag::Stateless);
        return QString(d.decode(B));
    };
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        report(TTextEncoding::UTF8, true);
        return decode(QStringConverter::Utf8, QByteArrayView(Bytes).sliced(3));
    }
    if (Bytes.startsWith("\xFF\xFE")) {
        report(TTextEncoding::UTF16LE, true);
        return decode(QStringConverter::Utf16LE, QByteArrayView(Bytes).sliced(2));
    }
    if (Bytes.startsWith("\xFE\xFF")) {
        report(TTextEncoding::UTF16BE, true);
        return decode(QStringConverter::Utf16BE, QByteArrayView(Bytes).sliced(2));
    }
    const bool ascii = std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (!ascii) {
        // Text of code page 1252 is hardly ever valid UTF-8, so valid UTF-8 is taken as such.
        QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString s = d.decode(Bytes);
        if (!d.hasError()) {
            report(TTextEncoding::UTF8, false);
            return s;
        }
    }
    report(TTextEncoding::Ansi, false);
    return AnsiToString(Bytes);
}

void TStrings::LoadFromStream(TStream* Stream)
{
    if (!Stream)
        return;
    // Reads from the stream's present position to its end, not from its start.
    const QByteArray bytes = Stream->ReadBytes(std::max<int64_t>(Stream->Remaining(), 0));
    TTextEncoding enc = TTextEncoding::Ansi;
    bool bom = false;
    const QString text = DecodeText(bytes, &enc, &bom);
    SetText(text);
    FEncoding = enc;
    // An Ansi text has no mark to tell of, so the earlier choice for the Unicode encodings stays.
    if (enc != TTextEncoding::Ansi)
        FWriteBOM = bom;
}

void TStrings::LoadFromFile(const QString& FileName)
{
    TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&fs);
}

void TStrings::SaveToStream(TStream* Stream) const { SaveToStream(Stream, FEncoding); }

void TStrings::SaveToStream(TStream* Stream, TTextEncoding Encoding) const
{
    if (!Stream)
        return;
    const QString text = Text();
    QByteArray bytes;
    switch (Encoding) {
    case TTextEncoding::Ansi: bytes = StringToAnsi(text); break;
    case TTextEncoding::UTF8:
        // The mark is put in by hand: neither toUtf8 nor a QStringEncoder with default flags
        // writes one.
        if (FWriteBOM)
            bytes = "\xEF\xBB\xBF";
        bytes += text.toUtf8();
        break;
    case TTextEncoding::UTF16LE: {
        if (FWriteBOM)
            bytes = "\xFF\xFE";
        QStringEncoder e(QStringConverter::Utf16LE);
        bytes += QByteArray(e.encode(text));
        break;
    }
    case TTextEncoding::UTF16BE: {
        if (FWriteBOM)
            bytes = "\xFE\xFF";
        QStringEncoder e(QStringConverter::Utf16BE);
        bytes += QByteArray(e.encode(text));
        break;
    }
    }
    Stream->WriteBytes(bytes);
}

void TStrings::SaveToFile(const QString& FileName) const { SaveToFile(FileName, FEncoding); }

void TStrings::SaveToFile(const QString& FileName, TTextEncoding Encoding) const
{
    // The whole content is encoded in memory first, so an error while encoding comes up before the
    // file is touched.
    TBytesStream buffer;
    SaveToStream(&buffer, Encoding);
    WriteWholeFile(FileName, buffer.Bytes());
}

QStringList TStrings::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        out << Get(i);
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList()
{
    // The handlers are dropped first, so that none can be called while the owned objects are being
    // deleted.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (TItem& item : FList)
            delete item.FObject;
}

void TStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        Error(RtlMsg::SListIndexError, Index);
}

QString TStringList::Get(int Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

// Refused on a sorted list, where new text could break the order that Find relies on. Unlike the
// base version it changes the text in place, and the object stays attached.
void TStringList::Put(int Index, const QString& S)
{
    if (FSorted)
        Error(RtlMsg::SSortedListError, 0);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FString = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FObject;
}

// The previous object is not freed, even when the list owns its objects; Move relies on this to
// detach an object before it deletes the line.
void TStringList::PutObject(int Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FObject = AObject;
    Changed();
}

void TStringList::Insert(int Index, const QString& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const QString& S, TObject* AObject)
{
    if (FSorted)
        Error(RtlMsg::SSortedListError, 0);
    if (Index < 0 || Index > Count())
        Error(RtlMsg::SListIndexError, Index);
    InsertItem(Index, S, AObject);
}

// The common last step of InsertObject and AddObject. It does not check the order, so for a sorted
// list the caller must pass the index that Find gave.
void TStringList::InsertItem(int Index, const QString& S, TObject* AObject)
{
    if (Count() >= MaxListSize)
        Error(RtlMsg::SListCountError, Count() + 1);
    Changing();
    FList.insert(FList.begin() + Index, TItem{S, AObject});
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    TObject* obj = FList[static_cast<size_t>(Index)].FObject;
    FList.erase(FList.begin() + Index);
    // The line is already gone when its object is deleted, so the object's destructor cannot meet
    // a dangling pointer to itself in the list.
    if (FOwnsObjects)
        delete obj;
    Changed();
}

void TStringList::Clear()
{
    if (FList.empty())
        return;
    Changing();
    // The lines move to a local vector first, so that object destructors already see an empty
    // list.
    std::vector<TItem> old;
    old.swap(FList);
    if (FOwnsObjects)
        for (TItem& item : old)
            delete item.FObject;
    Changed();
}

int TStringList::Add(const QString& S) { return AddObject(S, nullptr); }

// On a sorted list Find chooses the place. If the line is there already, dupIgnore returns its
// index without storing AObject, dupError raises, and dupAccept inserts before the first equal
// line. An unsorted list appends and does not look for duplicates.
int TStringList::AddObject(const QString& S, TObject* AObject)
{
    int index = Count();
    if (FSorted && Find(S, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            Error(RtlMsg::SDuplicateString, 0);
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    ExchangeItems(Index1, Index2);
    Changed();
}

// Swaps text and object together without checks or events, so that QuickSort can call it for each
// swap inside one Changing and Changed pair.
void TStringList::ExchangeItems(int Index1, int Index2)
{
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

int TStringList::IndexOf(const QString& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index = -1;
    return Find(S, index) ? index : -1;
}

void TStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count() || NewCapacity > MaxListSize)
        Error(RtlMsg::SListCapacityError, NewCapacity);
    FList.reserve(static_cast<size_t>(NewCapacity));
}

// Binary search; the lines must be in CompareStrings order. Index receives the place of the match
// or, if there is none, the place where S belongs, which may be Count.
bool TStringList::Find(const QString& S, int& Index) const
{
    bool found = false;
    int l = 0, h = Count() - 1;
    while (l <= h) {
        const int i = (l + h) >> 1;
        const int c = CompareStrings(FList[static_cast<size_t>(i)].FString, S);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                found = true;
                // Where duplicates are accepted, the search goes on to the left for the first
                // equal line: for b in a, b, b, c it hits 1, then looks at 0 and ends with Index
                // 1. Otherwise l = i ends the loop at the hit.
                if (FDuplicates != dupAccept)
                    l = i;
            }
        }
    }
    Index = l;
    return found;
}

// Compare gets indexes, not text, so p must follow the pivot when a swap moves it. With c, a, b
// the pivot is a at 1; swapping 0 and 1 gives a, c, b and p becomes 0. The next round works on 1
// to 2 and swaps c and b. Compare must not change the list.
void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare)
{
    // Delphi's quicksort with a tracked pivot index, so that equal lines end up in Delphi's order;
    // the scans are bounded so that an inconsistent comparison cannot run off the ends.
    int i;
    do {
        i = L;
        int j = R;
        int p = (L + R) >> 1;
        do {
            while (i < R && Compare(this, i, p) < 0)
                ++i;
            while (j > L && Compare(this, j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    ExchangeItems(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j)
            QuickSort(L, j, Compare);
        L = i;
    } while (i < R);
}

void TStringList::Sort()
{
    CustomSort([](TStringList* List, int A, int B) {
        return List->CompareStrings(List->FList[static_cast<size_t>(A)].FString,
                                    List->FList[static_cast<size_t>(B)].FString);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    // A sorted list is left alone, since another order would break Find.
    if (FSorted || Count() < 2 || !Compare)
        return;
    Changing();
    QuickSort(0, Count() - 1, Compare);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    // Sorts while FSorted is still false, because CustomSort does nothing once it is set.
    // Duplicates already in the list stay, and turning sorting off keeps the present order.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    // The order depends on the comparison, so a sorted list must be sorted anew. Switching off and
    // on is needed because SetSorted ignores a value that is already set.
    if (FSorted) {
        SetSorted(false);
        SetSorted(true);
    }
}

// Called at the outermost BeginUpdate and EndUpdate, both times with the count at 0, so a whole
// batch raises OnChanging once before it and OnChange once after it.
void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

// Searching, sorting and name lookup all go through this, so FCaseSensitive governs them alike.
int TStringList::CompareStrings(const QString& S1, const QString& S2) const
{
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}
