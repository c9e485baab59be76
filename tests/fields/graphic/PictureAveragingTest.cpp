// Pictures of far more pixels than they are drawn at: a picture field shows each device pixel as the average
// of the picture's pixels under it, not a sample of a few of them; bitmaps the program keeps of its own
// drawing are sampled as before.
#include "common/Fixtures.h"
#include "common/OpenDocument.h"
#include "common/PaintedLabel.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Four times the field's pixels at 300 dpi across (40 mm are 472 pixels there), thirteen times at 96 dpi:
// far enough above both that sampling shows its false lines and moiré.
constexpr int PictureWidth = 2000, PictureHeight = 1500;

// A photograph's kind of picture: soft shading under fine grain and a fine texture that moirés when sampled.
QImage PhotoLike()
{
    QImage img(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < PictureWidth; ++x) {
            const double shade = 0.5 + 0.35 * std::sin(x / 410.0) * std::cos(y / 290.0);
            const double fine = ((x / 3 + y / 3) % 2) ? 0.12 : -0.12;
            const int grain = int((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 27) - 16;
            const auto level = [&](double f) { return std::clamp(int(255 * (shade + f)) + grain, 0, 255); };
            line[x] = qRgb(level(fine), level(-fine / 2), level(fine / 3));
        }
    }
    return img;
}

// A scanned page: lines of small black letters on white.
QImage ScannedText()
{
    QImage img(PictureWidth, PictureHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int y = 40; y < PictureHeight; y += 36)
        p.drawText(20, y,
                   QStringLiteral("Zutaten: Wasser, Salz, Zucker, Hefe. Mindestens haltbar bis 12.2027 ").repeated(4));
    return img;
}

// Black lines one pixel wide every eight pixels each way on white, as an 8-bit picture.
QImage Grid()
{
    QImage img(PictureWidth, PictureHeight, QImage::Format_Indexed8);
    img.setColorTable({0xFFFFFFFFu, 0xFF000000u});
    for (int y = 0; y < PictureHeight; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < PictureWidth; ++x)
            line[x] = x % 8 == 0 || y % 8 == 0;
    }
    return img;
}

struct TNamedPicture {
    const char* Name;
    QImage Picture;
};

// The three pictures measured, the photo-like one first: it covers its field to the edges.
std::vector<TNamedPicture> Pictures()
{
    return {{"photo-like", PhotoLike()}, {"scanned text", ScannedText()}, {"grid", Grid()}};
}

// Picture averaged onto W x H: each pixel the mean of the picture's pixels under it, a pixel on a border
// counted by its part on each side.
QImage BoxFiltered(const QImage& Picture, int W, int H)
{
    const QImage src = Picture.convertToFormat(QImage::Format_RGB32);
    const double sx = double(src.width()) / W, sy = double(src.height()) / H;
    // The part of source pixel I in target pixel T.
    const auto share = [](int I, int T, double Step) {
        return std::max(0.0, std::min(I + 1.0, (T + 1) * Step) - std::max(double(I), T * Step));
    };
    // The source pixels under each target pixel of a row (or column), with their parts: the same on every
    // line, so worked out once.
    const auto parts = [&](int Targets, int Sources, double Step) {
        std::vector<std::vector<std::pair<int, double>>> under(static_cast<size_t>(Targets));
        for (int t = 0; t < Targets; ++t)
            for (int i = int(t * Step); i < std::min(Sources, int(std::ceil((t + 1) * Step))); ++i)
                under[size_t(t)].emplace_back(i, share(i, t, Step));
        return under;
    };
    const auto columns = parts(W, src.width(), sx), rows = parts(H, src.height(), sy);
    std::vector<double> across(size_t(src.height()) * size_t(W) * 3, 0.0);
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int t = 0; t < W; ++t) {
            double* to = &across[(size_t(y) * size_t(W) + size_t(t)) * 3];
            for (const auto& [x, w] : columns[size_t(t)])
                to[0] += w * qRed(line[x]), to[1] += w * qGreen(line[x]), to[2] += w * qBlue(line[x]);
        }
    }
    QImage out(W, H, QImage::Format_RGB32);
    for (int t = 0; t < H; ++t)
        for (int u = 0; u < W; ++u) {
            double sum[3] = {0, 0, 0};
            for (const auto& [y, w] : rows[size_t(t)]) {
                const double* from = &across[(size_t(y) * size_t(W) + size_t(u)) * 3];
                for (int k = 0; k < 3; ++k)
                    sum[k] += w * from[k];
            }
            const double n = sx * sy;
            out.setPixel(u, t, qRgb(int(sum[0] / n + 0.5), int(sum[1] / n + 0.5), int(sum[2] / n + 0.5)));
        }
    return out;
}

