/*
 * Lets the user edit a list of rotations and a list of x/y offsets that belong to a text effect
 * object or a graphic text field. The frame holds no copy of the lists: grids and buttons reach
 * the bound owner through WithOwner, and the grids ask for their values while painting. A button
 * action changes the owner's list first, then adjusts the grid and its current inputs, and ends in
 * Changed, which drops a field's layout and calls the host. FChanging is set while code fills the
 * inputs, so that their handlers do not write the shown values back.
 */
#include "ui/properties/frames/FraTanzendeZeichen.h"

#include "fields/graphictext/FeldGrafikText.h"
#include "text/effects/SchriftInfo.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/frames/ColumnGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <algorithm>

// One row (angles) or two rows (x and y) of values, one column per entry.
class TDancingValueGrid : public TColumnGrid {
public:
    // Rows divides the height while painting, so it must be at least 1. The frame uses 1 for
    // angles and 2 for offsets.
    TDancingValueGrid(QWidget* Parent, int32_t Rows) : TColumnGrid(Parent, 44), FRows(Rows)
    {
        setMinimumHeight(Rows == 1 ? 40 : 64);
    }

    // Supplies the number for a cell during painting, so changed list values need just an update()
    // and no copying into the grid. It has to cope with a column beyond the end of the list; both
    // callbacks of the frame return 0 there.
    std::function<float(int32_t Col, int32_t Row)> Value;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Window));
        // Integer division: a height of 47 with two rows gives 23 per row and leaves one pixel of
        // background at the bottom. ShowLists therefore picks an even minimum height for the
        // offset grid.
        const int32_t rowHeight = height() / FRows;
        for (int32_t c = 0; c < Columns(); ++c) {
            for (int32_t r = 0; r < FRows; ++r) {
                // Cells are one pixel narrower and lower than their raster, so the window colour
                // filled before shows through as grid lines.
                const QRect cell(c * CellWidth(), r * rowHeight, CellWidth() - 1, rowHeight - 1);
                QColor back = pal.color(QPalette::Base), fore = pal.color(QPalette::Text);
                // A disabled grid shows no current column: the grey text takes precedence over the
                // highlight.
                if (!isEnabled()) {
                    fore = Qt::gray;
                } else if (c == Col()) {
                    back = pal.color(QPalette::Highlight);
                    fore = pal.color(QPalette::HighlightedText);
                }
                p.fillRect(cell, back);
                p.setPen(fore);
                const float v = Value ? Value(c, r) : 0.0f;
                // QString::number writes a point in every locale, so the decimal comma is put in
                // by hand: -2.5 appears as "-2,5".
                p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                           QString::number(double(v), 'f', 1).replace(u'.', u','));
            }
        }
    }

private:
    int32_t FRows;
};

// Counts UTF-16 units above code 32, so blanks, tabs and line breaks do not count, while a
// character outside the basic plane counts as two. "Hallo Welt" gives 9; "a b" gives 2 and is
// raised to 4, as is an empty text.
int32_t VisibleCharCount(const QString& Text)
{
    int32_t n = 0;
    for (const QChar ch : Text)
        if (ch.unicode() > 32)
            ++n;
    return std::max(n, 4);
}

// Draws a number of tenths and shifts it down by M. For M = 2.5, n is 50, k lies in 0 .. 49 and
// the result in -2.5 .. 2.4. Rounding is needed because a float bound may lie just below its
// decimal value: 0.7f * 20 is slightly less than 14, and truncation would give 13 and lose the top
// value 0.6. With n = 0 Random is not called, as its contract demands n > 0.
float DancingRandomValue(float M, const std::function<int32_t(int32_t)>& Random)
{
    const auto n = int32_t(std::nearbyint(double(M) * 20));
    const int32_t k = n > 0 ? Random(n) : 0;
    return float(k) / 10.0f - M;
}

namespace {

// Both owners have the same seven settings under the same names.
template <class F>
void WithOwner(TFraTanzendeZeichen* Frame, F Body)
{
    // Body is a generic lambda compiled for both owner types, so whatever it calls must exist in
    // both. Without an owner it does not run at all; callers therefore give their result variables
    // a usable start value beforehand.
    if (Frame->Info())
        Body(*Frame->Info());
    else if (Frame->Feld())
        Body(*Frame->Feld());
}

TImgButton* ListButton(QWidget* Parent, const QString& Caption, const QString& Hint)
{
    auto* b = new TImgButton(Parent);
    b->SetCaption(Caption);
    b->setToolTip(Hint);
    return b;
}

TFloatInput* DancingInput(QWidget* Parent, double Min, double Max, double Step, int32_t Precision)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(Step);
    fi->SetPrecision(Precision);
    return fi;
}

} // namespace

