/*
 * Tests the GHS/CLP label field: its defaults, its binary record, its pictogram selection and the
 * arithmetic that sizes and places the pictograms. A fixture builds a plain or a heavily changed
 * field, whose bytes go through a field list that can create this type and are then compared with
 * the original. Hand-written records supply input such as unknown IDs and wrong counts. A record
 * starts with a true marker and the type code, which must be consumed before the field's own read
 * begins. The arrangement tests at the end call the geometry functions directly, without a field.
 */
#include "fields/hazard/FeldCLP_GHS.h"

#include "../../document/TestLayout.h"
#include "common/StreamBytes.h"
#include "document/fields/Felder.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A field list that can create the label field. The type is registered in the constructor, before
// a record can ask for it.
class TCLPFelder : public TFelder {
public:
    TCLPFelder() : TFelder(nullptr) { RegisterFeldCLP_GHS(); }
    TFeldBasis* CreateFeld(int32_t FldID) override
    {
        if (FldID == FeldTypeCode(ftCLP_GHS))
            return CreateKnownFeld(ftCLP_GHS);
        return TFelder::CreateFeld(FldID);
    }
    // Reads one whole record: marker, type code, then the field's own part. The caller owns the
    // result. Leftover bytes count as a failure, which catches a reader that stops before the last
    // value.
    std::unique_ptr<TFeldBasis> Read(const QByteArray& Bytes)
    {
        TBytesReader r(Bytes, CurrentSubVersion);
        EXPECT_TRUE(r->ReadBoolean());
        std::unique_ptr<TFeldBasis> feld(CreateFeld(r->ReadInteger()));
        feld->_Read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0);
        return feld;
    }
};

QByteArray Record(TFeldBasis* Feld) { return WrittenBytes([&](TWriter* w) { Feld->_Write(w); }); }

qsizetype FontRecordSize(const TFontInfo* Font) { return WrittenBytes([&](TWriter* w) { Font->Write(w); }).size(); }

struct FeldCLP_GHSTest : ::testing::Test {
    TTestLayout layout;
    TCLPFelder felder;

    std::unique_ptr<TFeldCLP_GHS> Neu()
    {
        auto feld = std::make_unique<TFeldCLP_GHS>(layout.Bereich(), nullptr, 50, 50);
        feld->SetWidth(1000);
        feld->SetHeight(600);
        return feld;
    }
    // A full label: every value away from its default.
    std::unique_ptr<TFeldCLP_GHS> Voll()
    {
        auto feld = Neu();
        TCLP_GHSWerte& w = feld->Werte;
        w.Typ = cgtAufteilungB;
        w.Signalwort = cgs_Gefahr;
        w.SWortAlign = 2;
        w.Anordnung = cgs_Kompakt;
        w.SymbAreaSize = 0.35f;
        w.SymbGroesse = cgsg_Relativ;
        w.SymbFest = 250;
        w.SymbRelativ = 0.05f;
        w.SymbMin = 150;
        w.SymbMax = 450;
        w.SymbAbstand = 12.5f;
        w.Text = QStringLiteral("Text");
        w.Produktname = QStringLiteral("Brennspiritus");
        w.Untertitel = QStringLiteral("Ethanol 94 %");
        w.Menge = QStringLiteral("1 l");
        w.Firma = QStringLiteral("Muster GmbH, Hauptstraße 1, 12345 Musterstadt");
        w.Zusatz = QStringLiteral("Nur für gewerbliche Anwender");
        w.HSaetze = QStringLiteral("[H225]");
        w.PSaetze = QStringLiteral("[P413|500|35] [P220|]");
        w.HUeberschr = w.PUeberschr = w.Trennlinie = true;
        w.RaFarbe = 0xFFCC0000;
        w.RaDicke = 3;
        w.RaRundung = true;
        w.ILinien = false;
        w.ILFarbe = 0x80112233;
        w.ILDicke = 1.5f;
        w.Fuellung = 0x00FFFFFF;
        for (int32_t i : {2, 7, 1300})
            feld->SelectSymbol(GlobalGHSSymbole().FindSymbol(i));
        for (int32_t f = 0; f < CLP_GHSFontCount; ++f)
            feld->Font(TCLP_GHSFont(f))->SetSize(float(6 + f));
        return feld;
    }
    // A record after the base record, with the IDs and ordinals given.
    QByteArray Satz(const std::vector<int32_t>& IDs, int32_t Count, int32_t Typ = 0)
    {
        auto vorlage = Neu();
        return WrittenBytes([&](TWriter* w) {
            w->WriteBoolean(true);
            w->WriteInteger(FeldTypeCode(ftCLP_GHS));
            // The qualified call bypasses virtual dispatch and writes the base part alone; the
            // label's own _Write would put a complete record here.
            vorlage->TFeldBasis::_Write(w);
            w->WriteInteger(Typ);
            w->WriteInteger(0);
            w->WriteInteger(1);
            w->WriteBoolean(false);
            w->WriteInteger(Count);
            for (int32_t id : IDs)
                w->WriteInteger(id);
            w->WriteInteger(0);
            w->WriteFloat(0.4);
            w->WriteInteger(0);
            for (double v : {300.0, 0.067, 100.0, 500.0, 10.0})
                w->WriteFloat(v);
            for (int i = 0; i < 8; ++i)
                w->WriteString(QString());
            for (int i = 0; i < 4; ++i)
                w->WriteBoolean(false);
            w->WriteInteger(int64_t(0xFF000000));
            w->WriteFloat(2);
            w->WriteBoolean(false);
            w->WriteBoolean(true);
            w->WriteInteger(int64_t(0xFF808080));
            w->WriteFloat(1);
            w->WriteInteger(int64_t(0xFFFFFFFF));
            // Eight fonts without a ninth form the record of a label whose signal-word font is the
            // default.
            for (int i = 0; i < 8; ++i)
                TFontInfo().Write(w);
        });
    }
};

} // namespace

