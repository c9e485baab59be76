/*
 * Drives the mail merge bar inside a real main window and checks what it makes of a data source:
 * which commands are open, how records are counted and walked, how a text file is attached through
 * the wizard or detached, and what gets printed and painted. The data source, the undo store, the
 * options and the shared printer are program-wide, so the fixture sets them up before each test
 * and undoes its changes afterwards. Tests either fill the source directly and then refresh the
 * bar, or go through the bar's own actions. Modal windows are handled by an answerer created
 * before the call that opens them. The painting tests compare screen pixels with a fresh rendering
 * of the same record.
 */
#include "app/mainwindow/MailMergeBar.h"

#include "ModalAnswerer.h"
#include "app/mainwindow/FrmMain.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "fields/text/FeldText.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/dialogs/Status.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "variables/LayoutDienste.h"
#include "variables/Seriendruck.h"
#include "variables/DruckStartDlg.h"
#include "variables/TextImportDlg.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/ViewTabs.h"
#include "drawing/graphics/MyGraphics.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include "common/KeySupport.h"
#include "ui/controls/MouseSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Opening with WriteOnly empties a file that exists already. The bytes are on disk once the
// function returns, because the QFile closes in its destructor, so a caller may read the file at
// once. A failed ASSERT leaves only this helper, not the test that called it.
void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// Each test gets a new window and a new temporary folder, but the source behind SeriendruckInfo()
// outlives both. Whatever a test changes there, or in flags such as LayoutModified, has to be
// undone in TearDown, or the next test starts from it.
class MailMergeBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterLayoutDienste();
        CreateGlobalUndoRedo();
        // A source left attached would be picked up by the new window, so it is detached before
        // the form is made. The data path is also noted before a test can attach a file and change
        // it.
        SeriendruckInfo().Trennen();
        FormerDataPath = OldDataPath;
        Form = std::make_unique<TFrmMain>();
        Bar = Form->MailMergeBar();
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // NrField is set only by LabelWithRecordNumber, so a null pointer means that the layout
        // still has its own sheet. Otherwise the field is taken out and the former sheet put back
        // while the form still exists, because LabelSheet belongs to the fixture and the layout
        // must not go on pointing at it.
        if (NrField) {
            NrField->Layer()->DelFeld(NrField);
            Form->Felder()->ClearList();
            Form->Layout()->SetEtikettenBlatt(FormerSheet);
            Form->SelectLabelRegion();
        }
        WorkspaceFlags.SeriendruckVorschau = false;
        // Several tests expect this flag to be false without clearing it themselves, for example
        // after a cancelled wizard, so it must not carry over from a test that attached or
        // detached a source.
        LayoutModified = false;
        Form.reset();
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetFileName(QString());
        SeriendruckInfo().SetUseFilter(false);
        // An attached file remembers its folder, which goes with this test's folder.
        OldDataPath = FormerDataPath;
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    // Ten records "Nr<TAB>Ort"; the places A of records 2, 3, 6 and 9 pass the filter Ort = A.
    void AttachTenRecords(bool Filter)
    {
        // The header line is followed by ten lines, so record number i stands at index i - 1: the
        // record with Nr 6 has index 5. Nr and Ort are the fields 0 and 1.
        QByteArray text = "Nr\tOrt\r\n";
        for (int i = 1; i <= 10; ++i)
            text += QByteArray::number(i) + "\t" + (i == 2 || i == 3 || i == 6 || i == 9 ? "A" : "B") + "\r\n";
        const QString path = Dir.filePath(QStringLiteral("zehn.txt"));
        WriteFile(path, text);
        TSeriendruckInfo& sd = SeriendruckInfo();
        // Separator, quote character and the header setting have to stand before ImportTextFile
        // reads the file. With names first, the line "Nr, Ort" gives field names and not an
        // eleventh record; the null QChar means that no quote character is in use.
        sd.SetFileName(path);
        sd.SetNamesFirst(true);
        sd.SetSeparator(QLatin1Char('\t'));
        sd.SetDelimiter(QChar());
        sd.CreateNewFields({QStringLiteral("Nr"), QStringLiteral("Ort")});
        sd.SetFileKind(sdfk_Var);
        sd.SetFileType(sdft_Text);
        ASSERT_TRUE(sd.ImportTextFile());
        // The condition is filled in even when Filter is false, so that a test can change its
        // value or switch the filter later without building it. FldIdx 1 is Ort. Position 0 is
        // then the first record that passes: Nr 2 with the filter on, Nr 1 without it.
        sd.Condition(0).FldIdx = 1;
        sd.Condition(0).Type = sdct_EQ;
        sd.Condition(0).Value = QStringLiteral("A");
        sd.SetUseFilter(Filter);
        sd.SetFilteredNo(0);
        // The source was filled behind the bar's back, so its captions, its number box and the
        // enabled state of its actions are brought up to date here. This way of attaching leaves
        // LayoutModified alone, which the tests on detaching and cancelling rely on.
        Form->UpdateMailMergeActions();
    }
    // A sheet of 3 × 4 labels of 60 × 40 mm whose label shows the record's "Nr" in large letters.
    void LabelWithRecordNumber()
    {
        // Measures are in tenths of a millimetre. Across, the sheet needs 100 + 3 × 600 + 2 × 50 =
        // 2000, which is 200 mm; down, 100 + 4 × 400 + 3 × 50 = 1850, which is 185 mm.
        TEtikettenInfo* info = LabelSheet.Etikett1();
        info->SetSpalten(3);
        info->SetReihen(4);
        info->SetBreite(600);
        info->SetHoehe(400);
        info->SetRandLinks(100);
        info->SetRandOben(100);
        info->SetHorzAbst(50);
        info->SetVertAbst(50);
        FormerSheet = Form->Layout()->EtikettenBlatt();
        Form->Layout()->SetEtikettenBlatt(&LabelSheet);
        Form->Layout()->SetLetzteReihe(false);
        Form->SelectLabelRegion();
        Form->UpdateDocumentActions();
        // The field is built on the label region of the new sheet, so the sheet has to be set and
        // selected first. It ends at 50 + 500 = 550 across and 50 + 250 = 300 down, inside the 600
        // × 400 label, so its text stays clear of the outline that the painting tests look at
        // separately.
        NrField = new TFeldText(Form->Layout()->LayoutEtikett1(), Form->LayoutWindow()->Preview(), 50, 50);
        NrField->SetIstNeu(false);
        NrField->SetWidth(500);
        NrField->SetHeight(250);
        NrField->SetUseParentFont(false);
        NrField->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        NrField->DefinedFontInfo()->SetSize(48);
        NrField->SetSeriendruck(true);
        NrField->SetSDText(QStringLiteral("»Nr«"));
        // The field goes into the form's list as well as into the active layer of the label.
        // ResetSDFelder walks the list to make fields re-read their data, and it is called last,
        // once the source is attached and edit mode is off.
        Form->Felder()->Add(NrField);
        static_cast<TLayoutSeite*>(Form->Layout()->Etikett1())->Layers()->AktLayer()->AddFeld(NrField);
        AttachTenRecords(false);
        SeriendruckInfo().SetEditMode(false);
        Form->Felder()->ResetSDFelder();
    }
    // FilteredNo counts only the records that pass the filter, and GetFiltered turns that position
    // into a record index. With Ort = A, position 2 gives index 5 and so "6"; without a filter
    // position and index are the same, so position 2 gives "3".
    QString CurrentNr()
    {
        TSeriendruckInfo& sd = SeriendruckInfo();
        return sd.GetFieldValue(sd.GetFiltered(sd.FilteredNo()), 0);
    }

    QTemporaryDir Dir;
    QString FormerDataPath;
    std::unique_ptr<TFrmMain> Form;
    TMailMergeBar* Bar = nullptr;
    // Held by value and lent to the layout from LabelWithRecordNumber until TearDown, so it has to
    // outlive that use. It is not added to the pool.
    TEtikettenBlatt LabelSheet;
    TEtikettenBlatt* FormerSheet = nullptr;
    TFeldText* NrField = nullptr;
};

} // namespace

