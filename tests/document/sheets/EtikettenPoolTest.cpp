#include <gtest/gtest.h>

#include "document/sheets/EtikettenPool.h"

#include "document/sheets/ValueBytes.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The lines of a list, joined by "|".
QString Lines(const TStrings& List)
{
    QStringList lines;
    for (int i = 0; i < List.Count(); ++i)
        lines << List[i];
    return lines.join('|');
}

QByteArray ReadAll(const QString& File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& File, const QByteArray& Bytes)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// A sheet of n columns of labels of the given width (tenths of a millimetre).
std::unique_ptr<TEtikettenBlatt> Sheet(float Breite, int Spalten = 2, TEtikettenTyp Typ = etRechteck1)
{
    auto b = std::make_unique<TEtikettenBlatt>();
    b->SetEtikettenTyp(Typ);
    b->Etikett1()->SetBreite(Breite);
    b->Etikett1()->SetSpalten(Spalten);
    return b;
}

// A sheet-list file of the given version holding the sheets (records in the current form).
QByteArray SheetList(int32_t Version, const std::vector<const TEtikettenBlatt*>& Sheets)
{
    return Written([&](TWriter& w) {
        w.WriteString("@@TGB@@");
        w.WriteInteger(Version);
        for (const TEtikettenBlatt* s : Sheets) {
            w.WriteBoolean(true);
            s->_Write(&w);
        }
        w.WriteBoolean(false);
    });
}

// A sheet record of version 2: four leading values, integer lengths.
void WriteV2Record(TWriter& W, int Breite)
{
    W.WriteInteger(0);
    W.WriteInteger(0);
    W.WriteString("");
    W.WriteString("");
    for (int v : {1, 2970, 2100, 0, 0})
        W.WriteInteger(v);
    for (int v : {410, Breite, 50, 0, 2, 0, 7, 0})
        W.WriteInteger(v);
    W.WriteBoolean(false);
    for (int v : {410, 600, 0, 0, 0})
        W.WriteInteger(v);
    W.WriteBoolean(true);
}

class SheetFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char* sub : {"shared", "docs", "user", "legacy"})
            QDir(Dir.path()).mkpath(sub);
        Ordner = {Dir.filePath("shared"), Dir.filePath("docs"), Dir.filePath("user"), Dir.filePath("legacy")};
        Dateien = EtikettenDateienIn(Ordner);
    }
    int Standard(const TEtikettenPool& Pool) const
    {
        int n = 0;
        for (int i = 0; i < Pool.Count(); ++i)
            n += Pool.Blatt(i)->StdEtikett();
        return n;
    }

    QTemporaryDir Dir;
    TEtikettenOrdner Ordner;
    TEtikettenDateien Dateien;
};

} // namespace

TEST_F(SheetFiles, ShippedStandardSheetsInstallAndTheThreeFilesRoundTripByteExact)
{
    InitEtikettenModul(Ordner);
    ASSERT_TRUE(QFileInfo::exists(Dateien.Std)) << "the shipped standard sheets are installed";
    const QByteArray std = ReadAll(Dateien.Std);
    TEtikettenPool* pool = EtikettenPool();
    ASSERT_TRUE(pool->Load()) << pool->LastError().toStdString();
    EXPECT_GT(pool->Count(), 30);
    EXPECT_EQ(Standard(*pool), pool->Count());
    EXPECT_TRUE(QFileInfo::exists(Dateien.Anw)) << "first start: an empty users' file";
    // Every shipped sheet lies on its A4 page.
    for (int i = 0; i < pool->Count(); ++i) {
        const TEtikettenBlatt* b = pool->Blatt(i);
        EXPECT_EQ(b->BlattFormat(), bfDIN_A4);
        b->Etikett1()->ForEachEtikett(b->EtikettenTyp(), [&](int32_t, int32_t, float X, float Y) {
            EXPECT_GE(X, 0) << b->Bezeichnung().toStdString();
            EXPECT_GE(Y, 0) << b->Bezeichnung().toStdString();
            EXPECT_LE(X + b->Etikett1()->Breite(), 2100.01f) << b->Bezeichnung().toStdString();
            EXPECT_LE(Y + b->Etikett1()->Hoehe(), 2970.01f) << b->Bezeichnung().toStdString();
        });
    }

    // A user sheet and a favourite, then everything written again is byte for byte what was read.
    pool->AddEtikett(Sheet(555).release(), false);
    FavoritenPool()->AddBlatt(new TFavoritenBlatt(FavoritenPool(), "Adressen", pool->Blatt(0)));
    const QByteArray anw = ReadAll(Dateien.Anw);
    const QByteArray fav = ReadAll(Dateien.Fav);
    InitEtikettenModul(Ordner);
    ASSERT_TRUE(EtikettenPool()->Load());
    ASSERT_TRUE(FavoritenPool()->Load());
    EXPECT_EQ(FavoritenPool()->Count(), 1);
    EtikettenPool()->Save(true);
    EtikettenPool()->Save(false);
    FavoritenPool()->Save();
    EXPECT_EQ(ReadAll(Dateien.Std), std);
    EXPECT_EQ(ReadAll(Dateien.Anw), anw);
    EXPECT_EQ(ReadAll(Dateien.Fav), fav);
    EXPECT_EQ(ReadAll(Dateien.Anw), SheetList(4, {Sheet(555).get()})) << "standard sheets never in the users' file";
    DoneEtikettenModul();
}

