// The outlines a passe-partout is made of: one fixed catalogue of 234 forms (17 built by the outline
// builders from adjustable settings, the others catalogue shapes), and the description of one chosen
// outline with its settings, its cached path and its record in layout files.
//
// The catalogue is built once, on first use, and never changes afterwards; every form keeps a picker
// picture of 67 × 80 pixels. An outline description owns everything its path is built from: where the
// user may alter a catalogue shape (forms 17 to 22) it owns its own copy of the shape, so that two
// passe-partouts of one form never reshape each other.
#pragma once

#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/rtl/Object.h"
#include "shapes/PolygonInfos.h"
#include "shapes/ShapeTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmapGrid;
class TGPBitmap;
class TGPExtPolygon;
class TGPGraphicsPath;
class TObjPool;
class TPassepartoutInfo;
class TReader;
class TWriter;

// The form number stored in files is the ordinal.
enum TPassepartoutTyp : uint8_t {
    pptRechteck, pptRoundRect, pptAchteck, pptOval, pptEllipse, pptRaute, pptSechseckH, pptSechseckV, pptPolygon,
    pptSternPoly, pptSternKonkav, pptSternWeihn, pptKreuz1, pptKreuz2, pptKreuz3, pptKissen, pptZylinder,
    pptRectHKoncav, pptRectVKoncav, pptRectKoncav, pptRectHKonvex, pptRectVKonvex, pptRectKonvex, pptRectRundO,
    pptRectRundR, pptRectRundU, pptRectRundL, pptRectBogenO, pptRectBogenR, pptRectBogenU, pptRectBogenL,
    pptEi1Oben, pptEi1Rechts, pptEi1Unten, pptEi1Links, pptEi2Oben, pptEi2Rechts, pptEi2Unten, pptEi2Links,
    pptEi3Oben, pptEi3Rechts, pptEi3Unten, pptEi3Links, pptFahne1, pptFahne2, pptFahne3, pptFahne4, pptForm1,
    pptForm2, pptTrapezO, pptTrapezU, pptTrapezR, pptTrapezL, pptParalleloR, pptParalleloL, pptParalleloO,
    pptParalleloU, pptVerjuengendRO, pptVerjuengendLO, pptVerjuengendRU, pptVerjuengendLU, pptDoppelpfeilO,
    pptDoppelpfeilR, pptDoppelpfeilU, pptDoppelpfeilL, pptZickZack1, pptZickZack2, pptZickZack3, pptZickZack4,
    pptZickZack5, pptZickZack6, pptZickZack7, pptZickZack8, pptForm3, pptForm4, pptForm5, pptForm6, pptForm7,
    pptForm8, pptForm9, pptForm10, pptHaus1O, pptHaus1R, pptHaus1U, pptHaus1L, pptHaus2O, pptHaus2R, pptHaus2U,
    pptHaus2L, pptGekruemmt1, pptGekruemmt2, pptGekruemmt3, pptGekruemmt4, pptZylinderO, pptZylinderU,
    pptZylinderR, pptZylinderL, pptWelle1, pptWelle2, pptWelle3, pptWelle4, pptForm11, pptForm18, pptForm19,
    pptForm20, pptForm22, pptForm23, pptForm24, pptForm25, pptKreuzRund, pptEisernesKreuz, pptMalteserKreuz,
    pptKreuz02, pptKreuzX, pptKreuz03, pptKreuz04, pptKreuz05, pptStern03, pptStern04, pptStern05, pptStern06,
    pptStern07, pptStern08, pptStern10, pptStern12, pptStern20, pptStern30, pptStern40, pptStern50, pptStern60,
    pptStern106, pptStern107, pptStern108, pptStern109, pptStern110, pptStern114, pptStern115, pptZahnrad8,
    pptZahnrad10, pptZahnrad12, pptZahnrad15, pptZahnrad20, pptZahnrad25, pptZahnrad30, pptSaegeblatt10,
    pptSaegeblatt15, pptSaegeblatt20, pptSaegeblatt25, pptSaegeblatt30, pptSaegeblatt35, pptSaegeblatt40,
    pptPfeilO, pptPfeilR, pptPfeilU, pptPfeilL, pptPfeil01O, pptPfeil01R, pptPfeil01U, pptPfeil01L,
    pptGedellterPfeilO, pptGedellterPfeilR, pptGedellterPfeilU, pptGedellterPfeilL, pptKarteKreuz1, pptKartePik1,
    pptKarteHerz1, pptKarteKaro1, pptKarteKreuz2, pptKartePik2, pptKarteHerz2, pptKarteKaro2, pptKaro, pptHerz01,
    pptHerz02L, pptHerz02R, pptHerz, pptGeschwKlammerL, pptGeschwKlammerR, pptBlume01, pptBlume02, pptBlume04,
    pptBlume07, pptBlume09, pptTropfen, pptTropfen2, pptKissen2, pptRahmen01, pptAbzeichen01, pptAbzeichen02,
    pptAbzeichen03, pptAbzeichen04, pptAbzeichen05, pptAbzeichen06, pptAbzeichen07, pptSchild34, pptBanner01,
    pptBanner02, pptBanner03, pptSchild01, pptSchild02, pptSchild05, pptSchild06, pptSchild07, pptSchild08,
    pptSchild09, pptSchild10, pptSchild11, pptSchild12, pptSchild13, pptSchild14, pptSchild15, pptSchild16,
    pptSchild17, pptSchild18, pptSchild19, pptSchild20, pptSchild21, pptSchild22, pptSchild23, pptSchild24,
    pptSchild25, pptSchild26, pptSchild27, pptSchild28, pptSchild29, pptSchild30, pptSchild31, pptSchild32,
    pptSchild33, pptSchild35, pptGluehbirne, pptSonne3, pptSonne4, pptSonne5
};
constexpr int32_t PassepartoutFormCount = 234;
// Forms below this number are built from the settings; the others are catalogue shapes.
constexpr int32_t FirstShapeForm = pptRectHKoncav;

