/*
 * Drives TVarZaehler on its own, outside the variable list, and compares its stored value and
 * displayed text after each step. A table advances counters by hand through the number systems, a
 * second test steps one label by label through print runs, and a third looks at free-format text
 * and edit masks. The counters are local objects, so no count passes from one test to the next.
 */
#include "VariablesTestSupport.h"

#include "variables/VarZaehler.h"

using VarZaehlerTest = VariablesTest;

TEST_F(VarZaehlerTest, AdvancesInEveryNumberSystem)
{
    struct Case {
        const char* Name;
        TZaehlerBasis Basis;
        const char* Format;
        const char* Value;
        const char* Max;
        int32_t Step;
        bool NoZeros, Blanks;
        TZaehlerReset Reset;
        const char* Start;
        const char* Next;
        const char* Display;
    };
    // Letters count in base 26 with A as zero, so AZ is 25 and one step gives 26, which is BA.
    // Alphanumeric digits run from 0 to 9, then A to Z: 0ZZ is 1295 and 100 is 1296. Past the
    // maximum, zrUeberlauf goes on at the minimum 0001 and zrUeberlaufStart at the start value
    // 0500.
    const Case cases[] = {
        {"decimal", zbDezimal, "0000", "0099", "9999", 1, false, false, zrDruckbeginn, "0001", "0100", "0100"},
        {"no zeros", zbDezimal, "0000", "0099", "9999", 1, true, false, zrDruckbeginn, "0001", "0100", "100"},
        {"blanks", zbDezimal, "0000", "0099", "9999", 1, true, true, zrDruckbeginn, "0001", "0100", " 100"},
        {"step 10", zbDezimal, "0000", "0095", "9999", 10, false, false, zrDruckbeginn, "0001", "0105", "0105"},
        {"hex", zbHexadezimal, "0000", "00AF", "FFFF", 1, false, false, zrDruckbeginn, "0000", "00B0", "00B0"},
        {"letters", zbGrossbuchstaben, "00", "AZ", "ZZ", 1, false, false, zrDruckbeginn, "AA", "BA", "BA"},
        {"letters overflow", zbGrossbuchstaben, "00", "ZZ", "ZZ", 1, false, false, zrDruckbeginn, "AA", "AA", "AA"},
        {"alnum", zbAlphaNumGross, "000", "0ZZ", "ZZZ", 1, false, false, zrDruckbeginn, "000", "100", "100"},
        {"wrap to min", zbDezimal, "0000", "9999", "9999", 1, false, false, zrUeberlauf, "0500", "0001", "0001"},
        {"wrap to start", zbDezimal, "0000", "9999", "9999", 1, false, false, zrUeberlaufStart, "0500", "0500", "0500"},
        {"free", zbFreiesFormat, "B-00", "A99", "Z99", 1, false, false, zrDruckbeginn, "A00", "B00", "B-00"},
        {"down", zbDezimal, "0000", "0100", "9999", -1, false, false, zrDruckbeginn, "0001", "0099", "0099"},
    };
    for (const auto& c : cases) {
        TVarZaehler z("z");
        z.SetBasis(c.Basis);
        z.SetFormat(c.Format);
        z.SetZuruecksetzen(c.Reset);
        z.SetMinWert(c.Basis == zbGrossbuchstaben ? "AA" : c.Basis == zbFreiesFormat ? "A-00" : "0001");
        z.SetMaxWert(c.Basis == zbFreiesFormat ? "Z-99" : c.Max);
        z.SetStartWert(c.Basis == zbFreiesFormat ? "A-00" : c.Start);
        z.SetAktWert(c.Value);
        z.SetSchrittweite(c.Step);
        z.SetKeineNullen(c.NoZeros);
        z.SetFuelleBlanks(c.Blanks);
        z.Advance();
        EXPECT_EQ(z.AktWert(), QString(c.Next)) << c.Name;
        EXPECT_EQ(z.AsText(-1), QString(c.Display)) << c.Name;
    }
}

TEST_F(VarZaehlerTest, PrintRunsRestartOrContinue)
{
    TVarZaehler z("z");
    EXPECT_EQ(z.AsText(-1), "0001");
    z.Druckbeginn();
    z.NaechstesEtikett();
    EXPECT_EQ(z.AsText(-1), "0002");
    for (int i = 0; i < 15; ++i)
        z.NaechstesEtikett();
    EXPECT_EQ(z.AsText(-1), "0017");
    z.Druckbeginn();
    EXPECT_EQ(z.AsText(-1), "0001");

    z.SetZuruecksetzen(zrUeberlauf);
    z.SetIntervall(3);
    z.Druckbeginn(); // continues after the last printed value
    EXPECT_EQ(z.AsText(-1), "0002");
    // The 0002 shown now already counts as the first label of an interval of three, so two more
    // labels show it, three show 0003 and the sixth begins 0004.
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
        z.NaechstesEtikett();
        seen << z.AsText(-1);
    }
    EXPECT_EQ(seen, QStringList({"0002", "0002", "0003", "0003", "0003", "0004"}));
}

TEST_F(VarZaehlerTest, FreeFormatShowsFixedCharactersAndMasks)
{
    TVarZaehler z("z");
    z.SetBasis(zbFreiesFormat);
    z.SetFormat("AB-000");
    // The hyphen is a fixed character of the format: it is left out of the stored value 7Q123 and
    // put back for display.
    z.SetStartWert("7Q-123");
    EXPECT_EQ(z.AktWert(), "7Q123");
    z.UpdateAktText();
    EXPECT_EQ(z.AsText(-1), "7Q-123");
    EXPECT_FALSE(z.IstNum());
    EXPECT_EQ(z.EditMask(), "AB\\-000");
    z.SetBasis(zbHexadezimal);
    z.SetAnzahlStellen(3);
    EXPECT_EQ(z.EditMask(), "XXX");
}
