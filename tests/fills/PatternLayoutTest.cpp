#include "app/layoutfile/LayoutDatei.h"

#include "common/Fixtures.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternXmasStar.h"
#include "fills/tiles/PatternTile.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/LineStyle.h"
#include "platform/printing/Printer.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"
#include "drawing/graphics/MyGraphics.h"

#include "PatternSamples.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QByteArray FileBytes(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A layout of one label kind whose first region and one surface field carry pattern fills.
class PatternLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        SharedPrinter()->SetScaling(cscMM10);
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        RegisterFeldFlaeche();
        GlobalFelderHook = [this] { return &Felder; };
        Layout = std::make_unique<TTGALayout>();
        Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
        Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
            Meldungen << Titel + u'|' + Zeilen.join(u'|');
        };
        Datei->OnSaveDialog = [this](const QString&) { return Pfad(QStringLiteral("Muster.tgl")); };
        Blatt.SetEtikettenTyp(etRechteck2);
        Blatt.Etikett1()->SetBreite(700);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        auto* seite = static_cast<TLayoutSeite*>(Layout->Etikett1());
        Feld = new TFeldFlaeche(Layout->LayoutEtikett1(), nullptr, 30, 40);
        Feld->SetWidth(200);
        Feld->SetHeight(100);
        seite->Layers()->AktLayer()->AddFeld(Feld);
    }
    void TearDown() override
    {
        Datei.reset();
        Felder.ClearList();
        Layout.reset();
        GlobalFelderHook = nullptr;
        LayoutDienste = {};
        SeitenHilfen = {};
        DoneEtikettenModul();
    }
    QString Pfad(const QString& Name) const { return Dir.path() + u'/' + Name; }

    QTemporaryDir Dir;
    TEtikettenBlatt Blatt;
    TFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
    std::unique_ptr<TLayoutDatei> Datei;
    TFeldFlaeche* Feld = nullptr;
    QStringList Meldungen;

    void WriteStoredLayout(const QString& Fixture, std::vector<std::unique_ptr<TPatternBasic>>& Patterns,
                           const std::vector<ARGB>& Backgrounds);
    void ExpectStoredLayoutSavesUnchanged(const QString& Fixture, int32_t Fields);
};

} // namespace

TEST_F(PatternLayoutTest, RegionAndSurfaceFillsWithPatternsReopenByteIdentical)
{
    TFillInfo* region = Layout->LayoutEtikett1()->Fuellung();
    region->SetDoFill(true);
    TPatternStar star;
    star.SetRadius(30);
    star.Fill()->SetFillType(pftMultiColor);
    region->SetPattern(&star);
    region->SetFillPF(new TFillBlending(bfVert, 0xFF000080, 0xFFFFFFFF));

    // The surface field takes the region's fill: its record keeps its own form.
    Feld->InnerFill()->Copy(region);
    // Fixed stars: scattered ones are made anew after loading, and the thumbnail would show that.
    TPatternXmasStar xmas;
    Feld->InnerFill()->SetPattern(&xmas);
    TPatternStripes stripes;
    Layout->LayoutEtikett1()->Fuellung()->SetPattern(&stripes);

    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray bytes = FileBytes(Pfad("Muster.tgl"));
    Datei->AktLayoutName.clear();
    ASSERT_TRUE(Datei->LoadLayout(Pfad("Muster.tgl")));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    EXPECT_EQ(Layout->LayoutEtikett1()->Fuellung()->Pattern()->PatternType(), ptStripes);
    ASSERT_EQ(Felder.Count(), 1);
    auto* feld = dynamic_cast<TFeldFlaeche*>(Felder.GetItems(0));
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(feld->InnerFill()->Pattern()->PatternType(), ptXmasStar);
    EXPECT_EQ(feld->InnerFill()->DoFillRead(), frtNone);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(FileBytes(Pfad("Muster.tgl")), bytes);
}

