#include "drawing/text/RtfReader.h"

#include "platform/gdiplus/Font.h"

#include <gtest/gtest.h>

namespace {

QStringList RunTexts(const TRtfParagraph& P)
{
    QStringList L;
    for (const auto& R : P.Runs)
        L << R->Text;
    return L;
}

QString AllText(const TRtfDocument& D)
{
    QString S;
    for (const auto& P : D.Paragraphs)
        for (const auto& R : P->Runs)
            S += R->Text;
    return S;
}

std::unique_ptr<TRtfDocument> Read(const char* Rtf) { return ReadRtfDocument(QByteArray(Rtf)); }

} // namespace

TEST(RtfReader, ReadsTheEditControlsOutput)
{
    auto D = Read("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                  "\\viewkind4\\uc1\\pard\\f0\\fs20 Hallo Welt\\par\r\n}\r\n");
    ASSERT_TRUE(D);
    ASSERT_EQ(D->FontTable.size(), 1u);
    EXPECT_EQ(D->FontTable[0].Name, "Arial");
    EXPECT_TRUE(D->FontTable[0].Family->IsAvailable());
    EXPECT_TRUE(D->Colors.empty());
    ASSERT_EQ(D->Paragraphs.size(), 2u);
    EXPECT_EQ(RunTexts(*D->Paragraphs[0]), (QStringList{"Hallo ", "Welt", ""}));
    EXPECT_FLOAT_EQ(D->Paragraphs[0]->Runs[0]->FontSize, 10.0f);
    EXPECT_FLOAT_EQ(D->Paragraphs[0]->Runs[1]->FontSize, 10.0f);
    EXPECT_EQ(RunTexts(*D->Paragraphs[1]), (QStringList{""}));
}

TEST(RtfReader, NothingWithoutOpeningBrace)
{
    EXPECT_FALSE(Read("kein rtf"));
    EXPECT_FALSE(Read(""));
    EXPECT_FALSE(ReadRtfDocument(QByteArray("abc\0{\\rtf1 x}", 13))); // a zero byte ends the text
}

TEST(RtfReader, FormattingSwitchesAndScopes)
{
    // The space delimits the word; bold stays on after the group, groups carry no formatting.
    auto D = Read("{\\rtf1 \\b fett \\b0 normal {\\i kursiv} weiter\\b}");
    ASSERT_TRUE(D);
    const auto& Runs = D->Paragraphs[0]->Runs;
    EXPECT_EQ(RunTexts(*D->Paragraphs[0]), (QStringList{"fett ", "normal ", "kursiv ", "weiter", ""}));
    EXPECT_EQ(Runs[0]->Flags, RtfFlag::Bold);
    EXPECT_EQ(Runs[1]->Flags, 0);
    EXPECT_EQ(Runs[2]->Flags, RtfFlag::Italic);
    EXPECT_EQ(Runs[3]->Flags, RtfFlag::Italic);
    // `b` right before a brace reads no digit: off.
    EXPECT_EQ(Runs[4]->Flags, RtfFlag::Italic);

    auto E = Read("{\\b\\i x\\ul y\\uld z\\super s\\sub t\\nosupersub\\plain p}");
    const auto& R = E->Paragraphs[0]->Runs;
    EXPECT_EQ(R[0]->Flags, RtfFlag::Bold | RtfFlag::Italic);
    EXPECT_EQ(R[1]->Flags, RtfFlag::Bold | RtfFlag::Italic | RtfFlag::Underline);
    EXPECT_EQ(R[2]->Flags, RtfFlag::Bold | RtfFlag::Italic | RtfFlag::DottedUnderline);
    EXPECT_EQ(R[3]->Flags & (RtfFlag::Superscript | RtfFlag::Subscript), RtfFlag::Superscript);
    EXPECT_EQ(R[4]->Flags & (RtfFlag::Superscript | RtfFlag::Subscript), RtfFlag::Subscript);
    EXPECT_EQ(R[5]->Flags, 0);
}

