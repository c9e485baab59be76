// TGPGraphicsText: glyph outlines of a GDI font as GDI+ paths, cached per character, and the
// font's kerning pairs.
#include "text/glyphs/GPEnvelopeText.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Math.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace {

// GGO_NATIVE | GGO_UNHINTED
constexpr UINT NativeUnhinted = GGO_NATIVE | GGO_UNHINTED;

// Turns the y axis: GDI gives glyph outlines with y pointing up, and the factor -1 in eM22 makes
// them point down.
MAT2 FlipMat2()
{
    MAT2 M;
    M.eM11 = DoubleToFixed(1);
    M.eM22 = DoubleToFixed(-1);
    return M;
}

TGPPointF FromFx(const POINTFX& P, const TGPPointF& Offset)
{
    // FIXED holds a whole part and a fraction in 1/65536, so value 3 with fract 32768 is 3.5; with
    // an offset of 10 the result is 13.5. Offset is therefore in the units of the outline, after
    // any matrix given to GDI.
    return TGPPointF(float(FixedToDouble(P.x)) + Offset.X, float(FixedToDouble(P.y)) + Offset.Y);
}

// The screen context with the font selected, given back on leaving.
class TFontDC {
public:
    explicit TFontDC(HFONT Font) : FDc(GetDC(nullptr))
    {
        // Without a font the context keeps the one it has. FOld then stays null, which tells the
        // destructor that there is nothing to select back.
        if (FDc && Font)
            FOld = SelectObject(FDc, Font);
    }
    ~TFontDC()
    {
        if (!FDc)
            return;
        // The old font goes back in before the context is released, so that the caller's font is
        // no longer selected anywhere when DeleteObject is called on it later.
        if (FOld)
            SelectObject(FDc, FOld);
        ReleaseDC(nullptr, FDc);
    }
    // A copy would release the same context a second time.
    TFontDC(const TFontDC&) = delete;
    TFontDC& operator=(const TFontDC&) = delete;
    // Null when GetDC failed, so users test it before making GDI calls.
    HDC Dc() const { return FDc; }

private:
    HDC FDc;
    HGDIOBJ FOld = nullptr;
};

} // namespace

