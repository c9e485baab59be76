/*
 * Drives whole-number and decimal edit boxes, the inputs that wrap them, a grid editor and a font
 * size box with text set by the program, typed keys, pastes and focus changes, then checks the
 * resulting value, text, beeps and refusals. The parsing and digit arithmetic in NumEditLogic is
 * also checked directly, without a widget. Tests of what happens on leaving a box need a second
 * focusable control and a shown window, because moving the focus away is what triggers the range
 * check and the final formatting. Expected texts follow German notation, with a decimal comma and
 * full stops between thousands.
 */
#include "EditTestSupport.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/grid/GridEditors.h"
#include "ui/properties/frames/FormatLeiste.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <climits>
#include <memory>
#include <gtest/gtest.h>

TEST(NumEdit, ReadsTypedTextUnderGermanSettings)
{
    TNumEdit E;
    struct Case {
        const char* Text;
        int32_t Expected;
    } Cases[] = {{"1.234", 1234}, {"12abc", 12}, {"abc", 7},   {"-", 7},
                 {"5-5", 7},      {"", 7},       {"-42", -42}, {"99999999999", 7}};
    // A minimum of 7 marks the texts that cannot be read: "abc", "-", "5-5", the empty text and a
    // number beyond 32 bits all give 7. "-42" still reads as -42, so reading does not clamp to the
    // minimum, and "12abc" keeps its leading digits.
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
    // Blank stands for 0 while the range contains it. With a minimum of 5, or a range of -10 to
    // -1, zero falls outside and blank reads as the minimum.
    E.SetMinValue(5);
    EXPECT_EQ(E.Value(), 5);
    E.SetMinValue(-10);
    E.SetMaxValue(-1);
    EXPECT_EQ(E.Value(), -10);
    // This switch overrides the range: blank now reads as INT32_MAX although the maximum is -1.
    E.SetBlankIsMaxInt(true);
    EXPECT_EQ(E.Value(), INT32_MAX);
    // A visible text goes in first, so the empty result below can only come from ValueToText
    // turning INT32_MAX back into blank.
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
        // Writing back the value just read (7 or 1000) must not reformat the text, or the user's
        // leading zeros and thousands dot would vanish.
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
    // The letter, the full stop and the minus are dropped one by one, leaving "123". The minus
    // gets through only in a box with a negative minimum, as NegativeMinimumCanBeTyped shows.
    TypeText(&E, QStringLiteral("1a2.-3"));
    EXPECT_EQ(E.Text(), QStringLiteral("123"));

    double Reported = 0;
    E.OnIncrementChanged = [&](TObject*, double N) { Reported = N; };
    E.SetIncrement(100);
    // Each ">" divides the step by ten, 100 to 10 to 1. At 1 it stays, since a whole-number box
    // has no smaller step.
    TypeText(&E, QStringLiteral(">"));
    EXPECT_EQ(E.Increment(), 10);
    TypeText(&E, QStringLiteral(">"));
    EXPECT_EQ(E.Increment(), 1);
    TypeText(&E, QStringLiteral(">"));
    EXPECT_EQ(E.Increment(), 1);
    EXPECT_EQ(Reported, 1.0);
    E.SetMaxValue(100000);
    E.SetIncrement(1000);
    // The "<" key leaves a step of 1000 unchanged, even though the maximum of 100000 has room for
    // a larger one.
    TypeText(&E, QStringLiteral("<"));
    EXPECT_EQ(E.Increment(), 1000);
    // BtnDigit is the place of the step's leading digit counted from the right: 1000 gives 4, and
    // 25 below gives 2.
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
    // After the first key the text is a lone "-", which is no number yet, so the key filter has to
    // accept unfinished input.
    TypeText(&E, QStringLiteral("-100"));
    EXPECT_EQ(E.Value(), -100);
}

