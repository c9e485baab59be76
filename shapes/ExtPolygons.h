// TGPExtPolygons: a shape, what a shape field, a pattern of shapes or a shape picker works with.
// One or more outlines drawn together, the identifier of the predefined form they came from, the
// user's alter values and a text rectangle inside the field's box. The shape maps its outlines from
// unit coordinates into any rectangle for drawing, filling, clipping and contours, moves its text
// rectangle, warps text (TextWarp.cpp) and stores itself in layout files. Reading never calls a
// builder: a stored shape carries its parts. The polygon editor's state lives here too but is
// driven by the editor, not by this class.
#pragma once

#include "shapes/ExtPolygon.h"
#include "shapes/PolygonInfos.h"
#include "shapes/ShapeTypes.h"

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"
#include "platform/vcl/VclTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TGPBitmap;
class TGPBrush;
class TGPGraphics;
class TGPGraphicsPath;
class TGPPen;
class TReader;
class TWriter;
class TStrings;
class TGPExtPolygons;
class TGPEditCanvas;

using TClipFormChanged = std::function<void(TGPExtPolygons* Sender, TGPExtShapeForm ClipForm)>;

// The cursors of the text-rectangle frame.
inline constexpr int32_t crShapeHSplit = -14;
inline constexpr int32_t crShapeVSplit = -15;

class TGPExtPolygons : public TObject {
public:
    TGPExtPolygons();
    explicit TGPExtPolygons(int32_t ClipForm);
    // Reads a shape record of the given sub-version; a broken record raises the stream's read error.
    TGPExtPolygons(TReader* Reader, int32_t Version);
    explicit TGPExtPolygons(const TGPExtPolygons& Source);
    ~TGPExtPolygons() override;
    TGPExtPolygons& operator=(const TGPExtPolygons&) = delete;

    // ---- state
    uint16_t ClipForm() const { return FClipForm; }
    // A different identifier replaces all outlines by the new form's.
    void SetClipForm(int32_t Value) { ApplyClipForm(Value); }
    void ApplyClipForm(int32_t Value);
    TGPExtPolygonInfos* PolygonInfos() const { return FPolygonInfos.get(); }
    int32_t Count() const { return int32_t(FPolygons.size()); }
    TGPExtPolygon* Polygon(int32_t Index) const { return FPolygons[size_t(Index)].get(); }
    TGPExtPolygon* Current() const { return FCurrent; }
    bool TextAllowed() const { return FTextAllowed; }
    const TGPRectF& TextRect() const { return FTextRect; }
    void SetTextRect(const TGPRectF& Value) { FTextRect = Value; }
    bool StandardTR() const { return FStandardTR; }
    void SetStandardTR(bool Value) { FStandardTR = Value; }
    // An outline's text area changed with its values: the text rectangle follows the first
    // outline's while it is the standard one.
    void OutlineTextAreaChanged(const TGPExtPolygon* Outline);
    float Scale() const { return FScale; }
    bool ClipBkGrd() const { return FClipBkGrd; }
    void SetClipBkGrd(bool Value) { FClipBkGrd = Value; }
    uint8_t HitAnchor() const { return FHitAnchor; }
    TGPExtFrameHit FrameHit() const { return FFrameHit; }
    const TGPRectF& FrameRect() const { return FFrameRect; }
    TClipFormChanged OnClipFormChanged;

    // ---- building
    // The outlines of a predefined form; on a shape that already holds outlines they are added and
    // the shape becomes a user form.
    void Add(int32_t ClipForm);
    // A rectangle outline around RelRect; the shape becomes a user form.
    void Add(const TGPRectF& RelRect);
    // Outlines from the figures of SourcePath (which is moved into the unit square when it has an
    // extent); the shape becomes a user form.
    void AddFromPath(TGPGraphicsPath* SourcePath);
    // For compound builders: a new empty outline of this shape, appended and made current.
    TGPExtPolygon* AddCompoundOutline();
    void SetTextAllowed(bool Value) { FTextAllowed = Value; }
    void Clear();
    void MarkUserForm();
    // Scales all outlines' parts so that together they fill the unit square.
    void BlowUp();
    // Makes Outline the current one and the target of the alter values (null: none).
    void SelectPolygon(TGPExtPolygon* Outline);

