/*
 * Models a label layout as a tree: the layout holds sheet kinds, these hold pages, and pages hold
 * rectangular regions with their own fill, font and margins. Fonts and bleed widths are looked up
 * towards the root, so a region asks its page and the page asks the layout. Reading descends the
 * same tree and branches on the file's sub-version, while writing produces one current form.
 * Records carry no counts of pages or regions, so the tree must be built before it is read. The
 * globals for the document layout and the region shown are plain pointers, cleared by the
 * destructors of what they point to.
 */
#include "document/layout/LayoutBasis.h"

#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternKonfetti.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "ui/controls/ProgressLine.h"

// Each thread has its own flags, so setting Printing or DesignView in one thread leaves painting
// in another unaffected.
constinit thread_local TAnsichtFlags AnsichtFlags;

namespace {
// Confetti print every dot while a print run is under way.
const bool KonfettiPrintingSet = (KonfettiPrinting = [] { return AnsichtFlags.Printing; }, true);
} // namespace
// Not owned. While it is set, PaintFliped paints upright; the page destructor resets it when its
// region disappears.
TLayoutBereich* AktBereich = nullptr;
std::function<QString()> CurrentPrinterNameHook;

namespace {

// Not owned; the layout's destructor resets it, so DocumentLayout() returns nil afterwards rather
// than a dead pointer.
TLayoutBasis* TheDocumentLayout = nullptr;

// A damaged record: an index or kind that does not exist.
[[noreturn]] void LayoutError() { throw EReadError(QStringLiteral("Fehler in Layout-Datei!")); }

// Widths and heights of layouts and regions, in tenths of a millimetre: a size that is not a number,
// negative or longer than a hundred metres can only come from a damaged file.
constexpr double MaxLayoutSize = 1'000'000;

float ReadLayoutSize(TReader* Reader)
{
    const double Size = Reader->ReadFloat();
    // Written as a negated range test because comparisons with NaN are false: the test then fails
    // and NaN is rejected, where Size < 0 || Size > MaxLayoutSize would let it through. Zero is
    // accepted.
    if (!(Size >= 0 && Size <= MaxLayoutSize))
        LayoutError();
    return static_cast<float>(Size);
}

void MoveProgress(TReader* Reader)
{
    if (TProgressLine* line = GlobalProgressLine(); line && line->Control())
        line->PaintLine(static_cast<int32_t>(Reader->Position()));
}

int32_t CompareBereichTyp(TObject* A, TObject* B)
{
    return int32_t(static_cast<TLayoutBereich*>(A)->BereichTyp()) -
        int32_t(static_cast<TLayoutBereich*>(B)->BereichTyp());
}

int32_t CompareSortIdx(TObject* A, TObject* B)
{
    const int32_t a = static_cast<TLayoutBlatt*>(A)->SortIdx(), b = static_cast<TLayoutBlatt*>(B)->SortIdx();
    // Compares rather than subtracts, so indices far apart cannot overflow the result.
    return a < b ? -1 : a > b ? 1 : 0;
}

// Sets name, opaque black and size but not the style; the page's SetDefaultValues clears the style
// itself.
void SetArial10(TFontInfo* Font)
{
    Font->SetName(QStringLiteral("Arial"));
    Font->SetColor(0xFF000000);
    Font->SetSize(10);
}

} // namespace

TLayoutBasis* DocumentLayout() { return TheDocumentLayout; }

void SetDocumentLayout(TLayoutBasis* Layout) { TheDocumentLayout = Layout; }

// ================================================================ region

TLayoutBereich::TLayoutBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, int32_t ImageIdx,
                               const QString& IconName, const QString& Name)
    : FBereichTyp(BereichTyp), FSeite(Seite), FName(Name), FFuellung(std::make_unique<TFillInfo>(false, frtReadFirst)),
      FFontInfo(std::make_unique<TFontInfo>()), FImageIdx(ImageIdx)
{
    // Clone and WorkerCopy pass an empty icon name, so copies skip loading the resource.
    if (!IconName.isEmpty())
        LoadIcon(IconName);
    SetDefaultValues();
}

TLayoutBereich::~TLayoutBereich() = default;

// Nil for a region without a page, as worker copies are; callers have to test for it.
TLayoutBasis* TLayoutBereich::Layout() const { return FSeite ? FSeite->Layout() : nullptr; }

// Margins of 100 are 10 mm, since lengths are tenths of a millimetre. Size, offsets and rectangles
// are left alone.
void TLayoutBereich::SetDefaultValues()
{
    FFuellung->Reset(bfHorz, 0xFF00FFFF, 0xFF0000FF, false);
    SetArial10(FFontInfo.get());
    FUseParentFont = true;
    FRndLinks = FRndRechts = FRndOben = FRndUnten = 100;
}

// Takes ownership of Value. Passing the fill already held is ignored, because reset with the same
// pointer would delete it and keep the dead address.
void TLayoutBereich::PutFuellung(TFillInfo* Value)
{
    if (Value && Value != FFuellung.get())
        FFuellung.reset(Value);
}

void TLayoutBereich::SetFontInfo(const TFontInfo* Value)
{
    // Copies the font, so the caller keeps its object. Giving a region its own font also ends
    // inheritance from the page.
    FFontInfo->Assign(Value);
    FUseParentFont = false;
}

TFontInfo* TLayoutBereich::GetCurrentFontInfo() const
{
    // The result belongs to the page or to this region, depending on the switch, and must not be
    // freed by the caller. A region without a page falls back to its own font even if it is set to
    // inherit.
    return FUseParentFont && FSeite ? FSeite->CurrentFontInfo() : FFontInfo.get();
}

TFontInfo* TLayoutBereich::GetParentFontInfo() const { return FSeite ? FSeite->CurrentFontInfo() : nullptr; }

void TLayoutBereich::SetRects(float X, float Y)
{
    // FBereichRect is the resting place and FPaintRect the place used for painting and hit tests.
    // Setting both together cancels a shift made by MoveToOffset.
    FBereichRect = TGPRectF{X, Y, FBreite, FHoehe};
    FPaintRect = FBereichRect;
}

void TLayoutBereich::PutOffsetX(float Value)
{
    FOffsetX = Value;
    SetRects(FOffsetX, FOffsetY);
}

void TLayoutBereich::PutOffsetY(float Value)
{
    FOffsetY = Value;
    SetRects(FOffsetX, FOffsetY);
}

// Puts the region at 0,0 but keeps the stored offsets, so MoveToOffset can still shift it to its
// place on the page. The overload with offsets places the rectangles there directly.
void TLayoutBereich::ChangeSize(float Breite, float Hoehe)
{
    FBreite = Breite;
    FHoehe = Hoehe;
    SetRects(0, 0);
}

void TLayoutBereich::ChangeSize(float Breite, float Hoehe, float OffsetX, float OffsetY)
{
    FBreite = Breite;
    FHoehe = Hoehe;
    FOffsetX = OffsetX;
    FOffsetY = OffsetY;
    SetRects(OffsetX, OffsetY);
}

