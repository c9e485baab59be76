/*
 * Fades a picture out towards its edges and paints it into a rectangle with the filling and frame
 * of the output stage. The settings become a grey gradient mask, which gives a copy of the output
 * bitmap its alpha. PrepareOutBitmap makes that copy when it is missing, and PaintBild draws it in
 * place of the output. A change of settings or picture drops it. It is built, drawn and dropped
 * under FBuildLock.
 */
#include "fields/graphic/BilderInfos.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include <mutex>

namespace {

TColor GreyOf(int32_t G) { return TColor(G) * 0x010101u; }

// A NaN on either side counts as a change.
bool FloatChanged(float A, float B) { return !(A == B); }

} // namespace

TBildInfos::TBildInfos() { SetDefaults(); }

TBildInfos::TBildInfos(const TBildInfos& Source)
    : TImageInfos()
{
    // Inside the constructor this reaches TBildInfos::Assign, which copies the picture and the
    // settings but not the faded copy.
    Assign(&Source);
}

TBildInfos::TBildInfos(TReader* Reader, int32_t FileVers, bool PicOwner)
{
    // Older records lack some of the vignette fields, and those keep the values set here.
    SetDefaults();
    Read(Reader, FileVers, PicOwner, true);
}

TBildInfos::~TBildInfos() = default;

void TBildInfos::SetDefaults()
{
    FVignette = false;
    FVignetteModus = vmHintergrund;
    FVignetteFarbe = 0xFFFF0000;
    FVignetteFaktor = 5;
    FVerlauf = bfElliptic;
    // The setters fill the greys too: 100 and 100 give a mask of 255 in the centre and 0 at the
    // edge.
    SetDeckung(100);
    SetTransparenz(100);
    FVerlGleich = 0.25f;
    FVerlHorz = 0.25f;
    FVerlVert = 0.25f;
    FVerlAnders = true;
}

void TBildInfos::DropVignette()
{
    // The zoom thread paints pictures too: the faded copy changes under the picture's build lock.
    std::lock_guard<std::recursive_mutex> Guard(FBuildLock);
    FBmpVignette.reset();
}

std::unique_ptr<TBildInfos> TBildInfos::Clone() const
{
    auto Result = std::make_unique<TBildInfos>();
    Result->Assign(this);
    return Result;
}

// The greys are copied beside the percentages and not derived again, because greys read from
// sub-version 9 need not match the rounded percentages.
void TBildInfos::CopyProperties(const TBildInfos& S)
{
    FVignette = S.FVignette;
    FVignetteModus = S.FVignetteModus;
    FVignetteFarbe = S.FVignetteFarbe;
    FVignetteFaktor = S.FVignetteFaktor;
    FVerlauf = S.FVerlauf;
    FProzDeckung = S.FProzDeckung;
    FProzTransparenz = S.FProzTransparenz;
    FColDeckung = S.FColDeckung;
    FColTransparenz = S.FColTransparenz;
    FVerlGleich = S.FVerlGleich;
    FVerlHorz = S.FVerlHorz;
    FVerlVert = S.FVerlVert;
    FVerlAnders = S.FVerlAnders;
    DropVignette();
}

void TBildInfos::Assign(const TImageInfos* Source)
{
    if (Source == this)
        return;
    // A source that is not a TBildInfos passes on its picture only; the vignette settings here
    // stay.
    TImageInfos::Assign(Source);
    if (const auto* B = dynamic_cast<const TBildInfos*>(Source))
        CopyProperties(*B);
}

void TBildInfos::Invalidate()
{
    TImageInfos::Invalidate();
    // The faded copy is made from the output, so it must not outlive it.
    DropVignette();
}

// ---------------------------------------------------------------- setters

void TBildInfos::SetVignette(bool Value)
{
    if (Value != FVignette) {
        FVignette = Value;
        DropVignette();
    }
}

void TBildInfos::SetVignetteModus(TVignetteModus Value)
{
    if (Value != FVignetteModus) {
        FVignetteModus = Value;
        DropVignette();
    }
}

void TBildInfos::SetVignetteFarbe(ARGB Value)
{
    if (Value != FVignetteFarbe) {
        FVignetteFarbe = Value;
        DropVignette();
    }
}

