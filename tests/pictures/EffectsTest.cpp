// The picture effects: strength scaling, colour ranges, neutral settings, the effects that pick
// pixels or chain passes, every effect's record and copy, and reading damaged records.
#include "pictures/effects/BildEffekte.h"
#include "pictures/effects/EffektServices.h"

#include "../common/StreamBytes.h"
#include "../drawing/filters/FilterBitmaps.h"
#include "EffektExtremes.h"

#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace FilterBitmaps;

namespace {

// Every pixel different from its neighbours, all opaque; the lower left pixel is (0, 240, 0).
Bmp Fixture()
{
    // Red rises by 16 per column and green by 16 per row, so each pair of them occurs once in the
    // 16 by 16 pixels, and 15 * 16 = 240 still fits a byte. Pixel (1, 2), for example, is
    // 0xFF10203B, its blue being 37 + 22 = 59.
    return Made(16, 16, [](int x, int y) {
        return 0xFF000000u | ARGB(x * 16) << 16 | ARGB(y * 16) << 8 | ARGB((x * 37 + y * 11) & 0xFF);
    });
}

// Copies the pixels out row by row, so the list stays usable after the bitmap has been moved into
// an effect or changed in place.
std::vector<ARGB> Pixels(TGPBitmap* bitmap)
{
    std::vector<ARGB> result;
    for (int y = 0; y < int(bitmap->GetHeight()); ++y)
        for (int x = 0; x < int(bitmap->GetWidth()); ++x)
            result.push_back(Px(bitmap, x, y));
    return result;
}

QByteArray Record(const TBildFilterBasis& effekt)
{
    return WrittenBytes([&](TWriter* w) { effekt.Write(w); });
}

// Reads a whole effect record (its leading Boolean included) as the picture reader does.
std::unique_ptr<TBildFilterBasis> ReadRecord(const QByteArray& bytes)
{
    TBytesReader r(bytes);
    // ReadBildFilter starts after this Boolean, so it has to be consumed here. ADD_FAILURE records
    // the problem without returning, which suits a function that must return a value.
    if (!r->ReadBoolean())
        ADD_FAILURE() << "record without its leading True";
    auto effekt = ReadBildFilter(r.get(), CurrentFileVersion, nullptr);
    // A reader that stops early or late would shift whatever follows the record in a stream, so
    // the record has to be used up exactly.
    EXPECT_EQ(r->BytesLeft(), 0);
    return effekt;
}

template <class T>
T& As(TBildFilterBasis* effekt)
{
    // The reference cast throws std::bad_cast when the effect has another type, so a wrong pairing
    // of code and class fails the test instead of writing through a wrong pointer.
    return dynamic_cast<T&>(*effekt);
}

template <class... T>
void SetStaerke(TBildFilterBasis* e, int32_t staerke)
{
    // Tries the listed classes in turn. A cast that succeeds sets the strength and yields true
    // through the comma operator, and the fold over || then stops, so the strength is set at most
    // once. If no class matches, found is false and the check names the effect code.
    const bool found = ((dynamic_cast<T*>(e) ? (dynamic_cast<T*>(e)->SetStaerke(staerke), true) : false) || ...);
    EXPECT_TRUE(found) << "no parameters set for effect " << int(e->FilterTyp());
}

// Parameters that change the fixture, per effect code.
void SetNonNeutral(TBildFilterBasis* e)
{
    // The tests that expect a changed picture or a record different from the default one rely on
    // these values. An effect left at neutral settings would hand the fixture back as it was.
    switch (e->FilterTyp()) {
    case bft_Helligkeit: As<TBF_Helligkeit>(e).SetHelligkeit(60), As<TBF_Helligkeit>(e).SetKontrast(-30); break;
    case bft_Farben:
        As<TBF_Farben>(e).SetAnteilRot(100), As<TBF_Farben>(e).SetAnteilBlau(-50), As<TBF_Farben>(e).SetSaettigung(300);
        break;
    case bft_Transparenz:
        // The automatic key has to be off, or the corner pixel would replace the colour set here.
        // By the ranges of ColorToleranceRange, 0xFF101030 with tolerance 30 spans 0xFF000012 to
        // 0xFF2E2E4E, which takes in fixture pixel (1, 0) with its value 0xFF100025.
        As<TBF_Transparenz>(e).SetTransAuto(false), As<TBF_Transparenz>(e).SetTransColor(0xFF101030),
            As<TBF_Transparenz>(e).SetTransSchwelle(30);
        break;
    case bft_Deckungsgrad: As<TBF_Deckungsgrad>(e).SetDeckungsgrad(100); break;
    // No kernel type is chosen, so the strength decides: 20 * 30 / 100 gives 6 for the blur
    // routine.
    case bft_GaussianBlur: As<TBF_GaussianBlur>(e).SetStaerke(20); break;
    case bft_Emboss: As<TBF_Emboss>(e).ChangeFilterType(cftEmboss45); break;
    case bft_Solarise3:
        As<TBF_Solarise3>(e).SetBlue(200), As<TBF_Solarise3>(e).SetGreen(150), As<TBF_Solarise3>(e).SetRed(100);
        break;
    case bft_EdgeDetection: As<TBF_EdgeDetection>(e).ChangeFilterType(cftSobel3x3FilterGray); break;
    case bft_Cartoon: As<TBF_Cartoon>(e).SetSchwellwert(20), As<TBF_Cartoon>(e).SetSmoothFilter(sftMedian3x3); break;
    case bft_OilPainting:
        As<TBF_OilPainting>(e).SetCartoon(true), As<TBF_OilPainting>(e).SetIntensitaet(10),
            As<TBF_OilPainting>(e).SetSchwellwert(40);
        break;
    case bft_ColorAverage:
        As<TBF_ColorAverage>(e).SetApplyGreen(false), As<TBF_ColorAverage>(e).SetShiftType(cstShiftLeft);
        break;
    case bft_ColorSubstitution:
        As<TBF_ColorSubstitution>(e).SetSourceColor(0xFF808080), As<TBF_ColorSubstitution>(e).SetNewColor(0xFF102030),
            As<TBF_ColorSubstitution>(e).SetSchwellwert(200);
        break;
    case bft_SwapColors:
        As<TBF_SwapColors>(e).SetColorSwap(cwtSwapBlueAndRed), As<TBF_SwapColors>(e).SetInvertColors(true);
        break;
    case bft_Bitonal: As<TBF_Bitonal>(e).SetGrayscale(false), As<TBF_Bitonal>(e).SetDarkColor(0xFF000080); break;
    case bft_Distortion: As<TBF_Distortion>(e).SetFaktor(3); break;
    case bft_Blur: As<TBF_Blur>(e).ChangeFilterType(cftBlur5x5); break;
    case bft_Motion: As<TBF_Motion>(e).ChangeFilterType(cftMotionRightToLeft); break;
    case bft_Sharpen: As<TBF_Sharpen>(e).ChangeFilterType(cftIntenseSharpen); break;
    case bft_DilateAndErode:
        As<TBF_DilateAndErode>(e).SetMorphology(TBF_DilateAndErode::Closed), As<TBF_DilateAndErode>(e).SetApplyRed(false);
        break;
    case bft_StainedGlass:
        As<TBF_StainedGlass>(e).SetBlockSize(10), As<TBF_StainedGlass>(e).SetBlockFactor(1.5),
            As<TBF_StainedGlass>(e).SetDistanceType(dftChebyshev), As<TBF_StainedGlass>(e).SetHighlightEdges(true),
            As<TBF_StainedGlass>(e).SetEdgeColor(0x40FF0000);
        break;
    case bft_FuzzyBlur: As<TBF_FuzzyBlur>(e).SetEdgeFactor1(0.25), As<TBF_FuzzyBlur>(e).SetEdgeFactor2(3.0); break;
    case bft_AbstractColors:
        As<TBF_AbstractColors>(e).SetEdgeType(ettColorInversion), As<TBF_AbstractColors>(e).SetSchwellwert(10),
            As<TBF_AbstractColors>(e).SetApplyBlue(false);
        break;
    case bft_Inverse:
    case bft_HighPass:
    case bft_Soften: break; // nothing to set
    // A new effect with just a strength has to be added to this list. One that has neither a case
    // above nor a place here fails the check in SetStaerke.
    default: SetStaerke<TBF_SepiaMono, TBF_SepiaColor, TBF_SplitBlur, TBF_NoiseMono, TBF_NoiseColor, TBF_Mosaik,
                        TBF_Triangle, TBF_RippleTri, TBF_RippleTooth, TBF_RippleRandom, TBF_Posterize,
                        TBF_Solarise>(e, 20);
    }
}

} // namespace