void TLayoutBereich::ChangeSize(float Breite, float Hoehe, bool Gekippt)
{
    // A tilted label swaps its sides: 600 by 400 becomes 400 by 600.
    if (Gekippt)
        std::swap(Breite, Hoehe);
    ChangeSize(Breite, Hoehe);
}

void TLayoutBereich::SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender)
{
    // The general defaults set the margins to 100, so they must come before the given margins are
    // stored.
    SetDefaultValues();
    FRndLinks = FRndRechts = HorzRaender;
    FRndOben = FRndUnten = VertRaender;
    ChangeSize(Breite, Hoehe);
}

void TLayoutBereich::SetDefault(float Breite, float Hoehe, float OffsetX, float OffsetY, float HorzRaender,
                                float VertRaender)
{
    // The first call leaves the rectangles at 0,0; the second moves them to the offset.
    SetDefault(Breite, Hoehe, HorzRaender, VertRaender);
    ChangeSize(Breite, Hoehe, OffsetX, OffsetY);
}

void TLayoutBereich::SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender, bool Gekippt)
{
    // Margins are exchanged along with the sides, so the horizontal margin stays with the side it
    // was given for.
    if (Gekippt)
        SetDefault(Hoehe, Breite, VertRaender, HorzRaender);
    else
        SetDefault(Breite, Hoehe, HorzRaender, VertRaender);
}

void TLayoutBereich::SetDefault(const QString& Name, float Breite, float Hoehe, float, float, bool FlipShow,
                                bool FlipPrint, bool Rueckseite, TAnschnSeiten AnschnSeiten)
{
    SetDefault(Breite, Hoehe, 100, 100);
    FName = Name;
    FFlipShow = FlipShow;
    FFlipPrint = FlipPrint;
    FRueckseite = Rueckseite;
    FAnschnSeiten = AnschnSeiten;
}

// Starts from FBereichRect rather than from the current FPaintRect, so repeated calls do not add
// up. With a resting X of 0 and an offset of 200 the paint rectangle begins at 200 each time,
// until MoveBack restores it.
void TLayoutBereich::MoveToOffset()
{
    FPaintRect =
        TGPRectF{FBereichRect.X + FOffsetX, FBereichRect.Y + FOffsetY, FBereichRect.Width, FBereichRect.Height};
}

void TLayoutBereich::MoveBack() { FPaintRect = FBereichRect; }

// Changes the caller's point in place by adding the offset: X 10 in a region offset by 200 becomes
// 210.
void TLayoutBereich::UpdateMousePos(float& X, float& Y) const
{
    X += FOffsetX;
    Y += FOffsetY;
}

bool TLayoutBereich::PtIsInBereichRect(const TGPPointF& Point) const
{
    // The edges count as inside on all four sides, so a point on a border shared by two regions
    // hits both; the page's GetBereich then takes the one with the lower index.
    return Point.X >= FPaintRect.X && Point.X <= FPaintRect.X + FPaintRect.Width && Point.Y >= FPaintRect.Y &&
        Point.Y <= FPaintRect.Y + FPaintRect.Height;
}

namespace {
// The trim width of a region's side: none where the side has no bleed, a worker copy's own (Kopie), or the
// page's.
int32_t Beschnitt(bool Anschnitt, const int32_t* Kopie, const TLayoutBasisSeite* Seite,
                  int32_t (TLayoutBasisSeite::*Breite)() const)
{
    if (!Anschnitt)
        return 0;
    // The stored width of a worker copy goes first, as such a copy has no page to ask. The member
    // pointer lets the four functions below share this choice.
    return Kopie ? *Kopie : Seite ? (Seite->*Breite)() : 0;
}
} // namespace

// Zero unless this region touches the bleed on that side, even when the page has a width for it;
// the other three sides work alike.
int32_t TLayoutBereich::BeschnittL() const
{
    return Beschnitt(bool(FAnschnSeiten & asLinks), FSeitenWerte ? &FSeitenWerte->BeschnittL : nullptr, FSeite,
                     &TLayoutBasisSeite::BeschnittL);
}

int32_t TLayoutBereich::BeschnittO() const
{
    return Beschnitt(bool(FAnschnSeiten & asOben), FSeitenWerte ? &FSeitenWerte->BeschnittO : nullptr, FSeite,
                     &TLayoutBasisSeite::BeschnittO);
}

int32_t TLayoutBereich::BeschnittR() const
{
    return Beschnitt(bool(FAnschnSeiten & asRechts), FSeitenWerte ? &FSeitenWerte->BeschnittR : nullptr, FSeite,
                     &TLayoutBasisSeite::BeschnittR);
}

int32_t TLayoutBereich::BeschnittU() const
{
    return Beschnitt(bool(FAnschnSeiten & asUnten), FSeitenWerte ? &FSeitenWerte->BeschnittU : nullptr, FSeite,
                     &TLayoutBasisSeite::BeschnittU);
}

void TLayoutBereich::TrimBleed(TGPRectF& Rect, bool Gedreht) const
{
    // A worker copy trims with the widths it took along. With neither a copy's values nor a page
    // the rectangle stays as it is.
    if (FSeitenWerte)
        FSeitenWerte->Anschnitt.Trim(Rect, FAnschnSeiten, Gedreht);
    else if (FSeite)
        FSeite->TrimBleed(Rect, FAnschnSeiten, Gedreht);
}

// Bleed is taken off first, margins after. A width of 1000 with 50 of bleed on the left only and
// margins of 100 gives X 150 and width 750. It starts from FPaintRect and so follows MoveToOffset.
TGPRectF TLayoutBereich::CalcInnerRect() const
{
    TGPRectF r = FPaintRect;
    TrimBleed(r, false);
    r.X += FRndLinks;
    r.Y += AktRandOben();
    r.Width -= FRndLinks + FRndRechts;
    r.Height -= AktRandOben() + AktRandUnten();
    return r;
}

// Same steps as CalcInnerRect, but from the resting rectangle and the stored top and bottom
// margins, so a shift by MoveToOffset has no effect.
TGPRectF TLayoutBereich::GetOrgInnerRect() const
{
    TGPRectF r = FBereichRect;
    TrimBleed(r, false);
    r.X += FRndLinks;
    r.Y += FRndOben;
    r.Width -= FRndLinks + FRndRechts;
    r.Height -= FRndOben + FRndUnten;
    return r;
}

TGPRectF TLayoutBereich::CalcGitterRect() const
{
    TGPRectF r = FPaintRect;
    // Margins are not removed here. FFlipShow is passed as the turned flag, so a region shown
    // upside down loses its bleed at the exchanged edges.
    TrimBleed(r, FFlipShow);
    return r;
}

TGPRectF TLayoutBereich::CalcOuterRect() const
{
    TGPRectF r = FPaintRect;
    if (FSeite)
        FSeite->ExtendBleed(r, FAnschnSeiten);
    return r;
}

