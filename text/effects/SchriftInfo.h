// How the text of a field is rendered beyond its font: an effect (shadow, relief, engraving,
// extrusion, glow), the fill of the characters, an outline, a background and the dancing-character
// lists. Every text-bearing field owns one and stores its record inside the field record. It turns
// a field's text into character paths (SchriftInfoChars.cpp) and paints them (SchriftInfoPaint.cpp);
// the results belong to the calling field, nothing is kept here.
#pragma once

#include "drawing/text/GPTextCharPaths.h"
#include "drawing/text/PathEffects.h"
#include "foundation/styles/ColorNames.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <functional>
#include <memory>

class TFillInfo;
class TFontInfo;
class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TTextInfo;
class TWriter;

enum TTextEffekt : uint8_t { teOhne, teSchatten, teRelief, teGravur, teExtruiert, teGluehen };
enum TTextFuellung : uint8_t { tfMaske, tfHintergrund, tfOhne, tfSchriftFarbe, tfFuellung, tfMehrfarbig };
enum TTextOutline : uint8_t { toNormal, toOutline, toDblOutline, toGlowing, toMultiColor };
enum TTextHintergrund : uint8_t { thOhne, thGluehen, thOversized, thPolygon };
enum TTextRotFuellung : uint8_t { trfKeine, trfFeld, trfText, trfZeichen };

// Paints the owning field's own area into OutRect at the field angle (for text cut out of it).
using TDoPaintFlaeche = std::function<void(TMyGraphics* Graphics, TGPRectF& OutRect, float Angle)>;

class TSchriftInfo : public TObject {
public:
    explicit TSchriftInfo(TDoPaintFlaeche DoPaintFlaeche = nullptr);
    ~TSchriftInfo() override;
    TSchriftInfo(const TSchriftInfo&) = delete;
    TSchriftInfo& operator=(const TSchriftInfo&) = delete;

    // Every setting but the area-paint method; lists and fill are copied.
    void Assign(const TSchriftInfo* SchriftInfo);
    // The record; Read follows the sub-version of the layout the reader reads and reads the old
    // record up to sub-version 22. Enumerations stored out of range read as defaults.
    void Read(TReader* Reader);
    void ReadV22(TReader* Reader);
    void Write(TWriter* Writer) const;
    // Marks the structure picture of the fill as used before a layout is saved.
    void UpdateUsedResources();

    // The four lists: append, set count (new entries zero), delete, insert (Index 0 to count),
    // move. An index outside the list raises EListError.
    void CharOffsetsAdd(const TGPPointF& Offset);
    void CharOffsetsAnzahl(int32_t Anzahl);
    void CharOffsetsDelete(int32_t Index);
    void CharOffsetsInsert(const TGPPointF& Offset, int32_t Index);
    void CharOffsetsMove(int32_t FromIndex, int32_t ToIndex);
    void CharRotatesAdd(float Rotate);
    void CharRotatesAnzahl(int32_t Anzahl);
    void CharRotatesDelete(int32_t Index);
    void CharRotatesInsert(float Rotate, int32_t Index);
    void CharRotatesMove(int32_t FromIndex, int32_t ToIndex);
    void MFFFarbeAdd(ARGB Color);
    void MFFFarbenAnzahl(int32_t Anzahl);
    void MFFFarbeDelete(int32_t Index);
    void MFFFarbeInsert(ARGB Color, int32_t Index);
    void MFFFarbeMove(int32_t FromIndex, int32_t ToIndex);
    void MULFarbeAdd(ARGB Color);
    void MULFarbenAnzahl(int32_t Anzahl);
    void MULFarbeDelete(int32_t Index);
    void MULFarbeInsert(ARGB Color, int32_t Index);
    void MULFarbeMove(int32_t FromIndex, int32_t ToIndex);

