/*
 * Shows a paragraph's indents and tab stops as draggable marks and writes changes back to the
 * associated rich edit. Painting goes through PaintBuffer, which reads the paragraph format, turns
 * twips into pixels and leaves behind the hit regions and the ticks that the mouse handlers rely
 * on. A press picks what is dragged in FDownObj, moves change only the pixel positions, and the
 * release converts them to twips and calls SetParaFormat. While FDownObj is not doNone the format
 * is not read again, so repaints keep the dragged state. Positions are x values in FBuffer, which
 * the panel shows shifted by FOffset.
 */
#include "ui/controls/richedit/RichParaFormat.h"

#include "ui/controls/richedit/MyRichEdit.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The alignment marks of the tab stops, 8 × 6 pixels, black on white.
void DrawTabMark(QPainter& Canvas, int X, int Y, TTabJustify Justify)
{
    Canvas.save();
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.translate(X, Y);
    switch (Justify) {
    case tjLeft:
        Canvas.drawLine(1, 0, 1, 4);
        Canvas.drawLine(1, 4, 6, 4);
        break;
    case tjCenter:
        Canvas.drawLine(3, 0, 3, 4);
        Canvas.drawLine(0, 4, 7, 4);
        break;
    case tjRight:
        Canvas.drawLine(6, 0, 6, 4);
        Canvas.drawLine(1, 4, 6, 4);
        break;
    case tjDecimal:
        Canvas.drawLine(3, 0, 3, 4);
        Canvas.drawLine(0, 4, 7, 4);
        Canvas.drawPoint(5, 2);
        break;
    // No mark for bar tabs; RebuildTabs leaves them out of FTabInfos before anything is drawn.
    case tjLine: break;
    }
    Canvas.restore();
}

} // namespace

// The image is at least one pixel wide, because a QPainter cannot open on an image without pixels.
TRichParaFormat::TRichParaFormat(QWidget* AOwner) : TCustomKalPanel(AOwner)
{
    FBuffer = QImage(std::max(1, width()), 30, QImage::Format_RGB32);
    setFixedHeight(30);
    SetBevelOuter(bvNone);
}

TRichParaFormat::~TRichParaFormat()
{
    // The link is cut only if the control still points here; it may have been handed to another
    // ruler meanwhile.
    if (FRichEdit && FRichEdit->RichParaFormat() == this)
        FRichEdit->SetRichParaFormat(nullptr);
    // FGuideLine is a QPointer, so it is already null if the viewport, its parent, was destroyed
    // first and took the line with it.
    delete FGuideLine;
}

// Keeps the link between ruler and control one to one. The former control is released first, then
// a ruler already attached to the new control is detached through its own SetAssociate(nullptr),
// and only then is the link back to this ruler stored. A null Value just detaches.
void TRichParaFormat::SetAssociate(TMyRichEdit* Value)
{
    if (Value == FRichEdit)
        return;
    if (FRichEdit && FRichEdit->RichParaFormat() == this)
        FRichEdit->SetRichParaFormat(nullptr);
    FRichEdit = Value;
    if (FRichEdit) {
        if (TRichParaFormat* old = FRichEdit->RichParaFormat(); old && old != this)
            old->SetAssociate(nullptr);
        FRichEdit->SetRichParaFormat(this);
        // The margin of FIndent on both sides leaves room for the markers, which reach 4 pixels to
        // either side of their position even at the ends of the scale.
        FBuffer = QImage(2 * FIndent + FRichEdit->viewport()->width(), FBuffer.height(), QImage::Format_RGB32);
    }
    update();
}

void TRichParaFormat::SetTextWidth(int32_t Value)
{
    if (Value == FBuffer.width())
        return;
    FBuffer = QImage(std::max(1, Value + 2 * FIndent), FBuffer.height(), QImage::Format_RGB32);
    update();
}

