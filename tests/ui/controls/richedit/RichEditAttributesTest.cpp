/*
 * Checks that the text and paragraph attributes of TMyRichEdit agree with the RTF it loads and
 * saves. The tests load a small RTF text, set values through an attribute object and read them
 * back, mostly after fetching that object again from the control. The objects work on the current
 * selection, so SetSelStart and SetSelLength have to come before them.
 */
#include "ui/controls/richedit/MyRichEdit.h"

#include "ui/controls/richedit/RichEditRtf.h"

#include <QFont>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

void SelectAll(TMyRichEdit& edit)
{
    edit.SetSelStart(0);
    edit.SetSelLength(int32_t(edit.toPlainText().size()));
}

} // namespace

TEST(RichEditAttributes, NameKeepsOrdinaryFontsReadable)
{
    TMyRichEdit edit;
    edit.SetFormatedText(R"({\rtf1\ansicpg1252{\fonttbl{\f0 Arial;}}\f0 Gr\'fc\'dfe})");
    SelectAll(edit);
    edit.QuerySelAttributes()->ApplyName(QStringLiteral("Times New Roman"));
    TTextAttributes2* a = edit.QuerySelAttributes();
    EXPECT_EQ(a->QueryName(), "Times New Roman");
    EXPECT_EQ(a->Charset(), int32_t(DEFAULT_CHARSET)) << "an ordinary font must not get the symbol set";
    const QByteArray rtf = edit.FormatedText();
    EXPECT_TRUE(rtf.contains("\\fcharset1 Times New Roman;")) << rtf.constData();
    TMyRichEdit back;
    back.SetFormatedText(rtf);
    EXPECT_EQ(back.toPlainText(), "Grüße");

    a->ApplyName(QStringLiteral("Symbol"));
    EXPECT_EQ(edit.QuerySelAttributes()->Charset(), int32_t(SYMBOL_CHARSET));
    // A face name of 40 characters is not refused but reads back cut to its first 31.
    a->ApplyName(QString(40, QChar('N')));
    EXPECT_EQ(edit.QuerySelAttributes()->Name().size(), 31);
}

TEST(RichEditAttributes, StylesColoursAndConsistency)
{
    TMyRichEdit edit;
    // Fixes the pixels per inch, on which the Height expected below depends.
    edit.SetScreenLogPixels(96);
    edit.SetFormatedText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 \b\i fett\b0  mager})");
    const struct {
        TREFontStyles Set;
        TREFontStyles Read;
    } styles[] = {
        {1 << rfsBold | 1 << rfsSuperScript, 1 << rfsBold | 1 << rfsSuperScript},
        {1 << rfsUnderline | 1 << rfsDotted, 1 << rfsUnderline}, // single wins over dotted
        {1 << rfsDotted | 1 << rfsSubScript | 1 << rfsStrikeOut, 1 << rfsDotted | 1 << rfsSubScript | 1 << rfsStrikeOut},
        {0, 0},
    };
    edit.SetSelStart(0);
    edit.SetSelLength(4);
    // SetStyle replaces the whole set: the bold and superscript of the first row must be gone when
    // the second is read, and the last row clears everything.
    for (const auto& k : styles) {
        edit.SelAttributes()->SetStyle(k.Set);
        EXPECT_EQ(edit.SelAttributes()->Style(), k.Read) << int(k.Set);
    }
    TTextAttributes2* a = edit.SelAttributes();
    EXPECT_EQ(a->Color(), clWindowTextAuto);
    EXPECT_EQ(a->BkColor(), clAutoBackColor);
    a->SetColor(0x0000FF);
    a->SetBkColor(0xFF0000);
    EXPECT_EQ(edit.SelAttributes()->Color(), 0x0000FFu);
    EXPECT_EQ(edit.SelAttributes()->BkColor(), 0xFF0000u);
    a->SetColor(clWindowTextAuto);
    EXPECT_EQ(edit.SelAttributes()->Color(), clWindowTextAuto);
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels.
    a->SetSize(12);
    EXPECT_EQ(edit.SelAttributes()->Height(), 16);

    // Loaded afresh because the loop above changed the styles. Over the whole text bold differs
    // between the two words, while italic and the size of 10 points (\fs20 counts half points)
    // hold throughout.
    edit.SetFormatedText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 \b\i fett\b0  mager})");
    SelectAll(edit);
    const TConsistentAttributes2 same = edit.SelAttributes()->ConsistentAttributes();
    EXPECT_FALSE(same & (1 << isBold));
    EXPECT_TRUE(same & (1 << isItalic));
    EXPECT_TRUE(same & (1 << isSize));
    EXPECT_EQ(edit.DefAttributes()->ConsistentAttributes(), 0);
}

