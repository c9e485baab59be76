// Layout of formatted text in two passes. The first cuts every part into sub-parts between break
// characters, builds their glyph outlines and marks line ends where the next character would pass
// the right edge; the second collects the sub-parts into lines, measures the lines from their
// fonts and places every sub-part. Origin: the top left of the output rectangle.
#include "text/formatted/MyFormText.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Region.h"
#include "text/formatted/FormTextFonts.h"

#include <cmath>
#include <vector>

// ---------------------------------------------------------------- sub-part

TMyFormTextSubPart::TMyFormTextSubPart(TMyFormTextPart* Parent, float SpaceWidth)
    : FParent(Parent), FSpaceWidth(SpaceWidth)
{}

TMyFormTextSubPart::~TMyFormTextSubPart() = default;

TGPGraphicsPath* TMyFormTextSubPart::OwnPath()
{
    if (!FPath)
        FPath = std::make_unique<TGPGraphicsPath>(FillModeWinding);
    return FPath.get();
}

// Takes effect only while the current terminator ranks no later than mfttSpace in the enum; a
// later value stays as it is. The piece builders and AppendHyphen write FTerminator directly and
// so pass by this rule.
void TMyFormTextSubPart::SetTerminator(TMFTTerminator Value)
{
    if (FTerminator <= mfttSpace)
        FTerminator = Value;
}

// Makes a soft hyphen visible at a line end. The glyph starts at the old width, so a piece 30 wide
// with a hyphen of 4 gets a character position of 30 and a new width of 34. FText stays unchanged,
// as the hyphen is not in the source text.
void TMyFormTextSubPart::AppendHyphen()
{
    TMyFormTextFont* font = FParent->Font();
    float x = FWidth;
    const float w = font ? font->AddGlyph(0, u'-', x, OwnPath()) : 0.0f;
    FCharPos.push_back(FWidth);
    FCharWidths.push_back(w);
    FWidth += w;
    FTerminator = mfttHyphenBreak;
}

// The space after a piece counts only while it stands inside a line. A piece 40 wide with a space
// of 5 takes 45, but 40 once the line breaks there and its terminator becomes mfttLinefeed.
float TMyFormTextSubPart::SubPartWidth() const { return FWidth + (FTerminator == mfttSpace ? FSpaceWidth : 0.0f); }

TGPRectF TMyFormTextSubPart::SubPartRect() const
{
    TGPRectF r = FTextRect;
    if (FTerminator == mfttSpace)
        r.Width += FSpaceWidth;
    return r;
}

// Counts source characters: the space or return that closed a piece has no glyph and is added
// here. mfttLinefeed is a space turned into a line end, so it counts as well; a character break
// used up no character.
int32_t TMyFormTextSubPart::GetTextLength() const
{
    return CharCount() + (FTerminator == mfttSpace || FTerminator == mfttLinefeed || FTerminator == mfttReturn ? 1 : 0);
}

int32_t TMyFormTextSubPart::GetPartIdx() const { return FParent->GetPartIdx(); }

// Linear search by address; -1 when the parent no longer holds this piece.
int32_t TMyFormTextSubPart::GetSubPartIdx() const
{
    for (int32_t i = 0; i < FParent->SubPartsCount(); ++i)
        if (FParent->GetSubPart(i) == this)
            return i;
    return -1;
}

// The advance including the paragraph's line distance, not just the height of the glyph box.
// Without a paragraph, or before the piece has been placed in a line, the height of its own
// rectangle is used.
float TMyFormTextSubPart::FullLineHeight() const
{
    const TMyFormTextParagraph* para = FParent->Parent();
    if (para)
        if (const TMyFormTextLine* line = para->Lines()->FindLine(this))
            return para->CurrentLineHeight(line->LineHeight(), line->Leading());
    return FTextRect.Height;
}

// ---------------------------------------------------------------- lines

void TMyFormTextLine::AddSubPart(TMyFormTextSubPart* SubPart)
{
    // The first piece gives the line its origin, so its text rectangle must be set before it is
    // added.
    if (FSubParts.empty()) {
        FLineRect.X = SubPart->TextRect().X;
        FLineRect.Y = SubPart->TextRect().Y;
    }
    FLineRect.Width += SubPart->SubPartWidth();
    FSubParts.push_back(SubPart);
}

void TMyFormTextLine::Clear()
{
    // The line does not own its pieces; only the pointers go.
    FSubParts.clear();
    FLineRect = TGPRectF(0, 0, 0, 0);
}

