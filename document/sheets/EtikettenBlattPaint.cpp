// TEtikettenBlatt, TEtikettenInfo: how sheets and labels draw themselves, in sheet units (a tenth of a
// millimetre, origin at the sheet's top-left corner); the caller maps sheet units to the device.
#include "document/sheets/EtikettenBlatt.h"

#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/printing/Printer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ARGB SheetColor = MakeColor(176, 224, 230);
constexpr ARGB LabelColor = aclWhite;
constexpr ARGB BackingColor = MakeColor(192, 192, 192);
constexpr ARGB TractorColor = 0xFFADD8E6;
// Rounding of a label as it is cut or filled. DrawOutline uses VorschauRadius instead, three times
// as large.
constexpr float EckRadius = 30;
constexpr float VorschauRadius = 90;
constexpr float GriffLochDurchmesser = 300;

// The grip hole of a folder-spine label in Rect: centred horizontally, its bottom GriffLoch above the
// label's bottom edge.
TGPRectF GriffLochRect(const TGPRectF& Rect, float GriffLoch)
{
    // Measured upwards from the bottom edge: with Rect.Y 0, Height 1920 and GriffLoch 200, top is
    // 1920 - 200 - 300 = 1420, so the hole spans 1420 to 1720. The hole keeps its 300 units
    // whatever the size of Rect.
    const float top = Rect.GetBottom() - GriffLoch - GriffLochDurchmesser;
    return TGPRectF{Rect.X + (Rect.Width - GriffLochDurchmesser) / 2, top, GriffLochDurchmesser, GriffLochDurchmesser};
}

// A circle of Durchmesser centred in Rect.
TGPRectF MittelKreis(const TGPRectF& Rect, float Durchmesser)
{
    // Half of the spare room goes to each side: a circle of 400 in a Rect 1200 wide starts 400
    // units from its left edge. A Durchmesser larger than Rect gives a negative offset and sticks
    // out evenly.
    return TGPRectF{Rect.X + (Rect.Width - Durchmesser) / 2, Rect.Y + (Rect.Height - Durchmesser) / 2, Durchmesser,
                    Durchmesser};
}

// The largest square centred in Rect.
TGPRectF MittelQuadrat(const TGPRectF& Rect)
{
    // A Rect of 900 by 500 gives a side of 500, moved 200 units to the right and none down.
    const float seite = std::min(Rect.Width, Rect.Height);
    return MittelKreis(Rect, seite);
}

// The outline of a label as it is cut: rounded corners, the CD's centre hole, the folder's grip hole.
void AddUmriss(TGPGraphicsPath* Path, TEtikettenTyp Typ, const TGPRectF& Rect, float InnenKreis, float GriffLoch)
{
    // The holes go into the same path as the outer shape. With GDI+'s alternate fill rule the
    // inner ellipse is then left out when the path serves as a clip, while DrawPath strokes both
    // lines. Types without a case of their own are plain rectangles.
    switch (Typ) {
    case etAbgerundet1:
    case etAbgerundet2: AddRoundRect(Path, Rect, EckRadius, EckRadius); break;
    case etKreis:
    case etOval: Path->AddEllipse(Rect); break;
    case etCD:
        Path->AddEllipse(Rect);
        Path->AddEllipse(MittelKreis(Rect, InnenKreis));
        break;
    case etOrdner:
        Path->AddRectangle(Rect);
        Path->AddEllipse(GriffLochRect(Rect, GriffLoch));
        break;
    default: Path->AddRectangle(Rect); break;
    }
}

} // namespace

// ---------------------------------------------------------------- outlines

