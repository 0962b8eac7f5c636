// A settings file that is not single-byte text: reported, and not read.

#include <gtest/gtest.h>

#include <string>

#include "settings/config.h"
#include "settings/load_settings.h"
#include "state/context.h"
#include "tests/util/test_support.h"

namespace {

// ASCII text as UTF-16 little-endian with a byte-order mark, as an editor
// may save it.
std::string Utf16(std::string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += std::string{c, '\0'};
    }
    return bytes;
}

TEST(LoadSettings, FileThatIsNotTextIsReportedAndEverySettingTakesItsDefault) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; // null: read
        int playSpeed;
    };
    const std::string text =
        "[SPEED]\r\nPlaySpeed:=5\r\n[UPDATE]\r\nServer:=https://example.org\r\n";
    const Case cases[] = {
        {"UTF-16", Utf16(text), "UTF-16 text", 2},
        {"a stray control byte", text + "\x01\r\n", "control byte 0x01 on line 5", 2},
        {"single-byte text", text, nullptr, 5},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("Korvalen.ini", c.bytes);
        Context ctx;
        std::string error;
        LogCatcher log;
        LoadSettings(ctx, folder.File("Korvalen.ini"), &error);
        EXPECT_EQ(ctx.PlaySpeed, c.playSpeed) << c.name;
        // Every reader of the file sees it the same way.
        EXPECT_EQ(CConfig(folder.File("Korvalen.ini")).GetString("UPDATE", "Server:", "none"),
                  c.reason ? "none" : "https://example.org")
            << c.name;
        if (!c.reason) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(log.CountContaining("plain text"), 0) << c.name;
            continue;
        }
        EXPECT_EQ(error, "Korvalen.ini is not plain text (" + std::string(c.reason) +
                             "); using the defaults")
            << c.name;
        EXPECT_EQ(log.CountContaining(folder.File("Korvalen.ini") + " is not plain text (" +
                                      c.reason + "); not read, using the defaults"),
                  1)
            << c.name;
        // Loading never rewrites it.
        EXPECT_EQ(folder.Read("Korvalen.ini"), c.bytes) << c.name;
    }
}

} // namespace
