#pragma once
// The questions velmora learns from the player's own play: one record for
// each item the player found by hand, kept in "questions.learned.txt" beside
// the question file, in its format, and read after it into the same list.
// The data update never touches this file.

#include <cstddef>
#include <string>
#include <vector>

#include "state/records.h"
#include "util/geometry.h"

inline constexpr const char* kLearnedQuestionFileName = "questions.learned.txt";
// A place of an item closer than this to one already known is the same place.
constexpr int kLearnedSamePlacePx = 8;
// Two readings of one item's name differ by up to this much in each number.
constexpr int kLearnedNameTolerance = 3;

struct LearnedRecord {
    // CurrentScene when it was learned: the scene's name, or its raw id.
    std::string scene;
    // The item's name fingerprint, six numbers "f1,f2,f3,f4,f5,f6".
    std::string fingerprint;
    // Scene coordinates: the press minus SceneOrigin.
    Point at;
    // The centre panel was shown: the place is written in square brackets.
    bool centrePanel = false;
};

// The record as the question list holds it: key and position line.
qna QuestionOf(const LearnedRecord& record);
// The record's key line and position line, each ended by a line feed.
std::string FormatLearnedRecord(const LearnedRecord& record);

// One well-formed record of list holds the record's place: the same scene,
// the same item (within kLearnedNameTolerance), the same bracket kind and
// within kLearnedSamePlacePx.
bool KnowsPlace(const std::vector<qna>& list, const LearnedRecord& record);

enum class LearnOutcome {
    Added = 1,    // written
    AlreadyKnown, // the file already holds the item within kLearnedSamePlacePx
    Failed,       // nothing written; error says why
};

struct LearnResult {
    LearnOutcome outcome = LearnOutcome::Failed;
    std::string error;
};

// Adds the record to the learned file at path, creating it when missing,
// under the lock lockPath (the settings file's, so other velmora processes
// wait), and by a whole-file replace, so a reader sees the file before or
// after, never a part. Every line already in the file is kept as it is. A
// record of the same scene, the same item (within kLearnedNameTolerance) and
// the same bracket kind within kLearnedSamePlacePx is not written again.
LearnResult AddLearnedRecord(const std::string& path, const std::string& lockPath,
                             const LearnedRecord& record);

// Appends the well-formed records of the learned file at path to list and
// answers how many; each malformed record is one log line and is skipped. A
// missing file adds nothing and logs nothing; an unreadable one is a log line.
std::size_t AppendLearnedQuestions(const std::string& path, std::vector<qna>& list);
