/*
 * Gives combo boxes and a list box entries that carry a pointer-sized datum in a model role of
 * their own, beside the display text. The combo boxes reach their entries through a string list
 * that reads and writes the Qt items directly, so there is no second copy to keep in step.
 * Painting goes from a shared delegate into the control's DrawItem, which calls the owner's
 * handler or draws the text itself; the closed box of the non-editable styles takes the same route
 * from paintEvent. Selecting by datum uses one search for both kinds of control, with NoData as
 * the fallback. In the list box, SetItemIndex silences Qt's own signal and reports a change
 * itself.
 */
#include "ui/controls/DataComboBox.h"

#include "foundation/settings/Basics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/SwitchedOff.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>
#include <iterator>

namespace {
// A role apart from the display text, so rewriting an entry's text leaves its datum alone.
constexpr int DataRole = Qt::UserRole + 1;

// The datum travels as unsigned and is cast back on reading, so negative values survive: -1 is
// stored as the largest quintptr and DatumOf turns it into -1 again.
QVariant DatumVariant(intptr_t Datum) { return QVariant::fromValue(quintptr(Datum)); }
// An entry that never got a datum holds an invalid variant, which reads as 0, the same as a stored
// 0.
intptr_t DatumOf(const QVariant& V) { return intptr_t(V.value<quintptr>()); }

[[noreturn]] void ListIndexError(int Index)
{
    throw EStringListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Index)}));
}

// Only three flags come from Qt here. The list box's DrawItem adds odHotLight itself, and the
// combo box's paintEvent builds its own state with odComboBoxEdit.
TOwnerDrawState StateOf(const QStyleOptionViewItem& Option)
{
    TOwnerDrawState state;
    if (Option.state & QStyle::State_Selected)
        state |= odSelected;
    if (!(Option.state & QStyle::State_Enabled))
        state |= odDisabled;
    if (Option.state & QStyle::State_HasFocus)
        state |= odFocused;
    return state;
}

// QRect's right and bottom name the last pixel inside, while TRect's name the first one outside. A
// QRect at x 0 with width 10 has right() 9 and becomes Right 10.
TRect RectOf(const QRect& R) { return TRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }

// Hands the painting of every entry to the control's DrawItem, at the control's item height.
template <class TBox>
class TItemDelegate : public QStyledItemDelegate {
public:
    // The box is also the QObject parent. setItemDelegate takes no ownership, so this is what
    // deletes the delegate, and it keeps FBox from outliving its target.
    explicit TItemDelegate(TBox* Box) : QStyledItemDelegate(Box), FBox(Box) {}
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        FBox->DrawItem(P, Index.row(), RectOf(Option.rect), StateOf(Option));
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Only the height is replaced; the width stays Qt's measure of the entry.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FBox->ItemHeight());
    }

private:
    TBox* FBox;
};

// The first of Count items whose datum is P; else the first carrying NoData (when not 0); else -1.
template <class TDataAt>
int32_t IndexOfData(int32_t Count, TDataAt DataAt, intptr_t P, intptr_t NoData)
{
    // The search for P runs to the end before NoData is tried, so an exact match wins even behind
    // a NoData entry. With data 7, 5, 9 and NoData 7, P = 9 gives 2 and P = 4 gives 0; with NoData
    // 0, P = 4 gives -1.
    for (int32_t i = 0; i < Count; ++i)
        if (DataAt(i) == P)
            return i;
    if (NoData != 0)
        for (int32_t i = 0; i < Count; ++i)
            if (DataAt(i) == NoData)
                return i;
    return -1;
}
} // namespace

// ---------------------------------------------------------------- TMyComboBoxStrings

QString TMyComboBoxStrings::Get(int Index) const
{
    return Index >= 0 && Index < FBox->count() ? FBox->itemText(Index) : QString();
}

void TMyComboBoxStrings::Put(int Index, const QString& S)
{
    if (Index < 0 || Index >= FBox->count())
        ListIndexError(Index);
    const int selected = FBox->currentIndex();
    FBox->setItemText(Index, S);
    FBox->setCurrentIndex(selected);
}

