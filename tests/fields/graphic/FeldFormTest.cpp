/*
 * Exercises the form field from painting to storage. Painting tests draw into a transparent image
 * and probe pixels, or read the paths and text rectangle the paint leaves in the field, so
 * PaintForm has to run before those are looked at. Record tests write a field, read it into an
 * empty one and compare bytes; older layouts are read with their own sub-version and then have to
 * survive a round trip in the current form. The remaining tests cover the field list, painting
 * from two threads, the selection outline and the factory.
 */
#include "fields/graphic/FeldForm.h"

#include "../../common/OldFieldRecords.h"
#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Exceptions.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The form painted into an image of the rectangle's size plus a margin of 10; R is centred on the origin.
QImage PaintForm(TFeldForm& Feld, float W, float H)
{
    // The 20 is the margin of 10 on both sides. A form of 300 x 200 gives an image of 320 x 220
    // with the origin at pixel 160, 110.
    QImage Img(int(W) + 20, int(H) + 20, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    TMyGraphics G(&Img, false, true);
    G.TranslateTransform(W / 2 + 10, H / 2 + 10);
    Feld.PaintForm(&G, {-W / 2, -H / 2, W, H});
    return Img;
}

// Pixel at a point of the form's frame (origin at the centre).
QRgb At(const QImage& Img, float X, float Y)
{
    // Undoes the shift made in PaintForm, taking the form's size back from the image. On 300 x 200
    // the point 0, -95 becomes pixel 160, 15, and 0, -105 falls into the margin at row 5.
    return Img.pixel(int(X + (Img.width() - 20) / 2.0f + 10), int(Y + (Img.height() - 20) / 2.0f + 10));
}

// Samples every third pixel in both directions, so the answer holds for areas at least 3 pixels
// wide and high, not for single pixels.
bool Blank(const QImage& Img)
{
    for (int Y = 0; Y < Img.height(); Y += 3)
        for (int X = 0; X < Img.width(); X += 3)
            if (qAlpha(Img.pixel(X, Y)) != 0)
                return false;
    return true;
}

// The points are returned by value, so they stay valid after the local copy of the path is gone
// and after the field is painted again.
std::vector<TGPPointF> PathPoints(const TGPGraphicsPath* Path)
{
    TGPGraphicsPath Copy(*Path);
    return Copy.Points();
}

// The record a form field of an older layout holds after its header.
QByteArray OldFormRecord(int32_t Sub, TFormTyp Form, bool TafelLinien)
{
    return WrittenBytes([&](TWriter* w) { WriteOldFormRecord(w, Sub, Form, TafelLinien); });
}

} // namespace

TEST(FeldForm, NewFieldIsARedOutlinedRectangleWithAVerticalGreenGradient)
{
    TTestLayout Layout;
    TFeldForm F(Layout.Bereich(), nullptr, 100, 50);
    F.SetWidth(300);
    F.SetHeight(200);
    EXPECT_EQ(F.FeldType(), ftForm);
    EXPECT_EQ(F.FormTyp(), ftRechteck);
    EXPECT_EQ(F.FeldName(), "Rechteck");
    EXPECT_FALSE(F.TafelLinien());
    ASSERT_TRUE(F.DoOuterFill());
    EXPECT_FLOAT_EQ(F.OuterFill()->LineWidth(), 3);

    const QImage Img = PaintForm(F, 300, 200);
    // Both gradient ends, the red outline and nothing outside the form.
    const QRgb Top = At(Img, 0, -95), Bottom = At(Img, 0, 95);
    // Both probes lie 5 inside the form's edge, past the outline of width 3, so they read the
    // gradient and not the red line.
    EXPECT_GT(qGreen(Top), 230);
    EXPECT_LT(qGreen(Bottom), 150);
    EXPECT_GT(qGreen(Bottom), 100);
    EXPECT_EQ(qRed(Top), 0);
    // Maps to pixel row 10, the first row inside the form, where the outline has to cover the
    // fill.
    const QRgb Edge = At(Img, 0, -99.5f);
    EXPECT_GT(qRed(Edge), 200);
    EXPECT_EQ(qAlpha(At(Img, 0, -105)), 0);
    // The paths of the paint stay for the shadow and the text.
    ASSERT_TRUE(F.FormInfos()->OuterPath());
    EXPECT_GT(F.FormInfos()->OuterPath()->GetPointCount(), 0);
    EXPECT_FLOAT_EQ(F.TextAbstand(), 3 + 10);

    // A text is painted inside the form, in the font colour.
    F.SetUseParentFont(false);
    F.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    F.DefinedFontInfo()->SetSize(40);
    F.SetText(QStringLiteral("MM"));
    // TextChars and TextPath are read after this paint, which lays out the new text.
    const QImage MitText = PaintForm(F, 300, 200);
    ASSERT_TRUE(F.TextChars());
    // A point counts when it lies inside the glyph path and is dark there. The limit of 60 is well
    // below the gradient's darkest green, which was found to be above 100, so the fill cannot be
    // taken for text.
    int Dunkel = 0;
    for (float Y = -90; Y < 90; Y += 2)
        for (float X = -140; X < 140; X += 2)
            if (F.TextPath()->IsVisible(X, Y) && qGreen(At(MitText, X, Y)) < 60)
                ++Dunkel;
    EXPECT_GT(Dunkel, 20);
}

