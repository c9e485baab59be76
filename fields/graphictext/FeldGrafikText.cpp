/*
 * Draws a text field whose characters are laid out from a graphic font, along a path or in lines,
 * and painted over the surface the base class provides. Paint and PaintOnBitmap both go through
 * PaintText, which takes its characters from LayoutChars; that method builds them once with
 * BuildChars and keeps them until ResetTextChars drops them. Whatever changes the text, font,
 * rectangle or path therefore has to be followed by ResetTextChars before the change can show. The
 * path editing methods share the rectangle and scale that DrawEditTextPath stores. _Read and
 * _Write keep the same order of values.
 */
#include "fields/graphictext/FeldGrafikText.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "text/effects/CyclicLists.h"

namespace {

// Every code up to 32 counts as blank, so spaces, tabs and line breaks alone give no layout, nor
// does an empty string. A non-breaking space (code 160) counts as text.
bool BlankText(const QString& Text)
{
    for (const QChar ch : Text)
        if (ch.unicode() > 32)
            return false;
    return true;
}

} // namespace

TMissingGraphicFontHook& MissingGraphicFontHook()
{
    // A function-local static exists from the first call on, so the hook can be set during
    // start-up whatever the order in which other static objects are built.
    static TMissingGraphicFontHook hook;
    return hook;
}

TFeldGrafikText::TFeldGrafikText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    InitGrafikText();
    SetFeldType(ftGrafikText);
    SetCanRotate(true);
    // A new field starts with the pool's first font. The pointer is not owned here, and the layout
    // code copes with a null one.
    FGraphicFont = GraphicFontsPool().First();
}

TFeldGrafikText::TFeldGrafikText(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    // Must come before the copy, which writes through FTextInfo. A source of another field type
    // fails the cast and leaves the values at their defaults.
    InitGrafikText();
    if (const auto* quelle = dynamic_cast<const TFeldGrafikText*>(Source))
        CopyGrafikTextValues(quelle);
}

TFeldGrafikText::TFeldGrafikText(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    InitGrafikText();
    if (const auto* quelle = dynamic_cast<const TFeldGrafikText*>(Source))
        CopyGrafikTextValues(quelle);
}

TFeldGrafikText::~TFeldGrafikText() = default;

void TFeldGrafikText::InitGrafikText()
{
    FTextInfo = std::make_unique<TTextInfo>();
    FCharBounds = std::make_unique<TGPGraphicsPath>();
}

// Takes over the settings only: the font pointer is shared with the source, the text info is
// copied into this field's own object, and the laid-out characters are not taken along.
void TFeldGrafikText::CopyGrafikTextValues(const TFeldGrafikText* Source)
{
    FText = Source->FText;
    FGraphicFont = Source->FGraphicFont;
    FMissingFontName = Source->FMissingFontName;
    FFontSize = Source->FFontSize;
    FLineSpace = Source->FLineSpace;
    FTextInfo->Assign(Source->FTextInfo.get());
    FCharRotate = Source->FCharRotate;
    FCharMaxRotate = Source->FCharMaxRotate;
    FCharRotates = Source->FCharRotates;
    FCharOffset = Source->FCharOffset;
    FCharMaxOffsetX = Source->FCharMaxOffsetX;
    FCharMaxOffsetY = Source->FCharMaxOffsetY;
    FCharOffsets = Source->FCharOffsets;
}

void TFeldGrafikText::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* quelle = dynamic_cast<const TFeldGrafikText*>(Source))
        CopyGrafikTextValues(quelle);
}

void TFeldGrafikText::SetGraphicFont(TGraphicFont* Value)
{
    // Choosing a font ends the memory of a missing one. Setting null keeps the missing name, so
    // GraphicFontName still reports it and _Write still stores it.
    FGraphicFont = Value;
    if (Value)
        FMissingFontName.clear();
}

QString TFeldGrafikText::GraphicFontName() const { return FGraphicFont ? FGraphicFont->Filename() : FMissingFontName; }

