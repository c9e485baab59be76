// A frame of one or more lines nested inside each other along a form: the lines with their colour,
// thickness, distance to the next line and corner kind, the form they follow, the frame's record and
// its drawing. The frame caches its form, outer and inner paths (TFormBasis) for the rect it was
// last drawn into; callers pass Clear when that rect changes.
#pragma once

#include "fields/graphic/frames/RahmenForm.h"
#include "fields/graphic/frames/RahmenLinie.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/GdiPlusGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGPGraphicsPath;
class TGPPen;
class TMyGraphics;
class TRahmenInfos;
class TReader;
class TWriter;

class TRLinienInfo : public TObject {
public:
    TRLinienInfo(TRahmenInfos* Parent, ARGB Farbe, float Dicke, float Abstand);
    TRLinienInfo(TRahmenInfos* Parent, TRLEckenTyp Typ, ARGB Farbe, float Dicke, float Abstand, float Delta);
    TRLinienInfo(TRahmenInfos* Parent, const TRLinienInfo& Source);
    TRLinienInfo(TRahmenInfos* Parent, TReader* Reader);
    TRLinienInfo(const TRLinienInfo&) = delete;
    TRLinienInfo& operator=(const TRLinienInfo&) = delete;
    ~TRLinienInfo() override;

    // The values only; neither the pen nor the owner's paths.
    void Copy(const TRLinienInfo& Source);
    void Write(TWriter* Writer) const;

    ARGB Farbe() const { return FFarbe; }
    void SetLinienFarbe(ARGB Value);
    float Dicke() const { return FDicke; }
    void SetLinienDicke(float Value);
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    TRLEckenTyp Typ() const { return FTyp; }
    void SetLinienTyp(TRLEckenTyp Value);
    float Delta() const { return FDelta; }
    void SetLinienDelta(float Value);

    // Thickness plus distance: the room the line takes.
    float Breite() const { return FDicke + FAbstand; }
    TGPRectF DeflateRect(const TGPRectF& Rect) const;
    void InflateRect(TGPRectF& Rect) const;

    // Strokes the line's own outline of OutRect, lying inside it.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) const;
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const;
    // Strokes Path shrunk by Offset on every side, then adds the line's room to Offset.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float& Offset) const;
    void CreateFramePath(TGPGraphicsPath* Path, const TGPRectF& OutRect, float Delta) const;
    void CreateClippingPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const;
    void FillEcken(TMyGraphics* Graphics, const TGPRectF& Rect) const;

private:
    void ReadValues(TReader* Reader);
    void VoidOwner();

    TRahmenInfos* FParent = nullptr;
    ARGB FFarbe = 0xFF000000;
    float FDicke = 0;
    float FAbstand = 0;
    TRLEckenTyp FTyp = rletEckig;
    float FDelta = 10;
    std::unique_ptr<TGPPen> FPen;
};

class TRahmenInfos : public TFormBasis {
public:
    explicit TRahmenInfos(TFormTyp Form);
    TRahmenInfos(TFormTyp Form, ARGB Farbe, float Dicke);
    TRahmenInfos(ARGB Farbe, float Dicke, float Abstand);
    TRahmenInfos(TFormTyp Form, ARGB Farbe, float Dicke, float Abstand, float Oben, float Rechts, float Unten,
                 float Links);
    TRahmenInfos(TRLEckenTyp Typ, ARGB Farbe, float Dicke, float Abstand, float Delta);
    explicit TRahmenInfos(TReader* Reader);
    explicit TRahmenInfos(const TRahmenInfos& Source);
    TRahmenInfos& operator=(const TRahmenInfos&) = delete;
    ~TRahmenInfos() override;

    // A damaged record raises the stream's read error; the lines read before it stay.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    void Copy(const TRahmenInfos& Source);

    TRahmenForm* Form() { return FForm.get(); }
    const TRahmenForm* Form() const { return FForm.get(); }
    // Without lines shown the frame draws none and they take no room.
    bool LinienAnz() const { return FLinienAnz; }
    void SetLinienAnz(bool Value) { FLinienAnz = Value; }

    // The lines from the outside inwards. An index outside the list raises the list error.
    int32_t Add(std::unique_ptr<TRLinienInfo> Linie);
    int32_t Add(ARGB Farbe, float Dicke, float Abstand);
    int32_t Add(TRLEckenTyp Typ, ARGB Farbe, float Dicke, float Abstand, float Delta);
    void Insert(int32_t Idx, std::unique_ptr<TRLinienInfo> Linie);
    // Idx becomes the last valid index (or -1) when it runs past the end.
    void Delete(int32_t& Idx);
    void MoveLinie(int32_t FromIdx, int32_t ToIdx);
    int32_t Count() const { return int32_t(FLinien.size()); }
    TRLinienInfo* GetLinie(int32_t Idx) const;
    TRLinienInfo* First() const { return FLinien.empty() ? nullptr : FLinien.front().get(); }
    TRLinienInfo* Last() const { return FLinien.empty() ? nullptr : FLinien.back().get(); }

    float Breite() const;
    float AusbuchtungO() const;
    float AusbuchtungR() const;
    float AusbuchtungU() const;
    float AusbuchtungL() const;
    void AdjustWidth(TGPRectF& InnerRect) const;
    TGPRectF GetOuterRect(const TGPRectF& OutRect) const;
    TGPRectF GetInnerRect(const TGPRectF& OutRect, bool WithLines) const;
    TGPRectF GetInnerRect(const TGPRectF& OutRect, const TRahmenInfos* InnerFrame, bool WithLines) const;
    // Cached paths, owned by the frame; empty for a frame without lines.
    TGPGraphicsPath* GetOuterPath(const TGPRectF& OutRect, bool Clear);
    TGPGraphicsPath* GetOuterPath(const TGPRectF& OutRect, TGPRectF& OuterRect, bool Clear);
    TGPGraphicsPath* GetInnerPath(const TGPRectF& OutRect, bool Clear);
    TGPGraphicsPath* GetInnerPath(const TGPRectF& OutRect, TGPRectF& InnerRect, bool Clear);

    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear);
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPRectF& InnerRect, bool GetFillRect, bool Clear);
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRahmenInfos* InnerFrame, TGPRectF& InnerRect,
              bool GetFillRect, bool Clear);
    // Strokes Path with the first line's colour and thickness.
    void Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const;
    // Intersects the clip with the form path.
    void Clip(TMyGraphics* Graphics, const TGPRectF& OutRect);

private:
    void BuildFormPath(const TGPRectF& OutRect);
    void DrawLinien(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear);
    TGPRectF DrawRechteckLinien(TMyGraphics* Graphics, const TGPRectF& OutRect) const;
    TGPRectF BuildInnerPath(const TGPRectF& OutRect, bool Clear);
    void CheckIndex(int32_t Idx, int32_t Limit) const;

    std::unique_ptr<TRahmenForm> FForm;
    bool FLinienAnz = true;
    std::vector<std::unique_ptr<TRLinienInfo>> FLinien;
};
