/*
 * Lets the user pick a colour with the mouse, from a hue ring around a triangle or from a slider
 * for one component. A child paint box shows a cached picture and hands its mouse and resize
 * events to the control that owns it. Picks go through the geometry or the slider's scale into the
 * Apply methods, which bring both sets of components into line and run ColorChanged to drop the
 * stale picture. Buffer builds it again at the next paint. The Apply methods do not raise
 * OnColorChanged; the mouse code does so after a pick.
 */
#include "ui/controls/panels/ColorCtrls.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/ColorStripes.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Math.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
constexpr double DegToRad = std::numbers::pi / 180.0;
constexpr int32_t EditCrossCursor = 106;

// The cast keeps the low eight bits, so shifts of 16, 8 and 0 give the red, green and blue of an
// ARGB value.
uint8_t Channel(ARGB C, int Shift) { return uint8_t(C >> Shift); }
} // namespace

// ---------------------------------------------------------------- wheel geometry

TColorWheelGeometry TColorWheelGeometry::ForSize(int32_t Width, int32_t Height)
{
    TColorWheelGeometry g;
    // A margin of 10 and a ring of 15 go off on each side: a box 200 wide leaves 150, so the inner
    // radius is 75 and the centre lies at 100. The radius comes from the width alone, which suits
    // a square box.
    const float w = float(Width - 20 - 30), h = float(Height - 20 - 30);
    g.InnerRadius = w / 2;
    g.Center = TGPPointF{10 + 15 + w / 2, 10 + 15 + h / 2};
    return g;
}

TGPPointF TColorWheelGeometry::Turn(const TGPPointF& P, double Degrees) const
{
    // The screen's y axis points down, so the angle changes its sign to make positive degrees run
    // counter-clockwise, as in HueAt. Turning by minus the hue brings a screen point into the
    // frame of hue 0.
    return RotatePointF(Center, P, -Degrees * DegToRad);
}

TGPPointF TColorWheelGeometry::MarkerPos(uint8_t Saturation, uint8_t Value) const
{
    // Value is the share of the way from the black corner to the opposite edge; saturation is the
    // angle at the black corner, 0 on the white side and 60 degrees on the hue side. Saturation 50
    // with value 100 therefore lies in the middle of the white-hue edge.
    const TGPPointF p = HueCorner(), w = WhiteCorner(), k = BlackCorner();
    if (Value >= 100 && Saturation >= 100)
        return p;
    // At value 0 both d and e would fall on the black corner and leave no line to intersect.
    if (Value == 0)
        return k;
    const TGPPointF d{k.X, k.Y + (w.Y - k.Y) * Value / 100.0f};
    // The triangle is equilateral, so turning d by 60 degrees about black puts it on the black-hue
    // edge at the same distance. The line from d to e then runs parallel to the white-hue edge.
    const TGPPointF e = RotatePointF(k, d, -60 * DegToRad);
    if (Saturation >= 100)
        return e;
    const TGPPointF edge = RotatePointF(k, w, -Saturation / 100.0 * 60 * DegToRad);
    // Starts from the point of saturation 0, so that the result is defined even without a
    // crossing.
    TGPPointF result = d;
    SegmentIntersection(d, e, k, edge, result);
    return result;
}

int32_t TColorWheelGeometry::HueAt(float X, float Y) const
{
    // The y difference is negated because y grows downwards: a point straight above the centre
    // gives 90, one straight below gives -90. ApplyHue moves the negative half into 180..359.
    return int32_t(Round(std::atan2(-(double(Y) - Center.Y), double(X) - Center.X) / DegToRad));
}

