// velmora-inspect: answers questions about captures and templates from the
// command line, for people who build template packs, and for tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"

namespace {

// One entry per subcommand; help lists them in this order.
const InspectCommand kCommands[] = {
    {"find", "IMAGE TEMPLATE [--tolerance N] [--fuzzy PERCENT] [--rect RECT]", RunFind},
    {"hash", "IMAGE [--rect RECT]", RunHash},
    {"sceneid", "IMAGE RECT", RunSceneId},
    {"fingerprint", "IMAGE RECT COLOUR", RunFingerprint},
    {"slices", "IMAGE RECT COLOUR TOLERANCE", RunSlices},
    {"count", "IMAGE RECT COLOUR TOLERANCE", RunCount},
    {"colour", "IMAGE RECT COLOUR TOLERANCE MODE DIRECTION [--inclusive]", RunColour},
    {"match", "CAPTURED STORED", RunMatch},
    {"scan", "IMAGE [--data DIR] [--autoplay]", RunScan},
    {"checkpack", "DIR [KIND=]SCREENSHOT...", RunCheckPack},
    {"windows", "", RunWindows},
    {"capture", "FILE", RunCapture},
    {"screen", "FILE", RunScreen},
};

void PrintHelp(std::FILE* to) {
    std::fprintf(to, "usage: velmora-inspect COMMAND ARGUMENTS\n");
    // The lines come straight from the table, so a new entry shows up in the help without a change
    // here.
    for (const InspectCommand& c : kCommands) {
        std::fprintf(to, "  velmora-inspect %s %s\n", c.name, c.usage);
    }
    std::fprintf(to, "IMAGE and TEMPLATE are BMP or PNG files, RECT is X1,Y1,X2,Y2 (inclusive),\n"
                     "COLOUR is 0x00BBGGRR in hexadecimal, KIND the phase a screenshot shows.\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Fail("no command given; try 'velmora-inspect help'");
    }
    const std::string name = argv[1];
    // Help is answered before the table is searched and goes to stdout with status 0, whereas a
    // missing or unknown command goes to stderr with kUsageError.
    if (name == "help" || name == "--help" || name == "-h") {
        PrintHelp(stdout);
        return kAnswered;
    }
    // Skips the program's and the subcommand's names; with argc 2 the range is empty. The commands
    // receive a span over this vector, not a copy, so it has to live until run returns.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const InspectCommand& c : kCommands) {
        // name is a std::string, so this compares the text and not the pointers. The match is
        // exact, including case.
        if (name == c.name) {
            // The subcommand's status becomes the exit status of the process.
            return c.run(args);
        }
    }
    return Fail("unknown command '" + name + "'; try 'velmora-inspect help'");
}
