#include "app/dialog_layout.h"

int DialogDpi(int dpiX, int dpiY) {
    return play::DialogDpi(dpiX, dpiY);
}

std::optional<QSize> HighDpiWindowSize(int dpi, QSize skinSize) {
    const auto grown = play::HighDpiWindowSize(dpi, skinSize.width(), skinSize.height());
    if (!grown) {
        return std::nullopt;
    }
    return QSize(grown->width, grown->height);
}
