#include "drawing/text/RtfText.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"

#include "common/Fixtures.h"
#include "common/PixelDifference.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A graphics whose world unit is a tenth of a millimetre (page scale 0.1), so the RTF drawing space
// is one twip per unit.
// Its pixels are at 96 dpi, so 400 of them show 6,000 twips.
struct TRtfCanvas {
    TGPBitmap Bitmap;
    TMyGraphics G{&Bitmap};
    explicit TRtfCanvas(int32_t W = 400, int32_t H = 400) : Bitmap(W, H, PixelFormat32bppARGB)
    {
        G.SetPageUnit(UnitMillimeter);
        G.SetPageScale(0.1f);
    }
};

constexpr float TwipsPerTenth = 1440.0f / 254.0f;

TGPRectF RectTwips(float W, float H) { return TGPRectF(0, 0, W / TwipsPerTenth, H / TwipsPerTenth); }

QByteArray Doc(const char* Body)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Symbol;}}"
                      "\\viewkind4\\uc1\\pard\\f0\\fs20 ") +
        Body + "}";
}

const TRtfPlacedPiece* Find(const std::vector<TRtfPlacedPiece>& Ps, const QString& Text)
{
    for (const auto& P : Ps)
        if (P.Text == Text)
            return &P;
    return nullptr;
}

std::vector<TRtfPlacedPiece> Texts(const std::vector<TRtfPlacedPiece>& Ps)
{
    std::vector<TRtfPlacedPiece> R;
    for (const auto& P : Ps)
        if (!P.Text.isEmpty() && !P.Bullet)
            R.push_back(P);
    return R;
}

} // namespace

TEST(RtfText, WrapsWordsAndCutsWordsLongerThanALine)
{
    TRtfCanvas C;
    auto Ps = Texts(LayoutRtfText(&C.G, Doc("Donaudampfschifffahrtsgesellschaft\\par"), RectTwips(720, 5000), 0));
    ASSERT_GE(Ps.size(), 3u);
    QString Joined;
    for (size_t K = 0; K < Ps.size(); ++K) {
        Joined += Ps[K].Text;
        EXPECT_LE(Ps[K].X + Ps[K].Width, 720.5f) << K;
        if (K > 0) {
            EXPECT_GT(Ps[K].Top, Ps[K - 1].Top);
        }
    }
    EXPECT_EQ(Joined, "Donaudampfschifffahrtsgesellschaft");

    // Words move to the next line whole.
    auto Ws = Texts(LayoutRtfText(&C.G, Doc("eins zwei drei vier f\\'fcnf sechs\\par"), RectTwips(1500, 5000), 0));
    for (const auto& P : Ws)
        EXPECT_FALSE(P.Text.trimmed().contains(' '));
    EXPECT_GT(Ws.back().Top, Ws.front().Top);
    EXPECT_EQ(Ws.back().Text, "sechs");
}

