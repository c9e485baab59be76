// The base of every label field: identity and type, region and layer, stored placement, rotation and
// shadow, the geometry derived from them, moving and sizing, and the field base record.
#pragma once

#include "foundation/settings/Basics.h"
#include "foundation/styles/StyleTypes.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QFlags>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFeldSchatten;
class TGPBitmap;
class TGPExtPolygons;
class TGPRegion;
class QPainter;
class QTransform;
class TLayer;
class TLayoutBasisSeite;
class TLayoutBereich;
class TMyGraphics;
class TPreview;
class TReader;
class TRegion;
class TTextInfo;
class TTreeNode;
class TWriter;

// Stored as 0xFEFF + the ordinal (FeldTypeCode).
enum TFeldType : uint8_t {
    ftKeins,
    ftGruppe,
    ftText,
    ftSammel,
    ftBild,
    ftFlaeche,
    ftForm,
    ftLinie,
    ftGrafik,
    ftObjekt,
    ftDynRahmen,
    ftKalender,
    ftKalBilder,
    ftTuerchen,
    ftTabelle,
    ftStrichCode,
    ftWochenKal,
    ftNotizen,
    ftMengenText,
    ftShape,
    ftGrafikText,
    ftCLP_GHS,
    ft2DBarcode,
    ftVarText,
    ftNWKTabelle,
    ftNWKTonnen,
    ftPassepartout
};
inline constexpr int32_t FeldTypeCount = ftPassepartout + 1;
inline constexpr int32_t FeldTypeCodeBase = 0xFEFF;
constexpr int32_t FeldTypeCode(TFeldType Type) { return FeldTypeCodeBase + Type; }

enum TRelXPos : uint8_t { rxpAbsolut, rxpRahmenLinks, rxpRahmenMitte, rxpRahmenRechts };
enum TRelYpos : uint8_t { rypAbsolut, rypRahmenOben, rypRahmenMitte, rypRahmenUnten };
enum TSnapHPos : uint8_t { shpLeft, shpCenter, shpRight };
enum TSnapVPos : uint8_t { svpTop, svpCenter, svpBottom };
enum TSizeType { stLeft = 0x1, stTop = 0x2, stRight = 0x4, stBottom = 0x8 };
Q_DECLARE_FLAGS(TSizeTypeSet, TSizeType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSizeTypeSet)
// Clockwise from the top-left corner.
enum TMarkPos : uint8_t {
    mpNone,
    mpTopLeft,
    mpTopMiddle,
    mpTopRight,
    mpMiddleRight,
    mpBottomRight,
    mpBottomMiddle,
    mpBottomLeft,
    mpMiddleLeft
};
// The point of a field's rotated bounds that touches a guide line.
enum TTouchPos : uint8_t {
    tpNone,
    tpTopLeft,
    tpTopCenter,
    tpTopRight,
    tpMiddleLeft,
    tpMiddleCenter,
    tpMiddleRight,
    tpBottomLeft,
    tpBottomCenter,
    tpBottomRight
};
THitArea MarkHitArea(TMarkPos Pos);
TMarkPos HitAreaMark(THitArea Area);

// Corners of the rotated rectangle: top-left, top-right, bottom-right, bottom-left.
using TRotRect = std::array<TPoint, 4>;

struct TFeldTypInfo {
    int32_t Img16;
    int32_t Img22;
    const char* Name;
};
const TFeldTypInfo& FeldTypInfo(TFeldType Type);

// The shadow settings every field owns belong to the graphic fields, above this layer; the field
// base reaches them only through these operations, which are defined there.
TFeldSchatten* CreateFeldSchatten();
void DestroyFeldSchatten(TFeldSchatten* Schatten);
void AssignFeldSchatten(TFeldSchatten* Schatten, const TFeldSchatten* Source);
void ReadFeldSchatten(TFeldSchatten* Schatten, TReader* Reader);
void WriteFeldSchatten(const TFeldSchatten* Schatten, TWriter* Writer);
struct TFeldSchattenDeleter {
    void operator()(TFeldSchatten* Schatten) const { DestroyFeldSchatten(Schatten); }
};

