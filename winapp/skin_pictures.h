#pragma once
// The dialog's pictures and icons from the pack folder, for the Windows
// program: pack/skin/<n>.bmp (skin, button faces, panel pictures) and
// pack/icons/<n>.png, read once with the core's picture reader and kept. A
// missing picture is an empty one with one log line, never a stop.

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "screen/image/image.h"
#include "winapp/gdi.h"

class WinSkinPictures {
  public:
    // folder: the pack folder, without a final '/'.
    explicit WinSkinPictures(std::string folder);

    const std::string& folder() const { return folder_; }
    // The numbered picture; empty when missing or unreadable.
    const Image& Picture(int number);
    // The same, ready to be drawn.
    const DibPicture& Dib(int number);
    // The factor the dialog draws its skin at (1 at 96 dots per inch).
    void SetScale(double factor);
    double scale() const { return scale_; }
    // Dib(number) at the factor, smoothly scaled once per factor.
    const DibPicture& ScaledDib(int number);
    // Icon 128 at sizePx (16 or 32 are what the window asks for); falls back
    // to the nearest size drawn. When none is in the pack, the program's own
    // icon resource, or null in a program without one. Never to be destroyed.
    HICON AppIcon(int sizePx);
    // A single-size icon, icons/<n>.png; null when missing.
    HICON Icon(int number);
    // Numbers asked for that could not be read.
    const std::set<int>& Missing() const { return missing_; }

  private:
    HICON ReadIcon(const std::string& fileName, const std::string& what);

    std::string folder_;
    std::map<int, Image> pictures_;
    std::map<int, DibPicture> dibs_;
    double scale_ = 1.0;
    std::map<int, DibPicture> scaledDibs_;
    std::map<std::string, IconHandle> icons_;
    std::set<int> missing_;
};
