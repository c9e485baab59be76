// A collection of items that expose named properties, streamed as a vaCollection value.
// The owning class decides which properties its items have; the value stream writes and reads them by name.
#pragma once

#include "platform/rtl/Object.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TCollection;
class TReader;
class TWriter;

// How a property's value is streamed. Values travel as QVariant:
// pkInteger int, pkInt64 qlonglong, pkChar QChar, pkBoolean bool, pkEnumeration int (ordinal),
// pkSet uint (bit i = element i), pkFloat double, pkString QString.
enum TPropKind { pkInteger, pkInt64, pkChar, pkBoolean, pkEnumeration, pkSet, pkFloat, pkString };

struct TPropInfo {
    QString Name; // nested objects' properties are named "Object.Property"
    TPropKind Kind = pkInteger;
    QStringList Names; // identifiers of the enumeration by ordinal, or of the set's elements by bit
    QVariant Default;  // a value equal to it is not stored; null: always stored
};

class TCollectionItem : public TObject {
public:
    TCollectionItem() = default;
    TCollection* Collection() const { return FCollection; }
    int Index() const;

    // The stored properties in the order they are written.
    virtual QList<TPropInfo> Properties() const = 0;
    virtual QVariant GetPropValue(const QString& Name) const = 0;
    virtual void SetPropValue(const QString& Name, const QVariant& Value) = 0;
    // Properties of the item class's own, written as name/value pairs after the stored ones.
    virtual void WriteOwnProperties(TWriter* Writer) const { (void)Writer; }
    // Reads the value of one such property; false when Name is not one of them.
    virtual bool ReadOwnProperty(TReader* Reader, const QString& Name)
    {
        (void)Reader;
        (void)Name;
        return false;
    }

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

class TCollection : public TObject {
public:
    using TItemFactory = std::function<std::unique_ptr<TCollectionItem>()>;

    explicit TCollection(TItemFactory ItemFactory);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;
    int IndexOf(const TCollectionItem* Item) const;
    TCollectionItem* Add();
    void Delete(int Index);
    void Clear();

    // Changes between BeginUpdate and the last EndUpdate are reported once, by OnChange.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    TNotifyEvent OnChange;

private:
    void Changed();
    TItemFactory FItemFactory;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
    int FUpdateCount = 0;
    bool FChangedWhileLocked = false;
};
