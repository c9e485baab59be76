// The form field: one of the outline forms of the frame engine (rectangles, ellipses, polygons,
// stars, crosses, cushions, ...), the raised or sunken board and the diagonal stripe across a corner,
// with outline, inner fill and a text laid out inside the form.
#pragma once

#include "fields/graphic/frames/RahmenForm.h"
#include "fields/text/FeldTextBasis.h"
#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/vcl/Colors.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TRahmenInfos;
class TRahmenForm;

// Corner of the diagonal stripe; stored as the ordinal.
enum TFormDStrPos : uint8_t { fdspObenLinks, fdspObenRechts, fdspUntenLinks, fdspUntenRechts };

class TFeldForm : public TFeldTextBasis {
public:
    TFeldForm(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldForm(const TFeldBasis* Source);
    TFeldForm(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldForm() override;

    // Holds the frame form and the cached form, outer and inner paths; it has no lines.
    TRahmenInfos* FormInfos() const { return FFormInfos.get(); }
    TRahmenForm* RahmenForm() const;
    // A type read from a file is kept as stored; the 3D star and unknown types draw nothing.
    TFormTyp FormTyp() const;
    void SetFormTyp(TFormTyp Value);

    float RahmenBreite() const { return FRahmenBreite; }
    void SetRahmenBreite(float Value) { FRahmenBreite = Value; }
    bool RahmenAuto() const { return FRahmenAuto; }
    void SetRahmenAuto(bool Value) { FRahmenAuto = Value; }
    // Windows colours, red in the low byte.
    TColor RahmenHell() const { return FRahmenHell; }
    void SetRahmenHell(TColor Value) { FRahmenHell = Value; }
    TColor RahmenDunkel() const { return FRahmenDunkel; }
    void SetRahmenDunkel(TColor Value) { FRahmenDunkel = Value; }
    TFormDStrPos DStrPosition() const { return FDStrPosition; }
    void SetDStrPosition(TFormDStrPos Value) { FDStrPosition = Value; }
    // Percent of the shorter side.
    int32_t DStrHoehe() const { return FDStrHoehe; }
    void SetDStrHoehe(int32_t Value) { FDStrHoehe = Value; }
    // Kept and stored; the stripe always lies at 45 degrees.
    int32_t DStrWinkel() const { return FDStrWinkel; }
    void SetDStrWinkel(int32_t Value) { FDStrWinkel = Value; }
    bool TafelLinien() const { return FTafelLinien; }
    void SetTafelLinien(bool Value) { FTafelLinien = Value; }
    float TLDicke() const { return FTLDicke; }
    void SetTLDicke(float Value) { FTLDicke = Value; }
    ARGB TLFarbe() const { return FTLColor; }
    void SetTLFarbe(ARGB Value) { FTLColor = Value; }
    ::DashStyle TLStil() const { return FTLDashStyle; }
    void SetTLStil(::DashStyle Value) { FTLDashStyle = Value; }

    // The last paint's values: text distance, text turn of the stripe.
    float TextAbstand() const { return FTextAbstand; }
    float TxtRotate() const { return FTxtRotate; }

    // Paints outline, fill and text into R (centred on the origin) under the field's lock.
    void PaintForm(TMyGraphics* Graphics, const TGPRectF& R);

    // ---- virtual operations
    QString CalcFeldName() const override;
    void PaintSchatten(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void DrawFocusRect(bool Scaling) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetPaths() override;
    bool PaintsFlaeche() const override { return false; }

private:
    using TBuilder = std::function<void(const TGPRectF& OutRect, const TGPRectF& PathRect)>;

    void InitForm();
    // The frame's own path cache (the frame's lookups by rectangle hide these).
    TFormBasis& Paths();
    void CopyForm(const TFeldBasis* Source);
    float OutlineWidth() const;
    TBuilder BuilderFor(TFormTyp Typ, float OutlineW);
    void PaintOutline(TMyGraphics* Graphics, const TGPRectF& R, const TBuilder& Build);
    void FillForm(TMyGraphics* Graphics, const TGPRectF& F, const TGPGraphicsPath* Path);
    // The inner fill in F clipped to Area, with mask text cut out of it.
    void PaintInnerFill(TMyGraphics* Graphics, const TGPRectF& F, const TGPGraphicsPath* Area);
    void BuildStripe(const TGPRectF& P);
    void BuildBoardPaths(const TGPRectF& R, const TGPRectF& F);
    void PaintBoard(TMyGraphics* Graphics, const TGPRectF& R, TGPRectF F);
    void PrepareText(TMyGraphics* Graphics);
    // Board width and colours and the stripe's values, then (WithRuledLines) the ruled lines as today's
    // record holds them.
    void ReadBoardValues(TReader* Reader, bool FloatWidth, bool WithRuledLines);
    // Form type, equal sides, rounding, corners, turn, sharpness and (WithRelative) the relative size.
    void ReadFormHead(TReader* Reader, bool WithRelative);
    void ReadRoundCorners(TReader* Reader);
    void ReadInlineForm(TReader* Reader);
    void ReadOldForm(TReader* Reader);

    std::unique_ptr<TRahmenInfos> FFormInfos;
    float FRahmenBreite = 50;
    bool FRahmenAuto = true;
    TColor FRahmenHell = 0xC0C0C0;
    TColor FRahmenDunkel = 0x808080;
    TFormDStrPos FDStrPosition = fdspUntenRechts;
    int32_t FDStrHoehe = 33;
    int32_t FDStrWinkel = 45;
    bool FTafelLinien = false;
    float FTLDicke = 5;
    ARGB FTLColor = 0xFFFF0000;
    ::DashStyle FTLDashStyle = DashStyleSolid;
    float FTxtRotate = 0;
    float FTextAbstand = 0;
    // Painting runs on the UI thread and on the thread that renders display bitmaps.
    mutable std::recursive_mutex FLock;
};

// The forms a user can choose, in the order of the form list: caption and form type.
std::vector<std::pair<QString, TFormTyp>> FormTypeList();
// The display name of a form type; empty for one outside the list.
QString FormTypName(int32_t Typ);

// Registers the form field with the field factory.
void RegisterFeldForm();
