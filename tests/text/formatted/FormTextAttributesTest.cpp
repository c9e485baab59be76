/*
 * Selects ranges with a caret and checks how character and paragraph attributes are read from them
 * and written to them, and which area is highlighted. Moving the caret and calling UpdateSelection
 * sets the range; the attribute objects belong to that range and follow it, so the tests fetch
 * them once and keep using them after later selections. Reading merges the values the range covers
 * and gives a special mark where they differ. Writing changes the text itself, so the results are
 * checked on its parts and paragraphs, or by comparing Bytes before and after.
 */
#include "text/formatted/MyFormCaret.h"

#include "text/formatted/FormTextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace formtexttest;

// UpdateSelection(false) collapses the range onto the caret, and UpdateSelection(true) stretches
// it from there to the new position. Without the first call the range would still start where the
// last selection did. The end may lie before the start, which gives a backward selection.
void SelectRange(TMyFormCaretPos& Caret, int32_t FromPara, int32_t From, int32_t ToPara, int32_t To)
{
    Caret.SetPos(FromPara, From);
    Caret.UpdateSelection(false);
    Caret.SetPos(ToPara, To);
    Caret.UpdateSelection(true);
}

// "B" for each bold character of paragraph Para, "-" for each regular one.
QString BoldMap(const TMyFormText* T, int32_t Para)
{
    QString s;
    for (int32_t i = 0; i < T->GetPara(Para)->CharCount(); ++i)
        s += PartAt(T, Para, i)->AktBold() ? u'B' : u'-';
    return s;
}

} // namespace

TEST(FormTextAttributes, MixedValuesAreMarkedAndWritingAppliesToAll)
{
    auto t = ArialText(QStringLiteral("fett normal"));
    TMyFormCaretPos caret(t.get());
    TMyFormEditRange* range = caret.SelRange();
    TMyFormTextAttributes* a = range->TextAttributes();
    // The end position is exclusive: 0 to 5 takes characters 0 to 4, the four letters and the
    // space.
    SelectRange(caret, 0, 0, 0, 5);
    a->ApplyBold(bsTrue); // the first word, with its space
    EXPECT_EQ(BoldMap(t.get(), 0), QStringLiteral("BBBBB------"));

    // Characters 2 to 4 are bold and 5 to 8 are not, so the merged value is indefinite. Making the
    // range bold then extends the bold run to nine characters.
    SelectRange(caret, 0, 2, 0, 9);
    EXPECT_EQ(a->Bold(), bsIndefinite);
    const QByteArray before = Bytes(t.get());
    a->ApplyBold(bsIndefinite); // the mark of mixed values is never applied
    EXPECT_EQ(Bytes(t.get()), before);
    a->ApplyBold(bsTrue);
    EXPECT_EQ(BoldMap(t.get(), 0), QStringLiteral("BBBBBBBBB--"));
    EXPECT_EQ(a->Bold(), bsTrue);

    // Sizes 10 and 12 give an infinite size; 11 sets both.
    SelectRange(caret, 0, 0, 0, 3);
    a->ApplyFontSize(12);
    SelectRange(caret, 0, 0, 0, 8);
    EXPECT_TRUE(std::isinf(a->FontSize()));
    // Infinity is the mark for mixed sizes, so it must not reach the text as a real size. The 11
    // that follows applies to characters 0 to 7 and leaves character 9 at 10.
    a->ApplyFontSize(std::numeric_limits<float>::infinity());
    a->ApplyFontSize(11);
    EXPECT_EQ(PartAt(t.get(), 0, 0)->AktFontSize(), 11.0f);
    EXPECT_EQ(PartAt(t.get(), 0, 7)->AktFontSize(), 11.0f);
    EXPECT_EQ(PartAt(t.get(), 0, 9)->AktFontSize(), 10.0f);
    EXPECT_EQ(a->FontSize(), 11.0f);

    // Colours are not compared: they show the part merged last.
    SelectRange(caret, 0, 0, 0, 4);
    a->ApplyFontColor(0xFFFF0000);
    SelectRange(caret, 0, 5, 0, 11);
    a->ApplyFontColor(0xFF0000FF);
    SelectRange(caret, 0, 0, 0, 11);
    // The red at the start of the range goes unreported: the blue part is merged last and wins.
    // Bold, in contrast, is compared and comes out as indefinite for the same range.
    EXPECT_EQ(a->FontColor(), 0xFF0000FFu);
    EXPECT_EQ(a->Bold(), bsIndefinite);
}

