// The program's document root: the one layout the user edits and prints, with the label sheet it is
// printed on, how the sheet is fed, the rule for a partly unprintable last row, the counters, copies,
// print date, print kind, printer and cut marks. It has one sheet kind with one page per label kind.
// It reads and writes its own part of the layout file in front of the layout base record, and writes
// the layout thumbnail.
#pragma once

#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"

#include <array>
#include <climits>
#include <functional>
#include <memory>

class TEtikettenBlatt;
class TMyGraphics;
class TPreview;

// The mail-merge settings, the variables and the program-wide counters A to D belong to the variables
// service above the document; it sets these at start-up (RegisterLayoutDienste). Unset hooks write
// and read nothing, so only a layout without them installed loses those records.
struct TLayoutDienste {
    std::function<void(TReader* Reader)> ReadSeriendruck;
    std::function<void(TWriter* Writer)> WriteSeriendruck;
    std::function<void(TReader* Reader)> ReadVariablen;
    std::function<void(TWriter* Writer)> WriteVariablen;
    // Counter 0 to 3: current, start, end, save flag, step.
    std::function<void(int Index, int32_t Akt, int32_t Start, int32_t Ende, bool Speichern, int32_t Schritt)>
        SetZaehler;
    std::function<int32_t(int Index)> GetSchrittweite;
};
extern TLayoutDienste LayoutDienste;

enum TDruckDatumQuelle : uint8_t { ddqTagesdatum, ddqOffset, ddqFestDatum };
enum TDruckArt : uint8_t { daGleich, daSeriendruck };

// The page of a label kind; the pages are made as TLayoutSeite, this type only names them.
class TTGAEtikett : public TLayoutSeite {
public:
    using TLayoutSeite::TLayoutSeite;
};

// The region of a label: fields larger than it end aligned to its right and bottom edges.
class TTGABereich : public TLayoutBereich {
public:
    using TLayoutBereich::TLayoutBereich;
    void CorrectFieldPos(TGPRectF& WinRect) const override;
};

class TTGALayout : public TLayoutBasis {
public:
    // Registers itself as the document's layout.
    explicit TTGALayout(TPreview* Preview = nullptr);
    ~TTGALayout() override;

    TPreview* Preview() const { return FPreview; }

    TEtikettenBlatt* EtikettenBlatt() const { return FEtikettenBlatt; }
    // Takes a pool sheet (or the default sheet) and fits the pages to it; Neu gives the regions their
    // default settings, otherwise they keep them and only change size.
    void SetEtikettenBlatt(TEtikettenBlatt* Value) { FEtikettenBlatt = Value; }
    void SetEtikett(bool Neu);
    bool BlattKippen() const { return FBlattKippen; }
    void SetBlattKippen(bool Value) { FBlattKippen = Value; }
    bool LetzteReihe() const { return FLetzteReihe; }
    void SetLetzteReihe(bool Value) { FLetzteReihe = Value; }
    float Unbedruckbar() const { return FUnbedruckbar; }
    void SetUnbedruckbar(float Value) { FUnbedruckbar = Value; }
    float FuellZugabe() const { return FFuellZugabe; }
    void SetFuellZugabe(float Value) { FFuellZugabe = Value; }
    int32_t StartWert(int i) const { return FStartWert[Idx(i)]; }
    void SetStartWert(int i, int32_t Value) { FStartWert[Idx(i)] = Value; }
    int32_t EndWert(int i) const { return FEndWert[Idx(i)]; }
    void SetEndWert(int i, int32_t Value) { FEndWert[Idx(i)] = Value; }
    int32_t Schrittweite(int i) const { return FSchrittweite[Idx(i)]; }
    void SetSchrittweite(int i, int32_t Value) { FSchrittweite[Idx(i)] = Value; }
    int32_t AktStand(int i) const { return FAktStand[Idx(i)]; }
    void SetAktStand(int i, int32_t Value) { FAktStand[Idx(i)] = Value; }
    bool WertSpeichern(int i) const { return FWertSpeichern[Idx(i)]; }
    void SetWertSpeichern(int i, bool Value) { FWertSpeichern[Idx(i)] = Value; }
    int32_t AnzKopien() const { return FAnzKopien; }
    void SetAnzKopien(int32_t Value) { FAnzKopien = Value; }
    TDruckDatumQuelle DruDatQuelle() const { return FDruDatQuelle; }
    void SetDruDatQuelle(TDruckDatumQuelle Value) { FDruDatQuelle = Value; }
    int32_t DruDatOffsetT() const { return FDruDatOffsetT; }
    void SetDruDatOffsetT(int32_t Value) { FDruDatOffsetT = Value; }
    int32_t DruDatOffsetW() const { return FDruDatOffsetW; }
    void SetDruDatOffsetW(int32_t Value) { FDruDatOffsetW = Value; }
    int32_t DruDatOffsetM() const { return FDruDatOffsetM; }
    void SetDruDatOffsetM(int32_t Value) { FDruDatOffsetM = Value; }
    int32_t DruDatOffsetJ() const { return FDruDatOffsetJ; }
    void SetDruDatOffsetJ(int32_t Value) { FDruDatOffsetJ = Value; }
    double DruDatFest() const { return FDruDatFest; }
    void SetDruDatFest(double Value) { FDruDatFest = Value; }
    TDruckArt DruckArt() const { return FDruckArt; }
    void SetDruckArt(TDruckArt Value) { FDruckArt = Value; }
    const QString& Drucker() const { return FDrucker; }
    void SetDrucker(const QString& Value) { FDrucker = Value; }
    bool DruSchnittMarken() const { return FDruSchnittMarken; }
    void SetDruSchnittMarken(bool Value) { FDruSchnittMarken = Value; }
    bool DruSchnittLinien() const { return FDruSchnittLinien; }
    void SetDruSchnittLinien(bool Value) { FDruSchnittLinien = Value; }
    float DruLinienDicke() const { return FDruLinienDicke; }
    void SetDruLinienDicke(float Value) { FDruLinienDicke = Value; }
    uint32_t DruLinienFarbe() const { return FDruLinienFarbe; }
    void SetDruLinienFarbe(uint32_t Value) { FDruLinienFarbe = Value; }

