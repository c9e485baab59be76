// The tiles of the tiled pattern: rectangles, rhombs, hexagons, octagons with squares, elbow and
// parquet bond, each with its grout width and colour, its turn and the element fills of its tiles.
// A tile is stored as its type code followed by its own values; codes it does not know read as a
// rectangle tile, and sizes and grout widths read as the nearest the fill dialog sets.
//
// Painting: every walk ends after MaxPatternElements positions and paints nothing when a step is not a
// positive number. The rhomb tile keeps a texture of one colour period; a tile is painted by one thread
// at a time (the pattern that owns it paints under its lock), and whoever changes a setting calls
// CreateTexture before the next paint.
#pragma once

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFillBasic;
class TGPGraphicsPath;
class TMyGraphics;
class TPatternFill;
class TReader;
class TWriter;

enum TPatternTileType : uint8_t { pttRechteck, pttRaute, pttSechseck, pttAchteck, pttEllenbogen, pttParkett };
enum TPatternTileRechteckVersatz : uint8_t { ptrvKein, ptrvViertel, ptrvHalbe, ptrvDreiViertel };
enum TTileParkettAnordnung : uint8_t { tpaHHVV, tpaVVHH };
enum TTileParkettVersatz : uint8_t { tpvOhne, tpvRechts, tpvLinks, tpvUnten, tpvOben };

// Texture sides the rhomb tile caches at most; a larger period paints tile by tile.
inline constexpr int32_t MaxTileTextureSide = 4096;

class TPatternTileBasic : public TObject {
public:
    explicit TPatternTileBasic(TPatternTileType TileType) : FTileType(TileType) {}
    ~TPatternTileBasic() override;
    TPatternTileBasic(const TPatternTileBasic&) = delete;
    TPatternTileBasic& operator=(const TPatternTileBasic&) = delete;

    TPatternTileType TileType() const { return FTileType; }

    // Reads a tile record: the kind its type code names; any code but 1 to 5 reads a rectangle tile.
    static TPatternTileBasic* Load(TReader* Reader);
    // A new independent tile equal to this one.
    TPatternTileBasic* Clone() const;

    virtual void ReadBody(TReader* Reader) = 0;
    // The tiles with their own element fills and the grout; tiles crossing OutRect's edges are whole.
    virtual void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect);
    // The grout, then the union of all tiles filled with FillBasic over OutRect.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic);
    // The type code, then the kind's values.
    virtual void Write(TWriter* Writer) const;
    // Builds the cached texture again (the rhomb tile); the others drop it.
    virtual void CreateTexture();
    TGPTextureBrush* TextureBrush() const { return FTextureBrush.get(); }

    virtual float Drehung() const = 0;
    virtual float GroutWidth() const = 0;
    virtual ARGB FugenFarbe() const = 0;

    // One tile shape at a position: its outline relative to the position and its element fill; Rect
    // is set for shapes filled as a rectangle.
    struct TTileShape {
        std::unique_ptr<TGPGraphicsPath> Path;
        TPatternFill* Fill = nullptr;
        bool IsRect = false;
        TGPRectF Rect{};
    };
    // Everything placed at one position: the grout rings (outer outline with the tile outline, to be
    // filled alternately), then the tiles.
    struct TTileShapes {
        std::vector<std::unique_ptr<TGPGraphicsPath>> Grout;
        std::vector<TTileShape> Tiles;
    };
    virtual TTileShapes Shapes() const = 0;
    // Calls Place for every position over B in walk order and RowDone after each row (or column) with
    // the number of that row counted from 0. Nothing when a step is not a positive number; at most
    // MaxPatternElements positions. Returns the number of positions.
    virtual int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                         const std::function<void(int32_t)>& RowDone) const = 0;
    // The element fills of the tiles.
    virtual std::vector<TPatternFill*> Fills() const = 0;
    // The colour rule after row Row of the walk.
    virtual void RowColors(int32_t Row) = 0;

protected:
    // Every tile with its own fills over OutRect, the graphics' state restored afterwards.
    void DrawTiles(TMyGraphics* Graphics, const TGPRectF& OutRect);
    std::unique_ptr<TGPTextureBrush> FTextureBrush;

private:
    TPatternTileType FTileType;
};

