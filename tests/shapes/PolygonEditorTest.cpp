// The polygon editor: the zoomable canvas, editing outlines, the shape's mouse state machine, the
// two pop-up menus and the key watch, driven as a host window drives them.
#include "shapes/CurvePart.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeEditing.h"
#include "shapes/editor/EditorMenus.h"
#include "shapes/editor/GPEditBox.h"

#include "common/StreamBytes.h"
#include "foundation/settings/Basics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "shapes/ShapeExpect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A host's canvas without a window: it records what the shape asks of it.
struct TRecordingCanvas : TGPEditCanvas {
    int WorkRepaints = 0;
    // The last cursor id the shape set. EditCursor hands it back, so the shape sees its own
    // choice, and the tests read 0 as no special cursor.
    int32_t Cursor = 0;
    // The kind of the last menu the shape asked for. A right press that finds no part must set it
    // back to None, which the popup test checks after two real menus.
    TEditorPopup Popup = TEditorPopup::None;
    void RepaintWork() override { ++WorkRepaints; }
    void RepaintBkGrd() override {}
    void SetEditCursor(int32_t Id) override { Cursor = Id; }
    int32_t EditCursor() const override { return Cursor; }
    void SetEditPopup(TEditorPopup P, TGPExtPolygons*) override { Popup = P; }
};

// A shape of one rectangle outline at (X, Y, W, H) in canvas units, a predefined form until edited.
std::unique_ptr<TGPExtPolygons> RectangleShape(float X, float Y, float W, float H)
{
    // The shape comes with its rectangle outline already in place as polygon 0; the next calls
    // only give it a size. Part 0 is then the top edge, 1 the right, 2 the bottom and 3 the left,
    // so (100, 100, 200, 100) has its right edge at x 300 and its bottom at y 200.
    auto shape = std::make_unique<TGPExtPolygons>(esfRectangle);
    shape->Polygon(0)->StartMoveOrSize(0, 0, 0);
    shape->Polygon(0)->ApplyMoveAndSize(0, 0, X, Y, W, H);
    shape->Polygon(0)->RebuildPathScaled(1);
    return shape;
}

// Checks that each part ends where the next one starts, to a thousandth of a unit. An outline with
// no parts runs no check at all, so callers that can't be sure of one must assert the part count
// first.
void ExpectClosed(const TGPExtPolygon& O)
{
    for (int32_t i = 0; i < O.PartCount(); ++i) {
        const TGPPointF e = O.Part(i)->Pe();
        // The modulo pairs the last part with part 0, which checks the seam that closes the
        // outline.
        const TGPPointF s = O.Part((i + 1) % O.PartCount())->Ps();
        EXPECT_NEAR(e.X, s.X, 1e-3f) << "part " << i;
        EXPECT_NEAR(e.Y, s.Y, 1e-3f) << "part " << i;
    }
}

// The mouse comes to (X, Y), then the left button goes down and up there.
void Click(TGPExtPolygons& S, TRecordingCanvas& C, int32_t X, int32_t Y, TShiftState Shift = {})
{
    // The move must come before the press, as with a real mouse, so that the shape has seen what
    // lies under the pointer before the button goes down.
    S.MouseMove(&C, Shift, X, Y);
    S.MouseDown(&C, mbLeft, Shift, X, Y);
    S.MouseUp(&C, mbLeft, Shift, X, Y);
}

} // namespace

// ---------------------------------------------------------------- the canvas

