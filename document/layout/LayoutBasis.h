// The document root with its sheet kinds, the label pages of a kind and the label regions of a
// page: sizes, bleed, margins, fills and fonts, and their records in the layout file.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/printing/PaperSizes.h"
#include "platform/rtl/Object.h"

#include <QFlags>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TFillInfo;
class TFontInfo;
class TGPGraphicsPath;
class TGPPen;
class TLayer;
class TLayoutBasis;
class TLayoutBasisSeite;
class TLayoutBlatt;
class TMyGraphics;
class TObjPool;
class TReader;
class TWriter;

// The number of a sheet kind (0 to 6), also stored in field records for their region.
using TBlattArt = uint8_t;
// The type of a region on its page (0 to 6); the page's regions are sorted by it.
using TBereichTyp = uint8_t;

enum TAnschnSeite { asLinks = 0x1, asOben = 0x2, asRechts = 0x4, asUnten = 0x8 };
Q_DECLARE_FLAGS(TAnschnSeiten, TAnschnSeite)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnschnSeiten)

// View flags of the main window that page, region and field painting read.
struct TAnsichtFlags {
    bool Printing = false;   // a print run is under way
    bool DesignView = false; // fields show as drafts, page backgrounds are left out
};
// Each thread has its own: the user interface's are the window's, and the zoom worker paints with those its
// round was queued under, whatever a print or the draft view sets meanwhile.
extern constinit thread_local TAnsichtFlags AnsichtFlags;

// The layout's bleed: whether it is on, and its widths.
struct TAnschnittBreiten {
    bool An = false;
    float Links = 0;
    float Oben = 0;
    float Rechts = 0;
    float Unten = 0;
    // Takes the bleed off the sides of Rect given; upside down the right and bottom bleeds lie at the start.
    void Trim(TGPRectF& Rect, TAnschnSeiten Sides, bool Gedreht) const;
};

// A strings target of the FillBereiche operations: names with their region or page.
struct TBereichListe {
    QStringList Names;
    std::vector<TObject*> Objects;
    void Clear()
    {
        Names.clear();
        Objects.clear();
    }
    void AddObject(const QString& Name, TObject* Obj)
    {
        Names.append(Name);
        Objects.push_back(Obj);
    }
};

// ---------------------------------------------------------------- region

