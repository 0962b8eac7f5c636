// Feeds arbitrary bytes to the fixed pair list reader; every list it keeps
// must have a known key and 5 to 10 moves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "recognition/minigames/title_catalogue.h"
#include "util/log.h"

namespace {
// Names the broken invariant before stopping, so a crash report says which.
#define Check(condition) CheckThat(condition, #condition)
void CheckThat(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void Quiet(LogLevel, std::string_view, std::string_view, void*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::SetSink(&Quiet, nullptr);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& keys = FixedPairListKeys();
    for (const auto& [key, moves] : ParseFixedPairLists(bytes, "pairs.txt", keys)) {
        Check(std::find(keys.begin(), keys.end(), key) != keys.end());
        Check(moves.size() >= static_cast<std::size_t>(kMinFixedPairs) &&
              moves.size() <= static_cast<std::size_t>(kMaxFixedPairs));
    }
    return 0;
}
