/*
 * Checks how TFeldBasis stores and restores its record, folds its angles and is copied. The
 * helpers produce records as bytes, either from a live field or value by value in the layout of an
 * older sub-version, and TBytesReader feeds them back at a chosen sub-version. The tests that
 * expect a region keep a TTestLayout alive during the read: the record holds only numbers, and
 * these must resolve to that layout's regions.
 */
#include "document/fields/FeldBasis.h"

#include "../common/StreamBytes.h"
#include "TestLayout.h"
#include "fields/graphic/FeldSchatten.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Turns degrees into radians. Rotate() is in radians and runs against FldAngle(), which is in
// degrees: 30 there is -30 * Deg here.
constexpr double Deg = std::numbers::pi / 180;

QByteArray BaseRecord(TFeldBasis& Feld)
{
    return WrittenBytes([&](TWriter* w) { Feld._Write(w); });
}

// The base record of the given sub-version as older programs wrote it (region: page 1, type 0).
QByteArray OldRecordB(int32_t Sub)
{
    // The order of the calls is the format, since a reader takes the values one after the other. A
    // sub-version adds its items at fixed places: the ID and sheet kind at the front from 28, the
    // shadow from 17, one flag from 18, the snap positions from 28 and the last flag from 32.
    return WrittenBytes([&](TWriter* w) {
        if (Sub >= 28)
            w->WriteInteger(42); // ID
        if (Sub >= 28)
            w->WriteInteger(0); // sheet kind
        w->WriteInteger(1);     // page index
        w->WriteInteger(0);     // region type
        for (double v : {12.5, 20.0, 300.0, 150.0})
            w->WriteFloat(v);
        w->WriteBoolean(false);
        w->WriteBoolean(true);
        w->WriteInteger(int32_t(rxpRahmenRechts));
        w->WriteInteger(int32_t(rypRahmenMitte));
        w->WriteFloat(-30 * Deg);
        w->WriteBoolean(false);
        if (Sub >= 17) {
            TFeldSchatten s;
            s.SetArt(saGluehen);
            s.Write(w);
        }
        if (Sub >= 18)
            w->WriteBoolean(true);
        if (Sub >= 28) {
            w->WriteInteger(int32_t(shpRight));
            w->WriteInteger(int32_t(svpBottom));
        }
        if (Sub >= 32)
            w->WriteBoolean(true);
    });
}

} // namespace

// Most setters move a value off its default, so an item lost on either side shows up when the
// field read back is written again and the bytes are compared.
TEST(FeldBasis, RecordRoundTripsByteExactWithAndWithoutRegion)
{
    TTestLayout layout(2);
    TFeldBasis feld(layout.Bereich(1), nullptr, 0, 0);
    feld.SetID(7);
    feld.SetPosX(123.25f);
    feld.SetWidth(400);
    feld.SetHeight(80);
    feld.PutRelYPos(rypRahmenUnten);
    feld.PutFldAngle(45);
    feld.Schatten()->SetArt(saSchatten);
    feld.SetFixiert(true);
    feld.SetSnapHPos(shpCenter);
    feld.SetSnapMove(true);
    const QByteArray bytes = BaseRecord(feld);

    TBytesReader r(bytes);
    TFeldBasis back;
    back._Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(back.ID(), 7);
    EXPECT_EQ(back.Bereich(), layout.Bereich(1));
    EXPECT_FLOAT_EQ(back.FldAngle(), 45);
    EXPECT_FLOAT_EQ(back.OldAngle(), 45);
    EXPECT_FALSE(back.IstNeu());
    EXPECT_EQ(BaseRecord(back), bytes);

    // Without region the reference is the single -1.
    TFeldBasis frei;
    const QByteArray noRegion = BaseRecord(frei);
    // The ID comes first and takes two bytes here, so the region reference starts at offset 2; a
    // small integer such as -1 takes two bytes as well.
    EXPECT_EQ(noRegion.mid(2, 2), WrittenBytes([](TWriter* w) { w->WriteInteger(-1); }));
    TBytesReader nr(noRegion);
    TFeldBasis freiBack;
    freiBack._Read(nr.get());
    EXPECT_EQ(freiBack.Bereich(), nullptr);
    EXPECT_EQ(BaseRecord(freiBack), noRegion);
}

