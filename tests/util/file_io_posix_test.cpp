// Whole-file reads under POSIX resource limits, which only a forked child
// can take without harming the test program; FIFOs, devices, links and
// read-only files in a file's place; and saves cut short by a signal.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/util/test_support.h"
#include "util/file_io.h"
#include "util/file_lock.h"
#include "util/log.h"

namespace {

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
    if (kSanitizedBuild) {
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

// Long enough for any file operation here; a blocked open never ends.
constexpr unsigned kHangSeconds = 10;

enum class ChildEnd { Passed, Failed, Hung };

// Runs check in a child that SIGALRM ends if it blocks, so a regression
// fails the test instead of hanging it.
ChildEnd RunInChild(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(kHangSeconds);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return ChildEnd::Failed;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return ChildEnd::Hung;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Passed : ChildEnd::Failed;
}

bool Mentions(const std::string& text, const std::string& part) {
    const bool found = text.find(part) != std::string::npos;
    if (!found) {
        std::fprintf(stderr, "'%s' does not mention '%s'\n", text.c_str(), part.c_str());
    }
    return found;
}

// A FIFO with no writer blocks a plain open for reading, and one with no
// reader makes a write open fail or block: every file user must refuse it
// at once, as it would a missing file.
TEST(FileOpening, AFifoInAFilesPlaceIsRefusedAtOnce) {
    TempFolder folder;
    const std::string fifo = folder.File("Korvalen.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    struct Case {
        const char* what;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"whole-file read",
         [&] {
             const FileRead read = ReadWholeFile(fifo, 1024);
             return read.status == FileRead::Status::Failed &&
                    Mentions(read.error, "not a regular file");
         }},
        {"lock file",
         [&] {
             const FileLock lock(fifo, 0);
             return !lock.Held() && Mentions(lock.Error(), "not a regular file");
         }},
        {"log file",
         [&] {
             logging::SetLogFile(fifo);
             const std::string failure = logging::LogFileFailure();
             return Mentions(failure, fifo) && Mentions(failure, "not a regular file");
         }},
        {"append",
         [&] {
             std::string error;
             return OpenAppendFile(fifo, false, &error) == nullptr &&
                    Mentions(error, "not a regular file");
         }},
        {"save",
         [&] {
             const std::optional<std::string> error = ReplaceFileContents(fifo, "[A]\nk=1\n");
             return error && Mentions(*error, "not a regular file");
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunInChild(c.check), ChildEnd::Passed) << c.what;
        struct stat info {};
        ASSERT_EQ(::lstat(fifo.c_str(), &info), 0) << c.what;
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << c.what << ": the FIFO was replaced";
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Korvalen.ini"});
}

// A save replaces a regular file it may write, or creates one; it writes
// through links to their target and refuses what is not ours to replace.
TEST(ReplaceFileContents, ReplacesOnlyAWritableRegularFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Makes what stands at "f" (and beside it); false to skip the case.
        std::function<bool(const TempFolder&)> make;
        // The reason's words, or empty when the save must succeed.
        const char* refusal;
        // Where the new bytes must land when it succeeds.
        const char* written;
    };
    const Case cases[] = {
        {"nothing there", [](const TempFolder&) { return true; }, "", "f"},
        {"a regular file",
         [](const TempFolder& f) {
             f.Write("f", "old");
             return true;
         },
         "", "f"},
        {"a link to a regular file",
         [](const TempFolder& f) {
             f.Write("real", "old");
             fs::create_symlink("real", f.File("f"));
             return true;
         },
         "", "real"},
        {"a link to a link to nothing yet",
         [](const TempFolder& f) {
             fs::create_symlink(f.File("middle"), f.File("f"));
             fs::create_symlink("real", f.File("middle"));
             return true;
         },
         "", "real"},
        {"a read-only file",
         [](const TempFolder& f) {
             f.Write("f", "old");
             fs::permissions(f.File("f"), fs::perms::owner_read | fs::perms::group_read);
             return true;
         },
         "read-only", nullptr},
        {"a link to a read-only file",
         [](const TempFolder& f) {
             f.Write("real", "old");
             fs::permissions(f.File("real"), fs::perms::owner_read);
             fs::create_symlink("real", f.File("f"));
             return true;
         },
         "read-only", nullptr},
        {"a link to a FIFO",
         [](const TempFolder& f) {
             fs::create_symlink("pipe", f.File("f"));
             return ::mkfifo(f.File("pipe").c_str(), 0666) == 0;
         },
         "not a regular file", nullptr},
        {"a character device",
         [](const TempFolder& f) {
             // The null device's numbers; making one needs root.
             return ::mknod(f.File("f").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         "not a regular file", nullptr},
        {"a folder",
         [](const TempFolder& f) {
             fs::create_directory(f.File("f"));
             return true;
         },
         "folder", nullptr},
        {"a link loop",
         [](const TempFolder& f) {
             fs::create_symlink("g", f.File("f"));
             fs::create_symlink("f", f.File("g"));
             return true;
         },
         "link", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        if (!c.make(folder)) {
            continue;
        }
        const std::vector<std::string> before = folder.Names();
        std::vector<fs::file_type> types;
        for (const std::string& name : before) {
            types.push_back(fs::symlink_status(folder.File(name)).type());
        }
        const std::optional<std::string> error = ReplaceFileContents(folder.File("f"), "new");
        std::vector<std::string> after = before;
        if (*c.refusal == '\0') {
            ASSERT_FALSE(error) << *error;
            EXPECT_EQ(folder.Read(c.written), "new");
            after.push_back(c.written);
            std::sort(after.begin(), after.end());
            after.erase(std::unique(after.begin(), after.end()), after.end());
        } else {
            ASSERT_TRUE(error);
            EXPECT_NE(error->find(c.refusal), std::string::npos) << *error;
        }
        // No temporary file stays, and what was there keeps its kind: a link
        // stays a link, a FIFO a FIFO; a refused file keeps its bytes.
        EXPECT_EQ(folder.Names(), after);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const fs::file_type type = fs::symlink_status(folder.File(before[i])).type();
            EXPECT_EQ(type, types[i]) << before[i];
            if (*c.refusal != '\0' && type == fs::file_type::regular) {
                EXPECT_EQ(folder.Read(before[i]), "old") << before[i];
            }
        }
    }
}

// A signal that ends the program in the middle of a save leaves the old
// file whole and no temporary file beside it, and still ends the program.
TEST(ReplaceFileContents, ASignalDuringTheSaveLeavesNoTemporaryFile) {
    // Big enough that the program spends nearly all its time inside a save.
    const std::string bytes(4u << 20, 'x');
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string path = folder.File("big.dat");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            bool told = false;
            for (;;) {
                if (ReplaceFileContents(path, bytes)) {
                    ::_exit(1);
                }
                if (!told) {
                    told = ::write(ready[1], "r", 1) == 1;
                }
            }
        }
        ::close(ready[1]);
        char r = 0;
        ASSERT_EQ(::read(ready[0], &r, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"big.dat"});
        EXPECT_EQ(folder.Read("big.dat").size(), bytes.size());
    }
}

} // namespace