TEST(FormTextAttributes, WhiteIsAColourLikeAnyOther)
{
    // Mended: white, the colour the mixed mark once shared, shows as white and can be applied.
    auto t = ArialText(QStringLiteral("eins\rzwei"));
    TMyFormCaretPos caret(t.get());
    TMyFormEditRange* range = caret.SelRange();
    // The second value is the one BackColor() returns for mixed colours. Applied as a real colour
    // it has to be stored as it is, which is why the mixed state is asked through BackColorMixed()
    // and not read from the colour.
    for (const uint32_t white : {0xFFFFFFFFu, MftColorDifferent}) {
        SelectRange(caret, 0, 0, 1, 4);
        range->ParaAttributes()->ApplyBackColor(white);
        EXPECT_EQ(t->GetPara(0)->BackColor, white);
        EXPECT_EQ(t->GetPara(1)->BackColor, white);
        EXPECT_FALSE(range->ParaAttributes()->BackColorMixed());
        range->TextAttributes()->ApplyFontColor(white);
        EXPECT_EQ(PartAt(t.get(), 1, 0)->AktFontColor(), white);
        EXPECT_EQ(range->TextAttributes()->FontColor(), white);
    }
    // Different back colours are mixed; writing white to them applies it.
    SelectRange(caret, 0, 0, 0, 2);
    range->ParaAttributes()->ApplyBackColor(0xFF00FF00);
    // One character on either side of the paragraph break is enough: paragraph attributes concern
    // the whole of each paragraph the selection touches.
    SelectRange(caret, 0, 1, 1, 1);
    EXPECT_TRUE(range->ParaAttributes()->BackColorMixed());
    EXPECT_EQ(range->ParaAttributes()->BackColor(), MftColorDifferent);
    range->ParaAttributes()->ApplyBackColor(0xFFFFFFFF);
    EXPECT_EQ(t->GetPara(0)->BackColor, 0xFFFFFFFFu);
    EXPECT_FALSE(range->ParaAttributes()->BackColorMixed());
}

TEST(FormTextAttributes, AnEmptyRangeGivesTheWordOrTheVariable)
{
    auto t = ArialText(QStringLiteral("Guten Morgen «Name» Welt"));
    TMyFormCaretPos caret(t.get());
    TMyFormTextAttributes* a = caret.SelRange()->TextAttributes();
    caret.SetPos(0, 8); // inside "Morgen"
    caret.UpdateSelection(false);
    a->ApplyBold(bsTrue);
    // Characters 6 to 12 turn bold: the six letters of the word and the space behind it. The
    // variable counts as a single character, at position 13, so the map has 19 places.
    EXPECT_EQ(BoldMap(t.get(), 0), QStringLiteral("------BBBBBBB------"));
    EXPECT_EQ(a->Bold(), bsTrue);

    // Position 13 also follows the space that belongs to the word before, yet the variable wins
    // and the word stays upright.
    caret.SetPos(0, 13); // directly in front of the variable
    caret.UpdateSelection(false);
    a->ApplyItalic(bsTrue);
    for (int32_t i = 0; i < t->GetPara(0)->CharCount(); ++i)
        EXPECT_EQ(PartAt(t.get(), 0, i)->AktItalic(), i == 13) << i;
    EXPECT_EQ(PartAt(t.get(), 0, 13)->Kind(), 1);
}

