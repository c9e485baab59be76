/*
 * Checks the PDF compaction on two levels: CompactPdfContent on content streams given as strings,
 * and CompactPdfFile on whole files in a temporary directory. The content cases share the fonts
 * and names of TestFacts and compare the result byte for byte. The file tests write a PDF with
 * QPdfWriter, copy it, compact the copy in place and then read both files with pdftotext, pdfinfo,
 * pdffonts and pdfimages, so what counts is what another reader finds. CompactPdfFile answers true
 * when it has rewritten a file and false when it has left the bytes alone, and both answers are
 * checked against the bytes.
 */
#include <gtest/gtest.h>

#include "platform/printing/PdfCompaction.h"

#include "common/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A font whose glyphs 1 … 3 are 500, 600 and 250 thousandths wide; glyph 1 has ink up to 700
// thousandths above the baseline, glyph 2 from 200 below, glyph 3 none. /CSp is DeviceRGB, /GSa a plain
// graphics state.
TPdfContentFacts TestFacts()
{
    TPdfGlyphWidths widths;
    // The index is the glyph code. Codes beyond the list count as 1000 thousandths in the cases
    // below: <0028> at size 100 is followed by a move of 100 and still joins the next glyph
    // without an adjustment.
    widths.Widths = {1000, 500, 600, 250};
    // Four numbers a glyph, in the order of the codes: left, bottom, right, top. Glyph 3 has its
    // left edge beyond its right one (1, 1, 0, 0), which stands for no ink.
    widths.Boxes = {0, 0, 0, 0, 20, 0, 480, 700, 10, -200, 590, 650, 1, 1, 0, 0};
    TPdfContentFacts facts;
    // F7 takes its copy of the widths before OneByteName is set and so has no twin. With the two
    // steps swapped, the F7 cases would no longer get the two-byte strings they expect.
    facts.Fonts = {{"F7", widths}};
    widths.OneByteName = "F8_1"; // F8's twin of one-byte codes
    facts.Fonts.insert("F8", widths);
    facts.RgbSpaces = {"CSp"};
    facts.PlainStates = {"GSa"};
    return facts;
}

} // namespace

