/*
 * Supplies the table field's concrete column and field classes and registers them for ftTabelle.
 * The base classes do the main work; the overrides here add text drawing, a few extra record
 * values and the choice of column class through NewSpalte. Reading and writing depend on order:
 * the base record comes first, then the values added here.
 */
#include "fields/table/TGA_FeldTabelle.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "drawing/graphics/MyGraphics.h"

// ---------------------------------------------------------------- TTGA_TabSpalte

void TTGA_TabSpalte::_Read(TReader* Reader)
{
    // The base part must be read first, as the extra integer follows it in the stream. From file
    // version 11 on that integer is taken up only to keep the stream position right; its value is
    // dropped and the data set to 0.
    TTabSpalte::_Read(Reader);
    // The data of a source list that is always empty here: stored, never used.
    if (Reader->FileVersion() >= 11) {
        Reader->ReadInteger();
        SetData(0);
    }
}

void TTGA_TabSpalte::_Write(TWriter* Writer) const
{
    TTabSpalte::_Write(Writer);
    // Fills the place of the integer that _Read drops, so it has to stay directly behind the base
    // record.
    Writer->WriteInteger(-1);
}

std::unique_ptr<TTabSpalte> TTGA_TabSpalte::Clone() const
{
    // Starts from an empty column and relies on Assign for the whole content, so a field added to
    // this class would have to be carried by Assign too.
    auto spalte = std::make_unique<TTGA_TabSpalte>();
    spalte->Assign(this);
    return spalte;
}

void TTGA_TabSpalte::DrawZelle(TMyGraphics* Graphics, const TGPStringFormat* Format, const TGPFont* TextFont,
                               const TGPFont* /*Wingdings*/, const TGPSolidBrush* FontBrush, const TGPRectF& ZRect,
                               const QString& Inhalt)
{
    if (!Inhalt.isEmpty())
        Graphics->DrawString(Inhalt, -1, TextFont, ZRect, Format, FontBrush);
}

// ---------------------------------------------------------------- TTGA_FeldTabelle

TTGA_FeldTabelle::TTGA_FeldTabelle(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldTabelle(Bereich, Preview, PosX, PosY)
{
    // Virtual calls made from this body already reach this class's overrides, NewSpalte among
    // them; during the base constructor they would not. The two copying constructors add no column
    // of their own.
    AddSpalte();
}

TTGA_FeldTabelle::TTGA_FeldTabelle(const TFeldBasis* Source) : TFeldTabelle(Source) {}

TTGA_FeldTabelle::TTGA_FeldTabelle(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldTabelle(Source, OffsetX, OffsetY)
{}

std::unique_ptr<TTabSpalte> TTGA_FeldTabelle::NewSpalte(const TFontInfo* FeldFont) const
{
    return std::make_unique<TTGA_TabSpalte>(FeldFont);
}

void TTGA_FeldTabelle::_Read(TReader* Reader)
{
    // Sub version 32 still takes the extra integer, 33 does not. Leaving it unread would shift
    // whatever is read next.
    TFeldTabelle::_Read(Reader);
    // Older files close the record with a value nothing reads.
    if (Reader->SubVersion() <= 32)
        Reader->ReadInteger();
}

void RegisterFeldTabelle()
{
    DescribeFieldKind(ftTabelle).ToolAction = QStringLiteral("AcFelderTabelle");
    // The three functions create a new field at a position, a copy, and a copy with an offset.
    // Each returns a plain pointer from new, so the caller has to take ownership.
    RegisterFeldKlasse(ftTabelle,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TTGA_FeldTabelle(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TTGA_FeldTabelle(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TTGA_FeldTabelle(S, X, Y); },
                        {}});
}
