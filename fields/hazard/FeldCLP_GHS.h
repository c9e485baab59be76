// The hazard label field: a label after the CLP/GHS regulation placed on a label like any other field.
// It shows GHS pictograms or transport class labels, a signal word, product texts, the hazard (H,
// EUH) and precautionary (P) statements with their parameters, all inside an optional outer frame,
// divided into areas by one of five layouts (the simple layout and the split layouts A to D).
//
// The statement texts hold phrase references (fields/hazard/GHSSaetze.h) that are expanded only when
// the label is painted. The pictograms are references into the shared catalogue; the field never
// frees them. Painting keeps all its working state on the stack, so the zoom thread and the page may
// paint the same field at once.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TFontInfo;
class TGHSSymbol;
class TGPGraphicsPath;
class TMyGraphics;
class TPictureView;
class TReader;
class TWriter;

enum TCLP_GHSTyp : uint8_t { cgtEinfach, cgtAufteilungA, cgtAufteilungB, cgtAufteilungC, cgtAufteilungD };
enum TCLP_GHSSignal : uint8_t { cgs_Keins, cgs_Achtung, cgs_Gefahr };
enum TCLP_GHSSymbole : uint8_t { cgs_Einzeln, cgs_Gekachelt, cgs_Kompakt };
enum TCLP_GHSSymbolGroesse : uint8_t { cgsg_Optimal, cgsg_Relativ, cgsg_Fest };

// The plain values of a hazard label, read and written directly. Lengths in tenths of a millimetre,
// colours 32-bit ARGB.
struct TCLP_GHSWerte {
    TCLP_GHSTyp Typ = cgtEinfach;
    TCLP_GHSSignal Signalwort = cgs_Keins;
    int32_t SWortAlign = 1; // 0 left, 1 centre, 2 right
    bool Transport = false;
    TCLP_GHSSymbole Anordnung = cgs_Einzeln;
    float SymbAreaSize = 0.4f; // share of the content width (A, B) or height (C, D) for the pictograms
    TCLP_GHSSymbolGroesse SymbGroesse = cgsg_Optimal;
    float SymbFest = 300;
    float SymbRelativ = 0.067f;
    float SymbMin = 100;
    float SymbMax = 500;
    float SymbAbstand = 10;
    QString Text;
    QString Produktname;
    QString Untertitel;
    QString Menge;
    QString Firma;
    QString Zusatz;
    QString HSaetze;
    QString PSaetze;
    bool HUeberschr = false;
    bool PUeberschr = false;
    bool Trennlinie = false;
    bool Rahmen = true;
    uint32_t RaFarbe = 0xFF000000;
    float RaDicke = 2;
    bool RaRundung = false;
    bool ILinien = true;
    uint32_t ILFarbe = 0xFF808080;
    float ILDicke = 1;
    uint32_t Fuellung = 0xFFFFFFFF;

    bool operator==(const TCLP_GHSWerte&) const = default;
};

// The nine fonts of the label, in this order.
enum TCLP_GHSFont : uint8_t { cfTx, cfPN, cfUT, cfSW, cfMe, cfFi, cfZu, cfHS, cfPS };
inline constexpr int32_t CLP_GHSFontCount = 9;

class TFeldCLP_GHS : public TFeldBasis {
public:
    TFeldCLP_GHS(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    // A clone (same ID, for undo and the panel's before-image) and a copy moved by the offsets (ID 0).
    explicit TFeldCLP_GHS(const TFeldBasis* Source);
    TFeldCLP_GHS(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldCLP_GHS() override;

    TCLP_GHSWerte Werte;

    // The field's own font objects; Put assigns a description to it (the field keeps its object).
    TFontInfo* Font(TCLP_GHSFont Which) const { return FFonts[Which].get(); }
    void PutFont(TCLP_GHSFont Which, const TFontInfo* Value);

    // The selected pictograms of both kinds, ascending by ID, without duplicates.
    const std::vector<const TGHSSymbol*>& Symbole() const { return FSymbole; }
    void SelectSymbol(const TGHSSymbol* Symbol);
    void DeselectSymbol(const TGHSSymbol* Symbol);
    bool IsSymbolSelected(int32_t ID) const;
    // The pictograms the label draws: the selected ones of the field's kind (Transport), by ID.
    std::vector<const TGHSSymbol*> DrawSymbs() const;

    void AssignValues(const TFeldCLP_GHS* Source);

    // Painting (FeldCLP_GHSPaint.cpp). False when a hazard or precautionary statement line had no room
    // left in its area and was left out.
    bool PaintCLP_GHS(TMyGraphics* Graphics, const TGPRectF& OutRect) const;
    // Whether every statement line finds room at the field's size and fonts, laid out as for printing:
    // a label that leaves out a hazard statement must not go to the printer unnoticed.
    bool SaetzeVollstaendig() const;
    bool LeavesOutWhenPrinted() const override { return !SaetzeVollstaendig(); }

    // ---- virtual operations
    QString CalcFeldName() const override;
    void PaintSchatten(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    bool IsSpecial() const override { return true; }
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;

private:
    void CreateObjects();

    std::array<std::unique_ptr<TFontInfo>, CLP_GHSFontCount> FFonts;
    std::vector<const TGHSSymbol*> FSymbole;
};

// The closed rounded rectangle of the label's frame: corner radius 10 % of the shorter side, at most 30.
float CLPFrameRadius(const TGPRectF& Rect);

// Pictogram arrangement: which arrangement n pictograms take, the side s of one picture's square for
// an available length L and gap g, and the space n pictures take (length along, thickness across and
// the offset of the first picture across).
enum TCLPArrangement : uint8_t { caEinzeln, caGekachelt, caKompakt };
struct TCLPSymbolParams {
    bool Transport = false;
    TCLP_GHSSymbole Anordnung = cgs_Einzeln;
    TCLP_GHSSymbolGroesse SymbGroesse = cgsg_Optimal;
    float SymbFest = 300;
    float SymbRelativ = 0.067f;
    float SymbMin = 100;
    float SymbMax = 500;
    float FieldWidth = 0;
    float FieldHeight = 0;
};
TCLPArrangement SymbolAnordnung(const TCLPSymbolParams& P, int32_t N);
float SymbolSize(const TCLPSymbolParams& P, TCLPArrangement A, int32_t N, float L, float G);
void SymbolExtent(TCLPArrangement A, int32_t N, float S, float G, float& Offset, float& Length, float& Thickness);
// The squares of n pictures placed in Area as a row (Column false) or column; none for negative or
// non-finite sizes.
std::vector<TGPRectF> SymbolSquares(const TCLPSymbolParams& P, int32_t N, const TGPRectF& Area, float SymbAbstand,
                                    bool Column);

// Registers the hazard label field with the field factory.
void RegisterFeldCLP_GHS();
