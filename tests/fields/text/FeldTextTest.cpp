/*
 * Checks the text field from construction to the printed page: its defaults, its current and older
 * stream records, the texts it displays, its painting and its PDF output. A fixture puts the
 * global counters, merge data and view flags into a known state before each test, because what a
 * field shows depends on them. The stream tests turn a field into bytes, read them back through
 * the field list's factory or straight into a field, and compare values or whole records. The
 * paint tests draw one field on a white picture and look at pixels or at the layout left behind.
 * The print tests write a PDF file and read it back with pdftotext and pdftoppm, so these tools
 * must be installed.
 */
#include "fields/text/FeldText.h"

#include "../../common/OldFieldRecords.h"
#include "../../common/StreamBytes.h"
#include "../../common/ToolOutput.h"
#include "../../document/TestLayout.h"
#include "../../common/PixelDifference.h"
#include "TextFelder.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/LineInfo.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A word as pdftotext -bbox reads it, in millimetres from the page's top-left corner.
struct TWortBox {
    QString Text;
    double X0, Y0, X1, Y1;
};

// Asks pdftotext for a single page by passing Seite, counted from 1, as both first and last page.
// The words come back in the order the tool lists them, and the result is empty when nothing
// matches.
std::vector<TWortBox> Woerter(const QString& Pdf, int32_t Seite)
{
    const QString seite = QString::number(Seite);
    const QString xml = QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), seite, QStringLiteral("-l"), seite, Pdf,
                 QStringLiteral("-")}));
    // Compiled once and shared by later calls. Groups 1 to 4 are the edges and group 5 is the
    // word, taken as it stands in the XML, so an escaped character such as an ampersand would stay
    // escaped.
    static const QRegularExpression wort(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // The tool reports PDF points, 72 to an inch of 25.4 mm, so an edge at 144 becomes 50.8.
    constexpr double mm = 25.4 / 72;
    std::vector<TWortBox> woerter;
    for (auto it = wort.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        woerter.push_back({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                           m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return woerter;
}

// The pages of Pdf rendered grey at 0.1 mm per pixel.
QImage Seitenbild(const QTemporaryDir& Dir, const QString& Pdf, int32_t Seite)
{
    const QString seite = QString::number(Seite);
    // The page number is part of the file name, so pictures of two pages can lie in the same
    // directory.
    const QString name = Dir.filePath(QStringLiteral("seite%1").arg(Seite));
    // 254 dots per inch are 10 per millimetre. With -singlefile the tool appends only the
    // extension to the name and no page number, which the load below depends on.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                         seite, QStringLiteral("-l"), seite, Pdf, name});
    // One byte per pixel lets the callers index a scan line directly by x. If the tool wrote no
    // file the result is a null picture of size 0 × 0.
    return QImage(name + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

struct FeldTextTest : ::testing::Test {
    TTestLayout layout;
    TTextFelder felder;

    void SetUp() override
    {
        // All four counters start at 1 and step by 1 without an end, so the first {#A3} a test
        // shows reads 001.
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
        // Editing is the starting state: merge texts show their references. A test that wants the
        // values of a record has to switch this off itself.
        sd.SetEditMode(true);
        sd.SetIsPrinting(false);
    }
    void TearDown() override
    {
        // The merge data and the view flags outlive the fixture. Without this, a test that printed
        // or used the design view would change what later tests in the same process paint.
        SeriendruckInfo().Trennen();
        AnsichtFlags = {};
    }

    // Makes a field of 60 × 15 mm, as lengths are in tenths of a millimetre. The caller has to
    // take charge of the raw pointer, either in a unique_ptr or by adding the field to a list.
    TFeldText* NeuerText(const QString& Text)
    {
        auto* feld = new TFeldText(layout.Bereich(), nullptr, 100, 50);
        feld->SetWidth(600);
        feld->SetHeight(150);
        feld->SetText(Text);
        return feld;
    }

    // Gives the complete record, with the leading Boolean and the type code that ReadFeld takes
    // off again before it calls _Read.
    static QByteArray Record(TFeldBasis* Feld)
    {
        return WrittenBytes([&](TWriter* w) { Feld->_Write(w); });
    }

    // Reads one field record of a sub-version through the field list's factory.
    std::unique_ptr<TFeldBasis> ReadFeld(const QByteArray& Bytes, int32_t Sub, int32_t Version = 0)
    {
        // Version 0 leaves the reader as it was set up for the sub-version; another value is set
        // together with it, for records whose form depends on both.
        TBytesReader r(Bytes, Sub);
        if (Version)
            r->SetVersion(Version, Sub);
        // The marker and the type code come first and are read here, because the code decides
        // which class the factory makes. The new field's _Read then continues directly behind
        // them.
        EXPECT_TRUE(r->ReadBoolean());
        std::unique_ptr<TFeldBasis> feld(felder.CreateFeld(r->ReadInteger()));
        feld->_Read(r.get());
        // A reader that skips an item of an old form would leave bytes over even if the values
        // checked later happened to be right.
        EXPECT_EQ(r->BytesLeft(), 0) << Sub;
        return feld;
    }
};

TEST_F(FeldTextTest, NewFieldStartsWithoutInsetAndWithTheRegionFont)
{
    // The region gets its font name before the field is made, so the checks below compare with a
    // name the test chose.
    layout.Bereich()->DefinedFontInfo()->SetName(QStringLiteral("Courier New"));
    std::unique_ptr<TFeldText> feld(NeuerText(QString()));
    EXPECT_EQ(feld->FeldType(), ftText);
    EXPECT_EQ(feld->Abstand(), 0);
    EXPECT_TRUE(feld->UseParentFont());
    // The field has a font record of its own that starts with the region's name, but while
    // UseParentFont is on, TextFont returns the region's object itself.
    EXPECT_EQ(feld->DefinedFontInfo()->Name(), layout.Bereich()->CurrentFontInfo()->Name());
    EXPECT_EQ(feld->TextFont(), layout.Bereich()->CurrentFontInfo());
    EXPECT_EQ(feld->FeldName(), "Textfeld");
    EXPECT_TRUE(feld->IsSpecial());
    // Sizes below 10 mm are raised.
    feld->SetHeight(50);
    // Heights and widths have the same lower bound: 50 and 20 both come out as 100, which is 10
    // mm.
    feld->SetWidth(20);
    EXPECT_EQ(feld->Height(), 100);
    EXPECT_EQ(feld->Width(), 100);
}

TEST_F(FeldTextTest, RecordRoundTripsByteExactThroughTheFieldStream)
{
    // A carriage return separates the lines, and setting such a text turns MultiLines on without a
    // separate call.
    TFeldText* feld = NeuerText(QStringLiteral("Erste\rZweite"));
    EXPECT_TRUE(feld->TextInfo()->MultiLines());
    // The settings are spread over the font, the inset, the outer fill, the effects, the alignment
    // and the merge text, so that an item lost or moved in any of these parts of the record shows
    // up.
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetSize(18);
    feld->SetAbstand(7);
    feld->SetDoOuterFill(true);
    feld->OuterFill()->SetLineWidth(4);
    feld->SchriftInfo()->SetTextEffekt(teSchatten);
    feld->TextInfo()->SetAlignmentH(StringAlignmentFar);
    feld->SetSeriendruck(true);
    feld->SetSDText(QStringLiteral("»Name«"));
    // From here on the list has the field, which is why the test neither deletes it nor holds it
    // in a unique_ptr.
    felder.Add(feld);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TTextFelder gelesen;
    // The field read stays in gelesen, so back is valid only as long as that list, and writing the
    // list again can be compared with the first bytes.
    auto* back = ReadSingleFeld<TFeldText>(gelesen, bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text(), "Erste\rZweite");
    EXPECT_FALSE(back->UseParentFont());
    EXPECT_EQ(back->DefinedFontInfo()->Size(), 18);
    EXPECT_EQ(back->Abstand(), 7);
    EXPECT_TRUE(back->Seriendruck());
    EXPECT_EQ(back->SDText(), "»Name«");
    EXPECT_EQ(back->SchriftInfo()->TextEffekt(), teSchatten);
    EXPECT_EQ(back->TextInfo()->AlignmentH(), StringAlignmentFar);
    // The comparison of all bytes also covers the items that have no check of their own above,
    // such as the line width of the outer fill.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    // Clones and copies carry the same record.
    std::unique_ptr<TFeldBasis> clone(felder.CloneFeld(back));
    // A clone stands for the same field and keeps its ID. Of the copy only the contents are
    // checked here.
    EXPECT_EQ(clone->ID(), back->ID());
    EXPECT_EQ(Record(clone.get()), Record(back));
    std::unique_ptr<TFeldBasis> copy(felder.CopyFeld(back, 10, 0));
    EXPECT_EQ(static_cast<TFeldText*>(copy.get())->SDText(), "»Name«");
    EXPECT_EQ(copy->Abstand(), 7);
}

// Undo snapshots are clones of fields read from a file: each must write the record it was read
// from. A stored rotation beyond half a turn and one that is no whole number of float degrees
// are kept as they are, not folded or rounded through the angle in degrees.
TEST_F(FeldTextTest, ClonesOfReadFieldsWriteTheBytesTheyWereReadFrom)
{
    // Each entry makes a new field on every call, so nothing set for one rotation is left over for
    // the next.
    const std::function<TFeldBasis*()> Kinds[] = {
        [&] { return new TFeldFlaeche(layout.Bereich(), nullptr, 100, 50); },
        [&] { return NeuerText(QStringLiteral("Erste\rZweite")); },
        [&] { return new TFeldVarText(layout.Bereich(), nullptr, 100, 50); },
        [&] { return new TFeldNotizen(layout.Bereich(), nullptr, 100, 50); }};
    for (const auto& Neu : Kinds)
        for (double Rotation : {0.3, 4.0, -2.5}) {
            std::unique_ptr<TFeldBasis> quelle(Neu());
            quelle->SetWidth(400);
            quelle->SetHeight(200);
            // The values are radians: 4.0 is about 229 degrees and so beyond half a turn, while
            // 0.3 and -2.5 are about 17.19 and -143.24 degrees and no whole numbers.
            quelle->PutRotate(Rotation);
            quelle->SetFixiert(true);
            quelle->SetSnapHPos(shpCenter);
            quelle->SetSnapMove(true);
            const QByteArray bytes = Record(quelle.get());
            const std::unique_ptr<TFeldBasis> gelesen = ReadFeld(bytes, CurrentSubVersion);
            // This has to hold before the clone is looked at: if reading already changed the
            // record, a difference in the clone would not say where it arose.
            ASSERT_EQ(Record(gelesen.get()), bytes) << quelle->FeldName().toStdString() << " " << Rotation;
            const std::unique_ptr<TFeldBasis> klon(felder.CloneFeld(gelesen.get()));
            EXPECT_EQ(Record(klon.get()), bytes) << quelle->FeldName().toStdString() << " " << Rotation;
            EXPECT_EQ(klon->FldAngle(), gelesen->FldAngle());
        }
}

// The 17 to 32 form: base record, text source, a retired value, merge text, seven retired settings.
QByteArray RecordV32(TFeldText* Quelle, int32_t TextQuelle)
{
    // Builds the record by hand, since the current writer no longer produces this form. The first
    // two items are those ReadFeld consumes before _Read.
    return WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(FeldTypeCode(ftText));
        // The qualified call writes the part of the base class only. A plain _Write would go to
        // TFeldText and add the items of the current form where the old ones have to stand.
        Quelle->TFeldTextBasis::_Write(w);
        WriteOldTextSource(w, TextQuelle);
    });
}

TEST_F(FeldTextTest, SubVersionsSeventeenToThirtyTwoReadTheTextSource)
{
    std::unique_ptr<TFeldText> quelle(NeuerText(QStringLiteral("fest")));
    // Only text source 2 turns the merge text on; 0 and 1 leave it off. The merge text and the
    // fixed text are read in each case, so the source chooses between them and discards neither.
    for (const auto& [textQuelle, seriendruck] : {std::pair{2, true}, {0, false}, {1, false}}) {
        std::unique_ptr<TFeldBasis> feld = ReadFeld(RecordV32(quelle.get(), textQuelle), 32);
        auto* text = dynamic_cast<TFeldText*>(feld.get());
        // The cast proves that the factory made a text field from the type code; the checks after
        // it need the pointer.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Seriendruck(), seriendruck) << textQuelle;
        EXPECT_EQ(text->SDText(), "»Ort«");
        EXPECT_EQ(text->Text(), "fest");
    }
}

// The form up to sub-version 16 (also file version 16, or 8 for the oldest items).
QByteArray RecordV16(int32_t Version, const QString& MengenText)
{
    return WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(FeldTypeCode(ftText));
        // The test sets only the version and the quantity text. The width, the lines, the font and
        // the inset that it expects later come from the defaults of this record.
        TOldTextRecord record;
        record.Version = Version;
        record.MengenText = MengenText;
        WriteOldTextRecord(w, record);
    });
}

TEST_F(FeldTextTest, OldRecordsReadFontTextInsetAndQuantityText)
{
    // Sub goes to the reader alone, while Version shapes the bytes written and is also set in the
    // reader. Both sides must agree on it or the items would be read at the wrong places.
    struct Case {
        int32_t Sub;
        int32_t Version;
        const char* Menge;
    };
    // One case carries a quantity text and two have an empty one, so HatMengenText is seen both
    // true and false.
    for (const Case& c : {Case{16, 16, "5 kg"}, Case{13, 13, ""}, Case{13, 8, ""}}) {
        std::unique_ptr<TFeldBasis> feld = ReadFeld(RecordV16(c.Version, c.Menge), c.Sub, c.Version);
        auto* text = dynamic_cast<TFeldText*>(feld.get());
        ASSERT_TRUE(text) << c.Sub;
        EXPECT_EQ(text->Width(), 500) << c.Sub;
        EXPECT_TRUE(text->Seriendruck()) << c.Sub;
        EXPECT_EQ(text->SDText(), "»Name«") << c.Sub;
        EXPECT_EQ(text->Text(), "Zeile 1\rZeile 2") << c.Sub;
        EXPECT_TRUE(text->TextInfo()->MultiLines()) << c.Sub;
        EXPECT_FALSE(text->UseParentFont()) << c.Sub;
        EXPECT_EQ(text->DefinedFontInfo()->Name(), "Courier New") << c.Sub;
        EXPECT_EQ(text->Abstand(), 12) << c.Sub;
        EXPECT_EQ(text->MengenText(), c.Menge) << c.Sub;
        EXPECT_EQ(text->HatMengenText(), QString(c.Menge).size() > 0) << c.Sub;
    }
}

TEST_F(FeldTextTest, DamagedRecordsRaiseTheReadError)
{
    std::unique_ptr<TFeldText> feld(NeuerText(QStringLiteral("Etikett")));
    feld->SetSDText(QStringLiteral("»Name«"));
    // The body starts behind the marker and the type code, as it is handed straight to _Read
    // below.
    const QByteArray rumpf = Rumpf(feld.get());
    auto lies = [](TReader* r) {
        // Each attempt reads into a new field, so values from a broken record cannot reach the
        // next attempt. No region is needed for reading.
        TFeldText back(nullptr, nullptr, 0, 0);
        back._Read(r);
    };
    // The undamaged body has to be read to its last byte first; otherwise the refusals that follow
    // could come from a wrong body and not from the damage.
    TBytesReader ganz(rumpf);
    lies(ganz.get());
    EXPECT_EQ(ganz->BytesLeft(), 0);
    ExpectEveryTruncationRefused(rumpf, CurrentSubVersion, lies);

    // A String where the merge flag should stand.
    QByteArray kaputt = rumpf;
    // The body ends with the merge flag, one byte, and then the merge text. Taking the length of
    // the written text and one more from the size gives the flag's place: with 200 bytes and a
    // text of 14 the flag is at 185.
    const qsizetype flag = rumpf.size() - WrittenBytes([](TWriter* w) { w->WriteString("»Name«"); }).size() - 1;
    // The byte is a type tag, so the reader meets the tag of a string where it wants a Boolean.
    kaputt[flag] = char(vaString);
    TBytesReader r(kaputt);
    try {
        lies(r.get());
        ADD_FAILURE() << "a damaged record was read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Ungültiger Eigenschaftswert");
    }
}

