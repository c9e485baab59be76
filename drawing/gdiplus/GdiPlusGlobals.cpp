/*
 * Keeps one lazily built set of drawing objects and encoder identifiers behind accessor functions.
 * Accessors for things a user may set first ask which thread is calling: the user-interface thread
 * gets the object in the common set, another thread gets one from its own thread-local set. The
 * remaining accessors read the common set on whichever thread they run. G() builds that set when
 * it is absent, so it can be freed and come back. Pointers into it are valid only until
 * FreeGdiPlusGlobals.
 */
#include "drawing/gdiplus/GdiPlusGlobals.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/TiffImage.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

// Rows are the incoming red, green, blue, alpha and constant, columns the outgoing ones. Taken by
// itself, full red at alpha 0.2 becomes grey 0.3 at alpha 0.3 + 0.2 = 0.5.
const TColorMatrix GrayColorMatrix = {{
    {0.3f, 0.3f, 0.3f, 0.3f, 0},
    {0.59f, 0.59f, 0.59f, 0.59f, 0},
    {0.11f, 0.11f, 0.11f, 0.11f, 0},
    {0, 0, 0, 1, 0},
    {0, 0, 0, 0, 1},
}};

namespace {

// The common set, owned through one pointer. It has to stay where it was allocated, because
// JpegParams holds the address of JpegQuality inside the same object.
struct TGlobals {
    std::unique_ptr<TGPPen> Pen;
    std::unique_ptr<TGPExtPen> ExtPen;
    std::unique_ptr<TGPSolidBrush> Brush;
    std::unique_ptr<TGPSolidBrush> Brush2;
    std::unique_ptr<TGPSolidBrush> WhiteBrush;
    std::unique_ptr<TGPSolidBrush> GrayBrush;
    std::unique_ptr<TGPHatchBrush> CheckerBrush;
    std::unique_ptr<TGPStringFormat> WordTrimFormat;
    std::unique_ptr<TGPStringFormat> CenteredFormat;
    std::unique_ptr<TGPStringFormat> TypographicFormat;
    std::unique_ptr<TGPFontFamily> FontFamily;
    std::unique_ptr<TGPFontFamily> ArialFamily;
    std::unique_ptr<TGPImageAttributes> GrayAttributes;
    CLSID BmpClsid, JpegClsid, GifClsid, TiffClsid, PngClsid;
    uint32_t JpegQuality = 100;
    TEncoderParameters JpegParams;
};

TGlobals* GGlobals = nullptr;
// True while the clean-up routine is registered, so that freeing and rebuilding the set under one
// application object does not register it twice.
bool GPostRoutineAdded = false;

// The drawing layer here is the newer generation of the library: colour keys and grey attributes
// work with source rectangles.
constexpr int32_t LayerMajorVersion = 6;

// Building on demand also covers use after FreeGdiPlusGlobals, which leaves the pointer null.
TGlobals& G()
{
    if (!GGlobals)
        InitGdiPlusGlobals();
    return *GGlobals;
}

// Folds only A to Z, independent of locale: "IMAGE/PNG" equals "image/png", while letters outside
// ASCII must match exactly. The length test comes first so that the loop can index both strings.
bool SameAsciiCaseless(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    auto Lower = [](char16_t C) { return (C >= u'A' && C <= u'Z') ? char16_t(C + 32) : C; };
    for (qsizetype I = 0; I < A.size(); ++I)
        if (Lower(A[I].unicode()) != Lower(B[I].unicode()))
            return false;
    return true;
}

// Without an application object there is no thread to compare with, so every caller counts as the
// user-interface thread and gets the common set.
bool OnUiThread()
{
    const QCoreApplication* App = QCoreApplication::instance();
    return !App || QThread::currentThread() == App->thread();
}

// What a user sets before use, for a thread other than the user-interface thread: each such thread
// (the zoom worker, the band painters) has its own, made on its first use there, so no two threads
// ever set the same pen, brush or format.
struct TThreadSettables {
    TGPPen Pen{aclBlack, 1.0f};
    TGPExtPen ExtPen{aclBlack, 1.0f};
    TGPSolidBrush Brush{ColorToARGB(0x000000)};
    TGPSolidBrush Brush2{ColorToARGB(0x000000)};
    TGPSolidBrush WhiteBrush{ColorToARGB(0xFFFFFF)};
    TGPSolidBrush GrayBrush{ColorToARGB(0x808080)};
    TGPStringFormat WordTrimFormat{0, 0};
    TGPStringFormat CenteredFormat{0, 0};
    TGPStringFormat TypographicFormat{TGPStringFormat::GenericTypographic()};
    // These settings and the initial values above match what InitGdiPlusGlobals gives the common
    // set. Change both together, or a format would behave differently depending on the thread.
    TThreadSettables()
    {
        WordTrimFormat.SetTrimming(StringTrimmingWord);
        CenteredFormat.SetAlignment(StringAlignmentCenter);
        CenteredFormat.SetLineAlignment(StringAlignmentCenter);
    }
};

TThreadSettables* ThreadSettables()
{
    if (OnUiThread())
        return nullptr;
    // Built when a thread first gets here and destroyed when that thread ends, so the pointer must
    // not be handed to another thread or outlive its own. The return above keeps the
    // user-interface thread from building one.
    thread_local TThreadSettables Settables;
    return &Settables;
}

} // namespace

