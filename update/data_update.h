#pragma once
// Refreshing the data files (the scene list mps.txt and the question file
// questions.txt) from the update server when it announces another data
// version, then reloading the questions. A run works on a worker thread; the
// old files are replaced only by complete, well-formed new ones, so any
// failure keeps them as they were.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "settings/own_keys.h"
#include "update/downloader.h"

struct Context;

namespace update {

// The local files, in the data folder.
inline constexpr const char* kCurrentVersionFile = "version.current.dat";
inline constexpr const char* kNewVersionFile = "version.new.dat";
inline constexpr const char* kQuestionFile = "questions.txt";
inline constexpr const char* kSceneListFile = "mps.txt";
// What a missing local version file is created with (three bytes, no line end).
inline constexpr const char* kFirstVersionText = "1.0";
// The server's files, under the base address of the settings.
inline constexpr const char* kVersionUrlPath = "/appdata/velmora.version.dat";
inline constexpr const char* kQuestionUrlPath = "/appdata/velmora.questions.txt";
inline constexpr const char* kSceneListUrlPath = "/appdata/velmora.mps.txt";
// The settings key of the base address; empty means no update server.
inline constexpr const char* kServerSection = keys::kUpdateSection;
inline constexpr const char* kServerKey = keys::kUpdateServerKey;
// Where the user sets it, for the log line and the message box of a run
// that found none.
inline constexpr const char* kSetServerHint =
    "Set one under Options, Program options, on the More page.";

// A version file holds a few digits; a bigger one is damaged, not read.
constexpr std::size_t kVersionFileMaxBytes = 64u << 10;

// The closing message of a run started with messages on.
inline constexpr const char* kDownloadCompleteText = "Download Complete";
inline constexpr const char* kSuccessCaption = "Success";
inline constexpr const char* kUpToDateText = "Already up to date";
inline constexpr const char* kStatusCaption = "Status";
inline constexpr const char* kDownloadFailedText = "Download Failed";
inline constexpr const char* kNoServerText = "No update server set";

// How a run ended.
enum class UpdateEnd {
    FirstRun = 1, // no local version file yet: it was created, nothing fetched
    NoServer,     // no server address in the settings: nothing fetched
    UpToDate,     // the server has the local version
    Downloaded,   // both data files replaced and the version advanced
    Failed,       // something could not be fetched or was malformed (logged)
    Cancelled,    // the updater was shut down during the run
};

struct UpdateOutcome {
    UpdateEnd end = UpdateEnd::Failed;
    // Both data files were replaced.
    bool downloaded = false;
    // LoadQuestions' answer after the run: at least one question was read.
    bool questionsLoaded = false;
    // When none was, why, in a line for the status line ("questions.txt is
    // not plain text (UTF-16 text)").
    std::string questionsProblem;
    // The run was asked for by the user, who is to see text and caption.
    bool showMessages = false;
    std::string text;
    std::string caption;
};

struct UpdateSetup {
    // Where the local files live, with its final '/'.
    std::string dataFolder;
    // The settings file holding the server's base address.
    std::string iniPath;
    // When set, the base address to use instead of the file's: the options
    // dialog tries the address it shows before it is saved.
    std::optional<std::string> server;
    // Let the file's writer settle before the questions are read, as every
    // load does; tests switch it off.
    bool settleBeforeLoad = true;
};

// The base address of the update server from the settings file, without a
// trailing '/'; empty when the key is missing or empty.
std::string UpdateServer(const std::string& iniPath);

// One run on the calling thread: creates the local version file on the first
// run; otherwise fetches the server's version and, when it differs from the
// local one, both data files, advancing the local version only when both
// arrived whole and well-formed. Then reloads the questions into
// ctx.Questions (flagging questionsLoaded), except when stop was requested.
UpdateOutcome RunUpdate(const UpdateSetup& setup, Downloader& downloader, Context& ctx,
                        std::atomic<bool>& questionsLoaded, bool showMessages,
                        std::stop_token stop = {});

// Runs updates on a worker thread, one at a time: a request that arrives
// while a run works is queued and runs right after it (several queued
// requests make one run, with messages when any asked for them).
class DataUpdater {
  public:
    using Finished = std::function<void(const UpdateOutcome&)>;

    // finished is called on the worker thread at the end of every run that
    // was not cancelled; ctx and questionsLoaded must outlive the updater.
    DataUpdater(UpdateSetup setup, std::unique_ptr<Downloader> downloader, Context& ctx,
                std::atomic<bool>& questionsLoaded, Finished finished);
    // Cancels a working run (a transfer stops at its next progress check),
    // drops a queued one and waits for the worker.
    ~DataUpdater();
    DataUpdater(const DataUpdater&) = delete;
    DataUpdater& operator=(const DataUpdater&) = delete;

    enum class Request {
        Started = 1,
        Queued,     // a run is working; this one follows it
        NotStarted, // no thread could be made; nothing happens
    };
    // Call from one thread (the dialog's). server, when set, replaces the
    // settings file's address for this run (see UpdateSetup::server); a
    // queued request keeps the last one given.
    Request StartUpdate(bool showMessages, std::optional<std::string> server = std::nullopt);
    // A run is working or queued.
    bool Busy() const;
    // Blocks until no run is working or queued.
    void WaitIdle() const;

  private:
    void Work(std::stop_token stop, bool showMessages, std::optional<std::string> server);

    UpdateSetup setup_;
    std::unique_ptr<Downloader> downloader_;
    Context& ctx_;
    std::atomic<bool>& questionsLoaded_;
    Finished finished_;

    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    bool running_ = false;
    bool queued_ = false;
    bool queuedShowMessages_ = false;
    std::optional<std::string> queuedServer_;
    std::jthread worker_; // last: it stops and joins before the rest goes
};

} // namespace update
