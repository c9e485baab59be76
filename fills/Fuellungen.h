// The fill description of regions, pages and fields: background fill, pattern, element fill for the
// pattern and structure overlay under one on/off switch, with its stored records.
#pragma once

#include "fills/FillBasic.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>

class TGPGraphicsPath;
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
    TFillInfo(TReader* Reader, TFillReadType ReadType);
    explicit TFillInfo(const TFillInfo* Source);
    ~TFillInfo() override;
    TFillInfo(const TFillInfo&) = delete;
    TFillInfo& operator=(const TFillInfo&) = delete;

    TFillInfo* Clone() const { return new TFillInfo(this); }
    // A deep copy of Source; nil gives an empty, switched-off description that reads its switch first.
    void Copy(const TFillInfo* Source);

    bool CanPatternFill() const;
    bool NoFilling() const;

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
    void SetBGColor(ARGB Color);

    void Reset(bool Fill);
    void Reset(TBlendFillType FillType, ARGB Color1, ARGB Color2, bool Fill);

    // Paints into FillRect when switched on; the drawing state is restored also on failure.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen);
    void FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);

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
