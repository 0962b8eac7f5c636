/*
 * Grows an existing file through truncate, leaving the added range unwritten.
 */
#include <unistd.h>

#include "tests/util/test_support.h"

bool ExtendSparse(const std::string& path, std::uint64_t sizeBytes) {
    return ::truncate(path.c_str(), static_cast<off_t>(sizeBytes)) == 0;
}
