// The records of formatted text in the value stream: version 2 written, versions 1 and 2 read.
// The same records serve layout files, the undo snapshots and the clipboard.
#include "text/formatted/MyFormText.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// Raise this when the record changes; ReadRecord refuses anything higher.
constexpr int32_t FormTextVersion = 2;

// Widened to 64 bits without a sign, so a colour with the top bit set is written as a positive
// number: 0xFF000000 becomes 4278190080. ReadColor narrows it back to the same bits.
void WriteColor(TWriter* Writer, uint32_t Color) { Writer->WriteInteger(int64_t(Color)); }
uint32_t ReadColor(TReader* Reader) { return uint32_t(Reader->ReadInt64()); }

} // namespace

// ---------------------------------------------------------------- writing

void TMyFormText::Write(TWriter* Writer) const
{
    // There is no count: each paragraph opens with true, and a single false ends the list.
    Writer->WriteInteger(FormTextVersion);
    for (const auto& para : FParagraphs)
        para->Write(Writer);
    Writer->WriteBoolean(false);
}

void TMyFormTextParagraph::WriteAttributes(TWriter* Writer) const
{
    // The flag that ReadRecord's loop consumes before it calls Read. The fields after it must keep
    // the order in which TMyFormTextParagraph::Read takes them.
    Writer->WriteBoolean(true);
    Writer->WriteInteger(Justification.Raw());
    Writer->WriteFloat(MarginTop);
    Writer->WriteFloat(MarginBottom);
    Writer->WriteFloat(IndentFirst);
    Writer->WriteFloat(IndentLeft);
    Writer->WriteFloat(IndentRight);
    Writer->WriteInteger(LineDistance.Raw());
    Writer->WriteFloat(Proportional);
    Writer->WriteFloat(MinLineHeight);
    Writer->WriteFloat(Leading);
    WriteColor(Writer, BackColor);
}

void TMyFormTextParagraph::Write(TWriter* Writer) const
{
    WriteAttributes(Writer);
    for (const auto& part : FParts)
        part->Write(Writer);
    // Ends the list of parts; each part opens with its own true.
    Writer->WriteBoolean(false);
}

void TMyFormTextPart::WriteAttributes(TWriter* Writer) const
{
    // The order must match ReadAttributes, as the fields carry no names or tags.
    const TMyFormTextStyle& style = Style();
    Writer->WriteString(style.FontName);
    Writer->WriteFloat(style.FontSize);
    Writer->WriteInteger(style.Bold.Raw());
    Writer->WriteInteger(style.Italic.Raw());
    WriteColor(Writer, style.FontColor);
    Writer->WriteBoolean(style.Uppercase);
    Writer->WriteBoolean(style.SmallCaps);
    Writer->WriteInteger(style.Underline.Raw());
    Writer->WriteBoolean(style.UnderWord);
    WriteColor(Writer, style.UnderColor);
    WriteColor(Writer, style.BackColor);
}

void TMyFormTextPart::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteInteger(Kind());
    Writer->WriteString(FText);
    Writer->WriteInteger(FTerminator.Raw());
    WriteAttributes(Writer);
    // The name comes last, so the fields shared by all kinds can be read first and a derived kind
    // then reads its own.
    WriteName(Writer);
}

// The record of a cut piece: Text and Terminator in place of the part's own.
void TMyFormTextPart::Write(TWriter* Writer, const QString& Text, TMFTTerminator Terminator) const
{
    // Must keep the same fields and order as the record of a whole part, because ReadPart reads
    // both.
    Writer->WriteBoolean(true);
    Writer->WriteInteger(Kind());
    Writer->WriteString(Text);
    Writer->WriteInteger(int32_t(Terminator));
    WriteAttributes(Writer);
    WriteName(Writer);
}

void TMyFormTextVariable::WriteName(TWriter* Writer) const { Writer->WriteString(FVarName); }

void TMyFormTextFunction::WriteName(TWriter* Writer) const { Writer->WriteString(FFuncText); }

// ---------------------------------------------------------------- reading

