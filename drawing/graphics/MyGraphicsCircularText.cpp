// Text set character by character along concentric circles.
#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/TextLine.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/StringFormat.h"

#include <algorithm>

// Sets text glyph by glyph on circles about the centre of OutRect. WrapTextOnArcs splits the text
// into lines with character widths, each line gets a radius one line height smaller than the last,
// and widths become angles through the arc length of one degree. Angles count clockwise from three
// o'clock; forward text runs clockwise and Umgekehrt text counterclockwise. Without Path the
// glyphs are drawn; with Path nothing is drawn, and their outlines replace its contents, placed
// relative to the circle's centre.
void TMyGraphics::DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TGPRectF& OutRect,
                                   const QString& Text, float SWinkel, float EWinkel, StringAlignment Alignment,
                                   bool Umgekehrt, bool Umbruch, TGPGraphicsPath* Path)
{
    const TGPPointF C{OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2};
    const float R = std::min(OutRect.Width / 2, OutRect.Height / 2);
    if (EWinkel > 0)
        EWinkel -= 360;
    const float H = TextSize(QStringLiteral("Xy"), Font).Height;
    TTextLines Lines;
    WrapTextOnArcs(this, Font, nullptr, Text, R, SWinkel, EWinkel, Umgekehrt, Umbruch, Lines);

    const TGraphicsStateGuard outer(this);
    // Moving the origin to the centre makes the rotations below turn about it.
    TranslateTransform(C.X, C.Y, MatrixOrderPrepend);
    TGPStringFormat Format(0);
    Format.SetAlignment(StringAlignmentCenter);
    // Far puts the glyph's bottom on the radius, so reversed glyphs extend towards the centre just
    // as forward ones do.
    if (Umgekehrt)
        Format.SetLineAlignment(StringAlignmentFar);
    TGPMatrix Matrix;
    TGPFontFamily Family;
    float PathEm = 0;
    if (Path) {
        Path->Reset();
        // Without the font's family there are no outlines to add.
        if (Font->GetFamily(&Family) != Ok)
            Path = nullptr;
        // The outlines take the em of the drawn glyphs (in world units), not the line spacing,
        // so that they are as large as the text drawn without a path.
        PathEm = float(Font->EmSizeInPage(GetPageUnit(), GetPageScale(), GetDpiY()));
    }
    for (size_t K = 0; K < Lines.size(); ++K) {
        const TTextLine& Line = Lines[K];
        const float Rho = R - float(K) * H;
        // Length of one degree of arc. With R 100 and H 30 the radii are 100, 70, 40 and 10; a
        // fifth line would get -20 and ends the loop.
        const float U = float(double(Rho) * 6.283185307179586 / 360.0);
        if (!(U > 0))
            break;
        const float L = Line.tlLength;
        float A = SWinkel;
        // Forward text needs the 180 because its arc ends at EWinkel + 360. From 180 to 0 the
        // middle is 90 + 180 = 270, the top, so a line of 40 degrees starts at 250.
        if (Alignment == StringAlignmentCenter)
            A = Umgekehrt ? (SWinkel + EWinkel) / 2 + (L / U) / 2 : (SWinkel + EWinkel) / 2 - (L / U) / 2 + 180;
        else if (Alignment == StringAlignmentFar)
            A = Umgekehrt ? EWinkel + L / U : EWinkel - L / U;
        const qsizetype N = std::min<qsizetype>(Line.tlText.size(), qsizetype(Line.tlWidths.size()));
        for (qsizetype J = 0; J < N; ++J) {
            // Glyphs are centred on their angle, so A moves half a width before drawing and half
            // after.
            const float Half = (Line.tlWidths[size_t(J)] / U) / 2;
            const GraphicsState Inner = Save();
            if (Umgekehrt) {
                A -= Half;
                RotateTransform(A - 90, MatrixOrderPrepend);
                TranslateTransform(0, Rho, MatrixOrderPrepend);
            } else {
                A += Half;
                RotateTransform(A + 90, MatrixOrderPrepend);
                TranslateTransform(0, -Rho, MatrixOrderPrepend);
            }
            const QString Ch(Line.tlText.at(J));
            if (!Path)
                TGPGraphics::DrawString(Ch, -1, Font, TGPPointF{0, 0}, &Format, Brush);
            else {
                TGPGraphicsPath Glyph;
                Glyph.AddString(Ch, -1, &Family, Font->GetStyle(), PathEm, TGPPointF{0, 0}, &Format);
                // Must be read before Restore, while the matrix still holds this glyph's rotation
                // and radius.
                GetTransform(&Matrix);
                Glyph.Transform(&Matrix);
                Path->AddPath(&Glyph, false);
            }
            Restore(Inner);
            A = Umgekehrt ? A - Half : A + Half;
        }
    }
    if (Path) {
        GetTransform(&Matrix);
        TGPMatrix Back;
        // The matrix offset is where the circle's centre lands, so removing it leaves the centre
        // at the origin.
        Back.Translate(-Matrix.OffsetX(), -Matrix.OffsetY());
        Path->Transform(&Back);
    }
}

void TMyGraphics::DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TRect& OutRect,
                                   const QString& Text, float SWinkel, float EWinkel, StringAlignment Alignment,
                                   bool Umgekehrt, bool Umbruch, TGPGraphicsPath* Path)
{
    DrawCircularText(Font, Brush, RectToRectF(OutRect), Text, SWinkel, EWinkel, Alignment, Umgekehrt, Umbruch, Path);
}