bool TMyFormTextLine::HasSubPart(const TMyFormTextSubPart* SubPart) const
{
    return std::find(FSubParts.begin(), FSubParts.end(), SubPart) != FSubParts.end();
}

void TMyFormTextLine::SetLineHeight(float Value)
{
    // The rectangle takes the bare line height; the line distance affects only where the next line
    // starts.
    FLineHeight = Value;
    FLineRect.Height = Value;
}

TMyFormTextLine* TMyFormTextLines::FindLine(const TMyFormTextSubPart* SubPart) const
{
    const int32_t i = GetLineOfSubPart(SubPart);
    return i < 0 ? nullptr : FLines[size_t(i)].get();
}

int32_t TMyFormTextLines::GetLineOfSubPart(const TMyFormTextSubPart* SubPart) const
{
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i]->HasSubPart(SubPart))
            return int32_t(i);
    return -1;
}

// ---------------------------------------------------------------- first pass: sub-parts

TGPRectF TMyFormTextParagraph::IndentedRect(const TGPRectF& OutRect) const
{
    // Indents of 0 or less are ignored. With X 0, width 500, left indent 20 and right indent 30,
    // the result is X 20 and width 450.
    TGPRectF r = OutRect;
    if (IndentRight > 0)
        r.Width -= IndentRight;
    if (IndentLeft > 0) {
        r.X += IndentLeft;
        r.Width -= IndentLeft;
    }
    return r;
}

void TMyFormTextParagraph::PrepareText(const TGPRectF& OutRect, bool EditMode, bool ShowVarValues, bool Outlines,
                                       const std::vector<bool>* Shown)
{
    // The lines hold bare pointers to pieces that the parts are about to replace, so they must be
    // emptied first. One state then runs through the parts in order: the position in the line, the
    // piece before and the part before carry over, so a word may span several parts.
    FLines->Clear();
    const TGPRectF r = IndentedRect(OutRect);
    TMftLayoutState state;
    state.Outlines = Outlines;
    state.Shown = Shown;
    for (size_t i = 0; i < FParts.size(); ++i) {
        // Shown holds one flag per piece, indexed by the running piece number. The test for Piece
        // > 0 lets the first part be laid out even when Shown is empty.
        if (Shown && state.Piece >= Shown->size() && state.Piece > 0) {
            // The parts after the last piece of a measure that stopped short stay empty.
            for (size_t j = i; j < FParts.size(); ++j)
                FParts[j]->DropLayout();
            break;
        }
        FParts[i]->PrepareText(r, int32_t(i), state, EditMode, ShowVarValues);
        state.PrevPart = FParts[i].get();
    }
}

bool TMyFormTextParagraph::MeasureTo(const TGPRectF& OutRect, bool ShowVarValues, TGPPointF& Pos, float Bottom)
{
    // Measures without outlines until a line starts below Bottom. Returns true when it stopped
    // early, with Pos unchanged, and false when the whole paragraph was measured and Pos moved
    // past it.
    DropLayout();
    const TGPRectF r = IndentedRect(OutRect);
    TMftLayoutState state;
    state.Outlines = false;
    // The lines so far are placed whenever the pieces have doubled: a line's top follows from the
    // lines above it, which are complete, so a line found below Bottom ends the measuring.
    state.Past = [&] {
        // Works on a copy of Pos, since this trial placing may run several times before the final
        // one.
        TGPPointF at = Pos;
        FormatText(OutRect, at);
        return FLines->Count() > 0 && FLines->GetLine(FLines->Count() - 1)->LineRect().Y > Bottom;
    };
    for (size_t i = 0; i < FParts.size(); ++i) {
        FParts[i]->PrepareText(r, int32_t(i), state, false, ShowVarValues);
        state.PrevPart = FParts[i].get();
        // The builder stopped inside this part, so its remaining text has no pieces.
        if (state.Cut)
            return true;
        // Not asked after the last part: everything is measured by then, and the final FormatText
        // below must run to advance Pos.
        if (i + 1 < FParts.size() && state.EndsHere())
            return true;
    }
    FormatText(OutRect, Pos);
    return false;
}