void TEtikettenBlatt::DrawEtiketten(TGPGraphics* Graphics) const
{
    // The pen is shared by other drawing code, so its colour and width are set before each use and
    // not taken as left by the last user.
    SetSharedPenColor(0x808080, 1, DashStyleSolid);
    TGPPen* pen = SharedPen();
    // FEtikett1 is used without a test and must be set; FEtikett2 may be missing and is tested
    // below.
    const TEtikettenInfo* e1 = FEtikett1.get();
    const auto outline = [&](const TEtikettenInfo* Info, float X, float Y) {
        TGPGraphicsPath path;
        // The CD's hole is drawn at a whole diameter, as the sheet's outline shows it.
        AddUmriss(&path, FEtikettenTyp, Info->GetEtiRect(X, Y), std::round(Info->InnenKreis()), Info->GriffLoch());
        Graphics->DrawPath(pen, &path);
    };
    // Endless paper has no last row, so its rows are stepped here until the end of the drawn page;
    // ForEachEtikett supplies the positions on single sheets.
    if (FBlattFormat == bfEndlos) {
        // The tractor holes cover 20 to 60 units from either edge, so they are drawn only where
        // the left margin leaves more than 80 units for them.
        if (e1->RandLinks() > 80) {
            TGPSolidBrush* brush = SharedBrush();
            brush->SetColor(TractorColor);
            // Holes start at 20 and repeat every 80 units; the last one below 3000 is at 2980,
            // which makes 38 on each side.
            for (float y = 20; y < 3000; y += 80) {
                Graphics->FillEllipse(brush, 20.f, y, 40.f, 40.f);
                Graphics->FillEllipse(brush, float(FBlattBreite - 60), y, 40.f, 40.f);
            }
        }
        // The step from one label to the next is its size plus the gap. A height of 360 with a gap
        // of 40 gives py = 400, so with RandOben 0 rows start at 0, 400 and so on up to 2800.
        const float px = e1->Breite() + e1->HorzAbst();
        const float py = e1->Hoehe() + e1->VertAbst();
        // Keeps a damaged or absurd column count from making the inner loop endless; a negative
        // count draws nothing.
        const int32_t spalten = std::clamp(e1->Spalten(), 0, 1000);
        // A step of no height would never leave the page.
        if (py > 0)
            for (float y = e1->RandOben(); y < 2900; y += py)
                for (int32_t c = 1; c <= spalten; ++c)
                    outline(e1, e1->RandLinks() + (c - 1) * px, y);
    } else {
        e1->ForEachEtikett(FEtikettenTyp, [&](int32_t, int32_t, float X, float Y) { outline(e1, X, Y); });
    }
    // The second kind shares the sheet's label type but brings its own grid, size and hole
    // measures, which is why the lambda takes the label as an argument.
    if (HatZweiEtiArten() && FEtikett2)
        FEtikett2->ForEachGitterEtikett([&](int32_t, int32_t, float X, float Y) { outline(FEtikett2.get(), X, Y); });
}

// Draws a label's shape as a preview into any rectangle. It builds its own path instead of calling
// AddUmriss, because here the corners are rounder and circles and CDs are fitted into the largest
// centred square, so that they stay round in an OutRect that is not square.
void TEtikettenInfo::DrawOutline(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& OutRect) const
{
    SetSharedPenColor(0x0000FF, 5, DashStyleSolid);
    TGPPen* pen = SharedPen();
    TGPGraphicsPath path;
    switch (EtikettenTyp) {
    case etAbgerundet1:
    case etAbgerundet2: AddRoundRect(&path, OutRect, VorschauRadius, VorschauRadius); break;
    case etKreis: path.AddEllipse(MittelQuadrat(OutRect)); break;
    case etOval: path.AddEllipse(OutRect); break;
    case etCD: {
        const TGPRectF square = MittelQuadrat(OutRect);
        path.AddEllipse(square);
        // The hole is centred in the square, not in OutRect; both have the same centre, so the two
        // circles stay concentric.
        path.AddEllipse(MittelKreis(square, FInnenKreis));
        break;
    }
    case etOrdner:
        path.AddRectangle(OutRect);
        path.AddEllipse(GriffLochRect(OutRect, FGriffLoch));
        break;
    default: path.AddRectangle(OutRect); break;
    }
    Graphics->DrawPath(pen, &path);
}

// ---------------------------------------------------------------- label frames

void TEtikettenInfo::PaintFrame(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect) const
{
    // Short form with the backing painted around round labels.
    PaintFrame(Graphics, EtikettenTyp, EtiRect, true);
}

// Fills the label in its cut shape and leaves the clip on that shape, so that what the caller
// draws next stays inside the label. The caller has to reset the clip afterwards. Background
// matters only for circles, ovals and CDs, the shapes that leave corners of OutRect free.
void TEtikettenInfo::PaintFrame(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& OutRect,
                                bool Background) const
{
    TGPSolidBrush label(LabelColor);
    TGPSolidBrush backing(BackingColor);
    switch (EtikettenTyp) {
    case etAbgerundet1:
    case etAbgerundet2: {
        TGPGraphicsPath path;
        AddRoundRect(&path, OutRect, EckRadius, EckRadius);
        Graphics->SetClip(&path);
        Graphics->FillPath(&label, &path);
        break;
    }
    case etKreis:
    case etOval: {
        // The backing has to be filled before the clip is set to the ellipse, or the corners it is
        // meant for would be cut away.
        if (Background)
            Graphics->FillRectangle(&backing, OutRect);
        Graphics->FillEllipse(&label, OutRect);
        TGPGraphicsPath path;
        path.AddEllipse(OutRect);
        Graphics->SetClip(&path);
        break;
    }
    case etCD: {
        if (Background)
            Graphics->FillRectangle(&backing, OutRect);
        TGPGraphicsPath ring;
        // The ring clip leaves out the centre hole, so the rectangle filled below colours only the
        // disc and the backing shows through the hole.
        AddUmriss(&ring, etCD, OutRect, FInnenKreis, FGriffLoch);
        Graphics->SetClip(&ring);
        Graphics->FillRectangle(&label, OutRect);
        break;
    }
    case etOrdner: {
        TGPGraphicsPath path;
        AddUmriss(&path, etOrdner, OutRect, FInnenKreis, FGriffLoch);
        Graphics->SetClip(&path);
        Graphics->FillRectangle(&label, OutRect);
        break;
    }
    default:
        Graphics->FillRectangle(&label, OutRect);
        Graphics->SetClip(OutRect);
        break;
    }
}

