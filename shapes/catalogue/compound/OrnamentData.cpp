// The compound ornaments: flourishes, question mark, weather clouds, rhombs, drop star, ornament.
#include "shapes/catalogue/compound/CompoundShapes.h"

#include <array>

namespace {

// clang-format off
const std::array<TCompoundNotation, 0> GOrnamentNotations{{
}};
// clang-format on

} // namespace

std::span<const TCompoundNotation> OrnamentNotations() { return GOrnamentNotations; }
