// What the merge-print tests share: the address file of 100 records they print and the words
// pdftotext finds in the PDF that comes out.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// 100 addresses, UTF-8 with umlauts, "Name,Ort"; the 42nd name holds the separator inside quotes
// (", Anna" follows it). Names receives the plain names in record order.
inline bool WriteHundredAddresses(const QString& File, QStringList& Names)
{
    const QStringList familien{QStringLiteral("Müller"), QStringLiteral("Größe"), QStringLiteral("Weiß"),
                               QStringLiteral("Jäger")};
    Names.clear();
    QByteArray csv = "Name,Ort\r\n";
    for (int i = 0; i < 100; ++i) {
        Names << familien[i % 4] + QString::number(i + 1);
        const QString name = i == 41 ? QStringLiteral("\"%1, Anna\"").arg(Names.back()) : Names.back();
        csv += (name + QStringLiteral(",Köln-Süd ") + QString::number(i) + QStringLiteral("\r\n")).toUtf8();
    }
    QFile f(File);
    return f.open(QIODevice::WriteOnly) && f.write(csv) == csv.size();
}

// A word of the PDF's text: page (from 0), bounding box in millimetres.
struct TPdfWort {
    int Seite;
    double X0, Y0, X1, Y1;
    QString Text;
};

inline std::vector<TPdfWort> PdfWoerter(const QString& File)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")});
    proc.waitForFinished(60000);
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    static const QRegularExpression marke(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<TPdfWort> woerter;
    int seite = -1;
    constexpr double mm = 25.4 / 72;
    for (auto it = marke.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            ++seite;
        else
            woerter.push_back({seite, m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                               m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm,
                               m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return woerter;
}
