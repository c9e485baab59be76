// TGPEnvelopeText: the strips of an envelope's text lines, found by scanning the flattened outline
// at the top and the baseline of each line, then laid out by the block layout's line rules.
#include "text/glyphs/GPEnvelopeText.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Math.h"

#include <algorithm>

namespace {

enum TETLineType : uint8_t { lineNone = 0, lineTop = 1, lineBottom = 2, lineBoth = 3 };

struct THorScan {
    float hcPosX;
    TETLineType hcType;
};

// Crossings of one text line with the outline, ordered by their x rounded to whole units; a
// crossing equal to earlier ones comes before them.
class TPointsX {
public:
    void Add(float PosX, TETLineType LineType)
    {
        const int64_t Key = Round(PosX);
        const auto It = std::lower_bound(FScans.begin(), FScans.end(), Key,
                                         [](const THorScan& S, int64_t K) { return Round(S.hcPosX) < K; });
        FScans.insert(It, THorScan{PosX, LineType});
    }
    int32_t Count() const { return int32_t(FScans.size()); }
    const THorScan& GetItem(int32_t Idx) const { return FScans[size_t(Idx)]; }

private:
    std::vector<THorScan> FScans;
};

// Half-open in y, so a vertex shared by two edges counts once and horizontal edges never.
void AddCrossing(TPointsX& List, float Y, TETLineType LineType, const TGPPointF& P1, const TGPPointF& P2)
{
    if ((P1.Y <= Y && Y < P2.Y) || (P2.Y <= Y && Y < P1.Y))
        List.Add(P1.X + (P2.X - P1.X) * (Y - P1.Y) / (P2.Y - P1.Y), LineType);
}

void ScanEnvelope(const TGPGraphicsPath& Envelope, TPointsX& List, float Y, TETLineType LineType)
{
    const std::vector<TGPPointF>& Pts = Envelope.Points();
    const std::vector<uint8_t>& Types = Envelope.Types();
    TGPPointF Prev, First;
    int32_t Edges = 0;
    for (size_t I = 0; I < Pts.size(); ++I) {
        if ((Types[I] & PathPointTypePathTypeMask) == PathPointTypeStart) {
            Prev = First = Pts[I];
            Edges = 0;
            continue;
        }
        AddCrossing(List, Y, LineType, Prev, Pts[I]);
        Prev = Pts[I];
        if ((Types[I] & PathPointTypeCloseSubpath) && Edges > 0)
            AddCrossing(List, Y, LineType, Pts[I], First);
        ++Edges;
    }
}

} // namespace

TGPEnvelopeText::TGPEnvelopeText(const TGPGraphicsPath* PathEnvelope, float Flatness)
    : FEnvelope(std::make_unique<TGPGraphicsPath>(PathEnvelope ? *PathEnvelope : TGPGraphicsPath()))
{
    FEnvelope->Flatten(nullptr, Flatness);
}

TGPEnvelopeText::~TGPEnvelopeText() = default;

int32_t TGPEnvelopeText::GetEnvelopeText(TGPGraphicsPath* PathOutput, const QString& Text, bool HardBreaks,
                                         bool DoScale, bool TextFill, const QString& LFExChars, float& LineHeight)
{
    SetJustification(HardBreaks ? btjustHard : btjustFull);
    const TEXTMETRICW Tm = TextMetrics();
    const float Hh = float(Tm.tmHeight), A = float(Tm.tmAscent), D = float(Tm.tmDescent);
    const float IL = float(Tm.tmInternalLeading), E = float(Tm.tmExternalLeading);
    // A factor of 0 (older files store none) is single spacing, as in the block layout.
    const float Factor = LineHeight > 0 ? LineHeight : 1.0f;
    const float Extra = float(Round(double(Hh) * Factor - Hh));
    const float Gap = D + E + Extra;
    const float Pitch = A + Gap;
    LineHeight = Pitch;
    FStrips.clear();
    TGPRectF B;
    if (FEnvelope->GetPointCount() > 0)
        FEnvelope->GetBounds(&B);
    if (Pitch <= 0)
        return 0;
    const int64_t N = std::clamp<int64_t>(Trunc(double(B.Height + Gap) / Pitch), 0, 100000);
    const float Used = float(N) * Pitch - Gap;
    float Top = B.Y + (B.Height - Used) / 2;
    for (int64_t Line = 0; Line < N; ++Line) {
        TPointsX Crossings;
        ScanEnvelope(*FEnvelope, Crossings, Top, lineTop);
        ScanEnvelope(*FEnvelope, Crossings, Top + A, lineBottom);
        uint8_t State = lineNone;
        float StartX = 0;
        for (int32_t I = 0; I < Crossings.Count(); ++I) {
            const THorScan& S = Crossings.GetItem(I);
            if (State == lineBoth)
                FStrips.push_back(TBTStrip{StartX, Top + A - IL, S.hcPosX - StartX});
            State ^= S.hcType;
            if (State == lineBoth)
                StartX = S.hcPosX;
        }
        Top += Pitch;
    }
    return LayoutStrips(Text, FStrips, DoScale, TextFill, LFExChars, PathOutput);
}
