// The passe-partout forms: the catalogue's order and shapes, the outlines built for any rectangle, the
// path cache, the picker pictures and the outline record.
#include "fields/graphic/passepartout/PassepartoutFormen.h"

#include "../../../common/StreamBytes.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Centred on the origin, so the edges lie at -200 and 200 across and at -150 and 150 down.
const TGPRectF PPRahmen{-200, -150, 400, 300};

// The path's points as a flat list of coordinates.
std::vector<float> PPPunkte(const TGPGraphicsPath* Path)
{
    // The buffer is sized from the point count first, because GetPathPoints fills memory supplied
    // by the caller. The result is a copy, which stays valid when the path it came from is
    // rebuilt.
    std::vector<TGPPointF> p(size_t(Path->GetPointCount()));
    EXPECT_EQ(Path->GetPathPoints(p.data(), int32_t(p.size())), Ok);
    std::vector<float> xy;
    for (const TGPPointF& q : p)
        xy.insert(xy.end(), {q.X, q.Y});
    return xy;
}

} // namespace

TEST(PassepartoutFormen, CatalogueHoldsEveryFormInOrderWithItsShape)
{
    // The catalogue is reached through one function, and a form's number is also its index. That
    // lets the loop compare GetItem, which goes by position, with GetForm, which goes by number.
    TPassepartoutFormen* k = PassepartoutFormen();
    ASSERT_EQ(k->Count(), 234);
    for (int32_t n = 0; n < k->Count(); ++n) {
        TPassepartoutForm* form = k->GetItem(n);
        ASSERT_EQ(form->PPTyp(), n);
        EXPECT_EQ(k->GetForm(n), form);
        // Forms below this limit are drawn without a catalogue shape, so they have no polygon and
        // the shape checks do not apply.
        if (n < FirstShapeForm) {
            EXPECT_EQ(form->Polygon(), nullptr) << n;
            continue;
        }
        // Every shape a form names is a built catalogue shape, and no two forms share one.
        const int32_t shape = PassepartoutShape(n);
        ASSERT_NE(form->Polygon(), nullptr) << n;
        EXPECT_EQ(form->Polygon()->ClipForm(), shape) << n;
        EXPECT_NE(OutlineBuilder(shape), nullptr) << n << " names the unbuilt shape " << shape;
        for (int32_t m = FirstShapeForm; m < n; ++m)
            EXPECT_NE(PassepartoutShape(m), shape) << n << " and " << m;
    }
    // Fixed pairs of form and shape number. The loop above would still pass if two forms had
    // swapped their shapes, but these checks would notice it for the forms named here.
    EXPECT_EQ(k->GetForm(112)->PPTyp(), pptKreuz02);
    EXPECT_EQ(k->GetForm(112)->Polygon()->ClipForm(), 236);
    EXPECT_EQ(k->GetForm(185)->PPTyp(), pptKissen2);
    EXPECT_EQ(k->GetForm(185)->Polygon()->ClipForm(), 257);
    // Numbers just outside both ends give null instead of a neighbouring form; the last valid
    // number is 233.
    EXPECT_EQ(k->GetForm(-1), nullptr);
    EXPECT_EQ(k->GetForm(234), nullptr);
    // Only the concave and convex rectangles let the user alter them.
    EXPECT_EQ(k->GetForm(pptRectHKonvex)->GetAlterValues(), eavLeftRight);
    EXPECT_EQ(k->GetForm(pptRectVKoncav)->GetAlterValues(), eavTopBottom);
    EXPECT_EQ(k->GetForm(pptRectKonvex)->GetAlterValues(), eavSides);
    EXPECT_EQ(k->GetForm(pptRectRundO)->GetAlterValues(), eavNone);
}

