// The mail-merge bar "Seriendruck:" on the work area: the data-source file, the record counter with
// first, previous, next and last, and the commands of the menu "&Seriendruck" (new, existing, edit,
// list, query options, filter and selection switches, print, preview switch, disconnect). The bar
// keeps no state of its own: every refresh derives it from the program's data source.
#pragma once

#include <QGroupBox>
#include <QKeySequence>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QString;
class QWidget;
class QMenu;
class QToolBar;
class TIntInput;

class TMailMergeBar : public QGroupBox {
public:
    explicit TMailMergeBar(QWidget* Parent = nullptr);
    ~TMailMergeBar() override;

    // Fills Menu as the menu "&Seriendruck".
    void FillMenu(QMenu* Menu);

    // The actions' states, the record box and the file label from the data source.
    void UpdateMailMergeActions();
    // First and previous unless at the first filtered record, next and last unless at the last.
    void UpdateRecordNavigation();
    // The fields and pictures show the current record.
    void RefreshMailMergeRecord();
    // Record box, preview switch and navigation after the property panel changed the record.
    void UpdateSeriendruck();
    // The check marks of the filter and selection switches from the data source (after a layout was read).
    void UpdateSwitches();

    void AcSDQuelleNeuExecute();
    void AcSDQuelleVorhandenExecute();
    void AcSDBearbeitenExecute();
    void AcSDListeExecute();
    void AcSDOptionenExecute();
    void AcSDDruckenExecute();
    void AcSDEditModusExecute();
    void AcSDFirstExecute();
    void AcSDPrevExecute();
    void AcSDNextExecute();
    void AcSDLastExecute();
    void AcSDUseFilterExecute();
    void AcSDUseSelectedExecute();
    void ACSDTrennenExecute();
    // The record box's value change and exit: its number becomes the current filtered record.
    void IISDRecNoChangeValue();
    void IISDRecNoExit();

    // What the main window does for the bar; each may stay unset.
    std::function<void()> OnRepaint;           // repaint the layout window
    std::function<void()> OnResetSDFelder;     // every field re-reads its merge data
    std::function<void()> OnUpdateImages;      // every merge picture reloads for the current record
    std::function<void()> OnUpdateQuelle;      // the property panel shows the new source
    std::function<void()> OnUpdatePanel;       // the property panel shows the record and preview state
    std::function<void()> OnDrucken;           // the print run over the filtered records
    // The open dialog ODDatenquelle: filter, initial folder and current file; the chosen file or empty.
    std::function<QString(const QString& Filter, const QString& Folder, const QString& Current)> ODDatenquelle;
    // The text import wizard for the chosen file; true when it set the source up.
    std::function<bool(const QString& FileName)> TextImport;

    QLabel* LbDatei;
    QLabel* TxtSerDruckDatei;
    QToolBar* TBSerDruck1;
    QToolBar* TBSerDruck2;
    TIntInput* IISDRecNo;

    QAction* AcSDQuelleNeu;
    QAction* AcSDQuelleVorhanden;
    QAction* AcSDBearbeiten;
    QAction* AcSDListe;
    QAction* AcSDOptionen;
    QAction* AcSDDrucken;
    QAction* AcSDEditModus;
    QAction* AcSDFirst;
    QAction* AcSDPrev;
    QAction* AcSDNext;
    QAction* AcSDLast;
    QAction* AcSDUseFilter;
    QAction* AcSDUseSelected;
    QAction* ACSDTrennen;

private:
    QAction* MakeAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Keys,
                        void (TMailMergeBar::*Handler)());
    void GotoRecord(int32_t FilteredNo);
    void AfterSourceDialog();
    void Run(const std::function<void()>& Fn);

    bool FUpdating = false;
};

// The indexing of a data file (the data source's Index) on a worker thread, under a window over Owner that shows
// how much of the file is read and offers "Abbrechen"; a quick one never shows the window.
void IndexDataSource(QWidget* Owner, const QString& FileName,
                     const std::function<void(const std::function<bool(int64_t, int64_t)>&)>& Index);
