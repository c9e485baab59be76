// The rich-text area's dialog on the texts that once froze it: each layout opened from its file as the
// program opens it, its label painted as the layout window shows it before a person double-clicks the
// area (which lays the area out at its real width), the area's dialog opened on it, a key typed into its
// text and the text written back into the field with its report (the work); then Ctrl+A, Ctrl+C, Ctrl+V
// (the paste, with its text written back; a "paste:" row's Ctrl+V of what it set the clipboard to, at a
// caret in a short text) and four keys more. Every row runs in a process of its own,
// which measures the work, the paste, the slowest key and its own peak memory; a row fails when the work
// or the paste takes over 1 s, a key over 100 ms, the process over 300 MB, when the keys did not reach the
// field, or when the label or the dialog's editor showed no dark pixel of text. A text longer than the
// editor changes (TMyRichEdit::MaxTextChars, MaxParagraphs) is drawn and shown as far as it goes and cannot
// be changed in the dialog: its row expects the dialog's message, no key in the field and the field's text
// unchanged.
// A generated row's layout is written by a process of its own, so that what the writing takes is not
// counted.
//   bench_richtext_dialog_files [benchmark flags]
// Besides the files of tests/fixtures (hostile/ and rtf/), the families ten times the size and the tables
// of fonts and colours, each written by the program as a layout before the clock starts. The question
// whether to change a text the editor shows simplified is answered yes: a person's answer is no work.
#include "BenchMain.h"

#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/graphic/FeldMengenText.h"
#include "platform/printing/Printer.h"
#include "tests/common/GzipFixture.h"
#include "tests/common/PaintedLabel.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/dialogs/FeldMengenTextDlg.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextCursor>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr double WorkBoundMs = 1000;
constexpr double KeyBoundMs = 100;
constexpr double PeakBoundMB = 300;
constexpr int Keys = 5;

bool AnyRowFailed = false;

QString Fixtures() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fixtures"); }

const char* const FormatChangesFile = "hostile/hang-dialog-richtext-30000-format-changes-one-paragraph.tgl.gz";

// The RTF of a generated row: the families ten times the size of their files, and the tables.
QByteArray GeneratedRtf(const QString& Name)
{
    if (Name == QLatin1String("family:300000-format-changes-one-paragraph"))
        return "{\\rtf1\\ansi " + QByteArray("\\b x\\b0 y").repeated(300000) + '}';
    if (Name == QLatin1String("family:300000-format-changes-in-100-paragraphs"))
        return "{\\rtf1\\ansi " + (QByteArray("\\b x\\b0 y").repeated(1500) + "\\par ").repeated(100) + '}';
    if (Name == QLatin1String("family:100000-numbered-paragraphs")) {
        QByteArray rtf = "{\\rtf1\\ansi ";
        for (int k = 1; k <= 100000; ++k)
            rtf += "{\\pntext " + QByteArray::number(k) + ".\\tab}Punkt\\par ";
        return rtf + '}';
    }
    if (Name == QLatin1String("family:10000000-format-changes-in-10000-paragraphs"))
        return "{\\rtf1\\ansi " + (QByteArray("\\b x\\b0 y").repeated(500) + "\\par ").repeated(10000) + '}';
    if (Name == QLatin1String("family:40000-words-at-1638pt"))
        return "{\\rtf1\\ansi \\fs3276 " + QByteArray("Wort ").repeated(40000) + '}';
    if (Name.startsWith(QLatin1String("table:")) && Name.endsWith(QLatin1String("-fonts"))) {
        // As many fonts as named, used in turn by 4096 words, or by 10^6 where the table is the family's.
        const int fonts = Name.mid(6).section(u'-', 0, 0).toInt();
        const int words = fonts > 4096 ? 1000000 : fonts;
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
        for (int k = 0; k < fonts; ++k)
            rtf += "{\\f" + QByteArray::number(k) + "\\fnil Schrift " + QByteArray::number(k) + ";}";
        rtf += "}\\pard";
        for (int k = 0; k < words; ++k)
            rtf += "\\f" + QByteArray::number(k % fonts) + " Wort ";
        return rtf + "\\par}";
    }
    // table:N-colours
    const int colours = Name.mid(6).section(u'-', 0, 0).toInt();
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl ;";
    for (int k = 0; k < colours; ++k)
        rtf += "\\red" + QByteArray::number(k & 255) + "\\green" + QByteArray::number((k >> 8) & 255) + "\\blue" +
               QByteArray::number(k >> 16) + ';';
    rtf += "}\\pard";
    for (int k = 1; k <= colours; ++k)
        rtf += "\\cf" + QByteArray::number(k) + " w";
    return rtf + "\\par}";
}

