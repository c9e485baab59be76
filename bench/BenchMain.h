// The start-up every benchmark program shares: the offscreen platform unless another is set, the Qt
// application the benchmarks need, the program's fonts where they draw text, then the benchmarks named
// on the command line (all by default) and what a program reports after them. Besides: what a
// benchmark that paints counts of what it painted (CountInk for a picture, CountPdfMarks for a PDF
// file), so that a row which painted nothing stops with an error instead of timing nothing. A program
// with a row that stopped with an error ends with status 1.
//
//   int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
#pragma once

#include "platform/gdiplus/FontSetup.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

enum class TBenchApp { Core, Gui, Widgets };

struct TBenchStart {
    TBenchApp App = TBenchApp::Gui;
    bool Fonts = false;           // the program's fonts (RegisterProgramFonts)
    std::function<void()> Before = nullptr; // with the application made, before the benchmarks
    std::function<void()> After = nullptr;  // after the benchmarks, while the application still stands
};

// The display the command line chose, remembering whether a row failed (stopped with an error).
class TFailedRowsReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& C) override { return Display->ReportContext(C); }
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& run : Runs)
            FFailed = FFailed || run.error_occurred;
        Display->ReportRuns(Runs);
    }
    void Finalize() override { Display->Finalize(); }
    bool Failed() const { return FFailed; }

private:
    benchmark::BenchmarkReporter* Display = benchmark::CreateDefaultDisplayReporter();
    bool FFailed = false;
};

// Runs the benchmarks named on the command line: 1 when a row failed, else 0.
inline int RunSpecifiedBenchmarksJudged()
{
    TFailedRowsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.Failed())
        std::fprintf(stderr, "%s: a row failed\n", benchmark::BenchmarkReporter::Context::executable_name);
    return reporter.Failed() ? 1 : 0;
}

inline int RunBenchmarks(int argc, char** argv, const TBenchStart& Start = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    switch (Start.App) {
    case TBenchApp::Core: app = std::make_unique<QCoreApplication>(argc, argv); break;
    case TBenchApp::Gui: app = std::make_unique<QGuiApplication>(argc, argv); break;
    case TBenchApp::Widgets: app = std::make_unique<QApplication>(argc, argv); break;
    }
    if (Start.Fonts)
        RegisterProgramFonts();
    if (Start.Before)
        Start.Before();
    benchmark::Initialize(&argc, argv);
    const int status = RunSpecifiedBenchmarksJudged();
    benchmark::Shutdown();
    if (Start.After)
        Start.After();
    return status;
}

// The pixels of Image unlike Background: the ink a benchmark painted.
inline int64_t InkOf(const QImage& Image, QRgb Background = 0xFFFFFFFFu)
{
    const QImage img = Image.format() == QImage::Format_ARGB32 ? Image : Image.convertToFormat(QImage::Format_ARGB32);
    int64_t ink = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            ink += line[x] != Background;
    }
    return ink;
}

// The counter "ink" of what was painted into Image over Background; a benchmark that painted nothing
// stops with an error.
inline void CountInk(benchmark::State& State, const QImage& Image, QRgb Background = 0xFFFFFFFFu)
{
    const int64_t ink = InkOf(Image, Background);
    State.counters["ink"] = double(ink);
    if (ink == 0)
        State.SkipWithError("nothing was painted");
}

// The counter "ink" of Widget as it shows (a grab): its pixels unlike its top left one, the background;
// a benchmark whose widget shows nothing stops with an error.
inline void CountWidgetInk(benchmark::State& State, QWidget* Widget)
{
    const QImage image = Widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    CountInk(State, image, image.isNull() ? 0xFFFFFFFFu : image.pixel(0, 0));
}

// The marks of a PDF file: the painting operators (fills, strokes, text shown, pictures and shadings
// placed) of its page contents and forms, their streams inflated; fonts and pictures are not read.
inline int64_t PdfMarksOf(const QString& Pdf)
{
    QFile file(Pdf);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = file.readAll();
    static const QRegularExpression mark(QStringLiteral("(?:^|[\\s\\]>)])(?:f\\*?|F|S|s|b\\*?|B\\*?|Tj|TJ|'|Do|sh)(?=\\s|$)"));
    int64_t marks = 0;
    for (qsizetype at = data.indexOf("stream"); at >= 0; at = data.indexOf("stream", at + 6)) {
        if (at >= 3 && data.mid(at - 3, 3) == "end")
            continue;
        const qsizetype dict = data.lastIndexOf("<<", at);
        const QByteArray head = data.mid(dict, at - dict);
        if (dict < 0 || head.contains("/Length1") || head.contains("/Image") || head.contains("/FontFile"))
            continue;
        qsizetype start = at + 6;
        if (data.mid(start, 2) == "\r\n")
            start += 2;
        else if (data.mid(start, 1) == "\n")
            start += 1;
        const qsizetype end = data.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray body = data.mid(start, end - start);
        if (head.contains("/FlateDecode"))
            // qUncompress wants the unpacked size first; a guess will do, it grows as it needs.
            body = qUncompress(QByteArray::fromHex("00100000") + body);
        const QString text = QString::fromLatin1(body);
        for (QRegularExpressionMatchIterator it = mark.globalMatch(text); it.hasNext(); it.next())
            ++marks;
        at = end;
    }
    return marks;
}

// The counter "pdf_marks" of the PDF file Pdf; a benchmark whose file shows nothing stops with an error.
inline void CountPdfMarks(benchmark::State& State, const QString& Pdf)
{
    const int64_t marks = PdfMarksOf(Pdf);
    State.counters["pdf_marks"] = double(marks);
    if (marks == 0)
        State.SkipWithError("nothing was printed");
}
