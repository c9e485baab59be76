/*
 * Drives the properties dialog of the linear barcode, with its content, add-on and option pages,
 * against a real field. The fixture owns layout, field and dialog; a test sets the field's
 * starting values, calls Vorbereiten, works the controls and compares the field's getters, since
 * edits are written to the field directly. Abschluss(7) discards them and restores the state from
 * Vorbereiten. Tests with merge fields go through the program-wide SeriendruckInfo, which they
 * fill before Vorbereiten, so that the dialog finds the source, and disconnect at the end.
 */
#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"

#include "../../document/TestLayout.h"
#include "../../ui/controls/edits/EditTestSupport.h"
#include "../../workspace/dialogs/DialogTestSupport.h"
#include "common/UnitLabel.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "ui/properties/barcode/BarcodeMergeText.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "variables/Seriendruck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct FeldStrichcodeDlgTest : ::testing::Test {
    TTestLayout layout;
    // The raw pointer is for convenient use and the next member owns the object, so their order
    // must stay. Destruction runs backwards: the dialog goes before the field it was given, and
    // the field before the layout it was built on.
    TFeldStrichcode* feld = new TFeldStrichcode(layout.Bereich(), nullptr, 50, 50);
    std::unique_ptr<TFeldStrichcode> owner{feld};
    TDlgFeldStrichcode dlg;

    void SetUp() override
    {
        feld->SetWidth(500);
        feld->SetHeight(300);
        feld->SetIstNeu(false);
    }

    void Waehle(TBarcode1DType Type)
    {
        // The type is chosen through the list and not set on the field, so that the dialog's own
        // reaction to the change is what gets tested.
        QComboBox* typen = dlg.FraObjStrichcode->CBBarcodeType;
        typen->setCurrentIndex(typen->findData(int(Type)));
    }
};

} // namespace

TEST_F(FeldStrichcodeDlgTest, TypeChoosesPagesAndOptions)
{
    feld->SetBarcodeType(btISBN);
    dlg.Vorbereiten(feld, nullptr, 0);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    // ISBN shows the EAN options, but no add-on page.
    EXPECT_EQ(fra->PageControl1->currentWidget(), fra->TSEAN);
    EXPECT_FALSE(dlg.TSZusatz->TabVisible());

    Waehle(btEAN13);
    EXPECT_TRUE(dlg.TSZusatz->TabVisible());
    dlg.PageControl1->SetActivePage(dlg.TSZusatz);
    // Code 128 hides the add-on page while it is shown and returns to the first page.
    Waehle(bt128Auto);
    EXPECT_EQ(feld->BarcodeType(), bt128Auto);
    EXPECT_FALSE(dlg.TSZusatz->TabVisible());
    EXPECT_EQ(dlg.PageControl1->ActivePage(), dlg.TSStrichcodeInfos);
    EXPECT_EQ(fra->PageControl1->currentWidget(), fra->TSNormal);
    // The dialog is never shown in this test, so isVisible would be false for every control.
    // isHidden reports whether this box itself was hidden, whatever its window does.
    EXPECT_TRUE(fra->CBCheckDigit->isHidden());
    Waehle(btC39N);
    EXPECT_FALSE(fra->CBCheckDigit->isHidden());
    dlg.Abschluss(7);
}

TEST_F(FeldStrichcodeDlgTest, EditsGoIntoTheFieldAndDiscardingRestoresIt)
{
    feld->SetText(QStringLiteral("vorher"));
    feld->SetHorzAbstand(10);
    feld->SetVertAbstand(0);
    dlg.Vorbereiten(feld, nullptr, 0);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    ShowActive(&dlg);
    Eingeben(fra->FIHorzAbstand, QStringLiteral("2,5"));
    // The box takes millimetres with a decimal comma while the field stores tenths of a
    // millimetre, so 2,5 becomes 25.
    EXPECT_EQ(feld->HorzAbstand(), 25);
    // A margin outside 0 … 100 mm shows the range message and is not taken.
    QStringList zeilen;
    // Queued before the input because the range message is modal: the timer runs in the message's
    // event loop, records the text and closes it. Otherwise Eingeben would wait for a user and
    // never return.
    QTimer::singleShot(0, [&zeilen] {
        if (auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget())) {
            zeilen << w->InfoText();
            w->close();
        }
    });
    Eingeben(fra->FIVertAbstand, QStringLiteral("150"));
    EXPECT_TRUE(zeilen.join(u' ').contains(QStringLiteral("zwischen 0,0 und 100,0 liegen!")))
        << zeilen.join(u'|').toStdString();
    EXPECT_EQ(feld->VertAbstand(), 0);
    TypeText(fra->REText, QStringLiteral("»Artikel«"));
    EXPECT_EQ(feld->Text(), QStringLiteral("vorher»Artikel«"));
    // The text is already in the field, yet the timer still runs after typing. FlushTyping ends
    // that wait at once, so the test doesn't depend on the timer's interval.
    EXPECT_TRUE(fra->Timer1->isActive());
    fra->FlushTyping();
    EXPECT_FALSE(fra->Timer1->isActive());
    fra->CBOhneBlanks->setChecked(true);
    EXPECT_TRUE(feld->OhneBlanks());

    // "Verwerfen" brings back the state at opening.
    EXPECT_FALSE(dlg.Abschluss(7));
    EXPECT_EQ(feld->Text(), QStringLiteral("vorher"));
    EXPECT_EQ(feld->HorzAbstand(), 10);
    EXPECT_FALSE(feld->OhneBlanks());
}

