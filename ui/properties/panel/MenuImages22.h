// The 22-pixel menu image list: the pictures the field kinds, the panel's groups and the dialogs'
// page tabs show, by the indices the program uses for them. An index without a picture draws nothing.
#pragma once

#include <cstdint>

class TCustomImageList;

TCustomImageList* MenuImages22();
// The theme picture's name behind an index; empty when the index has none.
const char* MenuImage22Name(int32_t Index);
