// The decorative frame field: a rectangle with an ornamental border of one of five kinds (lines,
// a picture-frame border with relief, rows of symbols, pattern strips, or none) round an inner fill
// and picture. Besides the field this unit holds what the kinds are made of: the font-character and
// metafile symbols, the pattern strips with their geometry, and the placement of symbol rows.
//
// Lengths are tenths of a millimetre. Values read from damaged records are kept as read where the
// record writes them back; what cannot be drawn (zero lengths, unknown kinds or flank forms, counts no
// sheet could hold) draws nothing instead of dividing by zero or running without end.
#pragma once

#include "document/fields/FeldBasis.h"
#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/vcl/Colors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TFillInfo;
class TGPGraphicsPath;
class TGPImage;
class TImageInfos;
class TMyGraphics;
class TRahmenInfos;
class TShapeInfo;
struct TStripTiles;

enum TRahmenType : uint8_t { rtLinien, rtBild, rtSymbol, rtMuster, rtSchmuck };
enum TRBRahmenType : uint8_t { brtFlach, brtErhoben, brtVertieft };
enum TRSymbolArt : uint8_t { rsaTTFont, rsaEMFImage, rsaShape };
enum TRSVarGroesse : uint8_t { rsvGleich, rsvIKleiner, rsvIGroesser, rsvWKleiner, rsvWGroesser, rsvKleiner, rsvGroesser };
enum TRMusterType : uint8_t { rmType1, rmType2, rmType3, rmType4 };
enum TRSteigType : uint8_t {
    rstTypeA, rstTypeB, rstTypeC, rstTypeD, rstTypeE, rstTypeF, rstTypeG, rstTypeH, rstTypeI, rstTypeJ, rstTypeK
};

// ---------------------------------------------------------------- symbols

// One character of a font as a symbol: family, size in points, ARGB colour.
class TRSFontChar : public TObject {
public:
    // "!" of Wingdings, 20 points, black.
    TRSFontChar() = default;
    explicit TRSFontChar(TReader* Reader) { Read(Reader); }
    explicit TRSFontChar(const TRSFontChar* Source) { Assign(Source); }

    void Assign(const TRSFontChar* Source);
    // Records of sub-version 35 and older hold a whole point size and a Windows colour.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    // The character's outline at the origin on Graphics (em size: the point size in tenths of a
    // millimetre); owned by the caller.
    std::unique_ptr<TGPGraphicsPath> CreatePath(TMyGraphics* Graphics) const;

    const QString& FontName() const { return FName; }
    void SetFontName(const QString& Value) { FName = Value; }
    float FontSize() const { return FSize; }
    void SetFontSize(float Value) { FSize = Value; }
    ARGB FontColor() const { return FColor; }
    void SetFontColor(ARGB Value) { FColor = Value; }
    QChar Char() const { return FChar; }
    void SetChar(QChar Value) { FChar = Value; }

private:
    QString FName = QStringLiteral("Wingdings");
    float FSize = 20;
    ARGB FColor = 0xFF000000;
    QChar FChar = QLatin1Char('!');
};

// A metafile picture as a symbol, drawn stretched into a cell of Width x Height. The metafile is kept
// as its file bytes and drawn through the program's metafile converter.
class TRSMetaInfo : public TObject {
public:
    TRSMetaInfo(const QByteArray& Graphic, int32_t Width, int32_t Height);
    // The record after its leading Boolean (read by the owner).
    explicit TRSMetaInfo(TReader* Reader) { Read(Reader); }
    explicit TRSMetaInfo(const TRSMetaInfo* Source);

    void Read(TReader* Reader);
    // The leading Boolean True, the metafile as a binary value, height and width.
    void Write(TWriter* Writer) const;

    const QByteArray& EMF() const { return FEMF; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }

private:
    QByteArray FEMF;
    int32_t FHeight = 0;
    int32_t FWidth = 0;
};

// ---------------------------------------------------------------- pattern strips

