/*
 * Implements the formatted text field: a surface carrying a TMyFormText that asks back, through
 * three request events, for variable values, function values and whether a function text is valid.
 * Painting goes either directly through PaintVarText or through the field's show bitmap. Changes
 * made here to the vertical alignment or by reading a record therefore free that bitmap.
 * Constructors first call InitVarText, which creates font and text and resets inset and fill, and
 * only then take over values from a source.
 */
#include "fields/text/FeldVarText.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/text/FeldText.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "text/effects/TextInfo.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

namespace {

const QString TypName = QStringLiteral("Variabler Text");

// Design view shows the type name in place of the text, but not while printing.
bool DesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

// A function part holds the placeholder without its braces, as the text between "{" and "}" was
// typed; one that already carries them is taken as it is.
QString Placeholder(const QString& FuncText)
{
    return FuncText.startsWith(u'{') ? FuncText : u'{' + FuncText + u'}';
}

} // namespace

TFeldVarText::TFeldVarText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftVarText);
    InitVarText();
}

TFeldVarText::TFeldVarText(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    InitVarText();
    CopyVarTextValues(Source);
    // InitVarText has just switched the fill off, so the source's state is put back last.
    InnerFill()->SetDoFill(Source->HasFilling());
}

TFeldVarText::TFeldVarText(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    InitVarText();
    CopyVarTextValues(Source);
    InnerFill()->SetDoFill(Source->HasFilling());
}

// The base constructor takes over the source's surface values, including its field type, which is
// then replaced. Unlike the clone and copy constructors this one does not restore the fill, so it
// stays off as InitVarText left it.
TFeldVarText::TFeldVarText(const TFeldText* FeldText, TConversion) : TFeldFlaeche(FeldText)
{
    SetFeldType(ftVarText);
    InitVarText();
    FFontInfo->Assign(FeldText->DefinedFontInfo());
    FUseParentFont = FeldText->UseParentFont();
    SetAbstand(FeldText->Abstand());
    FAlignmentV = FeldText->TextInfo()->AlignmentV();
    // Uses the justification currently in effect, whichever alignment model the source text
    // follows.
    FVarText->SetText(FeldText->SDText(), FeldText->TextInfo()->AktJustification());
}

std::unique_ptr<TFeldVarText> TFeldVarText::ConvertFrom(const TFeldText* FeldText)
{
    return std::unique_ptr<TFeldVarText>(new TFeldVarText(FeldText, TConversion{}));
}

TFeldVarText::~TFeldVarText() = default;

void TFeldVarText::InitVarText()
{
    // The font must exist first, because the formatted text is given a pointer to it as its
    // default font.
    FFontInfo = std::make_unique<TFontInfo>();
    FVarText = std::make_unique<TMyFormText>(FFontInfo.get());
    FVarText->OnVarRequest = [this](TObject* Sender, const QString& Name, QString& Value) {
        ResolveVariable(Sender, Name, Value);
    };
    FVarText->OnFuncRequest = [this](TObject* Sender, const QString& Text, QString& Value) {
        ResolveFunction(Sender, Text, Value);
    };
    FVarText->OnFuncTextOK = [this](TObject* Sender, const QString& Text, bool& Ok) {
        CheckFunctionText(Sender, Text, Ok);
    };
    // These also override what the base copy constructor brought along, so a copying caller must
    // set them again afterwards.
    SetAbstand(0);
    InnerFill()->SetDoFill(false);
}

void TFeldVarText::CopyVarTextValues(const TFeldBasis* Source)
{
    // A source of another field type is skipped without error; the field then keeps its own text,
    // font and alignment.
    const auto* quelle = dynamic_cast<const TFeldVarText*>(Source);
    if (!quelle)
        return;
    FFontInfo->Assign(quelle->FFontInfo.get());
    FVarText->Assign(quelle->FVarText.get());
    FUseParentFont = quelle->FUseParentFont;
    SetAbstand(quelle->Abstand());
    FAlignmentV = quelle->FAlignmentV;
}

void TFeldVarText::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    CopyVarTextValues(Source);
}

QString TFeldVarText::CalcFeldName() const { return TypName; }

TFontInfo* TFeldVarText::RegionFontInfo() const { return Bereich() ? Bereich()->CurrentFontInfo() : nullptr; }

TFontInfo* TFeldVarText::CalcTextFont() const
{
    // Without a region, or with a region that has no font, this falls through to the own font, so
    // the result is not null after construction.
    if (FUseParentFont)
        if (TFontInfo* region = RegionFontInfo())
            return region;
    return FFontInfo.get();
}

void TFeldVarText::PutTextFont(const TFontInfo* Value)
{
    if (Value)
        FFontInfo->Assign(Value);
}

// ---------------------------------------------------------------- request events

void TFeldVarText::ResolveVariable(TObject* /*Sender*/, const QString& VarName, QString& VarText)
{
    VarText = SeriendruckInfo().GetValue(VarName);
}

void TFeldVarText::ResolveFunction(TObject* /*Sender*/, const QString& FuncText, QString& FuncValue)
{
    // A function part "abc" is expanded as "{abc}"; "{abc}" is passed on unchanged.
    FuncValue = ExpandAutoText(Placeholder(FuncText));
}

