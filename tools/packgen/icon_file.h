#pragma once
// The program's icon as a Windows icon file (.ico), for the installer and the
// resource of velmora.exe: every drawn size in one file, each a 32-bit
// picture with its transparency and the one-bit mask older readers want.

#include <string>
#include <vector>

#include "tools/packgen/canvas.h"

namespace skin {

// The icon file's bytes, one picture per canvas in the order given; empty
// when there is no canvas, or one is empty or larger than 256 pixels a side.
std::string EncodeIco(const std::vector<const Canvas*>& sizes);

} // namespace skin
