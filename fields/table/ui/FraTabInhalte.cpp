/*
 * Keeps an editable grid and the texts of a table in step. UpdateDGInhalte fills the grid from
 * FFeld; TakeGrid goes back, reading the whole grid in its visible row order and handing it over
 * in one SetInhalte call. Typing and cell changes start Timer1, and its timeout, focus leaving the
 * grid, Flush, a row move or a row button leads to TakeGrid. Filling() marks changes made by the
 * code itself so that they don't start that path. The grid must have the same columns as the table
 * whenever TakeGrid runs.
 */
#include "fields/table/ui/FraTabInhalte.h"

#include "fields/table/FeldTabelle.h"
#include "platform/rtl/Exceptions.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// The cell editor reports every key, so typed text can reach the table before the cell is left.
class TInhaltDelegate : public QStyledItemDelegate {
public:
    TInhaltDelegate(TFraTabInhalte* Frame) : QStyledItemDelegate(Frame), FFrame(Frame) {}
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(Parent, Option, Index);
        // textEdited fires for user input but not for setText, so loading the editor doesn't count
        // as typing.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QObject::connect(edit, &QLineEdit::textEdited, FFrame, [this, edit] { FFrame->Typed(edit); });
        return w;
    }
    // Hands the editor's text to the model without closing it.
    void Commit(QLineEdit* Editor) { emit const_cast<TInhaltDelegate*>(this)->commitData(Editor); }

private:
    TFraTabInhalte* FFrame;
};

// Walks up from W, counting W itself, so the cell editor inside the grid is within it. A null W
// gives false, which makes focus leaving the application count as leaving the grid.
bool Within(const QWidget* W, const QWidget* Ancestor)
{
    for (; W; W = W->parentWidget())
        if (W == Ancestor)
            return true;
    return false;
}

} // namespace

TFraTabInhalte::TFraTabInhalte(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 173);
    auto* spalte = new QHBoxLayout(this);
    SGInhalte = new QTableWidget(this);
    SGInhalte->setAccessibleName(QStringLiteral("Inhalte"));
    SGInhalte->setItemDelegate(new TInhaltDelegate(this));
    SGInhalte->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SGInhalte->verticalHeader()->setSectionsMovable(true);
    SGInhalte->verticalHeader()->setMinimumWidth(30);
    spalte->addWidget(SGInhalte, 1);
    auto* knoepfe = new QVBoxLayout;
    const auto knopf = [&](const QString& caption) {
        auto* b = new TImgButton(this);
        b->SetCaption(caption);
        knoepfe->addWidget(b);
        return b;
    };
    BtnZeHinzufuegen = knopf(QStringLiteral("Zeile anfügen"));
    BtnZeEinfuegen = knopf(QStringLiteral("Zeile einfügen"));
    BtnZeEntfernen = knopf(QStringLiteral("Zeile entfernen"));
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);

    DlgLoeschen = MakeLoeschenDialog(this, QStringLiteral("Zeile löschen?"));

    Timer1.setSingleShot(true);
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { Guarded([&] { TakeGrid(); }); });
    BtnZeHinzufuegen->OnClick = [this](TObject*) { AddRowClick(); };
    BtnZeEinfuegen->OnClick = [this](TObject*) { InsertRowClick(); };
    BtnZeEntfernen->OnClick = [this](TObject*) { RemoveRowClick(); };
    connect(SGInhalte, &QTableWidget::cellChanged, this, [this] {
        if (!FUpdating && FFeld)
            Timer1.start();
    });
    connect(SGInhalte->verticalHeader(), &QHeaderView::sectionMoved, this, [this] {
        if (!FUpdating)
            Guarded([&] { RowMoved(); });
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* alt, QWidget* neu) {
        // The timer test keeps focus changes without pending input from rewriting the table.
        if (Timer1.isActive() && Within(alt, SGInhalte) && !Within(neu, SGInhalte))
            Guarded([&] { Flush(); });
    });
}

TFraTabInhalte::~TFraTabInhalte() = default;

void TFraTabInhalte::ShowInfos() { UpdateDGInhalte(); }

// Throws away the grid's contents and any pending input, so text that is to be kept must go
// through TakeGrid first, as RowMoved does.
void TFraTabInhalte::UpdateDGInhalte()
{
    if (!FFeld)
        return;
    // setItem emits cellChanged, which would otherwise start the timer for text that came from the
    // table.
    const auto guard = Filling();
    Timer1.stop();
    SGInhalte->clear();
    SGInhalte->verticalHeader()->reset();
    SGInhalte->setRowCount(0);
    SGInhalte->setColumnCount(FFeld->SpAnzahl());
    SGInhalte->setRowCount(FFeld->AnzZeilen());
    for (int32_t c = 0; c < FFeld->SpAnzahl(); ++c) {
        const TTabSpalte* sp = FFeld->GetSpalte(c);
        SGInhalte->setHorizontalHeaderItem(c, new QTableWidgetItem(sp->Titel()));
        SGInhalte->setColumnWidth(c, sp->SGInhColWidth());
        for (int32_t z = 0; z < FFeld->AnzZeilen(); ++z)
            SGInhalte->setItem(z, c, new QTableWidgetItem(FFeld->Inhalt(c, z)));
    }
    UpdateState();
}

