// The editors of a multi-line frame: TFraLinien lists the lines (thickness, colour, distance, corner
// kind and size) with buttons to add, insert, remove and reorder them; TFraRahmenLinien adds the
// outline form with its rounding and bulge settings, the switch that shows the lines and the old
// hexagon form. Both edit the frame in place and report every edit; the host decides what a report
// means.
#pragma once

#include "fields/graphic/frames/RahmenLinie.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/edits/NumInput.h"

#include <QString>

#include <functional>
#include <vector>

#include <cstdint>

class QBoxLayout;
class QPainter;
class QScrollArea;
class TDataComboBox;
class TFraBuchtung;
class TFraRundungen;
class TGridColumn;
class TImgButton;
class TImgSpeedBtn;
class TInputGrid;
class TKalPanel;
class TMyCheckBox;
class TRahmenInfos;
class TRLinienInfo;
struct TRect;

// A grid whose rows are a list of the frame's objects, with the buttons that add, insert and remove a
// row below it and the four that move the current row beside it. The rows are shown anew after every
// change of the list; the grid never frees one.
struct TRahmenZeilenListe {
    TInputGrid* Grid = nullptr;
    TImgButton *BtnHinzufuegen = nullptr, *BtnEinfuegen = nullptr, *BtnEntfernen = nullptr;
    TImgSpeedBtn *BtnZumAnfang = nullptr, *BtnNachOben = nullptr, *BtnNachUnten = nullptr, *BtnZumEnde = nullptr;
    // The most rows the list takes: at that many, adding and inserting are disabled.
    int32_t MaxZeilen = INT32_MAX;

    // Makes grid and buttons in Into; the move buttons call Verschieben with the row to move to.
    void Build(QWidget* Parent, QBoxLayout* Into, const QString& Name, int32_t MinHeight,
               std::function<void(int32_t Ziel)> Verschieben);
    // A float column showing tenths of a millimetre in millimetres, one decimal.
    TGridColumn* AddMmColumn(const QString& Caption, double Min, double Max, double Step);
    void ShowRows(const std::vector<void*>& Rows, int32_t Row);
    // The current row, -1 without rows.
    int32_t AktZeile() const;
    void UpdateButtons();
};

// "%.1f mm" of a length in tenths of a millimetre, with the decimal comma.
QString RahmenMmText(float Zehntel);

// The corner kinds in the order the corner list offers them.
extern const TRLEckenTyp LinienEckenFolge[RLEckenTypCount];

// The cell of a line colour: the colour as a thick stroke on white (on grey for light colours), with
// its opacity in per cent when it is not opaque. The per-cent text is returned (empty when opaque).
QString DrawLinienFarbe(QPainter& Canvas, const TRect& Rect, ARGB Farbe);
// The sketch of a corner kind in the square centred in Rect.
void DrawEckenTyp(QPainter& Canvas, const TRect& Rect, TRLEckenTyp Typ, const QColor& Farbe);

class TFraLinien : public TCustomControlBase {
public:
    explicit TFraLinien(QWidget* Owner = nullptr);
    ~TFraLinien() override;

    void SetInfos(TRahmenInfos* Infos);
    TRahmenInfos* Infos() const { return FInfos; }
    // Shows the corner columns only for rectangles.
    void ChangeFormTyp();
    // The line a new row gets: a copy of the current line, else a black 0.2 mm line at 0.4 mm.
    std::unique_ptr<TRLinienInfo> NeueLinie() const;
    void Hinzufuegen();
    void Einfuegen();
    void Entfernen();
    // Moves the current line to Ziel (clamped).
    void Verschieben(int32_t Ziel);
    // The current row, -1 without lines.
    int32_t AktZeile() const;
    void SetAktZeile(int32_t Row);
    void UpdateButtons();

    TRahmenZeilenListe Liste;
    TInputGrid* IGLinien;
    TImgButton *BtnHinzufuegen, *BtnEinfuegen, *BtnEntfernen;
    TImgSpeedBtn *BtnZumAnfang, *BtnNachOben, *BtnNachUnten, *BtnZumEnde;

    TNotifyEvent OnChange;
    TInputRangeError OnRangeError;

protected:
    // Enabling the list brings its buttons up to date.
    void CMEnabledChanged() override;

private:
    void InitFrame();
    // The grid's rows anew from the frame's lines, Row current.
    void ShowRows(int32_t Row);
    void DoChange();
    TRLinienInfo* LinieOf(void* Item) const;

    TRahmenInfos* FInfos = nullptr;
    bool FUpdating = false;
};

class TFraRahmenLinien : public TCustomControlBase {
public:
    explicit TFraRahmenLinien(QWidget* Owner = nullptr);

    // For the decorative frame: the lines are always shown.
    void SetInfos(TRahmenInfos* Infos);
    // For fields that may hide their lines; the flags go to the bulge frame.
    void SetInfos(TRahmenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten);
    TRahmenInfos* Infos() const { return FInfos; }

    // The handlers reach every sub-frame whenever they are assigned.
    void AssignChangeHandler(const TNotifyEvent& Handler);
    void AssignRangeErrorHandler(const TInputRangeError& Handler);
    const TNotifyEvent& OnChange() const { return FOnChange; }

    TKalPanel* PnRahmenTyp;
    TDataComboBox* CBRahmenTyp;
    QScrollArea* SBLinien;
    TFraRundungen* FraRundungen;
    TFraBuchtung* FraBuchtung;
    TKalPanel* PnLinienAnz;
    TMyCheckBox* CBLinienAnz;
    TFraLinien* FraLinien;
    TKalPanel* PnAlteForm;
    TMyCheckBox* CBAlteForm;

private:
    void ShowByForm();
    void DoChange();

    TRahmenInfos* FInfos = nullptr;
    bool FUpdating = false;
    TNotifyEvent FOnChange;
    TInputRangeError FOnRangeError;
};
