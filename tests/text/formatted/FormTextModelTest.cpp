/*
 * Checks the data behind a formatted text: the shared fonts, the cutting of plain text into
 * paragraphs and parts, attributes that fall back on the text's default font, and the binary
 * record. SetText creates the parts and AsString turns them back into plain text; Write and Read
 * do the same for the record, and most stream tests write the result again and compare the bytes.
 * That second record also covers fields that are not compared one by one. Handlers such as
 * OnFuncTextOK are set before SetText, because the cutting asks them.
 */
#include "text/formatted/FormTextFonts.h"
#include "text/formatted/MyFormText.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "common/StreamBytes.h"
#include "text/formatted/FormTextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

// What the cutting of a text decides about one part, in a form that can be written as a literal.
struct TPartShape {
    QString Text;
    TMFTTerminator Terminator;
    int32_t Kind;
};

std::vector<TPartShape> Shape(const TMyFormTextParagraph* P)
{
    std::vector<TPartShape> out;
    for (int32_t i = 0; i < P->PartsCount(); ++i) {
        const TMyFormTextPart* part = P->GetPart(i);
        QString t = part->Text();
        // Variables and functions are compared by name or function text instead of Text(), so that
        // one table can describe parts of every kind.
        if (auto v = dynamic_cast<const TMyFormTextVariable*>(part))
            t = v->VarName();
        else if (auto f = dynamic_cast<const TMyFormTextFunction*>(part))
            t = f->FuncText();
        out.push_back({t, part->Terminator(), part->Kind()});
    }
    return out;
}

void ExpectShape(const TMyFormTextParagraph* P, const std::vector<TPartShape>& Want)
{
    const auto got = Shape(P);
    // A different number of parts ends the helper here, before the loop could index past Want. It
    // ends only the helper; the calling test runs on.
    ASSERT_EQ(got.size(), Want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Text, Want[i].Text) << "part " << i;
        EXPECT_EQ(got[i].Terminator, Want[i].Terminator) << "part " << i;
        EXPECT_EQ(got[i].Kind, Want[i].Kind) << "part " << i;
    }
}

} // namespace

TEST(FormTextFonts, OneFontPerSettingWithinTolerance)
{
    // A collection of its own instead of the shared one, so that Count() is not affected by other
    // tests.
    TMyFormTextFonts fonts;
    TMyFormTextFont* a = fonts.GetFont(Arial, 10, false, false);
    EXPECT_EQ(fonts.GetFont(Arial, 10.0005f, false, false), a);
    EXPECT_EQ(fonts.GetFont(QStringLiteral("ARIAL"), 10, false, false), a);
    EXPECT_NE(fonts.GetFont(Arial, 10.1f, false, false), a);
    EXPECT_NE(fonts.GetFont(Arial, 10, true, false), a);
    EXPECT_NE(fonts.GetFont(Arial, 10, false, true), a);
    // The first font, the one of 10.1 pt, the bold and the italic one. The size of 10.0005 and the
    // name in capitals found the first font again.
    EXPECT_EQ(fonts.Count(), 4);

    // Metrics in tenths of a millimetre: 10 pt is 35.3 tenths of a millimetre high.
    EXPECT_NEAR(a->Ascent() + a->Descent(), 35.3 * 1.15, 3);
    EXPECT_FLOAT_EQ(a->LineHeight(), a->Ascent() + a->Leading());
    EXPECT_FLOAT_EQ(a->UnderlinePos(), a->Descent() / 2);
    EXPECT_FLOAT_EQ(a->UnderlineWidth(), a->Descent() / 4);
    EXPECT_GT(a->SpaceWidth(), 5);

    TMyFormTextFont* small = fonts.GetSmallFont(a);
    EXPECT_EQ(small->Fontname(), Arial);
    // The x-height and leading are tenths of a millimetre; 72 points and 254 tenths both make an
    // inch, so * 72 / 254 gives points.
    EXPECT_NEAR(small->FontSize(), (a->XHeight() + a->Leading()) * 72 / 254, 0.01);
}

