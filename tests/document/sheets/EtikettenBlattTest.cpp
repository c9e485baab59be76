/*
 * Checks the label sheet without painting: its stored record, comparison, texts, label positions,
 * bleed rectangles and the regions of its two label kinds. Record and ReadRecord move a sheet to
 * and from bytes; the format expected by the reader is chosen through the global BlattVersion,
 * which has to be back at AktBlattVersion after a read. CdBlatt supplies a sheet with unusual
 * values for the tests of records and texts. Lengths are tenths of a millimetre, so a default
 * label of 1050 by 410 appears in texts as 105,0 × 41,0 mm.
 */
#include <gtest/gtest.h>

#include "document/sheets/EtikettenBlatt.h"

#include "document/sheets/ValueBytes.h"
#include "platform/rtl/Lists.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace {

// Two sheets with equal results here agree in every stored value, including those that
// CompareBlatt ignores for their type.
QByteArray Record(const TEtikettenBlatt& Blatt)
{
    return Written([&](TWriter& w) { Blatt._Write(&w); });
}

// Reads a record as the given version. When _Read throws, the last line is not reached, so a
// caller that expects an error has to reset BlattVersion itself.
void ReadRecord(TEtikettenBlatt& Blatt, const QByteArray& Bytes, int32_t Version)
{
    BlattVersion = Version;
    TBytesStream bs(Bytes);
    TReader r(&bs, 1024);
    Blatt._Read(&r);
    BlattVersion = AktBlattVersion;
}

// A CD sheet with staggered columns and every value away from its default.
std::unique_ptr<TEtikettenBlatt> CdBlatt()
{
    auto b = std::make_unique<TEtikettenBlatt>();
    b->SetBlattFormat(bfFrei);
    b->SetBlattBreite(2200);
    b->SetBlattHoehe(3100);
    b->SetAusrichtung(ba_Quer);
    b->SetEtikettenTyp(etCD);
    TEtikettenInfo* e = b->Etikett1();
    e->SetBreite(1170);
    e->SetHoehe(1170);
    // Fractions of a half and a quarter are exact in a float, so the values can be compared
    // without tolerance after reading.
    e->SetRandLinks(465.5f);
    e->SetRandOben(215);
    e->SetSpalten(3);
    e->SetReihen(2);
    e->SetHorzAbst(12.25f);
    e->SetVertAbst(200);
    e->SetGedreht(true);
    e->SetInnenKreis(175);
    e->SetGriffLoch(123);
    e->SetVersatz(etvSpalte);
    e->SetVersRandL(1100);
    e->SetVersRandO(800);
    // The default is true, so false shows that this value is stored too.
    e->SetVersWeniger(false);
    return b;
}

} // namespace

TEST(EtikettenBlatt, RecordRoundTripsByteExactAndFollowsTheType)
{
    const auto cd = CdBlatt();
    const QByteArray bytes = Record(*cd);
    TEtikettenBlatt back;
    ReadRecord(back, bytes, 4);
    // The byte comparison is stricter than CompareBlatt, which does not look at a CD's grip hole.
    EXPECT_EQ(Record(back), bytes);
    EXPECT_EQ(CompareBlatt(&back, cd.get()), 0);
    EXPECT_FLOAT_EQ(back.Etikett1()->RandLinks(), 465.5f);
    EXPECT_EQ(back.Etikett1()->Versatz(), etvSpalte);

    // A two-kind record creates kind 2 in a sheet without one; a one-kind record removes it.
    TEtikettenBlatt zwei;
    zwei.SetEtikettenTyp(etAbgerundet2);
    zwei.Etikett2()->SetBreite(333);
    const QByteArray zweiBytes = Record(zwei);
    TEtikettenBlatt into;
    // Makes sure that kind 2 is created by the read and was not there before.
    ASSERT_EQ(into.Etikett2(), nullptr);
    ReadRecord(into, zweiBytes, 4);
    ASSERT_NE(into.Etikett2(), nullptr);
    EXPECT_FLOAT_EQ(into.Etikett2()->Breite(), 333);
    EXPECT_EQ(Record(into), zweiBytes);
    // The same sheet is reused on purpose: reading has to remove the kind 2 left by the previous
    // record.
    ReadRecord(into, bytes, 4);
    EXPECT_EQ(into.Etikett2(), nullptr);
    // The continuous format is stored sign-extended.
    TEtikettenBlatt endlos;
    endlos.SetBlattFormat(bfEndlos);
    // The byte 02 marks a one-byte integer and ff is -1 in eight bits. Widening the value without
    // its sign would give 255 and a different record.
    EXPECT_EQ(Record(endlos).left(2), QByteArray::fromHex("02ff"));
}

