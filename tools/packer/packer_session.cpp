/*
 * Keeps the list of opened screenshots and turns each one into template crops, score glyphs, scene
 * names and title numbers written into the pack folder. Opening or capturing a picture ends in
 * AddShot, which loads it and lets Locate look for its kind and origin; Propose then fills its
 * queue of crops. The steps a person takes act on the screenshot at selected_ and on the front of
 * that queue. Files of the pack are changed through helpers that return a failure's reason, and a
 * changed pack gets its manifest refreshed before the step reports success.
 */
#include "tools/packer/packer_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "recognition/minigames/title_catalogue.h"
#include "recognition/scene_identification.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/template_catalogue.h"
#include "state/game_phase.h"
#include "tools/inspect/pack_check.h"
#include "tools/packer/pack_export.h"
#include "tools/packer/scene_name_list.h"
#include "tools/packer/title_fingerprint_list.h"

namespace fs = std::filesystem;

namespace {

bool IsPictureName(const fs::path& path) {
    std::string ext = path.extension().string();
    // Lower-casing lets "SHOT.BMP" pass as well as "shot.bmp". The unsigned char parameter
    // matters, because std::tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".bmp" || ext == ".png";
}

StepResult Failed(std::string error) {
    return {std::move(error), {}};
}

StepResult Done(std::string note) {
    return {{}, std::move(note)};
}

} // namespace

// Lists first, sorts, then adds, since a directory iterator gives its entries in no set order.
// Passing ec makes a listing error end the loop and reach the check below instead of throwing.
StepResult PackerSession::OpenFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<fs::path> pictures;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && IsPictureName(it->path())) {
            pictures.push_back(it->path());
        }
    }
    if (ec) {
        return Failed("cannot list '" + folder + "': " + ec.message());
    }
    std::sort(pictures.begin(), pictures.end());
    std::string unreadable;
    int added = 0;
    for (const fs::path& picture : pictures) {
        if (AddShot(picture.string()).ok()) {
            ++added;
        } else {
            unreadable += (unreadable.empty() ? "" : ", ") + picture.filename().string();
        }
    }
    if (!unreadable.empty()) {
        // Error and note are both filled here, so ok() is false although the readable pictures
        // were added. With three pictures of which one is broken, the error names that one and the
        // note says 2 were opened.
        return {"cannot read " + unreadable + " (not a BMP/PNG picture); the others are open",
                std::to_string(added) + " screenshots opened"};
    }
    if (added == 0) {
        return Failed("no BMP or PNG screenshots in '" + folder + "'");
    }
    return Done(std::to_string(added) + " screenshots opened");
}

// The picture is checked before it joins shots_, so an unreadable file leaves the session as it
// was. Adding may reallocate shots_, which invalidates pointers got from Current or
// CurrentProposal.
StepResult PackerSession::AddShot(const std::string& path) {
    SessionShot shot{path, LoadBitmapFile(path), {}, {}, false, {}};
    if (shot.picture.empty()) {
        return Failed("cannot read screenshot '" + path + "' (missing or not a BMP/PNG picture)");
    }
    Locate(shot);
    shots_.push_back(std::move(shot));
    // Only the first screenshot selects itself; later ones leave the selection where the person
    // has it.
    if (selected_ < 0) {
        selected_ = 0;
    }
    return Done("opened " + path);
}

StepResult PackerSession::AddCapture(const Image& picture, const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This test decides, not the result of create_directories, so a folder that already exists is
    // accepted.
    if (!fs::is_directory(folder, ec)) {
        return Failed("cannot make the folder '" + folder + "' for captures");
    }
    std::string path;
    // The empty path forces the first round, then counting goes on while the name is taken. With
    // capture-1 and capture-3 present, the new file is capture-2.
    for (int n = 1; path.empty() || fs::exists(path, ec); ++n) {
        // '/' on every system, as the session's other paths are written.
        path = folder + "/capture-" + std::to_string(n) + ".bmp";
    }
    if (!SaveBitmapFile(picture, path)) {
        return Failed("cannot write the capture " + path);
    }
    // The capture is read back from its file, so it takes the same path as an opened screenshot.
    // Select follows because AddShot moves the selection only when there was none.
    StepResult added = AddShot(path);
    if (added.ok()) {
        Select(static_cast<int>(shots_.size()) - 1);
        added.note = "captured " + path;
    }
    return added;
}