// Scrolls the image under the panel. The offset is held between 0 and the part of the image that
// does not fit: an image of 800 pixels in a panel of 500 allows 0 to 300. If the image is no wider
// than the panel, the call changes nothing.
void TRichParaFormat::SetOffset(int32_t Value)
{
    const int32_t largest = FBuffer.width() - width();
    if (largest <= 0)
        return;
    Value = std::clamp(Value, 0, largest);
    if (Value == FOffset)
        return;
    FOffset = Value;
    update();
}

// Only the height follows the panel; the width of the image belongs to the text width and is set
// elsewhere.
void TRichParaFormat::resizeEvent(QResizeEvent* Event)
{
    if (height() != FBuffer.height())
        FBuffer = QImage(FBuffer.width(), std::max(1, height()), QImage::Format_RGB32);
    TCustomKalPanel::resizeEvent(Event);
}

int32_t TRichParaFormat::Ppi() const { return FRichEdit ? FRichEdit->ScreenLogPixels() : 96; }

// 1440 twips make an inch, so 720 twips at 96 pixels per inch give 48 pixels. The product is
// formed in 64 bits because a large twip value times the resolution can exceed 32 bits.
int32_t TRichParaFormat::TwipsToPix(int32_t Twips) const
{
    return int32_t(std::nearbyint(double(int64_t(Twips) * Ppi()) / 1440));
}

// Reverse of TwipsToPix, but on the pixel grid: at 96 per inch one pixel is 15 twips, so results
// are multiples of 15 there.
int32_t TRichParaFormat::PixToTwips(int32_t Pixels) const
{
    return int32_t(std::nearbyint(double(Pixels) / Ppi() * 1440));
}

bool TRichParaFormat::Usable() const { return FRichEdit && Enabled(); }

// Relies on FRaster being ascending, as DrawScale fills it. A negative x, or a scale not drawn
// yet, gives the ruler's left edge, and an x beyond the last tick gives that tick. Halfway between
// two ticks the right one wins: with ticks at 15 and 25, x = 20 gives 25 and x = 19 gives 15.
int32_t TRichParaFormat::Snap(int32_t X) const
{
    if (FRaster.empty() || X < 0)
        return FRulerRect.Left;
    if (FRaster.size() == 1)
        return FRaster.front();
    const auto right = std::upper_bound(FRaster.begin(), FRaster.end(), X);
    if (right == FRaster.end())
        return FRaster.back();
    if (right == FRaster.begin())
        return *right;
    const int32_t before = *(right - 1);
    return *right - X <= X - before ? *right : before;
}

// ---------------------------------------------------------------- painting

void TRichParaFormat::DrawScale(QPainter& Canvas, TColor Background)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    Canvas.setFont(font);
    Canvas.fillRect(FRulerRect.ToQRect(), QColorOf(Background));
    Canvas.setPen(QPen(Qt::black, 1));
    // The left edge has no mark of its own but must be a tick, or an indent could not be dragged
    // back to 0.
    FRaster.assign(1, FRulerRect.Left);
    const double step = Ppi() / 10.16; // 2.5 mm
    const int32_t top = FRulerRect.Top, bottom = FRulerRect.Bottom;
    for (int32_t k = 1;; ++k) {
        // Computed from k each time instead of adding up rounded steps, which would drift. At 96
        // per inch a step is about 9.45 pixels, so k = 4, the first centimetre, falls on 37.8 and
        // is drawn at 38.
        const auto x = int32_t(std::nearbyint(FRulerRect.Left + k * step));
        if (x >= FRulerRect.Right)
            break;
        FRaster.push_back(x);
        // Four steps make a centimetre: k = 2, 6, 10 give the longer half-centimetre line, k = 4,
        // 8, 12 the number k / 4, and the odd k the short lines.
        switch ((k - 1) % 4) {
        case 1: Canvas.drawLine(x, top + 5, x, bottom - 5 - 1); break;
        case 3:
            Canvas.drawText(QRect(x - 10, top, 20, bottom - top), Qt::AlignCenter | Qt::TextSingleLine,
                            QString::number(k / 4));
            break;
        default: Canvas.drawLine(x, top + 7, x, bottom - 7 - 1); break;
        }
    }
}

