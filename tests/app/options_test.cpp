// The program options dialog on Qt's offscreen platform: the rules that keep
// its controls consistent, the speed caption, the test sound, Default with
// Cancel and with OK, the main dialog's reload after OK, and the start-up
// sound; the More page: each value saved and used, bad values refused with
// nothing saved, Cancel and Default.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/program_options.h"
#include "platform/stop_key.h"
#include "settings/config.h"
#include "settings/load_settings.h"
#include "state/context.h"
#include "tests/app/dialog_fixture.h"

namespace {

// Runs the options dialog through clicks, key presses and direct control calls, then checks the
// result in up to three places: the controls, the Context in memory and the text of the settings
// file. OptionsFixture holds the dialog alone over a temporary folder, while DialogFixture brings
// up the main dialog where a reload, a start-up sound or a menu command matters. Opened from the
// menu, the options dialog runs its own modal loop, so those cases queue their steps with a zero
// timer before triggering the command. Cases share no state, as each builds its own fixture; a
// slot ending in _data supplies the rows for the slot of the same name.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An options dialog over its own context and settings file.
struct OptionsFixture {
    // With an empty ini no file is written at all, which is how a case gets the state before any
    // settings exist. The temporary stream closes at the end of its statement, so the text is on
    // disk before LoadSettings reads it, and the context is filled before the dialog is built over
    // it.
    explicit OptionsFixture(const std::string& ini = {}) : pack(VELMORA_PACK_DIR) {
        iniPath = dir.path().toStdString() + "/Korvalen.ini";
        if (!ini.empty()) {
            std::ofstream(iniPath) << ini;
        }
        LoadSettings(ctx, iniPath);
        // In place of a sound player the dialog gets a lambda that notes each path. It captures
        // this, so the fixture has to stay where it was built. The null parent leaves the
        // unique_ptr as sole owner.
        dialog = std::make_unique<CProgramOptions>(
            ctx, iniPath, dir.path().toStdString(),
            [this](const std::string& path) { played.push_back(path); }, pack, nullptr);
    }

    // Member order matters: dir is made first, so its path is ready in the constructor body, and
    // dialog is declared last, so it is destroyed first, while the context, the pack and the list
    // its lambda writes to still exist.
    QTemporaryDir dir;
    SkinPack pack;
    Context ctx;
    std::string iniPath;
    std::vector<std::string> played;
    std::unique_ptr<CProgramOptions> dialog;
};

// The file Default then OK leaves, key by key in the order OK writes them.
const char* const kDefaultsFile = "[SPEED]\n"
                                  "PlaySpeed:=2\n"
                                  "\n"
                                  "[GENERAL]\n"
                                  "AlwaysHint:=1\n"
                                  "MinimizeToTray:=0\n"
                                  "AlwaysOnTop:=1\n"
                                  "\n"
                                  "[AUTO-PLAY]\n"
                                  "AlwaysPlayAgain:=1\n"
                                  "PlayTime:=6\n"
                                  "\n"
                                  "[SOUND]\n"
                                  "PlaySoundOnStart2:=0\n"
                                  "SoundFile:=Korvalen.wav\n";

// Settings far from the defaults, so Default changes every control.
const char* const kCustomFile = "[SPEED]\nPlaySpeed:=9\n\n"
                                "[GENERAL]\nAlwaysHint:=0\nMinimizeToTray:=1\nAlwaysOnTop:=0\n\n"
                                "[AUTO-PLAY]\nAlwaysPlayAgain:=1\nPlayTime:=3\n\n"
                                "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=/tmp/ring.wav\n";

// A stop key that keeps every chord it was given.
struct RecordingStopKey : platform::StopKey {
    // Reports success for any chord and leaves the error string untouched, so saving a stop key
    // cannot fail on this side.
    bool Register(const platform::KeyChord& chord, std::string*) override {
        chords.push_back(chord);
        return true;
    }
    // No press is ever reported, so nothing that polls this key is stopped by it.
    bool TakePressed() override { return false; }
    // In order of registration, so back() is the chord now in force.
    std::vector<platform::KeyChord> chords;
};

// The More page with its own values set, over kCustomFile.
const char* const kMoreFile = "[VELMORA]\nHintOverlay:=1\nStopKey:=Shift+F9\nPack:=/srv/pack\n\n"
                              "[UPDATE]\nServer:=http://old.example\n";

// The message box an options dialog shows; null when none.
QMessageBox* RefusalBox(CProgramOptions& d) {
    // findChild searches the dialog's descendants, so a box is found just as long as it is
    // parented to the dialog or to something inside it.
    return d.findChild<QMessageBox*>();
}

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void showsTheSettingsInMemory();
    void soundControlsFollowTheirCheckBox();
    void playAgainAndPlayTimeKeepEachOtherConsistent();
    void speedCaptionFollowsTheSlider();
    void testSoundPlaysTheResolvedFile_data();
    void testSoundPlaysTheResolvedFile();
    void defaultThenCancelChangesNothing();
    void defaultThenOkWritesTheDefaults();
    void okReloadsTheMainDialog();
    void okOnAReadOnlyFileShowsAStatusLine();
    void startUpSound_data();
    void startUpSound();
    void soundPlayerLogsAMissingFile();
    void morePageSavesEachValueAndTheProgramUsesIt();
    void morePageRefusesABadValueAndSavesNothing_data();
    void morePageRefusesABadValueAndSavesNothing();
    void morePageCancelChangesNothing();
    void defaultResetsOnlyThePageShown();
};

