#include "CoreGraphics/CGContext.h"

#include "CoreGraphics/CGPixelMemory.h"
#include "Foundation/KernelThreads.h"

#include <algorithm>
#include <cmath>

namespace {

// Below a quarter megapixel one core is quick enough, and the bands' set-up shows.
constexpr double kMinimumBandedPixels = 1 << 18;
// Bands thinner than this cost more in set-up than they save.
constexpr int kMinimumBandRows = 64;

struct DeviceBox {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;

    void add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// A user-space rectangle's box in the pixels of the context's current target.
DeviceBox targetPixels(cairo_t* cairo, double x0, double y0, double x1, double y1)
{
    cairo_surface_t* target = cairo_get_group_target(cairo);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    DeviceBox box;
    for (double x : { x0, x1 }) {
        for (double y : { y0, y1 }) {
            double deviceX = x, deviceY = y;
            cairo_user_to_device(cairo, &deviceX, &deviceY);
            box.add(deviceX * scaleX + offsetX, deviceY * scaleY + offsetY);
        }
    }
    return box;
}

void copyLineStyle(cairo_t* from, cairo_t* to)
{
    cairo_set_antialias(to, cairo_get_antialias(from));
    cairo_set_tolerance(to, cairo_get_tolerance(from));
    cairo_set_operator(to, cairo_get_operator(from));
    cairo_set_fill_rule(to, cairo_get_fill_rule(from));
    cairo_set_line_width(to, cairo_get_line_width(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    int dashes = cairo_get_dash_count(from);
    std::vector<double> lengths(static_cast<std::size_t>(dashes));
    double offset = 0;
    cairo_get_dash(from, lengths.data(), &offset);
    cairo_set_dash(to, lengths.data(), dashes, offset);
}

// A second surface over the same pixels, mapped the same way.
cairo_surface_t* viewOf(cairo_surface_t* image)
{
    cairo_surface_t* view = cairo_image_surface_create_for_data(cairo_image_surface_get_data(image), cairo_image_surface_get_format(image),
        cairo_image_surface_get_width(image), cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image));
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(image, &scaleX, &scaleY);
    cairo_surface_get_device_offset(image, &offsetX, &offsetY);
    cairo_surface_set_device_scale(view, scaleX, scaleY);
    cairo_surface_set_device_offset(view, offsetX, offsetY);
    return view;
}

} // namespace

void CGContext::drawInBands(const std::function<void(CGContext&)>& drawing, std::optional<CGRect> area)
{
    std::vector<PixelRows> rows = m_drawsInBands ? bands(area) : std::vector<PixelRows> {};
    cairo_rectangle_list_t* clip = rows.size() > 1 ? cairo_copy_clip_rectangle_list(m_cairo) : nullptr;
    if (!clip || clip->status != CAIRO_STATUS_SUCCESS) {
        if (clip)
            cairo_rectangle_list_destroy(clip);
        drawing(*this);
        return;
    }
    cairo_surface_t* target = cairo_get_group_target(m_cairo);
    cairo_surface_flush(target);
    KernelThreads::parallelFor(rows.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index)
            drawing(*contextForBand(rows[index], *clip));
    });
    cairo_surface_mark_dirty(target);
    cairo_rectangle_list_destroy(clip);
}

CGContext::PixelBox CGContext::clippedPixels(std::optional<CGRect> area) const
{
    cairo_surface_t* target = cairo_get_group_target(m_cairo);
    double x0, y0, x1, y1;
    cairo_clip_extents(m_cairo, &x0, &y0, &x1, &y1);
    DeviceBox box = targetPixels(m_cairo, x0, y0, x1, y1);
    if (area) {
        CGRect rect = CGRectStandardize(*area);
        DeviceBox reach = targetPixels(m_cairo, CGRectGetMinX(rect), CGRectGetMinY(rect), CGRectGetMaxX(rect), CGRectGetMaxY(rect));
        box = { std::max(box.left, reach.left), std::max(box.top, reach.top), std::min(box.right, reach.right), std::min(box.bottom, reach.bottom) };
    }
    double width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    auto clamped = [](double value, double limit) { return static_cast<int>(std::clamp(value, 0.0, limit)); };
    PixelBox pixels { clamped(std::floor(box.left), width), clamped(std::floor(box.top), height), clamped(std::ceil(box.right), width),
        clamped(std::ceil(box.bottom), height) };
    pixels.right = std::max(pixels.right, pixels.left);
    pixels.bottom = std::max(pixels.bottom, pixels.top);
    return pixels;
}

