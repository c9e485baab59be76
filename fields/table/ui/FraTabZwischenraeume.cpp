/*
 * Builds the page for the gaps between columns and rows: the constructor wires two millimetre
 * inputs and a check box to the bound table, and ShowInfos loads them from it. No control here
 * depends on another, so there are no panels to update.
 */
#include "fields/table/ui/FraTabZwischenraeume.h"

#include "fields/table/FeldTabelle.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"

#include <QGridLayout>
#include <QVBoxLayout>

TFraTabZwischenraeume::TFraTabZwischenraeume(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 186);
    auto* spalte = new QVBoxLayout(this);
    auto* raster = new QGridLayout;
    // The host hears of every keystroke, also while the frame fills itself.
    FIHorzAbstand = Input(this, 0, 10, 0.1, 1, [this](double v) { FFeld->SetHorzAbstand(float(v * 10)); }, false);
    FIVertAbstand = Input(this, 0, 10, 0.1, 1, [this](double v) { FFeld->SetVertAbstand(float(v * 10)); }, false);
    AddRow(raster, 0, QStringLiteral("Abstand der Spalten:"), FIHorzAbstand, QStringLiteral("mm"));
    AddRow(raster, 1, QStringLiteral("Abstand der Zeilen:"), FIVertAbstand, QStringLiteral("mm"));
    raster->setColumnStretch(3, 1);
    spalte->addLayout(raster);
    CBZwrSpKoepfe = Check(this, QStringLiteral("Spaltenköpfe einschließen"), [this](bool v) { FFeld->SetZwrSpKoepfe(v); });
    spalte->addWidget(CBZwrSpKoepfe);
    spalte->addStretch(1);
}

void TFraTabZwischenraeume::ShowInfos()
{
    // The table holds tenths, so a stored 15 shows as 1.5 mm. The handlers multiply by 10, and
    // both sides must use the same factor.
    FIHorzAbstand->SetValue(FFeld->HorzAbstand() / 10.0);
    FIVertAbstand->SetValue(FFeld->VertAbstand() / 10.0);
    CBZwrSpKoepfe->SetChecked(FFeld->ZwrSpKoepfe());
}
