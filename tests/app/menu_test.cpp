// The menu bar, the tray menu, the About box and the support operations on
// Qt's offscreen platform: every command reaches its action, the About box's
// links open their pages and nothing between them, an address that is no web
// page is refused, and the bug-report window pauses the monitor.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/bug_report_dlg.h"
#include "settings/config.h"
#include "settings/own_keys.h"
#include "tests/app/dialog_fixture.h"

namespace {

// The items of a menu as "id text", separators as "-".
QStringList Items(const QList<QAction*>& actions) {
    QStringList items;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            items << QStringLiteral("-");
        } else if (a->menu()) {
            // A submenu is flattened into one string, its title and a colon followed by its own
            // items joined with commas, so a bar menu holding one command reads "&Rooms:32778
            // Pogo". The recursion handles menus nested to whatever depth.
            items << a->text() + QStringLiteral(":") + Items(a->menu()->actions()).join(", ");
        } else {
            // The id is the number kept in the action's data. An action without data would show as
            // 0, so a command that lost its id fails the comparison too.
            items << QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->text());
        }
    }
    return items;
}

// Runs trigger; the title of the modal dialog it opened (closed again at
// once), or empty when none opened.
QString ModalTitle(const std::function<void()>& trigger) {
    QString title;
    // The timer has to be queued before the trigger runs: a modal dialog blocks inside trigger()
    // in its own event loop, and only that loop can fire the timer. Rejecting the dialog there
    // lets trigger() return.
    QTimer::singleShot(0, [&title] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = modal->windowTitle();
            modal->reject();
        }
    });
    trigger();
    // When no modal opened, the timer is still pending here. Running it now matters because the
    // lambda holds a reference to title, which dies when this function returns.
    QCoreApplication::processEvents();
    return title;
}

QWidget* VisibleWindow(const QString& title) {
    // The title must match exactly and hidden windows are skipped, so a window that was built but
    // never shown gives null.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) {
            return w;
        }
    }
    return nullptr;
}

void Click(QWidget& w, QPoint at) {
    // The move comes first so that the widget gets a mouse move at this point before the press;
    // the About test reads the cursor shape after each click.
    QTest::mouseMove(&w, at);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// The slots share no members: each builds the fixture or window it needs, so one test's settings
// and opened pages cannot reach the next. Qt Test feeds the rows of the _data slot to the slot of
// the same name without the suffix.
class MenuTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void menusCarryEveryCommand();
    void everyCommandReachesItsAction_data();
    void everyCommandReachesItsAction();
    void learnFromMyPlayIsTickedAndSaved();
    void aboutLinksOpenTheirPagesAndNothingBetween();
    void addressesThatAreNoWebPagesAreRefused();
    void bugReportWindowPausesTheMonitor();
    void bugReportIsCopiedAndSavedWhole();
};

void MenuTest::menusCarryEveryCommand() {
    DialogFixture f(true);
    // The comparison covers ids, wording, ampersands, separators and order, so a change to the
    // menu bar has to be made here as well.
    QCOMPARE(Items(f.dialog->menuBar()->actions()),
             (QStringList{"&Options:32771 Program options, 32792 Check for data updates, "
                          "32793 Learn from my play, -, 32772 Request a feature",
                          "&Rooms:32778 Pogo",
                          "&Help:32774 About Velmora, -, 32775 Website, 32781 Instructions, -, "
                          "32777 &Submit a bug report"}));
    QCOMPARE(Items(f.dialog->trayIcon()->contextMenu()->actions()),
             (QStringList{"32789 Restore", "-", "32791 Options", "-", "57665 Exit"}));
}

void MenuTest::learnFromMyPlayIsTickedAndSaved() {
    DialogFixture f(true, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/",
                    "[VELMORA]\nLearnFromPlay:=1\n");
    CBaseTemplateDlg& d = *f.dialog;
    QAction* item = FindCommand(d.menuBar(), Command::LearnFromPlay);
    QVERIFY(item);
    QVERIFY(item->isCheckable());
    // The saved setting is shown at start; each choice flips it and is saved.
    QVERIFY(item->isChecked());
    QVERIFY(d.context().LearnFromPlay);
    // The setting starts as 1, so the first trigger must give false and the second true. Starting
    // this list with true would fail.
    for (const bool on : {false, true}) {
        item->trigger();
        QCOMPARE(item->isChecked(), on);
        QCOMPARE(d.context().LearnFromPlay, on);
        // A new CConfig is made in each pass to look at the settings file rather than the dialog's
        // own state. The default of -1 equals neither 0 nor 1, so a key that was not written
        // fails.
        QCOMPARE(CConfig(f.configFolder() + "Korvalen.ini")
                     .GetInt(keys::kVelmoraSection, keys::kLearnFromPlayKey, -1),
                 on ? 1 : 0);
    }
}

