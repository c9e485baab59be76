/*
 * Builds the two property dialogs of the nutrition fields and ties their frames to the field being
 * edited. Each constructor adds the pages, sets a frame on each, and then hooks the frames'
 * reports, which drop the field's cached paths where needed and pass the change to the base class.
 * Execute takes the one kept dialog, fits the position page to the field and hands over to Run of
 * TFeldDialog. The protected overrides supply what differs by field kind, above all ShowFeld,
 * which loads the field into the frames. The frames and handlers work on the bound field through
 * Feld(), so a field has to be bound before they run.
 */
#include "ui/properties/nutrition/NWKDialogs.h"

#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/nutrition/NWKTonFrames.h"

#include <QVBoxLayout>

namespace {

// The function-local static is built on first use and lives until the program ends, so this state
// outlasts any single dialog window. The table and the icons each have their own, and neither
// dialog touches the other's.
TFeldDialogState& TabelleState()
{
    static TFeldDialogState state;
    return state;
}

TFeldDialogState& TonneState()
{
    static TFeldDialogState state;
    return state;
}

// Hands the frame back in its own type, so that a page can be filled and the member assigned in
// one statement.
template <class TFrame>
TFrame* Seite(TMyTabSheet* Page, TFrame* Frame)
{
    ScrollingPage(Page, Frame);
    return Frame;
}

// The common frames of both dialogs: outline and fill, shadow, position, snap point.
template <class TDlg>
void CommonFrames(TDlg* Dlg)
{
    // The pages named here must already exist, so the constructors call this after their AddPage
    // lines. It is a template because the two dialogs declare these members separately; a renamed
    // member has to be renamed in both classes.
    Dlg->FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(Dlg->TSRahmenFuellung, Dlg->FraRahmenFuellung);
    for (TNotifyEvent* e : {&Dlg->FraRahmenFuellung->OnChangeRahmen, &Dlg->FraRahmenFuellung->OnChangeFuellung,
                            &Dlg->FraRahmenFuellung->OnChangeDrehen})
        *e = [Dlg](TObject*) { Dlg->Changed(); };
    // These changes go straight to Changed without ResetPaths, unlike those of the nutrition
    // frames.
    Dlg->FraSchatten = PageFrame<TFraSchatten>(Dlg->TSSchatten, false);
    Dlg->FraSchatten->OnChange = [Dlg](TObject*) { Dlg->Changed(); };
    // The position frame gets no handler here; the constructors connect it through WirePosition
    // right after this function.
    Dlg->FraLageGroesse = PageFrame<TFraLageGroesse>(Dlg->TSLageGroesse, true);
    Dlg->FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(Dlg->TSEinrastpunkt, false);
    // The snap point reports through ChangedInput, not through Changed as the other common frames
    // do.
    Dlg->FraEinrastpunkt->OnChanged = [Dlg](TObject*) { Dlg->ChangedInput(); };
}

} // namespace

// ================================================================ table

