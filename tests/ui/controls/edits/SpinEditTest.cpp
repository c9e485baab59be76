/*
 * Exercises the spin buttons and the up-down controls that step the number in an associated edit,
 * both by direct calls and by synthetic mouse and key events. A press steps once, then a repeat
 * timer shared by the buttons steps further; the tests call its Tick themselves, so no real time
 * passes. Values typed into the edit reach the up-down control when the edit is left, after the
 * edit's own range check. The simulated Shift and Ctrl state lasts until it is set again, so tests
 * that use it clear it afterwards.
 */
#include "EditTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "ui/controls/edits/MyUpDown.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/UpDownFloat.h"
#include "ui/controls/edits/UpDownInt.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {
// Held lists the buttons still down after the event, so a release passes none. The event is
// delivered at once, and its effects can be checked on the next line.
void Mouse(QWidget* W, QEvent::Type T, QPoint P, Qt::MouseButtons Held)
{
    QMouseEvent E(T, P, W->mapToGlobal(P), Qt::LeftButton, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &E);
}
} // namespace

TEST(SpinBtn, AutoRepeatIntervalsAndPointerLeaving)
{
    QWidget Form;
    auto* B = new TSpinBtn(&Form, sbkVertUp);
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    Mouse(B, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    EXPECT_EQ(Clicks, 1);
    TTimer* T = TSpinBtn::RepeatTimer();
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Interval(), SpinRepeatFirstDelay);
    EXPECT_TRUE(T->Enabled());
    // The first tick clicks and also switches the timer from the longer first delay to the regular
    // interval.
    T->Tick();
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(T->Interval(), SpinRepeatInterval);
    Mouse(B, QEvent::MouseMove, QPoint(50, 3), Qt::LeftButton); // off the button: ticks do nothing
    T->Tick();
    EXPECT_EQ(Clicks, 2);
    Mouse(B, QEvent::MouseMove, QPoint(3, 3), Qt::LeftButton);
    T->Tick();
    EXPECT_EQ(Clicks, 3);
    // The last column inside is width - 1. Releasing outside stops the repeat and adds no click,
    // as the count of 4 after the next press confirms.
    Mouse(B, QEvent::MouseButtonRelease, QPoint(B->width(), 3), Qt::NoButton); // right edge is outside
    EXPECT_EQ(B->BtnState(), sbsNormal);
    EXPECT_FALSE(T->Enabled());
    // Qt sends the second press of a quick pair as a double-click event, so it has to count as a
    // press.
    Mouse(B, QEvent::MouseButtonDblClick, QPoint(3, 3), Qt::LeftButton);
    EXPECT_EQ(Clicks, 4);
}

TEST(MyUpDown, ThousandsAndWrapAndDoubleAssociate)
{
    QWidget Form;
    auto* E = new QLineEdit(&Form);
    E->setObjectName(QStringLiteral("Ed"));
    auto* U = new TMyUpDown(&Form);
    U->setObjectName(QStringLiteral("UD1"));
    U->SetAssociate(E);
    U->SetMax(100000);
    U->SetPosition(12345);
    EXPECT_EQ(E->text(), QStringLiteral("12.345"));
    // The position is read back from the edit's text, with the thousands dot understood.
    E->setText(QStringLiteral("2.000"));
    EXPECT_EQ(U->Position(), 2000);
    U->SetMax(100);
    U->SetPosition(100);
    // Without wrap a step past the maximum stays at 100; with wrap the same step goes round to 0.
    U->ClickUp();
    EXPECT_EQ(U->Position(), 100);
    U->SetWrap(true);
    U->ClickUp();
    EXPECT_EQ(U->Position(), 0);
    auto* U2 = new TMyUpDown(&Form);
    U2->setObjectName(QStringLiteral("UD2"));
    try {
        U2->SetAssociate(E);
        FAIL();
    } catch (const Exception& Ex) {
        // The message is built from the object names, which is why they are set above.
        EXPECT_EQ(Ex.Message(), QStringLiteral("Ed ist bereits mit UD1 verknüpft"));
    }
}