// The kind column picks the checks, and expected changes meaning with it: a window title for
// "modal" and "window", an address for "page", a piece of a log line for "log", and nothing for
// "restore" and "exit".
void MenuTest::everyCommandReachesItsAction_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Program options") << 32771 << "modal"
                                     << "Program options";
    QTest::newRow("tray Options") << 32791 << "modal"
                                  << "Program options";
    QTest::newRow("About Velmora") << 32774 << "modal"
                                   << "About Velmora";
    QTest::newRow("Request a feature") << 32772 << "page" << kDefaultFeatureRequest;
    QTest::newRow("Pogo") << 32778 << "page" << kDefaultGamePage;
    QTest::newRow("Website") << 32775 << "page" << kDefaultWebsite;
    QTest::newRow("Instructions") << 32781 << "window"
                                  << "Velmora Instructions";
    QTest::newRow("Submit a bug report") << 32777 << "window"
                                         << "Send Bug Report";
    QTest::newRow("Check for data updates") << 32792 << "log"
                                            << "no update server";
    QTest::newRow("Restore") << 32789 << "restore"
                             << "";
    QTest::newRow("Exit, hidden in the tray") << 57665 << "exit"
                                              << "";
}

void MenuTest::everyCommandReachesItsAction() {
    QFETCH(int, id);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    LogLines log;
    DialogFixture f(true);
    CBaseTemplateDlg& d = *f.dialog;
    // The menu bar is searched first and the tray menu second, since Restore, the tray's Options
    // (32791) and Exit are found only in the tray menu.
    QAction* action = FindCommand(d.menuBar(), Command(id));
    if (!action) {
        action = FindCommand(d.trayIcon()->contextMenu(), Command(id));
    }
    QVERIFY(action);
    QSignalSpy finished(&d, &QDialog::finished);
    d.show();
    // These two commands start from a hidden window. Otherwise the visibility check after Restore
    // would pass without the command doing anything.
    if (kind == "restore" || kind == "exit") {
        d.HideToTray();
    }

    // Commands of every kind go through ModalTitle, so an unexpected modal dialog is closed and
    // reported by its title instead of blocking the test.
    const QString modal = ModalTitle([action] { action->trigger(); });

    if (kind == "modal") {
        QCOMPARE(modal, expected);
    } else {
        QVERIFY2(modal.isEmpty(), qPrintable(modal));
    }
    // Checked for every kind: a page command opens exactly its one address, and the others open
    // none.
    QCOMPARE(f.opened, kind == "page" ? std::vector<QString>{expected} : std::vector<QString>{});
    if (kind == "window") {
        QVERIFY(VisibleWindow(expected));
    } else if (kind == "log") {
        // The update run writes its line from its own thread.
        QTRY_VERIFY_WITH_TIMEOUT(log.Has(expected.toStdString()), 5000);
    } else if (kind == "restore") {
        QVERIFY(d.isVisible());
        QVERIFY(!d.trayIcon()->isVisible());
    }
    // Only Exit may finish the main dialog; closing a modal opened from it must leave the count at
    // 0.
    QCOMPARE(finished.count(), kind == "exit" ? 1 : 0);
    if (kind == "exit") {
        QVERIFY(!d.trayIcon()->isVisible());
    }
}

