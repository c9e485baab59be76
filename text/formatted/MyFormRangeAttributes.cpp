// What a selection of formatted text covers: its highlighted area, the merged character and
// paragraph attributes of its parts and paragraphs, and applying attributes to it.
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "text/formatted/MyFormCaret.h"
#include "text/formatted/RegionOutline.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

TBoolState StateOf(bool Value) { return Value ? bsTrue : bsFalse; }

// NaN counts as mixed here as well as infinity, so neither one ever gets into a part or paragraph
// as a size or length.
bool Indefinite(float Value) { return !std::isfinite(Value); }

// A Single of the selection: equal values stay, different ones (or not a number) become +infinity.
void MergeSingle(float& Field, float Value)
{
    // The mixed mark sticks: merging 10, 10, 12 and 10 gives 10, then infinity at the 12, and the
    // last 10 differs from infinity and leaves it there. NaN is turned into the mark too, since a
    // NaN would not equal itself in later comparisons.
    if (std::isnan(Value) || std::isnan(Field) || Field != Value)
        Field = MftDefaultSize;
}

// Once the field holds Mixed, each definite value differs from it and sets Mixed again, so the
// order of the merged parts does not matter. Mixed must therefore be a value that a definite state
// cannot have.
template <class T>
void MergeState(T& Field, T Value, T Mixed)
{
    if (Field != Value)
        Field = Mixed;
}

// The separators of words for attributes given with an empty selection: a word runs up to and
// including the next space, return or hyphen; a variable or function is a word of its own.
bool EndsWord(QChar Ch) { return Ch == u' ' || Ch == u'\r' || Ch == u'-' || Ch == QChar(MftSoftHyphen); }

} // namespace

// ---------------------------------------------------------------- model

void TMyFormTextPart::SetAttribute(const TMyFormTextAttributes* Attribute)
{
    // Each mixed mark is skipped, so a part keeps its own value wherever the selection differed
    // and the user chose nothing. With a selection of 10 and 12 point text and only bold changed,
    // the size is infinite here and both sizes survive.
    if (!Attribute->FontName().isEmpty())
        SetFontName(Attribute->FontName());
    if (!Indefinite(Attribute->FontSize()))
        SetFontSize(Attribute->FontSize());
    if (Attribute->Bold() != bsIndefinite)
        SetBold(Attribute->Bold());
    if (Attribute->Italic() != bsIndefinite)
        SetItalic(Attribute->Italic());
    // The held state has three values but the part takes a bool; the test before it keeps
    // bsIndefinite from being written as false.
    if (Attribute->Uppercase() != bsIndefinite)
        SetUppercase(Attribute->Uppercase() == bsTrue);
    if (Attribute->SmallCaps() != bsIndefinite)
        SetSmallCaps(Attribute->SmallCaps() == bsTrue);
    if (Attribute->Underline() != mftuDifferent)
        SetUnderline(Attribute->Underline());
    if (Attribute->UnderWord() != bsIndefinite)
        SetUnderWord(Attribute->UnderWord() == bsTrue);
    SetUnderColor(Attribute->UnderColor());
    SetFontColor(Attribute->FontColor());
    SetBackColor(Attribute->BackColor());
}

void TMyFormTextParagraph::SetAttribute(const TMyFormParaAttributes* Attribute)
{
    if (Attribute->Justification() != btjustHard)
        Justification = Attribute->Justification();
    // An infinite length means the paragraphs differ, and each one then keeps its own.
    const auto single = [](float& Field, float Value) {
        if (!Indefinite(Value))
            Field = Value;
    };
    single(MarginTop, Attribute->MarginTop());
    single(MarginBottom, Attribute->MarginBottom());
    single(IndentFirst, Attribute->IndentFirst());
    single(IndentLeft, Attribute->IndentLeft());
    single(IndentRight, Attribute->IndentRight());
    if (Attribute->LineDistance() != mftldDifferent)
        LineDistance = Attribute->LineDistance();
    single(Proportional, Attribute->Proportional());
    single(MinLineHeight, Attribute->MinLineHeight());
    single(Leading, Attribute->Leading());
    // The flag decides, not the colour: while mixed, BackColor() returns MftColorDifferent, which
    // would otherwise be written into the paragraphs as if it had been chosen.
    if (!Attribute->BackColorMixed())
        BackColor = Attribute->BackColor();
}

