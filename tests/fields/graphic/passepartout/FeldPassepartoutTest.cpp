// The passe-partout field: its defaults, the size rules, where lines push the frame and the opening,
// the picture's aspect ratio and clipping, and the record.
#include "fields/graphic/passepartout/FeldPassepartout.h"

#include "../../../common/StreamBytes.h"
#include "../../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/LineStyle.h"
#include "pictures/ImageInfos.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QImage>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr float PPW = 400, PPH = 300, PPRand = 10;

// A solid picture of PPW x PPH pixels as the bytes of a JPEG file.
QByteArray PPJpeg(int Breite, int Hoehe, QRgb Farbe)
{
    QImage img(Breite, Hoehe, QImage::Format_RGB32);
    img.fill(Farbe);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 95);
    return bytes;
}

// The passe-partout painted into a PPW x PPH rectangle centred on the origin, in pixels.
QImage PPGemalt(TFeldPassepartout& F, float Breite = PPW, float Hoehe = PPH)
{
    QImage img(int(Breite + 2 * PPRand), int(Hoehe + 2 * PPRand), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    TMyGraphics g(&img, false, true);
    g.TranslateTransform(Breite / 2 + PPRand, Hoehe / 2 + PPRand);
    F.PaintPassepartout(&g, {-Breite / 2, -Hoehe / 2, Breite, Hoehe});
    return img;
}

// The pixel at a point of the painting coordinates.
QRgb PPPixel(const QImage& Img, float X, float Y)
{
    return Img.pixel(int(X + float(Img.width()) / 2), int(Y + float(Img.height()) / 2));
}

bool PPRot(QRgb P) { return qAlpha(P) > 200 && qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60; }

void ExpectPPRect(const TGPRectF& R, float X, float Y, float Breite, float Hoehe)
{
    EXPECT_NEAR(R.X, X, 0.01);
    EXPECT_NEAR(R.Y, Y, 0.01);
    EXPECT_NEAR(R.Width, Breite, 0.01);
    EXPECT_NEAR(R.Height, Hoehe, 0.01);
}

} // namespace

TEST(FeldPassepartout, NewFieldIsARoundedMatWithAnOvalOpening)
{
    RegisterProgramParts();
    TTestLayout layout;
    const TFeldKlasse* klasse = FindFeldKlasse(ftPassepartout);
    ASSERT_TRUE(klasse && klasse->Create);
    std::unique_ptr<TFeldBasis> basis(klasse->Create(layout.Bereich(), nullptr, 10, 10));
    auto* f = dynamic_cast<TFeldPassepartout*>(basis.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->OuterForm()->PPTyp(), pptRoundRect);
    EXPECT_EQ(f->InnerForm()->PPTyp(), pptOval);
    EXPECT_FLOAT_EQ(f->OuterForm()->FormInfos()->Schaerfe(), 30);
    EXPECT_TRUE(f->FrameFill()->DoFill());
    EXPECT_FALSE(f->InnerFill()->DoFill());
    EXPECT_FALSE(f->OuterLine()->Used());
    EXPECT_FALSE(f->InnerLine()->Used());
    EXPECT_FALSE(f->ZeigeBild());
    EXPECT_TRUE(f->HasFilling());

    const QImage img = PPGemalt(*f);
    ExpectPPRect(f->InnerRect(), -PPW * 0.45f, -PPH * 0.45f, PPW * 0.9f, PPH * 0.9f);
    EXPECT_EQ(qAlpha(PPPixel(img, 0, 0)), 0) << "the opening is open";
    // The frame in the blue-green gradient: on the left side, and outside the oval near the corner.
    for (const QRgb p : {PPPixel(img, -PPW / 2 + 5, 0), PPPixel(img, -PPW / 2 + 40, -PPH / 2 + 20)}) {
        EXPECT_EQ(qAlpha(p), 255);
        EXPECT_LT(qRed(p), 110);
        EXPECT_GT(qGreen(p), 110);
        EXPECT_GT(qBlue(p), 110);
    }
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 - 5, 0)), 0) << "nothing outside the field";

    // With only the opening fill on, the field still has a filling, and the opening is painted.
    f->FrameFill()->SetDoFill(false);
    f->InnerFill()->SetDoFill(true);
    EXPECT_TRUE(f->HasFilling());
    EXPECT_EQ(qAlpha(PPPixel(PPGemalt(*f), 0, 0)), 255);
    f->InnerFill()->SetDoFill(false);
    EXPECT_FALSE(f->HasFilling());
}

