#include "app/mainwindow/FrmMain.h"

#include "../../common/RawFileNames.h"
#include "app/StartParameter.h"

#include "ModalAnswerer.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"

#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <sys/stat.h>

namespace {

struct TGesehen {
    QString Titel;
    QString Text;
};

// Answers the next modal dialog: Escape, or a click on the button whose caption (without its
// accelerator) is Knopf.
void Antworte(TGesehen* Gesehen, const QString& Knopf)
{
    QTimer::singleShot(0, [Gesehen, Knopf] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        Gesehen->Titel = w->windowTitle();
        Gesehen->Text = w->InfoText();
        if (Knopf.isEmpty()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            return;
        }
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Knopf) {
                b->click();
                return;
            }
    });
}

class FrmMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        Form = std::make_unique<TFrmMain>();
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        LayoutModified = false;
        Form.reset();
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Form;
};

} // namespace

TEST_F(FrmMainTest, ShowsLayoutWindowPanelsAndMenus)
{
    // The view tabs and the layout window below them make the work area.
    EXPECT_TRUE(Form->centralWidget()->isAncestorOf(reinterpret_cast<QWidget*>(Form->LayoutWindow())));
    // The default sheet's label is the edited region.
    ASSERT_NE(AktBereich, nullptr);
    EXPECT_EQ(AktBereich, Form->Layout()->LayoutEtikett1());
    EXPECT_EQ(AktBereich->Breite(), DefaultBlatt()->Etikett1()->Breite());
    EXPECT_EQ(Form->EigenschaftenDock()->windowTitle(), QStringLiteral("Eigenschaften"));
    EXPECT_EQ(Form->ObjekteDock()->windowTitle(), QStringLiteral("Ebenen"));
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" Tagora Pro 5.09")));
    ASSERT_NE(Form->FindAction(QStringLiteral("&Speichern")), nullptr);
    // Nothing to undo yet: the undo manager keeps its menu entry disabled.
    ASSERT_NE(Form->FindAction(QStringLiteral("&Rückgängig")), nullptr);
    EXPECT_FALSE(Form->FindAction(QStringLiteral("&Rückgängig"))->isEnabled());
}

TEST_F(FrmMainTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    LayoutModified = true;
    TGesehen gesehen;
    Antworte(&gesehen, QString());
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(gesehen.Titel, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(gesehen.Text, QStringLiteral("Möchten Sie die Änderungen in \"<ohne Namen>\" speichern?"));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(LayoutModified);

    // No drops the changes and lets the window go.
    gesehen = {};
    Antworte(&gesehen, QStringLiteral("Nein"));
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(gesehen.Titel, QStringLiteral("Änderungen speichern?"));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(LayoutModified);
}

TEST_F(FrmMainTest, YesSavesBeforeClosingAndACancelledSaveKeepsTheWindow)
{
    const QString pfad = Dir.path() + QStringLiteral("/Neu.tgl");
    QString ziel; // empty: the save dialog is cancelled
    Form->LayoutDatei()->OnSaveDialog = [&ziel](const QString&) { return ziel; };
    LayoutModified = true;
    TGesehen gesehen;
    Antworte(&gesehen, QStringLiteral("Ja"));
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(LayoutModified);

    ziel = pfad;
    Antworte(&gesehen, QStringLiteral("Ja"));
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(QFileInfo::exists(pfad));
    EXPECT_FALSE(LayoutModified);
}

TEST_F(FrmMainTest, OpensTheStartFileAndNamesItInTheCaption)
{
    const QString pfad = Dir.path() + QStringLiteral("/Adressen.tgl");
    Form->LayoutDatei()->OnSaveDialog = [pfad](const QString&) { return pfad; };
    ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));

    // A new layout on the sheet the sheet dialog takes drops the name.
    auto* blatt = new TEtikettenBlatt();
    EtikettenPool()->AddEtikett(blatt, false);
    TModalAnswerer answer([blatt](QWidget* w) {
        if (auto* dlg = dynamic_cast<TDlgLayoutBlatt*>(w)) {
            dlg->SetEtiBlatt(blatt);
            dlg->BtnUebernehmen->click();
        } else if (auto* frage = qobject_cast<QInputDialog*>(w)) {
            frage->reject();
        }
    });
    Form->AcDateiNeuExecute();
    EXPECT_GE(answer.Count, 1);
    EXPECT_FALSE(Form->windowTitle().contains(QStringLiteral("Adressen")));
    // A path without its extension finds the layout.
    EXPECT_TRUE(Form->OpenStartFile(Dir.path() + QStringLiteral("/Adressen")));
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - Adressen")));
    // A start file that is not there is named to the user with what to do, and the window stays as it was.
    for (const QString& name : {Dir.path() + QStringLiteral("/Fehlt"), QStringLiteral("Fehlt")}) {
        TGesehen gesehen;
        Antworte(&gesehen, QString());
        EXPECT_FALSE(Form->OpenStartFile(name));
        EXPECT_FALSE(Form->windowTitle().contains(QStringLiteral("Fehlt")));
        EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - Adressen")));
        EXPECT_EQ(gesehen.Titel, QStringLiteral("Layout nicht gefunden"));
        EXPECT_TRUE(gesehen.Text.contains(Dir.path() + QStringLiteral("/Fehlt"))) << gesehen.Text.toStdString();
        EXPECT_TRUE(gesehen.Text.contains(QStringLiteral("\"-file=\""))) << gesehen.Text.toStdString();
        EXPECT_TRUE(gesehen.Text.contains(QStringLiteral("Datei → Öffnen"))) << gesehen.Text.toStdString();
    }
}

