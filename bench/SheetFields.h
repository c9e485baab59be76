// The fields the sheet benchmarks paint on each label, and the sheet they paint: 24 labels (3 × 8
// of 70 × 37 mm on A4) at 300 dpi as printing paints them, or printed to a PDF file, with counter A
// advancing per label. The fields stand on a label region (a field without one is never laid out
// and paints nothing); every sheet counts what it painted.
#pragma once

#include "BenchMain.h"
#include "../tests/document/TestLayout.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "variables/AutoText.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace sheet {

constexpr float Dpi = 300;
constexpr int32_t Spalten = 3, Reihen = 8;
constexpr float EtiBreite = 700, EtiHoehe = 370; // tenths of a millimetre

inline int PixelsOf(float TenthMM) { return int(TenthMM / 254.0f * Dpi + 0.5f); }

// The label region the fields of a sheet stand on: one label of the sheet's size, kept by the benchmark.
struct TEtikett {
    TTestLayout Layout{1, EtiBreite, EtiHoehe};
    TLayoutBereich* Bereich() const { return Layout.Bereich(); }
};

// A plain text field on Bereich, of the label's size less 2 mm on every side.
inline std::unique_ptr<TFeldText> TextFeld(TLayoutBereich* Bereich, const QString& Text,
                                           float Breite = EtiBreite - 40, float Hoehe = EtiHoehe - 40)
{
    auto feld = std::make_unique<TFeldText>(Bereich, nullptr, 20, 20);
    feld->SetWidth(Breite);
    feld->SetHeight(Hoehe);
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(11);
    feld->SetText(Text);
    return feld;
}

// A formatted text field on Bereich of two paragraphs: a bold heading with counter A, then a variable
// and the date.
inline std::unique_ptr<TFeldVarText> VarTextFeld(TLayoutBereich* Bereich, float Breite, float Hoehe)
{
    auto feld = std::make_unique<TFeldVarText>(Bereich, nullptr, 0, 0);
    feld->SetWidth(Breite);
    feld->SetHeight(Hoehe);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(9);
    feld->VarText()->SetText(QStringLiteral("Lieferschein Nr. {#A4}\rFür »Name«, Los vom {&TT.MM.JJJJ}"),
                             btjustLeft);
    TMyFormTextParagraph* kopf = feld->VarText()->GetPara(0);
    for (int32_t i = 0; i < kopf->PartsCount(); ++i)
        kopf->GetPart(i)->SetBold(bsTrue);
    return feld;
}

// A table on Bereich of 4 columns (fixed, relative, automatic, fixed), a header row and 3 rows.
inline std::unique_ptr<TTGA_FeldTabelle> Tabelle(TLayoutBereich* Bereich, float Breite, float Hoehe)
{
    auto t = std::make_unique<TTGA_FeldTabelle>(Bereich, nullptr, 0, 0);
    t->SetWidth(Breite);
    t->SetHeight(Hoehe);
    t->SetUseParentFont(false);
    t->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    t->DefinedFontInfo()->SetSize(8);
    for (int32_t i = 0; i < 3; ++i)
        t->AddSpalte();
    t->SetInhalte(3, {{"Brennwert", "Fett", "Zucker"},
                      {"1.520 kJ", "12,5 g", "3,1 g"},
                      {"360 kcal", "davon gesättigt 4 g", "0,2 g"},
                      {"18 %", "17 %", "3 %"}});
    const char* titel[4] = {"Nährwert", "je 100 g", "Anmerkung", "RI"};
    for (int32_t i = 0; i < 4; ++i)
        t->GetSpalte(i)->SetTitel(QString::fromUtf8(titel[i]));
    t->GetSpalte(0)->SetBreiteFest(160);
    t->GetSpalte(1)->SetBreite(tsbRelativ);
    t->GetSpalte(1)->SetBreiteRelativ(0);
    t->GetSpalte(2)->SetBreite(tsbAuto);
    t->GetSpalte(3)->SetBreiteFest(80);
    t->GetSpalte(3)->SetInhHAlignment(taRightJustify);
    return t;
}

