/*
 * Runs the program's start inside the test process: splash window, hints, exception messages and
 * the idle steps that load sheets, open a layout and show the main window. The fixture sets up the
 * sheet module, the undo stack and the main form in that order and takes them down in reverse.
 * Tests that start the program anew drop the form, build another and call StartIdleSteps, then
 * turn the event loop with WaitFor until the window has been visible. Settings held in globals
 * outlive a form, so they are put back after each test.
 */
#include "app/AppException.h"
#include "app/Willkommen.h"
#include "app/ZentralDM.h"
#include "app/mainwindow/FrmMain.h"

#include "mainwindow/ModalAnswerer.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/Exceptions.h"
#include "ui/properties/dialogs/FrmEditTextRect.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

namespace {

// Processes events until the condition holds or five seconds have passed. The condition is asked
// once more at the end, so a timeout returns false only if it still does not hold. It can run many
// times and should have no side effects.
bool WaitFor(const std::function<bool()>& Condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!Condition() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Condition();
}

class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All four paths point to the one temporary folder, so whatever the module reads or writes
        // there stays within the test.
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        Form = std::make_unique<TFrmMain>();
    }
    void TearDown() override
    {
        LayoutModified = false;
        TFrmEditTextRect::FavoriteStartMode = false;
        // A test may have set this hook to a lambda that refers to its own local counter. That
        // counter is gone by now, so the hook is cleared before the form is destroyed.
        EditHelperHooks.CheckItems = nullptr;
        Form.reset();
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    // Declared before Form, so the folder is deleted after the form even if TearDown did not reset
    // it.
    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Form;
};

} // namespace

TEST(Willkommen, ShowsVersionAndCopyrightAndHidesWithOrWithoutAnimation)
{
    TFrmWillkommen splash;
    EXPECT_EQ(splash.LbVersion->text(), QStringLiteral("5.09"));
    EXPECT_EQ(splash.LbCopyright->text(), ProgCopyright());
    EXPECT_EQ(splash.size(), QSize(600, 420));
    for (const bool animate : {false, true}) {
        QApplication::setEffectEnabled(Qt::UI_General, animate);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, animate);
        splash.show();
        EXPECT_TRUE(WaitFor([&] { return !splash.Animating(); }));
        EXPECT_EQ(splash.size(), QSize(600, 420));
        splash.HideAnimated();
        // Without animation the window is gone when the call returns; with it, the window is still
        // visible until the event loop has run the animation.
        EXPECT_EQ(splash.isVisible(), animate) << "only an animation keeps it a moment";
        EXPECT_TRUE(WaitFor([&] { return !splash.isVisible(); }));
    }
    // The last round switched this application-wide effect on; later tests should not inherit it.
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
}

TEST_F(StartTest, HintsOverTheMainWindowItselfBecomeTheStatusText)
{
    TDMZentral dm(Form.get());
    EXPECT_EQ(DMZentral(), &dm);
    EXPECT_EQ(dm.MsgRangeError.Title, QStringLiteral("Fehlerhafter Wert!"));
    SetStatusText(QStringLiteral("vorher"));
    dm.ApplicationEvents1Hint(QStringLiteral("Zeile 1\r\nZeile 2"), Form->centralWidget());
    EXPECT_EQ(StatusText, QStringLiteral("vorher")) << "a child control leaves the status alone";
    // The line break, two characters long, becomes a single space in the status text.
    dm.ApplicationEvents1Hint(QStringLiteral("Zeile 1\r\nZeile 2"), Form.get());
    EXPECT_EQ(StatusText, QStringLiteral("Zeile 1 Zeile 2"));
}

TEST_F(StartTest, ExceptionsAreShownWithTheirKindsTitle)
{
    QStringList titles;
    // Must exist before the exceptions are reported, because it answers each message while it is
    // open. Titles are collected in the order shown.
    TModalAnswerer answer([&](QWidget* w) {
        QString title;
        AnswerMessage(w, QStringLiteral("OK"), &title);
        titles << title;
    });
    ApplicationException(EPrinter(QStringLiteral("Papierstau")));
    ApplicationException(EConvertError(QStringLiteral("'x' ist keine gültige Ganzzahl")));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Fehler bei Zugriff auf Drucker!"),
                                   QStringLiteral("Schwerer Programm-Fehler")}));
}

