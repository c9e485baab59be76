/*
 * Passes drawing and storing on to the one tile object it owns, adding only the base settings of a
 * pattern. Drawing, writing and copying use FTile without a check, so it must never be null.
 */
#include "fills/patterns/PatternTiles.h"

#include "fills/tiles/PatternTile.h"

TPatternTiles::TPatternTiles() : TPatternBasic(ptTiles, false), FTile(std::make_unique<TPatternTileRechteck>()) {}

TPatternTiles::TPatternTiles(TReader* Reader) : TPatternBasic(ptTiles, false) { ReadSettings(Reader); }

TPatternTiles::TPatternTiles(const TPatternBasic* Source) : TPatternBasic(ptTiles, false)
{
    const auto* source = dynamic_cast<const TPatternTiles*>(Source);
    if (!source) {
        FTile = std::make_unique<TPatternTileRechteck>();
        return;
    }
    CopySettings(source);
    // Clone keeps the concrete kind of the tile, and each pattern owns its own copy.
    FTile.reset(source->FTile->Clone());
}

TPatternTiles::TPatternTiles(const TPatternTileBasic* Tile) : TPatternBasic(ptTiles, false), FTile(Tile->Clone()) {}

TPatternTiles::~TPatternTiles() = default;

void TPatternTiles::SetTile(TPatternTileBasic* Tile) { FTile.reset(Tile); }

void TPatternTiles::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    // The tile's record follows the base settings, in the order Write puts them, and the tile held
    // before is freed.
    FTile.reset(TPatternTileBasic::Load(Reader));
}

void TPatternTiles::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    FTile->Write(Writer);
}

void TPatternTiles::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) { FTile->Draw(Graphics, OutRect); }

void TPatternTiles::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill)
{
    FTile->Draw(Graphics, OutRect, ElementFill);
}
