/*
 * Fills a template pack from screenshots: crops the templates the pack lacks, refreshes its
 * manifest and checks the result. RunBatch parses the words into BatchArgs, probes the folder and
 * resolves every screenshot to a kind and an origin before the first crop is written, so a
 * screenshot that cannot be placed leaves no templates behind. Cropping then follows the command
 * line's order, with one set of held template numbers shared by all screenshots. The manifest is
 * refreshed after the crops and before the check, which reads the pack from its folder.
 */
#include "tools/packer/batch_mode.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "screen/image/bitmap_file.h"
#include "screen/image/template_catalogue.h"
#include "tools/inspect/arguments.h"
#include "tools/inspect/pack_check.h"
#include "tools/packer/pack_builder.h"

namespace fs = std::filesystem;

namespace {

struct BatchArgs {
    std::string pack;
    std::optional<Point> origin;
    std::vector<ShotWord> shots;
};

// A screenshot ready to crop from.
struct ReadyShot {
    ShotWord word;
    Image picture;
    ScreenKind kind;
    Point origin;
};

int Refuse(std::FILE* err, const std::string& message) {
    std::fprintf(err, "velmora-packer: %s\n", message.c_str());
    return kPackerRefused;
}

std::optional<BatchArgs> ReadArgs(const std::vector<std::string>& words, std::string& error) {
    BatchArgs args;
    bool batch = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Without a following word, --pack and --origin fall through to the -- branch and are
        // reported as incomplete rather than taken for screenshots.
        const bool hasValue = i + 1 < words.size();
        if (word == "--batch") {
            batch = true;
        } else if (word == "--pack" && hasValue) {
            args.pack = words[++i];
        } else if (word == "--origin" && hasValue) {
            args.origin = ParsePoint(words[++i]);
            if (!args.origin) {
                error = "malformed origin '" + words[i] + "': expected X,Y with whole numbers";
                return std::nullopt;
            }
        } else if (word.rfind("--", 0) == 0) {
            error = "unknown or incomplete option '" + word + "'; try --help";
            return std::nullopt;
        } else {
            args.shots.push_back(ParseShotWord(word));
        }
    }
    if (!batch) {
        error = "only batch mode is available: give --batch";
    } else if (args.pack.empty()) {
        error = "no pack folder: give --pack DIR";
    } else if (args.shots.empty()) {
        error = "no screenshots given";
    } else {
        return args;
    }
    return std::nullopt;
}

std::string KindText(const ScreenKind& kind) {
    return std::to_string(kind.phase) + "/" + std::to_string(kind.variant);
}

// The kind and origin of one screenshot, from its word, --origin and the
// anchors the pack holds.
std::optional<ReadyShot> Ready(const ShotWord& word, const BatchArgs& args, TemplatePack& pack,
                               std::string& error) {
    ReadyShot ready{word, LoadBitmapFile(word.path), {}, {}};
    if (ready.picture.empty()) {
        error = "cannot read screenshot '" + word.path +
                "' (missing, unreadable or not a BMP/PNG picture)";
        return std::nullopt;
    }
    std::optional<ScreenKind> kind;
    // A negative phase means the word gave no kind. A given kind must be known to AnchorAt even
    // when an origin comes with it and no anchor search is needed.
    if (word.phase >= 0) {
        kind = ScreenKind{word.phase, word.variant};
        if (!AnchorAt(word.phase, word.variant)) {
            error = "phase " + std::to_string(word.phase) + " of '" + word.path +
                    "' is no screen kind the pack builder knows";
            return std::nullopt;
        }
    }
    // The screenshot's own origin wins: with --origin 8,31, a word carrying @10,40 is placed at
    // 10,40.
    const std::optional<Point> origin = word.origin ? word.origin : args.origin;
    // With both known the pack's anchors are not searched, which is how a pack that holds no
    // anchor yet can get its first crops.
    if (kind && origin) {
        ready.kind = *kind;
        ready.origin = *origin;
        return ready;
    }
    const auto located = LocateByAnchors(ready.picture, pack, kind);
    if (!located) {
        error = kind ? "no game origin for '" + word.path +
                           "': the pack holds no anchor of its kind that shows in it; give "
                           "--origin X,Y or PHASE@X,Y=FILE"
                     : "cannot tell the screen kind of '" + word.path +
                           "': the pack holds no anchor that shows in it; give PHASE= before it";
        return std::nullopt;
    }
    ready.kind = located->kind;
    // An origin from the command line still beats the one located, which then served to tell the
    // kind alone.
    ready.origin = origin ? *origin : located->origin;
    return ready;
}

