// How many colours RandomColor (ColorNames.h) has drawn in this process: a paint during which the
// count stays the same drew no random colour and looks the same when painted again.
#pragma once

#include <cstdint>

uint64_t RandomColorsDrawn();