void TColorWheelGeometry::TrianglePick(float X, float Y, int32_t Hue, uint8_t& Saturation, uint8_t& Value) const
{
    // Inverse of MarkerPos, worked in the frame of hue 0. The centre of the triangle is seen from
    // the black corner at 60 degrees, hence saturation (90 - 60) / 60 = 50 percent; its parallel
    // meets the black-white edge two thirds down, hence value 67.
    const TGPPointF q = Turn(TGPPointF{X, Y}, -Hue);
    const TGPPointF p = HueCorner(), w = WhiteCorner(), k = BlackCorner();
    // Rounding can put a point of an edge slightly outside 0..1; clamping before the cast keeps it
    // from wrapping round in the byte.
    auto percent = [](double F) { return uint8_t(std::clamp<int64_t>(Round(F * 100), 0, 100)); };
    if (q.X != k.X) {
        // Along the line through q parallel to the white-hue edge, back to the black-white edge.
        const double t = (double(k.X) - q.X) / (double(p.X) - w.X);
        const double oy = q.Y + t * (double(p.Y) - w.Y);
        Value = percent((oy - k.Y) / (double(w.Y) - k.Y));
        // On the screen's axes 90 degrees points from black straight down to white, and 30 degrees
        // points to the pure hue.
        const double angle = std::atan2(double(q.Y) - k.Y, double(q.X) - k.X) / DegToRad;
        Saturation = percent((90 - angle) / 60);
    } else if (q.Y != k.Y) {
        Saturation = 0;
        Value = percent((double(q.Y) - k.Y) / (double(w.Y) - k.Y));
    } else {
        // The black corner has no direction to measure, so the saturation is fixed here.
        Value = 0;
        Saturation = 100;
    }
}

bool TColorWheelGeometry::InRing(float X, float Y) const
{
    const double dx = X - Center.X, dy = Y - Center.Y;
    const double d = std::sqrt(dx * dx + dy * dy);
    return d >= InnerRadius && d <= InnerRadius + 15;
}

bool TColorWheelGeometry::InTriangle(float X, float Y, int32_t Hue) const
{
    const TGPPointF q = Turn(TGPPointF{X, Y}, -Hue);
    const TGPPointF c[3] = {HueCorner(), WhiteCorner(), BlackCorner()};
    // The sign of the cross product tells on which side of the line from A to B the turned point
    // lies.
    auto side = [&](const TGPPointF& A, const TGPPointF& B) {
        return (double(B.X) - A.X) * (double(q.Y) - A.Y) - (double(B.Y) - A.Y) * (double(q.X) - A.X);
    };
    const double s1 = side(c[0], c[1]), s2 = side(c[1], c[2]), s3 = side(c[2], c[0]);
    // Three equal signs mean inside. Accepting either sign makes the winding of the corners
    // irrelevant, and zero lets the edges count as inside.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// ---------------------------------------------------------------- the paint box

class TColorPaintBox : public QWidget {
public:
    // FControl is not owned: the control is the Qt parent of the box and deletes it.
    explicit TColorPaintBox(TColorControl* Control) : QWidget(Control), FControl(Control)
    {
        // The image covers the whole box, so Qt need not clear the background before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        DimWhenSwitchedOff(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, FControl->Buffer());
    }
    void resizeEvent(QResizeEvent*) override { FControl->PaintBoxResized(); }
    void mousePressEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        // Qt does not support exceptions that leave an event handler, so Guard stops them here.
        // The control reacts first and gets the copied event afterwards, when its colour is
        // already up to date.
        Guard([&] { FControl->PaintBoxMouseDown(E->button(), p.x(), p.y()); });
        Forward(E);
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        Guard([&] { FControl->PaintBoxMouseMove(p.x(), p.y()); });
        Forward(E);
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        Guard([&] { FControl->PaintBoxMouseUp(E->button(), p.x(), p.y()); });
        Forward(E);
    }

private:
    template <class F>
    static void Guard(F&& Fn)
    {
        try {
            Fn();
        } catch (...) {
            HandleControlException();
        }
    }
    // The control's own mouse events follow, with the paint box's coordinates.
    void Forward(QMouseEvent* E)
    {
        // The overridden handlers leave the original event accepted, so Qt does not pass it on to
        // the parent; the control gets this copy instead. sendEvent returns after delivery, so the
        // copy may live on the stack.
        QMouseEvent copy(E->type(), E->position(), E->globalPosition(), E->button(), E->buttons(), E->modifiers());
        QCoreApplication::sendEvent(FControl, &copy);
    }
    TColorControl* FControl;
};

// ---------------------------------------------------------------- TColorControl

TColorControl::TColorControl(QWidget* AOwner) : TKalPanel(AOwner), FPaintBox(new TColorPaintBox(this))
{
    resize(200, 200);
}

void TColorControl::resizeEvent(QResizeEvent* Event)
{
    TKalPanel::resizeEvent(Event);
    // The resize event of the paint box then calls PaintBoxResized, which drops the pictures of
    // the old size.
    FPaintBox->setGeometry(ClientAreaRect().ToQRect());
}

