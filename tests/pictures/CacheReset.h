// Empties the layout's picture cache between tests, giving back the references tests kept.
#pragma once

#include "pictures/ImageCache.h"

inline void ResetImageCache()
{
    while (ImageCache().Count() > 0) {
        TMemoryImage* image = ImageCache().Image(0);
        if (image->RefCount() > 0)
            ImageCache().RemoveImage(image);
        else
            ImageCache().Clear();
    }
}
