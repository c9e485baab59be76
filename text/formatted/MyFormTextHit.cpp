// Hit testing and caret geometry of laid-out formatted text: the character under a point, where
// the caret stands for a position and how large it is. Text coordinates, except caret sizes,
// which are editor pixels.
#include "text/formatted/MyFormText.h"

#include "text/formatted/FormTextFonts.h"

#include <climits>

// ---------------------------------------------------------------- sub-part

TGPPointF TMyFormTextSubPart::GetCharPos(int32_t Index) const
{
    float x;
    // An index before the first character gives the left edge of the piece, one past the last the
    // right edge; INT32_MAX is used for the latter.
    if (Index < 0)
        x = FTextRect.X;
    else if (size_t(Index) < FCharPos.size())
        x = FTextRect.X + FCharPos[size_t(Index)];
    else
        x = FTextRect.X + FTextRect.Width;
    return TGPPointF(x, FTextRect.Y + FTextRect.Height);
}

float TMyFormTextSubPart::GetCharWidth(int32_t Index) const
{
    if (Index < 0)
        return 0;
    if (Index < CharCount())
        return FCharWidths[size_t(Index)];
    // Behind the characters only a space terminator has a width.
    return FTerminator == mfttSpace ? FSpaceWidth : 0.0f;
}

TGPPointF TMyFormTextSubPart::StartPos(int32_t Index) const { return TGPPointF(GetCharPos(Index).X, FTextRect.Y); }

TGPPointF TMyFormTextSubPart::EndPos(int32_t Index) const
{
    const float bottom = FTextRect.Y + FTextRect.Height;
    if (Index < 0)
        return TGPPointF(FTextRect.X, bottom);
    // Checked separately because the general case would add the width of a space terminator to the
    // right edge.
    if (Index == INT32_MAX)
        return TGPPointF(FTextRect.X + FTextRect.Width, bottom);
    return TGPPointF(GetCharPos(Index).X + GetCharWidth(Index), bottom);
}

// Finds the first character whose right edge lies beyond PosX, so a point left of the piece gives
// 0. With the piece at 100 and two characters 20 wide, 125 passes the edge at 120 and gives index
// 1.
int32_t TMyFormTextSubPart::GetCharIdx(float PosX, int32_t& CaretWidth) const
{
    const size_t n = std::min(FCharPos.size(), FCharWidths.size());
    for (size_t i = 0; i < n; ++i)
        if (FTextRect.X + FCharPos[i] + FCharWidths[i] > PosX) {
            CaretWidth = TenthMMToCaretPixels(FCharWidths[i]);
            return int32_t(i);
        }
    // Behind the last character the caret is as wide as the space, or one pixel. For a piece
    // without characters CaretWidth keeps the caller's value.
    if (CharCount() > 0)
        CaretWidth = FTerminator == mfttSpace ? TenthMMToCaretPixels(FSpaceWidth) : 1;
    return CharCount();
}

// ---------------------------------------------------------------- lines

bool TMyFormTextLine::GetClickedPos(float PosX, float PosY, int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx,
                                    int32_t& CaretWidth) const
{
    // Only the bottom is tested, so a point above the line counts as on it; the lines have to be
    // asked from top to bottom.
    if (PosY > FLineRect.Y + FLineRect.Height || FSubParts.empty())
        return false;
    const TMyFormTextSubPart* chosen = nullptr;
    // Points beside the line go to its first or last piece.
    if (PosX < FLineRect.X)
        chosen = FSubParts.front();
    else if (PosX > FLineRect.X + FLineRect.Width)
        chosen = FSubParts.back();
    else {
        // Each piece is taken to begin where the one before it ended. With pieces at 0 to 40 and
        // 50 to 90, 45 falls to the second, whose first character is then found. The last piece
        // includes its right edge, which the test above leaves to this loop.
        float left = FSubParts.front()->TextRect().X;
        for (size_t i = 0; i < FSubParts.size(); ++i) {
            const TMyFormTextSubPart* s = FSubParts[i];
            const float right = s->TextRect().X + s->SubPartWidth();
            const bool last = i + 1 == FSubParts.size();
            // A point in a justification gap belongs to the piece after it.
            if (left <= PosX && (last ? PosX <= right : PosX < right)) {
                chosen = s;
                break;
            }
            left = right;
        }
    }
    // The line can be wider than its pieces; a point not covered by them is no hit, and the
    // results stay untouched.
    if (!chosen)
        return false;
    SubPartIdx = chosen->GetSubPartIdx();
    PartIdx = chosen->GetPartIdx();
    CharIdx = chosen->GetCharIdx(PosX, CaretWidth);
    return true;
}

bool TMyFormTextLines::GetClickedPos(float PosX, float PosY, int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx,
                                     int32_t& CaretWidth) const
{
    for (const auto& line : FLines)
        if (line->GetClickedPos(PosX, PosY, PartIdx, SubPartIdx, CharIdx, CaretWidth))
            return true;
    return false;
}

// ---------------------------------------------------------------- paragraph and part