// When no anchor is found, kind and origin stay empty and the screenshot waits for SetKind and
// SetOrigin.
void PackerSession::Locate(SessionShot& shot) {
    TemplatePack pack(pack_);
    if (auto located = LocateByAnchors(shot.picture, pack, std::nullopt)) {
        shot.kind = located->kind;
        shot.origin = located->origin;
        shot.guessed = true;
        Propose(shot);
    }
}

// Builds the queue anew, so nudged positions and crops named by hand are dropped, and a skipped
// crop may come back because skipping does not put it in held_. An unknown kind or origin leaves
// the queue empty.
void PackerSession::Propose(SessionShot& shot) {
    shot.proposals.clear();
    if (!shot.kind || !shot.origin) {
        return;
    }
    // Read from the pack again here, so templates that reached the folder by another way are seen
    // too.
    held_ = TemplatesHeld(pack_);
    for (CropProposal& proposal : ProposeCrops(shot.picture, *shot.kind, *shot.origin, held_)) {
        if (proposal.status == CropStatus::Found) {
            shot.proposals.push_back(std::move(proposal));
        }
    }
}

// An index out of range is ignored. As shots_ never shrinks, a selected_ that is not negative
// stays a valid index, and the other methods rely on that.
void PackerSession::Select(int index) {
    if (index < 0 || index >= static_cast<int>(shots_.size())) {
        return;
    }
    selected_ = index;
    // Crops accepted on other screenshots since are no longer proposed.
    Propose(shots_[static_cast<std::size_t>(index)]);
}

const SessionShot* PackerSession::Current() const {
    return selected_ < 0 ? nullptr : &shots_[static_cast<std::size_t>(selected_)];
}

void PackerSession::SetOrigin(Point origin) {
    if (selected_ < 0) {
        return;
    }
    SessionShot& shot = shots_[static_cast<std::size_t>(selected_)];
    shot.origin = origin;
    shot.guessed = false;
    Propose(shot);
}

void PackerSession::SetKind(const ScreenKind& kind) {
    if (selected_ < 0) {
        return;
    }
    SessionShot& shot = shots_[static_cast<std::size_t>(selected_)];
    shot.kind = kind;
    Propose(shot);
}

