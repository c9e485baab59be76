/*
 * Tests the paging control, the record list and the options dialog for mail merge data, along with
 * the helpers that edit a chain of text functions. Quelle fills the shared SeriendruckInfo with
 * numbered records; the dialogs read and change that same object, so the tests compare its filter,
 * sorting and selection with what the controls show. Opening the list leaves edit mode and closing
 * it returns to it. The options dialog applies its conditions and sort keys when OK is clicked.
 * Pages and records count from 0 inside, while captions and row numbers count from 1.
 */
#include "VariablesTestSupport.h"

#include "ui/controls/MouseSupport.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/grid/InputStuff.h"
#include "variables/DQListeDlg.h"
#include "variables/DQOptionenDlg.h"
#include "variables/Pager.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

class DQListeDlgTest : public VariablesTest {
protected:
    // Records 1 … n in field Nr, the town alternating Bonn and Köln.
    void Quelle(int n)
    {
        QStringList lines{"Nr\tOrt\tPLZ"};
        // Number i lands at record index i - 1, so records with an odd index are in Köln. The
        // postcode of number i is 50000 + i.
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("%1\t%2\t%3").arg(i).arg(i % 2 ? "Bonn" : "Köln").arg(50000 + i);
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.CreateNewFields({"Nr", "Ort", "PLZ"});
        sd.ImportDataBuffer(lines);
    }
    static void Waehle(QComboBox* Box, int Index)
    {
        Box->setCurrentIndex(Index);
        // Qt sends activated for a choice made by the user and not for setCurrentIndex, so the
        // helper sends it itself to reach the dialog's handlers.
        emit Box->activated(Index);
    }
};

// Collects the captions of the numbered buttons on show. The current page has a button of its own
// and is therefore missing from the list. The window has to be shown first, since isVisible is
// false inside a hidden one.
QStringList Seiten(const TPager& Pager)
{
    QStringList shown;
    for (int i = 0; i < 10; ++i)
        if (Pager.PageBtn(i)->isVisible())
            shown << Pager.PageBtn(i)->text();
    return shown;
}

} // namespace

TEST_F(DQListeDlgTest, PagerShowsAWindowOfPagesWithJumpsOverTheRest)
{
    QWidget window;
    window.resize(800, 40);
    auto* pager = new TPager(&window);
    pager->setGeometry(0, 0, 12 * 30 + 4 * 30, 30);
    int changes = 0;
    pager->OnChange = [&](TObject*) { ++changes; };
    ShowActive(&window);
    // Setting the page count reports a change even for a single page, where no navigation is
    // needed.
    pager->ApplyPages(1);
    EXPECT_FALSE(pager->BtnPrev()->isVisible());
    EXPECT_EQ(changes, 1);

    pager->ApplyPages(2);
    EXPECT_TRUE(pager->BtnPrev()->isVisible());
    EXPECT_FALSE(pager->BtnFirst()->isVisible()) << "two pages: only previous and next";

    pager->ApplyPages(5);
    EXPECT_TRUE(pager->BtnFirst()->isVisible());
    EXPECT_FALSE(pager->BtnFirst()->isEnabled());
    EXPECT_EQ(pager->Current()->text(), "1");
    EXPECT_EQ(Seiten(*pager), (QStringList{"2", "3", "4", "5"}));
    EXPECT_FALSE(pager->BtnEllipsisL()->isVisible());
    // An index behind the end is limited to the last page, which is index 4 of five pages.
    pager->ApplyPageIndex(99);
    EXPECT_EQ(pager->PageIndex(), 4);
    EXPECT_FALSE(pager->BtnLast()->isEnabled());
    const int before = changes;
    pager->ApplyPageIndex(4);
    EXPECT_EQ(changes, before) << "an unchanged index fires nothing";

    // Three-digit page numbers need wider buttons, 34 pixels here and 38 for four digits further
    // down. The control is then resized to fourteen of these widths, which gives room for ten page
    // buttons.
    pager->ApplyPages(100);
    EXPECT_EQ(pager->BtnWidth(), 34);
    pager->setGeometry(0, 0, 14 * 34, 30);
    ASSERT_EQ(pager->MaxPageBtns(), 10);
    // Index 50 is page 51. The window runs from page 47 to 54, eight places with the current one,
    // and the two ellipsis buttons fill the ten.
    pager->ApplyPageIndex(50);
    EXPECT_EQ(pager->BtnEllipsisL()->toolTip(), "39…46");
    EXPECT_EQ(pager->BtnEllipsisR()->toolTip(), "54…61");
    EXPECT_EQ(pager->Current()->text(), "51");
    EXPECT_EQ(Seiten(*pager), (QStringList{"47", "48", "49", "50", "52", "53", "54"}));
    MouseClick(pager->BtnEllipsisR(), pager->BtnEllipsisR()->rect().center());
    // The jump goes from page 51 to page 58, which is index 57; the left one then goes back eight
    // pages to index 49.
    EXPECT_EQ(pager->PageIndex(), 57);
    MouseClick(pager->BtnEllipsisL(), pager->BtnEllipsisL()->rect().center());
    EXPECT_EQ(pager->PageIndex(), 49);
    pager->ApplyPages(1000);
    EXPECT_EQ(pager->BtnWidth(), 38);
}

