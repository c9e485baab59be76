// The segment frame: a picture frame cut out of one source picture. The picture is divided into a
// grid of at most 5 × 5 sections (columns A to E, rows 1 to 5, optionally with unused gaps); four
// corner segments and up to three segments per side each show one section, stretched or repeated,
// turned in steps of 90 degrees and mirrored, and the frame is painted around any rectangle.
//
// A segment frame belongs to no layout: it has no record, clipboard format or file and lives as long
// as its holder. Divider values are fractions of the picture's width (height for the row twins)
// measured from its near edge; the far half always mirrors the near half. Cells that come out empty
// or negative (a zero-size target, fixed sizes larger than a side, widths driven below zero by
// division changes) draw nothing.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TGPBitmap;
class TGPGraphics;
class TGPImage;
class TGPPen;
class TImageInfos;
class TSegmentRahmen;

enum TSRQuellAufteilung : uint8_t { srqaAB, srqaABC, srqaABCD, srqaABCDE, srqaA_BC_D, srqaA_B_C_D, srqaA_B_C_D_E };
inline constexpr int32_t SRQuellAufteilungCount = srqaA_B_C_D_E + 1;
enum TSRCornerType : uint8_t { srctTL, srctTR, srctBL, srctBR };
enum TSRSideType : uint8_t { srstLeft, srstTop, srstRight, srstBottom };
enum TSRCornerSource : uint8_t { srcsNone, srcsSectionTL, srcsSectionTR, srcsSectionBL, srcsSectionBR };
enum TSRSideSection : uint8_t { srssNone, srssNear2, srssNear3, srssNear4, srssFar2, srssFar3, srssFar4 };

// One strip of a division, from the near edge: the grid column (row) it fills, or -1 for a gap, and
// its width as a fraction of the picture.
struct TSRStrip {
    int32_t Cell = -1;
    float Size = 0;
};
// The strips of a division in order from the near edge, for the values A, B, C and the gaps G1..G3.
std::vector<TSRStrip> SRStrips(TSRQuellAufteilung Aufteilung, float A, float B, float C, float G1, float G2,
                               float G3);

class TSRSegmentInfo : public TObject {
public:
    enum TImageSource : uint8_t { srisBitmap, srisMetafile };

    explicit TSRSegmentInfo(TSegmentRahmen* Parent);
    ~TSRSegmentInfo() override;
    TSRSegmentInfo(const TSRSegmentInfo&) = delete;
    TSRSegmentInfo& operator=(const TSRSegmentInfo&) = delete;

    // Image source, a copy of the graphic, section, flips, rotation; the parent stays.
    virtual void Assign(const TSRSegmentInfo* Source);

    TSegmentRahmen* Parent() const { return FParent; }
    TImageSource ImageSource() const { return FImageSource; }
    // A new value makes the parent re-slice.
    void SetImageSource(TImageSource Value);
    TGPImage* Metafile() const { return FMetafile.get(); }
    const TGPRectF& ClipRect() const { return FClipRect; }
    bool FlipHorz() const { return FFlipHorz; }
    void SetFlipHorz(bool Value);
    bool FlipVert() const { return FFlipVert; }
    void SetFlipVert(bool Value);
    // Degrees; the editors use 0, 90, 180 and 270.
    float Rotation() const { return FRotation; }
    void SetRotation(float Value);
    RotateFlipType RotateFlip() const { return FRotateFlip; }

    // The section cut from the picture's output bitmap as 32-bit ARGB, unturned; nil without a
    // picture or when the section is empty or lies outside the picture. The caller owns it.
    std::unique_ptr<TGPBitmap> GetTile() const;
    // The tile turned and mirrored by RotateFlip; nil as GetTile.
    std::unique_ptr<TGPBitmap> GetSegmentBitmap() const;

protected:
    void UpdateRotateFlip();
    bool HasPicture() const;
    // The unit-wide grey pen of the placeholders (30 drawing units).
    static const TGPPen* PlaceholderPen();

