#pragma once
// The pack builder's window: screenshots opened from a folder, each shown
// with the crop at hand to accept (Enter), nudge (arrows) or skip (S), the
// top-left corner of the game clicked where no anchor tells it, the screen
// kind picked, a results dialog's digits typed, a scene named, a mini-game's
// title caption numbered, the pack
// checked and exported as a .zip. What to do next, and every error, shows
// on the status bar.

#include <QMainWindow>
#include <QString>

#include "tools/packer/packer_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Magnifier;
class ShotView;

// Where captures taken from the window go: beside the pack, never in it.
inline constexpr const char* kCaptureFolderSuffix = "-captures";

// The text that asks for the corner, on the status bar.
inline constexpr const char* kClickCornerHint = "Click the top-left corner of the game area";

class PackerWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit PackerWindow(const QString& packFolder, QWidget* parent = nullptr);

    const PackerSession& session() const { return session_; }

  public Q_SLOTS:
    // Opens every screenshot of folder; the status bar says how it went.
    void OpenScreenshotFolder(const QString& folder);
    // Exports the pack to path; false (the status bar saying why) on failure.
    bool ExportZipTo(const QString& path);
    void CheckPack();

  private:
    void ChooseFolder();
    void CaptureNow();
    void CaptureWhileHidden();
    // Lists the screenshots the session gained since the list was last filled.
    void ListNewShots();
    void ChooseExport();
    void ShotChosen(int row);
    void ViewClicked(QPoint picturePx);
    void PointerMoved(QPoint picturePx);
    void KindChosen(int index);
    void AcceptCrop();
    void SkipCrop();
    void NudgeCrop(int dx, int dy);
    void DigitsTyped();
    void DigitsEdited(const QString& text);
    void SceneNamed();
    void TitleNumbered(int level);
    void AskCornerAgain();
    // A template picked from the list of those to name; its centre is clicked next.
    void TemplatePicked(int index);

    // Shows the step's outcome and then what to do next.
    void Report(const StepResult& result);
    // Brings every part of the window in line with the session.
    void Refresh();
    QString NextStep() const;

    PackerSession session_;
    QListWidget* shotList_ = nullptr;
    ShotView* view_ = nullptr;
    Magnifier* magnifier_ = nullptr;
    QComboBox* kindBox_ = nullptr;
    QLabel* cropLabel_ = nullptr;
    QLabel* digitsLabel_ = nullptr;
    QLineEdit* digitsEdit_ = nullptr;
    QLabel* sceneLabel_ = nullptr;
    QLineEdit* sceneEdit_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QComboBox* titleLevel_ = nullptr; // row n is level n, row 0 the prompt
    QPlainTextEdit* checkPane_ = nullptr;
    QPushButton* captureButton_ = nullptr;
    // Row 0 the prompt, then the session's TemplatesToName, the number as data.
    QComboBox* nameBox_ = nullptr;
    // The screenshot whose corner is to be clicked although an origin is known.
    bool askCorner_ = false;
    // The template picked to name, whose centre the next click gives.
    std::optional<int> namingTemplate_;
    // Screenshots whose digits and scene were saved, so the hint moves on.
    std::vector<int> digitsDone_;
    std::vector<int> sceneDone_;
    std::vector<int> titleDone_;
};
