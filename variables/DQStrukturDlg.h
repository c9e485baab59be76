// The dialogs of the program's own data file: the structure dialog that makes a new data source from a list of
// field names or renames, adds, deletes and reorders the fields of the attached one, and the record editor that
// shows one record at a time as labelled edit boxes and adds, changes, deletes and restores records. Both work on
// the program-wide data source (SeriendruckInfo()).
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

// Asks a question of a message box: title and lines, the answer as a modal result (mrYes, mrNo, mrOk,
// mrCancel). Dialogs ask through such a hook when it is set, else through the message dialog.
using TDQFrage = std::function<int32_t(const QString& Title, const QStringList& Lines)>;

// The full path of the open layout (empty for a layout without a name); the main window sets it.
extern std::function<QString()> DQLayoutFileName;
// The folder in which the last data source was saved or opened.
extern QString DQLastFolder;

class TDlgDQStruktur : public QDialog, public TObject {
public:
    explicit TDlgDQStruktur(bool Neu, QWidget* Parent = nullptr);

    // Neu: a new source is made. True when the changes were taken ("Übernehmen").
    static bool Execute(bool Neu);

    TDQFrage OnFrage;
    // The save dialog for a new source: gets the proposed file, gives the chosen one or empty when cancelled.
    std::function<QString(const QString& Vorschlag)> OnSaveDialog;

    QLineEdit* EdtFeldname;
    QPushButton* BtnAdd;
    QListWidget* SGFelder;
    QPushButton* BtnDelete;
    QPushButton* BtnRename;
    QWidget* PnUmstellen;
    QToolButton* BtnUp;
    QToolButton* BtnDown;
    QLabel* TxtInfo;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHilfe;
    QLineEdit* EdtInplace;

    // The names of the list in list order.
    QStringList Namen() const;
    // The save dialog's proposal for a new source.
    static QString SaveProposal();
    void accept() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildForm();
    bool Filled() const;
    bool NameExists(const QString& Name, int32_t Except) const;
    void UpdateButtons();
    void AddName();
    void DeleteName();
    void StartRename();
    // Enter or leaving the edit: false when the edit keeps the focus.
    bool EndRename(bool Escape);
    void Move(int32_t Delta);
    int32_t Frage(const QString& Title, const QStringList& Lines, bool OkCancel);

    bool FNeu;
    bool FUmstellen = true;
    int32_t FEditRow = -1;
    QString FEditText;
    int32_t FDelIndex = -1;
    std::vector<int32_t> FDeletes;
    bool FEnding = false;
};

class TDlgDQBearbeiten : public QDialog, public TObject {
public:
    explicit TDlgDQBearbeiten(QWidget* Parent = nullptr);

    // True when the user closed with "&Schließen".
    static bool Execute();

    // The structure dialog opened by "&Datenquelle"; TDlgDQStruktur::Execute(false) when empty.
    std::function<bool()> OnStruktur;

    QScrollArea* SBFelder;
    std::vector<QLabel*> FLabels;
    std::vector<QLineEdit*> FEdits;
    QToolButton* BtnFirst;
    QToolButton* BtnPrev;
    QLineEdit* EdtNr;
    QToolButton* BtnNext;
    QToolButton* BtnLast;
    QLabel* TxtGesamt;
    QPushButton* BtnNeu;
    QPushButton* BtnLoeschen;
    QPushButton* BtnWiederherstellen;
    QPushButton* BtnDatenquelle;
    QPushButton* BtnSchliessen;
    QPushButton* BtnHilfe;

    bool NewRecord() const { return FNewRecord; }
    bool Changed() const { return FChanged; }
    // Stores the edit boxes when they were changed.
    void Store();
    void Navigate(int32_t RecordNo);
    void NewRecordMode();
    void DeleteRecord();
    void Restore();
    void OpenStruktur();
    void done(int Result) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildRows();
    void ShowRecord();
    void UpdateButtons();
    void UpdateTotal();
    void EditChanged();
    void NumberLeft();
    void FocusFirst();

    bool FChanged = false;
    bool FFilling = false;
    std::vector<QString> FBuffer;
    // What each edit box was given, so that only the boxes the user changed are written back.
    std::vector<QString> FShown;
    bool FNewRecord = false;
    int32_t FDelRecord = -1;
    bool FBufferValid = false;
    bool FClosing = false;
};
