/*
 * Paints and checks the one-dimensional barcode field, and reads and writes its record. The
 * field's text becomes two strings, one to show and one to encode, and PaintStrichcode hands the
 * encoded one to a drawer chosen by barcode type. Types without a drawer of their own go through
 * DrawLibraryCode, which keeps the finished path and stretches it on later paints. DataError takes
 * the same two strings through BarcodeDataError, which finds the refusal message without a
 * graphics object. _Read and _Write must keep the same field order, with _Read also accepting
 * older record layouts.
 */
#include "fields/barcode/FeldStrichcode.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/barcode/BarDrawer.h"
#include "fields/barcode/Barcode.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

namespace {

// Longer than the longest code of any one-dimensional symbology (Code 128 holds 160 characters).
constexpr qsizetype LongestCode = 256;

// Pads with zeros on the left, so "123" at length 5 becomes "00123". A text that is already long
// enough comes back whole and is not cut.
QString LeftPad(const QString& S, int32_t Length) { return S.size() < Length ? S.rightJustified(Length, u'0') : S; }

} // namespace

// OhneTrenner is a set of single characters, not a separator string: with "-." the data "12-34.5"
// becomes "12345". OhneBlanks takes out the plain space character; other white space stays unless
// it is in the set.
QString StripBarcodeData(const QString& Data, bool OhneBlanks, const QString& OhneTrenner)
{
    QString data = Data;
    if (OhneBlanks)
        data.remove(u' ');
    if (!OhneTrenner.isEmpty()) {
        // Every character of the set goes, whatever its code.
        QString kept;
        kept.reserve(data.size());
        for (QChar c : data)
            if (!OhneTrenner.contains(c))
                kept += c;
        data = kept;
    }
    return data;
}

// From version 17 the ARGB value is stored as a 64-bit integer and its low 32 bits are the colour,
// so 4278190080 gives 0xFF000000. Older records hold a TColor, which has to be converted.
uint32_t ReadBarcodeColor(TReader* Reader)
{
    if (Reader->FileVersion() >= 17)
        return uint32_t(uint64_t(Reader->ReadInt64()) & 0xFFFFFFFFu);
    return ColorToARGB(TColor(Reader->ReadInteger()));
}

// Margins and text distance were whole numbers before version 17 and are floats since. The wrong
// branch would leave the reader misplaced for everything that follows in the record.
float ReadBarcodeLength(TReader* Reader)
{
    if (Reader->FileVersion() >= 17)
        return float(Reader->ReadFloatWithin(MaxModelExtent));
    return float(Reader->ReadInteger());
}

// ---------------------------------------------------------------- construction

