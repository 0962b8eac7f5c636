/*
 * Brings two local data files up to the server's version, then reloads the questions unless a stop
 * was requested. Refresh does the file work: it compares two version files and passes each
 * download through Fetch, which uses a temporary file, checks the bytes and hands them back in
 * memory for Replace to put in place. RunUpdate adds the reload and the user's message.
 * DataUpdater repeats RunUpdate on a worker thread; running_, queued_ and the queued request's
 * values are shared with callers under mutex_.
 */
#include "update/data_update.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include "data/question_file.h"
#include "data/scene_list_text.h"
#include "settings/config.h"
#include "update/version_number.h"
#include "util/file_io.h"
#include "util/log.h"
#include "util/stop_wait.h"

namespace update {

namespace {

const Logger kLog("update");

constexpr const char* kKept = "; the old data files are kept";

using Check = bool (*)(std::string_view bytes, std::string* why);

bool IsVersionText(std::string_view bytes, std::string* why) {
    if (auto problem = VersionTextProblem(bytes)) {
        *why = "it is not a version: " + *problem;
        return false;
    }
    return true;
}

// Mostly well-formed records of single-byte text: an error page or junk
// served with status 200 must not replace the questions.
bool IsQuestionFile(std::string_view bytes, std::string* why) {
    if (auto problem = QuestionFileProblem(bytes)) {
        *why = *problem;
        return false;
    }
    return true;
}

bool IsSceneList(std::string_view bytes, std::string* why) {
    if (auto problem = SceneListProblem(bytes)) {
        *why = "it is " + *problem;
        return false;
    }
    return true;
}

constexpr std::string_view kPartSuffix = ".part";
// Must match the 016 width in TemporaryName's format; otherwise IsOurPartName would recognise none
// of its names and leftovers would stay.
constexpr std::size_t kPartHexDigits = 16;

// A fresh name beside target, so the rename into place stays in one folder.
std::string TemporaryName(const std::string& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.part",
                  static_cast<unsigned long long>(random()));
    return target + suffix;
}

// Whether name is one of TemporaryName's names for a file of the folder.
bool IsOurPartName(std::string_view name) {
    for (std::string_view target : {kNewVersionFile, kQuestionFile, kSceneListFile}) {
        // For questions.txt this is 13 + 1 + 16 + 5 = 35 characters. Testing the exact length
        // first keeps every substr and index below within the name.
        const std::size_t length = target.size() + 1 + kPartHexDigits + kPartSuffix.size();
        if (name.size() != length || name.substr(0, target.size()) != target ||
            name[target.size()] != '.' || name.substr(length - kPartSuffix.size()) != kPartSuffix) {
            continue;
        }
        const std::string_view hex = name.substr(target.size() + 1, kPartHexDigits);
        if (hex.find_first_not_of("0123456789abcdef") == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A download killed with the program leaves its temporary file; only one
// run works on the folder at a time, so any found now is stale.
void RemoveStaleParts(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsOurPartName(name)) {
            continue;
        }
        // Kept apart from ec, which the loop condition tests: one file that cannot be removed must
        // not end the sweep. A file that is already gone gives false with no error, and nothing is
        // logged.
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) {
            kLog.info("removed " + name + ", left by an interrupted download");
        } else if (removeError) {
            kLog.warning("cannot remove " + name +
                         ", left by an interrupted download: " + removeError.message());
        }
    }
}

// The body of url when it arrived whole, within maxBytes, and passes check;
// otherwise nothing, with the failure logged. Only a temporary file beside
// target is written, and it is gone on return.
std::optional<std::string> Fetch(Downloader& downloader, const std::string& url,
                                 const std::string& target, std::size_t maxBytes, Check check,
                                 std::stop_token stop) {
    const std::string part = TemporaryName(target);
    const DownloadResult fetched = downloader.Fetch(url, part, stop);
    if (!fetched.ok()) {
        if (fetched.status != DownloadStatus::Cancelled) {
            kLog.warning("cannot fetch " + url + ": " + fetched.reason + kKept);
        }
        return std::nullopt;
    }
    FileRead file = ReadWholeFile(part, maxBytes);
    // Removed before the outcome of the read is looked at, so each return below leaves no
    // temporary file. If the removal fails, RemoveStaleParts tries again in the next run.
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    if (file.status != FileRead::Status::Read) {
        kLog.warning("cannot read what " + url + " gave: " + file.error + kKept);
        return std::nullopt;
    }
    std::string why;
    if (!check(file.bytes, &why)) {
        kLog.warning(url + " gave a malformed file: " + why + kKept);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

bool Replace(const std::string& target, const std::string& bytes) {
    if (auto error = ReplaceFileContents(target, bytes)) {
        kLog.warning("cannot write " + target + ": " + *error);
        return false;
    }
    return true;
}

// Steps up to the reload: how the files were brought up to date.
// A base address without its trailing '/' or blanks.
std::string TrimmedServer(std::string server) {
    // Strips slashes and blanks in any mix: "host/ /" becomes "host". The URL paths begin with
    // '/', so joining them gives a single one.
    while (!server.empty() && (server.back() == '/' || server.back() == ' ')) {
        server.pop_back();
    }
    return server;
}

// The order matters: leftovers are swept before new temporary files appear, and the version file
// is moved last. Apart from a first run, the local version therefore changes only after both data
// files are in place, and an earlier exit leaves it as it was.
UpdateEnd Refresh(const UpdateSetup& setup, Downloader& downloader, std::stop_token stop) {
    const std::string& folder = setup.dataFolder;
    const std::string current = folder + kCurrentVersionFile;
    const std::string fresh = folder + kNewVersionFile;

    RemoveStaleParts(folder);
    std::error_code ec;
    if (!std::filesystem::exists(current, ec)) {
        // The files that came with the program are taken as current.
        if (auto error = ReplaceFileContents(current, kFirstVersionText)) {
            // Without the file the run goes on as a normal update: ReadVersionFile will answer
            // "0", so a server version such as "1.0", read as 10, counts as different.
            kLog.warning("cannot create " + current + ": " + *error);
        } else {
            kLog.info("first run: " + current + " created; nothing is fetched");
            return UpdateEnd::FirstRun;
        }
    }

    // A server given in setup wins even when it trims to nothing: that ends in NoServer and does
    // not fall back to the settings file.
    const std::string server =
        setup.server ? TrimmedServer(*setup.server) : UpdateServer(setup.iniPath);
    if (server.empty()) {
        kLog.info(std::string("no update server in [") + kServerSection + "] " + kServerKey +
                  " of " + setup.iniPath + "; the data files stay as they are. " + kSetServerHint);
        return UpdateEnd::NoServer;
    }
    const auto version = Fetch(downloader, server + kVersionUrlPath, fresh, kVersionFileMaxBytes,
                               &IsVersionText, stop);
    if (!version || !Replace(fresh, *version)) {
        return stop.stop_requested() ? UpdateEnd::Cancelled : UpdateEnd::Failed;
    }

    // Both go through the same digit reading, so "1.0" and "10" compare equal, and an unreadable
    // local file counts as version 0.
    const std::string haveVersion =
        ReadVersionFile(current, kCurrentVersionMaxDigits, kVersionFileMaxBytes);
    const std::string serverVersion =
        ReadVersionFile(fresh, kAllVersionDigits, kVersionFileMaxBytes);
    if (haveVersion == serverVersion) {
        std::filesystem::remove(fresh, ec);
        kLog.info("the data files are up to date (version " + haveVersion + ")");
        return UpdateEnd::UpToDate;
    }

    // Any other version, a lower one too, replaces both files; both arrive
    // before either is replaced, so a failure leaves the pair as it was.
    const std::string questionFile = folder + kQuestionFile;
    const std::string sceneListFile = folder + kSceneListFile;
    const auto questions = Fetch(downloader, server + kQuestionUrlPath, questionFile,
                                 kQuestionFileMaxBytes, &IsQuestionFile, stop);
    // Skipped when the questions did not arrive, so a sceneList with a value implies that
    // questions has one too; the dereference of questions below relies on that.
    const auto sceneList = questions ? Fetch(downloader, server + kSceneListUrlPath, sceneListFile,
                                             kSceneListMaxBytes, &IsSceneList, stop)
                                     : std::nullopt;
    if (stop.stop_requested()) {
        return UpdateEnd::Cancelled;
    }
    if (!sceneList || !Replace(questionFile, *questions) || !Replace(sceneListFile, *sceneList)) {
        // The local version stays behind, so the next run fetches both again.
        kLog.warning("the data files were not updated; version " + haveVersion +
                     " stays, and the next run tries again");
        return UpdateEnd::Failed;
    }
    // One rename: the local version file is never missing, which would make
    // the next run look like the first.
    std::filesystem::rename(fresh, current, ec);
    // The data files are already replaced, so the answer stays Downloaded even when the move
    // fails; only the version lags behind.
    if (ec) {
        kLog.warning("cannot move " + fresh + " to " + current + ": " + ec.message() +
                     "; the next run fetches the data files again");
    } else {
        kLog.info("the data files were updated to version " + serverVersion);
    }
    return UpdateEnd::Downloaded;
}

void SetMessage(UpdateOutcome& outcome) {
    switch (outcome.end) {
    case UpdateEnd::Downloaded:
        outcome.text = kDownloadCompleteText;
        outcome.caption = kSuccessCaption;
        return;
    case UpdateEnd::FirstRun:
    case UpdateEnd::UpToDate:
        outcome.text = kUpToDateText;
        break;
    case UpdateEnd::NoServer:
        outcome.text = kNoServerText;
        break;
    case UpdateEnd::Failed:
    case UpdateEnd::Cancelled:
        outcome.text = kDownloadFailedText;
        break;
    }
    outcome.caption = kStatusCaption;
}

} // namespace

std::string UpdateServer(const std::string& iniPath) {
    return TrimmedServer(CConfig(iniPath).GetString(kServerSection, kServerKey, ""));
}

UpdateOutcome RunUpdate(const UpdateSetup& setup, Downloader& downloader, Context& ctx,
                        std::atomic<bool>& questionsLoaded, bool showMessages,
                        std::stop_token stop) {
    UpdateOutcome outcome;
    outcome.showMessages = showMessages;
    outcome.end = Refresh(setup, downloader, stop);
    // Set before end may be turned into Cancelled below, so a stop that comes after the files were
    // replaced still reports downloaded as true.
    outcome.downloaded = outcome.end == UpdateEnd::Downloaded;
    if (stop.stop_requested()) {
        outcome.end = UpdateEnd::Cancelled;
    } else {
        const auto settle = [&](unsigned ms) {
            if (!setup.settleBeforeLoad) {
                return;
            }
            // A shutdown need not wait the settle time out.
            util::SleepUnlessStopped(stop, std::chrono::milliseconds(ms));
        };
        // Reached after Failed and NoServer as well, so the questions are read from whatever files
        // the folder holds.
        outcome.questionsLoaded = LoadQuestions(ctx, setup.dataFolder, questionsLoaded, settle,
                                                &outcome.questionsProblem);
    }
    SetMessage(outcome);
    return outcome;
}

DataUpdater::DataUpdater(UpdateSetup setup, std::unique_ptr<Downloader> downloader, Context& ctx,
                         std::atomic<bool>& questionsLoaded, Finished finished)
    : setup_(std::move(setup)), downloader_(std::move(downloader)), ctx_(ctx),
      questionsLoaded_(questionsLoaded), finished_(std::move(finished)) {}

// Clearing queued_ and then requesting the stop keeps Work from taking up another run once the
// current one returns. The worker is not joinable when no update was ever started.
DataUpdater::~DataUpdater() {
    {
        std::lock_guard lock(mutex_);
        queued_ = false;
    }
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

DataUpdater::Request DataUpdater::StartUpdate(bool showMessages,
                                              std::optional<std::string> server) {
    {
        std::lock_guard lock(mutex_);
        if (running_) {
            queued_ = true;
            // Requests merge: a silent one followed by one with messages gives a single run with
            // messages. One without a server keeps an address queued earlier.
            queuedShowMessages_ = queuedShowMessages_ || showMessages;
            if (server) {
                queuedServer_ = std::move(server);
            }
            kLog.info("an update is running; this request runs after it");
            return Request::Queued;
        }
        running_ = true;
    }
    // The last worker has cleared running_ as its final step, so this is quick.
    if (worker_.joinable()) {
        worker_.join();
    }
    try {
        worker_ = std::jthread([this, showMessages, server = std::move(server)](
                                   std::stop_token stop) { Work(stop, showMessages, server); });
    } catch (const std::system_error& e) {
        kLog.error(std::string("cannot start the update thread: ") + e.what());
        // Undone because no worker exists to clear it: a running_ left true would queue every
        // later request behind nothing and keep WaitIdle waiting.
        std::lock_guard lock(mutex_);
        running_ = false;
        idle_.notify_all();
        return Request::NotStarted;
    }
    return Request::Started;
}

bool DataUpdater::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ || queued_;
}

// Must not be called from the finished callback: Work clears running_ only after the callback
// returns, so the wait would never end.
void DataUpdater::WaitIdle() const {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_ && !queued_; });
}