void TLayoutBereich::CorrectFieldPos(TGPRectF& WinRect) const
{
    // Pushes the field right or down until its top left corner is within the outer rectangle. Its
    // size is kept, and the right and bottom edges are not limited.
    const TGPRectF outer = CalcOuterRect();
    if (outer.X > WinRect.X)
        WinRect.X = outer.X;
    if (outer.Y > WinRect.Y)
        WinRect.Y = outer.Y;
}

// The caller owns the result. CopyValues takes over fill, font, margins and bleed sides but not
// size, offsets, rectangles or flip flags, so those need setting separately; the clone still
// refers to the same page.
TLayoutBereich* TLayoutBereich::Clone() const
{
    auto* clone = new TLayoutBereich(FBereichTyp, FSeite, FImageIdx, QString(), FName);
    clone->CopyValues(this);
    return clone;
}

// Produces a region that works without its page: what would be looked up there is resolved now and
// stored in the copy. A new lookup through FSeite needs a matching value here, or the copy will
// answer as if it had no page.
std::unique_ptr<TLayoutBereich> TLayoutBereich::WorkerCopy() const
{
    auto copy = std::make_unique<TLayoutBereich>(FBereichTyp, nullptr, FImageIdx, QString(), FName);
    copy->CopyValues(this);
    // (The layouts extend no rectangle by their bleed, so a copy without its page extends none either.)
    TSeitenWerte werte;
    // A copy of a copy has no page either, so it hands on the values it already holds.
    if (FSeitenWerte) {
        werte = *FSeitenWerte;
    } else if (FSeite) {
        if (const TLayoutBasis* layout = Layout())
            werte.Anschnitt = layout->AnschnittBreiten();
        // The page's widths are stored unfiltered; Beschnitt still checks the copied bleed sides
        // at each query.
        werte.BeschnittL = FSeite->BeschnittL();
        werte.BeschnittO = FSeite->BeschnittO();
        werte.BeschnittR = FSeite->BeschnittR();
        werte.BeschnittU = FSeite->BeschnittU();
    }
    copy->FSeitenWerte = werte;
    copy->FBreite = FBreite;
    copy->FHoehe = FHoehe;
    copy->FOffsetX = FOffsetX;
    copy->FOffsetY = FOffsetY;
    // The rectangles are copied, not rebuilt from the size, so a shift by MoveToOffset in effect
    // at this moment is kept.
    copy->FBereichRect = FBereichRect;
    copy->FPaintRect = FPaintRect;
    copy->FRueckseite = FRueckseite;
    copy->FFlipShow = FFlipShow;
    copy->FFlipPrint = FFlipPrint;
    copy->FGedreht = FGedreht;
    // Asks the source, which may resolve to the page's font, and overwrites the font set by
    // CopyValues. Inheritance is then switched off because the copy has no page to inherit from.
    if (const TFontInfo* font = GetCurrentFontInfo())
        copy->FFontInfo->Assign(font);
    copy->FUseParentFont = false;
    return copy;
}

// Transfers the appearance, not the geometry. The fill and font objects stay this region's own and
// receive the contents.
void TLayoutBereich::CopyValues(const TLayoutBereich* Source)
{
    if (!Source || Source == this)
        return;
    FKeineFuellung = Source->FKeineFuellung;
    FRndLinks = Source->FRndLinks;
    FRndRechts = Source->FRndRechts;
    FRndOben = Source->FRndOben;
    FRndUnten = Source->FRndUnten;
    FAnschnSeiten = Source->FAnschnSeiten;
    FFuellung->Copy(Source->FFuellung.get());
    FFontInfo->Assign(Source->FFontInfo.get());
    FUseParentFont = Source->FUseParentFont;
}

void TLayoutBereich::LoadIcon(const QString& IconName) { LoadIconResource(FDlgIcon, IconName); }

void TLayoutBereich::RemoveImagePathInfos() { FFuellung->RemoveImagePathInfos(); }

void TLayoutBereich::UpdateUsedResources() { FFuellung->UpdateUsedStruktur(); }

// ---- painting

void TLayoutBereich::PaintHintergrund(TMyGraphics* Graphics) { FFuellung->Fill(Graphics, FPaintRect, false); }

void TLayoutBereich::PaintHintergrund(TMyGraphics* Graphics, const TGPRectF& FillRect)
{
    // This overload also honours FKeineFuellung; the one without a rectangle fills regardless of
    // it.
    if (!FKeineFuellung)
        FFuellung->Fill(Graphics, FillRect, false);
}

void TLayoutBereich::PaintHintergrund(TMyGraphics* Graphics, float OffL, float OffT, float OffR, float OffB)
{
    if (!FFuellung->DoFill())
        return;
    // Grows the rectangle outwards: with 50 on every side, 1000 by 600 at 0,0 becomes 1100 by 700
    // at -50,-50.
    const TGPRectF r{FPaintRect.X - OffL, FPaintRect.Y - OffT, FPaintRect.Width + OffL + OffR,
                     FPaintRect.Height + OffT + OffB};
    FFuellung->Fill(Graphics, r, false);
}

void TLayoutBereich::PaintFliped(TMyGraphics* Graphics, const std::function<void(TMyGraphics*)>& PaintProc)
{
    // While a region is shown on its own it is painted upright, whatever its flip setting.
    if (AktBereich || !FFlipShow) {
        PaintProc(Graphics);
        return;
    }
    TGraphicsStateGuard guard(Graphics);
    // Turns the drawing by 180 degrees about the region's centre: x,y lands on FBreite - x, FHoehe
    // - y, so in a region of 1000 by 600 the origin goes to 1000,600. The guard limits the
    // transform to this call.
    Graphics->TranslateTransform(FBreite, FHoehe);
    Graphics->ScaleTransform(-1, -1);
    PaintProc(Graphics);
}

void TLayoutBereich::PaintAnschnitte(TMyGraphics* Graphics)
{
    const TLayoutBasis* layout = Layout();
    if (!layout || !layout->Anschnitte())
        return;
    TGPPen back(0xFFE1F2FF, 5);
    TGPPen line(0xFFFF0000, 1);
    line.SetDashStyle(DashStyleDashDotDot);
    // The wide pale stroke must come first; drawn second it would cover the thin red line it sets
    // off from the background.
    auto draw = [&](float X1, float Y1, float X2, float Y2) {
        Graphics->DrawLine(&back, X1, Y1, X2, Y2);
        Graphics->DrawLine(&line, X1, Y1, X2, Y2);
    };
    // Lines run in region coordinates from 0,0, at the bleed's distance from the edge: 50 on the
    // right of a width of 1000 gives x 950. Sides without bleed get none.
    if (layout->AnschnLinks() > 0 && (FAnschnSeiten & asLinks))
        draw(layout->AnschnLinks(), 0, layout->AnschnLinks(), FHoehe);
    if (layout->AnschnRechts() > 0 && (FAnschnSeiten & asRechts))
        draw(FBreite - layout->AnschnRechts(), 0, FBreite - layout->AnschnRechts(), FHoehe);
    if (layout->AnschnOben() > 0 && (FAnschnSeiten & asOben))
        draw(0, layout->AnschnOben(), FBreite, layout->AnschnOben());
    if (layout->AnschnUnten() > 0 && (FAnschnSeiten & asUnten))
        draw(0, FHoehe - layout->AnschnUnten(), FBreite, FHoehe - layout->AnschnUnten());
}

