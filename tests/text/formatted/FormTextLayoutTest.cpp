/*
 * Checks how FormatText cuts the parts of a paragraph into pieces and places them on lines. Most
 * tests derive a width from the measured glyphs of the same font, format a short text with it and
 * compare the terminators, character counts and rectangles of the resulting pieces. The terminator
 * tells why a piece ends: at a space, inside a word, at a hyphen or with the paragraph. Changes to
 * text, attributes or margins come before FormatText, since the lines and rectangles are its
 * result.
 */
#include "text/formatted/FormTextFonts.h"
#include "text/formatted/MyFormText.h"

#include "text/formatted/FormTextTestSupport.h"
#include <gtest/gtest.h>

namespace {

// A text of the given plain text in Arial 10 pt, laid out Width wide for output.
std::unique_ptr<TMyFormText> Laid(const QString& Text, float Width, bool EditMode = false,
                                  TBTJustification Just = btjustLeft)
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    t->SetText(Text, Just);
    // FormatText takes the rectangle by reference and may change its height, so it needs a
    // variable; the changed rectangle is dropped here.
    TGPRectF r(0, 0, Width, 1000);
    t->FormatText(r, EditMode, true);
    return t;
}

// Adds up the glyph widths, each with its predecessor so that kerning counts; 0 stands for no
// predecessor. Widths summed without kerning would differ from the laid-out ones, and the breaks
// would fall elsewhere.
float Width(const QString& S)
{
    TMyFormTextFont* f = FormTextFonts()->GetFont(Arial, 10, false, false);
    float w = 0;
    char16_t last = 0;
    for (QChar c : S) {
        w += f->GlyphWidth(last, c.unicode());
        last = c.unicode();
    }
    return w;
}

// Gives the reasons for the breaks in order, so that one comparison checks both the number of
// pieces and how each one ends.
std::vector<TMFTTerminator> Terminators(const TMyFormTextPart* P)
{
    std::vector<TMFTTerminator> out;
    for (int32_t i = 0; i < P->SubPartsCount(); ++i)
        out.push_back(P->GetSubPart(i)->Terminator());
    return out;
}

TMyFormTextFont* Default() { return FormTextFonts()->GetFont(Arial, 10, false, false); }

} // namespace

TEST(FormTextLayout, EmptyParagraphIsOneLineOfTheDefaultFont)
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    TMyFormTextParagraph* p = t->GetPara(0);
    p->MarginTop = 5;
    p->MarginBottom = 7;
    TGPRectF r(0, 0, 500, 100);
    t->FormatText(r, false, false);
    ASSERT_EQ(p->Lines()->Count(), 1);
    EXPECT_FLOAT_EQ(p->Lines()->GetLine(0)->LineHeight(), Default()->LineHeight());
    // ParaHeight includes both margins, 5 + 7 = 12, while TextHeight counts the line alone and
    // ParaRect starts below the top margin.
    EXPECT_FLOAT_EQ(p->ParaHeight(), 12 + Default()->LineHeight());
    EXPECT_FLOAT_EQ(r.Height, p->ParaHeight());
    EXPECT_FLOAT_EQ(t->TextHeight(), Default()->LineHeight());
    EXPECT_FLOAT_EQ(p->ParaRect().Y, 5);
    // Baseline: line top + line height - leading.
    const TMyFormTextSubPart* s = p->GetPart(0)->GetSubPart(0);
    EXPECT_FLOAT_EQ(s->OutPos().Y, 5 + Default()->LineHeight() - Default()->Leading());
}

