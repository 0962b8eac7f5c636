// The main dialog drawn on screens of 96, 120, 144 and 192 dots per inch,
// with Qt's own scaling on (a device pixel ratio) and off (a larger font
// resolution): the picture, checked by pixels, is the 96 dots-per-inch skin
// scaled, with the statistics clear of every button. A screen's resolution
// is fixed when Qt starts, so each case draws in a process of its own on the
// offscreen platform, and this process checks what it drew. Moved to a
// monitor of other dots per inch, the dialog takes that monitor's layout.

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "app/dialog_layout.h"
#include "tests/app/dialog_fixture.h"

namespace {

// argv[1] of a drawing process; argv[2] is the folder its pictures go to.
constexpr const char* kDrawOption = "--draw-into";
// argv[1] of a process whose dialog goes from monitor to monitor; argv[2] is
// the file its sizes go to.
constexpr const char* kMoveOption = "--move-between-monitors";

const std::array<ButtonId, 4> kButtons = {ButtonId::ShowHint, ButtonId::PlayHint,
                                          ButtonId::AutoPlay, ButtonId::Collapse};

QString ButtonFile(ButtonId id) {
    return QStringLiteral("without-%1.png").arg(static_cast<int>(id));
}

QImage Grab(QWidget& area) {
    return area.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The drawing process: the dialog on the screen it was started on, its skin
// area saved whole, without each button in turn, and with and without the
// statistics (buttons hidden, so text under a button would show).
int DrawInto(const QString& folder) {
    DialogFixture f(false, std::nullopt, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", {}, false);
    CBaseTemplateDlg& d = *f.dialog;
    // The start-up data-file update disables the buttons until it ends.
    if (!QTest::qWaitFor([&d] { return !d.UpdateBusy(); }, 10000)) {
        return 1;
    }
    QCoreApplication::sendPostedEvents();
    d.show();
    if (!QTest::qWaitForWindowExposed(&d)) {
        return 1;
    }
    QWidget& area = d.clientArea();
    d.SetTextLine(2, QStringLiteral("Rounds: 88"), true);
    d.SetTextLine(3, QStringLiteral("HiScore: 8888"), true);
    d.SetTextLine(4, QStringLiteral("Tokens: 888"), true);
    bool saved = Grab(area).save(folder + "/whole.png");
    for (ButtonId id : kButtons) {
        d.button(id).hide();
        saved = saved && Grab(area).save(folder + "/" + ButtonFile(id));
        d.button(id).show();
    }
    for (ButtonId id : kButtons) {
        d.button(id).hide();
    }
    saved = saved && Grab(area).save(folder + "/stats.png");
    for (int line : {2, 3, 4}) {
        d.SetTextLine(line, QString(), true);
    }
    saved = saved && Grab(area).save(folder + "/nostats.png");
    return saved ? 0 : 1;
}

// The moving process: the skin area's size on the first screen, on the
// second and on the first again, one "width height" line each.
int MoveBetweenMonitors(const QString& file) {
    DialogFixture f(false, std::nullopt, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", {}, false);
    CBaseTemplateDlg& d = *f.dialog;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 || !d.windowHandle()) {
        return 1;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        return 1;
    }
    for (QScreen* screen : {screens[0], screens[1], screens[0]}) {
        d.windowHandle()->setScreen(screen);
        QCoreApplication::processEvents();
        const QSize size = d.clientArea().size();
        out.write(QStringLiteral("%1 %2\n").arg(size.width()).arg(size.height()).toUtf8());
    }
    return 0;
}

// The smallest rectangle holding every pixel where a and b differ; null when none.
QRect Differences(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

bool Near(QRgb a, QRgb b) {
    constexpr int kToleranceLevels = 4;
    return std::abs(qRed(a) - qRed(b)) <= kToleranceLevels &&
           std::abs(qGreen(a) - qGreen(b)) <= kToleranceLevels &&
           std::abs(qBlue(a) - qBlue(b)) <= kToleranceLevels;
}

// A 96 dots-per-inch rectangle at the device scale, grown by a pixel of
// rounding on every side.
QRect Device(const QRect& rect, double scale) {
    const auto at = [scale](int px) { return static_cast<int>(std::floor(px * scale)); };
    return QRect(QPoint(at(rect.left()) - 1, at(rect.top()) - 1),
                 QPoint(at(rect.right() + 1) + 1, at(rect.bottom() + 1) + 1));
}

} // namespace

class DpiTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void theSkinScalesWholeAndNothingOverlaps_data();
    void theSkinScalesWholeAndNothingOverlaps();
    void theLayoutFollowsTheMonitor();
};

void DpiTest::theSkinScalesWholeAndNothingOverlaps_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("qtScales");
    for (int dpi : {96, 120, 144, 192}) {
        for (bool qtScales : {false, true}) {
            const QString name =
                QStringLiteral("%1 dpi, Qt scaling %2").arg(dpi).arg(qtScales ? "on" : "off");
            QTest::newRow(qPrintable(name)) << dpi << qtScales;
        }
    }
}

void DpiTest::theSkinScalesWholeAndNothingOverlaps() {
    QFETCH(int, dpi);
    QFETCH(bool, qtScales);
    QTemporaryDir folder;
    // One offscreen screen of that resolution; with Qt's scaling on, Qt
    // turns it into a device pixel ratio and reports 96 to the program.
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile json(config);
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(QStringLiteral("{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": "
                              "1920, \"height\": 1200, \"logicalDpi\": %1}]}")
                   .arg(dpi)
                   .toUtf8());
    json.close();
    QProcess draw;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), qtScales ? "1" : "0");
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_FONT_DPI"));
    draw.setProcessEnvironment(env);
    draw.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    draw.start(QCoreApplication::applicationFilePath(), {kDrawOption, folder.path()});
    QVERIFY(draw.waitForFinished(60000));
    QCOMPARE(draw.exitCode(), 0);

    const QImage whole(folder.filePath(QStringLiteral("whole.png")));
    const QImage stats(folder.filePath(QStringLiteral("stats.png")));
    const QImage noStats(folder.filePath(QStringLiteral("nostats.png")));
    SkinPack pack(VELMORA_PACK_DIR);
    const QImage skin = pack.Picture(kSkinBitmap).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!whole.isNull() && !skin.isNull());

    // In device pixels the window is the 96 dots-per-inch layout at dpi / 96,
    // whoever scales.
    const double scale = dpi / 96.0;

    // The statistics text under no button, by the pixels each one draws (the
    // text was drawn with the buttons hidden, so none covers it).
    const QRect text = Differences(stats, noStats);
    QVERIFY2(!text.isEmpty(), "the statistics drew nothing");
    const std::map<ButtonId, QRect> slots = {{ButtonId::ShowHint, kShowHintRect},
                                             {ButtonId::PlayHint, kPlayHintRect},
                                             {ButtonId::AutoPlay, kAutoPlayRect},
                                             {ButtonId::Collapse, kCollapseRect}};
    for (ButtonId id : kButtons) {
        const QRect drawn = Differences(whole, QImage(folder.filePath(ButtonFile(id))));
        QVERIFY2(!drawn.isEmpty(), "a button drew nothing");
        QVERIFY2(!drawn.intersects(text), "a button lies over the statistics");
        QVERIFY(Device(slots.at(id), scale).contains(drawn));
    }
    // The text on the skin's STATS area, scaled.
    const QRect statsArea = Device(QRect(QPoint(9, 196), QPoint(222, 222)), scale);
    QVERIFY2(statsArea.contains(text), qPrintable(QStringLiteral("statistics at %1,%2 %3x%4")
                                                      .arg(text.x())
                                                      .arg(text.y())
                                                      .arg(text.width())
                                                      .arg(text.height())));
    const QSize expected(static_cast<int>(std::lround(skin.width() * scale)),
                         static_cast<int>(std::lround(skin.height() * scale)));
    QVERIFY2(std::abs(whole.width() - expected.width()) <= 1 &&
                 std::abs(whole.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("skin area %1x%2, expected %3x%4")
                            .arg(whole.width())
                            .arg(whole.height())
                            .arg(expected.width())
                            .arg(expected.height())));

    // Away from edges (where the skin changes slowly), every skin pixel sits
    // at its scaled place: the skin fills the window at its factor.
    constexpr int kStepPx = 6;
    constexpr int kFlatRadiusPx = 2;
    int checked = 0;
    for (int y = kFlatRadiusPx; y < skin.height() - kFlatRadiusPx; y += kStepPx) {
        for (int x = kFlatRadiusPx; x < skin.width() - kFlatRadiusPx; x += kStepPx) {
            const QRgb colour = skin.pixel(x, y);
            bool flat = true;
            for (int dy = -kFlatRadiusPx; dy <= kFlatRadiusPx && flat; ++dy) {
                for (int dx = -kFlatRadiusPx; dx <= kFlatRadiusPx && flat; ++dx) {
                    flat = Near(skin.pixel(x + dx, y + dy), colour);
                }
            }
            const QPoint at(static_cast<int>((x + 0.5) * scale),
                            static_cast<int>((y + 0.5) * scale));
            // The status line and the clock hold text in every picture.
            bool covered = !stats.rect().contains(at) || text.contains(at) ||
                           Device(QRect(QPoint(9, 309), QPoint(227, 326)), scale).contains(at);
            for (ButtonId id : kButtons) {
                covered = covered || Device(slots.at(id), scale).contains(at);
            }
            if (!flat || covered) {
                continue;
            }
            ++checked;
            QVERIFY2(Near(stats.pixel(at), colour),
                     qPrintable(QStringLiteral("skin pixel %1,%2 not at %3,%4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(at.x())
                                    .arg(at.y())));
        }
    }
    QVERIFY(checked > 100);
}

