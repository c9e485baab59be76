// Text positions and the editing caret over the formatted-text model.
#include "text/formatted/MyFormCaret.h"

#include "foundation/settings/ExtClipboard.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

namespace {

bool IsLineEndTerminator(TMFTTerminator T) { return T == mfttLinefeed || T == mfttReturn || T == mfttParaEnd; }

bool IsWordChar(QChar Ch) { return Ch.isLetterOrNumber() || Ch == u'_' || Ch == QChar(MftVarChar); }

} // namespace

// ---------------------------------------------------------------- position

TMyFormTextPos::TMyFormTextPos(TMyFormText* FormText) : FFormText(FormText) {}

// The paragraph as a string whose positions match FCharIdx: a placeholder is one mark, and a space
// or return ending a part is one character. The part "ab" with a space, a variable and "c" give
// five characters. Other terminators add nothing. The word moves and SelText index into this
// string, so its counting must agree with GetTextLength.
QString TMyFormTextPos::CountedText(const TMyFormTextParagraph* Paragraph)
{
    QString s;
    if (!Paragraph)
        return s;
    for (int32_t k = 0; k < Paragraph->PartsCount(); ++k) {
        const TMyFormTextPart* part = Paragraph->GetPart(k);
        s += part->IsVarOrFunc() ? QString(QChar(MftVarChar)) : part->Text();
        if (part->Terminator() == mfttSpace)
            s += u' ';
        else if (part->Terminator() == mfttReturn)
            s += u'\r';
    }
    return s;
}

// FCharIdx stays as it was, so callers set it afterwards; the order matters where it comes from
// the new paragraph's CharCount.
void TMyFormTextPos::SetParaIdx(int32_t Index)
{
    FParaIdx = Index;
    UpdateCurrentPos();
}

// FParagraph is a cached pointer to the paragraph at FParaIdx and goes stale when paragraphs are
// removed or rebuilt, as Restore does. It becomes null for an index out of range, for instance in
// a text without paragraphs.
void TMyFormTextPos::UpdateCurrentPos()
{
    FParagraph = FFormText && FParaIdx >= 0 && FParaIdx < FFormText->ParaCount() ? FFormText->GetPara(FParaIdx)
                                                                                 : nullptr;
}

void TMyFormTextPos::Refresh(bool) { UpdateCurrentPos(); }

// Turns the character index into a part and an offset by taking off the lengths of the parts
// before it. A position on a boundary belongs to the end of the earlier part: with parts of 3 and
// 4 characters index 3 is part 0, offset 3, and index 4 is part 1, offset 1. Needs a paragraph
// with at least one part; False means the index lies behind the text.
bool TMyFormTextPos::FindPart(int32_t& PartIdx, int32_t& Offset) const
{
    PartIdx = 0;
    Offset = FCharIdx;
    const int32_t last = FParagraph->PartsCount() - 1;
    while (PartIdx < last) {
        const int32_t len = FParagraph->GetPart(PartIdx)->GetTextLength();
        if (len >= Offset)
            return true;
        Offset -= len;
        ++PartIdx;
    }
    return FParagraph->GetPart(PartIdx)->CharCount() >= Offset;
}

bool TMyFormTextPos::FindSubPart(int32_t PartIdx, int32_t& SubPartIdx, int32_t& Offset) const
{
    const TMyFormTextPart* part = FParagraph->GetPart(PartIdx);
    const int32_t count = part->SubPartsCount();
    const bool lastPart = PartIdx == FParagraph->PartsCount() - 1;
    for (SubPartIdx = 0; SubPartIdx < count; ++SubPartIdx) {
        const int32_t len = part->GetSubPart(SubPartIdx)->GetTextLength();
        if (len >= Offset)
            return true;
        Offset -= len;
    }
    SubPartIdx = std::max(count - 1, 0);
    if (count == 0)
        return Offset == 0;
    // A stale offset that overruns the paragraph's end by a little counts as its end.
    const int32_t len = part->GetSubPart(SubPartIdx)->GetTextLength();
    // Offset is by now what is left over behind the part. With a last subpart of 5 characters an
    // overrun of 2 becomes offset 5; an overrun of 5 or more is reported as not found.
    if (lastPart && Offset < len) {
        Offset = len;
        return true;
    }
    return false;
}

bool TMyFormTextPos::ResolvePos(int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx, bool AtNextPart) const
{
    PartIdx = SubPartIdx = CharIdx = 0;
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return false;
    bool found = FindPart(PartIdx, CharIdx);
    // FindSubPart stands first in the expression so that it runs even after FindPart failed; the
    // outputs then still name a part and a subpart.
    found = FindSubPart(PartIdx, SubPartIdx, CharIdx) && found;
    // One character index is both the end of a part and the start of the next. FNextPart or
    // AtNextPart picks the next one; IsBehindPart makes sure that it exists.
    if ((AtNextPart || FNextPart) && IsBehindPart(PartIdx, SubPartIdx, CharIdx)) {
        ++PartIdx;
        SubPartIdx = 0;
        CharIdx = 0;
    }
    return found;
}

// True at the end of a part that has a successor. It is False in the last part, so callers may use
// PartIdx + 1 without a check of their own.
bool TMyFormTextPos::IsBehindPart(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx) const
{
    if (!FParagraph || PartIdx < 0 || PartIdx >= FParagraph->PartsCount() - 1)
        return false;
    const TMyFormTextPart* part = FParagraph->GetPart(PartIdx);
    if (part->SubPartsCount() == 0)
        return CharIdx >= part->GetTextLength();
    return SubPartIdx == part->SubPartsCount() - 1 && CharIdx == part->GetSubPart(SubPartIdx)->GetTextLength();
}

TMyFormTextPart* TMyFormTextPos::TextPart() const
{
    int32_t k, j, c;
    const bool ok = ResolvePos(k, j, c, false);
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return nullptr;
    return FParagraph->GetPart(ok ? k : 0);
}

int32_t TMyFormTextPos::PartIdx() const
{
    int32_t k, j, c;
    return ResolvePos(k, j, c, false) ? k : 0;
}

int32_t TMyFormTextPos::SubPartIdx() const
{
    int32_t k, j, c;
    return ResolvePos(k, j, c, false) ? j : 0;
}

int32_t TMyFormTextPos::CharIdx() const
{
    int32_t k, j, c;
    return ResolvePos(k, j, c, false) ? c : 0;
}

bool TMyFormTextPos::IsEqual(const TMyFormTextPos* TextPos) const
{
    // Compares the indexes alone: FNextPart makes no difference, so both readings of a part
    // boundary are equal.
    return FParaIdx == TextPos->FParaIdx && FCharIdx == TextPos->FCharIdx;
}

