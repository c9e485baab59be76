// The program-function sheet of the variables manager: a small format designer with one tab per kind of function
// (counters A to D, date, time, calendar week, random number). The tab shown decides the function; its controls
// build the format text, which the sheet shows with a preview of what the placeholder gives now. Opening a variable
// reads its stored format back into the controls of its tab.
#pragma once

#include "platform/rtl/Object.h"
#include "variables/ProgFunktionen.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QRadioButton;
class QTabWidget;
class TCounterPage;
class TDatePage;
class TIntInput;
class TRandomPage;
class TTimePage;
class TVarFunktion;
class TWeekPage;

class TVarFunktionSeite : public QWidget, public TObject {
public:
    explicit TVarFunktionSeite(QWidget* Parent);

    enum TTab : uint8_t { tbZaehler, tbDatum, tbUhrzeit, tbWoche, tbZufall };

    // Resets every tab, then reads the function's format into its tab (without one: the counter tab, empty format).
    void ShowFunktion(const TVarFunktion* Funktion);
    void StoreFunktion(TVarFunktion* Funktion) const;
    // The function the tab shown stands for.
    TProgFunc Funktion() const;
    // Builds the format of the tab shown into the format line and the preview.
    void BuildFormat();
    QString FormatText() const;
    QString Vorschau() const;
    // The integer inputs of all tabs, for the dialog's range message.
    QList<TIntInput*> Inputs() const;

    QTabWidget* PCFuncTypes;
    QRadioButton* RBZaehler[4];
    TCounterPage* TSZaehler;
    TDatePage* TSDatum;
    TTimePage* TSUhrzeit;
    TWeekPage* TSWoche;
    TRandomPage* TSZufall;
    QLabel* TxtFormat;
    QLabel* TxtVorschau;

private:
    int32_t ZaehlerIndex() const;
    bool FShowing = false;
};
