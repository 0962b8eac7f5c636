#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "tests/util/test_support.h"
#include "util/file_io.h"
#include "util/file_lock.h"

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

TEST(ReadWholeFile, FilesOverTheCapAreRefusedWithTheirSize) {
    struct Case {
        std::size_t sizeBytes;
        std::size_t maxBytes;
        bool read;
    };
    const Case cases[] = {
        {0, 0, true}, {10, 10, true}, {10, 11, true}, {11, 10, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizeBytes) + " bytes, cap " + std::to_string(c.maxBytes));
        TempFolder folder;
        folder.Write("f", std::string(c.sizeBytes, 'x'));
        const FileRead read = ReadWholeFile(folder.File("f"), c.maxBytes);
        if (c.read) {
            EXPECT_EQ(read.status, FileRead::Status::Read);
            EXPECT_EQ(read.bytes, std::string(c.sizeBytes, 'x'));
        } else {
            EXPECT_EQ(read.status, FileRead::Status::Failed);
            EXPECT_TRUE(read.bytes.empty());
            EXPECT_NE(read.error.find(std::to_string(c.sizeBytes) + " bytes"), std::string::npos)
                << read.error;
        }
    }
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

// A holder that never lets go must not hang the next writer.
TEST(FileLock, GivesUpWhenAnotherHolderStays) {
    TempFolder folder;
    const std::string lockPath = folder.File("x.lock");
    const FileLock first(lockPath);
    ASSERT_TRUE(first.Held()) << first.Error();
    const FileLock second(lockPath, 50);
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Error().find("another process holds it"), std::string::npos) << second.Error();
}

TEST(FileLock, IsFreeAgainOnceTheHolderIsGone) {
    TempFolder folder;
    const std::string lockPath = folder.File("x.lock");
    { const FileLock first(lockPath); }
    const FileLock second(lockPath, 0);
    EXPECT_TRUE(second.Held()) << second.Error();
}
