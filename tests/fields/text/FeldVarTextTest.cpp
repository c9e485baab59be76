/*
 * Checks the variable text field, whose text is split into paragraphs and parts: plain text,
 * variables that name a merge column, and functions such as counters and dates. The fixture resets
 * the global counters, merge data, view flags and clock, as the parts take their values from these
 * when the field is painted. The stream tests compare written bytes, build an older record item by
 * item and damage single bytes of a current one. Other tests convert a merge text field, paint
 * into pictures to check place and layout, and print two labels to a PDF file that pdftotext reads
 * back.
 */
#include "fields/text/FeldVarText.h"

#include "../../common/PixelDifference.h"
#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "TextFelder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "text/effects/TextInfo.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

struct FeldVarTextTest : ::testing::Test {
    TTestLayout layout;
    TTextFelder felder;

    void SetUp() override
    {
        // The counters are global and AdvanceAutoTextCounters moves them on, so each test has to
        // start again from 1.
        for (int i = 0; i < 4; ++i) {
            AutoTextAktStand[i] = 1;
            AutoTextStartWert[i] = 1;
            AutoTextEndWert[i] = AutoTextKeinEnde;
            AutoTextSchrittweite[i] = 1;
        }
        AutoTextKopien = 1;
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.Trennen();
        sd.SetDefault();
        sd.SetEditMode(true);
        sd.SetIsPrinting(false);
    }
    void TearDown() override
    {
        SeriendruckInfo().Trennen();
        AnsichtFlags = {};
        // An empty function removes the fixed clock a test may have set; otherwise later tests
        // would go on seeing its date.
        SetAutoTextClock({});
    }

    // A field of 60 × 30 mm whose text is set as a merge text would be.
    TFeldVarText* Neu(const QString& Text)
    {
        auto* feld = new TFeldVarText(layout.Bereich(), nullptr, 100, 50);
        feld->SetWidth(600);
        feld->SetHeight(300);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(20);
        // SetText does the splitting: references in guillemets become variables and known
        // placeholders in braces become functions. It is set after the font, and the caller has to
        // take charge of the field returned.
        feld->VarText()->SetText(Text, btjustLeft);
        return feld;
    }

    static void Namen()
    {
        TSeriendruckInfo& sd = SeriendruckInfo();
        // The column has to exist before the data is imported. The list that follows repeats its
        // name as the header and then holds one value for each record.
        sd.CreateNewFields({"Name"});
        sd.ImportDataBuffer({"Name", "Müller", "Schmidt"});
    }
};

// Returns a pointer into the field's text without checking the indices, so the part has to exist,
// and the pointer is of no use once the text is set anew. Kind 1 is a variable and kind 2 a
// function.
const TMyFormTextPart* Teil(const TFeldVarText& Feld, int32_t Para, int32_t Part)
{
    return Feld.VarText()->GetPara(Para)->GetPart(Part);
}

TEST_F(FeldVarTextTest, NewFieldHasItsOwnFontAndOneEmptyParagraph)
{
    // Unlike a plain text field, this one starts with a font of its own, Arial 10 in black, and
    // does not follow the region until UseParentFont is switched on.
    TFeldVarText feld(layout.Bereich(), nullptr, 10, 10);
    EXPECT_EQ(feld.FeldType(), ftVarText);
    EXPECT_EQ(feld.FeldName(), "Variabler Text");
    EXPECT_EQ(feld.DefinedFontInfo()->Name(), "Arial");
    EXPECT_EQ(feld.DefinedFontInfo()->Size(), 10);
    EXPECT_EQ(feld.DefinedFontInfo()->Color(), 0xFF000000u);
    EXPECT_FALSE(feld.UseParentFont());
    EXPECT_EQ(feld.TextFont(), feld.DefinedFontInfo());
    EXPECT_EQ(feld.AlignmentV(), StringAlignmentNear);
    EXPECT_EQ(feld.Abstand(), 0);
    EXPECT_FALSE(feld.InnerFill()->DoFill());
    EXPECT_FALSE(feld.DoOuterFill());
    EXPECT_EQ(feld.VarText()->ParaCount(), 1);
    EXPECT_TRUE(feld.VarText()->IsEmpty());
    EXPECT_TRUE(feld.IsSpecial());
    EXPECT_TRUE(feld.UseDatenquelle());
    feld.SetUseParentFont(true);
    EXPECT_EQ(feld.TextFont(), layout.Bereich()->CurrentFontInfo());
    EXPECT_EQ(feld.ParentFontInfo(), layout.Bereich()->CurrentFontInfo());
}

