// A person's first labels, through the real main window and nothing else: a new layout on a standard sheet,
// an address file attached through the mail-merge bar, a text field drawn with the mouse and typed, every
// record printed into a PDF file, the layout saved, the program closed and started again on the file.
#include "app/ProgramParts.h"
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MailMergeBar.h"
#include "app/mainwindow/MainActions.h"
#include "mainwindow/ModalAnswerer.h"
#include "print/AddressPrint.h"

#include "common/EventWait.h"

#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/dialogs/DlgButtons.h"
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"
#include "variables/DruckStartDlg.h"
#include "ui/controls/PrinterList.h"
#include "variables/DruckenDlg.h"
#include "variables/Seriendruck.h"
#include "variables/TextImportDlg.h"
#include "workspace/dialogs/EtikettenAssistentDlg.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/layoutwindow/Preview.h"
#include "workspace/undo/UndoRedoStuff.h"

#include "ui/controls/MouseSupport.h"
#include "ui/controls/edits/EditTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <memory>

namespace {

void Click(QWidget* W) { MouseClick(W, W->rect().center()); }

// A click into an editor. Qt moves the focus only for a spontaneous click, which a sent event is not: the
// focus change of the real click is made here.
void ClickInto(QWidget* W)
{
    Click(W);
    W->setFocus(Qt::MouseFocusReason);
}

// A click on the row of a list whose text passes Match; false when there is none.
bool ClickRow(QListWidget* List, const std::function<bool(const QString&)>& Match)
{
    for (int i = 0; i < List->count(); ++i)
        if (Match(List->item(i)->text())) {
            List->scrollToItem(List->item(i));
            MouseClick(List->viewport(), List->visualItemRect(List->item(i)).center());
            return true;
        }
    return false;
}

QStringList Rows(QListWidget* List)
{
    QStringList rows;
    for (int i = 0; i < List->count(); ++i)
        rows << List->item(i)->text();
    return rows;
}

// The file dialog as a user answers it: the name typed into its file name box, then Return.
void AnswerFileDialog(QFileDialog* Dialog, const QString& Path)
{
    auto* edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    Click(edit);
    edit->selectAll();
    TypeText(edit, Path);
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

class FirstLabels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramParts(); }
    void SetUp() override
    {
        // A fresh installation: the standard sheets are put into the empty folders.
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetDefault();
        Start({QStringLiteral("tagora")});
    }
    void TearDown() override
    {
        LayoutModified = false;
        Form.reset();
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetFileName(QString());
        SharedPrinter()->SetFileName(QString());
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    // The program's own start with its command line.
    void Start(const QStringList& Args)
    {
        Form = std::make_unique<TFrmMain>();
        Form->StartIdleSteps(Args);
        ASSERT_TRUE(WaitUntil([this] { return Form->WasVisible(); }));
        QApplication::setActiveWindow(Form.get());
        QApplication::processEvents();
    }
    QAction* Action(const char* Name) { return Form->Actions()->Item(QString::fromLatin1(Name)); }
    // The tool button of a command, on any of the window's tool bars.
    QAbstractButton* ToolButton(QAction* Command)
    {
        for (QToolBar* bar : Form->findChildren<QToolBar*>())
            if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(Command)); b && b->isVisible())
                return b;
        return nullptr;
    }
    void Press(QAction* Command)
    {
        QAbstractButton* b = ToolButton(Command);
        ASSERT_NE(b, nullptr) << Command->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << Command->objectName().toStdString();
        Click(b);
    }
    // A click on the command's item in a menu of the menu bar.
    void Choose(const char* Menu, QAction* Command)
    {
        QMenu* menu = Form->Actions()->Menu(QString::fromUtf8(Menu));
        ASSERT_NE(menu, nullptr);
        menu->popup(Form->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(menu->actions().contains(Command)) << Menu;
        ASSERT_TRUE(Command->isEnabled()) << Command->objectName().toStdString();
        MouseClick(menu, menu->actionGeometry(Command).center());
    }
    // The layout window shows the current label whole at its true size in the label view, which spans at
    // least 210 × 140 mm: its share of the sheet area is its share of the view.
    void ExpectLabelShown()
    {
        TPreview* p = Form->LayoutWindow()->Preview();
        const TGPRectF r = AktBereich->PaintRect();
        const QRectF shown = p->SheetTransform().mapRect(QRectF(r.X, r.Y, r.Width, r.Height));
        const TRect& sheet = p->SheetRect();
        EXPECT_NEAR(shown.width(), sheet.Width() * r.Width / std::max(2100.0f, r.Width), 2);
        EXPECT_NEAR(shown.height(), sheet.Height() * r.Height / std::max(1400.0f, r.Height), 2);
    }
    // A mouse drag on the layout window between two points of the sheet (tenths of a millimetre).
    void Drag(QPointF From, QPointF To)
    {
        QWidget* preview = Form->LayoutWindow()->Preview();
        const QTransform t = Form->LayoutWindow()->Preview()->SheetTransform();
        MousePress(preview, t.map(From).toPoint());
        for (int i = 1; i <= 8; ++i)
            MouseMove(preview, t.map(From + (To - From) * i / 8.0).toPoint());
        MouseRelease(preview, t.map(To).toPoint());
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Form;
};

} // namespace

