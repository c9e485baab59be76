/*
 * Paints one of two views, chosen by whether AktBereich is set: the region being edited, or the
 * whole sheet of labels. PaintNormal prepares the canvas and hands over to PaintWorkSpace, which
 * in the sheet view goes on to PaintEtiketten and from there to DrawEtikett for the cells. The
 * file-level variables and PainterHooks are shared state: painting labels moves the merge record
 * and the counters, so both are put back around the run. Likewise a region moved to its offset has
 * to be moved back after it is drawn.
 */
#include "workspace/painter/TGA_PaintingStuff.h"

#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/printing/Printer.h"
#include "workspace/Hilfslinien.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <QPainter>
#include <QScopeGuard>

TPainterHooks PainterHooks;
TTGALayout* GlobalLayout = nullptr;
int32_t AktEtikettTab = 0;
int32_t KopienProEtikett = 1;

namespace {

TTGAPainter* ThePainter = nullptr;

// The layer set of the region's page; a page that holds no layers of its own is the one shown.
TLayers* LayersOf(TLayoutBereich* Bereich)
{
    auto* seite = Bereich ? dynamic_cast<TLayoutSeite*>(Bereich->Seite()) : nullptr;
    return seite ? seite->Layers() : AktLayers;
}

// Only these kinds use the staggered grid; for the others PaintEtiketten takes the straight grid
// even when the label info names an offset.
bool IsStaggerable(TEtikettenTyp Typ) { return Typ == etKreis || Typ == etOval || Typ == etCD; }

} // namespace

TTGAPainter* GlobalPainter() { return ThePainter; }
// Stores the bare pointer and frees nothing, so whoever destroys the painter has to set another
// one or null first.
void SetGlobalPainter(TTGAPainter* Painter) { ThePainter = Painter; }

// ---------------------------------------------------------------- one label

void TTGAPainter::DrawEtikett(TMyGraphics* Graphics, TLayoutBereich* Bereich, TEtikettenTyp EtikettenTyp,
                              const TEtikettenInfo* EtikettenInfo, int32_t Spalte, int32_t Reihe,
                              const TGPRectF& MaxRect, const TGPRectF& EtiRect)
{
    TGPRectF fillRect{};
    const float zugabe = GlobalLayout ? GlobalLayout->FuellZugabe() : 0;
    const bool gekippt = GlobalLayout && GlobalLayout->BlattKippen();
    // The frame comes first because the background is then painted into fillRect, which starts
    // empty and is handed to PaintFrame here.
    EtikettenInfo->PaintFrame(Graphics, EtikettenTyp, Spalte, Reihe, zugabe, gekippt, false, MaxRect, EtiRect,
                              fillRect);
    Bereich->PaintHintergrund(Graphics, fillRect);
    {
        // The guard ends with this block, so the shift to the label's corner applies to the layers
        // alone. The cut marks below use EtiRect in sheet coordinates; with the shift still on, a
        // label at X = 100 would get its marks at 200.
        TGraphicsStateGuard guard(Graphics);
        Graphics->TranslateTransform(EtiRect.X, EtiRect.Y);
        if (TLayers* layers = LayersOf(Bereich))
            layers->Paint(Graphics, Bereich);
    }
    if (!GlobalLayout)
        return;
    if (WorkspaceFlags.Schnittmarken)
        EtikettenInfo->PaintSchnittMarken(Graphics, EtikettenTyp, EtiRect, GlobalLayout->DruLinienDicke(),
                                          GlobalLayout->DruLinienFarbe());
    if (WorkspaceFlags.Schnittlinien)
        EtikettenInfo->PaintSchnittLinien(Graphics, EtikettenTyp, EtiRect, GlobalLayout->DruLinienDicke(),
                                          GlobalLayout->DruLinienFarbe());
}

