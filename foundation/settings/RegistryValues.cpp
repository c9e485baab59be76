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
        if (!SharedRegistry->OpenKey(KeyPath(SubKey), true))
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
    try {
        SharedRegistry->SetAccess(KEY_ALL_ACCESS);
        if (SharedRegistry->OpenKey(KeyPath(SubKey), true))
            SharedRegistry->WriteBool(Name, Value);
    } catch (...) {
        // A switch that cannot be stored keeps its old value, as a read that fails gives the default:
        // these are display preferences, not worth an error in the middle of the user's work.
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
