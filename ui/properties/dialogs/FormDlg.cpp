/*
 * Builds the property dialog of a form field from eight pages and moves data between their frames
 * and the field. The constructor creates and wires the frames once; ShowFeld fills them for the
 * field being edited, and changes come back through Changed or ChangedInput. Several frames work
 * together: the form and text frames are handed other frames, and the three text frames are wired
 * as a group. Changes that affect the drawn outline or characters reset these on the field before
 * they are reported.
 */
#include "ui/properties/dialogs/FormDlg.h"

#include "fields/graphic/FeldForm.h"
#include "fields/text/ui/FraTextInfos.h"
#include "foundation/settings/Basics.h"
#include "platform/vcl/Timer.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjForm.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "ui/properties/frames/FraText.h"

#include <QVBoxLayout>


namespace {

// One state shared by all instances of this dialog, kept until the program ends.
TFeldDialogState& FormDlgState()
{
    static TFeldDialogState state;
    return state;
}

const QString& FormTextPrompt()
{
    static const QString prompt = QStringLiteral("Geben Sie hier den Text ein,\nder innerhalb der Form erscheinen soll.");
    return prompt;
}


} // namespace

TDlgFeldForm::TDlgFeldForm(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften der Form"));
    setProperty("HelpContext", 18);
    TSFormInfos = AddPage(QStringLiteral("Eigenschaften der Form"), 5, 114);
    TSTextFormat = AddPage(QStringLiteral("Textformatierung"), 273, 62);
    TSEffekte = AddPage(QStringLiteral("Schrifteffekte"), 271, 98);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 270, 8);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Formschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe der Form"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    {
        auto* l = new QVBoxLayout(TSFormInfos);
        FraObjForm = new TFraObjForm(TSFormInfos);
        l->addWidget(FraObjForm);
        FraText = new TFraText(TSFormInfos);
        l->addWidget(FraText, 1);
    }
    FraObjForm->OnFormChanged = [this](TObject*) { Changed(); };
    // The number is stored on the page as well as passed to SetHelpContext, so that the page no
    // longer carries the 114 it got from AddPage once the form kind has another help topic.
    FraObjForm->OnHelpContext = [this](TObject*, int32_t Context) {
        TSFormInfos->setProperty("HelpContext", Context);
        SetHelpContext(Context);
    };
    FraText->MmText->SetPrompt(FormTextPrompt());
    FraText->OnChange = [this](TObject*) { Changed(); };

    FraTextInfos = PageFrame<TFraTextInfos>(TSTextFormat, true);
    // The frame may ask while no field is loaded, hence the null test. For other forms Text stays
    // as the caller set it.
    FraTextInfos->OnGetDisabledText = [this](TFraTextInfos*, QWidget*, QString& Text) {
        if (OrgFeld() && OrgFeld()->FormTyp() == ftDiagStreifen)
            Text = QStringLiteral("Option ist bei der Form\n\"Diagonaler Streifen\" nicht verfügbar!");
    };

    FraSchriftEffekte = PageFrame<TFraSchriftEffekte>(TSEffekte, true);

    FraSchrift = PageFrame<TFraSchrift>(TSSchrift, false);
    WireTextFrames(FraSchrift, FraTextInfos, FraSchriftEffekte);

    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // The resets come before Changed, so that whatever the report sets off does not meet paths and
    // characters made for the old outline or fill.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung})
        *e = [this](TObject*) {
            FOrgFeld->ResetPaths();
            FOrgFeld->ResetTextChars();
            Changed();
        };
    // Turning is wired apart from the loop because it is reported without resetting paths or
    // characters.
    FraRahmenFuellung->OnChangeDrehen = [this](TObject*) { Changed(); };

    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };

    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, true);
    // Another region can bring another parent font, so the font frame gets the newly calculated
    // one first; the characters are reset before the report for the same reason.
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraSchrift->UpdateParentFont(OrgFeld()->CalcParentFontInfo());
        FOrgFeld->ResetTextChars();
        Changed();
    };

    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };

    // These captions are broken into two lines by hand. The tabs for font, shadow and snap point
    // are not listed and keep the caption given to AddPage.
    TwoLineTabs({{TSFormInfos, "Eigenschaften\nder Form"},
                 {TSLageGroesse, "Lage + Größe\nder Form"},
                 {TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSTextFormat, "Text-\nformatierung"},
                 {TSEffekte, "Schrift-\neffekte"}});
    resize(760, 600);
}

TDlgFeldForm::~TDlgFeldForm() = default;

TDlgFeldForm* TDlgFeldForm::Instance()
{
    // Becomes null by itself when the window is destroyed, so the static never holds a dangling
    // pointer.
    static QPointer<TDlgFeldForm> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldForm(MainForm()); });
}

bool TDlgFeldForm::Execute(TFeldForm* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldForm::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldForm::State() { return FormDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldForm::CreateOldFeld()
{
    return std::make_unique<TFeldForm>(nullptr, nullptr, 0.0f, 0.0f);
}

// Unchecked cast: valid because Execute takes nothing but a TFeldForm. The result is null as long
// as FOrgFeld is null.
TFeldForm* TDlgFeldForm::OrgFeld() const { return static_cast<TFeldForm*>(FOrgFeld); }

void TDlgFeldForm::ShowFeld()
{
    TFeldForm* feld = OrgFeld();
    // The form frame and the text frame also receive other frames, which the constructor has
    // already created at this point.
    FraObjForm->SetInfos(feld, FraTextInfos, FraLageGroesse);
    FraText->SetInfos(feld, FraSchrift, FraTextInfos, FormTextPrompt());
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), feld->Text(),
                         QStringLiteral("Feldschrift auswählen:"));
    FraSchriftEffekte->SetInfos(feld->SchriftInfo());
    // The three text directions are joined into one bit set.
    FraTextInfos->SetInfos(feld->TextInfo(), TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) |
                                                 TextRichtungBit(trFormFuellung));
    FraTextInfos->TextChanged(feld->Text());
    // A field outside a label region has no position to edit.
    const bool mitBereich = feld->Bereich() != nullptr;
    PageControl1->setTabVisible(PageControl1->indexOf(TSLageGroesse), mitBereich);
    // Without a region the frame is not loaded and keeps what it showed last; the hidden tab keeps
    // that out of sight.
    if (mitBereich)
        FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

// The paths and characters may still come from the values that were given up, so both are reset to
// be built from the restored ones.
void TDlgFeldForm::FeldRestored()
{
    FOrgFeld->ResetPaths();
    FOrgFeld->ResetTextChars();
}

void TDlgFeldForm::FlushInput() { FlushText(FraText); }

void TDlgFeldForm::PlaceFirst() { PositionForm(this, poAppCenter); }