TEST(EffectServices, StrengthIsScaledToEachRoutinesRange)
{
    struct Case {
        uint8_t Code;
        int32_t Strength;
        int32_t Argument;
    };
    // The expected arguments follow from a range per code. Code 5 gives strength * 30 / 100, so
    // 150 becomes 45. Code 9 adds an offset of 1 to the same product, which is 31 at 100 and 1 at
    // 0. Code 14 runs backwards, from 255 at strength 0 to 0 at 100. Code 12 at 33 is 511 * 33 /
    // 100 = 168.63, cut to 168. A negative strength counts as 0, so code 14 at -40 still gives
    // 255.
    const Case cases[] = {
        {1, 100, 127}, {2, 100, 127}, {4, 100, 30},  {5, 100, 30},   {6, 100, 511}, {7, 100, 511}, {8, 100, 30},
        {9, 100, 31},  {10, 100, 31}, {11, 100, 31}, {12, 100, 511}, {13, 100, 256}, {14, 100, 0},
        // Not capped at 100 %.
        {5, 150, 45},  {4, 150, 45},
        // Nothing below 0: the ripples, posterize and solarise keep their offsets.
        {1, 0, 0},     {9, 0, 1},     {13, 0, 1},    {14, 0, 255},  {6, -40, 0},   {14, -40, 255},
        // Integer division truncates.
        {1, 50, 63},   {12, 33, 168},
        // A damaged strength stays bounded.
        {5, 2147483647, 60}, {3, 100, 0},  {15, 100, 0},
    };
    // The code is cast to int because a uint8_t would be printed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(StrengthFilterArgument(c.Code, c.Strength), c.Argument) << int(c.Code) << " at " << c.Strength;
}

TEST(EffectServices, StrengthCodesOutsideTheTableLeaveTheBitmapAlone)
{
    for (uint8_t code : {uint8_t(0), uint8_t(15), uint8_t(255)}) {
        Bmp bitmap = Fixture();
        const auto before = Pixels(bitmap.get());
        // The returned pointer is compared as well as the pixels: for an unknown code the routine
        // hands back the bitmap it was given, not a copy.
        EXPECT_EQ(ApplyStrengthFilter(code, bitmap.get(), 100), bitmap.get());
        EXPECT_EQ(Pixels(bitmap.get()), before) << int(code);
    }
}

