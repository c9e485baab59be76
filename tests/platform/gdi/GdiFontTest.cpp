/*
 * Checks the GDI font calls against the same font read through QRawFont, so the expected numbers
 * come from the font's own tables and outlines. LiberationSans() supplies that reference at 2048
 * pixels, while Logical() and TFontDc put a matching font into a screen context for the call under
 * test. DecodeOutline() turns the glyph buffer back into a path that can be compared with Qt's.
 * The later tests cover kerning, symbol fonts and the life of font handles; the saturation test
 * needs no installed font, as it feeds a table built by hand to TGdiFontFace.
 */
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <cmath>
#include <cstring>

namespace {

// Font tables are big-endian. The cast to int16_t brings in the sign: the bytes FF 38 give -200
// here and 65336 from UBE16. Pos + 1 must lie inside D.
int BE16(const QByteArray& D, int Pos) { return int16_t((uint8_t(D[Pos]) << 8) | uint8_t(D[Pos + 1])); }
// For fields that are never negative, such as the em size, pair counts and glyph indexes, where a
// set top bit is part of the value.
int UBE16(const QByteArray& D, int Pos) { return (uint8_t(D[Pos]) << 8) | uint8_t(D[Pos + 1]); }

QRawFont LiberationSans()
{
    QFont F(QStringLiteral("Liberation Sans"));
    // The pixel size equals the units per em, so advances and paths come out in design units with
    // no scaling.
    F.setPixelSize(2048);
    return QRawFont::fromFont(F);
}

// Height goes into lfHeight unchanged, in logical units, so its sign still chooses between em and
// cell height.
LOGFONTW Logical(const QString& Face, int Height, BYTE CharSet = DEFAULT_CHARSET)
{
    LOGFONTW Lf;
    Lf.lfHeight = Height;
    Lf.lfWeight = FW_NORMAL;
    Lf.lfCharSet = CharSet;
    Lf.lfOutPrecision = OUT_TT_PRECIS;
    SetFaceName(Lf, Face);
    return Lf;
}

// A screen context with a font selected; frees both.
struct TFontDc {
    HDC Dc;
    HFONT Font;
    HGDIOBJ Old;
    explicit TFontDc(const LOGFONTW& Lf, int MapMode = MM_TEXT) : Dc(GetDC(nullptr)), Font(CreateFontIndirectW(&Lf))
    {
        SetMapMode(Dc, MapMode);
        Old = SelectObject(Dc, Font);
    }
    ~TFontDc()
    {
        // The old font goes back first, because DeleteObject refuses a font that is still
        // selected.
        SelectObject(Dc, Old);
        ReleaseDC(nullptr, Dc);
        DeleteObject(Font);
    }
};

// The outline buffer walked back into a path (quadratic records decoded as the stored B-splines).
QPainterPath DecodeOutline(const QByteArray& Buf)
{
    QPainterPath P;
    qsizetype Pos = 0;
    auto Pt = [](const POINTFX& F) { return QPointF(FixedToDouble(F.x), FixedToDouble(F.y)); };
    while (Pos + qsizetype(sizeof(TTPOLYGONHEADER)) <= Buf.size()) {
        TTPOLYGONHEADER H;
        // Copied out rather than cast, since the bytes carry no promise of alignment.
        std::memcpy(&H, Buf.constData() + Pos, sizeof H);
        EXPECT_EQ(H.dwType, TT_POLYGON_TYPE);
        const qsizetype End = Pos + H.cb;
        QPointF Cur = Pt(H.pfxStart);
        P.moveTo(Cur);
        qsizetype At = Pos + sizeof H;
        while (At < End) {
            WORD Type, Count;
            std::memcpy(&Type, Buf.constData() + At, 2);
            std::memcpy(&Count, Buf.constData() + At + 2, 2);
            std::vector<QPointF> Pts(Count);
            for (int I = 0; I < Count; ++I) {
                POINTFX F;
                std::memcpy(&F, Buf.constData() + At + 4 + 8 * I, 8);
                Pts[size_t(I)] = Pt(F);
            }
            if (Type == TT_PRIM_LINE) {
                for (const QPointF& Q : Pts)
                    P.lineTo(Q);
                Cur = Pts.back();
            } else if (Type == TT_PRIM_QSPLINE) {
                // All points but the last are control points, and the curve joins halfway between
                // two neighbouring ones. With three points the first pass draws to the middle of
                // points 0 and 1 using point 0 as control; the second uses point 1 as control and
                // ends on point 2. The step of 2 then leaves the loop.
                for (int I = 0; I < Count - 1;) {
                    const QPointF B = Pts[size_t(I)], C = Pts[size_t(I + 1)];
                    const bool Last = I + 1 == Count - 1;
                    const QPointF E = Last ? C : (B + C) / 2;
                    P.quadTo(B, E);
                    Cur = E;
                    I += Last ? 2 : 1;
                }
            } else {
                ADD_FAILURE() << "unexpected record type " << Type;
            }
            At += 4 + 8 * qsizetype(Count);
        }
        // The records must fill the figure exactly; a wrong count or cb shows up here.
        EXPECT_EQ(At, End);
        P.closeSubpath();
        Pos = End;
    }
    // Fails if bytes too few for another header are left over, or if the last figure claims more
    // than the buffer holds.
    EXPECT_EQ(Pos, Buf.size());
    // Must be the rule set on the reference path, or overlapping contours would compare as
    // different.
    P.setFillRule(Qt::WindingFill);
    return P;
}

} // namespace

