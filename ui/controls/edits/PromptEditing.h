// Edits that show a grey prompt while they are empty: the single-line TPromptEdit and the
// multi-line TPromptMemo. Both report caret and selection moves through OnSelChanged.
#pragma once

#include "foundation/settings/Basics.h"
#include "platform/vcl/StdCtrls.h"

#include <QFont>
#include <QPlainTextEdit>

class QPainter;

namespace PromptDrawing {
// The prompt's face: "Arial", 9 points, italic, grey 128.
QFont PromptFont();
QColor PromptColor();
// The text drawn: the prompt, at design time the name or "Prompt" in place of an empty one.
QString PromptText(const QString& Prompt, bool Designing, const QString& Name);
} // namespace PromptDrawing

class TPromptEdit : public TCustomEditBase {
public:
    explicit TPromptEdit(QWidget* Parent = nullptr);

    const QString& Prompt() const { return FPrompt; }
    void SetPrompt(const QString& Value) { ApplyPrompt(Value); }
    void ApplyPrompt(const QString& Value);
    bool PromptFocused() const { return FPromptFocused; }
    void SetPromptFocused(bool Value) { ApplyPromptFocused(Value); }
    void ApplyPromptFocused(bool Value);
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value)
    {
        FDesigning = Value;
        update();
    }

    bool ShowsPrompt() const;

    TNotifyEvent OnSelChanged;

protected:
    virtual void DrawPrompt(QPainter& Painter);
    void Change() override;
    void CMEnter() override;
    void CMExit() override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FPrompt;
    bool FPromptFocused = false;
    bool FDesigning = false;
};

class TPromptMemo : public TWinControlBase<QPlainTextEdit> {
public:
    explicit TPromptMemo(QWidget* Parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool Value) { setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
    const QString& Prompt() const { return FPrompt; }
    void SetPrompt(const QString& Value) { ApplyPrompt(Value); }
    void ApplyPrompt(const QString& Value);
    bool PromptFocused() const { return FPromptFocused; }
    void SetPromptFocused(bool Value) { ApplyPromptFocused(Value); }
    void ApplyPromptFocused(bool Value);
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value)
    {
        FDesigning = Value;
        viewport()->update();
    }

    bool ShowsPrompt() const;
    // The alignment the prompt is drawn with: word-wrapped, aligned like the memo.
    Qt::Alignment PromptAlignment() const;

    TNotifyEvent OnSelChanged;

protected:
    virtual void DrawPrompt(QPainter& Painter);
    void Change() override;
    void CMEnter() override;
    void CMExit() override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FPrompt;
    TAlignment FAlignment = taLeftJustify;
    bool FPromptFocused = false;
    bool FDesigning = false;
};
