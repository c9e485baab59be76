// Prints through a real CUPS scheduler (tests/common/PrivateCups.h): a label sheet arrives where the PDF
// printer puts it; a queue that refuses jobs, one deleted during the job, a stopped one and a print service
// that is down are said in German, naming the printer, with the reason a queue was stopped or refuses jobs;
// a print server that says nothing costs a few seconds and is said as such; a job given up never reaches the
// service; the options of the printer set-up go with the job; the set-up opens on the current printer.
#include <gtest/gtest.h>

#include "common/Fixtures.h"
#include "document/sheets/LabelCheck.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/printing/PrintService.h"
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

#include <QElapsedTimer>
#include <QScopeGuard>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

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

// A queue stopped or refusing with a reason says it: the notice of the held job and the refusal carry the
// reason the service keeps; a reason as long as the service keeps is cut short. Without one, the scheduler's
// own English words are not shown (the outcomes above).
TEST(CupsPrinting, AQueueStoppedOrRefusingSaysItsReason)
{
    TPrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    for (const char* queue : {"Rolle", "Wartung", "Lang"})
        ASSERT_EQ(cups.AddQueue(QString::fromLatin1(queue)), QString()) << cups.Log().toStdString();
    const QString longReason = QStringLiteral("Ä") + QString(1100, QLatin1Char('x'));
    ASSERT_EQ(cups.Run(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("Rolle leer – bitte wechseln"),
                                                      QStringLiteral("Rolle")}),
              QString());
    ASSERT_EQ(cups.Run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("Wartung bis 14 Uhr"),
                                                     QStringLiteral("Wartung")}),
              QString());
    ASSERT_EQ(cups.Run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), longReason, QStringLiteral("Lang")}), QString());
    cups.Use();
    const auto nothing = [] {};

    EXPECT_EQ(JobOutcome(QStringLiteral("Rolle"), nothing, nothing),
              std::string("Der Drucker \"Rolle\" ist angehalten (Grund: Rolle leer – bitte wechseln); der Auftrag "
                          "wartet, bis der Drucker wieder druckt."));
    EXPECT_EQ(JobOutcome(QStringLiteral("Wartung"), nothing, nothing),
              std::string("Der Drucker \"Wartung\" nimmt keine Aufträge an (Grund: Wartung bis 14 Uhr). Der Auftrag "
                          "wurde nicht gedruckt; geben Sie den Drucker frei oder wählen Sie unter \"Drucker "
                          "einrichten\" einen anderen Drucker."));
    const QString cut = JobOutcomeText(QStringLiteral("Lang"), nothing, nothing);
    EXPECT_TRUE(cut.contains(QStringLiteral("(Grund: Äxxx"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("x …)"))) << cut.toStdString();
    EXPECT_LT(cut.size(), 600) << cut.toStdString();
}

namespace {

// A print server of the test's own on 127.0.0.1 that takes connections and never answers (Headers false),
// or answers each request with the headers of an answer and nothing of its body (Headers true).
class TSilentServer {
public:
    explicit TSilentServer(bool Headers) : FHeaders(Headers)
    {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(FListen, 64) != 0 ||
            ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        Port = ntohs(address.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~TSilentServer()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
        for (const int fd : FClients)
            ::close(fd);
        ::close(FListen);
    }
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;

    int Port = 0;

private:
    void Serve()
    {
        std::vector<pollfd> fds;
        while (!FStop) {
            fds.assign(1, pollfd{FListen, POLLIN, 0});
            for (const int fd : FClients)
                fds.push_back(pollfd{fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 100) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
                if (const int client = ::accept(FListen, nullptr, nullptr); client >= 0)
                    FClients.push_back(client);
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                char buffer[4096];
                const ssize_t got = ::read(fds[i].fd, buffer, sizeof(buffer));
                if (got > 0 && FHeaders && FAnswered.insert(fds[i].fd).second) {
                    static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                                 "Content-Length: 4096\r\n\r\n";
                    (void)!::write(fds[i].fd, answer, sizeof(answer) - 1);
                }
            }
        }
    }

    bool FHeaders;
    int FListen = -1;
    std::atomic<bool> FStop{false};
    std::thread FThread;
    std::vector<int> FClients;
    std::set<int> FAnswered;
};

} // namespace

// A print server that takes the connection and says nothing, and one that sends the headers of its answer and
// stalls: each question ends within its bounds, the job for a queue there with the German message that the
// service does not answer (never that the printer is gone); the printer list holds the PDF printer, which
// prints into its file without asking the service.
TEST(CupsPrinting, APrintServiceThatSaysNothingEndsEachQuestionWithinItsBound)
{
    for (const bool headers : {false, true}) {
        SCOPED_TRACE(headers ? "headers, then nothing" : "nothing at all");
        TSilentServer server(headers);
        ASSERT_GT(server.Port, 0);
        const QByteArray before = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(server.Port));
        privatecups::ReconnectPrintSystem();
        const auto restore = qScopeGuard([&before] {
            qputenv("CUPS_SERVER", before);
            if (before.isEmpty())
                qunsetenv("CUPS_SERVER");
            privatecups::ReconnectPrintSystem();
        });
        QElapsedTimer clock;
        clock.start();
        // A bound is a few seconds; libcups' own waits took minutes, or for ever.
        const auto withinBound = [&clock](const char* What) {
            EXPECT_LT(clock.restart(), 3 * (PrintServiceConnectMs + PrintServiceSilenceMs)) << What;
        };

        TPrinter printer;
        EXPECT_EQ(printer.Printers()->Text().trimmed(), PdfPrinterName);
        EXPECT_EQ(printer.PrinterName(), PdfPrinterName);
        withinBound("the printer list");

        QTemporaryDir dir;
        printer.SetFileName(dir.filePath(QStringLiteral("Blatt.pdf")));
        printer.SetScaling(cscMM10);
        printer.SetOrientation(poLandscape);
        printer.BeginDoc(QStringLiteral("Blatt"), false);
        DrawAPage(printer);
        printer.EndDoc();
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Blatt.pdf"))).size() > 0);
        withinBound("a job for the PDF printer");

        try {
            CheckQueueTakesJobs(QStringLiteral("Etiketten"));
            ADD_FAILURE() << "the silent service took the job";
        } catch (const EPrinter& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Der Druckdienst antwortet nicht"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Etiketten\""))) << e.Message().toStdString();
        }
        withinBound("the queue's state");

        QFile spool(dir.filePath(QStringLiteral("Blatt.pdf")));
        try {
            SubmitJob(QStringLiteral("Etiketten"), spool.fileName(), QStringLiteral("Blatt"), {});
            ADD_FAILURE() << "the silent service took the job";
        } catch (const EPrinter& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Der Druckdienst antwortet nicht"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("ungewiss"))) << e.Message().toStdString();
        }
        withinBound("the job handed over");
    }
}
