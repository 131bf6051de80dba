#include "Foundation/DispatchQueue.h"
#include "Foundation/NSURL.h"
#include "Foundation/RunLoop.h"
#include "UIKit/DesktopURLOpener.h"
#include "UIKit/UIApplication.h"
#include "UIKit/URLOpener.h"
#include "Support/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Knows a fixed set of schemes and records what it was asked to launch.
class FakeURLOpener : public URLOpener {
public:
    FakeURLOpener(std::set<std::string> schemes, bool launchSucceeds = true)
        : m_schemes(std::move(schemes))
        , m_launchSucceeds(launchSucceeds)
    {
    }

    bool canOpenScheme(const std::string& scheme) override
    {
        std::lock_guard lock(m_mutex);
        m_askedSchemes.push_back(scheme);
        return m_schemes.contains(scheme);
    }
    bool launch(const std::string& address) override
    {
        std::lock_guard lock(m_mutex);
        m_launched.push_back(address);
        return m_launchSucceeds;
    }
    std::vector<std::string> launched()
    {
        std::lock_guard lock(m_mutex);
        return m_launched;
    }
    std::vector<std::string> askedSchemes()
    {
        std::lock_guard lock(m_mutex);
        return m_askedSchemes;
    }

private:
    std::mutex m_mutex;
    const std::set<std::string> m_schemes;
    const bool m_launchSucceeds;
    std::vector<std::string> m_launched;
    std::vector<std::string> m_askedSchemes;
};

class URLOpeningTest : public VirtualClockTest {
protected:
    void TearDown() override
    {
        VirtualClockTest::TearDown();
        UIApplication::resetSharedApplication();
    }

    std::shared_ptr<UIApplication> applicationWith(std::shared_ptr<URLOpener> opener)
    {
        auto application = UIApplication::sharedApplication();
        application->setURLOpener(std::move(opener));
        return application;
    }

    // Opens the address and lets the background work and the main queue
    // finish; the completion's answer, none when it never ran.
    std::optional<bool> open(UIApplication& application, const std::shared_ptr<NSURL>& url)
    {
        std::optional<bool> answer;
        std::thread::id mainThread = std::this_thread::get_id();
        application.openURL(url, nullptr, [&](bool launched) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answer = launched;
        });
        DispatchQueue::global().waitUntilIdle();
        EXPECT_FALSE(answer) << "the completion must wait for the main queue";
        RunLoop::main().runDueTasks();
        return answer;
    }
};

} // namespace

TEST_F(URLOpeningTest, CanOpenAsksTheOpenerForTheLowerCaseScheme)
{
    auto opener = std::make_shared<FakeURLOpener>(std::set<std::string> { "https", "mailto" });
    auto application = applicationWith(opener);
    EXPECT_TRUE(application->canOpenURL(NSURL::URLWithString("HTTPS://example.com")));
    EXPECT_TRUE(application->canOpenURL(NSURL::URLWithString("mailto:someone@example.com")));
    EXPECT_FALSE(application->canOpenURL(NSURL::URLWithString("twitter://user?screen_name=x")));
    EXPECT_FALSE(application->canOpenURL(nullptr));
    EXPECT_EQ(opener->askedSchemes(), (std::vector<std::string> { "https", "mailto", "twitter" }));
}

TEST_F(URLOpeningTest, OpenLaunchesOnceWithTheExactAddressAndCompletesOnTheMainQueue)
{
    auto opener = std::make_shared<FakeURLOpener>(std::set<std::string> { "mailto" });
    auto application = applicationWith(opener);
    const std::string address = "mailto:support@example.com?subject=Smudgewell%20feedback&body=caf%C3%A9";
    EXPECT_EQ(open(*application, NSURL::URLWithString(address)), true);
    EXPECT_EQ(opener->launched(), (std::vector<std::string> { address }));
}

TEST_F(URLOpeningTest, ASchemeWithoutHandlerIsNotLaunchedAndCompletesWithFalse)
{
    auto opener = std::make_shared<FakeURLOpener>(std::set<std::string> { "https" });
    auto application = applicationWith(opener);
    EXPECT_EQ(open(*application, NSURL::URLWithString("twitter://user?screen_name=smudgewell")), false);
    EXPECT_EQ(open(*application, nullptr), false);
    EXPECT_TRUE(opener->launched().empty());
}