// One pattern strip: a line round the four sides forming, over and over, a motif of length Laenge
// (straight runs on a baseline, two teeth and the flanks between them), in one colour or filled with
// gradient stripes cycling through a colour list.
class TRMusterInfo : public TObject {
public:
    TRMusterInfo() = default;
    explicit TRMusterInfo(TReader* Reader) { Read(Reader); }
    explicit TRMusterInfo(const TRMusterInfo* Source) { Copy(Source); }

    void Copy(const TRMusterInfo* Source);
    // Records of sub-version 32 and older hold whole numbers, percentages and Windows colours; a
    // colour count the rest of the stream cannot hold raises the read error.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    // Appends one side of the strip to Path, which already ends where the side starts: the top side
    // left to right (Unten false) or the bottom side right to left; the right side downwards (Links
    // false) or the left side upwards.
    void DrawMusterH(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Unten, float HoeheO, float HoeheU,
                     float MLaenge, float LDicke) const;
    void DrawMusterV(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Links, float HoeheO, float HoeheU,
                     float MLaenge, float LDicke) const;
    // The motifs of one side: Count motifs of Length each, the first from First along the side (its
    // low end whichever way the side runs).
    struct TSideMotifs {
        float First = 0;
        float Length = 0;
        int64_t Count = 0;
    };
    // DrawMusterH (Vertical false) or DrawMusterV limited to the motifs From to To - 1 in the order
    // the side runs, for painting a long side a piece at a time: the run before the first motif only
    // with From 0, the closing line only with To at or beyond the count; a piece from a later motif on
    // starts on the baseline. Returns the motifs of the whole side.
    TSideMotifs DrawMusterPart(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Vertical, bool Reverse,
                               float HoeheO, float HoeheU, float MLaenge, float LDicke, int64_t From,
                               int64_t To) const;
    // The preview along the top of OutRect (10 inside it), stroked in the strip's colour.
    void DrawMuster(TMyGraphics* Graphics, const TGPRectF& OutRect) const;
    // False for values no strip can be drawn with (lengths not finite, flank forms not known).
    bool Drawable() const;

    int32_t Typ() const { return FTyp; }
    void SetTyp(int32_t Value) { FTyp = Value; }
    ARGB Farbe() const { return FFarbe; }
    void SetFarbe(ARGB Value) { FFarbe = Value; }
    float Dicke() const { return FDicke; }
    void SetDicke(float Value) { FDicke = Value; }
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    bool Dynamisch() const { return FDynamisch; }
    void SetDynamisch(bool Value) { FDynamisch = Value; }
    float HoeheO() const { return FHoeheO; }
    void SetHoeheO(float Value) { FHoeheO = Value; }
    float HoeheU() const { return FHoeheU; }
    void SetHoeheU(float Value) { FHoeheU = Value; }
    float Laenge() const { return FLaenge; }
    void SetLaenge(float Value) { FLaenge = Value; }
    // Sections A (0) to I (8) as fractions of the motif length; the drawing takes I as the rest.
    float Abschnitt(int32_t Idx) const { return FAbschnitt[size_t(Idx)]; }
    void SetAbschnitt(int32_t Idx, float Value) { FAbschnitt[size_t(Idx)] = Value; }
    // Flanks B (0), D (1), F (2), H (3).
    int32_t Steigung(int32_t Idx) const { return FSteigung[size_t(Idx)]; }
    void SetSteigung(int32_t Idx, int32_t Value) { FSteigung[size_t(Idx)] = Value; }
    bool Colored() const { return FColored; }
    void SetColored(bool Value) { FColored = Value; }
    bool Oszilated() const { return FOszilated; }
    void SetOszilated(bool Value) { FOszilated = Value; }
    const std::vector<ARGB>& Colors() const { return FColors; }
    void SetColors(const std::vector<ARGB>& Value) { FColors = Value; }
    float ColorWidth() const { return FColorWidth; }
    void SetColorWidth(float Value) { FColorWidth = Value; }

