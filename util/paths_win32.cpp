// The running process's folders on Windows: the executable's folder, the
// user's roaming application-data folder in place of the XDG folders, and
// write access found by trying, since ACLs decide it.

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "util/executable.h"
#include "util/paths.h"
#include "util/windows_text.h"

namespace {

std::optional<std::string> Variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    value.resize(length);
    return PathWithSlashes(NarrowUtf16(value));
}

} // namespace

FolderSetup SystemFolderSetup() {
    FolderSetup setup;
    setup.executableFolder = ExecutableDirectory();
    // An installed program keeps the user's files in %APPDATA%\velmora, the
    // place Windows programs use for both settings and data.
    setup.environment = [](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_CONFIG_HOME" || name == "XDG_DATA_HOME") {
            return Variable(L"APPDATA");
        }
        if (name == "HOME") {
            return Variable(L"USERPROFILE");
        }
        return Variable(WidenUtf8(name).c_str());
    };
    setup.isWritable = [](const std::string& folder) {
        if (folder.empty()) {
            return false;
        }
        const std::wstring probe = WidenUtf8(folder + ".velmora-write-probe");
        HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(file);
        return true;
    };
    setup.isFolder = [](const std::string& folder) {
        std::error_code ec;
        return std::filesystem::is_directory(std::filesystem::u8path(folder), ec);
    };
    return setup;
}
