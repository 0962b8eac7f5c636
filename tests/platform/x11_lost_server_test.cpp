// Losing the X server: the program ends with one log line saying so. The test
// runs its own Xvfb, since it must stop the server under a connected program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/x11/x11_connection.h"
#include "tests/util/test_support.h"

extern char** environ;

namespace {

// Xvfb and the program each get this long; no step here takes a second.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(20);

// Waits for child until the deadline: its wait status, or nothing.
std::optional<int> WaitFor(pid_t child, std::chrono::steady_clock::time_point deadline) {
    // With WNOHANG waitpid returns 0 while the child is still running, which leads to another
    // sleep. A successful call reaps the child, so its id must not be waited for again.
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return std::nullopt;
}

// A forked child connects to a private Xvfb and reports through a pipe once it is connected. The
// test then stops the server and checks the child's exit status and what it wrote to stderr.
TEST(X11Connection, LosingTheServerIsOneLogLineBeforeTheEnd) {
    TempFolder folder;
    int displayPipe[2];
    ASSERT_EQ(::pipe(displayPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 3 matches the -displayfd argument below: Xvfb picks a free display number itself
    // and writes it there.
    posix_spawn_file_actions_adddup2(&actions, displayPipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", nullptr};
    pid_t server = -1;
    const int spawned =
        posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(displayPipe[1]);
    if (spawned != 0) {
        ::close(displayPipe[0]);
        GTEST_SKIP() << "no Xvfb to stop";
    }
    std::string number;
    char c = 0;
    // The number ends at the newline. If Xvfb dies first, the read returns 0 because this process
    // has closed its own writing end, and the number stays empty.
    while (::read(displayPipe[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(displayPipe[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string errPath = folder.File("err.txt");
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(ready[0]);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        std::string problem;
        auto connection = platform::x11::Connection::Open(problem);
        // The byte is sent only after the connection is open, so the server is never stopped too
        // early. If opening fails, the child's exit closes the pipe and the parent's read returns
        // 0.
        if (!connection || ::write(ready[1], "r", 1) != 1) {
            ::_exit(3);
        }
        // Talks to the server until Xlib finds it gone.
        for (;;) {
            connection->HasWindowManager();
            std::this_thread::sleep_for(kPoll);
        }
    }
    ::close(ready[1]);
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(server, SIGTERM);
    // Both waits share this deadline, so together they take no longer than kPatience.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    EXPECT_TRUE(WaitFor(server, deadline));
    const std::optional<int> status = WaitFor(program, deadline);
    // A child that is still running is killed and reaped here, because the assertion below leaves
    // the test.
    if (!status) {
        ::kill(program, SIGKILL);
        ::waitpid(program, nullptr, 0);
    }
    ASSERT_TRUE(status) << "the program went on without its X server";
    // The child has to end by exiting with a nonzero status; death by a signal does not count.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << *status;
    const std::string err = folder.Read("err.txt");
    const std::string line = "lost the connection to the X server :" + number;
    const std::size_t at = err.find(line);
    EXPECT_NE(at, std::string::npos) << err;
    // Searches again from one character past the first match. With no first match, npos + 1 wraps
    // to 0 and this check passes, leaving the failure to the one above.
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << err;
}

} // namespace