TEST_F(MailMergeBarTest, WithoutSourceOnlyTheTwoSourceCommandsAreOpen)
{
    EXPECT_EQ(Bar->title(), QStringLiteral("Seriendruck:"));
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), QStringLiteral("(Keine ausgewählt)"));
    // The placeholder text is meant to look greyed out although the label itself is not disabled,
    // so its normal text colour is compared with the bar's disabled one.
    EXPECT_EQ(Bar->TxtSerDruckDatei->palette().color(QPalette::WindowText),
              Bar->palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_TRUE(Bar->IISDRecNo->Text().isEmpty());
    // One comparison covers both directions: the two source commands must be enabled, and the
    // other twelve must not be. An action that is wrong either way is named in the failure
    // message.
    for (QAction* a : {Bar->AcSDQuelleNeu, Bar->AcSDQuelleVorhanden, Bar->AcSDBearbeiten, Bar->AcSDListe,
                       Bar->AcSDOptionen, Bar->AcSDDrucken, Bar->AcSDEditModus, Bar->AcSDFirst, Bar->AcSDPrev,
                       Bar->AcSDNext, Bar->AcSDLast, Bar->AcSDUseFilter, Bar->AcSDUseSelected, Bar->ACSDTrennen})
        EXPECT_EQ(a->isEnabled(), a == Bar->AcSDQuelleNeu || a == Bar->AcSDQuelleVorhanden)
            << a->objectName().toStdString() << " " << a->text().toStdString();
    // The menu "&Seriendruck" offers the bar's commands.
    ASSERT_NE(Form->FindAction(QStringLiteral("&Vorhandene Datenquelle verwenden")), nullptr);
    // The pointers are compared, so the menu has to hold the very action of the bar. A second
    // action with the same text could be enabled when the bar's own is not.
    EXPECT_EQ(Form->FindAction(QStringLiteral("Von Datenquelle &trennen")), Bar->ACSDTrennen);
}