// Builds both groups first and connects the handlers last, so the handlers can rely on the
// controls they use being there. The layouts and child widgets are parented to the frame or its
// group boxes, and Qt deletes them along with it.
TFraTanzendeZeichen::TFraTanzendeZeichen(QWidget* Owner) : TCustomControlBase(Owner)
{
    // Replaceable from outside, for instance by a fixed sequence; the random values of all buttons
    // come from this one function.
    Random = [](int32_t n) { return int32_t(QRandomGenerator::global()->bounded(n)); };
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);

    // Rotations
    CPRotate = new TMyCheckBox(this);
    CPRotate->SetCaption(QStringLiteral("Zeichen einzeln drehen:"));
    haupt->addWidget(CPRotate);
    GBRotate = new QGroupBox(this);
    auto* rg = new QGridLayout(GBRotate);
    rg->addWidget(new QLabel(QStringLiteral("Max. zufällige Drehung"), GBRotate), 0, 0);
    FIMaxRotate = new TIntInput(GBRotate);
    FIMaxRotate->SetMin(0);
    FIMaxRotate->SetMax(25);
    FIMaxRotate->SetIncrement(1);
    rg->addLayout(InputWithUnit(FIMaxRotate, QStringLiteral("°")), 0, 1);
    rg->addWidget(new QLabel(QStringLiteral("Aktuell:"), GBRotate), 1, 0);
    // The range covers both signs because the bound above goes up to 25: a random angle then lies
    // in -25.0 .. 24.9 and always fits this input. The offset inputs follow the same pattern with
    // 9.9.
    FIAktRotate = DancingInput(GBRotate, -25, 25, 1, 1);
    rg->addLayout(InputWithUnit(FIAktRotate, QStringLiteral("°")), 1, 1);
    DGRotates = new TDancingValueGrid(GBRotate, 1);
    rg->addWidget(DGRotates, 2, 0, 1, 3);
    auto* rb = new QHBoxLayout;
    BtnRotInsert = ListButton(GBRotate, QStringLiteral("Einfügen"), QStringLiteral("Fügt vor dem aktuellen Wert einen zufälligen Wert ein"));
    BtnRotAdd = ListButton(GBRotate, QStringLiteral("Anhängen"), QStringLiteral("Hängt einen zufälligen Wert an"));
    BtnRotDelete = ListButton(GBRotate, QStringLiteral("Löschen"), QStringLiteral("Löscht den aktuellen Wert"));
    BtnRotAnzahl = ListButton(GBRotate, QStringLiteral("Werteanzahl = Zeichenanzahl"), QString());
    BtnRotZufall = ListButton(GBRotate, QStringLiteral("Zufällige Drehung"), QString());
    for (auto* b : {BtnRotInsert, BtnRotAdd, BtnRotDelete, BtnRotAnzahl, BtnRotZufall})
        rb->addWidget(b);
    rg->addLayout(rb, 3, 0, 1, 3);
    haupt->addWidget(GBRotate);

    // Offsets
    CPOffset = new TMyCheckBox(this);
    CPOffset->SetCaption(QStringLiteral("Zeichen einzeln verschieben:"));
    haupt->addWidget(CPOffset);
    GBOffset = new QGroupBox(this);
    auto* og = new QGridLayout(GBOffset);
    og->addWidget(new QLabel(QStringLiteral("Max. zufälliger Versatz\n(horiz./vert.):"), GBOffset), 0, 0);
    FIMaxOffsetX = DancingInput(GBOffset, 0, 9.9, 0.1, 1);
    FIMaxOffsetY = DancingInput(GBOffset, 0, 9.9, 0.1, 1);
    og->addWidget(FIMaxOffsetX, 0, 1);
    og->addWidget(FIMaxOffsetY, 0, 2);
    og->addWidget(new QLabel(QStringLiteral("mm"), GBOffset), 0, 3);
    og->addWidget(new QLabel(QStringLiteral("Aktuell:"), GBOffset), 1, 0);
    FIAktOffsetX = DancingInput(GBOffset, -9.9, 9.9, 0.1, 1);
    FIAktOffsetY = DancingInput(GBOffset, -9.9, 9.9, 0.1, 1);
    og->addWidget(FIAktOffsetX, 1, 1);
    og->addWidget(FIAktOffsetY, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("mm"), GBOffset), 1, 3);
    DGOffsets = new TDancingValueGrid(GBOffset, 2);
    og->addWidget(DGOffsets, 2, 0, 1, 4);
    auto* ob = new QHBoxLayout;
    BtnOffInsert = ListButton(GBOffset, QStringLiteral("Einfügen"), QStringLiteral("Fügt vor dem aktuellen Wert einen zufälligen Wert ein"));
    BtnOffAdd = ListButton(GBOffset, QStringLiteral("Anhängen"), QStringLiteral("Hängt einen zufälligen Wert an"));
    BtnOffDelete = ListButton(GBOffset, QStringLiteral("Löschen"), QStringLiteral("Löscht den aktuellen Wert"));
    BtnOffAnzahl = ListButton(GBOffset, QStringLiteral("Werteanzahl = Zeichenanzahl"), QString());
    BtnOffZufall = ListButton(GBOffset, QStringLiteral("Zufälliger Versatz"), QString());
    for (auto* b : {BtnOffInsert, BtnOffAdd, BtnOffDelete, BtnOffAnzahl, BtnOffZufall})
        ob->addWidget(b);
    og->addLayout(ob, 3, 0, 1, 4);
    haupt->addWidget(GBOffset);
    haupt->addStretch(1);

    // Called for each cell on each paint and reads the owner afresh. The cast to size_t turns a
    // negative column into a huge number, so the one comparison rejects both ends.
    DGRotates->Value = [this](int32_t c, int32_t) {
        float v = 0;
        WithOwner(this, [&](auto& o) {
            if (size_t(c) < o.CharRotates().size())
                v = o.CharRotates()[size_t(c)];
        });
        return v;
    };
    DGOffsets->Value = [this](int32_t c, int32_t r) {
        float v = 0;
        WithOwner(this, [&](auto& o) {
            if (size_t(c) < o.CharOffsets().size())
                v = r == 0 ? o.CharOffsets()[size_t(c)].X : o.CharOffsets()[size_t(c)].Y;
        });
        return v;
    };
    DGRotates->OnSelect = [this](int32_t c) { SelectRotate(c); };
    DGOffsets->OnSelect = [this](int32_t c) { SelectOffset(c); };
    // The dragged entry is the grid's current column, so the drop handler passes on just the
    // target column.
    DGRotates->OnDrop = [this](int32_t c) { MoveRotate(c); };
    DGOffsets->OnDrop = [this](int32_t c) { MoveOffset(c); };

    // The group box follows the check mark even while FChanging is set; storing and reporting are
    // reserved for changes by the user. The delete button depends on the check mark too, hence
    // ApplyDeleteRule.
    CPRotate->OnClick = [this](TObject*) {
        GBRotate->setEnabled(CPRotate->Checked());
        if (FChanging)
            return;
        WithOwner(this, [&](auto& o) { o.SetCharRotate(CPRotate->Checked()); });
        ApplyDeleteRule();
        Changed(true);
    };
    CPOffset->OnClick = [this](TObject*) {
        GBOffset->setEnabled(CPOffset->Checked());
        if (FChanging)
            return;
        WithOwner(this, [&](auto& o) { o.SetCharOffset(CPOffset->Checked()); });
        ApplyDeleteRule();
        Changed(true);
    };
    // A new bound leaves the existing entries as they are and is used here for later random draws,
    // so it is reported without a new layout.
    FIMaxRotate->OnChangeValue = [this](TObject*) {
        if (!FChanging) {
            WithOwner(this, [&](auto& o) { o.SetCharMaxRotate(float(FIMaxRotate->Value())); });
            Changed(false);
        }
    };
    FIMaxOffsetX->OnChangeValue = [this](TObject*) {
        if (!FChanging) {
            WithOwner(this, [&](auto& o) { o.SetCharMaxOffsetX(float(FIMaxOffsetX->Value())); });
            Changed(false);
        }
    };
    FIMaxOffsetY->OnChangeValue = [this](TObject*) {
        if (!FChanging) {
            WithOwner(this, [&](auto& o) { o.SetCharMaxOffsetY(float(FIMaxOffsetY->Value())); });
            Changed(false);
        }
    };
    // Works on a copy of the list and hands it back through the setter, which replaces the entry
    // of the current column. FChanging must be tested first: SelectRotate fills this input too,
    // and that must not count as an edit.
    FIAktRotate->OnChangeValue = [this](TObject*) {
        if (FChanging)
            return;
        WithOwner(this, [&](auto& o) {
            auto list = o.CharRotates();
            if (size_t(DGRotates->Col()) < list.size()) {
                list[size_t(DGRotates->Col())] = float(FIAktRotate->Value());
                o.SetCharRotates(list);
            }
        });
        DGRotates->update();
        Changed(true);
    };
    // Shared by both offset inputs; X selects the coordinate to replace, and the other one keeps
    // its value.
    auto aktOffset = [this](bool X) {
        if (FChanging)
            return;
        WithOwner(this, [&](auto& o) {
            auto list = o.CharOffsets();
            if (size_t(DGOffsets->Col()) < list.size()) {
                auto& p = list[size_t(DGOffsets->Col())];
                (X ? p.X : p.Y) = float((X ? FIAktOffsetX : FIAktOffsetY)->Value());
                o.SetCharOffsets(list);
            }
        });
        DGOffsets->update();
        Changed(true);
    };
    // The helper is captured by value because the local variable is gone once the constructor
    // returns.
    FIAktOffsetX->OnChangeValue = [aktOffset](TObject*) { aktOffset(true); };
    FIAktOffsetY->OnChangeValue = [aktOffset](TObject*) { aktOffset(false); };
    // Passes on raw text input without testing FChanging; a host that must tell typing from
    // loading can ask Changing().
    auto input = [this](TObject*) {
        if (OnChangeInput)
            OnChangeInput(this);
    };
    FIMaxRotate->OnChangeText = input;
    FIAktRotate->OnChangeText = input;
    FIMaxOffsetX->OnChangeText = input;
    FIMaxOffsetY->OnChangeText = input;
    FIAktOffsetX->OnChangeText = input;
    FIAktOffsetY->OnChangeText = input;

    BtnRotAdd->OnClick = [this](TObject*) { BtnRotAddClick(); };
    BtnRotInsert->OnClick = [this](TObject*) { BtnRotInsertClick(); };
    BtnRotDelete->OnClick = [this](TObject*) { BtnRotDeleteClick(); };
    BtnRotAnzahl->OnClick = [this](TObject*) { BtnRotAnzahlClick(); };
    BtnRotZufall->OnClick = [this](TObject*) { BtnRotZufallClick(); };
    BtnOffAdd->OnClick = [this](TObject*) { BtnOffAddClick(); };
    BtnOffInsert->OnClick = [this](TObject*) { BtnOffInsertClick(); };
    BtnOffDelete->OnClick = [this](TObject*) { BtnOffDeleteClick(); };
    BtnOffAnzahl->OnClick = [this](TObject*) { BtnOffAnzahlClick(); };
    BtnOffZufall->OnClick = [this](TObject*) { BtnOffZufallClick(); };
}

