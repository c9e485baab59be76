/*
 * Drives the month calendar dialog with synthetic mouse and key events and checks how it closes
 * and what the picker it lies over gets to see. Where input is needed, the dialog from CreateOver
 * is shown without blocking, so a test can send events and then read result(): 1 after a click on
 * a day, 2 after Escape. Execute blocks instead, so its test has to queue the key press
 * beforehand.
 */
#include "ui/controls/edits/DatumMonatDlg.h"

#include "../MouseSupport.h"
#include "EditTestSupport.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Clicks the day of the shown month in the calendar's table, as the user does.
void ClickDay(QCalendarWidget* Calendar, int Day)
{
    // QCalendarWidget offers no accessor for its table, so the view is looked up among its
    // children. A failed ASSERT or FAIL ends only this helper; the calling test goes on.
    auto* view = Calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // Row 0 holds the names of the weekdays. The first cell with the number wins, and the page can
    // begin with the last days of the previous month, so pass a day from the middle of the month.
    for (int r = 1; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (model->data(index).toInt() == Day) {
                const QPoint p = view->visualRect(index).center();
                // visualRect is in viewport coordinates, and an item view takes its mouse events
                // there, so both events go to the viewport.
                MousePress(view->viewport(), p);
                MouseRelease(view->viewport(), p);
                return;
            }
        }
    FAIL() << "day not shown";
}

} // namespace

// The second round clicks 10, the date the dialog was opened with, so closing must not depend on
// the selection changing.
TEST(DatumMonatDlg, ClickingADayClosesWithOkEvenTheSelectedOne)
{
    QWidget form;
    // Form and picker both sit away from the origin, so a dialog position taken from local instead
    // of global coordinates shows up.
    form.setGeometry(200, 200, 300, 100);
    auto* picker = new QDateTimeEdit(QDate(2026, 3, 10), &form);
    picker->move(20, 30);
    ShowActive(&form);
    for (const int day : {15, 10}) {
        auto dialog = TDlgDatumMonat::CreateOver(picker, EncodeDate(2026, 3, 10));
        EXPECT_EQ(dialog->pos(), picker->mapToGlobal(QPoint(0, 0))); // covers the picker
        dialog->show();
        ClickDay(dialog->MonthCalendar(), day);
        EXPECT_EQ(dialog->result(), 1) << day;
        EXPECT_EQ(dialog->SelectedDate(), EncodeDate(2026, 3, day));
    }
    auto dialog = TDlgDatumMonat::CreateOver(picker, EncodeDate(2026, 3, 10));
    dialog->show();
    SendKey(dialog->MonthCalendar(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), 2);
}

// Qt emits dateTimeChanged by itself only when the value changes. Here the date stays at 10 March,
// so the one signal expected has to be brought about by Execute.
TEST(DatumMonatDlg, EscapeLeavesThePickerButStillFiresItsChange)
{
    QWidget form;
    auto* picker = new QDateTimeEdit(QDate(2026, 3, 10), &form);
    ShowActive(&form);
    int changes = 0;
    QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, [&] { ++changes; });
    // Queued before Execute, which blocks: the timer fires once the dialog's event loop runs. A
    // sent event is not routed by focus, so the key is addressed to the focused widget directly.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            SendKey(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(TDlgDatumMonat::Execute(picker));
    EXPECT_EQ(picker->date(), QDate(2026, 3, 10));
    EXPECT_EQ(changes, 1);
}

TEST(DatumMonatDlg, TheCalendarIsGermanUnderAnEnglishSession)
{
    // A default-constructed QLocale copies the current default. It is put back right after the
    // dialog is built, so the calendar is read under the old default and later tests are not
    // affected.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto dialog = TDlgDatumMonat::CreateOver(nullptr, EncodeDate(2026, 12, 14));
    QLocale::setDefault(before);
    QCalendarWidget* calendar = dialog->MonthCalendar();
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    auto* view = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    // The header row names the days, from Monday.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString montag = view->model()->data(view->model()->index(0, 0)).toString();
    // The short name may differ between the two forms, for example by a full stop, so either one
    // is accepted. Day 1 is Monday in QLocale.
    EXPECT_TRUE(montag == german.dayName(1, QLocale::ShortFormat) || montag == german.standaloneDayName(1, QLocale::ShortFormat))
        << montag.toStdString();
    QStringList buttons;
    for (QToolButton* b : calendar->findChildren<QToolButton*>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Dezember"))) << buttons.join(u',').toStdString();
}
