/*
 * Builds and fills the page for a table's header row. The constructor wires the controls so that a
 * user's change goes straight into FFeld, while ShowInfos goes the other way and loads the
 * controls from it. UpdatePanels opens or closes the dependent panels from the state of the
 * controls and of the table, so it has to run after any change of the states it reads.
 */
#include "fields/table/ui/FraTabSpaltenKoepfe.h"

#include "fields/table/FeldTabelle.h"
#include "fills/Fuellungen.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QVBoxLayout>

TFraTabSpaltenKoepfe::TFraTabSpaltenKoepfe(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 187);
    auto* spalte = new QVBoxLayout(this);
    CBSpKAnzeigen = Check(this, QStringLiteral("Spaltenköpfe anzeigen:"), [this](bool v) {
        FFeld->SetSpKZeigen(v);
        UpdatePanels();
    });
    spalte->addWidget(CBSpKAnzeigen);

    PnSpKoepfe = new TKalPanel(this);
    PnSpKoepfe->SetBevelOuter(bvNone);
    auto* innen = new QVBoxLayout(PnSpKoepfe);
    innen->setContentsMargins(24, 0, 0, 0);
    auto* gbHoehe = new TKalGroupBox(PnSpKoepfe);
    auto* gh = new QGridLayout(gbHoehe);
    // One handler serves both height buttons and reads only the automatic one: choosing the fixed
    // height finds it unchecked and stores false. The button is looked up at click time, so the
    // handler may be built before the buttons exist.
    const auto hoehe = [this] {
        FFeld->SetSpKHoeheAuto(RBSpKHoeheAuto->isChecked());
        UpdatePanels();
    };
    RBSpKHoeheAuto = Radio(gbHoehe, QStringLiteral("Automatische Höhe"), hoehe);
    RBSpKHoeheFix = Radio(gbHoehe, QStringLiteral("Feste Höhe: "), hoehe);
    PnSpKHoeheFix = new TKalPanel(gbHoehe);
    PnSpKHoeheFix->SetBevelOuter(bvNone);
    auto* pf = new QGridLayout(PnSpKHoeheFix);
    pf->setContentsMargins(0, 0, 0, 0);
    FISpKHoeheFix = Input(PnSpKHoeheFix, 0, 10, 0.1, 1, [this](double v) { FFeld->SetSpKHoeheFix(float(v * 10)); });
    // Named by hand because the row below has no caption from which AddRow could derive a name.
    FISpKHoeheFix->setAccessibleName(QStringLiteral("feste Höhe der Spaltenköpfe"));
    AddRow(pf, 0, QString(), FISpKHoeheFix, QStringLiteral("mm"));
    gh->addWidget(RBSpKHoeheAuto, 0, 0, 1, 2);
    gh->addWidget(RBSpKHoeheFix, 1, 0);
    gh->addWidget(PnSpKHoeheFix, 1, 1);
    innen->addWidget(gbHoehe);

    auto* gbFuellung = new TKalGroupBox(PnSpKoepfe);
    auto* gf = new QVBoxLayout(gbFuellung);
    PnSpKFuelleung = new TKalPanel(gbFuellung);
    PnSpKFuelleung->SetBevelOuter(bvNone);
    auto* pfue = new QVBoxLayout(PnSpKFuelleung);
    pfue->setContentsMargins(0, 0, 0, 0);
    RBSpKFueKomplett = Radio(PnSpKFuelleung, QStringLiteral("Komplette Zeile füllen"), [this] { FFeld->SetSpKKomplett(true); });
    RBSpKFueEinzeln = Radio(PnSpKFuelleung, QStringLiteral("Jede Zelle einzeln füllen"), [this] { FFeld->SetSpKKomplett(false); });
    pfue->addWidget(RBSpKFueKomplett);
    pfue->addWidget(RBSpKFueEinzeln);
    gf->addWidget(PnSpKFuelleung);
    innen->addWidget(gbFuellung);
    spalte->addWidget(PnSpKoepfe);
    spalte->addStretch(1);
}

void TFraTabSpaltenKoepfe::UpdatePanels()
{
    PnSpKoepfe->SetEnabled(CBSpKAnzeigen->Checked());
    // Reads the panel state set one line above, so the two lines must keep this order.
    PnSpKHoeheFix->SetEnabled(PnSpKoepfe->Enabled() && RBSpKHoeheFix->isChecked());
    // No control of this frame switches the header fill, so its state comes from the table. A
    // table without a fill object counts as unfilled.
    PnSpKFuelleung->SetEnabled(FFeld && FFeld->SpKFuellung() && FFeld->SpKFuellung()->DoFill());
}

void TFraTabSpaltenKoepfe::ShowInfos()
{
    CBSpKAnzeigen->SetChecked(FFeld->SpKZeigen());
    (FFeld->SpKHoeheAuto() ? RBSpKHoeheAuto : RBSpKHoeheFix)->setChecked(true);
    // Tenths to millimetres: a stored 25 shows as 2.5, and the input's handler multiplies by 10 on
    // the way back.
    FISpKHoeheFix->SetValue(FFeld->SpKHoeheFix() / 10.0);
    (FFeld->SpKKomplett() ? RBSpKFueKomplett : RBSpKFueEinzeln)->setChecked(true);
    UpdatePanels();
}