TEST_F(DQListeDlgTest, RecordListPagesMarksAndFollowsTheCurrentRecord)
{
    Quelle(60);
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetUseSelected(true);
    // Index 3 is the record with number 4. The filtered records have to be fetched again before
    // the count drops to 59.
    sd.SetSelected(3, false);
    sd.GetFilteredRecords();
    ASSERT_EQ(sd.FilteredCount(), 59);
    int updates = 0;
    DQUpdateSeriendruck = [&] { ++updates; };
    TDlgDQListe dlg;
    dlg.Open();
    ShowActive(&dlg);
    EXPECT_FALSE(sd.EditMode());
    EXPECT_EQ(dlg.TxtGefiltert->text(), "60") << "unselected records are listed too";
    // At 25 records to a page, 60 records need three pages, and the last holds ten.
    EXPECT_EQ(dlg.Pager->Pages(), 3);
    EXPECT_EQ(dlg.IGListe->ItemCount(), 25);
    // Cells are addressed by column and then row: column 0 holds the mark, and row 3 is the record
    // unselected above.
    EXPECT_FALSE(dlg.IGListe->GetCellText(0, 3) == "x");
    EXPECT_EQ(dlg.IGListe->GetCellText(1, 0), "1");

    dlg.Pager->ApplyPageIndex(2);
    EXPECT_EQ(dlg.IGListe->ItemCount(), 10);
    // Page index 2 begins at record 2 * 25 = 50, which the list numbers as 51.
    EXPECT_EQ(dlg.IGListe->TopRowNo(), 51);
    EXPECT_EQ(dlg.IGListe->GetCellText(1, 9), "60");

    // The shown page only, then all records.
    dlg.BtnListeAbwaehlen->click();
    EXPECT_FALSE(sd.IsSelected(59));
    EXPECT_FALSE(sd.IsSelected(50));
    // Record 49 is the last one of the page before and has to keep its mark.
    EXPECT_TRUE(sd.IsSelected(49));
    dlg.BtnAlleAuswaehlen->click();
    EXPECT_TRUE(sd.IsSelected(59));
    EXPECT_TRUE(sd.IsSelected(3));

    // A row of page 2 becomes the current record.
    dlg.Pager->ApplyPageIndex(1);
    dlg.IGListe->ApplyRow(4);
    // Row 4 of the second page is record 25 + 4 = 29. FilteredNo is a place among the filtered
    // records, and GetFiltered turns it into the record index.
    EXPECT_EQ(sd.GetFiltered(sd.FilteredNo()), 29);
    EXPECT_GT(updates, 0);

    // The filter: Köln only, then off again.
    sd.Condition(0).FldIdx = 1;
    sd.Condition(0).Type = sdct_EQ;
    sd.Condition(0).Value = QStringLiteral("Köln");
    // The button switches the filter on and, clicked again, off. The 30 records left fill two
    // pages, and the list goes back to the first.
    dlg.BtnUseFilter->click();
    EXPECT_EQ(dlg.TxtGefiltert->text(), "30");
    EXPECT_EQ(dlg.Pager->Pages(), 2);
    EXPECT_EQ(dlg.CurrentPage(), 0);
    dlg.BtnUseFilter->click();
    EXPECT_FALSE(sd.UseFilter());
    EXPECT_EQ(dlg.TxtGefiltert->text(), "60");

    // The order matters: with all marks removed first, marking the shown page leaves exactly its
    // 25 records selected.
    dlg.BtnAlleAbwaehlen->click();
    dlg.BtnListeAuswaehlen->click();
    dlg.Close();
    EXPECT_TRUE(sd.UseSelected());
    EXPECT_TRUE(sd.EditMode());
    EXPECT_EQ(sd.FilteredCount(), 25) << "the print uses the selections made in the list";
    // The callback is global and refers to the local counter updates, so it has to be cleared
    // before that counter goes away.
    DQUpdateSeriendruck = nullptr;
}