    TSegmentRahmen* FParent;
    TImageSource FImageSource = srisBitmap;
    std::unique_ptr<TGPImage> FMetafile;
    TGPRectF FClipRect;
    bool FFlipHorz = false;
    bool FFlipVert = false;
    float FRotation = 0;
    RotateFlipType FRotateFlip = RotateNoneFlipNone;

    friend class TSegmentRahmen;
};

using TSRSections = std::array<std::array<TGPRectF, 5>, 5>; // [column][row]

class TSRSegmentCorner : public TSRSegmentInfo {
public:
    TSRSegmentCorner(TSegmentRahmen* Parent, TSRCornerType CornerType, TSRCornerSource CornerSection);
    // Same parent and corner type as Source, then Assign.
    explicit TSRSegmentCorner(const TSRSegmentCorner* Source);

    void Assign(const TSRSegmentInfo* Source) override;
    TSRCornerType CornerType() const { return FCornerType; }
    TSRCornerSource CornerSection() const { return FCornerSection; }
    // A new value makes the parent re-slice.
    void SetCornerSection(TSRCornerSource Value);

    void Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, bool EditMode) const;
    void SetClipRect(const TSRSections& Rects);

private:
    TSRCornerType FCornerType;
    TSRCornerSource FCornerSection;
};

class TSRSegmentSide : public TSRSegmentInfo {
public:
    // The default section by side and index: near cells 2 to 4 on the left and top sides, far cells
    // on the right and bottom sides; Repeats 1.
    TSRSegmentSide(TSegmentRahmen* Parent, TSRSideType SideType, int32_t Idx);
    // Same parent as Source, then Assign.
    explicit TSRSegmentSide(const TSRSegmentSide* Source);

    // The inherited copy plus side type, section and Stretch; Repeats is not copied.
    void Assign(const TSRSegmentInfo* Source) override;
    TSRSideType SideType() const { return FSideType; }
    TSRSideSection Section() const { return FSection; }
    // A new value makes the parent re-slice.
    void SetSection(TSRSideSection Value);
    // The section the segment draws: its own where the divisions cut it, else the nearest one they
    // cut on the same edge (the nearer to the corner first), so that a segment count above the
    // division's strips leaves no cell of the side empty; none for "Nichts" or a side without cuts.
    TSRSideSection DrawnSection() const;
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    int32_t Repeats() const { return FRepeats; }
    void SetRepeats(int32_t Value) { FRepeats = Value; }

    // Not stretched and something to draw: the frame's picture, or a graphic of its own.
    bool GetRepeat() const;
    // The tile length in drawing units (0 for a graphic of its own), from the last Draw's target.
    int32_t GetSize() const;
    void Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, bool EditMode) const;
    void SetClipRect(const TSRSections& Rects);

private:
    void DrawTiles(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Horz) const;

    TSRSideType FSideType;
    TSRSideSection FSection = srssNone;
    bool FStretch = false;
    int32_t FRepeats = 1;
};

using TSRSegmentSides = std::array<std::unique_ptr<TSRSegmentSide>, 3>;

class TSegmentRahmen : public TObject {
public:
    // The defaults: divisions ABC with corners of 15 %, gaps of 5 %, three segments per side, corner
    // size 15 % and middle sizes 20 % of the shorter side, no picture.
    TSegmentRahmen();
    // A copy of Source (Assign).
    explicit TSegmentRahmen(const TSegmentRahmen* Source);
    ~TSegmentRahmen() override;
    TSegmentRahmen(const TSegmentRahmen&) = delete;
    TSegmentRahmen& operator=(const TSegmentRahmen&) = delete;

    // Copies picture (a clone), settings and every segment; keeps the copied sections.
    void Assign(const TSegmentRahmen* Source);

