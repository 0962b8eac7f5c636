#pragma once
// CProgramOptions: the program options dialog. It edits the eight user
// settings, keeps its controls consistent while the user works (the sound
// controls follow their check box, the play-time list follows "Always play
// again"), can reset every control to the defaults, plays the chosen sound,
// and on OK writes all settings to the settings file; the caller then
// reloads the file. Cancel changes nothing.
// The first page holds the eight settings; the second ("More") holds
// velmora's own keys, read fresh from the file each time the dialog opens:
// its switches, the stop key, the update server with a Check now button,
// and the pack folder. OK checks them first and saves nothing when one is
// refused.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "app/sound_player.h"
#include "settings/program_options_model.h"

class DialogUnits;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QLabel;
class QSlider;
class QTabWidget;
class SkinPack;
struct Context;

// The play-time list's "Never Stop".
inline constexpr int kPlayTimeNeverStop = options::kPlayTimeNeverStop;

// The caption for slider position speed.
QString SpeedCaption(int speed);

class CProgramOptions : public QDialog {
    Q_OBJECT
  public:
    // ctx: the settings in memory, shown at start (an out-of-range PlaySpeed
    // becomes 2 there) and ForceReplan set on OK. iniPath: the file OK
    // writes. playSound: what the test button calls with the resolved path;
    // soundFolder: where a relative sound file name is looked for.
    CProgramOptions(Context& ctx, std::string iniPath, std::string soundFolder,
                    SoundPlayerFn playSound, SkinPack& pack, QWidget* parent);

    // Whether OK wrote every setting (each failure has its log line).
    bool Saved() const { return saved_; }
    // What Check now calls with the update server the page shows; unset,
    // the button does nothing.
    using CheckNowFn = std::function<void(const std::string& server)>;
    void SetCheckNow(CheckNowFn checkNow) { checkNow_ = std::move(checkNow); }

    // The controls, for the caller's tests.
    QCheckBox& alwaysOnTop() { return *alwaysOnTop_; }
    QCheckBox& alwaysHint() { return *alwaysHint_; }
    QCheckBox& minimizeToTray() { return *minimizeToTray_; }
    QCheckBox& alwaysPlayAgain() { return *alwaysPlayAgain_; }
    QComboBox& playTime() { return *playTime_; }
    QCheckBox& playSoundOnStart() { return *playSoundOnStart_; }
    QLineEdit& soundFile() { return *soundFile_; }
    QPushButton& testSound() { return *testSound_; }
    QPushButton& chooseSound() { return *chooseSound_; }
    QGroupBox& speedGroup() { return *speedGroup_; }
    QSlider& speed() { return *speed_; }
    QPushButton& defaults() { return *defaults_; }
    QPushButton& ok() { return *ok_; }
    QPushButton& cancel() { return *cancel_; }
    QTabWidget& pages() { return *pages_; }
    // The second page's switch of options::kFlagRows[row].
    QCheckBox& flag(std::size_t row) { return *flags_.at(row); }
    QLineEdit& stopKey() { return *stopKey_; }
    QLineEdit& updateServer() { return *updateServer_; }
    QPushButton& checkNow() { return *checkNowButton_; }
    QLineEdit& packFolder() { return *packFolder_; }
    QPushButton& choosePack() { return *choosePack_; }
    QLabel& packNote() { return *packNote_; }

  protected:
    void accept() override;

  private:
    void LoadIntoControls();
    void ControlsToMembers();
    void MembersToControls();
    void UpdateSpeedCaption();
    void SoundRule();
    void PlayAgainRule();
    void PlayTimeRule();
    void TestSound();
    void ChooseSoundFile();
    void Defaults();
    void SaveSettings();
    void BuildMorePage(QWidget* page, const DialogUnits& du);
    options::MoreValues MoreFromControls() const;
    void MoreToControls(const options::MoreValues& values);
    void ChoosePackFolder();
    void CheckNow();

    Context& ctx_;
    std::string iniPath_;
    std::string soundFolder_;
    SoundPlayerFn playSound_;
    bool saved_ = true;
    CheckNowFn checkNow_;
    // The second page as the file held it when the dialog opened.
    options::MoreValues moreLoaded_;

    // The check values and the sound file's text, exchanged with the controls.
    bool alwaysOnTopValue_ = false;
    bool alwaysHintValue_ = false;
    bool minimizeToTrayValue_ = false;
    bool alwaysPlayAgainValue_ = false;
    bool playSoundOnStartValue_ = false;
    QString soundFileText_;

    QCheckBox* alwaysOnTop_ = nullptr;
    QCheckBox* alwaysHint_ = nullptr;
    QCheckBox* minimizeToTray_ = nullptr;
    QCheckBox* alwaysPlayAgain_ = nullptr;
    QComboBox* playTime_ = nullptr;
    QCheckBox* playSoundOnStart_ = nullptr;
    QLineEdit* soundFile_ = nullptr;
    QPushButton* testSound_ = nullptr;
    QPushButton* chooseSound_ = nullptr;
    QGroupBox* speedGroup_ = nullptr;
    QSlider* speed_ = nullptr;
    QPushButton* defaults_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<QCheckBox*, options::kFlagCount> flags_{};
    QLineEdit* stopKey_ = nullptr;
    QLineEdit* updateServer_ = nullptr;
    QPushButton* checkNowButton_ = nullptr;
    QLineEdit* packFolder_ = nullptr;
    QPushButton* choosePack_ = nullptr;
    QLabel* packNote_ = nullptr;
};
