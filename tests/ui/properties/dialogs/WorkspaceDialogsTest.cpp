/*
 * These tests run the clone, grid and guide-line dialogs without a user. Modal dialogs are
 * answered from callbacks that fill the inputs and click the buttons. The guide-line dialog is
 * mostly driven through its click methods, between Start and Finish. Inputs show values ten times
 * smaller than the ones stored, so an input of 7 is stored as 70. Undo and LayoutModified are
 * global state, so the tests that use them create or reset them themselves.
 */
#include "ui/properties/dialogs/FuehrungslinienDlg.h"
#include "ui/properties/dialogs/GitterDlg.h"
#include "ui/properties/dialogs/KlonenDlg.h"

#include "../../../app/mainwindow/ModalAnswerer.h"
#include "common/UnitLabel.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

namespace {

// A value entered as the user does it: the input takes it and reports the change.
void Setze(TFloatInput* Input, double Wert)
{
    Input->SetValue(Wert);
    Input->DoChangeValue();
}

// ---------------------------------------------------------------- clone

TEST(KlonenDlg, GapInTenthsRefusedCountsAndCancelKeepsTheLastAnswers)
{
    TDlgKlonen dlg;
    // Holds the text of each message box, so the refusals can be counted and read after Execute
    // has returned.
    QStringList gesehen;
    // OK with 0, then 10 copies is refused with the range message; 4 copies go through.
    const QStringList kopien{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("4")};
    int runde = 0;
    // The callback is handed the dialog and also the message boxes it raises. The dialog branch
    // enters the next count and presses OK, and its return keeps the dialog out of the message
    // list below.
    TModalAnswerer antworter([&](QWidget* w) {
        if (w == &dlg) {
            // The assertion leaves only the lambda, not the test. It stops a fourth round from
            // reading past the three prepared counts.
            ASSERT_LT(runde, kopien.size());
            // Typed into the edit: the input's own setter would pull the number into range.
            dlg.IIKopien->findChild<TNumEdit*>()->SetText(kopien[runde++]);
            // The comma is the decimal separator here: "2,5" is read as 2.5 and ends up as 25 in
            // Abstand.
            dlg.FIAbstand->SetText(QStringLiteral("2,5"));
            dlg.RBVertikal->setChecked(true);
            dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return;
        }
        QString text;
        AnswerMessage(w, QStringLiteral("OK"), nullptr, &text);
        gesehen << text;
    });
    ASSERT_TRUE(dlg.Execute());
    // Three rounds and two messages: 0 and 10 were each refused once with the dialog still in use,
    // and 4 ended it.
    EXPECT_EQ(runde, 3);
    ASSERT_EQ(gesehen.size(), 2) << gesehen.join('|').toStdString();
    for (const QString& text : gesehen)
        EXPECT_TRUE(text.contains(QStringLiteral("zwischen 1 und 9 liegen!"))) << text.toStdString();
    EXPECT_EQ(dlg.Kopien, 4);
    EXPECT_EQ(dlg.Abstand, 25);
    EXPECT_FALSE(dlg.Horizontal);

    // A cancelled call leaves the answers, and offers them again next time.
    TDlgKlonen zweiter;
    TModalAnswerer abbruch([&](QWidget* w) {
        if (w != &zweiter)
            return;
        // zweiter is a new object, yet its inputs show 4 and 2.5. The last accepted answers
        // therefore outlive the dialog object that took them.
        EXPECT_EQ(zweiter.IIKopien->Value(), 4);
        EXPECT_EQ(zweiter.LblKopien->text(), QStringLiteral("Kopien in"));
        EXPECT_DOUBLE_EQ(zweiter.FIAbstand->Value(), 2.5);
        zweiter.reject();
    });
    EXPECT_FALSE(zweiter.Execute());
    // Cancelling leaves the members alone: Abstand reads 30, not the remembered 25 that stood in
    // the input. The result members count only when Execute returned true.
    EXPECT_EQ(zweiter.Abstand, 30);
}

// The word after the count reads as a sentence with it: "1 Kopie in", "2 Kopien in".
TEST(KlonenDlg, TheWordAfterTheCountFollowsIt)
{
    TDlgKlonen dlg;
    ShowActive(&dlg);
    // Holds before Execute has run, even when the test above has left 4 as the last answer in the
    // same process.
    EXPECT_EQ(dlg.LblKopien->text(), QStringLiteral("Kopie in"));
    // The 1 comes last on purpose. The label starts in the singular, so only a change back from
    // the plural proves that 1 is handled.
    for (const auto& [typed, shown] : {std::pair{"2", "Kopien in"}, {"9", "Kopien in"}, {"1", "Kopie in"}}) {
        dlg.IIKopien->SetFocus();
        // Selecting first makes the typed digit replace the old count; otherwise both digits would
        // stand in the edit together.
        dlg.IIKopien->SelectAll();
        TypeText(dlg.IIKopien->Edit(), QString::fromLatin1(typed));
        EXPECT_EQ(dlg.LblKopien->text(), QString::fromUtf8(shown)) << typed;
    }
}

// ---------------------------------------------------------------- grid

TEST(GitterDlg, RangesFollowTheSpacings)
{
    TDlgGitterlinien dlg;
    TGitter gitter(true);
    dlg.Show(&gitter);

    // The catch distance may be at most half the grid spacing, for each axis on its own: 5 gives
    // 2.5 across and 20 gives 10 down.
    Setze(dlg.FIGitterX, 5);
    Setze(dlg.FIGitterY, 20);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaX->Max(), 2.5);
    EXPECT_DOUBLE_EQ(dlg.FIFangDeltaY->Max(), 10);

