// Borderless pop-up forms: TShadowForm (a borderless window on top of its owner), TAnimatedForm
// (shows and hides with a roll, slide or growth from the centre where the desktop animates its
// tooltips), TBalloonForm (a speech balloon that hosts a frame, with an optional caption bar and
// close button, modal or closing by itself) and TBalloonDialog, which shows a frame in a balloon
// beside a control or at a screen point.
//
// The balloon's window is shaped to its outline (a window mask); the shadow of a borderless window
// is left to the desktop's compositor, which draws it behind the window itself.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/vcl/Colors.h"

#include <QDialog>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>

class QPropertyAnimation;
class TCloseBtn;
class TKalPanel;

enum TAnimateEffect : uint8_t { aeNone, aeCenter, aeLeftToRight, aeRightToLeft, aeTopToBottom, aeBottomToTop };
// A set of TAnimateEffect, one bit each.
using TAnimatedEffects = uint8_t;
constexpr TAnimatedEffects Effects(std::initializer_list<TAnimateEffect> List)
{
    TAnimatedEffects set = 0;
    for (const TAnimateEffect e : List)
        set = TAnimatedEffects(set | (1u << e));
    return set;
}
enum TBeakSide : uint8_t { bsLeft, bsTop, bsRight, bsBottom };
enum TBeakPos : uint8_t { bpNear, bpCenter, bpFar };

// The platform's window-animation flags.
inline constexpr uint32_t AW_HOR_POSITIVE = 0x1;
inline constexpr uint32_t AW_HOR_NEGATIVE = 0x2;
inline constexpr uint32_t AW_VER_POSITIVE = 0x4;
inline constexpr uint32_t AW_VER_NEGATIVE = 0x8;
inline constexpr uint32_t AW_CENTER = 0x10;
inline constexpr uint32_t AW_HIDE = 0x10000;
inline constexpr uint32_t AW_SLIDE = 0x40000;
// The flags of a set of effects: the centre alone when aeCenter is in it, else one horizontal and one
// vertical direction, the slide flag with Slide and the hide flag for hiding.
uint32_t AnimationFlags(TAnimatedEffects Effects, bool Slide, bool Hide);

class TShadowForm : public QDialog, public TObject {
public:
    explicit TShadowForm(QWidget* AOwner = nullptr);
    // Keeps the desktop's shadow behind the window; the compositor does so by itself here.
    void KeepShadowBehind() {}
};

class TAnimatedForm : public TShadowForm {
public:
    explicit TAnimatedForm(QWidget* AOwner = nullptr);

    TAnimatedEffects ShowAnimation() const { return FShowAnimation; }
    virtual void ApplyShowAnimation(TAnimatedEffects Value);
    TAnimatedEffects HideAnimation() const { return FHideAnimation; }
    virtual void ApplyHideAnimation(TAnimatedEffects Value);
    bool ShowSlide() const { return FShowSlide; }
    virtual void ApplyShowSlide(bool Value);
    bool HideSlide() const { return FHideSlide; }
    virtual void ApplyHideSlide(bool Value);
    uint32_t ShowTime = 250;
    uint32_t HideTime = 100;
    uint32_t ShowFlags() const { return FShowFlags; }
    uint32_t HideFlags() const { return FHideFlags; }
    // Whether showing (hiding) is animated now: the desktop animates tooltips and the flags ask for it.
    bool AnimatesShow() const;
    bool AnimatesHide() const;
    // Ends the form after its hide animation (closing ends here too).
    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;
    // Runs the animation of Flags over Time ms, growing (Hide false) or shrinking the window.
    QPropertyAnimation* Animate(uint32_t Flags, uint32_t Time, bool Hide);

private:
    TAnimatedEffects FShowAnimation = Effects({aeCenter});
    TAnimatedEffects FHideAnimation = Effects({aeCenter});
    bool FShowSlide = false;
    bool FHideSlide = false;
    uint32_t FShowFlags = AW_CENTER;
    uint32_t FHideFlags = AW_CENTER | AW_HIDE;
    bool FHiding = false;
    QPointer<QPropertyAnimation> FAnimation; // the one running
    QRect FFullGeometry;                     // the window's bounds without animation
};

