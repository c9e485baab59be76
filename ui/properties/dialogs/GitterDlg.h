// "Gitterlinien bearbeiten:": the grid and the snap raster of the current label page, in millimetres.
// The dialog edits its own copy and hands it to the page's grid when the user takes it over.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TFloatInput;
class TExtDialog;
class TGitter;

// The largest raster offset, in mm, that a raster spacing (mm) allows either way.
double RasterOffsetLimit(double Raster);

class TDlgGitterlinien : public QDialog {
public:
    explicit TDlgGitterlinien(QWidget* Parent = nullptr);
    ~TDlgGitterlinien() override;

    // True when the user took the values over ("Übernehmen"); Gitter then holds them, and the grid as
    // it was is one undo step of the page SeitenID.
    static bool Execute(TGitter* Gitter, int32_t SeitenID, QWidget* Parent = nullptr);
    void Show(const TGitter* Gitter);
    void Store(TGitter* Gitter) const;

    TFloatInput *FIGitterX, *FIGitterY, *FIGVersatzX, *FIGVersatzY;
    TFloatInput *FIFangDeltaX, *FIFangDeltaY;
    TFloatInput *FIRasterX, *FIRasterY, *FIRVersatzX, *FIRVersatzY;
    QCheckBox* CBSichtbar;
    QGroupBox* CPEinfangen;
    QCheckBox* CBeinrasten;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    // The offset and catch ranges follow the spacings; values outside are pulled in.
    void UpdateRanges();
};
