#include "FuzzSetup.h"

#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/MetafileProcess.h"

#include <QApplication>

#include <cstdlib>

void StartFuzzApplication()
{
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends, as the fuzzer never returns
    RegisterProgramFonts();
}

void UseBuiltMetafileConverter(int TimeoutMs)
{
    GdipCodecs::TMetafileConverter converter;
    // The fuzz targets and the seed writer live one folder below the converter.
    converter.Program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tagora-metafile");
    converter.TimeoutMs = TimeoutMs;
    GdipCodecs::SetMetafileConverter(converter);
}

QByteArray Written(const std::function<void(TWriter*)>& Fill)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        Fill(&w);
        w.FlushBuffer();
    }
    return ms.ToBytes();
}

QByteArray RecordSeed(const std::function<void(TWriter*)>& Fill)
{
    return char(CurrentSubVersion) + Written(Fill);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzApplication();
    return 0;
}