TEST(FormTextFonts, GlyphsKerningAndSpaces)
{
    TMyFormTextFont* f = FormTextFonts()->GetFont(Arial, 20, false, false);
    const float a = f->GlyphWidth(0, u'A');
    EXPECT_GT(a, 0);
    // The first argument is the preceding character: the width of a glyph includes its kerning
    // against it, and 0 means there is none.
    EXPECT_FLOAT_EQ(f->GlyphWidth(u'V', u'A'), a + f->KerningAmount(u'V', u'A'));
    EXPECT_LT(f->KerningAmount(u'V', u'A'), 0); // the classic kerned pair

    TGPGraphicsPath path(FillModeWinding);
    float x = 10;
    EXPECT_FLOAT_EQ(f->AddGlyph(u'V', u' ', x, &path), f->SpaceWidth());
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_FLOAT_EQ(x, 10); // no kerning for a glyph without outline
    f->AddGlyph(u'V', u'A', x, &path);
    EXPECT_GT(path.GetPointCount(), 0);
    // AddGlyph moves x by the kerning alone and not by the glyph's own width, so x ends slightly
    // left of 10.
    EXPECT_FLOAT_EQ(x, 10 + f->KerningAmount(u'V', u'A'));
}

TEST(FormTextFonts, SizeZeroStillMakesARealFont)
{
    TMyFormTextFont* f = FormTextFonts()->GetFont(Arial, 0, false, false);
    EXPECT_GE(f->LineHeight(), 0);
    EXPECT_LT(f->LineHeight(), 5); // not the platform's default size
}

TEST(FormTextModel, SetTextCutsPartsAtVariablesAndFunctions)
{
    TMyFormText t(Arial, 10, false, false);
    // The handler gets the text between the braces and decides whether it is a function. It
    // accepts only "#A", so "{b}" further down stays text.
    t.OnFuncTextOK = [](TObject*, const QString& F, bool& Ok) { Ok = F == QStringLiteral("#A"); };

    t.SetText(QStringLiteral("Dear »Name«, total {#A}"), btjustLeft);
    ASSERT_EQ(t.ParaCount(), 1);
    // A space right before a variable or function is not kept in the text but becomes the
    // terminator of the part. The empty part at the end carries the paragraph end, as the function
    // has a terminator of its own.
    ExpectShape(t.GetPara(0),
                {{"Dear", mfttSpace, 0},
                 {"Name", mfttVarBreak, 1},
                 {", total", mfttSpace, 0},
                 {"#A", mfttVarBreak, 2},
                 {"", mfttParaEnd, 0}});

    t.SetText(QStringLiteral("a{b}c"), btjustLeft);
    ExpectShape(t.GetPara(0), {{"a{b}c", mfttParaEnd, 0}});

    t.SetText(QStringLiteral("x»V« y"), btjustCenter);
    // Without a space before the variable the terminator is mfttNone, while a space behind it
    // stays at the start of the next part's text.
    ExpectShape(t.GetPara(0), {{"x", mfttNone, 0}, {"V", mfttVarBreak, 1}, {" y", mfttParaEnd, 0}});
    EXPECT_EQ(t.GetPara(0)->Justification.Get(), btjustCenter);

    t.SetText(QStringLiteral("a\r\rb"), btjustLeft);
    // Two returns in a row enclose an empty paragraph, which still has one part to hold its end.
    ASSERT_EQ(t.ParaCount(), 3);
    ExpectShape(t.GetPara(1), {{"", mfttParaEnd, 0}});
}

TEST(FormTextModel, PlainTextRoundTripKeepsVariables)
{
    // AsString writes «name»; reading it back must give the variable again, not lose it.
    TMyFormText t(Arial, 10, false, false);
    t.SetText(QStringLiteral("Hallo »Vorname« und «Name»!\rZeile 2"), btjustLeft);
    const QString plain = t.AsString();
    // Both directions of the quotes are read, but only «name» is written. Every paragraph ends
    // with a return and a linefeed, the last one too.
    EXPECT_EQ(plain, QStringLiteral("Hallo «Vorname» und «Name»!\r\nZeile 2\r\n"));
    TMyFormText back(Arial, 10, false, false);
    back.SetText(plain.chopped(2), btjustLeft); // without the last paragraph end, which would start another
    // Also shows that return and linefeed together are read as one paragraph end, since otherwise
    // there would be additional empty paragraphs.
    EXPECT_EQ(back.AsString().toStdString(), plain.toStdString());
    EXPECT_EQ(back.GetPara(0)->GetPart(1)->Kind(), 1);
}

