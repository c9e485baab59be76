// The outline of a frame or of a form field: which of the 25 outlines it is, with the polygon,
// rounding and bulge settings that shape it, and the cached paths of the object that owns it.
#pragma once

#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <memory>

class TGPGraphicsPath;
class TRahmenInfos;
class TReader;
class TWriter;

// Stored as the ordinal.
enum TFormTyp : uint8_t {
    ftRechteck,
    ftRoundRect,
    ftAchteck,
    ftOval,
    ftEllipse,
    ftRaute,
    ftSechseckH,
    ftSechseckV,
    ftPolygon,
    ftStern,
    ftSternPoly,
    ftKreuz1,
    ftKreuz2,
    ftKreuz3,
    ftParallel,
    ftTrapez,
    ftErhTafel,
    ftVertTafel,
    ftDiagStreifen,
    ftSternAbger,
    ftSternKonkav,
    ftStern3D,
    ftSternWeihn,
    ftKissen,
    ftZylinder,
};
constexpr int32_t FormTypCount = 25;

// The three cached paths of a shaped object and the rects it last drew into.
class TFormBasis : public TObject {
public:
    TFormBasis() = default;
    TFormBasis(const TFormBasis&) = delete;
    TFormBasis& operator=(const TFormBasis&) = delete;
    ~TFormBasis() override;

    // Null while not built.
    TGPGraphicsPath* FormPath() const { return FFormPath.get(); }
    TGPGraphicsPath* OuterPath() const { return FOuterPath.get(); }
    TGPGraphicsPath* InnerPath() const { return FInnerPath.get(); }
    // The cached path, made empty first when there is none.
    TGPGraphicsPath* GetFormPath();
    TGPGraphicsPath* GetOuterPath();
    TGPGraphicsPath* GetInnerPath();
    // Offset above 0: the contour Offset outside (inside) the form path; else a copy of the form path.
    void SetOuterPath(float Offset, bool OuterSubPath);
    void SetInnerPath(float Offset, bool OuterSubPath);
    void VoidPaths();

    const TGPRectF& OuterRect() const { return FOuterRect; }
    const TGPRectF& InnerRect() const { return FInnerRect; }

protected:
    std::unique_ptr<TGPGraphicsPath> FFormPath;
    std::unique_ptr<TGPGraphicsPath> FOuterPath;
    std::unique_ptr<TGPGraphicsPath> FInnerPath;
    TGPRectF FOuterRect;
    TGPRectF FInnerRect;
};

class TRahmenForm : public TObject {
public:
    TRahmenForm(TFormBasis* Parent, TFormTyp Form);
    TRahmenForm(TFormBasis* Parent, const TRahmenForm& Source);
    TRahmenForm(TFormBasis* Parent, TReader* Reader);
    TRahmenForm(const TRahmenForm&) = delete;
    TRahmenForm& operator=(const TRahmenForm&) = delete;

    // Values only: the owner's paths stay as they are.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    // Takes the outline and its settings; this form keeps its owner, whose paths are dropped.
    void Copy(const TRahmenForm& Source);

    // A form type read from a file is kept as stored; one outside the list draws nothing.
    TFormTyp Form() const { return FForm; }
    void SetFormTyp(TFormTyp Value);
    bool Alt6EckForm() const { return FAlt6EckForm; }
    void SetAlt6Eck(bool Value);
    TPolygonInfos& FormInfos() { return FFormInfos; }
    const TPolygonInfos& FormInfos() const { return FFormInfos; }
    TRundungenInfos& Rundungen() { return FRundungen; }
    const TRundungenInfos& Rundungen() const { return FRundungen; }
    TBuchtungenInfos& Buchtungen() { return FBuchtungen; }
    const TBuchtungenInfos& Buchtungen() const { return FBuchtungen; }

    // Appends the outline fitted into FormRect; OuterRect, the undeflated rect, sizes the slant of the
    // parallelogram and the trapezium. The tablets and the stripe are built by their owners.
    void CreateFormPath(TGPGraphicsPath* Path, const TGPRectF& OuterRect, const TGPRectF& FormRect) const;
    // Fills the owner's form, outer and inner paths for a form field: the outline on PathRect, the outer
    // path DeltaO outside it, the inner path DeltaI inside it.
    void CreateOwnerPaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI);

    // Bulge arithmetic of cushions and cylinders.
    bool HasBulges() const { return FForm == ftKissen || FForm == ftZylinder; }
    TGPRectF DeflateRect(const TGPRectF& Rect) const;
    TGPRectF DeflateRect(const TGPRectF& Rect, const TRahmenInfos* InnerFrame) const;
    float DeltaO(const TRahmenInfos* InnerFrame) const;
    float DeltaR(const TRahmenInfos* InnerFrame) const;
    float DeltaU(const TRahmenInfos* InnerFrame) const;
    float DeltaL(const TRahmenInfos* InnerFrame) const;
    float GapTop(const TRahmenInfos* Neighbor) const;
    float GapRight(const TRahmenInfos* Neighbor) const;
    float GapBottom(const TRahmenInfos* Neighbor) const;
    float GapLeft(const TRahmenInfos* Neighbor) const;

    // 0 to 3: which quarter the turn of the polygon settings points into.
    int32_t WinkelQuadrant() const;

private:
    void SettingsChanged(TObject* Sender);
    void SetDefaults();
    void CreateParallel(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& R) const;
    void CreateTrapez(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& R) const;
    void CreateSternAbger(TGPGraphicsPath* Path, const TGPRectF& R) const;
    void CreateStern3D(TGPGraphicsPath* Path, const TGPRectF& R) const;

    TFormBasis* FParent = nullptr;
    TFormTyp FForm = ftRechteck;
    TPolygonInfos FFormInfos;
    TRundungenInfos FRundungen;
    TBuchtungenInfos FBuchtungen;
    bool FAlt6EckForm = false;
};
