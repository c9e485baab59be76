// Layout files and field records from strangers whose groups do not form a tree: a group that names
// itself, two groups that name each other, and old records that nest groups a thousand levels deep.
// Each one opens with the damaged part left out (and the damaged-file message) or is refused with it;
// none recurses without end.
#include "app/layoutfile/LayoutDatei.h"

#include "app/ProgramParts.h"
#include "common/Fixtures.h"
#include "common/OpenDocument.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray Fixture(const QString& Name)
{
    QFile f(FixturePath(QStringLiteral("hostile/") + Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Paints Paint into a picture of W × H tenths of a millimetre at Dpi, in the field unit.
void PaintAt(float Dpi, float W, float H, const std::function<void(TMyGraphics*)>& Paint)
{
    TGPBitmap bitmap(std::max(1, int(std::ceil(W / 254 * Dpi))), std::max(1, int(std::ceil(H / 254 * Dpi))));
    (void)bitmap.SetResolution(Dpi, Dpi);
    TMyGraphics g(&bitmap);
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(0.1f);
    Paint(&g);
}

// Every field in ID order as "ID kind", a group with its members' IDs in brackets.
QStringList Baum(const TFelder& Felder)
{
    QStringList baum;
    for (int32_t i = 0; i < Felder.Count(); ++i) {
        const TFeldBasis* feld = Felder.GetItems(i);
        QString zeile = QString::number(feld->ID()) + u' ' + QString::fromUtf8(FeldTypInfo(feld->FeldType()).Name);
        if (const auto* g = dynamic_cast<const TFeldGruppe*>(feld)) {
            QStringList glieder;
            for (const TFeldBasis* m : g->Felder())
                glieder << QString::number(m->ID());
            zeile += u'[' + glieder.join(u' ') + u']';
        }
        baum << zeile;
    }
    return baum;
}

class GroupTreeFilesTest : public OpenDocumentTest {
protected:
    void SetUp() override
    {
        OpenDocumentTest::SetUp();
        Datei->OnSaveDialog = [this](const QString&) { return Dir.filePath(QStringLiteral("Wieder.tgl")); };
    }
    QString Ablegen(const QString& Name, const QByteArray& Bytes) const
    {
        const QString pfad = Dir.filePath(Name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
        return pfad;
    }
    void PaintLabel(float Dpi)
    {
        TLayoutBereich* bereich = Layout->LayoutEtikett1();
        ASSERT_NE(bereich, nullptr);
        PaintAt(Dpi, bereich->Breite(), bereich->Hoehe(),
                [&](TMyGraphics* G) { PaintLayoutThumbnail(Layout.get(), G); });
    }
};

const QString DamagedFile = QStringLiteral(
    "Fehler in Layout-Datei!|Beim Lesen der Layoutdatei trat ein Fehler auf.||Vermutlich ist die Datei beschädigt.");

} // namespace

TEST_F(GroupTreeFilesTest, GroupsThatNameThemselvesOrEachOtherOpenWithTheLoopLeftOut)
{
    const struct {
        const char* File;
        QStringList Baum;
    } faelle[] = {
        // Group 1001 names itself; group 1002 stays beside it.
        {"openlayout-stackoverflow-group-names-itself.tgl", {"1001 Gruppe[]", "1002 Gruppe[]"}},
        // 1001 takes 1002 first; 1002 cannot then take the group it stands in.
        {"openlayout-stackoverflow-two-groups-name-each-other.tgl", {"1001 Gruppe[1002]", "1002 Gruppe[]"}},
    };
    for (const auto& fall : faelle) {
        Meldungen.clear();
        const QString pfad = Ablegen(QString::fromLatin1(fall.File), Fixture(QString::fromLatin1(fall.File)));
        ASSERT_TRUE(Datei->LoadLayout(pfad)) << fall.File;
        EXPECT_EQ(Meldungen, QStringList{DamagedFile}) << fall.File;
        EXPECT_EQ(Baum(Felder), fall.Baum) << fall.File;
        // What the main window does after opening, then one label on the screen and on a printer.
        Felder.ResetSDFelder();
        PaintLabel(96);
        PaintLabel(300);

        // Saved, the layout is whole again.
        Meldungen.clear();
        ASSERT_TRUE(Datei->SaveLayout(true));
        ASSERT_TRUE(Datei->LoadLayout(Dir.filePath(QStringLiteral("Wieder.tgl"))));
        EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
        EXPECT_EQ(Baum(Felder), fall.Baum) << fall.File << " saved again";
    }
}

// The field records as the layout's field stream holds them; the first byte is the sub-version.
TEST_F(GroupTreeFilesTest, FieldRecordsOfAGroupThatNamesItselfOrOfGroupsThousandsDeep)
{
    const struct {
        const char* File;
        const char* Refused; // the read error, or nullptr when the records are read
        QStringList Baum;
    } faelle[] = {
        {"fieldrecords-stackoverflow-group-names-itself.rec", nullptr, {"1001 Gruppe[]", "1002 Gruppe[]"}},
        {"fieldrecords-old-nested-groups-depth-1000.rec", "Fehler in Layout-Datei!", {}},
    };
    for (const auto& fall : faelle) {
        const QByteArray bytes = Fixture(QString::fromLatin1(fall.File));
        ASSERT_FALSE(bytes.isEmpty()) << fall.File;
        const int32_t sub = uint8_t(bytes[0]) % (CurrentSubVersion + 1);
        TBytesStream stream(bytes.mid(1));
        TReader reader(&stream, 1024);
        reader.SetVersion(sub < 17 ? sub : CurrentFileVersion, sub);
        QString fehler;
        try {
            Felder._Read(&reader);
        } catch (const EReadError& e) {
            fehler = e.Message();
        }
        if (fall.Refused) {
            EXPECT_EQ(fehler, QString::fromUtf8(fall.Refused)) << fall.File;
            Felder.ClearList();
            continue;
        }
        ASSERT_TRUE(fehler.isEmpty()) << fall.File << ": " << fehler.toStdString();
        EXPECT_TRUE(Felder.Beschaedigt()) << fall.File;
        EXPECT_EQ(Baum(Felder), fall.Baum) << fall.File;
        Felder.ResetSDFelder();
        for (float dpi : {96.0f, 300.0f})
            PaintAt(dpi, 700, 400, [&](TMyGraphics* G) {
                for (int32_t i = 0; i < Felder.Count(); ++i)
                    if (Felder.GetItems(i)->Bereich())
                        Felder.GetItems(i)->Paint(G);
            });
        Felder.ClearList();
    }
}