// The outline must run clockwise on screen. The shading is taken from the direction of the edges:
// one going up lies on the left side and one going right along the top is the upper edge, and both
// are light. A counter-clockwise outline would have light and shadow swapped on its sides.
void TRichParaFormat::DrawMarker(QPainter& Canvas, const QPolygon& Outline, bool Greyed)
{
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(QColorOf(clBtnFace));
    Canvas.drawPolygon(Outline);
    Canvas.setBrush(Qt::NoBrush);
    // Upper and left edges light, the rest dark; all grey when the paragraphs differ.
    for (qsizetype k = 0; k < Outline.size(); ++k) {
        // The modulo closes the figure by joining the last point to the first.
        const QPoint a = Outline[k], b = Outline[(k + 1) % Outline.size()];
        const bool light = b.y() < a.y() || (b.y() == a.y() && b.x() > a.x() && a.y() <= Outline.boundingRect().top());
        Canvas.setPen(QColorOf(Greyed ? clGrayText : light ? clBtnHighlight : clBtnShadow));
        Canvas.drawLine(a, b);
    }
}

// The rectangle is both where the mark is drawn and where the mouse can grab it. It extends 3
// pixels to the left of Pos, so Pos 100 gives 97 to 104. Moving a tab therefore means making it
// anew, not just changing Pos.
TRulerTab TRichParaFormat::MakeTab(int32_t Pos, TTabJustify Justify, TTabFiller Filler) const
{
    TRulerTab tab;
    tab.Pos = Pos;
    tab.Justify = Justify;
    tab.Filler = Filler;
    tab.Rect = TRect(Pos - 3, FTabRect.Top, Pos + 4, FTabRect.Top + 6);
    return tab;
}

void TRichParaFormat::DrawTab(QPainter& Canvas, const TRulerTab& Tab)
{
    // A tab dragged off the strip has Pos -1 and stays in the list undrawn until the button is
    // released.
    if (Tab.Pos >= 0)
        DrawTabMark(Canvas, Tab.Rect.Left, Tab.Rect.Top, Tab.Justify);
}

// Refills FTabInfos from FParaFormat and draws the result. FTabRect, FPosFirst and FPosRight must
// be set before, since the positions and the range of default stops depend on them.
void TRichParaFormat::RebuildTabs(QPainter& Canvas)
{
    FTabInfos.clear();
    // The count is clamped so that a bad one cannot read past the end of rgxTabs.
    for (int k = 0; k < std::clamp<int>(FParaFormat.cTabCount, 0, MAX_TAB_STOPS); ++k) {
        // A stop is packed into 32 bits: the position in twips in the low 24, the alignment in
        // bits 24 to 27 and the filler in bits 28 to 31. For example 0x120005A0 is position 1440,
        // alignment 2, filler 1. Filler values above tfDoubleLine are lowered to it.
        const uint32_t v = uint32_t(FParaFormat.rgxTabs[k]);
        const auto justify = TTabJustify((v >> 24) & 0xF);
        if (justify >= tjLine)
            continue; // bar tabs are not shown
        const auto filler = TTabFiller(std::min<uint32_t>((v >> 28) & 0xF, tfDoubleLine));
        FTabInfos.push_back(MakeTab(FTabRect.Left + TwipsToPix(int32_t(v & 0xFFFFFF)), justify, filler));
        DrawTab(Canvas, FTabInfos.back());
    }
    // Default tab stops every 720 twips after the last one set.
    int32_t pos = 720;
    // Rounds down to a multiple of 720 and goes one further, so the first default stop lies
    // strictly behind the last set one: 1005 leads to 1440, and 1440 leads to 2160.
    if (!FTabInfos.empty())
        pos = (PixToTwips(FTabInfos.back().Pos - FTabRect.Left) / 720 + 1) * 720;
    FDefaultTabs.clear();
    Canvas.setPen(QColorOf(clBtnShadow));
    // The strip normally ends the loop at the right indent; the limit of INT16_MAX twips ends it
    // in any case.
    for (; pos <= INT16_MAX; pos += 720) {
        const int32_t x = FTabRect.Left + TwipsToPix(pos);
        if (x >= FPosRight)
            break;
        if (x > FPosFirst) {
            FDefaultTabs.push_back(pos);
            Canvas.drawLine(x, FTabRect.Top, x, FTabRect.Top + 2);
        }
    }
}

