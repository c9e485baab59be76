/*
 * Builds the seven-page dialog for a passe-partout and ties its frames to the shared field-dialog
 * protocol. ShowFeld splits the field among the frames: the two form frames get the outer and
 * inner form, the shadow frame the shadow, the others the field itself. Reports from the frames
 * come back through the handlers set in the constructor. The help context of the form pages
 * depends on the form shown, so FormHelp runs both after binding and after each change. The
 * position page appears only for a field inside a region.
 */
#include "ui/properties/dialogs/FeldPassepartoutDlg.h"

#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraPassepartout.h"
#include "ui/properties/frames/FraSchatten.h"

#include <QPointer>

namespace {

TFeldDialogState& PassepartoutDlgState()
{
    // One state per dialog class: page indexes differ between the dialogs, so a shared one would
    // reopen the wrong page.
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldPassepartout::TDlgFeldPassepartout(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Passepartout-Objektes:"));
    setProperty("HelpContext", 236);
    TSAeussereForm = AddPage(QStringLiteral("Äußere Form"), 421, 236);
    TSInnereForm = AddPage(QStringLiteral("Innere Form"), 422, 236);
    TSRand = AddPage(QStringLiteral("Rand"), 423, 238);
    TSFuellung = AddPage(QStringLiteral("Füllung des inneren Bereiches"), 424, 237);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Rahmens"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    // The outer and inner form use two instances of the same frame class; only the object passed
    // in ShowFeld tells them apart.
    FraAeussereForm = PageFrame<TFraPPFormInfo>(TSAeussereForm, false);
    FraAeussereForm->SetOnChanged([this](TObject*) {
        // The change may have picked another form, so the help is renewed along with the preview.
        FormHelp(TSAeussereForm, FraAeussereForm);
        Changed();
    });
    FraInnereForm = PageFrame<TFraPPFormInfo>(TSInnereForm, false);
    FraInnereForm->SetOnChanged([this](TObject*) {
        FormHelp(TSInnereForm, FraInnereForm);
        Changed();
    });
    FraPPRahmenInfos = PageFrame<TFraPPRahmenInfos>(TSRand, false);
    FraPPRahmenInfos->OnChanged = [this](TObject*) { Changed(); };
    FraFuellung = PageFrame<TFraPPFuellung>(TSFuellung, false);
    FraFuellung->OnChanged = [this](TObject*) { Changed(); };
    // The frame has dropped the field's picture caches already.
    FraFuellung->OnImageChanged = [this](TObject*) { Changed(); };

    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };

    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, false);

    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };

    TwoLineTabs({{TSLageGroesse, "Lage + Größe\ndes Rahmens"}});
    resize(640, 520);
}

TDlgFeldPassepartout::~TDlgFeldPassepartout() = default;

TDlgFeldPassepartout* TDlgFeldPassepartout::Instance()
{
    static QPointer<TDlgFeldPassepartout> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldPassepartout(MainForm()); });
}

bool TDlgFeldPassepartout::Execute(TFeldPassepartout* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldPassepartout::FillPassepartoutPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldPassepartout::State() { return PassepartoutDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldPassepartout::CreateOldFeld()
{
    // Ownership passes to the caller. The type must match the live field, whose state this object
    // holds for the length of a run.
    return std::make_unique<TFeldPassepartout>(nullptr, nullptr, 0.0f, 0.0f);
}

// FOrgFeld is nullptr until a field is bound, and ShowFeld and FeldRestored use the result without
// a check, so both need a bound field of this type.
TFeldPassepartout* TDlgFeldPassepartout::OrgFeld() const { return static_cast<TFeldPassepartout*>(FOrgFeld); }

void TDlgFeldPassepartout::ShowFeld()
{
    TFeldPassepartout* feld = OrgFeld();
    FraAeussereForm->SetInfos(feld->OuterForm());
    // Must follow SetInfos, as FormHelp asks the frame for the form it now shows.
    FormHelp(TSAeussereForm, FraAeussereForm);
    FraInnereForm->SetInfos(feld->InnerForm());
    FormHelp(TSInnereForm, FraInnereForm);
    FraPPRahmenInfos->SetInfos(feld);
    FraFuellung->SetInfos(feld);
    FraSchatten->SetInfos(feld->Schatten());
    // A field outside a label region has no position to edit.
    const bool mitBereich = feld->Bereich() != nullptr;
    // Hiding a tab leaves the page in the control, so the indexes hold: the position page stays 5
    // and Einrastpunkt 6 in either case.
    PageControl1->setTabVisible(PageControl1->indexOf(TSLageGroesse), mitBereich);
    // Without a region the frame keeps its earlier binding, so this condition and the tab's
    // visibility have to stay the same.
    if (mitBereich)
        FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

// Stores the context on the page in any case, but passes it to the dialog only if that page is in
// front. With the outer form in front, ShowFeld updates both pages, yet only the outer form's
// context becomes the current one; otherwise the inner form, handled last, would win.
void TDlgFeldPassepartout::FormHelp(TMyTabSheet* Page, const TFraPPFormInfo* Fra)
{
    // The crosses have help of their own.
    Page->setProperty("HelpContext", Fra->FormHelpContext());
    if (PageControl1->currentWidget() == Page)
        SetHelpContext(Fra->FormHelpContext());
}

void TDlgFeldPassepartout::FeldRestored()
{
    // Both the paths and the picture may still stem from the discarded state, so each is dropped
    // before the next drawing.
    OrgFeld()->ResetPaths();
    OrgFeld()->InvalidateBild();
}

void TDlgFeldPassepartout::PlaceFirst() { PositionForm(this, poAppCenter); }
