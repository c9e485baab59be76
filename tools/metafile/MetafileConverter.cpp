// tagora-metafile emf|wmf
// Reads a metafile on standard input and writes it as SVG on standard output, behind one line
// "TGMF <width> <height> <dpi x> <dpi y>". Tagora starts it for every metafile it has not yet
// converted, so that a hostile file can at worst kill this process, never the program.
#include "tools/metafile/Convert.h"

#include "platform/gdiplus/MetafileCheck.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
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

// Pens are held to eight times the diagonal of the picture's canvas. A pen that wide already covers
// the canvas wherever it passes within four diagonals of it, so no drawing a person made changes; a
// hostile file's pen of thousands of times the canvas would make Qt stroke outlines millions of pixels
// wide whenever the picture is drawn, for seconds.
QByteArray BoundedPens(const QByteArray& Svg)
{
    // Pens under a transformation are measured in other units than the canvas: such drawings stay as they are.
    if (Svg.contains("transform"))
        return Svg;
    QString Text = QString::fromUtf8(Svg);
    static const QRegularExpression Root(QStringLiteral("<svg\\b[^>]*>"));
    static const QRegularExpression Size(QStringLiteral("\\s(width|height)=\"([0-9.eE+]+)"));
    static const QRegularExpression ViewBox(
        QStringLiteral("viewBox=\"\\s*[-0-9.eE+]+[\\s,]+[-0-9.eE+]+[\\s,]+([0-9.eE+]+)[\\s,]+([0-9.eE+]+)"));
    const QRegularExpressionMatch RootTag = Root.match(Text);
    if (!RootTag.hasMatch())
        return Svg;
    const QString Tag = RootTag.captured();
    double W = 0, H = 0;
    if (const QRegularExpressionMatch Box = ViewBox.match(Tag); Box.hasMatch()) {
        W = Box.captured(1).toDouble();
        H = Box.captured(2).toDouble();
    } else {
        for (auto It = Size.globalMatch(Tag); It.hasNext();) {
            const QRegularExpressionMatch M = It.next();
            (M.captured(1) == QLatin1String("width") ? W : H) = M.captured(2).toDouble();
        }
    }
    const double Limit = 8 * std::hypot(W, H);
    if (!(Limit > 0) || !std::isfinite(Limit))
        return Svg;
    static const QRegularExpression Pen(QStringLiteral("stroke-width(:\\s*|=\")([0-9.eE+]+)"));
    QString Out;
    qsizetype Last = 0;
    for (auto It = Pen.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        if (!(M.captured(2).toDouble() > Limit))
            continue;
        Out += QStringView(Text).mid(Last, M.capturedStart(2) - Last);
        Out += QString::number(Limit, 'f', 6);
        Last = M.capturedEnd(2);
    }
    if (Last == 0)
        return Svg;
    Out += QStringView(Text).mid(Last);
    return Out.toUtf8();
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
    Out.Svg = BoundedPens(Out.Svg);
    char Head[160];
    const int N =
        std::snprintf(Head, sizeof Head, "TGMF %.17g %.17g %.17g %.17g\n", Out.Width, Out.Height, Out.DpiX, Out.DpiY);
    if (N <= 0 || size_t(N) >= sizeof Head)
        return 1;
    return WriteAll(Head, size_t(N)) && WriteAll(Out.Svg.constData(), size_t(Out.Svg.size())) ? 0 : 1;
}
