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
#include "fills/patterns/PatternXmasStar.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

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

// The layout the desktop scenario of the fills opens, prints and saves: red stars in the label
// region and seven surface fields, each with one pattern over a background colour of its own.
// TAGORA_WRITE_FIXTURES=1 writes it anew; otherwise the stored file must open and save unchanged.
TEST_F(PatternLayoutTest, StoredLayoutWithEveryPatternSavesUnchanged)
{
    const QString fixture = FixturePath(QStringLiteral("fills/Muster.tgl"));
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES")) {
        Blatt.Etikett1()->SetBreite(1400);
        Blatt.Etikett1()->SetHoehe(900);
        TFillInfo* region = Layout->LayoutEtikett1()->Fuellung();
        region->Reset(0xFFFFFFFF, true);
        TPatternStar stars;
        stars.SetRadius(20);
        stars.Fill()->SetFillType(pftMultiColor);
        stars.Fill()->SetFillColors(0, 0xFFFF0000);
        region->SetPattern(&stars);

        // The seven kinds the stored layout holds, in the order of their type codes.
        std::vector<std::unique_ptr<TPatternBasic>> patterns;
        for (auto& p : EveryPatternKind())
            if (p->PatternType() <= ptStripes || p->PatternType() == ptRauten || p->PatternType() == ptXmasStar)
                patterns.push_back(std::move(p));
        ASSERT_EQ(patterns.size(), 7u);
        // Rhomb stars: cubes would cover their background whole.
        ASSERT_EQ(patterns[5]->PatternType(), ptRauten);
        static_cast<TPatternRauten*>(patterns[5].get())->SetStars(true);
        // The colours the scenario finds the fields by.
        const ARGB backgrounds[] = {0xFFF0E000, 0xFF00B000, 0xFFFF8000, 0xFF8000FF, 0xFF00E0E0, 0xFFFF60C0, 0xFF806000};
        Feld->SetPosX(50);
        Feld->SetPosY(50);
        for (size_t i = 0; i < patterns.size(); ++i) {
            auto* feld = i == 0 ? Feld : new TFeldFlaeche(Layout->LayoutEtikett1(), nullptr, 0, 0);
            feld->SetPosX(float(50 + (i % 4) * 330));
            feld->SetPosY(float(100 + (i / 4) * 400));
            feld->SetWidth(300);
            feld->SetHeight(300);
            feld->InnerFill()->Reset(backgrounds[i], true);
            feld->InnerFill()->SetPattern(patterns[i].get());
            if (i > 0)
                static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(feld);
        }
        ASSERT_TRUE(Datei->SaveLayout(false));
        QFile::remove(fixture);
        ASSERT_TRUE(QFile::copy(Pfad(QStringLiteral("Muster.tgl")), fixture));
    }
    const QByteArray stored = FileBytes(fixture);
    ASSERT_FALSE(stored.isEmpty());
    const QString copy = Pfad(QStringLiteral("Kopie.tgl"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(fixture, copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Felder.ClearList();
    ASSERT_TRUE(Datei->LoadLayout(copy));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    EXPECT_EQ(Layout->LayoutEtikett1()->Fuellung()->Pattern()->PatternType(), ptStar);
    ASSERT_EQ(Felder.Count(), 7);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(FileBytes(copy), stored);
}