TEST(NumEdit, SurvivesHostileInput)
{
    TNumEdit I;
    TFloatEdit F;
    const QString Long(100000, QLatin1Char('9'));
    // These cover digits outside ASCII, a lone surrogate that makes the UTF-16 malformed, a number
    // too large for a double, and nothing but marks.
    const QString Inputs[] = {Long, QStringLiteral("数字١٢٣"), QStringLiteral("\xD800x"), QStringLiteral("1e999"),
                              QStringLiteral("---,,,...")};
    for (const QString& S : Inputs) {
        QApplication::clipboard()->setText(S);
        I.SetText(QString());
        I.Perform(WM_PASTE);
        // Typing follows the paste without clearing, so the keys also meet whatever text the paste
        // left behind. Only the first 200 characters are typed, which keeps the 100000-digit case
        // short.
        TypeText(&I, S.left(200));
        (void)I.Value();
        F.SetText(QString());
        F.Perform(WM_PASTE);
        TypeText(&F, S.left(200));
        // "1e999" would overflow a double to infinity, and the box must not pass that on.
        EXPECT_TRUE(std::isfinite(F.Value()));
    }
}

TEST(NumEdit, PasteWithThousandsBecomesPlainNumber)
{
    TNumEdit E;
    E.SetThousands(true);
    // The clipboard text has nine characters but only seven digits. The dots therefore have to go
    // before the length limit applies, or digits would be cut off.
    E.SetMaxLength(7);
    E.SetText(QString());
    QApplication::clipboard()->setText(QStringLiteral("1.234.567"));
    E.Perform(WM_PASTE);
    EXPECT_EQ(E.Text(), QStringLiteral("1234567"));
    // Handling the paste must leave the limit as it was.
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
    // Reset after the text is set, so that only beeps from leaving the box are counted.
    ResetBeepLog();
    // Leaving runs the range check. With no OnRangeError handler, 150 is pulled to the default
    // maximum of 100 with one beep, and the focus still moves on.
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
    // The handler leaves Accept untouched, and the box takes that as a refusal: it keeps the 150
    // and holds the focus. A handler has to set Accept to true to let the value pass.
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
    // Surrounding spaces are ignored, while a lone minus, an empty text and a second comma make
    // the text read as 0.
    for (const Case& C : Cases) {
        E.SetText(QString::fromUtf8(C.Text));
        EXPECT_DOUBLE_EQ(E.Value(), C.Expected) << C.Text;
    }
    E.SetText(QString());
    // The keys build "1", "1,", "1,5", then the comma is refused, "1,52", the next comma is
    // refused, "1,523", and the final minus is refused too.
    TypeText(&E, QStringLiteral("1.5,2,3-"));
    EXPECT_EQ(E.Text(), QStringLiteral("1,523")) << "the full stop types the decimal comma; a second one is refused";
}

TEST(FloatEdit, SpinDigitAndSmallestStep)
{
    struct Case {
        double Inc;
        int32_t Digit;
    } Cases[] = {{1, 4}, {10, 5}, {0.1, 2}, {0.01, 1}, {0, 0}};
    // Digits count from the right of a text with two decimals, and the comma takes a place of its
    // own. In "10,00" the hundredths are 1, the tenths 2, the comma 3, the ones 4 and the tens 5;
    // a step of 0 marks no digit.
    for (const Case& C : Cases)
        EXPECT_EQ(NumEditLogic::FloatBtnDigit(C.Inc, 2), C.Digit) << C.Inc;
    TFloatEdit E;
    // One decimal makes 0.1 the smallest step, so ">" below cannot reduce it to 0.01.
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
    // The index is the text length minus the digit plus 1, counted from 1: here 1 - 3 + 1 = -1, so
    // a result below 1 lies left of the text. With thousands, each dot passed takes off one more:
    // 5 - 4 + 1 - 1 = 1.
    EXPECT_EQ(NumEditLogic::MarkedCharIndex(1, 3, false), -1); // two dots left of "5"
    EXPECT_EQ(NumEditLogic::MarkedCharIndex(5, 4, true), 1);   // "1.234": the "1"
    EXPECT_EQ(NumEditLogic::MarkedCharIndex(3, 1, false), 3);
}

