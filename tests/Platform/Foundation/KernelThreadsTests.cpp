#include "Foundation/KernelThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// The threads that ran parts of a kernel whose parts take a while.
std::set<std::thread::id> threadsOfSlowKernel()
{
    std::mutex lock;
    std::set<std::thread::id> threads;
    KernelThreads::parallelFor(16, [&](std::size_t, std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard guard(lock);
        threads.insert(std::this_thread::get_id());
    });
    return threads;
}

TEST(KernelThreads, CoversEveryIndexOnce)
{
    std::vector<std::atomic<int>> visits(10000);
    KernelThreads::parallelFor(visits.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index)
            ++visits[index];
    });
    for (const auto& count : visits)
        ASSERT_EQ(count, 1);
}

TEST(KernelThreads, KernelsInsideAnInlinePartRunInItsThread)
{
    std::atomic<int> partsSeen = 0, kernelsAway = 0, indicesDone = 0;
    KernelThreads::parallelForWithKernelsInline(16, [&](std::size_t begin, std::size_t end) {
        for (std::size_t part = begin; part < end; ++part) {
            ++partsSeen;
            auto partThread = std::this_thread::get_id();
            KernelThreads::parallelFor(1000, [&](std::size_t first, std::size_t last) {
                if (std::this_thread::get_id() != partThread)
                    ++kernelsAway;
                indicesDone += int(last - first);
            });
        }
    });
    EXPECT_EQ(partsSeen, 16);
    EXPECT_EQ(indicesDone, 16 * 1000);
    EXPECT_EQ(kernelsAway, 0);
    // Outside such a part, kernels spread over the threads again.
    EXPECT_GT(threadsOfSlowKernel().size(), 1u);
}

} // namespace
