// Pictures and metafiles as other programs write them: each test is named after a fault such files showed.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ImageTestUtil;

namespace {

ARGB PixelOf(const TGPBitmap& bitmap, int x, int y)
{
    ARGB color = 0;
    EXPECT_EQ(bitmap.GetPixel(x, y, color), Ok);
    return color;
}

// The picture drawn on white into a bitmap of the given size.
std::unique_ptr<TGPBitmap> Drawn(TGPImage& picture, int width, int height)
{
    auto target = std::make_unique<TGPBitmap>(width, height);
    TGPGraphics g(target.get());
    EXPECT_EQ(g.Clear(0xFFFFFFFF), Ok);
    EXPECT_EQ(g.DrawImage(&picture, TGPRectF{0, 0, float(width), float(height)}), Ok);
    g.Flush();
    return target;
}

bool IsRed(ARGB c) { return GetRed(c) > 200 && GetGreen(c) < 60 && GetBlue(c) < 60; }
bool IsWhite(ARGB c) { return c == 0xFFFFFFFFu; }

} // namespace

TEST(PicturesFromOtherPrograms, EmfWithClipRecordLoadsAndDraws)
{
    const TClipRect clip{10, 10, 60, 60};
    TGPMetafile meta(MakeEmf(&clip));
    ASSERT_TRUE(meta.IsValid()) << meta.GetLastStatus();
    EXPECT_EQ(meta.GetMetafileType(), MetafileTypeEmf);
    const auto drawn = Drawn(meta, 100, 100);
    // The square (20..80) shows only where the clip (10..60) lets it through.
    EXPECT_TRUE(IsRed(PixelOf(*drawn, 40, 40)));
    EXPECT_TRUE(IsWhite(PixelOf(*drawn, 5, 5)));
    EXPECT_TRUE(IsWhite(PixelOf(*drawn, 70, 70)));
    EXPECT_TRUE(IsWhite(PixelOf(*drawn, 40, 70)));
}

TEST(PicturesFromOtherPrograms, PlaceableWmfFillsTheFrameItsHeaderDeclares)
{
    // Each picture is one inch square; the red rectangle covers its left half.
    struct TCase {
        const char* Name;
        std::initializer_list<int> Frame;
        bool HasWindow;
        TWmfWindow Window;
        std::initializer_list<int> Rect;
    };
    const TCase cases[] = {
        {"frame off the origin, window at the frame", {1000, 1000, 2000, 2000}, true, {1000, 1000, 1000, 1000},
         {1000, 1000, 1500, 2000}},
        {"frame off the origin, no window records", {1000, 1000, 2000, 2000}, false, {}, {1000, 1000, 1500, 2000}},
        {"window twice the frame", {0, 0, 1000, 1000}, true, {0, 0, 2000, 2000}, {0, 0, 1000, 2000}},
        {"window with y upwards", {0, 0, 1000, 1000}, true, {0, 1000, 1000, -1000}, {0, 0, 500, 1000}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPImage meta(MakePlaceableWmf(c.Frame, 1000, c.HasWindow ? &c.Window : nullptr, c.Rect));
        ASSERT_TRUE(meta.IsValid()) << meta.GetLastStatus();
        EXPECT_EQ(meta.GetWidth(), 1000u);
        const auto drawn = Drawn(meta, 100, 100);
        for (int y : {5, 50, 95}) {
            EXPECT_TRUE(IsRed(PixelOf(*drawn, 10, y))) << "left, y " << y;
            EXPECT_TRUE(IsRed(PixelOf(*drawn, 40, y))) << "left, y " << y;
            EXPECT_TRUE(IsWhite(PixelOf(*drawn, 60, y))) << "right, y " << y;
            EXPECT_TRUE(IsWhite(PixelOf(*drawn, 95, y))) << "right, y " << y;
        }
    }
}
