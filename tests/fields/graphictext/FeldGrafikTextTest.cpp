// The graphic-text field: its variation lists, the layout it chooses for each direction, its record
// (with a font that is missing), and its anchoring.
#include "fields/graphictext/FeldGrafikText.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "text/effects/TextInfo.h"
#include "text/graphicfonts/GraphicFonts.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Encodes an opaque black picture as PNG bytes in memory, the form in which TGFCharInfo takes its
// picture here. Black on a white canvas is what the paint test counts later.
QByteArray Png(int32_t Width, int32_t Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(0xff000000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A font "Kreide" with A to D, 100 x 200 px, put into the program's pool once (the pool reads an
// empty folder of its own).
TGraphicFont* TestFont()
{
    // The folder is a function static declared before the font, because the font's initialiser
    // asks for its path. Both are set up on the first call only, and the folder stays on disk
    // until the program ends.
    static QTemporaryDir folder;
    static TGraphicFont* font = [] {
        // The folder has to be set before the pool is first asked for below, or the pool would
        // read whatever font folder is set otherwise.
        SetGraphicFontFolder(folder.path());
        auto f = std::make_unique<TGraphicFont>();
        f->SetFilename(QStringLiteral("Kreide"));
        for (int32_t slot = 0; slot < 4; ++slot)
            f->SetCharInfo(slot, std::make_unique<TGFCharInfo>(Png(100, 200)));
        f->CalcFontMetrics();
        // The address is taken before the move, since f is empty afterwards. It stays valid
        // because the pool keeps this very object for a name it does not list yet.
        TGraphicFont* raw = f.get();
        GraphicFontsPool().AddNewFont(std::move(f));
        return raw;
    }();
    return font;
}

// A list that registers both field kinds in its constructor, so that the lists which read a record
// have them registered before their first _Read.
class TGrafikFelder : public TFelder {
public:
    TGrafikFelder() : TFelder(nullptr)
    {
        RegisterFeldFlaeche();
        RegisterFeldGrafikText();
    }
};

// The layout is a member of the fixture and so outlives the fields a test body creates on its
// Bereich().
struct FeldGrafikTextTest : ::testing::Test {
    TTestLayout layout;
    void SetUp() override { TestFont(); }
    // A test may install a hook that captures its own locals by reference. Clearing it here, even
    // after a failed assertion, keeps later tests from calling into a finished one.
    void TearDown() override { MissingGraphicFontHook() = nullptr; }

    // Creates a field that uses the test font and adds it to Felder. The tests never delete it and
    // use the pointer only while that list lives.
    TFeldGrafikText* NewFeld(TGrafikFelder& Felder, const QString& Text)
    {
        auto* feld = new TFeldGrafikText(layout.Bereich(), nullptr, 100, 100);
        feld->SetWidth(600);
        feld->SetHeight(400);
        feld->SetText(Text);
        feld->SetGraphicFont(TestFont());
        feld->SetFontSize(50);
        Felder.Add(feld);
        return feld;
    }
};

TEST_F(FeldGrafikTextTest, VariationListsMoveInsertAndCount)
{
    TFeldGrafikText feld(layout.Bereich(), nullptr, 0, 0);
    const TGPPointF a{1, 0}, b{2, 0}, c{3, 0}, d{4, 0};
    struct Case {
        int32_t From, To;
        std::vector<TGPPointF> Result;
    };
    // The target index counts in the list after the element has been taken out: 1 to 3 removes b,
    // leaving a, c, d, and puts it at index 3, the end. 3 to 0 brings d to the front. The list is
    // set again for each case, so the moves do not add up.
    for (const Case& k : {Case{1, 3, {a, c, d, b}}, Case{3, 0, {d, a, b, c}}}) {
        feld.SetCharOffsets({a, b, c, d});
        feld.CharOffsetsMove(k.From, k.To);
        EXPECT_EQ(feld.CharOffsets(), k.Result) << k.From << "->" << k.To;
    }
    feld.CharRotatesInsert(1, 1);
    // A new field starts with the rotations -5 and 5, and the new value 1 lands between them at
    // index 1.
    EXPECT_EQ(feld.CharRotates(), (std::vector<float>{-5, 1, 5}));
    // Raising the count keeps the present values and fills up with zeros.
    feld.CharRotatesAnzahl(5);
    EXPECT_EQ(feld.CharRotates(), (std::vector<float>{-5, 1, 5, 0, 0}));
    // With five entries the last valid index is 4, so 5 is the first one that must be refused.
    EXPECT_ANY_THROW(feld.CharRotatesDelete(5));
}

TEST_F(FeldGrafikTextTest, DirectionChoosesTheLayout)
{
    TGrafikFelder felder;
    TFeldGrafikText* feld = NewFeld(felder, QStringLiteral("ABC"));
    feld->TextInfo()->SetTextRichtung(trSenkrecht);
    const TGraphicTextChars* senkrecht = feld->LayoutChars();
    ASSERT_EQ(senkrecht->size(), 3u);
    EXPECT_FLOAT_EQ((*senkrecht)[1]->CenterY() - (*senkrecht)[0]->CenterY(), 55) << "size 50, line space 10 %";
    EXPECT_FLOAT_EQ((*senkrecht)[1]->CenterX(), (*senkrecht)[0]->CenterX());

    // The new text has two characters, yet the three of the old layout remain. This is why the
    // later steps call ResetTextChars after their changes and before asking for the layout.
    feld->SetText(QStringLiteral("AB"));
    EXPECT_EQ(feld->LayoutChars()->size(), 3u) << "the layout is kept until it is reset";

    feld->SetText(QStringLiteral("AB\rCD"));
    feld->TextInfo()->SetTextRichtung(trGeschwungen);
    feld->ResetTextChars();
    const TGraphicTextChars* zeilen = feld->LayoutChars();
    // The CR gets no character of its own: two lines of two make four. Index 2 is therefore C, the
    // first character of the second line, one line step of 50 + 5 below A.
    ASSERT_EQ(zeilen->size(), 4u);
    EXPECT_FLOAT_EQ((*zeilen)[2]->CenterY() - (*zeilen)[0]->CenterY(), 55) << "a text with CR keeps to lines";

    feld->SetText(QStringLiteral("ABCD"));
    feld->TextInfo()->SetTextRichtung(trNormal);
    feld->SetCharRotate(true);
    feld->ResetTextChars();
    const TGraphicTextChars* gedreht = feld->LayoutChars();
    ASSERT_EQ(gedreht->size(), 4u);
    // The rotation list still has its two default entries, so it repeats along the text:
    // characters 0 and 2 take -5, characters 1 and 3 take 5.
    const float erwartet[4] = {-5, 5, -5, 5};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ((*gedreht)[i]->Rotate(), erwartet[i]);
}

TEST_F(FeldGrafikTextTest, RecordRoundTripsAndKeepsTheNameOfAMissingFont)
{
    TGrafikFelder felder;
    TFeldGrafikText* feld = NewFeld(felder, QStringLiteral("AB\rCD"));
    feld->SetFontSize(125);
    feld->SetCharOffset(true);
    // A new field already has two offsets, so the added one makes the three expected after
    // reading.
    feld->CharOffsetsAdd(TGPPointF{1.5f, -0.5f});
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });

    TGrafikFelder gelesen;
    {
        TBytesStream stream(bytes);
        TReader reader(&stream, 1024);
        gelesen._Read(&reader);
        // Nothing may be left over: the reader has to consume exactly as many bytes as the writer
        // produced.
        EXPECT_EQ(reader.BytesLeft(), 0);
    }
    ASSERT_EQ(gelesen.Count(), 1);
    auto* back = dynamic_cast<TFeldGrafikText*>(gelesen.GetItems(0));
    ASSERT_TRUE(back);
    // The same object is expected, not an equal one: the record carries the font's name, and
    // reading finds the pool's font by it.
    EXPECT_EQ(back->GraphicFont(), TestFont());
    EXPECT_FLOAT_EQ(back->FontSize(), 125);
    EXPECT_EQ(back->CharOffsets().size(), 3u);
    // Writing the read list again and comparing bytes also covers the properties that have no
    // check of their own here.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    // Another name: a font the pool does not have. Without a replacement the field has no font and
    // still writes the name it read.
    QByteArray fremd = bytes;
    // Both names have six letters, so the record keeps its length and only the name changes.
    fremd.replace("Kreide", "Kohlen");
    QString gefragt;
    // Returning nullptr means that no replacement is offered. The name is noted to show that the
    // hook was asked for the font in the record.
    MissingGraphicFontHook() = [&gefragt](const QString& Name, const QString&) {
        gefragt = Name;
        return nullptr;
    };
    TGrafikFelder ohne;
    TBytesStream stream(fremd);
    TReader reader(&stream, 1024);
    ohne._Read(&reader);
    auto* ohneFont = dynamic_cast<TFeldGrafikText*>(ohne.GetItems(0));
    ASSERT_TRUE(ohneFont);
    EXPECT_EQ(gefragt, QStringLiteral("Kohlen"));
    EXPECT_EQ(ohneFont->GraphicFont(), nullptr);
    // Without a font there is no layout at all, not an empty one, so callers have to expect a null
    // pointer.
    EXPECT_EQ(ohneFont->LayoutChars(), nullptr);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { ohne._Write(w); }), fremd);

    // A name differing only in case finds the installed font.
    QByteArray klein = bytes;
    klein.replace("Kreide", "KREIDE");
    TGrafikFelder gross;
    TBytesStream s2(klein);
    TReader r2(&s2, 1024);
    gross._Read(&r2);
    EXPECT_EQ(dynamic_cast<TFeldGrafikText*>(gross.GetItems(0))->GraphicFont(), TestFont());
}