bool TMyFormTextPos::IsLessThen(const TMyFormTextPos* TextPos) const
{
    return FParaIdx < TextPos->FParaIdx || (FParaIdx == TextPos->FParaIdx && FCharIdx < TextPos->FCharIdx);
}

bool TMyFormTextPos::IsLessOrEqual(const TMyFormTextPos* TextPos) const
{
    return IsLessThen(TextPos) || IsEqual(TextPos);
}

bool TMyFormTextPos::IsGreaterThen(const TMyFormTextPos* TextPos) const { return !IsLessOrEqual(TextPos); }

// FNextPart is not copied, which is why DeleteRange clears it itself after moving the caret.
void TMyFormTextPos::MoveToPos(const TMyFormTextPos* CaretPos)
{
    FFormText = CaretPos->FFormText;
    FParagraph = CaretPos->FParagraph;
    FParaIdx = CaretPos->FParaIdx;
    FCharIdx = CaretPos->FCharIdx;
}

void TMyFormTextPos::SetPos(int32_t ParaIdx, int32_t CharIdx)
{
    FParaIdx = ParaIdx;
    FCharIdx = CharIdx;
    FNextPart = false;
    UpdateCurrentPos();
}

// The reverse of ResolvePos: adds up the lengths in front of the given place. With parts of 3 and
// 4 characters, part 1, subpart 0, character 2 gives 5. The two minimums keep the sums within the
// parts and subparts there are.
void TMyFormTextPos::SetNewPos(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx, bool NextPart)
{
    int32_t index = 0;
    if (FParagraph) {
        for (int32_t k = 0; k < std::min(PartIdx, FParagraph->PartsCount()); ++k)
            index += FParagraph->GetPart(k)->GetTextLength();
        if (PartIdx >= 0 && PartIdx < FParagraph->PartsCount()) {
            const TMyFormTextPart* part = FParagraph->GetPart(PartIdx);
            for (int32_t j = 0; j < std::min(SubPartIdx, part->SubPartsCount()); ++j)
                index += part->GetSubPart(j)->GetTextLength();
        }
    }
    FCharIdx = index + CharIdx;
    FNextPart = NextPart;
}

void TMyFormTextPos::SetNewPos(TMyFormTextParagraph* Paragraph, int32_t PartIdx, int32_t SubPartIdx,
                               int32_t CharIdx, bool NextPart)
{
    FParagraph = Paragraph;
    SetNewPos(PartIdx, SubPartIdx, CharIdx, NextPart);
}

// ---------------------------------------------------------------- caret: moves

TMyFormCaretPos::TMyFormCaretPos(TMyFormText* FormText)
    : TMyFormTextPos(FormText), FUndoStack(FormText, this), FSelRange(FormText, this)
{
    UpdateCurrentPos();
}

void TMyFormCaretPos::SelChanged()
{
    if (OnSelChange)
        OnSelChange(this);
}

void TMyFormCaretPos::Changed()
{
    FFormText->UpdateOrgFormText();
    if (OnChange)
        OnChange(this);
}

// Needed after changes to the parts, because ResolvePos works on the subparts of the layout. A
// caret width of -1 makes Refresh measure it anew, and FUpdateMode makes the next Refresh fetch
// the caret's place even if it is called with False.
void TMyFormCaretPos::Relayout()
{
    FFormText->FormatText();
    UpdateCurrentPos();
    FUpdateMode = true;
    FCaretWidth = -1;
}

void TMyFormCaretPos::MoveLeft()
{
    FNextPart = false;
    UpdateCurrentPos();
    // The step between two paragraphs counts as one move: from index 0 to the end of the one
    // before. At the start of the text nothing moves, yet SelChanged is still called.
    if (FCharIdx > 0) {
        --FCharIdx;
    } else if (FParaIdx > 0) {
        SetParaIdx(FParaIdx - 1);
        FCharIdx = FParagraph ? FParagraph->CharCount() : 0;
    }
    FCaretWidth = -1;
    SelChanged();
}

void TMyFormCaretPos::MoveRight()
{
    FNextPart = false;
    UpdateCurrentPos();
    if (FParagraph && FCharIdx < FParagraph->CharCount()) {
        ++FCharIdx;
    } else if (FParaIdx < FFormText->ParaCount() - 1) {
        SetParaIdx(FParaIdx + 1);
        FCharIdx = 0;
    }
    FCaretWidth = -1;
    SelChanged();
}

void TMyFormCaretPos::MoveWordLeft()
{
    FNextPart = false;
    UpdateCurrentPos();
    if (FCharIdx == 0 && FParaIdx > 0) {
        MoveLeft();
        return;
    }
    const QString s = CountedText(FParagraph);
    // The first loop skips what lies between words, the second the word itself: in "ab  cd" index
    // 6 goes to 4 and then to 0. The minimum guards the string access against an index behind the
    // text.
    int32_t i = std::min(FCharIdx, int32_t(s.size()));
    while (i > 0 && !IsWordChar(s[i - 1]))
        --i;
    while (i > 0 && IsWordChar(s[i - 1]))
        --i;
    FCharIdx = i;
    FCaretWidth = -1;
    SelChanged();
}

void TMyFormCaretPos::MoveWordRight()
{
    FNextPart = false;
    UpdateCurrentPos();
    const QString s = CountedText(FParagraph);
    if (FCharIdx >= s.size() && FParaIdx < FFormText->ParaCount() - 1) {
        MoveRight();
        return;
    }
    int32_t i = FCharIdx;
    while (i < s.size() && IsWordChar(s[i]))
        ++i;
    while (i < s.size() && !IsWordChar(s[i]))
        ++i;
    FCharIdx = i;
    FCaretWidth = -1;
    SelChanged();
}