TEST_F(MailMergeBarTest, FilteredRecordsAreCountedAndWalkedByActionsAndByTyping)
{
    AttachTenRecords(true);
    // Four records pass the filter out of ten. The box counts from 1 while FilteredNo counts from
    // 0, so box values 1 to 4 stand for positions 0 to 3 and for the records 2, 3, 6 and 9.
    EXPECT_EQ(Bar->IISDRecNo->toolTip(), QStringLiteral("Max: 4 [10]"));
    EXPECT_EQ(Bar->IISDRecNo->Max(), 4);
    EXPECT_EQ(Bar->IISDRecNo->Value(), 1);
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), Dir.filePath(QStringLiteral("zehn.txt")));
    EXPECT_TRUE(Bar->AcSDUseFilter->isEnabled());
    EXPECT_FALSE(Bar->AcSDBearbeiten->isEnabled()) << "a foreign text file has no record editor";
    EXPECT_FALSE(Bar->AcSDFirst->isEnabled());
    EXPECT_FALSE(Bar->AcSDPrev->isEnabled());
    EXPECT_TRUE(Bar->AcSDNext->isEnabled());
    EXPECT_EQ(CurrentNr(), QStringLiteral("2"));

    Bar->AcSDNext->trigger();
    EXPECT_EQ(SeriendruckInfo().FilteredNo(), 1);
    EXPECT_EQ(Bar->IISDRecNo->Value(), 2);
    EXPECT_EQ(CurrentNr(), QStringLiteral("3"));
    Bar->AcSDLast->trigger();
    EXPECT_EQ(CurrentNr(), QStringLiteral("9"));
    EXPECT_FALSE(Bar->AcSDNext->isEnabled());
    EXPECT_FALSE(Bar->AcSDLast->isEnabled());
    EXPECT_TRUE(Bar->AcSDPrev->isEnabled());
    Bar->AcSDPrev->trigger();
    EXPECT_EQ(CurrentNr(), QStringLiteral("6"));
    Bar->AcSDFirst->trigger();
    EXPECT_EQ(CurrentNr(), QStringLiteral("2"));

    // A number typed into the box and confirmed with Return becomes the current record.
    QLineEdit* edit = Bar->IISDRecNo->Edit();
    MouseClick(edit, (edit)->rect().center());
    // The box already holds a number, and without selecting it the typed digit would be added to
    // it instead of replacing it. Typing 3 means the third record that passes, position 2, which
    // is the record with Nr 6 and not Nr 3.
    edit->selectAll();
    KeyClicks(edit, QStringLiteral("3"));
    KeyClick(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(SeriendruckInfo().FilteredNo(), 2);
    EXPECT_EQ(CurrentNr(), QStringLiteral("6"));
    EXPECT_TRUE(Bar->AcSDNext->isEnabled());

    // Without the filter the hint counts all records only.
    Bar->AcSDUseFilter->trigger();
    EXPECT_FALSE(SeriendruckInfo().UseFilter());
    EXPECT_EQ(Bar->IISDRecNo->toolTip(), QStringLiteral("Max: 10"));
}

TEST_F(MailMergeBarTest, PrintingWithEveryRecordFilteredOutOnlyTellsSo)
{
    AttachTenRecords(true);
    // No record has the place Z, so nothing passes, although the source still holds ten records.
    // The emptiness therefore has to be noticed when printing starts, not when the source is
    // attached.
    SeriendruckInfo().Condition(0).Value = QStringLiteral("Z");
    bool printed = false;
    Bar->OnDrucken = [&printed] { printed = true; };
    QString title, text;
    TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), &title, &text); });
    // The handler is called directly because a disabled QAction ignores trigger(), and whether
    // this action is enabled may depend on a printer being found. OnDrucken is replaced above, so
    // nothing is really printed.
    Bar->AcSDDruckenExecute();
    EXPECT_EQ(title, QStringLiteral("Hinweis!"));
    EXPECT_EQ(text, QStringLiteral("Es gibt entweder keine Datensätze oder\nes wurden alle Datensätze ausgefiltert."));
    EXPECT_FALSE(printed);

    SeriendruckInfo().Condition(0).Value = QStringLiteral("A");
    Bar->AcSDDruckenExecute();
    EXPECT_TRUE(printed);
    // The count covers both calls: the first brought the message, the second printed without
    // asking anything.
    EXPECT_EQ(answer.Count, 1);
}

TEST_F(MailMergeBarTest, DisconnectAsksAndNoKeepsTheSource)
{
    AttachTenRecords(false);
    QString title, text;
    // The answerer holds this variable by reference, so changing it to "Ja" further down changes
    // the answer to the next question without a second answerer.
    QString button = QStringLiteral("Nein");
    TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, button, &title, &text); });
    Bar->ACSDTrennen->trigger();
    EXPECT_EQ(title, QStringLiteral("Bestätigung ..."));
    EXPECT_TRUE(text.contains(QStringLiteral("\"") + Dir.filePath(QStringLiteral("zehn.txt")) + QStringLiteral("\"")));
    EXPECT_EQ(SeriendruckInfo().FieldCount(), 2);
    EXPECT_FALSE(LayoutModified);

    button = QStringLiteral("Ja");
    Bar->ACSDTrennen->trigger();
    EXPECT_EQ(SeriendruckInfo().FieldCount(), 0);
    EXPECT_EQ(SeriendruckInfo().FileType(), sdft_None);
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), QStringLiteral("(Keine ausgewählt)"));
    EXPECT_FALSE(Bar->ACSDTrennen->isEnabled());
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("zehn.txt")))) << "the file itself stays";
}

