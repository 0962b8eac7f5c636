/*
 * Play checks the file and the audio output first, then leaves loading and playing to a new
 * QSoundEffect. Its true therefore means only that playing was requested; a load error arrives
 * later through statusChanged.
 */
#include "app/sound_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "util/log.h"

namespace {
const Logger kLog("sound");
} // namespace

CSoundPlayer::CSoundPlayer(QObject* parent) : QObject(parent) {}

bool CSoundPlayer::Play(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        kLog.warning("no sound file " + path + "; nothing is played");
        return false;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        kLog.info("no audio output; " + path + " is not played");
        return false;
    }
    // deleteLater keeps the old effect alive until control returns to the event loop, so replacing
    // it is sound even during one of its own signals.
    if (effect_) {
        effect_->stop();
        effect_->deleteLater();
    }
    auto* effect = new QSoundEffect(this);
    effect_ = effect;
    // Connected before setSource, so an error reported during loading is not missed.
    connect(effect, &QSoundEffect::statusChanged, this, [effect, path] {
        if (effect->status() == QSoundEffect::Error) {
            kLog.warning("cannot play " + path + " (not a wave file the audio system takes)");
        }
    });
    effect->setSource(QUrl::fromLocalFile(file));
    // Plays once loading is done; the dialog does not wait for it.
    effect->play();
    return true;
}