TFeldStrichcode::TFeldStrichcode(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TBarcodeFeld(Bereich, Preview, PosX, PosY, ftStrichCode)
{}

// A source of another field kind hands over what the base constructor takes from it; this class's
// own properties then keep their defaults.
TFeldStrichcode::TFeldStrichcode(const TFeldBasis* Source) : TBarcodeFeld(Source, ftStrichCode)
{
    if (const auto* s = dynamic_cast<const TFeldStrichcode*>(Source))
        AssignValues(s);
}

TFeldStrichcode::TFeldStrichcode(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TBarcodeFeld(Source, OffsetX, OffsetY, ftStrichCode)
{
    if (const auto* s = dynamic_cast<const TFeldStrichcode*>(Source))
        AssignValues(s);
}

TFeldStrichcode::~TFeldStrichcode() = default;

// Writes the members directly instead of through the Put methods, because the cache is taken over
// along with the properties it was made from. A new property has to be added here as well as in
// _Read and _Write, or copies lose it.
void TFeldStrichcode::AssignValues(const TFeldStrichcode* Source)
{
    FText = Source->FText;
    FBarcodeType = Source->FBarcodeType;
    FEANNormHoehe = Source->FEANNormHoehe;
    FEANVertLage = Source->FEANVertLage;
    FHZIndikator = Source->FHZIndikator;
    FZusText = Source->FZusText;
    FZusTextOben = Source->FZusTextOben;
    FOhneBlanks = Source->FOhneBlanks;
    FOhneTrenner = Source->FOhneTrenner;
    FHorzAbstand = Source->FHorzAbstand;
    FVertAbstand = Source->FVertAbstand;
    FTextZeigen = Source->FTextZeigen;
    FTextOben = Source->FTextOben;
    FTextAbstand = Source->FTextAbstand;
    FTextHorzAusr = Source->FTextHorzAusr;
    FBarColor = Source->FBarColor;
    FBackColor = Source->FBackColor;
    FCheckDigit = Source->FCheckDigit;
    FStartStop = Source->FStartStop;
    // Copies the contents into this field's own font object, so later font changes in one field do
    // not reach the other.
    FFontInfo->Assign(Source->FFontInfo.get());
    FUseParentFont = Source->FUseParentFont;
    TakeCache(Source);
    // The path and its size belong together: DrawLibraryCode divides by this size to scale the
    // path.
    FBarcode = Source->FBarcode;
    FBarcodeSize = Source->FBarcodeSize;
}

void TFeldStrichcode::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    if (const auto* s = dynamic_cast<const TFeldStrichcode*>(Source))
        AssignValues(s);
}

// ---------------------------------------------------------------- properties

void TFeldStrichcode::PutBarcodeType(TBarcode1DType Value) { PutValue(FBarcodeType, Value); }
void TFeldStrichcode::PutOhneBlanks(bool Value) { PutValue(FOhneBlanks, Value); }
void TFeldStrichcode::PutOhneTrenner(const QString& Value) { PutValue(FOhneTrenner, Value); }
void TFeldStrichcode::PutHorzAbstand(float Value) { PutValue(FHorzAbstand, Value); }
void TFeldStrichcode::PutVertAbstand(float Value) { PutValue(FVertAbstand, Value); }
void TFeldStrichcode::PutBarColor(uint32_t Value) { PutValue(FBarColor, Value); }
void TFeldStrichcode::PutBackColor(uint32_t Value) { PutValue(FBackColor, Value); }

QString TFeldStrichcode::CalcFeldName() const { return QStringLiteral("Strichcode"); }

// Weights the digits 4, 9, 4, 9 and so on from the left and returns what is missing to the next
// ten. "123" gives 4 + 18 + 12 = 34, rest 4, check digit 6; a rest of 0 gives 0. Since the weights
// count from the left, the text must already be padded to its full length.
QString TFeldStrichcode::DPCheckDigit(const QString& Text)
{
    int32_t sum = 0;
    for (qsizetype i = 0; i < Text.size(); ++i)
        sum += (Text[i].unicode() - '0') * (i % 2 == 0 ? 4 : 9);
    // Characters below '0' count negative, and % keeps the sign. A single space gives -16 * 4 =
    // -64, rest -4, which the added 10 turns into 6, so the result stays one digit.
    const int32_t rest = ((sum % 10) + 10) % 10;
    return QString::number(rest == 0 ? 0 : 10 - rest);
}

// ---------------------------------------------------------------- record

void TFeldStrichcode::_Read(TReader* Reader)
{
    // The base part comes first, as in _Write. The reads below must follow the order of the writes
    // exactly, since the values carry no names to find them by.
    TFeldBasis::_Read(Reader);
    const int32_t version = Reader->FileVersion();
    FText = Reader->ReadString();
    // Ordinals beyond the enumerations take the defaults; the record reads on.
    const int32_t type = Reader->ReadInteger();
    FBarcodeType = type >= 0 && type < Barcode1DTypeCount ? TBarcode1DType(type) : btEAN13;
    FEANNormHoehe = Reader->ReadBoolean();
    const int32_t lage = Reader->ReadInteger();
    FEANVertLage = lage >= tlTop && lage <= tlBottom ? TTextLayout(lage) : tlCenter;
    // Older records lack these three values. They must not be read there, and the members keep
    // what they held before.
    if (version >= 17) {
        FHZIndikator = Reader->ReadBoolean();
        FZusText = Reader->ReadString();
        FZusTextOben = Reader->ReadBoolean();
    }
    FOhneBlanks = Reader->ReadBoolean();
    FOhneTrenner = Reader->ReadString();
    FHorzAbstand = ReadBarcodeLength(Reader);
    FVertAbstand = ReadBarcodeLength(Reader);
    FTextZeigen = Reader->ReadBoolean();
    FTextOben = Reader->ReadBoolean();
    FTextAbstand = ReadBarcodeLength(Reader);
    const int32_t ausr = Reader->ReadInteger();
    // An ordinal outside the range would otherwise reach the text layout as an undefined
    // alignment; centred is the fallback.
    FTextHorzAusr = ausr >= taLeftJustify && ausr <= taCenter ? TAlignment(ausr) : taCenter;
    FBarColor = ReadBarcodeColor(Reader);
    FBackColor = ReadBarcodeColor(Reader);
    if (version >= 19) {
        FCheckDigit = Reader->ReadBoolean();
        FStartStop = Reader->ReadBoolean();
    }
    if (version >= 17)
        FFontInfo->Read(Reader);
    else
        FFontInfo->ReadAsFont(Reader);
    FUseParentFont = Reader->ReadBoolean();
    // The members were set directly, without PutValue, so a path made from the earlier values has
    // to be dropped here.
    ClearCache();
}

// Writes the newest layout without any version switch: every value that _Read takes conditionally
// is written here. A new value therefore needs a version condition in _Read at the same position.
void TFeldStrichcode::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    Writer->WriteString(FText);
    Writer->WriteInteger(int32_t(FBarcodeType));
    Writer->WriteBoolean(FEANNormHoehe);
    Writer->WriteInteger(int32_t(FEANVertLage));
    Writer->WriteBoolean(FHZIndikator);
    Writer->WriteString(FZusText);
    Writer->WriteBoolean(FZusTextOben);
    Writer->WriteBoolean(FOhneBlanks);
    Writer->WriteString(FOhneTrenner);
    Writer->WriteFloat(FHorzAbstand);
    Writer->WriteFloat(FVertAbstand);
    Writer->WriteBoolean(FTextZeigen);
    Writer->WriteBoolean(FTextOben);
    Writer->WriteFloat(FTextAbstand);
    Writer->WriteInteger(int32_t(FTextHorzAusr));
    // Widened to 64 bits because an opaque colour such as 0xFF000000 does not fit a positive
    // 32-bit integer.
    Writer->WriteInteger(int64_t(FBarColor));
    Writer->WriteInteger(int64_t(FBackColor));
    Writer->WriteBoolean(FCheckDigit);
    Writer->WriteBoolean(FStartStop);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
}

