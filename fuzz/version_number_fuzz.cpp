// Reads the data version of arbitrary bytes and checks that the answer is
// the file's digits as one number: digits only, no leading zero, made of the
// digits taken in order with only zeros dropped from their front.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update/version_number.h"

namespace {

void CheckThat(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks the digit limit, the local file's among others.
    const std::size_t limits[] = {update::kCurrentVersionMaxDigits, update::kAllVersionDigits, 0,
                                  1};
    const std::size_t maxDigits = size == 0 ? limits[0] : limits[data[0] % 4];
    const std::string version = update::VersionNumber(bytes, maxDigits);

    std::string taken;
    for (char c : bytes) {
        if (taken.size() < maxDigits && c >= '0' && c <= '9') {
            taken.push_back(c);
        }
    }
    CheckThat(!version.empty(), "a version is never empty");
    CheckThat(version.find_first_not_of("0123456789") == std::string::npos, "digits only");
    CheckThat(version == "0" || version[0] != '0', "no leading zero");
    const std::size_t zeros = taken.size() - std::min(taken.size(), version.size());
    if (version == "0") {
        CheckThat(taken.find_first_not_of('0') == std::string::npos, "0 only for zeros");
    } else {
        CheckThat(taken.compare(zeros, std::string::npos, version) == 0, "the digits in order");
        CheckThat(taken.find_first_not_of('0') == zeros, "only leading zeros dropped");
    }
    // An accepted version file is one short line of digits and dots.
    if (!update::VersionTextProblem(bytes)) {
        const std::size_t body = bytes.find_first_of("\r\n");
        const std::string_view line = bytes.substr(0, body);
        CheckThat(line.size() <= update::kVersionTextMaxChars, "short");
        CheckThat(line.find_first_not_of("0123456789.") == std::string_view::npos,
                  "digits and dots");
        CheckThat(!taken.empty() || maxDigits == 0, "a digit");
        const std::string_view end = body == std::string_view::npos ? "" : bytes.substr(body);
        CheckThat(end.empty() || end == "\n" || end == "\r" || end == "\r\n", "one line");
    }
    return 0;
}
