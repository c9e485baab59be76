// What the linear and the two-dimensional barcode field share: the font of the human-readable text,
// the cache of the library's drawing with its invalidation, and the painting frame (draft view,
// field transform) around the kind's own PaintCode.
#pragma once

#include "document/fields/FeldBasis.h"

#include <QString>
#include <memory>

class TFontInfo;
class TMyGraphics;

class TBarcodeFeld : public TFeldBasis {
public:
    ~TBarcodeFeld() override;

    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TFontInfo* DefinedFont() const { return FFontInfo.get(); }
    TFontInfo* ParentFont() const { return CalcParentFont(); }
    TFontInfo* CalcParentFont() const;
    // The region's current font with UseParentFont (when there is a region), else the own font.
    TFontInfo* TextFont() const { return CalcTextFont(); }
    TFontInfo* CalcTextFont() const;
    void SetTextFont(const TFontInfo* Value) { PutTextFont(Value); }
    void PutTextFont(const TFontInfo* Value);

    // The data text the cached drawing was made from (a tab after an invalidation) and its error.
    const QString& CachedData() const { return FBarcodeData; }
    const QString& CachedError() const { return FBarcodeError; }

    // Why the current record's data cannot be encoded, as a German message (whatever the field's size);
    // empty when it can.
    virtual QString DataError() const = 0;
    bool ChecksPrintData() const override { return true; }
    QString PrintProblem() const override { return DataError(); }

    void PutHeight(float Value) override;
    void PutWidth(float Value) override;
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip) override;
    bool IsSpecial() const override { return true; }
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;

protected:
    // A new field in a region, its font taken from the region's current font.
    TBarcodeFeld(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY, TFeldType Type);
    // Clone (same ID) and copy (moved, ID 0); the kind copies its values itself.
    TBarcodeFeld(const TFeldBasis* Source, TFeldType Type);
    TBarcodeFeld(const TFeldBasis* Source, float OffsetX, float OffsetY, TFeldType Type);

    // Draws the whole field into OutRect, in the field's paint coordinates.
    virtual void PaintCode(TMyGraphics* Graphics, const TGPRectF& OutRect) = 0;
    // The next paint hands the data to the library again.
    void InvalidateCache() { FBarcodeData = QStringLiteral("\t"); }
    // The cache of a field read from a file: empty data, so any non-empty data is encoded.
    void ClearCache()
    {
        FBarcodeData.clear();
        FBarcodeError.clear();
    }
    // A copy of the values takes the source's cache along: the copy paints what the source paints (the
    // zoom worker's clone the same image as the field), and a cached drawing never outlives its data.
    void TakeCache(const TBarcodeFeld* Source)
    {
        FBarcodeData = Source->FBarcodeData;
        FBarcodeError = Source->FBarcodeError;
    }
    // Stores Value and invalidates the cache when it differs.
    template <class T>
    void PutValue(T& Field, const T& Value)
    {
        if (Field != Value) {
            Field = Value;
            InvalidateCache();
        }
    }

    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    QString FBarcodeData;
    QString FBarcodeError;

private:
    void Init(TFeldType Type);
};