TEST(FormTextModel, UnclosedOrEmptyVariablesStayText)
{
    // An opening quote makes a variable only if it is closed in the same paragraph and has a name
    // in between. Otherwise the quotes are kept as plain characters and nothing of the input is
    // lost.
    struct TCase {
        const char* Name;
        QString Input;
        QString AsString;
    } cases[] = {
        {"open at the end", QStringLiteral("a «b"), QStringLiteral("a «b\r\n")},
        {"open at a return", QStringLiteral("«b\rc"), QStringLiteral("«b\r\nc\r\n")},
        {"empty", QStringLiteral("x«»y"), QStringLiteral("x«»y\r\n")},
    };
    for (const auto& c : cases) {
        TMyFormText t(Arial, 10, false, false);
        t.SetText(c.Input, btjustLeft);
        EXPECT_EQ(t.AsString(), c.AsString) << c.Name;
        for (int32_t p = 0; p < t.ParaCount(); ++p)
            for (int32_t i = 0; i < t.GetPara(p)->PartsCount(); ++i)
                EXPECT_EQ(t.GetPara(p)->GetPart(i)->Kind(), 0) << c.Name;
    }
}

TEST(FormTextModel, EmptinessAndFirstLine)
{
    TMyFormText t(Arial, 10, false, false);
    t.SetText(QString(), btjustLeft);
    // An empty string leaves no paragraph at all, so GetPara(0) must not be used afterwards.
    // IsEmpty is still false in this state; it is true for a paragraph of nothing but spaces.
    EXPECT_EQ(t.ParaCount(), 0);
    EXPECT_FALSE(t.IsEmpty());
    EXPECT_EQ(t.FirstLineText(), QString());
    t.SetText(QStringLiteral("   "), btjustLeft);
    EXPECT_TRUE(t.IsEmpty());
    t.SetText(QStringLiteral("«V»"), btjustLeft);
    EXPECT_FALSE(t.IsEmpty());
    t.SetText(QStringLiteral("eins\rzwei"), btjustLeft);
    EXPECT_EQ(t.FirstLineText(), QStringLiteral("eins"));
}

TEST(FormTextModel, AttributesFallBackOnTheDefaultFont)
{
    TMyFormText t(Arial, 12, true, false);
    TMyFormTextPart* p = t.GetPara(0)->GetPart(0);
    p->SetFontName(Arial);
    // A value equal to the default is stored as not set: an empty name, an infinite size,
    // bsIndefinite or colour 0. The Akt methods return the value in effect.
    EXPECT_TRUE(p->FontName().isEmpty());
    p->SetFontSize(12);
    EXPECT_TRUE(std::isinf(p->FontSize()));
    p->SetBold(bsTrue);
    EXPECT_EQ(p->Bold(), bsIndefinite);
    p->SetFontColor(0xFF000000);
    EXPECT_EQ(p->FontColor(), 0u);
    EXPECT_EQ(p->AktFontColor(), 0xFF000000u);

    t.SetDefaultFont(FormTextFonts()->GetFont(QStringLiteral("Times New Roman"), 8, false, false));
    // As name and size were stored as not set, the part follows the new default font without being
    // touched itself.
    EXPECT_EQ(p->AktFontName(), QStringLiteral("Times New Roman"));
    EXPECT_FLOAT_EQ(p->AktFontSize(), 8);
    // Font() is compared only after this call, which picks the font for the attributes now in
    // effect.
    p->UpdateFont();
    EXPECT_EQ(p->Font(), t.DefaultFont());

    p->SetFontSize(0); // a stored size of 0 lays out at the default size
    // 0 is kept as stored and is not the same as the infinite size that means not set, though both
    // lay out at 8 pt.
    EXPECT_FLOAT_EQ(p->FontSize(), 0);
    EXPECT_FLOAT_EQ(p->AktFontSize(), 8);
}

TEST(FormTextModel, ColourHandlerOfAFreedTextIsGone)
{
    // No other test here uses size 33, so the shared font belongs to these texts alone.
    auto a = std::make_unique<TMyFormText>(Arial, 33, false, false);
    TMyFormText b(Arial, 33, false, false); // same shared font, hooks last
    // The order matters: the first text goes while the second still uses the same font, and only
    // then is a colour set.
    a.reset();
    b.SetDefaultColor(0xFF0000FF); // must not reach the freed text
    EXPECT_EQ(b.DefaultColor(), 0xFF0000FFu);
    TMyFormText c(Arial, 33, false, false);
    c.SetDefaultColor(0xFF00FF00);
    EXPECT_EQ(c.DefaultColor(), 0xFF00FF00u);
}

