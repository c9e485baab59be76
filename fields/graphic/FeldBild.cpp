/*
 * Puts a picture into a layout field, paints it and lets the field be aligned by the visible
 * picture instead of its own rectangle. The picture and its effects live in FBildInfos; the field
 * adds two alignments and FPicRect, the place of the picture within OrgRect. FPicRect is derived:
 * moves, size changes and painting work it out again, and the alignment getters and setters rely
 * on it being current. The registration at the end ties the class to its field type.
 */
#include "fields/graphic/FeldBild.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FocusOutline.h"
#include "foundation/stream/ValueStream.h"
#include "pictures/BildStufen.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <QFileInfo>

#include <cmath>
#include <memory>

namespace {

// Printing from the design view still gives the real picture; only the screen shows the draft
// text.
bool BildDesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

} // namespace

TFeldBild::TFeldBild(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftBild);
    InitBild();
    SetCanRotate(true);
}

TFeldBild::TFeldBild(const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBild(Bereich, Preview, PosX, PosY)
{
    LoadFromFile(FileName);
}

TFeldBild::TFeldBild(const TFeldBasis* Source) : TFeldBasis(Source)
{
    // FBildInfos must exist before CopyBild writes into it.
    InitBild();
    CopyBild(Source);
}

TFeldBild::TFeldBild(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    InitBild();
    CopyBild(Source);
}

TFeldBild::~TFeldBild() = default;

void TFeldBild::InitBild()
{
    FBildInfos = std::make_unique<TBildInfos>();
    FHAlign = raCenter;
    FVAlign = raCenter;
    FAlignPic = true;
}

void TFeldBild::CopyBild(const TFeldBasis* Source)
{
    // A source of another field class leaves the picture and the alignments as they are.
    const auto* Q = dynamic_cast<const TFeldBild*>(Source);
    if (!Q)
        return;
    FBildInfos->Assign(Q->FBildInfos.get());
    FHAlign = Q->FHAlign;
    FVAlign = Q->FVAlign;
    FAlignPic = Q->FAlignPic;
}

void TFeldBild::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    CopyBild(Source);
}

// Carries over the vignette settings and the alignment, while this field keeps its own picture.
void TFeldBild::CopyProperties(const TFeldBild& Source)
{
    FBildInfos->CopyProperties(*Source.FBildInfos);
    FHAlign = Source.FHAlign;
    FVAlign = Source.FVAlign;
    FAlignPic = Source.FAlignPic;
}

void TFeldBild::LoadFromFile(const QString& FileName)
{
    FBildInfos->LoadFromFile(FileName);
    // Output made from the previous picture must go, and its faded copy with it.
    FBildInfos->Invalidate();
}

bool TFeldBild::HasImage() const { return !FBildInfos->Empty(); }

QString TFeldBild::GetText(int32_t, bool) const { return FBildInfos->GetName(); }

QString TFeldBild::DraftText() const
{
    // The folders are left out: Fotos/Haus.jpg shows as Haus.jpg.
    return QStringLiteral("<Bild: ") + QFileInfo(FBildInfos->GetName()).fileName() + QStringLiteral(">");
}

void TFeldBild::RemoveImagePathInfos() { FBildInfos->RemovePathInfo(); }

void TFeldBild::UpdateSDInfos()
{
    if (FBildInfos->IsSerDruckImage())
        FreeShowBitmap();
}

void TFeldBild::FreeImages(TLayoutBasisSeite* AktSeite)
{
    // Fields on AktSeite keep their prepared output; the others give it up.
    if (Seite() != AktSeite)
        FBildInfos->Invalidate();
}

void TFeldBild::FreeMoveBitmap()
{
    TFeldBasis::FreeMoveBitmap();
    // A show bitmap made for the old size no longer fits the field.
    if (SizeChanged())
        FreeShowBitmap();
}

// ---------------------------------------------------------------- geometry

void TFeldBild::UpdatePicRect(const TGPRectF& Org)
{
    // CalcPicRect gives the room the picture takes in the field, and the alignments place it
    // there. This has to follow a change of OrgRect or alignment, or the CalcAlign getters return
    // old edges.
    FPicRect = AlignRectFIn(Org, FBildInfos->CalcPicRect(Org), FHAlign, FVAlign);
}

