// velmora-packer's window driven end to end on Qt's offscreen platform: four
// composed screenshots (a results dialog, a hidden-object scene, a screen
// with a Main button, a mini-game with a level caption) and a copy of the
// practice pack lacking their templates, the first one's anchor among them,
// its letter table and one level's title fingerprint. The corner is clicked,
// crops accepted, nudged and skipped by key, the score's digits typed, the
// scene named, the title numbered and the pack exported; velmora's dialog
// then starts with the archive as its pack.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <set>
#include <sstream>

#include "play/pack_startup.h"
#include "recognition/minigames/title_catalogue.h"
#include "recognition/scene_identification.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/zip_archive.h"
#include "state/game_phase.h"
#include "state/signature.h"
#include "tests/app/dialog_fixture.h"
#include "text/round_number_fields.h"
#include "text/text_recog.h"
#include "tools/compose/screen_composer.h"
#include "tools/packer/gui/magnifier.h"
#include "tools/packer/gui/packer_window.h"
#include "tools/packer/gui/shot_view.h"
#include "util/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScore = "4120";
constexpr const char* kSceneName = "Cellar";
constexpr int kTitleLevel = 5;
// More decisions than any one screenshot can ask for.
constexpr int kMostCrops = 64;

struct Shot {
    std::string file;
    ScreenSpec spec;
};

ScreenSpec Spec(int phase, std::vector<int> present) {
    ScreenSpec spec;
    spec.phase = phase;
    spec.origin = DefaultOrigin(phase);
    spec.present = std::move(present);
    return spec;
}

// The template an element of phase shows at position.
int ElementTemplate(int position, int phase) {
    const auto shown = ElementAt(position, phase);
    return shown ? shown->templateNumber : 0;
}

std::string ReadAll(const std::string& path) {
    return ReadWholeFile(path, kMaxZipBytes).bytes;
}

} // namespace

class PackerWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void BuildsThePackFromScreenshotsByHand();

  private:
    // Takes (Enter) each crop of a template the pack lost, skips (S) the others.
    void DecideCrops(PackerWindow& window, ShotView* view, const std::set<int>& lost) {
        for (int step = 0; step < kMostCrops && window.session().CurrentProposal(); ++step) {
            const int number = window.session().CurrentProposal()->templateNumber;
            QTest::keyClick(view, lost.count(number) ? Qt::Key_Return : Qt::Key_S);
        }
        QVERIFY(!window.session().CurrentProposal());
    }
};

