// The expression evaluator.
#include "variables/ExprEval.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "variables/ProgFunktionen.h"
#include "variables/Variablen.h"

#include <cmath>
#include <limits>

namespace {

// The position of a name is its function number: the same index selects the case in Function(),
// where 13 and above take two arguments. Entry 0 stays empty so that 0 can mean "no such
// function".
const char* const kMathNames[16] = {"",     "Log10", "Log2", "Ln",   "Ceil",  "Floor", "Abs", "Exp",
                                    "Frac", "Round", "Sqr",  "Sqrt", "Trunc", "Min",   "Max", "Power"};

// Only the ten ASCII digits count, because Number() gets a digit's value by subtracting '0'; other
// Unicode digits would give nonsense there.
bool IsAsciiDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }
bool IsLetter(QChar C) { return C.isLetter() || C == QLatin1Char('_'); }

// Turns a result that left the range of real numbers into the error of its kind.
double Checked(double Value)
{
    // NaN is tested apart from infinity because each has its own message: 0 to the power -1
    // overflows, while -1 to the power 0.5 is an invalid operation.
    if (std::isnan(Value))
        throw EExpressionError(QStringLiteral("Ungültige Gleitkommaoperation"));
    if (std::isinf(Value))
        throw EExpressionError(QStringLiteral("Gleitkommaüberlauf"));
    return Value;
}

int64_t RoundedInt(double Value)
{
    // The bound lies just below 2^63 (about 9.223e18), so the result fits int64_t. The negated
    // comparison also turns away NaN, for which every ordered comparison is false.
    if (!(std::fabs(Value) < 9.2e18))
        throw EExpressionError(QStringLiteral("Ungültige Gleitkommaoperation"));
    return Round(Value);
}

int32_t ToInt32(double Value)
{
    // Written as a negated range test so that NaN fails too; casting a value outside int32_t would
    // be undefined. Ceil and Floor therefore raise an error for 3000000000, whereas Trunc accepts
    // it.
    if (!(Value >= -2147483648.0 && Value <= 2147483647.0))
        throw EExpressionError(QStringLiteral("Ungültige Gleitkommaoperation"));
    return static_cast<int32_t>(Value);
}

double Logarithm(double Value, double (*Log)(double))
{
    // Zero and negative arguments are caught before the library call, since it would return minus
    // infinity or NaN and lose the distinction between the two messages.
    if (Value == 0)
        throw EExpressionError(QStringLiteral("Gleitkommadivision durch Null"));
    if (Value < 0)
        throw EExpressionError(QStringLiteral("Ungültige Gleitkommaoperation"));
    return Log(Value);
}

} // namespace

QChar SavedDecimalSeparator()
{
    // The static is filled at the first call and keeps that value, so a later change of the format
    // settings does not alter how numbers are read.
    static const QChar separator = FormatSettings().DecimalSeparator;
    return separator;
}

int32_t MathFunctionIndex(const QString& Name)
{
    for (int32_t i = 1; i < 16; ++i)
        if (CompareText(Name, QString::fromLatin1(kMathNames[i])) == 0)
            return i;
    return 0;
}

void TExpressionEvaluator::SetExpression(const QString& Value)
{
    if (Value != FExpression)
        FExpression = Value;
}

double TExpressionEvaluator::Calculate(const QString& Expression, QString& Error)
{
    // The expression stays stored after the call. Since 0 is also a valid result, callers tell
    // failure from success by Error, which is emptied first.
    Error.clear();
    SetExpression(Expression);
    try {
        return Value();
    } catch (const EExpressionError& e) {
        Error = e.Message();
        return 0;
    }
}