TEST(RtfReader, SizesColoursAndSpecialCharacters)
{
    auto D = Read("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
                  "\\fs21\\cf2\\highlight1 a\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\emdash\\endash"
                  "\\u8364?\\u-4064?\\'e4\\'C4 }");
    ASSERT_TRUE(D);
    ASSERT_EQ(D->Colors.size(), 3u);
    EXPECT_EQ(D->Colors[0], 0xFF000000u);
    EXPECT_EQ(D->Colors[1], 0xFFFF0000u);
    EXPECT_EQ(D->Colors[2], 0xFF0080FFu);
    const auto& R = *D->Paragraphs[0]->Runs[0];
    EXPECT_FLOAT_EQ(R.FontSize, 10.5f);
    EXPECT_EQ(R.ColorIndex, 2);
    EXPECT_EQ(R.HighlightIndex, 1);
    const QString Want = QString("a") + QChar(0x2022) + QChar(0x2018) + QChar(0x2019) + QChar(0x201C) + QChar(0x201D) +
        QChar(0x2014) + QChar(0x2013) + QChar(0x20AC) + QChar(0xF020) + QChar(0xE4) + QChar(0xC4) + " ";
    EXPECT_EQ(R.Text, Want);
}

TEST(RtfReader, UnicodeFallbackIsSkippedWhateverItsForm)
{
    struct Case {
        const char* Rtf;
        QString Want;
    };
    const Case Cases[] = {
        {"{\\u8364?x}", QString(QChar(0x20AC)) + "x"},
        {"{\\u8364\\'80x}", QString(QChar(0x20AC)) + "x"},
        {"{\\uc2\\u937\\'81\\'82x}", QString(QChar(0x3A9)) + "x"},
        {"{\\uc0\\u937 x}", QString(QChar(0x3A9)) + "x"},
        {"{\\u937? x}", QString(QChar(0x3A9)) + " x"}, // a space after the fallback is text
    };
    for (const auto& C : Cases) {
        auto D = Read(C.Rtf);
        ASSERT_TRUE(D) << C.Rtf;
        EXPECT_EQ(AllText(*D), C.Want) << C.Rtf;
    }
}

TEST(RtfReader, DestinationsLineBreaksAndControlSymbols)
{
    struct Case {
        const char* Rtf;
        QString Want;
    };
    const Case Cases[] = {
        {"{{\\*\\generator Riched20 {x}{y} 10.0;}a}", "a"},
        {"{\r\na\tb\r\nc}", "abc"}, // TAB, CR and LF bytes are never text
        {"{a\\tab b\\line c}", "a\tb\nc"},
        {"{\\{x\\}\\\\y\\~z}", QString("{x}\\y") + QChar(0xA0) + "z"},
        {"{\\unknownword12 a\\foo-3b}", "ab"}, // parameters of unknown words are not text
        {"{a{\\pict\\wmetafile8 0102abcdef}b}", "ab"},
        {"{a \\'7b}", "a {"}, // an escaped brace is text
    };
    for (const auto& C : Cases) {
        auto D = Read(C.Rtf);
        ASSERT_TRUE(D) << C.Rtf;
        EXPECT_EQ(AllText(*D), C.Want) << C.Rtf;
    }
}

