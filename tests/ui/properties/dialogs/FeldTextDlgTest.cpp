/*
 * Drives the text field dialog and its frames with simulated clicks and keys, then checks the
 * field, the undo list and the state of the buttons. A typical test makes a field with Feld, opens
 * it with Oeffnen, acts through the focused widget and hands the dialog's result to Abschluss,
 * which decides whether an undo step is recorded. The dialog edits the field itself while it is
 * open, so discarding has to bring the old state back. Typed text reaches the field at once, but
 * its report waits for a timer that tests fire by hand with Tick. Merge data, view flags and
 * dialog hooks are global and have to be reset between tests.
 */
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "text/effects/SchriftInfo.h"
#include "fields/text/ui/FraTextInfos.h"

#include "../../controls/edits/EditTestSupport.h"
#include "FieldDialogFixture.h"
#include "workspace/TestSeitenLayout.h"
#include "workspace/dialogs/DialogTestSupport.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"
#include "document/fields/TGA_Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "platform/vcl/Timer.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "variables/Seriendruck.h"
#include "workspace/undo/UndoRedoStuff.h"

#include "ui/controls/edits/NumEdit.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Sends press and release straight to W, bypassing the window system, so the click lands on W even
// if another widget covers it. Pos is in W's own coordinates.
void Klick(QWidget* W, QPoint Pos)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The button state differs between the two events: on the press the left button counts as
        // held, on the release no button is held any more, which is what Qt itself delivers.
        QMouseEvent e(t, Pos, W->mapToGlobal(Pos), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
    // Lets posted events and timers that are already due run, so that a caller can check the
    // effects of the click on the next line.
    QCoreApplication::processEvents();
}

void Klick(QWidget* W) { Klick(W, W->rect().center()); }

// Types into whatever has the focus, as a user at the keyboard does.
void Tippe(const QString& Text) { TypeText(QApplication::focusWidget(), Text); }
void Taste(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    // Return has to carry its text "\r", as a real key press does. Other keys are sent without
    // text, so this helper is for control keys and Tippe is for characters.
    SendKey(QApplication::focusWidget(), Key, Mods, Key == Qt::Key_Return ? QStringLiteral("\r") : QString());
}

// Answers the next message box of the program by the caption of a button; Titel gets its title.
void Antworte(const QString& Knopf, QString* Titel)
{
    // Must be called before the action that opens the box: that action blocks in the box's own
    // event loop, and this timer fires inside that loop. Titel is written then, so it has to live
    // until the box is answered.
    QTimer::singleShot(0, [Knopf, Titel] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        // If no such box is open when the timer fires, Titel stays as it was, and the caller's
        // check of the title fails instead of the test hanging here.
        if (!w)
            return;
        *Titel = w->windowTitle();
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Knopf) {
                // The search ends with the click, because answering may close the window whose
                // buttons are being walked through.
                b->click();
                return;
            }
    });
}

