// Percentages as the program shows them to a person.
#pragma once

#include <QString>

#include <cstdint>

// The number, a blank and the sign: "50 %", as every percentage the program shows.
inline QString PercentText(int64_t Percent) { return QString::number(Percent) + QStringLiteral(" %"); }
