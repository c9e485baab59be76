#include "app/layoutfile/LayoutDatei.h"

#include "common/Fixtures.h"
#include "../../common/OldFieldRecords.h"
#include "../../common/OldLayoutFiles.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"
#include "fields/graphic/FeldMengenText.h"
#include "fields/text/FeldText.h"
#include "fields/graphic/FeldObjekt.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/nutrition/NWKInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "../../common/LayoutHeader.h"
#include "../../common/StreamBytes.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "ui/properties/tools/FeldInspektor.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"
#include "workspace/printing/PreviewImage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cmath>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Inhalt(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Schreibe(const QString& FileName, const QByteArray& Bytes)
{
    QFile f(FileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
}

class LayoutDateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        SharedPrinter()->SetScaling(cscMM10);
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        RegisterFeldFlaeche();
        RegisterFeldGruppe();
        RegisterFeldGrafik();
        GlobalFelderHook = [this] { return &Felder; };
        Layout = std::make_unique<TTGALayout>();
        Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
        Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
            Meldungen << Titel + u'|' + Zeilen.join(u'|');
        };
        Datei->OnSaveDialog = [this](const QString&) { return Pfad(QStringLiteral("Adressen.tgl")); };

        Blatt.SetEtikettenTyp(etRechteck2);
        Blatt.Etikett1()->SetBreite(700);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        auto* seite = static_cast<TLayoutSeite*>(Layout->Etikett1());
        auto* feld = new TFeldFlaeche(Layout->LayoutEtikett1(), nullptr, 30, 40);
        feld->SetWidth(200);
        feld->SetHeight(100);
        seite->Layers()->AktLayer()->AddFeld(feld);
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
    QStringList Meldungen;
};

} // namespace

TEST_F(LayoutDateiTest, NewLayoutSavedHasTheHeaderAndThumbnailAndReopensByteIdentical)
{
    LayoutModified = true;
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_FALSE(LayoutModified);
    EXPECT_EQ(Datei->AktLayoutName, "Adressen");
    EXPECT_FALSE(QFile::exists(Pfad("Adressen.~tgl")));
    const QByteArray bytes = Inhalt(Pfad("Adressen.tgl"));
    const QByteArray kopf = QByteArray("\x06\x0B@@TGX-TGL@@\x02\x19\x02\x25\x09\x0A", 19);
    ASSERT_TRUE(bytes.startsWith(kopf));
    const QByteArray l = bytes.mid(19, 4);
    const int64_t laenge = uint8_t(l[0]) | uint8_t(l[1]) << 8 | uint8_t(l[2]) << 16 | int64_t(uint8_t(l[3])) << 24;
    const QImage bild = QImage::fromData(bytes.mid(23, laenge), "PNG");
    EXPECT_EQ(bild.size(), QSize(350, 205)) << "label kind 1 at 5 pixels per millimetre";
    auto vorschau = ReadLayoutPreviewImage(Pfad("Adressen.tgl"));
    ASSERT_NE(vorschau, nullptr);

    Datei->AktLayoutName.clear();
    ASSERT_TRUE(Datei->LoadLayout(Pfad("Adressen.tgl")));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    EXPECT_EQ(Felder.Count(), 1);
    EXPECT_EQ(Layout->AnzahlEtiketten(), 2);
    EXPECT_FLOAT_EQ(Layout->LayoutEtikett1()->Breite(), 700);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(Inhalt(Pfad("Adressen.tgl")), bytes);

    // The old magic reads alike.
    QByteArray alt = bytes;
    alt.replace(2, 11, "@@TGA-TGL@@");
    Schreibe(Pfad("Alt.tgl"), alt);
    EXPECT_TRUE(Datei->LoadLayout(Pfad("Alt.tgl")));
    EXPECT_EQ(Felder.Count(), 1);
}

TEST_F(LayoutDateiTest, RenamedReorderedAndDuplicatedLayersReopenByteIdentical)
{
    const auto namen = [this] {
        QStringList n;
        TLayers* layers = static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers();
        for (int32_t i = 0; i < layers->Count(); ++i)
            n << layers->GetLayer(i)->Name() + u':' + QString::number(layers->GetLayer(i)->Count());
        return n.join(u' ') + QStringLiteral(" / ") + layers->AktLayer()->Name();
    };
    SetAktLayers(static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers());
    {
        // The layers changed as the overview's buttons change them.
        TFrmFeldInspektor uebersicht;
        uebersicht.AskLayerName = [](QString& Name) {
            Name = QStringLiteral("Rückseite");
            return true;
        };
        uebersicht.Sync();
        uebersicht.BtnLayerDupClick();
        uebersicht.BtnLayerEditClick();
        uebersicht.BtnLayerNewClick();
        uebersicht.BtnLayerBottomClick();
    }
    SetAktLayers(nullptr);
    const QString vorher = namen();
    EXPECT_EQ(vorher.toStdString(), "Ebene 1:0 Standard:1 Rückseite:1 / Ebene 1");
    EXPECT_EQ(Felder.Count(), 2);

    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray bytes = Inhalt(Pfad("Adressen.tgl"));
    ASSERT_TRUE(Datei->LoadLayout(Pfad("Adressen.tgl")));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    EXPECT_EQ(namen().toStdString(), vorher.toStdString());
    EXPECT_EQ(Felder.Count(), 2);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(Inhalt(Pfad("Adressen.tgl")), bytes);
}

