#pragma once

#include <cstddef>
#include <functional>

// Splits a kernel's rows or columns over the machine's cores. The caller
// works too and the call returns only when every part is done, so a kernel
// stays an ordinary synchronous function (and nesting cannot deadlock).
class KernelThreads {
public:
    using Body = std::function<void(std::size_t begin, std::size_t end)>;

    // Calls body on disjoint ranges covering [0, count).
    static void parallelFor(std::size_t count, const Body& body);
    // The same, for work already cut into parts small enough for one core's
    // cache: the kernels a part calls run in its thread, one after another,
    // so its pixels stay in that cache from one kernel to the next.
    static void parallelForWithKernelsInline(std::size_t count, const Body& body);
    static std::size_t threadCount();
};