// The save dialog starts where the layouts are: the proposed file's folder, else the layout folder.
TEST_F(FrmMainTest, SaveDialogStartsInTheLayoutFolder)
{
    const QString savedLayoutPath = LayoutPath;
    TLayoutDatei* datei = Form->LayoutDatei();
    datei->LayoutOrdner = Dir.path();
    EXPECT_EQ(Form->SaveDialogStart(QString()), Dir.path());
    EXPECT_EQ(Form->SaveDialogStart(Dir.path() + QStringLiteral("/X.tgl")), Dir.path() + QStringLiteral("/X.tgl"));
    EXPECT_EQ(Form->SaveDialogStart(QStringLiteral("/gibt/es/nicht/X.tgl")), Dir.path());
    datei->LayoutOrdner.clear();
    LayoutPath = Dir.path() + QLatin1Char('/');
    EXPECT_EQ(Form->SaveDialogStart(QString()), LayoutPath);
    LayoutPath.clear();
    EXPECT_TRUE(Form->SaveDialogStart(QString()).endsWith(QStringLiteral("/Layouts/")));
    EXPECT_NE(Form->SaveDialogStart(QString()), QString());
    LayoutPath = savedLayoutPath;
}

// Open is a command of its own in the menu, on Ctrl+O and on the tool bar, with or without recent files;
// the recent files are the tool button's drop-down.
TEST_F(FrmMainTest, OpenIsAvailableWithAndWithoutRecentFiles)
{
    auto* oeffnen = Form->findChild<QAction*>(QStringLiteral("AcDateiOeffnen"));
    ASSERT_NE(oeffnen, nullptr);
    int dialoge = 0;
    Form->LayoutDatei()->OnOpenDialog = [&dialoge] {
        ++dialoge;
        return QString();
    };
    TProgOptionen options;
    options.ReadOptions(Dir.path() + QStringLiteral("/TGA.opt"));
    GlobalOptionen = &options;
    for (const bool recent : {false, true}) {
        if (recent) {
            // Two files, since the list leaves out the one that is open.
            for (const char* name : {"/Erstes.tgl", "/Zweites.tgl"}) {
                const QString pfad = Dir.path() + QString::fromLatin1(name);
                Form->LayoutDatei()->OnSaveDialog = [pfad](const QString&) { return pfad; };
                ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));
                options.HistoryAdd(pfad);
            }
        }
        Form->RefreshHistoryMenu();
        EXPECT_TRUE(oeffnen->isEnabled()) << recent;
        EXPECT_EQ(oeffnen->menu(), nullptr) << "a command with a menu is a submenu in the menu bar";
        EXPECT_EQ(oeffnen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QToolButton* button = Form->OpenButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->menu() == Form->HistoryMenu(), recent);
        const int vorher = dialoge;
        oeffnen->trigger();
        EXPECT_EQ(dialoge, vorher + 1) << recent;
    }
    GlobalOptionen = nullptr;
}

TEST_F(FrmMainTest, ClosingWithoutChangesDoesNotAsk)
{
    LayoutModified = false;
    TGesehen gesehen;
    Antworte(&gesehen, QString());
    EXPECT_TRUE(Form->close());
    QApplication::processEvents();
    EXPECT_TRUE(gesehen.Titel.isEmpty());
}

