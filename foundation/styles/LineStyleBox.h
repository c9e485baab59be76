// The one-row picker of a line style: a width spinner (0.1 to 5 mm), a dash-style list whose
// first entry "(Keine)" switches the stroke off, and a colour button.
#pragma once

#include "drawing/gdiplus/GPExtPen.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"

class TLineStyle;
class TUpDownFloat;

class TLineStyleBox : public TCustomKalPanel {
public:
    explicit TLineStyleBox(QWidget* AOwner = nullptr);

    void GetInfos(TLineStyle* LineStyle) const;
    void SetInfos(const TLineStyle* LineStyle);
    void SetInfos(uint32_t Color, float Width, TExtDashStyle Style);

    float LineWidth() const { return FWidth; }
    void SetLineWidth(float Value);
    uint32_t LineColor() const { return FColor; }
    void SetLineColor(uint32_t Value);
    TExtDashStyle LineStyle() const { return FStyle; }
    void SetLineStyle(TExtDashStyle Value);
    bool LineUsed() const { return FUsed; }
    void SetLineUsed(bool Value);

    TKCBBtnClick OnBtnClick;
    TNotifyEvent OnChanged;

    TUpDownFloat* UpDown() const { return FUpDownFloat; }
    TDataComboBox* ComboBox() const { return FComboBox; }
    TImgSpeedBtn* ColorBtn() const { return FColorBtn; }

    // The user's actions, as the child controls report them.
    void UpDownChangeValue(TObject* Sender);
    void ComboBoxClick(TObject* Sender);
    void ColorBtnClick(TObject* Sender);
    void ComboBoxDrawItem(TObject* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State, QPainter* Canvas);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    // The colour button at the right edge, the list between the spinner and it.
    void PlaceChildren();

private:
    void UpdateControls();
    void Changed();

    TUpDownFloat* FUpDownFloat;
    TDataComboBox* FComboBox;
    TImgSpeedBtn* FColorBtn;
    bool FUsed = false;
    uint32_t FColor = 0xFF000000;
    float FWidth = 1;
    TExtDashStyle FStyle = edsSolid;
};