TEST(EffectServices, ColorToleranceRange)
{
    struct Case {
        ARGB Color;
        int32_t Tolerance;
        ARGB Low, High;
    };
    // Each channel is widened on its own and held within 0 to 255. In the first case 0xFA + 20
    // would be 270 and becomes 0xFF, 0x0A - 20 becomes 0, and 0x80 gives 0x6C and 0x94. The
    // largest tolerance has to end at the full range without overflowing the addition.
    const Case cases[] = {
        {0xFFFA0A80, 20, 0xFFE6006C, 0xFFFF1E94},
        // No tolerance: the key colour itself, alpha kept.
        {0x40FA0A80, 0, 0x40FA0A80, 0x40FA0A80},
        {0x40FA0A80, -3, 0x40FA0A80, 0x40FA0A80},
        // Made opaque when there is a range.
        {0x00102030, 1, 0xFF0F1F2F, 0xFF112131},
        {0xFF102030, 2147483647, 0xFF000000, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        ARGB low = 0, high = 0;
        ColorToleranceRange(c.Color, c.Tolerance, low, high);
        EXPECT_EQ(low, c.Low) << std::hex << c.Color << " " << std::dec << c.Tolerance;
        EXPECT_EQ(high, c.High) << std::hex << c.Color << " " << std::dec << c.Tolerance;
    }
}

TEST(EffectServices, MenuListsEveryEffectOnceTaggedByCode)
{
    QMenu menu;
    QAction* clicked = nullptr;
    TBildFilterBasis::CreatePopupMenu(&menu, [&](QAction* item) { clicked = item; });
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 37);
    QSet<int> codes;
    for (QAction* item : items)
        codes.insert(item->data().toInt());
    // 37 different codes with 2 as the smallest and 38 as the largest leave no gap, since 38 - 2 +
    // 1 = 37. Together with the item count this shows that no code is missing or listed twice.
    EXPECT_EQ(codes.size(), 37);
    EXPECT_EQ(*std::min_element(codes.begin(), codes.end()), 2);
    EXPECT_EQ(*std::max_element(codes.begin(), codes.end()), 38);
    // These checks tie fixed positions to a label and a code, so an effect added to the menu moves
    // the later positions and the counts above.
    EXPECT_EQ(items.first()->text(), QStringLiteral("Abschwächen"));
    EXPECT_EQ(items.first()->data().toInt(), int(bft_Soften));
    EXPECT_EQ(items.at(17)->text(), QStringLiteral("Helligkeit / Kontrast"));
    EXPECT_EQ(items.at(17)->data().toInt(), int(bft_Helligkeit));
    EXPECT_EQ(items.last()->text(), QStringLiteral("Zweifarbig"));
    // Triggering the action runs the callback at once, without the menu being shown, and the
    // callback has to receive the very action that was triggered.
    items.at(22)->trigger();
    ASSERT_EQ(clicked, items.at(22));
    EXPECT_EQ(clicked->text(), QStringLiteral("Negativ (invertieren)"));
    EXPECT_EQ(clicked->data().toInt(), int(bft_Inverse));
}

TEST(EffectServices, PreviewFitsThePictureOnTheCheckerboard)
{
    QImage widget(200, 100, QImage::Format_ARGB32);
    widget.fill(Qt::black);
    // Left half opaque blue, right half transparent: the board shows through on the right only.
    Bmp bitmap = Made(50, 50, [](int x, int) { return x < 25 ? 0xFF0000FFu : 0x00000000u; });
    // The two overloads report different things about the same painting: one the rectangle that
    // was drawn, the other a factor for each axis.
    QRect drawn;
    double fx = 0, fy = 0;
    {
        // The inner block ends the painter before the pixels of the image are read.
        QPainter painter(&widget);
        ASSERT_TRUE(PaintPreviewPicture(painter, QRect(0, 0, 200, 100), bitmap.get(), drawn, nullptr));
        ASSERT_TRUE(PaintPreviewPicture(painter, QRect(0, 0, 200, 100), bitmap.get(), fx, fy, nullptr));
    }
    // The smaller factor decides the size: 200 / 50 is 4 and 100 / 50 is 2, so the picture is
    // drawn at 2 as 100 by 100, centred with (200 - 100) / 2 = 50 on either side. The reported fx
    // and fy are nevertheless the factors of the whole area, 4 and 2, not the scale used for
    // drawing.
    EXPECT_EQ(drawn, QRect(50, 0, 100, 100));
    EXPECT_DOUBLE_EQ(fx, 4.0);
    EXPECT_DOUBLE_EQ(fy, 2.0);
    EXPECT_EQ(widget.pixel(10, 50), 0xFFFFFFFFu);  // beside the picture: white
    // x = 75 lies 25 into the drawn picture, which is source column 12 at scale 2. x = 125 further
    // down is source column 37, in the transparent half.
    EXPECT_EQ(widget.pixel(75, 50), 0xFF0000FFu);  // the opaque half
    const QRgb board = widget.pixel(125, 50);
    // Either board colour is accepted, so the test does not depend on where the squares begin.
    EXPECT_TRUE(board == 0xFFA9A9A9u || board == 0xFFC0C0C0u) << std::hex << board;

    QImage empty(80, 40, QImage::Format_ARGB32);
    empty.fill(Qt::black);
    {
        QPainter painter(&empty);
        // drawn, fx and fy still hold the results of the first picture, so the checks below prove
        // that a call without a bitmap sets them too: to the whole area and to 1.
        EXPECT_FALSE(PaintPreviewPicture(painter, QRect(0, 0, 80, 40), nullptr, drawn, nullptr));
        EXPECT_FALSE(PaintPreviewPicture(painter, QRect(0, 0, 80, 40), nullptr, fx, fy, nullptr));
    }
    EXPECT_EQ(drawn, QRect(0, 0, 80, 40));
    EXPECT_EQ(fx, 1.0);
    EXPECT_EQ(fy, 1.0);
    EXPECT_EQ(empty.pixel(1, 1), 0xFFFFFFFFu);
    // The position of the letters depends on the font, so the whole image is searched for a single
    // red pixel. The limit on green rules out the white background, whose red is high as well.
    bool red = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            red = red || (qRed(empty.pixel(x, y)) > 200 && qGreen(empty.pixel(x, y)) < 100);
    EXPECT_TRUE(red) << "the note that there is no picture";
}

