// Merge layouts ten times the size of the reproducers found, made by the program itself, each with its data file
// beside it under the relative name the layout gives:
// - family-merge-barcode-10000000-unclosed-marks: the reproducer's QR code »A« (A a million "»") with ten million
//   "»" after its reference in the field's own text (a record holds at most 4 MB, so the data file cannot);
// - family-merge-text-1000000-open-variable-placeholders: the reproducer's text field »A« with A holding "{$x"
//   a million times;
// - family-merge-text-4MB-value-in-one-line: the same field (10 mm high, its text centred) with A holding
//   800,000 words, four million characters.
#pragma once

#include "GzipFixture.h"
#include "LongTextFamily.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "variables/Seriendruck.h"

#include <QDir>
#include <QFile>
#include <QString>

enum class TMergeFamily { UnclosedMarks10000000, OpenPlaceholders1000000, Value4MBInOneLine };

// The name of the family member without its ending.
inline QString MergeFamilyName(TMergeFamily Kind)
{
    switch (Kind) {
    case TMergeFamily::UnclosedMarks10000000: return QStringLiteral("family-merge-barcode-10000000-unclosed-marks");
    case TMergeFamily::OpenPlaceholders1000000:
        return QStringLiteral("family-merge-text-1000000-open-variable-placeholders");
    case TMergeFamily::Value4MBInOneLine: break;
    }
    return QStringLiteral("family-merge-text-4MB-value-in-one-line");
}

// Makes Kind from its reproducer in the folder Fixtures, opened as the program opens it, and writes the layout and
// its data file into Folder. False when the reproducer cannot be read or does not hold the field it should.
inline bool MakeMergeFamilyLayout(TMergeFamily Kind, const QString& Fixtures, const QString& Folder, TTGALayout* Layout,
                                  TFelder* Felder)
{
    const bool marks = Kind == TMergeFamily::UnclosedMarks10000000;
    const QString source = Fixtures +
        (marks ? QStringLiteral("/hang-merge-barcode-1000000-unclosed-marks")
               : QStringLiteral("/slow-merge-text-100000-open-variable-placeholders"));
    QByteArray data = GunzipFile(source + QStringLiteral(".csv.gz"));
    const QString layout = GunzipInto(source + QStringLiteral(".tgl.gz"), Folder);
    if (data.isEmpty() || layout.isEmpty())
        return false;
    TLayoutDatei datei(Layout, Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    const bool read = datei.LoadLayout(layout);
    QFile::remove(layout);
    if (!read)
        return false;
    if (marks) {
        auto* code = FirstOf<TFeld2DBarcode>(*Felder);
        if (!code)
            return false;
        code->SetText(code->Text() + QString(10000000, QChar(0x00BB)));
    } else {
        // The first value of the one record, "{$x" a hundred thousand times, becomes a million, or words.
        const qsizetype end = data.indexOf(';');
        if (end < 0)
            return false;
        data = (Kind == TMergeFamily::Value4MBInOneLine ? QByteArray("Wort ").repeated(800000)
                                                         : QByteArray("{$x").repeated(1000000)) +
            data.mid(end);
    }
    const QString name = MergeFamilyName(Kind);
    SeriendruckInfo().SetFileName(name + QStringLiteral(".csv"));
    QFile csv(QDir(Folder).filePath(name + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate) || csv.write(data) != data.size())
        return false;
    ReplaceLayoutFile(QDir(Folder).filePath(name), WriteLayoutBytes(Layout, Felder, {}), false);
    SeriendruckInfo().Trennen();
    return true;
}
