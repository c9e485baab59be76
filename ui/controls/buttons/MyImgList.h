// The image list of the control library: takes PNG pictures with alpha (GDI+ bitmaps), refuses or
// scales pictures of another size, and draws a cell fitted into any rectangle, greyed when
// disabled, or turned in steps of 90 degrees. Cells are 22 x 22 after construction.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/vcl/ImgList.h"

#include <memory>

class TGPBitmap;
class TGPGraphics;
class TStream;

class TMyImageList : public TCustomImageList {
public:
    TMyImageList() : TCustomImageList(22, 22) {}
    TMyImageList(int32_t Width, int32_t Height) : TCustomImageList(Width, Height) {}

    // A smaller count deletes pictures from the end; a larger one changes nothing.
    void SetCount(int32_t Value);

    // Appends a picture of exactly the cell size; -1 (and nothing added) for another size or no
    // picture. The change notification fires in every case.
    int32_t AddPngImage(const TGPBitmap* Image);
    int32_t AddPngImage(TStream* Stream);
    // Appends any picture, stretched to the cell (aspect not kept) on transparent white.
    int32_t AddScaled(const TGPBitmap* Bitmap);
    int32_t AddScaled(TStream* Stream);
    void InsertPngImage(int32_t Index, const TGPBitmap* Image);
    void InsertPngImage(int32_t Index, TStream* Stream);
    // Replaces picture Index when the size matches; another size is ignored.
    void ReplacePngImage(int32_t Index, const TGPBitmap* Image);
    void ReplacePngImage(int32_t Index, TStream* Stream);
    void ReplaceScaled(int32_t Index, const TGPBitmap* Bitmap);
    void ReplaceScaled(int32_t Index, TStream* Stream);
    // A copy of picture Index; the caller owns it.
    std::unique_ptr<TGPBitmap> CreateImage(int32_t Index) const;

    // Picture Index fitted into OutRect (aspect kept, centred): at cell size through the list's cell
    // drawing, otherwise stretched; greyed (0.30 R + 0.59 G + 0.11 B) when not Enabled.
    void Draw(QPainter& Canvas, const TRect& OutRect, int32_t Index, bool Enabled);
    void Draw(TGPGraphics* Graphics, const TRect& OutRect, int32_t Index, bool Enabled);
    // Picture Index fitted into OutRect, turned about its centre: 1 = 90, 2 = 180, 3 = -90 degrees.
    void DrawRotate(TGPGraphics* Graphics, const TRect& OutRect, int32_t Index, int32_t Direction);
    // The rectangle Draw paints into.
    TRect FittedRect(const TRect& OutRect) const;

    using TCustomImageList::Draw;

private:
    QImage ScaledCell(const TGPBitmap* Bitmap) const;
};