// Walks a native outline buffer into Path, every point moved by Offset. Lines, quadratic
// B-splines (as cubic Béziers) and cubic records (fonts with PostScript outlines) all become
// path segments. A contour of another type ends the walk with NotImplemented; the first failing
// path operation ends it with its status. Records are checked against the buffer, so a damaged
// buffer ends the walk instead of reading beyond it.
Status AddOutlineRecords(const uint8_t* Buf, size_t Size, const TGPPointF& Offset, TGPGraphicsPath* Path)
{
    size_t At = 0;
    // Each turn takes one contour. An empty buffer gives Ok without touching Path, and a rest
    // shorter than a header is ignored.
    while (At + sizeof(TTPOLYGONHEADER) <= Size) {
        TTPOLYGONHEADER H;
        // Headers, records and points are copied out of the byte buffer instead of being read
        // through a cast pointer, so their alignment in the buffer does not matter.
        std::memcpy(&H, Buf + At, sizeof H);
        if (H.dwType != TT_POLYGON_TYPE)
            return NotImplemented;
        // H.cb counts the header as well as the records. A value below the header size has to be
        // refused, since At moves on by it: a cb of 0 would keep the loop at the same contour for
        // ever.
        if (H.cb < sizeof H || At + H.cb > Size)
            return InvalidParameter;
        const size_t End = At + H.cb;
        size_t R = At + sizeof H;
        TGPPointF Current = FromFx(H.pfxStart, Offset);
        Path->StartFigure();
        Status St = Ok;
        while (R + 4 <= End && St == Ok) {
            WORD Type, Count;
            std::memcpy(&Type, Buf + R, 2);
            std::memcpy(&Count, Buf + R + 2, 2);
            // A record is two WORDs, type and count, followed by 8 bytes for each point. Three
            // points make 4 + 8 * 3 = 28 bytes.
            const size_t RecSize = 4 + 8 * size_t(Count);
            if (R + RecSize > End)
                return InvalidParameter;
            std::vector<TGPPointF> Pts(Count);
            for (size_t I = 0; I < Count; ++I) {
                POINTFX Fx;
                std::memcpy(&Fx, Buf + R + 4 + 8 * I, sizeof Fx);
                Pts[I] = FromFx(Fx, Offset);
            }
            if (Type == TT_PRIM_LINE) {
                for (size_t I = 0; I < Count && St == Ok; ++I) {
                    // A record does not repeat its starting point: that is where the previous
                    // record ended, or the contour's start point for the first one. Current
                    // carries it along, also between records of different types.
                    St = Path->AddLine(Current, Pts[I]);
                    Current = Pts[I];
                }
            } else if (Type == TT_PRIM_QSPLINE) {
                size_t I = 0;
                // In a spline record the last point lies on the curve and those before it are
                // control points. Count is tested first because size_t(Count) - 1 would wrap
                // around for 0. With three points P0, P1, P2 the first curve has control point P0
                // and ends midway between P0 and P1; the second has control point P1 and ends at
                // P2.
                while (Count > 0 && I < size_t(Count) - 1 && St == Ok) {
                    const TGPPointF B = Pts[I], C = Pts[I + 1];
                    TGPPointF E;
                    if (I + 1 == size_t(Count) - 1) {
                        E = C;
                        I += 2;
                    } else {
                        E = TGPPointF((B.X + C.X) / 2, (B.Y + C.Y) / 2);
                        I += 1;
                    }
                    // A quadratic curve is the same as a cubic one whose control points lie two
                    // thirds of the way from each end towards B. With Current at 0, B at 3 and E
                    // at 6, C1 is 2 and C2 is 4.
                    const TGPPointF C1(Current.X + (B.X - Current.X) * 2 / 3, Current.Y + (B.Y - Current.Y) * 2 / 3);
                    const TGPPointF C2(B.X + (E.X - B.X) / 3, B.Y + (E.Y - B.Y) / 3);
                    St = Path->AddBezier(Current, C1, C2, E);
                    Current = E;
                }
            } else if (Type == TT_PRIM_CSPLINE) {
                // Each cubic curve takes three points, two control points and the end. Six points
                // give curves at I = 0 and I = 3; one or two points left over are ignored.
                for (size_t I = 0; I + 2 < size_t(Count) + 0 && St == Ok; I += 3) {
                    St = Path->AddBezier(Current, Pts[I], Pts[I + 1], Pts[I + 2]);
                    Current = Pts[I + 2];
                }
            }
            // A record of a type not handled above is stepped over here and leaves Current where
            // it was.
            R += RecSize;
        }
        // On failure the segments added so far stay in Path, and the figure is left open.
        if (St != Ok)
            return St;
        // Closing adds the edge back to the contour's start point where the records end elsewhere.
        Path->CloseFigure();
        At = End;
    }
    return Ok;
}

// ---------------------------------------------------------------- glyph data and cache

TGlyphData::TGlyphData(char16_t Glyph, const TGPGraphicsPath* Path, const TGPPointF& BlackBox, const TGPPointF& CellInc)
    : FGlyph(Glyph), FPath(std::make_unique<TGPGraphicsPath>(Path ? *Path : TGPGraphicsPath(FillModeWinding))),
      FBlackBox(BlackBox), FCellInc(CellInc)
{}

TGlyphData::~TGlyphData() = default;

TGlyphData* TGPGlyphCache::AddGlyph(char16_t Glyph, const TGPGraphicsPath* Path, const TGPPointF& BlackBox,
                                    const TGPPointF& CellInc)
{
    return AddGlyph(std::make_shared<TGlyphData>(Glyph, Path, BlackBox, CellInc));
}

