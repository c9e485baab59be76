/*
 * Checks the table field's record format and its in-memory rules. Records are written to bytes,
 * read back through the registered field class or directly with _Read, and mostly compared as
 * whole byte arrays, which covers what the record stores without a getter for each value. The
 * fixture registers the class first, VolleTabelle supplies a table full of unusual settings, and
 * ReadFeld consumes the field head before the object reads the rest. Other tests feed old, cut,
 * damaged or oversized records, and check that editing methods refuse a change past the bounds and
 * leave the table as it was.
 */
#include "fields/table/TGA_FeldTabelle.h"

#include "../../common/OldFieldRecords.h"
#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "document/fields/Felder.h"
#include "fields/graphic/FeldSchatten.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The program's field list makes the table of its type code from the registered class.
struct TProgrammFelder : TFelder {
    TProgrammFelder() : TFelder(nullptr) {}
    TFeldBasis* CreateFeld(int32_t FldID) override
    {
        // Codes other than the table's fall through to the base class, so the override changes
        // nothing for them.
        return FldID == FeldTypeCode(ftTabelle) ? CreateKnownFeld(ftTabelle) : TFelder::CreateFeld(FldID);
    }
};

// The layout is built anew for each test and supplies the Bereich; tests that pass nullptr instead
// show that a table also works without one.
struct FeldTabelleTest : ::testing::Test {
    TTestLayout layout;
    // Runs before each test, so registering has to be repeatable; ReadFeld and TProgrammFelder
    // both need the class to be found.
    void SetUp() override { RegisterFeldTabelle(); }
};

// Three columns (fixed, relative, automatic) and two rows, every setting away from its default.
std::unique_ptr<TTGA_FeldTabelle> VolleTabelle(TLayoutBereich* Bereich)
{
    auto t = std::make_unique<TTGA_FeldTabelle>(Bereich, nullptr, 120, 80);
    t->SetWidth(600);
    t->SetHeight(300);
    t->SetUseParentFont(false);
    t->DefinedFontInfo()->SetName(QStringLiteral("Liberation Serif"));
    t->DefinedFontInfo()->SetSize(12.5f);
    t->SetHorzAbstand(4.5f);
    t->SetVertAbstand(3);
    *t->HorzAussen() = {true, 7, 0xFF102030, DashStyleDot};
    *t->VertTrenn() = {false, 2.5f, 0x80FFFFFF, DashStyleDashDotDot};
    t->SetAuchSpKoepfe(false);
    // A new table has this fill switched on, so off is the value that would show if it got lost.
    t->ZWrFuellung()->SetDoFill(false);
    t->SetSpKKomplett(true);
    t->SetSpKHoeheAuto(false);
    // The heights here and below lie within the ranges that reading clamps to, or the byte
    // comparison would fail: a fixed content height of 0, for example, would come back as 10.
    t->SetSpKHoeheFix(62);
    t->SetInhHoeheAuto(false);
    t->SetInhHoeheMin(11);
    t->SetInhHoeheMax(150);
    t->SetInhHoeheFix(44);
    t->SetHorzTextAbst(2);
    t->SetVertTextAbst(3);
    t->SetInhSchatten(true);
    t->SetInhStaerke(0.25f);
    t->SetInhVersatz(15);
    t->SetInhEffekt(ieVertieft);
    t->SetInhRahmenDicke(6);
    t->SetInhRahmenFarbe(0xFE00FF00);
    t->SetInhRahmenStil(DashStyleDashDot);
    t->SetInhRahmenSpK(false);
    t->SetMinZeilen(4);
    t->SetDynHoehe(true);
    t->SetHorzFeldAbst(8);
    t->SetVertFeldAbst(9);
    t->SetHorzFeldAusr(halRight);
    t->SetVertFeldAusr(valBottom);
    // A new table already has one column, so two more make three.
    t->AddSpalte();
    t->AddSpalte();
    // The inner lists are columns, not rows. Column 0 gets "Mehl" and an empty text, column 1 two
    // texts, and the empty third list leaves column 2 with two empty cells. The umlaut and the
    // broken bar take the texts beyond ASCII.
    t->SetInhalte(2, {{QStringLiteral("Mehl"), QString()}, {QStringLiteral("500 g"), QStringLiteral("Öl ¦ Fett")}, {}});
    TTabSpalte* relativ = t->GetSpalte(1);
    relativ->SetTitel(QStringLiteral("Menge"));
    relativ->SetBreite(tsbRelativ);
    relativ->SetBreiteRelativ(0);
    relativ->SetWordBreak(true);
    relativ->SetInhHAlignment(taRightJustify);
    relativ->SetSpKVAlignment(tlBottom);
    relativ->InhFont()->SetUseSize(true);
    relativ->InhFont()->SetSize(7);
    relativ->SetFuellungKomplett(true);
    relativ->SetFuellungAuchSpK(true);
    relativ->SetSGInhColWidth(90);
    TTabSpalte* automatisch = t->GetSpalte(2);
    automatisch->SetBreite(tsbAuto);
    automatisch->SetBreiteMax(333.5f);
    automatisch->Fuellung()->SetDoFill(false);
    return t;
}

