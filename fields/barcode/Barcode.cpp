/*
 * Encodes text with the zint library and turns the vectors it produces into a graphics path fitted
 * to the barcode box. Both drawing methods follow the same route: encode the data, check that the
 * box has room, work out scale and offset, then append the shapes to the path. Linear symbols are
 * stretched to fill the box in both directions, while 2D symbols keep their proportions and are
 * aligned inside it. Whatever goes wrong on the way comes back as a German message, for which the
 * library's English text serves as the lookup key. The GS1 data check at the end runs the encoder
 * only for its verdict and draws nothing.
 */
#include "fields/barcode/Barcode.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <zint.h>

namespace {

// Frees the symbol on every return path. The vector belongs to the symbol, so a pointer to it is
// valid only while the owning TZintSymbol lives.
struct TZintDeleter {
    void operator()(zint_symbol* Symbol) const { ZBarcode_Delete(Symbol); }
};
using TZintSymbol = std::unique_ptr<zint_symbol, TZintDeleter>;

// The keys are compared as beginnings of a message and the longest match wins, so the order of the
// rows carries no meaning. Keys that end in a space stand for messages in which a value follows.
// The bracket message is listed both with and without a literal backslash before the apostrophe.
const struct {
    const char* Library;
    const char* German;
} ZintMessages[] = {
    {"No input data", "Kein Code angegeben"},
    {"Data too long for HIBC LIC", "Code zu lang für HIBC LIC"},
    {"Extended ASCII characters are not supported by GS1", "GS1: Es sind nur ASCII-Zeichen erlaubt"},
    {"Control characters are not supported by GS1", "GS1: Es dürfen keine Steuerzeichen verwendet werden"},
    {"Data does not start with an AI", "GS1: Code beginnt nicht mit einem \"AI\""},
    {"Malformed AI in input data (brackets don\\'t match)", "GS1: \"AI\" endet nicht mit \"]\""},
    {"Malformed AI in input data (brackets don't match)", "GS1: \"AI\" endet nicht mit \"]\""},
    {"Found nested brackets in input data", "GS1: Verschachtelte Klammern (\"[\",\"]\")"},
    {"Invalid AI in input data (AI too long)", "GS1: \"AI\" ist zu lang"},
    {"Invalid AI in input data (AI too short)", "GS1: \"AI\" ist zu kurz"},
    {"Invalid AI in input data (non-numeric characters in AI)", "GS1: Unerlaubte Zeichen im \"AI\""},
    {"Empty data field in input data", "Kein Code angegeben"},
    {"Invalid data length for AI ", "GS1: Falsche Länge des \"AI\""},
    {"Invalid AI value ", "GS1: Fehlerhafter \"AI\"-Wert"},
    {"Input too long", "Code zu lang"},
    {"Input too large", "Code zu lang"},
    {"Input wrong length", "Code hat falsche Länge"},
    {"Input data too long", "Code zu lang"},
    {"Input too long or too many extended ASCII characters",
     "Code zu lang oder zu viele Zeichen außerhalb des ASCII-Zeichensatzes"},
    {"Invalid PZN Data", "Falscher Code für PZN"},
    {"Value out of range", "Unerlaubter Wert"},
    {"Invalid symbol size", "Unerlaubte Symbolgröße"},
    {"Invalid characters in input data", "Unerlaubte Zeichen im Code"},
    {"Invalid AI 90 data", "Unerlaubte \"AI 90\"-Angabe"},
    {"2D component input data too long", "Code ist zu lang"},
    {"Data too long to fit in symbol", "Code zu lang für das Symbol"},
    {"Invalid Maxicode Mode", "Unerlaubter MaxiCode-Modus"},
    {"Invalid Primary String", "Fehlerhafte Angaben in der Primärnachricht"},
    {"Data out of range", "Unerlaubte Codelänge"},
    {"Invalid characters in data", "Unerlaubte Zeichen im Code"},
    {"Number of columns out of range", "Unzulässige Spaltenanzahl"},
    {"Number of codewords per row too small", "Zu wenige Codewörter pro Zeile"},
    {"Data too long for specified number of columns", "Text zu lang für angegebene Spaltenanzahl"},
    {"Specified width out of range", "Unzulässige Symbolbreite"},
    {"Specified symbol size too small for data", "Symbolgröße zu klein für Text"},
    {"Input too long for selected error correction level", "Code zu lang für ausgewählte Fehlerkorrektur"},
    {"Error correction level H not available", "Fehlerkorrekturstufe H wird nicht unterstützt"},
    {"Invalid position of X in Telepen data", "Falsche Position von \"X\" im Code"},
    {"Invalid ISBN", "Fehlerhafte ISBN"},
    {"Incorrect ISBN check", "Fehlerhafte ISBN-Prüfziffer"},
    {"Incorrect SBN check", "Fehlerhafte ISBN-Prüfziffer"},
    {"Invalid length EAN input", "Code hat falsche Länge"},
    {"Invalid character in data", "Unerlaubtes Zeichen im Code"},
    {"The desired width is too small.", "Das Strichcodefeld ist zu schmal."},
    {"The desired height is too small.", "Das Strichcodefeld ist zu niedrig."},
};

// These two texts are keys of the table above, so size errors found here take the same translation
// route as the library's own. A change to the wording must be made in both places.
const QString WidthTooSmall = QStringLiteral("The desired width is too small.");
const QString HeightTooSmall = QStringLiteral("The desired height is too small.");

// Encodes Data on a fresh symbol; nullptr with Error set on failure.
TZintSymbol Encode(int32_t Symbology, bool GS1, const QString& Data, int32_t Option1, int32_t Option2,
                   int32_t Option3, const QByteArray& Primary, QString& Error)
{
    QByteArray bytes;
    // GS1 data is limited to ASCII before the library sees it, which makes the Latin-1 conversion
    // below lossless, with one byte for each character.
    if (GS1) {
        for (QChar c : Data)
            if (c.unicode() > 0x7F) {
                Error = QStringLiteral("GS1: Es sind nur ASCII-Zeichen erlaubt");
                return nullptr;
            }
        bytes = Data.toLatin1();
    } else
        bytes = Data.toUtf8();
    // The library reads up to the first zero byte.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    // From here on the symbol is owned, so the early returns below need no cleanup. A failed
    // allocation is reported with the text for data that is too long.
    TZintSymbol symbol(ZBarcode_Create());
    if (!symbol) {
        Error = TranslateZintError(QStringLiteral("Input too large"));
        return nullptr;
    }
    symbol->symbology = Symbology;
    symbol->input_mode = GS1 ? GS1_MODE : UNICODE_MODE;
    // Without quiet zones the vector's width and height cover the symbol alone, so the callers can
    // scale it to the full box. Readable text is switched off as well, since VectorToPath takes
    // over only rectangles, hexagons and circles.
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    symbol->show_hrt = 0;
    symbol->option_1 = Option1;
    symbol->option_2 = Option2;
    symbol->option_3 = Option3;
    // One byte of the field is kept for the terminating zero; a longer primary message is cut
    // without an error.
    const qsizetype primary = std::min<qsizetype>(Primary.size(), qsizetype(sizeof(symbol->primary)) - 1);
    std::memcpy(symbol->primary, Primary.constData(), size_t(primary));
    symbol->primary[primary] = 0;
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       int(bytes.size()));
    // In GS1 mode the library only warns of a wrong check digit, date or character set in an
    // element; such data is refused as well.
    if (result >= ZINT_ERROR || (GS1 && result == ZINT_WARN_NONCOMPLIANT)) {
        // The message is copied into a QString before the return destroys the symbol that holds
        // it.
        Error = TranslateZintError(QString::fromUtf8(symbol->errtxt));
        return nullptr;
    }
    // The vector can be built only after a successful encoding. The 0 is the rotation angle.
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        Error = TranslateZintError(QString::fromUtf8(symbol->errtxt));
        return nullptr;
    }
    return symbol;
}