// A layout whose area field holds a Christmas-star fill with a star of 10^29 tenths of a millimetre
// and 96 points: a thumbnail of it took seconds and 645 MB. It opens without a message and its label
// paints on screen (96 dpi) and at 300 dpi, the star held to the dialog's ranges.
TEST_F(PatternLayoutTest, AnAreaFieldWithAFuzzedChristmasStarFillOpensAndPaints)
{
    Felder.ClearList();
    ASSERT_TRUE(Datei->LoadLayout(FixturePath(QStringLiteral("hostile/openlayout-slow-area-field-xmas-fill.tgl"))));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    ASSERT_EQ(Felder.Count(), 1);
    auto* feld = dynamic_cast<TFeldFlaeche*>(Felder.GetItems(0));
    ASSERT_NE(feld, nullptr);
    const auto* xmas = dynamic_cast<const TPatternXmasStar*>(feld->InnerFill()->Pattern());
    ASSERT_NE(xmas, nullptr);
    for (const TPatternXmasStarTypeInfo* t : {xmas->Weih(), xmas->Abgr(), xmas->Konk()}) {
        EXPECT_LE(t->SizeMin, 5000);
        EXPECT_LE(t->SpitzenMax, 40);
    }
    TLayoutBereich* bereich = Layout->LayoutEtikett1();
    for (const double dpi : {96.0, 300.0}) {
        const double scale = dpi / 254;
        QImage img(int(bereich->Breite() * scale) + 1, int(bereich->Hoehe() * scale) + 1,
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            TMyGraphics g(&img, true, true);
            g.ScaleTransform(float(scale), float(scale));
            PaintLayoutThumbnail(Layout.get(), &g);
        }
        // The field covers 60 x 40 tenths of a millimetre at the label's corner; its stars show there.
        int coloured = 0;
        for (int y = 0; y < int(40 * scale); ++y)
            for (int x = 0; x < int(60 * scale); ++x)
                coloured += img.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(coloured, 0) << dpi;
    }
}

// The thread texture is part of the layout's thumbnail: drawn at random anew at every reading, it
// made every saving differ.
TEST_F(PatternLayoutTest, ARegionOfThreadsSavesReopensAndSavesByteIdentical)
{
    TFillInfo* region = Layout->LayoutEtikett1()->Fuellung();
    region->SetDoFill(true);
    TPatternThreads threads;
    threads.SetPatternSize(64);
    threads.SetAnzahl(800);
    threads.AddFarbe(0xFFC02020);
    region->SetPattern(&threads);
    Feld->InnerFill()->Copy(region);

    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray bytes = FileBytes(Pfad("Muster.tgl"));
    Datei->AktLayoutName.clear();
    ASSERT_TRUE(Datei->LoadLayout(Pfad("Muster.tgl")));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    ASSERT_EQ(Layout->LayoutEtikett1()->Fuellung()->Pattern()->PatternType(), ptThreads);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(FileBytes(Pfad("Muster.tgl")), bytes);
}

