/*
 * Plays mouse and keyboard gestures on the work area and checks what they do to fields, selection,
 * undo list and the outlines drawn over the preview. Send and Drag take sheet units but deliver
 * real events in whole pixels, so results are mostly compared with a tolerance. Calls straight to
 * the mouse object skip that rounding and allow exact thresholds. The marks of a field get their
 * places when it is painted, so Grab has to come before a mark is read.
 */
#include "WorkspaceFixture.h"

#include <QScopeGuard>
#include <QScreen>

#include <numbers>

namespace {

using LayoutMouse = WorkspaceFixture;

// Mouse positions come in whole pixels: about 4 sheet units at this zoom.
constexpr float Pixel = 4.5f;

// Painting the work area leaves no busy cursor behind, in the normal view and while a text path is
// edited over the greyed picture. Seen failing: every paint set the hourglass and nothing took it back.
TEST_F(LayoutMouse, PaintingLeavesNoBusyCursor)
{
    Flaeche(100, 100, 200, 150);
    Grab();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "after the normal view";
    WorkspaceFlags.TextPfadEditieren = true;
    // The flag is global. The guard resets it on every way out of the test, so later tests do not
    // start in text path mode.
    const auto back = qScopeGuard([] { WorkspaceFlags.TextPfadEditieren = false; });
    Grab();
    // Shows that the greyed picture was really made. Without it the cursor check below would pass
    // without having tested this view.
    EXPECT_TRUE(painter->HasEditBGBitmap());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "after the greyed picture of the text edit";
}

TEST_F(LayoutMouse, ClickSelectsAndEmptyClickClears)
{
    TFeldBasis* a = Flaeche(100, 100);
    Send(QEvent::MouseButtonPress, 150, 150, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 150, 150, Qt::NoButton);
    EXPECT_EQ(AktFeld, a);
    EXPECT_TRUE(a->Selected());
    // A point outside the field, which covers 100 to 200 in both directions.
    Send(QEvent::MouseButtonPress, 800, 400, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 800, 400, Qt::NoButton);
    EXPECT_EQ(helper->SelCount(), 0);
}

TEST_F(LayoutMouse, DragMovesTheSelectionOnlyBeyondTheThreshold)
{
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    // 4 units are about one pixel at this zoom: no drag.
    Drag(150, 150, 154, 150, Qt::NoModifier, 1);
    EXPECT_FLOAT_EQ(a->PosX(), 100);
    EXPECT_TRUE(undo.empty());
    Drag(150, 150, 350, 250);
    EXPECT_NEAR(a->PosX(), 300, Pixel);
    EXPECT_NEAR(a->PosY(), 200, Pixel);
    EXPECT_FALSE(painter->Moving());
    // The drag that was too short left no entry, so the real one is the first.
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0].Text, "verschoben");
}

TEST_F(LayoutMouse, DraggingThreeFieldsIsOneUndoStep)
{
    TFeldBasis* a = Flaeche(0, 0);
    TFeldBasis* b = Flaeche(200, 0);
    TFeldBasis* c = Flaeche(400, 0);
    helper->AddSelBuffer(a, true);
    helper->AddSelBuffer(b, false);
    helper->AddSelBuffer(c, false);
    // The press is on the middle field, and the whole selection follows it. The eight moves on the
    // way must not add entries of their own.
    Drag(250, 50, 250, 250, Qt::NoModifier, 8);
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0].IDs.size(), 3u);
    for (TFeldBasis* f : {a, b, c})
        EXPECT_NEAR(f->PosY(), 200, Pixel);
}