void TBildInfos::SetVignetteFaktor(int32_t Value)
{
    if (Value != FVignetteFaktor) {
        FVignetteFaktor = Value;
        DropVignette();
    }
}

void TBildInfos::SetVerlauf(TBlendFillType Value)
{
    if (Value != FVerlauf) {
        FVerlauf = Value;
        DropVignette();
    }
}

// Opacity becomes an inverted grey: 80 gives 20 * 255 / 100 = 51, which MaskCentre turns back into
// 204. Both forms are set together, since Write stores the percentage and the mask uses the grey.
void TBildInfos::SetDeckung(uint8_t Value)
{
    FProzDeckung = Value;
    FColDeckung = GreyOf((100 - int32_t(Value)) * 255 / 100);
    DropVignette();
}

// This grey rises with the percentage, unlike that of SetDeckung: 30 gives 76, so the mask at the
// edge is 255 - 76 = 179.
void TBildInfos::SetTransparenz(uint8_t Value)
{
    FProzTransparenz = Value;
    FColTransparenz = GreyOf(int32_t(Value) * 255 / 100);
    DropVignette();
}

void TBildInfos::SetVerlGleich(float Value)
{
    if (FloatChanged(Value, FVerlGleich)) {
        FVerlGleich = Value;
        DropVignette();
    }
}

void TBildInfos::SetVerlHorz(float Value)
{
    if (FloatChanged(Value, FVerlHorz)) {
        FVerlHorz = Value;
        DropVignette();
    }
}

void TBildInfos::SetVerlVert(float Value)
{
    if (FloatChanged(Value, FVerlVert)) {
        FVerlVert = Value;
        DropVignette();
    }
}

void TBildInfos::SetVerlAnders(bool Value)
{
    if (Value != FVerlAnders) {
        FVerlAnders = Value;
        DropVignette();
    }
}

// ---------------------------------------------------------------- vignette

void TBildInfos::VignetteFocus(int32_t W, int32_t H, float& FocusX, float& FocusY) const
{
    float Horz = FVerlHorz, Vert = FVerlVert;
    // One common width counts against the shorter side and is scaled down for the longer, so the
    // band has the same pixel width both ways: 0.25 at 200 x 100 gives Horz 0.125 and Vert 0.25,
    // 25 pixels each, and focus scales of 0.875 and 0.75.
    if (!FVerlAnders) {
        const float Ratio = H > 0 ? float(W) / float(H) : 1.0f;
        if (Ratio < 1) {
            Horz = FVerlGleich;
            Vert = FVerlGleich * Ratio;
        } else {
            Horz = FVerlGleich / Ratio;
            Vert = FVerlGleich;
        }
    }
    FocusX = 1 - Horz;
    FocusY = 1 - Vert;
}

uint8_t TBildInfos::MaskCentre() const { return uint8_t((FColDeckung ^ 0xFFFFFFu) & 0xFF); }

uint8_t TBildInfos::MaskEdge() const { return uint8_t((FColTransparenz ^ 0xFFFFFFu) & 0xFF); }

// The caller must hold FBuildLock. An empty picture or a failed clone leaves FBmpVignette unset,
// and PaintBild then draws the picture without the fade.
void TBildInfos::BuildVignetteBitmap(TGPBitmap* Out)
{
    const int32_t W = int32_t(Out->GetWidth()), H = int32_t(Out->GetHeight());
    if (W <= 0 || H <= 0)
        return;
    std::unique_ptr<TGPBitmap> Faded(Out->Clone(0, 0, W, H, PixelFormat32bppARGB));
    if (!Faded)
        return;
    TGPBitmap Mask(W, H, PixelFormat32bppARGB);
    {
        // The block ends the drawing on the mask before ApplyAlphaMask reads its pixels.
        TGPGraphics G(&Mask);
        float FocusX = 0, FocusY = 0;
        VignetteFocus(W, H, FocusX, FocusY);
        GPBlendFillRect(&G, TGPRectF{0, 0, float(W), float(H)}, ColorToARGB(FColTransparenz ^ 0xFFFFFFu),
                        ColorToARGB(FColDeckung ^ 0xFFFFFFu), FVerlauf, true, FocusX, FocusY);
    }
    ApplyAlphaMask(&Mask, Faded.get());
    FBmpVignette = std::move(Faded);
}