// A layout file names its fields by type code; the program's list must make every kind it writes.
TEST(TGAFelderCreate, MakesTheProgramsTextKinds)
{
    RegisterFeldText();
    RegisterFeldSammel();
    RegisterFeldNotizen();
    RegisterFeldTabelle();
    TTGAFelder felder(nullptr);
    for (const auto& [code, typ] : {std::pair{0xFF01, ftText}, std::pair{0xFF02, ftSammel},
                                    std::pair{FeldTypeCode(ftNotizen), ftNotizen}, std::pair{0xFF0D, ftTabelle}}) {
        std::unique_ptr<TFeldBasis> feld(felder.CreateFeld(code));
        ASSERT_NE(feld, nullptr) << code;
        EXPECT_EQ(feld->FeldType(), typ) << code;
    }
}

// ---------------------------------------------------------------- a save that fails, start files out of reach

namespace {

struct TGezeigt {
    QString Titel;
    QString Text;
    int Breite = 0;
};

// Every message window that opens, answered with the first of Knoepfe it has.
TModalAnswerer AlleAntworten(std::vector<TGezeigt>& Gezeigt, const QStringList& Knoepfe)
{
    return TModalAnswerer([&Gezeigt, Knoepfe](QWidget* w) {
        TGezeigt g;
        g.Breite = w->frameGeometry().width();
        for (const QString& knopf : Knoepfe)
            if (AnswerMessage(w, knopf, &g.Titel, &g.Text))
                break;
        Gezeigt.push_back(g);
    });
}

} // namespace

// "Ja" to saving at exit, and the file cannot be written: the window stays open with the changes, and the
// message is a user's message naming the file, not a program fault advising to quit.
TEST_F(FrmMainTest, AFailedSaveAtExitKeepsTheWindowAndTheChanges)
{
    const QString pfad = Dir.path() + QStringLiteral("/Gesperrt.tgl");
    Form->LayoutDatei()->OnSaveDialog = [pfad](const QString&) { return pfad; };
    ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));
    QFile alt(pfad);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    const QByteArray vorher = alt.readAll();
    alt.close();
    ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), 0444), 0);
    LayoutModified = true;
    std::vector<TGezeigt> gezeigt;
    {
        auto antworten = AlleAntworten(gezeigt, {QStringLiteral("Ja"), QStringLiteral("OK")});
        EXPECT_FALSE(Form->close());
    }
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(LayoutModified);
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_EQ(gezeigt[0].Titel, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(gezeigt[1].Titel, QStringLiteral("Layout nicht gespeichert"));
    EXPECT_TRUE(gezeigt[1].Text.contains(pfad)) << gezeigt[1].Text.toStdString();
    EXPECT_TRUE(gezeigt[1].Text.contains(QStringLiteral("Die bisherige Datei ist unverändert.")));
    EXPECT_FALSE(gezeigt[1].Text.contains(QStringLiteral("beenden")));
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), vorher);

    // Ctrl+S says the same and keeps the document as it is.
    gezeigt.clear();
    {
        auto antworten = AlleAntworten(gezeigt, {QStringLiteral("OK")});
        Form->AcDateiSpeichernExecute();
    }
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].Titel, QStringLiteral("Layout nicht gespeichert"));
    EXPECT_TRUE(LayoutModified);
}

// A start file of 5,000 characters is named shortened in the middle, in a window no wider than the screen.
TEST_F(FrmMainTest, StartFileMessagesFitTheScreen)
{
    const int schirm = QGuiApplication::primaryScreen()->availableGeometry().width();
    const QString lang = Dir.path() + u'/' + QString(5000, u'x') + QStringLiteral("-Ende");
    std::vector<TGezeigt> gezeigt;
    {
        auto antworten = AlleAntworten(gezeigt, {QStringLiteral("OK")});
        EXPECT_FALSE(Form->OpenStartFile(lang));
    }
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].Titel, QStringLiteral("Layout nicht gefunden"));
    EXPECT_LE(gezeigt[0].Breite, schirm);
    EXPECT_TRUE(gezeigt[0].Text.contains(QStringLiteral("-Ende"))) << gezeigt[0].Text.left(300).toStdString();
    EXPECT_TRUE(gezeigt[0].Text.contains(QChar(0x2026)));
    EXPECT_LT(gezeigt[0].Text.size(), 600);
}

