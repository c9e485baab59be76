// Button faces and the buttons of the dialogs: DrawGlyphButtonFace lays out glyph, caption and
// drop-down arrow of every image button; TCustomSpeedBtn is the pressable, groupable, flat or raised
// speed button with auto-repeat; TImgSpeedBtn takes its glyph from image lists, the standard images
// or a standard kind; TCloseBtn shows the close cross; TImgButton is the push button of all dialogs
// with standard kinds and an optional drop-down menu.
//
// The layout arithmetic (ButtonFaceLayout, ButtonOptSize) and the glyph choice (ChooseGlyph) need
// no screen; the widgets only measure and paint around them.
#pragma once

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"
#include "ui/controls/buttons/ButtonKinds.h"

#include <QPointer>
#include <QMenu>
#include <QPushButton>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

// Sender, current colour (platform colour) and alpha in; the handler returns the new ones with
// Changed set, or leaves Changed false.
using TKCBBtnClick = std::function<void(TObject* Sender, uint32_t& Color, uint8_t& Alpha, bool& Changed)>;

// ---------------------------------------------------------------- face layout

struct TButtonFace {
    QPoint GlyphPos;   // top-left corner of the glyph
    QRect CaptionRect; // where the caption is drawn
};
// Places a glyph of GlyphSize and a caption of CaptionSize in ClientRect (already narrowed for a
// drop-down arrow), moved by Offset. Margin -1 centres the content; Spacing -1 spreads it evenly,
// -2 centres the caption in the whole button with the glyph at Margin.
TButtonFace ButtonFaceLayout(const QRect& ClientRect, QPoint Offset, QSize GlyphSize, QSize CaptionSize,
                             TButtonLayout Layout, int32_t Margin, int32_t Spacing);
// The smallest button showing the glyph, the caption, their spacing and the margins.
QSize ButtonOptSize(QSize GlyphSize, QSize CaptionSize, TButtonLayout Layout, int32_t Margin, int32_t Spacing);

// Draws glyph, caption and drop-down arrow of a face whose frame is painted; returns the caption
// rectangle. Without Images an ImageIndex of 5 or more reserves an empty square of that size.
// The line flag of a caption: word wrap when asked, its own line breaks kept, else one line.
int CaptionLineFlags(const QString& Caption, bool WordWrap);
QRect DrawGlyphButtonFace(QPainter& Canvas, TCustomImageList* Images, int32_t ImageIndex, const QRect& ClientRect,
                          QPoint Offset, const QString& Caption, TButtonLayout Layout, int32_t Margin, int32_t Spacing,
                          bool WordWrap, bool DropDown, TButtonState State, bool GlyphEnabled);

// ---------------------------------------------------------------- glyph choice

struct TGlyphChoice {
    TCustomImageList* Images = nullptr;
    int32_t Index = -1;
    bool GlyphEnabled = true;
};
struct TGlyphSource {
    TImgButtonKind Kind = bkCustom;
    bool DefaultImages = false;
    TBtnDefaultSize DefaultSize = dsImages22;
    bool Enabled = true;   // the control's Enabled
    bool Disabled = false; // drawn in the disabled state
    TCustomImageList* EnabledImages = nullptr;
    TCustomImageList* DisabledImages = nullptr;
    int32_t EnabledIndex = -1;
    int32_t DisabledIndex = -1;
};
TGlyphChoice ChooseGlyph(const TGlyphSource& Source);

// The glyph settings both image buttons keep: the lists they follow (repainting the owner on a
// change, forgetting a list that is destroyed), the indexes and the standard set.
class TButtonGlyphs {
public:
    explicit TButtonGlyphs(QWidget* Owner) : FOwner(Owner) {}
    ~TButtonGlyphs();
    TButtonGlyphs(const TButtonGlyphs&) = delete;
    TButtonGlyphs& operator=(const TButtonGlyphs&) = delete;