TEST(GdiTextMetrics, LiberationSansMatchesItsOwnTables)
{
    const QRawFont Raw = LiberationSans();
    ASSERT_TRUE(Raw.isValid());
    const QByteArray Os2 = Raw.fontTable("OS/2"), Hhea = Raw.fontTable("hhea"), Head = Raw.fontTable("head");
    const int Upem = UBE16(Head, 18);
    const int WinAscent = UBE16(Os2, 74), WinDescent = UBE16(Os2, 76), AvgWidth = BE16(Os2, 2);
    // Desc is negative below the baseline while WinDescent is positive, so the two heights are Asc
    // - Desc and WinAscent + WinDescent.
    const int Asc = BE16(Hhea, 4), Desc = BE16(Hhea, 6), Gap = BE16(Hhea, 8);

    // Ppem is the em in whole device pixels: 100 units in low metric are 100 * 96 / 254 = 37.8,
    // rounded to 38.
    struct TCase {
        int Height, MapMode, Ppem;
        double DevicePerLogical;
    };
    // Negative heights are the em; in low metric one unit is 0.1 mm at 96 dpi.
    for (const TCase& C :
         {TCase{-100, MM_TEXT, 100, 1.0}, TCase{-13, MM_TEXT, 13, 1.0}, TCase{-100, MM_LOMETRIC, 38, 96.0 / 254.0}}) {
        SCOPED_TRACE(testing::Message() << C.Height << " mode " << C.MapMode);
        TFontDc F(Logical("Liberation Sans", C.Height), C.MapMode);
        TEXTMETRICW Tm;
        ASSERT_TRUE(GetTextMetricsW(F.Dc, &Tm));
        // Values are rounded to whole pixels first and only then turned into logical units. The
        // order matters.
        const int A = int(std::lround(double(WinAscent) * C.Ppem / Upem));
        const int D = int(std::lround(double(WinDescent) * C.Ppem / Upem));
        // The line gap counts only as far as the Windows cell has not already used it up. A gap of
        // 100 with a cell 30 units taller than the hhea height leaves 70; with one 150 taller it
        // leaves 0, not -50.
        const int Ext =
            std::max(0, int(std::lround(double(Gap - ((WinAscent + WinDescent) - (Asc - Desc))) * C.Ppem / Upem)));
        // Works from the rounded pixels, so 38 pixels in low metric come back as 101 units rather
        // than the 100 asked for.
        auto L = [&](int Device) { return int(std::lround(Device / C.DevicePerLogical)); };
        EXPECT_EQ(Tm.tmAscent, L(A));
        EXPECT_EQ(Tm.tmDescent, L(D));
        // The sum is converted once; adding the two converted parts could be one unit off.
        EXPECT_EQ(Tm.tmHeight, L(A + D));
        EXPECT_EQ(Tm.tmInternalLeading, L(A + D - C.Ppem));
        EXPECT_EQ(Tm.tmExternalLeading, L(Ext));
        EXPECT_EQ(Tm.tmAveCharWidth, L(int(std::lround(double(AvgWidth) * C.Ppem / Upem))));
        // TMPF_FIXED_PITCH has the reverse of its name's meaning: when set, the font has variable
        // pitch.
        EXPECT_EQ(Tm.tmPitchAndFamily, FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH);
        EXPECT_EQ(Tm.tmCharSet, ANSI_CHARSET);
        EXPECT_EQ(Tm.tmWeight, 400);
    }
}

