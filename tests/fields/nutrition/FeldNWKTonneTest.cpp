// The nutrition icon field: its defaults and record, and its barrels painted from the nutrition data.
#include "fields/nutrition/FeldNWKTonne.h"

#include "../../document/TestLayout.h"
#include "common/PixelDifference.h"
#include "common/StreamBytes.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/nutrition/NWKInfos.h"
#include "foundation/styles/FontInfo.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Works on the shared nutrition data, cleared before and after each test, because the texts and
// barrels of the field are taken from it.
struct NWKTonne : ::testing::Test {
    void SetUp() override { NWKInfos().Clear(); }
    void TearDown() override { NWKInfos().Clear(); }

    // Takes the marker and the type code 0xFF18 before _Read, as they stand in front of the
    // field's own values, and checks that reading ends exactly at the end of the record.
    static std::unique_ptr<TFeldNWKTonne> Gelesen(const QByteArray& Bytes)
    {
        TBytesReader r(Bytes);
        EXPECT_TRUE(r->ReadBoolean());
        EXPECT_EQ(r->ReadInteger(), 0xFF18);
        auto feld = std::make_unique<TFeldNWKTonne>(nullptr, nullptr, 0, 0);
        feld->_Read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0);
        return feld;
    }
};

} // namespace

TEST_F(NWKTonne, RecordRoundTripsByteExactAndKeepsTheDefaults)
{
    TFeldNWKTonne neu(nullptr, nullptr, 0, 0);
    EXPECT_EQ(neu.TonDarstArt, tdaEnergie2);
    EXPECT_EQ(neu.ProzForm, tpfEllipse);
    EXPECT_EQ(neu.P100Lage, pglOben);
    EXPECT_EQ(neu.TonSchatten->Art(), saSchatten);
    EXPECT_TRUE(neu.ProzFont->UseSize() && neu.ProzFont->UseStyle());
    // Writing what was read must give the same bytes again, so a value that is read in the wrong
    // order or left out shows up without being compared by name.
    const QByteArray bytes = RecordBytes(&neu);
    EXPECT_EQ(RecordBytes(Gelesen(bytes).get()), bytes);

    // A kind the dialog never offers reads back as stored; a copy carries every value.
    neu.TonDarstArt = tdaEnergieKombi;
    neu.PortText = QStringLiteral("je # Portion");
    neu.ProzLFarbe = 0xFF123456;
    neu.BezFont->SetUseColor(true);
    const QByteArray kombi = RecordBytes(&neu);
    EXPECT_EQ(Gelesen(kombi)->TonDarstArt, tdaEnergieKombi);
    TFeldNWKTonne kopie(&neu, 10, 10);
    EXPECT_TRUE(kopie.BezFont->UseColor());
    // Switching the colour off in the copy must leave it on in the original: the copy has a font
    // object of its own and does not share the pointer.
    kopie.BezFont->SetUseColor(false);
    EXPECT_TRUE(neu.BezFont->UseColor());
}

TEST_F(NWKTonne, HostileRecordsGiveDefaultsOrTheReadError)
{
    TFeldNWKTonne feld(nullptr, nullptr, 0, 0);
    ExpectEveryTruncationRefused(RecordBytes(&feld), CurrentSubVersion, [](TReader* reader) {
        // Marker and type code belong to the record that gets shortened, so the callback reads
        // them as well before it hands over to _Read.
        reader->ReadBoolean();
        reader->ReadInteger();
        TFeldNWKTonne ziel(nullptr, nullptr, 0, 0);
        ziel._Read(reader);
    });
    feld.TonDarstArt = TTonDarstArt(200);
    feld.ProzForm = TTonProzForm(200);
    // A count far out of range is read as 0. It is not cut down to the largest allowed one, just
    // as the two unknown enumeration values above give their defaults.
    feld.ProzSterne = 1000000000;
    auto gelesen = Gelesen(RecordBytes(&feld));
    EXPECT_EQ(gelesen->TonDarstArt, tdaEnergie2);
    EXPECT_EQ(gelesen->ProzForm, tpfEllipse);
    EXPECT_EQ(gelesen->ProzSterne, 0);
}