const QImage& TColorControl::Buffer()
{
    // Changes merely null the buffer, so several of them before a paint cost one build. The size
    // test also covers a box whose resize event is still pending.
    if (FBuffer.isNull() || FBuffer.size() != FPaintBox->size())
        BuildBuffer();
    return FBuffer;
}

void TColorControl::Paint(QPainter& Canvas)
{
    PaintFrame(Canvas);
    if (OnPaint)
        OnPaint(this);
}

void TColorControl::ChannelsFromColor()
{
    FRed = Channel(FGPColor, 16);
    FGreen = Channel(FGPColor, 8);
    FBlue = Channel(FGPColor, 0);
}

void TColorControl::ColorFromHSV()
{
    // A brightness slider keeps values up to 200, but the colour takes at most 100, so 100 and 150
    // give the same colour. Hue and saturation are not derived back from it, so a hue survives a
    // saturation of 0.
    FGPColor = HSVToARGB(FHue, FSaturation, uint8_t(qMin(FValue, 100)));
    ChannelsFromColor();
}

void TColorControl::ApplyGPColor(ARGB Value)
{
    // Leaving early also keeps the stored hue for an equal colour, as a grey has no hue that could
    // be converted back.
    if (FGPColor == Value)
        return;
    FGPColor = Value;
    uint8_t v = 0;
    ColorToHSV(Value, FHue, FSaturation, v);
    FValue = v;
    ChannelsFromColor();
    ColorChanged();
}

void TColorControl::ApplyHue(int32_t Value)
{
    // The test sees the raw value: 360 while 0 is stored passes and is computed again. -90 is
    // stored as 270 and 360 as 0.
    if (Value == FHue)
        return;
    FHue = Value < 0 ? Value + 360 : Value % 360;
    ColorFromHSV();
    ColorChanged();
}

void TColorControl::ApplySaturation(int32_t Value)
{
    // Clamped before the cast, as 300 cut to a byte would become 44.
    const uint8_t s = uint8_t(qBound(0, Value, 100));
    if (s == FSaturation)
        return;
    FSaturation = s;
    ColorFromHSV();
    ColorChanged();
}

void TColorControl::ApplyBrightness(int32_t Value)
{
    Value = qBound(0, Value, MaxValue());
    if (Value == FValue)
        return;
    FValue = Value;
    ColorFromHSV();
    ColorChanged();
}

void TColorControl::ApplySaturationAndValue(uint8_t Saturation, uint8_t Value)
{
    FSaturation = qMin<uint8_t>(Saturation, 100);
    FValue = qMin<int32_t>(Value, MaxValue());
    ColorFromHSV();
    ColorChanged();
}

void TColorControl::ApplyRed(uint8_t Value)
{
    // The other two channels are kept and the alpha is full; ApplyGPColor then derives hue,
    // saturation and value anew. Green and blue work the same way.
    if (Value != FRed)
        ApplyGPColor(MakeColor(255, Value, FGreen, FBlue));
}

void TColorControl::ApplyGreen(uint8_t Value)
{
    if (Value != FGreen)
        ApplyGPColor(MakeColor(255, FRed, Value, FBlue));
}

void TColorControl::ApplyBlue(uint8_t Value)
{
    if (Value != FBlue)
        ApplyGPColor(MakeColor(255, FRed, FGreen, Value));
}

void TColorControl::DoColorChanged()
{
    if (OnColorChanged)
        OnColorChanged(this);
}

// ---------------------------------------------------------------- TColorCircle

TColorCircle::TColorCircle(QWidget* AOwner) : TColorControl(AOwner)
{
    SetClientIndent(4);
    // Qt holds back the resize events of a widget until it is shown, so the box and the geometry
    // are set by hand. Geometry and TrianglePos can then answer before the first paint.
    PaintBox()->setGeometry(ClientAreaRect().ToQRect());
    PaintBoxResized();
}

void TColorCircle::PaintBoxResized()
{
    FBmpCircle = QImage();
    FBuffer = QImage();
    FGeometry = TColorWheelGeometry::ForSize(PaintBox()->width(), PaintBox()->height());
    ComputeMarker();
}

