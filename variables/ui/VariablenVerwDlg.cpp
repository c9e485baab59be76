/*
 * Shows the variables in a list and lets the user create, change or delete one at a time, in a
 * modal dialog that is kept between calls. It is either viewing, with the list enabled and the
 * variable panel locked, or editing, with the reverse; SetEditMode switches and FEditing holds the
 * state. ShowVarInfo carries a variable into the controls, and StoreVarInfo carries them back once
 * BtnUebernehmenClick has checked the input. FNeu marks an edit that will create a variable, and
 * FVarInfo points to the one shown, which the list behind Variablen() holds. Open must run before
 * exec, as it fills the lists and clears the state of the last call.
 */
#include "variables/ui/VariablenVerwDlg.h"

#include "foundation/settings/Zentral.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/Seriendruck.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "variables/VarZaehler.h"
#include "variables/ui/AutoTextDlg.h"
#include "variables/ui/AutoTextPages.h"
#include "variables/ui/VarSeitenAbfrage.h"
#include "variables/ui/VarSeitenAusdruck.h"
#include "variables/ui/VarSeitenFunktion.h"
#include "variables/ui/VarSeitenZaehler.h"
#include "ui/controls/KeptWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------------------------
// Name rules

bool IsVarNameLetter(QChar C)
{
    // Letters of any script count, so umlauts are allowed. Combining marks have categories of
    // their own and are refused.
    switch (C.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other: return true;
    default: return false;
    }
}

bool IsVarNameDigit(QChar C)
{
    // Up to 0xFF only 0 to 9 count; above that the category decides, which lets in the decimal
    // digits of other scripts.
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) ||
           (C.unicode() > 0xFF && C.category() == QChar::Number_DecimalDigit);
}

bool VarNameKeyAllowed(const QString& Current, QChar Key)
{
    // Character 8 is Backspace, which has to stay usable.
    if (IsVarNameLetter(Key) || Key == QLatin1Char('_') || Key == QChar(8))
        return true;
    // A digit needs two characters before it is accepted: "A1" cannot be typed, "AB1" can. The
    // length is tested, not the cursor position, so a digit can still get to the front of "AB";
    // CleanVarName takes it out later.
    return IsVarNameDigit(Key) && Current.trimmed().size() >= 2;
}

// The digit rule counts the characters kept so far, not those read: "1A2B3" becomes "AB3", as 1
// and 2 come before two characters are kept. The result can be empty.
QString CleanVarName(const QString& Name)
{
    QString kept;
    for (const QChar c : Name.trimmed()) {
        if (IsVarNameLetter(c) || c == QLatin1Char('_') || (IsVarNameDigit(c) && kept.size() >= 2))
            kept += c;
    }
    return kept;
}