TObject* TMyComboBoxStrings::GetObject(int Index) const
{
    if (Index < 0 || Index >= FBox->count())
        ListIndexError(Index);
    // Only the bits of the pointer are carried and it is never dereferenced here, which is why
    // TDataComboBox can pass plain integers through it.
    return reinterpret_cast<TObject*>(DatumOf(FBox->itemData(Index, DataRole)));
}

void TMyComboBoxStrings::PutObject(int Index, TObject* AObject)
{
    if (Index < 0 || Index >= FBox->count())
        ListIndexError(Index);
    FBox->setItemData(Index, DatumVariant(reinterpret_cast<intptr_t>(AObject)), DataRole);
}

void TMyComboBoxStrings::InsertObject(int Index, const QString& S, TObject* AObject)
{
    // Unlike the other methods, this accepts Index equal to the count, which appends.
    if (Index < 0 || Index > FBox->count())
        ListIndexError(Index);
    const int selected = FBox->currentIndex();
    // The row must exist before its datum can be set. An existing selection moves along with its
    // item: inserting at 0 while item 2 is selected leaves the same item selected as 3.
    FBox->insertItem(Index, S);
    FBox->setItemData(Index, DatumVariant(reinterpret_cast<intptr_t>(AObject)), DataRole);
    // Inserting keeps "no selection" as it was (the list would otherwise select the first item).
    if (selected < 0)
        FBox->setCurrentIndex(-1);
}

void TMyComboBoxStrings::Delete(int Index)
{
    if (Index < 0 || Index >= FBox->count())
        ListIndexError(Index);
    FBox->removeItem(Index);
}

// ---------------------------------------------------------------- TMyComboBox

TMyComboBox::TMyComboBox(QWidget* AOwner) : TWinControlBase<QComboBox>(AOwner), FItems(this)
{
    setItemDelegate(new TItemDelegate<TMyComboBox>(this));
    // FStyle already holds csDropDown, but a new QComboBox is not editable; this call is what
    // creates the line edit.
    SetStyle(csDropDown);
    // activated reports only the user's picks and stays silent on setCurrentIndex. OnSelect runs
    // before OnClick.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        Guarded([this] {
            if (OnSelect)
                OnSelect(this);
            if (OnClick)
                OnClick(this);
        });
    });
}

TMyComboBox::~TMyComboBox() = default;

void TMyComboBox::SetItemHeight(int32_t Value)
{
    // The getter returns the scaled value, so passing ItemHeight() back in scales twice: at 150
    // percent 16 becomes 24, and setting 24 gives 36.
    FItemHeight = ScaleToDpi(Value);
    update();
}

void TMyComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    const bool editable = Value == csDropDown || Value == csSimple;
    if (editable != isEditable()) {
        // setEditable creates or removes the line edit; the index is put back afterwards so that a
        // change of style does not cost the selection.
        const int selected = currentIndex();
        setEditable(editable);
        setCurrentIndex(selected);
    }
    update();
}

bool TMyComboBox::DroppedDown() const { return view() && view()->isVisible(); }

