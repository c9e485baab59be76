/*
 * Operates the table field's setting frames as a user would and checks what reaches the table.
 * Each test hands a table to a frame with SetInfos, then clicks, types or calls the frame's
 * handlers and compares the table's values, the enabled state of the controls or both. Lengths are
 * typed in millimetres with a decimal comma and stored in tenths. Tests that type show the form
 * with ShowActive first. A message box blocks its caller, so its answer is queued with
 * FrameAntworte before the action that opens it.
 */
#include "fields/table/ui/FraTabGitterlinien.h"
#include "fields/table/ui/FraTabInhalte.h"
#include "fields/table/ui/FraTabSpalten.h"
#include "fields/table/ui/FraTabSpaltenKoepfe.h"
#include "fields/table/ui/FraTabZellen.h"
#include "fields/table/ui/FraTabZwischenraeume.h"

#include "ui/controls/edits/EditTestSupport.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/table/TGA_FeldTabelle.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "fills/Fuellungen.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next message box with the button of that caption; Text gets its title and lines.
void FrameAntworte(const QString& Knopf, QString* Text)
{
    // Has to be called before the action that opens the box: the timer fires inside the box's own
    // event loop, while the caller is still waiting. Text is filled only then, so it must outlive
    // the box. If no modal window is open when the timer fires, nothing happens.
    QTimer::singleShot(0, [Knopf, Text] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (Text) {
            *Text = w->windowTitle();
            // Title and lines are joined by a bar, so one prefix such as "Tabelle zu groß|Eine
            // Tabelle" can check both.
            if (auto* dlg = dynamic_cast<TExtDlgWindow*>(w))
                *Text += QLatin1Char('|') + dlg->InfoText();
        }
        // Captions are compared without the & of their shortcut, so "&Ja" matches "Ja". If none
        // matches, nothing is clicked and the box stays open.
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Knopf) {
                // The loop must end with the click, which may close the box and take its buttons
                // with it.
                b->click();
                return;
            }
    });
}

// A table of three columns (Artikel, Preis, Menge) and three rows.
std::unique_ptr<TTGA_FeldTabelle> TabMitDreiSpalten()
{
    auto t = std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0.0f, 0.0f);
    t->AddSpalte();
    t->AddSpalte();
    const char* titel[] = {"Artikel", "Preis", "Menge"};
    for (int32_t c = 0; c < 3; ++c)
        t->GetSpalte(c)->SetTitel(QString::fromLatin1(titel[c]));
    // One list for each column; the letter tells the column and the digit the row, counted from 1,
    // so "p2" is row 1 of Preis.
    t->SetInhalte(3, {{"a1", "a2", "a3"}, {"p1", "p2", "p3"}, {"m1", "m2", "m3"}});
    return t;
}

// Collects one column from top to bottom; a table without rows gives an empty list.
QStringList SpaltenText(const TFeldTabelle* T, int32_t C)
{
    QStringList s;
    for (int32_t z = 0; z < T->AnzZeilen(); ++z)
        s << T->Inhalt(C, z);
    return s;
}

} // namespace

TEST(TableFrames, GridLineWidthIsStoredInTenths)
{
    auto t = TabMitDreiSpalten();
    // The line starts hidden, so the panel is closed at first and the click below has something to
    // open.
    t->HorzAussen()->tliZeige = false;
    QWidget form;
    auto* fra = new TFraTabGitterlinien(&form);
    fra->SetInfos(t.get());
    EXPECT_FALSE(fra->Linien[0].Panel->Enabled());
    ShowActive(&form);
    fra->Linien[0].CBZeige->click();
    EXPECT_TRUE(t->HorzAussen()->tliZeige);
    EXPECT_TRUE(fra->Linien[0].Panel->Enabled());
    // 1.5 millimetres typed are 15 tenths in the table.
    Eingeben(fra->Linien[0].FIDicke, QStringLiteral("1,5"));
    EXPECT_FLOAT_EQ(t->HorzAussen()->tliDicke, 15.0f);

    // Below the range: refused with the message naming the bounds; the width stays a valid one.
    QString meldung;
    // Queued first, because the input below opens the message and does not return until it is
    // answered.
    FrameAntworte(QStringLiteral("OK"), &meldung);
    Eingeben(fra->Linien[0].FIDicke, QStringLiteral("0,05"));
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Fehlerhafter Wert!"))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("zwischen 0,1 und 2,0 liegen!"))) << meldung.toStdString();
    // Only the lower bound is checked, 0.1 millimetres or 1.0 in the table. The refused 0.05 would
    // have been stored as 0.5.
    EXPECT_GE(t->HorzAussen()->tliDicke, 1.0f);
}

