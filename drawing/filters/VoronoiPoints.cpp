/*
 * Turns a bitmap into stained glass by assigning each pixel to a nearby seed and painting every
 * cell in its mean colour. BmpStainedGlass first scatters one seed per grid block, then walks the
 * rows, using AddRange to narrow the seeds to those near the row and a distance formula to choose
 * among them. AddPixel gathers pixels and channel totals in the chosen seed. Averages are taken
 * only after the last row, when the cells are complete, and edge tracing comes last.
 */
#include "drawing/filters/VoronoiPoints.h"

#include "platform/rtl/Math.h"

#include <cmath>
#include <cstdlib>

// Converting to double before subtracting avoids integer overflow. Offsets of 3 and 4 give 5;
// offsets of 1 and 1 give 1.41, rounded to 1.
int32_t EuclideanDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    const double Dx = double(X1) - X2, Dy = double(Y1) - Y2;
    return int32_t(Round(std::sqrt(Dx * Dx + Dy * Dy)));
}

int32_t ManhattanDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    return std::abs(X1 - X2) + std::abs(Y1 - Y2);
}

int32_t ChebyshevDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    return std::max(std::abs(X1 - X2), std::abs(Y1 - Y2));
}

TPixels::TPixels() : FObjPool(new TObjPool(true)) {}

TPixels::~TPixels() { delete FObjPool; }

void TPixels::Add(TPixel* Pixel) { FObjPool->Add(Pixel); }

TVoronoiPoint::TVoronoiPoint() : FPixels(new TPixels) {}

TVoronoiPoint::~TVoronoiPoint() { delete FPixels; }

void TVoronoiPoint::AddPixel(TPixel* Pixel)
{
    FBlueTotal += Pixel->Blue();
    FGreenTotal += Pixel->Green();
    FRedTotal += Pixel->Red();
    FPixels->Add(Pixel);
}

// Integer division drops the fraction: a total of 10 over 4 pixels gives 2. The early return
// avoids dividing by zero for a seed that attracted no pixels.
void TVoronoiPoint::CalculateAverages()
{
    const int32_t N = FPixels->Count();
    if (N == 0)
        return;
    FBlueAverage = FBlueTotal / N;
    FGreenAverage = FGreenTotal / N;
    FRedAverage = FRedTotal / N;
}

TVoronoiPoints::TVoronoiPoints(bool AutoFree) : FObjPool(new TObjPool(AutoFree)) {}

TVoronoiPoints::~TVoronoiPoints() { delete FObjPool; }

void TVoronoiPoints::Add(TVoronoiPoint* Point) { FObjPool->Add(Point); }

void TVoronoiPoints::AddRange(const TVoronoiPoints* Source, int32_t rowOffset, int32_t blockSize)
{
    // The 64-bit reach keeps the sums below from overflowing with huge block sizes. With blockSize
    // 10, row 50 accepts seeds from row 30 to row 70 inclusive.
    const int64_t Reach = 2 * int64_t(blockSize);
    for (int32_t I = 0; I < Source->Count(); ++I) {
        TVoronoiPoint* P = Source->GetItem(I);
        if (P->YOffset() - Reach <= rowOffset && rowOffset <= P->YOffset() + Reach)
            Add(P);
    }
}

void TVoronoiPoints::Clear() { FObjPool->Clear(); }

