/*
 * Drives the properties dialog of the 2D barcode against a real field. A test builds the field on
 * a test layout, hands it over with Vorbereiten, works the dialog's controls and reads the result
 * from the field's getters. Edits reach the field at once, so the checks need no apply step, and
 * Abschluss(7) puts back the values the field had at Vorbereiten; whatever should survive
 * discarding must therefore be set before that call. The merge-field test also uses the
 * program-wide SeriendruckInfo and disconnects it at its start and end.
 */
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"

#include "../../document/TestLayout.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "../../ui/controls/edits/EditTestSupport.h"
#include "../../workspace/dialogs/DialogTestSupport.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "ui/properties/barcode/BarcodeMergeText.h"
#include "variables/Seriendruck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

TEST(Feld2DBarcodeDlg, PagesFollowTheTypeAndOptionsGoIntoTheField)
{
    TTestLayout layout;
    auto feld = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    feld->SetIstNeu(false);
    TDlgFeld2DBarcode dlg;
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    // QR Code: options page under the type's name, no font page.
    EXPECT_TRUE(dlg.TSOptionen->TabVisible());
    EXPECT_EQ(dlg.TSOptionen->Caption(), QStringLiteral("QR-Code - Optionen"));
    EXPECT_FALSE(dlg.TSSchrift->TabVisible());
    QComboBox* ecc = dlg.FraBarcode2DOptionen->CBQRKorrektur;
    // List entries are found by their stored value, not by position, so reordering the list
    // doesn't matter. If the value were missing, findData would give -1, nothing would be selected
    // and the check below would fail.
    ecc->setCurrentIndex(ecc->findData(4));
    EXPECT_EQ(feld->QRKorrektur(), 4);

    QComboBox* typen = dlg.FraObj2DBarcode->CBBarcodeType;
    typen->setCurrentIndex(typen->findData(int(btGS1DataMatrix)));
    EXPECT_EQ(feld->BarcodeType(), btGS1DataMatrix);
    EXPECT_TRUE(dlg.TSSchrift->TabVisible());
    EXPECT_FALSE(dlg.FraObj2DBarcode->PnLage->isEnabled());
    typen->setCurrentIndex(typen->findData(int(btCode49)));
    EXPECT_FALSE(dlg.TSOptionen->TabVisible());

    // Discarding restores the field as it was opened.
    EXPECT_FALSE(dlg.Abschluss(7));
    // The test set neither value before Vorbereiten, so QR Code and 0 are what a newly built field
    // starts with.
    EXPECT_EQ(feld->BarcodeType(), btQRCode);
    EXPECT_EQ(feld->QRKorrektur(), 0);
}

