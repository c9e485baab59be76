/*
 * A modal dialog whose working state is the row order of a tree list. FillAbfrage loads the rows
 * from Variablen(), dropEvent or MoveSelected rearranges them, and Uebernehmen passes the result
 * of Order back. Each row carries the pointer to its variable, so no second list has to be kept in
 * step with the display. Both ways of moving a row update the move buttons and enable
 * BtnUebernehmen. The dialog ends with 6 when the order was written back, and Execute turns
 * exactly that result into true.
 */
#include "variables/ui/AbfrageReihenfolgeDlg.h"

#include "foundation/settings/Zentral.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "variables/VarZaehler.h"
#include "variables/Variablen.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The address is held in the row as a plain number. FillAbfrage stores it from a TVarBasis*, and
// it must be cast back to exactly that type; storing a derived pointer there could give a
// different address.
TVarBasis* VariableOfItem(const QTreeWidgetItem* Item)
{
    return reinterpret_cast<TVarBasis*>(Item->data(0, Qt::UserRole).value<quintptr>());
}

// The list accepts only its own rows; a dropped row lands before the row under the drop point, or at the end.
class TPromptList : public QTreeWidget {
public:
    explicit TPromptList(QWidget* Parent) : QTreeWidget(Parent) {}
    std::function<void()> OnMoved;

protected:
    void dropEvent(QDropEvent* Event) override
    {
        if (Event->source() != this) {
            Event->ignore();
            return;
        }
        QTreeWidgetItem* dragged = currentItem();
        if (!dragged)
            return;
        QTreeWidgetItem* target = itemAt(Event->position().toPoint());
        const int from = indexOfTopLevelItem(dragged);
        takeTopLevelItem(from);
        // The target's index is looked up after the dragged row is taken out, because the rows
        // behind it have moved up by then. With A, B, C, D and A dropped on C, the list is B, C, D
        // at this point, C has index 1, and the result is B, A, C, D.
        const int to = target && target != dragged ? indexOfTopLevelItem(target) : topLevelItemCount();
        insertTopLevelItem(to, dragged);
        setCurrentItem(dragged);
        // The row has already been moved by hand. If the drag were reported as a move, the Qt view
        // would remove the dragged row itself once the drag ends.
        Event->setDropAction(Qt::IgnoreAction);
        Event->accept();
        if (OnMoved)
            OnMoved();
    }
};

} // namespace

