/*
 * Drives TTGALayout together with label sheets, the shared printer and the global counter values.
 * The fixture sets up the label module and the service tables before each test and clears them
 * afterwards, because they are shared state outside the layout. Tests typically hand a sheet to
 * the layout, let SetEtikett or UpdateDruckEtiketten derive pages or counts from it, and then
 * check the result. The record and thumbnail tests go through in-memory streams and check where
 * reading stops as well as what was read.
 */
#include <gtest/gtest.h>

#include "document/layout/TGA_LayoutBlatt.h"

#include "../../common/StreamBytes.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"
#include "variables/AutoText.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QTemporaryDir>

namespace {

// The module gets the same temporary directory for its four paths. Dir is a member, so it still
// exists while TearDown closes the module and is removed afterwards.
class ProgramLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        SharedPrinter()->SetScaling(cscMM10);
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
    }
    void TearDown() override
    {
        DoneEtikettenModul();
        // Assigning empty values drops the registered functions, so a later test cannot reach
        // services left over from this one.
        LayoutDienste = {};
        SeitenHilfen = {};
    }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ProgramLayout, CountsTheLabelsOfStraightStaggeredAndTwoKindSheets)
{
    TTGALayout layout;
    // With the last-row rule off, no label is dropped because of the printer's margin, and the
    // counts depend on the sheet alone.
    layout.SetLetzteReihe(false);
    TEtikettenBlatt blatt;
    layout.SetEtikettenBlatt(&blatt);
    struct TCase {
        const char* Name;
        TEtikettenTyp Typ;
        int Spalten, Reihen;
        int Expected;
    };
    // With 4 columns of 3 rows, the staggered columns 2 and 4 hold one label fewer: 3 + 2 + 3 + 2
    // = 10. Rectangles ignore the same settings and give 4 * 3 = 12.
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
        // The sheet was changed directly, without going through the layout, so the count is
        // derived again before it is read.
        layout.UpdateDruckEtiketten();
        EXPECT_EQ(layout.DruckEtiketten(), c.Expected) << c.Name;
    }
    // 14 labels of kind 1: 14 without kind 2, the smaller count with 7 of kind 2.
    TEtikettenBlatt zwei;
    layout.SetEtikettenBlatt(&zwei);
    layout.UpdateDruckEtiketten();
    EXPECT_EQ(layout.DruckEtiketten(), 14);
    zwei.SetEtikettenTyp(etRechteck2);
    // Kind 2 starts with 2 columns of 7 rows like kind 1; cutting it to one column leaves 7, and
    // the smaller kind decides.
    zwei.Etikett2()->SetSpalten(1);
    layout.UpdateDruckEtiketten();
    EXPECT_EQ(layout.DruckEtiketten(), 7);
}

