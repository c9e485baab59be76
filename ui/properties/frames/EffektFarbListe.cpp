/*
 * Shows and edits one colour list of a text effect, either the outline's or the fill's, as FUmriss
 * decides at each access to the settings. The colours live in the frame's TSchriftInfo and the
 * grid asks for them while painting, so there is no second copy to keep in step. Edits that alter
 * the number or order of colours change the info first and then go through ListChanged, which
 * brings grid, selection, delete button and row height in line and reports to the frame. The
 * handlers of the colour box and the check boxes do nothing while the frame is Changing().
 */
#include "ui/properties/frames/EffektFarbListe.h"

#include "drawing/gdiplus/Makers.h"
#include "foundation/styles/ColorNames.h"
#include "platform/vcl/Colors.h"
#include "text/effects/SchriftInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/properties/frames/ColumnGrid.h"
#include "ui/properties/frames/FraSchriftEffekte.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// One row of colour cells; a double click asks for a new colour of the current cell.
class TEffektFarbGrid : public TColumnGrid {
public:
    explicit TEffektFarbGrid(QWidget* Parent) : TColumnGrid(Parent, TEffektFarbListe::CellWidth) {}

    // Asked for every cell at paint time, so the grid needs an update() after a colour changes.
    // Without it the cells are painted with 0, which is fully transparent.
    std::function<ARGB(int32_t Col)> ColorOf;
    std::function<void()> OnDblClick;

protected:
    // Paints from the outside in: white ground, outer frame, white inner frame, colour. A cell of
    // 36 by 40 pixels gets an outer frame of 30 by 34, an inner one of 26 by 30 and a colour area
    // of 20 by 24. The highlight colour marks the current cell while the grid is enabled.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const QColor gitter = palette().color(QPalette::Mid);
        const QColor markiert = palette().color(QPalette::Highlight);
        for (int32_t c = 0; c < Columns(); ++c) {
            const QRect cell(c * CellWidth(), 0, CellWidth(), height());
            p.fillRect(cell.adjusted(-1, -1, 1, 1), Qt::white);
            const auto rahmen = [&p](const QRect& R, const QColor& Farbe) {
                p.fillRect(R.left(), R.top(), R.width(), 2, Farbe);
                // QRect::bottom() and right() name the last pixel inside the rectangle, so a bar
                // two pixels thick starts one pixel before them.
                p.fillRect(R.left(), R.bottom() - 1, R.width(), 2, Farbe);
                p.fillRect(R.left(), R.top(), 2, R.height(), Farbe);
                p.fillRect(R.right() - 1, R.top(), 2, R.height(), Farbe);
            };
            const QRect aussen = cell.adjusted(3, 3, -3, -3);
            rahmen(aussen, c == Col() && isEnabled() ? markiert : gitter);
            const QRect innen = aussen.adjusted(2, 2, -2, -2);
            rahmen(innen, Qt::white);
            const ARGB farbe = ColorOf ? ColorOf(c) : 0;
            // The colour keeps its alpha and blends with the white ground, so a half transparent
            // entry looks paler than an opaque one.
            p.fillRect(innen.adjusted(3, 3, -3, -3), QColor::fromRgba(farbe));
        }
    }

    // The first press of the double click has already made the cell current, so OnDblClick needs
    // no column. The base handler is not called, as it would treat the second press as another
    // mousePressEvent and start a new drag.
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton && ColumnAt(int32_t(Event->position().x())) >= 0 && OnDblClick)
            OnDblClick();
    }
};

namespace {

TImgButton* FarbListButton(QWidget* Parent, const QString& Caption, const QString& Hint)
{
    auto* b = new TImgButton(Parent);
    b->SetCaption(Caption);
    if (!Hint.isEmpty())
        b->setToolTip(Hint);
    b->setAccessibleName(Caption);
    return b;
}

} // namespace

