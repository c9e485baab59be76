// The prompt dialog in a real print run to the "PDF-Datei" printer: which prompts come before which label, the
// answers on the printed labels, and a print stopped before label 7.
#include "VariablesTestSupport.h"

#include "app/print/DruckLauf.h"
#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/text/FeldText.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "variables/DruckenDlg.h"
#include "variables/LayoutDienste.h"
#include "variables/VarZaehler.h"
#include "variables/ui/AbfrageDlg.h"
#include "variables/ui/AbfrageFrames.h"
#include "workspace/Hilfslinien.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {

// Runs pdftotext with "-" as target, so the text comes back on standard output. simplified() turns
// line breaks and runs of blanks into single spaces, which lets a test compare the whole sheet as
// one string. If the tool cannot be started the result is empty and the comparison fails.
QString PdfPlainText(const QString& File)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
    proc.waitForFinished(60000);
    return QString::fromUtf8(proc.readAllStandardOutput()).simplified();
}

} // namespace

class AbfrageDruckTest : public VariablesTest {
protected:
    void SetUp() override
    {
        VariablesTest::SetUp();
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        // The hook hands out the fixture's own field list and captures this, so TearDown has to
        // clear it before the fixture is gone.
        GlobalFelderHook = [this] { return &Felder; };
        SharedPrinter()->SetPrinterName(PdfPrinterName);
        SharedPrinter()->SetScaling(cscMM10);
        SharedPrinter()->SetFileName(Pdf);
        // One column of ten labels of 100 x 25 mm: the PDF's text runs label by label.
        TEtikettenInfo* info = Blatt.Etikett1();
        // Sizes are in tenths of a millimetre: 1000 by 250 is 100 x 25 mm, and ten rows fill 250
        // mm of the sheet.
        info->SetSpalten(1);
        info->SetReihen(10);
        info->SetBreite(1000);
        info->SetHoehe(250);
        Layout = std::make_unique<TTGALayout>();
        Layout->SetLetzteReihe(false);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        auto* feld = new TFeldText(Layout->LayoutEtikett1(), nullptr, 20, 20);
        feld->SetIstNeu(false);
        // Starting at 20, 20 the field reaches 920 and 220, so it stays inside the label of 1000
        // by 250.
        feld->SetWidth(900);
        feld->SetHeight(200);
        // The field's own font is used only with this switched off. Fixing name and size keeps the
        // output independent of the layout's font.
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(12);
        // The placeholders are filled from the variables a test adds later under the same names.
        feld->SetText(QStringLiteral("Etikett {$Kunde} {$Sorte} {$Nummer}"));
        static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(feld);
    }
    void TearDown() override
    {
        Felder.ClearList();
        Layout.reset();
        GlobalFelderHook = nullptr;
        LayoutDienste = {};
        SeitenHilfen = {};
        DoneEtikettenModul();
        VariablesTest::TearDown();
    }

