#include "play/dialog_layout.h"

namespace play {

namespace {
constexpr int kBaseDpi = 96;
} // namespace

int DialogDpi(int dpiX, int dpiY) {
    return (dpiX + dpiY) / 2;
}

std::optional<WindowSize> HighDpiWindowSize(int dpi, int skinWidth, int skinHeight) {
    if (dpi <= kBaseDpi) {
        return std::nullopt;
    }
    const double heightFactor = dpi <= 120 ? 1.18 : (dpi <= 144 ? 1.21 : 1.39);
    return WindowSize{static_cast<int>(skinWidth * 1.03),
                      static_cast<int>(skinHeight * heightFactor)};
}

} // namespace play