    // The offset of 4 is entered while the spacing is 10. Shrinking the spacing to 3 must then
    // pull the value along as well as the limits, so 4 becomes 2 and the lower limit -2.
    Setze(dlg.FIGitterX, 10);
    Setze(dlg.FIGVersatzX, 4);
    Setze(dlg.FIGitterX, 3);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Value(), 2);
    EXPECT_DOUBLE_EQ(dlg.FIGVersatzX->Min(), -2);

    // Grenze is the largest offset allowed to either side for the spacing Raster.
    struct Fall {
        double Raster, Grenze;
    };
    // The offset stays one step below the spacing. The step is 0.1 for spacings under 1 (0.5 gives
    // 0.4, 0.1 gives 0) and 1 from there on (1 gives 0, 2.5 gives 1.5, 10 gives 9).
    for (const Fall& f : {Fall{0.5, 0.4}, Fall{0.1, 0}, Fall{1, 0}, Fall{2.5, 1.5}, Fall{10, 9}}) {
        Setze(dlg.FIRasterY, f.Raster);
        // Compared with a tolerance because tenths such as 0.4 have no exact binary form.
        EXPECT_NEAR(dlg.FIRVersatzY->Min(), -f.Grenze, 1e-9) << f.Raster;
        EXPECT_NEAR(dlg.FIRVersatzY->Max(), f.Grenze, 1e-9) << f.Raster;
    }
}

TEST(GitterDlg, OnlyTakingOverReachesTheGridAsOneUndoStep)
{
    // The undo list must exist before the dialog runs, because taking over records a step in it.
    CreateGlobalUndoRedo();
    TGitter gitter(true);
    const float vorher = gitter.GitterX;
    // Discarding runs first and both rounds share one undo list. The single step counted at the
    // end therefore also proves that discarding recorded nothing.
    for (const char* knopf : {"Verwerfen", "Übernehmen"}) {
        TModalAnswerer antworter([knopf](QWidget* w) {
            // The static Execute makes its own dialog, so the test can reach it only through the
            // window passed to the callback. Windows of another type are left alone.
            auto* dlg = dynamic_cast<TDlgGitterlinien*>(w);
            if (!dlg)
                return;
            Setze(dlg->FIGitterX, 7);
            (QString::fromUtf8(knopf) == "Verwerfen" ? dlg->BtnCancel : dlg->BtnOK)->click();
        });
        TDlgGitterlinien::Execute(&gitter, 1);
        if (QString::fromUtf8(knopf) == "Verwerfen") {
            EXPECT_EQ(gitter.GitterX, vorher);
        }
    }
    EXPECT_EQ(gitter.GitterX, 70);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 1);
    // Both globals are put back so that later tests start without an undo list and without a
    // modified layout.
    FreeGlobalUndoRedo();
    LayoutModified = false;
}

// ---------------------------------------------------------------- guide lines