// The share is a percentage of the height, and the inner edge is moved by the same distance on
// both axes. With 33 on a height of 200 that is 66: the edge from 150, -100 to -50, 100 gets its
// partner at 150, -34 and 16, 100. At 100 the partner shrinks to the corner point and the stripe
// becomes a triangle; at 0 both edges coincide.
TEST(FeldForm, DiagonalStripeCutsTheCornerAtItsShare)
{
    TFeldForm F(nullptr, nullptr, 0, 0);
    F.SetFormTyp(ftDiagStreifen);
    F.SetDoOuterFill(false);
    struct Case {
        TFormDStrPos Pos;
        int32_t Hoehe;
        std::vector<TGPPointF> Corners; // on 300 x 200 centred: x0 -150, x1 150, y0 -100, y1 100
        float Turn;
    };
    const std::vector<Case> Cases{
        {fdspUntenRechts, 33, {{150, -100}, {150, -34}, {16, 100}, {-50, 100}}, 45},
        {fdspObenLinks, 33, {{-16, -100}, {50, -100}, {-150, 100}, {-150, 34}}, 45},
        {fdspObenRechts, 100, {{-50, -100}, {150, -100}, {150, -100}, {150, 100}}, -45},
        {fdspUntenLinks, 0, {{-150, -100}, {50, 100}, {50, 100}, {-150, -100}}, -45},
    };
    for (const Case& C : Cases) {
        F.SetDStrPosition(C.Pos);
        F.SetDStrHoehe(C.Hoehe);
        PaintForm(F, 300, 200);
        const auto Pts = PathPoints(F.FormInfos()->FormPath());
        // Stops the test before the loop below could index past the end; a path may hold more than
        // the four corners.
        ASSERT_GE(Pts.size(), 4u) << int(C.Pos);
        for (size_t I = 0; I < 4; ++I) {
            EXPECT_NEAR(Pts[I].X, C.Corners[I].X, 0.01f) << int(C.Pos) << " corner " << I;
            EXPECT_NEAR(Pts[I].Y, C.Corners[I].Y, 0.01f) << int(C.Pos) << " corner " << I;
        }
        // The text follows the stripe: 45 where the edges rise to the right, -45 where they fall
        // to the right.
        EXPECT_FLOAT_EQ(F.TxtRotate(), C.Turn);
    }
}

