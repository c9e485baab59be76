/*
 * Checks the HSV conversions, the colour box TKalColorBox and the blend editor TColorBlend, which
 * sets a list of fill kinds between two such boxes. The tests set values from code or click the
 * box's button, then compare colour, opacity, shown text and layout. Much of it counts
 * notifications: the box reports only a change its click handler accepted, while the blend also
 * reports changes made by code, once per call however many values are set. A blend's state travels
 * either in a TBlendInfo or through the value stream.
 */
#include "ui/controls/panels/ColorStuff.h"

#include "../MouseSupport.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/DataComboBox.h"

#include <gtest/gtest.h>

TEST(ColorStuff, HSVConversions)
{
    EXPECT_EQ(HSVToARGB(0, 100, 100), 0xFFFF0000u);
    EXPECT_EQ(HSVToARGB(120, 100, 100), 0xFF00FF00u);
    EXPECT_EQ(HSVToARGB(360, 100, 100), 0xFFFF0000u);
    EXPECT_EQ(HSVToARGB(30, 100, 100), 0xFFFF8000u); // 127.5 rounds to the even 128
    // Without saturation the hue has no effect.
    for (int hue : {0, 77, 200, 359})
        EXPECT_EQ(HSVToARGB(hue, 0, 100), 0xFFFFFFFFu) << hue;
    EXPECT_EQ(HSVToARGB(200, 100, 0), 0xFF000000u);

    struct Case {
        // The red case has alpha 0 to show that alpha plays no part. The grey 0x80 is 128 of 255,
        // so its value is 50, and greys report hue 0.
        ARGB color;
        int hue, saturation, value;
    } cases[] = {{0xFF00FF00, 120, 100, 100},
                 {0x00FF0000, 0, 100, 100},
                 {0xFF0000FF, 240, 100, 100},
                 {0xFF808080, 0, 0, 50},
                 {0xFF000000, 0, 0, 0}};
    for (const Case& c : cases) {
        // Starting at -1 shows that a hue of 0 was really written.
        int32_t h = -1;
        uint8_t s = 0, v = 0;
        ColorToHSV(c.color, h, s, v);
        EXPECT_EQ(h, c.hue) << std::hex << c.color;
        EXPECT_EQ(s, c.saturation) << std::hex << c.color;
        EXPECT_EQ(v, c.value) << std::hex << c.color;
    }
}

TEST(KalColorBox, ShowsColourAndOpacity)
{
    TKalColorBox box;
    box.SetGPColor(0x80FF0000);
    EXPECT_EQ(box.InnerColor(), 0x0000FFu);
    EXPECT_EQ(box.InnerAlpha(), 128);
    EXPECT_EQ(box.ShownText(), "50 %");
    EXPECT_EQ(box.GetGPColor(), 0x80FF0000u);
    box.SetInnerAlpha(0);
    EXPECT_EQ(box.ShownText(), "0 %");
    // Full opacity shows no percentage at all.
    box.SetInnerAlpha(255);
    EXPECT_TRUE(box.ShownText().isEmpty());
    // ARGB 0 means no colour rather than transparent black: the box holds clNone at alpha 255, yet
    // gives 0 back.
    box.SetGPColor(0);
    EXPECT_EQ(box.InnerColor(), clNone);
    EXPECT_EQ(box.InnerAlpha(), 255);
    EXPECT_EQ(box.GetGPColor(), 0u);
    box.SetInnerColor(clTransparentColor);
    EXPECT_EQ(box.ShownText(), "Transparent");
    QImage image(box.size(), QImage::Format_ARGB32);
    // Nothing is compared here; the call only has to get through the painting code.
    box.render(&image); // every look paints
}

