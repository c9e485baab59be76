/*
 * Builds the property dialog of a plain text field and links its eight pages with the field and
 * with each other. Edits arrive through the callbacks set in the constructor, which bring FOrgFeld
 * up to date and then call Changed, or ChangedInput for input still under way. Some edits also
 * touch a second page: a new region renews the parent font on the font page, and a change of
 * formatting realigns the editors on the first page. ShowFeld fills all the frames from the field,
 * and one kept dialog serves the whole program.
 */
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"

#include "fields/text/FeldText.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "fields/text/ui/FraTextInfos.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/KeptWindow.h"

#include <QApplication>
#include <QVBoxLayout>

// Empty until somebody sets it, so callers test it first. It is static because the dialog for
// variable texts uses the same hook without having a text dialog at hand.
std::function<void()> TDlgFeldText::UpdateSeriendruckHook;

namespace {

// Lives until the program ends, independent of the dialog object, so a newly made dialog goes on
// with the same state.
TFeldDialogState& DlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldText::TDlgFeldText(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Textes:"));
    setProperty("HelpContext", 161);
    TSTextInfos = AddPage(QStringLiteral("Angezeigte Informationen"), 0, 161);
    TSText = AddPage(QStringLiteral("Textformatierung"), 1, 62);
    TSEffekte = AddPage(QStringLiteral("Schrifteffekte"), 2, 98);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 3, 8);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 4, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 5, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 6, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 7, 113);

    auto* textSeite = new QVBoxLayout(TSTextInfos);
    FraObjText = new TFraObjText(TSTextInfos);
    textSeite->addWidget(FraObjText);
    // The two events differ in time: OnTyping comes with each keystroke, OnTextChanged once the
    // frame's typing pause is over or when something other than typing changed the text.
    FraObjText->OnTextChanged = [this](TObject*) { Changed(); };
    FraObjText->OnTyping = [this](TObject*) { ChangedInput(); };
    // The context is stored at the page in any case, but takes effect at once only while that page
    // is in front. The frame also reports while it is being filled, when another page may be the
    // active one.
    FraObjText->OnHelpContext = [this](TObject*, int32_t context) {
        TSTextInfos->setProperty("HelpContext", context);
        if (PageControl1->ActivePage() == TSTextInfos)
            SetHelpContext(context);
    };
    FraObjText->OnSDChanged = [](TObject*) {
        if (UpdateSeriendruckHook)
            UpdateSeriendruckHook();
    };
    auto* textSeite2 = new QVBoxLayout(TSText);
    FraTextInfos = new TFraTextInfos(TSText);
    textSeite2->addWidget(FraTextInfos);
    // The alignment is edited on this page but shown by the editors of the first one, so it is
    // passed on here. UpdateAlignment reads the bound field, so FraObjText must have had its
    // SetInfos.
    FraTextInfos->OnChange = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        FraObjText->UpdateAlignment();
        Changed();
    };
    FraTextInfos->OnChangeInput = [this](TObject*) { ChangedInput(); };
    auto* schriftSeite = new QVBoxLayout(TSSchrift);
    FraSchrift = new TFraSchrift(TSSchrift);
    schriftSeite->addWidget(FraSchrift);
    schriftSeite->addStretch(1);
    // The field takes over the parent font choice before Changed reports the edit; the frame
    // itself does not write that flag.
    FraSchrift->OnChange = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        OrgFeld()->SetUseParentFont(FraSchrift->AktUseParentFont());
        Changed();
    };
    FraSchrift->OnChangeInput = [this](TObject*) { ChangedInput(); };
    auto* effektSeite = new QVBoxLayout(TSEffekte);
    FraSchriftEffekte = new TFraSchriftEffekte(TSEffekte);
    effektSeite->addWidget(FraSchriftEffekte);
    FraSchriftEffekte->OnChange = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraSchriftEffekte->OnChangeInput = [this](TObject*) { ChangedInput(); };
    // The count is taken from the memo at the moment of the question, so it follows the latest
    // keystroke.
    FraSchriftEffekte->OnGetCharCount = [this](TObject*) { return VisibleCharCount(FraObjText->MmFixText->Text()); };
    auto* lageSeite = new QVBoxLayout(TSLageGroesse);
    FraLageGroesse = new TFraLageGroesse(TSLageGroesse);
    lageSeite->addWidget(FraLageGroesse);
    FraLageGroesse->OnAbstandChanged = [this](TObject*, float value) {
        FOrgFeld->ResetTextChars();
        FOrgFeld->SetAbstand(value);
        Changed();
    };
    // The parent font depends on the region the field lies in, so it is calculated again and
    // handed to the font page.
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraSchrift->UpdateParentFont(OrgFeld()->CalcParentFontInfo());
        Changed();
    };
    FraLageGroesse->OnDrehungChanged = [this](TObject*, float value) {
        FOrgFeld->PutFldAngle(value);
        Changed();
    };
    // The frame only reports that the size was edited; GetGroesse then writes its values into the
    // field, and this has to happen before Changed.
    FraLageGroesse->OnGroesseChanged = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        FraLageGroesse->GetGroesse(FOrgFeld);
        Changed();
    };
    FraLageGroesse->OnLageChanged = [this](TObject*) {
        FraLageGroesse->GetLage(FOrgFeld);
        Changed();
    };
    FraLageGroesse->OnChangeInput = [this](TObject*) { ChangedInput(); };
    // Made without a parent, unlike the other frames, because ScrollingPage puts it on its page.
    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // The loop runs over addresses, so the assignment reaches the frame's own three events and not
    // copies of them.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung,
                            &FraRahmenFuellung->OnChangeDrehen})
        *e = [this](TObject*) { Changed(); };
    auto* schattenSeite = new QVBoxLayout(TSSchatten);
    FraSchatten = new TFraSchatten(TSSchatten);
    schattenSeite->addWidget(FraSchatten);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    auto* einrastSeite = new QVBoxLayout(TSEinrastpunkt);
    FraEinrastpunkt = new TFraEinrastpunkt(TSEinrastpunkt);
    einrastSeite->addWidget(FraEinrastpunkt);
    einrastSeite->addStretch(1);
    FraEinrastpunkt->OnChanged = [this](TObject*) { Changed(); };
    // Eight tabs in one row within a window that fits a 1024-pixel screen: a little less room beside
    // each caption than the style gives.
    PageControl1->TabBar()->SetCaptionRoom(67);
    // Five of the eight captions are broken into two lines to save width; the remaining three are
    // single words and stay as they are.
    TwoLineTabs({{TSTextInfos, "Angezeigte\nInformationen"},
                 {TSText, "Text-\nformatierung"},
                 {TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSSchatten, "Objekt-\nschatten"},
                 {TSLageGroesse, "Lage + Größe\ndes Objektes"}});
    resize(720, 470);
}

