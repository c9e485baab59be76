/*
 * Paints a field with a two-dimensional barcode. The field's text is expanded and stripped, and
 * Encode hands it to the library when it differs from the cached data; otherwise the stored paths
 * are filled again. For the GS1 types a readable text can stand around the code: PrepareGS1Text
 * arranges and measures it, LayoutGS1Text places text and code, and one of the two Build methods
 * makes the text's path. DataError runs the same encoding on local objects and leaves the cache
 * alone. Settings and cached drawing are copied together, and the record is read in the order it
 * is written.
 */
#include "fields/barcode/Feld2DBarcode.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/barcode/Barcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/Exceptions.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

#include <QRegularExpression>

#include <zint.h>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QStringList SplitLines(const QString& Text)
{
    // The two-character breaks come first in the pattern, so "\r\n" counts as one break and not as
    // two with an empty line between. Empty text gives a list with one empty line, not an empty
    // list.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n\r|\r|\n"));
    return Text.split(breaks);
}

// The identifier of a line: the text between its first "(" and the next ")", parentheses included.
QString LineAI(const QString& Line)
{
    // "(10)AB" gives "(10)". Without an opening parenthesis, or without a closing one after it,
    // the result is empty, which callers take as a line with no identifier.
    const qsizetype open = Line.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : Line.indexOf(u')', open + 1);
    return close < 0 ? QString() : Line.mid(open, close - open + 1);
}

// Values other than 0 and 2 mean centred.
TSymbAlign SymbAlign(uint8_t Align) { return Align == 0 ? TSymbAlign::Near : Align == 2 ? TSymbAlign::Far : TSymbAlign::Center; }

// Sets a single tab stop on the shared typographic format for the life of the object.
struct TTabStopScope {
    // A stop of 0 or less leaves the format untouched, in the constructor as well as in the
    // destructor.
    explicit TTabStopScope(float Stop) : Set(Stop > 0)
    {
        if (Set)
            SharedTypographicFormat()->SetTabStops(0, 1, &Stop);
    }
    ~TTabStopScope()
    {
        // The format is shared, so a stop left behind would shift tabs in text drawn elsewhere.
        if (Set)
            SharedTypographicFormat()->SetTabStops(0, 0, nullptr);
    }
    bool Set;
};

// An ordinal read from a record, or Default when it lies outside Low to High.
int32_t ReadOrdinal(TReader* Reader, int32_t Low, int32_t High, int32_t Default)
{
    // The value is consumed even when it is rejected, so the reads that follow stay in step with
    // the record.
    const int32_t v = Reader->ReadInteger();
    return v >= Low && v <= High ? v : Default;
}

} // namespace

// Removes the first element with this identifier from Lines and returns it, identifier included.
// An empty result means there was none, so a caller can repeat the call until then.
QString ExtractGS1Element(QStringList& Lines, const QString& AI)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        QString& line = Lines[i];
        if (line.startsWith(AI)) {
            const QString element = line;
            Lines.removeAt(i);
            return element;
        }
        const qsizetype at = line.indexOf(AI);
        if (at > 0) {
            // Inside a line the element reaches to the next "(" or to the line's end: "(10)" in
            // "(01)123(10)AB(17)251231" returns "(10)AB" and leaves "(01)123(17)251231".
            qsizetype end = line.indexOf(u'(', at + AI.size());
            if (end < 0)
                end = line.size();
            const QString element = line.mid(at, end - at);
            line.remove(at, end - at);
            return element;
        }
    }
    return QString();
}

QString BreakBeforeAIs(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 8);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // "(01)123(10)AB" becomes two lines. A parenthesis at the start of the text or just after
        // a line break gets no further break, so text that is already broken gains no empty lines.
        if (Text[i] == u'(' && i > 0 && Text[i - 1] != u'\n')
            out += CrLf;
        out += Text[i];
    }
    return out;
}

// ---------------------------------------------------------------- construction