    // The colours a coloured strip runs through: forward and back without repeating the ends when
    // oscillating over more than two colours.
    std::vector<ARGB> StripeColors() const;

private:
    void DrawMusterSide(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Vertical, bool Reverse, float HoeheO,
                        float HoeheU, float MLaenge, float LDicke) const;

    int32_t FTyp = rmType1;
    ARGB FFarbe = 0xFF008000;
    float FDicke = 2;
    float FAbstand = 50;
    bool FDynamisch = false;
    float FHoeheO = 25;
    float FHoeheU = 25;
    float FLaenge = 100;
    float FAbschnitt[9] = {0.12f, 0, 0.25f, 0, 0.25f, 0, 0.25f, 0, 0.13f};
    int32_t FSteigung[4] = {rstTypeA, rstTypeA, rstTypeA, rstTypeA};
    bool FColored = false;
    bool FOszilated = true;
    std::vector<ARGB> FColors = {0xFFFF0000, 0xFFFFFF00, 0xFF008000};
    float FColorWidth = 100;
};

// The most strips a frame holds: the frame page adds no more, and a file's further strips are read
// past and dropped. Each strip takes at least 0.1 mm on every side, so this many fill more than 5 cm of
// a frame's width; no label has use for more, and each costs its painting.
constexpr int32_t MaxMusterStreifen = 256;

// The strips of a frame from the outside inwards; a new list holds one default strip.
class TRMusterInfos : public TObject {
public:
    TRMusterInfos();
    int32_t Count() const { return int32_t(FInfos.size()); }
    // An index outside the list raises the list error.
    TRMusterInfo* GetInfo(int32_t Idx) const;
    void Add(std::unique_ptr<TRMusterInfo> Info) { FInfos.push_back(std::move(Info)); }
    void Clear() { FInfos.clear(); }
    // A count the rest of the stream cannot hold raises the read error and leaves the list empty;
    // strips beyond MaxMusterStreifen are read and dropped.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    void Copy(const TRMusterInfos* Source);

private:
    std::vector<std::unique_ptr<TRMusterInfo>> FInfos;
};

// ---------------------------------------------------------------- symbol placement

// Where one symbol of a symbol frame goes: its cell, its size as a factor (font characters and
// shapes; metafiles change the cell instead), its quarter turns (font characters and shapes), its
// mirroring (metafiles) and whether it is the vertical sides' symbol.
struct TSymbolCell {
    TGPRectF Cell;
    float Size = 1;
    int32_t Turn = 0;
    bool MirrorH = false;
    bool MirrorV = false;
    bool Vertical = false;
};

// The input of a placement: the output rect, the kind, the horizontal symbol's extents along (WH) and
// across (HH) its row, the vertical symbol's along (AV) and across (CV) its column, and for font
// characters the growth E of the columns' span (turned glyph width minus height).
struct TSymbolLayout {
    TRSymbolArt Art = rsaTTFont;
    TGPRectF R;
    float WH = 0, HH = 0, AV = 0, CV = 0, E = 0;
    float MinAbstand = 5;
    bool FixAbstand = false;
    bool Spiegeln = true;
    int32_t VarGroesse = rsvGleich;
    int32_t MinGroesse = 50;
};

struct TSymbolPlan {
    int32_t NH = 0, NV = 0;
    std::vector<TSymbolCell> Cells;
    TGPRectF InnerRect;
};

// Counts, spaces, sizes and turns the symbols of the four sides. A side whose count would be
// undefined (an extent and distance that round to 0) or larger than any sheet could show is empty.
TSymbolPlan PlanSymbole(const TSymbolLayout& L);

// ---------------------------------------------------------------- the field