    // ---- picture
    TImageInfos* ImageInfos() const { return FImageInfos.get(); }
    // The frame keeps a clone (none for nil) and resets the transparent rectangle to the picture
    // less 10 % per side; writing the picture already held does nothing.
    void SetImageInfos(const TImageInfos* Value);
    // The picture's output bitmap, or nil; owned by the picture.
    TGPBitmap* OrgBitmap() const;
    // OrgBitmap, or with HasTrans off the cached copy whose transparent rectangle is cleared.
    TGPBitmap* OutBitmap();
    int32_t BmpWidth() const;
    int32_t BmpHeight() const;
    // True: no transparent area.
    bool HasTrans() const { return FHasTrans; }
    void SetHasTrans(bool Value) { FHasTrans = Value; }
    const TRect& TransRect() const { return FTransRect; }
    void SetTransRect(const TRect& Value);

    // ---- divisions
    TSRQuellAufteilung HorzAufteilung() const { return FHorzAufteilung; }
    void SetHorzAufteilung(TSRQuellAufteilung Value);
    TSRQuellAufteilung VertAufteilung() const { return FVertAufteilung; }
    void SetVertAufteilung(TSRQuellAufteilung Value);
    float ColA() const { return FHorzAufteilung == srqaAB ? 0.5f : FColA; }
    void SetColA(float Value);
    float ColB() const { return FColB; }
    void SetColB(float Value);
    float ColC() const { return FColC; }
    float HGap1() const { return FHGap1; }
    void SetHGap1(float Value);
    float HGap2() const { return FHGap2; }
    void SetHGap2(float Value);
    float HGap3() const { return FHGap3; }
    float RowA() const { return FVertAufteilung == srqaAB ? 0.5f : FRowA; }
    void SetRowA(float Value);
    float RowB() const { return FRowB; }
    void SetRowB(float Value);
    float RowC() const { return FRowC; }
    float VGap1() const { return FVGap1; }
    void SetVGap1(float Value);
    float VGap2() const { return FVGap2; }
    void SetVGap2(float Value);
    float VGap3() const { return FVGap3; }
    std::vector<TSRStrip> HorzStrips() const;
    std::vector<TSRStrip> VertStrips() const;

    // ---- output layout
    int32_t SegmentCols() const { return FSegmentCols; }
    void SetSegmentCols(int32_t Value) { FSegmentCols = Value; }
    int32_t SegmentRows() const { return FSegmentRows; }
    void SetSegmentRows(int32_t Value) { FSegmentRows = Value; }
    float CornerSize() const { return FCornerSize; }
    void SetCornerSize(float Value) { FCornerSize = Value; }
    float HMiddelSize() const { return FHMiddelSize; }
    void SetHMiddelSize(float Value) { FHMiddelSize = Value; }
    float VMiddelSize() const { return FVMiddelSize; }
    void SetVMiddelSize(float Value) { FVMiddelSize = Value; }
    // Segments without a picture draw grey centre lines.
    bool EditMode() const { return FEditMode; }
    void SetEditMode(bool Value) { FEditMode = Value; }

    TSRSegmentCorner* CornerTL() const { return FCornerTL.get(); }
    TSRSegmentCorner* CornerTR() const { return FCornerTR.get(); }
    TSRSegmentCorner* CornerBL() const { return FCornerBL.get(); }
    TSRSegmentCorner* CornerBR() const { return FCornerBR.get(); }
    const TSRSegmentSides& LeftSegments() const { return FLeftSegments; }
    const TSRSegmentSides& TopSegments() const { return FTopSegments; }
    const TSRSegmentSides& RightSegments() const { return FRightSegments; }
    const TSRSegmentSides& BottomSegments() const { return FBottomSegments; }

