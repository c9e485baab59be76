// GDI+ enumerations and flags: units, drawing modes, pens, brushes, paths, text, pixel formats and
// images, with the names and numbers the drawing code and stored files use.
#pragma once

#include "platform/gdiplus/GdiPlusColors.h"

#include <cstdint>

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
    // Two physical units convert by the ratio of their values: 36 points are 36 / 72 = 0.5 inch,
    // which is 0.5 * 300 = 150 document units. Rule out a result of 0 before dividing by it.
    switch (U) {
    case UnitPoint: return 1.0 / 72.0;
    case UnitInch: return 1.0;
    case UnitDocument: return 1.0 / 300.0;
    case UnitMillimeter: return 1.0 / 25.4;
    default: return 0.0;
    }
}

// Alternate counts crossings as even or odd, Winding sums their directions. Two nested figures
// drawn the same way round leave a hole under Alternate (2 is even) and none under Winding (2 is
// not zero).
enum FillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };

// The numbers -1 to 2 mean the same in SmoothingMode, InterpolationMode, PixelOffsetMode and
// CompositingQuality, so keep them aligned when changing one of these.
enum QualityMode : int32_t { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };

enum SmoothingMode : int32_t {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    // Equal to SmoothingModeAntiAlias: the two can't be told apart at run time, and a switch can't
    // have a case for each.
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

// SourceOver blends by the source's alpha; SourceCopy overwrites the target, alpha included, so
// that drawing a transparent colour erases.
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

// With row vectors a prepended matrix acts before the existing one and an appended matrix after
// it. Onto a scaling by 2, a prepended shift of 10 moves the result by 20, an appended one by 10.
enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// The order of old and new region matters for Exclude (old without new) and Complement (new
// without old). With old 0 to 10 and new 5 to 15, Exclude leaves 0 to 5, Complement 10 to 15, and
// Xor both pieces.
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

// The value 1 is skipped because the numbers follow LineCap, where 1 is the square cap that dashes
// don't have.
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
    // Tells anchors from plain caps: LineCapArrowAnchor 0x14 & 0xF0 is 0x10, LineCapTriangle 3
    // gives 0. LineCapNoAnchor and LineCapCustom give a nonzero result too, so test for them
    // separately.
    LineCapAnchorMask = 0xF0,
};

enum CustomLineCapType : int32_t { CustomLineCapTypeDefault = 0, CustomLineCapTypeAdjustableArrow = 1 };

enum LineJoin : int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum PenAlignment : int32_t { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

// The values 0 to 4 equal those of BrushType, so a pen's type can be taken from its brush by
// number; only PenTypeUnknown has no counterpart there.
enum PenType : int32_t {
    PenTypeSolidColor = 0,
    PenTypeHatchFill = 1,
    PenTypeTextureFill = 2,
    PenTypePathGradient = 3,
    PenTypeLinearGradient = 4,
    PenTypeUnknown = -1,
};

// The first four values work as two bits, 1 for a flip in X and 2 for a flip in Y, with FlipXY = 1
// | 2. Clamp is a value of its own, not a further bit, so compare it before testing bits.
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
    // The number of styles, 0 to 52, and not a style itself. A new style goes before it with this
    // number raised, and HatchStyleMax follows by itself.
    HatchStyleTotal = 53,
    // A second name for value 4, so a switch that handles HatchStyleCross already covers it.
    HatchStyleLargeGrid = HatchStyleCross,
    HatchStyleMin = HatchStyleHorizontal,
    HatchStyleMax = HatchStyleTotal - 1,
};

