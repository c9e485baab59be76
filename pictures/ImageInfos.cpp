#include "pictures/ImageInfos.h"

#include "drawing/gdiplus/Makers.h"
#include "foundation/stream/ValueStream.h"
#include "pictures/ImageCache.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cmath>

std::function<std::unique_ptr<TGPBitmap>(const QString&, const QString&)> MergePictureHook;

namespace {

// One output unit per picture pixel in the picture's own size: half a millimetre on a label.
constexpr double OrgPixelUnits = 5.0;

// Set while a picture is made for a paint: a paint must not run other paints inside it.
thread_local int32_t PaintDepth = 0;

// Lets the user interface take its pending messages between two effects (on its own thread only, and not
// while the picture is made for a paint: a nested paint would find no picture yet and draw the placeholder
// of a missing one, which the work area then keeps).
void ProcessPendingMessages()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && PaintDepth == 0 && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A rectangle of Size placed in Out by the two alignments.
TGPRectF PlaceIn(const TGPRectF& Out, double Width, double Height, TRectAlign HAlign, TRectAlign VAlign)
{
    auto at = [](double pos, double extent, double size, TRectAlign align) {
        switch (align) {
        case raNear: return pos;
        case raFar: return pos + extent - size;
        default: return pos + (extent - size) / 2;
        }
    };
    return TGPRectF{float(at(Out.X, Out.Width, Width, HAlign)), float(at(Out.Y, Out.Height, Height, VAlign)),
                    float(Width), float(Height)};
}

} // namespace

// ================================================================ construction and copies

TImageInfos::TImageInfos()
    : FOriginalBild(std::make_unique<TBF_OriginalBild>(this)), FAusgabeBild(std::make_unique<TBF_AusgabeBild>(this))
{}

TImageInfos::~TImageInfos() { SerDruckImages().Remove(this); }

bool TImageInfos::Empty() const
{
    return !FOriginalBild->MemImage() && !FOriginalBild->EditBitmap() &&
           !(IsSerDruckImage() && FOriginalBild->SerDruckBitmap());
}

void TImageInfos::Assign(const TImageInfos* Source)
{
    if (!Source || Source == this)
        return;
    FOriginalBild->Assign(Source->FOriginalBild.get());
    FAusgabeBild->Assign(Source->FAusgabeBild.get());
    FEffekte.clear();
    // Copies made for this picture: an effect's Clone would keep the other picture as its Parent.
    for (const auto& effekt : Source->FEffekte)
        if (auto copy = CreateBildFilter(effekt->FilterTyp(), this)) {
            copy->Assign(effekt.get());
            FEffekte.push_back(std::move(copy));
        }
    Invalidate();
    // The same chain on the same picture gives the same output: the one the source made already is kept
    // (the picture dialog's result reaches the work area without running every effect again).
    if (Source->FOutBitmap && !Source->FBuilding) {
        auto made = std::make_unique<TGPBitmap>(Source->FOutBitmap.get());
        std::lock_guard lock(FBuildLock);
        FOutBitmap = std::move(made);
    }
}

std::unique_ptr<TImageInfos> TImageInfos::Clone() const
{
    auto copy = std::make_unique<TImageInfos>();
    copy->Assign(this);
    return copy;
}

// ================================================================ the chain

TBildFilterBasis* TImageInfos::AppendEffekt(std::unique_ptr<TBildFilterBasis> Effekt)
{
    TBildFilterBasis* result = Effekt.get();
    FEffekte.push_back(std::move(Effekt));
    Invalidate();
    return result;
}

TBildFilterBasis* TImageInfos::AddEffekt(TBildFilterTyp Typ)
{
    auto effekt = CreateBildFilter(Typ, this);
    return effekt ? AppendEffekt(std::move(effekt)) : nullptr;
}