// Fixture for the text field dialog. The merge data lives in one object shared by the whole
// program, so it is cut off from its source before and after a test; otherwise records loaded by
// Adressen would leak into the next one.
struct FeldTextDlgTest : TFieldDialogFixture<TDlgFeldText> {
    void SetUp() override
    {
        // The field type is registered and the merge data reset before the base fixture is set up,
        // so whatever the base builds already finds an empty source in edit mode.
        RegisterFeldText();
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetDefault();
        SeriendruckInfo().SetEditMode(true);
        TFieldDialogFixture::SetUp();
    }
    void TearDown() override
    {
        // The base fixture goes first, while the merge data is still in place. The printing
        // switches are reset here because the print test turns them on and may stop early at a
        // failed ASSERT.
        TFieldDialogFixture::TearDown();
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetIsPrinting(false);
        AnsichtFlags = {};
    }
    // A text field as the user has just drawn it, or an existing one.
    TFeldText* Feld(bool Neu, const QString& Text = {})
    {
        // The field sits in the first region of the test layout. The new flag decides later
        // whether closing records "Textfeld neu" or "Textfeld geändert", and whether the take-over
        // button starts enabled.
        auto* f = new TFeldText(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(200);
        f->SetText(Text);
        f->SetIstNeu(Neu);
        return Add(f);
    }
    void Oeffnen(TFeldText* F, int32_t Seite = -1)
    {
        // Vorbereiten binds the dialog to the field and has to come before it is shown. Seite is
        // the page index from 0; a negative value asks for the page shown last.
        dlg->Vorbereiten(F, nullptr, Seite);
        ShowActive(dlg.get());
    }
    void Adressen()
    {
        // Loads three address records. The first line of the buffer repeats the field names as a
        // header and does not count as a record, so the filtered records run from 0 (Müller) to 2
        // (Öztürk).
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.SetFileType(sdft_Data);
        sd.CreateNewFields({"Name", "Ort"});
        sd.ImportDataBuffer({"Name\tOrt", "Müller\tKöln", "Schmidt\tBerlin", "Öztürk\tMünchen"});
        sd.GetFilteredRecords();
        sd.SetFilteredNo(0);
    }
};

TEST_F(FeldTextDlgTest, DrawnFieldTakesTheTypedTextAndRecordsOneNewStep)
{
    TFeldText* f = Feld(true);
    Oeffnen(f);
    EXPECT_EQ(dlg->windowTitle(), "Eigenschaften des Textes:");
    // The dialog gives the text its focus; a new field starts with the buttons enabled.
    ASSERT_EQ(QApplication::focusWidget(), dlg->FraObjText->MmFixText);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    Tippe(QStringLiteral("Grüße aus Köln"));
    // The line break from Return is stored as "\r\n", as the expected text below shows.
    Taste(Qt::Key_Return);
    Tippe(QStringLiteral("»Straße« ¦ ß"));
    EXPECT_EQ(f->Text(), QStringLiteral("Grüße aus Köln\r\n»Straße« ¦ ß"));
    EXPECT_FALSE(f->Seriendruck());

    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    EXPECT_EQ(dlg->result(), mrYes);
    // Abschluss runs after the dialog has ended and takes its result. For a take-over it returns
    // true, clears the new flag and records the undo step; for a discard it returns false and
    // records nothing.
    EXPECT_TRUE(dlg->Abschluss(dlg->result()));
    EXPECT_FALSE(f->IstNeu());
    EXPECT_TRUE(LayoutModified);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Textfeld neu");
    EXPECT_EQ(f->Text(), QStringLiteral("Grüße aus Köln\r\n»Straße« ¦ ß"));
}

TEST_F(FeldTextDlgTest, TypingIsStoredAtOnceAndReportedOncePerPause)
{
    TFeldText* f = Feld(false, QStringLiteral("alt"));
    int berichte = 0;
    // Set before the dialog opens, so that a report caused by filling the memo would be counted
    // too. It replaces the handler that was there before, so in this test reports end in the
    // counter.
    dlg->FraObjText->OnTextChanged = [&](TObject*) { ++berichte; };
    Oeffnen(f);
    EXPECT_EQ(berichte, 0); // filling reports nothing
    // The direction page offers circular and curved text, no form to fill or fit.
    EXPECT_FALSE(dlg->FraTextInfos->RBRichtKreisfoermig->isHidden());
    EXPECT_TRUE(dlg->FraTextInfos->RBRichtFormFuellung->isHidden());
    EXPECT_TRUE(dlg->FraTextInfos->RBRichtDeformieren->isHidden());
    EXPECT_FALSE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    EXPECT_EQ(dlg->FraObjText->MmFixText->Text(), "alt");
    // Moves the caret behind "alt", so that the typed letters are appended and the expected text
    // is "altabc".
    SendKey(dlg->FraObjText->MmFixText, Qt::Key_End, Qt::ControlModifier);
    Tippe(QStringLiteral("abc"));
    EXPECT_EQ(f->Text(), "altabc");
    EXPECT_EQ(berichte, 0);
    EXPECT_TRUE(dlg->FraObjText->Timer1->Active());
    // Fires the pause timer by hand instead of waiting for it. The three typed letters lead to one
    // report, and the timer is stopped afterwards.
    dlg->FraObjText->Timer1->Tick();
    EXPECT_EQ(berichte, 1);
    EXPECT_FALSE(dlg->FraObjText->Timer1->Active());
    // Ctrl+minus gives the conditional hyphen, not a minus.
    SendKey(dlg->FraObjText->MmFixText, Qt::Key_Minus, Qt::ControlModifier, QStringLiteral("-"));
    // The conditional hyphen is kept in the text as the character "¦". The key event carries "-"
    // as its text, so this also shows that the minus is not inserted as well.
    EXPECT_EQ(f->Text(), QStringLiteral("altabc¦"));
}

TEST_F(FeldTextDlgTest, ChangedFieldTakenOverRecordsGeaendertWithTheOldStateAndUndoes)
{
    TFeldText* f = Feld(false, QStringLiteral("vorher"));
    Oeffnen(f);
    dlg->FraObjText->MmFixText->selectAll();
    Tippe(QStringLiteral("nachher"));
    // Delivers the pending report now, so the button is checked in the state it has after a pause
    // in typing.
    dlg->FraObjText->Timer1->Tick();
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    EXPECT_TRUE(dlg->Abschluss(dlg->result()));
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Textfeld geändert");
    TSelBuffer sel;
    // The step holds the field as it was when the dialog opened, not the states between single
    // letters, so one undo leads from "nachher" straight back to "vorher".
    GlobalUndoRedo->UndoStep(sel);
    EXPECT_EQ(f->Text(), "vorher");
}

TEST_F(FeldTextDlgTest, DiscardAndCloseBoxRestoreTheFieldWithoutUndo)
{
    TFeldText* f = Feld(false, QStringLiteral("bleibt"));
    Oeffnen(f);
    Tippe(QStringLiteral("weg"));
    // The discard button ends the dialog with mrNo and without a question, while the close box
    // below asks first and ends with mrCancel. Abschluss treats both as a discard.
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    EXPECT_EQ(dlg->result(), mrNo);
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(f->Text(), "bleibt");
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);

    // The close box asks first while changes are unapplied, typing of the last moment included (its
    // report still waits for the pause, but the buttons take it at once); No keeps the dialog open.
    Oeffnen(f);
    Tippe(QStringLiteral("weg"));
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled()) << "a take-over right after typing must work";
    QString titel;
    // The answer is queued before close(), since close() does not return until the message box has
    // been answered.
    Antworte(QStringLiteral("Nein"), &titel);
    dlg->close();
    EXPECT_EQ(titel, "Verwerfen?");
    EXPECT_TRUE(dlg->isVisible());
    Antworte(QStringLiteral("Ja"), &titel);
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), mrCancel);
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(f->Text(), "bleibt");
}

