/*
 * Grows an existing file by marking it sparse and then moving its end; a file that cannot be
 * opened gives false.
 */
#include <windows.h>
#include <winioctl.h>

#include "tests/util/test_support.h"
#include "util/windows_text.h"

bool ExtendSparse(const std::string& path, std::uint64_t sizeBytes) {
    const HANDLE file = CreateFileW(WidenUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Without the sparse mark Windows would reserve the whole size on disk.
    DWORD unused = 0;
    // The result is not checked: where the mark is refused, the file is still extended and only
    // costs disk space.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(sizeBytes);
    const bool extended =
        SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file) != 0;
    CloseHandle(file);
    return extended;
}
