/*
 * Checks how a collection of items is written as a tagged byte stream and read back. A test item
 * describes its properties in a table; TWriter asks it for the values and leaves out defaults,
 * while TReader creates items through the collection's factory and sets the values by name. The
 * tests compare exact bytes, the round trip, the replacing of old items, and the error messages,
 * including that the collection is unlocked after a failure.
 */
#include "foundation/stream/Collection.h"
#include "foundation/stream/ValueStream.h"

#include <gtest/gtest.h>

namespace {

// A column-like item: width with a default, caption, visibility, alignment, a set, a ratio, a key, an id.
class TTestColumn : public TCollectionItem {
public:
    int Width = 50;
    QString Caption;
    bool Visible = true;
    int Alignment = 0;
    uint Options = 0;
    double Ratio = 0;
    QChar Key = QChar(u'a');
    qlonglong Id = 0;
    QString Note; // an own property, written by the item itself

    // Each entry gives name, kind, names of the enumeration or set, and default. An empty default
    // means that the value is always written. The order here is the order in the stream, and the
    // defaults must agree with the member initialisers, since a value left out is not set on
    // reading.
    QList<TPropInfo> Properties() const override
    {
        return {
            {QStringLiteral("Width"), pkInteger, {}, 50},
            {QStringLiteral("Caption"), pkString, {}, QString()},
            {QStringLiteral("Visible"), pkBoolean, {}, true},
            {QStringLiteral("Alignment"), pkEnumeration, {"taLeftJustify", "taRightJustify", "taCenter"}, 0},
            {QStringLiteral("Options"), pkSet, {"coSort", "coResize", "coHide"}, {}},
            {QStringLiteral("Font.Ratio"), pkFloat, {}, {}},
            {QStringLiteral("Key"), pkChar, {}, {}},
            {QStringLiteral("Id"), pkInt64, {}, {}},
        };
    }
    QVariant GetPropValue(const QString& Name) const override
    {
        if (Name == u"Width")
            return Width;
        if (Name == u"Caption")
            return Caption;
        if (Name == u"Visible")
            return Visible;
        if (Name == u"Alignment")
            return Alignment;
        if (Name == u"Options")
            return Options;
        if (Name == u"Font.Ratio")
            return Ratio;
        if (Name == u"Key")
            return Key;
        // Serves Id and also any name not matched above, so a new property needs its own branch
        // before this line.
        return Id;
    }
    void SetPropValue(const QString& Name, const QVariant& V) override
    {
        if (Name == u"Width")
            Width = V.toInt();
        else if (Name == u"Caption")
            Caption = V.toString();
        else if (Name == u"Visible")
            Visible = V.toBool();
        else if (Name == u"Alignment")
            Alignment = V.toInt();
        else if (Name == u"Options")
            Options = V.toUInt();
        else if (Name == u"Font.Ratio")
            Ratio = V.toDouble();
        else if (Name == u"Key")
            Key = V.toChar();
        else if (Name == u"Id")
            Id = V.toLongLong();
    }
    // The name has to go out before its value. An empty note writes neither, so the item reads
    // back with its initial empty note.
    void WriteOwnProperties(TWriter* Writer) const override
    {
        if (Note.isEmpty())
            return;
        Writer->WritePropName(QStringLiteral("Note"));
        Writer->WriteString(Note);
    }
    bool ReadOwnProperty(TReader* Reader, const QString& Name) override
    {
        // False must be returned before anything is taken from the reader, which still has the
        // value in front of it; true means that the value has been consumed.
        if (Name != u"Note")
            return false;
        Note = Reader->ReadString();
        return true;
    }
};

TCollection MakeCollection()
{
    // The collection makes its items itself, in Add as well as while reading, so it needs this
    // factory to know their class.
    return TCollection([] { return std::make_unique<TTestColumn>(); });
}

// The cast holds because the factory above creates nothing but TTestColumn.
TTestColumn* Column(const TCollection& C, int I) { return static_cast<TTestColumn*>(C.Items(I)); }

QByteArray WriteCollection(const TCollection& C)
{
    TMemoryStream ms;
    {
        // The inner block destroys the writer, which flushes its buffer; the bytes are complete
        // only after that.
        TWriter w(&ms, 64);
        w.WriteCollection(&C);
    }
    return ms.ToBytes();
}

TEST(CollectionStream, DefaultsAreLeftOutAndTheRestRoundTrips)
{
    TCollection src = MakeCollection();
    src.Add(); // all defaults but the always-stored ones
    auto* c = static_cast<TTestColumn*>(src.Add());
    c->Width = 120;
    c->Caption = QStringLiteral("Größe");
    c->Visible = false;
    c->Alignment = 2;
    c->Options = 0b101;
    c->Ratio = 0.75;
    c->Key = QChar(u'Z');
    c->Id = int64_t(1) << 40;
    c->Note = QStringLiteral("n");

    const QByteArray bytes = WriteCollection(src);
    // First item: Options (empty set), Font.Ratio, Key and Id have no default and are always written.
    const QByteArray firstItem = QByteArray::fromHex("01"
                                                     "074f7074696f6e73 0b00"
                                                     "0a466f6e742e526174696f 0500000000000000000000"
                                                     "034b6579 060161"
                                                     "024964 0200"
                                                     "00");
    // One byte for the collection tag, then the first item: 01 opens its list, each name is a
    // length byte plus text (07 "Options"), 0b 00 is an empty set, 06 01 61 the character a, 02 00
    // the number 0, and the last 00 closes the item.
    EXPECT_EQ(bytes.left(1 + firstItem.size()).toHex(), (QByteArray(1, char(vaCollection)) + firstItem).toHex());
    // The first zero closes the last item, the second one the collection.
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("0000")));

    TCollection dst = MakeCollection();
    TBytesStream bs(bytes);
    TReader r(&bs, 16);
    // ReadCollection starts behind the tag, so the caller has to read it first.
    EXPECT_EQ(r.ReadValue(), vaCollection);
    r.ReadCollection(&dst);
    EXPECT_EQ(r.Position(), bytes.size());
    ASSERT_EQ(dst.Count(), 2);
    const TTestColumn* d = Column(dst, 1);
    EXPECT_EQ(d->Width, 120);
    EXPECT_EQ(d->Caption, QStringLiteral("Größe"));
    EXPECT_FALSE(d->Visible);
    EXPECT_EQ(d->Alignment, 2);
    EXPECT_EQ(d->Options, 0b101u);
    EXPECT_EQ(d->Ratio, 0.75);
    EXPECT_EQ(d->Key, QChar(u'Z'));
    EXPECT_EQ(d->Id, int64_t(1) << 40);
    EXPECT_EQ(d->Note, QStringLiteral("n"));
    // Width was not in the stream; the 50 comes from the freshly made item.
    EXPECT_EQ(Column(dst, 0)->Width, 50);

    // The whole collection is one value to the skipper.
    TBytesStream bs2(bytes + QByteArray::fromHex("0207"));
    TReader r2(&bs2, 5);
    // The bytes 02 07 behind the collection must be the next value, so the skip has to end exactly
    // at its last zero.
    r2.SkipValue();
    EXPECT_EQ(r2.ReadInteger(), 7);
}

