#include "app/update_hookup.h"

#include <QApplication>
#include <QMessageBox>

#include "app/base_template_dlg.h"

UpdateHookup::UpdateHookup(CBaseTemplateDlg& dialog, update::UpdateSetup setup,
                           std::unique_ptr<update::Downloader> downloader)
    : dialog_(dialog) {
    updater_ = std::make_unique<update::DataUpdater>(
        std::move(setup), std::move(downloader), dialog.context(), dialog.game().questionsLoaded,
        [this](const update::UpdateOutcome& outcome) {
            // Widgets belong to the dialog's thread.
            QMetaObject::invokeMethod(
                &receiver_, [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
        });
}

UpdateHookup::~UpdateHookup() {
    updater_.reset();
}

void UpdateHookup::StartUpdate(bool showMessages, std::optional<std::string> server) {
    if (updater_->StartUpdate(showMessages, std::move(server)) !=
        update::DataUpdater::Request::NotStarted) {
        dialog_.SetButtonsEnabled(false);
    }
}

void UpdateHookup::Finish(const update::UpdateOutcome& outcome) {
    // A queued run keeps the buttons off until it ends too.
    if (!updater_->Busy()) {
        dialog_.SetButtonsEnabled(true);
        // Show Hint and Play Hint follow the play state again.
        dialog_.ShowAutoPlayState(dialog_.autoPlayShown());
    }
    dialog_.DataFilesReloaded(outcome.questionsLoaded);
    if (outcome.showMessages) {
        // Over the options dialog when its Check now asked, else over velmora.
        QWidget* over = QApplication::activeModalWidget();
        auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(outcome.caption),
                                    QString::fromStdString(outcome.text), QMessageBox::Ok,
                                    over ? over : static_cast<QWidget*>(&dialog_));
        if (outcome.end == update::UpdateEnd::NoServer) {
            box->setInformativeText(QString::fromUtf8(update::kSetServerHint));
        }
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open(), not exec(): no nested event loop inside the hand-over.
        box->open();
    }
}
