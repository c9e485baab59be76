/*
 * Tests the records of fill descriptions: the current form byte for byte, and two older forms that
 * ReadOhneBild and ReadV12 take. Expected bytes are put together by hand, and what was read is
 * checked through the description's fills and its switch. Where a record is complete, the reader
 * must end at its last byte, as a value left over would shift what follows in a layout.
 */
#include "fills/Fuellungen.h"

#include "../common/StreamBytes.h"
#include "fills/PatternBasic.h"
#include "foundation/styles/Strukturen.h"

#include <gtest/gtest.h>

namespace {

QByteArray Record(const TFillInfo& Info)
{
    return WrittenBytes([&](TWriter* w) { Info.Write(w); });
}

// Boolean, the empty layers and the structure identity of "no structure".
QByteArray EmptyLayers()
{
    return WrittenBytes([](TWriter* w) {
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteInteger(0);
        NoStruktur->WriteIdent(w);
    });
}

} // namespace

TEST(FillInfo, EmptyDescriptionPlacesTheSwitchByItsReadType)
{
    const QByteArray on = WrittenBytes([](TWriter* w) { w->WriteBoolean(true); });
    // The read type decides where the switch stands: in front of the layers, nowhere, or behind
    // them. Reader and writer must use the same one, or the values in between are taken for
    // something else.
    EXPECT_EQ(Record(TFillInfo(true, frtReadFirst)), on + EmptyLayers());
    EXPECT_EQ(Record(TFillInfo(true, frtNone)), EmptyLayers());
    EXPECT_EQ(Record(TFillInfo(true, frtReadLast)), EmptyLayers() + on);

    TBytesReader r(on + EmptyLayers());
    TFillInfo back(r.get(), frtReadFirst);
    EXPECT_TRUE(back.NoFilling());
    EXPECT_TRUE(back.DoFill());
    EXPECT_EQ(r->BytesLeft(), 0);
}

TEST(FillInfo, KindsRoundTripByteExact)
{
    TFillInfo info(bfHorz, 0xFF00FFFF, 0x800000FF, true, frtReadFirst);
    // The description takes over the hatch; nothing here deletes it.
    info.SetFillPF(new TFillHatch(HatchStyleCross, 0xFF102030, 0xFFFFFFFF));
    const QByteArray bytes = Record(info);
    TBytesReader r(bytes);
    TFillInfo back(r.get(), frtReadFirst);
    ASSERT_EQ(back.FillBG()->FillType(), ftBlending);
    EXPECT_EQ(static_cast<TFillBlending*>(back.FillBG())->BlendInfo().Color2(), 0x800000FFu);
    ASSERT_EQ(back.FillPF()->FillType(), ftHatched);
    EXPECT_EQ(static_cast<TFillHatch*>(back.FillPF())->HatchInfo().ForeColor(), 0xFF102030u);
    EXPECT_EQ(Record(back), bytes);

    // A copy is deep: changing it leaves the source alone.
    TFillInfo copy(&info);
    copy.SetBGColor(0xFF000000);
    EXPECT_EQ(Record(info), bytes);
    // Copying from null empties the description and switches it off. The read type stays, since it
    // tells how the record is laid out, not what is painted.
    copy.Copy(nullptr);
    EXPECT_TRUE(copy.NoFilling());
    EXPECT_FALSE(copy.DoFill());
    EXPECT_EQ(copy.DoFillRead(), frtReadFirst);
}

TEST(FillInfo, FillCodesOutsideTheKindsGiveNoFill)
{
    for (int32_t code : {0, 5, 255}) {
        TBytesReader r(WrittenBytes([&](TWriter* w) { w->WriteInteger(code); }));
        EXPECT_EQ(TFillBasic::Load(r.get()), TFillBasic::NoFill) << code;
        EXPECT_EQ(r->BytesLeft(), 0);
    }
    // Only the low byte counts: 258 is a gradient.
    TBytesReader r(WrittenBytes([](TWriter* w) {
        // 258 is 0x102, and its low byte 2 is the gradient's code.
        w->WriteInteger(258);
        TBlendInfo(bfVert, 1, 2).Write(w);
    }));
    TFillBasic* fill = TFillBasic::Load(r.get());
    EXPECT_EQ(fill->FillType(), ftBlending);
    FreeFill(fill);
    // NoFill is one shared object that clones to itself, so a fill can be compared with it by
    // pointer.
    EXPECT_EQ(TFillBasic::NoFill->Clone(), TFillBasic::NoFill);
}

