/*
 * Builds the settings page for a table field: row height, frame and fill following the table size,
 * margins and alignment. The constructor creates the controls once and gives them callbacks that
 * write to FFeld; ShowInfos goes the other way and fills the controls from the field. Lengths are
 * shown in millimetres but held by the field in tenths, so each input multiplies by 10 and
 * ShowInfos divides by 10. UpdatePanels keeps the height inputs in step with the chosen height
 * mode.
 */
#include "fields/table/ui/FraObjTabelle.h"

#include "fields/table/FeldTabelle.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QVBoxLayout>

TFraObjTabelle::TFraObjTabelle(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 177);
    auto* spalte = new QVBoxLayout(this);
    auto* gbHoehe = new TKalGroupBox(this);
    gbHoehe->SetCaption(QStringLiteral("Zeilenhöhe:"));
    auto* gh = new QGridLayout(gbHoehe);
    // The callbacks capture this, not the field, so they write to whatever FFeld points to when
    // they run. Switching the mode also has to refresh the panels, as they do not follow the radio
    // buttons by themselves.
    RBInhHoeheAuto = Radio(gbHoehe, QStringLiteral("Automatisch:"), [this] {
        FFeld->SetInhHoeheAuto(true);
        UpdatePanels();
    });
    RBInhHoeheFest = Radio(gbHoehe, QStringLiteral("Fest:"), [this] {
        FFeld->SetInhHoeheAuto(false);
        UpdatePanels();
    });
    // The inputs of each mode sit in a panel of their own, so UpdatePanels can switch them as a
    // group.
    PnInhHoeheAuto = new TKalPanel(gbHoehe);
    PnInhHoeheAuto->SetBevelOuter(bvNone);
    auto* pa = new QGridLayout(PnInhHoeheAuto);
    // An entry of 5.5 mm reaches the field as 55.
    FIInhHoeheMin = Input(PnInhHoeheAuto, 0, 50, 0.1, 1, [this](double v) { FFeld->SetInhHoeheMin(float(v * 10)); });
    FIInhHoeheMax = Input(PnInhHoeheAuto, 1, 100, 0.1, 1, [this](double v) { FFeld->SetInhHoeheMax(float(v * 10)); });
    AddRow(pa, 0, QStringLiteral("Mind.:"), FIInhHoeheMin, QStringLiteral("mm"));
    AddRow(pa, 1, QStringLiteral("Max.:"), FIInhHoeheMax, QStringLiteral("mm"));
    PnInhHoeheFest = new TKalPanel(gbHoehe);
    PnInhHoeheFest->SetBevelOuter(bvNone);
    auto* pf = new QGridLayout(PnInhHoeheFest);
    FIInhHoeheFix = Input(PnInhHoeheFest, 1, 100, 0.1, 1, [this](double v) { FFeld->SetInhHoeheFix(float(v * 10)); });
    // The row of this input gets an empty label, so the accessible name is what tells assistive
    // tools its purpose.
    FIInhHoeheFix->setAccessibleName(QStringLiteral("feste Zeilenhöhe"));
    AddRow(pf, 0, QString(), FIInhHoeheFix, QStringLiteral("mm"));
    gh->addWidget(RBInhHoeheAuto, 0, 0);
    gh->addWidget(PnInhHoeheAuto, 0, 1);
    gh->addWidget(RBInhHoeheFest, 1, 0);
    gh->addWidget(PnInhHoeheFest, 1, 1);
    spalte->addWidget(gbHoehe);

    auto* gbDyn = new TKalGroupBox(this);
    gbDyn->SetCaption(QStringLiteral("Rahmen + Füllung dynamisch an ..."));
    auto* gd = new QVBoxLayout(gbDyn);
    CBDynBreite = Check(gbDyn, QStringLiteral("... die Breite der Tabelle anpassen"), [this](bool v) { FFeld->SetDynBreite(v); });
    CBDynHoehe = Check(gbDyn, QStringLiteral("... die Höhe der Tabelle anpassen"), [this](bool v) { FFeld->SetDynHoehe(v); });
    gd->addWidget(CBDynBreite);
    gd->addWidget(CBDynHoehe);
    spalte->addWidget(gbDyn);

    auto* gbAbst = new TKalGroupBox(this);
    gbAbst->SetCaption(QStringLiteral("Mind. Abstand vom Objektrand:"));
    auto* ga = new QGridLayout(gbAbst);
    FIHorzFeldAbst = Input(gbAbst, 0, 50, 1, 1, [this](double v) { FFeld->SetHorzFeldAbst(float(v * 10)); });
    FIVertFeldAbst = Input(gbAbst, 0, 50, 1, 1, [this](double v) { FFeld->SetVertFeldAbst(float(v * 10)); });
    AddRow(ga, 0, QStringLiteral("Horizontal:"), FIHorzFeldAbst, QStringLiteral("mm"));
    AddRow(ga, 1, QStringLiteral("Vertikal:"), FIVertFeldAbst, QStringLiteral("mm"));
    spalte->addWidget(gbAbst);

    auto* gbAusr = new TKalGroupBox(this);
    gbAusr->SetCaption(QStringLiteral("Ausrichtung der Tabelle innerhalb der Objektfläche:"));
    auto* gr = new QGridLayout(gbAusr);
    CBHorzAusr = new TDataComboBox(gbAusr);
    // The order of the entries is part of the logic: the index is cast straight to THAlignment and
    // back in ShowInfos. Reordering or inserting a text must go along with the enum. The vertical
    // list is tied to TVAlignment in the same way.
    for (const char* t : {"links", "zentriert", "rechts"})
        CBHorzAusr->Items()->Add(QString::fromUtf8(t));
    CBVertAusr = new TDataComboBox(gbAusr);
    for (const char* t : {"oben", "mittig", "unten"})
        CBVertAusr->Items()->Add(QString::fromUtf8(t));
    AddRow(gr, 0, QStringLiteral("Horizontal:"), CBHorzAusr);
    AddRow(gr, 1, QStringLiteral("Vertikal:"), CBVertAusr);
    CBHorzAusr->setAccessibleName(QStringLiteral("horizontale Ausrichtung"));
    CBVertAusr->setAccessibleName(QStringLiteral("vertikale Ausrichtung"));
    CBHorzAusr->OnSelect = [this](TObject*) {
        // Ignores selections while FUpdating is set or no field is attached, so that they are not
        // written back. Unlike the callbacks passed to Radio, Check and Input, this handler makes
        // the test and calls Report itself.
        if (FUpdating || !FFeld)
            return;
        FFeld->SetHorzFeldAusr(THAlignment(CBHorzAusr->ItemIndex()));
        // Comes after the setter, so the field already holds the new alignment when the change is
        // reported.
        Report();
    };
    CBVertAusr->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetVertFeldAusr(TVAlignment(CBVertAusr->ItemIndex()));
        Report();
    };
    spalte->addWidget(gbAusr);
    // The stretch takes up spare height and keeps the groups together at the top.
    spalte->addStretch(1);
}

