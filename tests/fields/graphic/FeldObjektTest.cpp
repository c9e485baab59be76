// The object field of older layouts: its record as read is written back with its object's bytes behind
// the value stream, copies carry the bytes, and object data that is cut short or foreign is refused.
#include "fields/graphic/FeldObjekt.h"

#include "common/StreamBytes.h"
#include "document/fields/Felder.h"
#include "document/fields/FeldFlaeche.h"

#include <gtest/gtest.h>

namespace {

// The object container's stream of an object with N bytes of data.
QByteArray Objekt(char Fuellung, int32_t N)
{
    // The explicit length of 8 keeps the zero bytes; without it the array would end at the first
    // of them, after five bytes.
    QByteArray b("BDOC\1\0\0\0", 8);
    // The length follows low byte first in four bytes, the upper two fixed at 0, so N must stay
    // within 65535. For N = 300 that is 2C 01 00 00, and the whole object takes 12 + 300 = 312
    // bytes.
    b.append(char(N & 0xFF)).append(char((N >> 8) & 0xFF)).append(char(0)).append(char(0));
    return b + QByteArray(N, Fuellung);
}

// Built anew for each test, so both registrations may run more than once in a process. The
// destructor empties the list that the tests fill with new fields.
struct FeldObjektTest : ::testing::Test {
    FeldObjektTest()
    {
        RegisterFeldFlaeche();
        RegisterFeldObjekt();
    }
    ~FeldObjektTest() override { felder.ClearList(); }
    TFelder felder{nullptr};
};

} // namespace

TEST_F(FeldObjektTest, FieldsAndTheirObjectsAreWrittenBackInListOrder)
{
    auto* a = new TFeldObjekt(nullptr, nullptr, 10, 10);
    a->SetObjekt(Objekt('a', 5));
    a->SetStretch(true);
    a->SetAbstand(2.5f);
    auto* leer = new TFeldObjekt(nullptr, nullptr, 20, 20);
    auto* b = new TFeldObjekt(nullptr, nullptr, 30, 30);
    b->SetObjekt(Objekt('b', 300));
    // An empty object field and a field of another type stand between the two objects, so the read
    // must pass over both without taking bytes.
    for (TFeldBasis* f : {static_cast<TFeldBasis*>(a), static_cast<TFeldBasis*>(leer),
                          static_cast<TFeldBasis*>(new TFeldFlaeche(nullptr, nullptr, 0, 0)), static_cast<TFeldBasis*>(b)})
        felder.Add(f);

    const QByteArray werte = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TMemoryStream hinten;
    felder._WriteExtended(&hinten);
    EXPECT_EQ(hinten.ToBytes(), Objekt('a', 5) + Objekt('b', 300));

    TFelder gelesen(nullptr);
    TBytesReader r(werte);
    gelesen._Read(r.get());
    ASSERT_EQ(gelesen.Count(), 4);
    // Four foreign bytes follow the 17 + 312 = 329 bytes of the objects; the position must stop at
    // 329.
    TBytesStream rest(hinten.ToBytes() + "Rest");
    // The bytes behind carry no field index, so the list must be read first, in the same order,
    // for each object to find its field.
    gelesen._ReadExtended(&rest, CurrentSubVersion);
    auto* ga = static_cast<TFeldObjekt*>(gelesen.GetItems(0));
    EXPECT_EQ(ga->Objekt(), Objekt('a', 5));
    EXPECT_TRUE(ga->Stretch());
    EXPECT_FLOAT_EQ(ga->Abstand(), 2.5f);
    EXPECT_FALSE(static_cast<TFeldObjekt*>(gelesen.GetItems(1))->HasObjekt());
    EXPECT_EQ(static_cast<TFeldObjekt*>(gelesen.GetItems(3))->Objekt(), Objekt('b', 300));
    EXPECT_EQ(rest.Position(), hinten.Size()) << "each object takes exactly its own bytes";
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), werte);
    gelesen.ClearList();

    // Copies carry the bytes, the empty container stays empty.
    std::unique_ptr<TFeldBasis> kopie(felder.CopyFeld(a, 5, 5));
    EXPECT_EQ(static_cast<TFeldObjekt*>(kopie.get())->Objekt(), Objekt('a', 5));
    std::unique_ptr<TFeldBasis> leereKopie(felder.CopyFeld(leer, 5, 5));
    EXPECT_FALSE(static_cast<TFeldObjekt*>(leereKopie.get())->HasObjekt());
    EXPECT_FALSE(kopie->CanEdit());
}

TEST_F(FeldObjektTest, ObjectDataCutShortOrForeignIsARefusedRead)
{
    auto* a = new TFeldObjekt(nullptr, nullptr, 10, 10);
    a->SetObjekt(Objekt('a', 40));
    felder.Add(a);
    const QByteArray werte = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    QByteArray fremd = Objekt('a', 40);
    fremd[0] = 'X';
    // An object with 40 bytes of data is 52 bytes long: 30 ends inside the data, 8 ends before the
    // length, and the last case has a wrong first byte.
    for (const QByteArray& hinten : {Objekt('a', 40).left(30), Objekt('a', 40).left(8), fremd}) {
        TFelder gelesen(nullptr);
        TBytesReader r(werte);
        gelesen._Read(r.get());
        TBytesStream rest(hinten);
        EXPECT_THROW(gelesen._ReadExtended(&rest, CurrentSubVersion), EReadError) << hinten.size();
        gelesen.ClearList();
    }
}
