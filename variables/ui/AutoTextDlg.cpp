/*
 * Runs the six AutoText pages as tabs of one reused dialog. Prepare resets the pages, reads the
 * given placeholder into the matching one and selects its tab; from then on a change on a page or
 * a change of tab calls BuildCode, which writes the placeholder and its preview into two labels.
 * Finish takes the result from the format label, so the caller gets exactly the text that was on
 * display. The tab index is shared knowledge: the order of addTab, PageHelp, the loop that assigns
 * OnChange and the switches in BuildCode and Prepare must agree.
 */
#include "variables/ui/AutoTextDlg.h"

#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/AutoText.h"
#include "variables/AutoTextCode.h"
#include "variables/Variablen.h"
#include "variables/ui/AutoTextPages.h"
#include "ui/controls/KeptWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed by tab, so an entry has to move along when the tabs are reordered.
constexpr int32_t PageHelp[6] = {182, 162, 179, 165, 159, 183};

// The names of the layout's variables for the variable box, sorted.
struct TComboNames {
    QStringList Names;
    void Clear() { Names.clear(); }
    // The object is dropped because the box needs just the text. Sorting is done in Prepare after
    // the names are collected.
    void AddObject(const QString& Name, TObject*) { Names.append(Name); }
};

} // namespace

std::unique_ptr<TExtDialog> MakeVarRangeErrorMsg(QWidget* Owner)
{
    auto msg = std::make_unique<TExtDialog>(Owner);
    msg->Title = QStringLiteral("Fehlerhafter Wert!");
    msg->DialogType = mtInformation;
    // The two %s are filled in order with the minimum and maximum that the range handler passes to
    // ExecuteParams.
    msg->Info = {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")};
    msg->SetBtnSystem({mbOK});
    return msg;
}

TDlgAutoText::TDlgAutoText(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgAutoText"));
    setWindowTitle(QStringLiteral("AutoText einfügen ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    TSZaehler = new TCounterPage(PageControl1, true);
    TSDatum = new TDatePage(PageControl1, true);
    TSUhrzeit = new TTimePage(PageControl1);
    TSWoche = new TWeekPage(PageControl1, true);
    TSVariable = new TVariablePage(PageControl1);
    TSZufall = new TRandomPage(PageControl1);
    PageControl1->addTab(TSZaehler, QStringLiteral("Zähler"));
    PageControl1->addTab(TSDatum, QStringLiteral("Datum"));
    PageControl1->addTab(TSUhrzeit, QStringLiteral("Uhrzeit"));
    PageControl1->addTab(TSWoche, QStringLiteral("Kal.-woche"));
    PageControl1->addTab(TSVariable, QStringLiteral("Variable"));
    PageControl1->addTab(TSZufall, QStringLiteral("Zufallszahl"));
    box->addWidget(PageControl1);
    AddFormatLines(this, box, TxtFormat, TxtVorschau);
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    AddDecisionButtons(this, box, BtnUebernehmen, QStringLiteral("&Übernehmen"), BtnVerwerfen,
                       QStringLiteral("&Verwerfen"))
        ->addWidget(BtnHilfe);
    // The dialog follows the size its layout asks for, so it adapts when the step note is shown or
    // hidden or a longer preview appears.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtnHilfe, &QPushButton::clicked, this, [this] { ShowProgramHelp(ActiveHelpContext()); });

    MsgRangeError = MakeVarRangeErrorMsg(this);
    const TInputRangeError rangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
        MsgRangeError->ExecuteParams({Min, Max});
    };
    int32_t index = 0;
    for (TAutoTextPage* page : std::initializer_list<TAutoTextPage*>{TSZaehler, TSDatum, TSUhrzeit, TSWoche,
                                                                     TSVariable, TSZufall}) {
        // index is captured by value, so each page keeps its own number although the loop variable
        // goes on counting.
        page->OnChange = [this, index](TObject*) { BuildCode(index); };
        for (TIntInput* input : page->Inputs)
            input->OnRangeError = rangeError;
        ++index;
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int Index) {
        if (!FReading)
            BuildCode(Index);
    });
}

TDlgAutoText::~TDlgAutoText() = default;

TDlgAutoText* TDlgAutoText::Instance()
{
    // QPointer becomes null when the dialog is destroyed, so no dangling address remains here.
    static QPointer<TDlgAutoText> instance;
    return KeptWindow(instance, [] { return new TDlgAutoText; });
}

int32_t TDlgAutoText::ActiveHelpContext() const
{
    const int32_t page = PageControl1->currentIndex();
    // currentIndex is -1 when no tab is current; 111 is the fallback for that case.
    return page >= 0 && page < 6 ? PageHelp[page] : 111;
}

void TDlgAutoText::SetFormat(const QString& Text) { ShowFormat(TxtFormat, TxtVorschau, Text, Text); }

void TDlgAutoText::BuildCode(int32_t Page)
{
    switch (Page) {
    case 0: {
        const TCounterCode code = TSZaehler->Code();
        // Finish stores the step under this number, so it is taken from the same reading of the
        // page as the placeholder.
        FZaehler = code.Zaehler;
        TSZaehler->LoadStep();
        SetFormat(code.Placeholder());
        break;
    }
    case 1: SetFormat(TSDatum->Code().Placeholder()); break;
    case 2: SetFormat(TSUhrzeit->Code().Placeholder()); break;
    case 3: SetFormat(TSWoche->Code().Placeholder()); break;
    case 4: SetFormat(TSVariable->Code().Placeholder()); break;
    case 5: SetFormat(TSZufall->Code().Placeholder()); break;
    default: break;
    }
}

void TDlgAutoText::Prepare(const QString& Text, bool Filter)
{
    FFilter = Filter;
    // Hiding tabs and selecting one can emit currentChanged while the pages are half filled. The
    // flag keeps that handler quiet until the explicit BuildCode at the end.
    FReading = true;
    for (int32_t page : {0, 2, 4, 5})
        PageControl1->setTabVisible(page, !Filter);
    if (!Filter) {
        TComboNames names;
        Variablen().FillStrings(names);
        names.Names.sort(Qt::CaseInsensitive);
        // Refilling the box happens outside SetCode and may therefore trigger a rebuild of the
        // variable page. The final BuildCode replaces whatever that shows.
        TSVariable->CBVarName->clear();
        TSVariable->CBVarName->addItems(names.Names);
    }
    setWindowTitle(Text.isEmpty() ? QStringLiteral("AutoText-Feld einfügen ...")
                                  : QStringLiteral("AutoText-Feld ändern ..."));
    // Every page back to its defaults.
    TSZaehler->SetCode(TCounterCode());
    TSZufall->SetCode(TRandomCode());
    TSDatum->SetCode(TDateCode());
    TSUhrzeit->SetCode(TTimeCode());
    TSWoche->SetCode(TWeekCode());
    TVariableCode variable;
    variable.Teil.Bis = variable.Teil.Anzahl = QStringLiteral("0");
    TSVariable->SetCode(variable);

    int32_t page = AutoTextPageOf(Text);
    switch (page) {
    case 0: TSZaehler->SetCode(TCounterCode::FromPlaceholder(Text)); break;
    case 1: {
        TDateCode code;
        // The second character selects the date source, and the letters after it describe the
        // format.
        code.Druckdatum = Text[1] == QLatin1Char('%');
        // A reading that stops early leaves the parts as far as it got; the format line follows them.
        TDateCode::FromLetters(Text.mid(2), code);
        TSDatum->SetCode(code);
        break;
    }
    case 2: TSUhrzeit->SetCode(TTimeCode::FromLetters(Text.mid(2))); break;
    case 3: {
        TWeekCode code;
        code.Druckdatum = Text[1] == QLatin1Char('\\');
        TWeekCode::FromLetters(Text.mid(2), code);
        TSWoche->SetCode(code);
        break;
    }
    case 4: TSVariable->SetCode(TVariableCode::FromPlaceholder(Text)); break;
    case 5: {
        QString letters = Text.mid(2);
        // The closing brace is not part of the letters of the random number.
        if (letters.endsWith(QLatin1Char('}')))
            letters.chop(1);
        TSZufall->SetCode(TRandomCode::FromLetters(letters));
        break;
    }
    // The text matched no page, so the dialog opens on the first tab that is visible in this mode.
    default: page = Filter ? 1 : 0; break;
    }
    // The filter offers only the date and week pages.
    if (Filter && page != 1 && page != 3)
        page = 1;
    PageControl1->setCurrentIndex(page);
    FReading = false;
    // Needed even if the tab did not change, since setCurrentIndex emits nothing then and the
    // labels would still show the previous call.
    BuildCode(page);
}

bool TDlgAutoText::Finish(int32_t ModalResult, QString& AutoText)
{
    if (ModalResult != 6)
        return false;
    AutoText = TxtFormat->text();
    // The step belongs to the counter page, so it is stored when that page is the one accepted and
    // not in filter mode.
    if (!FFilter && PageControl1->currentIndex() == 0 && TSZaehler->IISchrittweite)
        AutoTextSchrittweite[FZaehler] = TSZaehler->IISchrittweite->Value();
    return true;
}

// AutoText is input and output: its old value selects and fills a page, and it stays untouched
// unless the dialog ends with 6.
bool TDlgAutoText::Execute(QString& AutoText)
{
    TDlgAutoText* dlg = Instance();
    dlg->Prepare(AutoText, false);
    return dlg->Finish(dlg->exec(), AutoText);
}

bool TDlgAutoText::GetFilter(QString& AutoText)
{
    TDlgAutoText* dlg = Instance();
    dlg->Prepare(AutoText, true);
    return dlg->Finish(dlg->exec(), AutoText);
}
