/*
 * Keeps an RTF document in a field and paints it over the field's surface. The text is held as
 * FMengenText or, while that is null, as the bytes in FMengenBytes, so code must test for null or
 * ask MengenText(). Paint and PaintOnBitmap go through PaintText to PaintBytes, which converts a
 * text once and reuses the result under a lock. _Read and _Write must keep the same order of
 * values. Registration also installs the hook that turns an old text field with rich text into
 * this kind.
 */
#include "fields/graphic/FeldMengenText.h"

#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/RtfText.h"
#include "fields/text/FeldText.h"
#include "foundation/stream/ValueStream.h"
#include "text/effects/TextInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Vertical alignments of layouts up to sub-version 21, by their stored number.
constexpr StringAlignment OldAlignments[3] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};

} // namespace

TFeldMengenText::TFeldMengenText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    SetFeldType(ftMengenText);
    InitMengenText();
}

TFeldMengenText::TFeldMengenText(const TFeldFlaeche* Source, const QString& Text, StringAlignment AlignmentV)
    : TFeldFlaeche(Source->Bereich(), Source->Preview(), Source->PosX(), Source->PosY(), false)
{
    SetFeldType(ftMengenText);
    InitMengenText();
    // Source is not of this class, so the surface's copy is called by name. The type is set again
    // afterwards, as the values come from a field of another type, and text and alignment follow
    // last.
    TFeldFlaeche::CopyValues(Source);
    SetFeldType(ftMengenText);
    FMengenText = Text;
    FAlignmentV = AlignmentV;
}

TFeldMengenText::TFeldMengenText(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    InitMengenText();
    CopyMengenText(Source);
}

TFeldMengenText::TFeldMengenText(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    InitMengenText();
    CopyMengenText(Source);
}

const QString& TFeldMengenText::EmptyDocument()
{
    // RTF counts font sizes in half points, so fs20 is 10 point. The uc1 announces one substitute
    // character after each Unicode escape, which is what DrawingBytes writes.
    static const QString empty = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}");
    return empty;
}

void TFeldMengenText::InitMengenText()
{
    SetAbstand(0);
    FAlignmentV = StringAlignmentNear;
    FMengenText = EmptyDocument();
    FMengenBytes.clear();
}

void TFeldMengenText::CopyMengenText(const TFeldBasis* Source)
{
    const auto* quelle = dynamic_cast<const TFeldMengenText*>(Source);
    if (!quelle)
        return;
    // Both forms are copied together, because a null FMengenText is what makes the bytes count.
    FMengenText = quelle->FMengenText;
    FMengenBytes = quelle->FMengenBytes;
    SetAbstand(quelle->Abstand());
    FAlignmentV = quelle->FAlignmentV;
}

void TFeldMengenText::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    CopyMengenText(Source);
}

QString TFeldMengenText::CalcFeldName() const
{
    return QStringLiteral("Mengentextfeld");
}

// The field's own margin comes off first, then whatever the surface takes. Width 100 and margin 10
// leave 80; a margin above half the size gives a negative one, which PaintText tests for.
void TFeldMengenText::InsetContentRect(TGPRectF& Rect) const
{
    const float a = Abstand();
    Rect.X += a;
    Rect.Y += a;
    Rect.Width -= 2 * a;
    Rect.Height -= 2 * a;
    TFeldFlaeche::InsetContentRect(Rect);
}

QByteArray TFeldMengenText::DrawingBytes(const QString& Text)
{
    // 0x80 to 0x9F are left out because code page 1252 has other characters there than Unicode, so
    // they need an escape.
    const auto direct = [](char16_t u) { return u < 0x80 || (u >= 0xA0 && u <= 0xFF); };
    // A document of 8-bit characters alone (as the program writes them) converts in one go.
    if (std::all_of(Text.utf16(), Text.utf16() + Text.size(), direct))
        return Text.toLatin1();
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (direct(u))
            bytes.append(char(u));
        else
            bytes.append("\\u").append(QByteArray::number(int(int16_t(u)))).append('?');
    }
    return bytes;
}

QByteArray TFeldMengenText::PaintBytes() const
{
    if (FMengenText.isNull())
        return FMengenBytes;
    std::lock_guard lock(FPaintLock);
    // Comparing address and size avoids comparing long texts. It holds because FPaintText shares
    // the characters: their memory cannot be reused while it does, and a change to FMengenText
    // moves that text to a new address.
    if (FPaintText.constData() != FMengenText.constData() || FPaintText.size() != FMengenText.size()) {
        FPaintBytes = DrawingBytes(FMengenText);
        FPaintText = FMengenText;
    }
    return FPaintBytes;
}

void TFeldMengenText::PaintText(TMyGraphics* Graphics, const TGPRectF& Rect)
{
    TGPRectF r = Rect;
    InsetContentRect(r);
    if (r.Width <= 0 || r.Height <= 0)
        return;
    // Graphics is not rotated for the text; the angle is handed on, negated, with the unrotated
    // rectangle.
    DrawRtfText(Graphics, PaintBytes(), r, -FldAngle(), int32_t(FAlignmentV));
}

void TFeldMengenText::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
        PaintDesignName(Graphics);
    } else {
        // Always drawn directly: the text is never taken from the cached picture of the field.
        PaintFlaeche(Graphics, RelRect(), Angle());
        // Comes after the surface, whose fill would otherwise cover the text.
        PaintText(Graphics, RelRect());
    }
    Graphics->Restore(state);
}

void TFeldMengenText::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintText(Graphics, RelRect());
}

void TFeldMengenText::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    // A null result means that FMengenBytes carries the text.
    FMengenText = Reader->ReadString(FMengenBytes);
    const double abstand = Reader->ReadFloat();
    // NaN or infinity would spoil every rectangle the margin is taken from, so it becomes 0.
    SetAbstand(std::isfinite(abstand) ? float(abstand) : 0.0f);
    const int32_t alignment = Reader->ReadInteger();
    // An alignment outside the three known ones (from any sub-version) places the text at the top.
    FAlignmentV = alignment >= 0 && alignment < 3 ? OldAlignments[alignment] : StringAlignmentNear;
}

void TFeldMengenText::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    // FMengenText itself may be null while the bytes hold the text, and writing it would then lose
    // the document.
    Writer->WriteString(MengenText());
    Writer->WriteFloat(Abstand());
    // The GDI+ values 0, 1 and 2 equal the positions in OldAlignments, so the alignment reads back
    // unchanged.
    Writer->WriteInteger(int32_t(FAlignmentV));
}

void RegisterFeldMengenText()
{
    DescribeFieldKind(ftMengenText).ToolAction = QStringLiteral("AcFelderMengenText");
    RegisterFeldKlasse(ftMengenText, {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                                          return new TFeldMengenText(Bereich, Preview, X, Y);
                                      },
                                      [](const TFeldBasis* S) { return new TFeldMengenText(S); },
                                      [](const TFeldBasis* S, float X, float Y) { return new TFeldMengenText(S, X, Y); },
                                      {}});
    // A text field of an old layout that carries rich text opens as a rich-text field made of it.
    ConvertOldTextHook = [](TFeldBasis* Feld) -> TFeldBasis* {
        // Null means that no replacement was made. Otherwise the result is a new object, and Feld
        // is not deleted here.
        const auto* text = dynamic_cast<const TFeldText*>(Feld);
        if (!text || !text->HatMengenText())
            return nullptr;
        return new TFeldMengenText(text, text->MengenText(), text->TextInfo()->AlignmentV());
    };
}