TEST_F(FeldStrichcodeDlgTest, ColourBoxesShowAndStoreTheColoursWithTheirOpacity)
{
    feld->SetBarColor(0xFF102030);
    feld->SetBackColor(0); // no background
    dlg.Vorbereiten(feld, nullptr, 0);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    EXPECT_EQ(fra->CBBarColor->GetGPColor(), 0xFF102030u);
    EXPECT_EQ(fra->CBBackColor->GetGPColor(), 0u);

    // The colour dialog's answer: pure red (a BGR colour value) at half opacity.
    fra->CBBarColor->OnBtnClick = [](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        Color = 0x0000FF;
        Alpha = 0x80;
        Changed = true;
    };
    fra->CBBarColor->BtnClick();
    // The answer 0x0000FF has red in its lowest byte, whereas the field keeps alpha, red, green
    // and blue from the top down. With the opacity 0x80 in front the result is 0x80FF0000.
    EXPECT_EQ(feld->BarColor(), 0x80FF0000u);
    EXPECT_EQ(feld->BackColor(), 0u);
    EXPECT_FALSE(dlg.Abschluss(7));
    EXPECT_EQ(feld->BarColor(), 0xFF102030u);
}

TEST_F(FeldStrichcodeDlgTest, MergeFieldReferencesAreInsertedFromTheMenuAndChangedOnlyWhole)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.Trennen();
    sd.SetFileType(sdft_Data);
    sd.CreateNewFields({"Artikel", "Preis"});
    feld->SetText(QStringLiteral("»Artikel«-"));
    dlg.Vorbereiten(feld, nullptr, 0);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    ASSERT_TRUE(fra->TBSerInsert->isEnabled());
    ASSERT_EQ(fra->PMFields->actions().size(), 2);
    EXPECT_EQ(fra->PMFields->actions().value(1)->text(), QStringLiteral("Preis"));

    // The stored reference is protected: a Backspace inside it changes nothing.
    QTextCursor c = fra->REText->textCursor();
    // Position 4 is between the t and the i of »Artikel«, so Backspace would break the reference
    // if it were let through.
    c.setPosition(4);
    fra->REText->setTextCursor(c);
    SendKey(fra->REText, Qt::Key_Backspace);
    EXPECT_EQ(feld->Text(), QStringLiteral("»Artikel«-"));

    // Inserted at the end from the menu; what is typed after it stays plain.
    fra->REText->moveCursor(QTextCursor::End);
    fra->PMFields->actions().value(1)->trigger();
    EXPECT_EQ(feld->Text(), QStringLiteral("»Artikel«-»Preis«"));
    TypeText(fra->REText, QStringLiteral("1"));
    EXPECT_EQ(feld->Text(), QStringLiteral("»Artikel«-»Preis«1"));
    QTextCursor pruef(fra->REText->document());
    // A cursor reports the format of the character before it. »Artikel«- takes 0 to 9 and »Preis«
    // 10 to 16, so position 13 looks at the r inside the reference, while 18 looks at the typed 1
    // at index 17.
    pruef.setPosition(13);
    EXPECT_TRUE(pruef.charFormat().boolProperty(RichEditRtf::ProtectedProperty));
    pruef.setPosition(18);
    EXPECT_FALSE(pruef.charFormat().boolProperty(RichEditRtf::ProtectedProperty));
    // Enter is not taken: the content stays one line.
    SendKey(fra->REText, Qt::Key_Return);
    EXPECT_EQ(feld->Text(), QStringLiteral("»Artikel«-»Preis«1"));

    EXPECT_FALSE(dlg.Abschluss(7));
    sd.Trennen();
}