// Draws everything and, as a side effect, renews the state the mouse handlers test against: the
// ruler and tab rectangles, the ticks and the marker regions. Outside a drag the positions and
// tabs come fresh from the control; during a drag they are taken as the mouse left them.
void TRichParaFormat::PaintBuffer()
{
    const TRect inner = InnerRect();
    // Emptied first so that the early return for an unusable ruler leaves no marker regions
    // behind.
    FRgnFirst.clear();
    FRgnNext.clear();
    FRgnRight.clear();
    FRgnLeft = TRect();
    FBuffer.fill(QColorOf(Color()));
    QPainter canvas(&FBuffer);
    const int32_t textWidth = FRichEdit ? FRichEdit->viewport()->width() : inner.Width() - 2 * FIndent;
    FRulerRect.Left = inner.Left + FIndent;
    FRulerRect.Top = (inner.Top + inner.Bottom - 16) / 2;
    FRulerRect.Right = FRulerRect.Left + textWidth;
    FRulerRect.Bottom = FRulerRect.Top + 16;
    if (!Usable()) {
        DrawScale(canvas, clGrayText);
        return;
    }
    FTabRect = TRect(FRulerRect.Left, FRulerRect.Bottom + 1, FRulerRect.Right, inner.Bottom);
    DrawScale(canvas, clWhite);
    // Reading the format here would throw away the unsaved drag, as the control still holds the
    // old values. The grey flags are cleared because the drag shows one definite position.
    if (FDownObj != doNone) {
        for (const TRulerTab& tab : FTabInfos)
            DrawTab(canvas, tab);
        FGreyFirst = FGreyLeft = FGreyRight = false;
    } else {
        FParaFormat = FRichEdit->GetParaFormat();
        FPosFirst = FRulerRect.Left + TwipsToPix(FParaFormat.dxStartIndent);
        FPosRight = FRulerRect.Right - TwipsToPix(FParaFormat.dxRightIndent);
        FPosLeft = FPosFirst + TwipsToPix(FParaFormat.dxOffset);
        FGreyFirst = !(FParaFormat.dwMask & PFM_STARTINDENT);
        FGreyLeft = !(FParaFormat.dwMask & PFM_OFFSET);
        FGreyRight = !(FParaFormat.dwMask & PFM_RIGHTINDENT);
        // Has to follow the positions above, which limit the default stops.
        RebuildTabs(canvas);
    }
    const int32_t t = FRulerRect.Top, b = FRulerRect.Bottom, mid = (t + b) / 2;
    const auto fromBottom = [&](int32_t a) {
        return QPolygon({QPoint(a, mid - 1), QPoint(a + 4, b - 4), QPoint(a + 4, b), QPoint(a - 4, b),
                         QPoint(a - 4, b - 4)});
    };
    // The first-line marker points down from the upper edge, the other two point up from the lower
    // edge, so the first-line and following-lines markers can share an x and still be grabbed
    // separately. The points run clockwise, as DrawMarker requires.
    const int32_t a = FPosFirst;
    FRgnFirst = QPolygon({QPoint(a, mid - 3), QPoint(a - 4, t), QPoint(a - 4, t - 4), QPoint(a + 4, t - 4),
                          QPoint(a + 4, t)});
    FRgnNext = fromBottom(FPosLeft);
    // The small box under the following-lines marker moves both left indents together. It lies
    // inside the tab strip.
    FRgnLeft = TRect(FPosLeft - 4, b + 1, FPosLeft + 4, b + 5);
    FRgnRight = fromBottom(FPosRight);
    DrawMarker(canvas, FRgnFirst, FGreyFirst);
    DrawMarker(canvas, FRgnNext, FGreyLeft);
    // One pixel is taken off the right and bottom so the outline stays within the box.
    DrawMarker(canvas, QPolygon(FRgnLeft.ToQRect().adjusted(0, 0, -1, -1), true), FGreyLeft);
    DrawMarker(canvas, FRgnRight, FGreyRight);
}