TEST_F(FirstLabels, ANewLayoutIsMergePrintedSavedAndOpenedAgain)
{
    const QString adressen = Dir.filePath(QStringLiteral("adressen.csv"));
    QStringList namen;
    ASSERT_TRUE(WriteHundredAddresses(adressen, namen));
    const QString pdf = Dir.filePath(QStringLiteral("etiketten.pdf"));
    const QString layoutDatei = Dir.filePath(QStringLiteral("Adressen.tgl"));

    // Every window the commands open is answered here, by clicks and keys on its own controls.
    QString fileToGive;
    QStringList seen;
    bool sheetChosen = false, sheetConfirmed = false, printerChosen = false;
    TModalAnswerer answer([&](QWidget* w) {
        if (!w->isVisible())
            return;
        // The window manager makes a new dialog the active window.
        QApplication::setActiveWindow(w);
        seen << QString::fromLatin1(w->metaObject()->className());
        if (auto* d = dynamic_cast<TDlgLayoutBlatt*>(w)) {
            if (!sheetChosen) {
                sheetChosen = true;
                // The assistant, answered below; the sheet dialog is answered again once it is back.
                Click(d->BtnAuswaehlen);
                return;
            }
            if (sheetConfirmed)
                return;
            sheetConfirmed = true;
            EXPECT_EQ(d->EtiBlatt()->Etikett1()->Spalten(), 3);
            // Labels with a mail-merge source, on the page of how the sheet is printed.
            QTabBar* tabs = d->PCSeiten->tabBar();
            for (int i = 0; i < tabs->count(); ++i)
                if (d->PCSeiten->widget(i)->isAncestorOf(d->CBDruckArt))
                    MouseClick(tabs, tabs->tabRect(i).center());
            Click(d->CBDruckArt);
            d->CBDruckArt->hidePopup();
            SendKey(d->CBDruckArt, Qt::Key_Down);
            EXPECT_EQ(d->CBDruckArt->currentText(), QStringLiteral("Seriendruck"));
            Click(d->BtnUebernehmen);
        } else if (auto* d = dynamic_cast<TDlgEtiAssistent*>(w)) {
            Click(d->RBDINA4);
            Click(d->BtnWeiter);
            EXPECT_TRUE(ClickRow(d->LBEtikettenTypen, [](const QString& t) { return t.startsWith("rechteckige"); }))
                << Rows(d->LBEtikettenTypen).join('|').toStdString();
            Click(d->BtnWeiter);
            EXPECT_TRUE(ClickRow(d->LBSpalten, [](const QString& t) { return t.startsWith(u'3'); }))
                << Rows(d->LBSpalten).join('|').toStdString();
            EXPECT_TRUE(ClickRow(d->LBReihen, [](const QString& t) { return t.startsWith(u'8'); }))
                << Rows(d->LBReihen).join('|').toStdString();
            Click(d->BtnWeiter);
            EXPECT_TRUE(ClickRow(d->LBEtikettenMasse, [](const QString& t) {
                return t.contains(QRegularExpression(QStringLiteral("70[,.]0+ \\D+ 37[,.]0+|70 \\D+ 37")));
            })) << Rows(d->LBEtikettenMasse).join('|').toStdString();
            Click(d->BtnWeiter); // "Verwenden"
        } else if (auto* d = qobject_cast<QInputDialog*>(w)) {
            // Not among the favourites.
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text().remove(u'&') == QStringLiteral("Nein"))
                    Click(b);
        } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
            AnswerFileDialog(d, fileToGive);
        } else if (auto* d = dynamic_cast<TFrmTextImport*>(w)) {
            EXPECT_TRUE(d->RBKomma->isChecked());
            Click(d->BtnWeiter);
            MouseClick(d->RBDoppelte, QPoint(6, d->RBDoppelte->height() / 2)); // the quote character
            Click(d->BtnWeiter);
            Click(d->BtnWeiter);
        } else if (auto* d = dynamic_cast<TDlgFeldText*>(w)) {
            TFraObjText* fra = d->FraObjText;
            QTabBar* tabs = fra->PCTextQuelle->tabBar();
            MouseClick(tabs, tabs->tabRect(1).center()); // the merge text
            ASSERT_TRUE(fra->RESDText->isVisible());
            ClickInto(fra->RESDText);
            ASSERT_EQ(QApplication::focusWidget(), fra->RESDText);
            TypeText(QApplication::focusWidget(), QStringLiteral("»Name«"));
            SendKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            TypeText(QApplication::focusWidget(), QStringLiteral("»Ort«"));
            Click(d->FraDlgButtons->BtnUebernehmen);
        } else if (auto* d = dynamic_cast<TDlgDrucken*>(w)) {
            if (!printerChosen) {
                printerChosen = true;
                Click(d->BtnDrucker); // the printer set-up, answered below
            }
            EXPECT_EQ(d->TxtDrucker->PrinterName(), PdfPrinterName);
            Click(d->RBSeriendruck);
            EXPECT_TRUE(d->RBSeriendruck->isChecked());
            Click(d->RBSDAlles);
            EXPECT_TRUE(d->RBSDAlles->isChecked());
            EXPECT_TRUE(d->TxtAnzahlen->text().startsWith(QStringLiteral("Es werden 100 Etiketten bedruckt")));
            Click(d->BtnOK);
        } else if (auto* d = qobject_cast<QPrintDialog*>(w)) {
            // The PDF file is the last entry of the printer list.
            auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            printers->setFocus();
            SendKey(printers, Qt::Key_End);
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(name->isEnabled());
            Click(name);
            name->selectAll();
            TypeText(name, pdf);
            auto* box = d->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            Click(box->button(QDialogButtonBox::Ok));
        } else if (auto* d = dynamic_cast<TDlgDruckStart*>(w)) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Weiter"))
                    Click(b); // from the first label
        } else if (AnswerMessage(w, QStringLiteral("Im Moment nicht"))) {
            // the mail-merge question of a new layout: the source comes from the bar
        } else {
            const auto* box = qobject_cast<QMessageBox*>(w);
            ADD_FAILURE() << "unexpected window " << w->metaObject()->className() << ' '
                          << (box ? box->text() : w->windowTitle()).toStdString();
        }
    });

    // New: the DIN A4 sheet of 3 × 8 labels of 70 × 37 mm, chosen in the assistant.
    Press(Action("AcDateiNeu"));
    const TEtikettenBlatt* blatt = Form->Layout()->EtikettenBlatt();
    ASSERT_NE(blatt, nullptr);
    const TEtikettenInfo* eti = blatt->Etikett1();
    EXPECT_EQ(blatt->BlattFormat(), bfDIN_A4);
    EXPECT_EQ(eti->Spalten(), 3);
    EXPECT_EQ(eti->Reihen(), 8);
    EXPECT_FLOAT_EQ(eti->Breite(), 700);
    EXPECT_FLOAT_EQ(eti->Hoehe(), 370);
    EXPECT_EQ(Form->Layout()->DruckArt(), daSeriendruck);
    ExpectLabelShown();

    // The address file through the mail-merge bar and its import wizard.
    fileToGive = adressen;
    Press(Form->MailMergeBar()->AcSDQuelleVorhanden);
    TSeriendruckInfo& sd = SeriendruckInfo();
    ASSERT_EQ(sd.RecordCount(), 100);
    EXPECT_EQ(sd.GetFieldValue(41, 0), namen[41] + QStringLiteral(", Anna"));
    EXPECT_EQ(Form->MailMergeBar()->TxtSerDruckDatei->text(), adressen);

    // A text field drawn with its tool; its dialog opens on it and takes the typed merge text.
    Press(Action("AcFelderText"));
    const TGPRectF bereich = AktBereich->PaintRect();
    Drag({bereich.X + 50, bereich.Y + 40}, {bereich.X + 650, bereich.Y + 300});
    ASSERT_NE(AktFeld, nullptr);
    auto* feld = dynamic_cast<TFeldText*>(AktFeld);
    ASSERT_NE(feld, nullptr);
    EXPECT_TRUE(feld->Seriendruck());
    EXPECT_EQ(feld->SDText(), QStringLiteral("»Name«\r\n»Ort«"));
    EXPECT_EQ(AktLayer()->Felder().size(), 1u);

    // Every record printed into the PDF file chosen in the printer set-up.
    QFile::remove(pdf);
    Choose("&Datei", Action("AcDateiDrucken"));
    EXPECT_TRUE(printerChosen);
    ASSERT_TRUE(QFile::exists(pdf)) << seen.join(' ').toStdString();

    const std::vector<TPdfWort> woerter = PdfWoerter(pdf);
    ASSERT_FALSE(woerter.empty());
    EXPECT_EQ(woerter.back().Seite, 4) << "five pages";
    // Record i on label i: its sheet, row and column. The field's middle on the first label; labels follow
    // row by row.
    const double mitteX = feld->PosX() + feld->Width() / 2, oben = feld->PosY(), unten = feld->PosY() + feld->Height();
    double ersteZeile = 0;
    for (int i = 0; i < 100; ++i) {
        size_t w = 0;
        while (w < woerter.size() && woerter[w].Text != namen[i] && woerter[w].Text != namen[i] + u',')
            ++w;
        ASSERT_LT(w, woerter.size()) << qPrintable(namen[i]);
        const TPdfWort& wort = woerter[w];
        const int platz = i % 24;
        const double x = eti->RandLinks() + (eti->Breite() + eti->HorzAbst()) * (platz % 3);
        const double y = eti->RandOben() + (eti->Hoehe() + eti->VertAbst()) * (platz / 3);
        EXPECT_EQ(wort.Seite, i / 24) << qPrintable(namen[i]);
        if (i == 41) {
            // The name with its quoted comma: the whole line is centred.
            ASSERT_LT(w + 1, woerter.size());
            EXPECT_EQ(woerter[w + 1].Text, QStringLiteral("Anna"));
            EXPECT_NEAR((wort.X0 + woerter[w + 1].X1) / 2, (x + mitteX) / 10, 0.5) << qPrintable(namen[i]);
        } else {
            EXPECT_NEAR((wort.X0 + wort.X1) / 2, (x + mitteX) / 10, 0.5) << qPrintable(namen[i]);
        }
        EXPECT_GT(wort.Y0, (y + oben) / 10) << qPrintable(namen[i]);
        EXPECT_LT(wort.Y1, (y + unten) / 10) << qPrintable(namen[i]);
        // Every name stands at the same height in its label as the first.
        if (i == 0)
            ersteZeile = wort.Y0 - y / 10;
        EXPECT_NEAR(wort.Y0 - y / 10, ersteZeile, 0.5) << qPrintable(namen[i]);
    }

    // Saved through "Speichern unter", the program closed and started again on the file.
    fileToGive = layoutDatei;
    const QString blattName = blatt->Bezeichnung();
    const std::array<float, 4> feldRect{feld->PosX(), feld->PosY(), feld->Width(), feld->Height()};
    Choose("&Datei", Action("AcDateiSpeichernUnter"));
    QFile gespeichert(layoutDatei);
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly)) << seen.join(' ').toStdString();
    const QByteArray bytes = gespeichert.readAll();
    gespeichert.close();
    EXPECT_FALSE(LayoutModified);
    Choose("&Datei", Action("AcDateiBeenden"));
    EXPECT_FALSE(Form->isVisible());
    Form.reset();
    sd.Trennen();

    Start({QStringLiteral("tagora"), QStringLiteral("-file=") + layoutDatei});
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - Adressen")));
    ExpectLabelShown();
    const TEtikettenBlatt* wieder = Form->Layout()->EtikettenBlatt();
    ASSERT_NE(wieder, nullptr);
    EXPECT_EQ(wieder->Bezeichnung(), blattName);
    EXPECT_EQ(wieder->Etikett1()->Spalten(), 3);
    EXPECT_EQ(wieder->Etikett1()->Reihen(), 8);
    EXPECT_FLOAT_EQ(wieder->Etikett1()->Breite(), 700);
    EXPECT_FLOAT_EQ(wieder->Etikett1()->Hoehe(), 370);
    EXPECT_EQ(Form->Layout()->DruckArt(), daSeriendruck);
    ASSERT_EQ(AktLayer()->Felder().size(), 1u);
    auto* geladen = dynamic_cast<TFeldText*>(AktLayer()->Felder()[0]);
    ASSERT_NE(geladen, nullptr);
    EXPECT_EQ(geladen->SDText(), QStringLiteral("»Name«\r\n»Ort«"));
    EXPECT_EQ((std::array<float, 4>{geladen->PosX(), geladen->PosY(), geladen->Width(), geladen->Height()}), feldRect);
    EXPECT_EQ(sd.FileName(), adressen);
    EXPECT_EQ(sd.RecordCount(), 100);
    EXPECT_EQ(Form->MailMergeBar()->TxtSerDruckDatei->text(), adressen);

    QFile::remove(layoutDatei);
    Choose("&Datei", Action("AcDateiSpeichern"));
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
    EXPECT_TRUE(gespeichert.readAll() == bytes) << "saved again, the file is the same";
}