int32_t TMyComboBox::FindExact(const QString& S) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (itemText(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TMyComboBox::QueryText() const
{
    if (currentIndex() >= 0)
        return itemText(currentIndex());
    if ((FStyle == csDropDown || FStyle == csSimple) && lineEdit())
        return lineEdit()->text();
    return QString();
}

void TMyComboBox::ApplyText(const QString& S)
{
    // With items Red and Blue, "blue" selects index 1 in any style. "Green" clears the selection
    // in the list styles, while the editable styles keep it as edit text with index -1.
    const int32_t found = FindExact(S);
    if (FStyle == csDropDownList || FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable || found >= 0) {
        setCurrentIndex(found);
        return;
    }
    // The index goes first: clearing it also empties the line edit, and QueryText would prefer a
    // selected item to the typed text.
    setCurrentIndex(-1);
    if (lineEdit())
        lineEdit()->setText(S);
}

void TMyComboBox::showPopup()
{
    QComboBox::showPopup();
    // Applied at each drop, so a changed width needs no other update, and 0 takes back a minimum
    // set earlier.
    if (view())
        view()->setMinimumWidth(FDropDownWidth > 0 ? FDropDownWidth : 0);
}

void TMyComboBox::KeyPress(QChar& Key)
{
    FKeyPressed = true;
    // The guard clears the flag even when a handler called from the base KeyPress throws.
    const auto done = qScopeGuard([this] { FKeyPressed = false; });
    TWinControlBase<QComboBox>::KeyPress(Key);
}

void TMyComboBox::DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    const QPalette& pal = palette();
    const bool selected = State.testFlag(odSelected);
    // The painter is shared with the other entries or with the rest of the closed box, so pen and
    // brush must be put back at the end.
    Canvas->save();
    Canvas->setBrush(selected ? pal.highlight() : pal.base());
    Canvas->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    if (OnDrawItem) {
        // What the owner draws (colours, patterns, pictures) shows switched off with the box.
        const bool off = (State.testFlag(odDisabled) || !isEnabled()) && !FOwnSwitchedOffLook;
        // The handler gets the painter that PaintSwitchedOff supplies, not Canvas, and has to draw
        // on that one.
        PaintSwitchedOff(*Canvas, Rect.ToQRect(), off, pal, [&](QPainter& P) { OnDrawItem(this, Index, Rect, State, &P); });
    } else {
        const QRect r = Rect.ToQRect();
        Canvas->fillRect(r, Canvas->brush());
        // A negative index leaves just the background. While the box is off, the disabled text
        // colour replaces the selected one too.
        if (Index >= 0) {
            if (!isEnabled())
                Canvas->setPen(pal.color(QPalette::Disabled, QPalette::Text));
            // One line, centred, an ampersand drawn as itself.
            Canvas->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             itemText(Index));
        }
    }
    Canvas->restore();
}

void TMyComboBox::paintEvent(QPaintEvent* Event)
{
    // The two editable styles show their text in the line edit, so Qt paints them whole; the other
    // three are drawn below.
    if (FStyle != csOwnerDrawFixed && FStyle != csOwnerDrawVariable && FStyle != csDropDownList) {
        QComboBox::paintEvent(Event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The text is taken out of the option so that the entry comes from DrawItem alone and the
    // style contributes just the frame and arrow.
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() < 0) {
        // No item chosen: the note the box carries instead (a font that is not installed, and the one
        // drawn in its place) stands where the item would.
        if (!placeholderText().isEmpty()) {
            const QRect text = r.adjusted(3, 0, -2, 0);
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(placeholderText(), Qt::ElideRight, text.width()));
        }
        return;
    }
    // odComboBoxEdit lets a handler tell the closed box from a row of the list. With the focus the
    // entry also counts as selected and takes the highlight colours.
    TOwnerDrawState state = odComboBoxEdit;
    if (hasFocus())
        state |= odSelected | odFocused;
    if (!isEnabled())
        state |= odDisabled;
    Guarded([&] { DrawItem(&painter, currentIndex(), RectOf(r), state); });
}

// ---------------------------------------------------------------- TDataComboBox

TDataComboBox::TDataComboBox(QWidget* AOwner) : TMyComboBox(AOwner) { SetStyle(csOwnerDrawFixed); }

intptr_t TDataComboBox::Data(int32_t Index) const
{
    // Items() is not const, hence the cast; GetObject only reads.
    return reinterpret_cast<intptr_t>(const_cast<TDataComboBox*>(this)->Items()->GetObject(Index));
}

int32_t TDataComboBox::AddData(const QString& Text, intptr_t Datum)
{
    return Items()->AddObject(Text, reinterpret_cast<TObject*>(Datum));
}

// The index is tested first because Data raises for -1. A selected entry whose datum equals NoData
// gives the same answer as no selection.
intptr_t TDataComboBox::SelectedData() const { return currentIndex() < 0 ? FNoData : Data(currentIndex()); }

void TDataComboBox::SelectByData(intptr_t P)
{
    const int32_t found = IndexOfData(
        count(), [this](int32_t I) { return Data(I); }, P, FNoData);
    // When neither P nor NoData is found this is -1 and clears the selection, whereas
    // SelectByValue with a handler leaves the old one standing.
    setCurrentIndex(found);
    update();
}