TEST(EditCanvas, WorkAreaFollowsAutoSizeAndZoom)
{
    // Without a frame and scroll bars the client area equals the widget size. The assertion on 400
    // guards this, since the widths checked after it depend on it.
    TKalScrollingPaintBox box;
    box.setFrameShape(QFrame::NoFrame);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.resize(400, 300);
    box.show();
    QApplication::processEvents();
    ASSERT_EQ(box.ClientWidth(), 400);
    box.SetScrollWidth(100);
    EXPECT_EQ(box.ScrollWidth(), 400) << "never narrower than the client area";
    // Auto size lifts the lower limit set by the client area. The width is then set again, because
    // the earlier request for 100 had been raised to 400.
    box.SetAutoSize(true);
    box.SetScrollWidth(100);
    EXPECT_EQ(box.ScrollWidth(), 100);

    TGPEditBox edit;
    edit.setFrameShape(QFrame::NoFrame);
    edit.SetAutoSize(true);
    edit.SetScrollWidth(300);
    edit.SetScrollHeight(200);
    int zoomings = 0, objPaints = 0;
    edit.OnZooming = [&](TGPEditBox*, float) { ++zoomings; };
    edit.OnPaintObjs = [&](TGPEditBox*, TGPGraphics*, TRect&, float) { ++objPaints; };
    // The negative start value can't come from the press below, so a handler that never ran would
    // fail the test.
    TPoint pressed{-1, -1};
    edit.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) { pressed = {X, Y}; };
    // The zoom is a percentage: 200 gives scale 2, so the 300 by 200 work area scrolls over 600 by
    // 400 while OutRect stays in logical units at 300.
    edit.SetZoom(200);
    EXPECT_EQ(edit.ScrollWidth(), 600);
    EXPECT_EQ(edit.ScrollHeight(), 400);
    EXPECT_FLOAT_EQ(edit.Scale(), 2.0f);
    EXPECT_EQ(edit.OutRect().Width(), 300);
    EXPECT_EQ(zoomings, 1);
    EXPECT_EQ(objPaints, 1);
    edit.SetZoom(200);
    EXPECT_EQ(zoomings, 1) << "the zoom it has fires nothing";
    EXPECT_EQ(objPaints, 1) << "and repaints nothing";
    edit.RepaintWork();
    EXPECT_EQ(objPaints, 1) << "the work layer alone";

    // A real press on the work area arrives in logical units, halves to the even neighbour.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(201, 100), QPointF(201, 100), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit.PaintBox(), &press);
    // 201 / 2 is 100.5, which rounds to the even 100 and not up to 101; 100 / 2 is 50 exactly.
    // sendEvent delivers at once, so the handler has already run here.
    EXPECT_EQ(pressed.X, 100);
    EXPECT_EQ(pressed.Y, 50);
}

TEST(EditCanvas, LayersComposeByWhiteTransparencyAndXor)
{
    // The two layers split the 20 pixels into four bands of five: object alone, object under work,
    // work alone, and neither. The pixels read at x 2, 7, 12 and 17 each lie in the middle of one
    // band.
    TGPEditBox edit;
    edit.SetAutoSize(true);
    edit.SetScrollWidth(20);
    edit.SetScrollHeight(10);
    edit.OnPaintObjs = [](TGPEditBox*, TGPGraphics* G, TRect&, float) {
        TGPSolidBrush red(0xFFFF0000);
        G->FillRectangle(&red, TGPRectF{0, 0, 10, 10});
    };
    edit.OnPaintWork = [](TGPEditBox*, TGPGraphics* G, TRect&, float) {
        TGPSolidBrush white(0xFFFFFFFF);
        // The last two numbers are width and height, so the white runs from x 5 to 15 and overlaps
        // the red, which ends at 10, by five pixels.
        G->FillRectangle(&white, TGPRectF{5, 0, 10, 10});
    };
    edit.SetUseBackground(false);
    edit.RepaintBkGrd(); // nothing without a background
    edit.RepaintAll();
    edit.Compose();
    const QImage& img = edit.PaintBmp();
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(img.pixel(2, 5) & 0xFFFFFF, 0xFF0000u) << "object";
    // Red FF0000 XOR white FFFFFF is 00FFFF.
    EXPECT_EQ(img.pixel(7, 5) & 0xFFFFFF, 0x00FFFFu) << "white work pixels invert the object";
    EXPECT_EQ(img.pixel(12, 5) & 0xFFFFFF, 0x000000u) << "and the white behind it";
    EXPECT_EQ(img.pixel(17, 5) & 0xFFFFFF, 0xFFFFFFu) << "white object pixels show through";
}

// ---------------------------------------------------------------- editing an outline