void TFeldVarText::CheckFunctionText(TObject* /*Sender*/, const QString& FuncText, bool& IsFuncText)
{
    const QString placeholder = Placeholder(FuncText);
    // A text counts as a function if expansion changes it. An unknown placeholder that comes back
    // as it went in is refused, and so is one whose value equals its own spelling.
    IsFuncText = ExpandAutoText(placeholder) != placeholder;
}

// ---------------------------------------------------------------- overview and placement

QString TFeldVarText::GetText(int32_t /*AufnNr*/, bool Edit) const
{
    const QString first = FVarText->FirstLineText();
    if (AnsichtFlags.DesignView)
        return TypName;
    if (!first.isEmpty())
        return first;
    // An empty text prints as nothing, yet it stays recognisable by the type name on screen and
    // whenever Edit is set, even during printing.
    return !Edit && AnsichtFlags.Printing ? QString() : TypName;
}

void TFeldVarText::MoveTop(bool Shift)
{
    // Shift moves the text inside the field along with the field itself: the block is then aligned
    // to the same edge. The cached bitmap still shows the old alignment and has to go.
    TFeldFlaeche::MoveTop(Shift);
    if (Shift) {
        FAlignmentV = StringAlignmentNear;
        FreeShowBitmap();
    }
}

void TFeldVarText::MoveVCenter(bool Shift)
{
    TFeldFlaeche::MoveVCenter(Shift);
    if (Shift) {
        FAlignmentV = StringAlignmentCenter;
        FreeShowBitmap();
    }
}

void TFeldVarText::MoveBottom(bool Shift)
{
    TFeldFlaeche::MoveBottom(Shift);
    if (Shift) {
        FAlignmentV = StringAlignmentFar;
        FreeShowBitmap();
    }
}

// ---------------------------------------------------------------- painting

TGPRectF TFeldVarText::ContentRect() const
{
    TGPRectF content = RelRect();
    InsetContentRect(content);
    return content;
}

void TFeldVarText::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    if (DesignPaint()) {
        PaintDesignName(Graphics);
    } else {
        const bool gewaehlt = Selected() || (Gruppe() && Gruppe()->Selected());
        // Draws directly when printing, when there is no current region, or when the field or its
        // group is selected and no bitmap exists yet. Otherwise the cached picture is used, which
        // is why a change to the content must free it.
        if ((gewaehlt && !ShowBitmap()) || !AktBereich || AnsichtFlags.Printing) {
            PaintFlaeche(Graphics, RelRect(), Angle());
            PaintVarText(Graphics, ContentRect());
        } else {
            PaintShowBitmap(Graphics);
        }
    }
    Graphics->Restore(state);
}

void TFeldVarText::PaintOnBitmap(TMyGraphics* Graphics)
{
    // The surface has to come first, as the text is drawn over it.
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintVarText(Graphics, ContentRect());
}

void TFeldVarText::PaintVarText(TMyGraphics* Graphics, const TGPRectF& ContentRect)
{
    FTextRect = DeflatedRectF(ContentRect, Abstand(), Abstand());
    // Set again on each paint, because the region's font or the font switch may have changed since
    // the last one.
    FVarText->ChangeDefaultFont(TextFont());
    // Undoes the rotation below on leaving, so the caller's transform is unaffected.
    const TGraphicsStateGuard guard(Graphics);
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    // DrawText gets a copy, so FTextRect, which TextRect reports, keeps the inset rectangle.
    TGPRectF outRect = FTextRect;
    FVarText->DrawText(Graphics, outRect, FAlignmentV.Get(), !SeriendruckInfo().EditMode());
}

// ---------------------------------------------------------------- record

void TFeldVarText::_Write(TWriter* Writer)
{
    // The field head is written here but not read in _Read, which starts at the surface record;
    // the head must already be consumed by then. From there on both methods must keep the same
    // order of items, since the record carries no item names.
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
    Writer->WriteFloat(Abstand());
    // The raw ordinal is written and read back through SetRaw, not the checked enum value.
    Writer->WriteInteger(FAlignmentV.Raw());
    FVarText->Write(Writer);
}

void TFeldVarText::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader->ReadBoolean();
    // The inset is limited to the model's extent, so a damaged record cannot bring in an
    // arbitrarily large value.
    SetAbstand(static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent)));
    FAlignmentV.SetRaw(Reader->ReadInteger());
    // The text is the record's last item; a damaged one leaves the field stream at no known place.
    FVarText->ReadRecord(Reader);
    // A bitmap made before reading would show the previous content.
    FreeShowBitmap();
}

void RegisterFeldVarText()
{
    DescribeFieldKind(ftVarText).ToolAction = QStringLiteral("AcFelderVarText");
    // The three functions create a new field, a clone with the same ID and a moved copy with ID 0;
    // each returns a raw pointer that the caller owns.
    RegisterFeldKlasse(ftVarText,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldVarText(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldVarText(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldVarText(S, X, Y); },
                        {}});
}