TEST_F(LayoutDateiTest, RefusedAndDamagedFilesLeaveAnEmptyUnnamedDocument)
{
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray gut = Inhalt(Pfad("Adressen.tgl"));
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        const char* Meldung; // empty: none
    };
    QByteArray v26 = gut, s38 = gut, fremd = gut;
    // The middle of the file as it was with twenty empty group lists: inside the layout root. The
    // panel's group states (from the first list's first name to the last list's end) add the rest.
    const qsizetype panelAnfang = gut.indexOf("TFraLageGroesse") - 3;
    const qsizetype panelEnde = gut.lastIndexOf("TFraEinrastpunkt") + 16 + 2;
    const qsizetype mehr = panelEnde - panelAnfang - 20;
    const qsizetype mitteWurzel = (gut.size() - mehr) / 2 + mehr;
    v26[14] = 26;
    s38[16] = 38;
    fremd[4] = 'Y';
    // A stranger's file whose layout is infinitely wide, as found: its thumbnail could not be sized.
    QFile unendlich(FixturePath(QStringLiteral("fuzz/layoutfile-label-of-infinite-width.tgl")));
    ASSERT_TRUE(unendlich.open(QIODevice::ReadOnly));
    const TCase cases[] = {
        {"version 26", v26, "Die Datei wurde von einer höheren Programmversion erzeugt!"},
        {"version 25, sub-version 38", s38, "Die Datei wurde von einer höheren Programmversion erzeugt!"},
        {"foreign magic", fremd, "Die angegebene Datei ist keine Layoutdatei des Tagoras!"},
        {"cut in the fields", gut.left(gut.size() - 40), "Fehler in Layout-Datei!"},
        {"cut in the layout root", gut.left(mitteWurzel), "Fehler in Layout-Datei!"},
        {"empty", QByteArray(), "Fehler in Layout-Datei!"},
        {"infinitely wide", unendlich.readAll(), "Fehler in Layout-Datei!"},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(Datei->LoadLayout(Pfad("Adressen.tgl"))) << c.Name;
        Meldungen.clear();
        Schreibe(Pfad("Kaputt.tgl"), c.Bytes);
        EXPECT_FALSE(Datei->LoadLayout(Pfad("Kaputt.tgl"))) << c.Name;
        ASSERT_EQ(Meldungen.size(), 1) << c.Name;
        EXPECT_TRUE(Meldungen[0].contains(QString::fromUtf8(c.Meldung)))
            << c.Name << ": " << Meldungen[0].toStdString();
        EXPECT_TRUE(Datei->AktLayoutName.isEmpty()) << c.Name;
        EXPECT_EQ(Felder.Count(), 0) << c.Name;
        EXPECT_TRUE(Layout->IsDefault()) << c.Name;
        EXPECT_EQ(Datei->GeladeneSubVersion, 37) << c.Name;
    }
    Meldungen.clear();
    EXPECT_FALSE(Datei->LoadLayout(Pfad("Fehlt.tgl")));
    EXPECT_TRUE(Meldungen.isEmpty()) << "a file that cannot be opened is silent";
    EXPECT_TRUE(Datei->AktLayoutName.isEmpty()) << "and leaves no name to save to";
}

// A label of a size no label has is a damaged file, not one of another version: the damaged-file message names it.
TEST_F(LayoutDateiTest, ALabelOfImpossibleSizeIsADamagedFile)
{
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray gut = Inhalt(Pfad("Adressen.tgl"));
    const auto wert = [](double Value) { return WrittenBytes([Value](TWriter* w) { w->WriteFloat(Value); }); };
    const QByteArray groesse = wert(Layout->LayoutEtikett1()->Breite()) + wert(Layout->LayoutEtikett1()->Hoehe());
    ASSERT_TRUE(gut.contains(groesse));
    for (const double breite : {-100.0, std::nan(""), 1e9}) {
        QByteArray kaputt = gut;
        kaputt.replace(groesse, wert(breite) + wert(Layout->LayoutEtikett1()->Hoehe()));
        Schreibe(Pfad("Kaputt.tgl"), kaputt);
        Meldungen.clear();
        EXPECT_FALSE(Datei->LoadLayout(Pfad("Kaputt.tgl"))) << breite;
        ASSERT_EQ(Meldungen.size(), 1) << breite;
        EXPECT_EQ(Meldungen[0], QStringLiteral("Fehler in Layout-Datei!|Beim Lesen der Layoutdatei trat ein Fehler "
                                               "auf.||Vermutlich ist die Datei beschädigt."))
            << breite;
        EXPECT_TRUE(Layout->IsDefault()) << breite;
    }
}

TEST_F(LayoutDateiTest, BackupKeepsThePreviousFile)
{
    TProgOptionen optionen;
    optionen.FBackupFile = true;
    GlobalOptionen = &optionen;
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray erste = Inhalt(Pfad("Adressen.tgl"));
    Layout->SetAnzKopien(5);
    ASSERT_TRUE(Datei->SaveLayout(false));
    GlobalOptionen = nullptr;
    EXPECT_EQ(Inhalt(Pfad("Adressen.tgbak")), erste);
    EXPECT_NE(Inhalt(Pfad("Adressen.tgl")), erste);
    EXPECT_FALSE(QFile::exists(Pfad("Adressen.~tgl")));
}

// A name stands for the file of exactly that name: case, "\" and extension are the name's own. Only a
// name that is not there and lacks ".tgl" finds the layout of that name.
TEST_F(LayoutDateiTest, NameStandsForTheFileOfExactlyThatName)
{
    for (const char* name : {"ETIKETT.tgl", "Kunde.tgl", "Muster.tgl", "Ordner/Glas.tgl", "Kunde.tgl.alt"}) {
        QDir(Dir.path()).mkpath(QStringLiteral("Ordner"));
        Schreibe(Pfad(QString::fromUtf8(name)), "x");
    }
    struct TCase {
        const char* Name;
        const char* Datei; // in Dir
    };
    const TCase cases[] = {
        {"ETIKETT.TGL", "ETIKETT.TGL"},     {"Kunde.2024", "Kunde.2024"},       {"Kunde.tgl.alt", "Kunde.tgl.alt"},
        {"Ordner\\Glas.tgl", "Ordner\\Glas.tgl"}, {"Kunde.tgbak", "Kunde.tgbak"}, {"Muster", "Muster.tgl"},
        {"Ordner/Glas", "Ordner/Glas.tgl"}, {"Fehlt", "Fehlt"},                 {"Muster.tgl", "Muster.tgl"},
    };
    for (const TCase& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        // Bare names in the layout folder, paths as they are.
        const QString gegeben = name.contains(u'/') ? Pfad(name) : name;
        EXPECT_EQ(LayoutDateiName(gegeben, Dir.path()), Pfad(QString::fromUtf8(c.Datei))) << c.Name;
    }
}

