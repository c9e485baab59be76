// TSchriftInfo: painting a field's text from its character paths: the text cut out of the field's
// area, the background behind the text, the effect around it, the fill inside it and the outline on
// it, in that order. Every brush and pen is made per call: fields are painted on the user-interface
// thread and on the zoom thread, so the toolkit's shared drawing objects are not used here.
#include "text/effects/SchriftInfo.h"

#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "text/effects/TextInfo.h"

namespace {


// Two entry points share the painting steps: PaintTextChars takes paths made beforehand, PaintText
// lays the text out itself. TextPath reaches the steps already turned to its place on the page,
// whereas the characters and line rectangles of CharPaths are unturned, so steps that use those
// turn the graphics first. State guards undo the clips and turns of a step before the next one,
// except for the clip PaintText leaves behind. A solid fill goes out as glyph text where the
// graphics can do that, otherwise as a filled path.
void FillSolid(TMyGraphics* G, const TGPGraphicsPath* Path, ARGB Color)
{
    if (G->CanDrawGlyphText(Path)) {
        G->DrawGlyphText(Path, Color);
        return;
    }
    const TGPSolidBrush Brush(Color);
    G->FillPath(&Brush, Path);
}

} // namespace

void TSchriftInfo::PaintTextChars(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                                  const TGPRectF& TextBounds, const TGPRectF& FldRect, const TGPRectF& TxtRect,
                                  const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                                  const TGPPointF& TxtRotCenter, ARGB TextColor) const
{
    const TGraphicsStateGuard Guard(Graphics);
    const float T = TextInfo->AktAngle() + TxtRotate;
    if (TextInfo->TextRichtung() != trFormFuellung && !FitsUnclipped(TextPath, FldRect, FldAngle)) {
        if (FldAngle != 0)
            Graphics->RotateTransform(-FldAngle);
        // The clip stays put when the turn is taken back. Without turning back, TextPath, which
        // already contains the field's turn, would be turned twice.
        Graphics->IntersectClip(FldRect);
        if (FldAngle != 0)
            Graphics->RotateTransform(FldAngle);
    }
    if (FTextFuellung == tfMaske && FDoPaintFlaeche) {
        const TGraphicsStateGuard Mask(Graphics);
        // The surface is painted everywhere but in the letters. ResetClip first lifts the field's
        // clip, so only the letters limit what FDoPaintFlaeche draws.
        Graphics->ResetClip();
        Graphics->SetClip(TextPath, CombineModeExclude);
        TGPRectF R = FldRect;
        FDoPaintFlaeche(Graphics, R, FldAngle);
    }
    // The background is kept out of the letters when they are to show what lies beneath: after a
    // mask, or with tfHintergrund.
    PaintBackground(Graphics, CharPaths, TextPath, FldRect, TxtRect, FontInfo->Size(), FldAngle, T, TxtRotCenter,
                    FTextFuellung == tfMaske || FTextFuellung == tfHintergrund);
    PaintAfterBackground(Graphics, CharPaths, TextPath, TextBounds, FontInfo, FldAngle, T, TextColor);
}

// A turned field always gets its clip, because the upright bounds of the text cannot be compared
// with a turned rectangle.
bool TSchriftInfo::FitsUnclipped(const TGPGraphicsPath* TextPath, const TGPRectF& FldRect, float FldAngle) const
{
    // Plain letters paint only inside their outlines: lying wholly in the field, a clip would cut
    // nothing, and every clip costs a printed page a new graphics state.
    if (FldAngle != 0 || FTextFuellung != tfSchriftFarbe || FTextEffekt != teOhne || FTextOutline != toNormal ||
        FTextHG != thOhne || !TextPath || TextPath->GetPointCount() == 0)
        return false;
    TGPRectF B;
    if (TextPath->GetBounds(&B) != Ok)
        return false;
    // Touching the edge counts as inside: in a field from 0 to 10, text from 2 to 10 needs no
    // clip, text up to 10.1 does.
    return B.X >= FldRect.X && B.Y >= FldRect.Y && B.X + B.Width <= FldRect.X + FldRect.Width &&
        B.Y + B.Height <= FldRect.Y + FldRect.Height;
}

