// Files from strangers that once cost far more than a label is worth, each read in a fresh process as
// the program (or the fuzz target that found it) reads it, and one label painted at screen resolution
// (96 dpi) and at 300 dpi, a label with a table at 600 dpi as well. Per file: the wall time of that
// process, the time of the reading and painting within it (work_ms) and its peak memory (getrusage of
// the child); a row over 1 s of work or 300 MB fails, and so does the program. A file the program refuses
// passes only when ExpectedRefusals names it and the program said the message named there; any other
// refusal fails, as does a row that paints nothing (no pixel of ink) without a reason BlankReason finds in
// what was read, a set-up that fails, and a child that has not ended after ChildSeconds (it is killed).
//   bench_hostile_files [benchmark flags] [--family] [FILE or FOLDER ...]
// Without names, the files of tests/fixtures/hostile of the source tree it was built from (the
// program fails when that folder is missing, or the folder BENCH_FIXTURES names); the first
// row is an empty label, the cost of the process itself. With --family, rows follow for the long texts
// and merge layouts ten times the size of their reproducers and the long table as large as the program
// makes one (a million cells, in rows of height NaN, 0 and automatic), made by the program in a process
// of their own before they are measured. A name ending in ".gz" is unpacked first. What a file is taken for follows its name:
// - .tgl: a layout, opened as the main window opens it; a merge layout with its data file beside it (the
//   layout's name ending in ".csv" in place of ".tgl", either packed or not) has the data attached, its first
//   record shown on the label and printed through the "PDF-Datei" printer; that data file is no row of its own.
//   After the work, its further records (up to the tenth) are shown in turn as the record view shows them, each
//   label painted at screen resolution and once more as a repaint; a record's first paint over 1 s, a repaint
//   over 100 ms, or further records that paint no ink at all fail the row;
// - "fieldrecords-…" or .rec: a field list record as the target fieldrecords reads it (the first byte
//   the file sub-version), its fields painted over the label as the target paints them;
// - "styles-…" or .bin: a style record as the target styles reads it (the first byte the kind, the second
//   the sub-version); a fill description fills an area field over the label;
// - .tgr: a picture font, read as the program reads its fonts (the font folder scanned) and its characters
//   painted over the label as the font manager previews them;
// - .csv or .txt: a data file, shown by the import wizard on each of its pages (no label is painted);
// - anything else: a picture file, shown by a picture field over the label.
// A name ending in ".gz" is unpacked first and taken for what its name is without it. Picture fonts a layout
// names are installed with --picture-font=NAME=FILE (FILE a .tgr or .tgr.gz), once for every file.
// Without names, three rows follow the files: the rich-text family ten times the size of its files
// ("family:…"), each written by the program into the rich-text area of the layout
// mem-richtext-10000-tab-stops-10000-paragraphs.tgl before the clock starts, then opened and painted as a file.
#include "BenchMain.h"
#include "ExpectedInk.h"
#include "PeakMemory.h"

#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "tests/common/LongTextFamily.h"
#include "tests/common/MergeFamily.h"
#include "tests/common/MergeRecord.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldLinie.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/FeldTextBasis.h"
#include "fields/graphic/FeldMengenText.h"
#include "fields/table/FeldTabelle.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/common/GzipFixture.h"
#include "tests/common/ProcessFolder.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "variables/Seriendruck.h"
#include "variables/TextImportDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The child's exit status: 0 read and painted, Refused refused with the message expected; anything else
// fails the row (the child names why on stderr).
constexpr int Refused = 3;
constexpr int Failed = 1;

// The wall time after which the parent kills a child that has not ended.
constexpr int ChildSeconds = 60;

// The files the program refuses, each with the message it refuses them with (a part of it).
constexpr struct {
    const char* File;
    const char* Message;
} ExpectedRefusals[] = {
    // Groups nested a thousand deep in a record older than nesting was bounded: a damaged file.
    {"fieldrecords-old-nested-groups-depth-1000.rec", "Fehler in Layout-Datei!"},
    // A glyph mask's integer out of its range.
    {"styles-ub-glyphmask-int-b3036653", "Ungültiger Eigenschaftswert"},
};

// The message the program must refuse the file Base (its name without ".gz") with; empty when it must
// not refuse it.
QString ExpectedRefusal(const QString& Base)
{
    for (const auto& r : ExpectedRefusals)
        if (Base == QLatin1String(r.File))
            return QString::fromUtf8(r.Message);
    return {};
}

// The pixels of Image that are neither transparent nor white: the ink painted onto an empty bitmap.
int64_t InkOnEmpty(const QImage& Image)
{
    const QImage img = Image.convertToFormat(QImage::Format_ARGB32);
    int64_t ink = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            ink += qAlpha(line[x]) != 0 && line[x] != 0xFFFFFFFFu;
    }
    return ink;
}

// What one file may cost: its reading and painting (work_ms), and the peak memory of its process.
constexpr double MaxWorkMs = 1000;
constexpr double MaxPeakMegabytes = 300;
// A merge layout's further records in the record view: each record's first paint, and a repaint of it.
constexpr int32_t PreviewRecords = 10;
constexpr double MaxRecordMs = 1000;
constexpr double MaxRepaintMs = 100;

