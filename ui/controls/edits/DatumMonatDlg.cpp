/*
 * Shows a month calendar as a small frameless dialog over a control and hands back the day
 * clicked. Both Execute forms build the dialog with CreateOver, run it modally and take the day
 * over only on mrOk.
 */
#include "ui/controls/edits/DatumMonatDlg.h"

#include "platform/vcl/VclTypes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>
#include <QPropertyAnimation>
#include <QVBoxLayout>

TDlgDatumMonat::TDlgDatumMonat(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1); // the one-pixel border
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // German month and day names and weeks from Monday, whatever the session's language.
    MonthCalendar1->setLocale(QLocale(QLocale::German, QLocale::Germany));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    layout->addWidget(MonthCalendar1);
    layout->setSizeConstraint(QLayout::SetFixedSize); // sized by the calendar
    // A click on a day, the selected one too, closes with OK.
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, [this](QDate) { done(mrOk); });
    MonthCalendar1->setFocus(Qt::OtherFocusReason);
}

// Control may be null: the dialog then has no parent and is not placed. Otherwise its top left
// corner lies on that of Control. The caller owns the dialog through the returned pointer.
std::unique_ptr<TDlgDatumMonat> TDlgDatumMonat::CreateOver(QWidget* Control, TDateTime Date)
{
    auto dialog = std::make_unique<TDlgDatumMonat>(Control ? Control->window() : nullptr);
    if (Control)
        dialog->move(Control->mapToGlobal(QPoint(0, 0)));
    dialog->MonthCalendar1->setSelectedDate(DateTimeToQDateTime(Date).date());
    return dialog;
}

// The time is midnight, so the Execute that takes a Date drops the time it carried, whereas the
// picker form sets only the date part.
TDateTime TDlgDatumMonat::SelectedDate() const
{
    return QDateTimeToDateTime(QDateTime(MonthCalendar1->selectedDate(), QTime(0, 0)));
}

bool TDlgDatumMonat::Execute(TDateTimePicker* DatePicker)
{
    auto dialog = CreateOver(DatePicker, QDateTimeToDateTime(DatePicker->dateTime()));
    const bool ok = dialog->exec() == mrOk;
    if (ok)
        DatePicker->setDate(dialog->MonthCalendar1->selectedDate());
    // Emitted by hand because setDate signals only an actual change; Cancel or the same day would
    // otherwise stay silent.
    emit DatePicker->dateTimeChanged(DatePicker->dateTime());
    return ok;
}

bool TDlgDatumMonat::Execute(QWidget* Control, TDateTime& Date)
{
    auto dialog = CreateOver(Control, Date);
    if (dialog->exec() != mrOk)
        return false;
    Date = dialog->SelectedDate();
    return true;
}

void TDlgDatumMonat::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Rolls out downwards where the desktop animates its tooltips.
    if (!QApplication::isEffectEnabled(Qt::UI_AnimateTooltip))
        return;
    // The animation is a child of the dialog, so destroying the dialog within the 200 ms deletes
    // it too; otherwise it deletes itself when it stops.
    auto* roll = new QPropertyAnimation(this, "size", this);
    roll->setDuration(200);
    roll->setStartValue(QSize(width(), 1));
    roll->setEndValue(size());
    roll->start(QAbstractAnimation::DeleteWhenStopped);
}
