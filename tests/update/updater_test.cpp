// The update's worker thread: a request made while a run works waits for it
// and never runs beside it, and shutting down stops a run that hangs.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

#include "state/context.h"
#include "tests/util/test_support.h"
#include "update/data_update.h"
#include "util/stop_wait.h"

namespace {

// Answers every address with the version "1.0" once let go; the first fetch
// holds until then (or until it is told to stop).
class HeldDownloader : public update::Downloader {
  public:
    update::DownloadResult Fetch(const std::string&, const std::string& path,
                                 std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        maxRunning_ = std::max(maxRunning_, ++running_);
        ++fetches_;
        entered_.notify_all();
        util::WaitUnlessStopped(gate_, lock, stop, std::chrono::steady_clock::time_point::max(),
                                [this] { return released_; });
        --running_;
        update::DownloadResult result;
        if (stop.stop_requested()) {
            result.status = update::DownloadStatus::Cancelled;
            return result;
        }
        std::ofstream(path) << "1.0";
        result.status = update::DownloadStatus::Done;
        return result;
    }
    void WaitUntilEntered() {
        std::unique_lock lock(mutex_);
        entered_.wait(lock, [this] { return fetches_ > 0; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        gate_.notify_all();
    }
    // Read once no run works.
    int maxRunning_ = 0;
    int fetches_ = 0;

  private:
    int running_ = 0;
    std::mutex mutex_;
    std::condition_variable entered_;
    std::condition_variable gate_;
    bool released_ = false;
};

struct UpdaterSandbox {
    UpdaterSandbox() {
        folder.Write("questions.txt", "Hall:star\n(1,2)\n");
        folder.Write("mps.txt", "Hall:0x00000001\n");
        folder.Write("version.current.dat", "1.0");
        folder.Write("Korvalen.ini", "[UPDATE]\nServer:=https://updates.example\n");
    }
    std::unique_ptr<update::DataUpdater> MakeUpdater() {
        update::UpdateSetup setup;
        setup.dataFolder = folder.Folder();
        setup.iniPath = folder.File("Korvalen.ini");
        setup.settleBeforeLoad = false;
        auto held = std::make_unique<HeldDownloader>();
        downloader = held.get();
        return std::make_unique<update::DataUpdater>(setup, std::move(held), ctx, loaded,
                                                     [this](const update::UpdateOutcome& outcome) {
                                                         std::lock_guard lock(mutex);
                                                         outcomes.push_back(outcome);
                                                     });
    }

    TempFolder folder;
    Context ctx;
    std::atomic<bool> loaded{false};
    HeldDownloader* downloader = nullptr;
    std::mutex mutex;
    std::vector<update::UpdateOutcome> outcomes;
};

TEST(DataUpdater, ARequestDuringARunIsQueuedBehindIt) {
    UpdaterSandbox s;
    auto updater = s.MakeUpdater();
    using Request = update::DataUpdater::Request;
    EXPECT_EQ(updater->StartUpdate(false), Request::Started);
    s.downloader->WaitUntilEntered();
    // Two requests while the first run works make one run after it, with messages.
    EXPECT_EQ(updater->StartUpdate(true), Request::Queued);
    EXPECT_EQ(updater->StartUpdate(false), Request::Queued);
    EXPECT_TRUE(updater->Busy());
    s.downloader->Release();
    updater->WaitIdle();
    EXPECT_FALSE(updater->Busy());

    ASSERT_EQ(s.outcomes.size(), 2u);
    EXPECT_FALSE(s.outcomes[0].showMessages);
    EXPECT_TRUE(s.outcomes[1].showMessages);
    for (const update::UpdateOutcome& outcome : s.outcomes) {
        EXPECT_EQ(outcome.end, update::UpdateEnd::UpToDate);
    }
    EXPECT_EQ(s.downloader->fetches_, 2);
    EXPECT_EQ(s.downloader->maxRunning_, 1);

    // Idle again, a request starts at once.
    EXPECT_EQ(updater->StartUpdate(true), Request::Started);
    updater->WaitIdle();
}

TEST(DataUpdater, ShuttingDownStopsAHangingRunAndKeepsTheFiles) {
    UpdaterSandbox s;
    auto updater = s.MakeUpdater();
    updater->StartUpdate(true);
    s.downloader->WaitUntilEntered();
    updater->StartUpdate(true);
    updater.reset();
    // Neither the cancelled run nor the queued one reports an end.
    EXPECT_TRUE(s.outcomes.empty());
    EXPECT_EQ(s.folder.Names(), (std::vector<std::string>{"Korvalen.ini", "mps.txt",
                                                          "questions.txt", "version.current.dat"}));
    EXPECT_EQ(s.folder.Read("questions.txt"), "Hall:star\n(1,2)\n");
}

} // namespace