// Sheet units straight into the handlers, without the rounding of pixels.
TEST_F(LayoutMouse, DragThresholdIsHalfAMillimetreAndCtrlDecidesItsAxisAfterOne)
{
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    const TShiftState links(ssLeft);
    mouse->MouseDown(mbLeft, links, 150, 150);
    // Five units along each axis are exactly the threshold and still count as no drag.
    mouse->MouseMove(links, 155, 145);
    EXPECT_FLOAT_EQ(a->PosX(), 100);
    mouse->MouseMove(links, 156, 150);
    // Six units start the drag, and the field moves by the full 6, so the distance spent on the
    // threshold is not lost.
    EXPECT_FLOAT_EQ(a->PosX(), 106);
    mouse->MouseUp(mbLeft, TShiftState(), 156, 150);
    // With Ctrl, (8, 8) from the press decides nothing; (12, 3) locks the horizontal axis.
    const TShiftState strg = links | ssCtrl;
    mouse->MouseDown(mbLeft, strg, 156, 150);
    mouse->MouseMove(strg, 164, 158);
    EXPECT_FLOAT_EQ(a->PosX(), 106);
    EXPECT_FLOAT_EQ(a->PosY(), 100);
    // 12 units from the press at 156 exceed the 10 needed to choose an axis. The field goes from
    // 106 to 118, and the 3 units downwards are dropped.
    mouse->MouseMove(strg, 168, 153);
    EXPECT_FLOAT_EQ(a->PosX(), 118);
    EXPECT_FLOAT_EQ(a->PosY(), 100);
    // Now the way down, 40, is longer than the 14 across. The axis was fixed earlier and does not
    // change during the drag.
    mouse->MouseMove(strg, 170, 190);
    EXPECT_FLOAT_EQ(a->PosY(), 100);
    mouse->MouseUp(mbLeft, TShiftState(ssCtrl), 170, 190);
    EXPECT_EQ(undo.size(), 2u);
}

TEST_F(LayoutMouse, CornersOfAnEqualSidedFieldKeepItSquare)
{
    // The larger movement decides for both sides: 200 + 30 gives 230. At the top right corner, 10
    // downwards alone would make the field lower, yet its height grows along with the width.
    for (auto [mark, dx, dy, w, h] : {std::tuple{mpBottomRight, 30, 10, 230.0f, 230.0f},
                                      std::tuple{mpTopRight, 30, 10, 230.0f, 230.0f}}) {
        helper->ClearSelBuffer();
        TFeldBasis* a = Flaeche(100, 300, 200, 200);
        a->SetGleichseitig(true);
        helper->AddSelBuffer(a, true);
        Grab();
        const TRect& m = a->Marks(mark);
        const int32_t x = (m.Left + m.Right) / 2, y = (m.Top + m.Bottom) / 2;
        // Moves onto the mark with no button held first, as a real pointer gets there before it
        // presses.
        mouse->MouseMove(TShiftState(), x, y);
        mouse->MouseDown(mbLeft, TShiftState(ssLeft), x, y);
        mouse->MouseMove(TShiftState(ssLeft), x + dx, y + dy);
        mouse->MouseUp(mbLeft, TShiftState(), x + dx, y + dy);
        EXPECT_FLOAT_EQ(a->Width(), w) << int(mark);
        EXPECT_FLOAT_EQ(a->Height(), h) << int(mark);
        // Puts the field far above the sheet, so that it does not lie under the mouse in the next
        // case.
        a->SetPosY(-1000);
        a->RecalcRects();
    }
}

TEST_F(LayoutMouse, PressingOnAnUnselectedFieldAndDraggingMovesNothingButSelectsIt)
{
    TFeldBasis* a = Flaeche(100, 100);
    TFeldBasis* b = Flaeche(600, 100);
    helper->AddSelBuffer(b, true);
    // The press changes the selection from b to a and nothing more. A second press would be needed
    // to move a, and b must not move either although it was selected when the drag began.
    Drag(150, 150, 350, 250);
    EXPECT_FLOAT_EQ(a->PosX(), 100);
    EXPECT_FLOAT_EQ(b->PosX(), 600);
    EXPECT_TRUE(undo.empty());
    EXPECT_EQ(AktFeld, a);
}

TEST_F(LayoutMouse, CtrlKeepsTheMoveHorizontal)
{
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    Drag(150, 150, 450, 190, Qt::ControlModifier);
    EXPECT_NEAR(a->PosX(), 400, Pixel);
    EXPECT_FLOAT_EQ(a->PosY(), 100);
}

TEST_F(LayoutMouse, DraggingAMarkSizesTheField)
{
    TFeldBasis* a = Flaeche(100, 100, 200, 100);
    helper->AddSelBuffer(a, true);
    Grab(); // marks are placed when painted
    const TRect& m = a->Marks(mpBottomRight);
    // Stops the test if the paint has placed no mark; the drag would otherwise start somewhere
    // else.
    ASSERT_GT(m.Width(), 0);
    const int32_t x = (m.Left + m.Right) / 2, y = (m.Top + m.Bottom) / 2;
    Drag(x, y, x + 100, y + 50);
    EXPECT_NEAR(a->Width(), 300, Pixel);
    EXPECT_NEAR(a->Height(), 150, Pixel);
    // The corner opposite the dragged mark stays where it is.
    EXPECT_FLOAT_EQ(a->PosX(), 100);
    EXPECT_FALSE(painter->Sizing());
    EXPECT_EQ(undo.back().Text, "Größe verändert");
}