void TMyFormCaretPos::VerticalMove(bool Down)
{
    FNextPart = false;
    UpdateCurrentPos();
    if (!FParagraph)
        return;
    Refresh(true);
    float x = FCurrentPos.X;
    float y = FCurrentPos.Y;
    int32_t k = 0, j = 0, c = 0, width = -1;
    FParagraph->GetClickedPos(x, y, k, j, c, width);
    const TMyFormTextLines* lines = FParagraph->Lines();
    int32_t line = -1;
    if (k < FParagraph->PartsCount() && j < FParagraph->GetPart(k)->SubPartsCount())
        line = lines->GetLineOfSubPart(FParagraph->GetPart(k)->GetSubPart(j));
    const int32_t next = Down ? line + 1 : line - 1;
    // Inside the paragraph y moves by the height of the target line, and that line is asked first;
    // the whole paragraph is the second choice. line is -1 when no subpart was found, which leads
    // on to the next branch.
    if (line >= 0 && next >= 0 && next < lines->Count()) {
        const TMyFormTextLine* target = lines->GetLine(next);
        const float h = FParagraph->CurrentLineHeight(target->LineHeight(), target->Leading());
        y = Down ? y + h : y - h;
        if (!target->GetClickedPos(x, y, k, j, c, width))
            FParagraph->GetClickedPos(x, y, k, j, c, width);
    } else if (Down ? FParaIdx + 1 < FFormText->ParaCount() : FParaIdx > 0) {
        // The neighbouring paragraph is entered at its near edge: the top going down, the bottom
        // going up. In the first or last line of the text neither branch applies, and the place
        // found above is used.
        SetParaIdx(Down ? FParaIdx + 1 : FParaIdx - 1);
        const TGPRectF& r = FParagraph->ParaRect();
        y = Down ? r.Y : r.Y + r.Height;
        FParagraph->GetClickedPos(x, y, k, j, c, width);
    }
    FCaretWidth = width;
    SetNewPos(k, j, c, false);
    Refresh(true);
    FCurrentPos.X = x; // the column is kept over repeated moves
    SelChanged();
}

void TMyFormCaretPos::MoveUp() { VerticalMove(false); }

void TMyFormCaretPos::MoveDown() { VerticalMove(true); }

// Looks forward from the caret, across parts, for the first subpart with a line-end terminator and
// stands behind its text. If the paragraph has none, the position stays.
void TMyFormCaretPos::MoveLineEnd()
{
    FNextPart = false;
    FCaretWidth = -1;
    UpdateCurrentPos();
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    for (; FParagraph && k < FParagraph->PartsCount(); ++k, j = 0) {
        const TMyFormTextPart* part = FParagraph->GetPart(k);
        for (; j < part->SubPartsCount(); ++j) {
            const TMyFormTextSubPart* sub = part->GetSubPart(j);
            if (IsLineEndTerminator(sub->Terminator())) {
                SetNewPos(k, j, sub->GetTextLength(), false);
                SelChanged();
                return;
            }
        }
    }
    SelChanged();
}

void TMyFormCaretPos::MoveLineStart()
{
    FNextPart = false;
    FCaretWidth = -1;
    UpdateCurrentPos();
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    // This also covers a missing paragraph: ResolvePos leaves zeros then, so the loop below can
    // use FParagraph unchecked.
    if (k == 0 && j == 0) {
        FCharIdx = 0;
        return;
    }
    // Walks back from the caret's subpart, looking at the subpart in front of it. Within a part
    // that is j - 1; at j = 0 it is the last subpart of the part before.
    while (k >= 0) {
        const TMyFormTextPart* part = FParagraph->GetPart(k);
        for (; j > 0; --j) {
            if (part->GetSubPart(j - 1)->IsLineEnd() && IsLineEndTerminator(part->GetSubPart(j - 1)->Terminator())) {
                SetNewPos(k, j, 0, false);
                SelChanged();
                return;
            }
        }
        if (k > 0) {
            const TMyFormTextPart* prev = FParagraph->GetPart(k - 1);
            if (prev->SubPartsCount() > 0 &&
                IsLineEndTerminator(prev->GetSubPart(prev->SubPartsCount() - 1)->Terminator())) {
                SetNewPos(k, 0, 0, false);
                SelChanged();
                return;
            }
        }
        --k;
        // That part's last subpart has just been tested through prev, so the walk resumes with the
        // one in front of it.
        if (k >= 0)
            j = std::max(FParagraph->GetPart(k)->SubPartsCount() - 1, 0);
    }
    FCharIdx = 0;
    SelChanged();
}

void TMyFormCaretPos::MoveTextStart()
{
    FNextPart = false;
    SetParaIdx(0);
    FCharIdx = 0;
    FCaretWidth = -1;
    FUpdateMode = true;
    SelChanged();
}

void TMyFormCaretPos::MoveTextEnd()
{
    FNextPart = false;
    SetParaIdx(std::max(FFormText->ParaCount() - 1, 0));
    FCharIdx = FParagraph ? FParagraph->CharCount() : 0;
    FCaretWidth = -1;
    SelChanged();
}

void TMyFormCaretPos::SetCurrentPos(float PosX, float PosY)
{
    if (FFormText->ParaCount() == 0)
        return;
    int32_t p = 0;
    while (p < FFormText->ParaCount() - 1 && !FFormText->GetPara(p)->IsClicked(PosY))
        ++p;
    SetParaIdx(p);
    int32_t k = 0, j = 0, c = 0;
    FCaretWidth = -1;
    FParagraph->GetClickedPos(PosX, PosY, k, j, c, FCaretWidth);
    SetNewPos(k, j, c, false);
    FUpdateMode = true;
    SelChanged();
}

void TMyFormCaretPos::Refresh(bool UpdatePos)
{
    TMyFormTextPos::Refresh(UpdatePos);
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return;
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    const TMyFormTextPart* part = FParagraph->GetPart(k);
    // Measured when unknown, that is negative. It is the width of the character behind the caret:
    // at the end of a subpart that is the first of the next subpart, the space that ends the word
    // or, behind a placeholder, the next part's first. With other terminators it stays 0.
    if (FCaretWidth < 0 && j < part->SubPartsCount()) {
        const TMyFormTextSubPart* sub = part->GetSubPart(j);
        float w = 0;
        if (c == sub->CharCount()) {
            const TMFTTerminator t = sub->Terminator();
            if (t == mfttNone || t == mfttCharBreak)
                w = FParagraph->NextCharWidth(k, j + 1);
            else if (t == mfttSpace)
                w = sub->SpaceWidth();
            else if (part->IsVarOrFunc())
                w = FParagraph->NextCharWidth(k + 1, 0);
        } else if (c >= sub->GetTextLength()) {
            w = FParagraph->NextCharWidth(k, j + 1);
        } else {
            w = sub->GetCharWidth(c);
        }
        FCaretWidth = TenthMMToCaretPixels(w);
    }
    if (UpdatePos || FUpdateMode) {
        TMyFormCaretGeometry geometry{FCaretWidth, FCaretHeight, FInsertMode, nullptr};
        FCurrentPos = FParagraph->GetCaretPos(k, j, c, geometry);
        FCaretWidth = geometry.CaretWidth;
        FCaretHeight = geometry.CaretHeight;
        FUpdateMode = false;
        TextPartSelected(geometry.Part);
    }
}

