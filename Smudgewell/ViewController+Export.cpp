#include "Foundation/Console.h"
#include "Foundation/DispatchQueue.h"
#include "PhotosUI/UIImageWriteToSavedPhotosAlbum.h"
#include "Smudgewell/UIImageResizing.h"
#include "Smudgewell/UIViewControllerToast.h"
#include "Smudgewell/UIViewSnapshot.h"
#include "Smudgewell/ViewController.h"
#include "StoreKit/SKStoreReviewController.h"
#include "UIKit/Graphics/UIImage.h"
#include "UIKit/UIGraphics.h"
#include "UIKit/UIImpactFeedbackGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSaveDelay = 0.2; // seconds from the tap to the save
constexpr CGFloat kOverlayShare = 0.25; // of the photo's shorter side
constexpr CGFloat kOverlayAspect = 497.0 / 255.0;
constexpr CGFloat kOverlayInset = 20; // points from the right and bottom edges
constexpr CGFloat kToastIconSize = 28;
constexpr double kToastDuration = 3;
constexpr CGFloat kPhotoBorderPixels = 2; // of the canvas where the snapshot's edge may be translucent

std::string describe(CGSize size)
{
    return "(" + Console::describeDouble(size.width) + ", " + Console::describeDouble(size.height) + ")";
}

std::string describe(CGPoint point)
{
    return "(" + Console::describeDouble(point.x) + ", " + Console::describeDouble(point.y) + ")";
}

} // namespace

// The haptic at the tap; the toast only once the image is written — it
// used to say "saved" before anything was, whatever happened.
void ViewController::exportBarButtonTapped()
{
    make<UIImpactFeedbackGenerator>(UIImpactFeedbackStyle::Soft)->impactOccurred();
    auto self = sharedAs<ViewController>();
    DispatchQueue::main().asyncAfter(DispatchTime::now() + kSaveDelay, [self] { self->saveCompositeImage(); });
}

// The photo's area of the photo view, drawn at the photo's own pixel
// density: the saved image has the photo's pixel size, and every layer
// shows its full-resolution picture through its mask. The geometry, the
// overlay and the console lines are in points.
void ViewController::saveCompositeImage()
{
    auto photo = imageView->image();
    CGSize viewSize = imageView->bounds().size;
    CGSize photoSize = photo ? photo->size() : CGSizeZero;
    CGFloat density = photo ? photo->scale() : 1;
    double W = photoSize.width, H = photoSize.height;
    Console::print("Main Image Size: " + describe(photoSize));
    double fill = W / H < viewSize.width / viewSize.height ? H / viewSize.height : W / viewSize.width;
    auto snapshot = photo ? snapshotImage(*imageView, fill * density) : nullptr;
    Console::print("Screenshot taken of main image");

    UIGraphicsBeginImageContextWithOptions(photoSize, false, density);
    auto* canvas = UIGraphicsGetCurrentContext();
    if (canvas && snapshot) {
        // The photo first, under the snapshot's border: the snapshot's edge
        // pixels are only partly covered, and would leave the saved
        // picture's border translucent. Inside, the snapshot covers it all.
        CGRect whole = CGRectMake(0, 0, W, H);
        CGFloat border = kPhotoBorderPixels / density;
        for (CGRect edge : { CGRectMake(0, 0, W, border), CGRectMake(0, H - border, W, border), CGRectMake(0, 0, border, H),
                 CGRectMake(W - border, 0, border, H) }) {
            canvas->saveGState();
            canvas->clipToRect(edge);
            photo->drawInRect(*canvas, whole);
            canvas->restoreGState();
        }
        CGSize drawn { fill * viewSize.width, fill * viewSize.height };
        snapshot->drawInRect(*canvas, CGRectMake((W - drawn.width) * 0.5, (H - drawn.height) * 0.5, drawn.width, drawn.height));
    }
    Console::print("Main image drawn in context");

    auto overlay = UIImage::imageNamed("clearImg");
    double ow = kOverlayShare * std::min(W, H);
    double oh = ow / kOverlayAspect;
    Console::print("Overlay Size: " + Console::describeDouble(ow) + "x" + Console::describeDouble(oh));
    CGPoint origin { W - ow - kOverlayInset, H - oh - kOverlayInset };
    Console::print("Overlay Position: " + describe(origin));
    if (overlay && canvas)
        resizedToFit(overlay, { ow, oh })->drawInRect(*canvas, CGRectMake(origin.x, origin.y, ow, oh));
    Console::print("Overlay image resized and drawn in context");

    auto composite = UIGraphicsGetImageFromCurrentImageContext();
    if (!composite)
        composite = make<UIImage>();
    Console::print("Composite Image Size " + describe(composite->size()));
    UIGraphicsEndImageContext();

    // Nothing to save without a photo: no file, and no toast that says otherwise.
    if (photo && composite->CGImage()) {
        auto self = sharedAs<ViewController>();
        UIImageWriteToSavedPhotosAlbum(composite, [self](const std::shared_ptr<NSError>& error) {
            if (error)
                showToast(*self, "Image could not be saved", "", "", kToastIconSize, kToastDuration, UIColor::blackColor(), true);
            else
                showToast(*self, "Image saved to library", "", "photosApp", kToastIconSize, kToastDuration, UIColor::blackColor(), true);
        });
    }
    Console::print("Composite Image Saved");
    SKStoreReviewController::requestReview();
}
