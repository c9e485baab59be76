/*
 * Edits the colour list of a gradient pattern in a grid with one column per colour, with a colour
 * box and a preview strip. The dialog works on its own copy, FColors, which Begin fills and Finish
 * writes back only for modal result 6. The grid holds just a pointer to that vector, so it must be
 * told through ColorsChanged whenever the number of colours changes. It reports selections and
 * dragged columns by callback; the dialog then alters the list, sets the column and refreshes
 * colour box and preview.
 */
#include "ui/properties/dialogs/FarbenMusterDlg.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldRahmen.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/ColorStripes.h"
#include "platform/gdiplus/Brush.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/ControlPaint.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/properties/dialogs/BorderDlgParts.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Opaque black, the start value of an added or inserted colour; the top byte is the opacity.
constexpr ARGB NewMusterColor = 0xFF000000;
constexpr int32_t MaxPreviewStripeWidth = 40;

// fromRgba keeps the opacity, which the QColor constructor taking a QRgb would drop.
QColor MusterQColor(ARGB C) { return QColor::fromRgba(C); }

} // namespace

// When oscillating, the inner colours are appended in reverse: A B C D becomes A B C D C B.
// Repeated end to end this runs back and forth without doubling A or D. One or two colours stay as
// they are; the size test also keeps the unsigned size() - 2 from wrapping around.
std::vector<ARGB> MusterPreviewSequence(const std::vector<ARGB>& Colors, bool Oszillierend)
{
    std::vector<ARGB> l = Colors;
    if (Oszillierend && Colors.size() > 2)
        for (size_t i = Colors.size() - 2; i >= 1; --i)
            l.push_back(Colors[i]);
    return l;
}

// Each stripe is a pair of start and end colour, and the last colour blends back into the first.
// An empty result with StripeWidth 0 means there is nothing to draw.
std::vector<std::pair<ARGB, ARGB>> MusterPreviewStripes(const std::vector<ARGB>& Sequence, int32_t Width,
                                                        int32_t& StripeWidth)
{
    StripeWidth = 0;
    std::vector<std::pair<ARGB, ARGB>> stripes;
    if (Sequence.empty() || Width <= 0)
        return stripes;
    // One colour has nothing to blend to: the box shows it plainly.
    if (Sequence.size() == 1) {
        StripeWidth = Width;
        stripes.emplace_back(Sequence[0], Sequence[0]);
        return stripes;
    }
    // The sequence is shown twice. Three colours in a width of 300 give 6 stripes; 300 / 6 = 50 is
    // capped to 40, and the pairs are AB, BC, CA, AB, BC, CA. In a width of 5 the division gives 0
    // and no stripe is returned.
    const int64_t s = 2 * int64_t(Sequence.size());
    StripeWidth = int32_t(std::min<int64_t>(MaxPreviewStripeWidth, Width / s));
    if (StripeWidth <= 0)
        return stripes;
    stripes.reserve(size_t(s));
    for (int64_t i = 0; i < s; ++i)
        stripes.emplace_back(Sequence[size_t(i) % Sequence.size()], Sequence[size_t(i + 1) % Sequence.size()]);
    return stripes;
}

// ---------------------------------------------------------------- colour columns

TMusterColorGrid::TMusterColorGrid(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Farben des Verlaufs"));
    DimWhenSwitchedOff(this);
}

// The vector is referenced, not copied: it must stay alive as long as the grid shows it.
void TMusterColorGrid::SetColors(const std::vector<ARGB>* Colors)
{
    FColors = Colors;
    FCol = 0;
    ColorsChanged();
}

// To be called after colours were added or removed. A selection behind the new end moves to the
// last column: with column 2 selected, shrinking from three colours to two selects column 1. An
// empty list leaves 0.
void TMusterColorGrid::ColorsChanged()
{
    const int32_t n = FColors ? int32_t(FColors->size()) : 0;
    if (FCol >= n)
        FCol = std::max(0, n - 1);
    // The scroll area does not resize its widget, so the grid's own width has to follow the list
    // for the scroll range to fit.
    resize(sizeHint());
    update();
}

// Does not call OnSelectCell, so the owner may call it from that very handler without a loop. The
// inner max keeps the clamp's bounds valid for an empty list.
void TMusterColorGrid::SetCol(int32_t Value)
{
    const int32_t n = FColors ? int32_t(FColors->size()) : 0;
    FCol = std::clamp(Value, 0, std::max(0, n - 1));
    update();
    // The scroll area around the grid brings the column into view.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            // Aims at the middle of the column with a margin of one column width, so half of each
            // neighbour shows too: column 3 asks for the span from 2.5 to 4.5 widths.
            area->ensureVisible(FCol * ScaleToDpi(ColWidth) + ScaleToDpi(ColWidth) / 2, height() / 2,
                                ScaleToDpi(ColWidth), 0);
            break;
        }
}

