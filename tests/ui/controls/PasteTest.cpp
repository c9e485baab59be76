// Every control that takes typed text takes a paste by Ctrl+V, by Shift+Insert and by its edit menu's
// "Einfügen", within the limits it keeps for what it holds.
#include "edits/EditTestSupport.h"
#include "platform/vcl/EditMenu.h"
#include "text/formatted/FormTextTestSupport.h"
#include "text/formattededit/MyFormTextEdit.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/edits/DateTimeEdit.h"
#include "ui/controls/edits/MyEdit.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/controls/grid/GridEditors.h"
#include "ui/controls/grid/GridSpinners.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/frames/FormatLeiste.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A control on a shown window: where keys and the right click go, and what it holds.
struct TTarget {
    // The widget that gets focus and keys; for a composite control this is its inner edit.
    QWidget* Keys = nullptr;
    // Reads the content through a bare pointer to the control, so it may be called only while the
    // window passed to Make lives.
    std::function<QString()> Text;
};

struct TPasteCase {
    const char* Name;
    // Builds the control as a child of Window. It is called once for each way of pasting, so no
    // text is carried over from one way to the next.
    std::function<TTarget(QWidget* Window)> Make;
    QString Clip;
    // What Text must return afterwards, in the form the control shows it: "1.5" on the clipboard
    // becomes "1,5" in a float box.
    QString Expected;
};

enum class TWay { CtrlV, ShiftInsert, Menu };
const char* WayName(TWay Way)
{
    return Way == TWay::CtrlV ? "Ctrl+V" : Way == TWay::ShiftInsert ? "Shift+Insert" : "Einfügen";
}

// Opens the edit menu on W by a right click and chooses its paste entry (Qt's, or "Einfügen" where the
// control builds its own menu); false when the menu offered none that was enabled.
bool PasteByMenu(QWidget* W)
{
    bool chosen = false;
    bool ran = false;
    // Queued before the menu is asked for: a menu that runs its own event loop blocks the
    // sendEvent below, and then only a timer firing inside that loop can reach it.
    QTimer::singleShot(0, W, [&] {
        ran = true;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(top);
            if (!menu || !menu->isVisible())
                continue;
            for (QAction* a : menu->actions()) {
                // Either sign is enough, the action's name or its caption. text() returns a copy,
                // so taking out the mnemonic's "&" leaves the action alone, and startsWith lets a
                // shortcut follow the word.
                const bool paste = vcl_detail::EditMenuActionName(a) == QLatin1String("edit-paste") ||
                    a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Einfügen"));
                // Stops at the first match, as a second trigger would paste the text twice.
                if (paste && a->isEnabled() && !chosen) {
                    chosen = true;
                    a->trigger();
                }
            }
            // Closed whether or not it had a paste entry; this ends a blocking menu's loop and
            // lets sendEvent return.
            menu->close();
        }
    });
    // The menu key: a scroll area (the memo, the rich edit) takes a mouse's menu event on its viewport only.
    const QPoint at(4, 4);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, W->mapToGlobal(at));
    QCoreApplication::sendEvent(W, &menuKey);
    // Needed when the menu was merely popped up and sendEvent came back at once: the timer then
    // runs here. The limit of 20 passes keeps a failing test from hanging.
    for (int i = 0; i < 20 && !ran; ++i)
        QCoreApplication::processEvents();
    // Also false when W opened no menu at all, since the timer then finds none visible; the test
    // of the limits relies on this for a list without an edit.
    return chosen;
}

// Pastes whatever the clipboard holds, so the caller sets the clipboard and the focus first. A
// missing menu entry is recorded as a failure, but the run goes on to the next case.
void Paste(QWidget* W, TWay Way)
{
    switch (Way) {
    case TWay::CtrlV: SendKey(W, Qt::Key_V, Qt::ControlModifier); break;
    case TWay::ShiftInsert: SendKey(W, Qt::Key_Insert, Qt::ShiftModifier); break;
    case TWay::Menu: EXPECT_TRUE(PasteByMenu(W)) << "no enabled paste entry"; break;
    }
}

// T must be a widget with both SetText and text(). The box is emptied first, so that a paste which
// does nothing cannot pass for one that worked.
template <class T>
TTarget LineEditTarget(T* Edit)
{
    Edit->SetText(QString());
    return {Edit, [Edit] { return Edit->text(); }};
}