// ---------------------------------------------------------------- character attributes

void TMyFormTextAttributes::SetAttributes(const TMyFormTextPart* TextPart)
{
    // Starts a merge with the first part. The effective values are taken where the part offers
    // them, so the fields hold what is shown even if the part does not set the attribute itself.
    FFontName = TextPart->AktFontName();
    FFontSize = TextPart->AktFontSize();
    FBold = StateOf(TextPart->AktBold());
    FItalic = StateOf(TextPart->AktItalic());
    FUppercase = StateOf(TextPart->Uppercase());
    FSmallCaps = StateOf(TextPart->SmallCaps());
    FUnderline = TextPart->Underline().Get();
    FUnderWord = StateOf(TextPart->UnderWord());
    FUnderColor = TextPart->UnderColor();
    FFontColor = TextPart->AktFontColor();
    FBackColor = TextPart->BackColor();
    // Loading fresh values ends an open BeginUpdate: values collected until then are overwritten,
    // and a later EndUpdate returns without applying anything.
    FUpdating = false;
}

void TMyFormTextAttributes::AddAttributes(const TMyFormTextPart* TextPart)
{
    // An empty name marks mixed fonts and stays, because the next part's name differs from it and
    // clears it again.
    if (FFontName != TextPart->AktFontName())
        FFontName.clear();
    MergeSingle(FFontSize, TextPart->AktFontSize());
    MergeState(FBold, StateOf(TextPart->AktBold()), bsIndefinite);
    MergeState(FItalic, StateOf(TextPart->AktItalic()), bsIndefinite);
    MergeState(FUppercase, StateOf(TextPart->Uppercase()), bsIndefinite);
    MergeState(FSmallCaps, StateOf(TextPart->SmallCaps()), bsIndefinite);
    MergeState(FUnderline, TextPart->Underline().Get(), mftuDifferent);
    MergeState(FUnderWord, StateOf(TextPart->UnderWord()), bsIndefinite);
    // Colours are not compared: the tool buttons show the colour of the part merged last.
    FUnderColor = TextPart->UnderColor();
    FFontColor = TextPart->AktFontColor();
    FBackColor = TextPart->BackColor();
}

// Filter shared by the Apply methods. A mixed mark is no choice, and a value equal to the held one
// would only cost an undo step and a new layout. A held mixed mark differs from each definite
// value, so ApplyBold(bsTrue) on partly bold text goes through.
template <class T, class F>
void TMyFormTextAttributes::Write(T& Field, const T& Value, bool IsIndefinite, F&& Apply)
{
    if (IsIndefinite || Field == Value)
        return;
    // Only a batch stores the value here. In direct mode the field is left alone: the range
    // changes the parts, and its Reformat loads the new values back through UpdateRange.
    if (FUpdating)
        Field = Value;
    else
        Apply();
}

// Sends the whole batch through one ApplyToParts call, so there is one UndoComplete and one
// closing layout pass for all values together. Without a BeginUpdate before it, it does nothing.
void TMyFormTextAttributes::EndUpdate()
{
    if (!FUpdating)
        return;
    FUpdating = false;
    // The parts read their values from this object while they are changed. That works because the
    // range rebuilds these fields only after the last part has been written.
    FParent->SetTextAttribute(this);
}

// Does not look at the update state, so the defaults reach the text at once even inside a batch.
void TMyFormTextAttributes::SetDefault() { FParent->SetTextDefault(); }

void TMyFormTextAttributes::ApplyFontName(const QString& Value)
{
    Write(FFontName, Value, Value.isEmpty(), [&] { FParent->SetFontName(Value); });
}

void TMyFormTextAttributes::ApplyFontSize(float Value)
{
    Write(FFontSize, Value, Indefinite(Value), [&] { FParent->SetFontSize(Value); });
}

void TMyFormTextAttributes::ApplyBold(TBoolState Value)
{
    Write(FBold, Value, Value == bsIndefinite, [&] { FParent->SetFontBold(Value); });
}