TEST(TableFrames, HeaderHeightIsOpenOnlyForAShownHeaderOfFixedHeight)
{
    struct Fall {
        bool Zeigen, Auto, FuellungAn;
        bool KoepfeOffen, FixOffen;
    };
    // The fixed height is open only with the header shown and the automatic height off, as in the
    // first case. The third also has the automatic height off, but its hidden header closes the
    // panel. The fill's panel follows its own switch alone.
    for (const Fall f : {Fall{true, false, true, true, true}, Fall{true, true, false, true, false},
                         Fall{false, false, true, false, false}}) {
        auto t = TabMitDreiSpalten();
        t->SetSpKZeigen(f.Zeigen);
        t->SetSpKHoeheAuto(f.Auto);
        t->SpKFuellung()->SetDoFill(f.FuellungAn);
        TFraTabSpaltenKoepfe fra;
        fra.SetInfos(t.get());
        EXPECT_EQ(fra.PnSpKoepfe->Enabled(), f.KoepfeOffen);
        EXPECT_EQ(fra.PnSpKHoeheFix->Enabled(), f.FixOffen);
        EXPECT_EQ(fra.PnSpKFuelleung->Enabled(), f.FuellungAn);
    }

    auto t = TabMitDreiSpalten();
    t->SetSpKZeigen(true);
    t->SetSpKHoeheAuto(true);
    QWidget form;
    auto* fra = new TFraTabSpaltenKoepfe(&form);
    int32_t gemeldet = 0;
    // Set before SetInfos, to show that filling the controls from the table does not count as a
    // change.
    fra->OnChanged = [&gemeldet](TObject*) { ++gemeldet; };
    fra->SetInfos(t.get());
    EXPECT_EQ(gemeldet, 0);
    ShowActive(&form);
    fra->RBSpKHoeheFix->click();
    EXPECT_FALSE(t->SpKHoeheAuto());
    EXPECT_TRUE(fra->PnSpKHoeheFix->Enabled());
    Eingeben(fra->FISpKHoeheFix, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(t->SpKHoeheFix(), 25.0f);
    // Switching the header row off closes the fixed height with it.
    fra->CBSpKAnzeigen->click();
    EXPECT_FALSE(t->SpKZeigen());
    EXPECT_FALSE(fra->PnSpKoepfe->Enabled());
    EXPECT_FALSE(fra->PnSpKHoeheFix->Enabled());
    // One report each for the radio button, the height and the check box; typing may report more
    // than once, so the count is a lower bound.
    EXPECT_GE(gemeldet, 3);
}

TEST(TableFrames, CellEffectsOpenWidthAndColourAsTheyUseThem)
{
    auto t = TabMitDreiSpalten();
    t->SetInhEffekt(ieKein);
    t->SetInhSchatten(true);
    // The table holds the strength as a fraction and the input shows percent: 0.5 appears as 50,
    // and 30 typed further down becomes 0.3.
    t->SetInhStaerke(0.5f);
    QWidget form;
    auto* fra = new TFraTabZellen(&form);
    fra->SetInfos(t.get());
    EXPECT_FALSE(fra->PnRahmenDicke->Enabled());
    EXPECT_FALSE(fra->PnRahmenFarbe->Enabled());
    EXPECT_EQ(fra->FIInhStaerke->Text(), QStringLiteral("50"));
    ShowActive(&form);
    // Width for every effect but none; colour and style only for the coloured border.
    const TInhEffekt reihe[] = {ieRahmen, ieRahmenHoch, ieRahmenTief, ieErhaben, ieVertieft, ieKein};
    for (TInhEffekt e : reihe) {
        // The buttons are indexed by the effect's value, so their order in the array has to follow
        // the enumeration.
        fra->RBEffekt[e]->click();
        EXPECT_EQ(t->InhEffekt(), e);
        EXPECT_EQ(fra->PnRahmenDicke->Enabled(), e != ieKein) << int(e);
        EXPECT_EQ(fra->PnRahmenFarbe->Enabled(), e == ieRahmen) << int(e);
    }
    Eingeben(fra->FIInhStaerke, QStringLiteral("30"));
    EXPECT_FLOAT_EQ(t->InhStaerke(), 0.3f);
    // Offset and border width are tenths of a millimetre in the table, as the painting takes them.
    Eingeben(fra->FIInhVersatz, QStringLiteral("1,5"));
    EXPECT_FLOAT_EQ(t->InhVersatz(), 15.0f);
    // The loop ended with ieKein, which closed the width; an effect has to be chosen again before
    // a width can be typed.
    fra->RBEffekt[ieRahmen]->click();
    Eingeben(fra->FIRahmenDicke, QStringLiteral("0,3"));
    EXPECT_FLOAT_EQ(t->InhRahmenDicke(), 3.0f);
    // Loading again checks the way back: 15 tenths are shown as 1,5 and 3 tenths as 0,3.
    fra->SetInfos(t.get());
    EXPECT_EQ(fra->FIInhVersatz->Text(), QStringLiteral("1,5"));
    EXPECT_EQ(fra->FIRahmenDicke->Text(), QStringLiteral("0,3"));
    fra->CBInhSchatten->click();
    EXPECT_FALSE(t->InhSchatten());
    EXPECT_FALSE(fra->PnInhSchatten->Enabled());
}

TEST(TableFrames, GapsAreStoredInTenths)
{
    auto t = TabMitDreiSpalten();
    t->SetHorzAbstand(10.0f);
    QWidget form;
    auto* fra = new TFraTabZwischenraeume(&form);
    int32_t eingaben = 0, gemeldet = 0;
    fra->OnInputChanged = [&eingaben](TObject*) { ++eingaben; };
    fra->OnChanged = [&gemeldet](TObject*) { ++gemeldet; };
    fra->SetInfos(t.get());
    EXPECT_EQ(fra->FIHorzAbstand->Text(), QStringLiteral("1,0"));
    EXPECT_EQ(gemeldet, 0);
    ShowActive(&form);
    Eingeben(fra->FIVertAbstand, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(t->VertAbstand(), 25.0f);
    // The two gaps are separate values, so typing the vertical one must leave the horizontal one
    // alone.
    EXPECT_FLOAT_EQ(t->HorzAbstand(), 10.0f);
    EXPECT_GT(eingaben, 0);
    fra->CBZwrSpKoepfe->click();
    // Compared with the check box and not with a fixed value, because the test does not set the
    // starting state.
    EXPECT_EQ(t->ZwrSpKoepfe(), fra->CBZwrSpKoepfe->Checked());
    EXPECT_GT(gemeldet, 1);
}

TEST(TableFrames, RemovingAColumnAsksWithItsNumberAndTitle)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten fra;
    fra.SetInfos(t.get());
    // Columns count from 0 in the code and from 1 in the question, so index 1 is asked about as
    // "Spalte 2".
    fra.ShowSpalte(1);
    QString frage;
    // The answer no comes first, to show that neither the table nor the change mark is touched
    // before the user agrees.
    FrameAntworte(QStringLiteral("Nein"), &frage);
    fra.RemoveClick();
    EXPECT_TRUE(frage.startsWith(QStringLiteral("Spalte löschen?"))) << frage.toStdString();
    EXPECT_TRUE(frage.contains(QStringLiteral("Soll die Spalte 2 (Preis) "))) << frage.toStdString();
    EXPECT_TRUE(frage.contains(QStringLiteral("wirklich gelöscht werden?")));
    EXPECT_EQ(t->SpAnzahl(), 3);
    EXPECT_FALSE(fra.SpChanged());

    FrameAntworte(QStringLiteral("Ja"), nullptr);
    fra.RemoveClick();
    EXPECT_EQ(t->SpAnzahl(), 2);
    EXPECT_EQ(t->GetSpalte(1)->Titel(), QStringLiteral("Menge"));
    EXPECT_TRUE(fra.SpChanged());

    // Down to one column: the remove button goes off.
    FrameAntworte(QStringLiteral("Ja"), nullptr);
    // SetInfos is not called again after the first removal, so the frame itself must keep its
    // current column valid as the table shrinks.
    fra.RemoveClick();
    EXPECT_EQ(t->SpAnzahl(), 1);
    EXPECT_FALSE(fra.BtnSpEntfernen->isEnabled());
}

TEST(TableFrames, TheSourceListIsShownEmptyAndDisabled)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten fra;
    fra.SetInfos(t.get());
    EXPECT_EQ(fra.LbQuelle->text(), "Quelle:");
    EXPECT_EQ(fra.LbQuelle->buddy(), fra.CBQuelle);
    EXPECT_EQ(fra.CBQuelle->count(), 0);
    EXPECT_FALSE(fra.CBQuelle->isEnabled());
    EXPECT_FALSE(fra.LbQuelle->isEnabled());
    // Checks that the box sits somewhere inside the group, whatever the levels between them.
    EXPECT_TRUE(fra.GBSpalte->isAncestorOf(fra.CBQuelle));
}

