// The fill dialog's pages of the stripe, Vichy and tartan patterns and of the tiles.
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "ui/controls/buttons/MyTabCtrls.h"

#include <QVBoxLayout>

void TDlgFuellung::BuildStripePages() {}

void TDlgFuellung::BuildClothPages() {}

void TDlgFuellung::BuildTilePages()
{
    TMyTabSheet* page = AddPatternPage(ptTiles, QStringLiteral("Kacheln"), 1010);
    auto* l = new QVBoxLayout(page);
    PCKacheln->setParent(page);
    PCKacheln->show();
    l->addWidget(PCKacheln);
    AddTilePage(pttRechteck, QStringLiteral("Rechtecke"), 1010);
    AddTilePage(pttRaute, QStringLiteral("Rauten"), 1009);
    AddTilePage(pttSechseck, QStringLiteral("Sechsecke"), 1011);
    AddTilePage(pttAchteck, QStringLiteral("Achtecke"), 1006);
    AddTilePage(pttEllenbogen, QStringLiteral("Ellenbogenverband"), 1007);
    AddTilePage(pttParkett, QStringLiteral("Parkettverband"), 1008);
    PCKacheln->setMinimumWidth(PCKacheln->tabBar()->sizeHint().width() + 4);
}