TEST(RtfReader, ParagraphsCarryIndentsTabsAndBullets)
{
    auto D = Read("{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                  "{\\pntext\\f1\\'B7\\tab}\\qc\\fi-360\\li720\\ri100\\tqr\\tldot\\tx2880\\tx4000 eins\\par zwei\\par"
                  "\\pard drei\\par}");
    ASSERT_TRUE(D);
    ASSERT_EQ(D->FontTable.size(), 2u);
    ASSERT_EQ(D->Paragraphs.size(), 4u);
    const auto& P0 = *D->Paragraphs[0];
    EXPECT_EQ(P0.BulletFont, 1);
    EXPECT_EQ(P0.BulletText, QString(QChar(0xB7)));
    EXPECT_EQ(P0.Align, 2);
    EXPECT_EQ(P0.FirstIndent, -360);
    EXPECT_EQ(P0.LeftIndent, 720);
    EXPECT_EQ(P0.RightIndent, 100);
    ASSERT_EQ(P0.TabStops.size(), 2u);
    EXPECT_EQ(P0.TabStops[0].Position, 2880);
    EXPECT_EQ(P0.TabStops[0].Alignment, 2);
    EXPECT_EQ(P0.TabStops[0].Leader, 1);
    EXPECT_EQ(P0.TabStops[1].Alignment, 0);
    EXPECT_EQ(P0.TabStops[1].Leader, 0);
    const auto& P1 = *D->Paragraphs[1];
    EXPECT_EQ(P1.Align, 2);
    EXPECT_EQ(P1.LeftIndent, 720);
    EXPECT_EQ(P1.TabStops.size(), 2u);
    EXPECT_TRUE(P1.BulletText.isEmpty());
    const auto& P2 = *D->Paragraphs[2];
    EXPECT_EQ(P2.Align, 0);
    EXPECT_EQ(P2.LeftIndent, 0);
    EXPECT_TRUE(P2.TabStops.empty());
}

TEST(RtfReader, FontTableForms)
{
    // Entries found by their declared number; an unknown family falls back to Arial.
    auto D = Read("{\\rtf1{\\fonttbl{\\f3\\fswiss Kein-Solcher-Font;}{\\f7\\froman{\\*\\panose 00}Times New Roman;}}"
                  "\\f7 a\\f3 b\\f9 c}");
    ASSERT_TRUE(D);
    ASSERT_EQ(D->FontTable.size(), 2u);
    EXPECT_EQ(D->FontTable[0].Name, "Kein-Solcher-Font");
    EXPECT_TRUE(D->FontTable[0].Family->IsAvailable());
    EXPECT_EQ(D->FontTable[1].Name, "Times New Roman");
    const auto& R = D->Paragraphs[0]->Runs;
    EXPECT_EQ(R[0]->FontIndex, 1);
    EXPECT_EQ(R[1]->FontIndex, 0);
    EXPECT_EQ(D->FamilyAt(R[2]->FontIndex), D->FontTable[0].Family.get());

    auto E = Read("{\\rtf1{\\fonttbl\\f0\\fnil Arial;}x}");
    ASSERT_TRUE(E);
    ASSERT_EQ(E->FontTable.size(), 1u);
    EXPECT_EQ(E->FontTable[0].Name, "Arial");
    EXPECT_EQ(AllText(*E), "x");
}

// A paragraph keeps as many tab stops as the edit control's paragraph format holds, the first ones read;
// a paragraph mark hands them on without copying them. (Each of 10,000 paragraphs once copied 10,000 stops.)
TEST(RtfReader, TabStopsAreBoundedAndSharedByParagraphs)
{
    QByteArray rtf = "{\\rtf1\\pard\\tqr";
    for (int k = 1; k <= 100000; ++k)
        rtf += "\\tx" + QByteArray::number(k * 10);
    rtf += " eins\\par zwei\\par\\tx500 drei\\par\\pard vier\\par}";
    const auto D = ReadRtfDocument(rtf);
    ASSERT_TRUE(D);
    ASSERT_EQ(D->Paragraphs.size(), 5u);
    const auto& P0 = D->Paragraphs[0]->TabStops;
    ASSERT_EQ(P0.size(), size_t(RtfMaxTabStops));
    for (size_t k = 0; k < P0.size(); ++k)
        EXPECT_EQ(P0[k].Position, int32_t(k + 1) * 10) << k;
    EXPECT_EQ(P0[0].Alignment, 2);
    EXPECT_EQ(P0[1].Alignment, 0);
    const auto& P1 = D->Paragraphs[1]->TabStops;
    ASSERT_EQ(P1.size(), P0.size());
    EXPECT_EQ(&P1[0], &P0[0]); // the same list
    // A full list takes no more stops; a new paragraph format starts an empty one of its own.
    EXPECT_EQ(D->Paragraphs[2]->TabStops.size(), size_t(RtfMaxTabStops));
    EXPECT_EQ(D->Paragraphs[2]->TabStops[RtfMaxTabStops - 1].Position, 320);
    EXPECT_TRUE(D->Paragraphs[3]->TabStops.empty());
    EXPECT_EQ(P0.size(), size_t(RtfMaxTabStops));

    // Below the bound a paragraph's own stop does not reach the paragraph it was handed on from.
    const auto E = ReadRtfDocument("{\\rtf1\\tx100 a\\par\\tx200 b\\par}");
    ASSERT_TRUE(E);
    EXPECT_EQ(E->Paragraphs[0]->TabStops.size(), 1u);
    ASSERT_EQ(E->Paragraphs[1]->TabStops.size(), 2u);
    EXPECT_EQ(E->Paragraphs[1]->TabStops[1].Position, 200);
}

// Each family name is looked up in the font database once and its entries share the family; after
// RtfMaxFontLookups names, further names draw in Arial without a look-up. The table keeps RtfMaxFonts
// entries, so a run naming a later one draws in the first font. (A table of 100,000 entries looked each
// one up.)
TEST(RtfReader, FontTableOfAMillionEntries)
{
    const char* names[] = {"Arial", "Times New Roman", "Courier New"};
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int k = 0; k < 1000000; ++k) {
        rtf += "{\\f" + QByteArray::number(k) + "\\fnil ";
        // The three common names, then a thousand of their own, then the common ones again.
        rtf += k >= 3 && k < 1003 ? "Kein Font " + QByteArray::number(k) : QByteArray(names[k % 3]);
        rtf += ";}";
    }
    rtf += "}\\f1001 a\\f999999 b\\f2 c\\par}";
    const auto D = ReadRtfDocument(rtf);
    ASSERT_TRUE(D);
    ASSERT_EQ(D->FontTable.size(), size_t(RtfMaxFonts));
    const auto& T = D->FontTable;
    EXPECT_EQ(T[2003].Name, "Courier New");
    EXPECT_EQ(T[2003].Family.get(), T[2].Family.get());
    EXPECT_EQ(T[2].Family->GetFamilyName(), "Courier New");
    EXPECT_NE(T[1].Family.get(), T[2].Family.get());
    EXPECT_EQ(T[1000].Name, "Kein Font 1000");
    EXPECT_EQ(T[1000].Family->GetFamilyName(), "Arial");
    EXPECT_EQ(T[RtfMaxFonts - 1].Number, RtfMaxFonts - 1);
    const auto& R = D->Paragraphs[0]->Runs;
    EXPECT_EQ(R[0]->FontIndex, 1001);
    EXPECT_EQ(R[1]->FontIndex, 0); // a dropped entry
    EXPECT_EQ(R[2]->FontIndex, 2);
}

