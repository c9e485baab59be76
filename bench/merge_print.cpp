// The program's main job: a mail merge printed to the "PDF-Datei" printer. One A4 sheet of 3 × 8 labels of
// 70 × 37 mm; the label holds a plain text field with two merge references and counter A and a second text
// field with a fixed text. The records come from a UTF-8 CSV file (generated into a temporary folder) that is
// attached and read in each run, then every record is printed, one label each.
// Targets: 1,000 records in 0.3 s or less; 10,000 in 2 s or less with a peak resident memory of 200 MB or
// less; the peak of 100,000 no more than 10 % above that of 10,000, since pages are streamed and never held.
#include "app/print/DruckLauf.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/text/FeldText.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"
#include "variables/AutoText.h"
#include "variables/DruckenDlg.h"
#include "variables/LayoutDienste.h"
#include "variables/Seriendruck.h"
#include "workspace/Hilfslinien.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The peak resident memory of the process since the last reset, in bytes.
int64_t PeakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts a new peak: the kernel sets the high-water mark back to the present resident size.
void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Records lines of an address file with a names line, UTF-8 without byte-order mark.
QString DataFile(int32_t Records)
{
    const QString path = Folder().filePath(QStringLiteral("adressen_%1.csv").arg(Records));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk = "Name;Vorname;Strasse;PLZ;Ort\r\n";
    for (int32_t i = 0; i < Records; ++i) {
        chunk += QStringLiteral("M\u00FCller-%1;\"Eva, %2\";Hauptstra\u00DFe %2;%3;K\u00F6ln-S\u00FCd %4\r\n")
                     .arg(i, 6, 10, QLatin1Char('0'))
                     .arg(i % 997)
                     .arg(50000 + i % 9999)
                     .arg(i % 13)
                     .toUtf8();
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

void Attach(TSeriendruckInfo& Sd, const QString& Path)
{
    Sd.Trennen();
    Sd.SetDefault();
    Sd.CreateNewFields({"Name", "Vorname", "Strasse", "PLZ", "Ort"});
    Sd.SetFileType(sdft_Text);
    Sd.SetSeparator(QLatin1Char(';'));
    Sd.SetDelimiter(QLatin1Char('"'));
    Sd.SetFileName(Path);
}

TFeldText* TextFeld(TLayoutBereich* Bereich, float X, float Y, float Breite, float Hoehe, float Groesse)
{
    auto* feld = new TFeldText(Bereich, nullptr, X, Y);
    feld->SetIstNeu(false);
    feld->PutRelXPos(rxpAbsolut);
    feld->PutRelYPos(rypAbsolut);
    feld->SetWidth(Breite);
    feld->SetHeight(Hoehe);
    feld->SetPosX(X);
    feld->SetPosY(Y);
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(Groesse);
    return feld;
}

void BM_MergePrintToPdf(benchmark::State& State)
{
    const auto records = int32_t(State.range(0));
    const QString data = DataFile(records);
    const QString pdf = Folder().filePath(QStringLiteral("etiketten_%1.pdf").arg(records));

    InitEtikettenModul({Folder().path(), Folder().path(), Folder().path(), Folder().path()});
    RegisterLayoutDienste();
    RegisterSeitenHilfen();
    TTGAFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    TPrinter* printer = SharedPrinter();
    printer->SetPrinterName(PdfPrinterName);
    printer->SetScaling(cscMM10);
    printer->SetFileName(pdf);

    TEtikettenBlatt blatt;
    TEtikettenInfo* info = blatt.Etikett1();
    info->SetBreite(700);
    info->SetHoehe(370);
    info->SetRandLinks(0);
    info->SetRandOben(5);
    info->SetSpalten(3);
    info->SetReihen(8);
    {
        TTGALayout layout;
        layout.SetLetzteReihe(false);
        layout.SetEtikettenBlatt(&blatt);
        layout.SetEtikett(true);
        TLayoutBereich* bereich = layout.LayoutEtikett1();
        TLayer* layer = static_cast<TLayoutSeite*>(layout.Etikett1())->Layers()->AktLayer();
        TFeldText* adresse = TextFeld(bereich, 40, 40, 620, 220, 11);
        adresse->SetSeriendruck(true);
        adresse->SetSDText(QStringLiteral("\u00BBName\u00AB\r\u00BBOrt\u00AB\rNr. {#A5}"));
        TFeldText* absender = TextFeld(bereich, 40, 280, 620, 60, 7);
        absender->SetText(QStringLiteral("Abs.: Muster GmbH, Postfach 12, 70173 Stuttgart"));
        for (TFeldText* feld : {adresse, absender}) {
            layer->AddFeld(feld);
            felder.Add(feld);
        }

        for (int i = 0; i < 4; ++i) {
            AutoTextWertSpeichern[i] = false;
            AutoTextStartWert[i] = 1;
            AutoTextSchrittweite[i] = 1;
            AutoTextEndWert[i] = AutoTextKeinEnde;
        }
        TSeriendruckInfo& sd = SeriendruckInfo();
        int64_t peak = 0;
        int32_t sheets = 0;
        for (auto _ : State) {
            ResetPeakResident();
            AutoTextAktStand[0] = 1;
            Attach(sd, data);
            if (!sd.LoadValues()) {
                State.SkipWithError(sd.LastErrorText().toUtf8().constData());
                break;
            }
            PrintFirstRecord = 0;
            PrintLastRecord = sd.FilteredCount() - 1;
            TDruckLauf lauf(&layout, printer);
            PrintJob(&layout, daSeriendruck, 0, 0, lauf, {});
            sheets = lauf.Blaetter();
            peak = std::max(peak, PeakResidentBytes());
        }
        State.counters["records"] = records;
        State.counters["sheets"] = sheets;
        State.counters["peak_MB"] = double(peak) / (1 << 20);
        State.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1 << 20);
        sd.Trennen();
        felder.ClearList();
    }
    if (!qEnvironmentVariableIsEmpty("BENCH_SAVE"))
        QFile::copy(pdf, qEnvironmentVariable("BENCH_SAVE"));
    QFile::remove(pdf);
    GlobalFelderHook = nullptr;
    LayoutDienste = {};
    SeitenHilfen = {};
    DoneEtikettenModul();
}
BENCHMARK(BM_MergePrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
