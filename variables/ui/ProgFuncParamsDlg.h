// The dialog for the parameter text of a program-function reference ("@Datum[TT.MM.JJ]") or the decimals of a
// variable reference in an expression. It shows the one page that fits the function's kind, with its format line
// and a preview. One form for the whole run; every call reads the given text afresh, so calls are independent.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class TCounterPage;
class TDatePage;
class TDecimalsRow;
class TExtDialog;
class TProgFunktion;
class TRandomPage;
class TTimePage;
class TVarBasis;
class TWeekPage;

class TDlgProgFuncParams : public QDialog, public TObject {
public:
    explicit TDlgProgFuncParams(QWidget* Parent = nullptr);
    ~TDlgProgFuncParams() override;

    // Params in and out: the text between the brackets. True exactly on "Übernehmen".
    static bool Execute(TProgFunktion* ProgFunktion, QString& Params);
    // Params in and out: the decimals, empty for -1.
    static bool Execute(TVarBasis* VarInfo, QString& Params);
    static TDlgProgFuncParams* Instance();

    // The halves of the calls around the modal loop.
    void Prepare(TProgFunktion* ProgFunktion, const QString& Params);
    void Prepare(TVarBasis* VarInfo, const QString& Params);
    bool Finish(int32_t ModalResult, QString& Params) const;
    // Rebuilds the format and preview lines from the page shown.
    void BuildParams();

    enum TPage : uint8_t { pgZaehler, pgDatum, pgUhrzeit, pgKalWoche, pgZufall, pgDezimalstellen };
    TPage Page() const { return FPage; }

    QStackedWidget* PageControl1;
    TCounterPage* TSZaehler;
    TDatePage* TSDatum;
    TTimePage* TSUhrzeit;
    TWeekPage* TSKalWoche;
    TRandomPage* TSZufall;
    TDecimalsRow* TSDezimalstellen;
    QLabel* TxtFormat;
    QLabel* TxtVorschau;
    QPushButton* BtnUebernehemen;
    QPushButton* BtnVerwerfen;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void ShowPage(TPage Page);
    TProgFunktion* FProgFunc = nullptr;
    TVarBasis* FVarInfo = nullptr;
    QString FPraefix;
    TPage FPage = pgZaehler;
};
