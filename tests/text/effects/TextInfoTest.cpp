/*
 * Checks the object that holds a text's direction, alignment, angle and path settings, first
 * through its setters and then through its stored record. Two alignment models run through the
 * tests: in the new one the justification leads, in the old one the horizontal alignment does, and
 * SetNeueAusricht switches between them. Hand-written records for several sub-versions pin down
 * the order and meaning of the stored fields, and ReadRecord's zero result shows that a layout was
 * consumed completely. Damaged records must either fall back to defaults or raise the read error.
 */
#include "text/effects/TextInfo.h"

#include "text/TextTestSupport.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

using texttest::ReadRecord;
using texttest::Record;

TEST(TextInfo, NewObjectAnswersItsEffectiveValues)
{
    // The values with Akt in their name are the effective ones, worked out from the stored
    // settings and the current model.
    TTextInfo t;
    EXPECT_EQ(t.AktAlignmentH(), StringAlignmentCenter);
    EXPECT_EQ(t.AktHorzAlignment(), taCenter);
    EXPECT_EQ(t.AktJustification(), btjustCenter);
    EXPECT_EQ(t.AktAngle(), 0);
    EXPECT_EQ(t.UseLFExChars(), QStringLiteral(" \u00B7 "));
    EXPECT_EQ(t.CurvePts().size(), 3u);
    EXPECT_EQ(t.Bezier7Pts().size(), 7u);

    // In the new model the number sets the justification: 2 means right. The 3 further down
    // changes nothing, so right stays.
    t.SetHorzAlignment(2);
    EXPECT_EQ(t.Justification(), btjustRight);
    EXPECT_EQ(t.AktHorzAlignment(), taRightJustify);
    t.SetHorzAlignment(3);
    EXPECT_EQ(t.Justification(), btjustRight);

    // Old model: the horizontal alignment itself, justification derived from it.
    t.SetNeueAusricht(false);
    t.SetHorzAlignment(0);
    EXPECT_EQ(t.AlignmentH(), StringAlignmentNear);
    EXPECT_EQ(t.AktJustification(), btjustLeft);
    EXPECT_EQ(t.AktHorzAlignment(), taLeftJustify);

    // Several lines without word breaking give a format with just the no-wrap flag, and text that
    // is too long is cut at a word with an ellipsis.
    t.SetMultiLines(true);
    t.SetWordBreak(false);
    const TGPStringFormat* f = t.StringFormat();
    EXPECT_EQ(f->GetAlignment(), StringAlignmentNear);
    EXPECT_EQ(f->GetFormatFlags(), StringFormatFlagsNoWrap);
    EXPECT_EQ(f->GetTrimming(), StringTrimmingEllipsisWord);
}

TEST(TextInfo, OneLineDependsOnTheModel)
{
    TTextInfo t;
    const QString twoLines = QStringLiteral("a\r\nb");
    // In the new model the text decides, by whether it contains a line break. In the old model the
    // multi-line flag decides alone: "a\r\nb" counts as one line without it, and "ab" does not
    // count as one line with it.
    EXPECT_FALSE(t.OnlyOneLine(twoLines));
    EXPECT_TRUE(t.OnlyOneLine("ab"));
    t.SetNeueAusricht(false);
    EXPECT_TRUE(t.OnlyOneLine(twoLines));
    t.SetMultiLines(true);
    EXPECT_FALSE(t.OnlyOneLine("ab"));
}

TEST(TextInfo, LineFeedExchangeOnlyForStraightDirections)
{
    const struct {
        TTextRichtung Richtung;
        bool Exchanged;
    } cases[] = {{trNormal, true},        {trNachUnten, true},    {trNachOben, true},
                 {trGedreht, true},       {trFormFuellung, true}, {trSenkrecht, false},
                 {trKreisfoermig, false}, {trGeschwungen, false}, {trDeformiert, false}};
    for (const auto& c : cases) {
        // A new object has a non-empty replacement string, so an empty answer can only come from
        // the direction.
        TTextInfo t;
        t.SetTextRichtung(c.Richtung);
        EXPECT_EQ(t.UseLFExChars().isEmpty(), !c.Exchanged) << int(c.Richtung);
    }
}

