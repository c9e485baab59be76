#include "fields/table/TGA_FeldTabelle.h"

#include "../../document/TestLayout.h"
#include "PdfWords.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/graphics/RowBandCount.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/printing/Printer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

namespace {

constexpr ARGB Gelb = 0xFFFFFF00, Cyan = 0xFF00FFFF, Magenta = 0xFFFF00FF, Gruen = 0xFF00FF00, Blau = 0xFF0000FF;
constexpr float Rand = 20; // white margin round the content rectangle in the pictures

void Farbe(TFillInfo* Fill, ARGB Color) { Fill->Reset(bfColor1, Color, Color, true); }

// The table of the checks: fixed (20 mm), relative (the rest) and automatic column, header row of
// 5 mm, two rows of 6 mm, 4-unit black outer lines, 2-unit red separators, gaps of 1 mm, every part
// filled in its own colour.
std::unique_ptr<TTGA_FeldTabelle> DreiSpalten(TLayoutBereich* Bereich)
{
    auto t = std::make_unique<TTGA_FeldTabelle>(Bereich, nullptr, 0, 0);
    t->SetUseParentFont(false);
    t->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    t->DefinedFontInfo()->SetSize(10);
    t->SetSpKHoeheAuto(false);
    t->SetSpKHoeheFix(50);
    t->SetInhHoeheAuto(false);
    t->SetInhHoeheFix(60);
    *t->HorzAussen() = *t->VertAussen() = {true, 4, 0xFF000000, DashStyleSolid};
    *t->HorzTrenn() = *t->VertTrenn() = {true, 2, 0xFFFF0000, DashStyleSolid};
    Farbe(t->ZWrFuellung(), Gruen);
    Farbe(t->SpKFuellung(), Blau);
    t->AddSpalte();
    t->AddSpalte();
    t->SetInhalte(2, {{"Mehl", "Zucker"}, {"500 g", "20 g"}, {"Deutschland", "Zuckerrübenland"}});
    const char* titel[3] = {"Zutat", "Menge", "Herkunft"};
    const ARGB farben[3] = {Gelb, Cyan, Magenta};
    for (int32_t i = 0; i < 3; ++i) {
        TTabSpalte* sp = t->GetSpalte(i);
        sp->SetTitel(QString::fromUtf8(titel[i]));
        Farbe(sp->Fuellung(), farben[i]);
    }
    t->GetSpalte(1)->SetBreite(tsbRelativ);
    t->GetSpalte(1)->SetBreiteRelativ(0);
    t->GetSpalte(1)->SetInhHAlignment(taRightJustify);
    t->GetSpalte(2)->SetBreite(tsbAuto);
    return t;
}

// Zeilen rows of texts in the three columns of the table.
void VieleZeilen(TTGA_FeldTabelle& Tabelle, int Zeilen)
{
    QStringList eins, zwei, drei;
    for (int r = 0; r < Zeilen; ++r) {
        eins << QStringLiteral("Zeile %1").arg(r);
        zwei << QString::number(r * 7 % 1000);
        drei << QStringLiteral("%1 g").arg(r % 17);
    }
    Tabelle.SetInhalte(Zeilen, {eins, zwei, drei});
}

// The table laid out into the content rectangle (0, 0, W, H), one pixel per field unit, on white.
QImage Bild(TFeldTabelle& Tabelle, float W, float H)
{
    QImage image(int(W + 2 * Rand), int(H + 2 * Rand), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, false);
        g.TranslateTransform(Rand, Rand);
        Tabelle.PaintTabelle(&g, TGPRectF{0, 0, W, H});
    }
    return image;
}

// The colour at a point of the content rectangle's frame.
QRgb PixelBei(const QImage& Image, float X, float Y) { return Image.pixel(int(X + Rand), int(Y + Rand)) | 0xFF000000u; }

bool Ist(QRgb P, ARGB Farbe)
{
    return std::abs(qRed(P) - int((Farbe >> 16) & 0xFF)) < 40 && std::abs(qGreen(P) - int((Farbe >> 8) & 0xFF)) < 40 &&
        std::abs(qBlue(P) - int(Farbe & 0xFF)) < 40;
}

// Where a colour runs along the row at Y, from the first pixel of it: [start, end) in field units.
std::pair<float, float> Lauf(const QImage& Image, ARGB Farbe, float Y)
{
    int x = 0;
    const int y = int(Y + Rand);
    while (x < Image.width() && !Ist(Image.pixel(x, y), Farbe))
        ++x;
    int e = x;
    while (e < Image.width() && Ist(Image.pixel(e, y), Farbe))
        ++e;
    return {float(x) - Rand, float(e) - Rand};
}

float TextBreite(const QString& Text)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(1000);
    return float(QFontMetricsF(font).horizontalAdvance(Text)) * (10 * 254.0f / 72) / 1000;
}

struct FeldTabellePaintTest : ::testing::Test {
    TTestLayout layout;
};

} // namespace