// A save over a layout that another window or program saved since it was read asks first; without a yes
// their file stays byte for byte. A file saved by this document alone, or gone, is saved without a word.
TEST_F(LayoutDateiTest, SaveOverAFileChangedOnDiskAsksFirst)
{
    enum TAenderung { aKeine, aUmbenannt, aAmOrt, aGeloescht };
    struct TCase {
        TAenderung Aenderung;
        int Antwort; // 1 overwrite, 2 another name, 3 cancel
        bool Gefragt;
        bool Gespeichert;
    };
    const TCase cases[] = {
        {aKeine, 3, false, true},     {aGeloescht, 3, false, true}, {aUmbenannt, 3, true, false},
        {aAmOrt, 3, true, false},     {aUmbenannt, 1, true, true},  {aUmbenannt, 2, true, true},
    };
    const QString datei = Pfad(QStringLiteral("Geteilt.tgl")), anders = Pfad(QStringLiteral("Anders.tgl"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Aenderung << '/' << c.Antwort);
        QFile::remove(anders);
        Datei->OnSaveDialog = [&](const QString&) { return datei; };
        ASSERT_TRUE(Datei->SaveLayout(true));
        ASSERT_TRUE(Datei->LoadLayout(datei));
        // The other's work.
        const QByteArray fremd = Inhalt(datei) + "VonZweitem";
        switch (c.Aenderung) {
        case aKeine: break;
        case aUmbenannt: {
            // Copied beside it and renamed over it, as a sync client or another program saves.
            Schreibe(Pfad(QStringLiteral("kopie")), fremd);
            ASSERT_EQ(::rename(QFile::encodeName(Pfad(QStringLiteral("kopie"))).constData(),
                               QFile::encodeName(datei).constData()),
                      0);
            break;
        }
        case aAmOrt: Schreibe(datei, fremd); break;
        case aGeloescht: QFile::remove(datei); break;
        }
        int gefragt = 0;
        Datei->OnGeaendert = [&](const QString& Target) {
            ++gefragt;
            EXPECT_EQ(Target, datei);
            return c.Antwort;
        };
        Datei->OnSaveDialog = [&](const QString&) { return anders; };
        Layout->SetAnzKopien(Layout->AnzKopien() + 1);
        LayoutModified = true;
        EXPECT_EQ(Datei->SaveLayout(false), c.Gespeichert);
        EXPECT_EQ(gefragt, c.Gefragt ? 1 : 0);
        EXPECT_EQ(LayoutModified, !c.Gespeichert);
        const bool eigeneHier = c.Gespeichert && c.Antwort != 2;
        if (c.Aenderung != aKeine && c.Aenderung != aGeloescht && !eigeneHier) {
            EXPECT_EQ(Inhalt(datei), fremd) << "the other's bytes stay";
        }
        if (eigeneHier) {
            EXPECT_NE(Inhalt(datei), fremd);
        }
        EXPECT_EQ(QFile::exists(anders), c.Antwort == 2 && c.Gefragt);
        // Cancelled, the document keeps its name; saved elsewhere, it takes the new one. A second save goes
        // where the first went without a question.
        EXPECT_EQ(Datei->AktLayoutDatei, c.Antwort == 2 && c.Gefragt ? anders : datei);
        gefragt = 0;
        if (c.Gespeichert) {
            LayoutModified = true;
            EXPECT_TRUE(Datei->SaveLayout(false));
            EXPECT_EQ(gefragt, 0);
        }
        // Every version written went whole through the writer: nothing beside the files.
        for (const QString& f : QDir(Dir.path()).entryList(QDir::Files))
            EXPECT_FALSE(f.contains(u'~')) << f.toStdString();
    }
}

// A second window that opens a layout open in a first is told so; the first, alone with it, is not.
TEST_F(LayoutDateiTest, ASecondWindowOnAnOpenLayoutIsToldSo)
{
    const QString datei = Pfad(QStringLiteral("Geteilt.tgl"));
    Datei->OnSaveDialog = [&](const QString&) { return datei; };
    ASSERT_TRUE(Datei->SaveLayout(true));
    QStringList gesagt;
    Datei->OnAnderswoOffen = [&](const QString& F) { gesagt << u'1' + F; };
    const QStringList vorher = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    ASSERT_TRUE(Datei->LoadLayout(datei));
    EXPECT_TRUE(gesagt.isEmpty());
    {
        TLayoutDatei zweite(Layout.get(), &Felder);
        zweite.OnAnderswoOffen = [&](const QString& F) { gesagt << u'2' + F; };
        ASSERT_TRUE(zweite.LoadLayout(datei));
        EXPECT_EQ(gesagt, QStringList{u'2' + datei});
    }
    // The second has closed: opened again, the first is alone with it.
    gesagt.clear();
    ASSERT_TRUE(Datei->LoadLayout(datei));
    EXPECT_TRUE(gesagt.isEmpty());
    // Reading wrote nothing beside the layout.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), vorher);
}

