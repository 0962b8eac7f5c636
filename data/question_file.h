#pragma once
// The question file "questions.txt": key lines ("<scene>:<item>") alternating
// with position lines ("(x,y)" or "[x,y]"), one record per pair.

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/records.h"

struct Context;

// Many times any real question list; a bigger file is damaged, not read.
constexpr std::size_t kQuestionFileMaxBytes = 8u << 20;
// The least share of well-formed records, in percent, that a downloaded
// question file needs to replace the local one.
constexpr int kQuestionFileMinWellFormedPercent = 95;

// The records of a file's bytes. CR, LF and NUL end lines; empty lines do not
// count; a key without a position line after it is dropped.
std::vector<qna> ParseQuestionText(std::string_view bytes);

// Replaces list with the records of bytes. True when there is at least one.
bool ReadQuestionText(std::string_view bytes, std::vector<qna>& list);

// What a question file holds, judged record by record.
struct QuestionFileSurvey {
    std::size_t records = 0;
    // Records whose key is "<scene>:" with six comma-separated numbers or one
    // of the keywords star, multipleobj and popbox, and whose position line
    // is "(x,y)" or "[x,y]".
    std::size_t wellFormed = 0;
    // The first malformed record's line and what is wrong with it; empty when
    // every record is well formed.
    std::string firstBadLine;
};
QuestionFileSurvey SurveyQuestionText(std::string_view bytes);

// The record's key is "<scene>:" with six comma-separated numbers or a
// keyword, and its position line is "(x,y)" or "[x,y]".
bool IsWellFormedRecord(const qna& record);

// Nothing when bytes may replace the question file: single-byte text with at
// least one record, kQuestionFileMinWellFormedPercent of them well formed.
// Otherwise why, naming the first bad line.
std::optional<std::string> QuestionFileProblem(std::string_view bytes);

// The records of the file at path, or nothing when it cannot be read or is
// not single-byte text (a UTF-16 or binary file), with why in *error.
std::optional<std::vector<qna>> ReadQuestionRecords(const std::string& path,
                                                    std::string* error = nullptr);

// Replaces list with the file's records (emptying it when there are none);
// a file that cannot be read or is not text leaves list as it was. True when
// a record was read.
bool ReadQuestionFile(const std::string& path, std::vector<qna>& list);

// Reads folder + "questions.txt", then the records learned from the player's
// play (folder + kLearnedQuestionFileName, when there is one), aside and swaps
// them into ctx.Questions, so readers copying the list never see half of it. questionsLoaded is
// false while the load runs and true afterwards when a record was loaded; wait lets the file's
// writer finish first (the caller's clock, in milliseconds). When nothing is loaded, *error says
// why in a line fit for the status line.
bool LoadQuestions(Context& ctx, const std::string& folder, bool& questionsLoaded,
                   const std::function<void(unsigned)>& wait, std::string* error = nullptr);
// The same for a flag that another thread reads.
bool LoadQuestions(Context& ctx, const std::string& folder, std::atomic<bool>& questionsLoaded,
                   const std::function<void(unsigned)>& wait, std::string* error = nullptr);
