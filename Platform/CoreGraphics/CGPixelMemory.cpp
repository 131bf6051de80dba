#include "CoreGraphics/CGPixelMemory.h"

#include "Foundation/KernelThreads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Below this a surface comes from Cairo as usual.
constexpr std::size_t kKeptBufferBytes = std::size_t(4) << 20;
// Cairo's own limit; anything beyond is left to Cairo to refuse.
constexpr int kLargestSide = 32767;
// Idle buffers kept at most: the few photo-sized pictures of one export.
constexpr std::size_t kMostIdleBytes = std::size_t(192) << 20;

struct Buffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t capacity = 0;
};

struct Pool {
    std::mutex lock;
    std::vector<Buffer> idle;
    std::size_t idleBytes = 0;

    // The smallest idle buffer that fits, if it is not more than twice the need.
    Buffer take(std::size_t length)
    {
        std::lock_guard guard(lock);
        auto best = idle.end();
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if (it->capacity >= length && it->capacity <= 2 * length && (best == idle.end() || it->capacity < best->capacity))
                best = it;
        }
        if (best == idle.end())
            return {};
        Buffer buffer = std::move(*best);
        idle.erase(best);
        idleBytes -= buffer.capacity;
        return buffer;
    }

    // Kept, unless that passes the limit: then the oldest go first.
    void give(Buffer buffer)
    {
        std::lock_guard guard(lock);
        idleBytes += buffer.capacity;
        idle.push_back(std::move(buffer));
        while (idleBytes > kMostIdleBytes && !idle.empty()) {
            idleBytes -= idle.front().capacity;
            idle.erase(idle.begin());
        }
    }
};

// Never destroyed: a picture let go of during exit still gives its memory back.
Pool& pool()
{
    static Pool* shared = new Pool;
    return *shared;
}

const cairo_user_data_key_t bufferKey {};

void giveBack(void* data)
{
    std::unique_ptr<Buffer> buffer(static_cast<Buffer*>(data));
    pool().give(std::move(*buffer));
}

void clear(std::uint8_t* bytes, std::size_t length)
{
    constexpr std::size_t part = std::size_t(1) << 20;
    KernelThreads::parallelFor((length + part - 1) / part, [=](std::size_t begin, std::size_t end) {
        std::size_t from = begin * part, to = std::min(length, end * part);
        std::memset(bytes + from, 0, to - from);
    });
}

} // namespace

cairo_surface_t* CGPixelMemory::createSurface(int width, int height, Contents contents)
{
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    bool valid = stride > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
    std::size_t length = valid ? std::size_t(stride) * std::size_t(height) : 0;
    if (length < kKeptBufferBytes)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    Buffer buffer = pool().take(length);
    if (!buffer.bytes) {
        buffer.bytes.reset(new (std::nothrow) std::uint8_t[length]);
        buffer.capacity = length;
        if (!buffer.bytes)
            return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    if (contents == Contents::cleared)
        clear(buffer.bytes.get(), length);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(buffer.bytes.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* held = new Buffer(std::move(buffer));
    if (cairo_surface_set_user_data(surface, &bufferKey, held, giveBack) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        delete held;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}
