// Text formulas and text functions: "$name" and "@name" references, literal parts "Þ…", function lists "{#|<4-}"
// that keep digits or letters, change case, reverse, remove characters or select characters by position. Malformed
// selections and operations never raise; an unknown name ends the formula with an error text.
#pragma once

#include <QString>

#include <cstdint>

// Result of a text formula, with the first name that could not be resolved (1-based position and length).
struct TTextFormulaResult {
    QString Result;
    QString Error;
    int32_t ErrorPos = 0;
    int32_t ErrorLen = 0;
};

QString ExpandTextFormula(const QString& Text);
TTextFormulaResult ExpandTextFormulaEx(const QString& Text);
void ExpandTextFormula(const QString& Text, QString& Result, QString& Error, int32_t& ErrorPos, int32_t& ErrorLen);

// Applies the function list that starts at the "{" of List ("{A|<3-}") to Text.
QString ApplyTextFunctionList(const QString& Text, const QString& List);
// A character selection ("3-5", "<3,-2", ",2"); an empty or malformed one selects as its digits allow.
QString ApplyCharSelection(const QString& Text, const QString& Selection);
