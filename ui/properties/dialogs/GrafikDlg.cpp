/*
 * Builds the tabbed dialog for a graphic field, fills its frames from the field and registers the
 * dialog with the field kind. One kept instance serves successive fields, so ShowFeld has to set
 * again whatever depends on the field, including which tabs are visible. Edits in the frames come
 * back through callbacks to Changed or ChangedInput of the base class. Execute prepares the
 * dialog, offers the file picker if needed, runs the dialog and lets Abschluss turn its result
 * into the answer.
 */
#include "ui/properties/dialogs/GrafikDlg.h"

#include "document/fields/FeldGrafik.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/ExtClipboard.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjGrafik.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"

namespace {

// Created on the first call and then shared: State returns this same object each time.
TFeldDialogState& GrafikDlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldGrafik::TDlgFeldGrafik(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Grafik-Objektes:"));
    setProperty("HelpContext", 59);
    TSGrafikInfos = AddPage(QStringLiteral("Eigenschaften der Grafik"), 6, 59);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe der Grafik"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjGrafik = PageFrame<TFraObjGrafik>(TSGrafikInfos, false);
    FraObjGrafik->OnGrafikChanged = [this](TObject*) { Changed(); };
    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // One handler is copied into three events of the frame; the loop goes over pointers so that
    // the members themselves are set.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung,
                            &FraRahmenFuellung->OnChangeDrehen})
        *e = [this](TObject*) { Changed(); };
    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, false);
    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    TwoLineTabs({{TSGrafikInfos, "Eigenschaften\nder Grafik"},
                 {TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSLageGroesse, "Lage + Größe\nder Grafik"}});
    resize(680, 560);
}

TDlgFeldGrafik::~TDlgFeldGrafik() = default;

TDlgFeldGrafik* TDlgFeldGrafik::Instance()
{
    // A QPointer becomes null when the window is destroyed, so no dangling pointer is kept here.
    static QPointer<TDlgFeldGrafik> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldGrafik(MainForm()); });
}

void TDlgFeldGrafik::Oeffnen(TFeldGrafik* Feld, TPreview* Preview, int32_t PageIndex)
{
    // Comes before the picker, which is started through a frame of this dialog and needs it
    // prepared for Feld.
    Vorbereiten(Feld, Preview, PageIndex);
    // Nothing to show and nothing to paste: the picker comes first. Cancelling it shows the empty field.
    if (!Feld->HasGraphic() && !ExtClipboard()->HasMetafile())
        FraObjGrafik->BtnDateiClick();
}

bool TDlgFeldGrafik::Execute(TFeldGrafik* Feld, TPreview* Preview, int32_t PageIndex)
{
    TDlgFeldGrafik* dlg = Instance();
    dlg->Oeffnen(Feld, Preview, PageIndex);
    return dlg->Abschluss(dlg->exec());
}

void TDlgFeldGrafik::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldGrafik::State() { return GrafikDlgState(); }

// The caller owns the result. It must be of the kind that ShowFeld casts to.
std::unique_ptr<TFeldBasis> TDlgFeldGrafik::CreateOldFeld()
{
    return std::make_unique<TFeldGrafik>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldGrafik::ShowFeld()
{
    // Unchecked cast: the dialog may only be prepared for a TFeldGrafik, as the parameter type of
    // Oeffnen ensures.
    auto* feld = static_cast<TFeldGrafik*>(FOrgFeld);
    const bool mitBereich = feld->Bereich() != nullptr;
    // Set in both directions, because the instance is reused: tabs hidden for a field without a
    // region must come back for the next one with a region.
    for (TMyTabSheet* seite : {TSSchatten, TSLageGroesse})
        PageControl1->setTabVisible(PageControl1->indexOf(seite), mitBereich);
    // Without a region the position frame is not filled, so it may still refer to an earlier field
    // while its tab is hidden.
    if (mitBereich)
        FraLageGroesse->SetFeld(feld, false);
    FraObjGrafik->SetInfos(feld);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldGrafik::PlaceFirst() { PositionForm(this, poAppCenter); }

void RegisterGrafikKind()
{
    RegisterFeldGrafik();
    // Must stay a reference; settings made on a copy would not reach the registered kind.
    TFieldKind& kind = DescribeFieldKind(ftGrafik);
    kind.Dialog = FieldDialogOf<TFeldGrafik, TDlgFeldGrafik>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldGrafik::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {
        FieldDialogEntry<TDlgFeldGrafik, TFeldGrafik>("DlgFeldGrafik", 400, 300, [](TFeldGrafik*) {})};
}