// The library's vectors into Path, scaled by Sx and Sy and moved by Dx and Dy.
void VectorToPath(const zint_vector* Vector, TGPGraphicsPath* Path, float Sx, float Sy, float Dx, float Dy)
{
    // The rectangles are gathered first so that they reach the path in a single call.
    std::vector<TGPRectF> rects;
    for (const zint_vector_rect* r = Vector->rectangles; r; r = r->next)
        rects.push_back({Dx + r->x * Sx, Dy + r->y * Sy, r->width * Sx, r->height * Sy});
    if (!rects.empty())
        Path->AddRectangles(rects.data(), int32_t(rects.size()));
    const float s3 = std::sqrt(3.0f);
    for (const zint_vector_hexagon* h = Vector->hexagons; h; h = h->next) {
        const float cx = Dx + h->x * Sx, cy = Dy + h->y * Sy;
        // The diameter is taken from corner to opposite corner: diameter 4 at scale 1 gives r = 2,
        // half = 1 and side about 1.73. Only Sx enters the size, so a hexagon fits its neighbours
        // only when Sx and Sy are equal, as they are for 2D symbols.
        const float r = h->diameter * Sx / 2, half = r / 2, side = s3 * r / 2;
        TGPPointF pts[6];
        // Turned by 90 or 270 degrees, the hexagon has corners at its left and right; otherwise
        // they are at top and bottom.
        if (h->rotation == 90 || h->rotation == 270)
            pts[0] = {cx + r, cy}, pts[1] = {cx + half, cy + side}, pts[2] = {cx - half, cy + side},
            pts[3] = {cx - r, cy}, pts[4] = {cx - half, cy - side}, pts[5] = {cx + half, cy - side};
        else
            pts[0] = {cx, cy + r}, pts[1] = {cx + side, cy + half}, pts[2] = {cx + side, cy - half},
            pts[3] = {cx, cy - r}, pts[4] = {cx - side, cy - half}, pts[5] = {cx - side, cy + half};
        Path->AddPolygon(pts, 6);
    }
    for (const zint_vector_circle* c = Vector->circles; c; c = c->next) {
        // The diameter runs along the middle of the ring's line: diameter 10 and width 2 give an
        // outer radius of 6 and an inner one of 4. Width 0 gives a plain disc of radius 5. If the
        // line is so wide that no inner radius remains, just the outer circle is added.
        const float cx = Dx + c->x * Sx, cy = Dy + c->y * Sy;
        // A ring is the circle round its outer edge and the one round its inner edge.
        const float outer = (c->diameter + c->width) * Sx / 2;
        Path->AddEllipse(cx - outer, cy - outer, 2 * outer, 2 * outer);
        if (c->width > 0) {
            const float inner = (c->diameter - c->width) * Sx / 2;
            if (inner > 0)
                Path->AddEllipse(cx - inner, cy - inner, 2 * inner, 2 * inner);
        }
    }
}

