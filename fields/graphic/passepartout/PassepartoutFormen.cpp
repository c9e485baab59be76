/*
 * Turns a form number and its settings into an outline. A single catalogue holds one shared
 * TPassepartoutForm per number, built on first use together with its picker picture. Each
 * TPassepartoutInfo points to a form there without owning it and adds its own settings; CreatePath
 * passes both to CreateFormPath, which draws the form directly or through a catalogue shape. The
 * info caches the last path for one rectangle, and changes to the settings drop it through their
 * change handlers.
 */
#include "fields/graphic/passepartout/PassepartoutFormen.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/ShapeFormen.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "shapes/ExtPolygon.h"
#include "ui/controls/grid/BitmapGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The catalogue shape of each form from pptRectHKoncav on, in form order. Two forms take a shape of
// another name: pptKreuz02 the cross 236, pptKissen2 the cushion 257.
constexpr std::array<uint16_t, PassepartoutFormCount - FirstShapeForm> ShapeOfForm = {
    6, 7, 8, 9, 10, 11, 92, 93, 94, 95, 96, 97, 98, 99, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
    50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85,
    86, 87, 405, 425, 426, 427, 429, 430, 431, 432, 110, 111, 112, 236, 255, 392, 393, 394, 113, 114, 115, 116, 117,
    118, 119, 120, 121, 122, 123, 124, 125, 323, 324, 325, 326, 327, 331, 332, 129, 130, 131, 132, 133, 134, 135,
    136, 137, 138, 139, 140, 141, 142, 155, 156, 157, 158, 171, 172, 173, 174, 313, 314, 315, 316, 159, 160, 161,
    162, 200, 201, 202, 203, 306, 166, 167, 168, 317, 307, 308, 170, 335, 337, 415, 417, 176, 221, 257, 260, 262,
    263, 264, 265, 266, 267, 268, 303, 269, 270, 271, 191, 192, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283,
    284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 424, 404, 433,
    434, 435};

constexpr int32_t BitmapWidth = 67, BitmapHeight = 80;

// Never returns, so Read can use the form after its null test without a further branch.
[[noreturn]] void LayoutFehler() { throw EReadError(QStringLiteral("Fehler in Layout-Datei!")); }

// The settings' own Assign hands over the source's change handler too; this one keeps the target's.
template <class TSettings>
void AssignKeepingHandler(TSettings& Target, const TSettings& Source)
{
    // The handler is a DropPath lambda bound to the target's own info. With the source's handler
    // in its place, a later change would drop the source's path instead, and would reach a dead
    // object once the source is gone.
    TNotifyEvent eigener = Target.OnChanged;
    Target.Assign(Source);
    Target.OnChanged = std::move(eigener);
    if (Target.OnChanged)
        Target.OnChanged(&Target);
}

} // namespace

// The table is indexed from FirstShapeForm, so that form gives entry 0, shape 6, and the form six
// places on gives 92. A new form needs its entry at the matching position: a missing one at the
// end compiles and reads as 0. Numbers outside the table give esfUserForm.
TGPExtShapeForm PassepartoutShape(int32_t PPTyp)
{
    if (PPTyp < FirstShapeForm || PPTyp >= PassepartoutFormCount)
        return esfUserForm;
    return TGPExtShapeForm(ShapeOfForm[size_t(PPTyp - FirstShapeForm)]);
}

// ---------------------------------------------------------------- TPassepartoutForm

TPassepartoutForm::TPassepartoutForm(TPassepartoutTyp PPTyp) : FPPTyp(PPTyp)
{
    if (PPTyp >= FirstShapeForm)
        FPolygon = std::make_unique<TGPExtPolygon>(int32_t(PassepartoutShape(PPTyp)));
}

TPassepartoutForm::~TPassepartoutForm() = default;

