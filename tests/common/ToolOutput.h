// Test helper: what an outside tool (pdftotext, pdfinfo, ...) prints for a file the program wrote.
#pragma once

#include <QByteArray>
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