// Members every kind shares: grout width and colour and the turn of the whole floor.
class TPatternTileCommon : public TPatternTileBasic {
public:
    using TPatternTileBasic::TPatternTileBasic;
    float Drehung() const override { return FDrehung; }
    void SetDrehung(float Value) { FDrehung = Value; }
    ARGB FugenFarbe() const override { return FFugenFarbe; }
    void SetFugenFarbe(ARGB Value) { FFugenFarbe = Value; }
    float FugenBreite() const { return FFugenBreite; }
    void SetFugenBreite(float Value) { FFugenBreite = Value; }
    float GroutWidth() const override { return FFugenBreite; }

protected:
    float FDrehung = 0;
    ARGB FFugenFarbe = 0xFF808080;
    float FFugenBreite = 0;
};

class TPatternTileRechteck : public TPatternTileCommon {
public:
    TPatternTileRechteck();
    explicit TPatternTileRechteck(TReader* Reader);
    explicit TPatternTileRechteck(const TPatternTileBasic* Source);
    ~TPatternTileRechteck() override;

    float SizeX() const { return FSizeX; }
    void SetSizeX(float Value) { FSizeX = Value; }
    float SizeY() const { return FSizeY; }
    void SetSizeY(float Value) { FSizeY = Value; }
    // The grout width.
    float SizeF() const { return FFugenBreite; }
    void SetSizeF(float Value) { FFugenBreite = Value; }
    TPatternTileRechteckVersatz Versatz() const { return FVersatz; }
    void SetVersatz(TPatternTileRechteckVersatz Value) { FVersatz = Value; }
    bool Fortlaufend() const { return FFortlaufend; }
    void SetFortlaufend(bool Value) { FFortlaufend = Value; }
    TPatternFill* KachelFuellung() const { return FKachelFuellung.get(); }

    void ReadBody(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TTileShapes Shapes() const override;
    int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                 const std::function<void(int32_t)>& RowDone) const override;
    std::vector<TPatternFill*> Fills() const override { return {FKachelFuellung.get()}; }
    void RowColors(int32_t Row) override;

private:
    float FSizeX = 100;
    float FSizeY = 50;
    TPatternTileRechteckVersatz FVersatz = ptrvViertel;
    bool FFortlaufend = true;
    std::unique_ptr<TPatternFill> FKachelFuellung;
};

class TPatternTileRaute : public TPatternTileCommon {
public:
    TPatternTileRaute();
    explicit TPatternTileRaute(TReader* Reader);
    explicit TPatternTileRaute(const TPatternTileBasic* Source);
    ~TPatternTileRaute() override;

    float RautenBreite() const { return FRautenBreite; }
    void SetRautenBreite(float Value) { FRautenBreite = Value; }
    float RautenHoehe() const { return FRautenHoehe; }
    void SetRautenHoehe(float Value) { FRautenHoehe = Value; }
    TPatternFill* RautenFuellung() const { return FRautenFuellung.get(); }

    void ReadBody(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void CreateTexture() override;
    TTileShapes Shapes() const override;
    int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                 const std::function<void(int32_t)>& RowDone) const override;
    std::vector<TPatternFill*> Fills() const override { return {FRautenFuellung.get()}; }
    void RowColors(int32_t Row) override;

private:
    float FRautenBreite = 90;
    float FRautenHoehe = 150;
    std::unique_ptr<TPatternFill> FRautenFuellung;
};

class TPatternTileSechseck : public TPatternTileCommon {
public:
    TPatternTileSechseck();
    explicit TPatternTileSechseck(TReader* Reader);
    explicit TPatternTileSechseck(const TPatternTileBasic* Source);
    ~TPatternTileSechseck() override;

    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value) { FGroesse = Value; }
    bool AufSpitze() const { return FAufSpitze; }
    void SetAufSpitze(bool Value) { FAufSpitze = Value; }
    TPatternFill* Fuellung() const { return FFuellung.get(); }

    void ReadBody(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TTileShapes Shapes() const override;
    int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                 const std::function<void(int32_t)>& RowDone) const override;
    std::vector<TPatternFill*> Fills() const override { return {FFuellung.get()}; }
    void RowColors(int32_t Row) override;

private:
    float FGroesse = 150;
    bool FAufSpitze = false;
    std::unique_ptr<TPatternFill> FFuellung;
};