TEST(FeldBasis, OlderRecordsReadTheirItemsOnly)
{
    struct Case {
        int32_t Sub;
        int32_t ID;
        TSchattenArt Art;
        bool Fixiert;
        TSnapHPos Snap;
        bool SnapMove;
    };
    // The neighbouring rows 16/17, 17/18, 27/28 and 31/32 stand on either side of a format change.
    // An item the record does not hold yet must keep its default, such as ID 0 or shpLeft. Below
    // 17, TBytesReader also sets the file version to the sub-version.
    const Case cases[] = {
        {13, 0, saKeine, false, shpLeft, false},    {16, 0, saKeine, false, shpLeft, false},
        {17, 0, saGluehen, false, shpLeft, false},  {18, 0, saGluehen, true, shpLeft, false},
        {27, 0, saGluehen, true, shpLeft, false},   {28, 42, saGluehen, true, shpRight, false},
        {31, 42, saGluehen, true, shpRight, false}, {32, 42, saGluehen, true, shpRight, true},
    };
    TTestLayout layout(2);
    for (const Case& c : cases) {
        TBytesReader r(OldRecordB(c.Sub), c.Sub);
        TFeldBasis feld;
        feld._Read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0) << c.Sub;
        EXPECT_EQ(feld.ID(), c.ID) << c.Sub;
        // Before 28 the first value is the page index, and the kind is 0.
        EXPECT_EQ(feld.Bereich(), layout.Bereich(1)) << c.Sub;
        EXPECT_FLOAT_EQ(feld.PosX(), 12.5f) << c.Sub;
        EXPECT_TRUE(feld.AutoHeight()) << c.Sub;
        EXPECT_EQ(feld.RelXPos(), rxpRahmenRechts) << c.Sub;
        EXPECT_NEAR(feld.FldAngle(), 30, 1e-4) << c.Sub;
        EXPECT_EQ(feld.Schatten()->Art(), c.Art) << c.Sub;
        // OldRecordB sets only the shadow's Art, so the width is the default 20 whether the shadow
        // was read or not there.
        EXPECT_FLOAT_EQ(feld.Schatten()->Breite(), 20) << c.Sub;
        EXPECT_EQ(feld.Fixiert(), c.Fixiert) << c.Sub;
        EXPECT_EQ(feld.SnapHPos(), c.Snap) << c.Sub;
        EXPECT_EQ(feld.SnapMove(), c.SnapMove) << c.Sub;
    }
}

TEST(FeldBasis, RecordOfSubVersionTwelveAndVersionTwoRegionNumbers)
{
    TTestLayout layout(2);
    // The early form has one region number in place of page and type, and whole numbers for
    // position and size. Sub-version 12 counts regions from 1, so 2 means Bereich(1); in version 2
    // the same region is 1.
    auto record = [](int32_t Nr) {
        return WrittenBytes([&](TWriter* w) {
            w->WriteInteger(Nr);
            for (int32_t v : {10, 20, 300, 150})
                w->WriteInteger(v);
            w->WriteBoolean(false);
            w->WriteBoolean(false);
            w->WriteInteger(1);
            w->WriteInteger(1);
            w->WriteFloat(0.5);
            w->WriteBoolean(true);
        });
    };
    TBytesReader r12(record(2), 12);
    TFeldBasis feld;
    feld._Read(r12.get());
    EXPECT_EQ(r12->BytesLeft(), 0);
    EXPECT_EQ(feld.Bereich(), layout.Bereich(1));
    EXPECT_FLOAT_EQ(feld.Width(), 300);
    EXPECT_DOUBLE_EQ(feld.Rotate(), 0.5);
    EXPECT_TRUE(feld.RotateFilling());

    // Version 2 counted regions from 0; no rotation values yet.
    const QByteArray v2 = record(1).left(record(1).size() - 12);
    // The twelve bytes cut off are the closing float and flag: a type byte with ten bytes of
    // extended value, and one byte for the boolean.
    TBytesReader r2(v2, 2);
    TFeldBasis alt;
    alt._Read(r2.get());
    EXPECT_EQ(r2->BytesLeft(), 0);
    EXPECT_EQ(alt.Bereich(), layout.Bereich(1));
    EXPECT_DOUBLE_EQ(alt.Rotate(), 0);
}

