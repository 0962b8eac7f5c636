#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 calls: the two conversions.
// Malformed input is replaced, never refused, so a bad byte costs a glyph.

#include <string>
#include <string_view>

// UTF-8 to UTF-16; empty for empty input.
std::wstring Widen(std::string_view text);
// UTF-16 to UTF-8; empty for empty input.
std::string Narrow(std::wstring_view text);
