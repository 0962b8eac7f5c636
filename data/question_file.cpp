/*
 * Parses, judges and loads question files made of key and position lines in turn. One line
 * splitter feeds both the parser, which keeps all complete pairs, and the survey, which counts the
 * well-formed ones and notes the first bad line. Loading reads the shipped file and the learned
 * file into local lists, joins them and hands the result to the context in one replacement. A
 * malformed shipped record is logged but stays in the list, while a malformed learned one is left
 * out.
 */
#include "data/question_file.h"

#include <filesystem>

#include "data/learned_questions.h"
#include "state/context.h"
#include "util/file_io.h"
#include "util/log.h"
#include "util/plain_text.h"

namespace {

const Logger kLog("questions");

constexpr unsigned kSettleMs = 200;

constexpr const char* kFileName = "questions.txt";
constexpr int kNumbersPerName = 6;
// Nine digits always fit an int.
constexpr std::size_t kMaxDigits = 9;
constexpr std::string_view kKeywords[] = {"star", "multipleobj", "popbox"};

bool EndsLine(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// Calls onLine(text, number) for each non-empty line; CR, LF and NUL end
// lines, and the numbers count LF, CR and CR LF as one line end each.
template <typename OnLine> void ForEachLine(std::string_view bytes, OnLine onLine) {
    // number follows the file's own line count, empty lines included, so messages match an editor.
    // For "a", CR LF, CR LF, "b", the callback gets a with 1 and b with 3.
    std::size_t number = 1;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && !EndsLine(bytes[end])) {
            ++end;
        }
        if (end > pos) {
            onLine(bytes.substr(pos, end - pos), number);
        }
        // Steps onto the LF of a CR LF pair, so the pair counts as one line end.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        // A NUL ends the text of a line but does not raise the number.
        if (end < bytes.size() && bytes[end] != '\0') {
            ++number;
        }
        pos = end + 1;
    }
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts an optional minus and one to nine digits. A lone "-", a plus sign or inner blanks are
// refused.
bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > kMaxDigits) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool IsSixNumbers(std::string_view name) {
    for (int field = 0; field < kNumbersPerName; ++field) {
        const std::size_t comma = name.find(',');
        const bool last = field == kNumbersPerName - 1;
        // The first five fields must be followed by a comma and the sixth must not, so five or
        // seven numbers both fail. On the sixth, comma is npos and substr takes the whole rest.
        if (last != (comma == std::string_view::npos) ||
            !IsInteger(Trimmed(name.substr(0, comma)))) {
            return false;
        }
        name.remove_prefix(last ? name.size() : comma + 1);
    }
    return true;
}

// The first colon splits the key, and the scene before it may not be empty. Blanks around the item
// are ignored, but a keyword must match exactly, in lower case.
bool IsQuestionKey(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const std::string_view name = Trimmed(key.substr(colon + 1));
    for (std::string_view keyword : kKeywords) {
        if (name == keyword) {
            return true;
        }
    }
    return IsSixNumbers(name);
}

bool IsPosition(std::string_view line) {
    line = Trimmed(line);
    if (line.size() < 2) {
        return false;
    }
    // The opening bracket decides which closing one is required, so "(3,4]" fails. A NUL marks a
    // line that opens with neither.
    const char close = line.front() == '(' ? ')' : line.front() == '[' ? ']' : '\0';
    if (close == '\0' || line.back() != close) {
        return false;
    }
    const std::string_view inner = line.substr(1, line.size() - 2);
    const std::size_t comma = inner.find(',');
    // A third number fails here, because the text after the first comma would still contain a
    // comma.
    return comma != std::string_view::npos && IsInteger(Trimmed(inner.substr(0, comma))) &&
           IsInteger(Trimmed(inner.substr(comma + 1)));
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void SetError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

// Shared body of both LoadQuestions overloads; setLoaded hides which kind of flag is written.
// folder is joined to the file names as it is, so it must end with a separator.
bool Load(Context& ctx, const std::string& folder, const std::function<void(bool)>& setLoaded,
          const std::function<void(unsigned)>& wait, std::string* error) {
    const std::string path = folder + kFileName;
    // Cleared before the wait and the reading, so the flag is false for the whole load and stays
    // false on the early return.
    setLoaded(false);
    if (wait) {
        wait(kSettleMs);
    }
    std::optional<std::vector<qna>> records = ReadQuestionRecords(path, error);
    // What the player taught velmora counts even without the shipped file.
    std::vector<qna> learned;
    const std::size_t learnedCount =
        AppendLearnedQuestions(folder + kLearnedQuestionFileName, learned);
    // With no readable shipped file and nothing learned, the list in the context is left as it
    // was. A shipped file that was read but holds no record goes on and empties the list.
    if (!records && learnedCount == 0) {
        return false;
    }
    std::vector<qna> all = records ? std::move(*records) : std::vector<qna>{};
    const std::size_t shipped = all.size();
    // Learned records go behind the shipped ones, so the shipped ones come first in a search from
    // the front.
    all.insert(all.end(), std::make_move_iterator(learned.begin()),
               std::make_move_iterator(learned.end()));
    const bool loaded = !all.empty();
    if (loaded) {
        kLog.info("loaded " + std::to_string(shipped) + " questions from " + path +
                  (learnedCount > 0 ? " and " + std::to_string(learnedCount) + " learned ones"
                                    : std::string()));
    } else {
        kLog.warning("no questions in " + path);
        SetError(error, std::string(kFileName) + " holds no question");
    }
    ctx.Questions.Replace(std::move(all));
    // Set after the replacement, so the flag does not turn true before the new list is in place.
    setLoaded(loaded);
    return loaded;
}

} // namespace

