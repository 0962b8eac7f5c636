#pragma once
// Starting one of the project's programs from a test and waiting for it,
// with no shell in between, one file per system behind it.

#include <string>
#include <vector>

struct ProgramRun {
    // The exit status, or -1 when the program did not start or did not exit.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs program with args in folder (the test's own when empty) and waits for
// it: what it wrote to each stream. On Windows ".exe" is added to a program
// named without it. With timeoutMs above 0, a program still running then is
// killed and its status is -1, so a hang fails a test instead of stalling it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder = "", int timeoutMs = 0);
