#include <unistd.h>

#include <vector>

#include "util/executable.h"
#include "util/log.h"

namespace {
const Logger kLog("util");
}

std::string ExecutableDirectory() {
    // readlink does not say when it truncated, so grow until the answer fits.
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            kLog.error("cannot read the executable's path from /proc/self/exe");
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return DirectoryWithSeparator(std::string(buffer.data(), static_cast<std::size_t>(n)));
        }
        buffer.resize(buffer.size() * 2);
    }
}