TEST(FeldForm, BoardsShadeTheirBevelsAndKeepTheTextInsideTheRuledLines)
{
    TFeldForm F(nullptr, nullptr, 0, 0);
    F.SetDoOuterFill(false);
    // A middle grey leaves room in both directions. On a white or black fill either the lighter or
    // the darker bevels could not be told from it.
    F.InnerFill()->Reset(0xFF808080, true);
    F.SetRahmenBreite(20);
    F.SetFormTyp(ftErhTafel);
    // The later probes sit 5 inside each edge, within the border of 20, while the one at the
    // centre gives the plain fill to compare with.
    QImage Img = PaintForm(F, 200, 100);
    const QRgb Fill = At(Img, 0, 0);
    // Raised: light top and left, dark bottom and right.
    EXPECT_GT(qRed(At(Img, 0, -45)), qRed(Fill));
    EXPECT_GT(qRed(At(Img, -95, 0)), qRed(Fill));
    EXPECT_LT(qRed(At(Img, 0, 45)), qRed(Fill));
    EXPECT_LT(qRed(At(Img, 95, 0)), qRed(Fill));
    F.SetFormTyp(ftVertTafel);
    Img = PaintForm(F, 200, 100);
    // The sunken board swaps the shading: dark at the top, light on the right.
    EXPECT_LT(qRed(At(Img, 0, -45)), qRed(Fill));
    EXPECT_GT(qRed(At(Img, 95, 0)), qRed(Fill));

    // Ruled lines of width 10: the text lies distance + border + 10 inside the fill rectangle.
    F.SetTafelLinien(true);
    F.SetTLDicke(10);
    F.SetAbstand(7);
    // Painted just for its effect on the field; the image is dropped and TextRect is read
    // afterwards. The inset is 7 + 20 + 10 = 37 on each side, so the text starts at -63 and is 126
    // wide.
    PaintForm(F, 200, 100);
    EXPECT_FLOAT_EQ(F.TextRect().X, -100 + 7 + 20 + 10);
    EXPECT_FLOAT_EQ(F.TextRect().Width, 200 - 2 * 37);
    // A copy keeps the ruled lines.
    F.SetTLFarbe(0xFF00FF00);
    F.SetTLStil(DashStyleDot);
    TFeldForm Kopie(&F, 10, 10);
    EXPECT_TRUE(Kopie.TafelLinien());
    EXPECT_FLOAT_EQ(Kopie.TLDicke(), 10);
    EXPECT_EQ(Kopie.TLFarbe(), 0xFF00FF00u);
    EXPECT_EQ(Kopie.TLStil(), DashStyleDot);
}

TEST(FeldForm, UnknownFormsAndEmptyRectanglesDrawNothing)
{
    // The type without a drawing has an enumerator, while 25 and 99 reach the field through a
    // cast, as a number from a file might. The empty name is demanded of those two alone.
    for (const int32_t Typ : {int32_t(ftStern3D), 25, 99}) {
        TFeldForm F(nullptr, nullptr, 0, 0);
        F.SetFormTyp(TFormTyp(Typ));
        F.SetText(QStringLiteral("Text"));
        // Text and shadow are switched on so that the parts derived from the form's path have to
        // stay away too, not just the form.
        F.Schatten()->SetArt(saSchatten);
        EXPECT_TRUE(Blank(PaintForm(F, 200, 100))) << Typ;
        const TGPGraphicsPath* Outer = F.FormInfos()->OuterPath();
        EXPECT_TRUE(!Outer || Outer->GetPointCount() == 0) << Typ;
        if (Typ != ftStern3D) {
            EXPECT_TRUE(F.CalcFeldName().isEmpty());
        }
    }
    // Zero-sized and many-cornered forms neither crash nor spill out of the field.
    for (const TFormTyp Typ : {ftRechteck, ftStern, ftKreuz2, ftErhTafel, ftDiagStreifen, ftKissen}) {
        TFeldForm F(nullptr, nullptr, 0, 0);
        F.SetFormTyp(Typ);
        F.RahmenForm()->FormInfos().SetEcken(200);
        // A size of 0 x 0 still gives a 20 x 20 image with the origin at 10, 10. The corner of 8 x
        // 8 checked below leaves room for an outline drawn closely around that point.
        const QImage Img = PaintForm(F, 0, 0);
        EXPECT_TRUE(Blank(Img.copy(0, 0, 8, 8))) << int(Typ);
    }
}