// Each label takes the record StartRecord + LabelIndex, and a number at or past the filtered count
// becomes -1. With start 3 and 5 records, labels 0 and 1 get records 3 and 4, and label 2 gets -1.
// Without a CountFiltered hook the count is 0, so -1 is stored for every label.
void TTGAPainter::SelectMergeRecord(int32_t LabelIndex, int32_t StartRecord)
{
    if (!WorkspaceFlags.SeriendruckVorschau || !PainterHooks.StoreFilteredNo)
        return;
    const int32_t count = PainterHooks.CountFiltered ? PainterHooks.CountFiltered() : 0;
    const int32_t no = StartRecord + LabelIndex;
    PainterHooks.StoreFilteredNo(no < count ? no : -1);
}

// ---------------------------------------------------------------- the sheet

void TTGAPainter::PaintEtiketten(TMyGraphics* Graphics)
{
    TEtikettenBlatt* blatt = GlobalLayout ? GlobalLayout->EtikettenBlatt() : nullptr;
    if (!blatt)
        return;
    const bool drehen = GlobalLayout->BlattDrehen();
    const bool gekippt = GlobalLayout->BlattKippen();
    const TEtikettenTyp typ = blatt->EtikettenTyp();
    TGPRectF maxRect = blatt->Etikett1Bereich(drehen);
    // Has to be read before the first restore() below, which writes this number back.
    const int32_t startRecord = PainterHooks.CurrentFilteredNo ? PainterHooks.CurrentFilteredNo() : -1;
    // At least one copy is needed for the countdown in paintOne: starting from 0 it would go to -1
    // and never reach the zero that moves on to the next label.
    const int32_t kopien = std::max(1, KopienProEtikett);
    int32_t copiesLeft = kopien;
    int32_t labelIndex = 0;
    // The record is written back only if it could also be read; without CurrentFilteredNo,
    // startRecord is just the default -1 and storing it would overwrite the real position.
    const auto restore = [&] {
        if (PainterHooks.StoreFilteredNo && PainterHooks.CurrentFilteredNo)
            PainterHooks.StoreFilteredNo(startRecord);
        if (PainterHooks.ResetCounters)
            PainterHooks.ResetCounters();
    };
    restore();
    // The second run of restore happens on leaving the function, also by an exception, so painting
    // the sheet leaves record and counters as the first run set them.
    const auto guard = qScopeGuard(restore);

    TLayoutBereich* bereich = GlobalLayout->LayoutEtikett1();
    const TEtikettenInfo* info = blatt->Etikett1();
    // Handles one cell of the grid. A cell that CheckLastRow turns down returns before the
    // counting, so it uses up neither a copy nor a record. With three copies per label, the first
    // three painted cells share labelIndex 0 and the fourth starts labelIndex 1.
    const auto paintOne = [&](int32_t c, int32_t r, float x, float y, bool accept) {
        const TGPRectF etiRect =
            gekippt ? TGPRectF{x, y, info->Hoehe(), info->Breite()} : TGPRectF{x, y, info->Breite(), info->Hoehe()};
        if (!accept && !GlobalLayout->CheckLastRow(etiRect)) {
            info->PaintLastRowMarked(Graphics, typ, etiRect);
            return;
        }
        // Only the first copy of a label selects a record, so the copies after it show the same
        // data.
        if (copiesLeft == kopien)
            SelectMergeRecord(labelIndex, startRecord);
        if (bereich)
            DrawEtikett(Graphics, bereich, typ, info, c, r, maxRect, etiRect);
        // The counters advance after the last copy, which keeps their values identical on all
        // copies of one label.
        if (--copiesLeft == 0) {
            ++labelIndex;
            if (PainterHooks.AdvanceCounters)
                PainterHooks.AdvanceCounters();
            copiesLeft = kopien;
        }
    };
    const float blattHoehe = float(blatt->BlattHoehe());
    // A straight grid: every row but the last is always painted.
    const auto straight = [&] {
        const float ws = info->Breite() + info->HorzAbst(), hs = info->Hoehe() + info->VertAbst();
        for (int32_t r = 1; r <= info->Reihen(); ++r)
            for (int32_t c = 1; c <= info->Spalten(); ++c) {
                float x = info->RandLinks() + (c - 1) * ws, y = info->RandOben() + (r - 1) * hs;
                if (gekippt) {
                    // On a tipped sheet the rows run from right to left and the columns downwards.
                    // With sheet height 297, top margin 10, label height 50 and gap 5, row 1
                    // starts at x = 237 and row 2 at 182; the right edge of row 1 is then 287, the
                    // top margin away from the sheet's edge.
                    x = blattHoehe - info->RandOben() - info->Hoehe() - (r - 1) * hs;
                    y = info->RandLinks() + (c - 1) * ws;
                }
                paintOne(c, r, x, y, r < info->Reihen());
            }
    };
    const TEtiVersatz versatz = info->Versatz();
    if (versatz == etvKein || !IsStaggerable(typ)) {
        straight();
    } else {
        const float ws = info->Breite() + info->HorzAbst(), hs = info->Hoehe() + info->VertAbst();
        for (int32_t r = 1; r <= info->Reihen(); ++r)
            for (int32_t c = 1; c <= info->Spalten(); ++c) {
                // The even columns (etvSpalte) or even rows (otherwise) are the shifted ones; they
                // have margins of their own.
                const bool gerade = versatz == etvSpalte ? c % 2 == 0 : r % 2 == 0;
                // With VersWeniger the shifted columns or rows hold one label fewer, so their last
                // cell is left out before it can take a copy or a record.
                if (gerade && info->VersWeniger() &&
                    (versatz == etvSpalte ? r == info->Reihen() : c == info->Spalten()))
                    continue;
                const float randL = gerade ? info->VersRandL() : info->RandLinks();
                const float randO = gerade ? info->VersRandO() : info->RandOben();
                // Counts the position among the lines of the same parity, since shifted and
                // unshifted ones interleave within one step. Columns 1, 2, 3, 4 give k = 0, 0, 1,
                // 1: column 3 lies one full step from column 1, and column 4 one from column 2.
                const int32_t k =
                    versatz == etvSpalte ? (gerade ? (c - 2) / 2 : (c - 1) / 2) : (gerade ? (r - 2) / 2 : (r - 1) / 2);
                float x, y;
                if (versatz == etvSpalte) {
                    x = randL + k * ws;
                    y = randO + (r - 1) * hs;
                } else {
                    x = randL + (c - 1) * ws;
                    y = randO + k * hs;
                }
                if (gekippt) {
                    const float along = versatz == etvSpalte ? (r - 1) * hs : k * hs;
                    const float across = versatz == etvSpalte ? k * ws : (c - 1) * ws;
                    x = blattHoehe - randO - info->Hoehe() - along;
                    y = randL + across;
                }
                // Passing false has CheckLastRow asked for every staggered cell, not just for
                // those in the last row.
                paintOne(c, r, x, y, false);
            }
    }
    // The lambdas capture by reference, so giving maxRect, bereich and info new values is enough
    // to make them paint the second label kind. Record and counters start over for it, and it is
    // laid out in the straight grid whatever offset the first kind has.
    if (blatt->HatZweiEtiArten()) {
        maxRect = blatt->Etikett2Bereich(drehen);
        restore();
        labelIndex = 0;
        bereich = GlobalLayout->LayoutEtikett2();
        info = blatt->Etikett2();
        straight();
    }
}