// Point types of a path: the low three bits give the kind, the high bits are flags.
enum PathPointType : uint8_t {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    // Cubic: each segment adds three points of this type, two control points and the end, and
    // starts from the point before them.
    PathPointTypeBezier = 3,
    // Mask a type before comparing its kind: the last point of a closed curve is 0x83, and 0x83 &
    // 0x07 gives 3.
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    // A flag on the last point of a marked section. TGPGlyphShape::SetPathPoints looks at the
    // point after it to learn whether each section begins with a start point.
    PathPointTypePathMarker = 0x20,
    // Carried by the last point of a figure together with its kind: a closing line point is 0x81.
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
// Bold | Italic, not a separate style. Test single bits rather than comparing: bold with underline
// is 1 | 4 = 5.
constexpr FontStyle FontStyleBoldItalic = 3;
constexpr FontStyle FontStyleUnderline = 4;
constexpr FontStyle FontStyleStrikeout = 8;

// Near and Far follow the reading direction, so Near is the right side for right-to-left text.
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
// The top bit lies outside the positive range of int32_t, hence the cast from an unsigned literal.
// Flags holding it are negative, so test them with != 0 and not with > 0.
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

// For "&File", None draws the ampersand, Show drops it and underlines the F, and Hide drops it
// without underlining.
enum HotkeyPrefix : int32_t { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };

// ---------------------------------------------------------------- images

using PixelFormat = int32_t;
// A format packs three things: an index in the low byte, bits per pixel in bits 8-15 and these
// flags from bit 16 up. PixelFormat32bppARGB 0x0026200A is index 10, 0x20 = 32 bits, and the flags
// Canonical, Alpha and GDI.
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
constexpr PixelFormat PixelFormatUndefined = 0;
// The same value as PixelFormatUndefined; which one is meant depends on where it is used.
constexpr PixelFormat PixelFormatDontCare = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat16bppGrayScale = 0x00101004;
constexpr PixelFormat PixelFormat16bppRGB555 = 0x00021005;
constexpr PixelFormat PixelFormat16bppRGB565 = 0x00021006;
constexpr PixelFormat PixelFormat16bppARGB1555 = 0x00061007;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
// The fourth byte of a pixel carries no alpha, so the Alpha flag is absent although the size is 32
// bits.
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// Premultiplied formats carry the Alpha flag as well as PAlpha: 0x000E0000 is 0x00080000 |
// 0x00040000 | 0x00020000.
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
constexpr PixelFormat PixelFormat64bppARGB = 0x0034400D;
constexpr PixelFormat PixelFormat64bppPARGB = 0x001C400E;
// One more than the highest index, 14 in PixelFormat64bppPARGB; a table by the low byte of a
// format needs this many places.
constexpr PixelFormat PixelFormatMax = 15;

// Bits per pixel of a pixel format (bits 8-15 of its value).
constexpr int32_t GetPixelFormatSize(PixelFormat F) { return (F >> 8) & 0xFF; }
constexpr bool IsIndexedPixelFormat(PixelFormat F) { return (F & PixelFormatIndexed) != 0; }
// True for premultiplied formats too; test PixelFormatPAlpha to tell them from straight alpha.
constexpr bool IsAlphaPixelFormat(PixelFormat F) { return (F & PixelFormatAlpha) != 0; }
// Of the formats above, only the straight-alpha ones of 32 and 64 bits have this flag.
constexpr bool IsCanonicalPixelFormat(PixelFormat F) { return (F & PixelFormatCanonical) != 0; }

using ImageLockMode = int32_t;
// Bits to combine: reading and writing is 1 | 2 = 3.
constexpr ImageLockMode ImageLockModeRead = 0x0001;
constexpr ImageLockMode ImageLockModeWrite = 0x0002;
// The caller supplies the pixel buffer through Scan0 and Stride of the bitmap data, and keeps
// ownership of it.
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

// The turn is clockwise and comes before the flip. The low two bits count quarter turns and 4 adds
// a flip in X: Rotate270FlipX is 3 + 4 = 7.
enum RotateFlipType : int32_t {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    // Sixteen names share eight values, because a flip in Y equals a half turn with a flip in X.
    // These aliases can't stand beside their twins in a switch.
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
    // The number of categories before it, usable as an array size. ColorAdjustTypeAny lies beyond
    // it and must not index such an array.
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
    // The result's channel c is the sum of each input times M[row][c]. The default is all zero,
    // not the identity, and would turn every colour into transparent black. To add 0.2 to red,
    // start from the identity and set M[4][0] to 0.2.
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
    // Bytes from one row to the next, negative when rows are stored bottom up. Step rows by it,
    // not by the width: five 24-bit pixels take 15 bytes, but a row padded to four bytes takes 16.
    int32_t Stride = 0;
    ::PixelFormat PixelFormat = PixelFormatUndefined;
    // The first byte of row 0, so row y starts y * Stride bytes on. The struct doesn't own or free
    // the memory.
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

// The numbers equal those of the matching MetafileType values, so the two enumerations must change
// together.
enum EmfType : int32_t { EmfTypeEmfOnly = 3, EmfTypeEmfPlusOnly = 4, EmfTypeEmfPlusDual = 5 };

// Tokens handed out by TGPGraphics::Save and BeginContainer.
using GraphicsState = uint32_t;
using GraphicsContainer = uint32_t;