    // ---- paths and painting (TargetRect, OutRect: the field's box)
    void GetPath(TGPGraphicsPath* Path, const TGPRectF& TargetRect) const;
    void AddToPath(TGPGraphicsPath* Path, const TGPRectF& TargetRect) const;
    void Draw(TGPGraphics* Graphics, const TGPPen* Pen, const TGPRectF& OutRect) const;
    void Fill(TGPGraphics* Graphics, const TGPBrush* Brush, const TGPRectF& OutRect) const;
    // Every outline's own path unmapped, from the last to the first.
    void Draw(TGPGraphics* Graphics, const TGPPen* Pen) const;
    void Clipping(TGPGraphics* Graphics) const;
    // Path is the shape's mapped path (GetPath); the contour Space wide inside (outside) it.
    void GetInnerPath(TGPGraphicsPath* Path, TGPGraphicsPath* InnerPath, const TGPRectF& OutRect, float Space) const;
    void GetOuterPath(TGPGraphicsPath* Path, TGPGraphicsPath* OuterPath, const TGPRectF& OutRect, float Space) const;
    // True where the outer contour is formed outline by outline: filled alternately, it leaves out a
    // band around every hole. Otherwise it encloses the whole path.
    bool OuterContourByOutline() const;
    // A new 24-bit bitmap, white, with every outline filled by the toolkit's shared solid brush.
    std::unique_ptr<TGPBitmap> CreateBitmap(int32_t BmpWidth, int32_t BmpHeight) const;
    void GetProgText(TStrings* Text) const;

    // ---- text rectangle (the commands need at least one outline and do nothing without)
    TGPRectF GetInnerRect() const;
    TGPRectF GetInnerRect(const TGPRectF& InnerRect) const;
    TGPRectF GetTextRect(const TGPRectF& InnerRect) const;
    void TextRectStandard();
    void TextRectOuter();
    void TextRectCenter();
    void TextRectCenterH();
    void TextRectCenterV();
    void TextRectToLeft();
    void TextRectToRight();
    void TextRectToTop();
    void TextRectToBottom();
    void DrawEditTextRect(TGPGraphics* Graphics, const TGPRectF& InnerRect);
    bool EditTextRectMouseDown(float MouseX, float MouseY);
    int32_t EditTextRectMouseMove(float MouseX, float MouseY) const;
    void EditTextRectLineMove(float MouseX, float MouseY, const TGPRectF& InnerRect);

    // ---- whole-shape changes (each outline about its own bounds)
    void Rotate(float Angle);
    void SpiegelnHorz();
    void SpiegelnVert();
    void ZoomChanged(float Scale);

