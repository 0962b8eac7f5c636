// Parses arbitrary bytes as a settings file and edits it, checking that an
// edit stores exactly its value and leaves every other key alone.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini_text.h"
#include "util/leading_integer.h"

namespace {

// Names the broken invariant before stopping, so a crash report says which.
#define Check(condition) CheckThat(condition, #condition)
void CheckThat(bool condition, const char* what) {
    if (condition) {
        return;
    }
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Folds just the ASCII letters and ignores the locale, so bytes above 127 pass through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Tells whether an edit and a probe address the same setting: both sides are trimmed first, then
// compared without ASCII case, so "GENERAL" equals "general".
bool SameName(std::string_view a, std::string_view b) {
    a = IniTrim(a);
    b = IniTrim(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

struct Probe {
    std::string section;
    std::string key;
};

// Names the fuzzer builds from short strings and the real settings' names.
std::string PickName(FuzzedDataProvider& fdp) {
    static const char* const kNames[] = {
        "SPEED", "PlaySpeed:", "GENERAL", "AlwaysHint:", "SOUND", "SoundFile:", "a", "A"};
    // Half the picks come from a fixed list, so that probes and edits often hit the same key;
    // random strings alone would rarely meet.
    if (fdp.ConsumeBool()) {
        // The range includes both ends, so 7 must stay the last index of kNames.
        return kNames[fdp.ConsumeIntegralInRange<std::size_t>(0, 7)];
    }
    return fdp.ConsumeRandomLengthString(12);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    std::vector<Probe> probes;
    for (int i = 0; i < 4; ++i) {
        // Braces evaluate left to right, so the section takes its bytes before the key and an
        // input replays alike everywhere.
        probes.push_back({PickName(fdp), PickName(fdp)});
    }
    std::string text = fdp.ConsumeRandomLengthString(4096);

    // Each round edits the text the previous one left, so edits pile up.
    for (int round = 0; round < 3 && fdp.remaining_bytes() > 0; ++round) {
        std::string section = PickName(fdp);
        std::string key = PickName(fdp);
        std::string value = fdp.ConsumeBool() ? std::to_string(fdp.ConsumeIntegral<int>())
                                              : fdp.ConsumeRandomLengthString(40);

        // Taken before the edit, with before[i] belonging to probes[i].
        std::vector<std::optional<std::string>> before;
        for (const Probe& p : probes) {
            before.push_back(IniLookup(text, p.section, p.key));
        }

        std::optional<std::string> after = IniWithValue(text, section, key, value);
        // A refused edit leaves the text as it was for the next round.
        if (!after) {
            continue;
        }

        std::optional<std::string> stored = IniLookup(*after, section, key);
        Check(stored.has_value());
        Check(*stored == IniTrim(value));
        // Only numbers in plain decimal form qualify: "42" does, "042" does not, because to_string
        // writes no leading zero.
        if (stored->size() > 0 && value == std::to_string(LeadingInt(value))) {
            Check(LeadingInt(*stored) == LeadingInt(value));
        }

        for (std::size_t i = 0; i < probes.size(); ++i) {
            if (SameName(probes[i].section, section) && SameName(probes[i].key, key)) {
                continue;
            }
            // Comparing optionals also demands that a missing key stays missing.
            Check(IniLookup(*after, probes[i].section, probes[i].key) == before[i]);
        }
        text = std::move(*after);
    }
    return 0;
}
