// Logical fonts realised on a device context: text metrics, glyph outlines, kerning, extents.
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiShared.h"
#include "platform/rtl/CodePage1252.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns the font selected on a device context into device pixels, then measures, outlines or draws
// text with it. Realize() comes first in each measuring or drawing call: it reads the current font
// and the context's scale and yields a TRealized, which the other helpers take as their sole
// source of scales and rounded cell sizes. Distances are rounded to whole device pixels first and
// divided back to logical units last, so reported sizes follow what is drawn. Outlines start in
// design units with y up, pass through GlyphTransform(), and then become either GDI polygon
// records or a painter path. Fonts with glyf data give quadratic contours, the others cubic paths,
// and both kinds are handled side by side throughout.
void AddQuadraticContour(QPainterPath& P, const TGlyphContour& C, const QTransform& T);

using GdiShared::RoundI;

// A font realised at the device size of a context.
struct TRealized {
    // Borrowed from the context's current font, not owned. Each TRealized lives within one call,
    // so the font has to stay in place only that long.
    const TGdiFontFace* Face = nullptr;
    double Scale = 1;  // device pixels per design unit, vertically
    double ScaleX = 1; // horizontally (width and device aspect)
    double Shear = 0;  // synthetic italic
    // Signs are dropped here because these two serve to convert lengths; a mirrored context still
    // reports positive widths and heights.
    double LogX = 1;   // device pixels per logical unit, magnitudes
    double LogY = 1;
    // Pixels per em, at least 1. With a positive or zero lfHeight it is rounded from Scale, so
    // Scale * UnitsPerEm may differ slightly from it.
    int Ppem = 0;
    int Ascent = 0, Descent = 0, Height = 0, ExtLeading = 0;
    QTransform Rotation; // escapement, y up
};

// Works in a fixed order: logical scale, vertical scale from lfHeight, horizontal scale from
// aspect or lfWidth, then the rounded cell. The later steps all build on R.Scale, so it must be
// settled before them.
TRealized Realize(const TDeviceContext& Dc)
{
    const TGdiFont& Font = Dc.CurrentFont();
    const LOGFONTW& Lf = Font.LogFont();
    const TGdiFontFace& F = Font.Face();
    TRealized R;
    R.Face = &F;
    R.LogX = std::abs(Dc.ScaleX());
    R.LogY = std::abs(Dc.ScaleY());
    // A zero or non-finite scale would make LogW() and LogH() divide by zero or return nonsense,
    // so it falls back to one pixel per unit.
    if (R.LogX <= 0 || !std::isfinite(R.LogX))
        R.LogX = 1;
    if (R.LogY <= 0 || !std::isfinite(R.LogY))
        R.LogY = 1;
    // Kept at 1 or more because it is a divisor below.
    const int Cell = std::max(1, F.WinAscent + F.WinDescent);
    const double Upem = F.UnitsPerEm;
    // Heights beyond this many pixels are clamped: nothing sensible is drawn larger.
    constexpr double MaxPixels = 100000.0;
    // A negative height asks for the em size, a positive one for the whole cell, ascent plus
    // descent. With -12 at LogY 1, Ppem is 12 and Scale is 12 / UnitsPerEm.
    if (Lf.lfHeight < 0) {
        const double Em = std::min(MaxPixels, std::abs(double(Lf.lfHeight)) * R.LogY);
        R.Ppem = std::max(1, RoundI(Em));
        R.Scale = R.Ppem / Upem;
    } else {
        // Zero means a default cell of 16 pixels, taken without the logical scale. For a cell of
        // 2500 units and 2048 units per em, height 20 gives Scale 20 / 2500 = 0.008 and Ppem 16
        // (16.384 rounded).
        const double CellPx = Lf.lfHeight > 0 ? std::min(MaxPixels, Lf.lfHeight * R.LogY) : 16.0;
        R.Scale = std::max(1, RoundI(CellPx)) / double(Cell);
        R.Ppem = std::max(1, RoundI(R.Scale * Upem));
    }
    const TDeviceCaps& Caps = Dc.Caps();
    const double Aspect =
        (Caps.LogPixelsY > 0 && Caps.LogPixelsX > 0) ? double(Caps.LogPixelsX) / Caps.LogPixelsY : 1.0;
    R.ScaleX = R.Scale * Aspect;
    // An explicit width replaces the aspect-based scale altogether: the average character becomes
    // lfWidth logical units wide, whatever the height. With lfWidth 8, LogX 1 and an average of
    // 1000 units, ScaleX is 0.008. The check on XAvgCharWidth avoids a division by zero.
    if (Lf.lfWidth != 0 && F.XAvgCharWidth > 0)
        R.ScaleX = std::min(MaxPixels, std::abs(double(Lf.lfWidth)) * R.LogX) / F.XAvgCharWidth;
    if (F.SyntheticItalic)
        R.Shear = 0.25;
    R.Ascent = RoundI(F.WinAscent * R.Scale);
    R.Descent = RoundI(F.WinDescent * R.Scale);
    // Summed from the rounded parts rather than rounded on its own, so ascent and descent always
    // add up to the height that line spacing and the text background use.
    R.Height = R.Ascent + R.Descent;
    // The external leading is what hhea's line gap adds beyond the Windows cell.
    const int Gap = F.HheaLineGap - ((F.WinAscent + F.WinDescent) - (F.HheaAscender - F.HheaDescender));
    // A Windows cell already taller than the hhea one eats up the gap. With a line gap of 67, a
    // cell of 2400 and an hhea extent of 2288, Gap is 67 - 112 = -45 and the leading is 0.
    R.ExtLeading = std::max(0, RoundI(Gap * R.Scale));
    if (Lf.lfEscapement != 0)
        R.Rotation.rotate(Lf.lfEscapement / 10.0); // counter-clockwise with y up
    return R;
}

// Last step from device pixels to logical units. Callers pass pixel counts that are already whole,
// so logical results derive from the pixel grid.
int LogW(const TRealized& R, double DevicePx) { return RoundI(DevicePx / R.LogX); }
int LogH(const TRealized& R, double DevicePx) { return RoundI(DevicePx / R.LogY); }

