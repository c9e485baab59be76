// The GDI calls the system makes: objects (fonts, pens, brushes, regions), text metrics, glyph
// outlines, kerning pairs, regions, mapping and clipping on a TDeviceContext, and path brackets.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <QRegion>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

// ---- objects ----------------------------------------------------------------------------------

inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_FONT = 6;
inline constexpr int OBJ_REGION = 8;

// Base of every GDI object. Objects live until DeleteObject; an object selected into a context
// cannot be deleted, and stock objects ignore deletion.
class TGdiObject : public TObject {
public:
    ~TGdiObject() override;
    virtual int ObjectType() const = 0;
    bool IsStock() const { return FStock; }
    int SelectCount() const { return FSelectCount.load(); }

protected:
    TGdiObject();

private:
    friend class TDeviceContextAccess;
    friend TGdiObject* GetStockObject(int);
    bool FStock = false;
    std::atomic<int> FSelectCount{0};
};
using HGDIOBJ = TGdiObject*;

// ---- logical fonts ------------------------------------------------------------------------------

inline constexpr int LF_FACESIZE = 32;
inline constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_REGULAR = 400, FW_MEDIUM = 500,
                     FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255,
                      EASTEUROPE_CHARSET = 238, RUSSIAN_CHARSET = 204, GREEK_CHARSET = 161, TURKISH_CHARSET = 162,
                      BALTIC_CHARSET = 186;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_TT_PRECIS = 4, OUT_TT_ONLY_PRECIS = 7, OUT_OUTLINE_PRECIS = 8;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0, ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
                      FF_DECORATIVE = 0x50;
// tmPitchAndFamily bits. TMPF_FIXED_PITCH is set for variable-pitch fonts, as on the platform.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08;

struct LOGFONTA {
    LONG lfHeight = 0; // < 0: em height, > 0: cell height, 0: default; logical units
    LONG lfWidth = 0;
    LONG lfEscapement = 0; // tenths of a degree
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {}; // code page 1252, zero-terminated
};

struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char16_t lfFaceName[LF_FACESIZE] = {};
};
using LOGFONT = LOGFONTW;

// Face names of the records as QString, and back (cut to 31 characters, zero-terminated).
QString FaceNameOf(const LOGFONTA& Lf);
QString FaceNameOf(const LOGFONTW& Lf);
void SetFaceName(LOGFONTA& Lf, const QString& Name);
void SetFaceName(LOGFONTW& Lf, const QString& Name);
LOGFONTW LogFontAToW(const LOGFONTA& Lf);
LOGFONTA LogFontWToA(const LOGFONTW& Lf);

