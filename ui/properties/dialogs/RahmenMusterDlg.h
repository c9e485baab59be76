// "Rahmenmuster bearbeiten ...": the shape of one pattern strip of a decorative frame: its motif
// type, length, the nine sections of one motif with the forms of its four flanks, the two heights
// and the dynamic length. A schematic shows one motif, a preview the strip. The dialog edits a copy
// and writes it back only on "Übernehmen".
#pragma once

#include <QDialog>
#include <QPainterPath>
#include <QRectF>

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class TDataComboBox;
class TExtDialog;
class TFloatInput;
class TImgButton;
class TIntInput;
class TMultilineCheckBox;
class TPaintBox;
class TRMusterInfo;

// How a flank runs in its cell: away from the base line up or down, or back to it.
enum class TFlankWay : uint8_t { LeavingUp, LeavingDown, ReturningDown, ReturningUp };

// The way of flank Idx (0 B, 1 D, 2 F, 3 H) for a motif type (rmType1 .. rmType4).
TFlankWay FlankWay(int32_t Typ, int32_t Idx);
// The path of a flank form (rstTypeA .. rstTypeK) in Cell, always from the left edge to the right.
QPainterPath FlankPath(int32_t Form, const QRectF& Cell, TFlankWay Way);

class TDlgRahmenMuster : public QDialog {
public:
    explicit TDlgRahmenMuster(QWidget* Parent = nullptr);
    ~TDlgRahmenMuster() override;

    // True when the dialog ended with "Übernehmen"; MusterInfo is untouched otherwise.
    static bool Execute(TRMusterInfo* MusterInfo);

    // The halves around the modal loop: Begin copies the strip and fills the controls; Finish writes
    // the copy back for modal result 6 and says whether it did.
    void Begin(const TRMusterInfo* MusterInfo);
    bool Finish(int32_t ModalResult, TRMusterInfo* MusterInfo);
    // The working copy.
    const TRMusterInfo* Muster() const { return FMuster.get(); }

    // "Übernehmen" takes only values within their ranges.
    void done(int Result) override;

    TDataComboBox* DBType;
    TMultilineCheckBox* CBDynamisch;
    TFloatInput* FILaenge;
    TPaintBox* PnMTypeA;
    // Sections A .. H.
    std::array<TIntInput*, 8> IntInputs{};
    QLabel* Txt1I;
    // Flank forms of B, D, F, H.
    std::array<TDataComboBox*, 4> CBSteig{};
    TFloatInput* FIHoeheO;
    TFloatInput* FIHoeheU;
    TPaintBox* Preview1;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHilfe;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void ShowMuster();
    void UpdateTxt1I();
    void SectionChange(int32_t Idx);
    void RepaintAll();
    void PaintSchematic(QPainter& Canvas);
    void PaintPreview(QPainter& Canvas, const QRect& Rect);
    void PaintTypeItem(QPainter* Canvas, int32_t Index, const QRect& Rect);
    void PaintFlankItem(QPainter* Canvas, int32_t Flank, int32_t Index, const QRect& Rect);

    bool FSetting = false;
    std::unique_ptr<TRMusterInfo> FMuster;
    QRect FMusterRect;
    QRect FLineRect;
    int32_t FHLine1 = 0;
    int32_t FHLine2 = 0;
    int32_t FHLine3 = 0;
};