// Builds the controls and wires them, but reads no settings yet: the list stays empty until
// ShowList is called.
TEffektFarbListe::TEffektFarbListe(TFraSchriftEffekte* Frame, QWidget* Parent, bool Umriss)
    : QWidget(Parent), FFrame(Frame), FUmriss(Umriss)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    SBColors = new QScrollArea(this);
    SBColors->setFrameShape(QFrame::NoFrame);
    SBColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SBColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid keeps the size that ApplyRowHeight gives it; a resizable widget would be fitted to
    // the viewport instead.
    SBColors->setWidgetResizable(false);
    SBColors->setFixedHeight(40);
    DGColors = new TEffektFarbGrid(SBColors);
    DGColors->setAccessibleName(Umriss ? QStringLiteral("Farben der Umrisslinie") : QStringLiteral("Farben der Füllung"));
    SBColors->setWidget(DGColors);
    haupt->addWidget(SBColors);

    auto* zeile = new QHBoxLayout;
    CBCurrentColor = new TKalColorBox(this);
    CBCurrentColor->setMinimumSize(90, 30);
    CBCurrentColor->setAccessibleName(QStringLiteral("Aktuelle Farbe"));
    zeile->addWidget(CBCurrentColor);
    BtnColorAppend = FarbListButton(this, QStringLiteral("Hinzufügen"), QStringLiteral("Hinzufügen einer weiteren Farbe"));
    BtnColorInsert = FarbListButton(this, QStringLiteral("Einfügen"),
                                    QStringLiteral("Einfügen einer weiteren Farbe\r\nan die aktuell ausgewählte Stelle"));
    BtnColorDelete = FarbListButton(this, QStringLiteral("Löschen"), QStringLiteral("Entfernt die aktuelle Farbe"));
    for (TImgButton* b : {BtnColorAppend, BtnColorInsert, BtnColorDelete})
        zeile->addWidget(b);
    zeile->addStretch(1);
    haupt->addLayout(zeile);

    auto* unten = new QGridLayout;
    BtnAnzahl = FarbListButton(this, QStringLiteral("Farbenanzahl = Zeichenanzahl"), QString());
    BtnZufall = FarbListButton(this, QStringLiteral("Zufällige Farben"), QString());
    unten->addWidget(BtnAnzahl, 0, 0);
    unten->addWidget(BtnZufall, 0, 1);
    CBColorRange = new TDataComboBox(this);
    CBColorRange->SetStyle(csDropDownList);
    FillRandomColorRanges(CBColorRange->Items());
    CBColorRange->setAccessibleName(QStringLiteral("Farbbereich"));
    unten->addWidget(CBColorRange, 1, 0);
    CBGrayAllowed = new TMyCheckBox(this);
    CBGrayAllowed->SetCaption(QStringLiteral("Graustufen erlaubt"));
    unten->addWidget(CBGrayAllowed, 1, 1);
    CBOszilieren = new TMyCheckBox(this);
    CBOszilieren->SetCaption(QStringLiteral("Oszillierend"));
    unten->addWidget(CBOszilieren, 2, 0);
    haupt->addLayout(unten);

    // The cast to size_t turns a negative column into a huge number, so one comparison covers both
    // ends of the range.
    DGColors->ColorOf = [this](int32_t c) { return size_t(c) < Colors().size() ? Colors()[size_t(c)] : ARGB(0); };
    DGColors->OnSelect = [this](int32_t c) { SelectCell(c); };
    DGColors->OnDrop = [this](int32_t c) { MoveTo(c); };
    DGColors->OnDblClick = [this] { CBCurrentColor->BtnClick(); };
    // Runs when the box's button is clicked, which a double click on a cell triggers too. Without
    // an AskColor callback, changed is left as it came in.
    CBCurrentColor->OnBtnClick = [this](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        if (!FFrame->Changing() && FFrame->AskColor)
            changed = FFrame->AskColor(color, alpha);
    };
    CBCurrentColor->OnChanged = [this](TObject*) {
        TSchriftInfo* info = FFrame->Info();
        const int32_t col = DGColors->Col();
        if (FFrame->Changing() || !info || size_t(col) >= Colors().size())
            return;
        // Colors() gives a const reference into the settings, so the entry is replaced in a copy
        // and the whole list is set again.
        TGPColors list = Colors();
        list[size_t(col)] = CBCurrentColor->GetGPColor();
        FUmriss ? info->SetMehrfarbenUL(list) : info->SetMehrfarben(list);
        DGColors->update();
        FFrame->Changed();
    };
    BtnColorAppend->OnClick = [this](TObject*) { AppendClick(); };
    BtnColorInsert->OnClick = [this](TObject*) { InsertClick(); };
    BtnColorDelete->OnClick = [this](TObject*) { DeleteClick(); };
    BtnAnzahl->OnClick = [this](TObject*) { AnzahlClick(); };
    BtnZufall->OnClick = [this](TObject*) { ZufallClick(); };
    // Range and grey only steer the colours drawn later: they change nothing that is painted.
    CBColorRange->OnSelect = [this](TObject*) {
        TSchriftInfo* info = FFrame->Info();
        if (FFrame->Changing() || !info || CBColorRange->ItemIndex() < 0)
            return;
        const auto range = TRandomColorRange(CBColorRange->Data());
        FUmriss ? info->SetMULFarbenBereich(range) : info->SetMFFFarbenBereich(range);
    };
    CBGrayAllowed->OnClick = [this](TObject*) {
        TSchriftInfo* info = FFrame->Info();
        if (FFrame->Changing() || !info)
            return;
        FUmriss ? info->SetMULGrauErlaubt(CBGrayAllowed->Checked()) : info->SetMFFGrauErlaubt(CBGrayAllowed->Checked());
    };
    // Unlike range and grey, this setting is reported to the frame at once.
    CBOszilieren->OnClick = [this](TObject*) {
        TSchriftInfo* info = FFrame->Info();
        if (FFrame->Changing() || !info)
            return;
        FUmriss ? info->SetMFUmrissOsz(CBOszilieren->Checked()) : info->SetMFFuellOsz(CBOszilieren->Checked());
        FFrame->Changed();
    };
}