TEST_F(FeldTextTest, DisplayAndOverviewTexts)
{
    std::unique_ptr<TFeldText> feld(NeuerText(QString()));
    // An empty fixed text shows its marker in angle brackets and an empty merge text in
    // guillemets. The backslashes keep the question marks before the bracket from forming a
    // trigraph, which would turn them into a brace.
    EXPECT_EQ(feld->DisplayText(), "<?\?\?>");
    feld->SetSeriendruck(true);
    EXPECT_EQ(feld->DisplayText(), "«?\?\?»");
    feld->SetSeriendruck(false);

    // The overview ends at the first line break or after 25 characters and then adds three dots:
    // 30 digits become 25 and the dots. A break at the very start leaves no first line, so the
    // text is returned whole. Placeholders are replaced, which makes {#A3} read 001.
    const struct {
        const char* Text;
        const char* Overview;
    } cases[] = {
        {"Erste\rZweite", "Erste..."},
        {"123456789012345678901234567890", "1234567890123456789012345..."},
        {"\rZweite", "\rZweite"},
        {"kurz {#A3}", "kurz 001"},
    };
    for (const auto& c : cases) {
        feld->SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(feld->GetText(0, false), QString::fromUtf8(c.Overview)) << c.Text;
    }
    feld->SetText(QStringLiteral("\rZweite"));
    // The field name cannot use an empty first line either, and falls back to the single ellipsis
    // character.
    EXPECT_EQ(feld->GetFeldName(), "…");
}

