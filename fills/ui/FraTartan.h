// The frame of one tartan band: its ground colour, width and overlap, the buttons that move it left
// or right or delete it, and one row per stripe of the band with its colour, width and position.
// The band frame carries out its stripes' requests itself; the band requests go to the host.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QGridLayout;
class TFloatInput;
class TImgButton;
class TImgSpeedBtn;
class TKalColorBox;
class TPatternTartanBand;

class TFraFuellungTartanBand : public QWidget {
public:
    explicit TFraFuellungTartanBand(QWidget* Parent);

    // Binds the frame to Band, its index and the band count; the buttons follow index and count.
    void SetBand(TPatternTartanBand* Band, int32_t Index, int32_t Bands);
    TPatternTartanBand* Band() const { return FBand; }
    int32_t Index() const { return FIndex; }
    // The stripe list anew from the band.
    void RebuildStripeFrames();
    void AddStripeClick();

    TKalColorBox* CBFarbe;
    TFloatInput *FIBreite, *FIUeberlappung;
    TImgSpeedBtn *BtnMoveLeft, *BtnDelete, *BtnMoveRight;
    TImgButton* BtnStripeAdd;

    std::function<void()> OnChange;
    std::function<void(int32_t Index)> OnDeleteClick, OnLeftClick, OnRightClick;

private:
    void Changed();
    TPatternTartanBand* FBand = nullptr;
    int32_t FIndex = 0;
    bool FLoading = false;
    QWidget* FStripes;
    QGridLayout* FStripeGrid;
};
