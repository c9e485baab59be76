// Writes the starting corpus of every fuzz target with the program's own writers (and, for metafiles and
// the records of older layouts, which the program never writes, with the record builders of the tests):
// fuzz_seeds <folder> makes <folder>/<target>/<n> for each target.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "../tests/common/Fixtures.h"
#include "../tests/common/GzipFixture.h"
#include "../tests/common/LayoutHeader.h"
#include "../tests/common/OldFieldRecords.h"
#include "../tests/common/OldLayoutFiles.h"
#include "../tests/platform/gdiplus/ImageTestUtil.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/online/HTTPClientStuff.h"
#include "app/online/GalleryHooks.h"
#include "app/online/ServerKeys.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/FeldMengenText.h"
#include "fields/graphic/FeldObjekt.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/FeldLinie.h"
#include "fields/graphic/FeldShape.h"
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "fields/nutrition/NWKAngaben.h"
#include "fields/nutrition/NWKInfos.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "text/effects/SchriftInfo.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/tiles/PatternTile.h"
#include "fills/patterns/PatternXmasStar.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/TiffImage.h"
#include "foundation/settings/CryptStuff.h"
#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/TGAOptionen.h"
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/GPHatchInfo.h"
#include "foundation/styles/LineInfo.h"
#include "foundation/styles/LineStyle.h"
#include "foundation/styles/StyleTypes.h"
#include "pictures/BilderPool.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/MetafileProcess.h"
#include "shapes/CurvePart.h"
#include "shapes/ExtPolygons.h"
#include "text/effects/TextInfo.h"
#include "text/formatted/MyFormCaret.h"
#include "ui/controls/panels/ColorDlg.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "variables/AutoTextCode.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using TSeeds = QList<QByteArray>;

QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CLSID EncoderFor(const char* Mime)
{
    for (const TImageCodecInfo& E : ImageEncoderList())
        if (E.MimeType.compare(QLatin1String(Mime), Qt::CaseInsensitive) == 0)
            return E.Clsid;
    return CLSID();
}

TSeeds ValueStreamSeeds()
{
    return {Written([](TWriter* w) {
        w->WriteListBegin();
        w->WriteInteger(int32_t(7));
        w->WriteInteger(int32_t(-300));
        w->WriteInteger(int32_t(100000));
        w->WriteInteger(int64_t(1) << 40);
        w->WriteFloat(3.25);
        w->WriteDate(45000.5);
        w->WriteBoolean(true);
        w->WriteString(QStringLiteral("Grüße"));
        w->WriteString(QString(QChar(0xD800)));
        w->WriteIdent(QStringLiteral("clRed"));
        w->WriteSet({QStringLiteral("fsBold"), QStringLiteral("fsItalic")});
        w->WriteListEnd();
    })};
}

// A 7 x 5 picture with transparent, half-transparent and opaque pixels.
std::unique_ptr<TGPBitmap> SampleBitmap()
{
    auto b = std::make_unique<TGPBitmap>(7, 5, PixelFormat32bppARGB);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            b->SetPixel(x, y, ARGB(((x * 40) << 24) | (y * 50 << 16) | 0x80FF));
    return b;
}

QByteArray SamplePng()
{
    TMemoryStream s;
    const auto b = SampleBitmap();
    (void)b->Save(&s, EncoderFor("image/png"));
    return s.ToBytes();
}

// The cache record and a picture with a few effects that refers to it.
TSeeds PictureRecordSeeds()
{
    TSeeds seeds;
    ImageCache().Clear();
    {
        TImageInfos picture;
        picture.SetMemImage(SamplePng());
        picture.AddHelligkeit()->SetHelligkeit(40);
        picture.AddTransparenz();
        picture.AddEffekt(bft_Mosaik);
        picture.AusgabeBild()->SetImgOutSize(iosOrgSize);
        seeds.push_back(RecordSeed([&](TWriter* w) {
            ImageCache().Write(w);
            picture.Write(w);
        }));
        // The effects whose records no other seed holds, one picture each.
        for (TBildFilterTyp effect : {bft_AbstractColors, bft_Distortion, bft_Motion, bft_OilPainting, bft_RippleRandom}) {
            TImageInfos one;
            one.SetMemImage(SamplePng());
            one.AddEffekt(effect);
            seeds.push_back(RecordSeed([&](TWriter* w) {
                ImageCache().Write(w);
                one.Write(w);
            }));
        }
        TImageInfos merge;
        merge.OriginalBild()->SetBildQuelle(bqSerDru);
        merge.OriginalBild()->SetSDFeld(QStringLiteral("Bild"));
        seeds.push_back(RecordSeed([&](TWriter* w) {
            ImageCache().Write(w);
            merge.Write(w);
        }));
    }
    ImageCache().Clear();
    return seeds;
}

TSeeds PicturePoolSeeds()
{
    TSeeds seeds;
    TMemBilder pool;
    TMemBild* bild = pool.AddBild(SamplePng());
    seeds.push_back(RecordSeed([&](TWriter* w) {
        pool.Write(w);
        TMemBild::WriteID(bild, w);
        TMemBild::WriteID(nullptr, w);
    }));
    return seeds;
}

TSeeds RasterSeeds()
{
    TSeeds seeds;
    const auto b = SampleBitmap();
    for (const char* mime : {"image/png", "image/bmp", "image/gif", "image/jpeg", "image/tiff"}) {
        TMemoryStream s;
        if (b->Save(&s, EncoderFor(mime)) == Ok)
            seeds << s.ToBytes();
    }
    seeds << ImageTestUtil::MakeJpeg(9, 9, qRgb(10, 200, 30), ImageTestUtil::TJpegKind::Cmyk);
    seeds << ImageTestUtil::MakeJpeg(9, 9, qRgb(10, 200, 30), ImageTestUtil::TJpegKind::Progressive);
    return seeds;
}

TSeeds MetafileSeeds()
{
    const ImageTestUtil::TClipRect clip{10, 10, 50, 50};
    return {ImageTestUtil::MakeEmf(), ImageTestUtil::MakeEmf(&clip), ImageTestUtil::MakeWmf()};
}

TSeeds StoredPictureSeeds()
{
    TSeeds seeds;
    const auto b = SampleBitmap();
    for (const char* mime : {"image/png", "image/bmp", "image/jpeg"}) {
        TMemoryStream s;
        if (b->Save(&s, EncoderFor(mime)) != Ok)
            continue;
        const QByteArray file = s.ToBytes();
        QByteArray seed(1, char(vaBinary));
        const uint32_t n = uint32_t(file.size());
        for (int i = 0; i < 4; ++i)
            seed += char(n >> (8 * i));
        seeds << seed + file;
    }
    return seeds;
}

TSeeds RtfSeeds()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    bold.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("Grüße aus Köln "));
    c.insertText(QStringLiteral("fett\tund rot"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(20);
    c.insertBlock(centred);
    QTextCharFormat family;
    family.setFontFamilies({QStringLiteral("Liberation Serif")});
    family.setFontItalic(true);
    c.insertText(QStringLiteral("Zweite Zeile € ß"), family);
    TSeeds seeds{RichEditRtf::WriteRtf(&doc)};
    // Texts found to freeze the rich edit: an RTF file, and the rich texts of layouts as their areas hold
    // them (each from "{\rtf" to the brace that closes it).
    seeds << GunzipFile(FixturePath(QStringLiteral("rtf/content-dialog-first-paragraph-right-indent.rtf.gz")));
    // HTML nested deeper than a paste takes, as another program put it on the clipboard.
    seeds << GunzipFile(FixturePath(QStringLiteral("paste/paste-nested-div-1.1MB.html.gz")));
    for (const char* name : {"hang-dialog-richtext-30000-format-changes-one-paragraph.tgl.gz",
                             "hang-richedit-30000-numbered-paragraphs.tgl.gz",
                             "hang-dialog-richtext-4000-words-at-1638pt.tgl.gz"}) {
        const QByteArray layout = GunzipFile(FixturePath(QStringLiteral("hostile/") + QLatin1String(name)));
        const qsizetype start = layout.indexOf("{\\rtf");
        int depth = 0;
        for (qsizetype i = start; start >= 0 && i < layout.size(); ++i) {
            if (layout[i] == '\\')
                ++i; // an escaped brace or backslash
            else if (layout[i] == '{')
                ++depth;
            else if (layout[i] == '}' && --depth == 0) {
                seeds << layout.mid(start, i + 1 - start);
                break;
            }
        }
    }
    return seeds;
}

TSeeds StringTableSeeds()
{
    // append rows and columns, insert and delete at the ends and in between, set and get values
    return {QByteArray::fromHex("0000000003000300070107110800040005010201020006050400"),
            QByteArray::fromHex("0300030005ff04ff0000050004000200")};
}

TSeeds CipherSeeds()
{
    TCryptClass cipher(QByteArrayLiteral("Kennwort"));
    const QByteArray block = cipher.CryptString(QByteArrayLiteral("Geheimer Text mit Umlauten: äöü"));
    return {char(8) + QByteArrayLiteral("Kennwort") + block, char(0) + cipher.CryptString(QByteArray())};
}

TSeeds IniOptionSeeds()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("o.opt"));
    {
        TTGAOptionen options;
        (void)options.ReadOptions(file);
        options.WriteOptions();
        options.UpdateFile();
    }
    TMyMemIniFile ini(file);
    QFont font(QStringLiteral("Liberation Sans"), 12);
    font.setBold(true);
    ini.WriteFont(QStringLiteral("Schrift"), font, 0xFF0000);
    ini.WriteListAsIntegers(QStringLiteral("Listen"), QStringLiteral("Breiten"), {10, -20, 300});
    const uint8_t data[] = {0, 1, 0xAB, 0xFF};
    ini.WriteData(QStringLiteral("Listen"), QStringLiteral("Daten"), data, 4);
    ini.WriteDateTime(QStringLiteral("Listen"), QStringLiteral("Zeit"), 45000.25);
    ini.WriteFloat(QStringLiteral("Listen"), QStringLiteral("Zahl"), -1.5);
    ini.UpdateFile();
    return {FileBytes(file)};
}

