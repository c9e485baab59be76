/*
 * Lets the user pick a program function and its format on tabs for counter, date, time, calendar
 * week and random number. A change on a page, a counter button or a tab switch leads to
 * BuildFormat, which turns the current tab's code into the format and preview lines. ShowFunktion
 * loads a function into the pages, and StoreFunktion writes the choice back, taking the function
 * from the tab and the parameters from the format line. While ShowFunktion sets the pages,
 * FShowing holds BuildFormat back.
 */
#include "variables/ui/VarSeitenFunktion.h"

#include "ui/controls/edits/NumInput.h"
#include "variables/AutoTextCode.h"
#include "variables/Variablen.h"
#include "variables/ui/AutoTextPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TVarFunktionSeite::TVarFunktionSeite(QWidget* Parent) : QWidget(Parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    AddFormatLines(this, box, TxtFormat, TxtVorschau);
    PCFuncTypes = new QTabWidget(this);
    auto* zaehler = new QWidget(PCFuncTypes);
    auto* zaehlerBox = new QVBoxLayout(zaehler);
    auto* buchstaben = new QHBoxLayout;
    for (int32_t z = 0; z < 4; ++z) {
        // The four buttons exclude one another because they share the parent zaehler.
        RBZaehler[z] = new QRadioButton(QStringLiteral("Zähler ") + QChar(u'A' + z), zaehler);
        buchstaben->addWidget(RBZaehler[z]);
        // A switch toggles two buttons, one off and one on; reacting only to the one turned on
        // rebuilds the format once.
        connect(RBZaehler[z], &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                BuildFormat();
        });
    }
    buchstaben->addStretch();
    zaehlerBox->addLayout(buchstaben);
    TSZaehler = new TCounterPage(zaehler, false);
    zaehlerBox->addWidget(TSZaehler);
    zaehlerBox->addStretch();
    TSDatum = new TDatePage(PCFuncTypes, true);
    TSUhrzeit = new TTimePage(PCFuncTypes);
    TSWoche = new TWeekPage(PCFuncTypes, true);
    TSZufall = new TRandomPage(PCFuncTypes);
    // The order of the tabs must match TTab, whose values are compared with currentIndex and
    // passed to setCurrentIndex.
    PCFuncTypes->addTab(zaehler, QStringLiteral("Zähler"));
    PCFuncTypes->addTab(TSDatum, QStringLiteral("Datum"));
    PCFuncTypes->addTab(TSUhrzeit, QStringLiteral("Uhrzeit"));
    PCFuncTypes->addTab(TSWoche, QStringLiteral("Kalenderwoche"));
    PCFuncTypes->addTab(TSZufall, QStringLiteral("Zufallszahl"));
    box->addWidget(PCFuncTypes, 1);
    for (TAutoTextPage* page : std::initializer_list<TAutoTextPage*>{TSZaehler, TSDatum, TSUhrzeit, TSWoche, TSZufall})
        page->OnChange = [this](TObject*) { BuildFormat(); };
    connect(PCFuncTypes, &QTabWidget::currentChanged, this, [this] { BuildFormat(); });
    // Starts with default codes on the counter tab and fills the format lines.
    ShowFunktion(nullptr);
}

QList<TIntInput*> TVarFunktionSeite::Inputs() const
{
    return TSZaehler->Inputs + TSDatum->Inputs + TSUhrzeit->Inputs + TSWoche->Inputs + TSZufall->Inputs;
}

int32_t TVarFunktionSeite::ZaehlerIndex() const
{
    for (int32_t z = 0; z < 4; ++z)
        if (RBZaehler[z]->isChecked())
            return z;
    // Reached with the fourth button checked, or with none.
    return 3;
}

