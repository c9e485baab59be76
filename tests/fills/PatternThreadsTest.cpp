#include "fills/patterns/PatternThreads.h"

#include "PatternRecords.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "platform/gdiplus/Brush.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

namespace {

const QImage& ThreadTile(const TPatternThreads& P) { return P.FillBrush()->Texture(); }

// The colours (without alpha) of the tile's pixels that are more than faintly covered.
std::set<QRgb> ThreadColours(const QImage& Tile)
{
    std::set<QRgb> colours;
    for (int y = 0; y < Tile.height(); ++y)
        for (int x = 0; x < Tile.width(); ++x)
            if (qAlpha(Tile.pixel(x, y)) > 60)
                colours.insert(Tile.pixel(x, y) & 0xFFFFFF);
    return colours;
}

} // namespace

TEST(PatternThreads, RecordsRoundTripAndEqualSettingsDrawTheSameTexture)
{
    TPatternThreads p;
    ExpectRecordRoundTrips(&p);
    p.SetBezier(true);
    p.SetPatternSize(64);
    p.SetAnzahl(51);
    p.SetDrehung(12.5);
    p.SetQuer(true);
    p.AddFarbe(0x80FF0000);
    p.SetDicke(3);
    ExpectRecordRoundTrips(&p);
    p.CreateTexture();

    // Read twice, copied or built again, the same settings draw the same picture, whatever the
    // shared generator did meanwhile; another setting draws another.
    const QByteArray bytes = PatternRecord(&p);
    const auto a = LoadedPattern(bytes);
    PatternRandom(1000);
    const auto b = LoadedPattern(bytes);
    const std::unique_ptr<TPatternBasic> copy(p.Clone());
    const QImage tile = ThreadTile(p);
    EXPECT_EQ(ThreadTile(*static_cast<TPatternThreads*>(a.get())), tile);
    EXPECT_EQ(ThreadTile(*static_cast<TPatternThreads*>(b.get())), tile);
    EXPECT_EQ(ThreadTile(*static_cast<TPatternThreads*>(copy.get())), tile);
    p.CreateTexture();
    EXPECT_EQ(ThreadTile(p), tile);
    p.SetAnzahl(61);
    p.CreateTexture();
    EXPECT_NE(ThreadTile(p), tile);

    // "Muster neu erzeugen" draws another picture of the same settings, which copies keep; the record
    // stays as it was, and a pattern read from it draws its first picture again.
    const QImage first = ThreadTile(p);
    const QByteArray record = PatternRecord(&p);
    p.NewVariation();
    EXPECT_NE(ThreadTile(p), first);
    EXPECT_EQ(PatternRecord(&p), record);
    const std::unique_ptr<TPatternBasic> varied(p.Clone());
    EXPECT_EQ(ThreadTile(*static_cast<TPatternThreads*>(varied.get())), ThreadTile(p));
    EXPECT_EQ(ThreadTile(*static_cast<TPatternThreads*>(LoadedPattern(record).get())), first);
}

// The fill painted on the user-interface thread and its copy painted at the same time on another
// thread, as the zoom thread does: identical pixels.
TEST(PatternThreads, TwoPaintsOfOneThreadFillGiveTheSamePixels)
{
    TFillInfo fill(0xFFFFFFFF, true, frtReadFirst);
    TPatternThreads threads;
    threads.SetPatternSize(128);
    threads.AddFarbe(0xFF2040C0);
    fill.SetPattern(&threads);
    TFillInfo copy(0xFFFFFFFF, true, frtReadFirst);
    copy.Copy(&fill);
    auto paint = [](TFillInfo* Fill) {
        QImage img(300, 200, QImage::Format_ARGB32);
        img.fill(Qt::white);
        TMyGraphics g(&img, false, true);
        Fill->Fill(&g, TGPRectF{0, 0, 300, 200}, false);
        return img;
    };
    QImage second;
    std::thread other([&] { second = paint(&copy); });
    const QImage first = paint(&fill);
    other.join();
    EXPECT_EQ(first, second);
    int threadPixels = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            threadPixels += first.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(threadPixels, 1000);
    EXPECT_EQ(paint(&fill), first);
}

