#include "app/online/TexturePackages.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerKeys.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <zip.h>

namespace {

std::unique_ptr<TStringList> PackageList;
// Why the list of the run is empty, when the server gave none.
std::optional<EHttpError> PackageFailure;

class TCheckTexture : public QThread {
protected:
    void run() override
    {
        auto list = std::make_unique<TStringList>();
        std::optional<EHttpError> failure;
        {
            // A client of its own: the shared one belongs to the user-interface thread.
            THTTPClient client(false);
            ListNewTexturePackages(list.get(), &client, &failure);
        }
        PackageList = std::move(list);
        PackageFailure = std::move(failure);
    }
};

std::unique_ptr<TCheckTexture> CheckThread;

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

bool ListNewTexturePackages(TStringList* List, THTTPClient* Client, std::optional<EHttpError>* Failure)
{
    try {
        TStringList names;
        Client->GetTextFiles(ServerKeys::TextureServerFolder(), &names);
        for (int i = 0; i < names.Count(); ++i) {
            const QString file = names[i];
            // A name that could leave the pattern folder is no package.
            if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file.contains(QLatin1String("..")))
                continue;
            if (QFileInfo::exists(PatternFolder + file))
                continue;
            List->Add(QFileInfo(file).completeBaseName());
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
    CheckThread = std::make_unique<TCheckTexture>();
    CheckThread->start();
    static const bool once = (qAddPostRoutine(DoneCheckTexture), true);
    (void)once;
}

void WaitCheckTexture()
{
    if (CheckThread)
        CheckThread->wait();
}

void DoneCheckTexture()
{
    // At exit the fetch is not waited out: its request gives up at once.
    if (CheckThread)
        CheckThread->requestInterruption();
    WaitCheckTexture();
    CheckThread.reset();
    PackageList.reset();
    PackageFailure.reset();
}

bool EnsureTexturePackageList(std::optional<EHttpError>* Failure)
{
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
    for (int i = 0; i < PackageList->Count(); ++i) {
        const QString name = PackageList->Strings(i);
        if (!GlobalOptionen->TextureNotMarked(name))
            continue;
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
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString rawName = raw ? QString::fromUtf8(raw) : QString();
        const QString name = SafeEntryName(rawName);
        if (name.isEmpty())
            throw EPackageError(
                QStringLiteral("Das Paket \"%1\" enthält einen unzulässigen Dateinamen: \"%2\"").arg(PackageName, rawName));
        entries.push_back({zip_uint64_t(i), name, name.endsWith(QLatin1Char('/'))});
    }

    const QDir root(Folder);
    QDir().mkpath(Folder);
    QStringList written, files;
    auto undo = [&] {
        for (const QString& f : written)
            QFile::remove(f);
    };
    int64_t total = 0;
    char buffer[65536];
    for (const TEntry& e : entries) {
        const QString target = root.filePath(e.Name);
        if (e.Folder) {
            root.mkpath(e.Name);
            continue;
        }
        root.mkpath(QFileInfo(e.Name).path());
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(archive.get(), e.Index, 0), zip_fclose);
        QFile out(target + QStringLiteral(".~part"));
        if (!in || !out.open(QIODevice::WriteOnly)) {
            undo();
            throw EPackageError(in ? QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(target) : damaged);
        }
        bool ok = true;
        QString failure = damaged;
        while (true) {
            const zip_int64_t n = zip_fread(in.get(), buffer, sizeof(buffer));
            if (n == 0)
                break;
            if (n < 0) {
                ok = false;
                break;
            }
            total += n;
            if (total > Limits.MaxTotalBytes) {
                ok = false;
                failure = QStringLiteral("Das Paket \"%1\" ist entpackt zu groß.").arg(PackageName);
                break;
            }
            if (out.write(buffer, n) != n) {
                ok = false;
                failure = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(target);
                break;
            }
        }
        out.close();
        if (ok) {
            QFile::remove(target);
            ok = QFile::rename(out.fileName(), target);
            if (!ok)
                failure = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(target);
        }
        if (!ok) {
            QFile::remove(out.fileName());
            undo();
            throw EPackageError(failure);
        }
        written << target;
        files << e.Name;
    }
    return files;
}
