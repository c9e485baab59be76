/*
 * Progress is shown either in the bar registered in ProgressLineBar or, without one, as a
 * two-pixel strip over the top edge of a control. InitLine chooses between a bounded run and an
 * endless one and picks the target; OneStep, MoveLineBy and PaintLine advance it, and RemoveLine
 * ends it. The strip is a child widget that reads the line's fields whenever it paints, so
 * DrawLine updates those fields before repainting it. Many of these calls process pending events,
 * so handlers of the program may run inside them.
 */
#include "ui/controls/ProgressLine.h"

#include "foundation/settings/UiHooks.h"
#include "ui/controls/dialogs/Progress.h"

#include "platform/rtl/Math.h"

#include <QApplication>
#include <QPainter>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <memory>

// Becomes null by itself when the bar is destroyed; the calls after that take the path with the
// strip.
QPointer<QProgressBar> ProgressLineBar;

// A two-pixel strip laid over the top edge of the control. It paints only the line itself; where it
// paints nothing the control shows through, which is how the line is erased.
class TProgressLineOverlay : public QWidget, public TObject {
public:
    // The strip holds a plain pointer to its line, so it must not outlive it; the line's
    // destructor deletes it.
    TProgressLineOverlay(QWidget* Parent, const TProgressLine* Line) : QWidget(Parent), FLine(Line)
    {
        // Clicks on the top two pixels still reach the control below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TProgressLine& L = *FLine;
        if (L.FErased)
            return;
        QPainter P(this);
        const TColor C = L.FColor;
        // The lowest byte of the colour is red, the third is blue: 0x0000FF gives pure red.
        const QColor Q(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
        auto Span = [&](int32_t From, int32_t To) {
            From = std::max(From, 0);
            To = std::min(To, L.FMaxLen);
            if (To > From)
                P.fillRect(From, 0, To - From, 2, Q);
        };
        if (L.FInfinite) {
            if (L.FPosS == L.FPosE)
                return;
            if (L.FPosE < L.FPosS) { // the segment has wrapped: head at the start, tail at the end
                Span(0, L.FPosE);
                Span(L.FPosS, L.FMaxLen);
            } else {
                Span(L.FPosS, L.FPosE);
            }
        } else {
            // Integer arithmetic rounds down: 33 percent of a 250 pixel wide control paints 82
            // pixels.
            Span(0, L.QueryRelPos() * L.FMaxLen / 100);
        }
    }

private:
    const TProgressLine* FLine;
};

namespace {

// Starts the registered bar: running (a marquee) or bounded to 0..100.
void StartBar(QProgressBar* Bar, bool Infinite, bool ResetPosition)
{
    if (auto* ext = dynamic_cast<TExtProgressBar*>(Bar)) {
        if (ResetPosition)
            ext->SetPosition(0);
        ext->SetMax(100);
        ext->SetMarquee(Infinite);
        ext->SetAnimateMarquee(Infinite);
    } else {
        if (ResetPosition)
            Bar->setValue(0);
        // A range of 0..0 makes a plain bar run as a marquee.
        Bar->setRange(0, Infinite ? 0 : 100);
    }
    Bar->setVisible(true);
}

void SetBarPosition(QProgressBar* Bar, int32_t Value)
{
    if (auto* ext = dynamic_cast<TExtProgressBar*>(Bar))
        ext->SetPosition(Value);
    else
        Bar->setValue(Value);
}

} // namespace

TProgressLine::TProgressLine() = default;

TProgressLine::~TProgressLine()
{
    // The strip may already be gone with the control that is its parent; the guarded pointer is
    // null then.
    if (FOverlay)
        delete FOverlay.data();
}

int32_t TProgressLine::QueryRelPos() const
{
    // Testing this first caps the result at 100 and also answers 100 for position 0 with maximum
    // 0. The next test keeps a maximum of 0 or less out of the division. Position 50 of 200 gives
    // 25.
    if (FAbsPos >= FMaxValue)
        return 100;
    if (FAbsPos <= 0 || FMaxValue <= 0)
        return 0;
    return int32_t(Round(double(FAbsPos) / FMaxValue * 100));
}

void TProgressLine::InitLine(bool OnActiveForm, bool ProcessMessages)
{
    FInfinite = true;
    FPosS = FPosE = 0;
    InitOnActiveForm(OnActiveForm, ProcessMessages);
}

void TProgressLine::InitLine(QWidget* Control, bool ProcessMessages)
{
    FInfinite = true;
    FPosS = FPosE = 0;
    InitOnControl(Control, ProcessMessages);
}

void TProgressLine::InitLine(int32_t MaxValue, bool OnActiveForm, bool ProcessMessages)
{
    FInfinite = false;
    FMaxValue = std::max(MaxValue, 1);
    FAbsPos = 0;
    InitOnActiveForm(OnActiveForm, ProcessMessages);
}

void TProgressLine::InitLine(int32_t MaxValue, QWidget* Control, bool ProcessMessages)
{
    FInfinite = false;
    FMaxValue = std::max(MaxValue, 1);
    FAbsPos = 0;
    InitOnControl(Control, ProcessMessages);
}

void TProgressLine::InitOnActiveForm(bool OnActiveForm, bool ProcessMessages)
{
    if (ProgressLineBar) {
        StartBar(ProgressLineBar, FInfinite, true);
        QCoreApplication::processEvents();
        return;
    }
    QWidget* Form = QApplication::activeWindow();
    QWidget* Control = Form;
    // The focus widget may be null; the line then has no control and DrawLine does nothing.
    if (Form && !OnActiveForm)
        Control = Form->focusWidget();
    StartWithoutBar(Control, ProcessMessages);
}

void TProgressLine::InitOnControl(QWidget* Control, bool ProcessMessages)
{
    if (ProgressLineBar) {
        // Unlike InitOnActiveForm, this leaves the bar's position as it was.
        StartBar(ProgressLineBar, FInfinite, false);
        QCoreApplication::processEvents();
        return;
    }
    StartWithoutBar(Control, ProcessMessages);
}

void TProgressLine::StartWithoutBar(QWidget* Control, bool ProcessMessages)
{
    // The strip is a child of the old control, so a change of control needs a new one, which
    // DrawLine makes.
    if (FControl != Control && FOverlay) {
        delete FOverlay.data();
        FOverlay = nullptr;
    }
    FControl = Control;
    if (Control)
        Control->repaint();
    // Creates or resets the strip in its erased state; the first step makes the line visible.
    DrawLine(true);
    if (ProcessMessages)
        QCoreApplication::processEvents();
}

void TProgressLine::DrawLine(bool Erase)
{
    if (!FControl)
        return;
    if (!FOverlay)
        FOverlay = new TProgressLineOverlay(FControl, this);
    // Read again at each drawing, so the line follows a control that was resized between steps.
    FMaxLen = FControl->width();
    FErased = Erase;
    FOverlay->setGeometry(0, 0, FMaxLen, 2);
    FOverlay->raise();
    FOverlay->show();
    // repaint() paints at once, so the line moves even while the caller's loop lets no events
    // through.
    FOverlay->repaint();
    Repainted();
}

void TProgressLine::Repainted()
{
    if (OnRepaint)
        OnRepaint(this);
}

void TProgressLine::PaintLine(int32_t Pos)
{
    const int32_t Old = QueryRelPos();
    FAbsPos = Pos;
    const int32_t New = QueryRelPos();
    // Only a change of the whole percentage draws and processes events: with a maximum of 1000,
    // going from 251 to 252 stays at 25 and ends here. This keeps long loops with small steps
    // cheap.
    if (Old == New)
        return;
    if (ProgressLineBar) {
        SetBarPosition(ProgressLineBar, New);
        Repainted();
    } else {
        if (New < Old)
            DrawLine(true);
        DrawLine(false);
    }
    QCoreApplication::processEvents();
}

void TProgressLine::OneStep()
{
    if (FInfinite) {
        if (ProgressLineBar || !FControl) {
            QCoreApplication::processEvents();
            return;
        }
        // The endless segment is a fifth of the width and moves by a fiftieth: at 500 pixels, 100
        // long in steps of 10.
        const int32_t Step = FMaxLen * 2 / 100;
        const int32_t Segment = FMaxLen * 20 / 100;
        FPosE += Step;
        if (FPosE > FMaxLen) {
            // The head starts again at the left while the tail runs on to the right edge. At width
            // 500, a head of 510 becomes 10 and the tail goes from 400 to 410; paintEvent then
            // draws two pieces.
            FPosE = Step;
            FPosS += Step;
        } else if (FPosE < FPosS) {
            FPosS += Step;
            if (FPosS > FMaxLen)
                FPosS = FPosE - Segment;
        } else {
            FPosS = std::max(FPosE - Segment, 0);
        }
        DrawLine(false);
        return;
    }
    if ((ProgressLineBar || FControl) && FAbsPos < FMaxValue)
        PaintLine(FAbsPos + 1);
}

void TProgressLine::MoveLineBy(int32_t Delta)
{
    if (!FInfinite && FControl && FAbsPos < FMaxValue)
        PaintLine(FAbsPos + Delta);
}

void TProgressLine::RemoveLine()
{
    if (ProgressLineBar) {
        if (auto* ext = dynamic_cast<TExtProgressBar*>(ProgressLineBar.data())) {
            // The registered bar belongs to others, so it is only set back to an empty, bounded
            // state and stays visible.
            ext->SetPosition(0);
            ext->SetMarquee(false);
            ext->SetAnimateMarquee(false);
        } else {
            ProgressLineBar->setRange(0, 100);
            ProgressLineBar->setValue(0);
        }
    } else {
        DrawLine(true);
        if (FOverlay)
            delete FOverlay.data();
        FOverlay = nullptr;
        // Without a control, later steps draw nothing until InitLine is called again.
        FControl = nullptr;
        FMaxValue = 0;
    }
    QCoreApplication::processEvents();
}

QString TProgressLine::QueryText() const
{
    // The cast gives null for a plain bar and for no bar at all; the text is empty then.
    auto* ext = dynamic_cast<TExtProgressBar*>(ProgressLineBar.data());
    return ext ? ext->Text() : QString();
}

void TProgressLine::ApplyText(const QString& Value)
{
    if (auto* ext = dynamic_cast<TExtProgressBar*>(ProgressLineBar.data()))
        ext->SetText(Value);
}

void TProgressLine::ApplyColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // Redraws only a bounded line under way; otherwise the new colour shows at the next drawing.
    if (!ProgressLineBar && FAbsPos > 0 && FAbsPos < FMaxValue)
        DrawLine(false);
}

void TProgressLine::ApplyMax(int32_t Value)
{
    Value = std::max(Value, 1);
    if (Value == FMaxValue)
        return;
    if (!ProgressLineBar && FMaxValue > 0)
        DrawLine(true);
    FMaxValue = Value;
    // Drawn directly: the percentage before and after is computed with the new maximum, so going
    // through PaintLine would leave the line erased.
    if (FControl && FAbsPos > 0 && !ProgressLineBar)
        DrawLine(false);
}

TProgressLine* GlobalProgressLine()
{
    // Made on the first call, so setting the step hook at load time creates no line yet.
    static const std::unique_ptr<TProgressLine> Line = std::make_unique<TProgressLine>();
    return Line.get();
}

namespace {

// The settings below (copying folders) step the shared line through their hook, set as the library loads.
const bool ProgressHookSet = (SetProgressStepHook([] { GlobalProgressLine()->OneStep(); }), true);

} // namespace