void TVarNameEdit::keyPressEvent(QKeyEvent* Event)
{
    const QString typed = Event->text();
    // Control characters are not printable and pass, so editing keys and shortcuts work. Pasted
    // text does not come through here as typed characters; focusOutEvent cleans it.
    if (typed.size() == 1 && typed[0].isPrint() && !VarNameKeyAllowed(text(), typed[0])) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TVarNameEdit::focusOutEvent(QFocusEvent* Event)
{
    const QString clean = CleanVarName(text());
    // Written only when something changed, because setText moves the cursor and clears the undo
    // history.
    if (clean != text())
        setText(clean);
    QLineEdit::focusOutEvent(Event);
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// Sheets of PCTypInfos.
enum TSheet : int32_t {
    // The values are page indexes of PCTypInfos, so they must keep the order in which the
    // constructor adds the sheets.
    shLeer,
    shKonstText,
    shKonstNum,
    shDatenfeld,
    shAbfrage,
    shAusdruckText,
    shAusdruckWert,
    shFunktion,
    shVarZaehler
};

// The prompt kinds share one sheet; ShowPageOf then picks their page in the inner stack PCAbfrage.
// A kind without a sheet gets the blank one.
int32_t SheetOf(TVarType Kind)
{
    switch (Kind) {
    case vtKonstText: return shKonstText;
    case vtKonstNum: return shKonstNum;
    case vtDatenfeld: return shDatenfeld;
    case vtAbfrageText:
    case vtAbfrageZahl:
    case vtAbfrageDatum:
    case vtAbfrageListe: return shAbfrage;
    case vtAusdruckText: return shAusdruckText;
    case vtAusdruckNum: return shAusdruckWert;
    case vtFunktion: return shFunktion;
    case vtZaehler: return shVarZaehler;
    default: return shLeer;
    }
}

QString KindDescription(TVarType Kind)
{
    switch (Kind) {
    case vtAbfrageDatum: return QStringLiteral("Beim Druck wird das auszudruckende Datum abgefragt.");
    case vtAbfrageListe:
        return QStringLiteral("Beim Druck kann der auszudruckende Text aus einer Liste ausgewählt werden.");
    case vtAbfrageText: return QStringLiteral("Beim Druck wird der auszudruckende Text bzw. Zeichenfolge abgefragt.");
    case vtAbfrageZahl: return QStringLiteral("Beim Druck wird der auszudruckende Wert abgefragt.");
    case vtAusdruckText: return QStringLiteral("Textkonstante, Textvariablen und Abfragen können kombiniert werden.");
    case vtAusdruckNum: return QStringLiteral("Mathematischer Ausdruck");
    case vtDatenfeld:
        return QStringLiteral("Der Text bzw. die Zeichenfolge wird aus einer Seriendruckquelle genommen.");
    case vtFunktion: return QStringLiteral("Mathematische Funktion");
    case vtKonstText: return QStringLiteral("Konstanter Text oder beliebige Zeichenfolge.");
    case vtKonstNum: return QStringLiteral("Konstanter Wert, mit dem gerechnet werden kann.");
    case vtZaehler: return QStringLiteral("Zähler, in diversen Formaten.");
    case vtUnbekannt: break;
    }
    return QString();
}

int32_t KindHelp(TVarType Kind)
{
    // Indexed by the value of the kind, so a new kind needs its entry at the matching place. Kinds
    // above vtDatenfeld get 184.
    static const int32_t help[] = {184, 185, 190, 191, 192, 193, 194, 0, 196, 197, 0, 199};
    return Kind <= vtDatenfeld ? help[Kind] : 184;
}

// Names and their variables, in list order, for the list box.
struct TVarItems {
    // The pointers are borrowed from Variablen() and become invalid when a variable is deleted
    // there.
    QList<QPair<QString, TVarBasis*>> Items;
    void Clear() { Items.clear(); }
    // The cast is unchecked, so whoever fills this list must pass variables only.
    void AddObject(const QString& Name, TObject* Object) { Items.append({Name, static_cast<TVarBasis*>(Object)}); }
};

TVarBasis* VariableOf(const QListWidgetItem* Item)
{
    // The address is kept as an integer in the item's data, where FillVariablen puts it. The item
    // does not own the variable, so once that is deleted the item must be removed without using
    // this pointer.
    return reinterpret_cast<TVarBasis*>(Item->data(Qt::UserRole).value<quintptr>());
}

struct TFieldNames {
    QStringList Names;
    void Clear() { Names.clear(); }
    void Add(const QString& Name) { Names.append(Name); }
};

// A "%s" in the lines is a place for a value handed to Message with the call, such as the
// variable's name.
std::unique_ptr<TExtDialog> MakeMessage(QWidget* Owner, TMsgDlgType Type, const QString& Title, QStringList Lines)
{
    auto msg = std::make_unique<TExtDialog>(Owner);
    msg->Title = Title;
    msg->DialogType = Type;
    msg->Info = std::move(Lines);
    return msg;
}

} // namespace

TDlgVariablenVerw::TDlgVariablenVerw(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgVariablenVerw"));
    setWindowTitle(QStringLiteral("Verwaltung der Variablen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The list and the variable side by side; under both the help, the hint line and "Schließen".
    auto* whole = new QVBoxLayout(this);
    auto* main = new QHBoxLayout;
    whole->addLayout(main, 1);

    // Left: the list and its buttons.
    auto* links = new QVBoxLayout;
    PnVariablen = new QWidget(this);
    auto* liste = new QVBoxLayout(PnVariablen);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->addWidget(new QLabel(QStringLiteral("Variablen:"), PnVariablen));
    LBVariablen = new QListWidget(PnVariablen);
    LBVariablen->setAccessibleName(QStringLiteral("Variablen:"));
    LBVariablen->setMinimumSize(220, 300);
    liste->addWidget(LBVariablen);
    links->addWidget(PnVariablen, 1);
    PnButtons = new QWidget(this);
    auto* knoepfe = new QHBoxLayout(PnButtons);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    BtnVarNew = new QPushButton(QStringLiteral("Neue Variable"), PnButtons);
    BtnVarEdit = new QPushButton(QStringLiteral("Variable ändern"), PnButtons);
    BtnVarDelete = new QPushButton(QStringLiteral("Variable löschen"), PnButtons);
    for (QPushButton* b : {BtnVarNew, BtnVarEdit, BtnVarDelete})
        knoepfe->addWidget(b);
    links->addWidget(PnButtons);
    main->addLayout(links);

    // Right: the variable panel and the dialog buttons.
    auto* rechts = new QVBoxLayout;
    PnVariable = new QWidget(this);
    auto* variable = new QVBoxLayout(PnVariable);
    variable->setContentsMargins(0, 0, 0, 0);
    auto* kopf = new QFormLayout;
    CBVarType = new QComboBox(PnVariable);
    CBVarType->setAccessibleName(QStringLiteral("Typ:"));
    QList<QPair<QString, int32_t>> kinds;
    // Walks the enumeration from vtKonstText to vtDatenfeld, so the kinds must lie between these
    // two without gaps. Sorting by the shown name separates the position in the box from the kind,
    // which is why the kind goes along as item data and ChosenKind reads that, not the index.
    for (int32_t k = vtKonstText; k <= vtDatenfeld; ++k)
        kinds.append({TVarBasis::VarTypeName(TVarType(k)), k});
    std::sort(kinds.begin(), kinds.end());
    for (const auto& [name, kind] : kinds)
        CBVarType->addItem(name, kind);
    EdtName = new TVarNameEdit(PnVariable);
    EdtName->setAccessibleName(QStringLiteral("Name:"));
    kopf->addRow(QStringLiteral("Typ:"), CBVarType);
    kopf->addRow(QStringLiteral("Name:"), EdtName);
    variable->addLayout(kopf);
    PCTypInfos = new QStackedWidget(PnVariable);
    variable->addWidget(PCTypInfos, 1);

    // Sheet: nothing chosen.
    PCTypInfos->addWidget(new QWidget(PCTypInfos));
    // Sheet: constant text.
    auto* konstText = new QWidget(PCTypInfos);
    auto* ktForm = new QFormLayout(konstText);
    EdtKTText = new QLineEdit(konstText);
    EdtKTText->setAccessibleName(QStringLiteral("Text:"));
    ktForm->addRow(QStringLiteral("Text:"), EdtKTText);
    PCTypInfos->addWidget(konstText);
    // Sheet: constant value.
    auto* konstNum = new QWidget(PCTypInfos);
    auto* kwForm = new QFormLayout(konstNum);
    FEKWWert = new TFloatEdit(konstNum);
    FEKWWert->setAccessibleName(QStringLiteral("Wert:"));
    kwForm->addRow(QStringLiteral("Wert:"), FEKWWert);
    PCTypInfos->addWidget(konstNum);
    // Sheet: data field.
    auto* datenfeld = new QWidget(PCTypInfos);
    auto* dfForm = new QFormLayout(datenfeld);
    CBDFFeldName = new QComboBox(datenfeld);
    CBDFFeldName->setAccessibleName(QStringLiteral("Feldname:"));
    dfForm->addRow(QStringLiteral("Feldname:"), CBDFFeldName);
    IIDFVonStelle = NewIntInput(datenfeld, 1, 255, 1);
    IIDFBisStelle = NewIntInput(datenfeld, 0, 255, 0);
    auto* stellen = new QHBoxLayout;
    stellen->addWidget(IIDFVonStelle);
    stellen->addWidget(new QLabel(QStringLiteral("bis Stelle:"), datenfeld));
    stellen->addWidget(IIDFBisStelle);
    stellen->addWidget(new QLabel(QStringLiteral("(0 = bis Ende)"), datenfeld));
    stellen->addStretch();
    dfForm->addRow(QStringLiteral("Verwenden von Stelle: "), stellen);
    CBDFTrimmen = new QCheckBox(QStringLiteral("Führende oder nachfolgende Leerzeichen entfernen"), datenfeld);
    CBDFNumerisch =
        new QCheckBox(QStringLiteral("Numerischer Inhalt (Mit dem Feldinhalt kann gerechnet werden)"), datenfeld);
    dfForm->addRow(CBDFTrimmen);
    dfForm->addRow(CBDFNumerisch);
    PnDFDezimalzeichen = new QWidget(datenfeld);
    auto* dez = new QHBoxLayout(PnDFDezimalzeichen);
    dez->setContentsMargins(0, 0, 0, 0);
    RBDFDezKomma = new QRadioButton(QStringLiteral("Komma (0,00)"), PnDFDezimalzeichen);
    RBDFDezPunkt = new QRadioButton(QStringLiteral("Punkt (0.00)"), PnDFDezimalzeichen);
    dez->addWidget(new QLabel(QStringLiteral("Dezimalzeichen im Datenfeld ist: "), PnDFDezimalzeichen));
    dez->addWidget(RBDFDezKomma);
    dez->addWidget(RBDFDezPunkt);
    dfForm->addRow(PnDFDezimalzeichen);
    auto* alternativ = new QGroupBox(QStringLiteral("Folgender Text wird angezeigt, wenn ..."), datenfeld);
    auto* altForm = new QFormLayout(alternativ);
    EdtDFNotFound = new QLineEdit(alternativ);
    EdtDFNoRecord = new QLineEdit(alternativ);
    EdtDFEmptyField = new QLineEdit(alternativ);
    EdtDFNotFound->setAccessibleName(QStringLiteral("Feldname nicht gefunden:"));
    EdtDFNoRecord->setAccessibleName(QStringLiteral("Datensatz nicht gefunden:"));
    EdtDFEmptyField->setAccessibleName(QStringLiteral("Feld ist leer: "));
    altForm->addRow(QStringLiteral("Feldname nicht gefunden:"), EdtDFNotFound);
    altForm->addRow(QStringLiteral("Datensatz nicht gefunden:"), EdtDFNoRecord);
    altForm->addRow(QStringLiteral("Feld ist leer: "), EdtDFEmptyField);
    dfForm->addRow(alternativ);
    PCTypInfos->addWidget(datenfeld);
    // Sheet: prompt (common settings and the text prompt).
    auto* abfrage = new QWidget(PCTypInfos);
    auto* abForm = new QFormLayout(abfrage);
    EdtAbfragetext = new QLineEdit(abfrage);
    EdtAbfragetext->setAccessibleName(QStringLiteral("Abfragetext:"));
    abForm->addRow(QStringLiteral("Abfragetext:"), EdtAbfragetext);
    CBAbfrIntervall = new QComboBox(abfrage);
    // Positions 0 and 1 are stored directly as the interval. Position 2 stands for a count, and
    // the number from IIAbfrIntervall is stored instead.
    CBAbfrIntervall->addItems(
        {QStringLiteral("Bei Druckbeginn"), QStringLiteral("Vor jedem Etikett"), QStringLiteral("Alle")});
    CBAbfrIntervall->setAccessibleName(QStringLiteral("Abfrageintervall:"));
    // This call also supplies PnAbfrIntervall and IIAbfrIntervall, which UpdateDependents and
    // ShowVarInfo use.
    abForm->addRow(QStringLiteral("Abfrageintervall:"),
                   LabelIntervalRow(abfrage, CBAbfrIntervall, PnAbfrIntervall, IIAbfrIntervall));
    CBAbfrPflichtfeld = new QCheckBox(QStringLiteral("Wert muss geändert werden"), abfrage);
    CBAbfrOptional = new QCheckBox(QStringLiteral("Eingabe ist optional"), abfrage);
    CBAbfrNeueVorgabe =
        new QCheckBox(QStringLiteral("Die Eingabe wird für die nächste Abfrage als Vorgabe genommen."), abfrage);
    abForm->addRow(CBAbfrPflichtfeld);
    abForm->addRow(CBAbfrOptional);
    abForm->addRow(CBAbfrNeueVorgabe);
    PCAbfrage = new QStackedWidget(abfrage);
    TSAbfrText = new TAbfrTextSeite(PCAbfrage);
    TSAbfrWert = new TAbfrWertSeite(PCAbfrage);
    TSAbfrDatum = new TAbfrDatumSeite(PCAbfrage);
    TSAbfrListe = new TAbfrListeSeite(PCAbfrage);
    // These pages are chosen by pointer, so unlike the sheets of PCTypInfos they may stand in any
    // order.
    for (QWidget* page : std::initializer_list<QWidget*>{TSAbfrText, TSAbfrWert, TSAbfrDatum, TSAbfrListe})
        PCAbfrage->addWidget(page);
    // A second pointer to the edit on the text prompt sheet, not a widget of its own.
    MEAbfrTextVorgabe = TSAbfrText->MEAbfrTextVorgabe;
    abForm->addRow(PCAbfrage);
    PCTypInfos->addWidget(abfrage);
    // Sheets: expressions, program function, counter.
    TSAusdruckText = new TVarAusdruckSeite(PCTypInfos, false);
    TSAusdruckWert = new TVarAusdruckSeite(PCTypInfos, true);
    TSFunktion = new TVarFunktionSeite(PCTypInfos);
    TSVarZaehler = new TVarZaehlerSeite(PCTypInfos);
    // The order gives these sheets the indexes shAusdruckText to shVarZaehler.
    for (QWidget* page : std::initializer_list<QWidget*>{TSAusdruckText, TSAusdruckWert, TSFunktion, TSVarZaehler})
        PCTypInfos->addWidget(page);

    auto* anwenden = new QHBoxLayout;
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), PnVariable);
    BtnVerwerfen = new QPushButton(QStringLiteral("Verwerfen"), PnVariable);
    anwenden->addStretch();
    anwenden->addWidget(BtnUebernehmen);
    anwenden->addWidget(BtnVerwerfen);
    variable->addLayout(anwenden);
    rechts->addWidget(PnVariable, 1);
    main->addLayout(rechts, 1);
    PnHinweis = new QLabel(this);
    PnHinweis->setMinimumWidth(420);
    auto* dialogKnoepfe = new QHBoxLayout;
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    dialogKnoepfe->addWidget(BtnHilfe);
    dialogKnoepfe->addWidget(PnHinweis, 1);
    dialogKnoepfe->addWidget(BtnSchliessen);
    whole->addLayout(dialogKnoepfe);
    // Holds the dialog at the size its layout asks for, so it adapts when panels appear or vanish
    // and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    DlgDoppelterName = MakeMessage(this, mtError, QStringLiteral("Doppelter Bezeichner!"),
                                   {QStringLiteral("Den Variablennamen \"%s\" gibt es schon."),
                                    QStringLiteral("Bitte ändern Sie den Namen.")});
    DlgDeleteVar = MakeMessage(this, mtConfirmation, QStringLiteral("Variable löschen?"),
                               {QStringLiteral("Soll die Variable \"%s\" "),
                                QStringLiteral("wirklich gelöscht werden?")});
    DlgDeleteVar->SetBtnSystem({mbYes, mbNo});
    // Makes "No" the default, so that confirming without a choice deletes nothing.
    DlgDeleteVar->SetBtnDefault(2);
    MsgRangeError = MakeVarRangeErrorMsg(this);
    MsgFormatError = MakeMessage(this, mtError, QStringLiteral("Falsches Format!"),
                                 {QStringLiteral("Bei \"%s\" stimmt der angegebene Wert"),
                                  QStringLiteral("nicht mit dem angegebenen Format überein.")});
    DlgAbfrListeDelete = MakeMessage(this, mtConfirmation, QStringLiteral("Eintrag entfernen"),
                                     {QStringLiteral("Soll der markierte Eintrag"), QStringLiteral("\"%s\""),
                                      QStringLiteral("wirklich aus der Liste entfernt werden?")});
    DlgAbfrListeDelete->SetBtnSystem({mbYes, mbNo});
    DlgAbfrListeDelete->SetBtnDefault(2);
    const TInputRangeError rangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
        Message(MsgRangeError.get(), {Min, Max});
    };
    // An integer input has its range error shown by this dialog only when it is in this list.
    // TSFunktion and the date output contribute their own inputs.
    QList<TIntInput*> ranged = {IIDFVonStelle, IIDFBisStelle, IIAbfrIntervall, TSAbfrText->IIAbfrTextMinZchn,
                                TSAbfrText->IIAbfrTextMaxZchn};
    ranged += TSFunktion->Inputs();
    ranged += TSAbfrDatum->Ausgabe->Inputs;
    for (TIntInput* input : ranged)
        input->OnRangeError = rangeError;
    TSAbfrListe->OnConfirmDelete = [this](const QString& Text) {
        // 6 is the answer that confirms; any other result keeps the entry.
        return Message(DlgAbfrListeDelete.get(), {Text}) == 6;
    };
    const auto hinweis = [this](const QString& Text) { SetHinweis(Text); };
    const auto update = [this] { UpdateUebernehmen(); };
    for (TVarAusdruckSeite* page : {TSAusdruckText, TSAusdruckWert}) {
        page->OnHinweis = hinweis;
        page->OnChange = update;
    }
    TSVarZaehler->OnHinweis = hinweis;
    TSVarZaehler->OnChange = update;
    TSAbfrText->OnHinweis = hinweis;

    connect(LBVariablen, &QListWidget::currentRowChanged, this, [this](int Row) {
        // A row change during an edit must not load another variable over the input not yet
        // applied.
        if (FEditing)
            return;
        FVarInfo = Row >= 0 ? VariableOf(LBVariablen->item(Row)) : nullptr;
        ShowVarInfo(FVarInfo);
        // A hint belongs to an input being edited; the variable only shown has none.
        SetHinweis(QString());
    });
    connect(LBVariablen, &QListWidget::itemDoubleClicked, this, [this] {
        // The button's state already combines "not editing" and "a row is selected", so a double
        // click follows the same rule.
        if (BtnVarEdit->isEnabled())
            BtnVarEditClick();
    });
    connect(BtnVarNew, &QPushButton::clicked, this, [this] { BtnVarNewClick(); });
    connect(BtnVarEdit, &QPushButton::clicked, this, [this] { BtnVarEditClick(); });
    connect(BtnVarDelete, &QPushButton::clicked, this, [this] { BtnVarDeleteClick(); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { BtnUebernehmenClick(); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { BtnVerwerfenClick(); });
    connect(BtnSchliessen, &QPushButton::clicked, this, [this] {
        if (!FEditing)
            done(QDialog::Accepted);
    });
    connect(BtnHilfe, &QPushButton::clicked, this, [this] { ShowProgramHelp(HelpContext()); });
    connect(CBVarType, &QComboBox::currentIndexChanged, this, [this] {
        // Runs for the user's choice and also when ShowVarInfo sets the kind. The description
        // appears only while editing, so browsing the list leaves the hint line empty.
        ShowPageOf(ChosenKind());
        if (FEditing)
            ShowKindHinweis(ChosenKind());
        UpdateUebernehmen();
    });
    connect(EdtName, &QLineEdit::textChanged, this, [this] { UpdateUebernehmen(); });
    connect(EdtKTText, &QLineEdit::textChanged, this, [this] { UpdateUebernehmen(); });
    connect(EdtAbfragetext, &QLineEdit::textChanged, this, [this] { UpdateUebernehmen(); });
    connect(CBDFFeldName, &QComboBox::currentIndexChanged, this, [this] { UpdateUebernehmen(); });
    connect(CBDFNumerisch, &QCheckBox::toggled, this, [this] { UpdateDependents(); });
    connect(CBAbfrPflichtfeld, &QCheckBox::toggled, this, [this] { UpdateDependents(); });
    connect(CBAbfrIntervall, &QComboBox::currentIndexChanged, this, [this] { UpdateDependents(); });
}

TDlgVariablenVerw::~TDlgVariablenVerw() = default;

TDlgVariablenVerw* TDlgVariablenVerw::Instance()
{
    // The QPointer becomes null by itself when Qt destroys the dialog, so no stale pointer remains
    // between calls.
    static QPointer<TDlgVariablenVerw> instance;
    return KeptWindow(instance, [] { return new TDlgVariablenVerw; });
}

bool TDlgVariablenVerw::Execute()
{
    TDlgVariablenVerw* dlg = Instance();
    // The dialog is reused and would otherwise still show the variables and selection of the last
    // call.
    dlg->Open();
    dlg->exec();
    // The result of exec is not used: changes already applied stand, whichever way the dialog is
    // closed.
    return dlg->Changed();
}

int32_t TDlgVariablenVerw::Message(TExtDialog* Dlg, const QVariantList& Args)
{
    // With OnMessage set, the caller answers in place of the message window and must return the
    // same result codes, for example 6 to confirm a deletion.
    return OnMessage ? OnMessage(Dlg, Args) : Dlg->ExecuteParams(Args);
}

void TDlgVariablenVerw::Open()
{
    FillVariablen();
    // Comes before SetEditMode and ShowVarInfo, because both depend on FSourceOpen, which is set
    // here.
    FillFeldNamen();
    FVarInfo = nullptr;
    SetEditMode(false);
    ShowVarInfo(nullptr);
    SetHinweis(QString());
    FChanged = false;
}

void TDlgVariablenVerw::FillVariablen()
{
    // Clearing the list and setting the row would otherwise run the row handler, which replaces
    // FVarInfo and reloads the sheets.
    const QSignalBlocker quiet(LBVariablen);
    LBVariablen->clear();
    TVarItems items;
    Variablen().FillStrings(items);
    for (const auto& [name, variable] : items.Items) {
        auto* item = new QListWidgetItem(name + QStringLiteral(" {") + variable->VarTypeName() + QLatin1Char('}'));
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(variable)));
        LBVariablen->addItem(item);
    }
    // Leaves nothing selected; a caller that wants a row selected has to find it again, as
    // BtnUebernehmenClick does.
    LBVariablen->setCurrentRow(-1);
}