TEST(Effects, NeutralSettingsReturnTheVeryBitmapUntouched)
{
    TBF_Helligkeit helligkeit(nullptr);
    TBF_Deckungsgrad deckungsgrad(nullptr);
    TBF_ColorSubstitution substitution(nullptr);
    // Source and new colour are equal, so even the wide threshold of 255 must not alter a pixel.
    substitution.SetSourceColor(0xFF102030);
    substitution.SetNewColor(0xFF102030);
    substitution.SetSchwellwert(255);
    TBF_Farben farben(nullptr);
    TBF_Deckungsgrad above(nullptr);
    // 300 lies above full opacity and has to count as full, not wrap around to a smaller alpha.
    above.SetDeckungsgrad(300);
    for (TBildFilterBasis* effekt : std::initializer_list<TBildFilterBasis*>{&helligkeit, &deckungsgrad, &substitution,
                                                                             &farben, &above}) {
        Bmp bitmap = Fixture();
        // The raw pointer is kept because the bitmap itself is moved into Apply. The same address
        // coming back shows that no copy was made.
        TGPBitmap* given = bitmap.get();
        const auto before = Pixels(given);
        Bmp result = effekt->Apply(std::move(bitmap));
        ASSERT_EQ(result.get(), given) << int(effekt->FilterTyp());
        EXPECT_EQ(Pixels(result.get()), before) << int(effekt->FilterTyp());
    }
}

TEST(Effects, OpacityZeroMakesEveryPixelTransparent)
{
    TBF_Deckungsgrad effekt(nullptr);
    effekt.SetDeckungsgrad(0);
    Bmp result = effekt.Apply(Fixture());
    for (ARGB pixel : Pixels(result.get()))
        ASSERT_EQ(pixel >> 24, 0u);
}

TEST(Effects, GreyColoursIgnoreTheColourShares)
{
    TBF_Farben effekt(nullptr);
    effekt.SetGraustufen(true);
    // A red share this far from neutral would tint the picture if the grey setting did not take
    // precedence. The checks below allow the channels to differ by 1.
    effekt.SetAnteilRot(256);
    Bmp result = effekt.Apply(Fixture());
    for (ARGB pixel : Pixels(result.get())) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        ASSERT_LE(std::abs(r - g), 1) << std::hex << pixel;
        ASSERT_LE(std::abs(g - b), 1) << std::hex << pixel;
    }
}

TEST(Effects, AutomaticTransparencyKeysOnTheLowerLeftPixel)
{
    // The lower left pixel is red; red pixels of any alpha go, a near red stays with no tolerance.
    Bmp bitmap = Made(3, 3, [](int x, int y) {
        if (y == 2 && x == 0)
            return 0xFFFF0000u;
        if (x == 2 && y == 0)
            return 0x80FF0000u;
        if (x == 1 && y == 1)
            return 0xFFFE0000u;
        return 0xFF00FF00u;
    });
    TBF_Transparenz effekt(nullptr);
    // The default tolerance is 4 and would also take the near red pixel 0xFFFE0000, which differs
    // from the key by 1.
    effekt.SetTransSchwelle(0);
    ASSERT_TRUE(effekt.TransAuto());
    Bmp result = effekt.Apply(std::move(bitmap));
    EXPECT_EQ(Px(result.get(), 0, 2) >> 24, 0u);
    // This pixel has alpha 0x80 while the key has 0xFF, so the comparison with the key must leave
    // alpha out.
    EXPECT_EQ(Px(result.get(), 2, 0) >> 24, 0u);
    EXPECT_EQ(Px(result.get(), 1, 1), 0xFFFE0000u);
    EXPECT_EQ(Px(result.get(), 0, 0), 0xFF00FF00u);

    // With the default tolerance of 4 the near red goes too; a fixed key ignores the corner.
    TBF_Transparenz tolerant(nullptr);
    // 0xFB is 0xFF - 4 and 0x04 is 0 + 4, so the right column differs by exactly the tolerance in
    // all three channels: the limits belong to the range.
    Bmp again = tolerant.Apply(Made(2, 2, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFFFB0404u; }));
    EXPECT_EQ(Px(again.get(), 1, 0) >> 24, 0u);
    TBF_Transparenz fixed(nullptr);
    fixed.SetTransAuto(false);
    fixed.SetTransColor(0xFF00FF00);
    // With one row the lower left pixel is the red one at (0, 0). It stays, which shows that the
    // fixed green key is used and not the corner.
    Bmp keyed = fixed.Apply(Made(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; }));
    EXPECT_EQ(Px(keyed.get(), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Px(keyed.get(), 1, 0) >> 24, 0u);
}

TEST(Effects, OpenErodesThenDilatesAndClosedTheOtherWay)
{
    for (auto morphology : {TBF_DilateAndErode::Open, TBF_DilateAndErode::Closed}) {
        const bool erodeFirst = morphology == TBF_DilateAndErode::Open;
        TBF_DilateAndErode effekt(nullptr);
        effekt.SetMorphology(morphology);
        Bmp viaEffect = effekt.Apply(Fixture());
        // Builds the expected picture from two single passes of size 3 with all three channels on.
        // The effect is left at its default size, so changing that default breaks this comparison.
        Bmp direct = BmpDilateErode(BmpDilateErode(Fixture(), 3, erodeFirst, true, true, true), 3, !erodeFirst, true,
                                    true, true);
        EXPECT_EQ(Pixels(viaEffect.get()), Pixels(direct.get())) << morphology;
        // The reversed order must give another picture on this fixture, otherwise the comparison
        // above would pass whichever order the effect uses.
        Bmp wrongOrder = BmpDilateErode(BmpDilateErode(Fixture(), 3, !erodeFirst, true, true, true), 3, erodeFirst,
                                        true, true, true);
        EXPECT_NE(Pixels(viaEffect.get()), Pixels(wrongOrder.get())) << morphology;
    }
    TBF_DilateAndErode unknown(nullptr);
    // 4 is beyond the listed operations. Set directly, without a record that would correct it on
    // reading, it makes Apply return the given bitmap.
    unknown.SetMorphology(TBF_DilateAndErode::TMorphology(4));
    Bmp bitmap = Fixture();
    TGPBitmap* given = bitmap.get();
    EXPECT_EQ(unknown.Apply(std::move(bitmap)).get(), given);
}

