/*
 * Drives the sheet dialog against a layout, the sheet pool and the favourites pool, with undo
 * recording live. A test opens the dialog through Fill, types into its controls or clicks its
 * buttons, then compares the layout, the two pools and the undo text with what was entered.
 * Questions raised on the way are modal and hold up the caller, so an answer has to be queued with
 * AntworteMit or NameEingeben before the call that raises them. Where a further window would open,
 * the tests put functions into the dialog's hooks instead.
 */
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"

#include "DialogTestSupport.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "document/sheets/EtikettenPool.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Enters Name into the next input dialog and accepts it; Danach runs once it is closed.
void NameEingeben(const QString& Name, std::function<void()> Danach = {})
{
    // The zero timer fires as soon as an event loop runs, which is the loop of the input dialog
    // itself. The helper therefore has to be called before the code that opens that dialog. If
    // another window or none is modal at that moment, nothing is entered.
    QTimer::singleShot(0, [Name, Danach] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Called before the name is accepted, so an answer queued here is already waiting when the
        // accepted name raises a further message.
        if (Danach)
            Danach();
        dlg->setTextValue(Name);
        dlg->accept();
    });
}

// Members are built in the order declared and destroyed in reverse, so the pool scope stands
// before the layout and the dialog and outlives both. The raw pointer blatt goes into the pool in
// SetUp, and the fixture does not delete it itself.
struct LayoutBlattDlgTest : ::testing::Test {
    TPoolScope pool;
    TTGALayout layout;
    TDlgLayoutBlatt dlg;
    TEtikettenBlatt* blatt = new TEtikettenBlatt();
    void SetUp() override
    {
        CreateGlobalUndoRedo();
        EtikettenPool()->AddEtikett(blatt, false);
        layout.SetEtikettenBlatt(blatt);
    }
    void TearDown() override { FreeGlobalUndoRedo(); }
    void Oeffnen(bool Neu)
    {
        // One dialog object serves several openings within a test. Clearing the result after Fill
        // makes sure that a later mrYes or mrNo comes from this opening and not from the one
        // before.
        dlg.Fill(&layout, Neu);
        dlg.setResult(0);
        ShowActive(&dlg);
    }
};

TEST_F(LayoutBlattDlgTest, ShowsTheLayoutAndWritesItBackOnlyOnConfirmation)
{
    layout.SetAnzKopien(3);
    layout.SetStartWert(1, 10);
    layout.SetBlattKippen(true);
    Oeffnen(false);
    EXPECT_EQ(dlg.IIAnzKopien->Value(), 3);
    EXPECT_EQ(dlg.Zaehler[1].Start->Value(), 10);
    EXPECT_TRUE(dlg.Zaehler[1].Ende->Text().isEmpty()); // no end
    EXPECT_TRUE(dlg.CBBlattKippen->Checked());
    EXPECT_EQ(dlg.EtiBlatt(), blatt);
    EXPECT_EQ(dlg.TxtSpalten->text(), "2");
    EXPECT_EQ(dlg.TxtBreite->text(), "105,0 mm");
    EXPECT_TRUE(dlg.BtnUebernehmen->Enabled());

    Eingeben(dlg.IIAnzKopien, "7");
    dlg.BtnVerwerfen->click();
    EXPECT_EQ(dlg.result(), mrNo);
    EXPECT_EQ(layout.AnzKopien(), 3);
    // Discarding must leave no undo step either, or the user could undo a change that never took
    // place.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);

    Oeffnen(false);
    Eingeben(dlg.IIAnzKopien, "7");
    Eingeben(dlg.Zaehler[0].Ende, "50");
    dlg.BtnUebernehmen->click();
    EXPECT_EQ(dlg.result(), mrYes);
    EXPECT_EQ(layout.AnzKopien(), 7);
    EXPECT_EQ(layout.EndWert(0), 50);
    // The end field of counter 1 stayed empty, and an empty end is stored as INT_MAX. Reading
    // showed the same pair the other way round: no end in the layout, empty text in the field.
    EXPECT_EQ(layout.EndWert(1), INT_MAX);
    EXPECT_TRUE(layout.BlattKippen());
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Angaben zum Etikettenblatt wurden verändert");
}