TEST(FeldForm, RecordRoundTripsByteExact)
{
    TTestLayout Layout;
    for (const TFormTyp Typ : {ftEllipse, ftDiagStreifen, ftVertTafel}) {
        TFeldForm F(Layout.Bereich(), nullptr, 20, 30);
        F.SetFormTyp(Typ);
        F.SetText(QStringLiteral("Zwei\rZeilen"));
        F.SetRahmenBreite(12.5f);
        F.SetRahmenAuto(false);
        F.SetRahmenHell(0x00FFEEDD);
        // Set for each of the three forms, although the record keeps the stripe values for the
        // stripe form alone.
        F.SetDStrPosition(fdspObenRechts);
        F.SetDStrHoehe(50);
        F.SetTafelLinien(true);
        F.SetTLFarbe(0x80FF0000);
        F.SetTLStil(DashStyleDashDot);
        F.Schatten()->SetArt(saGluehen);
        const QByteArray Bytes = WrittenBytes([&](TWriter* W) { F._Write(W); });
        ASSERT_GE(Bytes.size(), 6);
        EXPECT_EQ(Bytes.left(6), QByteArray::fromHex("090405FF0000"));

        const QByteArray Body = Bytes.mid(6);
        TBytesReader R(Body);
        TFeldForm Back(nullptr, nullptr, 0, 0);
        Back._Read(R.get());
        EXPECT_EQ(R->BytesLeft(), 0) << int(Typ);
        EXPECT_EQ(Back.FormTyp(), Typ);
        EXPECT_EQ(Back.Text(), F.Text());
        EXPECT_EQ(Back.TLFarbe(), 0x80FF0000u);
        // An ellipse or board therefore comes back with the position of a new field. The byte
        // comparison below still holds, because the lost value is not in the record.
        EXPECT_EQ(Back.DStrPosition(), Typ == ftDiagStreifen ? fdspObenRechts : fdspUntenRechts);
        EXPECT_EQ(WrittenBytes([&](TWriter* W) { Back._Write(W); }), Bytes) << int(Typ);
        TFeldForm Clone(&F);
        EXPECT_EQ(WrittenBytes([&](TWriter* W) { Clone._Write(W); }), Bytes) << int(Typ);
        // The stripe form is the one to cut short, since its record also contains the stripe
        // values.
        if (Typ == ftDiagStreifen)
            ExpectEveryTruncationRefused(Body, CurrentSubVersion, [](TReader* Rd) {
                TFeldForm T(nullptr, nullptr, 0, 0);
                T._Read(Rd);
            });
    }
}