// A region's bitmap loaded from a JPEG: saved, changed and taken back through the undo stack and saved
// again, the layout holds the file's bytes as they were; opened after the file is gone, it paints the picture.
TEST_F(PatternLayoutTest, ARegionsJpegTravelsUnchangedThroughUndoAndShowsWithoutItsFile)
{
    static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->DelFelder();
    Feld = nullptr;
    // The undo steps find the region in the open document's layout.
    struct TDocumentLayoutScope {
        TLayoutBasis* Before = DocumentLayout();
        explicit TDocumentLayoutScope(TLayoutBasis* L) { SetDocumentLayout(L); }
        ~TDocumentLayoutScope() { SetDocumentLayout(Before); }
        TDocumentLayoutScope(const TDocumentLayoutScope&) = delete;
        TDocumentLayoutScope& operator=(const TDocumentLayoutScope&) = delete;
    } document(Layout.get());
    // Blue left, yellow right.
    QImage cloth(64, 48, QImage::Format_RGB32);
    cloth.fill(qRgb(255, 220, 0));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            cloth.setPixel(x, y, qRgb(0, 0, 255));
    const QString jpegFile = Pfad(QStringLiteral("stoff.jpg"));
    ASSERT_TRUE(cloth.save(jpegFile, "JPEG", 70));
    const QByteArray jpeg = FileBytes(jpegFile);

    TFillInfo* region = Layout->LayoutEtikett1()->Fuellung();
    region->Reset(0xFFFFFFFF, true);
    TPatternTexture texture;
    texture.Load(jpegFile);
    region->SetPattern(&texture);
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray first = FileBytes(Pfad(QStringLiteral("Muster.tgl")));
    EXPECT_TRUE(first.contains(jpeg)) << "the JPEG as it was, not encoded again";

    TUndoRedo undo(10);
    TSelBuffer sel;
    undo.AddUndoRegion(Layout->LayoutEtikett1(), true);
    TPatternStripes stripes;
    Layout->LayoutEtikett1()->Fuellung()->SetPattern(&stripes);
    undo.UndoStep(sel);
    ASSERT_EQ(Layout->LayoutEtikett1()->Fuellung()->Pattern()->PatternType(), ptTexturen);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(FileBytes(Pfad(QStringLiteral("Muster.tgl"))), first);

    QFile::remove(jpegFile);
    Datei->AktLayoutName.clear();
    ASSERT_TRUE(Datei->LoadLayout(Pfad(QStringLiteral("Muster.tgl"))));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    TPatternBasic* loaded = Layout->LayoutEtikett1()->Fuellung()->Pattern();
    ASSERT_EQ(loaded->PatternType(), ptTexturen);
    QImage painted(100, 50, QImage::Format_ARGB32);
    painted.fill(Qt::white);
    {
        TMyGraphics g(&painted, false, true);
        loaded->Paint(&g, TGPRectF{0, 0, 100, 50}, nullptr);
    }
    const QRgb left = painted.pixel(10, 20);
    const QRgb right = painted.pixel(50, 20);
    EXPECT_TRUE(qBlue(left) > 180 && qRed(left) < 80) << std::hex << left;
    EXPECT_TRUE(qRed(right) > 180 && qBlue(right) < 80) << std::hex << right;
}

TEST_F(PatternLayoutTest, APictureDroppedOnAFilledSurfaceBecomesItsBackground)
{
    TPatternStar star;
    Feld->InnerFill()->SetPattern(&star);
    const QString png = Pfad(QStringLiteral("bild.png"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));

    Feld->NewFilling(png);
    EXPECT_EQ(Feld->InnerFill()->FillBG()->FillType(), ftImage);
    EXPECT_TRUE(Feld->InnerFill()->DoFill());
    EXPECT_EQ(Feld->InnerFill()->Pattern()->PatternType(), ptStar) << "the pattern stays";
    // A second picture replaces the first in the same picture fill.
    const TFillBasic* before = Feld->InnerFill()->FillBG();
    Feld->NewFilling(png);
    EXPECT_EQ(Feld->InnerFill()->FillBG(), before);

    // A file that cannot be read names itself and leaves the fill alone.
    EXPECT_THROW(Feld->NewFilling(Pfad(QStringLiteral("fehlt.png"))), Exception);
    EXPECT_EQ(Feld->InnerFill()->FillBG(), before);
}

// The layouts the desktop scenarios of the fills open, print and save: red stars in the label region
// and surface fields, each with one pattern over a background colour of its own.
// TAGORA_WRITE_FIXTURES=1 writes them anew; otherwise each stored file must open and save unchanged.
void PatternLayoutTest::WriteStoredLayout(const QString& Fixture, std::vector<std::unique_ptr<TPatternBasic>>& Patterns,
                                          const std::vector<ARGB>& Backgrounds)
{
    ASSERT_EQ(Patterns.size(), Backgrounds.size());
    Blatt.Etikett1()->SetBreite(1400);
    Blatt.Etikett1()->SetHoehe(900);
    TFillInfo* region = Layout->LayoutEtikett1()->Fuellung();
    region->Reset(0xFFFFFFFF, true);
    TPatternStar stars;
    stars.SetRadius(20);
    stars.Fill()->SetFillType(pftMultiColor);
    stars.Fill()->SetFillColors(0, 0xFFFF0000);
    region->SetPattern(&stars);
    for (size_t i = 0; i < Patterns.size(); ++i) {
        auto* feld = i == 0 ? Feld : new TFeldFlaeche(Layout->LayoutEtikett1(), nullptr, 0, 0);
        feld->SetPosX(float(50 + (i % 4) * 330));
        feld->SetPosY(float(100 + (i / 4) * 400));
        feld->SetWidth(300);
        feld->SetHeight(300);
        feld->InnerFill()->Reset(Backgrounds[i], true);
        feld->InnerFill()->SetPattern(Patterns[i].get());
        if (i > 0)
            static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(feld);
    }
    ASSERT_TRUE(Datei->SaveLayout(false));
    QFile::remove(Fixture);
    ASSERT_TRUE(QFile::copy(Pfad(QStringLiteral("Muster.tgl")), Fixture));
}

