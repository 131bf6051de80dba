#include "CoreImage/ScratchBuffers.h"

#include <algorithm>
#include <iostream>
#include <new>

namespace {

// Enough for the strips of several renders running side by side, each
// strip a buffer of its own, within a bound on memory kept idle.
constexpr std::size_t keptBuffers = 32;
constexpr std::size_t keptBytes = std::size_t(128) << 20;

} // namespace

struct ScratchBuffers::Buffer::Pool {
    struct Idle {
        std::unique_ptr<Float4[]> storage;
        std::size_t capacity;
    };

    std::mutex lock;
    std::vector<Idle> idle;

    std::optional<Idle> takeFitting(std::size_t pixelCount)
    {
        std::lock_guard guard(lock);
        auto best = idle.end();
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if (it->capacity >= pixelCount && (best == idle.end() || it->capacity < best->capacity))
                best = it;
        }
        if (best == idle.end())
            return std::nullopt;
        Idle taken = std::move(*best);
        idle.erase(best);
        return taken;
    }

    std::size_t idleBytes() const
    {
        std::size_t bytes = 0;
        for (const Idle& buffer : idle)
            bytes += buffer.capacity * sizeof(Float4);
        return bytes;
    }

    void giveBack(std::unique_ptr<Float4[]> storage, std::size_t capacity)
    {
        std::lock_guard guard(lock);
        idle.push_back({ std::move(storage), capacity });
        // Beyond the bounds the largest go first: they would crowd out the many small ones.
        while (idle.size() > keptBuffers || idleBytes() > keptBytes) {
            auto largest = std::max_element(idle.begin(), idle.end(), [](const Idle& a, const Idle& b) { return a.capacity < b.capacity; });
            idle.erase(largest);
        }
    }
};

ScratchBuffers::Buffer::Buffer(std::unique_ptr<Float4[]> storage, std::size_t capacity, std::shared_ptr<Pool> pool)
    : m_storage(std::move(storage))
    , m_capacity(capacity)
    , m_pool(std::move(pool))
{
}

ScratchBuffers::Buffer::~Buffer()
{
    if (m_storage && m_pool)
        m_pool->giveBack(std::move(m_storage), m_capacity);
}

ScratchBuffers::ScratchBuffers()
    : m_pool(std::make_shared<Buffer::Pool>())
{
}

std::optional<ScratchBuffers::Buffer> ScratchBuffers::acquire(std::size_t pixelCount)
{
    pixelCount = std::max<std::size_t>(pixelCount, 1);
    if (pixelCount > maximumPixels) {
        std::cerr << "CoreImage: a render needs " << pixelCount / (1 << 20) << " Mi working pixels, more than the "
                  << maximumPixels / (1 << 20) << " Mi allowed\n";
        return std::nullopt;
    }
    if (auto idle = m_pool->takeFitting(pixelCount))
        return Buffer(std::move(idle->storage), idle->capacity, m_pool);
    std::unique_ptr<Float4[]> storage(new (std::nothrow) Float4[pixelCount]);
    if (!storage) {
        std::cerr << "CoreImage: out of memory for " << pixelCount << " working pixels\n";
        return std::nullopt;
    }
    return Buffer(std::move(storage), pixelCount, m_pool);
}

void ScratchBuffers::clear()
{
    std::lock_guard guard(m_pool->lock);
    m_pool->idle.clear();
}