// A record read through the field factory, as the layout reader does.
std::unique_ptr<TFeldBasis> ReadFeld(const QByteArray& Bytes, int32_t SubVersion = CurrentSubVersion)
{
    TBytesReader r(Bytes, SubVersion);
    // The head is a boolean and the type code. The object's _Read starts behind it, so both values
    // have to be taken off the stream first.
    EXPECT_TRUE(r->ReadBoolean());
    EXPECT_EQ(r->ReadInteger(), 0xFF0D);
    // The object is created without a layout, so nothing it reads may depend on one.
    std::unique_ptr<TFeldBasis> feld(FindFeldKlasse(ftTabelle)->Create(nullptr, nullptr, 0, 0));
    feld->_Read(r.get());
    // Bytes left over mean that reader and record disagree on the length, which in a real stream
    // would shift every field that follows.
    EXPECT_EQ(r->BytesLeft(), 0);
    return feld;
}

} // namespace

TEST_F(FeldTabelleTest, NewTableHasOneColumnNoRowsAndAtLeastTenMillimetres)
{
    TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
    EXPECT_EQ(t.FeldType(), ftTabelle);
    EXPECT_EQ(t.FeldName(), QStringLiteral("Tabelle"));
    EXPECT_TRUE(t.IsSpecial());
    ASSERT_EQ(t.SpAnzahl(), 1);
    EXPECT_EQ(t.AnzZeilen(), 0);
    EXPECT_TRUE(t.FesterInhalt());
    EXPECT_TRUE(t.UseParentFont());
    EXPECT_FALSE(t.HasFilling()) << "the area under a table starts without fill";
    EXPECT_EQ(*t.HorzAussen(), (TTabLinienInfo{true, 0.1f, 0xFF808080, DashStyleSolid}));
    EXPECT_EQ(*t.VertTrenn(), (TTabLinienInfo{true, 0.1f, 0xFFC0C0C0, DashStyleDash}));
    EXPECT_TRUE(t.ZWrFuellung()->DoFill());
    EXPECT_EQ(t.ZWrFuellung()->DoFillRead(), frtReadFirst);
    const TTabSpalte* sp = t.GetSpalte(0);
    EXPECT_EQ(sp->Breite(), tsbFest);
    EXPECT_FLOAT_EQ(sp->BreiteFest(), 200);
    EXPECT_EQ(sp->InhVAlignment(), tlCenter);
    EXPECT_EQ(sp->InhFont()->Name(), layout.Bereich()->CurrentFontInfo()->Name());
    EXPECT_EQ(sp->SGInhColWidth(), 64);

    // The smallest size is 100, which is ten millimetres in tenths: 50 and 99.5 are raised to it,
    // while 250 is kept.
    t.SetWidth(50);
    t.SetHeight(99.5f);
    EXPECT_FLOAT_EQ(t.Width(), 100);
    EXPECT_FLOAT_EQ(t.Height(), 100);
    t.SetWidth(250);
    EXPECT_FLOAT_EQ(t.Width(), 250);
}