void TColorCircle::BuildCircle()
{
    const int32_t w = PaintBox()->width(), h = PaintBox()->height();
    // An image of zero size would be null and could not be painted on, hence at least one pixel
    // each way.
    FBmpCircle = QImage(qMax(1, w), qMax(1, h), QImage::Format_ARGB32);
    FBmpCircle.fill(Qt::white);
    FGeometry = TColorWheelGeometry::ForSize(w, h);
    TGPGraphics g(&FBmpCircle);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const TGPRectF outer(10, 10, float(w - 20), float(h - 20));
    // With the alternate fill mode the inner ellipse cuts a hole into the outer one, which leaves
    // the band of 15 pixels that InRing tests.
    TGPGraphicsPath ring(FillModeAlternate);
    ring.AddEllipse(outer);
    ring.AddEllipse(TGPRectF(outer.X + 15, outer.Y + 15, outer.Width - 30, outer.Height - 30));
    TGPPointF points[12];
    ARGB colors[12];
    // The brush colours only the inside of its twelve-sided polygon, whose sides come nearer to
    // the centre than its corners. For an outer radius of 90 the corners lie at 94.5 and the
    // middles of the sides at about 91.3, so the ring is covered; without the 5 percent they would
    // cut into it.
    const float radius = (FGeometry.InnerRadius + 15) * 1.05f;
    for (int i = 0; i < 12; ++i) {
        points[i] = FGeometry.Turn(TGPPointF{FGeometry.Center.X + radius, FGeometry.Center.Y}, 30.0 * i);
        colors[i] = HSVToARGB(30 * i, 100, 100);
    }
    TGPPathGradientBrush brush(points, 12, WrapModeClamp);
    brush.SetCenterColor(aclWhite);
    brush.SetCenterPoint(FGeometry.Center);
    brush.SetSurroundColors(colors, 12);
    g.FillPath(&brush, &ring);
    ComputeMarker();
}

void TColorCircle::BuildBuffer()
{
    // The ring does not depend on the chosen colour, so it is kept and copied; a new colour costs
    // only the triangle, the mark and the marker.
    if (FBmpCircle.isNull() || FBmpCircle.size() != PaintBox()->size())
        BuildCircle();
    FBuffer = FBmpCircle.copy();
    TGPGraphics g(&FBuffer);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    // The triangle turned to the hue: pure hue, white and black corners, black at the centre point.
    const TGPPointF corners[3] = {FGeometry.Turn(FGeometry.HueCorner(), Hue()),
                                  FGeometry.Turn(FGeometry.WhiteCorner(), Hue()),
                                  FGeometry.Turn(FGeometry.BlackCorner(), Hue())};
    const ARGB pure = HSVToARGB(Hue(), 100, 100);
    const ARGB colors[3] = {pure, aclWhite, aclBlack};
    TGPPathGradientBrush brush(corners, 3, WrapModeClamp);
    brush.SetCenterPoint(corners[2]);
    brush.SetCenterColor(aclBlack);
    brush.SetSurroundColors(colors, 3);
    g.FillPolygon(&brush, corners, 3);
    // The hue's mark on the ring.
    const TGPPointF outer =
        FGeometry.Turn(TGPPointF{FGeometry.Center.X + FGeometry.InnerRadius + 15, FGeometry.Center.Y}, Hue());
    // The pen is shared, so its colour, width and style are set right before use. The grey value
    // of the hue decides between white and black to keep the mark visible.
    SetSharedPen(GrayValue(pure) <= 128 ? aclWhite : aclBlack, 3, DashStyleSolid);
    g.DrawLine(SharedPen(), corners[0], outer);
    // The marker: a ring of 12 and 6 pixels on the colour.
    const TGPPointF m = FGeometry.Turn(FTrianglePos, Hue());
    TGPGraphicsPath marker(FillModeAlternate);
    marker.AddEllipse(m.X - 6, m.Y - 6, 12, 12);
    marker.AddEllipse(m.X - 3, m.Y - 3, 6, 6);
    SharedBrush()->SetColor(GrayValue(GPColor()) <= 128 ? aclWhite : aclBlack);
    g.FillPath(SharedBrush(), &marker);
}

void TColorCircle::ColorChanged()
{
    FBuffer = QImage();
    ComputeMarker();
    PaintBox()->update();
}

void TColorCircle::TrianglePick(int32_t X, int32_t Y)
{
    uint8_t s = 0, v = 0;
    FGeometry.TrianglePick(float(X), float(Y), Hue(), s, v);
    // Both at once, and the colour recomputed even when only one changed.
    FBuffer = QImage();
    ApplySaturationAndValue(s, v);
    DoColorChanged();
}

