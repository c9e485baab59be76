/*
 * Implements a notes field: a surface with an optional heading band at its left, right or top and
 * optional ruled lines in the area that remains. The paint routines meet in PaintContents, which
 * insets the rectangle, has Geometrie compute band, separator and line positions, and then draws
 * heading and lines from that result. The laid-out heading text is kept in FTextChars between
 * paints and dropped when values are copied or read. Copying, writing and reading each go through
 * the same set of members, so a new member has to be added to all three.
 */
#include "fields/text/FeldNotizen.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/StoredEnum.h"
#include "text/effects/TextInfo.h"

#include <cmath>

namespace {

// Lines closer than a tenth of a millimetre run into one area; a damaged distance or count from a
// file would otherwise ask for billions of them.
int32_t MaxLinien(float Hoehe) { return static_cast<int32_t>(std::min(std::fabs(Hoehe), 1.0e6f)); }

} // namespace

TFeldNotizen::TFeldNotizen(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    // Comes before the settings so that the font, text and path objects exist before anything can
    // use them.
    InitNotizen();
    SetCanRotate(false);
    SetFeldType(ftNotizen);
    const TLineInfo schwarz(bfColor1, 0xFF000000, 0xFF000000, 3);
    OuterFill()->Copy(&schwarz);
    SetDoOuterFill(true);
    FText = QStringLiteral("Notizen:");
    SetAbstand(0);
}

// The base constructor cannot reach this class's CopyValues, because virtual calls stop at the
// class under construction. The own values are therefore copied here, after InitNotizen has made
// the objects they are assigned to. A source of another field class passes on only its base part.
TFeldNotizen::TFeldNotizen(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    InitNotizen();
    if (const auto* quelle = dynamic_cast<const TFeldNotizen*>(Source))
        CopyNotizValues(quelle);
}

TFeldNotizen::TFeldNotizen(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    InitNotizen();
    if (const auto* quelle = dynamic_cast<const TFeldNotizen*>(Source))
        CopyNotizValues(quelle);
}

TFeldNotizen::~TFeldNotizen() = default;

// Every constructor must call this before any other work on the own members: copying, painting and
// the record dereference these objects without a null test.
void TFeldNotizen::InitNotizen()
{
    FFontInfo = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 10, 0xFF000000);
    // The callback lets the text painter have this field's surface drawn. It holds this, which is
    // sound because the field owns the object.
    FSchriftInfo = std::make_unique<TSchriftInfo>(
        [this](TMyGraphics* Graphics, TGPRectF& OutRect, float Angle) { PaintFlaeche(Graphics, OutRect, Angle); });
    FTextInfo = std::make_unique<TTextInfo>();
    FTextPath = std::make_unique<TGPGraphicsPath>();
}

void TFeldNotizen::CopyNotizValues(const TFeldNotizen* Source)
{
    FZeigeUeberschrift = Source->FZeigeUeberschrift;
    FUeberSchriftLage = Source->FUeberSchriftLage;
    FFesteGroesse = Source->FFesteGroesse;
    FFest = Source->FFest;
    FRelativ = Source->FRelativ;
    FUebHorzAbstand = Source->FUebHorzAbstand;
    FUebVertAbstand = Source->FUebVertAbstand;
    // The distance is kept by the base class, hence the accessors instead of a member.
    SetAbstand(Source->Abstand());
    FTLAnzeigen = Source->FTLAnzeigen;
    FTLDicke = Source->FTLDicke;
    FTLFarbe = Source->FTLFarbe;
    // The helper objects are assigned by content, so each field keeps its own and neither depends
    // on the other's lifetime.
    FFontInfo->Assign(Source->FFontInfo.get());
    FUseParentFont = Source->FUseParentFont;
    FSchriftInfo->Assign(Source->FSchriftInfo.get());
    FText = Source->FText;
    FTextInfo->Assign(Source->FTextInfo.get());
    FLinienAnzeigen = Source->FLinienAnzeigen;
    FFesterAbstand = Source->FFesterAbstand;
    FLinienFest = Source->FLinienFest;
    FLinienAnzahl = Source->FLinienAnzahl;
    FLinienDicke = Source->FLinienDicke;
    FLinienFarbe = Source->FLinienFarbe;
    FAbstLinks = Source->FAbstLinks;
    FAbstOben = Source->FAbstOben;
    FAbstRechts = Source->FAbstRechts;
    FAbstUnten = Source->FAbstUnten;
    // The kept layout belongs to the old text and font; the next paint builds a new one.
    FTextChars.reset();
}