TEST_F(FeldTabellePaintTest, ThreeColumnsWithHeaderPaintWhereTheirWidthsAndHeightsPutThem)
{
    auto t = DreiSpalten(layout.Bereich());
    const QImage image = Bild(*t, 600, 300);
    // Outer lines of 4 take their room: the cells start at 4; header 4..54, rows 64..124 and 134..194.
    EXPECT_FLOAT_EQ(t->SpKHoeheAkt(), 50);
    const auto gelb = Lauf(image, Gelb, 68);
    EXPECT_NEAR(gelb.first, 4, 1);
    EXPECT_NEAR(gelb.second, 204, 1) << "fixed column of 20 mm";
    const auto magenta = Lauf(image, Magenta, 68);
    const float breite = TextBreite(QStringLiteral("Zuckerrübenland")) + 2;
    EXPECT_NEAR(magenta.second - magenta.first, breite, 3) << "automatic column: widest text and text distances";
    EXPECT_NEAR(magenta.second, 596, 1);
    const auto cyan = Lauf(image, Cyan, 68);
    EXPECT_NEAR(cyan.first, 214, 1);
    EXPECT_NEAR(cyan.second, magenta.first - 10, 1) << "the relative column takes the rest";

    struct TProbe {
        const char* Was;
        float X, Y;
        ARGB Farbe;
    };
    const TProbe proben[] = {
        {"header cell", 100, 8, Blau},
        {"first row", 10, 66, Gelb},
        {"second row", 10, 192, Gelb},
        {"gap between the columns", 207, 100, Gruen},
        {"gap between the rows", 100, 126, Gruen},
        {"separator under the header", 100, 59, 0xFFFF0000},
        {"separator between the rows", 100, 129, 0xFFFF0000},
        {"separator between the columns", 209, 100, 0xFFFF0000},
        {"top outer line", 300, 1, 0xFF000000},
        {"bottom outer line", 300, 196, 0xFF000000},
        {"left outer line", 1, 100, 0xFF000000},
        {"right outer line", 598, 100, 0xFF000000},
        {"below the table", 300, 250, 0xFFFFFFFF},
        {"row text", 20, 94, 0xFF000000},
    };
    for (const TProbe& p : proben) {
        // Text is antialiased: the darkest pixel of a small box stands for it.
        QRgb farbe = PixelBei(image, p.X, p.Y);
        if (p.Farbe == 0xFF000000 && std::string(p.Was) == "row text")
            for (int dx = 0; dx < 30; ++dx)
                if (qGray(PixelBei(image, p.X + float(dx), p.Y)) < qGray(farbe))
                    farbe = PixelBei(image, p.X + float(dx), p.Y);
        EXPECT_TRUE(Ist(farbe, p.Farbe)) << p.Was << ": " << std::hex << farbe;
    }
}

TEST_F(FeldTabellePaintTest, ColumnWidthsFromTheirModes)
{
    struct TFall {
        const char* Name;
        std::vector<std::pair<TTabSpBreite, float>> Spalten; // mode and fixed width or per cent
        float Breite;                                        // content width
        std::vector<float> Erwartet;
    };
    const TFall faelle[] = {
        {"30 and 0 per cent share what the fixed column leaves",
         {{tsbFest, 200}, {tsbRelativ, 30}, {tsbRelativ, 0}},
         1220,
         {200, 300, 700}},
        {"per cents above 100 are scaled to their sum", {{tsbRelativ, 100}, {tsbRelativ, 50}}, 910, {600, 300}},
        {"per cents below 100 leave the rest free", {{tsbRelativ, 25}, {tsbRelativ, 25}}, 810, {200, 200}},
        {"two columns without share split the rest",
         {{tsbRelativ, 0}, {tsbFest, 100}, {tsbRelativ, 0}},
         920,
         {400, 100, 400}},
        {"no room left: relative columns get nothing", {{tsbFest, 500}, {tsbRelativ, 50}}, 400, {400, 0}},
    };
    const ARGB farben[3] = {Gelb, Cyan, Magenta};
    for (const TFall& f : faelle) {
        TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
        *t.HorzAussen() = *t.VertAussen() = *t.HorzTrenn() = *t.VertTrenn() = TTabLinienInfo{};
        t.SetSpKZeigen(false);
        t.ZWrFuellung()->SetDoFill(false);
        t.SetInhalte(1, {});
        for (size_t i = 1; i < f.Spalten.size(); ++i)
            t.AddSpalte();
        for (size_t i = 0; i < f.Spalten.size(); ++i) {
            TTabSpalte* sp = t.GetSpalte(int32_t(i));
            sp->SetBreite(f.Spalten[i].first);
            sp->SetBreiteFest(f.Spalten[i].second);
            sp->SetBreiteRelativ(f.Spalten[i].second);
            Farbe(sp->Fuellung(), farben[i]);
        }
        const QImage image = Bild(t, f.Breite, 100);
        for (size_t i = 0; i < f.Erwartet.size(); ++i) {
            const auto lauf = Lauf(image, farben[i], 15);
            const float breite = std::max(lauf.second - lauf.first, 0.0f);
            EXPECT_NEAR(breite, f.Erwartet[i], 1.5) << f.Name << ", column " << i;
        }
    }
}

