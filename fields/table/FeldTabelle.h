// The table field: a grid of plain texts on an area field, with an optional row of column headers,
// per-column widths, fonts, alignments and fills, outer and separator lines, gaps between the cells,
// a frame or 3-D effect per cell and a shadow behind the cells. Lengths are tenths of a millimetre,
// colours ARGB. The base classes leave the kind of column object to a subclass (TGA_FeldTabelle).
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/vcl/VclTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TFillInfo;
class TFontInfo;
class TGPFont;
class TGPPen;
class TGPSolidBrush;
class TGPStringFormat;

// One group of lines of the grid.
struct TTabLinienInfo {
    bool tliZeige = false;
    float tliDicke = 0;
    uint32_t tliFarbe = 0;
    DashStyle tliStil = DashStyleSolid;
    bool operator==(const TTabLinienInfo&) const = default;
};
using PTabLinienInfo = TTabLinienInfo*;

enum TTabSpBreite : uint8_t { tsbFest, tsbRelativ, tsbAuto };
enum TInhEffekt : uint8_t { ieKein, ieRahmen, ieRahmenHoch, ieRahmenTief, ieErhaben, ieVertieft };

// A file refusing more columns than this is damaged: no label holds such a table, and reading it
// would first make every column.
inline constexpr int32_t MaxTabSpalten = 1000;
inline constexpr int32_t MaxTabZeilen = 100000;
// The cells a table holds at most (rows times columns): 100,000 rows of 10 columns, 1,000 rows of 1,000.
inline constexpr int64_t MaxTabZellen = 1000000;
// The characters a table's cells hold together at most: a million cells of sixteen letters each; more
// text than this never fits on a label and would cost hundreds of megabytes.
inline constexpr int64_t MaxTabZeichen = 16000000;
// Whether a table of Zeilen rows and Spalten columns is within these bounds.
inline bool TabelleImRahmen(int64_t Zeilen, int64_t Spalten)
{
    return Zeilen >= 0 && Spalten >= 0 && Zeilen <= MaxTabZeilen && Spalten <= MaxTabSpalten &&
        Zeilen * Spalten <= MaxTabZellen;
}
// What a table holds at most, as the editor says it when a change would pass it. A table is never made
// larger than these bounds, so that every table the program writes is one it reads again.
QString TabellenRahmenText();

// One column: header text and font, content font and alignments, width mode and fill.
class TTabSpalte : public TObject {
public:
    // Both fonts are copies of FeldFont; without one they are default font descriptions.
    explicit TTabSpalte(const TFontInfo* FeldFont = nullptr);
    ~TTabSpalte() override;
    TTabSpalte(const TTabSpalte&) = delete;
    TTabSpalte& operator=(const TTabSpalte&) = delete;

    void Assign(const TTabSpalte* Source);

    const QString& Titel() const { return FTitel; }
    void SetTitel(const QString& Value) { FTitel = Value; }
    // Nil when taken away by PutSpKFont(nullptr): the table font then applies unchanged.
    TFontInfo* SpKFont() const { return FSpKFont.get(); }
    void PutSpKFont(const TFontInfo* Value);
    TAlignment SpKHAlignment() const { return FSpKHAlignment; }
    void SetSpKHAlignment(TAlignment Value) { FSpKHAlignment = Value; }
    TTextLayout SpKVAlignment() const { return FSpKVAlignment; }
    void SetSpKVAlignment(TTextLayout Value) { FSpKVAlignment = Value; }
    TFontInfo* InhFont() const { return FInhFont.get(); }
    void PutInhFont(const TFontInfo* Value);
    TAlignment InhHAlignment() const { return FInhHAlignment; }
    void SetInhHAlignment(TAlignment Value) { FInhHAlignment = Value; }
    TTextLayout InhVAlignment() const { return FInhVAlignment; }
    void SetInhVAlignment(TTextLayout Value) { FInhVAlignment = Value; }
    bool WordBreak() const { return FWordBreak; }
    void SetWordBreak(bool Value) { FWordBreak = Value; }
    TTabSpBreite Breite() const { return FBreite; }
    void SetBreite(TTabSpBreite Value) { FBreite = Value; }
    float BreiteFest() const { return FBreiteFest; }
    void SetBreiteFest(float Value) { FBreiteFest = Value; }
    // Per cent of the free width; 0 takes an even share of what the others leave.
    float BreiteRelativ() const { return FBreiteRelativ; }
    void SetBreiteRelativ(float Value) { FBreiteRelativ = Value; }
    float BreiteMax() const { return FBreiteMax; }
    void SetBreiteMax(float Value) { FBreiteMax = Value; }
    TFillInfo* Fuellung() const { return FFuellung.get(); }
    bool FuellungKomplett() const { return FFKomplett; }
    void SetFuellungKomplett(bool Value) { FFKomplett = Value; }
    bool FuellungAuchSpK() const { return FFAuchSpK; }
    void SetFuellungAuchSpK(bool Value) { FFAuchSpK = Value; }
    int32_t SGInhColWidth() const { return FSGInhColWidth; }
    void SetSGInhColWidth(int32_t Value) { FSGInhColWidth = Value; }
    uint32_t Data() const { return FData; }
    void SetData(uint32_t Value) { FData = Value; }

