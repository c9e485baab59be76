// The nutrition table field: the document's nutrition data as a table on a label, with a title, a
// header row, one row per shown nutrient, notes under the rows and up to four languages side by side.
//
// The field stores only how the table looks; the nutrients, amounts and texts come from NWKInfos()
// and are re-read by UpdateValues. The table is laid out anew on every paint.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "fields/nutrition/NWKInfos.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/VclTypes.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TFillInfo;
class TFontInfo;
class TMyGraphics;
class TRahmenInfos;
class TReader;
class TWriter;

enum TNWKTabSpArt : uint8_t { tsaText, tsa100G, tsa100P, tsaPortG, tsaPortP };
inline constexpr int32_t NWKTabSpaltenAnzahl = 5;
enum TNWKTabZeTrenner : uint8_t { tztKeiner, tztZeile, tztGruppe };
enum TNWKTabZeFuellung : uint8_t { tzfKeine, tzfZeile, tzfWechselZ, tzfWechselG };
enum TNWKTabFillFrom : uint8_t { tffAussen, tffInnen };
enum TNWKTabFillTo : uint8_t { tftKomplett, ftfAussen, tftInnen };
enum TNWKTabNRVDarst : uint8_t { nrvdNurProz, nrvdSterne, nrvdGleicheZ, nrvdEigeneZ };
enum TNWKHinwZeigen : uint8_t { hzNein, hzInTab, hzUnter };

class TNWKTabSpalten;

// One column of a table; lengths in tenths of a millimetre.
class TNWKTabSpalte : public TObject {
public:
    TNWKTabSpalte(TNWKTabSpalten* Parent, TNWKTabSpArt Art, float Breite);
    ~TNWKTabSpalte() override;

    TNWKTabSpArt SpaltenArt() const { return FSpaltenArt; }
    float Breite() const { return FBreite; }
    void PutBreite(float Value)
    {
        FBreite = Value;
        FTextBreite = Value - 10.0f;
    }
    float TextBreite() const { return FTextBreite; }
    // Shown, and not a percent column while the percentages stand in the amount columns.
    bool Sichtbar() const;
    TAlignment GetHAlignment() const { return FSpaltenArt == tsaText ? taLeftJustify : taRightJustify; }
    // The heading: the own title with "$" for the standard heading and "#" for the reference quantity.
    QString GetKopfText(bool RIstattRM, int32_t PortSterne, int32_t RMSterne) const;

    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    void Copy(const TNWKTabSpalte* Source);

    bool Anzeigen = false;
    QString Titel;
    std::unique_ptr<TFillInfo> Fuellung;
    bool FKomplett = true;
    bool FAuchSpK = false;
    float Abstand = 20.0f;
    bool Trennlinie = true;
    float TrennLDicke = 3.0f;
    ARGB TrennLFarbe = 0xFF000000;
    // Layout results of the last paint.
    float TrennPos = 0;
    float SpaPos = 0;
    float TextPos = 0;

private:
    TNWKTabSpalten* FParent;
    TNWKTabSpArt FSpaltenArt;
    float FBreite = 0;
    float FTextBreite = -10.0f;
};

class TNWKTabSpalten : public TObject {
public:
    TNWKTabSpalten();
    ~TNWKTabSpalten() override;

    TNWKTabSpalte* GetSpalte(TNWKTabSpArt Idx) const { return FSpalten[Idx].get(); }
    // Percentages appear somewhere, so the reference-intake note is due.
    bool RMSichtbar() const;
    // Places the visible columns right-aligned in TabRect; the names column takes the rest.
    void UpdateColPos(const TGPRectF& TabRect);

    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    void Copy(const TNWKTabSpalten* Source);

    bool InkludeRM = false;
    bool RMNeueZeile = false;

private:
    std::array<std::unique_ptr<TNWKTabSpalte>, NWKTabSpaltenAnzahl> FSpalten;
};

// One row of a table, for one nutrient entry (not owned).
class TNWKTabZeile : public TObject {
public:
    explicit TNWKTabZeile(TNWKAngabeBasis* Angabe);
    TNWKAngabeBasis* Angabe() const { return FAngabe; }
    // Label and amount in one cell: the amount goes right of the label's block instead of its last line.
    bool WertUmbr() const { return FWertUmbr; }
    // The four value texts for a way of showing reference-value percentages.
    void CreateTexte(const TNWKTabSpalten* Spalten, TNWKTabNRVDarst NRVDarst, int32_t NRVSterne);

    QString Text;
    QString W100, P100, WPort, PPort;

private:
    TNWKAngabeBasis* FAngabe;
    bool FWertUmbr;
};

// The entries with a negligible amount, for the note that names them.
class TNWKGerMengen : public TObject {
public:
    void Add(TNWKAngabeBasis* Angabe) { FAngaben.push_back(Angabe); }
    void Clear() { FAngaben.clear(); }
    int32_t Count() const { return static_cast<int32_t>(FAngaben.size()); }
    QString GetText(const TNWKSprachenInfo* Sprache) const;

private:
    std::vector<TNWKAngabeBasis*> FAngaben;
};

using TNWKTabZeilen = std::vector<std::unique_ptr<TNWKTabZeile>>;