TFraTanzendeZeichen::~TFraTanzendeZeichen() = default;

// Clearing the other pointer keeps at most one owner bound, which WithOwner relies on. The frame
// does not own the object, and the grids read it on every paint, so it has to outlive the binding.
// With null no owner is left: ShowLists then fills nothing and the delete buttons are disabled.
void TFraTanzendeZeichen::SetInfos(TSchriftInfo* Info)
{
    FInfo = Info;
    FFeld = nullptr;
    ShowLists();
}

void TFraTanzendeZeichen::SetInfos(TFeldGrafikText* Feld)
{
    FFeld = Feld;
    FInfo = nullptr;
    ShowLists();
}

// Loads the controls from the owner and starts both grids at column 0. An empty list shows 0 in
// the current inputs.
void TFraTanzendeZeichen::ShowLists()
{
    FChanging = true;
    // Resets the flag on every way out, and only after ApplyDeleteRule has run.
    const auto reset = qScopeGuard([this] { FChanging = false; });
    WithOwner(this, [&](auto& o) {
        CPRotate->SetChecked(o.CharRotate());
        GBRotate->setEnabled(o.CharRotate());
        DGRotates->SetColumns(int32_t(o.CharRotates().size()));
        DGRotates->SetCol(0);
        FIAktRotate->SetValue(o.CharRotates().empty() ? 0.0 : double(o.CharRotates().front()));
        // The input takes whole degrees, so a bound of 12.5 is shown as 13. The owner keeps 12.5,
        // since the input's handler returns while FChanging is set.
        FIMaxRotate->SetValue(int32_t(std::lround(o.CharMaxRotate())));
        CPOffset->SetChecked(o.CharOffset());
        GBOffset->setEnabled(o.CharOffset());
        DGOffsets->SetColumns(int32_t(o.CharOffsets().size()));
        DGOffsets->SetCol(0);
        const TGPPointF first = o.CharOffsets().empty() ? TGPPointF{} : o.CharOffsets().front();
        FIAktOffsetX->SetValue(first.X);
        FIAktOffsetY->SetValue(first.Y);
        FIMaxOffsetX->SetValue(o.CharMaxOffsetX());
        FIMaxOffsetY->SetValue(o.CharMaxOffsetY());
    });
    const int32_t scroll = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Leaves room for a horizontal scroll bar, with a floor of 20 pixels. With a scroll bar of 17
    // pixels this gives 23.
    DGRotates->setMinimumHeight(std::max(40 - scroll, 20));
    // Halving and doubling makes the height even, so that two rows fill it exactly: with 17 pixels
    // for the scroll bar, (64 - 17) / 2 is 23 and the height 46.
    DGOffsets->setMinimumHeight(std::max((64 - scroll) / 2, 10) * 2);
    ApplyDeleteRule();
}

