// Numeric expressions of the variable kind "Ausdruck (Wert)": decimal numbers, "$" variables, "@" program
// functions, fifteen mathematical functions and the operators + - * / % \ ^. A single-pass recursive-descent reader
// that computes while it reads and stops at the first error with a German message and the fault's position.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>

class TStrings;

TAGORA_EXCEPTION(EExpressionError, Exception);

// One level of nested evaluation on the calling thread, held for the life of the guard. The brackets and function
// calls of every evaluator and each variable that computes its value from other variables take one level each, so a
// chain of variables that name one another is bounded together with the brackets inside them, and the recursion
// stays well within the stack of any thread that evaluates (the user-interface thread and the preview workers).
class TEvalLevel {
public:
    TEvalLevel();
    ~TEvalLevel();
    TEvalLevel(const TEvalLevel&) = delete;
    TEvalLevel& operator=(const TEvalLevel&) = delete;
    // False when MaxDepth levels were held already: the guard then holds none, and the caller refuses to go deeper.
    bool Held() const { return FHeld; }
    // The levels one thread may hold at once.
    static constexpr int32_t MaxDepth = 256;

private:
    bool FHeld;
};

class TExpressionEvaluator : public TObject {
public:
    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& Value);

    // Evaluates Expression; on an error returns 0 and puts the message into Error.
    double Calculate(const QString& Expression, QString& Error);
    // Evaluates the stored expression; errors raise EExpressionError.
    double Value();
    // 1-based start of the part being read; after an error, where the faulty part begins.
    int32_t ErrorPos() const { return FErrorPos; }
    int32_t ErrorLen() const { return FPtr - FErrorPos + 1; }

    // Appends the help lines of the mathematical functions, "Name(|X|):Beschreibung".
    static void FillMathFunctionHelp(TStrings& Strings);

private:
    void Start();
    void Next();
    void SkipWhite();
    [[noreturn]] void Fail(const QString& Message) const;
    void Expect(QChar C);
    QString ReadName();
    QString ReadParameters();
    double Expression();
    double Term();
    double Factor(double Neutral);
    double Number();
    double Function(int Index);
    // Holds one more level for an open bracket; past MaxDepth levels the reading fails at the bracket.
    struct TDepthGuard {
        explicit TDepthGuard(TExpressionEvaluator& Eval);
        TEvalLevel FLevel;
    };

    QString FExpression;
    QChar FLook;
    int32_t FPtr = 0;
    int32_t FErrorPos = 0;

public:
    // Brackets, function calls and references to computed variables nested deeper than this, counted across the
    // evaluators of a thread, are an error, so the reader's recursion has a bound.
    static constexpr int32_t MaxDepth = TEvalLevel::MaxDepth;
};

// Index 1 to 15 of a mathematical function name (letters A to Z in either case), 0 for none.
int32_t MathFunctionIndex(const QString& Name);

// The decimal separator that numeric reading uses, saved once at program start.
QChar SavedDecimalSeparator();