TEST_F(FeldTextTest, MergeTextShowsReferencesWhileEditingAndValuesOtherwise)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"Name"});
    // The buffer is a flat list with the column names first and then the values record by record.
    // With one column, Müller is the first record and Schmidt the second.
    sd.ImportDataBuffer({"Name", "Müller", "Schmidt"});
    std::unique_ptr<TFeldText> feld(NeuerText(QString()));
    feld->SetSeriendruck(true);
    feld->SetSDText(QStringLiteral("{#A3} »Name«"));
    // The counter is evaluated even while editing; only the reference to the data waits for edit
    // mode to end.
    EXPECT_EQ(feld->DisplayText(), "001 »Name«");
    sd.SetEditMode(false);
    EXPECT_EQ(feld->DisplayText(), "001 Müller");
    // Values that would add more than the bound show the refusal in place of the text.
    TSeriendruckInfo::MaxMergedChars = 5;
    // Müller has 6 characters, one more than the bound of 5 allows.
    EXPECT_EQ(feld->DisplayText(),
              QString::fromUtf8("Die Werte des Datensatzes würden dem Text mehr als 5 Zeichen "
                                "hinzufügen. Kürzen Sie die Werte in der Datenquelle oder die "
                                "Verweise im Text."));
    // The bound is a static member that SetUp does not assign, so it has to be put back here or
    // later tests would run with 5. The check above is an EXPECT, which lets the test get this far
    // when it fails.
    TSeriendruckInfo::MaxMergedChars = 8 * 1024 * 1024;
}