// A layout whose name is Latin-1 bytes (as an old archive made it) opens from the command line as the
// system hands it over, shows its name as Latin-1 reads, reopens from the recent files, and is saved under
// its very own bytes: no second file with U+FFFD (or "?") in its name appears beside it.
TEST_F(FrmMainTest, ALayoutNamedInLatin1OpensShowsItsNameAndSavesUnderItsOwnBytes)
{
    TProgOptionen options;
    options.ReadOptions(Dir.path() + QStringLiteral("/TGA.opt"));
    GlobalOptionen = &options;
    const QString vorlage = Dir.path() + QStringLiteral("/Vorlage.tgl");
    Form->LayoutDatei()->OnSaveDialog = [vorlage](const QString&) { return vorlage; };
    ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));
    const QByteArray ordner = QFile::encodeName(Dir.path()) + '/';
    const QByteArray roh = ordner + "M\xFCller.tgl";
    MakeRawFile(roh, ReadRawFile(QFile::encodeName(vorlage)));
    const auto inode = [&roh] {
        struct stat st {};
        return ::stat(roh.constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t vorher = inode();
    ASSERT_NE(vorher, ino_t(0));

    const QByteArray parameter = "-file=" + roh;
    const char* argv[] = {"tagora", parameter.constData()};
    std::vector<TGezeigt> gezeigt;
    {
        auto antworten = AlleAntworten(gezeigt, {QStringLiteral("OK")});
        ASSERT_TRUE(Form->OpenStartFile(FileParameter(DecodedArguments(2, argv))));
    }
    EXPECT_TRUE(gezeigt.empty()) << gezeigt[0].Titel.toStdString() << gezeigt[0].Text.toStdString();
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - Müller"))) << Form->windowTitle().toStdString();

    // Another layout, and back through the recent files, which name it as the title does.
    ASSERT_TRUE(Form->OpenStartFile(vorlage));
    QAction* zuletzt = nullptr;
    for (QAction* a : Form->HistoryMenu()->actions())
        if (a->text() == QStringLiteral("Müller"))
            zuletzt = a;
    ASSERT_NE(zuletzt, nullptr);
    zuletzt->trigger();
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - Müller"))) << Form->windowTitle().toStdString();

    // Saved with a backup: both under the name's own bytes.
    options.FBackupFile = true;
    LayoutModified = true;
    ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(false));
    EXPECT_FALSE(LayoutModified);
    // The writer put a new file in the old one's place.
    EXPECT_NE(inode(), vorher);
    EXPECT_EQ(ReadRawFile(roh).left(64), ReadRawFile(QFile::encodeName(vorlage)).left(64));
    QByteArrayList layouts;
    for (const QByteArray& name : RawEntries(Dir.path()))
        if (name.contains(".tgl") || name.endsWith(".tgbak"))
            layouts << name;
    EXPECT_EQ(layouts, (QByteArrayList{"M\xFCller.tgbak", "M\xFCller.tgl", "Vorlage.tgl"}));
    GlobalOptionen = nullptr;
    // QDir, which removes the temporary folder, does not see the names.
    ::unlink(roh.constData());
    ::unlink((ordner + "M\xFCller.tgbak").constData());
}