void TLayoutBereich::PaintMarkierungen(TMyGraphics* Graphics, bool ToOrgPos, bool Gedreht)
{
    TGPRectF r = FPaintRect;
    // Adds the offsets to the local rectangle, leaving FPaintRect unchanged.
    if (ToOrgPos) {
        r.X += FOffsetX;
        r.Y += FOffsetY;
    }
    TrimBleed(r, Gedreht);
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    // When turned, margins are measured from the opposite edge: in a rectangle from 0 to 600 with
    // a top margin of 100 the top line lies at 500. Bleed is trimmed with the same flag beforehand
    // so that both agree.
    const float top = Gedreht ? bottom - AktRandOben() : r.Y + AktRandOben();
    const float bot = Gedreht ? r.Y + AktRandUnten() : bottom - AktRandUnten();
    const float left = Gedreht ? right - FRndLinks : r.X + FRndLinks;
    const float rgt = Gedreht ? r.X + FRndRechts : right - FRndRechts;
    TGPPen pen(0xFFFF0000, 0.01f);
    pen.SetDashStyle(DashStyleDash);
    // A margin of zero has no line of its own, but its position still bounds the neighbouring
    // lines.
    if (FRndLinks > 0)
        Graphics->DrawLine(&pen, left, top, left, bot);
    if (AktRandOben() > 0)
        Graphics->DrawLine(&pen, left, top, rgt, top);
    if (FRndRechts > 0)
        Graphics->DrawLine(&pen, rgt, top, rgt, bot);
    if (AktRandUnten() > 0)
        Graphics->DrawLine(&pen, left, bot, rgt, bot);
}

// ---- records

void TLayoutBereich::ReadAbmessungen(TReader* Reader)
{
    FBreite = ReadLayoutSize(Reader);
    FHoehe = ReadLayoutSize(Reader);
    // Two values are read and dropped to stay in step with the record; WriteAbmessungen writes
    // zeros in their place.
    Reader->ReadFloat();
    Reader->ReadFloat();
    FGedreht = Reader->ReadBoolean();
    FRueckseite = Reader->ReadBoolean();
    // A region of another size is painted and hit at its new size.
    SetRects(FBereichRect.X, FBereichRect.Y);
}

// Order and number of values must match ReadAbmessungen, including the two unused zeros.
void TLayoutBereich::WriteAbmessungen(TWriter* Writer) const
{
    Writer->WriteFloat(FBreite);
    Writer->WriteFloat(FHoehe);
    Writer->WriteFloat(0);
    Writer->WriteFloat(0);
    Writer->WriteBoolean(FGedreht);
    Writer->WriteBoolean(FRueckseite);
}

void TLayoutBereich::_Read(TReader* Reader)
{
    // Sub-versions up to 12 stored integer margins and a different fill record, so they take their
    // own path; later ones follow the order of _Write.
    if (Reader->SubVersion() <= 12) {
        _ReadV12(Reader);
        return;
    }
    ReadAbmessungen(Reader);
    FRndLinks = static_cast<float>(Reader->ReadFloat());
    FRndRechts = static_cast<float>(Reader->ReadFloat());
    FRndOben = static_cast<float>(Reader->ReadFloat());
    FRndUnten = static_cast<float>(Reader->ReadFloat());
    FUseParentFont = Reader->ReadBoolean();
    FFuellung->Read(Reader);
    FFontInfo->Read(Reader);
}

// The sequence is the file format: a value added or moved here must be read at the same place in
// _Read, or everything after it is misread.
void TLayoutBereich::_Write(TWriter* Writer) const
{
    WriteAbmessungen(Writer);
    Writer->WriteFloat(FRndLinks);
    Writer->WriteFloat(FRndRechts);
    Writer->WriteFloat(FRndOben);
    Writer->WriteFloat(FRndUnten);
    Writer->WriteBoolean(FUseParentFont);
    FFuellung->Write(Writer);
    FFontInfo->Write(Writer);
}

void TLayoutBereich::_ReadV12(TReader* Reader)
{
    // From here on the record is of sub-version 3 to 12; the oldest form has no dimensions and a
    // simpler fill.
    if (Reader->SubVersion() <= 2) {
        _ReadV2(Reader);
        return;
    }
    ReadAbmessungen(Reader);
    FRndLinks = static_cast<float>(Reader->ReadInteger());
    FRndRechts = static_cast<float>(Reader->ReadInteger());
    FRndOben = static_cast<float>(Reader->ReadInteger());
    FRndUnten = static_cast<float>(Reader->ReadInteger());
    const TFillType type = OldFillCodeToFillType(Reader->ReadInteger());
    TColorInfo colorInfo;
    // The colour record changed at sub-version 10, and the hatch record exists from then on; a
    // hatched fill from an older file gets the default hatch.
    if (Reader->SubVersion() >= 10)
        ReadColorInfoV10(Reader, colorInfo);
    else
        ReadColorInfoV3(Reader, colorInfo);
    const QString musterName = Reader->ReadString();
    FUseParentFont = Reader->ReadBoolean();
    THatchInfo hatchInfo;
    const bool hasHatch = Reader->SubVersion() >= 10;
    if (hasHatch)
        ReadHatchInfoRec(Reader, hatchInfo);
    FFontInfo->ReadAsFont(Reader);
    // The picture is read whatever the fill type, because it occupies its place in the record. The
    // holder frees it through FreeFill unless the image case releases it to the fill.
    std::unique_ptr<TFillBasic, void (*)(TFillBasic*)> picture(ReadOldImageFill(Reader), FreeFill);
    switch (type) {
    case ftImage: FFuellung->SetFillBG(picture.release()); break;
    case ftBlending: FFuellung->SetFillBG(new TFillBlending(colorInfo)); break;
    case ftTexture: FFuellung->SetFillBG(new TFillTexture(musterName)); break;
    case ftHatched: FFuellung->SetFillBG(hasHatch ? new TFillHatch(hatchInfo) : new TFillHatch()); break;
    default: FFuellung->SetFillBG(nullptr); break;
    }
    // The old format has no separate fill switch; it follows from the type.
    FFuellung->SetDoFill(type != ftNone);
}