TEST_F(FeldVarTextTest, RecordRoundTripsByteExactAndCopiesKeepTheFill)
{
    // The second paragraph splits into the text before the counter, the counter, the text between,
    // the date and the rest with {kein}: five parts, with the functions at 1 and 3.
    TFeldVarText* feld = Neu(QStringLiteral("Sehr geehrte »Name«,\rLos {#A3} vom {&TT.MM.JJJJ} {kein}"));
    ASSERT_EQ(feld->VarText()->ParaCount(), 2);
    EXPECT_EQ(Teil(*feld, 0, 1)->Kind(), 1);
    EXPECT_EQ(Teil(*feld, 1, 1)->Kind(), 2);
    EXPECT_EQ(Teil(*feld, 1, 3)->Kind(), 2);
    EXPECT_EQ(feld->VarText()->GetPara(1)->PartsCount(), 5) << "{kein} is no placeholder and stays text";
    // These values differ from those of a new field, so an item that reading leaves out would show
    // as the default.
    feld->SetUseParentFont(true);
    feld->SetAbstand(15);
    feld->SetAlignmentV(StringAlignmentCenter);
    feld->SetDoOuterFill(true);
    feld->InnerFill()->SetDoFill(true);
    feld->PutRotate(0.5);
    felder.Add(feld);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TTextFelder gelesen;
    // The field belongs to gelesen, which therefore has to outlive back, the clone's source and
    // the copy's source.
    auto* back = ReadSingleFeld<TFeldVarText>(gelesen, bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->VarText()->AsString(), feld->VarText()->AsString());
    EXPECT_TRUE(back->UseParentFont());
    EXPECT_EQ(back->Abstand(), 15);
    EXPECT_EQ(back->AlignmentV(), StringAlignmentCenter);
    EXPECT_EQ(back->DefinedFontInfo()->Name(), "Liberation Sans");
    EXPECT_TRUE(back->InnerFill()->DoFill());
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    // Undo snapshots are clones, a duplicate is a copy: both keep the fill the set-up switches off.
    std::unique_ptr<TFeldBasis> clone(felder.CloneFeld(back));
    EXPECT_EQ(clone->ID(), back->ID());
    auto* klon = dynamic_cast<TFeldVarText*>(clone.get());
    ASSERT_TRUE(klon);
    EXPECT_TRUE(klon->InnerFill()->DoFill());
    // Comparing the written text covers the format of each part as well, which AsString would not
    // show.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { klon->VarText()->Write(w); }),
              WrittenBytes([&](TWriter* w) { back->VarText()->Write(w); }));
    std::unique_ptr<TFeldBasis> copy(felder.CopyFeld(back, 10, 0));
    auto* kopie = dynamic_cast<TFeldVarText*>(copy.get());
    ASSERT_TRUE(kopie);
    EXPECT_TRUE(kopie->InnerFill()->DoFill());
    EXPECT_EQ(kopie->VarText()->AsString(), feld->VarText()->AsString());
    EXPECT_EQ(kopie->Abstand(), 15);
    // The copy's text asks the copy, not the source.
    SeriendruckInfo().SetEditMode(false);
    QString wert;
    // Calls the handler as the text itself does when it needs a value: the function comes without
    // its braces and the result goes into the last argument.
    kopie->VarText()->OnFuncRequest(kopie->VarText(), QStringLiteral("#A3"), wert);
    EXPECT_EQ(wert, "001");
}

