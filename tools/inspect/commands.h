#pragma once
// The subcommands of velmora-inspect. Each receives the words after its name,
// prints its answer as one line on stdout and returns the exit status: 0 for
// an answer, kUsageError after one line on stderr for anything it cannot use.
// A new subcommand is a function declared here, defined in its own file, and
// one entry in the table of main.cpp.

#include <span>
#include <string>

using CommandArgs = std::span<const std::string>;

constexpr int kAnswered = 0;
constexpr int kUsageError = 2;

struct InspectCommand {
    const char* name;
    const char* usage; // the arguments after the name
    int (*run)(CommandArgs args);
};

// Questions about pictures (picture_commands.cpp).
int RunFind(CommandArgs args);
int RunHash(CommandArgs args);
int RunSceneId(CommandArgs args);
int RunFingerprint(CommandArgs args);
int RunSlices(CommandArgs args);
int RunCount(CommandArgs args);
int RunColour(CommandArgs args);
int RunMatch(CommandArgs args);

// The program's screen scan on a stored capture (scan_command.cpp).
int RunScan(CommandArgs args);
// A pack checked against screenshots of the game (checkpack_command.cpp).
int RunCheckPack(CommandArgs args);

// The game window on the current X display (window_commands.cpp).
int RunWindows(CommandArgs args);
int RunCapture(CommandArgs args);
// The whole display as a BMP file, e.g. to see the program's own window.
int RunScreen(CommandArgs args);
