// GDI+ value types: status codes, colours, geometry and enumerations of the object model.
#pragma once

#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/gdiplus/GdiPlusStatus.h"