TFeld2DBarcode::TFeld2DBarcode(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TBarcodeFeld(Bereich, Preview, PosX, PosY, ft2DBarcode)
{}

TFeld2DBarcode::TFeld2DBarcode(const TFeldBasis* Source) : TBarcodeFeld(Source, ft2DBarcode)
{
    // A source of another kind passes on only what the base constructor copies.
    if (const auto* s = dynamic_cast<const TFeld2DBarcode*>(Source))
        AssignValues(s);
}

TFeld2DBarcode::TFeld2DBarcode(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TBarcodeFeld(Source, OffsetX, OffsetY, ft2DBarcode)
{
    if (const auto* s = dynamic_cast<const TFeld2DBarcode*>(Source))
        AssignValues(s);
}

TFeld2DBarcode::~TFeld2DBarcode() = default;

void TFeld2DBarcode::AssignValues(const TFeld2DBarcode* Source)
{
    FText = Source->FText;
    FBarcodeType = Source->FBarcodeType;
    FHorzAbstand = Source->FHorzAbstand;
    FVertAbstand = Source->FVertAbstand;
    FOhneBlanks = Source->FOhneBlanks;
    FOhneTrenner = Source->FOhneTrenner;
    FBarColor = Source->FBarColor;
    FBackColor = Source->FBackColor;
    FHAlign = Source->FHAlign;
    FVAlign = Source->FVAlign;
    FUseParentFont = Source->FUseParentFont;
    // The font's values are assigned, not the pointer, because each field owns its font object.
    FFontInfo->Assign(Source->FFontInfo.get());
    FQRKorrektur = Source->FQRKorrektur;
    FQRGroesse = Source->FQRGroesse;
    FMQRKorrektur = Source->FMQRKorrektur;
    FMQRVersion = Source->FMQRVersion;
    FDMGroesse = Source->FDMGroesse;
    FDMNurQuadrat = Source->FDMNurQuadrat;
    FPDFSpalten = Source->FPDFSpalten;
    FPDFPziffern = Source->FPDFPziffern;
    FAztKorrektur = Source->FAztKorrektur;
    FAztGroesse = Source->FAztGroesse;
    FC1Version = Source->FC1Version;
    FMCMode = Source->FMCMode;
    FMCPrimary = Source->FMCPrimary;
    FGMGroesse = Source->FGMGroesse;
    FGMKorrektur = Source->FGMKorrektur;
    FGS1Klartext = Source->FGS1Klartext;
    FGS1AIPraefix = Source->FGS1AIPraefix;
    FGS1AIPraefixe = Source->FGS1AIPraefixe;
    // The cached data text and the drawing below belong together: Paint2DBarcode compares the text
    // alone, so taking it without the paths would paint an old or empty drawing as if it were
    // current.
    TakeCache(Source);
    FBarcodePath = Source->FBarcodePath;
    FBarcodeRect = Source->FBarcodeRect;
    FModuleWidth = Source->FModuleWidth;
    FGS1DisplText = Source->FGS1DisplText;
    FGS1DisplRect = Source->FGS1DisplRect;
    FGS1DisplPath1 = Source->FGS1DisplPath1;
    FGS1DisplPath2 = Source->FGS1DisplPath2;
    FGS1TabStop = Source->FGS1TabStop;
}

void TFeld2DBarcode::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    if (const auto* s = dynamic_cast<const TFeld2DBarcode*>(Source))
        AssignValues(s);
}

QString TFeld2DBarcode::CalcFeldName() const { return QStringLiteral("2D-Barcode"); }

// ---------------------------------------------------------------- record

void TFeld2DBarcode::_Read(TReader* Reader)
{
    // The reads below must keep the order of the writes in _Write. A new value needs its place in
    // both methods and a check of the file version, as older files lack it.
    TFeldBasis::_Read(Reader);
    FText = Reader->ReadString();
    // An unknown ordinal becomes a QR code, which keeps the type inside the tables indexed by it.
    FBarcodeType = TBarcode2DType(ReadOrdinal(Reader, 0, Barcode2DTypeCount - 1, btQRCode));
    FOhneBlanks = Reader->ReadBoolean();
    FOhneTrenner = Reader->ReadString();
    FHorzAbstand = float(Reader->ReadFloatWithin(MaxModelExtent));
    FVertAbstand = float(Reader->ReadFloatWithin(MaxModelExtent));
    // Colours are unsigned 32-bit values that may exceed the range of int32_t. Masking the low 32
    // bits accepts both spellings: 4278190080 and -16777216 both give 0xFF000000.
    FBarColor = uint32_t(uint64_t(Reader->ReadInt64()) & 0xFFFFFFFFu);
    FBackColor = uint32_t(uint64_t(Reader->ReadInt64()) & 0xFFFFFFFFu);
    FHAlign = uint8_t(ReadOrdinal(Reader, 0, 2, 1));
    FVAlign = uint8_t(ReadOrdinal(Reader, 0, 2, 1));
    FQRKorrektur = uint8_t(ReadOrdinal(Reader, 0, 4, 0));
    FQRGroesse = uint8_t(ReadOrdinal(Reader, 0, 40, 0));
    FMQRKorrektur = uint8_t(ReadOrdinal(Reader, 0, 4, 0));
    FMQRVersion = uint8_t(ReadOrdinal(Reader, 0, 4, 0));
    FDMGroesse = uint8_t(ReadOrdinal(Reader, 0, 30, 0));
    FDMNurQuadrat = Reader->ReadBoolean();
    FPDFSpalten = uint8_t(ReadOrdinal(Reader, 0, 30, 0));
    // Here -1 is a regular value and also the default, hence the signed type; 0 is a setting of
    // its own.
    FPDFPziffern = int8_t(ReadOrdinal(Reader, -1, 8, -1));
    FAztKorrektur = uint8_t(ReadOrdinal(Reader, 0, 4, 0));
    FAztGroesse = uint8_t(ReadOrdinal(Reader, 0, 36, 0));
    FC1Version = uint8_t(ReadOrdinal(Reader, 0, 9, 0));
    FMCMode = uint8_t(ReadOrdinal(Reader, 0, 5, 0));
    FMCPrimary = Reader->ReadString();
    FGMGroesse = uint8_t(ReadOrdinal(Reader, 0, 13, 0));
    FGMKorrektur = uint8_t(ReadOrdinal(Reader, 0, 5, 0));
    // Older files end before the font and the text settings. Their fields show the GS1 text on one
    // line below the code.
    if (Reader->FileVersion() >= 25) {
        FFontInfo->Read(Reader);
        FUseParentFont = Reader->ReadBoolean();
        FGS1Klartext = TGS1Klartext(ReadOrdinal(Reader, ktOhne, ktRechtsTab, ktUnterEZ));
        FGS1AIPraefix = Reader->ReadBoolean();
        const QString praefixe = Reader->ReadString();
        // Splitting an empty string would give one empty entry, and UsesAIPrefixes would then
        // report prefixes that do not exist.
        FGS1AIPraefixe = praefixe.isEmpty() ? QStringList() : SplitLines(praefixe);
    } else
        FGS1Klartext = ktUnterEZ;
    ClearCache();
}

void TFeld2DBarcode::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    Writer->WriteString(FText);
    Writer->WriteInteger(int32_t(FBarcodeType));
    Writer->WriteBoolean(FOhneBlanks);
    Writer->WriteString(FOhneTrenner);
    Writer->WriteFloat(FHorzAbstand);
    Writer->WriteFloat(FVertAbstand);
    // Widened to 64 bits so that a colour with its top bit set is written as a positive number.
    Writer->WriteInteger(int64_t(FBarColor));
    Writer->WriteInteger(int64_t(FBackColor));
    for (int32_t v : {int32_t(FHAlign), int32_t(FVAlign), int32_t(FQRKorrektur), int32_t(FQRGroesse),
                      int32_t(FMQRKorrektur), int32_t(FMQRVersion), int32_t(FDMGroesse)})
        Writer->WriteInteger(v);
    Writer->WriteBoolean(FDMNurQuadrat);
    for (int32_t v : {int32_t(FPDFSpalten), int32_t(FPDFPziffern), int32_t(FAztKorrektur), int32_t(FAztGroesse),
                      int32_t(FC1Version), int32_t(FMCMode)})
        Writer->WriteInteger(v);
    Writer->WriteString(FMCPrimary);
    Writer->WriteInteger(int32_t(FGMGroesse));
    Writer->WriteInteger(int32_t(FGMKorrektur));
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
    Writer->WriteInteger(int32_t(FGS1Klartext));
    Writer->WriteBoolean(FGS1AIPraefix);
    // The line breaks separate the entries and are split again in _Read, so an entry cannot
    // contain one itself.
    Writer->WriteString(FGS1AIPraefixe.join(CrLf));
}