TEST(FeldForm, OlderLayoutsReadIntoTodaysForm)
{
    TOldPictureScope Bilder;
    // One old record and what reading it should yield. The first three members choose the record,
    // the others are expectations that change with the layout or the form.
    struct TCase {
        int32_t Sub;
        TFormTyp Form;
        bool TafelLinien;
        bool Outline; // outline on after reading
        float OutlineWidth;
        TExtDashStyle Dash; // of the outline
        float Abstand;
        bool Stripe; // the stripe values were read
        float RahmenBreite;
    };
    // Below 13 a board gets an outline even without ruled lines, while a rectangle or ellipse gets
    // one just with them, and its width is the ruled lines' 7. From 13 on the outline's own
    // setting counts, so the row for 22 has ruled lines but no outline, and width 2.
    const TCase Cases[] = {
        // Below 3 the distance is stored in hundredths of a millimetre; the ruled lines give the outline.
        {2, ftRechteck, true, true, 7, edsSolid, 3.5f, false, 50},
        {2, ftRechteck, false, false, 7, edsSolid, 3.5f, false, 50},
        {2, ftErhTafel, false, true, 7, edsSolid, 3.5f, false, 50},
        // 3 to 12: the pen style also dashes the outline; only the stripe carries stripe values.
        {12, ftDiagStreifen, true, true, 7, edsDot, 4, true, 20},
        {12, ftEllipse, false, false, 7, edsDot, 4, false, 20},
        {12, ftVertTafel, false, true, 7, edsDot, 4, false, 20},
        // 13 to 22 store an outline of their own.
        {22, ftRechteck, true, false, 2, edsSolid, 4.5f, false, 20},
        // 23 to 32: the polygon rounding from 29 on.
        {28, ftDiagStreifen, true, true, 2, edsSolid, 6, true, 20},
        {32, ftPolygon, true, true, 2, edsSolid, 6, false, 20},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "sub-version " << C.Sub << ", form " << int(C.Form));
        TBytesReader R(OldFormRecord(C.Sub, C.Form, C.TafelLinien), C.Sub);
        TFeldForm F(nullptr, nullptr, 0, 0);
        F._Read(R.get());
        EXPECT_EQ(R->BytesLeft(), 0);
        EXPECT_EQ(F.Width(), 600);
        EXPECT_EQ(F.FormTyp(), C.Form);
        EXPECT_TRUE(F.RahmenForm()->Alt6EckForm());
        EXPECT_TRUE(F.Gleichseitig());
        EXPECT_EQ(F.RahmenForm()->Rundungen().RundungA(), 6);
        EXPECT_EQ(F.RahmenForm()->FormInfos().Ecken(), 5);
        EXPECT_EQ(F.RahmenForm()->FormInfos().Drehung(), 30);
        // What a layout does not store keeps the value of a new field.
        const TFeldForm NeuesFeld(nullptr, nullptr, 0, 0);
        const TRahmenForm& Neu = *NeuesFeld.RahmenForm();
        const TRahmenForm& Form = *F.RahmenForm();
        // From 3 on the value read is false; below that the new field's value stays. The checks
        // below follow the same pattern with their own thresholds: the rounding share is read
        // above 28, the corner values from 16 on.
        EXPECT_EQ(Form.FormInfos().Relativ(), C.Sub < 3 && Neu.FormInfos().Relativ());
        EXPECT_FLOAT_EQ(Form.FormInfos().Abrundung(), C.Sub > 28 ? 0.25f : Neu.FormInfos().Abrundung());
        EXPECT_EQ(Form.Rundungen().RundungH(), C.Sub >= 16 ? 12 : Neu.Rundungen().RundungH());
        EXPECT_EQ(Form.Rundungen().RundungG(), C.Sub < 16 && Neu.Rundungen().RundungG());
        EXPECT_EQ(Form.Rundungen().EckeUL(), C.Sub >= 16 || Neu.Rundungen().EckeUL());
        EXPECT_EQ(F.Text(), QStringLiteral("Zwei\rZeilen"));
        EXPECT_FLOAT_EQ(F.Abstand(), C.Abstand);
        EXPECT_EQ(F.RahmenBreite(), C.RahmenBreite);
        EXPECT_EQ(F.TafelLinien(), C.TafelLinien);
        EXPECT_EQ(F.TLDicke(), 7);
        EXPECT_EQ(F.TLFarbe(), 0xFFFF0000u);
        EXPECT_EQ(F.TLStil(), C.Sub >= 10 ? DashStyleDot : DashStyleSolid);
        EXPECT_EQ(F.DoOuterFill(), C.Outline);
        EXPECT_EQ(F.OuterFill()->LineWidth(), C.OutlineWidth);
        EXPECT_EQ(F.OuterFill()->DashStyle(), C.Dash);
        const ARGB LineColor = F.OuterFill()->FillLine()->FillBlending()->BlendInfo().Color1();
        // Below 13 the outline takes the red of the ruled lines, later layouts bring their own
        // green.
        EXPECT_EQ(LineColor, C.Sub < 13 ? 0xFFFF0000u : 0xFF00FF00u);
        EXPECT_TRUE(F.OuterFill()->FillLine()->DoFill());
        EXPECT_TRUE(F.InnerFill()->DoFill());
        ASSERT_NE(F.InnerFill()->FillBG(), TFillBasic::NoFill);
        EXPECT_EQ(F.InnerFill()->FillBG()->FillType(), ftBlending);
        // Where no stripe values were read, the field keeps those of a new one: lower right, 33
        // and 45.
        EXPECT_EQ(F.DStrPosition(), C.Stripe ? fdspObenLinks : fdspUntenRechts);
        EXPECT_EQ(F.DStrHoehe(), C.Stripe ? 40 : 33);
        EXPECT_EQ(F.DStrWinkel(), C.Stripe ? 30 : 45);
        if (C.Sub < 3) {
            // The text's line break switches the layout to several lines.
            EXPECT_TRUE(F.TextInfo()->MultiLines());
            EXPECT_TRUE(F.DefinedFontInfo()->Style().testFlag(fsBold));
            EXPECT_TRUE(F.TextInfo()->WordBreak());
            EXPECT_EQ(F.TextInfo()->TxtAngle(), 45);
        }
        // Read once, the field is written in today's form and reads back the same.
        const QByteArray Heute = RecordBytes(&F).mid(6);
        TBytesReader Back(Heute);
        TFeldForm G(nullptr, nullptr, 0, 0);
        G._Read(Back.get());
        // Comparing the second writing with the first shows that the converted values, including
        // those filled in from a new field, survive a further round trip.
        EXPECT_EQ(RecordBytes(&G).mid(6), Heute);
    }
}

