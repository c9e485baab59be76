// The nutrition icon field: front-of-pack "Tönnchen" (small barrels), one per nutrient, each with the
// nutrient's name, its amount per 100 g or per portion and its share of the reference intake in a
// highlighted percent area, with the portion text, the per-100 text and the reference-intake footnote
// around them inside an optional border.
//
// The field stores only how the barrels look; amounts and texts come from NWKInfos() on every paint.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>

#include <memory>

class TFeldSchatten;
class TFillInfo;
class TFontInfo;
class TMyGraphics;
class TNWKAngabeBasis;
class TRahmenInfos;
class TReader;
class TWriter;

enum TTonDarstArt : uint8_t {
    tdaEnergie100,
    tdaEnergiePort,
    tdaEnergieVert,
    tdaEnergieHorz,
    tdaEnergieKombi,
    tdaEnergie2,
    tdaGruppe5,
    tdaGruppe6,
};
enum TTonProzForm : uint8_t {
    tpfKeine,
    tpfBereich,
    tpfAngepasst,
    tpfRechteck,
    tpfAbgerundet,
    tpfAchteck,
    tpfKreis,
    tpfEllipse,
    tpfOval,
    tpfTonne,
    tpfLinse,
};
enum TP100Lage : uint8_t { pglUnterET, pglUnterAT, pglOben };

class TFeldNWKTonne : public TFeldFlaeche {
public:
    TFeldNWKTonne(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldNWKTonne(const TFeldBasis* Source);
    TFeldNWKTonne(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldNWKTonne() override;

    QString CalcFeldName() const override { return QStringLiteral("NW-Tönnchen"); }
    void PaintSchatten(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetPaths() override;
    bool PaintsFlaeche() const override { return false; }

    // The portion text, the per-100 text (with or without the energy value) and the footnote.
    QString GetPortText() const;
    QString GetText100(bool MitWert) const;
    QString GetRMText() const;
    // Whether a barrel of the entry shows a percent area.
    bool HatProzBereich(const TNWKAngabeBasis* Angabe, bool Portion) const;

    TTonDarstArt TonDarstArt = tdaEnergie2;
    float TonAbstand = 10.0f;
    bool PortAngaben = true;
    float ZusAbstand = 10.0f;
    bool Umrahmung = true;
    bool UmrLinie = true;
    bool UmrFuellInnen = false;
    float UmrAbstandO = 50.0f, UmrAbstandR = 50.0f, UmrAbstandU = 50.0f, UmrAbstandL = 50.0f;
    float TonBreite = 160.0f;
    float TonHoehe = 250.0f;
    bool TonRahmenZeigen = false;
    bool TonRahLinie = true;
    bool WertInProzBer = false;
    int32_t ProzSterne = 1;
    TTonProzForm ProzForm = tpfEllipse;
    float ProzFormHoehe = 100.0f;
    float ProzFormBreite = 150.0f;
    float ProzFormLage = 40.0f;
    float ProzFormSteg = 0.0f;
    bool ProzLinie = true;
    float ProzLDicke = 5.0f;
    ARGB ProzLFarbe = 0xFF808080;
    QString PortText;
    int32_t PortSterne = 0;
    bool PortEinzeilig = true;
    bool PortGebogen = false;
    bool RMAnzeigen = true;
    QString RMText;
    bool RMGedreht = false;
    TP100Lage P100Lage = pglOben;
    QString P100Text;
    int32_t P100Sterne = 0;
    bool P100Einzeilig = true;
    bool P100Gebogen = false;

    std::unique_ptr<TRahmenInfos> UmrForm, TonRahmen, TonForm;
    std::unique_ptr<TFillInfo> UmrFuellung, TonFuellung, ProzFuellung;
    std::unique_ptr<TFeldSchatten> TonSchatten;
    std::unique_ptr<TFontInfo> BezFont, WertFont, ProzFont, PortFont, RMFont, P100Font;
    TFontInfo* FontInfo() const { return FFontInfo.get(); }

private:
    void CreateTonnenObjekte();
    void AssignTonne(const TFeldNWKTonne* Source);
    void PaintTonnen(TMyGraphics* Graphics, const TGPRectF& C);

    std::unique_ptr<TFontInfo> FFontInfo;
};

void RegisterFeldNWKTonne();
