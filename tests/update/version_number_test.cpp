// The data version: every digit of a file in order, compared as a number of
// any length.

#include <gtest/gtest.h>

#include "tests/util/test_support.h"
#include "update/version_number.h"

namespace {

using update::kAllVersionDigits;
using update::kCurrentVersionMaxDigits;
using update::VersionNumber;

TEST(VersionNumber, TakesEveryDigitInOrder) {
    struct Case {
        std::string bytes;
        std::size_t maxDigits;
        const char* expected;
    };
    const std::string digits40 = "1234567890123456789012345678901234567890";
    const Case cases[] = {
        {"1.0", kAllVersionDigits, "10"},
        {"1.1\r\n", kAllVersionDigits, "11"},
        {"version 2, build 7", kAllVersionDigits, "27"},
        {"", kAllVersionDigits, "0"},
        {"no digits", kAllVersionDigits, "0"},
        {"0.0.0", kAllVersionDigits, "0"},
        // Leading zeros do not change the number.
        {"0.1.0", kAllVersionDigits, "10"},
        {std::string("1\0"
                     "2",
                     3),
         kAllVersionDigits, "12"},
        // Far past 64 bits, and still exact.
        {digits40, kAllVersionDigits, "1234567890123456789012345678901234567890"},
        // The local file keeps 31 digits; zeros count among them.
        {digits40, kCurrentVersionMaxDigits, "1234567890123456789012345678901"},
        {std::string(30, '0') + "12", kCurrentVersionMaxDigits, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionNumber(c.bytes, c.maxDigits), c.expected) << c.bytes;
    }
}

TEST(VersionNumber, AFileThatCannotBeReadIsVersionZero) {
    TempFolder folder;
    folder.Write("big.dat", "12345");
    EXPECT_EQ(update::ReadVersionFile(folder.File("missing.dat"), kAllVersionDigits, 64), "0");
    EXPECT_EQ(update::ReadVersionFile(folder.Folder(), kAllVersionDigits, 64), "0");
    EXPECT_EQ(update::ReadVersionFile(folder.File("big.dat"), kAllVersionDigits, 4), "0");
    EXPECT_EQ(update::ReadVersionFile(folder.File("big.dat"), kAllVersionDigits, 5), "12345");
}

} // namespace
