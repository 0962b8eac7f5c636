#include "data/question_file.h"

#include "state/context.h"
#include "util/file_io.h"
#include "util/log.h"

namespace {

const Logger kLog("questions");

constexpr unsigned kSettleMs = 200;

bool EndsLine(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

bool Load(Context& ctx, const std::string& folder, const std::function<void(bool)>& setLoaded,
          const std::function<void(unsigned)>& wait) {
    const std::string path = folder + "questions.txt";
    setLoaded(false);
    if (wait) {
        wait(kSettleMs);
    }
    std::optional<std::vector<qna>> records = ReadQuestionRecords(path);
    if (!records) {
        return false;
    }
    bool loaded = !records->empty();
    if (loaded) {
        kLog.info("loaded " + std::to_string(records->size()) + " questions from " + path);
    } else {
        kLog.warning("no questions in " + path);
    }
    ctx.Questions.Replace(std::move(*records));
    setLoaded(loaded);
    return loaded;
}

} // namespace

std::vector<qna> ParseQuestionText(std::string_view bytes) {
    std::vector<qna> records;
    qna current;
    std::size_t lineIndex = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && !EndsLine(bytes[end])) {
            ++end;
        }
        if (end == pos) {
            ++pos;
            continue;
        }
        std::string line(bytes.substr(pos, end - pos));
        if (lineIndex % 2 == 0) {
            current.question = std::move(line);
        } else {
            current.answer = std::move(line);
            records.push_back(current);
        }
        ++lineIndex;
        pos = end;
    }
    return records;
}

bool ReadQuestionText(std::string_view bytes, std::vector<qna>& list) {
    std::vector<qna> records = ParseQuestionText(bytes);
    list.swap(records);
    return !list.empty();
}

std::optional<std::vector<qna>> ReadQuestionRecords(const std::string& path) {
    FileRead file = ReadWholeFile(path, kQuestionFileMaxBytes);
    switch (file.status) {
    case FileRead::Status::Read:
        return ParseQuestionText(file.bytes);
    case FileRead::Status::Missing:
        kLog.warning("question file not found: " + path);
        return std::nullopt;
    case FileRead::Status::Failed:
        break;
    }
    kLog.warning("cannot read the question file " + path + ": " + file.error);
    return std::nullopt;
}

bool ReadQuestionFile(const std::string& path, std::vector<qna>& list) {
    std::optional<std::vector<qna>> records = ReadQuestionRecords(path);
    if (!records) {
        return false;
    }
    list.swap(*records);
    return !list.empty();
}

bool LoadQuestions(Context& ctx, const std::string& folder, bool& questionsLoaded,
                   const std::function<void(unsigned)>& wait) {
    return Load(
        ctx, folder, [&](bool value) { questionsLoaded = value; }, wait);
}

bool LoadQuestions(Context& ctx, const std::string& folder, std::atomic<bool>& questionsLoaded,
                   const std::function<void(unsigned)>& wait) {
    return Load(
        ctx, folder, [&](bool value) { questionsLoaded.store(value, std::memory_order_release); },
        wait);
}
