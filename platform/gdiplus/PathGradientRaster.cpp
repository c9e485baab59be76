#include "platform/gdiplus/PathGradientRaster.h"

#include "platform/rtl/Math.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PathGradientRaster {

namespace {

struct TVertex {
    double X, Y;
    double T;   // gradient position
    double W;   // weight of the surround colour: 0 at the centre point
    ARGB Color; // surround colour (unused where W is 0)
};

struct TPlane {
    double A = 0, B = 0, C = 0;
    double At(double X, double Y) const { return A * X + B * Y + C; }
};

// The plane through three values at the three vertices.
TPlane PlaneOf(const TVertex* V, double V0, double V1, double V2, double InvDet)
{
    const double X0 = V[0].X, Y0 = V[0].Y;
    const double DX1 = V[1].X - X0, DY1 = V[1].Y - Y0, DX2 = V[2].X - X0, DY2 = V[2].Y - Y0;
    const double D1 = V1 - V0, D2 = V2 - V0;
    TPlane P;
    P.A = (D1 * DY2 - D2 * DY1) * InvDet;
    P.B = (D2 * DX1 - D1 * DX2) * InvDet;
    P.C = V0 - P.A * X0 - P.B * Y0;
    return P;
}

inline int RampIndex(double T)
{
    if (!(T > 0))
        return 0;
    if (T >= 1)
        return RampSize - 1;
    return int(T * (RampSize - 1) + 0.5);
}

// A pixel from the gradient position T, the surround weight W and the weighted surround channels C
// (alpha, red, green, blue): the surround colour S = C / W blends towards the centre colour by the
// blend factor of T.
template <bool Linear, bool Opaque>
uint32_t ShadePixel(float T, float W, const float* C, const float* Cen, const float* Factor)
{
    const float Tc = T > 0 ? (T < 1 ? T : 1.0f) : 0.0f;
    const float F = Linear ? Tc : Factor[size_t(Tc * float(RampSize - 1) + 0.5f)];
    float Ch[4];
    if (W > 1e-6f) {
        const float Inv = 1.0f / W;
        for (int K = 0; K < 4; ++K) {
            const float S = C[K] * Inv;
            Ch[K] = S + (Cen[K] - S) * F;
        }
    } else {
        for (int K = 0; K < 4; ++K)
            Ch[K] = Cen[K];
    }
    if constexpr (Opaque) {
        auto Chan = [&](float V) { return uint32_t(std::clamp(V, 0.0f, 255.0f) + 0.5f); };
        return 0xFF000000u | (Chan(Ch[1]) << 16) | (Chan(Ch[2]) << 8) | Chan(Ch[3]);
    }
    const float A = std::clamp(Ch[0], 0.0f, 255.0f);
    const float Ka = A * (1.0f / 255.0f);
    auto Chan = [&](float V) { return uint32_t(std::clamp(V * Ka, 0.0f, A) + 0.5f); };
    return (uint32_t(A + 0.5f) << 24) | (Chan(Ch[1]) << 16) | (Chan(Ch[2]) << 8) | Chan(Ch[3]);
}

// Values that change linearly along a row of pixels: at pixel K of the row, V0 + K * D.
struct TRowValues {
    float T0, DT;       // gradient position
    float W0, DW;       // surround weight
    float C0[4], DC[4]; // weighted surround channels (alpha, red, green, blue)
};

// The pixels of a row from its linear values, four at a time where the processor allows: each
// value is computed from the row start (no running sums), so the lanes and the rest agree.
// Linear: the share of the centre colour is T itself; Opaque: every colour has alpha 255.
template <bool Linear, bool Opaque>
void ShadeRow(uint32_t* Out, int N, const TRowValues& R, const float* Cen, const float* Factor)
{
    int X = 0;
#if defined(__SSE2__)
    const __m128 Zero = _mm_setzero_ps(), One = _mm_set1_ps(1.0f), Half = _mm_set1_ps(0.5f);
    const __m128 Scale = _mm_set1_ps(float(RampSize - 1)), Max = _mm_set1_ps(255.0f);
    const __m128 Inv255 = _mm_set1_ps(1.0f / 255.0f), Tiny = _mm_set1_ps(1e-6f);
    const __m128 CenV[4] = {_mm_set1_ps(Cen[0]), _mm_set1_ps(Cen[1]), _mm_set1_ps(Cen[2]), _mm_set1_ps(Cen[3])};
    const __m128 T0 = _mm_set1_ps(R.T0), DT = _mm_set1_ps(R.DT), W0 = _mm_set1_ps(R.W0), DW = _mm_set1_ps(R.DW);
    const __m128 C0[4] = {_mm_set1_ps(R.C0[0]), _mm_set1_ps(R.C0[1]), _mm_set1_ps(R.C0[2]), _mm_set1_ps(R.C0[3])};
    const __m128 DC[4] = {_mm_set1_ps(R.DC[0]), _mm_set1_ps(R.DC[1]), _mm_set1_ps(R.DC[2]), _mm_set1_ps(R.DC[3])};
    constexpr int First = Opaque ? 1 : 0;
    __m128 K = _mm_setr_ps(0, 1, 2, 3);
    const __m128 Four = _mm_set1_ps(4.0f);
    for (; X + 4 <= N; X += 4, K = _mm_add_ps(K, Four)) {
        const __m128 Tc = _mm_min_ps(_mm_max_ps(_mm_add_ps(T0, _mm_mul_ps(K, DT)), Zero), One);
        __m128 F;
        if constexpr (Linear) {
            F = Tc;
        } else {
            alignas(16) int32_t Idx[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(Idx),
                            _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(Tc, Scale), Half)));
            F = _mm_setr_ps(Factor[Idx[0]], Factor[Idx[1]], Factor[Idx[2]], Factor[Idx[3]]);
        }
        const __m128 Wv = _mm_add_ps(W0, _mm_mul_ps(K, DW));
        const __m128 Has = _mm_cmpgt_ps(Wv, Tiny);
        const __m128 Inv = _mm_div_ps(One, Wv);
        __m128 Ch[4];
        for (int C = First; C < 4; ++C) {
            const __m128 S = _mm_mul_ps(_mm_add_ps(C0[C], _mm_mul_ps(K, DC[C])), Inv);
            const __m128 V = _mm_add_ps(S, _mm_mul_ps(_mm_sub_ps(CenV[C], S), F));
            Ch[C] = _mm_or_ps(_mm_and_ps(Has, V), _mm_andnot_ps(Has, CenV[C]));
        }
        __m128i P;
        if constexpr (Opaque) {
            auto Chan = [&](__m128 V) { return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(V, Zero), Max), Half)); };
            P = _mm_set1_epi32(int32_t(0xFF000000u));
            P = _mm_or_si128(P, _mm_slli_epi32(Chan(Ch[1]), 16));
            P = _mm_or_si128(P, _mm_slli_epi32(Chan(Ch[2]), 8));
            P = _mm_or_si128(P, Chan(Ch[3]));
        } else {
            const __m128 A = _mm_min_ps(_mm_max_ps(Ch[0], Zero), Max);
            const __m128 Ka = _mm_mul_ps(A, Inv255);
            auto Chan = [&](__m128 V) {
                return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_mul_ps(V, Ka), Zero), A), Half));
            };
            P = _mm_slli_epi32(_mm_cvttps_epi32(_mm_add_ps(A, Half)), 24);
            P = _mm_or_si128(P, _mm_slli_epi32(Chan(Ch[1]), 16));
            P = _mm_or_si128(P, _mm_slli_epi32(Chan(Ch[2]), 8));
            P = _mm_or_si128(P, Chan(Ch[3]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + X), P);
    }