void TMyFormTextAttributes::ApplyItalic(TBoolState Value)
{
    Write(FItalic, Value, Value == bsIndefinite, [&] { FParent->SetFontItalic(Value); });
}

void TMyFormTextAttributes::ApplyUppercase(TBoolState Value)
{
    Write(FUppercase, Value, Value == bsIndefinite, [&] { FParent->SetUppercase(Value); });
}

void TMyFormTextAttributes::ApplySmallCaps(TBoolState Value)
{
    Write(FSmallCaps, Value, Value == bsIndefinite, [&] { FParent->SetSmallcaps(Value); });
}

void TMyFormTextAttributes::ApplyUnderline(TMyFormTextUnderline Value)
{
    Write(FUnderline, Value, Value == mftuDifferent, [&] { FParent->SetUnderline(Value); });
}

void TMyFormTextAttributes::ApplyUnderWord(TBoolState Value)
{
    Write(FUnderWord, Value, Value == bsIndefinite, [&] { FParent->SetUnderWord(Value); });
}

void TMyFormTextAttributes::ApplyUnderColor(uint32_t Value)
{
    Write(FUnderColor, Value, false, [&] { FParent->SetUnderColor(Value); });
}

void TMyFormTextAttributes::ApplyFontColor(uint32_t Value)
{
    Write(FFontColor, Value, false, [&] { FParent->SetFontColor(Value); });
}

void TMyFormTextAttributes::ApplyBackColor(uint32_t Value)
{
    Write(FBackColor, Value, false, [&] { FParent->SetBackColor(Value); });
}

// ---------------------------------------------------------------- paragraph attributes

void TMyFormParaAttributes::SetAttributes(const TMyFormTextParagraph* Para)
{
    // Starts a merge with one paragraph, so the mixed flag of the colour and an open batch are
    // reset along with the values.
    FJustification = Para->Justification.Get();
    FMarginTop = Para->MarginTop;
    FMarginBottom = Para->MarginBottom;
    FIndentFirst = Para->IndentFirst;
    FIndentLeft = Para->IndentLeft;
    FIndentRight = Para->IndentRight;
    FLineDistance = Para->LineDistance.Get();
    FProportional = Para->Proportional;
    FMinLineHeight = Para->MinLineHeight;
    FLeading = Para->Leading;
    FBackColor = Para->BackColor;
    FBackColorMixed = false;
    FUpdating = false;
}

void TMyFormParaAttributes::AddAttributes(const TMyFormTextParagraph* Para)
{
    MergeState(FJustification, Para->Justification.Get(), btjustHard);
    MergeSingle(FMarginTop, Para->MarginTop);
    MergeSingle(FMarginBottom, Para->MarginBottom);
    MergeSingle(FIndentFirst, Para->IndentFirst);
    MergeSingle(FIndentLeft, Para->IndentLeft);
    MergeSingle(FIndentRight, Para->IndentRight);
    MergeState(FLineDistance, Para->LineDistance.Get(), mftldDifferent);
    MergeSingle(FProportional, Para->Proportional);
    MergeSingle(FMinLineHeight, Para->MinLineHeight);
    MergeSingle(FLeading, Para->Leading);
    // FBackColor keeps the first paragraph's colour for comparing with the following ones; only
    // the flag records a difference. That way paragraphs that are all white, the same value as
    // MftColorDifferent, are not taken for mixed.
    if (FBackColor != Para->BackColor)
        FBackColorMixed = true;
}

// Works like the method of the same name for character attributes: a batch collects values in the
// fields, while a direct change goes to the range and comes back through its Reformat.
template <class T, class F>
void TMyFormParaAttributes::Write(T& Field, const T& Value, bool IsIndefinite, F&& Apply)
{
    if (IsIndefinite || Field == Value)
        return;
    if (FUpdating)
        Field = Value;
    else
        Apply();
}

void TMyFormParaAttributes::EndUpdate()
{
    if (!FUpdating)
        return;
    FUpdating = false;
    // SetParaAttribute passes this object to each paragraph before the closing Reformat loads the
    // fields anew, so all paragraphs see the same collected values.
    FParent->SetParaAttribute(this);
}

