/*
 * Tests the base record of a layout, in its current form and as older sub-versions stored it, and
 * then the bleed and the access to pages and regions. The helpers write records value by value,
 * and the sub-version given to the reader decides which items are expected. As the items carry no
 * names, one item too many or too few would shift everything after it, so the tests also check
 * that no bytes are left. On a damaged record _Read returns false instead of throwing.
 */
#include "document/layout/LayoutBasis.h"

#include "../common/StreamBytes.h"
#include "TestLayout.h"
#include "foundation/styles/FontInfo.h"

#include <gtest/gtest.h>

namespace {

QByteArray LayoutRecord(TLayoutBasis& Layout)
{
    return WrittenBytes([&](TWriter* w) { Layout.WriteLayout(w); });
}

// A region record of the current form.
void WriteBereich(TWriter* W, float Breite, float Rand)
{
    W->WriteFloat(Breite);
    W->WriteFloat(500);
    W->WriteFloat(0);
    W->WriteFloat(0);
    W->WriteBoolean(false);
    W->WriteBoolean(true);
    for (int i = 0; i < 4; ++i)
        W->WriteFloat(Rand);
    W->WriteBoolean(false);
    TFillInfo(bfVert, 0xFF112233, 0xFF445566, true, frtReadFirst).Write(W);
    // Differs from the layout's "Times New Roman", which shows whether the region got its own font
    // or the layout's.
    TFontInfo(QStringLiteral("Courier New"), 12, 0xFF000080).Write(W);
}

void WritePage(TWriter* W, float Breite, float Rand)
{
    TFillInfo(false, frtReadFirst).Write(W);
    TFontInfo().Write(W);
    W->WriteBoolean(true);
    WriteBereich(W, Breite, Rand);
}

// The layout base record of sub-version Sub as older programs wrote it.
QByteArray OldLayout(int32_t Sub)
{
    return WrittenBytes([&](TWriter* w) {
        w->WriteFloat(2100);
        w->WriteFloat(2970);
        TFontInfo(QStringLiteral("Times New Roman"), 11, 0xFF000000).Write(w);
        // The four bleeds; the last one, 60, is the bottom bleed.
        if (Sub >= 20) {
            w->WriteBoolean(true);
            for (double v : {30.0, 40.0, 50.0, 60.0})
                w->WriteFloat(v);
        }
        if (Sub >= 21)
            w->WriteBoolean(false);
        // The blocks follow the order in the record, not that of the sub-versions: the item of 27
        // stands before those of 24.
        if (Sub >= 27)
            w->WriteBoolean(true);
        if (Sub >= 24) {
            w->WriteString(QStringLiteral("PDF-Datei"));
            w->WriteInteger(int32_t(ssDIN_A4));
            w->WriteInteger(int32_t(ssDIN_A5));
            w->WriteBoolean(false);
            w->WriteInteger(int64_t(0xFF00FF00u));
        }
        // From 28 on each sheet kind is introduced by a true and its index, and a false after the
        // last page ends the list.
        if (Sub >= 28) {
            w->WriteBoolean(true);
            w->WriteInteger(0);
        }
        WritePage(w, 640, 25);
        if (Sub >= 28)
            w->WriteBoolean(false);
    });
}

} // namespace

TEST(LayoutBasis, RecordRoundTripsByteExact)
{
    TTestLayout layout(2);
    layout.SetBreite(2100);
    layout.SetHoehe(2970);
    layout.SetAnschnitte(true);
    layout.SetSelDrucker(QStringLiteral("PDF-Datei"));
    layout.SetSelBlattFormat(ssDIN_A4);
    // Values are changed on the second page, so a read that filled only the first would be
    // noticed.
    layout.Bereich(1)->SetRandOben(33);
    layout.GetSeite(1)->Fuellung()->SetDoFill(true);
    const QByteArray bytes = LayoutRecord(layout);

    // Built with as many pages as the layout that was written.
    TTestLayout back(2);
    TBytesReader r(bytes);
    ASSERT_TRUE(back._Read(r.get()));
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_FLOAT_EQ(back.Bereich(1)->RandOben(), 33);
    EXPECT_EQ(back.AktBlattFormat(), ssDIN_A4);
    // Writing the layout again also covers the items that are not checked one by one.
    EXPECT_EQ(LayoutRecord(back), bytes);
}