TEST(OutlineEditing, PointsPartsAndRotation)
{
    auto shape = RectangleShape(0, 0, 100, 100);
    TGPExtPolygon* o = shape->Polygon(0);
    int changes = 0;
    shape->OnClipFormChanged = [&](TGPExtPolygons*, TGPExtShapeForm) { ++changes; };

    // Point 0 is the start of part 0 and the end of the last part.
    ASSERT_EQ(o->HitPointIndex(1, 1), 0);
    // HitPointIndex also remembers how far the mouse was from the point, so it has to be called
    // before the move. The hit at (1, 1) was one unit off the corner (0, 0) both ways, so moving
    // to (11, 6) puts the point at (10, 5).
    o->MovePointTo(0, 11, 6, 1);
    ExpectPoint(o->Part(0)->Ps(), 10, 5);
    ExpectPoint(o->Part(3)->Pe(), 10, 5);
    EXPECT_EQ(shape->ClipForm(), esfUserForm);
    EXPECT_EQ(changes, 1);

    // A line turned into a four-point Bézier keeps its ends; an unknown kind changes nothing.
    const TGPPointF ps = o->Part(1)->Ps(), pe = o->Part(1)->Pe();
    // The ends were copied by value above, so the comparison holds even if the change puts a new
    // part object in place of the old one.
    o->ChangePartTo(1, pptBezier4, 1);
    ASSERT_EQ(o->Part(1)->PartType(), pptBezier4);
    ExpectPoint(o->Part(1)->Ps(), ps.X, ps.Y);
    ExpectPoint(o->Part(1)->Pe(), pe.X, pe.Y);
    o->ChangePartTo(1, 7, 1);
    EXPECT_EQ(o->Part(1)->PartType(), pptBezier4);

    // Splitting a line at its middle gives two lines sharing it.
    o->SplitPart(2, 50, 100);
    // The bottom edge runs from (100, 100) to (0, 100), so (50, 100) is its middle. The second
    // half goes in behind it at index 3 and the left edge moves up to index 4.
    ASSERT_EQ(o->PartCount(), 5);
    ExpectPoint(o->Part(2)->Pe(), 50, 100);
    ExpectPoint(o->Part(3)->Ps(), 50, 100);
    EXPECT_EQ(o->Part(3)->PartType(), pptLine);
    ExpectClosed(*o);

    // Indexes outside the list change nothing.
    o->DelPoint(-1, 1);
    o->DelPoint(99, 1);
    o->MoveCtrlPointTo(42, 1, 5, 5, 1);
    o->AddPoint(-3, TGPPointF{1, 1}, 1);
    EXPECT_EQ(o->PartCount(), 5);

    // Handles at zoom 2 are 3.5 units square.
    o->PlaceAnchors(2);
    EXPECT_FLOAT_EQ(o->Anchor(1).Width, 3.5f);

    // Rotation by mouse from 10 to 40 degrees about the bounds' centre turns the parts by 30.
    auto square = RectangleShape(0, 0, 100, 100);
    // A fresh square, because the first outline has been edited and its bounds no longer centre on
    // (50, 50).
    TGPExtPolygon* q = square->Polygon(0);
    // A point on the circle of radius 40 about (50, 50) at the given angle; the divisor turns
    // degrees into radians. At 0 degrees it would be (90, 50).
    const auto at = [](double Deg) {
        return TGPPointF{float(50 + 40 * std::cos(Deg / 57.29577951308232)), float(50 + 40 * std::sin(Deg / 57.29577951308232))};
    };
    q->RotateStart(at(10).X, at(10).Y);
    q->RotateMove(at(40).X, at(40).Y);
    q->RotateEnd(at(40).X, at(40).Y);
    // The expected turn is the difference between the two mouse angles, 40 - 10 = 30, and not the
    // final angle of 40.
    const double c = std::cos(30 / 57.29577951308232), s = std::sin(30 / 57.29577951308232);
    // The corner (0, 0) lies at (-50, -50) from the centre. With cosine 0.866 and sine 0.5 it
    // lands at about (31.7, -18.3).
    ExpectPoint(q->Part(0)->Ps(), float(50 + (0 - 50) * c - (0 - 50) * s), float(50 + (0 - 50) * s + (0 - 50) * c), 0.05f);
    EXPECT_FALSE(q->Rotated());
}

TEST(OutlineEditing, DelPointKeepsThreePartsAndCurvesSplitAtTheirPoints)
{
    TGPExtPolygons shape;
    shape.Add(TGPRectF{0, 0, 10, 10});
    TGPExtPolygon* o = shape.Polygon(0);
    // Taking out the left edge leaves a gap between the bottom and the top, and the neighbours
    // must be joined over it for the outline to stay closed.
    o->DeletePart(3);
    ASSERT_EQ(o->PartCount(), 3);
    ExpectClosed(*o);
    o->DelPoint(1, 1);
    EXPECT_EQ(o->PartCount(), 3) << "three parts stay";

    // A curve split on one of its inner points becomes two curves meeting there.
    TGPExtPolygon* c = shape.AddCompoundOutline();
    // The outline takes ownership of the part, and the part is also given the outline it belongs
    // to. The line added next leads back from (100, 50) to (0, 50) and closes the figure.
    c->AddPart(std::make_unique<TGPPolyCurvePart>(TPointFDynArray{{0, 50}, {50, 0}, {100, 50}}, c));
    c->AddLine(TGPPointF{100, 50}, TGPPointF{0, 50});
    // The parts were added one by one, so the path is rebuilt once after the last of them and
    // before the split works on the outline.
    c->RebuildPath();
    c->SplitPart(0, 50, 0);
    ASSERT_EQ(c->PartCount(), 3);
    // The cast is unchecked and relies on the split keeping curves. The first half holds (0, 50)
    // and (50, 0), the second starts again at (50, 0), and the line makes the third part.
    EXPECT_EQ(static_cast<TGPPolyCurvePart*>(c->Part(0))->CtrlPoints().size(), 2u);
    ExpectPoint(c->Part(0)->Pe(), 50, 0);
    ExpectPoint(c->Part(1)->Ps(), 50, 0);
    ExpectClosed(*c);
}