// A word of 2,000 digits behind a left indent of 2,800 twips: cut into lines by the advances of its
// characters, every line as full as its room allows (a line narrower than a digit takes one) and no
// character lost. (Measuring the rest of the
// word again for every line made this take seconds.)
TEST(RtfText, LongWordsAreCutIntoFullLines)
{
    QFile file(FixturePath(QStringLiteral("rtf/long-word.rtf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    const qsizetype from = rtf.indexOf("fs20 ") + 5;
    const QString word = QString::fromLatin1(rtf.mid(from, rtf.lastIndexOf("\\par") - from));
    ASSERT_EQ(word.size(), 2000);
    TRtfCanvas C(50, 32000); // shows every line, one digit a line too
    for (const float Right : {2900.0f, 4300.0f}) {
        const auto Ps = Texts(LayoutRtfText(&C.G, rtf, RectTwips(Right, 100000), 0));
        ASSERT_GT(Ps.size(), 20u) << Right;
        QString joined;
        for (size_t K = 0; K < Ps.size(); ++K) {
            joined += Ps[K].Text;
            EXPECT_FLOAT_EQ(Ps[K].X, 2800) << K;
            if (Ps[K].Text.size() > 1) {
                EXPECT_LE(Ps[K].X + Ps[K].Width, Right + 0.5f) << K; // one digit alone may overhang
            }
            if (K > 0) {
                EXPECT_GT(Ps[K].Top, Ps[K - 1].Top) << K;
            }
            if (K + 1 < Ps.size() && Right > 4000) {
                // Full: one more digit would not have fitted.
                const float digit = Ps[K].Width / float(Ps[K].Text.size());
                EXPECT_GT(Ps[K].X + Ps[K].Width + digit * 0.9f, Right) << K;
            }
        }
        EXPECT_EQ(joined, word) << Right;
    }
}

TEST(RtfText, HyphenBreaksTheLine)
{
    TRtfCanvas C;
    auto Ps = Texts(LayoutRtfText(&C.G, Doc("Sehr-langeswort\\par"), RectTwips(1000, 5000), 0));
    ASSERT_EQ(Ps.size(), 2u);
    EXPECT_EQ(Ps[0].Text, "Sehr-");
    EXPECT_EQ(Ps[1].Text, "langeswort");
    EXPECT_FLOAT_EQ(Ps[1].X, 0);
}

TEST(RtfText, LineBreaksAndEmptyParagraphsAdvance)
{
    TRtfCanvas C;
    auto One = Texts(LayoutRtfText(&C.G, Doc("a\\line b\\par"), RectTwips(5000, 5000), 0));
    ASSERT_EQ(One.size(), 2u);
    const float Lh = One[1].Top - One[0].Top;
    EXPECT_GT(Lh, 150); // 10 points
    EXPECT_LT(Lh, 300);
    // Two breaks in a row leave an empty line, as the edit control shows it.
    auto Two = Texts(LayoutRtfText(&C.G, Doc("a\\line\\line b\\par"), RectTwips(5000, 5000), 0));
    EXPECT_NEAR(Two[1].Top - Two[0].Top, 2 * Lh, 1.5f);
    auto Par = Texts(LayoutRtfText(&C.G, Doc("a\\par\\par b\\par"), RectTwips(5000, 5000), 0));
    EXPECT_NEAR(Par[1].Top - Par[0].Top, 2 * Lh, 1.5f);
    // A text after the last paragraph mark (as files made elsewhere end) is laid out, as the editor shows it;
    // the mark that ends a text opens no line of its own.
    const auto Rest = Texts(LayoutRtfText(&C.G, Doc("a\\par rest"), RectTwips(5000, 5000), 2));
    ASSERT_TRUE(Find(Rest, "rest"));
    EXPECT_NEAR(Find(Rest, "rest")->Top - Find(Rest, "a")->Top, Lh, 1.5f);
    const auto Ended = Texts(LayoutRtfText(&C.G, Doc("a\\par rest\\par"), RectTwips(5000, 5000), 2));
    EXPECT_NEAR(Find(Ended, "rest")->Top, Find(Rest, "rest")->Top, 0.5f) << "aligned to the bottom alike";
}

TEST(RtfText, AlignmentAndJustification)
{
    TRtfCanvas C;
    const float W = 3000;
    auto Centre = Texts(LayoutRtfText(&C.G, Doc("\\qc Mitte\\par"), RectTwips(W, 5000), 0));
    ASSERT_EQ(Centre.size(), 1u);
    EXPECT_NEAR(Centre[0].X + Centre[0].Width / 2, W / 2, 2);
    auto Right = Texts(LayoutRtfText(&C.G, Doc("\\qr\\li500 Rechts\\par"), RectTwips(W, 5000), 0));
    EXPECT_NEAR(Right[0].X + Right[0].Width, W, 2);
    // Centring of an indented line takes the indented measure.
    auto Ind = Texts(LayoutRtfText(&C.G, Doc("\\qc\\li1000 Mitte\\par"), RectTwips(W, 5000), 0));
    EXPECT_NEAR(Ind[0].X + Ind[0].Width / 2, (1000 + W) / 2, 2);

    auto J = Texts(LayoutRtfText(&C.G, Doc("\\qj aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp\\par"),
                                 RectTwips(1500, 5000), 0));
    ASSERT_GT(J.back().Line, J.front().Line);
    for (size_t K = 0; K + 1 < J.size(); ++K)
        if (J[K + 1].Line != J[K].Line && J[K].Line != J.back().Line) {
            EXPECT_NEAR(J[K].X + J[K].Width, 1500, 2) << K; // every line but the last ends at the edge
        }
    const auto& LastWord = J.back();
    EXPECT_LT(LastWord.X + LastWord.Width, 1400);
}

TEST(RtfText, TabStops)
{
    TRtfCanvas C;
    const auto Rect = RectTwips(8000, 5000);
    auto R = Texts(LayoutRtfText(&C.G, Doc("\\tqr\\tx2880 a\\tab 123\\par"), Rect, 0));
    const auto* N = Find(R, "123");
    ASSERT_TRUE(N);
    EXPECT_NEAR(N->X + N->Width, 2880, 1.5f);

    auto D = Texts(LayoutRtfText(&C.G, Doc("\\tqdec\\tx2880 a\\tab 12,50\\par"), Rect, 0));
    const auto* Dec = Find(D, "12,50");
    ASSERT_TRUE(Dec);
    EXPECT_LT(Dec->X, 2880);
    EXPECT_GT(Dec->X + Dec->Width, 2880 + 100); // ",50" follows the stop

    auto L = LayoutRtfText(&C.G, Doc("\\tldot\\tx2880 ab\\tab c\\par"), Rect, 0);
    const auto* Ab = Find(L, "ab");
    const TRtfPlacedPiece* Dots = nullptr;
    for (const auto& P : L)
        if (P.Text.startsWith(".."))
            Dots = &P;
    ASSERT_TRUE(Ab && Dots);
    EXPECT_NEAR(Dots->X + Dots->Width, 2880, 1);
    EXPECT_GE(Dots->X, Ab->X + Ab->Width);
    EXPECT_NEAR(Find(L, "c")->X, 2880, 0.5f);

    // Default grid of 720 twips.
    auto G = Texts(LayoutRtfText(&C.G, Doc("a\\tab b\\tab c\\par"), Rect, 0));
    EXPECT_NEAR(Find(G, "b")->X, 720, 0.5f);
    EXPECT_NEAR(Find(G, "c")->X, 1440, 0.5f);
}

TEST(RtfText, HangingIndentAndBullet)
{
    TRtfCanvas C;
    const auto Rect = RectTwips(8000, 5000);
    auto P = Texts(LayoutRtfText(&C.G, Doc("\\fi-360\\li720 a\\tab b\\par"), Rect, 0));
    EXPECT_NEAR(Find(P, "a")->X, 360, 0.5f);
    EXPECT_NEAR(Find(P, "b")->X, 720, 0.5f);

    auto B = LayoutRtfText(&C.G, Doc("{\\pntext\\f0\\'B7\\tab}\\fi-360\\li720 Punkt\\par"), Rect, 0);
    ASSERT_FALSE(B.empty());
    EXPECT_TRUE(B[0].Bullet);
    EXPECT_NEAR(B[0].X, 360, 0.5f);
    EXPECT_NEAR(Find(B, "Punkt")->X, 720, 0.5f);
}

TEST(RtfText, ScriptsKeepTheLineHeight)
{
    TRtfCanvas C;
    const auto Rect = RectTwips(8000, 5000);
    auto Plain = Texts(LayoutRtfText(&C.G, Doc("a b\\par c\\par"), Rect, 0));
    auto Super = Texts(LayoutRtfText(&C.G, Doc("a \\super b\\nosupersub\\par c\\par"), Rect, 0));
    EXPECT_NEAR(Find(Super, "c")->Top, Find(Plain, "c")->Top, 1);
    EXPECT_LT(Find(Super, "b")->Width, Find(Plain, "b")->Width); // drawn at 60 %
}

TEST(RtfText, VerticalAlignment)
{
    TRtfCanvas C;
    auto Top = Texts(LayoutRtfText(&C.G, Doc("a\\par"), RectTwips(3000, 3000), 0));
    auto Bottom = Texts(LayoutRtfText(&C.G, Doc("a\\par"), RectTwips(3000, 3000), 2));
    auto Middle = Texts(LayoutRtfText(&C.G, Doc("a\\par"), RectTwips(3000, 3000), 1));
    EXPECT_FLOAT_EQ(Top[0].Top, 0);
    const float Shift = Bottom[0].Top;
    EXPECT_GT(Shift, 2500);
    EXPECT_NEAR(Middle[0].Top, Shift / 2, 1);
    // Taller than the rectangle: no shift.
    auto Tall = Texts(LayoutRtfText(&C.G, Doc("a\\par b\\par c\\par"), RectTwips(3000, 100), 2));
    EXPECT_FLOAT_EQ(Tall[0].Top, 0);
}

TEST(RtfText, DrawsInsideTheRectangleAndKeepsTheGraphicsState)
{
    TRtfCanvas C;
    C.G.Clear(0xFFFFFFFF);
    C.G.TranslateTransform(50, 50);
    TGPMatrix Before;
    C.G.GetTransform(&Before);
    DrawRtfText(&C.G, Doc("\\cf1{\\colortbl ;\\red255\\green0\\blue0;}\\highlight0\\ul Rot unterstrichen\\par"),
                TGPRectF(0, 0, 300, 200), 0, 0);
    TGPMatrix After;
    C.G.GetTransform(&After);
    EXPECT_TRUE(Before.Equals(&After));
    EXPECT_EQ(C.G.GetPageUnit(), UnitMillimeter);
    EXPECT_FLOAT_EQ(C.G.GetPageScale(), 0.1f);
    // Some ink inside the rectangle, none left of it.
    int Ink = 0, Outside = 0;
    for (int Y = 0; Y < 400; ++Y)
        for (int X = 0; X < 400; ++X) {
            ARGB P = 0;
            EXPECT_EQ(C.Bitmap.GetPixel(X, Y, P), Ok);
            if (P != 0xFFFFFFFFu)
                (X < 17 || Y < 17 ? Outside : Ink)++;
        }
    EXPECT_GT(Ink, 20);
    EXPECT_EQ(Outside, 0);
    // Nothing and no harm for text without an opening brace or an empty rectangle.
    DrawRtfText(&C.G, QByteArray("kein rtf"), TGPRectF(0, 0, 300, 200), 0, 0);
    DrawRtfText(&C.G, Doc("x\\par"), TGPRectF(0, 0, 0, 0), 30, 1);
    DrawRtfText(nullptr, Doc("x\\par"), TGPRectF(0, 0, 10, 10), 0, 0);
}

// Lines are laid out and recorded only as far as the device shows them, however many paragraphs follow,
// and placed as in a short text; a text taller than its rectangle is not aligned to its bottom, so that
// needs no more of it either. (100,000 paragraphs were each laid out and drawn, far below the area too.)
TEST(RtfText, LinesBeyondTheDeviceAreNotLaidOut)
{
    TRtfCanvas C;
    const QByteArray line = "Zeile\\par ";
    const QByteArray many = Doc(line.repeated(300000).constData());
    TRtfCanvas Tall(400, 4000); // shows all of a short text
    const auto Few = Texts(LayoutRtfText(&Tall.G, Doc(line.repeated(60).constData()), RectTwips(3000, 1e7), 0));
    ASSERT_EQ(Few.size(), 60u);
    for (const int32_t valign : {0, 2}) {
        const auto Ps = Texts(LayoutRtfText(&C.G, many, RectTwips(3000, 1e7), valign));
        ASSERT_GT(Ps.size(), 20u) << valign;
        EXPECT_LT(Ps.size(), 40u) << valign;
        EXPECT_GT(Ps.back().Top, 6000.0f) << valign; // down to the device's bottom and a line past it
        for (size_t k = 0; k < Ps.size(); ++k) {
            EXPECT_FLOAT_EQ(Ps[k].Top, Few[k].Top) << k;
            EXPECT_FLOAT_EQ(Ps[k].X, Few[k].X) << k;
        }
    }
    // A rectangle that starts an inch above the device: the lines above are not recorded, the others
    // keep their places.
    const auto Up = Texts(LayoutRtfText(&C.G, many, TGPRectF(0, -254, 3000 / TwipsPerTenth, 1e6), 0));
    ASSERT_GT(Up.size(), 20u);
    EXPECT_GT(Up.front().Top, 500.0f);
    EXPECT_LT(Up.front().Top, 1440.0f);
    size_t skipped = 0;
    while (skipped < Few.size() && Few[skipped].Top < Up.front().Top)
        ++skipped;
    for (size_t k = 0; k < Up.size() && k + skipped < Few.size(); ++k)
        EXPECT_FLOAT_EQ(Up[k].Top, Few[k + skipped].Top) << k;
}

// Leaving out what cannot show changes no pixel of what does: a text with bullets, tab stops with
// leaders, highlight and underlines drawn on a device that cuts it off above and below matches the
// same text drawn whole on a taller one.
TEST(RtfText, TextCutOffByTheDevicePaintsAsDrawnWhole)
{
    const QByteArray body = "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
        "{\\pntext\\f1\\'B7\\tab}\\fi-360\\li720\\tqr\\tldot\\tx2880\\tqdec\\tx4000 eins\\tab 12,50\\tab 3,5\\par"
        "\\pard\\qc\\highlight2 gelb\\highlight0  \\ul\\cf1 rot\\ulnone\\cf0  und \\super hoch\\nosupersub\\par"
        "\\pard\\qj zwei drei vier f\\'fcnf sechs sieben acht neun zehn elf zw\\'f6lf\\line dreizehn\\par ";
    const QByteArray rtf = Doc(body.repeated(12).constData());
    const auto paint = [&](int32_t H, float Y) {
        TRtfCanvas C(400, H);
        C.G.Clear(0xFFFFFFFF);
        DrawRtfText(&C.G, rtf, TGPRectF(0, Y, 300, 20000), 0, 0);
        QImage img(400, H, QImage::Format_ARGB32);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < 400; ++x) {
                ARGB p = 0;
                (void)C.Bitmap.GetPixel(x, y, p);
                img.setPixel(x, y, p);
            }
        return img;
    };
    const QImage whole = paint(1600, 0);
    const QImage cut = paint(300, -254); // an inch (96 pixels) of it above the device
    const QImage part = whole.copy(0, 96, 400, 300);
    const auto [most, ink] = PixelDifference(cut, part);
    EXPECT_EQ(most, 0);
    EXPECT_EQ(ink, 0);
    // Ink in most rows of the part, and text going on below it.
    int inkRows = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (part.pixel(x, y) != 0xFFFFFFFFu) {
                ++inkRows;
                break;
            }
    EXPECT_GT(inkRows, 100);
    bool below = false;
    for (int y = 396; y < 1600 && !below; ++y)
        for (int x = 0; x < 400 && !below; ++x)
            below = whole.pixel(x, y) != 0xFFFFFFFFu;
    EXPECT_TRUE(below);
}

// The rectangle is in tenths of a millimetre however the graphics maps them to pixels: a world transform's
// scale (a thumbnail, the work area's zoom) or the page unit (print, label pictures). Drawn at the same
// resolution each way, the text lands on the same pixels inside the rectangle, the size of its font.
TEST(RtfText, TextFollowsTheWorldScaleAsThePageUnit)
{
    const QByteArray rtf = Doc("Erste Zeile\\par zweite Zeile\\par");
    const TGPRectF rect(100, 50, 500, 300); // tenths of a millimetre
    struct TSetup {
        const char* Name;
        float Dpi;
        int Kind; // 0 pixel unit and a world scale, 1 millimetres at page scale 0.1, 2 thumbnail (half scale)
    };
    const auto inkBox = [&](const TSetup& S) {
        const float scale = S.Kind == 2 ? 0.5f : S.Dpi / 254.0f;
        TGPBitmap bitmap(int(800 * scale), int(500 * scale), PixelFormat32bppARGB);
        bitmap.SetResolution(S.Dpi, S.Dpi);
        {
            TMyGraphics g(&bitmap);
            g.Clear(0xFFFFFFFF);
            if (S.Kind == 1) {
                g.SetPageUnit(UnitMillimeter);
                g.SetPageScale(0.1f);
            } else {
                g.ScaleTransform(scale, scale);
            }
            DrawRtfText(&g, rtf, rect, 0, 0);
        }
        QRect box;
        for (int y = 0; y < int(bitmap.GetHeight()); ++y)
            for (int x = 0; x < int(bitmap.GetWidth()); ++x) {
                ARGB p = 0;
                (void)bitmap.GetPixel(x, y, p);
                if (p != 0xFFFFFFFFu)
                    box |= QRect(x, y, 1, 1);
            }
        // In tenths of a millimetre.
        return QRectF(box.x() / scale, box.y() / scale, box.width() / scale, box.height() / scale);
    };
    const QRectF printed = inkBox({"Millimeter 300 dpi", 300, 1});
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_GE(printed.left(), rect.X);
    EXPECT_GE(printed.top(), rect.Y);
    EXPECT_LT(printed.right(), rect.X + rect.Width);
    EXPECT_LT(printed.bottom(), rect.Y + 2 * 10 * 254 / 72.0f + 10); // two lines of 10 pt
    for (const TSetup& s : {TSetup{"Pixel 300 dpi", 300, 0}, TSetup{"Pixel 96 dpi", 96, 0},
                            TSetup{"Millimeter 96 dpi", 96, 1}, TSetup{"Thumbnail", 96, 2}}) {
        const QRectF box = inkBox(s);
        const double tolerance = s.Kind == 2 ? 6 : 254 / s.Dpi * 2; // two pixels
        EXPECT_NEAR(box.left(), printed.left(), tolerance) << s.Name;
        EXPECT_NEAR(box.top(), printed.top(), tolerance) << s.Name;
        EXPECT_NEAR(box.right(), printed.right(), tolerance) << s.Name;
        EXPECT_NEAR(box.bottom(), printed.bottom(), tolerance) << s.Name;
    }
}
