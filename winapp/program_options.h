#pragma once
// CProgramOptions for Windows: the program options dialog from template
// 130. Its controls exchange the values of settings/program_options_model.h;
// the rules and the save are that model's. OK writes the settings file and
// sets ForceReplan; Cancel, Escape and the close box change nothing.

#include <windows.h>

#include <functional>
#include <string>

struct Context;

struct OptionsSetup {
    std::string iniPath;     // the file OK writes
    std::string soundFolder; // where a relative sound file name is looked for
    // Plays a wave file without waiting (the test button).
    std::function<void(const std::string&)> playSound;
    HICON testSoundIcon = nullptr;   // icon 133; may be null
    HICON chooseSoundIcon = nullptr; // icon 134; may be null
};

// Runs the dialog modally over owner. True when the user confirmed with OK
// (the file is written by then); the caller reloads the settings.
bool RunProgramOptions(HINSTANCE instance, HWND owner, Context& ctx, const OptionsSetup& setup);