// ---------------------------------------------------------------- the mouse state machine

TEST(ShapeEditor, SelectionModesFollowClicks)
{
    // Clicks on the same edge cycle through all, one and edit, then back to all. Only the edit
    // mode has a current part; in the others the index is -1.
    auto shape = RectangleShape(100, 100, 200, 100);
    TRecordingCanvas canvas;
    Click(*shape, canvas, 200, 100); // on the top edge
    EXPECT_EQ(shape->SelMode(), esmSelAll);
    Click(*shape, canvas, 200, 100);
    EXPECT_EQ(shape->SelMode(), esmSelOne);
    Click(*shape, canvas, 200, 100);
    EXPECT_EQ(shape->SelMode(), esmSelEdit);
    EXPECT_EQ(shape->PartIdx(), 0);
    Click(*shape, canvas, 200, 100); // the selected part again
    EXPECT_EQ(shape->SelMode(), esmSelAll);
    EXPECT_EQ(shape->PartIdx(), -1);

    // This click goes from all to one, so the next, on another edge, enters edit mode with the
    // part it hits and not with part 0.
    Click(*shape, canvas, 200, 100);
    Click(*shape, canvas, 300, 150); // the right edge: part 1
    EXPECT_EQ(shape->SelMode(), esmSelEdit);
    EXPECT_EQ(shape->PartIdx(), 1);
    Click(*shape, canvas, 10, 10); // empty canvas
    EXPECT_EQ(shape->SelMode(), esmSelNone);
    EXPECT_EQ(shape->PartIdx(), -1);
    EXPECT_EQ(shape->Current(), nullptr);
}

TEST(ShapeEditor, NewRectangleByDragAndPopupsByRightClick)
{
    // The constructor already supplies one outline, which is why the drawn one is expected at
    // index 1 and the count at 2.
    TGPExtPolygons shape(esfRectangle);
    int changes = 0;
    shape.OnClipFormChanged = [&](TGPExtPolygons*, TGPExtShapeForm F) {
        ++changes;
        EXPECT_EQ(F, esfUserForm);
    };
    TRecordingCanvas canvas;
    // Arms drawing for a single drag: the press and release corners (10, 10) and (50, 30) give a
    // 40 by 20 rectangle, and the release disarms it again.
    shape.SetNewObject(true);
    shape.MouseMove(&canvas, {}, 10, 10);
    shape.MouseDown(&canvas, mbLeft, {}, 10, 10);
    shape.MouseMove(&canvas, ssLeft, 30, 20);
    shape.MouseMove(&canvas, ssLeft, 50, 30);
    shape.MouseUp(&canvas, mbLeft, {}, 50, 30);
    ASSERT_EQ(shape.Count(), 2);
    ExpectRect(shape.Polygon(1)->Bounds(), 10, 10, 40, 20);
    EXPECT_EQ(shape.ClipForm(), esfUserForm);
    // Two moves and a release still report one change, because the form switches to user form only
    // once.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(shape.NewObject());

    // Two clicks reach the one-outline mode, where a right press opens the shape menu. The third
    // click further down enters edit mode, where the same press opens the part menu.
    auto rect = RectangleShape(100, 100, 200, 100);
    Click(*rect, canvas, 200, 100);
    Click(*rect, canvas, 200, 100);
    rect->MouseDown(&canvas, mbRight, {}, 200, 100);
    EXPECT_EQ(canvas.Popup, TEditorPopup::Shape) << "one outline selected";
    Click(*rect, canvas, 200, 100);
    rect->MouseDown(&canvas, mbRight, {}, 300, 150);
    EXPECT_EQ(canvas.Popup, TEditorPopup::Part);
    EXPECT_EQ(rect->PartIdx(), 1) << "the right-clicked part becomes the current one";
    rect->MouseDown(&canvas, mbRight, {}, 10, 10);
    EXPECT_EQ(canvas.Popup, TEditorPopup::None) << "no part under the mouse";
}

