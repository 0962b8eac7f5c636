// velmora-packer's window, on Qt 6 Widgets.
#include <QApplication>
#include <cstdio>

#include "tools/packer/batch_mode.h"
#include "tools/packer/gui/packer_window.h"
#include "tools/packer/window_main.h"

int RunWindow(int argc, char** argv, const std::string& packFolder) {
    // Qt would abort with a long report; a script without a display wants one line.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "velmora-packer: no display for the window; give --batch to work "
                             "without one\n");
        return kPackerRefused;
    }
    QApplication app(argc, argv);
    PackerWindow window(QString::fromStdString(packFolder));
    window.show();
    return app.exec();
}