TEST(TableFrames, MovingAColumnTakesItsTextsAlong)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten spalten;
    TFraTabInhalte inhalte;
    spalten.SetInfos(t.get());
    inhalte.SetInfos(t.get());
    // Both frames work on one table. The move is made through the first, and UpdateDGInhalte then
    // brings the grid of the second up to date.
    spalten.ColumnMoved(2, 0);
    EXPECT_EQ(t->GetSpalte(0)->Titel(), QStringLiteral("Menge"));
    EXPECT_EQ(SpaltenText(t.get(), 0), QStringList({"m1", "m2", "m3"}));
    // The selection follows the moved column to its new place.
    EXPECT_EQ(spalten.SpIndex(), 0);
    EXPECT_TRUE(spalten.SpChanged());
    inhalte.UpdateDGInhalte();
    EXPECT_EQ(inhalte.SGInhalte->horizontalHeaderItem(0)->text(), QStringLiteral("Menge"));
    // The grid takes the row before the column, the table's Inhalt the column before the row:
    // item(1, 0) is the second row of the first column.
    EXPECT_EQ(inhalte.SGInhalte->item(1, 0)->text(), QStringLiteral("m2"));
}

TEST(TableFrames, NamedColourIsOpaqueAndAnOtherColourGetsAnEntryOfItsOwn)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten fra;
    fra.SetInfos(t.get());
    const int32_t rot = fra.Inh.CoBFarbe->FindExact(QStringLiteral("Rot"));
    ASSERT_GE(rot, 0);
    fra.Inh.CoBFarbe->SetItemIndex(rot);
    // The handler is called by hand, standing in for a user's choice from the list.
    fra.Inh.CoBFarbe->OnSelect(fra.Inh.CoBFarbe);
    EXPECT_EQ(t->GetSpalte(0)->InhFont()->Color(), 0xFFFF0000u);
    // Going to another column and back reloads the box, so "Rot" has to be found again from the
    // stored colour value.
    fra.ShowSpalte(1);
    fra.ShowSpalte(0);
    EXPECT_EQ(fra.Inh.CoBFarbe->Text(), QStringLiteral("Rot"));

    // With n entries before, the new colour takes index n - 1 and "Weitere Farben ..." follows at
    // n, so it stays the last entry.
    const int32_t anzahl = fra.Inh.CoBFarbe->count();
    t->GetSpalte(0)->InhFont()->SetColor(0xFF123456);
    fra.ShowSpalte(0);
    EXPECT_EQ(fra.Inh.CoBFarbe->count(), anzahl + 1);
    EXPECT_EQ(fra.Inh.CoBFarbe->ItemIndex(), anzahl - 1);
    EXPECT_EQ(fra.Inh.CoBFarbe->Items()->Get(anzahl), QStringLiteral("Weitere Farben ..."));
}

