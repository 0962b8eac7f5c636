// Feeds arbitrary bytes to the title-fingerprint file reader, then compares
// every stored fingerprint it kept against a capture made of the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recognition/minigames/title_catalogue.h"
#include "screen/image/matching.h"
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
    const auto fingerprints = ParseTitleFingerprints(bytes, "fingerprints.txt");
    Check(fingerprints.size() == static_cast<std::size_t>(kTitleFingerprintCount));
    std::string captured(bytes.substr(0, kTitleFingerprintLength));
    captured.resize(kTitleFingerprintLength, '1');
    for (const std::string& stored : fingerprints) {
        Check(stored.empty() ||
              (stored.size() == static_cast<std::size_t>(kTitleFingerprintLength) &&
               stored.find_first_not_of("01") == std::string::npos));
        (void)FingerprintMatches(captured, stored);
        (void)FingerprintMatches(stored, captured);
    }
    return 0;
}