TEST(FormTextModel, AssignClonesPartsOfEveryKind)
{
    TMyFormText t(Arial, 10, false, false);
    t.OnFuncTextOK = [](TObject*, const QString&, bool& Ok) { Ok = true; };
    t.SetText(QStringLiteral("a «V» {F}"), btjustRight);
    t.GetPara(0)->GetPart(0)->SetUnderline(mftuDouble);
    TMyFormText copy;
    copy.Assign(&t);
    EXPECT_EQ(copy.AsString(), t.AsString());
    EXPECT_EQ(copy.DefaultFont(), t.DefaultFont());
    EXPECT_EQ(copy.GetPara(0)->GetPart(0)->Underline().Get(), mftuDouble);
    // Cloned parts must point to the paragraph of the copy; a pointer to the source would dangle
    // once the source is gone.
    EXPECT_EQ(copy.GetPara(0)->GetPart(0)->Parent(), copy.GetPara(0));
    EXPECT_EQ(copy.GetPara(0)->Justification.Get(), btjustRight);
}

// ---------------------------------------------------------------- stream

namespace {

QByteArray Record(const TMyFormText& T)
{
    return WrittenBytes([&](TWriter* W) { T.Write(W); });
}

// Items 2 to 12 of a paragraph record at their defaults.
void WriteDefaultParaAttributes(TWriter* w)
{
    w->WriteInteger(0); // left
    // Fields have no names in the record, so their order, number and type have to match exactly
    // what Write produces.
    for (int i = 0; i < 5; ++i)
        w->WriteFloat(0);
    w->WriteInteger(1); // single line distance
    w->WriteFloat(1);
    w->WriteFloat(0);
    w->WriteFloat(0);
    w->WriteInteger(0);
}

// The character attributes of a part at their defaults.
void WriteDefaultPartAttributes(TWriter* w)
{
    w->WriteString(QString());
    // An infinite size is the mark for not set, in the record as in the part.
    w->WriteFloat(INFINITY);
    w->WriteInteger(2);
    w->WriteInteger(2);
    w->WriteInteger(0);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteInteger(1);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteInteger(0);
}

} // namespace

TEST(FormTextStream, DefaultParagraphWritesTheExactRecord)
{
    TMyFormText t(Arial, 10, false, false);
    const QByteArray got = Record(t);
    const QByteArray want = WrittenBytes([](TWriter* w) {
        w->WriteInteger(2);
        // A True stands before each paragraph and each part, and a False ends the list. The two at
        // the end close the parts and then the paragraphs.
        w->WriteBoolean(true);
        WriteDefaultParaAttributes(w);
        w->WriteBoolean(true);
        w->WriteInteger(0);
        w->WriteString(QString());
        w->WriteInteger(9);
        WriteDefaultPartAttributes(w);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
    });
    EXPECT_EQ(got.toHex(), want.toHex());
    // The tags themselves: Int8 2, True, Int8 0, then the first extended float.
    EXPECT_EQ(got.left(6).toHex(),
              QByteArray("0202090200"
                         "05"));

    TMyFormText back;
    TBytesReader r(got);
    ASSERT_TRUE(back.Read(r.get()));
    // Everything must be consumed, the closing flags included, or data stored behind the text
    // would be read from the wrong place.
    EXPECT_EQ(r->BytesLeft(), 0);
    ASSERT_EQ(back.ParaCount(), 1);
    EXPECT_TRUE(std::isinf(back.GetPara(0)->GetPart(0)->FontSize()));
    EXPECT_EQ(Record(back), got);
}

TEST(FormTextStream, ColoursAboveInt32AreWrittenAs64Bit)
{
    TMyFormText t(Arial, 10, false, false);
    // 0xFF000000 is 4278190080, above the Int32 limit of 2147483647, and would turn negative as a
    // 32-bit number.
    t.GetPara(0)->BackColor = 0xFF000000;
    const QByteArray bytes = Record(t);
    // Paragraph back colour: vaInt64 and eight bytes little-endian.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("13000000ff00000000")));
    // The default record has no byte 13 at all, so the match above cannot be a coincidence.
    EXPECT_FALSE(Record(TMyFormText(Arial, 10, false, false)).contains(QByteArray::fromHex("13")));
}

