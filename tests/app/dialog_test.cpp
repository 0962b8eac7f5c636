// The main dialog on Qt's offscreen platform: the layout rule for high
// resolutions, collapse and expand, the AutoPlay faces, a missing tray and a
// missing pack or data file.

#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/dialog_layout.h"
#include "tests/app/dialog_fixture.h"

namespace {

// The relative luminance of a colour on the screen, 0 for black to 1 for white.
double RelativeLuminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The settings file the dialog writes, whole.
std::string ReadIni(const std::string& folder) {
    std::ifstream in(folder + "Korvalen.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class DialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void layoutRuleByDpi_data();
    void layoutRuleByDpi();
    void textLinesFollowTheBottomEdge();
    void collapseAndExpand();
    void collapseWhileAutoPlayKeepsShowHintDisabled();
    void autoPlayFaces();
    void noTrayKeepsTheProgramRunning();
    void trayHidesAndRestores();
    void missingFilesShowAStatusLine_data();
    void missingFilesShowAStatusLine();
    void anUnwritableLogFileShowsAStatusLine();
    void aSkinPictureThatIsAFifoIsMissing();
};

void DialogTest::layoutRuleByDpi_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("showHint");
    QTest::newRow("96") << 96 << QSize(227, 328) << kPanelRect << kShowHintRect;
    QTest::newRow("120") << 120 << QSize(284, 410) << QRect(10, 14, 264, 221)
                         << QRect(9, 289, 130, 40);
    QTest::newRow("144") << 144 << QSize(341, 492) << QRect(12, 17, 317, 265)
                         << QRect(11, 347, 156, 48);
    QTest::newRow("192") << 192 << QSize(454, 656) << QRect(16, 22, 422, 354)
                         << QRect(14, 462, 208, 64);
}

void DialogTest::layoutRuleByDpi() {
    QFETCH(int, dpi);
    QFETCH(QSize, client);
    QFETCH(QRect, panel);
    QFETCH(QRect, showHint);
    DialogFixture f(false, dpi);
    // The skin area is the skin at the screen's factor, below the menu bar.
    QCOMPARE(f.dialog->clientArea().size(), client);
    QVERIFY(f.dialog->menuBar() != nullptr);
    QCOMPARE(f.dialog->clientArea().y(), f.dialog->menuBar()->height());
    QCOMPARE(f.dialog->height(), f.dialog->menuBar()->height() + f.dialog->clientArea().height());
    QCOMPARE(f.dialog->panel().geometry(), panel);
    QCOMPARE(f.dialog->button(ButtonId::ShowHint).geometry(), showHint);
    const QRect collapse = ScaledRect(kCollapseRect, dpi / 96.0);
    QCOMPARE(f.dialog->button(ButtonId::Collapse).geometry(), collapse);
    QCOMPARE(DialogDpi(120, 121), 120);
    // Collapsing takes 232 pixels at the same factor, so the buttons and the
    // bottom strip stay on their skin slots.
    const int collapseHeight = static_cast<int>(std::lround(232 * dpi / 96.0));
    f.dialog->ToggleCollapse();
    QCOMPARE(f.dialog->clientArea().height(), client.height() - collapseHeight);
    QCOMPARE(f.dialog->button(ButtonId::Collapse).pos(),
             collapse.topLeft() - QPoint(0, collapseHeight));
}

void DialogTest::textLinesFollowTheBottomEdge() {
    QCOMPARE(*TextLineRect(0, 227, 328), QRect(QPoint(9, 309), QPoint(152, 326)));
    QCOMPARE(*TextLineRect(2, 227, 328), QRect(QPoint(9, 196), QPoint(111, 209)));
    QCOMPARE(*TextLineRect(1, 227, 96), QRect(QPoint(168, 77), QPoint(227, 92)));
    QVERIFY(!TextLineRect(5, 227, 328));
    DialogFixture f;
    QVERIFY(!f.dialog->SetTextLine(5, QStringLiteral("x"), true));
    QVERIFY(f.dialog->SetTextLine(4, QStringLiteral("Tokens: 7"), true));
    QCOMPARE(f.dialog->TextLine(4), QStringLiteral("Tokens: 7"));
}

void DialogTest::collapseAndExpand() {
    DialogFixture f;
    CBaseTemplateDlg& d = *f.dialog;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QImage skin = f.pack.Picture(kSkinBitmap);
    QVERIFY(!skin.isNull());

    QTest::mouseClick(&d.button(ButtonId::Collapse), Qt::LeftButton);
    QCOMPARE(d.clientArea().size(), QSize(227, 328 - 232));
    QVERIFY(!d.panel().isVisible());
    QVERIFY(!d.expanded());
    QCOMPARE(d.button(ButtonId::PlayHint).pos(), kPlayHintRect.topLeft() - QPoint(0, 232));
    QCOMPARE(d.button(ButtonId::Collapse).pos(), kCollapseRect.topLeft() - QPoint(0, 232));
    QVERIFY(!d.button(ButtonId::ShowHint).isEnabled());
    QCOMPARE(DrawnFace(d.button(ButtonId::Collapse)), VisibleFace(f.pack, 141));
    // The window shows the skin from its row 232: compare a strip of the
    // bottom area, away from the buttons and the text.
    const QImage shown = d.clientArea().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 68, 227, 2), skin.copy(0, 300, 227, 2));

    QTest::mouseClick(&d.button(ButtonId::Collapse), Qt::LeftButton);
    QCOMPARE(d.clientArea().size(), QSize(227, 328));
    QVERIFY(d.panel().isVisible());
    QVERIFY(d.expanded());
    QCOMPARE(d.button(ButtonId::PlayHint).pos(), kPlayHintRect.topLeft());
    QVERIFY(d.button(ButtonId::ShowHint).isEnabled());
    QCOMPARE(DrawnFace(d.button(ButtonId::Collapse)), VisibleFace(f.pack, 138));
}