TEST_F(SheetFiles, LoadOrderVersionsAndSheetsInBothFiles)
{
    const auto a = Sheet(500);
    const auto b = Sheet(600);
    // Without a standard file the users' file is read.
    WriteAll(Dateien.Anw, SheetList(4, {a.get(), b.get()}));
    {
        TEtikettenPool pool(Dateien);
        EXPECT_TRUE(pool.Load());
        EXPECT_EQ(pool.Count(), 2);
        EXPECT_EQ(Standard(pool), 0);
    }
    // A sheet in both files stays a standard sheet.
    WriteAll(Dateien.Std, SheetList(4, {b.get()}));
    {
        TEtikettenPool pool(Dateien);
        EXPECT_TRUE(pool.Load());
        EXPECT_EQ(pool.Count(), 2);
        EXPECT_TRUE(pool.FindBlatt(b.get())->StdEtikett());
        EXPECT_FALSE(pool.FindBlatt(a.get())->StdEtikett());
    }
    // A standard file of version 5 stops the load; the users' file is not read.
    WriteAll(Dateien.Std, SheetList(5, {b.get()}));
    {
        TEtikettenPool pool(Dateien);
        EXPECT_FALSE(pool.Load());
        EXPECT_EQ(pool.LastError(),
                  "Datei hat eine Versions-Nummer von 5,\rdieses Programm kann aber nur Datei bis "
                  "zur Version 4 verarbeiten.");
        EXPECT_EQ(pool.Count(), 0);
    }
    WriteAll(Dateien.Std, Written([](TWriter& w) { w.WriteString("@@TGX@@"); }));
    {
        TEtikettenPool pool(Dateien);
        EXPECT_FALSE(pool.Load());
        EXPECT_EQ(pool.LastError(), "Datei ist keine Etiketten-Layout-Datei");
    }
}

TEST_F(SheetFiles, OldListIsImportedOnceOnTheFirstStart)
{
    // The old list lies in the folder of an older installation; version 2, two sheets.
    WriteAll(Ordner.LegacyShared + "/Etiketten-Layout.tgm", Written([](TWriter& w) {
                 w.WriteString("@@TGB@@");
                 w.WriteInteger(2);
                 w.WriteInteger(0);
                 w.WriteInteger(1);
                 w.WriteInteger(9);
                 w.WriteString("Gruppe");
                 w.WriteInteger(0);
                 w.WriteInteger(2);
                 for (int breite : {700, 990}) {
                     w.WriteInteger(1);
                     w.WriteInteger(2);
                     w.WriteString("Name");
                     WriteV2Record(w, breite);
                 }
             }));
    {
        TEtikettenPool pool(Dateien);
        ASSERT_TRUE(pool.Load());
        ASSERT_EQ(pool.Count(), 2);
        EXPECT_FLOAT_EQ(pool.Blatt(0)->Etikett1()->Breite(), 700);
        EXPECT_EQ(Standard(pool), 0);
        EXPECT_TRUE(QFileInfo::exists(Dateien.Alt)) << "copied into the shared data folder";
    }
    // The users' file now exists: the old list is not read again.
    QFile::remove(Dateien.Alt);
    QFile::remove(Ordner.LegacyShared + "/Etiketten-Layout.tgm");
    TEtikettenPool again(Dateien);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Count(), 2);

    // Without any old list an empty users' file is written.
    QFile::remove(Dateien.Anw);
    TEtikettenPool leer(Dateien);
    ASSERT_TRUE(leer.Load());
    EXPECT_EQ(ReadAll(Dateien.Anw), SheetList(4, {}));
}