    // The content, header and symbol fonts over the table font AktFontInfo, made on Graphics into
    // GPFont (replacing what it held); the brush, when given, takes the font colour.
    void GetInhFont(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* AktFontInfo,
                    TGPSolidBrush* FontBrush) const;
    void GetSpKFont(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* AktFontInfo,
                    TGPSolidBrush* FontBrush) const;
    void GetWingdings(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* AktFontInfo) const;
    // The format a cell of this column is drawn and measured with: its alignments and wrapping rule.
    void SetZellenFormat(TGPStringFormat* Format) const;

    // ---- virtual operations
    virtual void _Read(TReader* Reader);
    virtual void _Write(TWriter* Writer) const;
    virtual std::unique_ptr<TTabSpalte> Clone() const;
    // The record variants serve rows from a data source, which tables here never have.
    virtual void DrawZelle(TMyGraphics*, const TGPStringFormat*, const TGPFont*, const TGPFont*, const TGPSolidBrush*,
                           const TGPRectF&, int32_t /*Index*/)
    {}
    virtual void DrawZelle(TMyGraphics*, const TGPStringFormat*, const TGPFont*, const TGPFont*, const TGPSolidBrush*,
                           const TGPRectF&, const QString& /*Inhalt*/)
    {}
    virtual float GetAutoBreite(const TFontInfo*, TMyGraphics*, std::unique_ptr<TGPFont>&, std::unique_ptr<TGPFont>&,
                                int32_t /*Records*/)
    {
        return 0;
    }
    // The widest text of Inhalte in the content font, at most BreiteMax.
    virtual float GetAutoBreite(const TFontInfo* AktFontInfo, TMyGraphics* Graphics, std::unique_ptr<TGPFont>& FontInh,
                                std::unique_ptr<TGPFont>& Wingdings, const QStringList& Inhalte);
    virtual void GetAutoHoehen(const TFontInfo*, TMyGraphics*, std::unique_ptr<TGPFont>&, std::unique_ptr<TGPFont>&,
                               int32_t /*Records*/, float /*Breite*/, std::vector<float>& /*Hoehen*/)
    {}
    // Raises Hoehen[r] to the height of text r laid out at most Breite wide.
    virtual void GetAutoHoehen(const TFontInfo* AktFontInfo, TMyGraphics* Graphics, std::unique_ptr<TGPFont>& FontInh,
                               std::unique_ptr<TGPFont>& Wingdings, const QStringList& Inhalte, float Breite,
                               std::vector<float>& Hoehen);

private:
    // Name, when given, replaces the family.
    void MakeFont(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* Eigen,
                  const TFontInfo* AktFontInfo, TGPSolidBrush* FontBrush, const QString& Name = QString()) const;