TEST(PassepartoutFormen, EveryFormBuildsAClosedOutlineInsideItsRectangle)
{
    for (int32_t n = 0; n < PassepartoutFormCount; ++n) {
        const TPassepartoutInfo info(PassepartoutFormen()->GetForm(n));
        // CreatePath hands over a new path that the caller owns, unlike GetFormPath, whose path
        // stays with the outline object.
        const std::unique_ptr<TGPGraphicsPath> path = info.CreatePath(PPRahmen);
        ASSERT_GT(path->GetPointCount(), 2) << n;
        EXPECT_EQ(path->GetFillMode(), FillModeAlternate) << n;
        TGPRectF b;
        path->GetBounds(&b);
        // A third of the width is about 133, enough to catch an outline that has collapsed without
        // demanding that each form fill its rectangle. The edges may overshoot by one unit, so x
        // has to stay between -201 and 201.
        EXPECT_GT(b.Width, PPRahmen.Width / 3) << n;
        EXPECT_GE(b.X, PPRahmen.X - 1) << n;
        EXPECT_LE(b.X + b.Width, PPRahmen.X + PPRahmen.Width + 1) << n;
        // Nothing to build in a rectangle without area.
        EXPECT_EQ(info.CreatePath({0, 0, 0, 100})->GetPointCount(), 0) << n;
    }
}

TEST(PassepartoutFormen, PathIsCachedForOneRectangleAndDroppedByEveryChange)
{
    TPassepartoutInfo info(pptRoundRect);
    TGPGraphicsPath* erster = info.GetFormPath(PPRahmen);
    // The coordinates are copied now, since the pointer belongs to the cache and the object behind
    // it may change with the next rebuild.
    const auto punkte = PPPunkte(erster);
    EXPECT_EQ(info.GetFormPath(PPRahmen), erster);
    // The same form number again keeps the cache.
    info.SetPPTyp(pptRoundRect);
    EXPECT_EQ(info.GetFormPath(PPRahmen), erster);
    // One unit more in height is enough to make the cached path unusable.
    EXPECT_NE(PPPunkte(info.GetFormPath({-200, -150, 400, 301})), punkte);
    // A rounding changed rebuilds the path at the next use.
    info.GetFormPath(PPRahmen);
    // The path for the original rectangle was fetched again just before. A difference below
    // therefore comes from the rounding and not from the change of rectangle.
    info.Rundungen()->SetRundungA(10);
    EXPECT_NE(PPPunkte(info.GetFormPath(PPRahmen)), punkte);
    info.SetPPTyp(pptEllipse);
    EXPECT_EQ(info.PPTyp(), pptEllipse);
    info.SetPPTyp(400);
    EXPECT_EQ(info.PPTyp(), pptEllipse) << "a number outside the catalogue changes nothing";
}

TEST(PassepartoutFormen, TwoOutlinesOfOneFormKeepTheirOwnAlterValues)
{
    // Both outlines start from the same catalogue form, so a shape shared between them would let
    // the change to one show up in the other.
    TPassepartoutInfo flach(pptRectHKoncav), tief(pptRectHKoncav);
    tief.ShapeInfos()->SetAltValue(45);
    // Follows the change to ShapeInfos and comes before the first path is built, so that the path
    // is made with the new value.
    tief.UpdateShape();
    const auto flachePunkte = PPPunkte(flach.GetFormPath(PPRahmen));
    EXPECT_NE(PPPunkte(tief.GetFormPath(PPRahmen)), flachePunkte);
    // Without dropping the cache, the next line would only read the old points again and could not
    // notice a shape altered from outside.
    flach.Invalidate();
    EXPECT_EQ(PPPunkte(flach.GetFormPath(PPRahmen)), flachePunkte) << "the deeper outline reshaped the other";
    // The catalogue's own shape stays as it was made.
    EXPECT_FLOAT_EQ(PassepartoutFormen()->GetForm(pptRectHKoncav)->Polygon()->Value1(), 0.2f);
    // A copy and a record read back carry the values with them.
    const TPassepartoutInfo kopie(&tief);
    // The copy has not built a path yet, so equal points mean that the altered value itself was
    // copied and not just a finished path.
    EXPECT_EQ(PPPunkte(kopie.CreatePath(PPRahmen).get()), PPPunkte(tief.GetFormPath(PPRahmen)));
}