// Typing of the last moment is reported to the field it was typed for before the dialog goes, however
// the dialog is closed; nothing is left counting that could report later.
TEST_F(FeldTextDlgTest, ClosingHandsAPendingReportToItsFieldFirst)
{
    TFeldText* f = Feld(false, QStringLiteral("alt"));
    // What was true at the moment of a report: the field the frame was bound to, that field's
    // text, and whether the dialog was still on screen. The text is copied, because discarding
    // changes the field afterwards.
    struct TBericht {
        TFeldText* Feld;
        QString Text;
        bool Offen;
    };
    std::vector<TBericht> berichte;
    TFraObjText* fra = dlg->FraObjText;
    // The dialog's own handler is kept and called from the recording one, so that the dialog still
    // reacts to the report as it does in normal use.
    const TNotifyEvent dialog = fra->OnTextChanged;
    fra->OnTextChanged = [&](TObject* Sender) {
        berichte.push_back({fra->Feld(), fra->Feld()->Text(), dlg->isVisible()});
        dialog(Sender);
    };
    for (TDlgSchluss weg : {TDlgSchluss::Uebernehmen, TDlgSchluss::Verwerfen, TDlgSchluss::Schliessfeld}) {
        SCOPED_TRACE(DlgSchlussName(weg));
        berichte.clear();
        // Starts each way of closing from the same text; after the take-over pass the field would
        // otherwise still hold "altneu".
        f->SetText(QStringLiteral("alt"));
        Oeffnen(f);
        SendKey(fra->MmFixText, Qt::Key_End, Qt::ControlModifier);
        Tippe(QStringLiteral("neu"));
        // The report must still be pending here, or the pass would prove nothing about closing.
        ASSERT_TRUE(fra->Timer1->Active());
        Schliesse(weg);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(fra->Timer1->Active());
        // Exactly one report: none would mean the pending one was dropped, two that the timer
        // fired again after closing had already delivered it.
        ASSERT_EQ(berichte.size(), 1u);
        EXPECT_EQ(berichte[0].Feld, f);
        EXPECT_EQ(berichte[0].Text, QStringLiteral("altneu"));
        EXPECT_TRUE(berichte[0].Offen);
        dlg->Abschluss(dlg->result());
        // The report carries "altneu" in all three cases, even where the field then goes back to
        // "alt", because it is delivered before the discard takes effect.
        EXPECT_EQ(f->Text(), weg == TDlgSchluss::Uebernehmen ? QStringLiteral("altneu") : QStringLiteral("alt"));
    }
}

TEST_F(FeldTextDlgTest, ShadowOnTheEffectsPageIsDiscardedOrTakenOverAsOneStep)
{
    TFeldText* f = Feld(false, QStringLiteral("Schatten 1"));
    Oeffnen(f, 2);
    // The effects page works on the field's own font info and not on a copy, so a click there
    // changes the field at once and discarding has to restore it.
    ASSERT_EQ(dlg->FraSchriftEffekte->Info(), f->SchriftInfo());
    // The space is not counted: "Schatten 1" has ten characters, eight letters, one space and one
    // digit, which leaves 9.
    EXPECT_EQ(dlg->FraSchriftEffekte->CharCount(), 9);
    dlg->FraSchriftEffekte->RBSchatten->click();
    EXPECT_EQ(f->SchriftInfo()->TextEffekt(), teSchatten);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(f->SchriftInfo()->TextEffekt(), teOhne);

    Oeffnen(f, 2);
    EXPECT_TRUE(dlg->FraSchriftEffekte->RBOhneEffekt->isChecked());
    dlg->FraSchriftEffekte->RBSchatten->click();
    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    EXPECT_TRUE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(f->SchriftInfo()->TextEffekt(), teSchatten);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    // The field is fetched from the list by its ID after the undo, so the check sees the object
    // the layout now holds.
    EXPECT_EQ(static_cast<TFeldText*>(felder.Find(f->ID()))->SchriftInfo()->TextEffekt(), teOhne);
    // The dialog remembers its page: leave it on the first for the next opening.
    Oeffnen(static_cast<TFeldText*>(felder.Find(f->ID())), 0);
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    dlg->Abschluss(dlg->result());
}