TEST_F(LayoutMouse, SecondClickShowsRotationMarksAndDraggingOneTurnsTheField)
{
    TFeldBasis* a = Flaeche(300, 100, 200, 200);
    Send(QEvent::MouseButtonPress, 400, 200, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 400, 200, Qt::NoButton);
    // The first click selects the field. The second, on the field already selected, switches its
    // marks from sizing to turning.
    Send(QEvent::MouseButtonPress, 400, 200, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 400, 200, Qt::NoButton);
    ASSERT_TRUE(a->ShowRotMarks());
    Grab();
    const TRect& m = a->Marks(mpTopRight);
    const int32_t x = (m.Left + m.Right) / 2, y = (m.Top + m.Bottom) / 2;
    // A quarter turn about the centre (400, 200), clockwise on the screen.
    const int32_t dx = x - 400, dy = y - 200;
    // With y pointing down, (dx, dy) becomes (-dy, dx) in a clockwise quarter turn. A mark near
    // (500, 100) has dx = 100 and dy = -100, so it is dragged to about (500, 300).
    Drag(x, y, 400 - dy, 200 + dx, Qt::NoModifier, 6);
    EXPECT_NEAR(a->Rotate(), std::numbers::pi / 2, 0.02);
    EXPECT_EQ(undo.back().Text, "Drehung verändert");
}

TEST_F(LayoutMouse, GridCatchesTheDraggedField)
{
    TGitter* gitter = Gitter();
    gitter->Sichtbar = true;
    gitter->Einfangen = true;
    gitter->GitterX = gitter->GitterY = 100;
    gitter->FangDeltaX = gitter->FangDeltaY = 20;
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    // 190 units to the right would put the left edge at about 290. That is 10 short of the grid
    // line at 300 and within the catching distance of 20.
    Drag(150, 150, 340, 150);
    EXPECT_FLOAT_EQ(std::fmod(a->PosX(), 100.0f), 0.0f) << a->PosX();
    EXPECT_FLOAT_EQ(a->PosY(), 100);
}

TEST_F(LayoutMouse, RubberBandSelectsWhatLiesInside)
{
    TFeldBasis* a = Flaeche(100, 100);
    TFeldBasis* b = Flaeche(300, 100);
    Flaeche(700, 100);
    Drag(50, 50, 450, 250);
    // The band spans 50 to 450 across and 50 to 250 down. It encloses the fields at 100 and 300
    // but not the one at 700.
    EXPECT_EQ(helper->SelBuffer(), (std::vector<TFeldBasis*>{a, b}));
    EXPECT_TRUE(window->Preview()->Overlays().empty());
}

TEST_F(LayoutMouse, ReleasingCtrlEndsAKeyboardMoveButNotWhileAButtonIsHeld)
{
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    helper->ChangePos(1, 0);
    // One keyboard step is 10 sheet units.
    EXPECT_FLOAT_EQ(a->PosX(), 110);
    EXPECT_TRUE(painter->Moving());
    uint16_t ctrl = 17;
    // With the left button reported as held, letting go of Ctrl must not end the move, as the
    // mouse may still be dragging.
    painter->KeyUp(ctrl, TShiftState(ssLeft));
    EXPECT_TRUE(painter->Moving());
    painter->KeyUp(ctrl, TShiftState());
    EXPECT_FALSE(painter->Moving());
}

TEST_F(LayoutMouse, KeyboardStepsMakeOneUndoStepPerRun)
{
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    // Cleared, the flag opens a new run: the first step records the undo entry and the steps after
    // it add none. Clearing it again below makes the vertical step a second entry.
    PosUndoRecorded = false;
    for (int i = 0; i < 3; ++i)
        helper->ChangePos(1, 0);
    EXPECT_EQ(undo.size(), 1u);
    PosUndoRecorded = false;
    helper->ChangePos(0, 1);
    EXPECT_EQ(undo.size(), 2u);
    EXPECT_FLOAT_EQ(a->PosX(), 130);
    EXPECT_FLOAT_EQ(a->PosY(), 110);
}

} // namespace