// Keeps FGlyphs sorted by character, as both lookups search it by halves. The returned pointer
// survives later insertions: these move the shared pointers in the list, not the glyphs they own.
TGlyphData* TGPGlyphCache::AddGlyph(std::shared_ptr<TGlyphData> Glyph)
{
    auto It = std::lower_bound(FGlyphs.begin(), FGlyphs.end(), Glyph->Glyph(),
                               [](const std::shared_ptr<TGlyphData>& D, char16_t G) { return D->Glyph() < G; });
    It = FGlyphs.insert(It, std::move(Glyph));
    // Characters below the size of FLow are also entered there by their code, so that Find answers
    // them without a search.
    if ((*It)->Glyph() < FLow.size())
        FLow[(*It)->Glyph()] = It->get();
    return It->get();
}

std::shared_ptr<TGlyphData> TGPGlyphCache::FindShared(char16_t Glyph) const
{
    const auto It = std::lower_bound(FGlyphs.begin(), FGlyphs.end(), Glyph,
                                     [](const std::shared_ptr<TGlyphData>& D, char16_t G) { return D->Glyph() < G; });
    return It != FGlyphs.end() && (*It)->Glyph() == Glyph ? *It : nullptr;
}

TGlyphData* TGPGlyphCache::Find(char16_t Glyph) const
{
    // For these characters an empty entry is already the answer: AddGlyph fills FLow together with
    // the list, so searching the list would find nothing more.
    if (Glyph < FLow.size())
        return FLow[Glyph];
    const auto It = std::lower_bound(FGlyphs.begin(), FGlyphs.end(), Glyph,
                                     [](const std::shared_ptr<TGlyphData>& D, char16_t G) { return D->Glyph() < G; });
    return It != FGlyphs.end() && (*It)->Glyph() == Glyph ? It->get() : nullptr;
}

// ---------------------------------------------------------------- shared fonts

struct TSharedFontGlyphs {
    QMutex Lock;
    // Filled before the entry enters the store and just read afterwards, which is why it can be
    // used without Lock.
    std::shared_ptr<TETKernings> Kernings = std::make_shared<TETKernings>();
    TGPGlyphCache Glyphs; // under Lock
    std::optional<TEXTMETRICW> Metrics; // under Lock; asked once, as every layout of the font needs them
};