TEST_F(FeldTabellePaintTest, AutomaticSizesAreBounded)
{
    // A long text in an automatic column stops at its maximum width plus the text distances; a
    // wrapping text raises its row up to the maximum height.
    TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
    t.SetUseParentFont(false);
    t.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    t.DefinedFontInfo()->SetSize(6); // lines of 24 units
    *t.HorzAussen() = *t.VertAussen() = *t.HorzTrenn() = *t.VertTrenn() = TTabLinienInfo{};
    t.SetSpKZeigen(false);
    t.ZWrFuellung()->SetDoFill(false);
    t.SetHorzTextAbst(5);
    t.SetVertTextAbst(4);
    t.SetInhHoeheMin(30);
    t.SetInhHoeheMax(100);
    t.SetHorzFeldAusr(halLeft);
    t.AddSpalte();
    t.SetInhalte(3,
                 {{"kurz", "Ein Text, der in dieser schmalen Spalte mehrmals umbricht und dann noch weiter geht", "x"},
                  {"x", "x", "Das ist viel zu lang"}});
    TTabSpalte* fest = t.GetSpalte(0);
    fest->SetBreiteFest(150);
    fest->SetWordBreak(true);
    Farbe(fest->Fuellung(), Gelb);
    TTabSpalte* automatisch = t.GetSpalte(1);
    automatisch->SetBreite(tsbAuto);
    automatisch->SetBreiteMax(120);
    Farbe(automatisch->Fuellung(), Cyan);
    const QImage image = Bild(t, 800, 400);

    const auto cyan = Lauf(image, Cyan, 5);
    EXPECT_NEAR(cyan.second - cyan.first, 130, 1);
    // Rows: the single lines at the minimum plus 2 x 4; the wrapped one three lines up to 100.
    const auto spalte = [&](float Y) { return Ist(PixelBei(image, 2, Y), Gelb); };
    EXPECT_TRUE(spalte(36));
    EXPECT_FALSE(spalte(42)) << "gap after the first row of 30 + 8";
    EXPECT_TRUE(spalte(50));
    EXPECT_TRUE(spalte(146));
    EXPECT_FALSE(spalte(152)) << "gap after the second row, at most 100";
    EXPECT_TRUE(spalte(160));
    EXPECT_FALSE(spalte(198));
}

TEST_F(FeldTabellePaintTest, TableWithoutRowsShowsOnlyItsHeader)
{
    TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
    Farbe(t.SpKFuellung(), Blau);
    Farbe(t.ZWrFuellung(), Gruen);
    t.HorzTrenn()->tliFarbe = 0xFFFF0000;
    t.HorzTrenn()->tliDicke = 3;
    const QImage image = Bild(t, 400, 200);
    const float hS = t.SpKHoeheAkt();
    EXPECT_GT(hS, 30);
    // Centred: the one 20 mm column sits at 100..300 under its outer lines of 0.1.
    const auto blau = Lauf(image, Blau, hS / 2);
    EXPECT_NEAR(blau.first, 100, 1);
    EXPECT_NEAR(blau.second, 300, 1);
    for (float y = hS + 2; y < 200; y += 5)
        ASSERT_TRUE(Ist(PixelBei(image, 200, y), 0xFFFFFFFF)) << "nothing under the header at " << y;
}

TEST_F(FeldTabellePaintTest, CellEffectAndShadowUseTheStoredWidthAndOffsetInFieldUnits)
{
    // Offset 30 and frame width 10 are 3 mm and 1 mm, as the property frames show them.
    TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
    *t.HorzAussen() = *t.VertAussen() = *t.HorzTrenn() = *t.VertTrenn() = TTabLinienInfo{};
    t.SetSpKZeigen(false);
    t.ZWrFuellung()->SetDoFill(false);
    t.SetHorzFeldAusr(halLeft);
    t.SetInhHoeheAuto(false);
    t.SetInhHoeheFix(100);
    t.SetInhalte(1, {});
    Farbe(t.GetSpalte(0)->Fuellung(), Gelb);
    t.SetInhEffekt(ieRahmen);
    t.SetInhRahmenFarbe(Blau);
    t.SetInhSchatten(true);
    t.SetInhStaerke(1);
    const QImage image = Bild(t, 600, 300);
    // Cell 0..200 x 0..100: the frame covers its outer 10 units, the shadow lies 30 further on.
    EXPECT_TRUE(Ist(PixelBei(image, 8, 50), Blau));
    EXPECT_TRUE(Ist(PixelBei(image, 100, 8), Blau));
    EXPECT_TRUE(Ist(PixelBei(image, 12, 50), Gelb));
    EXPECT_TRUE(Ist(PixelBei(image, 220, 60), 0xFF000000)) << "shadow right of the cell";
    EXPECT_TRUE(Ist(PixelBei(image, 120, 125), 0xFF000000)) << "shadow under the cell";
    EXPECT_TRUE(Ist(PixelBei(image, 235, 60), 0xFFFFFFFF));
    EXPECT_TRUE(Ist(PixelBei(image, 20, 115), 0xFFFFFFFF)) << "the shadow starts 30 to the right";
}