TEST_F(DQListeDlgTest, CheckBoxOfARowMarksItsRecord)
{
    Quelle(3);
    TDlgDQListe dlg;
    dlg.Open();
    ShowActive(&dlg);
    // The cell's rectangle is in the list's own coordinates, as the click needs. The records start
    // out selected, so one click removes the mark.
    const TRect r = dlg.IGListe->CellRect(0, 1);
    MouseClick(dlg.IGListe, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(SeriendruckInfo().IsSelected(1));
    dlg.Close();
}

TEST_F(DQListeDlgTest, RecordChosenInTheListStaysCurrentAfterClosing)
{
    Quelle(60);
    TSeriendruckInfo& sd = SeriendruckInfo();
    TDlgDQListe dlg;
    dlg.Open();
    dlg.Pager->ApplyPageIndex(1);
    dlg.IGListe->ApplyRow(4);
    dlg.Close();
    // The choice has to survive Close: row 4 on page index 1 is still record 29.
    EXPECT_EQ(sd.GetFiltered(sd.FilteredNo()), 29);
}

// A screen reader reads the list's rows: their numbers and values, the marks, the current row and where they lie.
TEST_F(DQListeDlgTest, ScreenReaderReadsTheRowsWithTheirMarks)
{
    Quelle(30);
    SeriendruckInfo().SetSelected(26, false);
    TDlgDQListe dlg;
    dlg.Open();
    ShowActive(&dlg);
    dlg.Pager->ApplyPageIndex(1);
    // Row 1 of the second page is record 26, the one without a mark. Being current and being
    // marked can thus be told apart: it reports selected but not checked.
    dlg.IGListe->ApplyRow(1);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(dlg.IGListe);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    std::vector<QAccessibleInterface*> rows;
    // The list may have other children besides its rows, so they are picked by role. Of 30 records
    // the second page holds five.
    for (int i = 0; i < grid->childCount(); ++i)
        if (QAccessibleInterface* c = grid->child(i); c && c->role() == QAccessible::Row)
            rows.push_back(c);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]->text(QAccessible::Name), "26: 26, Köln, 50026");
    EXPECT_TRUE(rows[0]->state().checked);
    EXPECT_FALSE(rows[1]->state().checked);
    EXPECT_TRUE(rows[1]->state().selected);
    EXPECT_FALSE(rows[0]->state().selected);
    EXPECT_EQ(grid->indexOfChild(rows[4]), grid->childCount() - 1);
    const TRect cell = dlg.IGListe->CellRect(1, 2);
    // Accessible rectangles are in screen coordinates, so a point just inside the third row's cell
    // is mapped before the comparison.
    EXPECT_TRUE(rows[2]->rect().contains(dlg.IGListe->mapToGlobal(QPoint(cell.Left + 1, cell.Top + 1))));
    // Back on the first page, all its 25 rows are read.
    dlg.Pager->ApplyPageIndex(0);
    // Rows are the last children, so the child count minus the first row's index is the number of
    // rows. The interface fetched on the other page is used again here and has to stay usable when
    // the page changes.
    EXPECT_EQ(grid->childCount() - grid->indexOfChild(rows[0]), 25);
    dlg.Close();
}