    TLayoutBasisSeite* Etikett1() const { return CalcEtikett1(); }
    TLayoutBasisSeite* Etikett2() const { return CalcEtikett2(); }
    TLayoutBasisSeite* CalcEtikett1() const;
    TLayoutBasisSeite* CalcEtikett2() const;
    TLayoutBereich* LayoutEtikett1() const { return CalcLayoutEtikett1(); }
    TLayoutBereich* LayoutEtikett2() const { return CalcLayoutEtikett2(); }
    TLayoutBereich* CalcLayoutEtikett1() const;
    TLayoutBereich* CalcLayoutEtikett2() const;
    int32_t AnzahlEtiketten() const;
    void AddEtikettSeite(int32_t ImageIdx, const QString& IconName, const QString& Name);
    // Every page's layers, grid and guide lines.
    void Clear();

    // Loads the counters into the program-wide counters A to D; a current value past its end restarts.
    void SetAktZaehler();
    // Takes the program-wide counters' steps back.
    void UpdateAktDelta();

    // Boolean True and label kind 1 painted by PaintProc as a PNG, one pixel per 0.2 mm; PaintProc
    // draws in layout units (tenths of a millimetre).
    void WriteLayoutThumbnail(TWriter* Writer, const std::function<void(TMyGraphics*)>& PaintProc) const;
    static void SkipLayoutThumbnail(TReader* Reader);

    // Labels of each kind that will be printed on one sheet; valid after UpdateDruckEtiketten.
    void UpdateDruckEtiketten();
    int32_t DruckEtiketten() const { return CalcDruckEtiketten(); }
    int32_t CalcDruckEtiketten() const;
    // False when too much of the label lies in the printer's unprintable bottom strip.
    bool CheckLastRow(const TGPRectF& EtiRect) const;
    // Landscape XOR fed turned.
    bool BlattDrehen() const;
    int32_t GetOrientation() const; // TPrinterOrientation
    double GetAktDruckDatum() const;
    // Clears Strings; then the label regions and "Komplettes Blatt" (none for the default layout).
    void GetPreviewTabs(TBereichListe& Strings) const;

    TLayoutBereich* CreateBereich() override;
    void _ReadV12(TReader* Reader) override;
    void ReadBlattArten(TReader* Reader) override;
    void ReadLayout(TReader* Reader) override;
    void WriteLayout(TWriter* Writer) override;
    void FillBereiche(TBereichListe& Strings) const override;
    TLayoutBasis* Clone() const override;
    void Assign(const TLayoutBasis* Source) override;
    TLayoutBereich* GetBereichAlt(int32_t Nr) const override;
    bool IsDefault() const override;
    void SetDefault() override;

private:
    struct TKopie {};
    // A clone: not the document's layout.
    TTGALayout(TPreview* Preview, TKopie);
    static int Idx(int i) { return i < 0 ? 0 : i > 3 ? 3 : i; }
    void FitFLinien(TLayoutBasisSeite* Seite) const;
    void ReadZaehler(TReader* Reader);

    TPreview* FPreview = nullptr;
    TLayoutBlatt* FBlatt = nullptr;
    TEtikettenBlatt* FEtikettenBlatt = nullptr;
    // A sheet read while no sheet pool exists; otherwise the pool owns what was read.
    std::unique_ptr<TEtikettenBlatt> FEigenesBlatt;
    bool FBlattKippen = false;
    bool FLetzteReihe = true;
    float FUnbedruckbar = 15;
    float FFuellZugabe = 0;
    std::array<int32_t, 4> FStartWert{1, 1, 1, 1};
    std::array<int32_t, 4> FEndWert{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    std::array<int32_t, 4> FSchrittweite{};
    std::array<int32_t, 4> FAktStand{1, 1, 1, 1};
    std::array<bool, 4> FWertSpeichern{true, true, true, true};
    int32_t FAnzKopien = 1;
    int32_t FDruckEtiketten1 = 0;
    int32_t FDruckEtiketten2 = 0;
    TDruckDatumQuelle FDruDatQuelle = ddqTagesdatum;
    int32_t FDruDatOffsetT = 0;
    int32_t FDruDatOffsetW = 0;
    int32_t FDruDatOffsetM = 0;
    int32_t FDruDatOffsetJ = 0;
    double FDruDatFest = 0;
    TDruckArt FDruckArt = daGleich;
    QString FDrucker;
    bool FDruSchnittMarken = false;
    bool FDruSchnittLinien = false;
    float FDruLinienDicke = 0.5f;
    uint32_t FDruLinienFarbe = 0xFF808080;
};