double TExpressionEvaluator::Value()
{
    Start();
    try {
        const double result = Expression();
        // The grammar stops at the first character it cannot use, so anything left over is an
        // error: "2 3" reads the 2 and then fails at the 3.
        if (!FLook.isNull())
            Fail(QStringLiteral("Unvollständiger Ausdruck oder unerlaubte Zeichen"));
        return result;
    } catch (const EExpressionError&) {
        throw;
    } catch (const Exception& e) {
        // Exceptions raised while a variable or program function is evaluated are converted here,
        // so that Calculate() needs to catch only one type.
        throw EExpressionError(e.Message());
    }
}

namespace {

// Counted per thread and shared by all evaluators on it, so an evaluation started from within
// another one continues the same count.
thread_local int32_t EvalDepth = 0;

} // namespace

TEvalLevel::TEvalLevel() : FHeld(EvalDepth < MaxDepth)
{
    if (FHeld)
        ++EvalDepth;
}

TEvalLevel::~TEvalLevel()
{
    // Only a guard that took a level gives one back; a refused guard would otherwise push the
    // count below the levels really held.
    if (FHeld)
        --EvalDepth;
}

TExpressionEvaluator::TDepthGuard::TDepthGuard(TExpressionEvaluator& Eval)
{
    // FLevel is constructed before this body runs. Fail() throws out of the constructor, and the
    // refused level then leaves the count untouched.
    if (!FLevel.Held()) {
        Eval.FErrorPos = Eval.FPtr;
        Eval.Fail(QStringLiteral("Ausdruck zu tief verschachtelt"));
    }
}

void TExpressionEvaluator::Start()
{
    FPtr = 0;
    FErrorPos = 1;
    Next();
    SkipWhite();
}

void TExpressionEvaluator::Next()
{
    ++FPtr;
    // FPtr is 1-based while QString is 0-based. Past the end FLook becomes the null character,
    // which the reading methods treat as the end of the text.
    FLook = FPtr <= FExpression.size() ? FExpression[FPtr - 1] : QChar(0);
}

void TExpressionEvaluator::SkipWhite()
{
    while (FLook == QLatin1Char(' ') || FLook == QLatin1Char('\t'))
        Next();
}

void TExpressionEvaluator::Fail(const QString& Message) const { throw EExpressionError(Message); }

void TExpressionEvaluator::Expect(QChar C)
{
    // FErrorPos is left as it was, so the error is reported from the part read last: for "Abs 3"
    // it begins at the name.
    if (FLook != C)
        Fail(QStringLiteral("'%1' erwartet").arg(C));
    Next();
    SkipWhite();
}

QString TExpressionEvaluator::ReadName()
{
    FErrorPos = FPtr;
    if (!IsLetter(FLook))
        Fail(QStringLiteral("Name erwartet"));
    QString name;
    // Digits are allowed after the first character, which is what makes "Log10" one name. Blanks
    // after the name are skipped, so "Abs (2)" is accepted.
    while (IsLetter(FLook) || IsAsciiDigit(FLook)) {
        name += FLook;
        Next();
    }
    SkipWhite();
    return name;
}

QString TExpressionEvaluator::ReadParameters()
{
    if (FLook != QLatin1Char('['))
        return QString();
    Next();
    FErrorPos = FPtr;
    QString params;
    // The text is taken raw up to the first closing bracket, blanks included, and brackets do not
    // nest. Missing brackets and "[]" both give an empty string.
    while (FLook != QLatin1Char(']')) {
        if (FLook.isNull())
            Fail(QStringLiteral("] erwartet"));
        params += FLook;
        Next();
    }
    Next();
    SkipWhite();
    return params;
}

double TExpressionEvaluator::Expression()
{
    double value = 0;
    // The sign is not consumed here: value stays 0 and the loop below reads the sign as an
    // operator, so "-2^2" is computed as 0 - 4.
    if (FLook == QLatin1Char('+') || FLook == QLatin1Char('-')) {
        // A leading sign applies to the whole first term: -2^2 is -4.
    } else {
        value = Term();
    }
    while (FLook == QLatin1Char('+') || FLook == QLatin1Char('-')) {
        const QChar op = FLook;
        Next();
        SkipWhite();
        const double right = Term();
        value = Checked(op == QLatin1Char('+') ? value + right : value - right);
    }
    return value;
}