TEST(ShapeEditor, ShiftOverTheSelectedLineSplitsIt)
{
    auto shape = RectangleShape(100, 100, 200, 100);
    TRecordingCanvas canvas;
    for (int i = 0; i < 3; ++i)
        Click(*shape, canvas, 200, 100);
    ASSERT_EQ(shape->SelMode(), esmSelEdit);
    // KeybordEvent gets neither a position nor a canvas, so the shape answers from its last
    // MouseMove. The pointer has to rest on the selected part first.
    shape->MouseMove(&canvas, {}, 160, 100);
    // 16 is the Windows virtual key code of Shift. The flag is false when the key goes down and
    // true when it comes up.
    shape->KeybordEvent(16, false);
    EXPECT_EQ(canvas.Cursor, CR_EPADDPART);
    shape->KeybordEvent(16, true);
    EXPECT_EQ(canvas.Cursor, 0);
    shape->KeybordEvent('A', false);
    EXPECT_EQ(canvas.Cursor, 0) << "other keys never reach the cursor";

    // Over a vertex the point cursor shows; a drag moves it.
    shape->MouseMove(&canvas, {}, 100, 100);
    EXPECT_EQ(canvas.Cursor, CR_EPMOVEPOINT);
    shape->MouseDown(&canvas, mbLeft, {}, 100, 100);
    shape->MouseMove(&canvas, ssLeft, 90, 95);
    shape->MouseUp(&canvas, mbLeft, {}, 90, 95);
    ExpectPoint(shape->Polygon(0)->Part(0)->Ps(), 90, 95);
    ExpectPoint(shape->Polygon(0)->Part(3)->Pe(), 90, 95);

    // A Shift release of the left button over the selected part splits it there.
    Click(*shape, canvas, 200, 100);
    // The dragged corner has tilted the top edge, which now runs from (90, 95) to (300, 100). At x
    // 200 it lies about 2.4 units above the clicked y, still near enough to be hit.
    Click(*shape, canvas, 200, 100);
    Click(*shape, canvas, 200, 200); // part 2, the bottom
    ASSERT_EQ(shape->PartIdx(), 2);
    shape->MouseDown(&canvas, mbLeft, ssShift, 150, 200);
    shape->MouseUp(&canvas, mbLeft, ssShift, 150, 200);
    ASSERT_EQ(shape->Polygon(0)->PartCount(), 5);
    // The bottom edge runs from right to left, so part 2 keeps the stretch from x 300 to 150 and
    // the new part 3 goes on to 100.
    ExpectPoint(shape->Polygon(0)->Part(2)->Pe(), 150, 200);
    ExpectClosed(*shape->Polygon(0));
}

TEST(ShapeEditor, HandlesMoveAndSizeOutlinesAndTheWholeShape)
{
    auto shape = RectangleShape(100, 100, 200, 100);
    TRecordingCanvas canvas;
    // One click selects the whole shape, the mode in which the shape's own handles react to the
    // mouse.
    Click(*shape, canvas, 200, 100);
    // The whole shape has handles round its outlines.
    const TGPRectF br = shape->ShapeAnchor(6);
    // Handle 6 is the bottom right one. It starts 3 units outside the right edge at 300, so 2
    // units further in from its corner is inside the handle.
    EXPECT_NEAR(br.X, 303, 1e-3);
    shape->MouseMove(&canvas, {}, int32_t(br.X + 2), int32_t(br.Y + 2));
    EXPECT_EQ(canvas.Cursor, CR_EPSIZENWSO);
    shape->MouseDown(&canvas, mbLeft, {}, int32_t(br.X + 2), int32_t(br.Y + 2));
    shape->MouseMove(&canvas, ssLeft, int32_t(br.X + 102), int32_t(br.Y + 52));
    shape->MouseUp(&canvas, mbLeft, {}, int32_t(br.X + 102), int32_t(br.Y + 52));
    // The drag goes from an offset of 2 to 102 and 52, so the size grows by 100 and 50 while the
    // top left corner stays. The tolerance of one unit covers mouse positions cut to whole
    // numbers.
    ExpectRect(shape->Polygon(0)->Bounds(), 100, 100, 300, 150, 1.0f);
    EXPECT_EQ(shape->ClipForm(), esfUserForm);

    // One outline moved by its centre handle.
    Click(*shape, canvas, 200, 100);
    ASSERT_EQ(shape->SelMode(), esmSelOne);
    // The handle is copied before the drag, because the handles follow the outline once it moves.
    const TGPRectF c = shape->Polygon(0)->Anchor(0);
    const int32_t cx = int32_t(c.X + c.Width / 2), cy = int32_t(c.Y + c.Height / 2);
    shape->MouseMove(&canvas, {}, cx, cy);
    EXPECT_EQ(canvas.Cursor, CR_EPMOVE);
    shape->MouseDown(&canvas, mbLeft, {}, cx, cy);
    shape->MouseMove(&canvas, ssLeft, cx + 10, cy + 20);
    shape->MouseUp(&canvas, mbLeft, {}, cx + 10, cy + 20);
    ExpectRect(shape->Polygon(0)->Bounds(), 110, 120, 300, 150, 1.0f);
}

