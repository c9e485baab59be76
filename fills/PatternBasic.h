// The base of the patterns a fill lays over its background, the shared "no pattern" and the pattern
// record's factory.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>

class TFillBasic;
class TMyGraphics;
class TReader;
class TWriter;

enum TPatternType : uint8_t {
    ptNone,
    ptFlower,
    ptStar,
    ptCircles,
    ptRays,
    ptStripes,
    ptThreads,
    ptTiles,
    ptVichy,
    ptTartan,
    ptKonfetti,
    ptQuadrate,
    ptShapes,
    ptRauten,
    ptXmasStar,
    ptTexturen
};

class TPatternBasic : public TObject {
public:
    TPatternBasic(TPatternType PatternType, bool CanFill) : FPatternType(PatternType), FCanPatternFill(CanFill) {}

    TPatternType PatternType() const { return FPatternType; }
    bool CanPatternFill() const { return FCanPatternFill; }
    void SetCanPatternFill(bool Value) { FCanPatternFill = Value; }

    // Reads a pattern record: the kinds 1 to 15 through LoadPatternHook, NoPattern for any other type.
    static TPatternBasic* Load(TReader* Reader);

    // A new copy of the same kind; NoPattern clones to itself.
    virtual TPatternBasic* Clone() const { return NoPattern; }
    // Each element with its own fills and lines.
    virtual void Draw(TMyGraphics*, const TGPRectF& /*OutRect*/) {}
    // All elements as one area filled with ElementFill.
    virtual void Draw(TMyGraphics*, const TGPRectF& /*OutRect*/, TFillBasic* /*ElementFill*/) {}
    // Type, then CanPatternFill for every type but ptNone; kinds add their values after it.
    virtual void Write(TWriter* Writer) const;

    // The shared "no pattern": never freed by an owner.
    static TPatternBasic* NoPattern;

private:
    TPatternType FPatternType;
    bool FCanPatternFill;
};

// Frees a pattern unless it is the shared NoPattern.
void FreePattern(TPatternBasic* Pattern);

// Reads the rest of a record of the pattern kinds 1 to 15 after its type; set by the pattern kinds.
// Without it such a record cannot be read and raises a read error.
extern std::function<TPatternBasic*(TReader*, TPatternType)> LoadPatternHook;
