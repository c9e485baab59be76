/*
 * Builds the property dialog for tables and keeps its pages and the edited table in step. The
 * constructor lays out twelve pages, hosts one frame on each except the outline and fill page, and
 * wires the frames to callbacks that end in Changed or ChangedInput. Execute fetches the kept
 * dialog, adapts it to the table and hands over to Run of the base class. ShowFeld carries values
 * from the table to the frames, while the callbacks work in the other direction on FOrgFeld, which
 * therefore has to be set before a frame reports an edit.
 */
#include "ui/properties/dialogs/TGA_FeldTabelleDlg.h"

#include "fields/table/TGA_FeldTabelle.h"
#include "fields/table/ui/FraObjTabelle.h"
#include "fields/table/ui/FraTabGitterlinien.h"
#include "fields/table/ui/FraTabInhalte.h"
#include "fields/table/ui/FraTabSpalten.h"
#include "fields/table/ui/FraTabSpaltenKoepfe.h"
#include "fields/table/ui/FraTabZellen.h"
#include "fields/table/ui/FraTabZwischenraeume.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/controls/KeptWindow.h"

#include <QVBoxLayout>

namespace {

// The state is a function-local static, so it is made on the first call and outlives the dialog
// object. A dialog created again later finds the same state.
TFeldDialogState& TabellenDlgState()
{
    static TFeldDialogState state;
    return state;
}

// Page and frame are tied by Qt parentage: the page owns both the layout and the frame, so nobody
// deletes them by hand. With Stretch the spare height goes to an empty item below the frame;
// without it the frame itself gets the whole page.
template <class TFrame>
TFrame* Host(TMyTabSheet* Seite, bool Stretch)
{
    auto* layout = new QVBoxLayout(Seite);
    auto* frame = new TFrame(Seite);
    layout->addWidget(frame);
    if (Stretch)
        layout->addStretch(1);
    return frame;
}

} // namespace

TDlgFeldTabelle::TDlgFeldTabelle(QWidget* Parent) : TFeldDialog(Parent)
{
    setObjectName(QStringLiteral("DlgFeldTabelle"));
    setWindowTitle(QStringLiteral("Eigenschaften der Tabelle"));
    setProperty("HelpContext", 177);
    // The order of these calls gives the page indexes that Execute takes. Counted from 0, the
    // position page is 10, and it stays 10 although page 8 shows no tab.
    TSTabelleInfos = AddPage(QStringLiteral("Allgemeine Angaben"), 9, 177);
    TSSpalten = AddPage(QStringLiteral("Spalten"), 283, 181);
    TSSpKoepfe = AddPage(QStringLiteral("Spaltenköpfe"), 282, 187);
    TSInhalte = AddPage(QStringLiteral("Inhalte"), 281, 173);
    TSZellen = AddPage(QStringLiteral("Zellen"), 284, 188);
    TSZwischenraeume = AddPage(QStringLiteral("Zwischenräume"), 285, 186);
    TSGitterlinien = AddPage(QStringLiteral("Gitterlinien"), 280, 189);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 270, 8);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Tabellenschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);
    // Pages whose frame is not hosted yet keep their place (and index) but show no tab.
    TSRahmenFuellung->SetTabVisible(false);

    FraObjTabelle = Host<TFraObjTabelle>(TSTabelleInfos, false);
    FraTabSpalten = Host<TFraTabSpalten>(TSSpalten, false);
    FraTabSpaltenKoepfe = Host<TFraTabSpaltenKoepfe>(TSSpKoepfe, false);
    FraTabInhalte = Host<TFraTabInhalte>(TSInhalte, false);
    FraTabZellen = Host<TFraTabZellen>(TSZellen, false);
    FraTabZwischenraeume = Host<TFraTabZwischenraeume>(TSZwischenraeume, false);
    FraTabGitterlinien = Host<TFraTabGitterlinien>(TSGitterlinien, false);
    // The column frame is missing from this list because its OnChanged has extra work to do and is
    // set separately below.
    for (TTabFrame* f : std::initializer_list<TTabFrame*>{FraObjTabelle, FraTabSpaltenKoepfe, FraTabInhalte, FraTabZellen,
                                                          FraTabZwischenraeume, FraTabGitterlinien}) {
        f->OnChanged = [this](TObject*) { Changed(); };
        f->OnInputChanged = [this](TObject*) { ChangedInput(); };
    }
    FraTabSpalten->OnChanged = [this](TObject*) {
        // The contents grid follows the columns before anyone looks at it.
        if (FraTabSpalten->SpChanged()) {
            FraTabInhalte->UpdateDGInhalte();
            // Cleared only after the grid has been rebuilt, so a later edit that leaves the
            // columns alone does not rebuild it again.
            FraTabSpalten->ClearSpChanged();
        }
        Changed();
    };
    FraTabSpalten->OnInputChanged = [this](TObject*) { ChangedInput(); };

    FraSchrift = Host<TFraSchrift>(TSSchrift, true);
    FraSchrift->OnChange = [this](TObject*) {
        // The choice is written to the table before Changed reports the edit, so whoever reacts to
        // the report already sees it.
        OrgFeld()->SetUseParentFont(FraSchrift->AktUseParentFont());
        Changed();
    };
    FraSchrift->OnChangeInput = [this](TObject*) { ChangedInput(); };
    FraSchatten = Host<TFraSchatten>(TSSchatten, true);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };
    FraLageGroesse = Host<TFraLageGroesse>(TSLageGroesse, true);
    FraLageGroesse->OnChangeInput = [this](TObject*) { ChangedInput(); };
    // Another region can bring another parent font, so the font page gets it afresh. The cast is
    // needed because ParentFont gives a pointer to const and the font frame takes a plain one.
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraSchrift->UpdateParentFont(const_cast<TFontInfo*>(OrgFeld()->ParentFont()));
        Changed();
    };
    FraLageGroesse->OnDrehungChanged = [this](TObject*, float value) {
        FOrgFeld->PutFldAngle(value);
        Changed();
    };
    FraLageGroesse->OnGroesseChanged = [this](TObject*) {
        FraLageGroesse->GetInfos(FOrgFeld);
        Changed();
    };
    FraLageGroesse->OnLageChanged = [this](TObject*) {
        FraLageGroesse->GetLage(FOrgFeld);
        Changed();
    };
    FraEinrastpunkt = Host<TFraEinrastpunkt>(TSEinrastpunkt, true);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };
    // Eleven captions do not fit one row of a dialog of 1024 pixels with the room the style gives them: the
    // tabs stand as a list at the left of the pages, each caption whole, and nothing scrolls.
    PageControl1->setTabPosition(QTabWidget::West);
    PageControl1->setElideMode(Qt::ElideNone);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->tabBar()->setExpanding(false);
}