void OptionsTest::showsTheSettingsInMemory() {
    OptionsFixture f(kCustomFile);
    CProgramOptions& d = *f.dialog;
    QVERIFY(!d.alwaysOnTop().isChecked());
    QVERIFY(!d.alwaysHint().isChecked());
    QVERIFY(d.minimizeToTray().isChecked());
    QVERIFY(d.alwaysPlayAgain().isChecked());
    // The file stores the play time as a number, not as text: 3 is the entry "8 hour", and the 6
    // in kDefaultsFile is "Never Stop".
    QCOMPARE(d.playTime().currentText(), QStringLiteral("8 hour"));
    QVERIFY(d.playSoundOnStart().isChecked());
    QCOMPARE(d.soundFile().text(), QStringLiteral("/tmp/ring.wav"));
    QCOMPARE(d.speed().value(), 9);
    QCOMPARE(d.speed().minimum(), 1);
    QCOMPARE(d.speed().maximum(), 10);
    QVERIFY(!d.testSound().icon().isNull());
    QVERIFY(!d.chooseSound().icon().isNull());

    // A speed out of range shows as 2 and is 2 in memory from then on; a
    // play time that is no item of the list shows no selection.
    OptionsFixture odd;
    // The odd values go straight into the context after loading, and a second dialog is built over
    // it, so the dialog's own handling is tested rather than that of LoadSettings.
    odd.ctx.PlaySpeed = 0;
    odd.ctx.PlayTime = 9;
    CProgramOptions again(odd.ctx, odd.iniPath, "/", {}, odd.pack, nullptr);
    QCOMPARE(again.speed().value(), 2);
    // No OK was pressed: building the dialog is enough to correct the speed in memory.
    QCOMPARE(odd.ctx.PlaySpeed, 2);
    QCOMPARE(again.playTime().currentIndex(), -1);
}

void OptionsTest::soundControlsFollowTheirCheckBox() {
    OptionsFixture f(kCustomFile);
    CProgramOptions& d = *f.dialog;
    // Reads the three controls afresh at each call, so one comparison covers them all.
    const auto soundEnabled = [&] {
        return QList<bool>{d.soundFile().isEnabled(), d.testSound().isEnabled(),
                           d.chooseSound().isEnabled()};
    };
    QCOMPARE(soundEnabled(), (QList<bool>{true, true, true}));
    // The box starts checked, as kCustomFile sets PlaySoundOnStart2 to 1, so the first click
    // unchecks it and the second checks it again.
    d.playSoundOnStart().click();
    QCOMPARE(soundEnabled(), (QList<bool>{false, false, false}));
    d.playSoundOnStart().click();
    QCOMPARE(soundEnabled(), (QList<bool>{true, true, true}));
}