// Keeps the last entry of a list from being deleted. It must run after each change of a list's
// length or of a check mark; redrawing or moving entries keeps the length and does not need it.
// Without an owner both counts stay 0 and both buttons are disabled.
void TFraTanzendeZeichen::ApplyDeleteRule()
{
    int32_t rotates = 0, offsets = 0;
    WithOwner(this, [&](auto& o) {
        rotates = int32_t(o.CharRotates().size());
        offsets = int32_t(o.CharOffsets().size());
    });
    BtnRotDelete->setEnabled(CPRotate->Checked() && rotates > 1);
    BtnOffDelete->setEnabled(CPOffset->Checked() && offsets > 1);
}

// Relayout is true when entries or the check marks changed, as these alter the character
// positions. The old layout is dropped before the host is called, so the host does not meet stale
// positions. A TSchriftInfo has no layout to drop here; its host learns of the change through the
// callback alone.
void TFraTanzendeZeichen::Changed(bool Relayout)
{
    if (FFeld && Relayout) {
        FFeld->ResetTextChars();
        FFeld->Invalidate();
    }
    if (OnChangeZeichen)
        OnChangeZeichen(this);
}

// Without a callback the count is 4, and an answer of 0 or less becomes 1.
int32_t TFraTanzendeZeichen::CharCount()
{
    // The lists are read from their first entry on: they keep at least one.
    return std::max(OnGetCharCount ? OnGetCharCount(this) : 4, 1);
}