// Picks the family from the most specific evidence down: fixed pitch first, then the PANOSE family
// kind, and the OS/2 family class when PANOSE names none of the kinds tested.
BYTE PitchAndFamily(const TGdiFontFace& F)
{
    BYTE Family = FF_DONTCARE;
    if (F.FixedPitch || F.Panose[3] == 9)
        Family = FF_MODERN;
    else if (F.Panose[0] == 3)
        Family = FF_SCRIPT;
    else if (F.Panose[0] == 4 || F.Panose[0] == 5)
        Family = FF_DECORATIVE;
    else if (F.Panose[0] == 2)
        Family = (F.Panose[1] >= 11 && F.Panose[1] <= 13) ? FF_SWISS : FF_ROMAN;
    else {
        // The class sits in the high byte and the subclass in the low one; the subclass is
        // dropped.
        const int Class = F.FamilyClass >> 8;
        if (Class >= 1 && Class <= 7)
            Family = FF_ROMAN;
        else if (Class == 8)
            Family = FF_SWISS;
        else if (Class == 10)
            Family = FF_SCRIPT;
        else if (Class == 9 || Class == 12)
            Family = FF_DECORATIVE;
    }
    BYTE Bits = TMPF_TRUETYPE | TMPF_VECTOR;
    // TMPF_FIXED_PITCH has the reverse of its name's meaning in the Windows API: a set bit marks a
    // variable-pitch font. Dropping the negation would make callers treat proportional fonts as
    // monospaced.
    if (!F.FixedPitch)
        Bits |= TMPF_FIXED_PITCH;
    return BYTE(Family | Bits);
}

// A symbol face reports SYMBOL_CHARSET whatever was asked for, and DEFAULT_CHARSET is resolved to
// ANSI_CHARSET, so callers are not handed back the placeholder value.
BYTE CharSetOf(const TGdiFont& Font)
{
    const BYTE Asked = Font.LogFont().lfCharSet;
    if (Font.Face().Symbol || Asked == SYMBOL_CHARSET)
        return SYMBOL_CHARSET;
    if (Asked == DEFAULT_CHARSET)
        return ANSI_CHARSET;
    return Asked;
}

// Takes R from the caller instead of realising again, so GetOutlineTextMetricsW() and TextOutW()
// work from the same numbers in both places. R must come from the same Dc.
void FillTextMetrics(const TDeviceContext& Dc, const TRealized& R, TEXTMETRICW& Tm)
{
    const TGdiFont& Font = Dc.CurrentFont();
    const TGdiFontFace& F = *R.Face;
    Tm = TEXTMETRICW();
    Tm.tmAscent = LogH(R, R.Ascent);
    Tm.tmDescent = LogH(R, R.Descent);
    Tm.tmHeight = LogH(R, R.Height);
    // The part of the cell beyond the em square. It goes negative when the font's cell is smaller
    // than its em.
    Tm.tmInternalLeading = LogH(R, R.Height - R.Ppem);
    Tm.tmExternalLeading = LogH(R, R.ExtLeading);
    Tm.tmAveCharWidth = LogW(R, RoundI(F.XAvgCharWidth * R.ScaleX));
    Tm.tmMaxCharWidth = LogW(R, RoundI(F.AdvanceWidthMax * R.ScaleX));
    // A face emboldened artificially reports at least FW_BOLD: a request of 600 gives 700, one of
    // 900 stays 900. A real face reports its own weight, not the requested one.
    Tm.tmWeight = F.SyntheticBold ? std::max<LONG>(Font.LogFont().lfWeight, FW_BOLD) : F.WeightClass;
    Tm.tmOverhang = 0;
    Tm.tmDigitizedAspectX = Dc.Caps().LogPixelsX;
    Tm.tmDigitizedAspectY = Dc.Caps().LogPixelsY;
    int First = F.FirstCharIndex, Last = F.LastCharIndex;
    // Symbol fonts keep their characters in the private range from 0xF000; they are reported as
    // byte codes. A range of 0xF020 to 0xF0FF becomes 0x20 to 0xFF.
    if (F.Symbol && First >= 0xF000) {
        First -= 0xF000;
        Last = std::min(Last - 0xF000, 0xFF);
    }
    Tm.tmFirstChar = char16_t(First);
    Tm.tmLastChar = char16_t(Last);
    // The default character is placed just before the first one the font has. With First 0x20 it
    // is 0x1F and the break character is 0x20; with First 0 it stays 0 instead of wrapping.
    Tm.tmDefaultChar = char16_t(First > 0 ? First - 1 : 0);
    Tm.tmBreakChar = char16_t(First > 0x20 ? First : 0x20);
    Tm.tmItalic = Font.LogFont().lfItalic ? 255 : 0;
    Tm.tmUnderlined = Font.LogFont().lfUnderline ? 255 : 0;
    Tm.tmStruckOut = Font.LogFont().lfStrikeOut ? 255 : 0;
    Tm.tmPitchAndFamily = PitchAndFamily(F);
    Tm.tmCharSet = CharSetOf(Font);
}

// An outline of one glyph in device units, y up, after the font's own transform and Mat.
struct TOutline {
    // Held in design units as Contours() delivers them; EncodeQuadratic() and OutlineBounds()
    // apply the transform themselves.
    std::vector<TGlyphContour> Quadratic; // glyf fonts
    // Mapped to device units before it is stored, so mapping it again would scale the glyph twice.
    QPainterPath Cubic;                   // other fonts
    bool IsCubic = false;
};

