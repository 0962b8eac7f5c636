#pragma once
// Reading the eight user settings, and our HintOverlay switch, into the
// context, with their corrections.

#include <string>

struct Context;

// Reads the settings file of the program's configuration folder. A missing
// file, section or key gives that setting's default. A file that cannot be
// read or is not single-byte text (UTF-16, binary) gives every default, with
// a log line and, in *error, a line for the status line. Never writes the file.
void LoadSettings(Context& ctx, std::string* error = nullptr);
void LoadSettings(Context& ctx, const std::string& iniPath, std::string* error = nullptr);

// The pack folder [VELMORA] Pack: of the settings file at iniPath names, a
// relative name taken in the settings file's folder, without a final '/';
// empty when the key is missing or blank (the pack beside the program).
std::string LoadPackFolder(const std::string& iniPath);