TEST(GdiTextMetrics, PositiveHeightIsTheCellAndExtentsAddAdvances)
{
    TFontDc F(Logical("Liberation Sans", 40));
    TEXTMETRICW Tm;
    ASSERT_TRUE(GetTextMetricsW(F.Dc, &Tm));
    EXPECT_EQ(Tm.tmHeight, 40);

    TFontDc Em(Logical("Liberation Sans", -2048));
    const QRawFont Raw = LiberationSans();
    const auto Glyphs = Raw.glyphIndexesForString(QStringLiteral("AV"));
    const auto Adv = Raw.advancesForGlyphIndexes(Glyphs);
    TSize S;
    ASSERT_TRUE(GetTextExtentPoint32W(Em.Dc, QStringLiteral("AV"), &S));
    // Each advance is rounded before adding. "AV" is chosen because the font kerns that pair, so a
    // kerned width would not match.
    EXPECT_EQ(S.cx, std::lround(Adv[0].x()) + std::lround(Adv[1].x())); // no kerning in extents
}

TEST(GdiGlyphOutline, NativeOutlineCoversTheSameAreaAsTheFont)
{
    // At an em of 2048 pixels one device unit is one design unit of Liberation Sans.
    TFontDc F(Logical("Liberation Sans", -2048));
    const QRawFont Raw = LiberationSans();
    const MAT2 Identity = IdentityMat2();
    for (const QChar Ch : QStringLiteral("o8B%&")) {
        SCOPED_TRACE(QString(Ch).toStdString());
        GLYPHMETRICS Gm;
        // With no buffer the call returns the bytes needed. Unhinted, because hinting could move
        // points away from the design outline.
        const DWORD Size = GetGlyphOutlineW(F.Dc, Ch.unicode(), GGO_NATIVE | GGO_UNHINTED, &Gm, 0, nullptr, &Identity);
        // GDI_ERROR is the largest DWORD, so the greater-than-zero check alone would let it
        // through.
        ASSERT_NE(Size, GDI_ERROR);
        ASSERT_GT(Size, 0u);
        QByteArray Buf(qsizetype(Size), '\0');
        ASSERT_EQ(GetGlyphOutlineW(F.Dc, Ch.unicode(), GGO_NATIVE | GGO_UNHINTED, &Gm, Size, Buf.data(), &Identity),
                  Size);
        // One byte short must be refused outright. Gm is passed here too and compared further
        // down, so this call must not spoil it.
        EXPECT_EQ(GetGlyphOutlineW(F.Dc, Ch.unicode(), GGO_NATIVE | GGO_UNHINTED, &Gm, Size - 1, Buf.data(), &Identity),
                  GDI_ERROR);
        const QPainterPath Ours = DecodeOutline(Buf);
        const quint32 Glyph = Raw.glyphIndexesForString(QString(Ch)).value(0);
        // Qt's y grows downwards and the native outline's upwards. After the flip, top() is the
        // lowest point of the glyph and bottom() the highest, which is why the origin's Y is
        // compared with bottom().
        QPainterPath Theirs = QTransform(1, 0, 0, -1, 0, 0).map(Raw.pathForGlyph(Glyph));
        Theirs.setFillRule(Qt::WindingFill);
        const QRectF B = Theirs.boundingRect();
        EXPECT_NEAR(Ours.boundingRect().left(), B.left(), 1.0);
        EXPECT_NEAR(Ours.boundingRect().right(), B.right(), 1.0);
        EXPECT_NEAR(Ours.boundingRect().top(), B.top(), 1.0);
        EXPECT_NEAR(Ours.boundingRect().bottom(), B.bottom(), 1.0);
        // Equal boxes would not reveal a filled-in hole, so points 23 units apart are tested for
        // inside or outside. A box of 1000 by 1500 units gives 44 * 66 = 2904 samples.
        int Differ = 0;
        for (double X = B.left(); X < B.right(); X += 23)
            for (double Y = B.top(); Y < B.bottom(); Y += 23)
                Differ += Ours.contains(QPointF(X, Y)) != Theirs.contains(QPointF(X, Y));
        EXPECT_EQ(Differ, 0);
        // Metrics: black box and origin from the outline (y up), advance from hmtx.
        EXPECT_NEAR(Gm.gmptGlyphOrigin.X, std::floor(B.left()), 1);
        EXPECT_NEAR(Gm.gmptGlyphOrigin.Y, std::ceil(B.bottom()), 1);
        // Each edge may be rounded outwards by up to a pixel, hence 2.
        EXPECT_NEAR(double(Gm.gmBlackBoxX), B.width(), 2);
        EXPECT_EQ(Gm.gmCellIncX, std::lround(Raw.advancesForGlyphIndexes({Glyph})[0].x()));
        EXPECT_EQ(Gm.gmCellIncY, 0);
    }
}