// The panel's frames that list the source's fields are made and refreshed when the source goes, also when no
// field of theirs was shown yet, so that none of them offers the fields of the source that is gone.
TEST_F(MailMergeBarTest, DisconnectingRefreshesTheFieldListsOfFramesNoFieldShowedYet)
{
    AttachTenRecords(false);
    const QStringList rahmen = {QStringLiteral("TFraObjText"), QStringLiteral("TFraObjVarText"),
                                QStringLiteral("TFraObjStrichcode"), QStringLiteral("TFraBarcodeZusatz")};
    // The frames must not exist yet, or the check after detaching would prove nothing: a frame
    // made earlier would be non-null whether or not the detaching touched it.
    for (const QString& name : rahmen) {
        ASSERT_NE(PropertyGroups()->Find(name), nullptr) << name.toStdString();
        EXPECT_EQ(PropertyGroups()->Find(name)->PropFrame(), nullptr) << name.toStdString() << " shown already";
    }
    TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("Ja")); });
    Bar->ACSDTrennen->trigger();
    ASSERT_EQ(SeriendruckInfo().FieldCount(), 0);
    for (const QString& name : rahmen)
        EXPECT_NE(PropertyGroups()->Find(name)->PropFrame(), nullptr) << name.toStdString();
}

// The user picks an address file, the wizard guesses commas, the user sets the quote character and renames
// a field; the source is saved with the layout and attached again when the layout is opened.
TEST_F(MailMergeBarTest, AnAddressFileIsAttachedThroughTheWizardAndTravelsWithTheLayout)
{
    const QString csv = Dir.filePath(QStringLiteral("adressen.csv"));
    // The third record has a comma inside its quoted street, which tells the quote settings apart:
    // read with quotes the line has three values, without them four. The name is written as UTF-8
    // bytes and has to come out as "Müller".
    WriteFile(csv, "Vorname,Name,Strasse\n"
                   "Bernd,Schmidt,Ringweg 2\n"
                   "Anna,M\xC3\xBCller,\"Hauptstr. 5, Hinterhaus\"\n"
                   "Clara,Weber,Am Markt 1\n");
    QString filter;
    // Stands in for the file dialog: it notes the filter offered to the user and returns the path
    // at once, so no file window opens.
    Bar->ODDatenquelle = [&](const QString& Filter, const QString&, const QString&) {
        filter = Filter;
        return csv;
    };
    // This runs while the wizard is open, that is inside the trigger() call further down. An
    // ASSERT that fails in here leaves only the lambda, so the test goes on after it.
    TModalAnswerer answer([&](QWidget* w) {
        auto* wiz = dynamic_cast<TFrmTextImport*>(w);
        ASSERT_NE(wiz, nullptr);
        EXPECT_EQ(wiz->windowTitle(), QStringLiteral("Import von Textdateien ..."));
        EXPECT_TRUE(wiz->RBTrennzeichen->isChecked());
        EXPECT_TRUE(wiz->RBKomma->isChecked());
        EXPECT_TRUE(wiz->BtnWeiter->isEnabled());
        EXPECT_FALSE(wiz->BtnZurueck->isEnabled());
        MouseClick(wiz->BtnWeiter, (wiz->BtnWeiter)->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(wiz->Page(), 2);
        // The enclosed value made the wizard choose the double quote; without a quote character the comma inside
        // quotes splits.
        EXPECT_TRUE(wiz->RBDoppelte->isChecked());
        // Items are addressed by row and column from 0, and on this page the header line is row 0.
        // Row 2 is therefore Anna's line and column 2 her street.
        EXPECT_EQ(wiz->SGTrenner->item(2, 2)->text(), QStringLiteral("Hauptstr. 5, Hinterhaus"));
        MouseClick(wiz->RBNichts, QPoint(6, wiz->RBNichts->height() / 2)); // on the indicator
        // Without a quote character the line splits at each comma, so the third value ends after
        // "5" and keeps its opening quote. Switching back to the double quote must join it again,
        // which shows that the preview is split anew on each change.
        EXPECT_EQ(wiz->SGTrenner->item(2, 2)->text(), QStringLiteral("\"Hauptstr. 5"));
        MouseClick(wiz->RBDoppelte, QPoint(6, wiz->RBDoppelte->height() / 2));
        EXPECT_EQ(wiz->SGTrenner->item(2, 2)->text(), QStringLiteral("Hauptstr. 5, Hinterhaus"));
        EXPECT_EQ(wiz->SGTrenner->item(2, 1)->text(), QStringLiteral("Müller"));
        MouseClick(wiz->BtnWeiter, (wiz->BtnWeiter)->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(wiz->Page(), 3);
        EXPECT_EQ(wiz->EdtFeldname->text(), QStringLiteral("Vorname"));
        // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not
        // to the table. The cell's row does not matter here; its column picks the field whose name
        // the edit box then shows and renames.
        const QRect cell = wiz->SGTrenner->visualItemRect(wiz->SGTrenner->item(1, 2));
        MouseClick(wiz->SGTrenner->viewport(), cell.center());
        EXPECT_EQ(wiz->EdtFeldname->text(), QStringLiteral("Strasse"));
        MouseClick(wiz->EdtFeldname, (wiz->EdtFeldname)->rect().center());
        wiz->EdtFeldname->selectAll();
        KeyClicks(wiz->EdtFeldname, QStringLiteral("Anschrift"));
        MouseClick(wiz->BtnWeiter, (wiz->BtnWeiter)->rect().center());
    });
    Bar->AcSDQuelleVorhanden->trigger();
    EXPECT_EQ(answer.Count, 1);
    EXPECT_EQ(filter, TSeriendruckInfo::DataSourceFileFilter());

    TSeriendruckInfo& sd = SeriendruckInfo();
    // Used twice, after the wizard and after the layout is opened again, so both ways must give
    // the same source. Record and field both count from 0: (1, 2) is Anna's street, with its comma
    // kept and the quotes gone.
    auto expectAddresses = [&sd, &csv] {
        ASSERT_EQ(sd.FieldCount(), 3);
        EXPECT_EQ(sd.GetFieldName(0), QStringLiteral("Vorname"));
        EXPECT_EQ(sd.GetFieldName(2), QStringLiteral("Anschrift"));
        ASSERT_EQ(sd.RecordCount(), 3);
        EXPECT_EQ(sd.GetFieldValue(1, 1), QStringLiteral("Müller"));
        EXPECT_EQ(sd.GetFieldValue(1, 2), QStringLiteral("Hauptstr. 5, Hinterhaus"));
        EXPECT_EQ(sd.GetFieldValue(2, 2), QStringLiteral("Am Markt 1"));
        EXPECT_EQ(sd.FileType(), sdft_Text);
        EXPECT_EQ(sd.FileName(), csv);
    };
    expectAddresses();
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), csv);
    EXPECT_EQ(Bar->IISDRecNo->toolTip(), QStringLiteral("Max: 3"));
    // A machine without a printer may leave the print command disabled, so that case is accepted
    // too.
    EXPECT_TRUE(Bar->AcSDDrucken->isEnabled() || !Form->PrinterFound());
    // Attaching through the bar remembers the file's folder. This is the change TearDown takes
    // back.
    EXPECT_EQ(OldDataPath, Dir.path());

    const QString layout = Dir.filePath(QStringLiteral("Serienbrief.tgl"));
    Form->LayoutDatei()->OnSaveDialog = [layout](const QString&) { return layout; };
    Form->AcDateiSpeichernUnterExecute();
    ASSERT_TRUE(QFile::exists(layout));
    // The source is detached before the layout is opened, so that the addresses found afterwards
    // can only have come through the saved layout and not from what was still in memory.
    sd.Trennen();
    Form->UpdateMailMergeActions();
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), QStringLiteral("(Keine ausgewählt)"));

    ASSERT_TRUE(Form->OpenStartFile(layout));
    expectAddresses();
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), csv);
    EXPECT_TRUE(Bar->ACSDTrennen->isEnabled());
}