struct TEXTMETRICW {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    char16_t tmFirstChar = 0;
    char16_t tmLastChar = 0;
    char16_t tmDefaultChar = 0;
    char16_t tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICW;

struct PANOSE {
    BYTE bFamilyType = 0, bSerifStyle = 0, bWeight = 0, bProportion = 0, bContrast = 0, bStrokeVariation = 0,
         bArmStyle = 0, bLetterform = 0, bMidline = 0, bXHeight = 0;
};

// The outline metrics; the string members are the names themselves rather than offsets.
struct OUTLINETEXTMETRICW {
    UINT otmSize = 0;
    TEXTMETRICW otmTextMetrics;
    PANOSE otmPanoseNumber;
    UINT otmfsSelection = 0;
    UINT otmfsType = 0;
    int otmsCharSlopeRise = 1;
    int otmsCharSlopeRun = 0;
    int otmItalicAngle = 0; // tenths of a degree
    UINT otmEMSquare = 0;
    int otmAscent = 0;
    int otmDescent = 0;
    UINT otmLineGap = 0;
    UINT otmsCapEmHeight = 0;
    UINT otmsXHeight = 0;
    TRect otmrcFontBox;
    int otmMacAscent = 0;
    int otmMacDescent = 0;
    UINT otmMacLineGap = 0;
    UINT otmusMinimumPPEM = 0;
    TPoint otmptSubscriptSize, otmptSubscriptOffset, otmptSuperscriptSize, otmptSuperscriptOffset;
    UINT otmsStrikeoutSize = 0;
    int otmsStrikeoutPosition = 0;
    int otmsUnderscoreSize = 0;
    int otmsUnderscorePosition = 0;
    QString otmpFamilyName, otmpFaceName, otmpStyleName, otmpFullName;
};

struct TGdiFontFace; // a resolved font file with its parsed tables (GdiFont.cpp)

class TGdiFont : public TGdiObject {
public:
    explicit TGdiFont(const LOGFONTW& Lf);
    ~TGdiFont() override;
    int ObjectType() const override { return OBJ_FONT; }
    const LOGFONTW& LogFont() const { return FLogFont; }
    // The face the description resolves to (found once, shared); never null.
    const TGdiFontFace& Face() const;

private:
    LOGFONTW FLogFont;
    mutable std::shared_ptr<const TGdiFontFace> FFace;
};
using HFONT = TGdiFont*;

HFONT CreateFontIndirectA(const LOGFONTA* Lf);
HFONT CreateFontIndirectW(const LOGFONTW* Lf);
inline HFONT CreateFontIndirect(const LOGFONTW* Lf) { return CreateFontIndirectW(Lf); }
HFONT CreateFontW(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic, DWORD Underline,
                  DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality,
                  DWORD PitchAndFamily, const QString& FaceName);

// ---- pens and brushes (for region and path painting) -------------------------------------------

inline constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                     PS_INSIDEFRAME = 6;
inline constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                     HS_DIAGCROSS = 5;

class TGdiPen : public TGdiObject {
public:
    TGdiPen(int Style, int Width, COLORREF Color) : FStyle(Style), FWidth(Width), FColor(Color) {}
    int ObjectType() const override { return OBJ_PEN; }
    int Style() const { return FStyle; }
    int Width() const { return FWidth; }
    COLORREF Color() const { return FColor; }
    // A QPen in logical units; width 0 is one device pixel (cosmetic).
    QPen ToQPen() const;

private:
    int FStyle;
    int FWidth;
    COLORREF FColor;
};
using HPEN = TGdiPen*;

class TGdiBrush : public TGdiObject {
public:
    TGdiBrush(UINT Style, COLORREF Color, int Hatch) : FStyle(Style), FColor(Color), FHatch(Hatch) {}
    int ObjectType() const override { return OBJ_BRUSH; }
    UINT Style() const { return FStyle; }
    COLORREF Color() const { return FColor; }
    int Hatch() const { return FHatch; }
    QBrush ToQBrush() const;

private:
    UINT FStyle;
    COLORREF FColor;
    int FHatch;
};
using HBRUSH = TGdiBrush*;

HPEN CreatePen(int Style, int Width, COLORREF Color);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);

inline constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                     NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13,
                     DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int Index);

// ---- regions ----------------------------------------------------------------------------------

inline constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
inline constexpr int ALTERNATE = 1, WINDING = 2;
inline constexpr DWORD RDH_RECTANGLES = 1;

// A region of whole device (or logical) pixels, held as y-x banded rectangles.
class TGdiRegion : public TGdiObject {
public:
    TGdiRegion() = default;
    explicit TGdiRegion(const QRegion& R) : FRegion(R) {}
    int ObjectType() const override { return OBJ_REGION; }
    const QRegion& Region() const { return FRegion; }
    void SetRegion(const QRegion& R) { FRegion = R; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;

private:
    QRegion FRegion;
};
using HRGN = TGdiRegion*;

struct RGNDATAHEADER {
    DWORD dwSize = 32;
    DWORD iType = RDH_RECTANGLES;
    DWORD nCount = 0;
    DWORD nRgnSize = 0;
    TRect rcBound;
};
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRectRgnIndirect(const TRect* R);
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateEllipticRgnIndirect(const TRect* R);
HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int WidthEllipse, int HeightEllipse);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int PolyCount, int FillMode);
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
BOOL EqualRgn(HRGN A, HRGN B);
int OffsetRgn(HRGN Rgn, int Dx, int Dy);
BOOL PtInRegion(HRGN Rgn, int X, int Y);
BOOL RectInRegion(HRGN Rgn, const TRect* R);
int GetRgnBox(HRGN Rgn, TRect* R);
BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom);
// Returns the bytes needed (Count 0 or Data null) or written; 0 on failure (buffer too small).
DWORD GetRegionData(HRGN Rgn, DWORD Count, RGNDATA* Data);
// The region's rectangles in banded order, for callers in C++.
std::vector<TRect> RegionRects(HRGN Rgn);
BOOL FillRgn(HDC Dc, HRGN Rgn, HBRUSH Brush);
BOOL PaintRgn(HDC Dc, HRGN Rgn);
BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int Width, int Height);
BOOL InvertRgn(HDC Dc, HRGN Rgn);

// Clipping. Regions given to SelectClipRgn are in device units; rectangles in logical units.
int SelectClipRgn(HDC Dc, HRGN Rgn);
int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode);
int IntersectClipRect(HDC Dc, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC Dc, int Left, int Top, int Right, int Bottom);
int GetClipBox(HDC Dc, TRect* R);
// 1 with the clip copied into Rgn, 0 when there is no clip, -1 on error.
int GetClipRgn(HDC Dc, HRGN Rgn);

