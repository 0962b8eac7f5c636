#pragma once
// CSoundPlayer: plays a wave file without waiting for it, for the start-up
// sound and the options dialog's test button. A missing file, a file that
// cannot be played or a machine without an audio output is a log line,
// never a stop.

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QSoundEffect;

// Plays the wave file at a full path; the front end's hook for tests.
using SoundPlayerFn = std::function<void(const std::string& path)>;

class CSoundPlayer : public QObject {
    Q_OBJECT
  public:
    explicit CSoundPlayer(QObject* parent = nullptr);
    // Starts the file and returns at once; a sound still playing is stopped.
    // False, with a log line, when the file is missing or no audio output
    // exists; a file that turns out unplayable is logged when it is loaded.
    bool Play(const std::string& path);

  private:
    QPointer<QSoundEffect> effect_;
};