TEST(EtikettenBlatt, OlderRecordsHoldIntegersAndFewerValues)
{
    // Version 1: four leading values to skip, integer lengths, the record ends after Gedreht.
    const QByteArray v1 = Written([](TWriter& w) {
        w.WriteInteger(7);
        w.WriteInteger(8);
        w.WriteString("alt");
        w.WriteString("");
        // Format, height, width, orientation and type, in that order: 297 is checked as the
        // height, and type 4 is the circle.
        for (int v : {1, 297, 210, 0, 4})
            w.WriteInteger(v);
        // Height and width come first, then the top and the left margin. The sixth value, 25, is
        // the horizontal gap.
        for (int v : {380, 635, 151, 72, 3, 25, 7, 0})
            w.WriteInteger(v);
        w.WriteBoolean(true);
    });
    TEtikettenBlatt b;
    ReadRecord(b, v1, 1);
    EXPECT_EQ(b.EtikettenTyp(), etKreis);
    EXPECT_EQ(b.BlattHoehe(), 297);
    EXPECT_FLOAT_EQ(b.Etikett1()->Hoehe(), 380);
    EXPECT_FLOAT_EQ(b.Etikett1()->Breite(), 635);
    EXPECT_FLOAT_EQ(b.Etikett1()->RandOben(), 151);
    EXPECT_FLOAT_EQ(b.Etikett1()->RandLinks(), 72);
    EXPECT_FLOAT_EQ(b.Etikett1()->HorzAbst(), 25);
    EXPECT_TRUE(b.Etikett1()->Gedreht());
    // Values that version 1 does not hold must be left alone by the reader: here fewer labels in
    // staggered lines, inner circle 410 and grip hole 600.
    EXPECT_TRUE(b.Etikett1()->VersWeniger()) << "not in the record: the default stays";
    EXPECT_FLOAT_EQ(b.Etikett1()->InnenKreis(), 410);
    EXPECT_FLOAT_EQ(b.Etikett1()->GriffLoch(), 600);

    // Version 3: no leading values, integers for the CD and staggering values too.
    const QByteArray v3 = Written([](TWriter& w) {
        for (int v : {2, 2100, 1480, 1, 6})
            w.WriteInteger(v);
        for (int v : {1170, 1170, 100, 150, 1, 0, 1, 0})
            w.WriteInteger(v);
        w.WriteBoolean(false);
        // This tail is new against version 1: 170 is the CD's hole, 2 means staggered rows, and 20
        // is the top offset of the staggered grid. The Boolean after it is VersWeniger.
        for (int v : {170, 500, 2, 10, 20})
            w.WriteInteger(v);
        w.WriteBoolean(false);
    });
    TEtikettenBlatt c;
    ReadRecord(c, v3, 3);
    EXPECT_EQ(c.EtikettenTyp(), etCD);
    EXPECT_FLOAT_EQ(c.Etikett1()->InnenKreis(), 170);
    EXPECT_EQ(c.Etikett1()->Versatz(), etvReihen);
    EXPECT_FLOAT_EQ(c.Etikett1()->VersRandO(), 20);
    EXPECT_FALSE(c.Etikett1()->VersWeniger());
}