// ---- device contexts --------------------------------------------------------------------------

inline constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, TECHNOLOGY = 2,
                     LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112,
                     PHYSICALOFFSETY = 113;
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
inline constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
                      TA_BOTTOM = 8, TA_BASELINE = 24;
inline constexpr UINT CLR_INVALID = 0xFFFFFFFF;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// The screen context: a new 96 dpi information context for each call, freed by ReleaseDC.
// Window handles do not exist here; any value gives the screen.
HDC GetDC(void* Wnd);
int ReleaseDC(void* Wnd, HDC Dc);
HDC CreateCompatibleDC(HDC Dc);
BOOL DeleteDC(HDC Dc);
int GetDeviceCaps(HDC Dc, int Index);
int SaveDC(HDC Dc);
BOOL RestoreDC(HDC Dc, int SavedDC);

HGDIOBJ SelectObject(HDC Dc, HGDIOBJ Obj);
BOOL DeleteObject(HGDIOBJ Obj);
// Copies the object's description: LOGFONTW for fonts; returns the bytes copied, or the size
// needed when Buffer is null; 0 for an invalid handle.
int GetObjectW(HGDIOBJ Obj, int Size, void* Buffer);
int GetObjectA(HGDIOBJ Obj, int Size, void* Buffer);
HGDIOBJ GetCurrentObject(HDC Dc, UINT Type);

int SetMapMode(HDC Dc, int Mode);
int GetMapMode(HDC Dc);
BOOL SetWindowExtEx(HDC Dc, int Cx, int Cy, TSize* Old);
BOOL SetViewportExtEx(HDC Dc, int Cx, int Cy, TSize* Old);
BOOL SetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL SetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL OffsetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL OffsetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL ScaleWindowExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old);
BOOL ScaleViewportExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old);
BOOL GetWindowExtEx(HDC Dc, TSize* Size);
BOOL GetViewportExtEx(HDC Dc, TSize* Size);
BOOL GetWindowOrgEx(HDC Dc, TPoint* P);
BOOL GetViewportOrgEx(HDC Dc, TPoint* P);
BOOL LPtoDP(HDC Dc, TPoint* Points, int Count);
BOOL DPtoLP(HDC Dc, TPoint* Points, int Count);

int SetBkMode(HDC Dc, int Mode);
int GetBkMode(HDC Dc);
COLORREF SetTextColor(HDC Dc, COLORREF Color);
COLORREF GetTextColor(HDC Dc);
COLORREF SetBkColor(HDC Dc, COLORREF Color);
COLORREF GetBkColor(HDC Dc);
UINT SetTextAlign(HDC Dc, UINT Align);
UINT GetTextAlign(HDC Dc);
int SetPolyFillMode(HDC Dc, int Mode);
int GetPolyFillMode(HDC Dc);

// ---- text -------------------------------------------------------------------------------------

BOOL GetTextMetricsW(HDC Dc, TEXTMETRICW* Tm);
inline BOOL GetTextMetrics(HDC Dc, TEXTMETRICW* Tm) { return GetTextMetricsW(Dc, Tm); }
// Returns the size the record needs with a null record; 0 on failure.
UINT GetOutlineTextMetricsW(HDC Dc, UINT Size, OUTLINETEXTMETRICW* Otm);
int GetTextFaceW(HDC Dc, int Count, char16_t* Name);
QString GetTextFace(HDC Dc);
// The advance of the text in logical units; the height is tmHeight. No kerning, as on the platform.
BOOL GetTextExtentPoint32W(HDC Dc, const char16_t* Text, int Count, TSize* Size);
BOOL GetTextExtentPoint32W(HDC Dc, const QString& Text, TSize* Size);
BOOL GetCharWidth32W(HDC Dc, UINT First, UINT Last, int* Widths);
// Draws Text with the selected font, text colour, background mode and text alignment.
BOOL TextOutW(HDC Dc, int X, int Y, const char16_t* Text, int Count);
BOOL TextOutW(HDC Dc, int X, int Y, const QString& Text);

