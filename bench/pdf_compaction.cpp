// The pass that rewrites the "PDF-Datei" printer's file after the job, on its own: a file Qt's PDF engine
// writes for address labels (3 × 8 labels of 70 × 37 mm an A4 page, each a white background, two clipped
// text fields of three lines in 11 pt and one in 7 pt) is compacted. Its cost counts inside the merge
// print's time (bench/merge_print), so it must stay a small part of it: for 10,000 labels well under 0.1 s
// on one core. The counters give the file's bytes before and after.
#include "BenchMain.h"
#include "platform/printing/PdfCompaction.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

QTemporaryDir& BenchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Qt's file of Labels address labels (made once per count).
QString QtLabelFile(int Labels)
{
    const QString path = BenchFolder().filePath(QStringLiteral("qt_%1.pdf").arg(Labels));
    if (QFileInfo::exists(path))
        return path;
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins({0, 0, 0, 0});
    QPainter painter(&writer);
    QFont address(QStringLiteral("Liberation Sans"));
    address.setPointSizeF(11);
    QFont sender = address;
    sender.setPointSizeF(7);
    const double mm = 600 / 25.4;
    for (int i = 0; i < Labels; ++i) {
        if (i > 0 && i % 24 == 0)
            writer.newPage();
        const QPointF origin((i % 3) * 70 * mm, (0.5 + (i % 24 / 3) * 37) * mm);
        painter.fillRect(QRectF(origin, QSizeF(70 * mm, 37 * mm)), Qt::white);
        painter.save();
        const QRectF field(origin + QPointF(4 * mm, 4 * mm), QSizeF(62 * mm, 22 * mm));
        painter.setClipRect(field);
        painter.setFont(address);
        painter.drawText(field, Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Müller-%1\nKöln-Süd %2\nNr. %3")
                             .arg(i, 6, 10, QLatin1Char('0'))
                             .arg(i % 13)
                             .arg(i + 1, 5, 10, QLatin1Char('0')));
        painter.restore();
        painter.save();
        const QRectF line(origin + QPointF(4 * mm, 28 * mm), QSizeF(62 * mm, 6 * mm));
        painter.setClipRect(line);
        painter.setFont(sender);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Abs.: Muster GmbH, Postfach 12, 70173 Stuttgart"));
        painter.restore();
    }
    return path;
}

void BM_CompactQtPdf(benchmark::State& State)
{
    const QString keep = qEnvironmentVariable("PDF_COMPACTION_KEEP");
    const QString kept = QStringLiteral("%1/%2_qt.pdf").arg(keep).arg(State.range(0));
    const QString source = !keep.isEmpty() && QFileInfo::exists(kept) ? kept : QtLabelFile(int(State.range(0)));
    const QString target = BenchFolder().filePath(QStringLiteral("kompakt.pdf"));
    for (auto _ : State) {
        State.PauseTiming();
        QFile::remove(target);
        QFile::copy(source, target);
        State.ResumeTiming();
        if (!CompactPdfFile(target)) {
            State.SkipWithError("the file was not compacted");
            break;
        }
    }
    // PDF_COMPACTION_KEEP=<folder> keeps Qt's file (<labels>_qt.pdf, taken from there when it is there
    // already) and the compacted one (<labels>_kompakt.pdf), to compare the pass's output between builds.
    if (!keep.isEmpty()) {
        const QString stem = QStringLiteral("%1/%2").arg(keep).arg(State.range(0));
        if (!QFileInfo::exists(stem + QStringLiteral("_qt.pdf")))
            QFile::copy(source, stem + QStringLiteral("_qt.pdf"));
        QFile::remove(stem + QStringLiteral("_kompakt.pdf"));
        QFile::copy(target, stem + QStringLiteral("_kompakt.pdf"));
    }
    State.counters["qt_bytes"] = double(QFileInfo(source).size());
    State.counters["bytes"] = double(QFileInfo(target).size());
    CountPdfMarks(State, target);
}
BENCHMARK(BM_CompactQtPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
