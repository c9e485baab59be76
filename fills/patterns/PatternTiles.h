// A floor or wall of tiles with grout lines between them: the pattern holds one tile of the kinds in
// fills/tiles and hands it the drawing and its record.
#pragma once

#include "fills/PatternBasic.h"

#include <memory>

class TPatternTileBasic;

class TPatternTiles : public TPatternBasic {
public:
    // A default rectangle tile.
    TPatternTiles();
    explicit TPatternTiles(TReader* Reader);
    // A copy of a tile pattern (its tile copied by its kind); any other source gives the defaults.
    explicit TPatternTiles(const TPatternBasic* Source);
    // A copy of Tile; the given tile stays the caller's.
    explicit TPatternTiles(const TPatternTileBasic* Tile);
    ~TPatternTiles() override;

    TPatternBasic* Clone() const override { return new TPatternTiles(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill) override;

    TPatternTileBasic* Tile() const { return FTile.get(); }
    // Takes ownership of Tile; the tile held before is freed.
    void SetTile(TPatternTileBasic* Tile);

private:
    std::unique_ptr<TPatternTileBasic> FTile;
};