namespace {
// One key as a keyboard sends it: its text, and for the keypad's keys the keypad flag.
struct TKeyStroke {
    int Key;
    QString Text;
    Qt::KeyboardModifiers Mods = Qt::NoModifier;
};
std::vector<TKeyStroke> Typed(const char* Text)
{
    std::vector<TKeyStroke> keys;
    for (const char c : std::string(Text)) {
        // Anything that is neither a digit nor a full stop gets the comma's key code, so pass only
        // digits and the two marks.
        const int key = c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : c == '.' ? Qt::Key_Period : Qt::Key_Comma;
        keys.push_back({key, QString(QLatin1Char(c))});
    }
    return keys;
}
// "1", the keypad's decimal key as the keyboard map names it, "5", all from the keypad.
std::vector<TKeyStroke> KeypadOneAndAHalf(bool German)
{
    return {{Qt::Key_1, QStringLiteral("1"), Qt::KeypadModifier},
            German ? TKeyStroke{Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier}
                   : TKeyStroke{Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier},
            {Qt::Key_5, QStringLiteral("5"), Qt::KeypadModifier}};
}

// Kinds that share a class differ in whether the box takes decimals, which decides if a mark is
// typed or refused.
enum class TBox { Float, FloatInput, GridFloat, FloatWhole, Int, IntInput, FontSize, WholeFontSize };
const char* BoxName(TBox Box)
{
    switch (Box) {
    case TBox::Float: return "TFloatEdit";
    case TBox::FloatInput: return "TFloatInput";
    case TBox::GridFloat: return "TGridFloatEdit";
    case TBox::FloatWhole: return "TFloatEdit without decimals";
    case TBox::Int: return "TNumEdit";
    case TBox::IntInput: return "TIntInput";
    case TBox::FontSize: return "TSchriftgradBox with decimals";
    case TBox::WholeFontSize: return "TSchriftgradBox of whole sizes";
    }
    return "";
}
} // namespace

