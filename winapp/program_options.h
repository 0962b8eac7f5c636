#pragma once
// CProgramOptions for Windows: the program options dialog from template
// 130. Its controls exchange the values of settings/program_options_model.h;
// the rules and the save are that model's. OK writes the settings file and
// sets ForceReplan; Cancel, Escape and the close box change nothing.
// The template's controls make the first page; a tab strip above them leads
// to the second ("More"), made at run time from the model's rows: velmora's
// own keys, read fresh from the file, checked before anything is saved.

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
    // Check now: runs the data update with the server the page shows; unset,
    // the button does nothing.
    std::function<void(const std::string& server)> checkNow;
};

enum class OptionsResult {
    Cancelled = 1,
    Saved,    // OK, and the file is written by then
    NotSaved, // OK, but a setting could not be written (each has its log line)
};

// Runs the dialog modally over owner. On OK the caller reloads the settings.
OptionsResult RunProgramOptions(HINSTANCE instance, HWND owner, Context& ctx,
                                const OptionsSetup& setup);