    QString FTitel;
    std::unique_ptr<TFontInfo> FSpKFont;
    TAlignment FSpKHAlignment = taLeftJustify;
    TTextLayout FSpKVAlignment = tlCenter;
    std::unique_ptr<TFontInfo> FInhFont;
    TAlignment FInhHAlignment = taLeftJustify;
    TTextLayout FInhVAlignment = tlCenter;
    bool FWordBreak = false;
    TTabSpBreite FBreite = tsbFest;
    float FBreiteFest = 200;
    float FBreiteRelativ = 50;
    float FBreiteMax = 1000;
    std::unique_ptr<TFillInfo> FFuellung;
    bool FFKomplett = false;
    bool FFAuchSpK = false;
    int32_t FSGInhColWidth = 64;
    uint32_t FData = 0;
};

class TFeldTabelle : public TFeldFlaeche {
public:
    ~TFeldTabelle() override;

    // ---- the table's settings
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    // The region's current font when the parent font is used (and the table has a region), else its own.
    const TFontInfo* TextFontInfo() const;
    void SetTextFontInfo(const TFontInfo* Value);
    // The region's current font; nil without a region.
    const TFontInfo* ParentFont() const;
    float HorzAbstand() const { return FHorzAbstand; }
    void SetHorzAbstand(float Value) { FHorzAbstand = Value; }
    float VertAbstand() const { return FVertAbstand; }
    void SetVertAbstand(float Value) { FVertAbstand = Value; }
    PTabLinienInfo HorzAussen() const { return FHorzAussen.get(); }
    PTabLinienInfo HorzTrenn() const { return FHorzTrenn.get(); }
    PTabLinienInfo VertAussen() const { return FVertAussen.get(); }
    PTabLinienInfo VertTrenn() const { return FVertTrenn.get(); }
    bool AuchSpKoepfe() const { return FAuchSpKoepfe; }
    void SetAuchSpKoepfe(bool Value) { FAuchSpKoepfe = Value; }
    TFillInfo* ZWrFuellung() const { return FZWrFuellung.get(); }
    bool ZwrSpKoepfe() const { return FZwrSpKoepfe; }
    void SetZwrSpKoepfe(bool Value) { FZwrSpKoepfe = Value; }
    bool SpKZeigen() const { return FSpKZeigen; }
    void SetSpKZeigen(bool Value) { FSpKZeigen = Value; }
    TFillInfo* SpKFuellung() const { return FSpKFuellung.get(); }
    bool SpKKomplett() const { return FSpKKomplett; }
    void SetSpKKomplett(bool Value) { FSpKKomplett = Value; }
    bool SpKHoeheAuto() const { return FSpKHoeheAuto; }
    void SetSpKHoeheAuto(bool Value) { FSpKHoeheAuto = Value; }
    float SpKHoeheFix() const { return FSpKHoeheFix; }
    void SetSpKHoeheFix(float Value) { FSpKHoeheFix = Value; }
    // The header row height of the last painting.
    float SpKHoeheAkt() const { return FSpKHoeheAkt; }
    bool InhHoeheAuto() const { return FInhHoeheAuto; }
    void SetInhHoeheAuto(bool Value) { FInhHoeheAuto = Value; }
    float InhHoeheMin() const { return FInhHoeheMin; }
    void SetInhHoeheMin(float Value) { FInhHoeheMin = Value; }
    float InhHoeheMax() const { return FInhHoeheMax; }
    void SetInhHoeheMax(float Value) { FInhHoeheMax = Value; }
    float InhHoeheFix() const { return FInhHoeheFix; }
    void SetInhHoeheFix(float Value) { FInhHoeheFix = Value; }
    float HorzTextAbst() const { return FHorzTextAbst; }
    void SetHorzTextAbst(float Value) { FHorzTextAbst = Value; }
    float VertTextAbst() const { return FVertTextAbst; }
    void SetVertTextAbst(float Value) { FVertTextAbst = Value; }
    bool InhSchatten() const { return FInhSchatten; }
    void SetInhSchatten(bool Value) { FInhSchatten = Value; }
    // Opacity 0..1.
    float InhStaerke() const { return FInhStaerke; }
    void SetInhStaerke(float Value) { FInhStaerke = Value; }
    float InhVersatz() const { return FInhVersatz; }
    void SetInhVersatz(float Value) { FInhVersatz = Value; }
    TInhEffekt InhEffekt() const { return FInhEffekt; }
    void SetInhEffekt(TInhEffekt Value) { FInhEffekt = Value; }
    float InhRahmenDicke() const { return FInhRahmenDicke; }
    void SetInhRahmenDicke(float Value) { FInhRahmenDicke = Value; }
    uint32_t InhRahmenFarbe() const { return FInhRahmenFarbe; }
    void SetInhRahmenFarbe(uint32_t Value) { FInhRahmenFarbe = Value; }
    DashStyle InhRahmenStil() const { return FInhRahmenStil; }
    void SetInhRahmenStil(DashStyle Value) { FInhRahmenStil = Value; }
    bool InhRahmenSpK() const { return FInhRahmenSpK; }
    void SetInhRahmenSpK(bool Value) { FInhRahmenSpK = Value; }
    int32_t MinZeilen() const { return FMinZeilen; }
    void SetMinZeilen(int32_t Value) { FMinZeilen = Value; }
    bool DynBreite() const { return FDynBreite; }
    void SetDynBreite(bool Value) { FDynBreite = Value; }
    bool DynHoehe() const { return FDynHoehe; }
    void SetDynHoehe(bool Value) { FDynHoehe = Value; }
    float HorzFeldAbst() const { return FHorzFeldAbst; }
    void SetHorzFeldAbst(float Value) { FHorzFeldAbst = Value; }
    float VertFeldAbst() const { return FVertFeldAbst; }
    void SetVertFeldAbst(float Value) { FVertFeldAbst = Value; }
    THAlignment HorzFeldAusr() const { return FHorzFeldAusr; }
    void SetHorzFeldAusr(THAlignment Value) { FHorzFeldAusr = Value; }
    TVAlignment VertFeldAusr() const { return FVertFeldAusr; }
    void SetVertFeldAusr(TVAlignment Value) { FVertFeldAusr = Value; }
    bool FesterInhalt() const { return FFesterInhalt; }
    void SetFesterInhalt(bool Value) { FFesterInhalt = Value; }

