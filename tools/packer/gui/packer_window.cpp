/*
 * The packer's main window, a view over the session that holds the screenshots, their origins,
 * kinds and crops. Most handlers pass the user's action to the session, call Refresh to redraw the
 * widgets from it, and show the outcome with Report. NextStep works out from the same state what
 * the user should do next. The window itself keeps only passing state: whether a corner click is
 * awaited, which template is being named, and which screenshots have had their digits, scene or
 * title dealt with.
 */
#include "tools/packer/gui/packer_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "recognition/minigames/title_catalogue.h"
#include "screen/image/template_catalogue.h"
#include "tools/packer/game_capture.h"
#include "tools/packer/gui/magnifier.h"
#include "tools/packer/gui/shot_view.h"

namespace {

// How long the window stays hidden before the game is captured: long enough
// for the window manager to unmap it and the browser to repaint beneath.
constexpr int kCaptureSettleMs = 400;

// Copies line by line through scanLine, as QImage finds the start of each row itself. The top byte
// is set to 0xFF so that every pixel is opaque.
QImage ToQImage(const Image& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = 0xFF000000u | picture.pixel(x, y);
        }
    }
    return image;
}

QString KindText(const ScreenKind& kind) {
    return QStringLiteral("phase %1 / variant %2").arg(kind.phase).arg(kind.variant);
}

bool Holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Rect has inclusive corners while this QRect constructor takes a size: columns 10 to 19 become x
// 10 and width 10.
QRect ToQRect(const Rect& r) {
    return QRect(r.x1, r.y1, r.width(), r.height());
}

} // namespace

