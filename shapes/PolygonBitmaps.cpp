// TGPPolygonBitmaps, the picker order and the start and stop of the shape engine.
#include "shapes/PolygonBitmaps.h"

#include "shapes/ExtPolygons.h"
#include "shapes/ShapeParts.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/gdiplus/Image.h"

#include <QPainter>

namespace {

// Runs of identifiers in the order the pickers show them.
constexpr uint16_t PickerRuns[][2] = {
    {0, 11}, {92, 107}, {12, 21}, {204, 215}, {22, 91}, {405, 411}, {425, 432}, {108, 112}, {359, 359},
    {236, 236}, {255, 255}, {392, 399}, {113, 128}, {318, 334}, {413, 413}, {129, 158}, {171, 174},
    {237, 252}, {309, 316}, {159, 162}, {200, 203}, {306, 306}, {166, 168}, {317, 317}, {164, 164},
    {165, 165}, {378, 378}, {307, 307}, {308, 308}, {170, 170}, {335, 338}, {414, 421}, {176, 176},
    {221, 221}, {169, 169}, {175, 175}, {163, 163}, {177, 190}, {382, 391}, {194, 194}, {195, 195},
    {229, 229}, {193, 193}, {197, 197}, {230, 230}, {220, 220}, {422, 422}, {198, 198}, {199, 199},
    {196, 196}, {218, 218}, {219, 219}, {222, 222}, {223, 223}, {228, 228}, {224, 224}, {225, 225},
    {261, 261}, {379, 381}, {226, 226}, {227, 227}, {258, 258}, {259, 259}, {233, 235}, {438, 438},
    {231, 231}, {232, 232}, {304, 304}, {305, 305}, {253, 253}, {254, 254}, {256, 256}, {257, 257},
    {260, 260}, {262, 268}, {303, 303}, {269, 271}, {191, 191}, {192, 192}, {272, 302}, {424, 424},
    {339, 342}, {404, 404}, {343, 343}, {345, 347}, {344, 344}, {348, 348}, {352, 352}, {349, 351},
    {353, 356}, {360, 360}, {361, 361}, {423, 423}, {436, 436}, {437, 437}, {357, 357}, {358, 358},
    {433, 435}, {216, 216}, {217, 217}, {400, 403}, {412, 412}, {362, 377}, {439, 439}
};

// The owner of the one instance. It is empty until ShapeBitmaps fills it and empty again after
// DoneShapeEngine.
std::unique_ptr<TGPPolygonBitmaps>& BitmapsInstance()
{
    static std::unique_ptr<TGPPolygonBitmaps> instance;
    return instance;
}

} // namespace

TGPPolygonBitmaps::TGPPolygonBitmaps() { MakeBitmaps(); }

TGPPolygonBitmaps::~TGPPolygonBitmaps() = default;

void TGPPolygonBitmaps::MakeBitmaps()
{
    TGPExtPolygons shape;
    SharedBrush()->SetColor(ShapeThumbnailColor);
    FBitmaps.reserve(PredefinedShapeCount);
    // Bitmap finds a thumbnail by position, so the forms must be appended without gaps from 1
    // upwards: form 1 becomes item 0, form 438 item 437.
    for (int32_t form = 1; form <= PredefinedShapeCount; ++form) {
        // One shape object serves every form; emptying it first keeps the previous form out of the
        // next thumbnail.
        shape.Clear();
        shape.Add(form);
        FBitmaps.push_back(shape.CreateBitmap(FBmpWidth, FBmpHeight));
    }
}

const TGPBitmap* TGPPolygonBitmaps::Bitmap(int32_t ClipForm) const
{
    // The identifier is checked before the shift by one, so 0 (the user form) and 439 (the end
    // marker) give null instead of an index outside the list.
    return ClipForm >= 1 && ClipForm <= int32_t(FBitmaps.size()) ? FBitmaps[size_t(ClipForm - 1)].get() : nullptr;
}

void TGPPolygonBitmaps::DrawClipForm(QPainter* Canvas, const TRect& OutRect, int32_t ClipForm) const
{
    if (const TGPBitmap* bitmap = Bitmap(ClipForm))
        Canvas->drawImage(QRect(OutRect.Left, OutRect.Top, OutRect.Right - OutRect.Left, OutRect.Bottom - OutRect.Top),
                          bitmap->QtImage());
}

void TGPPolygonBitmaps::FillClipForms(const TDrawBmpFillProc& FillProc) const
{
    if (!FillProc)
        return;
    const std::vector<uint16_t>& order = PickerOrder();
    // Entries 0 .. 438 with the user form, 1 .. 438 without; the end marker is never offered.
    const auto first = order.begin() + (UserClipForm ? 0 : 1);
    // The two offsets rely on the run table beginning with 0 and ending with 439. A new run placed
    // before the first or after the last would offer the wrong entries here.
    TIntegerDynArray values(first, order.end() - 1);
    FillProc(values);
}

// Expands the inclusive runs once, on the first call, and returns the same list from then on: {0,
// 11} yields twelve identifiers, {359, 359} one.
const std::vector<uint16_t>& TGPPolygonBitmaps::PickerOrder()
{
    static const std::vector<uint16_t> order = [] {
        std::vector<uint16_t> list;
        list.reserve(ShapeFormCount);
        for (const auto& run : PickerRuns)
            for (int32_t id = run[0]; id <= run[1]; ++id)
                list.push_back(uint16_t(id));
        return list;
    }();
    return order;
}

// Creates on demand, so a call after DoneShapeEngine renders all thumbnails again.
TGPPolygonBitmaps* ShapeBitmaps()
{
    if (!BitmapsInstance())
        BitmapsInstance() = std::make_unique<TGPPolygonBitmaps>();
    return BitmapsInstance().get();
}

void InitShapeEngine()
{
    // Called for its effect, not its result: the pens exist before the first hit test asks for
    // them.
    HitPen();
    (void)ShapeBitmaps();
}

void DoneShapeEngine()
{
    // Pointers obtained earlier from ShapeBitmaps or Bitmap are dead from here on.
    BitmapsInstance().reset();
    FreePartPens();
}
