// velmora-packer's window, on Qt 6 Widgets.
#include <QApplication>

#include "tools/packer/gui/packer_window.h"
#include "tools/packer/window_main.h"

int RunWindow(int argc, char** argv, const std::string& packFolder) {
    QApplication app(argc, argv);
    PackerWindow window(QString::fromStdString(packFolder));
    window.show();
    return app.exec();
}
