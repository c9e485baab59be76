#include "ui/controls/DataComboBox.h"

#include "platform/rtl/Exceptions.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {
constexpr int ObjectRole = Qt::UserRole + 1;
}

// ---------------------------------------------------------------- TComboItems

void TComboItems::Check(int Index) const
{
    if (Index < 0 || Index >= FBox->count())
        throw EStringListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Index)}));
}

QString TComboItems::Get(int Index) const
{
    Check(Index);
    return FBox->itemText(Index);
}

void TComboItems::Put(int Index, const QString& S)
{
    Check(Index);
    FBox->setItemText(Index, S);
}

TObject* TComboItems::GetObject(int Index) const
{
    Check(Index);
    return reinterpret_cast<TObject*>(FBox->itemData(Index, ObjectRole).value<quintptr>());
}

void TComboItems::PutObject(int Index, TObject* AObject)
{
    Check(Index);
    FBox->setItemData(Index, QVariant::fromValue(reinterpret_cast<quintptr>(AObject)), ObjectRole);
}

void TComboItems::InsertObject(int Index, const QString& S, TObject* AObject)
{
    if (Index < 0 || Index > FBox->count())
        throw EStringListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Index)}));
    FBox->insertItem(Index, S);
    FBox->setItemData(Index, QVariant::fromValue(reinterpret_cast<quintptr>(AObject)), ObjectRole);
}

void TComboItems::Delete(int Index)
{
    Check(Index);
    FBox->removeItem(Index);
}

// ---------------------------------------------------------------- TDataComboBox

class TDataComboBox::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDataComboBox* Box) : QStyledItemDelegate(Box), FBox(Box) {}
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        TOwnerDrawState state;
        if (Option.state & QStyle::State_Selected)
            state |= odSelected;
        if (!(Option.state & QStyle::State_Enabled))
            state |= odDisabled;
        const QRect r = Option.rect;
        FBox->DrawItem(P, Index.row(), TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), state);
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FBox->ItemHeight());
    }

private:
    TDataComboBox* FBox;
};

TDataComboBox::TDataComboBox(QWidget* AOwner) : TWinControlBase<QComboBox>(AOwner), FItems(this)
{
    setItemDelegate(new TDelegate(this));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (OnClick)
            OnClick(this);
    });
}

TDataComboBox::~TDataComboBox() = default;

void TDataComboBox::SetItemHeight(int32_t Value)
{
    FItemHeight = Value;
    update();
}

bool TDataComboBox::DroppedDown() const
{
    return view() && view()->isVisible();
}

intptr_t TDataComboBox::Data(int32_t Index) const
{
    return reinterpret_cast<intptr_t>(FItems.GetObject(Index));
}

int32_t TDataComboBox::AddData(const QString& Text, intptr_t Datum)
{
    return FItems.AddObject(Text, reinterpret_cast<TObject*>(Datum));
}

void TDataComboBox::SelectByData(intptr_t Value)
{
    int32_t found = -1;
    for (int32_t i = 0; i < count(); ++i)
        if (Data(i) == Value) {
            found = i;
            break;
        }
    setCurrentIndex(found);
    if (found < 0 && FNoData)
        for (int32_t i = 0; i < count(); ++i)
            if (Data(i) == *FNoData) {
                setCurrentIndex(i);
                break;
            }
    update();
}

void TDataComboBox::SelectByValue(int32_t Value)
{
    if (!OnSetValue) {
        SelectByData(Value);
        return;
    }
    for (int32_t i = 0; i < count(); ++i)
        if (!(FNoData && Data(i) == *FNoData) && OnSetValue(this, Data(i), Value)) {
            setCurrentIndex(i);
            break;
        }
    update();
}

int32_t TDataComboBox::SelectedValue()
{
    if (currentIndex() < 0)
        return FNoData ? static_cast<int32_t>(*FNoData) : -1;
    const intptr_t datum = Data(currentIndex());
    return OnGetValue ? OnGetValue(this, datum) : static_cast<int32_t>(datum);
}

void TDataComboBox::DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    const QPalette& pal = palette();
    const bool selected = State.testFlag(odSelected);
    Canvas->save();
    Canvas->setBrush(selected ? pal.highlight() : pal.base());
    Canvas->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State, Canvas);
    } else {
        const QRect r(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
        Canvas->fillRect(r, Canvas->brush());
        Canvas->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, itemText(Index));
    }
    Canvas->restore();
}

void TDataComboBox::paintEvent(QPaintEvent* Event)
{
    if (FStyle != csOwnerDrawFixed && FStyle != csOwnerDrawVariable) {
        QComboBox::paintEvent(Event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState state = odComboBoxEdit;
    if (hasFocus())
        state |= odSelected | odFocused;
    DrawItem(&painter, currentIndex(), TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), state);
}