TEffektFarbListe::~TEffektFarbListe() = default;

// The reference points into the frame's current info, so copy the list before building a changed
// one. The empty list is static because a reference to a local one would dangle.
const TGPColors& TEffektFarbListe::Colors() const
{
    static const TGPColors leer;
    const TSchriftInfo* info = FFrame->Info();
    if (!info)
        return leer;
    return FUmriss ? info->MehrfarbenUL() : info->Mehrfarben();
}

QWidget* TEffektFarbListe::Grid() const { return DGColors; }
int32_t TEffektFarbListe::Col() const { return DGColors->Col(); }
int32_t TEffektFarbListe::Columns() const { return DGColors->Columns(); }

// Fills the controls directly and not through ListChanged, so the frame gets no Changed() call.
// Without settings the controls keep what they showed; an empty list shows colour 0 in the box.
void TEffektFarbListe::ShowList()
{
    const TSchriftInfo* info = FFrame->Info();
    if (!info)
        return;
    CBOszilieren->SetChecked(FUmriss ? info->MFUmrissOsz() : info->MFFuellOsz());
    DGColors->SetColumns(int32_t(Colors().size()));
    DGColors->SetCol(0);
    CBCurrentColor->SetGPColor(Colors().empty() ? 0 : Colors().front());
    CBColorRange->SelectByData(FUmriss ? info->MULFarbenBereich() : info->MFFFarbenBereich());
    CBGrayAllowed->SetChecked(FUmriss ? info->MULGrauErlaubt() : info->MFFGrauErlaubt());
    ApplyDeleteRule();
    ApplyRowHeight();
}

// Looks at the parent panel's state, not at the button's own, so it can be called again after the
// panel was switched. A missing parent counts as enabled.
void TEffektFarbListe::ApplyDeleteRule()
{
    const QWidget* panel = parentWidget();
    BtnColorDelete->setEnabled((!panel || panel->isEnabled()) && Colors().size() > 1);
}

void TEffektFarbListe::ApplyRowHeight()
{
    // The row gives way to the scroll bar while not every column fits.
    const int32_t breite = std::max(DGColors->Columns() * CellWidth, 1);
    const bool rollt = breite > SBColors->viewport()->width();
    const int32_t balken = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // In a viewport 300 pixels wide, 8 columns (288) keep the full height of 40, while 9 columns
    // (324) scroll and, with a bar 15 pixels thick, leave 25 for the row. The minimum width of 1
    // covers the empty list.
    DGColors->setFixedSize(breite, rollt ? 40 - balken : 40);
}

// Makes a column current and shows its colour in the box. SetCol clamps the column, so the code
// below reads Col() back and does not use the argument.
void TEffektFarbListe::SelectCell(int32_t Column)
{
    DGColors->SetCol(Column);
    if (size_t(DGColors->Col()) < Colors().size()) {
        CBCurrentColor->SetGPColor(Colors()[size_t(DGColors->Col())]);
    }
    // Centre plus a margin of half a cell brings the whole cell into view: column 5 has its centre
    // at 198 and covers 180 to 216.
    SBColors->ensureVisible(DGColors->Col() * CellWidth + CellWidth / 2, 0, CellWidth / 2, 0);
}

// Call this after the info has been changed. The column count must be set before the selection,
// because SetCol clamps to it: after appending to three colours, column 3 would otherwise fall
// back to 2.
void TEffektFarbListe::ListChanged(int32_t NewCol)
{
    DGColors->SetColumns(int32_t(Colors().size()));
    SelectCell(NewCol);
    ApplyDeleteRule();
    ApplyRowHeight();
    DGColors->update();
    FFrame->Changed();
}

