// velmora-packer: builds a template pack from screenshots of the game. With
// --batch it works without a display; otherwise it opens its window on the
// pack folder given by --pack (the folder "pack" here by default).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/packer/batch_mode.h"
#include "tools/packer/window_main.h"

namespace {

constexpr const char* kDefaultPackFolder = "pack";

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: velmora-packer [--pack DIR]\n"
                     "  Opens the window that builds the pack in DIR (./pack by default) from\n"
                     "  screenshots: Enter accepts a crop, the arrow keys nudge it, S skips it.\n");
    PrintBatchUsage(to);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool batch = false;
    std::string pack = kDefaultPackFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            PrintUsage(stdout);
            return kPackerAnswered;
        }
        if (args[i] == "--batch") {
            batch = true;
        } else if (args[i] == "--pack" && i + 1 < args.size()) {
            pack = args[++i];
        }
    }
    if (batch) {
        return RunBatch(args, stdout, stderr);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pack") {
            ++i;
        } else {
            std::fprintf(stderr, "velmora-packer: '%s' is for batch mode only; give --batch\n",
                         args[i].c_str());
            return kPackerRefused;
        }
    }
    return RunWindow(argc, argv, pack);
}