void TBildInfos::PrepareOutBitmap(bool Vignette)
{
    // The base goes first because the faded copy is made from its output. An existing copy is
    // taken as valid, so a change that affects it has to call DropVignette.
    TImageInfos::PrepareOutBitmap(Vignette);
    std::lock_guard<std::recursive_mutex> Guard(FBuildLock);
    TGPBitmap* Out = GetOutBitmap();
    if (Out && Vignette && FVignette && !FBmpVignette)
        BuildVignetteBitmap(Out);
}

// ---------------------------------------------------------------- painting

void TBildInfos::PaintBild(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Preview)
{
    PaintBild(Graphics, OutRect, raCenter, raCenter, 0, Preview);
}

void TBildInfos::PaintBild(TGPGraphics* Graphics, const TGPRectF& OutRect, TRectAlign HAlign, TRectAlign VAlign,
                           float Angle, bool Preview)
{
    TGPBitmap* Bitmap = GetOutBitmap(Graphics, OutRect, true, Preview);
    const TBF_AusgabeBild* A = AusgabeBild();
    // Without a bitmap the frame is drawn only together with the filling. The return comes before
    // the rotation, so the transform stays as it was.
    if (!Bitmap) {
        if (A->Fuellung()) {
            const TGPSolidBrush Brush(A->FuellFarbe());
            Graphics->FillRectangle(&Brush, OutRect);
            if (A->Rahmen()) {
                const TGPPen Pen(A->RahmenFarbe(), A->RahmenDicke());
                Graphics->DrawRectangle(&Pen, DeflatedRectF(OutRect, A->RahmenDicke() / 2, A->RahmenDicke() / 2));
            }
        }
        return;
    }
    std::unique_lock<std::recursive_mutex> Guard(FBuildLock);
    // Worked out before Bitmap is switched to the faded copy, which would never equal the output.
    // The lock lasts to the end, so no other thread can drop the copy while it is drawn.
    const bool HasOutput = GetOutBitmap() != nullptr && Bitmap == GetOutBitmap();
    if (FBmpVignette)
        Bitmap = FBmpVignette.get();
    UpdatePicFrame(Graphics, Bitmap, OutRect, HAlign, VAlign, Preview, false);
    if (Angle != 0)
        Graphics->RotateTransform(-Angle, MatrixOrderPrepend);
    TGPRectF Target = PicFrame();
    // The picture reaches slightly under the frame so that no gap shows: a frame of 2 covers the
    // outer 2, and the picture starts at 1.8.
    if (A->Rahmen())
        Target = DeflatedRectF(Target, 0.9f * A->RahmenDicke(), 0.9f * A->RahmenDicke());
    // The colour is laid down first so that it shows through the faded parts. With vmHintergrund
    // whatever was painted before shows there instead.
    if (FVignette && HasOutput && FVignetteModus != vmHintergrund) {
        const ARGB Back = FVignetteModus == vmWeiss ? 0xFFFFFFFFu : FVignetteModus == vmSchwarz ? 0xFF000000u : FVignetteFarbe;
        const TGPSolidBrush Brush(Back);
        Graphics->FillRectangle(&Brush, Target);
    }
    const TGPRectF Src = PicRect();
    Bitmap->SetAveragedWhenSmaller();
    Graphics->DrawImage(Bitmap, Target, Src.X, Src.Y, Src.Width, Src.Height, UnitPixel);
    if (A->Rahmen()) {
        // A pen draws half its width on each side of the line, so moving in by half the thickness
        // keeps the frame inside PicFrame.
        const TGPPen Pen(A->RahmenFarbe(), A->RahmenDicke());
        Graphics->DrawRectangle(&Pen, DeflatedRectF(PicFrame(), A->RahmenDicke() / 2, A->RahmenDicke() / 2));
    }
    // With little memory free the copy is given up after use, at the cost of building it again.
    if (FBmpVignette && AvailPhysMemoryMB() <= 128)
        FBmpVignette.reset();
}

// ---------------------------------------------------------------- records