// Goes two ways: the whole field list is written, read and written again, and a single record is
// read through the factory. Equal bytes alone would not reveal a setting that the writer leaves
// out, so the getters at the end compare values with what VolleTabelle set.
TEST_F(FeldTabelleTest, RecordRoundTripsByteExactThroughTheFieldStream)
{
    auto t = VolleTabelle(layout.Bereich());
    // Column 0 gets 77 only to show that it is lost. The read column holds 0 and still writes the
    // same bytes, so the value is not part of the record.
    t->GetSpalte(0)->SetData(77);
    const QByteArray bytes = RecordBytes(t.get());

    TProgrammFelder felder;
    // release() hands the raw pointer to the list, so the test no longer deletes the table itself.
    felder.Add(VolleTabelle(layout.Bereich()).release());
    const QByteArray stream = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    // The reading list needs the override too, because its CreateFeld turns the type code in the
    // stream into a table; the cast below confirms that this happened.
    TProgrammFelder gelesen;
    TBytesReader r(stream);
    gelesen._Read(r.get());
    ASSERT_EQ(gelesen.Count(), 1);
    auto* back = dynamic_cast<TTGA_FeldTabelle*>(gelesen.GetItems(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), stream);

    const auto feld = ReadFeld(bytes);
    auto* k = dynamic_cast<TTGA_FeldTabelle*>(feld.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(RecordBytes(k), bytes);
    EXPECT_EQ(*k->HorzAussen(), (TTabLinienInfo{true, 7, 0xFF102030, DashStyleDot}));
    EXPECT_EQ(*k->VertTrenn(), (TTabLinienInfo{false, 2.5f, 0x80FFFFFF, DashStyleDashDotDot}));
    EXPECT_EQ(k->InhRahmenFarbe(), 0xFE00FF00u);
    EXPECT_EQ(k->InhEffekt(), ieVertieft);
    EXPECT_EQ(k->VertFeldAusr(), valBottom);
    EXPECT_FLOAT_EQ(k->DefinedFontInfo()->Size(), 12.5f);
    ASSERT_EQ(k->SpAnzahl(), 3);
    EXPECT_EQ(k->AnzZeilen(), 2);
    EXPECT_EQ(k->Inhalte(0), (QStringList{QStringLiteral("Mehl"), QString()}));
    EXPECT_EQ(k->Inhalt(1, 1), QStringLiteral("Öl ¦ Fett"));
    EXPECT_EQ(k->Inhalte(2), (QStringList{QString(), QString()}));
    EXPECT_EQ(k->GetSpalte(1)->Titel(), QStringLiteral("Menge"));
    EXPECT_FLOAT_EQ(k->GetSpalte(2)->BreiteMax(), 333.5f);
    EXPECT_FALSE(k->GetSpalte(2)->Fuellung()->DoFill());
    EXPECT_EQ(k->GetSpalte(0)->Data(), 0u) << "the source-list data is never kept";
}

namespace {

// A table record of sub-version 25 behind its field head.
QByteArray RecordV25()
{
    // Writes the same head that ReadFeld checks, so that old and current records go through one
    // reading path.
    return WrittenBytes([](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(0xFF0D);
        WriteOldTableRecord(w);
    });
}

} // namespace

TEST_F(FeldTabelleTest, SubVersion25RecordReadsIntoCurrentValues)
{
    // Passing 25 makes the reader take the old layout; the check in ReadFeld for bytes left over
    // then shows that the old record was consumed to its end.
    const auto feld = ReadFeld(RecordV25(), 25);
    auto* t = dynamic_cast<TTGA_FeldTabelle*>(feld.get());
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->HorzAbstand(), 10);
    EXPECT_FLOAT_EQ(t->VertAbstand(), 12);
    EXPECT_EQ(t->DefinedFontInfo()->Name(), QStringLiteral("Liberation Sans"));
    EXPECT_FLOAT_EQ(t->DefinedFontInfo()->Size(), 9);
    // Windows colours are ordered 0x00BBGGRR, so red is 0x000000FF. Reading swaps the red and blue
    // bytes and sets alpha to FF, which gives 0xFFFF0000.
    EXPECT_EQ(t->DefinedFontInfo()->Color(), 0xFFFF0000u) << "Windows red becomes opaque ARGB red";
    EXPECT_TRUE(t->DefinedFontInfo()->Bold());
    // Checks the swap from the other side: Windows blue, 0x00FF0000, becomes 0xFF0000FF, while
    // green on the next line keeps its middle byte.
    EXPECT_EQ(t->HorzAussen()->tliFarbe, 0xFF0000FFu);
    EXPECT_EQ(t->VertAussen()->tliFarbe, 0xFF00FF00u);
    EXPECT_EQ(t->HorzAussen()->tliStil, DashStyleDash);
    EXPECT_EQ(t->InhRahmenFarbe(), 0xFFFFFF00u);
    EXPECT_EQ(t->InhEffekt(), ieRahmen);
    EXPECT_EQ(t->HorzFeldAusr(), halCenter);
    EXPECT_TRUE(t->ZWrFuellung()->DoFill());
    ASSERT_EQ(t->SpAnzahl(), 2);
    EXPECT_EQ(t->GetSpalte(1)->Breite(), tsbAuto);
    EXPECT_FLOAT_EQ(t->GetSpalte(1)->BreiteFest(), 150);
    EXPECT_FLOAT_EQ(t->GetSpalte(1)->BreiteMax(), 800);
    EXPECT_EQ(t->GetSpalte(1)->InhHAlignment(), taCenter);
    EXPECT_EQ(t->GetSpalte(0)->Titel(), QStringLiteral("Sp1"));
    EXPECT_EQ(t->Inhalt(0, 0), QStringLiteral("links"));
    EXPECT_EQ(t->Inhalt(1, 0), QStringLiteral("rechts"));
}