void TDlgVariablenVerw::FillFeldNamen()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    FSourceOpen = sd.IsOpen();
    CBDFFeldName->clear();
    if (FSourceOpen) {
        TFieldNames names;
        sd.FillStrings(names);
        CBDFFeldName->addItems(names.Names);
        // A combo box selects its first entry when it is filled from empty. This undoes it, so
        // that no field seems chosen before the user picks one.
        CBDFFeldName->setCurrentIndex(-1);
    } else {
        // This entry is a notice in the place of a field name. FSourceOpen tells the two apart,
        // and UpdateUebernehmen tests it before it accepts index 0.
        CBDFFeldName->addItem(QStringLiteral("Keine Seriendruck-Datenquelle ausgewählt!"), 1);
        CBDFFeldName->setItemData(0, QColor(Qt::red), Qt::ForegroundRole);
        CBDFFeldName->setCurrentIndex(0);
    }
}

TVarType TDlgVariablenVerw::ChosenKind() const
{
    return CBVarType->currentIndex() < 0 ? vtUnbekannt : TVarType(CBVarType->currentData().toInt());
}

void TDlgVariablenVerw::ChooseKind(TVarType Kind)
{
    // findData gives -1 for a kind that is not in the box, such as vtUnbekannt, and that clears
    // the selection.
    CBVarType->setCurrentIndex(CBVarType->findData(int(Kind)));
}

