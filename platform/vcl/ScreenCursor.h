// The platform's screen cursor: a cursor shown over every window of the program for as long as a
// TScreenCursor lives (the hourglass while the program works, the arrow over a dialog opened during
// such work). Nested ones stack; on every way out of the scope, a thrown error included, the cursor is
// the one shown before.
#pragma once

#include <QApplication>
#include <QCursor>

class TScreenCursor {
public:
    explicit TScreenCursor(Qt::CursorShape Shape = Qt::WaitCursor) { QApplication::setOverrideCursor(Shape); }
    ~TScreenCursor() { QApplication::restoreOverrideCursor(); }
    TScreenCursor(const TScreenCursor&) = delete;
    TScreenCursor& operator=(const TScreenCursor&) = delete;
};
