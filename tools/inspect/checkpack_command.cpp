// velmora-inspect checkpack: a pack checked against screenshots of the game
// (pack_check.h says what the lines name).
//
// A screenshot's kind is given as a phase-number prefix, "6=scene.png"; a
// screenshot without one is scanned but not checked for its phase.

#include <string>
#include <vector>

#include "screen/image/pack_location.h"
#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"
#include "tools/inspect/pack_check.h"

int RunCheckPack(CommandArgs args) {
    if (args.size() < 2) {
        return Fail("checkpack: usage: checkpack DIR [KIND=]SCREENSHOT...");
    }
    const PackCompleteness completeness = CheckPackFolder(args[0]);
    if (completeness.hasManifest && !completeness.manifest) {
        return Fail("checkpack: " + completeness.manifestProblem);
    }
    std::vector<ShotWord> shots;
    for (std::size_t i = 1; i < args.size(); ++i) {
        shots.push_back(ParseShotWord(args[i]));
    }
    std::string error;
    if (!PrintPackCheck(args[0], shots, stdout, &error)) {
        return Fail(error);
    }
    return kAnswered;
}