// ---------------------------------------------------------------- hooks

void TTGAPainter::LeaveRegion(TMyGraphics*)
{
    // The counterpart of the MoveToOffset in EnterRegion and PaintRegionFrame.
    if (AktBereich)
        AktBereich->MoveBack();
}

void TTGAPainter::EnterRegion(TMyGraphics*)
{
    if (AktBereich)
        AktBereich->MoveToOffset();
}

void TTGAPainter::PaintRegionBackground(TMyGraphics* Graphics)
{
    if (AktBereich && !AnsichtFlags.DesignView)
        AktBereich->PaintHintergrund(Graphics);
}

void TTGAPainter::PaintRegionMarks(TMyGraphics* Graphics)
{
    if (AktBereich && WorkspaceFlags.InnereMarkierungen)
        AktBereich->PaintMarkierungen(Graphics, false, false);
}

void TTGAPainter::PaintLabelFrame(TMyGraphics* Graphics)
{
    TEtikettenBlatt* blatt = GlobalLayout ? GlobalLayout->EtikettenBlatt() : nullptr;
    if (!blatt || !AktBereich)
        return;
    // The frame is drawn from the origin in the region's size; both callers therefore paint it
    // before they call MoveToOffset.
    const TGPRectF r{0, 0, AktBereich->Breite(), AktBereich->Hoehe()};
    if (AktEtikettTab == 0)
        blatt->PaintFrameEtikett1(Graphics, r);
    else
        blatt->PaintFrameEtikett2(Graphics, r);
}