std::vector<qna> ParseQuestionText(std::string_view bytes) {
    std::vector<qna> records;
    qna current;
    std::size_t lineIndex = 0;
    ForEachLine(bytes, [&](std::string_view line, std::size_t) {
        // Even lines are keys and odd ones positions, counting non-empty lines only. A lost
        // position line therefore shifts the pairing of all lines after it. A record is stored
        // only at its position line, which is how a final lone key drops out.
        if (lineIndex % 2 == 0) {
            current.question = std::string(line);
        } else {
            current.answer = std::string(line);
            records.push_back(current);
        }
        ++lineIndex;
    });
    return records;
}

QuestionFileSurvey SurveyQuestionText(std::string_view bytes) {
    QuestionFileSurvey survey;
    std::string_view key;
    std::size_t keyNumber = 0;
    std::size_t lineIndex = 0;
    ForEachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (lineIndex++ % 2 == 0) {
            key = line;
            keyNumber = number;
            return;
        }
        // Reached at position lines only, so records agrees with the number of pairs
        // ParseQuestionText returns.
        ++survey.records;
        const bool keyFine = IsQuestionKey(key);
        if (keyFine && IsPosition(line)) {
            ++survey.wellFormed;
        } else if (survey.firstBadLine.empty()) {
            // When both lines of a pair are bad, the key is the one reported, under its own line
            // number.
            survey.firstBadLine = keyFine ? "line " + std::to_string(number) + " " +
                                                QuoteLine(line) + " is not a position"
                                          : "line " + std::to_string(keyNumber) + " " +
                                                QuoteLine(key) + " is not a question key";
        }
    });
    return survey;
}

std::optional<std::string> QuestionFileProblem(std::string_view bytes) {
    if (auto why = NotPlainText(bytes)) {
        return "it is not plain text: " + *why;
    }
    const QuestionFileSurvey survey = SurveyQuestionText(bytes);
    if (survey.records == 0) {
        return std::string("it holds no question");
    }
    // Multiplying instead of dividing avoids rounding. At 95 percent, 19 good of 20 compares 1900
    // with 1900 and passes; 18 of 19 compares 1800 with 1805 and is refused.
    if (survey.wellFormed * 100 < survey.records * kQuestionFileMinWellFormedPercent) {
        return std::to_string(survey.records - survey.wellFormed) + " of " +
               std::to_string(survey.records) + " records are malformed, the first at " +
               survey.firstBadLine;
    }
    return std::nullopt;
}

bool IsWellFormedRecord(const qna& record) {
    return IsQuestionKey(record.question) && IsPosition(record.answer);
}

bool ReadQuestionText(std::string_view bytes, std::vector<qna>& list) {
    std::vector<qna> records = ParseQuestionText(bytes);
    // Swaps even when nothing was parsed, so the old records are gone when this returns false.
    list.swap(records);
    return !list.empty();
}

std::optional<std::vector<qna>> ReadQuestionRecords(const std::string& path, std::string* error) {
    FileRead file = ReadWholeFile(path, kQuestionFileMaxBytes);
    switch (file.status) {
    case FileRead::Status::Read:
        break;
    case FileRead::Status::Missing:
        kLog.warning("question file not found: " + path);
        // The caller's message carries the bare file name, short enough for a status line; the log
        // has the full path.
        SetError(error, FileNameOf(path) + " not found");
        return std::nullopt;
    case FileRead::Status::Failed:
        kLog.warning("cannot read the question file " + path + ": " + file.error);
        SetError(error, FileNameOf(path) + " cannot be read");
        return std::nullopt;
    }
    if (auto why = NotPlainText(file.bytes)) {
        kLog.warning("the question file " + path + " is not plain text (" + *why + "); not loaded");
        SetError(error, FileNameOf(path) + " is not plain text (" + *why + ")");
        return std::nullopt;
    }
    const QuestionFileSurvey survey = SurveyQuestionText(file.bytes);
    if (survey.wellFormed < survey.records) {
        // Loaded all the same: a malformed record only never matches.
        kLog.warning(path + ": " + std::to_string(survey.records - survey.wellFormed) + " of " +
                     std::to_string(survey.records) + " records are malformed, the first at " +
                     survey.firstBadLine);
    }
    return ParseQuestionText(file.bytes);
}

bool ReadQuestionFile(const std::string& path, std::vector<qna>& list) {
    std::optional<std::vector<qna>> records = ReadQuestionRecords(path);
    // Returns before the swap, so false can mean two things: list untouched after a failed read,
    // or emptied by a file without records.
    if (!records) {
        return false;
    }
    list.swap(*records);
    return !list.empty();
}

bool LoadQuestions(Context& ctx, const std::string& folder, bool& questionsLoaded,
                   const std::function<void(unsigned)>& wait, std::string* error) {
    return Load(
        ctx, folder, [&](bool value) { questionsLoaded = value; }, wait, error);
}

bool LoadQuestions(Context& ctx, const std::string& folder, std::atomic<bool>& questionsLoaded,
                   const std::function<void(unsigned)>& wait, std::string* error) {
    // The release store pairs with an acquire load in the reading thread: once that thread sees
    // true, it also sees the list stored before it.
    return Load(
        ctx, folder, [&](bool value) { questionsLoaded.store(value, std::memory_order_release); },
        wait, error);
}