TEST_F(FeldCLP_GHSTest, NewFieldHasTheDefaults)
{
    auto feld = Neu();
    const TCLP_GHSWerte& w = feld->Werte;
    // Equality with a fresh value set would still hold if a default changed by mistake, so the
    // colours below are also pinned as numbers.
    EXPECT_EQ(w, TCLP_GHSWerte());
    EXPECT_EQ(w.RaFarbe, 0xFF000000u);
    EXPECT_EQ(w.ILFarbe, 0xFF808080u);
    EXPECT_EQ(feld->Abstand(), 10);
    EXPECT_TRUE(feld->CanRotateType());
    EXPECT_TRUE(feld->IsSpecial());
    EXPECT_EQ(feld->FeldName(), "GHS-CLP-Feld");
    EXPECT_EQ(feld->FeldType(), ftCLP_GHS);
    const struct {
        TCLP_GHSFont F;
        float Size;
        bool Bold;
    } fonts[] = {{cfTx, 10, true}, {cfPN, 13, true}, {cfUT, 9, true}, {cfSW, 11, true}, {cfMe, 10, false},
                 {cfFi, 8, true},  {cfZu, 8, false}, {cfHS, 8, false}, {cfPS, 8, false}};
    for (const auto& f : fonts) {
        EXPECT_EQ(feld->Font(f.F)->Name(), "Arial");
        EXPECT_EQ(feld->Font(f.F)->Size(), f.Size) << int(f.F);
        EXPECT_EQ(feld->Font(f.F)->Bold(), f.Bold) << int(f.F);
        EXPECT_EQ(feld->Font(f.F)->Color(), 0xFF000000u);
    }
}

TEST_F(FeldCLP_GHSTest, RecordRoundTripsByteExactAndCopiesKeepEveryValue)
{
    auto feld = Voll();
    // Size 20 differs from the default 11, which puts the signal-word font into the record and
    // tests its longer form.
    feld->Font(cfSW)->SetSize(20);
    const QByteArray bytes = Record(feld.get());
    std::unique_ptr<TFeldBasis> back = felder.Read(bytes);
    auto* b = static_cast<TFeldCLP_GHS*>(back.get());
    EXPECT_EQ(b->Werte, feld->Werte);
    EXPECT_EQ(b->Symbole(), feld->Symbole());
    EXPECT_EQ(Record(b), bytes);
    // A chosen signal-word font is kept.
    EXPECT_EQ(b->Font(cfSW)->Size(), 20);
    EXPECT_EQ(b->Font(cfPS)->Size(), float(6 + cfPS));

    std::unique_ptr<TFeldBasis> clone(felder.CloneFeld(feld.get()));
    // A clone keeps the ID of its source, while CopyFeld below gives ID 0 and shifts the position
    // by the offset passed in.
    EXPECT_EQ(clone->ID(), feld->ID());
    auto* c = static_cast<TFeldCLP_GHS*>(clone.get());
    EXPECT_EQ(c->Font(cfSW)->Size(), 20);
    EXPECT_EQ(Record(c), Record(feld.get()));
    std::unique_ptr<TFeldBasis> copy(felder.CopyFeld(feld.get(), 10, 5));
    auto* k = static_cast<TFeldCLP_GHS*>(copy.get());
    EXPECT_EQ(k->ID(), 0);
    EXPECT_EQ(k->PosX(), feld->PosX() + 10);
    EXPECT_EQ(k->Werte, feld->Werte);
    EXPECT_EQ(k->Symbole(), feld->Symbole());
    for (int32_t f = 0; f < CLP_GHSFontCount; ++f)
        EXPECT_EQ(k->Font(TCLP_GHSFont(f))->Size(), feld->Font(TCLP_GHSFont(f))->Size());
    auto leer = Neu();
    leer->CopyValues(feld.get());
    EXPECT_EQ(leer->Werte, feld->Werte);
}