// The picture fonts of --picture-font, handed to the child as NAME=FILE lines.
constexpr const char* PictureFontsVariable = "TAGORA_BENCH_PICTURE_FONTS";

// The file's bytes, unpacked when its name ends in ".gz"; empty when it cannot be read or unpacked.
QByteArray FileBytes(const QString& File)
{
    if (File.endsWith(QLatin1String(".gz")))
        return GunzipFile(File);
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes Bytes as Folder/Name; false when that fails.
bool WriteFile(const QString& Folder, const QString& Name, const QByteArray& Bytes)
{
    QFile out(QDir(Folder).filePath(Name));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(Bytes) == Bytes.size();
}

// Label kind 1 painted as the layout's thumbnail is, at Dpi, then the given fields as the fuzz target paints
// them; a region of absurd size is painted on at most a sheet's pixels (the painting is what is measured,
// not the canvas). The ink painted.
int64_t PaintLabel(TTGALayout* Layout, float Dpi, const TFelder* Fields)
{
    const TLayoutBereich* bereich = Layout->LayoutEtikett1();
    if (!bereich)
        return 0;
    const auto pixels = [Dpi](float Tenths) { return std::clamp(int(Tenths / 254.0f * Dpi), 1, 5000); };
    TGPBitmap bitmap(pixels(bereich->Breite()), pixels(bereich->Hoehe()), PixelFormat32bppARGB);
    bitmap.SetResolution(Dpi, Dpi);
    {
        TMyGraphics g(&bitmap);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        PaintLayoutThumbnail(Layout, &g);
        for (int32_t i = 0; Fields && i < Fields->Count(); ++i)
            if (Fields->GetItems(i)->Bereich())
                Fields->GetItems(i)->Paint(&g);
    }
    return InkOnEmpty(bitmap.QtImage());
}

// Whether Feld is a group that holds nothing but groups that hold nothing (to a depth of 100).
bool EmptyGroup(const TFeldBasis* Feld, int Depth = 0)
{
    const auto* g = dynamic_cast<const TFeldGruppe*>(Feld);
    if (!g || Depth > 100)
        return false;
    for (int32_t i = 0; i < g->Count(); ++i)
        if (!EmptyGroup(g->GetFeld(i), Depth + 1))
            return false;
    return true;
}

// Whether the letters Text laid out at its last paint (boxes about its centre) all lie off Label.
bool LettersOffTheLabel(const TFeldTextBasis* Text, const TLayoutBereich* Label)
{
    const TGPTextCharPaths* chars = Text->TextChars();
    if (!chars || chars->Count() == 0)
        return false;
    const TGPRectF& b = Text->RotBounds();
    const QRectF label(0, 0, Label->Breite(), Label->Hoehe());
    for (int32_t i = 0; i < chars->Count(); ++i) {
        const TGPRectF& r = chars->GetItems(i)->CharRect();
        if (label.intersects(QRectF(b.X + b.Width / 2 + r.X, b.Y + b.Height / 2 + r.Y, r.Width, r.Height)))
            return false;
    }
    return true;
}

// Why a label that shows nothing shows nothing rightly, checked on what was read; empty when no such reason
// holds (then the row fails):
// - no character of a picture font can be drawn (each says why);
// - the file holds no field, or none of its fields lies on label 1;
// - each field on the label: is a group of no fields; names a picture font that is not installed; has a
//   line thinner than half a level of a device pixel at the finest resolution painted; shows a picture
//   whose own pixels, averaged onto the device pixels it is fitted into, show nothing (a metafile: a
//   frame fitted into less than half a level of a pixel); is a text whose letters are all laid out off
//   the label; or shows ink when painted on a canvas ten labels wide round the label, all of it off the
//   label.
QString BlankReason(TTGALayout* Layout, const TFelder& All, const TFelder* Records, const TGraphicsFontsPool* Fonts,
                    float FinestDpi)
{
    if (Fonts) {
        const TGraphicFont* font = Fonts->First();
        QString problem;
        for (int32_t slot = 0; font && slot < GFSlotCount; ++slot)
            if (const TGFCharInfo* c = font->CharInfo(slot)) {
                if (c->Problem().isEmpty())
                    return {};
                problem = c->Problem();
            }
        return font && font->FilledCount() > 0 ? QStringLiteral("no character can be drawn: ") + problem : QString();
    }
    TLayoutBereich* label = Layout->LayoutEtikett1();
    std::vector<TFeldBasis*> fields;
    if (Records) {
        for (int32_t i = 0; i < Records->Count(); ++i)
            if (Records->GetItems(i)->Bereich())
                fields.push_back(Records->GetItems(i));
    } else if (auto* seite = label ? dynamic_cast<TLayoutSeite*>(label->Seite()) : nullptr; seite && seite->Layers()) {
        for (int32_t l = 0; l < seite->Layers()->Count(); ++l)
            for (TFeldBasis* f : seite->Layers()->GetLayer(l)->Felder())
                if (f->Bereich() && f->Bereich()->InBereich(label))
                    fields.push_back(f);
    }
    if (fields.empty()) {
        if (All.Count() == 0)
            return QStringLiteral("the file holds no field");
        for (int32_t i = 0; i < All.Count(); ++i)
            if (!EmptyGroup(All.GetItems(i)))
                return QStringLiteral("its fields lie on no layer of label 1");
        return QStringLiteral("its fields are groups of no fields");
    }
    QStringList reasons;
    for (TFeldBasis* f : fields) {
        f->RecalcRects();
        if (EmptyGroup(f)) {
            reasons << QStringLiteral("a group of no fields");
        } else if (const auto* t = dynamic_cast<const TFeldGrafikText*>(f); t && !t->GraphicFont()) {
            reasons << QStringLiteral("the picture font \"%1\" is not installed").arg(t->GraphicFontName());
        } else if (const auto* line = dynamic_cast<const TFeldLinie*>(f);
                   line && line->Dicke() * FinestDpi / 254 < 0.5 / 255) {
            reasons << QStringLiteral("a line %1 px thick").arg(line->Dicke() * FinestDpi / 254);
        } else if (auto* bild = dynamic_cast<TFeldBild*>(f); bild && bild->BildInfos()->GetOutBitmap()) {
            const TGPBitmap* picture = bild->BildInfos()->GetOutBitmap();
            const QSizeF fitted = FittedSize(QSizeF(picture->GetWidth(), picture->GetHeight()),
                                             QSizeF(f->RelRect().Width, f->RelRect().Height));
            bool nothing = true;
            for (const float dpi : {96.0f, FinestDpi}) {
                const double w = fitted.width() * dpi / 254, h = fitted.height() * dpi / 254;
                nothing = nothing &&
                    (picture->IsMetafile() ? BelowHalfALevel(w, h)
                                           : AveragedInk(picture->ToQImage(), w, h, false) == 0);
            }
            if (!nothing)
                return {};
            reasons << QStringLiteral("a picture that averages to nothing at the label's pixels");
        } else if (const auto* text = dynamic_cast<const TFeldTextBasis*>(f); text && LettersOffTheLabel(text, label)) {
            reasons << QStringLiteral("its %1 letters are laid out off the label").arg(text->TextChars()->Count());
        } else {
            // The field alone at 48 dpi on a canvas of ten labels round the label, the label in the middle, as
            // it prints (on the screen a field shows through a bitmap of its own bounds).
            const float w = label->Breite(), h = label->Hoehe();
            TGPBitmap canvas(std::clamp(int(21 * w / 254 * 48), 1, 4000), std::clamp(int(21 * h / 254 * 48), 1, 4000),
                             PixelFormat32bppARGB);
            (void)canvas.SetResolution(48, 48);
            {
                TMyGraphics g(&canvas);
                g.SetPageUnit(UnitMillimeter);
                g.SetPageScale(0.1f);
                g.TranslateTransform(10 * w, 10 * h);
                label->MoveToOffset();
                AnsichtFlags.Printing = true;
                f->Paint(&g);
                AnsichtFlags.Printing = false;
                label->MoveBack();
            }
            if (InkOnEmpty(canvas.QtImage()) == 0)
                return {};
            reasons << QStringLiteral("it draws off the label only");
        }
    }
    reasons.removeDuplicates();
    return reasons.join(QStringLiteral("; "));
}

// A label is painted as a thumbnail (screen resolution) and at 300 dpi; one with a table at 600 dpi as well.
std::vector<float> LabelDpi(const TFelder& Fields)
{
    for (int32_t i = 0; i < Fields.Count(); ++i)
        if (dynamic_cast<const TFeldTabelle*>(Fields.GetItems(i)))
            return {96, 300, 600};
    return {96, 300};
}

// The folder of the hostile files of the tree the program was built from.
QString HostileFolder() { return FixtureFolder() + QStringLiteral("/hostile"); }

const char* const RichTextFamily[] = {"family:richtext-300000-paragraphs", "family:richtext-100000-tab-stops",
                                      "family:richtext-1000000-fonts"};

// The RTF of a member of the rich-text family.
QByteArray FamilyRtf(const QString& Name)
{
    const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20";
    if (Name.endsWith(QLatin1String("paragraphs")))
        return head + ' ' + QByteArray("Zeile\\par ").repeated(300000) + '}';
    if (Name.endsWith(QLatin1String("tab-stops"))) {
        QByteArray rtf = head;
        for (int k = 1; k <= 100000; ++k)
            rtf += "\\tx" + QByteArray::number(k * 20);
        return rtf + ' ' + QByteArray("a\\tab b\\par ").repeated(100000) + '}';
    }
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
    for (int k = 0; k < 1000000; ++k)
        rtf += "{\\f" + QByteArray::number(k) + "\\fnil Schrift " + QByteArray::number(k) + ";}";
    return rtf + "}\\pard\\f999999\\fs20 Zeile\\par\\f1 Zeile\\par}";
}

// Writes the family member Name as a layout into Folder, as the program saves one; empty when that fails.
QString WriteFamilyLayout(const QString& Name, const QString& Folder, TTGALayout* Layout, TFelder* Felder)
{
    TLayoutDatei datei(Layout, Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    if (!datei.LoadLayout(HostileFolder() + QStringLiteral("/mem-richtext-10000-tab-stops-10000-paragraphs.tgl")))
        return {};
    for (int32_t i = 0; i < Felder->Count(); ++i)
        if (auto* feld = dynamic_cast<TFeldMengenText*>(Felder->GetItems(i)))
            feld->SetMengenText(QString::fromLatin1(FamilyRtf(Name)));
    const QString path = Folder + QStringLiteral("/family.tgl");
    datei.OnSaveDialog = [&](const QString&) { return path; };
    return datei.SaveLayout(true) ? path : QString();
}

// The wizard on a data file, each page it leads to drawn once; false when a page shows nothing (no pixel
// unlike its top left one).
bool ShowImportWizard(const QString& File)
{
    TFrmTextImport wizard(File);
    wizard.show();
    const auto shows = [&wizard] {
        const QImage shown = wizard.grab().toImage();
        return !shown.isNull() && InkOf(shown, shown.pixel(0, 0)) > 0;
    };
    bool ink = shows();
    // The first page, then the separator or column page, then the names page.
    for (int page = 0; page < 2 && wizard.BtnWeiter->isEnabled(); ++page) {
        wizard.BtnWeiter->click();
        ink = shows() && ink;
    }
    return ink;
}

// A child process as the program starts: the application, its fonts and parts, its label sheets in a
// folder of the process's own (gone also when a file ends the child with a signal). Work runs within
// them and gives the child's exit status.
int InChildProcess(const std::function<int(const TProcessFolder&)>& Work)
{
    static int argc = 1;
    static char name[] = "bench_hostile_files";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    RegisterProgramFonts();
    RegisterProgramParts();
    TProcessFolder folder(QStringLiteral("bench_hostile_files"));
    InitEtikettenModul({folder.Path(), folder.Path(), folder.Path(), folder.Path()});
    SharedPrinter()->SetScaling(cscMM10);
    return Work(folder);
}

// A set-up of the child that failed: named on stderr, and the row fails.
int SetUpFailed(const QString& File, const char* What)
{
    std::fprintf(stderr, "%s: the set-up failed: %s\n", qPrintable(QFileInfo(File).fileName()), What);
    return Failed;
}

// The record view of a merge layout after its first record: each further record (up to PreviewRecords in
// all) shown and its label painted at screen resolution as the record buttons lead to it, then painted once
// more as a repaint shows it. Sent to the parent as a second line: the slowest record's first paint and the
// slowest repaint (microseconds), the records shown and the ink of their first paints.
void WalkMergeRecords(TTGALayout* Layout, TTGAFelder& Felder)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    const int32_t records = std::min(sd.FilteredCount(), PreviewRecords);
    double slowest = 0, slowestRepaint = 0;
    int64_t ink = 0;
    using TClock = std::chrono::steady_clock;
    const auto micro = [](TClock::time_point From) {
        return std::chrono::duration<double, std::micro>(TClock::now() - From).count();
    };
    for (int32_t r = 1; r < records; ++r) {
        auto start = TClock::now();
        sd.SetFilteredNo(r);
        Felder.ResetSDFelder();
        ink += PaintLabel(Layout, 96, nullptr);
        slowest = std::max(slowest, micro(start));
        start = TClock::now();
        PaintLabel(Layout, 96, nullptr);
        slowestRepaint = std::max(slowestRepaint, micro(start));
    }
    const std::string text = std::to_string(int64_t(slowest)) + ' ' + std::to_string(int64_t(slowestRepaint)) + ' ' +
        std::to_string(std::max(records - 1, 0)) + ' ' + std::to_string(ink) + '\n';
    (void)!write(3, text.data(), text.size());
}

// The child: reads File, paints, and ends with 0 (read and painted), Refused (refused with the message
// expected) or Failed.
int Child(const QString& Packed, const TProcessFolder& Folder)
{
    TEtikettenBlatt blatt;
    TTGAFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    TTGALayout layout;
    blatt.SetEtikettenTyp(etRechteck2);
    blatt.Etikett1()->SetBreite(700);
    layout.SetEtikettenBlatt(&blatt);
    layout.SetEtikett(true);
    QString File = Packed;
    if (Packed.startsWith(QLatin1String("family:"))) {
        File = WriteFamilyLayout(Packed, Folder.Path(), &layout, &felder);
        if (File.isEmpty())
            return SetUpFailed(Packed, "the family's layout could not be written");
    }
    TLayoutBereich* bereich = layout.LayoutEtikett1();
    TLayer* layer = static_cast<TLayoutSeite*>(layout.Etikett1())->Layers()->AktLayer();
    // The picture fonts, installed before the clock starts, as the program finds them at start.
    const QString fontFolder = Folder.FilePath(QStringLiteral("fonts"));
    QDir().mkpath(fontFolder);
    SetGraphicFontFolder(fontFolder);
    for (const QString& line : qEnvironmentVariable(PictureFontsVariable).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || !WriteFile(fontFolder, line.left(eq) + QStringLiteral(".tgr"), FileBytes(line.mid(eq + 1))))
            return SetUpFailed(File, "a picture font could not be installed");
    }
    // A packed file is unpacked into the folder, under its name without ".gz", before the clock starts.
    // A layout is read from its file as the program reads it, not from a copy in memory.
    if (!File.isEmpty() && !QFileInfo(File).isFile())
        return SetUpFailed(File, "no such file");
    QString path = File;
    const bool plainLayout = !File.endsWith(QLatin1String(".gz")) && QFileInfo(File).suffix() == QLatin1String("tgl");
    QByteArray bytes = File.isEmpty() || plainLayout ? QByteArray() : FileBytes(File);
    if (File.endsWith(QLatin1String(".gz"))) {
        path = Folder.FilePath(QFileInfo(File).completeBaseName());
        if (bytes.isEmpty() || !WriteFile(Folder.Path(), QFileInfo(path).fileName(), bytes))
            return SetUpFailed(File, "the file could not be unpacked");
    }
    if (QFileInfo(path).suffix() == QLatin1String("tgl"))
        bytes = QByteArray();
    // A merge layout's data file goes beside the layout, under the relative name the layout gives, and the
    // program runs in that folder.
    const QString mergeData = MergeDataBeside(File);
    if (!mergeData.isEmpty() && path != File) {
        QString name = QFileInfo(mergeData).fileName();
        if (name.endsWith(QLatin1String(".gz")))
            name.chop(3);
        if (!WriteFile(Folder.Path(), name, FileBytes(mergeData)))
            return SetUpFailed(File, "the merge data could not be unpacked");
    }
    if (!mergeData.isEmpty())
        QDir::setCurrent(QFileInfo(path).path());

    const auto start = std::chrono::steady_clock::now();
    // The time of reading and painting alone goes to the parent through descriptor 3.
    int64_t ink = -1;
    const auto report = [&start, &ink](int Status) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Microseconds, whatever the locale, and the ink painted (below 0: none counted).
        const std::string text = std::to_string(int64_t(ms * 1000)) + ' ' + std::to_string(ink) + '\n';
        (void)!write(3, text.data(), text.size());
        return Status;
    };
    if (File.isEmpty()) {
        for (const float dpi : LabelDpi(felder))
            PaintLabel(&layout, dpi, nullptr);
        return report(0);
    }
    const QFileInfo info(path);
    const QString base = info.fileName();
    bool read = true;
    bool wrote = true;
    ink = 0;
    // What the program said while reading: its messages and the text of what it threw.
    QStringList said;
    const TFelder* records = nullptr;
    std::unique_ptr<TGraphicsFontsPool> fonts;
    try {
        if (info.suffix() == QLatin1String("tgr")) {
            // Read as the program reads its fonts: the folder scanned, then the characters previewed.
            const QString name = QStringLiteral("bench");
            read = WriteFile(fontFolder, name + QStringLiteral(".tgr"), bytes);
            if (read) {
                fonts = std::make_unique<TGraphicsFontsPool>();
                fonts->ScanFolder(GraphicFontFolder());
                const TGraphicFont* font = fonts->FindFont(name);
                read = font && font->FilledCount() > 0;
            }
        } else if (info.suffix() == QLatin1String("tgl")) {
            TLayoutDatei datei(&layout, &felder);
            datei.OnMeldung = [&said](const QString& Titel, const QStringList& Zeilen) { said << Titel << Zeilen; };
            datei.OnGeladen = [&](bool) {
                if (mergeData.isEmpty())
                    SeriendruckInfo().Trennen();
                felder.ResetSDFelder();
            };
            read = datei.LoadLayout(path);
            QString error;
            if (read && !mergeData.isEmpty() && !AttachMergeData(felder, error)) {
                said << error;
                read = false;
            }
            if (read && !mergeData.isEmpty())
                ShowFirstMergeRecord(felder);
        } else if (base.startsWith(QLatin1String("fieldrecords-")) || info.suffix() == QLatin1String("rec")) {
            const int32_t sub = bytes.isEmpty() ? CurrentSubVersion : uint8_t(bytes[0]) % (CurrentSubVersion + 1);
            TBytesStream stream(bytes.mid(1));
            TReader reader(&stream, 1024);
            reader.SetVersion(sub < 17 ? sub : CurrentFileVersion, sub);
            felder._Read(&reader);
            records = &felder;
        } else if (info.suffix() == QLatin1String("csv") || info.suffix() == QLatin1String("txt")) {
            const bool shown = ShowImportWizard(path);
            felder.ClearList();
            GlobalFelderHook = nullptr;
            if (!shown)
                std::fprintf(stderr, "%s: a page of the import wizard shows nothing\n", qPrintable(base));
            return report(shown ? 0 : Failed);
        } else if (base.startsWith(QLatin1String("styles-")) || info.suffix() == QLatin1String("bin")) {
            read = bytes.size() >= 2 && uint8_t(bytes[0]) % 13 == 12;
            if (!read)
                said << QStringLiteral("(no fill description)");
            if (read) {
                const int32_t sub = uint8_t(bytes[1]) % (CurrentSubVersion + 1);
                TBytesStream stream(bytes.mid(2));
                TReader reader(&stream, 1024);
                reader.SetVersion(sub < 17 ? sub : CurrentFileVersion, sub);
                TFillInfo fill(false, frtReadFirst);
                fill.Read(&reader);
                fill.SetDoFill(true);
                auto* flaeche = new TFeldFlaeche(bereich, nullptr, 0, 0);
                flaeche->SetWidth(bereich->Breite());
                flaeche->SetHeight(bereich->Hoehe());
                flaeche->InnerFill()->Copy(&fill);
                layer->AddFeld(flaeche);
            }
        } else {
            auto* bild = new TFeldBild(path, bereich, nullptr, 0, 0);
            bild->SetWidth(bereich->Breite());
            bild->SetHeight(bereich->Hoehe());
            layer->AddFeld(bild);
        }
        if (read && fonts) {
            for (const float dpi : {96.0f, 300.0f}) {
                TGPBitmap bitmap(int(700 / 254.0f * dpi), int(370 / 254.0f * dpi), PixelFormat32bppARGB);
                bitmap.SetResolution(dpi, dpi);
                {
                    TMyGraphics g(&bitmap);
                    TGraphicFont* font = fonts->First();
                    font->CalcFontMetrics();
                    font->DrawChars(&g, TGPRectF{0, 0, float(bitmap.GetWidth()), float(bitmap.GetHeight())});
                }
                ink += InkOnEmpty(bitmap.QtImage());
            }
        } else if (read) {
            for (const float dpi : LabelDpi(felder))
                ink += PaintLabel(&layout, dpi, records);
            if (!mergeData.isEmpty()) {
                const QString pdf = Folder.FilePath(QStringLiteral("record.pdf"));
                QStringList refused;
                wrote = PrintFirstMergeRecord(&layout, pdf, refused) && QFileInfo(pdf).size() > 0;
                for (const QString& label : refused)
                    std::fprintf(stderr, "%s: %s\n", qPrintable(base), qPrintable(label));
            }
        }
    } catch (const Exception& e) {
        said << e.Message();
        read = false;
    }
    const QString expected = ExpectedRefusal(base);
    int status = 0;
    if (!read && expected.isEmpty()) {
        std::fprintf(stderr, "%s: refused, and no refusal is expected: %s\n", qPrintable(base),
                     qPrintable(said.join(QStringLiteral(" | "))));
        status = Failed;
    } else if (!read && !said.join(u'\n').contains(expected)) {
        std::fprintf(stderr, "%s: refused without the message \"%s\": %s\n", qPrintable(base), qPrintable(expected),
                     qPrintable(said.join(QStringLiteral(" | "))));
        status = Failed;
    } else if (!read) {
        status = Refused;
    } else if (!expected.isEmpty()) {
        std::fprintf(stderr, "%s: read, but it must be refused with \"%s\"\n", qPrintable(base), qPrintable(expected));
        status = Failed;
    } else if (!wrote) {
        std::fprintf(stderr, "%s: the merge record printed nothing\n", qPrintable(base));
        status = Failed;
    }
    status = report(status);
    if (status == 0 && !mergeData.isEmpty())
        WalkMergeRecords(&layout, felder);
    // A label that shows nothing must have a reason to (judged after the clock stopped).
    if (status == 0 && ink == 0) {
        const QString why = BlankReason(&layout, felder, records, fonts.get(), LabelDpi(felder).back());
        if (why.isEmpty()) {
            std::fprintf(stderr, "%s: read, but nothing was painted, and nothing it holds says why\n",
                         qPrintable(base));
            status = Failed;
        } else {
            std::fprintf(stderr, "%s: shows nothing, rightly: %s\n", qPrintable(base), qPrintable(why));
        }
    }
    felder.ClearList();
    GlobalFelderHook = nullptr;
    return status;
}