namespace {

// Fonts kept at most; beyond, the store starts afresh (layouters keep what they hold).
constexpr size_t MaxSharedFonts = 128;

using TFontKey =
    std::tuple<LONG, LONG, LONG, LONG, LONG, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, std::string, bool>;

TFontKey KeyOf(const LOGFONTA& Lf, bool FlipY)
{
    // FlipY belongs to the key because the cached outlines differ with it. The face name is cut at
    // LF_FACESIZE, as a name filling the whole array has no terminator.
    return {Lf.lfHeight,       Lf.lfWidth,
            Lf.lfEscapement,   Lf.lfOrientation,
            Lf.lfWeight,       Lf.lfItalic,
            Lf.lfUnderline,    Lf.lfStrikeOut,
            Lf.lfCharSet,      Lf.lfOutPrecision,
            Lf.lfClipPrecision, Lf.lfQuality,
            Lf.lfPitchAndFamily, std::string(Lf.lfFaceName, strnlen(Lf.lfFaceName, LF_FACESIZE)),
            FlipY};
}

// The store's entry of the font, made with its kerning pairs read from Dc on the first request.
std::shared_ptr<TSharedFontGlyphs> SharedFontGlyphs(const LOGFONTA& Lf, bool FlipY, HDC Dc)
{
    static QMutex lock;
    static std::map<TFontKey, std::shared_ptr<TSharedFontGlyphs>> fonts;
    const TFontKey key = KeyOf(Lf, FlipY);
    // Held while the kerning pairs are read too, so two threads asking for the same new font get
    // one entry instead of each making its own.
    QMutexLocker locker(&lock);
    if (const auto it = fonts.find(key); it != fonts.end())
        return it->second;
    auto font = std::make_shared<TSharedFontGlyphs>();
    const DWORD n = GetKerningPairs(Dc, 0, nullptr);
    if (n > 0 && n != GDI_ERROR) {
        std::vector<KERNINGPAIR> pairs(n);
        const DWORD got = GetKerningPairs(Dc, n, pairs.data());
        // The second call may deliver fewer pairs than the first announced; if it fails with 0,
        // Fill leaves the table empty.
        font->Kernings->Fill(pairs.data(), int32_t(std::min(got, n)));
    }
    if (fonts.size() >= MaxSharedFonts)
        fonts.clear();
    fonts.emplace(key, font);
    return font;
}

// The glyph of Font's character as a path at the pen, or null without a device context.
std::shared_ptr<TGlyphData> LoadGlyphData(HFONT Font, char16_t Glyph, bool FlipY)
{
    const TFontDC Dc(Font);
    if (!Dc.Dc())
        return nullptr;
    const MAT2 Matrix = FlipY ? FlipMat2() : IdentityMat2();
    GLYPHMETRICS Gm;
    // The outline is taken at the origin, so one cached path serves every position; PlaceGlyph
    // moves it to the pen.
    TGPGraphicsPath Path(FillModeWinding);
    // Without a buffer the call returns the size needed and fills Gm. A size of 0 is normal for
    // characters such as the space, which have an advance but no outline.
    const DWORD Size = GetGlyphOutlineW(Dc.Dc(), Glyph, NativeUnhinted, &Gm, 0, nullptr, &Matrix);
    if (Size == GDI_ERROR) {
        Gm = GLYPHMETRICS(); // a failed query counts as a glyph without outline
        GetGlyphOutlineW(Dc.Dc(), Glyph, GGO_METRICS, &Gm, 0, nullptr, &Matrix);
    } else if (Size > 0) {
        QByteArray Buf(qsizetype(Size), '\0');
        if (GetGlyphOutlineW(Dc.Dc(), Glyph, NativeUnhinted, &Gm, Size, Buf.data(), &Matrix) != GDI_ERROR)
            AddOutlineRecords(reinterpret_cast<const uint8_t*>(Buf.constData()), size_t(Size), TGPPointF(0, 0), &Path);
    }
    Path.SetMarker();
    // The painter may draw the glyph from a cached mask where it is filled plainly, and printers
    // and PDF files may take it as text where the font layer names the font glyph.
    std::optional<TGPGlyphSource> Source;
    if (TGPGlyphSource S; Path.GetPointCount() > 0 && GetGlyphSource(Dc.Dc(), Glyph, &Matrix, &S.Font, &S.Index, &S.Place))
        Source = std::move(S);
    // Built after the outline has been read, because the shape takes the path's contents as they
    // are now.
    auto Shape = std::make_shared<TGPGlyphShape>(Path.ToQPainterPath(), Path.GetPointCount(), std::move(Source));
    // Its points too: a text path then holds the glyph by its place until its points are needed.
    auto Own = std::make_unique<TGPGlyphPoints>();
    Own->Points = Path.Points();
    Own->Types = Path.Types();
    if (!Own->Points.empty())
        Path.GetBounds(&Own->Bounds);
    Shape->SetPathPoints(std::move(Own));
    Path.SetGlyphShape(std::move(Shape));
    return std::make_shared<TGlyphData>(Glyph, &Path, TGPPointF(float(Gm.gmBlackBoxX), float(Gm.gmBlackBoxY)),
                                        TGPPointF(float(Gm.gmCellIncX), float(Gm.gmCellIncY)));
}

} // namespace

// ---------------------------------------------------------------- kerning pairs

