// "Informationen zum Shape": the shape a symbol border repeats: the catalogue shape, its size and
// rotation, fill and outline, with a preview. The one dialog of the program is made on first use and
// kept; every run starts from the caller's symbol and writes back only on "Übernehmen".
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class TBitmapGrid;
class TExpandBox;
class TFloatInput;
class TImgButton;
class TImgSpeedBtn;
class TExtDialog;
class TKalGroupBox;
class TLineStyleBox;
class TPaintBox;
class TShapeInfo;

class TDlgShapeInfo : public QDialog {
public:
    explicit TDlgShapeInfo(QWidget* Parent = nullptr);
    ~TDlgShapeInfo() override;

    // True when the dialog ended with "Übernehmen"; ShapeInfo is untouched otherwise. CanMultiColor
    // offers the fill of colours taken in turn.
    static bool Execute(TShapeInfo* ShapeInfo, bool CanMultiColor);
    // The one dialog, made on first use.
    static TDlgShapeInfo* Instance();

    void Begin(const TShapeInfo* ShapeInfo, bool CanMultiColor);
    bool Finish(int32_t ModalResult, TShapeInfo* ShapeInfo);
    TShapeInfo* Working() const { return FShapeInfo.get(); }

    void BtnShapeSquareClick();
    // Opens the fill popup at the expand box.
    void EBShapeFillOpen();

    void done(int Result) override;

    TBitmapGrid* BGShapeForm;
    TFloatInput* FIShapeWidth;
    TFloatInput* FIShapeHeight;
    TImgSpeedBtn* BtnShapeSquare;
    TFloatInput* FIShapeAngle;
    TKalGroupBox* GBShapeColors;
    TExpandBox* EBShapeFill;
    TLineStyleBox* LSBShapeLine;
    TPaintBox* PBVorschau;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHilfe;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void ShowSquare();
    void FillChanged();
    void EnableReverse();

    std::unique_ptr<TShapeInfo> FShapeInfo;
    bool FCanMultiColor = false;
    bool FSetting = false;
};
