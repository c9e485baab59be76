/*
 * Builds the page for a table's cells and keeps it in step with the bound table. Handlers made in
 * the constructor write each user change into FFeld, converting display units to stored ones, and
 * ShowInfos applies the inverse conversions when a table is bound. Both directions must therefore
 * change together. The shadow and effect handlers also call UpdatePanels, which decides from the
 * checked controls which detail panels can be used.
 */
#include "fields/table/ui/FraTabZellen.h"

#include "fields/table/FeldTabelle.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

TFraTabZellen::TFraTabZellen(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 188);
    auto* spalte = new QVBoxLayout(this);
    auto* abst = new QGridLayout;
    // The input works in millimetres and the table holds tenths: 2 mm is stored as 20, and
    // ShowInfos divides by 10 again.
    FIHorzTextAbst = Input(this, 0, 10, 1, 1, [this](double v) { FFeld->SetHorzTextAbst(float(v * 10)); });
    FIVertTextAbst = Input(this, 0, 10, 1, 1, [this](double v) { FFeld->SetVertTextAbst(float(v * 10)); });
    AddRow(abst, 0, QStringLiteral("Horizontaler Abstand des Inhaltes zum Zellenrand:"), FIHorzTextAbst, QStringLiteral("mm"));
    AddRow(abst, 1, QStringLiteral("Vertikaler Abstand des Inhaltes zum Zellenrand:"), FIVertTextAbst, QStringLiteral("mm"));
    abst->setColumnStretch(3, 1);
    spalte->addLayout(abst);

    CBInhSchatten = Check(this, QStringLiteral("Zellen mit Schatten hinterlegen:"), [this](bool v) {
        FFeld->SetInhSchatten(v);
        UpdatePanels();
    });
    spalte->addWidget(CBInhSchatten);
    PnInhSchatten = new TKalPanel(this);
    PnInhSchatten->SetBevelOuter(bvNone);
    auto* ps = new QGridLayout(PnInhSchatten);
    ps->setContentsMargins(24, 0, 0, 0);
    // The strength is a fraction of one, shown in percent.
    FIInhStaerke = Input(PnInhSchatten, 0, 100, 1, 0, [this](double v) { FFeld->SetInhStaerke(float(v / 100)); });
    FIInhVersatz = Input(PnInhSchatten, 0, 10, 0.1, 1, [this](double v) { FFeld->SetInhVersatz(float(v * 10)); });
    AddRow(ps, 0, QStringLiteral("Stärke:"), FIInhStaerke, QStringLiteral("%"));
    AddRow(ps, 1, QStringLiteral("Versatz:"), FIInhVersatz, QStringLiteral("mm"));
    ps->setColumnStretch(3, 1);
    spalte->addWidget(PnInhSchatten);

    auto* gbRahmen = new TKalGroupBox(this);
    gbRahmen->SetCaption(QStringLiteral("Rahmen / Effekt:"));
    auto* gr = new QGridLayout(gbRahmen);
    // The position in this list is the effect value stored by the loop below, so the texts must
    // stay in the order of TInhEffekt and match RBEffekt in number. The umlauts are why they pass
    // through fromUtf8.
    const char* const effekte[] = {"Kein Rahmen, kein Effekt", "farbiger Rahmen", "Erhabener Rahmen",
                                   "Vertiefter Rahmen", "Erhabene Zellenfläche", "Vertiefte Zellenfläche"};
    for (size_t i = 0; i < RBEffekt.size(); ++i) {
        // The index is captured by value, so each button keeps its own effect after the loop has
        // moved on.
        RBEffekt[i] = Radio(gbRahmen, QString::fromUtf8(effekte[i]), [this, i] {
            FFeld->SetInhEffekt(TInhEffekt(i));
            UpdatePanels();
        });
        gr->addWidget(RBEffekt[i], int32_t(i), 0);
    }
    PnRahmenDicke = new TKalPanel(gbRahmen);
    PnRahmenDicke->SetBevelOuter(bvNone);
    auto* pd = new QGridLayout(PnRahmenDicke);
    FIRahmenDicke = Input(PnRahmenDicke, 0, 5, 0.1, 1, [this](double v) { FFeld->SetInhRahmenDicke(float(v * 10)); });
    AddRow(pd, 0, QStringLiteral("Liniendicke:"), FIRahmenDicke, QStringLiteral("mm"));
    PnRahmenFarbe = new TKalPanel(gbRahmen);
    PnRahmenFarbe->SetBevelOuter(bvNone);
    auto* pfa = new QGridLayout(PnRahmenFarbe);
    CBRahmenFarbe = ColorBox(PnRahmenFarbe, QStringLiteral("Linienfarbe"), [this](uint32_t v) { FFeld->SetInhRahmenFarbe(v); });
    // The item index is taken directly as the dash style, which works because the list holds the
    // styles in the order of their values.
    CBRahmenStil = DashStyleList(PnRahmenFarbe, QStringLiteral("Linienstil"),
                                 [this](int32_t v) { FFeld->SetInhRahmenStil(DashStyle(v)); });
    AddRow(pfa, 0, QStringLiteral("Linienfarbe:"), CBRahmenFarbe);
    AddRow(pfa, 1, QStringLiteral("Linienstil:"), CBRahmenStil);
    // The panels stand beside the buttons: the line width spans rows 0 and 1, the colour and style
    // rows 2 to 5.
    gr->addWidget(PnRahmenDicke, 0, 1, 2, 1);
    gr->addWidget(PnRahmenFarbe, 2, 1, 4, 1);
    gr->setColumnStretch(2, 1);
    spalte->addWidget(gbRahmen);

    CBInhRahmenSpk = Check(this, QStringLiteral("Spaltenköpfe einschließen"), [this](bool v) { FFeld->SetInhRahmenSpK(v); });
    spalte->addWidget(CBInhRahmenSpk);
    spalte->addStretch(1);
}

void TFraTabZellen::UpdatePanels()
{
    PnInhSchatten->SetEnabled(CBInhSchatten->Checked());
    // Each effect except none uses a line width, but only the coloured border has a colour and a
    // dash style of its own.
    PnRahmenDicke->SetEnabled(!RBEffekt[ieKein]->isChecked());
    PnRahmenFarbe->SetEnabled(RBEffekt[ieRahmen]->isChecked());
}

void TFraTabZellen::ShowInfos()
{
    FIHorzTextAbst->SetValue(FFeld->HorzTextAbst() / 10.0);
    FIVertTextAbst->SetValue(FFeld->VertTextAbst() / 10.0);
    CBInhSchatten->SetChecked(FFeld->InhSchatten());
    // A stored strength of 0.4 shows as 40 percent.
    FIInhStaerke->SetValue(FFeld->InhStaerke() * 100.0);
    FIInhVersatz->SetValue(FFeld->InhVersatz() / 10.0);
    // An effect value beyond the last button would index outside the array. A stored 9 becomes
    // min(9, 5) = 5 and selects the last button; the table keeps its 9, since nothing is written
    // while the frame fills itself.
    const size_t effekt = std::min<size_t>(FFeld->InhEffekt(), RBEffekt.size() - 1);
    RBEffekt[effekt]->setChecked(true);
    FIRahmenDicke->SetValue(FFeld->InhRahmenDicke() / 10.0);
    CBRahmenFarbe->SetGPColor(FFeld->InhRahmenFarbe());
    CBRahmenStil->SetItemIndex(int32_t(FFeld->InhRahmenStil()));
    CBInhRahmenSpk->SetChecked(FFeld->InhRahmenSpK());
    // Comes last because it reads the check box and the buttons set above.
    UpdatePanels();
}