void TBildInfos::Read(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos)
{
    // Records of sub-version 35 and older reach ReadBis35 through the picture's reader.
    TImageInfos::Read(Reader, FileVers, PicOwner, VignettenInfos);
    // ReadBis35 has already taken the vignette fields of these records; reading on would run into
    // the data that follows.
    if (FileVers <= 35)
        return;
    // The order must match Write. Only the percentages are stored, so the setters below derive the
    // greys.
    FVignette = Reader->ReadBoolean();
    FVignetteModus = TVignetteModus(uint8_t(Reader->ReadInteger()));
    FVignetteFarbe = ARGB(uint64_t(Reader->ReadInt64()));
    FVignetteFaktor = Reader->ReadInteger();
    FVerlauf = BlendFillFromOrdinal(Reader->ReadInteger());
    SetDeckung(uint8_t(Reader->ReadInteger()));
    SetTransparenz(uint8_t(Reader->ReadInteger()));
    FVerlGleich = float(Reader->ReadFloat());
    FVerlHorz = float(Reader->ReadFloat());
    FVerlVert = float(Reader->ReadFloat());
    FVerlAnders = Reader->ReadBoolean();
    DropVignette();
}

void TBildInfos::ReadBis35(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos)
{
    TImageInfos::ReadBis35(Reader, FileVers, PicOwner, VignettenInfos);
    // Records hold this block from sub-version 3, the gradient form from 9 and the widths from 19.
    // Fields missing from the block keep their current values.
    if (VignettenInfos && FileVers >= 3) {
        FVignette = Reader->ReadBoolean();
        FVignetteModus = TVignetteModus(uint8_t(Reader->ReadInteger()));
        FVignetteFarbe = FileVers >= 13 ? ARGB(uint64_t(Reader->ReadInt64())) : ColorToARGB(TColor(Reader->ReadInteger()));
        FVignetteFaktor = Reader->ReadInteger();
        if (FileVers >= 9) {
            FVerlauf = BlendFillFromOrdinal(Reader->ReadInteger());
            if (FileVers == 9) {
                // Sub-version 9 stores the greys, and the percentages are worked back from them:
                // 51 gives an opacity of 80. The division cuts off, so 76 gives 29, not 30; the
                // greys are therefore kept as read.
                FColDeckung = TColor(Reader->ReadInteger());
                FColTransparenz = TColor(Reader->ReadInteger());
                FProzTransparenz = uint8_t((FColTransparenz & 0xFF) * 100 / 255);
                FProzDeckung = uint8_t(100 - (FColDeckung & 0xFF) * 100 / 255);
            } else {
                SetDeckung(uint8_t(Reader->ReadInteger()));
                SetTransparenz(uint8_t(Reader->ReadInteger()));
            }
        }
    }
    if (VignettenInfos && FileVers >= 19) {
        FVerlGleich = float(Reader->ReadFloat());
        FVerlHorz = float(Reader->ReadFloat());
        FVerlVert = float(Reader->ReadFloat());
        FVerlAnders = Reader->ReadBoolean();
    } else {
        // The object may hold other widths already, so the defaults are set again here.
        FVerlGleich = 0.25f;
        FVerlHorz = 0.25f;
        FVerlVert = 0.25f;
        FVerlAnders = true;
    }
    DropVignette();
}

void TBildInfos::Write(TWriter* Writer) const
{
    TImageInfos::Write(Writer);
    Writer->WriteBoolean(FVignette);
    Writer->WriteInteger(int32_t(FVignetteModus));
    // An opaque colour such as 0xFFFF0000 exceeds a signed 32-bit number, so it is written from 64
    // bits and read with ReadInt64.
    Writer->WriteInteger(int64_t(FVignetteFarbe));
    Writer->WriteInteger(FVignetteFaktor);
    Writer->WriteInteger(int32_t(FVerlauf));
    Writer->WriteInteger(int32_t(FProzDeckung));
    Writer->WriteInteger(int32_t(FProzTransparenz));
    Writer->WriteFloat(FVerlGleich);
    Writer->WriteFloat(FVerlHorz);
    Writer->WriteFloat(FVerlVert);
    Writer->WriteBoolean(FVerlAnders);
}