TEST_F(DQListeDlgTest, OptionsRowsCloseGapsAndTakeEffectOnAccept)
{
    Quelle(10);
    TSeriendruckInfo& sd = SeriendruckInfo();
    TDlgDQOptionen dlg;
    ShowActive(&dlg);
    dlg.CPUseFilter->setChecked(true);
    EXPECT_FALSE(dlg.CBFeld[1]->isEnabled());
    // Entry 0 of the field boxes means no field, so index 2 is Ort. Choosing a field fills in the
    // comparison and opens the next row, which gets "Und" as its operator.
    Waehle(dlg.CBFeld[0], 2);
    EXPECT_EQ(dlg.CBComp[0]->currentText(), "Gleich");
    EXPECT_TRUE(dlg.CBFeld[1]->isEnabled());
    EXPECT_EQ(dlg.CBOpp[1]->currentText(), "Und");
    EXPECT_EQ(dlg.CBFeld[1]->currentIndex(), 0);

    // Three conditions; removing the first moves the others up.
    Waehle(dlg.CBFeld[1], 1);
    Waehle(dlg.CBOpp[1], 1);
    Waehle(dlg.CBComp[1], 3);
    dlg.EdtValue[1]->setFocus();
    TypeText(dlg.EdtValue[1], QStringLiteral("1"));
    Waehle(dlg.CBFeld[2], 3);
    Waehle(dlg.CBOpp[2], 0);
    dlg.EdtValue[2]->setFocus();
    TypeText(dlg.EdtValue[2], QStringLiteral("50005"));
    Waehle(dlg.CBComp[2], 4);
    // Taking the field out of row 1 moves the two rows below up with comparison, operator and
    // value, and the third row becomes empty and locked.
    Waehle(dlg.CBFeld[0], 0);
    EXPECT_EQ(dlg.CBFeld[0]->currentIndex(), 1);
    EXPECT_EQ(dlg.CBComp[0]->currentIndex(), 3);
    EXPECT_EQ(dlg.EdtValue[0]->text(), "1");
    EXPECT_EQ(dlg.CBFeld[1]->currentIndex(), 3);
    EXPECT_EQ(dlg.CBOpp[1]->currentText(), "Und") << "the former third row's operator";
    EXPECT_EQ(dlg.EdtValue[1]->text(), "50005");
    EXPECT_EQ(dlg.CBFeld[2]->currentIndex(), 0);
    EXPECT_FALSE(dlg.EdtValue[2]->isEnabled());

    // Sort: Ort descending, PLZ; key 1 removed takes key 2's place.
    dlg.PageControl->setCurrentIndex(1);
    EXPECT_FALSE(dlg.GBSort2->isEnabled());
    Waehle(dlg.CBSort1, 2);
    dlg.RBAb1->setChecked(true);
    Waehle(dlg.CBSort2, 3);
    dlg.RBAb2->setChecked(true);
    EXPECT_TRUE(dlg.RBAb2->isEnabled());
    // Clearing the first sort key moves PLZ and its direction up from the second one, which is
    // then empty and locked again.
    Waehle(dlg.CBSort1, 0);
    EXPECT_EQ(dlg.CBSort1->currentIndex(), 3);
    EXPECT_TRUE(dlg.RBAb1->isChecked());
    EXPECT_EQ(dlg.CBSort2->currentIndex(), 0);
    EXPECT_FALSE(dlg.GBSort2->isEnabled());
    // The direction chosen before stays in place, so this sorts by Ort descending without a second
    // key.
    Waehle(dlg.CBSort1, 2);
    EXPECT_TRUE(dlg.GBSort2->isEnabled());

    // Nr > 1 and PLZ <= 50005, Ort descending: records 2 … 5.
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(sd.UseFilter());
    // The dialog's indexes are one higher than the stored ones because of the empty entry; a row
    // without a field is stored as -1.
    EXPECT_EQ(sd.Condition(0).FldIdx, 0);
    EXPECT_EQ(sd.Condition(0).Type, sdct_GT);
    EXPECT_EQ(sd.Condition(1).FldIdx, 2);
    EXPECT_EQ(sd.Condition(1).Value, "50005");
    EXPECT_EQ(sd.Condition(2).FldIdx, -1);
    EXPECT_EQ(sd.SortFldIdx1(), 1);
    EXPECT_EQ(sd.SortType1(), sdst_Desc);
    EXPECT_EQ(sd.SortFldIdx2(), -1);
    EXPECT_EQ(sd.FilteredCount(), 4);
    // Of the numbers 2 to 5, 2 and 4 are in Köln, which comes before Bonn in descending order.
    EXPECT_EQ(sd.StoredValue(sd.GetFiltered(0), 1), "Köln");

    // Reopened, it shows what was taken.
    TDlgDQOptionen wieder;
    EXPECT_EQ(wieder.CBFeld[0]->currentIndex(), 1);
    EXPECT_EQ(wieder.CBFeld[1]->currentIndex(), 3);
    EXPECT_EQ(wieder.CBComp[1]->currentIndex(), 4);
    EXPECT_EQ(wieder.CBSort1->currentIndex(), 2);
    EXPECT_TRUE(wieder.RBAb1->isChecked());
}