// Built for y up. The slant uses the vertical Scale, so a changed lfWidth leaves the slant angle
// alone: with Shear 0.25 and Scale 0.01 the point (0, 1000) lands at (2.5, 10).
QTransform GlyphTransform(const TRealized& R, const MAT2* Mat)
{
    // Design units to device pixels (with synthetic slant), then escapement, then the caller's matrix.
    QTransform T(R.ScaleX, 0, R.Shear * R.Scale, R.Scale, 0, 0);
    // QTransform maps row vectors, so the left factor acts first. Swapping the operands would
    // rotate before scaling and distort glyphs whose two scales differ.
    T *= R.Rotation;
    if (Mat) {
        const QTransform M(FixedToDouble(Mat->eM11), FixedToDouble(Mat->eM12), FixedToDouble(Mat->eM21),
                           FixedToDouble(Mat->eM22), 0, 0);
        T *= M;
    }
    return T;
}

void Put(QByteArray& Buf, const void* Data, size_t Size)
{
    Buf.append(static_cast<const char*>(Data), qsizetype(Size));
}

POINTFX ToFx(const QPointF& P) { return POINTFX{DoubleToFixed(P.x()), DoubleToFixed(P.y())}; }

// Writes the type, the point count and then the points in 16.16 fixed form. An empty list writes
// nothing, which lets callers flush without checking first.
void PutRecord(QByteArray& Buf, WORD Type, const std::vector<QPointF>& Points)
{
    if (Points.empty())
        return;
    const WORD Count = WORD(Points.size());
    Put(Buf, &Type, 2);
    Put(Buf, &Count, 2);
    for (const QPointF& P : Points) {
        const POINTFX Fx = ToFx(P);
        Put(Buf, &Fx, sizeof Fx);
    }
}

// Fills in the header space reserved before the contour's records, because cb counts header and
// records together and is known only once they are written. It takes an offset, not a pointer,
// since appending may move the buffer.
void PutHeader(QByteArray& Buf, qsizetype HeaderAt, const QPointF& Start)
{
    TTPOLYGONHEADER H;
    H.cb = DWORD(Buf.size() - HeaderAt);
    H.dwType = TT_POLYGON_TYPE;
    H.pfxStart = ToFx(Start);
    std::memcpy(Buf.data() + HeaderAt, &H, sizeof H);
}

// Contours as stored: runs of on-curve points become line records, off-curve runs with their
// closing on-curve point become quadratic spline records (or cubic ones for GGO_BEZIER).
void EncodeQuadratic(const std::vector<TGlyphContour>& Contours, const QTransform& T, bool Bezier, QByteArray& Buf)
{
    for (const TGlyphContour& C : Contours) {
        const size_t N = C.size();
        // A single point encloses nothing, so it leaves not even a header behind.
        if (N < 2)
            continue;
        std::vector<std::pair<QPointF, bool>> Pts;
        Pts.reserve(N + 2);
        for (const TGlyphPoint& P : C)
            Pts.emplace_back(T.map(QPointF(P.X, P.Y)), P.OnCurve);
        // The walk starts on an on-curve point.
        QPointF Start;
        std::vector<std::pair<QPointF, bool>> Seq;
        size_t FirstOn = N;
        for (size_t I = 0; I < N; ++I)
            if (Pts[I].second) {
                FirstOn = I;
                break;
            }
        // TrueType implies an on-curve point midway between two neighbouring off-curve ones. A
        // contour of off-curve points alone therefore starts at the midpoint of its last and first
        // points, and all N points remain to be walked.
        if (FirstOn == N) {
            Start = (Pts[N - 1].first + Pts[0].first) / 2; // all off-curve: start between two of them
            Seq.assign(Pts.begin(), Pts.end());
        } else {
            Start = Pts[FirstOn].first;
            for (size_t K = 1; K < N; ++K)
                Seq.push_back(Pts[(FirstOn + K) % N]);
        }
        // Ending on an on-curve point guarantees that each off-curve run below finds its end
        // point, so Rec is never left without one.
        Seq.emplace_back(Start, true); // back to the start
        const qsizetype HeaderAt = Buf.size();
        Buf.append(qsizetype(sizeof(TTPOLYGONHEADER)), '\0');
        QPointF Current = Start;
        size_t I = 0;
        while (I < Seq.size()) {
            std::vector<QPointF> Rec;
            if (Seq[I].second) {
                while (I < Seq.size() && Seq[I].second)
                    Rec.push_back(Seq[I++].first);
                // For an on-curve triangle A, B, C the sequence is B, C, A. The last A is dropped
                // and one line record with B and C remains. When the closing point stands alone
                // after a curve, Rec becomes empty and no record is written.
                if (I == Seq.size())
                    Rec.pop_back(); // the closing line is implied by the contour
                if (!Rec.empty()) {
                    PutRecord(Buf, TT_PRIM_LINE, Rec);
                    Current = Rec.back();
                }
                continue;
            }
            while (I < Seq.size() && !Seq[I].second)
                Rec.push_back(Seq[I++].first);
            // The on-curve point that ends the curve belongs to this record, so the next line run
            // starts after it.
            if (I < Seq.size())
                Rec.push_back(Seq[I++].first);
            if (!Bezier) {
                PutRecord(Buf, TT_PRIM_QSPLINE, Rec);
                Current = Rec.back();
                continue;
            }
            std::vector<QPointF> Cubic;
            // Each off-curve point gives one quadratic piece, raised to a cubic with control
            // points two thirds of the way to it. From (0,0) with control (3,3) and end (6,0) come
            // (2,2), (4,2) and (6,0).
            for (size_t K = 0; K + 1 < Rec.size(); ++K) {
                const QPointF B = Rec[K];
                // Between two off-curve points the piece ends at their midpoint; the last piece
                // ends at the real on-curve point.
                const QPointF E = (K + 2 == Rec.size()) ? Rec[K + 1] : (Rec[K] + Rec[K + 1]) / 2;
                Cubic.push_back(Current + (B - Current) * (2.0 / 3.0));
                Cubic.push_back(E + (B - E) * (2.0 / 3.0));
                Cubic.push_back(E);
                // The next piece starts where this one ended; its first control point is computed
                // from here.
                Current = E;
            }
            PutRecord(Buf, TT_PRIM_CSPLINE, Cubic);
        }
        PutHeader(Buf, HeaderAt, Start);
    }
}