namespace {

// A data source of the program's own kind with three records.
void DreiArtikel(SD_FileType Art = sdft_Data)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.Trennen();
    sd.SetFileType(Art);
    sd.CreateNewFields({"Artikel", "Preis"});
    // The first line repeats the field names and the other three are the records, with columns
    // separated by tabs. The tests rely on there being exactly three.
    sd.ImportDataBuffer({"Artikel\tPreis", "4006381333931\t1,99", "4000417025005\t2,49", "4012345678901\t0,99"});
    sd.GetFilteredRecords();
    // Record numbers count from 0 here, so this selects the first one, which the dialog's record
    // box shows as 1.
    sd.SetFilteredNo(0);
}

} // namespace

TEST_F(FeldStrichcodeDlgTest, RecordBarStepsThroughTheRecordsAndReportsEachStep)
{
    SeriendruckInfo().Trennen();
    dlg.Vorbereiten(feld, nullptr, 0);
    TBarcodeMergeBar* bar = dlg.FraObjStrichcode->MergeBar;
    // Without a data source neither bar can be used.
    EXPECT_FALSE(bar->TBSerInsert->isEnabled());
    EXPECT_FALSE(bar->TBSerDruck2->isEnabled());
    EXPECT_FALSE(dlg.FraBarcodeZusatz->TBZTSerInsert->isEnabled());
    EXPECT_FALSE(dlg.Abschluss(7));

    DreiArtikel();
    // The same dialog is prepared a second time, and it has to pick up the source that has
    // appeared since the first time.
    dlg.Vorbereiten(feld, nullptr, 0);
    ASSERT_TRUE(bar->TBSerDruck2->isEnabled());
    EXPECT_TRUE(dlg.FraBarcodeZusatz->TBZTSerInsert->isEnabled());
    EXPECT_EQ(bar->NESDRecNo->Value(), 1);
    EXPECT_FALSE(bar->TBSDFirst->isEnabled());
    EXPECT_FALSE(bar->TBSDPrev->isEnabled());
    EXPECT_TRUE(bar->TBSDNext->isEnabled());
    // The edit button also depends on whether the program has installed a record editor, so the
    // expectation follows that hook and holds with or without it.
    EXPECT_TRUE(bar->TBSDEdit->isEnabled() == static_cast<bool>(ObjTextDialogs.DatenBearbeiten));
    QStringList berichte;
    dlg.FraObjStrichcode->OnSDChanged = [&](TObject*) { berichte << QStringLiteral("SD"); };
    // The dialog's own handler is kept and called from the replacement, so the order of reports
    // can be recorded while the dialog goes on reacting as before.
    const TNotifyEvent changed = dlg.FraObjStrichcode->OnChanged;
    dlg.FraObjStrichcode->OnChanged = [&](TObject* Sender) {
        berichte << QStringLiteral("Changed");
        changed(Sender);
    };

    bar->TBSDNext->Click();
    EXPECT_EQ(SeriendruckInfo().FilteredNo(), 1);
    EXPECT_EQ(bar->NESDRecNo->Value(), 2);
    // One step gives one report of each kind, and the record change comes before the general one.
    EXPECT_EQ(berichte, QStringList({"SD", "Changed"}));
    bar->TBSDLast->Click();
    EXPECT_EQ(SeriendruckInfo().FilteredNo(), 2);
    EXPECT_FALSE(bar->TBSDNext->isEnabled());
    EXPECT_FALSE(bar->TBSDLast->isEnabled());
    EXPECT_TRUE(bar->TBSDFirst->isEnabled());
    // A number beyond the records shows the last one, a number below them the first.
    for (auto [getippt, erwartet] : {std::pair{99, 3}, std::pair{-4, 1}, std::pair{2, 2}}) {
        bar->NESDRecNo->SetValue(getippt);
        // The number is taken when the box is left, so that event is raised by hand. With three
        // records, 99 is pulled back to 3 and selects index 2, while -4 is raised to 1 and selects
        // index 0.
        bar->NESDRecNo->OnExit(bar->NESDRecNo);
        EXPECT_EQ(bar->NESDRecNo->Value(), erwartet) << getippt;
        EXPECT_EQ(SeriendruckInfo().FilteredNo(), erwartet - 1) << getippt;
    }
    EXPECT_FALSE(dlg.Abschluss(7));

    // The record editor belongs to the program's own data files only.
    DreiArtikel(sdft_Text);
    dlg.Vorbereiten(feld, nullptr, 0);
    EXPECT_TRUE(bar->TBSerDruck2->isEnabled());
    EXPECT_FALSE(bar->TBSDEdit->isEnabled());
    EXPECT_FALSE(dlg.Abschluss(7));
    SeriendruckInfo().Trennen();
}