void TRichParaFormat::paintEvent(QPaintEvent*)
{
    PaintBuffer();
    QPainter canvas(this);
    // FOffset selects the part of the image that shows in the panel; the mouse handlers add it
    // back.
    canvas.drawImage(QPoint(0, 0), FBuffer, QRect(FOffset, 0, width(), height()));
}

// ---------------------------------------------------------------- the tab menu

QMenu* TRichParaFormat::TabsPopup()
{
    if (FTabsPopup)
        return FTabsPopup;
    FTabsPopup = new QMenu(this);
    FTabsPopup->setObjectName(QStringLiteral("RichParaFormatTabPopup"));
    auto* justify = new QActionGroup(FTabsPopup);
    auto* filler = new QActionGroup(FTabsPopup);
    const QStringList justifyTexts = {QStringLiteral("Tabstopp &links"), QStringLiteral("Tabstopp &zentriert"),
                                      QStringLiteral("Tabstopp &rechts"), QStringLiteral("Tabstopp &dezimal")};
    for (int k = 0; k < justifyTexts.size(); ++k) {
        QAction* action = FTabsPopup->addAction(justifyTexts[k], this, [this, k] { MenuChoice(k, -1); });
        action->setCheckable(true);
        justify->addAction(action);
        FMIJustify.push_back(action);
    }
    FTabsPopup->addSeparator();
    const QStringList fillerTexts = {QStringLiteral("Füllzeichen: &Keine"), QStringLiteral("Füllzeichen: &Punkte"),
                                     QStringLiteral("Füllzeichen: &Striche"), QStringLiteral("Füllzeichen: L&inie"),
                                     QStringLiteral("Füllzeichen: Di&cke Linie"),
                                     QStringLiteral("Füllzeichen: D&oppelte Linie")};
    for (int k = 0; k < fillerTexts.size(); ++k) {
        QAction* action = FTabsPopup->addAction(fillerTexts[k], this, [this, k] { MenuChoice(-1, k); });
        action->setCheckable(true);
        filler->addAction(action);
        FMIFiller.push_back(action);
    }
    return FTabsPopup;
}

void TRichParaFormat::PopupTabMenu(const QPoint& At, TTabJustify Justify, TTabFiller Filler)
{
    QMenu* menu = TabsPopup();
    for (size_t k = 0; k < FMIJustify.size(); ++k)
        FMIJustify[k]->setChecked(int(k) == Justify);
    if (Justify >= tjLine)
        for (QAction* action : FMIJustify)
            action->setChecked(false);
    for (size_t k = 0; k < FMIFiller.size(); ++k)
        FMIFiller[k]->setChecked(int(k) == Filler);
    // exec returns after the menu has closed, so MenuChoice has already run when the caller
    // continues. The point is in panel coordinates, which is why callers subtract FOffset.
    menu->exec(mapToGlobal(At));
}