// Reads the column back from the grid instead of trusting the argument, so the input shows the
// entry of the column that is really current. It clears FChanging itself, so a call from within
// ShowLists would end that method's protection early.
void TFraTanzendeZeichen::SelectRotate(int32_t Column)
{
    DGRotates->SetCol(Column);
    FChanging = true;
    WithOwner(this, [&](auto& o) {
        if (size_t(DGRotates->Col()) < o.CharRotates().size())
            FIAktRotate->SetValue(o.CharRotates()[size_t(DGRotates->Col())]);
    });
    FChanging = false;
}

void TFraTanzendeZeichen::SelectOffset(int32_t Column)
{
    DGOffsets->SetCol(Column);
    FChanging = true;
    WithOwner(this, [&](auto& o) {
        if (size_t(DGOffsets->Col()) < o.CharOffsets().size()) {
            FIAktOffsetX->SetValue(o.CharOffsets()[size_t(DGOffsets->Col())].X);
            FIAktOffsetY->SetValue(o.CharOffsets()[size_t(DGOffsets->Col())].Y);
        }
    });
    FChanging = false;
}

// The new entry goes to the end and becomes current, so its column is count - 1. The grid gets its
// new column count before that column is selected.
void TFraTanzendeZeichen::BtnRotAddClick()
{
    int32_t count = 0;
    WithOwner(this, [&](auto& o) {
        o.CharRotatesAdd(DancingRandomValue(o.CharMaxRotate(), Random));
        count = int32_t(o.CharRotates().size());
    });
    DGRotates->SetColumns(count);
    SelectRotate(count - 1);
    ApplyDeleteRule();
    Changed(true);
}