void TMyFormCaretPos::TextPartSelected(TMyFormTextPart* Part)
{
    const bool empty = FSelRange.IsEmpty();
    // Both listeners are called, with null where the part is of another kind or a selection
    // exists, so they can tell that no placeholder stands at the caret.
    if (OnVarSelected)
        OnVarSelected(this, empty ? dynamic_cast<TMyFormTextVariable*>(Part) : nullptr);
    if (OnFuncSelected)
        OnFuncSelected(this, empty ? dynamic_cast<TMyFormTextFunction*>(Part) : nullptr);
}

QString TMyFormCaretPos::AktFontname() const
{
    const TMyFormTextPart* part = TextPart();
    return part ? part->AktFontName() : QString();
}

// ---------------------------------------------------------------- caret: typing

void TMyFormCaretPos::ProcessChar(QChar Ch, bool Undo)
{
    UpdateCurrentPos();
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return;
    // The snapshot must come before the first change. Callers that pass False have one taken for
    // their whole insertion.
    if (Undo)
        FUndoStack.UndoComplete();
    if (Ch == QChar(8)) {
        DeletePrevChar();
    } else {
        if (!FSelRange.IsEmpty())
            FSelRange.DeleteRange();
        int32_t k, j, c;
        ResolvePos(k, j, c, false);
        TMyFormTextPart* part = FParagraph->GetPart(k);
        // Behind a variable or a word's space, typing starts the next part.
        if (IsBehindPart(k, j, c) && (part->IsVarOrFunc() || part->Terminator() >= mfttSpace)) {
            ++k;
            j = c = 0;
        }
        // When overwriting, a caret right in front of a placeholder means the placeholder, so that
        // it is the one replaced below.
        if (!FInsertMode && IsBehindPart(k, j, c) && FParagraph->GetPart(k + 1)->IsVarOrFunc()) {
            ++k;
            j = c = 0;
        }
        part = FParagraph->GetPart(k);
        if (part->IsVarOrFunc()) {
            if (!FInsertMode) {
                auto replacement = std::make_unique<TMyFormTextPart>(FParagraph, part, Ch);
                FParagraph->ExtractPart(k);
                FParagraph->InsertPart(k, std::move(replacement));
                Relayout();
                SetNewPos(k, 0, 1, false);
            } else if (k > 0 && !FParagraph->GetPart(k - 1)->IsVarOrFunc()) {
                // In insert mode the character joins the text part in front of the placeholder.
                // InsertChar counts from 1, so length + 1 is the place behind the end.
                TMyFormTextPart* prev = FParagraph->GetPart(k - 1);
                prev->InsertChar(prev->GetTextLength() + 1, Ch);
                ++FCharIdx;
            } else {
                // With no text part in front, a new one is made there after the model of the part
                // before, or of the placeholder itself at the paragraph's start.
                const TMyFormTextPart* source = FParagraph->GetPart(std::max(k - 1, 0));
                FParagraph->InsertPart(k, std::make_unique<TMyFormTextPart>(FParagraph, source, Ch));
                Relayout();
                SetNewPos(k, 0, 1, false);
            }
            FParagraph->ReduceTextParts();
        } else {
            const int32_t i = part->CurrentIndex(j, c);
            // Read before the insertion, which makes the paragraph longer; at its end there is
            // nothing to overwrite.
            const bool atParaEnd = FCharIdx >= FParagraph->CharCount();
            part->InsertChar(i, Ch);
            ++FCharIdx;
            if (!FInsertMode && !atParaEnd) {
                // Overwriting removes the character that stood behind the caret.
                Relayout();
                // Typing X over b in "abc" gives "aXbc" first, then "aXc". The indexes are
                // resolved again because the insertion has changed the layout.
                int32_t k2, j2, c2;
                ResolvePos(k2, j2, c2, false);
                DeleteChar(k2, j2, c2);
            }
        }
        FNextPart = false;
    }
    Relayout();
    FSelRange.SetStartPos(this);
    if (Undo)
        Changed();
}

void TMyFormCaretPos::DeletePrevChar()
{
    FUpdateMode = true;
    if (!FSelRange.IsEmpty()) {
        FSelRange.DeleteRange();
        return;
    }
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    if (k != 0 || j != 0 || c != 0) {
        TMyFormTextPart* part = FParagraph->GetPart(k);
        if (part->IsVarOrFunc()) {
            FParagraph->DeleteTextPart(k);
        } else {
            const int32_t p = part->CurrentIndex(j, c);
            if (p > part->CharCount()) {
                const TMFTTerminator t = part->Terminator();
                if (t == mfttSpace || t == mfttReturn)
                    part->SetTerminator(mfttNone);
                else
                    part->DeleteChar(part->CurrentIndex(j, c - 1));
            } else {
                part->DeleteChar(p - 1);
                // An emptied part is dropped, except the paragraph's first or one that still holds
                // a space or return, which counts as a character.
                if (k > 0 && part->Text().isEmpty() && part->Terminator() != mfttSpace &&
                    part->Terminator() != mfttReturn)
                    FParagraph->DeleteTextPart(k);
            }
        }
        --FCharIdx;
    } else if (FParaIdx > 0) {
        const int32_t removed = FParaIdx;
        SetParaIdx(FParaIdx - 1);
        // The character count is taken before Append, so the caret lands on the seam: behind 5
        // characters of the upper paragraph it stands at 5. DeletePara follows Append, which still
        // needs the lower paragraph.
        FCharIdx = FParagraph->CharCount();
        FParagraph->Append(FFormText->GetPara(removed));
        FFormText->DeletePara(removed);
    }
    FParagraph->ReduceTextParts();
}

void TMyFormCaretPos::DeleteChar()
{
    UpdateCurrentPos();
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return;
    FUndoStack.UndoComplete();
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    DeleteChar(k, j, c);
    Relayout();
    Changed();
}