// Walks the path's elements, gathering lines until a curve, a new figure or the end forces them
// out. HeaderAt is the state: negative means no figure is open, otherwise it is the offset of the
// header still to be filled in.
void EncodeCubic(const QPainterPath& Path, QByteArray& Buf)
{
    qsizetype HeaderAt = -1;
    QPointF Start;
    std::vector<QPointF> Lines;
    auto FlushLines = [&]() {
        PutRecord(Buf, TT_PRIM_LINE, Lines);
        Lines.clear();
    };
    auto Finish = [&]() {
        if (HeaderAt < 0)
            return;
        FlushLines();
        PutHeader(Buf, HeaderAt, Start);
        HeaderAt = -1;
    };
    for (int I = 0; I < Path.elementCount(); ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        if (E.isMoveTo()) {
            // Closes the previous figure before the new header is reserved; otherwise its cb would
            // count bytes of the next one.
            Finish();
            HeaderAt = Buf.size();
            Buf.append(qsizetype(sizeof(TTPOLYGONHEADER)), '\0');
            Start = QPointF(E.x, E.y);
        } else if (E.isLineTo()) {
            Lines.emplace_back(E.x, E.y);
        } else if (E.isCurveTo() && I + 2 < Path.elementCount()) {
            // Pending lines come before this curve in the outline, so they must be written first
            // to keep the order.
            FlushLines();
            const QPainterPath::Element C2 = Path.elementAt(I + 1);
            const QPainterPath::Element End = Path.elementAt(I + 2);
            PutRecord(Buf, TT_PRIM_CSPLINE, {QPointF(E.x, E.y), QPointF(C2.x, C2.y), QPointF(End.x, End.y)});
            // A cubic takes three path elements: the curve element and two data elements. The
            // loop's own step passes the first, this one the other two.
            I += 2;
        }
    }
    Finish();
}

// T is used for quadratic outlines alone, since cubic ones arrive already mapped.
QRectF OutlineBounds(const TOutline& O, const QTransform& T)
{
    if (O.IsCubic)
        return O.Cubic.boundingRect();
    QPainterPath P;
    for (const TGlyphContour& C : O.Quadratic)
        AddQuadraticContour(P, C, T);
    return P.boundingRect(); // the curves' own extremes, not their control points
}

// One stored contour as a closed figure of lines and quadratic curves.
void AddQuadraticContour(QPainterPath& P, const TGlyphContour& C, const QTransform& T)
{
    const size_t N = C.size();
    if (N < 2)
        return;
    // Same choice of start as EncodeQuadratic(): the first on-curve point, or a midpoint if there
    // is none. The two must agree for the measured box to match the encoded outline.
    size_t S = 0;
    while (S < N && !C[S].OnCurve)
        ++S;
    // Wraps the index, so the walk can run from S past the end of the contour and round to its
    // beginning.
    auto At = [&](size_t I) { return T.map(QPointF(C[I % N].X, C[I % N].Y)); };
    std::vector<std::pair<QPointF, bool>> Seq;
    QPointF Start;
    if (S == N) {
        Start = (At(N - 1) + At(0)) / 2;
        for (size_t I = 0; I < N; ++I)
            Seq.emplace_back(At(I), false);
    } else {
        Start = At(S);
        for (size_t K = 1; K < N; ++K)
            Seq.emplace_back(At(S + K), C[(S + K) % N].OnCurve);
    }
    Seq.emplace_back(Start, true);
    P.moveTo(Start);
    for (size_t I = 0; I < Seq.size(); ++I) {
        if (Seq[I].second) {
            P.lineTo(Seq[I].first);
            continue;
        }
        const QPointF Ctrl = Seq[I].first;
        const auto& Next = Seq[I + 1]; // the last item is on-curve, so an off-curve one has a successor
        if (Next.second) {
            P.quadTo(Ctrl, Next.first);
            ++I;
        } else {
            // Ends at the implied midpoint and does not skip Next, which serves as the control
            // point of the following round. Controls (0,4) and (4,4) put the joint at (2,4).
            P.quadTo(Ctrl, (Ctrl + Next.first) / 2);
        }
    }
    P.closeSubpath();
}

} // namespace

// ---- fonts ------------------------------------------------------------------------------------

TGdiFont::TGdiFont(const LOGFONTW& Lf) : FLogFont(Lf) {}
TGdiFont::~TGdiFont() = default;

// Looks the face up on first use and keeps it, so later calls return the same object. FW_DONTCARE
// is searched as FW_NORMAL. The result is dereferenced unchecked: FindFontFace() has to return a
// face even when nothing matches.
const TGdiFontFace& TGdiFont::Face() const
{
    if (!FFace) {
        const LONG Weight = FLogFont.lfWeight == FW_DONTCARE ? FW_NORMAL : FLogFont.lfWeight;
        FFace = FindFontFace(FaceNameOf(FLogFont), Weight, FLogFont.lfItalic != 0);
    }
    return *FFace;
}

// The length is bounded by LF_FACESIZE because a name that fills the whole array has no
// terminator.
QString FaceNameOf(const LOGFONTA& Lf)
{
    const size_t Len = strnlen(Lf.lfFaceName, LF_FACESIZE);
    return AnsiToString(Lf.lfFaceName, qsizetype(Len));
}

QString FaceNameOf(const LOGFONTW& Lf)
{
    int Len = 0;
    while (Len < LF_FACESIZE && Lf.lfFaceName[Len])
        ++Len;
    return QString::fromUtf16(Lf.lfFaceName, Len);
}

