#pragma once
// Where the settings file and the data files live. Beside the executable when
// its folder is writable (a build tree, a portable unpack); otherwise, for an
// installed program, in the user's XDG folders, seeded on first use from the
// copies installed beside the executable.

#include <functional>
#include <optional>
#include <string>

struct FolderSetup {
    // The executable's folder, with its trailing '/'.
    std::string executableFolder;
    // An environment variable, or nothing when it is unset.
    std::function<std::optional<std::string>(const std::string&)> environment;
    std::function<bool(const std::string&)> isWritable;
};

// The running process: its executable, its environment, the file system.
FolderSetup SystemFolderSetup();

// Both answers end with '/'. An XDG folder is created when missing, and
// files installed beside the executable are copied into it when it lacks them.
std::string ConfigFolder(const FolderSetup& setup);
std::string DataFolder(const FolderSetup& setup);
std::string ConfigFolder();
std::string DataFolder();
