// A picture tiled over the area: the loaded picture, optionally turned grey and tinted, scaled by
// the tile size into the output picture, and painted through a texture brush with plain or mirrored
// tiles, a turn and an offset. The picture travels inside the layout: the pattern keeps the bytes of
// the file it was loaded from through every copy and writes them unchanged; the file name is only
// information. The output picture and the brush are caches, made again when drawing finds them gone.
#pragma once

#include "fills/PatternBasic.h"
#include "platform/gdiplus/GdiPlusEnums.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TGPBitmap;
class TGPColorMatrix;
class TGPTextureBrush;

// The picture a new bitmap pattern shows, in the fill-pattern folder.
inline constexpr const char* DefaultTextureName = "Faltenwurf hell.jpg";
// Output pictures hold at most this many pixels; a larger tile size draws nothing.
inline constexpr int64_t MaxTextureOutPixels = 16'000'000;

class TPatternTexture : public TPatternBasic {
public:
    // The default picture of the fill-pattern folder.
    TPatternTexture();
    // A stored output picture is read over: the output is made again from the loaded picture.
    explicit TPatternTexture(TReader* Reader);
    // A copy of a bitmap pattern with its picture and file bytes; any other source gives the defaults.
    explicit TPatternTexture(const TPatternBasic* Source);
    ~TPatternTexture() override;

    TPatternBasic* Clone() const override { return new TPatternTexture(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // OutRect filled with the tiles; nothing without a loaded picture.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    bool PaintsInOnePass() const override { return true; }

    // Drops the picture and loads FileName; a file that cannot be read leaves no picture.
    void Load(const QString& FileName);
    const QString& TextureFile() const { return FTextureFile; }
    // The same name keeps the picture; an empty name drops it and keeps the name.
    void SetTextureFile(const QString& Value);
    TGPBitmap* BmpTextureOrg() const { return FBmpTextureOrg.get(); }
    TGPBitmap* BmpTextureOut() const { return FBmpTextureOut.get(); }
    // The bytes of the file the picture was loaded from, written as they are.
    const QByteArray& TextureBytes() const { return FTextureBytes; }
    // Makes the output picture and the brush when they are missing.
    void MakeCaches();
    const TGPColorMatrix* ColorMatrix() const { return FColorMatrix.get(); }
    TGPTextureBrush* TextureBrush() const { return FTextureBrush.get(); }

    bool TextFaerben() const { return FTextFaerben; }
    void SetTextFaerben(bool Value);
    int32_t TextHue() const { return FTextHue; }
    void SetTextHue(int32_t Value);
    uint8_t TextSat() const { return FTextSat; }
    void SetTextSat(uint8_t Value);
    uint8_t TextBri() const { return FTextBri; }
    void SetTextBri(uint8_t Value);
    float TileSize() const { return FTileSize; }
    void SetTileSize(float Value);
    float OffsetX() const { return FOffsetX; }
    void SetOffsetX(float Value);
    float OffsetY() const { return FOffsetY; }
    void SetOffsetY(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value);
    ::WrapMode WrapMode() const { return FWrapMode; }
    bool TileFlipX() const { return FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY; }
    void SetTileFlipX(bool Value);
    bool TileFlipY() const { return FWrapMode == WrapModeTileFlipY || FWrapMode == WrapModeTileFlipXY; }
    void SetTileFlipY(bool Value);

private:
    void DropOutput();
    void DropBrush();
    // Takes the picture from file bytes; a picture that cannot be decoded keeps its bytes only.
    void TakeBytes(const QByteArray& Bytes);

    QString FTextureFile;
    QByteArray FTextureBytes;
    std::unique_ptr<TGPBitmap> FBmpTextureOrg;
    std::unique_ptr<TGPBitmap> FBmpTextureOut;
    bool FTextFaerben = false;
    int32_t FTextHue = 180;
    uint8_t FTextSat = 50;
    uint8_t FTextBri = 100;
    float FTileSize = 1;
    float FOffsetX = 0;
    float FOffsetY = 0;
    float FAngle = 0;
    ::WrapMode FWrapMode = WrapModeTile;
    // Picture pixels to one pixel of the output picture: above 1 where the output is a smaller copy.
    float FOutScale = 1;
    std::unique_ptr<TGPTextureBrush> FTextureBrush;
    std::unique_ptr<TGPColorMatrix> FColorMatrix;
};

// Draws the light drapery of the default bitmap pattern and saves it as a JPEG file; false when the
// file cannot be written.
bool WriteDefaultTexturePicture(const QString& FileName);