void OptionsTest::playAgainAndPlayTimeKeepEachOtherConsistent() {
    OptionsFixture f(kCustomFile);
    CProgramOptions& d = *f.dialog;
    QVERIFY(d.playTime().isEnabled());

    // Unchecking selects "Never Stop" and disables the list; checking again
    // enables it and keeps "Never Stop".
    d.alwaysPlayAgain().click();
    QVERIFY(!d.playTime().isEnabled());
    QCOMPARE(d.playTime().currentText(), QStringLiteral("Never Stop"));
    d.alwaysPlayAgain().click();
    QVERIFY(d.playTime().isEnabled());
    QCOMPARE(d.playTime().currentText(), QStringLiteral("Never Stop"));

    // Choosing a play time checks "Always play again".
    d.alwaysPlayAgain().setChecked(false);
    d.show();
    d.playTime().setFocus();
    // Home goes to the first entry and two Downs to the third, "4 hour", the one before "8 hour".
    // Keys count as a choice by the user and emit activated, which setCurrentIndex would not.
    QTest::keyClick(&d.playTime(), Qt::Key_Home);
    QTest::keyClick(&d.playTime(), Qt::Key_Down);
    QTest::keyClick(&d.playTime(), Qt::Key_Down);
    QCOMPARE(d.playTime().currentText(), QStringLiteral("4 hour"));
    QVERIFY(d.alwaysPlayAgain().isChecked());
}

void OptionsTest::speedCaptionFollowsTheSlider() {
    OptionsFixture f;
    CProgramOptions& d = *f.dialog;
    // With no settings file the speed is the default, 2.
    QCOMPARE(d.speedGroup().title(), QStringLiteral("Play Speed        2  "));
    d.speed().setValue(7);
    QCOMPARE(d.speedGroup().title(), QStringLiteral("Play Speed        7  "));
    // The gaps are fixed rather than padded to a width: 10 has the same eight spaces before it and
    // two after it as 2 has.
    QCOMPARE(SpeedCaption(10), QStringLiteral("Play Speed        10  "));
}

void OptionsTest::testSoundPlaysTheResolvedFile_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("empty: nothing") << "" << QStringList{};
    // A relative name is joined to the folder the dialog was given as its third argument, here the
    // fixture's temporary one.
    QTest::newRow("relative: in the folder") << "sub/ring.wav" << QStringList{"<dir>/sub/ring.wav"};
    QTest::newRow("absolute: as it is") << "/srv/ring.wav" << QStringList{"/srv/ring.wav"};
}

void OptionsTest::testSoundPlaysTheResolvedFile() {
    QFETCH(QString, text);
    QFETCH(QStringList, played);
    // The start-up sound must be on, because the test button is otherwise disabled and click() on
    // a disabled button does nothing.
    OptionsFixture f("[SOUND]\nPlaySoundOnStart2:=1\n");
    f.dialog->soundFile().setText(text);
    f.dialog->testSound().click();
    QStringList got;
    for (const std::string& path : f.played) {
        // The temporary folder has a different name in each run, so it is replaced by a fixed mark
        // the rows can spell out.
        got << QString::fromStdString(path).replace(f.dir.path(), QStringLiteral("<dir>"));
    }
    QCOMPARE(got, played);
}

void OptionsTest::defaultThenCancelChangesNothing() {
    OptionsFixture f(kCustomFile);
    // Taken before Default is clicked; from kCustomFile these are 9 and /tmp/ring.wav, both unlike
    // the defaults.
    const int speedBefore = f.ctx.PlaySpeed;
    const std::string soundBefore = f.ctx.SoundFile;
    f.dialog->defaults().click();
    // The controls must show the defaults first, or the unchanged file and context below would
    // prove nothing about Cancel.
    QVERIFY(f.dialog->alwaysOnTop().isChecked());
    QCOMPARE(f.dialog->speed().value(), 2);
    f.dialog->cancel().click();
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(ReadFile(f.iniPath), std::string(kCustomFile));
    QCOMPARE(f.ctx.PlaySpeed, speedBefore);
    QCOMPARE(f.ctx.SoundFile, soundBefore);
    // OK sets this flag, as the next case checks, so it tells a cancelled dialog from an accepted
    // one.
    QVERIFY(!f.ctx.ForceReplan);
}

void OptionsTest::defaultThenOkWritesTheDefaults() {
    // From no file at all, and from a file whose every value differs.
    for (const char* ini : {"", kCustomFile}) {
        OptionsFixture f(ini);
        CProgramOptions& d = *f.dialog;
        d.defaults().click();
        QCOMPARE(d.playTime().currentText(), QStringLiteral("Never Stop"));
        QCOMPARE(d.soundFile().text(), QStringLiteral("Korvalen.wav"));
        QVERIFY(!d.soundFile().isEnabled());
        QCOMPARE(d.speedGroup().title(), SpeedCaption(2));
        d.ok().click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The whole text is compared, so this also shows that the More page's keys are not written
        // while they hold their defaults.
        QCOMPARE(ReadFile(f.iniPath), std::string(kDefaultsFile));
        QVERIFY(f.ctx.ForceReplan);
    }
}

