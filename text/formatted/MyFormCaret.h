// Positions in formatted text and the editing caret: a position is a paragraph and a character
// index counted over the paragraph's parts (a part's text, plus one for a space or return
// terminator; a variable or function counts one). The caret moves by character, word, line and
// paragraph and types, deletes and splits paragraphs at its place. The text is laid out again
// after every edit, so positions always resolve against the current layout.
#pragma once

#include "platform/gdiplus/Region.h"
#include "text/formatted/MyFormText.h"

#include <QByteArray>

#include <deque>
#include <functional>

class TMyFormCaretPos;
class TMyFormEditRange;

// The undo steps of one caret: each a value stream of the whole text, the selection and the caret's
// place, recorded before an edit; at most 50, the oldest dropped first. An undone step can be redone
// until the next edit records a new step.
class TMFTUndoStack : public TObject {
public:
    static constexpr size_t MaxSteps = 50;
    TMFTUndoStack(TMyFormText* FormText, TMyFormCaretPos* CaretPos);
    void UndoComplete();
    // Restores the newest step and drops it; false when there is none or it cannot be read.
    bool PullFormStack();
    // Restores the state the last undo left; false when there is none.
    bool PullRedoStack();
    bool Empty() const { return FStack.empty(); }
    bool RedoEmpty() const { return FRedo.empty(); }
    void ClearRedo() { FRedo.clear(); }
    int32_t Count() const { return int32_t(FStack.size()); }

private:
    QByteArray Snapshot() const;
    bool Restore(const QByteArray& Step);

    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos;
    std::deque<QByteArray> FStack;
    std::deque<QByteArray> FRedo;
};

// Colours of a selection whose parts or paragraphs differ. Mixed colours also carry a flag, so that a
// selection that is white throughout still shows white and white can be applied.
inline constexpr uint32_t MftColorDifferent = 0x00FFFFFF;

// The character attributes of what the selection covers, as effective values; mixed values are
// marked (empty name, infinite size, bsIndefinite, mftuDifferent). Writing a property applies it to
// the selection at once, or, between BeginUpdate and EndUpdate, all together at EndUpdate.
class TMyFormTextAttributes : public TObject {
public:
    explicit TMyFormTextAttributes(TMyFormEditRange* Parent) : FParent(Parent) {}

    void SetAttributes(const TMyFormTextPart* TextPart);
    void AddAttributes(const TMyFormTextPart* TextPart);
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    void SetDefault();

    const QString& FontName() const { return FFontName; }
    float FontSize() const { return FFontSize; }
    TBoolState Bold() const { return FBold; }
    TBoolState Italic() const { return FItalic; }
    TBoolState Uppercase() const { return FUppercase; }
    TBoolState SmallCaps() const { return FSmallCaps; }
    TMyFormTextUnderline Underline() const { return FUnderline; }
    TBoolState UnderWord() const { return FUnderWord; }
    uint32_t UnderColor() const { return FUnderColor; }
    uint32_t FontColor() const { return FFontColor; }
    uint32_t BackColor() const { return FBackColor; }

    void ApplyFontName(const QString& Value);
    void ApplyFontSize(float Value);
    void ApplyBold(TBoolState Value);
    void ApplyItalic(TBoolState Value);
    void ApplyUppercase(TBoolState Value);
    void ApplySmallCaps(TBoolState Value);
    void ApplyUnderline(TMyFormTextUnderline Value);
    void ApplyUnderWord(TBoolState Value);
    void ApplyUnderColor(uint32_t Value);
    void ApplyFontColor(uint32_t Value);
    void ApplyBackColor(uint32_t Value);

private:
    // Whether a written value goes on: not a mixed mark, not what is held; applies it now unless updating.
    template <class T, class F>
    void Write(T& Field, const T& Value, bool Indefinite, F&& Apply);

    TMyFormEditRange* FParent;
    QString FFontName;
    float FFontSize = MftDefaultSize;
    TBoolState FBold = bsFalse;
    TBoolState FItalic = bsFalse;
    TBoolState FUppercase = bsFalse;
    TBoolState FSmallCaps = bsFalse;
    TMyFormTextUnderline FUnderline = mftuNone;
    TBoolState FUnderWord = bsFalse;
    uint32_t FUnderColor = 0;
    uint32_t FFontColor = 0;
    uint32_t FBackColor = 0;
    bool FUpdating = false;
};