// ---------------------------------------------------------------- library options

void TFeld2DBarcode::SetLibraryOptions(TBarcode* Library) const
{
    // Every encoding starts from the library's defaults; nothing carries over from another field.
    Library->Option1 = -1;
    Library->Option2 = 0;
    Library->Option3 = 0;
    Library->Primary.clear();
    switch (FBarcodeType) {
    case btQRCode:
    case btGS1QRCode:
        // The field stores 0 for no choice, while the library expects -1; other levels pass
        // unchanged.
        Library->Option1 = FQRKorrektur ? FQRKorrektur : -1;
        Library->Option2 = FQRGroesse;
        break;
    case btMicroQR:
        // The record admits 0 to 4, but just 1 to 3 are passed on; 0 and 4 leave the choice to the
        // library.
        Library->Option1 = FMQRKorrektur >= 1 && FMQRKorrektur <= 3 ? FMQRKorrektur : -1;
        Library->Option2 = FMQRVersion;
        break;
    case btDatamatrix:
    case btGS1DataMatrix:
        Library->Option2 = FDMGroesse;
        // DM_SQUARE keeps the library from choosing a rectangular symbol when it picks the size
        // itself.
        Library->Option3 = FDMNurQuadrat ? DM_SQUARE : 0;
        break;
    case btPDF417:
    case btPDF417Trunc:
    case btPDF417Micro:
        // Passed as it is, because the field already stores -1 for the library's own choice.
        Library->Option1 = FPDFPziffern;
        Library->Option2 = FPDFSpalten;
        break;
    case btAztec:
        Library->Option1 = FAztKorrektur ? FAztKorrektur : -1;
        Library->Option2 = FAztGroesse;
        break;
    case btCodeOne: Library->Option2 = FC1Version; break;
    case btMaxicode:
        // The stored value is one below the MaxiCode mode: 1 gives mode 2 and 5 gives mode 6,
        // while 0 leaves the mode to the library.
        Library->Option1 = FMCMode ? FMCMode + 1 : -1;
        // Stored values 1 and 2 are modes 2 and 3, the ones that carry a primary message. In other
        // modes it stays empty even if the field holds a text for it.
        if (FMCMode == 1 || FMCMode == 2)
            Library->Primary = FMCPrimary.toLatin1();
        break;
    case btGridMatrix:
        Library->Option1 = FGMKorrektur ? FGMKorrektur : -1;
        Library->Option2 = FGMGroesse;
        break;
    // The remaining types have no settings here and use the defaults set above.
    default: break;
    }
}

