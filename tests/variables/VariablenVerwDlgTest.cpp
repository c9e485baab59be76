/*
 * Tests the window that manages variables, and the name rules behind it, by calling its click
 * handlers and setting its controls directly. The window either browses the list or edits one
 * entry: New and Edit start editing, Apply writes the entry to the global list if it is accepted,
 * and Discard drops it. The fixture's OnMessage records each message in shown and returns answer
 * as the user's choice. Window tests call Open after adding the variables they start with.
 */
#include "VariablenVerwTestSupport.h"

#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumEdit.h"
#include "variables/ui/VariablenVerwDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

TEST(VarNameRules, TypingAndLeavingKeepLettersAndLateDigits)
{
    // A digit needs two kept characters before it, so a1 loses its 1 while ab1 and x_2 keep
    // theirs. The last literals are split before the 9 because a hex escape would otherwise take
    // it as a further hex digit.
    const struct {
        const char* Name;
        const char* Clean;
    } cases[] = {{"a1", "a"}, {"ab1", "ab1"}, {" x_2 ", "x_2"}, {"1a", "a"}, {"a-b", "ab"}, {"\xC3\xA4\xC3\xB6" "9", "\xC3\xA4\xC3\xB6" "9"}};
    for (const auto& c : cases)
        EXPECT_EQ(CleanVarName(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Clean)) << c.Name;
    EXPECT_TRUE(VarNameKeyAllowed(QString(), QLatin1Char('_')));
    EXPECT_FALSE(VarNameKeyAllowed(QStringLiteral("a"), QLatin1Char('1')));
    EXPECT_TRUE(VarNameKeyAllowed(QStringLiteral("ab"), QLatin1Char('1')));
    EXPECT_FALSE(VarNameKeyAllowed(QStringLiteral("ab"), QLatin1Char('-')));
    // Arabic-Indic digits count as digits, Latin-1 superscripts do not.
    EXPECT_TRUE(IsVarNameDigit(QChar(0x0663)));
    EXPECT_FALSE(IsVarNameDigit(QChar(0x00B2)));
}

TEST_F(VariablenVerwTest, NameFieldFollowsTheRulesWhileTyping)
{
    dlg.Open();
    dlg.BtnVarNewClick();
    // The 1 is refused as a first character, and the a typed after it is accepted.
    Type(dlg.EdtName, QStringLiteral("1a"));
    EXPECT_EQ(dlg.EdtName->text(), QStringLiteral("a"));
    dlg.EdtName->clear();
    Type(dlg.EdtName, QStringLiteral("ab1"));
    EXPECT_EQ(dlg.EdtName->text(), QStringLiteral("ab1"));
}

TEST_F(VariablenVerwTest, OpensEmptyAndBrowsing)
{
    dlg.Open();
    EXPECT_EQ(dlg.LBVariablen->count(), 0);
    EXPECT_FALSE(dlg.BtnVarEdit->isEnabled());
    EXPECT_FALSE(dlg.BtnVarDelete->isEnabled());
    EXPECT_EQ(dlg.PCTypInfos->currentIndex(), 0);
    EXPECT_FALSE(dlg.PnVariable->isEnabled());
    EXPECT_EQ(dlg.HelpContext(), 184);
    EXPECT_FALSE(dlg.Changed());
    // The kinds stand sorted by name.
    EXPECT_EQ(dlg.CBVarType->itemText(0), QStringLiteral("Abfrage: Datum"));
    EXPECT_EQ(dlg.CBVarType->itemText(10), QStringLiteral("Zähler"));
}

