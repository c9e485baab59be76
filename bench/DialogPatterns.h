// Every pattern kind as the fill dialog's page makes it at its defaults, for the benchmarks that paint or
// print each kind, the Christmas stars first.
#pragma once

#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"
#include "fills/tiles/PatternTile.h"

#include <memory>

namespace dialogpatterns {

// The rows, in the order they run: the Christmas stars first.
enum TKind : int {
    // Values count up from 0 without gaps and serve as indexes into KindNames, so a kind inserted
    // here needs its name at the same place there.
    kXmasFixed,
    kXmasScattered,
    kFlower,
    kStar,
    kCircles,
    kRays,
    kStripes,
    kThreads,
    kVichy,
    kTartan,
    kConfetti,
    kSquares,
    kShapes,
    kRhombs,
    kBitmap,
    // The tile kinds from here to kTileParquet have no case of their own in DialogPattern; its
    // default branch passes them on to DialogTile.
    kTileRectangle,
    kTileRhomb,
    kTileHexagon,
    kTileOctagon,
    kTileElbow,
    kTileParquet,
    // Must stay last: its value is the number of kinds before it, 21 now, and it sizes KindNames.
    // It is no pattern itself.
    kKinds
};

// Indexed by TKind, for example KindNames[16] is "TileRhomb" for kTileRhomb. A surplus name does
// not compile, but a missing one does and leaves a null pointer at the end.
inline const char* const KindNames[kKinds] = {
    "ChristmasStarsFixed", "ChristmasStarsScattered", "Flower", "Star", "Circles", "Rays", "Stripes",
    "Threads", "Vichy", "Tartan", "Confetti", "Squares", "Shapes", "Rhombs", "Bitmap", "TileRectangle",
    "TileRhomb", "TileHexagon", "TileOctagon", "TileElbow", "TileParquet",
};

// Gives the caller a new tile on each call. The defaults it starts from are built once, on the
// first call, and stay alive until the program ends, so their address remains valid for every tile
// made from them.
inline std::unique_ptr<TPatternTileBasic> DialogTile(TKind Kind)
{
    // The dialog makes every tile kind from the rectangle's defaults.
    static const TPatternTileRechteck defaults;
    switch (Kind) {
    case kTileRectangle: return std::make_unique<TPatternTileRechteck>(&defaults);
    case kTileRhomb: return std::make_unique<TPatternTileRaute>(&defaults);
    case kTileHexagon: return std::make_unique<TPatternTileSechseck>(&defaults);
    case kTileOctagon: return std::make_unique<TPatternTileAchteck>(&defaults);
    case kTileElbow: return std::make_unique<TPatternTileEllenbogen>(&defaults);
    // Takes kTileParquet and also any value without a case above, so a new tile kind left out here
    // turns into parquet without a warning.
    default: return std::make_unique<TPatternTileParkett>(&defaults);
    }
}

// The pattern as the fill dialog's page makes it when the fill had another kind.
inline std::unique_ptr<TPatternBasic> DialogPattern(TKind Kind)
{
    switch (Kind) {
    case kXmasFixed: return std::make_unique<TPatternXmasStar>();
    case kXmasScattered: {
        auto xmas = std::make_unique<TPatternXmasStar>();
        // The only difference between the two Christmas star rows; kXmasFixed keeps the value the
        // constructor sets.
        xmas->SetDoRepeat(false);
        return xmas;
    }
    case kFlower: return std::make_unique<TPatternFlower>();
    case kStar: return std::make_unique<TPatternStar>();
    case kCircles: return std::make_unique<TPatternCircles>();
    case kRays: return std::make_unique<TPatternRays>();
    case kStripes: return std::make_unique<TPatternStripes>();
    case kThreads: return std::make_unique<TPatternThreads>();
    case kVichy: return std::make_unique<TPatternVichy>();
    case kTartan: return std::make_unique<TPatternTartan>();
    case kConfetti: return std::make_unique<TPatternKonfetti>();
    case kSquares: return std::make_unique<TPatternQuadrate>();
    case kShapes: return std::make_unique<TPatternShapes>();
    case kRhombs: return std::make_unique<TPatternRauten>();
    case kBitmap: return std::make_unique<TPatternTexture>();
    // Reached by the six tile kinds. A new kind that is not a tile needs its own case above, or it
    // comes out as parquet tiles under its own name.
    default: {
        auto tiles = std::make_unique<TPatternTiles>();
        // SetTile is given a bare pointer: after release() the unique_ptr no longer deletes the
        // tile, so it outlives this statement.
        tiles->SetTile(DialogTile(Kind).release());
        return tiles;
    }
    }
}

} // namespace dialogpatterns
