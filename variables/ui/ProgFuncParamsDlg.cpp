/*
 * Runs a kept modal dialog that turns a parameter text into the controls of one page and back into
 * text. Execute fetches the window, Prepare chooses and fills the page, and Finish takes the
 * result once exec returns. While the dialog is open, changes on a page call BuildParams, which
 * rewrites the format and preview labels. FPage, FPraefix and FVarInfo carry the choice made in
 * Prepare to BuildParams, so Prepare has to run before every exec.
 */
#include "variables/ui/ProgFuncParamsDlg.h"

#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/AutoText.h"
#include "variables/AutoTextCode.h"
#include "variables/ProgFunktionen.h"
#include "variables/Variablen.h"
#include "variables/ui/AutoTextDlg.h"
#include "variables/ui/AutoTextPages.h"
#include "ui/controls/KeptWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TDlgProgFuncParams::TDlgProgFuncParams(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgProgFuncParams"));
    setWindowTitle(QStringLiteral("DlgProgFuncParams"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    TSZaehler = new TCounterPage(PageControl1, false);
    TSDatum = new TDatePage(PageControl1, false);
    TSUhrzeit = new TTimePage(PageControl1);
    TSKalWoche = new TWeekPage(PageControl1, false);
    TSZufall = new TRandomPage(PageControl1);
    TSDezimalstellen = new TDecimalsRow(PageControl1);
    // The pages go in in the order of TPage, because ShowPage uses the enum value as the index in
    // the stack.
    for (QWidget* page : std::initializer_list<QWidget*>{TSZaehler, TSDatum, TSUhrzeit, TSKalWoche, TSZufall,
                                                         TSDezimalstellen})
        PageControl1->addWidget(page);
    box->addWidget(PageControl1);
    AddFormatLines(this, box, TxtFormat, TxtVorschau);
    AddDecisionButtons(this, box, BtnUebernehemen, QStringLiteral("Übernehmen"), BtnVerwerfen,
                       QStringLiteral("Verwerfen"));
    // The layout holds the dialog at its size hint, so its size follows the page shown and cannot
    // be dragged.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    MsgRangeError = MakeVarRangeErrorMsg(this);
    const TInputRangeError rangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
        MsgRangeError->ExecuteParams({Min, Max});
    };
    for (TAutoTextPage* page :
         std::initializer_list<TAutoTextPage*>{TSZaehler, TSDatum, TSUhrzeit, TSKalWoche, TSZufall}) {
        page->OnChange = [this](TObject*) { BuildParams(); };
        for (TIntInput* input : page->Inputs)
            input->OnRangeError = rangeError;
    }
    // The decimals row is no member of the list above, so its single input is wired here to the
    // same two handlers.
    TSDezimalstellen->IIVarKommaStellen->OnRangeError = rangeError;
    TSDezimalstellen->IIVarKommaStellen->OnChangeValue = [this](TObject*) { BuildParams(); };
}

// Defined here and not in the header, where TExtDialog is only declared: the unique_ptr needs the
// complete type to delete it.
TDlgProgFuncParams::~TDlgProgFuncParams() = default;

TDlgProgFuncParams* TDlgProgFuncParams::Instance()
{
    // A QPointer turns null when the dialog is destroyed, so no dangling pointer stays behind in
    // the static.
    static QPointer<TDlgProgFuncParams> instance;
    return KeptWindow(instance, [] { return new TDlgProgFuncParams; });
}