// Needs existing settings: the callers check Info() before they get here.
ARGB TEffektFarbListe::RandomOpaque() const
{
    const TSchriftInfo* info = FFrame->Info();
    const TRandomColorRange range = FUmriss ? info->MULFarbenBereich() : info->MFFFarbenBereich();
    const bool grau = FUmriss ? info->MULGrauErlaubt() : info->MFFGrauErlaubt();
    return RGBToARGB(255, RandomColor(range, grau));
}

// Offers a random opaque colour from the chosen range as the starting value. A cancelled question,
// a missing callback and the choice of clNone all return 0, which AddColor takes as nothing to
// insert.
ARGB TEffektFarbListe::AskNewColor()
{
    if (!FFrame->AskColor)
        return 0;
    uint32_t farbe = ARGBToColor(RandomOpaque());
    uint8_t alpha = 255;
    if (!FFrame->AskColor(farbe, alpha) || farbe == clNone)
        return 0;
    return RGBToARGB(alpha, farbe);
}

void TEffektFarbListe::AppendClick() { AddColor(false); }

void TEffektFarbListe::InsertClick() { AddColor(true); }

void TEffektFarbListe::AddColor(bool AtCol)
{
    TSchriftInfo* info = FFrame->Info();
    if (!info)
        return;
    const ARGB farbe = AskNewColor();
    if (farbe == 0)
        return;
    const auto n = int32_t(Colors().size());
    // With three colours and column 1 current, inserting uses position 1 and appending uses
    // position 3. The new entry becomes the current one in both cases.
    const int32_t col = AtCol ? std::min(DGColors->Col(), n) : n;
    if (FUmriss)
        info->MULFarbeInsert(farbe, col);
    else
        info->MFFFarbeInsert(farbe, col);
    ListChanged(col);
}

void TEffektFarbListe::DeleteClick()
{
    TSchriftInfo* info = FFrame->Info();
    const int32_t col = DGColors->Col();
    // The list is painted entry by entry: its last colour stays.
    if (!info || Colors().size() <= 1 || size_t(col) >= Colors().size())
        return;
    FUmriss ? info->MULFarbeDelete(col) : info->MFFFarbeDelete(col);
    // The size is read again after the deletion. Removing column 3 of four leaves three colours
    // and selects column 2; removing column 1 keeps column 1 selected.
    ListChanged(std::min(col, int32_t(Colors().size()) - 1));
}

// Existing colours keep their places and the list is cut or filled up at its end. Three colours
// for five characters gain random entries 3 and 4; five colours for two characters lose the last
// three.
void TEffektFarbListe::AnzahlClick()
{
    TSchriftInfo* info = FFrame->Info();
    // Without characters the list still keeps one colour.
    const int32_t n = std::max(FFrame->CharCount(), 1);
    if (!info || int32_t(Colors().size()) == n)
        return;
    const int32_t alt = int32_t(Colors().size());
    TGPColors list = Colors();
    list.resize(size_t(n));
    for (int32_t i = alt; i < n; ++i)
        list[size_t(i)] = RandomOpaque();
    FUmriss ? info->SetMehrfarbenUL(list) : info->SetMehrfarben(list);
    ListChanged(std::min(DGColors->Col(), n - 1));
}

// The number of colours stays the same, so the column count, delete button and row height need no
// refresh. Selecting the current column again puts its new colour into the colour box.
void TEffektFarbListe::ZufallClick()
{
    TSchriftInfo* info = FFrame->Info();
    if (!info)
        return;
    TGPColors list = Colors();
    for (ARGB& farbe : list)
        farbe = RandomOpaque();
    FUmriss ? info->SetMehrfarbenUL(list) : info->SetMehrfarben(list);
    SelectCell(DGColors->Col());
    DGColors->update();
    FFrame->Changed();
}

void TEffektFarbListe::MoveTo(int32_t Column)
{
    TSchriftInfo* info = FFrame->Info();
    // The drop reports just its target. The source is the current column, because the press that
    // began the drag selected it.
    const int32_t von = DGColors->Col();
    const auto n = int32_t(Colors().size());
    if (!info || von < 0 || von >= n || Column < 0 || Column >= n || von == Column)
        return;
    FUmriss ? info->MULFarbeMove(von, Column) : info->MFFFarbeMove(von, Column);
    ListChanged(Column);
}
