/*
 * Tests the dialog that picks a phrase, and the units shown beside number inputs. Prepare takes a
 * reference and a flag, true for H and EUH phrases and false for P phrases, and fills the
 * controls; Result builds the reference again from what they hold. One dialog is prepared several
 * times in a row, so state left over from the previous phrase would show up as a wrong title, list
 * or result.
 */
#include "common/UnitLabel.h"
#include "fields/hazard/GHSSaetze.h"
#include "fields/hazard/ui/GHSFrames.h"
#include "ui/controls/edits/NumInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(PhrasePicker, AReferenceOpensWithItsStatementAndParametersAndComesBackUnchanged)
{
    TDlgCLP_GHS_Saetze dlg;
    dlg.Prepare(QStringLiteral("[P413|500|35]"), false);
    EXPECT_EQ(dlg.windowTitle(), "P-Satz ändern ...");
    EXPECT_EQ(dlg.CBSaetze->currentText(), "P413");
    EXPECT_EQ(dlg.CBKategorien->currentText(), "Kategorie 4");
    EXPECT_TRUE(dlg.RBAlleKategorien->isChecked());
    // The dialog is not shown yet, so isVisible would be false for its panels in either case;
    // isHidden tells whether a panel was hidden on purpose.
    EXPECT_FALSE(dlg.PnZusatz1->isHidden());
    EXPECT_FALSE(dlg.PnZusatz2->isHidden());
    EXPECT_EQ(dlg.LbZusatz1->text(), "Maximales Lagergewicht:");
    EXPECT_EQ(dlg.EdtZusatz1->text(), "500");
    EXPECT_EQ(dlg.EdtZusatz2->text(), "35");
    // Each value is followed by its unit, as the statement reads it.
    dlg.show();
    EXPECT_EQ(UnitBeside(dlg.EdtZusatz1), QStringLiteral("kg"));
    EXPECT_EQ(UnitBeside(dlg.EdtZusatz2), QStringLiteral("°C"));
    EXPECT_EQ(dlg.Result(), "[P413|500|35]");

    // An emptied first parameter keeps its place.
    dlg.EdtZusatz1->clear();
    EXPECT_EQ(dlg.Result(), "[P413||35]");
    EXPECT_TRUE(dlg.TxtSatz->text().startsWith(QStringLiteral("Schüttgut in Mengen von mehr als ??? kg")));

    dlg.Prepare(QStringLiteral("[EUH208|Limonen]"), true);
    EXPECT_EQ(dlg.windowTitle(), "H- bzw. EUH-Satz ändern ...");
    EXPECT_TRUE(dlg.RBEUHSaetze->isChecked());
    QStringList kategorien;
    for (int i = 0; i < dlg.CBKategorien->count(); ++i)
        kategorien << dlg.CBKategorien->itemText(i);
    // The list offers the categories that occur among the EUH phrases, hence the gaps at 1 and 3.
    EXPECT_EQ(kategorien, QStringList({"Kategorie 0", "Kategorie 2", "Kategorie 4"}));

    // An empty reference means inserting: no phrase is chosen yet, so the result stays empty.
    dlg.Prepare(QString(), false);
    EXPECT_EQ(dlg.windowTitle(), "P-Satz einfügen ...");
    EXPECT_EQ(dlg.Result(), QString());
}

TEST(PhrasePicker, PreviewDropsASlashAlternativeAndParametersRefuseTheReferenceCharacters)
{
    TDlgCLP_GHS_Saetze dlg;
    dlg.Prepare(QStringLiteral("[P220|]"), false);
    EXPECT_EQ(dlg.TxtSatz->text(), "Von Kleidung/brennbaren Materialien fernhalten/entfernt lagern.");
    // The preview drops the empty alternative, but the reference keeps its separator.
    EXPECT_EQ(dlg.Result(), "[P220|]");
    dlg.Prepare(QStringLiteral("[P378|]"), false);
    EXPECT_TRUE(dlg.TxtSatz->text().startsWith(QStringLiteral("??? zum Löschen")));

    dlg.Prepare(QStringLiteral("[H370|]"), true);
    dlg.show();
    dlg.EdtZusatz1->setFocus();
    // Typed and pasted alike: "[", "]" and "|" never enter a parameter.
    for (QChar c : QStringLiteral("Le[b]e|r")) {
        // One event per character takes the route of real typing, so each bracket is refused on
        // its own and the letters around it still arrive.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(dlg.EdtZusatz1, &press);
    }
    EXPECT_EQ(dlg.EdtZusatz1->text(), "Leber");
    dlg.EdtZusatz1->clear();
    // Inserting in one piece stands for pasting. The checks leave open how much of the text is
    // taken, as long as no closing bracket gets in.
    dlg.EdtZusatz1->insert(QStringLiteral("Niere]|x"));
    EXPECT_FALSE(dlg.EdtZusatz1->text().contains(u']'));
    EXPECT_EQ(dlg.Result(), MakePhraseRef(QStringLiteral("H370"), {dlg.EdtZusatz1->text()}));
    // Cutting off the first and last character removes the reference's own brackets, so a "]"
    // found here would come from the parameter.
    EXPECT_FALSE(dlg.Result().mid(1, dlg.Result().size() - 2).contains(u']'));
}

TEST(PhrasePicker, TheHazardFieldsLineWidthsShowMillimetres)
{
    TFraObjCLP_GHS fra;
    fra.show();
    EXPECT_EQ(UnitBeside(fra.FIRaDicke), QStringLiteral("mm"));
    EXPECT_EQ(UnitBeside(fra.FIILDicke), QStringLiteral("mm"));
}