void OptionsTest::okReloadsTheMainDialog() {
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", kCustomFile);
    CBaseTemplateDlg& d = *f.dialog;
    // Memory now says false while the file still says 1. The steps below leave that check box
    // alone, so the true expected at the end shows that the value was restored.
    d.context().AlwaysPlayAgain = false; // as an expired play time leaves it
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    bool seen = false;
    // Queued before the command is triggered, because trigger() returns only once the modal dialog
    // has closed; the timer fires inside that dialog's loop.
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<CProgramOptions*>(QApplication::activeModalWidget());
        QVERIFY(options);
        // A failed QVERIFY in the lambda leaves just the lambda, so the outer function checks this
        // flag to know that the steps were reached.
        seen = true;
        options->alwaysOnTop().click();
        options->speed().setValue(5);
        options->ok().click();
    });
    FindCommand(d.menuBar(), Command::ProgramOptions)->trigger();
    QVERIFY(seen);
    QVERIFY(d.context().AlwaysOnTop);
    QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing window flags makes Qt hide the window and may give it a new native handle. The main
    // dialog must therefore be shown again, and the handle kept in the context must match the
    // present winId().
    QVERIFY(d.isVisible());
    QCOMPARE(d.context().OwnDialogWindow, static_cast<WindowId>(d.winId()));
    QCOMPARE(d.context().PlaySpeed, 5);
    QVERIFY(d.context().AlwaysPlayAgain);
    QVERIFY(d.context().ForceReplan);
}

// The file is the user's to unlock; the status line says the choice did not stick.
void OptionsTest::okOnAReadOnlyFileShowsAStatusLine() {
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", kCustomFile);
    CBaseTemplateDlg& d = *f.dialog;
    const std::string ini = f.configFolder() + "Korvalen.ini";
    // Done after the fixture has loaded its settings, so reading has succeeded and just the save
    // on OK meets the missing write permission.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    LogLines log;
    QTimer::singleShot(0, [] {
        auto* options = qobject_cast<CProgramOptions*>(QApplication::activeModalWidget());
        QVERIFY(options);
        options->speed().setValue(7);
        options->ok().click();
    });
    FindCommand(d.menuBar(), Command::ProgramOptions)->trigger();
    QCOMPARE(d.TextLine(0), QString::fromUtf8(kSettingsNotSavedStatus));
    QVERIFY(log.Has("is read-only"));
    // The speed of 7 must not have reached the file, not even in part.
    QCOMPARE(ReadFile(ini), std::string(kCustomFile));
}

void OptionsTest::startUpSound_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("played");
    // A file name is given here, so the switch alone accounts for the silence.
    QTest::newRow("off") << "[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=ring.wav\n" << QStringList{};
    // With no SoundFile key the default name applies, looked up in the settings folder.
    QTest::newRow("on, default file beside the settings") << "[SOUND]\nPlaySoundOnStart2:=1\n"
                                                          << QStringList{"<config>/Korvalen.wav"};
    QTest::newRow("on, absolute file") << "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=/srv/a.wav\n"
                                       << QStringList{"/srv/a.wav"};
    // A key that is present but empty differs from a missing one: it means no sound, not the
    // default file.
    QTest::newRow("on, empty file name") << "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=\n"
                                         << QStringList{};
}

void OptionsTest::startUpSound() {
    QFETCH(QString, ini);
    QFETCH(QStringList, played);
    // The sound belongs to start-up, so building the fixture is the whole action and the paths are
    // already noted when it returns.
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", ini.toStdString());
    QStringList got;
    for (const std::string& path : f.played) {
        // configFolder() ends in a slash, as appending the file name to it elsewhere shows, so the
        // mark carries one too.
        got << QString::fromStdString(path).replace(QString::fromStdString(f.configFolder()),
                                                    QStringLiteral("<config>/"));
    }
    QCOMPARE(got, played);
}

void OptionsTest::soundPlayerLogsAMissingFile() {
    LogLines log;
    CSoundPlayer player;
    // This is the real player, not the recording lambda; a missing file must come back as false,
    // with the path in the log.
    QVERIFY(!player.Play("/nonexistent/ring.wav"));
    QVERIFY(log.Has("no sound file /nonexistent/ring.wav"));
}