TEST(FormTextStream, EveryKindAndAttributeReadsBackEqual)
{
    TMyFormText t(Arial, 10, false, false);
    t.OnFuncTextOK = [](TObject*, const QString&, bool& Ok) { Ok = true; };
    t.SetText(QStringLiteral("Sehr geehrte »Anrede« {DATUM}\rzweiter Absatz"), btjustFull);
    TMyFormTextParagraph* p = t.GetPara(1);
    p->MarginTop = 12.5f;
    p->IndentLeft = 30;
    p->LineDistance = mftldDurchschuss;
    p->Leading = 7;
    p->BackColor = 0xFFFFEEDD;
    TMyFormTextPart* part = p->GetPart(0);
    part->SetFontName(QStringLiteral("Courier New"));
    part->SetFontSize(14);
    part->SetItalic(bsTrue);
    // The colours lie on both sides of the Int32 limit, this one above and 0x11223344 below, so
    // both widths of integer are read back.
    part->SetFontColor(0x80123456);
    part->SetUppercase(true);
    part->SetUnderline(mftuBoldDashed);
    part->SetUnderWord(true);
    part->SetUnderColor(0xFF00FF00);
    part->SetBackColor(0x11223344);

    const QByteArray bytes = Record(t);
    TMyFormText back;
    TBytesReader r(bytes);
    ASSERT_TRUE(back.Read(r.get()));
    EXPECT_EQ(back.AsString(), t.AsString());
    EXPECT_EQ(Record(back), bytes);
    const TMyFormTextPart* q = back.GetPara(1)->GetPart(0);
    EXPECT_EQ(q->FontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(q->Italic(), bsTrue);
    EXPECT_EQ(q->Underline().Get(), mftuBoldDashed);
    EXPECT_EQ(q->BackColor(), 0x11223344u);
    EXPECT_EQ(back.GetPara(1)->LineDistance.Get(), mftldDurchschuss);
    EXPECT_EQ(back.GetPara(0)->GetPart(1)->Kind(), 1);
    // No OnFuncTextOK is set on this text: the kind comes from the record and the function is not
    // checked again. Part 2 holds the space between variable and function.
    EXPECT_EQ(back.GetPara(0)->GetPart(3)->Kind(), 2);
    EXPECT_EQ(back.ReadVersion(), 2);
}

// Parts read with equal attributes hold one set of them, also across paragraphs; a part changed
// afterwards gets its own, and every part writes back what it read, a size of -0 as -0.
TEST(FormTextStream, EqualAttributesAreSharedAndWrittenBackAsRead)
{
    TMyFormText t(Arial, 10, false, false);
    t.SetText(QStringLiteral("»Name« und »Name«\r»Name« »Name« »Name«"), btjustLeft);
    // -0 and 0 are equal when compared as floats, so sharing must look at more than ==, or one of
    // the two parts would be written back with the wrong sign.
    t.GetPara(1)->GetPart(2)->SetFontSize(-0.0f);
    t.GetPara(1)->GetPart(3)->SetFontSize(0.0f);
    const QByteArray bytes = Record(t);

    TMyFormText back(Arial, 10, false, false);
    TBytesReader r(bytes);
    ASSERT_TRUE(back.Read(r.get()));
    EXPECT_EQ(Record(back), bytes);
    const TMyFormTextPart* first = back.GetPara(0)->GetPart(0);
    for (const auto& [para, part, shared] : {std::tuple{0, 1, true}, std::tuple{0, 2, true}, std::tuple{1, 0, true},
                                             std::tuple{1, 2, false}, std::tuple{1, 3, false}})
        EXPECT_EQ(back.GetPara(para)->GetPart(part)->SharesStyle(first), shared) << para << "/" << part;
    EXPECT_FALSE(back.GetPara(1)->GetPart(2)->SharesStyle(back.GetPara(1)->GetPart(3)));
    EXPECT_TRUE(std::signbit(back.GetPara(1)->GetPart(2)->FontSize()));

    TMyFormTextPart* changed = back.GetPara(0)->GetPart(2);
    // Setting an attribute must first separate the part from the shared set, otherwise the other
    // parts that use it would turn bold too.
    changed->SetBold(bsTrue);
    changed->SetUnderline(mftuDouble);
    EXPECT_FALSE(changed->SharesStyle(first));
    EXPECT_EQ(first->Bold(), bsIndefinite);
    EXPECT_EQ(first->Underline().Get(), mftuNone);
    EXPECT_EQ(changed->Underline().Get(), mftuDouble);
    // Back at the defaults the part finds the common set again, and the record is the same as
    // before the change.
    changed->SetDefault();
    EXPECT_TRUE(changed->SharesStyle(first));
    EXPECT_EQ(Record(back), bytes);
}

TEST(FormTextStream, VersionOneReadsVariablesAndVersionThreeIsRefused)
{
    const auto record = [&](int32_t Version) {
        return WrittenBytes([&](TWriter* w) {
            w->WriteInteger(Version);
            w->WriteBoolean(true);
            WriteDefaultParaAttributes(w);
            w->WriteBoolean(true);
            // Version 1 has a flag here where version 2 has the number of the kind. For a variable
            // the name follows behind the attributes, and AsString shows that name and not the
            // text "¤".
            w->WriteBoolean(true); // version 1: a variable part
            w->WriteString(QStringLiteral("¤"));
            w->WriteInteger(1);
            WriteDefaultPartAttributes(w);
            w->WriteString(QStringLiteral("Name"));
            w->WriteBoolean(true);
            w->WriteBoolean(false); // a text part
            w->WriteString(QStringLiteral("x"));
            w->WriteInteger(9);
            WriteDefaultPartAttributes(w);
            w->WriteBoolean(false);
            w->WriteBoolean(false);
        });
    };
    TMyFormText t(Arial, 10, false, false);
    TBytesReader v1(record(1));
    ASSERT_TRUE(t.Read(v1.get()));
    EXPECT_EQ(t.ReadVersion(), 1);
    EXPECT_EQ(t.AsString(), QStringLiteral("«Name»x\r\n"));
    EXPECT_EQ(t.GetPara(0)->GetPart(0)->Kind(), 1);

    // The body is the same as for version 1, so the number alone causes the refusal. The paragraph
    // read before is gone afterwards, not kept.
    TBytesReader v3(record(3));
    EXPECT_FALSE(t.Read(v3.get()));
    EXPECT_EQ(t.ParaCount(), 0);
}

TEST(FormTextStream, TruncatedOrDamagedRecordsKeepWhatWasRead)
{
    TMyFormText t(Arial, 10, false, false);
    t.SetText(QStringLiteral("eins\rzwei\rdrei"), btjustLeft);
    const QByteArray bytes = Record(t);
    // Cut inside the third paragraph: the first two stay, the answer is False.
    const qsizetype cut = bytes.lastIndexOf(QByteArray("drei")) + 2;
    TMyFormText back;
    TBytesReader r(bytes.left(cut));
    EXPECT_FALSE(back.Read(r.get()));
    EXPECT_EQ(back.ParaCount(), 2);
    EXPECT_EQ(back.AsString(), QStringLiteral("eins\r\nzwei\r\n"));

    // Every cut and every flipped byte: no crash, no read past the end.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TBytesReader rn(bytes.left(n));
        // The cut is always at least one byte short, and even a missing last flag must give False.
        // The same text is reused, so each Read also has to cope with what the one before left
        // behind.
        EXPECT_FALSE(back.Read(rn.get()));
        QByteArray damaged = bytes;
        // The xor changes every byte, whatever its value. Some damaged records can still be read,
        // so the answer is not checked.
        damaged[n] = char(damaged[n] ^ 0x5A);
        TBytesReader rd(damaged);
        (void)back.Read(rd.get());
    }
}