void DialogTest::collapseWhileAutoPlayKeepsShowHintDisabled() {
    DialogFixture f;
    CBaseTemplateDlg& d = *f.dialog;
    d.ShowAutoPlayState(true);
    d.ToggleCollapse();
    d.ToggleCollapse();
    QVERIFY(!d.button(ButtonId::ShowHint).isEnabled());
    d.ShowAutoPlayState(false);
    QVERIFY(d.button(ButtonId::ShowHint).isEnabled());
}

void DialogTest::autoPlayFaces() {
    DialogFixture f;
    CBaseTemplateDlg& d = *f.dialog;
    CBitmapBtn& autoPlay = d.button(ButtonId::AutoPlay);
    CBitmapBtn& playHint = d.button(ButtonId::PlayHint);
    CBitmapBtn& showHint = d.button(ButtonId::ShowHint);
    // The default button starts with its hover face.
    QCOMPARE(DrawnFace(showHint), VisibleFace(f.pack, 148));
    QCOMPARE(DrawnFace(autoPlay), VisibleFace(f.pack, 150));

    d.ShowAutoPlayState(true);
    QCOMPARE(DrawnFace(autoPlay), VisibleFace(f.pack, 153));
    QVERIFY(!playHint.isEnabled());
    QVERIFY(!showHint.isEnabled());
    QCOMPARE(DrawnFace(playHint), VisibleFace(f.pack, 162));
    // Still lit from the start, but disabled: it must not look pressable.
    QVERIFY(showHint.hover());
    QCOMPARE(DrawnFace(showHint), VisibleFace(f.pack, 163));

    d.ShowAutoPlayState(false);
    QCOMPARE(DrawnFace(autoPlay), VisibleFace(f.pack, 150));
    QVERIFY(playHint.isEnabled());
    QVERIFY(showHint.isEnabled());
    QCOMPARE(DrawnFace(playHint), VisibleFace(f.pack, 144));
    // The start-up hover comes back until the mouse has passed.
    QCOMPARE(DrawnFace(showHint), VisibleFace(f.pack, 148));
    // Lit by the mouse, then disabled while the pointer left: no hover face
    // is left behind.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), playHint.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&playHint, &enter);
    QCOMPARE(DrawnFace(playHint), VisibleFace(f.pack, 145));
    d.ShowAutoPlayState(true);
    QCursor::setPos(d.mapToGlobal(QPoint(-50, -50)));
    d.ShowAutoPlayState(false);
    QCOMPARE(DrawnFace(playHint), VisibleFace(f.pack, 144));
    // The pressed face while the mouse button is held.
    autoPlay.setDown(true);
    QCOMPARE(DrawnFace(autoPlay), VisibleFace(f.pack, 152));
}

void DialogTest::noTrayKeepsTheProgramRunning() {
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/",
                    "[GENERAL]\nMinimizeToTray:=1\n");
    CBaseTemplateDlg& d = *f.dialog;
    QVERIFY(d.context().MinimizeToTray);
    QSignalSpy finished(&d, &QDialog::finished);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.trayIcon() == nullptr);
    d.showMinimized();
    QTest::qWait(300);
    // An ordinary minimise: the window is not hidden away with nowhere to return from.
    QVERIFY(d.isVisible());
    QVERIFY(!d.timers().IsArmed(kTrayTimer));
    QCOMPARE(finished.count(), 0);
    d.showNormal();
    QTRY_VERIFY(d.timers().IsArmed(104));
}