// A data file beside a merge layout of the same name: measured with its layout, not on its own.
bool IsMergeData(const QString& File)
{
    QString stem = File;
    if (stem.endsWith(QLatin1String(".gz")))
        stem.chop(3);
    if (!stem.endsWith(QLatin1String(".csv")))
        return false;
    stem.chop(4);
    return QFileInfo::exists(stem + QStringLiteral(".tgl")) || QFileInfo::exists(stem + QStringLiteral(".tgl.gz"));
}

// A document a family member is made in: a label sheet, the program's field list and a layout.
struct TFamilyDocument {
    TFamilyDocument()
    {
        GlobalFelderHook = [this] { return &Felder; };
        Blatt.SetEtikettenTyp(etRechteck2);
        Layout.SetEtikettenBlatt(&Blatt);
        Layout.SetEtikett(true);
    }
    ~TFamilyDocument()
    {
        Felder.ClearList();
        GlobalFelderHook = nullptr;
    }
    TEtikettenBlatt Blatt;
    TTGAFelder Felder{nullptr};
    TTGALayout Layout;
};

// The table of 100,000 rows of height NaN found, made as large as the program makes a table (ten columns
// of its texts where it had three: a million cells) and saved by the program into Folder three times: its
// rows of height NaN, of height 0 and of automatic height. A table ten times as long is one the program
// neither makes nor reads. False when that fails.
bool MakeTableFamily(const QString& Fixtures, const QString& Folder)
{
    const QString found = GunzipInto(Fixtures + QStringLiteral("/slow-table-100000-rows-height-nan.tgl.gz"), Folder);
    const struct {
        const char* Target;
        bool Automatisch;
        float Hoehe;
    } family[] = {
        {"family-table-1000000-cells-height-nan.tgl", false, std::numeric_limits<float>::quiet_NaN()},
        {"family-table-1000000-cells-height-0.tgl", false, 0},
        {"family-table-1000000-cells-automatic-height.tgl", true, 30},
    };
    for (const auto& f : family) {
        TFamilyDocument doc;
        TLayoutDatei datei(&doc.Layout, &doc.Felder);
        datei.OnMeldung = [](const QString&, const QStringList&) {};
        TFeldTabelle* tabelle = nullptr;
        if (!found.isEmpty() && datei.LoadLayout(found))
            for (int32_t i = 0; i < doc.Felder.Count() && !tabelle; ++i)
                tabelle = dynamic_cast<TFeldTabelle*>(doc.Felder.GetItems(i));
        bool saved = false;
        if (tabelle) {
            const int32_t zeilen = tabelle->AnzZeilen(), gefunden = tabelle->SpAnzahl();
            const int32_t spaltenAnzahl = int32_t(MaxTabZellen / std::max(zeilen, 1));
            while (gefunden > 0 && tabelle->SpAnzahl() < spaltenAnzahl)
                tabelle->AddSpalte();
            std::vector<QStringList> spalten;
            for (int32_t i = 0; i < tabelle->SpAnzahl(); ++i)
                spalten.push_back(tabelle->Inhalte(i % std::max(gefunden, 1)));
            tabelle->SetInhalte(zeilen, spalten);
            tabelle->SetInhHoeheAuto(f.Automatisch);
            tabelle->SetInhHoeheFix(f.Hoehe);
            tabelle->SetInhHoeheMin(f.Hoehe);
            const QString path = Folder + u'/' + QLatin1String(f.Target);
            datei.OnSaveDialog = [&](const QString&) { return path; };
            saved = datei.SaveLayout(true);
        }
        if (!saved)
            return false;
    }
    QFile::remove(found);
    return true;
}

