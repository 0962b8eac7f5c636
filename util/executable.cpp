/*
 * Works on paths as plain text, without looking at the disk.
 */
#include "util/executable.h"

std::string DirectoryWithSeparator(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash + 1);
}

bool IsAbsolutePath(const std::string& path) {
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (!path.empty() && separator(path.front())) {
        return true;
    }
    // A Windows drive: "C:/" or "C:\".
    const bool letter = path.size() >= 3 &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // letter already implies at least three characters, so the indexing is in range. "C:x" has no
    // separator after the colon and counts as relative.
    return letter && path[1] == ':' && separator(path[2]);
}

std::string ResolveInFolder(const std::string& folder, const std::string& name) {
    if (IsAbsolutePath(name)) {
        return name;
    }
    std::string base;
    base.reserve(folder.size() + 1);
    // The added '/' is squeezed along with the others, so "/opt//data/" and "a.txt" give
    // "/opt/data/a.txt".
    for (char c : folder + "/") {
        if (c != '/' || base.empty() || base.back() != '/') {
            base += c;
        }
    }
    return base + name;
}