void TFeldNotizen::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* quelle = dynamic_cast<const TFeldNotizen*>(Source))
        CopyNotizValues(quelle);
}

TFontInfo* TFeldNotizen::ParentFontInfo() const { return Bereich() ? Bereich()->CurrentFontInfo() : nullptr; }

// The area's font is used only if it is wanted and there is one; a field without an area falls
// back to its own. The result is borrowed and must not be deleted.
TFontInfo* TFeldNotizen::HeadingFont() const
{
    if (FUseParentFont)
        if (TFontInfo* parent = ParentFontInfo())
            return parent;
    return FFontInfo.get();
}

// PaintHeading reuses an existing layout without comparing text, font or rectangle, so a change to
// any of these has to be followed by this call.
void TFeldNotizen::ResetTextChars() { FTextChars.reset(); }

void TFeldNotizen::UpdateUsedResources()
{
    TFeldFlaeche::UpdateUsedResources();
    FSchriftInfo->UpdateUsedResources();
}

// ---------------------------------------------------------------- geometry

TFeldNotizen::TNotizGeometrie TFeldNotizen::Geometrie(const TGPRectF& C) const
{
    // Without a heading the notes take the whole content rectangle, and band and separator keep
    // their defaults.
    TNotizGeometrie g;
    g.Notizen = C;
    if (FZeigeUeberschrift) {
        const float gap = Abstand();
        const bool oben = FUeberSchriftLage == ulOben;
        // The band's thickness is either a fixed length or a share of the side it is cut from:
        // 0.25 of a height of 400 gives 100 for a heading at the top.
        const float s = FFesteGroesse ? FFest : FRelativ * (oben ? C.Height : C.Width);
        switch (FUeberSchriftLage) {
        case ulLinks:
            // With a width of 1000, a band of 200 and a gap of 10, the notes start at 210 and are
            // 790 wide. The separator lies on the band's inner edge, not in the middle of the gap.
            g.Band = MakeRect(C.X, C.Y, s, C.Height);
            g.Notizen = MakeRect(C.X + s + gap, C.Y, C.Width - s - gap, C.Height);
            g.TrennVon = {g.Band.X + g.Band.Width, g.Band.Y};
            g.TrennBis = {g.Band.X + g.Band.Width, g.Band.Y + g.Band.Height};
            break;
        case ulRechts:
            g.Band = MakeRect(C.X + C.Width - s, C.Y, s, C.Height);
            g.Notizen = MakeRect(C.X, C.Y, C.Width - s - gap, C.Height);
            g.TrennVon = {g.Band.X, g.Band.Y};
            g.TrennBis = {g.Band.X, g.Band.Y + g.Band.Height};
            break;
        // The top position is also the fallback for any value other than left and right.
        default:
            g.Band = MakeRect(C.X, C.Y, C.Width, s);
            g.Notizen = MakeRect(C.X, C.Y + s + gap, C.Width, C.Height - s - gap);
            g.TrennVon = {g.Band.X, g.Band.Y + g.Band.Height};
            g.TrennBis = {g.Band.X + g.Band.Width, g.Band.Y + g.Band.Height};
            break;
        }
        g.Trennlinie = FTLAnzeigen;
    }
    if (!FLinienAnzeigen)
        return g;
    const TGPRectF& n = g.Notizen;
    g.LinieX0 = n.X + FAbstLinks;
    // This is the notes' right edge less the right margin; the left margin added in LinieX0
    // cancels out. From 0 with width 790 and margins 20 and 30, the line runs from 20 to 760.
    g.LinieX1 = g.LinieX0 + n.Width - FAbstLinks - FAbstRechts;
    const float y0 = n.Y + FAbstOben;
    const float h = n.Height - FAbstOben - FAbstUnten;
    // A height that is not finite could not be converted to a line count, so no lines are laid
    // out.
    if (!std::isfinite(h) || !std::isfinite(y0))
        return g;
    const int32_t limit = MaxLinien(h);
    if (FFesterAbstand) {
        // A distance of 0 or less (only from damaged files) never reaches the bottom: no lines.
        const float d = FLinienFest;
        // Written as !(d > 0) so that a NaN is caught too.
        if (!(d > 0) || !std::isfinite(d))
            return g;
        // Starts one distance below the top and keeps at least half a distance free at the bottom.
        // For height 100 and distance 30 the bound is 85: lines at 30 and 60, while 90 is left
        // out.
        for (int32_t k = 1; k <= limit && y0 + k * d <= y0 + h - d / 2; ++k)
            g.LinienY.push_back(y0 + k * d);
    } else {
        // A count below 1 draws nothing, -1 included (it would divide by zero).
        const int32_t anzahl = std::min(FLinienAnzahl, limit);
        if (anzahl <= 0)
            return g;
        // The lines divide the height into one more gap than there are lines, so none falls on an
        // edge: 3 lines in a height of 100 stand at 25, 50 and 75.
        const float step = h / float(anzahl + 1);
        for (int32_t k = 1; k <= anzahl; ++k)
            g.LinienY.push_back(y0 + k * step);
    }
    return g;
}

