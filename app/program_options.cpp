/*
 * Runs the two-page options dialog, from stored settings to controls and back to the ini file. The
 * first page is filled from the context and the second from the file. The first page's check boxes
 * and sound file name pass through member copies, moved by ControlsToMembers and
 * MembersToControls, while the play time, the speed and the second page are read straight from
 * their controls. The rule methods keep dependent controls in step after a click. On OK, accept
 * checks the second page before SaveSettings writes both.
 */
#include "app/program_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <type_traits>

#include "app/dialog_units.h"
#include "chrome/skin_pack.h"
#include "settings/config.h"
#include "settings/program_options_model.h"
#include "state/context.h"
#include "util/executable.h"
#include "util/log.h"

namespace {

const Logger kLog("options");

using options::kDefaultSpeed;
using options::kPlayTimes;
using options::kSpeedMax;
using options::kSpeedMin;

// Places w at its dialog-unit rectangle; text controls may grow to their
// text, since the font is not the one the units were measured in.
template <typename W>
W* Place(W* w, const DialogUnits& du, int x, int y, int width, int height, int downPx = 0) {
    QRect r = du.Rect(x, y, width, height);
    // Only these two types grow; other controls keep the exact rectangle, and the caller has to
    // leave room for a longer text.
    if constexpr (std::is_same_v<W, QCheckBox> || std::is_same_v<W, QLabel>) {
        r.setWidth(std::max(r.width(), w->sizeHint().width()));
        r.setHeight(std::max(r.height(), w->sizeHint().height()));
        // setHeight keeps the top edge, so a control that grew is moved back onto the centre of
        // its place: a 16 px text in a 10 px row then sticks out 3 px above and 3 px below.
        r.moveCenter(QPoint(r.center().x(), du.Rect(x, y, width, height).center().y()));
        r.moveLeft(du.X(x));
    }
    w->setGeometry(r.translated(0, downPx));
    return w;
}

// The pages end above the button row.
constexpr int kPageHeightDu = 125;
// The second page's rows: switches first, then the labelled fields.
constexpr int kMoreTopDu = 8;
constexpr int kFlagRowDu = 12;
constexpr int kFieldRowDu = 18;
constexpr int kLabelXDu = 13;
constexpr int kFieldXDu = 70;

} // namespace

QString SpeedCaption(int speed) {
    return QString::fromStdString(options::SpeedCaption(speed));
}