// Line ends as CR LF on the clipboard; the memo and the rich edit are expected to give them back
// as the single LF of AddressLines.
const QString Address = QStringLiteral("Erika Mustermann\r\nHeidestraße 17");
const QString AddressLines = QStringLiteral("Erika Mustermann\nHeidestraße 17");
const QString Street = QStringLiteral("Heidestraße 17");

// The table holds recipes, not widgets: nothing is built until a case's Make is called.
std::vector<TPasteCase> Cases()
{
    return {
        {"TCustomEditBase", [](QWidget* W) { return LineEditTarget(new TCustomEditBase(W)); }, Street, Street},
        {"TPromptEdit", [](QWidget* W) { return LineEditTarget(new TPromptEdit(W)); }, Street, Street},
        {"TErrorEdit", [](QWidget* W) { return LineEditTarget(new TErrorEdit(W)); }, Street, Street},
        {"TPromptMemo",
         [](QWidget* W) {
             auto* memo = new TPromptMemo(W);
             memo->SetPrompt(QStringLiteral("Geben Sie hier den statischen Text ein."));
             return TTarget{memo, [memo] { return memo->Text(); }};
         },
         Address, AddressLines},
        {"TMyComboBox csDropDown",
         [](QWidget* W) {
             auto* box = new TMyComboBox(W);
             box->Items()->Add(QStringLiteral("Arial"));
             // No entry is chosen, and the pasted name is not in the list either, so the case
             // shows that the box takes free text.
             box->SetItemIndex(-1);
             return TTarget{box, [box] { return box->Text(); }};
         },
         QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Sans")},
        {"TNumEdit",
         [](QWidget* W) {
             auto* e = new TNumEdit(W);
             // Leaves room for five digits. The dot in "12.345" stands before three digits and is
             // read as a thousands separator, giving 12345 and not 12 or 12,345.
             e->SetMaxValue(99999);
             return LineEditTarget(e);
         },
         QStringLiteral("12.345"), QStringLiteral("12345")},
        {"TFloatEdit", [](QWidget* W) { return LineEditTarget(new TFloatEdit(W)); }, QStringLiteral("1.5"),
         QStringLiteral("1,5")},
        {"TIntInput",
         [](QWidget* W) {
             auto* in = new TIntInput(W);
             // The input is only the frame around the edit; keys and text belong to the edit
             // inside it.
             return LineEditTarget(in->NumEdit());
         },
         QStringLiteral("42"), QStringLiteral("42")},
        {"TFloatInput",
         [](QWidget* W) {
             auto* in = new TFloatInput(W);
             return LineEditTarget(in->FloatEdit());
         },
         QStringLiteral("12.25"), QStringLiteral("12,25")},
        {"TMyExtMaskEdit",
         [](QWidget* W) {
             auto* e = new TMyExtMaskEdit(W);
             return LineEditTarget(e);
         },
         Street, Street},
        {"TCustomDateEdit",
         [](QWidget* W) {
             // Eight digits without separators: the control itself has to spread "24122026" over
             // day, month and year.
             auto* e = new TCustomDateEdit(W);
             e->setFocus();
             return TTarget{e, [e] { return e->EditText(); }};
         },
         QStringLiteral("24122026"), QStringLiteral("24.12.2026")},
        {"TCustomTimeEdit",
         [](QWidget* W) {
             auto* e = new TCustomTimeEdit(W);
             e->setFocus();
             return TTarget{e, [e] { return e->EditText(); }};
         },
         QStringLiteral("1230"), QStringLiteral("12:30")},
        {"TCustomDateTimeEdit",
         [](QWidget* W) {
             auto* e = new TCustomDateTimeEdit(W);
             e->setFocus();
             // The text goes on with a time, which the clip does not supply. The first ten
             // characters are exactly the date, "24.12.2026".
             return TTarget{e, [e] { return e->EditText().left(10); }};
         },
         QStringLiteral("24122026"), QStringLiteral("24.12.2026")},
        {"TWinControlBase<QDateTimeEdit> (the prompt's date box)",
         [](QWidget* W) {
             auto* e = new TWinControlBase<QDateTimeEdit>(W);
             e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
             // A start date other than the expected one, so a paste that is ignored leaves
             // 01.01.2000 and fails.
             e->setDate(QDate(2000, 1, 1));
             return TTarget{e, [e] { return e->text(); }};
         },
         QStringLiteral("24.12.2026"), QStringLiteral("24.12.2026")},
        {"TGridTextEdit", [](QWidget* W) { return LineEditTarget(new TGridTextEdit(W)); }, Street, Street},
        {"TGridEditButton", [](QWidget* W) { return LineEditTarget(new TGridEditButton(W)); }, Street, Street},
        {"TGridNumEdit",
         [](QWidget* W) {
             auto* e = new TGridNumEdit(W);
             e->SetMaxValue(9999);
             return LineEditTarget(e);
         },
         QStringLiteral("250"), QStringLiteral("250")},
        {"TGridFloatEdit", [](QWidget* W) { return LineEditTarget(new TGridFloatEdit(W)); }, QStringLiteral("1.5"),
         QStringLiteral("1,5")},
        {"TNumUpDown",
         [](QWidget* W) {
             auto* spin = new TNumUpDown(W);
             spin->ApplyMax(1000);
             // Keys go to the inner edit while Text asks the spinner, so the case also checks that
             // the spinner reports what was pasted into its edit.
             auto* edit = spin->findChild<TNumEdit*>();
             edit->SetText(QString());
             return TTarget{edit, [spin] { return spin->Text(); }};
         },
         QStringLiteral("250"), QStringLiteral("250")},
        {"TSchriftgradBox (the font size box)",
         [](QWidget* W) {
             auto* box = new TSchriftgradBox(W, 4, true);
             // Emptied here because the test's selectAll covers line edits and spin boxes but not
             // a combo box.
             box->setEditText(QString());
             return TTarget{box, [box] { return box->currentText(); }};
         },
         QStringLiteral("10.5"), QStringLiteral("10,5")},
        {"TMyRichEdit",
         [](QWidget* W) {
             auto* e = new TMyRichEdit(W);
             return TTarget{e, [e] { return e->toPlainText(); }};
         },
         Address, AddressLines},
        {"TMyFormTextEdit",
         [](QWidget* W) {
             // Static, so that the pointer given to SetFormText stays valid after this function
             // returns. The object is shared by the calls, which is why the next line empties it
             // each time.
             static TMyFormText source(QStringLiteral("Arial"), 10, false, false);
             source.SetText(QString(), btjustLeft);
             auto* e = new TMyFormTextEdit(W);
             e->SetBounds(0, 0, 300, 120);
             e->SetEditSize(800, 300);
             e->SetFormText(&source);
             // Paras joins the paragraphs with "|", so the expected text shows that the line break
             // in the clip made two paragraphs.
             return TTarget{e, [e] { return formtexttest::Paras(e->FormText()); }};
         },
         Address, QStringLiteral("Erika Mustermann|Heidestraße 17")},
    };
}

} // namespace