TEST_F(VariablenVerwTest, AppliesANewTextPromptAndRefusesADuplicateName)
{
    dlg.Open();
    Neu(vtAbfrageText, QStringLiteral("Kunde"));
    EXPECT_EQ(dlg.HelpContext(), 0);
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled()); // no prompt text yet
    dlg.EdtAbfragetext->setText(QStringLiteral("  Name des Kunden  "));
    dlg.CBAbfrPflichtfeld->setChecked(true);
    dlg.MEAbfrTextVorgabe->setText(QStringLiteral("Vorgabe"));
    ASSERT_TRUE(dlg.BtnUebernehmen->isEnabled());
    dlg.BtnUebernehmenClick();
    auto* kunde = dynamic_cast<TVarAbfrageText*>(Variablen().Find(QStringLiteral("Kunde")));
    ASSERT_NE(kunde, nullptr);
    EXPECT_EQ(kunde->FAbfrageText, QStringLiteral("Name des Kunden"));
    EXPECT_TRUE(kunde->FPflichtFeld);
    EXPECT_EQ(kunde->FIntervall, 0);
    EXPECT_EQ(kunde->FVorgabe, QStringLiteral("Vorgabe"));
    EXPECT_EQ(Variablen().AbfrageCount(), 1);
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(dlg.Changed());
    EXPECT_FALSE(dlg.Editing());
    EXPECT_EQ(dlg.LBVariablen->currentItem()->text(), QStringLiteral("Kunde {Abfrage: Text}"));

    Neu(vtKonstText, QStringLiteral("Kunde"));
    dlg.EdtKTText->setText(QStringLiteral("x"));
    dlg.BtnUebernehmenClick();
    // A refused name leaves the entry in editing and the list at one variable, so the input can
    // still be corrected or discarded.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Doppelter Bezeichner!|Kunde")});
    EXPECT_TRUE(dlg.Editing());
    EXPECT_EQ(Variablen().Count(), 1);
    dlg.BtnVerwerfenClick();
    EXPECT_FALSE(dlg.Editing());
}

TEST_F(VariablenVerwTest, EditsKeepTheirOwnNameAndRenamingResorts)
{
    AddVar<TVarKonstateNum>(QStringLiteral("b"))->SetWert(1);
    AddVar<TVarKonstateNum>(QStringLiteral("c"))->SetWert(2);
    dlg.Open();
    dlg.LBVariablen->setCurrentRow(1);
    EXPECT_EQ(dlg.EdtName->text(), QStringLiteral("c"));
    dlg.BtnVarEditClick();
    // The kind cannot be changed while an existing variable is being edited.
    EXPECT_FALSE(dlg.CBVarType->isEnabled());
    dlg.FEKWWert->SetValue(3.5);
    dlg.BtnUebernehmenClick(); // its own name passes
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(Variablen().Find(QStringLiteral("c"))->Text(), QStringLiteral("3,5"));
    dlg.BtnVarEditClick();
    dlg.EdtName->setText(QStringLiteral("a"));
    dlg.BtnUebernehmenClick();
    // Renaming c to a sorts it ahead of b, and the selection follows it to row 0.
    EXPECT_EQ(Variablen().Items(0)->Name(), QStringLiteral("a"));
    EXPECT_EQ(dlg.LBVariablen->currentRow(), 0);
}

TEST_F(VariablenVerwTest, DeletingAsksFirstAndMarksTheLayoutModified)
{
    AddVar<TVarKonstateText>(QStringLiteral("Ort"))->SetText(QStringLiteral("Köln"));
    dlg.Open();
    dlg.LBVariablen->setCurrentRow(0);
    // With 7 as the answer the variable stays, with 6 it is deleted. Both calls ask, hence the two
    // recorded messages, but Changed is set only after the second.
    answer = 7;
    dlg.BtnVarDeleteClick();
    EXPECT_EQ(Variablen().Count(), 1);
    EXPECT_FALSE(dlg.Changed());
    answer = 6;
    dlg.BtnVarDeleteClick();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(Variablen().Count(), 0);
    EXPECT_EQ(dlg.LBVariablen->count(), 0);
    EXPECT_TRUE(dlg.Changed());
    EXPECT_TRUE(LayoutModified);
}

TEST_F(VariablenVerwTest, DataFieldNeedsAnOpenSource)
{
    dlg.Open();
    // The fixture has disconnected the mail-merge source, so there is no field to choose: the box
    // shows a notice in place of a field name, and Apply stays off although a variable name is
    // entered.
    Neu(vtDatenfeld, QStringLiteral("Feld"));
    EXPECT_EQ(dlg.CBDFFeldName->currentText(), QStringLiteral("Keine Seriendruck-Datenquelle ausgewählt!"));
    EXPECT_FALSE(dlg.CBDFFeldName->isEnabled());
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled());
    // While editing the window cannot be closed.
    EXPECT_FALSE(dlg.BtnSchliessen->isEnabled());
    dlg.show();
    // The refused close leaves the entry in editing; once it is discarded, the same call succeeds.
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.Editing());
    dlg.BtnVerwerfenClick();
    EXPECT_TRUE(dlg.close());
}