// ---------------------------------------------------------------- GS1 plain text

bool TFeld2DBarcode::HasGS1Text() const { return IsGS1Type(FBarcodeType) && FGS1Klartext != ktOhne; }

bool TFeld2DBarcode::UsesAIPrefixes() const { return FGS1AIPraefix && !FGS1AIPraefixe.isEmpty(); }

// Puts the user's wording before the identifier: with the entry "(10)=Charge" the line "(10)AB"
// becomes "Charge (10)AB". Only the first identifier of a line is looked at, so the text must be
// broken before its identifiers beforehand.
void TFeld2DBarcode::AddAIPrefixes()
{
    for (QString& line : FGS1DisplText) {
        const QString key = LineAI(line);
        if (key.isEmpty())
            continue;
        // The equals sign is part of the comparison, and the first matching entry wins.
        for (const QString& entry : FGS1AIPraefixe)
            if (entry.startsWith(key + u'=')) {
                line = entry.mid(key.size() + 1) + u' ' + line;
                break;
            }
    }
}

// Finds where the values start in the tabbed modes. A single line or text without identifiers
// leaves the stop at the 0 set by PrepareGS1Text, and then no tab stop is set.
void TFeld2DBarcode::ComputeAITabStop()
{
    if (FGS1DisplText.size() <= 1)
        return;
    QString longest;
    for (const QString& line : FGS1DisplText) {
        const QString ai = LineAI(line);
        // Length is counted in characters, not measured: of "(01)" and "(3103)" the second one
        // sets the stop. Between equal lengths the first stays.
        if (ai.size() > longest.size())
            longest = ai;
    }
    if (longest.isEmpty())
        return;
    TGPGraphicsPath path;
    TextFont()->AddText(&path, longest, TGPPointF{0, 0}, StringAlignmentNear, StringAlignmentNear);
    TGPRectF bounds;
    path.GetBounds(&bounds);
    // The right edge of the drawn identifier, including the offset at which its outline begins.
    FGS1TabStop = bounds.X + bounds.Width;
}

