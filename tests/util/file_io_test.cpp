/*
 * Checks, each time in a fresh temporary folder, that a whole-file read honours its size cap and
 * that a lock file admits one holder at a time until that holder's object is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "tests/util/test_support.h"
#include "util/file_io.h"
#include "util/file_lock.h"

namespace {

TEST(ReadWholeFile, FilesOverTheCapAreRefusedWithTheirSize) {
    struct Case {
        std::size_t sizeBytes;
        std::size_t maxBytes;
        bool read;
    };
    // The cap is inclusive: 10 bytes under a cap of 10 are read, 11 are refused, and an empty file
    // passes even a cap of 0.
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

} // namespace

// A holder that never lets go must not hang the next writer.
TEST(FileLock, GivesUpWhenAnotherHolderStays) {
    TempFolder folder;
    const std::string lockPath = folder.File("x.lock");
    const FileLock first(lockPath);
    ASSERT_TRUE(first.Held()) << first.Error();
    // Both locks live in this one process, so the lock must conflict between objects too, not just
    // between processes.
    const FileLock second(lockPath, 50);
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Error().find("another process holds it"), std::string::npos) << second.Error();
}

TEST(FileLock, IsFreeAgainOnceTheHolderIsGone) {
    TempFolder folder;
    const std::string lockPath = folder.File("x.lock");
    { const FileLock first(lockPath); }
    // With a wait of 0 this succeeds only if the destructor above has already released the lock.
    const FileLock second(lockPath, 0);
    EXPECT_TRUE(second.Held()) << second.Error();
}