TEST_F(FeldTabellePaintTest, PrintedTextsStandInTheirCells)
{
    auto t = DreiSpalten(layout.Bereich());
    t->SetWidth(710);
    t->SetHeight(310);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("tabelle.pdf"));
    TPrinter printer(TPrinterEnumerator{});
    printer.SetScaling(cscMM10);
    printer.SetFileName(pdf);
    printer.BeginDoc();
    {
        TMyGraphics g(&printer, true);
        AnsichtFlags.Printing = true;
        t->Paint(&g);
        AnsichtFlags.Printing = false;
    }
    printer.EndDoc();
    const auto woerter = PdfWordBoxes(pdf);
    ASSERT_FALSE(woerter.empty());
    const auto box = [&](const char* Text) {
        const auto it = woerter.find(QString::fromUtf8(Text));
        return it == woerter.end() ? QRectF() : it->second;
    };
    // Field units from points.
    const auto u = [](double Pt) { return Pt * 254 / 72; };
    const QRectF zutat = box("Zutat"), mehl = box("Mehl"), zucker = box("Zucker");
    const QRectF gramm = box("g"), menge = box("Menge"), herkunft = box("Herkunft"), land = box("Deutschland");
    for (const QRectF& b : {zutat, mehl, zucker, gramm, menge, herkunft, land})
        ASSERT_FALSE(b.isNull()) << [&] {
            QString all;
            for (const auto& [w, r] : woerter)
                all += w + QStringLiteral(" ");
            return all.toStdString();
        }();
    // Left-aligned texts of a column start together; the next column starts W + GH further on.
    EXPECT_NEAR(u(mehl.left()), u(zutat.left()), 2);
    EXPECT_NEAR(u(zucker.left()), u(mehl.left()), 2);
    EXPECT_NEAR(u(menge.left() - zutat.left()), 210, 2);
    // The right-aligned column ends its texts TA before the automatic column's cells (GH = 10).
    EXPECT_NEAR(u(herkunft.left() - gramm.right()), 1 + 10 + 1, 3);
    EXPECT_NEAR(u(land.left()), u(herkunft.left()), 2);
    // Rows 70 apart, the first row's middle 65 below the header's.
    EXPECT_NEAR(u(zucker.center().y() - mehl.center().y()), 70, 2);
    EXPECT_NEAR(u(mehl.center().y() - zutat.center().y()), 65, 2);
    // The field's content rectangle is 5 in from its edge; the table fills it, so the header text
    // sits 5 + 4 + 1 from the field's left edge. The field's left edge is the PDF's origin here.
    EXPECT_NEAR(u(zutat.left()), 10, 3);
}

TEST_F(FeldTabellePaintTest, AreaFollowsTheTableAndTheDraftShowsOnlyTheName)
{
    TTGA_FeldTabelle t(layout.Bereich(), nullptr, 100, 100);
    t.SetWidth(600);
    t.SetHeight(300);
    t.SetDoOuterFill(true);
    t.OuterFill()->SetLineWidth(10);
    t.InnerFill()->SetDoFill(true);
    Farbe(t.GetSpalte(0)->Fuellung(), Gelb);
    t.SetInhalte(1, {});
    const auto paint = [&] {
        QImage image(1000, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            TMyGraphics g(&image, false, false);
            t.Paint(&g);
        }
        return image;
    };
    const auto weiss = [](QRgb P) { return Ist(P, 0xFFFFFFFF); };
    // The field spans 100..700; its one column of 200 sits in the middle, 300..500.
    QImage image = paint();
    EXPECT_TRUE(Ist(image.pixel(400, 180), Gelb));
    EXPECT_FALSE(weiss(image.pixel(250, 250))) << "the area fills the whole field";

    t.SetDynBreite(true);
    image = paint();
    EXPECT_TRUE(Ist(image.pixel(400, 180), Gelb));
    EXPECT_TRUE(weiss(image.pixel(250, 250))) << "the area keeps to the table's width";
    EXPECT_FALSE(weiss(image.pixel(289, 250))) << "its line round the table, past the field distance";
    EXPECT_TRUE(weiss(image.pixel(280, 250)));
    EXPECT_FALSE(weiss(image.pixel(400, 380))) << "and the field's height";

    AnsichtFlags.DesignView = true;
    image = paint();
    AnsichtFlags.DesignView = false;
    EXPECT_TRUE(Ist(image.pixel(310, 150), 0xFFC0C0C0)) << "a draft shows a silver box with the name";
    EXPECT_FALSE(Ist(image.pixel(400, 180), Gelb));
}

