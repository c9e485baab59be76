// Stained glass: Voronoi cells around seeds spread over a grid of blocks, each cell filled with
// the mean colour of its pixels.
#pragma once

#include "drawing/filters/GPBmpStuff.h"
#include "foundation/containers/ObjPool.h"

enum TDistanceFormulaType : int32_t { dftEuclidean, dftManhattan, dftChebyshev };

int32_t EuclideanDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
int32_t ManhattanDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
int32_t ChebyshevDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

class TPixel : public TObject {
public:
    int32_t XOffset() const { return FXOffset; }
    void SetXOffset(int32_t V) { FXOffset = V; }
    int32_t YOffset() const { return FYOffset; }
    void SetYOffset(int32_t V) { FYOffset = V; }
    uint8_t Blue() const { return FBlue; }
    void SetBlue(uint8_t V) { FBlue = V; }
    uint8_t Green() const { return FGreen; }
    void SetGreen(uint8_t V) { FGreen = V; }
    uint8_t Red() const { return FRed; }
    void SetRed(uint8_t V) { FRed = V; }

private:
    int32_t FXOffset = 0;
    int32_t FYOffset = 0;
    uint8_t FBlue = 0;
    uint8_t FGreen = 0;
    uint8_t FRed = 0;
};

// Owns its pixels.
class TPixels : public TObject {
public:
    TPixels();
    ~TPixels() override;
    void Add(TPixel* Pixel);
    int32_t Count() const { return FObjPool->Count(); }
    TPixel* GetPixel(int32_t Index) const { return FObjPool->ItemAs<TPixel>(Index); }
    TPixel* Items(int32_t Index) const { return GetPixel(Index); }

private:
    TObjPool* FObjPool;
};

class TVoronoiPoint : public TObject {
public:
    TVoronoiPoint();
    ~TVoronoiPoint() override;
    TVoronoiPoint(const TVoronoiPoint&) = delete;
    TVoronoiPoint& operator=(const TVoronoiPoint&) = delete;

    // Adds the pixel's channels to the totals; the cell takes ownership of the pixel.
    void AddPixel(TPixel* Pixel);
    // Mean colour of the cell's pixels; an empty cell keeps its averages.
    void CalculateAverages();

    int32_t XOffset() const { return FXOffset; }
    void SetXOffset(int32_t V) { FXOffset = V; }
    int32_t YOffset() const { return FYOffset; }
    void SetYOffset(int32_t V) { FYOffset = V; }
    int32_t BlueTotal() const { return FBlueTotal; }
    int32_t GreenTotal() const { return FGreenTotal; }
    int32_t RedTotal() const { return FRedTotal; }
    int32_t BlueAverage() const { return FBlueAverage; }
    int32_t GreenAverage() const { return FGreenAverage; }
    int32_t RedAverage() const { return FRedAverage; }
    TPixels* Pixels() const { return FPixels; }

private:
    int32_t FXOffset = 0;
    int32_t FYOffset = 0;
    int32_t FBlueTotal = 0;
    int32_t FGreenTotal = 0;
    int32_t FRedTotal = 0;
    int32_t FBlueAverage = 0;
    int32_t FGreenAverage = 0;
    int32_t FRedAverage = 0;
    TPixels* FPixels;
};

// Owns its points or only refers to them, as chosen at creation.
class TVoronoiPoints : public TObject {
public:
    explicit TVoronoiPoints(bool AutoFree);
    ~TVoronoiPoints() override;
    TVoronoiPoints(const TVoronoiPoints&) = delete;
    TVoronoiPoints& operator=(const TVoronoiPoints&) = delete;

    void Add(TVoronoiPoint* Point);
    // Appends, in Source's order, the points whose row lies within two block sizes of rowOffset.
    void AddRange(const TVoronoiPoints* Source, int32_t rowOffset, int32_t blockSize);
    void Clear();
    int32_t Count() const { return FObjPool->Count(); }
    TVoronoiPoint* GetItem(int32_t Index) const { return FObjPool->ItemAs<TVoronoiPoint>(Index); }
    TVoronoiPoint* Items(int32_t Index) const { return GetItem(Index); }

private:
    TObjPool* FObjPool;
};

// A new bitmap of Voronoi cells; Source is released. BlockSize below 1 acts as 1.
std::unique_ptr<TGPBitmap> BmpStainedGlass(std::unique_ptr<TGPBitmap> Source, int32_t BlockSize, double BlockFactor,
                                           TDistanceFormulaType DistanceType, bool HighlightEdges,
                                           uint8_t EdgeThreshold, ARGB EdgeColor);