TEST_F(FeldTextDlgTest, CancelOnANewFieldAsksAndReportsCancel)
{
    TFeldText* f = Feld(true);
    Oeffnen(f);
    // Nothing changed, yet a new field starts changed: the close box asks.
    QString titel;
    Antworte(QStringLiteral("Ja"), &titel);
    // Escape takes the same way as the close box, including its question. Tests that type or press
    // keys depend on the dialog having put the focus inside itself when it opened.
    Taste(Qt::Key_Escape);
    EXPECT_EQ(titel, "Verwerfen?");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_TRUE(f->IstNeu()); // the caller deletes it
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

TEST_F(FeldTextDlgTest, ApplyRecordsTheFieldAsNewAndResetReturnsToTheAppliedText)
{
    TFeldText* f = Feld(true);
    Oeffnen(f);
    Tippe(QStringLiteral("A"));
    // Applying keeps the dialog open but settles the field: it is recorded, loses its new flag,
    // and its present text becomes the state that reset and discard return to.
    Klick(dlg->FraDlgButtons->BtnZuweisen);
    EXPECT_FALSE(f->IstNeu());
    EXPECT_FALSE(dlg->FraDlgButtons->BtnReset->isEnabled());
    // What is applied can be undone: the field drawn here is recorded as new.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Textfeld neu");
    // Tippe writes to the focused widget, so the memo gets the focus back after the button was
    // clicked. The caret is still behind "A", which is why "B" gives "AB".
    dlg->FraObjText->MmFixText->setFocus();
    Tippe(QStringLiteral("B"));
    EXPECT_EQ(f->Text(), "AB");
    dlg->FraObjText->Timer1->Tick();
    // Reset goes back to the last applied text "A" and not to the empty text the field was opened
    // with; the memo is refilled along with the field.
    Klick(dlg->FraDlgButtons->BtnReset);
    EXPECT_EQ(f->Text(), "A");
    EXPECT_EQ(dlg->FraObjText->MmFixText->Text(), "A");
    EXPECT_FALSE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    // Discarding now keeps the applied state; the field is no longer new, so the caller keeps it,
    // and one undo takes it away again.
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(f->Text(), "A");
    EXPECT_FALSE(f->IstNeu());
    // Still one step: discarding after an apply adds none and does not take back the one already
    // recorded.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    const auto id = f->ID(); // the undo frees the field
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    EXPECT_EQ(felder.Find(id), nullptr);
}

TEST_F(FeldTextDlgTest, ApplyThenTakeOverRecordsEachAgainstTheStateBefore)
{
    TFeldText* f = Feld(false, QStringLiteral("eins"));
    Oeffnen(f);
    dlg->FraObjText->MmFixText->selectAll();
    Tippe(QStringLiteral("zwei"));
    dlg->FraObjText->Timer1->Tick();
    Klick(dlg->FraDlgButtons->BtnZuweisen);
    dlg->FraObjText->MmFixText->setFocus();
    dlg->FraObjText->MmFixText->selectAll();
    Tippe(QStringLiteral("drei"));
    dlg->FraObjText->Timer1->Tick();
    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    EXPECT_TRUE(dlg->Abschluss(dlg->result()));
    // Two steps, one from "eins" to "zwei" by applying and one from "zwei" to "drei" by taking
    // over. They are undone in reverse, so the first undo must stop at "zwei"; a second step
    // measured from the opening would jump to "eins".
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 2);
    TSelBuffer sel;
    TFeldBasis* zurueck = GlobalUndoRedo->UndoStep(sel);
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(static_cast<TFeldText*>(felder.Find(f->ID()))->Text(), "zwei");
    GlobalUndoRedo->UndoStep(sel);
    EXPECT_EQ(static_cast<TFeldText*>(felder.Find(f->ID()))->Text(), "eins");
}