TEST(TextInfo, AngleInTenthsTurnsOrRotates)
{
    // The values are tenths of a degree. 0, 900 and 2700 select a fixed direction and leave the
    // free angle at 45; 305 is no such direction, so the text is rotated by 30.5.
    const struct {
        int32_t Value;
        TTextRichtung Richtung;
        float Angle;
    } cases[] = {{0, trNormal, 45}, {900, trNachOben, 45}, {2700, trNachUnten, 45}, {305, trGedreht, 30.5f}};
    for (const auto& c : cases) {
        TTextInfo t;
        t.SetAngle(c.Value);
        EXPECT_EQ(t.TextRichtung(), c.Richtung) << c.Value;
        EXPECT_FLOAT_EQ(t.TxtAngle(), c.Angle) << c.Value;
    }
}

TEST(TextInfo, RecordRoundTripsByteExact)
{
    TTextInfo t;
    t.SetTextRichtung(trGeschwungen);
    t.SetAlignmentH(StringAlignmentFar);
    t.SetAlignmentV(StringAlignmentNear);
    t.SetWordBreak(true);
    t.SetTxtAngle(12.5f);
    t.SetJustification(btjustHard);
    t.SetZeilenhoehe(1.25f);
    t.SetTextFill(true);
    t.SetLFExChars(" / ");
    t.SetKreisTextArt(ktaVollkreis);
    t.SetUmgekehrt(true);
    t.SetTextPfadTyp(tptKurve);
    // Four points instead of the default three, so the record has to carry the array's length as
    // well as its values.
    t.SetCurvePts({{0, 0.4f}, {0.3f, 0.1f}, {0.6f, 0.9f}, {1, 0.6f}});
    t.SetRotateChars(false);
    const QByteArray bytes = Record([&](TWriter& w) { t.Write(&w); });

    TTextInfo back;
    EXPECT_EQ(ReadRecord(bytes, 37, [&](TReader& r) { back.Read(&r); }), 0);
    EXPECT_EQ(back.TextRichtung(), trGeschwungen);
    EXPECT_EQ(back.CurvePts().size(), 4u);
    EXPECT_FLOAT_EQ(back.CurvePts()[2].Y, 0.9f);
    EXPECT_FLOAT_EQ(back.Zeilenhoehe(), 1.25f);
    EXPECT_EQ(Record([&](TWriter& w) { back.Write(&w); }), bytes);

    // Copying through the constructor must carry over everything the record holds, which the byte
    // comparison checks without naming the fields.
    TTextInfo copy(&back);
    EXPECT_EQ(Record([&](TWriter& w) { copy.Write(&w); }), bytes);
}

