// A label sheet: the paper the user prints on, with its format, orientation, label shape and one or two
// kinds of labels, each a regular grid that may be staggered. Its record inside sheet-list files,
// favourites and layout files, the ordering by which sheets are compared and sorted, the label
// positions, kind regions and bleed rectangles, the texts by which a sheet is shown, and (in
// EtikettenBlattPaint.cpp) how sheets and labels draw themselves.
//
// All lengths are tenths of a millimetre; label measures are Single, sheet sizes integers. The record
// has no version of its own: it is read against BlattVersion, which the enclosing reader sets.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TReader;
class TWriter;
class TStrings;
class TGPGraphics;
class TPrinter;
class TDeviceContext;

enum TEtikettenTyp : uint8_t {
    etRechteck1,
    etRechteck2,
    etAbgerundet1,
    etAbgerundet2,
    etKreis,
    etOval,
    etCD,
    etOrdner,
};
inline constexpr int EtikettenTypCount = etOrdner + 1;
enum TBlattAusr : uint8_t { ba_Hoch, ba_Quer };
enum TEtiVersatz : uint8_t { etvKein, etvSpalte, etvReihen };

// Sheet formats (FBlattFormat).
inline constexpr int8_t bfEndlos = -1;
inline constexpr int8_t bfFrei = 0;
inline constexpr int8_t bfDIN_A4 = 1;
inline constexpr int8_t bfDIN_A5 = 2;

// The version the sheet records are read against; every reader sets it from its file first.
extern int32_t BlattVersion;
// The version every sheet record is written in.
inline constexpr int32_t AktBlattVersion = 4;

// A length of a sheet or its labels as people read it in every window: kept and entered in tenths of a
// millimetre, so shown as millimetres with one decimal ("41,0"), without the unit.
QString SheetLength(double Zehntel);
bool HatZweiArten(TEtikettenTyp Typ);       // etRechteck2, etAbgerundet2
bool IstDurchmesserForm(TEtikettenTyp Typ); // etKreis, etCD: measured by a diameter
bool HatEckMarken(TEtikettenTyp Typ);       // rectangles, rounded, folder spines: cut marks, no staggering
bool IstVersetzbar(TEtikettenTyp Typ);      // etKreis, etOval, etCD
bool IstAbgerundet(TEtikettenTyp Typ);      // etAbgerundet1, etAbgerundet2

// The long type names of the type lists and the short ones of ArtName.
QString EtikettenTypName(TEtikettenTyp Typ);
QString EtikettenTypKurzName(TEtikettenTyp Typ);

// One label kind of a sheet; owned by its sheet.
class TEtikettenInfo : public TObject {
public:
    TEtikettenInfo() = default;
    explicit TEtikettenInfo(const TEtikettenInfo* EtikettenInfo);

    void _Read(TReader* Reader);
    void _Write(TWriter* Writer) const;
    void Assign(const TEtikettenInfo* Source);

    QString Bezeichnung(TEtikettenTyp EtikettenTyp) const;
    QString Masse() const;
    // The block of the plain grid.
    TGPRectF GetBereich() const;
    TGPRectF GetEtiRect(float X, float Y) const { return TGPRectF{X, Y, FBreite, FHoehe}; }
    // ClipRect and FillRect of the label in column Spalte and row Reihe (from 1) for a bleed of Zugabe,
    // limited by MaxRect; Gekippt when the sheet is printed turned by a quarter.
    void GetAllRects(int32_t Spalte, int32_t Reihe, float Zugabe, bool Gekippt, const TGPRectF& MaxRect,
                     const TGPRectF& EtiRect, TGPRectF& ClipRect, TGPRectF& FillRect) const;

    // Every label of this kind on a sheet of type Typ, row by row and within a row column by column:
    // column and row (from 1) and the top-left corner. Staggering applies to staggerable types only.
    using TEtikettVisit = std::function<void(int32_t Spalte, int32_t Reihe, float X, float Y)>;
    void ForEachEtikett(TEtikettenTyp Typ, const TEtikettVisit& Visit) const;
    // The same as a plain grid, whatever the staggering.
    void ForEachGitterEtikett(const TEtikettVisit& Visit) const;

