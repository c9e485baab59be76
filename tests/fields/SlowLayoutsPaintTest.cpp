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
#include "drawing/text/GPTextCharPaths.h"
#include "fields/text/FeldTextBasis.h"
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
                                           // A nutrition table whose text lines are infinitely high.
                                           TSlowLayout{"fuzz/openlayout-ub-nutrition-text-of-infinite-line-height.tgl",
                                                       true},
                                           // 20 letters on a zig-zag of 30 points that runs ten times the
                                           // field's height down and up: the centred text lies below the label.
                                           TSlowLayout{"hostile/slow-text-on-curve-30-points-20-letters.tgl", false}));

// The zig-zag text's family at ten times its size, saved by the program: 200 letters on its 30 points, its
// 20 letters on a zig-zag of 1,000 points the same way down and up, and 200 letters on that. Each opens and
// paints with every letter laid along the path (where the path leaves the label, so do they).
class TextOnZigZag : public SlowLayouts {};

TEST_F(TextOnZigZag, TenTimesTheLettersOrPointsOpenAndPaint)
{
    const QString original = FixturePath(QStringLiteral("hostile/slow-text-on-curve-30-points-20-letters.tgl"));
    QTemporaryDir dir;
    struct TSize {
        int Letters;
        int Points;
    };
    for (const TSize size : {TSize{200, 30}, TSize{20, 1000}, TSize{200, 1000}}) {
        SCOPED_TRACE(std::to_string(size.Letters) + " letters, " + std::to_string(size.Points) + " points");
        const QString saved = dir.filePath(QStringLiteral("zickzack-%1-%2.tgl").arg(size.Letters).arg(size.Points));
        auto curveText = [this]() -> TFeldTextBasis* {
            for (int32_t i = 0; i < Felder.Count(); ++i)
                if (auto* t = dynamic_cast<TFeldTextBasis*>(Felder.GetItems(i));
                    t && t->TextInfo()->TextPfadTyp() == tptKurve)
                    return t;
            return nullptr;
        };
        {
            TLayoutDatei datei(Layout.get(), &Felder);
            ASSERT_TRUE(datei.LoadLayout(original));
            TFeldTextBasis* text = curveText();
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(text->TextInfo()->CurvePts().size(), 30u);
            const QString letters = text->Text();
            ASSERT_EQ(letters.size(), 20);
            text->SetText(letters.repeated(size.Letters / 20));
            const TPointFDynArray was = text->TextInfo()->CurvePts();
            TPointFDynArray zigzag;
            for (int k = 0; k < size.Points; ++k)
                zigzag.push_back({float(k) / float(size.Points - 1), was[size_t(k % 2)].Y});
            text->TextInfo()->SetCurvePts(zigzag);
            datei.OnSaveDialog = [&saved](const QString&) { return saved; };
            datei.OnAlteVersion = [](const QString&) { return 1; };
            ASSERT_TRUE(datei.SaveLayout(true));
        }
        TLayoutDatei datei(Layout.get(), &Felder);
        ASSERT_TRUE(datei.LoadLayout(saved));
        TFeldTextBasis* text = curveText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->TextInfo()->CurvePts().size(), size_t(size.Points));
        for (const float dpi : {96.0f, 300.0f}) {
            PaintedLabel(dpi);
            ASSERT_NE(text->TextChars(), nullptr) << dpi;
            EXPECT_EQ(text->TextChars()->Count(), size.Letters) << dpi;
        }
    }
}

} // namespace