// Paints the fields of every label of a sheet into G, which maps tenths of a millimetre; counter A starts
// at 1 and advances per label. Felder holds the fields of each label in turn: label n paints
// Felder[n % size], so one entry paints the same fields everywhere and two alternate them from label to
// label.
inline void PaintLabels(TMyGraphics& G, const std::vector<std::vector<TFeldBasis*>>& Felder)
{
    AutoTextAktStand[0] = 1;
    AutoTextSchrittweite[0] = 1;
    AutoTextEndWert[0] = AutoTextKeinEnde;
    for (int32_t reihe = 0; reihe < Reihen; ++reihe)
        for (int32_t spalte = 0; spalte < Spalten; ++spalte) {
            const GraphicsState state = G.Save();
            G.TranslateTransform(spalte * EtiBreite, 15 + reihe * EtiHoehe);
            const size_t n = size_t(reihe * Spalten + spalte);
            for (TFeldBasis* feld : Felder[n % Felder.size()])
                feld->Paint(&G);
            G.Restore(state);
            AdvanceAutoTextCounters();
        }
}

// Paints the fields on every label of a cleared sheet, once per benchmark round; each field's
// position is its place on the label. The sheet is a bitmap with straight alpha unless Format says
// otherwise (the layout view paints on premultiplied alpha).
inline void PaintSheet(benchmark::State& State, const std::vector<std::vector<TFeldBasis*>>& Felder,
                       ::PixelFormat Format = PixelFormat32bppARGB)
{
    // One sheet for every run: making and clearing 35 MB is not the fields' work.
    TGPBitmap& bitmap = [Format]() -> TGPBitmap& {
        if (Format == PixelFormat32bppPARGB) {
            static TGPBitmap premultiplied(PixelsOf(2100), PixelsOf(2970), PixelFormat32bppPARGB);
            return premultiplied;
        }
        static TGPBitmap straight(PixelsOf(2100), PixelsOf(2970), PixelFormat32bppARGB);
        return straight;
    }();
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    AnsichtFlags.Printing = true; // painted directly, with the text layer, as on paper
    for (auto _ : State) {
        State.PauseTiming();
        g.Clear(0xFFFFFFFF);
        State.ResumeTiming();
        PaintLabels(g, Felder);
    }
    AnsichtFlags.Printing = false;
    State.counters["labels"] = Spalten * Reihen;
    CountInk(State, bitmap.ToQImage());
}

// Prints one page into a file through the "PDF-Datei" printer once per benchmark round, as a print run
// does: the document begun, Paint given the page's graphics (tenths of a millimetre), the file written.
// The file's size is the counter PdfBytes.
template <class TPaint> void PrintPage(benchmark::State& State, TPaint Paint)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("seite.pdf"));
    AnsichtFlags.Printing = true;
    for (auto _ : State) {
        TPrinter printer(TPrinterEnumerator{});
        printer.SetFileName(pdf);
        printer.SetCanvasScaling(cscMM10);
        printer.BeginDoc();
        {
            TMyGraphics g(&printer, false);
            Paint(g);
        }
        printer.EndDoc();
    }
    AnsichtFlags.Printing = false;
    State.counters["PdfBytes"] = double(QFileInfo(pdf).size());
    CountPdfMarks(State, pdf);
}

// Prints the fields on every label of one A4 sheet to a PDF file, once per benchmark round.
inline void PrintSheet(benchmark::State& State, const std::vector<std::vector<TFeldBasis*>>& Felder)
{
    PrintPage(State, [&Felder](TMyGraphics& G) { PaintLabels(G, Felder); });
    State.counters["labels"] = Spalten * Reihen;
}

// Where a sheet benchmark paints: a 300 dpi bitmap, or a PDF file through the printer.
enum class TZiel { Bitmap, Pdf };

inline void Sheet(benchmark::State& State, TZiel Ziel, const std::vector<std::vector<TFeldBasis*>>& Felder,
                  ::PixelFormat Format = PixelFormat32bppARGB)
{
    if (Ziel == TZiel::Pdf)
        PrintSheet(State, Felder);
    else
        PaintSheet(State, Felder, Format);
}

inline void PaintSheet(benchmark::State& State, const std::vector<TFeldBasis*>& Felder,
                       ::PixelFormat Format = PixelFormat32bppARGB)
{
    PaintSheet(State, std::vector<std::vector<TFeldBasis*>>{Felder}, Format);
}

} // namespace sheet
