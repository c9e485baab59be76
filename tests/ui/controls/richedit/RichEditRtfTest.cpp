/*
 * Exercises the conversion between RTF and QTextDocument in RichEditRtf. Most tests build a
 * document or an RTF text, pass it through ReadRtf or WriteRtf, and compare the text, runs and
 * paragraph formats that come out. Where the document may show something other than what it stands
 * for, as with reduced sizes or substituted faces, the written RTF is also parsed with
 * ReadRtfDocument, so that the values in the file itself are checked. The tests on long input take
 * their sizes from the limits RichEditRtf and the reader declare, and so follow a change of those
 * limits.
 */
#include "ui/controls/richedit/RichEditRtf.h"

#include "drawing/text/RtfReader.h"

#include <QFont>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// A stretch of text in one character format, copied out of the document so that it can be compared
// by index.
struct TRun {
    QString Text;
    QTextCharFormat Format;
};

// Lists the runs of all blocks in order. Only the first fragment of a block that continues the
// paragraph before it may be joined to the previous run, and only if the formats are equal; at a
// real paragraph start equal formats still give two runs.
QList<TRun> Runs(const QTextDocument& doc)
{
    // A run the editor holds in two parts of its paragraph is one run.
    QList<TRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it == b.begin() && RichEditRtf::ContinuesParagraph(b) && !runs.isEmpty() &&
                runs.back().Format == it.fragment().charFormat())
                runs.back().Text += it.fragment().text();
            else
                runs.append({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// The first family of the format, or an empty string if none is set.
QString Face(const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }

} // namespace

TEST(RichEditRtf, WrittenTextReadsBackWithItsFormatting)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat para;
    para.setAlignment(Qt::AlignRight);
    para.setLeftMargin(RichEditRtf::TwipsToDoc(720));
    para.setTextIndent(RichEditRtf::TwipsToDoc(-360));
    para.setRightMargin(RichEditRtf::TwipsToDoc(144));
    para.setTabPositions({QTextOption::Tab(RichEditRtf::TwipsToDoc(1440), QTextOption::RightTab),
                          QTextOption::Tab(RichEditRtf::TwipsToDoc(2880), QTextOption::CenterTab)});
    // The leaders run parallel to the tab positions, index by index; 0 is a stop without a leader.
    para.setProperty(RichEditRtf::TabLeadersProperty, QVariant::fromValue(QList<int>{1, 0}));
    c.setBlockFormat(para);
    QTextCharFormat bold;
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14);
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 10, 20));
    // Braces and the backslash are RTF syntax and have to be escaped by the writer, or the text
    // would open groups and control words when read back.
    c.insertText(QStringLiteral("Grüße {Ä}\\ 5 €\t"), bold);
    QTextCharFormat other;
    other.setFontFamilies({QStringLiteral("Times New Roman")});
    // RTF gives sizes in half points, so 9.5 survives exactly, as 19.
    other.setFontPointSize(9.5);
    other.setFontItalic(true);
    other.setUnderlineStyle(QTextCharFormat::DotLine);
    other.setFontStrikeOut(true);
    other.setBackground(QColor(255, 255, 0));
    other.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    other.setProperty(RichEditRtf::ProtectedProperty, true);
    // The line separator breaks the line inside the paragraph, so this text stays in the first
    // block and in one run.
    c.insertText(QString::fromUtf8("漢字 Ωmega") + QChar::LineSeparator + QStringLiteral("x"), other);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    plain.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    plain.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    // A fresh block format: the alignment, indents and tab stops of the first paragraph must not
    // carry over, which the check of lastBlock below confirms for the tabs.
    c.insertBlock(QTextBlockFormat(), plain);
    c.insertText(QStringLiteral("2"), plain);

    const QByteArray rtf = RichEditRtf::WriteRtf(&doc);
    for (const char k : rtf)
        ASSERT_LT(uint8_t(k), 0x80) << "7-bit RTF";
    EXPECT_TRUE(rtf.contains("\\'fc")) << rtf.constData(); // ü in code page 1252
    EXPECT_TRUE(rtf.contains("\\'80"));                    // €
    // The character is U+6F22, 28450 in decimal. The question mark is what a reader without
    // Unicode support shows instead.
    EXPECT_TRUE(rtf.contains("\\u28450?"));                // 漢

    QTextDocument back;
    ASSERT_TRUE(RichEditRtf::ReadRtf(rtf, &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const QList<TRun> runs = Runs(back);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(Face(runs[0].Format), "Arial");
    EXPECT_EQ(runs[0].Format.fontPointSize(), 14);
    EXPECT_EQ(runs[0].Format.fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[0].Format.foreground().color(), QColor(200, 10, 20));
    EXPECT_FALSE(runs[0].Format.boolProperty(RichEditRtf::ProtectedProperty));
    EXPECT_EQ(Face(runs[1].Format), "Times New Roman");
    EXPECT_EQ(runs[1].Format.fontPointSize(), 9.5);
    EXPECT_TRUE(runs[1].Format.fontItalic());
    EXPECT_NE(runs[1].Format.fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[1].Format.underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_TRUE(runs[1].Format.fontStrikeOut());
    EXPECT_EQ(runs[1].Format.background().color(), QColor(255, 255, 0));
    EXPECT_EQ(runs[1].Format.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(runs[1].Format.boolProperty(RichEditRtf::ProtectedProperty));
    EXPECT_EQ(runs[2].Format.verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(runs[2].Format.underlineStyle(), QTextCharFormat::SingleUnderline);
    // Either no foreground property or one without a brush counts as automatic; an explicit
    // colour, even black, would fail.
    EXPECT_FALSE(runs[2].Format.hasProperty(QTextFormat::ForegroundBrush) &&
                 runs[2].Format.foreground().style() != Qt::NoBrush)
        << "the automatic colour comes back after a coloured run";

    const QTextBlockFormat p = back.begin().blockFormat();
    // The mask drops any vertical alignment bits before the comparison.
    EXPECT_EQ(p.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(RichEditRtf::DocToTwips(p.leftMargin()), 720);
    EXPECT_EQ(RichEditRtf::DocToTwips(p.textIndent()), -360);
    EXPECT_EQ(RichEditRtf::DocToTwips(p.rightMargin()), 144);
    ASSERT_EQ(p.tabPositions().size(), 2);
    EXPECT_EQ(p.tabPositions()[0].type, QTextOption::RightTab);
    EXPECT_EQ(RichEditRtf::DocToTwips(p.tabPositions()[1].position), 2880);
    EXPECT_EQ(p.property(RichEditRtf::TabLeadersProperty).value<QList<int>>(), (QList<int>{1, 0}));
    EXPECT_EQ(back.lastBlock().blockFormat().tabPositions().size(), 0);

    // Writing what was read gives the same bytes, so repeated loading and saving does not alter
    // the text.
    EXPECT_EQ(RichEditRtf::WriteRtf(&back), rtf) << "writing is stable";
}

TEST(RichEditRtf, ReadsForeignConstructs)
{
    struct TCase {
        const char* Rtf;
        const char* Text;
    };
    const TCase cases[] = {
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}\f0 M\'fcller \'80})", "Müller €"},
        {R"({\rtf1\uc1 a\u8364?b\u-3913?c})", "a€b\xEF\x82\xB7" "c"},
        {R"({\rtf1\uc2 x\u937\'3f\'3fy})", "xΩy"},
        {R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'cf\'f0\'e8})", "При"},
        {R"({\rtf1 a\line b\tab c\par d})", "a\xE2\x80\xA8" "b\tc\nd"},
        {R"({\rtf1 {\*\generator X;}{\info{\title T}}\{x\}\\})", "{x}\\"},
    };
    for (const TCase& k : cases) {
        QTextDocument doc;
        ASSERT_TRUE(RichEditRtf::ReadRtf(k.Rtf, &doc)) << k.Rtf;
        // toRawText keeps the line separator made by \line, which toPlainText would turn into a
        // newline; only paragraph separators are mapped, so the two kinds of break stay distinct.
        EXPECT_EQ(doc.toRawText().replace(QChar::ParagraphSeparator, QChar('\n')), QString::fromUtf8(k.Text))
            << k.Rtf;
    }

    QTextDocument doc;
    // Alignment and leader words count for the next \tx only: the hyphen leader belongs to the
    // second stop, giving the leaders 0 and 2. \super must not end the bold begun before it.
    RichEditRtf::ReadRtf(R"({\rtf1\pard\tqdec\tx720\tlhyph\tqr\tx1440 a\tab b\b\super c\b0\nosupersub d})", &doc);
    const QList<QTextOption::Tab> tabs = doc.begin().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0].type, QTextOption::DelimiterTab);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(doc.begin().blockFormat().property(RichEditRtf::TabLeadersProperty).value<QList<int>>(),
              (QList<int>{0, 2}));
    const QTextBlock b = doc.begin();
    // Stays a default format if no fragment holds the letter, and the checks below then fail.
    QTextCharFormat atC;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains('c'))
            atC = it.fragment().charFormat();
    EXPECT_EQ(atC.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(atC.fontWeight(), QFont::Bold);
}

TEST(RichEditRtf, ListsKeepTheirKind)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Titel"));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    // The new block comes before createList, which turns the cursor's current block into the first
    // item; otherwise the title would become part of the list.
    c.insertBlock();
    c.createList(numbers);
    c.insertText(QStringLiteral("eins"));
    c.insertBlock();
    c.insertText(QStringLiteral("zwei"));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // This block starts out as an item of the numbered list, until createList moves it into a list
    // of its own.
    c.insertBlock();
    c.createList(bullets);
    c.insertText(QStringLiteral("Punkt"));

    QTextDocument back;
    ASSERT_TRUE(RichEditRtf::ReadRtf(RichEditRtf::WriteRtf(&doc), &back));
    EXPECT_EQ(back.toPlainText(), "Titel\neins\nzwei\nPunkt") << RichEditRtf::WriteRtf(&doc).constData();
    QList<int> styles;
    // 0 marks a block outside any list; Qt's list styles are negative, so it cannot be mistaken
    // for one.
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next())
        styles << (b.textList() ? int(b.textList()->format().style()) : 0);
    EXPECT_EQ(styles, (QList<int>{0, QTextListFormat::ListDecimal, QTextListFormat::ListDecimal,
                                  QTextListFormat::ListDisc}));
    // Both items must belong to the same list object; two lists of one item each would have
    // matching styles but would each number from 1.
    EXPECT_EQ(back.findBlockByNumber(2).textList(), back.findBlockByNumber(1).textList());
}

TEST(RichEditRtf, BrokenTextNeverCrashes)
{
    // Groups nested 100000 deep, which a reader calling itself for each brace could answer with a
    // stack overflow.
    const QByteArray deep = QByteArray(100000, '{') + "x";
    // Texts cut inside a group, an escape or a table, surplus closing braces, and numbers too
    // large, negative or pointing past the tables. The one with a null byte needs its length of 11
    // given, since a plain literal would end at the null.
    const QByteArray cases[] = {
        "{\\rtf1 abc",
        "{\\rtf1 a}}}}}b",
        "{\\rtf1 \\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'g1x}",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u99999999999999999999 x}",
        "{\\rtf1 \\fs-5 \\f99999 \\cf-3 \\highlight77 x}",
        "{\\rtf1 {\\fonttbl{\\f0 Arial",
        "{\\rtf1 {\\colortbl\\red999;",
        "{\\rtf1 \\bin999999 ab}",
        "{\\rtf1 \\pntext",
        QByteArray("{\\rtf1 a\0b}", 11),
        deep,
    };
    // What is read is also written, so that a document built from broken input has to be usable by
    // the writer too. The results are not compared; the loop only has to finish.
    for (const QByteArray& rtf : cases) {
        QTextDocument doc;
        RichEditRtf::ReadRtf(rtf, &doc);
        (void)RichEditRtf::WriteRtf(&doc);
    }
    QTextDocument doc;
    EXPECT_TRUE(RichEditRtf::ReadRtf("{\\rtf1 abc", &doc));
    EXPECT_EQ(doc.toPlainText(), "abc") << "what precedes the cut is kept";
    // The document still holds "abc" from the read before, so a refused text also has to empty it.
    EXPECT_FALSE(RichEditRtf::ReadRtf("no rtf at all", &doc));
    EXPECT_TRUE(doc.isEmpty());
}