void TETKernings::Fill(const KERNINGPAIR* KerningPairs, int32_t Cnt)
{
    Clear();
    if (!KerningPairs || Cnt <= 0)
        return;
    FPairs.assign(KerningPairs, KerningPairs + Cnt);
    // Key has to order by the second character first, as the index below relies on it. The stable
    // sort keeps equal pairs in the order given, so GetAmount finds the first of them.
    std::stable_sort(FPairs.begin(), FPairs.end(), [](const KERNINGPAIR& A, const KERNINGPAIR& B) {
        return Key(A.wFirst, A.wSecond) < Key(B.wFirst, B.wSecond);
    });
    size_t I = 0;
    for (uint32_t C = 0; C < FFrom.size(); ++C) {
        while (I < FPairs.size() && FPairs[I].wSecond < C)
            ++I;
        // FFrom[C] is the first pair whose second character is C or higher. With second characters
        // 65, 65 and 86, FFrom[65] is 0 and FFrom[66] is 2, so GetAmount searches pairs 0 and 1
        // for character 65.
        FFrom[C] = uint32_t(I);
    }
}

int32_t TETKernings::GetAmount(char16_t Char1, char16_t Char2) const
{
    const uint32_t K = Key(Char1, Char2);
    auto From = FPairs.begin(), To = FPairs.end();
    // The range ends where the next character's begins, so the entry after Char2 must exist too.
    // For other characters the whole list is searched.
    if (Char2 + 1u < FFrom.size()) {
        From = FPairs.begin() + FFrom[Char2];
        To = FPairs.begin() + FFrom[Char2 + 1];
    }
    const auto It = std::lower_bound(From, To, K,
                                     [](const KERNINGPAIR& P, uint32_t V) { return Key(P.wFirst, P.wSecond) < V; });
    return It != To && Key(It->wFirst, It->wSecond) == K ? It->iKernAmount : 0;
}

// ---------------------------------------------------------------- graphics text

TGPGraphicsText::TGPGraphicsText()
    : FKerningPairs(std::make_shared<TETKernings>()), FGlyphCache(std::make_unique<TGPGlyphCache>())
{}

TGPGraphicsText::~TGPGraphicsText()
{
    if (FFont)
        DeleteObject(FFont);
}

void TGPGraphicsText::SetFont(const LOGFONTA& LogFont, bool FlipY)
{
    FFlipY = FlipY;
    // Glyphs and kerning pairs of the old font go first. If creating the new font fails, the
    // object is left without font, shared entry or pairs rather than with a mix of both fonts.
    FGlyphCache->Clear();
    FShared.reset();
    FKerningPairs = std::make_shared<TETKernings>();
    if (FFont) {
        DeleteObject(FFont);
        FFont = nullptr;
    }
    FFont = CreateFontIndirectA(&LogFont);
    if (!FFont)
        return;
    const TFontDC Dc(FFont);
    if (!Dc.Dc())
        return;
    FShared = SharedFontGlyphs(LogFont, FlipY, Dc.Dc());
    FKerningPairs = FShared->Kernings;
}

void TGPGraphicsText::SetFont(TMyGraphics* Graphics, const TGPFont* Font, bool FlipY)
{
    LOGFONTW Lfw;
    // On failure the font set before stays in use.
    if (!Font || Font->GetLogFontW(Graphics, &Lfw) != Ok)
        return;
    LOGFONTA Lf = LogFontWToA(Lfw);
    if (HDC Dc = Graphics->GetHDC()) {
        TSize Win, View;
        GetWindowExtEx(Dc, &Win);
        GetViewportExtEx(Dc, &View);
        Graphics->ReleaseHDC(Dc);
        // Converts the height from device to logical units. With a window extent of 1000, a
        // viewport extent of 2000 and a height of -40, the result is -20.
        if (View.cx != 0)
            Lf.lfHeight = LONG(Round(double(Win.cx) / View.cx * Lf.lfHeight));
    }
    SetFont(Lf, FlipY);
}

