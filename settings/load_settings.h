#pragma once
// Reading the eight user settings, and our HintOverlay switch, into the
// context, with their corrections.

#include <string>

struct Context;

// Reads the settings file of the program's configuration folder. A missing
// file, section or key gives that setting's default. Never writes the file.
void LoadSettings(Context& ctx);
void LoadSettings(Context& ctx, const std::string& iniPath);