TBF_Helligkeit* TImageInfos::AddHelligkeit() { return Add<TBF_Helligkeit>(); }
TBF_Farben* TImageInfos::AddFarben() { return Add<TBF_Farben>(); }
TBF_Transparenz* TImageInfos::AddTransparenz() { return Add<TBF_Transparenz>(); }
TBF_Deckungsgrad* TImageInfos::AddDeckungsgrad() { return Add<TBF_Deckungsgrad>(); }

void TImageInfos::DeleteEffekt(TBildFilterBasis* Effekt)
{
    std::erase_if(FEffekte, [Effekt](const auto& e) { return e.get() == Effekt; });
    Invalidate();
}

void TImageInfos::MoveEffekt(TBildFilterBasis* Effekt, int32_t ToIndex)
{
    auto it = std::find_if(FEffekte.begin(), FEffekte.end(), [Effekt](const auto& e) { return e.get() == Effekt; });
    if (it != FEffekte.end() && ToIndex >= 0 && ToIndex < Count()) {
        auto moved = std::move(*it);
        FEffekte.erase(it);
        FEffekte.insert(FEffekte.begin() + ToIndex, std::move(moved));
    }
    Invalidate();
}

std::unique_ptr<TGPBitmap> TImageInfos::RunChain(const TBildFilterBasis* Stop, bool IncludeStop)
{
    // The source stage keeps its picture: the first effect reads it and writes a new bitmap, the
    // others work on what the one before made. The picture is asked for after the pending messages,
    // which may have dropped it.
    std::unique_ptr<TGPBitmap> bitmap;
    for (const auto& effekt : FEffekte) {
        if (effekt.get() == Stop && !IncludeStop)
            break;
        ProcessPendingMessages();
        if (bitmap) {
            bitmap = effekt->Apply(std::move(bitmap));
        } else {
            const TGPBitmap* source = FOriginalBild->GetOutBitmap();
            if (!source)
                return nullptr;
            bitmap = effekt->ApplyTo(source);
        }
        if (!bitmap)
            return nullptr;
        if (effekt.get() == Stop)
            break;
    }
    if (bitmap)
        return bitmap;
    // Without effects the output is the picture itself: its pixels are shared, not copied (a metafile
    // drawn at its largest size would otherwise cost twice its memory and the time to fill it).
    const TGPBitmap* source = FOriginalBild->GetOutBitmap();
    return source ? TGPBitmap::SharedCopy(source) : nullptr;
}

TGPBitmap* TImageInfos::GetBitmapBefore(const TBildFilterBasis* Effekt)
{
    std::lock_guard lock(FBuildLock);
    FEffektBitmap.reset();
    FEffektBitmap = RunChain(Effekt, false);
    return FEffektBitmap.get();
}

TGPBitmap* TImageInfos::GetEffektBitmap(const TBildFilterBasis* Effekt)
{
    std::lock_guard lock(FBuildLock);
    FEffektBitmap.reset();
    FEffektBitmap = RunChain(Effekt, true);
    return FEffektBitmap.get();
}

// ================================================================ output

std::unique_ptr<TGPBitmap> TImageInfos::BuildOutBitmap() { return RunChain(nullptr, false); }

TGPBitmap* TImageInfos::GetOutBitmap()
{
    std::lock_guard lock(FBuildLock);
    if (!FOutBitmap && !FBuilding) {
        // A paint that comes in while the chain runs (pending messages) finds no output yet.
        FBuilding = true;
        try {
            FOutBitmap = BuildOutBitmap();
        } catch (...) {
            FBuilding = false;
            throw;
        }
        FBuilding = false;
    }
    return FOutBitmap.get();
}

void TImageInfos::PrepareOutBitmap(bool /*Vignette*/) { GetOutBitmap(); }

TGPBitmap* TImageInfos::GetOutBitmap(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Vignette, bool Preview)
{
    {
        ++PaintDepth;
        const auto done = qScopeGuard([] { --PaintDepth; });
        PrepareOutBitmap(Vignette);
    }
    {
        std::lock_guard lock(FBuildLock);
        if (FOutBitmap && FOutBitmap->GetWidth() > 0 && FOutBitmap->GetHeight() > 0)
            return FOutBitmap.get();
    }
    if (IsSerDruckImage())
        return nullptr;
    return DrawMissingPicture(RectFToGPRect(OutRect), Graphics && Graphics->GetPageUnit() == UnitPixel, Preview);
}