void InitGdiPlusGlobals()
{
    if (GGlobals)
        return;
    auto* Gl = new TGlobals;
    Gl->Pen = std::make_unique<TGPPen>(aclBlack, 1.0f);
    Gl->ExtPen = std::make_unique<TGPExtPen>(aclBlack, 1.0f);
    Gl->Brush = std::make_unique<TGPSolidBrush>(ColorToARGB(0x000000));
    Gl->Brush2 = std::make_unique<TGPSolidBrush>(ColorToARGB(0x000000));
    Gl->WhiteBrush = std::make_unique<TGPSolidBrush>(ColorToARGB(0xFFFFFF));
    Gl->GrayBrush = std::make_unique<TGPSolidBrush>(ColorToARGB(0x808080));
    Gl->CheckerBrush = std::make_unique<TGPHatchBrush>(HatchStyleLargeCheckerBoard, 0xFFA9A9A9u, 0xFFC0C0C0u);
    Gl->WordTrimFormat = std::make_unique<TGPStringFormat>(0, 0);
    Gl->WordTrimFormat->SetTrimming(StringTrimmingWord);
    Gl->CenteredFormat = std::make_unique<TGPStringFormat>(0, 0);
    Gl->CenteredFormat->SetAlignment(StringAlignmentCenter);
    Gl->CenteredFormat->SetLineAlignment(StringAlignmentCenter);
    Gl->TypographicFormat = std::make_unique<TGPStringFormat>(TGPStringFormat::GenericTypographic());
    Gl->FontFamily = std::make_unique<TGPFontFamily>();
    Gl->ArialFamily = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    GetEncoderClsid(QStringLiteral("image/bmp"), Gl->BmpClsid);
    GetEncoderClsid(QStringLiteral("image/jpeg"), Gl->JpegClsid);
    GetEncoderClsid(QStringLiteral("image/gif"), Gl->GifClsid);
    GetEncoderClsid(QStringLiteral("image/tiff"), Gl->TiffClsid);
    GetEncoderClsid(QStringLiteral("image/png"), Gl->PngClsid);
    Gl->JpegParams.Count = 1;
    Gl->JpegParams.Parameter[0].Guid = EncoderQuality;
    Gl->JpegParams.Parameter[0].NumberOfValues = 1;
    Gl->JpegParams.Parameter[0].Type = EncoderParameterValueTypeLong;
    // The parameter block points at the quality instead of holding it, so SetJpegQuality takes
    // effect without rebuilding the block.
    Gl->JpegParams.Parameter[0].Value = &Gl->JpegQuality;
    Gl->GrayAttributes = std::make_unique<TGPImageAttributes>();
    Gl->GrayAttributes->SetColorMatrix(GrayColorMatrix, ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap);
    // Published only once complete, yet before the TIFF registration, so an accessor called from
    // there would find this set and not start another.
    GGlobals = Gl;
    RegisterTiffImage();
    // Freed while the application object still exists (fonts and formats may need it); made
    // afresh should anything use them later.
    if (QCoreApplication::instance() && !GPostRoutineAdded) {
        // Qt runs the routine while the application object is being destroyed. Clearing the flag
        // afterwards lets a later application object register it again.
        GPostRoutineAdded = true;
        qAddPostRoutine([] {
            FreeGdiPlusGlobals();
            GPostRoutineAdded = false;
        });
    }
}

// Undoes InitGdiPlusGlobals in reverse: the TIFF registration goes first, then the objects.
// Calling it with no set present is allowed, since deleting null does nothing.
void FreeGdiPlusGlobals()
{
    UnregisterTiffImage();
    delete GGlobals;
    GGlobals = nullptr;
}