void OptionsTest::morePageSavesEachValueAndTheProgramUsesIt() {
    DialogFixture f(false, 96, VELMORA_PACK_DIR, VELMORA_DATA_DIR "/", kCustomFile);
    CBaseTemplateDlg& d = *f.dialog;
    const std::string ini = f.configFolder() + "Korvalen.ini";
    // Written behind the running program's back: the page reads the file as it opens.
    CConfig(ini).WriteString("UPDATE", "Server:", "http://old.example");
    // The old key stays alive: the play loop may still poll it until OK.
    auto recording = std::make_unique<RecordingStopKey>();
    // The reference is taken before the move, since the pointer is null afterwards. The window
    // system then owns the object, so the reference holds as long as the key is not replaced
    // there.
    RecordingStopKey& stopKey = *recording;
    std::unique_ptr<platform::StopKey> old =
        std::exchange(d.windowSystem().stopKey, std::move(recording));
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<CProgramOptions*>(QApplication::activeModalWidget());
        QVERIFY(options);
        // A failed check returns early; the modal loop must end all the same.
        const auto closeOptions = qScopeGuard([options] {
            // The guard also runs after a successful OK, when the dialog is already hidden and
            // must not be rejected. If OK was refused, the dialog is still visible and reject()
            // ends the loop.
            if (options->isVisible()) {
                options->reject();
            }
        });
        QCOMPARE(options->pages().tabText(0), QStringLiteral("Options"));
        QCOMPARE(options->pages().tabText(1), QStringLiteral("More"));
        options->pages().setCurrentIndex(1);
        QVERIFY(!options->flag(0).isChecked());
        // kCustomFile has no stop key and no pack, so the page shows the defaults: Ctrl+Alt+S and
        // an empty folder.
        QCOMPARE(options->stopKey().text(), QStringLiteral("Ctrl+Alt+S"));
        QCOMPARE(options->updateServer().text(), QStringLiteral("http://old.example"));
        QCOMPARE(options->packFolder().text(), QString());
        QVERIFY(options->packNote().text().contains(QStringLiteral("next start")));
        options->flag(0).click();
        options->stopKey().setText(QStringLiteral("Shift+F9"));
        options->updateServer().setText(QStringLiteral("https://data.example.org/"));
        options->packFolder().setText(QStringLiteral(VELMORA_PACK_DIR));
        options->ok().click();
    });
    FindCommand(d.menuBar(), Command::ProgramOptions)->trigger();

    const std::string file = ReadFile(ini);
    // The first four lines come from the More page; PlaySpeed:=9 was not touched and shows that
    // saving keeps the values of the other page.
    for (const std::string line :
         {"HintOverlay:=1", "StopKey:=Shift+F9", "Server:=https://data.example.org/",
          "Pack:=" VELMORA_PACK_DIR, "PlaySpeed:=9"}) {
        // The newline is part of the search, so a longer value does not pass: "PlaySpeed:=90"
        // would not match "PlaySpeed:=9".
        QVERIFY2(file.find(line + "\n") != std::string::npos, line.c_str());
    }
    QVERIFY(d.context().HintOverlay);
    QCOMPARE(d.context().StopKey, std::string("Shift+F9"));
    // The same chord as the text "Shift+F9", built by hand: the shift modifier and function key 9,
    // with the rest at their defaults.
    platform::KeyChord shiftF9;
    shiftF9.shift = true;
    shiftF9.functionKey = 9;
    QVERIFY(!stopKey.chords.empty());
    // The last chord counts, as registrations from before OK may stand ahead of it in the list.
    QVERIFY(stopKey.chords.back() == shiftF9);
    // The pack is checked through the settings file, because the page itself says that it takes
    // effect at the next start.
    QCOMPARE(LoadPackFolder(ini), std::string(VELMORA_PACK_DIR));
    QVERIFY(d.Notice().isEmpty());
}

void OptionsTest::morePageRefusesABadValueAndSavesNothing_data() {
    QTest::addColumn<QString>("stopKey");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("refusal");
    // Each row has one bad value and leaves the others acceptable, an empty server and pack
    // included, so the refusal can be about that one alone. Here the parts before the last must be
    // modifiers, and "Q" is none.
    QTest::newRow("stop key of no modifier") << "Ctrl+Q+Z"
                                             << ""
                                             << ""
                                             << "\"Q\" is not Ctrl";
    // The modifiers are right this time, and the last part is what fails.
    QTest::newRow("stop key of no known key") << "Ctrl+Alt+Page"
                                              << ""
                                              << ""
                                              << "F1 to F12";
    QTest::newRow("server without http") << "Ctrl+Alt+S"
                                         << "example.org"
                                         << ""
                                         << "not an address";
    QTest::newRow("pack without templates") << "Ctrl+Alt+S"
                                            << ""
                                            << "/nonexistent"
                                            << "no pack";
}

