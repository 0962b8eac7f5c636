#include "util/paths.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "util/executable.h"
#include "util/file_io.h"
#include "util/log.h"

namespace {

const Logger kLog("paths");

// The XDG rule: a base variable counts only when it holds an absolute path.
std::optional<std::string> XdgBase(const FolderSetup& setup, const std::string& variable,
                                   const std::string& homeRelative) {
    if (setup.environment) {
        std::optional<std::string> value = setup.environment(variable);
        if (value && IsAbsolutePath(*value)) {
            return *value;
        }
        std::optional<std::string> home = setup.environment("HOME");
        if (home && IsAbsolutePath(*home)) {
            return *home + "/" + homeRelative;
        }
    }
    return std::nullopt;
}

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Far more than any seeded file (the settings, the question file) holds.
constexpr std::size_t kSeedFileMaxBytes = 64u << 20;

// Copies each installed file the user folder lacks or holds empty, through a
// temporary file, so a copy cut short (a full disk) leaves nothing behind
// and the next start seeds it again.
void Seed(const std::string& installedFolder, const std::string& userFolder,
          std::initializer_list<const char*> names) {
    namespace fs = std::filesystem;
    for (const char* name : names) {
        std::error_code ec;
        const std::string from = installedFolder + name;
        const std::string to = userFolder + name;
        // A FIFO or a folder in the file's place is the user's to sort out.
        const fs::file_status status = fs::status(fs::path(to), ec);
        const bool empty = fs::is_regular_file(status) && fs::file_size(fs::path(to), ec) == 0;
        if (fs::exists(status) && !(empty && !ec)) {
            continue;
        }
        const FileRead installed = ReadWholeFile(from, kSeedFileMaxBytes);
        if (installed.status == FileRead::Status::Missing) {
            continue;
        }
        if (installed.status == FileRead::Status::Failed) {
            kLog.warning("cannot read " + from + " to copy it to " + userFolder + ": " +
                         installed.error);
            continue;
        }
        if (std::optional<std::string> failure = ReplaceFileContents(to, installed.bytes)) {
            kLog.warning("cannot copy " + from + " to " + to + ": " + *failure);
        }
    }
}

std::string ChooseFolder(const FolderSetup& setup, const std::string& variable,
                         const std::string& homeRelative,
                         std::initializer_list<const char*> seeds) {
    const std::string installed = InstalledFolder(setup);
    // An installed program keeps user files out of bin/ even when root runs it.
    if (installed == setup.executableFolder && setup.isWritable &&
        setup.isWritable(setup.executableFolder)) {
        return setup.executableFolder;
    }
    std::optional<std::string> base = XdgBase(setup, variable, homeRelative);
    if (!base) {
        kLog.warning("neither the program folder nor a home folder is usable; staying in " +
                     setup.executableFolder);
        return setup.executableFolder;
    }
    std::string folder = WithSeparator(*base) + "velmora/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        kLog.warning("cannot create " + folder + ": " + ec.message());
    } else {
        Seed(installed, folder, seeds);
    }
    return folder;
}

} // namespace

std::string InstalledFolder(const FolderSetup& setup) {
    const std::string& exe = setup.executableFolder;
    if (!setup.isFolder || setup.isFolder(exe + "pack")) {
        return exe;
    }
    if (exe.size() > 1) {
        // <prefix>/bin/ becomes <prefix>/share/velmora/.
        const std::string prefix = DirectoryWithSeparator(exe.substr(0, exe.size() - 1));
        const std::string share = prefix + "share/velmora/";
        if (!prefix.empty() && setup.isFolder(share + "pack")) {
            return share;
        }
    }
    return exe;
}

std::string PackFolder(const FolderSetup& setup) {
    return InstalledFolder(setup) + "pack";
}

std::string PackFolder() {
    return PackFolder(SystemFolderSetup());
}

std::string ConfigFolder(const FolderSetup& setup) {
    return ChooseFolder(setup, "XDG_CONFIG_HOME", ".config", {"Korvalen.ini"});
}

std::string DataFolder(const FolderSetup& setup) {
    return ChooseFolder(setup, "XDG_DATA_HOME", ".local/share",
                        {"mps.txt", "questions.txt", "version.current.dat"});
}

std::string ConfigFolder() {
    return ConfigFolder(SystemFolderSetup());
}

std::string DataFolder() {
    return DataFolder(SystemFolderSetup());
}