void TColorCircle::PaintBoxMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y)
{
    if (Button != Qt::LeftButton)
        return;
    // The ring is tested first, so a corner of the triangle, which lies on the ring's inner limit,
    // counts as ring. The grab brings moves and the release here even when the pointer leaves the
    // box. A ring drag then follows the angle alone, whatever the distance.
    if (FGeometry.InRing(float(X), float(Y))) {
        FMouseInCircle = true;
        PaintBox()->grabMouse();
        PaintBox()->setCursor(ScreenCursor(EditCrossCursor));
        ApplyHue(FGeometry.HueAt(float(X), float(Y)));
        DoColorChanged();
    } else if (FGeometry.InTriangle(float(X), float(Y), Hue())) {
        FMouseInTriangle = true;
        PaintBox()->grabMouse();
        PaintBox()->setCursor(ScreenCursor(EditCrossCursor));
        TrianglePick(X, Y);
    }
}

void TColorCircle::PaintBoxMouseMove(int32_t X, int32_t Y)
{
    if (FMouseInCircle) {
        ApplyHue(FGeometry.HueAt(float(X), float(Y)));
        DoColorChanged();
    } else if (FMouseInTriangle && FGeometry.InTriangle(float(X), float(Y), Hue())) {
        // Moves outside the triangle are ignored, so the marker stays at the last point picked
        // inside it.
        TrianglePick(X, Y);
    }
}

void TColorCircle::PaintBoxMouseUp(Qt::MouseButton, int32_t, int32_t)
{
    // The release of any button ends the drag, and the grab is given back only if a press took it.
    if (FMouseInCircle || FMouseInTriangle) {
        PaintBox()->releaseMouse();
        PaintBox()->unsetCursor();
    }
    FMouseInCircle = false;
    FMouseInTriangle = false;
}

// ---------------------------------------------------------------- TColorSlider

TColorSlider::TColorSlider(QWidget* AOwner) : TColorControl(AOwner)
{
    SetBevelOuter(bvNone);
    SetClientIndent(2);
    resize(200, 24);
}

void TColorSlider::SetSliderType(TColorSliderType Value)
{
    if (FSliderType != Value) {
        FSliderType = Value;
        ColorChanged();
    }
}

void TColorSlider::PaintBoxResized()
{
    FBmpColors = QImage();
    FBuffer = QImage();
    // Set at once, because MarkerX and SliderPick measure by this rectangle and may run before the
    // next BuildColors.
    FColorsRect = PaintBox()->rect();
}

void TColorSlider::ColorChanged()
{
    // The band goes as well, since its end colours contain the other components: the saturation
    // band, for example, runs at the present hue and value.
    FBmpColors = QImage();
    FBuffer = QImage();
    PaintBox()->update();
}

void TColorSlider::BuildColors()
{
    FColorsRect = PaintBox()->rect();
    FBmpColors = QImage(qMax(1, FColorsRect.width()), qMax(1, FColorsRect.height()), QImage::Format_ARGB32);
    FBmpColors.fill(QColorOf(Color()));
    TGPGraphics g(&FBmpColors);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const TGPRectF band(float(FColorsRect.left() + 4), float(FColorsRect.top() + 4), float(FColorsRect.width() - 8),
                        float(FColorsRect.height() - 8));
    if (band.Width <= 0 || band.Height <= 0)
        return;
    const int32_t h = Hue(), s = Saturation(), v = qMin(Value(), 100);
    const uint8_t r = Red(), gr = Green(), b = Blue();
    auto two = [&](ARGB From, ARGB To) { GPBlendFillRect(&g, band, From, To, bfHorz, false, 0.75f, 0.75f); };
    switch (FSliderType) {
    case cstHue: FillRainbowRect(&g, band); break;
    case cstSaturation: two(HSVToARGB(h, 0, uint8_t(v)), HSVToARGB(h, 100, uint8_t(v))); break;
    case cstValue: two(HSVToARGB(h, uint8_t(s), 0), HSVToARGB(h, uint8_t(s), 100)); break;
    case cstRed: two(MakeColor(255, 0, gr, b), MakeColor(255, 255, gr, b)); break;
    case cstGreen: two(MakeColor(255, r, 0, b), MakeColor(255, r, 255, b)); break;
    case cstBlue: two(MakeColor(255, r, gr, 0), MakeColor(255, r, gr, 255)); break;
    case cstBrightness: {
        // The brush is one pixel wider than the band, as a repeating gradient could otherwise show
        // its first colour, black, again at the right edge.
        TGPRectF wide = band;
        wide.Width += 1;
        TGPLinearGradientBrush brush(wide, aclBlack, aclWhite, LinearGradientModeHorizontal);
        // The full colour sits at 0.5 to match MarkerX, which divides this value by 200, so that
        // value 100 stands in the middle.
        const ARGB colors[3] = {aclBlack, HSVToARGB(h, uint8_t(s), 100), aclWhite};
        const float positions[3] = {0, 0.5f, 1};
        brush.SetInterpolationColors(colors, positions, 3);
        g.FillRectangle(&brush, band);
        break;
    }
    }
}

