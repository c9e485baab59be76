// Text members of TGPGraphics: drawing and measuring through the one layout engine.
#include "platform/gdiplus/Graphics.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/gdiplus/TextLayout.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>

namespace {

TTextLayoutInput MakeInput(const TGPGraphics& G, const QString& Text, const TGPFont* Font, const QRectF& Layout,
                           const TGPStringFormat* Format)
{
    TTextLayoutInput In;
    In.Text = Text;
    In.Face = Font->Face();
    In.Em = Font->EmSizeInPage(G.GetPageUnit(), G.GetPageScale(), G.GetDpiY());
    In.Style = Font->GetStyle();
    In.Layout = Layout;
    ApplyStringFormat(In, Format);
    return In;
}

TGPRectF ToRectF(const QRectF& R) { return {float(R.x()), float(R.y()), float(R.width()), float(R.height())}; }

} // namespace

Status TGPGraphics::DrawString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPRectF& LayoutRect,
                               const TGPStringFormat* Format, const TGPBrush* Brush)
{
    QString S;
    if (!Font || !Brush || !Brush->IsValid() || !Font->IsAvailable() || !TextOfLength(Text, Length, S))
        return SetStatus(InvalidParameter);
    if (S.isEmpty())
        return Ok;
    const TTextLayoutInput In =
        MakeInput(*this, S, Font, QRectF(LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height), Format);
    // The kept layout is read where it lies: its place is added to the transform and the boxes.
    const TKeptLayout Kept = LayoutTextKept(In);
    const TTextLayoutResult& R = *Kept.Layout;
    if (R.Glyphs.isEmpty() && R.Lines.isEmpty())
        return Ok;
    bool Simulated = false;
    for (const TLaidGlyph& G : R.Glyphs)
        Simulated = Simulated || G.Face->SimulateBold || G.Face->SimulateItalic;
    const TextRenderingHint TextHint = GetTextRenderingHint();
    const bool Aliased =
        TextHint == TextRenderingHintSingleBitPerPixel || TextHint == TextRenderingHintSingleBitPerPixelGridFit;
    if (Brush->GetType() == BrushTypeSolidColor && !Simulated) {
        // Solid text goes through Qt's glyph cache: filling the outlines as one path costs
        // a hundred times more. Positions and shapes are the same as the outlines'.
        QPainter* P = Painter();
        if (!P)
            return SetStatus(WrongState);
        const QColor Color = QColor::fromRgba(static_cast<const TGPSolidBrush*>(Brush)->Color());
        // Lines that lie within the box need no clip to it: on a painter whose clip has another shape
        // every clip given is made anew over the clip's whole area (a table's cell texts each paid it).
        // Without a clip, what the text changes (transform, pen, hints) is set back one by one: saving
        // the painter's whole state costs more than the letters of a short text (a table's cells).
        const bool Clipped = R.Clip && !R.ClipRect.contains(R.BoundingBox);
        const QRectF ClipRect = R.ClipRect.translated(Kept.Offset);
        const QTransform Before = P->transform();
        const QPen PenBefore = P->pen();
        const QPainter::RenderHints HintsBefore = P->renderHints();
        constexpr QPainter::RenderHints TextHints = QPainter::Antialiasing | QPainter::TextAntialiasing;
        if (Clipped) {
            P->save();
            P->setClipRect(ClipRect, Qt::IntersectClip);
        }
        if ((HintsBefore & TextHints) != (Aliased ? QPainter::RenderHints() : TextHints))
            P->setRenderHints(TextHints, !Aliased);
        P->setTransform(Kept.ToWorld(), true);
        for (const QRectF& L : R.Lines)
            P->fillRect(L, Color);
        // One pen for the texts of one colour: a pen made anew is an allocation for every text.
        thread_local QPen TextPen;
        if (TextPen.color() != Color)
            TextPen = QPen(Color);
        P->setPen(TextPen);
        // The text's own transform, set again after each run rather than saved and restored whole.
        const QTransform Base = P->transform();
        int I = 0;
        while (I < R.Glyphs.size()) {
            // One run per face; glyphs are positioned in design units of that face.
            const TFontFace* Face = R.Glyphs[I].Face;
            const double Scale = R.Glyphs[I].Scale;
            QList<quint32> Indexes;
            QList<QPointF> Positions;
            Indexes.reserve(R.Glyphs.size() - I);
            Positions.reserve(R.Glyphs.size() - I);
            for (; I < R.Glyphs.size() && R.Glyphs[I].Face == Face; ++I) {
                Indexes.append(R.Glyphs[I].Glyph);
                Positions.append(R.Glyphs[I].Origin / Scale);
            }
            QGlyphRun Run;
            Run.setRawFont(Face->Raw());
            Run.setGlyphIndexes(Indexes);
            Run.setPositions(Positions);
            P->setTransform(QTransform::fromScale(Scale, Scale) * Base);
            P->drawGlyphRun(QPointF(0, 0), Run);
        }
        if (Clipped) {
            P->setTransform(Base);
            P->restore();
            return Ok;
        }
        P->setTransform(Before);
        P->setPen(PenBefore);
        if (P->renderHints() != HintsBefore) {
            P->setRenderHints(TextHints, false);
            P->setRenderHints(HintsBefore & TextHints, true);
        }
        return Ok;
    }
    const TTextLayoutResult Placed = Kept.Placed();
    QPainterPath Area = Placed.Area();
    if (Area.isEmpty())
        return Ok;
    // Faces without a bold cut get a slightly widened stroke.
    bool Embolden = false;
    for (const TLaidGlyph& G : R.Glyphs)
        Embolden = Embolden || G.Face->SimulateBold;
    if (Embolden)
        Area.addPath(Area.translated(Placed.ToWorld.map(QPointF(In.Em / 40.0, 0)) - Placed.ToWorld.map(QPointF(0, 0))));
    const GraphicsState State = Save();
    Status S2 = SetSmoothingMode(Aliased ? SmoothingModeNone : SmoothingModeAntiAlias);
    if (S2 == Ok && Placed.Clip)
        S2 = IntersectClip(ToRectF(Placed.ClipRect));
    if (S2 == Ok)
        S2 = FillWorldArea(Brush, Area);
    Restore(State);
    return S2 == Ok ? Ok : SetStatus(S2);
}

