#pragma once
// Whether bytes are a scene list (mps.txt) that the scene lookup can use: one
// scene per line, its name, a colon and the scene ids ("0x" and eight hex
// digits) that show it. A download that is not one is refused, and a local
// one that is not is reported.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Many times any real scene list; a bigger file is damaged, not read.
constexpr std::size_t kSceneListMaxBytes = 4u << 20;

// True when line is "<name>:" followed by text holding at least one scene id.
bool IsSceneLine(std::string_view line);

// Nothing when bytes are single-byte text in which more than half of the
// non-blank lines are scene lines. Otherwise what the bytes are instead, in
// a few words naming the first line that is not a scene line: "not plain
// text (...)", "an empty list" or "not a scene list: ...".
std::optional<std::string> SceneListProblem(std::string_view bytes);

// The same for the file at path as a line fit for the status line: "<file
// name> is ...", or "<file name> not found" or "... cannot be read".
std::optional<std::string> SceneListFileProblem(const std::string& path);
