#pragma once
// The data version of the local and the server's version files: every decimal
// digit of the file, in order, read as one number ("1.0" is version 10).
// Versions are kept as digit strings, so a number of any length compares
// exactly instead of overflowing an integer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace update {

// The local version file keeps at most this many digits; later ones are ignored.
constexpr std::size_t kCurrentVersionMaxDigits = 31;
// No limit on the digits taken (the server's file).
constexpr std::size_t kAllVersionDigits = static_cast<std::size_t>(-1);
// The longest version text a server's version file may hold: no more digits
// than the local file keeps, so an advanced version compares equal next time.
constexpr std::size_t kVersionTextMaxChars = kCurrentVersionMaxDigits;

// The version of bytes: its first maxDigits bytes '0' to '9', everything else
// skipped, with leading zeros dropped. "0" when there is no digit or only
// zeros, so the answer is never empty and equal numbers give equal strings.
std::string VersionNumber(std::string_view bytes, std::size_t maxDigits);

// Nothing when bytes are a version file: one line of digits and dots, at
// least one digit and at most kVersionTextMaxChars characters, with at most
// one line end (LF, CR or CR LF) after it. Otherwise why, for the log.
std::optional<std::string> VersionTextProblem(std::string_view bytes);

// The version of the file at path; "0" when it cannot be read (missing, not
// a regular file, or larger than maxBytes).
std::string ReadVersionFile(const std::string& path, std::size_t maxDigits, std::size_t maxBytes);

} // namespace update
