#include "platform/printing/PrintService.h"

#include "platform/rtl/Exceptions.h"

#include <cups/cups.h>

#include <memory>

namespace {

struct TDestFree {
    void operator()(cups_dest_t* Dest) const { cupsFreeDests(1, Dest); }
};
using TDest = std::unique_ptr<cups_dest_t, TDestFree>;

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

TDest NamedDest(const TQueueName& Name)
{
    return TDest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, Name.Queue.constData(),
                                  Name.Instance.isEmpty() ? nullptr : Name.Instance.constData()));
}

// Whether the print service answers at all: a queue it does not name is then gone, not out of reach.
bool ServiceAnswers()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

bool ServiceUnreachable(ipp_status_t Status)
{
    return Status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !ServiceAnswers();
}

[[noreturn]] void Fail(const QString& Text) { throw EPrinter(Text); }

[[noreturn]] void FailUnreachable(const QString& Name)
{
    Fail(QStringLiteral("Der Druckdienst (CUPS) ist nicht erreichbar. Der Auftrag für den Drucker \"%1\" wurde nicht "
                        "gedruckt; starten Sie den Druckdienst und drucken Sie erneut.")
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
        text += QStringLiteral(" (%1)").arg(Message);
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

} // namespace

TQueueState QueryQueue(const QString& Name)
{
    TQueueState state;
    const TDest dest = NamedDest(SplitName(Name));
    if (!dest) {
        state.ServiceReached = !ServiceUnreachable(cupsLastError());
        return state;
    }
    state.ServiceReached = true;
    state.Exists = true;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    state.Accepting = !accepting || qstrcmp(accepting, "true") == 0 || qstrcmp(accepting, "1") == 0;
    const char* printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    state.Stopped = printerState && QByteArray(printerState).toInt() == IPP_PSTATE_STOPPED;
    state.Message = QString::fromUtf8(cupsGetOption("printer-state-message", dest->num_options, dest->options));
    return state;
}

void CheckQueueTakesJobs(const QString& Name)
{
    const TQueueState state = QueryQueue(Name);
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
    int count = 0;
    cups_option_t* options = nullptr;
    for (const auto& [option, value] : Options)
        count = cupsAddOption(option.constData(), value.constData(), count, &options);
    // The instance's own settings (lpoptions), where the job sets nothing else, as the service's lp takes them.
    if (const TDest dest = NamedDest(name))
        for (int i = 0; i < dest->num_options; ++i) {
            const cups_option_t& o = dest->options[i];
            if (!QueueAttribute(o.name) && !cupsGetOption(o.name, count, options))
                count = cupsAddOption(o.name, o.value, count, &options);
        }
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.Queue.constData(), SpoolFile.toLocal8Bit().constData(),
                                   Title.toUtf8().constData(), count, options);
    const ipp_status_t status = cupsLastError();
    const QString cause = QString::fromUtf8(cupsLastErrorString());
    cupsFreeOptions(count, options);
    if (job <= 0) {
        if (ServiceUnreachable(status))
            FailUnreachable(Name);
        // The status of a refused job does not always say why: the queue is asked again.
        const TQueueState after = QueryQueue(Name);
        if (status == IPP_STATUS_ERROR_NOT_FOUND || (after.ServiceReached && !after.Exists))
            FailGone(Name);
        if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || (after.Exists && !after.Accepting))
            FailRefusing(Name, after.Message);
        Fail(QStringLiteral("Der Druckdienst hat den Auftrag für den Drucker \"%1\" nicht angenommen (%2). Der Auftrag "
                            "wurde nicht gedruckt.")
                 .arg(Name, cause.isEmpty() ? QStringLiteral("ohne Angabe eines Grundes") : cause));
    }
    if (QueryQueue(Name).Stopped)
        return QStringLiteral("Der Drucker \"%1\" ist angehalten; der Auftrag wartet, bis der Drucker wieder "
                              "druckt.")
            .arg(Name);
    return {};
}
