// The dialog's data-file update against a server on 127.0.0.1: the silent
// start-up run keeps the buttons off until its end comes back to the
// dialog's thread, and brings a missing question file; "Check for data
// updates" stops AutoPlay and ends with its message box; the options
// dialog's Check now tries the server it shows, saved or not, and a run with
// no server says where to set one.

#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/program_options.h"
#include "settings/config.h"
#include "tests/app/dialog_fixture.h"
#include "tests/update/local_http_server.h"
#include "update/data_update.h"

namespace {

const std::string kNewQuestions = "Attic:popbox\n(3,4)\n";
const std::string kNewScenes = "Attic:0x00000002\n";

struct UpdateFixture {
    explicit UpdateFixture(bool withQuestions = true) {
        if (withQuestions) {
            Write("questions.txt", "Hall:star\n(1,2)\n");
        }
        Write("mps.txt", "Hall:0x00000001\n");
        Write("version.current.dat", "1.0");
        Serve("1.0");
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Data() + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(Data() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Data() const { return data.path().toStdString() + "/"; }
    void Serve(const std::string& version) {
        Reply reply;
        reply.body = version;
        server.Serve(update::kVersionUrlPath, reply);
        reply.body = kNewQuestions;
        server.Serve(update::kQuestionUrlPath, reply);
        reply.body = kNewScenes;
        server.Serve(update::kSceneListUrlPath, reply);
    }
    std::unique_ptr<DialogFixture> Open(bool waitForDataUpdate, bool serverSet = true) {
        return std::make_unique<DialogFixture>(
            false, 96, VELMORA_PACK_DIR, Data(),
            serverSet ? "[UPDATE]\nServer:=" + server.Base() + "\n" : "[SPEED]\nPlaySpeed:=3\n",
            waitForDataUpdate);
    }

    QTemporaryDir data;
    LocalHttpServer server;
};

bool AllButtonsEnabled(CBaseTemplateDlg& d) {
    for (ButtonId id :
         {ButtonId::AutoPlay, ButtonId::ShowHint, ButtonId::PlayHint, ButtonId::Collapse}) {
        if (!d.button(id).isEnabled()) {
            return false;
        }
    }
    return true;
}

bool NoButtonEnabled(CBaseTemplateDlg& d) {
    for (ButtonId id :
         {ButtonId::AutoPlay, ButtonId::ShowHint, ButtonId::PlayHint, ButtonId::Collapse}) {
        if (d.button(id).isEnabled()) {
            return false;
        }
    }
    return true;
}

// The message box the run left, closed after reading; null when none.
std::optional<std::pair<QString, QString>> TakeMessage(CBaseTemplateDlg& d) {
    QMessageBox* box = d.findChild<QMessageBox*>();
    if (!box) {
        return std::nullopt;
    }
    auto message = std::make_pair(box->windowTitle(), box->text());
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return message;
}

} // namespace

class UpdateHookupTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void startUpRunIsSilentAndBringsTheQuestions();
    void checkForUpdatesStopsAutoPlayAndSaysHowItWent();
    void checkNowTriesTheServerShownWithoutSavingIt();
};

void UpdateHookupTest::startUpRunIsSilentAndBringsTheQuestions() {
    UpdateFixture u(false);
    u.Serve("1.1");
    auto f = u.Open(false);
    CBaseTemplateDlg& d = *f->dialog;
    QCOMPARE(d.TextLine(0), QString::fromUtf8(kQuestionsMissingStatus));
    // Its end has not reached the dialog's thread yet, however fast the run.
    QVERIFY(NoButtonEnabled(d));
    f->WaitForDataUpdate();
    QVERIFY(AllButtonsEnabled(d));
    QVERIFY(!TakeMessage(d));
    QCOMPARE(u.Read("questions.txt"), kNewQuestions);
    QCOMPARE(u.Read("version.current.dat"), std::string("1.1"));
    QVERIFY(d.game().questionsLoaded);
    QCOMPARE(d.context().Questions.Copy().size(), std::size_t(1));
    QVERIFY(d.startupProblem().isEmpty());
    QVERIFY(d.TextLine(0) != QString::fromUtf8(kQuestionsMissingStatus));
}

void UpdateHookupTest::checkForUpdatesStopsAutoPlayAndSaysHowItWent() {
    UpdateFixture u;
    auto f = u.Open(true);
    CBaseTemplateDlg& d = *f->dialog;
    QVERIFY(!TakeMessage(d));

    d.context().AutoPlayOn = true;
    d.ShowAutoPlayState(true);
    d.OnCheckForUpdates();
    QVERIFY(!d.context().AutoPlayOn);
    QVERIFY(NoButtonEnabled(d));
    f->WaitForDataUpdate();
    QVERIFY(AllButtonsEnabled(d));
    QCOMPARE(TakeMessage(d), std::make_optional(std::make_pair(
                                 QStringLiteral("Status"), QStringLiteral("Already up to date"))));

    u.Serve("1.1");
    d.OnCheckForUpdates();
    f->WaitForDataUpdate();
    QCOMPARE(TakeMessage(d), std::make_optional(std::make_pair(
                                 QStringLiteral("Success"), QStringLiteral("Download Complete"))));
    QCOMPARE(d.context().Questions.Copy().front().question, std::string("Attic:popbox"));
    QVERIFY(AllButtonsEnabled(d));
}

void UpdateHookupTest::checkNowTriesTheServerShownWithoutSavingIt() {
    UpdateFixture u;
    u.Serve("1.1");
    auto f = u.Open(true, false);
    CBaseTemplateDlg& d = *f->dialog;
    const std::string ini = f->configFolder() + "Korvalen.ini";
    QVERIFY(!TakeMessage(d));
    // The message box of the run, over the options dialog, read and closed.
    const auto boxOver = [&](CProgramOptions& options) -> std::pair<QString, QString> {
        f->WaitForDataUpdate();
        QMessageBox* box = nullptr;
        [&] { QTRY_VERIFY((box = options.findChild<QMessageBox*>())); }();
        if (!box) {
            return {};
        }
        const auto message = std::make_pair(box->text(), box->informativeText());
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return message;
    };
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<CProgramOptions*>(QApplication::activeModalWidget());
        QVERIFY(options);
        // A failed check returns early; the modal loop must end all the same.
        const auto closeOptions = qScopeGuard([options] {
            if (options->isVisible()) {
                options->reject();
            }
        });
        options->pages().setCurrentIndex(1);
        QCOMPARE(options->updateServer().text(), QString());
        // None set: the same words as ever, and where to set one.
        options->checkNow().click();
        const auto none = boxOver(*options);
        QCOMPARE(none.first, QStringLiteral("No update server set"));
        QVERIFY(none.second.contains(QStringLiteral("Program options")));

        options->updateServer().setText(QString::fromStdString(u.server.Base()));
        options->checkNow().click();
        QCOMPARE(boxOver(*options).first, QStringLiteral("Download Complete"));
        seen = true;
    });
    FindCommand(d.menuBar(), Command::ProgramOptions)->trigger();
    QVERIFY(seen);
    QCOMPARE(u.Read("questions.txt"), kNewQuestions);
    QVERIFY(AllButtonsEnabled(d));
    // Cancelled: the server tried is not kept.
    QCOMPARE(CConfig(ini).GetString("UPDATE", "Server:", "unset"), std::string("unset"));
}

QTEST_MAIN(UpdateHookupTest)
#include "update_hookup_test.moc"
