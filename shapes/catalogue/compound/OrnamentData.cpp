// The compound ornaments: flourishes, question mark, weather clouds, rhombs, drop star, ornament.
#include "shapes/catalogue/compound/CompoundShapes.h"

#include <array>

namespace {

// clang-format off
const std::array<TCompoundNotation, 1> GOrnamentNotations{{
    TCompoundNotation{412, // SiebenRauten
        "none | M 0.327,0 L 0.478,0.23 L 0.327,0.467 L 0.175,0.23 L 0.327,0 | M 0.672,0 L 0.826,0.23 L 0.672,0.467 L 0.519,0.23 L 0.672,0 | M 0.652,0.5 L 0.499,0.734 L 0.346,0.5 L 0.499,0.272 L 0.652,0.5 | M 0.305,0.5 L 0.153,0.734 L 0,0.5 L 0.153,0.272 L 0.305,0.5 | M 0.847,0.268 L 1,0.496 L 0.847,0.73 L 0.693,0.496 L 0.847,0.268 | M 0.327,0.53 L 0.478,0.766 L 0.327,1 L 0.175,0.766 L 0.327,0.53 | M 0.672,0.53 L 0.825,0.766 L 0.672,1 L 0.517,0.766 L 0.672,0.53"},
}};
// clang-format on

} // namespace

std::span<const TCompoundNotation> OrnamentNotations() { return GOrnamentNotations; }