TEST(FeldForm, BrokenRecordsOfOlderLayoutsAreRefused)
{
    TOldPictureScope Bilder;
    // One sub-version for each group of the table above. The stripe form with ruled lines on makes
    // the records include the stripe values.
    for (const int32_t Sub : {2, 12, 22, 28, 32})
        ExpectEveryTruncationRefused(OldFormRecord(Sub, ftDiagStreifen, true), Sub, [](TReader* Rd) {
            TFeldForm T(nullptr, nullptr, 0, 0);
            T._Read(Rd);
        });
    // A corner count no program wrote would make the star builders loop for ever.
    QByteArray Sterne = OldFormRecord(22, ftSternAbger, true);
    // The corner count 5 is searched for together with its neighbours, because a lone 5 could
    // match elsewhere in the record.
    const QByteArray Ecken = WrittenBytes([](TWriter* w) {
        for (int32_t v : {6, 5, 30, 40})
            w->WriteInteger(v);
    });
    // Without this stop a missing pattern would pass -1 on as the position to replace at.
    ASSERT_GE(Sterne.indexOf(Ecken), 0);
    // Only the second number changes. The old length is given separately, so the new bytes may be
    // longer than those they replace.
    Sterne.replace(Sterne.indexOf(Ecken), Ecken.size(), WrittenBytes([](TWriter* w) {
                       for (int32_t v : {6, 2000000000, 30, 40})
                           w->WriteInteger(v);
                   }));
    TBytesReader S(Sterne, 22);
    TFeldForm Stern(nullptr, nullptr, 0, 0);
    EXPECT_THROW(Stern._Read(S.get()), EReadError);

    // A board width far beyond any label is a broken file, not a number to draw with.
    QByteArray Record = OldFormRecord(12, ftRechteck, true);
    // Here the last number, 20, is the board width; the two values before it serve to find the
    // place and are written back unchanged.
    const QByteArray Breite = WrittenBytes([](TWriter* w) {
        w->WriteBoolean(false);
        w->WriteInteger(70);
        w->WriteInteger(20);
    });
    const qsizetype At = Record.indexOf(Breite);
    ASSERT_GE(At, 0);
    Record.replace(At, Breite.size(), WrittenBytes([](TWriter* w) {
                       w->WriteBoolean(false);
                       w->WriteInteger(70);
                       w->WriteInteger(2000000000);
                   }));
    TBytesReader R(Record, 12);
    TFeldForm F(nullptr, nullptr, 0, 0);
    EXPECT_THROW(F._Read(R.get()), EReadError);
}

TEST(FeldForm, AnOldLayoutsFieldListOpensWithItsForm)
{
    TOldPictureScope Bilder;
    // The list holds just a type code for its field, so the class has to be registered before the
    // list can create it.
    RegisterFeldForm();
    // Declared before the list, the layout is destroyed after it and outlives the field that
    // refers to its region.
    TTestLayout Layout;
    TFelder Felder{nullptr};
    // A list is the count, then for each field its type code and its record. The record goes in as
    // raw bytes, since it is already encoded.
    const QByteArray Liste = WrittenBytes([](TWriter* w) {
        w->WriteInteger(1);
        w->WriteInteger(FeldTypeCode(ftForm));
        const QByteArray Feld = OldFormRecord(12, ftSechseckH, true);
        w->Write(Feld.constData(), Feld.size());
    });
    TBytesReader R(Liste, 12);
    Felder._Read(R.get());
    EXPECT_EQ(R->BytesLeft(), 0);
    ASSERT_EQ(Felder.Count(), 1);
    auto* Form = dynamic_cast<TFeldForm*>(Felder.GetItems(0));
    ASSERT_TRUE(Form);
    // The list was built with a null pointer, yet its field has to end up on the layout's region.
    EXPECT_EQ(Form->Bereich(), Layout.Bereich());
    EXPECT_EQ(Form->FormTyp(), ftSechseckH);
    EXPECT_TRUE(Form->RahmenForm()->Alt6EckForm());
    const QImage Img = PaintForm(*Form, 600, 400);
    EXPECT_FALSE(Blank(Img));
}

TEST(FeldForm, TwoThreadsPaintingOneFieldKeepItsPathsWhole)
{
    TFeldForm F(nullptr, nullptr, 0, 0);
    F.SetFormTyp(ftEllipse);
    F.SetText(QStringLiteral("Oval"));
    // Atomic because both threads may count at once. It holds the paints whose centre, which the
    // ellipse should fill, stayed transparent.
    std::atomic<int> Leer{0};
    // Image and graphics belong to one paint, so the field with its paths is what the threads
    // share. Thirty rounds in each thread make 60 paints that can overlap.
    const auto Run = [&] {
        for (int I = 0; I < 30; ++I) {
            QImage Img(140, 140, QImage::Format_ARGB32);
            Img.fill(Qt::transparent);
            TMyGraphics G(&Img, false, true);
            G.TranslateTransform(70, 70);
            F.PaintForm(&G, {-60, -60, 120, 120});
            if (qAlpha(Img.pixel(70, 70)) == 0)
                ++Leer;
        }
    };
    std::thread A(Run), B(Run);
    // Both threads have to be finished before the counter is read and before the field they refer
    // to goes out of scope.
    A.join();
    B.join();
    EXPECT_EQ(Leer.load(), 0);
}