int32_t TDataComboBox::SelectedValue() const
{
    // Without a handler the datum itself is the number, cut to 32 bits. That suits data stored as
    // integers, not pointers in a 64-bit program.
    if (!OnGetValue)
        return int32_t(SelectedData());
    const intptr_t data = SelectedData();
    if (data != 0)
        return OnGetValue(const_cast<TDataComboBox*>(this), data);
    return 0; // neither a selection nor NoData: the handler is not asked
}

void TDataComboBox::SelectByValue(int32_t V)
{
    if (!OnSetValue) {
        SelectByData(intptr_t(V));
        return;
    }
    for (int32_t i = 0; i < count(); ++i) {
        const intptr_t data = Data(i);
        // Entries with datum 0 are not offered to the handler, so an empty entry cannot be chosen
        // this way.
        if (data != 0 && OnSetValue(this, data, V)) {
            setCurrentIndex(i);
            return;
        }
    }
}

int32_t TDataComboBox::GetValues(int32_t Index) const
{
    // -1 can also be a stored value, so by itself it does not prove a bad index.
    return Index >= 0 && Index < count() ? int32_t(Data(Index)) : -1;
}

void TDataComboBox::SetValues(int32_t Index, int32_t Value)
{
    if (Index >= 0 && Index < count())
        Items()->PutObject(Index, reinterpret_cast<TObject*>(intptr_t(Value)));
}

void TDataComboBox::DeleteItem(intptr_t Item)
{
    for (int32_t i = 0; i < count(); ++i)
        if (Data(i) == Item) {
            // Removing shifts the later entries down, so the loop ends here; further entries with
            // the same datum stay.
            removeItem(i);
            return;
        }
}

// ---------------------------------------------------------------- TMyListBox

TMyListBox::TMyListBox(QWidget* AOwner) : TWinControlBase<QListWidget>(AOwner)
{
    setItemDelegate(new TItemDelegate<TMyListBox>(this));
    setFont(QFont(QStringLiteral("Arial")));
    // Qt may then measure one item for all, which fits because the delegate answers the same
    // height for every row.
    setUniformItemSizes(true);
    // Reports marks changed by Qt's own mouse and key handling or by SetSelected. SetItemIndex
    // blocks this signal and calls DoChanged itself.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Guarded([this] { DoChanged(); }); });
}

int32_t TMyListBox::AddData(const QString& Text, intptr_t Datum)
{
    // Passing the list as parent appends the item and gives the list ownership; count() - 1 is its
    // row as long as the list is not sorted.
    auto* item = new QListWidgetItem(Text, this);
    item->setData(DataRole, DatumVariant(Datum));
    return count() - 1;
}

intptr_t TMyListBox::Data(int32_t Index) const
{
    if (Index < 0 || Index >= count())
        ListIndexError(Index);
    return DatumOf(item(Index)->data(DataRole));
}

void TMyListBox::SetItemHeight(int32_t Value)
{
    FItemHeight = ScaleToDpi(Value);
    // Row heights come from the delegate's size hint, so a repaint would not be enough; the rows
    // must be laid out again.
    doItemsLayout();
}

