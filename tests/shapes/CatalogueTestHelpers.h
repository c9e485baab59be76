// Helpers of the catalogue tests: building a shape alone, reading its parts' points, the area a run of
// points encloses, and comparing a family member with the turned or mirrored image of another member.
#pragma once

#include "shapes/ExtPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace catalogue_test {

inline std::vector<int32_t> List(const TIntegerDynArray& L) { return std::vector<int32_t>(L.begin(), L.end()); }

inline std::unique_ptr<TGPExtPolygon> Build(int32_t Form, float Value = 0.2f)
{
    return std::make_unique<TGPExtPolygon>(nullptr, Form, Value, Value, Value, Value);
}

// The points of one part as they run: start, control points, end.
inline std::vector<TGPPointF> PartPoints(const TGPPolyBasisPart* Part)
{
    std::vector<TGPPointF> pts{Part->Ps()};
    if (Part->PartType() == pptBezier3)
        pts.push_back(static_cast<const TGPPolyBezier3Part*>(Part)->SP());
    if (Part->PartType() == pptBezier4) {
        pts.push_back(static_cast<const TGPPolyBezier4Part*>(Part)->SP1());
        pts.push_back(static_cast<const TGPPolyBezier4Part*>(Part)->SP2());
    }
    pts.push_back(Part->Pe());
    return pts;
}

// Every point of every part, control points included, in order.
inline std::vector<TGPPointF> AllPoints(const TGPExtPolygon& O)
{
    std::vector<TGPPointF> pts;
    for (const auto& part : O.Parts())
        for (const TGPPointF& p : PartPoints(part.get()))
            pts.push_back(p);
    return pts;
}

// The area a closed run of points encloses, positive where it runs clockwise on screen.
inline double SignedArea(const std::vector<TGPPointF>& P)
{
    double sum = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TGPPointF& a = P[i];
        const TGPPointF& b = P[(i + 1) % P.size()];
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    return sum / 2;
}

enum class TTransform { R90, R180, R270, MX, MY, MD, MA };

inline TGPPointF Transformed(TTransform T, const TGPPointF& P)
{
    const double x = P.X, y = P.Y;
    switch (T) {
    case TTransform::R90: return TGPPointF{float(1 - y), float(x)};
    case TTransform::R180: return TGPPointF{float(1 - x), float(1 - y)};
    case TTransform::R270: return TGPPointF{float(y), float(1 - x)};
    case TTransform::MX: return TGPPointF{float(1 - x), float(y)};
    case TTransform::MY: return TGPPointF{float(x), float(1 - y)};
    case TTransform::MD: return TGPPointF{float(y), float(x)};
    case TTransform::MA: return TGPPointF{float(1 - y), float(1 - x)};
    }
    return P;
}

// A member given as the image of a base: part k is the image of part (k + Shift) mod n, or with
// Reversed of part (Shift - k) mod n run backwards.
struct TMember {
    int32_t Id;
    TTransform T;
    int32_t Base;
    bool Reversed;
    int32_t Shift;
};

// The points of a member that differ from the image of its base: (part, point index in PartPoints).
inline std::vector<std::pair<int32_t, int32_t>> TransformDifferences(const TMember& M)
{
    const auto base = Build(M.Base), member = Build(M.Id);
    const int32_t n = base->PartCount();
    EXPECT_EQ(member->PartCount(), n) << M.Id;
    std::vector<std::pair<int32_t, int32_t>> diffs;
    for (int32_t k = 0; k < std::min(n, member->PartCount()); ++k) {
        const int32_t from = M.Reversed ? ((M.Shift - k) % n + n) % n : (k + M.Shift) % n;
        std::vector<TGPPointF> want = PartPoints(base->Part(from));
        for (TGPPointF& p : want)
            p = Transformed(M.T, p);
        if (M.Reversed)
            std::reverse(want.begin(), want.end()); // also swaps the two control points of a 4-point part
        const std::vector<TGPPointF> got = PartPoints(member->Part(k));
        EXPECT_EQ(got.size(), want.size()) << M.Id << " part " << k;
        for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
            // Written members keep their literals: 0.67 is the Single nearest 0.67, while 1 - 0.33 in
            // Singles may land a unit of the last place away.
            if (std::abs(got[i].X - want[i].X) > 1e-7f || std::abs(got[i].Y - want[i].Y) > 1e-7f)
                diffs.emplace_back(k, int32_t(i));
    }
    return diffs;
}

} // namespace catalogue_test