TEST(FeldPassepartout, SizeRulesDeriveTheOpening)
{
    const TGPRectF o{0, 0, 400, 300};
    struct Fall {
        TPPFormSizeType Typ;
        TGPRectF Innen;
    };
    for (const Fall& fall : {Fall{fstRelativ, {20, 15, 360, 270}}, Fall{fstRelAbstand, {40, 30, 320, 240}},
                             Fall{fstAbsAbstand, {50, 50, 300, 200}}, Fall{TPPFormSizeType(7), o}}) {
        TPPFormSize regel;
        regel.SetSizeType(fall.Typ);
        SCOPED_TRACE(int(fall.Typ));
        ExpectPPRect(regel.GetInnerRect(o), fall.Innen.X, fall.Innen.Y, fall.Innen.Width, fall.Innen.Height);
    }
}

TEST(FeldPassepartout, OuterLineLiesInsideTheFieldAndPushesTheFrameIn)
{
    TFeldPassepartout f(nullptr, nullptr, 0, 0);
    f.OuterForm()->SetPPTyp(pptRechteck);
    f.InnerSize()->SetSizeType(fstAbsAbstand);
    f.OuterLine()->SetUsed(true);
    f.OuterLine()->SetWidth(10);
    // An invisible line: the frame fill starts 8 inside the field, the opening 8 further in too.
    f.OuterLine()->SetColor(0x00000000);
    QImage img = PPGemalt(f);
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 + 6, 0)), 0);
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 + 10, 0)), 255);
    ExpectPPRect(f.InnerRect(), -PPW / 2 + 58, -PPH / 2 + 58, PPW - 116, PPH - 116);

    // A red line without the frame: 10 wide, from the field's edge inwards.
    f.FrameFill()->SetDoFill(false);
    f.OuterLine()->SetColor(0xFFFF0000);
    img = PPGemalt(f);
    EXPECT_TRUE(PPRot(PPPixel(img, -PPW / 2 + 1, 0)));
    EXPECT_TRUE(PPRot(PPPixel(img, -PPW / 2 + 9, 0)));
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 + 12, 0)), 0);
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 - 2, 0)), 0);
}

TEST(FeldPassepartout, PictureLendsItsAspectRatioToTheOuterOutline)
{
    TFeldPassepartout f(nullptr, nullptr, 0, 0);
    f.InnerBild()->SetMemImage(PPJpeg(200, 100, qRgb(255, 0, 0)));
    f.InnerBild()->Invalidate();
    f.SetZeigeBild(true);
    f.SetBildAspect(iarÄußere);
    PPGemalt(f, 300, 300);
    ExpectPPRect(f.OuterRect(), -150, -75, 300, 150);
    f.SetBildVAusr(valTop);
    PPGemalt(f, 300, 300);
    ExpectPPRect(f.OuterRect(), -150, -150, 300, 150);
    // Without the picture shown the outline keeps the field's shape.
    f.SetZeigeBild(false);
    PPGemalt(f, 300, 300);
    ExpectPPRect(f.OuterRect(), -150, -150, 300, 300);
}

TEST(FeldPassepartout, PictureShowsOnlyInsideTheOpening)
{
    TFeldPassepartout f(nullptr, nullptr, 0, 0);
    f.SetZeigeBild(true);
    // Switched on without a picture: no placeholder in the opening.
    EXPECT_EQ(qAlpha(PPPixel(PPGemalt(f), 0, 0)), 0);

    f.InnerBild()->SetMemImage(PPJpeg(64, 48, qRgb(255, 0, 0)));
    f.InnerBild()->Invalidate();
    // The picture's rectangle far larger than the field: the frame covers it, and nothing of it
    // shows beyond the mat's rounded corners either.
    f.BildSize()->SetRelative(1.6f);
    QImage img = PPGemalt(f);
    EXPECT_TRUE(PPRot(PPPixel(img, 0, 0)));
    EXPECT_FALSE(PPRot(PPPixel(img, -PPW / 2 + 5, 0)));
    EXPECT_FALSE(PPRot(PPPixel(img, -PPW / 2 + 40, -PPH / 2 + 20)));
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 + 1, -PPH / 2 + 1)), 0) << "the picture leaks past the rounded corner";
    // Without the frame fill the opening's outline still bounds it.
    f.FrameFill()->SetDoFill(false);
    img = PPGemalt(f);
    EXPECT_TRUE(PPRot(PPPixel(img, PPW * 0.4f, 0)));
    EXPECT_EQ(qAlpha(PPPixel(img, -PPW / 2 + 40, -PPH / 2 + 20)), 0);
}