    // Drawing (EtikettenBlattPaint.cpp).
    void DrawOutline(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& OutRect) const;
    void PaintFrame(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect) const;
    void PaintFrame(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& OutRect, bool Background) const;
    void PaintFrame(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, int32_t Spalte, int32_t Reihe, float Zugabe,
                    bool Gekippt, bool Background, const TGPRectF& MaxRect, const TGPRectF& EtiRect,
                    TGPRectF& FillRect) const;
    void PaintLastRowMarked(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect) const;
    void PaintSchnittMarken(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect, float Dicke,
                            uint32_t Farbe) const;
    void PaintSchnittLinien(TGPGraphics* Graphics, TEtikettenTyp EtikettenTyp, const TGPRectF& EtiRect, float Dicke,
                            uint32_t Farbe) const;

    float Breite() const { return FBreite; }
    void SetBreite(float Value) { FBreite = Value; }
    float Hoehe() const { return FHoehe; }
    void SetHoehe(float Value) { FHoehe = Value; }
    float RandLinks() const { return FRandLinks; }
    void SetRandLinks(float Value) { FRandLinks = Value; }
    float RandOben() const { return FRandOben; }
    void SetRandOben(float Value) { FRandOben = Value; }
    int32_t Spalten() const { return FSpalten; }
    void SetSpalten(int32_t Value) { FSpalten = Value; }
    float HorzAbst() const { return FHorzAbst; }
    void SetHorzAbst(float Value) { FHorzAbst = Value; }
    int32_t Reihen() const { return FReihen; }
    void SetReihen(int32_t Value) { FReihen = Value; }
    float VertAbst() const { return FVertAbst; }
    void SetVertAbst(float Value) { FVertAbst = Value; }
    bool Gedreht() const { return FGedreht; }
    void SetGedreht(bool Value) { FGedreht = Value; }
    float InnenKreis() const { return FInnenKreis; }
    void SetInnenKreis(float Value) { FInnenKreis = Value; }
    float GriffLoch() const { return FGriffLoch; }
    void SetGriffLoch(float Value) { FGriffLoch = Value; }
    TEtiVersatz Versatz() const { return FVersatz; }
    void SetVersatz(TEtiVersatz Value) { FVersatz = Value; }
    float VersRandL() const { return FVersRandL; }
    void SetVersRandL(float Value) { FVersRandL = Value; }
    float VersRandO() const { return FVersRandO; }
    void SetVersRandO(float Value) { FVersRandO = Value; }
    bool VersWeniger() const { return FVersWeniger; }
    void SetVersWeniger(bool Value) { FVersWeniger = Value; }

private:
    float FBreite = 1050;
    float FHoehe = 410;
    float FRandLinks = 0;
    float FRandOben = 50;
    int32_t FSpalten = 2;
    float FHorzAbst = 0;
    int32_t FReihen = 7;
    float FVertAbst = 0;
    bool FGedreht = false;
    float FInnenKreis = 410;
    float FGriffLoch = 600;
    TEtiVersatz FVersatz = etvKein;
    float FVersRandL = 0;
    float FVersRandO = 0;
    bool FVersWeniger = true;
};

// One sheet definition.
class TEtikettenBlatt : public TObject {
public:
    TEtikettenBlatt();
    // A copy of EtikettenBlatt (both kinds) whose StdEtikett is Standard; the defaults without one.
    TEtikettenBlatt(const TEtikettenBlatt* EtikettenBlatt, bool Standard);
    ~TEtikettenBlatt() override;
    TEtikettenBlatt(const TEtikettenBlatt&) = delete;
    TEtikettenBlatt& operator=(const TEtikettenBlatt&) = delete;