// ---------------------------------------------------------------- painting

void TFeldStrichcode::DrawLibraryCode(TMyGraphics* Graphics, const QString& DataText, const TGPRectF& Rect,
                                      const TGPSolidBrush* BarBrush)
{
    // The data text is the sole key of the cache. A change of barcode type with the same data is
    // not noticed here and has to invalidate the cache by itself, while a mere change of size
    // needs no new encoding.
    if (DataText != FBarcodeData) {
        TBarcode library;
        library.BarRect = Rect;
        FBarcode.Reset();
        library.DrawBarcode1D(FBarcodeType, DataText, &FBarcode, FBarcodeError);
        FBarcodeSize = {Rect.Width, Rect.Height};
        FBarcodeData = DataText;
    }
    // The message is kept beside the path, so refused data is not encoded again at each paint, but
    // its error box still is drawn each time.
    if (!FBarcodeError.isEmpty()) {
        DrawErrorBox(Graphics, TextFont(), Rect, FBarcodeError);
        return;
    }
    // Guards the divisions below against a size of zero, and skips the fill when there is no path.
    if (FBarcodeSize.Width <= 0 || FBarcodeSize.Height <= 0 || FBarcode.GetPointCount() == 0)
        return;
    // The cached path was made for FBarcodeSize; it is stretched into the rectangle of this paint.
    const GraphicsState state = Graphics->Save();
    // The scaling applies to the path first, then the shift. With a path made 200 wide and painted
    // 400 wide, a point at x = 50 lands at Rect.X + 100.
    Graphics->TranslateTransform(Rect.X, Rect.Y);
    Graphics->ScaleTransform(Rect.Width / FBarcodeSize.Width, Rect.Height / FBarcodeSize.Height);
    Graphics->FillPath(BarBrush, &FBarcode);
    Graphics->Restore(state);
}