// The new value takes the index of the current entry and pushes that one to the right, so the same
// column stays selected and now shows the new value: inserting at column 1 of 1, 2, 3 gives 1,
// new, 2, 3. The minimum limits the index to the end of the list.
void TFraTanzendeZeichen::BtnRotInsertClick()
{
    int32_t count = 0;
    const int32_t col = DGRotates->Col();
    WithOwner(this, [&](auto& o) {
        o.CharRotatesInsert(DancingRandomValue(o.CharMaxRotate(), Random), std::min(col, int32_t(o.CharRotates().size())));
        count = int32_t(o.CharRotates().size());
    });
    DGRotates->SetColumns(count);
    SelectRotate(col);
    ApplyDeleteRule();
    Changed(true);
}

// The entry after the deleted one moves into the same column and becomes current: deleting column
// 1 of 1, 2, 3 leaves 1, 3 with 3 selected. The length is tested again here because the method can
// be called without the button, whose disabled state would otherwise prevent it.
void TFraTanzendeZeichen::BtnRotDeleteClick()
{
    int32_t count = 0;
    const int32_t col = DGRotates->Col();
    WithOwner(this, [&](auto& o) {
        if (o.CharRotates().size() > 1 && size_t(col) < o.CharRotates().size())
            o.CharRotatesDelete(col);
        count = int32_t(o.CharRotates().size());
    });
    DGRotates->SetColumns(count);
    SelectRotate(col);
    ApplyDeleteRule();
    Changed(true);
}

// Makes the list as long as the text. Existing entries up to the new length are kept and just the
// added ones are drawn: going from 3 to 5 fills indices 3 and 4, while shortening skips the loop.
void TFraTanzendeZeichen::BtnRotAnzahlClick()
{
    const int32_t n = CharCount();
    bool changed = false;
    WithOwner(this, [&](auto& o) {
        const int32_t old = int32_t(o.CharRotates().size());
        // This return leaves just the lambda. The flag carries the result outside, so that an
        // equal length, or no owner, causes no new layout and no report.
        if (old == n)
            return;
        o.CharRotatesAnzahl(n);
        auto list = o.CharRotates();
        for (int32_t i = old; i < n; ++i)
            list[size_t(i)] = DancingRandomValue(o.CharMaxRotate(), Random);
        o.SetCharRotates(list);
        changed = true;
    });
    if (!changed)
        return;
    DGRotates->SetColumns(n);
    SelectRotate(DGRotates->Col());
    ApplyDeleteRule();
    Changed(true);
}

// Draws every entry anew within the present bound. The length stays the same, so the selection is
// kept and a repaint replaces SetColumns.
void TFraTanzendeZeichen::BtnRotZufallClick()
{
    WithOwner(this, [&](auto& o) {
        auto list = o.CharRotates();
        for (float& v : list)
            v = DancingRandomValue(o.CharMaxRotate(), Random);
        o.SetCharRotates(list);
    });
    SelectRotate(DGRotates->Col());
    DGRotates->update();
    Changed(true);
}

// Each point takes its coordinates from separate bounds, x before y. A replaced Random is asked in
// that order, and a bound of 0 takes no number from it.
void TFraTanzendeZeichen::BtnOffAddClick()
{
    int32_t count = 0;
    WithOwner(this, [&](auto& o) {
        const float x = DancingRandomValue(o.CharMaxOffsetX(), Random);
        const float y = DancingRandomValue(o.CharMaxOffsetY(), Random);
        o.CharOffsetsAdd(TGPPointF{x, y});
        count = int32_t(o.CharOffsets().size());
    });
    DGOffsets->SetColumns(count);
    SelectOffset(count - 1);
    ApplyDeleteRule();
    Changed(true);
}