// The peak signal-to-noise ratio of A against B (same size, their colour channels), in dB.
double Psnr(const QImage& A, const QImage& B)
{
    double squares = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                squares += double(d) * d;
        }
    const double mse = squares / (3.0 * A.width() * A.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

class PictureAveraging : public OpenDocumentTest {
protected:
    // Label 1 in a layout window at 100 %, painted by the program's painter as the main window paints it.
    void OpenWindow()
    {
        auto* seite = static_cast<TLayoutSeite*>(Layout->Etikett1());
        SetAktLayers(seite->Layers());
        AktSeite = seite;
        AktBereich = Layout->LayoutEtikett1();
        Window = std::make_unique<TLayoutWindow>();
        Window->SetPrinterPage(false);
        Window->SetPrintScale(10);
        Window->SetCentered(false);
        Window->resize(600, 420);
        Window->SetUserSize(100, 100, 0, 0);
        Window->show();
        Painter = std::make_unique<TTGAPainter>(Window.get());
        SetGlobalPainter(Painter.get());
        Window->OnPaint = [this](TObject*) { Painter->Paint(false); };
        GlobalTGAEditHelper()->LWPreview = Window.get();
    }
    void TearDown() override
    {
        if (Window) {
            FreeGlobalEditHelper();
            SetGlobalPainter(nullptr);
            Painter.reset();
            Window.reset();
            AktBereich = nullptr;
            AktSeite = nullptr;
            SetAktLayers(nullptr);
            ZoomThread().Clear();
        }
        OpenDocumentTest::TearDown();
    }
    // The window's sheet as it shows, at zoom Percent.
    QImage Shown(int Percent)
    {
        Window->SetZoom(Percent);
        QApplication::processEvents();
        return Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    std::unique_ptr<TLayoutWindow> Window;
    std::unique_ptr<TTGAPainter> Painter;
};

} // namespace

// Each picture in a field of 40 x 30 mm, at the screen's resolution (96 dpi) and a printer's (300 dpi), against
// the box filter of the picture onto the field's whole pixels. Sampled, a 1-pixel grid turned into bold false
// lines, the letters fell apart and the texture showed moiré (10 to 21 dB).
TEST_F(PictureAveraging, APictureFieldShowsTheAverageOfThePixelsUnderEachDevicePixel)
{
    const std::vector<TNamedPicture> pictures = Pictures();
    QRect shown[2]; // at 96 and at 300 dpi
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.Name);
        const QString file = Dir.filePath(QLatin1String(picture.Name) + QStringLiteral(".png"));
        ASSERT_TRUE(picture.Picture.save(file, "PNG", 90));
        // The picture as the program reads it (a grey picture's levels as its decoder gives them).
        const QImage read = TGPImage(file).ToQImage();
        ASSERT_EQ(read.size(), picture.Picture.size());
        auto* feld = new TFeldBild(file, Layout->LayoutEtikett1(), nullptr, 50, 35);
        feld->SetWidth(400);
        feld->SetHeight(300);
        TLayer* layer = static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer();
        layer->AddFeld(feld);
        for (const double dpi : {96.0, 300.0}) {
            SCOPED_TRACE(dpi);
            // Painted anew at each resolution, as on paper (not through the field's kept bitmap of the screen).
            AnsichtFlags.Printing = true;
            const QImage label = PaintedLabel(Layout.get(), dpi).convertToFormat(QImage::Format_RGB32);
            AnsichtFlags.Printing = false;
            // Where the field shows its picture: the photo-like one covers it to its edges, and the others
            // take the same place.
            QRect& field = shown[dpi > 96];
            if (field.isEmpty())
                for (int y = 0; y < label.height(); ++y)
                    for (int x = 0; x < label.width(); ++x)
                        if (label.pixel(x, y) != 0xFFFFFFFFu)
                            field |= QRect(x, y, 1, 1);
            ASSERT_FALSE(field.isEmpty());
            EXPECT_NEAR(field.width(), 400 * dpi / 254, 1.0);
            EXPECT_NEAR(field.height(), 300 * dpi / 254, 1.0);
            const QImage expected = BoxFiltered(read, field.width(), field.height());
            // Within the field's border pixels, which the field's edge shares with the label.
            const QRect inner = QRect(QPoint(0, 0), field.size()).adjusted(1, 1, -1, -1);
            EXPECT_GE(Psnr(label.copy(inner.translated(field.topLeft())), expected.copy(inner)), 30.0);
        }
        layer->DelFelder();
    }
}

