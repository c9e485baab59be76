/*
 * Exercises the object that holds a text's effect settings: its stored record, its copying and its
 * colour, rotation and offset lists. The record tests write an object to memory, read the bytes
 * into a second object at a chosen sub-version and compare either the values or the bytes written
 * again. Records of sub-version 20 are composed by hand, because their layout differs from what
 * Write produces. Several expected sizes rest on the lists a new object starts with, so changing
 * those defaults changes the numbers here.
 */
#include "text/effects/SchriftInfo.h"

#include "text/TextTestSupport.h"
#include "fills/Fuellungen.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using texttest::ReadRecord;
using texttest::Record;

TEST(SchriftInfo, RecordRoundTripsByteExact)
{
    TSchriftInfo s;
    // Taken before the setters run, so that the later comparison proves the changes reach the
    // record.
    const QByteArray defaults = Record([&](TWriter& w) { s.Write(&w); });
    s.SetTextEffekt(teExtruiert);
    s.SetTextFuellung(tfMehrfarbig);
    s.SetTextOutline(toDblOutline);
    s.SetTextHG(thPolygon);
    s.SetTextHGForm(sfHexagon);
    s.SetEffektRichtung(sdTopLeft);
    s.SetFarbeSchatten(0x40112233);
    s.SetBreiteExtrude(7.5f);
    s.SetMFFFarbenBereich(rcrVeryBright);
    // The adders append to default lists: rotations {-5, 5} become {-5, 5, 12}, and two offsets
    // become three.
    s.MULFarbeAdd(0xFF010203);
    s.CharRotatesAdd(12);
    s.CharOffsetsAdd(TGPPointF(1, -3));
    s.SetHGPolyBulgeSize(0.33f);
    const QByteArray bytes = Record([&](TWriter& w) { s.Write(&w); });
    EXPECT_NE(bytes, defaults);

    TSchriftInfo back;
    // Zero bytes left means that Read consumes exactly what Write produced; otherwise whatever
    // follows in a stream would be read from the wrong position.
    EXPECT_EQ(ReadRecord(bytes, 37, [&](TReader& r) { back.Read(&r); }), 0);
    EXPECT_EQ(back.TextEffekt(), teExtruiert);
    EXPECT_EQ(back.Mehrfarben().size(), 6u);
    EXPECT_EQ(back.MehrfarbenUL().size(), 5u);
    EXPECT_EQ(back.CharRotates(), (TSingleDynArray{-5, 5, 12}));
    EXPECT_EQ(back.CharOffsets().size(), 3u);
    // Comparing the bytes also covers the fields that have no check of their own above.
    EXPECT_EQ(Record([&](TWriter& w) { back.Write(&w); }), bytes);

    TSchriftInfo fresh;
    EXPECT_EQ(ReadRecord(defaults, 37, [&](TReader& r) { fresh.Read(&r); }), 0);
    EXPECT_EQ(Record([&](TWriter& w) { fresh.Write(&w); }), defaults);
}

TEST(SchriftInfo, OutOfRangeEnumerationsReadAsDefaults)
{
    TSchriftInfo s;
    QByteArray bytes = Record([&](TWriter& w) { s.Write(&w); });
    // The first eight items are small integers: tag and one byte each (booleans one byte).
    bytes[1] = 9;  // effect
    bytes[3] = 6;  // fill kind
    bytes[5] = 5;  // outline
    bytes[7] = 4;  // background
    bytes[9] = 6;  // shape
    // The boolean at byte 10 has no tag, so the next integer has its tag at 11 and its value at
    // 12. These offsets hold only while the integers before them fit in one byte.
    bytes[12] = 4; // fill rotation
    bytes[14] = 4; // direction
    TSchriftInfo back;
    // Set to something other than the default, so the test fails if Read merely leaves the old
    // effect in place.
    back.SetTextEffekt(teGluehen);
    EXPECT_EQ(ReadRecord(bytes, 37, [&](TReader& r) { back.Read(&r); }), 0);
    EXPECT_EQ(back.TextEffekt(), teOhne);
    EXPECT_EQ(back.TextFuellung(), tfSchriftFarbe);
    EXPECT_EQ(back.TextOutline(), toNormal);
    EXPECT_EQ(back.TextHG(), thOhne);
    EXPECT_EQ(back.TextHGForm(), sfRoundLabel);
    EXPECT_EQ(back.TextRotFuellung(), trfText);
    EXPECT_EQ(back.EffektRichtung(), sdBottomRight);
}