TEST_F(ProgramLayout, LastRowRuleAgainstThePrintersBottomStrip)
{
    TTGALayout layout;
    TPrinter* printer = SharedPrinter();
    // The lowest printable position on the sheet; the rectangles below are placed relative to it.
    const float unten = float(printer->SheetHeight() - printer->LogOffsetBottom());
    struct TCase {
        float Unprintable; // share of a label of height 100 below the printable area
        bool Printed;
    };
    for (const TCase c : {TCase{0, true}, TCase{10, true}, TCase{15, false}, TCase{30, false}}) {
        // The lower edge ends up at unten + Unprintable, and since the label is 100 high that
        // number is also a percentage. Losing 10 is accepted and losing 15 is not, so the limit
        // lies between them.
        const TGPRectF rect{100, unten - 100 + c.Unprintable, 500, 100};
        EXPECT_EQ(layout.CheckLastRow(rect), c.Printed) << c.Unprintable;
    }
    layout.SetLetzteReihe(false);
    // This label starts where the printable area ends, so none of it could be printed; with the
    // rule off it still passes.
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
    // SetEtikett follows the change of sheet; after it the number of label pages has to match the
    // kinds on the sheet.
    layout.SetEtikett(true);
    ASSERT_EQ(layout.AnzahlEtiketten(), 2);
    EXPECT_EQ(layout.LayoutEtikett1()->Name(), "Etikett 1");
    EXPECT_EQ(layout.GetBereichAlt(2), layout.LayoutEtikett2());
    layout.GetPreviewTabs(tabs);
    EXPECT_EQ(tabs.Names, (QStringList{"Etikett 1", "Etikett 2", "Komplettes Blatt"}));
    // The tab for the whole sheet has no region behind it, so code that walks Objects must expect
    // a null entry.
    EXPECT_EQ(tabs.Objects.back(), nullptr);

    TEtikettenBlatt eins;
    // Going back to a one-kind sheet has to remove the second page. Both ways of asking for it
    // then give null instead of a stale region, and the remaining label changes its name.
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
    // The sheet is turned when exactly one of landscape and Kippen is set. For A4 a turned sheet
    // prints in landscape; on continuous paper the orientation is the other way round.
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

TEST_F(ProgramLayout, RecordReadsBackAndWritesTheSameBytes)
{
    TEtikettenBlatt zwei;
    zwei.SetEtikettenTyp(etRechteck2);
    // An unusual width keeps this sheet from matching one that the pool already holds.
    zwei.Etikett1()->SetBreite(777);
    QByteArray bytes;
    {
        TTGALayout layout;
        layout.SetEtikettenBlatt(&zwei);
        layout.SetBlattKippen(true);
        layout.SetEtikett(true);
        // The second label exists only because SetEtikett has run with a two-kind sheet; setting
        // its margin earlier would have no page to act on.
        layout.LayoutEtikett2()->SetRandLinks(55);
        layout.SetUnbedruckbar(22.5f);
        // The counter values use different indices, so a value stored under the wrong counter
        // would be noticed.
        layout.SetEndWert(2, 99);
        layout.SetAktStand(3, -4);
        layout.SetWertSpeichern(1, false);
        layout.SetAnzKopien(3);
        layout.SetDruDatQuelle(ddqOffset);
        layout.SetDruDatOffsetM(-2);
        layout.SetDruckArt(daSeriendruck);
        layout.SetDrucker(QStringLiteral("PDF-Datei"));
        layout.SetDruLinienFarbe(0xFF112233);
        bytes = WrittenBytes([&](TWriter* w) { layout._Write(w); });
    }
    TTGALayout gelesen;
    TBytesReader r(bytes);
    ASSERT_TRUE(gelesen._Read(r.get()));
    EXPECT_EQ(r.Stream.Position(), bytes.size());
    // The sheet is a new object with equal content. FindBlatt searches by content too, which is
    // why passing zwei finds the sheet that was read.
    ASSERT_NE(gelesen.EtikettenBlatt(), &zwei);
    EXPECT_TRUE(gelesen.EtikettenBlatt()->SindGleich(&zwei));
    EXPECT_EQ(EtikettenPool()->FindBlatt(&zwei), gelesen.EtikettenBlatt()) << "joins the pool as a user sheet";
    ASSERT_EQ(gelesen.AnzahlEtiketten(), 2);
    EXPECT_EQ(gelesen.LayoutEtikett2()->RandLinks(), 55);
    EXPECT_TRUE(gelesen.BlattKippen());
    EXPECT_EQ(gelesen.Unbedruckbar(), 22.5f);
    EXPECT_EQ(gelesen.EndWert(2), 99);
    EXPECT_EQ(gelesen.AktStand(3), -4);
    EXPECT_FALSE(gelesen.WertSpeichern(1));
    EXPECT_EQ(gelesen.AnzKopien(), 3);
    EXPECT_EQ(gelesen.DruDatOffsetM(), -2);
    EXPECT_EQ(gelesen.DruckArt(), daSeriendruck);
    EXPECT_EQ(gelesen.Drucker(), "PDF-Datei");
    EXPECT_EQ(gelesen.DruLinienFarbe(), 0xFF112233u);
    // Writing again also covers values without a check of their own, such as DruDatQuelle.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    // A record cut anywhere is refused, never read past its end.
    for (qsizetype n : {qsizetype(0), bytes.size() / 3, bytes.size() - 1}) {
        TTGALayout kaputt;
        TBytesReader k(bytes.left(n));
        // Damage is reported by returning false, not by an exception, even for an empty record. A
        // new layout is used per cut, so no half-read state carries over.
        EXPECT_FALSE(kaputt._Read(k.get())) << n;
    }
}

TEST_F(ProgramLayout, CountersRestartPastTheirEndAndStepsComeBack)
{
    TTGALayout layout;
    // The start value is 7 for the four counters, so 7 as the expected value means a restart.
    struct TCase {
        int32_t Akt, Ende, Schritt, Erwartet;
    };
    const TCase cases[] = {
        {12, 10, 1, 7},       // past the end upwards: restarts at the start
        {12, INT_MAX, 1, 12}, // no end: nothing corrected
        {3, 5, -1, 7},        // below the end downwards
        {12, 10, 0, 12},      // a still counter keeps its value
    };
    for (int i = 0; i < 4; ++i) {
        layout.SetStartWert(i, 7);
        layout.SetAktStand(i, cases[i].Akt);
        layout.SetEndWert(i, cases[i].Ende);
        layout.SetSchrittweite(i, cases[i].Schritt);
    }
    layout.SetWertSpeichern(2, false);
    // Passes the layout's counters to the global AutoText arrays and corrects them on the way: 12
    // with end 10 and step 1 becomes 7, and so does 3 with end 5 and step -1.
    layout.SetAktZaehler();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(AutoTextAktStand[i], cases[i].Erwartet) << i;
        EXPECT_EQ(AutoTextStartWert[i], 7);
        EXPECT_EQ(AutoTextEndWert[i], cases[i].Ende);
    }
    EXPECT_FALSE(AutoTextWertSpeichern[2]);
    // Now the other direction: UpdateAktDelta takes the steps from the global array into the
    // layout. Index 2 was not touched there and keeps its -1.
    AutoTextSchrittweite[1] = 5;
    layout.UpdateAktDelta();
    EXPECT_EQ(layout.Schrittweite(1), 5);
    EXPECT_EQ(layout.Schrittweite(2), -1);
}