// One pattern of every kind the fills draw, each away from its defaults where it matters to a reader.
std::vector<std::unique_ptr<TPatternBasic>> PatternsOfEveryKind()
{
    std::vector<std::unique_ptr<TPatternBasic>> patterns;
    patterns.push_back(std::make_unique<TPatternFlower>());
    auto star = std::make_unique<TPatternStar>();
    star->SetConcav(-30);
    star->Fill()->SetFillType(pftMultiColor);
    star->SetInColors(true);
    patterns.push_back(std::move(star));
    patterns.push_back(std::make_unique<TPatternCircles>());
    patterns.push_back(std::make_unique<TPatternRays>());
    auto stripes = std::make_unique<TPatternStripes>();
    stripes->AddStripe(new TPatternStripe());
    patterns.push_back(std::move(stripes));
    auto rhombs = std::make_unique<TPatternRauten>();
    rhombs->SetStars(true);
    patterns.push_back(std::move(rhombs));
    auto xmas = std::make_unique<TPatternXmasStar>();
    xmas->SetDoRepeat(false);
    patterns.push_back(std::move(xmas));
    // A tile pattern of every tile kind.
    for (TPatternTileBasic* tile : std::initializer_list<TPatternTileBasic*>{
             new TPatternTileRechteck(), new TPatternTileRaute(), new TPatternTileSechseck(), new TPatternTileAchteck(),
             new TPatternTileEllenbogen(), new TPatternTileParkett()}) {
        auto tiles = std::make_unique<TPatternTiles>();
        tiles->SetTile(tile);
        patterns.push_back(std::move(tiles));
    }
    patterns.push_back(std::make_unique<TPatternVichy>());
    patterns.push_back(std::make_unique<TPatternTartan>());
    // Small textures, so that each seed stays short; curved threads as well as straight ones.
    for (bool bezier : {false, true}) {
        auto threads = std::make_unique<TPatternThreads>();
        threads->SetPatternSize(64);
        threads->SetAnzahl(60);
        threads->SetBezier(bezier);
        threads->AddFarbe(0x80FF0000);
        threads->CreateTexture();
        patterns.push_back(std::move(threads));
    }
    auto konfetti = std::make_unique<TPatternKonfetti>();
    konfetti->SetBlaettchenMenge(40);
    konfetti->SetFarben(pkfAuswahl);
    patterns.push_back(std::move(konfetti));
    auto quadrate = std::make_unique<TPatternQuadrate>();
    quadrate->SetReihen(4);
    quadrate->SetSpalten(5);
    quadrate->SetFarben(pqfVerlaufQ);
    quadrate->SetDrehung(30);
    patterns.push_back(std::move(quadrate));
    patterns.push_back(std::make_unique<TPatternShapes>());
    // A bitmap pattern with the bytes of a small PNG.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("muster.png"));
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(0xFF3080C0);
    picture.save(png, "PNG");
    auto texture = std::make_unique<TPatternTexture>();
    texture->Load(png);
    texture->SetTextFaerben(true);
    texture->SetAngle(20);
    patterns.push_back(std::move(texture));
    return patterns;
}

