#include "app/online/TexturePackages.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerKeys.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>
#include <zip.h>

namespace {

void TakeCheckTextureResult();

// The list of the run and why it is empty, when the server gave none: the user-interface thread's.
std::unique_ptr<TStringList> PackageList;
std::optional<EHttpError> PackageFailure;
// Who waits for the start-up fetch's list (user-interface thread).
std::vector<std::function<void()>> CheckWaiters;
// Counts the start-up fetches: an answer of a fetch that DoneCheckTexture ended is dropped.
int32_t CheckGeneration = 0;

// What the worker hands over: guarded, since the worker writes it and the user-interface thread takes it.
QMutex PendingLock;
struct TPending {
    std::unique_ptr<TStringList> List;
    std::optional<EHttpError> Failure;
    int32_t Generation = -1;
};
std::optional<TPending> Pending;

class TCheckTexture : public QThread {
public:
    explicit TCheckTexture(int32_t Generation) : FGeneration(Generation) {}

protected:
    void run() override
    {
        auto list = std::make_unique<TStringList>();
        std::optional<EHttpError> failure;
        ListNewTexturePackages(list.get(), FClient.get(), &failure);
        {
            QMutexLocker lock(&PendingLock);
            Pending = TPending{std::move(list), std::move(failure), FGeneration};
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { TakeCheckTextureResult(); }, Qt::QueuedConnection);
    }

private:
    // A client of its own, made on the user-interface thread (it reads the server's address from the
    // options): the shared one belongs to that thread.
    std::unique_ptr<THTTPClient> FClient = std::make_unique<THTTPClient>(false);
    int32_t FGeneration;
};

std::unique_ptr<TCheckTexture> CheckThread;

// Takes over what the worker left, if it is of the current fetch, and tells those who wait.
void TakeCheckTextureResult()
{
    std::optional<TPending> pending;
    {
        QMutexLocker lock(&PendingLock);
        pending.swap(Pending);
    }
    if (!pending || pending->Generation != CheckGeneration)
        return;
    PackageList = std::move(pending->List);
    PackageFailure = std::move(pending->Failure);
    std::vector<std::function<void()>> waiters;
    waiters.swap(CheckWaiters);
    for (const auto& done : waiters)
        done();
}

// The entry name as a relative path with "/" separators, or "" when it must not be written.
QString SafeEntryName(const QString& Raw)
{
    QString name = Raw;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return QString();
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return QString();
    return name;
}

struct TZipCloser {
    void operator()(zip_t* Z) const { zip_discard(Z); }
};

} // namespace

bool IsPlainPackageName(const QString& Name)
{
    if (Name.isEmpty() || Name.size() > MaxPackageNameLength || Name.trimmed() != Name ||
        Name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : Name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_' && c != u'.')
            return false;
    return true;
}

bool ListNewTexturePackages(TStringList* List, THTTPClient* Client, std::optional<EHttpError>* Failure)
{
    try {
        TStringList names;
        Client->GetTextFiles(ServerKeys::TextureServerFolder(), &names);
        for (int i = 0; i < names.Count() && List->Count() < MaxTexturePackages; ++i) {
            // A name that is not plain is no package: it could leave the pattern folder or change
            // the options file, where the announced names are kept. The extension is letters and
            // digits alone.
            const QString file = names[i];
            const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
            const QString name = dot > 0 ? file.left(dot) : file;
            const QString extension = dot > 0 ? file.mid(dot + 1) : QString();
            if (!IsPlainPackageName(name) || extension.size() > MaxPackageNameLength ||
                !std::all_of(extension.begin(), extension.end(), [](QChar C) { return C.isLetterOrNumber(); }))
                continue;
            if (QFileInfo::exists(PatternFolder + file))
                continue;
            List->Add(name);
        }
    } catch (const EHttpError& e) {
        // No server, no list: counted as no packages, and the caller may say why.
        if (Failure)
            Failure->emplace(e);
    } catch (const std::exception&) {
        if (Failure)
            Failure->emplace(QStringLiteral("Der Server hat keine gültige Liste der Pakete gesendet."), 200);
    }
    return List->Count() > 0;
}

TStringList* TexturePackageList() { return PackageList.get(); }

void StartCheckTexture()
{
    if (CheckThread)
        return;
    CheckThread = std::make_unique<TCheckTexture>(CheckGeneration);
    CheckThread->start();
    static const bool once = (qAddPostRoutine(DoneCheckTexture), true);
    (void)once;
}

void WaitCheckTexture()
{
    if (CheckThread)
        CheckThread->wait();
    TakeCheckTextureResult();
}

void DoneCheckTexture()
{
    // At exit the fetch is not waited out: its request gives up at once.
    if (CheckThread)
        CheckThread->requestInterruption();
    ++CheckGeneration;
    if (CheckThread)
        CheckThread->wait();
    {
        QMutexLocker lock(&PendingLock);
        Pending.reset();
    }
    CheckThread.reset();
    CheckWaiters.clear();
    PackageList.reset();
    PackageFailure.reset();
}

void WhenCheckTextureDone(std::function<void()> Done)
{
    if (!Done)
        return;
    if (PackageList && (!CheckThread || CheckThread->isFinished())) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Done), Qt::QueuedConnection);
        return;
    }
    CheckWaiters.push_back(std::move(Done));
    StartCheckTexture();
}

