/*
 * Draws a row of colour cells and turns presses, drags and button clicks into calls on the
 * callbacks in TAccess; the colours stay with the host, and the widget keeps the current index. An
 * edit of the list runs in a fixed order: change it through a callback, resize the row if the
 * count changed, call SetCurrent so that index and ColorBox fit the new content, then Changed to
 * refresh the delete button and tell the host. Load and SetCurrent do not call Changed themselves.
 */
#include "fills/ui/FarbListe.h"

#include "drawing/gdiplus/Makers.h"
#include "fills/ui/FillUiHooks.h"
#include "foundation/settings/Basics.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// The row of colour cells; a press selects, a release over another cell moves the colour there.
class TFarbListe::TCells : public QWidget {
public:
    explicit TCells(TFarbListe* List) : QWidget(List), FList(List) { DimWhenSwitchedOff(this); }
    int32_t CellAt(const QPoint& P) const
    {
        // Only x counts, so a release above or below the row still hits the cell of its column.
        // With cells 24 wide, x = 50 gives cell 2. The sign of x needs its own test because -5 /
        // 24 truncates to 0 and would hit the first cell.
        const int32_t i = P.x() / ScaleToDpi(24);
        return P.x() >= 0 && i < FList->F.Count() ? i : -1;
    }
    // An empty list still gets the width of one cell.
    QSize sizeHint() const override { return {ScaleToDpi(24) * std::max(1, FList->F.Count()), ScaleToDpi(38)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int32_t w = ScaleToDpi(24);
        for (int32_t i = 0; i < FList->F.Count(); ++i) {
            const QRect cell(i * w, 0, w, height());
            p.setPen(QPen(i == FList->FCurrent ? palette().highlight().color() : palette().mid().color(), 2));
            p.drawRect(cell.adjusted(3, 3, -3, -3));
            // Alpha is left out of the drawing: 0x80FF0000 shows as opaque red.
            const ARGB c = FList->F.Get(i);
            p.fillRect(cell.adjusted(6, 6, -5, -5), QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)));
        }
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        FPressed = CellAt(E->position().toPoint());
        if (FPressed >= 0)
            FList->SetCurrent(FPressed);
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        const int32_t to = CellAt(E->position().toPoint());
        // The press has already made FPressed the current cell, and DropOn moves the current
        // colour, so the pressed colour is the one that travels.
        if (FPressed >= 0 && to >= 0 && to != FPressed)
            FList->DropOn(to);
        FPressed = -1;
    }
    // Qt delivers this in place of the second press, so FPressed is still -1 and the release that
    // follows moves nothing.
    void mouseDoubleClickEvent(QMouseEvent*) override { FList->ColorBox->BtnClick(); }

private:
    TFarbListe* FList;
    int32_t FPressed = -1;
};