void TMyFormParaAttributes::ApplyJustification(TBTJustification Value)
{
    // btjustHard doubles as the mixed mark, so it cannot be applied through this method.
    Write(FJustification, Value, Value == btjustHard, [&] { FParent->SetJustification(Value); });
}

void TMyFormParaAttributes::ApplyMarginTop(float Value)
{
    Write(FMarginTop, Value, Indefinite(Value), [&] { FParent->SetMarginTop(Value); });
}

void TMyFormParaAttributes::ApplyMarginBottom(float Value)
{
    Write(FMarginBottom, Value, Indefinite(Value), [&] { FParent->SetMarginBottom(Value); });
}

void TMyFormParaAttributes::ApplyIndentFirst(float Value)
{
    Write(FIndentFirst, Value, Indefinite(Value), [&] { FParent->SetIndentFirst(Value); });
}

void TMyFormParaAttributes::ApplyIndentLeft(float Value)
{
    Write(FIndentLeft, Value, Indefinite(Value), [&] { FParent->SetIndentLeft(Value); });
}

void TMyFormParaAttributes::ApplyIndentRight(float Value)
{
    Write(FIndentRight, Value, Indefinite(Value), [&] { FParent->SetIndentRight(Value); });
}

void TMyFormParaAttributes::ApplyLineDistance(TMyFormTextLineDistance Value)
{
    Write(FLineDistance, Value, Value == mftldDifferent, [&] { FParent->SetLineDistance(Value); });
}

void TMyFormParaAttributes::ApplyProportional(float Value)
{
    Write(FProportional, Value, Indefinite(Value), [&] { FParent->SetProportional(Value); });
}

void TMyFormParaAttributes::ApplyMinLineHeight(float Value)
{
    Write(FMinLineHeight, Value, Indefinite(Value), [&] { FParent->SetMinLineHeight(Value); });
}

void TMyFormParaAttributes::ApplyLeading(float Value)
{
    Write(FLeading, Value, Indefinite(Value), [&] { FParent->SetLeading(Value); });
}

void TMyFormParaAttributes::ApplyBackColor(uint32_t Value)
{
    // A mixed colour is never equal to a written one, so white applies to a mixed selection too.
    if (FBackColorMixed || FBackColor != Value) {
        // In a batch the flag has to fall together with the new colour, because the paragraph's
        // SetAttribute skips the colour as long as the flag is set.
        if (FUpdating) {
            FBackColor = Value;
            FBackColorMixed = false;
        } else {
            FParent->SetParaBackColor(Value);
        }
    }
}

// ---------------------------------------------------------------- range: which parts receive

std::vector<TMyFormTextPart*> TMyFormEditRange::CollectSelParts()
{
    // Gives the parts that lie exactly inside the selection, cutting the parts at both ends where
    // needed. With one part "abcdef" and characters 2 to 4 selected, the cuts leave "ab", "cd" and
    // "ef", a is 1, b is 2, and only "cd" is returned.
    std::vector<TMyFormTextPart*> parts;
    const int32_t p1 = FromPos()->ParaIdx(), c1 = FromPos()->ParaCharIdx();
    const int32_t p2 = ToPos()->ParaIdx(), c2 = ToPos()->ParaCharIdx();
    // Positions that do not fit the text give an empty list before anything is split.
    if (p1 < 0 || p2 >= FFormText->ParaCount() || p1 > p2)
        return parts;
    TMyFormTextParagraph* first = FFormText->GetPara(p1);
    TMyFormTextParagraph* last = FFormText->GetPara(p2);
    // The start first: splitting at the end, behind it, leaves the start's part index as it is.
    const int32_t a = first->SplitAtChar(c1);
    // If both ends lie in one paragraph, this cut works on the parts the first one left, so a and
    // b index the same final list. The character counts stay valid because a cut moves no
    // characters.
    const int32_t b = last->SplitAtChar(c2);
    for (int32_t p = p1; p <= p2; ++p) {
        TMyFormTextParagraph* para = FFormText->GetPara(p);
        // b is exclusive: the part that begins at the selection's end is no longer covered.
        // Paragraphs between the two ends give all their parts.
        const int32_t to = p == p2 ? b : para->PartsCount();
        for (int32_t k = p == p1 ? a : 0; k < to; ++k)
            parts.push_back(para->GetPart(k));
    }
    return parts;
}