// Old records as the older programs wrote them.
TEST(TextInfo, OlderRecordsReadIntoTheirMeaning)
{
    { // sub-version 20: old alignment codes, angle 90 without flags turns the text upwards
        const QByteArray b = Record([](TWriter& w) {
            w.WriteInteger(1), w.WriteInteger(2);        // horizontal Far, vertical Far
            w.WriteBoolean(false), w.WriteBoolean(true); // word break, multi lines
            // This layout stores the angle as a float in whole degrees, unlike the integer tenths
            // of sub-version 11 below.
            w.WriteFloat(90.0);
            w.WriteBoolean(false); // vertical flag
            w.WriteBoolean(false); // circular flag
            w.WriteInteger(2), w.WriteFloat(200.0), w.WriteFloat(20.0), w.WriteBoolean(true);
        });
        TTextInfo t;
        EXPECT_EQ(ReadRecord(b, 20, [&](TReader& r) { t.Read(&r); }), 0);
        // In the old horizontal codes 1 is Far and 2 is Center, the reverse of the GDI+ values,
        // where Center is 1 and Far is 2. The vertical code 2 is Far in both.
        EXPECT_EQ(t.AlignmentH(), StringAlignmentFar);
        EXPECT_EQ(t.AlignmentV(), StringAlignmentFar);
        EXPECT_EQ(t.TextRichtung(), trNachOben);
        // Records of this age have no field for the model, so reading one must switch the object
        // to the old model, although a new object starts in the new one.
        EXPECT_FALSE(t.NeueAusricht());
        EXPECT_EQ(t.KreisTextArt(), ktaHalbUnten);
        EXPECT_FLOAT_EQ(t.VonWinkel(), 200);
    }
    { // sub-version 22: alignments as stored; the vertical flag wins over the angle
        const QByteArray b = Record([](TWriter& w) {
            w.WriteInteger(0), w.WriteInteger(1);
            w.WriteBoolean(true), w.WriteBoolean(false);
            w.WriteFloat(30.0);
            // Set together with an angle of 30 to show which takes precedence: the text stands
            // vertically instead of being rotated.
            w.WriteBoolean(true);
            w.WriteBoolean(false);
            w.WriteInteger(1), w.WriteFloat(225.0), w.WriteFloat(45.0), w.WriteBoolean(false);
        });
        TTextInfo t;
        EXPECT_EQ(ReadRecord(b, 22, [&](TReader& r) { t.Read(&r); }), 0);
        EXPECT_EQ(t.TextRichtung(), trSenkrecht);
        EXPECT_EQ(t.AlignmentH(), StringAlignmentNear);
        EXPECT_FALSE(t.NeueAusricht());
    }
    { // sub-version 11: integer angle in tenths, no circular values
        const QByteArray b = Record([](TWriter& w) {
            w.WriteInteger(2), w.WriteInteger(0);
            w.WriteBoolean(false), w.WriteBoolean(false);
            // 2700 tenths are 270 degrees, which turns the text downwards. The record ends after
            // one more flag, so the reader must not look for circular values here.
            w.WriteInteger(2700);
            w.WriteBoolean(false);
        });
        TTextInfo t;
        EXPECT_EQ(ReadRecord(b, 11, [&](TReader& r) { t.Read(&r); }), 0);
        EXPECT_EQ(t.TextRichtung(), trNachUnten);
        // The horizontal code 2 means Center, as in sub-version 20, while the vertical code 0 is
        // Near.
        EXPECT_EQ(t.AlignmentH(), StringAlignmentCenter);
        EXPECT_EQ(t.AlignmentV(), StringAlignmentNear);
    }
    { // sub-version 25: the whole record without the line height, which reads as 0
        // Supplies point arrays of the lengths the path types accept, so that no fallback hides an
        // error in the field order.
        const TTextInfo defaults;
        const QByteArray b = Record([&](TWriter& w) {
            w.WriteInteger(0), w.WriteInteger(1), w.WriteInteger(1);
            w.WriteBoolean(false), w.WriteBoolean(false), w.WriteFloat(45.0);
            // The 3 is the justification. In the newer layout a float with the line height follows
            // it; here the four flags come next, and a reader expecting the float would misread
            // everything after this point.
            w.WriteBoolean(true), w.WriteInteger(3);
            w.WriteBoolean(false), w.WriteBoolean(false), w.WriteBoolean(false), w.WriteBoolean(true);
            w.WriteString(" - ");
            w.WriteInteger(1), w.WriteFloat(225.0), w.WriteFloat(45.0), w.WriteBoolean(false);
            w.WriteInteger(4);
            for (const auto* pts : {&defaults.CurvePts(), &defaults.Bezier3Pts(), &defaults.Bezier4Pts(),
                                    &defaults.Bezier5Pts(), &defaults.Bezier7Pts()})
                WritePointFArray(&w, *pts);
            w.WriteBoolean(true);
        });
        TTextInfo t;
        EXPECT_EQ(ReadRecord(b, 25, [&](TReader& r) { t.Read(&r); }), 0);
        EXPECT_FLOAT_EQ(t.Zeilenhoehe(), 0);
        EXPECT_EQ(t.Justification(), btjustFull);
        EXPECT_EQ(t.LFExChars(), " - ");
        EXPECT_EQ(t.TextPfadTyp(), tptKurve);
    }
}

