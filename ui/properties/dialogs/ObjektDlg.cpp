/*
 * Shows and edits the properties of an object field on five pages and registers this field kind
 * with its dialog, page menu and catalogue entry. The frames report their changes through events,
 * which the constructor routes to the base class's Changed or ChangedInput. ShowFeld binds the
 * frames to the field and decides which tabs are visible. One kept dialog serves every call of
 * Execute, so whatever depends on the field has to be set anew each time.
 */
#include "ui/properties/dialogs/ObjektDlg.h"

#include "fields/graphic/FeldObjekt.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjObjekt.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"

namespace {

// Shared by all instances of this dialog class and made on the first call.
TFeldDialogState& ObjektDlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldObjekt::TDlgFeldObjekt(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Objektes (OLE):"));
    setProperty("HelpContext", 6);
    // The tabs and the page menu of this dialog carry no pictures.
    TSObjektInfos = AddPage(QStringLiteral("Eigenschaften des Objektes"), -1, 6);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), -1, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), -1, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), -1, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), -1, 113);

    FraObjObjekt = PageFrame<TFraObjObjekt>(TSObjektInfos, false);
    // Every change of the field repaints and enables the buttons, as in every field dialog.
    FraObjObjekt->OnObjektChanged = [this](TObject*) { Changed(); };
    FraObjObjekt->OnChangeCaption = [this](TObject*, const QString& Value) { setWindowTitle(Value); };
    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // The loop runs over pointers, because the handler has to be assigned to the frame's own event
    // members and not to copies of them.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung,
                            &FraRahmenFuellung->OnChangeDrehen})
        *e = [this](TObject*) { Changed(); };
    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, false);
    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    TwoLineTabs({{TSObjektInfos, "Eigenschaften\ndes Objektes"},
                 {TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSLageGroesse, "Lage + Größe\ndes Objektes"}});
    resize(680, 560);
}

TDlgFeldObjekt::~TDlgFeldObjekt() = default;

TDlgFeldObjekt* TDlgFeldObjekt::Instance()
{
    // Becomes null by itself when the dialog is deleted, so the static never points to a dead
    // window.
    static QPointer<TDlgFeldObjekt> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldObjekt(MainForm()); });
}

bool TDlgFeldObjekt::Execute(TFeldObjekt* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldObjekt::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldObjekt::State() { return ObjektDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldObjekt::CreateOldFeld()
{
    return std::make_unique<TFeldObjekt>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldObjekt::ShowFeld()
{
    auto* feld = static_cast<TFeldObjekt*>(FOrgFeld);
    // The frame can replace the title through OnChangeCaption, so the title of the previous object
    // is cleared first. Doing this before SetInfos keeps a caption that arrives during that call.
    setWindowTitle(QStringLiteral("Eigenschaften des Objektes (OLE):"));
    const bool mitBereich = feld->Bereich() != nullptr;
    // Set in both directions on each call: a field without a Bereich hides the shadow and position
    // tabs, and the next one that has it brings them back. The position frame gets the field only
    // in the second case.
    for (TMyTabSheet* seite : {TSSchatten, TSLageGroesse})
        PageControl1->setTabVisible(PageControl1->indexOf(seite), mitBereich);
    if (mitBereich)
        FraLageGroesse->SetFeld(feld, false);
    FraObjObjekt->SetInfos(feld);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldObjekt::PlaceFirst() { PositionForm(this, poAppCenter); }

void RegisterObjektKind()
{
    RegisterFeldObjekt();
    TFieldKind& kind = DescribeFieldKind(ftObjekt);
    kind.Dialog = FieldDialogOf<TFeldObjekt, TDlgFeldObjekt>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldObjekt::FillPageMenu(Menu); };
    // The length 12 is given explicitly, because the data contains zero bytes and QByteArray would
    // otherwise stop at the first one, after five bytes.
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldObjekt, TFeldObjekt>(
        "DlgFeldObjekt", 400, 300, [](TFeldObjekt* Feld) { Feld->SetObjekt(QByteArray("BDOC\1\0\0\0\0\0\0\0", 12)); })};
}
