#pragma once
// velmora-packer's window, where the program is built with Qt; without it,
// a line saying that only batch mode is there.

#include <string>

// Opens the window on the pack in packFolder and runs it until it closes;
// gives the exit status.
int RunWindow(int argc, char** argv, const std::string& packFolder);