void TImageInfos::Invalidate()
{
    std::lock_guard lock(FBuildLock);
    FOutBitmap.reset();
    FOriginalBild->Invalidate();
}

void TImageInfos::SetMemImage(const QByteArray& ImgStream)
{
    FOriginalBild->SetMemImage(ImgStream);
    Invalidate();
}

// ================================================================ layout

void TImageInfos::Fit(const TGPRectF& OutRect, int32_t W, int32_t H, TImgOutSize& Mode, TGPRectF& Fitted)
{
    const double ra = double(OutRect.Width) / OutRect.Height;
    const double pa = double(W) / H;
    double pw, ph;
    if (pa > ra) {
        pw = OutRect.Width;
        ph = OutRect.Width / pa;
        FPicLandscape = true;
    } else {
        ph = OutRect.Height;
        pw = OutRect.Height * pa;
        FPicLandscape = false;
    }
    Fitted = TGPRectF{float(OutRect.X + (OutRect.Width - pw) / 2), float(OutRect.Y + (OutRect.Height - ph) / 2),
                      float(pw), float(ph)};
    if (Mode == iosFullSize)
        Mode = FPicLandscape ? iosFullHeight : iosFullWidth;
}

TGPRectF TImageInfos::CalcPicRect(const TGPRectF& OutRect)
{
    TGPBitmap* bitmap = GetOutBitmap();
    if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
        return TGPRectF{};
    const int32_t w = int32_t(bitmap->GetWidth()), h = int32_t(bitmap->GetHeight());
    TImgOutSize mode = FAusgabeBild->ImgOutSize();
    if (mode == iosOrgSize) {
        // Per axis: an overflowing picture takes the output's extent, a smaller one is centred.
        auto axis = [](float pos, float extent, double own, float& outPos, float& outExtent) {
            outPos = extent < own ? pos : float(pos + (extent - own) / 2);
            outExtent = extent < own ? extent : float(own);
        };
        TGPRectF r;
        axis(OutRect.X, OutRect.Width, OrgPixelUnits * w, r.X, r.Width);
        axis(OutRect.Y, OutRect.Height, OrgPixelUnits * h, r.Y, r.Height);
        return r;
    }
    if (OutRect.Width <= 0 || OutRect.Height <= 0)
        return TGPRectF{};
    TGPRectF fitted;
    Fit(OutRect, w, h, mode, fitted);
    if (mode == iosFullHeight && fitted.Height != OutRect.Height)
        return OutRect;
    if (mode == iosFullWidth && fitted.Width != OutRect.Width)
        return OutRect;
    return fitted;
}

namespace {

// One axis of AlignOutRect: Pos and Extent of the output shrink to the picture's PicPos and PicExtent
// plus a border of Delta on both sides, kept at the near edge, centred on the picture or at the far edge.
void AlignAxis(float& Pos, float& Extent, float PicPos, float PicExtent, float Delta, int Align)
{
    if (PicExtent >= Extent)
        return;
    if (Align == 1)
        Pos = PicPos - Delta;
    else if (Align == 2)
        Pos = Pos + Extent - PicExtent - 2 * Delta;
    Extent = PicExtent + 2 * Delta;
}

} // namespace

TGPRectF TImageInfos::AlignOutRect(const TGPRectF& OutRect, THAlignment PicHAlign, TVAlignment PicVAlign)
{
    return AlignOutRect(OutRect, 0.0f, PicHAlign, PicVAlign);
}