void TLayoutBereich::_ReadV2(TReader* Reader)
{
    // Width and height are missing from this form, so the region keeps the size it had.
    FRndLinks = static_cast<float>(Reader->ReadInteger());
    FRndRechts = static_cast<float>(Reader->ReadInteger());
    FRndOben = static_cast<float>(Reader->ReadInteger());
    FRndUnten = static_cast<float>(Reader->ReadInteger());
    const bool doFill = Reader->ReadBoolean();
    TColorInfo colorInfo;
    ReadColorInfoV2(Reader, colorInfo);
    const bool hasPicture = Reader->ReadBoolean();
    FUseParentFont = Reader->ReadBoolean();
    FFontInfo->ReadAsFont(Reader);
    // The flag came earlier in the record, but the picture data lie behind the font. They are read
    // either way and freed if the flag was not set.
    std::unique_ptr<TFillBasic, void (*)(TFillBasic*)> picture(ReadOldImageFill(Reader), FreeFill);
    FFuellung->SetDoFill(doFill);
    // A picture takes precedence over the colour blend, also when filling is switched off.
    if (hasPicture)
        FFuellung->SetFillBG(picture.release());
    else if (doFill)
        FFuellung->SetFillBG(new TFillBlending(colorInfo));
    else
        FFuellung->SetFillBG(nullptr);
}

// ================================================================ page

TLayoutBasisSeite::TLayoutBasisSeite(TLayoutBasis* Layout, TLayoutBlatt* Blatt, int32_t Index, const QString& Name)
    : FLayout(Layout), FBlatt(Blatt), FIndex(Index), FName(Name),
      FFuellung(std::make_unique<TFillInfo>(false, frtReadFirst)), FFontInfo(std::make_unique<TFontInfo>()),
      FBereiche(std::make_unique<TObjPool>(&CompareBereichTyp, nullptr, true))
{}

TLayoutBasisSeite::~TLayoutBasisSeite()
{
    // The region shown goes with its page (a sheet of one label kind replacing one of two, a layout read over
    // it); the zoom worker's copies of regions name their page but never are the region shown.
    if (AktBereich && AktBereich->Seite() == this)
        AktBereich = nullptr;
}

TBlattArt TLayoutBasisSeite::CalcBlattArt() const { return FBlatt ? FBlatt->BlattArt() : 0; }

// Takes ownership like the region's PutFuellung, and ignores nil and the fill already held for the
// same reason.
void TLayoutBasisSeite::SetFuellung(TFillInfo* Value)
{
    if (Value && Value != FFuellung.get())
        FFuellung.reset(Value);
}

void TLayoutBasisSeite::PutFontInfo(const TFontInfo* Value) { FFontInfo->Assign(Value); }

float TLayoutBasisSeite::CalcBreite() const { return FLayout ? FLayout->Breite() : 0; }
float TLayoutBasisSeite::CalcHoehe() const { return FLayout ? FLayout->Hoehe() : 0; }

TFontInfo* TLayoutBasisSeite::CalcCurrentFontInfo() const
{
    // Last step of the font lookup: an inheriting page takes the layout's font, and a page without
    // a layout its own.
    return FUseParentFont && FLayout ? FLayout->FontInfo() : FFontInfo.get();
}

TFontInfo* TLayoutBasisSeite::CalcParentFontInfo() const { return FLayout ? FLayout->FontInfo() : nullptr; }

void TLayoutBasisSeite::AddBereich(TLayoutBereich* Bereich) { FBereiche->Add(Bereich); }

int32_t TLayoutBasisSeite::AnzahlBereiche() const { return FBereiche->ItemCount(); }

TLayoutBereich* TLayoutBasisSeite::GetBereiche(int32_t Index) const
{
    // An index out of range gives nil, so callers may probe for a region without checking the
    // count first.
    return Index >= 0 && Index < FBereiche->ItemCount() ? FBereiche->ItemAs<TLayoutBereich>(Index) : nullptr;
}

void TLayoutBasisSeite::SetBereiche(int32_t Index, TLayoutBereich* Value)
{
    if (Index >= 0 && Index < FBereiche->ItemCount())
        FBereiche->SetItems(Index, Value);
}

void TLayoutBasisSeite::DelBereich(int32_t Index)
{
    if (Index >= 0 && Index < FBereiche->ItemCount())
        FBereiche->Delete(Index);
}

// The first region containing the point wins where regions touch or overlap. A point outside them
// all falls back to region 0, so the result is nil only for a page without regions.
TLayoutBereich* TLayoutBasisSeite::GetBereich(float X, float Y) const
{
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        if (GetBereiche(i)->PtIsInBereichRect(TGPPointF{X, Y}))
            return GetBereiche(i);
    return GetBereiche(0);
}

float TLayoutBasisSeite::DruckBreite() const { return FLayout ? FLayout->DruckBreite() : 0; }
float TLayoutBasisSeite::DruckHoehe() const { return FLayout ? FLayout->DruckHoehe() : 0; }

void TLayoutBasisSeite::TrimBleed(TGPRectF& Rect, TAnschnSeiten Sides, bool Gedreht) const
{
    if (FLayout)
        FLayout->TrimBleed(Rect, Sides, Gedreht);
}

void TLayoutBasisSeite::ExtendBleed(TGPRectF& Rect, TAnschnSeiten Sides) const
{
    if (FLayout)
        FLayout->ExtendBleed(Rect, Sides);
}

void TLayoutBasisSeite::PaintInnereMarkierungen(TMyGraphics* Graphics)
{
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->PaintMarkierungen(Graphics, false, false);
}

void TLayoutBasisSeite::SetDefaultValues()
{
    // Resets the regions too, which discards their own fonts, fills and margins.
    FFuellung->Reset(bfVertM, 0xFF00FFFF, 0xFF0000FF, false);
    FUseParentFont = true;
    SetArial10(FFontInfo.get());
    FFontInfo->SetStyle({});
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->SetDefaultValues();
}

void TLayoutBasisSeite::RemoveImagePathInfos()
{
    FFuellung->RemoveImagePathInfos();
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->RemoveImagePathInfos();
}

void TLayoutBasisSeite::UpdateUsedResources()
{
    FFuellung->UpdateUsedStruktur();
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->UpdateUsedResources();
}

void TLayoutBasisSeite::_Read(TReader* Reader)
{
    FFuellung->Read(Reader);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader->ReadBoolean();
    // The record holds no region count: as many are read as the page has now, in pool order. The
    // regions must therefore match those present when the file was written.
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->_Read(Reader);
}

void TLayoutBasisSeite::_Write(TWriter* Writer)
{
    FFuellung->Write(Writer);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->_Write(Writer);
}

// Copies the page's look and rectangles. Regions, index and the links to layout and sheet are not
// touched.
void TLayoutBasisSeite::Assign(const TLayoutBasisSeite* Source)
{
    if (!Source || Source == this)
        return;
    FFuellung->Copy(Source->FFuellung.get());
    FFontInfo->Assign(Source->FFontInfo.get());
    FUseParentFont = Source->FUseParentFont;
    FFullRect = Source->FFullRect;
    FFillRect = Source->FFillRect;
}

void TLayoutBasisSeite::ChangeSize(float Breite, float Hoehe) { FFillRect = TGPRectF{0, 0, Breite, Hoehe}; }

