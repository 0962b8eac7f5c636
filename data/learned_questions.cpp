/*
 * Keeps the file of records learned from play. A new record is turned into the two-line text of
 * the question file and appended under a lock, unless a well-formed record there already covers
 * its place. Loading goes the other way: the text is parsed into pairs, and the well-formed ones
 * are added to the caller's list. Both directions share the parser and the record check of the
 * question file.
 */
#include "data/learned_questions.h"

#include "data/question_file.h"
#include "util/file_io.h"
#include "util/file_lock.h"
#include "util/log.h"
#include "util/plain_text.h"

namespace {

const Logger kLog("questions");

// Enough of a bad key line to find it in the file.
constexpr std::size_t kLoggedKeyChars = 60;

// Looks past leading blanks, as IsPosition accepts them before the bracket too.
bool SquareBracketed(const std::string& answer) {
    const std::size_t first = answer.find_first_not_of(" \t");
    return first != std::string::npos && answer[first] == '[';
}

// The record holds the same item of the same scene, in the same layout,
// within kLearnedSamePlacePx of the new place.
bool SamePlace(const qna& known, const LearnedRecord& record) {
    if (ScenePart(known.question) != record.scene ||
        !NamesMatch(NamePart(known.question), record.fingerprint, kLearnedNameTolerance) ||
        SquareBracketed(known.answer) != record.centrePanel) {
        return false;
    }
    // Compares squared distances, which avoids a root. With the limit of 8, an offset of (5,6)
    // gives 61, within 64, and is the same place; (6,6) gives 72 and is a new one. Exactly 8
    // pixels still counts as the same.
    const Point at = ParsePosition(known.answer, true);
    const long dx = at.x - record.at.x;
    const long dy = at.y - record.at.y;
    return dx * dx + dy * dy <= static_cast<long>(kLearnedSamePlacePx) * kLearnedSamePlacePx;
}

} // namespace

bool KnowsPlace(const std::vector<qna>& list, const LearnedRecord& record) {
    for (const qna& known : list) {
        // The form is checked first, so SamePlace gets only answers that hold two bracketed
        // integers.
        if (IsWellFormedRecord(known) && SamePlace(known, record)) {
            return true;
        }
    }
    return false;
}

qna QuestionOf(const LearnedRecord& record) {
    const char open = record.centrePanel ? '[' : '(';
    const char close = record.centrePanel ? ']' : ')';
    qna question;
    question.question = record.scene + ":" + record.fingerprint;
    question.answer =
        open + std::to_string(record.at.x) + "," + std::to_string(record.at.y) + close;
    return question;
}

std::string FormatLearnedRecord(const LearnedRecord& record) {
    const qna question = QuestionOf(record);
    return question.question + "\n" + question.answer + "\n";
}

// The lock object lives until the function returns, so reading, the duplicate check and the
// replacement happen under one hold. Releasing it in between would let another process add a
// record that this write then loses.
LearnResult AddLearnedRecord(const std::string& path, const std::string& lockPath,
                             const LearnedRecord& record) {
    // A data update or a second velmora saving at the same moment would
    // otherwise drop one of the two records.
    const FileLock lock(lockPath);
    if (!lock.Held()) {
        return {LearnOutcome::Failed, lock.Error()};
    }
    // A missing file is not an error here: it passes on with empty bytes, and the write below
    // creates it.
    FileRead file = ReadWholeFile(path, kQuestionFileMaxBytes);
    if (file.status == FileRead::Status::Failed) {
        // Writing now would throw away what the unreadable file holds.
        return {LearnOutcome::Failed, "cannot read " + path + ": " + file.error};
    }
    if (KnowsPlace(ParseQuestionText(file.bytes), record)) {
        return {LearnOutcome::AlreadyKnown, {}};
    }
    std::string bytes = std::move(file.bytes);
    // Without a line end, the new key would run on into the last line.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') {
        bytes += '\n';
    }
    bytes += FormatLearnedRecord(record);
    // Checked before writing, with the same limit the readers use, so the file cannot grow past
    // what they accept.
    if (bytes.size() > kQuestionFileMaxBytes) {
        return {LearnOutcome::Failed, path + " is full"};
    }
    if (auto failure = ReplaceFileContents(path, bytes)) {
        return {LearnOutcome::Failed, "cannot write " + path + ": " + *failure};
    }
    return {LearnOutcome::Added, {}};
}

std::size_t AppendLearnedQuestions(const std::string& path, std::vector<qna>& list) {
    FileRead file = ReadWholeFile(path, kQuestionFileMaxBytes);
    if (file.status == FileRead::Status::Missing) {
        return 0;
    }
    if (file.status == FileRead::Status::Failed) {
        kLog.warning("cannot read the learned questions " + path + ": " + file.error);
        return 0;
    }
    if (auto why = NotPlainText(file.bytes)) {
        kLog.warning("the learned questions " + path + " are not plain text (" + *why +
                     "); not loaded");
        return 0;
    }
    std::size_t added = 0;
    std::size_t number = 0;
    // number counts malformed records too, so the logged number is the record's place in the file,
    // starting at 1.
    for (qna& record : ParseQuestionText(file.bytes)) {
        ++number;
        if (!IsWellFormedRecord(record)) {
            kLog.warning(path + ": learned record " + std::to_string(number) + " (\"" +
                         record.question.substr(0, kLoggedKeyChars) + "\") is malformed; skipped");
            continue;
        }
        list.push_back(std::move(record));
        ++added;
    }
    return added;
}
