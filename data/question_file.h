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

// The records of a file's bytes. CR, LF and NUL end lines; empty lines do not
// count; a key without a position line after it is dropped.
std::vector<qna> ParseQuestionText(std::string_view bytes);

// Replaces list with the records of bytes. True when there is at least one.
bool ReadQuestionText(std::string_view bytes, std::vector<qna>& list);

// The records of the file at path, or nothing when it cannot be read.
std::optional<std::vector<qna>> ReadQuestionRecords(const std::string& path);

// Replaces list with the file's records (emptying it when there are none);
// an unreadable file leaves list as it was. True when a record was read.
bool ReadQuestionFile(const std::string& path, std::vector<qna>& list);

// Reads folder + "questions.txt" aside and swaps it into ctx.Questions, so
// readers copying the list never see half of it. questionsLoaded is false
// while the load runs and true afterwards when a record was loaded; wait
// lets the file's writer finish first (the caller's clock, in milliseconds).
bool LoadQuestions(Context& ctx, const std::string& folder, bool& questionsLoaded,
                   const std::function<void(unsigned)>& wait);
// The same for a flag that another thread reads.
bool LoadQuestions(Context& ctx, const std::string& folder, std::atomic<bool>& questionsLoaded,
                   const std::function<void(unsigned)>& wait);