// Data is derived from the finished Display, and blanks and separators are removed from Data
// alone, so the readable line can keep them. The conversion may throw; both callers catch the
// exception and turn its message into the visible error.
void TFeldStrichcode::DataTexts(QString& Display, QString& Data) const
{
    Display = ExpandAutoText(SeriendruckInfo().GetText(FText));
    Data = StripBarcodeData(SeriendruckInfo().GetDataText(Display), FOhneBlanks, FOhneTrenner);
}

QString TFeldStrichcode::DataError() const
{
    QString display, data;
    try {
        DataTexts(display, data);
    } catch (const Exception& e) {
        return e.Message();
    }
    return BarcodeDataError(FBarcodeType, data, FCheckDigit);
}

// Margins, standard height and room for the text shrink the rectangle step by step before a drawer
// gets it. The graphics state is saved at the start, so every way out has to restore it, or the
// rotation and clip would affect whatever is painted next.
void TFeldStrichcode::PaintStrichcode(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TFontInfo* font = TextFont();
    QString display, data;
    const GraphicsState state = Graphics->Save();
    // The rotation about the centre has to come before the clip, so that the clip rectangle turns
    // with the field instead of cutting off its corners.
    if (Angle() != 0)
        Graphics->RotateDeg({OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2}, -Angle());
    // Nothing of the code, its text or an error box reaches beyond the field.
    Graphics->IntersectClip(OutRect);
    try {
        DataTexts(display, data);
    } catch (const Exception& e) {
        DrawErrorBox(Graphics, font, OutRect, e.Message());
        Graphics->Restore(state);
        return;
    }
    TGPSolidBrush backBrush(FBackColor), barBrush(FBarColor);
    // Fills the whole field, margins included; the code itself starts from the inner rectangle.
    Graphics->FillRectangle(&backBrush, OutRect);
    TGPRectF inner = OutRect;
    InflateRectF(inner, -FHorzAbstand, -FVertAbstand);
    TGPRectF bar = inner;
    // No symbology holds more than a few hundred characters: longer data is refused before its
    // human-readable line is measured or drawn.
    if (data.size() > LongestCode) {
        if (const QString error = BarcodeDataError(FBarcodeType, data, FCheckDigit); !error.isEmpty()) {
            DrawErrorBox(Graphics, font, inner, error);
            Graphics->Restore(state);
            return;
        }
    }

    // This branch returns before the room for a readable line is worked out, so FTextZeigen,
    // FTextOben and FTextAbstand have no effect on the EAN family.
    if (IsEANFamily(FBarcodeType)) {
        QString addOn;
        // EAN-8 and ISBN are drawn without an add-on. For the others, an add-on text that cannot
        // be expanded counts as empty, and the main code is still painted.
        if (FBarcodeType != btEAN8 && FBarcodeType != btISBN) {
            try {
                addOn = ExpandAutoText(SeriendruckInfo().GetOutText(FZusText));
            } catch (const Exception&) {
                addOn.clear();
            }
        }
        if (FEANNormHoehe) {
            float h = bar.Height;
            switch (FBarcodeType) {
            case btEAN8: h = EAN8StdHeight(bar.Width); break;
            case btUPC_A: h = UPCAStdHeight(bar.Width, addOn); break;
            case btUPC_E: h = UPCEStdHeight(bar.Width, addOn); break;
            default: h = EAN13StdHeight(bar.Width, addOn); break;
            }
            // The standard height never reaches beyond the margins: a lower field keeps its height.
            h = std::min(h, inner.Height);
            bar.Height = h;
            // With an inner height of 100 and a bar height of 60, centred moves the code down by
            // 20 and bottom by 40. Top needs no step, because bar.Y already equals inner.Y.
            if (FEANVertLage == tlCenter)
                bar.Y = inner.Y + (inner.Height - h) / 2;
            else if (FEANVertLage == tlBottom)
                bar.Y = inner.Y + inner.Height - h;
        }
        switch (FBarcodeType) {
        case btEAN8: DrawEAN8(Graphics, &backBrush, &barBrush, font, bar, data, FHZIndikator); break;
        case btUPC_A: DrawUPCA(Graphics, &backBrush, &barBrush, font, bar, data, addOn, FZusTextOben, FHZIndikator); break;
        case btUPC_E: DrawUPCE(Graphics, &backBrush, &barBrush, font, bar, data, addOn, FZusTextOben, FHZIndikator); break;
        // Hyphens are dropped before encoding, so "978-3-16-148410-0" is drawn from its 13 digits.
        case btISBN:
            DrawEAN13(Graphics, &backBrush, &barBrush, font, bar, QString(data).remove(u'-'), QString(), false,
                      FHZIndikator);
            break;
        default: DrawEAN13(Graphics, &backBrush, &barBrush, font, bar, data, addOn, FZusTextOben, FHZIndikator); break;
        }
        Graphics->Restore(state);
        return;
    }

    // Room for the human-readable line.
    std::unique_ptr<TGPFont> gpFont;
    TGPRectF textRect;
    // The font is part of the condition because gpFont is made from it; the drawing of the text at
    // the end relies on the same flag.
    const bool showText = FTextZeigen && !display.isEmpty() && font;
    if (showText) {
        gpFont = font->CreateFont(Graphics);
        const float h = MeasureTextBounds(Graphics, display, gpFont.get()).Height;
        // With height 300, text height 40 and distance 10, the bars keep 250. Text above starts at
        // the old top and the bars move down by 50; text below starts at 260 and ends at 300.
        bar.Height -= h + FTextAbstand;
        textRect.Height = h;
        if (FTextOben) {
            textRect.Y = bar.Y;
            bar.Y += h + FTextAbstand;
        } else
            textRect.Y = bar.Y + bar.Height + FTextAbstand;
    }

    // The own drawers return a rectangle that replaces bar, and the readable line is later aligned
    // to it. Library codes leave bar as it is.
    switch (FBarcodeType) {
    case bt2of5N:
    case bt2of5I:
        bar = Draw2of5(Graphics, &backBrush, &barBrush, font, bar, data, FBarcodeType == bt2of5I);
        // Interleaved pairs: an odd count of digits is encoded with a leading zero, and shown so.
        if (FBarcodeType == bt2of5I && data.size() % 2 && IsDigitsOnly(data))
            display = u'0' + data;
        break;
    case btC39N:
    case btC39E:
        bar = DrawCode39(Graphics, &backBrush, &barBrush, font, bar, data, FBarcodeType == btC39E, FCheckDigit);
        break;
    case bt128B:
    case bt128C:
    case bt128Auto:
        // The last argument selects code set C. The automatic type asks for it when the data is
        // digits throughout, and otherwise leaves it off.
        bar = DrawCode128(Graphics, &backBrush, &barBrush, font, bar, data,
                          FBarcodeType == bt128C || (FBarcodeType == bt128Auto && IsDigitsOnly(data)));
        break;
    case btGS1_128:
        // Element strings are checked as the two-dimensional GS1 types check them.
        if (const QString error = data.startsWith(u'(') ? GS1DataError(data) : QString(); !error.isEmpty())
            DrawErrorBox(Graphics, font, bar, error);
        else
            bar = DrawGS1_128(Graphics, &backBrush, &barBrush, font, bar, data);
        break;
    case btITF_14A:
    case btITF_14B:
    case btITF_14C:
        bar = DrawITF14(Graphics, &backBrush, &barBrush, font, bar, data, FBarcodeType);
        // Shows the stripped data, so removed blanks and separators do not appear in the line
        // under the code.
        display = data;
        break;
    case btVNE:
        // Has to be tested first, since back() below needs at least one character.
        if (data.isEmpty()) {
            DrawErrorBox(Graphics, font, bar, QStringLiteral("Kein Code angegeben."));
            break;
        } else {
            QChar last = data.back();
            const QString body = data.left(data.size() - 1);
            // The last character is the check digit or "?", and the digit is calculated from the
            // rest. The returns ">" and "?" are signals for too long and for a character that is
            // not a digit, so they must be handled before the comparison.
            const QString check = SSCCCheckDigit(body);
            if (check == QLatin1String(">"))
                DrawErrorBox(Graphics, font, bar, QStringLiteral("Code zu lang (max. 18 Zeichen)"));
            else if (check == QLatin1String("?"))
                DrawErrorBox(Graphics, font, bar, QStringLiteral("Es sind nur Ziffern erlaubt."));
            else {
                if (last == u'?')
                    last = check[0];
                if (last != check[0])
                    DrawErrorBox(Graphics, font, bar,
                                 QStringLiteral("Falsche Prüfziffer am Ende\n\r(\"?\" = Prüfziffer wird errechnet)."));
                else
                    DrawLibraryCode(Graphics, body, bar, &barBrush);
            }
            // A "?" typed as check digit appears in the readable line as the calculated digit. The
            // library gets the body without it.
            display = body + last;
        }
        break;
    default: DrawLibraryCode(Graphics, data, bar, &barBrush); break;
    }

    if (showText) {
        // These changes touch the readable line alone, as the code is already drawn. FStartStop
        // thus decides whether the asterisks are shown, and "123" as EAN-14 reads "(01)
        // 00000000000123".
        switch (FBarcodeType) {
        case btC39N:
        case btC39E: display = FStartStop ? u'*' + data + u'*' : data; break;
        case btDatabarExt: display.replace(u'[', u'(').replace(u']', u')'); break;
        case btEAN14: display = QStringLiteral("(01) ") + LeftPad(display, 14); break;
        case btVNE: display = QStringLiteral("(00) ") + LeftPad(display, 18); break;
        case btVZN: display = QStringLiteral("PZN-") + display; break;
        // Padding must come before the check digit, because it shifts the weights: "12" unpadded
        // gives 4 + 18 = 22 and digit 8, but padded to 13 places 9 + 8 = 17 and digit 3. The comma
        // runs the two steps in that order.
        case btDP_Leitcode: display = LeftPad(display, 13), display += DPCheckDigit(display); break;
        case btDP_Identcode: display = LeftPad(display, 11), display += DPCheckDigit(display); break;
        default: break;
        }
        // Taken after the drawing, when bar holds the rectangle the drawer returned, so the
        // alignment refers to the code and not to the whole field.
        textRect.X = bar.X;
        textRect.Width = bar.Width;
        TGPSolidBrush textBrush(font->Color());
        TGPStringFormat format;
        SetAlignments(&format, FTextHorzAusr, tlCenter);
        Graphics->DrawString(display, -1, gpFont.get(), textRect, &format, &textBrush);
    }
    Graphics->Restore(state);
}

