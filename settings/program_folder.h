#pragma once
// The program's folder and file names resolved against a folder.

#include <string>

// The executable's folder without a trailing '/'; empty when unknown.
std::string ProgramFolder();

// name when it is absolute (starts at '/'), else name inside folder. The
// folder's doubled separators collapse, and exactly one '/' joins the two.
std::string ResolveInFolder(const std::string& folder, const std::string& name);
