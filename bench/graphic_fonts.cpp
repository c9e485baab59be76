// A label sheet of picture-font text at 300 dpi: 24 fields of 20 characters each, drawn from a
// 90-slot font of 200 x 260 px PNG pictures with the character cache warm and the characters turned
// by the dancing rotations (-5, 5). The yardstick draws the same 480 turned pictures with QPainter
// straight from decoded images.
#include "BenchMain.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"
#include "text/graphicfonts/GraphicFonts.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kFields = 24;
constexpr int kChars = 20;
// A4 at 300 dpi; the world unit is a tenth of a millimetre.
constexpr int kSheetW = 2480, kSheetH = 3508;
constexpr float kScale = 300.0f / 254.0f;

// A PNG of Width x Height px, a coloured ellipse (with a ring of Ring px when Ring > 0) on transparent.
QByteArray CharPng(int Slot, int Width = 200, int Height = 260, int Ring = 0)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((Slot * 37) % 360, 200, 180));
    if (Ring > 0)
        p.setPen(QPen(Qt::black, Ring));
    else
        p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(Width * 0.1, Height / 13.0, Width * 0.8, Height * 10 / 13.0));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TGraphicFont& Font()
{
    static TGraphicFont* font = [] {
        auto* f = new TGraphicFont;
        for (int slot = 0; slot < GFSlotCount; ++slot) {
            auto info = std::make_unique<TGFCharInfo>(CharPng(slot));
            info->SetBaseLine(10);
            f->SetCharInfo(slot, std::move(info));
        }
        f->CalcFontMetrics();
        return f;
    }();
    return *font;
}

QString FieldText(int Field)
{
    QString text;
    for (int i = 0; i < kChars; ++i)
        text += GFSlotChar((Field * kChars + i) % GFSlotCount);
    return text;
}

TGPRectF FieldRect(int Field)
{
    // 3 columns of 70 mm, 8 rows of 37 mm.
    return TGPRectF{float(Field % 3) * 700, float(Field / 3) * 370, 700, 370};
}

void BM_GraphicFontSheet(benchmark::State& State)
{
    QImage sheet(kSheetW, kSheetH, QImage::Format_ARGB32_Premultiplied);
    // Warm the character cache: every picture decoded once.
    for (int slot = 0; slot < GFSlotCount; ++slot)
        Font().CharInfo(slot)->CharImage();
    for (auto _ : State) {
        sheet.fill(Qt::white);
        TMyGraphics g(&sheet, false, true);
        g.ScaleTransform(kScale, kScale);
        for (int f = 0; f < kFields; ++f) {
            const TGPRectF rect = FieldRect(f);
            auto chars = Font().CreateTextChars(rect, FieldText(f), 25, StringAlignmentCenter, StringAlignmentCenter, 10);
            AddCharRotations(chars, {-5, 5});
            for (const auto& ch : chars)
                ch->DrawChar(&g, rect);
        }
    }
    State.SetItemsProcessed(State.iterations() * kFields * kChars);
    CountInk(State, sheet);
}

void BM_QPainterRotatedPictures(benchmark::State& State)
{
    std::vector<QImage> images;
    for (int slot = 0; slot < GFSlotCount; ++slot)
        images.push_back(QImage::fromData(CharPng(slot)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QImage sheet(kSheetW, kSheetH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(kScale, kScale);
        for (int f = 0; f < kFields; ++f) {
            const TGPRectF rect = FieldRect(f);
            for (int i = 0; i < kChars; ++i) {
                p.save();
                p.translate(rect.X + 40 + i * 30, rect.Y + 185);
                p.rotate(i % 2 ? -5 : 5);
                p.drawImage(QRectF(-12.5, -16.25, 25, 32.5), images[size_t((f * kChars + i) % GFSlotCount)]);
                p.restore();
            }
        }
    }
    State.SetItemsProcessed(State.iterations() * kFields * kChars);
    CountInk(State, sheet);
}

// A font of 90 characters of 1,000 x 1,000 px (just under the pixels a character may have), written and
// read as the program writes and reads a font, its 90 characters set in three lines of one label of
// 70 x 37 mm. Arg: the resolution; arg 2: 1 when each paint starts from a cold character cache (the
// first paint after opening), 0 for the paints after it.
TGraphicFont& LargeFont()
{
    static QTemporaryDir folder;
    static TGraphicFont* font = [] {
        SetGraphicFontFolder(folder.path());
        {
            TGraphicFont made;
            made.SetFilename(QStringLiteral("gross"));
            for (int slot = 0; slot < GFSlotCount; ++slot) {
                const QByteArray png = CharPng(slot, 1000, 1000, 60);
                auto info = std::make_unique<TGFCharInfo>(png);
                info->SetBaseLine(10);
                made.SetCharInfo(slot, std::move(info));
            }
            made.SaveToFile();
        }
        auto* f = new TGraphicFont(QStringLiteral("gross"));
        f->CalcFontMetrics();
        return f;
    }();
    return *font;
}

void BM_LargePictureFontLabel(benchmark::State& State)
{
    const float dpi = float(State.range(0));
    const bool cold = State.range(1) != 0;
    const float scale = dpi / 254.0f;
    QImage label(int(700 * scale), int(370 * scale), QImage::Format_ARGB32_Premultiplied);
    QString text;
    for (int slot = 0; slot < GFSlotCount; ++slot)
        text += (slot % 30 == 0 && slot > 0 ? QStringLiteral("\n") : QString()) + GFSlotChar(slot);
    const TGPRectF rect{0, 0, 700, 370};
    auto chars = LargeFont().CreateTextChars(rect, text, 22, StringAlignmentCenter, StringAlignmentCenter, 10);
    const auto paint = [&] {
        label.fill(Qt::white);
        TMyGraphics g(&label, false, true);
        g.ScaleTransform(scale, scale);
        DrawTextChars(&g, chars, rect);
    };
    if (!cold)
        paint(); // the first paint, after which the others are timed
    for (auto _ : State) {
        if (cold) {
            State.PauseTiming();
            GFCharPool().Clear();
            State.ResumeTiming();
        }
        paint();
    }
    State.counters["chars"] = double(chars.size());
    CountInk(State, label);
}

} // namespace

BENCHMARK(BM_LargePictureFontLabel)->ArgsProduct({{96, 300}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicFontSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterRotatedPictures)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