// Leaves the region at its offset on return; the move back is left to LeaveRegion.
void TTGAPainter::PaintRegionFrame(TMyGraphics* Graphics)
{
    if (PainterHooks.SetPrintValues)
        PainterHooks.SetPrintValues(GlobalLayout);
    PaintLabelFrame(Graphics);
    if (AktBereich)
        AktBereich->MoveToOffset();
}

void TTGAPainter::PaintWorkSpace(TMyGraphics* Graphics)
{
    TPainter::PaintWorkSpace(Graphics);
    // Comes before the drawing because it sets the values the labels show, and the copies per
    // label that PaintEtiketten reads.
    if (PainterHooks.SetPrintValues)
        PainterHooks.SetPrintValues(GlobalLayout);
    if (AktBereich) {
        PaintLabelFrame(Graphics);
        AktBereich->MoveToOffset();
        // Looks at AktBereich again on leaving, and also runs when a drawing call throws. The
        // region is thus back in place before PaintNormal paints its marks.
        const auto back = qScopeGuard([] {
            if (AktBereich)
                AktBereich->MoveBack();
        });
        if (!AnsichtFlags.DesignView)
            AktBereich->PaintHintergrund(Graphics);
        // Later layers cover earlier ones: background, then grid, then the page's layers, with the
        // guide lines on top.
        PaintGrid(Graphics);
        if (AktLayers)
            AktLayers->Paint(Graphics, AktBereich);
        if (TFuehrungslinien* linien = AktFLinien())
            linien->DrawLines(Graphics, Zoom(), nullptr, true);
        return;
    }
    if (TEtikettenBlatt* blatt = GlobalLayout ? GlobalLayout->EtikettenBlatt() : nullptr) {
        blatt->PaintSheet(Graphics, GlobalLayout->BlattDrehen());
        PaintEtiketten(Graphics);
    }
}

void TTGAPainter::PaintNormal()
{
    QPainter* canvas = Canvas();
    if (!canvas)
        return;
    // No hourglass: the frame is done within this paint event, before the window system could show one.
    TPreview* preview = LWPreview()->Preview();
    {
        // The enclosing block ends this graphics object before a second one is made on the same
        // canvas.
        TMyGraphics g(canvas, false, false);
        const TRect page = preview->PageRect();
        const TGPRectF pageF{float(page.Left), float(page.Top), float(page.Width()), float(page.Height())};
        g.SetClip(pageF);
        TGPSolidBrush white(0xFFFFFFFF);
        g.FillRectangle(&white, pageF);
        // Follows the clip and the white fill, because the page rectangle is given in coordinates
        // that do not include this shift.
        g.TranslateTransform(10.0f * LWPreview()->OriginX, 10.0f * LWPreview()->OriginY);
        PaintWorkSpace(&g);
        if (AktBereich && WorkspaceFlags.InnereMarkierungen)
            AktBereich->PaintMarkierungen(&g, false, false);
    }
    // Painted after the labels, so that the area lies over them, and only in the sheet view. The
    // new graphics object needs the origin shift again.
    if (!AktBereich && WorkspaceFlags.UnbedruckbarerBereich && GlobalLayout && GlobalLayout->EtikettenBlatt()) {
        TMyGraphics g(canvas, false, false);
        g.TranslateTransform(10.0f * LWPreview()->OriginX, 10.0f * LWPreview()->OriginY);
        GlobalLayout->EtikettenBlatt()->PaintDruckbereich(&g, SharedPrinter(), GlobalLayout->BlattDrehen());
    }
}