// Finds the break for a word that began in an earlier part and now passes the right edge. It walks
// back from the part before PartIdx and adds up the widths of the pieces that move down. If "ba",
// 12 wide, ends one part and "r" in the next one overflows, the space before "ba" becomes the line
// end and LinePosX becomes 12.
void TMyFormTextParagraph::FindPrevSpace(int32_t PartIdx, TMyFormTextSubPart* PrevSubPart, float& LinePosX)
{
    float sum = 0;
    for (int32_t p = std::min(PartIdx, PartsCount()) - 1; p >= 0; --p) {
        const TMyFormTextPart* part = FParts[size_t(p)].get();
        for (int32_t s = part->SubPartsCount() - 1; s >= 0; --s) {
            TMyFormTextSubPart* sub = part->GetSubPart(s);
            switch (sub->Terminator()) {
            case mfttSpace:
            case mfttLinefeed:
                sub->SetTerminator(mfttLinefeed);
                LinePosX = sum;
                return;
            case mfttVarBreak:
                sub->SetTerminator(mfttCharBreak);
                LinePosX = sum;
                return;
            case mfttHyphenBreak:
            case mfttCharBreak:
            case mfttReturn:
            case mfttParaEnd:
                // The current line began after this piece and has no space to break at, so the
                // break falls directly after PrevSubPart. LinePosX keeps the 0 set by the caller.
                if (PrevSubPart)
                    PrevSubPart->SetTerminator(mfttCharBreak);
                return;
            default: sum += sub->SubPartWidth();
            }
        }
    }
    // The start of the paragraph was reached without finding a break.
    if (PrevSubPart)
        PrevSubPart->SetTerminator(mfttCharBreak);
}

void TMyFormTextPart::PrepareText(const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State, bool EditMode, bool)
{
    BuildSubParts(FText, OutRect, PartIdx, State, EditMode);
}

void TMyFormTextPart::PrepareText()
{
    // Rebuilds this part alone, in edit mode and with a fresh state: position and kerning from the
    // parts before it are not taken over.
    TMftLayoutState state;
    const TMyFormText* text = FormText();
    BuildSubParts(FText, text ? text->OutRect() : TGPRectF(), GetPartIdx(), state, true);
}

char16_t TMyFormTextPart::GetKerningChar(const TMyFormTextPart* NextPart) const
{
    // Returns the last character if the next part's first letter may be kerned against it,
    // otherwise 0. Kerning needs text that runs on without a terminator and the same font and
    // letter case settings; "A" followed by a part starting with "V" gives 'A'.
    const TMyFormTextFont* font = Font();
    const TMyFormTextFont* next = NextPart->Font();
    if (Pieces().empty() || Pieces().back()->Terminator() != mfttNone || FText.isEmpty() || !font || !next)
        return 0;
    if (font->Fontname() != next->Fontname() || font->FontSize() != next->FontSize() ||
        BackColor() != NextPart->BackColor() || Uppercase() != NextPart->Uppercase() ||
        SmallCaps() != NextPart->SmallCaps())
        return 0;
    return FText.back().unicode();
}

bool TMyFormTextPart::HasGlyph(char16_t Ch) const { return Font() && Font()->HasGlyph(Ch); }

// Builds the pieces of one part: the running piece, its width and the kerning predecessor.
struct TPieceBuilder {
    TMyFormTextPart* Part;
    TMftLayoutState& State;
    // The right limit, counted from the left edge of the indented rectangle, so LinePosX is
    // compared with a width and not with an X coordinate.
    float W;
    TMyFormTextFont* Font;
    std::vector<std::unique_ptr<TMyFormTextSubPart>>& Out;
    // Owned by the builder until Close moves it to Out; a piece never closed disappears with the
    // builder.
    std::unique_ptr<TMyFormTextSubPart> Cur;
    float CurWidth = 0;
    // 0 means that the next glyph has no kerning predecessor.
    char16_t LastCh = 0;

    void NewPiece(TMyFormTextFont* F)
    {
        Cur = std::make_unique<TMyFormTextSubPart>(Part, F ? F->SpaceWidth() : 0.0f);
        if (State.Outlines)
            Cur->ReserveChars(12); // most words fit: no growing letter by letter
        CurWidth = 0;
    }
    // Stores the running piece and starts the next one, whose space width comes from F. The width
    // must be set before NewPiece resets it. The returned pointer stays valid while Out grows,
    // because only the owning pointers move. LinePosX and LastCh are left to the caller.
    TMyFormTextSubPart* Close(TMFTTerminator Terminator, TMyFormTextFont* F)
    {
        ++State.Piece;
        TMyFormTextSubPart* closed = Cur.get();
        closed->FTerminator = Terminator;
        closed->SetWidth(CurWidth);
        Out.push_back(std::move(Cur));
        State.PrevSubPart = closed;
        NewPiece(F);
        return closed;
    }
};