int32_t TColorSlider::MarkerX() const
{
    double f = 0;
    switch (FSliderType) {
    case cstHue: f = Hue() / 360.0; break;
    case cstSaturation: f = Saturation() / 100.0; break;
    case cstValue: f = Value() / 100.0; break;
    case cstRed: f = Red() / 255.0; break;
    case cstGreen: f = Green() / 255.0; break;
    case cstBlue: f = Blue() / 255.0; break;
    case cstBrightness: f = Value() / 200.0; break;
    }
    // Hue 180 in a box 200 wide gives 4 + 0.5 * 192 = 100. SliderPick is the inverse and must use
    // the same margin of 4.
    return int32_t(Round(FColorsRect.left() + 4 + f * (FColorsRect.width() - 8)));
}

void TColorSlider::BuildBuffer()
{
    if (FBmpColors.isNull() || FColorsRect != PaintBox()->rect())
        BuildColors();
    FBuffer = FBmpColors.copy();
    QPainter p(&FBuffer);
    p.setRenderHint(QPainter::Antialiasing);
    const int32_t x = MarkerX(), top = FColorsRect.top();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(x, top + 6), QPoint(x - 4, top), QPoint(x + 4, top)}));
}

void TColorSlider::SliderPick(int32_t X)
{
    const int32_t a = X - (FColorsRect.left() + 4);
    const int32_t span = FColorsRect.width() - 8;
    // Both ends of the band count as hits, so the least and the greatest value can be reached. The
    // test of span also keeps the division below from zero.
    if (a < 0 || a > span || span <= 0)
        return;
    const double f = double(a) / span;
    auto pick = [&](int32_t N) { return int32_t(Round(f * N)); };
    switch (FSliderType) {
    case cstHue: {
        const int32_t v = pick(360);
        // The right end gives 360, which ApplyHue stores as 0, so the marker then stands at the
        // left end. The modulo in the test stops repeated reports while the pointer stays there.
        if (v % 360 == Hue())
            return;
        ApplyHue(v);
        break;
    }
    case cstSaturation: {
        const int32_t v = pick(100);
        if (v == Saturation())
            return;
        ApplySaturation(v);
        break;
    }
    case cstValue:
    case cstBrightness: {
        const int32_t v = pick(FSliderType == cstValue ? 100 : 200);
        if (v == Value())
            return;
        ApplyBrightness(v);
        break;
    }
    case cstRed:
    case cstGreen:
    case cstBlue: {
        const auto v = uint8_t(pick(255));
        const uint8_t current = FSliderType == cstRed ? Red() : FSliderType == cstGreen ? Green() : Blue();
        if (v == current)
            return;
        if (FSliderType == cstRed)
            ApplyRed(v);
        else if (FSliderType == cstGreen)
            ApplyGreen(v);
        else
            ApplyBlue(v);
        break;
    }
    }
    // Unchanged components have returned above, so a drag reports only real steps, whereas the
    // wheel reports each pick.
    DoColorChanged();
}

void TColorSlider::PaintBoxMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y)
{
    if (Button != Qt::LeftButton || !FColorsRect.contains(X, Y))
        return;
    // A press in the margin starts a drag too; SliderPick ignores it until the pointer is over the
    // band.
    FMouseInRect = true;
    PaintBox()->grabMouse();
    SliderPick(X);
}

void TColorSlider::PaintBoxMouseMove(int32_t X, int32_t)
{
    if (FMouseInRect)
        SliderPick(X);
}

void TColorSlider::PaintBoxMouseUp(Qt::MouseButton, int32_t, int32_t)
{
    if (FMouseInRect)
        PaintBox()->releaseMouse();
    FMouseInRect = false;
}
