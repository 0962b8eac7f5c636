// Feeds arbitrary bytes to the letter-table parser, then matches glyph codes
// against whatever table came out, and against the raw bytes taken as a table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/letter_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::vector<int> parsed = ParseLetterTable(bytes, &error);

    std::vector<int> raw(size / sizeof(int));
    if (!raw.empty()) {
        std::memcpy(raw.data(), data, raw.size() * sizeof(int));
    }

    // Codes made of the input's own values, closed and unclosed.
    const std::vector<LetterCode> codes = {{3, 2, 3, 0, -1}, {},           raw,
                                           parsed,           {1, 0, 1, 0}, {-5, 7, 0, -1}};
    for (const LetterCode& code : codes) {
        for (int font : {2003, 0, -1, parsed.empty() ? 5 : parsed.front()}) {
            (void)MatchLetterCode(code, font, parsed);
            (void)MatchLetterCode(code, font, raw);
        }
    }
    return 0;
}