TEST(Effects, EveryEffectRoundTripsAndChangesThePicture)
{
    for (int32_t code = FirstEffektCode; code <= LastEffektCode; ++code) {
        SCOPED_TRACE(code);
        auto effekt = CreateBildFilter(code, nullptr);
        ASSERT_TRUE(effekt);
        EXPECT_EQ(int32_t(effekt->FilterTyp()), code);
        // Taken before the settings change, so that the comparison below shows that the changed
        // parameters really reach the record.
        const QByteArray defaults = Record(*effekt);
        SetNonNeutral(effekt.get());
        const QByteArray bytes = Record(*effekt);
        // 09 is the stored True and 02 marks an integer of one byte, which then holds the code.
        // For code 4 the record begins 09 02 04. This form holds as long as the codes stay below
        // 128.
        EXPECT_EQ(bytes.left(3), QByteArray::fromHex("0902") + char(code)) << "header: True, the code";
        // These three have no parameters, so their record is the bare header and equals the
        // default one.
        if (code != bft_Inverse && code != bft_HighPass && code != bft_Soften) {
            EXPECT_NE(bytes, defaults);
        }

        auto read = ReadRecord(bytes);
        ASSERT_TRUE(read);
        // Writing the read effect again and comparing bytes covers each stored parameter without
        // naming it. A parameter that Write itself leaves out would not show up here.
        EXPECT_EQ(Record(*read), bytes);
        auto clone = effekt->Clone();
        EXPECT_EQ(Record(*clone), bytes);
        EXPECT_EQ(clone->FilterTyp(), effekt->FilterTyp());

        Bmp original = Fixture();
        const auto before = Pixels(original.get());
        // The effect that was read is applied, not the one that was set up, so a parameter or
        // kernel lost in reading can show in the picture as well.
        Bmp result = read->Apply(std::move(original));
        ASSERT_TRUE(result);
        EXPECT_NE(Pixels(result.get()), before) << "the picture is unchanged";
    }
}

TEST(Effects, AClonesParametersAreItsOwn)
{
    TBF_StainedGlass effekt(nullptr);
    effekt.SetBlockSize(12);
    auto clone = effekt.Clone();
    // The change goes to the clone and the check below looks at the source, which must keep its
    // 12.
    dynamic_cast<TBF_StainedGlass&>(*clone).SetBlockSize(30);
    EXPECT_EQ(effekt.BlockSize(), 12);

    TBF_Motion motion(nullptr);
    motion.ChangeFilterType(cftMotionLeftToRight);
    auto motionClone = motion.Clone();
    // The kernel has to travel with the clone, or the cloned effect would have nothing to filter
    // with.
    EXPECT_EQ(dynamic_cast<TBF_Motion&>(*motionClone).Kernel(), motion.Kernel());
}

TEST(Effects, KernelsAreLookedUpAgainFromTheirType)
{
    TBF_Sharpen sharpen(nullptr);
    sharpen.ChangeFilterType(cftSharpen5x5);
    auto read = ReadRecord(Record(sharpen));
    // The record holds the type, and reading has to look the kernel up in the catalogue again.
    EXPECT_EQ(dynamic_cast<TBF_Sharpen&>(*read).Kernel(), ConvolutionFilterCatalogue->GetFilter(cftSharpen5x5));

    // The fixed kernels come with a read effect as with a new one.
    for (int32_t code : {int32_t(bft_HighPass), int32_t(bft_Soften)}) {
        // These two write nothing after the header, so their kernel cannot come from the record.
        // Equal pictures show that the read effect has the same one as a new effect.
        auto fresh = CreateBildFilter(code, nullptr);
        auto fromFile = ReadRecord(Record(*fresh));
        Bmp a = fresh->Apply(Fixture());
        Bmp b = fromFile->Apply(Fixture());
        EXPECT_EQ(Pixels(a.get()), Pixels(b.get())) << code;
        EXPECT_EQ(Record(*fromFile).size(), 3) << "the header alone";
    }

    // cftNone after a kernel leaves the Gaussian blur on its strength path.
    TBF_GaussianBlur gauss(nullptr);
    EXPECT_EQ(gauss.Kernel(), nullptr);
    gauss.ChangeFilterType(cftGaussian5x5);
    EXPECT_NE(gauss.Kernel(), nullptr);
    gauss.ChangeFilterType(cftNone);
    EXPECT_EQ(gauss.Kernel(), nullptr);
    // With the kernel gone the strength counts again: 50 * 30 / 100 = 15, the value passed to the
    // blur routine directly below.
    gauss.SetStaerke(50);
    Bmp blurred = gauss.Apply(Fixture());
    Bmp direct = Fixture();
    BmpGaussianBlur(direct.get(), 15);
    EXPECT_EQ(Pixels(blurred.get()), Pixels(direct.get()));
}

TEST(Effects, AKernelTypeTheCatalogueLacksPassesTheBitmapThrough)
{
    // A damaged record: Blur with type 200.
    const QByteArray bytes = WrittenBytes([](TWriter* w) {
        // Written by hand because the record has to hold a type that the catalogue does not know.
        // The reader accepts it, and the effect then has no kernel and returns the given bitmap.
        w->WriteBoolean(true);
        w->WriteInteger(int32_t(bft_Blur));
        w->WriteInteger(200);
    });
    auto effekt = ReadRecord(bytes);
    EXPECT_EQ(dynamic_cast<TBF_Blur&>(*effekt).Kernel(), nullptr);
    Bmp bitmap = Fixture();
    TGPBitmap* given = bitmap.get();
    EXPECT_EQ(effekt->Apply(std::move(bitmap)).get(), given);
}

