/*
 * Runs the picture field's property dialog as one kept window that is filled anew for each field.
 * The constructor builds five pages and wires their frames so that an edit reaches the base class
 * through Changed or ChangedInput. Execute fetches the window, has Oeffnen prepare it, runs it
 * modally and hands the modal result to Abschluss, whose answer goes back to the caller. The
 * overrides below supply the parts that differ by field class, such as the stored state, the
 * comparison field and the filling of the frames. RegisterBildKind enters the dialog and its page
 * menu for the field type ftBild.
 */
#include "ui/properties/dialogs/BildDlg.h"

#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/frames/FraBild.h"
#include "ui/properties/frames/FraBildAusrichtung.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchatten.h"

namespace {

// A function-level static, so the state is created at first use and outlives any single dialog
// object.
TFeldDialogState& BildDlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldBild::TDlgFeldBild(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Bildes:"));
    setProperty("HelpContext", 101);
    TSBildInfos = AddPage(QStringLiteral("Eigenschaften des Bildes"), 400, 101);
    TSBildLage = AddPage(QStringLiteral("Ausrichtung"), 265, 213);
    TSSchatten = AddPage(QStringLiteral("Bildschatten"), 274, 254);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    // Two kinds of report leave the frames: the picture's text and the snap point go to
    // ChangedInput, while the picture itself, its alignment and its shadow go to Changed. The
    // position frame is wired by WirePosition instead.
    FraBild = PageFrame<TFraBild>(TSBildInfos, false);
    FraBild->OnChanged = [this](TObject*) { Changed(); };
    FraBild->OnTextChanged = [this](TObject*) { ChangedInput(); };
    FraBildAusrichtung = PageFrame<TFraBildAusrichtung>(TSBildLage, false);
    FraBildAusrichtung->OnChanged = [this](TObject*) { Changed(); };
    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, false);
    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    TwoLineTabs({{TSBildInfos, "Eigenschaften\ndes Bildes"}, {TSLageGroesse, "Lage + Größe\ndes Objektes"}});
    resize(640, 600);
}

TDlgFeldBild::~TDlgFeldBild() = default;

TDlgFeldBild* TDlgFeldBild::Instance()
{
    // QPointer resets itself to null when the dialog is destroyed, for example together with its
    // parent, so this static never holds a dangling pointer.
    static QPointer<TDlgFeldBild> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldBild(MainForm()); });
}

void TDlgFeldBild::Oeffnen(TFeldBild* Feld, TPreview* Preview, int32_t PageIndex)
{
    // Has to come before the picture button's click, which works on the field that FraBild shows.
    Vorbereiten(Feld, Preview, PageIndex);
    if (Feld->IstNeu()) {
        // A field just drawn has no picture yet: its source comes first. Cancelling it still shows
        // this dialog with the field as it was.
        FraBild->BtnBildClick();
    }
}

bool TDlgFeldBild::Execute(TFeldBild* Feld, TPreview* Preview, int32_t PageIndex)
{
    TDlgFeldBild* dlg = Instance();
    dlg->Oeffnen(Feld, Preview, PageIndex);
    return dlg->Abschluss(dlg->exec());
}

// Filling the menu needs the dialog object, so this goes through Instance() even when no dialog is
// open.
void TDlgFeldBild::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldBild::State() { return BildDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldBild::CreateOldFeld()
{
    return std::make_unique<TFeldBild>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldBild::ShowFeld()
{
    auto* feld = static_cast<TFeldBild*>(FOrgFeld);
    const bool mitBereich = feld->Bereich() != nullptr;
    // Set on every call in both directions, because the same window may have shown a field of the
    // other sort before.
    for (TMyTabSheet* seite : {TSSchatten, TSLageGroesse, TSEinrastpunkt})
        PageControl1->setTabVisible(PageControl1->indexOf(seite), mitBereich);
    FraBild->SetInfos(feld->BildInfos());
    FraBildAusrichtung->SetInfos(feld);
    FraSchatten->SetInfos(feld->Schatten());
    // Position and snap point are filled only when their pages are visible; the shadow frame gets
    // its data in either case.
    if (mitBereich) {
        FraLageGroesse->SetFeld(feld, false);
        FraEinrastpunkt->SetFeld(feld);
    }
}

void TDlgFeldBild::PlaceFirst() { PositionForm(this, poAppCenter); }

// The button sits on the first page, which ShowFeld leaves visible for every field.
QWidget* TDlgFeldBild::FirstControl() const { return FraBild->BtnBild; }

void RegisterBildKind()
{
    RegisterFeldBild();
    TFieldKind& kind = DescribeFieldKind(ftBild);
    kind.Dialog = FieldDialogOf<TFeldBild, TDlgFeldBild>();
    // The field argument is dropped because the picture's menu is filled without looking at the
    // field.
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldBild::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldBild, TFeldBild>("DlgFeldBild", 400, 300, [](TFeldBild*) {})};
}