void TMyFormCaretPos::DeleteChar(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx)
{
    FUpdateMode = true;
    if (!FSelRange.IsEmpty()) {
        FSelRange.DeleteRange();
        return;
    }
    int32_t m = PartIdx;
    if (IsBehindPart(PartIdx, SubPartIdx, CharIdx)) {
        ++m;
        SubPartIdx = CharIdx = 0;
    }
    TMyFormTextPart* part = FParagraph->GetPart(m);
    if (part->IsVarOrFunc()) {
        if (m > 0) {
            FParagraph->DeleteTextPart(m);
        } else {
            // The paragraph's first part cannot be removed: it becomes an empty text part.
            auto empty = std::make_unique<TMyFormTextPart>(FParagraph, part);
            empty->SetText(QString(), FParagraph->PartsCount() == 1 ? mfttParaEnd : mfttNone);
            FParagraph->ExtractPart(0);
            FParagraph->InsertPart(0, std::move(empty));
        }
    } else {
        const int32_t i = part->CurrentIndex(SubPartIdx, CharIdx);
        const TMFTTerminator t = part->Terminator();
        // The cases run outwards from the caret: a character of this part, then the terminator
        // that ends it, then the start of the next part, and at the paragraph's end the following
        // paragraph, which is joined to this one. Indexes count from 1.
        if (i > 0 && part->CharCount() >= i) {
            part->DeleteChar(i);
        } else if (t == mfttSpace || t == mfttLinefeed || t == mfttReturn) {
            part->SetTerminator(mfttNone);
        } else if (m + 1 < FParagraph->PartsCount()) {
            TMyFormTextPart* next = FParagraph->GetPart(m + 1);
            if (next->IsVarOrFunc()) {
                FParagraph->DeleteTextPart(m + 1);
            } else if (!next->Text().isEmpty()) {
                next->DeleteChar(1);
            } else if (next->Terminator() == mfttSpace || next->Terminator() == mfttLinefeed ||
                       next->Terminator() == mfttReturn) {
                next->SetTerminator(mfttNone);
            }
        } else if (FParaIdx + 1 < FFormText->ParaCount()) {
            FParagraph->Append(FFormText->GetPara(FParaIdx + 1));
            FFormText->DeletePara(FParaIdx + 1);
        }
    }
    FParagraph->ReduceTextParts();
    Relayout();
    FSelRange.SetStartPos(this);
}

void TMyFormCaretPos::InsertParagraph()
{
    UpdateCurrentPos();
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return;
    FUndoStack.UndoComplete();
    if (!FSelRange.IsEmpty())
        FSelRange.DeleteRange();
    SplitParagraph();
    Relayout();
    FSelRange.SetStartPos(this);
    Changed();
}

void TMyFormCaretPos::SplitParagraph()
{
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    if (IsBehindPart(k, j, c)) {
        ++k;
        j = c = 0;
    }
    // The tail is made from what stands behind the caret; at a part boundary it starts with the
    // whole next part. Snapshot and layout are left to the callers.
    auto tail = std::make_unique<TMyFormTextParagraph>(FParagraph, k, j, c);
    FFormText->InsertPara(FParaIdx + 1, std::move(tail));
    FParagraph->ReduceTextParts();
    SetParaIdx(FParaIdx + 1);
    FCharIdx = 0;
    FNextPart = false;
}

void TMyFormCaretPos::UpdateSelection(bool Shift)
{
    if (Shift)
        FSelRange.SetEndPos(this);
    else
        FSelRange.SetStartPos(this);
    SelChanged();
}

void TMyFormCaretPos::InsertText(const QString& Text)
{
    // One snapshot for the whole text, so that one undo takes it back.
    FUndoStack.UndoComplete();
    for (const QChar ch : Text)
        ProcessChar(ch, false);
    Changed();
}

void TMyFormCaretPos::InsertChar(QChar Ch, const QString& Fontname)
{
    UpdateCurrentPos();
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return;
    FUndoStack.UndoComplete();
    ProcessChar(Ch, false);
    // The character stands in front of the caret: it becomes a part of its own in the given font.
    const int32_t end = FCharIdx;
    TMyFormTextPart* typed = FParagraph->GetPart(PartIdx());
    if (typed->AktFontName() != Fontname && end > 0) {
        // Cutting in front of and behind the character isolates it: when it is the third one, the
        // cuts are at 2 and 3. The second cut lies behind the part found by the first, so that
        // index stays valid.
        const int32_t first = FParagraph->SplitAtChar(end - 1);
        FParagraph->SplitAtChar(end);
        // Not the font-name setter: a name equal to the default font's is kept as given.
        FParagraph->GetPart(first)->SetStoredFontName(Fontname);
        FCharIdx = end;
        // Lets the caret count as the start of the part behind, so that further typing does not
        // take on the special font.
        FNextPart = true;
    }
    Relayout();
    FSelRange.SetStartPos(this);
    Changed();
}

namespace {

std::unique_ptr<TMyFormTextPart> MakeVariable(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source,
                                              const QString& Name)
{
    return std::make_unique<TMyFormTextVariable>(Parent, Source, Name);
}

std::unique_ptr<TMyFormTextPart> MakeFunction(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source,
                                              const QString& Text)
{
    return std::make_unique<TMyFormTextFunction>(Parent, Source, Text);
}

} // namespace

void TMyFormCaretPos::InsertVariable(const QString& VarName) { InsertPlaceholder(MakeVariable, VarName); }

void TMyFormCaretPos::InsertFunction(const QString& FuncText) { InsertPlaceholder(MakeFunction, FuncText); }

void TMyFormCaretPos::InsertPlaceholder(
    std::unique_ptr<TMyFormTextPart> (*Make)(TMyFormTextParagraph*, const TMyFormTextPart*, const QString&),
    const QString& Name)
{
    UpdateCurrentPos();
    if (!FParagraph || FParagraph->PartsCount() == 0)
        return;
    FUndoStack.UndoComplete();
    if (!FSelRange.IsEmpty())
        FSelRange.DeleteRange();
    int32_t k, j, c;
    ResolvePos(k, j, c, false);
    const TMyFormTextPart* source = FParagraph->GetPart(k);
    auto part = Make(FParagraph, source, Name);
    part->SetTerminator(mfttVarBreak);
    int32_t index;
    if (IsBehindPart(k, j, c)) {
        index = k + 1;
    } else {
        FParagraph->InsertAfterPart(k, j, c);
        index = k;
    }
    FParagraph->InsertPart(index, std::move(part));
    FParagraph->ReduceTextParts();
    Relayout();
    // Behind the placeholder: the character index of the part's end.
    int32_t chars = 0;
    for (int32_t i = 0; i <= index && i < FParagraph->PartsCount(); ++i)
        chars += FParagraph->GetPart(i)->GetTextLength();
    FCharIdx = chars;
    FNextPart = false;
    FSelRange.SetStartPos(this);
    Refresh(true);
    Changed();
}

void TMyFormCaretPos::ChangeVarName(TMyFormTextVariable* VarPart, const QString& VarName)
{
    // Tested before the snapshot, so a call without a part adds no undo step.
    if (!VarPart)
        return;
    FUndoStack.UndoComplete();
    VarPart->SetVarName(VarName);
    FinishChange();
}