void TMyListBox::SetMultiSelect(bool Value)
{
    // MultiSelect() reads this mode back, and it decides whether SetItemIndex moves the mark or
    // just the focus item.
    setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TMyListBox::SetSelected(int32_t Index, bool Value)
{
    if (QListWidgetItem* it = item(Index))
        it->setSelected(Value);
}

// With one choice this moves the mark; with multiple choice it moves only the focus item and
// leaves the marks as they are. Any value outside the rows counts as -1.
void TMyListBox::SetItemIndex(int32_t Value)
{
    if (Value < -1 || Value >= count())
        Value = -1;
    const int32_t before = ItemIndex();
    {
        // Silences the widget's signals only. The selection model is an object of its own and
        // still keeps the view up to date.
        const QSignalBlocker quiet(this);
        if (Value < 0) {
            if (!MultiSelect())
                clearSelection();
            // clearSelection leaves the current item in place, so it is reset separately; NoUpdate
            // keeps this from touching the marks.
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        } else if (MultiSelect()) {
            selectionModel()->setCurrentIndex(model()->index(Value, 0), QItemSelectionModel::NoUpdate);
        } else {
            setCurrentRow(Value);
        }
    }
    viewport()->update();
    // Compared with the index from before, so setting the same row again raises no OnChanged here.
    if (ItemIndex() != before)
        DoChanged();
}

int32_t TMyListBox::ItemIndex() const
{
    // With multiple choice the focus row is returned whether or not it is marked.
    if (MultiSelect())
        return currentRow();
    const QListWidgetItem* current = currentItem();
    return current && current->isSelected() ? currentRow() : -1;
}

intptr_t TMyListBox::SelectedData() const { return ItemIndex() < 0 ? FNoData : Data(ItemIndex()); }

void TMyListBox::SelectByData(intptr_t P)
{
    const int32_t found = IndexOfData(
        count(), [this](int32_t I) { return Data(I); }, P, FNoData);
    SetItemIndex(found);
    // SetItemIndex has moved just the focus in this mode, so the mark is added here; marks on
    // other rows stay.
    if (found >= 0 && MultiSelect())
        SetSelected(found, true);
}

int32_t TMyListBox::GetValues(int32_t Index) const { return Index >= 0 && Index < count() ? int32_t(Data(Index)) : -1; }

void TMyListBox::SetValues(int32_t Index, int32_t Value)
{
    if (Index >= 0 && Index < count())
        item(Index)->setData(DataRole, DatumVariant(intptr_t(Value)));
}

QString TMyListBox::QueryText() const { return ItemIndex() >= 0 ? item(ItemIndex())->text() : QString(); }

void TMyListBox::ApplyText(const QString& S)
{
    int32_t found = -1;
    // An empty text finds nothing, even if an entry has empty text, whereas MatchIndex lets it
    // match the first row.
    if (!S.isEmpty())
        for (int32_t i = 0; i < count() && found < 0; ++i)
            if (item(i)->text().compare(S, Qt::CaseInsensitive) == 0)
                found = i;
    SetItemIndex(found);
}

int32_t TMyListBox::MatchIndex(const QString& MatchText) const
{
    // With rows "Dark Blue" and "Blue", "blue" gives 1, since the prefix pass covers the whole
    // list first; "ark" gives 0 from the second pass. The selection is not touched.
    const QString match = MatchText.toLower();
    for (int32_t i = 0; i < count(); ++i)
        if (item(i)->text().toLower().startsWith(match))
            return i;
    for (int32_t i = 0; i < count(); ++i)
        if (item(i)->text().toLower().contains(match))
            return i;
    return -1;
}

void TMyListBox::ApplyHotLight(bool Value)
{
    FHotLight = Value;
    // Hot light and auto-select exclude each other: turning one on turns the other off, while
    // turning one off leaves the other as it is.
    if (Value)
        FAutoSelect = false;
    // Without tracking, Qt sends moves only while a button is held. The mouse events of a scroll
    // area arrive at its viewport, so that needs the setting too.
    setMouseTracking(FHotLight || FAutoSelect);
    viewport()->setMouseTracking(FHotLight || FAutoSelect);
}

void TMyListBox::ApplyAutoSelect(bool Value)
{
    FAutoSelect = Value;
    if (Value) {
        FHotLight = false;
        // The leading run can mark several rows, which needs multiple choice. Turning auto-select
        // off does not restore the earlier mode.
        SetMultiSelect(true);
    }
    setMouseTracking(FHotLight || FAutoSelect);
    viewport()->setMouseTracking(FHotLight || FAutoSelect);
}

void TMyListBox::ApplyAutoSelectIndex(int32_t N)
{
    // Negative values become 0, so the run always starts with row 0. N = 2 in a list of five marks
    // rows 0 to 2 and unmarks 3 and 4.
    N = qMax(0, N);
    if (N == FAutoSelectIdx)
        return;
    FAutoSelectIdx = N;
    {
        // Otherwise each row that changes would raise OnChanged; OnAutoSelect reports the finished
        // run once.
        const QSignalBlocker quiet(this);
        for (int32_t i = 0; i < count(); ++i)
            item(i)->setSelected(i <= N);
    }
    if (OnAutoSelect)
        OnAutoSelect(this);
    // Drops the focus item. With multiple choice, which ApplyAutoSelect switches on, the run just
    // marked stays.
    SetItemIndex(-1);
}

void TMyListBox::ApplyDividerIndex(int32_t Value)
{
    if (FDividerIndex != Value) {
        FDividerIndex = Value;
        viewport()->update();
    }
}

int32_t TMyListBox::ItemAtPos(QPoint P) const
{
    // P is in viewport coordinates, as the mouse handlers deliver it.
    const QModelIndex index = indexAt(P);
    return index.isValid() ? index.row() : -1;
}

void TMyListBox::DoSelected()
{
    if (OnSelected)
        OnSelected(this);
    // The handler may have hidden a window around the list. The hot row is then forgotten, so it
    // is not still drawn hot when the list shows again.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (!w->isVisible()) {
            FHotLightIdx = -1;
            break;
        }
}