// Rows that paste into a short text at a caret (between its two words) what the clipboard holds, set before
// the clock: the RTF of the 30,000 numbered paragraphs found (as the editor copies it), 500,000 bytes of
// random text (its UTF-8 read as text: about 473,000 characters, some 4,000 of them distinct) and 900,000
// printable ASCII characters. Their paste is Ctrl+V alone.
const char* const NumberedPasteRow = "paste:30000-numbered-paragraphs-at-a-caret";
const char* const RandomPasteRow = "paste:500KB-random-text";
const char* const AsciiPasteRow = "paste:900000-ascii-characters";
bool PasteRow(const QString& Name) { return Name.startsWith(QLatin1String("paste:")); }

// Sets the clipboard of a paste row; Folder holds the RTF a numbered row's preparation wrote.
void SetPasteRowClipboard(const QString& Name, const QString& Folder)
{
    if (Name == QLatin1String(NumberedPasteRow)) {
        // Copied whole from an editor that holds it, as a person copies it.
        QFile rtf(Folder + QStringLiteral("/paste.rtf"));
        TMyRichEdit source;
        if (rtf.open(QIODevice::ReadOnly))
            source.SetSelText(QString::fromLatin1(rtf.readAll()));
        source.selectAll();
        source.copy();
        return;
    }
    auto* mime = new QMimeData;
    // Random, and the same in every run; no 'Q', which the keys that follow type.
    const bool ascii = Name == QLatin1String(AsciiPasteRow);
    QByteArray text(ascii ? 900000 : 500000, Qt::Uninitialized);
    uint32_t seed = 20261216;
    for (char& c : text) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t r = seed >> 16;
        c = char(ascii ? 0x20 + r % 95 : r & 0xFF);
        if (c == 'Q')
            c = 'q';
    }
    mime->setData(QStringLiteral("text/plain"), text);
    QApplication::clipboard()->setMimeData(mime);
}

// The rich-text areas of Felder.
QList<TFeldMengenText*> Areas(TFelder* Felder)
{
    QList<TFeldMengenText*> areas;
    for (int32_t i = 0; i < Felder->Count(); ++i)
        if (auto* feld = dynamic_cast<TFeldMengenText*>(Felder->GetItems(i)))
            areas << feld;
    return areas;
}

// Rows whose text goes on past what the editor changes: the dialog refuses every change to them.
bool RefusedRow(const QString& Name)
{
    return Name == QLatin1String("family:10000000-format-changes-in-10000-paragraphs") ||
           Name == QLatin1String("family:100000-numbered-paragraphs") ||
           Name == QLatin1String("table:40960-fonts");
}

// Rows whose label shows no text: a line at 1,638 pt is 578 mm high, and the label of 100 mm lies within
// the room above its capitals. The editor shows the text smaller.
bool BlankLabelRow(const QString& Name) { return Name.contains(QLatin1String("words-at-1638pt")); }