void SetFaceName(LOGFONTA& Lf, const QString& Name)
{
    // Cut again after conversion, at the copy, so the byte count stays within the array whatever
    // length the conversion yields. The zeroed last byte remains as the terminator.
    const QByteArray Bytes = StringToAnsi(Name.left(LF_FACESIZE - 1));
    std::memset(Lf.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(Lf.lfFaceName, Bytes.constData(), size_t(std::min<qsizetype>(Bytes.size(), LF_FACESIZE - 1)));
}

void SetFaceName(LOGFONTW& Lf, const QString& Name)
{
    std::fill(std::begin(Lf.lfFaceName), std::end(Lf.lfFaceName), u'\0');
    const QString Cut = Name.left(LF_FACESIZE - 1);
    for (int I = 0; I < Cut.size(); ++I)
        Lf.lfFaceName[I] = Cut.at(I).unicode();
}

// Copies every field but lfFaceName, whose character type differs between the two structures;
// callers convert the name separately with SetFaceName().
template <class From, class To>
static void CopyLogFontFields(const From& A, To& B)
{
    B.lfHeight = A.lfHeight;
    B.lfWidth = A.lfWidth;
    B.lfEscapement = A.lfEscapement;
    B.lfOrientation = A.lfOrientation;
    B.lfWeight = A.lfWeight;
    B.lfItalic = A.lfItalic;
    B.lfUnderline = A.lfUnderline;
    B.lfStrikeOut = A.lfStrikeOut;
    B.lfCharSet = A.lfCharSet;
    B.lfOutPrecision = A.lfOutPrecision;
    B.lfClipPrecision = A.lfClipPrecision;
    B.lfQuality = A.lfQuality;
    B.lfPitchAndFamily = A.lfPitchAndFamily;
}

LOGFONTW LogFontAToW(const LOGFONTA& Lf)
{
    LOGFONTW W;
    CopyLogFontFields(Lf, W);
    SetFaceName(W, FaceNameOf(Lf));
    return W;
}

LOGFONTA LogFontWToA(const LOGFONTW& Lf)
{
    LOGFONTA A;
    CopyLogFontFields(Lf, A);
    SetFaceName(A, FaceNameOf(Lf));
    return A;
}

// Does not look for a face: the constructor stores the LOGFONTW, and the search waits until Face()
// is first called.
HFONT CreateFontIndirectW(const LOGFONTW* Lf)
{
    if (!Lf)
        return nullptr;
    return new TGdiFont(*Lf);
}

HFONT CreateFontIndirectA(const LOGFONTA* Lf)
{
    if (!Lf)
        return nullptr;
    const LOGFONTW W = LogFontAToW(*Lf);
    return CreateFontIndirectW(&W);
}

HFONT CreateFontW(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic, DWORD Underline,
                  DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality,
                  DWORD PitchAndFamily, const QString& FaceName)
{
    LOGFONTW Lf;
    Lf.lfHeight = Height;
    Lf.lfWidth = Width;
    Lf.lfEscapement = Escapement;
    Lf.lfOrientation = Orientation;
    Lf.lfWeight = Weight;
    // Compared with zero before narrowing, since a plain cast would turn a true value such as 256
    // into 0.
    Lf.lfItalic = BYTE(Italic != 0);
    Lf.lfUnderline = BYTE(Underline != 0);
    Lf.lfStrikeOut = BYTE(StrikeOut != 0);
    Lf.lfCharSet = BYTE(CharSet);
    Lf.lfOutPrecision = BYTE(OutPrecision);
    Lf.lfClipPrecision = BYTE(ClipPrecision);
    Lf.lfQuality = BYTE(Quality);
    Lf.lfPitchAndFamily = BYTE(PitchAndFamily);
    SetFaceName(Lf, FaceName);
    return CreateFontIndirectW(&Lf);
}

// ---- metrics ----------------------------------------------------------------------------------

BOOL GetTextMetricsW(HDC Dc, TEXTMETRICW* Tm)
{
    if (!Dc || !Tm)
        return 0;
    FillTextMetrics(*Dc, Realize(*Dc), *Tm);
    return 1;
}

// With no buffer or a zero size it returns the size needed; a buffer that is too small fails with
// 0 and is left untouched.
UINT GetOutlineTextMetricsW(HDC Dc, UINT Size, OUTLINETEXTMETRICW* Otm)
{
    if (!Dc)
        return 0;
    if (!Otm || Size == 0)
        return UINT(sizeof(OUTLINETEXTMETRICW));
    if (Size < sizeof(OUTLINETEXTMETRICW))
        return 0;
    const TRealized R = Realize(*Dc);
    const TGdiFontFace& F = *R.Face;
    // Both lambdas round to whole pixels before converting to logical units, as FillTextMetrics()
    // does, so the two sets of figures are consistent.
    auto H = [&](double Units) { return LogH(R, RoundI(Units * R.Scale)); };
    auto W = [&](double Units) { return LogW(R, RoundI(Units * R.ScaleX)); };
    *Otm = OUTLINETEXTMETRICW();
    Otm->otmSize = UINT(sizeof(OUTLINETEXTMETRICW));
    FillTextMetrics(*Dc, R, Otm->otmTextMetrics);
    std::memcpy(&Otm->otmPanoseNumber, F.Panose, 10);
    Otm->otmfsSelection = UINT(F.FsSelection);
    Otm->otmfsType = UINT(F.FsType);
    const double Slope = F.ItalicAngle;
    Otm->otmsCharSlopeRise = Slope == 0 ? 1 : 100;
    // Slope is in degrees and negative for a font leaning right. At -12 the rise is 100, the run
    // 21 and otmItalicAngle -120; an upright font gives 1 and 0.
    Otm->otmsCharSlopeRun = Slope == 0 ? 0 : RoundI(-100 * std::tan(Slope * M_PI / 180.0));
    Otm->otmItalicAngle = RoundI(Slope * 10);
    Otm->otmEMSquare = UINT(F.UnitsPerEm);
    Otm->otmAscent = H(F.TypoAscender);
    Otm->otmDescent = H(F.TypoDescender);
    Otm->otmLineGap = UINT(std::max(0, H(F.TypoLineGap)));
    Otm->otmsCapEmHeight = UINT(std::max(0, H(F.CapHeight)));
    Otm->otmsXHeight = UINT(std::max(0, H(F.XHeight)));
    // The top edge takes YMax and the bottom YMin because these values run with y up, so top is
    // normally the larger one.
    Otm->otmrcFontBox = TRect(W(F.XMin), H(F.YMax), W(F.XMax), H(F.YMin));
    Otm->otmMacAscent = H(F.HheaAscender);
    Otm->otmMacDescent = H(F.HheaDescender);
    Otm->otmMacLineGap = UINT(std::max(0, H(F.HheaLineGap)));
    Otm->otmusMinimumPPEM = 9;
    Otm->otmptSubscriptSize = TPoint(W(F.SubXSize), H(F.SubYSize));
    Otm->otmptSubscriptOffset = TPoint(W(F.SubXOffset), H(F.SubYOffset));
    Otm->otmptSuperscriptSize = TPoint(W(F.SupXSize), H(F.SupYSize));
    Otm->otmptSuperscriptOffset = TPoint(W(F.SupXOffset), H(F.SupYOffset));
    Otm->otmsStrikeoutSize = UINT(std::max(0, H(F.StrikeoutSize)));
    Otm->otmsStrikeoutPosition = H(F.StrikeoutPosition);
    Otm->otmsUnderscoreSize = H(F.UnderlineThickness);
    Otm->otmsUnderscorePosition = H(F.UnderlinePosition);
    Otm->otmpFamilyName = F.FamilyName;
    Otm->otmpFaceName = F.FullName;
    Otm->otmpStyleName = F.StyleName;
    Otm->otmpFullName = F.FullName;
    return Otm->otmSize;
}

QString GetTextFace(HDC Dc)
{
    if (!Dc)
        return {};
    const TGdiFontFace& F = Dc->CurrentFont().Face();
    return F.FamilyName.isEmpty() ? FaceNameOf(Dc->CurrentFont().LogFont()) : F.FamilyName;
}

// Without a buffer it returns the length including the terminator. Otherwise the name is cut to
// fit and always terminated: "Arial" with Count 4 stores "Ari" and returns 4.
int GetTextFaceW(HDC Dc, int Count, char16_t* Name)
{
    if (!Dc)
        return 0;
    const QString Face = GetTextFace(Dc);
    if (!Name || Count <= 0)
        return int(Face.size()) + 1;
    const int N = std::min<int>(int(Face.size()), Count - 1);
    for (int I = 0; I < N; ++I)
        Name[I] = Face.at(I).unicode();
    Name[N] = 0;
    return N + 1;
}

namespace {

// Advances in whole device pixels, per code point (a surrogate pair is one character).
template <class Fn>
void ForEachCodePoint(const char16_t* Text, int Count, Fn&& F)
{
    for (int I = 0; I < Count; ++I) {
        uint32_t C = Text[I];
        // The bound on I + 1 is tested before the next unit is read. An unpaired surrogate is
        // passed on unchanged as a character of its own.
        if (QChar::isHighSurrogate(C) && I + 1 < Count && QChar::isLowSurrogate(Text[I + 1])) {
            C = QChar::surrogateToUcs4(char16_t(C), Text[I + 1]);
            ++I;
        }
        F(C);
    }
}

// Rounded per character, as TextOutW() does when it moves the pen. Ten characters of 5.6 pixels
// thus measure 60, not 56, and measured extents match drawn text.
int DeviceAdvance(const TRealized& R, uint32_t Ch) { return RoundI(R.Face->AdvanceOf(R.Face->GlyphOf(Ch)) * R.ScaleX); }

} // namespace

// A null Text is accepted with Count 0 and gives width 0 with the full line height.
BOOL GetTextExtentPoint32W(HDC Dc, const char16_t* Text, int Count, TSize* Size)
{
    if (!Dc || !Size || Count < 0 || (Count > 0 && !Text))
        return 0;
    const TRealized R = Realize(*Dc);
    int64_t Width = 0;
    ForEachCodePoint(Text, Count, [&](uint32_t C) { Width += DeviceAdvance(R, C); });
    // Converted once for the whole string, so logical rounding errors do not add up character by
    // character.
    Size->cx = LogW(R, double(Width));
    Size->cy = LogH(R, R.Height);
    return 1;
}

BOOL GetTextExtentPoint32W(HDC Dc, const QString& Text, TSize* Size)
{
    return GetTextExtentPoint32W(Dc, reinterpret_cast<const char16_t*>(Text.utf16()), int(Text.size()), Size);
}

// Widths needs room for Last - First + 1 entries. Each width is rounded to logical units on its
// own, so their sum can differ from the text extent: at LogX 4, three 5-pixel characters give 1
// each, while the extent is 15 / 4, rounded to 4.
BOOL GetCharWidth32W(HDC Dc, UINT First, UINT Last, int* Widths)
{
    if (!Dc || !Widths || Last < First || Last - First > 0x10FFFF)
        return 0;
    const TRealized R = Realize(*Dc);
    for (UINT C = First; C <= Last; ++C)
        Widths[C - First] = LogW(R, DeviceAdvance(R, C));
    return 1;
}

// ---- glyph outlines ---------------------------------------------------------------------------

FIXED DoubleToFixed(double V)
{
    // Clamped while still a double, because casting a value outside the int32_t range is
    // undefined.
    const double Scaled = std::clamp(std::floor(V * 65536.0 + 0.5), -2147483648.0, 2147483647.0);
    const int32_t Raw = int32_t(Scaled);
    FIXED F;
    F.fract = WORD(uint32_t(Raw) & 0xFFFF);
    // The fraction is unsigned and the integer part is rounded down, so negative values split
    // unevenly: -1.25 becomes value -2 and fract 0xC000, and FixedToDouble() gives -2 + 0.75 back.
    F.value = int16_t(Raw >> 16);
    return F;
}

double FixedToDouble(FIXED F) { return F.value + F.fract / 65536.0; }

MAT2 IdentityMat2()
{
    MAT2 M;
    M.eM11 = DoubleToFixed(1);
    M.eM22 = DoubleToFixed(1);
    return M;
}

// Realises the font, loads the outline, fills Gm if given, then encodes the records. Failure is
// GDI_ERROR; 0 is a success, returned for GGO_METRICS and for blank glyphs. With no buffer the
// result is the size needed.
DWORD GetGlyphOutlineW(HDC Dc, UINT Char, UINT Format, GLYPHMETRICS* Gm, DWORD BufSize, void* Buffer, const MAT2* Mat)
{
    if (!Dc || !Mat)
        return GDI_ERROR;
    // The two modifier flags are stripped so that the kind can be compared directly; they may
    // accompany any of the accepted kinds.
    const UINT Kind = Format & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (Kind != GGO_METRICS && Kind != GGO_NATIVE && Kind != GGO_BEZIER)
        return GDI_ERROR; // bitmaps are not offered
    const TRealized R = Realize(*Dc);
    const TGdiFontFace& F = *R.Face;
    uint16_t Glyph;
    if (Format & GGO_GLYPH_INDEX) {
        // The glyph count is checked only when it is known; with NumGlyphs 0 the 16-bit limit
        // alone applies.
        if (Char > 0xFFFF || (F.NumGlyphs > 0 && int(Char) >= F.NumGlyphs))
            return GDI_ERROR;
        Glyph = uint16_t(Char);
    } else {
        Glyph = F.GlyphOf(Char);
    }
    const QTransform T = GlyphTransform(R, Mat);
    TOutline O;
    if (F.HasGlyf) {
        if (!F.Contours(Glyph, O.Quadratic))
            return GDI_ERROR;
    } else if (F.Valid) {
        O.IsCubic = true;
        O.Cubic = T.map(F.CubicPath(Glyph));
    }
    const bool Empty = O.IsCubic ? O.Cubic.isEmpty() : O.Quadratic.empty();

    if (Gm) {
        GLYPHMETRICS M;
        // A blank glyph such as a space still reports a 1 by 1 box, while its advance is computed
        // below as usual.
        if (Empty) {
            M.gmBlackBoxX = M.gmBlackBoxY = 1;
            M.gmptGlyphOrigin = TPoint(0, 0);
        } else {
            const QRectF B = OutlineBounds(O, T); // y up: top() is the lowest y
            // Grown outwards to whole pixels so that the box covers the outline. Bounds of 0.3 to
            // 7.2 across and -2.1 to 9.5 up give a box 8 wide and 13 high with its origin at (0,
            // 10).
            const int X0 = int(std::floor(B.left())), X1 = int(std::ceil(B.right()));
            const int Y0 = int(std::floor(B.top())), Y1 = int(std::ceil(B.bottom()));
            M.gmBlackBoxX = UINT(std::max(1, X1 - X0));
            M.gmBlackBoxY = UINT(std::max(1, Y1 - Y0));
            M.gmptGlyphOrigin = TPoint(X0, Y1);
        }
        const double Adv = F.AdvanceOf(Glyph) * R.ScaleX;
        QTransform Dir = R.Rotation;
        if (Mat)
            Dir *= QTransform(FixedToDouble(Mat->eM11), FixedToDouble(Mat->eM12), FixedToDouble(Mat->eM21),
                              FixedToDouble(Mat->eM22), 0, 0);
        // The advance is rounded before it is turned, then follows the escapement and the caller's
        // matrix but not the slant. With 10 pixels, escapement 900 and an identity matrix the
        // increment is (0, 10).
        const QPointF Inc = Dir.map(QPointF(RoundI(Adv), 0));
        M.gmCellIncX = int16_t(std::clamp(RoundI(Inc.x()), -32768, 32767));
        M.gmCellIncY = int16_t(std::clamp(RoundI(Inc.y()), -32768, 32767));
        *Gm = M;
    }
    if (Kind == GGO_METRICS)
        return 0;
    QByteArray Data;
    // Cubic outlines are written as cubic records for GGO_NATIVE as well; the Bezier switch
    // matters for quadratic ones alone.
    if (O.IsCubic)
        EncodeCubic(O.Cubic, Data);
    else
        EncodeQuadratic(O.Quadratic, T, Kind == GGO_BEZIER, Data);
    if (!Buffer || BufSize == 0)
        return DWORD(Data.size());
    // Gm has been filled by now, so a caller whose buffer is too small still gets the metrics.
    if (BufSize < DWORD(Data.size()))
        return GDI_ERROR;
    std::memcpy(Buffer, Data.constData(), size_t(Data.size()));
    return DWORD(Data.size());
}

// Offers the raw font, a glyph index and a placing transform in place of encoded records. On false
// none of the outputs has been written.
bool GetGlyphSource(HDC Dc, UINT Char, const MAT2* Mat, std::shared_ptr<const TThreadRawFont>* Font, quint32* Index,
                    QTransform* Place)
{
    if (!Dc || !Mat || !Font || !Index || !Place)
        return false;
    const TRealized R = Realize(*Dc);
    const TGdiFontFace& F = *R.Face;
    if (!F.Valid || F.SyntheticBold || F.SyntheticItalic || R.Shear != 0 || !F.Threads)
        return false;
    *Font = F.Threads;
    *Index = F.GlyphOf(Char);
    // The raw font stands at one pixel per design unit, y down; the outline is the design (y up)
    // through the glyph transform.
    *Place = QTransform(1, 0, 0, -1, 0, 0) * GlyphTransform(R, Mat);
    return true;
}

// ---- kerning ----------------------------------------------------------------------------------

DWORD GetKerningPairsW(HDC Dc, DWORD Count, KERNINGPAIR* Pairs)
{
    if (!Dc)
        return 0;
    const TRealized R = Realize(*Dc);
    const TGdiFontFace& F = *R.Face;
    // Characters of both glyphs, for every pair; bounded so that a font mapping very many
    // characters to one glyph cannot blow the list up.
    constexpr size_t MaxPairs = size_t(1) << 20;
    std::vector<KERNINGPAIR> All;
    for (const TGdiFontFace::TKern& K : F.KernPairs) {
        // A kerning entry may name a glyph beyond the character table; such pairs have no
        // characters to report.
        if (K.Left >= F.GlyphToChars.size() || K.Right >= F.GlyphToChars.size())
            continue;
        // Rounded to pixels, then to logical units: -160 units at ScaleX 0.01 are -2 pixels, or -1
        // at LogX 2. Small amounts can end as 0 and are still listed.
        const int Amount = LogW(R, RoundI(K.Value * R.ScaleX));
        for (char16_t A : F.GlyphToChars[K.Left])
            for (char16_t B : F.GlyphToChars[K.Right]) {
                if (All.size() >= MaxPairs)
                    break;
                All.push_back(KERNINGPAIR{WORD(A), WORD(B), Amount});
            }
    }
    // Sorted before cutting, so a small Count receives the lowest character pairs in a stable
    // order.
    std::sort(All.begin(), All.end(), [](const KERNINGPAIR& A, const KERNINGPAIR& B) {
        return A.wFirst != B.wFirst ? A.wFirst < B.wFirst : A.wSecond < B.wSecond;
    });
    if (!Pairs || Count == 0)
        return DWORD(All.size());
    const DWORD N = std::min<DWORD>(Count, DWORD(All.size()));
    std::copy_n(All.begin(), N, Pairs);
    return N;
}

// ---- drawing text -----------------------------------------------------------------------------

BOOL TextOutW(HDC Dc, int X, int Y, const char16_t* Text, int Count)
{
    // Lays the glyphs out along a baseline at 0, places them by the alignment, moves the current
    // position if asked, and paints last.
    if (!Dc || Count < 0 || (Count > 0 && !Text))
        return 0;
    const TRealized R = Realize(*Dc);
    TEXTMETRICW Tm;
    FillTextMetrics(*Dc, R, Tm);
    const QTransform T = GlyphTransform(R, nullptr);
    // The glyphs, y up in device pixels, pen on the baseline at 0.
    QPainterPath Glyphs;
    double Pen = 0;
    ForEachCodePoint(Text, Count, [&](uint32_t C) {
        const uint16_t G = R.Face->GlyphOf(C);
        QPainterPath P;
        if (R.Face->HasGlyf) {
            std::vector<TGlyphContour> Contours;
            if (R.Face->Contours(G, Contours))
                for (const TGlyphContour& Ct : Contours)
                    AddQuadraticContour(P, Ct, T);
        } else {
            P = T.map(R.Face->CubicPath(G));
        }
        Glyphs.addPath(P.translated(Pen, 0));
        // Must stay the same expression as in DeviceAdvance(), or drawn text would no longer match
        // its measured extent.
        Pen += RoundI(R.Face->AdvanceOf(G) * R.ScaleX);
    });
    // Overlapping contours and neighbouring glyphs stay solid; the path's default odd-even rule
    // would punch holes where they overlap.
    Glyphs.setFillRule(Qt::WindingFill);
    // Reference point per the text alignment, in device pixels.
    const UINT Align = Dc->TextAlign();
    TPoint Ref = (Align & TA_UPDATECP) ? Dc->CurrentPos() : TPoint(X, Y);
    const QPointF Origin = Dc->LogicalToDevice().map(QPointF(Ref.X, Ref.Y));
    double Dx = 0;
    // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first; a plain
    // bit test would take right-aligned text for centred. TA_BASELINE and TA_BOTTOM overlap in the
    // same way below.
    if ((Align & TA_CENTER) == TA_CENTER)
        Dx = -Pen / 2;
    else if (Align & TA_RIGHT)
        Dx = -Pen;
    // Offset from the reference point to the baseline, y down. With ascent 12, descent 3 and a
    // reference at 100, the baseline is at 112 for top alignment and 97 for bottom, so the cell
    // spans 100 to 115 or 85 to 100.
    double BaselineY;
    if ((Align & TA_BASELINE) == TA_BASELINE)
        BaselineY = 0;
    else if (Align & TA_BOTTOM)
        BaselineY = -R.Descent;
    else
        BaselineY = R.Ascent;
    // Flips the glyphs to y down first, then shifts them; the reverse order would mirror the shift
    // as well.
    const QTransform Place =
        QTransform(1, 0, 0, -1, 0, 0) * QTransform::fromTranslate(Origin.x() + Dx, Origin.y() + BaselineY);
    // Done before the painter is looked up, so the current position advances even on a context
    // that has none. It stays on the reference line, not on the baseline.
    if (Align & TA_UPDATECP) {
        const QPointF NewPos = Dc->DeviceToLogical().map(QPointF(Origin.x() + Dx + Pen, Origin.y()));
        Dc->SetCurrentPos(TPoint(RoundI(NewPos.x()), RoundI(NewPos.y())));
    }
    QPainter* Painter = Dc->Painter();
    if (!Painter)
        return 1;
    Painter->save();
    Dc->ApplyToPainter();
    // Origin and glyphs are already in device pixels, so the logical transform must not act on
    // them again. It is set after ApplyToPainter() so that this one is in force.
    Painter->setTransform(Dc->BaseTransform());
    Painter->setRenderHint(QPainter::Antialiasing, true);
    const COLORREF Tc = Dc->TextColor();
    // Painted before the glyphs, over the full cell height and the summed advances; parts of
    // glyphs reaching beyond that box get no background.
    if (Dc->BkMode() == OPAQUE) {
        const COLORREF Bc = Dc->BkColor();
        Painter->fillRect(QRectF(Origin.x() + Dx, Origin.y() + BaselineY - R.Ascent, Pen, R.Height),
                          QColor(GetRValue(Bc), GetGValue(Bc), GetBValue(Bc)));
    }
    Painter->fillPath(Place.map(Glyphs), QColor(GetRValue(Tc), GetGValue(Tc), GetBValue(Tc)));
    Painter->restore();
    return 1;
}

BOOL TextOutW(HDC Dc, int X, int Y, const QString& Text)
{
    return TextOutW(Dc, X, Y, reinterpret_cast<const char16_t*>(Text.utf16()), int(Text.size()));
}