TEST(RichEditAttributes, ParagraphIndentsTabsAndNumbering)
{
    TMyRichEdit edit;
    // In twips the values compare directly with the numbers in the RTF.
    edit.Units = reuTwips;
    edit.SetFormatedText(R"({\rtf1\pard\qc\li720\fi-360\ri144\tqr\tldot\tx2880\tx4320 a\par b})");
    TParaAttributes2* p = edit.Paragraph();
    EXPECT_EQ(p->Alignment(), paaCenter);
    // The first line starts at \li plus \fi, 720 - 360 = 360. LeftIndent is the distance of the
    // following lines from the first, 720 - 360 = 360 again.
    EXPECT_EQ(p->FirstIndent(), 360);
    EXPECT_EQ(p->LeftIndent(), 360);
    EXPECT_EQ(p->RightIndent(), 144);
    ASSERT_EQ(p->TabCount(), 2);
    EXPECT_EQ(p->GetTab(0).Pos, 2880);
    EXPECT_EQ(p->GetTab(0).Justify, tjRight);
    EXPECT_EQ(p->GetTab(0).Filler, tfDotted);
    // \tqr and \tldot apply to the next \tx only, so the stop at 4320 is a plain left one.
    EXPECT_EQ(p->GetTab(1).Justify, tjLeft);

    p->SetFirstIndent(0);
    p->SetLeftIndent(200);
    p = edit.Paragraph();
    EXPECT_EQ(p->FirstIndent(), 0);
    EXPECT_EQ(p->LeftIndent(), 200);
    p->SetAlignment(paaJustify);
    EXPECT_EQ(edit.Paragraph()->Alignment(), paaJustify);

    p->SetNumbering(nusNumbers);
    p = edit.Paragraph();
    EXPECT_EQ(p->Numbering(), nusNumbers);
    // The 200 twips set above are raised to 1440 / 4 = 360. Taking the numbering away below sets
    // the indent to 0, not back to 200.
    EXPECT_EQ(p->LeftIndent(), 360) << "a list indents by a quarter inch at least";
    p->SetNumbering(nusNone);
    EXPECT_EQ(edit.Paragraph()->Numbering(), nusNone);
    EXPECT_EQ(edit.Paragraph()->LeftIndent(), 0);

    // Three characters span "a", the paragraph break and "b". Both paragraphs have the right
    // indent of 144, but only the first was justified; the second is still centred.
    edit.SetSelStart(0);
    edit.SetSelLength(3);
    EXPECT_TRUE(edit.Paragraph()->SameParaAttributes() & (1 << isRightIndent));
    EXPECT_FALSE(edit.Paragraph()->SameParaAttributes() & (1 << isAlignment));
}

TEST(RichEditAttributes, PitchAndAssignToAFont)
{
    TMyRichEdit edit;
    edit.SetFormatedText(R"({\rtf1{\fonttbl{\f0 DejaVu Sans Mono;}{\f1 DejaVu Sans;}}\f0\fs28 \b\i mono\b0\i0 \f1 frei})");
    edit.SetSelStart(0);
    edit.SetSelLength(4);
    TTextAttributes2* a = edit.SelAttributes();
    EXPECT_EQ(a->Pitch(), fpFixed);
    const QByteArray before = edit.FormatedText();
    a->SetPitch(fpVariable); // changes nothing
    EXPECT_EQ(edit.FormatedText(), before);
    QFont font;
    uint32_t color = 1;
    a->AssignTo(font, &color);
    EXPECT_EQ(font.family(), "DejaVu Sans Mono");
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold() && font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(color, clWindowTextAuto);
    // Position 5 lies past the four characters of "mono", so the selection touches only the second
    // face.
    edit.SetSelStart(5);
    edit.SetSelLength(4);
    EXPECT_EQ(edit.SelAttributes()->Pitch(), fpVariable);
}
