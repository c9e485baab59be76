// The picture field: one picture with its effect chain, output settings and vignette, aligned inside
// the field and turned with it. Alignment values and commands can act on the picture's rectangle
// instead of the field's.
#pragma once

#include "document/fields/FeldBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"

#include <memory>

class TBildInfos;

class TFeldBild : public TFeldBasis {
public:
    TFeldBild(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    // A field showing the picture file, placed at the point (a dropped file).
    TFeldBild(const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldBild(const TFeldBasis* Source);
    TFeldBild(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldBild() override;

    TBildInfos* BildInfos() const { return FBildInfos.get(); }
    // Where the picture lies, in the coordinates of the unrotated field rectangle; recomputed.
    const TGPRectF& PicRect() const { return FPicRect; }
    TRectAlign HAlign() const { return FHAlign; }
    void SetHAlign(TRectAlign Value) { FHAlign = Value; }
    TRectAlign VAlign() const { return FVAlign; }
    void SetVAlign(TRectAlign Value) { FVAlign = Value; }
    bool AlignPic() const { return FAlignPic; }
    void SetAlignPic(bool Value) { FAlignPic = Value; }

    void LoadFromFile(const QString& FileName);
    // The vignette settings and the alignment, not the picture.
    void CopyProperties(const TFeldBild& Source);
    void UpdatePicRect(const TGPRectF& OrgRect);
    void PaintBild(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle);
    // What the draft view shows: "<Bild: " and the file name without its folder, then ">".
    QString DraftText() const;

    // ---- virtual operations
    float CalcAlignBottom() const override;
    float CalcAlignCenterH() const override;
    float CalcAlignCenterV() const override;
    float CalcAlignHeight() const override;
    float CalcAlignLeft() const override;
    float CalcAlignRight() const override;
    float CalcAlignTop() const override;
    float CalcAlignWidth() const override;
    bool HasImage() const override;
    void PaintSchatten(TMyGraphics* Graphics) override;
    void PutAlignBottom(float Value) override;
    void PutAlignCenterH(float Value) override;
    void PutAlignCenterV(float Value) override;
    void PutAlignHeight(float Value) override;
    void PutAlignLeft(float Value) override;
    void PutAlignRight(float Value) override;
    void PutAlignTop(float Value) override;
    void PutAlignWidth(float Value) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void ChangeWinRect(float NewX, float NewY, float NewW, float NewH) override;
    void CopyValues(const TFeldBasis* Source) override;
    void FreeMoveBitmap() override;
    QString GetText(int32_t AufnNr, bool Edit) const override;
    void ChangePos(float DeltaX, float DeltaY, bool CanFlip) override;
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip) override;
    // The picture's own outline inside the field's selection rectangle.
    void DrawFocusRect(bool Scaling) override;
    void FreeImages(TLayoutBasisSeite* AktSeite) override;
    // With Shift the picture's alignment follows the side; with alignment by the picture the
    // picture, not the field, lands on that side.
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void RemoveImagePathInfos() override;
    void UpdateSDInfos() override;

private:
    void InitBild();
    void CopyBild(const TFeldBasis* Source);
    // After a move command: the picture onto the place the field was anchored to.
    void PlacePicture(void (TFeldBild::*Put)(float), float Value);

    std::unique_ptr<TBildInfos> FBildInfos;
    TRectAlign FHAlign = raCenter;
    TRectAlign FVAlign = raCenter;
    TGPRectF FPicRect;
    bool FAlignPic = true;
};

// Registers the picture field with the field factory.
void RegisterFeldBild();
