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
    // Counts one more open bracket for the life of the guard; past MaxDepth the reading fails at the bracket.
    struct TDepthGuard {
        TDepthGuard(TExpressionEvaluator& Eval);
        ~TDepthGuard() { --FEval.FDepth; }
        TDepthGuard(const TDepthGuard&) = delete;
        TDepthGuard& operator=(const TDepthGuard&) = delete;
        TExpressionEvaluator& FEval;
    };

    QString FExpression;
    QChar FLook;
    int32_t FPtr = 0;
    int32_t FErrorPos = 0;
    int32_t FDepth = 0;

public:
    // Brackets (and function calls) nested deeper than this are an error, so the reader's recursion has a bound.
    static constexpr int32_t MaxDepth = 256;
};

// Index 1 to 15 of a mathematical function name (letters A to Z in either case), 0 for none.
int32_t MathFunctionIndex(const QString& Name);

// The decimal separator that numeric reading uses, saved once at program start.
QChar SavedDecimalSeparator();