class TLayoutBereich : public TObject {
public:
    TLayoutBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, int32_t ImageIdx, const QString& IconName,
                   const QString& Name);
    ~TLayoutBereich() override;
    TLayoutBereich(const TLayoutBereich&) = delete;
    TLayoutBereich& operator=(const TLayoutBereich&) = delete;

    TLayoutBereich* This() { return this; }
    TBereichTyp BereichTyp() const { return FBereichTyp; }
    TLayoutBasisSeite* Seite() const { return FSeite; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    float Breite() const { return FBreite; }
    float Hoehe() const { return FHoehe; }
    float BlattBreite() const { return CalcBlattBreite(); }
    float BlattHoehe() const { return CalcBlattHoehe(); }
    float OffsetX() const { return FOffsetX; }
    void PutOffsetX(float Value);
    float OffsetY() const { return FOffsetY; }
    void PutOffsetY(float Value);
    const TGPRectF& BereichRect() const { return FBereichRect; }
    const TGPRectF& PaintRect() const { return FPaintRect; }
    bool Rueckseite() const { return FRueckseite; }
    void SetRueckseite(bool Value) { FRueckseite = Value; }
    bool KeineFuellung() const { return FKeineFuellung; }
    void SetKeineFuellung(bool Value) { FKeineFuellung = Value; }
    bool FlipShow() const { return FFlipShow; }
    void SetFlipShow(bool Value) { FFlipShow = Value; }
    bool FlipPrint() const { return FFlipPrint; }
    void SetFlipPrint(bool Value) { FFlipPrint = Value; }
    bool Gedreht() const { return FGedreht; }
    void SetGedreht(bool Value) { FGedreht = Value; }
    float RandLinks() const { return FRndLinks; }
    void SetRandLinks(float Value) { FRndLinks = Value; }
    float RandRechts() const { return FRndRechts; }
    void SetRandRechts(float Value) { FRndRechts = Value; }
    float RandOben() const { return FRndOben; }
    void SetRandOben(float Value) { FRndOben = Value; }
    float RandUnten() const { return FRndUnten; }
    void SetRandUnten(float Value) { FRndUnten = Value; }
    TAnschnSeiten AnschnSeiten() const { return FAnschnSeiten; }
    void SetAnschnSeiten(TAnschnSeiten Value) { FAnschnSeiten = Value; }
    TFillInfo* Fuellung() const { return FFuellung.get(); }
    // Takes ownership; nil keeps the current fill.
    void PutFuellung(TFillInfo* Value);
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    // Takes the font's values and stops following the page's font.
    void SetFontInfo(const TFontInfo* Value);
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TFontInfo* CurrentFontInfo() const { return GetCurrentFontInfo(); }
    TFontInfo* ParentFontInfo() const { return GetParentFontInfo(); }
    int32_t ImageIdx() const { return CalcImageIdx(); }
    const QIcon& DlgIcon() const { return CalcDlgIcon(); }

    // ---- size and place (each rebuilds both rectangles)
    void ChangeSize(float Breite, float Hoehe);
    void ChangeSize(float Breite, float Hoehe, float OffsetX, float OffsetY);
    void ChangeSize(float Breite, float Hoehe, bool Gekippt);
    void SetValues(float Breite, float Hoehe, float OffsetX, float OffsetY)
    {
        ChangeSize(Breite, Hoehe, OffsetX, OffsetY);
    }
    void SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender);
    void SetDefault(float Breite, float Hoehe, float OffsetX, float OffsetY, float HorzRaender, float VertRaender);
    void SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender, bool Gekippt);
    void SetDefault(const QString& Name, float Breite, float Hoehe, float Unused1, float Unused2, bool FlipShow,
                    bool FlipPrint, bool Rueckseite, TAnschnSeiten AnschnSeiten);
    void SetDefaultValues();
    void MoveToOffset();
    void MoveBack();
    void UpdateMousePos(float& X, float& Y) const;
    bool PtIsInBereichRect(const TGPPointF& Point) const;

    // Bleed widths of the page on the region's bleed sides.
    int32_t BeschnittL() const;
    int32_t BeschnittO() const;
    int32_t BeschnittR() const;
    int32_t BeschnittU() const;

    TGPRectF InnerRect() const { return CalcInnerRect(); }
    TGPRectF CalcInnerRect() const;
    TGPRectF GetOrgInnerRect() const;
    TGPRectF GitterRect() const { return CalcGitterRect(); }
    TGPRectF CalcGitterRect() const;
    TGPRectF OuterRect() const { return CalcOuterRect(); }
    TGPRectF CalcOuterRect() const;

    void PaintHintergrund(TMyGraphics* Graphics, const TGPRectF& FillRect);
    void PaintHintergrund(TMyGraphics* Graphics, float OffL, float OffT, float OffR, float OffB);
    void PaintFliped(TMyGraphics* Graphics, const std::function<void(TMyGraphics*)>& PaintProc);
    void LoadIcon(const QString& IconName);
    void RemoveImagePathInfos();

    // The region record (sub-version 13 on; older ones through _ReadV12).
    void _Read(TReader* Reader);
    void _Write(TWriter* Writer) const;

    // ---- virtual operations
    virtual float CalcBlattBreite() const { return FBreite; }
    virtual float CalcBlattHoehe() const { return FHoehe; }
    virtual const QIcon& CalcDlgIcon() const { return FDlgIcon; }
    virtual int32_t CalcImageIdx() const { return FImageIdx; }
    virtual void EmptyHook(TObject*) {}
    virtual void ReadAbmessungen(TReader* Reader);
    virtual void WriteAbmessungen(TWriter* Writer) const;
    virtual void _ReadV2(TReader* Reader);
    virtual void _ReadV12(TReader* Reader);
    virtual float AktRandOben() const { return FRndOben; }
    virtual float AktRandUnten() const { return FRndUnten; }
    virtual void Assign(const TLayoutBereich* Source) { CopyValues(Source); }
    virtual TLayoutBereich* Clone() const;
    // The region as the zoom worker's clones see it, made on the main thread as a round is queued: its
    // size, place, margins and flags, the font it shows now as a font of its own, and the layout's bleed and
    // the page's trim widths as they are now. It has no page: a paint on the worker reads nothing of the
    // page or layout, which the main thread goes on changing and may free.
    std::unique_ptr<TLayoutBereich> WorkerCopy() const;
    // Moves a field rectangle so that it does not start left of or above the outer rectangle.
    virtual void CorrectFieldPos(TGPRectF& WinRect) const;
    virtual TFontInfo* GetCurrentFontInfo() const;
    virtual TFontInfo* GetParentFontInfo() const;
    virtual bool InBereich(const TLayoutBereich* Bereich) const { return Bereich == this; }
    virtual void PaintAnschnitte(TMyGraphics* Graphics);
    virtual void PaintHintergrund(TMyGraphics* Graphics);
    virtual void PaintMarkierungen(TMyGraphics* Graphics, bool ToOrgPos, bool Gedreht);
    virtual void UpdateUsedResources();