// The record of sub-version 21: base record without ID and snapping, surface, then the field's own
// items with a formatted text of stream version 1 (a Boolean marks variable parts).
QByteArray RecordV21()
{
    // Items are read by position, without names, so the order of these calls is the format. Moving
    // or dropping one shifts everything behind it.
    return WrittenBytes([](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(FeldTypeCode(ftVarText));
        w->WriteInteger(-1);
        // The last two of these are the width and the height; the reading test checks the 500.
        for (double v : {120.0, 60.0, 500.0, 200.0})
            w->WriteFloat(v);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteFloat(0);
        w->WriteBoolean(false);
        TFeldSchatten schatten;
        schatten.Write(w);
        w->WriteBoolean(false); // not fixed
        w->WriteBoolean(true);  // outer line
        w->WriteBoolean(false); // no fill
        TLineInfo(bfVert, 0xFF00FFFF, 0xFF0000FF, 5.0f).Write(w);
        TFillInfo(bfVert, 0xFF0000FF, 0xFF00FFFF, false, frtNone).Write(w);
        TFontInfo(QStringLiteral("Courier New"), 14, 0xFF000080).Write(w);
        w->WriteBoolean(false);
        w->WriteFloat(8);
        // As a StringAlignment the 2 is StringAlignmentFar, which the test expects for the
        // vertical alignment.
        w->WriteInteger(2);
        w->WriteInteger(1); // formatted text, version 1
        w->WriteBoolean(true);
        w->WriteInteger(btjustCenter);
        for (int i = 0; i < 5; ++i)
            w->WriteFloat(0);
        w->WriteInteger(mftldEinzeilig);
        w->WriteFloat(1);
        w->WriteFloat(0);
        w->WriteFloat(0);
        w->WriteInteger(int64_t(0));
        // Writes one part. The true at its start announces a part, and the Boolean behind it does
        // what a kind number does in the current form. A variable has one item more at its end,
        // the name of its column.
        auto teil = [w](bool Variable, const QString& Text, TMFTTerminator Ende) {
            w->WriteBoolean(true);
            w->WriteBoolean(Variable);
            w->WriteString(Text);
            w->WriteInteger(Ende);
            w->WriteString(QString());
            w->WriteFloat(double(MftDefaultSize));
            w->WriteInteger(bsIndefinite);
            w->WriteInteger(bsIndefinite);
            w->WriteInteger(int64_t(0));
            w->WriteBoolean(false);
            w->WriteBoolean(false);
            w->WriteInteger(mftuNone);
            w->WriteBoolean(false);
            w->WriteInteger(int64_t(0));
            w->WriteInteger(int64_t(0));
            if (Variable)
                w->WriteString(QStringLiteral("Name"));
        };
        // Three parts make up the paragraph: a word that ends with a space, the variable, and an
        // empty part that carries the paragraph end. Read back they give Herr, a space, the name
        // in guillemets and the line break.
        teil(false, QStringLiteral("Herr"), mfttSpace);
        teil(true, QStringLiteral("\u00A4"), mfttVarBreak);
        teil(false, QString(), mfttParaEnd);
        // This false stands where another part would be announced and ends the parts; the next one
        // ends the paragraphs.
        w->WriteBoolean(false);
        w->WriteBoolean(false);
    });
}

TEST_F(FeldVarTextTest, OlderSubVersionsReadIntoTheirValues)
{
    TBytesReader r(RecordV21(), 21);
    // The marker and the type code are taken off by hand, because _Read expects to start behind
    // them.
    ASSERT_TRUE(r->ReadBoolean());
    std::unique_ptr<TFeldBasis> feld(felder.CreateFeld(r->ReadInteger()));
    feld->_Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    auto* text = dynamic_cast<TFeldVarText*>(feld.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Width(), 500);
    // The old record holds no ID, so the field is left with 0.
    EXPECT_EQ(text->ID(), 0);
    EXPECT_TRUE(text->DoOuterFill());
    EXPECT_EQ(text->DefinedFontInfo()->Name(), "Courier New");
    EXPECT_EQ(text->DefinedFontInfo()->Color(), 0xFF000080u);
    EXPECT_EQ(text->Abstand(), 8);
    EXPECT_EQ(text->AlignmentV(), StringAlignmentFar);
    ASSERT_EQ(text->VarText()->ParaCount(), 1);
    EXPECT_EQ(text->VarText()->GetPara(0)->Justification.Get(), btjustCenter);
    EXPECT_EQ(text->VarText()->AsString(), "Herr «Name»\r\n");
    const auto* var = dynamic_cast<const TMyFormTextVariable*>(Teil(*text, 0, 1));
    ASSERT_TRUE(var);
    EXPECT_EQ(var->VarName(), "Name");
    // Written again, it is the current record.
    EXPECT_EQ(text->VarText()->ReadVersion(), 1);
    // The second pass writes the text that was read from the old form and reads it with the
    // current reader, so a part that only looks right in memory would be noticed.
    TBytesReader again(RecordBytes(text));
    ASSERT_TRUE(again->ReadBoolean());
    EXPECT_EQ(again->ReadInteger(), FeldTypeCode(ftVarText));
    // Reading needs neither a region nor a size, since both the position and the size come from
    // the record.
    TFeldVarText back(nullptr, nullptr, 0, 0);
    back._Read(again.get());
    EXPECT_EQ(back.VarText()->AsString(), "Herr «Name»\r\n");
}

