// The main window with the server services and its own open dialog: the start-up steps, the open
// command, the menu items of update and packages, and the exit while worker threads are busy. The
// server is the test server on 127.0.0.1; modal windows are answered as a user would.
#include "../online/OnlineTestSupport.h"
#include "../../ui/controls/MouseSupport.h"
#include "common/EventWait.h"
#include "common/InputProbe.h"
#include "ModalAnswerer.h"

#include "app/layoutfile/LayoutDatei.h"
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/ShellServices.h"
#include "app/online/DlgProgUpdate.h"
#include "app/online/DlgTextureDownload.h"
#include "app/online/ServerWait.h"
#include "app/opendialog/DlgOpenFile.h"
#include "app/opendialog/KalScrollBox.h"
#include "app/opendialog/OpenFileLists.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/gdiplus/Image.h"
#include "foundation/settings/Zentral.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMutex>
#include <QSemaphore>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

// Any other window: a message is confirmed, a dialog closed, so that no test waits for ever.
void AnswerOther(QWidget* W)
{
    if (!AnswerMessage(W, QStringLiteral("OK")))
        if (auto* dlg = qobject_cast<QDialog*>(W))
            dlg->reject();
}

// The mouse comes over a tile (which highlights it) and clicks it.
void ChooseTile(TFraOpenFile* Tile)
{
    const QPointF at(80, 80);
    QEnterEvent enter(at, Tile->mapTo(Tile->window(), at), Tile->mapToGlobal(at));
    QApplication::sendEvent(Tile, &enter);
    MouseClick(Tile, at.toPoint());
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        Form = std::make_unique<TFrmMain>();
        OldTerminate = TerminateProgram;
        TerminateProgram = [this] { ++Terminated; };
    }
    void TearDown() override
    {
        LayoutModified = false;
        EditHelperHooks.CheckItems = nullptr;
        Form.reset();
        DoneShellServices();
        TerminateProgram = OldTerminate;
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    // Count copies of one saved layout in Folder, named L00 … .
    QStringList MakeLayouts(const QString& Folder, int Count)
    {
        QDir().mkpath(Folder);
        QStringList files;
        for (int i = 0; i < Count; ++i)
            files << QStringLiteral("%1/L%2.tgl").arg(Folder).arg(i, 2, 10, QLatin1Char('0'));
        Form->LayoutDatei()->OnSaveDialog = [&files](const QString&) { return files[0]; };
        EXPECT_TRUE(Form->LayoutDatei()->SaveLayout(true));
        Form->LayoutDatei()->OnSaveDialog = nullptr;
        for (int i = 1; i < Count; ++i)
            QFile::copy(files[0], files[i]);
        return files;
    }
    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Form;
    std::function<void()> OldTerminate;
    int Terminated = 0;
};

// Holds the preview worker at its first layout until released, and records the order of the rest.
struct TPreviewGate {
    QSemaphore Gate;
    std::atomic<int> Entered{0};
    QMutex Lock;
    QStringList Order;
    TLayoutPreviewHandler Old = LayoutPreviewHandler;
    TPreviewGate()
    {
        LayoutPreviewHandler = [this](TImageFileInfo* Info) {
            ++Entered;
            Gate.acquire();
            {
                QMutexLocker locker(&Lock);
                Order << Info->FullFileName();
            }
            ReadLayoutThumbnail(Info);
        };
    }
    ~TPreviewGate()
    {
        Release();
        CreateBitmap()->Clear();
        WaitUntil([] { return CreateBitmap()->QueueCount() == 0; });
        LayoutPreviewHandler = Old;
    }
    void Release() { Gate.release(100000); }
};

} // namespace

