/*
 * Keeps typed values below root keys in an ini file through QSettings, with one group per key.
 * OpenKey or OpenKeyReadOnly comes first: it fixes the current path and whether it may be written,
 * and the typed readers and writers then reach their values through RawValue and WriteRaw. A key
 * that OpenKey creates carries a marker entry, so it exists even without values. Writes are synced
 * to the file at once, and key paths and value names are stored in lower case.
 */
#include "platform/system/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {
QString GRegistryFile;

// Values carry their type as a prefix, so a string "1" never reads as a number.
const QString SDword = QStringLiteral("dword:");
const QString SSz = QStringLiteral("sz:");

QString RootName(HKEY Root)
{
    switch (Root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKCR");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKLM");
    case HKEY_USERS: return QStringLiteral("HKU");
    // HKEY_CURRENT_USER lands here, as does a handle outside the four roots.
    default: return QStringLiteral("HKCU");
    }
}

// Empty parts are dropped, so leading, trailing and doubled separators vanish: "\Software//App\"
// becomes "Software\App".
QString NormalizePath(const QString& Path)
{
    QStringList parts;
    for (const QString& p : QString(Path).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\')))
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char('\\'));
}

// Value entries begin with "v", so a value that is itself named ".key" is stored as "v.key" and
// leaves the marker alone.
QString KeyMarker() { return QStringLiteral(".key"); }
} // namespace

// The name is read when a TRegistry is constructed, so a change reaches only objects made
// afterwards.
void SetRegistryFileName(const QString& FileName) { GRegistryFile = FileName; }

QString RegistryFileName()
{
    if (!GRegistryFile.isEmpty())
        return GRegistryFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/KaltoSoft/Registry.ini");
}

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(uint32_t Access)
    : FSettings(std::make_unique<QSettings>(RegistryFileName(), QSettings::IniFormat)), FAccess(Access)
{}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY Value)
{
    // The open path belongs to the old root, so it must not survive the change.
    CloseKey();
    FRootKey = Value;
}

// Key names are kept case-insensitive, as the registry compares them.
QString TRegistry::Group(const QString& Path) const
{
    QString g = RootName(FRootKey);
    if (!Path.isEmpty())
        g += QLatin1Char('/') + Path.toLower().replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g;
}

QString TRegistry::Resolve(const QString& Key) const
{
    // With "Software\App" open, "View" gives "Software\App\View" but "\View" gives "View". With no
    // key open, a relative path also starts at the root.
    if (Key.startsWith(QLatin1Char('\\')) || Key.startsWith(QLatin1Char('/')) || !FOpen)
        return NormalizePath(Key);
    return NormalizePath(FCurrentPath + QLatin1Char('\\') + Key);
}

bool TRegistry::KeyExists(const QString& Key) const
{
    const QString path = Resolve(Key);
    // An empty path is the root key itself, which has no marker and counts as present.
    if (path.isEmpty())
        return true;
    // Picks up keys that other registry objects or processes have written to the file.
    FSettings->sync();
    return FSettings->contains(Group(path) + QLatin1Char('/') + KeyMarker());
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    const QString path = Resolve(Key);
    const bool exists = KeyExists(Key);
    // The whole mask has to match: KEY_READ shares the bit 0x20000 with KEY_WRITE, so a plain
    // non-zero test would grant writing to a reader.
    const bool write = (FAccess & KEY_WRITE) == KEY_WRITE;
    if (!exists) {
        if (!CanCreate || !write)
            return false;
        // Every key on the way gets its marker, so that KeyExists finds the parents as well.
        QString sub;
        for (const QString& part : path.split(QLatin1Char('\\'))) {
            // For "A\B\C" the loop marks "A", then "A\B", then "A\B\C".
            sub = sub.isEmpty() ? part : sub + QLatin1Char('\\') + part;
            FSettings->setValue(Group(sub) + QLatin1Char('/') + KeyMarker(), 1);
        }
        FSettings->sync();
        if (FSettings->status() != QSettings::NoError)
            return false;
    }
    // State changes only from here on, so after a failed call the key opened before is still the
    // current one.
    FCurrentPath = path;
    FOpen = true;
    FWritable = write;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key)
{
    const uint32_t access = FAccess;
    FAccess = KEY_READ;
    const bool ok = OpenKey(Key, false);
    FAccess = access;
    // On failure the earlier key stays open and keeps its own write permission.
    if (ok)
        FWritable = false;
    return ok;
}

void TRegistry::CloseKey()
{
    FSettings->sync();
    FOpen = false;
    FWritable = false;
    FCurrentPath.clear();
}

QString TRegistry::RawValue(const QString& Name, bool& Found) const
{
    Found = false;
    if (!FOpen)
        return QString();
    const QString k = Group(FCurrentPath) + QLatin1Char('/') + QLatin1Char('v') + Name.toLower();
    if (!FSettings->contains(k))
        return QString();
    Found = true;
    return FSettings->value(k).toString();
}

void TRegistry::WriteRaw(const QString& Name, const QString& Raw)
{
    if (!FOpen || !FWritable)
        throw ERegistryException(QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(Name));
    FSettings->setValue(Group(FCurrentPath) + QLatin1Char('/') + QLatin1Char('v') + Name.toLower(), Raw);
    FSettings->sync();
    if (FSettings->status() != QSettings::NoError)
        throw ERegistryException(QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(Name));
}

bool TRegistry::ValueExists(const QString& Name) const
{
    bool found = false;
    RawValue(Name, found);
    return found;
}

TRegDataType TRegistry::GetDataType(const QString& Name) const
{
    bool found = false;
    const QString raw = RawValue(Name, found);
    if (!found)
        return rdUnknown;
    if (raw.startsWith(SDword))
        return rdInteger;
    if (raw.startsWith(SSz))
        return rdString;
    return rdUnknown;
}

int32_t TRegistry::ReadInteger(const QString& Name) const
{
    bool found = false;
    const QString raw = RawValue(Name, found);
    bool ok = false;
    // A missing value, another type and text that is no 32-bit number all leave ok false, so the
    // one test below covers them.
    const int32_t v = found && raw.startsWith(SDword) ? raw.mid(SDword.size()).toInt(&ok) : 0;
    if (!ok)
        throw ERegistryException(QStringLiteral("Ungültiger Datentyp für '%1'").arg(Name));
    return v;
}

bool TRegistry::ReadBool(const QString& Name) const { return ReadInteger(Name) != 0; }

QString TRegistry::ReadString(const QString& Name) const
{
    bool found = false;
    const QString raw = RawValue(Name, found);
    // A missing string reads as empty, whereas ReadInteger raises for a missing value.
    if (!found)
        return QString();
    if (!raw.startsWith(SSz))
        throw ERegistryException(QStringLiteral("Ungültiger Datentyp für '%1'").arg(Name));
    return raw.mid(SSz.size());
}

void TRegistry::WriteBool(const QString& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteInteger(const QString& Name, int32_t Value) { WriteRaw(Name, SDword + QString::number(Value)); }

void TRegistry::WriteString(const QString& Name, const QString& Value) { WriteRaw(Name, SSz + Value); }

bool TRegistry::DeleteValue(const QString& Name)
{
    // Unlike the writers, deletion reports a closed or read-only key by false, not by an
    // exception.
    if (!FOpen || !FWritable || !ValueExists(Name))
        return false;
    FSettings->remove(Group(FCurrentPath) + QLatin1Char('/') + QLatin1Char('v') + Name.toLower());
    FSettings->sync();
    return true;
}