// Each case is a whole stream. A rewritten one comes out with an operator a line, while one the
// pass declines comes back with its own spacing, so the "unchanged" cases expect their input to
// the byte. The expected text also fixes the order of operators: a clip or state that is dropped
// must vanish together with the operators that set it up.
TEST(PdfCompaction, ContentRewrites)
{
    using namespace std::string_literals; // glyph codes hold zero bytes
    struct TCase {
        const char* Name;
        // Positions are relative moves, so a joined glyph changes the later ones. In the "next
        // line" case the text starts at 5, moves 50 on and 50 back; as the 50 is no longer
        // written, the move left over is 0 120 Td.
        std::string In;
        // Outputs with glyph codes need the s suffix: built from a plain literal, the string would
        // end at the first zero byte.
        std::string Out;
    };
    // Size 100: glyph 1 advances 50, glyph 2 60, glyph 3 25.
    const TCase cases[] = {
        {"glyphs at their advance: one string", "BT\n/F7 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0001> Tj\n50 0 Td <0002> Tj\n60 0 Td <0003> Tj\nET\n",
         "BT\n/F7 100 Tf\n1 0 0 -1 0 0 Tm\n(\0\1\0\2\0\3)Tj\nET\n"s},
        {"kerned pair: an adjustment in thousandths", "BT\n/F7 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0001> Tj\n47 0 Td <0002> Tj\nET\n",
         "BT\n/F7 100 Tf\n1 0 0 -1 0 0 Tm\n10 20 Td\n[(\0\1) 30 (\0\2)]TJ\nET\n"s},
        {"within 0.1 pt nothing, the rounding carried on, never added up",
         "BT\n/F7 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0003> Tj\n25.04 0 Td <0003> Tj\n25.04 0 Td <0003> Tj\n25.04 0 Td <0003> Tj\nET\n",
         "BT\n/F7 100 Tf\n1 0 0 -1 0 0 Tm\n[(\0\3\0\3\0\3) -1 (\0\3)]TJ\nET\n"s},
        {"next line: a move from the written line start",
         "BT\n/F7 100 Tf 1 0 0 -1 0 0 Tm\n5 0 Td <0001> Tj\n50 0 Td <0002> Tj\n-50 120 Td <0003> Tj\nET\n",
         "BT\n/F7 100 Tf\n1 0 0 -1 0 0 Tm\n5 0 Td\n(\0\1\0\2)Tj\n0 120 Td\n(\0\3)Tj\nET\n"s},
        {"even spacing: one character spacing, set back for the next run",
         "BT\n/F7 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0001> Tj\n52 0 Td <0001> Tj\n52 0 Td <0001> Tj\n52 0 Td <0002> Tj\n"
         "-156 100 Td <0001> Tj\n50 0 Td <0001> Tj\n50 0 Td <0001> Tj\nET\n",
         "BT\n/F7 100 Tf\n1 0 0 -1 0 0 Tm\n2 Tc\n(\0\1\0\1\0\1\0\2)Tj\n0 100 Td\n0 Tc\n(\0\1\0\1\0\1)Tj\nET\n"s},
        {"string delimiters and line ends escaped",
         "BT\n/F7 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0028> Tj\n100 0 Td <005C> Tj\n100 0 Td <000D> Tj\nET\n",
         "BT\n/F7 100 Tf\n1 0 0 -1 0 0 Tm\n(\0\\(\0\\\\\0\\r)Tj\nET\n"s},
        {"unknown font: the positions kept", "BT\n/F9 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0001> Tj\n50 0 Td <0002> Tj\nET\n",
         "BT\n/F9 100 Tf\n1 0 0 -1 0 0 Tm\n<0001> Tj\n50 0 Td\n<0002> Tj\nET\n"},
        {"graphics states that paint nothing", "q q\nQ\nQ q\n/CSp cs 1 1 1 scn\n0 0 m 10 0 l 10 10 l 0 10 l h W n\nQ\n",
         ""},
        {"a painted state kept", "q\n/CSp cs 0 0 0 scn\n0 0 m\n100 0 l\n100 50 l\n0 50 l\n0 0 l\nh\nf\nQ\n",
         "q\n/CSp cs\n0 0 0 scn\n0 0 100 50 re\nf\nQ\n"},
        {"a rectangle along y first: same cycle", "q 0 0 m 0 50 l 100 50 l 100 0 l h W* n 1 2 m 3 4 l S Q\n",
         "q\n100 0 -100 50 re\nW*\nn\n1 2 m\n3 4 l\nS\nQ\n"},
        {"stroke settings nothing strokes with", "q 0 0 0 SCN 2 w [3 1] 0 d 0 0 m 5 5 l S Q q 1 0 0 RG 3 w 1 J 0 0 5 5 re f Q\n",
         "q\n0 0 0 SCN\n2 w\n[3 1] 0 d\n0 0 m\n5 5 l\nS\nQ\nq\n0 0 5 5 re\nf\nQ\n"s},
        {"a stroked rectangle stays a path", "0 0 m 10 0 l 10 10 l 0 10 l h S\n", "0 0 m\n10 0 l\n10 10 l\n0 10 l\nh\nS\n"},
        {"inline picture: unchanged", "q BI /W 1 /H 1 ID \x01 EI Q", "q BI /W 1 /H 1 ID \x01 EI Q"},
        {"operators Qt does not write: unchanged", "BT /F7 100 Tf 12 TL T* <0001> Tj ET", "BT /F7 100 Tf 12 TL T* <0001> Tj ET"},
        {"white on blank paper: left out, with its state", "q /CSp cs 1 1 1 scn /GSa gs 0 0 m 100 0 l 100 50 l 0 50 l h f Q 0 0 0 rg 0 0 10 10 re f\n",
         "0 0 0 rg\n0 0 10 10 re\nf\n"},
        {"white over paint, even where it only touches: kept", "0 g 0 0 10 10 re f 1 1 1 rg 10 0 10 10 re f 1 g 50 50 5 5 re f\n",
         "0 g\n0 0 10 10 re\nf\n1 1 1 rg\n10 0 10 10 re\nf\n1 g\n"},
        {"white through a blend mode or after paint of unknown extent: kept",
         "q /GSb gs 1 g 0 0 5 5 re f Q 0 0 m 5 5 l S 1 g 20 20 5 5 re f\n",
         "q\n/GSb gs\n1 g\n0 0 5 5 re\nf\nQ\n0 0 m\n5 5 l\nS\n1 g\n20 20 5 5 re\nf\n"},
        {"a font with a twin of one-byte codes: the twin shows the run",
         "BT\n/F8 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0001> Tj\n50 0 Td <0028> Tj\nET\n",
         "BT\n/F8_1 100 Tf\n1 0 0 -1 0 0 Tm\n(\1\\()Tj\nET\n"s},
        {"a code the twin cannot show: unchanged", "BT\n/F8 100 Tf 0 0 Td <0001> Tj 50 0 Td <0101> Tj\nET\n",
         "BT\n/F8 100 Tf 0 0 Td <0001> Tj 50 0 Td <0101> Tj\nET\n"},
        {"a clip around all its text: left out",
         "q 0 0 m 1000 0 l 1000 1000 l 0 1000 l h W n BT /F7 100 Tf 1 0 0 1 0 0 Tm 10 500 Td <0001> Tj 50 0 Td <0002> Tj ET Q\n",
         "q\nBT\n/F7 100 Tf\n1 0 0 1 0 0 Tm\n10 500 Td\n(\0\1\0\2)Tj\nET\nQ\n"s},
        {"a clip a glyph reaches out of: kept (glyph 1 inks up to 570)",
         "q 0 0 1000 560 re W n BT /F7 100 Tf 1 0 0 1 0 0 Tm 10 500 Td <0001> Tj ET Q\n",
         "q\n0 0 1000 560 re\nW\nn\nBT\n/F7 100 Tf\n1 0 0 1 0 0 Tm\n10 500 Td\n(\0\1)Tj\nET\nQ\n"s},
        {"a clip in a scaled space: compared on the page; a state ending with the one inside it: one pair",
         "q 2 0 0 2 0 0 cm 0 0 500 280 re W n q 0.5 0 0 0.5 0 0 cm BT /F7 100 Tf 1 0 0 1 0 0 Tm 10 500 Td <0001> Tj ET Q Q\n",
         "q\n2 0 0 2 0 0 cm\n0 0 500 280 re\nW\nn\n0.5 0 0 0.5 0 0 cm\nBT\n/F7 100 Tf\n1 0 0 1 0 0 Tm\n10 500 Td\n(\0\1)Tj\nET\nQ\n"s},
    };
    // Some numbers of the table: in the kerned pair glyph 1 advances 50 but the next one starts at
    // 47, and 3 of 100 is 30 thousandths, positive because TJ subtracts. With moves of 25.04
    // against an advance of 25 the error is 0.04, 0.08, then 0.12; only the last passes 0.1 and
    // becomes -1. In the scaled clip, 280 doubled is 560 on the page, and glyph 1 at 500 reaches
    // 570, so the clip stays.
    for (const TCase& c : cases)
        EXPECT_EQ(CompactPdfContent(QByteArray::fromStdString(c.In), TestFacts()).toStdString(), c.Out) << c.Name;
}