// Needs held_ to be filled, which holds here: whatever sets a kind or origin calls Propose, and
// Propose reads held_ once both are known.
std::vector<int> PackerSession::TemplatesToName() const {
    const SessionShot* shot = Current();
    if (!shot || !shot->kind || !shot->origin) {
        return {};
    }
    std::vector<int> numbers;
    for (const TemplateInfo& info : KnownTemplates()) {
        const bool proposed =
            std::any_of(shot->proposals.begin(), shot->proposals.end(),
                        [&](const CropProposal& p) { return p.templateNumber == info.number; });
        if (!held_.count(info.number) && !proposed && ShowsOn(info.phases, shot->kind->phase)) {
            numbers.push_back(info.number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

StepResult PackerSession::ProposeNamed(int number, Point centre) {
    const TemplateInfo* info = FindKnownTemplate(number);
    const SessionShot* shot = Current();
    if (!info || !shot) {
        return Failed("no template " + std::to_string(number) + " to crop here");
    }
    // Rect corners are inclusive, hence the - 1. A template 20 wide centred at x = 100 covers 90
    // to 109, and one 21 wide covers 90 to 110.
    const int x1 = centre.x - info->widthPx / 2;
    const int y1 = centre.y - info->heightPx / 2;
    const Rect crop{x1, y1, x1 + info->widthPx - 1, y1 + info->heightPx - 1};
    if (crop.x1 < 0 || crop.y1 < 0 || crop.x2 >= shot->picture.width() ||
        crop.y2 >= shot->picture.height()) {
        return Failed("template " + std::to_string(number) + " centred at " +
                      std::to_string(centre.x) + "," + std::to_string(centre.y) +
                      " would leave the screenshot");
    }
    CropProposal named;
    named.templateNumber = number;
    named.crop = crop;
    named.note = std::string("named by hand: ") + info->description;
    // Goes through shots_ because Current gives a const view. Inserting at the front makes this
    // the crop that CurrentProposal returns, with the earlier ones waiting behind it.
    auto& proposals = shots_[static_cast<std::size_t>(selected_)].proposals;
    proposals.insert(proposals.begin(), std::move(named));
    return Done("template " + std::to_string(number) + " proposed at " + std::to_string(crop.x1) +
                "," + std::to_string(crop.y1));
}

// The pointer leads into the queue itself, so it holds only until a proposal is inserted or erased
// or the queue is rebuilt.
const CropProposal* PackerSession::CurrentProposal() const {
    const SessionShot* shot = Current();
    return shot && !shot->proposals.empty() ? &shot->proposals.front() : nullptr;
}

StepResult PackerSession::Accept() {
    const CropProposal* proposal = CurrentProposal();
    if (!proposal) {
        return Failed("no crop to accept on this screenshot");
    }
    SessionShot& shot = shots_[static_cast<std::size_t>(selected_)];
    if (auto failed = WriteTemplateCrop(pack_, shot.picture, *proposal)) {
        return Failed(*failed);
    }
    // Keeps TemplatesToName from offering this template again without another read of the pack.
    held_.insert(proposal->templateNumber);
    if (auto failed = RefreshPackManifest(pack_)) {
        return Failed(*failed);
    }
    // Copied before the erase, because proposal points at the front element that the erase
    // removes.
    const int number = proposal->templateNumber;
    shot.proposals.erase(shot.proposals.begin());
    return Done("wrote templates/" + std::to_string(number) + ".bmp");
}

StepResult PackerSession::Nudge(int dx, int dy) {
    if (!CurrentProposal()) {
        return Failed("no crop to move on this screenshot");
    }
    SessionShot& shot = shots_[static_cast<std::size_t>(selected_)];
    Rect& crop = shot.proposals.front().crop;
    // All four edges move together, so the crop keeps the template's size. The bounds are tested
    // on the copy, and a refused move leaves the crop where it was.
    const Rect moved{crop.x1 + dx, crop.y1 + dy, crop.x2 + dx, crop.y2 + dy};
    if (moved.x1 < 0 || moved.y1 < 0 || moved.x2 >= shot.picture.width() ||
        moved.y2 >= shot.picture.height()) {
        return Failed("the crop would leave the screenshot");
    }
    crop = moved;
    return Done("crop at " + std::to_string(crop.x1) + "," + std::to_string(crop.y1));
}

// Nothing is written and held_ is unchanged, so TemplatesToName can list the number again for a
// person to place by hand.
StepResult PackerSession::Skip() {
    if (!CurrentProposal()) {
        return Failed("no crop to skip on this screenshot");
    }
    SessionShot& shot = shots_[static_cast<std::size_t>(selected_)];
    const int number = shot.proposals.front().templateNumber;
    shot.proposals.erase(shot.proposals.begin());
    return Done("skipped template " + std::to_string(number));
}

// Works from the origin alone; the kind is not consulted. No score field gives an empty list, the
// same as no screenshot.
std::vector<CutGlyph> PackerSession::DigitGlyphs() const {
    const SessionShot* shot = Current();
    if (!shot || !shot->origin) {
        return {};
    }
    TemplatePack pack(pack_);
    const auto field = ScoreField(shot->picture, pack, *shot->origin);
    return field ? CutDigitGlyphs(shot->picture, *field) : std::vector<CutGlyph>{};
}

StepResult PackerSession::LabelDigits(const std::string& typed) {
    const DigitsLearnt learnt = LearnDigits(pack_ + "/letters.txt", DigitGlyphs(), typed);
    if (!learnt.error.empty()) {
        return Failed(learnt.error);
    }
    // With no glyph added the manifest is left alone.
    if (learnt.added > 0) {
        if (auto failed = RefreshPackManifest(pack_)) {
            return Failed(*failed);
        }
    }
    return Done("letters.txt: " + std::to_string(learnt.added) + " glyphs added, " +
                std::to_string(learnt.known) + " already read right");
}

std::optional<std::string> PackerSession::SceneId() const {
    const SessionShot* shot = Current();
    if (!shot || !shot->origin || !shot->kind || shot->kind->phase != kPhaseScene) {
        return std::nullopt;
    }
    return SceneIdIn(shot->picture, *shot->origin);
}

StepResult PackerSession::NameCurrentScene(const std::string& name) {
    const auto id = SceneId();
    if (!id) {
        return Failed("this screenshot is no hidden-object scene with a known origin");
    }
    if (auto failed = NameScene(pack_ + "/mps.txt", *id, name)) {
        return Failed(*failed);
    }
    // NameScene also returns nothing for a blank name, so its success alone does not show that a
    // name was stored. This test uses the same blanks, space and tab, as the trimming there.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        return Done("no name: the scene keeps its id " + *id);
    }
    if (auto failed = RefreshPackManifest(pack_)) {
        return Failed(*failed);
    }
    return Done("mps.txt names " + *id);
}

std::optional<std::string> PackerSession::TitleFingerprint() const {
    const SessionShot* shot = Current();
    if (!shot || !shot->origin || !shot->kind || !ShowsOn(kMiniGamePhases, shot->kind->phase)) {
        return std::nullopt;
    }
    std::string fingerprint =
        TitleFingerprintIn(shot->picture, *shot->origin, shot->kind->variant, true);
    // The empty string stands for no caption; it becomes nullopt so that callers have one test for
    // having nothing to number.
    if (fingerprint.empty()) {
        return std::nullopt;
    }
    return fingerprint;
}

StepResult PackerSession::NumberCurrentTitle(const std::string& typedLevel) {
    const auto fingerprint = TitleFingerprint();
    if (!fingerprint) {
        return Failed("no mini-game title caption on this screenshot to number");
    }
    // At most two digits and nothing else, so std::stoi below can neither throw nor overflow. "07"
    // gives 7, while "0" passes here and is refused by the range check in NumberTitle.
    if (typedLevel.empty() || typedLevel.size() > 2 ||
        typedLevel.find_first_not_of("0123456789") != std::string::npos) {
        return Failed("type the level as a number from 1 to " +
                      std::to_string(kTitleFingerprintCount));
    }
    const int level = std::stoi(typedLevel);
    if (auto failed = NumberTitle(pack_ + "/fingerprints.txt", level, *fingerprint)) {
        return Failed(*failed);
    }
    if (auto failed = RefreshPackManifest(pack_)) {
        return Failed(*failed);
    }
    return Done("fingerprints.txt line " + std::to_string(level) + " holds this title");
}

// Appends to lines without clearing them. Success means that the check ran, not that the pack is
// in order: the note carries the number of problems, which may be above 0.
StepResult PackerSession::Check(std::vector<std::string>& lines) const {
    std::vector<ShotWord> words;
    for (const SessionShot& shot : shots_) {
        if (shot.kind && shot.origin) {
            words.push_back({shot.path, shot.kind->phase, shot.kind->variant, shot.origin});
        }
    }
    if (words.empty()) {
        return Failed("no screenshot with a known kind and origin to check the pack against");
    }
    // PrintPackCheck prints to a FILE*, so a temporary file catches its output to be split into
    // lines.
    std::FILE* out = std::tmpfile();
    if (!out) {
        return Failed("cannot make a temporary file for the check");
    }
    std::string error;
    const auto problems = PrintPackCheck(pack_, words, out, &error);
    // Needed before the first read: the position is at the end after printing, and C requires a
    // repositioning or flush between writing and reading one stream.
    std::rewind(out);
    std::string line;
    // c is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Closed before the result is looked at, so both outcomes release the file, and lines printed
    // before a failure still reach the caller.
    std::fclose(out);
    if (!problems) {
        return Failed(error);
    }
    return Done(std::to_string(*problems) + " problems");
}

// The method is const towards the session only; exporting still refreshes the manifest in the pack
// folder.
StepResult PackerSession::ExportZip(const std::string& path) const {
    if (auto failed = ExportPackZip(pack_, path)) {
        return Failed(*failed);
    }
    return Done("exported " + path);
}