class TFeldNWKTabelle : public TFeldFlaeche {
public:
    TFeldNWKTabelle(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldNWKTabelle(const TFeldBasis* Source);
    TFeldNWKTabelle(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldNWKTabelle() override;

    // Rebuilds the rows from the nutrition data.
    void UpdateValues() override;
    // Sets every row's label again after a change of language or separator.
    void UpdateSprachen();
    // A text in every used language: slot A, then each used slot with its separator.
    QString TextInSprachen(const std::function<QString(const TNWKSprachenInfo*)>& Text) const;

    const TNWKTabZeilen& TabZeilen() const { return FTabZeilen; }
    const TNWKTabZeilen& Vitamine() const { return FVitamine; }
    const TNWKTabZeilen& Minerale() const { return FMinerale; }
    bool HatVitOrMin() const { return FHatVitOrMin; }
    TNWKTabSpalten* TabSpalten() const { return FTabSpalten.get(); }
    TNWKTabSpalten* VMSpalten() const { return FVMSpalten.get(); }
    TFontInfo* FontInfo() const { return FFontInfo.get(); }

    const TNWKSprachenInfo* Sprache(int32_t Slot) const { return FSprachen[static_cast<size_t>(Slot)]; }
    // Slot 0 to 3 (A to D); nil stands for no language.
    void SetSprache(int32_t Slot, const TNWKSprachenInfo* Value);

    QString CalcFeldName() const override { return QStringLiteral("NW-Tabelle"); }
    void PaintSchatten(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetPaths() override;
    bool PaintsFlaeche() const override { return false; }

    // The stored look of the table, edited in place by the property frames.
    bool DynBreite = false;
    bool DynHoehe = false;
    float HorzFeldAbst = 0;
    float VertFeldAbst = 0;
    bool UmrahmungZeigen = false;
    float AbstandO = 100.0f, AbstandR = 20.0f, AbstandU = 20.0f, AbstandL = 20.0f;
    TNWKTabFillFrom AbstFuellVon = tffAussen;
    TNWKTabFillTo AbstFuellBis = ftfAussen;
    bool TabRahmenZeigen = true;
    TTextLayout InhVAlignment = tlTop;
    QString TrennerB = QStringLiteral(" / "), TrennerC = QStringLiteral(" / "), TrennerD = QStringLiteral(" / ");
    QString Titel = QStringLiteral("Ernährungs-Navigation");
    bool TitelInTab = true;
    float TitelAbstand = 20.0f;
    bool TitelTLinie = true;
    float TitelTLDicke = 4.0f;
    ARGB TitelTLFarbe = 0xFF000000;
    float KZeAbstand = 0;
    bool KZeTrennlinie = true;
    float KZeTrLiDicke = 2.0f;
    ARGB KZeTrLiFarbe = 0xFF000000;
    TNWKTabZeTrenner ZeAbstTrenner = tztKeiner;
    float ZeAbstand = 20.0f;
    TNWKTabZeTrenner ZeTrLiTrenner = tztKeiner;
    float ZeTrLiDicke = 2.0f;
    ARGB ZeTrLiFarbe = 0xFF000000;
    TNWKTabZeFuellung ZeFuellung = tzfWechselG;
    bool PortStern = true;
    QString PortHinweis;
    TNWKHinwZeigen PortHinwZeigen = hzInTab;
    float PortTabAbstand = 40.0f;
    bool RIstattRM = false;
    bool RMStern = true;
    float HinwAbstand = 0;
    bool HinwTrennlinie = true;
    float HinwTrLiDicke = 2.0f;
    ARGB HinwTrLiFarbe = 0xFF000000;
    bool VMInTab = true;
    bool VMGruppeAnz = false;
    bool VMNRVNeueZeile = false;
    bool VMNRVStern = true;
    bool VMNRVMitRM = false;
    float NRVZeAbstand = 0;
    float NRVZeTrLiDicke = 2.0f;
    ARGB NRVZeTrLiFarbe = 0xFF000000;
    float VMAbstand = 20.0f;
    bool VMRahmenZeigen = true;
    bool VMKZeTrennlinie = true;
    float VMKZeAbstand = 0;
    float VMKZeTrLiDicke = 2.0f;
    ARGB VMKZeTrLiFarbe = 0xFF000000;
    TNWKTabZeTrenner VMZeAbstTrenner = tztZeile;
    float VMZeAbstand = 0;
    TNWKTabZeTrenner VMZeTrLiTrenner = tztZeile;
    float VMZeTrLiDicke = 2.0f;
    ARGB VMZeTrLiFarbe = 0xFF000000;
    TNWKTabZeFuellung VMZeFuellung = tzfWechselG;

    std::unique_ptr<TRahmenInfos> Umrahmung, TabRahmen, VMRahmen;
    std::unique_ptr<TFillInfo> AbstandFuellung, TabFuellung, TitelFuellung, KZeFuellung, ZeFuellungA, ZeFuellungB,
        HinwFuellung, NRVZeFuellung, VMFuellung, VMKZeFuellung, VMZeFuellungA, VMZeFuellungB;
    std::unique_ptr<TFontInfo> TitelFont, KZeTextInfo, VMKZeTextInfo;

    // The portion note of the table: its own text with "#" and "@", or the document's package note.
    QString GetPortHinweis() const;

protected:
    std::unique_ptr<TFontInfo> FFontInfo;

private:
    void CreateTabellenObjekte();
    void AssignTabelle(const TFeldNWKTabelle* Source);
    void UpdateZeilenText(TNWKTabZeile* Zeile) const;
    void PaintTabelle(TMyGraphics* Graphics, const TGPRectF& R);
    void UpdateSterne();

    std::unique_ptr<TNWKTabSpalten> FTabSpalten, FVMSpalten;
    std::array<const TNWKSprachenInfo*, 4> FSprachen{};
    TNWKTabZeilen FTabZeilen, FVitamine, FMinerale;
    bool FGerMengenExtra = false;
    TNWKGerMengen FGerMengenListe;
    bool FHatVitOrMin = false;
    int32_t FAnzSterne = 0, FPortSterne = 0, FRMSterne = 0, FNRVSterne = 0;
};

void RegisterFeldNWKTabelle();