// Keys typed into the number boxes and the value the box gets once left: "." and "," (also the keypad's
// decimal key under a German and an English keyboard map) both type the decimal comma where a box takes
// decimals; where it takes none, or holds one already, the mark is refused with a word, never in silence.
TEST(NumberBoxes, DecimalMarksTypeTheDecimalComma)
{
    struct Case {
        const char* Name;
        std::vector<TKeyStroke> Keys;
        TBox Box;
        // The text after the box is left, so formatting has been applied: two decimals turn "1,5"
        // into "1,50", while the grid editor keeps "1,5".
        const char* Text;
        double Value;
        // Expected beeps, one for each refused mark. "1..5" gives 1 in a decimal box, where the
        // first mark is taken, and "1.5.5" gives 2 in a whole-number box.
        int Refusals;
    };
    const Case cases[] = {
        {"1.5", Typed("1.5"), TBox::Float, "1,50", 1.5, 0},
        {"1,5", Typed("1,5"), TBox::Float, "1,50", 1.5, 0},
        {"12.25", Typed("12.25"), TBox::Float, "12,25", 12.25, 0},
        {"keypad, German map", KeypadOneAndAHalf(true), TBox::Float, "1,50", 1.5, 0},
        {"keypad, English map", KeypadOneAndAHalf(false), TBox::Float, "1,50", 1.5, 0},
        {"1..5", Typed("1..5"), TBox::Float, "1,50", 1.5, 1},
        {"1.5", Typed("1.5"), TBox::FloatInput, "1,50", 1.5, 0},
        {"12.25", Typed("12.25"), TBox::FloatInput, "12,25", 12.25, 0},
        {"keypad, English map", KeypadOneAndAHalf(false), TBox::FloatInput, "1,50", 1.5, 0},
        {"1.5", Typed("1.5"), TBox::GridFloat, "1,5", 1.5, 0},
        {"keypad, English map", KeypadOneAndAHalf(false), TBox::GridFloat, "1,5", 1.5, 0},
        {"1.5", Typed("1.5"), TBox::FloatWhole, "15", 15, 1},
        {"1.5", Typed("1.5"), TBox::Int, "15", 15, 1},
        {"1,5", Typed("1,5"), TBox::Int, "15", 15, 1},
        {"keypad, German map", KeypadOneAndAHalf(true), TBox::IntInput, "15", 15, 1},
        // A second mark is refused, whichever it is.
        {"10.5", Typed("10.5"), TBox::Float, "10,50", 10.5, 0},
        {"1,,5", Typed("1,,5"), TBox::Float, "1,50", 1.5, 1},
        {"1.5.5", Typed("1.5.5"), TBox::Float, "1,55", 1.55, 1},
        {"1,,5", Typed("1,,5"), TBox::GridFloat, "1,5", 1.5, 1},
        {"1.5.5", Typed("1.5.5"), TBox::FloatInput, "1,55", 1.55, 1},
        {"1,,5", Typed("1,,5"), TBox::Int, "15", 15, 2},
        {"1.5.5", Typed("1.5.5"), TBox::IntInput, "155", 155, 2},
        // The font size boxes of the text frames' tool bars: the text they apply once left.
        {"10.5", Typed("10.5"), TBox::FontSize, "10,5", 10.5, 0},
        {"10,5", Typed("10,5"), TBox::FontSize, "10,5", 10.5, 0},
        {"1,,5", Typed("1,,5"), TBox::FontSize, "1,5", 1.5, 1},
        {"1.5.5", Typed("1.5.5"), TBox::FontSize, "1,55", 1.55, 1},
        {"10.5", Typed("10.5"), TBox::WholeFontSize, "105", 105, 1},
        {"10,5", Typed("10,5"), TBox::WholeFontSize, "105", 105, 1},
        {"1,,5", Typed("1,,5"), TBox::WholeFontSize, "15", 15, 2},
        {"1.5.5", Typed("1.5.5"), TBox::WholeFontSize, "155", 155, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BoxName(c.Box)) + ": " + c.Name);
        // Each case gets its own window, which owns the controls made below. The value function
        // holds plain pointers to them and is valid only within this pass.
        QWidget window;
        auto* next = new QPushButton(QStringLiteral("Weiter"), &window);
        next->move(0, 60);
        QLineEdit* edit = nullptr;
        std::function<double()> value;
        // Stays null for the grid editor and the font size boxes, which then skip the LastRefusal
        // check at the end.
        TNumInputEdit* numberEdit = nullptr;
        switch (c.Box) {
        case TBox::Float:
        case TBox::FloatWhole: {
            auto* e = new TFloatEdit(&window);
            e->SetMaxValue(1000);
            e->SetPrecision(c.Box == TBox::FloatWhole ? 0 : 2);
            numberEdit = e;
            value = [e] { return e->Value(); };
            break;
        }
        case TBox::FloatInput: {
            auto* in = new TFloatInput(&window);
            in->SetMax(1000);
            numberEdit = in->FloatEdit();
            value = [in] { return in->Value(); };
            break;
        }
        case TBox::GridFloat: {
            auto* e = new TGridFloatEdit(&window);
            edit = e;
            value = [e] { return e->Value(); };
            break;
        }
        case TBox::Int: {
            auto* e = new TNumEdit(&window);
            e->SetMaxValue(1000);
            numberEdit = e;
            value = [e] { return double(e->Value()); };
            break;
        }
        case TBox::IntInput: {
            auto* in = new TIntInput(&window);
            // "1.5.5" ends as 155 here, which the default maximum of 100 would put out of range.
            in->SetMax(1000);
            numberEdit = in->NumEdit();
            value = [in] { return double(in->Value()); };
            break;
        }
        case TBox::FontSize:
        case TBox::WholeFontSize: {
            const bool decimals = c.Box == TBox::FontSize;
            auto* box = new TSchriftgradBox(&window, 4, decimals);
            // Shared by the apply handler and the value function, because both are called after
            // this block's locals are gone.
            auto applied = std::make_shared<QString>();
            box->OnApply = [applied](const QString& Text, bool) { *applied = Text; };
            edit = box->lineEdit();
            value = [applied, decimals] {
                return NumEditLogic::TypedNumberText(*applied, decimals).replace(u',', u'.').toDouble();
            };
            break;
        }
        }
        if (numberEdit)
            edit = numberEdit;
        ShowActive(&window);
        edit->setFocus(Qt::TabFocusReason);
        // Selecting everything lets the first key replace the text the box starts with.
        edit->selectAll();
        ResetBeepLog();
        for (const TKeyStroke& k : c.Keys)
            SendKey(edit, k.Key, k.Mods, k.Text);
        // Leaving formats the number boxes and makes the font size box call OnApply, so text and
        // value are read only after this.
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.Text));
        EXPECT_DOUBLE_EQ(value(), c.Value);
        EXPECT_EQ(BeepLog().Count, c.Refusals);
        if (numberEdit) {
            // The refusal's wording outlasts leaving the box, and it is empty exactly when no mark
            // was refused.
            EXPECT_EQ(numberEdit->LastRefusal().isEmpty(), c.Refusals == 0);
        }
    }
}