void TDlgVariablenVerw::ShowPageOf(TVarType Kind)
{
    PCTypInfos->setCurrentIndex(SheetOf(Kind));
    switch (Kind) {
    case vtAbfrageText: PCAbfrage->setCurrentWidget(TSAbfrText); break;
    case vtAbfrageZahl: PCAbfrage->setCurrentWidget(TSAbfrWert); break;
    case vtAbfrageDatum: PCAbfrage->setCurrentWidget(TSAbfrDatum); break;
    case vtAbfrageListe: PCAbfrage->setCurrentWidget(TSAbfrListe); break;
    default: break;
    }
}

int32_t TDlgVariablenVerw::HelpContext() const { return KindHelp(ChosenKind()); }

void TDlgVariablenVerw::SetHinweis(const QString& Text)
{
    FHinweis = Text;
    // Escaped before the tags are added, so a "<" in the text is shown as it is and only the bold
    // marks act as markup. "~0~: Ziffern" becomes "<b>0</b>: Ziffern".
    QString shown = Text.toHtmlEscaped();
    // Every "~" toggles bold.
    bool bold = false;
    QString html;
    for (const QChar c : shown) {
        if (c == QLatin1Char('~')) {
            html += bold ? QStringLiteral("</b>") : QStringLiteral("<b>");
            bold = !bold;
        } else {
            html += c;
        }
    }
    // An odd number of "~" leaves the last tag open, so it is closed here.
    if (bold)
        html += QStringLiteral("</b>");
    PnHinweis->setText(html);
}