TEST(Feld2DBarcodeDlg, GS1TypesShowTheirSizeAndCorrectionOnTheGS1Page)
{
    TTestLayout layout;
    auto feld = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    feld->SetIstNeu(false);
    TDlgFeld2DBarcode dlg;
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    TFraBarcode2DOptionen* fra = dlg.FraBarcode2DOptionen;
    QComboBox* typen = dlg.FraObj2DBarcode->CBBarcodeType;
    // Asks whether the widget sits somewhere below the current page. This looks at parentage and
    // not at visibility, so it works although the dialog is never shown here. The same panel has
    // to be found under the GS1 page and then under the plain type's page, which means it changes
    // its parent with the type.
    const auto shown = [fra](QWidget* W) { return fra->PageControl1->currentWidget()->isAncestorOf(W); };
    const struct {
        TBarcode2DType Gs1, Plain;
        QWidget* Panel;
        QComboBox* List;
        int Value;
    } faelle[] = {{btGS1QRCode, btQRCode, fra->PnQROptionen, fra->CBQRKorrektur, 4},
                  {btGS1DataMatrix, btDatamatrix, fra->PnDMOptionen, fra->CBDMGroesse, 12}};
    for (const auto& f : faelle) {
        typen->setCurrentIndex(typen->findData(int(f.Gs1)));
        EXPECT_TRUE(shown(f.Panel)) << f.Gs1;
        EXPECT_TRUE(shown(fra->CBKlartext)) << "the GS1 page";
        f.List->setCurrentIndex(f.List->findData(f.Value));
        typen->setCurrentIndex(typen->findData(int(f.Plain)));
        EXPECT_TRUE(shown(f.Panel)) << "back on its own page";
        EXPECT_FALSE(shown(fra->CBKlartext));
    }
    // Both values were chosen on the GS1 page and are read after further type changes, so
    // switching types must not reset them.
    EXPECT_EQ(feld->QRKorrektur(), 4);
    EXPECT_EQ(feld->DMGroesse(), 12);

    // The prefix texts are open only for plain text on the left or the right.
    const struct {
        TFeld2DBarcode::TGS1Klartext Klartext;
        bool Offen;
    } modi[] = {{TFeld2DBarcode::ktLinks, true},     {TFeld2DBarcode::ktRechts, true},
                {TFeld2DBarcode::ktLinksTab, false}, {TFeld2DBarcode::ktRechtsTab, false},
                {TFeld2DBarcode::ktUnterEZ, false}};
    // The loop above ended on plain Data Matrix, so a GS1 type is chosen again to bring back the
    // plain-text options.
    typen->setCurrentIndex(typen->findData(int(btGS1QRCode)));
    for (const auto& m : modi) {
        fra->CBKlartext->setCurrentIndex(fra->CBKlartext->findData(int(m.Klartext)));
        EXPECT_EQ(fra->CPAIPraefix->isEnabled(), m.Offen) << m.Klartext;
    }
    fra->CBKlartext->setCurrentIndex(fra->CBKlartext->findData(int(TFeld2DBarcode::ktLinks)));
    fra->CPAIPraefix->setChecked(false);
    EXPECT_FALSE(fra->PMAIPraefixe->isEnabled()) << "the box opens the memo";
    fra->CPAIPraefix->setChecked(true);
    EXPECT_TRUE(fra->PMAIPraefixe->isEnabled());
    EXPECT_EQ(fra->PMAIPraefixe->placeholderText().split(u'\n'),
              QStringList({"Beispiel:", "(01)=GTIN      wird als \"GTIN (01) nnnn...\" ausgegeben",
                           "(21)=Seriennummer wird als \"Seriennummer (21) nnnn...\" ausgegeben"}));
}

TEST(Feld2DBarcodeDlg, PDF417ChoosesAutomaticOrACountForColumnsAndCheckDigits)
{
    TTestLayout layout;
    auto feld = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    feld->SetIstNeu(false);
    feld->SetBarcodeType(btPDF417);
    // The two settings start in opposite states: 0 columns means automatic, while 5 check digits
    // is a fixed count. Automatic check digits are stored as -1, not as 0.
    feld->SetPDFSpalten(0);
    feld->SetPDFPziffern(5);
    TDlgFeld2DBarcode dlg;
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    TFraBarcode2DOptionen* fra = dlg.FraBarcode2DOptionen;
    EXPECT_TRUE(fra->RBPDFSpaltenAuto->isChecked());
    EXPECT_FALSE(fra->IIPDFSpalten->isEnabled());
    EXPECT_EQ(fra->IIPDFSpalten->Value(), 1) << "0 shows as the smallest count";
    EXPECT_TRUE(fra->RBPDFPZiffernAnz->isChecked());
    EXPECT_TRUE(fra->IIPDFPZiffern->isEnabled());
    EXPECT_EQ(fra->IIPDFPZiffern->Value(), 5);

    // "Anzahl:" stores the count still shown; changing it while checked stores the new one.
    fra->RBPDFSpaltenAnz->setChecked(true);
    EXPECT_EQ(feld->PDFSpalten(), 1);
    EXPECT_TRUE(fra->IIPDFSpalten->isEnabled());
    int eingaben = 0;
    fra->OnInputChanged = [&eingaben](TObject*) { ++eingaben; };
    // Typing needs an active window and a box on the current page, so the dialog is shown, the
    // options page is brought to the front and pending events are handled first.
    ShowActive(&dlg);
    dlg.PageControl1->setCurrentWidget(dlg.TSOptionen);
    QCoreApplication::processEvents();
    Eingeben(fra->IIPDFSpalten, QStringLiteral("12"));
    EXPECT_EQ(feld->PDFSpalten(), 12);
    EXPECT_GT(eingaben, 0) << "typing reports itself before the value is taken";
    // 45 columns: the range message names the bounds, and the field keeps its 12.
    QString meldung;
    // The range message is modal and blocks Eingeben until it is closed. The timer is therefore
    // queued beforehand: it fires inside the message's own event loop, notes title and text and
    // closes the window. Set up after the call, it would never get its turn.
    QTimer::singleShot(0, [&meldung] {
        if (auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget())) {
            meldung = w->windowTitle() + QLatin1Char('|') + w->InfoText();
            w->close();
        }
    });
    Eingeben(fra->IIPDFSpalten, QStringLiteral("45"));
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Fehlerhafter Wert!|"))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("zwischen 1 und 30 liegen!"))) << meldung.toStdString();
    EXPECT_EQ(feld->PDFSpalten(), 12);
    // "Automatisch" stores -1 for the check digits; the other pair keeps its choice.
    fra->RBPDFPZiffernAuto->setChecked(true);
    EXPECT_EQ(feld->PDFPziffern(), -1);
    EXPECT_FALSE(fra->IIPDFPZiffern->isEnabled());
    EXPECT_TRUE(fra->RBPDFSpaltenAnz->isChecked());
    fra->IIPDFPZiffern->SetValue(3);
    EXPECT_EQ(feld->PDFPziffern(), -1) << "a disabled count is not stored";
    EXPECT_FALSE(dlg.Abschluss(7));
    // 0 and 5 are the values from before Vorbereiten, so neither the typed 12 nor the automatic -1
    // outlives discarding.
    EXPECT_EQ(feld->PDFSpalten(), 0);
    EXPECT_EQ(feld->PDFPziffern(), 5);
}