// ---------------------------------------------------------------- painting

void TFeldNotizen::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    // In the design view on screen only the prologue is painted here; printing paints everything,
    // even from the design view.
    if (!(AnsichtFlags.DesignView && !AnsichtFlags.Printing)) {
        PaintFlaeche(Graphics, RelRect(), Angle());
        // The surface is drawn with the angle, then the rotation is taken back so that heading and
        // lines are drawn unrotated. Restore below undoes this as well.
        if (Angle() != 0)
            Graphics->RotateTransform(-Angle());
        PaintContents(Graphics, RelRect());
    }
    Graphics->Restore(state);
}

void TFeldNotizen::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintContents(Graphics, RelRect());
}

// Paints into a rectangle given by the caller instead of the field's own, and sets up no
// transform, so the caller's is used.
void TFeldNotizen::PaintNotizen(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    PaintFlaeche(Graphics, OutRect, Angle());
    PaintContents(Graphics, OutRect);
}

void TFeldNotizen::PaintContents(TMyGraphics* Graphics, const TGPRectF& Rect)
{
    // InsetContentRect changes its argument, so it gets a copy; the heading still needs the full
    // rectangle.
    TGPRectF c = Rect;
    InsetContentRect(c);
    const TNotizGeometrie g = Geometrie(c);
    if (FZeigeUeberschrift)
        PaintHeading(Graphics, Rect, g);
    PaintLines(Graphics, g);
}

void TFeldNotizen::PaintHeading(TMyGraphics* Graphics, const TGPRectF& FieldRect, const TNotizGeometrie& G)
{
    // Drawn ahead of the return for empty text, so the separator appears even when the heading has
    // no words.
    if (G.Trennlinie) {
        TGPPen pen(FTLFarbe, FTLDicke);
        Graphics->DrawLine(&pen, G.TrennVon, G.TrennBis);
    }
    const TGPRectF t = DeflatedRectF(G.Band, FUebHorzAbstand, FUebVertAbstand);
    QString text = FText;
    // Vertical text on a single line is set with its characters below one another, by turning them
    // into lines.
    if (FTextInfo->TextRichtung() == trSenkrecht && !FTextInfo->MultiLines())
        text = CharsToLines(text);
    if (text.trimmed().isEmpty())
        return;
    const TFontInfo* font = HeadingFont();
    TGPRectF c = FieldRect;
    InsetContentRect(c);
    // The layout is made once and kept for later paints. If none could be made, this paint leaves
    // the text out and the next one tries again.
    if (!FTextChars)
        FTextChars = FSchriftInfo->CreateTextChars(Graphics, text, t, font, FTextInfo.get(), 0, FTextPath.get(),
                                                   RectCenterF(FieldRect), RectCenterF(t), FTextBounds, &c);
    if (!FTextChars)
        return;
    FSchriftInfo->PaintTextChars(Graphics, FTextChars.get(), FTextPath.get(), FTextBounds, c, t, font, FTextInfo.get(),
                                 0, 0, TGPPointF{0, 0}, 0);
}