// The old records of every field kind the fuzz seeds hold byte by byte, as a field list of sub-version
// Sub (count, then type code and record each). A metafile that an old graphic field keeps behind the
// value stream is added to Behind.
void WriteOldFields(TWriter* w, int32_t Sub, QByteArray& Behind)
{
    const QByteArray png = SamplePng();
    const QByteArray emf = ImageTestUtil::MakeEmf();
    std::vector<std::pair<TFeldType, std::function<void()>>> records;
    if (Sub < 23) // the form writer gives the text settings of 23 to 27 in today's form
        records.emplace_back(ftForm, [&] { WriteOldFormRecord(w, Sub, ftDiagStreifen, true, false); });
    if (Sub <= 25)
        records.emplace_back(ftBild, [&] { WriteOldPictureFieldRecord(w, Sub, Sub >= 8 && Sub < 20 ? png : QByteArray()); });
    if (Sub >= 10 && Sub <= 12)
        records.emplace_back(ftDynRahmen, [&] { WriteOldFrameRecord(w, Sub, png); });
    if (Sub >= 10 && Sub <= 16) {
        // One graphic field with its metafile behind the stream, one naming a file that is not there, and
        // one in a group, which carries its metafile inline.
        records.emplace_back(ftGrafik, [&] {
            WriteOldGraphicRecord(w, Sub, true);
            Behind += emf;
        });
        records.emplace_back(ftGrafik, [&] { WriteOldGraphicRecord(w, Sub, false); });
        records.emplace_back(ftGruppe, [&] {
            WriteOldBaseRecord(w, Sub);
            w->WriteInteger(1);
            w->WriteInteger(FeldTypeCode(ftGrafik));
            WriteOldGraphicRecord(w, Sub, true);
            w->WriteValue(vaBinary);
            const uint32_t n = uint32_t(emf.size());
            const uint8_t length[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
            w->Write(length, 4);
            w->Write(emf.constData(), emf.size());
            // Up to sub-version 12 the reader takes one behind the stream for the member as well.
            if (Sub <= 12)
                Behind += emf;
        });
    }
    if (Sub >= 17 && Sub <= 22)
        records.emplace_back(ftText, [&] { WriteOldText22Record(w, Sub, QStringLiteral("Alt\rZwei")); });
    if (Sub == 25)
        records.emplace_back(ftTabelle, [&] { WriteOldTableRecord(w); });
    w->WriteInteger(int32_t(records.size()));
    for (const auto& [type, record] : records) {
        w->WriteInteger(FeldTypeCode(type));
        record();
    }
}

// A seed that its reader refuses, or does not read to its end, is a mistake of this writer: it would
// leave the reader it was written for unreached.
void CheckOldFieldSeed(const QByteArray& Seed)
{
    // The document the seed is written from stays the program's document afterwards.
    const auto hook = GlobalFelderHook;
    const auto zurueck = qScopeGuard([&] { GlobalFelderHook = hook; });
    TFuzzDocument doc;
    TFuzzRecord record(reinterpret_cast<const uint8_t*>(Seed.constData()), size_t(Seed.size()));
    try {
        doc.Felder._Read(&record.Reader);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: the field list of sub-version %d is refused: %s\n", record.SubVersion, e.what());
        std::exit(1);
    }
    if (record.Reader.BytesLeft() != 0) {
        std::fprintf(stderr, "fuzz_seeds: the field list of sub-version %d leaves %lld bytes\n", record.SubVersion,
                     static_cast<long long>(record.Reader.BytesLeft()));
        std::exit(1);
    }
}

void CheckOldLayoutSeed(const QByteArray& Seed, int32_t Version)
{
    const auto hook = GlobalFelderHook;
    const auto zurueck = qScopeGuard([&] { GlobalFelderHook = hook; });
    TFuzzDocument doc;
    const QString file = TFuzzDocument::WriteFile(QStringLiteral("alt.tgl"), Seed);
    int32_t version = 0, sub = 0;
    if (ReadLayoutFile(file, doc.Layout.get(), &doc.Felder, version, sub) != llGelesen || doc.Felder.Count() == 0) {
        std::fprintf(stderr, "fuzz_seeds: the layout of version %d is not read\n", Version);
        std::exit(1);
    }
}

// Layouts of older programs: versions 12 (the label region's record of its time, an object field with
// its data behind the stream) and 16 (rich text in a text field) as the tests' builders wrote them, and
// versions 2 (no layout record), 7, 12, 16 and 21 with the old records of every field kind.
TSeeds OldLayoutSeeds()
{
    TSeeds seeds;
    for (const char* name : {"ObjektFeld12.tgl", "Mengentext16.tgl"})
        seeds << FileBytes(FixturePath(QStringLiteral("../desktop/fixtures/") + QLatin1String(name)));
    for (int32_t version : {2, 7, 12, 16, 21}) {
        QByteArray behind;
        const QByteArray seed =
            Written([&](TWriter* w) { WriteOldLayoutFile(w, version, [&](TWriter* v) { WriteOldFields(v, version, behind); }); }) +
            behind;
        CheckOldLayoutSeed(seed, version);
        seeds << seed;
    }
    return seeds;
}

// Groups the first two fields of the kinds given, as the group command does.
void GroupFirst(const std::vector<TFeldBasis*>& Fields, TFeldType A, TFeldType B)
{
    std::vector<TFeldBasis*> members;
    for (TFeldType type : {A, B})
        for (TFeldBasis* f : Fields)
            if (f->FeldType() == type) {
                members.push_back(f);
                break;
            }
    if (members.size() == 2)
        new TFeldGruppe(members);
}

TSeeds FieldRecordSeeds()
{
    TSeeds seeds;
    TFuzzDocument doc;
    const auto patterns = PatternsOfEveryKind();
    for (TFeldBasis* f : FieldsOfEveryKind(doc)) {
        TTGAFelder one(nullptr);
        one.Add(f);
        seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
        // A surface field with each pattern in its fill, once with an element gradient.
        if (auto* surface = dynamic_cast<TFeldFlaeche*>(f); surface && f->FeldType() == ftFlaeche) {
            for (const auto& pattern : patterns) {
                surface->InnerFill()->SetPattern(pattern.get());
                seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
            }
            surface->InnerFill()->SetFillPF(new TFillBlending(bfVert, 0xFF000000, 0xFFFFFFFF));
            seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
            surface->InnerFill()->Reset(false);
        }
        one.Remove(f);
        doc.Felder.Add(f);
    }
    // A line frame with pattern elements on all four sides, laid forwards and backwards.
    if (FindFeldKlasse(ftLinie)) {
        auto* linie = new TFeldLinie(doc.Layout->LayoutEtikett1(), nullptr, 40, 40);
        linie->SetWidth(300);
        linie->SetHeight(200);
        linie->SetLinienType(ltRahmen);
        linie->SetMuster(true);
        linie->SetMusterType(mtSchraeg1);
        TTGAFelder one(nullptr);
        one.Add(linie);
        seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
        one.Remove(linie);
        doc.Felder.Add(linie);
    }
    // Forms with the optional record values (a stripe, a board with ruled lines) and a shape with
    // two lines of warped text and its inner form in use.
    if (FindFeldKlasse(ftForm) && FindFeldKlasse(ftShape)) {
        auto* streifen = new TFeldForm(doc.Layout->LayoutEtikett1(), nullptr, 40, 40);
        streifen->SetFormTyp(ftDiagStreifen);
        streifen->SetText(QStringLiteral("Neu"));
        auto* tafel = new TFeldForm(doc.Layout->LayoutEtikett1(), nullptr, 60, 60);
        tafel->SetFormTyp(ftVertTafel);
        tafel->SetTafelLinien(true);
        auto* shape = new TFeldShape(doc.Layout->LayoutEtikett1(), nullptr, 80, 80);
        shape->SetText(QStringLiteral("Zwei\rZeilen"));
        shape->TextInfo()->SetTextRichtung(trDeformiert);
        shape->SetUseInnerForm(true);
        for (TFeldBasis* f : std::initializer_list<TFeldBasis*>{streifen, tafel, shape}) {
            TTGAFelder one(nullptr);
            one.Add(f);
            seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
            one.Remove(f);
            doc.Felder.Add(f);
        }
    }
    // A passe-partout of a catalogue star round a concave rectangle with its own alter values, its lines
    // and a picture in the opening.
    if (FindFeldKlasse(ftPassepartout)) {
        auto* pp = new TFeldPassepartout(doc.Layout->LayoutEtikett1(), nullptr, 50, 50);
        pp->OuterForm()->SetPPTyp(pptStern05);
        pp->InnerForm()->SetPPTyp(pptRectKoncav);
        pp->InnerForm()->ShapeInfos()->SetAltValue(35);
        pp->InnerForm()->UpdateShape();
        pp->InnerSize()->SetSizeType(fstAbsAbstand);
        pp->OuterLine()->SetUsed(true);
        pp->InnerLine()->SetUsed(true);
        pp->InnerBild()->SetMemImage(SamplePng());
        pp->SetZeigeBild(true);
        pp->SetBildAspect(iarImage);
        TTGAFelder one(nullptr);
        one.Add(pp);
        seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
        one.Remove(pp);
        doc.Felder.Add(pp);
    }
    // Decorative frames of every kind: a picture-frame border, symbols of each sort (with metafile
    // symbols of both sides), several strips one of them coloured, and the empty ornament.
    if (FindFeldKlasse(ftDynRahmen)) {
        for (int32_t kind : {int32_t(rtBild), int32_t(rtSymbol), int32_t(rtMuster), int32_t(rtSchmuck)}) {
            for (int32_t art : {int32_t(rsaTTFont), int32_t(rsaEMFImage), int32_t(rsaShape)}) {
                if (kind != rtSymbol && art != rsaTTFont)
                    continue;
                auto* rahmen = new TFeldRahmen(doc.Layout->LayoutEtikett1(), nullptr, 30, 30);
                rahmen->SetWidth(400);
                rahmen->SetHeight(300);
                rahmen->SetRahmenType(kind);
                rahmen->SetSymbolArt(art);
                rahmen->SetSVarGroesse(rsvIKleiner);
                rahmen->SetSFontVert(true);
                rahmen->SetSShapeVert(true);
                if (art == rsaEMFImage) {
                    rahmen->CreateMetaInfoH(QByteArray(40, '\x01'), 60, 60);
                    rahmen->CreateMetaInfoV(QByteArray(8, '\x02'), 40, 80);
                }
                rahmen->MusterInfos()->Add(std::make_unique<TRMusterInfo>());
                rahmen->MusterInfos()->GetInfo(1)->SetColored(true);
                rahmen->MusterInfos()->GetInfo(1)->SetSteigung(0, rstTypeD);
                TTGAFelder one(nullptr);
                one.Add(rahmen);
                seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
                one.Remove(rahmen);
                doc.Felder.Add(rahmen);
            }
        }
    }
    // A rich text of two centred lines set at the bottom inside an outline, and an object field holding
    // its object's bytes.
    if (FindFeldKlasse(ftMengenText) && FindFeldKlasse(ftObjekt)) {
        auto* menge = new TFeldMengenText(doc.Layout->LayoutEtikett1(), nullptr, 30, 30);
        menge->SetMengenText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                                            "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs28\\b Fett "
                                            "\\cf1\\i rot\\par\\ql\\tab \\u8364? 5\\par}"));
        menge->SetAlignmentV(StringAlignmentFar);
        menge->SetDoOuterFill(true);
        menge->SetAbstand(20);
        auto* objekt = new TFeldObjekt(doc.Layout->LayoutEtikett1(), nullptr, 50, 50);
        objekt->SetObjekt(QByteArray("BDOC\1\0\0\0\x0A\0\0\0Objekt-Ole", 22));
        for (TFeldBasis* f : std::initializer_list<TFeldBasis*>{menge, objekt}) {
            TTGAFelder one(nullptr);
            one.Add(f);
            seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
            one.Remove(f);
            doc.Felder.Add(f);
        }
    }
    // Field lists of older layouts: form fields of each record form, and a text field carrying rich text,
    // which the reader turns into a rich-text field.
    const auto oldList = [](int32_t Sub, TFeldType Type, const std::function<void(TWriter*)>& Record) {
        const QByteArray seed = char(Sub) + Written([&](TWriter* w) {
                                    w->WriteInteger(1);
                                    w->WriteInteger(FeldTypeCode(Type));
                                    Record(w);
                                });
        CheckOldFieldSeed(seed);
        return seed;
    };
    for (int32_t sub : {2, 12, 22, 28, 32})
        for (TFormTyp form : {ftDiagStreifen, ftVertTafel})
            seeds << oldList(sub, ftForm, [&](TWriter* w) { WriteOldFormRecord(w, sub, form, true, false); });
    // Groups of older layouts, which held their members' records nested in their own.
    for (int32_t sub : {7, 16, 22})
        seeds << oldList(sub, ftGruppe, [&](TWriter* w) { WriteOldNestedGroupRecord(w, sub, 3, false); });
    TOldTextRecord text;
    text.FirstLabel = true;
    text.Outline = true;
    text.AlignV = 1;
    text.MengenText = QStringLiteral("{\\rtf1\\ansi\\pard\\qr Alt\\par}");
    seeds << oldList(16, ftText, [&](TWriter* w) { WriteOldTextRecord(w, text); });
    // Old records of every field kind the reader still takes: text of 20 and 32 (the latter written by
    // the program's own text writer), pictures, graphics, frames and tables of their versions.
    for (int32_t sub : {2, 7, 12, 16, 19, 20, 25}) {
        QByteArray behind;
        const QByteArray seed = char(sub) + Written([&](TWriter* w) { WriteOldFields(w, sub, behind); });
        CheckOldFieldSeed(seed);
        seeds << seed;
    }
    if (FindFeldKlasse(ftText)) {
        auto* text = new TFeldText(doc.Layout->LayoutEtikett1(), nullptr, 30, 30);
        text->SetText(QStringLiteral("Quelle"));
        seeds << oldList(32, ftText, [&](TWriter* w) {
            text->TFeldTextBasis::_Write(w);
            WriteOldTextSource(w, 2);
        });
        doc.Felder.Add(text);
    }
    // A text drawn extruded, soft and hard.
    if (FindFeldKlasse(ftText)) {
        for (bool soft : {true, false}) {
            auto* text = new TFeldText(doc.Layout->LayoutEtikett1(), nullptr, 30, 30);
            text->SetWidth(300);
            text->SetHeight(120);
            text->SetText(QStringLiteral("Tiefe"));
            text->SchriftInfo()->SetTextEffekt(teExtruiert);
            text->SchriftInfo()->SetWeicherEffekt(soft);
            text->SchriftInfo()->SetBreiteExtrude(soft ? 6 : 2);
            TTGAFelder one(nullptr);
            one.Add(text);
            seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
            one.Remove(text);
            doc.Felder.Add(text);
        }
    }
    // Every field of the list, two of them in a group (painted through the group).
    std::vector<TFeldBasis*> all;
    for (int32_t i = 0; i < doc.Felder.Count(); ++i)
        all.push_back(doc.Felder.GetItems(i));
    GroupFirst(all, ftFlaeche, ftForm);
    seeds << RecordSeed([&](TWriter* w) { doc.Felder._Write(w); });
    // A line frame whose pattern elements are far finer than any device shows, as found.
    seeds << FileBytes(
        FixturePath(QStringLiteral("hostile/fieldrecords-slow-line-frame-100000-pattern-elements-a-side.rec")));
    return seeds;
}