TEST_F(ShellTest, OpenListsTheFolderWithThumbnailsOfTheTilesInSightAndOpensTheChosenLayout)
{
    TProgOptionen options;
    GlobalOptionen = &options;
    const QStringList files = MakeLayouts(Dir.filePath(QStringLiteral("Layouts")), 24);
    TPreviewGate gate;

    QString title;
    std::set<QString> visibleAfterScroll;
    bool thumbnails = false;
    QString chosen, firstTile;
    int heldAtScroll = 0;
    TModalAnswerer answer([&](QWidget* w) {
        auto* dlg = dynamic_cast<TDlgOpenFile*>(w);
        if (!dlg) {
            AnswerOther(w);
            return;
        }
        title = dlg->windowTitle();
        dlg->resize(760, 520);
        // Tiles for the rows in sight only, not for all 24 layouts.
        if (!WaitUntil([&] { return gate.Entered >= 1; }) || dlg->Frames().empty() || dlg->Frames().size() >= 24u) {
            ADD_FAILURE() << "the worker holds the first preview; " << dlg->Frames().size() << " tiles of 24";
            dlg->reject();
            return;
        }
        firstTile = dlg->Frames().front()->FileInfo()->FullFileName();
        // The tiles in sight get their previews, one at a time; then the worker waits, making none of the
        // hidden ones.
        auto passed = [&gate] {
            QMutexLocker locker(&gate.Lock);
            return gate.Order;
        };
        for (TFraOpenFile* f : dlg->Frames()) {
            if (!f->IsVisible())
                continue;
            while (!passed().contains(f->FileInfo()->FullFileName())) {
                const int before = int(passed().size());
                gate.Gate.release(1);
                if (!WaitUntil([&] { return passed().size() > before; }))
                    break;
            }
        }
        heldAtScroll = int(passed().size());
        EXPECT_EQ(gate.Entered.load(), heldAtScroll) << "no preview of a hidden tile";
        // The wheel takes the tile area to its end, far from where the worker began.
        QWidget* viewport = dlg->SBDateien->viewport();
        const QPointF at(100, 100);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * 50), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        for (TFraOpenFile* f : dlg->Frames())
            if (f->IsVisible())
                visibleAfterScroll.insert(f->FileInfo()->FullFileName());
        gate.Release();
        thumbnails = WaitUntil([&] {
            for (TFraOpenFile* f : dlg->Frames())
                if (f->FileInfo()->ImageState() != bfisCreated)
                    return false;
            return true;
        });
        for (TFraOpenFile* f : dlg->Frames()) {
            TGPBitmap* image = f->FileInfo()->Image();
            thumbnails = thumbnails && image && image->GetWidth() > 0 && image->GetWidth() <= 150 &&
                image->GetHeight() > 0 && image->GetHeight() <= 150;
        }
        chosen = dlg->Frames().back()->FileInfo()->FullFileName();
        ChooseTile(dlg->Frames().back());
    });
    ASSERT_TRUE(Form->Actions()->Execute(QStringLiteral("AcDateiOeffnen")));

    EXPECT_EQ(title, QStringLiteral("Layoutdatei öffnen:"));
    EXPECT_TRUE(thumbnails);
    ASSERT_FALSE(visibleAfterScroll.empty());
    EXPECT_EQ(visibleAfterScroll.count(firstTile), 0u) << "the wheel left the first row";
    {
        QMutexLocker locker(&gate.Lock);
        ASSERT_GT(heldAtScroll, 0);
        // After the scroll, the tiles then in sight get theirs, and no others.
        ASSERT_EQ(gate.Order.size(), heldAtScroll + int(visibleAfterScroll.size()));
        const QStringList next = gate.Order.mid(heldAtScroll, int(visibleAfterScroll.size()));
        EXPECT_EQ(std::set<QString>(next.begin(), next.end()), visibleAfterScroll);
    }
    EXPECT_TRUE(files.contains(chosen));
    const QString name = QFileInfo(chosen).completeBaseName();
    EXPECT_EQ(Form->LayoutDatei()->AktLayoutName, name);
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - ") + name));
    GlobalOptionen = nullptr;
}

