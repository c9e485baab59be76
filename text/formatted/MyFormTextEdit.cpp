// Editing operations on the formatted-text model: characters inserted and deleted in a part,
// parts and paragraphs split and joined, ranges deleted, equal neighbours merged. They change the
// model only; callers lay the text out again afterwards. Text indexes are 1-based into a part's text.
#include "text/formatted/MyFormText.h"

#include "platform/gdiplus/Region.h"

namespace {

// The separator a terminator stands for when a part's text is joined with the next one.
QString JoinSeparator(TMFTTerminator Terminator)
{
    // Other terminators join with nothing, so a line feed or paragraph end between two parts
    // leaves no character in the joined text.
    if (Terminator == mfttSpace)
        return QStringLiteral(" ");
    if (Terminator == mfttReturn)
        return QStringLiteral("\r");
    return {};
}

} // namespace

// ---------------------------------------------------------------- part

int32_t TMyFormTextPart::CurrentIndex(int32_t SubPartIdx, int32_t CharIdx) const
{
    // An empty part has no character to point at. Only a space terminator gives it a place,
    // counted from 1; otherwise 0 means no place, and callers have to clamp it.
    if (FText.isEmpty())
        return FTerminator.Get() == mfttSpace ? CharIdx + 1 : 0;
    // Starts from the 1-based place within the piece and adds the lengths of the pieces before it:
    // with a first piece of length 3, piece 1 and character 1 give 2 + 3 = 5. The loop bound keeps
    // a piece index beyond the layout from reading past the pieces.
    int32_t index = CharIdx + 1;
    for (int32_t i = 0; i < std::min(SubPartIdx, SubPartsCount()); ++i)
        index += GetSubPart(i)->GetTextLength();
    return index;
}

// Keeps a single space at the end of a part as its terminator instead of as text. The branches are
// tried in order, and the first that fits decides whether the character goes into the text,
// becomes the terminator or frees the old one.
void TMyFormTextPart::InsertChar(int32_t Index, QChar Ch)
{
    const TMFTTerminator t = FTerminator.Get();
    // A paragraph end must not be overwritten by a space, so there the space goes into the text
    // instead.
    if (FText.isEmpty() && Ch == u' ' && t != mfttParaEnd) {
        FTerminator = mfttSpace;
    } else if (Index <= GetTextLength()) {
        // The clamp puts an index of 0, which CurrentIndex gives for an empty part, at the front.
        FText.insert(std::clamp<qsizetype>(Index - 1, 0, FText.size()), Ch);
    } else if (Ch == u' ' && t == mfttNone) {
        FTerminator = mfttSpace;
    } else if (Ch != u' ' && t == mfttSpace) {
        // The space is no longer last, so it turns into text: "ab" with a space terminator and a
        // typed c become "ab c" without a terminator.
        FTerminator = mfttNone;
        FText += u' ';
        FText += Ch;
    } else {
        FText += Ch;
    }
}

void TMyFormTextPart::DeleteChar(int32_t Index)
{
    // Only characters of the text can go; index 0 and the place of the terminator change nothing.
    if (Index >= 1 && Index <= FText.size())
        FText.remove(Index - 1, 1);
}

// Removes the characters from IdxS up to but not including IdxE: 2 and 4 on "abcd" remove "bc". An
// end not after the start removes no text.
void TMyFormTextPart::DeleteChars(int32_t IdxS, int32_t IdxE)
{
    IdxS = std::max(IdxS, 1);
    if (IdxE > FText.size()) {
        // An end right behind the text stops in front of a space terminator; one beyond it takes it.
        const bool takesSpace = IdxE > FText.size() + 1;
        FText.truncate(IdxS - 1);
        if (takesSpace && FTerminator.Get() == mfttSpace)
            FTerminator = mfttNone;
    } else if (IdxE > IdxS) {
        FText.remove(IdxS - 1, IdxE - IdxS);
    }
}

void TMyFormTextPart::Append(TMyFormTextPart* TextPart)
{
    // The laid-out pieces move over with the text and must point to their new parent, as the old
    // part is erased after a join. Clearing the source list drops the emptied entries.
    if (TextPart->FLayout) {
        auto& pieces = OwnLayout().SubParts;
        for (auto& s : TextPart->FLayout->SubParts) {
            s->FParent = this;
            pieces.push_back(std::move(s));
        }
        TextPart->FLayout->SubParts.clear();
    }
    // The separator comes from this part's own terminator, so it has to be read before the next
    // line replaces that with the terminator of the appended part.
    FText += JoinSeparator(FTerminator.Get()) + TextPart->FText;
    FTerminator = TextPart->FTerminator;
    UpdateRegion();
}