std::vector<TMyFormTextPart*> TMyFormEditRange::CollectWordParts()
{
    std::vector<TMyFormTextPart*> parts;
    TMyFormCaretPos* caret = FCaretPos;
    caret->UpdateCurrentPos();
    TMyFormTextParagraph* para = caret->Paragraph();
    if (!para || para->PartsCount() == 0)
        return parts;
    // A lone part with at most one sub-part is taken whole, without a cut. This also reaches a
    // part with no text at all, where the search below would find nothing and the attribute would
    // be lost.
    if (para->PartsCount() == 1 && para->GetPart(0)->SubPartsCount() <= 1) {
        parts.push_back(para->GetPart(0));
        return parts;
    }
    int32_t k, j, c;
    caret->ResolvePos(k, j, c, false);
    // At the seam between two parts, a variable or function after the caret goes before one in
    // front of it. Reading part k + 1 relies on IsBehindPart being true only when another part
    // follows.
    if (caret->IsBehindPart(k, j, c)) {
        if (para->GetPart(k + 1)->IsVarOrFunc()) {
            parts.push_back(para->GetPart(k + 1));
            return parts;
        }
        if (k > 0 && para->GetPart(k)->IsVarOrFunc()) {
            parts.push_back(para->GetPart(k));
            return parts;
        }
    }
    // The counted characters, with the places of variables and functions marked.
    QString s;
    // Runs parallel to s, one entry per character. The character alone would not do as a mark,
    // since ordinary text may contain the same one.
    std::vector<bool> placeholder;
    for (int32_t i = 0; i < para->PartsCount(); ++i) {
        const TMyFormTextPart* part = para->GetPart(i);
        // A placeholder adds exactly one character whatever its name or text, which keeps the
        // indices in s equal to ParaCharIdx.
        if (part->IsVarOrFunc()) {
            s += QChar(MftVarChar);
            placeholder.push_back(true);
            continue;
        }
        s += part->Text();
        if (part->Terminator() == mfttSpace)
            s += u' ';
        else if (part->Terminator() == mfttReturn)
            s += u'\r';
        // Fills up with false for the text and terminator just added; the entries of earlier parts
        // keep their values.
        placeholder.resize(size_t(s.size()), false);
    }
    const int32_t at = std::clamp(caret->ParaCharIdx(), 0, int32_t(s.size()));
    // Searches left up to the separator of the previous word, then right through the separator of
    // this one. In "one two " with the caret at 5, ws stops at 4 behind the space and we runs to
    // 8, so "two " with its space is taken. At 3, directly behind "one", the result is 0 to 4.
    int32_t ws = at;
    while (ws > 0 && !placeholder[size_t(ws - 1)] && !EndsWord(s[ws - 1]))
        --ws;
    int32_t we = at;
    while (we < s.size() && !placeholder[size_t(we)]) {
        const QChar ch = s[we++];
        if (EndsWord(ch))
            break;
    }
    // Nothing to take, for instance with the caret behind the last separator at the end of the
    // paragraph.
    if (ws == we)
        return parts;
    // Cut in the same order as for a selection, start before end, so that a remains valid after
    // the second cut.
    const int32_t a = para->SplitAtChar(ws);
    const int32_t b = para->SplitAtChar(we);
    for (int32_t i = a; i < b; ++i)
        parts.push_back(para->GetPart(i));
    return parts;
}

// ---------------------------------------------------------------- range: applying