TGPRectF TImageInfos::AlignOutRect(const TGPRectF& OutRect, float Delta, THAlignment PicHAlign, TVAlignment PicVAlign)
{
    const TGPRectF inner{OutRect.X + Delta, OutRect.Y + Delta, OutRect.Width - 2 * Delta, OutRect.Height - 2 * Delta};
    const TGPRectF p = CalcPicRect(inner);
    TGPRectF r = OutRect;
    if (p.Width == 0)
        return r;
    AlignAxis(r.X, r.Width, p.X, p.Width, Delta, int(PicHAlign));
    AlignAxis(r.Y, r.Height, p.Y, p.Height, Delta, int(PicVAlign));
    return r;
}

void TImageInfos::UpdatePicFrame(TGPGraphics* Graphics, TGPBitmap* OutBitmap, const TGPRectF& OutRect,
                                 TRectAlign HAlign, TRectAlign VAlign, bool Preview, bool /*ZeigeStreifen*/)
{
    TImgOutSize mode = Preview ? iosMaxSize : FAusgabeBild->ImgOutSize();
    if (FAusgabeBild->Streifen())
        mode = iosFullHeight;
    if (!OutBitmap)
        OutBitmap = GetOutBitmap(Graphics, OutRect, false, Preview);
    FPicFrame = OutRect;
    if (!OutBitmap || OutBitmap->GetWidth() == 0 || OutBitmap->GetHeight() == 0)
        return;
    const double w = OutBitmap->GetWidth(), h = OutBitmap->GetHeight();
    const double W = OutRect.Width, H = OutRect.Height;
    if (mode == iosOrgSize) {
        const double ow = OrgPixelUnits * w, oh = OrgPixelUnits * h;
        double dw = ow, dh = oh, sx = 0, sy = 0, sw = w, sh = h;
        if ((W - ow) / 2 < 0) {
            dw = W;
            sw = W / OrgPixelUnits;
            sx = (ow - W) / (2 * OrgPixelUnits);
        }
        if ((H - oh) / 2 < 0) {
            dh = H;
            sh = H / OrgPixelUnits;
            sy = (oh - H) / (2 * OrgPixelUnits);
        }
        FPicFrame = PlaceIn(OutRect, dw, dh, HAlign, VAlign);
        FPicRect = TGPRectF{float(sx), float(sy), float(sw), float(sh)};
        return;
    }
    if (W <= 0 || H <= 0) {
        FPicRect = TGPRectF{0, 0, float(w), float(h)};
        return;
    }
    TGPRectF fitted;
    Fit(OutRect, int32_t(w), int32_t(h), mode, fitted);
    const double ra = W / H;
    if (mode == iosFullHeight && fitted.Height != OutRect.Height) {
        const double cw = h * ra;
        FPicRect = TGPRectF{float((w - cw) / 2), 0, float(cw), float(h)};
    } else if (mode == iosFullWidth && fitted.Width != OutRect.Width) {
        const double ch = w / ra;
        FPicRect = TGPRectF{0, float((h - ch) / 2), float(w), float(ch)};
    } else {
        FPicFrame = PlaceIn(OutRect, fitted.Width, fitted.Height, HAlign, VAlign);
        FPicRect = TGPRectF{0, 0, float(w), float(h)};
    }
}

void TImageInfos::Paint(TGPGraphics* Graphics, const TGPRectF& OutRect)
{
    std::lock_guard lock(FBuildLock);
    if (!FOutBitmap)
        return;
    UpdatePicFrame(Graphics, FOutBitmap.get(), OutRect, raCenter, raCenter, false, false);
    FOutBitmap->SetAveragedWhenSmaller();
    (void)Graphics->DrawImage(FOutBitmap.get(), FPicFrame, FPicRect.X, FPicRect.Y, FPicRect.Width, FPicRect.Height,
                              UnitPixel);
}

void TImageInfos::Paint(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Preview)
{
    if (!FOutBitmap)
        GetOutBitmap(Graphics, OutRect, false, Preview);
    Paint(Graphics, OutRect);
}