// Names the forms whose shape can be altered, and along which sides. Any result but eavNone makes
// ApplyForm create a private shape.
TGPExtAlterValues TPassepartoutForm::GetAlterValues() const
{
    switch (FPPTyp) {
    case pptRectHKoncav:
    case pptRectHKonvex: return eavLeftRight;
    case pptRectVKoncav:
    case pptRectVKonvex: return eavTopBottom;
    case pptRectKoncav:
    case pptRectKonvex: return eavSides;
    default: return eavNone;
    }
}

// Returns a path of the caller's own, never null; an empty rectangle gives a path without points.
// Info has to be set to this form, since the shape is taken from it.
std::unique_ptr<TGPGraphicsPath> TPassepartoutForm::CreateFormPath(const TGPRectF& R,
                                                                   const TPassepartoutInfo& Info) const
{
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    if (R.IsEmptyArea())
        return path;
    const float kerbe = Info.Rundungen()->RundungA();
    switch (FPPTyp) {
    case pptRechteck: path->AddRectangle(R); break;
    case pptRoundRect: AddFormRoundRect(path.get(), R, *Info.Rundungen()); break;
    case pptAchteck: AddFormAchteck(path.get(), R, *Info.Rundungen()); break;
    case pptOval: AddFormOval(path.get(), R); break;
    case pptEllipse: path->AddEllipse(R); break;
    case pptRaute: AddFormRaute(path.get(), R); break;
    case pptSechseckH: AddFormSechseckH(path.get(), R); break;
    case pptSechseckV: AddFormSechseckV(path.get(), R); break;
    case pptPolygon: AddFormPolygon(path.get(), R, *Info.FormInfos()); break;
    case pptSternPoly: AddFormSternPoly(path.get(), R, *Info.FormInfos()); break;
    case pptSternKonkav: AddFormSternKonkav(path.get(), R, *Info.FormInfos()); break;
    case pptSternWeihn: AddFormSternWeihn(path.get(), R, *Info.FormInfos()); break;
    case pptKreuz1: AddFormKreuz1(path.get(), R, *Info.FormInfos(), kerbe); break;
    case pptKreuz2: AddFormKreuz2(path.get(), R, *Info.FormInfos(), kerbe); break;
    case pptKreuz3: AddFormKreuz3(path.get(), R, *Info.FormInfos(), kerbe); break;
    case pptKissen: AddFormKissen(path.get(), R, *Info.Buchtungen()); break;
    case pptZylinder: AddFormZylinder(path.get(), R, *Info.Buchtungen()); break;
    default:
        // The shape comes from Info rather than FPolygon, because an info with altered values
        // carries its own.
        if (const TGPExtPolygon* shape = Info.Shape())
            shape->AddPath(path.get(), R);
        break;
    }
    return path;
}

void TPassepartoutForm::CreateBitmap(const TPassepartoutInfo& Info)
{
    auto bitmap = std::make_unique<TGPBitmap>(BitmapWidth, BitmapHeight, PixelFormat24bppRGB);
    {
        // The block ends the graphics object before the bitmap is handed over, so nothing is still
        // drawing on it.
        TMyGraphics g(bitmap.get());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0xFFFFFFFF);
        // The margin of 2 pixels leaves room for the pen, which is 2 wide and reaches 1 pixel past
        // the outline.
        const std::unique_ptr<TGPGraphicsPath> path =
            CreateFormPath(TGPRectF{2, 2, BitmapWidth - 4, BitmapHeight - 4}, Info);
        const TGPSolidBrush grau(0xFFDCDCDC);
        const TGPPen gruen(0xFF228B22, 2.0f);
        g.FillPath(&grau, path.get());
        g.DrawPath(&gruen, path.get());
    }
    FBitmap = std::move(bitmap);
}

// ---------------------------------------------------------------- TPassepartoutFormen

