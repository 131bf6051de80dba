#pragma once

#include <cairo.h>

// Transparent ARGB32 surfaces whose pixel memory, when big, is kept for the
// next big one once they are destroyed: a fresh buffer of tens of megabytes
// costs more in page faults on first touch than clearing a kept one, and a
// photo export makes several at a time.
class CGPixelMemory {
public:
    enum class Contents { cleared, overwritten };

    // A surface of the size, as cairo_image_surface_create makes it; check
    // its status. Cleared, unless the caller is to overwrite every pixel.
    static cairo_surface_t* createSurface(int width, int height, Contents contents = Contents::cleared);
};