TEST(ShapeEditor, FreeRotationOfTheWholeShapeTakesTheMouseAngle)
{
    auto shape = RectangleShape(0, 0, 100, 100);
    TRecordingCanvas canvas;
    Click(*shape, canvas, 50, 0);
    ASSERT_EQ(shape->SelMode(), esmSelAll);
    // Arms a rotation that is kept outside the shape, as RotatingShape shows. The following press
    // and drag turn the shape instead of selecting, and the release ends the rotation.
    shape->FreeRotate();
    ASSERT_EQ(RotatingShape(), shape.get());
    shape->MouseDown(&canvas, mbLeft, {}, 100, 50);  // 0 degrees about the centre
    shape->MouseMove(&canvas, ssLeft, 50, 100);      // 90 degrees
    shape->MouseUp(&canvas, mbLeft, {}, 50, 100);
    EXPECT_EQ(RotatingShape(), nullptr);
    // With y pointing down, a quarter turn takes the offset (-50, -50) from the centre to (50,
    // -50), so the corner (0, 0) ends at (100, 0).
    ExpectPoint(shape->Polygon(0)->Part(0)->Ps(), 100, 0, 1e-3f);
}

TEST(ShapeEditor, FreedShapesLeaveNoRotationBehind)
{
    {
        auto shape = RectangleShape(0, 0, 100, 100);
        shape->Polygon(0)->Drehen();
        ASSERT_EQ(RotatingOutline(), shape->Polygon(0));
        // Declared after the shape, so it is destroyed first. The shape's destructor must not call
        // the last canvas it was given.
        TRecordingCanvas canvas;
        shape->MouseMove(&canvas, {}, 50, 50);
        EXPECT_EQ(canvas.Cursor, CR_EPROTATE1);
        shape->MouseDown(&canvas, mbLeft, {}, 50, 50);
        EXPECT_EQ(canvas.Cursor, CR_EPROTATE2);
        shape->DrehenAll();
        EXPECT_EQ(ActiveShape(), shape.get());
    }
    // The shape was freed at the end of the block, in the middle of a rotation. These three
    // pointers are global, so the destructor has to clear them or they would point at freed
    // memory.
    EXPECT_EQ(RotatingOutline(), nullptr);
    EXPECT_EQ(RotatingShape(), nullptr);
    EXPECT_EQ(ActiveShape(), nullptr);
}

// ---------------------------------------------------------------- commands

TEST(EditorCommands, PartMenuShowsWhatTheCurrentPartAllows)
{
    auto shape = RectangleShape(100, 100, 200, 100);
    TRecordingCanvas canvas;
    for (int i = 0; i < 3; ++i)
        Click(*shape, canvas, 200, 100);
    shape->MouseDown(&canvas, mbRight, {}, 200, 100);
    std::array<bool, 10> shown = shape->PartMenuPopup();
    // The entries follow the order of the menu's actions. A line hides 0 and 1, which insert and
    // remove curve points, and also 3; entry 2 is a separator and stays.
    const std::array<bool, 10> onLine{false, false, true, false, true, true, true, true, true, true};
    EXPECT_EQ(shown, onLine);
    shape->Polygon(0)->DeletePart(3);
    shown = shape->PartMenuPopup();
    EXPECT_FALSE(shown[9]) << "three parts keep their last";

    // A curve: on an inner point "entfernen" shows, away from it "einfügen", on an end neither.
    auto curved = RectangleShape(100, 100, 200, 100);
    curved->Polygon(0)->ChangePartTo(0, pptCurve, 1);
    // The curve now passes through (100, 100), (200, 90) and (300, 100). The clicks at (150, 95)
    // aim between the first two points, so that they select the part and not a point.
    curved->Polygon(0)->AddCurvePoint(200, 90, 0, 1);
    for (int i = 0; i < 3; ++i)
        Click(*curved, canvas, 150, 95);
    ASSERT_EQ(curved->PartIdx(), 0);
    // The right press has to come before each PartMenuPopup, because the menu's answer depends on
    // where that press landed.
    curved->MouseDown(&canvas, mbRight, {}, 200, 90);
    shown = curved->PartMenuPopup();
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);
    curved->MouseDown(&canvas, mbRight, {}, 100, 100);
    shown = curved->PartMenuPopup();
    EXPECT_FALSE(shown[0]);
    EXPECT_FALSE(shown[1]);
}

