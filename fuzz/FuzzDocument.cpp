/*
 * Gives the fuzz targets a program document as it stands after start-up. The process-wide part
 * runs once, and each TFuzzDocument then builds its own sheet, field list and layout on top and
 * hooks its field list in globally, so only one may live at a time.
 */
#include "FuzzDocument.h"

#include "FuzzSetup.h"

#include "app/ProgramParts.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"
#include "tests/common/ProcessFolder.h"

#include <QDir>
#include <QFile>

namespace {

// Gone when the process ends, also by libFuzzer's _Exit after a time-out, a crash or a signal.
TProcessFolder& Folder()
{
    static TProcessFolder dir(QStringLiteral("fuzz"));
    return dir;
}

} // namespace

void StartDocumentModule()
{
    // The static makes later calls return at once, so each new document can ask for the start.
    static const bool started = [] {
        StartFuzzApplication();
        RegisterProgramParts(); // what the program knows before its first file
        const QString sheets = Folder().FilePath(QStringLiteral("sheets"));
        QDir().mkpath(sheets);
        InitEtikettenModul({sheets, sheets, sheets, sheets});
        SharedPrinter()->SetScaling(cscMM10);
        return true;
    }();
    (void)started;
}

QString TFuzzDocument::Path(const QString& Name) { return Folder().FilePath(Name); }

QString TFuzzDocument::WriteFile(const QString& Name, const QByteArray& Bytes)
{
    const QString path = Path(Name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Bytes);
    return path;
}

TFuzzDocument::TFuzzDocument()
{
    StartDocumentModule();
    GlobalFelderHook = [this] { return &Felder; };
    Layout = std::make_unique<TTGALayout>();
    Blatt.SetEtikettenTyp(etRechteck2);
    Blatt.Etikett1()->SetBreite(700);
    Layout->SetEtikettenBlatt(&Blatt);
    Layout->SetEtikett(true);
}

TFuzzDocument::~TFuzzDocument()
{
    // Members die in reverse order, Layout before Felder, so the fields are cleared by hand while
    // the layout still exists.
    Felder.ClearList();
    Layout.reset();
    GlobalFelderHook = nullptr;
}

std::vector<TFeldBasis*> FieldsOfEveryKind(TFuzzDocument& Doc)
{
    std::vector<TFeldBasis*> fields;
    // Kinds without a class or creator, or whose creator gives null, are skipped. Each place is
    // shifted by the kind's number: kind 3 gets 20 + 30 = 50.
    for (int32_t t = 0; t < FeldTypeCount; ++t)
        if (const TFeldKlasse* k = FindFeldKlasse(TFeldType(t)); k && k->Create)
            if (TFeldBasis* f = k->Create(Doc.Layout->LayoutEtikett1(), nullptr, 20 + 10 * t, 30)) {
                f->SetWidth(300);
                f->SetHeight(120);
                fields.push_back(f);
            }
    return fields;
}