TEST(FeldPassepartout, RecordRoundTripsByteExact)
{
    TTestLayout layout;
    TFeldPassepartout f(layout.Bereich(), nullptr, 30, 40);
    f.OuterForm()->SetPPTyp(pptStern05);
    f.InnerForm()->SetPPTyp(pptRectKoncav);
    f.InnerForm()->ShapeInfos()->SetAltValue(30);
    f.InnerForm()->UpdateShape();
    f.InnerSize()->SetSizeType(fstAbsAbstand);
    f.InnerSize()->SetAbsMarginTop(70);
    f.OuterLine()->SetUsed(true);
    f.SetFrameRaised(true);
    f.SetRaisedWidth(12);
    f.InnerFill()->SetDoFill(true);
    f.InnerBild()->SetMemImage(PPJpeg(8, 6, qRgb(0, 0, 255)));
    f.SetZeigeBild(true);
    f.SetBildAspect(iarImage);
    f.SetBildHAusr(halRight);
    f.SetBildVAusr(valBottom);
    f.BildSize()->SetRelative(0.5f);
    const QByteArray bytes = RecordBytes(&f);
    ASSERT_GE(bytes.size(), 6);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("090419FF0000"));

    TBytesReader r(bytes.mid(6));
    TFeldPassepartout back(nullptr, nullptr, 0, 0);
    back._Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(back.OuterForm()->PPTyp(), pptStern05);
    EXPECT_FLOAT_EQ(back.InnerForm()->ShapeInfos()->AltValue(), 30);
    EXPECT_FLOAT_EQ(back.InnerSize()->AbsMarginTop(), 70);
    EXPECT_TRUE(back.FrameRaised());
    EXPECT_FLOAT_EQ(back.RaisedWidth(), 12);
    EXPECT_TRUE(back.ZeigeBild());
    EXPECT_FALSE(back.InnerBild()->Empty());
    EXPECT_EQ(back.BildAspect(), iarImage);
    EXPECT_EQ(back.BildVAusr(), valBottom);
    EXPECT_EQ(RecordBytes(&back), bytes);
    TFeldPassepartout kopie(&f);
    EXPECT_EQ(RecordBytes(&kopie), bytes);
}

// A picture larger than its opening, as stored layouts hold one, reads back as it was written.
TEST(FeldPassepartout, APictureLargerThanItsOpeningReadsBackUnchanged)
{
    TTestLayout layout;
    TFeldPassepartout f(layout.Bereich(), nullptr, 30, 40);
    f.BildSize()->SetSizeType(fstRelativ);
    f.BildSize()->SetRelative(1.3f);
    const QByteArray bytes = RecordBytes(&f);
    TBytesReader r(bytes.mid(6));
    TFeldPassepartout back(nullptr, nullptr, 0, 0);
    back._Read(r.get());
    EXPECT_FLOAT_EQ(back.BildSize()->Relative(), 1.3f);
    EXPECT_EQ(RecordBytes(&back), bytes);
}