// A name as long as the file system takes (255 bytes) saves in place, a backup beside it, with the
// temporary files' names cut short.
TEST_F(LayoutDateiTest, LongestNameSavesInPlace)
{
    TProgOptionen optionen;
    optionen.FBackupFile = true;
    GlobalOptionen = &optionen;
    const QString ordner = Pfad(QStringLiteral("lang"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    int kopien = 7;
    for (const QString& name : {QString(251, u'x') + QStringLiteral(".tgl"),
                                QString(125, u'ä') + QStringLiteral("x.tgl")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString datei = ordner + u'/' + name;
        Datei->OnSaveDialog = [&](const QString&) { return datei; };
        ASSERT_TRUE(Datei->SaveLayout(true)) << Meldungen.join(u'|').toStdString();
        const QByteArray erste = Inhalt(datei);
        ASSERT_TRUE(Datei->LoadLayout(datei));
        Layout->SetAnzKopien(++kopien);
        EXPECT_TRUE(Datei->SaveLayout(false)) << Meldungen.join(u'|').toStdString();
        EXPECT_TRUE(Meldungen.isEmpty());
        EXPECT_NE(Inhalt(datei), erste);
        const QStringList sicherungen = QDir(ordner).entryList({QStringLiteral("*.tgbak")}, QDir::Files);
        ASSERT_EQ(sicherungen.size(), 1);
        EXPECT_EQ(Inhalt(ordner + u'/' + sicherungen[0]), erste);
        EXPECT_EQ(QDir(ordner).entryList(QDir::Files).size(), 2);
        QFile::remove(datei);
        QFile::remove(ordner + u'/' + sicherungen[0]);
    }
    GlobalOptionen = nullptr;
}

// The child of the kill test: saves two versions of a layout in turn until it is killed.
TEST_F(LayoutDateiTest, SaveLoopOfTheKillTest)
{
    const QString ziel = qEnvironmentVariable("TAGORA_SAVE_CHILD");
    if (ziel.isEmpty())
        GTEST_SKIP() << "runs only as the child of KillingASaveLeavesTheOldOrTheNewFileWhole";
    TProgOptionen optionen;
    optionen.FBackupFile = true;
    GlobalOptionen = &optionen;
    Datei->OnSaveDialog = [&](const QString&) { return ziel + QStringLiteral(".tgl"); };
    for (int i = 0; i < 2; ++i) {
        Layout->SetAnzKopien(i + 1);
        ASSERT_TRUE(Datei->SaveLayout(false));
        ASSERT_TRUE(QFile::copy(ziel + QStringLiteral(".tgl"), ziel + QStringLiteral(".ref%1").arg(i)));
    }
    fputs("bereit\n", stdout);
    fflush(stdout);
    for (int i = 0;; ++i) {
        Layout->SetAnzKopien(i % 2 + 1);
        Datei->SaveLayout(false);
    }
}

TEST_F(LayoutDateiTest, KillingASaveLeavesTheOldOrTheNewFileWhole)
{
    const QString ziel = Pfad("Kind");
    const QString programm = QCoreApplication::applicationFilePath();
    for (int runde = 0; runde < 12; ++runde) {
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAGORA_SAVE_CHILD"), ziel);
        // The killed child cannot remove its own temporary folders: they go with this test's.
        env.insert(QStringLiteral("TMPDIR"), Dir.path());
        kind.setProcessEnvironment(env);
        kind.start(programm, {QStringLiteral("--gtest_filter=LayoutDateiTest.SaveLoopOfTheKillTest")});
        ASSERT_TRUE(kind.waitForStarted());
        while (!kind.readAllStandardOutput().contains("bereit"))
            ASSERT_TRUE(kind.waitForReadyRead(30000)) << "the child never got ready";
        const QByteArray ref0 = Inhalt(ziel + QStringLiteral(".ref0"));
        const QByteArray ref1 = Inhalt(ziel + QStringLiteral(".ref1"));
        ASSERT_FALSE(ref0.isEmpty());
        ASSERT_NE(ref0, ref1);
        for (int schuss = 0; schuss < 5 && kind.state() == QProcess::Running; ++schuss) {
            QThread::usleep(QRandomGenerator::global()->bounded(2000, 40000));
            ::kill(pid_t(kind.processId()), SIGSTOP);
            for (const char* endung : {".tgl", ".tgbak"}) {
                const QByteArray jetzt = Inhalt(ziel + QString::fromLatin1(endung));
                EXPECT_TRUE(jetzt == ref0 || jetzt == ref1) << endung << " in round " << runde << " is not whole";
            }
            ::kill(pid_t(kind.processId()), SIGCONT);
        }
        kind.kill();
        kind.waitForFinished();
        for (const char* endung : {".tgl", ".tgbak"}) {
            const QByteArray jetzt = Inhalt(ziel + QString::fromLatin1(endung));
            EXPECT_TRUE(jetzt == ref0 || jetzt == ref1) << endung << " after the kill in round " << runde;
        }
        QFile::remove(ziel + QStringLiteral(".ref0"));
        QFile::remove(ziel + QStringLiteral(".ref1"));
    }
}

namespace {

// Layout files as older programs wrote them. Without Felder the pictures of old records are a single
// False for the tests' own reader of them.
QByteArray AlteDatei(int32_t Version, const std::function<void(TWriter*)>& Felder = nullptr)
{
    return WrittenBytes([&](TWriter* w) { WriteOldLayoutFile(w, Version, Felder, !Felder); });
}

} // namespace

TEST_F(LayoutDateiTest, OlderFilesOpenWithWhatTheyHold)
{
    // Old region records carry a picture; these hold an empty one.
    ReadOldImageFillHook = [](TReader* Reader) {
        Reader->ReadBoolean();
        return TFillBasic::NoFill;
    };
    struct TCase {
        int32_t Version;
        float Unbedruckbar;
        int32_t Start, Schritt, Kopien;
        float RandLinks; // of the label region
    };
    const TCase cases[] = {
        {12, 12, 5, 3, 1, 10},
        {16, 12, 5, 3, 1, 11},
        {21, 12.5f, 10, 2, 4, 11},
    };
    for (const TCase& c : cases) {
        Meldungen.clear();
        const QString name = Pfad(QStringLiteral("V%1.tgl").arg(c.Version));
        Schreibe(name, AlteDatei(c.Version));
        // The previous document's nutrition data must not carry over into a file that has none.
        NWKInfos().Energie()->SetMenge100(500);
        ASSERT_TRUE(Datei->LoadLayout(name)) << c.Version << Meldungen.join(u'|').toStdString();
        EXPECT_EQ(NWKInfos().Energie()->Menge100(), 0) << c.Version;
        EXPECT_EQ(Datei->GeladeneVersion, c.Version);
        EXPECT_FLOAT_EQ(Layout->EtikettenBlatt()->Etikett1()->RandLinks(), 77) << c.Version;
        EXPECT_FLOAT_EQ(Layout->Unbedruckbar(), c.Unbedruckbar) << c.Version;
        EXPECT_EQ(Layout->StartWert(0), c.Start) << c.Version;
        EXPECT_EQ(Layout->Schrittweite(0), c.Schritt) << c.Version;
        EXPECT_EQ(Layout->AnzKopien(), c.Kopien) << c.Version;
        EXPECT_EQ(Layout->AnzahlEtiketten(), 1);
        EXPECT_FLOAT_EQ(Layout->LayoutEtikett1()->RandLinks(), c.RandLinks) << c.Version;
        EXPECT_EQ(ReadLayoutPreviewImage(name), nullptr);
    }
    ReadOldImageFillHook = nullptr;
    EXPECT_FALSE(Layout->DruSchnittLinien());
    EXPECT_TRUE(Layout->DruSchnittMarken()) << "print settings from version 17 on";
    EXPECT_FALSE(Layout->WertSpeichern(1));

    // Saving over a file of version 21 asks once; the saved file is of the current version.
    int gefragt = 0;
    Datei->OnAlteVersion = [&](const QString&) { return ++gefragt, 1; };
    ASSERT_TRUE(Datei->SaveLayout(false));
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(Datei->GeladeneVersion, 25);
    EXPECT_TRUE(Inhalt(Pfad("V21.tgl")).startsWith(QByteArray("\x06\x0B@@TGX-TGL@@\x02\x19\x02\x25", 17)));
}

// Qt's picture loading reads a layout file through the program's plugin "tgl", loaded from the build
// tree beside the tests: the picture is the stored thumbnail, and a file it cannot show says why.
TEST_F(LayoutDateiTest, QtReadsTheThumbnailOfALayoutFileThroughThePlugin)
{
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("tgl"));
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QString name = Pfad(QStringLiteral("Adressen.tgl"));
    TPreviewImage gespeichert;
    {
        TFileStream stream(name, fmOpenRead);
        gespeichert.LoadFromStream(&stream);
    }
    EXPECT_EQ(QImageReader::imageFormat(name), "tgl");
    const QImage bild = QImageReader(name).read();
    EXPECT_EQ(bild.size(), QSize(350, 205));
    EXPECT_EQ(bild, gespeichert);
    // By its content alone, under any name.
    QFile::copy(name, Pfad(QStringLiteral("Vorschau.bin")));
    EXPECT_EQ(QImage(Pfad(QStringLiteral("Vorschau.bin"))), gespeichert);

    Schreibe(Pfad(QStringLiteral("Ohne.tgl")), LayoutHeader(SLayoutMagic, CurrentFileVersion, CurrentSubVersion, false));
    Schreibe(Pfad(QStringLiteral("Fremd.tgl")), "Nur ein Text, kein Layout");
    for (const auto& [datei, meldung] : {std::pair{"Ohne.tgl", "Kein Image vorhanden"},
                                         std::pair{"Fremd.tgl", "Unbekannter Inhalt"}}) {
        QImageReader schlecht(Pfad(QString::fromLatin1(datei)));
        EXPECT_TRUE(schlecht.read().isNull()) << datei;
        EXPECT_EQ(schlecht.errorString(), QString::fromUtf8(meldung)) << datei;
    }
}

// The desktop's thumbnailer writes the stored thumbnail fitted into the size asked for, and refuses
// what it cannot show at once, with a message.
TEST_F(LayoutDateiTest, ThumbnailerWritesTheFittedThumbnailAndRefusesOtherFiles)
{
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QString name = Pfad(QStringLiteral("Adressen.tgl"));
    const QString programm = QCoreApplication::applicationDirPath() + QStringLiteral("/tagora-thumbnailer");
    const auto run = [&](const QString& Eingabe, const QString& Ausgabe, QString* Fehler = nullptr) {
        QProcess p;
        p.start(programm, {QStringLiteral("-s"), QStringLiteral("128"), Eingabe, Ausgabe});
        // Only a guard against a hang: the refusals come back at once.
        EXPECT_TRUE(p.waitForFinished(20000)) << Eingabe.toStdString();
        if (Fehler)
            *Fehler = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    ASSERT_EQ(run(name, Pfad(QStringLiteral("klein.png"))), 0);
    const QImage klein(Pfad(QStringLiteral("klein.png")), "PNG");
    EXPECT_EQ(klein.size(), QSize(128, 74)) << "350 x 205 fitted";
    TPreviewImage gespeichert;
    {
        TFileStream stream(name, fmOpenRead);
        gespeichert.LoadFromStream(&stream);
    }
    EXPECT_EQ(klein.convertToFormat(QImage::Format_ARGB32), gespeichert.Fitted(128).convertToFormat(QImage::Format_ARGB32));

    QFile riesig(FixturePath(QStringLiteral("pictures/declared-65535x65535.png")));
    ASSERT_TRUE(riesig.open(QIODevice::ReadOnly));
    const QByteArray png = riesig.readAll();
    Schreibe(Pfad(QStringLiteral("Abgeschnitten.tgl")), Inhalt(name).left(400));
    Schreibe(Pfad(QStringLiteral("Riesig.tgl")), LayoutHeader(SLayoutMagic, CurrentFileVersion, CurrentSubVersion, true, png));
    Schreibe(Pfad(QStringLiteral("Bild.tgl")), png);
    for (const char* datei : {"Abgeschnitten.tgl", "Riesig.tgl", "Bild.tgl"}) {
        QString fehler;
        EXPECT_NE(run(Pfad(QString::fromLatin1(datei)), Pfad(QStringLiteral("aus.png")), &fehler), 0) << datei;
        EXPECT_TRUE(fehler.contains(QString::fromLatin1(datei))) << fehler.toStdString();
        EXPECT_FALSE(QFile::exists(Pfad(QStringLiteral("aus.png")))) << datei;
    }
}

// A label of two metres by one stores its preview at the long side every reader takes, and each of them
// reads it back: the program, Qt's picture loading and the desktop's thumbnailer.
TEST_F(LayoutDateiTest, PreviewOfALabelOfTwoMetresByOneIsReadBackByEveryReader)
{
    Blatt.Etikett1()->SetBreite(20000);
    Blatt.Etikett1()->SetHoehe(10000);
    Layout->SetEtikett(false);
    ASSERT_FLOAT_EQ(Layout->LayoutEtikett1()->Breite(), 20000);
    ASSERT_FLOAT_EQ(Layout->LayoutEtikett1()->Hoehe(), 10000);
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QString name = Pfad(QStringLiteral("Adressen.tgl"));
    TPreviewImage gespeichert;
    {
        TFileStream stream(name, fmOpenRead);
        gespeichert.LoadFromStream(&stream);
    }
    EXPECT_EQ(gespeichert.size(), QSize(4096, 2048));
    const auto bitmap = ReadLayoutPreviewImage(name);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 4096u);

    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    EXPECT_EQ(QImageReader(name).read(), gespeichert);

    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tagora-thumbnailer"),
            {QStringLiteral("-s"), QStringLiteral("256"), name, Pfad(QStringLiteral("gross.png"))});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QImage(Pfad(QStringLiteral("gross.png")), "PNG").size(), QSize(256, 128));
}