// The paragraph attributes of the paragraphs the selection touches; mixed values are marked
// (btjustHard, infinite lengths, mftldDifferent, BackColorMixed).
class TMyFormParaAttributes : public TObject {
public:
    explicit TMyFormParaAttributes(TMyFormEditRange* Parent) : FParent(Parent) {}

    void SetAttributes(const TMyFormTextParagraph* Para);
    void AddAttributes(const TMyFormTextParagraph* Para);
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();

    TBTJustification Justification() const { return FJustification; }
    float MarginTop() const { return FMarginTop; }
    float MarginBottom() const { return FMarginBottom; }
    float IndentFirst() const { return FIndentFirst; }
    float IndentLeft() const { return FIndentLeft; }
    float IndentRight() const { return FIndentRight; }
    TMyFormTextLineDistance LineDistance() const { return FLineDistance; }
    float Proportional() const { return FProportional; }
    float MinLineHeight() const { return FMinLineHeight; }
    float Leading() const { return FLeading; }
    // MftColorDifferent while mixed.
    uint32_t BackColor() const { return FBackColorMixed ? MftColorDifferent : FBackColor; }
    bool BackColorMixed() const { return FBackColorMixed; }

    void ApplyJustification(TBTJustification Value);
    void ApplyMarginTop(float Value);
    void ApplyMarginBottom(float Value);
    void ApplyIndentFirst(float Value);
    void ApplyIndentLeft(float Value);
    void ApplyIndentRight(float Value);
    void ApplyLineDistance(TMyFormTextLineDistance Value);
    void ApplyProportional(float Value);
    void ApplyMinLineHeight(float Value);
    void ApplyLeading(float Value);
    void ApplyBackColor(uint32_t Value);

private:
    template <class T, class F>
    void Write(T& Field, const T& Value, bool Indefinite, F&& Apply);

    TMyFormEditRange* FParent;
    TBTJustification FJustification = btjustLeft;
    float FMarginTop = 0;
    float FMarginBottom = 0;
    float FIndentFirst = 0;
    float FIndentLeft = 0;
    float FIndentRight = 0;
    TMyFormTextLineDistance FLineDistance = mftldEinzeilig;
    float FProportional = 1;
    float FMinLineHeight = 0;
    float FLeading = 0;
    uint32_t FBackColor = 0;
    bool FBackColorMixed = false;
    bool FUpdating = false;
};

class TMyFormTextPos : public TObject {
public:
    explicit TMyFormTextPos(TMyFormText* FormText);

    TMyFormText* FormText() const { return FFormText; }
    TMyFormTextParagraph* Paragraph() const { return FParagraph; }
    int32_t ParaIdx() const { return FParaIdx; }
    // The character index inside the paragraph (not the offset inside the sub-part).
    int32_t ParaCharIdx() const { return FCharIdx; }
    bool NextPart() const { return FNextPart; }
    void SetNextPart(bool Value) { FNextPart = Value; }

    TMyFormTextPart* TextPart() const;
    int32_t PartIdx() const;
    int32_t SubPartIdx() const;
    int32_t CharIdx() const;

    bool IsBehindPart(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx) const;
    bool IsEqual(const TMyFormTextPos* TextPos) const;
    bool IsLessThen(const TMyFormTextPos* TextPos) const;
    bool IsLessOrEqual(const TMyFormTextPos* TextPos) const;
    bool IsGreaterThen(const TMyFormTextPos* TextPos) const;
    void MoveToPos(const TMyFormTextPos* CaretPos);
    // Paragraph and character index, as an undo step stores them.
    void SetPos(int32_t ParaIdx, int32_t CharIdx);
    void SetNewPos(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx, bool NextPart);
    void SetNewPos(TMyFormTextParagraph* Paragraph, int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx,
                   bool NextPart);
    void UpdateCurrentPos();
    // False when the position does not resolve; the indices reached are handed out anyway.
    bool ResolvePos(int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx, bool AtNextPart) const;
    virtual void Refresh(bool UpdatePos);

