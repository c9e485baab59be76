/*
 * Checks the pool of hint texts and the hint window that shows them. A hint request stores control
 * and text and starts a timer; its first expiry shows the window and its second hides it. The
 * tests call the timer handler and the cursor watch directly and replace the cursor position, so
 * they depend neither on waiting nor on the real mouse. The last test sends a tooltip event to a
 * button to see the pool applied to ordinary control hints.
 */
#include "ui/controls/dialogs/MyHintWindow.h"
#include "ui/controls/dialogs/Texte.h"

#include "../edits/EditTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

// Text starting with # is looked up, and an unknown identifier gives a fixed marker. In either
// kind of text each ~ becomes a carriage return, even at the end: "Erste~Zweite~" gives two.
TEST(TextPool, HintTextsAreLookedUpAndBrokenAtTilde)
{
    struct Case {
        const char* Name;
        QString In, Out;
    };
    const Case cases[] = {
        {"identifier with ~", QStringLiteral("#Zurück"),
         QStringLiteral("Aktuelles Fenster verlassen\rZurück zum vorherigen Fenster")},
        {"plain identifier", QStringLiteral("#Hilfe"), QStringLiteral("Zeigt Hilfe an")},
        {"unknown identifier", QStringLiteral("#Gibtsnicht"), QStringLiteral("<\?\?\?>")},
        {"text without #", QStringLiteral("Erste~Zweite~"), QStringLiteral("Erste\rZweite\r")},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        // ShowHint replaces the text in place, so it works on a copy.
        QString hint = c.In;
        GlobalTextPool()->ShowHint(hint);
        EXPECT_EQ(hint, c.Out) << c.Name;
    }
    // The number of texts is fixed here: adding one to the pool means changing this line.
    EXPECT_EQ(GlobalTextPool()->Count(), 15);
    EXPECT_EQ(GlobalTextPool()->GetText(QStringLiteral("#Ende")), QStringLiteral("Programm beenden!"));
}

namespace {

// Both buttons are children of Form, which deletes them.
struct HintFixture : ::testing::Test {
    QWidget Form;
    QPushButton* A = new QPushButton(QStringLiteral("A"), &Form);
    QPushButton* B = new QPushButton(QStringLiteral("B"), &Form);
    TMyHintWindow Hint;
    QPoint Inside;

    void SetUp() override
    {
        Form.setGeometry(100, 100, 300, 200);
        B->move(0, 50);
        ShowActive(&Form);
        Inside = Form.mapToGlobal(QPoint(150, 150));
        Hint.CursorPos = [this] { return Inside; };
    }
};

} // namespace

TEST_F(HintFixture, RequestWaitsShowsAndIgnoresTheSameControl)
{
    Hint.SetHintPause(400);
    Hint.ShowHint(A, QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"), 0xA6A6FF);
    EXPECT_EQ(Hint.HintControl(), A);
    EXPECT_TRUE(Hint.TimerRunning());
    EXPECT_EQ(Hint.TimerMode(), tmShow);
    EXPECT_EQ(Hint.TimerInterval(), 400);
    // A second request for the same control is ignored, even with another text, so the pause is
    // not started again.
    Hint.ShowHint(A, QStringLiteral("anders"));
    EXPECT_EQ(Hint.HintText(), QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"));

    // Stands for the end of the 400 ms pause.
    Hint.HintTimerFired();
    EXPECT_TRUE(Hint.isVisible());
    EXPECT_EQ(Hint.text(), QStringLiteral("Option ist nur bei\neinzeiligem Text verfügbar!"));
    // The colour passed above is 0xA6A6FF with red in the lowest byte: red FF, green A6, blue A6.
    EXPECT_EQ(Hint.palette().color(QPalette::Window), QColor(0xFF, 0xA6, 0xA6)); // light red
    EXPECT_EQ(Hint.pos(), Inside + QPoint(0, 20));
    EXPECT_EQ(Hint.TimerMode(), tmHide);
    EXPECT_EQ(Hint.TimerInterval(), Hint.HintHidePause());

    Hint.HintTimerFired(); // the hide pause ran out
    EXPECT_FALSE(Hint.isVisible());
    EXPECT_EQ(Hint.HintControl(), A); // moving within A shows nothing new
}

TEST_F(HintFixture, ShortPauseZeroShowsTheNextHintAtOnce)
{
    // The short pause applies while another hint is active. At 0 the second hint appears within
    // the call, with no timer expiry between.
    Hint.SetHintShortPause(0);
    Hint.ShowHint(A, QStringLiteral("eins"));
    Hint.HintTimerFired();
    ASSERT_TRUE(Hint.HintActive());
    Hint.ShowHint(B, QStringLiteral("zwei"));
    EXPECT_TRUE(Hint.isVisible());
    EXPECT_EQ(Hint.text(), QStringLiteral("zwei"));
    EXPECT_EQ(Hint.HintControl(), B);
}

TEST_F(HintFixture, KeyClickOrLeavingTheProgramCancels)
{
    Hint.ShowHint(A, QStringLiteral("eins"));
    Hint.HintTimerFired();
    ASSERT_TRUE(Hint.isVisible());
    SendKey(A, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_FALSE(Hint.isVisible());
    // Cancelling also forgets the control, unlike the hide pause running out, so its hint can be
    // requested again.
    EXPECT_EQ(Hint.HintControl(), nullptr);

    Hint.ShowHint(B, QStringLiteral("zwei"));
    Hint.WatchCursor(Inside);
    EXPECT_EQ(Hint.HintControl(), B); // still over the form
    // B's hint was still waiting to be shown; leaving the form must stop its timer as well.
    Hint.WatchCursor(QPoint(5000, 5000));
    EXPECT_EQ(Hint.HintControl(), nullptr);
    EXPECT_FALSE(Hint.TimerRunning());

    // The watch runs on the user-interface thread, every 100 ms.
    EXPECT_EQ(Hint.WatchTimer().thread(), QApplication::instance()->thread());
    EXPECT_EQ(Hint.WatchTimer().interval(), 100);
    EXPECT_TRUE(Hint.WatchTimer().isActive());
}

TEST(TextPool, ControlHintsPassThroughThePool)
{
    InitHintTexts();
    QWidget form;
    auto* button = new QPushButton(QStringLiteral("?"), &form);
    button->setToolTip(QStringLiteral("#Zurück"));
    ShowActive(&form);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Aktuelles Fenster verlassen\nZurück zum vorherigen Fenster"));
    // The tooltip belongs to the whole application and would otherwise stay visible for later
    // tests.
    QToolTip::hideText();
}