    // ---- polygon editor (ShapeEditor.cpp): the host forwards its edit canvas's mouse events, work
    // layer and zoom here. Coordinates are the canvas's logical units.
    TGPEditCanvas* EditBox() const { return FEditBox; }
    TGPExtSelMode SelMode() const { return FSelMode; }
    int32_t PartIdx() const { return FPartIdx; }
    int32_t PtIdx() const { return FPtIdx; }
    int32_t CtrlPtIdx() const { return FCtrlPtIdx; }
    int32_t MouseX() const { return FMouseX; }
    int32_t MouseY() const { return FMouseY; }
    const TGPRectF& ShapeAnchor(int32_t Index) const { return FAnchors[size_t(Index)]; }
    bool NewObject() const { return FNewObject; }
    void SetNewObject(bool Value) { FNewObject = Value; }
    bool Rotated() const { return FRotated; }
    float RotAngle() const { return FRotAngle; }
    void MouseDown(TGPEditCanvas* EditBox, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void MouseMove(TGPEditCanvas* EditBox, TShiftState Shift, int32_t X, int32_t Y);
    void MouseUp(TGPEditCanvas* EditBox, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void PaintWork(TGPGraphics* Graphics, float Scale);
    // Selects the first outline whose stroke is under the point, or none.
    bool HitPolygon(float X, float Y);
    void SelectOutline(TGPExtPolygon* Outline);
    void SetSelection(TGPExtSelMode Mode, int32_t PartIdx);
    void UpdateHoverCursor(TGPEditCanvas* EditBox, int32_t X, int32_t Y, TShiftState Shift);
    bool UpdateEditCursor(int32_t X, int32_t Y, bool ShiftDown, bool CtrlDown);
    // Shift or Ctrl went down or up somewhere in the program: the cursor follows.
    void KeybordEvent(uint32_t Key, bool KeyUp);
    // The handles of the whole shape, round the union of the outlines' bounds.
    void PlaceShapeAnchors(float Scale);
    void StartMoveOrSize(uint8_t Anchor, float X, float Y);
    void MoveOrSize(uint8_t Anchor, float X, float Y);
    void EndMoveOrSize(uint8_t Anchor, float X, float Y);
    void DrehenAll();
    void RotateMove(float MouseX, float MouseY);
    void RotateEnd();

    // ---- the editor's commands (the part and shape menus)
    bool CurrentPartTypeIs(TGPPolyPartType PartType) const;
    bool CurrentPartTypeIs(TGPPolyPartTypes PartTypes) const;
    // Which of the part menu's ten items show for the current part and the last mouse position.
    std::array<bool, 10> PartMenuPopup();
    void AddCurveCtrlPoint();
    void DelCurveCtrlPoint();
    void ChangeCurrentPartTo(TGPPolyPartType PartType);
    void SplitCurrentPart();
    void DeleteCurrentPart();
    void MirrorHorz();
    void MirrorVert();
    void RotateSelection(float Angle);
    void FreeRotate();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDelete();
    // Appends a copy of Source moved to the last mouse position and makes it current.
    void PasteOutline(const TGPExtPolygon& Source);

    // ---- text warp (TextWarp.cpp)
    bool CanDeform() const;
    bool DeformPath(const TGPRectF& OutRect, const TGPGraphicsPath* SourcePath, TGPGraphicsPath* OutPath) const;

    // ---- alter values
    TGPExtAlterValues GetAlterValues() const;

    // ---- copy and record
    // The identifier, alter values, scale, text settings and copies of the outlines; no outline is
    // selected afterwards.
    void Copy(const TGPExtPolygons& Source);
    // Version is the sub-version of the layout file being read. The outlines read so far stay when
    // the record breaks.
    void Read(TReader* Reader, int32_t Version);
    void Write(TWriter* Writer) const;

private:
    void ApplyTextRectCommand(const TGPRectF& Rect, bool Standard);
    TGPRectF UnionBounds() const;
    void RepaintWork() const;
    void SetCursor(int32_t Id) const;
    // Change gets a copy of the text rectangle and the text area; the result is not standard.
    void ChangeTextRect(const std::function<void(TGPRectF& Rect, const TGPRectF& Area)>& Change);

    uint16_t FClipForm = 0;
    std::unique_ptr<TGPExtPolygonInfos> FPolygonInfos;
    std::vector<std::unique_ptr<TGPExtPolygon>> FPolygons;
    bool FTextAllowed = false;
    TGPRectF FTextRect;
    bool FStandardTR = true;
    std::array<TGPRectF, 9> FAnchors{};
    TGPExtSelMode FSelMode = esmSelNone;
    TGPExtPolygon* FCurrent = nullptr; // one of FPolygons or null
    int32_t FPartIdx = -1;
    int32_t FPtIdx = -1;
    int32_t FCtrlPtIdx = -1;
    bool FClipBkGrd = false;
    float FScale = 1;
    bool FRotated = false;
    float FRotAngle = 0;
    float FClickX = 0;
    float FClickY = 0;
    uint8_t FHitAnchor = 255; // no handle grabbed
    int32_t FMouseX = 0;
    int32_t FMouseY = 0;
    bool FNewObject = false;
    int32_t FNewX = -1;
    int32_t FNewY = -1;
    TGPRectF FFrameRect;
    TGPExtFrameHit FFrameHit = efhNone;
    TGPEditCanvas* FEditBox = nullptr; // not owned
    float FRotStart = 0;
    float FCorrX = 0;
    float FCorrY = 0;
};