TSeeds LayoutFileSeeds()
{
    TFuzzDocument doc;
    auto* seite = static_cast<TLayoutSeite*>(doc.Layout->Etikett1());
    const std::vector<TFeldBasis*> fields = FieldsOfEveryKind(doc);
    for (TFeldBasis* f : fields)
        seite->Layers()->AktLayer()->AddFeld(f);
    GroupFirst(fields, ftFlaeche, ftText);
    TSeeds seeds{WriteLayoutBytes(doc.Layout.get(), &doc.Felder, [](TMyGraphics*) {}),
                 WriteLayoutBytes(doc.Layout.get(), &doc.Felder,
                                  [&](TMyGraphics* g) { PaintLayoutThumbnail(doc.Layout.get(), g); })};
    // The same layout with nutrition data of its own: amounts in every entry, a portion and a package.
    TNWKInfos& nwk = NWKInfos();
    for (int32_t i = 0; i < nwk.Count(); ++i)
        nwk.GetAngabe(i)->SetMenge100(1.5 * (i + 1));
    nwk.SetPackung(250);
    nwk.SetPortion(30);
    nwk.SetPortCirca(true);
    seeds << WriteLayoutBytes(doc.Layout.get(), &doc.Felder, [](TMyGraphics*) {});
    nwk.Clear();
    seeds << OldLayoutSeeds();
    return seeds;
}

// The collective field is only read, from old layouts, and never written again: this one writes the
// record its reader takes, so that a layout seed can hold one.
class TSammelSeed : public TFeldSammel {
public:
    using TFeldSammel::TFeldSammel;
    void _Write(TWriter* w) override
    {
        SetCanEdit(true);
        WriteFeldKopf(w);
        TFeldBasis::_Write(w);
        SetCanEdit(false);
        w->WriteBoolean(true);
        w->WriteInteger(1);
        w->WriteFloat(2);
        w->WriteBoolean(false);
        w->WriteFloat(1);
        w->WriteFloat(2);
        w->WriteInteger(int64_t(0xFF112233));
        w->WriteInteger(4);
        w->WriteInteger(5);
        w->WriteInteger(6);
        w->WriteFloat(7);
        w->WriteInteger(int64_t(0xFF445566));
        w->WriteInteger(8);
        TFillInfo(false, frtNone).Write(w);
        w->WriteBoolean(true);
        w->WriteFloat(9);
        TFontInfo(QStringLiteral("Liberation Sans"), 10, 0xFF000000).Write(w);
        w->WriteInteger(2);
        for (int32_t i = 0; i < 2; ++i) {
            w->WriteInteger(i);
            w->WriteInteger(i);
            w->WriteString(QStringLiteral("Name"));
            w->WriteInteger(i);
            w->WriteString(QStringLiteral("Wert"));
            w->WriteInteger(i);
        }
    }
};

// Layouts as the main window opens them: every field kind, the collective field among them, with a
// mail-merge data source attached, without and with the thumbnail.
TSeeds OpenLayoutSeeds()
{
    TFuzzDocument doc;
    auto* seite = static_cast<TLayoutSeite*>(doc.Layout->Etikett1());
    std::vector<TFeldBasis*> fields;
    for (TFeldBasis* f : FieldsOfEveryKind(doc))
        if (f->FeldType() != ftSammel) {
            seite->Layers()->AktLayer()->AddFeld(f);
            fields.push_back(f);
        } else {
            delete f;
        }
    GroupFirst(fields, ftForm, ftText);
    seite->Layers()->AktLayer()->AddFeld(new TSammelSeed(doc.Layout->LayoutEtikett1(), nullptr, 40, 40));
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.Trennen();
    sd.SetDefault();
    sd.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort")});
    sd.SetFileType(sdft_Data);
    sd.SetFileName(QStringLiteral("/tmp/daten.txt"));
    TSeeds seeds{WriteLayoutBytes(doc.Layout.get(), &doc.Felder, [](TMyGraphics*) {}),
                 WriteLayoutBytes(doc.Layout.get(), &doc.Felder,
                                  [&](TMyGraphics* g) { PaintLayoutThumbnail(doc.Layout.get(), g); })};
    sd.Trennen();
    seeds << OldLayoutSeeds();
    return seeds;
}

QByteArray Deflated(const QByteArray& Plain)
{
    uLongf size = compressBound(uLong(Plain.size()));
    QByteArray packed(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(Plain.constData()),
                  uLong(Plain.size()), 9) != Z_OK)
        return {};
    packed.resize(qsizetype(size));
    return packed;
}

// The server's answers as its protocol makes them; the first byte asks for a plain answer.
// A server's answer kept as found in the tests' fixtures (gzipped).
QByteArray HostileServerAnswer(const char* Name)
{
    return GunzipFile(FixturePath(QStringLiteral("hostile/server/") + QLatin1String(Name)));
}

TSeeds ServerAnswerSeeds()
{
    const QString echo = ServerKeys::KeyEcho() + u'=' + ServerKeys::CmdCheck();
    const QByteArray lines =
        ScrambleQuery(echo + QStringLiteral("\r\nZahl=42\r\nDatum=2026-12-13 01:02:03\r\nOk=T\r\n"), 77).toLatin1();
    const QByteArray strings = ScrambleBytes(Written([](TWriter* w) {
        w->WriteString(ServerKeys::CmdTextFiles());
        w->WriteString(QStringLiteral("T"));
        w->WriteString(QStringLiteral("Holz.txt"));
        w->WriteString(QStringLiteral("F"));
    }), 200);
    return {char(0) + lines,
            char(0) + strings,
            char(0) + Deflated(QByteArray("Vorlagen und Füllmuster ").repeated(40)),
            char(0) + QByteArrayLiteral("5.10\r\n"),
            char(0) + QByteArrayLiteral("6.02\r\n"),
            char(0) + QByteArrayLiteral("<P><B>Neu in 5.10</B><BR>Etiketten \xFC\xE4\xF6</P>\r\n"),
            char(1) + QByteArrayLiteral("/update/TGX/KalTagoraPro.txt"),
            // Answers of hostile servers, as found.
            char(0) + HostileServerAnswer("slow-update-version-10MB.txt.gz"),
            char(0) + HostileServerAnswer("ini-package-list-names-with-line-breaks.answer.gz"),
            char(0) + HostileServerAnswer("slow-package-list-30000-names.answer.gz"),
            char(0) + HostileServerAnswer("ini-package-list-1000-names-not-in-cp1252.answer.gz")};
}

