// velmora-packer: builds a template pack from screenshots of the game. Batch
// mode works without a display; the window for picking crops by hand is to
// come beside it, chosen when --batch is not given.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/packer/batch_mode.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& word : args) {
        if (word == "--help" || word == "-h") {
            PrintBatchUsage(stdout);
            return kPackerAnswered;
        }
    }
    return RunBatch(args, stdout, stderr);
}