struct FuehrungslinienDlgTest : ::testing::Test {
    // Declared before dlg so that it is destroyed after it: the dialog works on these lines from
    // Start onwards.
    TFuehrungslinien linien;
    TDlgFuehrungslinien dlg;
    // Points at the vertical line in linien and is not deleted by the fixture. Once that line has
    // been deleted through the dialog, reach it by index instead, as the delete test does.
    TFuehrungslinie* senkrecht = nullptr;

    void SetUp() override
    {
        CreateGlobalUndoRedo();
        // Sizes are in tenths of a millimetre, so the area is 100 by 50 mm. The lines then cross
        // it at 0 and 90 degrees.
        linien.UpdatePosition(TGPRectF(0, 0, 1000, 500));
        linien.CreateNewLine(200, 250, 0);
        senkrecht = linien.CreateNewLine(300, 250, 90);
        // Start comes last, when both lines exist. The dialog then shows the one created last, the
        // vertical line.
        dlg.Start(&linien);
    }
    void TearDown() override
    {
        FreeGlobalUndoRedo();
        LayoutModified = false;
    }
};

// A new line joins the list at once, before it is confirmed. Discarding it must take it out again
// and return to the line shown before.
TEST_F(FuehrungslinienDlgTest, NewLineBesideAVerticalOneAndDiscardingItKeepsTheShownLine)
{
    ASSERT_EQ(dlg.AktLinie(), senkrecht);
    dlg.BtnNeueLinieClick();
    ASSERT_TRUE(dlg.LineEditing());
    TFuehrungslinie* neu = dlg.AktLinie();
    ASSERT_NE(neu, senkrecht);
    EXPECT_TRUE(neu->IstVertikal());
    // The new line takes the direction of the shown one and lies 10 tenths beside it: 300 becomes
    // 310. On the same spot the two could not be told apart.
    EXPECT_FLOAT_EQ(neu->DrehPosX(), 310);
    EXPECT_EQ(linien.Count(), 3);
    // While a line is edited the rest of the dialog waits and the window does not close.
    EXPECT_FALSE(dlg.BtnCancel->isEnabled());
    EXPECT_FALSE(dlg.BtnCancelClick());
    // The dialog has to be visible first, otherwise the refused close() could not be seen to leave
    // it open.
    dlg.show();
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.isVisible());
    // The button for the direction the line already has is disabled, so for a vertical line only
    // the horizontal one can be pressed.
    EXPECT_FALSE(dlg.BtnVertikal->isEnabled());
    EXPECT_TRUE(dlg.BtnHorizontal->isEnabled());

    // neu is not used after this call, since discarding takes that line out of the list.
    dlg.BtnLinieCancelClick();
    EXPECT_EQ(linien.Count(), 2);
    // The line shown before is the one in the page's list, still alive and shown again.
    EXPECT_EQ(dlg.AktLinie(), senkrecht);
    EXPECT_EQ(linien.AktLinie(), senkrecht);
    EXPECT_EQ(senkrecht->Name(), dlg.TxtName->text());
    EXPECT_TRUE(dlg.BtnCancel->isEnabled());
    dlg.hide();
}

// OK is enabled by a changed value, not by a report. Without that distinction, tabbing through the
// dialog would already count as a change.
TEST_F(FuehrungslinienDlgTest, LeavingTheCatchDistanceUnchangedIsNoChange)
{
    // Leaving the input reports its value again, as focus moves to "Verwerfen".
    dlg.FIFangDelta->DoChangeValue();
    EXPECT_FALSE(dlg.BtnOK->isEnabled());
    // Works from the current value so that the test does not depend on the default catch distance.
    Setze(dlg.FIFangDelta, dlg.FIFangDelta->Value() + 1);
    EXPECT_TRUE(dlg.BtnOK->isEnabled());
}

TEST_F(FuehrungslinienDlgTest, NewLineTakenOverIsListedAndShowsTheLines)
{
    linien.Sichtbar = false;
    // SetUp has already started the dialog with visible lines, so it is started again to pick up
    // the changed setting.
    dlg.Start(&linien);
    dlg.BtnNeueLinieClick();
    // The new line is vertical like the one shown, so this is a real change of direction made
    // while the line is being edited.
    dlg.BtnHorizontalClick();
    EXPECT_TRUE(dlg.AktLinie()->IstHorizontal());
    dlg.BtnLinieOKClick();
    EXPECT_EQ(dlg.LBLinien->count(), 3);
    EXPECT_EQ(dlg.LBLinien->currentItem()->text(), dlg.AktLinie()->Name());
    // Taking over a line while the lines are hidden switches them on in the data, and the check
    // box follows. Otherwise the user would not see the line just added.
    EXPECT_TRUE(linien.Sichtbar);
    EXPECT_TRUE(dlg.CBSichtbar->isChecked());
    EXPECT_TRUE(dlg.BtnOK->isEnabled());
}