// Splits Source in two: the new part takes the text from the position on, and Source itself is
// shortened to what stands before it. Callers read the terminator of Source beforehand and set it
// on the new part, because SetText replaces it here.
TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* Parent, TMyFormTextPart* Source, int32_t SubPartIdx,
                                 int32_t CharIdx)
    : TMyFormTextPart(Parent, Source)
{
    // One past the text is allowed and gives an empty tail; index 0 of an empty part becomes 1.
    const qsizetype i = std::clamp<qsizetype>(Source->CurrentIndex(SubPartIdx, CharIdx), 1, Source->FText.size() + 1);
    FText = Source->FText.mid(i - 1);
    QString head = Source->FText.left(i - 1);
    // Splitting "ab cd" at index 4 leaves "ab" with a space terminator and gives "cd" to the new
    // part.
    if (head.endsWith(u' ')) {
        head.chop(1);
        Source->SetText(head, mfttSpace);
    } else {
        Source->SetText(head, mfttNone);
    }
}

// Counts the pieces from the text alone, without a layout, and sets CharIdx to the number of
// characters in the last one, breaking characters not counted. "ab cd" gives 2 pieces and CharIdx
// 2; an empty text gives 1 and 0.
int32_t TMyFormTextPart::GetMaxSubPart(int32_t& CharIdx) const
{
    int32_t pieces = 1;
    CharIdx = 0;
    for (qsizetype i = 0; i < FText.size(); ++i) {
        const QChar c = FText[i];
        // A breaking character at the very end opens no further piece, so "ab-" is still one.
        if ((c == u'\r' || c == u' ' || c == u'-') && i + 1 < FText.size()) {
            ++pieces;
            CharIdx = 0;
        } else if (!(c == u'\r' || c == u' ' || c == u'-')) {
            ++CharIdx;
        }
    }
    return pieces;
}

// ---------------------------------------------------------------- paragraph

TMyFormTextParagraph::TMyFormTextParagraph(TMyFormTextParagraph* Source, int32_t PartIdx, int32_t SubPartIdx,
                                           int32_t CharIdx)
    : TMyFormTextParagraph(Source)
{
    // The lines point to pieces of the parts, which are about to move or change, so they go first.
    Source->FLines->Clear();
    if (Source->FParts.empty())
        return;
    PartIdx = std::clamp(PartIdx, 0, Source->PartsCount() - 1);
    TMyFormTextPart* split = Source->GetPart(PartIdx);
    if (split->IsVarOrFunc()) {
        // A variable is one character: splitting at it puts it wholly after or before the cut.
        auto tail = std::make_unique<TMyFormTextPart>(this, split);
        // The variable stays in Source whatever the piece and character index say; the new
        // paragraph begins with an empty part.
        tail->SetText(QString(), mfttParaEnd);
        AddPart(std::move(tail));
    } else {
        // Splitting resets the terminator of the old part, so it is kept for the tail, which now
        // ends where the whole part did.
        const TMFTTerminator old = split->Terminator();
        auto tail = std::make_unique<TMyFormTextPart>(this, split, SubPartIdx, CharIdx);
        tail->SetTerminator(old);
        AddPart(std::move(tail));
    }
    // Each extraction moves the rest down by one, so the same index takes the parts in their
    // order.
    while (Source->PartsCount() > PartIdx + 1)
        AddPart(Source->ExtractPart(PartIdx + 1));
    // The split part is now the last of Source and must end it, in place of the terminator left by
    // the split.
    split->SetTerminator(mfttParaEnd);
}

// Takes over the parts of Paragraph, which remains as an empty shell for the caller to delete.
void TMyFormTextParagraph::Append(TMyFormTextParagraph* Paragraph)
{
    FLines->Clear();
    Paragraph->FLines->Clear();
    // A break at the seam would stay inside the joined paragraph; a space is kept as the separator
    // of the words.
    if (!FParts.empty() && FParts.back()->Terminator() > mfttSpace)
        FParts.back()->SetTerminator(mfttNone);
    if (!FParts.empty() && !Paragraph->FParts.empty() &&
        FParts.back()->HasSameAttributes(Paragraph->FParts.front().get())) {
        FParts.back()->Append(Paragraph->FParts.front().get());
        Paragraph->FParts.erase(Paragraph->FParts.begin());
    }
    for (auto& part : Paragraph->FParts) {
        part->SetParent(this);
        FParts.push_back(std::move(part));
    }
    Paragraph->FParts.clear();
}

