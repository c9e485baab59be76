/*
 * Tests the label sheet dialog from filling it to the result. A sheet is loaded, inputs are edited
 * as a user would, and a button ends the dialog; Ergebnis then tells whether something was taken
 * and whether another pool sheet was chosen instead. The sheet stores tenths of a millimetre while
 * the inputs show millimetres. Further tests cover the duplicate question and the sizes that the
 * dialog computes itself.
 */
#include "workspace/dialogs/EtikettenLayoutDlg.h"

#include "DialogTestSupport.h"
#include "common/UnitLabel.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/BlattVorschau.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TEtikettenBlatt> A4Blatt()
{
    auto b = std::make_unique<TEtikettenBlatt>(); // A4 portrait, 2 × 7 labels of 105 × 41, top margin 5
    return b;
}

struct EtikettenLayoutDlgTest : ::testing::Test {
    // Declared before dlg so that the pool exists when the dialog is built and is shut down after
    // the dialog is gone.
    TPoolScope pool;
    TDlgEtikettenLayout dlg;
    TEtikettenBlatt* anderes = nullptr;
    // Fills the dialog and shows it again, as every Execute does.
    void Oeffnen(TEtikettenBlatt* Blatt, bool Neu)
    {
        dlg.Fill(Blatt, Neu);
        // The dialog is reused within a test, so the result of the previous run must be cleared;
        // the check that "Ändern" leaves the result at 0 depends on it.
        dlg.setResult(0);
        ShowActive(&dlg);
    }
};

TEST_F(EtikettenLayoutDlgTest, ShowsTheSheetAndWritesOnlyWhatWasTaken)
{
    auto blatt = A4Blatt();
    Oeffnen(blatt.get(), true);
    EXPECT_EQ(dlg.windowTitle(), "Etikettenblatt-Layout definieren:");
    EXPECT_DOUBLE_EQ(dlg.FIBreite1->Value(), 105);
    EXPECT_DOUBLE_EQ(dlg.FIHoehe1->Value(), 41);
    EXPECT_EQ(dlg.IISpalten1->Value(), 2);
    EXPECT_TRUE(dlg.RBFormDinA4->Checked());
    EXPECT_FALSE(dlg.PnSeitenFormat->Enabled());
    EXPECT_FALSE(dlg.GBEtikett2->Visible());

    // Confirming without an edit writes nothing.
    dlg.BtnUebernehmen->click();
    // Confirming is not enough for true: without an edit the result is the same as for discarding.
    EXPECT_FALSE(dlg.Ergebnis(dlg.result(), anderes));

    Oeffnen(blatt.get(), true);
    Eingeben(dlg.FIRandLinks1, "2,5");
    // Eingeben leaves the input with Tab, and the highlighted dimension must be dropped with the
    // focus.
    EXPECT_EQ(dlg.Bemassung(), bmKeine); // left again
    Eingeben(dlg.IISpalten1, "3");
    EXPECT_EQ(blatt->Etikett1()->RandLinks(), 0); // nothing written before the confirmation
    dlg.BtnUebernehmen->click();
    EXPECT_TRUE(dlg.Ergebnis(dlg.result(), anderes));
    // Stays null because the edited sheet itself was taken, not one from the pool.
    EXPECT_EQ(anderes, nullptr);
    EXPECT_EQ(blatt->Etikett1()->RandLinks(), 25);
    EXPECT_EQ(blatt->Etikett1()->Spalten(), 3);

    Oeffnen(blatt.get(), true);
    Eingeben(dlg.FIBreite1, "50");
    dlg.BtnVerwerfen->click();
    EXPECT_FALSE(dlg.Ergebnis(dlg.result(), anderes));
    EXPECT_EQ(blatt->Etikett1()->Breite(), 1050);
}

TEST_F(EtikettenLayoutDlgTest, EveryMeasureHasItsMillimetresRightBesideTheBox)
{
    auto blatt = A4Blatt();
    Oeffnen(blatt.get(), true);
    // The dimension number is printed on failure to tell which input of the loop lacks its unit.
    for (TFloatInput* mass : {dlg.FISeitenHoehe, dlg.FISeitenBreite, dlg.FIHoehe1, dlg.FIBreite1, dlg.FIRandOben1,
                              dlg.FIRandLinks1, dlg.FISpAbst1, dlg.FIReiAbst1})
        EXPECT_EQ(UnitBeside(mass), QStringLiteral("mm")) << mass->property("Bemassung").toInt();
}