// The methods for the two character lists change only the lists. Characters already laid out keep
// their old turns and offsets until ResetTextChars is called.
void TFeldGrafikText::CharOffsetsAdd(const TGPPointF& Offset) { FCharOffsets.push_back(Offset); }
void TFeldGrafikText::CharOffsetsAnzahl(int32_t Anzahl) { cycliclist::SetCount(FCharOffsets, Anzahl); }
void TFeldGrafikText::CharOffsetsDelete(int32_t Index) { cycliclist::Delete(FCharOffsets, Index); }
void TFeldGrafikText::CharOffsetsInsert(const TGPPointF& Offset, int32_t Index) { cycliclist::Insert(FCharOffsets, Offset, Index); }
void TFeldGrafikText::CharOffsetsMove(int32_t FromIndex, int32_t ToIndex) { cycliclist::Move(FCharOffsets, FromIndex, ToIndex); }
void TFeldGrafikText::CharRotatesAdd(float Rotate) { FCharRotates.push_back(Rotate); }
void TFeldGrafikText::CharRotatesAnzahl(int32_t Anzahl) { cycliclist::SetCount(FCharRotates, Anzahl); }
void TFeldGrafikText::CharRotatesDelete(int32_t Index) { cycliclist::Delete(FCharRotates, Index); }
void TFeldGrafikText::CharRotatesInsert(float Rotate, int32_t Index) { cycliclist::Insert(FCharRotates, Rotate, Index); }
void TFeldGrafikText::CharRotatesMove(int32_t FromIndex, int32_t ToIndex) { cycliclist::Move(FCharRotates, FromIndex, ToIndex); }

TGPRectF TFeldGrafikText::TextRect() const
{
    TGPRectF rect = RelRect();
    InsetContentRect(rect);
    // The distance is taken from all four sides after the content inset: with a distance of 5, a
    // 100 by 50 content rectangle leaves 90 by 40 for the text.
    if (Abstand() > 0)
        InflateRectF(rect, -Abstand(), -Abstand());
    return rect;
}

// Returns an empty list, never null, without a font or with blank text. PathOnly forces the layout
// along the path, as path editing needs; otherwise only single-line trGeschwungen text follows it,
// and text with a line break is always set in lines.
std::unique_ptr<TGraphicTextChars> TFeldGrafikText::BuildChars(const TGPRectF& Rect, bool PathOnly) const
{
    auto chars = std::make_unique<TGraphicTextChars>();
    if (!FGraphicFont || BlankText(FText))
        return chars;
    const bool multiLine = FText.contains(u'\r') || FText.contains(u'\n');
    if (PathOnly || (!multiLine && FTextInfo->TextRichtung() == trGeschwungen)) {
        const std::unique_ptr<TGPGraphicsPath> path = FTextInfo->CreatePath(Rect, FFontSize / 2);
        *chars = FGraphicFont->CreateTextChars(path.get(), Rect, FText, FFontSize, FTextInfo->RotateChars(),
                                               FTextInfo->AlignmentH());
    } else {
        // Single-line trSenkrecht text is split by CharsToLines and then goes through the ordinary
        // line layout, so FLineSpace sets the spacing there too.
        const QString text = !multiLine && FTextInfo->TextRichtung() == trSenkrecht ? CharsToLines(FText) : FText;
        *chars = FGraphicFont->CreateTextChars(Rect, text, FFontSize, FTextInfo->AlignmentH(), FTextInfo->AlignmentV(),
                                               FLineSpace);
    }
    if (FCharRotate)
        AddCharRotations(*chars, FCharRotates);
    if (FCharOffset)
        AddCharOffsets(*chars, FCharOffsets);
    return chars;
}

const TGraphicTextChars* TFeldGrafikText::LayoutChars()
{
    // Builds only when nothing is cached. The result is null if no layout was ever made for want
    // of a font or visible text; otherwise it belongs to the field and is valid until the next
    // ResetTextChars.
    if (!FTextChars && FGraphicFont && !BlankText(FText)) {
        const TGPRectF rect = TextRect();
        FTextChars = BuildChars(rect, false);
        // The bounds path is renewed with the characters and uses the same rectangle, so the two
        // always describe one layout.
        FCharBounds = std::make_unique<TGPGraphicsPath>();
        for (const auto& ch : *FTextChars)
            ch->AddChar(FCharBounds.get(), rect);
    }
    return FTextChars.get();
}

void TFeldGrafikText::PaintText(TMyGraphics* Graphics)
{
    const TGraphicTextChars* chars = LayoutChars();
    if (!chars)
        return;
    const TGPRectF rect = TextRect();
    const GraphicsState state = Graphics->Save();
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    // The clip is set between the two rotations: it turns with the field but not with the text's
    // own angle, so text turned inside the field is cut at the field's text rectangle.
    Graphics->IntersectClip(rect);
    if (const float a = FTextInfo->AktAngle(); a != 0)
        Graphics->RotateTransform(-a);
    DrawTextChars(Graphics, *chars, rect);
    Graphics->Restore(state);
}