TDlgFeldNWKTabelle::TDlgFeldNWKTabelle(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften der Tabelle"));
    setProperty("HelpContext", 31);
    // Seventeen pages: their tabs stand as a list at the left, captions level.
    PageControl1->setTabPosition(QTabWidget::West);
    TSSpalten = AddPage(QStringLiteral("Spalten"), 260, 123);
    TSZellen = AddPage(QStringLiteral("Zeilen"), 361, 143);
    TSKopfzeile = AddPage(QStringLiteral("Kopfzeile"), 282, 146);
    TSTitel = AddPage(QStringLiteral("Überschrift"), 392, 160);
    TSHinweise = AddPage(QStringLiteral("Hinweise"), 392, 166);
    TSTabelleInfos = AddPage(QStringLiteral("Tabelle"), 393, 168);
    TSUmrahmung = AddPage(QStringLiteral("Umrahmung"), 394, 220);
    TSVItUndMin = AddPage(QStringLiteral("Vitamine + Mineralstoffe"), 395, 222);
    TSVMSpalten = AddPage(QStringLiteral("V/M Spalten"), 397, 71);
    TSVMZeilen = AddPage(QStringLiteral("V/M Zeilen"), 398, 131);
    TSVMKopfzeile = AddPage(QStringLiteral("V/M Kopfzeile"), 396, 161);
    TSSprachen = AddPage(QStringLiteral("Sprachen"), 322, 224);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 270, 226);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Tabellenschatten"), 274, 0);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    // The flag tells apart two uses of one frame class: false for the main table's columns, rows
    // and header row, true for the same three pages of the separate vitamin and mineral table
    // further down.
    FraNWKSpalten = Seite(TSSpalten, new TFraNWKSpalten(nullptr, false));
    FraNWKZeilen = Seite(TSZellen, new TFraNWKZeilen(nullptr, false));
    FraNWKKopfzeile = Seite(TSKopfzeile, new TFraNWKKopfzeile(nullptr, false));
    FraNWKTabTitel = Seite(TSTitel, new TFraNWKTabTitel);
    FraNWKHinweise = Seite(TSHinweise, new TFraNWKHinweise);
    FraNWKTabelle = Seite(TSTabelleInfos, new TFraNWKTabelle);
    FraNWKUmrahmung = Seite(TSUmrahmung, new TFraNWKUmrahmung);
    FraNWKVitUndMin = Seite(TSVItUndMin, new TFraNWKVitUndMin);
    FraNWK_VMSpalten = Seite(TSVMSpalten, new TFraNWKSpalten(nullptr, true));
    FraNWK_VMZeilen = Seite(TSVMZeilen, new TFraNWKZeilen(nullptr, true));
    FraNWK_VMKopfzeile = Seite(TSVMKopfzeile, new TFraNWKKopfzeile(nullptr, true));
    FraNWKSprachen = Seite(TSSprachen, new TFraNWKSprachen);
    FraNWKSchrift = Seite(TSSchrift, new TFraNWKSchrift);
    CommonFrames(this);
    // Has to follow CommonFrames, which is where FraLageGroesse is assigned.
    WirePosition(FraLageGroesse, false);

    // The message box is made before the handler because the handler is built from its raw
    // pointer. The frames keep copies of that handler, so replacing the box later would mean
    // setting the handler again on each of them.
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    const TInputRangeError range = RangeErrorHandler(MsgRangeError.get());
    for (TFraNWKBasis* f : std::initializer_list<TFraNWKBasis*>{
             FraNWKSpalten, FraNWKZeilen, FraNWKKopfzeile, FraNWKTabTitel, FraNWKHinweise, FraNWKTabelle,
             FraNWKUmrahmung, FraNWKVitUndMin, FraNWK_VMSpalten, FraNWK_VMZeilen, FraNWK_VMKopfzeile, FraNWKSprachen,
             FraNWKSchrift}) {
        // The field's cached picture goes, so that the label shows the change at once.
        f->OnChanged = [this](TObject*) {
            // The paths go before Changed is called, so that whatever Changed sets off no longer
            // meets the old ones.
            Feld()->ResetPaths();
            Changed();
        };
        // A frame added to the list above gets the range handler too, unless it is excepted here
        // like the languages frame.
        if (f != FraNWKSprachen)
            f->SetOnRangeError(range);
    }
    // A mere resize drops the cached paths but does not call Changed, so it is not reported as an
    // edit from here.
    FraNWKHinweise->OnResize = [this](TObject*) { Feld()->ResetPaths(); };
    FraNWKVitUndMin->OnResize = [this](TObject*) { Feld()->ResetPaths(); };
    // UpdateVMPages reads VMInTab from the field, so the frame must have stored the new value
    // before it fires this event.
    FraNWKVitUndMin->OnShowTab = [this](TObject*) { UpdateVMPages(); };
    resize(700, 600);
}

TDlgFeldNWKTabelle::~TDlgFeldNWKTabelle() = default;

// The cast is unchecked: it relies on Execute accepting nothing but a table field. Without a bound
// field the result is null, and the callers in this class use it without a test.
TFeldNWKTabelle* TDlgFeldNWKTabelle::Feld() const { return static_cast<TFeldNWKTabelle*>(FOrgFeld); }

