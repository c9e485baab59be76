/*
 * Builds the four-page dialog for a frame field and ties its frames to the shared field-dialog
 * protocol. The border page and the fill page work together: ShowFeld hands the fill frame to the
 * border frame as well as binding it to the field. The border kind decides the help context of the
 * first page, set from the field on binding and from the frame's reports afterwards. The position
 * page appears only for a field inside a region.
 */
#include "ui/properties/dialogs/FeldRahmenDlg.h"

#include "fields/graphic/FeldRahmen.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraInnereFuellung.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjRahmen.h"

#include <QPointer>

namespace {

TFeldDialogState& RahmenDlgState()
{
    // Created on the first call and kept until the program ends, independent of the window's
    // lifetime.
    static TFeldDialogState state;
    return state;
}

} // namespace

TDlgFeldRahmen::TDlgFeldRahmen(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Rahmen-Objektes:"));
    setProperty("HelpContext", 86);
    TSRahmenInfos = AddPage(QStringLiteral("Eigenschaften des Rahmens"), 14, 86);
    TSFuellung = AddPage(QStringLiteral("Füllung des inneren Bereiches"), 269, 96);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Rahmens"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjRahmen = PageFrame<TFraObjRahmen>(TSRahmenInfos, true);
    FraInnereFuellung = PageFrame<TFraInnereFuellung>(TSFuellung, true);
    FraObjRahmen->OnRahmenChanged = [this](TObject*) { Changed(); };
    FraInnereFuellung->OnChanged = [this](TObject*) { Changed(); };
    // Help follows the border kind.
    FraObjRahmen->OnHelpContext = [this](TObject*, int32_t Context) {
        // The property keeps the context with the page, while SetHelpContext makes it the current
        // one at once, whichever page is in front.
        TSRahmenInfos->setProperty("HelpContext", Context);
        SetHelpContext(Context);
    };

    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, false);

    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };

    TwoLineTabs({{TSRahmenInfos, "Eigenschaften\ndes Rahmens"},
                 {TSFuellung, "Füllung des\ninneren Bereiches"},
                 {TSLageGroesse, "Lage + Größe\ndes Rahmens"}});
    resize(680, 600);
}

TDlgFeldRahmen::~TDlgFeldRahmen() = default;

TDlgFeldRahmen* TDlgFeldRahmen::Instance()
{
    // Only the pointer is static; the dialog belongs to its parent window, and QPointer notices
    // when it is deleted there.
    static QPointer<TDlgFeldRahmen> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldRahmen(MainForm()); });
}

bool TDlgFeldRahmen::Execute(TFeldRahmen* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldRahmen::FillRahmenPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldRahmen::State() { return RahmenDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldRahmen::CreateOldFeld()
{
    // A field of the dialog's own kind, as restoring has to bring back the border data too and not
    // just the common part.
    return std::make_unique<TFeldRahmen>(nullptr, nullptr, 0.0f, 0.0f);
}

TFeldRahmen* TDlgFeldRahmen::OrgFeld() const { return static_cast<TFeldRahmen*>(FOrgFeld); }

void TDlgFeldRahmen::ShowFeld()
{
    TFeldRahmen* feld = OrgFeld();
    // The fill frame is bound to the field only on the next line, so during this call it may still
    // hold the field of an earlier run.
    FraObjRahmen->SetInfos(feld, FraInnereFuellung);
    FraInnereFuellung->SetInfos(feld);
    // A field outside a label region has no position to edit.
    const bool mitBereich = feld->Bereich() != nullptr;
    // The page is hidden, not removed: Einrastpunkt keeps index 3, and the page menu's indexes
    // stay valid.
    PageControl1->setTabVisible(PageControl1->indexOf(TSLageGroesse), mitBereich);
    if (mitBereich)
        FraLageGroesse->SetFeld(feld, QStringLiteral("Abstand des Rahmens zum Rand:"), false);
    FraEinrastpunkt->SetFeld(feld);
    // Worked out from the field's border kind, so the page has the right help without waiting for
    // the frame to report a change.
    const int32_t context = TFraObjRahmen::PageHelpContext(feld->RahmenType());
    TSRahmenInfos->setProperty("HelpContext", context);
}

// The paths may still follow the discarded border, so they are dropped once the old values are
// back.
void TDlgFeldRahmen::FeldRestored() { OrgFeld()->ResetPaths(); }

void TDlgFeldRahmen::PlaceFirst() { PositionForm(this, poAppCenter); }