TEST_F(SheetFiles, DamagedUsersFileIsKeptBeforeItIsWrittenAgain)
{
    // Three sheets, the last record cut short: the load fails, the first two stay in the pool.
    const auto a = Sheet(500), b = Sheet(600), c = Sheet(700);
    const QByteArray full = SheetList(4, {a.get(), b.get(), c.get()});
    const QByteArray damaged = full.left(full.size() - 12);
    WriteAll(Dateien.Anw, damaged);
    TEtikettenPool pool(Dateien);
    EXPECT_FALSE(pool.Load());
    EXPECT_EQ(pool.LastError(), "Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.");
    EXPECT_EQ(pool.Count(), 2);
    // Adding a sheet writes the file; what could not be read is not lost with it.
    pool.AddEtikett(Sheet(800).release(), false);
    EXPECT_EQ(ReadAll(Dateien.Anw + ".bak"), damaged);
    TEtikettenPool reread(Dateien);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.Count(), 3);
    // Only the first write keeps a copy.
    pool.AddEtikett(Sheet(900).release(), false);
    EXPECT_EQ(QDir(Ordner.SharedDocuments).entryList(QDir::Files).size(), 2);
}

// Two instances of the program write the users' file in turn: neither loses the sheets the other added,
// and a sheet one instance changed does not come back from the file it read before.
TEST_F(SheetFiles, TwoInstancesKeepEachOthersSheets)
{
    const auto a = Sheet(500), b = Sheet(600), c = Sheet(700), d = Sheet(550);
    WriteAll(Dateien.Anw, SheetList(4, {a.get()}));
    TEtikettenPool eins(Dateien), zwei(Dateien);
    ASSERT_TRUE(eins.Load());
    ASSERT_TRUE(zwei.Load());
    eins.AddEtikett(Sheet(600).release(), false);
    zwei.AddEtikett(Sheet(700).release(), false);
    EXPECT_NE(zwei.FindBlatt(b.get()), nullptr) << "the first instance's sheet joined the second's pool";
    EXPECT_EQ(ReadAll(Dateien.Anw), SheetList(4, {a.get(), b.get(), c.get()}));

    // A sheet changed in the first instance: the file it read still holds the old one, which stays out.
    eins.UpdateEtikett(eins.FindBlatt(a.get()), d.get());
    EXPECT_EQ(eins.FindBlatt(a.get()), nullptr);
    TEtikettenPool danach(Dateien);
    ASSERT_TRUE(danach.Load());
    EXPECT_EQ(danach.Count(), 3);
    EXPECT_EQ(ReadAll(Dateien.Anw), SheetList(4, {d.get(), b.get(), c.get()}));
}

// A sheet a layout or a favourite brought along stays in memory; the program's settings write it.
TEST_F(SheetFiles, KeptSheetsAreWrittenWithTheSettings)
{
    TEtikettenPool pool(Dateien);
    ASSERT_TRUE(pool.Load());
    const QByteArray vorher = ReadAll(Dateien.Anw);
    EXPECT_FALSE(pool.Changed());
    pool.KeepEtikett(Sheet(480).release());
    EXPECT_TRUE(pool.Changed());
    EXPECT_EQ(ReadAll(Dateien.Anw), vorher);
    // A folder that cannot take the file: the sheet stays to be written.
    const TEtikettenDateien weg = EtikettenDateienIn({Dir.filePath("gibt es nicht"), Dir.filePath("gibt es nicht"),
                                                     Dir.filePath("gibt es nicht"), Dir.filePath("gibt es nicht")});
    TEtikettenPool ohneOrdner(weg);
    ohneOrdner.KeepEtikett(Sheet(480).release());
    EXPECT_THROW(ohneOrdner.SaveChanges(), EFileWriteError);
    EXPECT_TRUE(ohneOrdner.Changed());
    pool.SaveChanges();
    EXPECT_FALSE(pool.Changed());
    EXPECT_EQ(ReadAll(Dateien.Anw), SheetList(4, {Sheet(480).get()}));
}

TEST_F(SheetFiles, UnreadableOrShortStandardFileIsAFailedRead)
{
    // A standard file too short for its version, and a users' file that cannot be opened.
    WriteAll(Dateien.Std, Written([](TWriter& w) { w.WriteString("@@TGB@@"); }));
    TEtikettenPool kurz(Dateien);
    EXPECT_FALSE(kurz.Load());
    EXPECT_EQ(kurz.LastError(), "Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.");

    QFile::remove(Dateien.Std);
    QDir().mkpath(Dateien.Anw); // there, but no file to read
    TEtikettenPool gesperrt(Dateien);
    EXPECT_FALSE(gesperrt.Load()) << "not read, so not a success";
}

