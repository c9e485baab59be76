#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"

#include "../../document/TestLayout.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "ui/controls/buttons/MyTabCtrls.h"

#include <QComboBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

TEST(Feld2DBarcodeDlg, PagesFollowTheTypeAndOptionsGoIntoTheField)
{
    TTestLayout layout;
    auto feld = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    feld->SetIstNeu(false);
    TDlgFeld2DBarcode dlg;
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    // QR Code: options page under the type's name, no font page.
    EXPECT_TRUE(dlg.TSOptionen->TabVisible());
    EXPECT_EQ(dlg.TSOptionen->Caption(), QStringLiteral("QR-Code - Optionen"));
    EXPECT_FALSE(dlg.TSSchrift->TabVisible());
    QComboBox* ecc = dlg.FraBarcode2DOptionen->CBQRKorrektur;
    ecc->setCurrentIndex(ecc->findData(4));
    EXPECT_EQ(feld->QRKorrektur(), 4);

    QComboBox* typen = dlg.FraObj2DBarcode->CBBarcodeType;
    typen->setCurrentIndex(typen->findData(int(btGS1DataMatrix)));
    EXPECT_EQ(feld->BarcodeType(), btGS1DataMatrix);
    EXPECT_TRUE(dlg.TSSchrift->TabVisible());
    EXPECT_FALSE(dlg.FraObj2DBarcode->PnLage->isEnabled());
    typen->setCurrentIndex(typen->findData(int(btCode49)));
    EXPECT_FALSE(dlg.TSOptionen->TabVisible());

    // Discarding restores the field as it was opened.
    EXPECT_FALSE(dlg.Abschluss(7));
    EXPECT_EQ(feld->BarcodeType(), btQRCode);
    EXPECT_EQ(feld->QRKorrektur(), 0);
}
