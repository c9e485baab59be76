#include "app/mainwindow/MainPopups.h"

#include "app/mainwindow/FrmMain.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/Zentral.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/layoutwindow/Preview.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString Hint = QStringLiteral("Klicken Sie auf diese Fläche, um ein Etikettenblatt auszuwählen.");

QFont HintFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBox(const QImage& Image)
{
    QRect box;
    for (int y = 0; y < Image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace

// The hint over an empty work area fits the sheet however small the window is: wrapped at its words,
// then smaller, never beyond the area on either side.
TEST(EmptySheetHint, FitsTheAreaAtTheLargestSizeThatFits)
{
    QImage device(10, 10, QImage::Format_RGB32);
    struct Case {
        QRect Area;
        qreal Points; // 0: smaller than the largest size
        const char* Note;
    };
    const Case cases[] = {
        {QRect(0, 0, 2000, 600), 24, "wide sheet: one line at full size"},
        {QRect(40, 30, 420, 560), 0, "portrait sheet: smaller, to stay within three lines"},
        {QRect(40, 30, 900, 560), 24, "wider area: wrapped at full size"},
        {QRect(10, 10, 160, 120), 0, "small window: smaller and wrapped"},
    };
    for (const Case& c : cases) {
        const QFont fitted = FitHintFont(HintFont(), c.Area, Hint, 24, &device);
        const QRect drawn =
            QFontMetrics(fitted, &device).boundingRect(c.Area, Qt::AlignCenter | Qt::TextWordWrap, Hint);
        EXPECT_TRUE(c.Area.contains(drawn)) << c.Note;
        const int spacing = QFontMetrics(fitted, &device).lineSpacing();
        EXPECT_LE((drawn.height() + spacing / 2) / spacing, 3) << c.Note << ": more than three lines";
        if (c.Points > 0)
            EXPECT_EQ(fitted.pointSizeF(), c.Points) << c.Note;
        else
            EXPECT_LT(fitted.pointSizeF(), 24) << c.Note;
    }
}

// The hint as it reaches the pixels: painted into a work area's picture of a small, a usual and a huge
// window, on pictures whose resolution differs from the screen's (the work area paints into an image of
// its own), its ink lies wholly inside the sheet and covers every line of the wrapped hint, not only
// its first word.
TEST(EmptySheetHint, PaintsWholeInsideTheSheetAtEveryWindowSize)
{
    struct Case {
        QSize Window;
        int ImageDpi;
        const char* Note;
    };
    const Case cases[] = {
        {QSize(240, 180), 96, "small window"},     {QSize(1000, 700), 96, "usual window"},
        {QSize(3800, 2100), 96, "huge window"},    {QSize(240, 180), 144, "small window, 144 dpi picture"},
        {QSize(1000, 700), 144, "usual window, 144 dpi picture"}, {QSize(1000, 700), 72, "usual window, 72 dpi picture"},
    };
    for (const Case& c : cases) {
        QImage image(c.Window, QImage::Format_RGB32);
        const int dpm = qRound(c.ImageDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        image.fill(Qt::white);
        // A portrait sheet in the window's middle, as the work area places it.
        const int h = c.Window.height() - 8, w = h * 210 / 297;
        const QRect sheet((c.Window.width() - w) / 2, 4, w, h);
        {
            QPainter p(&image);
            // What the layout's painting leaves in the painter stays out of the hint.
            QFont left = p.font();
            left.setStretch(400);
            left.setPixelSize(200);
            p.setFont(left);
            p.scale(3, 3);
            // ... and its clip on the label it drew last, a small part of the sheet.
            p.setClipRect(QRect(sheet.x() / 3, sheet.y() / 3, 20, 10));
            PaintSheetHint(p, sheet, HintFont(), 96);
        }
        const QRect ink = InkBox(image);
        ASSERT_FALSE(ink.isEmpty()) << c.Note;
        EXPECT_TRUE(sheet.contains(ink)) << c.Note << ": ink " << ink.x() << "," << ink.y() << " " << ink.width()
                                         << "x" << ink.height() << " outside the sheet";
        // The lines the hint wraps to at the size it is drawn: the ink reaches from the first line's top
        // to the last line's bottom and across the widest line.
        const QRect area = sheet.adjusted(sheet.width() / 20, sheet.height() / 20, -sheet.width() / 20,
                                          -sheet.height() / 20);
        const QFont fitted = FitHintFont(HintFont(), area, Hint, 24, &image);
        const QFontMetrics fm(fitted, &image);
        const QRect lines = fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, Hint);
        EXPECT_GE(ink.height(), lines.height() - fm.lineSpacing() / 2) << c.Note << ": not every line shows";
        EXPECT_GE(ink.width(), lines.width() * 8 / 10) << c.Note << ": the lines are cut";
        EXPECT_GE(fitted.pointSizeF(), 4) << c.Note;
    }
}

// The main window as it starts, no sheet chosen, from a small window through the 1024 x 768 screen to a
// huge one: the work area's picture shows the hint's grey ink inside the sheet, below the label and clear
// of its grid, on at most three lines.
TEST(EmptySheetHint, TheStartedWindowShowsItInsideTheSheet)
{
    QTemporaryDir dir;
    InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
    CreateGlobalUndoRedo();
    {
        TFrmMain form;
        form.show();
        for (const QSize size : {QSize(700, 520), QSize(1024, 768), QSize(1280, 1000), QSize(2600, 1900)}) {
            form.resize(size);
            QApplication::processEvents();
            TPreview* preview = form.LayoutWindow()->Preview();
            const QImage shot = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (!qEnvironmentVariable("TAGORA_DIALOG_SHOTS").isEmpty())
                shot.save(QStringLiteral("%1/item1-window-%2.png").arg(qEnvironmentVariable("TAGORA_DIALOG_SHOTS")).arg(size.width()));
            const TRect s = preview->SheetRect();
            const QRect sheet(s.Left, s.Top, s.Width(), s.Height());
            const TGPRectF& l = form.Layout()->LayoutEtikett1()->PaintRect();
            const QRect label = preview->SheetTransform().mapRect(QRectF(l.X, l.Y, l.Width, l.Height)).toAlignedRect();
            ASSERT_TRUE(sheet.intersects(label)) << size.width() << " x " << size.height() << ": no label on the sheet";
            QRect ink;
            int count = 0;
            std::vector<bool> inkRow(size_t(shot.height()), false);
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixel(x, y);
                    if (c.saturation() < 20 && c.value() >= 0x60 && c.value() <= 0xA0 && !label.contains(x, y)) {
                        ink |= QRect(x, y, 1, 1);
                        inkRow[size_t(y)] = true;
                        ++count;
                    }
                }
            const QString at = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
            ASSERT_GT(count, 200) << at.toStdString() << ": no hint in the work area";
            EXPECT_TRUE(sheet.contains(ink)) << at.toStdString() << ": the hint leaves the sheet";
            EXPECT_FALSE(ink.intersects(label.adjusted(0, 0, 0, 2)) && ink.top() <= label.bottom() + 2)
                << at.toStdString() << ": the hint runs over the label";
            // Its lines: bands of rows with ink, split by rows without.
            int lines = 0;
            for (int y = 0; y < shot.height(); ++y)
                if (inkRow[size_t(y)] && (y == 0 || !inkRow[size_t(y - 1)]))
                    ++lines;
            EXPECT_LE(lines, 3) << at.toStdString() << ": the hint wraps to " << lines << " lines";
            const QRect area = SheetHintArea(sheet, label);
            const QFont fitted = FitHintFont(preview->font(), area, Hint, 24, &shot);
            const QRect drawn = QFontMetrics(fitted, &shot).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, Hint);
            EXPECT_GE(ink.width(), drawn.width() * 8 / 10) << at.toStdString();
        }
    }
    LayoutModified = false;
    FreeGlobalUndoRedo();
    DoneEtikettenModul();
}
