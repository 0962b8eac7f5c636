#include "util/executable.h"

std::string DirectoryWithSeparator(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash + 1);
}

std::string ResolveInFolder(const std::string& folder, const std::string& name) {
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    std::string base;
    base.reserve(folder.size() + 1);
    for (char c : folder + "/") {
        if (c != '/' || base.empty() || base.back() != '/') {
            base += c;
        }
    }
    return base + name;
}
