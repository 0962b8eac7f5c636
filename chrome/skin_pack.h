#pragma once
// The dialog's pictures and icons from the pack folder: pack/skin/<n>.bmp
// (skin, button faces, panel pictures) and pack/icons/<n>.png, read once and
// kept. A missing picture is an empty one with one log line, never a stop.

#include <QIcon>
#include <QImage>
#include <map>
#include <set>
#include <string>

class SkinPack {
  public:
    // folder: the pack folder, without a final '/'.
    explicit SkinPack(std::string folder);

    const std::string& folder() const { return folder_; }
    // The numbered picture; a null image when it is missing or unreadable.
    QImage Picture(int number);
    // Icon 128 from every size drawn (128-<size>.png); an empty icon when none is.
    QIcon AppIcon();
    // A single-size icon, <n>.png; an empty icon when missing.
    QIcon Icon(int number);
    // Numbers asked for that could not be read, in order.
    const std::set<int>& Missing() const { return missing_; }

  private:
    std::string folder_;
    std::map<int, QImage> cache_;
    std::set<int> missing_;
};