// A thumbnail whose PNG has a chunk claiming almost two gigabytes is no thumbnail: refused before Qt's
// reader, which would spin over the claim for seconds.
TEST_F(LayoutDateiTest, ThumbnailWithAChunkLongerThanItselfIsNone)
{
    QFile png(FixturePath(QStringLiteral("pictures/huge-zTXt.png")));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bild = png.readAll();
    const QString name = Pfad(QStringLiteral("Riesenchunk.tgl"));
    Schreibe(name, LayoutHeader(SLayoutMagic, CurrentFileVersion, CurrentSubVersion, true, bild));
    EXPECT_EQ(ReadLayoutPreviewImage(name), nullptr);
}

namespace {

// The object container's stream of a small object.
const QByteArray OleDaten("BDOC\1\0\0\0\x0A\0\0\0Objekt-Ole", 22);

// A layout of sub-version 12 with one object field of 30 x 20 mm at (10, 8) mm on the label, its text
// distance stored as an integer, and its object data behind the value stream.
QByteArray AlteDateiMitObjekt()
{
    return AlteDatei(12, [](TWriter* w) {
        w->WriteInteger(1);
        w->WriteInteger(FeldTypeCode(ftObjekt));
        w->WriteInteger(-1); // the label region
        for (int v : {100, 80, 300, 200})
            w->WriteInteger(v);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteFloat(0);
        w->WriteBoolean(false);
        // Outline: blue, 0.5 mm, no gradient or hatch; no inner fill.
        for (int v : {1, 5, 0xFF0000, 0xFF0000, 255, 255, int32_t(bfHorz)})
            w->WriteInteger(v);
        w->WriteString(QString());
        for (int v : {0, 0, 255, 0xFFFFFF, 255})
            w->WriteInteger(v);
        for (int v : {0, 0, 0, 255, 255, int32_t(bfHorz)})
            w->WriteInteger(v);
        w->WriteString(QString());
        for (int v : {0, 0, 255, 0xFFFFFF, 255})
            w->WriteInteger(v);
        WriteOldPictureRecord(w, 12);
        w->WriteBoolean(false); // Stretch
        w->WriteInteger(3);     // Abstand
        w->WriteBoolean(true);  // object data follows
    }) + OleDaten;
}

} // namespace

