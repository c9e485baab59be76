#include "foundation/settings/RegistryValues.h"

#include <QDateTime>
#include <cstdlib>

TRegistry* SharedRegistry = nullptr;
QString RegBaseKey;
QString ProgramFilesDir = DefaultProgramFilesDir;
QString SystemFoldersKey;

namespace {
QString KeyPath(const QString& SubKey) { return RegBaseKey + QLatin1Char('\\') + SubKey; }
} // namespace

bool ReadRegistryBool(const QString& SubKey, const QString& Name, bool Default)
{
    if (!SharedRegistry)
        return Default;
    try {
        // Read-only: a key that is not there gives the default and is not made, so a read never writes.
        if (!SharedRegistry->OpenKeyReadOnly(KeyPath(SubKey)))
            return Default;
        const bool v = SharedRegistry->ReadBool(Name);
        SharedRegistry->CloseKey();
        return v;
    } catch (...) {
        // A missing value or one of another type gives the default; nothing reaches the user.
        SharedRegistry->CloseKey();
        return Default;
    }
}

void WriteRegistryBool(const QString& SubKey, const QString& Name, bool Value)
{
    if (!SharedRegistry)
        return;
    // A switch that cannot be stored is said, as every option that cannot be stored: the caller collects
    // the failures of the settings written at the end (SaveProgramSettings).
    const auto cannot = [&](const QString& Grund) {
        return ERegistryException(QStringLiteral("Die Einstellung \"%1\" kann nicht in \"%2\" gespeichert werden: %3")
                                      .arg(Name, RegistryFileName(), Grund));
    };
    SharedRegistry->SetAccess(KEY_ALL_ACCESS);
    if (!SharedRegistry->OpenKey(KeyPath(SubKey), true)) {
        SharedRegistry->CloseKey();
        throw cannot(QStringLiteral("Die Datei kann nicht geschrieben werden."));
    }
    try {
        SharedRegistry->WriteBool(Name, Value);
    } catch (const Exception&) {
        SharedRegistry->CloseKey();
        throw cannot(QStringLiteral("Die Datei kann nicht geschrieben werden."));
    }
    SharedRegistry->CloseKey();
}

void InitRegistryValues()
{
    SystemFoldersKey = QStringLiteral("\\System\\CurrentVersion\\Folders");
    ProgramFilesDir = DefaultProgramFilesDir;
    delete SharedRegistry;
    SharedRegistry = new TRegistry(KEY_READ);
    SharedRegistry->SetRootKey(HKEY_LOCAL_MACHINE);
    try {
        if (SharedRegistry->OpenKeyReadOnly(SystemFoldersKey)) {
            ProgramFilesDir = SharedRegistry->ReadString(QStringLiteral("ProgramFilesDir"));
            while (ProgramFilesDir.size() > 1 &&
                   (ProgramFilesDir.endsWith(QLatin1Char('/')) || ProgramFilesDir.endsWith(QLatin1Char('\\'))))
                ProgramFilesDir.chop(1);
        }
    } catch (...) {
        ProgramFilesDir.clear(); // the value is there but no text
    }
    SharedRegistry->CloseKey();
    SharedRegistry->SetAccess(KEY_ALL_ACCESS);
    std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
}

void DoneRegistryValues()
{
    delete SharedRegistry;
    SharedRegistry = nullptr;
}
