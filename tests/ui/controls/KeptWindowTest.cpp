#include "ui/controls/KeptWindow.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A dialog kept for the run belongs to the main window it was made for; when that window goes (a new main
// window, as after a restart in the tests), the next use makes a new dialog rather than using the deleted one.
TEST(KeptWindow, MadeOnceAndAnewWhenItsOwnerWent)
{
    auto owner = std::make_unique<QWidget>();
    int made = 0;
    const auto make = [&] {
        ++made;
        return new QWidget(owner.get());
    };
    QPointer<QWidget> slot;
    QWidget* first = KeptWindow(slot, make);
    EXPECT_EQ(KeptWindow(slot, make), first);
    EXPECT_EQ(made, 1);

    owner = std::make_unique<QWidget>();
    QWidget* second = KeptWindow(slot, make);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(second->parentWidget(), owner.get());
}
