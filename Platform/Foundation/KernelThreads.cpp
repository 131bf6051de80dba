#include "Foundation/KernelThreads.h"

#include "Foundation/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A few parts per thread, so uneven parts still finish together.
constexpr std::size_t partsPerThread = 4;

struct ParallelJob {
    KernelThreads::Body body;
    std::size_t count;
    std::size_t partSize;
    std::size_t partCount;
    std::atomic<std::size_t> nextPart { 0 };
    std::size_t finishedParts = 0;
    std::mutex lock;
    std::condition_variable finished;

    // Runs parts until none is left unclaimed.
    void work()
    {
        for (;;) {
            std::size_t part = nextPart.fetch_add(1);
            if (part >= partCount)
                return;
            std::size_t begin = part * partSize;
            body(begin, std::min(count, begin + partSize));
            std::lock_guard guard(lock);
            if (++finishedParts == partCount)
                finished.notify_all();
        }
    }

    void waitUntilFinished()
    {
        std::unique_lock guard(lock);
        finished.wait(guard, [this] { return finishedParts == partCount; });
    }
};

// Set while a part of parallelForWithKernelsInline runs in this thread.
thread_local bool kernelsRunInline = false;

ThreadPool& workers()
{
    // The calling thread is one of the workers of every job.
    static ThreadPool pool(KernelThreads::threadCount() - 1);
    return pool;
}

} // namespace

std::size_t KernelThreads::threadCount()
{
    return std::max(2u, std::thread::hardware_concurrency());
}

void KernelThreads::parallelFor(std::size_t count, const Body& body)
{
    if (count == 0)
        return;
    if (kernelsRunInline) {
        body(0, count);
        return;
    }
    std::size_t parts = std::min(count, threadCount() * partsPerThread);
    if (parts == 1) {
        body(0, count);
        return;
    }
    auto job = std::make_shared<ParallelJob>();
    job->body = body;
    job->count = count;
    job->partSize = (count + parts - 1) / parts;
    job->partCount = (count + job->partSize - 1) / job->partSize;
    for (std::size_t helper = 1; helper < std::min(threadCount(), job->partCount); ++helper)
        workers().submit([job] { job->work(); });
    job->work();
    job->waitUntilFinished();
}

void KernelThreads::parallelForWithKernelsInline(std::size_t count, const Body& body)
{
    parallelFor(count, [&body](std::size_t begin, std::size_t end) {
        bool outer = kernelsRunInline;
        kernelsRunInline = true;
        body(begin, end);
        kernelsRunInline = outer;
    });
}