void TMyFormCaretPos::ChangeFunction(TMyFormTextFunction* FuncPart, const QString& FuncText)
{
    if (!FuncPart)
        return;
    FUndoStack.UndoComplete();
    FuncPart->SetFuncText(FuncText);
    FinishChange();
}

// The order counts: the layout comes first, then the selection's range and the caret's place,
// which build on it, and last the report to OnChange.
void TMyFormCaretPos::FinishChange()
{
    Relayout();
    FSelRange.UpdateRange();
    Refresh(true);
    Changed();
}

void TMyFormCaretPos::SelectAll()
{
    MoveTextStart();
    FSelRange.SetStartPos(this);
    MoveTextEnd();
    FSelRange.SetEndPos(this);
    SelChanged();
}

// ---------------------------------------------------------------- undo

void TMyFormCaretPos::UndoWrite(TWriter* Writer) const
{
    // UndoRead must read in this same order: selection, paragraph index, character index.
    FSelRange.UndoWrite(Writer);
    Writer->WriteInteger(FParaIdx);
    Writer->WriteInteger(FCharIdx);
}

void TMyFormCaretPos::UndoRead(TReader* Reader)
{
    FSelRange.UndoRead(Reader);
    FParaIdx = Reader->ReadInteger();
    FCharIdx = Reader->ReadInteger();
    // Restore has rebuilt the paragraphs by now, so the old FParagraph would point to one that is
    // gone.
    UpdateCurrentPos();
}

bool TMyFormCaretPos::CallUndo()
{
    if (!FUndoStack.PullFormStack())
        return false;
    // Restore has set the indexes; what remains from the old text are the boundary flag and the
    // caret's width and place, which are reset here.
    FNextPart = false;
    FUpdateMode = true;
    FCaretWidth = -1;
    Changed();
    SelChanged();
    return true;
}

bool TMyFormCaretPos::CallRedo()
{
    if (!FUndoStack.PullRedoStack())
        return false;
    FNextPart = false;
    FUpdateMode = true;
    FCaretWidth = -1;
    Changed();
    SelChanged();
    return true;
}

TMFTUndoStack::TMFTUndoStack(TMyFormText* FormText, TMyFormCaretPos* CaretPos)
    : FFormText(FormText), FCaretPos(CaretPos)
{
}

QByteArray TMFTUndoStack::Snapshot() const
{
    TMemoryStream ms;
    {
        // The writer ends with this block, before ToBytes, so that nothing is left in its buffer.
        TWriter w(&ms, 1024);
        FFormText->Write(&w);
        FCaretPos->UndoWrite(&w);
    }
    return ms.ToBytes();
}

// To be called before a change, as it stores the state then current. The oldest step goes when
// MaxSteps is reached. The redo steps are dropped, since they start from a state that the new
// change replaces.
void TMFTUndoStack::UndoComplete()
{
    if (FStack.size() >= MaxSteps)
        FStack.pop_front();
    FStack.push_back(Snapshot());
    FRedo.clear();
}

