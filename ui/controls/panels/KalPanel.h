// The panel family: the panel base TCustomKalPanel (bevels on chosen edges, border band, flat frame,
// client indent, transparent look, engraved caption when disabled), the panel TKalPanel, the group
// box TKalGroupBox, the check panel TKalCheckPanel whose caption is a check box that switches its
// contents, and TDropFilesPanel that takes files dropped on it.
//
// Enabling: a panel of this family keeps its own enabled flag and never disables its own window (it
// still gets the mouse); setting it cascades to the controls inside. The cascade remembers which
// controls it switched off, so switching back on restores each control's own state: a control that
// was off before stays off. Children added while the panel is off are switched off as well. A check
// panel's contents are on only while it is switched on and its box is checked, from the start: an
// unchecked panel holds nothing usable, also what is added to it later.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/ControlPaint.h"

#include <QGroupBox>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class TMyCheckBox;

enum TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge : uint8_t { beLeft = 0x1, beTop = 0x2, beRight = 0x4, beBottom = 0x8 };
using TBevelEdges = uint8_t;
inline constexpr TBevelEdges AllBevelEdges = beLeft | beTop | beRight | beBottom;
enum TBevelKind : uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum TBorderStyle : uint8_t { bsNone, bsSingle };

// What a panel of the family answers to the cascade of a container above it.
class TKalEnabling {
public:
    virtual ~TKalEnabling() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool Value) = 0;
    // The state set from outside, which the cascade of a container switches and restores (a check
    // panel reads Enabled False while unchecked, yet is on in this sense).
    virtual bool OwnEnabled() const { return Enabled(); }
};

// Switches the controls inside Control on or off, as a panel's cascade does; does nothing for a
// panel of the family, which cascades by itself.
void EnableChildControls(QWidget* Control, bool Value);
// Switches one control as the cascade of its container does (remembering a control it switches
// off, restoring only such a control when switching on).
void CascadeEnabled(QWidget* Control, bool Value);

// For a container whose contents are switched off: switches off a child added later (a form sets
// the state before it adds the contents) once the child is whole. SwitchOff tells whether the
// container's state, at that time, wants the child off.
void CascadeToLateChild(QWidget* Container, QChildEvent* Event, const std::function<bool(QWidget*)>& SwitchOff);

// The rectangle left inside a panel's frame; a pure function of the frame settings.
struct TPanelFrame {
    TBevelEdges Edges = AllBevelEdges;
    bool Flat = false;
    TPanelBevel Outer = bvRaised;
    TPanelBevel Inner = bvNone;
    int32_t BevelWidth = 1;
    int32_t BorderWidth = 0;
};
TRect PanelInnerRect(const TRect& FrameRect, const TPanelFrame& Frame);

class TCustomKalPanel : public TWinControlBase<QWidget>, public TKalEnabling {
public:
    explicit TCustomKalPanel(QWidget* AOwner = nullptr);

    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;