TEST(EtikettenBlatt, DamagedRecordsRaiseTheReadError)
{
    const QByteArray good = Record(*CdBlatt());
    // The records are read as version 4, so the handwritten ones begin directly with the sheet's
    // format.
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    // The column count has to be limited while reading, since ForEachEtikett makes one call per
    // label and a billion of them would practically never end. A length stored as text is refused
    // even if the text is a number.
    const TCase cases[] = {
        {"truncated", good.left(good.size() - 3)},
        {"empty", QByteArray()},
        {"type 8", Written([](TWriter& w) {
             for (int v : {1, 2970, 2100, 0, 8})
                 w.WriteInteger(v);
         })},
        {"format 3", Written([](TWriter& w) { w.WriteInteger(3); })},
        {"a billion columns", Written([](TWriter& w) {
             for (int v : {1, 2970, 2100, 0, 0})
                 w.WriteInteger(v);
             for (int i = 0; i < 4; ++i)
                 w.WriteFloat(100);
             w.WriteInteger(1000000000);
         })},
        {"a string for a length", Written([](TWriter& w) {
             for (int v : {1, 2970, 2100, 0, 0})
                 w.WriteInteger(v);
             w.WriteString("1050");
         })},
    };
    for (const TCase& c : cases) {
        // A failed read may already have set some values, so each case starts with a new sheet.
        TEtikettenBlatt b;
        EXPECT_THROW(ReadRecord(b, c.Bytes, 4), EReadError) << c.Name;
        // The exception left ReadRecord before it could restore the version; without this line the
        // following tests would depend on its last value.
        BlattVersion = AktBlattVersion;
    }
}

TEST(EtikettenBlatt, ComparisonDecidesByTheCriteriaOfTheType)
{
    struct TCase {
        const char* Name;
        // Applied to one of two default sheets, so the sheets differ in this change only.
        std::function<void(TEtikettenBlatt&)> Change;
        bool Equal;
    };
    // The stored size does not count for A4, whose size follows from the format. In the last row,
    // neighbouring floats near 1050 are about 0.00012 apart, so adding 0.00001 is rounded away and
    // the width is exactly 1050 again.
    const TCase cases[] = {
        {"A4 with another stored size", [](TEtikettenBlatt& b) { b.SetBlattBreite(1000); }, true},
        {"only kind 2", [](TEtikettenBlatt& b) { b.SetEtikettenTyp(etRechteck2); }, false},
        {"only StdEtikett", [](TEtikettenBlatt& b) { b.SetStdEtikett(true); }, true},
        {"rectangles differing in staggering", [](TEtikettenBlatt& b) { b.Etikett1()->SetVersatz(etvReihen); }, true},
        {"rectangles differing in the grip hole", [](TEtikettenBlatt& b) { b.Etikett1()->SetGriffLoch(1); }, true},
        {"Gedreht", [](TEtikettenBlatt& b) { b.Etikett1()->SetGedreht(true); }, false},
        {"top margin", [](TEtikettenBlatt& b) { b.Etikett1()->SetRandOben(51); }, false},
        {"a float round trip", [](TEtikettenBlatt& b) { b.Etikett1()->SetBreite(float(double(1050) + 1e-5)); }, true},
    };
    for (const TCase& c : cases) {
        TEtikettenBlatt a;
        TEtikettenBlatt b;
        c.Change(b);
        EXPECT_EQ(CompareBlatt(&a, &b) == 0, c.Equal) << c.Name;
        EXPECT_EQ(a.SindGleich(&b), c.Equal) << c.Name;
        // Exchanging the arguments must flip the sign, which sorting relies on. As the test
        // compares the numbers themselves, the amount has to be the same in both directions.
        EXPECT_EQ(CompareBlatt(&a, &b), -CompareBlatt(&b, &a)) << c.Name;
    }

    // Per type: folder spines compare the grip hole, staggerable shapes the staggering, CDs the hole.
    const auto typed = [](TEtikettenTyp Typ, const std::function<void(TEtikettenInfo*)>& Change) {
        TEtikettenBlatt a, b;
        a.SetEtikettenTyp(Typ);
        b.SetEtikettenTyp(Typ);
        Change(b.Etikett1());
        return CompareBlatt(&a, &b) == 0;
    };
    EXPECT_TRUE(typed(etOrdner, [](TEtikettenInfo* e) { e->SetVersatz(etvSpalte); }));
    EXPECT_FALSE(typed(etOrdner, [](TEtikettenInfo* e) { e->SetGriffLoch(500); }));
    EXPECT_TRUE(typed(etKreis, [](TEtikettenInfo* e) { e->SetGriffLoch(500); }));
    EXPECT_TRUE(typed(etKreis, [](TEtikettenInfo* e) { e->SetInnenKreis(100); }));
    EXPECT_FALSE(typed(etCD, [](TEtikettenInfo* e) { e->SetInnenKreis(100); }));
    EXPECT_FALSE(typed(etOval, [](TEtikettenInfo* e) { e->SetVersWeniger(false); }));

    // Free formats compare their stored sizes.
    TEtikettenBlatt hoch, quer;
    // With a free format nothing but the stored numbers describes the paper, so 1000 by 1500 and
    // 1500 by 1000 are different sheets.
    for (TEtikettenBlatt* b : {&hoch, &quer})
        b->SetBlattFormat(bfFrei);
    hoch.SetBlattBreite(1000);
    hoch.SetBlattHoehe(1500);
    quer.SetBlattBreite(1500);
    quer.SetBlattHoehe(1000);
    EXPECT_NE(CompareBlatt(&hoch, &quer), 0);
    // Two missing sheets count as equal, so the comparison must not dereference its arguments
    // unchecked.
    EXPECT_EQ(CompareBlatt(nullptr, nullptr), 0);
}

