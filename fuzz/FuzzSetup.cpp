#include "FuzzSetup.h"

#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/MetafileProcess.h"
#include "platform/printing/Printer.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "fields/hazard/GHSSymbole.h"

#include <QApplication>

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <vector>

// libFuzzer's -timeout arms an interval timer and acts on its SIGALRM only on the thread that runs the
// input; the kernel may hand the signal to any thread that does not block it, and a slow paint keeps
// pool and worker threads busy. Every thread but the main one therefore starts with SIGALRM blocked:
// thread creation is taken over here, in front of the sanitizer's own (which keeps its bookkeeping).
using TPthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
extern "C" int __interceptor_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
    __attribute__((weak));

extern "C" int pthread_create(pthread_t* Thread, const pthread_attr_t* Attr, void* (*Start)(void*), void* Arg)
{
    static const TPthreadCreate real = __interceptor_pthread_create
        ? &__interceptor_pthread_create
        : reinterpret_cast<TPthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    sigset_t alarm, previous;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &previous);
    const int result = real(Thread, Attr, Start, Arg);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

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
    // Layouts, picture fonts and pictures carry metafiles: every target converts them as the program does.
    UseBuiltMetafileConverter(3000);
    // The program makes these once, on first use: the printers with Qt's print plugin, the passe-partout
    // forms and the hazard pictograms. Made before the first input, their cost (seconds under the
    // sanitizers) is not charged to whichever input happens to reach them first.
    (void)SharedPrinter();
    (void)PassepartoutFormen();
    (void)GlobalGHSSymbole();
}

void UseBuiltMetafileConverter(int TimeoutMs)
{
    GdipCodecs::TMetafileConverter converter;
    // The fuzz targets and the seed writer live one folder below the converter.
    converter.Program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tagora-metafile");
    converter.TimeoutMs = TimeoutMs;
    GdipCodecs::SetMetafileConverter(converter);
}

namespace {

std::vector<std::function<void()>>& WarmUps()
{
    static std::vector<std::function<void()>> warmUps;
    return warmUps;
}

} // namespace

TFuzzWarmUp::TFuzzWarmUp(std::function<void()> WarmUp) { WarmUps().push_back(std::move(WarmUp)); }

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
    for (const auto& warmUp : WarmUps())
        warmUp();
    return 0;
}