TEST_F(FeldTextTest, ShiftPlacementAlsoAlignsTheText)
{
    std::unique_ptr<TFeldText> feld(NeuerText(QStringLiteral("x")));
    // With false only the field is placed and its text stays centred; with true the text is
    // aligned to the same side as well.
    feld->MoveRight(false);
    EXPECT_EQ(feld->TextInfo()->AlignmentH(), StringAlignmentCenter);
    EXPECT_EQ(feld->RelXPos(), rxpRahmenRechts);
    feld->MoveRight(true);
    EXPECT_EQ(feld->TextInfo()->AlignmentH(), StringAlignmentFar);
    feld->MoveTop(true);
    // Vertical and horizontal placement each change their own alignment, so MoveTop leaves the
    // right alignment of the step before to MoveHCenter.
    EXPECT_EQ(feld->TextInfo()->AlignmentV(), StringAlignmentNear);
    feld->MoveHCenter(true);
    EXPECT_EQ(feld->TextInfo()->AlignmentH(), StringAlignmentCenter);
}

// Paints the field alone on a white picture of the region, one unit a pixel.
QImage FeldBild(TFeldBasis* Feld)
{
    // The field starts near (100, 50) and is 600 × 150, which leaves white around it for the
    // checks outside its rectangle.
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        Feld->Paint(&g);
    }
    return image;
}