void TMyFormTextPart::BuildSubParts(const QString& Text, const TGPRectF& OutRect, int32_t PartIdx,
                                    TMftLayoutState& State, bool EditMode)
{
    // Cuts Text at returns, spaces, hyphens and soft hyphens. LinePosX is where the running piece
    // starts in its line and CurWidth how far it has grown. Wrapping mostly marks the piece before
    // as the line end, so the running word moves down whole. Empty text still yields one piece,
    // which carries the part's terminator.
    UpdateFont();
    ClearSubParts();
    TMyFormTextPartLayout& layout = OwnLayout();
    if (SmallCaps())
        layout.SmallFont = FormTextFonts()->GetSmallFont(layout.Font);
    TMyFormTextFont* const font = layout.Font;
    TMyFormTextFont* const smallFont = layout.SmallFont;
    TPieceBuilder b{this, State, OutRect.Width, font, layout.SubParts, nullptr};
    b.LastCh = State.PrevPart ? State.PrevPart->GetKerningChar(this) : 0;
    b.NewPiece(font);
    if (b.LastCh && !Text.isEmpty()) {
        // The kerning towards the part before is kept as an offset of the piece, not in its width;
        // FormatText adds it when placing.
        b.Cur->SetKerning(font->KerningAmount(b.LastCh, Text[0].unicode()));
        State.LinePosX += b.Cur->Kerning();
    }
    // The pair has been accounted for above; leaving the predecessor set would kern the first
    // glyph twice.
    b.LastCh = 0;

    // Adds one source character, drawn as one glyph or, with c2, as two. The width is measured
    // before anything is drawn, because a break changes where the glyph goes.
    auto add = [&](char16_t c1, char16_t c2, TMyFormTextFont* f) {
        float w = f->GlyphWidth(b.LastCh, c1);
        if (c2)
            w += f->GlyphWidth(c1, c2);
        // With a limit of 100, a piece starting at 80 that is 15 wide and a glyph of 8, the sum is
        // 103. The piece before becomes the line end and the running one goes on at 0, now
        // reaching 23.
        if (State.LinePosX + b.CurWidth + w > b.W) {
            State.LinePosX = 0;
            if (TMyFormTextSubPart* prev = State.PrevSubPart) {
                switch (prev->Terminator()) {
                case mfttSpace: prev->SetTerminator(mfttLinefeed); break;
                case mfttHyphen: prev->SetTerminator(mfttHyphenBreak); break;
                case mfttVarBreak: prev->SetTerminator(mfttCharBreak); break;
                case mfttSoftHyphen:
                    // While editing, the soft hyphen already has a glyph of its own, so no hyphen
                    // is appended.
                    if (!EditMode) {
                        prev->AppendHyphen();
                        break;
                    }
                    [[fallthrough]];
                default:
                    // The piece before ends without a break, so the word began in an earlier part
                    // and the break must be looked for further back. If it is a line end already,
                    // the running piece starts its line and there is nothing to mark.
                    if (!prev->IsLineEnd() && FParent)
                        FParent->FindPrevSpace(PartIdx, prev, State.LinePosX);
                }
            }
            // The word is wider than a whole line and is cut between characters. At a limit of
            // 100, a piece 96 wide and a glyph of 8, it is closed at 96 and the glyph opens the
            // next piece.
            if (b.CurWidth + w > b.W) {
                b.Close(mfttCharBreak, f);
                State.LinePosX = 0; // the piece starts the new line
            }
            b.LastCh = 0;
        }
        // Without an outline the glyph is only measured; positions and widths stay the same either
        // way.
        TGPGraphicsPath* const outline = State.ShowsPiece() ? b.Cur->OwnPath() : nullptr;
        w = f->AddGlyph(b.LastCh, c1, b.CurWidth, outline);
        if (State.Outlines) {
            b.Cur->AddCharPos(b.CurWidth);
            b.Cur->FText += QChar(c1);
        }
        // Both glyphs share one position, one width and one character in FText, so the entries
        // keep matching the source text: two S of 7 each are stored as one character 14 wide.
        if (c2) {
            b.CurWidth += w;
            const float w2 = f->AddGlyph(c1, c2, b.CurWidth, outline);
            b.CurWidth += w2;
            w += w2;
        } else {
            b.CurWidth += w;
        }
        if (State.Outlines)
            b.Cur->AddCharWidth(w);
    };
    // QChar::toUpper leaves ß as it is, so it needs its own path: the capital sharp s if the
    // part's font has it, otherwise SS.
    auto addSharpS = [&](TMyFormTextFont* f) {
        if (HasGlyph(u'\u1E9E'))
            add(u'\u1E9E', 0, f);
        else
            add(u'S', u'S', f);
        b.LastCh = u'\u1E9E';
    };

    for (const QChar qc : Text) {
        // Leaves without storing the running piece; those closed before it stay in the layout.
        if (State.EndsHere())
            return;
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\r':
            b.Close(mfttReturn, font);
            State.LinePosX = 0;
            b.LastCh = 0;
            break;
        case u' ': {
            const TMyFormTextSubPart* closed = b.Close(mfttSpace, font);
            // The space itself is not tested against the edge. If a word ends at 98 of 100 and the
            // space is 5 wide, LinePosX becomes 103; the next glyph then overflows and turns this
            // space into the line end, where its width no longer counts.
            State.LinePosX += closed->Width() + font->SpaceWidth();
            b.LastCh = 0;
            break;
        }
        case u'-': {
            // Unlike a space, the hyphen is drawn and belongs to the piece, so it has to fit on
            // the line.
            add(u'-', 0, font);
            const TMyFormTextSubPart* closed = b.Close(mfttHyphen, font);
            State.LinePosX += closed->Width();
            b.LastCh = u'-';
            break;
        }
        case MftSoftHyphen: {
            // Outside edit mode the character leaves only a possible break. LastCh is kept, so the
            // letters on both sides are kerned as neighbours.
            if (EditMode)
                add(MftSoftHyphen, 0, font);
            const TMyFormTextSubPart* closed = b.Close(mfttSoftHyphen, font);
            State.LinePosX += closed->Width();
            break;
        }
        default:
            if (Uppercase()) {
                if (c == u'ß')
                    addSharpS(font);
                else {
                    const char16_t u = QChar(c).toUpper().unicode();
                    add(u, 0, font);
                    // Set after add, which clears LastCh on a break; it holds the character as
                    // drawn, since kerning depends on the glyph.
                    b.LastCh = u;
                }
            } else if (SmallCaps()) {
                // Only lowercase letters are drawn as capitals in the small font; digits, signs
                // and real capitals keep the normal one.
                if (c == u'ß')
                    addSharpS(smallFont);
                else if (QChar(c).category() == QChar::Letter_Lowercase) {
                    const char16_t u = QChar(c).toUpper().unicode();
                    add(u, 0, smallFont);
                    b.LastCh = u;
                } else {
                    add(c, 0, font);
                    b.LastCh = c;
                }
            } else {
                add(c, 0, font);
                b.LastCh = c;
            }
        }
    }
    // The last piece takes the part's own terminator. mfttNone lets the word run on into the next
    // part, which then starts at the LinePosX left here.
    const TMFTTerminator t = FTerminator.Get();
    b.Cur->FTerminator = t;
    b.Cur->SetWidth(b.CurWidth);
    if (t == mfttReturn)
        State.LinePosX = 0;
    else
        State.LinePosX += b.CurWidth + (t == mfttSpace ? b.Cur->SpaceWidth() : 0.0f);
    State.PrevSubPart = b.Cur.get();
    layout.SubParts.push_back(std::move(b.Cur));
    ++State.Piece;
}

