// Prints through a real CUPS scheduler (tests/common/PrivateCups.h): a label sheet arrives where the PDF
// printer puts it; a queue that refuses jobs, one deleted during the job, a stopped one and a print service
// that is down are said in German, naming the printer; a job given up never reaches the service; the
// options of the printer set-up go with the job; the set-up opens on the current printer.
#include <gtest/gtest.h>

#include "common/Fixtures.h"
#include "document/sheets/LabelCheck.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Lists.h"

#include "common/PrivateCups.h"
#include "platform/rtl/Exceptions.h"
#include "workspace/printing/KalPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

namespace {

using privatecups::TPrivateCups;

const char* const QueueName = "Etiketten";

} // namespace

TEST(CupsPrinting, SheetPrintedToACupsQueueArrivesWithTheLabelsWhereThePdfPrinterPutsThem)
{
    ASSERT_TRUE(QFileInfo::exists("/usr/sbin/cupsd")) << "scripts/install-deps brings the package cups";
    TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    ASSERT_EQ(cups.AddQueue(QueueName, FixturePath(QStringLiteral("capture.ppd"))), QString()) << cups.Log().toStdString();
    cups.Use();

    // Rounded address labels, clear of the queue's unprintable 5 mm strips.
    TEtikettenBlatt blatt;
    blatt.SetEtikettenTyp(etAbgerundet1);
    TEtikettenInfo* e = blatt.Etikett1();
    e->SetBreite(635);
    e->SetHoehe(381);
    e->SetRandLinks(72.5f);
    e->SetRandOben(151.5f);
    e->SetSpalten(3);
    e->SetReihen(7);
    e->SetHorzAbst(25);

    TPrinter printer;
    ASSERT_TRUE(printer.PrinterFound(QueueName)) << printer.Printers()->Text().toStdString();
    printer.SetPrinterName(QueueName);
    ASSERT_EQ(printer.PrinterName(), QueueName);
    ASSERT_TRUE(printer.HasDevMode());
    printer.SetScaling(cscMM10);
    blatt.SetPageSize(&printer);
    EXPECT_EQ(printer.PaperSize(), DMPAPER_A4) << "the queue's A4";
    EXPECT_TRUE(printer.FindPaperSize(DMPAPER_A5)) << "the papers of the queue";
    EXPECT_NEAR(printer.LogOffsetLeft(), 50, 1) << "its unprintable strips";
    EXPECT_NEAR(printer.LogOffsetBottom(), 50, 1);
    EXPECT_EQ(printer.SheetWidth(), 2100);

    printer.BeginDoc(QStringLiteral("Etikettenblatt"), false);
    {
        TMyGraphics g(&printer, true);
        labelcheck::PaintLabels(&g, blatt);
    }
    printer.EndDoc();

    const QString job = cups.WaitForJob(1);
    ASSERT_FALSE(job.isEmpty()) << "no job arrived\n" << cups.Log().toStdString();
    QTemporaryDir dir;
    const QImage page = labelcheck::RenderPdf(job, dir.filePath("job"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 2100, 2);
    EXPECT_NEAR(page.height(), 2970, 2);
    EXPECT_EQ(labelcheck::CheckLabels(page, blatt, 1, 2), QStringList());
}

namespace {

// A page with one rectangle on it, as a job's contents.
void DrawAPage(TPrinter& Printer)
{
    if (QPainter* p = Printer.Canvas()->Handle()->Painter())
        p->drawRect(QRect(100, 100, 400, 200));
}

QString JobOutcomeText(const QString& Queue, const std::function<void()>& Before, const std::function<void()>& During);

// What the printer says of a job for Queue: the error of its start or end, else its notice; Before runs
// ahead of the job, During between its page and its end.
std::string JobOutcome(const QString& Queue, const std::function<void()>& Before, const std::function<void()>& During)
{
    return JobOutcomeText(Queue, Before, During).toStdString();
}

QString JobOutcomeText(const QString& Queue, const std::function<void()>& Before, const std::function<void()>& During)
{
    TPrinter printer;
    printer.SetPrinterName(Queue);
    if (printer.PrinterName() != Queue)
        return QStringLiteral("no queue ") + Queue;
    Before();
    try {
        printer.BeginDoc(QStringLiteral("Etiketten"), false);
        DrawAPage(printer);
        During();
        printer.EndDoc();
    } catch (const EPrinter& e) {
        if (printer.Printing())
            return QStringLiteral("still printing");
        return e.Message();
    }
    return printer.JobNotice();
}

} // namespace

// Each way a queue cannot take a job ends the job with a German message that names the printer and the
// cause, and nothing arrives; a stopped queue takes the job and holds it, and says so.
TEST(CupsPrinting, AJobTheServiceDoesNotTakeIsSaidByNameAndNothingIsPrinted)
{
    TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    for (const char* queue : {"Abgewiesen", "Geloescht", "Angehalten", "Dienst-aus"})
        ASSERT_EQ(cups.AddQueue(QString::fromLatin1(queue)), QString()) << cups.Log().toStdString();
    cups.Use();
    const auto nothing = [] {};
    const auto run = [&cups](const QString& Program, const QStringList& Args) {
        return [&cups, Program, Args] { EXPECT_EQ(cups.Run(Program, Args), QString()); };
    };

    EXPECT_EQ(JobOutcome(QStringLiteral("Abgewiesen"), run(QStringLiteral("cupsreject"), {QStringLiteral("Abgewiesen")}),
                         nothing),
              std::string("Der Drucker \"Abgewiesen\" nimmt keine Aufträge an. Der Auftrag wurde nicht gedruckt; "
                             "geben Sie den Drucker frei oder wählen Sie unter \"Drucker einrichten\" einen anderen "
                             "Drucker."));
    EXPECT_EQ(JobOutcome(QStringLiteral("Geloescht"), nothing,
                         run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("Geloescht")})),
              std::string("Den Drucker \"Geloescht\" gibt es beim Druckdienst nicht mehr. Der Auftrag wurde nicht "
                             "gedruckt; wählen Sie unter \"Drucker einrichten\" einen anderen Drucker."));
    EXPECT_EQ(JobOutcome(QStringLiteral("Angehalten"), run(QStringLiteral("cupsdisable"), {QStringLiteral("Angehalten")}),
                         nothing),
              std::string("Der Drucker \"Angehalten\" ist angehalten; der Auftrag wartet, bis der Drucker wieder "
                             "druckt."));
    EXPECT_TRUE(cups.AllJobs().startsWith(QStringLiteral("Angehalten-"))) << cups.AllJobs().toStdString();
    EXPECT_EQ(cups.Jobs(), QStringList()) << "only the held job is known, and it waits";

    const QString down = QStringLiteral("Der Druckdienst (CUPS) ist nicht erreichbar. Der Auftrag für den Drucker "
                                        "\"Dienst-aus\" wurde nicht gedruckt; starten Sie den Druckdienst und drucken "
                                        "Sie erneut.");
    EXPECT_EQ(JobOutcome(QStringLiteral("Dienst-aus"), nothing, [&cups] { cups.Stop(); }), down.toStdString());
    // Down before the job: said at its start, before anything is drawn.
    cups.Start();
    ASSERT_TRUE(cups.Running());
    TPrinter printer;
    printer.SetPrinterName(QStringLiteral("Dienst-aus"));
    ASSERT_EQ(printer.PrinterName(), QStringLiteral("Dienst-aus"));
    cups.Stop();
    try {
        printer.BeginDoc(QStringLiteral("Etiketten"), false);
        ADD_FAILURE() << "the job started";
        printer.Abort();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message().toStdString(), down.toStdString());
    }
    EXPECT_FALSE(printer.Printing());
}

