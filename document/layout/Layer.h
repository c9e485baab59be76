// One stacking level of a label page: references to fields in paint order (index 0 lowest), the
// visible and printable switches, the remembered selection, and the layer record of the layout file.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QTransform;
class TFeldBasis;
class TLayoutBereich;
class TMyGraphics;
class TPreview;
class TReader;
class TWriter;

class TLayer : public TObject {
public:
    TLayer(TPreview* Preview, const QString& Name);
    // Reads the record after its leading marker; field IDs not in the document are skipped.
    TLayer(TPreview* Preview, TReader* Reader);
    ~TLayer() override;
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    int32_t LayerID() const { return FLayerID; }
    void SetLayerID(int32_t Value) { FLayerID = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    bool Sichtbar() const { return FSichtbar; }
    void PutSichtbar(bool Value);
    bool Druckbar() const { return FDruckbar; }
    void PutDruckbar(bool Value);
    bool Active() const { return FActive; }
    void PutActive(bool Value);
    int32_t FrameHeight() const { return FFrameHeight; }
    void SetFrameHeight(int32_t Value) { FFrameHeight = Value; }
    bool FrameClosed() const { return FFrameClosed; }
    void SetFrameClosed(bool Value) { FFrameClosed = Value; }
    TPreview* Preview() const { return FPreview; }
    const std::vector<TFeldBasis*>& Felder() const { return FFelder; }
    const std::vector<TFeldBasis*>& SelFelder() const { return FSelFelder; }
    void SetSelFelder(std::vector<TFeldBasis*> Value) { FSelFelder = std::move(Value); }

    void Write(TWriter* Writer) const;

    // ---- membership
    void AddFeld(TFeldBasis* Feld, TFeldBasis* Before = nullptr);
    void InsertFeld(TFeldBasis* Feld, int32_t Index);
    void DelFeld(TFeldBasis* Feld);
    // Deletes every field of the layer from the document.
    void DelFelder();
    void TakeFeld(TFeldBasis* Feld, bool ToTop);
    void MoveFelder(TLayer* FromLayer, bool ToTop);
    // Moves the given fields (rows of a list, topmost first) to InsertIdx (-1: on top) in their order.
    void MoveFelder(const std::vector<TFeldBasis*>& Rows, int32_t InsertIdx);
    void MoveFelder(TLayer* FromLayer, const std::vector<TFeldBasis*>& Rows, int32_t InsertIdx);
    void CopyFields(const TLayer* FromLayer);
    void CopySelFields(const TLayer* FromLayer);

    // ---- order
    void MoveToFirst(TFeldBasis* AktFeld);
    void MoveToLast(TFeldBasis* AktFeld);
    void MoveToPrev(TFeldBasis* AktFeld);
    void MoveToNext(TFeldBasis* AktFeld);
    void MoveDown();
    void MoveUp();
    void UpdateFelderSort(const TIntegerDynArray& FelderIDs);

    // ---- queries
    int32_t Count() const { return static_cast<int32_t>(FFelder.size()); }
    TFeldBasis* GetFeld(int32_t Index) const { return FFelder.at(static_cast<size_t>(Index)); }
    // Paint index of the field with the same ID, -1 when none.
    int32_t GetFeldIndex(const TFeldBasis* Feld) const;
    int32_t IndexOfFeld(const TFeldBasis* Feld) const;
    TFeldBasis* Next(const TFeldBasis* AktFeld) const;
    TFeldBasis* Prev(const TFeldBasis* AktFeld) const;
    // The field hit at a point; repeated calls with the hit field as AktFeld walk down the stack.
    TFeldBasis* IsHit(float X, float Y, TLayoutBereich* Bereich, TFeldBasis* AktFeld) const;
    QString StatusText() const;
    TIntegerDynArray FelderIDs() const;

    // ---- restoring after undo
    void UpdateFelder(const TIntegerDynArray& Felder);
    void UpdateSelFelder(const TIntegerDynArray& FelderIDs);

    // ---- painting
    void Paint(TMyGraphics* Graphics) const;
    void Paint(TMyGraphics* Graphics, TLayoutBereich* Bereich) const;
    void PaintBackground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld) const;
    void PaintForeground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld) const;
    void FreeMoveBitmaps();
    // The selection marks of the selected fields of AktBereich, on a pixel canvas mapped from page units.
    void PaintMarks(QPainter& Canvas, const QTransform& Mapping, const TLayoutBereich* AktBereich, bool Drehen) const;
    void CreateMoveBitmaps(TMyGraphics* Graphics) const;
    void PaintMoveBitmaps(TMyGraphics* Graphics, int32_t Zoom) const;
    void PaintMoveBitmaps(TMyGraphics* Graphics, const TLayoutBereich* AktBereich, int32_t Zoom) const;
    void GetAlignLines(const TFeldBasis* AktFeld, float AktLeft, float AktTop, float AktRight, float AktBottom,
                       float& LeftS, float& LeftE, float& TopS, float& TopE, float& RightS, float& RightE,
                       float& BottomS, float& BottomE) const;

private:
    bool Painted() const;
    void Invalidate() const;
    void Arrange(int32_t From, int32_t To, TFeldBasis* AktFeld);

    int32_t FLayerID = 0;
    QString FName;
    bool FSichtbar = true;
    bool FDruckbar = true;
    std::vector<TFeldBasis*> FFelder;
    std::vector<TFeldBasis*> FSelFelder;
    TPreview* FPreview;
    int32_t FFrameHeight = 160;
    bool FFrameClosed = false;
    bool FActive = false;
};

// Records the field order of a layer for undo before it changes; set by the undo manager.
extern std::function<void(TLayer*)> AddUndoLayerFieldsHook;
// Repaints the sheet view after a layer changed.
extern std::function<void(TPreview*)> InvalidatePreviewHook;
// Told as a layer is freed, so that a view showing it lets go of it first.
extern std::function<void(TLayer*)> LayerFreedHook;

// The field last found current under the mouse by a hit test; nil when the current field was missed.
extern TFeldBasis* HitAktFeld;
