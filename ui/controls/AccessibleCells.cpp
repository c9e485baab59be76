/*
 * Presents the cells a widget paints by itself as children of an accessible list.
 * AccessibleCellList wraps a suitable widget in the list interface, which makes cell interfaces on
 * demand and keeps their ids until it is destroyed. A cell holds just a widget pointer and an
 * index and asks the widget anew on each query, so a changed name, place or selection needs no
 * update here.
 */
#include "ui/controls/AccessibleCells.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

class TAccessibleCell : public QAccessibleInterface {
public:
    TAccessibleCell(QWidget* Widget, int32_t Index) : FWidget(Widget), FIndex(Index) {}

    bool isValid() const override { return Source() && FIndex < Source()->AccessibleCellCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FWidget.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text T) const override
    {
        return T == QAccessible::Name && isValid() ? Source()->AccessibleCellName(FIndex) : QString();
    }
    QRect rect() const override
    {
        if (!isValid() || !FWidget->isVisible())
            return {};
        const QRect r = Source()->AccessibleCellRect(FIndex);
        return r.isEmpty() ? QRect() : QRect(FWidget->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.selected = Source()->AccessibleCellSelected(FIndex);
        // Covers a hidden widget as well as a cell without a shown place, since rect() is empty
        // for both.
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

private:
    const TAccessibleCellSource* Source() const { return dynamic_cast<const TAccessibleCellSource*>(FWidget.data()); }
    // Clears itself when the widget is destroyed; Source() then yields null and isValid() turns
    // false, which the queries for text, place and state check first.
    QPointer<QWidget> FWidget;
    int32_t FIndex;
};

class TAccessibleCellList : public QAccessibleWidget {
public:
    explicit TAccessibleCellList(QWidget* Widget) : QAccessibleWidget(Widget, QAccessible::List) {}
    ~TAccessibleCellList() override
    {
        // Registering handed the cell interfaces to Qt's cache, so they are released there by id,
        // not with delete.
        for (QAccessible::Id id : FCells)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return QAccessibleWidget::childCount() + Cells(); }
    QAccessibleInterface* child(int Index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (Index < widgets)
            return QAccessibleWidget::child(Index);
        // Child widgets take the first indexes and cells follow: with 2 widgets and 5 cells, index
        // 4 is cell 2 and index 7 is past the end.
        const int cell = Index - widgets;
        if (cell >= Cells())
            return nullptr;
        // Fills without gaps, so that a position in FCells equals the cell's index: asking first
        // for cell 3 makes cells 0 to 3.
        while (int(FCells.size()) <= cell)
            FCells.push_back(
                QAccessible::registerAccessibleInterface(new TAccessibleCell(widget(), int32_t(FCells.size()))));
        return QAccessible::accessibleInterface(FCells[size_t(cell)]);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        // Entries stay when the widget's cell count drops, so a match beyond the current count
        // answers -1.
        for (size_t i = 0; i < FCells.size(); ++i)
            if (QAccessible::accessibleInterface(FCells[i]) == Child)
                return int(i) < Cells() ? QAccessibleWidget::childCount() + int(i) : -1;
        return QAccessibleWidget::indexOfChild(Child);
    }

private:
    int Cells() const
    {
        const auto* source = dynamic_cast<const TAccessibleCellSource*>(widget());
        return source ? source->AccessibleCellCount() : 0;
    }
    mutable std::vector<QAccessible::Id> FCells;
};

} // namespace

QAccessibleInterface* AccessibleCellList(QObject* Object)
{
    auto* widget = qobject_cast<QWidget*>(Object);
    if (widget && dynamic_cast<TAccessibleCellSource*>(widget))
        return new TAccessibleCellList(widget);
    return nullptr;
}
