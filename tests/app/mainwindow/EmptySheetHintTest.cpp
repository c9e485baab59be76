#include "app/mainwindow/MainPopups.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

// The hint over an empty work area fits the sheet however small the window is: wrapped at its words,
// then smaller, never beyond the area on either side.
TEST(EmptySheetHint, FitsTheAreaAtTheLargestSizeThatFits)
{
    const QString hint = QStringLiteral("Klicken Sie auf diese Fläche, um ein Etikettenblatt auszuwählen.");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setItalic(true);
    struct Case {
        QRect Area;
        qreal Points; // 0: smaller than the largest size
        const char* Note;
    };
    const Case cases[] = {
        {QRect(0, 0, 2000, 600), 24, "wide sheet: one line at full size"},
        {QRect(40, 30, 420, 560), 24, "portrait sheet: wrapped at full size"},
        {QRect(10, 10, 160, 120), 0, "small window: smaller and wrapped"},
    };
    for (const Case& c : cases) {
        const QFont fitted = FitHintFont(font, c.Area, hint, 24);
        const QRect drawn = QFontMetrics(fitted).boundingRect(c.Area, Qt::AlignCenter | Qt::TextWordWrap, hint);
        EXPECT_TRUE(c.Area.contains(drawn)) << c.Note;
        if (c.Points > 0)
            EXPECT_EQ(fitted.pointSizeF(), c.Points) << c.Note;
        else
            EXPECT_LT(fitted.pointSizeF(), 24) << c.Note;
    }
}