TEST_F(FeldGrafikTextTest, AnchoringWithShiftAlignsTheText)
{
    TGrafikFelder felder;
    TFeldGrafikText* feld = NewFeld(felder, QStringLiteral("A"));
    // Starting from the centre makes both outcomes visible: a plain move must leave the alignment
    // alone, and a move with shift must change it.
    feld->TextInfo()->SetAlignmentH(StringAlignmentCenter);
    feld->MoveRight(false);
    EXPECT_EQ(feld->TextInfo()->AlignmentH(), StringAlignmentCenter);
    feld->MoveRight(true);
    EXPECT_EQ(feld->TextInfo()->AlignmentH(), StringAlignmentFar);
    feld->MoveTop(true);
    EXPECT_EQ(feld->TextInfo()->AlignmentV(), StringAlignmentNear);
}

TEST_F(FeldGrafikTextTest, PaintsItsPictures)
{
    TGrafikFelder felder;
    TFeldGrafikText* feld = NewFeld(felder, QStringLiteral("AB"));
    feld->SetFontSize(200);
    QImage bild(800, 600, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    {
        // The graphics object lives in its own block so that painting has ended before the pixels
        // are read.
        TMyGraphics g(&bild, false, true);
        feld->Paint(&g);
    }
    // Counts dark pixels on the white canvas, each comparison adding 0 or 1. The grey limit of 64
    // takes in slightly lightened black but leaves out paler edge pixels.
    int32_t dunkel = 0;
    for (int32_t y = 0; y < bild.height(); ++y)
        for (int32_t x = 0; x < bild.width(); ++x)
            dunkel += qGray(bild.pixel(x, y)) < 64;
    EXPECT_GT(dunkel, 1000);
}

// A font saved under the name of a listed one, and the editor's apply, while fields use it: the pool's
// font takes new character records, the fields using it lay out anew with them, and what was laid out
// before (here by a field no list knows, which nobody lays out anew) keeps its records alive and paints
// as before (under AddressSanitizer nothing freed is read).
TEST_F(FeldGrafikTextTest, FontSavedUnderItsNameWhileFieldsUseIt)
{
    // Builds a font outside the pool. Both calls give the same name and differ only in character
    // width, so the second one meets a listed font.
    const auto tafel = [](int32_t Breite) {
        auto font = std::make_unique<TGraphicFont>();
        font->SetFilename(QStringLiteral("Tafel"));
        for (int32_t slot = 0; slot < 4; ++slot)
            font->SetCharInfo(slot, std::make_unique<TGFCharInfo>(Png(Breite, 200)));
        font->CalcFontMetrics();
        return font;
    };
    TestFont();
    TGraphicFont* font = GraphicFontsPool().AddNewFont(tafel(100));
    TGrafikFelder felder;
    // Gives access to the list whose fields are to be laid out anew when a font changes. The field
    // lose is in no list and therefore is not reached.
    GlobalFelderHook = [&] { return &felder; };
    TFeldGrafikText* a = NewFeld(felder, QStringLiteral("ABCD"));
    TFeldGrafikText* b = NewFeld(felder, QStringLiteral("DCBA"));
    TFeldGrafikText lose(layout.Bereich(), nullptr, 100, 100);
    lose.SetWidth(600);
    lose.SetHeight(400);
    lose.SetText(QStringLiteral("ABCD"));
    lose.SetFontSize(50);
    for (TFeldGrafikText* f : {a, b, &lose}) {
        f->SetGraphicFont(font);
        f->CreateBitmap(1, 1);
        ASSERT_NE(f->ShowBitmap(), nullptr);
    }
    const QImage vorher = a->ShowBitmap()->QtImage();
    const QImage loseVorher = lose.ShowBitmap()->QtImage();
    // Only the address is compared later. The layout of lose still holds the old record, so a new
    // record cannot be given the same address.
    const TGFCharInfo* alterSatz = font->CharInfo(0);

    // Saved under the same name: the listed font stays, with new records.
    EXPECT_EQ(GraphicFontsPool().AddNewFont(tafel(160)), font);
    EXPECT_NE(font->CharInfo(0), alterSatz);
    // A null bitmap shows that the old picture was dropped, and CreateBitmap must run again before
    // there is one to compare.
    EXPECT_EQ(a->ShowBitmap(), nullptr) << "laid out anew";
    EXPECT_EQ(b->ShowBitmap(), nullptr);
    a->CreateBitmap(1, 1);
    b->CreateBitmap(1, 1);
    EXPECT_FALSE(a->ShowBitmap()->QtImage() == vorher) << "painted with the wider characters";
    // Dropping only the bitmap forces a new painting from the layout that was kept. Otherwise the
    // old picture would be compared with itself.
    lose.FreeShowBitmap();
    lose.CreateBitmap(1, 1);
    EXPECT_TRUE(lose.ShowBitmap()->QtImage() == loseVorher) << "the old records are still there";

    // The editor's apply: new records in place, and the fields lay out anew.
    for (int32_t slot = 0; slot < 4; ++slot)
        font->SetCharInfo(slot, std::make_unique<TGFCharInfo>(Png(100, 200)));
    // The metrics are computed before the fields are told, so that their new layout works with the
    // values of the new records.
    font->CalcFontMetrics();
    GraphicFontChanged(font);
    EXPECT_EQ(a->ShowBitmap(), nullptr);
    a->CreateBitmap(1, 1);
    EXPECT_TRUE(a->ShowBitmap()->QtImage() == vorher) << "the narrow characters again";
    lose.CreateBitmap(1, 1);
    EXPECT_TRUE(lose.ShowBitmap()->QtImage() == loseVorher);
    // The hook refers to the local list, which ends with this test.
    GlobalFelderHook = nullptr;
}

} // namespace