void TDlgVariablenVerw::ShowKindHinweis(TVarType Kind) { SetHinweis(KindDescription(Kind)); }

// Callers set FNeu first, since it decides whether the kind can be chosen, and select the row
// first, since the buttons for changing and deleting depend on it.
void TDlgVariablenVerw::SetEditMode(bool Editing)
{
    FEditing = Editing;
    PnVariablen->setEnabled(!Editing);
    PnButtons->setEnabled(!Editing);
    BtnSchliessen->setEnabled(!Editing);
    PnVariable->setEnabled(Editing);
    // The kind is open for a new variable only. An existing object cannot change its class, and
    // StoreVarInfo goes by the type of the object.
    CBVarType->setEnabled(Editing && FNeu);
    const bool selected = LBVariablen->currentRow() >= 0;
    BtnVarEdit->setEnabled(!Editing && selected);
    BtnVarDelete->setEnabled(!Editing && selected);
    UpdateDependents();
    for (TVarAusdruckSeite* page : {TSAusdruckText, TSAusdruckWert})
        page->UpdateEditing(Editing);
    if (Editing)
        TSAbfrListe->UpdateListeButtons();
    UpdateUebernehmen();
}

void TDlgVariablenVerw::UpdateDependents()
{
    CBDFFeldName->setEnabled(FEditing && FSourceOpen);
    PnDFDezimalzeichen->setEnabled(FEditing && CBDFNumerisch->isChecked());
    // A required answer locks the optional box but leaves its tick as it was.
    CBAbfrOptional->setEnabled(FEditing && !CBAbfrPflichtfeld->isChecked());
    // Depends on the choice alone, not on the mode, so the count can also be seen while viewing.
    PnAbfrIntervall->setVisible(CBAbfrIntervall->currentIndex() == 2);
    TSVarZaehler->UpdateEditing(FEditing);
    TSAbfrText->UpdateEditing(FEditing);
}

