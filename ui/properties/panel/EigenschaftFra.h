// One collapsible group of the property panel: a caption bar with the group's image, caption and an
// open/close button, and below it the client panel that hosts one property frame. Opening and
// closing change the group's own height, so the groups below it in the stack move by themselves;
// the user's choice is written back into the list entry shown, which the layout file keeps.
#pragma once

#include "platform/rtl/Object.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class TFieldPropGroup;
class TImgSpeedBtn;
class TKalPanel;
class TPaintBox;
class TPropertyGroup;

// The glyphs of the panel's buttons: a group open, a group closed, collapse the panel, expand it.
inline constexpr char16_t GlyphGroupOpen = u'\u25B2';
inline constexpr char16_t GlyphGroupClosed = u'\u25BC';
inline constexpr char16_t GlyphCollapse = u'\u25B6';
inline constexpr char16_t GlyphExpand = u'\u25C0';

class TFraEigenschaft : public QWidget, public TObject {
public:
    explicit TFraEigenschaft(TPropertyGroup* Entry);
    ~TFraEigenschaft() override;

    TKalPanel* PnCaption;
    TImgSpeedBtn* BtnOpenClose;
    QLabel* TxtCaption;
    TPaintBox* PBImage;
    TKalPanel* PnClient;

    // The hosted frame's height plus 8.
    int32_t FrameHeight() const { return FFrameHeight; }
    void SetFrameHeight(int32_t Value);
    int32_t ClosedHeight() const { return FClosedHeight; }
    int32_t OpenHeight() const;
    // Puts the property frame into the client panel (at 4, 4) and hides it.
    void SetFrame(QWidget* Frame);
    QWidget* Frame() const { return FFrame; }

    // Shows an entry: its caption and image, open or closed by its state.
    void SetFieldProp(TFieldPropGroup* FieldProp);
    TFieldPropGroup* FieldProp() const { return FFieldProp; }
    // The entry goes (its list is freed): the group frame forgets it.
    void ForgetFieldProp(const TFieldPropGroup* FieldProp);
    bool IsOpen() const { return height() > FClosedHeight; }
    void FrameOpen();
    void FrameClose();
    void ChangeCaption(const QString& Value);
    QString Caption() const;
    // Disabling closes an open group and remembers it; enabling reopens it.
    void SetGroupEnabled(bool Value);
    bool GroupEnabled() const { return FEnabled; }
    void BtnOpenCloseClick();

private:
    void ShowOpenState(bool Open);
    void PaintImage(QPainter& Canvas, const QRect& Rect);

    TPropertyGroup* FEntry;
    TFieldPropGroup* FFieldProp = nullptr;
    QWidget* FFrame = nullptr;
    int32_t FFrameHeight = 8;
    int32_t FClosedHeight = 26;
    bool FWasOpen = false;
    bool FEnabled = true;
};