TEST(GdiGlyphOutline, FlipMatrixBezierFormAndEmptyGlyphs)
{
    TFontDc F(Logical("Liberation Sans", -100));
    const MAT2 Identity = IdentityMat2();
    MAT2 Flip = Identity;
    // Negating eM22 mirrors y about the baseline, so the H, which stands on it, hangs below.
    Flip.eM22 = DoubleToFixed(-1);
    GLYPHMETRICS Up, Down;
    ASSERT_NE(GetGlyphOutlineW(F.Dc, 'H', GGO_METRICS, &Up, 0, nullptr, &Identity), GDI_ERROR);
    ASSERT_NE(GetGlyphOutlineW(F.Dc, 'H', GGO_METRICS, &Down, 0, nullptr, &Flip), GDI_ERROR);
    EXPECT_GT(Up.gmptGlyphOrigin.Y, 60);  // cap height above the baseline
    EXPECT_EQ(Down.gmptGlyphOrigin.Y, 0); // flipped: the box starts on the baseline
    EXPECT_EQ(Up.gmBlackBoxY, Down.gmBlackBoxY);

    // GGO_BEZIER: only lines and cubic records.
    const DWORD Size = GetGlyphOutlineW(F.Dc, 'o', GGO_BEZIER | GGO_UNHINTED, &Up, 0, nullptr, &Identity);
    ASSERT_GT(Size, 0u);
    ASSERT_NE(Size, GDI_ERROR);
    QByteArray Buf(qsizetype(Size), '\0');
    GetGlyphOutlineW(F.Dc, 'o', GGO_BEZIER | GGO_UNHINTED, &Up, Size, Buf.data(), &Identity);
    TTPOLYGONHEADER H;
    std::memcpy(&H, Buf.constData(), sizeof H);
    WORD Type;
    // The first record follows the header directly, and its type is its first two bytes.
    std::memcpy(&Type, Buf.constData() + sizeof H, 2);
    EXPECT_EQ(Type, TT_PRIM_CSPLINE);

    // The space has no outline but an advance.
    GLYPHMETRICS Space;
    // An empty outline is a success of size 0, distinct from GDI_ERROR, and the metrics are still
    // filled in.
    EXPECT_EQ(GetGlyphOutlineW(F.Dc, ' ', GGO_NATIVE | GGO_UNHINTED, &Space, 0, nullptr, &Identity), 0u);
    EXPECT_GT(Space.gmCellIncX, 20);
    // Bad calls fail with GDI_ERROR rather than touching memory.
    EXPECT_EQ(GetGlyphOutlineW(F.Dc, 'o', GGO_NATIVE, &Space, 0, nullptr, nullptr), GDI_ERROR);
    // With GGO_GLYPH_INDEX the number is a glyph index, here one beyond the font's glyphs.
    EXPECT_EQ(GetGlyphOutlineW(F.Dc, 60000, GGO_NATIVE | GGO_GLYPH_INDEX, &Space, 0, nullptr, &Identity), GDI_ERROR);
}