void TFeldBild::ChangeWinRect(float NewX, float NewY, float NewW, float NewH)
{
    TFeldBasis::ChangeWinRect(NewX, NewY, NewW, NewH);
    UpdatePicRect(OrgRect());
}

void TFeldBild::ChangePos(float DeltaX, float DeltaY, bool CanFlip)
{
    TFeldBasis::ChangePos(DeltaX, DeltaY, CanFlip);
    UpdatePicRect(OrgRect());
}

void TFeldBild::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip)
{
    TFeldBasis::ChangeSize(dx, dy, SizeTypeSet, CanFlip);
    UpdatePicRect(OrgRect());
}

// With FAlignPic set, the edges of the picture count, so empty strips beside it within the field
// are ignored. The other getters follow the same switch.
float TFeldBild::CalcAlignLeft() const { return FAlignPic ? FPicRect.X : TFeldBasis::CalcAlignLeft(); }

float TFeldBild::CalcAlignTop() const { return FAlignPic ? FPicRect.Y : TFeldBasis::CalcAlignTop(); }

float TFeldBild::CalcAlignRight() const
{
    return FAlignPic ? FPicRect.X + FPicRect.Width : TFeldBasis::CalcAlignRight();
}

float TFeldBild::CalcAlignBottom() const
{
    return FAlignPic ? FPicRect.Y + FPicRect.Height : TFeldBasis::CalcAlignBottom();
}

float TFeldBild::CalcAlignCenterH() const
{
    return FAlignPic ? FPicRect.X + FPicRect.Width / 2 : TFeldBasis::CalcAlignCenterH();
}

float TFeldBild::CalcAlignCenterV() const
{
    return FAlignPic ? FPicRect.Y + FPicRect.Height / 2 : TFeldBasis::CalcAlignCenterV();
}

float TFeldBild::CalcAlignWidth() const { return FAlignPic ? FPicRect.Width : TFeldBasis::CalcAlignWidth(); }

float TFeldBild::CalcAlignHeight() const { return FAlignPic ? FPicRect.Height : TFeldBasis::CalcAlignHeight(); }

void TFeldBild::PutAlignLeft(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignLeft(V);
    // Keeps the gap between the two edges: with the field at 10 and the picture at 15, V = 40 puts
    // the field at 35 and so the picture at 40.
    PutAbsPosX(V - (FPicRect.X - CalcAbsPosX()));
}

void TFeldBild::PutAlignTop(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignTop(V);
    PutAbsPosY(V - (FPicRect.Y - CalcAbsPosY()));
}

void TFeldBild::PutAlignRight(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignRight(V);
    // The base setter places the field's edge, so the gap is added to V: a picture edge of 90, a
    // field edge of 100 and V = 200 give 210. The bottom and the centres work the same way.
    TFeldBasis::PutAlignRight(V - (FPicRect.X + FPicRect.Width - TFeldBasis::CalcAlignRight()));
}

void TFeldBild::PutAlignBottom(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignBottom(V);
    TFeldBasis::PutAlignBottom(V - (FPicRect.Y + FPicRect.Height - TFeldBasis::CalcAlignBottom()));
}

void TFeldBild::PutAlignCenterH(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignCenterH(V);
    TFeldBasis::PutAlignCenterH(V - (FPicRect.X + FPicRect.Width / 2 - TFeldBasis::CalcAlignCenterH()));
}

void TFeldBild::PutAlignCenterV(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignCenterV(V);
    TFeldBasis::PutAlignCenterV(V - (FPicRect.Y + FPicRect.Height / 2 - TFeldBasis::CalcAlignCenterV()));
}

void TFeldBild::PutAlignWidth(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignWidth(V);
    // Copied first, so that the ratio below comes from the picture as it was before PutWidth.
    const TGPRectF Pic = FPicRect;
    PutWidth(V);
    const TImgOutSize Mode = FBildInfos->ImgOutSize();
    const bool Landscape = FBildInfos->PicLandscape();
    // These modes are treated as tying the picture's width to the field's height, so the height is
    // scaled along: a picture of 80 x 40 and V = 100 give a height of 50. A picture without width
    // has no ratio, and the height stays.
    if ((Mode == iosFullHeight || (Mode == iosMaxSize && !Landscape) || (Mode == iosFullSize && Landscape)) &&
        Pic.Width > 0)
        PutHeight(V * Pic.Height / Pic.Width);
}

