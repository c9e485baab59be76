/*
 * Holds what text fields share: font, effects, text settings and the laid-out characters, together
 * with painting, the editing of the text path and the record. Characters are built once and reused
 * until ResetTextChars drops them, so whatever changes their look has to call it. Paint draws the
 * surface first and then hands the text to PaintText with the field and content rectangles. For
 * path editing, DrawEditTextPath sets the scale and the rectangle that the mouse methods then work
 * with.
 */
#include "fields/text/FeldTextBasis.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"

TFeldTextBasis::TFeldTextBasis(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    InitText();
    // A new field starts with the values of the region's font in its own font object; without a
    // region or a current font it keeps the defaults.
    if (Bereich)
        if (const TFontInfo* font = Bereich->CurrentFontInfo())
            FFontInfo->Assign(font);
    SetAbstand(10);
}

TFeldTextBasis::TFeldTextBasis(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    // CopyText assigns into the objects that InitText creates, so the order cannot be swapped.
    InitText();
    CopyText(Source);
}

TFeldTextBasis::TFeldTextBasis(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    InitText();
    CopyText(Source);
}

// Defined here, where the types held by the unique_ptr members are complete.
TFeldTextBasis::~TFeldTextBasis() = default;

void TFeldTextBasis::InitText()
{
    FFontInfo = std::make_unique<TFontInfo>();
    FSchriftInfo = std::make_unique<TSchriftInfo>();
    FTextInfo = std::make_unique<TTextInfo>();
    FTextPath = std::make_unique<TGPGraphicsPath>();
}

// Copies values into this field's own objects, so the two fields share none of them. The text is
// set directly, without PutText; its settings come with FTextInfo. The characters belong to the
// old values and are dropped.
void TFeldTextBasis::CopyText(const TFeldBasis* Source)
{
    const auto* quelle = dynamic_cast<const TFeldTextBasis*>(Source);
    if (!quelle)
        return;
    FFontInfo->Assign(quelle->FFontInfo.get());
    FUseParentFont = quelle->FUseParentFont;
    FSchriftInfo->Assign(quelle->FSchriftInfo.get());
    FText = quelle->FText;
    SetAbstand(quelle->Abstand());
    FDrawText = quelle->FDrawText;
    FTextInfo->Assign(quelle->FTextInfo.get());
    FTextChars.reset();
}

void TFeldTextBasis::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    CopyText(Source);
}

// Sets MultiLines from the carriage returns but does not drop the laid-out characters; TFeldText
// notices the new text when it next paints.
void TFeldTextBasis::PutText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    FTextInfo->SetMultiLines(Value.contains(QChar('\r')));
    UpdateInspektorNode();
}

TFontInfo* TFeldTextBasis::CalcParentFontInfo() const { return Bereich() ? Bereich()->CurrentFontInfo() : nullptr; }

// The wish for the region's font only counts when there is one; otherwise the field's own font is
// used. The pointer stays owned by the region or the field.
TFontInfo* TFeldTextBasis::CalcTextFont() const
{
    if (FUseParentFont)
        if (TFontInfo* parent = CalcParentFontInfo())
            return parent;
    return FFontInfo.get();
}

// Changes only the field's own font. While the region's font is in use and present, CalcTextFont
// goes on returning that one. Null changes nothing.
void TFeldTextBasis::SetTextFont(const TFontInfo* Value)
{
    if (Value)
        FFontInfo->Assign(Value);
}

bool TFeldTextBasis::CanEditTextPath() const { return FTextInfo->CanEditTextPath(); }

void TFeldTextBasis::DrawEditTextPath(TMyGraphics* Graphics, float Scale, bool ShowText)
{
    if (ShowText)
        Paint(Graphics);
    // Kept for the mouse methods, which divide by it too, so zero or less becomes 1. At scale 2
    // the size passed on is 25, at scale 1 it is 50; drawing and hit testing use the same value.
    FEditScale = Scale > 0 ? Scale : 1.0f;
    const GraphicsState state = BeginPaintTransform(Graphics);
    Graphics->RotateTransform(-Angle());
    // Before the first layout the text goes into the inside of the field.
    FPathEdit.FTextRect = FTextRect.Width > 0 && FTextRect.Height > 0 ? FTextRect : ContentRect();
    FTextInfo->DrawPath(Graphics, FPathEdit.FTextRect, 50.0f / FEditScale);
    Graphics->Restore(state);
}

int32_t TFeldTextBasis::EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    return FPathEdit.MouseMove(FTextInfo.get(), ToFieldCoords(MousePos), 50.0f / FEditScale, AddPoint, DelPoint);
}

bool TFeldTextBasis::EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    // Only a press that the path editor accepts drops the characters; they must then be laid out
    // along the changed path.
    if (!FPathEdit.MouseDown(FTextInfo.get(), ToFieldCoords(MousePos), 50.0f / FEditScale, AddPoint, DelPoint))
        return false;
    ResetTextChars();
    return true;
}