protected:
    void CopyValues(const TLayoutBereich* Source);

private:
    // What a worker copy keeps of its page and layout.
    struct TSeitenWerte {
        TAnschnittBreiten Anschnitt;
        int32_t BeschnittL = 0;
        int32_t BeschnittO = 0;
        int32_t BeschnittR = 0;
        int32_t BeschnittU = 0;
    };
    void SetRects(float X, float Y);
    TLayoutBasis* Layout() const;
    void TrimBleed(TGPRectF& Rect, bool Gedreht) const;

    TBereichTyp FBereichTyp;
    TLayoutBasisSeite* FSeite;
    QString FName;
    float FBreite = 0;
    float FHoehe = 0;
    float FOffsetX = 0;
    float FOffsetY = 0;
    TGPRectF FBereichRect{};
    TGPRectF FPaintRect{};
    bool FRueckseite = false;
    bool FKeineFuellung = false;
    bool FFlipShow = false;
    bool FFlipPrint = false;
    bool FGedreht = false;
    float FRndLinks = 0;
    float FRndRechts = 0;
    float FRndOben = 0;
    float FRndUnten = 0;
    TAnschnSeiten FAnschnSeiten;
    std::unique_ptr<TFillInfo> FFuellung;
    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    int32_t FImageIdx;
    QIcon FDlgIcon;
    std::optional<TSeitenWerte> FSeitenWerte; // a worker copy's
};

// The region being edited; nil while the whole sheet is shown.
extern TLayoutBereich* AktBereich;

// ---------------------------------------------------------------- page

class TLayoutBasisSeite : public TObject {
public:
    TLayoutBasisSeite(TLayoutBasis* Layout, TLayoutBlatt* Blatt, int32_t Index, const QString& Name);
    ~TLayoutBasisSeite() override;
    TLayoutBasisSeite(const TLayoutBasisSeite&) = delete;
    TLayoutBasisSeite& operator=(const TLayoutBasisSeite&) = delete;

