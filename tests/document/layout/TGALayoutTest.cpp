#include <gtest/gtest.h>

#include "document/layout/TGA_LayoutBlatt.h"

#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"

#include <QTemporaryDir>

namespace {

class ProgramLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        SharedPrinter()->SetScaling(cscMM10);
    }
    void TearDown() override { DoneEtikettenModul(); }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ProgramLayout, CountsTheLabelsOfStraightStaggeredAndTwoKindSheets)
{
    TTGALayout layout;
    layout.SetLetzteReihe(false);
    TEtikettenBlatt blatt;
    layout.SetEtikettenBlatt(&blatt);
    struct TCase {
        const char* Name;
        TEtikettenTyp Typ;
        int Spalten, Reihen;
        int Expected;
    };
    const TCase cases[] = {
        {"circles, columns staggered, one fewer", etKreis, 4, 3, 10},
        {"rectangles with a stagger set count as a grid", etRechteck1, 4, 3, 12},
    };
    for (const TCase& c : cases) {
        blatt.SetEtikettenTyp(c.Typ);
        blatt.Etikett1()->SetSpalten(c.Spalten);
        blatt.Etikett1()->SetReihen(c.Reihen);
        blatt.Etikett1()->SetVersatz(etvSpalte);
        blatt.Etikett1()->SetVersWeniger(true);
        layout.UpdateDruckEtiketten();
        EXPECT_EQ(layout.DruckEtiketten(), c.Expected) << c.Name;
    }
    // 14 labels of kind 1: 14 without kind 2, the smaller count with 7 of kind 2.
    TEtikettenBlatt zwei;
    layout.SetEtikettenBlatt(&zwei);
    layout.UpdateDruckEtiketten();
    EXPECT_EQ(layout.DruckEtiketten(), 14);
    zwei.SetEtikettenTyp(etRechteck2);
    zwei.Etikett2()->SetSpalten(1);
    layout.UpdateDruckEtiketten();
    EXPECT_EQ(layout.DruckEtiketten(), 7);
}

TEST_F(ProgramLayout, LastRowRuleAgainstThePrintersBottomStrip)
{
    TTGALayout layout;
    TPrinter* printer = SharedPrinter();
    const float unten = float(printer->SheetHeight() - printer->LogOffsetBottom());
    struct TCase {
        float Unprintable; // share of a label of height 100 below the printable area
        bool Printed;
    };
    for (const TCase c : {TCase{0, true}, TCase{10, true}, TCase{15, false}, TCase{30, false}}) {
        const TGPRectF rect{100, unten - 100 + c.Unprintable, 500, 100};
        EXPECT_EQ(layout.CheckLastRow(rect), c.Printed) << c.Unprintable;
    }
    layout.SetLetzteReihe(false);
    EXPECT_TRUE(layout.CheckLastRow(TGPRectF{100, unten, 500, 100}));
}

TEST_F(ProgramLayout, PagesFollowTheSheetAndItsOrientation)
{
    TTGALayout layout;
    EXPECT_TRUE(layout.IsDefault());
    EXPECT_EQ(layout.Drucker(), SharedPrinter()->PrinterName());
    TBereichListe tabs;
    layout.GetPreviewTabs(tabs);
    EXPECT_TRUE(tabs.Names.isEmpty()) << "none for the default layout";

    TEtikettenBlatt zwei;
    zwei.SetEtikettenTyp(etRechteck2);
    zwei.Etikett2()->SetBreite(700);
    layout.SetEtikettenBlatt(&zwei);
    layout.SetEtikett(true);
    ASSERT_EQ(layout.AnzahlEtiketten(), 2);
    EXPECT_EQ(layout.LayoutEtikett1()->Name(), "Etikett 1");
    EXPECT_EQ(layout.GetBereichAlt(2), layout.LayoutEtikett2());
    layout.GetPreviewTabs(tabs);
    EXPECT_EQ(tabs.Names, (QStringList{"Etikett 1", "Etikett 2", "Komplettes Blatt"}));
    EXPECT_EQ(tabs.Objects.back(), nullptr);

    TEtikettenBlatt eins;
    layout.SetEtikettenBlatt(&eins);
    layout.SetEtikett(false);
    EXPECT_EQ(layout.AnzahlEtiketten(), 1);
    EXPECT_EQ(layout.LayoutEtikett2(), nullptr);
    EXPECT_EQ(layout.GetBereichAlt(2), nullptr);
    EXPECT_EQ(layout.LayoutEtikett1()->Name(), "Einzelnes Etikett");

    struct TCase {
        int8_t Format;
        TBlattAusr Ausr;
        bool Kippen;
        bool Drehen;
        int Orientation;
    };
    const TCase cases[] = {
        {bfDIN_A4, ba_Hoch, false, false, poPortrait}, {bfDIN_A4, ba_Hoch, true, true, poLandscape},
        {bfDIN_A4, ba_Quer, false, true, poLandscape}, {bfDIN_A4, ba_Quer, true, false, poPortrait},
        {bfEndlos, ba_Quer, false, true, poPortrait},  {bfEndlos, ba_Quer, true, false, poLandscape},
    };
    for (const TCase& c : cases) {
        eins.SetBlattFormat(c.Format);
        eins.SetAusrichtung(c.Ausr);
        layout.SetBlattKippen(c.Kippen);
        EXPECT_EQ(layout.BlattDrehen(), c.Drehen) << int(c.Format) << int(c.Ausr) << c.Kippen;
        EXPECT_EQ(layout.GetOrientation(), c.Orientation) << int(c.Format) << int(c.Ausr) << c.Kippen;
    }
}