TEST_F(FeldVarTextTest, DamagedRecordsRaiseTheReadError)
{
    std::unique_ptr<TFeldVarText> feld(Neu(QStringLiteral("Los {#A3} für »Name«")));
    const QByteArray rumpf = Rumpf(feld.get());
    auto lies = [](TReader* r) {
        TFeldVarText back(nullptr, nullptr, 0, 0);
        back._Read(r);
    };
    // Every shortened form of the body has to end in the read error, not in a field that is half
    // filled.
    ExpectEveryTruncationRefused(rumpf, CurrentSubVersion, lies);

    // The last part record's kind, the text's version, the vertical alignment: each damaged alone.
    const qsizetype textStart = rumpf.size() - WrittenBytes([&](TWriter* w) { feld->VarText()->Write(w); }).size();
    QByteArray versionDrei = rumpf;
    // The text is the last item of the body. Its first byte is the type tag of the version number
    // and the next one holds the value, so only the version changes here.
    versionDrei[textStart + 1] = 3;
    QByteArray alignment = rumpf;
    // The alignment stands directly before the text and takes two bytes, tag and value. Two bytes
    // back is its tag, which now announces a string.
    alignment[textStart - 2] = char(vaString);
    const struct {
        const char* Fall;
        QByteArray Bytes;
        const char* Meldung;
    } faelle[] = {
        {"text of a newer version", versionDrei, "Stream-Lesefehler"},
        {"a string for the alignment", alignment, "Ungültiger Eigenschaftswert"},
    };
    // The two kinds of damage give different messages: a version the text does not know is a
    // general stream error, a wrong type an invalid property value.
    for (const auto& f : faelle) {
        TBytesReader r(f.Bytes);
        try {
            lies(r.get());
            ADD_FAILURE() << f.Fall << " was read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(f.Meldung)) << f.Fall;
        }
    }
}

TEST_F(FeldVarTextTest, VariablesShowNamesWhileEditingAndValuesOtherwise)
{
    Namen();
    std::unique_ptr<TFeldVarText> feld(Neu(QStringLiteral("»Name« {#A3} {&TT.MM.JJJJ}")));
    SetAutoTextClock([] { return 46000.0; }); // 9 December 2025
    QImage image(800, 500, QImage::Format_ARGB32);
    // The picture is not examined and not even cleared. The parts fetch their values during
    // painting, and those values are what the test reads.
    auto male = [&] {
        TMyGraphics g(&image, false, true);
        feld->Paint(&g);
    };
    male();
    const TMyFormTextVariable* var = nullptr;
    std::vector<const TMyFormTextFunction*> funktionen;
    // Collects the variable and, in their order in the text, the functions: the counter comes
    // first and the date second. The pointers stay good for the second painting because the text
    // is not set again.
    for (int32_t i = 0; i < feld->VarText()->GetPara(0)->PartsCount(); ++i) {
        if (const auto* v = dynamic_cast<const TMyFormTextVariable*>(Teil(*feld, 0, i)))
            var = v;
        if (const auto* f = dynamic_cast<const TMyFormTextFunction*>(Teil(*feld, 0, i)))
            funktionen.push_back(f);
    }
    ASSERT_EQ(funktionen.size(), 2u);
    const TMyFormTextFunction* zaehler = funktionen[0];
    ASSERT_TRUE(var && zaehler);
    EXPECT_TRUE(var->VarText().isEmpty()) << "while editing the part shows its name and asks for no value";
    EXPECT_EQ(zaehler->FuncValue(), "001") << "functions show their values also while editing";

    SeriendruckInfo().SetEditMode(false);
    // Records count from 0, so this is Schmidt. The field has to take over the record, and the
    // counter has to move to 2, before the next painting asks for the values.
    SeriendruckInfo().SetFilteredNo(1);
    feld->UpdateSDInfos();
    AdvanceAutoTextCounters();
    male();
    EXPECT_EQ(var->VarText(), "Schmidt");
    EXPECT_EQ(zaehler->FuncValue(), "002");
    EXPECT_EQ(funktionen[1]->FuncValue(), "09.12.2025");
}

