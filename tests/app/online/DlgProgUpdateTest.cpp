/*
 * Tests the update dialogs: parsing the offered version, loading the notes, downloading the setup,
 * and the interval settings. A local test server plays the update folder, and its handler decides
 * whether a request succeeds, breaks off, drips or is not found. BtnUpdateClick blocks while a
 * message or wait window is open, so each test arms a timer or an answerer before calling it.
 * Other tests open the dialogs from the catalogue, grab them as pictures and count dark pixels,
 * which proves that values are painted and not merely set. Tests with a TServerScope take options
 * and download folder from it, while the catalogue test needs GlobalOptionen to be null.
 */
#include "OnlineTestSupport.h"
#include "common/EventWait.h"
#include "common/InputProbe.h"
#include "../mainwindow/ModalAnswerer.h"

#include "app/online/DlgProgUpdate.h"
#include "app/online/ServerWait.h"
#include "app/DialogCatalogue.h"
#include "foundation/settings/ProgOptionen.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Presses the first button of the next message box once it opens; Seen gets its text.
void Confirm(QString* Seen, int Tries = 200)
{
    // Looks every 20 ms and re-arms itself while Tries lasts, so it gives up after about four
    // seconds and leaves Seen as it was. It must be called before the code that opens the message,
    // since that code does not return until the message is closed. Seen has to outlive the timer.
    QTimer::singleShot(20, [Seen, Tries] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        if (!w) {
            if (Tries > 0)
                Confirm(Seen, Tries - 1);
            return;
        }
        *Seen = w->InfoText();
        // The click closes the message, so its text is taken before.
        w->Buttons().first()->click();
    });
}

// Server handler for the update folder. Version 10.02 has notes and a complete setup of 2048
// bytes; the setup of 10.03 breaks off early. Other targets, such as notes for 10.03, get a
// not-found answer.
TTestResponse UpdateFolder(const QByteArray& Target)
{
    const QByteArray folder = ServerKeys::UpdatePath().toLatin1() + "TGX/";
    if (Target == folder + "TGX-Updates_10.02.txt")
        return TTestResponse::Ok("<p>Neu in 10.02</p>");
    if (Target == folder + "KalTagoraPro_10.02_Setup_x64.exe")
        return TTestResponse::Ok(QByteArray(2048, 'S'));
    if (Target == folder + "KalTagoraPro_10.03_Setup_x64.exe")
        return TTestResponse::Misbehave(TTestResponse::Truncated, QByteArray(4096, 'S'));
    return TTestResponse::NotFound();
}

} // namespace

TEST(DlgProgUpdate, VersionTextIsSplitAtThePointNotByPosition)
{
    TDlgProgUpdate dlg;
    EXPECT_TRUE(dlg.Prepare(QStringLiteral("10.02")));
    EXPECT_EQ(dlg.FNewMajor, 10);
    // The part after the point is read as a number, so "02" gives 2.
    EXPECT_EQ(dlg.FNewMinor, 2);
    EXPECT_EQ(dlg.FLbText->text(), QStringLiteral("Es ist eine neue Version (10.02) dieses Programms verfügbar!"));
    // Covers an empty part on either side of the point, letters, a missing point, and five digits
    // before or after it.
    for (const char* refused : {"5.", "x.10", "5.1x", "", "5", "12345.1", "1.12345"})
        EXPECT_FALSE(dlg.Prepare(QString::fromLatin1(refused))) << refused;
    // A version answer of megabytes never reaches the label.
    const QString huge = QString::fromLatin1(HostileAnswer("slow-update-version-10MB.txt.gz")).chopped(2);
    // Makes sure the sample really is huge, so that a short or missing sample cannot pass as a
    // refusal.
    ASSERT_GT(huge.size(), 1000000);
    EXPECT_FALSE(dlg.Prepare(huge));
    // A refused text leaves the label of the last accepted version standing.
    EXPECT_EQ(dlg.FLbText->text(), QStringLiteral("Es ist eine neue Version (10.02) dieses Programms verfügbar!"));
}