// The symbol's vectors when the box has room for them; nullptr with Error set otherwise (also when
// the encoding already failed).
const zint_vector* RoomFor(const zint_symbol* Symbol, const TGPRectF& Box, QString& Error)
{
    // Error already holds the reason from Encode and must not be overwritten.
    if (!Symbol)
        return nullptr;
    const zint_vector* v = Symbol->vector;
    // The tests on the vector's size also protect the callers, which divide by it. When both
    // directions are too small, the width is reported.
    if (Box.Width < 0.5f || v->width <= 0)
        Error = TranslateZintError(WidthTooSmall);
    else if (Box.Height < 0.5f || v->height <= 0)
        Error = TranslateZintError(HeightTooSmall);
    else
        return v;
    return nullptr;
}

// Room is the space left over beside the symbol. With 30 to spare, Near gives 0, Far gives 30 and
// any other value 15.
float AlignOffset(TSymbAlign Align, float Room)
{
    return Align == TSymbAlign::Near ? 0 : Align == TSymbAlign::Far ? Room : Room / 2;
}

} // namespace

// Strips the severity prefix, tries the patterns that carry details from the message, and only
// then searches the table. A text that nothing matches is returned as it came, prefix included.
QString TranslateZintError(const QString& Message)
{
    // The number is optional, so "Error 12: No input data" and "Error: No input data" both become
    // "No input data".
    static const QRegularExpression prefix(QStringLiteral("^(?:(?:[Ee]rror|Warning)(?: \\d+)?: )"));
    QString rest = Message;
    if (const QRegularExpressionMatch m = prefix.match(rest); m.hasMatch())
        rest.remove(0, m.capturedLength());
    // The element checks of GS1 data name the application identifier and the position.
    static const QRegularExpression length(QStringLiteral("^Invalid data length for AI \\((\\d+)\\)"));
    // This must be tried before the element pattern, which matches the same messages but would
    // lose the digits. "AI (01) position 14: Bad checksum '5', expected '8'" becomes "GS1: Falsche
    // Prüfziffer in AI (01): 5 statt 8".
    static const QRegularExpression checksum(
        QStringLiteral("^AI \\((\\d+)\\) position \\d+: Bad checksum '(.)', expected '(.)'"));
    static const QRegularExpression element(QStringLiteral("^AI \\((\\d+)\\) position (\\d+): "));
    if (const QRegularExpressionMatch m = length.match(rest); m.hasMatch())
        return QStringLiteral("GS1: Falsche Länge der Daten zu AI (%1)").arg(m.captured(1));
    if (const QRegularExpressionMatch m = checksum.match(rest); m.hasMatch())
        return QStringLiteral("GS1: Falsche Prüfziffer in AI (%1): %2 statt %3")
            .arg(m.captured(1), m.captured(2), m.captured(3));
    if (const QRegularExpressionMatch m = element.match(rest); m.hasMatch())
        return QStringLiteral("GS1: Ungültige Daten in AI (%1) ab Stelle %2").arg(m.captured(1), m.captured(2));
    // The longest table text the message begins with.
    qsizetype best = -1, bestLength = 0;
    // A message starting "Input too long or too many extended ASCII characters" also begins with
    // "Input too long"; comparing lengths picks the more specific row.
    for (size_t i = 0; i < std::size(ZintMessages); ++i) {
        const QString key = QString::fromUtf8(ZintMessages[i].Library);
        if (key.size() > bestLength && rest.startsWith(key)) {
            best = qsizetype(i);
            bestLength = key.size();
        }
    }
    return best >= 0 ? QString::fromUtf8(ZintMessages[best].German) : Message;
}