void TFeldGrafikText::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    // On screen in design view the field's name stands in for surface and text; printing from
    // design view still paints the real content.
    if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
        PaintDesignName(Graphics);
    } else {
        PaintFlaeche(Graphics, RelRect(), Angle());
        PaintText(Graphics);
    }
    Graphics->Restore(state);
}

void TFeldGrafikText::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintText(Graphics);
}

void TFeldGrafikText::ResetTextChars()
{
    // The show bitmap goes together with the characters, so no picture of the old layout stays
    // behind. The new layout is made only when next asked for.
    FreeShowBitmap();
    FTextChars.reset();
}

void TFeldGrafikText::TakeWorkerCopies()
{
    // The pool's font is changed in place by the editor and by a font saved under its name; the copy
    // shares the records, which never change.
    if (FGraphicFont) {
        // The copy is complete before the assignment releases an earlier one, so a repeated call
        // may copy from the font this field already owns.
        FWorkerFont = std::make_unique<TGraphicFont>(FGraphicFont);
        FGraphicFont = FWorkerFont.get();
    }
}

void TFeldGrafikText::FreeMoveBitmap()
{
    TFeldFlaeche::FreeMoveBitmap();
    // A plain move keeps the layout; only a changed size alters the text rectangle the characters
    // were fitted to.
    if (SizeChanged())
        ResetTextChars();
}

bool TFeldGrafikText::CanEditTextPath() const { return FTextInfo->CanEditTextPath(); }

void TFeldGrafikText::DrawEditTextPath(TMyGraphics* Graphics, float Scale, bool ShowText)
{
    // The scale is kept for the mouse methods, which divide by it; zero or a negative value
    // becomes 1.
    FEditScale = Scale > 0 ? Scale : 1.0f;
    const GraphicsState state = BeginPaintTransform(Graphics);
    TGPRectF rect = RelRect();
    InsetContentRect(rect);
    // Path editing works on the content rectangle without the distance that TextRect takes off.
    // FPathEdit needs the same rectangle, so drawing has to come before mouse handling.
    FPathEdit.FTextRect = rect;
    if (ShowText && FGraphicFont && !BlankText(FText)) {
        const GraphicsState inner = Graphics->Save();
        if (Angle() != 0)
            Graphics->RotateTransform(-Angle());
        Graphics->IntersectClip(rect);
        // These characters are built for this drawing alone and follow the path even for
        // multi-line text; the cached layout stays untouched.
        const auto chars = BuildChars(rect, true);
        if (const float a = FTextInfo->AktAngle(); a != 0)
            Graphics->RotateTransform(-a);
        DrawTextChars(Graphics, *chars, rect);
        // Restoring drops the clip and the text's angle, so the path itself is drawn unclipped and
        // turned only by the field's angle.
        Graphics->Restore(inner);
    }
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    FTextInfo->DrawPath(Graphics, rect, 50.0f / FEditScale);
    Graphics->Restore(state);
}

int32_t TFeldGrafikText::EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    // Uses the same 50 / scale value that DrawPath gets, so the reach follows the drawn size: at
    // scale 4 it is 12.5 drawing units.
    return FPathEdit.MouseMove(FTextInfo.get(), ToFieldCoords(MousePos), 50.0f / FEditScale, AddPoint, DelPoint);
}

bool TFeldGrafikText::EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    // The layout is dropped only when the press is accepted, since it may have changed the path; a
    // refused one costs no new layout.
    if (!FPathEdit.MouseDown(FTextInfo.get(), ToFieldCoords(MousePos), 50.0f / FEditScale, AddPoint, DelPoint))
        return false;
    ResetTextChars();
    return true;
}

void TFeldGrafikText::EditTextPathPointMove(const TGPPointF& MousePos)
{
    if (FPathEdit.PointMove(FTextInfo.get(), ToFieldCoords(MousePos)))
        ResetTextChars();
}

// With Shift held, the text follows the side the field was anchored to.
void TFeldGrafikText::MoveLeft(bool Shift)
{
    TFeldFlaeche::MoveLeft(Shift);
    if (Shift)
        FTextInfo->SetAlignmentH(StringAlignmentNear);
}