TEST_F(LayoutDateiTest, AnObjectFieldOfAnOldLayoutKeepsItsBytesWhenSaved)
{
    RegisterFeldObjekt();
    const QByteArray alt = AlteDateiMitObjekt();
    // The real-session suite opens the same layout.
    const QString fixture = FixturePath(QStringLiteral("../desktop/fixtures/ObjektFeld12.tgl"));
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES"))
        Schreibe(fixture, alt);
    EXPECT_EQ(Inhalt(fixture), alt) << "tests/desktop/fixtures/ObjektFeld12.tgl is no longer what this test writes";

    const QString name = Pfad(QStringLiteral("Objekt.tgl"));
    Schreibe(name, alt);
    ASSERT_TRUE(Datei->LoadLayout(name)) << Meldungen.join(u'|').toStdString();
    const auto objekt = [this]() -> TFeldObjekt* {
        for (int32_t i = 0; i < Felder.Count(); ++i)
            if (auto* o = dynamic_cast<TFeldObjekt*>(Felder.GetItems(i)))
                return o;
        return nullptr;
    };
    ASSERT_NE(objekt(), nullptr);
    EXPECT_EQ(objekt()->Objekt(), OleDaten);
    EXPECT_FLOAT_EQ(objekt()->Abstand(), 3);
    EXPECT_FLOAT_EQ(objekt()->Width(), 300);

    Datei->OnAlteVersion = [](const QString&) { return 1; };
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray gespeichert = Inhalt(name);
    EXPECT_TRUE(gespeichert.endsWith(OleDaten));
    ASSERT_TRUE(Datei->LoadLayout(name));
    ASSERT_NE(objekt(), nullptr);
    EXPECT_EQ(objekt()->Objekt(), OleDaten);
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_EQ(Inhalt(name), gespeichert);
}

namespace {

// The rich text an old text field carries: two centred lines at 14 points.
const QString AlterMengenText = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1\\pard\\qc\\f0\\fs28 "
    "Honig vom Waldrand\\par 500 Gramm\\par}");

// A layout of sub-version 16 whose one text field of 60 x 25 mm at (10, 6) mm on the first label, with a
// blue outline of 0.5 mm, carries that rich text to be set at its bottom.
QByteArray AlteDateiMitMengentext()
{
    return AlteDatei(16, [](TWriter* w) {
        w->WriteInteger(1);
        w->WriteInteger(FeldTypeCode(ftText));
        TOldTextRecord record;
        record.FirstLabel = true;
        record.X = 100;
        record.Y = 60;
        record.Width = 600;
        record.Height = 250;
        record.Outline = true;
        record.AlignV = 2;
        record.Text = QStringLiteral("Alter Text");
        record.MengenText = AlterMengenText;
        WriteOldTextRecord(w, record);
    });
}

} // namespace

