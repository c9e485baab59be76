// The frame line of area, form and shape fields: width, dash style, dash cap and alignment, the
// fills of the dashes and of the gaps, and optional parallel coloured bands inside the line.
#pragma once

#include "drawing/gdiplus/GPExtPen.h"
#include "foundation/styles/BlendInfo.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <memory>

class TFillLine;
class TGPGraphicsPath;
class TMyGraphics;
class TObjPool;
class TReader;
class TWriter;

// The ordinals are written to the stream and range-checked from laCenter to laOuter on reading, so
// their order must not change.
enum TLineAlignment : uint8_t { laCenter, laInner, laOuter };

// One coloured band running along the line. Position and width are fractions of the line width, so
// a band scales with the line it belongs to.
class TMultiLineInfo : public TObject {
public:
    TMultiLineInfo(uint32_t Color, float RelPos, float RelWidth);
    explicit TMultiLineInfo(TReader* Reader);
    explicit TMultiLineInfo(const TMultiLineInfo* Source);
    ~TMultiLineInfo() override;

    // Strokes Path with the band's pen at Pen's width and extended dash style.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen* Pen);
    void Write(TWriter* Writer) const;

    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t Value);
    float RelPos() const { return FRelPos; }
    void SetRelPos(float Value);
    float RelWidth() const { return FRelWidth; }
    void SetRelWidth(float Value);
    // Belongs to the band; its width and dash style are those of the last DrawPath.
    const TGPExtPen* Pen() const { return FPen.get(); }

private:
    void MakePen();
    void UpdateCompound();

    // ARGB, with alpha in the top byte.
    uint32_t FColor = 0;
    float FRelPos = 0;
    float FRelWidth = 0;
    // Every constructor creates it, and the setters and DrawPath use it without a null test.
    std::unique_ptr<TGPExtPen> FPen;
};

// The bands of one line, kept in paint order: the last one lies on top.
class TMultiLineInfos : public TObject {
public:
    // One default band: opaque blue, the middle fifth of the line.
    TMultiLineInfos();
    explicit TMultiLineInfos(TReader* Reader);
    explicit TMultiLineInfos(const TMultiLineInfos* Source);
    ~TMultiLineInfos() override;

    // Replaces the present bands with copies of Source's; pointers from GetLine should be fetched
    // again afterwards.
    void Copy(const TMultiLineInfos* Source);
    void Add(TMultiLineInfo* Info);
    void Delete(int32_t Index);
    void Exchange(int32_t Index1, int32_t Index2);
    int32_t Count() const;
    TMultiLineInfo* GetLine(int32_t Index) const;
    void SetLine(int32_t Index, TMultiLineInfo* Value);
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPExtPen* Pen);
    void Write(TWriter* Writer) const;

private:
    void ReadList(TReader* Reader);
    std::unique_ptr<TObjPool> FLines;
};

// Owns both fills and the band list, which exist from construction on, so their getters return no
// null pointer.
class TLineInfo : public TObject {
public:
    TLineInfo();
    TLineInfo(TBlendFillType FillType, uint32_t Color1, uint32_t Color2, float LineWidth);
    explicit TLineInfo(TReader* Reader);
    explicit TLineInfo(const TLineInfo* Source);
    ~TLineInfo() override;

    void Copy(const TLineInfo* Source);
    // Not const, because painting the bands sets the width and dash style of their pens. With
    // bands switched on, one object must not be painted by two threads at once.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path);
    // The rectangle to stroke so that the line stays inside OuterRect.
    TGPRectF GetLineRect(const TGPRectF& OuterRect) const;
    // What remains inside the line, whatever the alignment.
    TGPRectF GetInnerRect(const TGPRectF& OuterRect) const;
    void UpdateInnerRect(TGPRectF& InnerRect) const;
    // The area for the field's background, which depends on the alignment: it reaches the outer
    // edge, the middle or the inner edge of the line.
    TGPRectF GetFillRect(const TGPRectF& OuterRect) const;
    void UpdateFillRect(TGPRectF& InnerRect) const;

    void Read(TReader* Reader);
    // Reads into the existing gradient and leaves the remaining settings alone, apart from the
    // fill type.
    void ReadV2(TReader* Reader);
    void ReadV12(TReader* Reader);
    void Write(TWriter* Writer) const;

    float LineWidth() const { return FLineWidth; }
    void SetLineWidth(float Value) { FLineWidth = Value; }
    TExtDashStyle DashStyle() const { return FDashStyle; }
    void SetDashStyle(TExtDashStyle Value) { FDashStyle = Value; }
    int32_t DashCap() const { return FDashCap; }
    void SetDashCap(int32_t Value) { FDashCap = Value; }
    TLineAlignment LineAlignment() const { return FLineAlignment; }
    void SetLineAlignment(TLineAlignment Value) { FLineAlignment = Value; }
    bool DoMultiLines() const { return FDoMultiLines; }
    void SetDoMultiLines(bool Value) { FDoMultiLines = Value; }
    TFillLine* FillLine() const { return FFillLine.get(); }
    TFillLine* FillSpaces() const { return FFillSpaces.get(); }
    TMultiLineInfos* MultiLines() const { return FMultiLines.get(); }
    // Copies the bands; the caller keeps Value.
    void SetMultiLines(const TMultiLineInfos* Value) { FMultiLines->Copy(Value); }

private:
    float FLineWidth = 3;
    TExtDashStyle FDashStyle = edsSolid;
    // Kept as the plain number from the stream and turned into a cap when painting.
    int32_t FDashCap = 0;
    TLineAlignment FLineAlignment = laCenter;
    std::unique_ptr<TFillLine> FFillLine;
    std::unique_ptr<TFillLine> FFillSpaces;
    // Switches the painting of the bands; they are kept, copied and stored even when it is false.
    bool FDoMultiLines = false;
    std::unique_ptr<TMultiLineInfos> FMultiLines;
};