void OptionsTest::morePageRefusesABadValueAndSavesNothing() {
    QFETCH(QString, stopKey);
    QFETCH(QString, server);
    QFETCH(QString, pack);
    QFETCH(QString, refusal);
    OptionsFixture f(kCustomFile);
    CProgramOptions& d = *f.dialog;
    LogLines log;
    // Good changes on both pages go along with the bad value, to show that a refusal holds back
    // those as well.
    d.speed().setValue(4);
    d.flag(0).click();
    d.stopKey().setText(stopKey);
    d.updateServer().setText(server);
    d.packFolder().setText(pack);
    // The finished signal is emitted when a dialog is accepted or rejected, so a count of 0 after
    // OK means that it stayed open.
    QSignalSpy finished(&d, &QDialog::finished);
    d.ok().click();
    QCOMPARE(finished.count(), 0);
    // The case never turned the page itself, so the refusal must have brought the More page to the
    // front.
    QCOMPARE(d.pages().currentIndex(), 1);
    // click() has returned with the box still up, so the box does not block and no timer is needed
    // to reach it.
    QMessageBox* box = RefusalBox(d);
    QVERIFY(box);
    QVERIFY2(box->text().contains(refusal), qPrintable(box->text()));
    QVERIFY(log.Has("options not saved: "));
    QCOMPARE(ReadFile(f.iniPath), std::string(kCustomFile));
    QVERIFY(!f.ctx.ForceReplan);
    box->close();

    // Mended, the same OK saves everything.
    d.stopKey().setText(QStringLiteral("none"));
    d.updateServer().setText(QString());
    d.packFolder().setText(QString());
    d.ok().click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The speed of 4 was set before the refusal, so the refused OK must have left the controls as
    // they were.
    QVERIFY(ReadFile(f.iniPath).find("PlaySpeed:=4\n") != std::string::npos);
    QVERIFY(ReadFile(f.iniPath).find("StopKey:=none\n") != std::string::npos);
}

void OptionsTest::morePageCancelChangesNothing() {
    // Kept in a variable because the file must equal this exact text after Cancel.
    const std::string ini = std::string(kCustomFile) + "\n" + kMoreFile;
    OptionsFixture f(ini);
    CProgramOptions& d = *f.dialog;
    QVERIFY(d.flag(0).isChecked());
    QCOMPARE(d.stopKey().text(), QStringLiteral("Shift+F9"));
    QCOMPARE(d.packFolder().text(), QStringLiteral("/srv/pack"));
    // All the new values differ from the loaded ones, so a save despite Cancel would show in the
    // file or the context.
    d.flag(0).click();
    d.stopKey().setText(QStringLiteral("Ctrl+Alt+Q"));
    d.updateServer().setText(QStringLiteral("http://new.example"));
    d.packFolder().setText(QStringLiteral(VELMORA_PACK_DIR));
    d.cancel().click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(ReadFile(f.iniPath), ini);
    QVERIFY(f.ctx.HintOverlay);
    QCOMPARE(f.ctx.StopKey, std::string("Shift+F9"));
}

void OptionsTest::defaultResetsOnlyThePageShown() {
    OptionsFixture f(std::string(kCustomFile) + "\n" + kMoreFile);
    CProgramOptions& d = *f.dialog;
    // The Options page is in front when the dialog opens, so the first Default applies to it and
    // the More page keeps its loaded values.
    d.defaults().click();
    QCOMPARE(d.speed().value(), 2);
    QCOMPARE(d.stopKey().text(), QStringLiteral("Shift+F9"));
    QCOMPARE(d.updateServer().text(), QStringLiteral("http://old.example"));

    // Moved off the default of 2 again; otherwise a Default that wrongly reset both pages would go
    // unnoticed in the last check.
    d.speed().setValue(9);
    d.pages().setCurrentIndex(1);
    d.defaults().click();
    QVERIFY(!d.flag(0).isChecked());
    QCOMPARE(d.stopKey().text(), QStringLiteral("Ctrl+Alt+S"));
    QCOMPARE(d.updateServer().text(), QString());
    QCOMPARE(d.packFolder().text(), QString());
    QCOMPARE(d.speed().value(), 9);
}

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file rather than in a header.
QTEST_MAIN(OptionsTest)
#include "options_test.moc"