TEST_F(LayoutDateiTest, AnOldTextFieldWithRichTextOpensAsARichTextField)
{
    RegisterFeldText();
    RegisterFeldMengenText();
    const QByteArray alt = AlteDateiMitMengentext();
    // The real-session suite opens the same layout.
    const QString fixture = FixturePath(QStringLiteral("../desktop/fixtures/Mengentext16.tgl"));
    if (qEnvironmentVariableIsSet("TAGORA_WRITE_FIXTURES"))
        Schreibe(fixture, alt);
    EXPECT_EQ(Inhalt(fixture), alt) << "tests/desktop/fixtures/Mengentext16.tgl is no longer what this test writes";

    // The program's own field list, which turns old text fields with rich text into rich-text fields.
    TTGAFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    TLayoutDatei datei(Layout.get(), &felder);
    datei.OnMeldung = Datei->OnMeldung;
    datei.OnAlteVersion = [](const QString&) { return 1; };
    const QString name = Pfad(QStringLiteral("Mengentext.tgl"));
    Schreibe(name, alt);
    const auto mengentext = [&felder]() -> TFeldMengenText* {
        return felder.Count() == 1 ? dynamic_cast<TFeldMengenText*>(felder.GetItems(0)) : nullptr;
    };
    ASSERT_TRUE(datei.LoadLayout(name)) << Meldungen.join(u'|').toStdString();
    TFeldMengenText* feld = mengentext();
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(feld->Bereich(), Layout->LayoutEtikett1());
    EXPECT_FLOAT_EQ(feld->PosX(), 100);
    EXPECT_FLOAT_EQ(feld->PosY(), 60);
    EXPECT_FLOAT_EQ(feld->Width(), 600);
    EXPECT_FLOAT_EQ(feld->Height(), 250);
    EXPECT_TRUE(feld->DoOuterFill());
    EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), 5);
    EXPECT_FALSE(feld->InnerFill()->DoFill());
    EXPECT_EQ(feld->MengenText(), AlterMengenText);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentFar);

    // Saved, it is a rich-text field of today's record, and stays one byte for byte.
    ASSERT_TRUE(datei.SaveLayout(false));
    const QByteArray gespeichert = Inhalt(name);
    ASSERT_TRUE(datei.LoadLayout(name));
    ASSERT_NE(mengentext(), nullptr);
    EXPECT_EQ(mengentext()->MengenText(), AlterMengenText);
    ASSERT_TRUE(datei.SaveLayout(false));
    EXPECT_EQ(Inhalt(name), gespeichert);
    felder.ClearList();
}

// ---------------------------------------------------------------- saving where the file system says no