TEST(GdiKerning, PairsComeFromTheKernTableScaledToTheFont)
{
    const QRawFont Raw = LiberationSans();
    const QByteArray Kern = Raw.fontTable("kern");
    ASSERT_GT(Kern.size(), 18);
    const auto G = Raw.glyphIndexesForString(QStringLiteral("AV"));
    // Find A-V in the first format 0 subtable.
    const int Pairs = UBE16(Kern, 10);
    // Zero stands for not found, which the assertion after the loop relies on.
    int Value = 0;
    for (int I = 0; I < Pairs; ++I) {
        const int At = 18 + 6 * I;
        if (UBE16(Kern, At) == int(G[0]) && UBE16(Kern, At + 2) == int(G[1]))
            Value = BE16(Kern, At + 4);
    }
    ASSERT_NE(Value, 0);

    for (const int Height : {-2048, -1000}) {
        TFontDc F(Logical("Liberation Sans", Height));
        const DWORD N = GetKerningPairsW(F.Dc, 0, nullptr);
        ASSERT_GT(N, 100u);
        std::vector<KERNINGPAIR> List(N);
        ASSERT_EQ(GetKerningPairsW(F.Dc, N, List.data()), N);
        // The list names characters, while the font's table names glyph indexes.
        const auto It = std::find_if(List.begin(), List.end(),
                                     [](const KERNINGPAIR& K) { return K.wFirst == 'A' && K.wSecond == 'V'; });
        ASSERT_NE(It, List.end());
        // A stored value of -152 would stay -152 at 2048 and become -74 at 1000.
        EXPECT_EQ(It->iKernAmount, std::lround(Value * double(-Height) / 2048.0));
        // A short buffer gets only as many as it holds.
        KERNINGPAIR Two[2];
        EXPECT_EQ(GetKerningPairsW(F.Dc, 2, Two), 2u);
    }
    // DejaVu Sans: another font read by the same code.
    TFontDc D(Logical("DejaVu Sans", -100));
    EXPECT_GT(GetKerningPairsW(D.Dc, 0, nullptr), 100u);
}

// Two full subtables that kern the same pair by the largest amount add up beyond 32 bits; the sum is
// clamped to the largest kerning a pair can have, never wrapped round to the opposite sign.
TEST(GdiKerning, SumsOfFullSubtablesSaturate)
{
    auto Put16 = [](QByteArray& D, int V) {
        D.append(char((V >> 8) & 0xFF));
        D.append(char(V & 0xFF));
    };
    QByteArray Kern;
    Put16(Kern, 0); // version 0
    Put16(Kern, 2); // two subtables
    // One subtable alone sums to 65535 * 32767 = 2,147,385,345, which still fits a signed 32-bit
    // int. The second brings 4,294,770,690, which would wrap to -196,606.
    for (int Table = 0; Table < 2; ++Table) {
        Put16(Kern, 0);      // subtable version
        Put16(Kern, 0);      // length: too small for 65,535 pairs anyway
        Put16(Kern, 0x0001); // format 0, horizontal, adding
        Put16(Kern, 65535);
        Put16(Kern, 0);
        Put16(Kern, 0);
        Put16(Kern, 0);
        for (int I = 0; I < 65535; ++I) {
            Put16(Kern, 36);
            Put16(Kern, 57);
            Put16(Kern, 32767);
        }
    }
    TGdiFontFace Face;
    Face.ParseKern(Kern);
    // All the repeats of the pair must merge into one entry.
    ASSERT_EQ(Face.KernPairs.size(), 1u);
    EXPECT_EQ(Face.KernPairs[0].Left, 36);
    EXPECT_EQ(Face.KernPairs[0].Right, 57);
    EXPECT_EQ(Face.KernPairs[0].Value, 32767);
}

