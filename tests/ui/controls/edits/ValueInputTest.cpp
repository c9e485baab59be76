/*
 * Checks the integer and float inputs: their layout, clamping, text parsing, keys, the value bar
 * below the edit and what becomes of an out-of-range entry. Some tests drive a free-standing input
 * through its setters and read the state back. Those in which the focus moves put the input on a
 * form and show it before any key is sent. Range errors come back through OnRangeError as three
 * formatted strings, which the handlers copy into locals.
 */
#include "EditTestSupport.h"
#include "ui/controls/edits/NumInput.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <climits>
#include <gtest/gtest.h>

TEST(ValueInput, DefaultsAndLayout)
{
    TIntInput I;
    EXPECT_EQ(I.Text(), QStringLiteral("0"));
    EXPECT_EQ(I.Min(), 0);
    EXPECT_EQ(I.Max(), 100);
    EXPECT_EQ(I.Increment(), 1);
    EXPECT_EQ(I.ValuePercent(), 0);
    EXPECT_EQ(I.size(), QSize(62, 24));
    EXPECT_EQ(I.Edit()->geometry(), QRect(2, 2, 43, 16));
    // The spinner ends at 47 + 13 = 60, two pixels short of the width of 62. The bar starts at 18,
    // right where the edit ends (2 + 16), and is 4 high.
    EXPECT_EQ(I.UpDown()->geometry(), QRect(47, 0, 13, 24));
    EXPECT_EQ(I.ScrollRect(), TRect(2, 18, 47, 22));
    // At height 50 the spinner keeps its 33 pixels: (50 - 33) / 2 gives a top of 8, and 8 + 33 a
    // bottom of 41.
    const auto Big = NumInputLogic::Arrange(62, 50, 13, true, false, false);
    EXPECT_EQ(Big.Spin, TRect(47, 8, 60, 41)); // centred, 33 high
}

TEST(ValueInput, ValueClampsButKeepsOrgValue)
{
    TIntInput I;
    I.SetValue(150);
    EXPECT_EQ(I.Text(), QStringLiteral("100"));
    // OrgValue keeps the 150 as it was passed in, while the text shows the clamped 100, so the
    // input counts as changed right after a set from code.
    EXPECT_EQ(I.OrgValue(), 150);
    EXPECT_TRUE(I.Changed());
    TIntInput B;
    B.SetBlankAllowed(true);
    B.SetBlankIsMaxInt(true);
    // With both blank flags on, INT32_MAX stands for an empty field: it is exempt from the Max of
    // 100 and reads back unchanged.
    B.SetValue(INT32_MAX);
    EXPECT_EQ(B.Text(), QString());
    EXPECT_EQ(B.Value(), INT32_MAX);
}

TEST(ValueInput, TabOutOfRangeReportsKeepsFocusAndSelects)
{
    QWidget Form;
    auto* I = new TIntInput(&Form);
    auto* Next = new QPushButton(&Form);
    QStringList Seen;
    I->OnRangeError = [&](TObject*, const QString& Mn, const QString& Mx, const QString& V) { Seen = {Mn, Mx, V}; };
    ShowActive(&Form);
    I->SetFocus();
    // Without the selection the digits would join the "0" already there instead of replacing it.
    I->SelectAll();
    TypeText(I->Edit(), QStringLiteral("150"));
    SendKey(I->Edit(), Qt::Key_Tab);
    EXPECT_EQ(Seen, QStringList({QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("150")}));
    EXPECT_TRUE(I->Edit()->hasFocus());
    EXPECT_FALSE(Next->hasFocus());
    EXPECT_EQ(I->Edit()->selectedText(), QStringLiteral("150"));
}

TEST(ValueInput, AutoRangeClampsAndFiresChange)
{
    QWidget Form;
    auto* I = new TIntInput(&Form);
    auto* Next = new QPushButton(&Form);
    I->SetAutoRange(true);
    int Changes = 0;
    I->OnChangeValue = [&](TObject*) { ++Changes; };
    ShowActive(&Form);
    I->SetFocus();
    I->SelectAll();
    TypeText(I->Edit(), QStringLiteral("150"));
    // The focus is moved directly, with no Tab key sent to the input, so the clamping from 150 to
    // 100 has to hang on the loss of focus.
    Next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(I->Text(), QStringLiteral("100"));
    EXPECT_GE(Changes, 1);
    EXPECT_TRUE(Next->hasFocus());
}

