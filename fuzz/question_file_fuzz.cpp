// Feeds arbitrary bytes to the question-file reader and the record helpers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "data/question_file.h"
#include "state/records.h"
#include "util/plain_text.h"

namespace {

// Names the broken invariant before stopping, so a crash report says which.
#define Check(condition) CheckThat(condition, #condition)
void CheckThat(bool condition, const char* what) {
    if (condition) {
        return;
    }
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The explicit length 3 keeps the zero byte in the search set; without it the literal would end
// before that byte.
bool HasLineEnd(const std::string& s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Starts with one blank record, so a reader that kept old contents would fail the count check
    // below.
    std::vector<qna> list(1);
    bool any = ReadQuestionText(bytes, list);
    Check(any == !list.empty());

    // Every record pairs two non-empty lines of the input.
    std::size_t lines = 0;
    // Counts a line where its first byte stands: at index 0, or right after a line-end byte. In
    // "a\r\n\nb" the a counts at index 0 and the b after the second \n, giving two lines and one
    // record; the empty stretches between add nothing.
    for (std::size_t i = 0; i < size; ++i) {
        bool ends = bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\0';
        bool next =
            i + 1 < size && !(bytes[i + 1] == '\r' || bytes[i + 1] == '\n' || bytes[i + 1] == '\0');
        if (i == 0 && !ends) {
            ++lines;
        }
        if (ends && next) {
            ++lines;
        }
    }
    // Integer division drops an unpaired last line: three lines give one record.
    Check(list.size() == lines / 2);

    // The survey walks the same records; a file it accepts is text.
    const QuestionFileSurvey survey = SurveyQuestionText(bytes);
    Check(survey.records == list.size());
    Check(survey.wellFormed <= survey.records);
    Check(survey.firstBadLine.empty() == (survey.wellFormed == survey.records));
    if (!QuestionFileProblem(bytes)) {
        Check(!NotPlainText(bytes) && survey.records > 0);
    }

    const qna* previous = nullptr;
    for (const qna& q : list) {
        // Must precede the reads of q.answer[0] below, which need a first character.
        Check(!q.question.empty() && !q.answer.empty());
        Check(!HasLineEnd(q.question) && !HasLineEnd(q.answer));
        ScenePart(q.question);
        std::string name = NamePart(q.question);
        for (bool square : {false, true}) {
            Point p = ParsePosition(q.answer, square);
            // Only a wrong opening character is judged here, as an answer that opens correctly may
            // still be malformed further on.
            if (q.answer[0] != '(' && !(square && q.answer[0] == '[')) {
                Check(p == kNoPoint);
            }
        }
        Check(NamesMatch(name, name, 0));
        if (previous) {
            // The result is free to be either; the call is made to run the comparison on two
            // unrelated names.
            NamesMatch(NamePart(previous->question), name, 3);
        }
        previous = &q;
    }
    return 0;
}