TEST(DlgProgUpdate, DownloadSaysTheSetupCannotRunHereAndNamesItsFolder)
{
    TServerScope scope(UpdateFolder);
    TDlgProgUpdate dlg;
    ASSERT_TRUE(dlg.Prepare(QStringLiteral("10.02")));
    dlg.LoadNotesPage();
    // LoadNotesPage returns before the notes have arrived, so the pane is read after loading has
    // ended.
    ASSERT_TRUE(WaitUntil([&] { return !dlg.NotesLoading(); }));
    EXPECT_TRUE(dlg.WebBrowser->toHtml().contains(QStringLiteral("Neu in 10.02")));
    QString seen;
    Confirm(&seen);
    dlg.BtnUpdateClick();
    EXPECT_EQ(dlg.result(), 7); // the program goes on
    const QString folder = QDir::toNativeSeparators(scope.Path(QStringLiteral("Downloads")));
    EXPECT_TRUE(seen.contains(QStringLiteral("KalTagoraPro_10.02_Setup_x64.exe"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(folder)) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("nicht automatisch gestartet")));
    // Exactly the 2048 bytes the handler serves, so the file is complete.
    EXPECT_EQ(QFileInfo(scope.Path(QStringLiteral("Downloads/KalTagoraPro_10.02_Setup_x64.exe"))).size(), 2048);

    // Without the automatic setup the message merely reports the finished download. This second
    // run also meets the file of the first one in the folder.
    dlg.CBAutoSetup->setChecked(false);
    Confirm(&seen);
    dlg.BtnUpdateClick();
    EXPECT_TRUE(seen.contains(QStringLiteral("wurde ohne Fehler beendet.")));
}

TEST(DlgProgUpdate, BrokenDownloadShowsTheGermanReasonAndLeavesNoFile)
{
    TServerScope scope(UpdateFolder);
    TDlgProgUpdate dlg;
    ASSERT_TRUE(dlg.Prepare(QStringLiteral("10.03")));
    // A known start value: if the result is still 0 after the click, the failed download has not
    // ended the dialog with a result of its own.
    dlg.setResult(0);
    QString seen;
    Confirm(&seen);
    dlg.BtnUpdateClick();
    EXPECT_EQ(dlg.result(), 0); // stays open
    EXPECT_TRUE(seen.contains(QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:")));
    // The message has two parts, the fixed introduction checked above and the German reason for
    // this particular failure.
    EXPECT_TRUE(seen.contains(QStringLiteral("vorzeitig beendet"))) << seen.toStdString();
    EXPECT_EQ(QDir(scope.Path(QStringLiteral("Downloads"))).entryList(QDir::Files), QStringList());
}

TEST(DlgProgUpdate, SettingsShowTheLastSearchAndStoreTheChoice)
{
    const TDateTime today = Date();
    // Zero stands for no search so far.
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(0), QStringLiteral("Noch nie"));
    // Half a day is added, so noon today still counts as today: the time of day must not matter.
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(today + 0.5), QStringLiteral("Heute"));
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(today - 1), QStringLiteral("Gestern"));
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(EncodeDate(2020, 3, 4)), QStringLiteral("04.03.2020"));

    TServerScope scope([](const QByteArray&) { return TTestResponse::NotFound(); });
    scope.options.FUpdIntervall = uiUnbekannt;
    TDlgProgUpdateEinst dlg;
    dlg.Load();
    // An unknown interval selects no item, so the user's missing choice stays visible.
    EXPECT_EQ(dlg.RGIntervall->ItemIndex(), -1);
    // Index 2 is the weekly item, as the stored value below shows.
    dlg.RGIntervall->Items[2]->click();
    dlg.Store();
    EXPECT_EQ(scope.options.FUpdIntervall, uiWoechtlich);
    TDlgProgUpdateStart start;
    // The start dialog offers index 1, daily, although weekly was stored just before; it does not
    // take over the stored choice.
    EXPECT_EQ(start.RGIntervall->ItemIndex(), 1);
    start.Store();
    EXPECT_EQ(scope.options.FUpdIntervall, uiTaeglich);
}