// FTabIndex decides what a choice is for. Below 0 it sets the kind for tabs still to be made;
// otherwise it changes the packed value at that index and writes the tab stops back at once.
void TRichParaFormat::MenuChoice(int32_t Justify, int32_t Filler)
{
    if (FTabIndex < 0) {
        if (Justify >= 0)
            FNewJustify = TTabJustify(Justify);
        if (Filler >= 0)
            FNewFiller = TTabFiller(Filler);
        return;
    }
    if (!FRichEdit)
        return;
    FParaFormat = FRichEdit->GetParaFormat();
    // The format was just read anew and may hold fewer stops than when the menu was opened.
    if (FTabIndex >= FParaFormat.cTabCount)
        return;
    uint32_t& v = reinterpret_cast<uint32_t&>(FParaFormat.rgxTabs[FTabIndex]);
    // Only the four bits concerned are cleared and replaced: filler 1 turns 0x020005A0 into
    // 0x120005A0, with position and alignment untouched.
    if (Justify >= 0)
        v = (v & ~0x0F000000u) | uint32_t(Justify) << 24;
    if (Filler >= 0)
        v = (v & ~0xF0000000u) | uint32_t(Filler) << 28;
    FParaFormat.dwMask = PFM_TABSTOPS;
    FRichEdit->SetParaFormat(FParaFormat);
    update();
}

// Copies FTabInfos in list order, so callers sort it by position first. At most MAX_TAB_STOPS
// entries are taken, the size of the array, and the mask limits the next SetParaFormat to the tab
// stops.
void TRichParaFormat::WriteTabs()
{
    FParaFormat.cTabCount = int16_t(std::min<size_t>(FTabInfos.size(), MAX_TAB_STOPS));
    for (int k = 0; k < FParaFormat.cTabCount; ++k) {
        const TRulerTab& tab = FTabInfos[size_t(k)];
        FParaFormat.rgxTabs[k] = TabValue(PixToTwips(tab.Pos - FTabRect.Left), tab.Justify, tab.Filler);
    }
    FParaFormat.dwMask = PFM_TABSTOPS;
}

// ---------------------------------------------------------------- the guide line over the rich edit

namespace {
// A dotted vertical line over the whole height of the rich edit's text area.
class TGuideLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter canvas(this);
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.drawLine(0, 0, 0, height());
    }
};
} // namespace