bool TMyFormText::Read(TReader* Reader)
{
    // Turns a failed read into false. The old text is gone by then, and the paragraphs completed
    // before the error remain; the one being read is discarded.
    try {
        ReadRecord(Reader);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TMyFormText::ReadRecord(TReader* Reader)
{
    FParagraphs.clear();
    FReadVersion = Reader->ReadInteger();
    // A newer record may have a different layout, so it is refused before any paragraph is read.
    if (FReadVersion > FormTextVersion)
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    while (Reader->ReadBoolean()) {
        auto para = std::make_unique<TMyFormTextParagraph>(this, false);
        // Read before AddPara: while reading, the last paragraph of the text is still the one
        // before this one, and its values are reused.
        para->Read(Reader, FReadVersion);
        AddPara(std::move(para));
    }
}

void TMyFormTextParagraph::Read(TReader* Reader, int32_t Version)
{
    // The opening flag has already been consumed by ReadRecord.
    Justification.SetRaw(Reader->ReadInteger());
    MarginTop = float(Reader->ReadFloat());
    MarginBottom = float(Reader->ReadFloat());
    IndentFirst = float(Reader->ReadFloat());
    IndentLeft = float(Reader->ReadFloat());
    IndentRight = float(Reader->ReadFloat());
    LineDistance.SetRaw(Reader->ReadInteger());
    Proportional = float(Reader->ReadFloat());
    MinLineHeight = float(Reader->ReadFloat());
    Leading = float(Reader->ReadFloat());
    BackColor = ReadColor(Reader);
    // Parts mostly share their attributes with the part before them, variables their name and
    // character with the variable before them: equal values keep one copy, so that a text of many
    // parts costs little more than its parts.
    const auto share = [](QString& S, const QString& Like) {
        if (S == Like)
            S = Like;
    };
    const auto shareStyle = [](TMyFormTextPart* Part, const TMyFormTextPart* Like) {
        // Compares the contents only if the two parts do not share a style already.
        if (!Part->SharesStyle(Like) && Part->Style() == Like->Style())
            Part->FStyle = Like->FStyle;
    };
    const TMyFormTextPart* prev = nullptr;
    const TMyFormTextVariable* prevVar = nullptr;
    if (FParent && FParent->ParaCount() > 0) {
        const TMyFormTextParagraph* before = FParent->GetPara(FParent->ParaCount() - 1);
        // Looks back over at most 8 parts, which limits the cost per paragraph: of 20 parts, those
        // from 19 down to 12. prev becomes the last part and prevVar the nearest variable among
        // them.
        for (int32_t i = before->PartsCount() - 1; i >= std::max(0, before->PartsCount() - 8); --i) {
            if (!prev)
                prev = before->GetPart(i);
            if ((prevVar = dynamic_cast<const TMyFormTextVariable*>(before->GetPart(i))))
                break;
        }
    }
    while (Reader->ReadBoolean()) {
        std::unique_ptr<TMyFormTextPart> part = ReadPart(Reader, Version);
        // Within a paragraph, ReadAttributes has already shared equal styles, so this matters
        // mainly for the first part, whose neighbour is in the paragraph before.
        if (prev)
            shareStyle(part.get(), prev);
        if (auto* var = dynamic_cast<TMyFormTextVariable*>(part.get())) {
            // Compared with the last variable even when other parts stand between the two.
            if (prevVar) {
                share(var->FText, prevVar->FText);
                share(var->FVarName, prevVar->FVarName);
            }
            prevVar = var;
        } else if (prev) {
            share(part->FText, prev->FText);
        }
        // Taken before the move; the paragraph then owns the part, so the pointer stays valid for
        // the next round.
        prev = part.get();
        AddPart(std::move(part));
    }
    // A text of many paragraphs keeps no room for parts that were never read.
    FParts.shrink_to_fit();
}

std::unique_ptr<TMyFormTextPart> TMyFormTextParagraph::ReadPart(TReader* Reader, int32_t Version)
{
    int32_t kind;
    // Version 1 knew only text and variables and stored a boolean in place of the number; true
    // gives kind 1.
    if (Version <= 1)
        kind = Reader->ReadBoolean() ? 1 : 0;
    else
        kind = Reader->ReadInteger();
    std::unique_ptr<TMyFormTextPart> part;
    switch (kind) {
    case 0: part = std::make_unique<TMyFormTextPart>(this, mfttNone); break;
    case 1: part = std::make_unique<TMyFormTextVariable>(this, nullptr, QString()); break;
    case 2: part = std::make_unique<TMyFormTextFunction>(this, nullptr, QString()); break;
    // The length of an unknown record is not stored, so it cannot be skipped and reading must
    // stop.
    default: throw EReadError(QStringLiteral("Ungültiger Textteil im formatierten Text"));
    }
    // The placeholder terminator and empty names given above are overwritten here by the fields of
    // the actual kind.
    part->ReadItems(Reader);
    return part;
}

void TMyFormTextPart::ReadAttributes(TReader* Reader)
{
    // Read into a set of its own, shared afterwards where it equals its neighbour's.
    TMyFormTextStyle style;
    style.FontName = Reader->ReadString();
    style.FontSize = float(Reader->ReadFloat());
    style.Bold.SetRaw(Reader->ReadInteger());
    style.Italic.SetRaw(Reader->ReadInteger());
    style.FontColor = ReadColor(Reader);
    style.Uppercase = Reader->ReadBoolean();
    style.SmallCaps = Reader->ReadBoolean();
    style.Underline.SetRaw(Reader->ReadInteger());
    style.UnderWord = Reader->ReadBoolean();
    style.UnderColor = ReadColor(Reader);
    style.BackColor = ReadColor(Reader);
    // This part is not yet in the paragraph, so the last one there is its predecessor.
    const TMyFormTextPart* like =
        FParent && FParent->PartsCount() > 0 ? FParent->GetPart(FParent->PartsCount() - 1) : nullptr;
    // An equal neighbour comes first, then the default style; only a style that matches neither
    // gets an object of its own.
    if (like && like->Style() == style)
        FStyle = like->FStyle;
    else if (style == TMyFormTextStyle())
        SetDefault();
    else
        FStyle = new TMyFormTextStyle(style);
}

void TMyFormTextPart::ReadItems(TReader* Reader)
{
    // The fields common to all kinds, in the order Write puts them after the kind.
    FText = Reader->ReadString();
    FTerminator.SetRaw(Reader->ReadInteger());
    ReadAttributes(Reader);
}

void TMyFormTextVariable::ReadItems(TReader* Reader)
{
    // The common fields must be read first, since the name stands behind the attributes.
    TMyFormTextPart::ReadItems(Reader);
    FVarName = Reader->ReadString();
}

void TMyFormTextFunction::ReadItems(TReader* Reader)
{
    TMyFormTextPart::ReadItems(Reader);
    FFuncText = Reader->ReadString();
}