void TFeldTextBasis::EditTextPathPointMove(const TGPPointF& MousePos)
{
    if (FPathEdit.PointMove(FTextInfo.get(), ToFieldCoords(MousePos)))
        ResetTextChars();
}

// Takes ownership and frees the previous characters.
void TFeldTextBasis::SetTextChars(std::unique_ptr<TGPTextCharPaths> Value) { FTextChars = std::move(Value); }

// Returns at once while characters exist, so changed settings show only after ResetTextChars. A
// blank text builds nothing. The form path is used only with the direction trFormFuellung;
// otherwise the text goes into FTextRect.
void TFeldTextBasis::BuildTextChars(TMyGraphics* Graphics, const TGPGraphicsPath* FormPath)
{
    if (FTextChars)
        return;
    const QString text = GetText(0, false);
    if (text.trimmed().isEmpty())
        return;
    if (FormPath && FTextInfo->TextRichtung() == trFormFuellung)
        FTextChars = FSchriftInfo->CreateTextChars(Graphics, text, FTextRect, FormPath, TextFont(), FTextInfo.get(),
                                                   FldAngle(), FTextPath.get(), FTextBounds);
    else
        FTextChars = FSchriftInfo->CreateTextChars(Graphics, text, FTextRect, TextFont(), FTextInfo.get(), FldAngle(),
                                                   FTextPath.get(), RectCenterF(RelRect()), FTxtRotCenter, FTextBounds);
}

// Like BuildTextChars, with an additional text rotation that the form fill does not use. Splitting
// a vertical line changes only the local copy: "ABC" is laid out as three lines while the stored
// text stays.
void TFeldTextBasis::BuildTextCharsRotated(TMyGraphics* Graphics, const TGPGraphicsPath* FormPath, float TxtRotate)
{
    if (FTextChars)
        return;
    QString text = GetText(0, false);
    if (text.trimmed().isEmpty())
        return;
    if (FormPath && FTextInfo->TextRichtung() == trFormFuellung) {
        FTextChars = FSchriftInfo->CreateTextChars(Graphics, text, FTextRect, FormPath, TextFont(), FTextInfo.get(),
                                                   FldAngle(), FTextPath.get(), FTextBounds);
        return;
    }
    // Vertical text of one line stands one character a line.
    if (FTextInfo->Senkrecht() && FTextInfo->OnlyOneLine(text))
        text = CharsToLines(text);
    FTextChars =
        FSchriftInfo->CreateTextChars(Graphics, text, FTextRect, TextFont(), FTextInfo.get(), FldAngle(), TxtRotate,
                                      FTextPath.get(), RectCenterF(RelRect()), FTxtRotCenter, FTextBounds);
}

// Frees the show bitmap as well, so that it does not outlive the characters it was made with.
void TFeldTextBasis::ResetTextChars()
{
    FTextChars.reset();
    FreeShowBitmap();
}

void TFeldTextBasis::UpdateUsedResources()
{
    TFeldFlaeche::UpdateUsedResources();
    FSchriftInfo->UpdateUsedResources();
}

TGPRectF TFeldTextBasis::ContentRect() const
{
    TGPRectF content = RelRect();
    InsetContentRect(content);
    return content;
}

void TFeldTextBasis::Paint(TMyGraphics* Graphics)
{
    // Switches off the whole field here, surface included. PaintOnBitmap leaves out only the text.
    if (!FDrawText)
        return;
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    // The surface must come before the text, which would otherwise be covered. A derived class can
    // turn this step off through PaintsFlaeche.
    if (PaintsFlaeche())
        PaintFlaeche(Graphics, RelRect(), Angle());
    if (AnsichtFlags.DesignView && !AnsichtFlags.Printing)
        PaintDesignName(Graphics);
    else
        PaintText(Graphics, RelRect(), ContentRect());
    Graphics->Restore(state);
}

void TFeldTextBasis::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    if (FDrawText)
        PaintText(Graphics, RelRect(), ContentRect());
}

// Reads in the order of _Write. The font comes before the text settings, so its old line height is
// available when the stored one is zero.
void TFeldTextBasis::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader->ReadBoolean();
    FSchriftInfo->Read(Reader);
    PutText(Reader->ReadString());
    SetAbstand(static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent)));
    FTextInfo->Read(Reader);
    // Records without a line height take the factor the font had in old layouts.
    if (FTextInfo->Zeilenhoehe() == 0)
        FTextInfo->SetZeilenhoehe(FFontInfo->GetOldLineHeight());
    FTextChars.reset();
}

// The field's own font is written even while the region's font is in use, so it is still there
// when FUseParentFont is switched off later.
void TFeldTextBasis::_Write(TWriter* Writer)
{
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
    FSchriftInfo->Write(Writer);
    Writer->WriteString(FText);
    Writer->WriteFloat(Abstand());
    FTextInfo->Write(Writer);
}
