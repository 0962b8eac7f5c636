// velmora: the desktop program. It takes no options of its own; its
// configuration lives in Korvalen.ini.

#include <QByteArray>

#include "app/base_template_app.h"

int main(int argc, char** argv) {
    // The game's window is found, read and clicked through X11, and velmora
    // keeps its own window beside it there: in a Wayland session it runs
    // through XWayland too, unless the user chose otherwise.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    }
    CBaseTemplateApp app(argc, argv);
    return app.Run();
}