TEST(EtikettenBlatt, SheetsCloseInSizeCompareTransitively)
{
    // With a tolerance of a ten-thousandth, 1000 ~ 1000.09 and 1000.09 ~ 1000.18 but 1000 < 1000.18:
    // a sorted pool of the three could not find them again. The comparison must be an ordering.
    std::vector<std::unique_ptr<TEtikettenBlatt>> blaetter;
    // The steps of 0.04 and 0.05 are each below the tolerance of about 0.1 described above, while
    // the ends are 0.18 apart; this is where a plain tolerance breaks down.
    for (float breite : {1000.f, 1000.05f, 1000.09f, 1000.14f, 1000.18f}) {
        blaetter.push_back(std::make_unique<TEtikettenBlatt>());
        blaetter.back()->Etikett1()->SetBreite(breite);
    }
    // Runs through the 125 ordered triples, including those that name a sheet more than once.
    for (const auto& a : blaetter)
        for (const auto& b : blaetter)
            for (const auto& c : blaetter) {
                const int ab = CompareBlatt(a.get(), b.get());
                const int bc = CompareBlatt(b.get(), c.get());
                const int ac = CompareBlatt(a.get(), c.get());
                // Whether two neighbouring widths count as equal is left open. If they do, the
                // equality has to carry over to the third sheet.
                if (ab == 0 && bc == 0) {
                    EXPECT_EQ(ac, 0);
                }
                // A smaller sheet stays smaller when the middle one is replaced by an equal or
                // larger one; a binary search in a sorted list depends on this.
                if (ab < 0 && bc <= 0) {
                    EXPECT_LT(ac, 0);
                }
            }
}

