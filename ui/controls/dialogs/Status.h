// The status window of long operations: a small borderless window on top with a message and the
// progress bar, which it registers with the shared progress line while it is shown, so that every
// step of the line moves the bar (or lets it run as a marquee when the length is unknown).
#pragma once

#include "platform/rtl/Object.h"

#include <QWidget>

#include <cstdint>

class TExtProgressBar;
class TInfoLabel;
class TKalPanel;

class TFrmStatus : public QWidget, public TObject {
public:
    explicit TFrmStatus(QWidget* AOwner = nullptr);

    // Message and a running bar.
    void ShowStatus(const QString& Msg);
    // Message and a bar bounded by MaxValue.
    void ShowStatus(const QString& Msg, int32_t MaxValue);
    void InitProgress(int32_t MaxValue);
    void ChangeText(const QString& Msg);
    void OneStep();
    // A negative value is taken as 0.
    void SetValue(int32_t Value);
    // NoAnimation switches the hide animation off for this hiding.
    void Hide(bool NoAnimation = false);

    TInfoLabel* Message() const { return TxtMsg; }
    TExtProgressBar* ProgressBar() const { return MyProgressBar; }
    // Whether showing and hiding are animated (the desktop's tooltip animation setting).
    bool Animate() const { return FAnimate; }

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void FormHide();
    TKalPanel* PnStatus;
    TInfoLabel* TxtMsg;
    TExtProgressBar* MyProgressBar;
    bool FAnimate = false;
};

// The one status window of the program (made on first use).
TFrmStatus* FrmStatus();