// Both edges of a QRect are inclusive, so a width of 1000 from 0 ends at column 999. The rectangle
// has to lie inside the picture, as nothing is clipped here. Grey below 100 leaves out the light
// smoothing at the edges of letters.
bool HatDunklePixel(const QImage& Image, const QRect& Rect)
{
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            if (qGray(Image.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST_F(FeldTextTest, PaintsTheTextInsideItsRectangleAndMaskKindCutsItOut)
{
    std::unique_ptr<TFeldText> feld(NeuerText(QStringLiteral("HHHH")));
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetSize(36);
    QImage image = FeldBild(feld.get());
    const QRect field(int(feld->WinRect().X), int(feld->WinRect().Y), int(feld->WinRect().Width),
                      int(feld->WinRect().Height));
    EXPECT_TRUE(HatDunklePixel(image, field));
    // A height of top - 2 makes row top - 3 the last one examined, which leaves two rows above the
    // field for smoothing.
    EXPECT_FALSE(HatDunklePixel(image, QRect(0, 0, 1000, field.top() - 2)));
    ASSERT_TRUE(feld->TextChars());

    // Letters cut out of a black surface show the white below.
    const TFillInfo schwarz(0xFF000000, true, frtNone);
    feld->InnerFill()->Copy(&schwarz);
    feld->SchriftInfo()->SetTextFuellung(tfMaske);
    // The first painting left a finished layout in the field. It is dropped so that the next
    // painting builds the text with the new fill.
    feld->ResetTextChars();
    // The surface must not be painted by itself now, or black would lie where the letters have to
    // leave holes.
    EXPECT_FALSE(feld->PaintsFlaeche());
    image = FeldBild(feld.get());
    const QPoint mitte = field.center();
    int hell = 0, dunkel = 0;
    // Walks along the middle row, which crosses the letters, and counts light and other pixels,
    // keeping two pixels away from the sides. Finding both kinds means that the surface is there
    // and has holes.
    for (int x = field.left() + 2; x < field.right() - 2; ++x)
        (qGray(image.pixel(x, mitte.y())) > 200 ? hell : dunkel)++;
    EXPECT_GT(hell, 0);
    EXPECT_GT(dunkel, 0);
}

// A text of thousands of lines shows its first lines in the field as a text of those lines alone
// does, pixel for pixel (top aligned, plain, turned, with a shadow, in alternating colours); the
// lines below the field are not laid out.
TEST_F(FeldTextTest, ALongTextShowsItsFirstLinesAsThoseLinesAlone)
{
    // Both texts have the same first 12 lines; only the long one goes on to 3000.
    QString kurz, lang;
    for (int i = 0; i < 3000; ++i) {
        const QString zeile = QStringLiteral("Zeile %1 von vielen").arg(i);
        if (i < 12)
            kurz += zeile + QStringLiteral("\r\n");
        lang += zeile + QStringLiteral("\r\n");
    }
    const struct {
        const char* Name;
        std::function<void(TFeldText*)> Setzen;
    } arten[] = {
        {"plain", [](TFeldText*) {}},
        {"turned", [](TFeldText* f) { f->PutRotate(0.3); }},
        {"shadow", [](TFeldText* f) { f->SchriftInfo()->SetTextEffekt(teSchatten); }},
        {"colours", [](TFeldText* f) {
             f->SchriftInfo()->SetTextFuellung(tfMehrfarbig);
             f->SchriftInfo()->SetMehrfarben({0xFFFF0000, 0xFF00A000, 0xFF0000FF});
         }},
    };
    // New fields for each kind keep an effect or a rotation from carrying over into the next
    // comparison.
    for (const auto& art : arten) {
        SCOPED_TRACE(art.Name);
        std::unique_ptr<TFeldText> kurzFeld(NeuerText(kurz)), langFeld(NeuerText(lang));
        for (TFeldText* f : {kurzFeld.get(), langFeld.get()}) {
            f->SetUseParentFont(false);
            f->DefinedFontInfo()->SetSize(12);
            // Only with top alignment do the first lines stand at the same place in both fields.
            // Centred or at the bottom, their place would depend on the height of the whole text.
            f->TextInfo()->SetAlignmentV(StringAlignmentNear);
            art.Setzen(f);
        }
        const QImage soll = FeldBild(kurzFeld.get());
        const QImage ist = FeldBild(langFeld.get());
        // Two blank pictures would be equal as well, so the long text has to leave some ink first.
        EXPECT_TRUE(HatDunklePixel(ist, QRect(0, 0, 1000, 500)));
        const auto [most, ink] = PixelDifference(ist, soll);
        EXPECT_EQ(most, 0);
        // Only the lines near the field were laid out.
        ASSERT_TRUE(langFeld->TextChars());
        // 3000 lines are 250 times 12, and a complete layout would have points in about that
        // proportion. Staying below 20 times shows that most of the lines were skipped.
        EXPECT_LT(langFeld->TextPath()->GetPointCount(), 20 * kurzFeld->TextPath()->GetPointCount());
    }
}

TEST_F(FeldTextTest, DesignViewShowsOnlyTheTypeName)
{
    std::unique_ptr<TFeldText> feld(NeuerText(QStringLiteral("Inhalt")));
    AnsichtFlags.DesignView = true;
    // The picture itself is not used. Painting is what would lay out the text, so the missing
    // layout afterwards is the result to check.
    FeldBild(feld.get());
    EXPECT_FALSE(feld->TextChars()) << "the text is not laid out in the design view";
}

// The first merge label: counter A from 1 and two records, printed on the PDF printer.
TEST_F(FeldTextTest, MergeLabelsPrintCounterAndRecord)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"Name"});
    sd.ImportDataBuffer({"Name", "Müller", "Schmidt"});
    sd.SetEditMode(false);
    sd.SetIsPrinting(true);
    // The printing flag of the view and that of the merge data are separate, and both are set
    // before the field is painted.
    AnsichtFlags.Printing = true;
    std::unique_ptr<TFeldText> feld(NeuerText(QString()));
    feld->SetSeriendruck(true);
    feld->SetSDText(QStringLiteral("{#A3} »Name«"));
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(24);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPrinter printer(TPrinterEnumerator{});
    const QString file = dir.filePath("etiketten.pdf");
    printer.SetFileName(file);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    for (int32_t record = 0; record < 2; ++record) {
        // The order matters: choose the record, let the field take it over, paint, and only then
        // advance the counters. Advancing before the painting would number the first label 002.
        sd.SetFilteredNo(record);
        feld->UpdateSDInfos();
        {
            TMyGraphics g(&printer, false);
            // Both labels go on the same page: the origin is moved to y = 100 for the first and y
            // = 500 for the second, 40 mm lower.
            g.TranslateTransform(100, 100 + 400 * record);
            feld->Paint(&g);
        }
        AdvanceAutoTextCounters();
    }
    printer.EndDoc();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    const qsizetype erstes = out.indexOf(QStringLiteral("001 Müller"));
    const qsizetype zweites = out.indexOf(QStringLiteral("002 Schmidt"));
    EXPECT_GE(erstes, 0) << qPrintable(out);
    // A missing text has index -1, so once the first label was found this also fails when the
    // second is absent.
    EXPECT_GT(zweites, erstes) << qPrintable(out);
}

} // namespace