// Ordinals no program wrote, and point arrays the path types cannot use, read as defaults.
TEST(TextInfo, StoredValuesOutOfRangeReadAsDefaults)
{
    // Follows the field order of sub-version 37 and puts bad values into the enumerations,
    // including -1 to cover the lower end as well as the upper.
    const QByteArray b = Record([](TWriter& w) {
        w.WriteInteger(42), w.WriteInteger(-1), w.WriteInteger(7);
        w.WriteBoolean(false), w.WriteBoolean(false), w.WriteFloat(45.0);
        w.WriteBoolean(true), w.WriteInteger(9), w.WriteFloat(1.0);
        w.WriteBoolean(false), w.WriteBoolean(false), w.WriteBoolean(false), w.WriteBoolean(true);
        w.WriteString(" ");
        w.WriteInteger(5), w.WriteFloat(225.0), w.WriteFloat(45.0), w.WriteBoolean(false);
        w.WriteInteger(13);
        // An array is stored as its length followed by x and y for each point. The lengths stand
        // for the curve and the Béziers of 3, 4, 5 and 7 points, in that order, so the first and
        // third are too short.
        for (int n : {2, 3, 2, 5, 7}) { // a curve of two points and a four-point Bézier of two
            w.WriteInteger(n);
            for (int i = 0; i < n; ++i)
                w.WriteFloat(0.5), w.WriteFloat(0.5);
        }
        w.WriteBoolean(true);
    });
    TTextInfo t;
    // Nothing is left over although two arrays are rejected: their points must still be read, or
    // the following arrays would start in the wrong place.
    EXPECT_EQ(ReadRecord(b, 37, [&](TReader& r) { t.Read(&r); }), 0);
    EXPECT_EQ(t.TextRichtung(), trNormal);
    EXPECT_EQ(t.AlignmentH(), StringAlignmentCenter);
    EXPECT_EQ(t.AlignmentV(), StringAlignmentCenter);
    EXPECT_EQ(t.Justification(), btjustCenter);
    EXPECT_EQ(t.KreisTextArt(), ktaHalbOben);
    EXPECT_EQ(t.TextPfadTyp(), tptEllipseObenO);
    EXPECT_EQ(t.CurvePts().size(), 3u);
    // The record holds nothing but 0.5, so 0.2 proves that the default curve is in use and not the
    // stored points.
    EXPECT_FLOAT_EQ(t.CurvePts()[1].Y, 0.2f);
    EXPECT_EQ(t.Bezier4Pts().size(), 4u);
    EXPECT_FLOAT_EQ(t.Bezier3Pts()[0].Y, 0.5f); // a usable array is kept
}

TEST(TextInfo, TruncatedRecordRaisesTheReadError)
{
    TTextInfo src;
    // Cutting the record in half makes the data end in the middle of the fields. Read must pass
    // the stream's error on to the caller instead of returning normally with a partly filled
    // object.
    const QByteArray full = Record([&](TWriter& w) { src.Write(&w); });
    TTextInfo t;
    EXPECT_THROW(ReadRecord(full.left(full.size() / 2), 37, [&](TReader& r) { t.Read(&r); }), EReadError);
}

TEST(TextInfo, PathTypeNamesInDisplayOrder)
{
    // The list position is the display order and need not equal the enumeration value; the type
    // belonging to an entry is stored as its object and recovered with TextPfadTypOf.
    const TStringList* names = TextPfadTypNamen();
    ASSERT_EQ(names->Count(), 13);
    EXPECT_EQ(names->Strings(1), QStringLiteral("Obere Hälfte einer Ellipse (untere Objektfläche)"));
    EXPECT_EQ(TextPfadTypOf(names->Objects(1)), tptEllipseObenU);
    // This entry is a pattern: the number of curve points has to be filled in before it is shown.
    EXPECT_EQ(names->Strings(8), QStringLiteral("Eine Kurve mit %d Verlaufspunkten"));
    EXPECT_EQ(TextPfadTypOf(names->Objects(12)), tptBezier7);
}