TEST(NumberBoxes, ADecimalMarkOverTheSelectedCommaStartsTheDecimals)
{
    // With the whole "0,00" selected, ",5" is typed over it: the selection goes, so the mark is no second one.
    TEditForm<TFloatEdit> f;
    f.Edit->SetFocus();
    f.Edit->selectAll();
    TypeText(f.Edit, QStringLiteral(",5"));
    // The box still has the focus, so the text has no leading zero or padding yet, but it already
    // reads as 0.5.
    EXPECT_EQ(f.Edit->Text(), QStringLiteral(",5"));
    EXPECT_DOUBLE_EQ(f.Edit->Value(), 0.5);
}

// With decimals, a single mark is the decimal one ("1.234" gives "1,234"). If both kinds occur,
// the last is decimal and the other groups thousands, so "1.234,5" and "1,234.5" both give
// "1234,5". A repeated full stop only groups and must split off threes, hence "1.23.4" fails.
// Without decimals a full stop may group, but a comma is never accepted.
TEST(NumberBoxes, TypedNumberTextReadsMarksWithoutDoubt)
{
    struct Case {
        const char* Text;
        bool Decimals;
        // Always with a decimal comma and no grouping; empty means the text was not understood.
        const char* Expected;
    } cases[] = {
        {"1.5", true, "1,5"},        {"1,5", true, "1,5"},           {"12.25", true, "12,25"},
        {"1.234", true, "1,234"},    {"1.234,5", true, "1234,5"},    {"1,234.5", true, "1234,5"},
        {"1.234.567", true, "1234567"}, {"1.234.567,25", true, "1234567,25"}, {".5", true, "0,5"},
        {"\u2212" "5", true, "-5"},    {"+7", true, "7"},              {" 3,0 ", true, "3,0"},
        {"1.23.4", true, ""},        {"1,2,3", true, ""},            {"1.2,3.4", true, ""},
        {"12 mm", true, ""},         {"1e5", true, ""},              {"-", true, ""},
        {"", true, ""},              {".", true, ""},                {"1.5", false, ""},
        {"1,5", false, ""},          {"1.234", false, "1234"},       {"1,234", false, ""},
        {"1.234.567", false, "1234567"}, {"1.234,0", false, ""},     {"-12", false, "-12"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(NumEditLogic::TypedNumberText(text, c.Decimals), QString::fromUtf8(c.Expected))
            << c.Text << (c.Decimals ? " with decimals" : " whole");
    }
}
