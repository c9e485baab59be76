// The words pdftotext finds on the first page of a PDF, with their boxes in points.
#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <map>

// The result is empty if pdftotext cannot be started or has not finished after 60 seconds. It is a
// multimap because a word can occur more than once on a page.
inline std::multimap<QString, QRectF> PdfWordBoxes(const QString& Pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
    std::multimap<QString, QRectF> woerter;
    if (!proc.waitForFinished(60000))
        return woerter;
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    // Static, so the pattern is built once. Words are taken as the HTML holds them, with entities
    // left undecoded.
    static const QRegularExpression wort(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = wort.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        woerter.emplace(m.captured(5), QRectF(a, b));
    }
    return woerter;
}