    TCustomImageList* EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(TCustomImageList* Value) { Watch(FEnabledImages, FEnabledLink, Value); }
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value) { Watch(FDisabledImages, FDisabledLink, Value); }
    int32_t EnabledIndex() const { return FEnabledIndex; }
    // The disabled index follows while it equals the enabled one.
    void SetEnabledIndex(int32_t Value);
    int32_t DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int32_t Value);
    bool DefaultImages() const { return FDefaultImages; }
    void SetDefaultImages(bool Value);
    TBtnDefaultSize DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(TBtnDefaultSize Value);
    // All at once, without the setters' side effects.
    void Assign(bool Default, TCustomImageList* EnabledImgs, TCustomImageList* DisabledImgs, int32_t EnabledIdx,
                int32_t DisabledIdx);

    TGlyphChoice Choose(TImgButtonKind Kind, bool Enabled, bool Disabled) const;
    // The cell of the list that sizes the button: the standard set it draws with for a kind or
    // default images, else the enabled list; 0 x 0 without a glyph.
    QSize CellSize(TImgButtonKind Kind) const;

private:
    void Watch(TCustomImageList*& Field, int32_t& Link, TCustomImageList* Value);
    QWidget* FOwner;
    TCustomImageList* FEnabledImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    int32_t FEnabledLink = 0;
    int32_t FDisabledLink = 0;
    int32_t FEnabledIndex = -1;
    int32_t FDisabledIndex = -1;
    bool FDefaultImages = false;
    TBtnDefaultSize FDefaultSize = dsImages22;
};

// ---------------------------------------------------------------- action link

// The link of an image button to its action: enabled, hint and visibility follow the action; the
// action's image becomes both glyph indexes; its checked state is a speed button's Down; a push
// button also takes the caption.
class TImgButtonActionLink : public TActionLink {
public:
    explicit TImgButtonActionLink(QWidget* Client) : FClient(Client) {}
    bool IsCheckedLinked() const override;
    void SetChecked(bool Value) override;
    void SetImageIndex(int32_t Value) override;
    void SetEnabled(bool Value) override { FClient->setEnabled(Value); }
    void SetHint(const QString& Value) override { FClient->setToolTip(Value); }
    void SetVisible(bool Value) override { FClient->setVisible(Value); }
    void SetCaption(const QString& Value) override;

private:
    QWidget* FClient;
};

// ---------------------------------------------------------------- speed buttons

class TCustomSpeedBtn;
// Clicked: the change comes from the mouse (false: from code).
using TBtnStateChanged = std::function<void(TCustomSpeedBtn* Sender, bool Clicked)>;

class TCustomSpeedBtn : public TWinControlBase<QWidget> {
public:
    explicit TCustomSpeedBtn(QWidget* AOwner = nullptr);
    ~TCustomSpeedBtn() override;

