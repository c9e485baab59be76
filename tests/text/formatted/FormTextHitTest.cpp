/*
 * Checks that caret positions and clicks in a laid-out text agree with each other. All tests but
 * the one on scale format the same three-paragraph text at width 400, then ask a paragraph for the
 * caret of a part, piece and character index, or for the indexes under a point. The expected
 * values come from the rectangles and character widths of the pieces, so they exist only after
 * FormatText has run. Paragraph 0 serves for plain words, 1 for broken lines and 2 for the
 * variable.
 */
#include "text/formatted/FormTextFonts.h"
#include "text/formatted/MyFormText.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/rtl/Math.h"
#include "text/formatted/FormTextTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct THit {
    // The start values are negative, unlike the indexes and widths the tests expect, so an output
    // that GetClickedPos leaves untouched fails the comparison.
    int32_t Part = -1, Sub = -1, Char = -1, CaretWidth = -7;
};

THit Click(const TMyFormTextParagraph* P, float X, float Y)
{
    THit h;
    P->GetClickedPos(X, Y, h.Part, h.Sub, h.Char, h.CaretWidth);
    return h;
}

// Three paragraphs, the second broken over several lines, with a variable in the third.
std::unique_ptr<TMyFormText> ThreeParagraphs()
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    t->SetText(QStringLiteral("Erster Absatz\rZweiter Absatz mit etwas mehr Text, der umbricht\rDritter «Name» Ende"),
               btjustLeft);
    t->GetPara(1)->MarginTop = 15;
    t->GetPara(1)->Justification = btjustFull;
    t->FormatText(400, 300);
    return t;
}

} // namespace

TEST(FormTextHit, EveryCaretPositionIsFoundAgainByAClick)
{
    auto t = ThreeParagraphs();
    ASSERT_EQ(t->ParaCount(), 3);
    // With a single line the loops below would not meet a piece that ends at a line break.
    ASSERT_GT(t->GetPara(1)->Lines()->Count(), 1);
    int32_t positions = 0;
    for (int32_t pi = 0; pi < t->ParaCount(); ++pi) {
        const TMyFormTextParagraph* p = t->GetPara(pi);
        for (int32_t part = 0; part < p->PartsCount(); ++part) {
            const TMyFormTextPart* tp = p->GetPart(part);
            for (int32_t sub = 0; sub < tp->SubPartsCount(); ++sub) {
                const TMyFormTextSubPart* s = tp->GetSubPart(sub);
                const bool paraEnd = part == p->PartsCount() - 1 && sub == tp->SubPartsCount() - 1;
                // Only the paragraph's last piece has a position behind its last character:
                // "Absatz" with six characters has 0 to 6. Any other piece stops one short of its
                // text length, as the next position belongs to the piece after it.
                const int32_t last = paraEnd ? s->CharCount() : s->GetTextLength() - 1;
                for (int32_t i = 0; i <= last; ++i) {
                    TMyFormCaretGeometry caret;
                    // Insert mode would give the variable a caret of height 1, and the height
                    // check below would not hold for it.
                    caret.InsertMode = false;
                    const TGPPointF at = p->GetCaretPos(part, sub, i, caret);
                    const TMyFormTextFont* font = tp->Font();
                    // The caret's top: the line's bottom less the font's line height.
                    EXPECT_NEAR(at.Y, s->TextRect().Y + s->TextRect().Height - font->LineHeight() + font->ExtLeading(),
                                0.01);
                    EXPECT_EQ(caret.CaretHeight, TenthMMToCaretPixels(font->LineHeight()));
                    EXPECT_EQ(caret.Part, tp);
                    // Aims at the middle of the character. The minimum of 0.01 keeps the click
                    // right of the caret's edge where the width is 0.
                    const float x = at.X + std::max(s->GetCharWidth(i) / 2, 0.01f);
                    const THit h = Click(p, x, s->TextRect().Y + s->TextRect().Height / 2);
                    EXPECT_EQ(h.Part, part) << pi << "/" << part << "/" << sub << "/" << i;
                    EXPECT_EQ(h.Sub, sub) << pi << "/" << part << "/" << sub << "/" << i;
                    EXPECT_EQ(h.Char, std::min(i, s->CharCount())) << pi << "/" << part << "/" << sub << "/" << i;
                    ++positions;
                }
            }
        }
    }
    // Each paragraph has one position more than its CharCount, hence the 3. A piece skipped or
    // visited twice shows up here.
    EXPECT_EQ(positions, t->GetPara(0)->CharCount() + t->GetPara(1)->CharCount() + t->GetPara(2)->CharCount() + 3);
}