// Started before its folders were set, the program wrote its sheet files into the file system's root.
TEST_F(SheetFiles, FoldersNotSetNameNoFilesAndLoadingWritesNothing)
{
    const TEtikettenDateien keine = EtikettenDateienIn({});
    for (const QString& name : {keine.Std, keine.Anw, keine.Fav, keine.Alt, keine.AltFrueher, keine.Ausgeliefert})
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();

    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    InitEtikettenModul({});
    EXPECT_THROW(EtikettenPool()->Load(), Exception) << "no file to write the user's sheets to";
    EXPECT_THROW(FavoritenPool()->Save(), Exception) << "no file to write the favourites to";
    DoneEtikettenModul();
    QDir::setCurrent(vorher);
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SheetFiles, Favourites)
{
    TEtikettenPool pool(Dateien);
    ASSERT_TRUE(pool.Load());
    const QByteArray anwBefore = ReadAll(Dateien.Anw);
    // A favourite whose sheet is not in the pool brings it in as a user sheet while loading; the users'
    // file takes it when the program writes its settings, for reading writes nothing.
    const auto neu = Sheet(444);
    WriteAll(Dateien.Fav, Written([&](TWriter& w) {
                 w.WriteString("@@TGBFAV@@");
                 w.WriteInteger(1);
                 w.WriteInteger(4);
                 w.WriteBoolean(true);
                 w.WriteString("Versand");
                 neu->_Write(&w);
                 w.WriteBoolean(false);
             }));
    TFavoritenPool favoriten(&pool, Dateien.Fav);
    ASSERT_TRUE(favoriten.Load());
    ASSERT_EQ(favoriten.Count(), 1);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(favoriten.GetBlatt(0)->Blatt(), pool.Blatt(0));
    EXPECT_EQ(ReadAll(Dateien.Anw), anwBefore) << "loading the favourites writes nothing";
    EXPECT_TRUE(pool.Changed());
    pool.SaveChanges();
    EXPECT_FALSE(pool.Changed());
    EXPECT_EQ(ReadAll(Dateien.Anw), SheetList(4, {neu.get()}));
    EXPECT_EQ(favoriten.FindBlatt(neu.get()), favoriten.GetBlatt(0));

    EXPECT_EQ(favoriten.FindName("versand"), favoriten.GetBlatt(0));
    EXPECT_EQ(favoriten.FindName("Adressen"), nullptr);
    QFile::remove(Dateien.Fav);
    favoriten.GetBlatt(0)->SetName("Versand");
    EXPECT_FALSE(QFileInfo::exists(Dateien.Fav)) << "the same name writes nothing";
    favoriten.GetBlatt(0)->SetName("Zentrale");
    EXPECT_TRUE(QFileInfo::exists(Dateien.Fav));
    EXPECT_EQ(favoriten.FindName("ZENTRALE"), favoriten.GetBlatt(0));

    pool.AddEtikett(Sheet(321).release(), false);
    favoriten.AddBlatt(new TFavoritenBlatt(&favoriten, "Aktuell", pool.Blatt(0)));
    TStringList names;
    favoriten.FillStrings(&names);
    EXPECT_EQ(Lines(names), "Aktuell|Zentrale");
    favoriten.MoveToFirst(favoriten.GetBlatt(1));
    EXPECT_EQ(favoriten.GetBlatt(0)->Name(), "Zentrale");
    favoriten.DelBlatt(favoriten.GetBlatt(0));
    EXPECT_EQ(favoriten.Count(), 1);
    EXPECT_EQ(favoriten.FindName("zentrale"), nullptr);

    // A revision 2 favourites file is refused, naming 2; once written, it is kept as a copy.
    const QByteArray rev2 = Written([](TWriter& w) {
        w.WriteString("@@TGBFAV@@");
        w.WriteInteger(2);
        w.WriteInteger(4);
        w.WriteBoolean(false);
    });
    WriteAll(Dateien.Fav, rev2);
    TFavoritenPool neuer(&pool, Dateien.Fav);
    EXPECT_FALSE(neuer.Load());
    EXPECT_EQ(neuer.LastError(),
              "Datei hat eine Versions-Nummer von 2,\rdieses Programm kann aber nur Datei bis zur "
              "Version 4 verarbeiten.");
    neuer.AddBlatt(new TFavoritenBlatt(&neuer, "Neu", pool.Blatt(0)));
    EXPECT_EQ(ReadAll(Dateien.Fav + ".bak"), rev2);
    // A file too short for its header is a read error.
    WriteAll(Dateien.Fav, Written([](TWriter& w) { w.WriteString("@@TGBFAV@@"); }));
    TFavoritenPool kurz(&pool, Dateien.Fav);
    EXPECT_FALSE(kurz.Load());
    EXPECT_EQ(kurz.LastError(), "Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.");
}