// Layouts whose stored preview was made hostile, as found: text chunks that inflate to megabytes,
// picture data running on for a gigabyte, a preview larger than the readers take, a million repeated
// transparencies.
TSeeds HostilePreviewLayouts()
{
    TSeeds seeds;
    for (const char* name : {"crash-thumbnailer-preview-png-ztxt-20x7.9MB.tgl.gz", "mem-preview-png-ztxt-100x1MB.tgl.gz",
                             "slow-preview-png-trailing-idat-1GB.tgl.gz",
                             "borderline-own-thumbnail-label-11584x11584.tgl.gz",
                             "slow-preview-png-trns-duplicate-1000000.tgl.gz"})
        seeds << GunzipFile(FixturePath(QStringLiteral("hostile/") + QLatin1String(name)));
    return seeds;
}

// The open dialog's tiles: the kind byte picks the file name's extension (layout, PNG, JPEG, BMP,
// TIFF, GIF, EMF, WMF), then the file.
TSeeds ThumbnailSeeds()
{
    TSeeds seeds{char(6) + ImageTestUtil::MakeEmf(), char(7) + ImageTestUtil::MakeWmf()};
    const TSeeds layouts = LayoutFileSeeds();
    seeds << char(0) + layouts[1];
    const TSeeds pictures = RasterSeeds();
    const char kinds[] = {1, 3, 5, 2, 4}; // the order RasterSeeds makes them: PNG, BMP, GIF, JPEG, TIFF
    for (size_t i = 0; i < std::size(kinds) && i < size_t(pictures.size()); ++i)
        seeds << kinds[i] + pictures[qsizetype(i)];
    for (const QByteArray& layout : HostilePreviewLayouts())
        seeds << char(0) + layout;
    // An EMF whose frame is 25.4 mm wide and 1,552 km tall, as found.
    seeds << char(6) + FileBytes(FixturePath(QStringLiteral("hostile/thumbnails-slow-emf-frame-25mm-by-1552km.emf")));
    return seeds;
}

// Layout files' headers: the program's own, a layout of version 16 (no sub-version), one without a
// thumbnail, one of version 12, which has none, and the hostile previews as found.
TSeeds PreviewImageSeeds()
{
    TSeeds seeds{LayoutFileSeeds()[1]};
    const QByteArray png = SamplePng();
    seeds << LayoutHeader(SLayoutMagicAlt, 16, std::nullopt, true, png)
          << LayoutHeader(SLayoutMagicAlt, 21, 21, false) << LayoutHeader(SLayoutMagicAlt, 12, std::nullopt, true, png)
          << HostilePreviewLayouts();
    return seeds;
}

// The options file's update, window and server sections as the program writes them.
TSeeds OptionSectionSeeds()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("o.opt"));
    {
        TTGAOptionen options;
        (void)options.ReadOptions(file);
        options.FUpdIntervall = uiWoechtlich;
        options.FUpdLastSearch = 46000.5;
        options.FUpdDownloadPath = QStringLiteral("/home/nutzer/Downloads/");
        options.WriteOptUpdate();
        options.WriteNewFunc(3);
        QWidget form;
        form.setGeometry(40, 50, 800, 600);
        options.WriteFormState(&form);
        options.WriteOptions();
        options.OptFile()->WriteString(QStringLiteral("Internet"), QStringLiteral("Server"),
                                       QStringLiteral("http://127.0.0.1:8080/"));
        options.UpdateFile();
    }
    return {FileBytes(file)};
}

// A flag byte (bit 7: the 2D field; low bits: the width), the type ordinal, then the content.
TSeeds BarcodeSeeds()
{
    const auto seed = [](uint8_t Flags, uint8_t Type, const char* Content) {
        return QByteArray(1, char(Flags)) + char(Type) + QByteArray(Content);
    };
    TSeeds seeds;
    for (uint8_t type = 0; type < 12; ++type)
        seeds << seed(0x05, type, "400638133393") << seed(0x25, type, "(01)04012345678901(10)ABC123");
    for (uint8_t type = 0; type < 8; ++type)
        seeds << seed(0x85, type, "Tagora 4711 \u00dcbung") << seed(0xC3, type, "[)>\x1e" "01\x1d" "96");
    return seeds;
}

// A picture font with two small pictures, one of them with a baseline.
TSeeds GraphicFontSeeds()
{
    const auto png = [](int32_t Width, int32_t Height) {
        QImage image(Width, Height, QImage::Format_ARGB32);
        image.fill(0xFF204080);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    TGraphicFont font;
    font.SetCharInfo(GFCharSlot(u'A'), std::make_unique<TGFCharInfo>(png(8, 12)));
    auto low = std::make_unique<TGFCharInfo>(png(6, 10));
    low->SetBaseLine(20);
    font.SetCharInfo(GFCharSlot(u'g'), std::move(low));
    TMemoryStream ms;
    font.SaveToStream(&ms);
    TGraphicFont empty;
    TMemoryStream none;
    empty.SaveToStream(&none);
    return {ms.ToBytes(), none.ToBytes()};
}

TSeeds DroppedUrlSeeds()
{
    return {QByteArrayLiteral("file:///tmp/a.png\r\nfile:///tmp/Bilder/b%20c.EMF\r\n"),
            QByteArrayLiteral("# eine Liste\r\nfile:///home/n/Layout.tgl\r\nhttps://example.org/x.jpg\r\n"),
            QByteArrayLiteral("file://rechner/freigabe/d.jpeg\nfile:///tmp/%C3%BC.tif\n"),
            // Names of what is no plain picture (a device, a FIFO), and more files than a drop takes.
            QByteArrayLiteral("file:///dev/zero\r\nfile:///tmp/pipe.png\r\nfile:///dev/urandom\r\n"),
            [] {
                QByteArray many;
                for (int i = 0; i < 150; ++i)
                    many += "file:///tmp/bild" + QByteArray::number(i) + ".png\r\n";
                return many;
            }()};
}

TSeeds ClipboardSeeds()
{
    TSeeds seeds;
    TFuzzDocument doc;
    const std::vector<TFeldBasis*> fields = FieldsOfEveryKind(doc);
    seeds << char(0) + Written([&](TWriter* w) {
        for (TFeldBasis* f : fields)
            f->_Write(w);
        w->WriteBoolean(false);
    });
    for (TFeldBasis* f : fields)
        delete f;
    auto text = std::make_unique<TMyFormText>(QStringLiteral("Arial"), 10, false, false);
    text->SetText(QStringLiteral("eins «Name» zwei\rdrei"), btjustLeft);
    text->FormatText(2000, 500);
    TMyFormCaretPos caret(text.get());
    caret.MoveTextStart();
    caret.MoveWordRight();
    caret.SelectAll();
    seeds << char(2) + caret.SelRange()->ClipboardData();
    QByteArray html;
    for (const QChar c : QStringLiteral("<b>fett</b> äöü"))
        html += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    seeds << char(3) + html;
    seeds << char(3) + QByteArrayLiteral("file:///tmp/a.png\r\nfile:///tmp/b.emf\r\n");
    seeds << char(3) + QByteArrayLiteral("file:///dev/zero\r\nfile:///tmp/pipe.png\r\nfile:///dev/urandom\r\n");
    return seeds;
}

// Hazard labels: a new one, and one in every layout with pictograms of both kinds and references.
TSeeds HazardRecordSeeds()
{
    TSeeds seeds;
    TFuzzDocument doc;
    for (int32_t typ = 0; typ <= cgtAufteilungD; ++typ) {
        auto* feld = new TFeldCLP_GHS(doc.Layout->LayoutEtikett1(), nullptr, 40, 40);
        feld->SetWidth(600);
        feld->SetHeight(400);
        if (typ > 0) {
            feld->Werte.Typ = TCLP_GHSTyp(typ);
            feld->Werte.Signalwort = cgs_Gefahr;
            feld->Werte.Produktname = QStringLiteral("Produkt");
            feld->Werte.HSaetze = QStringLiteral("[H225] [H370|Leber]");
            feld->Werte.PSaetze = QStringLiteral("[P413|500|35] [P220|]");
            for (int32_t id : {2, 7, 1300})
                feld->SelectSymbol(GlobalGHSSymbole().FindSymbol(id));
        }
        TTGAFelder one(nullptr);
        one.Add(feld);
        seeds << RecordSeed([&](TWriter* w) { one._Write(w); });
        one.Remove(feld);
        doc.Felder.Add(feld);
    }
    return seeds;
}

// Shapes with every part kind, a moved text rectangle, edge lists and several outlines.
TSeeds ShapeRecordSeeds()
{
    TSeeds seeds;
    TGPExtPolygons one(esfRoundRect);
    one.PolygonInfos()->SetAltValue(35);
    seeds << RecordSeed([&](TWriter* w) { one.Write(w); });
    TGPExtPolygons every(esfRectangle);
    TGPExtPolygon* o = every.Current();
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0, 0}, TGPPointF{0.5f, 0.3f}, TGPPointF{1, 0}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier4Part>(TGPPointF{1, 0}, TGPPointF{0.9f, 0.4f}, TGPPointF{0.9f, 0.6f},
                                                    TGPPointF{1, 1}, nullptr));
    o->AddPart(std::make_unique<TGPPolyCurvePart>(TPointFDynArray{{1, 1}, {0.5f, 0.8f}, {0, 1}}, nullptr));
    o->SetDeformKind(edkBoth);
    o->SetTLParts({4});
    o->SetRLParts({5});
    o->SetBLParts({6});
    o->SetLLParts({3});
    o->RebuildPath();
    every.Add(TGPRectF{0.2f, 0.2f, 0.3f, 0.3f});
    every.TextRectOuter();
    seeds << RecordSeed([&](TWriter* w) { every.Write(w); });
    return seeds;
}