TEST(PassepartoutFormen, PickerPictureShowsTheFormInGreyWithAGreenOutline)
{
    const TGPBitmap* bmp = PassepartoutFormen()->GetForm(pptRechteck)->Bitmap();
    ASSERT_NE(bmp, nullptr);
    // Converted to a QImage so that single pixels can be read. The masks below remove the alpha
    // byte and compare the colour alone.
    const QImage img = bmp->ToQImage();
    ASSERT_EQ(img.width(), 67);
    ASSERT_EQ(img.height(), 80);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "the margin is white";
    EXPECT_EQ(img.pixel(33, 40) & 0xFFFFFF, 0xDCDCDCu) << "the form is light grey";
    EXPECT_EQ(img.pixel(2, 40) & 0xFFFFFF, 0x228B22u) << "its outline green";
    for (int32_t n = 0; n < PassepartoutFormCount; ++n)
        ASSERT_NE(PassepartoutFormen()->GetForm(n)->Bitmap(), nullptr) << n;
}

TEST(PassepartoutFormen, RecordRoundTripsAndRefusesForeignFormNumbers)
{
    // Each part of the outline gets a value of its own, so a part missing from the record shows up
    // after reading.
    TPassepartoutInfo info(pptRectVKonvex);
    info.FormInfos()->SetEcken(7);
    info.Rundungen()->SetRundungA(33);
    info.Buchtungen()->SetBuchtungR(-12);
    info.ShapeInfos()->SetSymmetricMode(false);
    info.ShapeInfos()->SetAltValue2(35);
    info.UpdateShape();
    info.SetDellung(2.5f);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { info.Write(w); });
    TBytesReader r(bytes);
    const TPassepartoutInfo back(r.get());
    EXPECT_EQ(back.PPTyp(), pptRectVKonvex);
    EXPECT_EQ(back.FormInfos()->Ecken(), 7);
    EXPECT_FLOAT_EQ(back.Rundungen()->RundungA(), 33);
    EXPECT_FLOAT_EQ(back.Buchtungen()->BuchtungR(), -12);
    EXPECT_FLOAT_EQ(back.ShapeInfos()->AltValue2(), 35);
    EXPECT_FLOAT_EQ(back.Dellung(), 2.5f);
    // Writing the read object again also covers values without a check of their own, such as the
    // symmetric mode.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(PPPunkte(back.CreatePath(PPRahmen).get()), PPPunkte(info.CreatePath(PPRahmen).get()));
    // The lambda only constructs an outline from the reader it is given. The constructor has to
    // throw on a record that ends early, which leaves no half-filled object behind.
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* rd) { TPassepartoutInfo cut(rd); });

    for (int32_t fremd : {234, -1, 1000}) {
        QByteArray falsch = WrittenBytes([&](TWriter* w) { w->WriteInteger(fremd); });
        // Joins the foreign number to the rest of a valid record. The length of the original
        // number is measured by writing it once more, so the cut falls exactly behind it. With
        // everything after it intact, only the form number can be the reason for the refusal.
        falsch += bytes.mid(WrittenBytes([&](TWriter* w) { w->WriteInteger(int32_t(pptRectVKonvex)); }).size());
        TBytesReader rf(falsch);
        EXPECT_THROW(TPassepartoutInfo f(rf.get()), EReadError) << fremd;
    }
    // A corner count no polygon is drawn with is a broken file, not a loop of two billion corners.
    info.FormInfos()->SetEcken(2000000000);
    // Two billion still fits into 32 bits, so the setter and the writer take it and the reader is
    // the place where it must be refused.
    const QByteArray ecken = WrittenBytes([&](TWriter* w) { info.Write(w); });
    TBytesReader re(ecken);
    EXPECT_THROW(TPassepartoutInfo f(re.get()), EReadError);
}
