// Looks scene ids up in arbitrary scene-list text, and checks that a found
// name is the start of a line that holds both the id and a colon.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/scene_list_text.h"
#include "recognition/scene_identification.h"
#include "util/plain_text.h"

namespace {

void CheckThat(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool FoundOnALine(std::string_view text, std::string_view id, const std::string& name) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        if (line.substr(0, name.size()) == name && line.size() > name.size() &&
            line[name.size()] == ':' && line.find(id) != std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte says how long the id is; the rest is the list.
    const std::size_t idLength = size == 0 ? 0 : static_cast<std::uint8_t>(bytes[0]) % 16;
    const std::string_view rest = bytes.substr(size == 0 ? 0 : 1);
    const std::string_view id = rest.substr(0, idLength);
    const std::string_view text = rest.substr(id.size());
    for (std::string_view probe : {id, std::string_view("0x850c7245"), std::string_view()}) {
        const auto name = SceneNameIn(text, probe);
        if (name) {
            CheckThat(name->find(':') == std::string::npos, "a name holds no colon");
            CheckThat(name->find('\n') == std::string::npos, "a name holds no line end");
            CheckThat(FoundOnALine(text, probe, *name), "the name starts a line with the id");
        }
    }
    // A list the update accepts is text with at least one scene line.
    if (!SceneListProblem(text)) {
        bool anySceneLine = false;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            anySceneLine = anySceneLine || IsSceneLine(text.substr(start, end - start));
            start = end + 1;
        }
        CheckThat(anySceneLine && !NotPlainText(text), "an accepted list is text with a scene");
    }
    return 0;
}
