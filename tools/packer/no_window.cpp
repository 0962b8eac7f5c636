// velmora-packer built without Qt: batch mode only.
#include <cstdio>

#include "tools/packer/batch_mode.h"
#include "tools/packer/window_main.h"

int RunWindow(int, char**, const std::string&) {
    std::fprintf(stderr, "velmora-packer: this build has no window; give --batch\n");
    return kPackerRefused;
}
