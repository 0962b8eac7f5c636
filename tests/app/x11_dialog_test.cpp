// The main dialog on a real X server (Xvfb with openbox, started by
// with-x11.sh): with no browser open it reports "Game Not Found", and a
// picture of it is saved for the README.

#include <QDir>
#include <QScreen>
#include <QTest>

#include "tests/app/dialog_fixture.h"

class X11DialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void reportsGameNotFoundAndTakesAPicture();
};

void X11DialogTest::reportsGameNotFoundAndTakesAPicture() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir config;
    SkinPack pack(VELMORA_PACK_DIR);
    AppSetup setup;
    setup.packFolder = pack.folder();
    setup.dataFolder = VELMORA_DATA_DIR "/";
    setup.configFolder = config.path().toStdString() + "/";
    setup.trayAvailable = [] { return false; };
    setup.dpi = 96;
    setup.platform = platform::OpenPlatform();
    QVERIFY2(setup.platform->available(), setup.platform->problem.c_str());
    CBaseTemplateDlg dialog(pack, std::move(setup));
    dialog.move(40, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.TextLine(0), QStringLiteral("Game Not Found"), 5000);

    // The whole window as the desktop shows it, frame included.
    QTest::qWait(300);
    const QRect frame = dialog.frameGeometry();
    const QPixmap shot =
        dialog.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(!shot.isNull());
    QDir().mkpath(VELMORA_SCREENSHOT_DIR);
    const QString path = QStringLiteral(VELMORA_SCREENSHOT_DIR "/velmora.png");
    QVERIFY2(shot.save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
}

QTEST_MAIN(X11DialogTest)
#include "x11_dialog_test.moc"
