// "Verlaufs-Farbmuster bearbeiten ...": the colour sequence a pattern strip is drawn with: its
// colours in a row of numbered columns, their distance and whether the sequence runs back and forth.
// A preview shows the gradient stripes twice. The dialog edits a copy of the colours and writes back
// only on "Übernehmen", which also switches the strip to its colour sequence.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TExtDialog;
class TFloatInput;
class TImgButton;
class TKalColorBox;
class TMyCheckBox;
class TPaintBox;
class TRMusterInfo;

// At most this many colours can be added; a longer sequence from a file is kept.
inline constexpr int32_t MaxMusterColors = 8;

// The sequence a preview runs through: the colours, or with Oszillierend over more than two colours
// forwards and back without repeating either end.
std::vector<ARGB> MusterPreviewSequence(const std::vector<ARGB>& Colors, bool Oszillierend);
// The stripes of the colour preview in a box Width pixels wide: 2 × the sequence, each from one entry
// to the next (wrapping); StripeWidth comes back as the widest width up to 40 that lets all of them fit
// (0 when none fits). A sequence of one colour gives one plain stripe of it.
std::vector<std::pair<ARGB, ARGB>> MusterPreviewStripes(const std::vector<ARGB>& Sequence, int32_t Width,
                                                        int32_t& StripeWidth);

// The colour columns: a numbered header row over one colour row, one column per colour. Columns can
// be dragged to another place.
class TMusterColorGrid : public QWidget {
public:
    explicit TMusterColorGrid(QWidget* Parent);

    void SetColors(const std::vector<ARGB>* Colors);
    int32_t Col() const { return FCol; }
    // Makes a column current (and visible) without reporting it.
    void SetCol(int32_t Value);
    // Column widths follow the colours' count.
    void ColorsChanged();

    static constexpr int32_t ColWidth = 41;
    QSize sizeHint() const override;

    std::function<void(int32_t Col)> OnSelectCell;
    std::function<void(int32_t FromIndex, int32_t ToIndex)> OnColumnMoved;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    int32_t ColAt(int32_t X) const;
    int32_t RowHeight() const;
    const std::vector<ARGB>* FColors = nullptr;
    int32_t FCol = 0;
    int32_t FDragFrom = -1;
};

class TDlgFarbenMuster : public QDialog {
public:
    explicit TDlgFarbenMuster(QWidget* Parent = nullptr);
    ~TDlgFarbenMuster() override;

    // True when the dialog ended with "Übernehmen"; MusterInfos is untouched otherwise.
    static bool Execute(TRMusterInfo* MusterInfos);

    void Begin(const TRMusterInfo* MusterInfos);
    bool Finish(int32_t ModalResult, TRMusterInfo* MusterInfos);
    const std::vector<ARGB>& Colors() const { return FColors; }
    // The stripes the preview shows now, and their width.
    std::vector<std::pair<ARGB, ARGB>> PreviewStripes(int32_t& StripeWidth) const;

    void BtnHinzufuegenClick();
    void BtnEinfuegenClick();
    void BtnEntfernenClick();
    void ColumnMoved(int32_t FromIndex, int32_t ToIndex);
    void SelectCell(int32_t Col);

    void done(int Result) override;

    TMusterColorGrid* DGFarben;
    TKalColorBox* CBFarbe;
    TMyCheckBox* CBOszilierend;
    TFloatInput* FIAbstand;
    TPaintBox* PBVorschau;
    TImgButton* BtnHinzufuegen;
    TImgButton* BtnEinfuegen;
    TImgButton* BtnEntfernen;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHilfe;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void UpdateButtons();
    void ShowCurrentColor();
    void ColorChanged();
    void PaintPreview(QPainter& Canvas, const QRect& Rect);

    std::vector<ARGB> FColors;
};
