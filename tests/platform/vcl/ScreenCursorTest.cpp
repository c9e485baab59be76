#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ScreenCursor.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

Qt::CursorShape Shown() { return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor; }

// Whatever way the work leaves its scope, the cursor is the one shown before: nested cursors, and an
// error thrown through both of them.
TEST(ScreenCursor, EveryWayOutGivesBackTheCursorShownBefore)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const TScreenCursor busy;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            const TScreenCursor arrow(Qt::ArrowCursor);
            EXPECT_EQ(Shown(), Qt::ArrowCursor);
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_THROW(
        {
            const TScreenCursor busy;
            const TScreenCursor arrow(Qt::ArrowCursor);
            throw Exception(QStringLiteral("Die Datei kann nicht gelesen werden."));
        },
        Exception);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
