// Positions in formatted text and the editing caret: a position is a paragraph and a character
// index counted over the paragraph's parts (a part's text, plus one for a space or return
// terminator; a variable or function counts one). The caret moves by character, word, line and
// paragraph and types, deletes and splits paragraphs at its place. The text is laid out again
// after every edit, so positions always resolve against the current layout.
#pragma once

#include "text/formatted/MyFormText.h"

#include <QByteArray>

#include <deque>
#include <functional>

class TMyFormCaretPos;

// The undo steps of one caret: each a value stream of the whole text and the caret's place,
// recorded before an edit; at most 50, the oldest dropped first. No redo.
class TMFTUndoStack : public TObject {
public:
    static constexpr size_t MaxSteps = 50;
    TMFTUndoStack(TMyFormText* FormText, TMyFormCaretPos* CaretPos);
    void UndoComplete();
    // Restores the newest step and drops it; false when there is none or it cannot be read.
    bool PullFormStack();
    bool Empty() const { return FStack.empty(); }
    int32_t Count() const { return int32_t(FStack.size()); }

private:
    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos;
    std::deque<QByteArray> FStack;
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
class TMyFormEditRange : public TObject {
public:
    TMyFormEditRange(TMyFormText* FormText, TMyFormCaretPos* CaretPos);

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

private:
    void WriteClipboardData(TWriter* Writer) const;

    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos;
    TMyFormTextPos FStartPos;
    TMyFormTextPos FEndPos;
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

    bool CallUndo();
    bool CanUndo() const { return !FUndoStack.Empty(); }
    TMFTUndoStack* UndoStack() { return &FUndoStack; }
    TMyFormEditRange* SelRange() { return &FSelRange; }
    // With Shift the selection's end follows the caret, else it collapses there.
    void UpdateSelection(bool Shift);
    void UndoWrite(TWriter* Writer) const;
    void UndoRead(TReader* Reader);

    std::function<void(TObject* Sender)> OnChange;
    std::function<void(TObject* Sender)> OnSelChange;

private:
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
