// The thumbnails of the 438 predefined shapes for the shape pickers, rendered once when the shape
// engine starts (64 by 64 pixels, filled in the pickers' sea green on white) and only stretch-drawn
// afterwards, and the order in which the pickers show the identifiers. Also the engine's start and
// stop, which make and free the editor pens and the one instance ShapeBitmaps.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TGPBitmap;
class TGPExtPolygon;

using TDrawBmpFillProc = std::function<void(const TIntegerDynArray& Values)>;

// The colour the thumbnails are filled with.
inline constexpr uint32_t ShapeThumbnailColor = 0xFF20B2AA;

class TGPPolygonBitmaps : public TObject {
public:
    TGPPolygonBitmaps();
    ~TGPPolygonBitmaps() override;
    TGPPolygonBitmaps(const TGPPolygonBitmaps&) = delete;
    TGPPolygonBitmaps& operator=(const TGPPolygonBitmaps&) = delete;

    int32_t BmpWidth() const { return FBmpWidth; }
    int32_t BmpHeight() const { return FBmpHeight; }
    // The thumbnail of an identifier 1 .. 438, null for any other value.
    const TGPBitmap* Bitmap(int32_t ClipForm) const;
    // A user-drawn outline offered in the pickers as well (entry 0); not owned.
    TGPExtPolygon* UserClipForm = nullptr;

    // Stretch-draws the thumbnail of ClipForm into OutRect; any value outside 1 .. 438 draws nothing.
    void DrawClipForm(QPainter* Canvas, const TRect& OutRect, int32_t ClipForm) const;
    // Hands the identifiers in picker order to FillProc: with a user form 439 starting with 0, else
    // the 438 predefined ones.
    void FillClipForms(const TDrawBmpFillProc& FillProc) const;

    // The picker order: all 440 identifiers, 0 first and 439 last.
    static const std::vector<uint16_t>& PickerOrder();

private:
    void MakeBitmaps();

    std::vector<std::unique_ptr<TGPBitmap>> FBitmaps; // item k is identifier k + 1
    int32_t FBmpWidth = 64;
    int32_t FBmpHeight = 64;
};

// The program's thumbnails; made by InitShapeEngine, or on first use.
TGPPolygonBitmaps* ShapeBitmaps();

// Start of the shape engine: the editor pens, then the thumbnails. Stop frees them again.
void InitShapeEngine();
void DoneShapeEngine();