TDlgAbfrageReihenfolge::TDlgAbfrageReihenfolge(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgAbfrageReihenfolge"));
    setWindowTitle(QStringLiteral("Abfragereihenfolge bearbeiten:"));
    auto* box = new QHBoxLayout(this);
    auto* list = new TPromptList(this);
    LVVariablen = list;
    LVVariablen->setColumnCount(3);
    LVVariablen->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Abfragetext"), QStringLiteral("Typ")});
    LVVariablen->setRootIsDecorated(false);
    LVVariablen->setSelectionMode(QAbstractItemView::SingleSelection);
    LVVariablen->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVVariablen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVVariablen->setDragDropMode(QAbstractItemView::InternalMove);
    LVVariablen->setAccessibleName(QStringLiteral("Abfragen"));
    LVVariablen->header()->setSectionsClickable(false);
    LVVariablen->header()->setMinimumSectionSize(50);
    LVVariablen->setColumnWidth(0, 100);
    LVVariablen->setColumnWidth(1, 370);
    LVVariablen->setColumnWidth(2, 105);
    LVVariablen->setMinimumSize(600, 260);
    box->addWidget(LVVariablen, 1);
    auto* knoepfe = new QVBoxLayout;
    BtnMoveUp = new QPushButton(QStringLiteral("Nach oben"), this);
    BtnMoveDown = new QPushButton(QStringLiteral("Nach unten"), this);
    BtnMoveFirst = new QPushButton(QStringLiteral("An den Anfang"), this);
    BtnMoveLast = new QPushButton(QStringLiteral("An das Ende"), this);
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnVerwerfen = new QPushButton(QStringLiteral("Verwerfen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    for (QPushButton* b : {BtnMoveUp, BtnMoveDown, BtnMoveFirst, BtnMoveLast})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    for (QPushButton* b : {BtnUebernehmen, BtnVerwerfen, BtnHilfe})
        knoepfe->addWidget(b);
    box->addLayout(knoepfe);
    BtnUebernehmen->setDefault(true);
    BtnUebernehmen->setEnabled(false);

    // A drop does not go through MoveSelected, so this callback does the same follow-up work.
    list->OnMoved = [this] {
        UpdateButtons();
        BtnUebernehmen->setEnabled(true);
    };
    connect(LVVariablen, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(BtnMoveUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(BtnMoveDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(BtnMoveFirst, &QPushButton::clicked, this, [this] { MoveSelected(-2); });
    connect(BtnMoveLast, &QPushButton::clicked, this, [this] { MoveSelected(2); });
    // The order is written back before the dialog closes with 6. Escape or the window frame ends
    // it with another result and without writing.
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] {
        Uebernehmen();
        done(6);
    });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { done(7); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowProgramHelp(200); });
}

void TDlgAbfrageReihenfolge::FillAbfrage()
{
    LVVariablen->clear();
    TVarBasis* v = nullptr;
    // start is true for the first call alone. v lives outside the loop, so each later call
    // receives the value the previous one left.
    for (bool start = true; Variablen().GetAbfrage(v, start); start = false) {
        // Stays empty for a variable that is neither of the two types tested below.
        QString frage;
        if (auto* abfrage = dynamic_cast<TVarAbfrage*>(v))
            frage = abfrage->FAbfrageText;
        else if (auto* zaehler = dynamic_cast<TVarZaehler*>(v))
            frage = zaehler->Abfragetext();
        auto* item = new QTreeWidgetItem({v->Name(), frage, v->VarTypeName()});
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(v)));
        // Without the drop flag a row cannot take another row as its child; the drop indicator
        // shows a place between rows instead.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        LVVariablen->addTopLevelItem(item);
    }
    LVVariablen->setCurrentItem(nullptr);
    UpdateButtons();
}

std::vector<TVarBasis*> TDlgAbfrageReihenfolge::Order() const
{
    std::vector<TVarBasis*> order;
    for (int i = 0; i < LVVariablen->topLevelItemCount(); ++i)
        order.push_back(VariableOfItem(LVVariablen->topLevelItem(i)));
    return order;
}

void TDlgAbfrageReihenfolge::UpdateButtons()
{
    QTreeWidgetItem* item = LVVariablen->currentItem();
    const int index = item ? LVVariablen->indexOfTopLevelItem(item) : -1;
    const bool up = index > 0;
    const bool down = index >= 0 && index < LVVariablen->topLevelItemCount() - 1;
    BtnMoveUp->setEnabled(up);
    BtnMoveFirst->setEnabled(up);
    BtnMoveDown->setEnabled(down);
    BtnMoveLast->setEnabled(down);
}

// -2 and 2 are codes for the two ends, while -1 and 1 are added to the index and clamped. With
// five rows and the last one current, Step 1 gives clamp(5, 0, 4) = 4, which equals from, so
// nothing moves and BtnUebernehmen keeps its state.
void TDlgAbfrageReihenfolge::MoveSelected(int Step)
{
    QTreeWidgetItem* item = LVVariablen->currentItem();
    if (!item)
        return;
    const int from = LVVariablen->indexOfTopLevelItem(item);
    const int last = LVVariablen->topLevelItemCount() - 1;
    const int to = Step == -2 ? 0 : Step == 2 ? last : std::clamp(from + Step, 0, last);
    if (to == from)
        return;
    LVVariablen->takeTopLevelItem(from);
    LVVariablen->insertTopLevelItem(to, item);
    // Taking out the current row makes Qt choose another one, so the moved row is made current
    // again and repeated clicks keep moving it.
    LVVariablen->setCurrentItem(item);
    UpdateButtons();
    BtnUebernehmen->setEnabled(true);
}

void TDlgAbfrageReihenfolge::Uebernehmen()
{
    Variablen().UpdateAbfrage(Order());
    LayoutModified = true;
}

bool TDlgAbfrageReihenfolge::Execute()
{
    TDlgAbfrageReihenfolge dlg;
    dlg.FillAbfrage();
    return dlg.exec() == 6;
}
