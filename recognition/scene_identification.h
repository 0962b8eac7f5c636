#pragma once
// Which hidden-object scene is shown: a hash of a small fixed part of the
// picture, translated into the scene's name through the scene list mps.txt.

#include <optional>
#include <string>
#include <string_view>

#include "screen/image/image.h"

class GameScreen;

// The scene list file: one scene per line, its name, a colon, then free text
// holding the scene ids that belong to it. Read afresh on every lookup, so a
// newly downloaded list takes effect at once.
class SceneList {
  public:
    explicit SceneList(std::string path) : path_(std::move(path)) {}

    // The name before the first colon of the first line that holds id and a
    // colon; nothing when no line does or the file cannot be read or is not
    // single-byte text. A list that cannot be read, is not text, is empty or
    // holds mostly other lines is logged once until it changes.
    std::optional<std::string> Lookup(const std::string& id);
    const std::string& path() const { return path_; }

  private:
    void Report(const std::string& problem);

    std::string path_;
    // What was last logged about the list, so a tick does not repeat it.
    std::string reported_;
};

// The name before the first colon of the first line of text that holds id
// and a colon; nothing when no line does. Lines end at LF, with or without CR.
std::optional<std::string> SceneNameIn(std::string_view text, std::string_view id);

// The raw id ("0x..." or "unknown") of the scene a capture shows with the
// game at origin: region B's id when it is the one scene it names, else
// region A's.
std::string SceneIdIn(const Image& capture, Point origin);

// The id the scene is known by, or "unknown"; updates CurrentScene and
// SceneResolved. A resolved scene is not looked up again. An id list does not
// name is looked up in packList, when given and its file is there, so a pack
// can name the scenes it was made from.
std::string IdentifyScene(GameScreen& game, SceneList& list, SceneList* packList = nullptr);

// Fills the scan's IdentifyScene slot with a lookup in the list at path,
// then in the mps.txt of the pack folder the scan reads templates from.
void ConnectSceneIdentification(GameScreen& game, std::string sceneListPath);