TEST(Effects, ColoursTakeTheShortOrTheLongIntegerByTheirAlpha)
{
    TBF_Transparenz effekt(nullptr);
    effekt.SetTransColor(0x7FFFFFFF);
    // After the header come the automatic flag (09), the colour and the tolerance (02 04).
    // 0x7FFFFFFF is the largest value that fits a signed 32-bit integer, stored with mark 04 and
    // its lowest byte first.
    EXPECT_EQ(Record(effekt), QByteArray::fromHex("090204" "09" "04FFFFFF7F" "0204"));
    effekt.SetTransColor(0xFFFFFFFF);
    const QByteArray longForm = Record(effekt);
    // One bit more in alpha and the value no longer fits, so it takes mark 13 and eight bytes.
    // Passed on as a signed 32-bit number it would be -1 and be stored in another form.
    EXPECT_EQ(longForm, QByteArray::fromHex("090204" "09" "13FFFFFFFF00000000" "0204"));
    EXPECT_EQ(dynamic_cast<TBF_Transparenz&>(*ReadRecord(longForm)).TransColor(), 0xFFFFFFFFu);
    // The threshold comes first in the substitution record.
    TBF_ColorSubstitution substitution(nullptr);
    substitution.SetSchwellwert(7);
    substitution.SetSourceColor(0x00000001);
    substitution.SetNewColor(0x00000002);
    // 1A is code 26, followed by threshold 7, source colour 1 and new colour 2. Colours this small
    // take the one-byte form.
    EXPECT_EQ(Record(substitution), QByteArray::fromHex("09021A" "0207" "0201" "0202"));
}

TEST(Effects, OldTransparencySettings)
{
    struct Case {
        int32_t FileVers;
        QByteArray Bytes;
        ARGB Color;
        int32_t Schwelle;
    };
    const Case cases[] = {
        // A platform colour (blue in the low byte is red), the threshold fixed at 4.
        {16, WrittenBytes([](TWriter* w) { w->WriteBoolean(false), w->WriteInteger(int32_t(0x0000FF)); }), 0xFFFF0000,
         4},
        {17,
         WrittenBytes([](TWriter* w) { w->WriteBoolean(false), w->WriteInteger(int64_t(0x80123456)), w->WriteInteger(9); }),
         0x80123456, 9},
    };
    for (const Case& c : cases) {
        TBF_Transparenz effekt(nullptr);
        // These old settings have no leading True and no effect code; the data starts with the
        // automatic flag.
        TBytesReader r(c.Bytes);
        effekt.ReadBis35(r.get(), c.FileVers);
        // In version 16 the tolerance is not stored. A reader that expected one would run past the
        // end, and one that ignored it in version 17 would leave bytes behind.
        EXPECT_EQ(r->BytesLeft(), 0);
        // A new effect has the automatic key on, so False can come from the data alone.
        EXPECT_FALSE(effekt.TransAuto());
        EXPECT_EQ(effekt.TransColor(), c.Color) << c.FileVers;
        EXPECT_EQ(effekt.TransSchwelle(), c.Schwelle) << c.FileVers;
    }
}

TEST(Effects, DamagedRecordsRaiseTheReadError)
{
    // 1 and 39 lie directly beside the valid range of 2 to 38. 258 is 0x102, which would turn into
    // the valid code 2 if it were cut to a byte before the check.
    for (int32_t code : {0, 1, 39, 99, -1, 258}) {
        const QByteArray bytes = WrittenBytes([code](TWriter* w) {
            w->WriteBoolean(true);
            w->WriteInteger(code);
            w->WriteInteger(0);
        });
        EXPECT_THROW(ReadRecord(bytes), EReadError) << code;
    }
    // mid(1) drops the leading True, because the callback calls ReadBildFilter, which expects it
    // to be consumed already.
    TBF_StainedGlass glass(nullptr);
    ExpectEveryTruncationRefused(Record(glass).mid(1), CurrentSubVersion,
                                 [](TReader* r) { (void)ReadBildFilter(r, CurrentFileVersion, nullptr); });
    // A float where the block size belongs.
    const QByteArray wrongKind = WrittenBytes([](TWriter* w) {
        // This record also starts at the code, since it goes to ReadBildFilter without the detour
        // through ReadRecord.
        w->WriteInteger(int32_t(bft_StainedGlass));
        w->WriteFloat(40.0);
    });
    TBytesReader r(wrongKind);
    EXPECT_THROW((void)ReadBildFilter(r.get(), CurrentFileVersion, nullptr), EReadError);
}

TEST(Effects, OldSingleEffectsByTheirCode)
{
    auto gauss = CreateOldStrengthFilter(5, nullptr, 40);
    ASSERT_TRUE(gauss);
    EXPECT_EQ(dynamic_cast<TBF_GaussianBlur&>(*gauss).Staerke(), 40);
    // Without a kernel type the blur follows its strength, which is what the old setting stored.
    EXPECT_EQ(dynamic_cast<TBF_GaussianBlur&>(*gauss).FilterType(), cftNone);
    // Code 3 has no strength range (StrengthFilterArgument gives 0 for it) and turns into the
    // emboss effect. That effect works with a filter type, so no strength is checked here.
    auto relief = CreateOldStrengthFilter(3, nullptr, 70);
    ASSERT_TRUE(relief);
    EXPECT_EQ(relief->FilterTyp(), bft_Emboss);
    auto solarise = CreateOldStrengthFilter(14, nullptr, 20);
    EXPECT_EQ(dynamic_cast<TBF_Solarise&>(*solarise).Staerke(), 20);
    // 0 and 15 lie just outside the old codes 1 to 14. The result is a null pointer and not an
    // exception, so a caller has to check it.
    EXPECT_EQ(CreateOldStrengthFilter(0, nullptr, 50), nullptr);
    EXPECT_EQ(CreateOldStrengthFilter(15, nullptr, 50), nullptr);
}