TEST_F(FeldCLP_GHSTest, SignalWordFontIsStoredOnlyWhenChosen)
{
    // The default signal-word font leaves the record as older readers know it: eight fonts, then the
    // next field's marker.
    auto standard = Neu();
    const QByteArray teil = Record(standard.get());
    auto gewaehlt = Neu();
    gewaehlt->Font(cfSW)->SetName(QStringLiteral("Times New Roman"));
    gewaehlt->Font(cfSW)->SetColor(0xFFCC0000);
    // The growth is exactly one font, so no flag or count may announce the extra font in the
    // record.
    EXPECT_EQ(Record(gewaehlt.get()).size(), teil.size() + FontRecordSize(gewaehlt->Font(cfSW)));

    // A field stream of both, in either order, reads each field's own signal-word font.
    for (bool gewaehltZuerst : {true, false}) {
        SCOPED_TRACE(gewaehltZuerst);
        TFeldCLP_GHS* erstes = gewaehltZuerst ? gewaehlt.get() : standard.get();
        TFeldCLP_GHS* zweites = gewaehltZuerst ? standard.get() : gewaehlt.get();
        // The false marker closes the list. Both orders are needed because the reader must tell an
        // extra font from what follows the eighth: with the chosen font first, the next field's
        // true marker comes after it; with it second, the closing false one.
        const QByteArray strom = WrittenBytes([&](TWriter* w) {
            erstes->_Write(w);
            zweites->_Write(w);
            w->WriteBoolean(false);
        });
        TBytesReader r(strom, CurrentSubVersion);
        felder._Read(r.get());
        // The same list object reads both streams, so a count of 2 in the second round also shows
        // that reading replaces the earlier fields.
        ASSERT_EQ(felder.Count(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            const auto* gelesen = static_cast<TFeldCLP_GHS*>(felder.GetItems(i));
            const TFeldCLP_GHS* vorlage = i == 0 ? erstes : zweites;
            EXPECT_EQ(gelesen->Font(cfSW)->Name(), vorlage->Font(cfSW)->Name()) << i;
            EXPECT_EQ(gelesen->Font(cfSW)->Color(), vorlage->Font(cfSW)->Color()) << i;
            EXPECT_EQ(gelesen->Werte, vorlage->Werte) << i;
        }
    }
}

// The reader has to consume 4711 although it drops it, or the values after the IDs would be read
// out of step. The check for leftover bytes in Read helps to catch that.
TEST_F(FeldCLP_GHSTest, UnknownPictogramIDsAreSkipped)
{
    std::unique_ptr<TFeldBasis> feld = felder.Read(Satz({1, 5, 1300, 4711}, 4));
    auto* f = static_cast<TFeldCLP_GHS*>(feld.get());
    ASSERT_EQ(f->Symbole().size(), 3u);
    EXPECT_EQ(f->Symbole()[0]->ID(), 1);
    EXPECT_EQ(f->Symbole()[1]->ID(), 5);
    EXPECT_EQ(f->Symbole()[2]->ID(), 1300);
    // A GHS label keeps its transport labels in the record but draws only its own kind.
    EXPECT_EQ(f->DrawSymbs().size(), 2u);
    // Of 1, 5 and 1300 the GHS label draws the first two. Switching this flag changes the result
    // without a new selection and leaves 1300.
    f->Werte.Transport = true;
    ASSERT_EQ(f->DrawSymbs().size(), 1u);
    EXPECT_EQ(f->DrawSymbs()[0]->ID(), 1300);
}

TEST_F(FeldCLP_GHSTest, HostileRecordsGiveTheReadError)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"count 2^31-1 with two IDs", Satz({1, 2}, INT32_MAX)},
        {"negative count", Satz({}, -1)},
        {"layout ordinal 5", Satz({}, 0, 5)},
        {"layout ordinal -1", Satz({}, 0, -1)},
    };
    for (const auto& c : cases) {
        TBytesReader r(c.Bytes, CurrentSubVersion);
        // Marker and type code are taken off outside EXPECT_THROW, so the error has to come from
        // the field's own read.
        r->ReadBoolean();
        std::unique_ptr<TFeldBasis> feld(felder.CreateFeld(r->ReadInteger()));
        EXPECT_THROW(feld->_Read(r.get()), EReadError) << c.Name;
    }
    // A field that fails to read keeps what it had.
    auto feld = Voll();
    const TCLP_GHSWerte vorher = feld->Werte;
    // Count 3 over two IDs makes the 0 written after them pass for the third ID, and the values
    // that follow are one place off.
    TBytesReader r(Satz({1, 2}, 3), CurrentSubVersion);
    r->ReadBoolean();
    r->ReadInteger();
    EXPECT_THROW(feld->_Read(r.get()), EReadError);
    EXPECT_EQ(feld->Werte, vorher);
    const auto lesen = [&](TReader* rd) {
        rd->ReadBoolean();
        std::unique_ptr<TFeldBasis> g(felder.CreateFeld(rd->ReadInteger()));
        // Without this check the call below would go through a null pointer; a type code that
        // yields no field counts as a refused record.
        if (!g)
            throw EReadError(QStringLiteral("kein Feld"));
        g->_Read(rd);
    };
    // With the default signal-word font the record ends after its eight fonts; a chosen one follows them,
    // and a record cut inside it is refused as well.
    auto voll = Voll();
    // Voll changes nothing but the size of this font, so setting the default 11 again keeps it out
    // of the record.
    voll->Font(cfSW)->SetSize(11);
    const QByteArray ohne = Record(voll.get());
    ExpectEveryTruncationRefused(ohne, CurrentSubVersion, lesen);
    voll->Font(cfSW)->SetSize(20);
    const QByteArray mit = Record(voll.get());
    ASSERT_TRUE(mit.startsWith(ohne));
    // Starts one byte past the shorter record, because a cut exactly there leaves a complete
    // record with the default font.
    for (qsizetype n = ohne.size() + 1; n < mit.size(); ++n) {
        TBytesReader r(mit.left(n), CurrentSubVersion);
        EXPECT_THROW(lesen(r.get()), EReadError) << "cut to " << n << " of " << mit.size();
    }
}