// The duplicate check runs on a copy: "Verwerfen" leaves the pool sheet as it was.
TEST_F(EtikettenLayoutDlgTest, DiscardingADuplicateLeavesThePoolSheetUnaltered)
{
    auto* a = new TEtikettenBlatt();
    auto* b = new TEtikettenBlatt();
    b->Etikett1()->SetSpalten(3);
    EtikettenPool()->AddEtikett(a, false);
    EtikettenPool()->AddEtikett(b, false);
    // A snapshot of b with three columns, compared after each answer to show that the check did
    // not touch the pool sheet.
    const TEtikettenBlatt vorher(b, false);

    for (const char* antwort : {"Verwerfen", "Anderes Blatt verwenden"}) {
        SCOPED_TRACE(antwort);
        Oeffnen(b, false);
        EXPECT_EQ(dlg.windowTitle(), "Etikettenblatt-Layout ändern:");
        // Sheet a has the default two columns, so this edit makes b's values identical to a's and
        // triggers the question.
        Eingeben(dlg.IISpalten1, "2");
        QString text;
        // Must be queued before the click: the message box blocks inside click(), and the timer
        // fires in the box's own event loop.
        AntworteMit(antwort, &text);
        dlg.BtnUebernehmen->click();
        EXPECT_TRUE(text.startsWith("Es gibt bereits ein Etikettenblatt-Layout mit identischen Angaben!"));
        EXPECT_TRUE(b->SindGleich(&vorher));
        const bool ok = dlg.Ergebnis(dlg.result(), anderes);
        // Here true goes with a replacement sheet and false with null. When the replacement is
        // chosen it must be the existing sheet a, not a copy.
        EXPECT_EQ(ok, anderes != nullptr);
        EXPECT_EQ(anderes, ok ? a : nullptr);
    }

    // "Ändern" keeps the dialog open for another value, which is then taken.
    Oeffnen(b, false);
    Eingeben(dlg.IISpalten1, "2");
    AntworteMit("Ändern");
    dlg.BtnUebernehmen->click();
    EXPECT_EQ(dlg.result(), 0);
    // Eight rows instead of a's seven end the match, so the next confirmation goes through without
    // a question.
    Eingeben(dlg.IIReihen1, "8");
    dlg.BtnUebernehmen->click();
    EXPECT_TRUE(dlg.Ergebnis(dlg.result(), anderes));
    EXPECT_EQ(b->Etikett1()->Spalten(), 2);
    EXPECT_EQ(b->Etikett1()->Reihen(), 8);
}

TEST_F(EtikettenLayoutDlgTest, EndlessPaperSizesTheSheetFromItsLabels)
{
    auto blatt = A4Blatt();
    blatt->Etikett1()->SetBreite(500);
    blatt->Etikett1()->SetHoehe(300);
    blatt->Etikett1()->SetSpalten(3);
    blatt->Etikett1()->SetRandLinks(20);
    blatt->Etikett1()->SetHorzAbst(30);
    blatt->Etikett1()->SetVertAbst(40);
    Oeffnen(blatt.get(), true);
    dlg.RBFormEndlos->click();
    EXPECT_TRUE(dlg.Endlos());
    // Three labels, two gaps and the left margin on both sides: 3 × 50 + 2 × 3 + 2 × 2 = 160. The
    // height is one label plus one vertical gap, 30 + 4 = 34.
    EXPECT_DOUBLE_EQ(dlg.FISeitenBreite->Value(), 160);
    EXPECT_DOUBLE_EQ(dlg.FISeitenHoehe->Value(), 34);
    EXPECT_DOUBLE_EQ(dlg.FIRandOben1->Value(), 2);
    EXPECT_EQ(dlg.IIReihen1->Value(), 1);
    EXPECT_FALSE(dlg.RGOrientierung->Enabled());
    // The preview is twice as high as the computed sheet, 2 × 34 = 68.
    EXPECT_EQ(dlg.Preview->UserHeight(), 68);
    EXPECT_EQ(dlg.CBEtikettenTyp->Items()->Count(), EtikettenTypCount - 2);
    Eingeben(dlg.IISpalten1, "2");
    // Changing the columns recomputes the width at once: 2 × 50 + 3 + 2 × 2 = 107, stored as 1070
    // on confirmation.
    EXPECT_DOUBLE_EQ(dlg.FISeitenBreite->Value(), 107);
    dlg.BtnUebernehmen->click();
    EXPECT_EQ(blatt->BlattFormat(), bfEndlos);
    EXPECT_EQ(blatt->BlattBreite(), 1070);
}

TEST_F(EtikettenLayoutDlgTest, HelperButtonsComputeSizesAndPositions)
{
    auto blatt = A4Blatt();
    blatt->SetEtikettenTyp(etOrdner);
    blatt->Etikett1()->SetHoehe(2000);
    Oeffnen(blatt.get(), true);
    dlg.BtnLochMittig->click();
    // The expected position is for a label 200 mm high, stored as 2000.
    EXPECT_DOUBLE_EQ(dlg.FIGriffLoch->Value(), 85);

    blatt->SetEtikettenTyp(etRechteck1);
    blatt->Etikett1()->SetHoehe(410);
    Oeffnen(blatt.get(), true);
    Eingeben(dlg.FIRandLinks1, "5");
    dlg.BtnAutoGroesse->click();
    // The left margin counts on both sides: (210 - 2 × 5) / 2 = 100. The height does the same with
    // the top margin of 5 over seven rows, (297 - 10) / 7 = 41; the tolerance allows for rounding
    // to tenths.
    EXPECT_DOUBLE_EQ(dlg.FIBreite1->Value(), 100);
    EXPECT_NEAR(dlg.FIHoehe1->Value(), (297 - 10) / 7.0, 0.05);
}

} // namespace
