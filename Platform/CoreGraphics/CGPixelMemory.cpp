#include "CoreGraphics/CGPixelMemory.h"

#include "Foundation/KernelThreads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Below this a surface comes from Cairo as usual.
constexpr std::size_t kKeptBufferBytes = std::size_t(4) << 20;
// Cairo's own limit; anything beyond is left to Cairo to refuse.
constexpr int kLargestSide = 32767;
// Idle buffers kept at most: the few photo-sized pictures of one export.
constexpr std::size_t kMostIdleBytes = std::size_t(192) << 20;

struct Buffer {
    enum class State { dirty, clearing, cleared };

    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t capacity = 0;
    State state = State::dirty;
};

// Idle buffers are cleared in the background, one at a time, so that the
// next big surface starts without a clear of its own: between two exports
// the cores are idle, and within one the file's write leaves them so.
struct Pool {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Buffer> idle;
    std::size_t idleBytes = 0;
    bool cleanerStarted = false;

    // The smallest idle buffer that fits, if it is not more than twice the
    // need: a cleared one first for a caller that needs it cleared, else a
    // dirty one. A buffer being cleared is waited for when it alone fits.
    Buffer take(std::size_t length, bool cleared)
    {
        std::unique_lock guard(lock);
        for (;;) {
            auto fits = [length](const Buffer& buffer) { return buffer.capacity >= length && buffer.capacity <= 2 * length; };
            auto rank = [cleared](const Buffer& buffer) { return (buffer.state == Buffer::State::cleared) == cleared ? 0 : 1; };
            auto best = idle.end();
            bool clearingFits = false;
            for (auto it = idle.begin(); it != idle.end(); ++it) {
                if (!fits(*it))
                    continue;
                if (it->state == Buffer::State::clearing) {
                    clearingFits = true;
                    continue;
                }
                if (best == idle.end() || std::pair { rank(*it), it->capacity } < std::pair { rank(*best), best->capacity })
                    best = it;
            }
            if (best != idle.end()) {
                Buffer buffer = std::move(*best);
                idle.erase(best);
                idleBytes -= buffer.capacity;
                return buffer;
            }
            if (!clearingFits)
                return {};
            changed.wait(guard);
        }
    }

    // Kept, unless that passes the limit: then the oldest go first.
    void give(Buffer buffer)
    {
        std::lock_guard guard(lock);
        buffer.state = Buffer::State::dirty;
        idleBytes += buffer.capacity;
        idle.push_back(std::move(buffer));
        keepWithinLimit();
        if (!cleanerStarted) {
            cleanerStarted = true;
            std::thread([this] { clearForever(); }).detach();
        }
        changed.notify_all();
    }

    // Never the one being cleared: its memory is in use.
    void keepWithinLimit()
    {
        for (auto it = idle.begin(); idleBytes > kMostIdleBytes && it != idle.end();) {
            if (it->state == Buffer::State::clearing) {
                ++it;
                continue;
            }
            idleBytes -= it->capacity;
            it = idle.erase(it);
        }
    }

    void clearForever()
    {
        std::unique_lock guard(lock);
        for (;;) {
            auto dirty = std::find_if(idle.begin(), idle.end(), [](const Buffer& buffer) { return buffer.state == Buffer::State::dirty; });
            if (dirty == idle.end()) {
                changed.wait(guard);
                continue;
            }
            dirty->state = Buffer::State::clearing;
            std::uint8_t* bytes = dirty->bytes.get();
            std::size_t capacity = dirty->capacity;
            guard.unlock();
            std::memset(bytes, 0, capacity);
            guard.lock();
            auto same = std::find_if(idle.begin(), idle.end(), [bytes](const Buffer& buffer) { return buffer.bytes.get() == bytes; });
            same->state = Buffer::State::cleared;
            keepWithinLimit();
            changed.notify_all();
        }
    }
};

// Never destroyed: a picture let go of during exit still gives its memory
// back, and the cleaner may still be at work.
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
    Buffer buffer = pool().take(length, contents == Contents::cleared);
    if (!buffer.bytes) {
        buffer.bytes.reset(new (std::nothrow) std::uint8_t[length]);
        buffer.capacity = length;
        if (!buffer.bytes)
            return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    if (contents == Contents::cleared && buffer.state != Buffer::State::cleared)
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