TEST(Effects, ParametersFarOutsideTheEditorsRangesAreHarmless)
{
    // A negative size, zero, an even size and one far larger than the 16 by 16 fixture. They are
    // set directly, so the limits applied when a record is read do not help here and the routines
    // have to cope on their own.
    const int32_t sizes[] = {-7, 0, 2, 1000000};
    for (int32_t size : sizes) {
        SCOPED_TRACE(size);
        TBF_DilateAndErode morph(nullptr);
        morph.SetMatrixSize(size);
        morph.SetMorphology(TBF_DilateAndErode::Open);
        EXPECT_TRUE(morph.Apply(Fixture()));
        TBF_ColorAverage average(nullptr);
        average.SetMatrixSize(size);
        EXPECT_TRUE(average.Apply(Fixture()));
        TBF_FuzzyBlur fuzzy(nullptr);
        fuzzy.SetFilterSize(size);
        EXPECT_TRUE(fuzzy.Apply(Fixture()));
        TBF_AbstractColors abstract(nullptr);
        abstract.SetFilterSize(size);
        EXPECT_TRUE(abstract.Apply(Fixture()));
        TBF_StainedGlass glass(nullptr);
        glass.SetBlockSize(size);
        EXPECT_TRUE(glass.Apply(Fixture()));
        TBF_Distortion distortion(nullptr);
        distortion.SetFaktor(size);
        EXPECT_TRUE(distortion.Apply(Fixture()));
        TBF_Mosaik mosaik(nullptr);
        mosaik.SetStaerke(size);
        EXPECT_TRUE(mosaik.Apply(Fixture()));
    }
    TBF_OilPainting oil(nullptr);
    // The filter is far wider than the picture, and an intensity of 0 must not end in a division
    // by zero or an empty table.
    oil.SetFilterSize(255);
    oil.SetIntensitaet(0);
    EXPECT_TRUE(oil.Apply(Fixture()));
    TBF_Cartoon cartoon(nullptr);
    cartoon.SetSmoothFilter(TSmoothingFilterType(200));
    EXPECT_TRUE(cartoon.Apply(Fixture()));
    TBF_SwapColors swap(nullptr);
    swap.SetColorSwap(TColorSwapType(9));
    EXPECT_TRUE(swap.Apply(Fixture()));
    TBF_Transparenz transparency(nullptr);
    // A picture without pixels has no lower left pixel to take the key from. Apply still has to
    // return an object and not null.
    EXPECT_TRUE(transparency.Apply(std::make_unique<TGPBitmap>(0, 0)) != nullptr);
}

// Each parameter at an extreme, stored by the writer and read back as a layout file holds it: read
// into the range its frame sets (a NaN as the default), and the effect still gives a picture.
TEST(Effects, EveryParameterAtItsExtremesIsReadIntoItsFramesRange)
{
    for (int32_t code = FirstEffektCode; code <= LastEffektCode; ++code) {
        for (double x : EffektExtremes::Values()) {
            SCOPED_TRACE(testing::Message() << "effect " << code << " at " << x);
            auto effekt = CreateBildFilter(code, nullptr);
            // The visitor puts the same extreme value into the parameters of the effect, whatever
            // its type. VisitParams has to report success, so an effect it does not know fails
            // here.
            EffektExtremes::TSetVisitor set{x};
            ASSERT_TRUE(EffektExtremes::VisitParams(effekt.get(), set));
            // The limits are applied in reading: the writer stores the extreme as it was set, and
            // the check below counts parameters of the read effect that still lie outside.
            auto read = ReadRecord(Record(*effekt));
            ASSERT_TRUE(read);
            EffektExtremes::TOutsideVisitor outside;
            EffektExtremes::VisitParams(read.get(), outside);
            EXPECT_EQ(outside.Outside, 0);
            Bmp original = Fixture();
            // ApplyTo leaves the picture with its owner and returns a new one, while Apply further
            // down takes the bitmap over. Both ways have to cope with the extremes.
            const auto result = read->ApplyTo(original.get());
            ASSERT_TRUE(result);
            EXPECT_EQ(result->GetWidth(), 16u);
            const auto inPlace = read->Apply(Fixture());
            ASSERT_TRUE(inPlace);
            EXPECT_EQ(inPlace->GetHeight(), 16u);
        }
    }
    // Numbers go to the nearer end, a NaN and an enumeration beyond its list to the default.
    TBF_FuzzyBlur fuzzy(nullptr);
    fuzzy.SetFilterSize(1000000000);
    // A NaN compares false with either limit, so limiting by comparisons alone would let it
    // through. It has to be caught separately and becomes the default 0.5.
    fuzzy.SetEdgeFactor1(std::numeric_limits<double>::quiet_NaN());
    fuzzy.SetEdgeFactor2(-5.0);
    const auto fuzzyRecord = ReadRecord(Record(fuzzy));
    // The reference points into the object owned by fuzzyRecord, which therefore has to be a named
    // variable that outlives it.
    auto& fuzzyRead = As<TBF_FuzzyBlur>(fuzzyRecord.get());
    EXPECT_EQ(fuzzyRead.FilterSize(), 19);
    EXPECT_EQ(fuzzyRead.EdgeFactor1(), 0.5);
    EXPECT_EQ(fuzzyRead.EdgeFactor2(), 0.125);
    TBF_GaussianBlur gauss(nullptr, -1000000000);
    const auto gaussRead = ReadRecord(Record(gauss));
    EXPECT_EQ(As<TBF_GaussianBlur>(gaussRead.get()).Staerke(), 0);
    TBF_DilateAndErode morph(nullptr);
    morph.SetMorphology(TBF_DilateAndErode::TMorphology(4));
    morph.SetMatrixSize(-3);
    const auto morphRecord = ReadRecord(Record(morph));
    auto& morphRead = As<TBF_DilateAndErode>(morphRecord.get());
    EXPECT_EQ(morphRead.Morphology(), TBF_DilateAndErode::Dilatation);
    EXPECT_EQ(morphRead.MatrixSize(), 3);
    // The strength routines take any strength without overflow: the Gaussian blur at most 60 passes.
    EXPECT_EQ(StrengthFilterArgument(5, INT_MIN), 0);
    // Multiplying such a strength by 30 would overflow 32 bits, so it has to be limited before the
    // multiplication. 60 is what a strength of 200 gives: 200 * 30 / 100.
    EXPECT_EQ(StrengthFilterArgument(5, -1000000000), 0);
    EXPECT_EQ(StrengthFilterArgument(5, INT_MAX), 60);
}