TEST(EtikettenBlatt, ShownSizesAndTexts)
{
    struct TCase {
        int8_t Format;
        TBlattAusr Ausr;
        int32_t Breite, Hoehe;
    };
    // The stored size is 1000 by 1500 in every case. A4 and A5 ignore it, and a free format
    // exchanges it in landscape. Continuous paper keeps its width of 1000 in both orientations but
    // takes a height of 2970 in landscape.
    const TCase sizes[] = {
        {bfDIN_A4, ba_Hoch, 2100, 2970}, {bfDIN_A4, ba_Quer, 2970, 2100}, {bfDIN_A5, ba_Hoch, 1480, 2100},
        {bfDIN_A5, ba_Quer, 2100, 1480}, {bfEndlos, ba_Hoch, 1000, 1500}, {bfEndlos, ba_Quer, 1000, 2970},
        {bfFrei, ba_Hoch, 1000, 1500},   {bfFrei, ba_Quer, 1500, 1000},
    };
    for (const TCase& c : sizes) {
        TEtikettenBlatt b;
        b.SetBlattFormat(c.Format);
        b.SetAusrichtung(c.Ausr);
        b.SetBlattBreite(1000);
        b.SetBlattHoehe(1500);
        EXPECT_EQ(b.AktBlattBreite(), c.Breite) << int(c.Format) << int(c.Ausr);
        EXPECT_EQ(b.AktBlattHoehe(), c.Hoehe) << int(c.Format) << int(c.Ausr);
    }

    TEtikettenBlatt a4;
    EXPECT_EQ(a4.Bezeichnung(), "DIN A4: Rechteck: 105,0 × 41,0 mm");
    // A missing sheet gives a placeholder text instead of a failure.
    EXPECT_EQ(BlattText(nullptr), "???");
    EXPECT_EQ(a4.BlattBezeichnung(false), "DIN A4: (210 × 297)");
    EXPECT_EQ(a4.SeitenFormat(), "DIN-A4-Hochformat: ");
    EXPECT_EQ(a4.SeitenGroesse(), "210 mm × 297 mm");
    EXPECT_EQ(a4.Verteilung(true), "2 Spalten + 7 Reihen");
    EXPECT_EQ(a4.ArtName(), "rechteckige Form, alle gleich");
    TEtikettenBlatt a5;
    a5.SetBlattFormat(bfDIN_A5);
    EXPECT_EQ(a5.BlattBezeichnung(true), "DIN A5: (148 mm × 210 mm)");

    const auto cd = CdBlatt();
    // For a free format the texts give the stored 2200 by 3100 unturned, although this sheet is
    // landscape; A4 landscape further down is shown as 297 by 210.
    EXPECT_EQ(cd->Bezeichnung(), "220 × 310: CD/DVD: Ø 117,0 mm");
    EXPECT_EQ(cd->Etikett1()->Bezeichnung(etCD), "Ø 117,0 mm - Innen: Ø 17,5");
    // The note in brackets appears because the CD sheet has staggered columns.
    EXPECT_EQ(cd->Verteilung(true), "3 Spalten + 2 Reihen (Jede 2. Spalte versetzt)");
    EXPECT_EQ(cd->BlattBezeichnung(true), "220 mm × 310 mm: ");
    EXPECT_EQ(cd->SeitenFormat(), "Sonder-Querformat: ");
    EXPECT_EQ(cd->SeitenGroesse(), "220 mm × 310 mm");
    TEtikettenBlatt a4quer;
    a4quer.SetAusrichtung(ba_Quer);
    EXPECT_EQ(a4quer.SeitenFormat(), "DIN-A4-Querformat: ");
    EXPECT_EQ(a4quer.SeitenGroesse(), "297 mm × 210 mm");

    TEtikettenBlatt ordner;
    ordner.SetEtikettenTyp(etOrdner);
    ordner.SetBlattFormat(bfEndlos);
    // A count of one is written out as a word in the singular, so both counts are set to 1 to
    // reach those texts.
    ordner.Etikett1()->SetSpalten(1);
    ordner.Etikett1()->SetReihen(1);
    EXPECT_EQ(ordner.Bezeichnung(), "Endlos: Ordner: 105,0 × 41,0 mm");
    EXPECT_EQ(ordner.Etikett1()->Bezeichnung(etOrdner), "B: 105,0 mm × H: 41,0 mm - Grifflochhöhe: 60,0 mm");
    // Continuous paper shows its width only, in whole millimetres.
    EXPECT_EQ(ordner.BlattBezeichnung(true), "Endlos: (Breite:210 mm)");
    EXPECT_EQ(ordner.Verteilung(false), "Eine Spalte + eine Reihe");

    TEtikettenBlatt zwei;
    zwei.SetEtikettenTyp(etRechteck2);
    // Kind 2 has the default size as well, so the same measurements appear twice.
    EXPECT_EQ(zwei.Bezeichnung(), "DIN A4: Rechteck: 105,0 × 41,0 mm + 105,0 × 41,0 mm");

    TStringList typen;
    FillAlleTypen(&typen, false);
    // The short list leaves out two types, so a list index is not a type number. The type travels
    // in the object slot as a plain integer cast to a pointer, which must not be dereferenced.
    EXPECT_EQ(typen.Count(), 6);
    EXPECT_EQ(typen[0], "rechteckige Form, alle Etiketten gleich");
    EXPECT_EQ(typen.Objects(5), reinterpret_cast<TObject*>(intptr_t(etOrdner)));
    FillAlleTypen(&typen, true);
    // The count is 8 and not 14: filling the list replaces what was in it.
    EXPECT_EQ(typen.Count(), 8);
    EXPECT_EQ(typen[7], "Etiketten für Ordnerrücken");
}

