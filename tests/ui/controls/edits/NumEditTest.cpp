#include "EditTestSupport.h"
#include "ui/controls/edits/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <climits>
#include <gtest/gtest.h>

TEST(NumEdit, ReadsTypedTextUnderGermanSettings)
{
    TNumEdit E;
    struct Case {
        const char* Text;
        int32_t Expected;
    } Cases[] = {{"1.234", 1234}, {"12abc", 12}, {"abc", 7},   {"-", 7},
                 {"5-5", 7},      {"", 7},       {"-42", -42}, {"99999999999", 7}};
    E.SetMinValue(7);
    for (const Case& C : Cases) {
        E.SetText(QString::fromUtf8(C.Text));
        EXPECT_EQ(E.Value(), C.Expected) << C.Text;
    }
}

TEST(NumEdit, BlankDefaultsFollowTheRange)
{
    TNumEdit E;
    E.SetBlankAllowed(true);
    E.SetText(QString());
    EXPECT_EQ(E.Value(), 0);
    E.SetMinValue(5);
    EXPECT_EQ(E.Value(), 5);
    E.SetMinValue(-10);
    E.SetMaxValue(-1);
    EXPECT_EQ(E.Value(), -10);
    E.SetBlankIsMaxInt(true);
    EXPECT_EQ(E.Value(), INT32_MAX);
    E.SetText(QStringLiteral("3"));
    E.ValueToText(INT32_MAX, true);
    EXPECT_EQ(E.Text(), QString());
}

TEST(NumEdit, ReapplyingTheShownValueKeepsTheText)
{
    TNumEdit E;
    E.SetMaxValue(9999);
    for (const char* T : {"007", "1.000"}) {
        E.SetText(QString::fromLatin1(T));
        E.SetValue(E.Value());
        EXPECT_EQ(E.Text(), QString::fromLatin1(T));
    }
    E.SetText(QStringLiteral("150"));
    E.SetMaxValue(100);
    E.SetCheckRange(true); // does not clamp a non-empty text whose value is unchanged
    EXPECT_EQ(E.Text(), QStringLiteral("150"));
}

TEST(NumEdit, KeyFilterAndIncrementScaling)
{
    TNumEdit E;
    E.SetText(QString());
    TypeText(&E, QStringLiteral("1a2.-3"));
    EXPECT_EQ(E.Text(), QStringLiteral("123"));

    double Reported = 0;
    E.OnIncrementChanged = [&](TObject*, double N) { Reported = N; };
    E.SetIncrement(100);
    TypeText(&E, QStringLiteral(">"));
    EXPECT_EQ(E.Increment(), 10);
    TypeText(&E, QStringLiteral(">"));
    EXPECT_EQ(E.Increment(), 1);
    TypeText(&E, QStringLiteral(">"));
    EXPECT_EQ(E.Increment(), 1);
    EXPECT_EQ(Reported, 1.0);
    E.SetMaxValue(100000);
    E.SetIncrement(1000);
    TypeText(&E, QStringLiteral("<"));
    EXPECT_EQ(E.Increment(), 1000);
    EXPECT_EQ(E.BtnDigit(), 4);
    E.SetIncrement(25);
    EXPECT_EQ(E.BtnDigit(), 2);
}

TEST(NumEdit, NegativeMinimumCanBeTyped)
{
    TNumEdit E;
    E.SetMaxValue(100);
    E.SetMinValue(-100);
    E.SetText(QString());
    TypeText(&E, QStringLiteral("-100"));
    EXPECT_EQ(E.Value(), -100);
}

TEST(NumEdit, SurvivesHostileInput)
{
    TNumEdit I;
    TFloatEdit F;
    const QString Long(100000, QLatin1Char('9'));
    const QString Inputs[] = {Long, QStringLiteral("数字١٢٣"), QStringLiteral("\xD800x"), QStringLiteral("1e999"),
                              QStringLiteral("---,,,...")};
    for (const QString& S : Inputs) {
        QApplication::clipboard()->setText(S);
        I.SetText(QString());
        I.Perform(WM_PASTE);
        TypeText(&I, S.left(200));
        (void)I.Value();
        F.SetText(QString());
        F.Perform(WM_PASTE);
        TypeText(&F, S.left(200));
        EXPECT_TRUE(std::isfinite(F.Value()));
    }
}