void TLayoutBasisSeite::FillBereiche(TBereichListe& Strings) const
{
    Strings.Clear();
    // The list receives plain pointers to the page's regions, so it must be refilled after regions
    // are deleted or replaced.
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        Strings.AddObject(GetBereiche(i)->Name(), GetBereiche(i));
}

void TLayoutBasisSeite::PaintHintergrund(TMyGraphics* Graphics)
{
    if (AnsichtFlags.DesignView)
        return;
    // The page fill goes first, as the regions' fills lie on top of it.
    FFuellung->Fill(Graphics, FFillRect, false);
    for (int32_t i = 0; i < FBereiche->ItemCount(); ++i)
        GetBereiche(i)->PaintHintergrund(Graphics);
}

void TLayoutBasisSeite::PaintHintergrund(TMyGraphics* Graphics, const TGPRectF& FillRect)
{
    FFuellung->Fill(Graphics, FillRect, false);
}

// Paints the part of the page fill that lies behind one region, with that region's corner at the
// origin.
void TLayoutBasisSeite::PaintHintergrund(TMyGraphics* Graphics, TLayoutBereich* Bereich)
{
    if (!FFuellung->DoFill() || AnsichtFlags.DesignView || !Bereich)
        return;
    TGraphicsStateGuard guard(Graphics);
    // After the shift, clip and fill use page coordinates: with an offset of 500, page x 500 lands
    // on 0. Filling the whole FFillRect keeps a gradient running across the page, of which the
    // clip leaves the region's section.
    Graphics->TranslateTransform(-Bereich->OffsetX(), -Bereich->OffsetY());
    Graphics->SetClip(TGPRectF{Bereich->OffsetX(), Bereich->OffsetY(), Bereich->Breite(), Bereich->Hoehe()},
                      CombineModeReplace);
    FFuellung->Fill(Graphics, FFillRect, false);
}

// ================================================================ sheet kind

TLayoutBlatt::TLayoutBlatt(TLayoutBasis*, TBlattArt BlattArt) : FBlattArt(BlattArt) {}

TLayoutBlatt::~TLayoutBlatt()
{
    // The slot is emptied before the page is deleted, so Seite() returns nil for it if called
    // while the page is being destroyed.
    for (TLayoutBasisSeite*& seite : FSeiten) {
        TLayoutBasisSeite* page = seite;
        seite = nullptr;
        delete page;
    }
}

TLayoutBasisSeite* TLayoutBlatt::Seite(int32_t Index) const
{
    return Index >= 0 && Index < static_cast<int32_t>(FSeiten.size()) ? FSeiten[static_cast<size_t>(Index)] : nullptr;
}

// The sheet kind owns the page from now on and deletes it in its destructor. The page's index is
// its position in FSeiten.
void TLayoutBlatt::AddSeite(TLayoutBasisSeite* Seite)
{
    Seite->SetIndex(static_cast<int32_t>(FSeiten.size()));
    FSeiten.push_back(Seite);
}

// Removes the page without deleting it, so ownership returns to the caller. The remaining pages
// are renumbered to keep index and position equal.
void TLayoutBlatt::DelSeite(TLayoutBasisSeite* Seite)
{
    const auto it = std::find(FSeiten.begin(), FSeiten.end(), Seite);
    if (!Seite || it == FSeiten.end())
        return;
    FSeiten.erase(it);
    for (size_t i = 0; i < FSeiten.size(); ++i)
        FSeiten[i]->SetIndex(static_cast<int32_t>(i));
}

TLayoutBereich* TLayoutBlatt::GetBereich(int32_t Bereich) const
{
    // Looks at the first page alone; nil without pages or for an index out of range.
    return FSeiten.empty() ? nullptr : FSeiten.front()->GetBereiche(Bereich);
}

int32_t TLayoutBlatt::AnzAlleLayer() const
{
    int32_t n = 0;
    for (const TLayoutBasisSeite* seite : FSeiten)
        n += seite->AnzLayer();
    return n;
}

// Pages read one after another from the same stream with no separator, so their number and order
// must equal those used by WriteLayer.
void TLayoutBlatt::ReadLayer(TReader* Reader)
{
    for (TLayoutBasisSeite* seite : FSeiten)
        seite->ReadLayer(Reader);
}

void TLayoutBlatt::WriteLayer(TWriter* Writer)
{
    for (TLayoutBasisSeite* seite : FSeiten)
        seite->WriteLayer(Writer);
}

void TLayoutBlatt::RemoveImagePathInfos()
{
    for (TLayoutBasisSeite* seite : FSeiten)
        seite->RemoveImagePathInfos();
}

void TLayoutBlatt::UpdateUsedResources()
{
    for (TLayoutBasisSeite* seite : FSeiten)
        seite->UpdateUsedResources();
}

void TLayoutBlatt::Reset()
{
    for (TLayoutBasisSeite* seite : FSeiten)
        seite->SetDefaultValues();
}

bool TLayoutBlatt::ReadSeiten(TReader* Reader)
{
    // Files before 28 do not store pages per sheet kind; TLayoutBasis::ReadSeiten handles those.
    if (Reader->SubVersion() >= 28)
        for (TLayoutBasisSeite* seite : FSeiten)
            seite->_Read(Reader);
    return true;
}

void TLayoutBlatt::WriteSeiten(TWriter* Writer)
{
    // The True and the kind number are consumed by TLayoutBasis::ReadBlattArten, so ReadSeiten
    // starts directly with the pages.
    Writer->WriteBoolean(true);
    Writer->WriteInteger(int32_t(FBlattArt));
    for (TLayoutBasisSeite* seite : FSeiten)
        seite->_Write(Writer);
}

bool TLayoutBlatt::_Read(TReader* Reader)
{
    const bool result = ReadSeiten(Reader);
    MoveProgress(Reader);
    return result;
}

// ================================================================ root

TLayoutBasis::TLayoutBasis()
    : FFontInfo(std::make_unique<TFontInfo>()), FRaender(std::make_unique<TGPGraphicsPath>(FillModeAlternate)),
      FBlattArten(std::make_unique<TObjPool>(&CompareSortIdx, nullptr, true))
{
    // The subclass's defaults are applied by the subclass's constructor: a base constructor cannot
    // reach them.
    TLayoutBasis::SetDefault();
}

TLayoutBasis::~TLayoutBasis()
{
    if (TheDocumentLayout == this)
        TheDocumentLayout = nullptr;
}

void TLayoutBasis::PutFontInfo(const TFontInfo* Value) { FFontInfo->Assign(Value); }

// Linear search by kind, not by position; nil when the layout lacks that kind.
TLayoutBlatt* TLayoutBasis::GetBlatt(TBlattArt BlattArt) const
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        if (FBlattArten->ItemAs<TLayoutBlatt>(i)->BlattArt() == BlattArt)
            return FBlattArten->ItemAs<TLayoutBlatt>(i);
    return nullptr;
}