TEST_F(FeldTabellePaintTest, GapFillLeavesEveryCellAlone)
{
    // Column 0 fills its header cell with its whole-column fill while the header row has one fill
    // of its own: the gap fill must still leave that header cell alone.
    auto t = DreiSpalten(layout.Bereich());
    *t->HorzTrenn() = *t->VertTrenn() = TTabLinienInfo{};
    t->SetSpKKomplett(true);
    t->GetSpalte(0)->SetFuellungKomplett(true);
    t->GetSpalte(0)->SetFuellungAuchSpK(true);
    QImage image = Bild(*t, 600, 300);
    EXPECT_TRUE(Ist(PixelBei(image, 100, 8), Gelb)) << "header cell of the whole-column fill";
    EXPECT_TRUE(Ist(PixelBei(image, 300, 8), Blau)) << "header cell of the header fill";
    EXPECT_TRUE(Ist(PixelBei(image, 100, 59), Gruen)) << "gap under the header";

    // Without a header row the gaps of the first row are gaps like the others, also when the
    // header's own band would be left out of the gap fill.
    t->SetSpKZeigen(false);
    t->SetZwrSpKoepfe(false);
    image = Bild(*t, 600, 300);
    EXPECT_TRUE(Ist(PixelBei(image, 100, 8), Gelb)) << "first row now at the top";
    EXPECT_TRUE(Ist(PixelBei(image, 209, 8), Gruen)) << "gap between the columns in the first row";
    EXPECT_TRUE(Ist(PixelBei(image, 209, 100), Gruen));
}

// A new table as the tool draws it (one column, the default sizes), two rows typed in, in a field of
// 32 x 16 mm: at any zoom the second row's text is drawn, and nothing of the table lies outside the field.
TEST_F(FeldTabellePaintTest, EveryRowIsDrawnAndNothingBeyondTheField)
{
    auto t = std::make_unique<TTGA_FeldTabelle>(layout.Bereich(), nullptr, 0, 0);
    t->SetPosX(0);
    t->SetPosY(0);
    t->SetWidth(320);
    t->SetHeight(160);
    for (const float zoom : {1.0f, 0.35f, 2.5f}) {
        const auto bild = [&](const QString& Zweite) {
            t->SetInhalte(2, {{QStringLiteral("100 g"), Zweite}});
            QImage image(int(700 * zoom), int(500 * zoom), QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                TMyGraphics g(&image, false, true);
                g.ScaleTransform(zoom, zoom);
                g.TranslateTransform(100, 100);
                t->Paint(&g);
            }
            return image;
        };
        const QImage beide = bild(QStringLiteral("60 g")), erste = bild(QString());
        EXPECT_NE(beide, erste) << "the second row is not drawn at zoom " << zoom;
        QRect ink;
        for (int y = 0; y < beide.height(); ++y)
            for (int x = 0; x < beide.width(); ++x)
                if (qGray(beide.pixel(x, y)) < 160)
                    ink |= QRect(x, y, 1, 1);
        const QRectF feld(100 * zoom, 100 * zoom, 320 * zoom, 160 * zoom);
        EXPECT_TRUE(feld.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << "zoom " << zoom;
    }
}

// A cell without room for its text shows none of it, whatever leaves no room: rows of no height, of
// one that is no number or below 0, text distances beyond the row, columns of no width. Fills and
// lines are off, so any ink is text; the same table with room shows its texts.
TEST_F(FeldTabellePaintTest, CellsWithoutRoomShowNoText)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct TFall {
        const char* Name;
        float Hoehe, Abstand, Breite;
        bool Tinte;
    };
    const TFall faelle[] = {
        {"room", 60, 1, 200, true},
        {"rows of height 0", 0, 1, 200, false},
        {"rows of height NaN", nan, 1, 200, false},
        {"rows of negative height", -60, 1, 200, false},
        {"text distance beyond the row", 60, 30, 200, false},
        {"columns of width 0", 60, 1, 0, false},
    };
    for (const TFall& f : faelle) {
        TTGA_FeldTabelle t(layout.Bereich(), nullptr, 0, 0);
        t.SetUseParentFont(false);
        t.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        t.DefinedFontInfo()->SetSize(10);
        *t.HorzAussen() = *t.VertAussen() = *t.HorzTrenn() = *t.VertTrenn() = TTabLinienInfo{};
        t.SetSpKZeigen(false);
        t.ZWrFuellung()->SetDoFill(false);
        t.SetInhHoeheAuto(false);
        t.SetInhHoeheFix(f.Hoehe);
        t.SetVertTextAbst(f.Abstand);
        t.AddSpalte();
        QStringList texte;
        for (int r = 0; r < 1000; ++r)
            texte << QStringLiteral("Zeile %1").arg(r);
        t.SetInhalte(1000, {texte, texte});
        for (int32_t i = 0; i < 2; ++i) {
            t.GetSpalte(i)->SetBreiteFest(f.Breite);
            t.GetSpalte(i)->Fuellung()->SetDoFill(false);
        }
        const QImage image = Bild(t, 600, 300);
        bool tinte = false;
        for (int y = 0; y < image.height() && !tinte; ++y)
            for (int x = 0; x < image.width() && !tinte; ++x)
                tinte = image.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_EQ(tinte, f.Tinte) << f.Name;
    }
}