void TMyFormTextPart::BuildEditDisplay(const QString& Text, bool Guillemets, const TGPRectF& OutRect,
                                       TMftLayoutState& State)
{
    UpdateFont();
    ClearSubParts();
    TMyFormTextPartLayout& layout = OwnLayout();
    if (SmallCaps())
        layout.SmallFont = FormTextFonts()->GetSmallFont(layout.Font);
    TMyFormTextFont* const font = layout.Font;
    TMyFormTextFont* const smallFont = layout.SmallFont;
    TPieceBuilder b{this, State, OutRect.Width, font, layout.SubParts, nullptr};
    b.NewPiece(font);
    if (State.Outlines)
        b.Cur->AddCharPos(0);

    auto add = [&](char16_t c1, char16_t c2, TMyFormTextFont* f) {
        float w = f->GlyphWidth(b.LastCh, c1);
        if (c2)
            w += f->GlyphWidth(c1, c2);
        if (State.LinePosX + b.CurWidth + w > b.W) {
            State.LinePosX = 0;
            // The whole display moves to the next line, breaking directly after the piece before
            // it; no earlier space is looked for.
            if (TMyFormTextSubPart* prev = State.PrevSubPart)
                prev->SetTerminator(prev->Terminator() == mfttSpace ? mfttLinefeed : mfttCharBreak);
            // Only a display wider than the full line is cut, at the character that no longer
            // fits.
            if (b.CurWidth + w > b.W) {
                if (State.Outlines)
                    b.Cur->AddCharWidth(b.CurWidth);
                b.Close(mfttCharBreak, font);
            }
        }
        TGPGraphicsPath* const outline = State.ShowsPiece() ? b.Cur->OwnPath() : nullptr;
        w = f->AddGlyph(b.LastCh, c1, b.CurWidth, outline);
        if (State.Outlines)
            b.Cur->AddCharPos(b.CurWidth);
        b.CurWidth += w;
        if (c2)
            b.CurWidth += f->AddGlyph(c1, c2, b.CurWidth, outline);
    };

    if (Guillemets)
        add(u'\u00AB', 0, font);
    b.LastCh = 0;
    for (const QChar qc : Text) {
        const char16_t c = qc.unicode();
        TMyFormTextFont* f = font;
        char16_t ch = c, ch2 = 0;
        // With both settings on, Uppercase wins and the normal font is used.
        if ((Uppercase() || SmallCaps()) && c == u'ß') {
            if (SmallCaps() && !Uppercase())
                f = smallFont;
            if (!HasGlyph(u'\u1E9E')) {
                ch = u'S';
                ch2 = u'S';
            } else {
                ch = u'\u1E9E';
            }
        } else if (Uppercase()) {
            ch = QChar(c).toUpper().unicode();
        } else if (SmallCaps() && QChar(c).category() == QChar::Letter_Lowercase) {
            ch = QChar(c).toUpper().unicode();
            f = smallFont;
        }
        add(ch, ch2, f);
        b.LastCh = ch2 ? ch2 : ch;
    }
    if (Guillemets)
        add(u'\u00BB', 0, font);
    b.Cur->FTerminator = FTerminator.Get();
    b.Cur->SetWidth(b.CurWidth);
    // One width for the whole piece, where BuildSubParts records one per character.
    if (State.Outlines)
        b.Cur->AddCharWidth(b.CurWidth);
    State.LinePosX += b.CurWidth;
    State.PrevSubPart = b.Cur.get();
    layout.SubParts.push_back(std::move(b.Cur));
    ++State.Piece;
}