void TDlgProgFuncParams::ShowPage(TPage Page)
{
    FPage = Page;
    // Only the page shown counts for the form's height.
    for (int32_t i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setSizePolicy(i == Page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                               i == Page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    PageControl1->setCurrentIndex(Page);
    adjustSize();
}

void TDlgProgFuncParams::Prepare(TProgFunktion* ProgFunktion, const QString& Params)
{
    // Clears what a previous variable call left, so the two kinds of call do not mix.
    FVarInfo = nullptr;
    FProgFunc = ProgFunktion;
    const TProgFunc kind = ProgFunktion->VarFunc();
    switch (kind) {
    case pfTagesdatum:
    case pfDruckdatum: {
        FPraefix = kind == pfTagesdatum ? QStringLiteral("{&") : QStringLiteral("{%");
        TDateCode code;
        // With an empty Params the code keeps the values of a fresh TDateCode, and the page opens
        // with those.
        if (!Params.isEmpty())
            TDateCode::FromLetters(Params, code);
        TSDatum->SetCode(code);
        ShowPage(pgDatum);
        break;
    }
    case pfUhrzeit:
        FPraefix = QStringLiteral("{!");
        TSUhrzeit->SetCode(TTimeCode::FromLetters(Params));
        ShowPage(pgUhrzeit);
        break;
    case pfKWTagesdatum:
    case pfKWDruckdatum: {
        FPraefix = kind == pfKWTagesdatum ? QStringLiteral("{/") : QStringLiteral("{\\");
        TWeekCode code;
        if (!Params.isEmpty())
            TWeekCode::FromLetters(Params, code);
        TSKalWoche->SetCode(code);
        ShowPage(pgKalWoche);
        break;
    }
    case pfZufall:
        FPraefix = QStringLiteral("{?");
        TSZufall->SetCode(TRandomCode::FromLetters(Params));
        ShowPage(pgZufall);
        break;
    case pfZaehlerA:
    case pfZaehlerB:
    case pfZaehlerC:
    case pfZaehlerD:
        // The four counter enumerators have to be consecutive: pfZaehlerC lies 2 after pfZaehlerA,
        // 'A' + 2 is 'C', and the prefix becomes "{#C".
        FPraefix = QStringLiteral("{#") + QChar(u'A' + (kind - pfZaehlerA));
        TSZaehler->SetCode(Params.isEmpty() ? TCounterCode() : TCounterCode::FromLetters(Params));
        ShowPage(pgZaehler);
        break;
    }
    // Runs last, when page and prefix both belong to this call. A change reported while SetCode
    // filled the page would still have met the previous FPage.
    BuildParams();
    setWindowTitle(QStringLiteral("Parameter für \"@") + ProgFunktion->Name() + QLatin1Char(':'));
}

void TDlgProgFuncParams::Prepare(TVarBasis* VarInfo, const QString& Params)
{
    FProgFunc = nullptr;
    FVarInfo = VarInfo;
    // The page is set before the input, so a change reported by the input already builds the
    // decimals text.
    ShowPage(pgDezimalstellen);
    // -1 stands for "no decimals given"; Finish turns it back into an empty text.
    if (Params.isEmpty())
        TSDezimalstellen->IIVarKommaStellen->SetValue(-1);
    else
        TSDezimalstellen->IIVarKommaStellen->SetText(Params);
    BuildParams();
    setWindowTitle(QStringLiteral("Parameter für \"$") + VarInfo->Name() + QLatin1Char(':'));
}

void TDlgProgFuncParams::BuildParams()
{
    QString text;
    switch (FPage) {
    case pgZaehler: text = TSZaehler->Code().Letters(); break;
    case pgDatum: text = TSDatum->Code().Letters(); break;
    case pgUhrzeit: text = TSUhrzeit->Code().Letters(); break;
    case pgKalWoche: text = TSKalWoche->Code().Letters(); break;
    case pgZufall: text = TSZufall->Code().Letters(); break;
    // This page has its own format line with brackets, such as "[2]", and leaves before the braces
    // of the letter pages are added.
    case pgDezimalstellen: {
        const QString komma = InputText(TSDezimalstellen->IIVarKommaStellen);
        TxtFormat->setText(QLatin1Char('[') + komma + QLatin1Char(']'));
        TxtVorschau->setText(FVarInfo ? FVarInfo->AsText(TSDezimalstellen->IIVarKommaStellen->Value()) : QString());
        return;
    }
    }
    // The preview is given the full reference: prefix "{&" and letters "TT.MM.JJ" make
    // "{&TT.MM.JJ}".
    ShowFormat(TxtFormat, TxtVorschau, text, FPraefix + text + QLatin1Char('}'));
}

bool TDlgProgFuncParams::Finish(int32_t ModalResult, QString& Params) const
{
    // With another result Params keeps the caller's text.
    if (ModalResult != 6)
        return false;
    if (FPage == pgDezimalstellen) {
        const int32_t komma = TSDezimalstellen->IIVarKommaStellen->Value();
        // Read from the input and not from TxtFormat, whose text carries the brackets here.
        Params = komma == -1 ? QString() : InputText(TSDezimalstellen->IIVarKommaStellen);
    } else {
        // The label doubles as the store of the result, so ShowFormat has to leave the bare
        // letters in it.
        Params = TxtFormat->text();
    }
    return true;
}

bool TDlgProgFuncParams::Execute(TProgFunktion* ProgFunktion, QString& Params)
{
    TDlgProgFuncParams* dlg = Instance();
    dlg->Prepare(ProgFunktion, Params);
    return dlg->Finish(dlg->exec(), Params);
}

bool TDlgProgFuncParams::Execute(TVarBasis* VarInfo, QString& Params)
{
    // The dialog keeps the raw VarInfo pointer after the return; the next Prepare replaces it. The
    // object has to live at least until exec is over.
    TDlgProgFuncParams* dlg = Instance();
    dlg->Prepare(VarInfo, Params);
    return dlg->Finish(dlg->exec(), Params);
}
