/*
 * Drives the field list dialog and the record editor of a mail merge source through their
 * controls, then checks what the source returned by SeriendruckInfo() holds. Except where a new
 * source is made, a test first loads records, then opens a dialog, types and clicks, and closes it
 * with OK or its close button. Changes to the field list reach the source on OK, while the record
 * editor stores a changed record as soon as the user moves on. Questions the field dialog would
 * ask are answered by a hook, so no message box waits for input.
 */
#include "VariablesTestSupport.h"

#include "ui/controls/edits/EditTestSupport.h"
#include "platform/vcl/VclTypes.h"
#include "variables/DQStrukturDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Holds the answer, the log of questions and the temporary folder for one test. GoogleTest builds
// a new fixture for each test, so neither questions nor files carry over.
class DQStrukturDlgTest : public VariablesTest {
protected:
    // An own data file with the fields Name, Ort and PLZ and the given records.
    void Quelle(const QStringList& Saetze)
    {
        // The fields are created before the import, and the header line put in front of the
        // records repeats their names in the same order. The file name points into the temporary
        // folder, so what the dialogs write on closing lands there.
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.CreateNewFields({"Name", "Ort", "PLZ"});
        sd.ImportDataBuffer(QStringList{"Name\tOrt\tPLZ"} + Saetze);
        sd.SetFileName(Dir.filePath(QStringLiteral("daten.txt")));
    }
    static QStringList Zeilen(const QListWidget* List)
    {
        QStringList rows;
        for (int i = 0; i < List->count(); ++i)
            rows << List->item(i)->text();
        return rows;
    }
    static void Tippe(QLineEdit* Edit, const QString& Text)
    {
        // Selecting everything first makes the typed text replace the old content. Without it,
        // "ort" typed into an edit showing "Name" would be joined to that name.
        Edit->setFocus(Qt::OtherFocusReason);
        Edit->selectAll();
        TypeText(Edit, Text);
    }

    QTemporaryDir Dir;
    // One entry per question: the title and its lines joined by bars, so an empty line shows up as
    // two bars in a row.
    QStringList Fragen;
    // Read when a question is asked, not when the hook is handed over, so a test can change the
    // answer between two clicks.
    int32_t Antwort = mrYes;
    TDQFrage Frage = [this](const QString& Title, const QStringList& Lines) {
        Fragen << Title + u'|' + Lines.join(u'|');
        return Antwort;
    };
};

} // namespace