TEST_F(NWKTonne, TextsAroundTheBarrels)
{
    TFeldNWKTonne feld(nullptr, nullptr, 0, 0);
    // No portion has been set, so the cleared data supplies its 100 g.
    EXPECT_EQ(feld.GetPortText(), QStringLiteral("Portion (100 g):"));
    EXPECT_EQ(feld.GetText100(false), QStringLiteral("100g:"));
    NWKInfos().Energie()->SetMenge100(1000);
    // The expected text is put together from Angabe100 itself, so this checks only the joining;
    // the rounding has its own tests with the nutrition data.
    EXPECT_EQ(feld.GetText100(true), QStringLiteral("100g: ") + NWKInfos().Energie()->Angabe100());
    EXPECT_TRUE(feld.GetRMText().startsWith(QStringLiteral("* der Referenzmenge")));
    // With one language in use there is nothing to join, so the separator must not appear.
    EXPECT_FALSE(feld.GetRMText().contains(QStringLiteral(" / ")));
    // In two barrels the energy per 100 g has no percent area, the energy per portion has one.
    EXPECT_FALSE(feld.HatProzBereich(NWKInfos().Energie(), false));
    EXPECT_TRUE(feld.HatProzBereich(NWKInfos().Energie(), true));
    // The missing percent area is a matter of the energy per 100 g in this layout: fat has one per
    // 100 g, even though no amount was set for it.
    EXPECT_TRUE(feld.HatProzBereich(NWKInfos().Fett(), false));
}

TEST_F(NWKTonne, PaintsEveryLayoutKind)
{
    NWKInfos().Energie()->SetMenge100(1000);
    TTestLayout layout;
    for (TTonDarstArt art : {tdaEnergie100, tdaEnergiePort, tdaEnergieVert, tdaEnergieHorz, tdaEnergieKombi, tdaEnergie2,
                             tdaGruppe5, tdaGruppe6}) {
        // A new field for each kind, so nothing worked out for one layout is left over in the
        // next.
        TFeldNWKTonne feld(layout.Bereich(), nullptr, 0, 0);
        feld.TonDarstArt = art;
        feld.SetPosX(0);
        feld.SetPosY(0);
        feld.SetWidth(1200);
        feld.SetHeight(500);
        QImage bild(1200, 500, QImage::Format_ARGB32);
        bild.fill(Qt::white);
        {
            TMyGraphics g(&bild, false, true);
            feld.Paint(&g);
        }
        int farbig = 0;
        // Every second pixel in both directions is enough: 600 x 250 = 150,000 samples, of which
        // more than 1000 must not be white.
        for (int y = 0; y < bild.height(); y += 2)
            for (int x = 0; x < bild.width(); x += 2)
                if (bild.pixel(x, y) != qRgb(255, 255, 255))
                    ++farbig;
        EXPECT_GT(farbig, 1000) << int(art);
    }
}

// A sheet of icons at print resolution is painted from coverage masks (gradients and the barrels'
// clips included); a picture of 24 bits gets the painter's own painting to hold it against.
TEST_F(NWKTonne, MaskedPaintingKeepsThePaintersPixels)
{
    NWKInfos().Energie()->SetMenge100(1000);
    NWKInfos().Fett()->SetMenge100(12.5);
    NWKInfos().SetPortion(25);
    TFeldNWKTonne feld(nullptr, nullptr, 10, 10);
    feld.ChangeWinRect(10, 10, 230, 350);
    feld.TonBreite = 100;
    feld.TonHoehe = 160;
    // Paints the field twice on a new white picture of the given format. Everything but the format
    // is the same on each call, so differences between two results come from the way of painting.
    auto male = [&](QImage::Format Format) {
        QImage bild(720, 470, Format);
        bild.fill(Qt::white);
        TMyGraphics g(&bild, false, true);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        // 254 field units are one inch, so this scale gives 300 pixels per inch.
        g.ScaleTransform(300.0f / 254, 300.0f / 254);
        // Two places a fraction of a pixel apart, as labels of a sheet stand.
        for (const float dx : {0.0f, 300.37f}) {
            // Without Save and Restore the second shift would be added to the first. The shift is
            // scaled too: 300.37 units are about 354.8 pixels, so the two places differ in their
            // fraction of a pixel.
            const GraphicsState s = g.Save();
            g.TranslateTransform(dx, 0.61f);
            feld.Paint(&g);
            g.Restore(s);
        }
        // One common format lets pictures painted in different formats be compared pixel by pixel.
        // The white ground is opaque, so dropping alpha loses nothing.
        return bild.convertToFormat(QImage::Format_RGB32);
    };
    const QImage bezug = male(QImage::Format_RGB888);
    for (const QImage::Format f : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage bild = male(f);
        const auto [most, ink] = PixelDifference(bild, bezug);
        EXPECT_LE(most, 80) << f;
        EXPECT_LE(ink, 0.01) << f;
        int anders = 0;
        // Grey steps up to 8 are let through as rounding at edges. Of the 720 x 470 = 338,400
        // pixels, at most 3384 may differ by more.
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                anders += std::abs(qGray(bild.pixel(x, y)) - qGray(bezug.pixel(x, y))) > 8;
        EXPECT_LE(anders, bild.width() * bild.height() / 100) << f;
        // Painted again from the kept masks: the same pixels.
        EXPECT_EQ(male(f), bild) << f;
    }
}