#endif
    for (; X < N; ++X) {
        const float K = float(X);
        const float Ch[4] = {R.C0[0] + K * R.DC[0], R.C0[1] + K * R.DC[1], R.C0[2] + K * R.DC[2],
                             R.C0[3] + K * R.DC[3]};
        Out[X] = ShadePixel<Linear, Opaque>(R.T0 + K * R.DT, R.W0 + K * R.DW, Ch, Cen, Factor);
    }
}

using TShadeRow = void (*)(uint32_t*, int, const TRowValues&, const float*, const float*);

TShadeRow ShadeRowFor(const TScene& Scene)
{
    if (Scene.LinearFactor)
        return Scene.Opaque ? ShadeRow<true, true> : ShadeRow<true, false>;
    return Scene.Opaque ? ShadeRow<false, true> : ShadeRow<false, false>;
}

// The target's pixels, taken once: a QImage hands out a row only after checking it is not shared.
struct TPixels {
    uint32_t* Bits;
    qsizetype Stride; // in pixels
    int W, H;
};

// Reach[I] is how far the pixels painted reach beyond the edge from V[I] to V[I + 1]: the scene's
// reach on the edges of the figure, next to nothing on the edges a neighbouring triangle shares.
void FillTriangle(const TPixels& Target, const TScene& Scene, const TVertex* V, int RowFrom, int RowTo,
                  const double* EdgeReach)
{
    const double Det = (V[1].X - V[0].X) * (V[2].Y - V[0].Y) - (V[2].X - V[0].X) * (V[1].Y - V[0].Y);
    if (!(std::abs(Det) > 1e-9))
        return;
    const double InvDet = 1.0 / Det;
    const double Orient = Det > 0 ? 1.0 : -1.0;

    // Edge lines as signed distances, positive inside.
    TPlane Edge[3];
    for (int I = 0; I < 3; ++I) {
        const TVertex& P = V[I];
        const TVertex& Q = V[(I + 1) % 3];
        const double DX = Q.X - P.X, DY = Q.Y - P.Y;
        const double Len = std::hypot(DX, DY);
        if (Len <= 0)
            return;
        Edge[I].A = -DY / Len * Orient;
        Edge[I].B = DX / Len * Orient;
        Edge[I].C = -(Edge[I].A * P.X + Edge[I].B * P.Y);
    }

    const double Reach = Scene.Reach;
    const int W = Target.W, H = Target.H;
    double MinY = std::min({V[0].Y, V[1].Y, V[2].Y}) - Reach, MaxY = std::max({V[0].Y, V[1].Y, V[2].Y}) + Reach;
    double MinX = std::min({V[0].X, V[1].X, V[2].X}) - Reach, MaxX = std::max({V[0].X, V[1].X, V[2].X}) + Reach;
    if (MinY > RowTo + 1 || MaxY < RowFrom)
        return;
    const int Y0 = std::max({0, RowFrom, ClampTo<int>(std::ceil(MinY - 0.5))});
    const int Y1 = std::min({H - 1, RowTo, ClampTo<int>(std::floor(MaxY - 0.5))});
    if (Y0 > Y1 || MaxX < 0 || MinX > W)
        return;

    const TPlane TP = PlaneOf(V, V[0].T, V[1].T, V[2].T, InvDet);
    TPlane WP, CP[4];
    if (!Scene.RampOnly) {
        WP = PlaneOf(V, V[0].W, V[1].W, V[2].W, InvDet);
        for (int Ch = 0; Ch < 4; ++Ch) {
            const int Shift = 24 - 8 * Ch;
            auto Val = [&](int I) { return V[I].W * double((V[I].Color >> Shift) & 0xFF); };
            CP[Ch] = PlaneOf(V, Val(0), Val(1), Val(2), InvDet);
        }
    }
    const TShadeRow Shade = ShadeRowFor(Scene);
    const float Cen[4] = {float(GetAlpha(Scene.CenterColor)), float(GetRed(Scene.CenterColor)),
                          float(GetGreen(Scene.CenterColor)), float(GetBlue(Scene.CenterColor))};

    // Where each edge line (moved out by the reach) crosses a row: x = Slope * y + Offset, a bound
    // on the left or on the right; a level edge bounds the rows instead.
    struct TSide {
        int Kind; // 1 left bound, -1 right bound, 0 level
        double Slope, Offset;
    };
    TSide Sides[3];
    for (int I = 0; I < 3; ++I) {
        const TPlane& E = Edge[I];
        if (std::abs(E.A) > 1e-12)
            Sides[I] = {E.A > 0 ? 1 : -1, -E.B / E.A, -(E.C + EdgeReach[I]) / E.A};
        else
            Sides[I] = {0, E.B, E.C + EdgeReach[I]};
    }

    for (int Y = Y0; Y <= Y1; ++Y) {
        const double PY = Y + 0.5;
        double XL = MinX, XR = MaxX;
        bool Empty = false;
        for (const TSide& S : Sides) {
            const double X = S.Slope * PY + S.Offset;
            if (S.Kind > 0)
                XL = std::max(XL, X);
            else if (S.Kind < 0)
                XR = std::min(XR, X);
            else if (X < 0)
                Empty = true;
        }
        if (Empty)
            continue;
        const int X0 = std::max(0, ClampTo<int>(std::ceil(XL - 0.5)));
        const int X1 = std::min(W - 1, ClampTo<int>(std::floor(XR - 0.5)));
        if (X0 > X1)
            continue;
        uint32_t* Line = Target.Bits + Y * Target.Stride;
        const double PX0 = X0 + 0.5;
        if (Scene.RampOnly) {
            // Fixed-point steps of T along the row: the inner loop of nearly every fill.
            const double Scale = RampSize - 1;
            const double TStart = TP.At(PX0, PY) * Scale + 0.5;
            const double TStep = TP.A * Scale;
            const auto& Ramp = Scene.Ramp;
            if (std::abs(TStart) < 1e6 && std::abs(TStep * (X1 - X0 + 1)) < 1e6) {
                int64_t Acc = int64_t(TStart * 65536.0);
                const int64_t Step = int64_t(TStep * 65536.0);
                for (int X = X0; X <= X1; ++X, Acc += Step) {
                    const int64_t I = std::clamp<int64_t>(Acc >> 16, 0, RampSize - 1);
                    Line[X] = Ramp[size_t(I)];
                }
            } else {
                for (int X = X0; X <= X1; ++X)
                    Line[X] = Ramp[size_t(RampIndex(TP.At(X + 0.5, PY)))];
            }
            continue;
        }
        TRowValues R;
        R.T0 = float(TP.At(PX0, PY));
        R.DT = float(TP.A);
        R.W0 = float(WP.At(PX0, PY));
        R.DW = float(WP.A);
        for (int C = 0; C < 4; ++C) {
            R.C0[C] = float(CP[C].At(PX0, PY));
            R.DC[C] = float(CP[C].A);
        }
        Shade(Line + X0, X1 - X0 + 1, R, Cen, Scene.Factor.data());
    }
}

} // namespace