// The column is read before the list and grid change, since SetColumns may touch the selection.
// The new point then sits in that column and is shown in both inputs.
void TFraTanzendeZeichen::BtnOffInsertClick()
{
    int32_t count = 0;
    const int32_t col = DGOffsets->Col();
    WithOwner(this, [&](auto& o) {
        const float x = DancingRandomValue(o.CharMaxOffsetX(), Random);
        const float y = DancingRandomValue(o.CharMaxOffsetY(), Random);
        o.CharOffsetsInsert(TGPPointF{x, y}, std::min(col, int32_t(o.CharOffsets().size())));
        count = int32_t(o.CharOffsets().size());
    });
    DGOffsets->SetColumns(count);
    SelectOffset(col);
    ApplyDeleteRule();
    Changed(true);
}

// At least one point remains, even when called directly. If the last column was deleted, col
// equals the new count; SelectOffset then goes by the column the grid reports and checks it
// against the list.
void TFraTanzendeZeichen::BtnOffDeleteClick()
{
    int32_t count = 0;
    const int32_t col = DGOffsets->Col();
    WithOwner(this, [&](auto& o) {
        if (o.CharOffsets().size() > 1 && size_t(col) < o.CharOffsets().size())
            o.CharOffsetsDelete(col);
        count = int32_t(o.CharOffsets().size());
    });
    DGOffsets->SetColumns(count);
    SelectOffset(col);
    ApplyDeleteRule();
    Changed(true);
}

// The loop writes to indices old .. n - 1 of the copy, so CharOffsetsAnzahl must have brought the
// list to n entries before the copy is taken.
void TFraTanzendeZeichen::BtnOffAnzahlClick()
{
    const int32_t n = CharCount();
    bool changed = false;
    WithOwner(this, [&](auto& o) {
        const int32_t old = int32_t(o.CharOffsets().size());
        if (old == n)
            return;
        o.CharOffsetsAnzahl(n);
        auto list = o.CharOffsets();
        for (int32_t i = old; i < n; ++i) {
            const float x = DancingRandomValue(o.CharMaxOffsetX(), Random);
            const float y = DancingRandomValue(o.CharMaxOffsetY(), Random);
            list[size_t(i)] = TGPPointF{x, y};
        }
        o.SetCharOffsets(list);
        changed = true;
    });
    if (!changed)
        return;
    DGOffsets->SetColumns(n);
    SelectOffset(DGOffsets->Col());
    ApplyDeleteRule();
    Changed(true);
}

// SelectOffset runs after the list is stored, because it reads the current point back from the
// owner to refresh both inputs.
void TFraTanzendeZeichen::BtnOffZufallClick()
{
    WithOwner(this, [&](auto& o) {
        auto list = o.CharOffsets();
        for (auto& p : list) {
            const float x = DancingRandomValue(o.CharMaxOffsetX(), Random);
            const float y = DancingRandomValue(o.CharMaxOffsetY(), Random);
            p = TGPPointF{x, y};
        }
        o.SetCharOffsets(list);
    });
    SelectOffset(DGOffsets->Col());
    DGOffsets->update();
    Changed(true);
}

// The source column must be read first, since SelectRotate makes the target current. Both indices
// are checked against the list before the move; the length does not change, so a repaint is
// enough.
void TFraTanzendeZeichen::MoveRotate(int32_t Column)
{
    const int32_t from = DGRotates->Col();
    WithOwner(this, [&](auto& o) {
        if (size_t(from) < o.CharRotates().size() && size_t(Column) < o.CharRotates().size())
            o.CharRotatesMove(from, Column);
    });
    SelectRotate(Column);
    DGRotates->update();
    Changed(true);
}

// Moves x and y together as one point. The inputs show the same point as before, now at its new
// column.
void TFraTanzendeZeichen::MoveOffset(int32_t Column)
{
    const int32_t from = DGOffsets->Col();
    WithOwner(this, [&](auto& o) {
        if (size_t(from) < o.CharOffsets().size() && size_t(Column) < o.CharOffsets().size())
            o.CharOffsetsMove(from, Column);
    });
    SelectOffset(Column);
    DGOffsets->update();
    Changed(true);
}
