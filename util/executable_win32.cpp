/*
 * Finds the folder of the running program by asking Windows for its path, with a buffer that
 * doubles until the answer fits.
 */
#include <windows.h>

#include <vector>

#include "util/executable.h"
#include "util/log.h"
#include "util/windows_text.h"

namespace {
const Logger kLog("util");
}

std::string ExecutableDirectory() {
    // GetModuleFileNameW truncates silently at the buffer's end, so grow until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            kLog.error("cannot read the executable's path (error " +
                       std::to_string(GetLastError()) + ")");
            return {};
        }
        // A path that fits returns its length without the terminator, so it is below the buffer's
        // size; a result equal to the size means it was cut.
        if (n < buffer.size()) {
            // Slashes are converted first because DirectoryWithSeparator looks for '/' alone.
            return DirectoryWithSeparator(
                PathWithSlashes(NarrowUtf16(std::wstring(buffer.data(), n))));
        }
        buffer.resize(buffer.size() * 2);
    }
}
