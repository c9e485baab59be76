// The frame "Einrastpunkt": the point of a field's area that snaps to the grid and that guide lines
// catch first, chosen by a horizontal and a vertical row of radio buttons and shown as a red cross
// on a small picture of the area.
#pragma once

#include "platform/vcl/Controls.h"

#include <QPoint>
#include <QRect>

#include <array>

class TFeldBasis;
class TMyRadioButton;
class TPaintBox;

// Where the cross of the picture sits for the chosen point: Area is the paint box's client rectangle,
// H and V are 0 (left / top), 1 (middle) or 2 (right / bottom).
QPoint SnapCrossPos(const QRect& Area, int32_t H, int32_t V);

class TFraEinrastpunkt : public TCustomControlBase {
public:
    explicit TFraEinrastpunkt(QWidget* Owner = nullptr);
    ~TFraEinrastpunkt() override;

    void SetFeld(TFeldBasis* Feld);
    TFeldBasis* Feld() const { return FFeld; }

    std::array<TMyRadioButton*, 3> RBHorz{}; // "Links", "Mitte", "Rechts"
    std::array<TMyRadioButton*, 3> RBVert{}; // "Oben", "Mitte", "Unten"
    TPaintBox* PBEinrastpunkt;

    TNotifyEvent OnChanged;

private:
    void HorzClick(int32_t Index);
    void VertClick(int32_t Index);
    void PaintPunkt(QPainter& Canvas, const QRect& Rect);

    TFeldBasis* FFeld = nullptr;
    bool FUpdating = false;
};
