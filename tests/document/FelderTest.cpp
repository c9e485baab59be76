/*
 * Tests the field list: how it gives out IDs, creates fields from stored type codes, reads and
 * writes itself, and finds or removes fields. The list stays sorted by ID, and IDs that are
 * missing or already taken are replaced. Two stream forms are covered, and the sub-version given
 * to the reader decides which one is expected: older streams start with a count, current ones end
 * with a false. Damaged streams and unknown codes have to end in EReadError.
 */
#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"

#include "../common/StreamBytes.h"
#include "common/Fixtures.h"
#include "TestFeld.h"
#include "TestLayout.h"
#include "fields/graphic/FeldSchatten.h"

#include <gtest/gtest.h>

#include <QFile>

#include <limits>

namespace {

struct FelderTest : ::testing::Test {
    TBaseFeldScope klasse;

    // The list takes over the field and the returned pointer is only borrowed. Adding can change
    // the ID, so callers that need it read it back from the field.
    TBaseFeld* Add(TFelder& Felder, int32_t ID)
    {
        auto* feld = new TBaseFeld();
        feld->SetID(ID);
        Felder.Add(feld);
        return feld;
    }

    // A stream of the current form with the given stored IDs.
    static QByteArray Stream(std::initializer_list<int32_t> IDs)
    {
        return WrittenBytes([&](TWriter* w) {
            for (int32_t id : IDs) {
                // The fields are written without a list in between, since a list would sort them
                // and replace bad IDs before they reached the stream.
                TBaseFeld feld;
                feld.SetID(id);
                feld._Write(w);
            }
            // This form has no count; a false where the next field would begin ends the list.
            w->WriteBoolean(false);
        });
    }

    static std::vector<int32_t> IDs(const TFelder& Felder)
    {
        // The IDs are collected in list order, so comparing them also checks the sorting.
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < Felder.Count(); ++i)
            ids.push_back(Felder.GetItems(i)->ID());
        return ids;
    }
};

} // namespace

TEST_F(FelderTest, NextIDFollowsTheHighest)
{
    TFelder felder(nullptr);
    EXPECT_EQ(felder.GetNextID(), 1);
    for (int32_t id : {7, 1, 2})
        Add(felder, id);
    // The next ID is the highest plus one; the gap from 3 to 6 is not filled.
    EXPECT_EQ(felder.GetNextID(), 8);
    EXPECT_EQ(IDs(felder), (std::vector<int32_t>{1, 2, 7}));
    // An ID of 0 means none has been given yet, and adding replaces it.
    EXPECT_EQ(Add(felder, 0)->ID(), 8);

    // The highest ID taken: the lowest free one, never an overflow.
    Add(felder, std::numeric_limits<int32_t>::max());
    // The list now holds 1, 2, 7, 8 and the maximum, so 3 is the first gap.
    EXPECT_EQ(felder.GetNextID(), 3);
}

TEST_F(FelderTest, FactoryKnowsItsCodes)
{
    TFelder felder(nullptr);
    std::unique_ptr<TFeldBasis> feld(felder.CreateFeld(FeldTypeCode(ftFlaeche)));
    EXPECT_EQ(feld->FeldType(), ftFlaeche);

    // Returns the text of the refusal, or "angenommen" if the code was accepted, so an unexpected
    // success fails the comparison and the field created is still freed.
    auto message = [&](int32_t Code) {
        try {
            delete felder.CreateFeld(Code);
        } catch (const EReadError& e) {
            return e.Message();
        }
        return QStringLiteral("angenommen");
    };
    // These are field types, but not ones this list creates, so they get the same answer as codes
    // without any type.
    for (TFeldType type : {ftKeins, ftKalender, ftKalBilder, ftTuerchen, ftWochenKal, ftText, ftStrichCode})
        EXPECT_EQ(message(FeldTypeCode(type)), "Unbekannter Feldtyp!") << int(type);
    EXPECT_EQ(message(0), "Unbekannter Feldtyp!");
    EXPECT_EQ(message(0xFF00 + 200), "Unbekannter Feldtyp!");
    // A kind of this list whose subsystem is missing is refused by name, the file is left alone.
    EXPECT_EQ(message(FeldTypeCode(ftBild)), "Der Feldtyp \"Bild\" wird von dieser Programmversion nicht unterstützt!");

    TBaseFeld quelle;
    quelle.SetID(5);
    // A clone keeps the ID 5, whereas a copy gets 0 and so receives a free ID when it is added to
    // a list.
    std::unique_ptr<TFeldBasis> clone(felder.CloneFeld(&quelle));
    EXPECT_EQ(clone->ID(), 5);
    std::unique_ptr<TFeldBasis> copy(felder.CopyFeld(&quelle, 10, 0));
    EXPECT_EQ(copy->ID(), 0);
    EXPECT_EQ(felder.CopyFeld(nullptr, 0, 0), nullptr);
}