bool EnsureTexturePackageList(std::optional<EHttpError>* Failure)
{
    // The user asked for the list: a start-up fetch still waiting for the server makes way for a
    // request of its own.
    if (Failure && CheckThread && !CheckThread->isFinished())
        CheckThread->requestInterruption();
    WaitCheckTexture();
    if (PackageList && !(Failure && PackageFailure))
        return PackageList->Count() > 0;
    PackageList = std::make_unique<TStringList>();
    PackageFailure.reset();
    const bool any = ListNewTexturePackages(PackageList.get(), HTTPClient(), &PackageFailure);
    if (Failure)
        *Failure = PackageFailure;
    return any;
}

int32_t MarkNewTexturePackages()
{
    int32_t count = 0;
    if (!PackageList || !GlobalOptionen)
        return 0;
    // The marks are read once into a set: a long list must not scan the options' section per name.
    QSet<QString> marked = GlobalOptionen->MarkedTextures();
    for (int i = 0; i < PackageList->Count(); ++i) {
        const QString name = PackageList->Strings(i);
        if (marked.contains(name.toLower()))
            continue;
        marked.insert(name.toLower());
        PackageList->SetObjects(i, reinterpret_cast<TObject*>(intptr_t(1)));
        GlobalOptionen->TextureMark(name);
        ++count;
    }
    return count;
}

QStringList ExtractPackage(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                           const TPackageLimits& Limits)
{
    const QString damaged = QStringLiteral("Das Paket \"%1\" ist beschädigt.").arg(PackageName);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(Zip.constData(), zip_uint64_t(Zip.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw EPackageError(damaged);
    }
    std::unique_ptr<zip_t, TZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw EPackageError(damaged);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > Limits.MaxEntries)
        throw EPackageError(QStringLiteral("Das Paket \"%1\" enthält zu viele Dateien.").arg(PackageName));

    // Every name is checked before the first byte is written.
    struct TEntry {
        zip_uint64_t Index;
        QString Name;
        bool Folder;
    };
    std::vector<TEntry> entries;
    const QString tooLarge = QStringLiteral("Das Paket \"%1\" ist entpackt zu groß.").arg(PackageName);
    // What the archive declares is summed first: a package that claims more than the limit is
    // refused before anything is written.
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString rawName = raw ? QString::fromUtf8(raw) : QString();
        const QString name = SafeEntryName(rawName);
        if (name.isEmpty())
            throw EPackageError(
                QStringLiteral("Das Paket \"%1\" enthält einen unzulässigen Dateinamen: \"%2\"").arg(PackageName, rawName));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw EPackageError(damaged);
        declared += std::min<uint64_t>(stat.size, uint64_t(Limits.MaxTotalBytes) + 1);
        if (declared > uint64_t(Limits.MaxTotalBytes))
            throw EPackageError(tooLarge);
        entries.push_back({zip_uint64_t(i), name, name.endsWith(QLatin1Char('/'))});
    }

    const QDir root(Folder);
    // Every folder this call makes, outermost first, so that a refused package leaves none behind.
    QStringList madeFolders;
    const auto makePath = [&](const QString& Path) {
        QStringList missing;
        for (QString at = QDir::cleanPath(Path); !at.isEmpty() && !QFileInfo::exists(at);) {
            missing.prepend(at);
            const QString up = QFileInfo(at).path();
            if (up == at)
                break;
            at = up;
        }
        QDir().mkpath(Path);
        madeFolders << missing;
    };
    makePath(Folder);
    QStringList written, files;
    auto undo = [&] {
        for (const QString& f : written)
            QFile::remove(f);
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(*it);
    };
    int64_t total = 0;
    char buffer[65536];
    for (const TEntry& e : entries) {
        const QString target = root.filePath(e.Name);
        if (e.Folder) {
            makePath(root.filePath(e.Name));
            continue;
        }
        makePath(root.filePath(QFileInfo(e.Name).path()));
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(archive.get(), e.Index, 0), zip_fclose);
        if (!in) {
            undo();
            throw EPackageError(damaged);
        }
        // Through the file writer: a file cut on a full disk never replaces the one there.
        QString failure;
        try {
            TFileWriter out(target);
            while (failure.isEmpty()) {
                const zip_int64_t n = zip_fread(in.get(), buffer, sizeof(buffer));
                if (n == 0)
                    break;
                if (n < 0) {
                    failure = damaged;
                    break;
                }
                // Counted as it comes too, whatever the archive declared.
                total += n;
                if (total > Limits.MaxTotalBytes)
                    failure = tooLarge;
                else
                    out.WriteBuffer(buffer, n);
            }
            if (failure.isEmpty())
                out.Commit();
        } catch (const EFileWriteError& e) {
            failure = e.Message();
        }
        if (!failure.isEmpty()) {
            undo();
            throw EPackageError(failure);
        }
        written << target;
        files << e.Name;
    }
    return files;
}

QStringList ExtractPackageInBackground(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                                       const TPackageLimits& Limits)
{
    QStringList files;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            files = ExtractPackage(Zip, Folder, PackageName, Limits);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
    return files;
}
