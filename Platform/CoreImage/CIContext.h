#pragma once

#include "CoreGraphics/CGImage.h"
#include "CoreImage/CIImage.h"
#include "CoreImage/ScratchBuffers.h"
#include "Foundation/NSObject.h"

#include <memory>

// Renders recipes into bitmaps. Keep one and reuse it: it keeps the big
// working buffers between renders.
class CIContext : public NSObject {
public:
    static std::shared_ptr<CIContext> context();

    // fromRect of the image at full resolution: a bitmap of fromRect's size
    // in pixels, its top row the rectangle's top. None for a missing image,
    // an empty, infinite or absurdly large rectangle.
    std::shared_ptr<::CGImage> createCGImage(const std::shared_ptr<CIImage>& image, CGRect fromRect);
    // fromRect shown in a bitmap of outputPixels, computed at that
    // resolution: the source is shrunk first (averaging in linear light)
    // and every filter measures its pixel parameters at the same scale, so
    // the result looks like the full-resolution one scaled to the size.
    std::shared_ptr<::CGImage> render(const std::shared_ptr<CIImage>& image, CGRect fromRect, CGSize outputPixels);

    // Frees the working buffers kept for the next render, and the shrunk
    // bitmap kept for the next render of the same bitmap at the same size.
    void clearCaches();

private:
    ScratchBuffers m_scratch;
};