TEST(LayoutBasis, OlderRecordsReadTheirItems)
{
    struct Case {
        int32_t Sub;
        bool Anschnitte;
        bool AddAnschnitte;
        bool AvailSheetSizes;
        QString Drucker;
    };
    // Each row shows what its sub-version adds: the bleeds come with 20, AddAnschnitte is stored
    // as false from 21, the printer from 24. AvailSheetSizes is stored from 27; before that it
    // reads as true, except in 24 and 26, which hold a printer but not this item.
    const Case cases[] = {
        {13, false, true, true, "vorher"},     {20, true, true, true, "vorher"},
        {21, true, false, true, "vorher"},     {24, true, false, false, "PDF-Datei"},
        {26, true, false, false, "PDF-Datei"}, {27, true, false, true, "PDF-Datei"},
        {28, true, false, true, "PDF-Datei"},
    };
    for (const Case& c : cases) {
        TTestLayout layout;
        // Records below 24 name no printer, so this value has to survive the read.
        layout.SetSelDrucker(QStringLiteral("vorher"));
        TBytesReader r(OldLayout(c.Sub), c.Sub);
        ASSERT_TRUE(layout._Read(r.get())) << c.Sub;
        EXPECT_EQ(r->BytesLeft(), 0) << c.Sub;
        EXPECT_FLOAT_EQ(layout.Breite(), 2100) << c.Sub;
        EXPECT_EQ(layout.FontInfo()->Name(), "Times New Roman") << c.Sub;
        EXPECT_EQ(layout.Anschnitte(), c.Anschnitte) << c.Sub;
        // Below 20 no bleeds are stored and the default of 50 remains.
        EXPECT_FLOAT_EQ(layout.AnschnUnten(), c.Sub >= 20 ? 60 : 50) << c.Sub;
        EXPECT_EQ(layout.AddAnschnitte(), c.AddAnschnitte) << c.Sub;
        EXPECT_EQ(layout.AvailSheetSizes(), c.AvailSheetSizes) << c.Sub;
        EXPECT_EQ(layout.SelDrucker(), c.Drucker) << c.Sub;
        EXPECT_FLOAT_EQ(layout.Bereich()->RandLinks(), 25) << c.Sub;
        EXPECT_EQ(layout.Bereich()->DefinedFontInfo()->Name(), "Courier New") << c.Sub;
        EXPECT_TRUE(layout.Bereich()->Rueckseite()) << c.Sub;

        // Whatever was read, the record written is the current one with all leading items.
        TTestLayout current;
        TBytesReader again(LayoutRecord(layout));
        ASSERT_TRUE(current._Read(again.get())) << c.Sub;
        EXPECT_EQ(again->BytesLeft(), 0) << c.Sub;
        EXPECT_EQ(current.AvailSheetSizes(), c.AvailSheetSizes) << c.Sub;
    }
}

TEST(LayoutBasis, SubVersionTwelveReadsOldRegionRecords)
{
    TOldPictureScope pictures;
    auto oldRegion = [](TWriter* w, int32_t Breite, int32_t FillCode) {
        w->WriteFloat(Breite);
        w->WriteFloat(400);
        w->WriteFloat(0);
        w->WriteFloat(0);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        // The margins are integers here, while the current record has floats. The bottom one comes
        // last, hence 40 below.
        for (int32_t m : {10, 20, 30, 40})
            w->WriteInteger(m);
        w->WriteInteger(FillCode);
        w->WriteInteger(0x0000FF); // colour record of versions 10 on: colours, alphas, kind
        w->WriteInteger(0x00FF00);
        w->WriteInteger(255);
        w->WriteInteger(128);
        w->WriteInteger(int32_t(bfHorz));
        w->WriteString(QString());
        w->WriteBoolean(false);
        for (int32_t v : {1, 0x0000FF, 255, 0xFFFFFF, 255})
            w->WriteInteger(v);
        w->WriteString(QStringLiteral("Arial"));
        w->WriteInteger(14);
        w->WriteInteger(0x0000FF);
        w->WriteBoolean(true);
        w->WriteBoolean(false);
        w->WriteBoolean(false); // empty picture
    };
    const QByteArray bytes = WrittenBytes([&](TWriter* w) {
        // The first record describes the page and gives the layout its width, the second describes
        // the region. They differ only in width and fill code, which shows where each one ended
        // up.
        oldRegion(w, 2100, 1);
        oldRegion(w, 700, 0);
    });
    TTestLayout layout;
    TBytesReader r(bytes, 12);
    ASSERT_TRUE(layout._Read(r.get()));
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_FLOAT_EQ(layout.Breite(), 2100);
    EXPECT_FLOAT_EQ(layout.FontInfo()->Size(), 14);
    // The page took the first record's gradient; the region's own record has fill code 0.
    EXPECT_TRUE(layout.GetSeite(0)->Fuellung()->DoFill());
    EXPECT_EQ(layout.GetSeite(0)->Fuellung()->FillBG()->FillType(), ftBlending);
    TLayoutBereich* bereich = layout.Bereich();
    EXPECT_FLOAT_EQ(bereich->Breite(), 700);
    EXPECT_FLOAT_EQ(bereich->RandUnten(), 40);
    EXPECT_FALSE(bereich->Fuellung()->DoFill());
    // A region without a fill points to the shared NoFill object, not to null.
    EXPECT_EQ(bereich->Fuellung()->FillBG(), TFillBasic::NoFill);
}