void PackerWindowTest::BuildsThePackFromScreenshotsByHand() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const std::string root = temp.path().toStdString();
    const std::string pack = root + "/pack";
    const std::string shots = root + "/shots";
    fs::copy(VELMORA_PACK_DIR, pack, fs::copy_options::recursive);
    fs::create_directories(shots);

    Shot results{shots + "/a-results.bmp", Spec(kPhaseFrame, {kPosFrameEdge})};
    results.spec.score = kScore;
    Shot scene{shots + "/b-scene.bmp", Spec(kPhaseScene, {})};
    scene.spec.sceneIndex = 0;
    Shot other{shots + "/c-main.bmp", Spec(kPhaseMainButton, {kPosMainButton})};
    Shot title{shots + "/d-title.bmp", Spec(kPhaseMiniGame, {})};
    title.spec.levelTitle = kTitleLevel;
    const std::set<int> lost = {AnchorAt(kPhaseFrame, 0)->templateNumber,
                                ElementTemplate(kPosFrameEdge, kPhaseFrame),
                                ElementTemplate(kPosMainButton, kPhaseMainButton)};
    TemplatePack original(VELMORA_PACK_DIR);
    std::vector<Image> pictures;
    for (Shot* shot : {&results, &scene, &other, &title}) {
        pictures.push_back(ComposeScreen(original, shot->spec));
        QVERIFY(SaveBitmapFile(pictures.back(), shot->file));
    }
    for (int number : lost) {
        QVERIFY(number > 0);
        const fs::path file = fs::path(original.PathOf(number)).filename();
        QVERIFY(fs::remove(pack + "/templates/" + file.string()));
    }
    QVERIFY(fs::remove(pack + "/letters.txt"));
    // The pack forgets one level's title fingerprint.
    std::vector<std::string> fingerprints;
    {
        std::istringstream in(ReadAll(pack + "/fingerprints.txt"));
        for (std::string line; std::getline(in, line);) {
            fingerprints.push_back(line);
        }
        QVERIFY(fingerprints.size() >= kTitleLevel);
        std::string blanked;
        for (std::size_t i = 0; i < fingerprints.size(); ++i) {
            blanked += (i + 1 == kTitleLevel ? "" : fingerprints[i]) + "\n";
        }
        QVERIFY(!ReplaceFileContents(pack + "/fingerprints.txt", blanked));
    }

    PackerWindow window(QString::fromStdString(pack));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<ShotView*>("shotView");
    auto* kinds = window.findChild<QComboBox*>("kindBox");
    auto* list = window.findChild<QListWidget*>("shotList");
    auto* digits = window.findChild<QLineEdit*>("digitsEdit");
    auto* sceneName = window.findChild<QLineEdit*>("sceneEdit");
    auto* magnifier = window.findChild<Magnifier*>();
    QVERIFY(view && kinds && list && digits && sceneName && magnifier);
    auto status = [&window] { return window.statusBar()->currentMessage(); };

    // The results dialog: its anchor is gone, so the corner is clicked,
    // seen magnified first, and the kind picked.
    window.OpenScreenshotFolder(QString::fromStdString(shots));
    QCOMPARE(list->count(), 4);
    QVERIFY2(status().contains(kClickCornerHint), qPrintable(status()));
    const Point o = results.spec.origin;
    QTest::mouseMove(view, QPoint(o.x, o.y));
    QVERIFY(!magnifier->shown().isNull());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(o.x, o.y));
    QVERIFY(window.session().Current()->origin == o);
    QVERIFY2(status().contains("Pick the screen kind"), qPrintable(status()));
    kinds->setCurrentIndex(
        kinds->findText(QStringLiteral("phase %1 / variant 0").arg(kPhaseFrame)));
    QVERIFY(window.session().CurrentProposal());

    // One pixel right by the arrow key, and back.
    const Rect proposed = window.session().CurrentProposal()->crop;
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(window.session().CurrentProposal()->crop.x1, proposed.x1 + 1);
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(window.session().CurrentProposal()->crop.x1, proposed.x1);
    DecideCrops(window, view, lost);

    QVERIFY2(status().contains("Type the digits"), qPrintable(status()));
    QTest::keyClicks(digits, kScore);
    QTest::keyClick(digits, Qt::Key_Return);
    QVERIFY2(status().contains("letters.txt: 4 glyphs added"), qPrintable(status()));

    // The scene, told by its anchor, and named.
    list->setCurrentRow(1);
    QCOMPARE(kinds->currentText(), QStringLiteral("phase %1 / variant 0").arg(kPhaseScene));
    DecideCrops(window, view, lost);
    QVERIFY2(status().contains("Name the scene"), qPrintable(status()));
    QTest::keyClicks(sceneName, kSceneName);
    QTest::keyClick(sceneName, Qt::Key_Return);
    QVERIFY2(status().contains("mps.txt names"), qPrintable(status()));

    // On the Main-button screen its button's crop is skipped as if wrong,
    // then named by hand: picked from the list, its centre clicked, taken.
    list->setCurrentRow(2);
    const int mainButton = ElementTemplate(kPosMainButton, kPhaseMainButton);
    for (int step = 0; step < kMostCrops && window.session().CurrentProposal() &&
                       window.session().CurrentProposal()->templateNumber != mainButton;
         ++step) {
        QTest::keyClick(view, Qt::Key_S);
    }
    QVERIFY(window.session().CurrentProposal());
    const Rect trueCrop = window.session().CurrentProposal()->crop;
    QTest::keyClick(view, Qt::Key_S);
    auto* nameBox = window.findChild<QComboBox*>("nameBox");
    const int row = nameBox->findData(mainButton);
    QVERIFY(row > 0);
    nameBox->setCurrentIndex(row);
    Q_EMIT nameBox->activated(row);
    QVERIFY2(status().contains("Click the centre of template"), qPrintable(status()));
    const QPoint centre(trueCrop.x1 + trueCrop.width() / 2, trueCrop.y1 + trueCrop.height() / 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
    QVERIFY(window.session().CurrentProposal());
    QVERIFY(window.session().CurrentProposal()->crop == trueCrop);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(nameBox->findData(mainButton) < 0);
    DecideCrops(window, view, lost);

    // The mini-game's title caption numbered by its level.
    list->setCurrentRow(3);
    DecideCrops(window, view, lost);
    QVERIFY2(status().contains("level number of the title"), qPrintable(status()));
    auto* titleLevel = window.findChild<QComboBox*>("titleLevel");
    QCOMPARE(titleLevel->count(), kTitleFingerprintCount + 1);
    // As a pick from the list's popup does.
    titleLevel->setCurrentIndex(kTitleLevel);
    Q_EMIT titleLevel->activated(kTitleLevel);
    QVERIFY2(status().contains("fingerprints.txt line 5"), qPrintable(status()));

    // With no desktop to capture, the capture says so and changes nothing.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    QTest::mouseClick(window.findChild<QPushButton*>("captureButton"), Qt::LeftButton);
    QTRY_VERIFY2(status().startsWith("Error: no desktop to capture"), qPrintable(status()));
    QVERIFY(window.isVisible());
    QCOMPARE(list->count(), 4);

    window.CheckPack();
    QVERIFY(window.findChild<QPlainTextEdit*>("checkPane")->toPlainText().contains("problems"));
    const std::string zip = root + "/built-pack.zip";
    QVERIFY2(window.ExportZipTo(QString::fromStdString(zip)), qPrintable(status()));

    // Every lost template is back pixel for pixel.
    TemplatePack built(pack);
    for (int number : lost) {
        const Image* again = built.Get(number);
        QVERIFY2(again && *again == *original.Get(number), qPrintable(QString::number(number)));
    }
    // The score reads back through the new letter table.
    const auto field = ScoreField(pictures[0], built, o);
    QVERIFY(field);
    std::string error;
    const std::vector<int> table = LoadLetterTable(pack + "/letters.txt", &error);
    TextRecog recog(pictures[0], table);
    recog.Init(kNoWindow, o.x, o.y, kRoundDigitFont);
    QCOMPARE(TextRecog::ParseNumber(recog.ReadText(*field, kRoundDigitInk, kRoundPanelWhite,
                                                   kRoundDigitTolerance, 1, true)),
             std::stoi(kScore));
    const std::string sceneId = SceneIdIn(pictures[1], scene.spec.origin);
    QCOMPARE(QString::fromStdString(ReadAll(pack + "/mps.txt")),
             QString::fromStdString(std::string(kSceneName) + ":" + sceneId + "\n"));

    std::istringstream numbered(ReadAll(pack + "/fingerprints.txt"));
    for (const std::string& line : fingerprints) {
        std::string again;
        std::getline(numbered, again);
        QCOMPARE(again, line);
    }

    const auto entries = ReadZipArchive(ReadAll(zip), &error);
    QVERIFY2(entries, error.c_str());
    std::set<std::string> names;
    for (const ZipEntry& entry : *entries) {
        names.insert(entry.name);
    }
    for (const char* name : {"pack.txt", "letters.txt", "mps.txt"}) {
        QVERIFY2(names.count(name), name);
    }

    // velmora starts with the archive as its pack: its dialog shows no
    // start-up problem and no notice of missing templates, and the templates
    // built by hand and its skin are read from the unpacked archive.
    const std::string data = root + "/velmora-data/";
    fs::create_directories(data);
    for (const char* file : {"questions.txt", "mps.txt"}) {
        fs::copy_file(std::string(VELMORA_DATA_DIR) + "/" + file, data + file);
    }
    LogLines log;
    DialogFixture velmora(false, 96, zip, data);
    QCOMPARE(velmora.dialog->TextLine(0), QString());
    QCOMPARE(velmora.dialog->Notice(), QString());
    QVERIFY(log.Has("is unpacked into " + data + kUnpackedPackFolder));
    QVERIFY(!log.Has("pack entry missing"));
    QVERIFY(!log.Has("is not used"));
    // The dialog's own pictures come from the unpacked archive too.
    QVERIFY(!log.Has("skin picture"));
    QVERIFY(velmora.pack.Missing().empty());
    TemplatePack opened(data + kUnpackedPackFolder);
    for (int number : lost) {
        const Image* unpacked = opened.Get(number);
        QVERIFY(unpacked && *unpacked == *original.Get(number));
    }
}

QTEST_MAIN(PackerWindowTest)
#include "packer_window_test.moc"
