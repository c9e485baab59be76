/*
 * Composes one text-function instruction from a function list, a page of settings for it and a
 * live preview. Execute runs Prepare, the modal loop and Finish on a kept window. Changes in the
 * controls go through one rebuild step, which first adapts pages and enabled states and then
 * builds FAnweisung, the text Finish hands out. FUpdating holds back the building while code, not
 * the person, fills the controls. Code and SetCode convert between the controls and a
 * TTextFuncCode.
 */
#include "variables/ui/TextFuncParamsDlg.h"

#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/TextFunktionen.h"
#include "variables/ui/AutoTextDlg.h"
#include "variables/ui/AutoTextPages.h"
#include "ui/controls/KeptWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Copies the text character by character and never lengthens it, which the caret correction in
// GuardEdit relies on. With VisibleBlanks "a {b|" becomes "a˽b": the blank is exchanged, the brace
// and the bar drop out.
QString FilterTextFuncInput(const QString& Text, bool VisibleBlanks)
{
    QString kept;
    for (const QChar c : Text) {
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('|'))
            continue;
        kept += VisibleBlanks && c == QLatin1Char(' ') ? QChar(SichtbaresLeerzeichen) : c;
    }
    return kept;
}

namespace {

// Keeps an edit's text to what FilterTextFuncInput lets through, with the caret where the person typed.
void GuardEdit(QLineEdit* Edit, bool VisibleBlanks)
{
    // textEdited comes from the person's edits and not from setText, so writing the filtered text
    // back does not call this handler again.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit, VisibleBlanks](const QString& Text) {
        const QString kept = FilterTextFuncInput(Text, VisibleBlanks);
        if (kept == Text)
            return;
        // Moves the caret back by the number of dropped characters. Typing "{" after "ab" gives a
        // caret of 3 and a text one too long, so it returns to 2. An exchanged blank keeps the
        // length and the caret.
        const int32_t caret = Edit->cursorPosition() - int32_t(Text.size() - kept.size());
        // setText puts the caret at the end, so its position is computed before and set after.
        Edit->setText(kept);
        Edit->setCursorPosition(std::max(0, caret));
    });
}

} // namespace