    TLayoutBasis* Layout() const { return FLayout; }
    TLayoutBlatt* Blatt() const { return FBlatt; }
    TBlattArt BlattArt() const { return CalcBlattArt(); }
    TBlattArt CalcBlattArt() const;
    int32_t Index() const { return FIndex; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TFillInfo* Fuellung() const { return FFuellung.get(); }
    // Takes ownership of the fill.
    void SetFuellung(TFillInfo* Value);
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    void PutFontInfo(const TFontInfo* Value);
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TAnschnSeiten AnschnSeiten() const { return FAnschnSeiten; }
    void SetAnschnSeiten(TAnschnSeiten Value) { FAnschnSeiten = Value; }
    const TGPRectF& FullRect() const { return FFullRect; }
    const TGPRectF& FillRect() const { return FFillRect; }
    int32_t SeitenID() const { return FSeitenID; }
    void SetSeitenID(int32_t Value) { FSeitenID = Value; }
    int32_t BeschnittL() const { return FBeschnittL; }
    void SetBeschnittL(int32_t Value) { FBeschnittL = Value; }
    int32_t BeschnittO() const { return FBeschnittO; }
    void SetBeschnittO(int32_t Value) { FBeschnittO = Value; }
    int32_t BeschnittR() const { return FBeschnittR; }
    void SetBeschnittR(int32_t Value) { FBeschnittR = Value; }
    int32_t BeschnittU() const { return FBeschnittU; }
    void SetBeschnittU(int32_t Value) { FBeschnittU = Value; }
    float Breite() const { return CalcBreite(); }
    float Hoehe() const { return CalcHoehe(); }
    TFontInfo* CurrentFontInfo() const { return CalcCurrentFontInfo(); }
    TFontInfo* ParentFontInfo() const { return CalcParentFontInfo(); }

    // ---- regions
    void AddBereich(TLayoutBereich* Bereich);
    int32_t AnzahlBereiche() const;
    // The region at Index; nil at or beyond the count.
    TLayoutBereich* GetBereiche(int32_t Index) const;
    TLayoutBereich* Bereiche(int32_t Index) const { return GetBereiche(Index); }
    // Replaces without freeing the old region; nothing at or beyond the count.
    void SetBereiche(int32_t Index, TLayoutBereich* Value);
    void DelBereich(int32_t Index);
    // The first region whose paint rectangle holds the point, else the first region.
    TLayoutBereich* GetBereich(float X, float Y) const;

    float DruckBreite() const;
    float DruckHoehe() const;
    void TrimBleed(TGPRectF& Rect, TAnschnSeiten Sides, bool Gedreht) const;
    void ExtendBleed(TGPRectF& Rect, TAnschnSeiten Sides) const;
    void PaintInnereMarkierungen(TMyGraphics* Graphics);
    void SetDefaultValues();
    void RemoveImagePathInfos();
    void UpdateUsedResources();

    // ---- virtual operations
    virtual float CalcBreite() const;
    virtual TFontInfo* CalcCurrentFontInfo() const;
    virtual float CalcHoehe() const;
    virtual TFontInfo* CalcParentFontInfo() const;
    // The page base record.
    virtual void _Read(TReader* Reader);
    virtual void _Write(TWriter* Writer);
    virtual int32_t AnzLayer() const { return 0; }
    virtual void Assign(const TLayoutBasisSeite* Source);
    virtual void ChangeSize(float Breite, float Hoehe);
    virtual TLayoutBasisSeite* Clone() const = 0;
    virtual void DelFelder() = 0;
    virtual void EmptyLayer() = 0;
    virtual void FillBereiche(TBereichListe& Strings) const;
    virtual void MoveFelderTo(TLayer* Layer) = 0;
    virtual void PaintHintergrund(TMyGraphics* Graphics);
    virtual void PaintHintergrund(TMyGraphics* Graphics, const TGPRectF& FillRect);
    virtual void PaintHintergrund(TMyGraphics* Graphics, TLayoutBereich* Bereich);
    virtual void PaintObjekt(TMyGraphics*, TObject*, TObject*) {}
    virtual void ReadLayer(TReader* Reader) = 0;
    virtual void WriteLayer(TWriter* Writer) = 0;

protected:
    friend class TLayoutBlatt;
    void SetIndex(int32_t Value) { FIndex = Value; }

private:
    TLayoutBasis* FLayout;
    TLayoutBlatt* FBlatt;
    int32_t FIndex;
    QString FName;
    std::unique_ptr<TFillInfo> FFuellung;
    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    std::unique_ptr<TObjPool> FBereiche;
    TAnschnSeiten FAnschnSeiten;
    TGPRectF FFullRect{};
    TGPRectF FFillRect{};
    int32_t FSeitenID = 0;
    int32_t FBeschnittL = 0;
    int32_t FBeschnittO = 0;
    int32_t FBeschnittR = 0;
    int32_t FBeschnittU = 0;
};

// ---------------------------------------------------------------- sheet kind

class TLayoutBlatt : public TObject {
public:
    // The root is not kept.
    TLayoutBlatt(TLayoutBasis* Layout, TBlattArt BlattArt);
    ~TLayoutBlatt() override;
    TLayoutBlatt(const TLayoutBlatt&) = delete;
    TLayoutBlatt& operator=(const TLayoutBlatt&) = delete;