TEST_F(DQListeDlgTest, OptionsWarnWhenNothingPassesAndNoKeepsTheDialogOpen)
{
    Quelle(4);
    TSeriendruckInfo& sd = SeriendruckInfo();
    TDlgDQOptionen dlg;
    int32_t answer = 7;
    QStringList told;
    // The callback answers in place of a message to the user. It captures answer by reference, so
    // the later change applies to the second click: 7 keeps the dialog open and 6 lets it close.
    dlg.OnWarnung = [&](const QStringList& Lines) {
        told = Lines;
        return answer;
    };
    ShowActive(&dlg);
    dlg.CPUseFilter->setChecked(true);
    Waehle(dlg.CBFeld[0], 2);
    dlg.EdtValue[0]->setFocus();
    TypeText(dlg.EdtValue[0], QStringLiteral("Berlin"));
    dlg.BtnOK->click();
    // value(0) gives an empty string if no warning came, so a missing message fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(told.value(0), "Es gibt aktuell keine Datensätze die");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(sd.FilteredCount(), 0) << "the filter is applied all the same";
    answer = 6;
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // Unticking the filter disables the rows and "Alle löschen"; "(ohne)" in row 1 switches the filter off.
    TDlgDQOptionen zwei;
    ShowActive(&zwei);
    zwei.CPUseFilter->setChecked(false);
    EXPECT_FALSE(zwei.CBFeld[0]->isEnabled());
    EXPECT_FALSE(zwei.BtnAlleLoeschen->isEnabled());
    // A disabled button ignores click(), so the filter has to be ticked again before the rows can
    // be cleared.
    zwei.CPUseFilter->setChecked(true);
    zwei.BtnAlleLoeschen->click();
    EXPECT_EQ(zwei.CBFeld[0]->currentIndex(), 0);
    zwei.BtnOK->click();
    EXPECT_FALSE(sd.UseFilter());
    EXPECT_EQ(sd.FilteredCount(), 4);
}

TEST_F(DQListeDlgTest, TextPartFunctionUnderTheCaret)
{
    const QString chain = QStringLiteral("{A|B}");
    TDQTextPartPos pos = DQTextPartAtCaret(chain, 1);
    EXPECT_EQ(pos.Function, "A");
    EXPECT_EQ(pos.InsertPos, 1);
    // Directly before the closing brace no function is picked, so inserting appends C behind a
    // bar. Where a function is picked, as with B below, the new one replaces it.
    pos = DQTextPartAtCaret(chain, 4);
    EXPECT_EQ(pos.Function, "");
    EXPECT_EQ(pos.InsertPos, 5);
    int32_t caret = 0;
    EXPECT_EQ(DQInsertTextPart(chain, pos, QStringLiteral("C"), caret), "{A|B|C}");
    EXPECT_EQ(DQInsertTextPart(QString(), DQTextPartAtCaret(QString(), 0), QStringLiteral("C"), caret), "{C}");
    // The caret ends up directly behind the inserted function, at index 2 of "{C}".
    EXPECT_EQ(caret, 2);
    pos = DQTextPartAtCaret(chain, 3);
    EXPECT_EQ(pos.Function, "B");
    EXPECT_EQ(DQInsertTextPart(chain, pos, QStringLiteral("X"), caret), "{A|X}");

    // Typing inside the chain changes nothing; over the whole selection it replaces it.
    Quelle(1);
    TDlgDQOptionen dlg;
    ShowActive(&dlg);
    dlg.CPUseFilter->setChecked(true);
    Waehle(dlg.CBFeld[0], 1);
    QLineEdit* edit = dlg.EdtPart[0];
    // setText is not typing and so gets past the protection of the chain. It also moves the caret,
    // which is why the position is set afterwards.
    edit->setText(chain);
    edit->setFocus();
    edit->setCursorPosition(2);
    TypeText(edit, QStringLiteral("x"));
    SendKey(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), chain);
    edit->selectAll();
    TypeText(edit, QStringLiteral("y"));
    EXPECT_EQ(edit->text(), "y");
}