TEST(FormTextLayout, BreaksAtTheSpaceBeforeTheWordThatPassesTheEdge)
{
    // There is room for "Hallo", the space and the "W", so the edge is passed only inside "Welt".
    // The break must then go back to the space instead of cutting the word; the extra 0.5 keeps
    // float rounding from deciding.
    const float w = Width("Hallo") + Default()->SpaceWidth() + Width("W") + 0.5f;
    auto t = Laid(QStringLiteral("Hallo Welt"), w);
    const TMyFormTextParagraph* p = t->GetPara(0);
    EXPECT_EQ(Terminators(p->GetPart(0)), (std::vector{mfttLinefeed, mfttParaEnd}));
    ASSERT_EQ(p->Lines()->Count(), 2);
    const TMyFormTextSubPart* welt = p->GetPart(0)->GetSubPart(1);
    EXPECT_FLOAT_EQ(welt->TextRect().X, 0);
    EXPECT_FLOAT_EQ(welt->TextRect().Y, Default()->LineHeight());
    EXPECT_EQ(welt->PartText(), QStringLiteral("Welt"));
}

TEST(FormTextLayout, WordWiderThanTheLineIsCutWhereItPasses)
{
    // Three letters fit and there is no space to go back to, so the eight letters are cut into 3 +
    // 3 + 2.
    const float w = Width("MMM") + 0.5f;
    auto t = Laid(QStringLiteral("MMMMMMMM"), w);
    const TMyFormTextPart* part = t->GetPara(0)->GetPart(0);
    EXPECT_EQ(Terminators(part), (std::vector{mfttCharBreak, mfttCharBreak, mfttParaEnd}));
    EXPECT_EQ(part->GetSubPart(0)->CharCount(), 3);
    EXPECT_EQ(part->GetSubPart(1)->CharCount(), 3);
    EXPECT_EQ(part->GetSubPart(2)->CharCount(), 2);
    EXPECT_EQ(t->GetPara(0)->Lines()->Count(), 3);
}

TEST(FormTextLayout, ZeroWidthGivesOnePiecePerCharacter)
{
    auto t = Laid(QStringLiteral("abc"), 0);
    const TMyFormTextPart* part = t->GetPara(0)->GetPart(0);
    // The first break comes before any character has been placed and leaves an empty piece. After
    // that each piece takes one character although it does not fit, otherwise the layout would
    // make no progress.
    EXPECT_EQ(Terminators(part), (std::vector{mfttCharBreak, mfttCharBreak, mfttCharBreak, mfttParaEnd}));
    EXPECT_EQ(part->GetSubPart(0)->CharCount(), 0);
    EXPECT_EQ(part->GetSubPart(3)->CharCount(), 1);
}

TEST(FormTextLayout, SoftHyphenGetsItsDashOnlyAtOutput)
{
    const QString word = QStringLiteral("Silben¦trennung");
    // The width holds the word up to the break with its dash and two more letters, but not the
    // whole word, so the break has to go back to the mark.
    const float w = Width("Silben-") + Width("tr") + 0.5f;
    auto out = Laid(word, w);
    const TMyFormTextPart* part = out->GetPara(0)->GetPart(0);
    EXPECT_EQ(part->GetSubPart(0)->Terminator(), mfttHyphenBreak);
    // Six letters and the dash make 7 entries, while PartText leaves the dash out. Code that
    // compares the two lengths must allow for this.
    EXPECT_EQ(part->GetSubPart(0)->CharCount(), 7); // the dash added at the break
    EXPECT_EQ(part->GetSubPart(0)->PartText(), QStringLiteral("Silben"));

    auto edit = Laid(word, w, true);
    part = edit->GetPara(0)->GetPart(0);
    // While editing, the line still ends behind the mark although "tr" would fit, but the mark is
    // an ordinary character and no dash is added.
    EXPECT_EQ(part->GetSubPart(0)->Terminator(), mfttCharBreak);
    EXPECT_EQ(part->GetSubPart(0)->PartText(), QStringLiteral("Silben¦")); // visible while editing
}