// The rows of the target that the clip and the area reach, split in one
// band per kernel thread; none when a single pass is the better choice.
std::vector<CGContext::PixelRows> CGContext::bands(std::optional<CGRect> area) const
{
    cairo_surface_t* target = cairo_get_group_target(m_cairo);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || !cairo_image_surface_get_data(target))
        return {};
    PixelBox box = clippedPixels(area);
    if (double(box.right - box.left) * (box.bottom - box.top) < kMinimumBandedPixels)
        return {};
    int count = std::min<int>(static_cast<int>(KernelThreads::threadCount()), (box.bottom - box.top) / kMinimumBandRows);
    std::vector<PixelRows> rows;
    for (int band = 0; band < count; ++band)
        rows.push_back({ box.top + (box.bottom - box.top) * band / count, box.top + (box.bottom - box.top) * (band + 1) / count });
    return rows;
}

// A context over the target's rows, mapped and clipped as this one is. It
// sees the whole target through the same device transform and is clipped to
// its rows: a picture is then sampled at exactly the positions of one pass.
std::unique_ptr<CGContext> CGContext::contextForBand(PixelRows rows, const cairo_rectangle_list_t& clip) const
{
    cairo_surface_t* target = cairo_get_group_target(m_cairo);
    cairo_surface_t* surface = viewOf(target);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_t* cairo = cairo_create(surface);
    cairo_surface_destroy(surface);
    double top = (rows.top - offsetY) / scaleY, bottom = (rows.bottom - offsetY) / scaleY;
    double left = -offsetX / scaleX, right = (cairo_image_surface_get_width(target) - offsetX) / scaleX;
    cairo_rectangle(cairo, left, top, right - left, bottom - top);
    cairo_clip(cairo);
    auto band = std::make_unique<CGContext>(cairo);
    cairo_destroy(cairo);
    band->inheritStateOf(*this, clip);
    band->m_drawsInBands = false;
    return band;
}

// The transform, clip, line style and colours of the other context.
void CGContext::inheritStateOf(const CGContext& other, const cairo_rectangle_list_t& clip)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(other.m_cairo, &matrix);
    cairo_set_matrix(m_cairo, &matrix);
    for (int index = 0; index < clip.num_rectangles; ++index) {
        const cairo_rectangle_t& rect = clip.rectangles[index];
        cairo_rectangle(m_cairo, rect.x, rect.y, rect.width, rect.height);
    }
    cairo_clip(m_cairo);
    copyLineStyle(other.m_cairo, m_cairo);
    m_states = { other.m_states.back() };
    m_drawsAlongsideOthers = true;
}

std::unique_ptr<CGContext> CGContext::detachedGroup() const
{
    cairo_surface_t* target = cairo_get_group_target(m_cairo);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    PixelBox box = clippedPixels(std::nullopt);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(m_cairo);
    if (box.right <= box.left || box.bottom <= box.top || clip->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(clip);
        return nullptr;
    }
    cairo_surface_t* surface = CGPixelMemory::createSurface(box.right - box.left, box.bottom - box.top);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_set_device_scale(surface, scaleX, scaleY);
    cairo_surface_set_device_offset(surface, offsetX - box.left, offsetY - box.top);
    cairo_t* cairo = cairo_create(surface);
    cairo_surface_destroy(surface);
    auto group = std::make_unique<CGContext>(cairo);
    cairo_destroy(cairo);
    group->inheritStateOf(*this, *clip);
    group->m_drawsInBands = false;
    cairo_rectangle_list_destroy(clip);
    return group;
}

// The group's pixels sit where this target's would: the group's user space,
// through its own device offset, lands on the same device pixels.
cairo_pattern_t* CGContext::patternOfDetachedGroup(const CGContext& group) const
{
    cairo_surface_t* surface = cairo_get_target(group.m_cairo);
    cairo_surface_flush(surface);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cairo, &matrix);
    cairo_pattern_set_matrix(pattern, &matrix);
    return pattern;
}

cairo_pattern_t* CGContext::patternForDrawing(cairo_pattern_t* pattern) const
{
    cairo_surface_t* surface = nullptr;
    if (!m_drawsAlongsideOthers || cairo_pattern_get_surface(pattern, &surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || !cairo_image_surface_get_data(surface))
        return cairo_pattern_reference(pattern);
    cairo_surface_t* view = viewOf(surface);
    cairo_pattern_t* own = cairo_pattern_create_for_surface(view);
    cairo_surface_destroy(view);
    cairo_matrix_t matrix;
    cairo_pattern_get_matrix(pattern, &matrix);
    cairo_pattern_set_matrix(own, &matrix);
    cairo_pattern_set_extend(own, cairo_pattern_get_extend(pattern));
    cairo_pattern_set_filter(own, cairo_pattern_get_filter(pattern));
    return own;
}