Status TGPGraphics::DrawString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPPointF& Origin,
                               const TGPBrush* Brush)
{
    return DrawString(Text, Length, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, nullptr, Brush);
}

Status TGPGraphics::DrawString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPPointF& Origin,
                               const TGPStringFormat* Format, const TGPBrush* Brush)
{
    return DrawString(Text, Length, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, Format, Brush);
}

Status TGPGraphics::MeasureString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPRectF& LayoutRect,
                                  const TGPStringFormat* Format, TGPRectF* BoundingBox, int32_t* CodepointsFitted,
                                  int32_t* LinesFilled) const
{
    QString S;
    if (!Font || !BoundingBox || !Font->IsAvailable() || !TextOfLength(Text, Length, S))
        return SetStatus(InvalidParameter);
    const TTextLayoutInput In =
        MakeInput(*this, S, Font, QRectF(LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height), Format);
    const TTextLayoutResult R = LayoutText(In);
    *BoundingBox = ToRectF(R.BoundingBox);
    if (CodepointsFitted)
        *CodepointsFitted = R.CodepointsFitted;
    if (LinesFilled)
        *LinesFilled = R.LinesFilled;
    return Ok;
}

Status TGPGraphics::MeasureString(const QString& Text, int32_t Length, const TGPFont* Font,
                                  const TGPSizeF& LayoutRectSize, const TGPStringFormat* Format, TGPSizeF* Size,
                                  int32_t* CodepointsFitted, int32_t* LinesFilled) const
{
    if (!Size)
        return SetStatus(InvalidParameter);
    TGPRectF Box;
    const Status S = MeasureString(Text, Length, Font, TGPRectF{0, 0, LayoutRectSize.Width, LayoutRectSize.Height},
                                   Format, &Box, CodepointsFitted, LinesFilled);
    if (S == Ok)
        *Size = {Box.Width, Box.Height};
    return S;
}

Status TGPGraphics::MeasureString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPPointF& Origin,
                                  const TGPStringFormat* Format, TGPRectF* BoundingBox) const
{
    return MeasureString(Text, Length, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, Format, BoundingBox);
}

Status TGPGraphics::MeasureString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPRectF& LayoutRect,
                                  TGPRectF* BoundingBox) const
{
    return MeasureString(Text, Length, Font, LayoutRect, nullptr, BoundingBox);
}

Status TGPGraphics::MeasureString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPPointF& Origin,
                                  TGPRectF* BoundingBox) const
{
    return MeasureString(Text, Length, Font, TGPRectF{Origin.X, Origin.Y, 0, 0}, nullptr, BoundingBox);
}

Status TGPGraphics::MeasureCharacterRanges(const QString& Text, int32_t Length, const TGPFont* Font,
                                           const TGPRectF& LayoutRect, const TGPStringFormat* Format,
                                           int32_t RegionCount, TGPRegion** Regions) const
{
    QString S;
    if (!Font || !Font->IsAvailable() || !TextOfLength(Text, Length, S) || RegionCount < 0 ||
        (RegionCount > 0 && !Regions))
        return SetStatus(InvalidParameter);
    TTextLayoutInput In =
        MakeInput(*this, S, Font, QRectF(LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height), Format);
    if (Format)
        In.Ranges = Format->Ranges();
    if (RegionCount < In.Ranges.size())
        return SetStatus(InvalidParameter);
    for (const TCharacterRange& Range : In.Ranges)
        if (Range.First < 0 || Range.Length < 0 || int64_t(Range.First) + Range.Length > S.size())
            return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < In.Ranges.size(); ++I)
        if (!Regions[I])
            return SetStatus(InvalidParameter);
    const TTextLayoutResult R = LayoutText(In);
    for (int32_t I = 0; I < In.Ranges.size(); ++I)
        *Regions[I] = TGPRegion(R.RangeAreas.value(I));
    return Ok;
}
