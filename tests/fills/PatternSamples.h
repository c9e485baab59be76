// One pattern of each kind the fills draw, with its defaults, in the order of their type codes.
#pragma once

#include "fills/PatternBasic.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"

#include <memory>
#include <vector>

inline std::vector<std::unique_ptr<TPatternBasic>> EveryPatternKind()
{
    std::vector<std::unique_ptr<TPatternBasic>> patterns;
    patterns.push_back(std::make_unique<TPatternFlower>());
    patterns.push_back(std::make_unique<TPatternStar>());
    patterns.push_back(std::make_unique<TPatternCircles>());
    patterns.push_back(std::make_unique<TPatternRays>());
    patterns.push_back(std::make_unique<TPatternStripes>());
    patterns.push_back(std::make_unique<TPatternTiles>());
    patterns.push_back(std::make_unique<TPatternVichy>());
    patterns.push_back(std::make_unique<TPatternTartan>());
    patterns.push_back(std::make_unique<TPatternRauten>());
    patterns.push_back(std::make_unique<TPatternXmasStar>());
    return patterns;
}
