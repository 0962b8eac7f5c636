#pragma once
// Where the Windows dialog meets the data-file update. A run works on the
// update's own thread; its end is posted back to the dialog's thread as
// kUpdateFinishedMessage, whose handler takes the outcome with TakeOutcome.

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "update/data_update.h"

struct Context;

// Posted to the dialog at the end of every run; lParam carries the outcome.
constexpr UINT kUpdateFinishedMessage = WM_APP + 1;

class WinUpdateHookup {
  public:
    // dialog receives the end of each run; ctx and questionsLoaded must
    // outlive the hookup.
    WinUpdateHookup(HWND dialog, update::UpdateSetup setup,
                    std::unique_ptr<update::Downloader> downloader, Context& ctx,
                    std::atomic<bool>& questionsLoaded);
    // Stops a working run and waits for its thread.
    ~WinUpdateHookup();
    WinUpdateHookup(const WinUpdateHookup&) = delete;
    WinUpdateHookup& operator=(const WinUpdateHookup&) = delete;

    // Starts a run, or queues it behind a working one. False when no thread
    // could be made (nothing happens then).
    // server, when set, is tried instead of the settings file's address.
    bool StartUpdate(bool showMessages, std::optional<std::string> server = std::nullopt);
    // A run is working or queued.
    bool Busy() const { return updater_->Busy(); }

    // The outcome a kUpdateFinishedMessage carries, now the caller's.
    static std::unique_ptr<update::UpdateOutcome> TakeOutcome(LPARAM lParam);

  private:
    std::unique_ptr<update::DataUpdater> updater_;
};