namespace {

// A table whose columns count the texts they measure for automatic heights.
struct TZaehlSpalte : TTGA_TabSpalte {
    using TTGA_TabSpalte::GetAutoHoehen;
    using TTGA_TabSpalte::TTGA_TabSpalte;
    void GetAutoHoehen(const TFontInfo* AktFontInfo, TMyGraphics* Graphics, std::unique_ptr<TGPFont>& FontInh,
                       std::unique_ptr<TGPFont>& Wingdings, const QStringList& Inhalte, float Breite,
                       std::vector<float>& Hoehen) override
    {
        *Gemessen += std::min(int64_t{Inhalte.size()}, int64_t(Hoehen.size()));
        TTGA_TabSpalte::GetAutoHoehen(AktFontInfo, Graphics, FontInh, Wingdings, Inhalte, Breite, Hoehen);
    }
    int64_t* Gemessen = nullptr;
};

struct TZaehlTabelle : TTGA_FeldTabelle {
    using TTGA_FeldTabelle::TTGA_FeldTabelle;
    std::unique_ptr<TTabSpalte> NewSpalte(const TFontInfo* FeldFont) const override
    {
        auto spalte = std::make_unique<TZaehlSpalte>(FeldFont);
        spalte->Gemessen = &Gemessen;
        return spalte;
    }
    mutable int64_t Gemessen = 0;
};

} // namespace

// Automatic heights are measured only as far as the rows reach into the field. Of 100,000 rows of 32
// units (one line, gap included) in a field of 4,000, the first 125 fill it: they are measured, in blocks,
// and not many more. And where texts wrap among the rows, the long table shows as its first 100 rows do
// in a field that holds them all, placed at the bottom of its field as at the top.
TEST_F(FeldTabellePaintTest, AutomaticHeightsAreMeasuredOnlyAsFarAsTheFieldShows)
{
    QStringList eins, zwei, umbruch;
    for (int r = 0; r < MaxTabZeilen; ++r) {
        eins << QStringLiteral("Zeile %1").arg(r);
        zwei << QString::number(r);
        umbruch << (r % 7 == 3 ? QStringLiteral("Ein Text, der in der Spalte umbricht, Zeile %1").arg(r) : eins.back());
    }
    const auto tabelle = [&](const QStringList& Erste, int32_t Zeilen, TVAlignment Ausr) {
        auto t = std::make_unique<TZaehlTabelle>(layout.Bereich(), nullptr, 0, 0);
        t->SetUseParentFont(false);
        t->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        t->DefinedFontInfo()->SetSize(10);
        t->SetSpKZeigen(false);
        t->SetInhHoeheAuto(true);
        t->SetInhHoeheMin(20);
        t->SetInhHoeheMax(300);
        t->SetVertFeldAusr(Ausr);
        t->AddSpalte();
        t->AddSpalte();
        t->DeleteSpalte(0);
        t->GetSpalte(0)->SetBreiteFest(200);
        t->GetSpalte(0)->SetWordBreak(true);
        t->GetSpalte(1)->SetBreiteFest(100);
        t->SetInhalte(Zeilen, {Erste.mid(0, Zeilen), zwei.mid(0, Zeilen)});
        return t;
    };
    auto t = tabelle(eins, MaxTabZeilen, valTop);
    Bild(*t, 300, 4000);
    EXPECT_GE(t->Gemessen, 2 * 125);
    EXPECT_LE(t->Gemessen, 2 * (2 * 125 + 64));

    const auto bild = [&](int32_t Zeilen, float Hoehe, TVAlignment Ausr) {
        // Down to just above the shorter field's bottom line.
        return Bild(*tabelle(umbruch, Zeilen, Ausr), 300, Hoehe).copy(0, 0, int(300 + 2 * Rand), int(Rand + 3990));
    };
    const QImage alle = bild(100, 6000, valTop);
    for (const TVAlignment ausr : {valTop, valBottom})
        EXPECT_EQ(bild(MaxTabZeilen, 4000, ausr), alle) << "placement " << int(ausr);
}

