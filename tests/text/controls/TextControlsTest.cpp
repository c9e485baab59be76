/*
 * Drives two text widgets through their setters and reads the result back: a label that fills a
 * printf-like pattern from a list of values, and a box that wraps its text and scrolls it
 * vertically. Both tests change one widget step by step, so later checks build on the state left
 * by earlier ones. The box must be shown and the event loop run before its scroll bars and label
 * height mean anything.
 */
#include "text/controls/FormatLabel.h"
#include "text/controls/TextBox.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(FormatLabel, FillsItsPatternAndShowsAMismatchInsteadOfThrowing)
{
    TFormatLabel label;
    label.SetFormat(QStringLiteral("Version %d & mehr"));
    EXPECT_EQ(label.Caption(), QStringLiteral("Version %d & mehr"));
    label.Values({7});
    EXPECT_EQ(label.Caption(), QStringLiteral("Version 7 & mehr"));
    // The same pattern again leaves the filled text alone.
    label.SetFormat(QStringLiteral("Version %d & mehr"));
    EXPECT_EQ(label.Caption(), QStringLiteral("Version 7 & mehr"));

    struct Fall {
        const char* Name;
        QVariantList Args;
    };
    // Both rows run on the same label, which shows "Version 7 & mehr" before the first. After a
    // mismatch neither the bare pattern nor that older text may remain.
    for (const Fall& f : {Fall{"string for %d", {QStringLiteral("sieben")}}, Fall{"no value", {}}}) {
        EXPECT_NO_THROW(label.Values(f.Args)) << f.Name;
        EXPECT_FALSE(label.Caption().isEmpty()) << f.Name;
        EXPECT_NE(label.Caption(), QStringLiteral("Version %d & mehr")) << f.Name;
        EXPECT_FALSE(label.Caption().startsWith(QStringLiteral("Version 7"))) << f.Name;
    }
    label.SetFormat(QStringLiteral("\"%s\" fehlt"));
    label.Values({QStringLiteral("Kreide")});
    EXPECT_EQ(label.Caption(), QStringLiteral("\"Kreide\" fehlt"));
}

TEST(TextBox, LongTextScrollsDownwardsOnlyAndAnEmptyTextAnswersTheCaption)
{
    TTextBox box;
    box.SetCaption(QStringLiteral("leer"));
    EXPECT_EQ(box.Text(), QStringLiteral("leer"));
    // Measured from the label's own font, so the box holds about four lines whatever the font, and
    // ten lines must overflow it.
    const int32_t zeile = QFontMetrics(box.TextLabel()->font()).lineSpacing();
    box.resize(185, 4 * zeile + 4);
    box.show();
    QApplication::processEvents();
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());

    QStringList zehn;
    for (int32_t i = 1; i <= 10; ++i)
        zehn << QStringLiteral("Zeile %1").arg(i);
    box.SetText(zehn.join(u'\n'));
    QApplication::processEvents();
    EXPECT_EQ(box.Text(), zehn.join(u'\n'));
    EXPECT_TRUE(box.verticalScrollBar()->isVisible());
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    EXPECT_GE(box.TextLabel()->height(), 10 * zeile);
    // The label keeps clear of the scroll bar: it wraps inside what is visible.
    EXPECT_LE(box.TextLabel()->geometry().right(), box.viewport()->width());

    // A long line wraps rather than scrolling sideways.
    box.SetText(QString(60, u'x').replace(QStringLiteral("xxxxx"), QStringLiteral("xxxx ")));
    QApplication::processEvents();
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    // The 60 letters became twelve groups of four plus a blank, which gives the label places to
    // break.
    EXPECT_GT(box.TextLabel()->height(), 2 * zeile);
}