TDlgFeldNWKTabelle* TDlgFeldNWKTabelle::Instance()
{
    // The QPointer becomes null by itself when the dialog is destroyed, for instance along with
    // its parent, the main form, so the static does not go on pointing at a dead window.
    static QPointer<TDlgFeldNWKTabelle> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldNWKTabelle(MainForm()); });
}

bool TDlgFeldNWKTabelle::Execute(TFeldNWKTabelle* Feld, TPreview* Preview, int32_t PageIndex)
{
    TDlgFeldNWKTabelle* dlg = Instance();
    // A field without a region has no position page, and the page asked for is replaced by the
    // first one: PageIndex 5 stays 5 with a region and becomes 0 without. The visibility is set at
    // each opening because the kept dialog still carries the setting of the previous field.
    const bool bereich = Feld->Bereich() != nullptr;
    dlg->TSLageGroesse->SetTabVisible(bereich);
    return dlg->Run(Feld, Preview, bereich ? PageIndex : 0);
}

// The entries come from the dialog's own pages, so filling the menu may build the whole dialog
// before it has ever been opened.
void TDlgFeldNWKTabelle::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldNWKTabelle::State() { return TabelleState(); }

// Gives the base class an empty field of the matching concrete type, a choice only the derived
// dialog can make. Both pointers are null, and the caller owns the result.
std::unique_ptr<TFeldBasis> TDlgFeldNWKTabelle::CreateOldFeld()
{
    return std::make_unique<TFeldNWKTabelle>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldNWKTabelle::ShowFeld()
{
    TFeldNWKTabelle* feld = Feld();
    FraNWKTabelle->SetInfos(feld);
    FraNWKUmrahmung->SetInfos(feld);
    FraNWKTabTitel->SetInfos(feld);
    FraNWKSpalten->SetInfos(feld);
    FraNWKZeilen->SetInfos(feld);
    FraNWKKopfzeile->SetInfos(feld);
    FraNWKHinweise->SetInfos(feld);
    FraNWKVitUndMin->SetInfos(feld);
    FraNWK_VMSpalten->SetInfos(feld);
    FraNWK_VMZeilen->SetInfos(feld);
    FraNWK_VMKopfzeile->SetInfos(feld);
    FraNWKSprachen->SetInfos(feld);
    // The shadow and font frames receive only their part of the field, not the field itself, so
    // they have to be given the new part whenever another field is bound.
    FraSchatten->SetInfos(feld->Schatten());
    FraNWKSchrift->SetInfos(feld->FontInfo());
    FraRahmenFuellung->SetFeld(feld);
    FraLageGroesse->SetFeld(feld, false);
    FraEinrastpunkt->SetFeld(feld);
    // Comes with each load, since the tabs would otherwise still follow the VMInTab of the field
    // shown before.
    UpdateVMPages();
}

void TDlgFeldNWKTabelle::FeldRestored()
{
    // The languages are brought up to date first and the paths dropped last, so that nothing
    // cached on the way survives.
    Feld()->UpdateSprachen();
    Feld()->ResetPaths();
}

void TDlgFeldNWKTabelle::PlaceFirst() { PositionForm(this, poAppCenter); }

void TDlgFeldNWKTabelle::UpdateVMPages()
{
    // The separate table exists only while the values are not in the main table. With VMInTab
    // true, zeigen is false and the three tabs go.
    const bool zeigen = !Feld()->VMInTab;
    for (TMyTabSheet* page : {TSVMSpalten, TSVMZeilen, TSVMKopfzeile}) {
        // The active page is changed before its tab is hidden, or the dialog would be left on a
        // page without a tab. If the V/M rows are open when VMInTab turns true, the user lands on
        // TSVItUndMin, which this loop does not hide.
        if (!zeigen && PageControl1->ActivePage() == page)
            PageControl1->SetActivePage(TSVItUndMin);
        page->SetTabVisible(zeigen);
    }
}

// ================================================================ icons

TDlgFeldNWKTonne::TDlgFeldNWKTonne(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften der \"Tönnchen\""));
    setProperty("HelpContext", 97);
    PageControl1->setTabPosition(QTabWidget::West);
    // The build order is the same as in the table dialog and matters in the same way: pages,
    // frames, common frames, position hook, message box, handlers.
    TSTonne = AddPage(QStringLiteral("Tönnchen"), 401, 219);
    TSInhalte = AddPage(QStringLiteral("Inhalte"), 402, 223);
    TSZusTexte = AddPage(QStringLiteral("Zus. Texte"), 403, 227);
    TSRahmen = AddPage(QStringLiteral("Äußerer Rahmen"), 404, 231);
    TSUmrahmung = AddPage(QStringLiteral("Umrahmung"), 405, 233);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 270, 8);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 88);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 0);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Objektes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraNWKTonnen = Seite(TSTonne, new TFraNWKTonnen);
    FraNWKTonInhalte = Seite(TSInhalte, new TFraNWKTonInhalte);
    FraNWKZusTexte = Seite(TSZusTexte, new TFraNWKZusTexte);
    FraNWKTonAussen = Seite(TSRahmen, new TFraNWKTonAussen);
    FraNWKUmrahmung = Seite(TSUmrahmung, new TFraNWKUmrahmung);
    FraNWKSchrift = Seite(TSSchrift, new TFraNWKSchrift);
    CommonFrames(this);
    WirePosition(FraLageGroesse, false);

    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    const TInputRangeError range = RangeErrorHandler(MsgRangeError.get());
    // All six frames in this list get the range handler, with no exception as in the table dialog.
    // A new nutrition frame has to be entered here, or its edits would reach neither the field's
    // paths nor Changed.
    for (TFraNWKBasis* f : std::initializer_list<TFraNWKBasis*>{FraNWKTonnen, FraNWKTonInhalte, FraNWKZusTexte,
                                                                FraNWKTonAussen, FraNWKUmrahmung, FraNWKSchrift}) {
        // The field's cached picture goes, so that the label shows the change at once.
        f->OnChanged = [this](TObject*) {
            Feld()->ResetPaths();
            Changed();
        };
        f->SetOnRangeError(range);
    }
    resize(700, 600);
}

