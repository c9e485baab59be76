/*
 * Decides which text the field shows, lays its characters out and paints them, and reads three
 * generations of its record while writing only the newest. DisplayText picks the fixed or the
 * merge text and expands it; PaintText passes the result to PaintOutText, which keeps the laid-out
 * characters as long as that text stays the same. Changes that leave the text alone, such as a new
 * alignment, must therefore call ResetTextChars to become visible. Font, effects and text settings
 * live in the base class.
 */
#include "fields/text/FeldText.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fields/text/FeldTextCommands.h"
#include "fields/text/TextLayer.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

namespace {

constexpr float MinSize = 100; // 10 mm
// The text source in old records that becomes FSeriendruck = true; other numbers there give a
// fixed text.
constexpr int32_t TextQuelleSeriendruck = 2;
constexpr qsizetype OverviewLength = 25;

} // namespace

TFeldText::TFeldText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldTextBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftText);
    // Replaces the distance of 10 that the base constructor has just set.
    SetAbstand(0);
    InitFeldText();
}

TFeldText::TFeldText(const TFeldBasis* Source) : TFeldTextBasis(Source)
{
    // The base constructor has already created and filled the shared text settings; only this
    // class's own values are left to copy.
    InitFeldText();
    CopyTextValues(Source);
}

