// Formatted text: laying out and drawing 10 paragraphs of 2,000 characters in an 80 mm box
// (goal: 1 ms), at the editor's scale (144 dpi) and at 300 dpi, with the layout alone beside it; and
// laying out again after one character is typed into a text of 5,000 characters (goal: 2 ms); and a
// key typed into the editor control holding 5,000 characters, laid out and painted again (goal: 4 ms).
// The drawing is set beside the same text as plain glyph-outline block text, one fill of the same glyphs.
#include "BenchMain.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "text/formatted/MyFormText.h"
#include "text/formattededit/MyFormTextEdit.h"
#include "text/glyphs/GPEnvelopeText.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cmath>

namespace {

constexpr float BoxW = 800, BoxH = 1200; // tenths of a millimetre

// Chars characters in Paragraphs paragraphs, with a bold and an underlined part in each.
std::unique_ptr<TMyFormText> SampleText(int Chars, int Paragraphs)
{
    const QString words = QStringLiteral("Zutaten: Weizenmehl, Wasser, Hefe, Salz, Sonnenblumenkerne (8 %), "
                                         "Roggenschrot, Gerstenmalz. Kann Spuren von Sesam enthalten. ");
    QString plain;
    const int per = Chars / Paragraphs;
    for (int p = 0; p < Paragraphs; ++p) {
        QString para;
        while (para.size() < per)
            para += words;
        plain += para.left(per - 1);
        if (p + 1 < Paragraphs)
            plain += u'\r';
    }
    auto t = std::make_unique<TMyFormText>(QStringLiteral("Liberation Sans"), 6, false, false);
    t->SetText(plain, btjustFull);
    for (int32_t p = 0; p < t->ParaCount(); ++p) {
        TMyFormTextParagraph* para = t->GetPara(p);
        int32_t part = 0, sub = 3, ch = 0;
        t->FormatText(BoxW, BoxH);
        para->InsertAfterPart(part, sub, ch); // "Zutaten: Weizenmehl, Wasser, " | the rest
        para->GetPart(0)->SetBold(bsTrue);
        para->GetPart(1)->SetUnderline(mftuSingle);
    }
    return t;
}

int PixelsOf(float TenthMM, float Dpi) { return int(std::ceil(TenthMM / 254.0f * Dpi)); }

void FormattedTextLayoutAndDraw(benchmark::State& State)
{
    const float Dpi = float(State.range(0));
    const auto text = SampleText(2000, 10);
    TGPBitmap bitmap(PixelsOf(BoxW, Dpi), PixelsOf(BoxH, Dpi), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    for (auto _ : State) {
        g.Clear(0xFFFFFFFF);
        TGPRectF r(0, 0, BoxW, BoxH);
        text->DrawText(&g, r, StringAlignmentNear, true);
    }
    State.counters["chars"] = double(text->AsString().size());
    CountInk(State, bitmap.ToQImage());
}
BENCHMARK(FormattedTextLayoutAndDraw)->Arg(144)->Arg(300)->Unit(benchmark::kMillisecond);

void FormattedTextLayoutOnly(benchmark::State& State)
{
    const auto text = SampleText(2000, 10);
    for (auto _ : State) {
        TGPRectF r(0, 0, BoxW, BoxH);
        text->FormatText(r, false, true);
    }
}
BENCHMARK(FormattedTextLayoutOnly)->Unit(benchmark::kMillisecond);

// The same characters as one glyph-outline block, the shaper the formatted text stands on.
void GlyphBlockTextSameText(benchmark::State& State)
{
    const float Dpi = float(State.range(0));
    const QString plain = SampleText(2000, 10)->AsString();
    TGPBitmap bitmap(PixelsOf(BoxW, Dpi), PixelsOf(BoxH, Dpi), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    LOGFONTA lf{};
    lf.lfHeight = -21; // 6 pt in tenths of a millimetre
    lf.lfWeight = FW_NORMAL;
    SetFaceName(lf, QStringLiteral("Liberation Sans"));
    const TGPSolidBrush brush(0xFF000000);
    for (auto _ : State) {
        g.Clear(0xFFFFFFFF);
        TGPBlockText block;
        block.SetFont(lf, true);
        TGPGraphicsPath path(FillModeWinding);
        TGPRectF bounds;
        float lineHeight = 1;
        block.GetBlockText(&path, plain, TGPRectF(0, 0, BoxW, BoxH), btjustFull, StringAlignmentNear, false, false,
                           false, QString(), bounds, lineHeight);
        g.FillPath(&brush, &path);
    }
    CountInk(State, bitmap.ToQImage());
}
BENCHMARK(GlyphBlockTextSameText)->Arg(144)->Arg(300)->Unit(benchmark::kMillisecond);

void FormattedTextRelayoutAfterTyping(benchmark::State& State)
{
    const auto text = SampleText(5000, 10);
    text->FormatText(BoxW, BoxH);
    TMyFormTextPart* part = text->GetPara(4)->GetPart(1);
    bool insert = true;
    for (auto _ : State) {
        // Typing and taking it back keeps the text the same for every round.
        if (insert)
            part->InsertChar(10, u'x');
        else
            part->DeleteChar(10);
        insert = !insert;
        text->FormatText();
    }
    State.counters["chars"] = double(text->AsString().size());
}
BENCHMARK(FormattedTextRelayoutAfterTyping)->Unit(benchmark::kMillisecond);

// A key typed in the editor control and taken back again by backspace, each laid out and painted
// as the control paints: the edited text is 5,000 characters, the view 500 x 400 pixels.
void EditorKeystroke(benchmark::State& State)
{
    const auto text = SampleText(5000, 10);
    TMyFormTextEdit edit;
    edit.resize(500, 400);
    edit.SetEditSize(BoxW, BoxH);
    edit.SetFormText(text.get());
    QImage screen(edit.size(), QImage::Format_ARGB32_Premultiplied);
    edit.render(&screen);
    for (int i = 0; i < 8; ++i)
        edit.CaretPos()->MoveDown();
    edit.CaretPos()->MoveWordRight();
    bool insert = true;
    for (auto _ : State) {
        QKeyEvent key(QEvent::KeyPress, insert ? int(Qt::Key_X) : int(Qt::Key_Backspace), Qt::NoModifier,
                      insert ? QStringLiteral("x") : QStringLiteral("\b"));
        QCoreApplication::sendEvent(&edit, &key);
        insert = !insert;
        edit.render(&screen);
    }
    State.counters["chars"] = double(edit.FormText()->AsString().size());
    State.counters["drawings"] = double(edit.DrawCount());
    CountInk(State, screen, screen.pixel(0, 0));
}
BENCHMARK(EditorKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets, .Fonts = true}); }