    QTemporaryDir Dir;
    // Members are initialised in the order of declaration, so Dir must stand above Pdf.
    QString Pdf = Dir.filePath(QStringLiteral("abfrage.pdf"));
    // The layout is given the address of this sheet. Declared before Layout, it is destroyed after
    // it.
    TEtikettenBlatt Blatt;
    TFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

// A mandatory text prompt asked at print start, a list prompt every third label and a counter's start value;
// ten labels are printed, and the print is stopped when label 7 asks.
TEST_F(AbfrageDruckTest, AnswersReachTheLabelsAndCancelKeepsWhatWasPrinted)
{
    auto* kunde = AddVar<TVarAbfrageText>(QStringLiteral("Kunde"));
    kunde->FAbfrageText = QStringLiteral("Name des Kunden");
    kunde->FVorgabe = QStringLiteral("Name");
    kunde->FPflichtFeld = true;
    auto* sorte = AddVar<TVarAbfrageListe>(QStringLiteral("Sorte"));
    sorte->FIntervall = 3;
    sorte->SetVorgaben({QStringLiteral("Apfel"), QStringLiteral("Birne"), QStringLiteral("Quitte")});
    sorte->SetVorgabe(QStringLiteral("Apfel"));
    auto* nummer = AddVar<TVarZaehler>(QStringLiteral("Nummer"));
    nummer->SetZuruecksetzen(zrAbfrage);

    TDlgAbfrage dlg;
    // The rejected default further down is intended, so its message is dropped.
    dlg.OnZeigeFehler = [](const QString&, QWidget*) {};
    std::map<int, QStringList> gefragt;
    // Answers exist for labels 1 and 4 only. at() would throw for label 7, but the callback
    // returns before reaching it there.
    const std::map<int, QString> sorten{{1, QStringLiteral("Birne")}, {4, QStringLiteral("Quitte")}};
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // Called before a label is printed. True lets the run continue, false stops it. The lambda
    // refers to dlg, gefragt and sorten, which are declared before lauf and so outlive it.
    lauf.OnAbfrage = [&](bool Start, int32_t EtiNr, const TEtikettenInfo* Info) {
        if (!dlg.Vorbereiten(Start, EtiNr, etRechteck1, Info))
            return true;
        // Recorded before the branch for label 7, so the prompts of the stopped label are counted
        // as well.
        for (TFraAbfrage* f : dlg.Frames())
            gefragt[EtiNr] << f->Variable()->Name();
        if (EtiNr == 7) {
            // The choice is checked and thereby stored before the abort. Only then is there
            // something for Beenden to take back.
            static_cast<TFraAbfrageListe*>(dlg.Frames().front())->CBAuswahl->SetText(QStringLiteral("Apfel"));
            dlg.Frames().front()->Pruefen();
            return dlg.Beenden(mrAbort);
        }
        for (TFraAbfrage* f : dlg.Frames()) {
            // The frame kinds are told apart by their dynamic type, because the frames due differ:
            // three at label 1, just the list at label 4.
            if (auto* text = dynamic_cast<TFraAbfrageText*>(f)) {
                EXPECT_FALSE(text->Pruefen()); // the default of a mandatory field cannot stay
                text->EdtText->SetText(QStringLiteral("Meier"));
            } else if (auto* liste = dynamic_cast<TFraAbfrageListe*>(f)) {
                liste->CBAuswahl->SetText(sorten.at(EtiNr));
            } else if (auto* zaehler = dynamic_cast<TFraAbfrageZaehler*>(f)) {
                // Counting starts at 5, so labels 1 to 6 carry 0005 to 0010.
                zaehler->EdtText->SetText(QStringLiteral("0005"));
            }
            EXPECT_TRUE(f->Pruefen());
        }
        return dlg.Beenden(TDlgAbfrage::mrWeiter);
    };
    Layout->SetAnzKopien(1);
    // PrintJob reports success even though label 7 stops the run: the six labels before it are
    // finished and kept.
    ASSERT_TRUE(PrintJob(Layout.get(), daGleich, 0, 10, lauf, {}));

    EXPECT_EQ(gefragt[1], (QStringList{"Kunde", "Sorte", "Nummer"}));
    EXPECT_EQ(gefragt[4], QStringList{"Sorte"});
    EXPECT_EQ(gefragt[7], QStringList{"Sorte"});
    EXPECT_EQ(gefragt.size(), 3u);
    // The customer is asked once and stays the same. "Birne" covers labels 1 to 3 and "Quitte" 4
    // to 6, and no text of label 7 may appear.
    EXPECT_EQ(PdfPlainText(Pdf), QStringLiteral("Etikett Meier Birne 0005 Etikett Meier Birne 0006 Etikett Meier Birne "
                                                 "0007 Etikett Meier Quitte 0008 Etikett Meier Quitte 0009 Etikett "
                                                 "Meier Quitte 0010"));
    // The choice made before the print was stopped is taken back.
    EXPECT_EQ(sorte->AktAuswahl(), QStringLiteral("Quitte"));
    // A stopped run must clear the flag just like a complete one.
    EXPECT_FALSE(DruckAktiv);
}

// The workspace shows the whole sheet: the preview is the printed label kind's region at the label's shape, with
// the answers entered so far.
TEST_F(AbfrageDruckTest, PreviewShowsTheLabelWithTheAnswers)
{
    auto* kunde = AddVar<TVarAbfrageText>(QStringLiteral("Kunde"));
    kunde->FAbfrageText = QStringLiteral("Name des Kunden");
    // Points to the layout owned by the fixture. It is reset at the end of the test, because
    // TearDown destroys that layout.
    GlobalLayout = Layout.get();
    AktBereich = nullptr;
    DruckAktiv = true;
    TDlgAbfrage dlg;
    ASSERT_TRUE(dlg.Vorbereiten(true, 1, etRechteck1, Blatt.Etikett1()));
    EXPECT_EQ(dlg.VorschauBereich(), Layout->LayoutEtikett1());
    dlg.show();
    QCoreApplication::processEvents();
    TPreview* preview = dlg.LWVorschau->Preview();
    const TRect sheet = preview->SheetRect();
    // 1000 by 250 gives a ratio of 4. The tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(double(sheet.Width()) / sheet.Height(), 4.0, 0.1);
    // Repaints the preview and counts the pixels darker than mid grey inside the sheet, leaving
    // out the right and bottom edges. The rectangle is taken once, so both counts cover the same
    // area.
    const auto ink = [preview, &sheet] {
        preview->PaintBitmap();
        int dark = 0;
        const QImage& bild = preview->Bitmap();
        for (int y = sheet.Top; y < sheet.Bottom; ++y)
            for (int x = sheet.Left; x < sheet.Right; ++x)
                dark += qGray(bild.pixel(x, y)) < 128;
        return dark;
    };
    // Counted before the answer, this already includes the fixed word "Etikett". Only the
    // difference to the second count says something about the answer.
    const int leer = ink();
    auto* frame = static_cast<TFraAbfrageText*>(dlg.Frames().front());
    frame->EdtText->SetText(QStringLiteral("Meier Müller-Lüdenscheidt"));
    // Pruefen carries the text from the edit into the variable, from which the label gets it.
    ASSERT_TRUE(frame->Pruefen());
    EXPECT_GT(ink(), leer + 50); // the label's text grew by the answer
    GlobalLayout = nullptr;
}
