/*
 * Carries the end of a data update to the dialog's thread. The updater's callback posts a heap
 * copy of the outcome as a window message, and the message's receiver turns the lParam back into
 * an owning pointer with TakeOutcome.
 */
#include "winapp/update_hookup.h"

#include "util/log.h"

namespace {
const Logger kLog("winapp");
} // namespace

WinUpdateHookup::WinUpdateHookup(HWND dialog, update::UpdateSetup setup,
                                 std::unique_ptr<update::Downloader> downloader, Context& ctx,
                                 std::atomic<bool>& questionsLoaded) {
    updater_ = std::make_unique<update::DataUpdater>(
        std::move(setup), std::move(downloader), ctx, questionsLoaded,
        [dialog](const update::UpdateOutcome& outcome) {
            // Windows belong to the dialog's thread: the outcome travels there.
            auto copy = std::make_unique<update::UpdateOutcome>(outcome);
            // Posting does not wait for the dialog. Ownership passes to the message only once it
            // is queued; if posting fails, the unique_ptr still frees the copy.
            if (PostMessageW(dialog, kUpdateFinishedMessage, 0,
                             reinterpret_cast<LPARAM>(copy.get()))) {
                copy.release();
            } else {
                kLog.info("the dialog is gone; the update's end is dropped");
            }
        });
}

WinUpdateHookup::~WinUpdateHookup() {
    updater_.reset();
}

bool WinUpdateHookup::StartUpdate(bool showMessages, std::optional<std::string> server) {
    // Every answer other than NotStarted counts as true.
    return updater_->StartUpdate(showMessages, std::move(server)) !=
           update::DataUpdater::Request::NotStarted;
}

std::unique_ptr<update::UpdateOutcome> WinUpdateHookup::TakeOutcome(LPARAM lParam) {
    // Call this exactly once for each kUpdateFinishedMessage: a second call would free the outcome
    // twice, and skipping it would leak the copy.
    return std::unique_ptr<update::UpdateOutcome>(reinterpret_cast<update::UpdateOutcome*>(lParam));
}