// Runs each case three times, each time in a fresh window. The order matters: build, show, focus,
// select, fill the clipboard, paste, then read.
TEST(Paste, EveryTextControlTakesCtrlVShiftInsertAndItsMenu)
{
    for (const TPasteCase& c : Cases())
        for (const TWay way : {TWay::CtrlV, TWay::ShiftInsert, TWay::Menu}) {
            SCOPED_TRACE(std::string(c.Name) + " by " + WayName(way));
            QWidget window;
            window.resize(320, 160);
            const TTarget t = c.Make(&window);
            // A lower bound of 200 x 24 that leaves larger controls alone: the form text edit
            // keeps its 300 x 120.
            t.Keys->resize(std::max(t.Keys->width(), 200), std::max(t.Keys->height(), 24));
            // Comes before setFocus, as a widget really gets the focus only in an active window.
            ShowActive(&window);
            t.Keys->setFocus(Qt::OtherFocusReason);
            // Lets the events of showing and focusing finish; a text set by them after the
            // selection would undo it.
            QCoreApplication::processEvents();
            // The paste replaces what the box shows (a value input shows its minimum once entered).
            if (auto* line = qobject_cast<QLineEdit*>(t.Keys))
                line->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(t.Keys))
                spin->selectAll();
            QGuiApplication::clipboard()->setText(c.Clip);
            Paste(t.Keys, way);
            QCoreApplication::processEvents();
            EXPECT_EQ(t.Text(), c.Expected);
        }
}

