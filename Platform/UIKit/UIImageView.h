#pragma once

#include "UIKit/UIView.h"

class UIImage;

// A view that shows an image placed by its content mode; a template image
// takes the view's tint colour. It takes no touches unless told to.
class UIImageView : public UIView {
public:
    explicit UIImageView(CGRect frame = CGRectZero);
    explicit UIImageView(std::shared_ptr<UIImage> image);
    explicit UIImageView(NSCoder* coder);

    std::shared_ptr<UIImage> image() const { return m_image; }
    virtual void setImage(std::shared_ptr<UIImage> image);

    void setContentMode(UIViewContentMode mode) override;
    CGSize intrinsicContentSize() const override;
    void drawRect(CGContext& context, CGRect rect) override;
    bool drawsOwnContent() const override { return true; }
    void tintColorDidChange() override;

    // Where the image lands in the bounds under the current content mode.
    CGRect imageRect() const;
    std::optional<CGRect> opaqueDrawingRect(const CALayer& layer) const override;
    std::optional<CGRect> drawingRect(const CALayer& layer) const override;

private:
    std::shared_ptr<UIImage> m_image;
};
