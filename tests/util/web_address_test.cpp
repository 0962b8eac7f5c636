/*
 * Runs a table of addresses through IsWebAddress: http and https pass in either letter case when a
 * host follows, and a space or line end refuses the address.
 */
#include <gtest/gtest.h>

#include "util/web_address.h"

TEST(WebAddress, OnlyHttpAndHttpsPagesWithAHost) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://velmora.example/", true},
        {"http://velmora.example", true},
        {"HTTPS://Velmora.example/a?b=c#d", true},
        {"https://127.0.0.1:8080/x", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:help@velmora.example", false},
        {"/usr/bin/xterm", false},
        {"velmora.example", false},
        {"ftp://velmora.example/", false},
        {"https://velmora.example/a b", false},
        {" https://velmora.example/", false},
        {"https://velmora.example/\n", false},
        {"httpx://velmora.example/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebAddress(c.address), c.web) << '"' << c.address << '"';
    }
}