// Width and height are scaled independently, so the bars fill BarRect completely: a vector 200
// wide in a box of 100 gets an Sx of 0.5. The path starts at (0, 0), relative to the corner of
// BarRect. On failure Path keeps its old content.
bool TBarcode::DrawBarcode1D(TBarcode1DType Type, const QString& Data, TGPGraphicsPath* Path, QString& Error)
{
    Error.clear();
    const TZintSymbol symbol = Encode(Barcode1DSymbology[Type], false, Data, -1, 0, 0, QByteArray(), Error);
    const zint_vector* v = RoomFor(symbol.get(), BarRect, Error);
    if (!v)
        return false;
    Path->Reset();
    VectorToPath(v, Path, BarRect.Width / v->width, BarRect.Height / v->height, 0, 0);
    return true;
}

// On failure Path, OutRect and the stored module size and rectangle keep their earlier values;
// only Error changes.
bool TBarcode::DrawBarcode2D(TBarcode2DType Type, const QString& Data, TGPGraphicsPath* Path, TGPRectF& OutRect,
                             QString& Error)
{
    Error.clear();
    const TZintSymbol symbol =
        Encode(Barcode2DSymbology[Type], IsGS1Type(Type), Data, Option1, Option2, Option3, Primary, Error);
    const zint_vector* v = RoomFor(symbol.get(), BarRect, Error);
    if (!v)
        return false;
    // The smaller ratio makes the symbol fit both ways. A 40 by 40 vector in a box of 100 by 60
    // gets min(2.5, 1.5) = 1.5, so it measures 60 by 60 and, when centred, is moved by dx = 20 and
    // dy = 0.
    const float scale = std::min(BarRect.Width / v->width, BarRect.Height / v->height);
    const float w = v->width * scale, h = v->height * scale;
    const float dx = AlignOffset(SymbHAlign, BarRect.Width - w), dy = AlignOffset(SymbVAlign, BarRect.Height - h);
    Path->Reset();
    VectorToPath(v, Path, scale, scale, dx, dy);
    // The symbol counts modules and rows, while w and h are drawn sizes: 60 across 20 modules
    // gives 3. A count of zero yields 0 instead of a division by zero.
    FModuleWidth = symbol->width > 0 ? w / float(symbol->width) : 0;
    FModuleHeight = symbol->rows > 0 ? h / float(symbol->rows) : 0;
    FBarcodeRect = {dx, dy, w, h};
    OutRect = FBarcodeRect;
    return true;
}

// Returns an empty string when the data is accepted, otherwise the translated message.
QString GS1DataError(const QString& Data)
{
    QString error;
    for (QChar c : Data)
        if (c.unicode() > 0x7F)
            return QStringLiteral("GS1: Es sind nur ASCII-Zeichen erlaubt");
    TZintSymbol symbol(ZBarcode_Create());
    if (!symbol)
        return TranslateZintError(QStringLiteral("Input too large"));
    symbol->symbology = BARCODE_GS1_128;
    // Here the application identifiers stand in round parentheses, whereas Encode leaves the
    // library at its default of square brackets.
    symbol->input_mode = GS1_MODE | GS1PARENS_MODE;
    const QByteArray bytes = Data.toLatin1();
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       int(bytes.size()));
    // As in Encode, the noncompliance warning counts as an error, so a wrong check digit is
    // refused here too.
    if (result >= ZINT_ERROR || result == ZINT_WARN_NONCOMPLIANT)
        error = TranslateZintError(QString::fromUtf8(symbol->errtxt));
    return error;
}
