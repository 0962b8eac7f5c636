/*
 * Runs a program by posix_spawn with its output and error streams sent to files in a temporary
 * folder, then waits and reads both files back. With files instead of pipes, the child cannot
 * block on a full pipe while the parent only waits. The status stays -1 unless the child was
 * reaped after a normal exit.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/util/run_program.h"
#include "tests/util/test_support.h"

extern char** environ;

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, int timeoutMs) {
    ProgramRun run;
    TempFolder streams;
    const std::string outPath = streams.File("out.txt");
    const std::string errPath = streams.File("err.txt");
    std::vector<char*> argv;
    // posix_spawn wants char* entries; they point into program and args, which outlive the call,
    // and the list must end in a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so both streams are open before the child
    // changes folder.
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = -1;
    const bool started =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    bool ended = false;
    if (started && timeoutMs > 0) {
        constexpr auto kPoll = std::chrono::milliseconds(10);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            // With WNOHANG, waitpid returns 0 while the child still runs, so only its own pid
            // means it has ended.
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) {
                std::this_thread::sleep_for(kPoll);
            }
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            status = -1;
        }
    } else if (started) {
        ended = ::waitpid(pid, &status, 0) == pid;
    }
    // A child ended by a signal keeps the status of -1, and so does one killed at the timeout,
    // where ended is still false.
    if (ended && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.out = streams.Read("out.txt");
    run.err = streams.Read("err.txt");
    return run;
}
