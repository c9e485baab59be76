// "Abfragereihenfolge bearbeiten:": puts the layout's print-time prompts in a new order, by buttons or by dragging.
// Nothing changes until "Übernehmen"; then every prompt takes its position from the list and the layout is marked
// modified. Counters that are not asked at print start are not listed and keep their position.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;
class TVarBasis;

class TDlgAbfrageReihenfolge : public QDialog, public TObject {
public:
    explicit TDlgAbfrageReihenfolge(QWidget* Parent = nullptr);

    // True when the new order was taken over.
    static bool Execute();

    // Fills the list from the prompt list of the layout.
    void FillAbfrage();
    // The variables in the order of the list.
    std::vector<TVarBasis*> Order() const;
    // Moves the selected item up (-1), down (1), to the top (-2) or to the end (2).
    void MoveSelected(int Step);
    // Takes the order over (the "Übernehmen" button).
    void Uebernehmen();
    void UpdateButtons();

    QTreeWidget* LVVariablen;
    QPushButton* BtnMoveUp;
    QPushButton* BtnMoveDown;
    QPushButton* BtnMoveFirst;
    QPushButton* BtnMoveLast;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
};
