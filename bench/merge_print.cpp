// The program's main job: a mail merge printed to the "PDF-Datei" printer. One A4 sheet of 3 × 8 labels of
// 70 × 37 mm; the label holds a plain text field with two merge references and counter A and a second text
// field with a fixed text. The records come from a UTF-8 CSV file (generated into a temporary folder) that is
// attached and read in each run, then every record is printed, one label each. A second label holds an
// EAN-13 and a QR code of an article file instead (for the size of the PDF beside bench/glabels_peer.sh).
// Targets on one core: 1,000 records in 0.3 s or less; 10,000 in 0.5 s or less with a peak resident memory
// of 50 MB or less; the peak of 100,000 no more than 10 % above that of 10,000, since pages are streamed
// and never held; 1,000,000 in 60 s or less with the same flat peak.
#include "BenchMain.h"
#include "app/print/DruckLauf.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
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

// The EAN-13 of record I: 400, the record number in nine digits and the check digit.
QString Ean13(int32_t I)
{
    const QString digits = QStringLiteral("400%1").arg(I, 9, 10, QLatin1Char('0'));
    int32_t sum = 0;
    for (int32_t k = 0; k < digits.size(); ++k)
        sum += (digits[k].unicode() - '0') * (k % 2 ? 3 : 1);
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// Records lines of an address file with a names line, UTF-8 without byte-order mark; with Barcodes an
// article file of an EAN-13 and a QR text per record instead.
QString DataFile(int32_t Records, bool Barcodes)
{
    const QString path =
        Folder().filePath(QStringLiteral("%1_%2.csv").arg(Barcodes ? "artikel" : "adressen").arg(Records));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk = Barcodes ? "EAN;QR\r\n" : "Name;Vorname;Strasse;PLZ;Ort\r\n";
    for (int32_t i = 0; i < Records; ++i) {
        if (Barcodes)
            chunk += QStringLiteral("%1;TAGORA-%2-ARTIKEL-PRUEFUNG\r\n")
                         .arg(Ean13(i))
                         .arg(i, 4, 10, QLatin1Char('0'))
                         .toUtf8();
        else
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

void Attach(TSeriendruckInfo& Sd, const QString& Path, bool Barcodes)
{
    Sd.Trennen();
    Sd.SetDefault();
    if (Barcodes)
        Sd.CreateNewFields({"EAN", "QR"});
    else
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

// Places a field at X, Y (tenths of a millimetre) with the given size on the label.
template <class TFeld> TFeld* Platziert(TFeld* Feld, float X, float Y, float Breite, float Hoehe)
{
    Feld->SetIstNeu(false);
    Feld->PutRelXPos(rxpAbsolut);
    Feld->PutRelYPos(rypAbsolut);
    Feld->SetWidth(Breite);
    Feld->SetHeight(Hoehe);
    Feld->SetPosX(X);
    Feld->SetPosY(Y);
    return Feld;
}

void MergePrintToPdf(benchmark::State& State, bool Barcodes)
{
    const auto records = int32_t(State.range(0));
    const QString data = DataFile(records, Barcodes);
    const QString pdf =
        Folder().filePath(QStringLiteral("%1_%2.pdf").arg(Barcodes ? "artikel" : "etiketten").arg(records));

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
        std::vector<TFeldBasis*> inhalt;
        if (Barcodes) {
            auto* ean = Platziert(new TFeldStrichcode(bereich, nullptr, 40, 40), 40, 40, 373, 259);
            ean->SetText(QStringLiteral("\u00BBEAN\u00AB"));
            ean->SetUseParentFont(false);
            ean->DefinedFont()->SetName(QStringLiteral("Liberation Sans"));
            auto* qr = Platziert(new TFeld2DBarcode(bereich, nullptr, 450, 40), 450, 40, 210, 210);
            qr->SetBarcodeType(btQRCode);
            qr->SetText(QStringLiteral("\u00BBQR\u00AB"));
            inhalt = {ean, qr};
        } else {
            TFeldText* adresse = TextFeld(bereich, 40, 40, 620, 220, 11);
            adresse->SetSeriendruck(true);
            adresse->SetSDText(QStringLiteral("\u00BBName\u00AB\r\u00BBOrt\u00AB\rNr. {#A5}"));
            TFeldText* absender = TextFeld(bereich, 40, 280, 620, 60, 7);
            absender->SetText(QStringLiteral("Abs.: Muster GmbH, Postfach 12, 70173 Stuttgart"));
            inhalt = {adresse, absender};
        }
        for (TFeldBasis* feld : inhalt) {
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
            Attach(sd, data, Barcodes);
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
        CountPdfMarks(State, pdf);
        sd.Trennen();
        felder.ClearList();
    }
    // BENCH_SAVE=prefix keeps each PDF as prefix_etiketten_1000.pdf and so on.
    if (!qEnvironmentVariableIsEmpty("BENCH_SAVE")) {
        const QString kept = qEnvironmentVariable("BENCH_SAVE") + QLatin1Char('_') + QFileInfo(pdf).fileName();
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }
    QFile::remove(pdf);
    GlobalFelderHook = nullptr;
    LayoutDienste = {};
    SeitenHilfen = {};
    DoneEtikettenModul();
}
void BM_MergePrintToPdf(benchmark::State& State) { MergePrintToPdf(State, false); }
BENCHMARK(BM_MergePrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
// A million records, printed once: the time and that the memory stays flat.
BENCHMARK(BM_MergePrintToPdf)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each label an EAN-13 and a QR code of the record.
void BM_MergePrintBarcodesToPdf(benchmark::State& State) { MergePrintToPdf(State, true); }
BENCHMARK(BM_MergePrintBarcodesToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