void TMyFormTextParagraph::DeleteRange(int32_t& FromPartIdx, int32_t FromTextIdx, int32_t ToPartIdx, int32_t ToTextIdx)
{
    if (FParts.empty())
        return;
    FLines->Clear();
    FromPartIdx = std::clamp(FromPartIdx, 0, PartsCount() - 1);
    ToPartIdx = std::clamp(ToPartIdx, FromPartIdx, PartsCount() - 1);
    TMyFormTextPart* first = GetPart(FromPartIdx);
    if (FromPartIdx == ToPartIdx) {
        // Both ends in one part: cutting its tail first would lose the text behind the range.
        first->DeleteChars(FromTextIdx, ToTextIdx);
        return;
    }
    // The range runs on into a later part, so the first part's own terminator lies inside it.
    QString head = first->Text().left(std::max(FromTextIdx - 1, 0));
    // A plain part gives up its terminator, while a variable keeps its own.
    TMFTTerminator firstTerminator = first->IsVarOrFunc() ? first->Terminator() : mfttNone;
    if (head.endsWith(u' ')) {
        head.chop(1);
        firstTerminator = mfttSpace;
    }
    first->SetText(head, firstTerminator);
    TMyFormTextPart* last = GetPart(ToPartIdx);
    // The range passes all characters of the last part and so takes its space as well; a return or
    // paragraph end stays.
    if (ToTextIdx - 1 > last->CharCount()) {
        last->SetText(QString(), last->Terminator() == mfttSpace ? mfttNone : last->Terminator());
    } else {
        last->SetText(last->Text().mid(std::max(ToTextIdx - 1, 0)));
    }
    const bool firstKept = !first->Text().isEmpty();
    const bool lastKept = !last->Text().isEmpty();
    // The parts from a to b go: those in between, and an end part left without text. With parts 1
    // to 4, text left in 1 and none in 4, these are 2 to 4. Erasing from the back keeps the lower
    // indexes valid, and one part always remains.
    const int32_t a = firstKept ? FromPartIdx + 1 : FromPartIdx;
    const int32_t b = lastKept ? ToPartIdx - 1 : ToPartIdx;
    for (int32_t i = b; i >= a && PartsCount() > 1; --i)
        FParts.erase(FParts.begin() + i);
    // The first part is gone, so the caller's index moves to the part before it.
    if (a == FromPartIdx && FromPartIdx > 0)
        --FromPartIdx;
}

void TMyFormTextParagraph::DeleteTextPart(int32_t Index)
{
    // Part 0 is never deleted here, so the paragraph keeps at least one part.
    if (Index > 0 && Index < PartsCount()) {
        FLines->Clear();
        FParts.erase(FParts.begin() + Index);
    }
}

// Splits the part at the position and returns the indexes of the start of the new part behind it.
// A variable is not split but gets an empty part after it.
void TMyFormTextParagraph::InsertAfterPart(int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx)
{
    if (PartIdx < 0 || PartIdx >= PartsCount())
        return;
    FLines->Clear();
    TMyFormTextPart* source = GetPart(PartIdx);
    std::unique_ptr<TMyFormTextPart> tail;
    if (source->IsVarOrFunc()) {
        tail = std::make_unique<TMyFormTextPart>(this, source);
        tail->SetText(QString(), mfttNone);
    } else {
        const TMFTTerminator old = source->Terminator();
        tail = std::make_unique<TMyFormTextPart>(this, source, SubPartIdx, CharIdx);
        tail->SetTerminator(old);
    }
    InsertPart(PartIdx + 1, std::move(tail));
    ++PartIdx;
    SubPartIdx = 0;
    CharIdx = 0;
}

void TMyFormTextParagraph::InsertBeforePart(int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx)
{
    if (PartIdx < 0 || PartIdx >= PartsCount())
        return;
    const TMyFormTextPart* part = GetPart(PartIdx);
    // At the end of the last piece nothing has to be split: the position just moves on, and
    // PartIdx may then equal PartsCount().
    if (part->SubPartsCount() > 0 && SubPartIdx >= part->SubPartsCount() - 1 &&
        CharIdx >= part->GetSubPart(part->SubPartsCount() - 1)->CharCount()) {
        ++PartIdx;
        SubPartIdx = 0;
        CharIdx = 0;
        return;
    }
    InsertAfterPart(PartIdx, SubPartIdx, CharIdx);
    if (FParent)
        FParent->FormatText();
}

