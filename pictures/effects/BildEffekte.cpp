// The picture effects: their defaults, records, copies and what each does to a bitmap.
#include "pictures/effects/BildFilterBasis.h"

std::unique_ptr<TBildFilterBasis> CreateBildFilter(int32_t, TImageInfos*) { return nullptr; }

std::unique_ptr<TBildFilterBasis> CreateOldStrengthFilter(int32_t, TImageInfos*, int32_t) { return nullptr; }