TEST(TableFrames, RowsAreInsertedAtTheCurrentRowAndAppended)
{
    auto t = TabMitDreiSpalten();
    TFraTabInhalte fra;
    fra.SetInfos(t.get());
    int meldungen = 0;
    fra.OnChanged = [&meldungen](TObject*) { ++meldungen; };
    // Row 1 is the current one, and the new row goes in front of it, in every column alike: a1,
    // empty, a2, a3.
    fra.SGInhalte->setCurrentCell(1, 0);
    fra.InsertRowClick();
    EXPECT_EQ(t->AnzZeilen(), 4);
    EXPECT_EQ(SpaltenText(t.get(), 0), QStringList({"a1", "", "a2", "a3"}));
    EXPECT_EQ(SpaltenText(t.get(), 2), QStringList({"m1", "", "m2", "m3"}));
    // Appending does not go by the current row; the empty row comes last.
    fra.AddRowClick();
    EXPECT_EQ(SpaltenText(t.get(), 1), QStringList({"p1", "", "p2", "p3", ""}));
    EXPECT_EQ(meldungen, 2);

    // A table without rows: the grid is off, nothing to remove.
    auto leer = std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0.0f, 0.0f);
    fra.SetInfos(leer.get());
    EXPECT_FALSE(fra.SGInhalte->isEnabled());
    EXPECT_FALSE(fra.BtnZeEntfernen->isEnabled());
}

