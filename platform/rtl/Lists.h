// The runtime's pointer list and string lists, with Delphi's semantics and German errors.
#pragma once

#include "platform/rtl/Object.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TStream;

enum TListNotification { lnAdded, lnExtracted, lnDeleted };
enum TDuplicates { dupIgnore, dupAccept, dupError };
enum class TTextEncoding { Ansi, UTF8, UTF16LE, UTF16BE };

// A dynamic array of integers, as edits, layers and dialogs exchange them.
using TIntegerDynArray = QList<int32_t>;

using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

// A list of untyped pointers. Indexes are checked: a bad one raises EListError
// "Listenindex überschreitet das Maximum (%d)".
class TList : public TObject {
public:
    TList() = default;
    ~TList() override;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Add(void* Item);
    // Removes every item (with lnDeleted notifications) and releases the storage.
    virtual void Clear();
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    TList* Expand();
    void* Extract(void* Item);
    void* First() const;
    void* Last() const;
    int IndexOf(void* Item) const;
    void Insert(int Index, void* Item);
    void Move(int CurIndex, int NewIndex);
    int Remove(void* Item);
    // Drops the nil items.
    void Pack();
    void Sort(const TListSortCompare& Compare);
    void Assign(const TList* Source);

    int Count() const { return static_cast<int>(FList.size()); }
    void SetCount(int NewCount);
    int Capacity() const { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity);
    void* Items(int Index) const { return Get(Index); }
    void SetItems(int Index, void* Item) { Put(Index, Item); }
    void* operator[](int Index) const { return Get(Index); }
    void* const* List() const { return FList.data(); }

    void* Get(int Index) const;
    void Put(int Index, void* Item);

protected:
    // Called after an item was added and before one leaves the list. A subclass that frees items here must call
    // Clear() in its own destructor: the base destructor cannot reach the override any more.
    virtual void Notify(void* Ptr, TListNotification Action);
    [[noreturn]] static void Error(const char* Msg, int Data);

private:
    std::vector<void*> FList;
};

class TStrings;
class TStringList;
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

// Abstract list of strings with an object per line; the text forms (Text, CommaText, DelimitedText,
// Names/Values) and the file forms live here, the storage in the subclass.
class TStrings : public TObject {
public:
    TStrings() = default;
    ~TStrings() override;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // Storage supplied by the subclass.
    virtual int Count() const = 0;
    virtual QString Get(int Index) const = 0;
    virtual void Put(int Index, const QString& S);
    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* AObject);
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void InsertObject(int Index, const QString& S, TObject* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const QString& S);
    virtual int AddObject(const QString& S, TObject* AObject);
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const QString& S) const;
    virtual int IndexOfName(const QString& Name) const;
    virtual int IndexOfObject(TObject* AObject) const;
    virtual int Capacity() const { return Count(); }
    virtual void SetCapacity(int) {}

    void Append(const QString& S) { Add(S); }
    void AddStrings(const TStrings* Strings);
    void AddStrings(const QStringList& Strings);
    // Copies lines, objects and the text settings of Source.
    virtual void Assign(const TStrings* Source);
    bool Equals(const TStrings* Other) const;
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    QString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const QString& S) { Put(Index, S); }
    QString operator[](int Index) const { return Get(Index); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    // "Name=Value" lines. A line without the separator has an empty name.
    QString Names(int Index) const;
    QString Values(const QString& Name) const;
    // An empty value deletes the line.
    void SetValues(const QString& Name, const QString& Value);
    QString ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const QString& Value);

    // Lines joined by LineBreak (CRLF), each line ended; reading accepts CRLF, LF and CR.
    QString Text() const;
    virtual void SetText(const QString& Value);
    QString CommaText() const;
    void SetCommaText(const QString& Value);
    QString DelimitedText() const;
    void SetDelimitedText(const QString& Value);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar C) { FDelimiter = C; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar C) { FQuoteChar = C; }
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar C) { FNameValueSeparator = C; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool B) { FStrictDelimiter = B; }
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& S) { FLineBreak = S; }

    // Reading detects a BOM (UTF-8, UTF-16LE/BE), then UTF-8 without BOM, else code page 1252.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);
    // Writes in Encoding() (code page 1252 unless loaded otherwise), with a BOM when WriteBOM() is set.
    void SaveToStream(TStream* Stream) const;
    void SaveToStream(TStream* Stream, TTextEncoding Encoding) const;
    // Through TFileWriter: a failure raises EFileWriteError and leaves the old file as it was.
    void SaveToFile(const QString& FileName) const;
    void SaveToFile(const QString& FileName, TTextEncoding Encoding) const;
    TTextEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TTextEncoding E) { FEncoding = E; }
    // Set by loading: a file read with a BOM is written back with one.
    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool B) { FWriteBOM = B; }

    QStringList ToStringList() const;

    // Decodes file bytes as LoadFromStream does.
    static QString DecodeText(const QByteArray& Bytes, TTextEncoding* Found = nullptr, bool* HadBOM = nullptr);

protected:
    // Subclasses fire their change events here.
    virtual void SetUpdateState(bool Updating);
    [[noreturn]] static void Error(const char* Msg, int Data);
    // Compares two lines as Find, IndexOf and IndexOfName do (case-insensitive here).
    virtual int CompareStrings(const QString& S1, const QString& S2) const;

private:
    QString BuildDelimitedText(QChar Delim, QChar Quote, bool Strict) const;
    void ParseDelimitedText(const QString& Value, QChar Delim, QChar Quote, bool Strict);

    int FUpdateCount = 0;
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
    QChar FNameValueSeparator = QLatin1Char('=');
    bool FStrictDelimiter = false;
    QString FLineBreak = QStringLiteral("\r\n");
    TTextEncoding FEncoding = TTextEncoding::Ansi;
    bool FWriteBOM = true;
};

// The string list: optional sorting with a duplicates rule, case sensitivity, owned objects, change events.
// Holds a string list between BeginUpdate and EndUpdate for one scope, as a paired call should be. When
// the scope is left by an exception, that exception travels on even if EndUpdate fails as well.
class TUpdateGuard {
public:
    explicit TUpdateGuard(TStrings& Strings);
    ~TUpdateGuard() noexcept(false);
    TUpdateGuard(const TUpdateGuard&) = delete;
    TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
    TStrings& FStrings;
    int FUncaught;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
    ~TStringList() override;

    int Count() const override { return static_cast<int>(FList.size()); }
    QString Get(int Index) const override;
    void Put(int Index, const QString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const QString& S) override;
    void InsertObject(int Index, const QString& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    int Add(const QString& S) override;
    int AddObject(const QString& S, TObject* AObject) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const QString& S) const override;
    int Capacity() const override { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity) override;

    // Binary search of a sorted list: true when found; Index is the match or the place to insert.
    // With dupAccept the first of equal lines is found.
    bool Find(const QString& S, int& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates D) { FDuplicates = D; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool B) { FOwnsObjects = B; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const QString& S1, const QString& S2) const override;
    virtual void Changed();
    virtual void Changing();

private:
    struct TItem {
        QString FString;
        TObject* FObject = nullptr;
    };
    void InsertItem(int Index, const QString& S, TObject* AObject);
    void ExchangeItems(int Index1, int Index2);
    void QuickSort(int L, int R, const TStringListSortCompare& Compare);
    void CheckIndex(int Index) const;

    std::vector<TItem> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
};