TEST_F(DQStrukturDlgTest, NewSourceTakesTheListOnlyOnceAFileWasChosen)
{
    TDlgDQStruktur dlg(true);
    QString datei;
    // The name is captured by reference: while it is empty the hook acts as a cancelled save
    // dialog, and once a path is assigned the next OK gets that file.
    dlg.OnSaveDialog = [&](const QString&) { return datei; };
    ShowActive(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Datenquelle erstellen...");
    EXPECT_EQ(Zeilen(dlg.SGFelder), (QStringList{"Anrede", "Vorname", "Name", "Adresse", "Land", "Postleitzahl", "Ort",
                                                 "Grußformel"}));
    // A name already in the list, ignoring case, cannot be added; a new one is added by Enter.
    Tippe(dlg.EdtFeldname, QStringLiteral("ort"));
    EXPECT_FALSE(dlg.BtnAdd->isEnabled());
    Tippe(dlg.EdtFeldname, QStringLiteral("Telefon"));
    ASSERT_TRUE(dlg.BtnAdd->isEnabled());
    SendKey(dlg.EdtFeldname, Qt::Key_Return);
    EXPECT_EQ(Zeilen(dlg.SGFelder).last(), "Telefon");
    EXPECT_TRUE(dlg.EdtFeldname->text().isEmpty());
    EXPECT_TRUE(dlg.isVisible()) << "Enter in the name edit adds, it does not close";

    // Moving "Telefon" up one row.
    dlg.SGFelder->setCurrentRow(8);
    // Row 8 is the ninth entry, "Telefon" behind the eight preset names, so moving it up swaps it
    // with "Grußformel" in row 7.
    dlg.BtnUp->click();
    EXPECT_EQ(Zeilen(dlg.SGFelder)[7], "Telefon");

    dlg.BtnOK->click();
    EXPECT_TRUE(dlg.isVisible()) << "the save dialog was cancelled";
    EXPECT_EQ(SeriendruckInfo().FieldCount(), 0);

    datei = Dir.filePath(QStringLiteral("adressen.txt"));
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    TSeriendruckInfo& sd = SeriendruckInfo();
    EXPECT_EQ(sd.FileType(), sdft_Data);
    EXPECT_EQ(sd.FileName(), datei);
    // Eight preset names and "Telefon" make nine, and the two checks below show that the source
    // takes the order of the list, including the move.
    ASSERT_EQ(sd.FieldCount(), 9);
    EXPECT_EQ(sd.GetField(7), "Telefon");
    EXPECT_EQ(sd.GetField(8), "Grußformel");
}

TEST_F(DQStrukturDlgTest, FieldsOfASourceWithRecordsAreDeletedOnlyWhenConfirmedAndPutBackByAdd)
{
    Quelle({"Müller\tKöln\t50667", "Schmidt\tBonn\t53111"});
    TDlgDQStruktur dlg(false);
    dlg.OnFrage = Frage;
    ShowActive(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Datenquellen bearbeiten ...");
    EXPECT_FALSE(dlg.PnUmstellen->isEnabled()) << "no reordering once there are records";

    dlg.SGFelder->setCurrentRow(1);
    Antwort = mrNo;
    dlg.BtnDelete->click();
    ASSERT_EQ(Fragen.size(), 1);
    EXPECT_EQ(Fragen[0], "Löschen?|Mit dem Löschen des Feldnamens \"Ort\"|werden ebenfalls die dazugehörigen Daten "
                         "gelöscht!||Trotzdem löschen?");
    EXPECT_EQ(Zeilen(dlg.SGFelder), (QStringList{"Name", "Ort", "PLZ"}));

    // Deleted and added back at once: the row returns to its place with its field.
    Antwort = mrYes;
    // Row 1 is still current because the refused deletion changed nothing. A confirmed deletion
    // leaves the name in the name edit, which is why Add works right after it with nothing typed.
    dlg.BtnDelete->click();
    EXPECT_EQ(Zeilen(dlg.SGFelder), (QStringList{"Name", "PLZ"}));
    EXPECT_EQ(dlg.EdtFeldname->text(), "Ort");
    dlg.BtnAdd->click();
    EXPECT_EQ(Zeilen(dlg.SGFelder), (QStringList{"Name", "Ort", "PLZ"}));

    // A new field, and PLZ deleted for good.
    Tippe(dlg.EdtFeldname, QStringLiteral("Telefon"));
    dlg.BtnAdd->click();
    EXPECT_FALSE(dlg.PnUmstellen->isEnabled());
    // The list now reads Name, Ort, PLZ, Telefon, so row 2 is PLZ.
    dlg.SGFelder->setCurrentRow(2);
    dlg.BtnDelete->click();
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    TSeriendruckInfo& sd = SeriendruckInfo();
    ASSERT_EQ(sd.FieldCount(), 3);
    EXPECT_EQ(sd.GetField(0), "Name");
    EXPECT_EQ(sd.GetField(1), "Ort");
    EXPECT_EQ(sd.GetField(2), "Telefon");
    // Arguments are record, then field, both from 0. Values must follow their field and not their
    // column: Telefon now stands where PLZ stood, yet has to be empty and not show 53111.
    EXPECT_EQ(sd.StoredValue(1, 1), "Bonn") << "the field put back keeps its values";
    EXPECT_EQ(sd.StoredValue(1, 2), "");
    EXPECT_FALSE(sd.MustSave()) << "the file was written";
    QFile file(sd.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The match ends with the first letter of "Müller", so it covers the header, the line end and
    // the start of the first record without depending on how the umlaut is encoded.
    EXPECT_TRUE(bytes.contains("Name\tOrt\tTelefon\r\nM")) << bytes.constData();
}

TEST_F(DQStrukturDlgTest, RenameRefusesEmptyAndDuplicateNames)
{
    Quelle({"Müller\tKöln\t50667"});
    TDlgDQStruktur dlg(false);
    dlg.OnFrage = Frage;
    ShowActive(&dlg);
    dlg.SGFelder->setCurrentRow(0);
    dlg.BtnRename->click();
    ASSERT_TRUE(dlg.EdtInplace->isVisible());
    EXPECT_TRUE(dlg.EdtInplace->hasFocus());
    EXPECT_EQ(dlg.EdtInplace->text(), "Name");

    // Empty: the edit keeps the focus.
    Tippe(dlg.EdtInplace, QStringLiteral(" "));
    SendKey(dlg.EdtInplace, Qt::Key_Return);
    EXPECT_TRUE(dlg.EdtInplace->isVisible());

    // The name of another field, ignoring case: OK returns to the edit, Cancel drops the rename.
    Tippe(dlg.EdtInplace, QStringLiteral("ort"));
    Antwort = mrOk;
    SendKey(dlg.EdtInplace, Qt::Key_Return);
    // A count of one also proves that the blank name above was refused without a question.
    ASSERT_EQ(Fragen.size(), 1);
    EXPECT_EQ(Fragen[0], "Hinweis!|Den Feldnamen \"ort\" gibt es bereits!||Die Feldnamen müssen eindeutig sein!");
    EXPECT_TRUE(dlg.EdtInplace->isVisible());
    Antwort = mrCancel;
    // The edit still holds "ort", so Enter asks again, this time answered with Cancel.
    SendKey(dlg.EdtInplace, Qt::Key_Return);
    EXPECT_FALSE(dlg.EdtInplace->isVisible());
    EXPECT_EQ(dlg.SGFelder->item(0)->text(), "Name");

    dlg.BtnRename->click();
    // Blanks around a name are cut off before it is taken, and the values stored under the old
    // name stay with the field.
    Tippe(dlg.EdtInplace, QStringLiteral("  Nachname "));
    SendKey(dlg.EdtInplace, Qt::Key_Return);
    EXPECT_EQ(dlg.SGFelder->item(0)->text(), "Nachname");
    dlg.BtnOK->click();
    EXPECT_EQ(SeriendruckInfo().GetField(0), "Nachname");
    EXPECT_EQ(SeriendruckInfo().StoredValue(0, 0), "Müller");
}

TEST_F(DQStrukturDlgTest, RecordEditorAppendsANewRecordOnceAndChangesTheNextInPlace)
{
    Quelle({"Müller\tKöln\t50667", "Schmidt\tBonn\t53111"});
    TSeriendruckInfo& sd = SeriendruckInfo();
    TDlgDQBearbeiten dlg;
    ShowActive(&dlg);
    ASSERT_EQ(dlg.FEdits.size(), 3u);
    EXPECT_EQ(dlg.FLabels[1]->text(), "Ort:");
    EXPECT_EQ(dlg.FEdits[0]->text(), "Müller");
    EXPECT_EQ(dlg.TxtGesamt->text(), "2");
    EXPECT_FALSE(dlg.BtnPrev->isEnabled());
    EXPECT_TRUE(dlg.BtnNext->isEnabled());

    dlg.BtnNeu->click();
    EXPECT_EQ(dlg.EdtNr->text(), "NEU");
    EXPECT_TRUE(dlg.FEdits[0]->hasFocus());
    TypeText(dlg.FEdits[0], QStringLiteral("Weiß"));
    SendKey(dlg.FEdits[0], Qt::Key_Return);
    EXPECT_TRUE(dlg.FEdits[1]->hasFocus()) << "Enter moves to the next box";
    TypeText(dlg.FEdits[1], QStringLiteral("Jena"));
    // Moving on is what stores the new record, taking the count from 2 to 3. The editor stays on
    // it, and the later move to the first record must not append it a second time.
    dlg.BtnNext->click();
    ASSERT_EQ(sd.RecordCount(), 3);
    EXPECT_EQ(sd.StoredValue(2, 0), "Weiß");
    EXPECT_EQ(sd.StoredValue(2, 1), "Jena");
    EXPECT_EQ(dlg.FEdits[0]->text(), "Weiß") << "the new record is the last";
    dlg.BtnFirst->click();
    EXPECT_EQ(sd.RecordCount(), 3);
    EXPECT_EQ(dlg.FEdits[0]->text(), "Müller");

    Tippe(dlg.FEdits[1], QStringLiteral("Köln-Süd"));
    dlg.BtnNext->click();
    EXPECT_EQ(sd.RecordCount(), 3) << "changing a shown record appends nothing";
    EXPECT_EQ(sd.StoredValue(0, 1), "Köln-Süd");
    // The number box counts from 1 while RecordNo() counts from 0, so the second record reads "2"
    // here and 99 below ends at index 2.
    EXPECT_EQ(dlg.EdtNr->text(), "2");

    // The number box: 0 shows the first record, a number beyond the count the last.
    Tippe(dlg.EdtNr, QStringLiteral("0"));
    SendKey(dlg.EdtNr, Qt::Key_Return);
    EXPECT_EQ(sd.RecordNo(), 0);
    Tippe(dlg.EdtNr, QStringLiteral("99"));
    SendKey(dlg.EdtNr, Qt::Key_Return);
    EXPECT_EQ(sd.RecordNo(), 2);
    EXPECT_FALSE(dlg.BtnNext->isEnabled());

    dlg.BtnSchliessen->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(sd.MustSave());
    QFile file(sd.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Four line ends are the header and three records. Latin-1 turns each byte into one character,
    // so the count does not depend on the file's encoding.
    EXPECT_EQ(QString::fromLatin1(file.readAll()).count(QStringLiteral("\r\n")), 4);
}

TEST_F(DQStrukturDlgTest, RecordEditorDeletesAndRestoresAndLeavesAdjustedValuesAlone)
{
    Quelle({"Müller\tKöln\t50667", "Schmidt\tBonn\t53111"});
    TSeriendruckInfo& sd = SeriendruckInfo();
    // The prefix belongs to the displayed value alone. If the editor stored all boxes when moving
    // on, "D-50667" would end up in the data and get the prefix again when shown.
    sd.GetFieldInfo(2)->SetPraefix(QStringLiteral("D-"));
    TDlgDQBearbeiten dlg;
    ShowActive(&dlg);
    EXPECT_EQ(dlg.FEdits[2]->text(), "D-50667") << "the value as printed";
    Tippe(dlg.FEdits[0], QStringLiteral("Meyer"));
    dlg.BtnNext->click();
    EXPECT_EQ(sd.StoredValue(0, 0), "Meyer");
    EXPECT_EQ(sd.StoredValue(0, 2), "50667") << "an untouched box does not take on the prefix";

    // Deleting both leaves the editor making a new record, with nothing to move to.
    dlg.BtnLoeschen->click();
    // Schmidt at index 1 was on show and is gone, which leaves Meyer at index 0.
    EXPECT_EQ(dlg.FEdits[0]->text(), "Meyer") << "the record now at the last index";
    dlg.BtnLoeschen->click();
    EXPECT_EQ(sd.RecordCount(), 0);
    EXPECT_TRUE(dlg.NewRecord());
    EXPECT_FALSE(dlg.BtnFirst->isEnabled());
    EXPECT_FALSE(dlg.BtnLoeschen->isEnabled());
    EXPECT_FALSE(dlg.EdtNr->isEnabled());
    // With the source empty, restoring brings back the record deleted last, Meyer, and ends the
    // new record state. Schmidt, deleted before it, stays away, so the count is 1.
    dlg.BtnWiederherstellen->click();
    ASSERT_EQ(sd.RecordCount(), 1);
    EXPECT_EQ(sd.StoredValue(0, 0), "Meyer");
    EXPECT_EQ(sd.StoredValue(0, 2), "50667");
    EXPECT_FALSE(dlg.NewRecord());

    // Restore after a change puts the shown record's values back.
    Tippe(dlg.FEdits[1], QStringLiteral("Bonn"));
    dlg.BtnWiederherstellen->click();
    EXPECT_EQ(dlg.FEdits[1]->text(), "Köln");
    EXPECT_FALSE(dlg.Changed());
}