class TFeldBasis : public TObject {
public:
    // A bare field: the search key of the field list and the first step of the other constructors.
    TFeldBasis();
    // A field the user is about to draw at a point on the page.
    TFeldBasis(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    ~TFeldBasis() override;
    TFeldBasis(const TFeldBasis&) = delete;
    TFeldBasis& operator=(const TFeldBasis&) = delete;

    // Clone: identical, ID included.
    explicit TFeldBasis(const TFeldBasis* Source);
    // Copy: ID 0 (the list gives one) and moved by the offset.
    TFeldBasis(const TFeldBasis* Source, float OffsetX, float OffsetY);

    // ---- identity and references
    int32_t ID() const { return FID; }
    void SetID(int32_t Value) { FID = Value; }
    TFeldType FeldType() const { return FFeldType; }
    void SetFeldType(TFeldType Type);
    int32_t TypImg16Idx() const { return FTypImg16Idx; }
    int32_t TypImg22Idx() const { return FTypImg22Idx; }
    bool CanEdit() const { return FCanEdit; }
    bool IstNeu() const { return FIstNeu; }
    void SetIstNeu(bool Value) { FIstNeu = Value; }
    TLayer* Layer() const { return FLayer; }
    void SetLayer(TLayer* Value) { PutLayer(Value); }
    TFeldBasis* Gruppe() const { return FGruppe; }
    void SetGruppe(TFeldBasis* Value) { FGruppe = Value; }
    TLayoutBereich* Bereich() const { return FBereich; }
    void SetBereich(TLayoutBereich* Value) { PutBereich(Value); }
    TLayoutBasisSeite* Seite() const { return CalcSeite(); }
    TLayoutBasisSeite* CalcSeite() const;
    TPreview* Preview() const { return FPreview; }
    TTreeNode* InspektorNode() const { return FInspektorNode; }
    void SetInspektorNode(TTreeNode* Value) { FInspektorNode = Value; }
    QString FeldName() const { return CalcFeldName(); }
    bool CanBeFilled() const;

    // ---- placement
    float PosX() const { return FPosX; }
    void SetPosX(float Value) { PutPosX(Value); }
    float PosY() const { return FPosY; }
    void SetPosY(float Value) { PutPosY(Value); }
    float Width() const { return FWidth; }
    void SetWidth(float Value) { PutWidth(Value); }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { PutHeight(Value); }
    float AbsPosX() const { return CalcAbsPosX(); }
    void SetAbsPosX(float Value) { PutAbsPosX(Value); }
    float AbsPosY() const { return CalcAbsPosY(); }
    void SetAbsPosY(float Value) { PutAbsPosY(Value); }
    float CalcAbsPosX() const;
    float CalcAbsPosY() const;
    void PutAbsPosX(float Value);
    void PutAbsPosY(float Value);
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool Value) { FAutoWidth = Value; }
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool Value) { FAutoHeight = Value; }
    TRelXPos RelXPos() const { return FRelXPos; }
    void PutRelXPos(TRelXPos Value);
    TRelYpos RelYPos() const { return FRelYPos; }
    void PutRelYPos(TRelYpos Value);
    float AlignLeft() const { return CalcAlignLeft(); }
    float AlignTop() const { return CalcAlignTop(); }
    float AlignRight() const { return CalcAlignRight(); }
    float AlignBottom() const { return CalcAlignBottom(); }
    float AlignCenterH() const { return CalcAlignCenterH(); }
    float AlignCenterV() const { return CalcAlignCenterV(); }
    float AlignWidth() const { return CalcAlignWidth(); }
    float AlignHeight() const { return CalcAlignHeight(); }

    // ---- rotation (Rotate in radians, the angles in degrees)
    double Rotate() const { return FRotate; }
    void PutRotate(double Value);
    float FldAngle() const { return CalcFldAngle(); }
    float CalcFldAngle() const;
    void PutFldAngle(float Value);
    float Angle() const { return FAngle; }
    float OldAngle() const { return FOldAngle; }
    void SetOldAngle(float Value) { FOldAngle = Value; }
    bool Rotated() const { return FRotated; }
    bool RotateFilling() const { return FRotFilling; }
    void SetRotateFilling(bool Value) { FRotFilling = Value; }
    bool CanRotateType() const { return FCanRotate; }

    // ---- further settings
    bool Fixiert() const { return FFixiert; }
    void SetFixiert(bool Value) { FFixiert = Value; }
    bool Gleichseitig() const { return FGleichseitig; }
    void SetGleichseitig(bool Value) { FGleichseitig = Value; }
    bool SnapMove() const { return FSnapMove; }
    void SetSnapMove(bool Value) { FSnapMove = Value; }
    TSnapHPos SnapHPos() const { return FSnapHPos; }
    void SetSnapHPos(TSnapHPos Value) { FSnapHPos = Value; }
    TSnapVPos SnapVPos() const { return FSnapVPos; }
    void SetSnapVPos(TSnapVPos Value) { FSnapVPos = Value; }
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    TFeldSchatten* Schatten() const { return FSchatten.get(); }

    // ---- derived geometry
    const TGPRectF& WinRect() const { return FWinRect; }
    void SetWinRect(const TGPRectF& Value) { FWinRect = Value; }
    const TGPRectF& OrgRect() const { return FOrgRect; }
    void SetOrgRect(const TGPRectF& Value) { FOrgRect = Value; }
    const TGPRectF& RotBounds() const { return FRotBounds; }
    const TRotRect& RotRect() const { return FRotRect; }
    TRegion* RotRegion() const { return FRotRegion.get(); }
    const TGPPointF& Center() const { return FCenter; }
    const TGPRectF& RelRect() const { return FRelRect; }
    // WinRect as an integer rectangle.
    TRect GetWinRect() const;
    TGPPointF ToFieldCoords(const TGPPointF& P) const;
    void RecalcRects();
    void UpdateRelRect();

    // ---- editing state
    bool Selected() const { return FSelected; }
    void PutSelected(bool Value);
    bool ShowRotMarks() const { return FShowRotMarks; }
    void SetShowRotMarks(bool Value) { FShowRotMarks = Value; }
    bool Changing() const { return FChanging; }
    bool SizeChanged() const { return FSizeChanged; }
    float MovePosX() const { return FMovePosX; }
    void SetMovePosX(float Value) { FMovePosX = Value; }
    float MovePosY() const { return FMovePosY; }
    void SetMovePosY(float Value) { FMovePosY = Value; }
    float GetSnapPosX() const;
    float GetSnapPosY() const;
    void StartMoving();
    void StartSizing(THitArea HitArea);

    // Caption in the object overview: the text up to its first line break, else name or position.
    QString GetFeldName() const;
    void UpdateInspektorNode();

    // ---- painting
    // Recomputes the geometry, saves the drawing state (returned for the end of painting) and moves
    // the origin to the field's centre; RelRect is then the field rectangle about the origin.
    GraphicsState BeginPaintTransform(TMyGraphics* Graphics);
    // Marks cleared; in the design painting the field shows as a silver box, else its shadow.
    void PaintPrologue(TMyGraphics* Graphics);
    // In the design painting: the display name centred in RelRect instead of the content.
    void PaintDesignName(TMyGraphics* Graphics);
    // The cached rendering at ScaleX device pixels per unit (pictures only; others at 1).
    void CreateBitmap(float ScaleX, float ScaleY);
    void CreateBitmap(TMyGraphics* Graphics);
    // A picture's cached rendering on the pixels ToPixels maps the field's own coordinates (its centre at 0)
    // to, when it moves and scales them only: the bitmap's pixels are those pixels, so it is painted there
    // as it stands, without being sampled again. Otherwise as CreateBitmap(Graphics) at ToPixels' scale.
    void CreateBitmap(const QTransform& ToPixels);
    // Whether Graphics shows more device pixels a unit than the cached rendering holds (one a unit for
    // all but pictures), so that painting it would enlarge it: such a device is painted on directly.
    bool FinerThanShowBitmap(TMyGraphics* Graphics) const;
    void PaintShowBitmap(TMyGraphics* Graphics);
    TGPBitmap* ShowBitmap() const { return FShowBitmap.get(); }
    // Frees the old cached rendering and keeps the new one.
    void PutShowBitmap(TGPBitmap* Value);
    // Hands the cached rendering over, with the rectangle it covers (a copy rendered elsewhere).
    std::unique_ptr<TGPBitmap> TakeShowBitmap();
    void InstallShowBitmap(std::unique_ptr<TGPBitmap> Bitmap, const TGPRectF& BmpRect);
    const TGPRectF& BmpRect() const { return FBmpRect; }
    // The state of the cached rendering: a number no other field had, given at creation and anew whenever
    // the rendering is freed, made or replaced, so a rendering made elsewhere from the field as it was (the
    // zoom worker's) is installed only while this is what it was then.
    uint64_t BildStand() const { return FBildStand; }
    // Mark rectangles; (-1, -1, -1, -1) while marks are not shown.
    const TRect& Marks(TMarkPos Pos) const { return FMarks[Pos]; }
    // The status-bar text of a selected field; "~" switches bold type.
    virtual QString StatusText() const;

    // ---- marks and interactive editing (FeldMarks.cpp)
    // Sets the mark rectangles for a pixel canvas whose mapping from page units is Mapping, and draws
    // the marks there (so they keep their size in screen pixels). Drehen: a region shown mirrored is
    // mirrored here as well.
    void PaintMarks(QPainter& Canvas, const QTransform& Mapping, bool Drehen);
    // Asks the field's preview to show the marks anew.
    void PaintMarks(bool Drehen);
    TMarkPos OverMarkPos() const { return FOverMarkPos; }
    // Highlights the mark of a hit area of a rotated field.
    void MouseOverHitArea(THitArea HitArea);
    THitArea HitArea(int32_t X, int32_t Y) const;
    bool IsHit(const TPoint& HitPos) const;
    bool IsHit(float X, float Y) const;
    bool IsHit(float X, float Y, const TLayoutBereich* AktBereich) const;
    bool IsHit(float X, float Y, const TLayoutBereich* AktBereich1, const TLayoutBereich* AktBereich2) const;
    bool IsInRect(const TGPRectF& SelRect) const;
    // The field's outline in the preview's focus outline, only while it or its group is selected.
    virtual void DrawFocusRect(bool Scaling);
    virtual void DrawMovingRect();
    void DrawRotFocusRect();
    virtual void CreateMoveBitmap(TMyGraphics* Graphics, bool LineMoving);
    virtual void PaintMoveBitmap(TMyGraphics* Graphics, int32_t Zoom);
    bool HasMoveBitmap() const { return FMoveBitmap != nullptr; }
    virtual void GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                               float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                               float& BottomE) const;
    TTouchPos LineIsTouched(const TGPRegion* LineRgn, TLineType LineType) const;
    TTouchPos SnapPos() const;
    void Select(bool Only);
    void Deselect();
    void Invalidate();

    // ---- virtual operations
    virtual void CreateShowBitmap(TMyGraphics* Graphics) { CreateBitmap(Graphics); }
    virtual float CalcAlignBottom() const;
    virtual float CalcAlignCenterH() const;
    virtual float CalcAlignCenterV() const;
    virtual float CalcAlignHeight() const;
    virtual float CalcAlignLeft() const;
    virtual float CalcAlignRight() const;
    virtual float CalcAlignTop() const;
    virtual float CalcAlignWidth() const;
    virtual QString CalcFeldName() const;
    virtual bool HasImage() const { return false; }
    virtual void PaintSchatten(TMyGraphics*) {}
    virtual void InsetContentRect(TGPRectF& Rect) const;
    virtual void PutAlignBottom(float Value);
    virtual void PutAlignCenterH(float Value);
    virtual void PutAlignCenterV(float Value);
    virtual void PutAlignHeight(float Value);
    virtual void PutAlignLeft(float Value);
    virtual void PutAlignRight(float Value);
    virtual void PutAlignTop(float Value);
    virtual void PutAlignWidth(float Value);
    virtual void PutBereich(TLayoutBereich* Value);
    virtual void PutHeight(float Value);
    virtual void PutLayer(TLayer* Value) { FLayer = Value; }
    virtual void PutPosX(float Value);
    virtual void PutPosY(float Value);
    virtual void PutWidth(float Value);
    // The field base record (no leading Boolean and type code: the concrete classes write those).
    virtual void _Read(TReader* Reader);
    virtual void _ReadPrint(TReader* Reader) { _Read(Reader); }
    virtual void _Write(TWriter* Writer);
    virtual void _WritePrint(TWriter* Writer);
    virtual int32_t AnzFelder(bool /*SubFelder*/) const { return 1; }
    virtual void BeforeDelete() {}
    // A clone the zoom worker will paint: takes its own copies of the shared objects its paint reads that
    // the main thread changes in place (a picture font). On the main thread, as the round is queued.
    virtual void TakeWorkerCopies() {}
    // What the print run asks before it prints anything. PrintProblem: why the field cannot be printed
    // with the current record's data, in German; empty when it can. The run asks it record by record, and
    // only of fields whose ChecksPrintData is true (a kind without such faults costs the run nothing).
    // LeavesOutWhenPrinted: the field prints, but part of its content finds no room and is left out.
    virtual bool ChecksPrintData() const { return false; }
    virtual QString PrintProblem() const { return QString(); }
    virtual bool LeavesOutWhenPrinted() const { return false; }
    virtual bool CanEditTextPath() const { return false; }
    // The text layout whose path the work area edits; nil for a field without a text path.
    virtual TTextInfo* EditTextPathInfo() const { return nullptr; }
    virtual bool CanEditTextRect() const { return false; }
    // The outline whose text rectangle the work area edits; nil for a field without one.
    virtual TGPExtPolygons* EditTextRectPolygons() const { return nullptr; }
    // The text path or text rectangle being edited, drawn over the faded workspace (text fields).
    virtual void DrawEditTextPath(TMyGraphics*, float /*Scale*/, bool /*ShowText*/) {}
    virtual void DrawEditTextRect(TMyGraphics*, float /*Scale*/, bool /*ShowText*/) {}
    // Editing on the work area; positions are sheet units. The path operations answer the cursor to
    // show, and whether a point was added or deleted; AddPoint and DelPoint are the tool window's modes.
    virtual int32_t EditTextPathMouseMove(const TGPPointF& /*MousePos*/, bool /*AddPoint*/, bool /*DelPoint*/) { return 0; }
    virtual bool EditTextPathMouseDown(const TGPPointF& /*MousePos*/, bool /*AddPoint*/, bool /*DelPoint*/) { return false; }
    virtual void EditTextPathPointMove(const TGPPointF& /*MousePos*/) {}
    virtual int32_t EditTextRectMouseMove(const TGPPointF& /*MousePos*/) { return 0; }
    virtual void EditTextRectMouseDown(const TGPPointF& /*MousePos*/) {}
    virtual void EditTextRectLineMove(const TGPPointF& /*MousePos*/) {}
    virtual void ChangeWinRect(float NewX, float NewY, float NewW, float NewH);
    virtual void CopyValues(const TFeldBasis* Source);
    virtual void FreeMoveBitmap();
    virtual void FreeShowBitmap();
    virtual QString GetText(int32_t /*AufnNr*/, bool /*Edit*/) const { return QString(); }
    virtual void ChangePos(float DeltaX, float DeltaY, bool CanFlip);
    virtual void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip);
    virtual void EndChanging() { EndChanging(false); }
    virtual void EndChanging(bool DoOffset);
    virtual void FreeImages(TLayoutBasisSeite*) {}
    virtual bool HasFilling() const { return false; }
    virtual void NewFilling(const QString&) {}
    virtual bool IsSpecial() const { return false; }
    virtual void MoveLeft(bool Shift);
    virtual void MoveHCenter(bool Shift);
    virtual void MoveRight(bool Shift);
    virtual void MoveTop(bool Shift);
    virtual void MoveVCenter(bool Shift);
    virtual void MoveBottom(bool Shift);
    virtual void Paint(TMyGraphics*) {}
    virtual void PaintOnBitmap(TMyGraphics*) {}
    virtual void RemoveImagePathInfos() {}
    virtual void ResetPaths() {}
    virtual void ResetTextChars() {}
    virtual void SizeHAuto();
    virtual void SizeVAuto();
    virtual void SizePageHeight(float Height);
    virtual void SizePageWidth(float Width);
    // Turns the member IDs a group read from a stream into its members. Returns how many it refused
    // because they would break the tree of groups: the group itself, a group it belongs to, or a field
    // that already belongs to a group.
    virtual int32_t UpdateGruppenFelder() { return 0; }
    virtual void UpdateSDInfos() {}
    virtual void UpdateUsedResources() {}
    virtual void UpdateValues() {}
    virtual bool UseDatenquelle() const { return false; }
    virtual bool UseOLEObjects() const { return false; }