void TMyFormEditRange::ApplyToParts(const std::function<void(TMyFormTextPart*)>& Apply)
{
    // Has to come before the parts are collected, since collecting already splits them and the
    // undo step is to hold the text as it was.
    FCaretPos->FUndoStack.UndoComplete();
    const int32_t p1 = FromPos()->ParaIdx(), p2 = ToPos()->ParaIdx();
    // The guard runs when the function is left, also by an exception, so split parts do not stay
    // behind without a layout. Its order matters: lay out, merge equal neighbours, then Reformat,
    // because merging changes the parts that the highlight and the attributes are read from.
    const auto finish = qScopeGuard([&] {
        // Split parts get their fonts from the layout; only then can equal neighbours be merged.
        FFormText->FormatText();
        for (int32_t p = std::max(p1, 0); p <= p2 && p < FFormText->ParaCount(); ++p)
            FFormText->GetPara(p)->ReduceTextParts();
        Reformat();
        FCaretPos->FUpdateMode = true;
        FCaretPos->FCaretWidth = -1;
        // Comes last, when layout, highlight and merged attributes already show the new state.
        FCaretPos->Changed();
    });
    // The list is complete before the first Apply, so no split happens while parts are being
    // changed. It may be empty; the undo call and the closing steps take place all the same.
    for (TMyFormTextPart* part : IsEmpty() ? CollectWordParts() : CollectSelParts())
        Apply(part);
}

// Paragraph attributes split no parts, so there is nothing to merge afterwards and a single layout
// is enough. With an empty range both ends lie in the caret's paragraph, and that one is changed.
void TMyFormEditRange::ApplyToParas(const std::function<void(TMyFormTextParagraph*)>& Apply)
{
    FCaretPos->FUndoStack.UndoComplete();
    const auto finish = qScopeGuard([&] {
        Reformat();
        FCaretPos->FUpdateMode = true;
        FCaretPos->Changed();
    });
    const int32_t p1 = FromPos()->ParaIdx(), p2 = ToPos()->ParaIdx();
    for (int32_t p = std::max(p1, 0); p <= p2 && p < FFormText->ParaCount(); ++p)
        Apply(FFormText->GetPara(p));
}

void TMyFormEditRange::SetFontName(const QString& Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetFontName(Value); });
}

void TMyFormEditRange::SetFontSize(float Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetFontSize(Value); });
}

void TMyFormEditRange::SetFontBold(TBoolState Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetBold(Value); });
}

void TMyFormEditRange::SetFontItalic(TBoolState Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetItalic(Value); });
}

// Anything but bsTrue switches it off, bsIndefinite included; ApplyUppercase filters that value
// out before it gets here.
void TMyFormEditRange::SetUppercase(TBoolState Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetUppercase(Value == bsTrue); });
}

void TMyFormEditRange::SetSmallcaps(TBoolState Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetSmallCaps(Value == bsTrue); });
}

void TMyFormEditRange::SetUnderline(TMyFormTextUnderline Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetUnderline(Value); });
}

void TMyFormEditRange::SetUnderWord(TBoolState Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetUnderWord(Value == bsTrue); });
}

void TMyFormEditRange::SetUnderColor(uint32_t Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetUnderColor(Value); });
}

void TMyFormEditRange::SetFontColor(uint32_t Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetFontColor(Value); });
}

void TMyFormEditRange::SetBackColor(uint32_t Value)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetBackColor(Value); });
}

// Each part picks out the definite values itself, so one call can change some attributes and leave
// the mixed ones as they are.
void TMyFormEditRange::SetTextAttribute(const TMyFormTextAttributes* Attribute)
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetAttribute(Attribute); });
}

void TMyFormEditRange::SetTextDefault()
{
    ApplyToParts([&](TMyFormTextPart* P) { P->SetDefault(); });
}

void TMyFormEditRange::SetJustification(TBTJustification Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->Justification = Value; });
}

void TMyFormEditRange::SetMarginTop(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->MarginTop = Value; });
}

void TMyFormEditRange::SetMarginBottom(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->MarginBottom = Value; });
}

void TMyFormEditRange::SetIndentFirst(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->IndentFirst = Value; });
}

void TMyFormEditRange::SetIndentLeft(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->IndentLeft = Value; });
}

void TMyFormEditRange::SetIndentRight(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->IndentRight = Value; });
}

void TMyFormEditRange::SetLineDistance(TMyFormTextLineDistance Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->LineDistance = Value; });
}

void TMyFormEditRange::SetProportional(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->Proportional = Value; });
}