// An edit that would make the table larger than a table is read is refused with what a table holds:
// a row past the last one, a column past the last one, a text past the characters of all cells. The
// table and the grid stay as they were.
TEST(TableFrames, EditsPastWhatATableHoldsAreRefusedWithAMessage)
{
    const QString titel = QStringLiteral("Tabelle zu groß|Eine Tabelle fasst höchstens 100.000 Zeilen");
    auto t = TabMitDreiSpalten();
    TFraTabInhalte inhalte;
    inhalte.SetInfos(t.get());
    // The other eight cells hold two characters each, so the table would come to 16,000,016
    // characters, 16 more than it may hold.
    inhalte.SGInhalte->item(1, 1)->setText(QString(MaxTabZeichen, u'x'));
    QString meldung;
    FrameAntworte(QStringLiteral("OK"), &meldung);
    // Writes the typed text at once and not after the pause, so the refusal comes up here; the
    // grid then shows the table's text again.
    inhalte.Flush();
    EXPECT_TRUE(meldung.startsWith(titel)) << meldung.toStdString();
    EXPECT_EQ(SpaltenText(t.get(), 1), QStringList({"p1", "p2", "p3"}));
    EXPECT_EQ(inhalte.SGInhalte->item(1, 1)->text(), QStringLiteral("p2"));

    auto lang = std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0.0f, 0.0f);
    // Without any list, the single column gets 100,000 empty texts.
    lang->SetInhalte(MaxTabZeilen, {});
    inhalte.SetInfos(lang.get());
    // Cleared so that the earlier message cannot satisfy the next check if no box comes up.
    meldung.clear();
    FrameAntworte(QStringLiteral("OK"), &meldung);
    inhalte.AddRowClick();
    EXPECT_TRUE(meldung.startsWith(titel)) << meldung.toStdString();
    EXPECT_EQ(lang->AnzZeilen(), MaxTabZeilen);
    EXPECT_EQ(inhalte.SGInhalte->rowCount(), MaxTabZeilen);

    // A column more would make more than a million cells.
    while (lang->SpAnzahl() < MaxTabZellen / MaxTabZeilen)
        lang->AddSpalte();
    TFraTabSpalten spalten;
    spalten.SetInfos(lang.get());
    meldung.clear();
    FrameAntworte(QStringLiteral("OK"), &meldung);
    spalten.AddClick();
    EXPECT_TRUE(meldung.startsWith(titel)) << meldung.toStdString();
    EXPECT_EQ(lang->SpAnzahl(), 10);
}

TEST(TableFrames, TypedCellReachesTheTableAfterThePauseOrWhenTheGridIsLeft)
{
    auto t = TabMitDreiSpalten();
    QWidget form;
    auto* fra = new TFraTabInhalte(&form);
    auto* weiter = new QPushButton(&form);
    fra->SetInfos(t.get());
    ShowActive(&form);

    // The grid needs the focus first, or moving it to the button would not count as leaving the
    // grid.
    fra->SGInhalte->setFocus();
    fra->SGInhalte->item(0, 0)->setText(QStringLiteral("Birne"));
    EXPECT_TRUE(fra->Pending());
    // Until the pause is over or the grid is left, the text is only in the grid and the table
    // keeps the old one.
    EXPECT_EQ(t->Inhalt(0, 0), QStringLiteral("a1"));
    weiter->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fra->Pending());
    EXPECT_EQ(t->Inhalt(0, 0), QStringLiteral("Birne"));

    fra->SGInhalte->item(1, 1)->setText(QStringLiteral("9,99"));
    EXPECT_EQ(fra->Timer1.interval(), 500);
    QElapsedTimer uhr;
    uhr.start();
    // Waits at most five seconds, ten times the timer's interval. A slow machine still passes, and
    // if the timer does not fire, the loop ends and the comparison below fails.
    while (fra->Pending() && uhr.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(t->Inhalt(1, 1), QStringLiteral("9,99"));
}