void TMyListBox::DoChanged()
{
    if (OnChanged)
        OnChanged(this);
}

void TMyListBox::Click()
{
    // OnSelected runs before the base class handles the click.
    DoSelected();
    TWinControlBase<QListWidget>::Click();
}

void TMyListBox::KeyPress(QChar& Key)
{
    // Key is passed by reference, so the test for Enter (13) sees whatever the base class left in
    // it.
    TWinControlBase<QListWidget>::KeyPress(Key);
    if (Key == QChar(13))
        DoSelected();
}

void TMyListBox::DefaultKeyPress(QKeyEvent* Event)
{
    // The state from before the key is kept because the effect of a key is found by comparison,
    // not from the key itself.
    const int32_t before = ItemIndex();
    const QList<QListWidgetItem*> marked = selectedItems();
    TWinControlBase<QListWidget>::DefaultKeyPress(Event);
    // As the platform's list: a key that moves the focus item, or finds it where it stands, marks it.
    static constexpr int Moving[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    if (!MultiSelect() && currentItem() && !currentItem()->isSelected() &&
        std::find(std::begin(Moving), std::end(Moving), Event->key()) != std::end(Moving))
        currentItem()->setSelected(true);
    // The base Click is called directly, so OnSelected is not raised here; KeyUp raises it when a
    // paging or arrow key is released.
    if (ItemIndex() != before || selectedItems() != marked)
        TWinControlBase<QListWidget>::Click();
}

void TMyListBox::KeyUp(uint16_t& Key, TShiftState Shift)
{
    TWinControlBase<QListWidget>::KeyUp(Key, Shift);
    // The virtual key codes from VK_PRIOR to VK_DOWN cover the page keys, End, Home and all four
    // arrows. OnSelected follows the release even if the mark did not move.
    if (Key >= VK_PRIOR && Key <= VK_DOWN)
        DoSelected();
}

void TMyListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // Set only by mousePressEvent during a right press, so other buttons pass straight to the base
    // class.
    if (FInRightClick) {
        const int32_t index = ItemAtPos(QPoint(X, Y));
        if (index >= 0 && CanSelectItem(index)) {
            if (!MultiSelect()) {
                // A right press on a row that is already marked keeps a multiple selection whole;
                // on an unmarked row it replaces the marks with that row.
                SetItemIndex(index);
            } else if (!Selected(index)) {
                const QSignalBlocker quiet(this);
                clearSelection();
                SetSelected(index, true);
                selectionModel()->setCurrentIndex(model()->index(index, 0), QItemSelectionModel::NoUpdate);
            }
            // Runs before the base class sees the press, so its handlers find the new selection in
            // place.
            Click();
        }
    }
    TWinControlBase<QListWidget>::MouseDown(Button, Shift, X, Y);
}

void TMyListBox::mousePressEvent(QMouseEvent* Event)
{
    // A right press is not handed to Qt's own handler, which would select the row whatever
    // RightClickSelect says.
    if (Event->button() != Qt::RightButton) {
        TWinControlBase<QListWidget>::mousePressEvent(Event);
        return;
    }
    // The right button selects only with RightClickSelect, and then as the list's own rule says.
    FInRightClick = FRightClickSelect;
    // The flag lasts for this one press, also when it is left by an exception.
    const auto done = qScopeGuard([this] { FInRightClick = false; });
    const QPoint p = Event->position().toPoint();
    Guarded([&] { MouseDown(mbRight, ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y()); });
}