TEST(FormTextLayout, UpperCaseSharpSIsOneCharacterWithOrWithoutItsCapital)
{
    struct TCase {
        const char* Font;
        bool HasCapital;
        QString Laid;
    } cases[] = {
        {"DejaVu Sans Mono", false, QStringLiteral("STRASE")}, // two S glyphs, one character entry
        {"Liberation Sans", true, QStringLiteral("STRAẞE")},
    };
    for (const auto& c : cases) {
        auto t = std::make_unique<TMyFormText>(QString::fromLatin1(c.Font), 10, false, false);
        // The case depends on the installed font: with other glyph coverage it would test the
        // wrong branch, so it stops here.
        ASSERT_EQ(t->DefaultFont()->HasGlyph(u'\u1E9E'), c.HasCapital) << c.Font;
        t->SetText(QStringLiteral("straße"), btjustLeft);
        t->GetPara(0)->GetPart(0)->SetUppercase(true);
        t->FormatText(1000, 100);
        const TMyFormTextSubPart* s = t->GetPara(0)->GetPart(0)->GetSubPart(0);
        EXPECT_EQ(s->PartText(), c.Laid) << c.Font;
        // "straße" has six characters and must keep six entries even where the sharp s is drawn as
        // two glyphs, or the caret indexes would no longer match the text.
        EXPECT_EQ(s->CharCount(), 6) << c.Font;
        TMyFormTextFont* f = t->DefaultFont();
        const float sharp =
            c.HasCapital ? f->GlyphWidth(0, u'\u1E9E') : f->GlyphWidth(0, u'S') + f->GlyphWidth(u'S', u'S');
        // Entry 4 is the sharp s. Without the capital its width is that of both S glyphs, the
        // second one kerned against the first.
        EXPECT_NEAR(s->CharWidths()[4], sharp, 0.01) << c.Font;
    }
}

TEST(FormTextLayout, SmallCapitalsUseTheSmallFontForLowerCaseOnly)
{
    auto t = std::make_unique<TMyFormText>(Arial, 20, false, false);
    t->SetText(QStringLiteral("Ab"), btjustLeft);
    t->GetPara(0)->GetPart(0)->SetSmallCaps(true);
    t->FormatText(1000, 100);
    const TMyFormTextSubPart* s = t->GetPara(0)->GetPart(0)->GetSubPart(0);
    EXPECT_EQ(s->PartText(), QStringLiteral("AB"));
    TMyFormTextFont* small = FormTextFonts()->GetSmallFont(t->DefaultFont());
    // The capital of the source keeps the full font; only the letter that was lower case is
    // measured in the small one.
    EXPECT_FLOAT_EQ(s->CharWidths()[0], t->DefaultFont()->GlyphWidth(0, u'A'));
    EXPECT_FLOAT_EQ(s->CharWidths()[1], small->GlyphWidth(0, u'B'));
}

TEST(FormTextLayout, FullJustificationFillsBrokenLinesOnly)
{
    const QString text = QStringLiteral("aa bb cc dd ee ff gg hh ii");
    // The 3 units beyond the measured words are slack that justification has to spread over the
    // line.
    const float w = Width("aa bb cc ") + 3;
    auto t = Laid(text, w, false, btjustFull);
    const TMyFormTextLines* lines = t->GetPara(0)->Lines();
    ASSERT_GT(lines->Count(), 2);
    // Leaves out the last line, which ends with the paragraph and not with a break. It is checked
    // below: it starts at 0 and stays more than 1 short of the edge.
    for (int32_t i = 0; i + 1 < lines->Count(); ++i) {
        const TMyFormTextSubPart* last = lines->GetLine(i)->SubParts().back();
        EXPECT_NEAR(last->TextRect().X + last->Width(), w, 0.01) << "line " << i;
    }
    const TMyFormTextLine* lastLine = lines->GetLine(lines->Count() - 1);
    EXPECT_FLOAT_EQ(lastLine->SubParts().front()->TextRect().X, 0);
    const TMyFormTextSubPart* end = lastLine->SubParts().back();
    EXPECT_LT(end->TextRect().X + end->Width(), w - 1);
}