// Writes 240 lines on six pages the way Qt does, compacts a copy and compares it with the
// original: smaller, one text showing a line, no rectangles left, the same words in the same
// places.
TEST(PdfCompaction, QtFileKeepsItsWordsInPlaceAndShrinks)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("qt.pdf"));
    const QString compact = dir.filePath(QStringLiteral("kompakt.pdf"));
    {
        // The block ends the painter and then the writer, in reverse order of declaration. Only
        // then is the file complete and fit to be copied.
        QPdfWriter writer(original);
        writer.setResolution(600);
        QPainter painter(&writer);
        QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
        // At 600 dots an inch 91.6 pixels are about 11 points.
        font.setPixelSize(91.6);
        for (int line = 0; line < 240; ++line) {
            if (line > 0 && line % 40 == 0)
                writer.newPage();
            // Painted before any text of its page, so nothing lies beneath it and it may be left
            // out. After the text it would cover something and have to stay.
            if (line % 40 == 0)
                painter.fillRect(QRectF(0, 0, 4000, 6000), Qt::white); // a white label on white paper
            // Six words between spaces, which the word count below relies on. "AVATar" has pairs
            // that fonts kern, and the umlauts and the euro sign lie outside ASCII, so the twin's
            // map has to carry them too.
            const QString text = QStringLiteral("Müller-%1 Köln-Süd AVATar Größe Äpfel €").arg(line);
            const QList<quint32> glyphs = font.glyphIndexesForString(text);
            const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
            QList<QPointF> positions;
            double x = 0;
            // Each glyph is placed at the sum of the advances before it: advances of 50 and 60
            // give positions 0, 50 and 110. The position is therefore taken before x grows.
            for (const QPointF& a : advances) {
                positions << QPointF(x, 0);
                x += a.x();
            }
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            // Clip and translation belong to one line only. Without save and restore the
            // translations would add up and push later lines off the page.
            painter.save();
            painter.setClipRect(QRectF(0, 0, 4000, 6000));
            // The offsets down the page run from 300 to 300 + 39 * 120 = 4980, well inside the
            // clip's height of 6000. This is what allows the clips to be dropped.
            painter.translate(300, 300 + line % 40 * 120);
            painter.drawGlyphRun(QPointF(0, 0), run);
            painter.restore();
        }
    }
    // Compaction works in place, so the original is kept for the comparisons of size and word
    // positions.
    ASSERT_TRUE(QFile::copy(original, compact));
    ASSERT_TRUE(CompactPdfFile(compact));
    EXPECT_LT(QFile(compact).size(), QFile(original).size());
    // One text showing per line where Qt writes one per glyph; neither the white fills nor the clips that
    // hold their whole lines are left.
    const QByteArray contents = InflatedPdfStreams(compact);
    // A line is shown by Tj if its glyphs stand at their advances and by TJ if it needs
    // adjustments. Which one depends on the kerning, so only the sum is fixed.
    EXPECT_EQ(contents.count("Tj\n") + contents.count("TJ\n"), 240) << contents.left(2000).constData();
    // The pass writes rectangular paths as re, so a white fill or a clip that was kept would show
    // up here.
    EXPECT_EQ(contents.count(" re\n"), 0) << contents.left(2000).constData();
    // The text in the font's twin of one-byte codes (the words below are read through the twin's map).
    EXPECT_TRUE(contents.contains("/OneByteIdentity def")) << contents.left(2000).constData();
    // pdffonts names the encoding of each font; a one-byte font with an encoding of its own is
    // listed as Custom.
    EXPECT_TRUE(RunTool(QStringLiteral("pdffonts"), {compact}).contains("Custom"));
    // The six pages share one resource dictionary and carry no empty annotation arrays.
    EXPECT_EQ(contents.count("/Font <<"), 1);
    EXPECT_FALSE(contents.contains("/Annots"));
    // A compact file is not compacted again: its bytes stay.
    QFile file(compact);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray once = file.readAll();
    // Closed before the second pass, because a QFile that is still open refuses to be opened again
    // for the comparison.
    file.close();
    EXPECT_FALSE(CompactPdfFile(compact));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), once);

    // Every word at its place (within 0.1 pt), and the file whole to its reader.
    const auto words = [](const QString& Pdf) {
        // With -bbox pdftotext writes an element for each word, one to a line, holding its box and
        // its text; "-" sends the result to standard output.
        return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")}))
            .split(QLatin1Char('\n'))
            .filter(QStringLiteral("<word"));
    };
    const QStringList before = words(original), after = words(compact);
    // Both counts are asserted, not just expected, because the loop reads the two lists by the
    // same index.
    ASSERT_EQ(before.size(), 240 * 6);
    ASSERT_EQ(after.size(), before.size());
    // Groups 1 to 3 are the left, top and right edges and group 4 the word itself; yMax is passed
    // over by the .* before the closing bracket.
    const QRegularExpression box(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\".*>(.*)</word>"));
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QRegularExpressionMatch a = box.match(before[i]), b = box.match(after[i]);
        ASSERT_TRUE(a.hasMatch() && b.hasMatch()) << qPrintable(after[i]);
        EXPECT_EQ(a.captured(4), b.captured(4));
        // The box is given in points, so 0.1 is the same tolerance the content pass allows itself.
        // It applies to each word on its own: an error that added up along a line would show at
        // its last words.
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(a.captured(k).toDouble(), b.captured(k).toDouble(), 0.1) << qPrintable(after[i]);
    }
    // The spaces are pdfinfo's column padding and have to match exactly.
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {compact}).contains("Pages:           6"));
}