// Layouts named as other systems name them, beside the layout their name would stand for there: opened
// from the command line (a relative path, as a terminal gives it), from the start dialog (its full path)
// and from the recent files, changed and saved, the named file holds the change and its neighbour stays
// byte for byte. A name that stands for no file is refused with a message, and nothing is written.
TEST_F(FrmMainTest, ANameOpensAndSavesExactlyTheFileItNames)
{
    TProgOptionen options;
    options.ReadOptions(Dir.path() + QStringLiteral("/TGA.opt"));
    options.FBackupFile = true;
    GlobalOptionen = &options;
    const QString vorlage = Dir.path() + QStringLiteral("/Vorlage.tgl");
    Form->LayoutDatei()->OnSaveDialog = [vorlage](const QString&) { return vorlage; };
    ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));
    const QByteArray layout = ReadRawFile(QFile::encodeName(vorlage));
    // Nothing a test answers leads to another name.
    Form->LayoutDatei()->OnSaveDialog = [](const QString&) { return QString(); };

    enum TWeg { wegFile, wegStart, wegZuletzt };
    struct TCase {
        const char* Name;
        const char* Nachbar;
        bool Da; // false: the name stands for no file
    };
    const TCase cases[] = {
        {"ETIKETT.TGL", "ETIKETT.tgl", true}, {"Kunde\\Mai.tgl", "Kunde/Mai.tgl", true},
        {"Kunde.2024", "Kunde.tgl", true},    {"Kunde.tgl.alt", "Kunde.tgl", true},
        {"Name.tgbak", "Name.tgl", true},     {"Etikett.TGL", "Etikett.tgl", false},
    };
    int fall = 0;
    for (const TWeg weg : {wegFile, wegStart, wegZuletzt})
        for (const TCase& c : cases) {
            if (!c.Da && weg == wegZuletzt)
                continue; // the recent files hold only what was opened
            SCOPED_TRACE(testing::Message() << weg << ' ' << c.Name);
            const QString teil = QStringLiteral("f%1").arg(++fall);
            const QString ordner = Dir.path() + u'/' + teil;
            ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("/Kunde")));
            const QString datei = ordner + u'/' + QString::fromUtf8(c.Name);
            const QString nachbar = ordner + u'/' + QString::fromUtf8(c.Nachbar);
            MakeRawFile(QFile::encodeName(nachbar), layout);
            if (c.Da)
                MakeRawFile(QFile::encodeName(datei), layout);
            std::vector<TGezeigt> gezeigt;
            bool offen = false;
            {
                auto antworten = AlleAntworten(gezeigt, {QStringLiteral("OK")});
                switch (weg) {
                case wegFile: {
                    // As a terminal in the layout's folder gives it.
                    const QStringList args = {QStringLiteral("tagora"),
                                              QStringLiteral("-file=") + QString::fromUtf8(c.Name)};
                    offen = Form->OpenStartFile(FileParameter(WithAbsoluteFileParameter(args, ordner)));
                    break;
                }
                case wegStart: offen = Form->OpenStartFile(datei); break;
                case wegZuletzt: {
                    options.HistoryAdd(datei);
                    Form->RefreshHistoryMenu();
                    QAction* zuletzt = nullptr;
                    for (QAction* a : Form->HistoryMenu()->actions())
                        if (options.HistoryFileName(a->data().toInt()) == datei)
                            zuletzt = a;
                    ASSERT_NE(zuletzt, nullptr);
                    zuletzt->trigger();
                    offen = Form->LayoutDatei()->AktLayoutDatei == datei;
                    break;
                }
                }
            }
            EXPECT_EQ(offen, c.Da);
            if (c.Da) {
                EXPECT_TRUE(gezeigt.empty()) << gezeigt[0].Titel.toStdString();
                EXPECT_EQ(Form->LayoutDatei()->AktLayoutDatei, datei);
            } else {
                // Refused: the window keeps the layout it had, and nothing here is written.
                ASSERT_EQ(gezeigt.size(), 1u);
                EXPECT_EQ(gezeigt[0].Titel, QStringLiteral("Layout nicht gefunden"));
                EXPECT_TRUE(gezeigt[0].Text.contains(QString::fromUtf8(c.Name))) << gezeigt[0].Text.toStdString();
                EXPECT_NE(Form->LayoutDatei()->AktLayoutDatei, datei);
                EXPECT_FALSE(QFileInfo::exists(datei));
                EXPECT_EQ(ReadRawFile(QFile::encodeName(nachbar)), layout);
                EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden).size(), 1);
                continue;
            }
            Form->Layout()->SetAnzKopien(fall + 1);
            LayoutModified = true;
            gezeigt.clear();
            {
                auto antworten = AlleAntworten(gezeigt, {QStringLiteral("OK")});
                Form->AcDateiSpeichernExecute();
            }
            EXPECT_TRUE(gezeigt.empty()) << gezeigt[0].Titel.toStdString() << gezeigt[0].Text.toStdString();
            EXPECT_EQ(ReadRawFile(QFile::encodeName(nachbar)), layout) << "the neighbour is untouched";
            EXPECT_FALSE(LayoutModified);
            EXPECT_NE(ReadRawFile(QFile::encodeName(datei)), layout) << "the named file holds the change";
            ASSERT_TRUE(Form->LayoutDatei()->LoadLayout(datei));
            EXPECT_EQ(Form->Layout()->AnzKopien(), fall + 1);
            // Nothing else came: the file, its neighbour and a backup of the file saved.
            const bool nachbarHier = !QString::fromUtf8(c.Nachbar).contains(u'/');
            EXPECT_EQ(QDir(ordner).entryList(QDir::Files).size(), 2 + (nachbarHier ? 1 : 0))
                << QDir(ordner).entryList(QDir::Files).join(u' ').toStdString();
            LayoutModified = false;
        }
    GlobalOptionen = nullptr;
}
