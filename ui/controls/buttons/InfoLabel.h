// The framed read-only value display beside inputs: a label indented on both sides that shortens
// long texts with an ellipsis (a path in the middle, other texts at the end), reads and writes its
// text as an integer, and can grow its height to fit a text.
#pragma once

#include "foundation/settings/Basics.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/ControlPaint.h"

#include <QWidget>

class TInfoLabel : public TWinControlBase<QWidget> {
public:
    explicit TInfoLabel(QWidget* AOwner = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int32_t Indent() const { return FIndent; }
    void SetIndent(int32_t Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value) { FShowAccelChar = Value; }
    // The text as an integer (0 when it is none); writing shows the decimal text.
    int32_t Value() const;
    void SetValue(int32_t Value) { SetCaption(QString::number(Value)); }
    // Height for Value (one line of "X" when empty) in the width less the indents, plus 2; sets
    // the caption and answers the change of the height.
    int32_t AutoSizeText(const QString& Value);
    // The text as painted: with an ellipsis when it does not fit (in the middle for a path).
    QString DisplayText() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void AdjustBounds();
    QString FCaption;
    int32_t FIndent = 2;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlCenter;
    bool FWordWrap = false;
    bool FAutoSize = false;
    bool FTransparent = false;
    TColor FColor = clWhite;
    bool FShowAccelChar = false;
};

// Whether Text is shortened as a path: a network path or a drive path (":\" at its second place).
bool LooksLikePath(const QString& Text);