// Builds the widgets first, connects them next and calls Refresh last, since Refresh touches
// nearly all of them. Filling the kind list before its signal is connected keeps KindChosen from
// running during construction.
PackerWindow::PackerWindow(const QString& packFolder, QWidget* parent)
    : QMainWindow(parent), session_(packFolder.toStdString()) {
    setWindowTitle(QStringLiteral("Velmora packer - %1").arg(packFolder));

    auto* openButton = new QPushButton(tr("Open screenshots..."));
    captureButton_ = new QPushButton(tr("Capture the game now"));
    captureButton_->setObjectName("captureButton");
    captureButton_->setToolTip(tr("Captures the game's window as a new screenshot, kept in %1%2")
                                   .arg(packFolder, kCaptureFolderSuffix));
    auto* checkButton = new QPushButton(tr("Check"));
    auto* exportButton = new QPushButton(tr("Export .zip..."));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {openButton, captureButton_, checkButton, exportButton}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();

    shotList_ = new QListWidget;
    shotList_->setObjectName("shotList");
    shotList_->setMaximumWidth(220);

    view_ = new ShotView;
    view_->setObjectName("shotView");
    auto* scroll = new QScrollArea;
    scroll->setWidget(view_);

    magnifier_ = new Magnifier;
    kindBox_ = new QComboBox;
    kindBox_->setObjectName("kindBox");
    kindBox_->addItem(tr("(pick the screen kind)"));
    // Row 0 is the prompt, so kind i sits in row i + 1. KindChosen and Refresh both count on that
    // shift.
    for (const ScreenKind& kind : ScreenKinds()) {
        kindBox_->addItem(KindText(kind));
    }
    cropLabel_ = new QLabel;
    cropLabel_->setWordWrap(true);
    auto* acceptButton = new QPushButton(tr("Accept (Enter)"));
    auto* skipButton = new QPushButton(tr("Skip (S)"));
    auto* cornerButton = new QPushButton(tr("Click the corner again"));
    nameBox_ = new QComboBox;
    nameBox_->setObjectName("nameBox");
    nameBox_->setToolTip(tr("A template this screen shows that was not proposed (an emblem, "
                            "an alternative picture): pick it, then click its centre"));
    auto* cropButtons = new QHBoxLayout;
    cropButtons->addWidget(acceptButton);
    cropButtons->addWidget(skipButton);

    digitsLabel_ = new QLabel;
    digitsLabel_->setWordWrap(true);
    digitsEdit_ = new QLineEdit;
    digitsEdit_->setObjectName("digitsEdit");
    digitsEdit_->setPlaceholderText(tr("the digits shown, then Enter"));
    sceneLabel_ = new QLabel;
    sceneEdit_ = new QLineEdit;
    sceneEdit_->setObjectName("sceneEdit");
    sceneEdit_->setPlaceholderText(tr("scene name, then Enter (blank keeps the id)"));
    titleLabel_ = new QLabel;
    titleLevel_ = new QComboBox;
    titleLevel_->setObjectName("titleLevel");
    titleLevel_->addItem(tr("(pick the level of the title caption)"));
    // With the prompt in row 0, level n sits in row n, which lets TitleNumbered use the row as the
    // level.
    for (int level = 1; level <= kTitleFingerprintCount; ++level) {
        titleLevel_->addItem(tr("Level %1").arg(level));
    }
    checkPane_ = new QPlainTextEdit;
    checkPane_->setObjectName("checkPane");
    checkPane_->setReadOnly(true);

    auto* side = new QVBoxLayout;
    side->addWidget(magnifier_);
    side->addWidget(new QLabel(tr("Screen kind")));
    side->addWidget(kindBox_);
    side->addWidget(cropLabel_);
    side->addLayout(cropButtons);
    side->addWidget(cornerButton);
    side->addWidget(nameBox_);
    side->addWidget(digitsLabel_);
    side->addWidget(digitsEdit_);
    side->addWidget(sceneLabel_);
    side->addWidget(sceneEdit_);
    side->addWidget(titleLabel_);
    side->addWidget(titleLevel_);
    side->addWidget(checkPane_, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(shotList_);
    middle->addWidget(scroll, 1);
    middle->addLayout(side);
    auto* whole = new QVBoxLayout;
    whole->addLayout(buttons);
    whole->addLayout(middle, 1);
    auto* central = new QWidget;
    // The widgets were made without a parent. Here the layouts hand them to central, and
    // setCentralWidget gives central to the window, which then deletes them all with itself.
    central->setLayout(whole);
    setCentralWidget(central);
    resize(1280, 860);

    connect(openButton, &QPushButton::clicked, this, &PackerWindow::ChooseFolder);
    connect(captureButton_, &QPushButton::clicked, this, &PackerWindow::CaptureNow);
    connect(checkButton, &QPushButton::clicked, this, &PackerWindow::CheckPack);
    connect(exportButton, &QPushButton::clicked, this, &PackerWindow::ChooseExport);
    connect(shotList_, &QListWidget::currentRowChanged, this, &PackerWindow::ShotChosen);
    connect(view_, &ShotView::clicked, this, &PackerWindow::ViewClicked);
    connect(view_, &ShotView::pointerMoved, this, &PackerWindow::PointerMoved);
    connect(view_, &ShotView::acceptPressed, this, &PackerWindow::AcceptCrop);
    connect(view_, &ShotView::skipPressed, this, &PackerWindow::SkipCrop);
    connect(view_, &ShotView::nudgePressed, this, &PackerWindow::NudgeCrop);
    connect(acceptButton, &QPushButton::clicked, this, &PackerWindow::AcceptCrop);
    connect(skipButton, &QPushButton::clicked, this, &PackerWindow::SkipCrop);
    connect(cornerButton, &QPushButton::clicked, this, &PackerWindow::AskCornerAgain);
    // activated is sent only when the user picks an entry, so rebuilding this list in Refresh does
    // not start naming a template.
    connect(nameBox_, qOverload<int>(&QComboBox::activated), this, &PackerWindow::TemplatePicked);
    // currentIndexChanged is sent for changes made by code as well, which is why Refresh blocks
    // this box's signals while it sets the row.
    connect(kindBox_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PackerWindow::KindChosen);
    connect(digitsEdit_, &QLineEdit::returnPressed, this, &PackerWindow::DigitsTyped);
    // textEdited is sent for typing but not for clear(), so emptying the field in ShotChosen does
    // not cause an extra Refresh.
    connect(digitsEdit_, &QLineEdit::textEdited, this, &PackerWindow::DigitsEdited);
    connect(sceneEdit_, &QLineEdit::returnPressed, this, &PackerWindow::SceneNamed);
    connect(titleLevel_, qOverload<int>(&QComboBox::activated), this, &PackerWindow::TitleNumbered);
    Refresh();
    statusBar()->showMessage(NextStep());
}

void PackerWindow::ChooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Folder of screenshots"));
    // A cancelled dialog returns an empty string, and nothing changes then.
    if (!folder.isEmpty()) {
        OpenScreenshotFolder(folder);
    }
}

