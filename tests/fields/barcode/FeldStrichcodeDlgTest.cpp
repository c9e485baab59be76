#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"

#include "../../document/TestLayout.h"
#include "../../ui/controls/edits/EditTestSupport.h"
#include "fields/barcode/FeldStrichcode.h"
#include "ui/controls/buttons/MyTabCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct FeldStrichcodeDlgTest : ::testing::Test {
    TTestLayout layout;
    TFeldStrichcode* feld = new TFeldStrichcode(layout.Bereich(), nullptr, 50, 50);
    std::unique_ptr<TFeldStrichcode> owner{feld};
    TDlgFeldStrichcode dlg;

    void SetUp() override
    {
        feld->SetWidth(500);
        feld->SetHeight(300);
        feld->SetIstNeu(false);
    }

    void Waehle(TBarcode1DType Type)
    {
        QComboBox* typen = dlg.FraObjStrichcode->CBBarcodeType;
        typen->setCurrentIndex(typen->findData(int(Type)));
    }
};

} // namespace

TEST_F(FeldStrichcodeDlgTest, TypeChoosesPagesAndOptions)
{
    feld->SetBarcodeType(btISBN);
    dlg.Vorbereiten(feld, nullptr, 0);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    // ISBN shows the EAN options, but no add-on page.
    EXPECT_EQ(fra->PageControl1->currentWidget(), fra->TSEAN);
    EXPECT_FALSE(dlg.TSZusatz->TabVisible());

    Waehle(btEAN13);
    EXPECT_TRUE(dlg.TSZusatz->TabVisible());
    dlg.PageControl1->SetActivePage(dlg.TSZusatz);
    // Code 128 hides the add-on page while it is shown and returns to the first page.
    Waehle(bt128Auto);
    EXPECT_EQ(feld->BarcodeType(), bt128Auto);
    EXPECT_FALSE(dlg.TSZusatz->TabVisible());
    EXPECT_EQ(dlg.PageControl1->ActivePage(), dlg.TSStrichcodeInfos);
    EXPECT_EQ(fra->PageControl1->currentWidget(), fra->TSNormal);
    EXPECT_TRUE(fra->CBCheckDigit->isHidden());
    Waehle(btC39N);
    EXPECT_FALSE(fra->CBCheckDigit->isHidden());
    dlg.Abschluss(7);
}

TEST_F(FeldStrichcodeDlgTest, EditsGoIntoTheFieldAndDiscardingRestoresIt)
{
    feld->SetText(QStringLiteral("vorher"));
    feld->SetHorzAbstand(10);
    dlg.Vorbereiten(feld, nullptr, 0);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    fra->FIHorzAbstand->setValue(2.5);
    EXPECT_EQ(feld->HorzAbstand(), 25);
    TypeText(fra->REText, QStringLiteral("»Artikel«"));
    EXPECT_EQ(feld->Text(), QStringLiteral("vorher»Artikel«"));
    EXPECT_TRUE(fra->Timer1->isActive());
    fra->FlushTyping();
    EXPECT_FALSE(fra->Timer1->isActive());
    fra->CBOhneBlanks->setChecked(true);
    EXPECT_TRUE(feld->OhneBlanks());

    // "Verwerfen" brings back the state at opening.
    EXPECT_FALSE(dlg.Abschluss(7));
    EXPECT_EQ(feld->Text(), QStringLiteral("vorher"));
    EXPECT_EQ(feld->HorzAbstand(), 10);
    EXPECT_FALSE(feld->OhneBlanks());
}