void TMyFormEditRange::SetMinLineHeight(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->MinLineHeight = Value; });
}

void TMyFormEditRange::SetLeading(float Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->Leading = Value; });
}

void TMyFormEditRange::SetParaBackColor(uint32_t Value)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->BackColor = Value; });
}

void TMyFormEditRange::SetParaAttribute(const TMyFormParaAttributes* Attribute)
{
    ApplyToParas([&](TMyFormTextParagraph* P) { P->SetAttribute(Attribute); });
}

// ---------------------------------------------------------------- range: highlight and merge

void TMyFormEditRange::Reformat()
{
    // The layout has to come first, because UpdateRange takes line ends and rectangles from it.
    FFormText->FormatText();
    // After a change the selection shows what it now holds, not what it held before.
    UpdateRange(true);
}

void TMyFormEditRange::AddMarkedRect(const TGPPointF& From, const TGPPointF& To)
{
    // The corners may come in any order: from (50, 10) and (20, 14) the rectangle becomes x 20, y
    // 10, width 30, height 4.
    const TGPRectF r(std::min(From.X, To.X), std::min(From.Y, To.Y), std::abs(To.X - From.X),
                     std::abs(To.Y - From.Y));
    if (r.Width > 0 && r.Height > 0)
        FMarkedArea.Union(r);
}

void TMyFormEditRange::UpdateRange(bool Remerge)
{
    // Emptied before the early returns, so that an empty or unresolvable range keeps no old
    // highlight.
    FMarkedArea.MakeEmpty();
    FStartPos.UpdateCurrentPos();
    FEndPos.UpdateCurrentPos();
    const TMyFormTextParagraph* startPara = FStartPos.Paragraph();
    if (!startPara)
        return;
    // Paragraph attributes start afresh on each call, whatever Remerge says. The start paragraph
    // is merged again in the loop below, which changes nothing.
    FParaAttributes.SetAttributes(startPara);
    int32_t a, aj, ac, b, bj, bc;
    if (IsEmpty()) {
        // With true the part behind a seam is asked for. If the index lies past the last part, the
        // character attributes held so far remain.
        FStartPos.ResolvePos(a, aj, ac, true);
        if (a < startPara->PartsCount())
            FTextAttributes.SetAttributes(startPara->GetPart(a));
        return;
    }
    const TMyFormTextPos* from = FromPos();
    const TMyFormTextPos* to = ToPos();
    if (!from->Paragraph() || !to->Paragraph())
        return;
    // The two ends resolve a seam in opposite ways: the start goes to the part that follows, the
    // end stays with the part before it. Otherwise a neighbour that merely touches the selection
    // would be merged into the attributes.
    from->ResolvePos(a, aj, ac, true);
    to->ResolvePos(b, bj, bc, false);
    if (Remerge && a < from->Paragraph()->PartsCount())
        FTextAttributes.SetAttributes(from->Paragraph()->GetPart(a));
    const TGPRectF& out = FFormText->OutRect();
    const float right = out.X + out.Width;
    // p is the top left corner of the highlight on the current line. It begins at the selection's
    // start and moves on to the next line after each finished rectangle.
    TGPPointF p = from->Paragraph()->StartPos(a, aj, ac);
    const int32_t p1 = from->ParaIdx(), p2 = to->ParaIdx();
    for (int32_t pi = p1; pi <= p2; ++pi) {
        const TMyFormTextParagraph* para = FFormText->GetPara(pi);
        FParaAttributes.AddAttributes(para);
        const int32_t kFrom = pi == p1 ? a : 0;
        const int32_t kTo = pi == p2 ? std::min(b, para->PartsCount() - 1) : para->PartsCount() - 1;
        for (int32_t k = kFrom; k <= kTo; ++k) {
            const TMyFormTextPart* part = para->GetPart(k);
            FTextAttributes.AddAttributes(part);
            const int32_t jFrom = pi == p1 && k == a ? aj : 0;
            // Stops before the sub-part in which the selection ends, as that one is only partly
            // covered and is closed after the loops.
            const int32_t jTo = pi == p2 && k == b ? bj - 1 : part->SubPartsCount() - 1;
            for (int32_t j = std::max(jFrom, 0); j <= jTo && j < part->SubPartsCount(); ++j) {
                const TMyFormTextSubPart* sub = part->GetSubPart(j);
                if (!sub->IsLineEnd())
                    continue;
                AddMarkedRect(p, TGPPointF(right, sub->TextRect().Y + sub->FullLineHeight()));
                // The next line starts at the next piece of this paragraph, or at the next paragraph.
                const TMyFormTextSubPart* next = nullptr;
                if (j + 1 < part->SubPartsCount())
                    next = part->GetSubPart(j + 1);
                // Parts without sub-parts have no place in the layout and are passed over.
                for (int32_t n = k + 1; !next && n < para->PartsCount(); ++n)
                    if (para->GetPart(n)->SubPartsCount() > 0)
                        next = para->GetPart(n)->GetSubPart(0);
                if (next)
                    p = next->StartPos(0);
                else if (pi + 1 < FFormText->ParaCount())
                    p = TGPPointF(FFormText->GetPara(pi + 1)->ParaRect().X, FFormText->GetPara(pi + 1)->ParaRect().Y);
            }
        }
    }
    const TMyFormTextParagraph* toPara = to->Paragraph();
    // Closes the last line, from p to the selection's end.
    if (b < toPara->PartsCount() && bj < toPara->GetPart(b)->SubPartsCount()) {
        const TMyFormTextSubPart* end = toPara->GetPart(b)->GetSubPart(bj);
        // bc counts the selected characters of this sub-part, so the last one has index bc - 1:
        // with bc 3 the edge is the end of character 2. With bc 0 there is no such character, and
        // the left edge of the sub-part is used.
        const TGPPointF e = bc == 0 ? TGPPointF(end->TextRect().X, end->TextRect().Y + end->TextRect().Height)
                                    : end->EndPos(bc - 1);
        AddMarkedRect(p, e);
    }
}