TEST_F(FeldTabelleTest, OnlyFilesUpToSubVersion32CloseTheRecordWithAnInteger)
{
    TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
    const QByteArray bytes = RecordBytes(&t);
    QByteArray alt = bytes;
    // The integer's value does not matter: the record read at 32 writes back without it. At 33 the
    // record must be read without expecting it, or the reader would run into whatever follows. The
    // rest reads alike in both, so one current record serves for both cases.
    alt.append(WrittenBytes([](TWriter* w) { w->WriteInteger(12345); }));
    EXPECT_EQ(RecordBytes(ReadFeld(alt, 32).get()), bytes);
    EXPECT_EQ(RecordBytes(ReadFeld(bytes, 33).get()), bytes);
}

TEST_F(FeldTabelleTest, TruncatedAndCorruptedRecordsRaiseTheReadError)
{
    // The six bytes are the head, one for the boolean and five for the type code, because _Read is
    // called directly here and not through ReadFeld.
    const QByteArray bytes = RecordBytes(VolleTabelle(layout.Bereich()).get()).mid(6); // markers consumed
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* r) {
        // Each attempt gets a fresh table, so what an aborted read leaves behind cannot influence
        // the next one.
        TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
        t._Read(r);
    });

    // A table without columns ends in: column count 0, fixed contents, row count 0.
    TTGA_FeldTabelle leer(nullptr, nullptr, 0, 0);
    // A new table has one column; removing it brings the column count to 0 and leaves no column
    // data in front of the closing values.
    leer.DeleteSpalte(0);
    // The two zero counts take two bytes each and the boolean one, five in all. Each case appends
    // its own three values in the same order, so everything before them stays valid and only the
    // counts can cause the error.
    const QByteArray kopf = RecordBytes(&leer).mid(6).chopped(5);
    struct TFall {
        const char* Name;
        int32_t Spalten, Zeilen;
        const char* Meldung;
    };
    // The row cases keep 0 columns on purpose. Then 2147483647 rows still make 0 cells, so the
    // bound on cells cannot catch them and the row count has to be checked by itself.
    const TFall faelle[] = {
        {"column count beyond any table", 2147483647, 0, "Stream-Lesefehler"},
        {"column count just above the cap", MaxTabSpalten + 1, 0, "Stream-Lesefehler"},
        {"negative column count", -1, 0, "Stream-Lesefehler"},
        {"row count beyond any table", 0, 2147483647, "Stream-Lesefehler"},
        {"negative row count", 0, -1, "Stream-Lesefehler"},
    };
    for (const TFall& f : faelle) {
        QByteArray kaputt = kopf + WrittenBytes([&](TWriter* w) {
                                w->WriteInteger(f.Spalten);
                                w->WriteBoolean(true);
                                w->WriteInteger(f.Zeilen);
                            });
        TBytesReader r(kaputt);
        TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
        // Catching by hand allows the message to be compared as well, and ADD_FAILURE lets the
        // remaining cases run.
        try {
            t._Read(r.get());
            ADD_FAILURE() << f.Name << ": accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(f.Meldung)) << f.Name;
        }
    }

    // An effect outside its kinds is a damaged value.
    TTGA_FeldTabelle falsch(nullptr, nullptr, 0, 0);
    // The setter and the writer pass the 9 on, so no bytes have to be patched by hand; the refusal
    // comes from reading.
    falsch.SetInhEffekt(static_cast<TInhEffekt>(9));
    TBytesReader r(RecordBytes(&falsch).mid(6));
    TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
    try {
        t._Read(r.get());
        ADD_FAILURE() << "effect 9 accepted";
    } catch (const EReadError& e) {
        // A value outside its kinds has a message of its own, apart from the one for impossible
        // counts above.
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
    }
}

