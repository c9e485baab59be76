// tagora-metafile emf|wmf
// Reads a metafile on standard input and writes it as SVG on standard output, behind one line
// "TGMF <width> <height> <dpi x> <dpi y>". Tagora starts it for every metafile it has not yet
// converted, so that a hostile file can at worst kill this process, never the program.
#include "tools/metafile/Convert.h"

#include "platform/gdiplus/MetafileCheck.h"

#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAGORA_ASAN 1
#endif

namespace {

// Metafiles of labels are small; anything beyond this is refused unread.
constexpr size_t MaxInput = size_t(64) << 20;

void Limit(int Resource, rlim_t Value)
{
    const rlimit L{Value, Value};
    setrlimit(Resource, &L);
}

bool ReadAll(QByteArray& Data)
{
    char Buffer[65536];
    for (;;) {
        const ssize_t N = read(STDIN_FILENO, Buffer, sizeof Buffer);
        if (N == 0)
            return true;
        if (N < 0)
            return false;
        if (size_t(Data.size()) + size_t(N) > MaxInput)
            return false;
        Data.append(Buffer, N);
    }
}

bool WriteAll(const char* P, size_t N)
{
    while (N > 0) {
        const ssize_t W = write(STDOUT_FILENO, P, N);
        if (W <= 0)
            return false;
        P += W;
        N -= size_t(W);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Limit(RLIMIT_CPU, 20);
    Limit(RLIMIT_CORE, 0);
#ifndef TAGORA_ASAN
    // The address sanitizer reserves terabytes of address space, so only plain builds limit it.
    Limit(RLIMIT_AS, rlim_t(1) << 30);
#endif
    if (argc != 2 || (std::strcmp(argv[1], "emf") != 0 && std::strcmp(argv[1], "wmf") != 0)) {
        std::fprintf(stderr, "tagora-metafile emf|wmf < metafile > svg\n");
        return 2;
    }
    const bool Emf = std::strcmp(argv[1], "emf") == 0;
    QByteArray Data;
    if (!ReadAll(Data))
        return 1;
    // Checked here as well: the converter may be run on its own.
    if (!(Emf ? GdipCodecs::EmfWellFormed(Data) : GdipCodecs::WmfWellFormed(Data)))
        return 1;
    TMetafileSvg Out;
    if (!(Emf ? ConvertEmf(Data, Out) : ConvertWmf(Data, Out)))
        return 1;
    char Head[160];
    const int N =
        std::snprintf(Head, sizeof Head, "TGMF %.17g %.17g %.17g %.17g\n", Out.Width, Out.Height, Out.DpiX, Out.DpiY);
    if (N <= 0 || size_t(N) >= sizeof Head)
        return 1;
    return WriteAll(Head, size_t(N)) && WriteAll(Out.Svg.constData(), size_t(Out.Svg.size())) ? 0 : 1;
}