std::unique_ptr<TGPBitmap> BmpStainedGlass(std::unique_ptr<TGPBitmap> Source, int32_t BlockSize, double BlockFactor,
                                           TDistanceFormulaType DistanceType, bool HighlightEdges,
                                           uint8_t EdgeThreshold, ARGB EdgeColor)
{
    if (!Source)
        return nullptr;
    // A block size of 0 would never advance the seed grid.
    const int32_t S = std::max(BlockSize, 1);
    auto Result = NewResultBitmap(Source.get());
    {
        // Both locks live in this inner block so that they end before Source is released and
        // BmpTraceEdges reads Result.
        TBmpLock Src(Source.get(), ImageLockModeRead);
        TBmpLock Dst(Result.get(), ImageLockModeWrite);
        if (!Src.Ok() || !Dst.Ok())
            return Result;
        const int32_t W = Src.Width(), H = Src.Height();
        TVoronoiPoints Seeds(true);
        // Refers to seeds owned by Seeds, so clearing it for each row frees nothing, and pixels
        // added through it land in the seeds themselves.
        TVoronoiPoints Candidates(false);

        // Each block seeds the generator from its own pixels, so a picture always gives the same cells.
        for (int64_t Y = 0; Y < int64_t(H) - S; Y += S)
            for (int64_t X = 0; X < int64_t(W) - S; X += S) {
                // Wrapping on overflow does no harm, since the sum only has to be repeatable.
                uint32_t Sum = 0;
                for (int64_t BY = Y; BY < Y + S; ++BY) {
                    const uint8_t* P = Src.Pixel(int32_t(X), int32_t(BY));
                    for (int64_t BX = 0; BX < S; ++BX, P += 4)
                        Sum += uint32_t(P[0]) + P[1] + P[2];
                }
                RandSeed = Sum;
                auto* Seed = new TVoronoiPoint;
                // The column is drawn before the row; swapping the two calls would move the seeds
                // and change every picture.
                Seed->SetXOffset(int32_t(X) + Random(S));
                Seed->SetYOffset(int32_t(Y) + Random(S));
                Seeds.Add(Seed);
            }

        // A seed this close is accepted without looking further, even if a later one is nearer. S
        // 10 and BlockFactor 4 give 2.5, which rounds to 2 in the default half-to-even mode.
        const double StopAt = std::nearbyint(double(S) / BlockFactor);
        // A start value that some candidate always meets: with seeds present, a pixel is at most
        // 2S-1 columns and 2S-1 rows from one, so even the Manhattan distance stays within 4S-2.
        const int64_t Far = 4 * int64_t(S);
        for (int32_t Y = 0; Y < H; ++Y) {
            // The candidates depend on the row only.
            Candidates.Clear();
            Candidates.AddRange(&Seeds, Y, S);
            // Happens only when there are no seeds at all, that is, when width or height does not
            // exceed S. Otherwise the last seed row is at least H-2S, within reach of the bottom
            // row.
            if (Candidates.Count() == 0)
                continue;
            for (int32_t X = 0; X < W; ++X) {
                int32_t Best = 0;
                int64_t Nearest = Far;
                for (int32_t K = 0; K < Candidates.Count(); ++K) {
                    const TVoronoiPoint* C = Candidates.GetItem(K);
                    int32_t D;
                    switch (DistanceType) {
                    case dftManhattan: D = ManhattanDistance(C->XOffset(), C->YOffset(), X, Y); break;
                    case dftChebyshev: D = ChebyshevDistance(C->XOffset(), C->YOffset(), X, Y); break;
                    default: D = EuclideanDistance(C->XOffset(), C->YOffset(), X, Y); break;
                    }
                    // On a tie the later candidate wins: distances 7, 5, 5 with StopAt 2 select
                    // the third.
                    if (D <= Nearest) {
                        Nearest = D;
                        Best = K;
                        if (double(Nearest) <= StopAt)
                            break;
                    }
                }
                const uint8_t* P = Src.Pixel(X, Y);
                auto* Px = new TPixel;
                Px->SetXOffset(X);
                Px->SetYOffset(Y);
                Px->SetBlue(P[0]);
                Px->SetGreen(P[1]);
                Px->SetRed(P[2]);
                Candidates.GetItem(Best)->AddPixel(Px);
            }
        }

        for (int32_t I = 0; I < Seeds.Count(); ++I) {
            TVoronoiPoint* Seed = Seeds.GetItem(I);
            Seed->CalculateAverages();
            TPixels* Cell = Seed->Pixels();
            for (int32_t J = 0; J < Cell->Count(); ++J) {
                const TPixel* Px = Cell->GetPixel(J);
                uint8_t* Out = Dst.Pixel(Px->XOffset(), Px->YOffset());
                // The mean of byte values stays within 0 to 255, so the cast loses nothing.
                Out[0] = uint8_t(Seed->BlueAverage());
                Out[1] = uint8_t(Seed->GreenAverage());
                Out[2] = uint8_t(Seed->RedAverage());
                Out[3] = 255;
            }
        }
    }
    Source.reset();
    if (HighlightEdges)
        Result = BmpTraceEdges(Result.get(), EdgeThreshold, EdgeColor);
    return Result;
}