// The child that makes the long texts' and the long table's families into Folder from the reproducers in
// Fixtures.
int MakeFamily(const QString& Fixtures, const QString& Folder)
{
    const QString vartext = GunzipInto(Fixtures + QStringLiteral("/mem-vartext-100000-variables.tgl.gz"), Folder);
    const struct {
        TLongText Kind;
        QString Source, Target;
    } family[] = {
        {TLongText::Lines100000, Fixtures + QStringLiteral("/slow-text-10000-lines.tgl"),
         QStringLiteral("family-text-100000-lines.tgl")},
        {TLongText::Word1000000, Fixtures + QStringLiteral("/slow-mem-text-100000-letters-one-word.tgl"),
         QStringLiteral("family-text-1000000-letters-one-word.tgl")},
        {TLongText::NotesHeading1000000, Fixtures + QStringLiteral("/slow-mem-text-100000-letters-one-word.tgl"),
         QStringLiteral("family-notes-heading-1000000-letters.tgl")},
        {TLongText::Variables1000000, vartext, QStringLiteral("family-vartext-1000000-variables.tgl")},
    };
    for (const auto& f : family) {
        TFamilyDocument doc;
        if (!MakeLongTextLayout(f.Kind, f.Source, Folder + u'/' + f.Target, &doc.Layout, &doc.Felder))
            return 1;
    }
    QFile::remove(vartext);
    for (const TMergeFamily kind : {TMergeFamily::UnclosedMarks10000000, TMergeFamily::OpenPlaceholders1000000,
                                    TMergeFamily::Value4MBInOneLine}) {
        TFamilyDocument doc;
        if (!MakeMergeFamilyLayout(kind, Fixtures, Folder, &doc.Layout, &doc.Felder))
            return 1;
    }
    return MakeTableFamily(Fixtures, Folder) ? 0 : 1;
}