    // -------- character paths (SchriftInfoChars.cpp). Coordinates of the field's text rectangle;
    // TextPath is replaced; the characters belong to the caller.
    // With Shown (the rectangle the field's text is clipped to when painted, in the field's frame
    // before its turn), lines of a straight text that cannot show there are left out where nothing
    // else depends on them.
    std::unique_ptr<TGPTextCharPaths> CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                      const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                      const TTextInfo* TextInfo, float FldAngle,
                                                      TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                                                      const TGPPointF& RotCenter, TGPRectF& TextBounds,
                                                      const TGPRectF* Shown = nullptr) const;
    // Straight or vertical text turned by TxtRotate instead of the text settings' angle.
    std::unique_ptr<TGPTextCharPaths> CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                      const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                      const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                                                      TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                                                      const TGPPointF& RotCenter, TGPRectF& TextBounds) const;
    // Text filling the inside of FormPath.
    std::unique_ptr<TGPTextCharPaths> CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                      const TGPRectF& OutRect, const TGPGraphicsPath* FormPath,
                                                      const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                                                      float FldAngle, TGPGraphicsPath* TextPath,
                                                      TGPRectF& TextBounds) const;

    // -------- painting (SchriftInfoPaint.cpp): mask, background, effect, fill, outline, in that
    // order; the graphics state is restored afterwards. TextColor 0 paints in the font colour.
    void PaintTextChars(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                        const TGPRectF& TextBounds, const TGPRectF& FldRect, const TGPRectF& TxtRect,
                        const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                        const TGPPointF& TxtRotCenter, ARGB TextColor) const;
    // The text needs no clip to its field: plain letters, an unturned field, the letters inside it.
    bool FitsUnclipped(const TGPGraphicsPath* TextPath, const TGPRectF& FldRect, float FldAngle) const;
    // PaintTextChars puts the text on Graphics as real text (a printer or PDF file, plain colour, no
    // effect, outline or background): it is then searchable without a text layer of its own.
    bool PaintsAsText(const TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const;
    // The same for a text laid out on the spot by the string layout.
    void PaintText(TMyGraphics* Graphics, const QString& Text, const TGPRectF& FldRect, const TGPRectF& TxtRect,
                   const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                   const TGPPointF& TxtRotCenter, ARGB TextColor) const;

    TTextEffekt TextEffekt() const { return FTextEffekt; }
    void SetTextEffekt(TTextEffekt V) { FTextEffekt = V; }
    TTextFuellung TextFuellung() const { return FTextFuellung; }
    void SetTextFuellung(TTextFuellung V) { FTextFuellung = V; }
    TTextOutline TextOutline() const { return FTextOutline; }
    void SetTextOutline(TTextOutline V) { FTextOutline = V; }
    TTextHintergrund TextHG() const { return FTextHG; }
    void SetTextHG(TTextHintergrund V) { FTextHG = V; }
    TGPBkgrShapeForm TextHGForm() const { return FTextHGForm; }
    void SetTextHGForm(TGPBkgrShapeForm V) { FTextHGForm = V; }
    bool TextHGKomplett() const { return FTextHGKomplett; }
    void SetTextHGKomplett(bool V) { FTextHGKomplett = V; }
    TTextRotFuellung TextRotFuellung() const { return FTextRotFuellung; }
    void SetTextRotFuellung(TTextRotFuellung V) { FTextRotFuellung = V; }
    TGPShadowDirection EffektRichtung() const { return FEffektRichtung; }
    void SetEffektRichtung(TGPShadowDirection V) { FEffektRichtung = V; }
    ARGB FarbeSchatten() const { return FFarbeSchatten; }
    void SetFarbeSchatten(ARGB V) { FFarbeSchatten = V; }
    ARGB FarbeHell() const { return FFarbeHell; }
    void SetFarbeHell(ARGB V) { FFarbeHell = V; }
    ARGB FarbeDunkel() const { return FFarbeDunkel; }
    void SetFarbeDunkel(ARGB V) { FFarbeDunkel = V; }
    ARGB FarbeExtrude() const { return FFarbeExtrude; }
    void SetFarbeExtrude(ARGB V) { FFarbeExtrude = V; }
    ARGB FarbeGluehen() const { return FFarbeGluehen; }
    void SetFarbeGluehen(ARGB V) { FFarbeGluehen = V; }
    float BreiteSchatten() const { return FBreiteSchatten; }
    void SetBreiteSchatten(float V) { FBreiteSchatten = V; }
    float BreiteRelief() const { return FBreiteRelief; }
    void SetBreiteRelief(float V) { FBreiteRelief = V; }
    float BreiteExtrude() const { return FBreiteExtrude; }
    void SetBreiteExtrude(float V) { FBreiteExtrude = V; }
    float BreiteGluehen() const { return FBreiteGluehen; }
    void SetBreiteGluehen(float V) { FBreiteGluehen = V; }
    bool WeicherEffekt() const { return FWeicherEffekt; }
    void SetWeicherEffekt(bool V) { FWeicherEffekt = V; }
    // The fill description of tfFuellung; always there.
    TFillInfo* Fuellung() const { return FFuellung.get(); }
    const TGPColors& Mehrfarben() const { return FMehrfarben; }
    void SetMehrfarben(const TGPColors& V) { FMehrfarben = V; }
    bool MFFuellOsz() const { return FMFFuellOsz; }
    void SetMFFuellOsz(bool V) { FMFFuellOsz = V; }
    TRandomColorRange MFFFarbenBereich() const { return FMFFFarbenBereich; }
    void SetMFFFarbenBereich(TRandomColorRange V) { FMFFFarbenBereich = V; }
    bool MFFGrauErlaubt() const { return FMFFGrauErlaubt; }
    void SetMFFGrauErlaubt(bool V) { FMFFGrauErlaubt = V; }
    ARGB FarbeUL1() const { return FFarbeUL1; }
    void SetFarbeUL1(ARGB V) { FFarbeUL1 = V; }
    ARGB FarbeUL2() const { return FFarbeUL2; }
    void SetFarbeUL2(ARGB V) { FFarbeUL2 = V; }
    ARGB FarbeGL1() const { return FFarbeGL1; }
    void SetFarbeGL1(ARGB V) { FFarbeGL1 = V; }
    ARGB FarbeGL2() const { return FFarbeGL2; }
    void SetFarbeGL2(ARGB V) { FFarbeGL2 = V; }
    const TGPColors& MehrfarbenUL() const { return FMehrfarbenUL; }
    void SetMehrfarbenUL(const TGPColors& V) { FMehrfarbenUL = V; }
    bool MFUmrissOsz() const { return FMFUmrissOsz; }
    void SetMFUmrissOsz(bool V) { FMFUmrissOsz = V; }
    TRandomColorRange MULFarbenBereich() const { return FMULFarbenBereich; }
    void SetMULFarbenBereich(TRandomColorRange V) { FMULFarbenBereich = V; }
    bool MULGrauErlaubt() const { return FMULGrauErlaubt; }
    void SetMULGrauErlaubt(bool V) { FMULGrauErlaubt = V; }
    bool ULRounded() const { return FULRounded; }
    void SetULRounded(bool V) { FULRounded = V; }
    float BreiteUL1() const { return FBreiteUL1; }
    void SetBreiteUL1(float V) { FBreiteUL1 = V; }
    float BreiteUL2() const { return FBreiteUL2; }
    void SetBreiteUL2(float V) { FBreiteUL2 = V; }
    float BreiteGL1() const { return FBreiteGL1; }
    void SetBreiteGL1(float V) { FBreiteGL1 = V; }
    float BreiteGL2() const { return FBreiteGL2; }
    void SetBreiteGL2(float V) { FBreiteGL2 = V; }
    bool CharRotate() const { return FCharRotate; }
    void SetCharRotate(bool V) { FCharRotate = V; }
    float CharMaxRotate() const { return FCharMaxRotate; }
    void SetCharMaxRotate(float V) { FCharMaxRotate = V; }
    const TSingleDynArray& CharRotates() const { return FCharRotates; }
    void SetCharRotates(const TSingleDynArray& V) { FCharRotates = V; }
    bool CharOffset() const { return FCharOffset; }
    void SetCharOffset(bool V) { FCharOffset = V; }
    float CharMaxOffsetX() const { return FCharMaxOffsetX; }
    void SetCharMaxOffsetX(float V) { FCharMaxOffsetX = V; }
    float CharMaxOffsetY() const { return FCharMaxOffsetY; }
    void SetCharMaxOffsetY(float V) { FCharMaxOffsetY = V; }
    const TPointFDynArray& CharOffsets() const { return FCharOffsets; }
    void SetCharOffsets(const TPointFDynArray& V) { FCharOffsets = V; }
    ARGB FarbeHGGluehen() const { return FFarbeHGGluehen; }
    void SetFarbeHGGluehen(ARGB V) { FFarbeHGGluehen = V; }
    ARGB FarbeHGOversized() const { return FFarbeHGOversized; }
    void SetFarbeHGOversized(ARGB V) { FFarbeHGOversized = V; }
    ARGB FarbeHGPolygon() const { return FFarbeHGPolygon; }
    void SetFarbeHGPolygon(ARGB V) { FFarbeHGPolygon = V; }
    float RelSizeHGGluehen() const { return FRelSizeHGGluehen; }
    void SetRelSizeHGGluehen(float V) { FRelSizeHGGluehen = V; }
    float RelSizeHGOversized() const { return FRelSizeHGOversized; }
    void SetRelSizeHGOversized(float V) { FRelSizeHGOversized = V; }
    float RelSizeHGPolygonX() const { return FRelSizeHGPolygonX; }
    void SetRelSizeHGPolygonX(float V) { FRelSizeHGPolygonX = V; }
    float RelSizeHGPolygonY() const { return FRelSizeHGPolygonY; }
    void SetRelSizeHGPolygonY(float V) { FRelSizeHGPolygonY = V; }
    float SmoothHGPolygon() const { return FSmoothHGPolygon; }
    void SetSmoothHGPolygon(float V) { FSmoothHGPolygon = V; }
    float HGPolyRoundSize() const { return FHGPolyRoundSize; }
    void SetHGPolyRoundSize(float V) { FHGPolyRoundSize = V; }
    float HGPolyLevelSize() const { return FHGPolyLevelSize; }
    void SetHGPolyLevelSize(float V) { FHGPolyLevelSize = V; }
    float HGPolyHexaSize() const { return FHGPolyHexaSize; }
    void SetHGPolyHexaSize(float V) { FHGPolyHexaSize = V; }
    float HGPolyBulgeSize() const { return FHGPolyBulgeSize; }
    void SetHGPolyBulgeSize(float V) { FHGPolyBulgeSize = V; }
    const TDoPaintFlaeche& DoPaintFlaeche() const { return FDoPaintFlaeche; }
    void SetDoPaintFlaeche(TDoPaintFlaeche V) { FDoPaintFlaeche = std::move(V); }

private:
    std::unique_ptr<TGPTextCharPaths> CreateLinearChars(TMyGraphics* Graphics, const QString& Text,
                                                        const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                        const TTextInfo* TextInfo, float FldAngle, float Angle,
                                                        TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                                                        const TGPPointF& RotCenter, TGPRectF& TextBounds,
                                                        const TGPRectF* Shown = nullptr) const;
    // The band of the block layout's y (before the text's and the field's turns) whose lines can
    // show in Shown, widened by what the effects reach beyond the letters; false when every line
    // must be laid out (the text's or its characters' settings depend on all of them).
    bool ShownBand(const TGPRectF& Shown, const TTextInfo* TextInfo, float FldAngle, float Angle,
                   const TGPPointF& FldCenter, const TGPPointF& RotCenter, float FontSize, float& Top,
                   float& Bottom) const;
    std::unique_ptr<TGPTextCharPaths> CreateCircleChars(TMyGraphics* Graphics, const QString& Text,
                                                        const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                        const TTextInfo* TextInfo, float FldAngle,
                                                        TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const;
    std::unique_ptr<TGPTextCharPaths> CreateCurveChars(TMyGraphics* Graphics, const QString& Text,
                                                       const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                       const TTextInfo* TextInfo, float FldAngle,
                                                       TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const;
    void PaintEffect(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const;
    void PaintFill(TMyGraphics* Graphics, const TGPRectF& TextBounds, const TGPGraphicsPath* TextPath,
                   TGPTextCharPaths* CharPaths, ARGB Color, float FldAngle, float T) const;
    void FillTextPath(TMyGraphics* Graphics, const TGPRectF& Bounds, const TGPGraphicsPath* TextPath,
                      float Angle) const;
    void FillCharsSingly(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, float Angle) const;
    void PaintTextOutline(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const;
    void PaintMultiColorOutline(TMyGraphics* Graphics, const TGPGraphicsPath* TextPath) const;
    void PaintBackground(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                         const TGPRectF& FldRect, const TGPRectF& TxtRect, float FontSize, float FldAngle, float T,
                         const TGPPointF& TxtRotCenter, bool ExcludeText) const;
    void PaintAfterBackground(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                              const TGPRectF& TextBounds, const TFontInfo* FontInfo, float FldAngle, float T,
                              ARGB TextColor) const;

    TTextEffekt FTextEffekt = teOhne;
    TTextFuellung FTextFuellung = tfSchriftFarbe;
    TTextOutline FTextOutline = toNormal;
    TTextHintergrund FTextHG = thOhne;
    TGPBkgrShapeForm FTextHGForm = sfRoundLabel;
    bool FTextHGKomplett = false;
    TTextRotFuellung FTextRotFuellung = trfText;
    TGPShadowDirection FEffektRichtung = sdBottomRight;
    ARGB FFarbeSchatten = 0x80000000;
    ARGB FFarbeHell = 0x80FFFFFF;
    ARGB FFarbeDunkel = 0x80000000;
    ARGB FFarbeExtrude = 0xFF000000;
    ARGB FFarbeGluehen = 0xFFC0C0C0;
    float FBreiteSchatten = 2.0f;
    float FBreiteRelief = 2.0f;
    float FBreiteExtrude = 4.0f;
    float FBreiteGluehen = 10.0f;
    bool FWeicherEffekt = false;
    std::unique_ptr<TFillInfo> FFuellung;
    TGPColors FMehrfarben;
    bool FMFFuellOsz = false;
    TRandomColorRange FMFFFarbenBereich = rcrDark;
    bool FMFFGrauErlaubt = false;
    ARGB FFarbeUL1 = 0xFFFFFF00;
    ARGB FFarbeUL2 = 0xFFFF0000;
    ARGB FFarbeGL1 = 0xFF00FA9A;
    ARGB FFarbeGL2 = 0xFFFFFF00;
    TGPColors FMehrfarbenUL;
    bool FMFUmrissOsz = false;
    TRandomColorRange FMULFarbenBereich = rcrBright;
    bool FMULGrauErlaubt = false;
    bool FULRounded = false;
    float FBreiteUL1 = 1.0f;
    float FBreiteUL2 = 2.0f;
    float FBreiteGL1 = 1.0f;
    float FBreiteGL2 = 3.0f;
    bool FCharRotate = false;
    float FCharMaxRotate = 10.0f;
    TSingleDynArray FCharRotates;
    bool FCharOffset = false;
    float FCharMaxOffsetX = 9.9f;
    float FCharMaxOffsetY = 9.9f;
    TPointFDynArray FCharOffsets;
    ARGB FFarbeHGGluehen = 0xFFC0C0C0;
    ARGB FFarbeHGOversized = 0xFFFF0000;
    ARGB FFarbeHGPolygon = 0xFFC0C0C0;
    float FRelSizeHGGluehen = 0.5f;
    float FRelSizeHGOversized = 0.25f;
    float FRelSizeHGPolygonX = 0.5f;
    float FRelSizeHGPolygonY = 0.5f;
    float FSmoothHGPolygon = 0.7f;
    float FHGPolyRoundSize = 0.25f;
    float FHGPolyLevelSize = 0.25f;
    float FHGPolyHexaSize = 0.5f;
    float FHGPolyBulgeSize = 0.2f;
    TDoPaintFlaeche FDoPaintFlaeche;
};