class TPatternTileAchteck : public TPatternTileCommon {
public:
    TPatternTileAchteck();
    explicit TPatternTileAchteck(TReader* Reader);
    explicit TPatternTileAchteck(const TPatternTileBasic* Source);
    ~TPatternTileAchteck() override;

    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value) { FGroesse = Value; }
    bool Gedreht() const { return FGedreht; }
    void SetGedreht(bool Value) { FGedreht = Value; }
    TPatternFill* FuellungA() const { return FFuellungA.get(); }
    TPatternFill* FuellungQ() const { return FFuellungQ.get(); }

    void ReadBody(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TTileShapes Shapes() const override;
    int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                 const std::function<void(int32_t)>& RowDone) const override;
    std::vector<TPatternFill*> Fills() const override { return {FFuellungA.get(), FFuellungQ.get()}; }
    void RowColors(int32_t Row) override;

private:
    float FGroesse = 300;
    bool FGedreht = false;
    std::unique_ptr<TPatternFill> FFuellungA;
    std::unique_ptr<TPatternFill> FFuellungQ;
};

class TPatternTileEllenbogen : public TPatternTileCommon {
public:
    TPatternTileEllenbogen();
    explicit TPatternTileEllenbogen(TReader* Reader);
    explicit TPatternTileEllenbogen(const TPatternTileBasic* Source);
    ~TPatternTileEllenbogen() override;

    float Laenge() const { return FLaenge; }
    void SetLaenge(float Value) { FLaenge = Value; }
    bool Gespiegelt() const { return FGespiegelt; }
    void SetGespiegelt(bool Value) { FGespiegelt = Value; }
    TPatternFill* FuellungH() const { return FFuellungH.get(); }
    TPatternFill* FuellungV() const { return FFuellungV.get(); }

    void ReadBody(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TTileShapes Shapes() const override;
    int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                 const std::function<void(int32_t)>& RowDone) const override;
    std::vector<TPatternFill*> Fills() const override { return {FFuellungH.get(), FFuellungV.get()}; }
    void RowColors(int32_t Row) override;

private:
    float FLaenge = 200;
    bool FGespiegelt = false;
    std::unique_ptr<TPatternFill> FFuellungH;
    std::unique_ptr<TPatternFill> FFuellungV;
};

class TPatternTileParkett : public TPatternTileCommon {
public:
    TPatternTileParkett();
    explicit TPatternTileParkett(TReader* Reader);
    explicit TPatternTileParkett(const TPatternTileBasic* Source);
    ~TPatternTileParkett() override;

    float Laenge() const { return FLaenge; }
    void SetLaenge(float Value) { FLaenge = Value; }
    TTileParkettAnordnung Anordnung() const { return FAnordnung; }
    void SetAnordnung(TTileParkettAnordnung Value) { FAnordnung = Value; }
    TTileParkettVersatz Versatz() const { return FVersatz; }
    // Also decides whether the cells run in rows (none, right, left) or in columns.
    void SetVersatz(TTileParkettVersatz Value);
    bool Horizontal() const { return FHorizontal; }
    TPatternFill* FuellungH1() const { return FFuellungH1.get(); }
    TPatternFill* FuellungH2() const { return FFuellungH2.get(); }
    TPatternFill* FuellungV1() const { return FFuellungV1.get(); }
    TPatternFill* FuellungV2() const { return FFuellungV2.get(); }
    // Width and height of one cell.
    float StepX() const;
    float StepY() const;

    void ReadBody(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    TTileShapes Shapes() const override;
    int32_t Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                 const std::function<void(int32_t)>& RowDone) const override;
    std::vector<TPatternFill*> Fills() const override
    {
        return {FFuellungH1.get(), FFuellungH2.get(), FFuellungV1.get(), FFuellungV2.get()};
    }
    void RowColors(int32_t Row) override;

private:
    float FLaenge = 100;
    TTileParkettAnordnung FAnordnung = tpaVVHH;
    TTileParkettVersatz FVersatz = tpvOhne;
    bool FHorizontal = true;
    std::unique_ptr<TPatternFill> FFuellungH1;
    std::unique_ptr<TPatternFill> FFuellungH2;
    std::unique_ptr<TPatternFill> FFuellungV1;
    std::unique_ptr<TPatternFill> FFuellungV2;
};