// A job given up (a run that failed part-way) is not sent: the service never hears of it, and its spool
// file is gone; the next job prints.
TEST(CupsPrinting, AJobGivenUpNeverReachesThePrintService)
{
    TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    ASSERT_EQ(cups.AddQueue(QueueName), QString());
    cups.Use();
    QTemporaryDir spool;
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", spool.path().toLocal8Bit());

    TPrinter printer;
    printer.SetPrinterName(QueueName);
    printer.BeginDoc(QStringLiteral("Aufgegeben"), false);
    DrawAPage(printer);
    printer.NewPage(true);
    DrawAPage(printer);
    EXPECT_EQ(QDir(spool.path()).entryList(QDir::Files).size(), 1) << "the job is spooled while it runs";
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(QDir(spool.path()).entryList(QDir::Files), QStringList());

    printer.BeginDoc(QStringLiteral("Gedruckt"), false);
    DrawAPage(printer);
    printer.EndDoc();
    EXPECT_EQ(QDir(spool.path()).entryList(QDir::Files), QStringList());
    qputenv("TMPDIR", tmp);
    const QString job = cups.WaitForJob(1);
    ASSERT_FALSE(job.isEmpty()) << cups.Log().toStdString();
    EXPECT_EQ(cups.Jobs().size(), 1);
    const QStringList known = cups.AllJobs().split(QLatin1Char('\n'));
    EXPECT_EQ(known.size(), 1) << "the service never heard of the job given up: " << cups.AllJobs().toStdString();
}