// Deleting acts on the lines at once, so discarding the dialog has to rebuild what was removed.
TEST_F(FuehrungslinienDlgTest, DiscardingAfterADeleteBringsTheLineBack)
{
    TModalAnswerer ja([](QWidget* w) { AnswerMessage(w, QStringLiteral("Ja")); });
    dlg.BtnLinieLoeschenClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(linien.Count(), 1);
    EXPECT_EQ(dlg.AktLinie(), nullptr);
    // With no line current, the visibility box shows the middle state, as there is no line whose
    // setting it could show.
    EXPECT_EQ(dlg.CBLinieSichtbar->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(dlg.BtnLinieLoeschen->isEnabled());
    ASSERT_TRUE(dlg.BtnCancelClick()); // asks, Yes
    // Two questions were answered with Yes: the one before deleting and the one before discarding
    // the changes.
    EXPECT_EQ(ja.Count, 2);
    EXPECT_FALSE(dlg.Finish(dlg.result(), 1));
    ASSERT_EQ(linien.Count(), 2);
    // The restored line is read through the list, because the pointer kept by the fixture belongs
    // to the line that was deleted.
    EXPECT_FLOAT_EQ(linien.Linie(1)->DrehPosX(), 300);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

// The catch distance and the pivot read in millimetres beside their boxes, the line's ends with theirs.
TEST_F(FuehrungslinienDlgTest, DistancesAndPositionsShowMillimetres)
{
    ShowActive(&dlg);
    for (TFloatInput* input : {dlg.FIFangDelta, dlg.FIDrehPosX, dlg.FIDrehPosY})
        EXPECT_EQ(UnitBeside(input), QStringLiteral("mm")) << input->objectName().toStdString();
    // These are labels and not inputs, so the unit is part of their own text.
    for (QLabel* ende : {dlg.TxtStartX, dlg.TxtStartY, dlg.TxtEndeX, dlg.TxtEndeY})
        EXPECT_TRUE(ende->text().endsWith(QStringLiteral(" mm"))) << ende->text().toStdString();
    dlg.hide();
}

// Line edits and settings reach the lines while the dialog is open. Finish gathers them into a
// single undo step, so one undo reverts the whole visit.
TEST_F(FuehrungslinienDlgTest, TakingOverIsOneUndoStepForEveryLineAndSetting)
{
    dlg.BtnLinieBearbeitenClick();
    Setze(dlg.FIDrehPosX, 45);
    // The line itself moves during editing, before its OK button is pressed: 45 in the input is
    // 450 in the line.
    EXPECT_FLOAT_EQ(senkrecht->DrehPosX(), 450);
    EXPECT_TRUE(dlg.BtnLinieOK->isEnabled());
    dlg.BtnLinieOKClick();
    dlg.CBEinfangen->click();
    Setze(dlg.FIFangDelta, 5);
    EXPECT_FLOAT_EQ(linien.FangDelta, 50);
    EXPECT_TRUE(dlg.Finish(6, 1));
    // The moved pivot, the toggled catching and the new catch distance are three changes but one
    // step.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_EQ(GlobalUndoRedo->GetUndoAction(), uaGuidelinesChanged);
    EXPECT_TRUE(LayoutModified);

    // Editing a line and discarding it puts its values back.
    TDlgFuehrungslinien zweiter;
    zweiter.Start(&linien);
    zweiter.BtnLinieBearbeitenClick();
    zweiter.BtnHorizontalClick();
    EXPECT_TRUE(senkrecht->IstHorizontal());
    zweiter.BtnLinieCancelClick();
    EXPECT_TRUE(senkrecht->IstVertikal());
    // Discarding returns to the state at the start of this edit, which is the 450 taken over
    // earlier and not the 300 from SetUp.
    EXPECT_FLOAT_EQ(senkrecht->DrehPosX(), 450);
    EXPECT_FALSE(zweiter.Finish(7, 1));
}

} // namespace
