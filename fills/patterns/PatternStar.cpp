#include "fills/patterns/PatternStar.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
constexpr double StarDegToRad = std::numbers::pi / 180.0;
}

TPatternStar::TPatternStar()
    : TPatternRepeat(ptStar, true), FFill(std::make_unique<TPatternFill>()),
      FLine(std::make_unique<TLineStyle>(0xFF0000FF, 2.0f, edsSolid, true))
{}

TPatternStar::TPatternStar(TReader* Reader) : TPatternRepeat(ptStar, true)
{
    ReadSettings(Reader);
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
}

TPatternStar::TPatternStar(const TPatternBasic* Source) : TPatternStar()
{
    const auto* source = dynamic_cast<const TPatternStar*>(Source);
    if (!source)
        return;
    CopySettings(source);
    FCorners = source->FCorners;
    FConcav = source->FConcav;
    FRadius = source->FRadius;
    FAngle = source->FAngle;
    FInColors = source->FInColors;
    FBlendCenter = source->FBlendCenter;
    FInnerColor = source->FInnerColor;
    FFill = std::make_unique<TPatternFill>(source->FFill.get());
    FLine = std::make_unique<TLineStyle>(source->FLine.get());
    UpdateOuterSize();
}

TPatternStar::~TPatternStar() = default;

void TPatternStar::SetCorners(int32_t Value)
{
    if (Value == FCorners)
        return;
    FCorners = Value;
    UpdateOuterSize();
}

void TPatternStar::SetConcav(float Value)
{
    if (Value == FConcav)
        return;
    FConcav = Value;
    UpdateOuterSize();
}

void TPatternStar::SetRadius(float Value)
{
    if (Value == FRadius)
        return;
    FRadius = Value;
    UpdateOuterSize();
}

void TPatternStar::UpdateOuterSize()
{
    FOuterSize = 2 * FRadius;
    if (FConcav < 0) {
        TGPGraphicsPath path(FillModeAlternate);
        AddElementPath(TGPPointF{0, 0}, &path);
        const TGPRectF bounds = OutlinedPathBounds(&path);
        FOuterSize = std::max({FOuterSize, bounds.Width, bounds.Height});
    }
}

void TPatternStar::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    FCorners = Reader->ReadInteger();
    FConcav = float(Reader->ReadFloat());
    FRadius = float(Reader->ReadFloat());
    FAngle = float(Reader->ReadFloat());
    FInColors = Reader->ReadBoolean();
    FBlendCenter = Reader->ReadBoolean();
    FInnerColor = ARGB(Reader->ReadInt64());
    UpdateOuterSize();
}

void TPatternStar::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer->WriteInteger(FCorners);
    Writer->WriteFloat(FConcav);
    Writer->WriteFloat(FRadius);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FInColors);
    Writer->WriteBoolean(FBlendCenter);
    Writer->WriteInteger(int64_t(FInnerColor));
    FFill->Write(Writer);
    FLine->Write(Writer);
}

int32_t TPatternStar::ElementParts() const { return std::clamp(FCorners, 1, MaxElementParts); }

double TPatternStar::ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count)
{
    const TPartSize pixels = DevicePartSize(Graphics, TGPRectF{0, 0, FOuterSize, FOuterSize}, PaintPixels);
    double cost = FFill->PartCost(pixels, Plain, Count);
    if (FLine->Used())
        cost += PartFillCost(pfkOutline, pixels, Count);
    return cost;
}

void TPatternStar::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    // Stored values beyond any label (or no numbers at all) give no star: outlines of such curves send
    // the path operations into endless subdivision.
    constexpr float MaxRadius = 100000;
    constexpr float MaxConcav = 1000;
    if (FCorners < 1 || FCorners > MaxElementParts || !(std::abs(FRadius) <= MaxRadius) ||
        !(std::abs(FConcav) <= MaxConcav) || !std::isfinite(FAngle))
        return;
    const double s = 360.0 / FCorners;
    const TGPPointF corner0{Center.X + FRadius, Center.Y};
    auto corner = [&](double t) { return RotatePointF(Center, corner0, t * StarDegToRad); };
    double t = -90.0 - FAngle;
    Path->StartFigure();
    for (int32_t i = 0; i < FCorners; ++i) {
        const TGPPointF d = corner(t);
        const TGPPointF f = corner(t - s);
        const TGPPointF m{(d.X + f.X) / 2, (d.Y + f.Y) / 2};
        const double mid = t - s / 2;
        TGPPointF k = RotatePointF(Center, m, -mid * StarDegToRad);
        k.X -= (k.X - Center.X) * FConcav / 100;
        k = RotatePointF(Center, k, mid * StarDegToRad);
        Path->AddBezier(d, k, k, f);
        t -= s;
    }
    Path->CloseFigure();
}

void TPatternStar::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    Path->Reset();
    AddElementPath(Center, Path);
    if (Path->GetPointCount() == 0)
        return;
    const bool multi = FFill->FillType() == pftMultiColor && FFill->ColorCount() > 0;
    if (multi && FInColors && FBlendCenter) {
        FillPathCenterBlend(Graphics, Path, FFill.get(), false);
    } else if (multi && FInColors) {
        const double s = 360.0 / FCorners;
        double a = -90.0 - FAngle - (FRadius < 0 ? s / 2 : 0);
        std::vector<TGPPointF> points(static_cast<size_t>(FCorners));
        std::vector<ARGB> colors(static_cast<size_t>(FCorners));
        const TGPPointF start{Center.X + FOuterSize / 2, Center.Y};
        for (size_t i = 0; i < points.size(); ++i, a -= s) {
            points[i] = RotatePointF(Center, start, a * StarDegToRad);
            colors[i] = FFill->CurrentColor();
        }
        TGPPathGradientBrush brush(points.data(), int32_t(points.size()), WrapModeClamp);
        brush.SetCenterColor(FInnerColor);
        brush.SetSurroundColors(colors.data(), int32_t(colors.size()));
        Graphics->FillPath(&brush, Path);
    } else {
        const TGPRectF square{Center.X - FOuterSize / 2, Center.Y - FOuterSize / 2, FOuterSize, FOuterSize};
        if (PlainParts())
            FFill->FillPlain(Graphics, square, Path, false, nullptr);
        else
            FFill->Fill(Graphics, square, Path, false, nullptr);
    }
    if (FStrokeArea)
        FillPatternStroke(Graphics, FLinePen.get(), *FStrokeArea, Center);
    else if (FLinePen)
        Graphics->DrawPath(FLinePen.get(), Path);
}

void TPatternStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FFill->ResetColorIdx(0);
    FLinePen = PatternLinePen(FLine.get());
    const TPaintEnd drop([this] {
        FLinePen.reset();
        FStrokeArea.reset();
    });
    if (FLinePen) {
        TGPGraphicsPath element(FillModeAlternate);
        AddElementPath(TGPPointF{0, 0}, &element);
        FStrokeArea = PatternStrokeArea(Graphics, FLinePen.get(), element);
    }
    TPatternRepeat::Draw(Graphics, OutRect);
}