void TImageInfos::Paint(TGPGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* ClipPath, bool Preview)
{
    const GraphicsState state = Graphics->Save();
    try {
        Graphics->SetClip(ClipPath, CombineModeReplace);
        Paint(Graphics, OutRect, Preview);
    } catch (...) {
        Graphics->Restore(state);
        throw;
    }
    Graphics->Restore(state);
}

// ================================================================ placeholder

int32_t MissingPictureFontSize(int32_t W, int32_t H, bool PixelUnit)
{
    const int32_t inner = std::min(W - 8, H - 8);
    return PixelUnit ? std::min(inner / 5, 30) : std::min(inner / 10, 12);
}

TGPBitmap* DrawMissingPicture(const TGPRect& Rect, bool PixelUnit, bool Preview)
{
    // One placeholder per thread: the zoom thread draws pictures too.
    thread_local std::unique_ptr<TGPBitmap> placeholder;
    placeholder.reset();
    int32_t w = std::max(Rect.Width, 1), h = std::max(Rect.Height, 1);
    // A rectangle from a damaged file may be huge: the placeholder is drawn scaled into it anyway.
    constexpr int32_t maxSide = 4000;
    if (w > maxSide || h > maxSide) {
        const double scale = double(maxSide) / std::max(w, h);
        w = std::max(1, int32_t(w * scale));
        h = std::max(1, int32_t(h * scale));
    }
    placeholder = std::make_unique<TGPBitmap>(w, h, PixelFormat32bppARGB);
    TGPGraphics graphics(placeholder.get());
    graphics.SetPageUnit(UnitPixel);
    const TGPRectF inner{4, 4, float(w - 8), float(h - 8)};
    TGPPen pen(0xFF808080, 3.0f);
    graphics.DrawLine(&pen, 4.0f, 4.0f, float(w - 4), float(h - 4));
    graphics.DrawLine(&pen, 4.0f, float(h - 4), float(w - 4), 4.0f);
    graphics.DrawRectangle(&pen, inner);
    const int32_t size = MissingPictureFontSize(w, h, PixelUnit);
    if (size <= 0)
        return placeholder.get();
    const TGPFont font(QStringLiteral("Arial"), float(size), FontStyleRegular, PixelUnit ? UnitPixel : UnitMillimeter);
    TGPStringFormat format;
    format.SetTrimming(StringTrimmingWord);
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const QString text = Preview ? QStringLiteral("?") : QStringLiteral("Hier fehlt Ihr Bild");
    TGPRectF box;
    if (graphics.MeasureString(text, -1, &font, inner, &format, &box) == Ok) {
        TGPSolidBrush white(0xFFFFFFFF);
        graphics.FillRectangle(&white, box);
    }
    TGPSolidBrush brush(Preview ? 0xFF808080 : 0xFFFF0000);
    graphics.DrawString(text, -1, &font, inner, &format, &brush);
    return placeholder.get();
}

// ================================================================ mail-merge pictures

void TSerDruckImages::Add(TImageInfos* Item)
{
    if (Item && !Contains(Item))
        FImages.push_back(Item);
}

void TSerDruckImages::Remove(TImageInfos* Item) { std::erase(FImages, Item); }

bool TSerDruckImages::Contains(const TImageInfos* Item) const
{
    return std::find(FImages.begin(), FImages.end(), Item) != FImages.end();
}

void TSerDruckImages::Update(TImageInfos* Item)
{
    if (!Item)
        return;
    if (Item->IsSerDruckImage())
        Add(Item);
    else
        Remove(Item);
}

void TSerDruckImages::UpdateImages()
{
    for (TImageInfos* image : FImages) {
        TBF_OriginalBild* source = image->OriginalBild();
        QString folder = source->AktVerz();
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        source->SetSerDruckBitmap(MergePictureHook ? MergePictureHook(source->SDFeld(), folder) : nullptr);
        image->Invalidate();
    }
}

TSerDruckImages& SerDruckImages()
{
    static TSerDruckImages images;
    return images;
}