    TPanelBevel BevelOuter() const { return FFrame.Outer; }
    void SetBevelOuter(TPanelBevel Value);
    TPanelBevel BevelInner() const { return FFrame.Inner; }
    void SetBevelInner(TPanelBevel Value);
    int32_t BevelWidth() const { return FFrame.BevelWidth; }
    void SetBevelWidth(int32_t Value);
    int32_t BorderWidth() const { return FFrame.BorderWidth; }
    void SetBorderWidth(int32_t Value);
    TBevelEdges BevelEdges() const { return FFrame.Edges; }
    void ApplyBevelEdges(TBevelEdges Value);
    void SetBevelEdges(TBevelEdges Value) { ApplyBevelEdges(Value); }
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind Value);
    TColor BorderColor() const { return FBorderColor; }
    void ApplyBorderColor(TColor Value);
    void SetBorderColor(TColor Value) { ApplyBorderColor(Value); }
    int32_t ClientIndent() const { return FClientIndent; }
    void ApplyClientIndent(int32_t Value);
    void SetClientIndent(int32_t Value) { ApplyClientIndent(Value); }
    bool Flat() const { return FFrame.Flat; }
    virtual void ApplyFlat(bool Value);
    void SetFlat(bool Value) { ApplyFlat(Value); }
    bool Transparent() const { return FTransparent; }
    void ApplyTransparent(bool Value);
    void SetTransparent(bool Value) { ApplyTransparent(Value); }
    bool CtlThreeD() const { return FCtl3D; }
    void ApplyCtlThreeD(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The inside of the frame, where the background and caption go and subclasses draw.
    TRect InnerRect() const
    {
        TRect r;
        QueryInnerRect(r);
        return r;
    }
    // The area in which children are laid out: the client rectangle less ClientIndent on each side.
    TRect ClientAreaRect() const;

    TNotifyEvent OnPaint;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    virtual void PaintFrame(QPainter& Canvas);
    virtual void PaintInner(QPainter& Canvas);
    virtual void GetFrameRect(TRect& Rect) const { Rect = ClientRect(); }
    virtual void QueryInnerRect(TRect& Rect) const;
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void DrawCaption(QPainter& Canvas, const QRect& Rect, int Flags);
    // Paint: PaintFrame, PaintInner, OnPaint.
    virtual void Paint(QPainter& Canvas);
    // The widget whose enabling the cascade leaves to the subclass (the check panel's box).
    virtual bool CascadeSkips(const QWidget*) const { return false; }

    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void childEvent(QChildEvent* Event) override;

private:
    // The frame's insets changed: children keep to the new inside.
    void FrameChanged();
    bool FEnabled = true;
    TPanelFrame FFrame;
    TBevelKind FBevelKind = bkNone;
    TColor FBorderColor = clBtnFace;
    TColor FColor = clBtnFace;
    int32_t FClientIndent = 0;
    bool FTransparent = false;
    bool FCtl3D = true;
    QString FCaption;
    TAlignment FAlignment = taCenter;
};

class TKalPanel : public TCustomKalPanel {
public:
    using TCustomKalPanel::TCustomKalPanel;
};

class TKalGroupBox : public TWinControlBase<QGroupBox>, public TKalEnabling {
public:
    explicit TKalGroupBox(QWidget* AOwner = nullptr);

    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;
    QString Caption() const { return title(); }
    void SetCaption(const QString& Value) { setTitle(Value); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void childEvent(QChildEvent* Event) override;

private:
    bool FEnabled = true;
};

class TKalCheckPanel : public TCustomKalPanel {
public:
    explicit TKalCheckPanel(QWidget* AOwner = nullptr);

    void SetEnabled(bool Value) override;
    bool OwnEnabled() const override { return FOwnEnabled; }
    bool Checked() const;
    void ApplyChecked(bool Value);
    void SetChecked(bool Value) { ApplyChecked(Value); }
    int32_t Indent() const { return FIndent; }
    void ApplyIndent(int32_t Value);
    void SetIndent(int32_t Value) { ApplyIndent(Value); }
    bool GroupBoxFrame() const { return FGroupBoxFrame; }
    void SetGroupBoxFrame(bool Value);
    // The caption shows in the check box.
    void SetCaption(const QString& Value);
    TMyCheckBox* CheckBox() const { return FCheckBox; }
    // At least as wide as the caption's check box at its indent.
    QSize minimumSizeHint() const override;

    TNotifyEvent OnChecked;

protected:
    void GetFrameRect(TRect& Rect) const override;
    void Paint(QPainter& Canvas) override;
    bool CascadeSkips(const QWidget* Child) const override;
    void CMFontChanged() override;

private:
    void CheckBoxClick();
    void FitCheckBox();
    TMyCheckBox* FCheckBox;
    int32_t FIndent = 8;
    bool FGroupBoxFrame = true;
    bool FClicked = false;
    bool FOwnEnabled = true;
};

// A panel that takes files dropped on it; only names ending in one of AllowedFileExt are kept.
class TDropFilesPanel : public TKalPanel {
public:
    explicit TDropFilesPanel(QWidget* AOwner = nullptr);

    const TStringList* DropedFiles() const { return FDropedFiles.get(); }
    const TStringList* AllowedFileExt() const { return FAllowedFileExt.get(); }
    // Stored lower case with a leading ".", empty lines dropped.
    void ApplyAllowedFileExt(const QStringList& Value);
    void SetAllowedFileExt(const QStringList& Value) { ApplyAllowedFileExt(Value); }
    bool IsAllowedFile(const QString& FileName) const;
    // Keeps the allowed files of Files (in order) and fires OnDropFiles when any was kept.
    void DropFiles(const QStringList& Files);

    TNotifyEvent OnDropFiles;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    std::unique_ptr<TStringList> FDropedFiles;
    std::unique_ptr<TStringList> FAllowedFileExt;
};