TFeldText::TFeldText(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldTextBasis(Source, OffsetX, OffsetY)
{
    InitFeldText();
    CopyTextValues(Source);
}

// The callback captures this, so each constructor installs its own. A copy that used its source's
// callback would paint the source's surface and would dangle once the source is deleted.
void TFeldText::InitFeldText()
{
    // The mask fill kind cuts the letters out of the field's own surface.
    SchriftInfo()->SetDoPaintFlaeche(
        [this](TMyGraphics* Graphics, TGPRectF& OutRect, float Angle) { PaintFlaeche(Graphics, OutRect, Angle); });
}

// A source of another field kind leaves the merge values as they are.
void TFeldText::CopyTextValues(const TFeldBasis* Source)
{
    const auto* quelle = dynamic_cast<const TFeldText*>(Source);
    if (!quelle)
        return;
    FSeriendruck = quelle->FSeriendruck;
    FSDText = quelle->FSDText;
}

void TFeldText::CopyValues(const TFeldBasis* Source)
{
    TFeldTextBasis::CopyValues(Source);
    CopyTextValues(Source);
}

QString TFeldText::CalcFeldName() const { return QStringLiteral("Textfeld"); }

// A carriage return marks a text of several lines: "A\rB" switches MultiLines on, "AB" switches it
// off.
void TFeldText::PutSDText(const QString& Value)
{
    if (Value == FSDText)
        return;
    FSDText = Value;
    TextInfo()->SetMultiLines(Value.contains(QChar('\r')));
    UpdateInspektorNode();
}

QString TFeldText::DisplayText() const
{
    QString text;
    if (FSeriendruck) {
        // Values that would make the text too long are refused: the field shows why, on the label and not in a
        // message at every paint.
        try {
            text = FSDText.isEmpty() ? QStringLiteral("«?\?\?»") : SeriendruckInfo().GetText(FSDText);
        } catch (const EMergeTooLong& e) {
            return e.Message();
        }
    } else
        text = Text().isEmpty() ? QStringLiteral("<?\?\?>") : Text();
    return text.isEmpty() ? text : ExpandAutoText(text);
}

// A short form for lists, not the text to paint: "Name\rOrt" gives "Name...", and a single line of
// 26 characters gives its first 25 and "...". A first line ended by a carriage return is not cut
// to 25. Painting takes DisplayText instead.
QString TFeldText::GetText(int32_t /*AufnNr*/, bool /*Edit*/) const
{
    const QString text = DisplayText();
    const qsizetype cr = text.indexOf(QChar('\r'));
    if (cr > 0)
        return text.left(cr) + QStringLiteral("...");
    if (cr < 0 && text.size() > OverviewLength)
        return text.left(OverviewLength) + QStringLiteral("...");
    return text;
}

// Smaller values are raised and not refused: a height of 40 is stored as 100.
void TFeldText::PutHeight(float Value) { TFeldTextBasis::PutHeight(std::max(Value, MinSize)); }

void TFeldText::PutWidth(float Value) { TFeldTextBasis::PutWidth(std::max(Value, MinSize)); }

// With the mask fill the surface is painted through the callback set in InitFeldText while the
// letters are drawn. If the base painted it too, the cut-out letters would not stand out.
bool TFeldText::PaintsFlaeche() const { return SchriftInfo()->TextFuellung() != tfMaske; }

void TFeldText::UpdateSDInfos()
{
    // A fixed text does not depend on the merge data, so its layout is kept.
    if (FSeriendruck)
        ResetTextChars();
}

// ---------------------------------------------------------------- placement with the text's alignment

void TFeldText::MoveLeft(bool Shift)
{
    TFeldTextBasis::MoveLeft(Shift);
    // With Shift the text is also aligned to the side the field moves to. The displayed text is
    // unchanged by this, so PaintOutText would keep the old layout without the reset. The other
    // five moves work the same way.
    if (Shift) {
        TextInfo()->SetAlignmentH(StringAlignmentNear);
        ResetTextChars();
    }
}

void TFeldText::MoveHCenter(bool Shift)
{
    TFeldTextBasis::MoveHCenter(Shift);
    if (Shift) {
        TextInfo()->SetAlignmentH(StringAlignmentCenter);
        ResetTextChars();
    }
}

void TFeldText::MoveRight(bool Shift)
{
    TFeldTextBasis::MoveRight(Shift);
    if (Shift) {
        TextInfo()->SetAlignmentH(StringAlignmentFar);
        ResetTextChars();
    }
}

void TFeldText::MoveTop(bool Shift)
{
    // The vertical moves set AlignmentV, where Near is the top and Far the bottom.
    TFeldTextBasis::MoveTop(Shift);
    if (Shift) {
        TextInfo()->SetAlignmentV(StringAlignmentNear);
        ResetTextChars();
    }
}

void TFeldText::MoveVCenter(bool Shift)
{
    TFeldTextBasis::MoveVCenter(Shift);
    if (Shift) {
        TextInfo()->SetAlignmentV(StringAlignmentCenter);
        ResetTextChars();
    }
}

void TFeldText::MoveBottom(bool Shift)
{
    TFeldTextBasis::MoveBottom(Shift);
    if (Shift) {
        TextInfo()->SetAlignmentV(StringAlignmentFar);
        ResetTextChars();
    }
}

// ---------------------------------------------------------------- painting

void TFeldText::PaintText(TMyGraphics* Graphics, const TGPRectF& FieldRect, const TGPRectF& ContentRect)
{
    // Must come before PaintOutText, which reads TextRect for layout and painting. A changed
    // rectangle alone does not start a new layout.
    SetTextRect(DeflatedRectF(ContentRect, Abstand(), Abstand()));
    PaintOutText(Graphics, FieldRect, ContentRect, DisplayText());
}

void TFeldText::PaintOutText(TMyGraphics* Graphics, const TGPRectF& FieldRect, const TGPRectF& ContentRect,
                             const QString& Text)
{
    // The reset comes before the blank check below, so a text that turns blank also loses its old
    // characters.
    if (Text != FOutText) {
        ResetTextChars();
        FOutText = Text;
    }
    // Asked at every paint: a long merge value is not copied to learn that it holds more than spaces.
    if (std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.isSpace(); }))
        return;
    const TFontInfo* font = TextFont();
    // Laid out only when nothing is kept; the path and the bounds are filled in the same call and
    // belong to these characters.
    if (!TextChars())
        SetTextChars(SchriftInfo()->CreateTextChars(Graphics, Text, TextRect(), font, TextInfo(), FldAngle(),
                                                    TextPath(), RectCenterF(FieldRect), RectCenterF(TextRect()),
                                                    TextBoundsRef(), &ContentRect));
    if (!TextChars())
        return;
    SchriftInfo()->PaintTextChars(Graphics, TextChars(), TextPath(), TextBounds(), ContentRect, TextRect(), font,
                                  TextInfo(), FldAngle(), 0, TGPPointF{0, 0}, 0);
    // When printing, letters that do not go out as text are followed by a text layer with the same
    // text, rectangle and font. Without the second condition the text would be put out twice.
    if (AnsichtFlags.Printing && !SchriftInfo()->PaintsAsText(Graphics, TextPath()))
        PaintTextLayer(Graphics, Text, TextRect(), font, TextInfo(), FldAngle());
}

