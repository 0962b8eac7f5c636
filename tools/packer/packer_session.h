#pragma once
// The pack builder's session behind its window, free of any display: the
// screenshots opened, each one's kind and game origin (told by the pack's
// anchors, or given by hand), the crops proposed for it and the one at hand,
// and the steps a person takes on them: accept, nudge, skip, label the digits
// of a results dialog, name a scene, check the pack and export it.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/image/image.h"
#include "screen/image/template_places.h"
#include "tools/packer/digit_glyphs.h"
#include "tools/packer/pack_builder.h"

// One screenshot of the session.
struct SessionShot {
    std::string path;
    Image picture;
    std::optional<ScreenKind> kind; // guessed by an anchor, or picked
    std::optional<Point> origin;    // found by an anchor, or clicked
    bool guessed = false;           // kind and origin came from an anchor
    // The crops still to decide, the current one first.
    std::vector<CropProposal> proposals;
};

// A step's outcome: empty error on success, else why it failed (nothing was
// written then); note says what happened, for the status line.
struct StepResult {
    std::string error;
    std::string note;
    bool ok() const { return error.empty(); }
};

class PackerSession {
  public:
    explicit PackerSession(std::string packFolder) : pack_(std::move(packFolder)) {}
    const std::string& packFolder() const { return pack_; }

    // Adds every BMP and PNG picture in folder, by name. The note counts
    // them; the error names the pictures that could not be read (the others
    // are added) or the folder that cannot be listed.
    StepResult OpenFolder(const std::string& folder);
    // Adds one picture; the error says why it cannot be read.
    StepResult AddShot(const std::string& path);
    // Saves a picture taken of the game as the first free capture-N.bmp in
    // folder (made when missing) and adds it, selected.
    StepResult AddCapture(const Image& picture, const std::string& folder);

    const std::vector<SessionShot>& shots() const { return shots_; }
    // The screenshot the steps act on; -1 before any is opened.
    int selected() const { return selected_; }
    void Select(int index);
    const SessionShot* Current() const;

    // Gives the selected screenshot's game origin and kind by hand; either
    // may come first, and the crops are proposed once both are known.
    void SetOrigin(Point origin);
    void SetKind(const ScreenKind& kind);

    // The crop at hand, or null when the screenshot has none left.
    const CropProposal* CurrentProposal() const;
    // Writes the crop at hand as its template and refreshes the manifest.
    StepResult Accept();
    // Moves the crop at hand by (dx, dy) pixels while it stays in the picture.
    StepResult Nudge(int dx, int dy);
    // Leaves the crop at hand unwritten.
    StepResult Skip();

    // The templates the pack lacks that the selected screenshot's kind can
    // show and that are not proposed on it: an emblem or an alternative
    // picture no place names, or a proposal skipped as wrong. A person says
    // which one shows, and where. By number; empty before kind and origin.
    std::vector<int> TemplatesToName() const;
    // Puts a crop of template number centred at centre (screenshot pixels)
    // first in line, to nudge, accept or skip like any other.
    StepResult ProposeNamed(int number, Point centre);

    // The glyphs of the selected results dialog's score; empty when it shows none.
    std::vector<CutGlyph> DigitGlyphs() const;
    // Labels them by typed digits into the pack's letters.txt.
    StepResult LabelDigits(const std::string& typed);

    // The raw scene id of the selected screenshot, for a hidden-object scene
    // with a known origin; nothing otherwise.
    std::optional<std::string> SceneId() const;
    // Names it in the pack's mps.txt; a blank name leaves the raw id.
    StepResult NameCurrentScene(const std::string& name);

    // The title fingerprint of the selected mini-game screenshot with a
    // known origin; nothing for another kind or a strip without a caption.
    std::optional<std::string> TitleFingerprint() const;
    // Stores it as the typed level's line of the pack's fingerprints.txt.
    StepResult NumberCurrentTitle(const std::string& typedLevel);

    // The check of the pack against the screenshots whose kind and origin
    // are known (velmora-inspect checkpack's lines), one per entry.
    StepResult Check(std::vector<std::string>& lines) const;
    // The pack folder as one .zip at path.
    StepResult ExportZip(const std::string& path) const;

  private:
    void Locate(SessionShot& shot);
    void Propose(SessionShot& shot);

    std::string pack_;
    std::vector<SessionShot> shots_;
    int selected_ = -1;
    // The templates the pack holds, read when crops are proposed and kept up
    // by Accept, so the window's redraws do not read the pack again.
    std::set<int> held_;
};