TEXTMETRICW TGPGraphicsText::TextMetrics() const
{
    TEXTMETRICW Tm;
    if (!FFont)
        return Tm;
    // Without a shared entry the locker gets a null mutex and locks nothing; the metrics are then
    // asked for on each call.
    QMutexLocker Locker(FShared ? &FShared->Lock : nullptr);
    if (FShared && FShared->Metrics)
        return *FShared->Metrics;
    const TFontDC Dc(FFont);
    if (Dc.Dc() && GetTextMetricsW(Dc.Dc(), &Tm) && FShared)
        FShared->Metrics = Tm;
    return Tm;
}

TGlyphData* TGPGraphicsText::LoadGlyph(char16_t Glyph)
{
    // The object's own cache is read without a lock, so one object must not be used by two threads
    // at once. Different objects with the same font may be, as they meet under the shared Lock
    // below.
    if (TGlyphData* D = FGlyphCache->Find(Glyph))
        return D;
    std::shared_ptr<TGlyphData> D;
    if (FShared) {
        QMutexLocker Locker(&FShared->Lock);
        D = FShared->Glyphs.FindShared(Glyph);
        // Loading under the lock makes a second thread wait and then find the glyph instead of
        // reading it again. A failed load is not stored, so the next call tries once more.
        if (!D && (D = LoadGlyphData(FFont, Glyph, FFlipY)))
            FShared->Glyphs.AddGlyph(D);
    } else {
        D = LoadGlyphData(FFont, Glyph, FFlipY);
    }
    return D ? FGlyphCache->AddGlyph(std::move(D)) : nullptr;
}

// Without a device context no glyph loads: the character then takes no room.
float TGPGraphicsText::CharAdvance(char16_t Char1, char16_t Char2)
{
    // Here Char1 is the character before and Char2 the one measured, so the kerning applies ahead
    // of the glyph. In PlaceGlyph and MeasureGlyph, Char1 is the glyph itself and Char2 its
    // successor.
    const TGlyphData* D = LoadGlyph(Char2);
    return (D ? D->CellInc().X : 0) + float(FKerningPairs->GetAmount(Char1, Char2));
}

float TGPGraphicsText::PlaceGlyph(char16_t Char1, char16_t Char2, TGPPointF& Pen, TGPGraphicsPath* Path)
{
    const TGlyphData* D = LoadGlyph(Char1);
    if (!D)
        return Pen.X;
    if (D->Path()->GetPointCount() > 0)
        Path->AddPathMoved(D->Path(), Pen.X, Pen.Y);
    // A pen at 100 with a cell width of 10 and a kerning of -1 moves to 109.
    Pen.X += D->CellInc().X + float(FKerningPairs->GetAmount(Char1, Char2));
    Pen.Y += D->CellInc().Y;
    return Pen.X;
}

// Moves the pen by the same sums as PlaceGlyph, so measured and placed text agree. A glyph without
// points advances the pen but leaves Ink alone.
float TGPGraphicsText::MeasureGlyph(char16_t Char1, char16_t Char2, TGPPointF& Pen, TGlyphInk& Ink)
{
    const TGlyphData* D = LoadGlyph(Char1);
    if (!D)
        return Pen.X;
    if (D->Path()->GetPointCount() > 0) {
        const std::vector<TGPGlyphPlacement>* Own = D->Path()->GlyphPlacements();
        TGPRectF B;
        // LoadGlyphData has already worked out these bounds, which spares going through the points
        // again at every measurement.
        if (Own && Own->front().Shape->PathPoints())
            B = Own->front().Shape->PathPoints()->Bounds;
        else
            D->Path()->GetBounds(&B);
        const double L = double(B.X) + Pen.X, R = double(B.X) + double(B.Width) + Pen.X;
        const double T = double(B.Y) + Pen.Y, Bo = double(B.Y) + double(B.Height) + Pen.Y;
        if (Ink.Empty()) {
            // The first glyph with an outline sets the box; merging it with an empty box would
            // count that box's edges as ink.
            Ink = {L, R, T, Bo};
        } else {
            Ink.Left = std::min(Ink.Left, L);
            Ink.Right = std::max(Ink.Right, R);
            Ink.Top = std::min(Ink.Top, T);
            Ink.Bottom = std::max(Ink.Bottom, Bo);
        }
    }
    Pen.X += D->CellInc().X + float(FKerningPairs->GetAmount(Char1, Char2));
    Pen.Y += D->CellInc().Y;
    return Pen.X;
}

