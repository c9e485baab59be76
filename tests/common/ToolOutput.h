// Test helper: what an outside tool (pdftotext, pdfinfo, ...) prints for a file the program wrote.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Runs Program with Args to its end and returns its standard output.
inline QByteArray RunTool(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    EXPECT_TRUE(p.waitForFinished()) << qPrintable(Program);
    return p.readAllStandardOutput();
}

// The streams of a PDF file the program wrote, each inflated, one after the other.
inline QByteArray InflatedPdfStreams(const QString& Pdf)
{
    QFile file(Pdf);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(Pdf);
    const QByteArray data = file.readAll();
    QByteArray out;
    for (qsizetype at = data.indexOf("/FlateDecode"); at >= 0; at = data.indexOf("/FlateDecode", at + 1)) {
        const qsizetype start = data.indexOf("stream\n", at) + 7;
        // qUncompress wants the unpacked size first; an upper bound will do.
        out += qUncompress(QByteArray::fromHex("00100000") + data.mid(start, data.indexOf("endstream", start) - start));
    }
    return out;
}