// Makes a part begin at CharIdx, counted from 0 over the paragraph, and returns its index. With
// parts of length 3 and 4, CharIdx 5 cuts the second at offset 2 and returns 2. A place inside a
// variable gives the part after it, one beyond the end PartsCount().
int32_t TMyFormTextParagraph::SplitAtChar(int32_t CharIdx)
{
    int32_t pos = 0;
    for (int32_t k = 0; k < PartsCount(); ++k) {
        TMyFormTextPart* part = GetPart(k);
        const int32_t len = part->GetTextLength();
        if (CharIdx <= pos)
            return k;
        if (CharIdx < pos + len && !part->IsVarOrFunc()) {
            const int32_t offset = CharIdx - pos;
            auto tail = std::make_unique<TMyFormTextPart>(this, part);
            // The tail takes text and terminator before the old part is shortened below.
            tail->SetText(part->Text().mid(offset), part->Terminator());
            QString head = part->Text().left(offset);
            TMFTTerminator end = mfttNone;
            if (head.endsWith(u' ') || head.endsWith(u'\r')) {
                end = head.endsWith(u' ') ? mfttSpace : mfttReturn;
                head.chop(1);
            }
            part->SetText(head, end);
            FLines->Clear();
            InsertPart(k + 1, std::move(tail));
            return k + 1;
        }
        pos += len;
    }
    return PartsCount();
}

void TMyFormTextParagraph::ReduceTextParts()
{
    FLines->Clear();
    // Going backwards, a merged part is compared with its predecessor next, so a row of equal
    // parts shrinks to one. An empty part is dropped only without a terminator, which would still
    // stand for a space or break.
    for (int32_t i = PartsCount() - 2; i >= 0; --i) {
        TMyFormTextPart* part = GetPart(i);
        if (!part->IsVarOrFunc() && part->Text().isEmpty() && part->Terminator() == mfttNone) {
            FParts.erase(FParts.begin() + i);
        } else if (part->HasSameAttributes(GetPart(i + 1)) && !GetPart(i + 1)->IsVarOrFunc()) {
            TMyFormTextPart* next = GetPart(i + 1);
            part->SetText(part->Text() + JoinSeparator(part->Terminator()) + next->Text(), next->Terminator());
            FParts.erase(FParts.begin() + i + 1);
        }
    }
}

// ---------------------------------------------------------------- text

void TMyFormText::DeleteRange(int32_t FromParaIdx, int32_t FromPartIdx, int32_t FromTextIdx, int32_t ToParaIdx,
                              int32_t ToPartIdx, int32_t ToTextIdx)
{
    // Reversed or missing paragraphs leave the text unchanged.
    if (FromParaIdx < 0 || ToParaIdx >= ParaCount() || FromParaIdx > ToParaIdx)
        return;
    TMyFormTextParagraph* from = GetPara(FromParaIdx);
    if (FromParaIdx == ToParaIdx) {
        // One paragraph: it must not be joined with itself.
        from->DeleteRange(FromPartIdx, FromTextIdx, ToPartIdx, ToTextIdx);
        from->ReduceTextParts();
        return;
    }
    if (from->PartsCount() > 0) {
        FromPartIdx = std::clamp(FromPartIdx, 0, from->PartsCount() - 1);
        TMyFormTextPart* part = from->GetPart(FromPartIdx);
        QString head = part->Text().left(std::max(FromTextIdx - 1, 0));
        TMFTTerminator t = mfttNone;
        if (head.endsWith(u' ')) {
            head.chop(1);
            t = mfttSpace;
        }
        // The rest of this paragraph lies in the range, its end included, so the old terminator is
        // dropped.
        part->SetText(head, t);
        if (from->PartsCount() > 1) {
            while (from->PartsCount() > FromPartIdx + 1)
                from->ExtractPart(from->PartsCount() - 1);
            if (head.isEmpty() && t == mfttNone)
                from->DeleteTextPart(FromPartIdx);
        }
        from->ReduceTextParts();
    }
    TMyFormTextParagraph* to = GetPara(ToParaIdx);
    if (to->PartsCount() > 0) {
        ToPartIdx = std::clamp(ToPartIdx, 0, to->PartsCount() - 1);
        TMyFormTextPart* part = to->GetPart(ToPartIdx);
        part->SetText(part->Text().mid(std::max(ToTextIdx - 1, 0)));
        // Once the parts before it are gone, the part is at index 0, which the extraction below
        // relies on.
        for (int32_t i = ToPartIdx - 1; i >= 0; --i)
            to->ExtractPart(i);
        if (part->Text().isEmpty() && to->PartsCount() > 1 && part->Terminator() <= mfttSpace)
            to->ExtractPart(0);
        to->ReduceTextParts();
    }
    // The join must come before the deletion, which destroys the paragraph whose parts are taken.
    // From 2 to 5, paragraphs 5, 4 and 3 are then deleted.
    from->Append(to);
    for (int32_t i = ToParaIdx; i > FromParaIdx; --i)
        DeletePara(i);
}