TEST_F(LayoutBlattDlgTest, NewDocumentWaitsForASheet)
{
    // SetUp has already given the layout a sheet. With Neu set the dialog ignores it and starts
    // without one, which keeps the confirm button disabled.
    Oeffnen(true);
    EXPECT_EQ(dlg.EtiBlatt(), nullptr);
    EXPECT_FALSE(dlg.BtnUebernehmen->Enabled());
    EXPECT_EQ(dlg.PCBlatt->currentIndex(), 1); // "Auswahl": no favourites
    EXPECT_EQ(dlg.IIAnzKopien->Value(), 1);
}

// A counter whose end cannot be reached asks; an end of 0 is checked like any other end.
TEST_F(LayoutBlattDlgTest, UnreachableCounterEndsAreQuestioned)
{
    struct TFall {
        int start, schritt;
        const char* ende;
        bool frage;
    };
    // From 1 in steps of 1 the end 2 is reached, while an end equal to the start is questioned. An
    // empty end with step -1 and a step of 0 raise no question. From 5 upwards or from -5
    // downwards the counter runs away from 0, so both ask.
    const TFall faelle[] = {{1, 1, "2", false}, {1, 1, "1", true}, {1, -1, "", false},
                            {1, 0, "5", false}, {5, 1, "0", true}, {-5, -1, "0", true}};
    for (const TFall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.start << " " << f.schritt << " '" << f.ende << "'");
        Oeffnen(false);
        dlg.PCSeiten->setCurrentIndex(0);
        auto& z = dlg.Zaehler[2];
        dlg.PCSeiten->setCurrentWidget(z.Seite);
        Eingeben(z.Start, QString::number(f.start));
        Eingeben(z.Schritt, QString::number(f.schritt));
        Eingeben(z.Ende, QString::fromUtf8(f.ende));
        QString gesehen;
        // Queued in every round, also where no question is expected: gesehen then stays empty and
        // the comparison below still holds.
        AntworteMit("Nein", &gesehen);
        // Leaves the counter's page, so that finding it current again after the refusal shows that
        // Uebernehmen switched back to it.
        dlg.PCSeiten->setCurrentIndex(0);
        bool anderes = false;
        EXPECT_EQ(dlg.Uebernehmen(anderes), !f.frage);
        EXPECT_EQ(gesehen.startsWith("Bei Zähler C:"), f.frage);
        if (f.frage) {
            EXPECT_EQ(dlg.PCSeiten->currentWidget(), z.Seite);
        }
        // Lets events still pending from this round run out before the next round opens the dialog
        // again.
        QCoreApplication::processEvents();
    }
}

// Cancelling the message on a taken favourite name ends only the question: the rest is applied.
TEST_F(LayoutBlattDlgTest, ATakenFavouriteNameCancelledStillAppliesTheLayout)
{
    auto* anderesBlatt = new TEtikettenBlatt();
    // Four columns make this sheet differ from blatt, which shows two.
    anderesBlatt->Etikett1()->SetSpalten(4);
    EtikettenPool()->AddEtikett(anderesBlatt, false);
    FavoritenPool()->AddBlatt(new TFavoritenBlatt(FavoritenPool(), "Büro", blatt));
    Oeffnen(false);
    dlg.SetEtiBlatt(anderesBlatt);
    Eingeben(dlg.IIAnzKopien, "4");
    // Two windows follow one another: the name prompt gets "Büro", which already belongs to blatt,
    // and the message about the taken name is then cancelled.
    NameEingeben("Büro", [] { AntworteMit("Abbrechen"); });
    bool anderes = false;
    EXPECT_TRUE(dlg.Uebernehmen(anderes));
    EXPECT_TRUE(anderes);
    EXPECT_EQ(layout.EtikettenBlatt(), anderesBlatt);
    EXPECT_EQ(layout.AnzKopien(), 4);
    EXPECT_EQ(FavoritenPool()->Count(), 1);

    // A free name adds the favourite.
    Oeffnen(false);
    dlg.SetEtiBlatt(blatt);
    // No prompt is expected here. Should one open after all, it gets an answer instead of blocking
    // the test, and the checks on the pool below would have to notice the new entry.
    NameEingeben("Lager");
    EXPECT_TRUE(dlg.Uebernehmen(anderes));
    EXPECT_EQ(layout.EtikettenBlatt(), blatt);
    // The sheet was a favourite already: it moves to the top, no question is asked.
    EXPECT_EQ(FavoritenPool()->Count(), 1);
    EXPECT_EQ(FavoritenPool()->GetBlatt(0)->Name(), "Büro");
}