protected:
    // The leading Boolean True and type code of a concrete class's record.
    void WriteFeldKopf(TWriter* Writer) const;
    void SetCanEdit(bool Value) { FCanEdit = Value; }
    void SetCanRotate(bool Value) { FCanRotate = Value; }
    // Sets place and size without the accessors' side effects (a group that just took its members).
    void SetRawGeometry(float PosX, float PosY, float Width, float Height)
    {
        FPosX = PosX;
        FPosY = PosY;
        FWidth = Width;
        FHeight = Height;
    }
    void SetChanging(bool Value) { FChanging = Value; }

private:
    void BaseCopy(const TFeldBasis* Source);
    void ReadRecordA(TReader* Reader);
    void ReadRecordB(TReader* Reader);
    void ReadFinished(TReader* Reader);
    void SetSinCos();
    void UpdateRotCorners();
    void CornersFromRect(const TGPRectF& R);
    void TurnCorners(const TGPPointF& C, double Sin, double Cos);
    void RotBoundsFromCorners();
    // Left (top) edge from a stored position by the anchor; Paint selects the paint rectangle for
    // absolute placement, else the region rectangle.
    float LeftFromPos(float Pos, float W, bool Paint) const;
    float TopFromPos(float Pos, float H, bool Paint) const;
    float PosFromLeft(float X, float W) const;
    float PosFromTop(float Y, float H) const;
    float EffectiveWidth() const;
    float EffectiveHeight() const;
    void Modified();
    // Anchors the field by a new position and placement and marks the document modified.
    void AnchorX(float Pos, TRelXPos Rel);
    void AnchorY(float Pos, TRelYpos Rel);

    int32_t FID = 0;
    TFeldType FFeldType = ftKeins;
    int32_t FTypImg16Idx = -1;
    int32_t FTypImg22Idx = -1;
    bool FCanEdit = true;
    bool FIstNeu = false;
    TLayer* FLayer = nullptr;
    TFeldBasis* FGruppe = nullptr;
    TLayoutBereich* FBereich = nullptr;
    TPreview* FPreview = nullptr;
    TTreeNode* FInspektorNode = nullptr;

    float FPosX = 0;
    float FPosY = 0;
    float FWidth = 0;
    float FHeight = 0;
    bool FAutoWidth = false;
    bool FAutoHeight = false;
    TRelXPos FRelXPos = rxpAbsolut;
    TRelYpos FRelYPos = rypAbsolut;
    double FRotate = 0;
    bool FRotFilling = false;
    bool FFixiert = false;
    TSnapHPos FSnapHPos = shpLeft;
    TSnapVPos FSnapVPos = svpTop;
    bool FSnapMove = false;
    std::unique_ptr<TFeldSchatten, TFeldSchattenDeleter> FSchatten;

    bool FGleichseitig = false;
    float FAbstand = 0;
    bool FCanRotate = false;

    TGPRectF FWinRect{};
    TGPRectF FOrgRect{};
    TRotRect FRotRect{};
    TGPRectF FRotBounds{};
    std::unique_ptr<TRegion> FRotRegion;
    bool FRotated = false;
    double FSin = 0;
    double FCos = 1;
    float FAngle = 0;
    float FOldAngle = 0;
    TGPPointF FCenter{};
    TGPRectF FRelRect{};
    TGPRectF FBmpRect{};
    std::array<TRect, 9> FMarks{};

    bool FSelected = false;
    bool FShowRotMarks = false;
    TMarkPos FOverMarkPos = mpNone;
    bool FChanging = false;
    bool FSizeChanged = false;
    float FMovePosX = 0;
    float FMovePosY = 0;
    std::unique_ptr<TGPBitmap> FShowBitmap;
    std::unique_ptr<TGPBitmap> FMoveBitmap;
    uint64_t FBildStand = NeuerBildStand();

    static uint64_t NeuerBildStand();
};

// Services the document model calls but later subsystems provide; each may stay unset.
struct TFeldHooks {
    // The grid's correction of a new field's position.
    std::function<void(float& PosX, float& PosY)> KorrigierePos;
    // Refreshes the field's node in the object overview.
    std::function<void(TFeldBasis*)> UpdateInspektorNode;
    // Removes the field's node from the object overview.
    std::function<void(TFeldBasis*)> RemoveInspektorNode;
    // The name of a layer, for the status text.
    std::function<QString(TLayer*)> LayerName;
    // The preview control's outlines in page units: a focus rectangle or polygon (drawing twice
    // removes it), turned by 180° within RotRect when one is given.
    std::function<void(TPreview*, const std::vector<TPoint>& Points, const TRect* RotRect)> DrawFocusPolygon;
    // Repaints the preview (marks are drawn from state at every paint).
    std::function<void(TPreview*)> InvalidatePreview;
    // The overview node's selection (Select with Only) and image, and the layer's selection list.
    std::function<void(TFeldBasis*, bool Selected, bool Only)> SelectNode;
};
extern TFeldHooks FeldHooks;