    // The sheet record against BlattVersion. A failed read raises the value stream's error and keeps
    // the values read so far.
    void _Read(TReader* Reader);
    void _Write(TWriter* Writer) const;
    // A list entry: True and the record when StdEtikett equals Standard, else nothing.
    void _Write(TWriter* Writer, bool Standard) const;
    // Everything but StdEtikett.
    void Assign(const TEtikettenBlatt* Source);

    void SetEtikettenTyp(TEtikettenTyp Value);
    bool HatZweiEtiArten() const { return HatZweiArten(FEtikettenTyp); }
    bool SindGleich(const TEtikettenBlatt* EtikettenBlatt) const;
    int32_t AktBlattBreite() const;
    int32_t AktBlattHoehe() const;

    QString ArtName() const;
    QString Bezeichnung() const;
    QString BlattBezeichnung(bool ZeigeMM) const;
    QString Verteilung(bool Versatz) const;
    QString SeitenFormat() const;
    QString SeitenGroesse() const;

    TGPRectF Etikett1Bereich(bool BlattDrehen) const;
    TGPRectF Etikett2Bereich(bool BlattDrehen) const;

    // Drawing (EtikettenBlattPaint.cpp).
    void DrawEtiketten(TGPGraphics* Graphics) const;
    void PaintSheet(TGPGraphics* Graphics, bool BlattDrehen) const;
    // Hatches the strips the printer cannot print, in sheet units (the printer scaled to tenths of a
    // millimetre).
    void PaintDruckbereich(TGPGraphics* Graphics, TPrinter* Printer, bool BlattDrehen) const;
    void PaintFrameEtikett1(TGPGraphics* Graphics, const TGPRectF& EtiRect) const;
    void PaintFrameEtikett2(TGPGraphics* Graphics, const TGPRectF& EtiRect) const;
    // Sets the printer's paper to BlattBreite × BlattHoehe.
    void SetPageSize(TPrinter* Printer) const;

    bool StdEtikett() const { return FStdEtikett; }
    void SetStdEtikett(bool Value) { FStdEtikett = Value; }
    int8_t BlattFormat() const { return FBlattFormat; }
    void SetBlattFormat(int8_t Value) { FBlattFormat = Value; }
    int32_t BlattHoehe() const { return FBlattHoehe; }
    void SetBlattHoehe(int32_t Value) { FBlattHoehe = Value; }
    int32_t BlattBreite() const { return FBlattBreite; }
    void SetBlattBreite(int32_t Value) { FBlattBreite = Value; }
    TBlattAusr Ausrichtung() const { return FAusrichtung; }
    void SetAusrichtung(TBlattAusr Value) { FAusrichtung = Value; }
    TEtikettenTyp EtikettenTyp() const { return FEtikettenTyp; }
    TEtikettenInfo* Etikett1() const { return FEtikett1.get(); }
    TEtikettenInfo* Etikett2() const { return FEtikett2.get(); }
    bool Abgerundet() const { return IstAbgerundet(FEtikettenTyp); }

private:
    bool FStdEtikett = false;
    int8_t FBlattFormat = bfDIN_A4;
    int32_t FBlattHoehe = 2970;
    int32_t FBlattBreite = 2100;
    TBlattAusr FAusrichtung = ba_Hoch;
    TEtikettenTyp FEtikettenTyp = etRechteck1;
    std::unique_ptr<TEtikettenInfo> FEtikett1;
    std::unique_ptr<TEtikettenInfo> FEtikett2;
};

// The sheet ordering: negative, zero or positive. Equality here is sheet equality everywhere.
int32_t CompareBlatt(const TEtikettenBlatt* A, const TEtikettenBlatt* B);
// The text of a sheet in lists; "???" for no sheet.
QString BlattText(const TEtikettenBlatt* Blatt);
// Clears Strings and adds the long type names with the type as object; the two-kind types only with
// MitZweiArten.
void FillAlleTypen(TStrings* Strings, bool MitZweiArten);
