// velmora-inspect checkpack: a pack checked against screenshots of the game
// (pack_check.h says what the lines name).
//
// A screenshot's kind is given as a phase-number prefix, "6=scene.png"; a
// screenshot without one is scanned but not checked for its phase.

#include <string>
#include <vector>

#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"
#include "tools/inspect/pack_check.h"

int RunCheckPack(CommandArgs args) {
    if (args.size() < 2) {
        return Fail("checkpack: usage: checkpack DIR [KIND=]SCREENSHOT...");
    }
    std::vector<ShotWord> shots;
    for (std::size_t i = 1; i < args.size(); ++i) {
        shots.push_back(ParseShotWord(args[i]));
    }
    std::string error;
    if (!PrintPackCheck(args[0], shots, stdout, &error)) {
        return Fail(error.rfind("cannot read picture", 0) == 0 ? error : "checkpack: " + error);
    }
    return kAnswered;
}
