// The dialog that composes one AutoText placeholder (counter, date, time, calendar week, variable, random number),
// shows its text and what it expands to now, and reads a given placeholder back into its controls. One form for
// the whole run; every call resets all pages first, so nothing of a previous call leaks into the next.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class TCounterPage;
class TDatePage;
class TExtDialog;
class TRandomPage;
class TTimePage;
class TVariablePage;
class TWeekPage;

class TDlgAutoText : public QDialog, public TObject {
public:
    explicit TDlgAutoText(QWidget* Parent = nullptr);
    ~TDlgAutoText() override;

    // All six pages; on "Übernehmen" AutoText takes the placeholder and, from the counter page, the step of the
    // chosen counter is stored. True exactly then.
    static bool Execute(QString& AutoText);
    // Only the date and calendar-week pages (a filter value of the mail merge); no step is stored.
    static bool GetFilter(QString& AutoText);
    static TDlgAutoText* Instance();

    // The halves of the calls around the modal loop: Prepare resets, reads Text and shows the pages; Finish takes
    // the result of the modal loop (6 Yes) and writes back.
    void Prepare(const QString& Text, bool Filter);
    bool Finish(int32_t ModalResult, QString& AutoText);

    // Rebuilds the placeholder of a page (0 counter, 1 date, 2 time, 3 week, 4 variable, 5 random).
    void BuildCode(int32_t Page);
    // The help context of the active page.
    int32_t ActiveHelpContext() const;

    QTabWidget* PageControl1;
    TCounterPage* TSZaehler;
    TDatePage* TSDatum;
    TTimePage* TSUhrzeit;
    TWeekPage* TSWoche;
    TVariablePage* TSVariable;
    TRandomPage* TSZufall;
    QLabel* TxtFormat;
    QLabel* TxtVorschau;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void SetFormat(const QString& Text);
    bool FFilter = false;
    bool FReading = false;
    int32_t FZaehler = 0;
};

// The range message of the variables dialogs: "Fehlerhafter Wert!" with the input's minimum and maximum.
std::unique_ptr<TExtDialog> MakeVarRangeErrorMsg(QWidget* Owner);