// Pasting must not get round a length limit, a read-only state or a fixed list. "Heidestraße 17"
// is cut to "Heide" at 5 characters and to "Heid" at 4, where the limit sits on the combo box's
// inner edit.
TEST(Paste, KeepsTheLimitsOfTheControl)
{
    QWidget window;
    auto* limited = new TCustomEditBase(&window);
    limited->SetMaxLength(5);
    auto* memo = new TPromptMemo(&window);
    memo->setReadOnly(true);
    auto* box = new TMyComboBox(&window);
    box->lineEdit()->setMaxLength(4);
    auto* list = new TMyComboBox(&window);
    // This style takes no free text, and the pasted street is not among the items, so the chosen
    // "eins" has to stay.
    list->SetStyle(csDropDownList);
    list->Items()->Add(QStringLiteral("eins"));
    list->SetItemIndex(0);
    ShowActive(&window);
    QGuiApplication::clipboard()->setText(Street);

    limited->setFocus();
    PasteText(limited, Street);
    EXPECT_EQ(limited->Text(), QStringLiteral("Heide"));
    memo->setFocus();
    PasteText(memo, Street);
    EXPECT_EQ(memo->Text(), QString());
    box->setFocus();
    PasteText(box, Street);
    EXPECT_EQ(box->Text(), QStringLiteral("Heid"));
    list->setFocus();
    PasteText(list, Street);
    EXPECT_EQ(list->Text(), QStringLiteral("eins"));
    // A list without an edit offers no edit menu.
    EXPECT_FALSE(PasteByMenu(list));
}

// A number box never reads a paste as another number: what it cannot take is refused with a word and
// leaves the box as it was.
TEST(Paste, NumberBoxesRefuseWhatIsNoNumberForThem)
{
    // With both separators present the last one is the decimal sign: "1.234,5" and "1,234.5" both
    // give 1234,5. A whole-number box takes "1.234" as 1234 but refuses "1.5" instead of making it
    // 1 or 15.
    struct Case {
        const char* Box;
        const char* Clip;
        // Empty in the accepted rows; the refused rows start with a value, to show that it
        // survives.
        const char* Before;
        const char* After;
        // A refusal means two things together: LastRefusal holds a text, and there was exactly one
        // beep.
        bool Refused;
    } cases[] = {
        {"float", "1.5", "", "1,5", false},
        {"float", "12.25", "", "12,25", false},
        {"float", "1.234,5", "", "1234,5", false},
        {"float", "1,234.5", "", "1234,5", false},
        {"float", " -0.75 ", "", "-0,75", false},
        {"float", "abc", "3,25", "3,25", true},
        {"float", "1.2.3,4", "3,25", "3,25", true},
        {"float", "1e5", "3,25", "3,25", true},
        {"int", "1.5", "7", "7", true},
        {"int", "1,5", "7", "7", true},
        {"int", "1.234", "", "1234", false},
        {"int", "123456", "7", "7", true}, // more digits than the box takes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Box) + " <- " + c.Clip);
        TEditForm<QWidget> probe;
        TNumInputEdit* edit = nullptr;
        if (QLatin1String(c.Box) == QLatin1String("float")) {
            auto* f = new TFloatEdit(&probe.Window);
            // The range has to reach below zero for the "-0.75" row.
            f->SetMinValue(-100000);
            f->SetMaxValue(100000);
            edit = f;
        } else {
            auto* n = new TNumEdit(&probe.Window);
            // Four digits at most, so 1234 fits and 123456 does not.
            n->SetMaxValue(9999);
            edit = n;
        }
        edit->show();
        edit->SetText(QString::fromUtf8(c.Before));
        edit->setFocus();
        // With everything selected an accepted paste replaces the old value, and a refused one
        // must not delete the selection on its way out.
        edit->selectAll();
        // Reset last, so that beeps from setting the text or the focus are not counted as the
        // paste's.
        ResetBeepLog();
        PasteText(edit, QString::fromUtf8(c.Clip));
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.After));
        EXPECT_EQ(!edit->LastRefusal().isEmpty(), c.Refused) << edit->LastRefusal().toStdString();
        EXPECT_EQ(BeepLog().Count, c.Refused ? 1 : 0);
    }
}

TEST(Paste, TheFontSizeBoxTypesTheDecimalCommaAndRefusesNoNumber)
{
    QWidget window;
    auto* box = new TSchriftgradBox(&window, 4, true);
    ShowActive(&window);
    box->setFocus();
    box->setEditText(QString());
    SendKey(box, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    // The period of the number pad is what has to arrive as a decimal comma, so "1", "." and "5"
    // read "1,5".
    SendKey(box, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    SendKey(box, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    EXPECT_EQ(box->currentText(), QStringLiteral("1,5"));
    // The refused word would replace the whole size if it were let through, so an unchanged "1,5"
    // proves the refusal.
    box->lineEdit()->selectAll();
    ResetBeepLog();
    PasteText(box, QStringLiteral("groß"));
    EXPECT_EQ(box->currentText(), QStringLiteral("1,5"));
    EXPECT_EQ(BeepLog().Count, 1);
}