TEST(EtikettenBlatt, LabelPositionsOfStraightAndStaggeredGrids)
{
    struct TCase {
        const char* Name;
        TEtikettenTyp Typ;
        TEtiVersatz Versatz;
        int Spalten, Reihen;
        bool Weniger;
        int Anzahl;
    };
    // With staggered columns the sum runs over columns, 4 + 3 + 4 for 3 columns of 4 rows; with
    // staggered rows it runs over rows, 4 + 3 + 4 for 3 rows of 4 columns. Without the reduction
    // the full 4 * 3 = 12 remain.
    const TCase cases[] = {
        {"circles, columns staggered", etKreis, etvSpalte, 3, 4, true, 4 + 3 + 4},
        {"circles, 4 x 3", etKreis, etvSpalte, 4, 3, true, 10},
        {"ovals, rows staggered", etOval, etvReihen, 4, 3, true, 4 + 3 + 4},
        {"CDs, staggered, none fewer", etCD, etvReihen, 4, 3, false, 12},
        {"rectangles ignore staggering", etRechteck1, etvSpalte, 3, 4, true, 12},
    };
    for (const TCase& c : cases) {
        TEtikettenInfo e;
        e.SetBreite(100);
        e.SetHoehe(80);
        e.SetHorzAbst(10);
        e.SetVertAbst(20);
        e.SetRandLinks(5);
        e.SetRandOben(7);
        e.SetSpalten(c.Spalten);
        e.SetReihen(c.Reihen);
        e.SetVersatz(c.Versatz);
        e.SetVersRandL(60);
        e.SetVersRandO(57);
        e.SetVersWeniger(c.Weniger);
        std::vector<std::pair<float, float>> punkte;
        e.ForEachEtikett(c.Typ, [&](int32_t, int32_t, float X, float Y) { punkte.emplace_back(X, Y); });
        EXPECT_EQ(int(punkte.size()), c.Anzahl) << c.Name;
        // The first call is expected to deliver the label at the margins, here 5 and 7.
        EXPECT_EQ(punkte.front(), std::make_pair(5.f, 7.f)) << c.Name;
        // The set drops equal positions, so a smaller size means that two labels were given the
        // same place.
        std::set<std::pair<float, float>> verschieden(punkte.begin(), punkte.end());
        EXPECT_EQ(verschieden.size(), punkte.size()) << c.Name << ": no two labels in one place";
    }

    // Columns staggered: column 2 is the first of the offset grid, column 3 the second of the first.
    TEtikettenInfo e;
    e.SetBreite(100);
    e.SetHoehe(80);
    e.SetHorzAbst(10);
    e.SetVertAbst(20);
    e.SetSpalten(3);
    e.SetReihen(2);
    e.SetVersatz(etvSpalte);
    e.SetVersRandL(60);
    e.SetVersRandO(57);
    std::vector<std::tuple<int, int, float, float>> labels;
    e.ForEachEtikett(etKreis, [&](int32_t C, int32_t R, float X, float Y) { labels.emplace_back(C, R, X, Y); });
    // Within the first grid a column step is 100 + 10 = 110 and a row step 80 + 20 = 100, starting
    // at the default margins 0 and 50. Column 2 starts at its own offset 60, 57 and has no second
    // label, because VersWeniger is true by default. Labels arrive row by row.
    const std::vector<std::tuple<int, int, float, float>> expected = {
        {1, 1, 0.f, 50.f}, {2, 1, 60.f, 57.f}, {3, 1, 110.f, 50.f}, {1, 2, 0.f, 150.f}, {3, 2, 110.f, 150.f}};
    EXPECT_EQ(labels, expected);
}

