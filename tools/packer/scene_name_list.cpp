/*
 * Stores a person's name for a scene id in a text list, by reading the whole list, editing it in
 * memory and replacing the file. The name and id are checked before the file is touched, so a
 * refused one costs no read or write.
 */
#include "tools/packer/scene_name_list.h"

#include <sstream>

#include "data/scene_list_text.h"
#include "util/file_io.h"

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::string> NameScene(const std::string& path, const std::string& id,
                                     const std::string& name) {
    const std::string trimmed = Trimmed(name);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // The colon is refused because it ends the name in a line, and a line break would split the
    // entry in two. Bytes are taken as unsigned so that UTF-8 letters, 0x80 and up, are not
    // mistaken for control characters.
    for (unsigned char c : trimmed) {
        if (c == ':' || c < ' ' || c == 0x7F) {
            return "a scene name cannot hold ':' or a control character";
        }
    }
    if (id.rfind("0x", 0) != 0 || id.size() <= 2) {
        return "'" + id +
               "' is no scene id: only a hidden-object scene with a readable id is named";
    }
    const FileRead file = ReadWholeFile(path, kSceneListMaxBytes);
    if (file.status == FileRead::Status::Failed) {
        return "cannot read " + path + ": " + file.error;
    }
    std::string text;
    bool replaced = false;
    std::istringstream lines(file.bytes);
    for (std::string line; std::getline(lines, line);) {
        // Only the first matching line is renamed. For id 0x1A and name Cellar, "Attic:0x1A"
        // becomes "Cellar:0x1A", and whatever follows the colon is kept.
        if (!replaced && line.find(':') != std::string::npos &&
            line.find(id) != std::string::npos) {
            line = trimmed + line.substr(line.find(':'));
            replaced = true;
        }
        // A last line without a line break gains one here, so an entry added below starts on its
        // own line.
        text += line + "\n";
    }
    if (!replaced) {
        text += trimmed + ":" + id + "\n";
    }
    if (auto failed = ReplaceFileContents(path, text)) {
        return "cannot write " + path + ": " + *failed;
    }
    return std::nullopt;
}
