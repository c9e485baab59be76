// The registry: keys below a root key holding typed values, kept in an ini file in the user's
// configuration folder. Key paths use "\" as separator; a leading "\" starts at the root key.
#pragma once
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u, HKEY_CURRENT_USER = 0x80000001u,
                      HKEY_LOCAL_MACHINE = 0x80000002u, HKEY_USERS = 0x80000003u;
inline constexpr uint32_t KEY_READ = 0x20019u, KEY_WRITE = 0x20006u, KEY_ALL_ACCESS = 0xF003Fu;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

TAGORA_EXCEPTION(ERegistryException, Exception);

// The file beneath every registry object; tests point it elsewhere. Empty: the default file.
void SetRegistryFileName(const QString& FileName);
QString RegistryFileName();

class TRegistry : public TObject {
public:
    TRegistry();
    explicit TRegistry(uint32_t Access);
    ~TRegistry() override;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY Value);
    uint32_t Access() const { return FAccess; }
    void SetAccess(uint32_t Value) { FAccess = Value; }
    QString CurrentPath() const { return FCurrentPath; }

    // Relative to the open key unless Key begins with "\". False when the key is missing and
    // CanCreate is not set, or when creating needs write access that is not granted.
    bool OpenKey(const QString& Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString& Key);
    void CloseKey();
    bool KeyExists(const QString& Key) const;
    bool ValueExists(const QString& Name) const;
    TRegDataType GetDataType(const QString& Name) const;

    // Readers raise ERegistryException when the value is missing or of another type; writers
    // when no key is open for writing.
    bool ReadBool(const QString& Name) const;
    int32_t ReadInteger(const QString& Name) const;
    QString ReadString(const QString& Name) const;
    void WriteBool(const QString& Name, bool Value);
    void WriteInteger(const QString& Name, int32_t Value);
    void WriteString(const QString& Name, const QString& Value);
    bool DeleteValue(const QString& Name);

private:
    QString Group(const QString& Path) const;
    QString Resolve(const QString& Key) const;
    QString RawValue(const QString& Name, bool& Found) const;
    void WriteRaw(const QString& Name, const QString& Raw);

    std::unique_ptr<QSettings> FSettings;
    HKEY FRootKey = HKEY_CURRENT_USER;
    uint32_t FAccess = KEY_ALL_ACCESS;
    QString FCurrentPath;
    bool FOpen = false;
    bool FWritable = false;
};