TEST_F(SheetFiles, ChooserLists)
{
    TEtikettenPool pool(Dateien);
    const auto frei = [](int32_t Breite, int32_t Hoehe) {
        auto b = std::make_unique<TEtikettenBlatt>();
        b->SetBlattFormat(bfFrei);
        b->SetBlattBreite(Breite);
        b->SetBlattHoehe(Hoehe);
        return b;
    };
    TStringList list;
    list.Add("alt");
    pool.FillBlattFormate(&list);
    EXPECT_EQ(list.Count(), 0) << "no free formats; old entries gone";
    for (auto [w, h] : {std::pair{1000, 1500}, {1000, 1400}, {900, 2000}, {1000, 1500}}) {
        auto b = frei(w, h);
        b->Etikett1()->SetBreite(float(w + h)); // distinct sheets, also for the two of 1000 x 1500
        if (!pool.FindBlatt(b.get()))
            pool.AddEtikett(b.release(), false);
    }
    pool.FillBlattFormate(&list);
    EXPECT_EQ(Lines(list), "90,0 × 200,0|100,0 × 140,0|100,0 × 150,0");
    EXPECT_EQ(reinterpret_cast<intptr_t>(list.Objects(0)), 900 * 10000 + 2000);

    // A5 portrait sheets: circles in 3 and 4 columns, one staggered; rectangles in 2 columns.
    const auto a5 = [](TEtikettenTyp Typ, int Spalten, int Reihen, float Breite) {
        auto b = std::make_unique<TEtikettenBlatt>();
        b->SetBlattFormat(bfDIN_A5);
        b->SetEtikettenTyp(Typ);
        b->Etikett1()->SetSpalten(Spalten);
        b->Etikett1()->SetReihen(Reihen);
        b->Etikett1()->SetBreite(Breite);
        return b;
    };
    pool.AddEtikett(a5(etKreis, 4, 5, 300).release(), false);
    pool.AddEtikett(a5(etKreis, 3, 5, 400).release(), false);
    pool.AddEtikett(a5(etKreis, 3, 6, 350).release(), false);
    pool.AddEtikett(a5(etKreis, 3, 5, 350).release(), false);
    auto versetzt = a5(etKreis, 3, 5, 350);
    versetzt->Etikett1()->SetVersatz(etvSpalte);
    pool.AddEtikett(versetzt.release(), false);
    pool.AddEtikett(a5(etRechteck1, 2, 5, 700).release(), false);
    auto quer = a5(etOval, 2, 5, 700);
    quer->SetAusrichtung(ba_Quer);
    pool.AddEtikett(quer.release(), false);

    TEtikettenBlatt auswahl;
    auswahl.SetBlattFormat(bfDIN_A5);
    auswahl.SetBlattBreite(1234); // the stored size plays no part for DIN formats
    pool.FillEtikettenTypen(&list, &auswahl);
    EXPECT_EQ(Lines(list), "rechteckige Form, alle Etiketten gleich|runde Form");
    auswahl.SetEtikettenTyp(etKreis);
    pool.FillSpalten(&list, &auswahl);
    EXPECT_EQ(Lines(list), "3|4");
    auswahl.Etikett1()->SetSpalten(3);
    pool.FillReihen(&list, &auswahl);
    EXPECT_EQ(Lines(list), "5|6") << "only sheets of 3 columns";
    auswahl.Etikett1()->SetReihen(5);
    pool.FillEtiMasse(&list, &auswahl);
    ASSERT_EQ(list.Count(), 3) << "the two that differ only in staggering both appear";
    EXPECT_FLOAT_EQ(static_cast<TEtikettenBlatt*>(list.Objects(0))->Etikett1()->Breite(), 350);
    EXPECT_FLOAT_EQ(static_cast<TEtikettenBlatt*>(list.Objects(1))->Etikett1()->Breite(), 350);
    EXPECT_FLOAT_EQ(static_cast<TEtikettenBlatt*>(list.Objects(2))->Etikett1()->Breite(), 400);
    EXPECT_EQ(list[0], "");
}