int32_t TMusterColorGrid::RowHeight() const { return ScaleToDpi(20); }

QSize TMusterColorGrid::sizeHint() const
{
    const int32_t n = FColors ? int32_t(FColors->size()) : 0;
    // An empty list still takes the width of one column.
    return {std::max(1, n) * ScaleToDpi(ColWidth), 2 * RowHeight() + ScaleToDpi(10)};
}

int32_t TMusterColorGrid::ColAt(int32_t X) const
{
    const int32_t n = FColors ? int32_t(FColors->size()) : 0;
    const int32_t c = X / ScaleToDpi(ColWidth);
    // X is tested by itself because the division rounds towards zero: with columns 40 wide, -5 /
    // 40 is 0 and would pass as the first column.
    return X >= 0 && c < n ? c : -1;
}

void TMusterColorGrid::paintEvent(QPaintEvent* Event)
{
    QPainter p(this);
    p.fillRect(Event->rect(), palette().window());
    if (!FColors)
        return;
    const int32_t cw = ScaleToDpi(ColWidth);
    const int32_t rh = RowHeight();
    const int32_t n = int32_t(FColors->size());
    // Only the columns in the repainted area: a long list from a file costs nothing extra.
    const int32_t first = std::max(0, Event->rect().left() / cw);
    // With columns 40 wide, a repainted span from 85 to 130 draws columns 2 and 3. The upper bound
    // n - 1 is -1 for an empty list, so the loop does not run.
    const int32_t last = std::min(n - 1, Event->rect().right() / cw);
    for (int32_t c = first; c <= last; ++c) {
        const QRect head(c * cw, 0, cw, rh);
        QLinearGradient grad(head.topLeft(), head.bottomLeft());
        grad.setColorAt(0, palette().light().color());
        grad.setColorAt(1, palette().button().color());
        p.fillRect(head, grad);
        // QRect's right() and bottom() are the last pixels inside, whereas the TRect takes the
        // edges just behind them, hence the + 1.
        TRect kante(head.left(), head.top(), head.right() + 1, head.bottom() + 1);
        DrawEdge(p, kante, BDR_RAISEDINNER, BF_RECT);
        p.setPen(palette().buttonText().color());
        p.drawText(head, Qt::AlignCenter, QStringLiteral("%1.").arg(c + 1));

        QRect cell(c * cw, rh, cw, height() - rh);
        p.fillRect(cell, c == FCol ? palette().highlight() : palette().base());
        // Two insets of 2 pixels nest the cell: the outer ring shows the selection, the next is
        // white, and the rest holds the colour. The selection thus stays visible whatever the
        // colour is.
        cell.adjust(2, 2, -2, -2);
        p.fillRect(cell, Qt::white);
        cell.adjust(2, 2, -2, -2);
        const ARGB farbe = (*FColors)[size_t(c)];
        // Only a colour that is not fully opaque needs the checkerboard, which shines through it.
        // The block ends g before p paints the colour on top.
        if ((farbe >> 24) != 0xFF) {
            TMyGraphics g(&p, false, true);
            g.FillRectangle(SharedCheckerBrush(), TGPRectF{float(cell.x()), float(cell.y()), float(cell.width()),
                                                           float(cell.height())});
        }
        p.fillRect(cell, MusterQColor(farbe));
    }
}

void TMusterColorGrid::mousePressEvent(QMouseEvent* Event)
{
    const int32_t c = ColAt(int32_t(Event->position().x()));
    if (c < 0)
        return;
    // A press on the header starts dragging the column.
    FDragFrom = Event->position().y() < RowHeight() ? c : -1;
    // A press on the column already selected reports nothing, but on the header it can still start
    // a drag.
    if (c != FCol) {
        SetCol(c);
        if (OnSelectCell)
            OnSelectCell(c);
    }
}

void TMusterColorGrid::mouseReleaseEvent(QMouseEvent* Event)
{
    // The drag start is cleared before anything else, so no later release can reuse it.
    const int32_t from = FDragFrom;
    FDragFrom = -1;
    if (from < 0 || !FColors)
        return;
    const int32_t n = int32_t(FColors->size());
    // A release outside the grid counts for the nearest end column. The grid does not reorder
    // anything itself; the owner does that in OnColumnMoved.
    const int32_t to = std::clamp(int32_t(Event->position().x()) / ScaleToDpi(ColWidth), 0, n - 1);
    if (to != from && OnColumnMoved)
        OnColumnMoved(from, to);
}