void PackerWindow::ChooseExport() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the pack"), QString(),
                                                      tr("Zip archives (*.zip)"));
    if (!path.isEmpty()) {
        ExportZipTo(path);
    }
}

void PackerWindow::OpenScreenshotFolder(const QString& folder) {
    const StepResult result = session_.OpenFolder(folder.toStdString());
    ListNewShots();
    Refresh();
    Report(result);
}

void PackerWindow::CaptureNow() {
    // Out of the picture first: the game is read from the screen.
    hide();
    // A timer rather than a sleep: the event loop keeps running, so the hiding takes effect before
    // the capture.
    QTimer::singleShot(kCaptureSettleMs, this, &PackerWindow::CaptureWhileHidden);
}

// The second half of CaptureNow, run by its timer. The window is brought back before the result is
// looked at, so it also returns when the capture failed.
void PackerWindow::CaptureWhileHidden() {
    const GameCapture capture = CaptureGameNow();
    show();
    raise();
    activateWindow();
    if (capture.picture.empty()) {
        Report({capture.error, {}});
        return;
    }
    const StepResult result =
        session_.AddCapture(capture.picture, session_.packFolder() + kCaptureFolderSuffix);
    ListNewShots();
    Refresh();
    Report(result);
}

// Brings the list up to the session's screenshots and moves the selection to the session's. It
// only appends, so row i must stay screenshot i: with 3 rows listed and 5 screenshots held,
// indices 3 and 4 are added.
void PackerWindow::ListNewShots() {
    {
        // Without this, setCurrentRow would run ShotChosen, which selects again in the session and
        // empties the input fields.
        const QSignalBlocker quiet(shotList_);
        for (int i = shotList_->count(); i < static_cast<int>(session_.shots().size()); ++i) {
            const std::string& path = session_.shots()[static_cast<std::size_t>(i)].path;
            shotList_->addItem(QString::fromStdString(path).section('/', -1));
        }
        shotList_->setCurrentRow(session_.selected());
    }
    askCorner_ = false;
    view_->setFocus();
}

bool PackerWindow::ExportZipTo(const QString& path) {
    const StepResult result = session_.ExportZip(path.toStdString());
    Report(result);
    return result.ok();
}

void PackerWindow::CheckPack() {
    std::vector<std::string> lines;
    const StepResult result = session_.Check(lines);
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line) + '\n';
    }
    checkPane_->setPlainText(text);
    Report(result);
}

// Drops what belonged to the screenshot left behind: a pending corner click, a template being
// named and half-typed text. The done lists stay, as they are kept by screenshot index.
void PackerWindow::ShotChosen(int row) {
    session_.Select(row);
    askCorner_ = false;
    namingTemplate_.reset();
    digitsEdit_->clear();
    sceneEdit_->clear();
    {
        const QSignalBlocker quiet(titleLevel_);
        titleLevel_->setCurrentIndex(0);
    }
    Refresh();
    statusBar()->showMessage(NextStep());
    // Puts the keyboard back on the picture, whose accept, skip and nudge signals drive the crop.
    view_->setFocus();
}