// The pool keeps the new sheet kind; the returned pointer is valid until Clear or the layout's
// end.
TLayoutBlatt* TLayoutBasis::AddBlattArt(TBlattArt BlattArt)
{
    TLayoutBlatt* blatt = CreateBlatt(BlattArt);
    FBlattArten->Add(blatt);
    return blatt;
}

void TLayoutBasis::Clear() { FBlattArten->Clear(); }

TLayoutBasisSeite* TLayoutBasis::GetSeite(int32_t BlattArt, int32_t SeitenIdx) const
{
    // Checked before the narrowing cast, so a value such as -1 or 256 cannot be mistaken for an
    // existing kind.
    if (BlattArt < 0 || BlattArt > 255)
        return nullptr;
    const TLayoutBlatt* blatt = GetBlatt(static_cast<TBlattArt>(BlattArt));
    return blatt ? blatt->Seite(SeitenIdx) : nullptr;
}

TLayoutBereich* TLayoutBasis::GetBereich(int32_t BlattArt, int32_t SeitenIdx, int32_t Bereich) const
{
    const TLayoutBasisSeite* seite = GetSeite(BlattArt, SeitenIdx);
    // The region index is a byte.
    return seite && Bereich >= 0 && Bereich <= 255 ? seite->GetBereiche(Bereich) : nullptr;
}

int32_t TLayoutBasis::AnzAlleLayer() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        n += FBlattArten->ItemAs<TLayoutBlatt>(i)->AnzAlleLayer();
    return n;
}

void TLayoutBasis::RemoveImagePathInfos()
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        FBlattArten->ItemAs<TLayoutBlatt>(i)->RemoveImagePathInfos();
}

void TLayoutBasis::UpdateUsedResources()
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        FBlattArten->ItemAs<TLayoutBlatt>(i)->UpdateUsedResources();
}

void TLayoutBasis::Reset()
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        FBlattArten->ItemAs<TLayoutBlatt>(i)->Reset();
}

void TLayoutBasis::ReadLayer(TReader* Reader)
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        FBlattArten->ItemAs<TLayoutBlatt>(i)->ReadLayer(Reader);
}

void TLayoutBasis::WriteLayer(TWriter* Writer)
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        FBlattArten->ItemAs<TLayoutBlatt>(i)->WriteLayer(Writer);
}

// Bleed widths count only while bleed is switched on: 1000 with 50 on both sides prints as 900,
// and as 1000 when it is off.
float TLayoutBasis::DruckBreite() const { return FAnschnitte ? FBreite - FAnschnLinks - FAnschnRechts : FBreite; }

float TLayoutBasis::DruckHoehe() const { return FAnschnitte ? FHoehe - FAnschnOben - FAnschnUnten : FHoehe; }

TGPRectF TLayoutBasis::GetPageRect() const { return TGPRectF{0, 0, FBreite, FHoehe}; }

TGPRectF TLayoutBasis::GetBlattRect() const
{
    // The printed area in its place on the page, inset by the left and top bleed; GetPrintRect has
    // the same size but starts at 0,0.
    return FAnschnitte ? TGPRectF{FAnschnLinks, FAnschnOben, DruckBreite(), DruckHoehe()} : GetPageRect();
}

TGPRectF TLayoutBasis::GetPrintRect() const { return TGPRectF{0, 0, DruckBreite(), DruckHoehe()}; }
TGPRectF TLayoutBasis::SeitenHaelfteOben() const { return TGPRectF{0, 0, FBreite, FHoehe / 2}; }
TGPRectF TLayoutBasis::SeitenHaelfteUnten() const { return TGPRectF{0, FHoehe / 2, FBreite, FHoehe / 2}; }

void TLayoutBasis::TrimBleed(TGPRectF& Rect, TAnschnSeiten Sides, bool Gedreht) const
{
    AnschnittBreiten().Trim(Rect, Sides, Gedreht);
}

void TAnschnittBreiten::Trim(TGPRectF& Rect, TAnschnSeiten Sides, bool Gedreht) const
{
    if (!An)
        return;
    // A half turn brings the right bleed to the left edge and the lower one to the top. With Links
    // 50 and Rechts 30, a turned rectangle of width 1000 at 0 becomes X 30 and width 920. The side
    // flags are exchanged in the same way, so width and flag always belong to the same side.
    const float startX = Gedreht ? Rechts : Links, endX = Gedreht ? Links : Rechts;
    const float startY = Gedreht ? Unten : Oben, endY = Gedreht ? Oben : Unten;
    const bool hasStartX = Sides & (Gedreht ? asRechts : asLinks), hasEndX = Sides & (Gedreht ? asLinks : asRechts);
    const bool hasStartY = Sides & (Gedreht ? asUnten : asOben), hasEndY = Sides & (Gedreht ? asOben : asUnten);
    if (hasStartX) {
        // At the starting edge the origin moves and the size shrinks by the same amount, which
        // keeps the far edge in place.
        Rect.X += startX;
        Rect.Width -= startX;
    }
    if (hasEndX)
        Rect.Width -= endX;
    if (hasStartY) {
        Rect.Y += startY;
        Rect.Height -= startY;
    }
    if (hasEndY)
        Rect.Height -= endY;
}

TLayoutBlatt* TLayoutBasis::CreateBlatt(TBlattArt BlattArt) { return new TLayoutBlatt(this, BlattArt); }

// Attached to the first page of kind 0, or to none if that is missing; the caller owns it.
// _ReadV12 uses one as a temporary holder.
TLayoutBereich* TLayoutBasis::CreateBereich() { return new TLayoutBereich(0, GetSeite(0, 0), 0, QString(), QString()); }

void TLayoutBasis::PutSelBlattFormat(TSheetSize Value)
{
    if (Value == FSelBlattFormat)
        return;
    // A new choice also becomes the current format; choosing the same value again leaves a
    // differing current format untouched.
    FSelBlattFormat = Value;
    FAktBlattFormat = Value;
}

void TLayoutBasis::SetDefault()
{
    FFontInfo->SetDefault();
    FAnschnitte = false;
    // Bleed widths are preset to 5 mm although bleed is off, so switching it on starts with usable
    // values.
    FAnschnLinks = FAnschnRechts = FAnschnOben = FAnschnUnten = 50;
    FAddAnschnitte = true;
    FSchnittmarken = true;
    FSchnittmFarbe = 0xFFC0C0C0;
    FAvailSheetSizes = true;
    // The hook may be unset, in which case no printer name is stored.
    FSelDrucker = CurrentPrinterNameHook ? CurrentPrinterNameHook() : QString();
    FSelBlattFormat = ssUnknown;
}