TEST(UpDownInt, StepsWithShiftCtrlWrapAndHandlers)
{
    QWidget Form;
    auto* E = new TNumEdit(&Form);
    auto* U = new TUpDownInt(&Form);
    U->SetAssociate(E);
    struct Case {
        int32_t Inc;
        TShiftState Shift;
        int32_t Step;
    } Cases[] = {{25, ssShift, 250}, {25, ssCtrl, 2}, {25, {}, 25}, {5, ssCtrl, 5}, {1, ssShift, 10}, {10, ssCtrl, 1}};
    U->SetMax(100000);
    // Shift multiplies the step by ten and Ctrl divides it by ten in whole numbers: 25 becomes 250
    // or 2. For 5 the division would give 0, so the step stays 5.
    for (const Case& C : Cases) {
        U->SetPosition(1000);
        U->SetIncrement(C.Inc);
        SetInputShiftState(C.Shift);
        U->UpClick();
        EXPECT_EQ(U->Position(), 1000 + C.Step) << C.Inc;
    }
    SetInputShiftState({});
    U->SetIncrement(1);
    U->SetMax(100);
    U->SetPosition(150);
    EXPECT_EQ(U->Position(), 100);
    int Clicks = 0;
    U->OnClick = [&](TObject*, TUDBtnType) { ++Clicks; };
    // The click is reported even though the position is already at the maximum and does not move.
    U->UpClick();
    EXPECT_EQ(U->Position(), 100);
    EXPECT_EQ(Clicks, 1);
    U->SetWrap(true);
    U->UpClick();
    EXPECT_EQ(U->Position(), 0);
    U->DownClick();
    EXPECT_EQ(U->Position(), 100);
    // The handler may replace the proposed value: the step down from 100 ends at 7.
    U->OnBeforeChanging = [](TObject*, bool&, int32_t& V) { V = 7; };
    U->DownClick();
    EXPECT_EQ(U->Position(), 7);
    // A minimum above the maximum is cut to one below it, here 100 - 1 = 99.
    U->SetMin(200);
    EXPECT_EQ(U->Min(), 99);
}

TEST(UpDownInt, RangeSettersInFormOrder)
{
    TUpDownInt U;
    // The maximum comes first and may be negative before the minimum follows. The other order
    // would not work, because SetMin limits itself to the current maximum.
    U.SetMax(-1);
    EXPECT_EQ(U.Max(), -1);
    U.SetMin(-180);
    EXPECT_EQ(U.Min(), -180);
}

TEST(UpDownFloat, CtrlStepByPrecision)
{
    QWidget Form;
    auto* E = new TFloatEdit(&Form);
    auto* U = new TUpDownFloat(&Form);
    U->SetAssociate(E);
    U->SetPrecision(1);
    SetInputShiftState(ssCtrl);
    // Ctrl turns 1.0 into 0.1. For 0.1 it would give 0.01, finer than one decimal allows, so the
    // step stays 0.1 and both cases reach 50.1.
    for (double Inc : {1.0, 0.1}) {
        U->SetPosition(50);
        U->SetIncrement(Inc);
        U->UpClick();
        EXPECT_NEAR(U->Position(), 50.1, 1e-9) << Inc;
    }
    SetInputShiftState({});
}

