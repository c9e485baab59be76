// Every command a person reaches in the main window's menus, tool bars and pop-ups shows a picture.
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"

#include "document/sheets/EtikettenPool.h"
#include "ui/controls/buttons/CommandImages.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>

#include <set>

namespace {

// Whether the picture has enough ink at tool-bar size to be seen (an empty or broken picture has none).
int32_t InkedPixels(const QIcon& Icon)
{
    const QImage image = Icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
    int32_t inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 64;
    return inked;
}

class CommandPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        Form = std::make_unique<TFrmMain>();
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Form.reset();
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    // The commands of a menu and its sub-menus; separators and the entries that open a sub-menu are
    // no commands.
    void Walk(QMenu* Menu, std::set<QAction*>& Commands)
    {
        for (QAction* a : Menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu() && a->menu()->menuAction() == a) {
                Walk(a->menu(), Commands);
                continue;
            }
            Commands.insert(a);
        }
    }
    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Form;
};

} // namespace

TEST_F(CommandPictures, EveryCommandOfMenusToolBarsAndPopupsShowsAThemePicture)
{
    std::set<QAction*> commands;
    for (QAction* top : Form->menuBar()->actions())
        if (top->menu())
            Walk(top->menu(), commands);
    Walk(Form->Actions()->PMFeld(), commands);
    Walk(Form->Actions()->PMBlatt(), commands);
    int32_t toolButtons = 0;
    for (QToolBar* bar : Form->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a)) {
                commands.insert(a);
                ++toolButtons;
            }
    ASSERT_GT(toolButtons, 60) << "the layout, object, alignment, position and mail-merge tool bars";
    ASSERT_GT(commands.size(), 120u) << "the main menu, its sub-menus and both pop-ups";

    QStringList missing;
    for (QAction* a : commands) {
        const QString name = a->objectName().isEmpty() ? a->text() : a->objectName();
        if (!IsThemePicture(a->icon()))
            missing << name + QStringLiteral(" (no picture)");
        else if (InkedPixels(a->icon()) < 12)
            missing << name + QStringLiteral(" (") + a->icon().name() + QStringLiteral(" is empty)");
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    // Our own pictures come from the program's resources, the standard ones from the system's theme.
    EXPECT_EQ(Form->Actions()->Item(QStringLiteral("AcFelderStrichcode"))->icon().name(), "tagora-field-barcode");
    EXPECT_EQ(Form->Actions()->Item(QStringLiteral("AcEditUndo"))->icon().name(), "edit-undo");
}
