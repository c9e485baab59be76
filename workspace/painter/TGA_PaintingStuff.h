// The painter the program uses: in the region view the label frame, the region's background, grid,
// layers and guide lines of the page edited; in the sheet view the whole label sheet with every label
// as it will be printed (merge record, AutoText counters, identical copies). DrawEtikett paints one
// label into its rectangle, for the sheet view and for the print run.
#pragma once

#include "document/sheets/EtikettenBlatt.h"
#include "workspace/painter/PaintingStuff.h"

class TTGALayout;

// What the sheet view needs of the mail-merge data and the AutoText counters, which live above the
// workspace; set by the variables at start-up. Unset hooks leave record and counters alone.
struct TPainterHooks {
    std::function<int32_t()> CountFiltered;
    std::function<int32_t()> CurrentFilteredNo;
    std::function<void(int32_t No)> StoreFilteredNo;
    // Every AutoText counter value back to its start value.
    std::function<void()> ResetCounters;
    std::function<void()> AdvanceCounters;
    // Print time := now, copies per label and print date from the layout.
    std::function<void(TTGALayout* Layout)> SetPrintValues;
};
extern TPainterHooks PainterHooks;

// The layout painted; set by the main window with the document.
extern TTGALayout* GlobalLayout;
// The label tab shown: 0 the first label kind, any other the second.
extern int32_t AktEtikettTab;
// The copies per label of the sheet view and the print run.
extern int32_t KopienProEtikett;

class TTGAPainter : public TPainter {
public:
    using TPainter::TPainter;

    void DrawEtikett(TMyGraphics* Graphics, TLayoutBereich* Bereich, TEtikettenTyp EtikettenTyp,
                     const TEtikettenInfo* EtikettenInfo, int32_t Spalte, int32_t Reihe, const TGPRectF& MaxRect,
                     const TGPRectF& EtiRect);
    void PaintEtiketten(TMyGraphics* Graphics);
    void SelectMergeRecord(int32_t LabelIndex, int32_t StartRecord);

    void LeaveRegion(TMyGraphics* Graphics) override;
    void EnterRegion(TMyGraphics* Graphics) override;
    void PaintRegionBackground(TMyGraphics* Graphics) override;
    void PaintRegionMarks(TMyGraphics* Graphics) override;
    void PaintRegionFrame(TMyGraphics* Graphics) override;
    void PaintNormal() override;
    void PaintWorkSpace(TMyGraphics* Graphics) override;

private:
    void PaintLabelFrame(TMyGraphics* Graphics);
};

// The painter of the main window's layout window; nil before it is made.
TTGAPainter* GlobalPainter();
void SetGlobalPainter(TTGAPainter* Painter);