// The variant with bleed: the label is filled in its place, but the clip left for the content may
// reach beyond the label's edge. FillRect is a result, computed by GetAllRects together with
// clipRect, and tells the caller which area the content has to cover.
void TEtikettenInfo::PaintFrame(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, int32_t Spalte, int32_t Reihe,
                                float Zugabe, bool Gekippt, bool Background, const TGPRectF& MaxRect,
                                const TGPRectF& EtiRect, TGPRectF& FillRect) const
{
    TGPRectF clipRect;
    GetAllRects(Spalte, Reihe, Zugabe, Gekippt, MaxRect, EtiRect, clipRect, FillRect);
    TGPSolidBrush label(LabelColor);
    TGPSolidBrush backing(BackingColor);
    // The clip of the label painted before is still set; without the reset it would cut off the
    // backing of this one.
    Graphics->ResetClip();
    switch (EtikettenTyp) {
    case etAbgerundet1:
    case etAbgerundet2: {
        TGPGraphicsPath path;
        AddRoundRect(&path, EtiRect, EckRadius, EckRadius);
        Graphics->SetClip(&path);
        Graphics->FillPath(&label, &path);
        // The rounded clip served only the fill. The content gets the rectangle, so it runs on
        // past the rounded corners into the bleed.
        Graphics->SetClip(clipRect);
        break;
    }
    case etKreis:
    case etOval: {
        if (Background)
            Graphics->FillRectangle(&backing, EtiRect);
        Graphics->FillEllipse(&label, EtiRect);
        TGPGraphicsPath path;
        // The clip follows FillRect and not EtiRect, so the content may pass the edge of the label
        // that was just filled.
        path.AddEllipse(FillRect);
        Graphics->SetClip(&path);
        break;
    }
    case etCD: {
        if (Background)
            Graphics->FillRectangle(&backing, EtiRect);
        // The bleed runs over the outer edge but never into the centre hole.
        TGPGraphicsPath ring;
        ring.AddEllipse(FillRect);
        // Taken from EtiRect, so the hole keeps its diameter however far FillRect has grown.
        ring.AddEllipse(MittelKreis(EtiRect, FInnenKreis));
        Graphics->SetClip(&ring);
        Graphics->FillRectangle(&label, FillRect);
        break;
    }
    case etOrdner: {
        TGPGraphicsPath path;
        AddUmriss(&path, etOrdner, EtiRect, FInnenKreis, FGriffLoch);
        Graphics->SetClip(&path);
        Graphics->FillRectangle(&label, EtiRect);
        // Without bleed the clip stays on the exact outline set above, grip hole included.
        if (Zugabe > 0) {
            TGPRectF loch = GriffLochRect(EtiRect, FGriffLoch);
            // Bleed at a hole runs inwards, so the hole left out shrinks on each side: a Zugabe of
            // 20 turns 300 into 260. From 150 on nothing is left of it and the clip is the whole
            // clipRect.
            loch.Inflate(-Zugabe, -Zugabe);
            TGPGraphicsPath bleed;
            bleed.AddRectangle(clipRect);
            if (loch.Width > 0 && loch.Height > 0)
                bleed.AddEllipse(loch);
            Graphics->SetClip(&bleed);
        }
        break;
    }
    default:
        Graphics->FillRectangle(&label, EtiRect);
        Graphics->SetClip(clipRect);
        break;
    }
}

void TEtikettenInfo::PaintLastRowMarked(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp,
                                        const TGPRectF& EtiRect) const
{
    // Painted without backing. The clip it leaves also holds for the cross, whose ends are cut off
    // at the edge of a round label.
    PaintFrame(Graphics, EtikettenTyp, EtiRect, false);
    TGPRectF r = EtiRect;
    // Keeps the strokes, 5 units wide, a millimetre away from the label's edges.
    r.Inflate(-10, -10);
    TGPPen mark(aclRed, 5);
    Graphics->DrawLine(&mark, r.X, r.Y, r.GetRight(), r.GetBottom());
    Graphics->DrawLine(&mark, r.X, r.GetBottom(), r.GetRight(), r.Y);
}

// ---------------------------------------------------------------- cut marks and lines