// The four settings are those under which FillSolid is the only step that paints, so a further
// paint step would have to be tested here and in FitsUnclipped.
bool TSchriftInfo::PaintsAsText(const TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const
{
    return FTextFuellung == tfSchriftFarbe && FTextEffekt == teOhne && FTextOutline == toNormal &&
        FTextHG == thOhne && Graphics->CanDrawGlyphText(TextPath);
}

// Uses the GDI+ string layout whatever the direction or alignment model, and turns the text about
// the centre of the text rectangle. The character paths live only for this call.
void TSchriftInfo::PaintText(TMyGraphics* Graphics, const QString& Text, const TGPRectF& FldRect,
                             const TGPRectF& TxtRect, const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                             float FldAngle, float TxtRotate, const TGPPointF& TxtRotCenter, ARGB TextColor) const
{
    // The clip stays on the graphics, as callers of this variant expect.
    Graphics->IntersectClip(TxtRect);
    TGPRectF R = TxtRect;
    const float Grow = FontInfo->SizeMM() * Graphics->Faktor() / 6;
    InflateRectF(R, Grow, Grow);
    std::unique_ptr<TGPFontFamily> Family = FontInfo->CreateFamily();
    if (!Family->IsAvailable())
        Family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    TGPStringFormat Format;
    TextInfo->ConfigureStringFormat(&Format);
    TGPGraphicsPath Path(FillModeWinding);
    Path.AddString(Text, -1, Family.get(), FontInfo->GPStyle(), FontInfo->SizeMM(), R, &Format);
    const TGPFont Font(Family.get(), FontInfo->SizeMM(), FontInfo->GPStyle(), UnitWorld);
    TGPGraphicsPath RotPath(FillModeWinding);
    TGPTextCharPaths Chars(&Path, FCharRotate, FCharOffset, FCharRotates, FCharOffsets, &RotPath, TxtRect,
                           Font.GetHeight(Graphics));
    Path = RotPath;
    const TGPPointF C = RectCenterF(R);
    TGPRectF Bounds = PathBounds(&Path);
    const float TextAngle = TextInfo->AktAngle();
    TGPMatrix M;
    // The two turns are done apart so that the bounds can be measured between them: text angle 30
    // and field angle 10 give bounds at 30, and FillTextPath adds the 10 on the graphics.
    if (FTextFuellung == tfFuellung && FTextRotFuellung == trfFeld && TextAngle != 0) {
        M.RotateAt(-TextAngle, C);
        Path.Transform(&M);
        Bounds = PathBounds(&Path);
        TGPMatrix F;
        F.RotateAt(-FldAngle, C);
        Path.Transform(&F);
    } else if (FldAngle + TextAngle != 0) {
        // Both turns share the centre C and can be joined. Bounds stays that of the unturned text,
        // which suits trfText; for trfKeine FillTextPath measures the path afresh.
        M.RotateAt(-(FldAngle + TextAngle), C);
        Path.Transform(&M);
    }
    const float T = TextAngle + TxtRotate;
    if (FTextFuellung == tfMaske && FDoPaintFlaeche) {
        const TGraphicsStateGuard Mask(Graphics);
        Graphics->ResetClip();
        Graphics->SetClip(&Path, CombineModeExclude);
        TGPRectF F = FldRect;
        FDoPaintFlaeche(Graphics, F, FldAngle);
    }
    // Here tfOhne keeps the background out of the letters too, so they show as holes in it.
    PaintBackground(Graphics, &Chars, &Path, FldRect, TxtRect, FontInfo->Size(), FldAngle, T, TxtRotCenter,
                    FTextFuellung == tfMaske || FTextFuellung == tfHintergrund || FTextFuellung == tfOhne);
    PaintAfterBackground(Graphics, &Chars, &Path, Bounds, FontInfo, FldAngle, T, TextColor);
}

void TSchriftInfo::PaintBackground(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                                   const TGPRectF& FldRect, const TGPRectF& TxtRect, float FontSize, float FldAngle,
                                   float T, const TGPPointF& TxtRotCenter, bool ExcludeText) const
{
    if (FTextHG == thOhne)
        return;
    const TGraphicsStateGuard Guard(Graphics);
    // A background may reach past the field, so the field's clip is lifted; the guard brings it
    // back for the steps that follow.
    Graphics->ResetClip();
    // The letters must be cut out before the graphics is turned below, since TextPath is already
    // in its final position.
    if (ExcludeText)
        Graphics->SetClip(TextPath, CombineModeExclude);
    switch (FTextHG) {
    case thGluehen:
        if (FldAngle != 0)
            Graphics->RotateTransform(-FldAngle);
        // The characters are unturned, so the field's turn and then the text's are put on the
        // graphics; the oversized background uses TextPath and needs neither.
        Graphics->RotateDeg(TxtRotCenter, -T);
        CharPaths->DrawGlowChars(Graphics, TxtRect, FFarbeHGGluehen, FontSize * FRelSizeHGGluehen, 0);
        break;
    case thOversized:
        FillAndStrokePath(Graphics, TextPath, FFarbeHGOversized, FontSize * FRelSizeHGOversized, true, false);
        break;
    case thPolygon: {
        TRectFDynArray Rects;
        if (!CharPaths->GetLineRects(Rects, FTextHGKomplett))
            break;
        if (FldAngle != 0)
            Graphics->RotateTransform(-FldAngle);
        Graphics->RotateDeg(TxtRotCenter, -T);
        float Param = 0;
        switch (FTextHGForm) {
        case sfRoundRect: Param = FHGPolyRoundSize; break;
        case sfLeveled: Param = FHGPolyLevelSize; break;
        case sfHexagon: Param = FHGPolyHexaSize; break;
        case sfRoundedSides: Param = FHGPolyBulgeSize; break;
        default: break;
        }
        // The sizes are fractions of the font size, so the shape grows with the text: font size 10
        // and 0.2 give 2.
        for (const TGPRectF& R : Rects)
            DrawBackgroundShape(Graphics, FldRect, R, FFarbeHGPolygon, FontSize * FRelSizeHGPolygonX,
                                FontSize * FRelSizeHGPolygonY, FontSize * FSmoothHGPolygon, FTextHGForm, Param);
        break;
    }
    default: break;
    }
}

// The outline comes last and so covers the edges of the fill. Fillings other than the three tested
// below leave the inside of the letters alone.
void TSchriftInfo::PaintAfterBackground(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths,
                                        const TGPGraphicsPath* TextPath, const TGPRectF& TextBounds,
                                        const TFontInfo* FontInfo, float FldAngle, float T, ARGB TextColor) const
{
    if (FTextEffekt != teOhne)
        PaintEffect(Graphics, TextPath);
    // A TextColor of 0 stands for the font's colour, so fully transparent black cannot be asked
    // for.
    if (FTextFuellung == tfSchriftFarbe || FTextFuellung == tfFuellung || FTextFuellung == tfMehrfarbig)
        PaintFill(Graphics, TextBounds, TextPath, CharPaths, TextColor != 0 ? TextColor : FontInfo->Color(), FldAngle,
                  T);
    if (FTextOutline != toNormal)
        PaintTextOutline(Graphics, TextPath);
}

void TSchriftInfo::PaintEffect(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const
{
    // Without the guard the exclusion would stay in force and PaintFill could paint nothing inside
    // the letters.
    const TGraphicsStateGuard Guard(Graphics);
    Graphics->SetClip(TextPath, CombineModeExclude); // effects show only outside the letters
    switch (FTextEffekt) {
    case teSchatten: {
        const TGPPointF D = ShadowOffset(FEffektRichtung, FBreiteSchatten);
        DrawPathDropShadow(Graphics, TextPath, D.X, D.Y, FWeicherEffekt, FFarbeSchatten);
        break;
    }
    case teRelief:
    case teGravur: {
        // Relief and engraving are the same two shadows on opposite sides with the colours
        // swapped. The one at +D is drawn second and lies on top where they meet.
        const TGPPointF D = ShadowOffset(FEffektRichtung, FBreiteRelief);
        const bool Relief = FTextEffekt == teRelief;
        DrawPathDropShadow(Graphics, TextPath, -D.X, -D.Y, FWeicherEffekt, Relief ? FFarbeHell : FFarbeDunkel);
        DrawPathDropShadow(Graphics, TextPath, D.X, D.Y, FWeicherEffekt, Relief ? FFarbeDunkel : FFarbeHell);
        break;
    }
    case teExtruiert:
        FillPathExtruded(Graphics, TextPath, FFarbeExtrude, FBreiteExtrude, FWeicherEffekt, FEffektRichtung);
        break;
    case teGluehen: DrawPathHalo(Graphics, TextPath, FFarbeGluehen, FBreiteGluehen); break;
    default: break;
    }
}

void TSchriftInfo::PaintFill(TMyGraphics* Graphics, const TGPRectF& TextBounds, const TGPGraphicsPath* TextPath,
                             TGPTextCharPaths* CharPaths, ARGB Color, float FldAngle, float T) const
{
    switch (FTextFuellung) {
    case tfSchriftFarbe: FillSolid(Graphics, TextPath, Color); break;
    case tfFuellung:
        // The angle has to match the stage at which TextBounds was measured: none for the finished
        // path, the field's for bounds before the field's turn, both for unturned bounds.
        switch (FTextRotFuellung) {
        case trfKeine: FillTextPath(Graphics, TextBounds, TextPath, 0); break;
        case trfFeld: FillTextPath(Graphics, TextBounds, TextPath, FldAngle); break;
        case trfText: FillTextPath(Graphics, TextBounds, TextPath, FldAngle + T); break;
        case trfZeichen: FillCharsSingly(Graphics, CharPaths, FldAngle + T); break;
        }
        break;
    case tfMehrfarbig:
        // An empty colour list would leave the letters unpainted: they take the font colour.
        if (FMehrfarben.empty())
            FillSolid(Graphics, TextPath, Color);
        else
            CharPaths->FillMultiColors(Graphics, TextPath, FMehrfarben, FMFFuellOsz);
        break;
    default: break;
    }
}

void TSchriftInfo::FillTextPath(TMyGraphics* Graphics, const TGPRectF& Bounds, const TGPGraphicsPath* TextPath,
                                float Angle) const
{
    const TGraphicsStateGuard Guard(Graphics);
    // The letters act as a stencil and the fill covers a whole rectangle behind it. The clip is
    // set before the turn because TextPath is already turned, while Bounds belongs to the turned
    // frame.
    Graphics->SetClip(TextPath, CombineModeIntersect);
    const TGPRectF R = FTextRotFuellung == trfKeine ? PathBounds(TextPath) : Bounds;
    if (Angle != 0)
        Graphics->RotateTransform(-Angle);
    FFuellung->Fill(Graphics, R, false);
}

void TSchriftInfo::FillCharsSingly(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, float Angle) const
{
    for (int32_t I = 0; I < CharPaths->Count(); ++I) {
        const TGPTextCharInfo* C = CharPaths->Items(I);
        // One guard per character; otherwise each clip would be cut down by the previous one and
        // the turns would add up.
        const TGraphicsStateGuard Guard(Graphics);
        if (Angle != 0)
            Graphics->RotateTransform(-Angle);
        // Unlike in FillTextPath the turn comes before the clip, because the character paths are
        // unturned. The turn after it moves only the fill, not the clip.
        Graphics->SetClip(C->CharPath(), CombineModeIntersect);
        if (C->Rotate() != 0)
            Graphics->RotateDeg(RectCenterF(C->CharRect()), -C->Rotate());
        FFuellung->Fill(Graphics, C->CharRect(), false);
    }
}

void TSchriftInfo::PaintTextOutline(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const
{
    switch (FTextOutline) {
    case toOutline: {
        TGPPen Pen(FFarbeUL1, FBreiteUL1);
        if (FULRounded) {
            Pen.SetLineJoin(LineJoinRound);
        } else {
            // The limit cuts long spikes at sharp corners: a mitre is 1 / sin(angle / 2) line
            // widths long, so corners under 60 degrees exceed 2.
            Pen.SetMiterLimit(2);
            Pen.SetLineJoin(LineJoinMiterClipped);
        }
        Graphics->DrawPath(&Pen, TextPath);
        break;
    }
    case toDblOutline: {
        const TGraphicsStateGuard Guard(Graphics);
        // Clipped to the letters, the strokes show only their inner part and the text does not
        // grow wider.
        Graphics->SetClip(TextPath, CombineModeIntersect);
        DrawOutlinedPath(Graphics, TextPath, FFarbeUL1, FFarbeUL2, FBreiteUL1, FBreiteUL2, FULRounded);
        break;
    }
    case toGlowing: DrawPathGlow(Graphics, TextPath, FFarbeGL1, FFarbeGL2, FBreiteGL1, FBreiteGL2, FULRounded); break;
    case toMultiColor: PaintMultiColorOutline(Graphics, TextPath); break;
    default: break;
    }
}

void TSchriftInfo::PaintMultiColorOutline(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const
{
    TGPPen Pen(FFarbeUL1, FBreiteUL1);
    if (FULRounded) {
        Pen.SetLineJoin(LineJoinRound);
    } else {
        Pen.SetMiterLimit(2);
        Pen.SetLineJoin(LineJoinMiterClipped);
    }
    // An empty list outlines every glyph in the outline colour.
    const int32_t N = int32_t(FMehrfarbenUL.size());
    int32_t K = 0, Dir = 1;
    TGPGraphicsPathIterator It(TextPath);
    TGPGraphicsPath Glyph;
    // Each call hands over the glyph up to the next marker, and 0 points end the loop. The markers
    // must therefore survive, which is why CreateTextChars does not merge outlines for
    // toMultiColor.
    while (It.NextMarker(&Glyph) > 0) {
        if (N > 0)
            Pen.SetColor(FMehrfarbenUL[size_t(K)]);
        Graphics->DrawPath(&Pen, &Glyph);
        // With one colour the swing below would step to -1, and with none the modulo would divide
        // by zero.
        if (N <= 1)
            continue;
        if (!FMFUmrissOsz) {
            K = (K + 1) % N;
            continue;
        }
        // Swinging turns back at the ends without repeating them: three colours give 0, 1, 2, 1,
        // 0, 1, where the other mode gives 0, 1, 2, 0, 1, 2.
        if (K + Dir < 0 || K + Dir >= N)
            Dir = -Dir;
        K += Dir;
    }
}
