/*
 * Builds the page for a table's four kinds of grid lines. The constructor makes the same set of
 * controls four times, and their callbacks write straight into the record that Record() finds for
 * the index, so the page keeps no copy of the settings. ShowInfos goes the other way and loads the
 * controls from the same records. FFeld must be set before either direction runs, since Record()
 * uses it unchecked.
 */
#include "fields/table/ui/FraTabGitterlinien.h"

#include "fields/table/FeldTabelle.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFraTabGitterlinien::TFraTabGitterlinien(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 189);
    auto* spalte = new QVBoxLayout(this);
    const char* const namen[4] = {"Horizontale Außenlinien:", "Horizontale Trennlinien:", "Vertikale Außenlinien:",
                                  "Vertikale Trennlinien:"};
    // The positions in namen, in Linien and in the switch of Record() must agree; a changed order
    // would label one line and edit another.
    for (size_t i = 0; i < Linien.size(); ++i) {
        TLinie& l = Linien[i];
        // The callbacks keep the index, not a record pointer, so they act on whatever table FFeld
        // holds when they run.
        l.CBZeige = Check(this, QString::fromUtf8(namen[i]), [this, i](bool v) {
            Record(i)->tliZeige = v;
            Linien[i].Panel->SetEnabled(v);
        });
        spalte->addWidget(l.CBZeige);
        l.Panel = new TKalPanel(this);
        l.Panel->SetBevelOuter(bvNone);
        auto* zeile = new QHBoxLayout(l.Panel);
        zeile->setContentsMargins(24, 0, 0, 0);
        // The record holds tenths of a millimetre: 0.5 mm entered is stored as 5, and ShowInfos
        // divides by 10 again.
        l.FIDicke = Input(l.Panel, 0.1, 2.0, 0.1, 1, [this, i](double v) { Record(i)->tliDicke = float(v * 10); },
                          false);
        const QString art = QString::fromUtf8(namen[i]).chopped(1);
        l.FIDicke->setAccessibleName(art + QStringLiteral(" Dicke"));
        zeile->addWidget(new QLabel(QStringLiteral("Dicke:"), l.Panel));
        zeile->addWidget(l.FIDicke);
        zeile->addWidget(new QLabel(QStringLiteral("mm"), l.Panel));
        l.CBFarbe = ColorBox(l.Panel, art + QStringLiteral(" Farbe"), [this, i](uint32_t v) { Record(i)->tliFarbe = v; });
        zeile->addWidget(new QLabel(QStringLiteral("Farbe:"), l.Panel));
        zeile->addWidget(l.CBFarbe);
        l.CBStil = DashStyleList(l.Panel, art + QStringLiteral(" Stil"),
                                 [this, i](int32_t v) { Record(i)->tliStil = DashStyle(v); });
        zeile->addWidget(new QLabel(QStringLiteral("Stil:"), l.Panel));
        zeile->addWidget(l.CBStil);
        zeile->addStretch(1);
        spalte->addWidget(l.Panel);
    }
    CBAuchSpKoepfe = Check(this, QStringLiteral("Spaltenköpfe einschließen"), [this](bool v) { FFeld->SetAuchSpKoepfe(v); });
    spalte->addWidget(CBAuchSpKoepfe);
    spalte->addStretch(1);
}

// Returns the table's own record, so callers edit the table directly. Index 3 takes the default
// branch.
TTabLinienInfo* TFraTabGitterlinien::Record(size_t Index) const
{
    switch (Index) {
    case 0: return FFeld->HorzAussen();
    case 1: return FFeld->HorzTrenn();
    case 2: return FFeld->VertAussen();
    default: return FFeld->VertTrenn();
    }
}

void TFraTabGitterlinien::ShowInfos()
{
    for (size_t i = 0; i < Linien.size(); ++i) {
        const TTabLinienInfo* r = Record(i);
        TLinie& l = Linien[i];
        l.CBZeige->SetChecked(r->tliZeige);
        // Set here as well, so the panel's state doesn't depend on the checkbox callback running
        // during a load.
        l.Panel->SetEnabled(r->tliZeige);
        l.FIDicke->SetValue(r->tliDicke / 10.0);
        l.CBFarbe->SetGPColor(r->tliFarbe);
        l.CBStil->SetItemIndex(int32_t(r->tliStil));
    }
    CBAuchSpKoepfe->SetChecked(FFeld->AuchSpKoepfe());
}