// Made on the first drag as a child of the viewport. It ignores the mouse so that it does not take
// events from the text below it.
void TRichParaFormat::ShowGuideLine()
{
    if (!FRichEdit)
        return;
    if (!FGuideLine) {
        FGuideLine = new TGuideLine(FRichEdit->viewport());
        FGuideLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    MoveGuideLine();
    FGuideLine->show();
}

void TRichParaFormat::MoveGuideLine()
{
    // The ruler's left edge matches x = 0 of the viewport, so the margin has to come off.
    if (FGuideLine && FRichEdit)
        FGuideLine->setGeometry(FLinePos - FRulerRect.Left, 0, 1, FRichEdit->viewport()->height());
}

void TRichParaFormat::HideGuideLine()
{
    if (FGuideLine)
        FGuideLine->hide();
}

// ---------------------------------------------------------------- the mouse

void TRichParaFormat::mousePressEvent(QMouseEvent* Event)
{
    if (!Usable())
        return TCustomKalPanel::mousePressEvent(Event);
    // Brings positions and regions up to date before the hit test, since the selection may have
    // changed since the last paint.
    PaintBuffer();
    const QPoint p(Event->position().toPoint().x() + FOffset, Event->position().toPoint().y());
    const Qt::MouseButton button = Event->button();
    // Must be tested before the tab strip: the box lies within FTabRect, and a press on it would
    // otherwise set a tab.
    if (FRgnLeft.Contains(TPoint(p.x(), p.y()))) {
        FDownObj = doLeft;
        FLinePos = FPosLeft;
    } else if (FRgnFirst.containsPoint(p, Qt::OddEvenFill)) {
        FDownObj = doFirst;
        FLinePos = FPosFirst;
    } else if (FRgnNext.containsPoint(p, Qt::OddEvenFill)) {
        FDownObj = doNext;
        FLinePos = FPosLeft;
    } else if (FRgnRight.containsPoint(p, Qt::OddEvenFill)) {
        FDownObj = doRight;
        FLinePos = FPosRight;
    } else if (FTabRect.Contains(TPoint(p.x(), p.y()))) {
        FTabIndex = -1;
        for (size_t k = 0; k < FTabInfos.size() && FTabIndex < 0; ++k)
            if (FTabInfos[k].Rect.Contains(TPoint(p.x(), p.y())))
                FTabIndex = int32_t(k);
        // On free strip the index is still -1 while the menu is open, so its choices go to
        // FNewJustify and FNewFiller, which the new tab then takes. The tab is added after the
        // menu because a repaint in the meantime can rebuild FTabInfos.
        if (FTabIndex < 0) {
            FLinePos = Snap(p.x());
            if (button == Qt::RightButton)
                PopupTabMenu(QPoint(FLinePos - FOffset + 5, FTabRect.Bottom + 2), FNewJustify, FNewFiller);
            FTabInfos.push_back(MakeTab(FLinePos, FNewJustify, FNewFiller));
            FTabIndex = int32_t(FTabInfos.size()) - 1;
            // A right click finishes the tab here and starts no drag; the new entry was appended
            // at the end and has to be sorted in.
            if (button == Qt::RightButton) {
                std::stable_sort(FTabInfos.begin(), FTabInfos.end(),
                                 [](const TRulerTab& a, const TRulerTab& b) { return a.Pos < b.Pos; });
                WriteTabs();
                FRichEdit->SetParaFormat(FParaFormat);
                FTabIndex = -1;
                update();
                return;
            }
            // From here on repaints keep FTabInfos, including the new tab that the control does
            // not know yet. The release writes it, so a plain click is enough to set a tab.
            FDownObj = doTabs;
            update();
        } else if (button == Qt::RightButton) {
            const TRulerTab& tab = FTabInfos[size_t(FTabIndex)];
            // The kinds are passed by value, and the reference is not used after the menu, during
            // which FTabInfos can be rebuilt.
            PopupTabMenu(QPoint(tab.Pos - FOffset + 5, FTabRect.Bottom + 2), tab.Justify, tab.Filler);
            FTabIndex = -1;
            return;
        } else {
            TRulerTab& tab = FTabInfos[size_t(FTabIndex)];
            FLinePos = tab.Pos;
            if (button == Qt::MiddleButton) {
                // Steps through the alignments and returns to the first before reaching tjLine.
                // The change is written on release.
                tab.Justify = TTabJustify((tab.Justify + 1) % tjLine);
                update();
            }
            FDownObj = doTabs;
        }
    }
    if (FDownObj != doNone)
        ShowGuideLine();
    TCustomKalPanel::mousePressEvent(Event);
}

void TRichParaFormat::mouseMoveEvent(QMouseEvent* Event)
{
    if (FDownObj != doNone && FRichEdit) {
        const QPoint at(Event->position().toPoint().x() + FOffset, Event->position().toPoint().y());
        int32_t p = Snap(at.x());
        const int32_t halfInch = Ppi() / 2;
        // At 96 per inch and with the right marker at 500, a left marker must stay below 452. A
        // position that breaks this is replaced by the last valid one, so the marker stops there.
        if (FDownObj == doFirst || FDownObj == doNext || FDownObj == doLeft) {
            if (p + halfInch >= FPosRight)
                p = FLinePos; // the left indents stay half an inch left of the right one
        } else if (FDownObj == doRight) {
            // Ticks end before the right edge, so without this case a right indent of 0 could not
            // be reached by dragging.
            if (at.x() > FRulerRect.Right)
                p = FRulerRect.Right;
            else if (p - halfInch <= std::max(FPosFirst, FPosLeft))
                p = FLinePos;
        }
        // A tab is handled even at an unchanged x, because moving up or down can take it off the
        // strip or bring it back.
        if (p != FLinePos || FDownObj == doTabs) {
            const int32_t moved = p - FLinePos;
            FLinePos = p;
            switch (FDownObj) {
            case doFirst: FPosFirst = p; break;
            case doNext: FPosLeft = p; break;
            case doLeft:
                // The first line moves by the same distance, which keeps the offset between the
                // two: from 54 and 30, a drag of the box to 40 gives 64 and 40.
                FPosFirst += moved;
                FPosLeft = p;
                break;
            case doRight: FPosRight = p; break;
            case doTabs:
                if (FTabIndex >= 0 && size_t(FTabIndex) < FTabInfos.size()) {
                    TRulerTab& tab = FTabInfos[size_t(FTabIndex)];
                    if (FTabRect.Contains(TPoint(at.x(), at.y())))
                        tab = MakeTab(p, tab.Justify, tab.Filler);
                    else
                        tab.Pos = -1;
                }
                break;
            case doNone: break;
            }
            update();
            MoveGuideLine();
        }
    }
    TCustomKalPanel::mouseMoveEvent(Event);
}

// Turns the final pixel positions into twips and writes them. The mask names just the fields that
// were dragged, so the paragraphs keep their other settings.
void TRichParaFormat::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FDownObj != doNone && FRichEdit) {
        const QPoint at(Event->position().toPoint().x() + FOffset, Event->position().toPoint().y());
        HideGuideLine();
        const int32_t left = FRulerRect.Left;
        switch (FDownObj) {
        case doFirst:
            FParaFormat.dwMask = PFM_STARTINDENT | PFM_OFFSET;
            FParaFormat.dxStartIndent = PixToTwips(FLinePos - left);
            // The offset is relative to the first line, so moving that line needs a new offset to
            // keep the following lines in place: with these at 360 twips, a start moved from 0 to
            // 720 changes the offset from 360 to -360.
            FParaFormat.dxOffset = PixToTwips(FPosLeft - left) - FParaFormat.dxStartIndent;
            break;
        case doNext:
            FParaFormat.dwMask = PFM_OFFSET;
            FParaFormat.dxOffset = PixToTwips(FLinePos - FPosFirst);
            break;
        case doLeft:
            FParaFormat.dwMask = PFM_STARTINDENT | PFM_OFFSET;
            FParaFormat.dxStartIndent = PixToTwips(FPosFirst - left);
            FParaFormat.dxOffset = PixToTwips(FLinePos - left) - FParaFormat.dxStartIndent;
            break;
        case doRight:
            FParaFormat.dwMask = PFM_RIGHTINDENT;
            // The viewport width plus the left edge is the right end of the ruler, from which this
            // indent counts.
            FParaFormat.dxRightIndent = PixToTwips(FRichEdit->viewport()->width() + left - FLinePos);
            break;
        case doTabs: {
            const auto dragged = FTabInfos.begin() + FTabIndex;
            // A tab is kept if it ends on the strip and no other tab has the same position;
            // otherwise it is removed. Dragging a tab off the strip is thus the way to delete it.
            const bool onStrip = FTabRect.Contains(TPoint(at.x(), at.y())) && dragged->Pos >= 0;
            const bool taken = std::any_of(FTabInfos.begin(), FTabInfos.end(), [&](const TRulerTab& t) {
                return &t != &*dragged && t.Pos == dragged->Pos;
            });
            if (onStrip && !taken)
                std::stable_sort(FTabInfos.begin(), FTabInfos.end(),
                                 [](const TRulerTab& a, const TRulerTab& b) { return a.Pos < b.Pos; });
            else
                FTabInfos.erase(dragged);
            WriteTabs();
            break;
        }
        case doNone: break;
        }
        FRichEdit->SetParaFormat(FParaFormat);
        // Cleared after the write, so that the repaint requested below reads the new format from
        // the control.
        FDownObj = doNone;
        FTabIndex = -1;
        update();
    }
    TCustomKalPanel::mouseReleaseEvent(Event);
}
