// The placing aids of a label page: the grid with its catching lines and its locking raster, and the
// guide lines through a pivot at an angle, with their records in the layout file.
#pragma once

#include "document/fields/FeldBasis.h"
#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QPolygonF>
#include <QString>

#include <array>

#include <cstdint>
#include <memory>
#include <vector>

class TGPPen;
class TGPRegion;
class TMyGraphics;
class TReader;
class TWriter;

// Remainder of a by b at 1/100 unit, with the sign of a; 0 when b rounds to 0 (an axis without lines).
float GridRemainder(float a, float b);

// ---------------------------------------------------------------- grid

class TGitter : public TObject {
public:
    explicit TGitter(bool NeuSichtbar);
    ~TGitter() override;
    TGitter(const TGitter&) = delete;
    TGitter& operator=(const TGitter&) = delete;

    float GitterX = 50;
    float GitterY = 50;
    float GVersatzX = 0;
    float GVersatzY = 0;
    bool Sichtbar = false;
    bool Einfangen = false;
    float FangDeltaX = 20;
    float FangDeltaY = 20;
    float RasterX = 50;
    float RasterY = 50;
    float RVersatzX = 0;
    float RVersatzY = 0;
    bool Einrasten = false;

    void Clear();
    void Assign(const TGitter* Source);
    TGitter* Clone() const;
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    // Draws the lines over the visible rectangle at the zoom (percent); Bereich: the current region.
    void DrawGitter(TMyGraphics* Graphics, int32_t Zoom, const TGPRectF& VisibleRect, const TLayoutBereich* Bereich);
    // Draws only the lines through the field's snap point, in the touch pen.
    void DrawTouched(TMyGraphics* Graphics, int32_t Zoom, const TGPRectF& VisibleRect, const TLayoutBereich* Bereich,
                     const TFeldBasis* Feld);
    bool FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy);
    bool FeldEinfangen(TFeldBasis* Feld, TSizeTypeSet SizeTypes, float& dx, float& dy);
    void FeldEinfangenHorz(TFeldBasis* Feld, float& dx);
    void FeldEinfangenVert(TFeldBasis* Feld, float& dy);
    float GetNextLeftRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    float GetNextRightRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    float GetNextTopRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    float GetNextBottomRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    void KorrigierePos(float& X, float& Y) const;
    // The status text with the hint how to move without catching or locking.
    QString StatusMitHinweis(const QString& Text) const;
    void ZeigeStatus(const QString& Text) const;
    bool ZeigeSnapPos() const { return Sichtbar && (Einfangen || Einrasten); }

private:
    struct TAchse {
        float Gitter, GVersatz, FangDelta, Raster, RVersatz;
    };
    TAchse AchseX() const { return {GitterX, GVersatzX, FangDeltaX, RasterX, RVersatzX}; }
    TAchse AchseY() const { return {GitterY, GVersatzY, FangDeltaY, RasterY, RVersatzY}; }
    // One axis of a move or size: M the move position, P the reference point, Origin the region corner.
    void Einfangen1(const TAchse& A, float Origin, float& M, float P, float& d) const;
    void KorrigiereAchse(const TAchse& A, float& V) const;

    bool FNeuSichtbar;
    std::unique_ptr<TGPPen> FGitterPen;
    std::unique_ptr<TGPPen> FTouchPen;
};

// ---------------------------------------------------------------- guide lines

class TFuehrungslinien;

class TFuehrungslinie : public TObject {
public:
    TFuehrungslinie(TFuehrungslinien* Owner, float X, float Y, float Winkel);
    TFuehrungslinie(TFuehrungslinien* Owner, TReader* Reader);
    explicit TFuehrungslinie(const TFuehrungslinie* Source);

    int32_t ID() const { return FID; }
    void SetID(int32_t Value) { FID = Value; }
    float DrehPosX() const { return FDrehPosX; }
    void SetDrehPosX(float Value) { FDrehPosX = Value; }
    float DrehPosY() const { return FDrehPosY; }
    void SetDrehPosY(float Value) { FDrehPosY = Value; }
    float Drehung() const { return FDrehung; }
    // Folds the angle into -45..135.
    void SetDrehung(float Value);
    bool Sichtbar() const { return FSichtbar; }
    void SetSichtbar(bool Value) { FSichtbar = Value; }
    bool Einfangen() const { return FEinfangen; }
    void SetEinfangen(bool Value) { FEinfangen = Value; }
    TLineType LineType() const { return FLineType; }
    float StartX() const { return FStartX; }
    float StartY() const { return FStartY; }
    float EndeX() const { return FEndeX; }
    float EndeY() const { return FEndeY; }
    QString Name() const;
    QString GetBezeichnung() const { return QStringLiteral("~Führungslinie:~ ") + Name(); }
    bool IstHorizontal() const { return FLineType == ltHorizontal; }
    bool IstVertikal() const { return FLineType == ltVertikal; }