namespace {

// The drawers break their messages with "\n\r" for the error box; here each such pair becomes a
// blank.
QString OneLine(QString Message) { return Message.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).trimmed(); }

// The digits of the EAN/UPC family: which character is not a digit, how many are wanted, and whether
// the check digit fits.
QString EANDataError(TBarcode1DType Type, const QString& Data)
{
    const QString name = QString::fromUtf8(Barcode1DNames[Type]);
    const QString code = Type == btISBN ? QString(Data).remove(u'-') : Data;
    // The count includes the check digit. UPC-E also expects the full 12-digit number, not its
    // short form.
    const int32_t count = Type == btEAN8 ? 8 : Type == btUPC_A || Type == btUPC_E ? 12 : 13;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // "?" is accepted in the last place alone, where it asks for the calculated digit. The
        // first offending character is the one named in the message.
        if ((c < u'0' || c > u'9') && !(c == u'?' && i == code.size() - 1))
            return QStringLiteral("%1: Es sind nur Ziffern erlaubt, \"%2\" ist keine Ziffer.").arg(name, c);
    }
    if (code.size() != count)
        return QStringLiteral("%1: Es sind genau %2 Ziffern nötig, nicht %3 (die letzte darf \"?\" sein, "
                              "dann wird die Prüfziffer errechnet).")
            .arg(name)
            .arg(count)
            .arg(code.size());
    std::vector<int32_t> digits;
    // Characters and length are already checked, so a failure at this point means the check digit.
    // Parsing again with "?" in its place yields the right one: for "12345678" as EAN-8 the
    // message names 0.
    if (!ParseEANDigits(code, count, true, digits)) {
        ParseEANDigits(code.left(count - 1) + u'?', count, true, digits);
        return QStringLiteral("%1: Falsche Prüfziffer am Ende, richtig ist %2 (\"?\" = Prüfziffer wird errechnet).")
            .arg(name)
            .arg(digits.back());
    }
    // A valid 12-digit number need not have a UPC-E short form. The layout is run just for its
    // error, and the symbol is thrown away.
    if (Type == btUPC_E) {
        const TBarSymbol s = LayoutUPCE({0, 0, 372.9f, 259.1f}, code, QString(), false, false, 0);
        if (!s.Error.isEmpty())
            return OneLine(s.Error);
    }
    return {};
}