TEST(FormTextAttributes, ASelectionEndingAtAPartEndLeavesTheNextPart)
{
    auto t = ArialText(QStringLiteral("abc def"));
    TMyFormCaretPos caret(t.get());
    TMyFormTextAttributes* a = caret.SelRange()->TextAttributes();
    SelectRange(caret, 0, 0, 0, 4);
    // Splits the text at position 4, so that the next selection starts exactly on a border between
    // two parts.
    a->ApplyUnderline(mftuDouble); // "abc " becomes a part of its own
    SelectRange(caret, 0, 4, 0, 0); // backwards, up to the end of that part
    a->ApplyBold(bsTrue);
    // The part behind the border only touches the selection with its first position and must not
    // become bold with it.
    EXPECT_EQ(BoldMap(t.get(), 0), QStringLiteral("BBBB---"));
    EXPECT_EQ(PartAt(t.get(), 0, 5)->Underline().Get(), mftuNone);
}

TEST(FormTextAttributes, ParagraphAttributesOfTwoParagraphsInEitherDirection)
{
    auto t = ArialText(QStringLiteral("links\rmitte"));
    // Set directly on the paragraph and not through the caret, so it is part of the starting state
    // that the undo below returns to.
    t->GetPara(1)->Justification = btjustCenter;
    t->FormatText();
    TMyFormCaretPos caret(t.get());
    TMyFormParaAttributes* p = caret.SelRange()->ParaAttributes();
    const QByteArray before = Bytes(t.get());
    for (const bool backwards : {false, true}) {
        if (backwards)
            SelectRange(caret, 1, 2, 0, 2);
        else
            SelectRange(caret, 0, 2, 1, 2);
        // btjustHard stands for mixed justification here, and the answer must not depend on the
        // direction of the selection.
        EXPECT_EQ(p->Justification(), btjustHard) << backwards;
    }
    p->ApplyJustification(btjustHard); // never applied
    EXPECT_EQ(Bytes(t.get()), before);
    // The selection is still the backward one from the last pass of the loop, so this also checks
    // writing to such a range.
    p->ApplyJustification(btjustCenter);
    EXPECT_EQ(t->GetPara(0)->Justification.Get(), btjustCenter);
    EXPECT_EQ(t->GetPara(1)->Justification.Get(), btjustCenter);
    EXPECT_EQ(p->Justification(), btjustCenter);
    ASSERT_TRUE(caret.CallUndo());
    EXPECT_EQ(Bytes(t.get()).toHex(), before.toHex());
    EXPECT_EQ(p->Justification(), btjustHard); // the selection came back with the text
}

