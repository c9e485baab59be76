// The error edit: a single-line edit that underlines error ranges with a red zigzag. The ranges come
// from OnGetErrors after a pause in typing or on request; typed and pasted characters can be
// restricted to a set and converted to upper or lower case.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <functional>
#include <memory>

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TErrorEdit;
using TErrorEditGetErrors = std::function<void(TErrorEdit* Sender, const QString& Text, TIntegerDynArray& Errors)>;

class TErrorEdit : public TCustomEditBase {
public:
    explicit TErrorEdit(QWidget* Parent = nullptr);
    ~TErrorEdit() override;

    const QString& AllowedChars() const { return FAllowedChars; }
    void SetAllowedChars(const QString& Value) { FAllowedChars = Value; }
    QChar ReplaceChar() const { return FReplaceChar; }
    void SetReplaceChar(QChar Value) { FReplaceChar = Value; }
    int32_t CheckDelay() const { return FCheckDelay; }
    void SetCheckDelay(int32_t Value) { ApplyCheckDelay(Value); }
    void ApplyCheckDelay(int32_t Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);

    // Fetches the errors now and repaints.
    void CheckErrors();
    // Writes the text without starting an error check.
    void SetText(const QString& Text);
    // The error pairs (1-based start, length) of the last check.
    const TIntegerDynArray& Errors() const { return FErrors; }
    // The timer that runs the delayed check (tests step it).
    TTimer* CheckTimer() const { return FTimer.get(); }
    // Where the marks go: one rectangle per error pair, in the bottom 4 pixels of the client area.
    QList<QRect> ErrorMarkRects() const;
    // The 4 × 4 tile the marks are filled with: white with a red zigzag.
    static QImage ErrorTile();

    TNotifyEvent OnCut;
    TNotifyEvent OnPaste;
    TErrorEditGetErrors OnGetErrors;

protected:
    // Draws the error marks over the text.
    virtual void DrawContent(QPainter& Painter);
    bool FetchErrors();
    void Change() override;
    void CMExit() override;
    void KeyPress(QChar& Key) override;
    void WMPaste() override;
    void DefaultKeyPress(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    QChar Converted(QChar C) const;
    QString Filtered(const QString& Text) const;
    void CutToClipboard();
    int32_t XOf(int32_t Index) const;

    TIntegerDynArray FErrors;
    std::unique_ptr<TTimer> FTimer;
    QString FAllowedChars;
    QChar FReplaceChar = QLatin1Char(' ');
    int32_t FCheckDelay = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FUpdating = false;
};