TEST_F(ProgramLayout, GuideLinesFollowTheLabelSize)
{
    TTGALayout layout;
    TEtikettenBlatt blatt;
    blatt.Etikett1()->SetBreite(600);
    blatt.Etikett1()->SetHoehe(300);
    layout.SetEtikettenBlatt(&blatt);
    // Sheet and turn are both set before SetEtikett, so the page and its guide lines are derived
    // from the final size.
    layout.SetBlattKippen(true);
    layout.SetEtikett(false);
    auto* seite = dynamic_cast<TLayoutSeite*>(layout.Etikett1());
    ASSERT_NE(seite, nullptr);
    const TGPRectF& rect = static_cast<TFuehrungslinien*>(seite->FLinien())->OutRect();
    EXPECT_EQ(rect.Width, 300) << "a turned sheet exchanges width and height";
    EXPECT_EQ(rect.Height, 600);
}

TEST_F(ProgramLayout, ThumbnailIsAPngOfHalfTheLabelSize)
{
    TTGALayout layout;
    TEtikettenBlatt blatt;
    // The odd width pins down how the half is handled: 300.5 has to come out as 300.
    blatt.Etikett1()->SetBreite(601);
    blatt.Etikett1()->SetHoehe(300);
    layout.SetEtikettenBlatt(&blatt);
    layout.SetEtikett(true);
    bool printing = false;
    const QByteArray bytes = WrittenBytes(
        [&](TWriter* w) { layout.WriteLayoutThumbnail(w, [&](TMyGraphics*) { printing = AnsichtFlags.Printing; }); });
    EXPECT_TRUE(printing);
    EXPECT_FALSE(AnsichtFlags.Printing);
    ASSERT_GT(bytes.size(), 14);
    // The vaBinary tag sits in byte 1 and the PNG data begins at byte 6, so the picture can be
    // decoded straight from there.
    EXPECT_EQ(bytes.mid(1, 1), QByteArray(1, char(vaBinary)));
    const QImage bild = QImage::fromData(bytes.mid(6), "PNG");
    EXPECT_EQ(bild.size(), QSize(300, 150)) << "rounded half of 601 by 300";
    EXPECT_EQ(bild.pixel(10, 10), 0xFFFFFFFFu);

    // A known integer follows the thumbnail. Skipping one byte too many or too few would make
    // ReadInteger miss the 42.
    TBytesReader r(bytes + WrittenBytes([](TWriter* w) { w->WriteInteger(42); }));
    TTGALayout::SkipLayoutThumbnail(r.get());
    EXPECT_EQ(r->ReadInteger(), 42);
}