TPassepartoutFormen::TPassepartoutFormen()
    : FItems(std::make_unique<TObjPool>(
          [](TObject* A, TObject* B) {
              return int32_t(static_cast<TPassepartoutForm*>(A)->PPTyp()) -
                  int32_t(static_cast<TPassepartoutForm*>(B)->PPTyp());
          },
          TObjPoolGetString{}, true))
{
    // Sorting is off while the forms are added in ascending order, and switched on once at the
    // end. GetForm relies on the result: index equals number.
    FItems->SwitchSorted(false);
    for (int32_t n = 0; n < PassepartoutFormCount; ++n)
        FItems->Add(new TPassepartoutForm(TPassepartoutTyp(n)));
    FItems->SwitchSorted(true);
    // The picker pictures show every form with the same sample settings.
    TPassepartoutInfo muster(GetItem(0));
    // The sample info works with form pointers from GetItem. Going through SetPPTyp or
    // PassepartoutFormen() would enter the static catalogue again while it is still being
    // constructed.
    muster.FormInfos()->SetSchaerfe(25);
    muster.FormInfos()->SetRelativ(true);
    muster.FormInfos()->SetRelValue(25);
    muster.Rundungen()->SetRundungA(10);
    muster.Buchtungen()->SetBuchtungO(15);
    muster.Buchtungen()->SetBuchtungU(15);
    for (int32_t n = 0; n < PassepartoutFormCount; ++n) {
        TPassepartoutForm* form = GetItem(n);
        muster.SetPPForm(form);
        form->CreateBitmap(muster);
    }
}

TPassepartoutFormen::~TPassepartoutFormen() = default;

int32_t TPassepartoutFormen::Count() const { return FItems->Count(); }

TPassepartoutForm* TPassepartoutFormen::GetItem(int32_t Idx) const
{
    return static_cast<TPassepartoutForm*>(FItems->GetItems(Idx));
}

// The list holds every number once, sorted: the form of a number stands at that index.
TPassepartoutForm* TPassepartoutFormen::GetForm(int32_t Value) const
{
    // Null for an unknown number leaves the reaction to the caller: Read raises an error,
    // SetPPForm keeps the present form.
    if (Value < 0 || Value >= Count())
        return nullptr;
    return GetItem(Value);
}

void TPassepartoutFormen::FillBitmapGrid(TBitmapGrid* Grid) const
{
    std::vector<intptr_t> werte;
    werte.reserve(size_t(Count()));
    // The grid's values are the form pointers themselves, which stay valid as long as the
    // catalogue lives.
    for (int32_t n = 0; n < Count(); ++n)
        werte.push_back(reinterpret_cast<intptr_t>(GetItem(n)));
    Grid->Fill(werte);
}

TPassepartoutFormen* PassepartoutFormen()
{
    // Built on the first call, with the initialisation guarded by the language against concurrent
    // callers, and kept until the program ends, so infos may hold plain pointers to its forms.
    static TPassepartoutFormen katalog;
    return &katalog;
}

// ---------------------------------------------------------------- TPassepartoutInfo

TPassepartoutInfo::TPassepartoutInfo(TPassepartoutTyp PPTyp) : TPassepartoutInfo(PassepartoutFormen()->GetForm(PPTyp))
{
}

// PPForm must not be null, as ApplyForm uses it at once. The handlers capture this object's
// address, which is why copying goes through Assign.
TPassepartoutInfo::TPassepartoutInfo(TPassepartoutForm* PPForm)
    : FPPForm(PPForm), FFormInfos(DropPath()), FRundungen(DropPath()), FBuchtungen(DropPath())
{
    ApplyForm();
}

TPassepartoutInfo::TPassepartoutInfo(const TPassepartoutInfo* Source) : TPassepartoutInfo(Source->FPPForm)
{
    Assign(Source);
}

TPassepartoutInfo::TPassepartoutInfo(TReader* Reader) : TPassepartoutInfo(PassepartoutFormen()->GetForm(0))
{
    Read(Reader);
}

TPassepartoutInfo::~TPassepartoutInfo() = default;

TNotifyEvent TPassepartoutInfo::DropPath()
{
    return [this](TObject*) { Invalidate(); };
}

