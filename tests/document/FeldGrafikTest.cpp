#include "document/fields/FeldGrafik.h"

#include "../common/StreamBytes.h"
#include "TestLayout.h"
#include "document/fields/Felder.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/LineInfo.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A plain WMF: the 18-byte header and the end record; Tag goes into the object count so that two
// metafiles differ.
QByteArray Wmf(uint16_t Tag)
{
    QByteArray b(24, '\0');
    char* p = b.data();
    qToLittleEndian<uint16_t>(1, p);
    qToLittleEndian<uint16_t>(9, p + 2);
    qToLittleEndian<uint16_t>(0x0300, p + 4);
    qToLittleEndian<uint32_t>(12, p + 6);
    qToLittleEndian<uint16_t>(Tag, p + 10);
    qToLittleEndian<uint32_t>(3, p + 18);
    return b;
}

struct FeldGrafikTest : ::testing::Test {
    TTestLayout layout;
    TFelder felder{nullptr};
    void SetUp() override
    {
        RegisterFeldFlaeche();
        RegisterFeldGrafik();
        GlobalFelderHook = [this] { return &felder; };
    }
    void TearDown() override { GlobalFelderHook = nullptr; }
};

TEST_F(FeldGrafikTest, MetafileLengths)
{
    QByteArray placeable(22, '\0');
    qToLittleEndian<uint32_t>(0x9AC6CDD7, placeable.data());
    QByteArray emf(64, '\0');
    qToLittleEndian<uint32_t>(1, emf.data());
    qToLittleEndian<uint32_t>(0x464D4520, emf.data() + 40);
    qToLittleEndian<uint32_t>(1000, emf.data() + 48);
    EXPECT_EQ(MetafileLength(Wmf(0) + "rest"), 24);
    EXPECT_EQ(MetafileLength(placeable + Wmf(0)), 46);
    EXPECT_EQ(MetafileLength(emf), 1000);
    EXPECT_EQ(MetafileLength(QByteArray("keine Grafik, nur Text")), 0);
}

TEST_F(FeldGrafikTest, RecordRoundTripsAndCopiesCarryTheBytes)
{
    auto* feld = new TFeldGrafik(layout.Bereich(), nullptr, 10, 10);
    EXPECT_FALSE(feld->HasGraphic());
    EXPECT_FALSE(feld->InnerFill()->DoFill());
    feld->SetGrafik(Wmf(7));
    feld->SetStretch(true);
    feld->SetDatei("logo.wmf");
    feld->SetPfad("/home/anna/Bilder/");
    feld->SetAbstand(2.5f);
    felder.Add(feld);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TFelder gelesen(nullptr);
    TBytesReader r(bytes);
    gelesen._Read(r.get());
    auto* g = dynamic_cast<TFeldGrafik*>(gelesen.GetItems(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Grafik(), Wmf(7));
    EXPECT_TRUE(g->Stretch());
    EXPECT_EQ(g->FullName(), "/home/anna/Bilder/logo.wmf");
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    std::unique_ptr<TFeldBasis> kopie(felder.CopyFeld(feld, 5, 5));
    auto* k = static_cast<TFeldGrafik*>(kopie.get());
    EXPECT_EQ(k->Grafik(), Wmf(7));
    EXPECT_EQ(k->Abstand(), 2.5f);
    k->SetGrafik(Wmf(8));
    EXPECT_EQ(feld->Grafik(), Wmf(7));
    k->RemoveImagePathInfos();
    EXPECT_EQ(k->Pfad(), "");
    EXPECT_EQ(k->Datei(), "logo.wmf");
}

// Files of sub-version 14 hold no bytes in the record: a field kept as a file of its own loads it,
// an internal one takes its metafile from the data behind the value stream.
TEST_F(FeldGrafikTest, OldFilesKeepTheirMetafilesAndTakeNothingElseTheyName)
{
    QTemporaryDir dir;
    const auto ablegen = [&](const char* Name, const QByteArray& Bytes) {
        QFile datei(dir.filePath(QString::fromLatin1(Name)));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(Bytes);
    };
    const QByteArray geheim("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU\n");
    ablegen("alt.wmf", Wmf(3));
    ablegen("id_rsa", geheim);
    ablegen("schluessel.wmf", geheim);
    ablegen("angehaengt.wmf", Wmf(4) + geheim);

    TFeldGrafik vorlage(layout.Bereich(), nullptr, 0, 0);
    const auto feld = [&](TWriter* w, bool Intern, const char* Datei) {
        w->WriteInteger(FeldTypeCode(ftGrafik));
        w->WriteInteger(-1);
        for (float v : {0.0f, 0.0f, 50.0f, 50.0f})
            w->WriteFloat(v);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteFloat(0);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        vorlage.OuterFill()->Write(w);
        vorlage.InnerFill()->Write(w);
        w->WriteBoolean(Intern);
        w->WriteBoolean(false);
        w->WriteString(QString::fromLatin1(Datei));
        w->WriteString(dir.path() + '/');
        w->WriteFloat(0);
    };
    const QByteArray record = WrittenBytes([&](TWriter* w) {
        w->WriteInteger(5);
        feld(w, true, "alt.wmf");
        feld(w, false, "alt.wmf");
        // Files an old layout from a stranger may name: only a metafile's own records are taken.
        feld(w, false, "id_rsa");
        feld(w, false, "schluessel.wmf");
        feld(w, false, "angehaengt.wmf");
    });
    TBytesReader r(record, 14);
    felder._Read(r.get());
    ASSERT_EQ(felder.Count(), 5);
    auto* intern = static_cast<TFeldGrafik*>(felder.GetItems(0));
    auto* extern_ = static_cast<TFeldGrafik*>(felder.GetItems(1));
    EXPECT_EQ(extern_->Grafik(), Wmf(3));
    EXPECT_FALSE(intern->HasGraphic());
    EXPECT_FALSE(static_cast<TFeldGrafik*>(felder.GetItems(2))->HasGraphic());
    EXPECT_FALSE(static_cast<TFeldGrafik*>(felder.GetItems(3))->HasGraphic());
    EXPECT_EQ(static_cast<TFeldGrafik*>(felder.GetItems(4))->Grafik(), Wmf(4));
    EXPECT_FALSE(WrittenBytes([&](TWriter* w) { felder._Write(w); }).contains("OPENSSH"));

    TBytesStream hinten(Wmf(9) + Wmf(10));
    felder._ReadExtended(&hinten, 14);
    EXPECT_EQ(intern->Grafik(), Wmf(9));
    EXPECT_EQ(extern_->Grafik(), Wmf(3));
    felder.ClearList();
}

} // namespace
