/*
 * Makes an input grid readable through Qt's accessibility framework. The factory at the end wraps
 * a grid in a table interface, which hands out the grid's real child widgets first and then one
 * interface for each data row. Row interfaces are created when a caller first asks for them, are
 * registered with Qt under an id, and read their name, position and state from the grid at the
 * moment of the query, so they hold no copy of its data. The table owns those registrations and
 * removes them when it goes.
 */
#include "ui/controls/grid/InputGridAccessible.h"

#include "ui/controls/grid/GridColumns.h"
#include "ui/controls/grid/InputStuff.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace {

class TAccessibleGridRow : public QAccessibleInterface {
public:
    TAccessibleGridRow(TInputGrid* Grid, int32_t Row) : FGrid(Grid), FRow(Row) {}

    // A row interface can outlive its row, since the table keeps it when the grid shrinks; it is
    // then invalid until the grid has that many rows again.
    bool isValid() const override { return FGrid && FRow < FGrid->ItemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FGrid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Row; }

    QString text(QAccessible::Text T) const override
    {
        if (T != QAccessible::Name || !isValid())
            return QString();
        QStringList cells;
        for (int32_t c = 0; c < FGrid->ColCount(); ++c)
            if (const QString t = FGrid->GetCellText(c, FRow); !t.isEmpty())
                cells << t;
        const QString texts = cells.join(QStringLiteral(", "));
        return (FGrid->Options() & igoRowNumbers)
            ? QString::number(FGrid->TopRowNo() + FRow) + QStringLiteral(": ") + texts
            : texts;
    }

    QRect rect() const override
    {
        if (!isValid() || FGrid->ColCount() == 0)
            return QRect();
        TRect r;
        FGrid->GridRectToScreenRect(TRect(0, FRow, FGrid->ColCount() - 1, FRow), r, false);
        if (r.IsEmpty())
            return QRect();
        return QRect(FGrid->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.selected = FGrid->Row() == FRow;
        s.focused = s.selected && FGrid->hasFocus();
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        // The first check-box column alone decides the checked state; checkable is set even when
        // DoGetCheck returns false.
        for (int32_t c = 0; c < FGrid->ColCount(); ++c)
            if (FGrid->Columns()->Items(c)->GridColType() == gctCheckBox) {
                s.checkable = true;
                bool checked = false;
                if (FGrid->DoGetCheck(c, FRow, checked))
                    s.checked = checked;
                break;
            }
        return s;
    }

private:
    // QPointer turns null when the grid is destroyed, so isValid reports false instead of touching
    // a dead widget.
    QPointer<TInputGrid> FGrid;
    int32_t FRow;
};

class TAccessibleInputGrid : public QAccessibleWidget {
public:
    explicit TAccessibleInputGrid(TInputGrid* Grid) : QAccessibleWidget(Grid, QAccessible::Table) {}
    ~TAccessibleInputGrid() override
    {
        // Rows have no QObject whose destruction would remove them from Qt's cache, so they are
        // removed here by id.
        for (QAccessible::Id id : FRows)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + Grid()->ItemCount(); }

    QAccessibleInterface* child(int Index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (Index < widgets)
            return QAccessibleWidget::child(Index);
        const int row = Index - widgets;
        if (row >= Grid()->ItemCount())
            return nullptr;
        // Fills every gap up to the wanted row, so that the position in FRows equals the row
        // number: asking for row 3 first registers rows 0 to 3.
        while (int(FRows.size()) <= row)
            FRows.push_back(
                QAccessible::registerAccessibleInterface(new TAccessibleGridRow(Grid(), int32_t(FRows.size()))));
        return QAccessible::accessibleInterface(FRows[size_t(row)]);
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        // A row registered earlier but now past the end of the grid gives -1.
        for (size_t i = 0; i < FRows.size(); ++i)
            if (QAccessible::accessibleInterface(FRows[i]) == Child)
                return int(i) < Grid()->ItemCount() ? QAccessibleWidget::childCount() + int(i) : -1;
        return QAccessibleWidget::indexOfChild(Child);
    }

private:
    TInputGrid* Grid() const { return static_cast<TInputGrid*>(widget()); }
    mutable std::vector<QAccessible::Id> FRows;
};

} // namespace

QAccessibleInterface* AccessibleInputGrid(QObject* Object)
{
    if (auto* grid = dynamic_cast<TInputGrid*>(Object))
        return new TAccessibleInputGrid(grid);
    return nullptr;
}