    void Assign(const TFuehrungslinie* Source);
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    void UpdatePosition(const TGPRectF& OutRect);
    bool IsHitLinie(float X, float Y) const;
    bool IsHitPunkt(float X, float Y) const;
    void MoveLine(float dx, float dy);
    void SetOwner(TFuehrungslinien* Owner) { FOwner = Owner; }

    // Band of ±FangDelta about the line, in which moving fields are caught.
    void CreateRgnCatch(const TGPRectF& OutRect, float FangDelta);
    void ClearRgnCatch();
    const TGPRegion* RgnCatch() const { return FRgnCatch.get(); }
    bool FeldEinfangen(TFeldBasis* Feld, bool CheckSnapPos, float& dx, float& dy, TTouchPos& TouchPos);
    void UpdateMovingPos(TFeldBasis* Feld, float X, float Y, float& dx, float& dy);
    void MoveOnLine(float& TouchX, float& TouchY, float& dx, float& dy) const;

private:
    TFuehrungslinien* FOwner;
    int32_t FID = 0;
    float FDrehPosX = 0;
    float FDrehPosY = 0;
    float FDrehung = 0;
    bool FSichtbar = true;
    bool FEinfangen = true;
    double FTangenz = 0;
    TLineType FLineType = ltHorizontal;
    float FStartX = 0, FStartY = 0, FEndeX = 0, FEndeY = 0;
    // Directions that widen start and end into the hit band.
    std::array<QPointF, 4> FDelta{};
    std::shared_ptr<TGPRegion> FRgnCatch;
};

class TFuehrungslinien : public TObject {
public:
    TFuehrungslinien();
    explicit TFuehrungslinien(const TFuehrungslinien* Source);
    ~TFuehrungslinien() override;
    TFuehrungslinien(const TFuehrungslinien&) = delete;
    TFuehrungslinien& operator=(const TFuehrungslinien&) = delete;

    bool Sichtbar = false;
    float FangDelta = 20;
    bool Einfangen = true;
    bool ObjRastPunkt = false;
    uint32_t Farbe = 0xFF0000FF;
    uint32_t AktFarbe = 0xFFFF0000;
    uint32_t BerFarbe = 0xFFFFA500;

    int32_t AktZoom() const { return FAktZoom; }
    const TGPRectF& OutRect() const { return FOutRect; }
    TFuehrungslinie* AktLinie() const { return FAktLinie; }
    int32_t Count() const { return static_cast<int32_t>(FLinien.size()); }
    TFuehrungslinie* Linie(int32_t Index) const { return FLinien.at(static_cast<size_t>(Index)).get(); }
    bool HatLinien() const { return !FLinien.empty(); }

    TFuehrungslinien* Clone() const { return new TFuehrungslinien(this); }
    void Assign(const TFuehrungslinien* Source);
    void Clear();
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    int32_t NextID() const;
    void AddLinie(TFuehrungslinie* Linie, bool NewID);
    TFuehrungslinie* CreateNewLine(float X, float Y, float Winkel);
    bool DeleteAktLinie();
    void DelLinie(int32_t ID);
    TFuehrungslinie* FindLine(int32_t ID) const;
    TFuehrungslinie* ActivateLine(int32_t ID);
    void ClearAktLinie() { FAktLinie = nullptr; }
    // Mouse-down test in region coordinates: activates the first line hit, in ID order.
    bool IsHitLinie(float X, float Y);
    void UpdatePosition(const TGPRectF& OutRect);
    // Draws the visible lines, clipped to the region with its bleed when one is given.
    void DrawLines(TMyGraphics* Graphics, int32_t Zoom, const TLayoutBereich* Bereich, bool DoOffset);
    void UpdateZoom(int32_t Zoom) { FAktZoom = Zoom > 0 ? Zoom : 100; }

    // Catching of moving fields, between StartObjMoving and EndObjMoving.
    TTouchPos TouchPos() const { return FTouchPos; }
    void StartObjMoving();
    void EndObjMoving();
    bool FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy, bool ShiftKey);
    void SetTouchPunkt(float X, float Y)
    {
        FTouchPosX = X;
        FTouchPosY = Y;
    }
    // Draws the lines that hold the moving field in the touched colour.
    void DrawTouched(TMyGraphics* Graphics, int32_t Zoom, const TLayoutBereich* Bereich, bool DoOffset);

private:
    template <typename F>
    void ImBereich(TMyGraphics* Graphics, const TLayoutBereich* Bereich, bool DoOffset, F Zeichne);

    std::vector<std::unique_ptr<TFuehrungslinie>> FLinien;
    TGPRectF FOutRect{};
    int32_t FAktZoom = 100;
    TFuehrungslinie* FAktLinie = nullptr;
    float FDeltaX = 0;
    float FDeltaY = 0;
    TTouchPos FTouchPos = tpNone;
    TFuehrungslinie* FTouchedDLine = nullptr;
    TFuehrungslinie* FTouchedHLine = nullptr;
    TFuehrungslinie* FTouchedVLine = nullptr;
    float FTouchPosX = 0;
    float FTouchPosY = 0;
};

// Gives every label page its grid and guide lines.
void RegisterSeitenHilfen();