void TFeldGrafikText::MoveHCenter(bool Shift)
{
    TFeldFlaeche::MoveHCenter(Shift);
    if (Shift)
        FTextInfo->SetAlignmentH(StringAlignmentCenter);
}

void TFeldGrafikText::MoveRight(bool Shift)
{
    TFeldFlaeche::MoveRight(Shift);
    if (Shift)
        FTextInfo->SetAlignmentH(StringAlignmentFar);
}

void TFeldGrafikText::MoveTop(bool Shift)
{
    TFeldFlaeche::MoveTop(Shift);
    if (Shift)
        FTextInfo->SetAlignmentV(StringAlignmentNear);
}

void TFeldGrafikText::MoveVCenter(bool Shift)
{
    TFeldFlaeche::MoveVCenter(Shift);
    if (Shift)
        FTextInfo->SetAlignmentV(StringAlignmentCenter);
}

void TFeldGrafikText::MoveBottom(bool Shift)
{
    TFeldFlaeche::MoveBottom(Shift);
    if (Shift)
        FTextInfo->SetAlignmentV(StringAlignmentFar);
}

void TFeldGrafikText::_Read(TReader* Reader)
{
    // Single values are read through a bound of MaxModelExtent before being narrowed to float.
    auto readSingle = [Reader] { return static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent)); };
    TFeldFlaeche::_Read(Reader);
    FText = Reader->ReadString();
    const QString name = Reader->ReadString();
    // An empty name leaves the current font as it is. An unknown name goes to the hook along with
    // the text, which is why FText has to be read first; if that yields no font either, the field
    // paints no text.
    if (!name.isEmpty()) {
        TGraphicFont* font = GraphicFontsPool().FindFont(name);
        if (!font && MissingGraphicFontHook())
            font = MissingGraphicFontHook()(name, FText);
        FGraphicFont = font;
        // Without a replacement the name stays with the field and is written back.
        FMissingFontName = font ? QString() : name;
    }
    FFontSize = readSingle();
    FLineSpace = readSingle();
    FTextInfo->Read(Reader);
    FCharRotate = Reader->ReadBoolean();
    FCharMaxRotate = readSingle();
    ReadSingleArray(Reader, FCharRotates);
    FCharOffset = Reader->ReadBoolean();
    FCharMaxOffsetX = readSingle();
    FCharMaxOffsetY = readSingle();
    ReadPointFArray(Reader, FCharOffsets);
    ResetTextChars();
}

void TFeldGrafikText::_Write(TWriter* Writer)
{
    // The header goes out before the base values, while _Read starts at the base values, so the
    // header must already be consumed when _Read is called. Any value added here needs its
    // counterpart at the same place there.
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    Writer->WriteString(FText);
    Writer->WriteString(GraphicFontName());
    Writer->WriteFloat(FFontSize);
    Writer->WriteFloat(FLineSpace);
    FTextInfo->Write(Writer);
    Writer->WriteBoolean(FCharRotate);
    Writer->WriteFloat(FCharMaxRotate);
    WriteSingleArray(Writer, FCharRotates);
    Writer->WriteBoolean(FCharOffset);
    Writer->WriteFloat(FCharMaxOffsetX);
    Writer->WriteFloat(FCharMaxOffsetY);
    WritePointFArray(Writer, FCharOffsets);
}

void RegisterFeldGrafikText()
{
    // A font changed in place: the fields using it lay out anew (what they laid out holds the old records).
    GraphicFontChangedHook() = [](const TGraphicFont* Font) {
        TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr;
        if (!felder)
            return;
        // Fields are matched by font pointer, not by name, so only those using this very object
        // are laid out again.
        for (int32_t i = 0; i < felder->Count(); ++i)
            if (auto* feld = dynamic_cast<TFeldGrafikText*>(felder->GetItems(i)); feld && feld->GraphicFont() == Font)
                feld->ResetTextChars();
    };
    DescribeFieldKind(ftGrafikText).ToolAction = QStringLiteral("AcFelderGrafikText");
    // Three ways to create the field: new at a position, as a plain copy, and as a copy where X
    // and Y are passed on as offsets, not as a position.
    RegisterFeldKlasse(ftGrafikText, {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                                          return new TFeldGrafikText(Bereich, Preview, X, Y);
                                      },
                                      [](const TFeldBasis* S) { return new TFeldGrafikText(S); },
                                      [](const TFeldBasis* S, float X, float Y) { return new TFeldGrafikText(S, X, Y); },
                                      {}});
}