// On the screen a picture field is shown through a bitmap it keeps of itself: made on the window's own
// pixels at 100 %, at first and after the zoom was elsewhere (the zoom worker renders the field's copy
// there), each device pixel is the average of the picture's pixels under it. Placed at a fraction of a
// pixel and sampled again, the scanned text showed 22 to 24 dB.
TEST_F(PictureAveraging, AFieldOnTheScreenShowsTheAverageThroughItsKeptBitmap)
{
    OpenWindow();
    const QImage empty = Shown(100);
    const std::vector<TNamedPicture> pictures = Pictures();
    QRect field;
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.Name);
        const QString file = Dir.filePath(QLatin1String(picture.Name) + QStringLiteral(".png"));
        ASSERT_TRUE(picture.Picture.save(file, "PNG", 90));
        const QImage read = TGPImage(file).ToQImage();
        auto* feld = new TFeldBild(file, Layout->LayoutEtikett1(), nullptr, 50, 35);
        feld->SetWidth(400);
        feld->SetHeight(300);
        AktLayer()->AddFeld(feld);
        for (const bool afterZoom : {false, true}) {
            SCOPED_TRACE(afterZoom ? "after a zoom" : "first shown");
            QImage shown = Shown(100);
            if (afterZoom) {
                Shown(150);
                Shown(100);
                ZoomThread().TimerTick();
                ZoomThread().WaitIdle();
                ZoomThread().InstallResults();
                shown = Shown(100);
            }
            ASSERT_NE(feld->ShowBitmap(), nullptr);
            // Where the field shows: what differs from the empty window under the photo-like picture.
            if (field.isEmpty())
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x)
                        if (shown.pixel(x, y) != empty.pixel(x, y))
                            field |= QRect(x, y, 1, 1);
            const double dpi = Window->Preview()->Scale() * 25.4;
            SCOPED_TRACE(dpi);
            EXPECT_NEAR(field.width(), 400 * dpi / 254, 1.0);
            EXPECT_NEAR(field.height(), 300 * dpi / 254, 1.0);
            const QImage expected = BoxFiltered(read, field.width(), field.height());
            const QRect inner = QRect(QPoint(0, 0), field.size()).adjusted(1, 1, -1, -1);
            EXPECT_GE(Psnr(shown.copy(inner.translated(field.topLeft())), expected.copy(inner)), 30.0);
        }
        AktLayer()->DelFelder();
    }
}

// A bitmap the program keeps of its own drawing (a text field's, a pattern's tile) is not marked: drawn far
// smaller it shows what the painter's smooth sampling shows, to the pixel, and a marked picture drawn at
// more than half its pixels likewise.
TEST(PictureAveragingOnly, KeptBitmapsAndPicturesDrawnNearTheirSizeAreSampledAsBefore)
{
    QImage stripes(400, 300, QImage::Format_ARGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 2 + y / 3) % 2 ? 0xFF000000u : 0x00FFFFFFu);
    const auto drawn = [&](bool Marked, int W, int H) {
        TGPBitmap picture(stripes);
        if (Marked)
            picture.SetAveragedWhenSmaller();
        QImage target(W + 8, H + 8, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        {
            QPainter p(&target);
            p.translate(3.3, 4.6);
            picture.DrawTo(p, QRectF(0, 0, W, H), QRectF(stripes.rect()), true);
        }
        return target;
    };
    const auto painter = [&](int W, int H) {
        QImage target(W + 8, H + 8, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(3.3, 4.6);
        p.drawImage(QRectF(0, 0, W, H), stripes, QRectF(stripes.rect()));
        p.end();
        return target;
    };
    EXPECT_EQ(drawn(false, 40, 30), painter(40, 30));
    EXPECT_EQ(drawn(true, 250, 190), painter(250, 190));
    EXPECT_NE(drawn(true, 40, 30), painter(40, 30));
}

// A fuzzer's EMF whose frame is 25 mm wide and 1,552 km tall, fitted into a field: a column of its drawing
// a fraction of a pixel wide. It takes that share of the pixels it lies in, as the box average gives it:
// a faint line, not nothing (sampled, it fell between the pixels).
TEST_F(PictureAveraging, APictureDrawnUnderAPixelWideTakesItsShareOfThePixels)
{
    auto* feld = new TFeldBild(FixturePath(QStringLiteral("hostile/thumbnails-slow-emf-frame-25mm-by-1552km.emf")),
                               Layout->LayoutEtikett1(), nullptr, 0, 0);
    feld->SetWidth(700);
    feld->SetHeight(370);
    static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(feld);
    for (const bool printing : {false, true})
        for (const double dpi : {96.0, 300.0}) {
            SCOPED_TRACE(testing::Message() << dpi << (printing ? " dpi, printing" : " dpi"));
            AnsichtFlags.Printing = printing;
            const QImage label = PaintedLabel(Layout.get(), dpi).convertToFormat(QImage::Format_RGB32);
            AnsichtFlags.Printing = false;
            int shown = 0, darkest = 255;
            for (int y = 0; y < label.height(); ++y)
                for (int x = 0; x < label.width(); ++x)
                    if (label.pixel(x, y) != 0xFFFFFFFFu) {
                        ++shown;
                        darkest = std::min(darkest, qGray(label.pixel(x, y)));
                    }
            // Part of a column down the label, a few levels below white.
            EXPECT_GT(shown, label.height() / 5);
            EXPECT_LE(shown, 3 * label.height());
            EXPECT_GE(darkest, 230);
        }
}