TEST(CollectionStream, ReadingReplacesItemsUnlessTheStoredCollectionIsEmpty)
{
    TCollection dst = MakeCollection();
    Column(dst, dst.Add()->Index())->Width = 1;
    int changes = 0;
    dst.OnChange = [&](TObject*) { ++changes; };

    // Only the end mark: no item is stored, so the existing one stays and no change is reported.
    TBytesStream empty(QByteArray::fromHex("00"));
    TReader r(&empty, 8);
    r.ReadCollection(&dst);
    EXPECT_EQ(dst.Count(), 1);
    EXPECT_EQ(changes, 0);

    // An item with a leading index value, then one more.
    TBytesStream two(QByteArray::fromHex("0200 01 05576964746802 07 00  01 00  00"));
    // 02 00 is the optional index, 01 opens the item, 05 "Width" 02 07 sets 7, 00 closes it; 01 00
    // is an item with defaults, and the last 00 ends the collection.
    TReader r2(&two, 8);
    r2.ReadCollection(&dst);
    // Two and not three: the item with width 1 is gone.
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(Column(dst, 0)->Width, 7);
    EXPECT_EQ(Column(dst, 1)->Width, 50);
    EXPECT_EQ(changes, 1); // reported once, after the collection is unlocked
    EXPECT_EQ(dst.UpdateCount(), 0);
}

TEST(CollectionStream, PropertyErrorsNameTheItemAndProperty)
{
    struct Case {
        const char* Hex;
        QString Message;
    };
    // Once a property name has been read, errors carry class and property. The name cut after four
    // of five letters and the wrong start tag 09 fail before that, so the plain message stays. The
    // Caption case announces 16 bytes and has one.
    const std::vector<Case> cases = {
        {"01 03466f6f 0603616263 00 00",
         QStringLiteral("Fehler beim Lesen von TTestColumn.Foo: Eigenschaft Foo existiert nicht")},
        {"01 05576964746806 0178 00 00",
         QStringLiteral("Fehler beim Lesen von TTestColumn.Width: Ungültiger Eigenschaftswert")},
        {"01 09416c69676e6d656e74 0703626164 00 00",
         QStringLiteral("Fehler beim Lesen von TTestColumn.Alignment: Ungültiger Eigenschaftswert")},
        {"01 0743617074696f6e 0c10000000 41",
         QStringLiteral("Fehler beim Lesen von TTestColumn.Caption: Stream-Lesefehler")},
        {"01 0557696474", QStringLiteral("Stream-Lesefehler")},
        {"09", QStringLiteral("Ungültiger Eigenschaftswert")},
    };
    for (const Case& c : cases) {
        TCollection dst = MakeCollection();
        TBytesStream bs(QByteArray::fromHex(c.Hex));
        TReader r(&bs, 8);
        try {
            r.ReadCollection(&dst);
            ADD_FAILURE() << c.Hex << ": no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.Hex;
        }
        // The lock taken for reading must be released on the way out of the exception too.
        EXPECT_EQ(dst.UpdateCount(), 0) << "left locked: " << c.Hex;
    }
}

} // namespace
