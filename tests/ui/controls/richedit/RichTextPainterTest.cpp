/*
 * Draws rich text into white off-screen images and judges it by the height PaintRichText returns
 * and by the rows that came out dark. Canvas prepares an image, a painter on it goes into the call
 * and is ended, and InkRows then scans the pixels. The height of one line is the yardstick for
 * many lines, for a rectangle that cuts the text and for a finer resolution. The calls share one
 * control, so the alignment test also checks that it is empty after each drawing.
 */
#include "ui/controls/richedit/RichTextPainter.h"

#include "ui/controls/richedit/MyRichEdit.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QByteArray OneLine = R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}}\f0\fs24 Muster})";

// The rows that hold ink (dark pixels) in a 96-pixel-per-inch image: first and last.
std::pair<int, int> InkRows(const QImage& image)
{
    // Both stay -1 when no pixel is darker than 128, so a caller has to check for ink before
    // comparing rows.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 pixels per inch
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(RichTextPainter, VerticalAlignmentPlacesOneLine)
{
    int height = 0;
    std::pair<int, int> ink[3];
    for (uint8_t align = 0; align < 3; ++align) {
        QImage image = Canvas(200, 300);
        QPainter p(&image);
        height = PaintRichText(&p, OneLine, TRect(0, 0, 200, 300), align, 0);
        p.end();
        ink[align] = InkRows(image);
        ASSERT_GE(ink[align].first, 0) << int(align);
        EXPECT_EQ(SharedRichEdit()->toPlainText(), "") << "the shared control is left empty";
    }
    EXPECT_GT(height, 10);
    EXPECT_LT(height, 40);
    EXPECT_LT(ink[0].second, height);                     // top
    EXPECT_GT(ink[2].first, 300 - height);                // bottom
    // With a height of 20 the ink has to lie in rows 140 to 160: (300 - 20) / 2 is 140, and one
    // row either way is left for rounding.
    EXPECT_GT(ink[1].first, (300 - height) / 2 - 1);      // middle
    EXPECT_LT(ink[1].second, (300 + height) / 2 + 1);
}

TEST(RichTextPainter, HeightsInCanvasPixelsOrInTheResolutionAndCutAtTheBottom)
{
    QByteArray lang = R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}}\f0\fs24 )";
    for (int k = 0; k < 12; ++k)
        lang += "Zeile " + QByteArray::number(k) + "\\par ";
    lang += "}";
    QImage image = Canvas(300, 400);
    QPainter p(&image);
    const int all = PaintRichText(&p, lang, TRect(0, 0, 300, 400), 0, 0);
    p.end();
    QImage single = Canvas(300, 400);
    QPainter s(&single);
    const int line = PaintRichText(&s, OneLine, TRect(0, 0, 300, 400), 0, 0);
    s.end();
    EXPECT_NEAR(all, 12 * line, 12);

    // A rectangle 96 pixels high takes only the whole lines that fit, and nothing is drawn below it.
    QImage cut = Canvas(300, 400);
    QPainter q(&cut);
    const int fit = PaintRichText(&q, lang, TRect(0, 50, 300, 146), 0, 0);
    q.end();
    EXPECT_LE(fit, 96);
    // With lines of 19 pixels, five fill 95 of the 96 rows; a result of 58 or less would mean that
    // a line which still fits was left out.
    EXPECT_GT(fit, 96 - 2 * line);
    const auto rows = InkRows(cut);
    EXPECT_GE(rows.first, 50);
    EXPECT_LT(rows.second, 50 + fit);

    // At 192 dots per inch the same text is twice as high, in those dots.
    QImage fine = Canvas(600, 800);
    QPainter r(&fine);
    const int doubled = PaintRichText(&r, OneLine, TRect(0, 0, 600, 800), 0, 192);
    r.end();
    EXPECT_NEAR(doubled, 2 * line, 2);
    EXPECT_GT(InkRows(fine).second, InkRows(single).second + line / 2);
    EXPECT_EQ(SharedRichEdit(), SharedRichEdit());
}