void DataUpdater::Work(std::stop_token stop, bool showMessages, std::optional<std::string> server) {
    for (;;) {
        // A fresh copy for each run keeps an address given with one request out of the next;
        // without one, the settings file's address is used.
        UpdateSetup setup = setup_;
        setup.server = std::move(server);
        const UpdateOutcome outcome =
            RunUpdate(setup, *downloader_, ctx_, questionsLoaded_, showMessages, stop);
        // Still running_: a request made from here on is queued, not overlapped.
        if (outcome.end != UpdateEnd::Cancelled && finished_) {
            finished_(outcome);
        }
        // Taking the queued request and clearing running_ happen under one lock, so a new request
        // is either seen here or finds running_ false and starts its own worker. The lock is taken
        // only after finished_ returns, so the callback may call Busy without deadlock.
        std::lock_guard lock(mutex_);
        if (queued_ && !stop.stop_requested()) {
            showMessages = queuedShowMessages_;
            server = std::move(queuedServer_);
            queued_ = false;
            queuedShowMessages_ = false;
            // Moving from an optional leaves it holding a moved-from string. Without the reset,
            // the next queued request that names no address would pass that string on as its
            // server.
            queuedServer_.reset();
            continue;
        }
        running_ = false;
        // Can still be set when a stop was requested; dropping it lets WaitIdle's condition hold.
        queued_ = false;
        queuedServer_.reset();
        idle_.notify_all();
        return;
    }
}

} // namespace update