TEST_F(LayoutBlattDlgTest, FavouritesAreRenamedAndRemovedFromTheList)
{
    auto* zweites = new TEtikettenBlatt();
    zweites->Etikett1()->SetSpalten(4);
    EtikettenPool()->AddEtikett(zweites, false);
    FavoritenPool()->AddBlatt(new TFavoritenBlatt(FavoritenPool(), "Lager", zweites));
    FavoritenPool()->AddBlatt(new TFavoritenBlatt(FavoritenPool(), "Büro", blatt));
    Oeffnen(false);
    ASSERT_NE(dlg.Favorit(), nullptr);
    EXPECT_EQ(dlg.Favorit()->Name(), "Büro");
    EXPECT_TRUE(dlg.FavoritenBefehle());

    QString gesehen;
    // "lager" differs from the existing "Lager" in its capital only and still counts as taken.
    // After the cancelled message the favourite keeps its old name.
    NameEingeben("lager", [&gesehen] { AntworteMit("Abbrechen", &gesehen); });
    dlg.MIUmbenennenClick();
    EXPECT_TRUE(gesehen.contains("\"lager\""));
    EXPECT_EQ(dlg.Favorit()->Name(), "Büro");
    // The blanks around the name are dropped before it is stored, and the lookup below finds it in
    // lower case too.
    NameEingeben("  Versand ");
    dlg.MIUmbenennenClick();
    EXPECT_EQ(dlg.Favorit()->Name(), "Versand");
    EXPECT_NE(FavoritenPool()->FindName("versand"), nullptr);

    AntworteMit("Nein");
    dlg.MIEntfernenClick();
    EXPECT_EQ(FavoritenPool()->Count(), 2);
    AntworteMit("Ja", &gesehen);
    dlg.MIEntfernenClick();
    EXPECT_TRUE(gesehen.startsWith("Soll das Favoriten-Etikett \"Versand\""));
    EXPECT_EQ(FavoritenPool()->Count(), 1);
    EXPECT_EQ(dlg.LBFavoriten->Count(), 1);
    // Removing takes away the favourite, not the sheet: the dialog goes on showing it. The
    // favourite commands are off although "Lager" is still in the list.
    EXPECT_EQ(dlg.EtiBlatt(), blatt);
    EXPECT_FALSE(dlg.FavoritenBefehle());
}

// "Layout ändern" edits a copy; the pool sheet takes the values at its sorted place and is found.
TEST_F(LayoutBlattDlgTest, ChangingAUserSheetKeepsThePoolSorted)
{
    // Gives the pool further sheets, so that changing blatt from 2 to 9 columns can call for
    // another place among them.
    for (int spalten : {3, 4, 5}) {
        auto* b = new TEtikettenBlatt();
        b->Etikett1()->SetSpalten(spalten);
        EtikettenPool()->AddEtikett(b, false);
    }
    Oeffnen(false);
    bool kopieBearbeitet = false;
    // Stands in for the layout dialog, and returning true counts as its confirmation. The sheet
    // passed in must not be blatt itself, otherwise a cancelled edit would already have changed
    // the pool.
    dlg.LayoutDialog = [&](TEtikettenBlatt* b, bool neu, TEtikettenBlatt*& anderes) {
        kopieBearbeitet = b != blatt && !neu;
        b->Etikett1()->SetSpalten(9);
        anderes = nullptr;
        return true;
    };
    EXPECT_TRUE(dlg.BtnLayoutAendern->Enabled());
    dlg.BtnLayoutAendern->click();
    EXPECT_TRUE(kopieBearbeitet);
    EXPECT_EQ(blatt->Etikett1()->Spalten(), 9);
    // A second object built from blatt, so the hit has to come from comparing values and not from
    // the pointer.
    TEtikettenBlatt suche(blatt, false);
    EXPECT_EQ(EtikettenPool()->FindBlatt(&suche), blatt);
    for (int i = 1; i < EtikettenPool()->Count(); ++i)
        EXPECT_LE(CompareBlatt(EtikettenPool()->Blatt(i - 1), EtikettenPool()->Blatt(i)), 0);
    EXPECT_EQ(dlg.TxtSpalten->text(), "9");
}