TDlgFeldText::~TDlgFeldText() = default;

TDlgFeldText* TDlgFeldText::Instance()
{
    // QPointer becomes null when the dialog is deleted, so no dangling pointer is left for the
    // next call.
    static QPointer<TDlgFeldText> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldText(MainForm()); });
}

bool TDlgFeldText::Execute(TFeldText* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

// The entries come from the dialog's own pages, so asking for the menu creates the dialog if it
// does not exist yet.
void TDlgFeldText::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldText::State() { return DlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldText::CreateOldFeld()
{
    return std::make_unique<TFeldText>(nullptr, nullptr, 0.0f, 0.0f);
}

// Unchecked cast, valid because Execute lets in nothing but a TFeldText.
TFeldText* TDlgFeldText::OrgFeld() const { return static_cast<TFeldText*>(FOrgFeld); }

// The text frame comes first and gets pointers to the font and formatting frames. Its SetInfos
// already calls FormChanged on the formatting frame, whose own SetInfos and TextChanged follow
// below and so have the last word.
void TDlgFeldText::ShowFeld()
{
    TFeldText* feld = OrgFeld();
    FraObjText->SetInfos(feld, FraSchrift, FraTextInfos);
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), QString(),
                         QString());
    FraSchriftEffekte->SetInfos(feld->SchriftInfo());
    // Circular and curved text, but no form to fill or fit.
    FraTextInfos->SetInfos(feld->TextInfo(), TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen));
    // The formatting frame judges the text the field really shows: the merge text for a mail-merge
    // field, otherwise the fixed one. TFraObjText makes the same choice after each typing pause.
    FraTextInfos->TextChanged(feld->Seriendruck() ? feld->SDText() : feld->Text());
    FraLageGroesse->SetFeld(feld, QString(), false);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraEinrastpunkt->SetFeld(feld);
}

// A restore can replace text, font and size together, so it needs the same reset that the
// callbacks do for single edits.
void TDlgFeldText::FeldRestored() { FOrgFeld->ResetTextChars(); }

// Null means no preferred control. That is the answer on all pages but the first, and also on the
// first when the merge editor is hidden for want of a data source.
QWidget* TDlgFeldText::FirstControl() const
{
    return PageControl1->ActivePage() == TSTextInfos ? FraObjText->AktEditor() : nullptr;
}

// Ends the typing pause early. Without this the report of the last keystrokes would still be
// waiting for the timer.
void TDlgFeldText::FlushInput() { FraObjText->FlushTyping(); }

void TDlgFeldText::PlaceFirst() { PositionForm(this, poAppCenter); }