// Decides only whether the button can be pressed. Duplicate names and counter values that do not
// fit the basis are tested in BtnUebernehmenClick. Kinds not listed below, such as vtKonstNum and
// vtFunktion, need just a name.
void TDlgVariablenVerw::UpdateUebernehmen()
{
    bool ok = FEditing && !EdtName->text().trimmed().isEmpty() && ChosenKind() != vtUnbekannt;
    if (ok) {
        switch (ChosenKind()) {
        case vtKonstText: ok = !EdtKTText->text().trimmed().isEmpty(); break;
        case vtAusdruckText: ok = TSAusdruckText->KannUebernehmen(); break;
        case vtAusdruckNum: ok = TSAusdruckWert->KannUebernehmen(); break;
        case vtZaehler: ok = !TSVarZaehler->FehltAbfragetext(); break;
        case vtAbfrageText:
        case vtAbfrageZahl:
        case vtAbfrageDatum:
        case vtAbfrageListe: ok = !EdtAbfragetext->text().trimmed().isEmpty(); break;
        case vtDatenfeld: ok = FSourceOpen && CBDFFeldName->currentIndex() >= 0; break;
        default: break;
        }
    }
    BtnUebernehmen->setEnabled(ok);
}

void TDlgVariablenVerw::ShowVarInfo(TVarBasis* Variable)
{
    // Resets the sheets of all kinds, not only the visible one, because a new variable may get any
    // kind and must not start with values left by the one shown before.
    if (!Variable) {
        ChooseKind(vtUnbekannt);
        EdtName->clear();
        PCTypInfos->setCurrentIndex(shLeer);
        EdtKTText->clear();
        FEKWWert->SetText(QString());
        // Without a source, index 0 is the notice that FillFeldNamen put there.
        CBDFFeldName->setCurrentIndex(FSourceOpen ? -1 : 0);
        IIDFVonStelle->SetValue(1);
        IIDFBisStelle->SetValue(0);
        CBDFTrimmen->setChecked(false);
        CBDFNumerisch->setChecked(false);
        (FormatSettings().DecimalSeparator == QLatin1Char(',') ? RBDFDezKomma : RBDFDezPunkt)->setChecked(true);
        EdtDFNotFound->clear();
        EdtDFNoRecord->clear();
        EdtDFEmptyField->clear();
        EdtAbfragetext->clear();
        CBAbfrIntervall->setCurrentIndex(0);
        // 2 is the smallest interval given as a number, since 0 and 1 have entries of their own in
        // the box.
        IIAbfrIntervall->SetValue(2);
        CBAbfrPflichtfeld->setChecked(false);
        CBAbfrOptional->setChecked(false);
        CBAbfrNeueVorgabe->setChecked(false);
        TSAbfrText->ShowAbfrText(nullptr);
        TSAbfrWert->ShowAbfrWert(nullptr);
        TSAbfrDatum->ShowAbfrDatum(nullptr);
        TSAbfrListe->ShowAbfrListe(nullptr);
        TSAusdruckText->ShowAusdruck(nullptr, nullptr);
        TSAusdruckWert->ShowAusdruck(nullptr, nullptr);
        TSFunktion->ShowFunktion(nullptr);
        TSVarZaehler->ShowZaehler(nullptr);
        BtnVarEdit->setEnabled(false);
        BtnVarDelete->setEnabled(false);
        UpdateDependents();
        return;
    }
    // From here on only the controls of this kind are filled, and the other sheets keep their
    // earlier content. They stay out of reach, as the kind of an existing variable is locked and a
    // new one starts from the reset above.
    ChooseKind(Variable->VarType());
    EdtName->setText(Variable->Name());
    switch (Variable->VarType()) {
    case vtKonstText: EdtKTText->setText(Variable->Text()); break;
    case vtKonstNum: FEKWWert->SetValue(Variable->Wert()); break;
    case vtDatenfeld: {
        auto* df = static_cast<TVarDatenfeld*>(Variable);
        // findText gives -1 when the open source has no such field. The box is then empty, and the
        // change cannot be applied until a field is chosen.
        CBDFFeldName->setCurrentIndex(FSourceOpen ? CBDFFeldName->findText(df->FFeldname) : 0);
        CBDFTrimmen->setChecked(df->FTrimmen);
        IIDFVonStelle->SetValue(df->FVonStelle);
        IIDFBisStelle->SetValue(df->FBisStelle);
        CBDFNumerisch->setChecked(df->IstNum());
        (df->FDezSep == QLatin1Char(',') ? RBDFDezKomma : RBDFDezPunkt)->setChecked(true);
        EdtDFNotFound->setText(df->FNotFound);
        EdtDFNoRecord->setText(df->FNoRecord);
        EdtDFEmptyField->setText(df->FEmptyField);
        break;
    }
    default: break;
    }
    // The settings common to the prompt kinds are read once through their base class; the switch
    // below adds what each kind has of its own.
    if (auto* abfrage = dynamic_cast<TVarAbfrage*>(Variable)) {
        EdtAbfragetext->setText(abfrage->FAbfrageText);
        // Intervals of 2 and more share the third entry: 5 selects index 2 and puts 5 into the
        // number input. StoreVarInfo reverses this.
        CBAbfrIntervall->setCurrentIndex(std::min(abfrage->FIntervall, 2));
        if (abfrage->FIntervall >= 2)
            IIAbfrIntervall->SetValue(abfrage->FIntervall);
        CBAbfrPflichtfeld->setChecked(abfrage->FPflichtFeld);
        CBAbfrOptional->setChecked(abfrage->FOptional);
        CBAbfrNeueVorgabe->setChecked(abfrage->FNeueVorgabe);
    }
    switch (Variable->VarType()) {
    case vtAbfrageText: TSAbfrText->ShowAbfrText(static_cast<TVarAbfrageText*>(Variable)); break;
    case vtAbfrageZahl: TSAbfrWert->ShowAbfrWert(static_cast<TVarAbfrageZahl*>(Variable)); break;
    case vtAbfrageDatum: TSAbfrDatum->ShowAbfrDatum(static_cast<TVarAbfrageDatum*>(Variable)); break;
    case vtAbfrageListe: TSAbfrListe->ShowAbfrListe(static_cast<TVarAbfrageListe*>(Variable)); break;
    case vtAusdruckText: TSAusdruckText->ShowAusdruck(static_cast<TVarAusdruck*>(Variable), Variable); break;
    case vtAusdruckNum: TSAusdruckWert->ShowAusdruck(static_cast<TVarAusdruck*>(Variable), Variable); break;
    case vtFunktion: TSFunktion->ShowFunktion(static_cast<TVarFunktion*>(Variable)); break;
    case vtZaehler: TSVarZaehler->ShowZaehler(static_cast<TVarZaehler*>(Variable)); break;
    default: break;
    }
    // Needed although the kind box also switches pages: choosing the same kind again raises no
    // signal, and the reset has put the blank sheet in front.
    ShowPageOf(Variable->VarType());
    BtnVarEdit->setEnabled(!FEditing);
    BtnVarDelete->setEnabled(!FEditing);
    UpdateDependents();
}