// Refuses a pack folder that cannot be made or written to, before anything is cropped.
std::optional<std::string> PackFolderProblem(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        return "cannot make pack folder '" + folder + "'";
    }
    // Opening a real file for writing shows what the folder's existence does not, for instance
    // that the directory is read-only. A failure to remove the probe is ignored, as ec is not read
    // again.
    const fs::path probe = fs::path(folder) / ".velmora-packer-probe";
    if (std::FILE* f = std::fopen(probe.string().c_str(), "wb")) {
        std::fclose(f);
        fs::remove(probe, ec);
        return std::nullopt;
    }
    return "cannot write to pack folder '" + folder + "'";
}

} // namespace

void PrintBatchUsage(std::FILE* to) {
    std::fprintf(
        to, "usage: velmora-packer --batch --pack DIR [--origin X,Y] [KIND[@X,Y]=]SCREENSHOT...\n"
            "  Crops every template each screenshot's kind shows and DIR lacks, writes them\n"
            "  as DIR/templates/NNN.bmp, refreshes DIR/pack.txt, then prints the checkpack\n"
            "  lines for DIR against the screenshots.\n"
            "  KIND is PHASE or PHASE/VARIANT; without it the kind is told by an anchor\n"
            "  template DIR already holds. The game origin is X,Y after @ for one screenshot,\n"
            "  else --origin for all, else found by the anchor of the kind in DIR.\n"
            "  Exit status 0 once the pack is written and checked; 2, with nothing written,\n"
            "  for a screenshot that cannot be read, placed or told, or a pack folder that\n"
            "  cannot be written (a write failing midway keeps the crops written before it).\n");
}

int RunBatch(const std::vector<std::string>& words, std::FILE* out, std::FILE* err) {
    std::string error;
    const auto args = ReadArgs(words, error);
    if (!args) {
        return Refuse(err, error);
    }
    if (auto problem = PackFolderProblem(args->pack)) {
        return Refuse(err, *problem);
    }
    TemplatePack pack(args->pack);
    std::vector<ReadyShot> shots;
    // Templates written later in this run do not help to locate a screenshot, since this loop ends
    // before the first crop.
    for (const ShotWord& word : args->shots) {
        auto ready = Ready(word, *args, pack, error);
        if (!ready) {
            return Refuse(err, error);
        }
        shots.push_back(std::move(*ready));
    }
    std::set<int> held = TemplatesHeld(args->pack);
    for (const ReadyShot& shot : shots) {
        std::fprintf(out, "shot %s kind %s origin %d,%d\n", shot.word.path.c_str(),
                     KindText(shot.kind).c_str(), shot.origin.x, shot.origin.y);
        // The held set carries over between screenshots: once the first has written template 12,
        // the second is asked with 12 already in the set. A skipped template is not added, so a
        // later screenshot can still supply it.
        for (const CropProposal& proposal :
             ProposeCrops(shot.picture, shot.kind, shot.origin, held)) {
            if (proposal.status != CropStatus::Found) {
                std::fprintf(out, "skipped %d %s: %s\n", proposal.templateNumber,
                             shot.word.path.c_str(), proposal.problem.c_str());
                continue;
            }
            // A failed write ends the run before the manifest refresh, so crops written earlier
            // stay in the folder without a refreshed manifest.
            if (auto failed = WriteTemplateCrop(args->pack, shot.picture, proposal)) {
                return Refuse(err, *failed);
            }
            held.insert(proposal.templateNumber);
            std::fprintf(out, "wrote templates/%d.bmp from %s at %d,%d%s%s\n",
                         proposal.templateNumber, shot.word.path.c_str(), proposal.crop.x1,
                         proposal.crop.y1, proposal.note.empty() ? "" : "; ",
                         proposal.note.c_str());
        }
    }
    if (auto failed = RefreshPackManifest(args->pack)) {
        return Refuse(err, *failed);
    }
    std::fflush(out);
    // Tests for a result, not for its value: a pack with 3 problems gives 3, which counts as
    // checked, and the status is still kPackerAnswered.
    if (!PrintPackCheck(args->pack, args->shots, out, &error)) {
        return Refuse(err, error);
    }
    return kPackerAnswered;
}
