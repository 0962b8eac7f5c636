// The main dialog on a real X server (Xvfb with openbox, started by
// with-x11.sh): with no browser open it reports "Game Not Found", and a
// picture of it is saved for the README; shown a composed game in a browser
// window, it locates it and Show Hint marks an item's place on the panel;
// first started over the game, it moves beside it so the game's capture
// holds none of its pixels, and opens there again; the stop key typed from
// outside stops AutoPlay, and one another program
// holds is said on the status line; and Escape ends it, even after a menu or
// the options were used.

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "play/play_controller.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "state/game_phase.h"
#include "tests/app/dialog_fixture.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/practice_scenes.h"

namespace {

AppSetup X11Setup(SkinPack& pack, const QTemporaryDir& config) {
    AppSetup setup;
    setup.packFolder = pack.folder();
    setup.dataFolder = VELMORA_DATA_DIR "/";
    setup.configFolder = config.path().toStdString() + "/";
    setup.trayAvailable = [] { return false; };
    setup.dpi = 96;
    setup.platform = platform::OpenPlatform();
    return setup;
}

// The user's hand: xdotool from outside the program, while the dialog's
// events keep flowing.
void Hand(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    QVERIFY(xdotool.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 5000);
}

void ClickAt(QPoint screen) {
    Hand({"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

// The first practice scene with its first item on the bar, in a plain
// window of the picture's size at the screen's corner (no home icon:
// nothing asks for a resize), started in `browser`.
void ShowComposedScene(const QTemporaryDir& scratch, QProcess& browser) {
    ScreenSpec spec;
    spec.phase = kPhaseScene;
    spec.sceneIndex = 0;
    spec.itemNames = {skin::PracticeScenes().front().items.front().name};
    spec.homeIcon = false;
    TemplatePack templates(VELMORA_PACK_DIR);
    const std::string picture = scratch.path().toStdString() + "/game.bmp";
    QVERIFY(SaveBitmapFile(ComposeScreen(templates, spec), picture));
    browser.start(QStringLiteral(VELMORA_TEST_WINDOW),
                  {"--out", scratch.path() + "/window.log", "--undecorated", "--title", "practice",
                   "--geometry", "1280x800+0+0", "--bmp", QString::fromStdString(picture)});
    QVERIFY(browser.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(scratch.path() + "/window.log"), 5000);
}

} // namespace

class X11DialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void reportsGameNotFoundAndTakesAPicture();
    void locatesAComposedGameAndShowHintMarksAnItem();
    void opensBesideTheGameAndCapturesOnlyTheGame();
    void stopKeyTypedElsewhereStopsAutoPlay();
    void escapeEndsTheProgramAfterAMenuOrTheOptions_data();
    void escapeEndsTheProgramAfterAMenuOrTheOptions();
};

// A loaded machine (the browser test beside it) frames a new window slowly.
constexpr int kFramedWithinMs = 15000;

void X11DialogTest::reportsGameNotFoundAndTakesAPicture() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir config;
    SkinPack pack(VELMORA_PACK_DIR);
    AppSetup setup = X11Setup(pack, config);
    QVERIFY2(setup.platform->available(), setup.platform->problem.c_str());
    CBaseTemplateDlg dialog(pack, std::move(setup));
    dialog.move(40, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.TextLine(0), QStringLiteral("Game Not Found"), 5000);
    // The picture shows the buttons as the start-up data-file update leaves them.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.button(ButtonId::AutoPlay).isEnabled(), 10000);

    // The whole window as the desktop shows it, frame included, once the
    // window manager has framed it at its full size.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.width() > 100 &&
                                 dialog.frameGeometry().width() >= dialog.width() &&
                                 dialog.frameGeometry().height() >= dialog.height(),
                             kFramedWithinMs);
    QTest::qWait(300);
    const QRect frame = dialog.frameGeometry();
    const QPixmap shot =
        dialog.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(shot.width() >= dialog.width() && shot.height() >= dialog.height());
    QDir().mkpath(VELMORA_SCREENSHOT_DIR);
    const QString path = QStringLiteral(VELMORA_SCREENSHOT_DIR "/velmora.png");
    QVERIFY2(shot.save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
}

void X11DialogTest::locatesAComposedGameAndShowHintMarksAnItem() {
    const skin::SceneItem& item = skin::PracticeScenes().front().items.front();
    QTemporaryDir scratch;
    QProcess browser;
    ShowComposedScene(scratch, browser);
    if (QTest::currentTestFailed()) {
        return;
    }

    QTemporaryDir config;
    SkinPack pack(VELMORA_PACK_DIR);
    AppSetup setup = X11Setup(pack, config);
    QVERIFY2(setup.platform->available(), setup.platform->problem.c_str());
    CBaseTemplateDlg dialog(pack, std::move(setup));
    dialog.move(900, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.TextLine(0), QStringLiteral("Monitoring game..."), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.button(ButtonId::ShowHint).isEnabled(), 10000);

    QTest::mouseClick(&dialog.button(ButtonId::ShowHint), Qt::LeftButton);
    play::NerrowDisplay& panel = dialog.playController().panel();
    auto marked = [&panel] {
        for (const Point& p : panel.markers()) {
            if (p != kNoPoint) {
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(marked(), 5000);
    // The hint is the item's own place, counted from the game area's origin.
    const Point target = dialog.context().FirstTarget();
    const GameScreen& game = dialog.game();
    QCOMPARE(target.x - game.originX, item.at.x);
    QCOMPARE(target.y - game.originY, item.at.y);
    browser.terminate();
    browser.waitForFinished(3000);
}

void X11DialogTest::opensBesideTheGameAndCapturesOnlyTheGame() {
    QTemporaryDir scratch;
    QProcess browser;
    ShowComposedScene(scratch, browser);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QRect gameWindow(0, 0, 1280, 800);
    const Image picture = LoadBitmapFile(scratch.path().toStdString() + "/game.bmp");
    QCOMPARE(QSize(picture.width(), picture.height()), gameWindow.size());

    QTemporaryDir config;
    SkinPack pack(VELMORA_PACK_DIR);
    QPoint placed;
    {
        // A first start: Qt centres the window, over the game.
        CBaseTemplateDlg dialog(pack, X11Setup(pack, config));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.frameGeometry().intersects(gameWindow), 5000);
        QVERIFY(dialog.frameGeometry().left() > gameWindow.right());
        QTRY_COMPARE_WITH_TIMEOUT(dialog.TextLine(0), QStringLiteral("Monitoring game..."), 15000);
        // A later tick's capture is the game's own picture, none of velmora's.
        QTest::qWait(1200);
        const Image& capture = dialog.context().WindowCapture;
        QVERIFY(capture.width() > picture.width());
        QVERIFY(CropBitmap(capture, {0, 0, picture.width() - 1, picture.height() - 1}) == picture);
        placed = dialog.pos();
        // As Escape or the close box would.
        dialog.close();
    }
    // Started again, it opens where it was left.
    CBaseTemplateDlg again(pack, X11Setup(pack, config));
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // The window manager's frame may move it by a pixel.
    QTRY_VERIFY_WITH_TIMEOUT((again.pos() - placed).manhattanLength() <= 2, 3000);
    QVERIFY(!again.frameGeometry().intersects(gameWindow));
    browser.terminate();
    browser.waitForFinished(3000);
}

void X11DialogTest::stopKeyTypedElsewhereStopsAutoPlay() {
    QTemporaryDir config;
    SkinPack pack(VELMORA_PACK_DIR);
    {
        // Another program holds the chord: the status line says so, and
        // velmora runs on without it.
        auto other = platform::OpenPlatform();
        QVERIFY(other->stopKey->Register(*platform::ParseKeyChord("Ctrl+Alt+S")));
        CBaseTemplateDlg dialog(pack, X11Setup(pack, config));
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.TextLine(0),
                                  QStringLiteral("Stop key Ctrl+Alt+S is taken by another "
                                                 "program: choose another in Options"),
                                  2000);
    }

    QTemporaryDir scratch;
    QProcess browser;
    ShowComposedScene(scratch, browser);
    if (QTest::currentTestFailed()) {
        return;
    }

    CBaseTemplateDlg dialog(pack, X11Setup(pack, config));
    dialog.move(900, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.TextLine(0), QStringLiteral("Monitoring game..."), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.button(ButtonId::AutoPlay).isEnabled(), 10000);
    QVERIFY(dialog.playController().ToggleAutoPlay());
    QVERIFY(dialog.context().AutoPlayOn);
    // The user's hand, whichever window has the keyboard.
    Hand({"key", "ctrl+alt+s"});
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.context().AutoPlayOn, 2000);
    browser.terminate();
    browser.waitForFinished(3000);
}

void X11DialogTest::escapeEndsTheProgramAfterAMenuOrTheOptions_data() {
    QTest::addColumn<QString>("before");
    // Escape on an open menu leaves its title lit; one Escape more clears it.
    QTest::addColumn<int>("escapesToEnd");
    QTest::newRow("nothing") << "nothing" << 1;
    QTest::newRow("a menu opened and closed") << "menu" << 2;
    QTest::newRow("the options dialog used") << "options" << 1;
}

void X11DialogTest::escapeEndsTheProgramAfterAMenuOrTheOptions() {
    QFETCH(QString, before);
    QFETCH(int, escapesToEnd);
    QTemporaryDir config;
    SkinPack pack(VELMORA_PACK_DIR);
    CBaseTemplateDlg dialog(pack, X11Setup(pack, config));
    dialog.move(40, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QMenuBar* bar = dialog.menuBar();
    QAction* options = bar->actions().first();
    QMenu* menu = options->menu();
    if (before != "nothing") {
        ClickAt(bar->mapToGlobal(bar->actionGeometry(options).center()));
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    }
    if (before == "menu") {
        Hand({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    } else if (before == "options") {
        // The options dialog runs its own loop; the hand closes it from
        // there once it is in front.
        bool closing = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&closing] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!closing && modal && modal->isActiveWindow()) {
                closing = QProcess::startDetached(QStringLiteral("xdotool"), {"key", "Escape"});
            }
        });
        watch.start(100);
        QAction* item = menu->actions().first();
        ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
        QTRY_VERIFY_WITH_TIMEOUT(closing && !QApplication::activeModalWidget(), 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isActiveWindow(), 5000);
    QSignalSpy ended(&dialog, &QDialog::rejected);
    for (int i = 0; i < escapesToEnd; ++i) {
        QCOMPARE(ended.count(), 0);
        Hand({"key", "Escape"});
        QTest::qWait(200);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 2000);
}

QTEST_MAIN(X11DialogTest)
#include "x11_dialog_test.moc"