TEST(LayoutBasis, DamagedRecordsEndTheReadWithFalse)
{
    const QByteArray bytes = OldLayout(37);
    // Every shorter piece of the record is tried, from the empty one up to one byte missing.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TTestLayout layout;
        TBytesReader r(bytes.left(n));
        EXPECT_FALSE(layout._Read(r.get())) << n;
    }
    // A second sheet kind the layout does not have.
    QByteArray twoKinds = bytes.left(bytes.size() - 1) + WrittenBytes([](TWriter* w) {
                              // The byte cut off was the closing false. In its place come a true,
                              // the index 1 and a new closing false.
                              w->WriteBoolean(true);
                              w->WriteInteger(1);
                              w->WriteBoolean(false);
                          });
    TTestLayout layout;
    TBytesReader r(twoKinds);
    EXPECT_FALSE(layout._Read(r.get()));
    // Sub-version 2 and lower: nothing to read.
    TBytesReader none(QByteArray(), 2);
    // Here an empty stream is a success, unlike the empty piece in the loop above.
    EXPECT_TRUE(layout._Read(none.get()));
}

TEST(LayoutBasis, BleedAndPrintSize)
{
    TTestLayout layout(3);
    layout.SetBreite(2100);
    layout.SetHoehe(2970);
    EXPECT_FLOAT_EQ(layout.DruckBreite(), 2100);
    TGPRectF r{0, 0, 1000, 500};
    // While bleeds are switched off, the rectangle stays as it is even with all four sides given.
    layout.TrimBleed(r, asLinks | asRechts | asOben | asUnten, false);
    EXPECT_FLOAT_EQ(r.Width, 1000);

    layout.SetAnschnitte(true);
    // The default bleed of 50 is taken off on both sides: 2100 - 50 - 50.
    EXPECT_FLOAT_EQ(layout.DruckBreite(), 2000);
    EXPECT_FLOAT_EQ(layout.GetBlattRect().X, 50);
    layout.SetAnschnRechts(30);
    TGPRectF turned{0, 0, 1000, 500};
    // On a turned page the right bleed lies at the left edge: X moves to 30 and 1000 - 30 leaves
    // 970.
    layout.TrimBleed(turned, asRechts, true);
    EXPECT_FLOAT_EQ(turned.X, 30);
    EXPECT_FLOAT_EQ(turned.Width, 970);

    TLayoutBlatt* blatt = layout.GetBlatt(0);
    TLayoutBasisSeite* middle = blatt->Seite(1);
    // DelSeite only takes the page out and renumbers those after it. The page is not freed, so the
    // caller deletes it.
    blatt->DelSeite(middle);
    ASSERT_EQ(blatt->Seiten().size(), 2u);
    EXPECT_EQ(blatt->Seite(1)->Index(), 1);
    delete middle;
    // One index at a time is out of range: region, page, then sheet. Each gives null.
    EXPECT_EQ(layout.GetBereich(0, 0, 1), nullptr);
    EXPECT_EQ(layout.GetBereich(0, 5, 0), nullptr);
    EXPECT_EQ(layout.GetBereich(7, 0, 0), nullptr);
}
