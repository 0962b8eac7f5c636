// Feeds arbitrary bytes to the picture decoder; every answer must be an empty
// picture or a well-formed one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screen/image/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Image image = DecodeBitmap(data, size);
    if (image.byteCount() != static_cast<std::size_t>(image.width()) * image.height() * 3) {
        std::abort();
    }
    if (!image.empty()) {
        // Touch the last byte so a short buffer shows up.
        volatile std::uint8_t last = image.data()[image.byteCount() - 1];
        (void)last;
    }
    return 0;
}