    bool AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(bool Value) { FAutoRepeat = Value; }
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t Value);
    int32_t Margin() const { return FMargin; }
    // Values below -1 are refused (the margin stays).
    void SetMargin(int32_t Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool MouseTracking() const { return FMouseTracking; }
    void SetMouseTracking(bool Value) { FMouseTracking = Value; }
    bool AllwaysOpaque() const { return FAllwaysOpaque; }
    void SetAllwaysOpaque(bool Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool MouseInControl() const { return FMouseInControl; }
    TButtonState State() const { return FState; }
    void SetState(TButtonState Value);

    TBtnStateChanged OnBtnDown;
    TBtnStateChanged OnBtnUp;

    // The platform's click (OnClick).
    void Click() override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void CMEnabledChanged() override;
    // The face inside the classic frame or the style's element; subclasses draw the content.
    virtual void PaintContent(QPainter& Canvas, const QRect& Rect, QPoint Offset);
    // Brings the drawing state in line with Enabled.
    void UpdateState();

private:
    friend class TSpeedBtnGroup;
    void ChangeDown(bool Value, bool Clicked);
    void ButtonPressed(TCustomSpeedBtn* Sender);
    void NotifyGroup();
    bool InsideClient(QPoint P) const;
    bool FAutoRepeat = false;
    int32_t FGroupIndex = 0;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FSpacing = 4;
    int32_t FMargin = -1;
    bool FFlat = false;
    bool FMouseInControl = false;
    bool FMouseTracking = false;
    bool FAllwaysOpaque = false;
    TButtonState FState = bsUp;
    QString FCaption;
};

// The timer shared by every auto-repeat button: 400 ms to the first repeat, then 100 ms.
QTimer* SpeedButtonRepeatTimer();

// Shows a help context for the help kind of TImgButton (set by the help viewer at start-up). A help
// button finds the context in the "HelpContext" property of itself or its nearest parent having one.
using THelpContextHandler = std::function<void(int32_t HelpContext)>;
void SetHelpContextHandler(THelpContextHandler Handler);

class TImgSpeedBtn : public TCustomSpeedBtn {
public:
    explicit TImgSpeedBtn(QWidget* AOwner = nullptr) : TCustomSpeedBtn(AOwner) {}

    TCustomImageList* EnabledImages() const { return FGlyphs.EnabledImages(); }
    void SetEnabledImages(TCustomImageList* Value) { FGlyphs.SetEnabledImages(Value); }
    TCustomImageList* DisabledImages() const { return FGlyphs.DisabledImages(); }
    void SetDisabledImages(TCustomImageList* Value) { FGlyphs.SetDisabledImages(Value); }
    int32_t EnabledIndex() const { return FGlyphs.EnabledIndex(); }
    void ApplyEnabledIndex(int32_t Value) { FGlyphs.SetEnabledIndex(Value); }
    void SetEnabledIndex(int32_t Value) { ApplyEnabledIndex(Value); }
    int32_t DisabledIndex() const { return FGlyphs.DisabledIndex(); }
    void SetDisabledIndex(int32_t Value) { FGlyphs.SetDisabledIndex(Value); }
    bool DefaultImages() const { return FGlyphs.DefaultImages(); }
    void ApplyDefaultImages(bool Value) { FGlyphs.SetDefaultImages(Value); }
    void SetDefaultImages(bool Value) { ApplyDefaultImages(Value); }
    TBtnDefaultSize DefaultSize() const { return FGlyphs.DefaultSize(); }
    void SetDefaultSize(TBtnDefaultSize Value) { FGlyphs.SetDefaultSize(Value); }
    TImgButtonKind Kind() const { return FKind; }
    void SetKind(TImgButtonKind Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // The smallest size that shows glyph, caption, spacing and margins.
    QSize CalcOptSize() const;
    // What the button draws now.
    TGlyphChoice Glyph() const { return FGlyphs.Choose(FKind, isEnabled(), !isEnabled()); }
    TAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
    void SetAction(TAction* Value);
    // OnClick, or else the linked action.
    void Click() override;

protected:
    void PaintContent(QPainter& Canvas, const QRect& Rect, QPoint Offset) override;
    // Takes enabled, hint and visibility (with CheckDefaults only where still default) and the image.
    virtual void ActionChange(TAction* Sender, bool CheckDefaults);

private:
    TButtonGlyphs FGlyphs{this};
    std::unique_ptr<TImgButtonActionLink> FActionLink;
    TImgButtonKind FKind = bkCustom;
    bool FAutoSize = false;
};

class TCloseBtn : public TCustomSpeedBtn {
public:
    explicit TCloseBtn(QWidget* AOwner = nullptr);

protected:
    void PaintContent(QPainter& Canvas, const QRect& Rect, QPoint Offset) override;
};

// ---------------------------------------------------------------- popup menu notifications

// Told to the active form when a popup menu closes (2300), opens its loop (2301) and ends it (2302).
inline constexpr uint32_t WM_POPUPCLOSED = 2300;
inline constexpr uint32_t WM_POPUPENTERLOOP = 2301;
inline constexpr uint32_t WM_POPUPEXITLOOP = 2302;

// The event a form receives for those notifications (sent, so the form handles it at once).
class TPopupMenuEvent : public QEvent {
public:
    explicit TPopupMenuEvent(uint32_t Msg) : QEvent(EventType()), FMsg(Msg) {}
    uint32_t Msg() const { return FMsg; }
    static QEvent::Type EventType();

private:
    uint32_t FMsg;
};

// Watches every popup menu of the program from start to end and tells the active form.
class TPopupListEx : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
// Installs the program-wide watcher once (done by the first push button).
void InstallPopupListEx();

// ---------------------------------------------------------------- push button

class TImgButton : public TWinControlBase<QPushButton> {
public:
    explicit TImgButton(QWidget* AOwner = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    // Falls back to bkCustom once Default, Cancel or ModalResult leave the kind's values.
    TImgButtonKind Kind() const;
    void SetKind(TImgButtonKind Value);
    bool Default() const { return isDefault(); }
    void SetDefault(bool Value) { setDefault(Value); }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(int32_t Value) { FModalResult = Value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t Value);
    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool DefaultImages() const { return FGlyphs.DefaultImages(); }
    void SetDefaultImages(bool Value) { FGlyphs.SetDefaultImages(Value); }
    TBtnDefaultSize DefaultSize() const { return FGlyphs.DefaultSize(); }
    void SetDefaultSize(TBtnDefaultSize Value) { FGlyphs.SetDefaultSize(Value); }
    TCustomImageList* EnabledImages() const { return FGlyphs.EnabledImages(); }
    // A list or an enabled index of its own makes the button custom.
    void SetEnabledImages(TCustomImageList* Value);
    TCustomImageList* DisabledImages() const { return FGlyphs.DisabledImages(); }
    void SetDisabledImages(TCustomImageList* Value);
    int32_t EnabledIndex() const { return FGlyphs.EnabledIndex(); }
    void SetEnabledIndex(int32_t Value);
    int32_t DisabledIndex() const { return FGlyphs.DisabledIndex(); }
    void SetDisabledIndex(int32_t Value) { FGlyphs.SetDisabledIndex(Value); }
    // All glyph settings at once, without resetting the kind.
    void SetImages(bool Default, TCustomImageList* EnabledImgs, TCustomImageList* DisabledImgs, int32_t EnabledIdx,
                   int32_t DisabledIdx);
    QMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu* Value) { FDropDownMenu = Value; }
    // The cell size of the glyph list the button draws (0 without a glyph).
    int32_t GetImageWidth() const { return FGlyphs.CellSize(PictureKind()).width(); }
    int32_t GetImageHeight() const { return FGlyphs.CellSize(PictureKind()).height(); }
    TGlyphChoice Glyph() const { return FGlyphs.Choose(PictureKind(), isEnabled(), !isEnabled()); }
    // The kind whose standard glyph the button draws: its own, or, for a button without a glyph of its
    // own that confirms or discards a dialog (DialogButtonKind of its caption), that role's, so that
    // every dialog shows one pair of pictures.
    TImgButtonKind PictureKind() const;
    TAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
    void SetAction(TAction* Value);

    // The smallest face showing glyph, caption (its own line breaks kept), spacing, margins and the
    // drop-down arrow; sizeHint is that face inside the style's button frame.
    QSize CalcOptSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Help and close kinds act by themselves; otherwise OnClick fires and a dialog closes with
    // ModalResult (when not 0).
    void Click() override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

    // Takes caption, enabled, hint and visibility (with CheckDefaults only where still default)
    // and the image.
    virtual void ActionChange(TAction* Sender, bool CheckDefaults);

private:
    TButtonGlyphs FGlyphs{this};
    std::unique_ptr<TImgButtonActionLink> FActionLink;
    mutable TImgButtonKind FKind = bkCustom;
    bool FCancel = false;
    int32_t FModalResult = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FSpacing = 4;
    int32_t FMargin = -1;
    bool FWordWrap = false;
    QPointer<QMenu> FDropDownMenu;
};
