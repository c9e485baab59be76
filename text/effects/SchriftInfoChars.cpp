// TSchriftInfo: a field's text as character paths and as one text path, for each text direction:
// circular, vertical, along a curve, filling a form, and straight text in any rotation laid out by
// the block layout (new alignment model) or the string layout (old model).
#include "text/effects/SchriftInfo.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/StringFormat.h"
#include "text/effects/TextInfo.h"
#include "text/glyphs/GPEnvelopeText.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Lays text out as glyph outlines in an unturned frame and then turns the joined path to its place
// on the page. The returned characters stay unturned; only TextPath is turned, so a painter that
// uses the characters has to turn the graphics itself. TextBounds is measured between these turns,
// at the stage that suits how the fill is to turn. The first CreateTextChars picks the layout by
// direction and then prepares TextPath for filling; its overloads with TxtRotate and FormPath
// leave out that last step.
constexpr double DegToRad = std::numbers::pi / 180.0;

// Turns Path by -Angle about Center (nothing for 0).
void RotatePathAbout(TGPGraphicsPath* Path, float Angle, const TGPPointF& Center)
{
    if (Angle == 0)
        return;
    TGPMatrix M;
    // GDI+ turns clockwise for a positive angle with y pointing down, so the minus makes positive
    // angles turn anticlockwise: 90 about (0, 0) takes (1, 0) to (0, -1).
    M.RotateAt(-Angle, Center);
    Path->Transform(&M);
}

TGPRectF PathBounds(const TGPGraphicsPath& Path)
{
    TGPRectF B;
    // A path without points is not measured; the result is then the default-constructed rectangle.
    if (Path.GetPointCount() > 0)
        Path.GetBounds(&B);
    return B;
}

std::unique_ptr<TGPFontFamily> FamilyOrArial(const TFontInfo* FontInfo)
{
    std::unique_ptr<TGPFontFamily> Family = FontInfo->CreateFamily();
    if (!Family || !Family->IsAvailable())
        Family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    return Family;
}

} // namespace

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                                const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                const TTextInfo* TextInfo, float FldAngle,
                                                                TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                                                                const TGPPointF& RotCenter, TGPRectF& TextBounds,
                                                                const TGPRectF* Shown) const
{
    std::unique_ptr<TGPTextCharPaths> Chars;
    const float Angle = TextInfo->AktAngle();
    const TTextRichtung Richtung = TextInfo->TextRichtung();
    if (Richtung == trKreisfoermig) {
        Chars = CreateCircleChars(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, TextPath, TextBounds);
    } else if (TextInfo->OnlyOneLine(Text) && Richtung == trSenkrecht) {
        Chars = CreateLinearChars(Graphics, CharsToLines(Text), TxtRect, FontInfo, TextInfo, FldAngle, Angle, TextPath,
                                  FldCenter, RotCenter, TextBounds);
    } else if (TextInfo->OnlyOneLine(Text) && Richtung == trGeschwungen) {
        Chars = CreateCurveChars(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, TextPath, TextBounds);
    } else {
        // Vertical or curved text that OnlyOneLine rejects is set straight here. Shown is handed
        // on by this branch alone, so the other directions lay out the whole text however little
        // of it is visible.
        Chars = CreateLinearChars(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, Angle, TextPath, FldCenter,
                                  RotCenter, TextBounds, Shown);
    }
    // The per-character fills and outlines need the glyphs apart. Lines, halos, backgrounds and effects
    // trace the letters' outline and need it without overlaps. A plain fill needs neither: the winding
    // rule fills the same area, and the glyphs keep their curves, which print a fraction of the size
    // of flattened ones and skip the costly overlap removal.
    const bool plainFill = (FTextFuellung == tfSchriftFarbe || FTextFuellung == tfFuellung) &&
        FTextOutline == toNormal && FTextEffekt == teOhne && FTextHG == thOhne;
    // Multi-coloured fills and outlines take neither branch: PaintMultiColorOutline walks the path
    // from marker to marker, and merged outlines would no longer give it single glyphs.
    if (plainFill)
        TextPath->SetFillMode(FillModeWinding);
    else if (FTextFuellung != tfMehrfarbig && FTextOutline != toMultiColor)
        TextPath->Outline(nullptr, 0.1f);
    return Chars;
}

