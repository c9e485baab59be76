// The catalogue of the single-outline shapes: the geometric 1 to 158 and the pictorial 159 to 271
// and 438. Most outlines are written in the outline files beside this header (*.shapes, one per
// family); the build turns them into builders
// (tools/ShapeNotationGen.cpp). The shapes that the engine's makers generate, and those whose text
// area is computed, have hand-written builders, one source per family. Every builder registers
// itself in the engine's builder table when the library loads.
#pragma once

#include <cstdint>

class TGPExtPolygon;

// Appends the outline of Form as its file gives it: the parts, the deform kind, the edge lists, and
// the text area unless the file leaves that to a hand-written builder. False, and nothing appended,
// for an identifier the files do not hold.
bool AppendNotationOutline(TGPExtPolygon* Outline, int32_t Form);

// Whether each source's builders were all taken into the engine's table.
bool NotationBuildersRegistered();
bool RoundRectBuildersRegistered();
bool PolygonBuildersRegistered();
bool TaperBuildersRegistered();
bool SemicircleBuildersRegistered();
bool StarBuildersRegistered();
bool SpikeBuildersRegistered();
bool PictorialBuildersRegistered();