namespace {

mode_t Modus(const QString& FileName)
{
    struct stat st {};
    return ::stat(QFile::encodeName(FileName).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Files of a folder, hidden ones too: a temporary file left behind shows here.
QString Eintraege(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name).join(u',');
}

// Name in a folder of the test's own, apart from the files the fixture writes.
QString Eigene(const QTemporaryDir& Dir, const QString& Name)
{
    QDir(Dir.path()).mkpath(QStringLiteral("eigene"));
    return Dir.path() + QStringLiteral("/eigene/") + Name;
}

// A limit on the size of files this process writes, as a full disk would stop it; SIGXFSZ ignored so
// that the write fails with EFBIG instead of ending the test.
class DateiGroesseBegrenzt {
public:
    explicit DateiGroesseBegrenzt(rlim_t Bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FAlt);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit neu{Bytes, FAlt.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~DateiGroesseBegrenzt()
    {
        ::setrlimit(RLIMIT_FSIZE, &FAlt);
        std::signal(SIGXFSZ, FSignal);
    }

private:
    rlimit FAlt{};
    void (*FSignal)(int) = nullptr;
};

} // namespace

// A layout of mode 0444 is the user's "do not change": refused, whoever saves, and kept as it was.
TEST_F(LayoutDateiTest, AReadOnlyLayoutIsRefusedAndKept)
{
    Schreibe(Eigene(Dir, "a.tgl"), "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(Eigene(Dir, "a.tgl")).constData(), 0444), 0);
    try {
        ReplaceLayoutFile(Eigene(Dir, "a"), "neu", true);
        FAIL() << "a read-only layout was replaced";
    } catch (const ELayoutNichtGespeichert& e) {
        EXPECT_EQ(e.Datei, Eigene(Dir, "a.tgl"));
        EXPECT_EQ(e.Grund, QStringLiteral("Die Datei ist schreibgeschützt."));
        EXPECT_TRUE(e.AlteDatei);
    }
    EXPECT_EQ(Inhalt(Eigene(Dir, "a.tgl")), "alt");
    EXPECT_EQ(Modus(Eigene(Dir, "a.tgl")), 0444u);
    EXPECT_EQ(Eintraege(Eigene(Dir, QString())), QStringLiteral("a.tgl"));
}

// The replaced file keeps the mode the user gave the old one; a new one gets the mode of the umask.
TEST_F(LayoutDateiTest, TheModeOfTheOldFileIsKept)
{
    for (mode_t modus : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        Schreibe(Pfad("m.tgl"), "alt");
        ASSERT_EQ(::chmod(QFile::encodeName(Pfad("m.tgl")).constData(), modus), 0);
        ReplaceLayoutFile(Pfad("m"), "neu", false);
        EXPECT_EQ(Modus(Pfad("m.tgl")), modus);
        EXPECT_EQ(Inhalt(Pfad("m.tgl")), "neu");
    }
    const mode_t maske = ::umask(027);
    ReplaceLayoutFile(Pfad("neu"), "neu", false);
    ::umask(maske);
    EXPECT_EQ(Modus(Pfad("neu.tgl")), 0640u);
}

// A layout that is a link stays a link: the file it points to gets the new text, and the backup holds the
// old text under the name the user knows.
TEST_F(LayoutDateiTest, ALinkIsWrittenThroughToItsFile)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir("echt"));
    Schreibe(Pfad("echt/Ziel.tgl"), "alt");
    ASSERT_EQ(::symlink("echt/Ziel.tgl", QFile::encodeName(Pfad("Link.tgl")).constData()), 0);
    ReplaceLayoutFile(Pfad("Link"), "neu", true);
    EXPECT_TRUE(QFileInfo(Pfad("Link.tgl")).isSymLink());
    EXPECT_EQ(Inhalt(Pfad("echt/Ziel.tgl")), "neu");
    EXPECT_EQ(Inhalt(Pfad("Link.tgbak")), "alt");
    EXPECT_EQ(Eintraege(Pfad("echt")), QStringLiteral("Ziel.tgl"));
}

// Replaced by a new file, another user's layout would become the saver's own: refused for a user, kept in
// its owner's hands for an administrator.
TEST_F(LayoutDateiTest, AnotherUsersLayoutIsNeverTakenOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only an administrator can give a file to another user here";
    Schreibe(Pfad("fremd.tgl"), "alt");
    ASSERT_EQ(::chown(QFile::encodeName(Pfad("fremd.tgl")).constData(), 65534, 65534), 0);
    ReplaceLayoutFile(Pfad("fremd"), "neu", false);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Pfad("fremd.tgl")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(Inhalt(Pfad("fremd.tgl")), "neu");
    // As that user, another's file is refused: a child process that gave up its rights.
    const pid_t kind = ::fork();
    if (kind == 0) {
        Schreibe(Pfad("root.tgl"), "alt");
        ::chmod(QFile::encodeName(Dir.path()).constData(), 0777);
        ::chmod(QFile::encodeName(Pfad("root.tgl")).constData(), 0666);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        try {
            ReplaceLayoutFile(Pfad("root"), "neu", false);
        } catch (const ELayoutNichtGespeichert& e) {
            ::_exit(e.Grund == QStringLiteral("Die Datei gehört einem anderen Benutzer.") &&
                            Inhalt(Pfad("root.tgl")) == "alt"
                        ? 0
                        : 3);
        }
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
}

// Two programs saving one layout at once each write a temporary file of their own: every save succeeds and
// the file is whole, one of the two texts.
TEST_F(LayoutDateiTest, TwoProgramsSavingAtOnceNeverCollide)
{
    const QByteArray a(20'000, 'a'), b(30'000, 'b');
    std::atomic<int> fehler{0};
    const auto speichere = [&](const QByteArray& Bytes, bool Backup) {
        for (int i = 0; i < 150; ++i)
            try {
                ReplaceLayoutFile(Eigene(Dir, "Beide"), Bytes, Backup);
            } catch (const Exception&) {
                ++fehler;
            }
    };
    std::thread eins(speichere, a, true), zwei(speichere, b, true), drei(speichere, a, false);
    eins.join();
    zwei.join();
    drei.join();
    EXPECT_EQ(fehler.load(), 0);
    const QByteArray ende = Inhalt(Eigene(Dir, "Beide.tgl"));
    EXPECT_TRUE(ende == a || ende == b);
    EXPECT_EQ(Eintraege(Eigene(Dir, QString())), QStringLiteral("Beide.tgbak,Beide.tgl"));
}

// A disk that fills up in the middle of the save: the old file and its backup keep every byte, nothing
// is left behind, and the cause is named.
TEST_F(LayoutDateiTest, AFullDiskKeepsTheOldFileAndLeavesNothing)
{
    Schreibe(Eigene(Dir, "voll.tgl"), "alt");
    Schreibe(Eigene(Dir, "voll.tgbak"), "älter");
    {
        DateiGroesseBegrenzt grenze(16'384);
        try {
            ReplaceLayoutFile(Eigene(Dir, "voll"), QByteArray(100'000, 'x'), true);
            FAIL() << "a write beyond the limit was taken as saved";
        } catch (const ELayoutNichtGespeichert& e) {
            EXPECT_EQ(e.Grund, QStringLiteral("Die Datei wäre größer, als hier erlaubt ist."));
            EXPECT_TRUE(e.AlteDatei);
        }
    }
    EXPECT_EQ(Inhalt(Eigene(Dir, "voll.tgl")), "alt");
    EXPECT_EQ(Inhalt(Eigene(Dir, "voll.tgbak")), "älter");
    EXPECT_EQ(Eintraege(Eigene(Dir, QString())), QStringLiteral("voll.tgbak,voll.tgl"));
}

// Through the document: the save says which file, why, that the old file is unchanged and what to do; the
// document keeps its changes, and a "save as" that failed keeps the old name.
TEST_F(LayoutDateiTest, AFailedSaveIsSaidAndTheDocumentStaysUnsaved)
{
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray gespeichert = Inhalt(Pfad("Adressen.tgl"));
    Layout->SetAnzKopien(3);
    LayoutModified = true;
    {
        DateiGroesseBegrenzt grenze(1'024);
        EXPECT_FALSE(Datei->SaveLayout(false));
    }
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(Inhalt(Pfad("Adressen.tgl")), gespeichert);
    ASSERT_EQ(Meldungen.size(), 1);
    const QStringList zeilen = Meldungen[0].split(u'|');
    EXPECT_EQ(zeilen.value(0), QStringLiteral("Layout nicht gespeichert"));
    EXPECT_TRUE(Meldungen[0].contains(Pfad("Adressen.tgl")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Grund: Die Datei wäre größer, als hier erlaubt ist.")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Die bisherige Datei ist unverändert.")));
    EXPECT_TRUE(Meldungen[0].contains(QStringLiteral("Speichern unter")));
    EXPECT_FALSE(Meldungen[0].contains(QStringLiteral("beenden")));

    Schreibe(Pfad("Schreibgeschuetzt.tgl"), "alt");
    ::chmod(QFile::encodeName(Pfad("Schreibgeschuetzt.tgl")).constData(), 0444);
    Datei->OnSaveDialog = [this](const QString&) { return Pfad(QStringLiteral("Schreibgeschuetzt.tgl")); };
    EXPECT_FALSE(Datei->SaveLayout(true));
    EXPECT_EQ(Datei->AktLayoutName, QStringLiteral("Adressen"));
    EXPECT_EQ(Datei->AktLayoutPfad, Pfad("Adressen"));
    EXPECT_TRUE(LayoutModified);
    ASSERT_EQ(Meldungen.size(), 2);
    EXPECT_TRUE(Meldungen[1].contains(QStringLiteral("Die Datei ist schreibgeschützt.")));
}

// A keyboard step of infinity (a damaged options file) moves a field no further than a layout can hold:
// the layout is saved and opens again.
TEST_F(LayoutDateiTest, AFieldMovedToInfinityStaysWithinWhatAFileHolds)
{
    TFeldBasis* feld = static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->Felder().at(0);
    for (float schritt : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN()}) {
        feld->ChangePos(schritt, schritt, false);
        EXPECT_TRUE(std::isfinite(feld->PosX()) && std::abs(feld->PosX()) <= MaxModelExtent) << schritt;
        EXPECT_TRUE(std::isfinite(feld->PosY()) && std::abs(feld->PosY()) <= MaxModelExtent) << schritt;
    }
    ASSERT_TRUE(Datei->SaveLayout(false));
    EXPECT_TRUE(Datei->LoadLayout(Pfad("Adressen.tgl")));
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
}