// Turns the display text into the lines of the chosen mode and measures them. Afterwards
// FGS1DisplText, FGS1TabStop and the size in FGS1DisplRect are valid; the final position comes
// from LayoutGS1Text.
void TFeld2DBarcode::PrepareGS1Text(const QString& DisplayText)
{
    FGS1TabStop = 0;
    FGS1DisplText = SplitLines(DisplayText);
    const QString url = QStringLiteral("(8200)");
    // Drops all (8200) elements from the readable text. The symbol still contains them, since it
    // is encoded from the separate data string. The loop ends because each hit removes an element.
    while (!ExtractGS1Element(FGS1DisplText, url).isEmpty()) {
    }
    switch (FGS1Klartext) {
    case ktUnterEZ:
    // Joined without a separator, so the lines "(01)123" and "(10)AB" become "(01)123(10)AB".
    case ktOberEZ: FGS1DisplText = QStringList{FGS1DisplText.join(QString())}; break;
    case ktGeteilt:
        // BuildSplitGS1TextPath sets the first line below the code and the others above it, so the
        // (01) element moves to the front. If there is none, the line already in front goes below.
        if (const QString gtin = ExtractGS1Element(FGS1DisplText, QStringLiteral("(01)")); !gtin.isEmpty())
            FGS1DisplText.prepend(gtin);
        break;
    case ktLinks:
    case ktRechts:
        if (UsesAIPrefixes()) {
            // Breaking comes first, because AddAIPrefixes treats one identifier per line.
            FGS1DisplText = SplitLines(BreakBeforeAIs(FGS1DisplText.join(CrLf)));
            AddAIPrefixes();
        }
        break;
    case ktLinksTab:
    case ktRechtsTab:
        FGS1DisplText = SplitLines(BreakBeforeAIs(FGS1DisplText.join(CrLf)));
        ComputeAITabStop();
        // The tab goes directly behind the identifier, "(10)AB" becoming "(10)", tab, "AB", so
        // that the values line up in a column.
        for (QString& line : FGS1DisplText)
            if (const qsizetype close = line.indexOf(u')'); close >= 0)
                line.insert(close + 1, u'\t');
        break;
    // The remaining modes keep the line breaks the user entered.
    default: break;
    }
    // The stop must be active while measuring, just as BuildGS1TextPath sets it while drawing;
    // otherwise the measured width would not match the painted text.
    const TTabStopScope tabs(FGS1TabStop);
    TGPGraphicsPath path;
    // Relies on the order of the enumerators: those up to ktGeteilt are centred, the modes beside
    // the code start at the left.
    const bool centred = FGS1Klartext <= ktGeteilt;
    TextFont()->AddText(&path, FGS1DisplText.join(CrLf), TGPPointF{0, 0},
                        centred ? StringAlignmentCenter : StringAlignmentNear, StringAlignmentNear);
    path.GetBounds(&FGS1DisplRect);
    // Centred text is measured around 0 and starts at a negative X, which would be misleading
    // here. The measured Y remains, and ktGeteilt uses it as the top of its upper block.
    FGS1DisplRect.X = 0;
}