// The child: with Prepare, the row Name written as a layout into Folder (row.tgl); else that layout (or the
// fixture) opened and measured. It prints "work_ms paste_ms key_ms peak_kB keys_written refusals
// text_pixels".
int Child(const QString& Name, const QString& Folder, bool Prepare)
{
    RegisterProgramParts();
    InitEtikettenModul({Folder, Folder, Folder, Folder});
    SharedPrinter()->SetScaling(cscMM10);
    // The open document as the program has it after start-up: a label sheet, the layout on it, the fields.
    TEtikettenBlatt blatt;
    blatt.SetEtikettenTyp(etRechteck2);
    TTGALayout layout;
    layout.SetEtikettenBlatt(&blatt);
    layout.SetEtikett(true);
    TTGAFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    TLayoutDatei datei(&layout, &felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};

    // Before the clock: the file unpacked, or the row's text written into the area of the format-change
    // file and saved as a layout of its own.
    QString path = Folder + QStringLiteral("/row.tgl");
    if (Name.endsWith(QLatin1String(".tgl.gz"))) {
        path = GunzipInto(Fixtures() + u'/' + Name, Folder);
    } else if (Prepare) {
        if (Name == QLatin1String(NumberedPasteRow)) {
            // The text found, as its area holds it, for the clipboard.
            const QString found =
                GunzipInto(Fixtures() + QStringLiteral("/hostile/hang-richedit-30000-numbered-paragraphs.tgl.gz"), Folder);
            QFile rtf(Folder + QStringLiteral("/paste.rtf"));
            if (found.isEmpty() || !datei.LoadLayout(found) || Areas(&felder).isEmpty() ||
                !rtf.open(QIODevice::WriteOnly) || rtf.write(Areas(&felder).front()->PaintBytes()) <= 0)
                return 1;
            rtf.close();
            felder.ClearList();
        }
        const QByteArray rtf = Name.endsWith(QLatin1String(".rtf.gz")) ? GunzipFile(Fixtures() + u'/' + Name)
                               : PasteRow(Name)                         ? QByteArray("{\\rtf1\\ansi Anfang Ende\\par}")
                                                                        : GeneratedRtf(Name);
        if (rtf.isEmpty() || !datei.LoadLayout(GunzipInto(Fixtures() + u'/' + QLatin1String(FormatChangesFile), Folder)))
            return 1;
        for (TFeldMengenText* feld : Areas(&felder))
            feld->SetMengenText(QString::fromLatin1(rtf));
        datei.OnSaveDialog = [&](const QString&) { return path; };
        if (!datei.SaveLayout(true))
            return 1;
        felder.ClearList();
        return 0;
    }
    if (path.isEmpty() || Prepare)
        return path.isEmpty();

    using TClock = std::chrono::steady_clock;
    const auto ms = [](TClock::time_point From) {
        return std::chrono::duration<double, std::milli>(TClock::now() - From).count();
    };
    const auto start = TClock::now();
    if (!datei.LoadLayout(path) || Areas(&felder).isEmpty())
        return 1;
    // The label as the layout window shows it: the areas laid out at their real width.
    const QImage label = PaintedLabel(&layout, 96);
    if (label.isNull())
        return 1;
    TFeldMengenText* feld = Areas(&felder).front();
    TFraObjMengentext::FrageHook() = [](QWidget*, const QString&) { return true; };
    int refusals = 0;
    TFraObjMengentext::ZuLangHook() = [&refusals](QWidget*, const QString& Text) {
        if (Text == TFraObjMengentext::ZuLangText())
            ++refusals;
    };
    // A refused paste is said on the error channel, not in a window nobody closes here.
    TCustomRichEdit2::PasteRefusedHook() = [](QWidget*, const QString& Text) {
        std::fprintf(stderr, "paste refused: %s\n", qPrintable(Text));
    };
    TDlgFeldMengenText dlg;
    dlg.Vorbereiten(feld, nullptr, 0);
    dlg.show();
    QApplication::processEvents();
    TMyRichEdit* edit = dlg.FraObjMengentext->REText;
    edit->setFocus();
    // The bench's own count of the letters in the text (tens of megabytes) is left out of the work.
    const auto countFrom = TClock::now();
    const qsizetype before = feld->PaintBytes().count('Q');
    const auto counted = TClock::now() - countFrom;
    const QByteArray loaded = feld->PaintBytes();
    const auto press = [edit](Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
        QKeyEvent down(QEvent::KeyPress, Key, Modifiers, Text);
        QApplication::sendEvent(edit, &down);
        QKeyEvent up(QEvent::KeyRelease, Key, Modifiers, Text);
        QApplication::sendEvent(edit, &up);
        QApplication::processEvents();
    };
    double slowest = 0, work = 0, paste = 0;
    const auto key = [&] {
        const auto from = TClock::now();
        press(Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
        slowest = std::max(slowest, ms(from));
    };
    // The work ends with the first key's text written back and reported.
    key();
    dlg.FraObjMengentext->FlushTyping();
    work = ms(start + counted);
    const bool pasteRow = PasteRow(Name);
    if (pasteRow) {
        // Outside the clock: the clipboard, and the caret between the text's two words.
        SetPasteRowClipboard(Name, Folder);
        QTextCursor caret = edit->textCursor();
        caret.setPosition(edit->toPlainText().indexOf(u' ') + 1);
        edit->setTextCursor(caret);
    }
    const auto pasteStart = TClock::now();
    if (!pasteRow) {
        press(Qt::Key_A, Qt::ControlModifier, QString());
        press(Qt::Key_C, Qt::ControlModifier, QString());
    }
    press(Qt::Key_V, Qt::ControlModifier, QString());
    dlg.FraObjMengentext->FlushTyping();
    paste = ms(pasteStart);
    for (int k = 1; k < Keys; ++k)
        key();
    dlg.FraObjMengentext->FlushTyping();
    const qsizetype written = feld->PaintBytes().count('Q') - before;
    // What a person sees of the text, counted outside the clock: its dark pixels on the label and in the
    // editor.
    const auto textPixels = [](const QImage& Image) {
        const QImage img = Image.convertToFormat(QImage::Format_ARGB32);
        int64_t dark = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                dark += qAlpha(line[x]) > 127 && qGray(line[x]) < 128;
        }
        return dark;
    };
    // The editor as its scroll box shows it: the editor itself may be far taller than the screen.
    const int64_t inEditor = textPixels(dlg.FraObjMengentext->SBMengenText->viewport()->grab().toImage());
    const int64_t shown = BlankLabelRow(Name) ? inEditor : std::min(textPixels(label), inEditor);
    // A refused text stays as it was, character for character.
    if (refusals > 0 && feld->PaintBytes() != loaded)
        return 1;
    dlg.Abschluss(2);
    felder.ClearList();
    GlobalFelderHook = nullptr;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %.3f %.3f %ld %lld %d %lld\n", work, paste, slowest, usage.ru_maxrss,
                static_cast<long long>(written), refusals, static_cast<long long>(shown));
    return 0;
}