namespace {

// The field's page with its printed words and, as a second page, the same field once its path no
// longer holds glyphs (flattened to a thousandth of a millimetre), which prints the outlines.
struct TDruck {
    // The directory goes away together with this object and takes the PDF file with it, so the
    // object has to live until the last tool has read the file.
    QTemporaryDir Dir;
    QString Pdf;
    bool AlsText = false;             // the first page took the letters as text
    std::vector<QPointF> Urspruenge;  // glyph origins on the page in millimetres
};

// Paints the field as it is on page 1, notes how it was painted and where its glyphs lie, then
// flattens its path and paints again on page 2. The field keeps the flattened path afterwards, so
// it should not be reused as an ordinary text.
void DruckeTextUndUmriss(TFeldText* Feld, TDruck& Druck)
{
    Druck.Pdf = Druck.Dir.filePath(QStringLiteral("text.pdf"));
    TPrinter printer(TPrinterEnumerator{});
    printer.SetFileName(Druck.Pdf);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        TMyGraphics g(&printer, false);
        Feld->Paint(&g);
        // Asked after the painting, which is what creates the path, and with the printer's
        // graphics still open, since the answer depends on both.
        Druck.AlsText = Feld->SchriftInfo()->PaintsAsText(&g, Feld->TextPath());
    }
    // The field paints about its centre.
    if (const std::vector<TGPGlyphPlacement>* glyphs = Feld->TextPath()->GlyphPlacements())
        for (const TGPGlyphPlacement& glyph : *glyphs) {
            // The glyph's own origin goes through the place of its shape and then through its
            // placement, which gives a point relative to the field's centre. A glyph at (-200, 0)
            // from a centre at (550, 200) lies at (350, 200) in tenths, so at (35, 20) mm.
            const QTransform place = glyph.Shape->Source()->Place * glyph.ToQTransform();
            Druck.Urspruenge.push_back((place.map(QPointF(0, 0)) + QPointF(Feld->Center().X, Feld->Center().Y)) / 10);
        }
    // This has to come after the loop above, because the placements are gone once the path is
    // flattened.
    Feld->TextPath()->Flatten(nullptr, 0.01f);
    printer.NewPage(true);
    {
        TMyGraphics g(&printer, false);
        Feld->Paint(&g);
        EXPECT_FALSE(Feld->SchriftInfo()->PaintsAsText(&g, Feld->TextPath()));
    }
    printer.EndDoc();
    // Still no placements after the second painting: the path was not built anew in between, so
    // page 2 really holds the outlines.
    EXPECT_EQ(Feld->TextPath()->GlyphPlacements(), nullptr);
}

} // namespace