    TBlattArt BlattArt() const { return FBlattArt; }
    int32_t SortIdx() const { return FSortIdx; }
    const std::vector<TLayoutBasisSeite*>& Seiten() const { return FSeiten; }
    TLayoutBasisSeite* Seite(int32_t Index) const;
    // Takes ownership and sets the page's position.
    void AddSeite(TLayoutBasisSeite* Seite);
    // Takes the page out without freeing it; the pages behind it move up.
    void DelSeite(TLayoutBasisSeite* Seite);
    TLayoutBereich* GetBereich(int32_t Bereich) const;
    int32_t AnzAlleLayer() const;
    void ReadLayer(TReader* Reader);
    void WriteLayer(TWriter* Writer);
    void RemoveImagePathInfos();
    void SetDefaultValues() { Reset(); }
    void UpdateUsedResources();

    virtual bool ReadSeiten(TReader* Reader);
    virtual void WriteSeiten(TWriter* Writer);
    virtual bool _Read(TReader* Reader);
    virtual void _Write(TWriter* Writer) { WriteSeiten(Writer); }
    virtual void Reset();

private:
    TBlattArt FBlattArt;
    int32_t FSortIdx = 0;
    std::vector<TLayoutBasisSeite*> FSeiten;
};

// ---------------------------------------------------------------- root

class TLayoutBasis : public TObject {
public:
    TLayoutBasis();
    ~TLayoutBasis() override;
    TLayoutBasis(const TLayoutBasis&) = delete;
    TLayoutBasis& operator=(const TLayoutBasis&) = delete;

    float Breite() const { return FBreite; }
    void SetBreite(float Value) { FBreite = Value; }
    float Hoehe() const { return FHoehe; }
    void SetHoehe(float Value) { FHoehe = Value; }
    bool Anschnitte() const { return FAnschnitte; }
    void SetAnschnitte(bool Value) { FAnschnitte = Value; }
    float AnschnLinks() const { return FAnschnLinks; }
    void SetAnschnLinks(float Value) { FAnschnLinks = Value; }
    float AnschnRechts() const { return FAnschnRechts; }
    void SetAnschnRechts(float Value) { FAnschnRechts = Value; }
    float AnschnOben() const { return FAnschnOben; }
    void SetAnschnOben(float Value) { FAnschnOben = Value; }
    float AnschnUnten() const { return FAnschnUnten; }
    void SetAnschnUnten(float Value) { FAnschnUnten = Value; }
    bool AddAnschnitte() const { return FAddAnschnitte; }
    void SetAddAnschnitte(bool Value) { FAddAnschnitte = Value; }
    bool AktAddAnschnitte() const { return FAnschnitte && FAddAnschnitte; }
    bool Schnittmarken() const { return FSchnittmarken; }
    void SetSchnittmarken(bool Value) { FSchnittmarken = Value; }
    uint32_t SchnittmFarbe() const { return FSchnittmFarbe; }
    void SetSchnittmFarbe(uint32_t Value) { FSchnittmFarbe = Value; }
    bool AvailSheetSizes() const { return FAvailSheetSizes; }
    void SetAvailSheetSizes(bool Value) { FAvailSheetSizes = Value; }
    const QString& SelDrucker() const { return FSelDrucker; }
    void SetSelDrucker(const QString& Value) { FSelDrucker = Value; }
    TSheetSize SelBlattFormat() const { return FSelBlattFormat; }
    void SetSelBlattFormat(TSheetSize Value) { PutSelBlattFormat(Value); }
    TSheetSize AktBlattFormat() const { return FAktBlattFormat; }
    void SetAktBlattFormat(TSheetSize Value) { FAktBlattFormat = Value; }
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    void PutFontInfo(const TFontInfo* Value);
    TGPGraphicsPath* Raender() const { return FRaender.get(); }
    TObjPool* BlattArten() const { return FBlattArten.get(); }

    TLayoutBlatt* GetBlatt(TBlattArt BlattArt) const;
    TLayoutBlatt* AddBlattArt(TBlattArt BlattArt);
    void Clear();
    TLayoutBasisSeite* GetSeite(int32_t SeitenIdx) const { return GetSeite(0, SeitenIdx); }
    TLayoutBasisSeite* GetSeite(int32_t BlattArt, int32_t SeitenIdx) const;
    int32_t AnzAlleLayer() const;
    void RemoveImagePathInfos();
    void _Write(TWriter* Writer) { WriteLayout(Writer); }

