#pragma once
// Where the main dialog meets the data-file update. A run works on the
// update's own thread with the dialog's four buttons disabled; its end comes
// back to the dialog's thread, which enables the buttons again, shows on the
// status line whether the questions could be read, and, for a run the user
// asked for, shows the closing message (over the options dialog when that
// asked; with where to set a server when none is set).

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "update/data_update.h"

class CBaseTemplateDlg;

class UpdateHookup {
  public:
    // dialog must outlive the hookup; questions are read into its context.
    UpdateHookup(CBaseTemplateDlg& dialog, update::UpdateSetup setup,
                 std::unique_ptr<update::Downloader> downloader);
    // Stops a working run and waits for its thread.
    ~UpdateHookup();
    UpdateHookup(const UpdateHookup&) = delete;
    UpdateHookup& operator=(const UpdateHookup&) = delete;

    // Starts a run, or queues it behind a working one; the buttons stay
    // disabled until no run is left. A thread that cannot be made leaves
    // them as they are. server, when set, is tried instead of the settings
    // file's address (the options dialog's Check now).
    void StartUpdate(bool showMessages, std::optional<std::string> server = std::nullopt);
    // A run is working or queued.
    bool Busy() const { return updater_->Busy(); }

  private:
    // On the dialog's thread, at the end of each run.
    void Finish(const update::UpdateOutcome& outcome);

    CBaseTemplateDlg& dialog_;
    // Receives the hand-over; a run's end still queued when the hookup goes
    // is dropped with it.
    QObject receiver_;
    // Last: its worker is stopped before the receiver goes.
    std::unique_ptr<update::DataUpdater> updater_;
};
