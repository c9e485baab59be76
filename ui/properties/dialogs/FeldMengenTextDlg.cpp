/*
 * Builds the five-page dialog for a rich-text field and ties its frames to the shared field-dialog
 * protocol. The constructor wires the frames once per window; ShowFeld then binds them to the
 * field of the current run, so the handlers must read FOrgFeld when they fire and never keep a
 * field themselves. Reports end in Changed, which may repaint the preview, or in ChangedInput,
 * which only enables the buttons. Typing takes the second way, and FlushInput later fetches the
 * text still held back. RegisterMengenTextKind enters the dialog and its page menu in the list of
 * field kinds.
 */
#include "ui/properties/dialogs/FeldMengenTextDlg.h"

#include "fields/graphic/FeldMengenText.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"

namespace {

TFeldDialogState& MengenTextDlgState()
{
    // Lives apart from the window, so the last page and the place outlast a dialog that is
    // destroyed and built again.
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldMengenText::TDlgFeldMengenText(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Mengentextes:"));
    setProperty("HelpContext", 259);
    // The order of the AddPage calls fixes the page indexes that Execute, the page menu and the
    // kept state use: Text is 0, Objektschatten 2, Einrastpunkt 4. A page inserted in between
    // shifts those behind it.
    TSTextInfos = AddPage(QStringLiteral("Text"), 11, 259);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjMengentext = PageFrame<TFraObjMengentext>(TSTextInfos, true);
    FraObjMengentext->OnTextChanged = [this](TObject*) { Changed(); };
    // Typed text can be taken over at once, before its report.
    FraObjMengentext->OnTyping = [this](TObject*) { ChangedInput(); };
    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // The loop runs over pointers to the events, so each assignment lands in the frame's own
    // member and not in a copy.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung,
                            &FraRahmenFuellung->OnChangeDrehen})
        *e = [this](TObject*) { Changed(); };
    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    // Has to come before the handlers below: assigning an event replaces what it held, so for
    // these events the versions that also update the editor width remain.
    WirePosition(FraLageGroesse, false);
    // A new text distance, region or size gives the editor the field's new inner width.
    FraLageGroesse->OnAbstandChanged = [this](TObject*, float value) {
        FOrgFeld->SetAbstand(value);
        FraObjMengentext->UpdateEditWidth();
        Changed();
    };
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraObjMengentext->UpdateEditWidth();
        Changed();
    };
    FraLageGroesse->OnGroesseChanged = [this](TObject*) {
        // The size must be in the field before UpdateEditWidth runs, because the editor takes its
        // width from the field.
        FraLageGroesse->GetGroesse(FOrgFeld);
        FraObjMengentext->UpdateEditWidth();
        Changed();
    };
    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    // A moved snap point enables the buttons but asks for no repaint.
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    TwoLineTabs({{TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSLageGroesse, "Lage + Größe\ndes Objektes"}});
    resize(700, 540);
}

TDlgFeldMengenText::~TDlgFeldMengenText() = default;

TDlgFeldMengenText* TDlgFeldMengenText::Instance()
{
    // QPointer turns null by itself when the dialog is deleted, for instance along with its parent
    // window, so no dangling pointer stays behind between calls.
    static QPointer<TDlgFeldMengenText> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldMengenText(MainForm()); });
}

bool TDlgFeldMengenText::Execute(TFeldMengenText* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

// Needs the dialog itself even if it is never shown, since the page list is made from the pages
// its constructor adds.
void TDlgFeldMengenText::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldMengenText::State() { return MengenTextDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldMengenText::CreateOldFeld()
{
    // Has to be the same concrete type that ShowFeld casts to, as the working copy stands for the
    // whole live field.
    return std::make_unique<TFeldMengenText>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldMengenText::ShowFeld()
{
    // The cast is unchecked. Execute accepts only a TFeldMengenText; a direct call of Run with
    // another kind of field would break here.
    auto* feld = static_cast<TFeldMengenText*>(FOrgFeld);
    FraObjMengentext->SetInfos(feld);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldMengenText::FeldRestored() { FOrgFeld->FreeShowBitmap(); }

QWidget* TDlgFeldMengenText::FirstControl() const
{
    // Opened on the text page, the dialog lets the user type at once. Opened on page 2, for
    // example, it returns nullptr, because the editor is then on a page that is not in front.
    return PageControl1->ActivePage() == TSTextInfos ? FraObjMengentext->REText : nullptr;
}

// Typing enables the buttons before the text is reported, so without this step a quick click could
// take over the field without the last characters.
void TDlgFeldMengenText::FlushInput() { FraObjMengentext->FlushTyping(); }

void TDlgFeldMengenText::PlaceFirst() { PositionForm(this, poAppCenter); }

void RegisterMengenTextKind()
{
    RegisterFeldMengenText();
    // Keep this a reference: the assignments below are meant for the listed entry, and a copy
    // would lose them.
    TFieldKind& kind = DescribeFieldKind(ftMengenText);
    kind.Dialog = FieldDialogOf<TFeldMengenText, TDlgFeldMengenText>();
    // The field is ignored, so the menu offers the same pages for every rich-text field.
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldMengenText::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {
        FieldDialogEntry<TDlgFeldMengenText, TFeldMengenText>("DlgFeldMengenText", 600, 300, [](TFeldMengenText*) {})};
}
