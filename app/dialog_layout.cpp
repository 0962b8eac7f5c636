#include "app/dialog_layout.h"

namespace {
constexpr int kBaseDpi = 96;
} // namespace

int DialogDpi(int dpiX, int dpiY) {
    return (dpiX + dpiY) / 2;
}

std::optional<QSize> HighDpiWindowSize(int dpi, QSize skinSize) {
    if (dpi <= kBaseDpi) {
        return std::nullopt;
    }
    const double heightFactor = dpi <= 120 ? 1.18 : (dpi <= 144 ? 1.21 : 1.39);
    return QSize(static_cast<int>(skinSize.width() * 1.03),
                 static_cast<int>(skinSize.height() * heightFactor));
}