// The catalogue shape of a form 17 to 233; esfUserForm for the built ones and numbers outside the list.
TGPExtShapeForm PassepartoutShape(int32_t PPTyp);

// One catalogue entry.
class TPassepartoutForm : public TObject {
public:
    explicit TPassepartoutForm(TPassepartoutTyp PPTyp);
    ~TPassepartoutForm() override;
    TPassepartoutForm(const TPassepartoutForm&) = delete;
    TPassepartoutForm& operator=(const TPassepartoutForm&) = delete;

    TPassepartoutTyp PPTyp() const { return FPPTyp; }
    // The catalogue shape in unit coordinates; nil for forms 0 to 16. Never changed after creation.
    const TGPExtPolygon* Polygon() const { return FPolygon.get(); }
    // The picker picture, 67 × 80 pixels; nil until the catalogue has made it.
    const TGPBitmap* Bitmap() const { return FBitmap.get(); }

    // A new path (fill mode alternate) of the outline fitted into PathRect, shaped by Info's settings;
    // a rectangle without area gives an empty path.
    std::unique_ptr<TGPGraphicsPath> CreateFormPath(const TGPRectF& PathRect, const TPassepartoutInfo& Info) const;
    // The picker picture drawn with Info's settings: light grey with a green outline of 2 pixels on
    // white, in a margin of 2 pixels.
    void CreateBitmap(const TPassepartoutInfo& Info);
    // Which alter values the user may change: only the concave and convex rectangles have any.
    TGPExtAlterValues GetAlterValues() const;

private:
    TPassepartoutTyp FPPTyp;
    std::unique_ptr<TGPExtPolygon> FPolygon;
    std::unique_ptr<TGPBitmap> FBitmap;
};

// The catalogue: the 234 forms sorted by number.
class TPassepartoutFormen : public TObject {
public:
    TPassepartoutFormen();
    ~TPassepartoutFormen() override;
    TPassepartoutFormen(const TPassepartoutFormen&) = delete;
    TPassepartoutFormen& operator=(const TPassepartoutFormen&) = delete;