void TMyFormTextParagraph::GetClickedPos(float PosX, float PosY, int32_t& PartIdx, int32_t& SubPartIdx,
                                         int32_t& CharIdx, int32_t& CaretWidth) const
{
    if (FLines->GetClickedPos(PosX, PosY, PartIdx, SubPartIdx, CharIdx, CaretWidth))
        return;
    // A point that hits no line goes to the end of the last part. CaretWidth is not set here.
    PartIdx = std::max(PartsCount() - 1, 0);
    SubPartIdx = 0;
    CharIdx = 0;
    if (FParts.empty())
        return;
    const TMyFormTextPart* last = FParts.back().get();
    if (last->SubPartsCount() > 0) {
        SubPartIdx = last->SubPartsCount() - 1;
        CharIdx = last->GetSubPart(SubPartIdx)->CharCount();
    }
}

// Points above the paragraph count too, so paragraphs have to be asked from top to bottom.
bool TMyFormTextParagraph::IsClicked(float PosY) const { return PosY <= FParaRect.Y + FParaRect.Height; }

TGPPointF TMyFormTextParagraph::GetCaretPos(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIndex,
                                            TMyFormCaretGeometry& Caret) const
{
    if (FParts.empty())
        return TGPPointF(0, 0);
    PartIdx = std::clamp(PartIdx, 0, PartsCount() - 1);
    const TMyFormTextPart* part = FParts[size_t(PartIdx)].get();
    // A position at the end of a piece is shown at the start of the next piece or part, so after a
    // line break the caret stands on the new line. Only at the end of the paragraph does it stay,
    // at the right edge.
    if (SubPartIdx >= 0 && SubPartIdx < part->SubPartsCount() &&
        CharIndex >= part->GetSubPart(SubPartIdx)->GetTextLength()) {
        if (SubPartIdx + 1 < part->SubPartsCount()) {
            ++SubPartIdx;
            CharIndex = 0;
        } else if (PartIdx + 1 < PartsCount()) {
            part = FParts[size_t(++PartIdx)].get();
            SubPartIdx = 0;
            CharIndex = 0;
        } else {
            CharIndex = INT32_MAX;
        }
    }
    // This is the part the caret ended up in, which may be the one after PartIdx.
    Caret.Part = const_cast<TMyFormTextPart*>(part);
    return part->GetCaretPos(SubPartIdx, CharIndex, Caret);
}

TGPPointF TMyFormTextParagraph::StartPos(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx) const
{
    if (PartIdx < 0 || PartIdx >= PartsCount())
        return TGPPointF(0, 0);
    const TMyFormTextPart* part = FParts[size_t(PartIdx)].get();
    if (SubPartIdx < 0 || SubPartIdx >= part->SubPartsCount())
        return TGPPointF(0, 0);
    // An index equal to the character count still belongs to this piece, as the place of its
    // terminator; only a greater one moves on.
    if (CharIdx > part->GetSubPart(SubPartIdx)->CharCount()) {
        if (SubPartIdx + 1 < part->SubPartsCount()) {
            ++SubPartIdx;
            CharIdx = 0;
        } else if (PartIdx + 1 < PartsCount() && FParts[size_t(PartIdx) + 1]->SubPartsCount() > 0) {
            part = FParts[size_t(PartIdx) + 1].get();
            SubPartIdx = 0;
            CharIdx = 0;
        }
    }
    return part->GetSubPart(SubPartIdx)->StartPos(CharIdx);
}

// Index counts pieces, not characters, and applies to the starting part only; later parts are
// searched from their first piece. An empty piece counts if it ends in a space, and 0 means that
// nothing with a width follows.
float TMyFormTextParagraph::NextCharWidth(int32_t PartIdx, int32_t Index) const
{
    for (int32_t p = std::max(PartIdx, 0); p < PartsCount(); ++p) {
        const TMyFormTextPart* part = FParts[size_t(p)].get();
        for (int32_t s = p == PartIdx ? std::max(Index, 0) : 0; s < part->SubPartsCount(); ++s) {
            const TMyFormTextSubPart* sub = part->GetSubPart(s);
            if (sub->CharCount() > 0)
                return sub->CharWidths().front();
            if (sub->Terminator() == mfttSpace)
                return sub->SpaceWidth();
        }
    }
    return 0;
}

TGPPointF TMyFormTextPart::GetCaretPos(int32_t SubPart, int32_t CharIndex, TMyFormCaretGeometry& Caret) const
{
    const bool varOrFunc = IsVarOrFunc();
    TGPPointF p(0, 0);
    if (SubPart >= 0 && SubPart < SubPartsCount()) {
        p = GetSubPart(SubPart)->GetCharPos(CharIndex);
        // GetCharPos gives the bottom of the piece, while the caret is placed by its top: bottom
        // 200, line height 50 and leading 5 give 155. The bar under a variable in insert mode
        // stays at the bottom.
        if (!(varOrFunc && Caret.InsertMode) && Font())
            p.Y = p.Y - Font()->LineHeight() + Font()->ExtLeading();
    }
    if (varOrFunc) {
        // A variable is covered as one character, by the width of its first piece. For ordinary
        // text CaretWidth is left as it came in.
        Caret.CaretWidth = Pieces().empty() ? 1 : TenthMMToCaretPixels(Pieces().front()->Width());
        if (Caret.InsertMode) {
            Caret.CaretHeight = 1; // a bar under the whole variable
            return p;
        }
    }
    Caret.CaretHeight = Font() ? TenthMMToCaretPixels(Font()->LineHeight()) : 1;
    return p;
}