TEST(FormTextLayout, CentredAndRightAlignedLines)
{
    const float w = 400;
    auto c = Laid(QStringLiteral("Mitte"), w, false, btjustCenter);
    EXPECT_NEAR(c->GetPara(0)->GetPart(0)->GetSubPart(0)->TextRect().X, (w - Width("Mitte")) / 2, 0.01);
    auto r = Laid(QStringLiteral("Rechts"), w, false, btjustRight);
    EXPECT_NEAR(r->GetPara(0)->GetPart(0)->GetSubPart(0)->TextRect().X, w - Width("Rechts"), 0.01);
    // A piece wider than the line, centred, starts left of the rectangle.
    auto wide = std::make_unique<TMyFormText>(Arial, 10, false, false);
    wide->SetText(QStringLiteral("X"), btjustCenter);
    // With a width of 1 the letter is wider than its line, so the centring offset (1 - width) / 2
    // is negative and is not clamped to 0.
    TGPRectF narrow(0, 0, 1, 100);
    wide->FormatText(narrow, false, false);
    // The first line holds the empty piece before the break, the second the letter.
    EXPECT_LT(wide->GetPara(0)->Lines()->GetLine(1)->LineRect().X, 0);
}

TEST(FormTextLayout, LineDistancesMarginsAndIndents)
{
    const float lh = Default()->LineHeight();
    const float lead = Default()->Leading();
    // Advance is the expected distance between the tops of two lines. A minimum raises the line
    // height but never lowers it: lh + 20 gives lh + 20, lh - 20 gives lh.
    struct TCase {
        const char* Name;
        TMyFormTextLineDistance Distance;
        float Value;
        float Advance;
    } cases[] = {
        {"single", mftldEinzeilig, 0, lh},
        {"one and a half", mftldAnderthalb, 0, lh * 1.5f},
        {"double", mftldZweizeilig, 0, lh * 2},
        {"proportional 1.2", mftldProportional, 1.2f, lh * 1.2f},
        {"at least, more", mftldMindestens, lh + 20, lh + 20},
        {"at least, less", mftldMindestens, lh - 20, lh},
        {"leading 10", mftldDurchschuss, 10, lh - lead + 10},
        // Advances of 0 or less would stack lines on one another or run upwards.
        {"proportional 0", mftldProportional, 0, lh},
        {"proportional -1", mftldProportional, -1, lh},
        {"leading -1000", mftldDurchschuss, -1000, lh},
    };
    for (const auto& c : cases) {
        auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
        t->SetText(QStringLiteral("eins\nzwei\rdrei"), btjustLeft);
        TMyFormTextParagraph* p = t->GetPara(0);
        // In the text of a part a return only breaks the line, whereas SetText of the whole text
        // starts a new paragraph there. This gives one paragraph with two lines at any width.
        p->GetPart(0)->SetText(QStringLiteral("eins\rzwei"), mfttParaEnd); // a return inside the part
        p->LineDistance = c.Distance;
        // All three fields get the value, so the table needs one column whichever field the mode
        // reads.
        p->Proportional = c.Value;
        p->MinLineHeight = c.Value;
        p->Leading = c.Value;
        p->MarginBottom = 10;
        t->GetPara(1)->MarginTop = 20;
        t->FormatText(1000, 100);
        ASSERT_EQ(p->Lines()->Count(), 2) << c.Name;
        EXPECT_NEAR(p->Lines()->GetLine(1)->LineRect().Y - p->Lines()->GetLine(0)->LineRect().Y, c.Advance, 0.01)
            << c.Name;
        // The line's rectangle keeps the font's height in each mode; only the distance to the next
        // line changes.
        EXPECT_FLOAT_EQ(p->Lines()->GetLine(0)->LineRect().Height, lh) << c.Name;
        // The bottom margin of 10 and the top margin of 20 add up to 30; the larger one does not
        // swallow the other.
        EXPECT_NEAR(t->GetPara(1)->ParaRect().Y - p->ParaRect().Y - p->ParaRect().Height, 30, 0.01) << c.Name;
    }

    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    t->SetText(QStringLiteral("x"), btjustRight);
    t->GetPara(0)->IndentLeft = 50;
    t->GetPara(0)->IndentRight = 30;
    t->FormatText(500, 100);
    EXPECT_FLOAT_EQ(t->GetPara(0)->ParaRect().X, 50);
    // 500 - 50 - 30 = 420, so the right edge that the text is aligned to lies at 50 + 420 = 470.
    EXPECT_FLOAT_EQ(t->GetPara(0)->ParaRect().Width, 420);
    EXPECT_NEAR(t->GetPara(0)->GetPart(0)->GetSubPart(0)->TextRect().X, 470 - Width("x"), 0.01);
}