TEST(Feld2DBarcodeDlg, ContentTakesProtectedMergeFieldsAndTheColours)
{
    TTestLayout layout;
    TSeriendruckInfo& sd = SeriendruckInfo();
    // The data source is shared by the whole program, so whatever an earlier test connected is
    // dropped before the two fields are created.
    sd.Trennen();
    sd.SetFileType(sdft_Data);
    sd.CreateNewFields({"Artikel", "Preis"});
    auto feld = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    feld->SetIstNeu(false);
    feld->SetText(QStringLiteral("Nr. »Artikel«"));
    TDlgFeld2DBarcode dlg;
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    TFraObj2DBarcode* fra = dlg.FraObj2DBarcode;
    ASSERT_TRUE(fra->MergeBar->TBSerInsert->isEnabled());
    // No records: the record bar stays off.
    EXPECT_FALSE(fra->MergeBar->TBSerDruck2->isEnabled());
    // The stored reference is protected.
    QTextCursor c(fra->REText->document());
    // Position 8 lies between the t and the i of »Artikel«, since "Nr. " takes 0 to 3 and the
    // opening guillemet 4. Backspace would remove the t.
    c.setPosition(8);
    fra->REText->setTextCursor(c);
    SendKey(fra->REText, Qt::Key_Backspace);
    EXPECT_EQ(feld->Text(), QStringLiteral("Nr. »Artikel«"));

    fra->REText->moveCursor(QTextCursor::End);
    fra->MergeBar->PMFields->actions().value(1)->trigger();
    EXPECT_EQ(feld->Text(), QStringLiteral("Nr. »Artikel«»Preis«"));
    // The first 13 characters are the old text, and »Preis« fills 13 to 19. A cursor at 16 reports
    // the format of the character before it, the r at 15, which lies inside the inserted
    // reference.
    c.setPosition(16);
    EXPECT_TRUE(c.charFormat().boolProperty(RichEditRtf::ProtectedProperty));

    fra->CBBarColor->SetGPColor(0x800000FF);
    // The handler is called by hand with the box as sender, which passes the colour on without a
    // colour dialog.
    fra->CBBarColor->OnChanged(fra->CBBarColor);
    EXPECT_EQ(feld->BarColor(), 0x800000FFu);
    EXPECT_FALSE(dlg.Abschluss(7));
    EXPECT_EQ(feld->Text(), QStringLiteral("Nr. »Artikel«"));
    EXPECT_EQ(feld->BarColor(), 0xFF000000u);
    sd.Trennen();
}