// Files the pass cannot follow must come back untouched, with false and without an exception. In
// the last case the table itself is found, since the object ends at byte 29 as startxref says, but
// its entry puts object 1 at byte 3 while it begins at byte 9, right after the header line.
TEST(PdfCompaction, OtherFilesStayAsTheyAre)
{
    QTemporaryDir dir;
    const struct {
        // Also serves as the file's name, so it must not contain a slash.
        const char* Name;
        QByteArray Bytes;
    } files[] = {
        {"empty", ""},
        {"no PDF", "Hallo Welt\n"},
        {"cross-reference beyond the end", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\nstartxref\n999999\n%%EOF\n"},
        {"object not where the table says",
         "%PDF-1.4\n1 0 obj\n<<>>\nendobj\nxref\n0 2\n0000000000 65535 f \n0000000003 00000 n \ntrailer\n<< /Size 2 >>\nstartxref\n29\n%%EOF\n"},
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromLatin1(f.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.Bytes);
        file.close();
        EXPECT_FALSE(CompactPdfFile(path)) << f.Name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), f.Bytes) << f.Name;
    }
    // A file that does not exist is answered with false too.
    EXPECT_FALSE(CompactPdfFile(dir.filePath(QStringLiteral("fehlt.pdf"))));
}

// A long file: more objects than the pass keeps the new table's entries of in memory, and a picture that
// does not compress, so that one object is far longer than the others. Every page keeps its text and the
// picture its pixels. The pass is given blocks of 16 entries, 4 of them in memory: the 60 pages' 300
// objects then fill 19 blocks, as 20,000 objects fill them with the blocks of a print job (the old table
// is read in 19 pieces as well).
TEST(PdfCompaction, ALongFileWithALargePictureStaysWhole)
{
    const TPdfCompactionBlocks blocks{16, 4};
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("qt.pdf")), compact = dir.filePath(QStringLiteral("kompakt.pdf"));
    // 300 x 250 dots of three colour bytes are 225,000 bytes before compression.
    QImage noise(300, 250, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // A fixed seed gives the same picture in each run. The product is meant to overflow;
            // unsigned arithmetic wraps at 32 bits.
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits become the colour. The lowest bits of such a generator repeat
            // after a few steps and would give the compressor a pattern to use.
            noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    const int pages = 60; // five objects a page
    {
        QPdfWriter writer(original);
        // At 72 dots an inch a painter unit is one point.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            // Pages count from 0 here and from 1 in the tools, so the picture is on page 31 for
            // them, which is pages / 2 + 1 below.
            if (page == pages / 2)
                painter.drawImage(QPointF(100, 200), noise);
            painter.drawText(QPointF(100, 100), QStringLiteral("Seite%1").arg(page + 1));
        }
    }
    ASSERT_TRUE(QFile::copy(original, compact));
    ASSERT_TRUE(CompactPdfFile(compact, blocks));
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {compact}).contains(QByteArray("Pages:           ") + QByteArray::number(pages)));
    // The first page, the one with the picture and the last: objects before, around and after the
    // long one.
    for (const int page : {1, pages / 2 + 1, pages}) {
        const QString number = QString::number(page);
        const QByteArray text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, compact, QStringLiteral("-")});
        // pdftotext ends a page with a form feed, which trimmed() removes along with the line
        // ends.
        EXPECT_EQ(text.trimmed(), "Seite" + number.toUtf8()) << page;
    }
    // the picture's stream as Qt wrote it
    const QString number = QString::number(pages / 2 + 1);
    // Extracts the picture in the form it is stored in. The ending depends on that form, hence the
    // wildcard; the stem keeps the files of the two PDFs apart. If nothing was extracted, value(0)
    // is an empty name, the open fails and the result is empty.
    const auto picture = [&](const QString& Pdf, const QString& Stem) {
        RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-all"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, Pdf, dir.filePath(Stem)});
        const QStringList found = QDir(dir.path()).entryList({Stem + QStringLiteral("-000.*")});
        QFile file(dir.filePath(found.value(0)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = picture(original, QStringLiteral("vorher")), after = picture(compact, QStringLiteral("nachher"));
    // Without this check two failed extractions would compare as equal.
    EXPECT_GT(before.size(), 65536);
    EXPECT_EQ(after, before);
}