// Copies the layout's own settings; sheet kinds, pages and regions are not included.
void TLayoutBasis::Assign(const TLayoutBasis* Source)
{
    if (!Source || Source == this)
        return;
    FBreite = Source->FBreite;
    FHoehe = Source->FHoehe;
    FAnschnitte = Source->FAnschnitte;
    FAnschnLinks = Source->FAnschnLinks;
    FAnschnRechts = Source->FAnschnRechts;
    FAnschnOben = Source->FAnschnOben;
    FAnschnUnten = Source->FAnschnUnten;
    FAddAnschnitte = Source->FAddAnschnitte;
    FSchnittmarken = Source->FSchnittmarken;
    FSchnittmFarbe = Source->FSchnittmFarbe;
    FAvailSheetSizes = Source->FAvailSheetSizes;
    FSelDrucker = Source->FSelDrucker;
    FSelBlattFormat = Source->FSelBlattFormat;
    FAktBlattFormat = Source->FAktBlattFormat;
    FFontInfo->Assign(Source->FFontInfo.get());
    // The path object is kept and its contents replaced: without the reset the source's outline
    // would be added to the old one.
    FRaender->Reset();
    FRaender->AddPath(Source->FRaender.get(), false);
}

void TLayoutBasis::FillBereiche(TBlattArt BlattArt, TBereichListe& Strings) const
{
    // Cleared before the lookup, so an unknown sheet kind leaves an empty list rather than the old
    // entries.
    Strings.Clear();
    const TLayoutBasisSeite* seite = GetSeite(BlattArt, 0);
    if (seite)
        for (int32_t i = 0; i < seite->AnzahlBereiche(); ++i)
            Strings.AddObject(seite->GetBereiche(i)->Name(), seite->GetBereiche(i));
}

// ---- records

bool TLayoutBasis::_Read(TReader* Reader)
{
    // Errors from damaged records end here as False. Values read before the failure stay in the
    // layout, so the caller should not go on using it as loaded.
    try {
        if (Reader->SubVersion() >= 3)
            ReadLayout(Reader);
        else
            _ReadV2(Reader);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TLayoutBasis::ReadLayout(TReader* Reader)
{
    const int32_t sub = Reader->SubVersion();
    if (sub <= 12) {
        _ReadV12(Reader);
        return;
    }
    FBreite = ReadLayoutSize(Reader);
    FHoehe = ReadLayoutSize(Reader);
    FFontInfo->Read(Reader);
    // Blocks were added over time, and each is read only from the sub-version that introduced it.
    // For older files the fields keep what they had before reading.
    if (sub >= 20) {
        FAnschnitte = Reader->ReadBoolean();
        FAnschnLinks = static_cast<float>(Reader->ReadFloat());
        FAnschnRechts = static_cast<float>(Reader->ReadFloat());
        FAnschnOben = static_cast<float>(Reader->ReadFloat());
        FAnschnUnten = static_cast<float>(Reader->ReadFloat());
    }
    if (sub >= 21)
        FAddAnschnitte = Reader->ReadBoolean();
    // Files of 24 to 26 lack this switch and get False; before 24 the field is not changed.
    if (sub >= 27)
        FAvailSheetSizes = Reader->ReadBoolean();
    else if (sub >= 24)
        FAvailSheetSizes = false;
    if (sub >= 24) {
        FSelDrucker = Reader->ReadString();
        const int32_t sel = Reader->ReadInteger(), akt = Reader->ReadInteger();
        // An unknown format number is turned into ssUnknown instead of rejecting the file.
        FSelBlattFormat = sel >= ssUnknown && sel <= ssDIN_A3P ? TSheetSize(sel) : ssUnknown;
        FAktBlattFormat = akt >= ssUnknown && akt <= ssDIN_A3P ? TSheetSize(akt) : ssUnknown;
        FSchnittmarken = Reader->ReadBoolean();
        // Read as 64 bits because an opaque colour exceeds the signed 32-bit range: 0xFFC0C0C0 is
        // 4290822336.
        FSchnittmFarbe = static_cast<uint32_t>(Reader->ReadInt64());
    }
    if (sub >= 28)
        ReadBlattArten(Reader);
    else
        ReadSeiten(Reader);
}

void TLayoutBasis::ReadSeiten(TReader* Reader)
{
    // Sub-versions 13 to 27 hold the pages of sheet kind 0 directly, with neither marker nor kind
    // number.
    if (const TLayoutBlatt* blatt = GetBlatt(0))
        for (TLayoutBasisSeite* seite : blatt->Seiten())
            seite->_Read(Reader);
}

void TLayoutBasis::ReadBlattArten(TReader* Reader)
{
    for (int32_t index = 0; Reader->ReadBoolean(); ++index) {
        // The stored kind is skipped: records are matched by position, so the sheet kinds must
        // stand in the order in which they were written. More records than kinds is treated as
        // damage; missing ones leave the remaining kinds unchanged.
        Reader->ReadInteger();
        if (index >= FBlattArten->ItemCount())
            LayoutError();
        FBlattArten->ItemAs<TLayoutBlatt>(index)->_Read(Reader);
    }
}

void TLayoutBasis::_ReadV12(TReader* Reader)
{
    // In these files the layout itself was stored as a region record. A temporary region reads it,
    // and its size goes to the layout, its font to layout and page, and its fill to the page. The
    // page's real regions follow in the same form.
    std::unique_ptr<TLayoutBereich> bereich(CreateBereich());
    bereich->_ReadV12(Reader);
    FBreite = bereich->Breite();
    FHoehe = bereich->Hoehe();
    FFontInfo->Assign(bereich->DefinedFontInfo());
    TLayoutBasisSeite* seite = GetSeite(0, 0);
    if (!seite)
        return;
    seite->Fuellung()->Copy(bereich->Fuellung());
    seite->PutFontInfo(bereich->DefinedFontInfo());
    bereich.reset();
    for (int32_t i = 0; i < seite->AnzahlBereiche(); ++i)
        seite->GetBereiche(i)->_ReadV12(Reader);
}

// Writes the newest form without version tests, so its order must equal the path through
// ReadLayout on which every version condition holds.
void TLayoutBasis::WriteLayout(TWriter* Writer)
{
    Writer->WriteFloat(FBreite);
    Writer->WriteFloat(FHoehe);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FAnschnitte);
    Writer->WriteFloat(FAnschnLinks);
    Writer->WriteFloat(FAnschnRechts);
    Writer->WriteFloat(FAnschnOben);
    Writer->WriteFloat(FAnschnUnten);
    Writer->WriteBoolean(FAddAnschnitte);
    Writer->WriteBoolean(FAvailSheetSizes);
    Writer->WriteString(FSelDrucker);
    Writer->WriteInteger(int32_t(FSelBlattFormat));
    Writer->WriteInteger(int32_t(FAktBlattFormat));
    Writer->WriteBoolean(FSchnittmarken);
    Writer->WriteInteger(static_cast<int64_t>(FSchnittmFarbe));
    WriteBlattArten(Writer);
}

void TLayoutBasis::WriteBlattArten(TWriter* Writer)
{
    for (int32_t i = 0; i < FBlattArten->ItemCount(); ++i)
        FBlattArten->ItemAs<TLayoutBlatt>(i)->_Write(Writer);
    // Takes the place of the next record's leading True and ends the loop in ReadBlattArten.
    Writer->WriteBoolean(false);
}