// A click means one of two things. With the origin known and a template picked, it is that
// template's centre; with no origin yet, or after asking for the corner again, it is the game's
// corner. The corner goes first when both are pending, and any other click is ignored.
void PackerWindow::ViewClicked(QPoint picturePx) {
    const SessionShot* shot = session_.Current();
    if (shot && shot->origin && !askCorner_ && namingTemplate_) {
        // Copied out before the reset, which empties the optional. Naming ends with this one click
        // whether or not the proposal succeeds.
        const int number = *namingTemplate_;
        namingTemplate_.reset();
        const StepResult result = session_.ProposeNamed(number, {picturePx.x(), picturePx.y()});
        Refresh();
        Report(result);
        return;
    }
    if (!shot || (shot->origin && !askCorner_)) {
        return;
    }
    askCorner_ = false;
    session_.SetOrigin({picturePx.x(), picturePx.y()});
    Refresh();
    Report(
        {{},
         QStringLiteral("game origin %1,%2").arg(picturePx.x()).arg(picturePx.y()).toStdString()});
}

void PackerWindow::PointerMoved(QPoint picturePx) {
    const SessionShot* shot = session_.Current();
    // The magnifier follows the pointer only while a corner is sought; otherwise it keeps the crop
    // or glyph that Refresh put there.
    if (shot && (!shot->origin || askCorner_)) {
        magnifier_->ShowAround(view_->picture(), picturePx);
    }
}

void PackerWindow::TemplatePicked(int index) {
    if (index < 1) {
        namingTemplate_.reset();
        return; // the prompt, not a template
    }
    // Refresh stored the template's number with the row. Picking only remembers it; ViewClicked
    // makes the proposal once the centre is clicked.
    namingTemplate_ = nameBox_->itemData(index).toInt();
    statusBar()->showMessage(NextStep());
    view_->setFocus();
}

void PackerWindow::KindChosen(int index) {
    const std::vector<ScreenKind> kinds = ScreenKinds();
    // Turns away the prompt in row 0 and the -1 Qt sends when no row is current, so index - 1
    // below stays within the list.
    if (index < 1 || index > static_cast<int>(kinds.size())) {
        return;
    }
    session_.SetKind(kinds[static_cast<std::size_t>(index - 1)]);
    Refresh();
    Report({{}, "kind " + KindText(kinds[static_cast<std::size_t>(index - 1)]).toStdString()});
    view_->setFocus();
}

// Reached from both the button and the picture's accept signal. The session decides which proposal
// comes next, and Refresh shows it.
void PackerWindow::AcceptCrop() {
    const StepResult result = session_.Accept();
    Refresh();
    Report(result);
}

void PackerWindow::SkipCrop() {
    const StepResult result = session_.Skip();
    Refresh();
    Report(result);
}

// The session moves the crop; Refresh then redraws the frame, the label and the magnified area
// from the moved proposal.
void PackerWindow::NudgeCrop(int dx, int dy) {
    const StepResult result = session_.Nudge(dx, dy);
    Refresh();
    Report(result);
}

void PackerWindow::DigitsTyped() {
    const StepResult result = session_.LabelDigits(digitsEdit_->text().toStdString());
    if (result.ok()) {
        // Marked only on success, so after a wrong count or a failed write NextStep goes on asking
        // for the digits.
        digitsDone_.push_back(session_.selected());
    }
    Refresh();
    Report(result);
}

// The text is not needed here: Refresh reads the field itself and moves the highlight to the next
// glyph to type.
void PackerWindow::DigitsEdited(const QString&) {
    Refresh();
}

void PackerWindow::SceneNamed() {
    const StepResult result = session_.NameCurrentScene(sceneEdit_->text().toStdString());
    if (result.ok()) {
        // From here on NextStep no longer asks for this screenshot's scene name, though the field
        // stays open for another one.
        sceneDone_.push_back(session_.selected());
    }
    Refresh();
    Report(result);
}

