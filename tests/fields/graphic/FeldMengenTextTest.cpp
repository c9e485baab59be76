/*
 * Checks that a rich-text field comes through writing, reading and copying with its record intact,
 * that its text keeps clear of outline and distance, and that the field factory can create and
 * copy it. WrittenBytes turns a field into its record and TBytesReader feeds a record back, so
 * results are compared as bytes as well as by property. The last two tests call
 * RegisterProgramParts before they use the factory or read a field list, and the list test feeds
 * in old text-field records to see which field type comes out.
 */
#include "fields/graphic/FeldMengenText.h"

#include "../../common/OldFieldRecords.h"
#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"
#include "text/effects/TextInfo.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/RtfText.h"
#include "foundation/styles/LineInfo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

TEST(FeldMengenText, NewFieldRecordAndCopies)
{
    TTestLayout Layout;
    TFeldMengenText F(Layout.Bereich(), nullptr, 100, 50);
    EXPECT_EQ(F.FeldType(), ftMengenText);
    EXPECT_EQ(F.FeldName(), QStringLiteral("Mengentextfeld"));
    EXPECT_EQ(F.MengenText(), TFeldMengenText::EmptyDocument());
    EXPECT_FALSE(F.HasFilling());
    EXPECT_FLOAT_EQ(F.Abstand(), 0);
    EXPECT_EQ(F.AlignmentV(), StringAlignmentNear);

    // Characters beyond the 8-bit code page are kept as read and written back unchanged.
    const QString text = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 Grüße aus Łódź – 5 \u20AC, \u4E2D\\par}");
    F.SetMengenText(text);
    F.SetAbstand(20);
    F.SetAlignmentV(StringAlignmentFar);
    const QByteArray bytes = WrittenBytes([&](TWriter* W) { F._Write(W); });
    // The type prefix is six bytes, with 0xFF11 stored low byte first as 11 FF 00 00. A field's
    // own _Read starts behind it, hence the mid(6) below.
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("090411FF0000")) << "the field type 0xFF11";
    const QByteArray body = bytes.mid(6);
    TBytesReader r(body);
    TFeldMengenText back(nullptr, nullptr, 0, 0);
    back._Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(back.MengenText(), text);
    EXPECT_EQ(back.AlignmentV(), StringAlignmentFar);
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { back._Write(W); }), bytes);
    TFeldMengenText clone(&F);
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { clone._Write(W); }), bytes);
    TFeldMengenText copy(&F, 5, 5);
    EXPECT_EQ(copy.MengenText(), text);
    // Each call makes a fresh field, so nothing left by one failed read can help the next.
    ExpectEveryTruncationRefused(body, CurrentSubVersion, [](TReader* Rd) {
        TFeldMengenText t(nullptr, nullptr, 0, 0);
        t._Read(Rd);
    });

    // The drawing reads the document as 8-bit text with Unicode escapes for the rest.
    EXPECT_EQ(TFeldMengenText::DrawingBytes(QStringLiteral("aü\u20AC\u4E2D")), QByteArray("a\xFC\\u8364?\\u20013?"));
}

TEST(FeldMengenText, TextStandsInsideOutlineAndDistance)
{
    TTestLayout Layout;
    TFeldMengenText F(Layout.Bereich(), nullptr, 0, 0);
    F.SetDoOuterFill(true);
    F.OuterFill()->SetLineWidth(5);
    F.SetAbstand(20);
    TGPRectF r{0, 0, 400, 200};
    // The outline's 5 and the distance of 20 come off each side: the origin moves to 25, and 400 x
    // 200 shrinks by 50 to 350 x 150.
    F.InsetContentRect(r);
    EXPECT_FLOAT_EQ(r.X, 25);
    EXPECT_FLOAT_EQ(r.Y, 25);
    EXPECT_FLOAT_EQ(r.Width, 350);
    EXPECT_FLOAT_EQ(r.Height, 150);

    // The words are laid out where the drawing puts them.
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 Hallo Welt\\par}");
    QImage img(200, 100, QImage::Format_ARGB32);
    TMyGraphics g(&img, false, true);
    // Here r is the rectangle already inset above, and only the existence of pieces is checked,
    // not their positions.
    const auto pieces = LayoutRtfText(&g, rtf, r, 0);
    ASSERT_FALSE(pieces.empty());
}

TEST(FeldMengenText, ProgramPartsRegisterItWithTheFieldFactory)
{
    RegisterProgramParts();
    const TFeldKlasse* klasse = FindFeldKlasse(ftMengenText);
    ASSERT_TRUE(klasse);
    TTestLayout Layout;
    std::unique_ptr<TFeldBasis> feld(klasse->Create(Layout.Bereich(), nullptr, 10, 10));
    EXPECT_TRUE(dynamic_cast<TFeldMengenText*>(feld.get()));
    std::unique_ptr<TFeldBasis> kopie(klasse->Copy(feld.get(), 5, 5));
    EXPECT_TRUE(dynamic_cast<TFeldMengenText*>(kopie.get()));
}

// A text field of an old layout that carries rich text is read as a rich-text field in its place, with
// its place, size, surface, rich text and vertical alignment; a text that merely looks like RTF stays text.
TEST(FeldMengenText, OldTextFieldsWithRichTextBecomeRichTextFields)
{
    RegisterProgramParts();
    TTestLayout Layout;
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Alt \\'e4\\par}");
    // Wraps one old text record as a list of count 1 and type code, reads it at sub-version 16 and
    // hands back the single field, or null when the count differs. The field stays in the list, so
    // the pointer must not be used after ClearList.
    const auto read = [](TTGAFelder& Felder, const QString& Text, const QString& Menge) {
        TOldTextRecord record;
        record.FirstLabel = true;
        record.X = 30;
        record.Y = 40;
        record.Outline = true;
        record.AlignV = 2;
        record.Text = Text;
        record.MengenText = Menge;
        TBytesReader r(WrittenBytes([&](TWriter* w) {
                           w->WriteInteger(1);
                           w->WriteInteger(FeldTypeCode(ftText));
                           WriteOldTextRecord(w, record);
                       }),
                       16);
        Felder._Read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0);
        return Felder.Count() == 1 ? Felder.GetItems(0) : nullptr;
    };
    TTGAFelder felder(nullptr);
    // A null from read stays null through dynamic_cast, so a wrong count and a wrong type both
    // stop at the assertion below.
    auto* mengen = dynamic_cast<TFeldMengenText*>(read(felder, QStringLiteral("Zeile"), rtf));
    ASSERT_TRUE(mengen);
    EXPECT_FLOAT_EQ(mengen->PosX(), 30);
    EXPECT_FLOAT_EQ(mengen->PosY(), 40);
    // The lambda sets neither size nor line width; a change to the defaults of TOldTextRecord or
    // to its writer would move the expected 500, 200 and 5.
    EXPECT_FLOAT_EQ(mengen->Width(), 500);
    EXPECT_FLOAT_EQ(mengen->Height(), 200);
    EXPECT_TRUE(mengen->DoOuterFill());
    EXPECT_FLOAT_EQ(mengen->OuterFill()->LineWidth(), 5);
    EXPECT_EQ(mengen->MengenText(), rtf);
    EXPECT_EQ(mengen->AlignmentV(), StringAlignmentFar);
    EXPECT_EQ(mengen->FeldType(), ftMengenText);
    EXPECT_EQ(mengen->Bereich(), Layout.Bereich());

    // No rich text: the text field stays, whatever its text.
    TTGAFelder andere(nullptr);
    EXPECT_EQ(read(andere, rtf, QString())->FeldType(), ftText);
    felder.ClearList();
    andere.ClearList();
}