TEST_F(FeldVarTextTest, OverviewTextIsTheFirstLine)
{
    std::unique_ptr<TFeldVarText> feld(Neu(QStringLiteral("Kopf »Name«\rZweite")));
    // The overview takes the first paragraph without its line break and shows the variable by
    // name; the design view puts the type name in its place.
    EXPECT_EQ(feld->GetText(0, false), "Kopf «Name»");
    AnsichtFlags.DesignView = true;
    EXPECT_EQ(feld->GetText(0, false), "Variabler Text");
    AnsichtFlags.DesignView = false;

    // With an empty first line there is nothing to show.
    feld->VarText()->SetText(QStringLiteral("\rZweite"), btjustLeft);
    // The type name stands in for an empty first line, except when printing without editing: then
    // the result is empty, so that no substitute gets on paper.
    const struct {
        bool Printing;
        bool Edit;
        const char* Text;
    } faelle[] = {{false, false, "Variabler Text"}, {true, true, "Variabler Text"}, {true, false, ""}};
    for (const auto& f : faelle) {
        AnsichtFlags.Printing = f.Printing;
        EXPECT_EQ(feld->GetText(0, f.Edit), QString::fromUtf8(f.Text)) << f.Printing << f.Edit;
    }
}

TEST_F(FeldVarTextTest, ConversionFromAMergeTextField)
{
    TFeldText text(layout.Bereich(), nullptr, 100, 80);
    text.SetID(77);
    text.SetWidth(500);
    text.SetHeight(250);
    text.PutRotate(0.25);
    text.Schatten()->SetArt(saSchatten);
    text.SetDoOuterFill(true);
    // Switched on deliberately: the conversion carries over the outer fill but not the inner one,
    // which has to be off in the result.
    text.InnerFill()->SetDoFill(true);
    text.SetUseParentFont(false);
    text.DefinedFontInfo()->SetName(QStringLiteral("Courier New"));
    text.SetAbstand(12);
    text.TextInfo()->SetAlignmentV(StringAlignmentFar);
    text.TextInfo()->SetAlignmentH(StringAlignmentFar);
    // The source has a fixed text as well as a merge text. With merging on, the conversion has to
    // take the merge text, and its two lines show which one was used.
    text.SetText(QStringLiteral("fest"));
    text.SetSeriendruck(true);
    text.SetSDText(QStringLiteral("Kunde {#A3}\rHerr »Name«"));

    // The result is a new field that belongs to the caller and has the same ID as its source. The
    // source is still readable, which the comparisons below make use of.
    const std::unique_ptr<TFeldVarText> feld = TFeldVarText::ConvertFrom(&text);
    EXPECT_EQ(feld->FeldType(), ftVarText);
    EXPECT_EQ(feld->ID(), 77);
    EXPECT_EQ(feld->PosX(), text.PosX());
    EXPECT_EQ(feld->Width(), 500);
    EXPECT_EQ(feld->Height(), 250);
    EXPECT_NEAR(feld->Rotate(), text.Rotate(), 1e-6);
    EXPECT_EQ(feld->Schatten()->Art(), saSchatten);
    EXPECT_TRUE(feld->DoOuterFill());
    EXPECT_FALSE(feld->InnerFill()->DoFill());
    EXPECT_EQ(feld->DefinedFontInfo()->Name(), "Courier New");
    EXPECT_FALSE(feld->UseParentFont());
    EXPECT_EQ(feld->Abstand(), 12);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentFar);
    ASSERT_EQ(feld->VarText()->ParaCount(), 2);
    const TMyFormTextParagraph* zweite = feld->VarText()->GetPara(1);
    int32_t variablen = 0;
    // Counts by kind and not by position: the second line holds exactly one reference.
    for (int32_t i = 0; i < zweite->PartsCount(); ++i)
        variablen += zweite->GetPart(i)->Kind() == 1;
    EXPECT_EQ(variablen, 1);
    // The plain field has one horizontal alignment for its whole text, while here each paragraph
    // has its own, so each of them has to receive it.
    for (int32_t p = 0; p < 2; ++p)
        EXPECT_EQ(feld->VarText()->GetPara(p)->Justification.Get(), text.TextInfo()->AktJustification());
    EXPECT_EQ(Teil(*feld, 0, 1)->Kind(), 2) << "the counter became a function part";
}