void TFraTabInhalte::UpdateState()
{
    const bool zeilen = SGInhalte->rowCount() > 0;
    // An empty grid is disabled, yet inserting stays possible while the table has a column.
    SGInhalte->setEnabled(zeilen);
    BtnZeEntfernen->SetEnabled(zeilen);
    BtnZeEinfuegen->SetEnabled(FFeld && FFeld->SpAnzahl() > 0);
}

void TFraTabInhalte::Typed(QLineEdit* Editor)
{
    if (FUpdating || !FFeld)
        return;
    FEditor = Editor;
    Timer1.start();
}

void TFraTabInhalte::Flush()
{
    if (!Timer1.isActive())
        return;
    TakeGrid();
}

void TFraTabInhalte::TakeGrid()
{
    Timer1.stop();
    if (!FFeld)
        return;
    // Text in an open editor isn't in its item yet. FEditor is a QPointer and turns null when the
    // editor is destroyed, so a closed editor is skipped.
    if (FEditor)
        static_cast<TInhaltDelegate*>(SGInhalte->itemDelegate())->Commit(FEditor);
    // The rows in the order they are shown (a dragged row keeps its logical index until refilled).
    const QHeaderView* kopf = SGInhalte->verticalHeader();
    std::vector<QStringList> spalten(size_t(SGInhalte->columnCount()));
    for (int32_t c = 0; c < SGInhalte->columnCount(); ++c) {
        FFeld->GetSpalte(c)->SetSGInhColWidth(SGInhalte->columnWidth(c));
        for (int32_t v = 0; v < SGInhalte->rowCount(); ++v) {
            // With three rows and the first dragged to the end, v = 0, 1, 2 reads logical rows 1,
            // 2, 0. Cells of a newly added row have no item and count as empty text.
            const QTableWidgetItem* item = SGInhalte->item(kopf->logicalIndex(v), c);
            spalten[size_t(c)].append(item ? item->text() : QString());
        }
    }
    try {
        FFeld->SetInhalte(SGInhalte->rowCount(), spalten);
    } catch (const EInvalidOperation&) {
        // More text than a table holds: the grid shows the table as it stays.
        FEditor = nullptr;
        UpdateDGInhalte();
        ZuGross();
        return;
    }
    Report();
}

// Takes the dragged order first, then refills so that logical and visible row numbers agree again.
void TFraTabInhalte::RowMoved()
{
    TakeGrid();
    UpdateDGInhalte();
}

void TFraTabInhalte::AddRowClick()
{
    // Widened to 64 bits before adding, so the sum can't overflow.
    if (!FFeld || !DarfWachsen(int64_t{SGInhalte->rowCount()} + 1, FFeld->SpAnzahl()))
        return;
    {
        const auto guard = Filling();
        SGInhalte->setRowCount(SGInhalte->rowCount() + 1);
        UpdateState();
    }
    SGInhalte->setCurrentCell(SGInhalte->rowCount() - 1, 0);
    SGInhalte->setFocus();
    TakeGrid();
}

void TFraTabInhalte::InsertRowClick()
{
    if (!FFeld || !DarfWachsen(int64_t{SGInhalte->rowCount()} + 1, FFeld->SpAnzahl()))
        return;
    // currentRow is -1 without a current cell, as in an empty grid; the new row then goes to the
    // top.
    const int32_t zeile = std::max(0, SGInhalte->currentRow());
    {
        const auto guard = Filling();
        SGInhalte->insertRow(zeile);
        UpdateState();
    }
    SGInhalte->setCurrentCell(zeile, 0);
    SGInhalte->setFocus();
    TakeGrid();
}

void TFraTabInhalte::RemoveRowClick()
{
    const int32_t zeile = SGInhalte->currentRow();
    if (!FFeld || zeile < 0)
        return;
    // The dialog gets the row number counted from 1; a result other than 6 leaves the row alone.
    if (DlgLoeschen->ExecuteParams({QStringLiteral("Zeile"), zeile + 1, QString()}) != 6)
        return;
    {
        const auto guard = Filling();
        SGInhalte->removeRow(zeile);
        UpdateState();
    }
    if (SGInhalte->rowCount() > 0)
        SGInhalte->setFocus();
    TakeGrid();
}