void TMusterColorGrid::keyPressEvent(QKeyEvent* Event)
{
    const int32_t n = FColors ? int32_t(FColors->size()) : 0;
    int32_t c = FCol;
    switch (Event->key()) {
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Home: c = 0; break;
    case Qt::Key_End: c = n - 1; break;
    // Keys not used here go on to the base class, so the dialog still receives Escape and Enter.
    default: QWidget::keyPressEvent(Event); return;
    }
    c = std::clamp(c, 0, std::max(0, n - 1));
    // Left in the first column and Right in the last are clamped back to the same column and
    // report nothing.
    if (c != FCol && n > 0) {
        SetCol(c);
        if (OnSelectCell)
            OnSelectCell(c);
    }
}

// ---------------------------------------------------------------- dialog

TDlgFarbenMuster::TDlgFarbenMuster(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgFarbenMuster"));
    setWindowTitle(QStringLiteral("Verlaufs-Farbmuster bearbeiten ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);

    auto* area = new QScrollArea(this);
    area->setAccessibleName(QStringLiteral("Farben"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid sizes itself in ColorsChanged; a resizable widget would be fitted to the view
    // instead.
    area->setWidgetResizable(false);
    DGFarben = new TMusterColorGrid(area);
    area->setWidget(DGFarben);
    // Shows eight columns at a time. The height includes the horizontal bar, which is permanently
    // on, so the area keeps its size as the list grows.
    area->setFixedSize(ScaleToDpi(8 * TMusterColorGrid::ColWidth + 6),
                       DGFarben->sizeHint().height() + area->horizontalScrollBar()->sizeHint().height() + 4);
    box->addWidget(area);

    auto* knoepfe = new QHBoxLayout;
    const auto knopf = [this, knoepfe](const QString& Caption, const char* Bild) {
        auto* b = new TImgButton(this);
        const int32_t index = ThemeImageIndex(QString::fromLatin1(Bild), 16);
        // Without a picture in the theme the button keeps just its caption.
        if (index >= 0)
            b->SetImages(false, ThemeImages(16), nullptr, index, index);
        b->SetCaption(Caption);
        knoepfe->addWidget(b);
        return b;
    };
    BtnHinzufuegen = knopf(QStringLiteral("Farbe hinzufügen"), "list-add");
    BtnEinfuegen = knopf(QStringLiteral("Farbe einfügen"), "insert-object");
    BtnEntfernen = knopf(QStringLiteral("Farbe entfernen"), "list-remove");
    knoepfe->addStretch(1);
    box->addLayout(knoepfe);

    auto* werte = new QGridLayout;
    auto* lbFarbe = new QLabel(QStringLiteral("Aktuell ausgewählte Farbe:"), this);
    CBFarbe = new TKalColorBox(this);
    CBFarbe->setMinimumWidth(ScaleToDpi(120));
    CBFarbe->setMinimumHeight(CBFarbe->height()); // the box keeps its own height
    lbFarbe->setBuddy(CBFarbe);
    werte->addWidget(lbFarbe, 0, 0);
    werte->addWidget(CBFarbe, 0, 1);
    CBOszilierend = new TMyCheckBox(this);
    CBOszilierend->setText(QStringLiteral("Oszillierend"));
    werte->addWidget(CBOszilierend, 0, 2);
    auto* lbAbstand = new QLabel(QStringLiteral("Abstand der einzelnen Farben:"), this);
    FIAbstand = new TFloatInput(this);
    FIAbstand->SetMin(1);
    FIAbstand->SetMax(50);
    FIAbstand->SetIncrement(1);
    FIAbstand->SetPrecision(1);
    lbAbstand->setBuddy(FIAbstand);
    werte->addWidget(lbAbstand, 1, 0);
    auto* abstand = new QHBoxLayout;
    abstand->addWidget(FIAbstand);
    abstand->addWidget(new QLabel(QStringLiteral("mm"), this));
    abstand->addStretch(1);
    werte->addLayout(abstand, 1, 1, 1, 2);
    werte->setColumnStretch(3, 1);
    box->addLayout(werte);

    PBVorschau = new TPaintBox(this);
    PBVorschau->setAccessibleName(QStringLiteral("Vorschau des Verlaufs"));
    PBVorschau->setFixedHeight(ScaleToDpi(50));
    PBVorschau->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintPreview(Canvas, Rect); };
    box->addWidget(PBVorschau);

    AddTakeOverButtons(this, box, 175, BtnUebernehmen, BtnVerwerfen, BtnHilfe);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    FIAbstand->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    DGFarben->OnSelectCell = [this](int32_t Col) { SelectCell(Col); };
    DGFarben->OnColumnMoved = [this](int32_t From, int32_t To) { ColumnMoved(From, To); };
    CBFarbe->OnBtnClick = ColorWithOpacityClick();
    CBFarbe->OnChanged = [this](TObject*) { ColorChanged(); };
    CBOszilierend->OnClick = [this](TObject*) { PBVorschau->update(); };
    BtnHinzufuegen->OnClick = [this](TObject*) { BtnHinzufuegenClick(); };
    BtnEinfuegen->OnClick = [this](TObject*) { BtnEinfuegenClick(); };
    BtnEntfernen->OnClick = [this](TObject*) { BtnEntfernenClick(); };

    // Fills the controls from a default pattern so that they hold valid values from the start. The
    // local object may go out of scope afterwards, since Begin copies what it needs.
    const TRMusterInfo vorgabe;
    Begin(&vorgabe);
}

TDlgFarbenMuster::~TDlgFarbenMuster() = default;

bool TDlgFarbenMuster::Execute(TRMusterInfo* MusterInfos)
{
    return RunTakeOverDialog<TDlgFarbenMuster>(MusterInfos);
}

void TDlgFarbenMuster::Begin(const TRMusterInfo* MusterInfos)
{
    // Working on a copy leaves the caller's pattern untouched until Finish.
    FColors = MusterInfos->Colors();
    // A sequence needs two colours to blend: a shorter one from a file starts as its one colour twice
    // (the strip's single colour when the list is empty).
    if (FColors.empty())
        FColors.push_back(MusterInfos->Farbe());
    if (FColors.size() == 1)
        FColors.push_back(FColors.front());
    // The pattern stores tenths of a millimetre: a ColorWidth of 55 shows as 5.5.
    FIAbstand->ApplyValue(MusterInfos->ColorWidth() / 10.0);
    CBOszilierend->setChecked(MusterInfos->Oszilated());
    DGFarben->SetColors(&FColors);
    DGFarben->SetCol(0);
    // Reads the grid's current column, so it has to follow SetCol.
    ShowCurrentColor();
    UpdateButtons();
    PBVorschau->update();
}

bool TDlgFarbenMuster::Finish(int32_t ModalResult, TRMusterInfo* MusterInfos)
{
    if (ModalResult != 6 || !MusterInfos)
        return false;
    MusterInfos->SetColors(FColors);
    // Back to tenths of a millimetre. Rounding is needed because a value such as 5.3 has no exact
    // binary form and its product with 10 may miss 53 slightly.
    MusterInfos->SetColorWidth(float(std::lround(FIAbstand->Value() * 10)));
    MusterInfos->SetOszilated(CBOszilierend->Checked());
    MusterInfos->SetColored(true);
    return true;
}

void TDlgFarbenMuster::done(int Result)
{
    // A distance out of range keeps the dialog open on take-over. Other results skip the test, so
    // a wrong entry does not stop the user from discarding.
    if (Result == 6 && !InputsInRange({FIAbstand}))
        return;
    QDialog::done(Result);
}

// Keeps the list between 2 and MaxMusterColors colours; the click handlers test the same limits
// again. It has to run after each change of the list's length.
void TDlgFarbenMuster::UpdateButtons()
{
    const size_t n = FColors.size();
    BtnHinzufuegen->setEnabled(n < size_t(MaxMusterColors));
    BtnEinfuegen->setEnabled(n < size_t(MaxMusterColors));
    BtnEntfernen->setEnabled(n > 2);
}

void TDlgFarbenMuster::ShowCurrentColor()
{
    const int32_t c = DGFarben->Col();
    if (c >= 0 && size_t(c) < FColors.size())
        CBFarbe->SetGPColor(FColors[size_t(c)]);
}

// Called by the grid after it has moved its own selection, so SetCol merely confirms the column
// here.
void TDlgFarbenMuster::SelectCell(int32_t Col)
{
    DGFarben->SetCol(Col);
    ShowCurrentColor();
}

void TDlgFarbenMuster::ColorChanged()
{
    const int32_t c = DGFarben->Col();
    if (c < 0 || size_t(c) >= FColors.size())
        return;
    // Written into the vector the grid points to. The length stays the same, so a repaint is
    // enough and ColorsChanged is not needed.
    FColors[size_t(c)] = CBFarbe->GetGPColor();
    DGFarben->update();
    PBVorschau->update();
}

void TDlgFarbenMuster::BtnHinzufuegenClick()
{
    if (FColors.size() >= size_t(MaxMusterColors))
        return;
    FColors.push_back(NewMusterColor);
    // The grid must have grown before SetCol, otherwise the scroll area could not bring the new
    // last column into view.
    DGFarben->ColorsChanged();
    DGFarben->SetCol(int32_t(FColors.size()) - 1);
    CBFarbe->SetGPColor(NewMusterColor);
    UpdateButtons();
    PBVorschau->update();
    // Comes last, when the new column is already selected: a colour the box then reports through
    // OnChanged lands in that column.
    CBFarbe->BtnClick();
}

void TDlgFarbenMuster::BtnEinfuegenClick()
{
    if (FColors.size() >= size_t(MaxMusterColors))
        return;
    const int32_t c = std::clamp(DGFarben->Col(), 0, int32_t(FColors.size()));
    // The new colour goes before the selected one and takes over its index: with B selected, A B C
    // becomes A, black, B, C and column 1 stays selected.
    FColors.insert(FColors.begin() + c, NewMusterColor);
    DGFarben->ColorsChanged();
    DGFarben->SetCol(c);
    CBFarbe->SetGPColor(NewMusterColor);
    UpdateButtons();
    PBVorschau->update();
    CBFarbe->BtnClick();
}

void TDlgFarbenMuster::BtnEntfernenClick()
{
    const int32_t c = DGFarben->Col();
    if (FColors.size() <= 2 || c < 0 || size_t(c) >= FColors.size())
        return;
    FColors.erase(FColors.begin() + c);
    DGFarben->ColorsChanged();
    // The selection keeps its index and so passes to the following colour; after removing the last
    // one it steps back, from 2 to 1 when three colours become two.
    DGFarben->SetCol(std::min(c, int32_t(FColors.size()) - 1));
    ShowCurrentColor();
    UpdateButtons();
    PBVorschau->update();
}

void TDlgFarbenMuster::ColumnMoved(int32_t FromIndex, int32_t ToIndex)
{
    const int32_t n = int32_t(FColors.size());
    if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n || FromIndex == ToIndex)
        return;
    // Saved before erase shifts the elements. ToIndex applies to the list after the removal, so
    // the colour ends up exactly there in both directions: in A B C D, moving 0 to 2 gives B C A D
    // and moving 3 to 1 gives A D B C.
    const ARGB c = FColors[size_t(FromIndex)];
    FColors.erase(FColors.begin() + FromIndex);
    FColors.insert(FColors.begin() + ToIndex, c);
    DGFarben->SetCol(ToIndex);
    ShowCurrentColor();
    PBVorschau->update();
}

std::vector<std::pair<ARGB, ARGB>> TDlgFarbenMuster::PreviewStripes(int32_t& StripeWidth) const
{
    // The inset of 5 pixels must match the one in PaintPreview, or the reported stripes differ
    // from those drawn.
    const QRect box = PBVorschau->rect().adjusted(5, 5, -5, -5);
    return MusterPreviewStripes(MusterPreviewSequence(FColors, CBOszilierend->Checked()), box.width(), StripeWidth);
}

void TDlgFarbenMuster::PaintPreview(QPainter& Canvas, const QRect& Rect)
{
    Canvas.fillRect(Rect, Qt::white);
    TRect kante(Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1);
    DrawEdge(Canvas, kante, BDR_SUNKENOUTER | BDR_SUNKENINNER, BF_RECT);
    const QRect box = Rect.adjusted(5, 5, -5, -5);
    // k serves only as a test for something to draw; the width painted is worked out below.
    int32_t k = 0;
    const std::vector<ARGB> l = MusterPreviewSequence(FColors, CBOszilierend->Checked());
    const std::vector<std::pair<ARGB, ARGB>> stripes = MusterPreviewStripes(l, box.width(), k);
    if (stripes.empty() || k <= 0)
        return;
    // The stripes share the whole box: a whole number of pixels each would leave a gap at its right end.
    const TGPRectF r{float(box.x()), float(box.y()), float(box.width()), float(box.height())};
    TMyGraphics g(&Canvas, false, true);
    // The checkerboard lies under the stripes so that translucent colours can be recognised.
    g.FillRectangle(SharedCheckerBrush(), r);
    int32_t index = 0;
    // In a box 310 wide, three colours give k = 40, but the six stripes are drawn 310 / 6 = 51.67
    // pixels wide and fill it.
    FillStripesLeftToRight(&g, r, l, r.Width / float(stripes.size()), int32_t(stripes.size()), index);
}
