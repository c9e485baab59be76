// The month calendar pop-up: a small borderless window with one month calendar, opened over a date
// picker (or any control); a click on a day closes it with OK and the day goes back, Escape closes
// it with Cancel. Nothing else closes it.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QDialog>

#include <memory>

class QCalendarWidget;
class QDateTimeEdit;

// The platform's date picker.
using TDateTimePicker = QDateTimeEdit;

class TDlgDatumMonat : public QDialog {
public:
    explicit TDlgDatumMonat(QWidget* AOwner = nullptr);

    // Over the picker, starting from its date; OK writes the day back. The picker's change event
    // fires in either case. True for OK.
    static bool Execute(TDateTimePicker* DatePicker);
    // Over Control, starting from Date; OK writes the day into Date. No change event.
    static bool Execute(QWidget* Control, TDateTime& Date);

    // The window placed over Control with Date, ready to run; the two halves of Execute.
    static std::unique_ptr<TDlgDatumMonat> CreateOver(QWidget* Control, TDateTime Date);
    TDateTime SelectedDate() const;
    QCalendarWidget* MonthCalendar() const { return MonthCalendar1; }

    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QCalendarWidget* MonthCalendar1;
};