TEST_F(MailMergeBarTest, ACancelledWizardKeepsTheAttachedSource)
{
    AttachTenRecords(false);
    // The file uses semicolons and has two columns and one record, so it differs from the attached
    // source in name and record count. Had the cancelled wizard written anything through, the
    // checks on "zehn.txt" and the ten records would show it.
    const QString other = Dir.filePath(QStringLiteral("andere.csv"));
    WriteFile(other, "a;b\n1;2\n");
    Bar->ODDatenquelle = [&](const QString&, const QString&, const QString&) { return other; };
    TModalAnswerer answer([](QWidget* w) {
        if (auto* wiz = dynamic_cast<TFrmTextImport*>(w)) {
            EXPECT_TRUE(wiz->RBSemikolon->isChecked());
            MouseClick(wiz->BtnAbbrechen, (wiz->BtnAbbrechen)->rect().center());
        }
    });
    Bar->AcSDQuelleVorhanden->trigger();
    EXPECT_EQ(answer.Count, 1);
    EXPECT_EQ(SeriendruckInfo().FileName(), Dir.filePath(QStringLiteral("zehn.txt")));
    EXPECT_EQ(SeriendruckInfo().RecordCount(), 10);
    EXPECT_FALSE(LayoutModified);
}

// "Neu ..." asks for the sheet first; a cancelled sheet dialog leaves the document as it was.
TEST_F(MailMergeBarTest, NewLayoutRunsTheSheetDialog)
{
    // Three columns serve as the mark of this sheet: after the cancelled dialog the layout must
    // have some other number, after the accepted one exactly three. The sheet is handed to the
    // pool and not deleted here.
    auto* blatt = new TEtikettenBlatt();
    blatt->Etikett1()->SetSpalten(3);
    blatt->Etikett1()->SetReihen(8);
    EtikettenPool()->AddEtikett(blatt, false);
    AttachTenRecords(false);

    int sheetDialogs = 0;
    {
        // The inner block ends this answerer before the accepting one is made, so the two never
        // compete for the same dialog. The counter lies outside and runs on, which is why it
        // reaches 2 at the end.
        TModalAnswerer cancel([&](QWidget* w) {
            if (auto* dlg = dynamic_cast<TDlgLayoutBlatt*>(w)) {
                ++sheetDialogs;
                MouseClick(dlg->BtnVerwerfen, dlg->BtnVerwerfen->rect().center());
            }
        });
        Form->AcDateiNeuExecute();
    }
    EXPECT_EQ(sheetDialogs, 1);
    ASSERT_NE(Form->Layout()->EtikettenBlatt(), nullptr);
    EXPECT_NE(Form->Layout()->EtikettenBlatt()->Etikett1()->Spalten(), 3);
    EXPECT_EQ(SeriendruckInfo().FieldCount(), 2) << "nothing changed";

    TModalAnswerer take([&](QWidget* w) {
        if (auto* dlg = dynamic_cast<TDlgLayoutBlatt*>(w)) {
            ++sheetDialogs;
            dlg->SetEtiBlatt(blatt);
            MouseClick(dlg->BtnUebernehmen, dlg->BtnUebernehmen->rect().center());
        } else if (auto* frage = qobject_cast<QInputDialog*>(w)) {
            frage->reject(); // not among the favourites
        }
    });
    Form->AcDateiNeuExecute();
    EXPECT_EQ(sheetDialogs, 2);
    ASSERT_NE(Form->Layout()->EtikettenBlatt(), nullptr);
    EXPECT_EQ(Form->Layout()->EtikettenBlatt()->Etikett1()->Spalten(), 3);
    EXPECT_EQ(Form->Layout()->EtikettenBlatt()->Etikett1()->Reihen(), 8);
    EXPECT_FALSE(LayoutModified);
    // A layout of identical labels has no data source.
    EXPECT_EQ(SeriendruckInfo().FieldCount(), 0);
    EXPECT_EQ(Bar->TxtSerDruckDatei->text(), QStringLiteral("(Keine ausgewählt)"));
}