    // ---- columns and contents; a bad index raises the list error
    int32_t SpAnzahl() const { return static_cast<int32_t>(FSpalten.size()); }
    TTabSpalte* GetSpalte(int32_t Index) const;
    TTabSpalte* Spalten(int32_t Index) const { return GetSpalte(Index); }
    // Replaces the column at Index by Spalte (taken over); its contents stay.
    void SetSpalte(int32_t Index, std::unique_ptr<TTabSpalte> Spalte);
    void DeleteSpalte(int32_t Index);
    void MoveSpalte(int32_t FromIndex, int32_t ToIndex);
    int32_t AnzZeilen() const { return FAnzZeilen; }
    const QStringList& Inhalte(int32_t Spalte) const;
    QString Inhalt(int32_t Spalte, int32_t Zeile) const;
    void SetInhalt(int32_t Spalte, int32_t Zeile, const QString& Text);
    // Takes AnzZeilen rows from the editor: list c becomes the texts of column c, padded with empty
    // texts or cut to the row count; missing lists leave their columns empty. Contents past the bounds
    // above are refused (EInvalidOperation with TabellenRahmenText) and the table stays as it was; so
    // are a cell's text and a column that would pass them.
    void SetInhalte(int32_t AnzZeilen, const std::vector<QStringList>& Spalten);
    // The characters all cells hold together.
    int64_t Zeichen() const;

    // Copies every table setting and the contents of Source, not its columns.
    void AssignTabelle(const TFeldTabelle* Source);
    // Replaces the columns by clones of Source's.
    void AssignSpalten(const TFeldTabelle* Source);

