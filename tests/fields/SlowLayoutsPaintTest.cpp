// Layouts found to cost minutes or gigabytes for one label, or to paint with undefined behaviour: each is
// opened as the program opens it and its first label painted on screen (100 % zoom) and at 300 dpi.
#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "common/Fixtures.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/MyGraphics.h"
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
    ASSERT_TRUE(datei.LoadLayout(FixturePath(QString::fromLatin1(GetParam().Datei))))
        << meldungen.join(u'|').toStdString();
    EXPECT_GT(Felder.Count(), 0);
    for (const float dpi : {96.0f, 300.0f})
        EXPECT_EQ(AnyInk(PaintedLabel(dpi)), GetParam().Sichtbar) << dpi;
}

INSTANTIATE_TEST_SUITE_P(Files, SlowLayouts,
                         ::testing::Values(TSlowLayout{"hostile/openlayout-slow-table-10x400.tgl", true},
                                           TSlowLayout{"hostile/openlayout-slow-frame-1-coloured-strip.tgl", false},
                                           // Picture effects and passe-partout sizes read into their dialogs' ranges.
                                           TSlowLayout{"hostile/hang-picture-fuzzy-blur-filtersize-1e9.tgl", true},
                                           TSlowLayout{"hostile/slow-picture-gaussian-blur-strength-minus-1e9.tgl", true},
                                           TSlowLayout{"hostile/slow-passepartout-xmas-star-inner-size-1e9.tgl", true},
                                           // A nutrition table whose text lines are infinitely high.
                                           TSlowLayout{"fuzz/openlayout-ub-nutrition-text-of-infinite-line-height.tgl",
                                                       true}));

} // namespace
