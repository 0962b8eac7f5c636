#pragma once
// Where the running program lives.

#include <string>

// The executable's folder with its trailing separator ("/opt/velmora/"); empty
// when the path cannot be found.
std::string ExecutableDirectory();

// The path cut after its last '/', the separator kept; empty when it has none.
std::string DirectoryWithSeparator(const std::string& path);

// The path starts at a root: '/' or '\\', or a drive letter with ":/" or ":\\".
bool IsAbsolutePath(const std::string& path);

// name when it is absolute (see IsAbsolutePath), else name inside folder. The
// folder's doubled separators collapse, and exactly one '/' joins the two.
std::string ResolveInFolder(const std::string& folder, const std::string& name);