void TMyFormTextVariable::PrepareText(const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State, bool EditMode,
                                      bool ShowVarValue)
{
    // With values shown, the value is requested anew on each layout and wrapped like ordinary
    // text; otherwise the name appears in guillemets.
    if (ShowVarValue) {
        TMyFormText* text = FormText();
        QString value = text ? text->VarRequest(FVarName) : QString();
        BuildSubParts(value, OutRect, PartIdx, State, EditMode);
        // Moved only now, because BuildSubParts reads the string by reference and FLayout is
        // relied on after its call to OwnLayout.
        FLayout->Value = std::move(value);
    } else {
        BuildEditDisplay(FVarName, true, OutRect, State);
    }
}

void TMyFormTextFunction::PrepareText(const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State, bool EditMode,
                                      bool)
{
    // Here the edit mode decides, not the setting for variable values: editing shows the function
    // text, any other output its result.
    if (!EditMode) {
        TMyFormText* text = FormText();
        QString value = text ? text->FuncRequest(FFuncText) : QString();
        BuildSubParts(value, OutRect, PartIdx, State, EditMode);
        FLayout->Value = std::move(value);
    } else {
        BuildEditDisplay(FFuncText, false, OutRect, State);
    }
}

// ---------------------------------------------------------------- second pass: lines

