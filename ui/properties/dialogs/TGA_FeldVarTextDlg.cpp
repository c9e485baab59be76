/*
 * Runs the property dialog of variable text fields and registers this kind of field with the
 * program. The constructor places six frames on their pages and has each edit brought into
 * FOrgFeld before Changed reports it. Size changes additionally go to the text editor, which must
 * lay out for the same area as the field. ShowFeld fills the frames when a field is shown, and
 * RegisterVarTextKind supplies the dialog, the page menu and a sample entry to the list of field
 * kinds.
 */
#include "ui/properties/dialogs/TGA_FeldVarTextDlg.h"

#include "fields/text/FeldVarText.h"
#include "foundation/settings/Basics.h"
#include "text/formattededit/MyFormTextEdit.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"
#include "ui/properties/dialogs/TGA_Frame_ObjVarText.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraSchrift.h"

#include <QVBoxLayout>

namespace {

// This dialog has a state of its own, separate from that of the other field dialogs, and it
// survives the dialog object.
TFeldDialogState& VarTextDlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldVarText::TDlgFeldVarText(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Variablen Textes:"));
    setProperty("HelpContext", 161);
    TSTextInfos = AddPage(QStringLiteral("Angezeigte Informationen"), 0, 18);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 3, 8);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Feldschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Feldes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjVarText = PageFrame<TFraObjVarText>(TSTextInfos, true);
    FraObjVarText->OnTextChanged = [this](TObject*) { Changed(); };
    // The main window's mail-merge bar follows a record moved here, as for the plain text.
    FraObjVarText->OnSDChanged = [](TObject*) {
        // The hook belongs to the plain text dialog and may be unset; then the move of the record
        // is simply not passed on.
        if (TDlgFeldText::UpdateSeriendruckHook)
            TDlgFeldText::UpdateSeriendruckHook();
    };
    FraSchrift = PageFrame<TFraSchrift>(TSSchrift, false);
    // The parent font flag is set before the reset, so characters built afterwards already use the
    // font now in force.
    FraSchrift->OnChange = [this](TObject*) {
        OrgFeld()->SetUseParentFont(FraSchrift->AktUseParentFont());
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraSchrift->OnChangeInput = [this](TObject*) { ChangedInput(); };
    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // Three events of one frame get the same handler; going through their addresses makes the
    // assignment reach the frame itself.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung,
                            &FraRahmenFuellung->OnChangeDrehen})
        *e = [this](TObject*) { Changed(); };
    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    // Called before the handlers below are set, so where both assign the same event, the version
    // below wins. Events without a handler here, such as OnLageChanged, are left to this call.
    WirePosition(FraLageGroesse, true);
    // The font page shows the font of the region, so it is renewed when the field gets another
    // one.
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraSchrift->UpdateParentFont(OrgFeld()->RegionFontInfo());
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraLageGroesse->OnDrehungChanged = [this](TObject*, float value) {
        FOrgFeld->PutFldAngle(value);
        FOrgFeld->ResetTextChars();
        Changed();
    };
    // The order matters: GetGroesse first puts the new size into the field, and only then can
    // Width and Height be read for the editor. The reset is repeated after GetGroesse so that
    // nothing derived during the transfer stays behind.
    FraLageGroesse->OnGroesseChanged = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        FraLageGroesse->GetGroesse(FOrgFeld);
        FOrgFeld->ResetTextChars();
        // The editor lays the text out for the field's new size.
        FraObjVarText->TextEdit->SetEditSize(FOrgFeld->Width(), FOrgFeld->Height());
        Changed();
    };
    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { Changed(); };
    TwoLineTabs({{TSTextInfos, "Angezeigte\nInformationen"},
                 {TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSLageGroesse, "Lage + Größe\ndes Feldes"}});
    resize(720, 500);
}

TDlgFeldVarText::~TDlgFeldVarText() = default;

TDlgFeldVarText* TDlgFeldVarText::Instance()
{
    // Null again as soon as the dialog is deleted, thanks to QPointer, so the static cannot
    // dangle.
    static QPointer<TDlgFeldVarText> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldVarText(MainForm()); });
}

bool TDlgFeldVarText::Execute(TFeldVarText* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldVarText::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldVarText::State() { return VarTextDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldVarText::CreateOldFeld()
{
    return std::make_unique<TFeldVarText>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast is not checked; it relies on Execute taking only a TFeldVarText.
TFeldVarText* TDlgFeldVarText::OrgFeld() const { return static_cast<TFeldVarText*>(FOrgFeld); }

// The text frame also receives the font frame, so both work on the same settings. The parent font
// comes from RegionFontInfo, the same source the region handler uses.
void TDlgFeldVarText::ShowFeld()
{
    TFeldVarText* feld = OrgFeld();
    FraObjVarText->SetInfos(feld, FraSchrift);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->RegionFontInfo(), feld->UseParentFont(), QString(),
                         QString());
    FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

// After a restore the field holds other values than the characters built from it, so these are
// reset.
void TDlgFeldVarText::FeldRestored() { FOrgFeld->ResetTextChars(); }

// Names the text editor whichever page is in front, where the plain text dialog does so for its
// first page only.
QWidget* TDlgFeldVarText::FirstControl() const { return FraObjVarText->TextEdit; }

void TDlgFeldVarText::PlaceFirst() { PositionForm(this, poAppCenter); }

// The field class is registered first, then its kind is described. The kind is held by reference,
// so the assignments change the registered entry itself; with a copy they would be lost.
void RegisterVarTextKind()
{
    RegisterFeldVarText();
    TFieldKind& kind = DescribeFieldKind(ftVarText);
    kind.Dialog = FieldDialogOf<TFeldVarText, TDlgFeldVarText>();
    // The field is ignored because the pages of this dialog are the same for each variable text.
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldVarText::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {
        FieldDialogEntry<TDlgFeldVarText, TFeldVarText>("DlgFeldVarText", 600, 200, [](TFeldVarText* Feld) {
            // Gives the sample field a short text, so the dialog has something to show.
            Feld->VarText()->SetText(QStringLiteral("Name"), btjustLeft);
        })};
}