namespace {

// Dark pixels (text, a radio's dot) in Area of a picture of the window.
int32_t Ink(const QImage& Shot, const QRect& Area)
{
    int32_t n = 0;
    // Clipping keeps pixel() inside the picture. An area wholly outside becomes empty and yields
    // 0.
    const QRect r = Area.intersected(Shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(Shot.pixel(x, y)) < 160;
    return n;
}

// Maps a widget's rectangle to window coordinates, because the pictures are grabbed from the whole
// window. The result fits the picture's pixels at a device pixel ratio of 1.
QRect AreaOf(const QWidget* W) { return QRect(W->mapTo(W->window(), QPoint(0, 0)), W->size()); }

// The items of the interval group drawn as chosen: their indicator holds more ink than the emptiest one's.
std::vector<int32_t> DrawnChosen(const QImage& Shot, const TUpdIntervallGroup* Group)
{
    // For each item, measures a square at its left edge, as wide as the item is high, which holds
    // the indicator but little of the caption. With ink counts of 40, 52 and 40 the least is 40,
    // and only index 1 exceeds 43. If all items look alike, the result is empty. The group needs
    // at least one item, since the minimum is dereferenced.
    std::vector<int32_t> ink;
    for (const QRadioButton* item : Group->Items) {
        const QRect box = AreaOf(item);
        ink.push_back(Ink(Shot, QRect(box.topLeft(), QSize(box.height(), box.height()))));
    }
    const int32_t least = *std::min_element(ink.begin(), ink.end());
    std::vector<int32_t> chosen;
    for (size_t i = 0; i < ink.size(); ++i)
        if (ink[i] > least + 3)
            chosen.push_back(int32_t(i));
    return chosen;
}

TBuiltDialog OpenFromCatalogue(const char* Name)
{
    RegisterProgramDialogs();
    const TDialogEntry* entry = FindDialog(QString::fromLatin1(Name));
    // An unknown name gives an empty dialog; the caller's cast then yields null and its assertion
    // reports it.
    TBuiltDialog built = entry ? entry->Create() : TBuiltDialog();
    if (built.Window) {
        built.Window->show();
        // Lets the pending layout and paint events run before a picture is taken.
        QApplication::processEvents();
    }
    return built;
}

} // namespace

// The three update windows as the program opens them: the download folder, the last search and the chosen
// interval are on the screen, and the notes pane says what it waits for instead of staying white.
TEST(DlgProgUpdate, TheWindowsShowTheirValuesAndTheNotesPaneSaysWhatItWaitsFor)
{
    ASSERT_EQ(GlobalOptionen, nullptr) << "the catalogue brings its own options";
    {
        // Each dialog lives in its own block, so it is gone before the next one opens and before
        // the final check of GlobalOptionen. The dlg pointer refers into built and is valid only
        // as long as that exists.
        TBuiltDialog built = OpenFromCatalogue("DlgProgUpdateEinst");
        auto* dlg = dynamic_cast<TDlgProgUpdateEinst*>(built.Window.get());
        ASSERT_NE(dlg, nullptr);
        const QImage shot = dlg->grab().toImage();
        EXPECT_EQ(dlg->TxtLastSearch->text(), QStringLiteral("Noch nie"));
        // The text was checked above; the ink shows that it is also visible in its place.
        EXPECT_GT(Ink(shot, AreaOf(dlg->TxtLastSearch)), 20) << "nothing after the last search's caption";
        EXPECT_GT(Ink(shot, AreaOf(dlg->TxtDownloadPath)), 20) << "no download folder";
        EXPECT_TRUE(dlg->TxtDownloadPath->text().endsWith(QStringLiteral("/Downloads")))
            << dlg->TxtDownloadPath->text().toStdString();
        EXPECT_EQ(DrawnChosen(shot, dlg->RGIntervall), std::vector<int32_t>{1}) << "the stored interval, daily";
    }
    {
        TBuiltDialog built = OpenFromCatalogue("DlgProgUpdateStart");
        auto* dlg = dynamic_cast<TDlgProgUpdateStart*>(built.Window.get());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(DrawnChosen(dlg->grab().toImage(), dlg->RGIntervall), std::vector<int32_t>{1}) << "the recommended one";
    }
    {
        TBuiltDialog built = OpenFromCatalogue("DlgProgUpdate");
        auto* dlg = dynamic_cast<TDlgProgUpdate*>(built.Window.get());
        ASSERT_NE(dlg, nullptr);
        const QImage shot = dlg->grab().toImage();
        EXPECT_GT(Ink(shot, AreaOf(dlg->TxtDownloadPath)), 20) << "no download folder";
        EXPECT_GT(Ink(shot, AreaOf(dlg->WebBrowser->viewport())), 100) << "a white notes pane";
        EXPECT_TRUE(dlg->WebBrowser->toPlainText().contains(QStringLiteral("wird vom Server geladen")));
    }
    EXPECT_EQ(GlobalOptionen, nullptr) << "the catalogue leaves no options behind";
}

// Without a connection the notes pane says that the notes could not be fetched.
TEST(DlgProgUpdate, NotesThatCannotBeFetchedAreNamedInThePane)
{
    TServerScope scope([](const QByteArray&) { return TTestResponse::NotFound(); });
    TDlgProgUpdate dlg;
    ASSERT_TRUE(dlg.Prepare(QStringLiteral("10.02")));
    dlg.LoadNotesPage();
    // Loading has to end on a failure too, otherwise this wait would run out.
    ASSERT_TRUE(WaitUntil([&] { return !dlg.NotesLoading(); }));
    EXPECT_TRUE(dlg.WebBrowser->toPlainText().contains(QStringLiteral("konnte nicht vom Server geladen werden")))
        << dlg.WebBrowser->toPlainText().toStdString();
}

// A setup download that drips shows its window with "Abbrechen": pressed, the request gives up at
// once, nothing is reported, no part of the file is left, and the offer stays open.
TEST(DlgProgUpdate, SetupDownloadEndsWithAbbrechenAndLeavesNoFile)
{
    TServerScope scope([](const QByteArray&) {
        // A slow answer keeps the download running, so there is still something to cancel when the
        // button is pressed.
        TTestResponse drip = TTestResponse::Misbehave(TTestResponse::Drip, QByteArray(4096, 'S'));
        drip.DripMs = 100;
        return drip;
    });
    TDlgProgUpdate dlg;
    ASSERT_TRUE(dlg.Prepare(QStringLiteral("10.02")));
    dlg.setResult(0);
    TWaitWatch watch;
    int messages = 0;
    // Has to exist before BtnUpdateClick, which returns only after the wait window has closed. The
    // callback checks that this window names the file being loaded.
    TModalAnswerer answer(CancelServerWait(watch, messages, 700, [](TDlgServerWait* Wait) {
        EXPECT_TRUE(Wait->LbText->text().contains(QStringLiteral("KalTagoraPro_10.02_Setup_x64.exe")));
    }));
    dlg.BtnUpdateClick();
    // Read directly after the return, so the difference to ClickedAt is the time the cancelling
    // took.
    const qint64 ended = watch.Clock.elapsed();
    // Proves that the button was pressed at all; without a click the difference below would mean
    // nothing.
    ASSERT_GE(watch.ClickedAt, 0);
    EXPECT_LT(ended - watch.ClickedAt, 1000);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(dlg.result(), 0); // stays open
    // Hidden files are listed as well, so a partial file under a dotted name would be noticed.
    EXPECT_EQ(QDir(scope.Path(QStringLiteral("Downloads"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}