void TEtikettenInfo::PaintSchnittMarken(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect,
                                        float Dicke, uint32_t Farbe) const
{
    if (!HatEckMarken(EtikettenTyp))
        return;
    TGPPen pen(Farbe, Dicke);
    // A mark takes a quarter of the side, at most 50 units: 30 on a label 120 wide, 50 from 200
    // upwards. Two marks on one side thus cover no more than half of it and stay apart.
    const float lh = std::min(EtiRect.Width / 4, 50.f);
    const float lv = std::min(EtiRect.Height / 4, 50.f);
    const float l = EtiRect.X;
    const float t = EtiRect.Y;
    const float r = EtiRect.GetRight();
    const float b = EtiRect.GetBottom();
    // Each corner is three points, from the vertical side through the corner to the horizontal
    // side, so one DrawLines call draws the angle as a joined line.
    const TGPPointF ecken[4][3] = {
        {{l, t + lv}, {l, t}, {l + lh, t}},
        {{r, t + lv}, {r, t}, {r - lh, t}},
        {{l, b - lv}, {l, b}, {l + lh, b}},
        {{r, b - lv}, {r, b}, {r - lh, b}},
    };
    for (const auto& ecke : ecken)
        Graphics->DrawLines(&pen, ecke, 3);
}

// Strokes the whole cut line, holes included, for every label type; PaintSchnittMarken above draws
// only corners, and only where HatEckMarken allows them. The path comes from AddUmriss, so on CDs
// and folder labels the line matches the clip of PaintFrame.
void TEtikettenInfo::PaintSchnittLinien(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect,
                                        float Dicke, uint32_t Farbe) const
{
    TGPPen pen(Farbe, Dicke);
    TGPGraphicsPath path;
    AddUmriss(&path, EtikettenTyp, EtiRect, FInnenKreis, FGriffLoch);
    Graphics->DrawPath(&pen, &path);
}

// ---------------------------------------------------------------- sheet

void TEtikettenBlatt::PaintSheet(TGPGraphics* Graphics, bool BlattDrehen) const
{
    TGPSolidBrush sheet(SheetColor);
    // A turned sheet swaps its sides: 2100 by 2970 is filled as 2970 by 2100.
    const float w = float(BlattDrehen ? FBlattHoehe : FBlattBreite);
    const float h = float(BlattDrehen ? FBlattBreite : FBlattHoehe);
    Graphics->FillRectangle(&sheet, 0.f, 0.f, w, h);
}

void TEtikettenBlatt::PaintDruckbereich(TGPGraphics* Graphics, TPrinter* Printer, bool BlattDrehen) const
{
    // Landscape and turning cancel each other: the sides are swapped when exactly one of the two
    // applies.
    const bool quer = (FAusrichtung == ba_Quer) != BlattDrehen;
    const float w = float(quer ? FBlattHoehe : FBlattBreite);
    const float h = float(quer ? FBlattBreite : FBlattHoehe);
    // The second colour has alpha 0, so the sheet stays visible between the hatch lines.
    TGPHatchBrush hatch(HatchStyleDiagonalCross, aclYellow, 0x00000000);
    const float links = float(Printer->LogOffsetLeft());
    const float oben = float(Printer->LogOffsetTop());
    const float rechts = float(Printer->LogOffsetRight());
    const float unten = float(Printer->LogOffsetBottom());
    const float sheetWidth = float(Printer->SheetWidth());
    const float sheetHeight = float(Printer->SheetHeight());
    if (links > 0)
        Graphics->FillRectangle(&hatch, 0.f, 0.f, links, h);
    if (oben > 0)
        Graphics->FillRectangle(&hatch, 0.f, 0.f, w, oben);
    // The right and bottom strips are measured from the printer's paper, not from the sheet. With
    // paper 2160 wide and a margin of 40 the strip would start at 2120, outside a sheet of 2100,
    // and is left out; with paper of 2100 it starts at 2060.
    if (sheetWidth - rechts < w)
        Graphics->FillRectangle(&hatch, sheetWidth - rechts, 0.f, rechts, h);
    if (sheetHeight - unten < h)
        Graphics->FillRectangle(&hatch, 0.f, sheetHeight - unten, w, unten);
}

void TEtikettenBlatt::PaintFrameEtikett1(TGPGraphics* Graphics, const TGPRectF& EtiRect) const
{
    FEtikett1->PaintFrame(Graphics, FEtikettenTyp, EtiRect);
}

// Does nothing on a sheet without a second kind of label.
void TEtikettenBlatt::PaintFrameEtikett2(TGPGraphics* Graphics, const TGPRectF& EtiRect) const
{
    if (FEtikett2)
        FEtikett2->PaintFrame(Graphics, FEtikettenTyp, EtiRect);
}

void TEtikettenBlatt::SetPageSize(TPrinter* Printer) const { Printer->ChangePaperSize(FBlattBreite, FBlattHoehe); }
