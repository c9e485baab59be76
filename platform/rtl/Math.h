// Delphi's rounding: Round halves to even, Trunc toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A double converted to an integer type, with values beyond its range giving its limits and NaN giving 0,
// so that no hostile or degenerate coordinate reaches an undefined conversion.
template <class TInt>
inline TInt ClampTo(double X)
{
    if (std::isnan(X))
        return 0;
    // The limits as doubles: max() + 1 is exact for every width, min() is exact already.
    constexpr double upper = -2.0 * static_cast<double>(std::numeric_limits<TInt>::min() / 2);
    constexpr double lower = static_cast<double>(std::numeric_limits<TInt>::min());
    if (X >= upper)
        return std::numeric_limits<TInt>::max();
    if (X < lower)
        return std::numeric_limits<TInt>::min();
    return static_cast<TInt>(X);
}

// Halves to even (default FE_TONEAREST); beyond the int64_t range its limits, NaN 0.
inline int64_t Round(double X) { return ClampTo<int64_t>(std::nearbyint(X)); }
inline int64_t Trunc(double X) { return ClampTo<int64_t>(std::trunc(X)); }
inline double Frac(double X) { return X - std::trunc(X); }
inline double Int(double X) { return std::trunc(X); }
