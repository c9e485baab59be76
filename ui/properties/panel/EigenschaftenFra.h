// The property panel's host, docked at the right of the main window: a caption bar with
// "Eigenschaften:", the current field's kind, name and icon and the collapse button, and below it
// the scroll box that stacks the group frames. Collapsed, the host is hidden and its dock panel is a
// 20-pixel strip; expanded, the dock panel is 412 pixels wide (scaled to the screen).
#pragma once

#include "platform/rtl/Object.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TFeldBasis;
class TImgSpeedBtn;
class TKalPanel;
class TPaintBox;

class TFraEigenschaften : public QWidget, public TObject {
public:
    explicit TFraEigenschaften(QWidget* Owner = nullptr);
    ~TFraEigenschaften() override;

    // Makes the single host on the first call and puts it into Panel (the main window's dock panel).
    static TFraEigenschaften* DockTo(QWidget* Panel);
    // The single host; nil before DockTo.
    static TFraEigenschaften* Instance();

    void Collapse();
    void Expand();
    bool Collapsed() const { return isHidden(); }
    void Clear(bool Editable, bool Grouped);
    void SetFeld(TFeldBasis* Feld);
    void UpdateName();
    bool Changing() const { return FChanging; }
    TFeldBasis* Feld() const { return FFeld; }
    bool Grouped() const { return FGrouped; }
    QWidget* DockPanel() const { return FDockPanel; }
    // The widget that stacks the shown group frames.
    QWidget* Stack() const { return FStack; }
    QString CaptionText() const;
    // The dock panel's width for the host's state (the scroll bar's width added when it shows).
    void FitDockWidth();

    TKalPanel* PnCaption;
    TImgSpeedBtn* BtnClose;
    QLabel* Label1;
    QLabel* TxtFeldtyp;
    TPaintBox* PBFeldTyp;
    QScrollArea* SBEigenschaften;

    // The main window's strip: told when the host collapses (true) or expands (false).
    std::function<void(bool Collapsed)> OnCollapsedChanged;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PaintFeldTyp(QPainter& Canvas, const QRect& Rect);

    TFeldBasis* FFeld = nullptr;
    bool FGrouped = false;
    bool FChanging = false;
    QWidget* FDockPanel = nullptr;
    // The widest width the panel has had at the screen's present resolution (its standard width there): it
    // keeps it, so the work area keeps its scale.
    int32_t FWidest = 0;
    int32_t FWidestStandard = 0;
    QWidget* FStack;
    QVBoxLayout* FStackLayout;
};
