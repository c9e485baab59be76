// The formatted-text editor control: it owns a working copy of a formatted text and a caret on it,
// turns keys, mouse actions, input-method commits and its context menu into caret and selection
// operations, lays the text out for its edit width and height, draws it into a bitmap at 1.5 times
// its printed size and shows the visible part of that bitmap with its own scroll bars.
#pragma once

#include "platform/vcl/Controls.h"
#include "text/formatted/MyFormCaret.h"
#include "text/formattededit/MFTEScrollBar.h"

#include <QImage>

#include <memory>

class QAction;
class QMenu;

using TMFTVarSelected = std::function<void(TObject* Sender, TMyFormTextVariable* VarPart)>;
using TMFTFuncSelected = std::function<void(TObject* Sender, TMyFormTextFunction* FuncPart)>;

class TMyFormTextEdit : public TCustomControlBase {
public:
    explicit TMyFormTextEdit(QWidget* AOwner = nullptr);
    ~TMyFormTextEdit() override;

    float EditWidth() const { return FEditWidth; }
    float EditHeight() const { return FEditHeight; }
    void SetEditWidth(float Value);
    void SetEditHeight(float Value);
    void SetEditSize(float Width, float Height);
    int32_t BmpWidth() const { return FBmpWidth; }
    int32_t BmpHeight() const { return FBmpHeight; }

    // The edited text; writing copies Value into the own text.
    TMyFormText* FormText() const { return FFormText.get(); }
    void SetFormText(TMyFormText* Value);
    TMyFormCaretPos* CaretPos() const { return FCaretPos.get(); }
    TMyFormTextAttributes* RangeTextAttributes() const { return FCaretPos->SelRange()->TextAttributes(); }
    TMyFormParaAttributes* RangeParaAttributes() const { return FCaretPos->SelRange()->ParaAttributes(); }

    void Update();
    bool IsEmpty() const { return FFormText->IsEmpty(); }
    QString FirstLineText() const { return FFormText->FirstLineText(); }
    QString AktFontname() const { return FCaretPos->AktFontname(); }
    void InsertChar(QChar Ch, const QString& FontName);
    void InsertText(const QString& Text);
    void InsertVariable(const QString& VarName);
    void InsertFunction(const QString& FuncText);
    void ChangeVarName(TMyFormTextVariable* VarPart, const QString& VarName);
    void ChangeFunction(TMyFormTextFunction* FuncPart, const QString& FuncText);
    QString SelText() const { return FCaretPos->SelRange()->SelText(); }
    void SetSelText(const QString& Value);

    bool NoSource() const { return FNoSource; }
    void SetNoSource(bool Value);
    const QString& NoSourceText() const { return FNoSourceText; }
    void SetNoSourceText(const QString& Value);

    TMFTEScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
    TMFTEScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
    // The area the bitmap shows in: the control without its 2-pixel frame and the scroll bars.
    QRect ClientArea() const;
    // A client point as a bitmap point.
    QPoint BitmapPoint(int32_t X, int32_t Y) const;
    // The caret's rectangle in client pixels (empty while there is none to show).
    QRect CaretRect() const;
    QMenu* ContextMenu() const { return FPopupMenu; }
    // Enables the context menu's items for the present state, as before it opens.
    void UpdatePopupItems();
    // Lays out and draws into the bitmap now where needed, as the next paint would.
    void PrepareBitmap();
    const QImage* Bitmap() const { return FBmpBuffer.get(); }
    // Counts of layouts and full bitmap drawings, for tests of what a change costs.
    int32_t LayoutCount() const { return FLayoutCount; }
    int32_t DrawCount() const { return FDrawCount; }

    // The scroll-bar refresh: both bars updated in the order their need decides.
    void UpdateScrollBars();
    // Scrolls so that the caret stays visible; true when it scrolled.
    bool ScrollToCaret();

    TNotifyEvent OnSelChange;
    TMFTVarSelected OnVarSelected;
    TMFTFuncSelected OnFuncSelected;
    TMFTFuncTextOK OnFuncTextOK;

protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void WidgetFocusIn(QFocusEvent* Event, bool Restoring) override;

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;

private:
    friend class TMFTEScrollBar;
    void Invalidate();
    void Refresh();
    void RepaintRange();
    void CaretRefresh(bool UpdatePos, bool ShiftPressed, bool NoScroll = false);
    void CalcBitmapSize();
    void SetScrollRanges();
    void DoChange();
    void Undo();
    void Redo();
    void DeleteKey();
    void SelectAllKey();
    void ScrollBarsChanged();

    std::unique_ptr<TMFTEScrollBar> FHorzScrollBar;
    std::unique_ptr<TMFTEScrollBar> FVertScrollBar;
    bool FAutoScroll = true;
    int32_t FAutoRangeCount = 0;
    bool FUpdatingScrollBars = false;
    QMenu* FPopupMenu;
    QAction* FMIUndo;
    QAction* FMICut;
    QAction* FMICopy;
    QAction* FMIPaste;
    QAction* FMIDelete;
    QAction* FMISelectAll;
    TColor FBrush = 0xF0F0F0;
    float FEditHeight = 0;
    float FEditWidth = 0;
    int32_t FBmpHeight = 0;
    int32_t FBmpWidth = 0;
    std::unique_ptr<TMyFormText> FFormText;
    std::unique_ptr<TMyFormCaretPos> FCaretPos;
    std::unique_ptr<QImage> FBmpBuffer;
    bool FInvalide = true;
    bool FRepaint = true;
    bool FNoSource = false;
    QString FNoSourceText;
    // The rows of the bitmap drawn at the last drawing (only what was in view).
    int32_t FValidTop = 0;
    int32_t FValidBottom = 0;
    int32_t FLayoutCount = 0;
    int32_t FDrawCount = 0;
};