// The settable object of a thread other than the user-interface thread, its own; else the shared one.
template <class T>
T* Settable(T TThreadSettables::*Own, std::unique_ptr<T> TGlobals::*Shared)
{
    TThreadSettables* own = ThreadSettables();
    return own ? &(own->*Own) : (G().*Shared).get();
}

TGPPen* SharedPen() { return Settable(&TThreadSettables::Pen, &TGlobals::Pen); }
TGPExtPen* SharedExtPen() { return Settable(&TThreadSettables::ExtPen, &TGlobals::ExtPen); }
TGPSolidBrush* SharedBrush() { return Settable(&TThreadSettables::Brush, &TGlobals::Brush); }
TGPSolidBrush* SharedBrush2() { return Settable(&TThreadSettables::Brush2, &TGlobals::Brush2); }
TGPSolidBrush* SharedWhiteBrush() { return Settable(&TThreadSettables::WhiteBrush, &TGlobals::WhiteBrush); }
TGPSolidBrush* SharedGrayBrush() { return Settable(&TThreadSettables::GrayBrush, &TGlobals::GrayBrush); }
TGPHatchBrush* SharedCheckerBrush() { return G().CheckerBrush.get(); }
TGPStringFormat* SharedWordTrimFormat()
{
    return Settable(&TThreadSettables::WordTrimFormat, &TGlobals::WordTrimFormat);
}
TGPStringFormat* SharedCenteredFormat()
{
    return Settable(&TThreadSettables::CenteredFormat, &TGlobals::CenteredFormat);
}
TGPStringFormat* SharedTypographicFormat()
{
    return Settable(&TThreadSettables::TypographicFormat, &TGlobals::TypographicFormat);
}
TGPFontFamily* SharedFontFamily() { return G().FontFamily.get(); }
TGPFontFamily* SharedArialFamily() { return G().ArialFamily.get(); }
TGPImageAttributes* SharedGrayAttributes() { return G().GrayAttributes.get(); }

const CLSID& BmpEncoderClsid() { return G().BmpClsid; }
const CLSID& JpegEncoderClsid() { return G().JpegClsid; }
const CLSID& GifEncoderClsid() { return G().GifClsid; }
const CLSID& TiffEncoderClsid() { return G().TiffClsid; }
const CLSID& PngEncoderClsid() { return G().PngClsid; }
TEncoderParameters* JpegEncoderParams() { return &G().JpegParams; }
// Unlike the pens, the quality is a single value for all threads.
void SetJpegQuality(uint32_t Quality) { G().JpegQuality = Quality; }
int32_t GdiPlusMajorVersion() { return LayerMajorVersion; }

// Sets all four properties each time because the pen still carries the last user's values.
// Anything else changed on it, such as line joins, stays as it was left.
Status SetSharedPen(ARGB Color, float Width, DashStyle Style)
{
    TGPPen* Pen = SharedPen();
    Pen->SetColor(Color);
    Pen->SetWidth(Width);
    Pen->SetDashStyle(Style);
    return Pen->SetDashCap(DashCapFlat);
}

Status SetSharedPenColor(TColor Color, float Width, DashStyle Style)
{
    return SetSharedPen(ColorToARGB(Color), Width, Style);
}

Status SetSharedExtPen(ARGB Color, float Width, TExtDashStyle ExtDashStyle)
{
    TGPExtPen* Pen = SharedExtPen();
    Pen->SetColor(Color);
    Pen->SetWidth(Width);
    Pen->SetExtDashStyle(ExtDashStyle);
    return Pen->SetDashCap(DashCapFlat);
}

// A failed enumeration and a missing type both give -1, so the caller cannot tell them apart. The
// index counts within the list fetched by this call.
int32_t GetEncoderClsid(const QString& MimeType, CLSID& Clsid)
{
    uint32_t Num = 0, Size = 0;
    if (GetImageEncodersSize(Num, Size) != Ok || Size == 0 || Num == 0)
        return -1;
    std::vector<TImageCodecInfo> Encoders(Num);
    if (GetImageEncoders(Num, Size, Encoders.data()) != Ok)
        return -1;
    for (uint32_t I = 0; I < Num; ++I)
        if (SameAsciiCaseless(Encoders[I].MimeType, MimeType)) {
            Clsid = Encoders[I].Clsid;
            return int32_t(I);
        }
    return -1;
}