TSeeds ColorSetSeeds()
{
    QList<ARGB> saved = ColorSet();
    ColorSet() = DefaultColorSet();
    const QByteArray seed = RecordSeed([](TWriter* w) { WriteColorSet(w); });
    ColorSet() = saved;
    return {seed};
}

TSeeds MaskSeeds()
{
    return {QByteArrayLiteral("!99/99/0000;1;_\n24121990\n1234x\x7f\x03"),
            QByteArrayLiteral(">LL<ll-000;0; \nAbcd123\nzz9"),
            QByteArrayLiteral("\\(999\\) 000-0000;1;*\n0301234567\n5551"),
            QByteArrayLiteral("#####.##;0;0\n-12,5\n\x01\x02\x05")};
}

QByteArray NumberSeed(double Value, uint8_t PrecisionDigits, const char* Pattern)
{
    QByteArray seed(8, 0);
    std::memcpy(seed.data(), &Value, 8);
    return seed + char(PrecisionDigits) + QByteArray(Pattern);
}

TSeeds NumberDateSeeds()
{
    return {NumberSeed(1234.5678, 0x4F, "#,##0.00;-#,##0.00;Null"), NumberSeed(-0.000123, 0x27, "0.###E+00"),
            NumberSeed(45000.75, 0x2A, "dddd, d. mmmm yyyy hh:nn:ss.zzz ampm"),
            NumberSeed(7, 0x22, "%d %5.2f %s %x %-8s"), NumberSeed(3.5e300, 0x3F, "12,5")};
}

TSeeds MergeDataSeeds()
{
    // The program's own data-file writer and the CSV the import takes; the mode byte in front.
    QTemporaryDir dir;
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.Trennen();
    sd.SetDefault();
    sd.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Nr")});
    sd.SetFileType(sdft_Data);
    sd.SetFileName(dir.filePath(QStringLiteral("eigene.txt")));
    for (const char* row : {"Müller;Köln;1", "Schmidt, \"Hans\";Berlin\r\nMitte;2"}) {
        sd.Append();
        const QStringList values = QString::fromUtf8(row).split(u';');
        for (int32_t i = 0; i < 3; ++i)
            sd.SetFieldValue(sd.RecordCount() - 1, i, values.value(i));
    }
    TSeeds seeds;
    if (sd.SaveValues())
        seeds << char(1 | 32) + FileBytes(sd.FileName());
    sd.Trennen();
    seeds << char(32) + QByteArrayLiteral("Name;Ort;Nr\r\nMüller;Köln;1\r\n\"Schmidt; Hans\";\"Ber\r\nlin\";2\r\n");
    seeds << char(2) + QByteArrayLiteral("Anna Bonn 1    \nBerndKiel 22\n");
    seeds << char(4 | 32) + QByteArrayLiteral("\xEF\xBB\xBFName,Ort,Nr\nJosé,Málaga,3\n");
    // The data files whose values once aborted or froze the merge (delimited by ";", no names line), cut to their
    // first 4,000 bytes: whole, the largest seed sets the length of every input tried, and the target ran a
    // thirteenth as many of them.
    for (const char* name :
         {"abort-merge-barcode-100000-references-to-1MB-field", "hang-merge-barcode-1000000-unclosed-marks",
          "slow-merge-text-100000-open-variable-placeholders"}) {
        const QByteArray found =
            GunzipFile(FixturePath(QStringLiteral("hostile/") + QLatin1String(name) + QStringLiteral(".csv.gz")));
        seeds << char(0) + found.left(4000) + "\r\n";
    }
    return seeds;
}

QByteArray Zip(const std::vector<std::pair<const char*, QByteArray>>& Entries)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("p.zip"));
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(name).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return {};
    std::vector<QByteArray> keep;
    for (const auto& [entry, bytes] : Entries) {
        keep.push_back(bytes);
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        if (!src || zip_file_add(z, entry, src, ZIP_FL_ENC_UTF_8) < 0)
            zip_source_free(src);
    }
    zip_close(z);
    return FileBytes(name);
}

TSeeds PackageSeeds()
{
    TMemoryStream png;
    const auto b = SampleBitmap();
    (void)b->Save(&png, EncoderFor("image/png"));
    return {Zip({{"Holz/Eiche.png", png.ToBytes()}, {"Holz/info.txt", QByteArray(5000, 'x')}}),
            Zip({{"../oben.txt", "x"}}), Zip({{"a/b/c/tief.png", png.ToBytes()}}),
            HostileServerAnswer("slow-package-zip-bomb-1-entry-4GB.zip.gz"),
            // A package that carries another's file name and is damaged after it, the package it met, and
            // one of 1,000 entries 1,000 folders deep, as found.
            FileBytes(FixturePath(QStringLiteral("hostile/server/loss-package-zip-overwrites-then-damaged.zip"))),
            FileBytes(FixturePath(QStringLiteral("hostile/server/package-zip-ok-Holz-eiche.zip"))),
            FileBytes(FixturePath(QStringLiteral("hostile/server/mem-slow-package-zip-1000-entries-1000-levels.zip")))};
}

TSeeds SheetSeeds()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const TEtikettenDateien files = EtikettenDateienIn({folder, folder, folder, folder});
    TSeeds seeds;
    {
        TEtikettenPool pool(files);
        auto* standard = new TEtikettenBlatt();
        standard->SetEtikettenTyp(etRechteck2);
        pool.AddEtikett(standard, true);
        auto* own = new TEtikettenBlatt();
        own->SetEtikettenTyp(etRechteck1);
        own->Etikett1()->SetBreite(555);
        pool.AddEtikett(own, false);
        TFavoritenPool favourites(&pool, files.Fav);
        favourites.AddBlatt(new TFavoritenBlatt(&favourites, QStringLiteral("Lieblingsbogen"), own));
        favourites.Save();
    }
    seeds << char(0) + FileBytes(files.Std) << char(1) + FileBytes(files.Anw) << char(3) + FileBytes(files.Fav);
    return seeds;
}

TSeeds StyleSeeds()
{
    TSeeds seeds;
    auto add = [&](int Kind, const std::function<void(TWriter*)>& Fill) { seeds << char(Kind) + RecordSeed(Fill); };
    TLineInfo line;
    line.SetLineWidth(5);
    line.SetDoMultiLines(true);
    add(0, [&](TWriter* w) { line.Write(w); });
    TMultiLineInfos multi;
    add(3, [&](TWriter* w) { multi.Write(w); });
    TLineStyle style(0xFF112233, 2.5f, edsSolid, true);
    add(4, [&](TWriter* w) { style.Write(w); });
    TFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000080);
    add(5, [&](TWriter* w) { font.Write(w); });
    TBlendInfo blend;
    add(7, [&](TWriter* w) { blend.Write(w); });
    TGPHatchInfo hatch;
    add(9, [&](TWriter* w) { hatch.Write(w); });
    // Fill descriptions that switch on first, with each pattern kind and an element fill.
    for (const auto& pattern : PatternsOfEveryKind()) {
        TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
        info.SetPattern(pattern.get());
        add(12, [&](TWriter* w) { info.Write(w); });
        info.SetFillPF(new TFillBlending(bfHorz, 0xFF000000, 0xFFFFFFFF));
        add(12, [&](TWriter* w) { info.Write(w); });
    }
    TPolygonInfos polygons(nullptr);
    TRundungenInfos rounding(nullptr);
    TBuchtungenInfos bays(nullptr);
    // the shape styles share kind 11; the sub-version byte picks which one
    seeds << char(11) + char(36) + Written([&](TWriter* w) { polygons.Write(w); });
    seeds << char(11) + char(37) + Written([&](TWriter* w) { rounding.Write(w); });
    seeds << char(11) + char(35) + Written([&](TWriter* w) { bays.Write(w); });
    return seeds;
}