// Heights are read into the ranges their inputs offer: no row is left without room or place by a
// height of NaN, 0 or below, and none reaches beyond what a label holds. Values within stay as stored.
TEST_F(FeldTabelleTest, RowHeightsAreReadIntoTheirRanges)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct TFall {
        float Gespeichert, Kopf, Min, Max, Fest;
    };
    // The expected values show the ranges: header 0 to 100, minimum 0 to 500, maximum and fixed
    // height 10 to 1000. So -5 becomes 0, 0, 10, 10 and 1e30 becomes 100, 500, 1000, 1000. NaN
    // fails every comparison and cannot be clamped to a nearest bound; it is replaced by 50, 30,
    // 200 and 30.
    const TFall faelle[] = {
        {nan, 50, 30, 200, 30},
        {0, 0, 0, 10, 10},
        {-5, 0, 0, 10, 10},
        {-inf, 0, 0, 10, 10},
        {inf, 100, 500, 1000, 1000},
        {1e30f, 100, 500, 1000, 1000},
        {44.5f, 44.5f, 44.5f, 44.5f, 44.5f},
    };
    for (const TFall& f : faelle) {
        TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
        t.SetSpKHoeheFix(f.Gespeichert);
        t.SetInhHoeheMin(f.Gespeichert);
        t.SetInhHoeheMax(f.Gespeichert);
        t.SetInhHoeheFix(f.Gespeichert);
        TBytesReader r(RecordBytes(&t).mid(6));
        TTGA_FeldTabelle gelesen(nullptr, nullptr, 0, 0);
        gelesen._Read(r.get());
        // Exact comparison is fine here, since the bounds and 44.5 are held by a float without
        // rounding.
        EXPECT_EQ(gelesen.SpKHoeheFix(), f.Kopf) << f.Gespeichert;
        EXPECT_EQ(gelesen.InhHoeheMin(), f.Min) << f.Gespeichert;
        EXPECT_EQ(gelesen.InhHoeheMax(), f.Max) << f.Gespeichert;
        EXPECT_EQ(gelesen.InhHoeheFix(), f.Fest) << f.Gespeichert;
    }
}

// A table's cells are bounded as a whole: 100,000 rows of 10 columns read, of 11 they are a damaged
// record (as 1,000 columns of 100,000 rows would be), though each count alone is within its bound.
TEST_F(FeldTabelleTest, CellsBeyondTheBoundAreADamagedRecord)
{
    for (const int32_t spalten : {10, 11}) {
        TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
        while (t.SpAnzahl() < spalten)
            t.AddSpalte();
        const QByteArray ohneZeilen = RecordBytes(&t).mid(6);
        const QByteArray null = WrittenBytes([](TWriter* w) { w->WriteInteger(0); });
        // Without rows the record ends in the row count 0. The assertion guards the next step,
        // which cuts off exactly that count and puts another in its place.
        ASSERT_TRUE(ohneZeilen.endsWith(null));
        const int32_t zeilen = MaxTabZeilen;
        // Count and texts are written by hand, because the table's own methods refuse to grow past
        // the bound on cells.
        const QByteArray bytes = ohneZeilen.chopped(null.size()) + WrittenBytes([&](TWriter* w) {
                                     w->WriteInteger(zeilen);
                                     for (int64_t k = 0; k < int64_t{zeilen} * spalten; ++k)
                                         w->WriteString(QStringLiteral("x"));
                                 });
        TBytesReader r(bytes);
        TTGA_FeldTabelle gelesen(nullptr, nullptr, 0, 0);
        // The bound itself is still allowed: 10 times 100,000 is exactly 1,000,000 and is read, 11
        // times 100,000 is 1,100,000 and is refused.
        if (spalten * int64_t{zeilen} <= MaxTabZellen) {
            gelesen._Read(r.get());
            EXPECT_EQ(gelesen.AnzZeilen(), zeilen);
            // The cell in the last column and last row is the last text of the stream, so finding
            // it shows that the reader got to the end.
            EXPECT_EQ(gelesen.Inhalt(spalten - 1, zeilen - 1), QStringLiteral("x"));
            continue;
        }
        try {
            gelesen._Read(r.get());
            ADD_FAILURE() << spalten << " columns of " << zeilen << " rows accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Stream-Lesefehler"));
        }
    }
}