TEST_F(ShellTest, StartUpDialogOpensTheChosenLayoutAndClosingItEndsTheProgram)
{
    // Updates are never searched here: that start-up step has a test of its own.
    const QString ini = Dir.filePath(QStringLiteral("Optionen.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Update]\r\nIntervall=4\r\n");
    f.close();
    TProgOptionen options;
    options.ReadOptions(ini);
    GlobalOptionen = &options;
    const QStringList files = MakeLayouts(Dir.filePath(QStringLiteral("Zuletzt")), 2);
    options.HistoryAdd(files[0]);
    options.HistoryAdd(files[1]);
    for (const bool close : {false, true}) {
        Form.reset(); // one main window at a time: it owns program-wide hooks
        Form = std::make_unique<TFrmMain>();
        Terminated = 0;
        QString title;
        size_t tiles = 0;
        TModalAnswerer answer([&](QWidget* w) {
            auto* dlg = dynamic_cast<TDlgOpenFile*>(w);
            if (!dlg) {
                AnswerOther(w);
                return;
            }
            title = dlg->windowTitle();
            tiles = dlg->Frames().size();
            if (close) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dlg, &escape);
            } else {
                ChooseTile(dlg->Frames().back());
            }
        });
        Form->StartIdleSteps({QStringLiteral("tagora")});
        EXPECT_TRUE(WaitUntil([&] { return Form->WasVisible() || Terminated > 0; }));
        EXPECT_EQ(title, QStringLiteral("Layoutdatei öffnen:"));
        EXPECT_EQ(tiles, 2u) << "the recent layouts, the most recent one too";
        EXPECT_EQ(Terminated, close ? 1 : 0);
        EXPECT_EQ(Form->WasVisible(), !close);
        if (!close) {
            EXPECT_EQ(Form->LayoutDatei()->AktLayoutName, QStringLiteral("L00"));
        }
    }
    GlobalOptionen = nullptr;
}

TEST_F(ShellTest, StartUpSearchAnnouncesTheNewerVersionOfTheTestServer)
{
    TServerScope scope([](const QByteArray& Target) {
        const QByteArray folder = ServerKeys::UpdatePath().toLatin1() + "TGX/";
        if (Target == folder + "KalTagoraPro.txt")
            return TTestResponse::Ok("5.10\r\n");
        if (Target == folder + "TGX-Updates_5.10.txt")
            return TTestResponse::Ok("<p>Neu in 5.10</p>");
        return TTestResponse::NotFound();
    });
    scope.options.FUpdIntervall = uiImmer;
    scope.options.WriteOptUpdate();
    QString text, notes;
    // The notes come while the dialog shows (a request of its own): looked for without blocking it.
    std::function<void(TDlgProgUpdate*, int)> awaitNotes = [&](TDlgProgUpdate* Dlg, int Tries) {
        notes = Dlg->WebBrowser->toHtml();
        if (notes.contains(QStringLiteral("Neu in 5.10")) || Tries == 0)
            Dlg->BtnAbbrechen->click();
        else
            QTimer::singleShot(20, Dlg, [&, Dlg, Tries] { awaitNotes(Dlg, Tries - 1); });
    };
    TModalAnswerer answer([&](QWidget* w) {
        auto* dlg = dynamic_cast<TDlgProgUpdate*>(w);
        if (!dlg) {
            AnswerOther(w);
            return;
        }
        text = dlg->FLbText->text();
        awaitNotes(dlg, 250);
    });
    Form->StartIdleSteps({QStringLiteral("tagora")});
    ASSERT_TRUE(WaitUntil([&] { return Form->WasVisible(); }));
    // The answer is taken when it comes, after the start went on.
    ASSERT_TRUE(WaitUntil([&] { return !notes.isEmpty(); }));
    EXPECT_EQ(text, QStringLiteral("Es ist eine neue Version (5.10) dieses Programms verfügbar!"));
    EXPECT_TRUE(notes.contains(QStringLiteral("Neu in 5.10")));
    EXPECT_EQ(Terminated, 0) << "the setup cannot run here, the program goes on";
    EXPECT_TRUE(scope.server.Requests().contains(ServerKeys::UpdatePath() + QStringLiteral("TGX/KalTagoraPro.txt")));
}

