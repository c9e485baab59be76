// Layouts found to cost minutes or gigabytes for one label, or to paint with undefined behaviour: each is
// opened as the program opens it and its first label painted on screen (100 % zoom) and at 300 dpi.
#include "app/ProgramParts.h"
#include "app/print/DruckLauf.h"
#include "app/layoutfile/LayoutDatei.h"
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fields/graphic/FeldMengenText.h"
#include "fields/table/FeldTabelle.h"
#include "fields/text/FeldTextBasis.h"
#include "platform/printing/Printer.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TSlowLayout {
    const char* Datei;
    // Whether anything of its label shows: a text laid out wholly below the label shows nothing.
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

    // The first label at Dpi without anti-aliasing, as a layout's thumbnail paints it, on a picture of
    // Format, white where nothing is painted; in ARGB32.
    QImage AliasedLabel(float Dpi, QImage::Format Format)
    {
        TLayoutBereich* bereich = Layout->LayoutEtikett1();
        const float scale = Dpi / 254.0f;
        QImage img(std::max(1, int(bereich->Breite() * scale)), std::max(1, int(bereich->Hoehe() * scale)), Format);
        img.fill(Qt::white);
        {
            TMyGraphics g(&img, false, true);
            g.SetSmoothingMode(SmoothingModeNone);
            g.ScaleTransform(scale, scale);
            PaintLayoutThumbnail(Layout.get(), &g);
        }
        return img.convertToFormat(QImage::Format_ARGB32);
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

// The frame of 200 coloured strips, painted without anti-aliasing on a raster image the strips are laid
// on straight, takes the pixels its textured pens take on a picture they cannot be laid on straight
// (bytes in another order), on screen and at 300 dpi.
TEST_F(SlowLayouts, ColouredStripsWithoutAntiAliasingAsTheirTexturedPens)
{
    TLayoutDatei datei(Layout.get(), &Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    QTemporaryDir unpacked;
    const QString path =
        UnpackGzipFixture(QStringLiteral("hostile/openlayout-slow-frame-200-coloured-strips.tgl.gz"), unpacked.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(datei.LoadLayout(path));
    for (const float dpi : {96.0f, 300.0f}) {
        const QImage straight = AliasedLabel(dpi, QImage::Format_ARGB32);
        const QImage pens = AliasedLabel(dpi, QImage::Format_RGBA8888);
        int ink = 0, apart = 0;
        for (int y = 0; y < straight.height(); ++y)
            for (int x = 0; x < straight.width(); ++x) {
                ink += pens.pixel(x, y) != 0xFFFFFFFFu;
                if (pens.pixel(x, y) != straight.pixel(x, y) && apart++ < 5)
                    ADD_FAILURE() << dpi << " dpi: pixel " << x << "," << y << std::hex << " " << straight.pixel(x, y)
                                  << " in place of " << pens.pixel(x, y);
            }
        EXPECT_GT(ink, dpi > 100 ? 100000 : 10000) << dpi;
        EXPECT_EQ(apart, 0) << dpi;
    }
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
                                           // A coloured strip stored with teeth 4.5 m high and no thickness:
                                           // read into the dialog's ranges, it shows round the frame.
                                           TSlowLayout{"hostile/openlayout-slow-frame-1-coloured-strip.tgl", true},
                                           // Rich-text areas: their first lines show in the area.
                                           TSlowLayout{"hostile/mem-richtext-10000-tab-stops-10000-paragraphs.tgl", true},
                                           TSlowLayout{"hostile/slow-richtext-100000-paragraphs.tgl.gz", true},
                                           // One paragraph without a closing mark: a word of 30,000 letters
                                           // broken into lines. And 4,000 words at 1,638 pt (an em of 578 mm)
                                           // in an area of 60 x 30 mm: each letter stands on a line of its own,
                                           // and the first one's ink begins below the label, 100 mm high.
                                           TSlowLayout{"hostile/hang-dialog-richtext-30000-format-changes-one-paragraph.tgl.gz",
                                                       true},
                                           TSlowLayout{"hostile/hang-dialog-richtext-4000-words-at-1638pt.tgl.gz", false},
                                           // Barcodes of far more digits than their symbols hold.
                                           TSlowLayout{"hostile/mem-gs1-datamatrix-100000-digits.tgl", true},
                                           TSlowLayout{"hostile/slow-2of5-1000000-digits.tgl.gz", true},
                                           // Long texts: 10,000 lines, one word of 100,000 letters, 100,000 variable parts.
                                           TSlowLayout{"hostile/slow-text-10000-lines.tgl", true},
                                           TSlowLayout{"hostile/slow-mem-text-100000-letters-one-word.tgl", true},
                                           TSlowLayout{"hostile/mem-vartext-100000-variables.tgl.gz", true},
                                           // Picture effects and passe-partout sizes read into their dialogs' ranges.
                                           TSlowLayout{"hostile/hang-picture-fuzzy-blur-filtersize-1e9.tgl", true},
                                           TSlowLayout{"hostile/slow-picture-gaussian-blur-strength-minus-1e9.tgl", true},
                                           TSlowLayout{"hostile/slow-passepartout-xmas-star-inner-size-1e9.tgl", true},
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

// The formatted text of 100,000 variable parts found is written back as it was read: parts that share
// their attributes in memory write each its own.
TEST_F(SlowLayouts, VariablesTextWritesBackAsFound)
{
    TLayoutDatei datei(Layout.get(), &Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    QTemporaryDir unpacked;
    const QString path =
        UnpackGzipFixture(QStringLiteral("hostile/mem-vartext-100000-variables.tgl.gz"), unpacked.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(datei.LoadLayout(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray found = file.readAll();
    const QByteArray written = WriteLayoutBytes(Layout.get(), &Felder, {});
    EXPECT_EQ(written.size(), found.size());
    EXPECT_TRUE(written == found);
}

// A table of 100,000 rows of height NaN opens with its heights read into their ranges, and its first label
// shows its first rows as a thumbnail, at 300 and at 600 dpi.
TEST_F(SlowLayouts, TableOfRowsOfHeightNaNOpensAndPaints)
{
    TLayoutDatei datei(Layout.get(), &Felder);
    QStringList meldungen;
    datei.OnMeldung = [&](const QString& Titel, const QStringList&) { meldungen << Titel; };
    QTemporaryDir unpacked;
    const QString path =
        UnpackGzipFixture(QStringLiteral("hostile/slow-table-100000-rows-height-nan.tgl.gz"), unpacked.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(datei.LoadLayout(path)) << meldungen.join(u'|').toStdString();
    const TFeldTabelle* tabelle = nullptr;
    for (int32_t i = 0; i < Felder.Count() && !tabelle; ++i)
        tabelle = dynamic_cast<const TFeldTabelle*>(Felder.GetItems(i));
    ASSERT_NE(tabelle, nullptr);
    EXPECT_EQ(tabelle->AnzZeilen(), 100000);
    for (const float h : {tabelle->InhHoeheMin(), tabelle->InhHoeheMax(), tabelle->InhHoeheFix()})
        EXPECT_TRUE(h > 0 && h <= 1000) << h;
    for (const float dpi : {96.0f, 300.0f, 600.0f})
        EXPECT_TRUE(AnyInk(PaintedLabel(dpi))) << dpi;
}

// A table turned by 30° on its label paints the same pixels whether its rows may be painted in bands
// on many threads or on one.
TEST_F(SlowLayouts, TurnedTablePaintsAlikeOnOneThreadAndOnMany)
{
    TLayoutDatei datei(Layout.get(), &Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    QTemporaryDir unpacked;
    const QString path = UnpackGzipFixture(
        QStringLiteral("hostile/pixels-table-rotated-30-degrees-bands-differ.tgl.gz"), unpacked.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(datei.LoadLayout(path));
    for (const float dpi : {300.0f, 600.0f}) {
        TMyGraphics::SetRowBandThreads(1);
        const QImage eines = PaintedLabel(dpi);
        TMyGraphics::SetRowBandThreads(8);
        const QImage viele = PaintedLabel(dpi);
        TMyGraphics::SetRowBandThreads(0);
        ASSERT_GE(eines.height(), 2 * 512) << dpi << ": too few rows for bands";
        EXPECT_TRUE(AnyInk(eines)) << dpi;
        EXPECT_TRUE(eines == viele) << dpi;
    }
}

// Tables whose lengths lie far outside what their dialog offers: a cell frame of 10^30 (the file found)
// and the family around it (frames up to 10^300, gaps down to -10^30). Each opens with its lengths read
// into the dialog's ranges, and its first label paints as a thumbnail, at 300 and at 600 dpi and prints
// into a PDF file of modest size.
TEST_F(SlowLayouts, TablesOfLengthsOutOfRangeOpenPaintAndPrint)
{
    QTemporaryDir folder;
    const QString found =
        UnpackGzipFixture(QStringLiteral("hostile/table-100000-rows-cell-frame-1e30.tgl.gz"), folder.path());
    ASSERT_FALSE(found.isEmpty());
    const struct {
        const char* Name;
        double Rahmen; // the cell frame written into the family member; 0: the file as found
        double Abstand; // both gaps between cells
    } cases[] = {
        {"found", 0, 0},          {"frame-1e6", 1e6, 10},  {"frame-1e300", 1e300, 10},
        {"gap-minus-10", 10, -10}, {"gap-minus-1e30", 10, -1e30},
    };
    const auto tabelleIn = [this]() -> TFeldTabelle* {
        for (int32_t i = 0; i < Felder.Count(); ++i)
            if (auto* t = dynamic_cast<TFeldTabelle*>(Felder.GetItems(i)))
                return t;
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLayoutDatei datei(Layout.get(), &Felder);
        QStringList meldungen;
        datei.OnMeldung = [&](const QString& Titel, const QStringList&) { meldungen << Titel; };
        QString path = found;
        if (c.Rahmen != 0) {
            // The family member is written by the program's own writer, its lengths set past the ranges.
            ASSERT_TRUE(datei.LoadLayout(found));
            TFeldTabelle* t = tabelleIn();
            ASSERT_NE(t, nullptr);
            t->SetInhRahmenDicke(float(c.Rahmen));
            t->SetHorzAbstand(float(c.Abstand));
            t->SetVertAbstand(float(c.Abstand));
            // The writer adds the ending.
            path = folder.filePath(QString::fromLatin1(c.Name));
            ReplaceLayoutFile(path, WriteLayoutBytes(Layout.get(), &Felder, {}), false);
            path += QStringLiteral(".tgl");
            Felder.ClearList();
        }
        ASSERT_TRUE(datei.LoadLayout(path)) << meldungen.join(u'|').toStdString();
        const TFeldTabelle* tabelle = tabelleIn();
        ASSERT_NE(tabelle, nullptr);
        EXPECT_EQ(tabelle->AnzZeilen(), 100000);
        EXPECT_TRUE(tabelle->InhRahmenDicke() >= 0 && tabelle->InhRahmenDicke() <= 50) << tabelle->InhRahmenDicke();
        for (const float gap : {tabelle->HorzAbstand(), tabelle->VertAbstand()})
            EXPECT_TRUE(gap >= 0 && gap <= 100) << gap;
        for (const float dpi : {96.0f, 300.0f, 600.0f})
            EXPECT_TRUE(AnyInk(PaintedLabel(dpi))) << dpi;
        const QString pdf = folder.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
        SharedPrinter()->SetPrinterName(PdfPrinterName);
        SharedPrinter()->SetFileName(pdf);
        TDruckLauf lauf(Layout.get(), SharedPrinter());
        EXPECT_TRUE(PrintJob(Layout.get(), daGleich, 0, 1, lauf, {}));
        SharedPrinter()->SetFileName(QString());
        // A frame stroked round every one of the 100,000 rows made a PDF of hundreds of megabytes.
        const qint64 size = QFileInfo(pdf).size();
        EXPECT_GT(size, 0);
        EXPECT_LT(size, 20 * 1024 * 1024);
        Felder.ClearList();
    }
}

// A table's cells hold at most sixteen million characters together, however few cells they are: a file
// with more is refused as damaged instead of taking hundreds of megabytes; one at the bound opens. The
// program makes no such table, so the file of one character more is the one at the bound with its "ä"
// written as "ae" (the same bytes in UTF-8), as another writer could have made it.
TEST_F(SlowLayouts, TablesHoldABoundedText)
{
    QTemporaryDir folder;
    const QString found =
        UnpackGzipFixture(QStringLiteral("hostile/table-100000-rows-cell-frame-1e30.tgl.gz"), folder.path());
    ASSERT_FALSE(found.isEmpty());
    for (const int64_t zeichen : {MaxTabZeichen, MaxTabZeichen + 1}) {
        SCOPED_TRACE(zeichen);
        TLayoutDatei datei(Layout.get(), &Felder);
        QStringList meldungen;
        datei.OnMeldung = [&](const QString& Titel, const QStringList&) { meldungen << Titel; };
        ASSERT_TRUE(datei.LoadLayout(found));
        TFeldTabelle* tabelle = nullptr;
        for (int32_t i = 0; i < Felder.Count() && !tabelle; ++i)
            tabelle = dynamic_cast<TFeldTabelle*>(Felder.GetItems(i));
        ASSERT_NE(tabelle, nullptr);
        const qsizetype halb = qsizetype(MaxTabZeichen / 2);
        tabelle->SetInhalte(2, {{QStringLiteral("ä") + QString(halb - 1, u'x'), QString(MaxTabZeichen - halb, u'y')}});
        QByteArray bytes = WriteLayoutBytes(Layout.get(), &Felder, {});
        if (zeichen > MaxTabZeichen) {
            const qsizetype ae = bytes.indexOf("\xC3\xA4xxxxxxxx");
            ASSERT_GE(ae, 0);
            bytes.replace(ae, 2, "ae");
        }
        const QString path = folder.filePath(QStringLiteral("text-%1").arg(zeichen));
        ReplaceLayoutFile(path, bytes, false);
        Felder.ClearList();
        meldungen.clear();
        EXPECT_EQ(datei.LoadLayout(path + QStringLiteral(".tgl")), zeichen <= MaxTabZeichen);
        EXPECT_EQ(meldungen.isEmpty(), zeichen <= MaxTabZeichen) << meldungen.join(u'|').toStdString();
        Felder.ClearList();
    }
}