void TMyListBox::mouseMoveEvent(QMouseEvent* Event)
{
    // With neither mode on, Qt handles the move. Otherwise its handler is skipped, so dragging
    // does not select, and MouseMove is called directly below.
    if (!FHotLight && !FAutoSelect) {
        TWinControlBase<QListWidget>::mouseMoveEvent(Event);
        return;
    }
    const QPoint p = Event->position().toPoint();
    // While a button is held the mouse is grabbed, and moves from outside the viewport still
    // arrive.
    if (!viewport()->rect().contains(p)) {
        FHotLightIdx = -1;
        viewport()->update();
        return;
    }
    Guarded([&] {
        const int32_t index = ItemAtPos(p);
        if (CanSelectItem(index)) {
            if (FHotLight) {
                // Repaints only on a change of row. Below the last item the index is -1, which the
                // default CanSelectItem lets through, so the hot light goes out.
                if (index != FHotLightIdx) {
                    FHotLightIdx = index;
                    viewport()->update();
                }
            } else if (FAutoSelect) {
                ApplyAutoSelectIndex(index);
            }
        }
        MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
    });
}

void TMyListBox::leaveEvent(QEvent* Event)
{
    TWinControlBase<QListWidget>::leaveEvent(Event);
    if (FHotLightIdx != -1) {
        FHotLightIdx = -1;
        viewport()->update();
    }
}

void TMyListBox::DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    const QPalette& pal = palette();
    Canvas->save();
    QFont font = this->font();
    const bool selected = State.testFlag(odSelected);
    Canvas->setBrush(selected ? pal.highlight() : pal.base());
    Canvas->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    if (FHotLight && Index == FHotLightIdx) {
        // Set before the handlers run, so OnDrawItem sees the hot state too. A selected row gets
        // the underline but keeps its highlight text colour.
        State |= odHotLight;
        font.setUnderline(true);
        if (!selected)
            Canvas->setPen(pal.color(QPalette::Link));
    }
    Canvas->setFont(font);
    // Runs on both drawing paths and gets no painter; OnPrepareDrawItem gets one but runs only for
    // the built-in drawing.
    if (OnBeforeDrawItem)
        OnBeforeDrawItem(this, Index);
    QRect r = Rect.ToQRect();
    if (OnDrawItem) {
        PaintSwitchedOff(*Canvas, Rect.ToQRect(), State.testFlag(odDisabled) || !isEnabled(), pal,
                         [&](QPainter& P) { OnDrawItem(this, Index, Rect, State, &P); });
    } else {
        // The inner save confines what OnPrepareDrawItem changes to this entry's background and
        // text. Its brush takes effect because the fill below uses Canvas->brush().
        Canvas->save();
        if (OnPrepareDrawItem)
            OnPrepareDrawItem(this, Index, Canvas);
        Canvas->fillRect(r, Canvas->brush());
        if (Index < count()) {
            r = layoutDirection() == Qt::RightToLeft ? r.adjusted(0, 0, -2, 0) : r.adjusted(2, 0, 0, 0);
            const QString text = Canvas->fontMetrics().elidedText(item(Index)->text(), Qt::ElideRight, r.width());
            Canvas->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        }
        Canvas->restore();
    }
    // The divider: a double grey line between item DividerIndex and the next.
    if (FDividerIndex >= 0) {
        Canvas->setPen(QColor(128, 128, 128));
        // With DividerIndex 2 and item 2 ending at Bottom 48, item 2 draws at y 47 and item 3,
        // whose Top is 48, at y 49, leaving one row between the lines. The last item draws none,
        // as nothing follows it.
        if (Index == FDividerIndex && Index < count() - 1)
            Canvas->drawLine(r.left(), Rect.Bottom - 1, Rect.Right - 1, Rect.Bottom - 1);
        else if (Index == FDividerIndex + 1 && Index > 0)
            Canvas->drawLine(r.left(), Rect.Top + 1, Rect.Right - 1, Rect.Top + 1);
    }
    Canvas->restore();
}