// What the program writes it reads again: a table is never made larger than a record may hold. The
// table of the most cells writes and reads back; one more row, one more column or one more character is
// refused with what a table holds, and the table stays as it was.
TEST_F(FeldTabelleTest, TablesAreNeverMadeLargerThanTheyAreRead)
{
    // Ten columns of 100,000 rows make 1,000,000 cells. With five letters each they hold 5,000,000
    // characters, well below 16,000,000, so this table is full by its cells alone.
    TTGA_FeldTabelle zellen(nullptr, nullptr, 0, 0);
    while (zellen.SpAnzahl() < 10)
        zellen.AddSpalte();
    const QStringList texte(MaxTabZeilen, QStringLiteral("Zeile"));
    zellen.SetInhalte(MaxTabZeilen, std::vector<QStringList>(10, texte));
    TBytesReader r(RecordBytes(&zellen).mid(6));
    TTGA_FeldTabelle gelesen(nullptr, nullptr, 0, 0);
    gelesen._Read(r.get());
    EXPECT_EQ(gelesen.AnzZeilen(), MaxTabZeilen);
    EXPECT_EQ(gelesen.Inhalte(9), texte);

    // Two rows of two cells of five letters, and the text that makes one of them a character too long.
    TTGA_FeldTabelle zeichen(nullptr, nullptr, 0, 0);
    zeichen.AddSpalte();
    const QString z = QStringLiteral("Zeile");
    zeichen.SetInhalte(2, {{z, z}, {z, z}});
    // Three cells keep their five letters, 15 characters together, so the fourth may hold
    // 15,999,985. This text has 15,999,986.
    const QString ueber(MaxTabZeichen - 3 * 5 + 1, u'x');
    struct TFall {
        const char* Name;
        // The cases share two tables by reference and run one after the other, which works only
        // because a refused change leaves its table as it was.
        TTGA_FeldTabelle& Tabelle;
        std::function<void(TTGA_FeldTabelle&)> Aendern;
    };
    const TFall faelle[] = {
        {"one more row", zellen, [](TTGA_FeldTabelle& T) { T.SetInhalte(MaxTabZeilen + 1, {}); }},
        {"one more column", zellen, [](TTGA_FeldTabelle& T) { T.AddSpalte(); }},
        {"one more column inserted", zellen, [](TTGA_FeldTabelle& T) { T.InsertSpalte(0); }},
        {"one more character in a cell", zeichen, [&](TTGA_FeldTabelle& T) { T.SetInhalt(0, 1, ueber); }},
        {"one more character in the contents", zeichen,
         [&](TTGA_FeldTabelle& T) { T.SetInhalte(2, {{z, ueber}, {z, z}}); }},
    };
    for (const TFall& f : faelle) {
        // The whole record is compared, so a column added before the refusal, or a single text
        // replaced, would show as well.
        const QByteArray vorher = RecordBytes(&f.Tabelle);
        try {
            f.Aendern(f.Tabelle);
            ADD_FAILURE() << f.Name << ": taken";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Eine Tabelle fasst höchstens 100.000 Zeilen, 1.000 Spalten, "
                                                  "1.000.000 Zellen und 16.000.000 Zeichen."))
                << f.Name;
        }
        EXPECT_EQ(RecordBytes(&f.Tabelle), vorher) << f.Name;
    }
    // Up to the bound the text is taken.
    zeichen.SetInhalt(0, 1, ueber.chopped(1));
    // The bound is inclusive: 15,999,985 and 15 make exactly 16,000,000. The old five letters of
    // the replaced cell must no longer be counted.
    EXPECT_EQ(zeichen.Zeichen(), MaxTabZeichen);
}

