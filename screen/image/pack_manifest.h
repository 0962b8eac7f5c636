#pragma once
// pack.txt, the manifest of a template pack: its format version, name,
// author, date, and the entries (files below the pack folder) it holds, so a
// shared pack says what it is and what it should contain.
//
//   velmora pack 1
//   name: Harbour skin
//   author: Mara
//   date: 2026-12-16
//   entry: templates/988.bmp

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kPackFormatVersion = 1;
inline constexpr const char* kPackManifestName = "pack.txt";
// The most a manifest may hold.
inline constexpr std::size_t kMaxManifestBytes = 1u << 20;

struct PackManifest {
    int formatVersion = kPackFormatVersion;
    std::string name;
    std::string author;
    std::string date;                 // as written, normally YYYY-MM-DD
    std::vector<std::string> entries; // relative, '/'-separated, each a safe name
};

// The manifest in text. Nothing, with *error saying why (and on which line),
// for text that is not plain single-byte text, lacks the "velmora pack N"
// first line, is of a newer format than this program reads, names an unsafe
// or repeated entry, or passes kMaxManifestBytes. Unknown keys are skipped
// so later formats stay readable; LF, CR and CR LF each end a line.
std::optional<PackManifest> ParsePackManifest(std::string_view text, std::string* error = nullptr);

// The text of manifest; ParsePackManifest gives it back unchanged. Line
// breaks inside a field would start a new line, so they become spaces.
std::string FormatPackManifest(const PackManifest& manifest);
