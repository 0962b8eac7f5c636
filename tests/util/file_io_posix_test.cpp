// Whole-file reads under POSIX resource limits, which only a forked child
// can take without harming the test program.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "tests/util/test_support.h"
#include "util/file_io.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The address space the process holds now, in bytes.
std::uint64_t AddressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A file under the cap that still does not fit in memory: the allocation
// fails inside the read, and that must come back as a failure value.
TEST(ReadWholeFile, OutOfMemoryIsAFailureNotAnException) {
    if (kSanitized) {
        GTEST_SKIP() << "sanitizer allocators stop the process on a failed allocation";
    }
    TempFolder folder;
    folder.WriteSparse("big.txt", 1ull << 30);
    const std::string path = folder.File("big.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for what the child holds and a little more, not for the file.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = AddressSpaceBytes() + (256u << 20);
        int code = 3;
        try {
            if (::setrlimit(RLIMIT_AS, &limit) == 0) {
                const FileRead read = ReadWholeFile(path, std::size_t{2} << 30);
                code = read.status == FileRead::Status::Failed && !read.error.empty() ? 0 : 1;
            }
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read anyway, 2: an exception escaped, 3: no limit";
}

} // namespace