    int32_t Count() const;
    // The form at a 0-based index; an index outside the list raises the list's index error.
    TPassepartoutForm* GetItem(int32_t Idx) const;
    // The form of a number, nil for a number outside 0 to 233.
    TPassepartoutForm* GetForm(int32_t Value) const;
    TPassepartoutForm* GetForm(TPassepartoutTyp Value) const { return GetForm(int32_t(Value)); }
    // One cell per form in catalogue order, each cell's value the form.
    void FillBitmapGrid(TBitmapGrid* Grid) const;

private:
    std::unique_ptr<TObjPool> FItems;
};

// The program's one catalogue, made on first use (from any thread) and kept until the program ends.
TPassepartoutFormen* PassepartoutFormen();

// One chosen outline with its settings. Any change of a rounding, bulge or polygon value, of the form
// or of the alter values drops the cached path.
class TPassepartoutInfo : public TObject {
public:
    explicit TPassepartoutInfo(TPassepartoutTyp PPTyp);
    explicit TPassepartoutInfo(TPassepartoutForm* PPForm);
    explicit TPassepartoutInfo(const TPassepartoutInfo* Source);
    // Reads the record; see Read.
    explicit TPassepartoutInfo(TReader* Reader);
    ~TPassepartoutInfo() override;
    TPassepartoutInfo(const TPassepartoutInfo&) = delete;
    TPassepartoutInfo& operator=(const TPassepartoutInfo&) = delete;

    TPassepartoutTyp PPTyp() const { return FPPForm->PPTyp(); }
    // A number outside 0 to 233 changes nothing.
    void SetPPTyp(int32_t Value);
    TPassepartoutForm* PPForm() const { return FPPForm; }
    void SetPPForm(TPassepartoutForm* Value);
    TPolygonInfos* FormInfos() { return &FFormInfos; }
    const TPolygonInfos* FormInfos() const { return &FFormInfos; }
    TRundungenInfos* Rundungen() { return &FRundungen; }
    const TRundungenInfos* Rundungen() const { return &FRundungen; }
    TBuchtungenInfos* Buchtungen() { return &FBuchtungen; }
    const TBuchtungenInfos* Buchtungen() const { return &FBuchtungen; }
    // The alter values; after editing them call UpdateShape.
    TGPExtPolygonInfos* ShapeInfos() { return &FShapeInfos; }
    const TGPExtPolygonInfos* ShapeInfos() const { return &FShapeInfos; }
    // Writes the alter values into this outline's own shape (where the form has alter values) and
    // drops the cached path.
    void UpdateShape();
    // The outline this description builds catalogue forms from: its own copy where the form has alter
    // values, else the catalogue's; nil for the built forms.
    const TGPExtPolygon* Shape() const;
    float Dellung() const { return FDellung; }
    void SetDellung(float Value) { FDellung = Value; }

    // A new path that the caller owns.
    std::unique_ptr<TGPGraphicsPath> CreatePath(const TGPRectF& PathRect) const;
    // The cached path for PathRect, built anew when there is none or the rectangle differs in any
    // coordinate; owned by this description and valid until the next call, Invalidate or a change.
    TGPGraphicsPath* GetFormPath(const TGPRectF& PathRect);
    void Invalidate();

    // The form, the settings and Dellung; the cached path is dropped.
    void Assign(const TPassepartoutInfo* Source);
    // Form number (Integer), polygon, rounding and bulge settings, alter values, Dellung (Float). A
    // form number outside 0 to 233 or more than 10000 polygon corners raise EReadError "Fehler in
    // Layout-Datei!".
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    // The settings' change handler: it drops the cached path.
    TNotifyEvent DropPath();
    // The form's own shape made anew when it has alter values, and the alter values applied.
    void ApplyForm();

    TPassepartoutForm* FPPForm = nullptr; // the catalogue's, not owned
    TPolygonInfos FFormInfos;
    TRundungenInfos FRundungen;
    TBuchtungenInfos FBuchtungen;
    TGPExtPolygonInfos FShapeInfos;
    std::unique_ptr<TGPExtPolygon> FOwnShape;
    float FDellung = 0;
    std::unique_ptr<TGPGraphicsPath> FFormPath;
    TGPRectF FFormRect{};
};