// Sizes far outside the dialog's ranges, as code can set them and the writer stores them, read back
// into those ranges: the opening stays inside the outer form, whatever the form.
TEST(FeldPassepartout, SizesAtExtremesAreReadIntoTheDialogsRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TGPRectF o{-PPW / 2, -PPH / 2, PPW, PPH};
    for (const float x : {1e9f, -1e9f, float(INT_MAX), float(INT_MIN), nan}) {
        for (const int32_t typ : {int32_t(fstRelativ), int32_t(fstRelAbstand), int32_t(fstAbsAbstand), 7}) {
            SCOPED_TRACE(testing::Message() << x << " type " << typ);
            TTestLayout layout;
            TFeldPassepartout f(layout.Bereich(), nullptr, 30, 40);
            f.InnerForm()->SetPPTyp(pptSternWeihn);
            f.InnerForm()->SetDellung(x);
            f.SetRaisedWidth(x);
            for (TPPFormSize* size : {f.InnerSize(), f.BildSize()}) {
                size->SetSizeType(TPPFormSizeType(typ));
                size->SetRelative(x);
                size->SetRelMarginLeft(x), size->SetRelMarginTop(x), size->SetRelMarginRight(x),
                    size->SetRelMarginBottom(x);
                size->SetAbsMarginLeft(x), size->SetAbsMarginTop(x), size->SetAbsMarginRight(x),
                    size->SetAbsMarginBottom(x);
            }
            f.InnerBild()->SetMemImage(PPJpeg(8, 6, qRgb(255, 0, 0)));
            f.SetZeigeBild(true);
            const QByteArray bytes = RecordBytes(&f);
            TBytesReader r(bytes.mid(6));
            TFeldPassepartout back(nullptr, nullptr, 0, 0);
            back._Read(r.get());
            EXPECT_EQ(r->BytesLeft(), 0);
            const TPPFormSize& innen = *back.InnerSize();
            EXPECT_LE(int32_t(innen.SizeType()), int32_t(fstAbsAbstand));
            EXPECT_TRUE(innen.Relative() >= 0.3f && innen.Relative() <= 1.0f) << innen.Relative();
            for (const float rand :
                 {innen.RelMarginLeft(), innen.RelMarginTop(), innen.RelMarginRight(), innen.RelMarginBottom()})
                EXPECT_TRUE(rand >= 0 && rand <= 0.4f) << rand;
            for (const float rand :
                 {innen.AbsMarginLeft(), innen.AbsMarginTop(), innen.AbsMarginRight(), innen.AbsMarginBottom()})
                EXPECT_TRUE(rand >= 0 && rand <= 300) << rand;
            // The picture may be larger than the opening (it is clipped to it), up to ten times.
            EXPECT_TRUE(back.BildSize()->Relative() >= 0 && back.BildSize()->Relative() <= 10) << back.BildSize()->Relative();
            EXPECT_TRUE(back.RaisedWidth() >= 1 && back.RaisedWidth() <= 50) << back.RaisedWidth();
            EXPECT_TRUE(std::abs(back.InnerForm()->Dellung()) <= 100) << back.InnerForm()->Dellung();
            const TGPRectF i = innen.GetInnerRect(o);
            if (!i.IsEmptyArea()) {
                EXPECT_GE(i.X, o.X);
                EXPECT_GE(i.Y, o.Y);
                EXPECT_LE(i.X + i.Width, o.X + o.Width);
                EXPECT_LE(i.Y + i.Height, o.Y + o.Height);
            }
            // It still paints: the mat shows left of the opening, or the picture in its middle.
            const QImage img = PPGemalt(back);
            EXPECT_TRUE(qAlpha(PPPixel(img, -PPW / 2 + 3, 0)) > 0 || PPRot(PPPixel(img, 0, 0)));
        }
    }
}

TEST(FeldPassepartout, TwoThreadsPaintingOneFieldEachGetTheirWholePassepartout)
{
    // The zoom thread paints while the window does, each into a rectangle of its own: the cached paths and
    // rectangles of one painting must not be swapped for the other's half-way.
    TFeldPassepartout f(nullptr, nullptr, 0, 0);
    f.InnerBild()->SetMemImage(PPJpeg(32, 24, qRgb(255, 0, 0)));
    f.InnerBild()->Invalidate();
    f.SetZeigeBild(true);
    std::atomic<int> falsch{0};
    const auto malen = [&](float Breite, float Hoehe) {
        for (int i = 0; i < 25; ++i) {
            const QImage img = PPGemalt(f, Breite, Hoehe);
            if (!PPRot(PPPixel(img, 0, 0)) || PPRot(PPPixel(img, -Breite / 2 + 3, 0)) ||
                qAlpha(PPPixel(img, -Breite / 2 + 3, 0)) != 255)
                ++falsch;
        }
    };
    std::thread a(malen, 400.0f, 300.0f), b(malen, 120.0f, 90.0f);
    a.join();
    b.join();
    EXPECT_EQ(falsch.load(), 0);
}