TEST(FormTextStream, OutOfRangeOrdinalsAreKeptButReadAsDefault)
{
    TMyFormText t(Arial, 10, false, false);
    t.GetPara(0)->Justification.SetRaw(77);
    t.GetPara(0)->LineDistance.SetRaw(-3);
    QByteArray bytes = Record(t);
    // Behind this value come 15 bytes: 2 for each of five small integers, 1 for each of three
    // flags and 2 for the closing flags. This makes it the 16th byte from the end.
    bytes[bytes.size() - 16] = 7; // the part's bold state
    TMyFormText back(Arial, 10, false, false);
    TBytesReader r(bytes);
    ASSERT_TRUE(back.Read(r.get()));
    const TMyFormTextParagraph* p = back.GetPara(0);
    EXPECT_EQ(p->Justification.Get(), btjustLeft);
    // Get() falls back on a default while Raw() keeps the number, so a text with values unknown
    // here is written back unchanged.
    EXPECT_EQ(p->Justification.Raw(), 77);
    EXPECT_EQ(p->LineDistance.Get(), mftldEinzeilig);
    EXPECT_EQ(p->GetPart(0)->Bold(), bsIndefinite);
    EXPECT_FALSE(p->GetPart(0)->AktBold());
    EXPECT_EQ(Record(back), bytes);

    TMyFormTextPart* part = back.GetPara(0)->GetPart(0);
    // The same rule for a value set in memory and not read: 200 is no underline style and counts
    // as none.
    part->SetUnderline(TStoredUnderline::FromRaw(200));
    EXPECT_EQ(part->Underline().Get(), mftuNone);
    back.FormatText(500, 100); // lays out with the defaults
    EXPECT_EQ(back.GetPara(0)->Lines()->Count(), 1);
}