// A quick server and a slow start: the version's answer comes before the window has shown. The offer
// waits for the window; it never stands in front of a start that has shown nothing yet.
TEST_F(ShellTest, StartUpOfferComesOverTheShownWindowWhenTheAnswerCameFirst)
{
    TServerScope scope([](const QByteArray& Target) {
        const QByteArray folder = ServerKeys::UpdatePath().toLatin1() + "TGX/";
        if (Target == folder + "KalTagoraPro.txt")
            return TTestResponse::Ok("5.10\r\n");
        return TTestResponse::NotFound();
    });
    scope.options.FUpdIntervall = uiImmer;
    scope.options.WriteOptUpdate();
    int offers = 0, offersBeforeTheWindow = 0;
    TModalAnswerer answer([&](QWidget* w) {
        auto* dlg = dynamic_cast<TDlgProgUpdate*>(w);
        if (!dlg) {
            AnswerOther(w);
            return;
        }
        ++offers;
        offersBeforeTheWindow += Form->WasVisible() ? 0 : 1;
        dlg->BtnAbbrechen->click();
    });
    StartupUpdateCheck(Form.get());
    const QString version = ServerKeys::UpdatePath() + QStringLiteral("TGX/KalTagoraPro.txt");
    ASSERT_TRUE(WaitUntil([&] { return scope.server.Requests().contains(version); }));
    // Time for the answer to arrive and be handled, as a slow start gives it.
    WaitUntil([] { return false; }, 1500);
    EXPECT_EQ(offers, 0) << "the offer showed before the window";
    // The start asks the server again: each offer comes once the window has shown.
    Form->StartIdleSteps({QStringLiteral("tagora")});
    ASSERT_TRUE(WaitUntil([&] { return Form->WasVisible() && offers > 0; })) << "the offer never came";
    EXPECT_EQ(offersBeforeTheWindow, 0);
    EXPECT_EQ(Terminated, 0);
}

// A server that sends one byte every ten seconds to every request holds nothing of the start: the
// main window shows and takes input at once, and the user interface's thread never stops long, while
// the update check and the package list wait for their answers on their own threads.
TEST_F(ShellTest, StartAgainstADrippingServerShowsTheWindowAndNeverStopsTheUserInterface)
{
    TServerScope scope([](const QByteArray&) {
        // Short enough for every answer's cap: only the time holds it up.
        TTestResponse drip = TTestResponse::Misbehave(TTestResponse::Drip, "5.10\r\n");
        drip.DripMs = 10000;
        return drip;
    });
    DefaultHttpLimits().ReadTimeoutMs = 20000; // a byte every ten seconds keeps a request alive
    // Far longer than the test looks: a start that waited would fail here instead of hanging.
    DefaultHttpLimits().TotalTimeoutMs = 6000;
    scope.options.FUpdIntervall = uiImmer;
    scope.options.WriteOptUpdate();
    TModalAnswerer answer([&](QWidget* w) { AnswerOther(w); });

    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    qint64 longestStop = 0;
    bool measuring = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (measuring)
            longestStop = std::max(longestStop, sinceTick.elapsed());
        sinceTick.restart();
    });
    tick.start(5);
    struct TInputSeen : QObject {
        bool Seen = false;
        bool eventFilter(QObject*, QEvent* E) override
        {
            if (E->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(E)->key() == Qt::Key_F24)
                Seen = true;
            return false;
        }
    } input;
    Form->installEventFilter(&input);

    StartShellServices();
    Form->StartIdleSteps({QStringLiteral("tagora")});
    ASSERT_TRUE(WaitUntil([&] { return Form->WasVisible(); }, 2000)) << "the window waits for the server";
    QCoreApplication::postEvent(Form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier));
    EXPECT_TRUE(WaitUntil([&] { return input.Seen; }, 2000 - int(clock.elapsed())))
        << "input is taken within 2 s of the start";
    // The rest of the start: the announcement of packages waits for its list without stopping anything.
    // (The window's first paint is let through first: a busy machine may take long over it.)
    WaitUntil([] { return false; }, 200);
    sinceTick.restart();
    measuring = true;
    WaitUntil([] { return false; }, 1500);
    measuring = false;
    EXPECT_LT(longestStop, 100) << "the user interface's thread stopped";
    EXPECT_GE(scope.server.Requests().size(), 2) << "the version and the package list are asked for";
    Form->removeEventFilter(&input);
}