TDlgTextFuncParams::TDlgTextFuncParams(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgTextFuncParams"));
    setWindowTitle(QStringLiteral("Teiltext und andere Textfunktionen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    CBFunktion = new QComboBox(this);
    // The order of the entries is that of TFunktion: Code casts the index to the enum and SetCode
    // uses the enum as index.
    CBFunktion->addItems({QStringLiteral("Originaltext (ohne Modifikation)"), QStringLiteral("Teiltext"),
                          QStringLiteral("Nur Großbuchstaben"), QStringLiteral("Nur Kleinbuchstaben"),
                          QStringLiteral("Zeichen filtern"), QStringLiteral("Zeichenfolge umdrehen")});
    CBFunktion->setAccessibleName(QStringLiteral("Funktion:"));
    auto* funktion = new QHBoxLayout;
    funktion->addWidget(new QLabel(QStringLiteral("Funktion:"), this));
    funktion->addWidget(CBFunktion);
    funktion->addStretch();
    box->addLayout(funktion);

    PageControl1 = new QStackedWidget(this);
    TSLeer = new QWidget(PageControl1);
    TSTeiltext = new TCharSelectionPanel(PageControl1, true);
    TSFiltern = new QWidget(PageControl1);
    auto* filtern = new QVBoxLayout(TSFiltern);
    GBNurZeichen = new QGroupBox(QStringLiteral("Es werden nur die folgenden Zeichen angezeigt:"), TSFiltern);
    auto* nur = new QGridLayout(GBNurZeichen);
    RBNurZiffern = new QRadioButton(QStringLiteral("Ziffern"), GBNurZeichen);
    RBNurBuchstaben = new QRadioButton(QStringLiteral("Buchstaben"), GBNurZeichen);
    RBNurGrossbuchstaben = new QRadioButton(QStringLiteral("Großbuchstaben"), GBNurZeichen);
    RBNurKleinbuchstaben = new QRadioButton(QStringLiteral("Kleinbuchstaben"), GBNurZeichen);
    RBAlleAusser = new QRadioButton(QStringLiteral("Alle außer den folgenden Zeichen:"), GBNurZeichen);
    EdtAlleAusser = new QLineEdit(GBNurZeichen);
    EdtAlleAusser->setAccessibleName(QStringLiteral("Alle außer den folgenden Zeichen:"));
    nur->addWidget(RBNurZiffern, 0, 0);
    nur->addWidget(RBNurBuchstaben, 1, 0);
    nur->addWidget(RBNurGrossbuchstaben, 0, 1);
    nur->addWidget(RBNurKleinbuchstaben, 1, 1);
    nur->addWidget(RBAlleAusser, 2, 0);
    nur->addWidget(EdtAlleAusser, 2, 1);
    filtern->addWidget(GBNurZeichen);
    GBAnstelle = new QGroupBox(QStringLiteral("Anstelle der nicht erlaubten Zeichen wird ..."), TSFiltern);
    auto* anstelle = new QGridLayout(GBAnstelle);
    RBKeinErsatz = new QRadioButton(QStringLiteral("Nichts angezeigt"), GBAnstelle);
    RBErsetzen = new QRadioButton(QStringLiteral("Folgendes Zeichen angezeigt:"), GBAnstelle);
    EdtErsatz = new QLineEdit(GBAnstelle);
    EdtErsatz->setMaxLength(1);
    EdtErsatz->setAccessibleName(QStringLiteral("Folgendes Zeichen angezeigt:"));
    anstelle->addWidget(RBKeinErsatz, 0, 0);
    anstelle->addWidget(RBErsetzen, 1, 0);
    anstelle->addWidget(EdtErsatz, 1, 1);
    filtern->addWidget(GBAnstelle);
    filtern->addStretch();
    PageControl1->addWidget(TSLeer);
    PageControl1->addWidget(TSTeiltext);
    PageControl1->addWidget(TSFiltern);
    box->addWidget(PageControl1);

    auto* info = new QGridLayout;
    TxtAnweisung = new QLabel(this);
    TxtVorschau = new QLabel(this);
    TxtAktWert = new QLabel(this);
    int32_t row = 0;
    for (auto [caption, label] : {std::pair{QStringLiteral("Anweisung:"), TxtAnweisung},
                                  std::pair{QStringLiteral("Vorschau:"), TxtVorschau},
                                  std::pair{QStringLiteral("Akt. Wert:"), TxtAktWert}}) {
        auto* text = new QLabel(caption, this);
        text->setBuddy(label);
        info->addWidget(text, row, 0);
        info->addWidget(label, row, 1);
        ++row;
    }
    info->setColumnStretch(1, 1);
    box->addLayout(info);
    // The caption given here is a start value; Prepare sets "Ändern" or "Einfügen" for each call.
    AddDecisionButtons(this, box, BtnUebernehmen, QStringLiteral("Einfügen"), BtnVerwerfen,
                       QStringLiteral("Verwerfen"));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The group spans the five filter buttons. RBKeinErsatz and RBErsetzen need none, since radio
    // buttons with the same parent exclude each other by default.
    auto* nurGruppe = new QButtonGroup(this);
    for (QRadioButton* b : {RBNurZiffern, RBNurBuchstaben, RBNurGrossbuchstaben, RBNurKleinbuchstaben, RBAlleAusser})
        nurGruppe->addButton(b);
    const auto rebuild = [this] {
        UpdateControls();
        BuildTextFuncInstruction();
    };
    for (QRadioButton* b : {RBNurZiffern, RBNurBuchstaben, RBNurGrossbuchstaben, RBNurKleinbuchstaben, RBAlleAusser,
                            RBKeinErsatz, RBErsetzen})
        connect(b, &QRadioButton::toggled, this, [rebuild](bool On) {
            // A switch toggles two buttons, the old one off and the new one on. Reacting to the
            // one turned on rebuilds once per choice.
            if (On)
                rebuild();
        });
    connect(CBFunktion, &QComboBox::currentIndexChanged, this, rebuild);
    connect(EdtAlleAusser, &QLineEdit::textChanged, this, rebuild);
    connect(EdtErsatz, &QLineEdit::textChanged, this, rebuild);
    // The exclusion list shows blanks as a visible sign, while the replacement character keeps a
    // blank as it is.
    GuardEdit(EdtAlleAusser, true);
    GuardEdit(EdtErsatz, false);
    TSTeiltext->OnChange = [rebuild](TObject*) { rebuild(); };
    MsgRangeError = MakeVarRangeErrorMsg(this);
    for (TIntInput* input : TSTeiltext->Inputs)
        input->OnRangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
            MsgRangeError->ExecuteParams({Min, Max});
        };

    // The settings of the first call; later calls start from those of the previous one.
    FUpdating = true;
    // Filled under FUpdating because FIdent is still empty: no instruction or preview is built
    // before the first Prepare.
    SetCode(TTextFuncCode());
    FUpdating = false;
}

// Stands here because the unique_ptr member needs TExtDialog as a complete type, which the header
// does not have.
TDlgTextFuncParams::~TDlgTextFuncParams() = default;

TDlgTextFuncParams* TDlgTextFuncParams::Instance()
{
    static QPointer<TDlgTextFuncParams> instance;
    return KeptWindow(instance, [] { return new TDlgTextFuncParams; });
}

void TDlgTextFuncParams::UpdateControls()
{
    const int32_t f = CBFunktion->currentIndex();
    // Functions without settings of their own, and an index of -1, show the empty page.
    PageControl1->setCurrentWidget(f == TTextFuncCode::tfTeiltext  ? static_cast<QWidget*>(TSTeiltext)
                                   : f == TTextFuncCode::tfFiltern ? TSFiltern
                                                                   : TSLeer);
    const bool alleAusser = RBAlleAusser->isChecked();
    EdtAlleAusser->setEnabled(alleAusser);
    // The exclusion filter has no use for a replacement, so the whole group goes off. EdtErsatz
    // inside it then stays disabled whatever the next line sets.
    GBAnstelle->setEnabled(!alleAusser);
    EdtErsatz->setEnabled(RBErsetzen->isChecked());
    TSTeiltext->UpdatePanels(true);
}

// Collects the controls of the hidden pages too, so settings survive a change of function and
// back.
TTextFuncCode TDlgTextFuncParams::Code() const
{
    TTextFuncCode code;
    // An empty selection has index -1 and counts as the first function.
    code.Funktion = TTextFuncCode::TFunktion(std::max(0, CBFunktion->currentIndex()));
    code.Teil = TSTeiltext->Selection();
    // Digits are the fallback of the chain and so also cover the case that no button is checked.
    code.Filter = RBNurBuchstaben->isChecked()        ? TTextFuncCode::fiBuchstaben
                  : RBNurGrossbuchstaben->isChecked() ? TTextFuncCode::fiGross
                  : RBNurKleinbuchstaben->isChecked() ? TTextFuncCode::fiKlein
                  : RBAlleAusser->isChecked()         ? TTextFuncCode::fiAlleAusser
                                                      : TTextFuncCode::fiZiffern;
    code.AlleAusser = EdtAlleAusser->text();
    code.Ersetzen = RBErsetzen->isChecked();
    code.Ersatz = EdtErsatz->text();
    return code;
}

void TDlgTextFuncParams::SetCode(const TTextFuncCode& Code)
{
    // The old value is put back at the end instead of false: Prepare calls this with the flag
    // already set and needs it to stay set until it has finished.
    const bool updating = FUpdating;
    FUpdating = true;
    CBFunktion->setCurrentIndex(Code.Funktion);
    TSTeiltext->SetSelection(Code.Teil);
    // Code.Filter is the index here, so the array has to follow the numbering of the filter
    // constants, digits first and the exclusion list last.
    QRadioButton* filter[] = {RBNurZiffern, RBNurBuchstaben, RBNurGrossbuchstaben, RBNurKleinbuchstaben,
                              RBAlleAusser};
    filter[Code.Filter]->setChecked(true);
    EdtAlleAusser->setText(Code.AlleAusser);
    (Code.Ersetzen ? RBErsetzen : RBKeinErsatz)->setChecked(true);
    EdtErsatz->setText(Code.Ersatz);
    // Needed although the handlers also call it: a control set to the value it already had sends
    // no signal.
    UpdateControls();
    FUpdating = updating;
}

void TDlgTextFuncParams::BuildTextFuncInstruction()
{
    if (FUpdating)
        return;
    // Kept as a member because Finish returns this text and does not read the controls again.
    FAnweisung = Code().Instruction();
    TxtAnweisung->setText(FAnweisung);
    // Joins the reference and the new instruction and expands the result, so the preview shows the
    // value that the instruction gives next to the current one.
    TxtVorschau->setText(ExpandTextFormula(TTextFuncCode::Applied(FIdent, FAnweisung)));
}

void TDlgTextFuncParams::Prepare(const QString& Ident, const QString& Params)
{
    FIdent = Ident;
    TxtAktWert->setText(ExpandTextFormula(Ident));
    // Clearing the list and filling the controls would each trigger a rebuild; the flag delays it
    // to the single call at the end.
    FUpdating = true;
    EdtAlleAusser->clear();
    // An empty Params means a new instruction is inserted, any other text means an existing one is
    // changed.
    const bool aendern = !Params.isEmpty();
    setWindowTitle(aendern ? QStringLiteral("Teiltext oder andere Textfunktionen ändern:")
                           : QStringLiteral("Teiltext oder andere Textfunktionen einfügen:"));
    BtnUebernehmen->setText(aendern ? QStringLiteral("Ändern") : QStringLiteral("Einfügen"));
    if (aendern) {
        // Reading starts from the present controls, so whatever Params does not set stays as the
        // last call left it.
        TTextFuncCode code = Code();
        code.Read(Params);
        SetCode(code);
    }
    UpdateControls();
    // Has to come before the build, which returns at once while the flag is set.
    FUpdating = false;
    BuildTextFuncInstruction();
}

bool TDlgTextFuncParams::Finish(int32_t ModalResult, QString& Params) const
{
    // Any other result leaves the caller's Params unchanged.
    if (ModalResult != 6)
        return false;
    Params = FAnweisung;
    return true;
}

bool TDlgTextFuncParams::Execute(const QString& Ident, QString& Params)
{
    TDlgTextFuncParams* dlg = Instance();
    dlg->Prepare(Ident, Params);
    return dlg->Finish(dlg->exec(), Params);
}