namespace {

TEST_F(LayoutMouse, UndoOfADragOfThreeFieldsRestoresAllThree)
{
    // Without the hook the entries go to the real undo object instead of the fixture's list, so
    // the step can be carried out and not just counted.
    EditUndoHook = nullptr;
    CreateGlobalUndoRedo();
    const auto free = qScopeGuard([] { FreeGlobalUndoRedo(); });
    std::vector<int32_t> ids;
    for (float x : {0.0f, 200.0f, 400.0f}) {
        TFeldBasis* f = Flaeche(x, 0);
        // True for the first field only, which starts the selection; the other two are added to
        // it.
        helper->AddSelBuffer(f, ids.empty());
        ids.push_back(f->ID());
    }
    Drag(250, 50, 250, 250, Qt::NoModifier, 8);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Gruppe verschoben");
    helper->UndoGroupChanged();
    for (int32_t id : ids) {
        // Looked up by ID, since nothing guarantees that the old pointers are still valid after
        // the undo. The check for null comes first because the next line uses the result.
        ASSERT_NE(felder.Find(id), nullptr);
        EXPECT_FLOAT_EQ(felder.Find(id)->PosY(), 0);
    }
    EXPECT_EQ(helper->SelCount(), 3);
}

} // namespace

TEST_F(LayoutMouse, GuideLineCatchesTheDraggedFieldAndLetsItGoFarther)
{
    auto* linien = static_cast<TFuehrungslinien*>(layout->Seite()->FLinien());
    linien->Sichtbar = true;
    linien->UpdatePosition(TGPRectF{0, 0, 1000, 500});
    // A vertical line at x = 300, given by a point and an angle of 90 degrees.
    linien->CreateNewLine(300, 0, 90);
    TFeldBasis* a = Flaeche(100, 100);
    helper->AddSelBuffer(a, true);
    // The right edge comes within 12 units of the line: it lands on it.
    Send(QEvent::MouseButtonPress, 150, 150, Qt::LeftButton);
    for (int32_t x : {200, 238, 240})
        Send(QEvent::MouseMove, x, 150, Qt::LeftButton);
    // At 238 the mouse has gone 88 units, which puts the right edge at 288, 12 short of the line.
    // The field is drawn the rest of the way, so its left edge stands at 200 and its right edge at
    // 300.
    EXPECT_FLOAT_EQ(a->PosX(), 200);
    EXPECT_FLOAT_EQ(a->PosY(), 100);
    EXPECT_EQ(linien->TouchPos(), tpTopRight);
    (void)Grab(); // paints the touched line and its cross
    Send(QEvent::MouseButtonRelease, 238, 150, Qt::NoButton);
    // Dragged on, right edge, centre and left edge each stop on the line; past it the field follows again.
    Drag(250, 150, 550, 150, Qt::NoModifier, 12);
    // The whole drag is 300 units. Beyond 400 the left edge, the last one to be caught, has passed
    // the line at 300 as well.
    EXPECT_GT(a->PosX(), 400);
    EXPECT_EQ(linien->TouchPos(), tpNone);
}

TEST_F(LayoutMouse, GuideLinesCatchOnlyWhenShownAndCatching)
{
    auto* linien = static_cast<TFuehrungslinien*>(layout->Seite()->FLinien());
    linien->UpdatePosition(TGPRectF{0, 0, 1000, 500});
    linien->CreateNewLine(0, 300, 0);
    // Moving 90 units down puts the lower edge at 290, 10 short of the horizontal line at 300. It
    // is caught, to 200, when the lines are both shown and set to catch; with either switch off
    // the field stays at 190.
    for (auto [sichtbar, einfangen, erwartetY] : {std::tuple{false, true, 190.0f}, {true, false, 190.0f},
                                                   {true, true, 200.0f}}) {
        linien->Sichtbar = sichtbar;
        linien->Einfangen = einfangen;
        TFeldBasis* a = Flaeche(100, 100);
        helper->AddSelBuffer(a, true);
        Send(QEvent::MouseButtonPress, 150, 150, Qt::LeftButton);
        for (int32_t y : {200, 238, 240})
            Send(QEvent::MouseMove, 150, y, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, 150, 240, Qt::NoButton);
        // A tolerance of 3 allows for the pixel rounding and still keeps 190 and 200 apart.
        EXPECT_NEAR(a->PosY(), erwartetY, 3) << sichtbar << einfangen;
        a->SetPosY(-1000); // out of the way of the next case
        a->RecalcRects();
    }
}