// Data must not be empty, since back() is used; BarcodeDataError returns earlier in that case. The
// check digit is calculated from all characters but the last, as in painting.
QString SSCCDataError(const QString& Data)
{
    const QString check = SSCCCheckDigit(Data.left(Data.size() - 1));
    if (check == QLatin1String(">"))
        return QStringLiteral("Code zu lang (max. 18 Zeichen)");
    if (check == QLatin1String("?") || !(Data.back().isDigit() || Data.back() == u'?'))
        return QStringLiteral("Es sind nur Ziffern erlaubt.");
    if (Data.back() != u'?' && Data.back() != check[0])
        return QStringLiteral("Falsche Prüfziffer am Ende (\"?\" = Prüfziffer wird errechnet).");
    return {};
}

} // namespace

// Follows the same choice by type as PaintStrichcode, so a new type or a changed rule has to be
// entered in both. CheckDigit matters to Code 39 alone.
QString BarcodeDataError(TBarcode1DType Type, const QString& Data, bool CheckDigit)
{
    // Empty data is reported as no error, although painting shows a message for some types.
    if (Data.isEmpty())
        return {};
    if (IsEANFamily(Type))
        return EANDataError(Type, Data);
    // The own drawer's refusals do not depend on the size: a wide rectangle shows them all.
    const TGPRectF wide{0, 0, 2000, 300};
    TBarSymbol s;
    switch (Type) {
    case bt2of5N:
    case bt2of5I: s = Layout2of5(wide, Data, Type == bt2of5I); break;
    case btC39N:
    case btC39E: s = LayoutCode39(wide, Data, Type == btC39E, CheckDigit); break;
    case bt128B: s = LayoutCode128(wide, Data, false); break;
    case bt128C: s = LayoutCode128(wide, Data, true); break;
    case bt128Auto: s = LayoutCode128(wide, Data, IsDigitsOnly(Data)); break;
    case btGS1_128:
        if (Data.startsWith(u'('))
            if (QString error = GS1DataError(Data); !error.isEmpty())
                return error;
        s = LayoutGS1_128(wide, Data);
        break;
    case btITF_14A:
    case btITF_14B:
    case btITF_14C: s = LayoutITF14(wide, Data, Type); break;
    default: {
        QString data = Data;
        // The library gets the number without its check digit, as in painting, so the last
        // character is checked and then cut off.
        if (Type == btVNE) {
            if (QString error = SSCCDataError(Data); !error.isEmpty())
                return error;
            data.chop(1);
        }
        // Encodes into a local object and path, so a check leaves the cached path of the field
        // untouched.
        TBarcode library;
        library.BarRect = wide;
        TGPGraphicsPath path;
        QString error;
        library.DrawBarcode1D(Type, data, &path, error);
        return error;
    }
    }
    return OneLine(s.Error);
}

// Supplies the ways to make the field: new at a position, as a copy, and as a copy moved by an
// offset. The field kind must be registered before the factory is asked for it.
void RegisterFeldStrichcode()
{
    DescribeFieldKind(ftStrichCode).ToolAction = QStringLiteral("AcFelderStrichcode");
    RegisterFeldKlasse(ftStrichCode,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldStrichcode(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldStrichcode(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldStrichcode(S, X, Y); },
                        {}});
}
