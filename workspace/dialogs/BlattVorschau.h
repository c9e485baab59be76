// A small paint box that shows a page of a given size in millimetres, scaled to fit with its aspect
// kept, and lets its owner draw on it in tenths of a millimetre. The sheet dialogs show their sheets
// in it until the sheet preview control of the workspace is there.
#pragma once

#include "platform/rtl/Object.h"

#include <QWidget>

#include <functional>

class QPainter;

class TBlattVorschau : public QWidget, public TObject {
public:
    explicit TBlattVorschau(QWidget* Parent = nullptr);

    int32_t UserWidth() const { return FUserWidth; }
    int32_t UserHeight() const { return FUserHeight; }
    // The page in whole millimetres; values below 1 count as 1.
    void SetUserSize(int32_t Width, int32_t Height);
    // Tenths of a millimetre per device pixel at the present widget size.
    double Scale() const;
    // Draws on the page: origin at its top-left corner, one unit a tenth of a millimetre.
    std::function<void(QPainter& Painter)> OnPaint;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int32_t FUserWidth = 210;
    int32_t FUserHeight = 297;
};