void PackerWindow::TitleNumbered(int level) {
    if (level < 1) {
        return; // the prompt, not a level
    }
    const StepResult result = session_.NumberCurrentTitle(std::to_string(level));
    if (result.ok()) {
        titleDone_.push_back(session_.selected());
    }
    Refresh();
    Report(result);
}

void PackerWindow::AskCornerAgain() {
    // Stays off when no screenshot is selected. The old origin is kept until the new click
    // replaces it in ViewClicked.
    askCorner_ = session_.Current() != nullptr;
    Refresh();
    statusBar()->showMessage(NextStep());
}

// An error stands alone in the status bar. A success puts its note before the next step, as in
// "game origin 12,34. Pick the screen kind".
void PackerWindow::Report(const StepResult& result) {
    if (!result.ok()) {
        statusBar()->showMessage(tr("Error: %1").arg(QString::fromStdString(result.error)));
        return;
    }
    const QString note = QString::fromStdString(result.note);
    statusBar()->showMessage(note.isEmpty() ? NextStep() : note + ". " + NextStep());
}

// Walks the steps in working order and returns the first one still open: corner, kind, template
// being named, proposed crop, digits, scene, title. The corner comes before a picked template, in
// the same order as ViewClicked, so the hint matches what a click will do.
QString PackerWindow::NextStep() const {
    const SessionShot* shot = session_.Current();
    if (!shot) {
        return tr("Open a folder of screenshots");
    }
    if (!shot->origin || askCorner_) {
        return tr(kClickCornerHint);
    }
    if (!shot->kind) {
        return tr("Pick the screen kind");
    }
    if (namingTemplate_) {
        const TemplateInfo* info = FindKnownTemplate(*namingTemplate_);
        // A number missing from the catalogue still gives a usable hint, with an empty
        // description.
        return tr("Click the centre of template %1 (%2)")
            .arg(*namingTemplate_)
            .arg(info ? QString::fromUtf8(info->description) : QString());
    }
    if (const CropProposal* proposal = session_.CurrentProposal()) {
        return tr("Template %1: Enter accepts, arrows nudge, S skips")
            .arg(proposal->templateNumber);
    }
    const int index = session_.selected();
    // A screenshot counts as finished once it is in the done list, even though its glyphs are
    // still found on it. The scene and title steps below work the same way.
    if (!Holds(digitsDone_, index) && !session_.DigitGlyphs().empty()) {
        return tr("Type the digits of the score shown, then Enter");
    }
    if (!Holds(sceneDone_, index) && session_.SceneId()) {
        return tr("Name the scene, then Enter (blank keeps its id)");
    }
    if (!Holds(titleDone_, index) && session_.TitleFingerprint()) {
        return tr("Pick the level number of the title caption from the list");
    }
    return tr("Nothing left here: pick another screenshot, Check or Export .zip");
}

