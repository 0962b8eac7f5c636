/*
 * Finds the program's folder and joins file names to folders.
 */
#include "settings/program_folder.h"

#include "util/executable.h"

std::string ProgramFolder() {
    std::string folder = ExecutableDirectory();
    if (!folder.empty())
        folder.pop_back();
    return folder;
}

std::string ResolveInFolder(const std::string& folder, const std::string& name) {
    if (!name.empty() && name.front() == '/')
        return name;
    std::string base;
    base.reserve(folder.size() + 1);
    // Folder "/a//b/" with name "c" gives "/a/b/c"; slashes inside name are left as they are.
    for (char c : folder + "/")
        if (c != '/' || base.empty() || base.back() != '/')
            base += c;
    return base + name;
}
