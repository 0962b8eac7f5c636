#pragma once
// A pack folder exported as one .zip, so it travels as a single file that
// velmora opens as its pack.

#include <optional>
#include <string>

// Refreshes folder's manifest, then writes every file below folder (pack.txt
// among them) into the archive at zipPath, stored, names relative with '/'.
// The archive is written to a temporary file and renamed over zipPath, so a
// failed export leaves no part of an archive. The failure's reason (an
// archive inside the pack folder, a file that cannot be read, a pack past the
// archive's caps, a place that cannot be written), or nothing.
std::optional<std::string> ExportPackZip(const std::string& folder, const std::string& zipPath);
