// tagora-thumbnailer -s SIZE INPUT OUTPUT: the desktop's thumbnailer for layout files. Writes the
// thumbnail stored in the layout's header, fitted into SIZE x SIZE pixels, as a PNG file. The file comes
// from anywhere (a download, a mail, a USB stick), so the program runs under limits of time and memory
// of its own, and refuses what is no layout with a message and exit status 1.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "workspace/printing/PreviewImage.h"

#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void Limit(int Resource, rlim_t Value)
{
    const rlimit limit{Value, Value};
    setrlimit(Resource, &limit);
}

int Fail(const QString& Message)
{
    std::fprintf(stderr, "tagora-thumbnailer: %s\n", Message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The largest thumbnail with the file and its fitted copy take a fifth of this; a reader gone wrong ends here.
    Limit(RLIMIT_AS, rlim_t(1) << 30);
    Limit(RLIMIT_CPU, 10);
    Limit(RLIMIT_CORE, 0);
    alarm(20);
    int size = 0;
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0 || (size = std::atoi(argv[2])) <= 0 || size > 4096) {
        std::fprintf(stderr, "Aufruf: tagora-thumbnailer -s GRÖSSE EINGABE AUSGABE\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[3]);
    const QString output = QString::fromLocal8Bit(argv[4]);
    TPreviewImage preview;
    try {
        TFileStream stream(input, fmOpenRead);
        preview.LoadFromStream(&stream);
    } catch (const EInvalidGraphic& e) {
        return Fail(QStringLiteral("%1: %2. Die Datei ist keine vollständige Layoutdatei mit Vorschaubild.").arg(input, e.Message()));
    } catch (const Exception& e) {
        return Fail(QStringLiteral("%1: %2").arg(input, e.Message()));
    } catch (const std::bad_alloc&) {
        return Fail(QStringLiteral("%1: Das Vorschaubild braucht mehr Speicher, als ein Vorschaubild haben darf.").arg(input));
    }
    try {
        if (!preview.Fitted(size).save(output, "PNG"))
            return Fail(QStringLiteral("%1: Das Vorschaubild kann nicht geschrieben werden.").arg(output));
    } catch (const std::bad_alloc&) {
        return Fail(QStringLiteral("%1: Das Vorschaubild kann nicht geschrieben werden.").arg(output));
    }
    return 0;
}
