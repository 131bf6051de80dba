#pragma once

#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

// A test on the main run loop's virtual clock; background work has finished
// and the loop is back on the real clock when it ends.
class VirtualClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock();
    }
    void TearDown() override
    {
        DispatchQueue::global().waitUntilIdle();
        RunLoop::main().reset();
        RunLoop::main().useRealClock();
    }
};
