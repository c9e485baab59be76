// The record list of the mail merge: the records of the data source that pass the filter, 25 rows a page, where
// the user marks the records to print, switches and edits the filter and makes a record the current one. It works
// on the program-wide data source directly; only the edit mode and the "only selected records" switch are put back
// when it closes.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;
class TInputGrid;
class TPager;

// Set by the main window: its mail-merge display follows the current record, and the layout window repaints.
extern std::function<void()> DQUpdateSeriendruck;
extern std::function<void()> DQLayoutUpdate;

class TDlgDQListe : public QDialog, public TObject {
public:
    explicit TDlgDQListe(QWidget* Parent = nullptr);

    // Shows the list modally (one form for the whole run of the program).
    static void Execute();
    static TDlgDQListe* Instance();

    // The mail-merge options dialog; TDlgDQOptionen::Execute when empty.
    std::function<bool()> OnOptionen;

    QLabel* TxtGesAnzahl;
    QLabel* TxtGefiltert;
    QToolButton* BtnOptionen;
    QToolButton* BtnUseFilter;
    QToolButton* BtnAlleAuswaehlen;
    QToolButton* BtnListeAuswaehlen;
    QToolButton* BtnListeAbwaehlen;
    QToolButton* BtnAlleAbwaehlen;
    QToolButton* BtnClose;
    TInputGrid* IGListe;
    TPager* Pager;

    static constexpr int32_t RowsPerPage = 25;
    // The records whose values set the columns' widths.
    static constexpr int32_t SampleRecords = 2000;
    int32_t CurrentPage() const { return FCurrentPage; }
    // The record of a grid row.
    int32_t RecordOfRow(int32_t Row) const;

    // The two halves of Execute around the modal loop.
    void Open();
    void Close();
    void RecountPages();
    void FillPage();

private:
    void BuildColumns();
    void SelectAll(bool Value);
    void SelectPage(bool Value);

    int32_t FCurrentPage = 0;
    int32_t FPageCount = 0;
    int32_t FLastPageRows = 0;
    bool FEditMode = true;
    bool FUseSelected = false;
};
