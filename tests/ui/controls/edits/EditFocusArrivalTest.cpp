// Masked, date and filtered edits take the first typed character at their first position however the
// focus arrives: given by the program, by the dialog as its first control, by Tab, Shift+Tab or a click.
// No Home key is pressed after the focus arrives.
#include "EditTestSupport.h"
#include "ui/controls/edits/DateEdit.h"
#include "ui/controls/edits/MyExtMaskEdit.h"

#include <QDialog>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum class TArrival { SetFocus, ActiveControl, FirstControl, Tab, ShiftTab, Click };

const char* NameOf(TArrival A)
{
    switch (A) {
    case TArrival::SetFocus: return "SetFocus";
    case TArrival::ActiveControl: return "ActiveControl";
    case TArrival::FirstControl: return "FirstControl";
    case TArrival::Tab: return "Tab";
    case TArrival::ShiftTab: return "ShiftTab";
    case TArrival::Click: return "Click";
    }
    return "";
}

// A dialog with a button before the edit and one after it. Unless the edit is to be the first control,
// the edit has had the focus once and lost it, as in a dialog the user has been working in.
template <class TEdit>
struct TDialogWithEdit {
    QDialog Dialog;
    QPushButton* Before = new QPushButton(QStringLiteral("Vorher"), &Dialog);
    TEdit* Edit = new TEdit(&Dialog);
    QPushButton* After = new QPushButton(QStringLiteral("Nachher"), &Dialog);
    QStringList Errors;

    TDialogWithEdit(TArrival Arrival, const std::function<void(TEdit*)>& Setup)
    {
        SetControlExceptionHandler([this](const QString& M) { Errors << M; });
        Edit->move(0, 30);
        After->move(0, 60);
        Setup(Edit);
        if (Arrival == TArrival::FirstControl) {
            delete Before; // the edit is first in the tab order now
            Before = nullptr;
            ShowActive(&Dialog);
            return;
        }
        ShowActive(&Dialog);
        Edit->setFocus(Qt::TabFocusReason);
        After->setFocus(Qt::TabFocusReason);
        switch (Arrival) {
        case TArrival::SetFocus: Edit->SetFocus(); break;
        case TArrival::ActiveControl: Edit->setFocus(); break;
        case TArrival::Tab:
            Before->setFocus(Qt::TabFocusReason);
            SendKey(Before, Qt::Key_Tab);
            break;
        case TArrival::ShiftTab: SendKey(After, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case TArrival::Click: {
            // A press gives the focus first, as the application does for a real click.
            Edit->setFocus(Qt::MouseFocusReason);
            const QPoint p(1, Edit->height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, p, Edit->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(Edit, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, p, Edit->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(Edit, &release);
            break;
        }
        case TArrival::FirstControl: break;
        }
    }
    ~TDialogWithEdit() { SetControlExceptionHandler(nullptr); }
};

const TArrival Arrivals[] = {TArrival::SetFocus, TArrival::ActiveControl, TArrival::FirstControl,
                             TArrival::Tab,      TArrival::ShiftTab,      TArrival::Click};

} // namespace

TEST(EditFocusArrival, ProgramFocusPutsFirstTypedCharacterInSecondPosition)
{
    const QChar shelf(DefaultMaskBlank);
    for (const TArrival arrival : Arrivals) {
        SCOPED_TRACE(NameOf(arrival));
        {
            TDialogWithEdit<TMyExtMaskEdit> d(arrival, [](TMyExtMaskEdit* e) {
                e->SetMaskType(mtMaske);
                e->SetEditMask(QStringLiteral("AA-000;0;_"));
            });
            ASSERT_TRUE(d.Edit->hasFocus());
            TypeText(d.Edit, QStringLiteral("ab123"));
            EXPECT_EQ(d.Edit->EditText(), QStringLiteral("AB-123"));
        }
        {
            TDialogWithEdit<TMyExtMaskEdit> d(arrival, [](TMyExtMaskEdit* e) {
                e->SetMaskType(mtZiffern);
                e->SetMinLength(5);
                e->SetMaxLength(5);
                e->SetText(QString());
            });
            TypeText(d.Edit, QStringLiteral("9"));
            EXPECT_EQ(d.Edit->EditText(), QStringLiteral("9") + QString(4, shelf));
            TypeText(d.Edit, QStringLiteral("87"));
            EXPECT_EQ(d.Edit->Text(), QStringLiteral("987"));
        }
        {
            TDialogWithEdit<TCustomDateEdit> d(arrival, [](TCustomDateEdit*) {});
            TypeText(d.Edit, QStringLiteral("24122026"));
            EXPECT_EQ(d.Edit->EditText(), QStringLiteral("24.12.2026"));
            EXPECT_TRUE(d.Errors.isEmpty());
        }
    }
}

TEST(EditFocusArrival, EditWithoutAutoSelectGoesOnWhereTheCaretWas)
{
    // Without AutoSelect nothing is selected on entry; the caret must still sit on an input position
    // where the user left it, not one further.
    for (const TArrival arrival : {TArrival::SetFocus, TArrival::ActiveControl, TArrival::Tab, TArrival::ShiftTab}) {
        SCOPED_TRACE(NameOf(arrival));
        TDialogWithEdit<TMyExtMaskEdit> d(arrival, [](TMyExtMaskEdit* e) {
            e->SetAutoSelect(false);
            e->SetMaskType(mtMaske);
            e->SetEditMask(QStringLiteral("AA-000;0;_"));
        });
        TypeText(d.Edit, QStringLiteral("ab123"));
        EXPECT_EQ(d.Edit->EditText(), QStringLiteral("AB-123"));
    }
}
