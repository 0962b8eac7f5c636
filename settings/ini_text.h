#pragma once
// The ini format of the settings file, read and edited as text. Section and
// key names compare without regard to ASCII case; the first section of a
// name and the first key of a name in it count. Key names may hold any
// character but '=' ("PlaySpeed:" keeps its colon). Values are trimmed.
// Lines starting with ';' or '#' are comments.

#include <optional>
#include <string>
#include <string_view>

// The trimmed value of section/key, or nothing when either is missing.
std::optional<std::string> IniLookup(std::string_view text, std::string_view section,
                                     std::string_view key);

// The text with section/key set to value: the key's line replaced in place,
// or the key added at the end of its section, or the section added at the end
// of the text. Every other line, comment and line ending is kept; added lines
// take the text's own line ending. Nothing when the names or value cannot be
// written as one line (empty names, line breaks, '=' in the key, a key that
// would read as a section or a comment).
std::optional<std::string> IniWithValue(std::string_view text, std::string_view section,
                                        std::string_view key, std::string_view value);

// Blanks stripped from both ends, the way values and names are read.
std::string_view IniTrim(std::string_view text);