TEST(FeldBasis, TruncatedRecordsAreRefused)
{
    TTestLayout layout;
    TFeldBasis feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetID(3);
    // Each length gets a fresh field, so nothing from a longer prefix carries over into the next
    // read.
    ExpectEveryTruncationRefused(BaseRecord(feld), 37, [](TReader* R) { TFeldBasis().TFeldBasis::_Read(R); });
    ExpectEveryTruncationRefused(OldRecordB(20), 20, [](TReader* R) { TFeldBasis().TFeldBasis::_Read(R); });

    // A value of the wrong kind: the position stored as a string.
    QByteArray bytes = BaseRecord(feld);
    // The first byte equal to the marker is taken for the type of the position. This needs the ID
    // and region before it to hold no such byte, so choose another ID with care.
    const qsizetype posX = bytes.indexOf(char(vaExtended));
    bytes[posX] = char(vaString);
    TBytesReader r(bytes);
    EXPECT_THROW(TFeldBasis()._Read(r.get()), EReadError);
}

// Angle() turns the sign and folds into one full turn, and FldAngle() folds further to within half
// a turn: a rotation of 190 gives -190, then 170 for both, while -190 gives 190 and then 190 - 360
// = -170.
TEST(FeldBasis, AnglesFoldAsStored)
{
    TFeldBasis feld;
    feld.PutRotate(190 * Deg);
    EXPECT_NEAR(feld.Angle(), 170, 1e-4);
    EXPECT_NEAR(feld.FldAngle(), 170, 1e-4);
    feld.PutRotate(-190 * Deg);
    EXPECT_NEAR(feld.Angle(), 190, 1e-4);
    EXPECT_NEAR(feld.FldAngle(), -170, 1e-4);

    feld.PutFldAngle(30);
    EXPECT_DOUBLE_EQ(feld.Rotate(), -std::numbers::pi / 6);
    feld.PutRotate(0);
    // PutRotate leaves OldAngle alone, and PutFldAngle does nothing when its value equals
    // OldAngle, so the rotation stays 0.
    feld.PutFldAngle(30); // OldAngle already holds 30
    EXPECT_DOUBLE_EQ(feld.Rotate(), 0);
}

// The constructor with offsets gives a new field, so its ID is 0, while the plain one keeps 7. The
// clone must have a shadow object of its own, or a change to one field's shadow would show in the
// other.
TEST(FeldBasis, CloneKeepsTheIDAndCopyMovesWithoutOne)
{
    TTestLayout layout;
    TFeldBasis feld(layout.Bereich(), nullptr, 100, 50);
    feld.SetID(7);
    feld.Schatten()->SetArt(saVerlauf);
    TFeldBasis clone(&feld);
    EXPECT_EQ(clone.ID(), 7);
    EXPECT_EQ(clone.Schatten()->Art(), saVerlauf);
    EXPECT_NE(clone.Schatten(), feld.Schatten());
    TFeldBasis copy(&feld, 30, -10);
    EXPECT_EQ(copy.ID(), 0);
    EXPECT_FLOAT_EQ(copy.PosX(), feld.PosX() + 30);
    EXPECT_FLOAT_EQ(copy.PosY(), feld.PosY() - 10);
}