TEST(NumEdit, PasteWithThousandsBecomesPlainNumber)
{
    TNumEdit E;
    E.SetThousands(true);
    E.SetMaxLength(7);
    E.SetText(QString());
    QApplication::clipboard()->setText(QStringLiteral("1.234.567"));
    E.Perform(WM_PASTE);
    EXPECT_EQ(E.Text(), QStringLiteral("1234567"));
    EXPECT_EQ(E.MaxLength(), 7);
}

TEST(NumEdit, LeavingOutOfRangeWithoutHandlerClampsAndBeeps)
{
    QWidget Form;
    auto* E = new TNumEdit(&Form);
    auto* Other = new QPushButton(&Form);
    E->SetCheckRange(true);
    E->SetSoundOnError(sndError);
    ShowActive(&Form);
    E->SetFocus();
    E->SetText(QStringLiteral("150"));
    ResetBeepLog();
    Other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(BeepLog().Count, 1);
    EXPECT_EQ(BeepLog().LastKind, MB_ICONHAND);
    EXPECT_EQ(E->Text(), QStringLiteral("100"));
    EXPECT_TRUE(Other->hasFocus());
}

TEST(NumEdit, RangeHandlerRefusalKeepsTheFocus)
{
    QWidget Form;
    auto* E = new TNumEdit(&Form);
    auto* Other = new QPushButton(&Form);
    E->SetCheckRange(true);
    int32_t Seen = 0;
    E->OnRangeError = [&](TObject*, int32_t& V, bool& Accept) { Seen = V; };
    ShowActive(&Form);
    E->SetFocus();
    E->SetText(QStringLiteral("150"));
    Other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Seen, 150);
    EXPECT_TRUE(E->hasFocus());
    EXPECT_EQ(E->Text(), QStringLiteral("150"));
}

TEST(FloatEdit, ReadsAndFiltersGermanNumbers)
{
    TFloatEdit E;
    struct Case {
        const char* Text;
        double Expected;
    } Cases[] = {{"1.234,5", 1234.5}, {"-", 0}, {"", 0}, {"1,2,3", 0}, {" 2,5 ", 2.5}};
    for (const Case& C : Cases) {
        E.SetText(QString::fromUtf8(C.Text));
        EXPECT_DOUBLE_EQ(E.Value(), C.Expected) << C.Text;
    }
    E.SetText(QString());
    TypeText(&E, QStringLiteral("1.5,2,3-"));
    EXPECT_EQ(E.Text(), QStringLiteral("15,23"));
}

TEST(FloatEdit, SpinDigitAndSmallestStep)
{
    struct Case {
        double Inc;
        int32_t Digit;
    } Cases[] = {{1, 4}, {10, 5}, {0.1, 2}, {0.01, 1}, {0, 0}};
    for (const Case& C : Cases)
        EXPECT_EQ(NumEditLogic::FloatBtnDigit(C.Inc, 2), C.Digit) << C.Inc;
    TFloatEdit E;
    E.SetPrecision(1);
    E.SetIncrement(0.1);
    TypeText(&E, QStringLiteral(">"));
    EXPECT_DOUBLE_EQ(E.Increment(), 0.1);
    EXPECT_EQ(E.Format(), QStringLiteral("#0.0"));
    E.SetThousands(true);
    EXPECT_EQ(E.Format(), QStringLiteral(",#0.0"));
}

TEST(NumInputEdit, MarkedCharacterIndex)
{
    EXPECT_EQ(NumEditLogic::MarkedCharIndex(1, 3, false), -1); // two dots left of "5"
    EXPECT_EQ(NumEditLogic::MarkedCharIndex(5, 4, true), 1);   // "1.234": the "1"
    EXPECT_EQ(NumEditLogic::MarkedCharIndex(3, 1, false), 3);
}
