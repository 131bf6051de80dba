#include "Foundation/DispatchQueue.h"

#include "Foundation/RunLoop.h"
#include "Support/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using DispatchQueueTest = VirtualClockTest;

} // namespace

TEST_F(DispatchQueueTest, MainQueueBlocksRunWhenTheRunLoopDoes)
{
    std::vector<int> ran;
    DispatchQueue::main().asyncAfter(DispatchTime::now() + 0.2, [&] { ran.push_back(3); });
    DispatchQueue::main().async([&] { ran.push_back(1); });
    DispatchQueue::main().async([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());

    RunLoop::main().advance(0.1);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
    RunLoop::main().advance(0.1);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3 }));
}

TEST_F(DispatchQueueTest, DispatchTimeReadsTheMainRunLoopsClock)
{
    RunLoop::main().useVirtualClock(4);
    EXPECT_EQ(DispatchTime::now().seconds(), 4);
    EXPECT_LT(DispatchTime::now(), DispatchTime::now() + 0.5);
    EXPECT_EQ((DispatchTime::now() + 0.5).seconds(), 4.5);
}

TEST_F(DispatchQueueTest, GlobalQueueRunsBlocksOffTheMainThread)
{
    auto mainThread = std::this_thread::get_id();
    std::atomic<int> onMain { 0 };
    std::atomic<int> ran { 0 };
    for (int index = 0; index < 50; ++index) {
        DispatchQueue::global().async([&] {
            onMain += std::this_thread::get_id() == mainThread;
            ++ran;
        });
    }
    DispatchQueue::global().waitUntilIdle();
    EXPECT_EQ(ran, 50);
    EXPECT_EQ(onMain, 0);
}

TEST_F(DispatchQueueTest, BackgroundWorkHandsItsResultBackToTheMainQueue)
{
    std::atomic<bool> wokenUp { false };
    RunLoop::main().setWakeUpHandler([&] { wokenUp = true; });
    std::thread::id resultOn;
    DispatchQueue::global().async([&] {
        DispatchQueue::main().async([&] { resultOn = std::this_thread::get_id(); });
    });
    DispatchQueue::global().waitUntilIdle();
    RunLoop::main().setWakeUpHandler(nullptr);

    EXPECT_TRUE(wokenUp);
    EXPECT_TRUE(RunLoop::main().runDueTasks());
    EXPECT_EQ(resultOn, std::this_thread::get_id());
}

TEST_F(DispatchQueueTest, GlobalDelaysWaitForTheMainRunLoopsClock)
{
    std::atomic<bool> ran { false };
    DispatchQueue::global().asyncAfter(DispatchTime::now() + 1, [&] { ran = true; });
    RunLoop::main().advance(0.5);
    DispatchQueue::global().waitUntilIdle();
    EXPECT_FALSE(ran);
    RunLoop::main().advance(0.5);
    DispatchQueue::global().waitUntilIdle();
    EXPECT_TRUE(ran);
}
