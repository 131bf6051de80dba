#include "UIKit/DesktopURLOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char* const kOpenCommand = "xdg-open";
const char* const kMimeCommand = "xdg-mime";
const char* const kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool isExecutableFile(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool isOnSearchPath(const std::string& command)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : kDefaultSearchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (isExecutableFile((folder.empty() ? std::string(".") : folder) + "/" + command))
            return true;
    }
    return false;
}

// The child starts with no blocked signals and default handlers, whatever
// the spawning thread had.
class SpawnAttributes {
public:
    explicit SpawnAttributes(short extraFlags)
    {
        posix_spawnattr_init(&m_attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    void openNullDevice(int descriptor, int flags) { posix_spawn_file_actions_addopen(&m_actions, descriptor, "/dev/null", flags, 0); }
    void duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&m_actions, from, to); }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// errno-style result of posix_spawnp, with the child's id in *child.
int spawn(pid_t* child, const std::vector<std::string>& arguments, const FileActions& actions, const SpawnAttributes& attributes)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return posix_spawnp(child, argv[0], actions.get(), attributes.get(), argv.data(), environ);
}

int waitForExit(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(int descriptor)
{
    std::string text;
    char buffer[512];
    while (true) {
        ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    return text;
}

// The desktop file xdg-mime names as the scheme's default handler; empty when none.
std::string defaultHandlerOfScheme(const std::string& scheme)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return {};
    FileActions actions;
    actions.openNullDevice(STDIN_FILENO, O_RDONLY);
    actions.duplicate(output[1], STDOUT_FILENO);
    actions.openNullDevice(STDERR_FILENO, O_WRONLY);
    SpawnAttributes attributes(0);
    pid_t child = 0;
    int result = spawn(&child, { kMimeCommand, "query", "default", "x-scheme-handler/" + scheme }, actions, attributes);
    close(output[1]);
    std::string handler = result == 0 ? readAll(output[0]) : std::string();
    close(output[0]);
    if (result != 0 || waitForExit(child) != 0)
        return {};
    auto end = handler.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : handler.substr(0, end + 1);
}

} // namespace

bool DesktopURLOpener::canOpenScheme(const std::string& scheme)
{
    if (!isOnSearchPath(kOpenCommand))
        return false;
    if (scheme == "http" || scheme == "https")
        return true;
    {
        std::lock_guard lock(m_mutex);
        if (m_handledSchemes.contains(scheme))
            return true;
    }
    if (defaultHandlerOfScheme(scheme).empty())
        return false;
    std::lock_guard lock(m_mutex);
    m_handledSchemes.insert(scheme);
    return true;
}

bool DesktopURLOpener::launch(const std::string& address)
{
    FileActions actions;
    actions.openNullDevice(STDIN_FILENO, O_RDONLY);
    actions.openNullDevice(STDOUT_FILENO, O_WRONLY);
    actions.openNullDevice(STDERR_FILENO, O_WRONLY);
    SpawnAttributes attributes(POSIX_SPAWN_SETSID);
    pid_t child = 0;
    if (int result = spawn(&child, { kOpenCommand, address }, actions, attributes); result != 0) {
        std::cerr << "Cannot open " << address << ": " << kOpenCommand << " could not be started (" << std::strerror(result)
                  << "); is xdg-utils installed?\n";
        return false;
    }
    std::thread([child] { waitForExit(child); }).detach();
    return true;
}
