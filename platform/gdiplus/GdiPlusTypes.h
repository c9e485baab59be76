// Value types, status codes and enumerations of the GDI+ object model, with the
// names and numbers the drawing code and stored files use.
#pragma once

#include "platform/rtl/Object.h"

#include <algorithm>
#include <cstdint>

// ---------------------------------------------------------------- status

enum Status : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};
using TStatus = Status;

// ---------------------------------------------------------------- colours

using ARGB = uint32_t;

constexpr uint32_t AlphaShift = 24;
constexpr uint32_t RedShift = 16;
constexpr uint32_t GreenShift = 8;
constexpr uint32_t BlueShift = 0;
constexpr ARGB AlphaMask = 0xFF000000u;
constexpr ARGB RedMask = 0x00FF0000u;
constexpr ARGB GreenMask = 0x0000FF00u;
constexpr ARGB BlueMask = 0x000000FFu;

constexpr ARGB MakeColor(uint8_t A, uint8_t R, uint8_t G, uint8_t B)
{
    return (ARGB(A) << AlphaShift) | (ARGB(R) << RedShift) | (ARGB(G) << GreenShift) | ARGB(B);
}
constexpr ARGB MakeColor(uint8_t R, uint8_t G, uint8_t B) { return MakeColor(255, R, G, B); }
constexpr uint8_t GetAlpha(ARGB C) { return uint8_t(C >> AlphaShift); }
constexpr uint8_t GetRed(ARGB C) { return uint8_t(C >> RedShift); }
constexpr uint8_t GetGreen(ARGB C) { return uint8_t(C >> GreenShift); }
constexpr uint8_t GetBlue(ARGB C) { return uint8_t(C); }
// A COLORREF keeps red in the low byte; the alpha of the result is opaque.
constexpr ARGB ColorRefToARGB(uint32_t Rgb)
{
    return MakeColor(255, uint8_t(Rgb), uint8_t(Rgb >> 8), uint8_t(Rgb >> 16));
}
constexpr uint32_t ARGBToColorRef(ARGB C)
{
    return uint32_t(GetRed(C)) | (uint32_t(GetGreen(C)) << 8) | (uint32_t(GetBlue(C)) << 16);
}

constexpr ARGB aclTransparent = 0x00FFFFFFu;
constexpr ARGB aclBlack = 0xFF000000u;
constexpr ARGB aclWhite = 0xFFFFFFFFu;
constexpr ARGB aclRed = 0xFFFF0000u;
constexpr ARGB aclLime = 0xFF00FF00u;
constexpr ARGB aclGreen = 0xFF008000u;
constexpr ARGB aclBlue = 0xFF0000FFu;
constexpr ARGB aclYellow = 0xFFFFFF00u;
constexpr ARGB aclCyan = 0xFF00FFFFu;
constexpr ARGB aclMagenta = 0xFFFF00FFu;
constexpr ARGB aclGray = 0xFF808080u;
constexpr ARGB aclSilver = 0xFFC0C0C0u;
constexpr ARGB aclLightGray = 0xFFD3D3D3u;
constexpr ARGB aclDarkGray = 0xFFA9A9A9u;
constexpr ARGB aclOrange = 0xFFFFA500u;
constexpr ARGB aclNavy = 0xFF000080u;
constexpr ARGB aclMaroon = 0xFF800000u;

// ---------------------------------------------------------------- records

struct TGPPointF {
    float X = 0;
    float Y = 0;

    bool Equals(const TGPPointF& P) const { return X == P.X && Y == P.Y; }
    friend bool operator==(const TGPPointF&, const TGPPointF&) = default;
    friend TGPPointF operator+(const TGPPointF& A, const TGPPointF& B) { return {A.X + B.X, A.Y + B.Y}; }
    friend TGPPointF operator-(const TGPPointF& A, const TGPPointF& B) { return {A.X - B.X, A.Y - B.Y}; }
};

struct TGPPoint {
    int32_t X = 0;
    int32_t Y = 0;

    bool Equals(const TGPPoint& P) const { return X == P.X && Y == P.Y; }
    friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
    friend TGPPoint operator+(const TGPPoint& A, const TGPPoint& B) { return {A.X + B.X, A.Y + B.Y}; }
    friend TGPPoint operator-(const TGPPoint& A, const TGPPoint& B) { return {A.X - B.X, A.Y - B.Y}; }
};

struct TGPSizeF {
    float Width = 0;
    float Height = 0;