CProgramOptions::CProgramOptions(Context& ctx, std::string iniPath, std::string soundFolder,
                                 SoundPlayerFn playSound, SkinPack& pack, QWidget* parent)
    : QDialog(parent), ctx_(ctx), iniPath_(std::move(iniPath)),
      soundFolder_(std::move(soundFolder)), playSound_(std::move(playSound)) {
    setWindowTitle(QStringLiteral("Program options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const DialogUnits du(font());
    // Two pages over one row of OK, Default and Cancel; the first page keeps
    // the eight settings' places, below the tab strip.
    pages_ = new QTabWidget(this);
    // Document mode draws no frame around the pages, so they start directly below the tab bar and
    // its height is all that has to be added.
    pages_->setDocumentMode(true);
    auto* first = new QWidget;
    auto* more = new QWidget;
    pages_->addTab(first, QString::fromUtf8(options::kFirstPageTitle));
    pages_->addTab(more, QString::fromUtf8(options::kMorePageTitle));
    // The tab bar has not been laid out before the dialog is shown, so its size hint is used
    // instead of its current height.
    const int tabsPx = pages_->tabBar()->sizeHint().height();
    pages_->setGeometry(0, 0, du.X(214), tabsPx + du.Y(kPageHeightDu));
    // Of the 151 units below the tab strip the pages take 125. The buttons stand at 130 and are 14
    // high, which leaves 5 units above them and 7 below.
    setFixedSize(du.X(214), tabsPx + du.Y(151));

    // Group boxes first, so the controls drawn over them stay on top.
    Place(new QGroupBox(QStringLiteral("General"), first), du, 7, 7, 83, 43);
    Place(new QGroupBox(QStringLiteral("Auto play"), first), du, 93, 7, 112, 43);
    Place(new QGroupBox(QStringLiteral("Sound"), first), du, 7, 52, 198, 39);
    speedGroup_ = Place(new QGroupBox(QStringLiteral("Play Speed"), first), du, 7, 95, 198, 28);

    alwaysOnTop_ = Place(new QCheckBox(QStringLiteral("Always on top"), first), du, 13, 16, 66, 10);
    alwaysHint_ = Place(new QCheckBox(QStringLiteral("Always hint"), first), du, 13, 27, 66, 10);
    minimizeToTray_ =
        Place(new QCheckBox(QStringLiteral("Minimize to tray"), first), du, 13, 38, 71, 8);
    alwaysPlayAgain_ =
        Place(new QCheckBox(QStringLiteral("Always play again"), first), du, 99, 18, 79, 10);
    Place(new QLabel(QStringLiteral("Play Time"), first), du, 100, 33, 33, 10);
    playTime_ = new QComboBox(first);
    for (const char* item : kPlayTimes) {
        playTime_->addItem(QString::fromUtf8(item));
    }
    const QRect listPlace = du.Rect(139, 31, 57, 12);
    // The list may need more height than its 12 units, depending on the style and font. It grows
    // downwards only, and its width stays as laid out.
    playTime_->setGeometry(listPlace.x(), listPlace.y() - 1, listPlace.width(),
                           std::max(listPlace.height(), playTime_->sizeHint().height()));

    playSoundOnStart_ =
        Place(new QCheckBox(QStringLiteral("Play sound on startup"), first), du, 18, 61, 88, 10);
    soundFile_ = Place(new QLineEdit(first), du, 17, 74, 138, 12);
    testSound_ = Place(new QPushButton(first), du, 162, 74, 15, 13);
    chooseSound_ = Place(new QPushButton(first), du, 182, 74, 15, 13);
    testSound_->setToolTip(QStringLiteral("Play the sound"));
    chooseSound_->setToolTip(QStringLiteral("Choose the sound file"));

    speed_ = Place(new QSlider(Qt::Horizontal, first), du, 37, 104, 140, 14);
    Place(new QLabel(QStringLiteral("fast"), first), du, 21, 108, 14, 8);
    Place(new QLabel(QStringLiteral("slow"), first), du, 177, 108, 14, 8);

    // These three buttons are children of the dialog and not of a page, so their coordinates start
    // at the top of the tab strip; tabsPx moves them down by its height.
    ok_ = Place(new QPushButton(QStringLiteral("OK"), this), du, 23, 130, 50, 14, tabsPx);
    defaults_ =
        Place(new QPushButton(QStringLiteral("Default"), this), du, 83, 130, 50, 14, tabsPx);
    cancel_ = Place(new QPushButton(QStringLiteral("Cancel"), this), du, 143, 130, 50, 14, tabsPx);
    ok_->setDefault(true);
    BuildMorePage(more, du);

    // Initialisation: the slider's range and ticks, the icons, the values.
    speed_->setRange(kSpeedMin, kSpeedMax);
    speed_->setTickInterval(1);
    speed_->setTickPosition(QSlider::TicksBothSides);
    speed_->setPageStep(1);
    testSound_->setIcon(pack.Icon(133));
    chooseSound_->setIcon(pack.Icon(134));
    // Push buttons in a QDialog are auto-default: whichever has the focus would answer Enter.
    // Switching that off here and for Default and Cancel leaves Enter to OK.
    for (QPushButton* b : {testSound_, chooseSound_}) {
        b->setIconSize(QSize(16, 16));
        b->setAutoDefault(false);
    }
    for (QPushButton* b : {defaults_, cancel_}) {
        b->setAutoDefault(false);
    }
    // Comes after the slider's range is set, because setValue clamps to the range, and before the
    // connections below, so that filling the controls does not set off the slots. LoadIntoControls
    // calls the rules it needs itself.
    LoadIntoControls();

    // clicked and activated report the user's actions only, so the rules can call setChecked and
    // setCurrentIndex without starting each other. valueChanged also fires when the program moves
    // the slider, which suits a caption.
    connect(playSoundOnStart_, &QCheckBox::clicked, this, &CProgramOptions::SoundRule);
    connect(alwaysPlayAgain_, &QCheckBox::clicked, this, &CProgramOptions::PlayAgainRule);
    connect(playTime_, &QComboBox::activated, this, &CProgramOptions::PlayTimeRule);
    connect(speed_, &QSlider::valueChanged, this, &CProgramOptions::UpdateSpeedCaption);
    connect(testSound_, &QPushButton::clicked, this, &CProgramOptions::TestSound);
    connect(chooseSound_, &QPushButton::clicked, this, &CProgramOptions::ChooseSoundFile);
    connect(defaults_, &QPushButton::clicked, this, &CProgramOptions::Defaults);
    connect(ok_, &QPushButton::clicked, this, &CProgramOptions::accept);
    connect(cancel_, &QPushButton::clicked, this, &CProgramOptions::reject);
}

void CProgramOptions::LoadIntoControls() {
    alwaysHintValue_ = ctx_.AlwaysHint;
    minimizeToTrayValue_ = ctx_.MinimizeToTray;
    alwaysOnTopValue_ = ctx_.AlwaysOnTop;
    alwaysPlayAgainValue_ = ctx_.AlwaysPlayAgain;
    playSoundOnStartValue_ = ctx_.PlaySoundOnStart;
    // A play time that is no item of the list shows no selection.
    const bool listed = ctx_.PlayTime >= 0 && ctx_.PlayTime < playTime_->count();
    playTime_->setCurrentIndex(listed ? ctx_.PlayTime : -1);
    soundFileText_ = QString::fromStdString(ctx_.SoundFile);
    // A speed out of range is corrected in the context itself and not only on the slider, so the
    // correction stays even if the user cancels.
    if (ctx_.PlaySpeed < kSpeedMin || ctx_.PlaySpeed > kSpeedMax) {
        ctx_.PlaySpeed = kDefaultSpeed;
    }
    speed_->setValue(ctx_.PlaySpeed);
    UpdateSpeedCaption();
    // Must come before the two rules: both begin with ControlsToMembers, which would replace the
    // values just loaded with the state of the still unfilled check boxes.
    MembersToControls();
    SoundRule();
    PlayAgainRule();
}

// Call this before reading any of these members, since a click or a typed file name changes only
// the control until then.
void CProgramOptions::ControlsToMembers() {
    alwaysOnTopValue_ = alwaysOnTop_->isChecked();
    alwaysHintValue_ = alwaysHint_->isChecked();
    minimizeToTrayValue_ = minimizeToTray_->isChecked();
    alwaysPlayAgainValue_ = alwaysPlayAgain_->isChecked();
    playSoundOnStartValue_ = playSoundOnStart_->isChecked();
    soundFileText_ = soundFile_->text();
}

void CProgramOptions::MembersToControls() {
    alwaysOnTop_->setChecked(alwaysOnTopValue_);
    alwaysHint_->setChecked(alwaysHintValue_);
    minimizeToTray_->setChecked(minimizeToTrayValue_);
    alwaysPlayAgain_->setChecked(alwaysPlayAgainValue_);
    playSoundOnStart_->setChecked(playSoundOnStartValue_);
    soundFile_->setText(soundFileText_);
}

void CProgramOptions::UpdateSpeedCaption() {
    speedGroup_->setTitle(SpeedCaption(speed_->value()));
}

// Greys out the file name and its two buttons while the startup sound is off. The text stays in
// the box and is still saved.
void CProgramOptions::SoundRule() {
    ControlsToMembers();
    for (QWidget* w : std::initializer_list<QWidget*>{soundFile_, testSound_, chooseSound_}) {
        w->setEnabled(playSoundOnStartValue_);
    }
}

void CProgramOptions::PlayAgainRule() {
    // Taken before ControlsToMembers, while the member still holds the state from before the
    // click. The list is therefore reset only on a change from ticked to unticked; when the dialog
    // loads with the box unticked, both values are false and the stored play time stays selected.
    const bool wasChecked = alwaysPlayAgainValue_;
    ControlsToMembers();
    playTime_->setEnabled(alwaysPlayAgainValue_);
    // Without playing again a play time means nothing: show that it never stops.
    if (wasChecked && !alwaysPlayAgainValue_) {
        playTime_->setCurrentIndex(kPlayTimeNeverStop);
    }
}

void CProgramOptions::PlayTimeRule() {
    // Picks up the other controls first, because MembersToControls writes all of them back.
    // Without this, a sound file name typed since the last copy would be replaced by the old one.
    ControlsToMembers();
    // A play time only counts while the next game starts by itself.
    alwaysPlayAgainValue_ = true;
    MembersToControls();
}

void CProgramOptions::TestSound() {
    ControlsToMembers();
    if (soundFileText_.isEmpty()) {
        return;
    }
    // Uses the name as it stands in the box, so a sound can be tried before it is saved.
    const std::string path = ResolveInFolder(soundFolder_, soundFileText_.toStdString());
    // The player may be unset, and calling an empty std::function throws.
    if (playSound_) {
        playSound_(path);
    }
}

void CProgramOptions::ChooseSoundFile() {
    QFileDialog chooser(this, QStringLiteral("Open"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setDefaultSuffix(QStringLiteral("wav"));
    chooser.selectFile(QStringLiteral("*.wav"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    // selectedFiles gives absolute paths, so the box now holds a full path. The member and the box
    // are set together to keep them equal.
    soundFileText_ = chooser.selectedFiles().front();
    soundFile_->setText(soundFileText_);
}

void CProgramOptions::Defaults() {
    // Each page resets its own values: the first page's Default stays what it was.
    if (pages_->currentWidget() != pages_->widget(0)) {
        // Changes the controls only, as the first page's branch does: the file keeps its values
        // until OK, and Cancel drops the defaults again.
        MoreToControls(options::DefaultMoreOptions());
        return;
    }
    const options::OptionsValues defaults = options::DefaultOptions();
    alwaysHintValue_ = defaults.alwaysHint;
    minimizeToTrayValue_ = defaults.minimizeToTray;
    alwaysOnTopValue_ = defaults.alwaysOnTop;
    alwaysPlayAgainValue_ = defaults.alwaysPlayAgain;
    playSoundOnStartValue_ = defaults.playSoundOnStart;
    playTime_->setCurrentIndex(defaults.playTime);
    soundFileText_ = QString::fromStdString(defaults.soundFile);
    speed_->setValue(defaults.playSpeed);
    UpdateSpeedCaption();
    // Brings the boxes in line with the members before the rules run. PlayAgainRule then sees no
    // change from ticked to unticked and leaves the default play time selected above.
    MembersToControls();
    SoundRule();
    PlayAgainRule();
}

void CProgramOptions::SaveSettings() {
    ControlsToMembers();
    options::OptionsValues values;
    values.playSpeed = speed_->value();
    values.alwaysHint = alwaysHintValue_;
    values.minimizeToTray = minimizeToTrayValue_;
    values.alwaysOnTop = alwaysOnTopValue_;
    values.alwaysPlayAgain = alwaysPlayAgainValue_;
    values.playTime = playTime_->currentIndex();
    values.playSoundOnStart = playSoundOnStartValue_;
    values.soundFile = soundFileText_.toStdString();
    CConfig config(iniPath_);
    saved_ = options::SaveOptions(values, config);
    // The compound assignment does not short-circuit, so the second page is written even when the
    // first failed, and saved_ ends up true only if both succeeded.
    saved_ &= options::SaveMoreOptions(MoreFromControls(), moreLoaded_, config);
    if (saved_) {
        kLog.info("options saved to " + iniPath_);
    }
}

void CProgramOptions::accept() {
    std::string refused;
    // The check comes before any write, so a refused value on the second page also keeps the first
    // page's changes out of the file.
    if (!options::CheckMoreOptions(MoreFromControls(), DirectoryWithSeparator(iniPath_),
                                   &refused)) {
        // Nothing is saved: the user mends the value, or cancels.
        kLog.warning("options not saved: " + refused);
        // The refused value stands on the second page, which may be hidden when OK is pressed.
        pages_->setCurrentWidget(pages_->widget(1));
        auto* box =
            new QMessageBox(QMessageBox::Warning, QString::fromUtf8(options::kRefusedCaption),
                            QString::fromStdString(refused), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open returns at once, so the box must outlive this method: it is made on the heap and
        // deletes itself when closed. The return that follows keeps the options dialog open with
        // everything the user entered.
        box->open();
        return;
    }
    SaveSettings();
    // The next decision starts a fresh plan with the new settings.
    ctx_.ForceReplan = true;
    QDialog::accept();
}

// Lays the page out from top to bottom, with y as the top of the next row in dialog units. It has
// to run before MoreFromControls or MoreToControls is used, since both go through the controls
// made here.
void CProgramOptions::BuildMorePage(QWidget* page, const DialogUnits& du) {
    int y = kMoreTopDu;
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        flags_[row] = Place(new QCheckBox(QString::fromUtf8(options::kFlagRows[row].label), page),
                            du, kLabelXDu, y, 180, 10);
        y += kFlagRowDu;
    }
    // The loop has already moved down 12 units past the last check box; 6 more make the first
    // field start a full field row, 18 units, below it.
    y += kFieldRowDu - kFlagRowDu;
    // Holds y by reference, so a call labels whichever row y has reached and belongs after the
    // step to that row. The 2 units down centre an 8-unit label on a 12-unit field, and the width
    // of 55 ends it at 68, just short of the field at 70.
    const auto label = [&](const char* text) {
        Place(new QLabel(QString::fromUtf8(text), page), du, kLabelXDu, y + 2, kFieldXDu - 15, 8);
    };
    label("Stop key");
    stopKey_ = Place(new QLineEdit(page), du, kFieldXDu, y, 70, 12);
    stopKey_->setToolTip(QStringLiteral("Like Ctrl+Alt+S; none for no stop key"));
    Place(new QLabel(QStringLiteral("none: no stop key"), page), du, kFieldXDu + 75, y + 2, 60, 8);
    y += kFieldRowDu;
    label("Update server");
    updateServer_ = Place(new QLineEdit(page), du, kFieldXDu, y, 82, 12);
    updateServer_->setToolTip(QStringLiteral("Like https://example.org; empty for none"));
    // The field ends at 70 + 82 = 152, so the button starts 5 units further on. It ends at 205,
    // like the folder button below and the first page's group boxes. Being 14 high and raised by
    // 1, it is centred on the 12-unit field.
    checkNowButton_ =
        Place(new QPushButton(QStringLiteral("Check now"), page), du, 157, y - 1, 48, 14);
    y += kFieldRowDu;
    label("Pack folder");
    packFolder_ = Place(new QLineEdit(page), du, kFieldXDu, y, 112, 12);
    packFolder_->setToolTip(QStringLiteral("Empty: the pack beside the program"));
    choosePack_ = Place(new QPushButton(QStringLiteral("..."), page), du, 187, y - 1, 18, 14);
    choosePack_->setToolTip(QStringLiteral("Choose the pack folder"));
    packNote_ = Place(new QLabel(QString::fromUtf8(options::kPackNextStartNote), page), du,
                      kFieldXDu, y + 15, 135, 8);
    for (QPushButton* b : {checkNowButton_, choosePack_}) {
        b->setAutoDefault(false);
    }
    connect(checkNowButton_, &QPushButton::clicked, this, &CProgramOptions::CheckNow);
    connect(choosePack_, &QPushButton::clicked, this, &CProgramOptions::ChoosePackFolder);

    // Fresh from the file: the pack and the server are not kept in memory.
    moreLoaded_ = options::LoadMoreOptions(CConfig(iniPath_));
    // moreLoaded_ stays as it was read, while edits live only in the controls; SaveSettings passes
    // both to SaveMoreOptions.
    MoreToControls(moreLoaded_);
}

// Collects the page as it stands, typed text included, without checking it. accept therefore
// passes the result to CheckMoreOptions before anything is saved.
options::MoreValues CProgramOptions::MoreFromControls() const {
    options::MoreValues values;
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        values.flags[row] = flags_[row]->isChecked();
    }
    values.stopKey = stopKey_->text().toStdString();
    values.updateServer = updateServer_->text().toStdString();
    values.packFolder = packFolder_->text().toStdString();
    return values;
}

void CProgramOptions::MoreToControls(const options::MoreValues& values) {
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        // The row number is the only link between a check box, its label in kFlagRows and its
        // value, so all three have to keep the same order.
        flags_[row]->setChecked(values.flags[row]);
    }
    stopKey_->setText(QString::fromStdString(values.stopKey));
    updateServer_->setText(QString::fromStdString(values.updateServer));
    packFolder_->setText(QString::fromStdString(values.packFolder));
}

void CProgramOptions::ChoosePackFolder() {
    QFileDialog chooser(this, QStringLiteral("Pack folder"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    // Starts from the folder in the box, even one typed and not yet saved; with an empty box the
    // chooser picks its own starting place.
    if (!packFolder_->text().isEmpty()) {
        chooser.setDirectory(packFolder_->text());
    }
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    // Only the text box changes here; the choice reaches the file through accept like any other
    // edit.
    packFolder_->setText(chooser.selectedFiles().front());
}

void CProgramOptions::CheckNow() {
    // The address shown, saved or not: the user tries it before keeping it.
    if (checkNow_) {
        checkNow_(updateServer_->text().toStdString());
    }
}