// ---------------------------------------------------------------- the gallery

// The index as the server keeps it (inflated), and a picture container's plain content; the first
// byte picks the form (0 index, 1 container as sent, 2 plain content).
TSeeds GallerySeeds()
{
    InstallPictureHooks();
    const QByteArray index = Written([](TWriter* w) {
        w->WriteString(QString::fromLatin1(ServerKeys::GalleryIndexType()));
        w->WriteInteger(1);
        for (const char* theme : {"Tiere", "Blumen"}) {
            w->WriteBoolean(true);
            w->WriteString(QString::fromUtf8(theme));
            w->WriteString(QString::fromUtf8(theme).toLower());
            for (const int nr : {42, 7}) {
                w->WriteBoolean(true);
                w->WriteInteger(nr);
                w->WriteString(QStringLiteral("Fotograf"));
                w->WriteInteger(900);
                w->WriteString(QStringLiteral("800 x 600"));
            }
            w->WriteBoolean(false);
        }
        w->WriteBoolean(false);
    });
    const QByteArray plain = Written([](TWriter* w) {
        const QByteArray png = SamplePng();
        w->WriteString(QString::fromLatin1(ServerKeys::GalleryPictureType()));
        w->WriteInteger(1);
        w->WriteInteger(int64_t(png.size()));
        w->Write(png.constData(), png.size());
    });
    TMemoryStream packed;
    const QByteArray deflated = Deflated(plain);
    packed.SetSize(deflated.size());
    std::copy(deflated.begin(), deflated.end(), packed.Memory());
    TCryptClass(ServerKeys::GalleryKey()).CryptMemoryStream(&packed);
    return {char(0) + index, char(1) + packed.ToBytes(), char(2) + plain};
}

// ---------------------------------------------------------------- metafiles and SVG

TSeeds MetafileConverterSeeds()
{
    const ImageTestUtil::TClipRect clip{10, 10, 50, 50};
    return {char(0) + ImageTestUtil::MakeEmf(), char(0) + ImageTestUtil::MakeEmf(&clip),
            char(1) + ImageTestUtil::MakeWmf()};
}

// What the converter makes of the metafiles, and a drawing with a clip path and text.
TSeeds SvgSeeds()
{
    UseBuiltMetafileConverter(20000);
    TSeeds seeds;
    const ImageTestUtil::TClipRect clip{10, 10, 50, 50};
    for (const auto& [emf, bytes] : {std::pair{true, ImageTestUtil::MakeEmf()}, std::pair{true, ImageTestUtil::MakeEmf(&clip)},
                                     std::pair{false, ImageTestUtil::MakeWmf()}}) {
        GdipCodecs::TConvertedMetafile converted;
        if (GdipCodecs::ConvertMetafile(emf, bytes, converted))
            seeds << converted.Svg;
    }
    seeds << QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 60\" width=\"100\" height=\"60\">"
        "<defs><clipPath id=\"c\"><rect x=\"5\" y=\"5\" width=\"50\" height=\"40\"/></clipPath></defs>"
        "<g clip-path=\"url(#c)\"><path d=\"M0 0 L90 50 Q 20 50 10 10 Z\" fill=\"#c03020\" stroke=\"black\"/></g>"
        "<text x=\"10\" y=\"55\" font-family=\"Liberation Sans\" font-size=\"8\">Etikett</text></svg>");
    return seeds;
}

// ---------------------------------------------------------------- fonts

struct TFontBytes {
    QByteArray Bytes;
    void U16(int V)
    {
        Bytes.append(char((V >> 8) & 0xFF));
        Bytes.append(char(V & 0xFF));
    }
    void U32(uint32_t V)
    {
        U16(int(V >> 16));
        U16(int(V & 0xFFFF));
    }
    void Zeros(int N) { Bytes.append(QByteArray(N, '\0')); }
};

QByteArray CmapTable()
{
    TFontBytes t;
    t.U16(0);
    t.U16(2);
    t.U16(3);
    t.U16(1);
    t.U32(20); // format 4 after the two records
    t.U16(3);
    t.U16(10);
    t.U32(20 + 32);
    // format 4: "A" and "B" to glyphs 1 and 2, then the closing segment
    t.U16(4);
    t.U16(32);
    t.U16(0);
    t.U16(4);
    t.U16(4);
    t.U16(1);
    t.U16(0);
    t.U16(0x42);
    t.U16(0xFFFF);
    t.U16(0);
    t.U16(0x41);
    t.U16(0xFFFF);
    t.U16(1 - 0x41);
    t.U16(1);
    t.U16(0);
    t.U16(0);
    // format 12: the same as one group
    t.U16(12);
    t.U16(0);
    t.U32(28);
    t.U32(0);
    t.U32(1);
    t.U32(0x41);
    t.U32(0x42);
    t.U32(1);
    return t.Bytes;
}

QByteArray KernTable()
{
    TFontBytes t;
    t.U16(0);
    t.U16(1);
    t.U16(0);
    t.U16(6 + 8 + 2 * 6);
    t.U16(0x0001);
    t.U16(2);
    t.U16(12);
    t.U16(1);
    t.U16(0);
    for (const auto& [l, r, v] : {std::tuple{1, 2, -50}, std::tuple{2, 1, 30}}) {
        t.U16(l);
        t.U16(r);
        t.U16(v & 0xFFFF);
    }
    return t.Bytes;
}

// A small TrueType font of three glyphs: none, a triangle ("A") and a composite of it ("B"), with
// metrics, character maps, kerning and names.
QByteArray TrueTypeFont()
{
    std::map<QByteArray, QByteArray> tables;
    TFontBytes glyf;
    // glyph 1: a triangle of three on-curve points with word coordinates
    glyf.U16(1);
    glyf.U16(0);
    glyf.U16(0);
    glyf.U16(600);
    glyf.U16(700);
    glyf.U16(2);
    glyf.U16(0);
    glyf.Bytes.append(QByteArray(3, char(0x01)));
    for (const int dx : {0, 300, 300})
        glyf.U16(dx & 0xFFFF);
    for (const int dy : {0, 700, -700})
        glyf.U16(dy & 0xFFFF);
    glyf.Zeros(1); // short offsets count in words
    const int firstEnd = int(glyf.Bytes.size());
    // glyph 2: glyph 1 moved by (100, 0)
    glyf.U16(0xFFFF);
    glyf.U16(100);
    glyf.U16(0);
    glyf.U16(700);
    glyf.U16(700);
    glyf.U16(0x0003);
    glyf.U16(1);
    glyf.U16(100);
    glyf.U16(0);
    const int secondEnd = int(glyf.Bytes.size());
    tables["glyf"] = glyf.Bytes;
    TFontBytes loca;
    for (const int at : {0, 0, firstEnd, secondEnd})
        loca.U16(at / 2);
    tables["loca"] = loca.Bytes;
    TFontBytes head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(1000);
    head.Zeros(16);
    for (const int v : {0, 0, 700, 700, 0, 8, 2, 0, 0})
        head.U16(v);
    tables["head"] = head.Bytes;
    TFontBytes hhea;
    hhea.U32(0x00010000);
    for (const int v : {800, -200, 90, 700, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, 3})
        hhea.U16(v & 0xFFFF);
    tables["hhea"] = hhea.Bytes;
    TFontBytes maxp;
    maxp.U32(0x00010000);
    for (const int v : {3, 10, 2, 10, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1})
        maxp.U16(v);
    tables["maxp"] = maxp.Bytes;
    TFontBytes hmtx;
    for (const int advance : {500, 700, 800}) {
        hmtx.U16(advance);
        hmtx.U16(0);
    }
    tables["hmtx"] = hmtx.Bytes;
    tables["cmap"] = CmapTable();
    tables["kern"] = KernTable();
    TFontBytes os2;
    os2.U16(4);
    for (const int v : {550, 400, 5, 0, 650, 700, 0, 140, 650, 700, 0, 480, 50, 250, 0})
        os2.U16(v & 0xFFFF);
    os2.Zeros(10 + 16 + 4);
    for (const int v : {0x40, 0x41, 0x42, 800, -200, 90, 900, 250})
        os2.U16(v & 0xFFFF);
    os2.U32(1);
    os2.U32(0);
    for (const int v : {500, 700, 0, 0x20, 0})
        os2.U16(v);
    tables["OS/2"] = os2.Bytes;
    TFontBytes post;
    post.U32(0x00030000);
    post.U32(0);
    post.U16(-100 & 0xFFFF);
    post.U16(50);
    post.Zeros(20);
    tables["post"] = post.Bytes;
    TFontBytes name;
    const QString family = QStringLiteral("Probe");
    name.U16(0);
    name.U16(1);
    name.U16(18);
    for (const int v : {3, 1, 0x409, 1, int(family.size() * 2), 0})
        name.U16(v);
    for (const QChar c : family)
        name.U16(c.unicode());
    tables["name"] = name.Bytes;

    TFontBytes font;
    const int count = int(tables.size());
    font.U32(0x00010000);
    font.U16(count);
    font.U16(128);
    font.U16(3);
    font.U16(count * 16 - 128);
    int offset = 12 + 16 * count;
    QByteArray body;
    for (auto& [tag, data] : tables) {
        uint32_t sum = 0;
        QByteArray padded = data;
        while (padded.size() % 4)
            padded.append('\0');
        for (qsizetype i = 0; i < padded.size(); i += 4)
            sum += (uint32_t(uint8_t(padded[i])) << 24) | (uint32_t(uint8_t(padded[i + 1])) << 16) |
                (uint32_t(uint8_t(padded[i + 2])) << 8) | uint8_t(padded[i + 3]);
        font.Bytes.append(tag.leftJustified(4, ' '));
        font.U32(sum);
        font.U32(uint32_t(offset));
        font.U32(uint32_t(data.size()));
        body.append(padded);
        offset += int(padded.size());
    }
    return font.Bytes + body;
}