    bool Empty() const { return Width == 0 && Height == 0; }
    bool Equals(const TGPSizeF& S) const { return Width == S.Width && Height == S.Height; }
    friend bool operator==(const TGPSizeF&, const TGPSizeF&) = default;
    friend TGPSizeF operator+(const TGPSizeF& A, const TGPSizeF& B) { return {A.Width + B.Width, A.Height + B.Height}; }
    friend TGPSizeF operator-(const TGPSizeF& A, const TGPSizeF& B) { return {A.Width - B.Width, A.Height - B.Height}; }
};

struct TGPSize {
    int32_t Width = 0;
    int32_t Height = 0;

    bool Empty() const { return Width == 0 && Height == 0; }
    bool Equals(const TGPSize& S) const { return Width == S.Width && Height == S.Height; }
    friend bool operator==(const TGPSize&, const TGPSize&) = default;
};

struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    TGPRectF Clone() const { return *this; }
    TGPPointF GetLocation() const { return {X, Y}; }
    TGPSizeF GetSize() const { return {Width, Height}; }
    TGPRectF GetBounds() const { return *this; }
    float GetLeft() const { return X; }
    float GetTop() const { return Y; }
    float GetRight() const { return X + Width; }
    float GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Equals(const TGPRectF& R) const { return X == R.X && Y == R.Y && Width == R.Width && Height == R.Height; }
    friend bool operator==(const TGPRectF&, const TGPRectF&) = default;
    // Right and bottom edges are outside, as on the platform.
    bool Contains(float PX, float PY) const { return PX >= X && PX < X + Width && PY >= Y && PY < Y + Height; }
    bool Contains(const TGPPointF& P) const { return Contains(P.X, P.Y); }
    bool Contains(const TGPRectF& R) const
    {
        return X <= R.X && R.GetRight() <= GetRight() && Y <= R.Y && R.GetBottom() <= GetBottom();
    }
    void Inflate(float DX, float DY) { X -= DX; Y -= DY; Width += 2 * DX; Height += 2 * DY; }
    void Offset(float DX, float DY) { X += DX; Y += DY; }
    void Offset(const TGPPointF& P) { Offset(P.X, P.Y); }
    bool IntersectsWith(const TGPRectF& R) const
    {
        return GetLeft() < R.GetRight() && GetTop() < R.GetBottom() && GetRight() > R.GetLeft() && GetBottom() > R.GetTop();
    }
    // Empty result (and false) when A and B do not overlap.
    static bool Intersect(TGPRectF& C, const TGPRectF& A, const TGPRectF& B)
    {
        const float L = std::max(A.GetLeft(), B.GetLeft()), T = std::max(A.GetTop(), B.GetTop());
        const float R = std::min(A.GetRight(), B.GetRight()), Bo = std::min(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
    bool Intersect(const TGPRectF& R) { return Intersect(*this, *this, R); }
    static bool Union(TGPRectF& C, const TGPRectF& A, const TGPRectF& B)
    {
        const float L = std::min(A.GetLeft(), B.GetLeft()), T = std::min(A.GetTop(), B.GetTop());
        const float R = std::max(A.GetRight(), B.GetRight()), Bo = std::max(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
};

struct TGPRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    TGPRect Clone() const { return *this; }
    TGPPoint GetLocation() const { return {X, Y}; }
    TGPSize GetSize() const { return {Width, Height}; }
    TGPRect GetBounds() const { return *this; }
    int32_t GetLeft() const { return X; }
    int32_t GetTop() const { return Y; }
    int32_t GetRight() const { return X + Width; }
    int32_t GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Equals(const TGPRect& R) const { return X == R.X && Y == R.Y && Width == R.Width && Height == R.Height; }
    friend bool operator==(const TGPRect&, const TGPRect&) = default;
    bool Contains(int32_t PX, int32_t PY) const { return PX >= X && PX < X + Width && PY >= Y && PY < Y + Height; }
    bool Contains(const TGPPoint& P) const { return Contains(P.X, P.Y); }
    bool Contains(const TGPRect& R) const
    {
        return X <= R.X && R.GetRight() <= GetRight() && Y <= R.Y && R.GetBottom() <= GetBottom();
    }
    void Inflate(int32_t DX, int32_t DY) { X -= DX; Y -= DY; Width += 2 * DX; Height += 2 * DY; }
    void Offset(int32_t DX, int32_t DY) { X += DX; Y += DY; }
    void Offset(const TGPPoint& P) { Offset(P.X, P.Y); }
    bool IntersectsWith(const TGPRect& R) const
    {
        return GetLeft() < R.GetRight() && GetTop() < R.GetBottom() && GetRight() > R.GetLeft() && GetBottom() > R.GetTop();
    }
    static bool Intersect(TGPRect& C, const TGPRect& A, const TGPRect& B)
    {
        const int32_t L = std::max(A.GetLeft(), B.GetLeft()), T = std::max(A.GetTop(), B.GetTop());
        const int32_t R = std::min(A.GetRight(), B.GetRight()), Bo = std::min(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
    bool Intersect(const TGPRect& R) { return Intersect(*this, *this, R); }
    static bool Union(TGPRect& C, const TGPRect& A, const TGPRect& B)
    {
        const int32_t L = std::min(A.GetLeft(), B.GetLeft()), T = std::min(A.GetTop(), B.GetTop());
        const int32_t R = std::max(A.GetRight(), B.GetRight()), Bo = std::max(A.GetBottom(), B.GetBottom());
        C = {L, T, R - L, Bo - T};
        return !C.IsEmptyArea();
    }
};

struct TCharacterRange {
    int32_t First = 0;
    int32_t Length = 0;
    friend bool operator==(const TCharacterRange&, const TCharacterRange&) = default;
};

// ---------------------------------------------------------------- enumerations

enum Unit : int32_t {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};
using TUnit = Unit;

// Inches per unit of the physical units; 0 for UnitWorld, UnitDisplay and UnitPixel, which
// depend on the device.
constexpr double InchesPerUnit(Unit U)
{
    switch (U) {
    case UnitPoint: return 1.0 / 72.0;
    case UnitInch: return 1.0;
    case UnitDocument: return 1.0 / 300.0;
    case UnitMillimeter: return 1.0 / 25.4;
    default: return 0.0;
    }
}

enum FillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };

enum QualityMode : int32_t { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };

enum SmoothingMode : int32_t {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = 4,
    SmoothingModeAntiAlias8x8 = 5,
};

enum InterpolationMode : int32_t {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

enum PixelOffsetMode : int32_t {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

enum CompositingMode : int32_t { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality : int32_t {
    CompositingQualityInvalid = -1,
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
    CompositingQualityGammaCorrected = 3,
    CompositingQualityAssumeLinear = 4,
};

enum TextRenderingHint : int32_t {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

enum CombineMode : int32_t {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};

enum CoordinateSpace : int32_t { CoordinateSpaceWorld = 0, CoordinateSpacePage = 1, CoordinateSpaceDevice = 2 };

enum DashStyle : int32_t {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum DashCap : int32_t { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };

enum LineCap : int32_t {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xFF,
    LineCapAnchorMask = 0xF0,
};

enum CustomLineCapType : int32_t { CustomLineCapTypeDefault = 0, CustomLineCapTypeAdjustableArrow = 1 };

enum LineJoin : int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum PenAlignment : int32_t { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

enum PenType : int32_t {
    PenTypeSolidColor = 0,
    PenTypeHatchFill = 1,
    PenTypeTextureFill = 2,
    PenTypePathGradient = 3,
    PenTypeLinearGradient = 4,
    PenTypeUnknown = -1,
};

enum WrapMode : int32_t {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum LinearGradientMode : int32_t {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

enum BrushType : int32_t {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};

enum HatchStyle : int32_t {
    HatchStyleHorizontal = 0,
    HatchStyleVertical = 1,
    HatchStyleForwardDiagonal = 2,
    HatchStyleBackwardDiagonal = 3,
    HatchStyleCross = 4,
    HatchStyleDiagonalCross = 5,
    HatchStyle05Percent = 6,
    HatchStyle10Percent = 7,
    HatchStyle20Percent = 8,
    HatchStyle25Percent = 9,
    HatchStyle30Percent = 10,
    HatchStyle40Percent = 11,
    HatchStyle50Percent = 12,
    HatchStyle60Percent = 13,
    HatchStyle70Percent = 14,
    HatchStyle75Percent = 15,
    HatchStyle80Percent = 16,
    HatchStyle90Percent = 17,
    HatchStyleLightDownwardDiagonal = 18,
    HatchStyleLightUpwardDiagonal = 19,
    HatchStyleDarkDownwardDiagonal = 20,
    HatchStyleDarkUpwardDiagonal = 21,
    HatchStyleWideDownwardDiagonal = 22,
    HatchStyleWideUpwardDiagonal = 23,
    HatchStyleLightVertical = 24,
    HatchStyleLightHorizontal = 25,
    HatchStyleNarrowVertical = 26,
    HatchStyleNarrowHorizontal = 27,
    HatchStyleDarkVertical = 28,
    HatchStyleDarkHorizontal = 29,
    HatchStyleDashedDownwardDiagonal = 30,
    HatchStyleDashedUpwardDiagonal = 31,
    HatchStyleDashedHorizontal = 32,
    HatchStyleDashedVertical = 33,
    HatchStyleSmallConfetti = 34,
    HatchStyleLargeConfetti = 35,
    HatchStyleZigZag = 36,
    HatchStyleWave = 37,
    HatchStyleDiagonalBrick = 38,
    HatchStyleHorizontalBrick = 39,
    HatchStyleWeave = 40,
    HatchStylePlaid = 41,
    HatchStyleDivot = 42,
    HatchStyleDottedGrid = 43,
    HatchStyleDottedDiamond = 44,
    HatchStyleShingle = 45,
    HatchStyleTrellis = 46,
    HatchStyleSphere = 47,
    HatchStyleSmallGrid = 48,
    HatchStyleSmallCheckerBoard = 49,
    HatchStyleLargeCheckerBoard = 50,
    HatchStyleOutlinedDiamond = 51,
    HatchStyleSolidDiamond = 52,
    HatchStyleTotal = 53,
    HatchStyleLargeGrid = HatchStyleCross,
    HatchStyleMin = HatchStyleHorizontal,
    HatchStyleMax = HatchStyleTotal - 1,
};

// Point types of a path: the low three bits give the kind, the high bits are flags.
enum PathPointType : uint8_t {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,
    PathPointTypeBezier3 = 3,
};

enum WarpMode : int32_t { WarpModePerspective = 0, WarpModeBilinear = 1 };

enum FlushIntention : int32_t { FlushIntentionFlush = 0, FlushIntentionSync = 1 };

enum GenericFontFamilies : int32_t {
    GenericFontFamilySerif = 0,
    GenericFontFamilySansSerif = 1,
    GenericFontFamilyMonospace = 2,
};

// Font styles and string format flags combine by or, so they are plain integers.
using FontStyle = int32_t;
constexpr FontStyle FontStyleRegular = 0;
constexpr FontStyle FontStyleBold = 1;
constexpr FontStyle FontStyleItalic = 2;
constexpr FontStyle FontStyleBoldItalic = 3;
constexpr FontStyle FontStyleUnderline = 4;
constexpr FontStyle FontStyleStrikeout = 8;

enum StringAlignment : int32_t { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

using StringFormatFlags = int32_t;
constexpr StringFormatFlags StringFormatFlagsDirectionRightToLeft = 0x00000001;
constexpr StringFormatFlags StringFormatFlagsDirectionVertical = 0x00000002;
constexpr StringFormatFlags StringFormatFlagsNoFitBlackBox = 0x00000004;
constexpr StringFormatFlags StringFormatFlagsDisplayFormatControl = 0x00000020;
constexpr StringFormatFlags StringFormatFlagsNoFontFallback = 0x00000400;
constexpr StringFormatFlags StringFormatFlagsMeasureTrailingSpaces = 0x00000800;
constexpr StringFormatFlags StringFormatFlagsNoWrap = 0x00001000;
constexpr StringFormatFlags StringFormatFlagsLineLimit = 0x00002000;
constexpr StringFormatFlags StringFormatFlagsNoClip = 0x00004000;
constexpr StringFormatFlags StringFormatFlagsBypassGDI = int32_t(0x80000000u);

enum StringTrimming : int32_t {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

enum StringDigitSubstitute : int32_t {
    StringDigitSubstituteUser = 0,
    StringDigitSubstituteNone = 1,
    StringDigitSubstituteNational = 2,
    StringDigitSubstituteTraditional = 3,
};

enum HotkeyPrefix : int32_t { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };

// ---------------------------------------------------------------- images

using PixelFormat = int32_t;
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormatDontCare = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat16bppGrayScale = 0x00101004;
constexpr PixelFormat PixelFormat16bppRGB555 = 0x00021005;
constexpr PixelFormat PixelFormat16bppRGB565 = 0x00021006;
constexpr PixelFormat PixelFormat16bppARGB1555 = 0x00061007;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
constexpr PixelFormat PixelFormat64bppARGB = 0x0034400D;
constexpr PixelFormat PixelFormat64bppPARGB = 0x001C400E;
constexpr PixelFormat PixelFormatMax = 15;

// Bits per pixel of a pixel format (bits 8-15 of its value).
constexpr int32_t GetPixelFormatSize(PixelFormat F) { return (F >> 8) & 0xFF; }
constexpr bool IsIndexedPixelFormat(PixelFormat F) { return (F & PixelFormatIndexed) != 0; }
constexpr bool IsAlphaPixelFormat(PixelFormat F) { return (F & PixelFormatAlpha) != 0; }
constexpr bool IsCanonicalPixelFormat(PixelFormat F) { return (F & PixelFormatCanonical) != 0; }

using ImageLockMode = int32_t;
constexpr ImageLockMode ImageLockModeRead = 0x0001;
constexpr ImageLockMode ImageLockModeWrite = 0x0002;
constexpr ImageLockMode ImageLockModeUserInputBuf = 0x0004;

using ImageFlags = int32_t;
constexpr ImageFlags ImageFlagsNone = 0;
constexpr ImageFlags ImageFlagsScalable = 0x0001;
constexpr ImageFlags ImageFlagsHasAlpha = 0x0002;
constexpr ImageFlags ImageFlagsHasTranslucent = 0x0004;
constexpr ImageFlags ImageFlagsPartiallyScalable = 0x0008;
constexpr ImageFlags ImageFlagsColorSpaceRGB = 0x0010;
constexpr ImageFlags ImageFlagsColorSpaceCMYK = 0x0020;
constexpr ImageFlags ImageFlagsColorSpaceGRAY = 0x0040;
constexpr ImageFlags ImageFlagsColorSpaceYCBCR = 0x0080;
constexpr ImageFlags ImageFlagsColorSpaceYCCK = 0x0100;
constexpr ImageFlags ImageFlagsHasRealDPI = 0x1000;
constexpr ImageFlags ImageFlagsHasRealPixelSize = 0x2000;
constexpr ImageFlags ImageFlagsReadOnly = 0x00010000;
constexpr ImageFlags ImageFlagsCaching = 0x00020000;

enum RotateFlipType : int32_t {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    RotateNoneFlipY = Rotate180FlipX,
    Rotate90FlipY = Rotate270FlipX,
    Rotate180FlipY = RotateNoneFlipX,
    Rotate270FlipY = Rotate90FlipX,
    RotateNoneFlipXY = Rotate180FlipNone,
    Rotate90FlipXY = Rotate270FlipNone,
    Rotate180FlipXY = RotateNoneFlipNone,
    Rotate270FlipXY = Rotate90FlipNone,
};

enum ColorMatrixFlags : int32_t {
    ColorMatrixFlagsDefault = 0,
    ColorMatrixFlagsSkipGrays = 1,
    ColorMatrixFlagsAltGray = 2,
};

enum ColorAdjustType : int32_t {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
    ColorAdjustTypeCount = 5,
    ColorAdjustTypeAny = 6,
};

enum ColorChannelFlags : int32_t {
    ColorChannelFlagsC = 0,
    ColorChannelFlagsM = 1,
    ColorChannelFlagsY = 2,
    ColorChannelFlagsK = 3,
    ColorChannelFlagsLast = 4,
};

// Row vectors (r, g, b, a, 1) are multiplied from the left: M[4] is the offset row.
struct TColorMatrix {
    float M[5][5] = {};
};
using ColorMatrix = TColorMatrix;

struct TColorMap {
    ARGB OldColor = 0;
    ARGB NewColor = 0;
};
using ColorMap = TColorMap;

struct TBitmapData {
    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t Stride = 0;
    ::PixelFormat PixelFormat = PixelFormatUndefined;
    void* Scan0 = nullptr;
    uintptr_t Reserved = 0;
};
using BitmapData = TBitmapData;

enum ImageType : int32_t { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

enum MetafileType : int32_t {
    MetafileTypeInvalid = 0,
    MetafileTypeWmf = 1,
    MetafileTypeWmfPlaceable = 2,
    MetafileTypeEmf = 3,
    MetafileTypeEmfPlusOnly = 4,
    MetafileTypeEmfPlusDual = 5,
};

enum EmfType : int32_t { EmfTypeEmfOnly = 3, EmfTypeEmfPlusOnly = 4, EmfTypeEmfPlusDual = 5 };

// Tokens handed out by TGPGraphics::Save and BeginContainer.
using GraphicsState = uint32_t;
using GraphicsContainer = uint32_t;

// ---------------------------------------------------------------- base of every object

// GDI+ calls never raise: each returns a Status and keeps it as the object's last status.
class TGPBase : public TObject {
public:
    Status GetLastStatus() const
    {
        const Status S = FLastStatus;
        FLastStatus = Ok;
        return S;
    }

protected:
    Status SetStatus(Status S) const
    {
        if (S != Ok)
            FLastStatus = S;
        return S;
    }

private:
    mutable Status FLastStatus = Ok;
};