void TFeldBild::PutAlignHeight(float V)
{
    if (!FAlignPic)
        return TFeldBasis::PutAlignHeight(V);
    const TGPRectF Pic = FPicRect;
    PutHeight(V);
    const TImgOutSize Mode = FBildInfos->ImgOutSize();
    const bool Landscape = FBildInfos->PicLandscape();
    // The counterpart of PutAlignWidth, for the modes that go by the field's width: 80 x 40 and V
    // = 60 give a width of 120.
    if ((Mode == iosFullWidth || (Mode == iosMaxSize && Landscape) || (Mode == iosFullSize && !Landscape)) &&
        Pic.Height > 0)
        PutWidth(V * Pic.Width / Pic.Height);
}

// ---------------------------------------------------------------- painting

void TFeldBild::PaintBild(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle)
{
    FBildInfos->PaintBild(Graphics, OutRect, FHAlign, FVAlign, Angle);
}

void TFeldBild::PaintSchatten(TMyGraphics* Graphics)
{
    // The shadow follows the visible picture, not the field rectangle.
    FBildInfos->UpdatePicFrame(Graphics, nullptr, RelRect(), FHAlign, FVAlign, false, false);
    // Tested only after UpdatePicFrame, so the frame is brought up to date even for a field
    // without a shadow.
    if (!Schatten() || Schatten()->Art() == saKeine)
        return;
    TGPGraphicsPath Path;
    Path.AddRectangle(FBildInfos->PicFrame());
    Schatten()->Paint(Graphics, &Path, Angle());
}

void TFeldBild::Paint(TMyGraphics* Graphics)
{
    {
        // PaintBild leaves its rotation in the graphics, so the state saved here has to be
        // restored at the end of the block.
        const GraphicsState State = BeginPaintTransform(Graphics);
        PaintPrologue(Graphics);
        if (BildDesignPaint()) {
            // The font size is 12 points turned into millimetres, about 4.23.
            Graphics->DrawString(DraftText(), SharedArialFamily(), 12.0f / 72 * 25.4f, 0, 0xFF0000FF, RelRect(),
                                 StringAlignmentCenter, StringAlignmentCenter);
        } else {
            const bool GruppeGewaehlt = Gruppe() && Gruppe()->Selected();
            // Printing draws the picture directly, and so does a field selected alone or through
            // its group while it has no show bitmap. Otherwise the show bitmap is used.
            if (((Selected() || GruppeGewaehlt) && !ShowBitmap()) || AnsichtFlags.Printing)
                PaintBild(Graphics, RelRect(), FldAngle());
            else
                PaintShowBitmap(Graphics);
        }
        Graphics->Restore(State);
    }
    // FPicRect is kept in the coordinates of OrgRect, not in those of the paint transform, so it
    // is worked out apart from the drawing.
    UpdatePicRect(OrgRect());
}

void TFeldBild::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    PaintBild(Graphics, RelRect(), FldAngle());
}

// ---------------------------------------------------------------- move commands and outline

void TFeldBild::PlacePicture(void (TFeldBild::*Put)(float), float Value)
{
    // Without FAlignPic the move made by the base class is enough.
    if (!FAlignPic)
        return;
    // Shifts the field so that the picture, not the field, meets Value: field at 10, picture at 15
    // and Value 10 put the field at 5. FPicRect must be current before Put, which measures the gap
    // by it, and is worked out again for the new place.
    RecalcRects();
    UpdatePicRect(OrgRect());
    (this->*Put)(Value);
    UpdatePicRect(OrgRect());
}

void TFeldBild::MoveLeft(bool Shift)
{
    TFeldBasis::MoveLeft(Shift);
    // Shift also changes the alignment inside the field. It is set before PlacePicture, which
    // derives FPicRect from it; the other move commands keep the same order.
    if (Shift)
        FHAlign = raNear;
    PlacePicture(&TFeldBild::PutAlignLeft, OrgRect().X);
}

void TFeldBild::MoveHCenter(bool Shift)
{
    TFeldBasis::MoveHCenter(Shift);
    if (Shift)
        FHAlign = raCenter;
    PlacePicture(&TFeldBild::PutAlignCenterH, OrgRect().X + OrgRect().Width / 2);
}

void TFeldBild::MoveRight(bool Shift)
{
    TFeldBasis::MoveRight(Shift);
    if (Shift)
        FHAlign = raFar;
    PlacePicture(&TFeldBild::PutAlignRight, OrgRect().X + OrgRect().Width);
}