TEST(GdiSymbolFont, SingleByteCodesReachThePrivateUseGlyphs)
{
    const int Id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/wingding.ttf"));
    // A machine without the font skips the test instead of failing it.
    if (Id < 0)
        GTEST_SKIP() << "symbol font not installed";
    const QString Family = QFontDatabase::applicationFontFamilies(Id).value(0);
    TFontDc F(Logical(Family, -100, DEFAULT_CHARSET)); // the font itself is a symbol font
    TEXTMETRICW Tm;
    ASSERT_TRUE(GetTextMetricsW(F.Dc, &Tm));
    EXPECT_EQ(Tm.tmCharSet, SYMBOL_CHARSET);
    // 'l' reaches the glyph of U+F06C, not the missing-glyph box.
    const MAT2 Identity = IdentityMat2();
    GLYPHMETRICS ByChar, ByPrivate, Missing;
    const DWORD A = GetGlyphOutlineW(F.Dc, 'l', GGO_NATIVE | GGO_UNHINTED, &ByChar, 0, nullptr, &Identity);
    const DWORD B = GetGlyphOutlineW(F.Dc, 0xF06C, GGO_NATIVE | GGO_UNHINTED, &ByPrivate, 0, nullptr, &Identity);
    // Glyph 0 is the one drawn for characters the font lacks.
    const DWORD M =
        GetGlyphOutlineW(F.Dc, 0, GGO_NATIVE | GGO_UNHINTED | GGO_GLYPH_INDEX, &Missing, 0, nullptr, &Identity);
    EXPECT_GT(A, 0u);
    EXPECT_EQ(A, B);
    EXPECT_EQ(ByChar.gmCellIncX, ByPrivate.gmCellIncX);
    // A and B would also be equal if both codes fell back to the missing glyph, so the size or the
    // advance has to differ from that one.
    EXPECT_TRUE(A != M || ByChar.gmCellIncX != Missing.gmCellIncX);
}

TEST(GdiObjects, SelectedFontsCannotBeDeletedAndStaleHandlesAreRefused)
{
    LOGFONTW Lf = Logical("Liberation Sans", -20);
    HFONT Font = CreateFontIndirectW(&Lf);
    HDC Dc = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, Font);
    EXPECT_EQ(Old, GetStockObject(SYSTEM_FONT));
    EXPECT_FALSE(DeleteObject(Font));
    // The refused deletion must leave the font usable: it is still the one selected.
    EXPECT_EQ(SelectObject(Dc, Old), Font);
    EXPECT_TRUE(DeleteObject(Font));
    EXPECT_FALSE(DeleteObject(Font)); // already gone
    // Deleting a stock object reports success but does nothing, so the handle can be fetched
    // again.
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    EXPECT_NE(GetStockObject(SYSTEM_FONT), nullptr);
    ReleaseDC(nullptr, Dc);

    LOGFONTA A;
    A.lfHeight = -50;
    std::strcpy(A.lfFaceName, "Liberation Sans");
    HFONT FromAnsi = CreateFontIndirectA(&A);
    LOGFONTW Back;
    // The font made from the ANSI structure is read back in the wide form; the result is the
    // number of bytes written.
    EXPECT_EQ(GetObjectW(FromAnsi, sizeof Back, &Back), int(sizeof Back));
    EXPECT_EQ(FaceNameOf(Back), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(Back.lfHeight, -50);
    DeleteObject(FromAnsi);
}