// Takes the text's turn from TxtRotate instead of AktAngle and knows only the straight layout:
// circular and curved text come out as straight lines here.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                                const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                const TTextInfo* TextInfo, float FldAngle,
                                                                float TxtRotate, TGPGraphicsPath* TextPath,
                                                                const TGPPointF& FldCenter, const TGPPointF& RotCenter,
                                                                TGPRectF& TextBounds) const
{
    const bool Vertical = TextInfo->TextRichtung() == trSenkrecht && TextInfo->OnlyOneLine(Text);
    return CreateLinearChars(Graphics, Vertical ? CharsToLines(Text) : Text, TxtRect, FontInfo, TextInfo, FldAngle,
                             TxtRotate, TextPath, FldCenter, RotCenter, TextBounds);
}

// TextPath serves first as scratch for the laid-out text, is emptied once the characters are
// built, and receives the turned result at the end. The order is fixed: moves of single
// characters, then the text's turn about RotCenter, then the field's turn about FldCenter.
std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::CreateLinearChars(TMyGraphics* Graphics, const QString& Text, const TGPRectF& TxtRect,
                                const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float Angle,
                                TGPGraphicsPath* TextPath, const TGPPointF& FldCenter, const TGPPointF& RotCenter,
                                TGPRectF& TextBounds, const TGPRectF* Shown) const
{
    TGPRectF R = Angle != 0 ? RotatedRectBounds(TxtRect, double(Angle) * DegToRad) : TxtRect;
    TextPath->Reset();
    float LineHeight;
    if (TextInfo->NeueAusricht()) {
        InflateRectF(R, -0.1f, -0.1f);
        TGPBlockText Block;
        Block.SetFont(FontInfo->GetLogFont(), true);
        float Top, Bottom;
        if (Shown && ShownBand(*Shown, TextInfo, FldAngle, Angle, FldCenter, RotCenter, FontInfo->SizeMM(), Top, Bottom))
            Block.ShowOnly(Top, Bottom);
        LineHeight = TextInfo->Zeilenhoehe();
        Block.GetBlockText(TextPath, Text, R, TextInfo->Justification(), TextInfo->AlignmentV(), TextInfo->AddDescent(),
                           TextInfo->VarCharWidth(), TextInfo->TextFill(), TextInfo->UseLFExChars(), TextBounds,
                           LineHeight);
    } else {
        // The rectangle grows by a sixth of the font size times Faktor, so size 6 at Faktor 1
        // gives 1. PaintText uses the same amount.
        const float Grow = FontInfo->SizeMM() * Graphics->Faktor() / 6;
        InflateRectF(R, Grow, Grow);
        const std::unique_ptr<TGPFontFamily> Family = FamilyOrArial(FontInfo);
        QString Plain = Text;
        // The broken bar (U+00A6) is taken out so that it is not drawn as a letter. The block
        // layout above receives the text with it.
        Plain.remove(QChar(0x00A6));
        TGPStringFormat Format;
        TextInfo->ConfigureStringFormat(&Format);
        TextPath->AddString(Plain, -1, Family.get(), FontInfo->GPStyle(), FontInfo->SizeMM(), R, &Format);
        const TGPFont Font(Family.get(), FontInfo->SizeMM(), FontInfo->GPStyle(), UnitWorld);
        LineHeight = Font.GetHeight(Graphics);
    }
    TGPGraphicsPath RotPath(FillModeWinding);
    auto Chars = std::make_unique<TGPTextCharPaths>(TextPath, FCharRotate, FCharOffset, FCharRotates, FCharOffsets,
                                                    &RotPath, TxtRect, LineHeight);
    TextPath->Reset();
    // The bounds are taken in the frame in which FillTextPath will lay the fill. With a text angle
    // of 30 and a field angle of 10, trfText measures at 0, trfFeld after 30, and the other two at
    // 40. Measuring on the wrong side of a turn would give the fill a rectangle of the wrong size.
    if (FTextRotFuellung == trfText)
        TextBounds = PathBounds(RotPath);
    RotatePathAbout(&RotPath, Angle, RotCenter);
    if (FTextRotFuellung == trfFeld)
        TextBounds = PathBounds(RotPath);
    RotatePathAbout(&RotPath, FldAngle, FldCenter);
    *TextPath = RotPath;
    if (FTextRotFuellung == trfKeine || FTextRotFuellung == trfZeichen)
        TextBounds = PathBounds(*TextPath);
    return Chars;
}