TEST_F(ShellTest, MenuSearchWithoutNewerVersionSaysSo)
{
    TServerScope scope([](const QByteArray&) { return TTestResponse::Ok("5.09\r\n"); });
    QString title, text;
    TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), &title, &text); });
    QAction* item = Form->Actions()->Item(QStringLiteral("MIUpdSearch"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(title, QStringLiteral("Nach Updates suchen ..."));
    EXPECT_TRUE(text.contains(QStringLiteral("von Kalto's Tagora Pro."))) << text.toStdString();
    EXPECT_EQ(Terminated, 0);
}

// Offline or with a failing server the search has no answer about updates, and says why instead.
TEST_F(ShellTest, MenuSearchWithoutAnAnswerSaysWhy)
{
    TServerScope scope([](const QByteArray&) { return TTestResponse{500, "kaputt", {}, TTestResponse::Normal, 0}; });
    const quint16 closedPort = [] {
        TTestHttpServer gone([](const QByteArray&) { return TTestResponse::NotFound(); });
        return gone.Port();
    }();
    const struct {
        QString Server;
        const char* Title;
        const char* Line;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1").arg(closedPort), "Keine Verbindung!",
         "Es kann z.Z. keine Verbindung zum Server \"127.0.0.1\" hergestellt werden!"},
        {scope.server.BaseUrl(), "Fehler beim Server!", "Der Server meldet den Fehler 500."},
    };
    for (const auto& c : cases) {
        scope.options.OptFile()->WriteString(QStringLiteral("Internet"), QStringLiteral("Server"), c.Server);
        QString title, text;
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), &title, &text); });
        Form->Actions()->Item(QStringLiteral("MIUpdSearch"))->trigger();
        EXPECT_EQ(title, QString::fromUtf8(c.Title)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Line))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("keine Updates")));
    }
    EXPECT_EQ(Terminated, 0);
}