    // Paints the frame around OutRect (drawing units); Faktor converts drawing units to the device
    // pixels of the hit-test cells. A target without area paints nothing and leaves no cells.
    void Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, float Faktor);

    // "Sektion A1" … or "Keine": letters and digits count the strips the two divisions cut (the
    // letters the division lists show), so "Sektion D1" is the fourth column of a picture cut in
    // four. A cell the divisions leave empty is "Keine" too.
    QString GetCornerSection(TSRCornerSource Corner) const;
    QString GetSideSection(TSRSideType SideType, TSRSideSection Section) const;
    // The sections a side segment can show: the border cells of that side that the divisions fill,
    // near before far, cell 2 before 3 before 4 (without srssNone).
    std::vector<TSRSideSection> SideSections(TSRSideType SideType) const;
    // "Sektion " with the letter of grid column Col and the digit of grid row Row, or "Keine" when a
    // division leaves that column or row empty.
    QString SectionName(int32_t Col, int32_t Row) const;
    // The border cell of the last Draw under P (device pixels), never an inner or empty cell.
    bool GetMouseOver(TPoint P, int32_t& Col, int32_t& Row, TRect& SegRect) const;

    // ---- the last Draw
    const TGPRectF& OutRect() const { return FOutRect; }
    const TGPRectF& FrameRect() const { return FFrameRect; }
    float HorzScale() const { return FHorzScale; }
    float VertScale() const { return FVertScale; }
    float CornerWidth() const { return FCornerWidth; }
    float CornerHeight() const { return FCornerHeight; }
    const std::array<float, 5>& ColWidths() const { return FColWidths; }
    const std::array<float, 5>& RowHeights() const { return FRowHeights; }
    const TGPRectF& Cell(int32_t Col, int32_t Row) const { return FAllSegments[size_t(Col)][size_t(Row)]; }
    const TRect& SegmentRect(int32_t Col, int32_t Row) const { return FSegmentRects[size_t(Col)][size_t(Row)]; }

    // Recomputes every segment's section from the picture and the divisions (nothing without picture).
    void UpdateSections();

private:
    void CreateSegments();
    void FreeTransBitmap();
    void CalcCornerSize();
    void CalcColWidths();
    void CalcRowHeights();
    void CalcSegmentRects(float Faktor);
    void DrawSide(TGPGraphics* Graphics, const TSRSegmentSides& Segments, int32_t Count, bool Horz, int32_t Line);
    bool Drawable(int32_t Col, int32_t Row) const;

    std::unique_ptr<TImageInfos> FImageInfos;
    bool FHasTrans = true;
    TRect FTransRect;
    TSRQuellAufteilung FHorzAufteilung = srqaABC;
    TSRQuellAufteilung FVertAufteilung = srqaABC;
    float FColA = 0, FColB = 0, FColC = 0;
    float FHGap1 = 0, FHGap2 = 0, FHGap3 = 0;
    float FRowA = 0, FRowB = 0, FRowC = 0;
    float FVGap1 = 0, FVGap2 = 0, FVGap3 = 0;
    int32_t FSegmentCols = 3;
    int32_t FSegmentRows = 3;
    float FCornerSize = 0.15f;
    float FHMiddelSize = 0.2f;
    float FVMiddelSize = 0.2f;
    std::unique_ptr<TSRSegmentCorner> FCornerTL, FCornerTR, FCornerBL, FCornerBR;
    TSRSegmentSides FLeftSegments, FTopSegments, FRightSegments, FBottomSegments;
    std::unique_ptr<TGPBitmap> FTransBitmap;
    bool FEditMode = false;
    TGPRectF FOutRect;
    TGPRectF FFrameRect;
    float FHorzScale = 0, FVertScale = 0;
    float FCornerWidth = 0, FCornerHeight = 0, FHMiddelWidth = 0, FVMiddelHeight = 0;
    std::array<float, 5> FColWidths{};
    std::array<float, 5> FRowHeights{};
    TSRSections FAllSegments{};
    std::array<std::array<TRect, 5>, 5> FSegmentRects{};
};