// Finds the vertical strip of the layout that can be seen by carrying the visible rectangle back
// through the turns. A false result means the whole text is needed, and Top and Bottom must then
// be ignored.
bool TSchriftInfo::ShownBand(const TGPRectF& Shown, const TTextInfo* TextInfo, float FldAngle, float Angle,
                             const TGPPointF& FldCenter, const TGPPointF& RotCenter, float FontSize, float& Top,
                             float& Bottom) const
{
    // Backgrounds are painted beyond the field; moved or turned characters and a fill laid over
    // the text's bounds depend on every line; a mask cuts all letters out of the field's surface.
    if (TextInfo->TextRichtung() == trFormFuellung || FTextHG != thOhne || FCharRotate || FCharOffset ||
        FTextFuellung == tfMaske || (FTextFuellung == tfFuellung && FTextRotFuellung != trfZeichen))
        return false;
    // Effects and outlines reach beyond the letters: lines that near the field keep them.
    const float Reach = std::abs(FBreiteSchatten) + std::abs(FBreiteRelief) + std::abs(FBreiteExtrude) +
        std::abs(FBreiteGluehen) + std::abs(FBreiteUL1) + std::abs(FBreiteUL2) + std::abs(FBreiteGL1) +
        std::abs(FBreiteGL2);
    // The absolute values keep a negative width from cancelling another. Widths count even when
    // their effect is switched off, so the band errs on the wide side: widths adding up to 1 with
    // font size 5 give 12 above and below.
    const float Margin = 2 * (Reach + std::abs(FontSize));
    if (!std::isfinite(Margin) || !std::isfinite(FldAngle) || !std::isfinite(Angle))
        return false;
    // The clip is set in the field's turned frame; the lines are laid out before the text's and the
    // field's turns: the clip's corners taken back into the layout.
    TGPPointF Corners[4] = {{Shown.X, Shown.Y},
                            {Shown.X + Shown.Width, Shown.Y},
                            {Shown.X, Shown.Y + Shown.Height},
                            {Shown.X + Shown.Width, Shown.Y + Shown.Height}};
    TGPMatrix ClipTurn, FieldBack, TextBack;
    ClipTurn.Rotate(-FldAngle);
    FieldBack.RotateAt(FldAngle, FldCenter);
    TextBack.RotateAt(Angle, RotCenter);
    // Each call changes Corners in place and runs from left to right, so the field's turn is
    // undone before the text's, the reverse of CreateLinearChars. A failing transform means the
    // whole text is laid out.
    if (ClipTurn.TransformPoints(Corners, 4) != Ok || FieldBack.TransformPoints(Corners, 4) != Ok ||
        TextBack.TransformPoints(Corners, 4) != Ok)
        return false;
    // A turned rectangle needs all four corners: a visible area 10 wide and 4 high with a text
    // angle of 90 and no field angle gives a band 10 high before the margin.
    Top = Bottom = Corners[0].Y;
    for (const TGPPointF& C : Corners) {
        Top = std::min(Top, C.Y);
        Bottom = std::max(Bottom, C.Y);
    }
    Top -= Margin;
    Bottom += Margin;
    // Letters of alternating colours count from the first: only lines after the shown ones go.
    if (FTextFuellung == tfMehrfarbig || FTextOutline == toMultiColor)
        Top = -std::numeric_limits<float>::infinity();
    // Only Bottom is tested, since Top is minus infinity on purpose for alternating colours.
    return std::isfinite(Bottom);
}