void TPassepartoutInfo::ApplyForm()
{
    // A form with alter values gets a shape of its own: the catalogue's stays as it was made.
    if (FPPForm->GetAlterValues() != eavNone)
        FOwnShape = std::make_unique<TGPExtPolygon>(int32_t(PassepartoutShape(FPPForm->PPTyp())));
    else
        FOwnShape.reset();
    // The previous own shape has just been freed, so the infos need the new pointer at once, or
    // null for a form without alter values.
    FShapeInfos.SetParent(FOwnShape.get());
    FShapeInfos.UpdatePolygon();
}

void TPassepartoutInfo::UpdateShape()
{
    // FShapeInfos gets no DropPath handler in the constructor, unlike the other settings, so a
    // change to it takes effect through this call.
    FShapeInfos.UpdatePolygon();
    Invalidate();
}

const TGPExtPolygon* TPassepartoutInfo::Shape() const
{
    // Null when the form has no polygon and is drawn directly.
    return FOwnShape ? FOwnShape.get() : FPPForm->Polygon();
}

void TPassepartoutInfo::SetPPForm(TPassepartoutForm* Value)
{
    if (!Value || Value == FPPForm)
        return;
    FPPForm = Value;
    ApplyForm();
    Invalidate();
}

void TPassepartoutInfo::SetPPTyp(int32_t Value)
{
    if (Value == int32_t(PPTyp()))
        return;
    // An unknown number yields null here, which SetPPForm ignores, so the form stays.
    SetPPForm(PassepartoutFormen()->GetForm(Value));
}

std::unique_ptr<TGPGraphicsPath> TPassepartoutInfo::CreatePath(const TGPRectF& PathRect) const
{
    return FPPForm->CreateFormPath(PathRect, *this);
}

// The result belongs to the cache and is valid until Invalidate or a call with another rectangle.
// Alternating between two rectangles rebuilds the path every time; CreatePath suits such side
// uses.
TGPGraphicsPath* TPassepartoutInfo::GetFormPath(const TGPRectF& PathRect)
{
    if (!FFormPath || !SameRectF(PathRect, FFormRect)) {
        FFormPath = CreatePath(PathRect);
        FFormRect = PathRect;
    }
    return FFormPath.get();
}

// FFormRect may stay, since a missing path alone forces the rebuild.
void TPassepartoutInfo::Invalidate() { FFormPath.reset(); }

void TPassepartoutInfo::Assign(const TPassepartoutInfo* Source)
{
    if (!Source || Source == this)
        return;
    // The form is set directly instead of through SetPPForm, so ApplyForm runs once, after
    // FShapeInfos holds the new values. The handlers fired in between merely drop the path and
    // build nothing from half-copied settings.
    FPPForm = Source->FPPForm;
    FDellung = Source->FDellung;
    AssignKeepingHandler(FFormInfos, Source->FFormInfos);
    AssignKeepingHandler(FRundungen, Source->FRundungen);
    AssignKeepingHandler(FBuchtungen, Source->FBuchtungen);
    FShapeInfos.Assign(Source->FShapeInfos);
    ApplyForm();
    Invalidate();
}

void TPassepartoutInfo::Read(TReader* Reader)
{
    // The number is checked before any member changes, so an unknown form leaves this info's
    // settings as they were.
    TPassepartoutForm* form = PassepartoutFormen()->GetForm(Reader->ReadInteger());
    if (!form)
        LayoutFehler();
    FPPForm = form;
    FFormInfos.Read(Reader);
    FRundungen.Read(Reader);
    FBuchtungen.Read(Reader);
    FShapeInfos.Read(Reader);
    // Kept for the file only; still a number within the shapes' own range, -100 to 100.
    const double dellung = Reader->ReadFloat();
    FDellung = std::isnan(dellung) ? 0.0f : float(std::clamp(dellung, -100.0, 100.0));
    ApplyForm();
    Invalidate();
}

void TPassepartoutInfo::Write(TWriter* Writer) const
{
    // Every group of settings is written whatever the form uses, in the order Read expects.
    Writer->WriteInteger(int32_t(PPTyp()));
    FFormInfos.Write(Writer);
    FRundungen.Write(Writer);
    FBuchtungen.Write(Writer);
    FShapeInfos.Write(Writer);
    Writer->WriteFloat(FDellung);
}
