/*
 * Reads numbered BMP pictures and PNG icons from a pack folder when they are asked for. Pictures
 * go through the size-capped reader and are kept in a map by number, so a second request costs no
 * file access; icons are looked up on disk at each call. A failed load gives an empty result and a
 * log line, and the caller carries on.
 */
#include "chrome/skin_pack.h"

#include <QFileInfo>

#include "util/file_io.h"
#include "util/log.h"

namespace {
const Logger kLog("chrome");
// The sizes the practice skin draws icon 128 at; a real pack may hold fewer.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// A skin picture is a few hundred pixels.
constexpr std::size_t kSkinPictureMaxBytes = 4u << 20;
} // namespace

SkinPack::SkinPack(std::string folder) : folder_(std::move(folder)) {}

QImage SkinPack::Picture(int number) {
    if (auto it = cache_.find(number); it != cache_.end()) {
        return it->second;
    }
    const QString path =
        QString::fromStdString(folder_ + "/skin/" + std::to_string(number) + ".bmp");
    QImage image;
    // The shared reader caps the size and never waits on a FIFO in the picture's place.
    const FileRead file = ReadWholeFile(path.toStdString(), kSkinPictureMaxBytes);
    if (file.status == FileRead::Status::Read) {
        image.loadFromData(reinterpret_cast<const uchar*>(file.bytes.data()),
                           static_cast<int>(file.bytes.size()));
    }
    if (image.isNull()) {
        // insert reports true only for a number not yet in the set, so a repeated request logs
        // once. The failure is not cached: the next call tries the file again, but the number
        // stays in missing_.
        if (missing_.insert(number).second) {
            kLog.warning("skin picture " + std::to_string(number) +
                         " missing or unreadable: " + path.toStdString());
        }
        return {};
    }
    // Gives all cached pictures one pixel format, 32 bits without alpha.
    image = image.convertToFormat(QImage::Format_RGB32);
    cache_.emplace(number, image);
    return image;
}

QIcon SkinPack::AppIcon() {
    QIcon icon;
    for (int size : kIconSizes) {
        const QString path =
            QString::fromStdString(folder_ + "/icons/128-" + std::to_string(size) + ".png");
        if (QFileInfo(path).isFile()) {
            icon.addFile(path, QSize(size, size));
        }
    }
    if (icon.isNull()) {
        kLog.warning("the program icon 128 is missing from " + folder_ + "/icons");
    }
    return icon;
}

QIcon SkinPack::Icon(int number) {
    const QString path =
        QString::fromStdString(folder_ + "/icons/" + std::to_string(number) + ".png");
    if (!QFileInfo(path).isFile()) {
        kLog.warning("icon " + std::to_string(number) + " missing: " + path.toStdString());
        return {};
    }
    return QIcon(path);
}
