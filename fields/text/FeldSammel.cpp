/*
 * Stands in for a field kind that old layouts may still hold: its record is consumed value by
 * value so that the reader ends up exactly behind it, and a fixed notice is drawn where the field
 * was. Both paint paths meet in PaintSammel, one under the field's paint transform and one without
 * it. Nothing read here beyond the base values is stored, so the order and width of the reads are
 * all that matters. The registration at the end lets the field factory create, clone and copy the
 * field.
 */
#include "fields/text/FeldSammel.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"

const QString SammelHinweis = QStringLiteral("Sammelfeld:\n\rWird ab Version 5\n\rnicht mehr unterstützt!");

TFeldSammel::TFeldSammel(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetCanEdit(false);
    SetFeldType(ftSammel);
}

TFeldSammel::TFeldSammel(const TFeldBasis* Source) : TFeldBasis(Source) { SetCanEdit(false); }

TFeldSammel::TFeldSammel(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldBasis(Source, OffsetX, OffsetY)
{
    SetCanEdit(false);
}

QString TFeldSammel::CalcFeldName() const { return QStringLiteral("Sammelfeld"); }

void TFeldSammel::PaintSammel(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // The design name replaces the notice only on screen; when printing from design view the
    // notice is drawn.
    if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
        PaintDesignName(Graphics);
        return;
    }
    // A field not yet placed in a region still shows its notice.
    const TFontInfo standard;
    // A region whose current font is null falls back to the default font as well, so DrawErrorBox
    // gets a font in either case.
    const TFontInfo* font = Bereich() && Bereich()->CurrentFontInfo() ? Bereich()->CurrentFontInfo() : &standard;
    DrawErrorBox(Graphics, font, OutRect, SammelHinweis);
}

void TFeldSammel::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintSammel(Graphics, RelRect());
    Graphics->Restore(state);
}

void TFeldSammel::PaintOnBitmap(TMyGraphics* Graphics) { PaintSammel(Graphics, RelRect()); }

void TFeldSammel::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    // Every layout file the reader takes is older than the field's end: its record is always there.
    const int32_t version = Reader->FileVersion();
    // From file version 17 on, several values stand as floats or 64-bit integers where older
    // records hold plain integers. A wrong choice here would shift all later reads.
    const bool neu = version >= 17;
    // The old contents are read past and dropped.
    auto zahl = [&] { neu ? Reader->ReadFloat() : Reader->ReadInteger(); };
    Reader->ReadBoolean();
    Reader->ReadInteger();
    zahl();
    if (version >= 9) {
        Reader->ReadBoolean();
        if (neu) {
            Reader->ReadFloat();
            Reader->ReadFloat();
            Reader->ReadInt64();
        } else {
            Reader->ReadInteger();
            Reader->ReadInteger();
            Reader->ReadInteger();
        }
        Reader->ReadInteger();
        Reader->ReadInteger();
    }
    Reader->ReadInteger();
    if (neu) {
        Reader->ReadFloat();
        Reader->ReadInt64();
        Reader->ReadInteger();
        // The fill reads its own part of the record; the local object is there only to move the
        // reader on.
        TFillInfo fill(false, frtNone);
        fill.Read(Reader);
        Reader->ReadBoolean();
        Reader->ReadFloat();
    } else {
        // The number of integers up to the font depends on the version: six from version 10, five
        // in version 9, seven in versions 3 to 8 and eleven up to version 2.
        for (int i = 0; i < 4; ++i)
            Reader->ReadInteger();
        if (version >= 10)
            Reader->ReadInteger();
        Reader->ReadInteger();
    }
    if (version <= 2)
        for (int i = 0; i < 4; ++i)
            Reader->ReadInteger();
    if (version < 9) {
        Reader->ReadInteger();
        Reader->ReadInteger();
    }
    TFontInfo font;
    if (neu)
        font.Read(Reader);
    else
        font.ReadAsFont(Reader);
    // Each entry holds six values in this fixed order; a count of zero reads none.
    const int32_t anzahl = Reader->ReadInteger();
    for (int32_t i = 0; i < anzahl; ++i) {
        Reader->ReadInteger();
        Reader->ReadInteger();
        Reader->ReadString();
        Reader->ReadInteger();
        Reader->ReadString();
        Reader->ReadInteger();
    }
}

void RegisterFeldSammel()
{
    DescribeFieldKind(ftSammel).ToolAction = QStringLiteral("AcFelderSammel");
    RegisterFeldKlasse(ftSammel,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldSammel(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldSammel(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldSammel(S, X, Y); },
                        {}});
}
