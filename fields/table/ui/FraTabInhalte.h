// The texts of a table: a grid with the column titles above and the row numbers beside, edited in
// place, with buttons to append, insert and remove rows and rows that can be dragged elsewhere.
// Typed text reaches the table 500 ms after the last key, or at once when the grid is left, a row
// is moved or a row button is pressed.
#pragma once

#include "fields/table/ui/TabFrame.h"

#include <QPointer>
#include <QTimer>

class QLineEdit;
class QTableWidget;
class TExtDialog;
class TImgButton;

class TFraTabInhalte : public TTabFrame {
public:
    explicit TFraTabInhalte(QWidget* Owner = nullptr);
    ~TFraTabInhalte() override;

    // Refills the grid from the table (after a change of its columns too).
    void UpdateDGInhalte();
    // Takes the whole grid into the table now and reports, when typing is pending.
    void Flush();
    bool Pending() const { return Timer1.isActive(); }

    QTableWidget* SGInhalte;
    TImgButton *BtnZeHinzufuegen, *BtnZeEinfuegen, *BtnZeEntfernen;
    QTimer Timer1;
    std::unique_ptr<TExtDialog> DlgLoeschen;

    void AddRowClick();
    void InsertRowClick();
    void RemoveRowClick();
    // A key typed into the cell editor (restarts the pause).
    void Typed(QLineEdit* Editor);

protected:
    void ShowInfos() override;

private:
    void TakeGrid();
    void UpdateState();
    void RowMoved();

    QPointer<QLineEdit> FEditor;
};