namespace {

void RenderRows(const TPixels& Target, const TScene& Scene, int RowFrom, int RowTo)
{
    const double Reach = Scene.Reach;
    const double Everywhere[3] = {Reach, Reach, Reach};
    // A ray of a fan that lies between two of its triangles turning the same way is no edge of the
    // figure: reaching beyond it would paint the pixels about the centre again and again (many times
    // over in a fan of many thin triangles), and what lies beyond the outline there is reached by the
    // triangle whose rays enclose it.
    constexpr double Shared = 1e-4;
    thread_local std::vector<int> Turn;
    // Inner parts first: the reach of the ring triangles must win over them near the focus edge.
    for (const TFigure& F : Scene.Figures) {
        const size_t N = F.Outer.size();
        if (N < 2 || F.Colors.size() != N)
            continue;
        const bool Focus = F.Inner.size() == N;
        if (!Focus) {
            Turn.assign(N, 0);
            for (size_t I = 0; I < N; ++I) {
                const QPointF A = F.Outer[I] - F.Center, B = F.Outer[(I + 1) % N] - F.Center;
                const double Cross = A.x() * B.y() - A.y() * B.x();
                // A piece of outline of no length (the closing point of a figure) turns neither way
                // and separates nothing.
                Turn[I] = Cross > 1e-9 ? 1 : Cross < -1e-9 ? -1 : A == B ? 2 : 0;
            }
        }
        auto RayReach = [&](size_t I) {
            size_t K = (I + N - 1) % N;
            for (size_t Steps = 0; Turn[K] == 2 && Steps < N; ++Steps)
                K = (K + N - 1) % N;
            size_t L = I;
            for (size_t Steps = 0; Turn[L] == 2 && Steps < N; ++Steps)
                L = (L + 1) % N;
            return (Turn[K] == 1 || Turn[K] == -1) && Turn[K] == Turn[L] ? Shared : Reach;
        };
        const TVertex C{F.Center.x(), F.Center.y(), 1.0, 0.0, Scene.CenterColor};
        for (size_t I = 0; I < N; ++I) {
            const size_t J = (I + 1) % N;
            const QPointF& A = Focus ? F.Inner[I] : F.Outer[I];
            const QPointF& B = Focus ? F.Inner[J] : F.Outer[J];
            TVertex Tri[3] = {C,
                              {A.x(), A.y(), Focus ? 1.0 : 0.0, Focus ? 0.0 : 1.0, F.Colors[I]},
                              {B.x(), B.y(), Focus ? 1.0 : 0.0, Focus ? 0.0 : 1.0, F.Colors[J]}};
            if (Focus) {
                FillTriangle(Target, Scene, Tri, RowFrom, RowTo, Everywhere);
            } else {
                const double EdgeReach[3] = {RayReach(I), Reach, RayReach(J)};
                FillTriangle(Target, Scene, Tri, RowFrom, RowTo, EdgeReach);
            }
        }
    }
    for (const TFigure& F : Scene.Figures) {
        const size_t N = F.Outer.size();
        if (N < 2 || F.Colors.size() != N || F.Inner.size() != N)
            continue;
        for (size_t I = 0; I < N; ++I) {
            const size_t J = (I + 1) % N;
            const TVertex P0{F.Outer[I].x(), F.Outer[I].y(), 0.0, 1.0, F.Colors[I]};
            const TVertex P1{F.Outer[J].x(), F.Outer[J].y(), 0.0, 1.0, F.Colors[J]};
            const TVertex Q0{F.Inner[I].x(), F.Inner[I].y(), 1.0, 1.0, F.Colors[I]};
            const TVertex Q1{F.Inner[J].x(), F.Inner[J].y(), 1.0, 1.0, F.Colors[J]};
            const TVertex T1[3] = {P0, P1, Q1};
            const TVertex T2[3] = {P0, Q1, Q0};
            FillTriangle(Target, Scene, T1, RowFrom, RowTo, Everywhere);
            FillTriangle(Target, Scene, T2, RowFrom, RowTo, Everywhere);
        }
    }
}

} // namespace

void Render(QImage& Target, const TScene& Scene)
{
    if (Target.isNull() || Target.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const TPixels Pixels{reinterpret_cast<uint32_t*>(Target.bits()), Target.bytesPerLine() / 4, Target.width(),
                         Target.height()};
    // Large pictures are split into bands of rows, each painted by its own thread; every band
    // walks all triangles, so the bands share nothing but the read-only scene. As many bands as the
    // process may run on cores (its affinity, not the machine's count): on one core the threads
    // would only take turns.
    const int H = Pixels.H;
    const int Bands = std::clamp(
        int(std::min<double>(QThread::idealThreadCount(), double(Pixels.W) * H / 131072.0)), 1, std::min(H, 16));
    if (Bands <= 1) {
        RenderRows(Pixels, Scene, 0, H - 1);
        return;
    }
    std::vector<std::thread> Workers;
    Workers.reserve(size_t(Bands - 1));
    for (int B = 1; B < Bands; ++B)
        Workers.emplace_back(RenderRows, std::cref(Pixels), std::cref(Scene), B * H / Bands, (B + 1) * H / Bands - 1);
    RenderRows(Pixels, Scene, 0, H / Bands - 1);
    for (std::thread& W : Workers)
        W.join();
}

} // namespace PathGradientRaster
