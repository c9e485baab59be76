// The fill description of regions, pages and fields: background fill, pattern, element fill for the
// pattern and structure overlay under one on/off switch, with its stored records.
#pragma once

#include "fills/FillBasic.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>

class QPainter;
class QRect;
class TGPGraphicsPath;
class TImageInfos;
class TMyGraphics;
class TPatternBasic;
class TReader;
class TStruktur;
class TWriter;

// Where the record carries the on/off switch; fixed by the owner, never stored.
enum TFillReadType : uint8_t { frtNone, frtReadFirst, frtReadLast };

class TFillInfo : public TObject {
public:
    TFillInfo(bool Fill, TFillReadType ReadType);
    TFillInfo(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool Fill, TFillReadType ReadType);
    // Solid background of Color.
    TFillInfo(ARGB Color, bool Fill, TFillReadType ReadType);
    // A picture background made from a copy of Bild (the caller keeps Bild).
    TFillInfo(const TImageInfos* Bild, bool Fill, TFillReadType ReadType);
    // A gradient background from an old colour record.
    TFillInfo(const TColorInfo& ColorInfo, bool Fill, TFillReadType ReadType);
    // A texture background looked up by name in the texture library.
    TFillInfo(const QString& MusterName, bool Fill, TFillReadType ReadType);
    // A hatch background from an old hatch record.
    TFillInfo(const THatchInfo& HatchInfo, bool Fill, TFillReadType ReadType);
    TFillInfo(::HatchStyle Style, ARGB ForeColor, ARGB BackColor, bool Fill, TFillReadType ReadType);
    TFillInfo(TReader* Reader, TFillReadType ReadType);
    explicit TFillInfo(const TFillInfo* Source);
    ~TFillInfo() override;
    TFillInfo(const TFillInfo&) = delete;
    TFillInfo& operator=(const TFillInfo&) = delete;

    // A new description with all of this one's settings, the position of the switch included.
    TFillInfo* Clone() const { return new TFillInfo(this); }
    // A deep copy of Source's layers, structure and switch; nil gives an empty, switched-off
    // description. The position of the switch in the record stays this description's: it belongs to
    // the owner, whose record must read back what it wrote.
    void Copy(const TFillInfo* Source);

    bool CanPatternFill() const;
    bool NoFilling() const;
    // One plain colour and nothing over it: no pattern, no structure. Filling two rectangles that touch
    // then paints what one fill of both, clipped to them, paints.
    bool PlainColour() const;

    TFillBasic* FillBG() const { return FFillBG; }
    // Takes ownership; nil stands for no fill.
    void SetFillBG(TFillBasic* Value);
    TFillBasic* FillPF() const { return FFillPF; }
    void SetFillPF(TFillBasic* Value);
    TPatternBasic* Pattern() const { return FPattern; }
    // Keeps a copy; the caller keeps Value.
    void SetPattern(const TPatternBasic* Value);
    bool DrawStructure() const { return FDrawStructure; }
    void SetDrawStructure(bool Value) { FDrawStructure = Value; }
    TStruktur* Structure() const { return FStructure; }
    void SetStructure(TStruktur* Value) { FStructure = Value; }
    bool DoFill() const { return FDoFill; }
    void SetDoFill(bool Value) { FDoFill = Value; }
    TFillReadType DoFillRead() const { return FDoFillRead; }

    // Copies NewFill's settings into a background of the same kind, else replaces it by a copy.
    void ChangeBGTo(const TFillBasic* NewFill);
    void ChangeBGTo(TBlendFillType FillType, ARGB Color1, ARGB Color2);
    // Reloads a picture background from Filename, else replaces the background by a picture fill of
    // it; the file's open error (naming the file) leaves the background as it was.
    void ChangeBGToImage(const QString& Filename);
    void SetBGColor(ARGB Color);
    // The same for the element fill.
    void ChangePFTo(const TFillBasic* NewFill);
    void ChangePFTo(TBlendFillType FillType, ARGB Color1, ARGB Color2);
    void SetPFColor(ARGB Color);

    void Reset(bool Fill);
    void Reset(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool Fill);
    void Reset(ARGB Color, bool Fill);
    void Reset(::HatchStyle Style, ARGB ForeColor, ARGB BackColor, bool Fill);

    // Paints into FillRect when switched on; the drawing state is restored also on failure.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen);
    void FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);
    // Next to a contour line of LineWidth: laInner adds the line's band to the area and grows FillRect
    // by half the width, laOuter takes the band away and shrinks FillRect by it, laCenter is the plain
    // FillPath.
    void FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path, float LineWidth,
                  TLineAlignment LineAlignment);
    // The same area as FillPath, for outlines of many figures: a background alone that can lay its
    // paint out over FillRect fills Path directly instead of clipping to it.
    void FillOutlines(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);
    // The preview of Info (which may be nil) in Rect of a paint box's canvas: "Keine Füllung" for no
    // fill, else the fill at 0.4 pixels per tenth of a millimetre over a checkerboard.
    static void FillPaintBox(TFillInfo* Info, QPainter& Canvas, const QRect& Rect);

    // The current record (sub-version 13 on).
    void Read(TReader* Reader) { Read(Reader, FDoFillRead); }
    void Read(TReader* Reader, TFillReadType DoFillRead);
    // The records of sub-versions 3 to 12 and below 3.
    void ReadV12(TReader* Reader) { ReadV12(Reader, FDoFillRead); }
    void ReadV12(TReader* Reader, TFillReadType DoFillRead);
    void ReadV2(TReader* Reader);
    // The old record without picture of older table records.
    void ReadOhneBild(TReader* Reader);
    void Write(TWriter* Writer) const;

    void RemoveImagePathInfos();
    void UpdateUsedStruktur();

private:
    void ClearLayers();

    TFillBasic* FFillBG;
    TFillBasic* FFillPF;
    TPatternBasic* FPattern;
    bool FDrawStructure = false;
    TStruktur* FStructure;
    bool FDoFill;
    TFillReadType FDoFillRead;
};

// When set, reads the picture record of old layout records in place of ReadOldPictureFill (tests of
// records that carry pictures of their own).
extern std::function<TFillBasic*(TReader*)> ReadOldImageFillHook;
// The picture fill of an old record, or the read error when pictures cannot be read yet.
TFillBasic* ReadOldImageFill(TReader* Reader);
