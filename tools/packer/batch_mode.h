#pragma once
// velmora-packer --batch: a pack rebuilt from screenshots without a window.
// Each screenshot's kind and game origin are found, every template its kind
// shows and the pack lacks is cropped and written, the manifest refreshed,
// and the pack then checked against the same screenshots (the lines of
// velmora-inspect checkpack).

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses: answered (the pack written and checked, problems or not),
// and refused (one line on the error stream says why). Every screenshot is
// read and placed before the first crop is written, so a refusal leaves the
// pack as it was, unless a write itself fails midway: the crops written
// before it stay.
inline constexpr int kPackerAnswered = 0;
inline constexpr int kPackerRefused = 2;

// Runs batch mode on the words after the program's name (the --batch
// switch among them); prints to out and err, returns the exit status.
int RunBatch(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// The words batch mode takes, for --help.
void PrintBatchUsage(std::FILE* to);