// The catalogue is addressed in two ways: GetItem takes a position from 0 to 30, FindSymbol an ID,
// with null for gaps such as 10 or 1200. Position 9 holds ID 1110, so the two must not be mixed
// up.
TEST_F(FeldCLP_GHSTest, PictogramCatalogueAndSelection)
{
    const TGHSSymbole& cat = GlobalGHSSymbole();
    EXPECT_EQ(cat.Count(), 31);
    for (int32_t id : {0, 10, 1200})
        EXPECT_EQ(cat.FindSymbol(id), nullptr) << id;
    EXPECT_EQ(cat.FindSymbol(1211)->ResName(), "DIV21w");
    EXPECT_EQ(cat.FindSymbol(1211)->Name(), cat.FindSymbol(1210)->Name());
    EXPECT_EQ(cat.GetItem(0)->ResName(), "GHS01");
    EXPECT_EQ(cat.GetItem(9)->ID(), 1110);
    EXPECT_EQ(cat.GetItem(30)->ID(), 1800);
    for (int32_t i = 0; i < cat.Count(); ++i) {
        EXPECT_EQ(cat.GetItem(i)->IsTransport(), cat.GetItem(i)->ID() > 9);
        EXPECT_NE(cat.GetItem(i)->Image(), nullptr) << cat.GetItem(i)->ResName().toStdString();
    }
    auto feld = Neu();
    // Chosen in the order 7, 2, 7: the repeat is ignored and 2 ends up in front, so the order of
    // choosing is not kept.
    feld->SelectSymbol(cat.FindSymbol(7));
    feld->SelectSymbol(cat.FindSymbol(2));
    feld->SelectSymbol(cat.FindSymbol(7));
    ASSERT_EQ(feld->Symbole().size(), 2u);
    EXPECT_EQ(feld->Symbole()[0]->ID(), 2);
    feld->DeselectSymbol(cat.FindSymbol(5));
    EXPECT_EQ(feld->Symbole().size(), 2u);
    feld->DeselectSymbol(cat.FindSymbol(2));
    EXPECT_FALSE(feld->IsSymbolSelected(2));
    EXPECT_TRUE(feld->IsSymbolSelected(7));
}