TEST_F(StartTest, IdleStepsOpenTheCommandLineLayoutAndShowTheWindowOnce)
{
    const QString pfad = Dir.filePath(QStringLiteral("Muster.tgl"));
    // Stands in for the save dialog, so saving needs no user and writes to the known path.
    Form->LayoutDatei()->OnSaveDialog = [pfad](const QString&) { return pfad; };
    ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));
    // The old form is destroyed before the new one is built; a plain assignment would have both
    // alive for a moment. The new form can then get the layout only from the file.
    Form.reset();
    Form = std::make_unique<TFrmMain>();
    bool hidden = false;
    Form->OnHideSplash = [&hidden] { hidden = true; };
    int checks = 0;
    EditHelperHooks.CheckItems = [&checks] { ++checks; };
    Form->StartIdleSteps({QStringLiteral("tagora"), QStringLiteral("-file=") + pfad});
    // StartIdleSteps only sets the steps going; they run once WaitFor processes events.
    EXPECT_FALSE(Form->isVisible()) << "the window waits for the second step";
    EXPECT_TRUE(WaitFor([&] { return Form->WasVisible(); }));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(StartMode, 2);
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - Muster")));
    // The number of checks during the start is not fixed, so the counter is set back to 0 before
    // the exact counts below.
    EXPECT_GE(checks, 1);

    // Own messages: posted ones wait for the event loop, sent ones run at once.
    checks = 0;
    Form->PostOwnMessage(0x87D3);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(WaitFor([&] { return checks == 1; }));
    // Takes the count from 1 to 2 without any event processing in between.
    Form->SendOwnMessage(0x87D3);
    EXPECT_EQ(checks, 2);
}

// The favourite switch starts on the first favourite sheet, with nothing to open, and puts the text-rectangle
// window into its mode for shape designers; a start without it leaves that mode off.
TEST_F(StartTest, TheFavouriteSwitchStartsOnTheFirstFavouriteSheetInShapeDesignMode)
{
    Form.reset();
    ASSERT_TRUE(EtikettenPool()->Load());
    ASSERT_TRUE(FavoritenPool()->Load());
    ASSERT_GT(EtikettenPool()->Count(), 1);
    // The last of at least two sheets is taken, so the start cannot pass by simply landing on the
    // first sheet of the pool.
    TEtikettenBlatt* blatt = EtikettenPool()->Blatt(EtikettenPool()->Count() - 1);
    FavoritenPool()->AddBlatt(new TFavoritenBlatt(FavoritenPool(), QStringLiteral("Mein Bogen"), blatt));
    // A new run of the program reads the favourites as they were saved.
    DoneEtikettenModul();
    // The same folder as before, so the favourite saved there is found again.
    InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
    Form = std::make_unique<TFrmMain>();
    Form->StartIdleSteps({QStringLiteral("tagora"), QStringLiteral("-Favorit")});
    ASSERT_TRUE(WaitFor([&] { return Form->WasVisible(); }));
    EXPECT_EQ(StartMode, 2);
    EXPECT_TRUE(TFrmEditTextRect::FavoriteStartMode);
    ASSERT_GT(FavoritenPool()->Count(), 0);
    ASSERT_EQ(FavoritenPool()->GetBlatt(0)->Name(), QStringLiteral("Mein Bogen"));
    EXPECT_EQ(Form->Layout()->EtikettenBlatt(), FavoritenPool()->GetBlatt(0)->Blatt());
    EXPECT_FALSE(Form->Layout()->IsDefault());
    EXPECT_EQ(AktBereich, Form->Layout()->LayoutEtikett1());

    Form.reset();
    Form = std::make_unique<TFrmMain>();
    // The flag is static and still true from the start above, so this start has to switch it off
    // itself. The empty file value leaves nothing to open.
    Form->StartIdleSteps({QStringLiteral("tagora"), QStringLiteral("-file=")});
    ASSERT_TRUE(WaitFor([&] { return Form->WasVisible(); }));
    EXPECT_FALSE(TFrmEditTextRect::FavoriteStartMode);
}

// The first start step reads the sheet definitions: the shipped ones fill the pool, a file that is no sheet list
// is named with its reason.
TEST_F(StartTest, FirstStepReadsTheSheetDefinitionsAndNamesAnUnreadableFile)
{
    Form->StartIdleSteps({QStringLiteral("tagora")});
    ASSERT_TRUE(WaitFor([&] { return Form->WasVisible(); }));
    EXPECT_GT(EtikettenPool()->Count(), 0) << "the standard sheets";

    Form.reset();
    QFile kaputt(Dir.filePath(QStringLiteral("StdEtiketten.tgb")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kaputt.write("keine Liste");
    // Closing writes the buffered text to disk before the start reads the file.
    kaputt.close();
    InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
    Form = std::make_unique<TFrmMain>();
    QString title, text;
    // In place before the steps run, since the message appears during the start and would
    // otherwise wait for a user.
    TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), &title, &text); });
    Form->StartIdleSteps({QStringLiteral("tagora")});
    // The window still appears after the error has been answered.
    ASSERT_TRUE(WaitFor([&] { return Form->WasVisible(); }));
    EXPECT_EQ(title, QStringLiteral("Fehler!"));
    EXPECT_TRUE(text.contains(QStringLiteral("Fehler beim Lesen der Etiketten-Definitionen!"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Grund:\nLesefehler!"))) << qPrintable(text);
    // A failed read leaves the pool empty; the sheets from the first start are not kept.
    EXPECT_EQ(EtikettenPool()->Count(), 0);
}
