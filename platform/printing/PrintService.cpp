#include "platform/printing/PrintService.h"

#include "platform/rtl/Exceptions.h"

#include <QThread>

#include <cups/cups.h>

#include <cstdio>

#include <chrono>

TPrintServiceWait PrintServiceWait;

namespace {

using TClock = std::chrono::steady_clock;

// How long one wait for the service lasts before the connection asks whether to go on: short, so that a
// person who gives up is heard at once.
constexpr std::chrono::milliseconds WaitStep(500);

struct TQueueName {
    QByteArray Queue;
    QByteArray Instance;
};

// "queue/instance" as the service names a queue's instance of ~/.cups/lpoptions.
TQueueName SplitName(const QString& Name)
{
    const qsizetype slash = Name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {Name.toUtf8(), {}};
    return {Name.left(slash).toUtf8(), Name.mid(slash + 1).toUtf8()};
}

// The print service of the environment and the user's settings, while TWithoutPrintService keeps the
// thread's print system from reaching it.
thread_local int WithoutDepth = 0;
thread_local QByteArray RealServer;
thread_local int RealPort = 0;

// A connection to the service with its bounds. The service counts as silent once it has said nothing for
// PrintServiceSilenceMs, or at once when the worker is asked to end. While it lives, the thread's print
// system reaches the service only through it: a question libcups would ask on a connection of its own
// without bounds (looking a queue up again when the service said nothing) fails at once instead.
class TConnection {
public:
    TConnection()
        : FHttp(httpConnect2(WithoutDepth > 0 ? RealServer.constData() : cupsServer(),
                             WithoutDepth > 0 ? RealPort : ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             PrintServiceConnectMs, nullptr))
    {
        if (FHttp)
            httpSetTimeout(FHttp, std::chrono::duration<double>(WaitStep).count(), &TConnection::GoOn, this);
    }
    ~TConnection()
    {
        if (FHttp)
            httpClose(FHttp);
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    http_t* Http() const { return FHttp; }
    bool Silent() const { return FSilent; }

private:
    // Called each time a wait of WaitStep passed without a word. Waits that follow each other closely are one
    // silence; a longer gap means the service said something in between.
    static int GoOn(http_t*, void* Data)
    {
        auto* self = static_cast<TConnection*>(Data);
        const TClock::time_point now = TClock::now();
        if (!self->FWaiting || now - self->FLastWait > WaitStep + std::chrono::seconds(1))
            self->FSilentSince = now - WaitStep;
        self->FWaiting = true;
        self->FLastWait = now;
        const QThread* thread = QThread::currentThread();
        if ((thread && thread->isInterruptionRequested()) ||
            now - self->FSilentSince >= std::chrono::milliseconds(PrintServiceSilenceMs)) {
            self->FSilent = true;
            return 0;
        }
        return 1;
    }

    http_t* FHttp;
    TWithoutPrintService FWithout;
    bool FSilent = false;
    bool FWaiting = false;
    TClock::time_point FSilentSince;
    TClock::time_point FLastWait;
};

struct TIppFree {
    void operator()(ipp_t* Ipp) const { ippDelete(Ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppFree>;

// The queue's state over Connection (Get-Printer-Attributes): CUPS keeps the reason a queue was stopped or
// refuses jobs as the printer's attribute, which the lists of destinations do not carry.
TQueueState AskQueue(TConnection& Connection, const TQueueName& Name)
{
    TQueueState state;
    if (!Connection.Http())
        return state;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", WithoutDepth > 0 ? RealPort : ippPort(), "/printers/%s",
                     Name.Queue.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                                         "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                  nullptr, wanted);
    const TIpp response(cupsDoRequest(Connection.Http(), request, "/"));
    const ipp_status_t status = cupsLastError();
    if (Connection.Silent()) {
        state.ServiceReached = true;
        state.ServiceSilent = true;
        return state;
    }
    if (!response)
        return state;
    state.ServiceReached = true;
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return state;
    state.Exists = true;
    ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    state.Accepting = !accepting || ippGetBoolean(accepting, 0);
    ipp_attribute_t* printerState = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    state.Stopped = printerState && ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* message = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        state.Message = ShownQueueMessage(QString::fromUtf8(ippGetString(message, 0, nullptr)));
    return state;
}

[[noreturn]] void Fail(const QString& Text) { throw EPrinter(Text); }

[[noreturn]] void FailUnreachable(const QString& Name)
{
    Fail(QStringLiteral("Der Druckdienst (CUPS) ist nicht erreichbar. Der Auftrag für den Drucker \"%1\" wurde nicht "
                        "gedruckt; starten Sie den Druckdienst und drucken Sie erneut.")
             .arg(Name));
}

[[noreturn]] void FailSilent(const QString& Name)
{
    Fail(QStringLiteral("Der Druckdienst antwortet nicht (keine Antwort nach %1 Sekunden). Der Auftrag für den "
                        "Drucker \"%2\" wurde nicht gedruckt; prüfen Sie den Druckdienst (CUPS) und drucken Sie "
                        "erneut.")
             .arg(PrintServiceSilenceMs / 1000)
             .arg(Name));
}

[[noreturn]] void FailGivenUp(const QString& Name)
{
    Fail(QStringLiteral("Das Warten auf den Druckdienst wurde abgebrochen. Der Auftrag für den Drucker \"%1\" wurde "
                        "nicht gedruckt.")
             .arg(Name));
}

// The job was on its way when the service fell silent or the person gave up: whether it arrived is not known.
[[noreturn]] void FailUncertain(const QString& Name, bool GivenUp)
{
    Fail((GivenUp ? QStringLiteral("Das Warten auf den Druckdienst wurde abgebrochen.")
                  : QStringLiteral("Der Druckdienst antwortet nicht (keine Antwort nach %1 Sekunden).")
                        .arg(PrintServiceSilenceMs / 1000)) +
         QStringLiteral(" Ob der Auftrag für den Drucker \"%1\" angekommen ist, ist ungewiss; sehen Sie in der "
                        "Warteschlange des Druckers nach, bevor Sie erneut drucken.")
             .arg(Name));
}

[[noreturn]] void FailGone(const QString& Name)
{
    Fail(QStringLiteral("Den Drucker \"%1\" gibt es beim Druckdienst nicht mehr. Der Auftrag wurde nicht gedruckt; "
                        "wählen Sie unter \"Drucker einrichten\" einen anderen Drucker.")
             .arg(Name));
}

[[noreturn]] void FailRefusing(const QString& Name, const QString& Message)
{
    QString text = QStringLiteral("Der Drucker \"%1\" nimmt keine Aufträge an").arg(Name);
    if (!Message.isEmpty())
        text += QStringLiteral(" (Grund: %1)").arg(Message);
    Fail(text + QStringLiteral(". Der Auftrag wurde nicht gedruckt; geben Sie den Drucker frei oder wählen Sie unter "
                               "\"Drucker einrichten\" einen anderen Drucker."));
}

// The queue's description and state, which the service hands out with a queue: not for a job.
bool QueueAttribute(const char* Option)
{
    const QByteArray name(Option);
    return name.startsWith("printer-") || name.startsWith("marker-") || name == "device-uri" ||
        name == "auth-info-required";
}

// What became of a job handed over, and the queue's state after it.
struct TSubmitted {
    bool Reached = false;
    bool Silent = false;
    int Job = 0;
    ipp_status_t Status = IPP_STATUS_OK;
    QString Cause;
    TQueueState After;
};

TSubmitted Hand(const TQueueName& Name, const QString& SpoolFile, const QString& Title, const TJobOptions& Options)
{
    TSubmitted result;
    TConnection connection;
    if (!connection.Http())
        return result;
    result.Reached = true;
    int count = 0;
    cups_option_t* options = nullptr;
    for (const auto& [option, value] : Options)
        count = cupsAddOption(option.constData(), value.constData(), count, &options);
    // The instance's own settings (lpoptions), where the job sets nothing else, as the service's lp takes them.
    if (cups_dest_t* dest = cupsGetNamedDest(connection.Http(), Name.Queue.constData(),
                                             Name.Instance.isEmpty() ? nullptr : Name.Instance.constData())) {
        for (int i = 0; i < dest->num_options; ++i) {
            const cups_option_t& o = dest->options[i];
            if (!QueueAttribute(o.name) && !cupsGetOption(o.name, count, options))
                count = cupsAddOption(o.name, o.value, count, &options);
        }
        cupsFreeDests(1, dest);
    }
    if (!connection.Silent()) {
        result.Job = cupsPrintFile2(connection.Http(), Name.Queue.constData(), SpoolFile.toLocal8Bit().constData(),
                                    Title.toUtf8().constData(), count, options);
        result.Status = cupsLastError();
        result.Cause = QString::fromUtf8(cupsLastErrorString());
    }
    cupsFreeOptions(count, options);
    result.Silent = connection.Silent();
    if (result.Silent)
        return result;
    // The status of a refused job does not always say why, and a job taken may wait at a stopped queue: the
    // queue is asked again.
    TConnection again;
    result.After = AskQueue(again, Name);
    return result;
}

} // namespace

QString PrintServiceAskingFor(const QString& Name)
{
    return QStringLiteral("Der Druckdienst wird nach dem Drucker \"%1\" gefragt ...").arg(Name);
}

QString ShownQueueMessage(const QString& Message)
{
    QString text = Message.simplified();
    if (text == QLatin1String("Paused") || text == QLatin1String("Rejecting Jobs"))
        return {};
    if (text.size() > QueueMessageShown) {
        qsizetype cut = QueueMessageShown;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.left(cut).trimmed() + QStringLiteral(" …");
    }
    return text;
}

TQueueState QueryQueue(const QString& Name)
{
    TConnection connection;
    return AskQueue(connection, SplitName(Name));
}

void CheckQueueTakesJobs(const QString& Name)
{
    TQueueState state;
    if (!AwaitPrintService(PrintServiceAskingFor(Name), [&state, &Name] { state = QueryQueue(Name); }))
        FailGivenUp(Name);
    if (state.ServiceSilent)
        FailSilent(Name);
    if (!state.ServiceReached)
        FailUnreachable(Name);
    if (!state.Exists)
        FailGone(Name);
    if (!state.Accepting)
        FailRefusing(Name, state.Message);
}

QString SubmitJob(const QString& Name, const QString& SpoolFile, const QString& Title, const TJobOptions& Options)
{
    const TQueueName name = SplitName(Name);
    TSubmitted result;
    if (!AwaitPrintService(QStringLiteral("Der Auftrag wird an den Drucker \"%1\" übergeben ...").arg(Name),
               [&] { result = Hand(name, SpoolFile, Title, Options); }))
        FailUncertain(Name, true);
    if (!result.Reached)
        FailUnreachable(Name);
    if (result.Silent)
        FailUncertain(Name, false);
    if (result.Status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        FailUnreachable(Name);
    const TQueueState& after = result.After;
    if (result.Job <= 0) {
        if (after.ServiceSilent)
            FailSilent(Name);
        if (!after.ServiceReached)
            FailUnreachable(Name);
        if (result.Status == IPP_STATUS_ERROR_NOT_FOUND || !after.Exists)
            FailGone(Name);
        if (result.Status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || !after.Accepting)
            FailRefusing(Name, after.Message);
        Fail(QStringLiteral("Der Druckdienst hat den Auftrag für den Drucker \"%1\" nicht angenommen (%2). Der Auftrag "
                            "wurde nicht gedruckt.")
                 .arg(Name, result.Cause.isEmpty() ? QStringLiteral("ohne Angabe eines Grundes") : result.Cause));
    }
    if (after.Stopped) {
        const QString reason = after.Message.isEmpty() ? QString() : QStringLiteral(" (Grund: %1)").arg(after.Message);
        return QStringLiteral("Der Drucker \"%1\" ist angehalten%2; der Auftrag wartet, bis der Drucker wieder druckt.")
            .arg(Name, reason);
    }
    return {};
}

TSystemPrinters ReadServicePrinters(bool* Answered)
{
    TSystemPrinters result;
    if (Answered)
        *Answered = false;
    TConnection connection;
    if (!connection.Http())
        return result;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(connection.Http(), &dests);
    const bool answered = !connection.Silent() && cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
    if (Answered)
        *Answered = answered;
    if (answered)
        for (int i = 0; i < count; ++i) {
            QString name = QString::fromLocal8Bit(dests[i].name);
            if (dests[i].instance)
                name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
            result.Printers.append({name, true});
            if (dests[i].is_default)
                result.DefaultName = name;
        }
    cupsFreeDests(count, dests);
    return result;
}

bool AwaitPrintService(const QString& Msg, const std::function<void()>& Task)
{
    if (!PrintServiceWait) {
        Task();
        return true;
    }
    return PrintServiceWait(Msg, Task);
}

TWithoutPrintService::TWithoutPrintService()
{
    if (WithoutDepth++ > 0)
        return;
    RealServer = cupsServer();
    RealPort = ippPort();
    // A socket in a folder that does not exist: the connection fails at once.
    cupsSetServer("/nonexistent/tagora-kein-druckdienst.sock");
}

// The program never names a server of its own: the print system goes back to the one of the environment and
// the user's settings.
TWithoutPrintService::~TWithoutPrintService()
{
    if (--WithoutDepth == 0)
        cupsSetServer(nullptr);
}

QByteArray ReadQueueDescription(const QString& Name)
{
    const TQueueName name = SplitName(Name);
    if (name.Queue.isEmpty())
        return {};
    TConnection connection;
    if (!connection.Http())
        return {};
    // The scheduler hands out the description it holds under the queue's name; asked over this connection,
    // not through libcups' lookup of where the queue lives, which opens connections of its own. Read with a
    // cap: a description is a few hundred kilobytes at most, and a server that streams without end is cut
    // off (as is one the person gave up on while it streams).
    constexpr qsizetype MaxDescription = 16 * 1024 * 1024;
    char resource[HTTP_MAX_URI];
    std::snprintf(resource, sizeof resource, "/printers/%s.ppd", name.Queue.constData());
    http_t* http = connection.Http();
    httpClearFields(http);
    if (httpGet(http, resource) != 0)
        return {};
    http_status_t status;
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK || connection.Silent())
        return {};
    QByteArray text;
    char buffer[32768];
    for (;;) {
        const QThread* thread = QThread::currentThread();
        if ((thread && thread->isInterruptionRequested()) || text.size() > MaxDescription)
            return {};
        const ssize_t n = httpRead2(http, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, qsizetype(n));
    }
    return connection.Silent() || text.size() > MaxDescription ? QByteArray() : text;
}