// A paragraph of more format changes than the editor takes keeps all of its text: the first changes keep
// their formats, the rest of the paragraph the last format kept. A second paragraph starts in its own.
TEST(RichEditRtf, FormatChangesPastTheBoundKeepTheTextInTheLastFormat)
{
    const int pairs = RichEditRtf::MaxFormatChangesPerParagraph; // twice as many changes as taken
    // Every letter is a run of its own, bold x and plain y by turns, which makes 2 * pairs runs in
    // the first paragraph.
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray("\\b x\\b0 y").repeated(pairs) + "\\par\\i Ende\\par}";
    QTextDocument doc;
    RichEditRtf::TReadNotes notes;
    // With a bound of 4, for example, there would be 8 letters and 7 changes between them: 4 are
    // kept, 8 - 1 - 4 = 3 are dropped.
    ASSERT_TRUE(RichEditRtf::ReadRtf(rtf, &doc, {}, &notes));
    // What was left out, to be told before the text is written back.
    EXPECT_EQ(notes.DroppedChanges, 2 * pairs - 1 - RichEditRtf::MaxFormatChangesPerParagraph);
    EXPECT_EQ(notes.SimplifiedParagraphs, 1);
    const QList<TRun> runs = Runs(doc);
    QString text;
    for (const TRun& run : runs)
        text += run.Text;
    EXPECT_EQ(text, QStringLiteral("xy").repeated(pairs) + QStringLiteral("Ende"));
    // One run more than the changes kept, plus the run of the second paragraph. With a bound of 4
    // that is 4 runs of one letter, a fifth with the remaining 8 - 4 = 4 letters, and "Ende".
    ASSERT_EQ(runs.size(), RichEditRtf::MaxFormatChangesPerParagraph + 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(runs[k].Format.fontWeight() >= QFont::Bold, k % 2 == 0) << k;
    EXPECT_EQ(runs[runs.size() - 2].Text.size(), 2 * pairs - RichEditRtf::MaxFormatChangesPerParagraph);
    EXPECT_TRUE(runs.back().Format.fontItalic());
    // Written back, the text is whole.
    QTextDocument back;
    ASSERT_TRUE(RichEditRtf::ReadRtf(RichEditRtf::WriteRtf(&doc), &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

// A text that would lay out taller than the editor can at its width is shown in smaller sizes: its estimated
// height then fits, and its own sizes are written back as they came. At a width where it fits, or with the
// width unknown, nothing is shown smaller.
TEST(RichEditRtf, SizesPastTheLayoutsHeightAreShownSmallerAndWrittenAsTheyCame)
{
    // \fs counts half points, so 3276 is the 1638 points expected below.
    const QByteArray rtf = "{\\rtf1\\ansi \\fs3276 " + QByteArray("Wort ").repeated(4000) + "\\par\\fs24 klein\\par}";
    // 0 stands for an unknown width. The narrower the width, the more lines the 4000 words take.
    for (const qreal width : {0.0, 300.0, 30.0}) {
        SCOPED_TRACE(width);
        QTextDocument doc;
        RichEditRtf::TReadNotes notes;
        ASSERT_TRUE(RichEditRtf::ReadRtf(rtf, &doc, {.LayoutWidth = width}, &notes));
        if (width == 0) {
            EXPECT_EQ(notes.ShownSizeCap, 0);
        } else {
            EXPECT_GE(notes.ShownSizeCap, 1);
            EXPECT_LT(notes.ShownSizeCap, 1638);
            EXPECT_LE(RichEditRtf::EstimatedHeight(&doc, width), RichEditRtf::MaxLayoutHeight);
            // The format carries the reduced size for display, while OwnSize still gives the one
            // that was read.
            EXPECT_EQ(Runs(doc).front().Format.fontPointSize(), notes.ShownSizeCap);
            EXPECT_EQ(RichEditRtf::OwnSize(Runs(doc).front().Format), 1638);
            EXPECT_EQ(Runs(doc).back().Format.fontPointSize(), 12); // below the cap: as it is
        }
        // Checked at all three widths: the size used for display must not get into the file.
        const auto written = ReadRtfDocument(RichEditRtf::WriteRtf(&doc));
        ASSERT_TRUE(written);
        ASSERT_GE(written->Paragraphs.size(), 2u);
        EXPECT_EQ(written->Paragraphs[0]->Runs.front()->FontSize, 1638);
        EXPECT_EQ(written->Paragraphs[1]->Runs.front()->FontSize, 12);
    }
}

// A list longer than a list of Qt's holds goes on in paragraphs that are items of their own; written back,
// its numbers run on through them, and a list after an interruption starts again at 1. Bullets alike.
TEST(RichEditRtf, LongListsGoOnPastTheListAndAreNumberedOnWhenWritten)
{
    // 37 items more than one QTextList takes, so the numbering has to cross that border.
    const int items = RichEditRtf::ListWholeItems + 37;
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int k = 1; k <= items; ++k)
        rtf += "{\\pntext " + QByteArray::number(k) + ".\\tab}Punkt\\par ";
    rtf += "\\pard Mitte\\par {\\pntext 1.\\tab}neu\\par {\\pntext 2.\\tab}neu\\par ";
    for (int k = 0; k < RichEditRtf::ListWholeItems + 2; ++k)
        rtf += "{\\pntext \\'b7\\tab}Punkt\\par ";
    rtf += "\\pard Ende}";
    QTextDocument doc;
    ASSERT_TRUE(RichEditRtf::ReadRtf(rtf, &doc));
    const int bullets = RichEditRtf::ListWholeItems + 2;
    // The numbered items, then "Mitte" and two items "neu", the bullets, and "Ende". This fixes
    // the indices used below: "Mitte" is block number items, the bullets start at items + 3.
    ASSERT_EQ(doc.blockCount(), items + 3 + bullets + 1);
    EXPECT_EQ(doc.begin().textList()->count(), RichEditRtf::ListWholeItems);
    for (QTextBlock b = doc.begin(); b.blockNumber() < items; b = b.next()) {
        ASSERT_EQ(RichEditRtf::ItemKind(b), RichEditRtf::ItemNumbered) << b.blockNumber();
        // Blocks beyond the border have no QTextList, yet ItemKind still reports them as numbered;
        // code that asks only textList would miss them.
        ASSERT_EQ(b.textList() != nullptr, b.blockNumber() < RichEditRtf::ListWholeItems) << b.blockNumber();
    }
    EXPECT_EQ(RichEditRtf::ItemKind(doc.findBlockByNumber(items)), RichEditRtf::ItemNone);
    EXPECT_EQ(RichEditRtf::ItemKind(doc.findBlockByNumber(items + 3 + bullets - 1)), RichEditRtf::ItemBulleted);
    EXPECT_EQ(doc.findBlockByNumber(items + 3 + bullets - 1).textList(), nullptr);

    const auto written = ReadRtfDocument(RichEditRtf::WriteRtf(&doc));
    ASSERT_TRUE(written);
    QStringList marks;
    for (const auto& para : written->Paragraphs)
        marks << para->BulletText.trimmed();
    // Mark k stands at index k - 1, and the first item past the border has to carry ListWholeItems
    // + 1 rather than 1.
    for (int k = 1; k <= items; ++k)
        ASSERT_EQ(marks[k - 1], QString::number(k) + u'.') << k;
    EXPECT_EQ(marks[items], QString());
    EXPECT_EQ(marks[items + 1], QStringLiteral("1."));
    EXPECT_EQ(marks[items + 2], QStringLiteral("2."));
    for (int k = 0; k < bullets; ++k)
        ASSERT_EQ(marks[items + 3 + k], QString(QChar(0xB7))) << k;
    EXPECT_EQ(marks[items + 3 + bullets], QString());
}

// More faces than the drawing looks up: the further ones show in Arial, as the label draws them, and are
// written back under their own names; colours come back each as it was.
TEST(RichEditRtf, FacesAndColoursPastTheLookupsComeBackByName)
{
    const int faces = RtfMaxFontLookups + 44;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
    for (int k = 0; k < faces; ++k)
        rtf += "{\\f" + QByteArray::number(k) + "\\fnil Schrift " + QByteArray::number(k) + ";}";
    rtf += "}{\\colortbl ;";
    // Splitting k over red and green gives each face a colour of its own: k = 300 would be red 44,
    // green 1, blue 7. The empty entry at the front of the table is the automatic colour, hence
    // \cf of k + 1 below.
    for (int k = 0; k < faces; ++k)
        rtf += "\\red" + QByteArray::number(k % 256) + "\\green" + QByteArray::number(k / 256) + "\\blue7;";
    rtf += "}\\pard";
    for (int k = 0; k < faces; ++k)
        rtf += "\\f" + QByteArray::number(k) + "\\cf" + QByteArray::number(k + 1) + " w" + QByteArray::number(k);
    rtf += "\\par}";
    QTextDocument doc;
    ASSERT_TRUE(RichEditRtf::ReadRtf(rtf, &doc));
    const QList<TRun> runs = Runs(doc);
    ASSERT_EQ(runs.size(), faces);
    // Counted from 0, this is the last face shown under its own name. The next one has Arial in
    // its format, and only FaceName still knows the real name.
    EXPECT_EQ(Face(runs[RtfMaxFontLookups - 1].Format), QStringLiteral("Schrift %1").arg(RtfMaxFontLookups - 1));
    EXPECT_EQ(Face(runs[RtfMaxFontLookups].Format), QStringLiteral("Arial"));
    EXPECT_EQ(RichEditRtf::FaceName(runs[RtfMaxFontLookups].Format), QStringLiteral("Schrift %1").arg(RtfMaxFontLookups));

    const auto written = ReadRtfDocument(RichEditRtf::WriteRtf(&doc));
    ASSERT_TRUE(written);
    // Runs without text are left out, so that index k is again the run written with face k.
    std::vector<const TRtfRun*> back;
    for (const auto& run : written->Paragraphs.front()->Runs)
        if (!run->Text.isEmpty())
            back.push_back(run.get());
    ASSERT_EQ(int(back.size()), faces);
    for (int k = 0; k < faces; ++k) {
        // Name and colour are looked up through the indices of the run, so the writer is free to
        // order its tables differently from the input.
        ASSERT_EQ(written->FontTable[size_t(back[size_t(k)]->FontIndex)].Name, QStringLiteral("Schrift %1").arg(k)) << k;
        ASSERT_EQ(written->Colors[size_t(back[size_t(k)]->ColorIndex)] & 0xFFFFFF,
                  uint32_t((k % 256) << 16 | (k / 256) << 8 | 7))
            << k;
    }
}

// Paragraphs in the format of the one before them go on with its words, and runs in the format in effect
// write no head: both readers still see each paragraph's alignment and each run's styles.
TEST(RichEditRtf, WordsInEffectAreNotWrittenAgain)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertText(QStringLiteral("eins"), bold);
    c.insertBlock(QTextBlockFormat(), bold);
    c.insertText(QStringLiteral("zwei"), bold);
    c.insertBlock(centred, bold);
    c.insertText(QStringLiteral("drei"), bold);
    c.insertBlock(centred, QTextCharFormat());
    c.insertText(QStringLiteral("vier"), QTextCharFormat());
    c.insertBlock(centred, QTextCharFormat());
    // Begins with a digit on purpose: directly after a control word such as \par the 5 would be
    // read as its parameter, so the writer has to put a blank between them.
    c.insertText(QStringLiteral("5 fünf"), QTextCharFormat());
    for (int k = 0; k < 1000; ++k) {
        c.insertBlock(centred, QTextCharFormat());
        c.insertText(QStringLiteral("Zeile"), QTextCharFormat());
    }
    const QByteArray rtf = RichEditRtf::WriteRtf(&doc);
    // One \pard for the first paragraph and one where the centring begins; the other paragraphs
    // only continue.
    EXPECT_EQ(rtf.count("\\pard"), 2) << rtf.left(600).constData();
    // "\par Zeile" is 10 bytes, so the thousand lines take about 10000 and leave some 2000 for the
    // rest. Repeating the paragraph or character words on each line would go over.
    EXPECT_LT(rtf.size(), 1000 * 12);

    QTextDocument back;
    ASSERT_TRUE(RichEditRtf::ReadRtf(rtf, &back));
    ASSERT_EQ(back.toPlainText().left(27), QStringLiteral("eins\nzwei\ndrei\nvier\n5 fünf\n"));
    const auto drawn = ReadRtfDocument(rtf);
    ASSERT_TRUE(drawn);
    ASSERT_GE(drawn->Paragraphs.size(), 5u);
    const bool bolds[] = {true, true, true, false, false};
    // Bold ends one paragraph after the centring begins, so a change of paragraph format alone and
    // a change of character format alone are both covered.
    const bool centres[] = {false, false, true, true, true};
    for (int k = 0; k < 5; ++k) {
        const QTextBlock b = back.findBlockByNumber(k);
        EXPECT_EQ(b.begin().fragment().charFormat().fontWeight() == QFont::Bold, bolds[k]) << k;
        EXPECT_EQ(bool(b.blockFormat().alignment() & Qt::AlignHCenter), centres[k]) << k;
        EXPECT_EQ(bool(drawn->Paragraphs[k]->Runs.back()->Flags & RtfFlag::Bold), bolds[k]) << k;
        EXPECT_EQ(drawn->Paragraphs[k]->Align, centres[k] ? 2 : 0) << k;
    }
    EXPECT_EQ(back.lastBlock().text(), QStringLiteral("Zeile"));
    // The five paragraphs checked singly plus 1000 lines, with no empty block added at the end.
    EXPECT_EQ(back.blockCount(), 1005);
}
