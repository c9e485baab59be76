// The nutrition table field: its rows from the nutrition data, its labels in several languages, its
// record and its painting.
#include "fields/nutrition/FeldNWKTabelle.h"

#include "../../document/TestLayout.h"
#include "common/StreamBytes.h"
#include "common/ToolOutput.h"
#include "platform/printing/Printer.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fills/Fuellungen.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The nutrition data is the program's one: each test starts from a cleared document.
struct NWKTabelle : ::testing::Test {
    void SetUp() override { NWKInfos().Clear(); }
    // The second clearing keeps amounts set here from reaching tests of other fixtures that read
    // the same NWKInfos() later in the process.
    void TearDown() override { NWKInfos().Clear(); }

    static QByteArray Record(TFeldNWKTabelle* Feld) { return RecordBytes(Feld); }

    // Reads a record the way the field list does: marker and type code first.
    static std::unique_ptr<TFeldNWKTabelle> Gelesen(const QByteArray& Bytes)
    {
        TBytesReader r(Bytes);
        // These two values have to be taken before _Read, which starts behind them. EXPECT is used
        // instead of ASSERT because ASSERT_* can only return from a void function and this one
        // returns the field.
        EXPECT_TRUE(r->ReadBoolean());
        EXPECT_EQ(r->ReadInteger(), 0xFF17);
        auto feld = std::make_unique<TFeldNWKTabelle>(nullptr, nullptr, 0, 0);
        feld->_Read(r.get());
        // Bytes left over mean that the reader took fewer values than the writer stored, even if
        // the values it did take look right.
        EXPECT_EQ(r->BytesLeft(), 0);
        return feld;
    }
};

// Collects the row texts in table order, so one comparison checks number, order and wording
// together.
QStringList Arten(const TNWKTabZeilen& Zeilen)
{
    QStringList list;
    for (const auto& z : Zeilen)
        list << z->Text;
    return list;
}

} // namespace

TEST_F(NWKTabelle, ANewTableIsGermanWithTheMandatoryRows)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    EXPECT_EQ(feld.Titel, QStringLiteral("Ernährungs-Navigation"));
    EXPECT_TRUE(feld.TitelInTab);
    EXPECT_TRUE(feld.TitelFuellung->DoFill());
    EXPECT_FALSE(feld.UmrahmungZeigen);
    EXPECT_EQ(feld.Sprache(0), NWKSpracheDeutsch());
    EXPECT_EQ(feld.Sprache(1), NWKSpracheKeine());
    // The data is cleared, so these seven rows appear without an amount having been set. Other
    // rows need an amount to show up, as the vitamin in the next test does.
    EXPECT_EQ(Arten(feld.TabZeilen()),
              QStringList({"Energie", "Fett", "davon gesättigte Fettsäuren", "Kohlenhydrate", "davon Zucker", "Eiweiß",
                           "Salz"}));
    EXPECT_EQ(feld.CalcFeldName(), QStringLiteral("NW-Tabelle"));
    EXPECT_TRUE(feld.TabSpalten()->GetSpalte(tsaPortG)->Anzeigen);
    EXPECT_FALSE(feld.TabSpalten()->GetSpalte(tsa100G)->Anzeigen);
}

TEST_F(NWKTabelle, VitaminsGoToTheirOwnListAndLabelsJoinTheUsedLanguages)
{
    // The amount is set before the field is built and no UpdateValues call follows, so the field
    // has to find the vitamin by itself. 40 is above the 12 from which vitamin C is shown.
    NWKInfos().FindAngabe(nwkVitaminC)->SetMenge100(40);
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    EXPECT_EQ(feld.TabZeilen().size(), 7u);
    ASSERT_EQ(feld.Vitamine().size(), 1u);
    EXPECT_TRUE(feld.HatVitOrMin());

    // Slot 1 stays empty between German in slot 0 and English in slot 2. The label must skip it:
    // "Fett / fat" with one separator, not two.
    feld.SetSprache(2, NWKSprachen()->GetSprache(nwkEnglisch));
    EXPECT_EQ(feld.TabZeilen()[1]->Text, QStringLiteral("Fett / fat"));
    // Equal words are not merged: each language in use adds its own term, even if it reads the
    // same.
    EXPECT_EQ(feld.Vitamine()[0]->Text, QStringLiteral("Vitamin C / Vitamin C"));
}

