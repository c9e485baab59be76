/*
 * Shows the properties of a GHS field on eight pages, each hosting one frame. ShowFeld hands the
 * field to the frames, and their callbacks end in Changed or ChangedInput of the base dialog;
 * rotation, size and position are first written into the field here. The type of the field decides
 * which pages can be seen: UpdateTyp hides the two text pages for cgtEinfach, and FillPageMenu
 * leaves them out of the menu.
 */
#include "ui/properties/dialogs/TGA_FeldCLP_GHSDlg.h"

#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/ui/GHSFrames.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchatten.h"

#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The state lives outside the dialog object, so it survives when the window is destroyed and built
// again.
TFeldDialogState& CLPDlgState()
{
    static TFeldDialogState state;
    return state;
}

// Without Stretch the frame fills the whole page. With it the frame stays at the top and the added
// stretch takes the remaining height.
template <class TFrame>
TFrame* HostCLP(TMyTabSheet* Seite, bool Stretch)
{
    auto* layout = new QVBoxLayout(Seite);
    auto* frame = new TFrame(Seite);
    layout->addWidget(frame, Stretch ? 0 : 1);
    if (Stretch)
        layout->addStretch(1);
    return frame;
}

} // namespace

TDlgFeldCLP_GHS::TDlgFeldCLP_GHS(QWidget* Parent) : TFeldDialog(Parent)
{
    setObjectName(QStringLiteral("DlgFeldCLP_GHS"));
    setWindowTitle(QStringLiteral("Eigenschaften des GHS-CLP-Feldes:"));
    setProperty("HelpContext", 150);
    // The order of the pages matters: FillPageMenu removes the two text pages by their position, 3
    // and 4 counted from 0.
    TSGrund = AddPage(QStringLiteral("Grundeinstellungen"), 3, 204);
    TSSymbole = AddPage(QStringLiteral("Piktogramme"), 277, 208);
    TSSymbGroesse = AddPage(QStringLiteral("Piktogrammgröße"), 276, 210);
    TSTexte = AddPage(QStringLiteral("Texte"), 279, 212);
    TSSaetze = AddPage(QStringLiteral("H- + P-Sätze"), 278, 215);
    TSSchatten = AddPage(QStringLiteral("Objektschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Feldes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjCLP_GHS = HostCLP<TFraObjCLP_GHS>(TSGrund, false);
    FraGHSPiktogramme = HostCLP<TFraGHSPiktogramme>(TSSymbole, false);
    FraGHSPikGroesse = HostCLP<TFraGHSPikGroesse>(TSSymbGroesse, true);
    FraGHSTexte = HostCLP<TFraGHSTexte>(TSTexte, false);
    FraGHSSaetze = HostCLP<TFraGHSSaetze>(TSSaetze, false);
    FraSchatten = HostCLP<TFraSchatten>(TSSchatten, true);
    FraLageGroesse = HostCLP<TFraLageGroesse>(TSLageGroesse, true);
    FraEinrastpunkt = HostCLP<TFraEinrastpunkt>(TSEinrastpunkt, true);

    const auto changed = [this](TObject*) { Changed(); };
    const auto input = [this](TObject*) { ChangedInput(); };
    FraObjCLP_GHS->OnChanged = changed;
    FraGHSPiktogramme->OnChanged = changed;
    FraGHSPikGroesse->OnChanged = changed;
    FraGHSTexte->OnChanged = changed;
    FraGHSSaetze->OnChanged = changed;
    FraSchatten->OnChange = changed;
    FraObjCLP_GHS->OnInputChanged = input;
    FraGHSPikGroesse->OnInputChanged = input;
    FraObjCLP_GHS->OnTypeChanged = [this](TObject*) { UpdateTyp(); };
    FraLageGroesse->OnChangeInput = input;
    FraLageGroesse->OnBereichChanged = changed;
    // The frame passes the new angle along, while the size and position handlers below let the
    // frame write its values into the field. In each case the field is updated before Changed
    // reports it.
    FraLageGroesse->OnDrehungChanged = [this](TObject*, float Value) {
        FOrgFeld->PutFldAngle(Value);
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
    FraEinrastpunkt->OnChanged = input;
    // Eight captions: the tabs stand as a list at the left of the pages, each caption whole.
    PageControl1->setTabPosition(QTabWidget::West);
    PageControl1->setElideMode(Qt::ElideNone);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->tabBar()->setExpanding(false);
    resize(900, 640);
}

TDlgFeldCLP_GHS::~TDlgFeldCLP_GHS() = default;

TDlgFeldCLP_GHS* TDlgFeldCLP_GHS::Instance()
{
    static QPointer<TDlgFeldCLP_GHS> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldCLP_GHS(MainForm()); });
}

bool TDlgFeldCLP_GHS::Execute(TFeldCLP_GHS* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldCLP_GHS::FillPageMenu(QMenu* MenuItem, const TFeldCLP_GHS* Feld)
{
    std::vector<TDlgPageEntry> seiten = Instance()->PageEntries();
    // The range is half open, so exactly entries 3 and 4 go. Without a field the menu is built as
    // for the simple type.
    if (!Feld || Feld->Werte.Typ == cgtEinfach)
        seiten.erase(seiten.begin() + 3, seiten.begin() + 5);
    TFeldDialog::FillPageMenu(MenuItem, seiten);
}

TFeldDialogState& TDlgFeldCLP_GHS::State() { return CLPDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldCLP_GHS::CreateOldFeld()
{
    return std::make_unique<TFeldCLP_GHS>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast holds because Execute accepts only a TFeldCLP_GHS.
TFeldCLP_GHS* TDlgFeldCLP_GHS::OrgFeld() const { return static_cast<TFeldCLP_GHS*>(FOrgFeld); }

// Runs after loading and whenever the type changes; without a field it behaves as for the simple
// type.
void TDlgFeldCLP_GHS::UpdateTyp()
{
    FraGHSPiktogramme->UpdateTyp();
    FraGHSPikGroesse->UpdateTyp();
    const bool split = FOrgFeld && OrgFeld()->Werte.Typ != cgtEinfach;
    // An active text page is left before its tab is hidden, so that the dialog does not stay on a
    // page that has no tab.
    if (!split && (PageControl1->ActivePage() == TSTexte || PageControl1->ActivePage() == TSSaetze))
        PageControl1->SetActivePage(TSGrund);
    TSTexte->SetTabVisible(split);
    TSSaetze->SetTabVisible(split);
    // The tab menu is refilled last, once the visibility of the tabs is settled.
    FillTabPopup();
}

void TDlgFeldCLP_GHS::ShowFeld()
{
    TFeldCLP_GHS* feld = OrgFeld();
    FraObjCLP_GHS->SetInfos(feld);
    FraGHSPiktogramme->SetInfos(feld);
    FraGHSPikGroesse->SetInfos(feld);
    FraGHSTexte->SetInfos(feld);
    FraGHSSaetze->SetInfos(feld);
    FraSchatten->SetInfos(feld->Schatten());
    // The frame for position and size is loaded only if the field has a Bereich.
    if (feld->Bereich())
        FraLageGroesse->SetFeld(feld, false);
    FraEinrastpunkt->SetFeld(feld);
    // Comes last, when the frames whose UpdateTyp it calls already hold the new field.
    UpdateTyp();
}

void TDlgFeldCLP_GHS::PlaceFirst() { PositionForm(this, poAppCenter); }

// Passes on text still being typed in the three frames that offer FlushTyping.
void TDlgFeldCLP_GHS::FlushInput()
{
    FraObjCLP_GHS->FlushTyping();
    FraGHSTexte->FlushTyping();
    FraGHSSaetze->FlushTyping();
}