// The assistant and the layout dialog are windows of their own over the sheet dialog: once they are
// closed the sheet dialog still runs, shows the sheet chosen there and applies it on confirmation.
TEST_F(LayoutBlattDlgTest, ASecondWindowLeavesTheDialogRunning)
{
    auto* anderes = new TEtikettenBlatt();
    anderes->Etikett1()->SetSpalten(7);
    EtikettenPool()->AddEtikett(anderes, false);
    // A real modal window of the second kind, closed from its own loop.
    auto zweitesFenster = [this] {
        QDialog zweites(&dlg);
        QTimer::singleShot(0, &zweites, [&zweites] { zweites.accept(); });
        return zweites.exec() == QDialog::Accepted;
    };
    dlg.Assistent = [&](TEtikettenBlatt*& b) {
        if (!zweitesFenster())
            return 0;
        b = anderes;
        return 6; // a sheet of the pool
    };
    dlg.LayoutDialog = [&](TEtikettenBlatt* b, bool, TEtikettenBlatt*&) {
        b->Etikett1()->SetSpalten(7);
        return zweitesFenster();
    };
    // A pointer to member lets one loop body click a different button of the same dialog in each
    // round.
    struct TFall {
        const char* knopf;
        TImgButton* TDlgLayoutBlatt::*button;
    };
    for (const TFall& f : {TFall{"Auswählen", &TDlgLayoutBlatt::BtnAuswaehlen},
                           TFall{"Neues Layout", &TDlgLayoutBlatt::BtnNeuesLayout},
                           TFall{"Layout ändern", &TDlgLayoutBlatt::BtnLayoutAendern}}) {
        SCOPED_TRACE(f.knopf);
        // The round before applied a sheet with 7 columns. Going back to blatt lets the round
        // start from the same sheet pointer again.
        layout.SetEtikettenBlatt(blatt);
        dlg.Fill(&layout, false);
        dlg.setResult(0);
        bool nochOffen = false;
        QString spalten;
        // Each step from the event loop, as a person's clicks arrive.
        QTimer::singleShot(0, &dlg, [&] {
            AntworteMit("Nein"); // "Neues Layout": not from the shown sheet
            (dlg.*f.button)->click();
            // Queued after the click has returned, that is once the second window's loop has
            // ended. It can run only if the dialog's own loop is still alive.
            QTimer::singleShot(0, &dlg, [&] {
                nochOffen = dlg.isVisible();
                spalten = dlg.TxtSpalten->text();
                // Not among the favourites.
                QTimer::singleShot(0, [] {
                    // Confirming may ask for a favourite name. Rejecting that prompt lets the
                    // confirmation go on, and without a prompt the cast gives null and nothing
                    // happens.
                    if (auto* frage = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
                        frage->reject();
                });
                dlg.BtnUebernehmen->click();
            });
        });
        QTimer::singleShot(5000, &dlg, [&] { dlg.reject(); }); // no hang when the loop was lost
        EXPECT_EQ(dlg.exec(), mrYes);
        EXPECT_TRUE(nochOffen);
        EXPECT_EQ(spalten, "7");
        EXPECT_EQ(layout.EtikettenBlatt()->Etikett1()->Spalten(), 7);
    }
}

} // namespace