    // The paragraph's characters as counted by positions: "¤" for a variable or function, the
    // space or CR of a terminator.
    static QString CountedText(const TMyFormTextParagraph* Paragraph);

protected:
    void SetParaIdx(int32_t Index);

    TMyFormText* FFormText;
    TMyFormTextParagraph* FParagraph = nullptr;
    int32_t FParaIdx = 0;
    int32_t FCharIdx = 0;
    bool FNextPart = false;

private:
    bool FindPart(int32_t& PartIdx, int32_t& Offset) const;
    bool FindSubPart(int32_t PartIdx, int32_t& SubPartIdx, int32_t& Offset) const;
};

// The selection: the anchor where it began and the end that follows the caret. It deletes its span,
// gives its plain text and copies, cuts and pastes through the clipboard, formatted beside plain text.
// It knows its highlighted area and the merged attributes of what it covers, and applies character
// and paragraph attributes to it.
class TMyFormEditRange : public TObject {
public:
    TMyFormEditRange(TMyFormText* FormText, TMyFormCaretPos* CaretPos);
    ~TMyFormEditRange() override;
    TMyFormEditRange(const TMyFormEditRange&) = delete;
    TMyFormEditRange& operator=(const TMyFormEditRange&) = delete;

    const TMyFormTextPos* StartPos() const { return &FStartPos; }
    const TMyFormTextPos* EndPos() const { return &FEndPos; }
    const TMyFormTextPos* FromPos() const;
    const TMyFormTextPos* ToPos() const;
    bool IsEmpty() const { return FStartPos.IsEqual(&FEndPos); }
    void SetStartPos(const TMyFormTextPos* CaretPos);
    void SetEndPos(const TMyFormTextPos* CaretPos);

    void DeleteRange();
    QString SelText() const;
    // The formatted data of the range as the clipboard carries it.
    QByteArray ClipboardData() const;
    // Inserts formatted clipboard data at the caret; false with no change when it does not read.
    bool InsertClipboardData(const QByteArray& Data);
    void InsertPlainText(const QString& Text);
    void CopyToClipboard();
    void CutToClipboard();
    // False when the clipboard holds nothing to paste or its formatted data is damaged.
    bool PasteFromClipboard();
    // Whether the clipboard holds something to paste.
    static bool CanPaste();

    // The highlighted area and the merged attributes, rebuilt from the current layout. The character
    // attributes of a non-empty range merge into the values held (a selection that grows over a bold
    // word shows bold as mixed until it collapses); with Remerge they start afresh.
    void UpdateRange(bool Remerge = false);
    // Lays the text out again and rebuilds the highlight.
    void Reformat();
    const TGPRegion* MarkedArea() const { return &FMarkedArea; }
    void DrawRange(TMyGraphics* Graphics) const;
    // Whether a point in editor pixels lies in the highlight of a non-empty range.
    bool IsClicked(int32_t MouseX, int32_t MouseY) const;
    TMyFormTextAttributes* TextAttributes() { return &FTextAttributes; }
    TMyFormParaAttributes* ParaAttributes() { return &FParaAttributes; }
    void UndoWrite(TWriter* Writer) const;
    void UndoRead(TReader* Reader);

    // Character attributes: to the selected parts, or with an empty range to the word at the caret.
    void SetFontName(const QString& Value);
    void SetFontSize(float Value);
    void SetFontBold(TBoolState Value);
    void SetFontItalic(TBoolState Value);
    void SetUppercase(TBoolState Value);
    void SetSmallcaps(TBoolState Value);
    void SetUnderline(TMyFormTextUnderline Value);
    void SetUnderWord(TBoolState Value);
    void SetUnderColor(uint32_t Value);
    void SetFontColor(uint32_t Value);
    void SetBackColor(uint32_t Value);
    void SetTextAttribute(const TMyFormTextAttributes* Attribute);
    void SetTextDefault();
    // Paragraph attributes: to every paragraph from the start's to the end's.
    void SetJustification(TBTJustification Value);
    void SetMarginTop(float Value);
    void SetMarginBottom(float Value);
    void SetIndentFirst(float Value);
    void SetIndentLeft(float Value);
    void SetIndentRight(float Value);
    void SetLineDistance(TMyFormTextLineDistance Value);
    void SetProportional(float Value);
    void SetMinLineHeight(float Value);
    void SetLeading(float Value);
    void SetParaBackColor(uint32_t Value);
    void SetParaAttribute(const TMyFormParaAttributes* Attribute);

private:
    void WriteClipboardData(TWriter* Writer) const;
    void ApplyToParts(const std::function<void(TMyFormTextPart*)>& Apply);
    void ApplyToParas(const std::function<void(TMyFormTextParagraph*)>& Apply);
    // The parts that receive a character attribute, split at the range's ends (or the word's).
    std::vector<TMyFormTextPart*> CollectSelParts();
    std::vector<TMyFormTextPart*> CollectWordParts();
    void AddMarkedRect(const TGPPointF& From, const TGPPointF& To);

    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos;
    TMyFormTextPos FStartPos;
    TMyFormTextPos FEndPos;
    TMyFormTextAttributes FTextAttributes;
    TMyFormParaAttributes FParaAttributes;
    TGPRegion FMarkedArea;
};