struct FIXED {
    WORD fract = 0;
    int16_t value = 0;
};
struct POINTFX {
    FIXED x;
    FIXED y;
};
struct MAT2 {
    FIXED eM11, eM12, eM21, eM22;
};
struct GLYPHMETRICS {
    UINT gmBlackBoxX = 0;
    UINT gmBlackBoxY = 0;
    TPoint gmptGlyphOrigin;
    int16_t gmCellIncX = 0;
    int16_t gmCellIncY = 0;
};
struct TTPOLYGONHEADER {
    DWORD cb = 0; // bytes of the contour, header included
    DWORD dwType = 0;
    POINTFX pfxStart;
};
struct TTPOLYCURVE {
    WORD wType = 0;
    WORD cpfx = 0;
    POINTFX apfx[1];
};
static_assert(sizeof(FIXED) == 4 && sizeof(POINTFX) == 8 && sizeof(TTPOLYGONHEADER) == 16 &&
              sizeof(TTPOLYCURVE) == 12 && sizeof(GLYPHMETRICS) == 20 && sizeof(MAT2) == 16);

inline constexpr UINT GGO_METRICS = 0, GGO_BITMAP = 1, GGO_NATIVE = 2, GGO_BEZIER = 3, GGO_GRAY2_BITMAP = 4,
                      GGO_GRAY4_BITMAP = 5, GGO_GRAY8_BITMAP = 6, GGO_GLYPH_INDEX = 0x80, GGO_UNHINTED = 0x100;
inline constexpr DWORD TT_POLYGON_TYPE = 24;
inline constexpr WORD TT_PRIM_LINE = 1, TT_PRIM_QSPLINE = 2, TT_PRIM_CSPLINE = 3;

FIXED DoubleToFixed(double V);
double FixedToDouble(FIXED F);
// The identity matrix, and the one that turns y downwards.
MAT2 IdentityMat2();

class TThreadRawFont;

// Outlines are read from the font's own glyf table (quadratic contours as stored); fonts with
// cubic outlines give TT_PRIM_CSPLINE records. Coordinates are device units, y up, after Mat.
// Returns the bytes needed with a null buffer or size 0, GDI_ERROR on failure.
DWORD GetGlyphOutlineW(HDC Dc, UINT Char, UINT Format, GLYPHMETRICS* Gm, DWORD BufSize, void* Buffer, const MAT2* Mat);
inline DWORD GetGlyphOutline(HDC Dc, UINT Char, UINT Format, GLYPHMETRICS* Gm, DWORD BufSize, void* Buffer,
                             const MAT2* Mat)
{
    return GetGlyphOutlineW(Dc, Char, Format, Gm, BufSize, Buffer, Mat);
}
// The font glyph behind GetGlyphOutlineW's outline of Char (same Mat): glyph Index of Font (glyph space
// y down) and Place from that space to the outline's coordinates. False where the outline is no plain
// image of a font glyph (no font, synthetic bold or slant), so that it cannot be drawn as text.
bool GetGlyphSource(HDC Dc, UINT Char, const MAT2* Mat, std::shared_ptr<const TThreadRawFont>* Font, quint32* Index,
                    QTransform* Place);

struct KERNINGPAIR {
    WORD wFirst = 0;
    WORD wSecond = 0;
    int32_t iKernAmount = 0;
};
static_assert(sizeof(KERNINGPAIR) == 8);
// Pairs of characters from the font's kern table, amounts in logical units of Dc. With Count 0
// or a null buffer, the number of pairs; otherwise the number copied (at most Count).
DWORD GetKerningPairsW(HDC Dc, DWORD Count, KERNINGPAIR* Pairs);
inline DWORD GetKerningPairs(HDC Dc, DWORD Count, KERNINGPAIR* Pairs) { return GetKerningPairsW(Dc, Count, Pairs); }

// ---- paths ------------------------------------------------------------------------------------

inline constexpr BYTE PT_CLOSEFIGURE = 0x01, PT_LINETO = 0x02, PT_BEZIERTO = 0x04, PT_MOVETO = 0x06;

BOOL BeginPath(HDC Dc);
BOOL EndPath(HDC Dc);
BOOL AbortPath(HDC Dc);
BOOL CloseFigure(HDC Dc);
BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL LineTo(HDC Dc, int X, int Y);
BOOL PolyBezierTo(HDC Dc, const TPoint* Points, DWORD Count);
BOOL PolylineTo(HDC Dc, const TPoint* Points, DWORD Count);
BOOL Polyline(HDC Dc, const TPoint* Points, int Count);
BOOL PolyDraw(HDC Dc, const TPoint* Points, const BYTE* Types, int Count);
BOOL StrokePath(HDC Dc);
BOOL FillPath(HDC Dc);
BOOL StrokeAndFillPath(HDC Dc);
BOOL FlattenPath(HDC Dc);
HRGN PathToRegion(HDC Dc);
// The finished path's points (logical units) and PT_ types; returns the count, -1 on error.
int GetPath(HDC Dc, TPoint* Points, BYTE* Types, int Count);
// The finished path as a QPainterPath in logical units, left in place.
QPainterPath GetPathAsQPainterPath(HDC Dc);