void PatternLayoutTest::ExpectStoredLayoutSavesUnchanged(const QString& Fixture, int32_t Fields)
{
    const QByteArray stored = FileBytes(Fixture);
    ASSERT_FALSE(stored.isEmpty());
    const QString copy = Pfad(QStringLiteral("Kopie.tgl"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(Fixture, copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Felder.ClearList();
    ASSERT_TRUE(Datei->LoadLayout(copy));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    EXPECT_EQ(Layout->LayoutEtikett1()->Fuellung()->Pattern()->PatternType(), ptStar);
    ASSERT_EQ(Felder.Count(), Fields);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(FileBytes(copy), stored);
}

TEST_F(PatternLayoutTest, StoredLayoutWithEveryPatternSavesUnchanged)
{
    const QString fixture = FixturePath(QStringLiteral("fills/Muster.tgl"));
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES")) {
        // The seven kinds of repeated elements and stripes, in the order of their type codes.
        std::vector<std::unique_ptr<TPatternBasic>> patterns;
        for (auto& p : EveryPatternKind())
            if (p->PatternType() <= ptStripes || p->PatternType() == ptRauten || p->PatternType() == ptXmasStar)
                patterns.push_back(std::move(p));
        ASSERT_EQ(patterns.size(), 7u);
        // Rhomb stars: cubes would cover their background whole.
        ASSERT_EQ(patterns[5]->PatternType(), ptRauten);
        static_cast<TPatternRauten*>(patterns[5].get())->SetStars(true);
        // The colours the scenario finds the fields by.
        WriteStoredLayout(fixture, patterns,
                          {0xFFF0E000, 0xFF00B000, 0xFFFF8000, 0xFF8000FF, 0xFF00E0E0, 0xFFFF60C0, 0xFF806000});
    }
    ExpectStoredLayoutSavesUnchanged(fixture, 7);
}

// Tiles, threads, Vichy, tartan, confetti, squares, shapes and a bitmap, in this order, each leaving part
// of its background to be seen; the picture of the bitmap is written into Dir.
static std::vector<std::unique_ptr<TPatternBasic>> TextureAndScatterPatterns(const QString& Dir)
{
    std::vector<std::unique_ptr<TPatternBasic>> patterns;
    // Tiles with clear grout.
    TPatternTileRechteck tile;
    tile.SetSizeX(60);
    tile.SetSizeY(60);
    tile.SetSizeF(15);
    tile.SetFugenFarbe(0x00FFFFFF);
    patterns.push_back(std::make_unique<TPatternTiles>(static_cast<const TPatternTileBasic*>(&tile)));
    auto threads = std::make_unique<TPatternThreads>();
    threads->SetPatternSize(64);
    threads->SetAnzahl(40);
    threads->AddFarbe(0xFF000080);
    patterns.push_back(std::move(threads));
    patterns.push_back(std::make_unique<TPatternVichy>());
    // A clear band: where it crosses itself, the background shows.
    auto tartan = std::make_unique<TPatternTartan>();
    tartan->GetBand(0)->SetColor(0x00FFFFFF);
    tartan->CreateTexture();
    patterns.push_back(std::move(tartan));
    auto konfetti = std::make_unique<TPatternKonfetti>();
    konfetti->SetBlaettchenMenge(150);
    konfetti->SetFarben(pkfEinfarbig);
    konfetti->SetFarbeFest(0xFF202020);
    konfetti->Faerben();
    patterns.push_back(std::move(konfetti));
    patterns.push_back(std::make_unique<TPatternQuadrate>());
    // Outlined in dark blue, which the scenario does not take for the region's red stars.
    auto shapes = std::make_unique<TPatternShapes>();
    shapes->Line()->SetColor(0xFF000080);
    patterns.push_back(std::move(shapes));
    // A picture with clear holes.
    QImage holes(20, 20, QImage::Format_ARGB32);
    holes.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            holes.setPixel(x, y, qRgb(40, 40, 160));
    const QString png = Dir + QStringLiteral("/streifen.png");
    holes.save(png, "PNG");
    auto texture = std::make_unique<TPatternTexture>();
    texture->Load(png);
    patterns.push_back(std::move(texture));
    return patterns;
}

// The second layout: the same kinds save threads, in surface fields under the region's stars.
TEST_F(PatternLayoutTest, StoredLayoutWithTheTextureAndScatterPatternsSavesUnchanged)
{
    const QString fixture = FixturePath(QStringLiteral("fills/Muster2.tgl"));
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES")) {
        std::vector<std::unique_ptr<TPatternBasic>> patterns = TextureAndScatterPatterns(Dir.path());
        patterns.erase(patterns.begin() + 1);
        WriteStoredLayout(fixture, patterns,
                          {0xFFF0E000, 0xFF00B000, 0xFFFF8000, 0xFF8000FF, 0xFF00E0E0, 0xFFFF60C0, 0xFF806000});
    }
    ExpectStoredLayoutSavesUnchanged(fixture, 7);
}

// The layouts of the texture scenario: one label without fields whose region is filled with one kind
// over a background colour of its own (the scenario finds the region by it).
TEST_F(PatternLayoutTest, StoredRegionLayoutsOfTheTextureAndScatterPatternsSaveUnchanged)
{
    const std::vector<QString> names = {QStringLiteral("Fliesen"), QStringLiteral("Faeden"),   QStringLiteral("Vichy"),  QStringLiteral("Tartan"),
                                        QStringLiteral("Konfetti"), QStringLiteral("Quadrate"), QStringLiteral("Formen"), QStringLiteral("Bild")};
    const std::vector<ARGB> backgrounds = {0xFFF0E000, 0xFFF0E000, 0xFF00B000, 0xFFFF8000,
                                           0xFF8000FF, 0xFF00E0E0, 0xFFFF60C0, 0xFF806000};
    const auto fixture = [&](size_t i) { return FixturePath(QStringLiteral("fills/Muster-") + names[i] + QStringLiteral(".tgl")); };
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES")) {
        std::vector<std::unique_ptr<TPatternBasic>> patterns = TextureAndScatterPatterns(Dir.path());
        ASSERT_EQ(patterns.size(), names.size());
        static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->DelFelder();
        Feld = nullptr;
        Blatt.Etikett1()->SetBreite(600);
        Blatt.Etikett1()->SetHoehe(400);
        for (size_t i = 0; i < patterns.size(); ++i) {
            TFillInfo* region = Layout->LayoutEtikett1()->Fuellung();
            region->Reset(backgrounds[i], true);
            region->SetPattern(patterns[i].get());
            ASSERT_TRUE(Datei->SaveLayout(false));
            QFile::remove(fixture(i));
            ASSERT_TRUE(QFile::copy(Pfad(QStringLiteral("Muster.tgl")), fixture(i)));
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QByteArray stored = FileBytes(fixture(i));
        ASSERT_FALSE(stored.isEmpty());
        const QString copy = Pfad(QStringLiteral("Kopie.tgl"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(fixture(i), copy));
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Felder.ClearList();
        ASSERT_TRUE(Datei->LoadLayout(copy));
        EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
        EXPECT_EQ(Felder.Count(), 0);
        ASSERT_TRUE(Datei->SaveLayout(false));
        EXPECT_EQ(FileBytes(copy), stored);
    }
}
