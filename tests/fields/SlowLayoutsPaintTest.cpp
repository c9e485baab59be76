// Layouts found to cost minutes or gigabytes for one label, or to paint with undefined behaviour: each is
// opened as the program opens it and its first label painted on screen (100 % zoom) and at 300 dpi.
#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldMengenText.h"
#include "platform/printing/Printer.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TSlowLayout {
    const char* Datei;
    // Whether anything of its label shows: a frame whose strip lies wholly outside it shows nothing.
    bool Sichtbar;
};

class SlowLayouts : public ::testing::TestWithParam<TSlowLayout> {
protected:
    static void SetUpTestSuite()
    {
        RegisterProgramParts();
        static QTemporaryDir sheets;
        InitEtikettenModul({sheets.path(), sheets.path(), sheets.path(), sheets.path()});
        SharedPrinter()->SetScaling(cscMM10);
    }

    void SetUp() override
    {
        GlobalFelderHook = [this] { return &Felder; };
        Layout = std::make_unique<TTGALayout>();
        Blatt.SetEtikettenTyp(etRechteck2);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
    }

    void TearDown() override
    {
        Felder.ClearList();
        Layout.reset();
        GlobalFelderHook = nullptr;
    }

    // The first label at Dpi, white where nothing is painted.
    QImage PaintedLabel(float Dpi)
    {
        TLayoutBereich* bereich = Layout->LayoutEtikett1();
        const float scale = Dpi / 254.0f;
        QImage img(std::max(1, int(bereich->Breite() * scale + 1)), std::max(1, int(bereich->Hoehe() * scale + 1)),
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        TMyGraphics g(&img, false, true);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.ScaleTransform(scale, scale);
        PaintLayoutThumbnail(Layout.get(), &g);
        return img;
    }

    TEtikettenBlatt Blatt;
    TTGAFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

bool AnyInk(const QImage& Img)
{
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (Img.pixel(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

TEST_P(SlowLayouts, OpenAndPaintTheirFirstLabel)
{
    TLayoutDatei datei(Layout.get(), &Felder);
    QStringList meldungen;
    datei.OnMeldung = [&](const QString& Titel, const QStringList&) { meldungen << Titel; };
    // A packed file is opened as it unpacks.
    const QString name = QString::fromLatin1(GetParam().Datei);
    QTemporaryDir unpacked;
    const QString path = name.endsWith(QLatin1String(".gz")) ? UnpackGzipFixture(name, unpacked.path()) : FixturePath(name);
    ASSERT_FALSE(path.isEmpty()) << GetParam().Datei;
    ASSERT_TRUE(datei.LoadLayout(path)) << meldungen.join(u'|').toStdString();
    EXPECT_GT(Felder.Count(), 0);
    for (const float dpi : {96.0f, 300.0f})
        EXPECT_EQ(AnyInk(PaintedLabel(dpi)), GetParam().Sichtbar) << dpi;
}

// The rich-text family ten times the size, written by the program into the rich-text area of the file
// found: 300,000 paragraphs; 100,000 tab stops and 100,000 paragraphs; a font table of 1,000,000 entries.
// Each is read back whole and its first label painted on screen and at 300 dpi.
TEST_F(SlowLayouts, RichTextFamilyTenTimesTheSize)
{
    QByteArray tabs = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20";
    for (int k = 1; k <= 100000; ++k)
        tabs += "\\tx" + QByteArray::number(k * 20);
    tabs += ' ' + QByteArray("a\\tab b\\par ").repeated(100000) + '}';
    QByteArray fonts = "{\\rtf1\\ansi{\\fonttbl";
    for (int k = 0; k < 1000000; ++k)
        fonts += "{\\f" + QByteArray::number(k) + "\\fnil Schrift " + QByteArray::number(k) + ";}";
    fonts += "}\\pard\\f999999\\fs20 Zeile\\par\\f1 Zeile\\par}";
    const QByteArray family[] = {
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 " + QByteArray("Zeile\\par ").repeated(300000) + '}',
        tabs, fonts};
    QTemporaryDir dir;
    for (const QByteArray& rtf : family) {
        TLayoutDatei datei(Layout.get(), &Felder);
        datei.OnMeldung = [](const QString&, const QStringList&) {};
        ASSERT_TRUE(datei.LoadLayout(FixturePath(QStringLiteral("hostile/mem-richtext-10000-tab-stops-10000-paragraphs.tgl"))));
        int32_t areas = 0;
        for (int32_t i = 0; i < Felder.Count(); ++i)
            if (auto* feld = dynamic_cast<TFeldMengenText*>(Felder.GetItems(i))) {
                feld->SetMengenText(QString::fromLatin1(rtf));
                ++areas;
            }
        ASSERT_EQ(areas, 1);
        const QString path = dir.filePath(QStringLiteral("familie.tgl"));
        datei.OnSaveDialog = [&](const QString&) { return path; };
        ASSERT_TRUE(datei.SaveLayout(true));
        ASSERT_TRUE(datei.LoadLayout(path));
        int32_t read = 0;
        for (int32_t i = 0; i < Felder.Count(); ++i)
            if (const auto* feld = dynamic_cast<const TFeldMengenText*>(Felder.GetItems(i)))
                read += feld->MengenText().size() == rtf.size();
        EXPECT_EQ(read, 1);
        for (const float dpi : {96.0f, 300.0f})
            PaintedLabel(dpi);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SlowLayouts,
                         ::testing::Values(TSlowLayout{"hostile/openlayout-slow-table-10x400.tgl", true},
                                           TSlowLayout{"hostile/openlayout-slow-frame-1-coloured-strip.tgl", false},
                                           // Rich-text areas whose label, painted as here, shows no ink.
                                           TSlowLayout{"hostile/mem-richtext-10000-tab-stops-10000-paragraphs.tgl", false},
                                           TSlowLayout{"hostile/slow-richtext-100000-paragraphs.tgl.gz", false},
                                           // Barcodes of far more digits than their symbols hold.
                                           TSlowLayout{"hostile/mem-gs1-datamatrix-100000-digits.tgl", true},
                                           TSlowLayout{"hostile/slow-2of5-1000000-digits.tgl.gz", true},
                                           // A nutrition table whose text lines are infinitely high.
                                           TSlowLayout{"fuzz/openlayout-ub-nutrition-text-of-infinite-line-height.tgl",
                                                       true}));

} // namespace
