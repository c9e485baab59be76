// The options file's sections that the program reads after start-up: the update settings and the
// search they decide, the main window's place and state, and the server address, each read from the
// input as a file and written back.
#include "FuzzSetup.h"

#include "app/online/ProgUpdate.h"
#include "app/online/ServerKeys.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/RegistryValues.h"
#include "foundation/settings/TGAOptionen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static QTemporaryDir dir;
    static QWidget* form = new QWidget(); // lives until the process ends, with the application
    static const bool registry = [] {
        SetRegistryFileName(dir.filePath(QStringLiteral("reg.ini")));
        InitRegistryValues();
        return true;
    }();
    (void)registry;
    const QString file = dir.filePath(QStringLiteral("o.opt"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    TTGAOptionen options;
    Refusable([&] {
        (void)options.ReadOptions(file);
        options.ReadOptUpdate();
        (void)options.ReadNewFunc();
        options.ReadFormState(form);
    });
    GlobalOptionen = &options;
    Refusable([&] {
        (void)ServerKeys::ServerHost();
        (void)UpdateServerPath();
        (void)UpdateSearchDue();
    });
    GlobalOptionen = nullptr;
    Refusable([&] {
        options.WriteFormState(form);
        options.WriteOptUpdate();
        options.WriteOptions();
        options.UpdateFile();
    });
    return 0;
}