void DialogTest::trayHidesAndRestores() {
    DialogFixture f(true, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/",
                    "[GENERAL]\nMinimizeToTray:=1\n");
    CBaseTemplateDlg& d = *f.dialog;
    QVERIFY(d.trayIcon() != nullptr);
    QVERIFY(!d.trayIcon()->isVisible());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 2000);
    QVERIFY(d.trayIcon()->isVisible());
    const QStringList items = [&] {
        QStringList texts;
        for (QAction* a : d.trayIcon()->contextMenu()->actions()) {
            if (!a->isSeparator()) {
                texts << a->text();
            }
        }
        return texts;
    }();
    QCOMPARE(items, (QStringList{"Restore", "Options", "Exit"}));

    d.RestoreFromTray();
    QVERIFY(d.isVisible());
    QVERIFY(!d.trayIcon()->isVisible());
    // Back where it was, not centred anew.
    d.move(123, 45);
    d.HideToTray();
    d.RestoreFromTray();
    QCOMPARE(d.pos(), QPoint(123, 45));
    QVERIFY(ReadIni(f.configFolder()).find("WindowX:=123") != std::string::npos);

    // Exit closes the dialog, which ends the program.
    QSignalSpy finished(&d, &QDialog::finished);
    d.trayIcon()->contextMenu()->actions().last()->trigger();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!d.trayIcon()->isVisible());
}

void DialogTest::missingFilesShowAStatusLine_data() {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no pack") << "/nonexistent/pack" << VELMORA_DATA_DIR "/" << kPackMissingStatus
                             << "no pack in /nonexistent/pack";
    // A damaged archive or manifest: no pack is used, and the log says why.
    QTest::newRow("damaged zip") << VELMORA_TEST_DATA "/damaged-pack.zip" << VELMORA_DATA_DIR "/"
                                 << kPackUnreadableStatus << "is not a usable pack: not a zip";
    QTest::newRow("bad manifest") << VELMORA_TEST_DATA "/bad-manifest-pack" << VELMORA_DATA_DIR "/"
                                  << kPackManifestUnreadableStatus
                                  << "format 7 is newer than this program reads";
    QTest::newRow("no question file")
        << VELMORA_PACK_DIR << "/nonexistent/data/" << kQuestionsMissingStatus
        << "no question file /nonexistent/data/questions.txt";
}

void DialogTest::missingFilesShowAStatusLine() {
    QFETCH(QString, pack);
    QFETCH(QString, data);
    QFETCH(QString, status);
    QFETCH(QString, logged);
    LogLines log;
    DialogFixture f(false, 96, pack.toStdString(), data.toStdString());
    CBaseTemplateDlg& d = *f.dialog;
    QCOMPARE(d.TextLine(0), status);
    QVERIFY2(log.Has(logged.toStdString()), qPrintable(logged));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The monitor keeps the reason up, and the dialog still works.
    QTest::qWait(700);
    QCOMPARE(d.TextLine(0), status);
    QVERIFY(d.isVisible());
    // The reason can be read: its letters stand out from what is behind them
    // by at least 4.5:1, pack or none.
    const QImage shot = d.clientArea().grab().toImage();
    const QRect line = *TextLineRect(0, shot.width(), shot.height());
    double darkest = 1.0;
    double lightest = 0.0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x) {
            const double l = RelativeLuminance(shot.pixelColor(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    }
    QVERIFY2((lightest + 0.05) / (darkest + 0.05) >= 4.5,
             qPrintable(QStringLiteral("contrast %1").arg((lightest + 0.05) / (darkest + 0.05))));
    d.ToggleCollapse();
    QVERIFY(!d.expanded());
}

// Nothing is lost but the file: the lines still reach stderr, and the user is told.
void DialogTest::anUnwritableLogFileShowsAStatusLine() {
    QTemporaryDir folder;
    const std::string logPath = folder.path().toStdString() + "/no-such-folder/velmora.log";
    logging::SetLogFile(logPath);
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", {}, false);
    logging::SetLogFile("");
    QCOMPARE(f.dialog->TextLine(0), QString::fromUtf8(kLogFileFailedStatus));
    f.WaitForDataUpdate();
}

// The picture is read in a child that an alarm ends, so a blocking open
// fails the test instead of hanging it.
void DialogTest::aSkinPictureThatIsAFifoIsMissing() {
    constexpr unsigned kHangSeconds = 10;
    QTemporaryDir folder;
    const std::string pack = folder.path().toStdString();
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("skin")));
    QCOMPARE(::mkfifo((pack + "/skin/1.bmp").c_str(), 0666), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::alarm(kHangSeconds);
        LogLines log;
        SkinPack skin(pack);
        const bool refused = skin.Picture(1).isNull() && skin.Missing().count(1) == 1 &&
                             log.Has("skin picture 1 missing or unreadable");
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(!WIFSIGNALED(status), "it hung on the FIFO");
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

QTEST_MAIN(DialogTest)
#include "dialog_test.moc"