TFarbListe::TFarbListe(QWidget* Parent, const QString& Name, TAccess Access) : QWidget(Parent), F(std::move(Access))
{
    setAccessibleName(Name);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    FCells = new TCells(this);
    FCells->setAccessibleName(Name);
    // Reparents FCells to the viewport, so the cells reach the list through FList and not through
    // their parent. It also asks for sizeHint, so F.Count must be callable during construction.
    scroll->setWidget(FCells);
    scroll->setFixedHeight(ScaleToDpi(38) + scroll->horizontalScrollBar()->sizeHint().height() + 4);
    g->addWidget(scroll, 0, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Aktuell:"), this), 1, 0);
    ColorBox = new TKalColorBox(this);
    ColorBox->setAccessibleName(QStringLiteral("Aktuelle Farbe"));
    ColorBox->OnBtnClick = AskBoxColor;
    ColorBox->OnChanged = [this](TObject*) {
        // With an empty list FCurrent is 0 and so is the count, and there is no entry to write to.
        if (FCurrent < F.Count()) {
            F.Set(FCurrent, ColorBox->GetGPColor());
            Changed();
        }
    };
    g->addWidget(ColorBox, 1, 1);
    const auto button = [this, g](const QString& caption, const QString& hint, int32_t column) {
        auto* b = new TImgSpeedBtn(this);
        b->SetCaption(caption);
        b->setToolTip(hint);
        b->setAccessibleName(hint.section(QLatin1Char('\n'), 0, 0));
        b->setFixedSize(ScaleToDpi(24), ScaleToDpi(24));
        g->addWidget(b, 1, column);
        return b;
    };
    BtnAppend = button(QStringLiteral("+"), QStringLiteral("Hinzufügen einer weiteren Farbe"), 2);
    BtnAppend->OnClick = [this](TObject*) { AppendClick(); };
    BtnInsert = button(QStringLiteral("⇤"),
                       QStringLiteral("Einfügen einer weiteren Farbe\nan die aktuell ausgewählte Stelle"), 3);
    BtnInsert->OnClick = [this](TObject*) { InsertClick(); };
    BtnInsert->setVisible(bool(F.Insert));
    BtnDelete = button(QStringLiteral("✕"), QStringLiteral("Entfernt die aktuelle Farbe"), 4);
    BtnDelete->OnClick = [this](TObject*) { DeleteClick(); };
    g->setColumnStretch(5, 1);
}

void TFarbListe::Load()
{
    FCurrent = 0;
    // The scroll area does not resize its widget by itself, so the row has to be fitted whenever
    // the count may have changed.
    FCells->adjustSize();
    if (F.Count() > 0)
        ColorBox->SetGPColor(F.Get(0));
    UpdateDeleteButton();
    FCells->update();
}

void TFarbListe::SetCurrent(int32_t Index)
{
    if (Index < 0 || Index >= F.Count())
        return;
    FCurrent = Index;
    ColorBox->SetGPColor(F.Get(Index));
    FCells->update();
}

namespace {
// The colour dialog on Start; true and Color set (as ARGB) when the user took one.
bool AskNewColor(ARGB Start, ARGB& Color)
{
    TColor c = ARGBToColor(Start);
    // Alpha travels beside the TColor and is joined to it again below; 0xFF000000 starts the
    // dialog with a = 255.
    uint8_t a = uint8_t(Start >> 24);
    if (!FillAskColor()(c, a))
        return false;
    Color = RGBToARGB(a, c);
    return true;
}
} // namespace

void TFarbListe::AppendClick()
{
    ARGB c = 0;
    if (!AskNewColor(F.NewColor ? F.NewColor() : 0xFF000000u, c))
        return;
    F.Add(c);
    FCells->adjustSize();
    SetCurrent(F.Count() - 1);
    Changed();
}

void TFarbListe::InsertClick()
{
    ARGB c = 0;
    if (!F.Insert || !AskNewColor(F.NewColor ? F.NewColor() : 0xFF000000u, c))
        return;
    F.Insert(c, FCurrent);
    FCells->adjustSize();
    // The index stays the same but now belongs to the inserted colour, so ColorBox has to be read
    // again.
    SetCurrent(FCurrent);
    Changed();
}

void TFarbListe::DeleteClick()
{
    if (F.Count() <= 1)
        return;
    F.Delete(FCurrent);
    FCells->adjustSize();
    // Deleting the last of three: FCurrent is 2, two colours remain, and min(2, 1) selects the new
    // last one.
    SetCurrent(std::min(FCurrent, F.Count() - 1));
    Changed();
}

void TFarbListe::DropOn(int32_t Index)
{
    if (Index < 0 || Index >= F.Count() || Index == FCurrent)
        return;
    F.Move(FCurrent, Index);
    SetCurrent(Index);
    Changed();
}

void TFarbListe::SetListEnabled(bool Value)
{
    // Kept as a field because Changed works out the button state again later and must not enable
    // it for a list that is off.
    FListEnabled = Value;
    setEnabled(Value);
    UpdateDeleteButton();
}

void TFarbListe::Changed()
{
    UpdateDeleteButton();
    FCells->update();
    if (OnChange)
        OnChange();
}

void TFarbListe::UpdateDeleteButton() { BtnDelete->setEnabled(FListEnabled && F.Count() > 1); }