TEST(KalColorBox, ButtonAsksTheOwner)
{
    QWidget form;
    auto* box = new TKalColorBox(&form);
    box->resize(120, 30);
    int changed = 0;
    box->OnChanged = [&](TObject*) { ++changed; };
    bool accept = false;
    box->OnBtnClick = [&](TObject* Sender, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        EXPECT_EQ(Sender, box);
        // The handler receives the current colour by reference. Both clicks see white, because the
        // first handler's edits were dropped when Changed stayed false.
        EXPECT_EQ(Color, clWhite);
        Color = 0x00FF00;
        Alpha = 200;
        Changed = accept;
    };
    form.show();
    MouseClick(box->Button(), QPoint(10, 10));
    EXPECT_EQ(box->InnerColor(), clWhite) << "a handler leaving Changed false changes nothing";
    EXPECT_EQ(changed, 0);
    accept = true;
    MouseClick(box->Button(), QPoint(10, 10));
    EXPECT_EQ(box->InnerColor(), 0x00FF00u);
    EXPECT_EQ(box->InnerAlpha(), 200);
    EXPECT_EQ(changed, 1);
    box->SetInnerColor(clBlack);
    EXPECT_EQ(changed, 1) << "code fires nothing";

    box->SetEnabled(false);
    EXPECT_FALSE(box->Button()->isEnabled());
    EXPECT_EQ(box->InnerColor(), clBlack);
    box->SetNewStyle(false);
    EXPECT_EQ(box->height(), 25);
    // The old style has a square button as high as the box at its right edge: 120 - 25 = 95.
    EXPECT_EQ(box->Button()->geometry(), QRect(95, 0, 25, 25));
}

TEST(ColorBlend, LaysOutTheBoxesAroundTheKindList)
{
    TColorBlend blend;
    blend.resize(375, 34);
    blend.SetBtnWidths(85);
    // With gaps of 4 the list starts at 4 + 85 + 4 = 93 and ends 4 before the second box at 286,
    // which leaves 189.
    EXPECT_EQ(blend.ComboBox()->width(), 189);
    EXPECT_EQ(blend.ComboBox()->x(), 93);
    EXPECT_EQ(blend.ColorBox2()->x(), 375 - 85 - 4);

    TDataComboBox* kinds = blend.ComboBox();
    ASSERT_EQ(kinds->count(), 31);
    EXPECT_EQ(kinds->itemText(3), "vertikal (umgekehrt)");
    // The list stores the fill kind beside each text, so the kind is read from the item's value,
    // not its position.
    EXPECT_EQ(kinds->GetValues(3), int(bfVertR));
    EXPECT_EQ(kinds->GetValues(12), int(bfSquareM));
    EXPECT_EQ(kinds->ItemIndex(), 0);
}

TEST(ColorBlend, ChangesNotifyOnceForABatch)
{
    TColorBlend blend;
    int changes = 0;
    blend.OnChange = [&](TObject*) { ++changes; };
    blend.SetColor1(0x123456);
    EXPECT_EQ(blend.ColorBox1()->InnerColor(), 0x123456u);
    EXPECT_EQ(changes, 1);
    blend.SetBlendFill(bfConic);
    EXPECT_EQ(blend.ComboBox()->Value(), int(bfConic));
    EXPECT_EQ(changes, 2);

    TBlendInfo info;
    blend.GetBlendInfo(&info);
    blend.SetBlendInfo(&info);
    EXPECT_EQ(changes, 3) << "the same values still fire once";
    TBlendInfo other(bfHorz, 0x80FF0000, 0xFF00FF00);
    blend.SetBlendInfo(&other);
    EXPECT_EQ(changes, 4);
    // The ARGB colour is split: its red becomes the TColor 0x0000FF and its alpha 0x80 becomes
    // 128.
    EXPECT_EQ(blend.Color1(), 0x0000FFu);
    EXPECT_EQ(blend.Alpha1(), 128);
    EXPECT_EQ(blend.BlendFill(), bfHorz);

    // Written and read back through the value stream.
    TMemoryStream stream;
    {
        // The writer must be gone before the stream is rewound, so that its buffered bytes are in
        // the stream.
        TWriter writer(&stream, 256);
        blend.Write(&writer);
    }
    stream.SetPosition(0);
    TColorBlend copy;
    int copyChanges = 0;
    copy.OnChange = [&](TObject*) { ++copyChanges; };
    {
        TReader reader(&stream, 256);
        copy.Read(&reader);
    }
    // Reading sets colours, opacities and kind but reports a single change.
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.Color2(), blend.Color2());
    EXPECT_EQ(copy.Alpha1(), 128);
    EXPECT_EQ(copy.BlendFill(), bfHorz);

    TColorInfo ci;
    // A colour info marked as unused switches off the whole editor, the list included.
    ci.ciUsed = false;
    copy.SetColorInfo(ci);
    EXPECT_FALSE(copy.Enabled());
    EXPECT_FALSE(copy.ComboBox()->isEnabled());
}
