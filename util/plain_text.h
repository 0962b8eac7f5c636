#pragma once
// Telling single-byte text from what only looks like a file of lines: UTF-16
// or UTF-32 text, a binary file, or text with stray control bytes. The data
// and settings files are single-byte text, and anything else would read as
// nonsense without a word.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Nothing when bytes are single-byte text: no UTF-16 or UTF-32 byte-order
// mark, no NUL and no control byte but tab, LF and CR (bytes from 0x80 up are
// letters of the code page; a UTF-8 byte-order mark passes). Otherwise what
// is wrong and where, in a few words for a log or status line, such as
// "UTF-16 text" or "a NUL byte on line 3". Empty bytes are text.
std::optional<std::string> NotPlainText(std::string_view bytes);

// The line, counted from 1, that holds the byte at offset; LF, CR and CR LF
// each end one line. An offset past the end gives the last line.
std::size_t LineNumberAt(std::string_view bytes, std::size_t offset);

// line as a short quotation for a log line: at most maxChars characters,
// "..." after a cut, control bytes written as '?'.
std::string QuoteLine(std::string_view line, std::size_t maxChars = 40);
