// Delphi's rounding: Round halves to even, Trunc toward zero.
#pragma once

#include <cmath>
#include <cstdint>

inline int64_t Round(double X)
{
    return static_cast<int64_t>(std::nearbyint(X));
} // default FE_TONEAREST: halves to even
inline int64_t Trunc(double X) { return static_cast<int64_t>(std::trunc(X)); }
inline double Frac(double X) { return X - std::trunc(X); }
inline double Int(double X) { return std::trunc(X); }