// Places text and code in an area of A's size. False means that both fit and are placed; true
// means that FBarcodeRect now holds a smaller box, for which the code must be rendered again
// before a second call places both.
bool TFeld2DBarcode::LayoutGS1Text(const TGPRectF& A)
{
    TGPRectF& T = FGS1DisplRect;
    TGPRectF& C = FBarcodeRect;
    // The gap is counted in modules and so scales with the code. ktGeteilt has text above and
    // below and needs room for two gaps, hence four modules in place of two.
    const float g = (FGS1Klartext == ktGeteilt ? 4 : 2) * FModuleWidth;
    TGPRectF r;
    switch (FGS1Klartext) {
    case ktUnterEZ:
    case ktUnterMZ:
    case ktOberEZ:
    case ktOberMZ:
    case ktGeteilt:
        if (A.Height >= T.Height + C.Height + g) {
            C.X = (A.Width - C.Width) / 2;
            T.X = (A.Width - T.Width) / 2;
            // ktGeteilt gets no Y here; BuildSplitGS1TextPath centres its code between the two
            // text parts.
            if (FGS1Klartext == ktUnterEZ || FGS1Klartext == ktUnterMZ) {
                C.Y = 0;
                T.Y = C.Height + g;
            } else if (FGS1Klartext != ktGeteilt) {
                C.Y = A.Height - C.Height;
                T.Y = C.Y - g - T.Height;
            }
            return false;
        }
        // What the text and gap leave over. With A 30 high, text 6, code 30 and gap 1, the sum of
        // 37 does not fit, and the code is given a strip 23 high.
        r = {0, 0, A.Width, A.Height - T.Height - g};
        break;
    case ktLinks:
    case ktLinksTab:
    case ktRechts:
    case ktRechtsTab:
        if (A.Width >= T.Width + C.Width + g) {
            if (FGS1Klartext == ktLinks || FGS1Klartext == ktLinksTab) {
                C.X = A.Width - C.Width;
                T.X = C.X - g - T.Width;
            } else {
                C.X = 0;
                T.X = C.Width + g;
            }
            C.Y = (A.Height - C.Height) / 2;
            T.Y = (A.Height - T.Height) / 2;
            return false;
        }
        r = {0, 0, A.Width - T.Width - g, A.Height};
        break;
    default: return false;
    }
    C = FitRectFKeepAspect(C, r);
    return true;
}

void TFeld2DBarcode::BuildGS1TextPath()
{
    FGS1DisplPath1.Reset();
    const TTabStopScope tabs(FGS1TabStop);
    const TGPRectF& T = FGS1DisplRect;
    // Text above or below the code is centred on its rectangle. Text beside it starts at the left
    // edge, which tab stops need, and is centred in height alone.
    if (FGS1Klartext <= ktOberMZ)
        TextFont()->AddText(&FGS1DisplPath1, FGS1DisplText.join(CrLf), RectCenterF(T), StringAlignmentCenter,
                            StringAlignmentCenter);
    else
        TextFont()->AddText(&FGS1DisplPath1, FGS1DisplText.join(CrLf), TGPPointF{T.X, T.Y + T.Height / 2},
                            StringAlignmentNear, StringAlignmentCenter);
}