TEST_F(FelderTest, EmptyStreamsOfBothForms)
{
    TFelder felder(nullptr);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { felder._Write(w); }),
              WrittenBytes([](TWriter* w) { w->WriteBoolean(false); }));
    // Sub-version 33 selects the form that ends with a false, 30 below the one with a count. No
    // bytes may be left over, or whatever follows the list would be read from the wrong place.
    TBytesReader current(WrittenBytes([](TWriter* w) { w->WriteBoolean(false); }), 33);
    felder._Read(current.get());
    EXPECT_EQ(current->BytesLeft(), 0);
    TBytesReader counted(WrittenBytes([](TWriter* w) { w->WriteInteger(0); }), 30);
    felder._Read(counted.get());
    EXPECT_EQ(counted->BytesLeft(), 0);
    EXPECT_EQ(felder.Count(), 0);
}

TEST_F(FelderTest, StreamRoundTripsAndUntrustedIDsAreMadeUnique)
{
    TTestLayout layout;
    TFelder felder(nullptr);
    const QByteArray bytes = Stream({1, 2, 7});
    TBytesReader r(bytes);
    felder._Read(r.get());
    EXPECT_EQ(IDs(felder), (std::vector<int32_t>{1, 2, 7}));
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { felder._Write(w); }), bytes);

    struct Case {
        const char* Name;
        QByteArray Bytes;
        std::vector<int32_t> Expected;
    };
    // Usable IDs stay and the others get the highest plus one: 4, 0, -6 becomes 4, 5, 6, and of
    // three times 2 the first is kept while the others become 3 and 4.
    const Case cases[] = {
        {"out of order", Stream({9, 3, 5}), {3, 5, 9}},
        {"zero and negative", Stream({4, 0, -6}), {4, 5, 6}},
        {"duplicates", Stream({2, 2, 2}), {2, 3, 4}},
    };
    // The same list reads every case, so each read also has to replace what the list held before.
    for (const Case& c : cases) {
        TBytesReader cr(c.Bytes);
        felder._Read(cr.get());
        EXPECT_EQ(IDs(felder), c.Expected) << c.Name;
    }
}