// Mirrors ShowVarInfo and writes without checks, so the caller must have validated the input, and
// the type of the variable must be the one chosen in the box. A new name can change the sort
// order, which the caller has to restore.
void TDlgVariablenVerw::StoreVarInfo(TVarBasis* Variable)
{
    Variable->SetName(EdtName->text().trimmed());
    switch (Variable->VarType()) {
    case vtKonstText: static_cast<TVarKonstateText*>(Variable)->SetText(EdtKTText->text().trimmed()); break;
    case vtKonstNum: static_cast<TVarKonstateNum*>(Variable)->SetWert(FEKWWert->Value()); break;
    case vtDatenfeld: {
        auto* df = static_cast<TVarDatenfeld*>(Variable);
        df->FFeldname = CBDFFeldName->currentText();
        df->FTrimmen = CBDFTrimmen->isChecked();
        df->FVonStelle = IIDFVonStelle->Value();
        df->FBisStelle = IIDFBisStelle->Value();
        df->SetIstNum(CBDFNumerisch->isChecked());
        df->FDezSep = RBDFDezKomma->isChecked() ? QLatin1Char(',') : QLatin1Char('.');
        df->FNotFound = EdtDFNotFound->text();
        df->FNoRecord = EdtDFNoRecord->text();
        df->FEmptyField = EdtDFEmptyField->text();
        break;
    }
    default: break;
    }
    if (auto* abfrage = dynamic_cast<TVarAbfrage*>(Variable)) {
        abfrage->FAbfrageText = EdtAbfragetext->text().trimmed();
        const int32_t intervall = CBAbfrIntervall->currentIndex();
        // An empty selection has index -1 and is stored as 0, the entry for the start of printing.
        abfrage->FIntervall = intervall == 2 ? IIAbfrIntervall->Value() : std::max(0, intervall);
        abfrage->FPflichtFeld = CBAbfrPflichtfeld->isChecked();
        abfrage->FOptional = CBAbfrOptional->isChecked();
        abfrage->FNeueVorgabe = CBAbfrNeueVorgabe->isChecked();
    }
    switch (Variable->VarType()) {
    case vtAbfrageText: TSAbfrText->StoreAbfrText(static_cast<TVarAbfrageText*>(Variable)); break;
    case vtAbfrageZahl: TSAbfrWert->StoreAbfrWert(static_cast<TVarAbfrageZahl*>(Variable)); break;
    case vtAbfrageDatum: TSAbfrDatum->StoreAbfrDatum(static_cast<TVarAbfrageDatum*>(Variable)); break;
    case vtAbfrageListe: TSAbfrListe->StoreAbfrListe(static_cast<TVarAbfrageListe*>(Variable)); break;
    case vtAusdruckText: TSAusdruckText->StoreAusdruck(static_cast<TVarAusdruck*>(Variable)); break;
    case vtAusdruckNum: TSAusdruckWert->StoreAusdruck(static_cast<TVarAusdruck*>(Variable)); break;
    case vtFunktion: TSFunktion->StoreFunktion(static_cast<TVarFunktion*>(Variable)); break;
    case vtZaehler: TSVarZaehler->StoreZaehler(static_cast<TVarZaehler*>(Variable)); break;
    default: break;
    }
}

