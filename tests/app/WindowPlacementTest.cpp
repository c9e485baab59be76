#include "ui/controls/dialogs/WindowRoom.h"
#include "foundation/settings/Basics.h"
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

// A dialog without a place of its own opens over the main window, whole inside the work area with its title
// bar and frame, wherever the main window stands; one the program placed on the main window's monitor stays
// where it was put. Seen failing: dialogs opened where the window manager put them, at the screen's top left.
TEST(WindowPlacement, ADialogOpensOverTheMainWindow)
{
    InstallWindowPlacement();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(work.left() + 40, work.top() + 60, work.width() / 2, work.height() / 2);
    main.show();
    SetMainForm(&main);
    struct TCase {
        const char* Name;
        QPoint MovedTo; // (-1, -1): no place given
        QPoint Centre;
    };
    const QPoint near(work.right() - 200, work.top() + 40);
    for (const TCase& c : {TCase{"no place", {-1, -1}, main.geometry().center()},
                           TCase{"placed on the monitor", near, near + QPoint(75, 40)}}) {
        SCOPED_TRACE(c.Name);
        QDialog dialog;
        dialog.resize(150, 80);
        if (c.MovedTo != QPoint(-1, -1))
            dialog.move(c.MovedTo);
        dialog.show();
        QApplication::processEvents();
        EXPECT_LE(std::abs(dialog.geometry().center().x() - c.Centre.x()), 4) << dialog.geometry().x();
        EXPECT_LE(std::abs(dialog.geometry().center().y() - c.Centre.y()), 4) << dialog.geometry().y();
        EXPECT_TRUE(work.marginsRemoved(UsualWindowFrame()).contains(dialog.geometry()));
        dialog.hide();
    }
    SetMainForm(nullptr);
}