TEST_F(FeldTextDlgTest, MergeFieldsFromTheInserterPrintTheRecords)
{
    Adressen();
    TFeldText* f = Feld(true);
    Oeffnen(f);
    TFraObjText* fra = dlg->FraObjText;
    QTabBar* reiter = fra->PCTextQuelle->tabBar();
    // Choosing the second tab is itself an edit: it switches the field from its fixed text to the
    // merge text.
    Klick(reiter, reiter->tabRect(1).center());
    EXPECT_TRUE(f->Seriendruck());
    EXPECT_EQ(dlg->HelpContext(), 146);
    ASSERT_TRUE(fra->RESDText->isVisible());
    fra->RESDText->setFocus();

    // "Seriendruckfeld" drops down the data fields; a click inserts the reference.
    Klick(fra->BtnSerInsert);
    ASSERT_TRUE(fra->PMFields->isVisible());
    // value(0) gives a null pointer for an empty menu where operator[] would be invalid, so a
    // missing entry is caught by the ASSERT below.
    QAction* name = fra->PMFields->actions().value(0);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Name");
    Klick(fra->PMFields, fra->PMFields->actionGeometry(name).center());
    EXPECT_EQ(QApplication::focusWidget(), fra->RESDText);
    Taste(Qt::Key_Return);
    Tippe(QStringLiteral("»Ort«"));
    // The reference from the menu and the one typed by hand look the same in the stored text. The
    // print below shows that both are replaced by data.
    EXPECT_EQ(f->SDText(), QStringLiteral("»Name«\r\n»Ort«"));
    // The inserted reference is underlined and protected; what was typed behind it is plain.
    QTextCursor c(fra->RESDText->document());
    // A text cursor reports the format of the character before its position, so 3 looks at the "a"
    // in »Name«. With six characters and a paragraph break ahead of it, the second line starts at
    // 7, and 9 looks at the "O" of the typed »Ort«.
    c.setPosition(3);
    EXPECT_TRUE(c.charFormat().fontUnderline());
    EXPECT_TRUE(c.charFormat().boolProperty(RichEditRtf::ProtectedProperty));
    c.setPosition(9);
    EXPECT_FALSE(c.charFormat().boolProperty(RichEditRtf::ProtectedProperty));

    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    ASSERT_TRUE(dlg->Abschluss(dlg->result()));

    TSeriendruckInfo& sd = SeriendruckInfo();
    // Edit mode has to be off and printing on before the field is painted, so that the values of
    // the current record are printed and not the references themselves.
    sd.SetEditMode(false);
    sd.SetIsPrinting(true);
    AnsichtFlags.Printing = true;
    QTemporaryDir dir;
    // The braces make this an object; with empty parentheses the line would declare a function.
    // Setting a file name sends the output to a PDF in the temporary directory, which is deleted
    // at the end of the test.
    TPrinter printer(TPrinterEnumerator{});
    const QString datei = dir.filePath("etiketten.pdf");
    printer.SetFileName(datei);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    for (int32_t satz = 0; satz < 2; ++satz) {
        sd.SetFilteredNo(satz);
        // The field has to take up the record just selected before it is painted. Both prints go
        // on one page, the second 300 units lower, which clears the field's height of 200.
        f->UpdateSDInfos();
        TMyGraphics g(&printer, false);
        g.TranslateTransform(0, 300 * satz);
        f->Paint(&g);
    }
    printer.EndDoc();
    QProcess text;
    // Needs the program pdftotext on the search path; "-" makes it write the text to standard
    // output. If it cannot be started, waitForFinished returns false and the test fails.
    text.start(QStringLiteral("pdftotext"), {datei, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString aus = QString::fromUtf8(text.readAllStandardOutput());
    const qsizetype mueller = aus.indexOf(QStringLiteral("Müller"));
    EXPECT_GE(mueller, 0) << qPrintable(aus);
    // Comparing positions checks the order as well as the presence: Müller, then Köln from the
    // same record, then Schmidt from the next one.
    EXPECT_GT(aus.indexOf(QStringLiteral("Köln")), mueller) << qPrintable(aus);
    EXPECT_GT(aus.indexOf(QStringLiteral("Schmidt")), aus.indexOf(QStringLiteral("Köln"))) << qPrintable(aus);
    EXPECT_EQ(aus.indexOf(QStringLiteral("»")), -1) << qPrintable(aus);
}

TEST_F(FeldTextDlgTest, ReferencesAreRemovedWhole)
{
    Adressen();
    TFeldText* f = Feld(false);
    f->SetSeriendruck(true);
    f->SetSDText(QStringLiteral("ab»Name«cd"));
    Oeffnen(f);
    QTextEdit* ed = dlg->FraObjText->RESDText;
    ed->setFocus();
    // textCursor() returns a copy, so the moved cursor has to be set back into the editor to take
    // effect.
    const auto caret = [ed](int pos) {
        QTextCursor c = ed->textCursor();
        c.setPosition(pos);
        ed->setTextCursor(c);
    };
    // Positions in "ab»Name«cd" count the gaps between characters: 2 lies right before "»", 8
    // right behind "«", and 3 to 7 are inside the reference. In the last case Backspace at 2
    // touches only the "b" and leaves the reference whole.
    struct TFall {
        const char* Name;
        int Pos;
        int Key;
        QString Erwartet;
    };
    const TFall faelle[] = {
        {"backspace right behind", 8, Qt::Key_Backspace, QStringLiteral("abcd")},
        {"delete right in front", 2, Qt::Key_Delete, QStringLiteral("abcd")},
        {"backspace inside", 5, Qt::Key_Backspace, QStringLiteral("abcd")},
        {"delete inside", 4, Qt::Key_Delete, QStringLiteral("abcd")},
        {"backspace before it", 2, Qt::Key_Backspace, QStringLiteral("a»Name«cd")},
    };
    for (const TFall& fall : faelle) {
        // Refills the editor from the field, whose text was put back at the end of the pass
        // before. Setting the text on the field alone does not renew what the editor shows.
        dlg->FraObjText->SetInfos(f, nullptr, nullptr);
        ed->setFocus();
        caret(fall.Pos);
        SendKey(ed, fall.Key);
        EXPECT_EQ(f->SDText(), fall.Erwartet) << fall.Name;
        f->SetSDText(QStringLiteral("ab»Name«cd"));
    }
    // A character typed inside a reference is refused.
    dlg->FraObjText->SetInfos(f, nullptr, nullptr);
    ed->setFocus();
    caret(5);
    Tippe(QStringLiteral("x"));
    EXPECT_EQ(f->SDText(), QStringLiteral("ab»Name«cd"));
}

TEST_F(FeldTextDlgTest, InsertedFieldIsUnderlinedAndWhatIsTypedBehindItIsPlain)
{
    // Uses a data source of its own, with one record and other field names than Adressen.
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetFileType(sdft_Data);
    sd.CreateNewFields({"Artikel", "Menge"});
    sd.ImportDataBuffer({"Artikel\tMenge", "Mehl\t3"});
    sd.GetFilteredRecords();
    TFeldText* f = Feld(false);
    f->SetSeriendruck(true);
    f->SetSDText(QStringLiteral("ab"));
    Oeffnen(f);
    TFraObjText* fra = dlg->FraObjText;
    QTextEdit* ed = fra->RESDText;
    ed->setFocus();
    QTextCursor c = ed->textCursor();
    c.setPosition(2);
    ed->setTextCursor(c);
    // Inserts data field 1, counted from 0, so "Menge". »Menge« has seven characters, which moves
    // the caret from 2 to 9.
    fra->SDFieldClick(1);
    EXPECT_EQ(ed->textCursor().position(), 9);
    Tippe(QStringLiteral("xy"));
    EXPECT_EQ(f->SDText(), QStringLiteral("ab»Menge«xy"));
    // Formats by the character right of each position.
    const auto zeichen = [ed](int Pos) {
        QTextCursor z(ed->document());
        z.setPosition(Pos + 1);
        return z.charFormat();
    };
    // In "ab»Menge«xy" the reference takes up 2 to 8, both marks included. Below, 0 is the "a" and
    // 9 and 10 are the typed "xy", which must not inherit the underline or the protection.
    for (int pos = 2; pos < 9; ++pos) {
        EXPECT_TRUE(zeichen(pos).fontUnderline()) << pos;
        EXPECT_TRUE(zeichen(pos).boolProperty(RichEditRtf::ProtectedProperty)) << pos;
    }
    for (int pos : {0, 9, 10}) {
        EXPECT_FALSE(zeichen(pos).fontUnderline()) << pos;
        EXPECT_FALSE(zeichen(pos).boolProperty(RichEditRtf::ProtectedProperty)) << pos;
    }
}

TEST_F(FeldTextDlgTest, AutoTextChangeReplacesExactlyThePlaceholderAtTheCaret)
{
    Adressen();
    // The hook is global and its function refers to a local variable, so it has to be cleared
    // however the test ends, a failed ASSERT included.
    const auto zurueck = qScopeGuard([] { ObjTextDialogs.AutoText = nullptr; });
    QString gezeigt;
    // Takes the place of the AutoText dialog: it receives the placeholder found at the caret,
    // writes the new one into the same string and returns true for accepted.
    ObjTextDialogs.AutoText = [&gezeigt](QString& Text) {
        gezeigt = Text;
        Text = QStringLiteral("{&JJJJ}");
        return true;
    };
    // The same date placeholder stands at 0 to 4 and at 19 to 23. A replacement that searched for
    // the text would hit the first one; caret position 21 means the second.
    const QString vorher = QStringLiteral("{&TT} vom {#A} bis {&TT}");
    for (const bool fix : {true, false}) {
        SCOPED_TRACE(fix ? "fixed text" : "merge text");
        TFeldText* f = Feld(false);
        f->SetSeriendruck(!fix);
        (fix ? f->SetText(vorher) : f->SetSDText(vorher));
        Oeffnen(f);
        TFraObjText* fra = dlg->FraObjText;
        // The caret right inside the second date placeholder.
        QTextCursor c = fix ? fra->MmFixText->textCursor() : fra->RESDText->textCursor();
        c.setPosition(21);
        fix ? fra->MmFixText->setTextCursor(c) : fra->RESDText->setTextCursor(c);
        TImgButton* knopf = fix ? fra->BtnFTAutoText : fra->BtnSDAutoText;
        EXPECT_EQ(knopf->Caption(), QStringLiteral("AutoText-Feld ändern ..."));
        Klick(knopf);
        EXPECT_EQ(gezeigt, QStringLiteral("{&TT}"));
        EXPECT_EQ(fix ? f->Text() : f->SDText(), QStringLiteral("{&TT} vom {#A} bis {&JJJJ}"));
        c = fix ? fra->MmFixText->textCursor() : fra->RESDText->textCursor();
        // The new placeholder is left selected: it starts at 19 where the old one did, and its
        // seven characters end at 26.
        EXPECT_EQ(c.selectionStart(), 19);
        EXPECT_EQ(c.selectionEnd(), 26);
        EXPECT_EQ(knopf->Caption(), QStringLiteral("AutoText-Feld ändern ..."));
        // Ends this pass by discarding, so that the merge text pass can open the dialog again with
        // a field of its own.
        Klick(dlg->FraDlgButtons->BtnVerwerfen);
        dlg->Abschluss(dlg->result());
    }
}

TEST_F(FeldTextDlgTest, MemoShowsSymbolFontsAsThemselvesAndOtherFontsInArial)
{
    for (const auto& [schrift, memo] : {std::pair{"Wingdings", "Wingdings"}, std::pair{"Liberation Serif", "Arial"}}) {
        TFeldText* f = Feld(false, QStringLiteral("abc"));
        // The own font has to be switched on, or the field would follow its region and the name
        // set next would have no effect on the memo.
        f->SetUseParentFont(false);
        f->DefinedFontInfo()->SetName(QString::fromLatin1(schrift));
        Oeffnen(f);
        EXPECT_EQ(dlg->FraObjText->MmFixText->font().family(), QString::fromLatin1(memo)) << schrift;
        Klick(dlg->FraDlgButtons->BtnVerwerfen);
        dlg->Abschluss(dlg->result());
    }
}

TEST_F(FeldTextDlgTest, MergePageNeedsADataSourceAndRecordButtonsFollowThePosition)
{
    TFeldText* f = Feld(false);
    Oeffnen(f);
    TFraObjText* fra = dlg->FraObjText;
    EXPECT_FALSE(fra->TSSerText->isEnabled());
    EXPECT_TRUE(fra->RESDText->isHidden());
    EXPECT_FALSE(fra->LbKeineDatenquelle->isHidden());

    Adressen();
    // The dialog was opened without a source, so the frame is told to look again now that records
    // exist; only then can the merge tab be chosen.
    fra->UpdateSeriendruck();
    Klick(fra->PCTextQuelle->tabBar(), fra->PCTextQuelle->tabBar()->tabRect(1).center());
    ASSERT_TRUE(fra->RESDText->isVisible());
    int sdBerichte = 0;
    // Attached after the tab change, so the counter holds just the reports of the two record
    // buttons clicked below.
    fra->OnSDChanged = [&](TObject*) { ++sdBerichte; };
    EXPECT_FALSE(fra->TBSDFirst->isEnabled());
    Klick(fra->TBSDLast);
    EXPECT_EQ(SeriendruckInfo().FilteredNo(), 2);
    // The number box counts from 1 and FilteredNo from 0, so the last of the three records is 3 in
    // the box and 2 in the merge data.
    EXPECT_EQ(fra->NESDRecNo->Value(), 3);
    EXPECT_FALSE(fra->TBSDNext->isEnabled());
    EXPECT_FALSE(fra->TBSDLast->isEnabled());
    EXPECT_TRUE(fra->TBSDPrev->isEnabled());
    Klick(fra->TBSDPrev);
    EXPECT_EQ(SeriendruckInfo().FilteredNo(), 1);
    EXPECT_TRUE(fra->TBSDNext->isEnabled());
    EXPECT_EQ(sdBerichte, 2);
}

TEST_F(FeldTextDlgTest, CancelRestoresTextMergeTextAndSource)
{
    Adressen();
    TFeldText* f = Feld(false, QStringLiteral("fest"));
    Oeffnen(f);
    Tippe(QStringLiteral("X"));
    Klick(dlg->FraObjText->PCTextQuelle->tabBar(), dlg->FraObjText->PCTextQuelle->tabBar()->tabRect(1).center());
    dlg->FraObjText->RESDText->setFocus();
    Tippe(QStringLiteral("neu"));
    // By now the fixed text, the merge text and the choice between them have all been changed; one
    // discard has to bring back all three.
    EXPECT_TRUE(f->Seriendruck());
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(f->Text(), "fest");
    EXPECT_EQ(f->SDText(), "");
    EXPECT_FALSE(f->Seriendruck());
    // The page shown last comes back with a negative page index.
    Oeffnen(f, -1);
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
    EXPECT_EQ(dlg->HelpContext(), 161);
}

TEST_F(FeldTextDlgTest, PageMenuListsEveryPageAndTheTabPopupTheVisibleOnes)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Zuletzt ausgewählte &Eigenschaft"))->setData(-1);
    menu.addAction(QStringLiteral("alt"));
    // Keeps the entry for the page used last, marked by -1, and replaces the rest, here "alt", by
    // the eight pages. That gives nine entries. The numbers in the captions start at 1 while the
    // data holds the page index from 0, so "&8" carries 7.
    TFeldDialog::FillPageMenu(&menu, dlg->PageEntries());
    const QList<QAction*> eintraege = menu.actions();
    ASSERT_EQ(eintraege.size(), 9);
    EXPECT_EQ(eintraege[0]->data().toInt(), -1);
    EXPECT_EQ(eintraege[1]->text(), "&1 Angezeigte Informationen");
    EXPECT_EQ(eintraege[8]->text(), "&8 Einrastpunkt");
    EXPECT_EQ(eintraege[8]->data().toInt(), 7);
    dlg->FillTabPopup();
    const QList<QAction*> reiter = dlg->PMTabSheets->actions();
    ASSERT_EQ(reiter.size(), 8);
    EXPECT_EQ(reiter[0]->text(), "Angezeigte Informationen");
    EXPECT_EQ(reiter[1]->text(), "Textformatierung");
    EXPECT_EQ(reiter[2]->text(), "Schrifteffekte");
    EXPECT_EQ(reiter[2]->data().toInt(), 2);
    EXPECT_EQ(reiter[3]->text(), "Schrift");
    EXPECT_EQ(reiter[3]->data().toInt(), 3);
    EXPECT_EQ(reiter[4]->text(), "Rahmen + Füllung");
    EXPECT_EQ(reiter[5]->text(), "Objektschatten");
    EXPECT_EQ(reiter[6]->text(), "Lage + Größe des Objektes");
    EXPECT_EQ(reiter[6]->data().toInt(), 6);
    EXPECT_EQ(reiter[7]->text(), "Einrastpunkt");
}

TEST_F(FeldTextDlgTest, PreviewButtonOnlyWithoutAutomaticPreview)
{
    // The setting is global, so its old value is put back at the end. The checks are EXPECTs,
    // which do not leave the test early, so that line is reached.
    const bool vorher = DlgAutoUpdate;
    for (bool automatisch : {false, true}) {
        DlgAutoUpdate = automatisch;
        dlg->FraDlgButtons->SetEnabled(true);
        EXPECT_EQ(dlg->FraDlgButtons->BtnVorschau->isEnabled(), !automatisch);
        EXPECT_TRUE(dlg->FraDlgButtons->BtnVerwerfen->isEnabled());
    }
    DlgAutoUpdate = vorher;
}

TEST_F(FeldTextDlgTest, BoldFromTheTextPageSwitchesToTheOwnFontAndTheFontPageFollows)
{
    TFeldText* f = Feld(false, QStringLiteral("Text"));
    // Names the own font while the field still follows its region. Pressing bold must then switch
    // to this stored font and not to a copy of the region's.
    f->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    ASSERT_TRUE(f->UseParentFont());
    Oeffnen(f);
    TFraSchrift* fra = dlg->FraSchrift;
    EXPECT_TRUE(fra->RBFontParent->isChecked());
    EXPECT_FALSE(fra->PnFontInfos->Enabled());
    Klick(dlg->FraObjText->PnSchrift->BtnFSFett);
    EXPECT_FALSE(f->UseParentFont());
    EXPECT_TRUE(f->DefinedFontInfo()->IsBold());
    EXPECT_TRUE(fra->RBFontDefined->isChecked());
    EXPECT_TRUE(fra->PnFontInfos->Enabled());
    EXPECT_EQ(fra->CBFontName->Text(), "Liberation Sans");
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());

    // Back to the region's font on the font page; the own font stays stored.
    QTabBar* reiter = dlg->PageControl1->tabBar();
    Klick(reiter, reiter->tabRect(3).center());
    EXPECT_EQ(dlg->HelpContext(), 8);
    // Clicked near the left edge, where a radio button has its indicator, because the middle of a
    // wide one can lie beyond the part that reacts to clicks.
    Klick(fra->RBFontParent, QPoint(6, fra->RBFontParent->height() / 2));
    EXPECT_TRUE(f->UseParentFont());
    EXPECT_TRUE(f->DefinedFontInfo()->IsBold());
    EXPECT_FALSE(fra->BtnBereich->isEnabled());
}