// The kinds reach the main window through their descriptions alone: each tool names a command of the
// catalogue with its picture and handler, and each page menu lists the pages of the kind's dialog.
TEST_F(FirstLabels, EachKindsToolIsACatalogueCommandWithPictureAndHandler)
{
    for (const TFieldKind* kind : FieldKinds()) {
        if (kind->ToolAction.isEmpty())
            continue;
        const std::string name = kind->ToolAction.toStdString();
        ASSERT_NE(Form->Actions()->Find(kind->ToolAction), nullptr) << name;
        EXPECT_TRUE(Form->Actions()->HasHandler(kind->ToolAction)) << name;
        EXPECT_FALSE(Form->Actions()->Item(kind->ToolAction)->icon().isNull()) << name;
    }
}

TEST_F(FirstLabels, EachKindsPageMenuListsItsDialogsPagesForAFieldOfTheKind)
{
    for (const TFieldKind* kind : FieldKinds()) {
        if (!kind->FillPageMenu)
            continue;
        const char* name = FeldTypInfo(kind->Type).Name;
        EXPECT_TRUE(kind->Dialog) << name;
        TFeldBasis* feld = kind->Klasse.Create(AktBereich, nullptr, 100, 50);
        Form->Felder()->Add(feld);
        QMenu menu;
        menu.addAction(QStringLiteral("Zuletzt ausgewählte Eigenschaft"));
        kind->FillPageMenu(&menu, feld);
        EXPECT_GE(menu.actions().size(), 3) << name << ": the last page and at least two pages";
    }
}