    float GetAnschnittLinks() const { return FAnschnitte ? FAnschnLinks : 0; }
    float GetAnschnittRechts() const { return FAnschnitte ? FAnschnRechts : 0; }
    float GetAnschnittOben() const { return FAnschnitte ? FAnschnOben : 0; }
    float GetAnschnittUnten() const { return FAnschnitte ? FAnschnUnten : 0; }
    TAnschnittBreiten AnschnittBreiten() const
    {
        return {FAnschnitte, FAnschnLinks, FAnschnOben, FAnschnRechts, FAnschnUnten};
    }
    float DruckBreite() const;
    float DruckHoehe() const;
    TGPRectF GetPageRect() const;
    TGPRectF GetBlattRect() const;
    TGPRectF GetPrintRect() const;
    TGPRectF SeitenHaelfteOben() const;
    TGPRectF SeitenHaelfteUnten() const;
    // Trims Rect by the bleed of the given sides; Gedreht: the region lies upside down.
    void TrimBleed(TGPRectF& Rect, TAnschnSeiten Sides, bool Gedreht) const;

    // ---- virtual operations
    virtual void ExtendBleed(TGPRectF&, TAnschnSeiten) const {}
    virtual TLayoutBlatt* CreateBlatt(TBlattArt BlattArt);
    virtual TLayoutBereich* CreateBereich();
    virtual void _ReadV2(TReader*) {}
    virtual void _ReadV12(TReader* Reader);
    virtual void ReadSeiten(TReader* Reader);
    virtual void ReadBlattArten(TReader* Reader);
    virtual void ReadLayout(TReader* Reader);
    virtual void WriteBlattArten(TWriter* Writer);
    virtual void WriteLayout(TWriter* Writer);
    virtual void PutSelBlattFormat(TSheetSize Value);
    // Reads the root; any error ends the read with False and keeps what was read.
    virtual bool _Read(TReader* Reader);
    virtual void FillBereiche(TBereichListe&) const {}
    virtual void FillBereiche(TBlattArt BlattArt, TBereichListe& Strings) const;
    virtual void Assign(const TLayoutBasis* Source);
    virtual TLayoutBasis* Clone() const = 0;
    virtual TLayoutBereich* GetBereich(int32_t Bereich) const { return GetBereich(0, 0, Bereich); }
    virtual TLayoutBereich* GetBereich(int32_t SeitenIdx, int32_t Bereich) const
    {
        return GetBereich(0, SeitenIdx, Bereich);
    }
    virtual TLayoutBereich* GetBereich(int32_t BlattArt, int32_t SeitenIdx, int32_t Bereich) const;
    virtual TLayoutBereich* GetBereichAlt(int32_t Nr) const = 0;
    virtual bool IsDefault() const { return FBreite == 0 || FHoehe == 0; }
    virtual void SetDefault();
    virtual void ReadLayer(TReader* Reader);
    virtual void Reset();
    virtual void UpdateUsedResources();
    virtual void WriteLayer(TWriter* Writer);

private:
    float FBreite = 0;
    float FHoehe = 0;
    bool FAnschnitte = false;
    float FAnschnLinks = 0;
    float FAnschnRechts = 0;
    float FAnschnOben = 0;
    float FAnschnUnten = 0;
    bool FAddAnschnitte = false;
    bool FSchnittmarken = false;
    uint32_t FSchnittmFarbe = 0;
    bool FAvailSheetSizes = true;
    QString FSelDrucker;
    TSheetSize FSelBlattFormat = ssUnknown;
    TSheetSize FAktBlattFormat = ssUnknown;
    std::unique_ptr<TFontInfo> FFontInfo;
    std::unique_ptr<TGPGraphicsPath> FRaender;
    std::unique_ptr<TObjPool> FBlattArten;
};

// The layout of the open document; field records resolve their region in it. Set by the program
// layout when it is made.
TLayoutBasis* DocumentLayout();
void SetDocumentLayout(TLayoutBasis* Layout);

// The name of the printer currently chosen; set by the printer object.
extern std::function<QString()> CurrentPrinterNameHook;