// The date and week tabs each stand for two functions, told apart by the Druckdatum flag of their
// code. The counter functions must follow one another in TProgFunc: index 2 gives pfZaehlerA + 2.
TProgFunc TVarFunktionSeite::Funktion() const
{
    switch (PCFuncTypes->currentIndex()) {
    case tbDatum: return TSDatum->Code().Druckdatum ? pfDruckdatum : pfTagesdatum;
    case tbUhrzeit: return pfUhrzeit;
    case tbWoche: return TSWoche->Code().Druckdatum ? pfKWDruckdatum : pfKWTagesdatum;
    case tbZufall: return pfZufall;
    default: return TProgFunc(pfZaehlerA + ZaehlerIndex());
    }
}

void TVarFunktionSeite::BuildFormat()
{
    if (FShowing)
        return;
    const auto show = [this](const auto& Code) { ShowFormat(TxtFormat, TxtVorschau, Code.Letters(), Code.Placeholder()); };
    switch (PCFuncTypes->currentIndex()) {
    case tbDatum: show(TSDatum->Code()); break;
    case tbUhrzeit: show(TSUhrzeit->Code()); break;
    case tbWoche: show(TSWoche->Code()); break;
    case tbZufall: show(TSZufall->Code()); break;
    default: {
        // The counter is chosen by the buttons outside the page, so its index is put into a copy
        // of the page's code.
        TCounterCode code = TSZaehler->Code();
        code.Zaehler = ZaehlerIndex();
        show(code);
        break;
    }
    }
}

void TVarFunktionSeite::ShowFunktion(const TVarFunktion* Funktion)
{
    // Setting buttons, pages and tab can signal changes; without the flag the format would be
    // built from half-loaded values.
    FShowing = true;
    RBZaehler[0]->setChecked(true);
    // Every page is reset, so that tabs other than the shown one keep nothing from the function
    // before.
    TSZaehler->SetCode(TCounterCode());
    TSDatum->SetCode(TDateCode());
    TSUhrzeit->SetCode(TTimeCode());
    TSWoche->SetCode(TWeekCode());
    TSZufall->SetCode(TRandomCode());
    TTab tab = tbZaehler;
    if (Funktion) {
        const QString params = Funktion->Params();
        switch (const TProgFunc f = Funktion->ProgFunc()) {
        case pfTagesdatum:
        case pfDruckdatum: {
            TDateCode code;
            if (!params.isEmpty())
                TDateCode::FromLetters(params, code);
            // Set after parsing, because the function decides this flag, not the letters.
            code.Druckdatum = f == pfDruckdatum;
            TSDatum->SetCode(code);
            tab = tbDatum;
            break;
        }
        case pfUhrzeit:
            TSUhrzeit->SetCode(TTimeCode::FromLetters(params));
            tab = tbUhrzeit;
            break;
        case pfKWTagesdatum:
        case pfKWDruckdatum: {
            TWeekCode code;
            if (!params.isEmpty())
                TWeekCode::FromLetters(params, code);
            code.Druckdatum = f == pfKWDruckdatum;
            TSWoche->SetCode(code);
            tab = tbWoche;
            break;
        }
        case pfZufall:
            TSZufall->SetCode(TRandomCode::FromLetters(params));
            tab = tbZufall;
            break;
        default:
            // A value outside the four counters ends at the nearest one: below pfZaehlerA the
            // first button, above the range the fourth.
            RBZaehler[std::clamp(int32_t(f) - int32_t(pfZaehlerA), 0, 3)]->setChecked(true);
            TSZaehler->SetCode(params.isEmpty() ? TCounterCode() : TCounterCode::FromLetters(params));
            break;
        }
    }
    PCFuncTypes->setCurrentIndex(tab);
    FShowing = false;
    // Needed explicitly, since the signals above were ignored and an unchanged tab sends none.
    BuildFormat();
}

// Funktion must not be null. The parameter hides the method of the same name, hence this->.
void TVarFunktionSeite::StoreFunktion(TVarFunktion* Funktion) const
{
    Funktion->SetProgFunc(this->Funktion());
    Funktion->SetParams(FormatText());
}

QString TVarFunktionSeite::FormatText() const { return TxtFormat->text(); }

QString TVarFunktionSeite::Vorschau() const { return TxtVorschau->text(); }