TEST(CLPArrangement, SizesAndPlacesFollowTheModes)
{
    TCLPSymbolParams p;
    // Optimal, three in a single line in a 1000 × 400 area: g = 10, s = 980 / 3.
    std::vector<TGPRectF> q = SymbolSquares(p, 3, TGPRectF(0, 0, 1000, 400), 0, false);
    ASSERT_EQ(q.size(), 3u);
    // Two gaps of 10 leave 980 of the width, or 326.67 for each square. The row runs from 0 to
    // 1000 and is centred in the height: (400 - 326.67) / 2 = 36.67.
    EXPECT_NEAR(q[0].Width, 326.67, 0.01);
    EXPECT_NEAR(q[0].X, 0, 0.01);
    EXPECT_NEAR(q[2].X + q[2].Width, 1000, 0.01);
    EXPECT_NEAR(q[0].Y, (400 - 326.67) / 2, 0.01);

    p.SymbGroesse = cgsg_Fest;
    // The fixed size is the edge of a pictogram standing on its corner; the result is the square
    // around it, 300 × √2 = 424.26.
    EXPECT_NEAR(SymbolSize(p, caEinzeln, 3, 1000, 10), 424.26, 0.01);
    p.SymbGroesse = cgsg_Relativ;
    p.FieldWidth = p.FieldHeight = 1000;
    // The enclosing square gets 0.067 of the 1000 × 1000 field, which is 67000, so its side is
    // 258.8. The edge of the pictogram inside is 258.8 / √2 = 183.0, as the next line works out.
    EXPECT_NEAR(SymbolSize(p, caEinzeln, 1, 0, 0), 258.8, 0.05);
    EXPECT_NEAR(std::sqrt(1000 * 1000 * 0.067 / 2), 183.0, 0.05);
    p.SymbMin = 200;
    // The minimum applies to the edge, not to the enclosing square: 183.0 is raised to 200, and
    // 200 × √2 = 282.8. Held against 258.8, a minimum of 200 would change nothing.
    EXPECT_NEAR(SymbolSize(p, caEinzeln, 1, 0, 0), 282.8, 0.05);

    TCLPSymbolParams a;
    a.Anordnung = cgs_Gekachelt;
    // An arrangement needs enough pictograms. Tiled with two falls back to the single line,
    // compact with three to tiled, and transport labels stay in a single line even with four.
    EXPECT_EQ(SymbolAnordnung(a, 2), caEinzeln);
    EXPECT_EQ(SymbolAnordnung(a, 3), caGekachelt);
    a.Anordnung = cgs_Kompakt;
    EXPECT_EQ(SymbolAnordnung(a, 3), caGekachelt);
    EXPECT_EQ(SymbolAnordnung(a, 4), caKompakt);
    a.Transport = true;
    EXPECT_EQ(SymbolAnordnung(a, 4), caEinzeln);

    // The compact block of four in a row: left-middle, top, bottom, right-middle.
    a.Transport = false;
    q = SymbolSquares(a, 4, TGPRectF(0, 0, 1000, 1000), 0, false);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_LT(q[0].X, q[1].X);
    EXPECT_NEAR(q[1].X, q[2].X, 0.01);
    EXPECT_LT(q[1].Y, q[0].Y);
    EXPECT_GT(q[2].Y, q[0].Y);
    EXPECT_NEAR(q[3].Y, q[0].Y, 0.01);
    EXPECT_GT(q[3].X, q[1].X);

    // Sizes that are negative or not finite draw nothing.
    TCLPSymbolParams bad;
    bad.SymbGroesse = cgsg_Fest;
    // Comparisons such as < and <= are false for NaN, so a plain test for a size below zero would
    // let it through.
    bad.SymbFest = NAN;
    EXPECT_TRUE(SymbolSquares(bad, 2, TGPRectF(0, 0, 100, 100), 0, false).empty());
    EXPECT_TRUE(SymbolSquares(TCLPSymbolParams(), 2, TGPRectF(0, 0, -100, 100), 0, false).empty());
    EXPECT_TRUE(SymbolSquares(TCLPSymbolParams(), 2, TGPRectF(0, 0, INFINITY, 100), 0, false).empty());
}

TEST(CLPArrangement, FrameRadiusIsTenPercentOfTheShorterSideAtMostThirty)
{
    // The frame of thickness 2 is drawn along the field inset by half its thickness.
    EXPECT_FLOAT_EQ(CLPFrameRadius(TGPRectF(1, 1, 998, 498)), 30);
    // A tenth of 98 stays below the limit of 30, while a tenth of 498 above, 49.8, is cut to it.
    EXPECT_NEAR(CLPFrameRadius(TGPRectF(1, 1, 198, 98)), 9.8, 1e-4);
}