// ---------------------------------------------------------------- record

void TFeldText::_Write(TWriter* Writer)
{
    // The values after the header must stay in the order in which the newest branch of _Read takes
    // them.
    WriteFeldKopf(Writer);
    TFeldTextBasis::_Write(Writer);
    Writer->WriteBoolean(FSeriendruck);
    Writer->WriteString(FSDText);
}

void TFeldText::_Read(TReader* Reader)
{
    // The sub version selects the layout: 16 goes to ReadV16, 17 to 32 go to ReadV32, and 33 and
    // above are read here.
    const int32_t sub = Reader->SubVersion();
    if (sub <= 16) {
        ReadV16(Reader);
    } else if (sub <= 32) {
        ReadV32(Reader);
    } else {
        TFeldTextBasis::_Read(Reader);
        FSeriendruck = Reader->ReadBoolean();
        FSDText = Reader->ReadString();
    }
    // Makes the next paint of a text that is not empty see a difference and lay it out again.
    FOutText.clear();
}

// The base part already has today's layout; only the values after it differ. The unused ones must
// still be read to reach the end of the record.
void TFeldText::ReadV32(TReader* Reader)
{
    TFeldTextBasis::_Read(Reader);
    FSeriendruck = Reader->ReadInteger() == TextQuelleSeriendruck;
    Reader->ReadInteger();
    FSDText = Reader->ReadString();
    // Settings of a retired text source.
    Reader->ReadInteger();
    Reader->ReadFloat();
    Reader->ReadBoolean();
    Reader->ReadFloat();
    Reader->ReadFloat();
    Reader->ReadInt64();
    Reader->ReadInteger();
}

void TFeldText::ReadV16(TReader* Reader)
{
    const int32_t version = Reader->FileVersion();
    // Skips TFeldTextBasis::_Read, because the text values stand in another order here, and reads
    // them one by one.
    TFeldFlaeche::_Read(Reader);
    FSeriendruck = Reader->ReadInteger() == TextQuelleSeriendruck;
    Reader->ReadInteger();
    if (version >= 13)
        DefinedFontInfo()->Read(Reader);
    else
        DefinedFontInfo()->ReadAsFont(Reader);
    SchriftInfo()->Read(Reader);
    TextInfo()->Read(Reader);
    SetUseParentFont(Reader->ReadBoolean());
    // Runs after TextInfo has been read, so a changed text sets the MultiLines flag from its own
    // carriage returns.
    PutText(Reader->ReadString());
    if (version >= 9)
        FMengenText = Reader->ReadString();
    // The distance is a float limited by MaxModelExtent from version 13 on and a plain integer
    // before.
    SetAbstand(version >= 13 ? static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent))
                             : static_cast<float>(Reader->ReadInteger()));
    FSDText = Reader->ReadString();
    // Settings of a retired text source.
    Reader->ReadInteger();
    Reader->ReadInteger();
    Reader->ReadBoolean();
    Reader->ReadInteger();
    Reader->ReadInteger();
    Reader->ReadInteger();
    if (version >= 9)
        Reader->ReadInteger();
    // The base reader that would drop the characters did not run, so it is done here.
    ResetTextChars();
}

void RegisterFeldText()
{
    TFieldKind& kind = DescribeFieldKind(ftText);
    kind.ToolAction = QStringLiteral("AcFelderText");
    // Adds the text commands to the same description that holds the tool action.
    DescribeFeldTextCommands(kind);
    RegisterFeldKlasse(ftText,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldText(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldText(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldText(S, X, Y); },
                        {}});
}
