// The shape field: a catalogue shape stretched over the field, with outline, inner fill and a text in
// the shape's text rectangle, which the text-rectangle editor moves side by side; warped text follows
// the shape where the shape allows it. A second "inner form" with its own outline and fill is kept
// and stored with the field but not drawn.
#pragma once

#include "fields/text/FeldTextBasis.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TFillInfo;
class TGPExtPolygons;
class TGPGraphicsPath;
class TLineInfo;

class TFeldShape : public TFeldTextBasis {
public:
    TFeldShape(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldShape(const TFeldBasis* Source);
    TFeldShape(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldShape() override;

    TGPExtPolygons* OFPolygons() const { return FOFPolygons.get(); }
    TGPExtPolygons* IFPolygons() const { return FIFPolygons.get(); }
    // The shape's catalogue id; a new id rebuilds the shape and drops the laid-out text.
    int32_t OuterForm() const;
    void SetOuterForm(int32_t Value);
    int32_t InnerForm() const;
    void SetInnerForm(int32_t Value);
    bool UseInnerForm() const { return FUseInnerForm; }
    void SetUseInnerForm(bool Value) { FUseInnerForm = Value; }
    bool IFDoOuterFill() const { return FIFDoOuterFill; }
    void SetIFDoOuterFill(bool Value) { FIFDoOuterFill = Value; }
    TLineInfo* IFOuterFill() const { return FIFOuterFill.get(); }
    TFillInfo* IFInnerFill() const { return FIFInnerFill.get(); }

    // The last paint's paths (centred on the origin) and the rectangle the shape was mapped into.
    TGPGraphicsPath* FormPath() const { return FFormPath.get(); }
    TGPGraphicsPath* OuterPath() const { return FOuterPath.get(); }
    TGPGraphicsPath* InnerPath() const { return FInnerPath.get(); }
    const TGPRectF& InnerRect() const { return FInnerRect; }
    float TextAbstand() const { return FTextAbstand; }

    // Outline, fill and text into R (centred on the origin), under the field's lock.
    void PaintShape(TMyGraphics* Graphics, const TGPRectF& R);
    // The surface: fill and outline of the shape; also what mask text is cut out of.
    void PaintShapeSurface(TMyGraphics* Graphics, const TGPRectF& R, float Angle);

    // ---- virtual operations
    void PaintSchatten(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    bool CanEditTextRect() const override;
    TGPExtPolygons* EditTextRectPolygons() const override { return FOFPolygons.get(); }
    void CopyValues(const TFeldBasis* Source) override;
    void DrawEditTextRect(TMyGraphics* Graphics, float Scale, bool ShowText) override;
    void DrawFocusRect(bool Scaling) override;
    void EditTextRectMouseDown(const TGPPointF& MousePos) override;
    int32_t EditTextRectMouseMove(const TGPPointF& MousePos) override;
    void EditTextRectLineMove(const TGPPointF& MousePos) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void RemoveImagePathInfos() override;
    void ResetPaths() override;
    void UpdateUsedResources() override;
    bool PaintsFlaeche() const override { return false; }

private:
    void InitShape();
    void CopyShape(const TFeldBasis* Source);
    float OutlineWidth() const;
    // Whether the contours of the last paint still fit FFormPath, line width W and the text distance.
    bool ContoursFit(float W) const;

    std::unique_ptr<TGPExtPolygons> FOFPolygons;
    bool FUseInnerForm = false;
    std::unique_ptr<TGPExtPolygons> FIFPolygons;
    bool FIFDoOuterFill = true;
    std::unique_ptr<TLineInfo> FIFOuterFill;
    std::unique_ptr<TFillInfo> FIFInnerFill;
    std::unique_ptr<TGPGraphicsPath> FOuterPath;
    std::unique_ptr<TGPGraphicsPath> FFormPath;
    std::unique_ptr<TGPGraphicsPath> FInnerPath;
    TGPRectF FInnerRect{};
    float FTextAbstand = 0;
    // What the contours FOuterPath and FInnerPath were made of: they take widening and tracing, and
    // a field painted label after label keeps them.
    std::vector<TGPPointF> FContourForm;
    std::vector<uint8_t> FContourTypes;
    float FContourWidth = 0;
    float FContourAbstand = 0;
    bool FContoursMade = false;
    // Painting runs on the UI thread and on the thread that renders display bitmaps.
    mutable std::recursive_mutex FLock;
};

// Registers the shape field with the field factory.
void RegisterFeldShape();