// A table of many rows on a picture is painted in bands of its rows at the same time: every pixel as
// one thread painting the bands makes it, whatever the place of the table within the pixels, with cells that
// touch, translucent colours over each other, dashed lines and rows whose edges fall inside pixels,
// and a band edge anywhere in a cell, a gap or a line. A shadow keeps the table in one paint.
TEST_F(FeldTabellePaintTest, ManyRowsPaintedInBandsAtOnceMatchOnePaintPixelForPixel)
{
    struct TFall {
        const char* Name;
        float Scale, DX, DY;
        float Gap;
        ARGB Zelle, Luecke;
        DashStyle Strich;
        bool Schatten, Kopf;
    };
    const TFall faelle[] = {
        {"plain, gaps of 1 mm", 1, 0, 0, 10, Gelb, Gruen, DashStyleSolid, false, true},
        {"moved and scaled within pixels", 0.73f, 0.37f, 0.81f, 10, Gelb, Gruen, DashStyleSolid, false, true},
        {"cells that touch, dashed lines", 1.21f, 0.5f, 0.13f, 0, Cyan, Gruen, DashStyleDash, false, false},
        {"translucent cells and gaps", 0.9f, 0.25f, 0.6f, 3, 0x80FF00FF, 0x6000FF00, DashStyleDot, false, true},
        {"a shadow", 1, 0.5f, 0.5f, 10, Gelb, Gruen, DashStyleSolid, true, true},
    };
    // Rows enough for 12 to 16 bands at every scale: band edges at many places within a row.
    constexpr int zeilen = 120;
    for (const TFall& f : faelle) {
        auto t = DreiSpalten(layout.Bereich());
        VieleZeilen(*t, zeilen);
        t->SetInhHoeheFix(61.3f);
        t->SetHorzAbstand(f.Gap);
        t->SetVertAbstand(f.Gap);
        t->SetSpKZeigen(f.Kopf);
        t->SetInhSchatten(f.Schatten);
        t->SetInhVersatz(7);
        Farbe(t->ZWrFuellung(), f.Luecke);
        Farbe(t->GetSpalte(1)->Fuellung(), f.Zelle);
        t->HorzTrenn()->tliStil = f.Strich;
        t->VertTrenn()->tliStil = f.Strich;
        const float w = 600, h = zeilen * (61.3f + f.Gap) + 60;
        const auto bild = [&](int Baender) {
            TMyGraphics::SetRowBandThreads(Baender);
            QImage image(int((w + 2 * Rand) * f.Scale) + 2, int((h + 2 * Rand) * f.Scale) + 2, QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                TMyGraphics g(&image, false, false);
                g.TranslateTransform(f.DX, f.DY);
                g.ScaleTransform(f.Scale, f.Scale);
                g.TranslateTransform(Rand, Rand);
                t->PaintTabelle(&g, TGPRectF{0, 0, w, h});
            }
            TMyGraphics::SetRowBandThreads(0);
            return image;
        };
        const QImage eines = bild(1);
        ASSERT_GE(eines.height(), 4 * 512 + 1) << f.Name << ": too few rows for bands";
        for (const int baender : {2, 3, 4}) {
            const QImage baendrig = bild(baender);
            int anders = 0;
            for (int y = 0; y < eines.height() && anders == 0; ++y)
                if (std::memcmp(eines.constScanLine(y), baendrig.constScanLine(y), size_t(eines.bytesPerLine())) != 0)
                    anders = y + 1;
            EXPECT_EQ(anders, 0) << f.Name << ", " << baender << " bands: first row that differs is " << anders - 1;
        }
        // The last rows are painted: the bands reach the end of the table.
        int tinte = 0;
        for (int y = eines.height() * 19 / 20; y < eines.height(); ++y)
            for (int x = 0; x < eines.width(); ++x)
                tinte += eines.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_GT(tinte, eines.width()) << f.Name;
    }
}