TEST_F(NWKTabelle, RecordRoundTripsByteExactWithColumnWidths)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 100, 200);
    // The settings from here on mostly differ from a new field's, so a value lost in reading falls
    // back to its default and changes the bytes compared below.
    feld.TabSpalten()->GetSpalte(tsaPortG)->PutBreite(250);
    feld.TabSpalten()->GetSpalte(tsa100G)->Anzeigen = true;
    feld.VMSpalten()->GetSpalte(tsaPortP)->Titel = QStringLiteral("$ #");
    feld.SetSprache(1, NWKSprachen()->GetSprache(nwkFranzoesisch));
    feld.UmrahmungZeigen = true;
    feld.ZeFuellung = tzfWechselZ;
    feld.PortHinweis = QStringLiteral("# ergibt @");
    const QByteArray bytes = Record(&feld);
    auto gelesen = Gelesen(bytes);
    // Comparing whole records covers each stored value without naming it. A value added to the
    // record is only really tested if it is also moved off its default above.
    EXPECT_EQ(Record(gelesen.get()), bytes);
    // TextBreite is 10 less than the 250 put in as the column width, while Breite, checked on the
    // copy below, gives the 250 itself. The two must not be swapped.
    EXPECT_FLOAT_EQ(gelesen->TabSpalten()->GetSpalte(tsaPortG)->TextBreite(), 240);

    TFeldNWKTabelle klon(&feld);
    EXPECT_EQ(Record(&klon), bytes);
    EXPECT_FLOAT_EQ(klon.TabSpalten()->GetSpalte(tsaPortG)->Breite(), 250);
}

TEST_F(NWKTabelle, HostileRecordsGiveDefaultsOrTheReadError)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    QByteArray bytes = Record(&feld);
    // Every shortened record is refused.
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* reader) {
        // The callback reads from the marker on, so cuts inside the marker and the type code are
        // tried as well. The target is new on each call and carries nothing over from a half-read
        // record.
        reader->ReadBoolean();
        reader->ReadInteger();
        TFeldNWKTabelle ziel(nullptr, nullptr, 0, 0);
        ziel._Read(reader);
    });

    // Language 255 and enumeration 200 read as no language and as the defaults.
    TFeldNWKTabelle roh(nullptr, nullptr, 0, 0);
    // The casts store numbers outside the enumerations, and the field's own writer then produces
    // the damaged record. Only reading it back has to turn them into tztKeiner and tlTop.
    roh.ZeAbstTrenner = TNWKTabZeTrenner(200);
    roh.InhVAlignment = TTextLayout(200);
    QByteArray feindlich = Record(&roh);
    // The language of slot B is stored as 0; make it 255 (a single byte of the smallest integer tag).
    const QByteArray sprachen = WrittenBytes([](TWriter* w) {
        // The pattern is the four language slots, German as 1 and three empty ones as 0, followed
        // by the separator text. The separator makes a chance match earlier in the record
        // unlikely, which matters because indexOf takes the first one.
        w->WriteInteger(1);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteString(QStringLiteral(" / "));
    });
    const qsizetype pos = feindlich.indexOf(sprachen);
    // indexOf gives -1 on a miss, which is no position for replace, so the test has to stop here.
    ASSERT_GE(pos, 0);
    const QByteArray neu = WrittenBytes([](TWriter* w) {
        w->WriteInteger(1);
        w->WriteInteger(255);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteString(QStringLiteral(" / "));
    });
    // The length replaced is that of the old values. The new ones may take a different number of
    // bytes; what follows them just moves along.
    feindlich.replace(pos, sprachen.size(), neu);
    auto gelesen = Gelesen(feindlich);
    EXPECT_EQ(gelesen->Sprache(1), NWKSpracheKeine());
    EXPECT_EQ(gelesen->ZeAbstTrenner, tztKeiner);
    EXPECT_EQ(gelesen->InhVAlignment, tlTop);
}