TEST(FormTextAttributes, AnUpdateAppliesOnceAtItsEnd)
{
    auto t = ArialText(QStringLiteral("eins zwei"));
    TMyFormCaretPos caret(t.get());
    TMyFormTextAttributes* a = caret.SelRange()->TextAttributes();
    SelectRange(caret, 0, 0, 0, 4);
    const QByteArray before = Bytes(t.get());
    // Counted after selecting, so that the comparison at the end sees just what the update added.
    const int32_t steps = caret.UndoStack()->Count();
    a->BeginUpdate();
    a->ApplyFontName(QStringLiteral("Courier New"));
    a->ApplyFontSize(14);
    a->ApplyBold(bsTrue);
    // Between BeginUpdate and EndUpdate the three values are only collected. Applied one by one,
    // they could leave the user with several undo steps for one change.
    EXPECT_EQ(Bytes(t.get()), before); // nothing changes before the end
    a->EndUpdate();
    const TMyFormTextPart* part = PartAt(t.get(), 0, 0);
    EXPECT_EQ(part->AktFontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(part->AktFontSize(), 14.0f);
    EXPECT_TRUE(part->AktBold());
    EXPECT_EQ(PartAt(t.get(), 0, 6)->AktFontSize(), 10.0f);
    EXPECT_EQ(caret.UndoStack()->Count(), steps + 1); // one change, one undo step
}

TEST(FormTextHighlight, AreaFollowsTheSelectedLines)
{
    auto t = ArialText(QStringLiteral("eins zwei drei vier fuenf sechs sieben acht neun zehn"), 250);
    // The text has to wrap into three lines or more, or there would be no middle line to check
    // further down.
    ASSERT_GE(t->GetPara(0)->Lines()->Count(), 3);
    TMyFormCaretPos caret(t.get());
    TMyFormEditRange* range = caret.SelRange();
    caret.SetPos(0, 2);
    caret.UpdateSelection(false);
    EXPECT_TRUE(range->MarkedArea()->IsEmpty());
    const TGPPointF inText = caret.CurrentPos();
    // Positions in the text are in tenths of a millimetre while IsClicked expects pixels, hence
    // the conversion. The point lies 1 mm below the caret position, and a collapsed range must not
    // count as hit even there.
    EXPECT_FALSE(range->IsClicked(TenthMMToCaretPixels(inText.X), TenthMMToCaretPixels(inText.Y + 10)));

    // Within one line: from the left edge of the first character to the right edge of the last.
    SelectRange(caret, 0, 1, 0, 3);
    TGPRectF bounds;
    ASSERT_EQ(range->MarkedArea()->GetBounds(&bounds), Ok);
    const TMyFormTextSubPart* first = t->GetPara(0)->GetPart(0)->GetSubPart(0);
    // The range 1 to 3 holds characters 1 and 2, so the area runs from the start of 1 to the end
    // of 2.
    EXPECT_NEAR(bounds.X, first->StartPos(1).X, 0.01);
    EXPECT_NEAR(bounds.X + bounds.Width, first->EndPos(2).X, 0.01);
    const float lineHeight = first->FullLineHeight();
    EXPECT_NEAR(bounds.Height, first->TextRect().Height, 0.5);
    const int32_t midX = TenthMMToCaretPixels(bounds.X + bounds.Width / 2);
    const int32_t midY = TenthMMToCaretPixels(bounds.Y + bounds.Height / 2);
    EXPECT_TRUE(range->IsClicked(midX, midY));
    EXPECT_FALSE(range->IsClicked(midX, TenthMMToCaretPixels(bounds.Y + 3 * lineHeight)));

    // Over three lines: the middle line is marked across the whole width.
    SelectRange(caret, 0, 2, 0, 40);
    ASSERT_EQ(range->MarkedArea()->GetBounds(&bounds), Ok);
    // The bounds enclose all marked lines, so the full-width middle line alone stretches them to
    // the edges of the text, although the first line is marked only from character 2 on.
    EXPECT_NEAR(bounds.X, t->OutRect().X, 0.01);
    EXPECT_NEAR(bounds.X + bounds.Width, t->OutRect().X + t->OutRect().Width, 0.01);
    EXPECT_GT(bounds.Height, 2 * lineHeight);
    // Left of the start on the first line is not marked.
    EXPECT_FALSE(range->IsClicked(TenthMMToCaretPixels(first->StartPos(0).X + 1),
                                  TenthMMToCaretPixels(first->TextRect().Y + 5)));
}

TEST(FormTextHighlight, MergedAttributesGrowButDoNotShrink)
{
    auto t = ArialText(QStringLiteral("normal fett normal"));
    TMyFormCaretPos caret(t.get());
    TMyFormTextAttributes* a = caret.SelRange()->TextAttributes();
    SelectRange(caret, 0, 7, 0, 11);
    a->ApplyBold(bsTrue);
    caret.SetPos(0, 1);
    caret.UpdateSelection(false);
    EXPECT_EQ(a->Bold(), bsFalse);
    caret.SetPos(0, 5);
    caret.UpdateSelection(true);
    EXPECT_EQ(a->Bold(), bsFalse);
    // The range now covers characters 1 to 8 and so takes in 7 and 8, the first two bold ones.
    caret.SetPos(0, 9);
    caret.UpdateSelection(true);
    EXPECT_EQ(a->Bold(), bsIndefinite);
    // The range is back to characters 1 to 4, all regular, but merging only adds values and does
    // not forget the bold ones already met.
    caret.SetPos(0, 5);
    caret.UpdateSelection(true);
    EXPECT_EQ(a->Bold(), bsIndefinite); // until the range collapses
    // Collapsing starts the merge afresh at position 5, inside the first regular word.
    caret.UpdateSelection(false);
    EXPECT_EQ(a->Bold(), bsFalse);
}