TEST(EditorCommands, CopyPasteCutAndDeleteOutlines)
{
    // The clipboard is shared by all shapes and outlives a test, so it is emptied first; otherwise
    // the paste into an untouched clipboard could find an earlier copy.
    FreeEditorClipboard();
    auto shape = RectangleShape(100, 100, 200, 100);
    TRecordingCanvas canvas;
    Click(*shape, canvas, 200, 100);
    Click(*shape, canvas, 200, 100);
    ASSERT_EQ(shape->SelMode(), esmSelOne);
    shape->EditPaste();
    EXPECT_EQ(shape->Count(), 1) << "nothing copied yet";
    shape->MouseDown(&canvas, mbRight, {}, 200, 100);
    shape->EditCopy();
    // The paste puts the top left corner of the copy where the right button last went down, here
    // (400, 300), and keeps the size of 200 by 100.
    shape->MouseDown(&canvas, mbRight, {}, 400, 300);
    shape->EditPaste();
    ASSERT_EQ(shape->Count(), 2);
    EXPECT_EQ(shape->Current(), shape->Polygon(1));
    ExpectRect(shape->Polygon(1)->Bounds(), 400, 300, 200, 100, 1e-3f);

    // Cut and delete take the current outline while another stays.
    shape->EditCut();
    EXPECT_EQ(shape->Count(), 1);
    ASSERT_NE(ClipboardOutline(), nullptr);
    Click(*shape, canvas, 200, 100);
    Click(*shape, canvas, 200, 100);
    shape->EditDelete();
    EXPECT_EQ(shape->Count(), 1) << "the last outline stays";

    // A copied whole shape is never pasted.
    Click(*shape, canvas, 10, 10);
    // After the click on empty canvas the cycle starts afresh, so one click is enough to select
    // the whole shape. In this mode the copy fills the shape slot, not the outline slot.
    Click(*shape, canvas, 200, 100);
    ASSERT_EQ(shape->SelMode(), esmSelAll);
    shape->EditCopy();
    shape->EditPaste();
    EXPECT_EQ(shape->Count(), 1);
    EXPECT_NE(ClipboardShape(), nullptr);
}

TEST(EditorCommands, EditedShapeIsStoredAndCopiedWithItsEdits)
{
    auto shape = RectangleShape(0, 0, 100, 100);
    TGPExtPolygon* o = shape->Polygon(0);
    o->ChangePartTo(0, pptCurve, 1);
    o->AddCurvePoint(50, -10, 0, 1);
    o->ChangePartTo(2, pptBezier4, 1);
    // Called for its effect and not its result: hitting point 2 exactly at (100, 100) sets the
    // remembered mouse offset to zero, so the move puts it at (90, 110).
    o->HitPointIndex(100, 100);
    o->MovePointTo(2, 90, 110, 1);
    ASSERT_EQ(shape->ClipForm(), esfUserForm);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { shape->Write(w); });
    TBytesReader r(bytes);
    const TGPExtPolygons back(r.get(), CurrentSubVersion);
    // Writing the shape read back and comparing the bytes covers everything that is stored,
    // without naming each field.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(back.ClipForm(), esfUserForm);
    EXPECT_EQ(back.Polygon(0)->Part(0)->PartType(), pptCurve);

    TGPExtPolygons copy(*shape);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { copy.Write(w); }), bytes);
    // Edits the copy alone. If the two shared a part object, the original would write different
    // bytes now.
    copy.Polygon(0)->MovePointTo(1, 0, 0, 1);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { shape->Write(w); }), bytes) << "the copy shares no part";
}

