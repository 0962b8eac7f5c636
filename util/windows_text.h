#pragma once
// UTF-8, the program's own text, to and from the UTF-16 of the Windows "W"
// calls. Windows builds only.

#include <string>

// Invalid UTF-8 becomes U+FFFD rather than failing; empty in, empty out.
std::wstring WidenUtf8(const std::string& text);
// Unpaired surrogates become U+FFFD; empty in, empty out.
std::string NarrowUtf16(const std::wstring& text);
// A Windows path with '/' separators, as the rest of the program writes them.
std::string PathWithSlashes(std::string path);
