// Every picture effect with each of its parameters at one extreme value, as code can set it and the
// program's writer then stores it: the effects' tests and the writer of the hostile effect layouts share it.
#pragma once

#include "pictures/effects/BildEffekte.h"
#include "platform/rtl/Math.h"

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace EffektExtremes {

// The values every parameter is set to in turn; a byte takes 0 or 255, a NaN leaves integers alone.
inline const std::vector<double>& Values()
{
    static const std::vector<double> values = {1e9, -1e9, double(INT_MAX), double(INT_MIN),
                                               std::numeric_limits<double>::quiet_NaN()};
    return values;
}

// Sets every parameter that reading bounds to X; Booleans, colours and kernel types stay.
struct TSetVisitor {
    double X;
    template <class T> void operator()(T&) {}
    void operator()(int32_t& Value, int32_t, int32_t)
    {
        if (!std::isnan(X))
            Value = ClampTo<int32_t>(X);
    }
    void operator()(uint8_t& Value, int32_t, int32_t)
    {
        if (!std::isnan(X))
            Value = X > 0 ? 255 : 0;
    }
    void operator()(double& Value, double, double) { Value = X; }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(E& Value, E, E)
    {
        if (!std::isnan(X))
            Value = static_cast<E>(ClampTo<int32_t>(X));
    }
};

// Counts the bounded parameters that lie outside their range (or are NaN).
struct TOutsideVisitor {
    int32_t Outside = 0;
    template <class T> void operator()(T&) {}
    void operator()(int32_t& Value, int32_t Min, int32_t Max) { Outside += Value < Min || Value > Max; }
    void operator()(uint8_t& Value, int32_t Min, int32_t Max) { Outside += Value < Min || Value > Max; }
    void operator()(double& Value, double Min, double Max) { Outside += !(Value >= Min && Value <= Max); }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(E& Value, E Min, E Max)
    {
        Outside += int32_t(Value) < int32_t(Min) || int32_t(Value) > int32_t(Max);
    }
};

template <class... T> struct TTypes {};

using TAlleEffekte =
    TTypes<TBF_Helligkeit, TBF_Farben, TBF_Transparenz, TBF_Deckungsgrad, TBF_SepiaMono, TBF_SepiaColor, TBF_Emboss,
           TBF_SplitBlur, TBF_GaussianBlur, TBF_NoiseMono, TBF_NoiseColor, TBF_Mosaik, TBF_Triangle, TBF_RippleTri,
           TBF_RippleTooth, TBF_RippleRandom, TBF_Posterize, TBF_Solarise, TBF_Solarise3, TBF_Inverse,
           TBF_EdgeDetection, TBF_Cartoon, TBF_OilPainting, TBF_ColorAverage, TBF_ColorSubstitution,
           TBF_SwapColors, TBF_Bitonal, TBF_Distortion, TBF_Blur, TBF_Motion, TBF_HighPass, TBF_Sharpen, TBF_Soften,
           TBF_DilateAndErode, TBF_StainedGlass, TBF_FuzzyBlur, TBF_AbstractColors>;

// Runs Visitor over the parameters of Effekt; False for a stage or an effect not in the list.
template <class V, class... T>
bool VisitParams(TBildFilterBasis* Effekt, V& Visitor, TTypes<T...>)
{
    const auto one = [&]<class E>(E*) {
        auto* typed = dynamic_cast<E*>(Effekt);
        if (typed)
            typed->P.Fields(Visitor);
        return typed != nullptr;
    };
    return (one(static_cast<T*>(nullptr)) || ...);
}

template <class V>
bool VisitParams(TBildFilterBasis* Effekt, V& Visitor)
{
    return VisitParams(Effekt, Visitor, TAlleEffekte{});
}

} // namespace EffektExtremes