TEST(FormTextLayout, VariablesShowNameWhileEditingAndValueAtOutput)
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    t->SetText(QStringLiteral("«Name»"), btjustLeft);
    t->OnVarRequest = [](TObject*, const QString&, QString& V) { V = QStringLiteral("Max Muster"); };
    t->FormatText(1000, 100);
    const TMyFormTextPart* var = t->GetPara(0)->GetPart(0);
    ASSERT_EQ(var->SubPartsCount(), 1);
    // While the name is shown, the whole variable counts as one character, as wide as the name
    // with its quotes.
    EXPECT_EQ(var->GetSubPart(0)->CharCount(), 1);
    EXPECT_NEAR(var->GetSubPart(0)->Width(), Width("«Name»"), 0.01);

    TGPRectF r(0, 0, 1000, 100);
    t->FormatText(r, false, true);
    // At output the value comes from OnVarRequest and is broken like ordinary text, so "Max
    // Muster" gives two pieces. The layout replaces the pieces of the part but keeps the part
    // itself, so var stays usable.
    ASSERT_EQ(var->SubPartsCount(), 2);
    EXPECT_EQ(var->GetSubPart(0)->PartText(), QStringLiteral("Max"));
    EXPECT_EQ(static_cast<const TMyFormTextVariable*>(var)->VarText(), QStringLiteral("Max Muster"));
}

TEST(FormTextLayout, WordSplitOverTwoPartsBreaksBeforeTheWord)
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    t->SetText(QStringLiteral("ab cd"), btjustLeft);
    TMyFormTextParagraph* p = t->GetPara(0);
    // "ab " + "cd" bold: the break falls on the space before "cd".
    p->GetPart(0)->SetText(QStringLiteral("ab c"), mfttNone);
    auto tail = std::make_unique<TMyFormTextPart>(p, mfttParaEnd);
    tail->SetText(QStringLiteral("d"));
    tail->SetBold(bsTrue);
    p->AddPart(std::move(tail));
    // "ab c" fits and the "d" does not. The overflow is noticed in the second part, but the break
    // belongs to the space in the first, so the layout has to go back across the border between
    // parts.
    t->FormatText(Width("ab c") + 1, 100);
    EXPECT_EQ(p->GetPart(0)->GetSubPart(0)->Terminator(), mfttLinefeed);
    EXPECT_EQ(p->Lines()->Count(), 2);
}

TEST(FormTextLayout, StoredParagraphWithoutParagraphEndStillHasLines)
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    // The paragraph's only part now ends with mfttNone, so nothing announces the end; the layout
    // must still close the line, or the paragraph would have no height.
    t->GetPara(0)->GetPart(0)->SetText(QStringLiteral("offen"), mfttNone);
    t->FormatText(1000, 100);
    ASSERT_EQ(t->GetPara(0)->Lines()->Count(), 1);
    EXPECT_GT(t->GetPara(0)->ParaHeight(), 0);
}
