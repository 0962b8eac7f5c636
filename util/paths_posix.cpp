// The running process's folders on a POSIX system: the executable's folder,
// the environment and write access as access(2) reports it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "util/executable.h"
#include "util/paths.h"

FolderSetup SystemFolderSetup() {
    FolderSetup setup;
    setup.executableFolder = ExecutableDirectory();
    setup.environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) {
            return std::nullopt;
        }
        return std::string(value);
    };
    setup.isWritable = [](const std::string& folder) {
        return !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
    };
    setup.isFolder = [](const std::string& folder) {
        std::error_code ec;
        return std::filesystem::is_directory(folder, ec);
    };
    return setup;
}