TDlgFeldNWKTonne::~TDlgFeldNWKTonne() = default;

// Unchecked like its counterpart in the table dialog; Execute lets in only fields of this type.
TFeldNWKTonne* TDlgFeldNWKTonne::Feld() const { return static_cast<TFeldNWKTonne*>(FOrgFeld); }

TDlgFeldNWKTonne* TDlgFeldNWKTonne::Instance()
{
    static QPointer<TDlgFeldNWKTonne> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldNWKTonne(MainForm()); });
}

bool TDlgFeldNWKTonne::Execute(TFeldNWKTonne* Feld, TPreview* Preview, int32_t PageIndex)
{
    TDlgFeldNWKTonne* dlg = Instance();
    // Same rule as for the table: no region, no position page, and the dialog opens on page 0.
    const bool bereich = Feld->Bereich() != nullptr;
    dlg->TSLageGroesse->SetTabVisible(bereich);
    return dlg->Run(Feld, Preview, bereich ? PageIndex : 0);
}

void TDlgFeldNWKTonne::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldNWKTonne::State() { return TonneState(); }

std::unique_ptr<TFeldBasis> TDlgFeldNWKTonne::CreateOldFeld()
{
    return std::make_unique<TFeldNWKTonne>(nullptr, nullptr, 0.0f, 0.0f);
}

void TDlgFeldNWKTonne::ShowFeld()
{
    // No tab depends on the field's contents here, so loading the frames is all there is to do.
    TFeldNWKTonne* feld = Feld();
    FraNWKTonnen->SetInfos(feld);
    FraNWKTonInhalte->SetInfos(feld);
    FraNWKZusTexte->SetInfos(feld);
    FraNWKTonAussen->SetInfos(feld);
    FraNWKUmrahmung->SetInfos(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraNWKSchrift->SetInfos(feld->FontInfo());
    FraRahmenFuellung->SetFeld(feld);
    FraLageGroesse->SetFeld(feld, false);
    FraEinrastpunkt->SetFeld(feld);
}

// Only the paths need dropping; there is no language step as in the table dialog.
void TDlgFeldNWKTonne::FeldRestored() { Feld()->ResetPaths(); }

void TDlgFeldNWKTonne::PlaceFirst() { PositionForm(this, poAppCenter); }