TDlgFeldTabelle::~TDlgFeldTabelle() = default;

TDlgFeldTabelle* TDlgFeldTabelle::Instance()
{
    // QPointer turns null by itself when the dialog is deleted, so this static never points to a
    // dead window.
    static QPointer<TDlgFeldTabelle> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldTabelle(MainForm()); });
}

// Feld must not be null, since its region is read before Run is reached. The tab is set on each
// call because the same dialog serves tables with and without a region. Without one, the requested
// page is dropped in favour of page 0: a call for page 10, or a negative index for the last page,
// could otherwise end on the hidden position page.
bool TDlgFeldTabelle::Execute(TFeldTabelle* Feld, TPreview* Preview, int32_t PageIndex)
{
    TDlgFeldTabelle* dlg = Instance();
    // Without a region there is nothing to place the table in; the position page comes back for
    // the next table that has one.
    const bool bereich = Feld->Bereich() != nullptr;
    dlg->TSLageGroesse->SetTabVisible(bereich);
    return dlg->Run(Feld, Preview, bereich ? PageIndex : 0);
}

void TDlgFeldTabelle::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldTabelle::State() { return TabellenDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldTabelle::CreateOldFeld()
{
    // The working copy has to be of the concrete table class, although the rest of the dialog
    // deals with TFeldTabelle.
    return std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast is unchecked; it holds because Execute accepts nothing but a TFeldTabelle.
TFeldTabelle* TDlgFeldTabelle::OrgFeld() const { return static_cast<TFeldTabelle*>(FOrgFeld); }

// Fills the frames from the table. The position frame is left alone when the table has no region,
// which matches the tab that Execute hides in the same case.
void TDlgFeldTabelle::ShowFeld()
{
    TFeldTabelle* feld = OrgFeld();
    FraObjTabelle->SetInfos(feld);
    FraTabSpalten->SetInfos(feld);
    FraTabSpaltenKoepfe->SetInfos(feld);
    FraTabInhalte->SetInfos(feld);
    FraTabZellen->SetInfos(feld);
    FraTabZwischenraeume->SetInfos(feld);
    FraTabGitterlinien->SetInfos(feld);
    FraSchrift->SetInfos(feld->DefinedFontInfo(), const_cast<TFontInfo*>(feld->ParentFont()), feld->UseParentFont(),
                         QString(), QString());
    FraSchatten->SetInfos(feld->Schatten());
    if (feld->Bereich())
        FraLageGroesse->SetFeld(feld, false);
    FraEinrastpunkt->SetFeld(feld);
}

// Only the contents frame is asked for input it still holds back; the other frames are not flushed
// here.
void TDlgFeldTabelle::FlushInput() { FraTabInhalte->Flush(); }

void TDlgFeldTabelle::PlaceFirst() { PositionForm(this, poAppCenter); }