// Where a balloon of FrameSize (plus its caption bar) goes for a beak point: the window rectangle
// kept inside Screen, and the show and hide animations the side gives.
struct TBalloonGeometry {
    QRect Window;
    TAnimatedEffects Show = 0;
    TAnimatedEffects Hide = 0;
};
TBalloonGeometry PlaceBalloonRect(QSize FrameSize, int32_t CaptionHeight, QPoint Pos, TBeakSide Side, TBeakPos At,
                                  int32_t RoundCorner, int32_t BeakLength, int32_t BeakIndent, QSize Screen);

class TBalloonForm : public TAnimatedForm {
public:
    // Frame is borrowed: it lives in the balloon while shown and is taken out when it hides.
    TBalloonForm(QWidget* AOwner, QWidget* Frame);
    ~TBalloonForm() override;

    int32_t RoundCorner = 10;
    int32_t BeakLength = 20;
    int32_t BeakIndent = 50;
    int32_t BeakSize = 20;
    TColor Color = 0xFF00FF;
    TColor BorderColor = 0xFF00000A; // the active window border
    int32_t AutoClose = 0;           // ms, for ShowAt

    QString Caption() const { return FCaption; }
    void ApplyCaption(const QString& Value);
    bool CloseBtn() const;
    void ApplyCloseBtn(bool Value);

    // Non-modal: closes after AutoClose ms (paused while the mouse rests on it) or when another
    // window becomes active.
    void ShowAt(QPoint Pos, TBeakSide Side, TBeakPos At);
    // Modal; the modal result.
    int32_t ShowModalAt(QPoint Pos, TBeakSide Side, TBeakPos At);
    void PlaceBalloon(QPoint Pos, TBeakSide Side, TBeakPos At);

    QWidget* Frame() const { return FFrame; }
    TKalPanel* ClientPanel() const { return FClient; }
    TKalPanel* CaptionBar() const { return FPnCaption; }
    const QPainterPath& Border() const { return FBorder; }
    QTimer* CloseTimer() const { return FTimer; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void CreateCaptionBar();
    void ApplyBalloonRegion();
    QPointer<QWidget> FFrame;
    TKalPanel* FClient;
    TKalPanel* FPnCaption = nullptr;
    TCloseBtn* FBtnClose = nullptr;
    QTimer* FTimer = nullptr;
    QPainterPath FBorder;
    QString FCaption;
};

class TBalloonComponent : public TObject {
public:
    explicit TBalloonComponent(QWidget* AOwner = nullptr) : FOwner(AOwner) {}

    int32_t RoundCorner = 10;
    int32_t BeakLength = 20;
    int32_t BeakIndent = 50;
    int32_t BeakSize = 20;
    TBeakSide BeakSide = bsTop;
    TBeakPos BeakPos = bpNear;
    TColor Color = 0xFF00000F; // the button face
    TColor BorderColor = 0xFF00000A;
    int32_t Offset = 4;
    TAnimatedEffects ShowAnimation = 0;
    TAnimatedEffects HideAnimation = 0;
    bool ShowSlide = false;
    bool HideSlide = false;
    uint32_t ShowTime = 0;
    uint32_t HideTime = 0;

    // The beak point beside a control, on the screen.
    QPoint BeakPointAt(const QWidget* Control) const;
    // A balloon with this component's look around Frame; the caller owns it.
    std::unique_ptr<TBalloonForm> CreateBalloonForm(QWidget* Frame) const;

    // Called with each balloon before it runs (tests and callers that drive it themselves).
    std::function<void(TBalloonForm* Balloon)> OnBalloonShown;

protected:
    int32_t ShowAtPoint(QPoint Pos, QWidget* Frame);
    QWidget* Owner() const { return FOwner; }

private:
    QWidget* FOwner;
};

// Makes a frame for a showing, owned by the given parent.
using TFrameClass = std::function<QWidget*(QWidget* Owner)>;

class TBalloonDialog : public TBalloonComponent {
public:
    using TBalloonComponent::TBalloonComponent;

    int32_t Execute(QWidget* BesideControl, const TFrameClass& FrameClass);
    // The frame goes back to its former parent afterwards, also after an error.
    int32_t Execute(QWidget* BesideControl, QWidget* Frame);
    int32_t Execute(QPoint ScreenPos, const TFrameClass& FrameClass);
    int32_t Execute(QPoint ScreenPos, QWidget* Frame);
};
