#pragma once
// Where the settings file, the data files and the pack live. Beside the
// executable when its folder is writable and holds the pack (a build tree, a
// portable unpack); otherwise, for an installed program, in the user's XDG
// folders, seeded on first use from the installed copies: those beside the
// executable, or in ../share/velmora when the program is installed in bin/.

#include <functional>
#include <optional>
#include <string>

struct FolderSetup {
    // The executable's folder, with its trailing '/'.
    std::string executableFolder;
    // An environment variable, or nothing when it is unset.
    std::function<std::optional<std::string>(const std::string&)> environment;
    std::function<bool(const std::string&)> isWritable;
    // Whether a folder exists; unset, no folder does (so the pack is taken to
    // lie beside the executable).
    std::function<bool(const std::string&)> isFolder;
};

// The running process: its executable, its environment, the file system.
FolderSetup SystemFolderSetup();

// The folder of the read-only copies, with its final '/': the executable's
// own folder when it holds pack/, else <executable>/../share/velmora/ when that
// holds pack/, else the executable's folder again (where a missing pack is
// then reported).
std::string InstalledFolder(const FolderSetup& setup);
// InstalledFolder + "pack", without a final '/'.
std::string PackFolder(const FolderSetup& setup);
std::string PackFolder();

// Both answers end with '/'. An XDG folder is created when missing, and
// files installed beside the executable are copied into it when it lacks them.
std::string ConfigFolder(const FolderSetup& setup);
std::string DataFolder(const FolderSetup& setup);
std::string ConfigFolder();
std::string DataFolder();