bool TMFTUndoStack::Restore(const QByteArray& Step)
{
    TBytesStream stream(Step);
    TReader r(&stream, 1024);
    try {
        // A step that does not read back leaves the text as it is.
        TMyFormText restored;
        if (!restored.Read(&r))
            return false;
        FFormText->Clear();
        // Cloned because the paragraphs read belong to restored, which ends with this block; the
        // clones are made for FFormText.
        for (int32_t i = 0; i < restored.ParaCount(); ++i)
            FFormText->AddPara(TMyFormTextParagraph::Clone(FFormText, restored.GetPara(i)));
        FFormText->FormatText();
        FCaretPos->UndoRead(&r);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TMFTUndoStack::PullFormStack()
{
    if (FStack.empty())
        return false;
    // The state to redo has to be taken before Restore overwrites the text. The step is popped
    // after it was restored, so one that fails stays on the stack, and the reference handed to
    // Restore stays valid.
    QByteArray current = Snapshot();
    if (!Restore(FStack.back()))
        return false;
    FStack.pop_back();
    FRedo.push_back(std::move(current));
    return true;
}

bool TMFTUndoStack::PullRedoStack()
{
    if (FRedo.empty())
        return false;
    QByteArray current = Snapshot();
    if (!Restore(FRedo.back()))
        return false;
    FRedo.pop_back();
    // The limit is applied here by hand, as UndoComplete would clear the redo steps still waiting.
    if (FStack.size() >= MaxSteps)
        FStack.pop_front();
    FStack.push_back(std::move(current));
    return true;
}

// ---------------------------------------------------------------- selection range

namespace {

// Both ends of a range, resolved against the current layout.
struct TRangeEnds {
    TRangeEnds(TMyFormText* Text, const TMyFormTextPos* FromPos, const TMyFormTextPos* ToPos, bool FromAtNextPart)
        : From(Text), To(Text)
    {
        // Works on copies, so the selection is not moved. The copied paragraph pointers may be
        // old, hence UpdateCurrentPos before resolving.
        From.MoveToPos(FromPos);
        To.MoveToPos(ToPos);
        From.UpdateCurrentPos();
        To.UpdateCurrentPos();
        // With FromAtNextPart a start on a boundary becomes the start of the next part: a range
        // from index 2 in the parts "ab" and "cd" begins in part 1 and leaves part 0 alone. The
        // end stays with the earlier part.
        From.ResolvePos(A, AJ, AC, FromAtNextPart);
        To.ResolvePos(B, BJ, BC, false);
    }
    TMyFormTextPos From;
    TMyFormTextPos To;
    int32_t A = 0, AJ = 0, AC = 0, B = 0, BJ = 0, BC = 0;
};

uint16_t FormTextClipboardFormat()
{
    static const uint16_t format = RegisterClipboardFormat(QStringLiteral("KLT: FormText"));
    return format;
}

} // namespace

TMyFormEditRange::TMyFormEditRange(TMyFormText* FormText, TMyFormCaretPos* CaretPos)
    : FFormText(FormText), FCaretPos(CaretPos), FStartPos(FormText), FEndPos(FormText), FTextAttributes(this),
      FParaAttributes(this)
{
    FMarkedArea.MakeEmpty();
    // The text calls back into this object when drawing, so the destructor takes the hook away,
    // and the text must outlive the range.
    FFormText->OnDrawRange = [this](TMyGraphics* Graphics) { DrawRange(Graphics); };
}

TMyFormEditRange::~TMyFormEditRange() { FFormText->OnDrawRange = nullptr; }

const TMyFormTextPos* TMyFormEditRange::FromPos() const
{
    // The user may select backwards, so the ends are sorted at each request. With both ends equal
    // either one serves.
    return FStartPos.IsLessThen(&FEndPos) ? &FStartPos : &FEndPos;
}

const TMyFormTextPos* TMyFormEditRange::ToPos() const
{
    return FStartPos.IsLessThen(&FEndPos) ? &FEndPos : &FStartPos;
}

void TMyFormEditRange::SetStartPos(const TMyFormTextPos* CaretPos)
{
    FStartPos.MoveToPos(CaretPos);
    FEndPos.MoveToPos(CaretPos);
    UpdateRange();
}

void TMyFormEditRange::SetEndPos(const TMyFormTextPos* CaretPos)
{
    FEndPos.MoveToPos(CaretPos);
    UpdateRange();
}

// Takes no snapshot, so callers must do that before. Leaves the caret at the start of the range
// and the selection empty.
void TMyFormEditRange::DeleteRange()
{
    if (IsEmpty())
        return;
    TRangeEnds e(FFormText, FromPos(), ToPos(), true);
    TMyFormTextPos& from = e.From;
    const TMyFormTextPos& to = e.To;
    const int32_t a = e.A, aj = e.AJ, ac = e.AC, b = e.B, bj = e.BJ, bc = e.BC;
    const int32_t iS = from.Paragraph()->GetPart(a)->CurrentIndex(aj, ac);
    const int32_t iE = to.Paragraph()->GetPart(b)->CurrentIndex(bj, bc);
    FFormText->DeleteRange(from.ParaIdx(), a, iS, to.ParaIdx(), b, iE);
    TMyFormTextParagraph* para = FFormText->GetPara(from.ParaIdx());
    // A single part left has to carry the paragraph end, whatever terminator it had before.
    if (para->PartsCount() == 1)
        para->GetPart(0)->SetTerminator(mfttParaEnd);
    para->ReduceTextParts();
    FCaretPos->MoveToPos(&from);
    FCaretPos->FNextPart = false;
    FCaretPos->Relayout();
    SetStartPos(FCaretPos);
}

// Returns inside a paragraph become line feeds, and paragraphs are parted by CR LF. From index 1
// of "abc" over "def" to index 2 of "ghi" the result is "bc", "def" and "gh" on three lines.
// Placeholders appear as their mark.
QString TMyFormEditRange::SelText() const
{
    if (IsEmpty())
        return QString();
    const TMyFormTextPos* from = FromPos();
    const TMyFormTextPos* to = ToPos();
    auto counted = [&](int32_t Para) {
        return TMyFormTextPos::CountedText(FFormText->GetPara(Para)).replace(u'\r', u'\n');
    };
    if (from->ParaIdx() == to->ParaIdx())
        return counted(from->ParaIdx()).mid(from->ParaCharIdx(), to->ParaCharIdx() - from->ParaCharIdx());
    QString s = counted(from->ParaIdx()).mid(from->ParaCharIdx()) + QStringLiteral("\r\n");
    for (int32_t p = from->ParaIdx() + 1; p < to->ParaIdx(); ++p)
        s += counted(p) + QStringLiteral("\r\n");
    return s + counted(to->ParaIdx()).left(to->ParaCharIdx());
}

// Writes what InsertClipboardData reads: whether more than one part is touched, the parts of the
// first paragraph up to a False, whether paragraphs follow, the whole ones between up to a False,
// and the last one. A change here has to be made there as well.
void TMyFormEditRange::WriteClipboardData(TWriter* Writer) const
{
    const TRangeEnds e(FFormText, FromPos(), ToPos(), false);
    const TMyFormTextPos& from = e.From;
    const TMyFormTextPos& to = e.To;
    const int32_t a = e.A, aj = e.AJ, ac = e.AC, b = e.B, bj = e.BJ, bc = e.BC;
    const TMyFormTextParagraph* fromPara = from.Paragraph();
    const TMyFormTextParagraph* toPara = to.Paragraph();
    const TMyFormTextPart* first = fromPara->GetPart(a);
    const TMyFormTextPart* last = toPara->GetPart(b);
    const int32_t iS = first->CurrentIndex(aj, ac);
    const int32_t iE = last->CurrentIndex(bj, bc);
    // Writes a part up to, but without, the character at End, counted from 1: End = 3 takes the
    // first two. A placeholder cannot be cut and is written whole.
    auto writeHead = [&](const TMyFormTextPart* Part, int32_t End) {
        if (Part->IsVarOrFunc())
            Part->Write(Writer);
        else
            Part->Write(Writer, Part->Text().left(End - 1), mfttNone);
    };
    const bool multi = fromPara != toPara || a != b;
    Writer->WriteBoolean(multi);
    if (!multi) {
        // Within one part: iS = 2 and iE = 5 in "abcdef" give "bcd", without a terminator.
        if (first->IsVarOrFunc())
            first->Write(Writer);
        else
            first->Write(Writer, first->Text().mid(iS - 1, iE - iS), mfttNone);
        Writer->WriteBoolean(false);
        Writer->WriteBoolean(false);
        return;
    }
    // A range that starts at the very end of a part takes nothing from it.
    if (iS <= first->GetTextLength()) {
        if (first->IsVarOrFunc())
            first->Write(Writer);
        else
            first->Write(Writer, first->Text().mid(iS - 1), first->Terminator());
    }
    // In one paragraph the last part is cut and written by writeHead, so the loop stops before it;
    // otherwise the paragraph's remaining parts go in whole.
    const int32_t stop = fromPara == toPara ? b : fromPara->PartsCount();
    for (int32_t k = a + 1; k < stop; ++k)
        fromPara->GetPart(k)->Write(Writer);
    if (fromPara == toPara) {
        writeHead(last, iE);
        Writer->WriteBoolean(false);
        Writer->WriteBoolean(false);
        return;
    }
    Writer->WriteBoolean(false);
    Writer->WriteBoolean(true);
    for (int32_t p = from.ParaIdx() + 1; p < to.ParaIdx(); ++p)
        FFormText->GetPara(p)->Write(Writer);
    Writer->WriteBoolean(false);
    toPara->WriteAttributes(Writer);
    for (int32_t k = 0; k < b; ++k)
        toPara->GetPart(k)->Write(Writer);
    writeHead(last, iE);
    Writer->WriteBoolean(false);
}

QByteArray TMyFormEditRange::ClipboardData() const
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        WriteClipboardData(&w);
    }
    return ms.ToBytes();
}