void TDlgVariablenVerw::BtnVarNewClick()
{
    // Set before SetEditMode, which unlocks the kind box only for a new variable. No object exists
    // yet; it is created when the input is applied, so discarding has nothing to delete.
    FNeu = true;
    const QSignalBlocker quiet(LBVariablen);
    LBVariablen->setCurrentRow(-1);
    FVarInfo = nullptr;
    ShowVarInfo(nullptr);
    SetEditMode(true);
    EdtName->setFocus();
}

void TDlgVariablenVerw::BtnVarEditClick()
{
    // The selected variable is already in the controls, so switching the mode is enough.
    if (!FVarInfo)
        return;
    FNeu = false;
    SetEditMode(true);
}

void TDlgVariablenVerw::BtnVarDeleteClick()
{
    const int32_t row = LBVariablen->currentRow();
    if (row < 0)
        return;
    TVarBasis* variable = VariableOf(LBVariablen->item(row));
    if (Message(DlgDeleteVar.get(), {variable->Name()}) != 6)
        return;
    // The pointer is invalid from here on. FVarInfo is therefore cleared at once, and the list
    // item is removed below without reading its data.
    Variablen().Delete(variable);
    FVarInfo = nullptr;
    {
        // Taking out the current row makes the list move to a neighbour, and the row handler would
        // then load that variable.
        const QSignalBlocker quiet(LBVariablen);
        delete LBVariablen->takeItem(row);
        LBVariablen->setCurrentRow(-1);
    }
    ShowVarInfo(nullptr);
    FChanged = true;
    // A deletion changes the layout as much as an edit does: without the mark it would be lost unasked.
    LayoutModified = true;
}

// Checks come first and changes after: until the name and the counter values have passed, no
// variable is touched, and each return up to there leaves the edit open with its input.
void TDlgVariablenVerw::BtnUebernehmenClick()
{
    SetHinweis(QString());
    // Cleaned here too, since the name edit may still have the focus and then has not run its own
    // cleaning.
    EdtName->setText(CleanVarName(EdtName->text()));
    const QString name = EdtName->text().trimmed();
    if (name.isEmpty() || ChosenKind() == vtUnbekannt)
        return;
    // A variable being changed may find itself under its own name. For a new one, any match is a
    // duplicate.
    if (TVarBasis* found = Variablen().Find(name); found && (FNeu || found != FVarInfo)) {
        Message(DlgDoppelterName.get(), {name});
        EdtName->setFocus();
        return;
    }
    if (ChosenKind() == vtZaehler) {
        QString caption;
        TMyExtMaskEdit* edit = nullptr;
        // Checked before a new variable is created, so a value that does not fit cannot leave an
        // unfinished one in the list.
        if (!TSVarZaehler->CheckWerte(caption, edit)) {
            Message(MsgFormatError.get(), {caption});
            edit->setFocus();
            return;
        }
    }
    bool renamed = false;
    if (FNeu) {
        std::unique_ptr<TVarBasis> neu = CreateVariable(ChosenKind(), name);
        FVarInfo = neu.get();
        // release() hands the object over to the list; FVarInfo goes on as a plain pointer to it.
        Variablen().Add(neu.release());
    } else {
        if (!FVarInfo)
            return;
        // Compared now, because StoreVarInfo overwrites the old name.
        renamed = FVarInfo->Name() != name;
    }
    StoreVarInfo(FVarInfo);
    // Has to come after the new name is stored and before FillVariablen reads the order.
    if (renamed)
        Variablen().Resort();
    FillVariablen();
    for (int32_t i = 0; i < LBVariablen->count(); ++i) {
        // The row is found by address, as a new or renamed variable can stand anywhere after the
        // refill.
        if (VariableOf(LBVariablen->item(i)) == FVarInfo) {
            const QSignalBlocker quiet(LBVariablen);
            LBVariablen->setCurrentRow(i);
        }
    }
    // FNeu is cleared and the row selected before SetEditMode, which reads both.
    FNeu = false;
    SetEditMode(false);
    // Reads the variable back, so the controls show what was stored, for example the text without
    // outer spaces.
    ShowVarInfo(FVarInfo);
    // Runs after the store so that the values are worked out from the new content.
    Variablen().UpdateValues();
    LayoutModified = true;
    FChanged = true;
}

// There is nothing to undo in the variable, as the controls are written to it only when applied.
// The selected one is loaded again; after a cancelled new variable no row is selected and the
// sheets are emptied.
void TDlgVariablenVerw::BtnVerwerfenClick()
{
    SetHinweis(QString());
    FNeu = false;
    SetEditMode(false);
    const int32_t row = LBVariablen->currentRow();
    FVarInfo = row >= 0 ? VariableOf(LBVariablen->item(row)) : nullptr;
    ShowVarInfo(FVarInfo);
}

void TDlgVariablenVerw::closeEvent(QCloseEvent* Event)
{
    // While editing only "Übernehmen" or "Verwerfen" ends the edit.
    if (FEditing)
        Event->ignore();
    else
        QDialog::closeEvent(Event);
}

// Escape calls reject without a close event, so the rule of closeEvent is needed here as well.
void TDlgVariablenVerw::reject()
{
    if (!FEditing)
        QDialog::reject();
}