TEST_F(NWKTabelle, PaintsTheTableIntoItsRectangle)
{
    NWKInfos().Energie()->SetMenge100(1000);
    NWKInfos().Fett()->SetMenge100(12.5);
    NWKInfos().FindAngabe(nwkVitaminA)->SetMenge100(300);
    TTestLayout layout;
    TFeldNWKTabelle feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetSprache(1, NWKSprachen()->GetSprache(nwkEnglisch));
    feld.SetPosX(0);
    feld.SetPosY(0);
    feld.SetWidth(700);
    feld.SetHeight(900);
    QImage bild(700, 900, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    {
        // The inner block destroys g before the pixels are counted, so no painting is still open
        // on the picture.
        TMyGraphics g(&bild, false, true);
        feld.Paint(&g);
    }
    // The orange title band stands at the top, and the table is written below it.
    int orange = 0, dunkel = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            // A narrow range round a full orange: (255, 165, 0) counts, while edge pixels blended
            // with white or text do not.
            if (qRed(p) > 240 && qGreen(p) > 150 && qGreen(p) < 180 && qBlue(p) < 20)
                ++orange;
            // Dark text and lines count here. The orange has a qGray of about 170, so no pixel is
            // counted in both sums.
            if (qGray(p) < 60)
                ++dunkel;
        }
    // Both limits are low bounds for presence, not for layout: 1000 pixels are less than two full
    // lines of the 700 wide picture.
    EXPECT_GT(orange, 1000);
    EXPECT_GT(dunkel, 500);
}

TEST_F(NWKTabelle, SeparateVitaminTableInFourLanguagesPrintsEveryNoteInAllFour)
{
    NWKInfos().Energie()->SetMenge100(1000);
    NWKInfos().FindAngabe(nwkVitaminA)->SetMenge100(300);
    NWKInfos().FindAngabe(nwkVitaminC)->SetMenge100(40);
    NWKInfos().FindAngabe(nwkCalcium)->SetMenge100(400);
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    feld.ChangeWinRect(0, 0, 1800, 2600);
    const TNWKSprache sprachen[] = {nwkDeutsch, nwkEnglisch, nwkFranzoesisch, nwkItalienisch};
    for (int i = 0; i < 4; ++i)
        feld.SetSprache(i, NWKSprachen()->GetSprache(sprachen[i]));
    feld.VMInTab = false;
    // Called after the languages and VMInTab are set, so that the rows are worked out for the
    // separate table before HatVitOrMin is asked and the field is painted.
    feld.UpdateValues();
    ASSERT_TRUE(feld.HatVitOrMin());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPrinter printer(TPrinterEnumerator{});
    const QString file = dir.filePath("vitamine.pdf");
    // File name and scaling are set before BeginDoc starts the document. Further down, g has to be
    // gone before EndDoc, and EndDoc has to finish the file before pdftotext opens it.
    printer.SetFileName(file);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        TMyGraphics g(&printer, false);
        g.TranslateTransform(100, 100);
        feld.Paint(&g);
    }
    printer.EndDoc();
    QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")}));
    text.replace(QChar(0x202F), u' ');
    // Line breaks in the tool's output become single spaces. The expected terms go through
    // simplified() too, so a note that wraps in the narrow table is still found.
    text = text.simplified();
    for (TNWKSprache s : sprachen) {
        const TNWKSprachenInfo* info = NWKSprachen()->GetSprache(s);
        for (TNWKAngabenArt art : {nwkRM, nwkNRV, nwkVitaminGr, nwkMineralstoffGr, nwkVitaminA})
            EXPECT_TRUE(text.contains(info->GetBegriff(art).simplified()))
                << qPrintable(info->GetBegriff(art)) << " missing in: " << qPrintable(text.left(600));
    }
    // The separate table ends with its own NRV line; the main table's notes have none.
    EXPECT_EQ(text.count(QStringLiteral("NRV =")), 1);
    // The German row is spelt as the regulation's German text spells it.
    EXPECT_EQ(NWKSprachen()->GetSprache(nwkDeutsch)->GetBegriff(nwkCalcium), QStringLiteral("Calcium"));
    EXPECT_TRUE(text.contains(QStringLiteral("Calcium"))) << qPrintable(text.left(600));
    EXPECT_FALSE(text.contains(QStringLiteral("Kalcium"))) << qPrintable(text.left(600));
}