// A tall table whose first paint in each face is banded, by 8 to 16 threads at once, at a scale no
// paint used before: every family of outlines installed in each of its four styles, the columns at three
// sizes of their own, so the threads make the raw fonts and fill the glyph caches of each face at the same
// time. Each banded picture must match the table painted in one go on this thread, pixel for pixel.
TEST_F(FeldTabellePaintTest, BandsPaintedFirstOnColdFacesMatchOnePaintInOneGo)
{
    QStringList familien;
    for (const QString& familie : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(familie))
            familien << familie;
    ASSERT_GE(familien.size(), 12);
    // 16 bands, the pictures kept from case to case, on a colour no part of the table has.
    const QRgb Grund = qRgb(0xFF, 0xF0, 0xC0);
    QImage baendrig(120, 17 * 512, QImage::Format_ARGB32_Premultiplied), eines = baendrig;
    eines.detach();
    const TRowBandCount vorher = RowBandCount();
    int faelle = 0, gebaendert = 0;
    for (const QString& familie : familien)
        for (int stil = 0; stil < 4; ++stil, ++faelle) {
            const int k = faelle;
            const int threads = 8 + k % 9;
            // Scales from 0.61 upwards in steps no earlier paint of the process took.
            const float scale = 0.61f + 0.0071f * float(k) + 0.000013f;
            auto t = DreiSpalten(layout.Bereich());
            t->DefinedFontInfo()->SetName(familie);
            t->DefinedFontInfo()->SetSize(9 + k % 5);
            t->DefinedFontInfo()->SetStyle(TFontStyles::fromInt(stil));
            // Each column at a size of its own: the threads go from one size of a face to the next.
            for (int32_t i = 0; i < 3; ++i) {
                t->GetSpalte(i)->InhFont()->SetSize(float(7 + (k + 3 * i) % 7));
                t->GetSpalte(i)->InhFont()->SetUseSize(true);
            }
            t->SetSpKZeigen(false);
            // Rows with room for their text at every size: a row without is painted whole by every band.
            // Each row's text in a clip of its cell, which the raster engine makes as tall as the picture:
            // rows of 200 (one to four in a band) keep text in every band at half the cost of rows of 100.
            t->SetInhHoeheFix(200);
            t->GetSpalte(0)->SetBreiteFest(40);
            // Lines, gaps and the cells' fills take no font: left out, they would only cost time here (a
            // cell's fill at a new scale is a new mask at each of its places within the pixels, which
            // cost more than the text). The cells are clear over the picture's colour, on which a glyph
            // drawn over a background of its own shows as well.
            t->HorzTrenn()->tliZeige = t->VertTrenn()->tliZeige = false;
            t->HorzAussen()->tliZeige = t->VertAussen()->tliZeige = false;
            t->ZWrFuellung()->Reset(false);
            for (int32_t i = 0; i < 3; ++i)
                t->GetSpalte(i)->Fuellung()->Reset(false);
            const int zeilen = int(float(baendrig.height()) / scale / 210) + 1;
            QStringList eins, zwei, drei;
            for (int r = 0; r < zeilen; ++r) {
                eins << QStringLiteral("%1 Äpfel").arg(r * 37 % 1000);
                zwei << QStringLiteral("%1,%2 g").arg(r % 97).arg(k);
                drei << QStringLiteral("Zeile %1").arg(r);
            }
            t->SetInhalte(zeilen, {eins, zwei, drei});
            const float w = float(baendrig.width()) / scale, h = float(zeilen) * 210;
            const auto malen = [&](QImage& Bild, int Threads) {
                TMyGraphics::SetRowBandThreads(Threads);
                Bild.fill(Grund);
                {
                    TMyGraphics g(&Bild, false, false);
                    g.ScaleTransform(scale, scale);
                    t->PaintTabelle(&g, TGPRectF{0, 0, w, h});
                }
                TMyGraphics::SetRowBandThreads(0);
            };
            const uint64_t aufrufe = RowBandCount().Calls;
            malen(baendrig, threads);
            // A row whose text overflows it is painted whole by every band: such a table is painted in one go.
            const bool inBaendern = RowBandCount().Calls == aufrufe + 1;
            gebaendert += inBaendern;
            malen(eines, NoRowBands);
            ASSERT_EQ(RowBandCount().Calls, aufrufe + uint64_t(inBaendern)) << familie.toStdString() << ": banded";
            int anders = 0;
            for (int y = 0; y < eines.height() && anders == 0; ++y)
                if (std::memcmp(eines.constScanLine(y), baendrig.constScanLine(y), size_t(eines.bytesPerLine())) != 0)
                    anders = y + 1;
            ASSERT_EQ(anders, 0) << familie.toStdString() << " style " << stil << " at " << scale << ", " << threads
                                 << " threads: first row that differs is " << anders - 1;
        }
    // Most cases were painted in its 16 bands, and by several threads at once.
    const TRowBandCount nachher = RowBandCount();
    EXPECT_GE(gebaendert, faelle * 2 / 3);
    EXPECT_EQ(nachher.Calls - vorher.Calls, uint64_t(gebaendert));
    EXPECT_EQ(nachher.Bands - vorher.Bands, uint64_t(16 * gebaendert));
    EXPECT_GT(nachher.Threads - vorher.Threads, nachher.Calls - vorher.Calls);
    // The last band is painted: its rows hold text.
    int tinte = 0;
    for (int y = eines.height() - 512; y < eines.height(); ++y)
        for (int x = 0; x < eines.width(); ++x)
            tinte += eines.pixel(x, y) != Grund;
    EXPECT_GT(tinte, eines.width());
}

// A tall table mirrored either way or clipped to a round label paints the same pixels on one thread
// and on many.
TEST_F(FeldTabellePaintTest, MirroredAndRoundClippedTablesPaintAlikeOnOneThreadAndOnMany)
{
    auto t = DreiSpalten(layout.Bereich());
    VieleZeilen(*t, 300);
    const float w = 600, h = 300 * 70 + 60, scale = 0.37f;
    struct TFall {
        const char* Name;
        float SX, SY;
        bool Rund;
    };
    const TFall faelle[] = {
        {"upside down", 1, -1, false}, {"mirrored left to right", -1, 1, false}, {"round label", 1, 1, true}};
    for (const TFall& f : faelle) {
        const auto bild = [&](int Threads) {
            TMyGraphics::SetRowBandThreads(Threads);
            QImage image(int(w * scale) + 2, int(h * scale) + 2, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                TMyGraphics g(&image, false, false);
                g.TranslateTransform(f.SX < 0 ? float(image.width()) : 0.3f, f.SY < 0 ? float(image.height()) : 0.6f);
                g.ScaleTransform(f.SX * scale, f.SY * scale);
                if (f.Rund) {
                    TGPGraphicsPath rund;
                    rund.AddEllipse(0, 0, w, h);
                    g.SetClip(&rund);
                }
                t->PaintTabelle(&g, TGPRectF{0, 0, w, h});
            }
            TMyGraphics::SetRowBandThreads(0);
            return image;
        };
        const QImage eines = bild(1);
        ASSERT_GE(eines.height(), 8 * 512) << f.Name;
        for (const int threads : {3, 8})
            EXPECT_TRUE(bild(threads) == eines) << f.Name << ", " << threads << " threads";
    }
}