void TFraObjTabelle::UpdatePanels()
{
    // Both lines ask the same button, so exactly one panel is enabled, even if neither button is
    // checked yet. The disabled inputs keep their values.
    PnInhHoeheAuto->SetEnabled(RBInhHoeheAuto->isChecked());
    PnInhHoeheFest->SetEnabled(!RBInhHoeheAuto->isChecked());
}

// Needs FFeld to be set, as it is used without a test.
void TFraObjTabelle::ShowInfos()
{
    (FFeld->InhHoeheAuto() ? RBInhHoeheAuto : RBInhHoeheFest)->setChecked(true);
    // Must follow the setting of the radio button, because UpdatePanels reads the button and not
    // the field.
    UpdatePanels();
    // Dividing by 10.0 keeps the fraction: a stored 55 is shown as 5.5 mm.
    FIInhHoeheMin->SetValue(FFeld->InhHoeheMin() / 10.0);
    FIInhHoeheMax->SetValue(FFeld->InhHoeheMax() / 10.0);
    FIInhHoeheFix->SetValue(FFeld->InhHoeheFix() / 10.0);
    CBDynBreite->SetChecked(FFeld->DynBreite());
    CBDynHoehe->SetChecked(FFeld->DynHoehe());
    FIHorzFeldAbst->SetValue(FFeld->HorzFeldAbst() / 10.0);
    FIVertFeldAbst->SetValue(FFeld->VertFeldAbst() / 10.0);
    CBHorzAusr->SetItemIndex(int32_t(FFeld->HorzFeldAusr()));
    CBVertAusr->SetItemIndex(int32_t(FFeld->VertFeldAusr()));
}