TEST(FormTextHit, ClicksBesideAndBelowTheLines)
{
    auto t = ThreeParagraphs();
    const TMyFormTextParagraph* p = t->GetPara(1);
    const TMyFormTextLine* line = p->Lines()->GetLine(1);
    const float midY = line->LineRect().Y + line->LineRect().Height / 2;

    // Left of the line the hit is the start of its first piece, right of it the end of its last;
    // 5000 lies far beyond the width of 400.
    const THit left = Click(p, -50, midY);
    EXPECT_EQ(left.Sub, line->SubParts().front()->GetSubPartIdx());
    EXPECT_EQ(left.Char, 0);

    const TMyFormTextSubPart* lastPiece = line->SubParts().back();
    const THit right = Click(p, 5000, midY);
    EXPECT_EQ(right.Sub, lastPiece->GetSubPartIdx());
    EXPECT_EQ(right.Char, lastPiece->CharCount());

    // Below the paragraph the X no longer matters: the hit is the end of the very last piece.
    const THit below = Click(p, 10, p->ParaRect().Y + p->ParaRect().Height + 100);
    EXPECT_EQ(below.Part, p->PartsCount() - 1);
    const TMyFormTextPart* lastPart = p->GetPart(p->PartsCount() - 1);
    EXPECT_EQ(below.Sub, lastPart->SubPartsCount() - 1);
    EXPECT_EQ(below.Char, lastPart->GetSubPart(below.Sub)->CharCount());
    EXPECT_FALSE(p->IsClicked(p->ParaRect().Y + p->ParaRect().Height + 1));
    EXPECT_TRUE(p->IsClicked(p->ParaRect().Y));

    // The right half of a character still gives that character; the space after a word gives the
    // word's end with the space's caret width.
    const TMyFormTextParagraph* first = t->GetPara(0);
    const TMyFormTextSubPart* erster = first->GetPart(0)->GetSubPart(0);
    const float y0 = erster->TextRect().Y + 5;
    const THit half =
        Click(first, erster->TextRect().X + erster->CharPositions()[1] + erster->CharWidths()[1] * 0.9f, y0);
    EXPECT_EQ(half.Char, 1);
    EXPECT_EQ(half.CaretWidth, TenthMMToCaretPixels(erster->CharWidths()[1]));
    // Width() leaves out the space, so half a space further lies in the gap between the two words.
    const THit space = Click(first, erster->TextRect().X + erster->Width() + erster->SpaceWidth() / 2, y0);
    EXPECT_EQ(space.Sub, 0);
    EXPECT_EQ(space.Char, erster->CharCount());
    EXPECT_EQ(space.CaretWidth, TenthMMToCaretPixels(erster->SpaceWidth()));
}

TEST(FormTextHit, VariableCaretIsABarInInsertModeAndABlockOtherwise)
{
    auto t = ThreeParagraphs();
    const TMyFormTextParagraph* p = t->GetPara(2);
    const TMyFormTextPart* var = p->GetPart(1);
    ASSERT_EQ(var->Kind(), 1);
    const TMyFormTextSubPart* s = var->GetSubPart(0);

    // InsertMode keeps its initial value here, which has to mean insert mode for the bar.
    TMyFormCaretGeometry insert;
    const TGPPointF bar = p->GetCaretPos(1, 0, 0, insert);
    EXPECT_EQ(insert.CaretHeight, 1);
    EXPECT_EQ(insert.CaretWidth, TenthMMToCaretPixels(s->Width()));
    EXPECT_FLOAT_EQ(bar.Y, s->TextRect().Y + s->TextRect().Height); // under the variable

    TMyFormCaretGeometry overwrite;
    overwrite.InsertMode = false;
    p->GetCaretPos(1, 0, 0, overwrite);
    EXPECT_EQ(overwrite.CaretHeight, TenthMMToCaretPixels(var->Font()->LineHeight()));
    EXPECT_EQ(overwrite.CaretWidth, insert.CaretWidth);
}

TEST(FormTextHit, CaretPixelsAtTheEditorScale)
{
    const int32_t ppi = TMyGraphics::ScreenPixelsPerInch();
    // Tenths of a millimetre to pixels at 1.5 times screen size: 42 / 254 * 96 * 1.5 = 23.8,
    // rounded to 24.
    EXPECT_EQ(TenthMMToCaretPixels(42), int32_t(Round(42.0 / 254 * ppi * 1.5)));
    if (ppi == 96) {
        EXPECT_EQ(TenthMMToCaretPixels(42), 24);
    }
    // 254 tenths are one inch. The way back may miss by one screen pixel, 2.65 tenths at 96 ppi,
    // because the caret pixels are rounded.
    EXPECT_NEAR(CaretPixelsToTenthMM(float(TenthMMToCaretPixels(254))), 254, 254.0 / ppi);
}

TEST(FormTextHit, PositionsOfASubPart)
{
    auto t = ThreeParagraphs();
    const TMyFormTextSubPart* s = t->GetPara(0)->GetPart(0)->GetSubPart(0); // "Erster", then a space
    const TGPRectF& r = s->TextRect();
    EXPECT_FLOAT_EQ(s->GetCharPos(0).X, r.X);
    EXPECT_FLOAT_EQ(s->GetCharPos(s->CharCount()).X, r.X + r.Width);
    EXPECT_FLOAT_EQ(s->GetCharPos(0).Y, r.Y + r.Height);
    // Indexes outside the characters are allowed: -1 has no width, and the index behind the last
    // character stands for the space. EndPos likewise stops at the edges of the rectangle.
    EXPECT_FLOAT_EQ(s->GetCharWidth(-1), 0);
    EXPECT_FLOAT_EQ(s->GetCharWidth(s->CharCount()), s->SpaceWidth());
    EXPECT_FLOAT_EQ(s->EndPos(-1).X, r.X);
    EXPECT_FLOAT_EQ(s->EndPos(INT32_MAX).X, r.X + r.Width);
    EXPECT_FLOAT_EQ(s->EndPos(0).X, r.X + s->CharPositions()[0] + s->CharWidths()[0]);
    EXPECT_FLOAT_EQ(s->StartPos(2).Y, r.Y);
    // The next character's width walks on to the next piece.
    EXPECT_FLOAT_EQ(t->GetPara(0)->NextCharWidth(0, 1), t->GetPara(0)->GetPart(0)->GetSubPart(1)->CharWidths()[0]);
    // The paragraph has no part 5, and the answer is 0 rather than an access past its parts.
    EXPECT_FLOAT_EQ(t->GetPara(0)->NextCharWidth(5, 0), 0);
}