TEST(FillInfo, UnsupportedPicturesAndPatternsAreReadErrorsNotGuesses)
{
    // A known code with its record cut off must throw, be it a picture or a pattern. A code that
    // names no pattern, such as 16, gives NoPattern without an error.
    TBytesReader picture(WrittenBytes([](TWriter* w) { w->WriteInteger(1); }));
    EXPECT_THROW(TFillBasic::Load(picture.get()), EReadError);
    TBytesReader pattern(WrittenBytes([](TWriter* w) {
        w->WriteInteger(ptFlower);
        w->WriteBoolean(true);
    }));
    EXPECT_THROW(TPatternBasic::Load(pattern.get()), EReadError);
    TBytesReader none(WrittenBytes([](TWriter* w) { w->WriteInteger(16); }));
    EXPECT_EQ(TPatternBasic::Load(none.get()), TPatternBasic::NoPattern);
}

TEST(FillInfo, OldRecordsWithoutPicture)
{
    // Picture type: nothing to paint, but switched on.
    auto record = [](int32_t Code, int32_t Color1) {
        return WrittenBytes([&](TWriter* w) {
            w->WriteInteger(Code);
            w->WriteInteger(Color1);
            // Old colours keep red in the lowest byte: 0x0000FF is read as the opaque red
            // 0xFFFF0000 expected below.
            w->WriteInteger(0x0000FF);
            w->WriteInteger(int32_t(bfVert));
            for (int i = 0; i < 5; ++i)
                w->WriteInteger(i);
            w->WriteString("");
        });
    };
    TBytesReader picture(record(3, 0x10FFFFFF), 9);
    // Starts switched off, so the switch found on below must come from the reading.
    TFillInfo info(false, frtReadFirst);
    info.ReadOhneBild(picture.get());
    EXPECT_EQ(info.FillBG(), TFillBasic::NoFill);
    EXPECT_TRUE(info.DoFill());

    // Below sub-version 10 the marker colour is transparent white; every other colour is opaque.
    TBytesReader gradient(record(1, 0x10FFFFFF), 9);
    info.ReadOhneBild(gradient.get());
    ASSERT_EQ(info.FillBG()->FillType(), ftBlending);
    const TBlendInfo& blend = static_cast<TFillBlending*>(info.FillBG())->BlendInfo();
    EXPECT_EQ(blend.Color1(), 0x00FFFFFFu);
    EXPECT_EQ(blend.Color2(), 0xFFFF0000u);
    EXPECT_EQ(gradient->BytesLeft(), 0);
}

TEST(FillInfo, RecordsOfSubVersionsThreeToTwelve)
{
    // Old picture parts are read through this global hook. It has to take exactly the Boolean that
    // ends the record below, or a byte would be left over; the test clears it at its end.
    ReadOldImageFillHook = [](TReader* Reader) {
        Reader->ReadBoolean(); // an empty picture
        return TFillBasic::NoFill;
    };
    auto record = [](int32_t Sub) {
        return WrittenBytes([&](TWriter* w) {
            w->WriteBoolean(true);
            w->WriteInteger(4); // old code: hatch
            w->WriteInteger(0x0000FF);
            w->WriteInteger(0x00FF00);
            // From sub-version 10 on, opacity is stored apart from the colours: both colours come
            // first, then a value from 0 to 255 for each. In the hatch settings it directly
            // follows its colour.
            if (Sub >= 10) {
                w->WriteInteger(255);
                w->WriteInteger(255);
            }
            w->WriteInteger(int32_t(bfVert));
            w->WriteString(QString());
            if (Sub >= 10)
                for (int32_t v : {int32_t(HatchStyleCross), 0x0000FF, 128, 0xFFFFFF, 255})
                    w->WriteInteger(v);
            w->WriteBoolean(false);
        });
    };
    TFillInfo info(false, frtReadFirst);
    TBytesReader v10(record(10), 10);
    info.ReadV12(v10.get());
    EXPECT_EQ(v10->BytesLeft(), 0);
    EXPECT_TRUE(info.DoFill());
    ASSERT_EQ(info.FillBG()->FillType(), ftHatched);
    // Colour 0x0000FF with opacity 128 gives 0x80 in front of red: 0x80FF0000.
    EXPECT_EQ(static_cast<TFillHatch*>(info.FillBG())->HatchInfo().ForeColor(), 0x80FF0000u);

    // Below 10 no hatch settings are stored: the hatch keeps its defaults.
    TBytesReader v9(record(9), 9);
    // The same description is read again, so this also shows that the hatch colours of the first
    // record do not remain.
    info.ReadV12(v9.get());
    EXPECT_EQ(v9->BytesLeft(), 0);
    ASSERT_EQ(info.FillBG()->FillType(), ftHatched);
    EXPECT_EQ(static_cast<TFillHatch*>(info.FillBG())->HatchInfo().ForeColor(), TGPHatchInfo().ForeColor());
    ReadOldImageFillHook = nullptr;
}