struct TRun {
    double Seconds = 0;
    double WorkMs = 0; // reading and painting, as the child measured it
    long PeakKilobytes = 0;
    int Status = 0;
    int64_t Ink = -1;      // what the child painted; below 0 where it counts none
    // A merge layout's further records (WalkMergeRecords); Records below 0 where it walked none.
    double RecordMs = 0, RepaintMs = 0;
    int64_t Records = -1, RecordInk = 0;
    bool TimedOut = false; // killed after ChildSeconds
};

TRun RunChild(const std::string& Self, const std::string& File)
{
    std::vector<char*> args{const_cast<char*>(Self.c_str()), const_cast<char*>("--child"),
                            const_cast<char*>(File.c_str()), nullptr};
    TRun run;
    // Both ends above the child's descriptor 3 and closed on exec; only the copy as 3 reaches the child.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.Status = -1;
        return run;
    }
    for (int& fd : pipeFds) {
        const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        close(fd);
        fd = high;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, Self.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        run.Status = -1;
        return run;
    }
    // The answer until the child closes its end, for ChildSeconds at most; then the child is killed.
    std::string answer;
    char buffer[64];
    const auto deadline = start + std::chrono::seconds(ChildSeconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) == 0) {
            kill(pid, SIGKILL);
            run.TimedOut = true;
            break;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        answer.append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    rusage usage{};
    wait4(pid, &run.Status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKilobytes = usage.ru_maxrss;
    run.WorkMs = answer.empty() ? 0 : double(std::atoll(answer.c_str())) / 1000.0;
    const size_t space = answer.find(' ');
    run.Ink = space == std::string::npos ? -1 : std::atoll(answer.c_str() + space + 1);
    const size_t second = answer.find('\n');
    if (second != std::string::npos && second + 1 < answer.size()) {
        long long slowest = 0, repaint = 0, records = 0, ink = 0;
        if (std::sscanf(answer.c_str() + second + 1, "%lld %lld %lld %lld", &slowest, &repaint, &records, &ink) == 4) {
            run.RecordMs = double(slowest) / 1000.0;
            run.RepaintMs = double(repaint) / 1000.0;
            run.Records = records;
            run.RecordInk = ink;
        }
    }
    return run;
}

void BM_HostileFile(benchmark::State& State, const std::string& Self, const std::string& File)
{
    TRun run;
    for (auto _ : State) {
        run = RunChild(Self, File);
        State.SetIterationTime(run.Seconds);
    }
    if (run.TimedOut) {
        State.SkipWithError(("killed after " + std::to_string(ChildSeconds) + " s").c_str());
        return;
    }
    if (run.Status == -1 || !WIFEXITED(run.Status) ||
        (WEXITSTATUS(run.Status) != 0 && WEXITSTATUS(run.Status) != Refused)) {
        State.SkipWithError(WIFSIGNALED(run.Status)
                                ? ("ended by signal " + std::to_string(WTERMSIG(run.Status))).c_str()
                                : "the child failed (its reason is on stderr)");
        return;
    }
    State.counters["peak_MB"] = double(run.PeakKilobytes) / 1024.0;
    State.counters["work_ms"] = run.WorkMs;
    State.counters["refused"] = WEXITSTATUS(run.Status) == Refused ? 1 : 0;
    if (run.Ink >= 0)
        State.counters["ink"] = double(run.Ink);
    if (run.Records >= 0) {
        State.counters["records"] = double(run.Records);
        State.counters["record_ms"] = run.RecordMs;
        State.counters["repaint_ms"] = run.RepaintMs;
        State.counters["record_ink"] = double(run.RecordInk);
        if (run.Records > 0 && run.RecordInk == 0) {
            State.SkipWithError("the further records painted nothing");
            return;
        }
        if (run.RecordMs > MaxRecordMs || run.RepaintMs > MaxRepaintMs) {
            State.SkipWithError(("a record over " + std::to_string(int(MaxRecordMs)) + " ms or a repaint over " +
                                 std::to_string(int(MaxRepaintMs)) + " ms: " + std::to_string(int(run.RecordMs)) +
                                 " ms, " + std::to_string(int(run.RepaintMs)) + " ms")
                                    .c_str());
            return;
        }
    }
    // A row over its bounds fails, with what it cost.
    if (run.WorkMs > MaxWorkMs || double(run.PeakKilobytes) / 1024.0 > MaxPeakMegabytes)
        State.SkipWithError(("over " + std::to_string(int(MaxWorkMs)) + " ms or " +
                             std::to_string(int(MaxPeakMegabytes)) + " MB: " + std::to_string(int(run.WorkMs)) +
                             " ms, " + std::to_string(run.PeakKilobytes / 1024) + " MB")
                                .c_str());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return InChildProcess(
            [&](const TProcessFolder& Folder) { return Child(QString::fromLocal8Bit(argv[2]), Folder); });
    if (argc == 4 && std::strcmp(argv[1], "--make-family") == 0)
        return InChildProcess([&](const TProcessFolder&) {
            return MakeFamily(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        });
    benchmark::Initialize(&argc, argv);
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return 1;
    QStringList names;
    QStringList pictureFonts;
    bool family = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--picture-font=")))
            pictureFonts << arg.mid(15);
        else if (arg == QLatin1String("--family"))
            family = true;
        else
            names << arg;
    }
    if (!pictureFonts.isEmpty())
        setenv(PictureFontsVariable, pictureFonts.join(u'\n').toLocal8Bit().constData(), 1);
    const QString exeDir = QFileInfo(QString::fromLocal8Bit(self, n)).path();
    const QString fixtures = HostileFolder();
    if (!FixturesThere(fixtures))
        return 1;
    const bool families = names.isEmpty() && !family;
    if (names.isEmpty() && !family)
        names << fixtures;
    QTemporaryDir familyFolder;
    if (family) {
        const std::string self(exeDir.toStdString() + "/bench_hostile_files");
        const std::string from = fixtures.toStdString(), into = familyFolder.path().toStdString();
        std::vector<char*> args{const_cast<char*>(self.c_str()), const_cast<char*>("--make-family"),
                                const_cast<char*>(from.c_str()), const_cast<char*>(into.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_hostile_files: the long texts could not be made\n");
            return 1;
        }
        names << familyFolder.path();
    }
    QStringList files;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("family:"))) {
            files << name;
        } else if (QFileInfo(name).isDir()) {
            for (const QFileInfo& f : QDir(name).entryInfoList(QDir::Files, QDir::Name))
                if (f.fileName() != QLatin1String("README.md") && !IsMergeData(f.absoluteFilePath()))
                    files << f.absoluteFilePath();
        } else {
            files << name;
        }
    }
    if (families)
        for (const char* family : RichTextFamily)
            files << QString::fromLatin1(family);
    if (files.isEmpty()) {
        std::fprintf(stderr, "bench_hostile_files: no files in %s\n", qPrintable(names.join(u' ')));
        return 1;
    }
    const std::string exe(self);
    // What a process costs that starts, sets the document up and paints an empty label: the floor of
    // every row below.
    benchmark::RegisterBenchmark("(empty label)", BM_HostileFile, exe, std::string())
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const QString& f : files)
        benchmark::RegisterBenchmark(QFileInfo(f).fileName().toStdString().c_str(), BM_HostileFile, exe,
                                     f.toStdString())
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const int status = RunSpecifiedBenchmarksJudged();
    benchmark::Shutdown();
    return status;
}