    // ---- virtual operations
    void CopyValues(const TFeldBasis* Source) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    // The field shadow under the whole field; a table whose area follows it shades that area instead.
    void PaintSchatten(TMyGraphics* Graphics) override;
    void PutHeight(float Value) override;
    void PutWidth(float Value) override;
    // The header, gap and column fills hold structures and pictures as the area's fill does.
    void RemoveImagePathInfos() override;
    void UpdateUsedResources() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    // Lays out and draws the table into R (the content rectangle in the field's centred frame).
    virtual void PaintTabelle(TMyGraphics* Graphics, const TGPRectF& R);
    // The row count of contents that are not fixed; no source of such rows exists here.
    virtual int32_t GetRecords() const { return 0; }
    // A column and its empty texts at the end, or at Index.
    virtual void AddSpalte();
    virtual void InsertSpalte(int32_t Index);

protected:
    TFeldTabelle(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldTabelle(const TFeldBasis* Source);
    TFeldTabelle(const TFeldBasis* Source, float OffsetX, float OffsetY);
    // A new column of the subclass's kind with fonts copied from FeldFont.
    virtual std::unique_ptr<TTabSpalte> NewSpalte(const TFontInfo* FeldFont) const = 0;
    bool PaintsDesignName() const override { return false; }

private:
    struct TLayout;
    // Whether the table may be painted in bands of its rows at once (PaintRowBands): plain colours,
    // no cell effect, no shadow. A band is at least BandMinZeilen rows of pixels high.
    bool InBaendernMalbar() const;
    static constexpr int BandMinZeilen = 512;
    void InitParts();
    void CheckSpalte(int32_t Index) const;
    // The settings from the font to the header fill, in the current or the old (Alt) layout.
    void ReadTabelle(TReader* Reader, bool Alt);
    // The content rectangle inside RelRect: area line and field distances taken off.
    TGPRectF TabellenRect() const;
    void PaintSchattenRect(TMyGraphics* Graphics, const TGPRectF& Rect);
    void MessenLayout(TMyGraphics* Graphics, const TGPRectF& R, TLayout& L);
    void PaintDynFlaeche(TMyGraphics* Graphics, const TGPRectF& R, const TLayout& L);
    void PaintZellen(TMyGraphics* Graphics, const TLayout& L);
    void PaintSpaltenKoepfe(TMyGraphics* Graphics, const TLayout& L);
    void PaintZwischenraeume(TMyGraphics* Graphics, const TLayout& L);
    void PaintGitterlinien(TMyGraphics* Graphics, const TLayout& L);
    void PaintZellenSchatten(TMyGraphics* Graphics, const TLayout& L);
    void PaintZellenEffekt(TMyGraphics* Graphics, const TLayout& L, const TGPRectF& Z);

    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    float FHorzAbstand = 10;
    float FVertAbstand = 10;
    std::unique_ptr<TTabLinienInfo> FHorzAussen;
    std::unique_ptr<TTabLinienInfo> FHorzTrenn;
    std::unique_ptr<TTabLinienInfo> FVertAussen;
    std::unique_ptr<TTabLinienInfo> FVertTrenn;
    bool FAuchSpKoepfe = true;
    std::unique_ptr<TFillInfo> FZWrFuellung;
    bool FZwrSpKoepfe = true;
    bool FSpKZeigen = true;
    std::unique_ptr<TFillInfo> FSpKFuellung;
    bool FSpKKomplett = false;
    bool FSpKHoeheAuto = true;
    float FSpKHoeheFix = 50;
    float FSpKHoeheAkt = 0;
    bool FInhHoeheAuto = true;
    float FInhHoeheMin = 30;
    float FInhHoeheMax = 200;
    float FInhHoeheFix = 30;
    float FHorzTextAbst = 1;
    float FVertTextAbst = 1;
    bool FInhSchatten = false;
    float FInhStaerke = 0.5f;
    float FInhVersatz = 30;
    TInhEffekt FInhEffekt = ieKein;
    float FInhRahmenDicke = 10;
    uint32_t FInhRahmenFarbe = 0xFFFFFF00;
    DashStyle FInhRahmenStil = DashStyleSolid;
    bool FInhRahmenSpK = true;
    int32_t FMinZeilen = 0;
    bool FDynBreite = false;
    bool FDynHoehe = false;
    float FHorzFeldAbst = 5;
    float FVertFeldAbst = 5;
    THAlignment FHorzFeldAusr = halCenter;
    TVAlignment FVertFeldAusr = valTop;
    std::vector<std::unique_ptr<TTabSpalte>> FSpalten;
    bool FFesterInhalt = true;
    int32_t FAnzZeilen = 0;
    std::vector<QStringList> FInhalte;
};