// Plain letters go into the PDF file as text: every word where the layout put its glyphs, there once
// (no invisible copy besides), and on paper the same as the letters' outlines.
TEST_F(FeldTextTest, PlainTextPrintsAsTextWhereItsOutlinesLie)
{
    struct TFall {
        const char* Name;
        const char* Text;
        TBTJustification Ausrichtung;
        bool Gedehnt;
        float Winkel;
    };
    // The cases stress how the glyphs are placed: close letter pairs, full justification with and
    // without variable character width, and a line turned by 30 degrees.
    const TFall faelle[] = {
        {"links, Unterschneidung", "AVATAR Tee Tagora", btjustLeft, false, 0},
        {"Blocksatz gedehnt", "Wälder und Wiesen am Fluss entlang", btjustFull, true, 0},
        {"Blocksatz gesperrt", "Wälder und Wiesen am Fluss entlang", btjustFull, false, 0},
        {"gedreht", "Gedrehte Zeile", btjustCenter, false, 30},
    };
    AnsichtFlags.Printing = true;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const QString text = QString::fromUtf8(fall.Text);
        std::unique_ptr<TFeldText> feld(NeuerText(text));
        feld->SetWidth(900);
        feld->SetHeight(300);
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(20);
        feld->TextInfo()->SetJustification(fall.Ausrichtung);
        feld->TextInfo()->SetVarCharWidth(fall.Gedehnt);
        feld->PutFldAngle(fall.Winkel);
        TDruck druck;
        ASSERT_TRUE(druck.Dir.isValid());
        DruckeTextUndUmriss(feld.get(), druck);
        EXPECT_TRUE(druck.AlsText);

        // Only page 1 is read, in the order of the page's content. Simplifying the result removes
        // line breaks and the form feed at its end, and a word present twice would make the
        // comparison fail.
        const QString gelesen = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-raw"), QStringLiteral("-l"), QStringLiteral("1"), druck.Pdf, QStringLiteral("-")}));
        EXPECT_EQ(gelesen.simplified(), text) << "the words once, in order";

        // A turned line is left out here, because the upright box around a turned word does not
        // begin at its first glyph's origin.
        if (fall.Winkel == 0) {
            const std::vector<TWortBox> woerter = Woerter(druck.Pdf, 1);
            ASSERT_EQ(qsizetype(woerter.size()), text.split(QLatin1Char(' ')).size());
            for (const TWortBox& w : woerter) {
                // The word's box starts at its first glyph's origin; its baseline lies inside the box.
                double naechste = 1e9;
                // Only glyphs whose baseline lies within the height of the box count, which keeps
                // other lines out. If there is none, the start value of 1e9 remains and the check
                // fails.
                for (const QPointF& u : druck.Urspruenge)
                    if (u.y() > w.Y0 && u.y() < w.Y1)
                        naechste = std::min(naechste, std::abs(u.x() - w.X0));
                EXPECT_LT(naechste, 0.2) << qPrintable(w.Text);
            }
        }

        // On paper the text looks like the outlines: a dark pixel of either page has a dark pixel of the
        // other next to it (edges are smoothed differently).
        const QImage text1 = Seitenbild(druck.Dir, druck.Pdf, 1);
        const QImage umriss = Seitenbild(druck.Dir, druck.Pdf, 2);
        // The loops below use the same coordinates for both pictures, so different sizes would
        // read outside one of them.
        ASSERT_EQ(text1.size(), umriss.size());
        // Points outside the page count as light, which lets the search around a pixel run over
        // the edges of the picture.
        const auto dunkel = [](const QImage& Bild, int X, int Y) {
            return X >= 0 && Y >= 0 && X < Bild.width() && Y < Bild.height() && Bild.constScanLine(Y)[X] < 160;
        };
        const auto dunkelDaneben = [&](const QImage& Bild, int X, int Y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dunkel(Bild, X + dx, Y + dy))
                        return true;
            return false;
        };
        int64_t tinte = 0, anders = 0;
        for (int y = 0; y < umriss.height(); ++y)
            for (int x = 0; x < umriss.width(); ++x) {
                // A pixel has to be clearly dark, below 96, to ask for a partner, while a partner
                // below 160 is enough. Edges that are smoothed differently therefore do not count
                // as differences.
                const bool a = text1.constScanLine(y)[x] < 96, b = umriss.constScanLine(y)[x] < 96;
                tinte += b;
                anders += (a && !dunkelDaneben(umriss, x, y)) || (b && !dunkelDaneben(text1, x, y));
            }
        // Blank pages would match perfectly, so a minimum of ink is required. The differing pixels
        // must stay below one in a hundred: with 5000 dark pixels at most 49 may differ.
        EXPECT_GT(tinte, 2000);
        EXPECT_LT(anders, tinte / 100) << anders << " of " << tinte;
    }
}

