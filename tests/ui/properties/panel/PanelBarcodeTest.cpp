// The barcode fields in the property panel: their groups, one undo step per edit, and the parts that
// follow the code type.
#include "PanelFixture.h"

#include "../../controls/edits/EditTestSupport.h"
#include "common/StreamBytes.h"
#include "fields/barcode/BarcodeFelder.h"
#include "workspace/TestSeitenLayout.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "document/layout/Layers.h"
#include "foundation/settings/Zentral.h"
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"
#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/frames/FraSchrift.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The field list is a TBarcodeFelder, so TPanelFixture builds the layout, undo manager and panel
// around barcode fields.
struct PanelBarcodeTest : TPanelFixture<TBarcodeFelder> {
    // Hides the three-argument Neu of the base and fixes the size at 500 × 300 tenths, 50 × 30 mm.
    // Fields at X 100 and 700 therefore don't overlap: the first ends at 600.
    template <class T>
    T* Neu(float X)
    {
        return TPanelFixture::Neu<T>(X, 500, 300);
    }
};

// Looks the type up by its item data, not its position in the list. Selecting the entry that is
// already current changes nothing and so makes no edit.
void SetzeTyp(QComboBox* Typen, int Ordinal) { Typen->setCurrentIndex(Typen->findData(Ordinal)); }

} // namespace

TEST_F(PanelBarcodeTest, TheLinearCodeShowsItsGroupsAndEachEditIsOneUndoStep)
{
    auto* f = Neu<TFeldStrichcode>(100);
    f->SetBarcodeType(btEAN13);
    // The last digit is the EAN check digit: 4+0+3+1+3+9 = 20 plus three times 0+6+8+3+3+3 = 23
    // gives 89, and 1 brings it to 90.
    f->SetText(QStringLiteral("4006381333931"));
    Waehle(f);
    EXPECT_EQ(Gruppen(), QStringList({"Strichcode-Angaben", "Code-Zusatz", "Schrift", "Lage + Größe", "Einrastpunkt"}));
    auto* obj = FieldProps().FrameAs<TFraObjStrichcode>("TFraObjStrichcode");
    auto* zusatz = FieldProps().FrameAs<TFraBarcodeZusatz>("TFraBarcodeZusatz");
    ASSERT_TRUE(obj && zusatz);
    EXPECT_EQ(obj->REText->toPlainText(), QStringLiteral("4006381333931"));
    EXPECT_TRUE(zusatz->isEnabled());

    ShowActive(owner.get());
    ASSERT_TRUE(obj->FIHorzAbstand->isVisible());
    // The input shows ten times less than the field stores: 3 typed becomes 30.
    Eingeben(obj->FIHorzAbstand, QStringLiteral("3"));
    EXPECT_EQ(f->HorzAbstand(), 30);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Strichcode-Angaben geändert)")));

    // Code 128 has no add-on: its frame is shown disabled.
    SetzeTyp(obj->CBBarcodeType, bt128Auto);
    EXPECT_EQ(f->BarcodeType(), bt128Auto);
    EXPECT_FALSE(zusatz->isEnabled());
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 2);

    // The human-readable line has a font frame of its own, apart from the text fields' one.
    auto* schrift = FieldProps().FrameAs<TFraSchrift>("TFraStrichcodeSchrift");
    ASSERT_TRUE(schrift);
    // Both lookups ask for the same C++ type, so the name alone tells the two frames apart.
    EXPECT_NE(schrift, FieldProps().FrameAs<TFraSchrift>("TFraSchrift"));

    TSelBuffer sel;
    // Takes back the type change only. The gap of 30 comes from the step before and has to
    // survive. The checks go through the returned pointer rather than f, and the casts hold
    // because the list contains just this one linear code.
    TFeldBasis* zurueck = GlobalUndoRedo->UndoStep(sel);
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(static_cast<TFeldStrichcode*>(zurueck)->BarcodeType(), btEAN13);
    EXPECT_EQ(static_cast<TFeldStrichcode*>(zurueck)->HorzAbstand(), 30);
}

TEST_F(PanelBarcodeTest, TypingPendingWhenAnotherBarcodeIsShownStaysWithItsOwnField)
{
    // Code 128 takes any digits: the pending text is one the code can show.
    auto* a = Neu<TFeldStrichcode>(100);
    a->SetBarcodeType(bt128Auto);
    a->SetText(QStringLiteral("123"));
    auto* b = Neu<TFeldStrichcode>(700);
    b->SetBarcodeType(bt128Auto);
    b->SetText(QStringLiteral("456"));
    Waehle(a);
    auto* obj = FieldProps().FrameAs<TFraObjStrichcode>("TFraObjStrichcode");
    // The character reaches the field at once, turning 123 into 1234, while the timer is still
    // running for the edit.
    TypeText(obj->REText, QStringLiteral("4"));
    EXPECT_EQ(a->Text(), QStringLiteral("1234"));
    ASSERT_TRUE(obj->Timer1->isActive());
    // Switching fields has to settle the pending edit first: the timer stops and exactly one step
    // exists. A timer left running would fire with b already shown.
    Waehle(b);
    EXPECT_FALSE(obj->Timer1->isActive());
    EXPECT_EQ(obj->REText->toPlainText(), QStringLiteral("456"));
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    TFeldBasis* zurueck = GlobalUndoRedo->UndoStep(sel);
    ASSERT_TRUE(zurueck);
    // Compares IDs, so the step is known to belong to a even if undo hands back another object.
    EXPECT_EQ(zurueck->ID(), a->ID());
    EXPECT_EQ(b->Text(), QStringLiteral("456"));
}

TEST_F(PanelBarcodeTest, TheTwoDimensionalCodeShowsTheOptionsOfItsType)
{
    auto* f = Neu<TFeld2DBarcode>(100);
    f->SetBarcodeType(btQRCode);
    Waehle(f);
    EXPECT_EQ(Gruppen(),
              QStringList({"2D-Code-Angaben", "2D-Code-Optionen", "Klartext-Schrift", "Lage + Größe", "Einrastpunkt"}));
    auto* obj = FieldProps().FrameAs<TFraObj2DBarcode>("TFraObj2DBarcode");
    auto* optionen = FieldProps().FrameAs<TFraBarcode2DOptionen>("TFraBarcode2DOptionen");
    ASSERT_TRUE(obj && optionen);
    EXPECT_TRUE(optionen->isEnabled());

    // Going from QR through Code 16K to Data Matrix takes the options frame from enabled to
    // disabled and back, so a frame that stays disabled would be noticed.
    SetzeTyp(obj->CBBarcodeType, btCode16k);
    EXPECT_EQ(f->BarcodeType(), btCode16k);
    EXPECT_FALSE(optionen->isEnabled());
    SetzeTyp(obj->CBBarcodeType, btDatamatrix);
    EXPECT_TRUE(optionen->isEnabled());
    // One step for each of the two picks; setting QR directly on the field before it was shown
    // recorded none.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 2);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(2D-Code-Angaben geändert)")));
}