TEST_F(ShellTest, PackageDownloadFromTheMenuUnpacksIntoThePackageFolder)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt"};
    scope.Zips["Holz"] = MakeZip({{"Holz/", {}}, {"Holz/Eiche.png", Png()}, {"Info.txt", "i"}});
    QStringList listed;
    TModalAnswerer answer([&](QWidget* w) {
        auto* dlg = dynamic_cast<TDlgTextureDownload*>(w);
        if (!dlg) {
            AnswerOther(w);
            return;
        }
        for (int i = 0; i < dlg->CLBTexturen->count(); ++i)
            listed << dlg->CLBTexturen->item(i)->text();
        dlg->CLBTexturen->item(0)->setCheckState(Qt::Checked);
        dlg->BtnDownload->click();
    });
    QAction* item = Form->Actions()->Item(QStringLiteral("MIVerwDwnlTexturen"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(listed, QStringList({QStringLiteral("Holz")}));
    EXPECT_TRUE(QFileInfo::exists(TextureFolder + QStringLiteral("Holz/Eiche.png")));
    EXPECT_TRUE(QFileInfo::exists(PatternFolder + QStringLiteral("Holz.txt"))) << "marked as installed";
    EXPECT_EQ(scope.Textures.Count(), 1);
}

TEST_F(ShellTest, ExitWhileThePackageFetchAndThePreviewWorkerAreBusyEndsAtOnce)
{
    TServerScope scope([](const QByteArray&) { return TTestResponse::Misbehave(TTestResponse::Drip); });
    StartShellServices();
    ASSERT_TRUE(WaitUntil([&] { return !scope.server.Requests().isEmpty(); })) << "the fetch waits for its drip";

    // Large pictures keep the preview worker at work.
    TLoadedFiles* cache = LoadedFiles(bfftImage);
    QVector<TImageFileInfo*> entries;
    QImage big(1600, 1600, QImage::Format_ARGB32);
    for (int i = 0; i < 30; ++i) {
        big.fill(QColor(i * 8, 40, 90));
        const QString path = Dir.filePath(QStringLiteral("b%1.png").arg(i));
        big.save(path, "PNG");
        entries << cache->LoadFile(Dir.path() + QLatin1Char('/'), QFileInfo(path));
    }
    CreateBitmap()->Add(entries);
    Form->show();
    ASSERT_TRUE(Form->Actions()->Execute(QStringLiteral("AcDateiBeenden")));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_GT(CreateBitmap()->QueueCount(), 0);

    QElapsedTimer clock;
    clock.start();
    Form.reset();
    DoneShellServices();
    // The drip would hold the fetch for the whole request deadline (8 s here).
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(TexturePackageList(), nullptr);
}

namespace {

// A server that sends one byte every ten seconds to the requests Drips picks and answers the others
// as Others does.
TTestHttpServer::THandler Dripping(std::function<bool(const QByteArray&)> Drips,
                                   TTestHttpServer::THandler Others = {})
{
    return [Drips = std::move(Drips), Others = std::move(Others)](const QByteArray& Target) {
        if (!Drips(Target) && Others)
            return Others(Target);
        TTestResponse drip = TTestResponse::Misbehave(TTestResponse::Drip, "<p>Neu in 5.10</p>\r\n");
        drip.DripMs = 10000;
        return drip;
    };
}

bool IsVersionFile(const QByteArray& Target) { return Target.endsWith("/KalTagoraPro.txt"); }

// A pause allowed longer than a drip's and the program's own total time-out, while the server's scope
// lives: only a fetch's own deadline or "Abbrechen" ends a dripping request.
void AllowDrips()
{
    DefaultHttpLimits().ReadTimeoutMs = 20000;
    DefaultHttpLimits().TotalTimeoutMs = 600000;
}

} // namespace

// What a person needs of every wait for the server: the user interface takes a key within 2 s at any
// moment, "Abbrechen" ends the wait within a second, and the program then ends within 2 s. Seen for
// the notes of the start-up offer, the update search from the menu, the package list and a
// package's information, each against a server that drips.
class ShellWaitTest : public ShellTest {
protected:
    void ExpectPromptEnd(const TWaitWatch& Watch, qint64 EndedAt)
    {
        ASSERT_GE(Watch.ClickedAt, 0) << "the wait never showed";
        EXPECT_LT(EndedAt - Watch.ClickedAt, 1000) << "\"Abbrechen\" took effect too late";
        EXPECT_GT(Watch.Probe.Taken, 20) << "no input was taken while waiting";
        EXPECT_LT(Watch.Probe.Longest, 2000) << "a key waited too long";
        EXPECT_LT(Watch.Probe.LongestStop, 1000) << "the user interface's thread stopped";
        QElapsedTimer exit;
        exit.start();
        Form->show();
        ASSERT_TRUE(Form->Actions()->Execute(QStringLiteral("AcDateiBeenden")));
        Form.reset();
        DoneShellServices();
        EXPECT_LT(exit.elapsed(), 2000) << "the program's end waited for the server";
    }
    // The menu item's wait ended with "Abbrechen": nothing follows it, no message and no dialog.
    void EndMenuWait(const QString& Item)
    {
        TWaitWatch watch;
        int others = 0;
        TModalAnswerer answer(CancelServerWait(watch, others));
        Form->show();
        Form->Actions()->Item(Item)->trigger();
        const qint64 ended = watch.Clock.elapsed();
        EXPECT_EQ(others, 0) << "an ended wait has nothing to report";
        ExpectPromptEnd(watch, ended);
    }
};

TEST_F(ShellWaitTest, StartOfferWithDrippingNotesTakesInputAndEndsAtOnce)
{
    TServerScope scope(Dripping([](const QByteArray& T) { return !IsVersionFile(T); },
                                [](const QByteArray&) { return TTestResponse::Ok("5.10\r\n"); }));
    AllowDrips();
    scope.options.FUpdIntervall = uiImmer;
    scope.options.WriteOptUpdate();
    TWaitWatch watch;
    bool notesOnTheirWay = false;
    TModalAnswerer answer([&](QWidget* w) {
        if (auto* dlg = dynamic_cast<TDlgProgUpdate*>(w)) {
            watch.CancelLater(dlg, dlg->BtnAbbrechen, [&, dlg] { notesOnTheirWay = dlg->NotesLoading(); });
            return;
        }
        AnswerOther(w);
    });
    StartShellServices();
    Form->StartIdleSteps({QStringLiteral("tagora")});
    ASSERT_TRUE(WaitUntil([&] { return watch.Gone(); }, 20000)) << "the offer never closed";
    EXPECT_TRUE(notesOnTheirWay) << "the notes came before \"Abbrechen\": the test shows nothing";
    EXPECT_EQ(Terminated, 0);
    ExpectPromptEnd(watch, watch.GoneAt);
}

TEST_F(ShellWaitTest, UpdateSearchFromTheMenuAgainstADrippingServerEndsWithAbbrechen)
{
    TServerScope scope(Dripping([](const QByteArray&) { return true; }));
    AllowDrips();
    EndMenuWait(QStringLiteral("MIUpdSearch"));
}

TEST_F(ShellWaitTest, PackageListFromTheMenuAgainstADrippingServerEndsWithAbbrechen)
{
    TPackageScope scope;
    scope.server.SetHandler(Dripping([](const QByteArray&) { return true; }));
    AllowDrips();
    EndMenuWait(QStringLiteral("MIVerwDwnlTexturen"));
}

TEST_F(ShellWaitTest, PackageInformationFromADrippingServerLeavesTheDialogInUse)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt"};
    scope.server.SetHandler(Dripping([](const QByteArray& T) { return T.endsWith(".txt"); },
                                     [&scope](const QByteArray& T) { return scope.Serve(T); }));
    AllowDrips();
    TWaitWatch watch;
    bool infoOnItsWay = false;
    QString shown;
    TModalAnswerer answer([&](QWidget* w) {
        if (auto* dlg = dynamic_cast<TDlgTextureDownload*>(w)) {
            dlg->CLBTexturen->setCurrentRow(0); // the click on the package
            watch.CancelLater(dlg, dlg->BtnAbbrechen, [&, dlg] {
                infoOnItsWay = dlg->InfoLoading();
                shown = dlg->LbInfo->text();
            });
            return;
        }
        AnswerOther(w);
    });
    Form->show();
    Form->Actions()->Item(QStringLiteral("MIVerwDwnlTexturen"))->trigger();
    const qint64 ended = watch.Clock.elapsed();
    EXPECT_TRUE(infoOnItsWay) << "the information came before \"Abbrechen\": the test shows nothing";
    EXPECT_EQ(shown, QStringLiteral("Die Informationen zum Paket werden vom Server geladen ..."));
    ExpectPromptEnd(watch, ended);
}