TEST_F(FeldTextDlgTest, FontFrameKeepsStylesAcrossFamiliesWhereTheyExist)
{
    // The frame gets pointers to these font infos and writes to the own one directly, so both are
    // declared before the frame and outlive it.
    TFontInfo eigen(QStringLiteral("Liberation Sans"), 12.0f, 0xFF000000u);
    eigen.SetBold(true);
    eigen.SetItalic(true);
    TFontInfo bereich(QStringLiteral("Liberation Mono"), 10.0f, 0xFF000000u);
    TFraSchrift fra;
    int aenderungen = 0;
    fra.OnChange = [&](TObject*) { ++aenderungen; };
    fra.SetInfos(&eigen, &bereich, false, QString(), QString());
    ShowActive(&fra);
    EXPECT_EQ(aenderungen, 0);
    // 3 is the entry for bold and italic together, the two styles set above.
    EXPECT_EQ(fra.CBFontStyle->Data(), 3);
    // Typing a family's name into the closed list chooses it, as the keyboard does.
    fra.CBFontName->setFocus();
    TypeText(fra.CBFontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(eigen.Name(), "Liberation Serif");
    EXPECT_TRUE(eigen.IsBold());
    EXPECT_TRUE(eigen.IsItalic());
    // No exact number, since the name is typed letter by letter and may pass through other
    // matching families on the way.
    EXPECT_GE(aenderungen, 1);

    // A size of 200 points is the font's; the preview keeps 20.
    Eingeben(fra.FIFontSize, QStringLiteral("200"));
    EXPECT_EQ(eigen.Size(), 200.0f);
    EXPECT_EQ(fra.AktFontInfo()->Size(), 20.0f);

    // "wie Bereich" shows the parent font; a new parent font shows, the own one stays.
    Klick(fra.RBFontParent, QPoint(6, fra.RBFontParent->height() / 2));
    EXPECT_TRUE(fra.AktUseParentFont());
    EXPECT_EQ(fra.CBFontName->Text(), "Liberation Mono");
    TFontInfo neu(QStringLiteral("Liberation Sans"), 10.0f, 0xFF000000u);
    fra.UpdateParentFont(&neu);
    EXPECT_EQ(fra.CBFontName->Text(), "Liberation Sans");
    EXPECT_EQ(eigen.Name(), "Liberation Serif");
}

// A far corner is the start of the work area plus its extent minus the dialog's size: 1920 - 700 =
// 1220 and 1040 - 450 = 590. In the shifted area 64 + 1856 - 700 and 32 + 1008 - 450 give the same
// two values, so forgetting the offset would show there.
TEST(DlgButtons, CornerPositions)
{
    const QRect arbeit(0, 0, 1920, 1040);
    const QSize groesse(700, 450);
    EXPECT_EQ(DlgCornerPos(arbeit, groesse, dcTopLeft), QPoint(0, 0));
    EXPECT_EQ(DlgCornerPos(arbeit, groesse, dcTopRight), QPoint(1220, 0));
    EXPECT_EQ(DlgCornerPos(arbeit, groesse, dcBottomLeft), QPoint(0, 590));
    EXPECT_EQ(DlgCornerPos(arbeit, groesse, dcBottomRight), QPoint(1220, 590));
    // A work area beside a panel at the left and top: the far corners stay inside it.
    const QRect versetzt(64, 32, 1856, 1008);
    EXPECT_EQ(DlgCornerPos(versetzt, groesse, dcTopLeft), QPoint(64, 32));
    EXPECT_EQ(DlgCornerPos(versetzt, groesse, dcBottomRight), QPoint(1220, 590));
    EXPECT_EQ(DlgCornerPos(versetzt, groesse, dcTopRight), QPoint(1220, 32));
    EXPECT_EQ(DlgCornerPos(versetzt, groesse, dcBottomLeft), QPoint(64, 590));
}

} // namespace