TEST(EditorCommands, MenusCursorsAndKeyWatch)
{
    InitPolygonEditor();
    ASSERT_NE(PartPopupMenu(), nullptr);
    const QList<QAction*> part = PartPopupMenu()->actions();
    const QList<QAction*> whole = ShapePopupMenu()->actions();
    // Has to match the ten flags of PartMenuPopup, which stand for these actions by position.
    ASSERT_EQ(part.size(), 10);
    ASSERT_EQ(whole.size(), 11);
    EXPECT_EQ(part[0]->text(), QStringLiteral("Stützpunkt einfügen"));
    EXPECT_TRUE(part[2]->isSeparator());
    EXPECT_EQ(part[5]->text(), QStringLiteral("Zur Bézierkurve umwandeln"));
    EXPECT_EQ(whole[10]->text(), QStringLiteral("Löschen"));
    EXPECT_EQ(EditorMenuImages().size(), 17u);
    for (const QAction* a : part + whole)
        EXPECT_TRUE(a->isSeparator() || !a->icon().pixmap(16, 16).isNull()) << a->text().toStdString();
    // The loop relies on the cursor ids being consecutive from the first to the last.
    for (int32_t id = CR_EPMOVE; id <= CR_EPROTATE2; ++id)
        EXPECT_TRUE(HasScreenCursor(id)) << id;

    // The shape under the mouse hears Shift wherever the focus is; the key goes on.
    TGPEditBox edit;
    auto shape = RectangleShape(100, 100, 200, 100);
    TRecordingCanvas canvas;
    for (int i = 0; i < 3; ++i)
        Click(*shape, canvas, 200, 100);
    // Makes this shape the one the key watch informs. It has no tie to the edit box, whose only
    // role is to receive the key events.
    shape->MouseMove(&canvas, {}, 160, 100);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(canvas.Cursor, CR_EPADDPART);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&edit, &release);
    EXPECT_EQ(canvas.Cursor, 0);
}

// ---------------------------------------------------------------- robustness

TEST(ShapeEditor, RandomSessionsLeaveValidShapes)
{
    // The fixed seed makes each run of the same build repeat the same sessions, so a failure can
    // be replayed.
    std::mt19937 random(20261213);
    TRecordingCanvas canvas;
    for (int session = 0; session < 20; ++session) {
        TGPExtPolygons shape;
        const int outlines = 1 + session;
        for (int i = 0; i < outlines; ++i)
            shape.Add(TGPRectF{float(random() % 300), float(random() % 200), float(10 + random() % 100),
                               float(10 + random() % 100)});
        for (int step = 0; step < 500; ++step) {
            // The cast comes before the subtraction, because the generator is unsigned and would
            // wrap below zero. Positions run from -10 to 409 and -10 to 309, just past the
            // furthest rectangle corner on each side.
            const int32_t x = int32_t(random() % 420) - 10, y = int32_t(random() % 320) - 10;
            // The mask lets only Shift and Ctrl through, and the left button is drawn separately.
            // The state need not fit the calls before it, so moves may claim a button that was
            // never pressed.
            const TShiftState shift = TShiftState::fromInt(int(random() % 8) & (ssShift | ssCtrl)) |
                                      (random() % 2 ? TShiftState(ssLeft) : TShiftState());
            // Mouse calls take seven of the twelve cases, so that selections and drags build up
            // between the commands.
            switch (random() % 12) {
            case 0:
            case 1: shape.MouseDown(&canvas, random() % 4 ? mbLeft : mbRight, shift, x, y); break;
            case 2:
            case 3:
            case 4: shape.MouseMove(&canvas, shift, x, y); break;
            case 5:
            case 6: shape.MouseUp(&canvas, mbLeft, shift, x, y); break;
            case 7: shape.KeybordEvent(random() % 2 ? 16 : 17, random() % 2); break;
            case 8: shape.ChangeCurrentPartTo(TGPPolyPartType(random() % 4)); break;
            case 9: {
                switch (random() % 9) {
                case 0: shape.SplitCurrentPart(); break;
                case 1: shape.DeleteCurrentPart(); break;
                case 2: shape.AddCurveCtrlPoint(); break;
                case 3: shape.DelCurveCtrlPoint(); break;
                case 4: shape.MirrorHorz(); break;
                case 5: shape.RotateSelection(90); break;
                case 6: shape.EditCopy(); break;
                // The clipboard is not emptied between sessions, so this may insert an outline
                // copied from an earlier shape.
                case 7: shape.EditPaste(); break;
                default: shape.EditDelete(); break;
                }
                break;
            }
            case 10: shape.SetNewObject(true); break;
            default: (void)shape.PartMenuPopup(); break;
            }
        }
        // Cut and delete keep the last outline, so no sequence of steps may empty the shape.
        ASSERT_GE(shape.Count(), 1);
        for (int32_t i = 0; i < shape.Count(); ++i) {
            const TGPExtPolygon& o = *shape.Polygon(i);
            // Needed before ExpectClosed, which would pass an outline without parts.
            ASSERT_GE(o.PartCount(), 1);
            ExpectClosed(o);
            const TGPRectF b = o.Bounds();
            EXPECT_TRUE(std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height));
        }
    }
    // The rotation state is global, so it is cleared here for the tests that follow in the same
    // process.
    SetRotatingShape(nullptr);
    SetRotatingOutline(nullptr);
}