// What a text holds, the family of ten million changes of format in its cheapest forms: reading ends past
// two million characters or 200,000 paragraphs (a closing mark is no paragraph more), and past 100,000 changes
// of format the text goes on in the format it reached (a run in another format counted as a change left
// out), in as few runs as its words. (Ten million changes
// took over 1.2 GB and seconds in every paint.)
TEST(RtfReader, ATextIsReadAsFarAsALabelShowsIt)
{
    struct TCase {
        const char* Name;
        QByteArray Rtf;
        bool Cut;
        qsizetype Chars;
        size_t Paragraphs;
        int32_t Dropped;
    };
    const QByteArray changes = QByteArray("\\b x\\b0 y");
    const TCase cases[] = {
        {"all the characters a text holds and the closing mark", "{\\rtf1 " + QByteArray(RtfMaxChars, 'w') + "\\par}", false,
         RtfMaxChars, 2, 0},
        {"one character more", "{\\rtf1 " + QByteArray(RtfMaxChars + 1, 'w') + "\\par}", true, RtfMaxChars, 1, 0},
        // The last mark kept ends the text, as the editor reads its closing mark.
        {"all the paragraphs and the closing mark", "{\\rtf1 " + QByteArray("a\\par ").repeated(RtfMaxParagraphs) + "}",
         false, RtfMaxParagraphs, RtfMaxParagraphs, 0},
        {"one paragraph more", "{\\rtf1 " + QByteArray("a\\par ").repeated(RtfMaxParagraphs) + "b}", true,
         RtfMaxParagraphs, RtfMaxParagraphs, 0},
        {"a change of format at every character, past the characters a text holds",
         "{\\rtf1 " + (changes.repeated(500) + "\\par ").repeated(RtfMaxChars / 1000 + 10) + "}", true, RtfMaxChars,
         RtfMaxChars / 1000 + 1, (RtfMaxChars - RtfMaxFormatChanges) / 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto D = ReadRtfDocument(c.Rtf);
        ASSERT_TRUE(D);
        EXPECT_EQ(D->Cut, c.Cut);
        EXPECT_EQ(AllText(*D).size(), c.Chars);
        EXPECT_EQ(D->Paragraphs.size(), c.Paragraphs);
        EXPECT_EQ(D->DroppedChanges, c.Dropped);
        size_t runs = 0;
        for (const auto& P : D->Paragraphs)
            runs += P->Runs.size();
        EXPECT_LE(runs, size_t(RtfMaxFormatChanges) + 2 * D->Paragraphs.size() + 1);
    }
    // Past the changes kept, the text keeps the format reached: the last change kept made it bold.
    const auto D =
        ReadRtfDocument("{\\rtf1 " + changes.repeated(RtfMaxFormatChanges / 2) + "\\b z\\b0 w\\i v}");
    ASSERT_TRUE(D);
    const auto& R = D->Paragraphs[0]->Runs;
    EXPECT_EQ(D->DroppedChanges, 2);
    EXPECT_EQ(R[R.size() - 2]->Text, "zwv");
    EXPECT_EQ(R[R.size() - 2]->Flags, RtfFlag::Bold);
}

TEST(RtfReader, HostileInputEndsSafely)
{
    // Deep nesting, unclosed groups, huge numbers and cut escapes neither crash nor hang.
    const QByteArray Deep = QByteArray(200000, '{') + "x";
    auto D = ReadRtfDocument(Deep);
    ASSERT_TRUE(D);
    EXPECT_EQ(AllText(*D), "x");
    const char* Cases[] = {"{\\fs99999999999999999999 a",
                           "{\\fonttbl{\\f0 Arial",
                           "{\\colortbl\\red",
                           "{a\\'",
                           "{a\\'4",
                           "{\\pntext\\f",
                           "{\\*\\x{{",
                           "{\\u",
                           "{\\"};
    for (const char* C : Cases)
        EXPECT_TRUE(Read(C)) << C;
    auto F = Read("{\\fs99999999999 a}");
    EXPECT_LE(F->Paragraphs[0]->Runs[0]->FontSize, 1638.0f);
}

namespace {

QStringList ParagraphTexts(const TRtfDocument& d)
{
    QStringList texts;
    for (const auto& p : d.Paragraphs) {
        QString text;
        for (const auto& r : p->Runs)
            text += r->Text;
        texts << text;
    }
    return texts;
}

} // namespace

// RTF as word processors and editors of other makers write it.
TEST(RtfFromOtherPrograms, ConstructsReadAsTheirMakersMeantThem)
{
    struct TCase {
        const char* Name;
        QByteArray Rtf;
        QStringList Paragraphs;
    };
    const TCase cases[] = {
        {"backslash before a line break is a paragraph break",
         "{\\rtf1 eins\\\r\nzwei\\\n\\{x\\}\\\\\\\rdrei}",
         {"eins", "zwei", "{x}\\", "drei"}},
        {"a line break inside a skipped group keeps the nesting", "{\\rtf1{\\*\\x a\\\n}b}", {"b"}},
        {"control words end at a line break, not at the next letters", "{\\rtf1 a\\par\r\nweiter}", {"a", "weiter"}},
        {"capital letters belong to the control word",
         "{\\rtf1{\\*\\mmathPr\\mdispDef1}\\trftsWidthB3\\ApplyBrkRules Text}",
         {"Text"}},
        {"binary data is skipped by its count, zero bytes and braces included",
         QByteArray("{\\rtf1 vor\\bin5 ") + QByteArray("\0}{\\x", 5) + "nach{\\pict\\bin3 }{\\}" + QByteArray("\0", 1) +
             "}",
         {"vornach"}},
        {"table cells end with a tab, rows with a paragraph",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row C}",
         {"A\tB\t", "C"}},
        {"headers, footers and footnotes stay out of the body",
         "{\\rtf1{\\header Kopf}{\\footerr Fuss}Text{\\super\\chftn}{\\footnote\\pard Fussnote}.}",
         {"Text."}},
        {"a parameter ends at a literal tab", "{\\rtf1\\uc0\\u8364\t5 x}", {"\u20AC5 x"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = ReadRtfDocument(c.Rtf);
        ASSERT_TRUE(d);
        EXPECT_EQ(ParagraphTexts(*d), c.Paragraphs);
    }
}

TEST(RtfFromOtherPrograms, TextInTheCodePageOfTheDocumentOrTheFont)
{
    // The document's code page.
    auto d = Read("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
    ASSERT_TRUE(d);
    EXPECT_EQ(AllText(*d), QString::fromUtf8("Привет"));
    // Each font's character set, over the document's page; the name of the font in its own page too.
    auto e = Read("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}"
                  "{\\f2\\fcharset161 Arial Greek;}{\\f3\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}}"
                  "\\f0 \\'e4\\f1\\'b9\\'9c\\f2\\'e1\\'e2\\f3\\'e0}");
    ASSERT_TRUE(e);
    EXPECT_EQ(AllText(*e), QString::fromUtf8("äąśαβа"));
    ASSERT_EQ(e->FontTable.size(), 4u);
    EXPECT_EQ(e->FontTable[1].Charset, 238);
    EXPECT_EQ(e->FontTable[3].Name, QString::fromUtf8("Ариал"));
    // A double-byte page: both bytes of a character decode together.
    auto j = Read("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0\\'82\\'a2}");
    ASSERT_TRUE(j);
    EXPECT_EQ(AllText(*j), QString::fromUtf8("あい"));
}