// The printer set-up opens on the current printer: the PDF printer stays current when the dialog is
// confirmed unchanged. A tray chosen in the dialog's printer properties goes with the job the queue gets.
TEST(CupsPrinting, TheSetUpKeepsThePrinterAndItsTrayReachesTheJob)
{
    TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    ASSERT_EQ(cups.AddQueue(QStringLiteral("Buero")), QString());
    ASSERT_EQ(cups.AddQueue(QStringLiteral("Schacht"), FixturePath(QStringLiteral("capture-trays.ppd"))), QString());
    cups.Use();
    TPrinter* shared = SharedPrinter();
    ASSERT_TRUE(shared->PrinterFound(QStringLiteral("Schacht"))) << shared->Printers()->Text().toStdString();
    shared->SetPrinterName(PdfPrinterName);
    QTemporaryDir dir;
    shared->SetFileName(dir.filePath(QStringLiteral("etiketten.pdf")));

    TKalPrinterSetup setup;
    QString shown;
    setup.RunDialog = [&shown](QPrintDialog& Dialog) {
        Dialog.show();
        QApplication::processEvents();
        if (auto* list = Dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            shown = list->currentText();
        Dialog.accept();
        return Dialog.result();
    };
    EXPECT_TRUE(setup.Execute());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown, QStringLiteral("Buero")) << "the dialog opened on the first queue";
    EXPECT_EQ(shared->PrinterName(), PdfPrinterName) << "confirmed unchanged, the printer stays";

    // The tray chosen on the advanced page of the dialog's printer properties.
    shared->SetPrinterName(QStringLiteral("Schacht"));
    setup.RunDialog = [&shown](QPrintDialog& Dialog) {
        Dialog.show();
        QApplication::processEvents();
        if (auto* list = Dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            shown = list->currentText();
        QTimer::singleShot(0, &Dialog, [&Dialog] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* properties = qobject_cast<QDialog*>(w); properties && properties != &Dialog && properties->isVisible())
                    for (QComboBox* box : properties->findChildren<QComboBox*>())
                        if (const int lower = box->findText(QStringLiteral("Unteres Fach")); lower >= 0) {
                            box->setCurrentIndex(lower);
                            properties->accept();
                            return;
                        }
        });
        if (auto* button = Dialog.findChild<QPushButton*>(QStringLiteral("properties")))
            button->click();
        Dialog.accept();
        return Dialog.result();
    };
    EXPECT_TRUE(setup.Execute());
    EXPECT_EQ(shown, QStringLiteral("Schacht"));
    EXPECT_TRUE(shared->JobOptions().contains(QStringLiteral("Lower")));
    shared->BeginDoc(QStringLiteral("Schacht"), false);
    DrawAPage(*shared);
    shared->EndDoc();
    const QString job = cups.WaitForJob(1);
    ASSERT_FALSE(job.isEmpty()) << cups.Log().toStdString();
    EXPECT_TRUE(cups.Options(job).contains(QStringLiteral("InputSlot=Lower"))) << cups.Options(job).toStdString();
    shared->SetJobOptions({});
    shared->SetPrinterName(PdfPrinterName);
    shared->SetFileName(QString());
}