void TFeldBild::MoveTop(bool Shift)
{
    TFeldBasis::MoveTop(Shift);
    if (Shift)
        FVAlign = raNear;
    PlacePicture(&TFeldBild::PutAlignTop, OrgRect().Y);
}

void TFeldBild::MoveVCenter(bool Shift)
{
    TFeldBasis::MoveVCenter(Shift);
    if (Shift)
        FVAlign = raCenter;
    PlacePicture(&TFeldBild::PutAlignCenterV, OrgRect().Y + OrgRect().Height / 2);
}

void TFeldBild::MoveBottom(bool Shift)
{
    TFeldBasis::MoveBottom(Shift);
    if (Shift)
        FVAlign = raFar;
    PlacePicture(&TFeldBild::PutAlignBottom, OrgRect().Y + OrgRect().Height);
}

void TFeldBild::DrawFocusRect(bool Scaling)
{
    if (!(Selected() || (Gruppe() && Gruppe()->Selected())))
        return;
    TFeldBasis::DrawFocusRect(Scaling);
    if (!HasImage() || FPicRect.Width <= 0 || FPicRect.Height <= 0)
        return;
    const TGPRectF& O = OrgRect();
    TGPGraphicsPath Path;
    // The path is relative to the field's centre: with OrgRect from 100 to 300 the centre is 200,
    // so a picture at 150.4 is rounded to 150 and starts at -50.
    Path.AddRectangle(TGPRectF{std::round(FPicRect.X) - (O.X + O.Width / 2),
                               std::round(FPicRect.Y) - (O.Y + O.Height / 2), std::round(FPicRect.Width),
                               std::round(FPicRect.Height)});
    DrawFieldOutline(this, &Path);
}

// ---------------------------------------------------------------- record

void TFeldBild::_Write(TWriter* Writer)
{
    // _Read takes the parts after this header in the same order, so a change here needs its match
    // there, under a sub-version check.
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    FBildInfos->Write(Writer);
    Writer->WriteInteger(int32_t(FHAlign));
    Writer->WriteInteger(int32_t(FVAlign));
    Writer->WriteBoolean(FAlignPic);
}

void TFeldBild::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    const int32_t Sub = Reader->SubVersion();
    FBildInfos->Read(Reader, Sub, false, true);
    // Records below 13 hold no alignments, and the current values stay. From 13 to 21 the flag is
    // missing, and the field is aligned by its own rectangle.
    if (Sub >= 13) {
        FHAlign = TRectAlign(uint8_t(Reader->ReadInteger()));
        FVAlign = TRectAlign(uint8_t(Reader->ReadInteger()));
        FAlignPic = Sub >= 22 ? Reader->ReadBoolean() : false;
    }
}

void RegisterFeldBild()
{
    DescribeFieldKind(ftBild).ToolAction = QStringLiteral("AcFelderBild");
    RegisterFeldKlasse(ftBild, {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                                    return new TFeldBild(Bereich, Preview, X, Y);
                                },
                                [](const TFeldBasis* S) { return new TFeldBild(S); },
                                [](const TFeldBasis* S, float X, float Y) { return new TFeldBild(S, X, Y); },
                                {}});
    TFieldPicture& bild = DescribeFieldKind(ftBild).Picture;
    bild.FromFile = [](const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
        return new TFeldBild(FileName, Bereich, Preview, X, Y);
    };
    bild.FromImage = [](const QImage& Image, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
        // Held by a unique_ptr until release, so the field is freed if loading throws.
        auto feld = std::make_unique<TFeldBild>(Bereich, Preview, X, Y);
        TGPBitmap bitmap(Image);
        feld->BildInfos()->OriginalBild()->LoadBitmap(&bitmap);
        feld->BildInfos()->Invalidate();
        return feld.release();
    };
    bild.HasPicture = [](const TFeldBasis* Feld) { return Feld->HasImage(); };
    // The casts are unchecked, so Load and Source must be given a TFeldBild; HasPicture asks
    // through the base class and needs no cast.
    bild.Load = [](TFeldBasis* Feld, const QString& FileName) { static_cast<TFeldBild*>(Feld)->LoadFromFile(FileName); };
    bild.Source = [](TFeldBasis* Feld) -> TImageInfos* { return static_cast<TFeldBild*>(Feld)->BildInfos(); };
}