TEST_F(FeldTabelleTest, CopiesAreDeepAndEqual)
{
    auto quelle = VolleTabelle(layout.Bereich());
    const QByteArray vorher = RecordBytes(quelle.get());
    // Three ways of copying are tested: the plain copy, the copy moved by an offset, and
    // CopyValues into an existing table. The moved one is checked by its position, the other two
    // by their bytes.
    TTGA_FeldTabelle klon(quelle.get());
    EXPECT_EQ(RecordBytes(&klon), vorher);
    TTGA_FeldTabelle kopie(quelle.get(), 10, 20);
    EXPECT_FLOAT_EQ(kopie.PosX(), quelle->PosX() + 10);
    TTGA_FeldTabelle werte(nullptr, nullptr, 0, 0);
    werte.CopyValues(quelle.get());
    EXPECT_EQ(RecordBytes(&werte), vorher);

    // Each copy is changed in its texts, columns, fonts, fills and lines. If one of these were
    // shared with the source, the source's record would differ in the final comparison. The values
    // have to differ from the source's to prove anything: ZWrFuellung is off there and switched on
    // here.
    for (TTGA_FeldTabelle* t : {&klon, &kopie, &werte}) {
        t->SetInhalt(0, 0, QStringLiteral("anders"));
        t->GetSpalte(1)->InhFont()->SetSize(30);
        t->GetSpalte(1)->Fuellung()->SetDoFill(false);
        t->HorzAussen()->tliDicke = 1;
        t->ZWrFuellung()->SetDoFill(true);
        t->DefinedFontInfo()->SetSize(3);
        t->AddSpalte();
    }
    EXPECT_EQ(RecordBytes(quelle.get()), vorher);
}

TEST_F(FeldTabelleTest, ColumnOperationsKeepColumnsAndTextsTogether)
{
    TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
    t.AddSpalte();
    t.AddSpalte();
    // The letter names the column and the digit the row, so a list that ends up under the wrong
    // title is seen at once.
    t.SetInhalte(3, {{"a0", "a1", "a2"}, {"b0", "b1", "b2"}, {"c0", "c1", "c2"}});
    for (int32_t i = 0; i < 3; ++i)
        t.GetSpalte(i)->SetTitel(QStringLiteral("S%1").arg(i));

    // The new column goes in front and gets one empty text for each of the three rows; the former
    // columns 0 to 2 become 1 to 3.
    t.InsertSpalte(0);
    ASSERT_EQ(t.SpAnzahl(), 4);
    EXPECT_EQ(t.Inhalte(0), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(t.GetSpalte(0)->Titel().isEmpty());
    // An inserted column must be of the derived class, not merely a TTabSpalte.
    EXPECT_NE(dynamic_cast<TTGA_TabSpalte*>(t.GetSpalte(0)), nullptr);
    t.DeleteSpalte(0);
    EXPECT_EQ(t.Inhalte(0), (QStringList{"a0", "a1", "a2"}));

    // Moving takes the column out and puts it in at the target, so S0 S1 S2 becomes S2 S0 S1. A
    // swap would give S2 S1 S0; the check of column 1 tells the two apart.
    t.MoveSpalte(2, 0);
    EXPECT_EQ(t.GetSpalte(0)->Titel(), QStringLiteral("S2"));
    EXPECT_EQ(t.Inhalte(0), (QStringList{"c0", "c1", "c2"}));
    EXPECT_EQ(t.Inhalte(1), (QStringList{"a0", "a1", "a2"}));

    // Fewer lists than columns leave the others empty; longer lists are cut to the rows.
    t.SetInhalte(2, {{"x", "y", "z"}});
    EXPECT_EQ(t.Inhalte(0), (QStringList{"x", "y"}));
    EXPECT_EQ(t.Inhalte(2), (QStringList{QString(), QString()}));

    // Three columns make 0 to 2 the valid indexes. InsertSpalte is tried with 4, one past the
    // position 3 at the end. Row 2 is out of range because the last SetInhalte cut the table to
    // two rows.
    EXPECT_THROW(t.GetSpalte(3), EListError);
    EXPECT_THROW(t.DeleteSpalte(-1), EListError);
    EXPECT_THROW(t.MoveSpalte(0, 3), EListError);
    EXPECT_THROW(t.InsertSpalte(4), EListError);
    EXPECT_THROW(t.SetInhalt(0, 2, QString()), EListError);
}