TEST(FeldForm, SelectionOutlineFollowsTheFormAtItsPlace)
{
    TTestLayout Layout;
    TFeldForm F(Layout.Bereich(), nullptr, 100, 50);
    F.SetWidth(300);
    F.SetHeight(200);
    F.SetFormTyp(ftRaute);
    F.PutSelected(true);
    std::vector<std::vector<TPoint>> Polygone;
    FeldHooks.DrawFocusPolygon = [&](TPreview*, const std::vector<TPoint>& Points, const TRect*) {
        Polygone.push_back(Points);
    };
    F.DrawFocusRect(true);
    // The hook is global and refers to the local list. It is cleared before the first assertion
    // that can leave the test, so that it is not left pointing at a destroyed vector.
    FeldHooks.DrawFocusPolygon = nullptr;
    // The field's rectangle, then the diamond: its corners on the middles of the rectangle's sides.
    ASSERT_EQ(Polygone.size(), 2u);
    const auto& Rechteck = Polygone[0];
    const auto& Raute = Polygone[1];
    // Four corners and the first one repeated at the end to close the outline.
    ASSERT_GE(Raute.size(), 5u);
    EXPECT_EQ(Raute.front().X, Raute.back().X);
    // Finds the diamond's extent without relying on which corner the outline starts from.
    int32_t L = Raute[0].X, R = L, O = Raute[0].Y, U = O;
    for (const TPoint& P : Raute) {
        L = std::min(L, P.X);
        R = std::max(R, P.X);
        O = std::min(O, P.Y);
        U = std::max(U, P.Y);
    }
    // Points 0 and 2 are opposite corners of the rectangle, so their average is its centre. An
    // evenly larger or smaller diamond keeps that centre, which is held to 1, while its extent may
    // differ from 300 and 200 by up to 8.
    const int32_t MitteX = (Rechteck[0].X + Rechteck[2].X) / 2, MitteY = (Rechteck[0].Y + Rechteck[2].Y) / 2;
    EXPECT_NEAR((L + R) / 2, MitteX, 1);
    EXPECT_NEAR((O + U) / 2, MitteY, 1);
    EXPECT_NEAR(R - L, 300, 8);
    EXPECT_NEAR(U - O, 200, 8);
    // Nothing is outlined for a field that is not selected.
    F.PutSelected(false);
    // The list is emptied and the same hook installed again, so an empty list afterwards means
    // that it was not called.
    Polygone.clear();
    FeldHooks.DrawFocusPolygon = [&](TPreview*, const std::vector<TPoint>& Points, const TRect*) {
        Polygone.push_back(Points);
    };
    F.DrawFocusRect(true);
    FeldHooks.DrawFocusPolygon = nullptr;
    EXPECT_TRUE(Polygone.empty());
}

TEST(FeldForm, ProgramPartsRegisterItWithTheFieldFactory)
{
    RegisterProgramParts();
    const TFeldKlasse* Klasse = FindFeldKlasse(ftForm);
    ASSERT_TRUE(Klasse);
    TTestLayout Layout;
    std::unique_ptr<TFeldBasis> Feld(Klasse->Create(Layout.Bereich(), nullptr, 10, 10));
    ASSERT_TRUE(dynamic_cast<TFeldForm*>(Feld.get()));
    static_cast<TFeldForm*>(Feld.get())->SetFormTyp(ftKreuz1);
    // The copy is made through the class entry from a base pointer; the changed form type shows
    // that the field's own settings come along and not just a new field of the right class.
    std::unique_ptr<TFeldBasis> Kopie(Klasse->Copy(Feld.get(), 5, 5));
    ASSERT_TRUE(dynamic_cast<TFeldForm*>(Kopie.get()));
    EXPECT_EQ(static_cast<TFeldForm*>(Kopie.get())->FormTyp(), ftKreuz1);
    // Fixes both the length and the order of the list: a form inserted ahead of the fourth entry
    // would move ftKissen away from index 3.
    EXPECT_EQ(FormTypeList().size(), 24u);
    EXPECT_EQ(FormTypeList()[3].second, ftKissen);
}
