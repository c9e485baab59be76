// Ini files and the options file: the bytes as a file on disk, read as the program's options (with
// the registry switches), as a plain ini file and as a wide-string ini file, and every value read.
#include "FuzzSetup.h"

#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/RegistryValues.h"
#include "foundation/settings/TGAOptionen.h"
#include "platform/rtl/Lists.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <memory>

namespace {

// Sections and keys come from the file itself, and each value goes through every typed reader
// whatever its text looks like, so a word is also read as a number, a date, raw bytes and a list.
void ReadEverything(const TMyMemIniFile& ini)
{
    TStringList sections, keys;
    ini.ReadSections(&sections);
    for (int32_t s = 0; s < sections.Count(); ++s) {
        const QString section = sections[s];
        ini.ReadSection(section, &keys);
        for (int32_t k = 0; k < keys.Count(); ++k) {
            const QString key = keys[k];
            (void)ini.ReadString(section, key, QString());
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0);
            (void)ini.ReadDateTime(section, key, 0);
            (void)ini.ReadBoolean(section, key, false);
            // The count passed to ReadData is capped at this buffer's 16 bytes: a value of 40
            // bytes asks for 16, one of 3 asks for 3.
            uint8_t buffer[16];
            (void)ini.ReadData(section, key, buffer, int32_t(std::min<int32_t>(16, ini.GetDataSize(section, key))));
            std::vector<int32_t> list;
            ini.ReadListAsIntegers(section, key, list);
        }
        // The font is read once per section, since ReadFont takes no key.
        QFont font;
        uint32_t color = 0;
        ini.ReadFont(section, font, color, 10);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static QTemporaryDir dir;
    // Runs on the first input only. The registry file is named before InitRegistryValues, and dir
    // is declared above because the path lies inside it.
    static bool registry = [] {
        SetRegistryFileName(dir.filePath(QStringLiteral("reg.ini")));
        InitRegistryValues();
        return true;
    }();
    (void)registry;
    const QString file = dir.filePath(QStringLiteral("o.opt"));
    {
        // Truncate drops the tail of a longer previous input, and the block closes the file before
        // the readers below open it by name.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    // Each reader has its own Refusable, so a refusal by one does not keep the others from the
    // same file.
    Refusable([&] {
        TMyMemIniFile ini(file);
        ReadEverything(ini);
    });
    Refusable([&] {
        std::unique_ptr<TMyMemIniFile> wide(TMyMemIniFile::CreateFromWideStringFile(file));
        if (wide)
            ReadEverything(*wide);
    });
    Refusable([&] {
        TTGAOptionen options;
        (void)options.ReadOptions(file);
    });
    return 0;
}