TEST(SchriftInfo, OldRecordsTranslateTheirEffectCodes)
{
    // Each row pairs an old effect code with the effect, fill and outline it must turn into. The
    // outline flag matters for code 4 but not for code 3, and the unknown code 7 falls back to
    // plain text in the font colour.
    const struct {
        const char* Name;
        int32_t Code, Width;
        bool OutlineOn;
        TTextEffekt Effekt;
        TTextFuellung Fuellung;
        TTextOutline Outline;
    } cases[] = {
        {"shadow", 1, 3, false, teSchatten, tfSchriftFarbe, toNormal},
        {"relief", 2, 4, false, teRelief, tfOhne, toNormal},
        {"engraving", 3, 5, true, teGravur, tfOhne, toNormal},
        {"outline on", 4, 9, true, teOhne, tfOhne, toOutline},
        {"outline off", 4, 9, false, teOhne, tfOhne, toNormal},
        {"unknown code", 7, 9, true, teOhne, tfSchriftFarbe, toNormal},
    };
    // Sub-versions 13 to 22: a fill flag and the fill record follow.
    const TFillInfo noFill(false, frtNone);
    const QByteArray fillRecord = Record([&](TWriter& w) { noFill.Write(&w); });
    // Builds the old layout in its stored order: code, width, outline flag, colour, fill flag,
    // then the fill record. The order must match what Read expects for sub-version 20.
    auto oldRecord = [&](int32_t Code, int32_t Width, bool OutlineOn, bool Filled) {
        return Record([&](TWriter& w) {
                   w.WriteInteger(Code), w.WriteInteger(Width);
                   w.WriteBoolean(OutlineOn);
                   w.WriteInteger(0x00336699);
                   w.WriteBoolean(Filled);
               }) +
            fillRecord;
    };
    for (const auto& c : cases) {
        TSchriftInfo s;
        EXPECT_EQ(ReadRecord(oldRecord(c.Code, c.Width, c.OutlineOn, false), 20, [&](TReader& r) { s.Read(&r); }), 0)
            << c.Name;
        EXPECT_EQ(s.TextEffekt(), c.Effekt) << c.Name;
        EXPECT_EQ(s.TextFuellung(), c.Fuellung) << c.Name;
        EXPECT_EQ(s.TextOutline(), c.Outline) << c.Name;
        // The old colour has red in its lowest byte and no alpha: 0x00336699 becomes red 99, green
        // 66, blue 33 with full opacity.
        EXPECT_EQ(s.FarbeUL1(), 0xFF996633u) << c.Name;
    }
    TSchriftInfo s;
    ReadRecord(oldRecord(1, 3, false, false), 20, [&](TReader& r) { s.Read(&r); });
    EXPECT_FLOAT_EQ(s.BreiteSchatten(), 3.0f);
    TSchriftInfo o;
    ReadRecord(oldRecord(4, 1, true, true), 20, [&](TReader& r) { o.Read(&r); });
    // An outline width of 1 is read as 0.1, whereas the shadow width of 3 above stays 3. The fill
    // record is the same as in the table's rows, so it is the fill flag that turns tfOhne into
    // tfFuellung.
    EXPECT_FLOAT_EQ(o.BreiteUL1(), 0.1f);
    EXPECT_EQ(o.TextFuellung(), tfFuellung); // a filled outline keeps its fill
}

TEST(SchriftInfo, AssignCopiesListsButNotThePaintMethod)
{
    int painted = 0;
    TSchriftInfo own([&](TMyGraphics*, TGPRectF&, float) { ++painted; });
    TSchriftInfo src;
    src.SetTextHG(thGluehen);
    own.Assign(&src);
    EXPECT_EQ(own.TextHG(), thGluehen);
    // The source has no paint method, yet the target must still have its own after Assign.
    ASSERT_TRUE(own.DoPaintFlaeche());
    // Growing the source after the copy shows that the lists are not shared: the target keeps its
    // six colours and two rotations.
    src.MFFFarbeAdd(0xFF123456);
    src.CharRotatesAdd(1);
    EXPECT_EQ(own.Mehrfarben().size(), 6u);
    EXPECT_EQ(own.CharRotates().size(), 2u);
}

TEST(SchriftInfo, ListOperations)
{
    TSchriftInfo s;
    // Growing the list pads it with 0 behind the default -5 and 5.
    s.CharRotatesAnzahl(3);
    EXPECT_EQ(s.CharRotates(), (TSingleDynArray{-5, 5, 0}));
    s.CharRotatesMove(2, 0); // the last to the front rotates right by one
    EXPECT_EQ(s.CharRotates(), (TSingleDynArray{0, -5, 5}));
    s.CharRotatesMove(0, 2);
    EXPECT_EQ(s.CharRotates(), (TSingleDynArray{-5, 5, 0}));
    // Index 3 equals the count, so this appends and gives {-5, 5, 0, 7}; deleting index 0 then
    // leaves {5, 0, 7}.
    s.CharRotatesInsert(7, 3);
    s.CharRotatesDelete(0);
    EXPECT_EQ(s.CharRotates(), (TSingleDynArray{5, 0, 7}));
    // With three entries an insert at 5 leaves a gap and throws; a delete must name an existing
    // entry, so 2 is too high for two offsets.
    EXPECT_THROW(s.CharRotatesInsert(1, 5), EListError);
    EXPECT_THROW(s.CharOffsetsDelete(2), EListError);

    s.MFFFarbeMove(5, 0);
    EXPECT_EQ(s.Mehrfarben().front(), 0xFFFF00FFu);
    s.MULFarbenAnzahl(1);
    EXPECT_EQ(s.MehrfarbenUL(), (TGPColors{0xFFDA70D6}));
    s.CharOffsetsInsert(TGPPointF(3, 4), 1);
    EXPECT_FLOAT_EQ(s.CharOffsets()[1].X, 3);
    EXPECT_EQ(s.CharOffsets().size(), 3u);
}
