// The outlines of the outline files (*.shapes) as the build writes them: one constant record per
// shape, its points in one table, walked by one routine (NotationTable.cpp). The written sources
// hold nothing but these records, so that they compile quickly and apart from each other.
#pragma once

#include <cstdint>

// One coordinate: a literal, or half an alter value of the outline (Value 1 to 4: ValueN / 2;
// -1 to -4: 1 - ValueN / 2), evaluated in double and stored as float.
struct TNotationCoord {
    float Literal;
    int8_t Value;
};

enum TNotationArea : uint8_t { enaNone, enaEdges, enaMids, enaCorners, enaRect };

struct TNotationShape {
    int16_t Form;
    bool Registered;             // false: only the appender, a hand-written builder sets the text area
    uint8_t Deform;              // TGPExtDeformKind
    TNotationArea Area;
    const char* Kinds;           // one letter a part: L line, S 3-point on its chord, B 3-point, C 4-point
    const TNotationCoord* Coords; // x, y of each part's points: start, controls, end
    const int16_t* Lists;        // the top, right, bottom and left edge lists one after the other
    uint8_t ListCounts[4];
    TNotationCoord AreaArgs[4];  // rect x y w h, corners x1 y1 x2 y2, mids i j
};

struct TNotationShapeList {
    const TNotationShape* Shapes;
    int32_t Count;
};

// The written sources' lists (their index is written too); NotationTable.cpp registers them all.
extern const TNotationShapeList* const GNotationLists[];
extern const int32_t GNotationListCount;