TSeeds FontFaceSeeds() { return {char(0) + TrueTypeFont(), char(1) + CmapTable(), char(2) + KernTable()}; }

// ---------------------------------------------------------------- expressions

TSeeds ExpressionSeeds()
{
    TSeeds seeds;
    Variablen().Clear();
    auto add = [](TVarBasis* v) { Variablen().Add(v); };
    auto* p = new TVarKonstateNum(QStringLiteral("p"));
    p->SetWert(2.5);
    add(p);
    auto* k = new TVarKonstateText(QStringLiteral("k"));
    k->SetText(QStringLiteral("Etikett 42"));
    add(k);
    auto* n = new TVarAusdruckNum(QStringLiteral("n"));
    n->SetFormel(QStringLiteral("($p*4 - sqrt(16)) ^ 2 % 7 + @CounterA"));
    add(n);
    auto* t = new TVarAusdruckText(QStringLiteral("t"));
    t->SetFormel(QStringLiteral(" $k{<2-3} $n[2]|x"));
    add(t);
    auto* loop = new TVarAusdruckNum(QStringLiteral("loop"));
    loop->SetFormel(QStringLiteral("$loop+1"));
    add(loop);
    seeds << char(0) + RecordSeed([](TWriter* w) { Variablen().Write(w); });
    Variablen().Clear();

    TTextFuncCode code;
    code.Teil.Art = TCharSelection::csVonBis;
    code.Teil.VonRechts = true;
    code.Teil.Von = QStringLiteral("3");
    code.Teil.Bis = QStringLiteral("5");
    TTextFuncCode filter;
    filter.Funktion = TTextFuncCode::tfFiltern;
    filter.Filter = TTextFuncCode::fiAlleAusser;
    filter.AlleAusser = QStringLiteral("-x");
    TCharSelection selection;
    selection.Art = TCharSelection::csVonX;
    selection.ZeichenRechts = true;
    selection.Start = QStringLiteral("2");
    selection.Anzahl = QStringLiteral("4");
    for (const QString& instruction : {code.Instruction(), filter.Instruction()})
        seeds << char(1) +
                (QStringLiteral("sin(3)^2 + $p * (1 - 2 / 4)\n$k{#|<4-} Þ und $n\n") + instruction + u'\n' +
                 selection.Text() + QStringLiteral("\n{$n,1} {?5} {$k<2}"))
                    .toUtf8();
    // The merge values that once froze the expansion of placeholders, as the autotext line, cut to what the
    // target takes.
    for (const char* name :
         {"slow-merge-text-100000-open-variable-placeholders", "hang-merge-barcode-1000000-unclosed-marks"}) {
        const QByteArray found =
            GunzipFile(FixturePath(QStringLiteral("hostile/") + QLatin1String(name) + QStringLiteral(".csv.gz")));
        seeds << char(1) + QByteArray("\n\n\n\n") + found.left(4000);
    }
    return seeds;
}

// ---------------------------------------------------------------- pictures by path

// The extension byte as the target numbers them (png, jpg, bmp, gif, tif, emf, wmf, svg), then the file.
TSeeds PicturePathSeeds()
{
    TSeeds seeds;
    const auto b = SampleBitmap();
    const std::pair<int, const char*> kinds[] = {
        {0, "image/png"}, {1, "image/jpeg"}, {2, "image/bmp"}, {3, "image/gif"}, {4, "image/tiff"}};
    for (const auto& [kind, mime] : kinds) {
        TMemoryStream s;
        if (b->Save(&s, EncoderFor(mime)) == Ok)
            seeds << char(kind) + s.ToBytes();
    }
    seeds << char(5) + ImageTestUtil::MakeEmf() << char(6) + ImageTestUtil::MakeWmf();
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    StartDocumentModule();
    const std::map<QString, TSeeds (*)()> targets = {
        {QStringLiteral("valuestream"), ValueStreamSeeds},
        {QStringLiteral("rasterimage"), RasterSeeds},
        {QStringLiteral("metafilecheck"), MetafileSeeds},
        {QStringLiteral("storedpicture"), StoredPictureSeeds},
        {QStringLiteral("picturerecord"), PictureRecordSeeds},
        {QStringLiteral("picturepool"), PicturePoolSeeds},
        {QStringLiteral("rtf"), RtfSeeds},
        {QStringLiteral("stringtables"), StringTableSeeds},
        {QStringLiteral("cipher"), CipherSeeds},
        {QStringLiteral("inioptions"), IniOptionSeeds},
        {QStringLiteral("fieldrecords"), FieldRecordSeeds},
        {QStringLiteral("layoutfile"), LayoutFileSeeds},
        {QStringLiteral("clipboard"), ClipboardSeeds},
        {QStringLiteral("colorset"), ColorSetSeeds},
        {QStringLiteral("shaperecord"), ShapeRecordSeeds},
        {QStringLiteral("hazardrecord"), HazardRecordSeeds},
        {QStringLiteral("mask"), MaskSeeds},
        {QStringLiteral("numberdateformat"), NumberDateSeeds},
        {QStringLiteral("mergedata"), MergeDataSeeds},
        {QStringLiteral("package"), PackageSeeds},
        {QStringLiteral("sheetfile"), SheetSeeds},
        {QStringLiteral("styles"), StyleSeeds},
        {QStringLiteral("openlayout"), OpenLayoutSeeds},
        {QStringLiteral("serveranswers"), ServerAnswerSeeds},
        {QStringLiteral("thumbnails"), ThumbnailSeeds},
        {QStringLiteral("previewimage"), PreviewImageSeeds},
        {QStringLiteral("richedit"), RtfSeeds},
        {QStringLiteral("optionsections"), OptionSectionSeeds},
        {QStringLiteral("droppedurls"), DroppedUrlSeeds},
        {QStringLiteral("barcodes"), BarcodeSeeds},
        {QStringLiteral("graphicfont"), GraphicFontSeeds},
        {QStringLiteral("gallery"), GallerySeeds},
        {QStringLiteral("metafileconverter"), MetafileConverterSeeds},
        {QStringLiteral("svgpicture"), SvgSeeds},
        {QStringLiteral("fontface"), FontFaceSeeds},
        {QStringLiteral("expressions"), ExpressionSeeds},
        {QStringLiteral("picturepaths"), PicturePathSeeds},
        {QStringLiteral("graphicfontdialogs"), PicturePathSeeds}, // the same extension bytes
    };
    for (const auto& [name, seeds] : targets) {
        const QString dir = QString::fromLocal8Bit(argv[1]) + u'/' + name;
        QDir().mkpath(dir);
        int n = 0;
        for (const QByteArray& seed : seeds()) {
            QFile f(dir + u'/' + QString::number(n++));
            if (seed.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(seed) != seed.size()) {
                std::fprintf(stderr, "fuzz_seeds: no seed %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