// Reading the records shows the status window; a failed read hides it before the message comes.
TEST_F(MailMergeBarTest, RecordsOfAReadLayoutLoadUnderTheStatusWindow)
{
    // Notes the caption at the moment the status window is shown, so the text has to be set before
    // the window appears. Returning false lets the event go on to the window as usual.
    struct TShowRecorder : QObject {
        QStringList Shown;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            if (Event->type() == QEvent::Show)
                Shown << FrmStatus()->Message()->Caption();
            return false;
        }
    } recorder;
    FrmStatus()->installEventFilter(&recorder);
    AttachTenRecords(false);
    // Starts as true so that the final check fails if no message ever came. Only the answerer can
    // turn it to false, by finding the status window hidden while the message is open.
    bool statusAtMessage = true;
    QString title;
    TModalAnswerer answer([&](QWidget* w) {
        statusAtMessage = FrmStatus()->isVisible();
        AnswerMessage(w, QStringLiteral("OK"), &title);
    });
    // The good read has to come first, since the file is removed for the second round. The
    // answerer's count runs through both rounds: 0 after the first, 1 after the second.
    for (const bool missing : {false, true}) {
        if (missing)
            QFile::remove(Dir.filePath(QStringLiteral("zehn.txt")));
        // Attaching the records above may have shown the status window as well, so the list is
        // emptied to leave just what this one reconnect shows.
        recorder.Shown.clear();
        Form->ReconnectDataSource();
        QApplication::processEvents();
        EXPECT_EQ(recorder.Shown, QStringList({QStringLiteral("Laden der Seriendruck-Daten ...")})) << missing;
        EXPECT_FALSE(FrmStatus()->isVisible());
        EXPECT_EQ(answer.Count, missing ? 1 : 0);
    }
    EXPECT_EQ(title, QStringLiteral("Datenquelle nicht gefunden!"));
    EXPECT_FALSE(statusAtMessage);
    FrmStatus()->removeEventFilter(&recorder);
}

// "Druckausgabe" asks for the start label: label 5 on a 3 × 4 sheet puts 8 records on the first sheet
// and 2 on the second; cancelling the picker prints nothing.
TEST_F(MailMergeBarTest, PrintOutputStartsAtTheLabelThePickerChose)
{
    TEtikettenBlatt blatt;
    blatt.Etikett1()->SetSpalten(3);
    blatt.Etikett1()->SetReihen(4);
    blatt.Etikett1()->SetBreite(600);
    blatt.Etikett1()->SetHoehe(600);
    TEtikettenBlatt* before = Form->Layout()->EtikettenBlatt();
    Form->Layout()->SetEtikettenBlatt(&blatt);
    Form->Layout()->SetLetzteReihe(false);
    Form->SelectLabelRegion();
    const QString pdf = Dir.filePath(QStringLiteral("serie.pdf"));
    SharedPrinter()->SetPrinterName(PdfPrinterName);
    SharedPrinter()->SetScaling(cscMM10);
    SharedPrinter()->SetFileName(pdf);
    AttachTenRecords(false);
    // Cancelling comes first, while no PDF exists yet. After a real print run the file would be
    // there, and its absence could no longer show that cancelling printed nothing.
    for (const bool cancel : {true, false}) {
        QString title;
        TModalAnswerer answer([&](QWidget* w) {
            auto* picker = dynamic_cast<TDlgDruckStart*>(w);
            if (!picker)
                return;
            title = picker->windowTitle();
            // The label rectangles count from 0, so index 4 is label 5, the middle one in the
            // second row. Labels 5 to 12 leave 8 places on the first sheet.
            MouseClick(picker->PBBlatt, picker->FEtiketten1[4].Rect.center());
            for (QPushButton* b : picker->findChildren<QPushButton*>())
                if (b->text() == (cancel ? QStringLiteral("Abbrechen") : QStringLiteral("Weiter")))
                    b->click();
        });
        Form->PrintMailMergeRecords();
        EXPECT_EQ(title, QStringLiteral("Drucken ..."));
        EXPECT_EQ(QFileInfo::exists(pdf), !cancel);
    }
    // The pages are counted by the external tool pdfinfo, which has to be installed: without it
    // the output is empty and the check fails. The word boundary in the pattern keeps "2" from
    // matching a count such as 20.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    // The sheet is a local variable, so the layout gets its former one back before this one is
    // destroyed.
    Form->Layout()->SetEtikettenBlatt(before);
    Form->SelectLabelRegion();
}