TEST_F(FelderTest, OldCountedStreamsKeepTheListSorted)
{
    TTestLayout layout;
    // The counted form of sub-versions 32 and below; IDs are stored from 28 on.
    auto counted = [](int32_t Sub, std::initializer_list<int32_t> IDs) {
        return WrittenBytes([&](TWriter* w) {
            w->WriteInteger(int32_t(IDs.size()));
            int32_t i = 0;
            for (int32_t id : IDs) {
                // The record number, counted from 1, goes into the position and size. This way a
                // field can be recognised by its width after sorting: the second record is 200
                // wide.
                ++i;
                w->WriteInteger(FeldTypeCode(ftFlaeche));
                if (Sub >= 28)
                    w->WriteInteger(id);
                w->WriteInteger(-1);
                for (int v = 0; v < 4; ++v)
                    w->WriteFloat(100.0 * i);
                w->WriteBoolean(false);
                w->WriteBoolean(false);
                w->WriteInteger(0);
                w->WriteInteger(0);
                w->WriteFloat(0);
                w->WriteBoolean(true);
                TFeldSchatten().Write(w);
                w->WriteBoolean(false);
                if (Sub >= 28) {
                    w->WriteInteger(0);
                    w->WriteInteger(0);
                }
            }
        });
    };
    TFelder felder(nullptr);
    // Sub-version 27 stores no IDs, so the zeros are never written and the fields are numbered 1
    // and 2 in reading order.
    TBytesReader old(counted(27, {0, 0}), 27);
    felder._Read(old.get());
    EXPECT_EQ(old->BytesLeft(), 0);
    ASSERT_EQ(IDs(felder), (std::vector<int32_t>{1, 2}));
    EXPECT_FLOAT_EQ(felder.Find(2)->Width(), 200);

    // The first 9 is kept, 3 is sorted before it and the second 9 becomes 10. Field 3 was the
    // second record, hence the width of 200 below.
    TBytesReader stored(counted(30, {9, 3, 9}), 30);
    felder._Read(stored.get());
    EXPECT_EQ(stored->BytesLeft(), 0);
    ASSERT_EQ(IDs(felder), (std::vector<int32_t>{3, 9, 10}));
    EXPECT_FLOAT_EQ(felder.Find(3)->Width(), 200);
}

TEST_F(FelderTest, DamagedStreamsAreRefusedWithoutReadingOn)
{
    // The lambda builds a new list per call, so nothing read before one cut carries over to the
    // next.
    ExpectEveryTruncationRefused(Stream({1, 2}), 37, [](TReader* R) { TFelder(nullptr)._Read(R); });
    // A huge count promises fields the stream does not hold.
    TFelder felder(nullptr);
    // The stream ends right after the count, so the read has to stop with EReadError at the first
    // field, and the list stays empty.
    TBytesReader r(WrittenBytes([](TWriter* w) { w->WriteInteger(std::numeric_limits<int32_t>::max()); }), 30);
    EXPECT_THROW(felder._Read(r.get()), EReadError);
    EXPECT_EQ(felder.Count(), 0);
}

// A stored field code near the lowest integer is an unknown kind, for both lists, without overflowing.
TEST_F(FelderTest, FieldCodeNearLowestIntegerIsUnknown)
{
    QFile file(FixturePath(QStringLiteral("fields/code-near-int-min.bin")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    TFelder felder(nullptr);
    TTGAFelder programm(nullptr);
    for (TFelder* liste : {&felder, static_cast<TFelder*>(&programm)}) {
        // Each list needs its own reader, as reading uses up the bytes.
        TBytesReader r(bytes);
        EXPECT_THROW(liste->_Read(r.get()), EReadError);
        EXPECT_EQ(liste->Count(), 0);
        // Both ends of the integer range and the code just below the first valid one are tried
        // directly, without a stream.
        for (int32_t code : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1,
                             std::numeric_limits<int32_t>::max(), FeldTypeCodeBase - 1})
            EXPECT_THROW(delete liste->CreateFeld(code), EReadError) << code;
    }
}

TEST_F(FelderTest, DeleteRemoveAndRegionQueries)
{
    TTestLayout layout(2);
    TFelder felder(nullptr);
    for (int32_t id : {1, 2, 3}) {
        TBaseFeld* feld = Add(felder, id);
        // Fields 1 and 2 go to the first page, field 3 to the second.
        feld->SetBereich(layout.Bereich(id == 3 ? 1 : 0));
    }
    EXPECT_TRUE(felder.FelderAufSeite(1));
    EXPECT_EQ(felder.GetFelderAufSeite(0).size(), 2u);
    // The removed field now belongs to the caller.
    std::unique_ptr<TFeldBasis> taken(felder.FindAndRemove(2));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(felder.Find(2), nullptr);
    felder.Delete(taken.get()); // not in the list: not freed
    // Fields 1 and 3 are left, on different pages, and both go, so the argument does not select a
    // page.
    felder.DeleteAufBereich(0);
    EXPECT_EQ(felder.Count(), 0);
}