// Takes no undo step and does not report the change; PasteFromClipboard does both. False comes
// from the reading phase, before the text is touched.
bool TMyFormEditRange::InsertClipboardData(const QByteArray& Data)
{
    // Read everything first, so that damaged data changes nothing.
    TMyFormText scratch;
    auto group = std::make_unique<TMyFormTextParagraph>(&scratch, false);
    std::vector<std::unique_ptr<TMyFormTextParagraph>> paras;
    bool hasEnd = false;
    bool multi = false;
    try {
        TBytesStream stream(Data);
        TReader r(&stream, 1024);
        multi = r.ReadBoolean();
        while (r.ReadBoolean())
            group->AddPart(group->ReadPart(&r, 2));
        if (r.ReadBoolean()) {
            // Paragraphs cannot follow a range that lay within one part, so such data is refused.
            if (!multi)
                return false;
            while (r.ReadBoolean()) {
                paras.push_back(std::make_unique<TMyFormTextParagraph>(FFormText, false));
                paras.back()->Read(&r, 2);
            }
            if (r.ReadBoolean()) {
                paras.push_back(std::make_unique<TMyFormTextParagraph>(FFormText, false));
                paras.back()->Read(&r, 2);
                hasEnd = true;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    if (group->PartsCount() == 0 && paras.empty())
        return false;

    TMyFormCaretPos* caret = FCaretPos;
    caret->UpdateCurrentPos();
    int32_t k, j, c;
    caret->ResolvePos(k, j, c, false);
    TMyFormTextParagraph* para = caret->Paragraph();
    if (caret->IsBehindPart(k, j, c)) {
        ++k;
    } else {
        para->InsertAfterPart(k, j, c);
    }
    TMyFormTextPart* lastPasted = nullptr;
    while (group->PartsCount() > 0) {
        // The parts move out of the scratch text one by one: k advances past each, and the caret's
        // index grows by its length, so both end up behind the paste.
        auto part = group->ExtractPart(0);
        part->SetParent(para);
        caret->FCharIdx += part->GetTextLength();
        lastPasted = part.get();
        para->InsertPart(k++, std::move(part));
    }
    if (!paras.empty()) {
        // The first group ends the caret's paragraph: its own paragraph end goes.
        if (lastPasted && lastPasted->Terminator() == mfttParaEnd)
            lastPasted->SetTerminator(mfttNone);
        // The rest of the paragraph from part k on becomes the tail. It is split off before
        // ReduceTextParts, which may shift the part indexes.
        auto tail = std::make_unique<TMyFormTextParagraph>(para, k, 0, 0);
        int32_t index = caret->ParaIdx();
        para->ReduceTextParts();
        for (auto& p : paras)
            FFormText->InsertPara(++index, std::move(p));
        TMyFormTextParagraph* last = FFormText->GetPara(index);
        if (hasEnd && last->PartsCount() > 0)
            last->GetPart(last->PartsCount() - 1)->SetTerminator(mfttParaEnd);
        caret->SetParaIdx(index);
        caret->FCharIdx = last->CharCount();
        if (hasEnd) {
            // The text behind the paste point continues the pasted end paragraph, as typed.
            last->Append(tail.get());
            last->ReduceTextParts();
        } else {
            // Without an end paragraph the pasted ones are complete, so the tail stays a paragraph
            // of its own with the caret at its start.
            FFormText->InsertPara(index + 1, std::move(tail));
            caret->SetParaIdx(index + 1);
            caret->FCharIdx = 0;
        }
    } else {
        para->ReduceTextParts();
    }
    caret->FNextPart = false;
    caret->Relayout();
    SetStartPos(caret);
    return true;
}

void TMyFormEditRange::InsertPlainText(const QString& Text)
{
    TMyFormCaretPos* caret = FCaretPos;
    const bool insertMode = caret->FInsertMode;
    // Overwrite mode would remove text behind the caret at each pasted character; the user's mode
    // is put back at the end.
    caret->FInsertMode = true;
    for (qsizetype n = 0; n < Text.size(); ++n) {
        const QChar ch = Text[n];
        if (ch == u'\r' || ch == u'\n') {
            // CR LF is one break, and so is a lone CR or LF: "a", CR LF, "b" makes two paragraphs.
            if (ch == u'\r' && n + 1 < Text.size() && Text[n + 1] == u'\n')
                ++n;
            caret->SplitParagraph();
            // The next ProcessChar resolves the caret against the layout, so the split has to be
            // laid out first.
            caret->Relayout();
        } else {
            caret->ProcessChar(ch, false);
        }
    }
    caret->FInsertMode = insertMode;
    SetStartPos(caret);
}

void TMyFormEditRange::CopyToClipboard()
{
    TExtClipboard* clipboard = ExtClipboard();
    clipboard->Open();
    clipboard->SetAsText(SelText());
    // Added beside the text: setting a buffer would replace the text.
    const QByteArray data = ClipboardData();
    clipboard->AddBuffer(FormTextClipboardFormat(), data.constData(), int32_t(data.size()));
    clipboard->Close();
}

void TMyFormEditRange::CutToClipboard()
{
    CopyToClipboard();
    if (IsEmpty())
        return;
    // The snapshot follows the copy and precedes the deletion; an empty selection has left before
    // it, without an undo step.
    FCaretPos->FUndoStack.UndoComplete();
    DeleteRange();
    FCaretPos->Changed();
}

bool TMyFormEditRange::CanPaste()
{
    TExtClipboard* clipboard = ExtClipboard();
    return clipboard->HasFormat(FormTextClipboardFormat()) || clipboard->HasFormat(CF_UNICODETEXT);
}

bool TMyFormEditRange::PasteFromClipboard()
{
    TExtClipboard* clipboard = ExtClipboard();
    const bool formatted = clipboard->HasFormat(FormTextClipboardFormat());
    if (!formatted && !clipboard->HasFormat(CF_UNICODETEXT))
        return false;
    // Formatted data is preferred to plain text. Either is fetched before the text is changed.
    const QByteArray data = formatted ? clipboard->GetBuffer(FormTextClipboardFormat()) : QByteArray();
    const QString text = formatted ? QString() : clipboard->AsText();
    // One step covers the deleted selection and the paste together, so a single undo takes back
    // both.
    FCaretPos->FUndoStack.UndoComplete();
    if (!IsEmpty())
        DeleteRange();
    if (formatted) {
        if (!InsertClipboardData(data)) {
            // Damaged data: the text goes back to how it was before the paste.
            FCaretPos->FUndoStack.PullFormStack();
            // PullFormStack has put the state without the selected text on the redo stack; it must
            // not come back by a redo.
            FCaretPos->FUndoStack.ClearRedo();
            FCaretPos->Relayout();
            SetStartPos(FCaretPos);
            return false;
        }
    } else {
        InsertPlainText(text);
    }
    FCaretPos->Changed();
    return true;
}