namespace {

// What the screen shows of the preview: the window's backing store after pending paints.
QImage OnScreen(TPreview* P)
{
    QApplication::processEvents();
    // The grab is taken from the top-level window, so the preview's corner is needed in that
    // window's coordinates.
    const QPoint at = P->mapTo(P->window(), QPoint(0, 0));
    return P->screen()
        ->grabWindow(P->window()->winId(), at.x(), at.y(), P->width(), P->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Counts the pixels in pure blue, the colour of the outlines. The check for zero therefore
// requires that the picture itself contains no such blue.
int32_t OutlinePixels(const QImage& Image)
{
    int32_t n = 0;
    for (int32_t y = 0; y < Image.height(); ++y)
        for (int32_t x = 0; x < Image.width(); ++x)
            n += Image.pixel(x, y) == qRgb(0, 0, 255);
    return n;
}

// Drawing, moving and sizing a field and a rubber band leave no dotted outline once the button is up: the
// screen shows what a fresh paint of the same state shows.
TEST_F(LayoutMouse, NoOutlineOutlivesItsGesture)
{
    struct TGesture {
        const char* What;
        std::function<void()> Run;
    };
    const TGesture gestures[] = {
        {"drawing a new field",
         [&] {
             // While a type is set here, a drag draws a new field. It is set back afterwards so
             // that the gestures that follow move, size and select again.
             mouse->NeuesFeld = ftFlaeche;
             Drag(100, 100, 400, 300, Qt::NoModifier, 6);
             mouse->NeuesFeld = ftKeins;
         }},
        {"moving a field",
         [&] {
             TFeldBasis* a = Flaeche(100, 100, 200, 150);
             helper->ClearSelBuffer();
             helper->AddSelBuffer(a, true);
             Drag(200, 170, 420, 260);
         }},
        {"sizing a field",
         [&] {
             TFeldBasis* a = Flaeche(100, 100, 200, 150);
             helper->ClearSelBuffer();
             helper->AddSelBuffer(a, true);
             Grab(); // the marks are placed by the paint
             const TRect& m = a->Marks(mpBottomRight);
             const int32_t x = (m.Left + m.Right) / 2, y = (m.Top + m.Bottom) / 2;
             Send(QEvent::MouseMove, x, y, Qt::NoButton);
             Drag(x, y, x + 250, y + 120, Qt::NoModifier, 6);
             // 200 + 250 gives 450, with a wider tolerance than for a plain move.
             EXPECT_NEAR(a->Width(), 450, 3 * Pixel);
         }},
        {"a rubber band", [&] { Drag(50, 50, 800, 450, Qt::NoModifier, 6); }},
    };
    TPreview* p = window->Preview();
    for (const TGesture& g : gestures) {
        g.Run();
        // The screen is read before anything else paints the preview, since a fresh paint would
        // cover up a leftover outline. The overlays are checked before ClearOverlays for the same
        // reason.
        const QImage screen = OnScreen(p);
        EXPECT_TRUE(p->Overlays().empty()) << g.What;
        EXPECT_EQ(OutlinePixels(screen), 0) << g.What;
        p->ClearOverlays();
        // The reference is a new paint without overlays. Both pictures are in the same format, so
        // they can be compared pixel by pixel.
        EXPECT_EQ(screen, p->grab().toImage().convertToFormat(QImage::Format_RGB32)) << g.What;
    }
}

// While the band is dragged exactly one band shows, also when the picture is repainted meanwhile.
TEST_F(LayoutMouse, OneRubberBandWhileDragging)
{
    TPreview* p = window->Preview();
    Send(QEvent::MouseButtonPress, 50, 50, Qt::LeftButton);
    for (int32_t x : {200, 300, 400}) {
        Send(QEvent::MouseMove, x, 250, Qt::LeftButton);
        // Stops the test here if there is no band, as the next line reads the first entry.
        ASSERT_EQ(p->Overlays().size(), 1u) << x;
        EXPECT_TRUE(p->Overlays()[0].Select);
        window->LayoutUpdate(); // a repaint takes the band off; the next move draws it anew
    }
    Send(QEvent::MouseMove, 500, 250, Qt::LeftButton);
    // The last repaint had taken the band off. This move brings back exactly one, and the release
    // then removes it.
    EXPECT_EQ(p->Overlays().size(), 1u);
    Send(QEvent::MouseButtonRelease, 500, 250, Qt::NoButton);
    EXPECT_TRUE(p->Overlays().empty());
}

} // namespace