namespace {

// What the screen shows of a widget: its part of the window's backing store after pending paints.
QImage OnScreen(QWidget* W)
{
    // Pending paints are carried out first, or the picture could show the state before the last
    // step. Both sides of each comparison are converted to RGB32, so that images are compared by
    // their colours and not by a differing format.
    QApplication::processEvents();
    const QPoint at = W->mapTo(W->window(), QPoint(0, 0));
    return W->screen()
        ->grabWindow(W->window()->winId(), at.x(), at.y(), W->width(), W->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The label in the work area follows every step on the bar at once, and after a print run the box and the
// label name the same record, the one stepped to.
TEST_F(MailMergeBarTest, TheLabelShowsTheCurrentRecordAtOnceAfterStepsAndAfterPrinting)
{
    LabelWithRecordNumber();
    TPreview* preview = Form->LayoutWindow()->Preview();
    // The label of the current record rendered afresh, every field re-reading its data first.
    const auto direct = [&] {
        // This changes what it looks at: the fields re-read their data, so a label that had been
        // left stale would be put right. The screen therefore has to be captured before this is
        // called, as is done in each comparison below.
        Form->Felder()->ResetSDFelder();
        return preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage shown = OnScreen(preview);
    ASSERT_EQ(shown, direct());

    struct TStep {
        const char* What;
        std::function<void()> Do;
        const char* Nr;
    };
    QLineEdit* edit = Bar->IISDRecNo->Edit();
    // No filter is on, so the positions run through all ten records: 1, 2, 3, 10, 9, 1, 6. Each
    // step ends on another record than the one before, which the check for a changed picture
    // needs.
    const TStep steps[] = {
        {"next", [&] { Bar->AcSDNext->trigger(); }, "2"},
        {"next again", [&] { Bar->AcSDNext->trigger(); }, "3"},
        {"last", [&] { Bar->AcSDLast->trigger(); }, "10"},
        {"previous", [&] { Bar->AcSDPrev->trigger(); }, "9"},
        {"first", [&] { Bar->AcSDFirst->trigger(); }, "1"},
        {"typed 6",
         [&] {
             MouseClick(edit, edit->rect().center());
             edit->selectAll();
             KeyClicks(edit, QStringLiteral("6"));
             KeyClick(edit, Qt::Key_Return, QStringLiteral("\r"));
         },
         "6"},
    };
    for (const TStep& step : steps) {
        step.Do();
        ASSERT_EQ(CurrentNr(), QString::fromLatin1(step.Nr)) << step.What;
        const QImage now = OnScreen(preview);
        // A label that did not repaint would still equal the previous picture, so this catches a
        // missed update even before the comparison with the fresh rendering.
        EXPECT_NE(now, shown) << step.What << ": another record, another label";
        EXPECT_EQ(now, direct()) << step.What;
        shown = now;
    }

    // Printing every record through the PDF printer, then: record 6 is still the current one.
    SharedPrinter()->SetPrinterName(PdfPrinterName);
    SharedPrinter()->SetScaling(cscMM10);
    SharedPrinter()->SetFileName(Dir.filePath(QStringLiteral("serie.pdf")));
    // The bar only reports that printing is wanted; the form does the work. The answerer accepts
    // the picker without choosing a label, so the run starts at the label offered.
    Bar->OnDrucken = [this] { Form->PrintMailMergeRecords(); };
    TModalAnswerer answer([](QWidget* w) {
        if (auto* picker = dynamic_cast<TDlgDruckStart*>(w))
            for (QPushButton* b : picker->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Weiter"))
                    b->click();
    });
    Bar->AcSDDrucken->trigger();
    EXPECT_EQ(answer.Count, 1);
    ASSERT_TRUE(QFileInfo::exists(Dir.filePath(QStringLiteral("serie.pdf"))));
    EXPECT_EQ(CurrentNr(), QStringLiteral("6"));
    // The box shows the position plus one, here 5 + 1 = 6. Had the print run moved the position
    // without putting it back, the box, the label and the source could name different records.
    EXPECT_EQ(Bar->IISDRecNo->Value(), SeriendruckInfo().FilteredNo() + 1);
    EXPECT_EQ(OnScreen(preview), shown);
    EXPECT_EQ(OnScreen(preview), direct());
}

// "Komplettes Blatt" shows every label of the sheet as the print would: its outline and, with "Seriendruck:
// weitere Daten", the next record on each label; without it the current record on all. Each label on the
// screen is what the label painted directly with its record looks like. The rulers follow the sheet's scale.
TEST_F(MailMergeBarTest, TheWholeSheetShowsEveryLabelWithItsRecord)
{
    LabelWithRecordNumber();
    // Starting at position 1, the nine labels looked at show the records 2 to 10 when following,
    // so the last of them takes the last record and none is left without data.
    Bar->AcSDNext->trigger(); // record 2 is current
    TLayoutWindow* lw = Form->LayoutWindow();
    TPreview* preview = lw->Preview();
    TKalTabControl* tabs = Form->Commands()->ViewTabs()->TabControl();
    ASSERT_EQ(tabs->Tabs().back(), QStringLiteral("Komplettes Blatt"));
    tabs->SetTabIndex(int32_t(tabs->Tabs().size()) - 1);
    ASSERT_EQ(AktBereich, nullptr);

    // The labels of rows 1 to 3 (records current + 0 .. 8), each drawn on its own with its record.
    const TEtikettenInfo* info = LabelSheet.Etikett1();
    const auto labelRect = [&](int32_t I) {
        const float x = info->RandLinks() + float(I % 3) * (info->Breite() + info->HorzAbst());
        const float y = info->RandOben() + float(I / 3) * (info->Hoehe() + info->VertAbst());
        return TGPRectF{x, y, info->Breite(), info->Hoehe()};
    };
    // Turns a label's place on the sheet into pixels of the preview, using the transform the
    // preview paints with. Three pixels are taken off on each side, so that the outline and its
    // smoothed edge stay out of the comparison of the contents.
    const auto pixels = [&](const TGPRectF& R) {
        const QTransform t = preview->SheetTransform();
        return t.mapRect(QRectF(R.X, R.Y, R.Width, R.Height)).toAlignedRect().adjusted(3, 3, -3, -3);
    };
    // Paints the labels one by one into an image of the preview's size, moving the current
    // position for each and making the fields re-read it. The position is shared with the program,
    // so it is put back at the end and the fields are reset again; otherwise the next picture
    // would start from the wrong record.
    const auto direct = [&](bool Following) {
        QImage image(preview->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        TSeriendruckInfo& sd = SeriendruckInfo();
        const int32_t current = sd.FilteredNo();
        {
            // The painter lives in a block of its own, so that it has finished with the image
            // before the image is returned.
            QPainter p(&image);
            p.setTransform(preview->SheetTransform());
            TMyGraphics g(&p, false, false);
            for (int32_t i = 0; i < 9; ++i) {
                sd.SetFilteredNo(Following ? current + i : current);
                Form->Felder()->ResetSDFelder();
                GlobalPainter()->DrawEtikett(&g, Form->Layout()->LayoutEtikett1(), LabelSheet.EtikettenTyp(), info,
                                             i % 3 + 1, i / 3 + 1, LabelSheet.Etikett1Bereich(false), labelRect(i));
            }
        }
        sd.SetFilteredNo(current);
        Form->Felder()->ResetSDFelder();
        return image;
    };
    // Counts the pixels darker than grey level 96; the comparison adds 0 or 1. QRect's bottom()
    // and right() still belong to the rectangle, hence the <= in both loops.
    const auto dark = [](const QImage& Image, const QRect& R) {
        int32_t n = 0;
        for (int32_t y = R.top(); y <= R.bottom(); ++y)
            for (int32_t x = R.left(); x <= R.right(); ++x)
                n += qGray(Image.pixel(x, y)) < 96;
        return n;
    };
    for (const bool following : {true, false}) {
        WorkspaceFlags.SeriendruckVorschau = following;
        lw->LayoutUpdate();
        // The screen is captured before direct() runs, because that moves the shared position and
        // resets the fields, which must not influence what the preview had painted by itself.
        const QImage screen = OnScreen(preview);
        const QImage expected = direct(following);
        for (int32_t i = 0; i < 9; ++i) {
            const QRect r = pixels(labelRect(i));
            // Two blank labels would be equal as well, so the number must be visible before the
            // comparison below means anything.
            EXPECT_GT(dark(screen, r), 20) << "label " << i << ": its record's number shows";
            EXPECT_EQ(screen.copy(r), expected.copy(r)) << "label " << i << (following ? " following" : " current");
        }
        // Every label's outline: its left edge is drawn along most of its height.
        for (int32_t i = 0; i < 9; ++i) {
            // Widens the rectangle by the three pixels taken off before, back to the label's edge.
            // A row counts as drawn if one of three neighbouring pixels is not white, which allows
            // for rounding. With a height of 120, the rows 4 to 115 are looked at, 112 in all, and
            // more than 84 must be drawn.
            const QRect outer = pixels(labelRect(i)).adjusted(-3, -3, 3, 3);
            int32_t edge = 0;
            for (int32_t y = outer.top() + 4; y <= outer.bottom() - 4; ++y) {
                bool drawn = false;
                for (int32_t x = outer.left() - 1; x <= outer.left() + 1; ++x)
                    drawn = drawn || screen.pixel(x, y) != qRgb(255, 255, 255);
                edge += drawn;
            }
            EXPECT_GT(edge, (outer.height() - 8) * 3 / 4) << "outline of label " << i;
        }
        EXPECT_EQ(SeriendruckInfo().FilteredNo(), 1) << "painting leaves the current record alone";
    }

    // The rulers count the sheet's millimetres at the sheet's scale, on the screen too.
    const double perMm = double(preview->SheetRect().Width()) / (LabelSheet.BlattBreite() / 10.0);
    EXPECT_NEAR(lw->MMToPixelX(100) - lw->MMToPixelX(0), 100 * perMm, 1.5);
    const QRect ruler(lw->HorzRulerRect().Left, lw->HorzRulerRect().Top, lw->HorzRulerRect().Width(),
                      lw->HorzRulerRect().Height());
    // Compares the ruler strip on the screen with the same strip painted afresh, so a ruler that
    // kept its former scale after the change of tab would be noticed.
    EXPECT_EQ(OnScreen(lw).copy(ruler), lw->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(ruler));
}