// Sets the first line at the bottom edge and the others above the code. Needs at least one line,
// which Encode checks, and the measurements of PrepareGS1Text.
void TFeld2DBarcode::BuildSplitGS1TextPath(const TGPRectF& A)
{
    FGS1DisplPath1.Reset();
    FGS1DisplPath2.Reset();
    const TGPRectF& T = FGS1DisplRect;
    const float s = TextFont()->SizeMM();
    const TGPRectF bottom{T.X, A.Height - s, T.Width, s};
    const TGPRectF block{T.X, T.Y, T.Width, T.Height - s};
    // Centres the code between the text parts. With A 40 high, text 12 from Y 0, line height 4 and
    // code 20, the block ends at 8 and the bottom line starts at 36; the code's Y is (8 + 36 - 20)
    // / 2 = 12, leaving 4 on both sides.
    FBarcodeRect.Y = (block.Y + block.Height + bottom.Y - FBarcodeRect.Height) / 2;
    TextFont()->AddText(&FGS1DisplPath1, FGS1DisplText.front(), RectCenterF(bottom), StringAlignmentCenter,
                        StringAlignmentCenter);
    QString rest;
    for (qsizetype i = 1; i < FGS1DisplText.size(); ++i)
        rest += FGS1DisplText[i] + CrLf;
    // Added to the same path as the bottom line, because painting fills FGS1DisplPath1 alone.
    if (!rest.isEmpty())
        TextFont()->AddText(&FGS1DisplPath1, rest, RectCenterF(block), StringAlignmentCenter, StringAlignmentCenter);
}

// ---------------------------------------------------------------- painting

void TFeld2DBarcode::Encode(const QString& Data, const QString& Display, const TGPRectF& Inner)
{
    TBarcode library;
    SetLibraryOptions(&library);
    library.BarRect = {0, 0, Inner.Width, Inner.Height};
    // Stored before the attempt, so data that fails is not encoded again at every paint; the error
    // is kept and shown instead.
    FBarcodeData = Data;
    // The text of the previous data must go, even when the new data has none or is refused below.
    FGS1DisplPath1.Reset();
    FGS1DisplPath2.Reset();
    FGS1DisplText.clear();
    if (!HasGS1Text()) {
        // The field's own alignment applies without a readable text; with one, the text mode
        // decides where the code lies.
        library.SymbHAlign = SymbAlign(FHAlign);
        library.SymbVAlign = SymbAlign(FVAlign);
        library.DrawBarcode2D(FBarcodeType, Data, &FBarcodePath, FBarcodeRect, FBarcodeError);
        return;
    }
    // The symbol must start at the corner of its box, because painting moves it by FBarcodeRect
    // afterwards. Any other alignment would add a second offset.
    library.SymbHAlign = TSymbAlign::Near;
    library.SymbVAlign = TSymbAlign::Near;
    // Data the symbol cannot hold is refused before its text is laid out.
    if (!library.DrawBarcode2D(FBarcodeType, Data, &FBarcodePath, FBarcodeRect, FBarcodeError))
        return;
    PrepareGS1Text(Display);
    // Has to be set before LayoutGS1Text, which derives the gap from it.
    FModuleWidth = library.ModuleWidth();
    if (LayoutGS1Text(Inner)) {
        // The code had to shrink beside its text: render it at the fitted size and place both again.
        const TGPRectF fitted = FBarcodeRect;
        library.BarRect = {0, 0, fitted.Width, fitted.Height};
        if (!library.DrawBarcode2D(FBarcodeType, Data, &FBarcodePath, FBarcodeRect, FBarcodeError))
            return;
        FModuleWidth = library.ModuleWidth();
        // The new symbol brings its own rectangle and a smaller module, so gap and positions are
        // worked out again.
        LayoutGS1Text(Inner);
    }
    if (FGS1Klartext == ktGeteilt && !FGS1DisplText.isEmpty())
        BuildSplitGS1TextPath(Inner);
    else
        BuildGS1TextPath();
}