// Redraws the widgets from the session's current screenshot and changes nothing in the session, so
// a handler can call it after any step. With no screenshot it only empties the picture.
void PackerWindow::Refresh() {
    const SessionShot* shot = session_.Current();
    if (!shot) {
        view_->SetPicture(QImage());
        return;
    }
    // Converting a picture goes pixel by pixel and Refresh runs at every typed digit, so the
    // picture is set again only when another screenshot is shown. An unset "shot" property reads
    // as 0, so for the very first screenshot it is the size test that notices the change.
    if (view_->picture().size() != QSize(shot->picture.width(), shot->picture.height()) ||
        view_->property("shot").toInt() != session_.selected()) {
        view_->SetPicture(ToQImage(shot->picture));
        view_->setProperty("shot", session_.selected());
    }
    view_->SetOrigin(shot->origin);
    {
        // Without this, setting the row would run KindChosen, which sets the kind in the session
        // again and calls Refresh from within Refresh.
        const QSignalBlocker quiet(kindBox_);
        // Row 0, the prompt, remains when no kind is set or the kind is not in the list.
        int index = 0;
        if (shot->kind) {
            const std::vector<ScreenKind> kinds = ScreenKinds();
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                if (kinds[i].phase == shot->kind->phase &&
                    kinds[i].variant == shot->kind->variant) {
                    index = static_cast<int>(i) + 1;
                }
            }
        }
        kindBox_->setCurrentIndex(index);
    }
    const CropProposal* proposal = session_.CurrentProposal();
    view_->SetCrop(proposal ? std::optional<Rect>(proposal->crop) : std::nullopt);
    if (proposal) {
        cropLabel_->setText(tr("Template %1 at %2,%3, %4 x %5 px%6")
                                .arg(proposal->templateNumber)
                                .arg(proposal->crop.x1)
                                .arg(proposal->crop.y1)
                                .arg(proposal->crop.width())
                                .arg(proposal->crop.height())
                                .arg(proposal->note.empty()
                                         ? QString()
                                         : "\n" + QString::fromStdString(proposal->note)));
        magnifier_->ShowArea(view_->picture(), ToQRect(proposal->crop));
    } else {
        // Says that no crop is left only once both origin and kind are known; before that the
        // label stays empty.
        cropLabel_->setText(shot->origin && shot->kind ? tr("No crop left on this screenshot")
                                                       : QString());
    }

    std::vector<Rect> boxes;
    for (const CutGlyph& glyph : session_.DigitGlyphs()) {
        boxes.push_back(glyph.box);
    }
    // text() returns a copy, so removing the spaces leaves the field as typed. Spaces are not
    // counted because LearnDigits ignores them too.
    const int typed = static_cast<int>(digitsEdit_->text().remove(' ').size());
    // Points at the next glyph to type: after 2 digits of 5 it is index 2, the third glyph. After
    // all 5 it stays on index 4, the last one, and -1 means there are no glyphs.
    const int highlighted =
        boxes.empty() ? -1 : std::min(typed, static_cast<int>(boxes.size()) - 1);
    view_->SetGlyphs(boxes, highlighted);
    digitsEdit_->setEnabled(!boxes.empty());
    digitsLabel_->setText(boxes.empty() ? tr("No score digits on this screenshot")
                                        : tr("Score digits: %1 glyphs").arg(boxes.size()));
    // The magnifier is shared, and a proposed crop takes it first; the highlighted glyph gets it
    // once no proposal is open.
    if (!proposal && highlighted >= 0) {
        magnifier_->ShowArea(view_->picture(),
                             ToQRect(boxes[static_cast<std::size_t>(highlighted)]));
    }

    {
        const QSignalBlocker quiet(nameBox_);
        // The list is rebuilt from the session each time, which loses the chosen row; the loop
        // below restores it from namingTemplate_.
        nameBox_->clear();
        const std::vector<int> toName = session_.TemplatesToName();
        nameBox_->addItem(toName.empty() ? tr("(no other template to name here)")
                                         : tr("(another template shown here?)"));
        for (const int number : toName) {
            const TemplateInfo* info = FindKnownTemplate(number);
            nameBox_->addItem(
                QStringLiteral("%1: %2").arg(number).arg(QString::fromUtf8(info->description)),
                number);
            // An empty optional equals no number, so with nothing being named the box stays on the
            // prompt.
            if (namingTemplate_ == number) {
                nameBox_->setCurrentIndex(nameBox_->count() - 1);
            }
        }
        nameBox_->setEnabled(!toName.empty());
    }

    // Without a scene id the name field is disabled. The title list below follows the same rule
    // with the caption's fingerprint.
    const auto id = session_.SceneId();
    sceneEdit_->setEnabled(id.has_value());
    sceneLabel_->setText(id ? tr("Scene %1").arg(QString::fromStdString(*id))
                            : tr("No hidden-object scene on this screenshot"));
    const bool titled = session_.TitleFingerprint().has_value();
    titleLevel_->setEnabled(titled);
    titleLabel_->setText(titled ? tr("Mini-game title caption")
                                : tr("No mini-game title caption on this screenshot"));
}
