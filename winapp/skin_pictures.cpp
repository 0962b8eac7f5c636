/*
 * Turns picture and icon files of the pack folder into drawable objects on first request and keeps
 * the results. A picture passes through up to three stores: the image read from its file, the
 * bitmap made from that, and a scaled bitmap for the current factor. Failed reads are kept as
 * well, so a file added later is not noticed by the same object. Nothing here locks the maps, so
 * calls on one object must not overlap between threads.
 */
#include "winapp/skin_pictures.h"

#include <cstdlib>

#include "play/dialog_layout.h"
#include "screen/image/bitmap_file.h"
#include "util/log.h"
#include "winapp/resource_ids.h"

namespace {
const Logger kLog("winapp");
// The sizes the practice skin draws icon 128 at; a real pack may hold fewer.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
} // namespace

WinSkinPictures::WinSkinPictures(std::string folder) : folder_(std::move(folder)) {}

const Image& WinSkinPictures::Picture(int number) {
    if (auto it = pictures_.find(number); it != pictures_.end()) {
        return it->second;
    }
    const std::string path = folder_ + "/skin/" + std::to_string(number) + ".bmp";
    Image image = LoadBitmapFile(path);
    if (image.empty() && missing_.insert(number).second) {
        kLog.warning("skin picture " + std::to_string(number) + " missing or unreadable: " + path);
    }
    return pictures_.emplace(number, std::move(image)).first->second;
}

const DibPicture& WinSkinPictures::Dib(int number) {
    if (auto it = dibs_.find(number); it != dibs_.end()) {
        return it->second;
    }
    return dibs_.emplace(number, DibPicture(Picture(number))).first->second;
}

// A factor of zero or below counts as 1. A changed factor drops the scaled bitmaps, which ends
// references ScaledDib returned earlier; setting the same factor again keeps them.
void WinSkinPictures::SetScale(double factor) {
    const double scale = factor > 0 ? factor : 1.0;
    if (scale != scale_) {
        scale_ = scale;
        scaledDibs_.clear();
    }
}

const DibPicture& WinSkinPictures::ScaledDib(int number) {
    if (scale_ == 1.0) {
        return Dib(number);
    }
    if (auto it = scaledDibs_.find(number); it != scaledDibs_.end()) {
        return it->second;
    }
    // Scaling starts from the unscaled bitmap, so repeated factor changes don't add up their
    // losses.
    const DibPicture& picture = Dib(number);
    return scaledDibs_
        .emplace(number, picture.Scaled(play::ScalePx(picture.width(), scale_),
                                        play::ScalePx(picture.height(), scale_)))
        .first->second;
}

HICON WinSkinPictures::AppIcon(int sizePx) {
    // The drawn size nearest to the one asked for.
    int best = kIconSizes[0];
    // A tie keeps the smaller size, as the comparison is strict: 24 lies 8 from both 16 and 32 and
    // gives 16.
    for (int size : kIconSizes) {
        if (std::abs(size - sizePx) < std::abs(best - sizePx)) {
            best = size;
        }
    }
    if (HICON icon = ReadIcon("128-" + std::to_string(best) + ".png", "")) {
        return icon;
    }
    // Sizes are tried from the smallest up; the one that just failed is answered from icons_
    // without a second read.
    for (int size : kIconSizes) {
        if (HICON icon = ReadIcon("128-" + std::to_string(size) + ".png", "")) {
            return icon;
        }
    }
    kLog.warning("the program icon 128 is missing from " + folder_ + "/icons");
    // Without its pack the program still shows its own icon, from its
    // resources; a shared icon is the system's to free.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VELMORA),
                                         IMAGE_ICON, sizePx, sizePx, LR_SHARED));
}

HICON WinSkinPictures::Icon(int number) {
    return ReadIcon(std::to_string(number) + ".png", "icon " + std::to_string(number));
}

// An empty what keeps a failure silent, for callers with another file to try.
HICON WinSkinPictures::ReadIcon(const std::string& fileName, const std::string& what) {
    if (auto it = icons_.find(fileName); it != icons_.end()) {
        return it->second.get();
    }
    const std::string path = folder_ + "/icons/" + fileName;
    HICON icon = IconFromImage(LoadBitmapFile(path));
    if (!icon && !what.empty()) {
        kLog.warning(what + " missing or unreadable: " + path);
    }
    icons_.emplace(fileName, IconHandle(icon));
    return icon;
}