void BM_RichTextDialog(benchmark::State& State, const char* Name)
{
    double work = 0, paste = 0, key = 0, peak = 0, written = 0, refusals = 0, shown = 0;
    for (auto _ : State) {
        QTemporaryDir folder;
        const auto run = [&](const char* Mode) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QLatin1String(Mode), QString::fromLatin1(Name), folder.path()});
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                return QByteArray();
            return child.readAllStandardOutput().trimmed() + ' ';
        };
        const QByteArray out = folder.isValid() && !run("--prepare").isNull() ? run("--child") : QByteArray();
        if (out.isNull()) {
            AnyRowFailed = true;
            State.SkipWithError("the child failed");
            return;
        }
        const QList<QByteArray> values = out.trimmed().split(' ');
        if (values.size() == 7) {
            work = values[0].toDouble();
            paste = values[1].toDouble();
            key = values[2].toDouble();
            peak = values[3].toDouble() / 1024;
            written = values[4].toDouble();
            refusals = values[5].toDouble();
            shown = values[6].toDouble();
        }
        State.SetIterationTime(work / 1000);
    }
    State.counters["work_ms"] = work;
    State.counters["paste_ms"] = paste;
    State.counters["key_ms"] = key;
    State.counters["peak_MB"] = peak;
    State.counters["keys_written"] = written;
    State.counters["refusals"] = refusals;
    State.counters["text_pixels"] = shown;
    const bool refused = RefusedRow(QString::fromLatin1(Name));
    const char* fault = shown == 0 ? "the label or the editor showed no text"
                        : refused && (written != 0 || refusals == 0) ? "the text past its bounds was changed"
                        : !refused && written != Keys ? "the keys did not reach the field"
                        : work > WorkBoundMs   ? "over 1 s of work"
                        : paste > WorkBoundMs  ? "Ctrl+A, Ctrl+C, Ctrl+V took over 1 s"
                        : key > KeyBoundMs     ? "a key took over 100 ms"
                        : peak > PeakBoundMB   ? "over 300 MB"
                                               : nullptr;
    if (fault) {
        AnyRowFailed = true;
        // The figures go with the error, which replaces the row's counters.
        const QString text = QStringLiteral("%1 (work %2 ms, paste %6 ms, slowest key %3 ms, %4 MB, %5 keys written)")
                                 .arg(QLatin1String(fault))
                                 .arg(work, 0, 'f', 0)
                                 .arg(key, 0, 'f', 0)
                                 .arg(peak, 0, 'f', 0)
                                 .arg(written)
                                 .arg(paste, 0, 'f', 0);
        State.SkipWithError(text.toStdString().c_str());
    }
}

const char* const Rows[] = {
    FormatChangesFile,
    "hostile/hang-dialog-richtext-4000-words-at-1638pt.tgl.gz",
    "hostile/hang-richedit-30000-numbered-paragraphs.tgl.gz",
    "rtf/content-dialog-first-paragraph-right-indent.rtf.gz",
    "family:300000-format-changes-one-paragraph",
    "family:300000-format-changes-in-100-paragraphs",
    "family:100000-numbered-paragraphs",
    "family:10000000-format-changes-in-10000-paragraphs",
    "family:40000-words-at-1638pt",
    "table:4096-fonts",
    "table:40960-fonts",
    "table:100000-colours",
    "table:1000000-colours",
    NumberedPasteRow,
    RandomPasteRow,
    AsciiPasteRow,
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--prepare") == 0)) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return Child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     std::strcmp(argv[1], "--prepare") == 0);
    }
    for (const char* row : Rows)
        benchmark::RegisterBenchmark(row, BM_RichTextDialog, row)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const int status = RunBenchmarks(argc, argv, {.App = TBenchApp::Core});
    return AnyRowFailed ? 1 : status;
}