TEST(PatternThreads, ThreadsTakeTheirColoursFromTheList)
{
    TPatternThreads p;
    ASSERT_NE(p.FillBrush(), nullptr);
    EXPECT_EQ(ThreadTile(p).size(), QSize(256, 256));
    // One colour: every thread is green (smoothed over transparency, the hue stays).
    for (QRgb c : ThreadColours(ThreadTile(p)))
        EXPECT_TRUE(qGreen(c) > 100 && qRed(c) < 20 && qBlue(c) < 20) << std::hex << c;

    p.SetFarbe(0, 0xFFFF0000);
    p.AddFarbe(0xFF0000FF);
    p.SetAnzahl(2000);
    p.CreateTexture();
    bool red = false, blue = false;
    for (QRgb c : ThreadColours(ThreadTile(p))) {
        red = red || (qRed(c) > 200 && qBlue(c) < 40);
        blue = blue || (qBlue(c) > 200 && qRed(c) < 40);
    }
    EXPECT_TRUE(red && blue);

    EXPECT_EQ(p.GetFarbe(2), 0x00FFFFFFu);
    EXPECT_EQ(p.GetFarbe(-1), 0x00FFFFFFu);
    p.MoveFarbe(1, 0);
    EXPECT_EQ(p.GetFarbe(0), 0xFF0000FFu);
    p.DeleteFarbe(0);
    EXPECT_EQ(p.FarbenAnzahl(), 1);

    // Straight threads of deviation 0 run along the direction: lying, they cover few rows and many
    // columns of the tile; turned by 90 degrees, the other way round.
    for (double turn : {0.0, 90.0}) {
        TPatternThreads level;
        level.SetPatternSize(64);
        level.SetAnzahl(8);
        level.SetLaenge(60);
        level.SetDrehung(turn);
        level.CreateTexture();
        const QImage t = ThreadTile(level);
        std::set<int> rows, columns;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (qAlpha(t.pixel(x, y)) > 0) {
                    rows.insert(y);
                    columns.insert(x);
                }
        const size_t across = turn == 0 ? rows.size() : columns.size();
        const size_t along = turn == 0 ? columns.size() : rows.size();
        EXPECT_LE(across, 28u) << turn;
        EXPECT_GT(along, 40u) << turn;
    }
}

TEST(PatternThreads, HostileSettingsBuildNothingOrABoundedTexture)
{
    struct Case {
        int32_t Size, Count, Length, Thickness;
        bool Brush;
    } cases[] = {
        {0, 300, 300, 1, false},         {-64, 300, 300, 1, false},   {1 << 20, 300, 300, 1, false},
        {64, 1000000, 300, 1, true},     {64, 300, 1 << 30, 1, true}, {64, 1000, 300, 1 << 20, true},
        {64, -5, -300, -1, true},
    };
    for (const Case& c : cases) {
        TPatternThreads p;
        p.SetPatternSize(c.Size);
        p.SetAnzahl(c.Count);
        p.SetLaenge(c.Length);
        p.SetDicke(c.Thickness);
        p.CreateTexture();
        EXPECT_EQ(p.FillBrush() != nullptr, c.Brush) << c.Size << " " << c.Count << " " << c.Length;
    }
    // No colour: no threads.
    TPatternThreads none;
    none.DeleteFarbe(0);
    none.CreateTexture();
    EXPECT_EQ(none.FillBrush(), nullptr);

    // A colour count beyond the record.
    const QByteArray claim = WrittenBytes([](TWriter* w) {
        w->WriteInteger(int32_t(ptThreads));
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        for (int32_t v : {256, 300, 300})
            w->WriteInteger(v);
        w->WriteFloat(0);
        for (int32_t v : {0, 180, 1})
            w->WriteInteger(v);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteInteger(int64_t(1000000));
        w->WriteInteger(int64_t(0xFF00FF00));
    });
    TBytesReader r(claim);
    EXPECT_THROW(delete TPatternBasic::Load(r.get()), EReadError);
}