void TMyFormEditRange::DrawRange(TMyGraphics* Graphics) const
{
    if (IsEmpty() || FMarkedArea.IsEmpty())
        return;
    // Brush and pen are shared, so both are set right before use. The fill has alpha 0x40, about a
    // quarter, which lets the text show through; the outline has the same colour, fully opaque.
    TGPSolidBrush* brush = SharedBrush();
    (void)brush->SetColor(0x40B0E0E6);
    Graphics->FillRegion(brush, &FMarkedArea);
    SetSharedPen(0xFFB0E0E6, 1, DashStyleSolid);
    DrawRegionOutline(Graphics, SharedPen(), &FMarkedArea);
}

bool TMyFormEditRange::IsClicked(int32_t MouseX, int32_t MouseY) const
{
    // The highlight is built from layout coordinates, so the mouse pixels have to be converted
    // before the test.
    return !IsEmpty() && FMarkedArea.IsVisible(CaretPixelsToTenthMM(float(MouseX)), CaretPixelsToTenthMM(float(MouseY)));
}

void TMyFormEditRange::UndoWrite(TWriter* Writer) const
{
    // Anchor and end are written, not the ordered FromPos and ToPos, so a selection made backwards
    // keeps its direction. UndoRead must read the four numbers in this same order.
    Writer->WriteInteger(FStartPos.ParaIdx());
    Writer->WriteInteger(FStartPos.ParaCharIdx());
    Writer->WriteInteger(FEndPos.ParaIdx());
    Writer->WriteInteger(FEndPos.ParaCharIdx());
}

void TMyFormEditRange::UndoRead(TReader* Reader)
{
    // Read into variables first, because C++ does not fix the order in which function arguments
    // are evaluated; reading inside the SetPos calls could swap paragraph and character.
    const int32_t sp = Reader->ReadInteger();
    const int32_t sc = Reader->ReadInteger();
    const int32_t ep = Reader->ReadInteger();
    const int32_t ec = Reader->ReadInteger();
    FStartPos.SetPos(sp, sc);
    FEndPos.SetPos(ep, ec);
    // Reads the paragraphs and their layout, so the text that belongs to these positions has to be
    // in place before this call.
    UpdateRange();
}