double TExpressionEvaluator::Term()
{
    double value = Factor(0);
    for (;;) {
        // All five operators share one precedence and are applied from left to right, so "2*3^2"
        // is (2*3)^2 = 36. A sign after an operator needs brackets, as in "2*(-3)".
        const QChar op = FLook;
        if (op != QLatin1Char('%') && op != QLatin1Char('*') && op != QLatin1Char('/') && op != QLatin1Char('\\') &&
            op != QLatin1Char('^'))
            return value;
        Next();
        SkipWhite();
        const double right = Factor(1);
        switch (op.unicode()) {
        case '*': value = Checked(value * right); break;
        case '/':
            // Tested beforehand because a floating-point division by zero yields infinity or NaN,
            // which Checked() would report with a different message.
            if (right == 0)
                Fail(QStringLiteral("Gleitkommadivision durch Null"));
            value = Checked(value / right);
            break;
        case '^': value = Checked(std::pow(value, right)); break;
        default: {
            const int64_t a = RoundedInt(value);
            const int64_t b = RoundedInt(right);
            if (b == 0)
                Fail(QStringLiteral("Division durch Null"));
            if (b == -1)
                value = op == QLatin1Char('%') ? 0.0 : -double(a); // avoids the one overflowing quotient
            else
                value = double(op == QLatin1Char('%') ? a % b : a / b);
            break;
        }
        }
        FErrorPos = FPtr;
    }
}

// Neutral is handed to AsValue() of a variable or program function: 0 for the first operand of a
// term, 1 for one after an operator.
double TExpressionEvaluator::Factor(double Neutral)
{
    double value = 0;
    if (FLook == QLatin1Char('(')) {
        const TDepthGuard depth(*this);
        Next();
        SkipWhite();
        value = Expression();
        Expect(QLatin1Char(')'));
    } else if (FLook == QLatin1Char('$') || FLook == QLatin1Char('@')) {
        const bool variable = FLook == QLatin1Char('$');
        Next();
        const QString name = ReadName();
        // ReadParameters() moves FErrorPos into the brackets. The name's position is restored so
        // that an unknown name, or a failure while evaluating it, is reported at the name.
        const int32_t namePos = FErrorPos;
        const QString params = ReadParameters();
        FErrorPos = namePos;
        if (variable) {
            TVarBasis* v = Variablen().Find(name);
            if (!v)
                Fail(QStringLiteral("Unbekannter Bezeichner \"%1\"").arg(name));
            // The parameters have to be applied before AsValue() fetches the number.
            v->UpdateValue(params);
            value = v->AsValue(Neutral);
        } else {
            TProgFunktion* f = ProgFunktionen().Find(name);
            if (!f)
                Fail(QStringLiteral("Unbekannte Funktion \"%1\"").arg(name));
            f->UpdateValue(params);
            value = f->AsValue(Neutral);
        }
    } else if (IsLetter(FLook)) {
        const QString name = ReadName();
        const int32_t index = MathFunctionIndex(name);
        if (index == 0)
            Fail(QStringLiteral("Unbekannte Funktion \"%1\"").arg(name));
        value = Function(index);
    } else if (IsAsciiDigit(FLook)) {
        value = Number();
    } else {
        FErrorPos = FPtr;
        Fail(QStringLiteral("Wert erwartet"));
    }
    // From here on an error belongs to whatever follows this operand, such as a missing bracket or
    // an unexpected character.
    FErrorPos = FPtr;
    return value;
}