class TMyFormCaretPos : public TMyFormTextPos {
public:
    explicit TMyFormCaretPos(TMyFormText* FormText);

    const TGPPointF& CurrentPos() const { return FCurrentPos; }
    int32_t CaretWidth() const { return FCaretWidth; }
    int32_t CaretHeight() const { return FCaretHeight; }
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool Value) { FInsertMode = Value; }

    void MoveLeft();
    void MoveRight();
    void MoveWordLeft();
    void MoveWordRight();
    void MoveUp();
    void MoveDown();
    void MoveLineStart();
    void MoveLineEnd();
    void MoveTextStart();
    void MoveTextEnd();
    // Caret to the character nearest a point in model units.
    void SetCurrentPos(float PosX, float PosY);
    void Refresh(bool UpdatePos) override;
    QString AktFontname() const;

    // Typing: Ch = 8 is backspace; Undo marks a key of the user (reported delayed).
    void ProcessChar(QChar Ch, bool Undo);
    void DeleteChar();
    void DeleteChar(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx);
    void InsertParagraph();
    void InsertText(const QString& Text);
    // A character in a font of its own, as a character table gives it.
    void InsertChar(QChar Ch, const QString& Fontname);
    void InsertVariable(const QString& VarName);
    void InsertFunction(const QString& FuncText);
    void ChangeVarName(TMyFormTextVariable* VarPart, const QString& VarName);
    void ChangeFunction(TMyFormTextFunction* FuncPart, const QString& FuncText);
    void SelectAll();
    // Raises OnVarSelected and OnFuncSelected with the part at the caret (nil when it is neither or the
    // range is not empty).
    void TextPartSelected(TMyFormTextPart* Part);

    bool CallUndo();
    bool CanUndo() const { return !FUndoStack.Empty(); }
    bool CallRedo();
    bool CanRedo() const { return !FUndoStack.RedoEmpty(); }
    TMFTUndoStack* UndoStack() { return &FUndoStack; }
    TMyFormEditRange* SelRange() { return &FSelRange; }
    // With Shift the selection's end follows the caret, else it collapses there.
    void UpdateSelection(bool Shift);
    void UndoWrite(TWriter* Writer) const;
    void UndoRead(TReader* Reader);

    std::function<void(TObject* Sender)> OnChange;
    std::function<void(TObject* Sender)> OnSelChange;
    // The variable or function part the caret stands on, after each move.
    std::function<void(TObject* Sender, TMyFormTextVariable* VarPart)> OnVarSelected;
    std::function<void(TObject* Sender, TMyFormTextFunction* FuncPart)> OnFuncSelected;

private:
    void InsertPlaceholder(std::unique_ptr<TMyFormTextPart> (*Make)(TMyFormTextParagraph*, const TMyFormTextPart*,
                                                                     const QString&),
                           const QString& Name);
    void FinishChange();
    void DeletePrevChar();
    void SplitParagraph();
    void VerticalMove(bool Down);
    void Relayout();
    void Changed();
    void SelChanged();

    friend class TMyFormEditRange;
    TMFTUndoStack FUndoStack;
    TMyFormEditRange FSelRange;
    TGPPointF FCurrentPos;
    int32_t FCaretWidth = -1;
    int32_t FCaretHeight = 0;
    bool FInsertMode = true;
    bool FUpdateMode = true;
};