Status TGPGraphicsText::AddGlyphOutline(char16_t Glyph, const TGPPointF& Offset, const MAT2& Matrix,
                                        TGPGraphicsPath* Path)
{
    const TFontDC Dc(FFont);
    if (!Dc.Dc())
        return GenericError;
    MAT2 M = Matrix;
    // Flips the glyph before the caller's matrix acts on it. For the identity this leaves eM22 =
    // -1, as in FlipMat2.
    if (FFlipY) {
        M.eM21 = DoubleToFixed(-FixedToDouble(M.eM21));
        M.eM22 = DoubleToFixed(-FixedToDouble(M.eM22));
    }
    GLYPHMETRICS Gm;
    const DWORD Size = GetGlyphOutlineW(Dc.Dc(), Glyph, NativeUnhinted, &Gm, 0, nullptr, &M);
    if (Size == GDI_ERROR)
        return Win32Error;
    // A character without outline is a success, so GetGraphicsText goes on past spaces.
    if (Size == 0)
        return Ok;
    QByteArray Buf;
    try {
        Buf.resize(qsizetype(Size));
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    if (GetGlyphOutlineW(Dc.Dc(), Glyph, NativeUnhinted, &Gm, Size, Buf.data(), &M) == GDI_ERROR)
        return Win32Error;
    return AddOutlineRecords(reinterpret_cast<const uint8_t*>(Buf.constData()), size_t(Size), Offset, Path);
}

int32_t TGPGraphicsText::GlyphAdvance(char16_t Char1, char16_t Char2)
{
    const TFontDC Dc(FFont);
    if (!Dc.Dc())
        return -1;
    const MAT2 Identity = IdentityMat2();
    GLYPHMETRICS Gm;
    if (GetGlyphOutlineW(Dc.Dc(), Char1, GGO_METRICS, &Gm, 0, nullptr, &Identity) == GDI_ERROR)
        return -1;
    return Gm.gmCellIncX + Gm.gmCellIncY + FKerningPairs->GetAmount(Char1, Char2);
}

// Returns the number of characters added. A result below the text's length is the index of the
// character that failed; the outlines before it stay in Path.
int32_t TGPGraphicsText::GetGraphicsText(TGPGraphicsPath* Path, const QString& Text, const TGPPointF& Origin)
{
    Path->SetFillMode(FillModeWinding);
    TGPPointF Pen = Origin;
    {
        const TFontDC Dc(FFont);
        TEXTMETRICW Tm;
        // Origin is the top of the line while outlines are placed from the baseline, so the pen
        // goes down by the ascent.
        if (Dc.Dc() && GetTextMetricsW(Dc.Dc(), &Tm))
            Pen.Y += float(Tm.tmAscent);
    }
    const MAT2 Identity = IdentityMat2();
    const int32_t N = int32_t(Text.size());
    for (int32_t I = 0; I < N; ++I) {
        const char16_t C = Text.at(I).unicode();
        if (AddGlyphOutline(C, Pen, Identity, Path) != Ok)
            return I;
        // The last character has no successor and is paired with a null character.
        const char16_t Next = I + 1 < N ? Text.at(I + 1).unicode() : u'\0';
        Pen.X += float(GlyphAdvance(C, Next));
    }
    return N;
}

int32_t TGPGraphicsText::GetGraphicsText(TGPGraphicsPath* Path, const QString& Text, const TGPPoint& Origin)
{
    return GetGraphicsText(Path, Text, TGPPointF(float(Origin.X), float(Origin.Y)));
}