bool TMyFormTextPart::GetLineParts(int32_t& Idx, std::vector<TMyFormTextSubPart*>& SubParts, float& LineWidth,
                                   float& LineHeight, float& LineLeading, float& ULinePos, float& ULineWidth) const
{
    // Collects pieces up to the next line end. True means a line is complete and Idx points behind
    // it, so the caller asks the same part again; false means the part is used up and the line
    // goes on in the next one.
    const TMyFormTextFont* font = Font();
    if (font) {
        // Maxima over the parts of the line: fonts of height 12 and 20 give a line of 20.
        LineHeight = std::max(LineHeight, font->LineHeight());
        LineLeading = std::max(LineLeading, font->Leading());
        ULinePos = std::max(ULinePos, font->UnderlinePos());
        ULineWidth = std::max(ULineWidth, font->UnderlineWidth());
    }
    while (Idx < SubPartsCount()) {
        TMyFormTextSubPart* s = GetSubPart(Idx);
        LineWidth += s->Width();
        SubParts.push_back(s);
        ++Idx;
        if (s->IsLineEnd())
            return true;
        if (LineWidth > 0 && s->Terminator() == mfttSpace && font)
            LineWidth += font->SpaceWidth();
    }
    return false;
}

void TMyFormTextPart::UpdateRegion()
{
    // The region is a cache built from the piece rectangles, so it must go whenever the pieces are
    // placed anew.
    if (FLayout)
        FLayout->Region.reset();
}

const TGPRegion* TMyFormTextPart::Region() const
{
    // Built when first asked for: most parts have no background and are never hit-tested by area.
    if (!FLayout)
        FLayout = std::make_unique<TMyFormTextPartLayout>();
    TMyFormTextPartLayout& layout = *FLayout;
    if (!layout.Region) {
        layout.Region = std::make_unique<TGPRegion>();
        // A new GDI+ region covers the whole plane; without this the union would stay infinite.
        layout.Region->MakeEmpty();
        for (const auto& s : layout.SubParts)
            layout.Region->Union(s->SubPartRect());
    }
    return layout.Region.get();
}

// The advance to the next line. One that would not move down (a factor or leading of 0 or less)
// keeps the line's own height, so lines never pile up or run upwards.
float TMyFormTextParagraph::CurrentLineHeight(float LineHeight, float LineLeading) const
{
    float h;
    switch (LineDistance.Get()) {
    case mftldAnderthalb: h = LineHeight * 1.5f; break;
    case mftldZweizeilig: h = LineHeight * 2; break;
    case mftldProportional: h = LineHeight * Proportional; break;
    case mftldMindestens: h = std::max(LineHeight, MinLineHeight); break;
    // Replaces the font's leading with the paragraph's: height 12, font leading 3 and Leading 5
    // give 14.
    case mftldDurchschuss: h = LineHeight - LineLeading + Leading; break;
    default: h = LineHeight;
    }
    // Written as a negation so that NaN is caught too.
    if (!(h > 0) || !std::isfinite(h))
        h = std::max(LineHeight, 0.0f);
    return h;
}