void TFeldNotizen::PaintLines(TMyGraphics* Graphics, const TNotizGeometrie& G)
{
    if (G.LinienY.empty())
        return;
    TGPPen pen(FLinienFarbe, FLinienDicke);
    for (const float y : G.LinienY)
        Graphics->DrawLine(&pen, G.LinieX0, y, G.LinieX1, y);
}

// ---------------------------------------------------------------- record

void TFeldNotizen::_Write(TWriter* Writer)
{
    // The order of the calls is the record format, and _Read must follow it exactly. The head
    // written here is not read by _Read, which starts with the base part.
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    Writer->WriteBoolean(FZeigeUeberschrift);
    Writer->WriteInteger(int32_t(FUeberSchriftLage));
    Writer->WriteBoolean(FFesteGroesse);
    Writer->WriteFloat(FFest);
    Writer->WriteFloat(FRelativ);
    Writer->WriteFloat(FUebHorzAbstand);
    Writer->WriteFloat(FUebVertAbstand);
    Writer->WriteFloat(Abstand());
    Writer->WriteBoolean(FTLAnzeigen);
    Writer->WriteFloat(FTLDicke);
    // Widened to 64 bits so that an opaque colour such as 0xFF000000 is stored as a positive
    // number.
    Writer->WriteInteger(int64_t(FTLFarbe));
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
    FSchriftInfo->Write(Writer);
    Writer->WriteString(FText);
    FTextInfo->Write(Writer);
    Writer->WriteBoolean(FLinienAnzeigen);
    Writer->WriteBoolean(FFesterAbstand);
    Writer->WriteFloat(FLinienFest);
    Writer->WriteInteger(FLinienAnzahl);
    Writer->WriteFloat(FLinienDicke);
    Writer->WriteInteger(int64_t(FLinienFarbe));
    Writer->WriteFloat(FAbstLinks);
    Writer->WriteFloat(FAbstOben);
    Writer->WriteFloat(FAbstRechts);
    Writer->WriteFloat(FAbstUnten);
}

void TFeldNotizen::_Read(TReader* Reader)
{
    // Lengths beyond the model's extent or not finite are a broken file.
    auto readSingle = [Reader] { return static_cast<float>(Reader->ReadFloatWithin(MaxModelExtent)); };
    // Keeps the low 32 bits, so 4278190080 and the negative form -16777216 both give 0xFF000000.
    auto readColor = [Reader] { return static_cast<ARGB>(static_cast<uint64_t>(Reader->ReadInt64()) & 0xFFFFFFFFu); };
    TFeldFlaeche::_Read(Reader);
    FZeigeUeberschrift = Reader->ReadBoolean();
    FUeberSchriftLage = ReadStoredEnum(Reader, ulRechts, ulOben);
    FFesteGroesse = Reader->ReadBoolean();
    FFest = readSingle();
    FRelativ = readSingle();
    FUebHorzAbstand = readSingle();
    FUebVertAbstand = readSingle();
    SetAbstand(readSingle());
    FTLAnzeigen = Reader->ReadBoolean();
    FTLDicke = readSingle();
    FTLFarbe = readColor();
    FFontInfo->Read(Reader);
    FUseParentFont = Reader->ReadBoolean();
    FSchriftInfo->Read(Reader);
    FText = Reader->ReadString();
    FTextInfo->Read(Reader);
    FLinienAnzeigen = Reader->ReadBoolean();
    FFesterAbstand = Reader->ReadBoolean();
    FLinienFest = readSingle();
    // Taken as it stands in the file; Geometrie limits it by the height and draws nothing for a
    // count below 1.
    FLinienAnzahl = Reader->ReadInteger();
    FLinienDicke = readSingle();
    FLinienFarbe = readColor();
    FAbstLinks = readSingle();
    FAbstOben = readSingle();
    FAbstRechts = readSingle();
    FAbstUnten = readSingle();
    // A field may be read into after it was painted, so a layout of its former text must go.
    FTextChars.reset();
}

// Registers the ways to make this field under ftNotizen: new at a position, as a copy, and as a
// copy with an offset. Each returns a plain new object that the caller has to take over.
void RegisterFeldNotizen()
{
    RegisterFeldKlasse(ftNotizen,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldNotizen(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldNotizen(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldNotizen(S, X, Y); },
                        {}});
}
