// The editors of the variable and rich text fields as a person meets them: one keystroke in a rich
// text of 20,000 characters with the field's document written anew as RTF (every keystroke reaches
// the model), and the variable text dialog opened again on a field of two paragraphs.
#include "BenchMain.h"
#include "SheetFields.h"

#include "fields/graphic/FeldMengenText.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/dialogs/FeldMengenTextDlg.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"
#include "ui/properties/dialogs/TGA_FeldVarTextDlg.h"
#include "variables/Seriendruck.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>

#include <algorithm>

namespace {

// A document of about Chars characters in paragraphs of a few hundred, with bold and a second size.
QString LangerMengenText(int Chars)
{
    const QString satz = QStringLiteral("Zutaten: Weizenmehl, Wasser, Roggenschrot, Gerstenmalz. ");
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 ");
    int n = 0;
    while (n < Chars) {
        rtf += QStringLiteral("{\\b Absatz} {\\fs28 gro\\'df} ");
        n += 11;
        for (int i = 0; i < 5 && n < Chars; ++i, n += int(satz.size()))
            rtf += satz;
        rtf += QStringLiteral("\\par ");
    }
    return rtf + u'}';
}

void RichTextKeystroke(benchmark::State& State)
{
    TFeldMengenText feld(nullptr, nullptr, 0, 0);
    feld.SetWidth(1200);
    feld.SetHeight(2000);
    feld.SetMengenText(LangerMengenText(20000));
    TFraObjMengentext fra;
    fra.resize(700, 500);
    fra.show();
    fra.SetInfos(&feld);
    fra.REText->moveCursor(QTextCursor::End);
    for (auto _ : State) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(fra.REText, &druck);
        benchmark::DoNotOptimize(feld.MengenText().size());
    }
    State.counters["chars"] = double(fra.REText->document()->characterCount());
    if (!feld.MengenText().contains(QStringLiteral("x\\par")))
        State.SkipWithError("the keystrokes did not reach the field");
}
BENCHMARK(RichTextKeystroke)->Unit(benchmark::kMillisecond);

// The rich-text area's dialog opened on a text of one-word paragraphs, as a double click opens it: bound to
// the field, shown, closed again. Of as many paragraphs as the editor changes, the whole text is there to
// change; of 300,000, the editor shows the beginning it holds, read-only, and the dialog says so once as it
// opens (counted here in place of the window nobody closes).
void RichTextDialogOpensOnManyParagraphs(benchmark::State& State)
{
    const int paragraphs = int(State.range(0));
    const bool zuLang = paragraphs > TMyRichEdit::MaxParagraphs;
    const sheet::TEtikett etikett;
    TFeldMengenText feld(etikett.Bereich(), nullptr, 0, 0);
    feld.SetWidth(1200);
    feld.SetHeight(2000);
    feld.SetMengenText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 ") +
                       QStringLiteral("Zeile\\par ").repeated(paragraphs) + u'}');
    int meldungen = 0;
    const auto meldung = TFraObjMengentext::ZuLangHook();
    const auto zurueck = qScopeGuard([&] { TFraObjMengentext::ZuLangHook() = meldung; });
    TFraObjMengentext::ZuLangHook() = [&meldungen](QWidget*, const QString&) { ++meldungen; };
    TDlgFeldMengenText dlg;
    int blocks = 0;
    bool readOnly = false;
    for (auto _ : State) {
        dlg.Vorbereiten(&feld, nullptr, 0);
        dlg.show();
        QApplication::processEvents();
        blocks = dlg.FraObjMengentext->REText->document()->blockCount();
        readOnly = dlg.FraObjMengentext->REText->isReadOnly();
        dlg.Abschluss(2);
        dlg.hide();
    }
    State.counters["paragraphs"] = blocks;
    // The shown beginning of a longer text is as many paragraphs as the editor holds, the last one's mark
    // aside.
    if (blocks < std::min(paragraphs, TMyRichEdit::MaxParagraphs - 1))
        State.SkipWithError("the editor holds fewer paragraphs than it shows of the text");
    else if (readOnly != zuLang)
        State.SkipWithError(zuLang ? "a text longer than the editor changes can be changed"
                                   : "a text the editor holds cannot be changed");
    else if (meldungen != (zuLang ? int(State.iterations()) : 0))
        State.SkipWithError(zuLang ? "the dialog did not say the text is too long"
                                   : "the dialog refused a text it holds");
}
BENCHMARK(RichTextDialogOpensOnManyParagraphs)
    ->Arg(TMyRichEdit::MaxParagraphs)
    ->Arg(300000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void VarTextDialogReopen(benchmark::State& State)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetFileType(sdft_Data);
    sd.CreateNewFields({"Name", "Ort"});
    sd.ImportDataBuffer({"Name\tOrt", "Müller\tKöln", "Schmidt\tBerlin"});
    sd.GetFilteredRecords();
    sd.SetFilteredNo(0);
    const sheet::TEtikett etikett;
    auto feld = sheet::VarTextFeld(etikett.Bereich(), 600, 300);
    TDlgFeldVarText dlg;
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    dlg.Abschluss(2);
    for (auto _ : State) {
        dlg.Vorbereiten(feld.get(), nullptr, 0);
        dlg.show();
        QApplication::processEvents();
        dlg.Abschluss(2);
        dlg.hide();
    }
    sd.Trennen();
}
BENCHMARK(VarTextDialogReopen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }
