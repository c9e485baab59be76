/*
 * Builds the property dialog of a plain area field from four pages and makes it known for that
 * field type. The constructor creates the pages with their frames and routes the frames' change
 * reports into the base dialog's Changed or ChangedInput; ShowFeld later loads the same frames
 * from the field being edited. One kept window serves all calls, so Execute and FillPageMenu both
 * go through Instance. RegisterFlaecheKind ties the dialog, its page menu and its catalogue entry
 * to ftFlaeche.
 */
#include "ui/properties/dialogs/FlaecheDlg.h"

#include "document/fields/FeldFlaeche.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"

#include <QVBoxLayout>

namespace {

// One state shared by all instances of this dialog, created at the first call and kept until the
// program ends.
TFeldDialogState& FlaecheDlgState()
{
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldFlaeche::TDlgFeldFlaeche(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften der Fläche"));
    setProperty("HelpContext", 88);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe der Fläche"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // The three reports are separate members, so the loop runs over their addresses to give them
    // the same handler.
    for (TNotifyEvent* e : {&FraRahmenFuellung->OnChangeRahmen, &FraRahmenFuellung->OnChangeFuellung,
                            &FraRahmenFuellung->OnChangeDrehen})
        *e = [this](TObject*) { Changed(); };
    {
        auto* l = new QVBoxLayout(TSSchatten);
        FraSchatten = new TFraSchatten(TSSchatten);
        l->addWidget(FraSchatten);
        l->addStretch(1);
    }
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    {
        auto* l = new QVBoxLayout(TSLageGroesse);
        FraLageGroesse = new TFraLageGroesse(TSLageGroesse);
        l->addWidget(FraLageGroesse);
    }
    WirePosition(FraLageGroesse, false);
    {
        auto* l = new QVBoxLayout(TSEinrastpunkt);
        FraEinrastpunkt = new TFraEinrastpunkt(TSEinrastpunkt);
        l->addWidget(FraEinrastpunkt);
        l->addStretch(1);
    }
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    resize(640, 560);
}

TDlgFeldFlaeche::~TDlgFeldFlaeche() = default;

TDlgFeldFlaeche* TDlgFeldFlaeche::Instance()
{
    // The QPointer becomes null by itself when the window is destroyed, for instance together with
    // its parent, so no dangling pointer stays behind in the static.
    static QPointer<TDlgFeldFlaeche> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldFlaeche(MainForm()); });
}

bool TDlgFeldFlaeche::Execute(TFeldFlaeche* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldFlaeche::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldFlaeche::State() { return FlaecheDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldFlaeche::CreateOldFeld()
{
    return std::make_unique<TFeldFlaeche>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldFlaeche::ShowFeld()
{
    // The cast checks nothing: FOrgFeld has to be a TFeldFlaeche, which the parameter type of
    // Execute ensures for what it hands to Run.
    auto* feld = static_cast<TFeldFlaeche*>(FOrgFeld);
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraLageGroesse->SetFeld(feld, false);
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldFlaeche::PlaceFirst() { PositionForm(this, poAppCenter); }

void RegisterFlaecheKind()
{
    RegisterFeldFlaeche();
    TFieldKind& kind = DescribeFieldKind(ftFlaeche);
    // Only the plain area: kinds built on it have dialogs of their own.
    kind.Dialog = [](TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex) {
        // A null field or one of another type gives false and opens nothing. The type test has to
        // stand before the unchecked cast.
        return Feld && Feld->FeldType() == ftFlaeche &&
               TDlgFeldFlaeche::Execute(static_cast<TFeldFlaeche*>(Feld), Preview, PageIndex);
    };
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldFlaeche::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {
        FieldDialogEntry<TDlgFeldFlaeche, TFeldFlaeche>("DlgFeldFlaeche", 400, 300, [](TFeldFlaeche*) {})};
}