TEST(Effects, AlphaSetOnAPictureWithoutAlphaIsKept)
{
    // A decoded JPEG has no alpha: the effects that set alpha must not lose it on the way back.
    for (::PixelFormat format : {PixelFormat24bppRGB, PixelFormat32bppRGB}) {
        SCOPED_TRACE(format);
        // White everywhere except in the last column, so the automatic key is white and one colour
        // remains to compare. The lambda returns a value, so it uses EXPECT and not ASSERT, which
        // would need a void function.
        auto rgb = [format] {
            auto bitmap = std::make_unique<TGPBitmap>(4, 3, format);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(bitmap->SetPixel(x, y, x == 3 ? 0xFF204060u : 0xFFFFFFFFu), Ok);
            return bitmap;
        };
        TBF_Transparenz transparency(nullptr);
        Bmp keyed = transparency.Apply(rgb());
        // The result has to change to a format with alpha, since the two formats tested here could
        // not store the transparent pixels.
        EXPECT_EQ(keyed->GetPixelFormat(), PixelFormat32bppARGB);
        EXPECT_EQ(Px(keyed.get(), 0, 0) >> 24, 0u);
        EXPECT_EQ(Px(keyed.get(), 3, 0), 0xFF204060u);

        TBF_Deckungsgrad opacity(nullptr);
        opacity.SetDeckungsgrad(64);
        Bmp faded = opacity.Apply(rgb());
        // An opacity of 64 appears as alpha 0x40 while the colour keeps its unscaled value 204060.
        EXPECT_EQ(Px(faded.get(), 3, 2), 0x40204060u);

        // Effects that keep alpha work on the bitmap as it is.
        TBF_Inverse inverse(nullptr);
        Bmp given = rgb();
        TGPBitmap* pointer = given.get();
        Bmp inverted = inverse.Apply(std::move(given));
        EXPECT_EQ(inverted.get(), pointer);
        // Each channel becomes 255 minus its value: 0x20 gives 0xDF, 0x40 gives 0xBF and 0x60
        // gives 0x9F. Alpha stays at 0xFF.
        EXPECT_EQ(Px(inverted.get(), 3, 2), 0xFFDFBF9Fu);
        EXPECT_EQ(Px(inverted.get(), 0, 0), 0xFF000000u);
    }
}

TEST(Effects, AnEffectReadingAKeptSourceGivesWhatItGivesOnACopy)
{
    // The first effect of a chain reads the source stage's picture and must leave it as it is.
    const auto withAlpha = [] {
        return Made(16, 16, [](int x, int y) {
            // Column 0 is fully transparent, the rest of row 1 half transparent and everything
            // else opaque. The colours under alpha 0 are kept, so an effect that loses them on one
            // of the two ways is noticed.
            const ARGB alpha = x == 0 ? 0u : (y == 1 ? 0x80u : 0xFFu);
            return alpha << 24 | ARGB(x * 16) << 16 | ARGB(y * 16) << 8 | ARGB((x * 37 + y * 11) & 0xFF);
        });
    };
    const auto opaqueRgb = [] {
        // The resolution set below differs between the axes, so losing it or swapping the axes
        // shows in the comparison at the end.
        auto bitmap = std::make_unique<TGPBitmap>(16, 16, PixelFormat24bppRGB);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(bitmap->SetPixel(x, y, 0xFF000000u | ARGB(x * 16) << 16 | ARGB(y * 13) << 8 | ARGB(x ^ y)), Ok);
        (void)bitmap->SetResolution(300, 150);
        return bitmap;
    };
    const auto indexed = [] {
        QImage image(16, 16, QImage::Format_Indexed8);
        QList<QRgb> palette;
        for (int i = 0; i < 256; ++i)
            palette.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
        image.setColorTable(palette);
        // x * 16 + y runs from 0 to 255, so each palette entry is used exactly once. For an
        // indexed image setPixel takes the index and not a colour.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, uint(x * 16 + y));
        return std::make_unique<TGPBitmap>(image);
    };
    const std::pair<const char*, std::function<Bmp()>> sources[] = {
        {"32-bit ARGB with transparent pixels", withAlpha},
        {"24-bit RGB as a decoded JPEG", opaqueRgb},
        {"8-bit indexed as a GIF", indexed},
    };
    // Neutral settings are included because Apply may then return the bitmap it was given, whereas
    // ApplyTo has to make a copy.
    for (int32_t code = FirstEffektCode; code <= LastEffektCode; ++code)
        for (bool neutral : {true, false})
            for (const auto& [name, make] : sources) {
                SCOPED_TRACE(testing::Message() << "effect " << code << (neutral ? " neutral, " : ", ") << name);
                auto effekt = CreateBildFilter(code, nullptr);
                if (!neutral)
                    SetNonNeutral(effekt.get());
                Bmp source = make();
                const auto before = Pixels(source.get());
                // The seed is set to the same number before either run, so effects that draw from
                // this generator get the same sequence. The number itself does not matter.
                RandSeed = 4711;
                Bmp onCopy = effekt->Apply(std::make_unique<TGPBitmap>(source.get()));
                RandSeed = 4711;
                Bmp fromSource = effekt->ApplyTo(source.get());
                ASSERT_TRUE(onCopy);
                ASSERT_TRUE(fromSource);
                // Both variables own their bitmap. If ApplyTo returned the source itself, it would
                // be deleted twice.
                EXPECT_NE(fromSource.get(), source.get());
                // Checked after both runs, so this also covers the copy: it must not share its
                // pixels with the source.
                EXPECT_EQ(Pixels(source.get()), before) << "the kept source was changed";
                EXPECT_EQ(fromSource->GetPixelFormat(), onCopy->GetPixelFormat());
                EXPECT_EQ(fromSource->GetHorizontalResolution(), onCopy->GetHorizontalResolution());
                EXPECT_EQ(fromSource->GetVerticalResolution(), onCopy->GetVerticalResolution());
                // The random ripple seeds itself from the clock: two runs agree only within one tick.
                if (code != bft_RippleRandom) {
                    EXPECT_EQ(Pixels(fromSource.get()), Pixels(onCopy.get()));
                }
            }
}
