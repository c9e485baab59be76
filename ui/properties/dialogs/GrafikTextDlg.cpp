/*
 * Builds the tabbed dialog for a graphic-text field and fills its frames from the field being
 * edited. The frames report edits through callbacks: changes to format or outline first reset the
 * field's characters and then call Changed, while others go straight to Changed or ChangedInput.
 * Some frames also depend on each other, as the formatting frame tells the text frame about a new
 * alignment and the dancing-characters frame asks for the length of the typed text. One kept
 * instance serves successive fields, so ShowFeld refills all the frames.
 */
#include "ui/properties/dialogs/GrafikTextDlg.h"

#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/ui/FraTextFormatierung.h"
#include "foundation/settings/Basics.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjGrafikText.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"
#include "ui/controls/KeptWindow.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace {

// A function-local static, so each call to State refers to the same object for as long as the
// program runs.
TFeldDialogState& GrafikTextDlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldGrafikText::TDlgFeldGrafikText(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Grafiktextes:"));
    setProperty("HelpContext", 88);
    TSGrafikText = AddPage(QStringLiteral("Eigenschaften des Grafiktextes"), 7, 41);
    TSTextFormat = AddPage(QStringLiteral("Textformatierung"), 273, 62);
    TSTanzende = AddPage(QStringLiteral("Tanzende Zeichen"), 272, 49);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    auto* s0 = new QVBoxLayout(TSGrafikText);
    FraObjGrafikText = new TFraObjGrafikText(TSGrafikText);
    s0->addWidget(FraObjGrafikText);
    FraObjGrafikText->OnGrafikTextChanged = [this](TObject*) { Changed(); };
    FraObjGrafikText->OnInputChanged = [this](TObject*) { ChangedInput(); };

    auto* s1 = new QVBoxLayout(TSTextFormat);
    FraTextFormatierung = new TFraTextFormatierung(TSTextFormat);
    s1->addWidget(FraTextFormatierung);
    FraTextFormatierung->OnChangeFormat = [this](TObject*) {
        // The reset comes before Changed, so that whatever Changed sets off no longer meets
        // characters made with the old format.
        FOrgFeld->ResetTextChars();
        Changed();
    };
    // Only the text frame is brought into line here; this handler does not report a change of the
    // field itself.
    FraTextFormatierung->OnTextAusrChanged = [this](TObject*) { FraObjGrafikText->UpdateAlignment(); };
    FraTextFormatierung->OnChangeInput = [this](TObject*) { ChangedInput(); };

    auto* s2 = new QVBoxLayout(TSTanzende);
    FraTanzendeZeichen = new TFraTanzendeZeichen(TSTanzende);
    s2->addWidget(FraTanzendeZeichen);
    FraTanzendeZeichen->OnChangeZeichen = [this](TObject*) { Changed(); };
    FraTanzendeZeichen->OnChangeInput = [this](TObject*) { ChangedInput(); };
    // Counts what is in the text box now, not what the field holds, so text still being typed is
    // included. Blanks at both ends are trimmed off first and do not count.
    FraTanzendeZeichen->OnGetCharCount = [this](TObject*) { return VisibleCharCount(FraObjGrafikText->MmText->Text().trimmed()); };

    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // A new outline needs the character reset as well, unlike the fill and rotation handlers
    // below, which only report the change.
    FraRahmenFuellung->OnChangeRahmen = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraRahmenFuellung->OnChangeFuellung = [this](TObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](TObject*) { Changed(); };

    auto* s4 = new QVBoxLayout(TSSchatten);
    FraSchatten = new TFraSchatten(TSSchatten);
    s4->addWidget(FraSchatten);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };

    auto* s5 = new QVBoxLayout(TSLageGroesse);
    FraLageGroesse = new TFraLageGroesse(TSLageGroesse);
    s5->addWidget(FraLageGroesse);
    WirePosition(FraLageGroesse, true);

    auto* s6 = new QVBoxLayout(TSEinrastpunkt);
    FraEinrastpunkt = new TFraEinrastpunkt(TSEinrastpunkt);
    s6->addWidget(FraEinrastpunkt);
    s6->addStretch(1);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };

    // Every visible tab in one row, and the dialog within 1024 pixels: the two longest captions take two lines
    // on their tabs (the pages' own captions, which the pop-up menu lists, stay as they are).
    for (TMyTabSheet* seite : {TSGrafikText, TSLageGroesse}) {
        QString zeilen = seite->Caption();
        // Only the blank before "des" is replaced: "Lage + Größe des Objektes" has it at position
        // 12 and becomes "Lage + Größe" above "des Objektes". A caption added to this loop must
        // contain " des ", or the search yields -1.
        zeilen.replace(zeilen.indexOf(QStringLiteral(" des ")), 1, u'\n');
        PageControl1->setTabText(PageControl1->indexOf(seite), PageControl1->TabText(zeilen));
    }
    // Measured after the captions were broken, since the tab bar's size hint depends on them;
    // earlier it would give the wider single-line tabs.
    PageControl1->setMinimumWidth(PageControl1->tabBar()->sizeHint().width() + 8);
    resize(720, 520);
}

TDlgFeldGrafikText::~TDlgFeldGrafikText() = default;

TDlgFeldGrafikText* TDlgFeldGrafikText::Instance()
{
    // Becomes null by itself if the window is destroyed, for example together with the main window
    // it is built on.
    static QPointer<TDlgFeldGrafikText> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldGrafikText(MainForm()); });
}

bool TDlgFeldGrafikText::Execute(TFeldGrafikText* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldGrafikText::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldGrafikText::State() { return GrafikTextDlgState(); }

// Ownership passes to the caller. The type has to match the cast in OrgFeld.
std::unique_ptr<TFeldBasis> TDlgFeldGrafikText::CreateOldFeld()
{
    return std::make_unique<TFeldGrafikText>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast is unchecked and relies on Execute accepting graphic-text fields only.
TFeldGrafikText* TDlgFeldGrafikText::OrgFeld() const { return static_cast<TFeldGrafikText*>(FOrgFeld); }

void TDlgFeldGrafikText::ShowFeld()
{
    TFeldGrafikText* feld = OrgFeld();
    // The text frame also receives the formatting frame, so the two work on the same field; both
    // are set here together.
    FraObjGrafikText->SetInfos(feld, FraTextFormatierung);
    FraTextFormatierung->SetInfos(feld->TextInfo());
    FraTextFormatierung->UpdateTextRichtungen(feld->Text());
    FraTanzendeZeichen->SetInfos(feld);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

// Restoring may bring back another format or outline, so the characters are reset just as after an
// edit of either.
void TDlgFeldGrafikText::FeldRestored() { FOrgFeld->ResetTextChars(); }

// Names the text box only while the text page is in front; for other pages null means that no
// control is singled out.
QWidget* TDlgFeldGrafikText::FirstControl() const
{
    return PageControl1->ActivePage() == TSGrafikText ? FraObjGrafikText->MmText : nullptr;
}

// Hands typing still held back in the text frame over to the field.
void TDlgFeldGrafikText::FlushInput() { FraObjGrafikText->FlushTyping(); }

void TDlgFeldGrafikText::PlaceFirst() { PositionForm(this, poAppCenter); }