double TExpressionEvaluator::Number()
{
    FErrorPos = FPtr;
    double value = 0;
    while (IsAsciiDigit(FLook)) {
        value = value * 10 + (FLook.unicode() - '0');
        Next();
    }
    // The separator must follow the digits directly; digits after it are optional. With a comma,
    // "3,25" becomes 3 + 2/10 + 5/100. A comma right after a digit is then read as part of the
    // number.
    if (FLook == SavedDecimalSeparator()) {
        Next();
        double scale = 1;
        while (IsAsciiDigit(FLook)) {
            scale *= 10;
            value += (FLook.unicode() - '0') / scale;
            Next();
        }
    }
    SkipWhite();
    // A digit string too long for a double grows to infinity and is reported as an overflow.
    return Checked(value);
}

double TExpressionEvaluator::Function(int Index)
{
    // Function calls recurse through Expression() just as brackets do, so each one takes a level
    // as well.
    const TDepthGuard depth(*this);
    Expect(QLatin1Char('('));
    const double x = Expression();
    double y = 0;
    // Min, Max and Power, numbers 13 to 15, read a second argument. Reordering kMathNames would
    // break this test as well as the cases below.
    if (Index >= 13) {
        Expect(QLatin1Char(','));
        y = Expression();
    }
    Expect(QLatin1Char(')'));
    switch (Index) {
    case 1: return Logarithm(x, std::log10);
    case 2: return Logarithm(x, std::log2);
    case 3: return Logarithm(x, std::log);
    case 4: return ToInt32(std::ceil(x));
    case 5: return ToInt32(std::floor(x));
    case 6: return std::fabs(x);
    case 7: return Checked(std::exp(x));
    case 8: return Frac(x);
    case 9: return double(RoundedInt(x));
    case 10: return Checked(x * x);
    case 11:
        if (x < 0)
            Fail(QStringLiteral("Ungültige Gleitkommaoperation"));
        return std::sqrt(x);
    case 12: return std::trunc(x);
    case 13: return y < x ? y : x;
    case 14: return y > x ? y : x;
    case 15: return Checked(std::pow(x, y));
    default: Fail(QStringLiteral("Unbekannte Funktion"));
    }
}

void TExpressionEvaluator::FillMathFunctionHelp(TStrings& Strings)
{
    // These lines follow the order of kMathNames but are not linked to it, so a new function needs
    // its own line here. They are UTF-8 because of the umlauts.
    static const char* const lines[] = {
        "Log10(|X|):Berechnet den ~Logarithmus zur Basis 10~.",
        "Log2(|X|):Berechnet den ~Logarithmus~ zur Basis 2~.",
        "Ln(|X|):Berechnet den ~natürlichen Logarithmus~.",
        "Ceil(|X|):Ermittelt den ~niedrigsten ganzzahligen Wert~, der größer oder gleich X ist.",
        "Floor(|X|):Ermittelt die ~höchste Ganzzahl~, die kleiner oder gleich X ist.",
        "Abs(|X|):Gibt den ~absoluten Wert~ des Arguments X zurück.",
        "Exp(|X|):Gibt ~e hoch X~ zurück, wobei e die Basis des natürlichen Logarithmus ist.",
        "Frac(|X|):Gibt den ~Nachkommaanteil~ von X zurück.",
        "Round(|X|):~Rundet den Wert~ von X auf den nächsten ganzzahligen Wert.",
        "Sqr(|X|):Gibt das ~Quadrat~ von X zurück.",
        "Sqrt(|X|):Gibt die ~Quadratwurzel~ von X zurück.",
        "Trunc(|X|):Gibt den ~Vorkommaanteil~ von X zurück.",
        "Min(|a,b|):Gibt den ~kleineren~ der beiden Werte a und b zurück.",
        "Max(|a,b|):Gibt den ~größeren~ der beiden Werte a und b zurück.",
        "Power(|b,e|):Errechnet aus der Basis (b) und dem Exponenten (e) die ~Potenz~.",
    };
    for (const char* line : lines)
        Strings.Add(QString::fromUtf8(line));
}