TEST_F(FeldStrichcodeDlgTest, AddOnTakesMergeFieldsFromItsMenuButShowsStoredReferencesPlain)
{
    DreiArtikel();
    feld->SetBarcodeType(btEAN13);
    feld->SetZusText(QStringLiteral("»Preis«"));
    dlg.Vorbereiten(feld, nullptr, 1);
    TFraBarcodeZusatz* fra = dlg.FraBarcodeZusatz;
    ASSERT_EQ(fra->PMFields->actions().size(), 2);
    QTextCursor c(fra->REZusText->document());
    // Position 2 looks at the P inside the stored »Preis«. Unlike in the content box, a reference
    // that was already there on opening carries no protection; only one inserted from the menu
    // does.
    c.setPosition(2);
    EXPECT_FALSE(c.charFormat().boolProperty(RichEditRtf::ProtectedProperty));

    fra->REZusText->moveCursor(QTextCursor::Start);
    fra->PMFields->actions().value(0)->trigger();
    EXPECT_EQ(feld->ZusText(), QStringLiteral("»Artikel«»Preis«"));
    // The inserted reference changes only as a whole: a Backspace inside it is refused.
    c.setPosition(4);
    fra->REZusText->setTextCursor(c);
    SendKey(fra->REZusText, Qt::Key_Backspace);
    EXPECT_EQ(feld->ZusText(), QStringLiteral("»Artikel«»Preis«"));
    // Its whole selection goes.
    c.setPosition(0);
    // Positions 0 to 9 cover »Artikel« with both guillemets, exactly the inserted reference and
    // nothing of the one behind it.
    c.setPosition(9, QTextCursor::KeepAnchor);
    fra->REZusText->setTextCursor(c);
    SendKey(fra->REZusText, Qt::Key_Delete);
    EXPECT_EQ(feld->ZusText(), QStringLiteral("»Preis«"));
    EXPECT_FALSE(dlg.Abschluss(7));
    EXPECT_EQ(feld->ZusText(), QStringLiteral("»Preis«"));
    SeriendruckInfo().Trennen();
}

// The distance of the plain-text line reads in millimetres for every linear code that offers it.
TEST_F(FeldStrichcodeDlgTest, EveryTypeShowsMillimetresAfterTheTextDistance)
{
    dlg.Vorbereiten(feld, nullptr, 0);
    // The loop below asks isVisible, which is true only inside a window that is itself shown.
    // Without this call every type would be skipped.
    ShowActive(&dlg);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    QComboBox* typen = fra->CBBarcodeType;
    int32_t mitAbstand = 0;
    for (int i = 0; i < typen->count(); ++i) {
        typen->setCurrentIndex(i);
        // Lets the page change triggered by the new type finish before visibility and the label's
        // place are examined.
        QApplication::processEvents();
        if (!fra->FIVertTextAbst->isVisible())
            continue;
        ++mitAbstand;
        EXPECT_EQ(UnitBeside(fra->FIVertTextAbst), QStringLiteral("mm")) << typen->itemText(i).toStdString();
    }
    // Types without the text distance are skipped above, so this lower bound keeps the test from
    // passing when the box hardly ever appears.
    EXPECT_GE(mitAbstand, 20) << "of " << typen->count() << " types";
    dlg.Abschluss(7);
}

TEST_F(FeldStrichcodeDlgTest, BothBarcodeDialogsShowTheMarginsWithTheirUnitBesideEachBox)
{
    dlg.Vorbereiten(feld, nullptr, 0);
    ShowActive(&dlg);
    TFraObjStrichcode* fra = dlg.FraObjStrichcode;
    EXPECT_EQ(UnitBeside(fra->FIHorzAbstand), QStringLiteral("mm"));
    EXPECT_EQ(UnitBeside(fra->FIVertAbstand), QStringLiteral("mm"));

    auto zwei = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    zwei->SetIstNeu(false);
    // Declared after its field, so this dialog is destroyed first and doesn't outlive the field it
    // was given.
    TDlgFeld2DBarcode dlg2;
    dlg2.Vorbereiten(zwei.get(), nullptr, 0);
    ShowActive(&dlg2);
    EXPECT_EQ(UnitBeside(dlg2.FraObj2DBarcode->FIHorzAbstand), QStringLiteral("mm"));
    EXPECT_EQ(UnitBeside(dlg2.FraObj2DBarcode->FIVertAbstand), QStringLiteral("mm"));
}