void TMyFormTextParagraph::FormatText(const TGPRectF& OutRect, TGPPointF& Pos)
{
    // Needs the pieces from PrepareText. Pos comes in as the top of the paragraph and leaves as
    // the top of the next one.
    const TGPRectF r = IndentedRect(OutRect);
    const float startY = Pos.Y;
    Pos.Y += MarginTop;
    FParaRect = TGPRectF(r.X, Pos.Y, r.Width, 0);
    // MeasureTo runs this repeatedly over a growing set of pieces, so the lines are rebuilt each
    // time.
    FLines->Clear();
    std::vector<TMyFormTextSubPart*> collected;
    int32_t idx = 0;
    float lineWidth = 0, lineHeight = 0, lineLeading = 0, uLinePos = 0, uLineWidth = 0;
    const TBTJustification just = Justification.Get();

    auto makeLine = [&] {
        // The list is never empty here: both callers make sure of at least one piece.
        const TMFTTerminator t = collected.back()->Terminator();
        const size_t n = collected.size();
        float gap = 0, x;
        // Only wrapped lines are stretched; the last line and lines ended by a return stay at the
        // left. A width of 300 with 270 used by 4 pieces gives 3 gaps of 10. A single piece has no
        // gap, and n > 1 also prevents a division by zero.
        if ((t == mfttLinefeed || t == mfttHyphenBreak) && just == btjustFull && n > 1) {
            gap = (r.Width - lineWidth) / float(n - 1);
            x = r.X;
        } else if (just == btjustCenter) {
            x = r.X + (r.Width - lineWidth) / 2;
        } else if (just == btjustRight) {
            x = r.X + r.Width - lineWidth;
        } else {
            x = r.X;
        }
        auto line = std::make_unique<TMyFormTextLine>();
        line->SetLineHeight(lineHeight);
        line->SetLeading(lineLeading);
        for (TMyFormTextSubPart* s : collected) {
            // The same vertical position for all pieces, whatever their fonts: at Y 100 with
            // height 20 and leading 4 it is 116.
            s->SetOutPos(TGPPointF(x + s->Kerning(), Pos.Y + lineHeight - lineLeading));
            s->SetTextRect(TGPRectF(x + s->Kerning(), Pos.Y, s->Width(), lineHeight));
            x += s->Kerning() + s->SubPartWidth() + gap;
            // Must follow SetTextRect, as the line takes its origin from the first piece.
            line->AddSubPart(s);
        }
        line->SetLineHeight(lineHeight);
        FLines->AddLine(std::move(line));
        collected.clear();
        // The advance may differ from the line's own height: a line of 20 at one and a half
        // spacing moves down by 30.
        Pos.Y += CurrentLineHeight(lineHeight, lineLeading);
        lineWidth = lineHeight = lineLeading = uLinePos = uLineWidth = 0;
    };

    size_t i = 0;
    while (i < FParts.size()) {
        // After a finished line, idx is kept and the same part is asked again, since it may hold
        // several lines.
        if (FParts[i]->GetLineParts(idx, collected, lineWidth, lineHeight, lineLeading, uLinePos, uLineWidth))
            makeLine();
        else {
            idx = 0;
            ++i;
        }
    }
    // A stored paragraph need not end with a paragraph end; its last pieces still make a line.
    if (!collected.empty())
        makeLine();
    for (const auto& part : FParts)
        part->UpdateRegion();
    // The rectangle leaves out both margins, while FParaHeight includes them.
    FParaRect.Height = Pos.Y - FParaRect.Y;
    Pos.Y += MarginBottom;
    FParaHeight = Pos.Y - startY;
}

std::vector<bool> TMyFormTextParagraph::PiecesWithin(float Top, float Bottom) const
{
    // The lines hold every piece, in the paragraph's order.
    std::vector<bool> out;
    for (int32_t i = 0; i < FLines->Count(); ++i) {
        const TMyFormTextLine* line = FLines->GetLine(i);
        const TGPRectF& r = line->LineRect();
        // All pieces of a line share its flag. Lines that only touch the range count as inside:
        // with Top 100, a line from 80 to 100 is kept. The order matches the piece numbers that
        // PrepareText uses for Shown.
        out.insert(out.end(), line->SubParts().size(), !(r.Y > Bottom || r.Y + r.Height < Top));
    }
    return out;
}

void TMyFormTextParagraph::DropLayout()
{
    // Lines first, because they point into the pieces the parts then drop.
    FLines->Clear();
    for (const auto& part : FParts)
        part->DropLayout();
}

void TMyFormText::FormatText(TGPRectF& OutRect, bool EditMode, bool ShowVarValues)
{
    // Every paragraph is cut into pieces before the first one is placed, and pos then stacks them
    // downwards. The height of OutRect is overwritten with the height used, outer margins
    // included.
    FOutRect = TGPRectF(0, 0, OutRect.Width, OutRect.Height);
    for (const auto& para : FParagraphs)
        para->PrepareText(FOutRect, EditMode, ShowVarValues);
    TGPPointF pos(0, 0);
    for (const auto& para : FParagraphs)
        para->FormatText(FOutRect, pos);
    OutRect.Height = pos.Y;
}

void TMyFormText::FormatText(float OutWidth, float OutHeight)
{
    TGPRectF r(0, 0, OutWidth, OutHeight);
    FormatText(r, true, false);
}

void TMyFormText::FormatText()
{
    // Repeats the layout at the last width, so one must have been made before. The copy takes the
    // resulting height and FOutRect keeps its own.
    TGPRectF r = FOutRect;
    FormatText(r, true, false);
}

float TMyFormText::TextHeight() const
{
    // Leaves out the margins at the very top and bottom: two paragraphs of 50 with margins of 5
    // give 90. The heights come from the last FormatText.
    if (FParagraphs.empty())
        return 0;
    float h = 0;
    for (const auto& para : FParagraphs)
        h += para->ParaHeight();
    return h - FParagraphs.front()->MarginTop - FParagraphs.back()->MarginBottom;
}