// The first line lies on the outermost circle and each further one on a circle smaller by LineH.
// Glyphs are built at the origin and then put at their polar position, with angles in degrees, 0
// at the right and 270 at the top.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateCircleChars(TMyGraphics* Graphics, const QString& Text,
                                                                  const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                  const TTextInfo* TextInfo, float FldAngle,
                                                                  TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const
{
    float From, To;
    bool Reverse;
    switch (TextInfo->KreisTextArt()) {
    case ktaHalbOben: From = 181, To = 359, Reverse = false; break;
    case ktaHalbUnten: From = 179, To = 359, Reverse = true; break;
    default: From = TextInfo->VonWinkel(), To = TextInfo->BisWinkel(), Reverse = TextInfo->Umgekehrt(); break;
    }
    // 359 becomes -1 here, and the centring below relies on it: (181 - 1) / 2 + 180 = 270 is the
    // top of the circle, and for reversed text (179 - 1) / 2 = 89 lies next to the bottom at 90.
    if (To > 0)
        To -= 360;
    const TGPPointF C = RectCenterF(TxtRect);
    float Radius = std::min(TxtRect.Width, TxtRect.Height) / 2;
    const std::unique_ptr<TGPFontFamily> Family = FontInfo->CreateFamily();
    const float Size = FontInfo->SizeMM();
    const int32_t Style = FontInfo->GPStyle();
    const TGPFont Font(Family.get(), Size, Style, UnitWorld);
    TTextLines Lines;
    WrapTextOnArcs(Graphics, &Font, TGPStringFormat::GenericDefault(), Text, Radius, From, To, Reverse,
                   TextInfo->WordBreak(), Lines);
    const float LineH = Graphics->TextSize(QStringLiteral("Xy"), &Font).Height;
    TGPStringFormat Centred;
    Centred.SetAlignment(StringAlignmentCenter);
    Centred.SetLineAlignment(StringAlignmentCenter);
    TGPGraphicsPath Probe;
    // The probe joins a bar, an umlaut and a descender, so every character gets the same line box
    // whatever its own height.
    Probe.AddString(QStringLiteral("|Äy"), -1, Family.get(), Style, Size, TGPPointF(0, 0), &Centred);
    const TGPRectF LineRect = PathBounds(Probe);
    auto Chars = std::make_unique<TGPTextCharPaths>();
    const float Sign = Reverse ? -1.0f : 1.0f;
    for (const TTextLine& Line : Lines) {
        // A radius of 0 would make U zero and break the divisions below, so lines that no longer
        // fit are dropped: radius 10 with LineH 4 places lines at 10, 6 and 2.
        if (Radius <= 0)
            break;
        // Arc length of one degree at the outer radius; dividing a width by U turns it into
        // degrees.
        const float U = float(2 * std::numbers::pi) * Radius / 360;
        float Theta;
        switch (TextInfo->AktHorzAlignment()) {
        case taLeftJustify: Theta = From; break;
        case taRightJustify: Theta = To - Sign * Line.tlLength / U; break;
        default:
            // A line is centred by starting half its angle before the middle; reversed text runs
            // towards smaller angles, so there the half is added.
            Theta = Reverse ? (From + To) / 2 + Line.tlLength / U / 2 : (From + To) / 2 - Line.tlLength / U / 2 + 180;
            break;
        }
        const float Rc = Radius - LineH / 2;
        for (qsizetype I = 0; I < Line.tlText.size(); ++I) {
            const float W = I < qsizetype(Line.tlWidths.size()) ? Line.tlWidths[size_t(I)] : 0;
            if (Line.tlText.at(I) == QChar(u' ')) {
                Theta += Sign * W / U;
                continue;
            }
            TGPGraphicsPath Glyph(FillModeWinding);
            Glyph.AddString(QString(Line.tlText.at(I)), 1, Family.get(), Style, Size, TGPPointF(0, 0), &Centred);
            // Phi is the middle of the character's cell: with W / U = 4 and Theta 10 the glyph
            // stands at 12 and the next starts at 14; reversed, 8 and 6.
            const float Phi = Theta + Sign * W / U / 2;
            const TGPPointF Pos(C.X + Rc * float(std::cos(Phi * DegToRad)), C.Y + Rc * float(std::sin(Phi * DegToRad)));
            // The angle is 0 at the top of the circle, or at the bottom for reversed text, so a
            // letter stands upright there and tilts elsewhere.
            Chars->AddCharPath(&Glyph, Pos, Reverse ? 90 - Phi : 270 - Phi, LineRect);
            Theta = Phi + Sign * W / U / 2;
        }
        Radius -= LineH;
    }
    Chars->GetTextPath(TextPath);
    TextBounds = PathBounds(*TextPath);
    RotatePathAbout(TextPath, FldAngle, C);
    return Chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateCurveChars(TMyGraphics* Graphics, const QString& Text,
                                                                 const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                 const TTextInfo* TextInfo, float FldAngle,
                                                                 TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const
{
    const std::unique_ptr<TGPFontFamily> Family = FontInfo->CreateFamily();
    QString OneLine = Text;
    OneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const TGPSizeF S = Graphics->TextSize(OneLine, Family.get(), FontInfo->SizeMM(), FontInfo->GPStyle());
    TextPath->Reset();
    const std::unique_ptr<TGPGraphicsPath> Curve = TextInfo->CreatePath(TxtRect, S.Height * 0.6f);
    // Without a curve the caller still gets a character list, though an empty one, with TextPath
    // already emptied.
    if (!Curve) {
        TextBounds = TGPRectF();
        return std::make_unique<TGPTextCharPaths>();
    }
    auto Chars =
        std::make_unique<TGPTextCharPaths>(Graphics, Curve.get(), OneLine, Family.get(), FontInfo->SizeMM(),
                                           FontInfo->GPStyle(), TextInfo->RotateChars(), TextInfo->AktHorzAlignment());
    // The constructor used here takes no turns or offsets for single characters, so they are
    // applied afterwards, and before GetTextPath collects the outlines.
    if (FCharRotate || FCharOffset)
        Chars->TwistChars(FCharRotate, FCharOffset, FCharRotates, FCharOffsets);
    Chars->GetTextPath(TextPath);
    TextBounds = PathBounds(*TextPath);
    RotatePathAbout(TextPath, FldAngle, RectCenterF(TxtRect));
    return Chars;
}

std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::CreateTextChars(TMyGraphics*, const QString& Text, const TGPRectF& OutRect,
                              const TGPGraphicsPath* FormPath, const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                              float FldAngle, TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const
{
    TextPath->Reset();
    TGPEnvelopeText Envelope(FormPath, 2.5f);
    Envelope.SetFont(FontInfo->GetLogFont(), true);
    float LineHeight = TextInfo->Zeilenhoehe();
    Envelope.GetEnvelopeText(TextPath, Text, TextInfo->Justification() == btjustHard, TextInfo->VarCharWidth(),
                             TextInfo->TextFill(), TextInfo->UseLFExChars(), LineHeight);
    TGPGraphicsPath RotPath(FillModeWinding);
    auto Chars = std::make_unique<TGPTextCharPaths>(TextPath, FCharRotate, FCharOffset, FCharRotates, FCharOffsets,
                                                    &RotPath, OutRect, LineHeight);
    TextPath->Reset();
    const TGPPointF C = RectCenterF(OutRect);
    // A fill that turns with the field needs the bounds from before the turn, because FillTextPath
    // turns the graphics by FldAngle itself. Other fills get the bounds of the turned path.
    if (FTextFuellung == tfFuellung && (FTextRotFuellung == trfFeld || FTextRotFuellung == trfText) && FldAngle != 0) {
        TextBounds = PathBounds(RotPath);
        RotatePathAbout(&RotPath, FldAngle, C);
        *TextPath = RotPath;
    } else {
        RotatePathAbout(&RotPath, FldAngle, C);
        *TextPath = RotPath;
        TextBounds = PathBounds(*TextPath);
    }
    return Chars;
}