// Letters with an effect, an outline or a pattern fill keep their outlines on paper, with the
// invisible words over them.
TEST_F(FeldTextTest, TextWithEffectsPrintsOutlinesUnderAnInvisibleTextLayer)
{
    AnsichtFlags.Printing = true;
    // Each entry changes a single property of the letters, so each has to rule out plain text on
    // its own.
    const std::function<void(TSchriftInfo*)> arten[] = {
        [](TSchriftInfo* s) { s->SetTextEffekt(teSchatten); },
        [](TSchriftInfo* s) { s->SetTextOutline(toOutline); },
        [](TSchriftInfo* s) {
            const TFillInfo gruen(0xFF008000, true, frtNone);
            s->Fuellung()->Copy(&gruen);
            s->SetTextFuellung(tfFuellung);
        },
    };
    for (size_t i = 0; i < std::size(arten); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<TFeldText> feld(NeuerText(QStringLiteral("Schatten und Umriss")));
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(16);
        arten[i](feld->SchriftInfo());
        TDruck druck;
        ASSERT_TRUE(druck.Dir.isValid());
        DruckeTextUndUmriss(feld.get(), druck);
        EXPECT_FALSE(druck.AlsText);
        const QString gelesen = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-raw"), QStringLiteral("-l"), QStringLiteral("1"), druck.Pdf, QStringLiteral("-")}));
        // Outlines carry no characters, so the words found here come from the invisible layer, and
        // they must be there only once.
        EXPECT_EQ(gelesen.simplified(), QStringLiteral("Schatten und Umriss"));
        const QImage seite = Seitenbild(druck.Dir, druck.Pdf, 1);
        int64_t tinte = 0;
        for (int y = 0; y < seite.height(); ++y)
            for (int x = 0; x < seite.width(); ++x)
                tinte += seite.constScanLine(y)[x] < 200;
        // Invisible words leave no ink, so the dark pixels have to come from the outlines. The
        // limit of 200 also counts lighter tones.
        EXPECT_GT(tinte, 1000);
    }
}