QString TFeld2DBarcode::DataError() const
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    QString data;
    try {
        data = StripBarcodeData(sd.GetDataText(ExpandAutoText(sd.GetText(FText))), FOhneBlanks, FOhneTrenner);
    } catch (const Exception& e) {
        // A text that cannot be expanded counts as a data error, and the message is passed on.
        return e.Message();
    }
    if (IsGS1Type(FBarcodeType)) {
        // Must match the preparation in Paint2DBarcode, or the check would judge other data than
        // the paint encodes.
        data.remove(u'\r').remove(u'\n');
        data.replace(u'(', u'[').replace(u')', u']');
    }
    // Empty data is not reported as a problem.
    if (data.isEmpty())
        return {};
    TBarcode library;
    SetLibraryOptions(&library);
    // A generous box, so that a small field does not itself cause an error.
    library.BarRect = {0, 0, 1000, 1000};
    TGPGraphicsPath path;
    TGPRectF out;
    QString error;
    library.DrawBarcode2D(FBarcodeType, data, &path, out, error);
    return error;
}

void TFeld2DBarcode::Paint2DBarcode(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    QString display, data;
    try {
        display = sd.GetDataText(ExpandAutoText(sd.GetText(FText)));
    } catch (const Exception& e) {
        // Drawn before the state is saved, so returning here leaves nothing to restore.
        DrawErrorBox(Graphics, TextFont(), OutRect, e.Message());
        return;
    }
    data = StripBarcodeData(display, FOhneBlanks, FOhneTrenner);
    if (IsGS1Type(FBarcodeType)) {
        // Changes the data alone: "(01)123", a line break and "(10)AB" are encoded as
        // "[01]123[10]AB", the bracket form the library reads as identifiers. The display text
        // keeps its parentheses and breaks, which PrepareGS1Text needs.
        data.remove(u'\r').remove(u'\n');
        data.replace(u'(', u'[').replace(u')', u']');
    }
    const GraphicsState state = Graphics->Save();
    // Comes before the clip and the background, so both turn with the field around its centre.
    if (Angle() != 0)
        Graphics->RotateDeg(RectCenterF(OutRect), -Angle());
    // Nothing of the code, its text or an error box reaches beyond the field.
    Graphics->IntersectClip(OutRect);
    {
        TGPSolidBrush back(FBackColor);
        // Covers the whole field, including the margins taken off below.
        Graphics->FillRectangle(&back, OutRect);
    }
    TGPRectF inner = OutRect;
    InflateRectF(inner, -FHorzAbstand, -FVertAbstand);
    // Only the data is compared. A change of size, margin or option must therefore invalidate the
    // cache, or the old drawing stays.
    if (data != FBarcodeData)
        Encode(data, display, inner);
    if (!FBarcodeError.isEmpty()) {
        TFontInfo* font = CalcParentFont();
        DrawErrorBox(Graphics, font ? font : FFontInfo.get(), inner, FBarcodeError);
    } else {
        // The stored paths are relative to the inner box, so a field that merely moves needs no
        // new encoding.
        Graphics->TranslateTransform(inner.X, inner.Y);
        if (HasGS1Text()) {
            TGPSolidBrush text(TextFont()->Color());
            Graphics->FillPath(&text, &FGS1DisplPath1);
            // The text path already contains its position, while the code starts at 0 and is moved
            // here. Without readable text the alignment is already in the path, so no shift is
            // needed.
            Graphics->TranslateTransform(FBarcodeRect.X, FBarcodeRect.Y);
        }
        TGPSolidBrush bars(FBarColor);
        Graphics->FillPath(&bars, &FBarcodePath);
    }
    Graphics->Restore(state);
}

void RegisterFeld2DBarcode()
{
    DescribeFieldKind(ft2DBarcode).ToolAction = QStringLiteral("AcFelder2DBarcode");
    // The three functions create a new field in a region, a clone and a copy moved by an offset,
    // matching the three constructors.
    RegisterFeldKlasse(ft2DBarcode,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeld2DBarcode(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeld2DBarcode(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeld2DBarcode(S, X, Y); },
                        {}});
}
