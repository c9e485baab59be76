// The pattern record's factory: the kind its type names, read from the rest of the record.
#include "fills/PatternBasic.h"

#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"
#include "foundation/stream/ValueStream.h"

// Reads the type number and lets the matching constructor read on from there, so the number has to
// be taken off the reader first and the constructors do not see it. The caller takes over the new
// object. A new kind needs its own case here, or its records come back as NoPattern.
TPatternBasic* TPatternBasic::Load(TReader* Reader)
{
    // Narrowed to a byte before the comparison, so just the low eight bits count: 257 would be
    // taken as 1.
    const auto type = static_cast<uint8_t>(Reader->ReadInteger());
    switch (type) {
    case ptFlower: return new TPatternFlower(Reader);
    case ptStar: return new TPatternStar(Reader);
    case ptCircles: return new TPatternCircles(Reader);
    case ptRays: return new TPatternRays(Reader);
    case ptStripes: return new TPatternStripes(Reader);
    case ptThreads: return new TPatternThreads(Reader);
    case ptTiles: return new TPatternTiles(Reader);
    case ptVichy: return new TPatternVichy(Reader);
    case ptTartan: return new TPatternTartan(Reader);
    case ptKonfetti: return new TPatternKonfetti(Reader);
    case ptQuadrate: return new TPatternQuadrate(Reader);
    case ptShapes: return new TPatternShapes(Reader);
    case ptRauten: return new TPatternRauten(Reader);
    case ptXmasStar: return new TPatternXmasStar(Reader);
    case ptTexturen: return new TPatternTexture(Reader);
    // For an unknown type nothing after the number is read, so the reader stays at the start of
    // that record's settings.
    default: return NoPattern;
    }
}