void DpiTest::theLayoutFollowsTheMonitor() {
    // Two monitors side by side, of 96 and 144 dots per inch, Qt's scaling off.
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile json(config);
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write("{\"screens\": [{\"name\": \"left\", \"x\": 0, \"y\": 0, \"width\": 1600, "
               "\"height\": 1000, \"logicalDpi\": 96}, {\"name\": \"right\", \"x\": 1600, "
               "\"y\": 0, \"width\": 1280, \"height\": 1024, \"logicalDpi\": 144}]}");
    json.close();
    QProcess move;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_FONT_DPI"));
    move.setProcessEnvironment(env);
    move.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString sizes = folder.filePath(QStringLiteral("sizes.txt"));
    move.start(QCoreApplication::applicationFilePath(), {kMoveOption, sizes});
    QVERIFY(move.waitForFinished(60000));
    QCOMPARE(move.exitCode(), 0);
    QFile in(sizes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const auto width = [&lines](int i) { return lines[i].split(' ').front().toInt(); };
    SkinPack pack(VELMORA_PACK_DIR);
    const int skinWidth = pack.Picture(kSkinBitmap).width();
    QCOMPARE(width(0), skinWidth);
    QVERIFY2(std::abs(width(1) - static_cast<int>(std::lround(skinWidth * 1.5))) <= 1,
             qPrintable(lines[1]));
    QCOMPARE(lines[2], lines[0]);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kMoveOption) == 0) {
        QApplication app(argc, argv);
        return MoveBetweenMonitors(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && std::strcmp(argv[1], kDrawOption) == 0) {
        QApplication app(argc, argv);
        return DrawInto(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    DpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dpi_test.moc"
