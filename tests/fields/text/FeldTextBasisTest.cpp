/*
 * Checks the base that text fields share, through a small subclass with a text rectangle of its
 * own. It covers the defaults and copies, the layout of characters, and a record stored without a
 * line height. Laid-out characters are kept until they are reset, so a change of direction takes a
 * reset before the next build.
 */
#include "fields/text/FeldTextBasis.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "foundation/styles/FontInfo.h"
#include "text/effects/TextInfo.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A field that lays its text out into a rectangle of its own, as form fields do.
class TFormTextFeld : public TFeldTextBasis {
public:
    TFormTextFeld(TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) : TFeldTextBasis(Bereich, Preview, X, Y)
    {
        SetFeldType(ftForm);
    }
    TFormTextFeld(const TFeldBasis* Source, float X, float Y) : TFeldTextBasis(Source, X, Y) {}
    using TFeldTextBasis::SetTextRect;
};

TEST(FeldTextBasis, NewFieldAndCopies)
{
    TTestLayout layout;
    TFormTextFeld feld(layout.Bereich(), nullptr, 0, 0);
    EXPECT_EQ(feld.Abstand(), 10);
    EXPECT_TRUE(feld.UseParentFont());
    EXPECT_TRUE(feld.Text().isEmpty());
    EXPECT_FALSE(feld.InnerFill()->DoFill());
    feld.SetText(QStringLiteral("a\rb"));
    // SetText derives the flag from the text each time: a carriage return switches it on, and the
    // next text without one switches it off.
    EXPECT_TRUE(feld.TextInfo()->MultiLines());
    feld.SetText(QStringLiteral("ab"));
    EXPECT_FALSE(feld.TextInfo()->MultiLines());
    feld.SetUseParentFont(false);
    feld.DefinedFontInfo()->SetSize(20);
    feld.SetAbstand(3);
    TFormTextFeld copy(&feld, 5, 5);
    EXPECT_EQ(copy.Text(), "ab");
    EXPECT_EQ(copy.Abstand(), 3);
    EXPECT_FALSE(copy.UseParentFont());
    EXPECT_EQ(copy.TextFont()->Size(), 20);
    // The source is changed after copying; a shared font would now give 8 in the copy as well.
    feld.DefinedFontInfo()->SetSize(8);
    EXPECT_EQ(copy.TextFont()->Size(), 20) << "the copy owns its font";
}

TEST(FeldTextBasis, BuildsCharactersOnceAndStandsAVerticalLineInAColumn)
{
    TFormTextFeld feld(nullptr, nullptr, 0, 0);
    // This field has no parent to take a font from, so it uses its own, with a fixed name and
    // size.
    feld.SetUseParentFont(false);
    feld.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld.DefinedFontInfo()->SetSize(20);
    feld.SetTextRect(TGPRectF{-400, -400, 800, 800});
    QImage image(100, 100, QImage::Format_ARGB32);
    TMyGraphics g(&image, false, true);

    feld.SetText(QStringLiteral("   "));
    feld.BuildTextChars(&g, nullptr);
    EXPECT_FALSE(feld.TextChars()) << "blank text lays out nothing";

    feld.SetText(QStringLiteral("ABCD"));
    feld.BuildTextChars(&g, nullptr);
    ASSERT_TRUE(feld.TextChars());
    const TGPTextCharPaths* first = feld.TextChars();
    EXPECT_GT(feld.TextBounds().Width, feld.TextBounds().Height);
    feld.BuildTextChars(&g, nullptr);
    // The same pointer shows that the second build did not lay the text out again.
    EXPECT_EQ(feld.TextChars(), first) << "laid-out characters are kept";

    // Without the reset the build below would keep the horizontal characters and the new direction
    // would have no effect.
    feld.ResetTextChars();
    feld.TextInfo()->SetTextRichtung(trSenkrecht);
    feld.BuildTextCharsRotated(&g, nullptr, 0);
    ASSERT_TRUE(feld.TextChars());
    // The same four letters now stand below each other, so the bounds are higher than wide, the
    // reverse of the check above.
    EXPECT_GT(feld.TextBounds().Height, feld.TextBounds().Width);
}

TEST(FeldTextBasis, RecordWithoutLineHeightTakesTheFontsOldFactor)
{
    TFormTextFeld feld(nullptr, nullptr, 0, 0);
    feld.SetUseParentFont(false);
    feld.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    // A stored line height of 0 stands for a record that has none; reading replaces it with the
    // font's factor.
    feld.TextInfo()->SetZeilenhoehe(0);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { feld._Write(w); });
    TFormTextFeld back(nullptr, nullptr, 0, 0);
    TBytesReader r(bytes);
    back._Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    // Checked separately, because the comparison below would also hold if both values were 0.
    EXPECT_GT(back.TextInfo()->Zeilenhoehe(), 0);
    EXPECT_FLOAT_EQ(back.TextInfo()->Zeilenhoehe(), back.DefinedFontInfo()->GetOldLineHeight());
}

} // namespace
