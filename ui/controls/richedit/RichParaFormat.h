// The tab ruler above a rich edit control: a centimetre scale with the markers of the first-line,
// following-lines and right indents and the tab stops of the paragraph holding the selection. Dragging a
// marker or a tab stop, or clicking free tab strip, writes the paragraph format to the control at once.
#pragma once

#include "ui/controls/panels/KalPanel.h"
#include "ui/controls/richedit/MyRichEdit.h"

#include <QImage>
#include <QPointer>
#include <QPolygon>

#include <vector>

class QMenu;
class QAction;

enum TDownObj : uint8_t { doNone, doFirst, doNext, doLeft, doRight, doTabs };

struct TRulerTab {
    int32_t Pos = 0; // x in the ruler's image; -1 while dragged off the tab strip
    TTabJustify Justify = tjLeft;
    TTabFiller Filler = tfNone;
    TRect Rect; // the marker
};

class TRichParaFormat : public TCustomKalPanel {
public:
    explicit TRichParaFormat(QWidget* AOwner = nullptr);
    ~TRichParaFormat() override;

    TMyRichEdit* Associate() const { return FRichEdit; }
    void SetAssociate(TMyRichEdit* Value);
    // The width of the text the scale covers; the image is 2 × Indent wider.
    int32_t TextWidth() const { return FBuffer.width(); }
    void SetTextWidth(int32_t Value);
    int32_t Offset() const { return FOffset; }
    void SetOffset(int32_t Value);

    // What the ruler shows, in the coordinates of its image (x shifted by Offset against the panel).
    TRect RulerRect() const { return FRulerRect; }
    TRect TabRect() const { return FTabRect; }
    int32_t PosFirst() const { return FPosFirst; }
    int32_t PosLeft() const { return FPosLeft; }
    int32_t PosRight() const { return FPosRight; }
    const std::vector<TRulerTab>& TabInfos() const { return FTabInfos; }
    const std::vector<int32_t>& Raster() const { return FRaster; }
    // The default tab stops marked on the strip, in twips.
    const std::vector<int32_t>& DefaultTabs() const { return FDefaultTabs; }
    // The markers drawn greyed because the selection's paragraphs differ in them.
    bool FirstGreyed() const { return FGreyFirst; }
    bool LeftGreyed() const { return FGreyLeft; }
    bool RightGreyed() const { return FGreyRight; }
    TDownObj DownObj() const { return FDownObj; }
    // The nearest scale tick to x (the ruler's left edge counts as the first).
    int32_t Snap(int32_t X) const;
    // The tab stop menu, made on first use.
    QMenu* TabsPopup();
    // The dotted line shown over the rich edit while dragging, or nil.
    QWidget* GuideLine() const { return FGuideLine; }
    // Draws the ruler into its image (also done on every paint).
    void PaintBuffer();
    const QImage& Buffer() const { return FBuffer; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    int32_t Ppi() const;
    int32_t TwipsToPix(int32_t Twips) const;
    int32_t PixToTwips(int32_t Pixels) const;
    bool Usable() const;
    void DrawScale(QPainter& Canvas, TColor Background);
    void DrawMarker(QPainter& Canvas, const QPolygon& Outline, bool Greyed);
    void DrawTab(QPainter& Canvas, const TRulerTab& Tab);
    void RebuildTabs(QPainter& Canvas);
    TRulerTab MakeTab(int32_t Pos, TTabJustify Justify, TTabFiller Filler) const;
    // Opens the tab menu with the kinds checked at a point of the panel; the choice is applied.
    void PopupTabMenu(const QPoint& At, TTabJustify Justify, TTabFiller Filler);
    void MenuChoice(int32_t Justify, int32_t Filler);
    void WriteTabs();
    void ShowGuideLine();
    void HideGuideLine();
    void MoveGuideLine();

    QPointer<TMyRichEdit> FRichEdit;
    TParaFormat2 FParaFormat;
    TRect FRulerRect;
    TRect FTabRect;
    int32_t FIndent = 6;
    int32_t FOffset = 0;
    QImage FBuffer;
    QPolygon FRgnFirst, FRgnNext, FRgnRight;
    TRect FRgnLeft;
    int32_t FPosFirst = 0;
    int32_t FPosLeft = 0;
    int32_t FPosRight = 0;
    bool FGreyFirst = false;
    bool FGreyLeft = false;
    bool FGreyRight = false;
    std::vector<TRulerTab> FTabInfos;
    std::vector<int32_t> FRaster;
    std::vector<int32_t> FDefaultTabs;
    TDownObj FDownObj = doNone;
    int32_t FLinePos = 0;
    int32_t FTabIndex = -1;
    TTabJustify FNewJustify = tjLeft;
    TTabFiller FNewFiller = tfNone;
    QMenu* FTabsPopup = nullptr;
    std::vector<QAction*> FMIJustify;
    std::vector<QAction*> FMIFiller;
    QPointer<QWidget> FGuideLine;
};