TEST_F(URLOpeningTest, AFailedLaunchCompletesWithFalse)
{
    auto opener = std::make_shared<FakeURLOpener>(std::set<std::string> { "https" }, false);
    auto application = applicationWith(opener);
    EXPECT_EQ(open(*application, NSURL::URLWithString("https://example.com/")), false);
    EXPECT_EQ(opener->launched().size(), 1u);
}

TEST_F(URLOpeningTest, OpeningWithoutCompletionStillLaunches)
{
    auto opener = std::make_shared<FakeURLOpener>(std::set<std::string> { "https" });
    auto application = applicationWith(opener);
    application->openURL(NSURL::URLWithString("https://example.com/"), nullptr, nullptr);
    DispatchQueue::global().waitUntilIdle();
    RunLoop::main().runDueTasks();
    EXPECT_EQ(opener->launched(), (std::vector<std::string> { "https://example.com/" }));
}

// The desktop opener against stand-ins for xdg-open and xdg-mime on PATH:
// the stand-in xdg-open records its arguments instead of starting a browser.
class DesktopURLOpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("smudgewell-urls-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        setenv("PATH", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        fs::remove_all(m_folder);
    }

    void writeScript(const std::string& name, const std::string& body)
    {
        auto file = m_folder / name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
    }
    void installXdgOpen() { writeScript("xdg-open", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + recordPath().string() + ".tmp\n"
                                                    "read line; /bin/mv " + recordPath().string() + ".tmp " + recordPath().string() + "\n"); }
    // Answers for x-scheme-handler/mailto only, as a desktop with a mail client.
    void installXdgMime()
    {
        writeScript("xdg-mime", "[ \"$1 $2 $3\" = \"query default x-scheme-handler/mailto\" ] && echo thunderbird.desktop\nexit 0\n");
    }
    fs::path recordPath() const { return m_folder / "opened"; }

    // The recorded arguments once the stand-in finished writing them; the
    // wait is for a process to run, not a measure of speed.
    std::optional<std::string> recordedArguments() const
    {
        for (int attempt = 0; attempt < 1000 && !fs::exists(recordPath()); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(recordPath()))
            return std::nullopt;
        std::stringstream text;
        text << std::ifstream(recordPath()).rdbuf();
        return text.str();
    }

    // Whether this process has no child left, running or zombie, after
    // waiting a while for the launched one to end and be reaped.
    static bool childrenAllReaped()
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (!hasChildProcess())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static bool hasChildProcess()
    {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream statFile(entry.path() / "stat");
            std::string stat;
            if (!std::getline(statFile, stat))
                continue;
            auto nameEnd = stat.rfind(')');
            std::istringstream fields(stat.substr(nameEnd + 1));
            std::string state;
            pid_t parent = 0;
            if (fields >> state >> parent && parent == getpid())
                return true;
        }
        return false;
    }

    fs::path m_folder;
    std::string m_savedPath;
};

TEST_F(DesktopURLOpenerTest, NothingOpensWithoutXdgOpen)
{
    installXdgMime();
    DesktopURLOpener opener;
    EXPECT_FALSE(opener.canOpenScheme("https"));
    EXPECT_FALSE(opener.canOpenScheme("mailto"));
    EXPECT_FALSE(opener.launch("https://example.com/"));
}

TEST_F(DesktopURLOpenerTest, WebAddressesNeedXdgOpenOtherSchemesAHandler)
{
    installXdgOpen();
    installXdgMime();
    DesktopURLOpener opener;
    EXPECT_TRUE(opener.canOpenScheme("http"));
    EXPECT_TRUE(opener.canOpenScheme("https"));
    EXPECT_TRUE(opener.canOpenScheme("mailto"));
    EXPECT_FALSE(opener.canOpenScheme("twitter"));
}

TEST_F(DesktopURLOpenerTest, ASchemeWithoutHandlerIsAskedAgainLater)
{
    installXdgOpen();
    writeScript("xdg-mime", "exit 0\n");
    DesktopURLOpener opener;
    EXPECT_FALSE(opener.canOpenScheme("mailto"));
    installXdgMime();
    EXPECT_TRUE(opener.canOpenScheme("mailto"));
}

TEST_F(DesktopURLOpenerTest, LaunchPassesTheAddressAsOneArgumentWithStdinClosed)
{
    installXdgOpen();
    DesktopURLOpener opener;
    const std::string address = "mailto:support@example.com?subject=a%20b;$(touch%20x)&body='quoted'";
    ASSERT_TRUE(opener.launch(address));
    EXPECT_EQ(recordedArguments(), address + "\n");
    EXPECT_TRUE(childrenAllReaped());
}
