/*
 * Checks how a field type that is no longer supported is treated when old files are read. A helper
 * writes the old record as the given file version laid it out, and the list must read it to the
 * last byte and put a placeholder in its place. The placeholder keeps its size and paints a
 * notice, but cannot be edited and is left out when the list is saved. The paint test sets the
 * global design view flag, which the fixture resets.
 */
#include "fields/text/FeldSammel.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "TextFelder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct FeldSammelTest : ::testing::Test {
    TTestLayout layout;
    void TearDown() override { AnsichtFlags = {}; }
};

// A field list holding one collective field in its old record, of a file version, with n entries.
QByteArray AlteListe(int32_t Version, int32_t Eintraege)
{
    // The order of the writes is the record format itself. A value moved, added or left out shifts
    // everything behind it, and the reader then takes the wrong bytes.
    return WrittenBytes([&](TWriter* w) {
        const bool neu = Version >= 17;
        // From version 17 on measures are stored as floats, before that as integers; the same
        // value goes out in either form.
        auto zahl = [&](int32_t v) { neu ? w->WriteFloat(v) : w->WriteInteger(v); };
        w->WriteInteger(1); // field count of old streams
        w->WriteInteger(FeldTypeCode(ftSammel));
        WriteAlteBasis(w, 200, 100, 400, 300);
        w->WriteBoolean(true);
        w->WriteInteger(1);
        zahl(2);
        if (Version >= 9) {
            w->WriteBoolean(false);
            if (neu) {
                w->WriteFloat(1);
                w->WriteFloat(2);
                // The cast keeps the colour positive, since 0xFF112233 does not fit a signed
                // 32-bit number.
                w->WriteInteger(int64_t(0xFF112233));
            } else {
                // Versions 9 to 16 hold three integers where newer ones hold two floats and a
                // colour.
                for (int i = 0; i < 3; ++i)
                    w->WriteInteger(i);
            }
            w->WriteInteger(4);
            w->WriteInteger(5);
        }
        w->WriteInteger(6);
        if (neu) {
            w->WriteFloat(7);
            w->WriteInteger(int64_t(0xFF445566));
            w->WriteInteger(8);
            TFillInfo(false, frtNone).Write(w);
            w->WriteBoolean(true);
            w->WriteFloat(9);
        } else {
            // Version 10 added one integer to this group, so 9 and older write five.
            for (int i = 0; i < (Version >= 10 ? 6 : 5); ++i)
                w->WriteInteger(i);
        }
        if (Version <= 2)
            for (int i = 0; i < 4; ++i)
                w->WriteInteger(i);
        if (Version < 9) {
            w->WriteInteger(0);
            w->WriteInteger(0);
        }
        if (neu) {
            TFontInfo(QStringLiteral("Arial"), 10, 0xFF000000).Write(w);
        } else {
            w->WriteString(QStringLiteral("Arial"));
            w->WriteInteger(10);
            w->WriteInteger(0);
            w->WriteBoolean(false);
            w->WriteBoolean(false);
        }
        // The count leads the entries, and each entry is six values: two numbers, a name, a
        // number, a text and a number. With 0 entries the record ends after the count.
        w->WriteInteger(Eintraege);
        for (int32_t i = 0; i < Eintraege; ++i) {
            w->WriteInteger(i);
            w->WriteInteger(i);
            w->WriteString(QStringLiteral("Name"));
            w->WriteInteger(i);
            w->WriteString(QStringLiteral("Wert"));
            w->WriteInteger(i);
        }
    });
}

TEST_F(FeldSammelTest, OldRecordsReadIntoAPlaceholderThatIsNotSavedAgain)
{
    const struct {
        int32_t Version;
        // The versions lie on both sides of the format changes: 25 and 16 around 17, 8 below 9,
        // and 2 with the four additional integers. Lists with and without entries both occur.
        int32_t Eintraege;
    } cases[] = {{16, 2}, {25, 0}, {8, 1}, {2, 0}};
    for (const auto& c : cases) {
        TTextFelder felder;
        TBytesReader r(AlteListe(c.Version, c.Eintraege), 16);
        r->SetVersion(c.Version, 16);
        felder._Read(r.get());
        // Nothing may be left over; an old record read too short would spoil whatever follows it
        // in a file.
        EXPECT_EQ(r->BytesLeft(), 0) << c.Version;
        ASSERT_EQ(felder.Count(), 1) << c.Version;
        auto* feld = dynamic_cast<TFeldSammel*>(felder.GetItems(0));
        ASSERT_TRUE(feld) << c.Version;
        // 400 is the width AlteListe put into the old base data, so the placeholder takes up the
        // old field's room.
        EXPECT_EQ(feld->Width(), 400) << c.Version;
        EXPECT_FALSE(feld->CanEdit());
        EXPECT_EQ(feld->FeldName(), "Sammelfeld");

        // Saved again, the list holds nothing but its end.
        const QByteArray gespeichert = WrittenBytes([&](TWriter* w) { felder._Write(w); });
        // A second list reads the saved bytes and stays empty, so the placeholder disappears with
        // the next save.
        TTextFelder wieder;
        TBytesReader r2(gespeichert);
        wieder._Read(r2.get());
        EXPECT_EQ(wieder.Count(), 0);
    }
    // Cut anywhere, the record is refused.
    ExpectEveryTruncationRefused(AlteListe(16, 1), 16, [](TReader* r) {
        TTextFelder felder;
        r->SetVersion(16, 16);
        felder._Read(r);
    });
}

TEST_F(FeldSammelTest, ShowsTheNoticeBoxAndInTheDesignViewOnlyItsName)
{
    TFeldSammel feld(layout.Bereich(), nullptr, 100, 100);
    feld.SetWidth(600);
    feld.SetHeight(300);
    std::unique_ptr<TFeldBasis> copy(TTextFelder().CopyFeld(&feld, 5, 5));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->CanEdit());
    EXPECT_EQ(SammelHinweis, QString::fromUtf8("Sammelfeld:\n\rWird ab Version 5\n\rnicht mehr unterstützt!"));

    auto paint = [&] {
        QImage image(1000, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        TMyGraphics g(&image, false, true);
        feld.Paint(&g);
        return image;
    };
    const TGPRectF r = feld.WinRect();
    // The red frame lies round the field rectangle, its diagonals cross in the middle.
    QImage image = paint();
    // 10 to the left of the field's edge is outside the field itself, so this pixel is red only if
    // the frame reaches outwards.
    EXPECT_EQ(image.pixel(int(r.X) - 10, int(r.Y + r.Height / 2)), 0xFFFF0000u);
    // A point on the diagonal 40 to the right lies 40 × height / width down, which is 20 in a
    // rectangle twice as wide as high.
    EXPECT_EQ(image.pixel(int(r.X + 40), int(r.Y + 40 * r.Height / r.Width)), 0xFFFF0000u);
    AnsichtFlags.DesignView = true;
    image = paint();
    EXPECT_NE(image.pixel(int(r.X) - 10, int(r.Y + r.Height / 2)), 0xFFFF0000u);
}

} // namespace
