// The border of a decorative frame field, one page per border kind: lines along an outline form, a
// picture-frame band (flat, raised or sunken, filled with nothing, a colour or a texture), a row of
// symbols (a font character, a metafile graphic or a shape, optionally another one on the vertical
// edges) and a stack of pattern strips. The page shown is the field's border kind; choosing another
// page changes it. Every edit goes straight into the field and is reported by OnRahmenChanged.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/properties/frames/FraRahmenLinien.h"
#include "ui/controls/edits/NumInput.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The picture the user chose for a border of symbol pictures, read through the one reader: a regular file
// of at most MaxPictureFileBytes holding a readable WMF or EMF. Otherwise empty, with Problem the German
// sentence that names the file and why (empty when it was read).
QByteArray ReadSymbolPicture(const QString& FileName, QString& Problem);

class QPainter;
class QRadioButton;
class TDataComboBox;
class TExtDialog;
class TFeldRahmen;
class TFraInnereFuellung;
class TFraRahmenLinien;
class TGPMusterBox;
class TImgButton;
class TImgSpeedBtn;
class TInputGrid;
class TKalCheckPanel;
class TKalColorBox;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TPaintBox;
class TRMusterInfo;
class TRSFontChar;
class TShapeInfo;
struct TRect;

// The small editors the frame opens; replaceable for tests. Each returns whether it was ended with
// "&Übernehmen" (for the file picker: whether a file was chosen, in FileName).
struct TRahmenEditoren {
    std::function<bool(TRSFontChar*)> Zeichen;
    std::function<bool(TShapeInfo*)> Shape;
    std::function<bool(TRMusterInfo*)> Muster;
    std::function<bool(TRMusterInfo*)> FarbenMuster;
    std::function<bool(QString& FileName)> Grafik;
};

// The colours a strip's colour cell shows as gradient stripes; empty when the strip is drawn in one
// colour (not coloured, or fewer than two colours in its list).
std::vector<ARGB> MusterZellFarben(const TRMusterInfo* Info);
// The colour a strip drawn in one colour shows: its colour, or the only colour of its list.
ARGB MusterEinzelFarbe(const TRMusterInfo* Info);
// The largest stripe width of at most 40 with Count stripes fitting into Width; 0 when none fits.
int32_t MusterStreifenBreite(int32_t Count, int32_t Width);
// Draws the colour cell of a strip into Rect.
void DrawMusterFarbe(QPainter& Canvas, const TRect& Rect, const TRMusterInfo* Info);

class TFraObjRahmen : public TCustomControlBase {
public:
    using THelpContextEvent = std::function<void(TObject* Sender, int32_t Context)>;

    explicit TFraObjRahmen(QWidget* Owner = nullptr);
    ~TFraObjRahmen() override;

    void SetInfos(TFeldRahmen* Feld, TFraInnereFuellung* InnereFuellung);
    TFeldRahmen* Feld() const { return FFeld; }
    static TRahmenEditoren& Editoren();

    // The help context of each border page.
    static int32_t PageHelpContext(int32_t Page);
    // The user picks a border page.
    void PCRahmenChange();
    // The texture the field names but the library lacks; empty when it was found.
    const QString& MissingTexture() const { return FMissingTexture; }

    void BtnSRZeichenClick(bool Vertikal);
    void BtnSRShapeClick(bool Vertikal);
    void BtnSRGrafikClick(bool Vertikal);
    void CPSRGVertikalChecked();
    void MusterHinzufuegen(bool Einfuegen);
    void MusterEntfernen();
    void MusterVerschieben(int32_t Ziel);
    int32_t MusterZeile() const;
    void UpdateMusterButtons();

    TMyPageControl* PCRahmen;
    TMyTabSheet *TSRaLinien, *TSRaBild, *TSSymbol, *TSRaMuster;
    TFraRahmenLinien* FraRahmenLinien;

    TKalGroupBox* GBBRaDarstellung;
    TMyRadioButton *RBBRaFlach, *RBBRaErhoben, *RBBRaVertieft;
    TFloatInput* FIBRaBreite;
    TKalGroupBox* GBBRaFuellung;
    TMyRadioButton *RBBRaKeine, *RBBRaFarbe, *RBBRaMuster;
    TKalColorBox* CBBRaFarbe;
    TGPMusterBox* MBBRaMuster;

    TDataComboBox* CBSRVarGroesse;
    TKalPanel* PnSRMinGroesse;
    TIntInput* IISRMinGroesse;
    TKalGroupBox* GBFixAbstand;
    TMyRadioButton *RBVarAbstand, *RBFixAbstand;
    TMyCheckBox* CBSRSpiegeln;
    TFloatInput* FISRMinAbstand;
    TMyPageControl* PCSymbole;
    TMyTabSheet *TSZeichen, *TSGrafik, *TSShape;
    TPaintBox* PBSRZeichenH;
    TImgButton* BtnSRZeichenH;
    TKalCheckPanel* CPSRZVertikal;
    TPaintBox* PBSRZeichenV;
    TImgButton* BtnSRZeichenV;
    TPaintBox* PBSRGrafikH;
    TImgButton* BtnSRGrafikH;
    TKalPanel* PnSRGrafikH;
    TFloatInput *FISRBreiteH, *FISRHoeheH;
    TKalCheckPanel* CPSRGVertikal;
    TPaintBox* PBSRGrafikV;
    TImgButton* BtnSRGrafikV;
    TKalPanel* PnSRGrafikV;
    TFloatInput *FISRBreiteV, *FISRHoeheV;
    TPaintBox* PBSRShapeH;
    TImgButton* BtnSRShapeH;
    TKalCheckPanel* CPSRSVertikal;
    TPaintBox* PBSRShapeV;
    TImgButton* BtnSRShapeV;

    TRahmenZeilenListe MusterListe;
    TInputGrid* IGMuster;
    TImgButton *BtnMRHinzufuegen, *BtnMREinfuegen, *BtnMREntfernen;
    TImgSpeedBtn *BtnZumAnfang, *BtnNachOben, *BtnNachUnten, *BtnZumEnde;

    std::unique_ptr<TExtDialog> MsgRangeError;

    TNotifyEvent OnRahmenChanged;
    THelpContextEvent OnHelpContext;

private:
    void BuildLinien();
    void BuildBild();
    void BuildSymbol();
    void BuildMuster();
    void ShowTexture();
    void EnableBildFuellung();
    void ShowMusterRows(int32_t Row);
    TRMusterInfo* MusterOf(void* Item) const;
    void SetSpiegelnCaption();
    void PaintZeichen(QPainter& Canvas, const QRect& Rect, bool Vertikal);
    void PaintGrafik(QPainter& Canvas, const QRect& Rect, bool Vertikal);
    void PaintShape(QPainter& Canvas, const QRect& Rect, bool Vertikal);
    void Report();

    TFeldRahmen* FFeld = nullptr;
    TFraInnereFuellung* FInnereFuellung = nullptr;
    bool FUpdating = false;
    QByteArray FGrafikH, FGrafikV;
    QString FMissingTexture;
};
