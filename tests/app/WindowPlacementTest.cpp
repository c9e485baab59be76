#include "ui/controls/dialogs/WindowRoom.h"
#include "ui/controls/panels/ColumnScrollArea.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>

// A dialog whose contents scroll opens as tall as they are where its screen has room, and no taller than
// the room its screen has (where it lies on the screen is for the window manager: the real-session suite
// checks it).
TEST(WindowPlacement, AScrollingDialogUsesTheRoomBeforeItScrolls)
{
    InstallWindowPlacement();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct TCase {
        const char* Name;
        int Contents;
    };
    for (const TCase& c : {TCase{"contents that fit", work.height() / 2}, TCase{"contents taller than the screen",
                                                                            work.height() * 2}}) {
        SCOPED_TRACE(c.Name);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* contents = new QWidget;
        contents->setMinimumSize(200, c.Contents);
        layout->addWidget(new TColumnScrollArea(contents, &dialog), 1);
        dialog.resize(300, 150);
        dialog.show();
        QApplication::processEvents();
        const QSize room = WindowRoom(&dialog);
        EXPECT_GE(dialog.height(), std::min(c.Contents, room.height())) << dialog.height();
        EXPECT_LE(dialog.height(), room.height());
        dialog.hide();
    }
}