TEST(EtikettenBlatt, BleedRectangles)
{
    TEtikettenInfo e;
    e.SetSpalten(3);
    e.SetReihen(2);
    e.SetHorzAbst(20);
    e.SetVertAbst(0);
    const TGPRectF max{0, 0, 2100, 2970};
    const TGPRectF eti{100, 50, 300, 200};
    TGPRectF clip, fill;
    // Column 2, row 1 with no bleed: clip and fill both stay at the label's own rectangle.
    e.GetAllRects(2, 1, 0, false, max, eti, clip, fill);
    EXPECT_EQ(clip, eti);
    EXPECT_EQ(fill, eti);

    // Middle column of the top row: inner edges grow by half the gap (10), the top by the bleed, the
    // bottom (no gap) not at all.
    e.GetAllRects(2, 1, 30, false, max, eti, clip, fill);
    // The fill grows by the full bleed of 30 on all four sides, so 300 by 200 becomes 360 by 260.
    // Only the clip respects the neighbours: 100 - 10 = 90 on the left, 300 + 2 * 10 = 320 wide
    // and 200 + 30 = 230 high.
    EXPECT_EQ(fill, (TGPRectF{70, 20, 360, 260}));
    EXPECT_EQ(clip, (TGPRectF{90, 20, 320, 230}));

    // Outer edges stop at MaxRect.
    e.GetAllRects(1, 2, 30, false, TGPRectF{80, 0, 2000, 260}, eti, clip, fill);
    // The left edge would go to 70 but stops at 80, and the bottom would go to 280 but stops at
    // 260. The right edge still gets half the gap, 400 + 10 = 410, which makes the width 330.
    EXPECT_EQ(clip, (TGPRectF{80, 50, 330, 210}));

    // Turned: columns run downwards, rows from right to left.
    e.GetAllRects(1, 1, 30, true, max, eti, clip, fill);
    // The column gap of 20 now lies below the label and adds 10 there, giving 30 + 200 + 10 = 240
    // in height. The width grows by 30 on the right only, as the rows have no gap.
    EXPECT_EQ(clip, (TGPRectF{100, 20, 330, 240})) << "top outside (column 1), right outside (row 1), bottom gap 20";
}

TEST(EtikettenBlatt, KindRegionsAndTypeChanges)
{
    TEtikettenBlatt b;
    // With a single kind its region is the whole sheet; true asks for the turned sheet and
    // exchanges width and height. Kind 2 then gets an empty rectangle.
    EXPECT_EQ(b.Etikett1Bereich(false), (TGPRectF{0, 0, 2100, 2970}));
    EXPECT_EQ(b.Etikett1Bereich(true), (TGPRectF{0, 0, 2970, 2100}));
    EXPECT_EQ(b.Etikett2Bereich(false), TGPRectF{});

    b.SetEtikettenTyp(etRechteck2);
    ASSERT_TRUE(b.Etikett2());
    // Kind 1: one column at x 0..1000; kind 2: one column from x 1100.
    b.Etikett1()->SetSpalten(1);
    b.Etikett1()->SetBreite(1000);
    b.Etikett2()->SetSpalten(1);
    b.Etikett2()->SetRandLinks(1100);
    // The border runs through the middle of the free strip between the blocks, (1000 + 1100) / 2 =
    // 1050, and the regions together cover the sheet.
    EXPECT_EQ(b.Etikett1Bereich(false), (TGPRectF{0, 0, 1050, 2970}));
    EXPECT_EQ(b.Etikett2Bereich(false), (TGPRectF{1050, 0, 1050, 2970}));
    // Kind 2 below kind 1.
    b.Etikett2()->SetRandLinks(0);
    b.Etikett2()->SetRandOben(2000);
    b.Etikett1()->SetReihen(4); // 50 .. 1690
    // Kind 1 ends at 50 + 4 * 410 = 1690 and kind 2 starts at 2000, so the border is at 1845 and
    // 2970 - 1845 = 1125 remain below it.
    EXPECT_EQ(b.Etikett1Bereich(false), (TGPRectF{0, 0, 2100, 1845}));
    EXPECT_EQ(b.Etikett2Bereich(false), (TGPRectF{0, 1845, 2100, 1125}));
    // Overlapping blocks: kind 1 takes the sheet.
    b.Etikett2()->SetRandOben(100);
    EXPECT_EQ(b.Etikett2Bereich(false), TGPRectF{});

    // Switching between the two-kind types resets kind 2; a one-kind type has none.
    b.Etikett2()->SetBreite(77);
    b.SetEtikettenTyp(etAbgerundet2);
    EXPECT_FLOAT_EQ(b.Etikett2()->Breite(), 1050);
    b.SetEtikettenTyp(etKreis);
    EXPECT_EQ(b.Etikett2(), nullptr);
    EXPECT_TRUE(b.Abgerundet() == false);

    // Assign copies everything but StdEtikett.
    TEtikettenBlatt copy(CdBlatt().get(), true);
    EXPECT_TRUE(copy.StdEtikett());
    EXPECT_EQ(Record(copy), Record(*CdBlatt()));
}
