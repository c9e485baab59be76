// A text as a list of per-character GDI+ paths, each with its box, reference point and turn: the
// base of the letter effects (letters along circles and curves, twisted letters, glows that hug the
// letters, letters in alternating colours, background shapes per line).
#pragma once

#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Basics.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TGPGraphicsPath;
class TGPRegion;
class TGPFontFamily;
class TGPSolidBrush;
class TMyGraphics;

using TSingleDynArray = std::vector<float>;
using TPointFDynArray = std::vector<TGPPointF>;
using TRectFDynArray = std::vector<TGPRectF>;
using TGPColors = std::vector<ARGB>;

class TGPTextCharInfo : public TObject {
public:
    // Path's bounds become the box; Path itself (the caller's) is turned by -Rotate about the box's
    // centre and moved by Offset; the character keeps a copy with winding fill.
    TGPTextCharInfo(TGPGraphicsPath* Path, float Rotate, const TGPPointF& Offset);
    // A copy of Path (built about the origin) placed at Center and turned by Rotate; the box's
    // vertical extent comes from LineRect.
    TGPTextCharInfo(const TGPGraphicsPath* Path, const TGPPointF& Center, float Rotate, const TGPRectF& LineRect);
    // A copy of Path with the box Bounds and the reference point at the box's centre.
    TGPTextCharInfo(const TGPGraphicsPath* Path, const TGPRectF& Bounds);
    ~TGPTextCharInfo() override;

    // Moves the path by CharPos - Center, turns it by -Angle about CharPos and centres the box on
    // CharPos; Center itself stays.
    void MoveAndRotate(const TGPPointF& CharPos, float Angle);
    float HalfWidth() const { return FCenter.X - FCharRect.X; }
    // Adds the silhouette grown by Thickness (holes and inner bays filled) to Region and returns its
    // outermost top-left, bottom-left, top-right and bottom-right points.
    void AddOversized(TGPRegion* Region, float Thickness, TGPPointF& Ptl, TGPPointF& Pbl, TGPPointF& Ptr,
                      TGPPointF& Pbr) const;

    const TGPPointF& Center() const { return FCenter; }
    void SetCenter(const TGPPointF& Value) { FCenter = Value; }
    TGPGraphicsPath* CharPath() const { return FCharPath.get(); }
    const TGPRectF& CharRect() const { return FCharRect; }
    float Rotate() const { return FRotate; }
    void SetRotate(float Value) { FRotate = Value; }
    bool NewLine() const { return FNewLine; }
    void SetNewLine(bool Value) { FNewLine = Value; }

private:
    friend class TGPTextCharPaths;
    std::unique_ptr<TGPGraphicsPath> FCharPath;
    float FRotate = 0;
    TGPRectF FCharRect;
    TGPPointF FCenter;
    bool FNewLine = false;
};

class TGPTextCharPaths : public TObject {
public:
    TGPTextCharPaths();
    // One character per marker range of TextPath, turned and moved by the next entries of Rotates and
    // Offsets (both repeat over the text); RotPath receives every changed character. Characters that
    // nothing turns or moves are split from a copy of TextPath only when first asked for: plain text
    // is drawn from RotPath alone.
    TGPTextCharPaths(TGPGraphicsPath* TextPath, bool Rotate, bool Offset, const TSingleDynArray& Rotates,
                     const TPointFDynArray& Offsets, TGPGraphicsPath* RotPath, const TGPRectF& TxtRect,
                     float LineHeight);
    // Text laid out letter by letter along the guide path Path (not changed); letters are pushed on
    // until they no longer overlap the one before; those that do not fit are dropped.
    TGPTextCharPaths(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const QString& Text,
                     const TGPFontFamily* Family, float Size, int32_t Style, bool RotateChars, TAlignment Alignment);
    ~TGPTextCharPaths() override;

    void AddCharPath(const TGPGraphicsPath* CharPath, const TGPPointF& CharPos, float Angle, const TGPRectF& LineRect);
    void TwistChars(bool DoRotate, bool DoOffset, const TSingleDynArray& Rotates, const TPointFDynArray& Offsets);
    void DrawGlowChars(TMyGraphics* Graphics, const TGPRectF& TxtRect, ARGB Color, float Thickness, float Offset);
    void FillMultiColors(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath, const TGPColors& Colors,
                         bool Oszilierend);
    bool GetLineRects(TRectFDynArray& LineRects, bool TextBounds) const;
    void GetTextPath(TGPGraphicsPath* TextPath) const;

    int32_t Count() const
    {
        Split();
        return FChars.Count();
    }
    void SetCount(int32_t Value);
    TGPTextCharInfo* GetItems(int32_t Index) const
    {
        Split();
        return FChars.ItemAs<TGPTextCharInfo>(Index);
    }
    TGPTextCharInfo* Items(int32_t Index) const { return GetItems(Index); }
    // The glow region built by the first DrawGlowChars (null before).
    const TGPRegion* GlowRegion() const { return FRegion.get(); }

private:
    void Append(TGPTextCharInfo* Info) const { FChars.Add(Info); }
    // Splits TextPath into characters; RotPath (when given) receives them as changed.
    void SplitPath(const TGPGraphicsPath* TextPath, bool Rotate, bool Offset, const TSingleDynArray& Rotates,
                   const TPointFDynArray& Offsets, TGPGraphicsPath* RotPath) const;
    // Makes the characters of a deferred split (a no-op otherwise); two threads may ask at once.
    void Split() const
    {
        if (!FUnsplit.load(std::memory_order_acquire))
            return;
        SplitNow();
    }
    void SplitNow() const;
    void PlaceAlongPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const QString& Text,
                        const TGPFontFamily* Family, float Size, int32_t Style, bool RotateChars, TAlignment Alignment);

    mutable TObjPool FChars{true};
    // The text path of a deferred split, set while FUnsplit is.
    mutable std::unique_ptr<TGPGraphicsPath> FSource;
    mutable std::atomic<bool> FUnsplit{false};
    mutable std::mutex FSplitLock;
    std::unique_ptr<TGPRegion> FRegion;
    std::mutex FRegionLock;
};

// The characters of Text separated by CR LF, for text written top to bottom.
QString CharsToLines(const QString& Text);
// Fills a copy of Path, laid out at the origin with the size of Rect, aligned in Frame:
// HorzAlign 1 right, 2 centred; VertAlign 1 centred, 2 bottom; other values left or top.
void FillPathAligned(TMyGraphics* Graphics, TGPSolidBrush* Brush, const TGPGraphicsPath* Path, const TGPRectF& Rect,
                     const TGPRectF& Frame, uint8_t HorzAlign, int32_t VertAlign);