TEST(UpDownInt, CommitOnLeavingAndHoldingButtons)
{
    QWidget Form;
    auto* E = new TNumEdit(&Form);
    auto* U = new TUpDownInt(&Form);
    auto* Other = new QLineEdit(&Form);
    E->SetCheckRange(true);
    // Accepting lets 150 through the edit's range check although it is above the maximum of 100.
    E->OnRangeError = [](TObject*, int32_t&, bool& Accept) { Accept = true; };
    U->SetAssociate(E);
    int Changes = 0, After = 0;
    U->OnChangeValue = [&](TObject*) { ++Changes; };
    U->OnAfterChanging = [&](TObject*) { ++After; };
    ShowActive(&Form);
    E->SetFocus();
    E->selectAll();
    TypeText(E, QStringLiteral("150"));
    Other->setFocus(Qt::TabFocusReason);
    // The accepted value is stored without raising OnChangeValue, whereas the 50 typed next is in
    // range and raises it once.
    EXPECT_EQ(U->StoredPosition(), 150);
    EXPECT_EQ(Changes, 0);
    E->SetFocus();
    E->selectAll();
    TypeText(E, QStringLiteral("50"));
    Other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(After, 1);

    // Holding the up button: a change per step, OnAfterChanging at most once.
    Changes = After = 0;
    TSpinBtn* Up = U->BtnUpControl();
    Mouse(Up, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    TSpinBtn::RepeatTimer()->Tick();
    TSpinBtn::RepeatTimer()->Tick();
    Mouse(Up, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    // 50 plus one step for the press and one for each of the two ticks.
    EXPECT_EQ(E->Value(), 53);
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(After, 1);
}

TEST(UpDownInt, HookIsRemovedWhenTheSpinEditGoes)
{
    QWidget Form;
    auto* E = new TNumEdit(&Form);
    auto* U = new TUpDownInt(&Form);
    U->SetAssociate(E);
    // The edit outlives its spin control here. Any hook left on it would call into a deleted
    // object on the events sent below.
    delete U;
    E->SetText(QStringLiteral("5"));
    E->Perform(CM_ENTER);
    E->Perform(CM_EXIT);
    SendKey(E, Qt::Key_Up);
    EXPECT_EQ(E->Value(), 5);
}

TEST(UpDownInt, LayoutOfButtons)
{
    TUpDownInt U;
    U.resize(13, 20);
    // In a height of 20 each button gets 9 rows, with a gap of 2 between them.
    EXPECT_EQ(U.BtnUpControl()->geometry(), QRect(0, 0, 13, 9));
    EXPECT_EQ(U.BtnDownControl()->geometry(), QRect(0, 11, 13, 9));
}

TEST(SpinEdit, BareRangeCheckedAssociateCommitsTheClampedValueOnExit)
{
    // An edit with a range check and no handler pulls a typed value into its range when it is left; the
    // spin edit then commits what the edit shows, so its host hears of the value the user sees.
    QWidget Form;
    auto* I = new TNumEdit(&Form);
    auto* UI = new TUpDownInt(&Form);
    auto* F = new TFloatEdit(&Form);
    auto* UF = new TUpDownFloat(&Form);
    auto* Other = new QLineEdit(&Form);
    I->SetCheckRange(true);
    F->SetCheckRange(true);
    UI->SetAssociate(I);
    UF->SetAssociate(F);
    QStringList Log;
    UI->OnChangeValue = [&](TObject*) { Log << QStringLiteral("int ChangeValue"); };
    UI->OnAfterChanging = [&](TObject*) { Log << QStringLiteral("int AfterChanging"); };
    UF->OnChangeValue = [&](TObject*) { Log << QStringLiteral("float ChangeValue"); };
    UF->OnAfterChanging = [&](TObject*) { Log << QStringLiteral("float AfterChanging"); };
    ShowActive(&Form);
    for (TCustomEditBase* E : {static_cast<TCustomEditBase*>(I), static_cast<TCustomEditBase*>(F)}) {
        E->SetFocus();
        E->selectAll();
        TypeText(E, QStringLiteral("150"));
        // The edit clamps 150 to 100 before the spin control commits, so 100 is what gets stored
        // and reported.
        Other->setFocus(Qt::TabFocusReason);
    }
    EXPECT_EQ(I->Text(), QStringLiteral("100"));
    EXPECT_EQ(UI->StoredPosition(), 100);
    EXPECT_EQ(F->Text(), QStringLiteral("100,00"));
    EXPECT_DOUBLE_EQ(UF->StoredPosition(), 100.0);
    // One shared log shows that each event fires exactly once and that the change is reported
    // before OnAfterChanging.
    EXPECT_EQ(Log,
              QStringList({QStringLiteral("int ChangeValue"), QStringLiteral("int AfterChanging"),
                           QStringLiteral("float ChangeValue"), QStringLiteral("float AfterChanging")}));
}
