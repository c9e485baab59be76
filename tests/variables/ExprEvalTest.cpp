/*
 * Feeds formulas as text to the evaluator and compares the number, the error text and the error
 * position it reports. Tables of cases share one evaluator, so a failed formula must leave nothing
 * behind for the next. Formulas can also read layout variables with $ and built-in values with @,
 * which is why some tests add variables or set a counter first.
 */
#include "VariablesTestSupport.h"

#include "platform/rtl/Lists.h"
#include "variables/ExprEval.h"

using ExprEvalTest = VariablesTest;

TEST_F(ExprEvalTest, CalculatesWithPrecedenceAndLeftGrouping)
{
    struct Case {
        const char* Expression;
        double Value;
    };
    const Case cases[] = {
        {"1+2*3", 7},           {"2*3^2", 36},      {"2^3^2", 64},
        {"-2^2", -4},           {"7%3", 1},         {"7\\2", 3},
        {"-7%3", -1},           {"2,5*2", 5},       {"ROUND(2,5)", 2},
        {"round(3,5)", 4},      {"Ceil(-1,5)", -1}, {"Floor(-1,5)", -2},
        {"Min(2 ,3)", 2},       {"max(2 ,3)", 3},   {"Power(2 ,10)", 1024},
        {"Frac(-1,25)", -0.25}, {"Sqrt(16)", 4},    {" ( 1 + 2 ) * 3 ", 9},
        {"7,5\\2", 4},          {"Log10(1000)", 3},
    };
    TExpressionEvaluator eval;
    for (const auto& c : cases) {
        QString error;
        EXPECT_DOUBLE_EQ(eval.Calculate(c.Expression, error), c.Value) << c.Expression;
        EXPECT_EQ(error, "") << c.Expression;
    }
}

TEST_F(ExprEvalTest, ReportsTheFirstErrorWithItsPosition)
{
    struct Case {
        const char* Expression;
        const char* Error;
        int32_t Pos;
    };
    // Positions count from 1 and may lie just past the end, as 3 for "1+"; -1 means the position
    // is not checked. "Min(2,3)" reads 2,3 as one number and misses the separator at the closing
    // bracket, position 8.
    const Case cases[] = {
        {"", "Wert erwartet", 1},
        {"1+", "Wert erwartet", 3},
        {"(1+2", "')' erwartet", 5},
        {"1 2", "Unvollständiger Ausdruck oder unerlaubte Zeichen", 3},
        {"2*-3", "Wert erwartet", 3},
        {"max(2;3)", "',' erwartet", 6},
        {"Min(2,3)", "',' erwartet", 8},
        {"5%0", "Division durch Null", -1},
        {"5\\0", "Division durch Null", -1},
        {"1/0", "Gleitkommadivision durch Null", -1},
        {"Sqrt(0-1)", "Ungültige Gleitkommaoperation", -1},
        {"Ln(0-1)", "Ungültige Gleitkommaoperation", -1},
        {"Foo(1)", "Unbekannte Funktion \"Foo\"", -1},
        {"$x", "Unbekannter Bezeichner \"x\"", 2},
        {"@Nope", "Unbekannte Funktion \"Nope\"", -1},
        {"$", "Name erwartet", -1},
        {"$a[1", "] erwartet", -1},
        {"10^400", "Gleitkommaüberlauf", -1},
    };
    // Must exist so that "$a[1" fails at the missing bracket and not at an unknown name.
    AddVar<TVarKonstateNum>("a");
    TExpressionEvaluator eval;
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(eval.Calculate(c.Expression, error), 0) << c.Expression;
        EXPECT_EQ(error, QString::fromUtf8(c.Error)) << c.Expression;
        if (c.Pos > 0) {
            EXPECT_EQ(eval.ErrorPos(), c.Pos) << c.Expression;
        }
    }
}

TEST_F(ExprEvalTest, VariablesWithoutNumbersAreNeutral)
{
    AddVar<TVarKonstateText>("x")->SetText("abc");
    AddVar<TVarKonstateNum>("y")->SetWert(5);
    AutoTextAktStand[0] = 4;
    TExpressionEvaluator eval;
    QString error;
    // As a right operand a variable without a number changes nothing, counting as 1 in a product
    // and 0 in a sum. In front, or as a function argument, it counts as 0, so $x*$y is 0.
    EXPECT_EQ(eval.Calculate("$y*$x", error), 5);
    EXPECT_EQ(eval.Calculate("$x+$y", error), 5);
    EXPECT_EQ(eval.Calculate("$x*$y", error), 0);
    // Counter A is 4 and @Today adds nothing: 4 * 2 + 0 = 8.
    EXPECT_EQ(eval.Calculate("@CounterA*2 + @Today", error), 8);
    EXPECT_EQ(eval.Calculate("Min($y,$x)", error), 0);
    EXPECT_EQ(error, "");
}

TEST_F(ExprEvalTest, HelpLinesFollowTheTable)
{
    TStringList lines;
    TExpressionEvaluator::FillMathFunctionHelp(lines);
    ASSERT_EQ(lines.Count(), 15);
    EXPECT_EQ(lines[0], "Log10(|X|):Berechnet den ~Logarithmus zur Basis 10~.");
    EXPECT_TRUE(lines[12].startsWith("Min(|a,b|):"));
    EXPECT_TRUE(lines[14].startsWith("Power(|b,e|):"));
}

TEST_F(ExprEvalTest, DeeplyNestedBracketsFailAtTheBracketInsteadOfOverflowingTheStack)
{
    TExpressionEvaluator eval;
    QString error;
    const QString deep = QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')'));
    EXPECT_EQ(eval.Calculate(deep, error), 0);
    EXPECT_EQ(error, QStringLiteral("Ausdruck zu tief verschachtelt"));
    // Each bracket is one character and one level, so the first one past the bound stands at
    // MaxDepth + 1.
    EXPECT_EQ(eval.ErrorPos(), TExpressionEvaluator::MaxDepth + 1);
    // Nesting up to the bound still reads, through brackets and functions alike.
    const int32_t n = TExpressionEvaluator::MaxDepth / 2;
    QString ok;
    for (int32_t i = 0; i < n; ++i)
        ok += QStringLiteral("abs((");
    ok += QStringLiteral("-2");
    for (int32_t i = 0; i < n; ++i)
        ok += QStringLiteral("))");
    EXPECT_EQ(eval.Calculate(ok, error), 2) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
}
