// The document's parts (the nutrition data) travel through the layout file by the registry of
// document/DocumentParts.h: files written before the registry, and a file with nutrition data entered,
// open with what they hold and are written back byte for byte behind the thumbnail, which each save
// paints anew.
#include "common/Fixtures.h"
#include "common/OpenDocument.h"
#include "fields/nutrition/NWKInfos.h"
#include "foundation/settings/Zentral.h"

#include <gtest/gtest.h>

namespace {

// A layout file behind its stored thumbnail (19 bytes of header, the length, the picture): the
// thumbnail is painted anew on each save, by the painting code of the day.
QByteArray AfterThumbnail(const QByteArray& Bytes)
{
    if (Bytes.size() < 23)
        return Bytes;
    const auto l = reinterpret_cast<const uint8_t*>(Bytes.constData() + 19);
    const qsizetype laenge = qsizetype(l[0]) | qsizetype(l[1]) << 8 | qsizetype(l[2]) << 16 | qsizetype(l[3]) << 24;
    return Bytes.mid(23 + laenge);
}

class DocumentPartsFileTest : public OpenDocumentTest {
protected:
    void TearDown() override
    {
        OpenDocumentTest::TearDown();
        NWKInfos().Clear();
        LayoutModified = false;
    }

    // Opens the file and saves it under another name; the bytes written.
    QByteArray OpenAndSave(const QString& FileName)
    {
        Meldungen.clear();
        if (!Datei->LoadLayout(FileName))
            return {};
        const QString kopie = Dir.filePath(QStringLiteral("Kopie"));
        Datei->OnSaveDialog = [kopie](const QString&) { return kopie; };
        if (!Datei->SaveLayout(true))
            return {};
        return FileBytes(kopie + QStringLiteral(".tgl"));
    }
};

} // namespace

TEST_F(DocumentPartsFileTest, FilesWrittenBeforeTheRegistryAreWrittenBackByteForByteBehindTheirThumbnail)
{
    for (const char* name : {"AlleStrichcodes.tgl", "FalscherStrichcode.tgl", "Passepartout.tgl"}) {
        const QString fixture = FixturePath(QStringLiteral("../desktop/fixtures/") + QString::fromLatin1(name));
        const QByteArray vorher = FileBytes(fixture);
        ASSERT_FALSE(vorher.isEmpty()) << name;
        const QByteArray nachher = OpenAndSave(fixture);
        EXPECT_TRUE(Meldungen.isEmpty()) << name << " " << Meldungen.join(u'\n').toStdString();
        ASSERT_FALSE(nachher.isEmpty()) << name;
        EXPECT_EQ(AfterThumbnail(nachher), AfterThumbnail(vorher)) << name;
    }
}

TEST_F(DocumentPartsFileTest, ALayoutWithNutritionDataOpensWithItAndIsWrittenBackByteForByteBehindItsThumbnail)
{
    const QString fixture = FixturePath(QStringLiteral("layouts/Naehrwerte.tgl"));
    const QByteArray vorher = FileBytes(fixture);
    ASSERT_FALSE(vorher.isEmpty());
    NWKInfos().Clear();
    const QByteArray nachher = OpenAndSave(fixture);
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(NWKInfos().Energie()->Menge100(), 1520);
    EXPECT_DOUBLE_EQ(NWKInfos().Fett()->Menge100(), 12.5);
    EXPECT_DOUBLE_EQ(NWKInfos().Portion(), 30);
    EXPECT_TRUE(NWKInfos().IstGetraenk());
    EXPECT_EQ(Felder.Count(), 2);
    EXPECT_EQ(AfterThumbnail(nachher), AfterThumbnail(vorher));
}