class TFeldRahmen : public TFeldBasis {
public:
    TFeldRahmen(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldRahmen(const TFeldBasis* Source);
    TFeldRahmen(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldRahmen() override;

    // The kind as stored (values outside the five kinds paint nothing).
    int32_t RahmenType() const { return FRahmenType; }
    void SetRahmenType(int32_t Value) { FRahmenType = Value; }
    TRahmenInfos* LinienInfos() const { return FRahmenInfos.get(); }
    TRMusterInfos* MusterInfos() const { return FRMusterInfos.get(); }
    int32_t BilderRahmenType() const { return FRBRahmenType; }
    void SetBilderRahmenType(int32_t Value) { FRBRahmenType = Value; }
    int32_t BilderRahmenBreite() const { return FRahmenBreite; }
    void SetBilderRahmenBreite(int32_t Value) { FRahmenBreite = Value; }
    int32_t BilderRahmenFuellung() const { return FRFuellung; }
    void SetBilderRahmenFuellung(int32_t Value) { FRFuellung = Value; }
    TColor BilderRahmenFarbe() const { return FRFarbe; }
    void SetBilderRahmenFarbe(TColor Value) { FRFarbe = Value; }
    // A name the texture library does not know is kept (and written back); the border then stays unfilled.
    const QString& BilderRahmenName() const { return FRMusterName; }
    void SetRMusterName(const QString& Value);
    bool FuellungInnen() const { return FFuellInnen; }
    void SetFuellungInnen(bool Value) { FFuellInnen = Value; }
    TFillInfo* InnerFill() const { return FInnerFill.get(); }
    TImageInfos* InnerBild() const { return FInnerBild.get(); }
    bool ZeigeBild() const { return FZeigeBild; }
    void SetZeigeBild(bool Value) { FZeigeBild = Value; }
    bool RahmenAnBild() const { return FRahmenAnBild; }
    void SetRahmenAnBild(bool Value) { FRahmenAnBild = Value; }
    THAlignment HBildAusr() const { return FHBildAusr; }
    void SetHBildAusr(THAlignment Value) { FHBildAusr = Value; }
    TVAlignment VBildAusr() const { return FVBildAusr; }
    void SetVBildAusr(TVAlignment Value) { FVBildAusr = Value; }
    int32_t SymbolArt() const { return FRSymbolArt; }
    void SetSymbolArt(int32_t Value) { FRSymbolArt = Value; }
    TRSFontChar* SFontCharH() const { return FRSFontCharH.get(); }
    TRSFontChar* SFontCharV() const { return FRSFontCharV.get(); }
    TRSMetaInfo* SMetaInfoH() const { return FRSMetaInfoH.get(); }
    TRSMetaInfo* SMetaInfoV() const { return FRSMetaInfoV.get(); }
    TShapeInfo* SShapeInfoH() const { return FRSShapeInfoH.get(); }
    TShapeInfo* SShapeInfoV() const { return FRSShapeInfoV.get(); }
    bool SFontVert() const { return FRSFontVert; }
    void SetSFontVert(bool Value) { FRSFontVert = Value; }
    bool SShapeVert() const { return FRSShapeVert; }
    void SetSShapeVert(bool Value) { FRSShapeVert = Value; }
    bool SSpiegeln() const { return FRSSpiegeln; }
    void SetSSpiegeln(bool Value) { FRSSpiegeln = Value; }
    int32_t SMinAbstand() const { return FRSMinAbstand; }
    void SetSMinAbstand(int32_t Value) { FRSMinAbstand = Value; }
    bool SFixAbstand() const { return FRSFixAbstand; }
    void SetSFixAbstand(bool Value) { FRSFixAbstand = Value; }
    int32_t SVarGroesse() const { return FRSVarGroesse; }
    void SetSVarGroesse(int32_t Value) { FRSVarGroesse = Value; }
    int32_t SMinGroesse() const { return FRSMinGroesse; }
    void SetSMinGroesse(int32_t Value) { FRSMinGroesse = Value; }

    // Metafile symbols: a copy of Graphic in a cell of Width x Height.
    void CreateMetaInfoH(const QByteArray& Graphic, int32_t Width, int32_t Height);
    void CreateMetaInfoV(const QByteArray& Graphic, int32_t Width, int32_t Height);
    void FreeMetaInfoV() { FRSMetaInfoV.reset(); }
    void ChangeMusterInfosSize(int32_t) {}

    // The area inside the frame as the last paint left it.
    const TGPRectF& InnerRect() const { return FInnerRect; }
    // The frame into OutRect (centred on the origin), inset by the field's distance, turned with the field.
    void PaintRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect);

    // ---- virtual operations
    QString CalcFeldName() const override;
    void CopyValues(const TFeldBasis* Source) override;
    bool HasFilling() const override;
    void NewFilling(const QString& Filename) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetPaths() override;
    void UpdateUsedResources() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

private:
    void CreateParts();
    void InitDefaults();
    void AssignRahmen(const TFeldRahmen* Source);
    // Records of sub-version 13 and later (the picture's and the symbols' parts by the sub-version).
    void ReadV13(TReader* Reader);
    void ReadV12(TReader* Reader);
    void ReadBilderRahmen(TReader* Reader);
    void ReadSymbole(TReader* Reader, bool Current);
    std::unique_ptr<TRSMetaInfo> ReadMetaInfo(TReader* Reader);
    float MusterInset() const;

    void PaintInnen(TMyGraphics* Graphics, const TGPRectF& Rect);
    void PaintLinienRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void PaintBilderRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void PaintSymbolRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void PaintMusterRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void PaintColoredStrip(TMyGraphics* Graphics, const TRMusterInfo* Info, const TGPRectF& O, TStripTiles& Tiles);
    // The placement's input with the frame's own spacing, mirroring and size settings.
    TSymbolLayout SymbolLayout(TRSymbolArt Art, const TGPRectF& OutRect) const;
    void PaintFontSymbole(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void PaintMetaSymbole(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void PaintShapeSymbole(TMyGraphics* Graphics, const TGPRectF& OutRect);

    int32_t FRahmenType = rtLinien;
    TGPRectF FInnerRect;
    bool FFuellInnen = false;
    std::unique_ptr<TFillInfo> FInnerFill;
    std::unique_ptr<TImageInfos> FInnerBild;
    bool FZeigeBild = false;
    bool FRahmenAnBild = false;
    THAlignment FHBildAusr = halCenter;
    TVAlignment FVBildAusr = valCenter;
    std::unique_ptr<TRahmenInfos> FRahmenInfos;
    std::unique_ptr<TRMusterInfos> FRMusterInfos;
    int32_t FRBRahmenType = brtErhoben;
    int32_t FRahmenBreite = 50;
    int32_t FRFuellung = fueVerlauf;
    TColor FRFarbe = 0xC0C0C0;
    QString FRMusterName;
    TGPImage* FRMusterImage = nullptr;
    int32_t FRSymbolArt = rsaTTFont;
    bool FRSFontVert = false;
    std::unique_ptr<TRSFontChar> FRSFontCharH;
    std::unique_ptr<TRSFontChar> FRSFontCharV;
    std::unique_ptr<TRSMetaInfo> FRSMetaInfoH;
    std::unique_ptr<TRSMetaInfo> FRSMetaInfoV;
    bool FRSShapeVert = false;
    std::unique_ptr<TShapeInfo> FRSShapeInfoH;
    std::unique_ptr<TShapeInfo> FRSShapeInfoV;
    bool FRSSpiegeln = true;
    int32_t FRSMinAbstand = 5;
    bool FRSFixAbstand = false;
    int32_t FRSVarGroesse = rsvGleich;
    int32_t FRSMinGroesse = 50;
    // Painting runs on the UI thread and on the thread that renders display bitmaps.
    mutable std::recursive_mutex FLock;
};

// Registers the decorative frame field with the field factory.
void RegisterFeldRahmen();