void MenuTest::aboutLinksOpenTheirPagesAndNothingBetween() {
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/",
                    "[VELMORA]\nWebsite:=https://site.test/\nSupportPage:=https://site.test/help\n"
                    "SupportEmail:=help@site.test\n");
    // Pages opened through the dialog's support object are recorded in f.opened. The box is
    // declared after the fixture, so it is destroyed before the pack and support object it was
    // given.
    CAboutDlg about(f.pack, f.dialog->support(), nullptr);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Velmora"));
    QCOMPARE(about.websiteText(), QStringLiteral("https://site.test/"));
    QCOMPARE(about.contactText(), QStringLiteral("help@site.test"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    const QRect website = about.websiteLinkRect();
    const QRect contact = about.contactLinkRect();
    // The midpoint below is only a point between the links if the contact link lies to the left of
    // the website link.
    QVERIFY(contact.right() < website.left());
    const QPoint between((contact.right() + website.left()) / 2, website.center().y());
    Click(about, between);
    QVERIFY(f.opened.empty());
    QCOMPARE(about.cursor().shape(), Qt::ArrowCursor);

    Click(about, website.center());
    QCOMPARE(about.cursor().shape(), Qt::PointingHandCursor);
    // The contact link shows the e-mail address but opens SupportPage, which is why the second
    // recorded address is the help page.
    Click(about, contact.center());
    QCOMPARE(f.opened, (std::vector<QString>{"https://site.test/", "https://site.test/help"}));

    // The links are painted in blue.
    const QImage shown = about.grab().toImage();
    // One pure blue pixel inside the website link is enough, and both loops stop at it.
    bool blue = false;
    for (int y = website.top(); y <= website.bottom() && !blue; ++y) {
        for (int x = website.left(); x <= website.right() && !blue; ++x) {
            blue = shown.pixelColor(x, y) == QColor(0, 0, 255);
        }
    }
    QVERIFY(blue);
}

void MenuTest::addressesThatAreNoWebPagesAreRefused() {
    LogLines log;
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/",
                    "[VELMORA]\nGamePage:=file:///etc/passwd\nWebsite:=/usr/bin/xterm\n"
                    "FeatureRequest:=\n");
    CBaseTemplateDlg& d = *f.dialog;
    for (Command id : {Command::GamePage, Command::Website, Command::RequestAFeature}) {
        FindCommand(d.menuBar(), id)->trigger();
    }
    QVERIFY(f.opened.empty());
    // Each log line names both the address and its purpose, which ties every refusal to the
    // command that caused it.
    QVERIFY(log.Has("refused to open \"file:///etc/passwd\" for the game's page"));
    QVERIFY(log.Has("refused to open \"/usr/bin/xterm\" for the web site"));
    QVERIFY(log.Has("refused to open \"\" for the feature request page"));
}

void MenuTest::bugReportWindowPausesTheMonitor() {
    DialogFixture f;
    CBaseTemplateDlg& d = *f.dialog;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Waiting for this status first shows that the monitor is running, so the quiet period later
    // can be put down to the open report window.
    QTRY_COMPARE(d.TextLine(0), QStringLiteral("Game Not Found"));

    FindCommand(d.menuBar(), Command::SubmitBugReport)->trigger();
    CBugReportDlg* report = d.support().bugReportWindow();
    QVERIFY(report);
    QVERIFY(report->isWindow());
    QCOMPARE(report->windowTitle(), QStringLiteral("Send Bug Report"));
    // The field is found by its object name; findChild gives null for an unknown name, so renaming
    // the field would crash here.
    const QString details = report->findChild<QPlainTextEdit*>("details")->toPlainText();
    QVERIFY2(details.contains("Source: hlpmenu") && details.contains("Game window: none known"),
             qPrintable(details));

    // Asked again, the same window comes forward.
    FindCommand(d.menuBar(), Command::SubmitBugReport)->trigger();
    QCOMPARE(d.support().bugReportWindow(), report);

    // Monitor ticks come every 500 ms; none may touch the status line.
    d.SetTextLine(0, QStringLiteral("as it was"), true);
    // 1200 ms spans two 500 ms ticks, at 500 and 1000, so a monitor still running would have
    // replaced the marker text.
    QTest::qWait(1200);
    QCOMPARE(d.TextLine(0), QStringLiteral("as it was"));

    report->close();
    // Once the report window is gone, the monitor must write its status over the marker, which
    // proves that the pause ended.
    QTRY_VERIFY(!d.support().bugReportWindow());
    QTRY_COMPARE(d.TextLine(0), QStringLiteral("Game Not Found"));
}

void MenuTest::bugReportIsCopiedAndSavedWhole() {
    QTemporaryDir dir;
    // The window is built straight from these facts, with no main dialog behind it.
    play::BugReportFacts facts;
    facts.source = "hlpmenu";
    facts.signature = std::string(39, '.');
    facts.logTail = "app: status: Game Not Found\n";
    CBugReportDlg report(facts, nullptr);
    report.findChild<QPlainTextEdit*>("description")->setPlainText("It stopped.");
    // This copy is the reference for both saves: the file must equal it, and the report must still
    // equal it after the failed save.
    const QString text = report.ReportText();
    QVERIFY(text.contains("It stopped.") && text.contains(QString(39, '.')) &&
            text.contains("app: status: Game Not Found"));

    const QString path = dir.path() + "/report.txt";
    QVERIFY(report.SaveTo(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), text);

    // A folder that is not there: the window says why, and nothing is lost.
    LogLines log;
    QVERIFY(!report.SaveTo(dir.path() + "/missing/report.txt"));
    QVERIFY(report.Notice().startsWith("Not saved"));
    QVERIFY(log.Has("cannot save the bug report"));
    QCOMPARE(report.ReportText(), text);
}

// QTEST_MAIN supplies main() with an application object. The moc file is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(MenuTest)
#include "menu_test.moc"