TEST(ValueInput, FloatRangeTextsAndEntryFill)
{
    TFloatInput F;
    F.SetPrecision(1);
    F.SetMax(100);
    F.SetMin(0.1);
    QStringList Seen;
    F.OnRangeError = [&](TObject*, const QString& Mn, const QString& Mx, const QString& V) { Seen = {Mn, Mx, V}; };
    // 0 is below the minimum of 0.1. Precision 1 shapes all three reported strings, so the typed
    // "0" is reported as "0,0".
    F.Edit()->SetText(QStringLiteral("0"));
    EXPECT_FALSE(F.ValidateValue());
    EXPECT_EQ(Seen, QStringList({QStringLiteral("0,1"), QStringLiteral("100,0"), QStringLiteral("0,0")}));
}

TEST(ValueInput, TextSettersReadLeadingNumbers)
{
    TIntInput I;
    // The higher maximum makes the next check meaningful: read as a hundred thousand, "100.000"
    // would be clamped to 1000, while with the default Max of 100 both readings would end at 100.
    I.SetMax(1000);
    I.SetText(QStringLiteral("100.000"));
    EXPECT_EQ(I.Value(), 100);
    I.SetText(QStringLiteral("12ab"));
    EXPECT_EQ(I.Value(), 12);
    I.SetText(QStringLiteral("x"));
    EXPECT_EQ(I.Text(), QString());
    TFloatInput F;
    F.SetText(QStringLiteral("1,5")); // German decimal comma is understood
    EXPECT_DOUBLE_EQ(F.Value(), 1.5);
    F.SetText(QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(F.Value(), 2.5);
}

TEST(ValueInput, PageKeysEscapeAndValueBar)
{
    QWidget Form;
    auto* I = new TIntInput(&Form);
    ShowActive(&Form);
    I->SetValue(40);
    I->SetFocus();
    int Changes = 0, After = 0;
    I->OnChangeValue = [&](TObject*) { ++Changes; };
    I->OnAfterChanging = [&](TObject*) { ++After; };
    SendKey(I->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(I->Value(), 100);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(After, 1);
    // Escape returns to the value last set from code, and does so without raising OnChangeValue
    // again.
    SendKey(I->Edit(), Qt::Key_Escape);
    EXPECT_EQ(I->Value(), 40);
    EXPECT_EQ(Changes, 1);
    // With the range 0 to 1 the middle of the bar stands for 0.5, the one case that shows how
    // halves are rounded; rounding up would give 1.
    I->SetMax(1);
    I->resize(63, 24); // a bar of even width has an exact middle
    const TRect Bar = I->ScrollRect();
    const float Mid = NumInputLogic::ScrollFraction((Bar.Left + Bar.Right) / 2, Bar);
    EXPECT_FLOAT_EQ(Mid, 0.5f);
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF((Bar.Left + Bar.Right) / 2.0, Bar.Top + 1),
                      I->mapToGlobal(QPointF(0, 0)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(I, &Press);
    EXPECT_EQ(I->Value(), 0); // halves round to even
}

TEST(ValueInput, SurvivesHostileInputAndNegativeMinimum)
{
    TIntInput I;
    I.SetMax(100);
    I.SetMin(-100);
    // Emptied first, so that the minus sign lands at the front of the text.
    I.Edit()->SetText(QString());
    TypeText(I.Edit(), QStringLiteral("-100"));
    EXPECT_EQ(I.Value(), -100);
    // The samples are a number far beyond 32 bits, text without a digit, and a sign with no number
    // after it.
    for (const QString& S : {QString(50000, QLatin1Char('7')), QStringLiteral("ÄÖÜ漢字"), QStringLiteral("-")}) {
        QApplication::clipboard()->setText(S);
        I.Edit()->Perform(WM_PASTE);
        TypeText(I.Edit(), S.left(100));
        // Which text survives is left open; the check is that the percentage stays within 0 to
        // 100.
        EXPECT_TRUE(I.ValuePercent() >= 0 && I.ValuePercent() <= 100);
    }
}

TEST(ValueInput, CheckInputExitPostsRangeReport)
{
    QWidget Form;
    auto* I = new TIntInput(&Form);
    int Reports = 0;
    I->OnRangeError = [&](TObject*, const QString&, const QString&, const QString&) { ++Reports; };
    I->Edit()->SetText(QStringLiteral("150"));
    // The refusal is returned at once, but the report is posted: the count stays 0 until the event
    // loop has run.
    EXPECT_FALSE(CheckInputExit(I->Edit()));
    EXPECT_EQ(Reports, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Reports, 1);
    EXPECT_TRUE(CheckInputExit(nullptr));
}