TEST_F(FeldVarTextTest, ShiftPlacementSetsTheVerticalAlignment)
{
    std::unique_ptr<TFeldVarText> feld(Neu(QStringLiteral("x")));
    // With false only the relation to the frame changes; the text stays at the top.
    feld->MoveBottom(false);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentNear);
    EXPECT_EQ(feld->RelYPos(), rypRahmenUnten);
    // The order makes each step a real change: from the top to the bottom, to the centre and back
    // to the top. A call that did nothing would be noticed.
    const struct {
        void (TFeldVarText::*Move)(bool);
        StringAlignment Alignment;
    } faelle[] = {{&TFeldVarText::MoveBottom, StringAlignmentFar},
                  {&TFeldVarText::MoveVCenter, StringAlignmentCenter},
                  {&TFeldVarText::MoveTop, StringAlignmentNear}};
    for (const auto& f : faelle) {
        (feld.get()->*f.Move)(true);
        EXPECT_EQ(feld->AlignmentV(), f.Alignment);
    }
}

// The bounds of the dark pixels of a picture.
QRect Dunkel(const QImage& Image)
{
    // Starts as a null rectangle and grows by one pixel rectangle at a time. If no pixel is dark
    // it stays null, and callers test for that with isEmpty.
    QRect r;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qGray(Image.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

QImage Bild(TFeldBasis* Feld)
{
    QImage image(900, 600, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so without the white ground Dunkel could find pixels
    // that nobody painted.
    image.fill(Qt::white);
    TMyGraphics g(&image, false, true);
    Feld->Paint(&g);
    return image;
}

TEST_F(FeldVarTextTest, PaintsInItsTextRectangleAlignedAndTurnedWithTheField)
{
    std::unique_ptr<TFeldVarText> feld(Neu(QStringLiteral("HHHHHH")));
    // The inset of 20 is 2 mm on every side. The limits below allow one pixel more, because
    // smoothed edges and the cut to whole numbers can shift a bound.
    feld->SetAbstand(20);
    const QRect oben = Dunkel(Bild(feld.get()));
    const TGPRectF w = feld->WinRect();
    ASSERT_FALSE(oben.isEmpty());
    EXPECT_GE(oben.left(), int(w.X + 20) - 1);
    EXPECT_GE(oben.top(), int(w.Y + 20) - 1);
    EXPECT_LT(oben.bottom(), int(w.Y + w.Height / 2));

    feld->SetAlignmentV(StringAlignmentFar);
    const QRect unten = Dunkel(Bild(feld.get()));
    EXPECT_GT(unten.top(), int(w.Y + w.Height / 2));
    EXPECT_LE(unten.bottom(), int(w.Y + w.Height - 20) + 1);
    // The vertical alignment may only move the line, so its width has to stay the same.
    EXPECT_EQ(unten.width(), oben.width());

    // A quarter turn stands the line upright.
    feld->SetAlignmentV(StringAlignmentCenter);
    feld->PutFldAngle(90);
    const QRect gedreht = Dunkel(Bild(feld.get()));
    // Six letters in a line are much wider than high. After the quarter turn the height has to be
    // more than three times the width.
    EXPECT_GT(gedreht.height(), 3 * gedreht.width());

    // An empty text shows its marker.
    feld->PutFldAngle(0);
    feld->VarText()->SetText(QString(), btjustLeft);
    // The text takes over the paragraph from the unique_ptr.
    feld->VarText()->AddPara(std::make_unique<TMyFormTextParagraph>(feld->VarText(), true));
    EXPECT_FALSE(Dunkel(Bild(feld.get())).isEmpty());

    // The design view shows the type name only, and no text is laid out.
    feld->VarText()->SetText(QStringLiteral("HHHHHH"), btjustLeft);
    AnsichtFlags.DesignView = true;
    Bild(feld.get());
    // The text was set again above, so its parts are new and have no pieces from earlier
    // paintings. Any found here would come from the design view.
    EXPECT_EQ(Teil(*feld, 0, 0)->SubPartsCount(), 0);
}

// A formatted text far longer than its field, as many paragraphs or as one paragraph of thousands of
// variables, shows its first lines as a text of those lines alone does, pixel for pixel, with the
// names while editing and with the values otherwise; what lies below the field is not laid out.
TEST_F(FeldVarTextTest, ALongTextShowsItsFirstLinesAsThoseLinesAlone)
{
    Namen();
    const auto absaetze = [](int N) {
        QString t;
        for (int i = 0; i < N; ++i)
            t += QStringLiteral("Zeile %1 »Name« und »Name«\r").arg(i);
        // Drops the last carriage return, which would otherwise begin another, empty paragraph.
        return t.chopped(1);
    };
    // Here the last space is dropped, so that this text too ends with a variable.
    const auto variablen = [](int N) { return QStringLiteral("»Name« ").repeated(N).chopped(1); };
    const struct {
        const char* Name;
        QString Kurz, Lang;
    } texte[] = {
        {"paragraphs", absaetze(30), absaetze(5000)},
        {"one paragraph", variablen(300), variablen(20000)},
    };
    for (const bool werte : {false, true}) {
        // While editing the names are laid out, otherwise the values, here Schmidt from record 1.
        // The two differ in width, so the lines break at different places and both ways need
        // checking.
        SeriendruckInfo().SetEditMode(!werte);
        SeriendruckInfo().SetFilteredNo(1);
        for (const auto& text : texte) {
            SCOPED_TRACE(std::string(text.Name) + (werte ? ", values" : ", names"));
            std::unique_ptr<TFeldVarText> kurz(Neu(text.Kurz)), lang(Neu(text.Lang));
            for (TFeldVarText* f : {kurz.get(), lang.get()}) {
                // Aligned to the bottom or the centre, the first lines would move with the height
                // of the whole text, and the two pictures could not be equal.
                f->SetAlignmentV(StringAlignmentNear);
                f->UpdateSDInfos();
            }
            const QImage soll = Bild(kurz.get());
            const QImage ist = Bild(lang.get());
            // Makes sure there is something to compare, as two white pictures would also be equal.
            ASSERT_FALSE(Dunkel(ist).isEmpty());
            EXPECT_EQ(PixelDifference(ist, soll).first, 0);
            // The last part of the long text holds no layout: no pieces, no font, no value.
            const TMyFormText* t = lang->VarText();
            const TMyFormTextParagraph* letzter = t->GetPara(t->ParaCount() - 1);
            // The very last part carries the paragraph end, and the one before it is the last
            // variable. The cast further down depends on both texts ending with a reference.
            const TMyFormTextPart* ende = letzter->GetPart(letzter->PartsCount() - 2);
            EXPECT_EQ(ende->SubPartsCount(), 0);
            EXPECT_EQ(ende->Font(), nullptr);
            EXPECT_TRUE(static_cast<const TMyFormTextVariable*>(ende)->VarText().isEmpty());
        }
    }
}

TEST_F(FeldVarTextTest, PrintedLabelsHoldSearchableValues)
{
    // The data comes first, then edit mode goes off and both printing flags go on, so the labels
    // carry values and not references.
    Namen();
    SeriendruckInfo().SetEditMode(false);
    SeriendruckInfo().SetIsPrinting(true);
    AnsichtFlags.Printing = true;
    std::unique_ptr<TFeldVarText> feld(Neu(QStringLiteral("Nr. {#A3} »Name«")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPrinter printer(TPrinterEnumerator{});
    const QString file = dir.filePath("vartext.pdf");
    printer.SetFileName(file);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    for (int32_t record = 0; record < 2; ++record) {
        // Record, field, painting and counter have to follow in this order: the counter moves on
        // only when its label is painted, so the first label gets 001 together with Müller.
        SeriendruckInfo().SetFilteredNo(record);
        feld->UpdateSDInfos();
        {
            TMyGraphics g(&printer, false);
            // Without a new page the second label has to be moved, here by 40 mm, or it would be
            // printed over the first.
            g.TranslateTransform(100, 100 + 400 * record);
            feld->Paint(&g);
        }
        AdvanceAutoTextCounters();
    }
    // The file is complete only after this call, so the tool is started afterwards.
    printer.EndDoc();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // Line breaks and runs of spaces become single spaces, so a label can be searched for as one
    // string.
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    const qsizetype erstes = out.indexOf(QStringLiteral("Nr. 001 Müller"));
    EXPECT_GE(erstes, 0) << qPrintable(out);
    // The second label has to follow the first; a label that is missing gives -1 and fails here
    // too.
    EXPECT_GT(out.indexOf(QStringLiteral("Nr. 002 Schmidt")), erstes) << qPrintable(out);
    // The letters are the text: no second, invisible copy of the words lies over them.
    EXPECT_EQ(out.count(QStringLiteral("Müller")), 1) << qPrintable(out);
}

} // namespace
